// The Vistap and Kelpo panel proxies against the fake current-family device:
// the panel push (files, protocol definitions or their removal, Lua drivers,
// cache file, name, start) with each failing step's line, the online and
// offline commands with the Kelpo runtime-log check, and the Vistap firmware
// upgrade queued through command 23.
#include "DorvanProxyFixture.h"
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include "net/XBernowFirmware.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XKelpoDeviceProxy.h"
#include "proxies/XProxyModes.h"
#include "proxies/XVistapDeviceProxy.h"
#include "records/XDeviceCacheFile.h"
#include "records/XHalvorinPanelConfig.h"
#include "support/fakes/FakeProxyListener.h"
#include "text/XLocalisedText.h"
#include <functional>

using namespace dorvanproxytest;
using R = XRemoteCommands;

namespace
{
    // What differs between the two panel proxies, so that one test body can run over both. The
    // name is also the prefix expected in their log lines.
    struct PanelClass
    {
        const char* name;
        // The callers pass a released pointer, so the new proxy takes over the record.
        std::function<XDorvanDeviceProxy* (XDeviceID*)> make;
        std::string protocolPath;
        // Ends in a slash, because the tests append the file name directly, as in "Lua_3.xml".
        std::string driverFolder;
    };

    // The table is built on the first call and lives until the program ends, so the returned
    // reference and the names used in traces stay valid.
    const std::vector<PanelClass>& panelClasses()
    {
        static const std::vector<PanelClass> classes {
            { "XVistapDeviceProxy", [] (XDeviceID* r) -> XDorvanDeviceProxy* { return new XVistapDeviceProxy (r); },
              "/./ConfigXML/CustomGenericProtocolConf.xml", "/./LuaDriverCache/" },
            { "XKelpoDeviceProxy", [] (XDeviceID* r) -> XDorvanDeviceProxy* { return new XKelpoDeviceProxy (r); },
              "/root/data/CustomGenericProtocolConf.xml", "/root/data/LuaDriverCache/" },
        };
        return classes;
    }

    // Both classes write the panel file to this one path; only the protocol and driver paths
    // depend on the class.
    const std::string kPanelPath = "/./ControlPanelConfig.xml";

    // The command word and the path or segment of a frame ("UploadFile /./x.xml").
    std::string summary (const std::string& frame)
    {
        // Drops the leading character and cuts at the first ':' or '['. For "#Run /a:1" the rest
        // is "Run /a:1", with ':' at 6 and no '[', so the result is "Run /a". A missing mark gives
        // npos, which min passes over; with neither mark the whole text stays. An empty frame
        // would throw.
        auto text = frame.substr (1);
        text = text.substr (0, std::min (text.find (':'), text.find ('[')));
        return text;
    }
}

class PanelProxyTest : public DorvanProxyTest
{
protected:
    void TearDown() override
    {
        // The pool is drained first, because a queued job could still use the proxy. The panel
        // then goes before the base fixture takes down what the proxy talks to.
        EXPECT_TRUE (morixtest::drainProxyPool());
        panel.reset();
        DorvanProxyTest::TearDown();
    }

    void makePanel (const PanelClass& kind, XDeviceID* record = nullptr)
    {
        // The new proxy is built before reset deletes the old one, so in a loop over the classes
        // both exist for a moment. Without a record given, each panel gets a fresh one.
        panel.reset (kind.make (record != nullptr ? record : newRecord().release()));
        panel->XobjectInitialize();
    }

    // Builds a configuration from plain text. An empty protocol leaves the protocol data
    // unallocated, which makes a push delete the device's file instead of uploading one. A device
    // id of 0 makes the push fail when it writes the cache file.
    XHalvorinPanelConfig::Ptr configOf (const std::string& bytes, const std::string& protocol, juce::uint64 deviceId)
    {
        XHalvorinPanelConfig::Ptr config (new XHalvorinPanelConfig());
        // The buffer is allocated at exactly the text's size and filled in place, so no
        // terminating zero becomes part of the data.
        memcpy (config->XallocateCacheRecordData ((juce::uint32) bytes.size()), bytes.data(), bytes.size());
        if (! protocol.empty())
            memcpy (config->XallocateProtocolData ((juce::uint32) protocol.size()), protocol.data(), protocol.size());
        config->XsetDeviceID (deviceId);
        return config;
    }

    XHalvorinPanelConfig::Ptr standardConfig() { return configOf ("<PANEL/>", "<PROTOCOLS/>", record().XgetDeviceID()); }

    // Puts a driver file where the push looks for that id. It returns void because the ASSERT
    // macros need that; a failure ends this helper but not the calling test.
    static void writeDriver (int id, const std::string& text)
    {
        const juce::File file (XLuaDeviceDriverDefinition::XgetDriverFilePath (id));
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    // Sends the push through the remote command, as a caller of the proxy would, and returns the
    // command's result. A temporary configuration passed as configOf (...).get() lives until the
    // whole call has ended, so the pointer stays valid throughout.
    bool push (XHalvorinPanelConfig* config, const juce::String& drivers, const juce::String& name)
    {
        return panel->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XLOAD_PANEL_CONFIG, juce::var (config), juce::var (drivers),
                                             juce::var (name));
    }

    // Pass a frameCount() taken just before the step under test, so that earlier requests are left
    // out.
    std::vector<std::string> summariesFrom (size_t first) const
    {
        std::vector<std::string> s;
        for (const auto& f : framesFrom (first))
            s.push_back (summary (f));
        return s;
    }

    // Held through the base class so that either kind fits. It is replaced by makePanel and
    // emptied in TearDown.
    std::unique_ptr<XDorvanDeviceProxy> panel;
};

TEST_F (PanelProxyTest, APushWritesPanelProtocolAndDriversThenNamesAndStartsThePanel)
{
    // Only ids 3 and 17 get a file, which leaves 99 in the list below without one.
    writeDriver (3, "driver three");
    writeDriver (17, "driver seventeen");
    for (const auto& kind : panelClasses())
    {
        SCOPED_TRACE (kind.name);
        makePanel (kind);
        ActionRecorder actions (*panel);
        // Taken after the proxy is set up, so only requests of the push are compared.
        const auto first = frameCount();
        const auto config = standardConfig();
        // 99 has no local file and is skipped.
        EXPECT_TRUE (push (config.get(), "3\t99\n 17 ", "Lobby"));

        // The driver list "3\t99\n 17 " is split at any white space, and the uploads follow its
        // order. The name and the start come last, once the files are on the device.
        EXPECT_EQ (summariesFrom (first),
                   (std::vector<std::string> { "UploadFile " + kPanelPath, "UploadFile " + kind.protocolPath,
                                               "UploadFile " + kind.driverFolder + "Lua_3.xml",
                                               "UploadFile " + kind.driverFolder + "Lua_17.xml", "SetStr /Dev/Name",
                                               "Run /Dev/NetlistRun" }));
        EXPECT_EQ (fake.file (0, kPanelPath), "<PANEL/>");
        EXPECT_EQ (fake.file (0, kind.protocolPath), "<PROTOCOLS/>");
        EXPECT_EQ (fake.file (0, kind.driverFolder + "Lua_17.xml"), "driver seventeen");
        const auto frames = framesFrom (first);
        // summary() cuts off the values, so the last two frames are compared in full to check the
        // name and the run argument.
        EXPECT_EQ (frames[frames.size() - 2], setStr ("/Dev/Name", "Lobby"));
        EXPECT_EQ (frames.back(), run ("/Dev/NetlistRun", "1"));
        // The push also keeps a local copy, stored under the device id, with the same bytes as the
        // uploaded panel file.
        EXPECT_EQ (XDeviceCacheFile::XgetCacheFile (record().XgetDeviceID(), XDeviceCacheFile::kPanelSuffix).loadFileAsString(), "<PANEL/>");
        EXPECT_EQ (panel->XgetStatusValue(), 1);
        // The name the device took is the record's at once ("d"), then the status value ("b").
        EXPECT_EQ (panel->XgetDeviceID()->XgetName(), "Lobby");
        EXPECT_EQ (actions.take(), "db");

        // Without protocol definitions the device's old file is deleted; no drivers, still named and started.
        EXPECT_TRUE (fake.hasFile (0, kind.protocolPath));
        // The check above makes sure the first push left a protocol file; without it, finding none
        // after the second push would prove nothing.
        const auto second = frameCount();
        EXPECT_TRUE (push (configOf ("<P2/>", "", record().XgetDeviceID()).get(), "", "Hall"));
        EXPECT_EQ (summariesFrom (second), (std::vector<std::string> { "UploadFile " + kPanelPath, "DeleteFile " + kind.protocolPath,
                                                                       "SetStr /Dev/Name", "Run /Dev/NetlistRun" }));
        EXPECT_FALSE (fake.hasFile (0, kind.protocolPath));
        EXPECT_EQ (panel->XgetDeviceID()->XgetName(), "Hall");
        EXPECT_EQ (actions.take(), "d") << "the status value stayed 1";
    }
}

// Lets the device refuse one request at a time and checks how far the push gets. A failed driver
// upload is only logged: the push goes on, returns true and ends with status 1. Any other failed
// step ends it at once with false and status 2.
TEST_F (PanelProxyTest, EachFailingStepLogsItsLineWithTheClassAndLeavesStatusTwo)
{
    writeDriver (5, "driver five");
    for (const auto& kind : panelClasses())
    {
        const std::string c = kind.name;
        const struct
        {
            std::string failing;    // a request start the device answers with "Error"
            // Chooses between the upload and the delete request. The "DeleteFile" row needs false,
            // as that request would otherwise not be sent and could not fail.
            bool protocol;          // the configuration carries protocol definitions
            std::string line;
            // The expected result of the push, which also decides the status value: 1 for true, 2
            // for false.
            bool pushed;
        } rows[] = {
            { "UploadFile " + kPanelPath, true, c + "::xloadDevicePanelConfig: error updating device Panel Config!", false },
            { "UploadFile " + kind.protocolPath, true, c + "::xloadDevicePanelConfig: error updating device generic protocol definition!", false },
            { "DeleteFile " + kind.protocolPath, false, c + "::xloadDevicePanelConfig: error deleting device generic protocol definition!", false },
            { "UploadFile " + kind.driverFolder + "Lua_5.xml", true, c + "::xloadDevicePanelConfig: error updating Lua device driver definition!", true },
            { "SetStr /Dev/Name", true, c + "::xloadDevicePanelConfig: error setting device name!", false },
            { "Run /Dev/NetlistRun", true, c + "::xloadDevicePanelConfig: error sending netwlist run command to device!", false },
        };
        makePanel (kind);
        for (const auto& row : rows)
        {
            SCOPED_TRACE (c + " " + row.failing);
            // The panel is reused for every row. Starting from 0, which is neither outcome, shows
            // that this push set the value.
            panel->XsetStatusValue (0);
            fake.failOn (0, row.failing);
            log.clear();
            const auto first = frameCount();
            // Driver 5 is asked for in each row, so the row that fails its upload does reach that
            // step.
            EXPECT_EQ (push (configOf ("<PANEL/>", row.protocol ? "<G/>" : "", record().XgetDeviceID()).get(), "5", "Lobby"), row.pushed);
            // Cleared before the next row, which must fail at its own step and not at this one.
            fake.clearFailures (0);
            EXPECT_TRUE (hasLine (log, error (row.line)));
            EXPECT_EQ (panel->XgetStatusValue(), row.pushed ? 1 : 2);
            // A failed step is the last request sent.
            if (! row.pushed)
                EXPECT_EQ (summariesFrom (first).back(), row.failing);
        }

        SCOPED_TRACE (c);
        // A configuration that cannot be cached (no device id) stops before the name.
        log.clear();
        auto first = frameCount();
        // Id 0 lets the device requests up to the delete go through and fails only at the local
        // cache file, so no "SetStr" may follow.
        EXPECT_FALSE (push (configOf ("<PANEL/>", "", 0).get(), "", "Lobby"));
        // This line is expected with "->" after the class name, where the rows above have "::".
        EXPECT_TRUE (hasLine (log, error (c + "->xloadDevicePanelConfig: error writing Schematic to cache file!")));
        EXPECT_EQ (summariesFrom (first).back(), "DeleteFile " + kind.protocolPath);

        // Another object than a panel configuration: false, nothing sent, the status as it was.
        panel->XsetStatusValue (1);
        first = frameCount();
        juce::ReferenceCountedObjectPtr<XBernowFirmware> other (new XBernowFirmware());
        EXPECT_FALSE (push (nullptr, "", "Lobby"));
        // A reference-counted object of another class, so a non-null object alone is not enough
        // for the command.
        EXPECT_FALSE (panel->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XLOAD_PANEL_CONFIG, juce::var (other.get()), juce::var ("5"),
                                                    juce::var ("Lobby")));
        EXPECT_EQ (panel->XgetStatusValue(), 1);
        EXPECT_TRUE (framesFrom (first).empty());
    }
}

TEST_F (PanelProxyTest, TheDirectLoadRefusesANullConfigurationAndARecordOfAnotherFamily)
{
    log.clear();
    XVistapDeviceProxy vistap (newRecord().release());
    XKelpoDeviceProxy kelpo (new XHalvorinDeviceID());
    const auto config = standardConfig();
    const auto first = frameCount();
    // Calls the load itself, past the command's own argument check, to reach the checks inside it
    // that write a log line.
    EXPECT_FALSE (vistap.xloadDevicePanelConfig (nullptr, "", "x"));
    // The configuration is valid here, so the refusal can only come from the Halvorin record the
    // proxy was built with.
    EXPECT_FALSE (kelpo.xloadDevicePanelConfig (config.get(), "", "x"));
    // The whole list is compared, so one line per refusal is expected, in call order. The double
    // space is part of the expected text.
    EXPECT_EQ (log.levelAndTextLines (true),
               (std::vector<std::string> { error ("XVistapDeviceProxy::xloadDevicePanelConfig: Null panel config  passed in!"),
                                           error ("XKelpoDeviceProxy::xloadDevicePanelConfig: Invalid Device ID object") }));
    EXPECT_TRUE (framesFrom (first).empty());
}

TEST_F (PanelProxyTest, OnlineAndOfflineCommandsWithTheKelpoRuntimeLogCheck)
{
    XVistapDeviceProxy vistap (newRecord().release());
    XKelpoDeviceProxy kelpo (newRecord().release());
    const auto logPath = std::string (XDorvanDeviceProxy::XRUNTIME_LOG_PATH);
    // Mode 0 costs one request, and the flag follows what the device has. In mode 1 nothing is
    // asked, and the flag ends up false even though the log is there.
    const struct
    {
        int mode;
        bool logOnDevice;
        bool flag;
        size_t requests;
    } rows[] = {
        { 0, true, true, 1 },
        { 0, false, false, 1 },
        { 1, true, false, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.mode) + (row.logOnDevice ? " with log" : " without log"));
        // The mode is shared by the whole process, so it is put back to 1 after the loop for the
        // tests that follow.
        XProxyModes::XdorvanDeviceFileCheckMode() = row.mode;
        // A log with empty content must count as no log, which is how the second row gets its
        // false.
        if (row.logOnDevice)
            fake.setFile (0, logPath, "started");
        else
            fake.setFile (0, logPath, "");
        // The flag starts as the opposite of what the row expects, so a command that left it alone
        // would fail.
        kelpo.XsetRuntimeLog (! row.flag);
        kelpo.XsetStatusValue (0);
        const auto first = frameCount();
        EXPECT_TRUE (kelpo.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_ONLINE));
        EXPECT_EQ (kelpo.XhasRuntimeLog(), row.flag);
        EXPECT_EQ (kelpo.XgetStatusValue(), 1);
        EXPECT_EQ (framesFrom (first).size(), row.requests);
    }
    XProxyModes::XdorvanDeviceFileCheckMode() = 1;

    EXPECT_TRUE (kelpo.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_OFFLINE));
    EXPECT_FALSE (kelpo.XhasRuntimeLog());

    const auto first = frameCount();
    // Set to true so that any clearing by the two Vistap commands would show.
    vistap.XsetRuntimeLog (true);
    EXPECT_TRUE (vistap.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_ONLINE));
    EXPECT_EQ (vistap.XgetStatusValue(), 1);
    EXPECT_TRUE (vistap.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_OFFLINE));
    EXPECT_TRUE (vistap.XhasRuntimeLog()) << "Vistap's command 7 changes nothing";
    EXPECT_TRUE (framesFrom (first).empty());
}

// Only adding a proxy listener switches the mode from 1 to 0, the mode in which the Kelpo online
// command asks the device for its log. Adding a listener for removed proxies leaves the mode
// alone.
TEST (DorvanProxyManagerListeners, AddingAListenerAsksForEveryDeviceFile)
{
    XProxyModes::XdorvanDeviceFileCheckMode() = 1;
    XDorvanDeviceProxyManager manager;
    std::vector<std::string> journal;
    morixtest::fakes::FakeProxyListener listener (journal, "");
    manager.XaddProxyRemovedListener (&listener);
    EXPECT_EQ (XProxyModes::XdorvanDeviceFileCheckMode().load(), 1);
    manager.XaddProxyListener (&listener);
    EXPECT_EQ (XProxyModes::XdorvanDeviceFileCheckMode().load(), 0);
    XProxyModes::XdorvanDeviceFileCheckMode() = 1;
}

TEST_F (PanelProxyTest, TheVistapFirmwareIsQueuedUploadedToItsOwnPathAndRunUnderTheUsualOne)
{
    XVistapDeviceProxy vistap (newRecord().release());
    juce::String error;
    // A null image is refused with no error text, unlike the refused job below, which fills in
    // message 214.
    EXPECT_FALSE (vistap.XstartFirmwareUpgrade (nullptr, error));
    EXPECT_TRUE (error.isEmpty());

    XBernowFirmware::Ptr image (new XBernowFirmware());
    // The 14 is the length of "firmware image" without its terminating zero, so the uploaded file
    // can be compared with the plain text.
    juce::MemoryBlock bytes ("firmware image", 14);
    ASSERT_TRUE (image->XloadFirmwareData (XBernowFirmware::XFIRMWARE_TYPE_DORVAN, bytes, "Firmware.zip", error));
    {
        // While this object lives, the upgrade cannot be queued. The braces end the refusal before
        // the real attempt.
        morixtest::ScopedProcessorRefusal refusal;
        EXPECT_FALSE (vistap.XstartFirmwareUpgrade (image.get(), error));
        EXPECT_EQ (error, XgetMessageText (214));
    }

    const auto first = frameCount();
    EXPECT_TRUE (vistap.XstartFirmwareUpgrade (image.get(), error));
    image = nullptr;   // the queued command holds its own reference
    // The run request is the last one sent, so seeing it means the upload was already made.
    EXPECT_TRUE (waitForLastFrame (run ("/Dev/FirmwareRun", "/root/tmp/Firmware.zip")));
    // The proxy is a local that is gone before TearDown drains the pool, so the job has to finish
    // here.
    EXPECT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (fake.file (0, "/./Firmware.zip"), "firmware image");
    // The run request names /root/tmp, but the upload goes to /./ and nothing is written under the
    // path that is run.
    EXPECT_FALSE (fake.hasFile (0, "/root/tmp/Firmware.zip"));
    const auto sent = summariesFrom (first);
    EXPECT_EQ (sent.front(), "UploadFile /./Firmware.zip");
}
