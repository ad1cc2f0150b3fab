#pragma once
#include "proxies/XHalvorinDeviceProxy.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XHalvorinMiniPanelConfig.h"

class XHalvorinPanelConfig;
class XHalvorinPanelImageConfig;
class XHalvorinWebFileListConfig;

// The proxies of the older family's four control-device kinds. Each is an
// XHalvorinDeviceProxy that adds one upload by remote command, followed by
// the device name and (touch, PC, mini) a reset by TCP:
//   - the touch panel (object type 300004) and the PC control panel (300005):
//     command 17 (panel configuration, images, name) sends "TouchPanel.xml"
//     or "PCPanel.xml" and "PanelImage_1", "PanelImage_2", ...;
//   - the site manager (300008): command 20 (web file list, images, name)
//     sends the files, embedded resources and "images/PanelImage_n" whose
//     size or MD5 differ from what the device holds, then reloads;
//   - the mini control panel (300003): command 18 (configuration,
//     schematic, name, force) sends a configuration block padded to whole
//     1024-byte blocks and a schematic, and verifies them by reading back.
//
//     proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XLOAD_PANEL,
//                                   juce::var (panel), juce::var (images), juce::var ("Lobby"));
//
// Command 6 sets status value 1 without asking the device (the site manager
// first checks the device clock when its definition asks for it); 7 does
// nothing. Every upload sets the push progress (push-in-progress, step
// total, steps done) and clears push-in-progress when it ends, whichever
// step failed. Uploads run on proxy workers and take no lock of their own.
// The touch and PC panels' shared upload; the two differ only in the file
// on the device and one line.
class XHalvorinPanelFileDeviceProxy : public XHalvorinDeviceProxy
{
public:
    using XHalvorinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (int command) override;
    bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3) override;

    // The configuration file, its cache file "<id>_Panel.xml", the images,
    // the name and the reset.
    bool xloadDevicePanelConfig (XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images, const juce::String& name);

protected:
    // The kind's class name in its lines, its file on the device and the
    // text of its cache-write failure.
    XHalvorinPanelFileDeviceProxy (XDeviceID* identity, const char* className, const char* fileName, const char* cacheFailure)
        : XHalvorinDeviceProxy (identity), xclassName (className), xfileName (fileName), xcacheFailure (cacheFailure)
    {
    }

private:
    const char* const xclassName;
    const char* const xfileName;
    const char* const xcacheFailure;
};

class XHalvorinTouchDeviceProxy : public XHalvorinPanelFileDeviceProxy
{
public:
    explicit XHalvorinTouchDeviceProxy (XDeviceID* identity)
        : XHalvorinPanelFileDeviceProxy (identity, "XHalvorinTouchDeviceProxy", "TouchPanel.xml",
                                         "error writing Panel Schematic to cache file!")
    {
    }
};

class XHalvorinPCDeviceProxy : public XHalvorinPanelFileDeviceProxy
{
public:
    explicit XHalvorinPCDeviceProxy (XDeviceID* identity)
        : XHalvorinPanelFileDeviceProxy (identity, "XHalvorinPCDeviceProxy", "PCPanel.xml", "error writing Schematic to cache file!")
    {
    }
};

class XHalvorinSMDeviceProxy : public XHalvorinDeviceProxy
{
public:
    explicit XHalvorinSMDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity) {}

    using XHalvorinDeviceProxy::XperformRemoteCommand;
    // 6: the clock check, then status value 1 (true whatever happened); 7: nothing.
    bool XperformRemoteCommand (int command) override;
    bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3) override;

    // The site upload: the device's site configuration cleared, the files
    // (the list's file entries), the embedded resources (its folder entries:
    // resource names and device names) and the images sent where they
    // differ, the name set and the configuration reloaded.
    bool xloadDeviceSMConfig (XHalvorinWebFileListConfig* files, XHalvorinPanelImageConfig* images, const juce::String& name);

private:
    // Sends the data under the device name unless the device holds the
    // same size and MD5. False with the kind's read or load line.
    bool xsendWhenDifferent (XHalvorinService& service, const XHalvorinDeviceID& record, const juce::String& deviceName,
                             const void* data, size_t size, const char* infoFailure, const char* loadFailure);
    void xcountStep();
};

class XHalvorinMiniDeviceProxy : public XHalvorinDeviceProxy
{
public:
    // The largest schematic the proxy takes from a device.
    static constexpr juce::uint32 XMAX_SCHEMATIC_BYTES = 16 * 1024 * 1024;

    // Loads the local configuration from its cache file and compares its
    // hash with the identity record's netlist hash (three lines when they
    // differ; nothing is cleared).
    explicit XHalvorinMiniDeviceProxy (XDeviceID* identity);

    using XHalvorinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (int command) override;
    bool XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4) override;

    // The mini upload; with force off nothing is sent when the device holds
    // the same configuration and schematic.
    bool xloadDeviceMiniPanelConfig (XHalvorinMiniPanelConfig* config, XDSPBernowSchematic* schematic,
                                     const juce::String& name, bool force);
    // Reads the configuration and the schematic into the local copies; true
    // at once when another online check of this proxy runs.
    bool xcheckMiniDeviceOnlineAction();

    // The local copies (changed only by the upload's read-back, on a worker).
    const XHalvorinMiniPanelConfig& XgetLocalConfig() const { return *xconfig; }
    const XDSPBernowSchematic& XgetLocalSchematic() const { return *xschematic; }

private:
    XHalvorinMiniPanelConfig::Ptr xconfig { new XHalvorinMiniPanelConfig() };
    XDSPBernowSchematic::Ptr xschematic { new XDSPBernowSchematic() };
};
