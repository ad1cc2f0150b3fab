// The current family's touch-panel controller: its attributes and rows, its
// panels and editors, the compile of its panels, the push (design file and
// generic-protocol export) to a recording controller or Vistap proxy, the DSP
// device hashes, the panel export and the design file reader.
#include "PanelDeviceTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanControlPhysicalDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XVistapPhysicalDevice.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XPropertyList.h"
#include "text/XLocalisedText.h"

using namespace paneldevicetest;
using morixtest::fakes::addControl;
using morixtest::fakes::addPage;
using morixtest::fakes::FakeDorvanControlDeviceProxy;
using morixtest::fakes::FakeVistapDeviceProxy;

namespace
{
    constexpr int controllerId = 701003;
    // The push tests add their physical panel under this id and map the controller to it. Written
    // as a decimal number it is also the prefix of the temp file names whose absence they check.
    constexpr juce::uint64 controllerDeviceId = 0x2233445566ull;

    // The attributes after the card-based ones: from PASSWORD (or the first
    // own attribute) to the end of the opening tag.
    std::string ownAttributes (XDorvanControlDevice& device)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (device.XwriteXMLAttributes (out, 0, false));
        const auto all = out.toString().toStdString();
        juce::MemoryOutputStream base;
        // The qualified call skips the override and writes the base class's attributes alone. Only
        // the length of this text is used to cut the full text, so the result is right only while
        // the override writes the base attributes first and unchanged.
        EXPECT_TRUE (device.XDorvanBaseDevice::XwriteXMLAttributes (base, 0, false));
        return all.substr (base.toString().toStdString().size());
    }

    std::unique_ptr<juce::XmlElement> element (const juce::String& attributes)
    {
        // The attributes are joined directly behind the NAME value, so a non-empty argument must
        // start with a space, and its values must already be escaped for XML.
        return XUtility::XreadXmlText ("<DORVAN_CONTROL_DEVICE NAME=\"C\"" + attributes + "/>", "test");
    }

    // The embedded generic protocols while the object lives.
    struct ServedProtocols
    {
        // The library belongs to a singleton, so what is loaded here is visible to the whole
        // process until the destructor clears it. A test declares this object before its
        // controller, so the definitions outlive the device that looks them up.
        ServedProtocols() { EXPECT_TRUE (library().XloadLibraryXML ("BernowGenericProtocolConf_xml")); }
        ~ServedProtocols() { library().XclearDefinitions(); }
        static XGenericProtocolDefinitionLibrary& library()
        {
            return XDefinitionLibraryManager::getInstance()->XgetGenericProtocolLibrary();
        }
    };

    // Records the rows a device reports, keyed by property id, with the read-only flag first and
    // the value second. A second row with the same id would overwrite the first.
    struct Rows : XPropertyListInterface
    {
        void XaddProperty (int id, bool readOnly, const juce::var& value) override { rows[id] = { readOnly, value }; }
        std::map<int, std::pair<bool, juce::var>> rows;
    };
}

class DorvanControlDeviceTest : public PanelDeviceTest
{
protected:
    std::unique_ptr<XDorvanControlDevice> controller (const juce::String& name = "Panel")
    {
        return make<XDorvanControlDevice> (controllerId, name);
    }

    // The outputs of one compile. The kind starts at -1, so a test that expects 0 also proves that
    // the compile set it.
    struct Compiled
    {
        bool result = false, target = false, online = false;
        juce::String text, errors;
        int kind = -1, status = 0;
    };

    // Runs the compile with the given device targets and three empty arguments after them. The
    // targets reach the controls of the panels, which is how a test can see which table a compile
    // used.
    Compiled compile (XDorvanControlDevice& device, const XBaseDevice::XDeviceTargets& targets = {})
    {
        Compiled c;
        c.result = device.XcompileDevice (targets, {}, {}, {}, c.target, c.text, c.online, c.kind, c.errors, c.status);
        return c;
    }
};

TEST_F (DorvanControlDeviceTest, TheAttributeTableIsWrittenAndReadAsItSays)
{
    auto device = controller();
    ASSERT_NE (device, nullptr);
    // A new device: no passwords, no time-out, the screen menu on, no lists.
    EXPECT_EQ (ownAttributes (*device), " SCREEN_MENU=\"TRUE\"");

    // The ids stand for PASSWORD (69), the load password (173), the access password (174),
    // ACCESS_TIMEOUT (175) and SCREEN_MENU (200). The time-out of 0 differs from the unset value
    // of -1, so it has to be written.
    device->XsetPropertyValue (69, "a&b\"c");
    device->XsetPropertyValue (173, "<load>");
    device->XsetPropertyValue (174, "x");
    device->XsetPropertyValue (175, 0);
    device->XsetPropertyValue (200, false);
    // Reading resets the attributes that the element lacks. The values just set for 173 and 174
    // are therefore gone, and the text expected below has no attribute for them.
    ASSERT_TRUE (device->XloadXMLAttribute (*element (" INSTALLED_DRIVERS=\"4000001 4000002\""
                                                       " DSP_DEVICES=\"-1 7\" DSP_HASH_0=\"h&amp;&quot;\"")));
    // The read replaced the texts too: set them again.
    device->XsetPropertyValue (69, "a&b\"c");
    device->XsetPropertyValue (175, 0);
    device->XsetPropertyValue (200, false);
    // The device id -1 is kept as 64 set bits and written unsigned, as 18446744073709551615. Each
    // device gets a numbered hash attribute even when its hash is empty, while SCREEN_MENU is left
    // out when it is off.
    EXPECT_EQ (ownAttributes (*device), " PASSWORD=\"a&amp;b&quot;c\" ACCESS_TIMEOUT=\"0\" INSTALLED_DRIVERS=\"4000001 4000002\""
                                        " DSP_DEVICES=\"18446744073709551615 7\" DSP_HASH_0=\"h&amp;&quot;\" DSP_HASH_1=\"\"");

    // One device reads the rows in turn, so each row also shows that nothing is left from the row
    // before. A missing SCREEN_MENU reads as off, although a new device has it on, and only the
    // upper-case TRUE turns it on. In the driver list \"1  2\" the empty piece between the two
    // spaces becomes 0, as does the x in \"x 3\".
    const struct
    {
        const char* attributes;
        std::vector<int> drivers;
        // The device list decides how many hashes there are: a third hash for two devices is
        // dropped and a missing one becomes empty. A number too large ends at the highest unsigned
        // value, and one too far below zero at the lowest signed value, whose bits are
        // 0x8000000000000000.
        std::vector<juce::uint64> devices;
        std::vector<juce::String> hashes;
        bool screenMenu;
        int timeout;
    } reads[] = {
        { "", {}, {}, {}, false, -1 },
        { " SCREEN_MENU=\"true\" ACCESS_TIMEOUT=\"30\"", {}, {}, {}, false, 30 },
        { " SCREEN_MENU=\"TRUE\" INSTALLED_DRIVERS=\"1  2\"", { 1, 0, 2 }, {}, {}, true, -1 },
        { " INSTALLED_DRIVERS=\"x 3\"", { 0, 3 }, {}, {}, false, -1 },
        { " DSP_DEVICES=\"5 6\" DSP_HASH_0=\"A\" DSP_HASH_1=\"B\" DSP_HASH_2=\"C\"", {}, { 5, 6 }, { "A", "B" }, false, -1 },
        { " DSP_DEVICES=\"5 6\" DSP_HASH_1=\"B\"", {}, { 5, 6 }, { "", "B" }, false, -1 },
        { " DSP_DEVICES=\"-1\"", {}, { 0xFFFFFFFFFFFFFFFFull }, { "" }, false, -1 },
        // Ids past 2^63 keep their bits; longer numbers are clamped.
        { " DSP_DEVICES=\"9223372036854775808 18446744073709551615 18446744073709551616 -99999999999999999999\"",
          {},
          { 0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 0x8000000000000000ull },
          { "", "", "", "" },
          false,
          -1 },
    };
    for (const auto& r : reads)
    {
        ASSERT_TRUE (device->XloadXMLAttribute (*element (r.attributes))) << r.attributes;
        EXPECT_EQ (std::vector<int> (device->XgetInstalledDrivers().begin(), device->XgetInstalledDrivers().end()), r.drivers)
            << r.attributes;
        EXPECT_EQ (std::vector<juce::uint64> (device->XgetDSPDeviceIDs().begin(), device->XgetDSPDeviceIDs().end()), r.devices)
            << r.attributes;
        EXPECT_EQ (std::vector<juce::String> (device->XgetDSPHashes().begin(), device->XgetDSPHashes().end()), r.hashes)
            << r.attributes;
        EXPECT_EQ (device->XgetScreenMenu(), r.screenMenu) << r.attributes;
        EXPECT_EQ (device->XgetAccessTimeout(), r.timeout) << r.attributes;
        EXPECT_EQ (device->XgetPassword(), "");
    }

    // The whole element reads back to the same text.
    device->XsetPropertyValue (174, "p<q");
    // The second id is 2^64 - 2, which a signed 64-bit number cannot hold as a positive value, so
    // it tests that the bits survive a save and a load. It has no hash here and must come back
    // with an empty one.
    ASSERT_TRUE (device->XloadXMLAttribute (*element (" DSP_DEVICES=\"5 18446744073709551614\" DSP_HASH_0=\"&amp;\"")));
    const auto saved = written ([&] (juce::OutputStream& out) { return device->XsaveXML (out, true, 0, false); });
    // A search backwards from position 0 can only match at the very start, so this checks that the
    // saved text begins with a line break and the tag.
    EXPECT_EQ (saved.rfind ("\n<DORVAN_CONTROL_DEVICE ", 0), 0u);
    EXPECT_EQ (xmllint (saved.data(), saved.size()), 0);
    auto copy = controller();
    ASSERT_TRUE (copy->XloadXML (*XUtility::XreadXmlText (juce::String (saved), "test")));
    EXPECT_EQ (copy->XgetDSPDeviceIDs(), (juce::Array<juce::uint64> { 5, 0xFFFFFFFFFFFFFFFEull }));
    EXPECT_EQ (copy->XgetDSPHashes(), (juce::StringArray { "&", "" }));
    // Saving the copy must give the same bytes as the first save, which also covers the attributes
    // that are not compared one by one.
    EXPECT_EQ (written ([&] (juce::OutputStream& out) { return copy->XsaveXML (out, true, 0, false); }), saved);
}

TEST_F (DorvanControlDeviceTest, RowsEditsAndCloneCoverTheTextsNotTheLists)
{
    auto device = controller();
    Rows rows;
    ASSERT_TRUE (device->XgetPropertyList (rows, true, true));
    for (int id : { 69, 173, 174, 175, 200 })
    {
        ASSERT_EQ (rows.rows.count (id), 1u) << id;
        EXPECT_FALSE (rows.rows[id].first) << id;
    }
    EXPECT_EQ ((int) rows.rows[175].second, -1);
    EXPECT_TRUE ((bool) rows.rows[200].second);
    // Either flag alone being false is enough to lock the password row. A missing row would be
    // created by the map with a false flag, so the check also fails if the row is left out.
    for (auto flags : { std::pair { false, true }, std::pair { true, false } })
    {
        Rows locked;
        ASSERT_TRUE (device->XgetPropertyList (locked, flags.first, flags.second));
        EXPECT_TRUE (locked.rows[69].first);
    }
    // The device's own lock wins over the flags: the row is read-only although both flags are
    // true.
    device->XsetNonEditable (true);
    Rows fixed;
    ASSERT_TRUE (device->XgetPropertyList (fixed, true, true));
    EXPECT_TRUE (fixed.rows[200].first);
    device->XsetNonEditable (false);

    // The modified mark is cleared first, so that finding it set afterwards can only come from the
    // edit. An unknown property id is answered with false.
    device->XsetModified (false);
    EXPECT_TRUE (device->XsetPropertyValue (175, 45));
    EXPECT_TRUE (device->XisModified());
    EXPECT_FALSE (device->XsetPropertyValue (99999, 1));
    device->XsetPropertyValue (69, "pw");
    device->XsetPropertyValue (173, "load");
    device->XsetPropertyValue (174, "access");
    device->XsetPropertyValue (200, false);
    device->XaddInstalledDriver (4000001);
    // This read replaces what the setters stored, so the element repeats the texts and the
    // time-out. It leaves out SCREEN_MENU, which reads as off, and it fills both lists, so that
    // the clone's empty lists prove they are not copied.
    ASSERT_TRUE (device->XloadXMLAttribute (*element (" PASSWORD=\"pw\" LOAD_PASSWORD=\"load\" ACCESS_PASSWORD=\"access\""
                                                       " ACCESS_TIMEOUT=\"45\" DSP_DEVICES=\"9\" INSTALLED_DRIVERS=\"4\"")));

    auto copy = controller();
    device->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetPassword(), "pw");
    EXPECT_EQ (copy->XgetLoadPassword(), "load");
    EXPECT_EQ (copy->XgetAccessPassword(), "access");
    EXPECT_EQ (copy->XgetAccessTimeout(), 45);
    EXPECT_FALSE (copy->XgetScreenMenu());
    EXPECT_TRUE (copy->XgetInstalledDrivers().isEmpty());
    EXPECT_TRUE (copy->XgetDSPDeviceIDs().isEmpty());

    // A target of another class is refused with a logged error.
    TestCardDevice other;
    device->XobjectClone (&other, true);
    EXPECT_EQ (errors(), (Lines { "XDorvanControlDevice::XobjectClone: Invalid object type!" }));
}

TEST_F (DorvanControlDeviceTest, PanelsAndEditorsFollowTheDisplayOrder)
{
    auto device = controller();
    auto* first = dynamic_cast<XDorvanControlPanelContainer*> (device->XcreateDefaultChild());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->XgetName(), "Page 1");
    device->XcreateDefaultChild();
    // Display orders 0 and 2.
    device->XgetChildren()[1]->XsetDisplayOrder (2);
    int kind = -1;
    juce::Array<XBaseObject*> editors;
    // The device has two panels but opens a single editor, for the panel with display order 0. The
    // caller owns the editors in the array and has to delete them.
    EXPECT_TRUE (device->XcreateObjectEditor (nullptr, &kind, &editors));
    EXPECT_EQ (kind, 1);
    ASSERT_EQ (editors.size(), 1);
    EXPECT_EQ (editors[0]->XgetObjectID(), 220011);
    EXPECT_EQ (static_cast<FakeEditor*> (editors[0])->edited, first);
    delete editors[0];
    // An object that is not among the device's children gets no editor, and the failure is logged.
    XBaseObject stranger;
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_EQ (errors(), (Lines { "XDorvanControlDevice->XcreateObjectEditorForChild: Child not found!" }));
}

TEST_F (DorvanControlDeviceTest, TheCompileMapsThePanelsAndListsTheLuaDriversOnce)
{
    auto device = controller();
    auto* page = static_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
    auto* lua = addControl (*page);
    // The first argument tells a Lua driver (4) from a generic protocol (3). Driver 4000002 is
    // bound twice and comes before 4000001, so the expected list { 4000002, 4000001 } shows both
    // the removal of duplicates and the order of first use, not of number.
    lua->bindGeneric (4, 4000002, 3);
    addControl (*page)->bindGeneric (4, 4000001, 3);
    addControl (*page)->bindGeneric (4, 4000002, 4);
    addControl (*page)->bindGeneric (3, 2000000, 4);   // a generic protocol, no driver

    // Not mapped: no target, but the panels compile.
    auto c = compile (*device, { { 3, 33 } });
    EXPECT_TRUE (c.result);
    EXPECT_FALSE (c.target);
    EXPECT_EQ (c.status, 1);
    EXPECT_EQ (c.kind, 0);
    EXPECT_FALSE (c.online);
    ASSERT_EQ (lua->mappedWith.size(), 1u);
    EXPECT_EQ (lua->mappedWith[0], (std::map<int, juce::int64> { { 3, 33 } }));
    EXPECT_EQ (device->XgetInstalledDrivers(), (juce::Array<int> { 4000002, 4000001 }));

    // Mapped to a controller on the network.
    auto* physical = addPanel<XDorvanControlPhysicalDevice, FakeDorvanControlDeviceProxy> (controllerDeviceId, "Touch 1");
    ASSERT_TRUE (device->XmapPhysicalDevice (physical->XgetDeviceID64()));
    // Once the device is mapped, the same call reports the physical device's name as its text, and
    // the status falls from 1 to 0.
    c = compile (*device);
    EXPECT_TRUE (c.target);
    EXPECT_EQ (c.text, "Touch 1");
    EXPECT_TRUE (c.online);
    EXPECT_EQ (c.status, 0);

    // After a save the panels compile again with the save's tables.
    device->XafterProjectSave ({ { 4, 44 } }, {}, {}, {});
    // Only the last recorded table is checked, since the two compiles above have left their own
    // entries.
    EXPECT_EQ (lua->mappedWith.back(), (std::map<int, juce::int64> { { 4, 44 } }));
}

TEST_F (DorvanControlDeviceTest, ThePushUploadsTheDesignAndTheProtocolsToAController)
{
    ServedProtocols protocols;
    auto* physical = addPanel<XDorvanControlPhysicalDevice, FakeDorvanControlDeviceProxy> (controllerDeviceId, "Touch 1");
    // The recorder is that of the proxy added last, so it has to be fetched right after the panel
    // is added.
    auto& recorder = lastRecorder();
    auto device = controller ("Lobby");
    ASSERT_TRUE (device->XmapPhysicalDevice (controllerDeviceId));
    auto* page = static_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
    addControl (*page)->bindGeneric (3, 2000001, 3);
    addControl (*page)->bindGeneric (3, 2000000, 3);
    addControl (*page)->bindGeneric (3, 2000001, 4);   // the same protocol again
    // Marked as modified so that the check after the push shows that a successful push clears the
    // mark.
    device->XsetModifiedRecursive (true);

    juce::Array<XProjectPhysicalDeviceInterface*> pushed;
    juce::String errorText;
    ASSERT_TRUE (device->XpushDeviceDesign (pushed, 0, 1, errorText)) << errorText;
    EXPECT_EQ (pushed.size(), 1);
    EXPECT_EQ (physical->XgetCachedStatus(), 3);
    // The device no longer holds the config record after the push. The record is read below from
    // the recorded command instead.
    EXPECT_EQ (device->XgetPanelConfig(), nullptr);
    EXPECT_FALSE (device->XisModified());
    for (const char* name : { "temp_DorvanControlDevice.xml", "temp_ControlGenericProtocol.xml" })
        EXPECT_FALSE (dataFolder().getChildFile (juce::String (controllerDeviceId) + name).exists()) << name;

    ASSERT_EQ (recorder.commands.size(), 1u);
    const auto& command = recorder.commands[0];
    EXPECT_EQ (command.command, 19);
    ASSERT_EQ (command.arguments.size(), 2u);
    EXPECT_EQ (command.arguments[1].toString(), "Lobby");
    auto* record = command.object<XHalvorinPanelConfig>();
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->XgetDeviceID(), controllerDeviceId);
    // The string is built from the pointer and the size, so it does not depend on a terminating
    // zero in the record's data.
    const std::string design ((const char*) record->XgetData(), record->XgetDataSize());
    EXPECT_NE (design.find ("XML_TYPE=\"3\""), std::string::npos);
    EXPECT_NE (design.find ("\n<DORVAN_CONTROL_DEVICE "), std::string::npos);
    EXPECT_EQ (xmllint (record->XgetData(), record->XgetDataSize()), 0);
    // The record's hash is the MD5 sum of the design bytes alone; the protocol data is not part of
    // it.
    EXPECT_EQ (record->XgetCacheRecordHash().toStdString(), md5sumOf (record->XgetData(), record->XgetDataSize()));

    // The protocols in their first order, each once, inside the LIBRARY wrapper.
    const juce::String exported (juce::CharPointer_UTF8 ((const char*) record->XgetProtocolData()), record->XgetProtocolDataSize());
    EXPECT_TRUE (exported.contains ("XML_TYPE=\"4\""));
    EXPECT_TRUE (exported.contains ("\n<LIBRARY>\n"));
    EXPECT_TRUE (exported.contains ("\n</LIBRARY>\n"));
    // 2000001 is bound first, so it has to stand before 2000000 although its number is higher. The
    // search from a + 1 then finds no second copy, so three bindings give two exported
    // definitions.
    const int a = exported.indexOf (" ID=\"2000001\"");
    const int b = exported.indexOf (" ID=\"2000000\"");
    EXPECT_TRUE (a >= 0 && b > a) << exported;
    EXPECT_EQ (exported.indexOf (a + 1, " ID=\"2000001\""), -1);
    EXPECT_EQ (xmllint (record->XgetProtocolData(), record->XgetProtocolDataSize()), 0);
}

TEST_F (DorvanControlDeviceTest, AVistapTakesTheDriverTextAndNoProtocolsGiveNoFile)
{
    auto* physical = addPanel<XVistapPhysicalDevice, FakeVistapDeviceProxy> (controllerDeviceId, "Vistap");
    auto& recorder = lastRecorder();
    auto device = controller();
    // The drivers come from the attribute and not from controls, and 4000002 is listed twice. The
    // command carries the list without the repeat, \"4000002 4000001\", while the design file
    // keeps all three entries.
    ASSERT_TRUE (device->XloadXMLAttribute (*element (" INSTALLED_DRIVERS=\"4000002 4000001 4000002\"")));
    device->XsetName ("Hall");
    ASSERT_TRUE (device->XmapPhysicalDevice (controllerDeviceId));
    device->XcreateDefaultChild();

    juce::Array<XProjectPhysicalDeviceInterface*> pushed;
    juce::String errorText;
    ASSERT_TRUE (device->XpushDeviceDesign (pushed, 0, 1, errorText)) << errorText;
    EXPECT_EQ (physical->XgetCachedStatus(), 3);
    ASSERT_EQ (recorder.commands.size(), 1u);
    const auto& command = recorder.commands[0];
    EXPECT_EQ (command.command, 19);
    // Compared with the other controller's push there is one more argument: the driver text stands
    // in front of the design's name.
    ASSERT_EQ (command.arguments.size(), 3u);
    EXPECT_EQ (command.arguments[1].toString(), "4000002 4000001");
    EXPECT_EQ (command.arguments[2].toString(), "Hall");
    auto* record = command.object<XHalvorinPanelConfig>();
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->XgetProtocolDataSize(), 0u);
    // The design carries the list as read.
    const std::string design ((const char*) record->XgetData(), record->XgetDataSize());
    EXPECT_NE (design.find ("INSTALLED_DRIVERS=\"4000002 4000001 4000002\""), std::string::npos);
}

TEST_F (DorvanControlDeviceTest, PushFailuresAppendTheirMessagesAndQueueNothing)
{
    auto unmapped = controller ("Hall");
    juce::Array<XProjectPhysicalDeviceInterface*> pushed;
    juce::String errorText;
    EXPECT_FALSE (unmapped->XpushDeviceDesign (pushed, 0, 0, errorText));
    // The message for an unmapped device wraps the name in two texts and ends with a line break.
    // The later failures put the name after a single text.
    EXPECT_EQ (errorText, XgetMessageText (12) + "Hall" + XgetMessageText (15) + "\n");

    // A protocol the library does not hold: the export fails and nothing is sent.
    ServedProtocols protocols;
    auto* physical = addPanel<XDorvanControlPhysicalDevice, FakeDorvanControlDeviceProxy> (controllerDeviceId, "Touch 1");
    auto& recorder = lastRecorder();
    auto device = controller ("Hall");
    ASSERT_TRUE (device->XmapPhysicalDevice (controllerDeviceId));
    auto* page = static_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
    auto* control = addControl (*page);
    // No loaded protocol has this id, so the push stops at the export, before the proxy is asked.
    // The temp file of the failed export must be gone too.
    control->bindGeneric (3, 2999999, 3);
    errorText = {};
    EXPECT_FALSE (device->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, XgetMessageText (74) + "Hall\n");
    EXPECT_TRUE (recorder.commands.empty());
    EXPECT_NE (physical->XgetCachedStatus(), 3);
    EXPECT_EQ (device->XgetPanelConfig(), nullptr);
    EXPECT_FALSE (dataFolder().getChildFile (juce::String (controllerDeviceId) + "temp_ControlGenericProtocol.xml").exists());

    // The proxy refuses.
    page->XremoveChild (control);
    recorder.refuses = true;
    errorText = {};
    EXPECT_FALSE (device->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, XgetMessageText (75) + "Hall\n");

    // The design file cannot be written.
    recorder.refuses = false;
    // A directory with the temp file's name blocks the creation of the file. It is deleted at the
    // end so that it cannot block a later push.
    ASSERT_TRUE (dataFolder().getChildFile ("temp_PanelDevice.xml").createDirectory());
    errorText = {};
    EXPECT_FALSE (device->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, XgetMessageText (74) + "Hall\n");
    EXPECT_EQ (errors().back(), "XDorvanControlDevice::XsaveDorvanControlDeviceXML: Error creating temp file");
    EXPECT_TRUE (recorder.commands.empty());
    dataFolder().getChildFile ("temp_PanelDevice.xml").deleteRecursively();
}

TEST_F (DorvanControlDeviceTest, EachAddressedDSPDeviceGetsTheHashOfTheDeviceMappedToIt)
{
    auto device = controller();
    auto* page = static_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
    // Both controls address 0x71, which must appear once in the collected list. The generic
    // binding below adds no DSP device.
    addControl (*page)->bindOwnDSP ({ 0x71, 0x72 });
    addControl (*page)->bindOwnDSP ({ 0x71, 0x73 });
    addControl (*page)->bindGeneric (3, 2000000, 3);

    // While this registration lives, physical DSP devices are created as fakes, so it has to stand
    // before the device is put on the network.
    auto dspClass = ScopedClassRegistration::withCreator<morixtest::fakes::FakeDorvanDSPDevice, XPhysicalDevice> (
        XClassKey::XDorvanDSPDevice);
    auto dsp = make<XDorvanDSPDevice> (700700, "Rack");
    auto unmappedDsp = make<XDorvanDSPDevice> (700700, "Spare");
    network (0x72, "DSP");
    ASSERT_TRUE (dsp->XmapPhysicalDevice (0x72));
    XDSPDorvanNetlist::Ptr netlist (new XDSPDorvanNetlist());
    netlist->XgenerateHash();
    dsp->XsetNetlistRecord (netlist.get());
    // The unmapped device gets the same netlist and stands first in the array. Its hash must still
    // not be used, as no address leads to it.
    unmappedDsp->XsetNetlistRecord (netlist.get());

    juce::Array<XBaseObject*> devices { static_cast<XConnectivityComponent*> (unmappedDsp.get()),
                                        static_cast<XConnectivityComponent*> (dsp.get()),
                                        static_cast<XCardConnectivityComponent*> (device.get()) };
    // Fills the ids and the hashes as parallel lists. Only 0x72 has a mapped device, so the
    // netlist's hash stands at index 1, between two empty ones.
    device->XcollectTargetDeviceNames (devices);
    EXPECT_EQ (device->XgetDSPDeviceIDs(), (juce::Array<juce::uint64> { 0x71, 0x72, 0x73 }));
    EXPECT_EQ (device->XgetDSPHashes(), (juce::StringArray { "", netlist->XgetHash(), "" }));
    // Guards the comparison above, which would prove nothing if the netlist's hash were empty as
    // well.
    EXPECT_FALSE (netlist->XgetHash().isEmpty());

    // A mapped DSP device without a netlist gives an empty hash.
    dsp->XsetNetlistRecord (nullptr);
    // Updates the hashes alone: the ids collected before stay, and the list keeps one entry for
    // each of them.
    device->XupdateDSPDeviceHashes (devices);
    EXPECT_EQ (device->XgetDSPHashes(), (juce::StringArray { "", "", "" }));
}

TEST_F (DorvanControlDeviceTest, TheLocalAddressReachesOnlyTheMainFamilysOwnDSPIds)
{
    auto device = controller();
    auto* page = static_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
    auto* main = addControl (*page);
    // The second argument chooses the family: 1 for the main one, 0 for the older one. Both
    // parameters of the main control must take the new address, while the older control keeps its
    // device id 3.
    main->bindOwnDSP ({ 1, 2 }, 1);
    auto* older = addControl (*page);
    older->bindOwnDSP ({ 3 }, 0);
    device->XsetLocalParameterAddress (17, 0x99);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (main->XgetParameterID (i)->XgetDevicePermID(), 17);
        EXPECT_EQ (main->XgetParameterID (i)->XgetDevicePhysicalID(), (juce::int64) 0x99);
    }
    EXPECT_EQ (older->XgetParameterID (0)->XgetDevicePhysicalID(), 3);
}

TEST_F (DorvanControlDeviceTest, TheExportHoldsThePanelsAndTheReaderTakesTheFirstDevice)
{
    auto device = controller();
    device->XcreateDefaultChild();
    // The mark is set to tell the two ways of writing apart: the export leaves it set, while
    // saving the design file further down clears it.
    device->XsetModifiedRecursive (true);
    const auto target = morixtest::testHome().getChildFile ("export/panels.xml");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    ASSERT_TRUE (device->XexportUniversalControlDesign (target));
    juce::String application, version;
    int edition = 0;
    EXPECT_EQ (XUtility::XcheckXMLFileHeader (target, application, version, edition), 3);
    const auto text = target.loadFileAsString();
    EXPECT_TRUE (text.contains ("\n<DORVAN_PANEL"));
    EXPECT_FALSE (text.contains ("DORVAN_CONTROL_DEVICE"));
    EXPECT_TRUE (device->XisModified());

    // A file with two devices: the first is read.
    const auto file = morixtest::testHome().getChildFile ("two.xml");
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?><BERNOW><HEADER XML_TYPE=\"3\"/>"
                                       "<DORVAN_CONTROL_DEVICE NAME=\"First\" ACCESS_TIMEOUT=\"5\"/>"
                                       "<DORVAN_CONTROL_DEVICE NAME=\"Second\" ACCESS_TIMEOUT=\"6\"/></BERNOW>"));
    auto reader = controller();
    ASSERT_TRUE (reader->XloadDorvanControlDeviceXML (file));
    EXPECT_EQ (reader->XgetName(), "First");
    EXPECT_EQ (reader->XgetAccessTimeout(), 5);

    // A readable file without a controller element fails silently, and a missing file logs an
    // error. The single expected line therefore belongs to the second call.
    ASSERT_TRUE (file.replaceWithText ("<BERNOW><OTHER/></BERNOW>"));
    EXPECT_FALSE (reader->XloadDorvanControlDeviceXML (file));
    EXPECT_FALSE (reader->XloadDorvanControlDeviceXML (morixtest::testHome().getChildFile ("missing.xml")));
    EXPECT_EQ (errors(), (Lines { "XDorvanControlDevice::XloadDorvanControlDeviceXML: Panel Device file does not exists!" }));

    // The design file of the device itself reads back.
    const auto design = morixtest::testHome().getChildFile ("design.xml");
    device->XsetPropertyValue (175, 12);
    ASSERT_TRUE (device->XsaveDorvanControlDeviceXML (design));
    EXPECT_FALSE (device->XisModified());
    auto again = controller();
    ASSERT_TRUE (again->XloadDorvanControlDeviceXML (design));
    EXPECT_EQ (again->XgetAccessTimeout(), 12);
    // The panel was saved inside the device's element, so the reader restores it along with the
    // attributes.
    EXPECT_EQ (again->XgetNumChildren(), 1);
}
