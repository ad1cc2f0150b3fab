// Firmware upgrade, network and USB recovery and the WAN query of the family
// devices, on images made with the firmware test support in the test's HOME.
#include "PhysicalDeviceTestSupport.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "devices/XDraskTemraPhysicalDevice.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "devices/XVistapPhysicalDevice.h"
#include "net/FirmwareTestSupport.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>

using namespace physicaltest;
using namespace firmwaretest;
using namespace morixtest::fakes;

namespace
{
    // Expected errors are built from the same message table the devices use, so the tests pin
    // which message appears and not its wording.
    juce::String m (int id) { return XgetMessageText (id); }

    // Makes a definition through the normal XML loading, with the id as four hex digits: 0xa1
    // becomes "0x00a1" and 0 becomes "0x0000". The proxy is given only a raw pointer to the
    // result, so the caller must keep it alive longer than the proxy.
    std::unique_ptr<XDorvanDeviceDefinition> definitionWithBootID (int bootId)
    {
        auto made = std::make_unique<XDorvanDeviceDefinition>();
        auto element = juce::parseXML ("<DEFINITION ID=\"700200\" NAME=\"FW\" BOOT_ID=\"" + juce::String::formatted ("0x%04x", bootId) + "\"/>");
        made->XloadXML (element.get());
        return made;
    }

    // What an attempt left behind: its result and error, the commands queued
    // ("23/1": number and argument count) and whether an image is current.
    struct Outcome
    {
        bool result = false;
        juce::String error;
        std::vector<std::string> commands;
        bool imageCurrent = false;
        // Starts true and is only ever cleared, so an attempt that queued nothing still counts as
        // true and matches failed().
        bool queuedTheCurrentImage = true;   // every queued image argument is the current image

        // Compares every field, so one expected Outcome also states what must not have happened:
        // no extra command, no stray error text, no image left behind.
        bool operator== (const Outcome& o) const
        {
            return result == o.result && error == o.error && commands == o.commands && imageCurrent == o.imageCurrent
                   && queuedTheCurrentImage == o.queuedTheCurrentImage;
        }
    };

    // GoogleTest prints through this when two outcomes differ; without it a failing row would show
    // only raw bytes.
    std::ostream& operator<< (std::ostream& os, const Outcome& o)
    {
        os << (o.result ? "true" : "false") << " error=\"" << o.error << "\" commands=";
        for (const auto& c : o.commands)
            os << c << ",";
        return os << " image=" << o.imageCurrent << " queuedCurrent=" << o.queuedTheCurrentImage;
    }

    // The defaults describe a device on which an attempt can succeed: online, accepting commands,
    // with a current-family record and boot id 0x5020. Each test copies them and changes the one
    // condition it is about.
    struct Options
    {
        int bootId = 0x5020;
        bool online = true;
        bool refuses = false;
        // A factory and not a record, because one Options value is used for many attempts and each
        // builds a new proxy with a record of its own.
        std::function<XDeviceID*()> record = [] { return dorvanRecord (77, "Unit"); };
    };

    // Runs one attempt on a fresh device of the class over a fake proxy of the kind.
    template <class Device, class Proxy>
    Outcome attempt (const Options& options, std::function<bool (Device&, juce::String&)> operation,
                     std::function<void (Device&)> inspect = {})
    {
        // The order of these locals matters. They are destroyed in reverse, so the device goes
        // before the proxy it points to, and the proxy before the definition it was given.
        const auto definition = definitionWithBootID (options.bootId);
        Proxy proxy (options.record());
        proxy.XsetDeviceDefinitionCache (definition.get());
        proxy.XsetOnlineFlag (options.online);
        proxy.refuses = options.refuses;
        Device device (&proxy);

        // The operation writes its error straight into the outcome, so text left by a successful
        // call is kept and compared too.
        Outcome o;
        o.result = operation (device, o.error);
        o.imageCurrent = device.XgetCurrentFirmware() != nullptr;
        for (const auto& c : proxy.commands)
        {
            // Checked for every attempt, so no row has to state it: firmware commands go through
            // the queue.
            EXPECT_EQ (c.mode, XBaseProxy::XMODE_QUEUE);
            o.commands.push_back (std::to_string (c.command) + "/" + std::to_string (c.arguments.size()));
            // Compares addresses, not contents: the queued object must be the very image the
            // device holds as current. A command without arguments, such as "39/0", has no image
            // to compare and is passed over.
            if (! c.arguments.empty() && c.template object<XBernowFirmware>() != device.XgetCurrentFirmware())
                o.queuedTheCurrentImage = false;
        }
        // Must run before the return, while the device and its current image still exist.
        if (inspect)
            inspect (device);
        return o;
    }

    // The usual success: no error text, exactly one command, and its image is the device's current
    // one.
    Outcome queued (const char* command) { return { true, {}, { command }, true, true }; }
    // Nothing queued. Pass true for imageCurrent when the attempt got as far as loading an image
    // and was stopped after that, as when the queue refuses it.
    Outcome failed (const juce::String& error, bool imageCurrent = false) { return { false, error, {}, imageCurrent, true }; }

    juce::String pathOf (const juce::String& name, const juce::MemoryBlock& bytes) { return writeTestFile (name, bytes).getFullPathName(); }

    // The type is what upgrades compare with the device's boot id: 0x5020 fits the default
    // options, 0x6120 does not.
    juce::MemoryBlock firmwareZip (juce::uint16 type) { return zipOf ({ { "cpu.img", makeImage (type, 64) } }); }

    // Wraps a payload in the recovery format with the boot id split into two bytes, so 0x50 and
    // 0x20 stand for 0x5020. An empty payload still gives a finished file, which is how the
    // empty-data case is made.
    juce::MemoryBlock recoveryFile (juce::uint8 high, juce::uint8 low, const juce::MemoryBlock& payload)
    {
        auto file = header (high, low);
        file.append (payload.getData(), payload.getSize());
        return finish (file);
    }

    // A device whose current-family images read only the first 10 bytes of a file.
    class ShortReadingDSPDevice : public XDorvanDSPPhysicalDevice
    {
    public:
        using XDorvanDSPPhysicalDevice::XDorvanDSPPhysicalDevice;

    protected:
        // Replaces the factory the upgrade code gets its image from, so the upgrade path itself
        // runs unchanged and only the read comes up short.
        XDorvanFirmware* xcreateDorvanFirmware() override { return new ShortReadFirmware<XDorvanFirmware> (10); }
    };

    // Sets the two versions separately because the upgrade checks each of them and reports a
    // different message for each.
    XDeviceID* dspRecord (const char* version, const char* mainVersion)
    {
        auto* record = dorvanRecord (77, "DSP");
        record->XsetVersion (version);
        record->XsetMainVersion (mainVersion);
        return record;
    }
}

TEST (XPhysicalDeviceFirmware, OlderFamilyUpgradeAndUSBRecovery)
{
    morixtest::LogFileCapture log;
    using Device = XHalvorinPhysicalDevice;
    using Proxy = FakeHalvorinDeviceProxy;
    // The variants below are copied from this one after its boot id and record are set, so each
    // differs in a single condition.
    Options older;
    older.bootId = 0x1234;
    older.record = [] { return halvorinRecord (5, "Older"); };
    auto offline = older;
    offline.online = false;
    auto noBootID = older;
    noBootID.bootId = 0;

    // These images end in six characters, of which the first four are the hardware id: "1234"
    // matches boot id 0x1234, while "4040" in the recovery file does not.
    const auto matching = pathOf ("older.bin", bytesOf ("payload-123400"));
    const auto recovery = pathOf ("recovery.bin", bytesOf ("payload-404000"));
    // The closures copy kind and path, so the table can hold them and run them later on a device
    // that does not exist yet.
    const auto upgrade = [] (int kind, juce::String file)
    { return [kind, file] (Device& d, juce::String& e) { return d.XupgradeFirmware (kind, 0, file, e); }; };
    const auto usb = [] (int kind, juce::String file)
    { return [kind, file] (Device& d, juce::String& e) { return d.XstartUSBRecovery (kind, "/dev/ttyUSB3", file, e); }; };

    // Firmware kind 1 and USB kind 0 compare the file's id with the boot id, firmware kind 3 does
    // not. USB kind 1 takes a file with another id, since it overwrites that id. Several refusals
    // give false with an empty error, so a caller cannot count on having text to show.
    const struct
    {
        const char* name;
        Options options;
        std::function<bool (Device&, juce::String&)> operation;
        Outcome expected;
    } rows[] = {
        { "offline", offline, upgrade (1, matching), failed (m (210)) },
        { "kind 1 matching BOOT_ID", older, upgrade (1, matching), queued ("23/1") },
        { "kind 1 without BOOT_ID", noBootID, upgrade (1, matching), failed ({}) },
        { "kind 3 is not checked", older, upgrade (3, recovery), queued ("23/1") },
        { "missing file", older, upgrade (1, matching + ".gone"), failed ({}) },
        { "network recovery", older, [] (Device& d, juce::String& e) { return d.XstartNetworkRecovery (4, "x", e); }, failed (m (327)) },
        { "WAN query", older, [] (Device& d, juce::String&) { return d.XrequestWanDeviceInfo(); }, failed ({}) },
        { "USB kind 0", older, usb (0, matching), queued ("24/1") },
        { "USB kind 1", older, usb (1, recovery), queued ("24/1") },
        { "USB kind 2", older, usb (2, recovery), failed ({}) },
        { "USB kind 1 offline (no online check)", offline, usb (1, recovery), queued ("24/1") },
    };
    // The extra parentheses are needed: the comma in attempt<Device, Proxy> would otherwise split
    // the macro's arguments.
    for (const auto& row : rows)
        EXPECT_EQ ((attempt<Device, Proxy> (row.options, row.operation)), row.expected) << row.name;

    // A refused queue keeps the image; a wrong trailer names expected and actual.
    auto refused = older;
    // The image is loaded and made current before the queue is asked, so a refusal leaves it
    // behind, unlike an id mismatch, which leaves none.
    refused.refuses = true;
    EXPECT_EQ ((attempt<Device, Proxy> (refused, upgrade (1, matching))), failed (m (214), true));
    // Not compared as a whole outcome, because the error goes on after the message with the two
    // ids.
    const auto wrong = attempt<Device, Proxy> (older, usb (0, recovery));
    EXPECT_FALSE (wrong.result);
    EXPECT_TRUE (wrong.error.startsWith (m (213))) << wrong.error;
    EXPECT_FALSE (wrong.imageCurrent);

    // Kind 1 writes BOOT_ID ("%4x") over the trailer's hardware id and keeps the target path.
    for (int bootId : { 0x1234, 0x00a1 })
    {
        // The second id shows the padding: "%4x" turns 0xa1 into two spaces and "a1", so the image
        // must end in "  a100", not "00a100". The length stays the same either way.
        auto options = older;
        options.bootId = bootId;
        // The outcome is dropped here because the table already covers it. Had the attempt failed,
        // there would be no current image and the check inside would stop.
        attempt<Device, Proxy> (options, usb (1, recovery), [bootId] (Device& d)
        {
            const auto* image = d.XgetCurrentFirmware();
            ASSERT_NE (image, nullptr);
            const juce::String bytes (static_cast<const char*> (image->XgetImageData()), (size_t) image->XgetImageSize());
            EXPECT_EQ (bytes, "payload-" + juce::String::formatted ("%4x", bootId) + "00");
            EXPECT_EQ (image->XgetFirmwareFilePath(), "/dev/ttyUSB3");
        });
    }
}

TEST (XPhysicalDeviceFirmware, CurrentFamilyUpgradeVariants)
{
    morixtest::LogFileCapture log;
    Options dsp;
    // The record that passes both version checks. The two variants below fall short in one version
    // each: 4.0.9 where 4.1.0 is accepted, and 5.9 where 6.1-3 is.
    dsp.record = [] { return dspRecord ("4.1.0", "6.1-3"); };
    auto offline = dsp;
    offline.online = false;
    auto oldFirmware = dsp;
    oldFirmware.record = [] { return dspRecord ("4.0.9", "6.1-3"); };
    auto oldMainBoard = dsp;
    oldMainBoard.record = [] { return dspRecord ("4.1.0", "5.9"); };
    auto otherBoard = dsp;
    otherBoard.bootId = 0x5022;
    auto refused = dsp;
    refused.refuses = true;
    auto plainRecord = dsp;
    // A bare XDeviceID belongs to neither device family, and the upgrade must turn it down
    // although the proxy is of the right kind.
    plainRecord.record = [] { return new XDeviceID(); };

    const auto component = pathOf ("component.bin", bytesOf ("panel-component-image"));
    // Its type equals the default boot id, so a row using it can fail only for the reason the row
    // names.
    const auto zip = pathOf ("fw.zip", firmwareZip (0x5020));
    const auto wrongZip = pathOf ("wrong.zip", firmwareZip (0x6120));
    // A package is a zip holding another zip with the CPU image, next to a main-board file. The
    // two variants after it break one part each: the inner image's type, and a main-board entry
    // with no bytes.
    const auto package = pathOf ("package.zip", zipOf ({ { "dorvan_unified_v1.zip", firmwareZip (0x5020) }, { "dorvan_kx_main_v1.xfw", bytesOf ("main") } }));
    const auto wrongPackage = pathOf ("wrongpackage.zip", zipOf ({ { "dorvan_unified_v1.zip", firmwareZip (0x6120) }, { "dorvan_kx_main_v1.xfw", bytesOf ("main") } }));
    const auto brokenPackage = pathOf ("broken.zip", zipOf ({ { "dorvan_unified_v1.zip", firmwareZip (0x5020) }, { "dorvan_kx_main_v1.xfw", {} } }));
    // Exists but is not a file, so a check for mere existence would let it through.
    const auto folder = morixtest::testHome().getChildFile ("folder");
    ASSERT_TRUE (folder.createDirectory());
    // What the device expects, then what the file is for (as the message's label reads).
    const juce::String wrongType = m (213) + "5020->6120";

    using DSP = XDorvanDSPPhysicalDevice;
    const auto option = [] (int kind, int opt, juce::String file)
    { return [kind, opt, file] (DSP& d, juce::String& e) { return d.XupgradeFirmware (kind, opt, file, e); }; };
    // For kind 4 the second argument selects the file format. The version and board checks run
    // with the image already loaded, so those failures leave it current; a wrong type or an
    // unreadable file does not. The plain zip under option 2 returns true with error text still
    // set, so success must be read from the result, never from an empty error.
    const struct
    {
        const char* name;
        Options options;
        std::function<bool (DSP&, juce::String&)> operation;
        Outcome expected;
    } dspRows[] = {
        { "offline", offline, option (4, 1, zip), failed (m (210)) },
        { "kind 1", dsp, option (1, 1, zip), failed ({}) },
        { "record of no family", plainRecord, option (4, 1, zip), failed ({}) },
        { "option 0, firmware 4.0.9", oldFirmware, option (4, 0, component), failed (m (441) + m (442), true) },
        { "option 0, main board 5.9", oldMainBoard, option (4, 0, component), failed (m (441) + m (443), true) },
        { "option 3, board 0x5022", otherBoard, option (4, 3, component), failed (m (441) + m (443), true) },
        { "option 0", dsp, option (4, 0, component), queued ("23/1") },
        { "option 3", dsp, option (4, 3, component), queued ("23/1") },
        { "option 0, empty path", dsp, option (4, 0, {}), failed ({}) },
        { "option 3, folder", dsp, option (4, 3, folder.getFullPathName()), failed ({}) },
        { "option 0, missing", dsp, option (4, 0, component + ".gone"), failed ({}) },
        { "option 1", dsp, option (4, 1, zip), queued ("23/1") },
        { "option 1, wrong type", dsp, option (4, 1, wrongZip), failed (wrongType) },
        { "option 2, package", dsp, option (4, 2, package), queued ("23/1") },
        { "option 2, a plain zip (the package check's text stays)", dsp, option (4, 2, zip), { true, m (451), { "23/1" }, true, true } },
        { "option 2, package of another type", dsp, option (4, 2, wrongPackage), failed (wrongType) },
        { "option 2, package that does not load", dsp, option (4, 2, brokenPackage), failed (m (214)) },
        { "option 7", dsp, option (4, 7, component), queued ("23/1") },
        { "option 7, missing", dsp, option (4, 7, component + ".gone"), failed (m (450) + component + ".gone") },
        { "option 5 loads nothing", dsp, option (4, 5, zip), failed (m (214)) },
        { "refused", refused, option (4, 1, zip), failed (m (214), true) },
    };
    // Each row runs on a new device, so an image left current by one row cannot help the next.
    for (const auto& row : dspRows)
        EXPECT_EQ ((attempt<DSP, FakeDorvanDSPDeviceProxy> (row.options, row.operation)), row.expected) << row.name;

    // What the whole-file options and the package put into the image.
    attempt<DSP, FakeDorvanDSPDeviceProxy> (dsp, option (4, 3, component), [] (DSP& d)
    {
        // The current image is exposed through a base type, and the package fields belong to the
        // current family's class. The cast also proves which class was created.
        auto* image = dynamic_cast<XDorvanFirmware*> (d.XgetCurrentFirmware());
        ASSERT_NE (image, nullptr);
        EXPECT_EQ (image->XgetPackageKind(), 3);
        // Option 3 puts the file into the panel part of the image, whereas option 7 below puts the
        // same bytes into the main part.
        EXPECT_EQ (image->XgetPanelImage(), bytesOf ("panel-component-image"));
    });
    attempt<DSP, FakeDorvanDSPDeviceProxy> (dsp, option (4, 7, component), [] (DSP& d)
    { EXPECT_EQ (d.XgetCurrentFirmware()->XgetImage(), bytesOf ("panel-component-image")); });
    attempt<DSP, FakeDorvanDSPDeviceProxy> (dsp, option (4, 2, package), [] (DSP& d)
    {
        auto* image = dynamic_cast<XDorvanFirmware*> (d.XgetCurrentFirmware());
        ASSERT_NE (image, nullptr);
        // The inner zip is kept as it was packed, not unpacked. The expected bytes come from a
        // second build of the same zip, so this relies on zipOf giving identical bytes for
        // identical input.
        EXPECT_EQ (image->XgetImage(), firmwareZip (0x5020));
        EXPECT_EQ (image->XgetMainBoardImage(), bytesOf ("main"));
    });
    // The component file has 21 bytes and this device's image reads 10 of them. The incomplete
    // read must fail with nothing queued and no image kept, and it gives no error text.
    EXPECT_EQ ((attempt<ShortReadingDSPDevice, FakeDorvanDSPDeviceProxy> (dsp, [&] (ShortReadingDSPDevice& d, juce::String& e)
                { return d.XupgradeFirmware (4, 0, component, e); })),
               failed ({}));

    // The package variant of the wall-panel I/O and Temra devices.
    const auto packageRows = [&] (auto* tag)
    {
        using Device = std::remove_pointer_t<decltype (tag)>;
        using Proxy = std::conditional_t<std::is_same_v<Device, XDraskTemraPhysicalDevice>, FakeDraskTemraDeviceProxy, FakeDorvanDraskIODeviceProxy>;
        // The option is fixed at 0 because the kind alone decides here: kind 4 takes a package and
        // nothing else.
        const auto run = [] (int kind, juce::String file)
        { return [kind, file] (Device& d, juce::String& e) { return d.XupgradeFirmware (kind, 0, file, e); }; };
        EXPECT_EQ ((attempt<Device, Proxy> (dsp, run (4, package))), queued ("23/1"));
        EXPECT_EQ ((attempt<Device, Proxy> (offline, run (4, package))), failed (m (210)));
        EXPECT_EQ ((attempt<Device, Proxy> (dsp, run (1, package))), failed (m (214)));         // nothing would be loaded
        // Stricter than option 2 of the DSP device above, which accepts the same plain zip and
        // only leaves a text.
        EXPECT_EQ ((attempt<Device, Proxy> (dsp, run (4, zip))), failed (m (214)));             // no package
        EXPECT_EQ ((attempt<Device, Proxy> (dsp, run (4, brokenPackage))), failed (m (214)));
        EXPECT_EQ ((attempt<Device, Proxy> (dsp, run (4, wrongPackage))), failed (wrongType));
        // The package passed its checks and was loaded, so it stays current when the queue says
        // no.
        EXPECT_EQ ((attempt<Device, Proxy> (refused, run (4, package))), failed (m (214), true));
        EXPECT_EQ ((attempt<Device, FakeKelpoDeviceProxy> (dsp, run (4, package))), failed ({}));   // another proxy kind
    };
    // The null pointers carry only a type for the generic lambda to deduce and are not
    // dereferenced. The type also picks the fake proxy that belongs to the device.
    packageRows ((XDorvanDraskIOPhysicalDevice*) nullptr);
    packageRows ((XDraskTemraPhysicalDevice*) nullptr);

    // The plain current-family variant, as the Kelpo device uses it.
    using Kelpo = XKelpoPhysicalDevice;
    // Option 9 appears in none of the DSP rows, yet a zip of the right type is still queued.
    const auto kelpo = [] (int kind, juce::String file)
    { return [kind, file] (Kelpo& d, juce::String& e) { return d.XupgradeFirmware (kind, 9, file, e); }; };
    EXPECT_EQ ((attempt<Kelpo, FakeKelpoDeviceProxy> (dsp, kelpo (4, zip))), queued ("23/1"));
    EXPECT_EQ ((attempt<Kelpo, FakeKelpoDeviceProxy> (dsp, kelpo (4, wrongZip))), failed (wrongType));
    EXPECT_EQ ((attempt<Kelpo, FakeKelpoDeviceProxy> (dsp, kelpo (1, wrongZip))), queued ("23/1"));   // kind 1 is not type-checked
    EXPECT_EQ ((attempt<Kelpo, FakeKelpoDeviceProxy> (offline, kelpo (4, zip))), failed (m (210)));
    // The record is a current-family one, so the false result comes from the proxy's class alone.
    EXPECT_EQ ((attempt<Kelpo, FakeHalvorinDeviceProxy> (dsp, kelpo (4, zip))), failed ({}));

    // Vistap: kind 3 only, through the proxy's own upgrade.
    using Vistap = XVistapPhysicalDevice;
    const auto vistap = [] (int kind, juce::String file)
    { return [kind, file] (Vistap& d, juce::String& e) { return d.XupgradeFirmware (kind, 0, file, e); }; };
    // The component file is no zip and carries no type, so this row also shows that kind 3 does
    // not look for one.
    EXPECT_EQ ((attempt<Vistap, FakeVistapDeviceProxy> (dsp, vistap (3, component))), queued ("23/1"));
    EXPECT_EQ ((attempt<Vistap, FakeVistapDeviceProxy> (dsp, vistap (1, component))), failed ({}));
    EXPECT_EQ ((attempt<Vistap, FakeVistapDeviceProxy> (refused, vistap (3, component))), failed (m (214), true));
    EXPECT_EQ ((attempt<Vistap, FakeVistapDeviceProxy> (offline, vistap (3, component))), failed (m (210)));
    EXPECT_EQ ((attempt<Vistap, FakeKelpoDeviceProxy> (dsp, vistap (3, component))), failed ({}));
}

TEST (XPhysicalDeviceFirmware, CurrentFamilyRecoveriesAndTheWANQuery)
{
    morixtest::LogFileCapture log;
    using Device = XDorvanDSPPhysicalDevice;
    using Proxy = FakeDorvanDSPDeviceProxy;
    Options dsp;
    auto offline = dsp;
    offline.online = false;
    auto refused = dsp;
    refused.refuses = true;

    CombinedFile combined;
    combined.bootHigh = 0x50;
    combined.bootLow = 0x20;
    // The bytes must be written before bootLow changes below: both files come from the same
    // builder, and they differ only in the second boot byte.
    const auto combined5020 = pathOf ("combined5020.rec", combined.bytes (-1, true));
    combined.bootLow = 0x21;
    const auto combined5021 = pathOf ("combined5021.rec", combined.bytes (-1, true));
    const auto brelt = pathOf ("brelt.rec", recoveryFile (0x50, 0x20, bytesOf ("brelt-image")));
    const auto emptyBrelt = pathOf ("empty.rec", recoveryFile (0x50, 0x20, {}));
    // One off in the low byte, so a comparison of the high byte alone would wrongly accept it.
    const auto other = pathOf ("other.rec", recoveryFile (0x50, 0x21, bytesOf ("x")));
    const auto plain5020 = pathOf ("plain5020.rec", recoveryFile (0x50, 0x20, bytesOf ("usb-image")));

    const auto network = [] (int kind, juce::String file)
    { return [kind, file] (Device& d, juce::String& e) { return d.XstartNetworkRecovery (kind, file, e); }; };
    const auto usb = [] (int kind, juce::String file)
    { return [kind, file] (Device& d, juce::String& e) { return d.XstartUSBRecovery (kind, "COM7", file, e); }; };
    const auto wan = [] (Device& d, juce::String&) { return d.XrequestWanDeviceInfo(); };
    auto remote = dsp;
    // The remote flag is set inside the factory, since every attempt makes its own record.
    remote.record = []
    {
        auto* r = dorvanRecord (12, "Far");
        r->XsetRemote (true);
        return r;
    };
    auto remoteRefused = remote;
    remoteRefused.refuses = true;
    // Same form as the upgrade's wrong-type text: the device's id, then the one read from the
    // file.
    const juce::String mismatch = m (213) + "5020->5021";

    // The two recoveries report differently: over the network a foreign boot id, a missing file
    // and an unknown kind all give message 301, while USB names both ids for a mismatch. USB also
    // works offline, where the network path stops first. The WAN query returns true even if the
    // queue refused it, so its result says only that the device was eligible.
    const struct
    {
        const char* name;
        Options options;
        std::function<bool (Device&, juce::String&)> operation;
        Outcome expected;
    } rows[] = {
        { "network kind 4", dsp, network (4, combined5020), queued ("23/1") },
        { "network kind 5", dsp, network (5, brelt), queued ("23/1") },
        { "network kind 5, empty data", dsp, network (5, emptyBrelt), failed (m (214)) },
        { "network kind 6", dsp, network (6, brelt), failed (m (301)) },
        { "network, another boot id", dsp, network (4, combined5021), failed (m (301)) },
        { "network, missing file", dsp, network (5, brelt + ".gone"), failed (m (301)) },
        { "network offline", offline, network (5, brelt), failed (m (210)) },
        { "network refused", refused, network (5, brelt), failed (m (214), true) },
        { "USB kind 2", dsp, usb (2, plain5020), queued ("24/1") },
        { "USB kind 2, bytes 50 21", dsp, usb (2, other), failed (mismatch) },
        { "USB kind 3, bytes 50 21", dsp, usb (3, combined5021), failed (mismatch) },
        { "USB kind 9 is not checked", dsp, usb (9, other), queued ("24/1") },
        { "USB kind 13 is not checked", dsp, usb (13, other), queued ("24/1") },
        { "USB missing file", dsp, usb (2, plain5020 + ".gone"), failed (m (214)) },
        { "USB offline (no online check)", offline, usb (2, plain5020), queued ("24/1") },
        { "WAN, not remote", dsp, wan, failed ({}) },
        { "WAN, remote", remote, wan, { true, {}, { "39/0" }, false, true } },
        { "WAN, remote, refused (still true)", remoteRefused, wan, { true, {}, {}, false, true } },
    };
    for (const auto& row : rows)
    {
        // Clearing per row ties any logged error to the row that caused it.
        log.clear();
        EXPECT_EQ ((attempt<Device, Proxy> (row.options, row.operation)), row.expected) << row.name;
        // Matched on the end of the row's name, so renaming that row changes which log output is
        // expected.
        const bool emptyData = juce::String (row.name).endsWith ("empty data");
        // Only the empty file writes to the error log. The other failures must reach the caller
        // through the result and message alone.
        EXPECT_EQ (errorLines (log), emptyData ? Lines { "XDorvanRecoveryFirmware::XprepareBreltNetworkRecoveryBuffer: Invalid data buffer" } : Lines {})
            << row.name;
    }

    // What the recoveries queue: the Brelt image itself, the USB image with the target path.
    attempt<Device, Proxy> (dsp, network (5, brelt), [] (Device& d) { EXPECT_EQ (d.XgetCurrentFirmware()->XgetImage(), bytesOf ("brelt-image")); });
    // The target path travels inside the image, which explains why the USB command needs just one
    // argument.
    attempt<Device, Proxy> (dsp, usb (2, plain5020), [] (Device& d) { EXPECT_EQ (d.XgetCurrentFirmware()->XgetFirmwareFilePath(), "COM7"); });

    // The other proxy families have none of these.
    EXPECT_EQ ((attempt<Device, FakeHalvorinDeviceProxy> (remote, wan)), failed ({}));
    // The file and record are ones that succeed in the table, which leaves the proxy's family as
    // the only cause.
    EXPECT_EQ ((attempt<Device, FakeHalvorinDeviceProxy> (dsp, usb (2, plain5020))), failed ({}));
    EXPECT_EQ ((attempt<Device, FakeHalvorinDeviceProxy> (dsp, network (5, brelt))), failed ({}));
}

TEST (XPhysicalDeviceFirmware, AQueuedImageOutlivesTheDevicesReference)
{
    morixtest::LogFileCapture log;
    // Lives at test scope because the proxy keeps using it after the device is gone.
    const auto definition = definitionWithBootID (0x5020);
    FakeDorvanDSPDeviceProxy proxy (dorvanRecord (3, "Keep"));
    proxy.XsetDeviceDefinitionCache (definition.get());
    proxy.XsetOnlineFlag (true);
    const auto zip = pathOf ("fw.zip", firmwareZip (0x5020));
    {
        // The inner scope ends the device's life before the counts are read. While it existed, its
        // current image would have one more owner.
        XDorvanDSPPhysicalDevice device (&proxy);
        juce::String error;
        ASSERT_TRUE (device.XupgradeFirmware (4, 1, zip, error));
        // The same file is loaded again into a new object. Reusing the first one would change an
        // image that is still waiting in the queue.
        ASSERT_TRUE (device.XupgradeFirmware (4, 1, zip, error));   // a new attempt replaces the current image
        EXPECT_NE (proxy.commands[0].object<XBernowFirmware>(), device.XgetCurrentFirmware());
    }
    // Both queued images are still whole after the device dropped its references.
    ASSERT_EQ (proxy.commands.size(), 2u);
    for (const auto& command : proxy.commands)
    {
        auto* image = command.object<XDorvanFirmware>();
        ASSERT_NE (image, nullptr);
        // A count of one means the queued command is the sole owner: the device let go of the
        // first image when it was replaced and of the second when it was destroyed. A higher count
        // would be a leak.
        EXPECT_EQ (image->getReferenceCount(), 1);
        // Reads the full contents, so an image that was emptied or freed when the device went away
        // would be noticed.
        EXPECT_EQ (image->XgetImage(), firmwareZip (0x5020));
    }
}
