// The older family's panel proxies (touch, PC, site manager, mini) and the
// current family's control-device proxy: their uploads and the messages each
// puts on the wire, against the real service and the fake device.
#include "HalvorinDSPFixture.h"
#include "text/XLocalisedText.h"
#include "core/app/XResources.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "proxies/XDorvanControlDeviceProxy.h"
#include "proxies/XHalvorinPanelDeviceProxies.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDeviceCacheFile.h"
#include "records/XHalvorinPanelConfig.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "records/XHalvorinWebFileListConfig.h"
#include "support/TestEnvironment.h"
#include <functional>

using namespace halvorinproxytest;
using C = XHalvorinCPUCommands;
using R = XRemoteCommands;
using Frame = FakeHalvorinDevice::Frame;
using State = FakeHalvorinDevice::State;
using Bytes = std::vector<juce::uint8>;

namespace
{
    // Reads a text field of fixed width from a frame. It ends at the first zero byte, at the width
    // or at the end of the frame, whichever comes first, so a short frame gives a short text and
    // no read past its end.
    std::string textAt (const Frame& f, size_t at, size_t width)
    {
        std::string t;
        for (size_t i = at; i < at + width && i < f.bytes.size() && f.bytes[i] != 0; ++i)
            t.push_back ((char) f.bytes[i]);
        return t;
    }

    XHalvorinPanelConfig::Ptr makePanel (const std::string& text)
    {
        // The record's buffer is made exactly as long as the text and filled without a terminating
        // zero.
        XHalvorinPanelConfig::Ptr p = new XHalvorinPanelConfig();
        std::memcpy (p->XallocateCacheRecordData ((juce::uint32) text.size()), text.data(), text.size());
        return p;
    }

    // The bytes are only filler and no real picture. Size and fill value set one image apart from
    // another, which is enough where images are compared by hash.
    juce::MemoryBlock picture (int size, juce::uint8 fill)
    {
        juce::MemoryBlock b ((size_t) size);
        b.fillWith (fill);
        return b;
    }

    std::string md5 (const juce::MemoryBlock& b) { return XUtility::XgetMD5String (b.getData(), b.getSize()).toStdString(); }
}

// Runs the fixture's set-up with the proxy replaced by one of the panel kinds. use() is public
// because the rows of the touch and PC test call it through a HalvorinPanelTest reference, which
// the language does not allow for a protected member.
class HalvorinPanelTest : public HalvorinProxyTest
{
public:
    // A proxy of the kind in place of the fixture's.
    template <class P>
    P& use()
    {
        // The relay lets go of the old proxy before reset() destroys it and is attached again only
        // when the new one is initialised. References returned by an earlier use() are dead from
        // here on.
        relay.attach (nullptr);
        proxy.reset (new P (newRecord()));
        proxy->XobjectInitialize();
        relay.attach (proxy.get());
        return *dynamic_cast<P*> (proxy.get());
    }

protected:

    // The names of the PC-data frames (extended) the fake took with this command.
    std::vector<std::string> pcDataNames (size_t first, juce::uint16 command) const
    {
        std::vector<std::string> names;
        // In these frames the command word stands at byte 19 and the name field starts at byte 25,
        // 32 bytes wide. The names come back in the order in which they were sent.
        for (const auto& f : framesFrom (first, true))
            if (FakeHalvorinDevice::wordOf (f, 19) == command)
                names.push_back (textAt (f, 25, 32));
        return names;
    }
    // The file names of the file loads (begin 0x003D) the fake took.
    std::vector<std::string> fileLoads (size_t first) const
    {
        std::vector<std::string> names;
        // Only the command that begins a load carries the file name, here in a field of 120 bytes,
        // so each load gives one entry however many data frames follow.
        for (const auto& f : framesFrom (first, true))
            if (FakeHalvorinDevice::wordOf (f, 19) == C::XFILE_LOAD_BEGIN)
                names.push_back (textAt (f, 25, 120));
        return names;
    }
    int countOf (size_t first, juce::uint16 command) const
    {
        const auto words = commandsFrom (first, true);
        return (int) std::count (words.begin(), words.end(), command);
    }
    juce::uint64 id() { return record().XgetDeviceID(); }
};

// --- touch and PC ---------------------------------------------------------------------------

TEST_F (HalvorinPanelTest, TouchAndPCSendTheirFileTheImagesTheNameAndAResetByTCP)
{
    // Each row builds its own proxy kind, and the lambda hands it back as the common base class.
    // The two kinds differ here only in the name of the file they send.
    const struct { const char* name; std::function<XHalvorinDeviceProxy& (HalvorinPanelTest&)> make; const char* file; } rows[] {
        { "touch", [] (HalvorinPanelTest& t) -> XHalvorinDeviceProxy& { return t.use<XHalvorinTouchDeviceProxy>(); }, "TouchPanel.xml" },
        { "PC", [] (HalvorinPanelTest& t) -> XHalvorinDeviceProxy& { return t.use<XHalvorinPCDeviceProxy>(); }, "PCPanel.xml" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& p = row.make (*this);
        // A file left by the other row or by an earlier test would satisfy the check below, so it
        // is removed first.
        XDeviceCacheFile::XgetCacheFile (id(), XDeviceCacheFile::kPanelSuffix).deleteFile();
        const auto panel = makePanel ("<PANEL/>");
        XHalvorinPanelImageConfig::Ptr images = new XHalvorinPanelImageConfig();
        // One image is given as raw bytes and one as a decoded picture. Both get names numbered in
        // the order in which they were added, which the upload must keep.
        images->XmakePanelImageName (picture (300, 1));
        juce::Image decoded (juce::Image::RGB, 4, 4, true);
        images->XmakePanelImageName (decoded);
        const size_t before = frameCount();

        EXPECT_TRUE (p.XperformRemoteCommand (R::XLOAD_PANEL, juce::var (panel.get()), juce::var (images.get()), juce::var ("Lobby")));
        EXPECT_EQ (pcDataNames (before, C::XPC_PANEL_CONFIG), std::vector<std::string> { row.file });
        EXPECT_EQ (pcDataNames (before, C::XPC_PANEL_IMAGE), (std::vector<std::string> { "PanelImage_1", "PanelImage_2" }));
        const auto words = commandsFrom (before, true);
        // Without this check, size() - 2 would wrap around when fewer than two commands arrived.
        ASSERT_GE (words.size(), 2u);
        // Name and reset close the upload, in this order, so the device does not restart before it
        // has everything.
        EXPECT_EQ (words[words.size() - 2], C::XSET_DEVICE_NAME);
        EXPECT_EQ (words.back(), C::XRESET_DEVICE);
        EXPECT_TRUE (framesFrom (before, false).empty()) << "no reset by UDP";
        EXPECT_TRUE (XDeviceCacheFile::XgetCacheFile (id(), XDeviceCacheFile::kPanelSuffix).existsAsFile());
        // One step for the configuration and one for each of the two images. Name and reset are
        // not counted, which the upload without images confirms with a total of 1.
        EXPECT_EQ (p.XgetProgressStepTotal(), 3);
        EXPECT_FALSE (p.XisPushInProgress());
        EXPECT_EQ (p.XgetStatusValue(), 1);
    }
}

TEST_F (HalvorinPanelTest, ATouchUploadWithoutImagesHasOneStep)
{
    auto& p = use<XHalvorinTouchDeviceProxy>();
    const auto panel = makePanel ("<PANEL/>");
    XHalvorinPanelImageConfig::Ptr images = new XHalvorinPanelImageConfig();
    const size_t before = frameCount();
    EXPECT_TRUE (p.xloadDevicePanelConfig (panel.get(), images.get(), "Lobby"));
    // An empty image list is no error; the image part is simply left out and the rest keeps its
    // order.
    EXPECT_EQ (commandsFrom (before, true), (std::vector<juce::uint16> { C::XPC_PANEL_CONFIG, C::XSET_DEVICE_NAME, C::XRESET_DEVICE }));
    EXPECT_EQ (p.XgetProgressStepTotal(), 1);
}

TEST_F (HalvorinPanelTest, PanelFailuresAndRefusals)
{
    auto& touch = use<XHalvorinTouchDeviceProxy>();
    EXPECT_FALSE (touch.xloadDevicePanelConfig (nullptr, nullptr, "x"));
    EXPECT_TRUE (hasLine (log, error ("XHalvorinTouchDeviceProxy::xloadDevicePanelConfig: Null panel config  passed in!")));

    const auto panel = makePanel ("<PANEL/>");
    XHalvorinPanelImageConfig::Ptr images = new XHalvorinPanelImageConfig();
    // The fake turns down only the next command of this kind, so the uploads further down get past
    // this point again.
    fake.failNextCommand (C::XPC_PANEL_CONFIG);
    EXPECT_FALSE (touch.XperformRemoteCommand (R::XLOAD_PANEL, juce::var (panel.get()), juce::var (images.get()), juce::var ("x")));
    EXPECT_TRUE (hasLine (log, error ("XHalvorinTouchDeviceProxy::xloadDevicePanelConfig: error updating device Panel Config!")));
    EXPECT_EQ (touch.XgetStatusValue(), 2);
    EXPECT_FALSE (touch.XisPushInProgress());

    // This destroys the touch proxy, so the reference touch must not be used below.
    auto& pc = use<XHalvorinPCDeviceProxy>();
    // The configuration goes through this time and the failure comes one step later, which gives a
    // different line.
    fake.failNextCommand (C::XSET_DEVICE_NAME);
    EXPECT_FALSE (pc.xloadDevicePanelConfig (panel.get(), images.get(), "x"));
    EXPECT_TRUE (hasLine (log, error ("XHalvorinPCDeviceProxy::xloadDevicePanelConfig: error setting device name!")));

    // Another object: false at once, nothing sent, no line.
    const auto lines = log.levelAndTextLines (true).size();
    const size_t before = frameCount();
    // An image configuration stands where the panel configuration belongs. It is an object, but of
    // the wrong type, so the command has to check the type and not just that something was passed.
    EXPECT_FALSE (pc.XperformRemoteCommand (R::XLOAD_PANEL, juce::var (images.get()), juce::var (images.get()), juce::var ("x")));
    EXPECT_EQ (frameCount(), before);
    EXPECT_EQ (log.levelAndTextLines (true).size(), lines);

    // 6 and 7 without traffic.
    EXPECT_TRUE (pc.XperformRemoteCommand (R::XDEVICE_ONLINE));
    EXPECT_TRUE (pc.XperformRemoteCommand (R::XDEVICE_OFFLINE));
    EXPECT_EQ (pc.XgetStatusValue(), 1);
    EXPECT_EQ (frameCount(), before);
}

// --- site manager ------------------------------------------------------------------------------

TEST_F (HalvorinPanelTest, TheSiteManagerSendsOnlyWhatDiffers)
{
    auto& sm = use<XHalvorinSMDeviceProxy>();
    const auto folder = morixtest::testHome().getChildFile ("web");
    folder.createDirectory();
    const auto changed = folder.getChildFile ("index.html");
    const auto same = folder.getChildFile ("style.css");
    changed.replaceWithText ("<html>new</html>");
    same.replaceWithText ("body {}");
    juce::MemoryBlock sameBytes;
    same.loadFileAsData (sameBytes);
    // The device holds style.css with the hash and size of the local file, but index.html with
    // other values. The first should therefore only be asked about and the second loaded.
    fake.modifyState (device, [&] (State& st)
    {
        st.files["www/style.css"] = { md5 (sameBytes), (juce::uint32) sameBytes.getSize(), {} };
        st.files["www/index.html"] = { "0123", 3, {} };
    });

    const std::string resource = "<html>embedded</html>";
    // The override hands out a pointer into resource, so that string has to outlive the upload and
    // the override must be taken off before it goes.
    XResources::XsetOverride ([&] (const juce::String& name, int& size) -> const char*
    {
        // The lookup turns the dash and the dot of "web-help.html" into underscores. In the same
        // way "not.embedded" is reported as not_embedded.
        if (name != "web_help_html")
            return nullptr;
        // The size leaves out the terminating zero, so the device receives just the characters of
        // the text.
        size = (int) resource.size();
        return resource.c_str();
    });

    XHalvorinWebFileListConfig::Ptr files = new XHalvorinWebFileListConfig();
    files->XaddWebFile (changed.getFullPathName(), "www/index.html");
    files->XaddWebFile (same.getFullPathName(), "www/style.css");
    // An entry without a path is part of the total of 7 steps but is not counted as done, and it
    // causes no question to the device and no load.
    files->XaddWebFile ({}, "www/none.html");
    // Despite the name of the method, these two entries are looked up as embedded resources and
    // not as folders on disk.
    files->XaddWebFolder ("web-help.html", "www/help.html");
    files->XaddWebFolder ("not.embedded", "www/missing.html");
    XHalvorinPanelImageConfig::Ptr images = new XHalvorinPanelImageConfig();
    images->XmakePanelImageName (picture (200, 7));
    // An empty image takes a step of the progress, yet nothing is asked or sent for it.
    images->XmakePanelImageName (juce::MemoryBlock());

    const size_t before = frameCount();
    const bool loaded = sm.XperformRemoteCommand (R::XLOAD_SITE_MANAGER, juce::var (files.get()), juce::var (images.get()), juce::var ("Site"));
    // Taken off before the first ASSERT below, which could leave the test early with the override
    // still pointing at locals that are gone.
    XResources::XresetOverride();
    EXPECT_TRUE (loaded);

    const auto words = commandsFrom (before, true);
    ASSERT_FALSE (words.empty());
    EXPECT_EQ (words.front(), C::XCLEAR_SITE_MANAGER);
    EXPECT_EQ (words.back(), C::XRELOAD_SITE_MANAGER);
    // style.css is missing from the list because hash and size agreed. The order is files, then
    // resources, then images.
    EXPECT_EQ (fileLoads (before), (std::vector<std::string> { "www/index.html", "www/help.html", "images/PanelImage_1" }));
    EXPECT_EQ (countOf (before, C::XREAD_FILE_INFO), 4);   // two files, one resource, one image
    EXPECT_TRUE (hasLine (log, error ("XHalvorinSMDeviceProxy::xloadDeviceSMConfig: resource not embedded, skipped: not_embedded")));
    // 3 files + 2 resources + 2 images; the empty path counts none. Done:
    // the upload's own 6 steps, and the finished report of each of the 3
    // file-load sequences, which the proxy manager passes on as well.
    EXPECT_EQ (sm.XgetProgressStepTotal(), 7);
    EXPECT_EQ (sm.XgetProgressStepsDone(), 6 + 3);
    EXPECT_EQ (sm.XgetStatusValue(), 1);
    EXPECT_FALSE (sm.XisPushInProgress());
    const auto st = fake.state (device);
    EXPECT_EQ (st.files.at ("www/help.html").data, Bytes (resource.begin(), resource.end()));
    // The device's entry for index.html was "0123" before, so this hash can only come from the new
    // load.
    EXPECT_EQ (st.files.at ("www/index.html").hash, md5 ([&] { juce::MemoryBlock b; changed.loadFileAsData (b); return b; }()));
}

TEST_F (HalvorinPanelTest, SiteManagerFailuresClearThePushFlag)
{
    auto& sm = use<XHalvorinSMDeviceProxy>();
    // The file list stays empty, so a file command in this test can only belong to the single
    // image below.
    XHalvorinWebFileListConfig::Ptr files = new XHalvorinWebFileListConfig();
    XHalvorinPanelImageConfig::Ptr images = new XHalvorinPanelImageConfig();
    images->XmakePanelImageName (picture (10, 1));
    // The rows stand in the order in which the upload sends its commands, each getting one step
    // further. The load row has to come before the last two: they store the image, the clear
    // command leaves files in place, and an image already there is not loaded again.
    const struct { juce::uint16 command; const char* line; } rows[] {
        { C::XCLEAR_SITE_MANAGER, "error sending config clear command!" },
        { C::XREAD_FILE_INFO, "error reading image file info from device!" },
        { C::XFILE_LOAD_BEGIN, "error loading image to device!" },
        { C::XSET_DEVICE_NAME, "error setting device name!" },
        { C::XRELOAD_SITE_MANAGER, "error sending config reload command!" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        fake.failNextCommand (row.command);
        EXPECT_FALSE (sm.XperformRemoteCommand (R::XLOAD_SITE_MANAGER, juce::var (files.get()), juce::var (images.get()), juce::var ("S")));
        EXPECT_TRUE (hasLine (log, error (std::string ("XHalvorinSMDeviceProxy::xloadDeviceSMConfig: ") + row.line)));
        // A push flag left on after a failure would make the proxy look busy although nothing is
        // running.
        EXPECT_FALSE (sm.XisPushInProgress());
        EXPECT_EQ (sm.XgetStatusValue(), 2);
    }
    EXPECT_FALSE (sm.xloadDeviceSMConfig (nullptr, images.get(), "S"));
    EXPECT_TRUE (hasLine (log, error ("XHalvorinSMDeviceProxy::xloadDeviceSMConfig: Null config  passed in!")));
}

TEST_F (HalvorinPanelTest, TheSiteManagersCommand6ChecksTheClockWhenTheDefinitionAsks)
{
    // The shipped site manager checks its clock; the mini wall panel does not.
    ShippedDefinitions definitions;
    auto* withClock = definitions.older ("OLD_HSM01");
    auto* without = definitions.older ("OLD_HWP01");
    // Both pointers are used on the next lines, so a missing definition has to stop the test here.
    ASSERT_TRUE (withClock != nullptr && without != nullptr);
    ASSERT_TRUE (withClock->XisCheckClock());
    ASSERT_FALSE (without->XisCheckClock());
    auto& sm = use<XHalvorinSMDeviceProxy>();
    // Two minutes ahead of the test's clock and written as text, the form in which the fake keeps
    // its clock.
    const auto ahead = (clock.now() + juce::RelativeTime::seconds (120)).formatted ("%Y-%m-%d %H:%M:%S").toStdString();
    fake.modifyState (device, [&] (State& st) { st.clock = ahead; });

    // The run without a clock check comes first, because it also shows that the flags are still
    // off before the second run sets them.
    sm.XsetHalvorinDefinitionCache (without);
    size_t before = frameCount();
    EXPECT_TRUE (sm.XperformRemoteCommand (R::XDEVICE_ONLINE));
    EXPECT_EQ (frameCount(), before);
    EXPECT_FALSE (record().XisStateFlagSet (1));

    sm.XsetHalvorinDefinitionCache (withClock);
    before = frameCount();
    EXPECT_TRUE (sm.XperformRemoteCommand (R::XDEVICE_ONLINE));
    EXPECT_EQ (countOf (before, C::XREAD_RTC), 1);
    EXPECT_EQ (countOf (before, C::XREAD_KESTUM_INFO), 1);
    // The argument is the position of the bit and not its value: position 1 is the value 2 and
    // position 4 is 16.
    EXPECT_TRUE (record().XisStateFlagSet (1)) << "clock off (2)";
    EXPECT_TRUE (record().XisStateFlagSet (4)) << "clock ahead (16)";
    EXPECT_EQ (sm.XgetStatusValue(), 1);

    // A failed clock read changes no bit and still answers true with status 1.
    fake.failNextCommand (C::XREAD_RTC);
    EXPECT_TRUE (sm.XperformRemoteCommand (R::XDEVICE_ONLINE));
    // The bit still comes from the call before. A clock that cannot be read says nothing new, so
    // the old finding stands.
    EXPECT_TRUE (record().XisStateFlagSet (1));
}

// --- mini panel --------------------------------------------------------------------------------

namespace
{
    XHalvorinMiniPanelConfig::Ptr makeMini (juce::uint32 length, juce::uint8 fill)
    {
        XHalvorinMiniPanelConfig::Ptr c = new XHalvorinMiniPanelConfig();
        c->XclearPanelData();
        // Only records that fit wholly below length are written. The offset goes into each record
        // as its second value, so no two records are alike and a wrong order would change the
        // data.
        for (juce::uint32 at = 0; at + XHalvorinMiniPanelConfig::kRecordSize <= length; at += XHalvorinMiniPanelConfig::kRecordSize)
        {
            c->XsetRecordValues (fill, at, 0, 0);
            c->XnextRecord();
        }
        // Set after the records, so the size is exactly the length asked for even when that is no
        // multiple of the record size.
        c->XsetPanelDataSize (length);
        return c;
    }

    XDSPBernowSchematic::Ptr makeMiniSchematic (const std::string& text)
    {
        XDSPBernowSchematic::Ptr s = new XDSPBernowSchematic();
        std::memcpy (s->XallocateData ((juce::uint32) text.size()), text.data(), text.size());
        // The hash has to be made after the bytes are in place, since it is compared with what the
        // device and the record hold.
        s->XgenerateHash();
        return s;
    }
}

TEST_F (HalvorinPanelTest, AMiniConfigurationIsAnnouncedAndSentInWhole1024ByteBlocks)
{
    // 1000 bytes are rounded up to one block of 1024. 2048 is already two whole blocks and must
    // not gain a third.
    const struct { juce::uint32 length, sent; } rows[] { { 1000, 1024 }, { 2048, 2048 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.length);
        auto& mini = use<XHalvorinMiniDeviceProxy>();
        // Starts each row with an empty device. Otherwise the second row would meet the design
        // stored by the first.
        fake.modifyState (device, [] (State& st) { st = State(); });
        const auto config = makeMini (row.length, 3);
        const auto schematic = makeMiniSchematic ("<MINI>" + std::string (700, 'm') + "</MINI>");
        const size_t before = frameCount();
        ActionRecorder actions (*proxy);
        EXPECT_TRUE (mini.XperformRemoteCommand (R::XLOAD_MINI_PANEL, juce::var (config.get()), juce::var (schematic.get()),
                                                 juce::var ("Mini"), juce::var (false)));

        const auto st = fake.state (device);
        EXPECT_EQ (st.miniPanel.size(), row.sent);
        // The size announced is the rounded one, the same number as the bytes stored, and the
        // record below keeps it too.
        EXPECT_EQ (st.netlistSize, row.sent);
        EXPECT_EQ (st.netlistHash, config->XgetHash().toStdString());
        EXPECT_EQ (st.schematicSize, schematic->XgetDataSize());
        // The configuration is loaded and then read back, so both sets of commands have to appear.
        // Their number depends on the size and is left open.
        for (auto command : { C::XPANEL_MINI_LOAD_BEGIN, C::XPANEL_MINI_LOAD_DATA, C::XPANEL_MINI_LOAD_END, C::XPANEL_MINI_READ_BEGIN,
                              C::XPANEL_MINI_READ_DATA, C::XPANEL_MINI_READ_END })
            EXPECT_GT (countOf (before, command), 0) << command;
        EXPECT_EQ (countOf (before, C::XRESET_DEVICE), 1);
        EXPECT_EQ (record().XgetNetlistSize(), row.sent);
        EXPECT_EQ (record().XgetNetlistHash(), config->XgetHash());
        EXPECT_EQ (record().XgetSchematicHash(), schematic->XgetHash());
        EXPECT_EQ (mini.XgetLocalConfig().XgetHash(), config->XgetHash());
        EXPECT_TRUE (XDeviceCacheFile::XgetCacheFile (id(), XDeviceCacheFile::kMiniPanelSuffix).existsAsFile());
        // Load and read-back, each for the panel and for the schematic, make the four steps. The
        // next test sees the same four as progress texts.
        EXPECT_EQ (mini.XgetProgressStepTotal(), 4);
        EXPECT_TRUE (actions.take().contains ("i"));
    }
}

TEST_F (HalvorinPanelTest, TheMiniUploadShowsItsProgressTexts)
{
    auto& mini = use<XHalvorinMiniDeviceProxy>();
    halvorindsptest::TextRecorder texts;
    service->XaddDeviceServiceListener (&texts);
    const auto config = makeMini (640, 1);
    const auto schematic = makeMiniSchematic ("<MINI/>");
    EXPECT_TRUE (mini.xloadDeviceMiniPanelConfig (config.get(), schematic.get(), "Mini", true));
    // The recorder is a local object, so the service has to forget it before the test ends.
    service->XremoveDeviceServiceListener (&texts);
    const auto shown = texts.take();
    EXPECT_EQ (shown, (juce::StringArray { "Load Mini Panel", "Loading Schematic", "Reading Mini Panel", "Reading Schematic" }));
    EXPECT_EQ (XgetUIText (279), "Load Mini Panel");
}

TEST_F (HalvorinPanelTest, AMiniDeviceHoldingTheSameDesignGetsNothingWithoutForce)
{
    auto& mini = use<XHalvorinMiniDeviceProxy>();
    const auto config = makeMini (1000, 9);
    const auto schematic = makeMiniSchematic ("<MINI/>");
    // The fake is given this hash before any upload has run, so it has to be made here by hand.
    config->XgenerateHash();
    fake.modifyState (device, [&] (State& st)
    {
        // The comparison uses the size rounded up to whole blocks. With the plain 1000 the device
        // would seem to hold another design.
        st.netlistSize = 1024;
        st.netlistHash = config->XgetHash().toStdString();
        st.schematicSize = schematic->XgetDataSize();
        st.schematicHash = schematic->XgetHash().toStdString();
    });
    const size_t before = frameCount();
    EXPECT_TRUE (mini.xloadDeviceMiniPanelConfig (config.get(), schematic.get(), "Mini", false));
    // Two questions are all that goes out: no load, no device name and no reset.
    EXPECT_EQ (commandsFrom (before, true), (std::vector<juce::uint16> { C::XREAD_NETLIST_INFO, C::XREAD_SCHEMATIC_INFO }));
}

TEST_F (HalvorinPanelTest, TheMiniReadBackRefusesWhatDoesNotFit)
{
    auto& mini = use<XHalvorinMiniDeviceProxy>();
    XUtility::XsetLogThreshold (XUtility::XLOG_INFO);   // "Empty Config and Schematic" is an info line
    // A configuration of 16384 bytes is already refused, while the schematic's 10 bytes are
    // harmless, so the line can only be about the configuration.
    fake.modifyState (device, [] (State& st) { st.netlistSize = 16384; st.schematicSize = 10; });
    EXPECT_FALSE (mini.xcheckMiniDeviceOnlineAction());
    EXPECT_TRUE (hasLine (log, error ("XHalvorinMiniDeviceProxy::xcheckMiniDeviceOnlineAction: Config size too large:16384")));
    // Counting from frame 0 takes in the whole test so far: the size is checked before any reading
    // starts.
    EXPECT_EQ (countOf (0, C::XPANEL_MINI_READ_BEGIN), 0);

    // The limit is 16777216 bytes, 16 times 1024 times 1024, and one byte more is refused. The
    // configuration now has an acceptable size, so the check gets as far as the schematic.
    fake.modifyState (device, [] (State& st) { st.netlistSize = 1024; st.schematicSize = XHalvorinMiniDeviceProxy::XMAX_SCHEMATIC_BYTES + 1; });
    EXPECT_FALSE (mini.xcheckMiniDeviceOnlineAction());
    EXPECT_TRUE (hasLine (log, error ("XHalvorinMiniDeviceProxy::xcheckMiniDeviceOnlineAction: Schematic size too large:16777217")));

    // A size of 0xFFFFFFFF leads to the line about an empty design and to status 3. The schematic
    // size of the step before still stands, because the state is changed in place.
    fake.modifyState (device, [] (State& st) { st.netlistSize = 0xFFFFFFFF; });
    EXPECT_FALSE (mini.xcheckMiniDeviceOnlineAction());
    EXPECT_EQ (mini.XgetStatusValue(), 3);
    EXPECT_TRUE (hasLine (log, "INFO|XHalvorinMiniDeviceProxy::xcheckMiniDeviceOnlineAction: Empty Config and Schematic"));
}

TEST_F (HalvorinPanelTest, TheMiniConstructionLogsACacheMismatchAndClearsNothing)
{
    auto* rec = newRecord();
    rec->XsetNetlistHash ("abc");
    // Built directly and not through use(), so the lines can only come from the constructor.
    XHalvorinMiniDeviceProxy mini (rec);
    EXPECT_TRUE (hasLine (log, error ("XHalvorinMiniDeviceProxy::XHalvorinMiniDeviceProxy: panel mini local cache and hash mismatch")));
    EXPECT_TRUE (hasLine (log, error ("Cache File Hash:")));
    EXPECT_TRUE (hasLine (log, error ("DeviceID Hash:abc")));
    // The mismatch is only reported. The record keeps its hash, so what was known about the device
    // is not lost.
    EXPECT_EQ (dynamic_cast<XHalvorinDeviceID*> (mini.XgetDeviceID())->XgetNetlistHash(), "abc");
}

// --- the current family's control device ---------------------------------------------------------

TEST_F (HalvorinPanelTest, TheControlDeviceLoadsItsPanelConfiguration)
{
    auto& control = use<XDorvanControlDeviceProxy>();
    const size_t start = frameCount();
    EXPECT_TRUE (control.XperformRemoteCommand (R::XDEVICE_ONLINE));
    EXPECT_EQ (control.XgetStatusValue(), 1);
    EXPECT_EQ (frameCount(), start);

    // Sets back the 1 left by the online command, so that the 1 checked after the load comes from
    // the load itself.
    control.XsetStatusValue (0);
    const auto panel = makePanel ("<CONTROL/>");
    size_t before = frameCount();
    EXPECT_TRUE (control.XperformRemoteCommand (R::XLOAD_PANEL_CONFIG, juce::var (panel.get()), juce::var ("Desk")));
    EXPECT_EQ (pcDataNames (before, C::XPC_PANEL_CONFIG), std::vector<std::string> { "ControlPanelConfig.xml" });
    // The same closing order as for the touch panel, but without an image argument and so without
    // image frames.
    EXPECT_EQ (commandsFrom (before, true), (std::vector<juce::uint16> { C::XPC_PANEL_CONFIG, C::XSET_DEVICE_NAME, C::XRESET_DEVICE }));
    EXPECT_TRUE (XDeviceCacheFile::XgetCacheFile (id(), XDeviceCacheFile::kPanelSuffix).existsAsFile());
    EXPECT_EQ (control.XgetStatusValue(), 1);

    // A failed name: the panel stays on the device and in the cache, status 2.
    XDeviceCacheFile::XgetCacheFile (id(), XDeviceCacheFile::kPanelSuffix).deleteFile();
    fake.failNextCommand (C::XSET_DEVICE_NAME);
    before = frameCount();
    EXPECT_FALSE (control.XperformRemoteCommand (R::XLOAD_PANEL_CONFIG, juce::var (panel.get()), juce::var ("Desk")));
    EXPECT_TRUE (hasLine (log, error ("XDorvanControlDeviceProxy::xloadDevicePanelConfig: error setting device name!")));
    EXPECT_EQ (control.XgetStatusValue(), 2);
    EXPECT_TRUE (XDeviceCacheFile::XgetCacheFile (id(), XDeviceCacheFile::kPanelSuffix).existsAsFile());
    EXPECT_EQ (fake.state (device).pcData.at (C::XPC_PANEL_CONFIG).name, "ControlPanelConfig.xml");

    // Another object: false, no line, status unchanged.
    const auto lines = log.levelAndTextLines (true).size();
    // A plain text instead of an object must be turned down without being treated as a failed
    // load, so the 2 from before remains.
    EXPECT_FALSE (control.XperformRemoteCommand (R::XLOAD_PANEL_CONFIG, juce::var ("not a panel"), juce::var ("Desk")));
    EXPECT_EQ (log.levelAndTextLines (true).size(), lines);
    EXPECT_EQ (control.XgetStatusValue(), 2);
}
