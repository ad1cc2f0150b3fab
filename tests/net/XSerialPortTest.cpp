/*
 * Runs the serial port code against pseudo-terminals: the port opens one side under a COM name,
 * and the test reads and writes the other as the device would. The registered names, the hooks and
 * the device roots are shared by the whole process, so a test that sets them also clears them.
 * XopenSerialPort hands back an object even when opening fails, and each one is given back with
 * XcloseSerialPort. The stream tests put reading and writing threads on a port; bytes move later
 * than the calls, so those tests poll, and the streams go before the port does.
 */
#include "net/XSerialPort.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "net/XSerialPortDevices.h"
#include "net/XSerialPortInputStream.h"
#include "net/XSerialPortOutputStream.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <pty.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
    // A pseudo-terminal pair: the port opens the device side, the test plays
    // the device on the other.
    struct Pty
    {
        Pty()
        {
            char name[256] = {};
            if (::openpty (&master, &slave, name, nullptr, nullptr) == 0)
                path = name;
            ::fcntl (master, F_SETFL, O_NONBLOCK);
        }
        ~Pty()
        {
            // The slave side stays open for the pair's whole life: it keeps the terminal alive
            // while the port is closed between opens, and gives tests a descriptor to read the
            // settings from.
            if (slave >= 0) ::close (slave);
            if (master >= 0) ::close (master);
        }
        // A short write fails the test: the master does not block, so the bytes must fit in the
        // terminal's buffer at once.
        void send (const std::string& bytes) const { ASSERT_EQ (::write (master, bytes.data(), bytes.size()), (ssize_t) bytes.size()); }

        // What the device side has received within the time limit, up to `count` bytes.
        std::string receive (size_t count) const
        {
            std::string got;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (10);
            char buffer[512];
            while (got.size() < count && std::chrono::steady_clock::now() < until)
            {
                const auto n = ::read (master, buffer, sizeof (buffer));
                // The master is non-blocking, so "nothing yet" and an error both come back as -1;
                // both are retried until the deadline.
                if (n > 0)
                    got.append (buffer, (size_t) n);
                else
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
            return got;
        }

        int master = -1, slave = -1;
        std::string path;
    };

    struct Registered
    {
        explicit Registered (const Pty& pty, const char* name = "COM3")
        {
            XSerialPortDevices::XregisterDevice (name, pty.path);
        }
        ~Registered() { XSerialPortDevices::XforgetDevices(); }
    };

    // Polls a condition with short sleeps, for at most ten seconds.
    template <typename Condition>
    bool eventually (Condition condition)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return true;
    }

    // The numbers are speed, data bits, parity, stop bits and flow control; the three zeros mean
    // no parity, one stop bit and no flow control.
    const XSerialPortConfig console { 57600, 8, 0, 0, 0 };
}

TEST (XSerialPort, TheComNameIsTakenFromTheDescription)
{
    // At most two digits are kept, so "COM123456" gives COM12. The match is case-sensitive, and
    // text without a name gives an empty string.
    const struct { const char* description; const char* name; } rows[] = {
        { "USB Serial Port (COM3)", "COM3" }, { "USB Serial Port (COM12)", "COM12" }, { "COM7", "COM7" },
        { "COM123456", "COM12" }, { "(COM1)x", "COM1" }, { "USB Serial Port", "" }, { "com3", "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (XSerialPort::XportNameFromDescription (row.description), juce::String (row.name)) << row.description;
}

TEST (XSerialPort, OpensThePortTheDescriptionNamesExclusively)
{
    Pty three, twelve, seven;
    ASSERT_FALSE (three.path.empty());
    XSerialPortDevices::XregisterDevice ("COM3", three.path);
    XSerialPortDevices::XregisterDevice ("COM12", twelve.path);
    XSerialPortDevices::XregisterDevice ("COM7", seven.path);
    // Adds COM3 again with the same path; it is here for its destructor, which forgets all three
    // names and not just its own.
    Registered cleanup (three);

    const struct { const char* description; const Pty* pty; } rows[] = {
        { "FT232R USB UART (COM3)", &three }, { "FT232R USB UART (COM12)", &twelve }, { "COM7", &seven },
    };
    for (const auto& row : rows)
    {
        XSerialPort* port = XopenSerialPort (row.description, console);
        ASSERT_TRUE (port->XisOpen()) << row.description;
        // The port it opened is the one the other side of that pair reaches.
        ASSERT_EQ (port->XwriteSome ("x", 1), 1);
        EXPECT_EQ (row.pty->receive (1), "x") << row.description;

        XSerialPort* second = XopenSerialPort (row.description, console);
        EXPECT_FALSE (second->XisOpen()) << row.description;
        XcloseSerialPort (second);
        XcloseSerialPort (port);

        // Closed, it can be opened again.
        port = XopenSerialPort (row.description, console);
        EXPECT_TRUE (port->XisOpen());
        XcloseSerialPort (port);
    }

    for (const char* description : { "USB Serial Port", "(COM4)", "" })
    {
        XSerialPort* port = XopenSerialPort (description, console);
        EXPECT_FALSE (port->XisOpen()) << description;
        XcloseSerialPort (port);
    }
}

TEST (XSerialPort, LineSettingsFollowTheConfiguration)
{
    Pty pty;
    Registered cleanup (pty);
    termios applied {};
    // The hook shows the settings as the port asked for them, including flags that the
    // pseudo-terminal drops. Together with tcgetattr below, this checks both the request and what
    // took effect.
    XSerialPortDevices::XsetSettingsHook ([&] (const termios& t) { applied = t; });

    // Parity 1 is odd, 2 is even, 3 and 4 use CMSPAR, which fixes the parity bit, and 0 and 5
    // leave parity off. Stop bits 1 and 2 both give CSTOPB. Flow control 1 is the hardware kind, 2
    // the XON/XOFF kind.
    const struct { XSerialPortConfig config; speed_t speed; tcflag_t cflags; tcflag_t iflags; } rows[] = {
        { { 57600, 8, 0, 0, 0 }, B57600, 0, 0 },
        { { 115200, 8, 5, 0, 0 }, B115200, 0, 0 },
        { { 460800, 8, 1, 0, 0 }, B460800, PARENB | PARODD, INPCK },
        { { 57600, 8, 2, 0, 0 }, B57600, PARENB, INPCK },
        { { 57600, 8, 3, 0, 0 }, B57600, PARENB | CMSPAR, INPCK },
        { { 57600, 8, 4, 0, 0 }, B57600, PARENB | PARODD | CMSPAR, INPCK },
        { { 57600, 8, 0, 2, 0 }, B57600, CSTOPB, 0 },
        { { 57600, 8, 0, 1, 0 }, B57600, CSTOPB, 0 },
        { { 57600, 8, 0, 0, 1 }, B57600, CRTSCTS, 0 },
        { { 57600, 8, 0, 0, 2 }, B57600, 0, IXON | IXOFF },
    };
    const tcflag_t cflagsChecked = PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    const tcflag_t iflagsChecked = INPCK | IXON | IXOFF;
    // What a pseudo-terminal keeps of them (it clears PARENB and INPCK is not a line property).
    const tcflag_t cflagsKept = PARODD | CMSPAR | CSTOPB | CRTSCTS;
    const tcflag_t iflagsKept = IXON | IXOFF;

    int row = 0;
    for (const auto& r : rows)
    {
        SCOPED_TRACE (row++);
        XSerialPort* port = XopenSerialPort ("(COM3)", r.config);
        ASSERT_TRUE (port->XisOpen());
        EXPECT_EQ (cfgetospeed (&applied), r.speed);
        EXPECT_EQ (applied.c_cflag & CSIZE, (tcflag_t) CS8);
        EXPECT_EQ (applied.c_cflag & cflagsChecked, r.cflags);
        EXPECT_EQ (applied.c_iflag & iflagsChecked, r.iflags);
        // With VMIN and VTIME both 0 a read returns at once with whatever is there, even nothing.
        EXPECT_EQ (applied.c_cc[VMIN], 0);
        EXPECT_EQ (applied.c_cc[VTIME], 0);

        termios kernel {};
        ASSERT_EQ (::tcgetattr (pty.slave, &kernel), 0);
        EXPECT_EQ (cfgetospeed (&kernel), r.speed);
        // Example: odd parity asks for PARENB and PARODD, of which only PARODD is expected back.
        EXPECT_EQ (kernel.c_cflag & cflagsKept, r.cflags & cflagsKept);
        EXPECT_EQ (kernel.c_iflag & iflagsKept, r.iflags & iflagsKept);
        XcloseSerialPort (port);
    }

    // A rate without a standard speed is refused.
    XSerialPort* odd = XopenSerialPort ("(COM3)", { 12345, 8, 0, 0, 0 });
    EXPECT_FALSE (odd->XisOpen());
    XcloseSerialPort (odd);

    // The system's own tool reads the same settings.
    XSerialPort* port = XopenSerialPort ("(COM3)", { 460800, 8, 4, 2, 2 });
    ASSERT_TRUE (port->XisOpen());
    juce::ChildProcess stty;
    ASSERT_TRUE (stty.start (juce::StringArray { "stty", "-F", juce::String (pty.path), "-a" }));
    const auto text = stty.readAllProcessOutput();
    EXPECT_TRUE (text.contains ("speed 460800 baud")) << text;
    // The leading space matters: " cstopb" does not match "-cstopb", which is how stty shows a
    // flag that is off.
    for (const char* flag : { " parodd", " cmspar", " cstopb", " ixon", " ixoff", " -crtscts" })
        EXPECT_TRUE (text.contains (flag)) << flag << "\n" << text;
    XcloseSerialPort (port);
    // The hook writes to `applied`, a local, so it has to be removed before the test ends.
    XSerialPortDevices::XsetSettingsHook (nullptr);
}

TEST (XSerialPort, OneAndAHalfStopBitsBecomeTwoWithOneWarning)
{
    Pty pty;
    Registered cleanup (pty);
    auto& settings = XSystemSettings::XgetSystemSettings();
    // The log is pointed at the test folder before XresetLogForNewRun starts it afresh, so the one
    // line counted below belongs to this open.
    settings.dataFolder = morixtest::testHome().getFullPathName();
    settings.logToFile = true;
    XUtility::XsetLogThreshold (2);
    XUtility::XresetLogForNewRun();

    XSerialPort* port = XopenSerialPort ("(COM3)", { 57600, 8, 0, 1, 0 });
    ASSERT_TRUE (port->XisOpen());
    termios kernel {};
    ASSERT_EQ (::tcgetattr (pty.slave, &kernel), 0);
    EXPECT_NE (kernel.c_cflag & CSTOPB, 0u);
    XcloseSerialPort (port);

    juce::StringArray lines;
    lines.addLines (XUtility::XgetLogFile().loadFileAsString().trim());
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].contains ("*WARNING*")) << lines[0];
    EXPECT_TRUE (lines[0].endsWith ("XSerialPort::XopenSerialPort: one and a half stop bits are not available, two are used"));

    settings.logToFile = false;
    XUtility::XsetLogThreshold (1);
    XUtility::XresetLogForNewRun();
}

TEST (XSerialPortInputStream, ReceivedBytesAreReadOldestFirstWithoutWaiting)
{
    Pty pty;
    Registered cleanup (pty);
    XSerialPort* port = XopenSerialPort ("(COM3)", console);
    ASSERT_TRUE (port->XisOpen());
    {
        XSerialPortInputStream in (port);
        EXPECT_EQ (in.getThreadName(), "SerialInThread");
        char buffer[16] = {};
        const auto before = std::chrono::steady_clock::now();
        // read() takes only what the thread has already collected, so an empty stream answers 0 at
        // once instead of waiting for data.
        EXPECT_EQ (in.read (buffer, 16), 0);
        EXPECT_LT (std::chrono::steady_clock::now() - before, std::chrono::milliseconds (50));
        EXPECT_TRUE (in.isExhausted());
        EXPECT_EQ (in.getPosition(), -1);
        EXPECT_FALSE (in.setPosition (0));

        pty.send ("0123456789");
        // The total length is the number of received bytes not yet read: 10 after the send, 6
        // after four are taken.
        ASSERT_TRUE (eventually ([&] { return in.getTotalLength() == 10; }));
        EXPECT_FALSE (in.isExhausted());
        EXPECT_EQ (in.read (buffer, 4), 4);
        EXPECT_EQ (std::string (buffer, 4), "0123");
        EXPECT_EQ (in.getTotalLength(), 6);
        EXPECT_EQ (in.read (buffer, 16), 6);
        EXPECT_EQ (std::string (buffer, 6), "456789");
        EXPECT_TRUE (in.isExhausted());

        pty.send ("ok\r\nnext");
        // "ok", CR, LF and "next" make 8 bytes. Waiting for them all matters because the last line
        // has no line end: read earlier, it could come back cut short.
        ASSERT_TRUE (eventually ([&] { return in.getTotalLength() == 8; }));
        EXPECT_EQ (in.readNextLine(), "ok");
        EXPECT_EQ (in.readNextLine(), "next");
        EXPECT_EQ (in.readNextLine(), "");

        // A longer stream arrives whole and in order.
        std::string sent;
        for (int i = 0; i < 3000; ++i)
            sent += (char) ('a' + i % 26);
        pty.send (sent);
        std::string got;
        ASSERT_TRUE (eventually ([&] {
            char chunk[100];
            const int n = in.read (chunk, 100);
            got.append (chunk, (size_t) n);
            return got.size() >= sent.size();
        }));
        EXPECT_EQ (got, sent);
    }
    XcloseSerialPort (port);
}

TEST (XSerialPortOutputStream, WritesGoOutInChunksOf128InOrder)
{
    Pty pty;
    Registered cleanup (pty);
    // The hook runs on the writer's thread, so the list is locked there; the comparison at the end
    // needs no lock, as the stream and its thread are gone by then.
    std::mutex m;
    std::vector<int> writes;
    XSerialPortDevices::XsetWriteHook ([&] (int count) { std::lock_guard<std::mutex> l (m); writes.push_back (count); });

    XSerialPort* port = XopenSerialPort ("(COM3)", console);
    ASSERT_TRUE (port->XisOpen());
    {
        XSerialPortOutputStream out (port);
        EXPECT_EQ (out.getThreadName(), "SerialOutThread");
        EXPECT_EQ (out.getPosition(), -1);
        EXPECT_FALSE (out.setPosition (0));

        std::string bytes;
        // The values run from 0 to 250, with NUL, CR and LF among them, so text translation or
        // stopping at a NUL would change the result. The pattern does not repeat at 128, so
        // swapped chunks would show as well.
        for (int i = 0; i < 300; ++i)
            bytes += (char) (i % 251);
        const auto before = std::chrono::steady_clock::now();
        // write() only queues the bytes; sending them is left to the thread, which splits 300 into
        // 128 + 128 + 44.
        EXPECT_TRUE (out.write (bytes.data(), bytes.size()));
        EXPECT_LT (std::chrono::steady_clock::now() - before, std::chrono::milliseconds (50));
        EXPECT_EQ (pty.receive (300), bytes);
        EXPECT_TRUE (eventually ([&] { return out.XgetPendingCount() == 0; }));
    }
    XSerialPortDevices::XsetWriteHook (nullptr);
    EXPECT_EQ (writes, (std::vector<int> { 128, 128, 44 }));
    XcloseSerialPort (port);
}

TEST (XSerialPortStreams, ThreadsEndWhenThePortIsClosed)
{
    Pty pty;
    Registered cleanup (pty);
    XSerialPort* port = XopenSerialPort ("(COM3)", console);
    ASSERT_TRUE (port->XisOpen());
    auto in = std::make_unique<XSerialPortInputStream> (port);
    auto out = std::make_unique<XSerialPortOutputStream> (port);
    EXPECT_TRUE (in->isThreadRunning());
    EXPECT_TRUE (out->isThreadRunning());

    // Closes the device but keeps the port object, which both streams still point to; they are
    // deleted before the object is.
    XcloseSerialPortHandle (port);
    EXPECT_FALSE (port->XisOpen());
    EXPECT_TRUE (eventually ([&] { return ! in->isThreadRunning() && ! out->isThreadRunning(); }));

    // Written bytes stay queued; nothing can be read.
    EXPECT_TRUE (out->write ("abc", 3));
    // write() still answers true with no thread left to send, so the count stays at 3.
    EXPECT_EQ (out->XgetPendingCount(), 3);
    char c;
    EXPECT_EQ (in->read (&c, 1), 0);
    in.reset();
    out.reset();
    XcloseSerialPort (port);

    // On a port that never opened the threads end at once, and deleting returns promptly.
    XSerialPort* never = XopenSerialPort ("no port here", console);
    auto in2 = std::make_unique<XSerialPortInputStream> (never);
    auto out2 = std::make_unique<XSerialPortOutputStream> (never);
    EXPECT_TRUE (eventually ([&] { return ! in2->isThreadRunning() && ! out2->isThreadRunning(); }));
    const auto before = std::chrono::steady_clock::now();
    in2.reset();
    out2.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - before, std::chrono::milliseconds (50));
    XcloseSerialPort (never);
}

TEST (XSerialPortStreams, DeletingRunningStreamsStopsTheirThreads)
{
    Pty pty;
    Registered cleanup (pty);
    XSerialPort* port = XopenSerialPort ("(COM3)", console);
    ASSERT_TRUE (port->XisOpen());
    for (int i = 0; i < 5; ++i)
    {
        XSerialPortInputStream in (port);
        XSerialPortOutputStream out (port);
        out.write ("ping", 4);
        // Bytes still queued when the stream is deleted might not be sent, so each round waits for
        // an empty queue; five rounds then give 20 bytes.
        ASSERT_TRUE (eventually ([&] { return out.XgetPendingCount() == 0; }));
        ASSERT_TRUE (in.isThreadRunning());
        ASSERT_TRUE (out.isThreadRunning());
    }
    EXPECT_EQ (pty.receive (20), "pingpingpingpingping");
    XcloseSerialPort (port);
}

TEST (XSerialPortDevices, ListsPortsBackedByADeviceWithFriendlyNames)
{
    const auto root = morixtest::testHome().getChildFile ("fake");
    const auto sys = root.getChildFile ("sys"), dev = root.getChildFile ("dev");
    ASSERT_TRUE (sys.getChildFile ("class/tty").createDirectory());
    ASSERT_TRUE (dev.getChildFile ("serial/by-id").createDirectory());
    // A made-up sys and dev tree replaces the real ones, so the result does not depend on the
    // machine's own ports.
    XSerialPortDevices::XsetRoots (sys.getFullPathName(), dev.getFullPathName());

    EXPECT_EQ (XenumerateSerialPorts().size(), 0);

    // An entry counts as a port only if it has a `device` below it; tty0 gets none and is left
    // out, so four of five remain.
    for (const char* name : { "ttyUSB0", "ttyS0", "ttyACM1", "ttyXRUSB2" })
        ASSERT_TRUE (sys.getChildFile ("class/tty").getChildFile (name).getChildFile ("device").createDirectory());
    ASSERT_TRUE (sys.getChildFile ("class/tty/tty0").createDirectory());   // a console: no device
    ASSERT_TRUE (dev.getChildFile ("ttyUSB0").create());
    // The link is relative to serial/by-id, so ../../ttyUSB0 leads to the ttyUSB0 made above; the
    // link's own name becomes the friendly name.
    ASSERT_EQ (::symlink ("../../ttyUSB0", dev.getChildFile ("serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0")
                                               .getFullPathName().toRawUTF8()), 0);

    const auto ports = XenumerateSerialPorts();
    const auto d = dev.getFullPathName();
    EXPECT_EQ (ports.size(), 4);
    // The COM number depends on the kind of port and its index: ttyS0 gives 1, ttyUSB0 33, ttyACM1
    // 66 and ttyXRUSB2 97. Ports without a by-id link go by their device name.
    EXPECT_EQ (ports["usb-FTDI_FT232R_USB_UART_A1-if00-port0 (COM33)"], d + "/ttyUSB0");
    EXPECT_EQ (ports["ttyS0 (COM1)"], d + "/ttyS0");
    EXPECT_EQ (ports["ttyACM1 (COM66)"], d + "/ttyACM1");
    EXPECT_EQ (ports["ttyXRUSB2 (COM97)"], d + "/ttyXRUSB2");
    EXPECT_EQ (ports["USB-FTDI_FT232R_USB_UART_A1-IF00-PORT0 (com33)"], d + "/ttyUSB0");

    // The listed names lead to their devices.
    EXPECT_EQ (XSerialPortDevices::XgetDevicePath ("COM33"), d + "/ttyUSB0");
    EXPECT_EQ (XSerialPortDevices::XgetDevicePath (XSerialPort::XportNameFromDescription ("ttyACM1 (COM66)")), d + "/ttyACM1");
    EXPECT_EQ (XSerialPortDevices::XgetDevicePath ("COM2"), juce::String());
    XSerialPortDevices::XresetRoots();
}
