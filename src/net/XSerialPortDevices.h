#pragma once
#include "core/Juce.h"
#include <functional>
#include <termios.h>

// The POSIX side of the serial ports: which device a "COM" name stands for,
// the list of ports, and the line settings.
//
// Ports are found under <sys root>/class/tty (entries backed by a device) and
// named after <dev root>/serial/by-id where a link there points at them. Each
// gets a stable "COMn" name from its kernel name: ttyS<k> COM<k+1>, ttyUSB<k>
// COM<k+33>, ttyACM<k> COM<k+65>, any other COM<97 + its place in the sorted
// list>. The list shows "<friendly name> (COMn)" with the device path.
// Tests point the roots at a tree of their own and register pseudo-terminals
// under COM names; both are process-wide.
struct XSerialPortDevices
{
    XSerialPortDevices() = delete;

    // "<friendly name> (COMn)" -> device path; keys compare without case.
    static juce::StringPairArray XlistPorts();

    // The device path of a COM name: a registered one first, else the listed
    // port of that name; empty when there is none.
    static juce::String XgetDevicePath (const juce::String& portName);

    static void XregisterDevice (const juce::String& portName, const juce::String& devicePath);
    static void XforgetDevices();

    // "/sys" and "/dev" unless set.
    static void XsetRoots (const juce::String& sysRoot, const juce::String& devRoot);
    static void XresetRoots();

    // The line settings of a configuration on top of `settings` (raw mode,
    // reads that return at once). False for a baud rate without a standard
    // speed. One and a half stop bits become two, with one warning line.
    static bool XapplyConfig (termios& settings, int baudRate, int dataBits, int parity, int stopBits, int flowControl);

    // Seams: each set of line settings before it is applied, each write to a
    // device with the byte count it was asked to take, and each count of
    // bytes a port's input stream has read and holds for its reader. Null to remove.
    static void XsetSettingsHook (std::function<void (const termios&)> hook);
    static void XsetWriteHook (std::function<void (int count)> hook);
    static void XsetReceivedHook (std::function<void (int count)> hook);
    static void xcallSettingsHook (const termios& settings);
    static void xcallWriteHook (int count);
    static void xcallReceivedHook (int count);
};

juce::StringPairArray XenumerateSerialPorts();
