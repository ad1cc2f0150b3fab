// The Kelpo wall controller and the Temra wall panel: the element's
// attributes (the logo's bytes among them), the password rows, the wall
// panel and its editor, the compile (mapped devices only) and the push
// (design file, protocol export kept, command 19 with three arguments).
#include "DanteDeviceTestSupport.h"
#include "core/app/XDialogs.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "devices/XDraskTemraPhysicalDevice.h"
#include "devices/XKelpoDevice.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "panels/KelpoPanelContainer.h"
#include "records/XPropertyList.h"
#include "text/XLocalisedText.h"

namespace kelpodevicetest
{

using namespace dantetest;
// Named here: the other files of the folder's batch see helpers of the same name.
using dantetest::ServedResources;
using dantetest::written;
using morixtest::fakes::addControl;
using morixtest::fakes::FakeDraskTemraDeviceProxy;
using morixtest::fakes::FakeKelpoDeviceProxy;

namespace
{
    // These ids pick the device type: the loops below run the same steps for both and use the id
    // to choose the matching physical device class and proxy.
    enum : int { kelpo = 701021, temra = 701026 };
    // Wider than 32 bits on purpose of the checks: an id cut to 32 bits anywhere on the way would
    // not match in the push test. Where both types are looped over, the object id is added so that
    // each pass maps a physical device of its own.
    constexpr juce::uint64 wallId = 0x5566778899ull;

    const std::string wallTemplate = "<?xml version=\"1.0\"?>\n<BERNOW>\n<KELPO_PANEL NAME=\"Wall\"/>\n</BERNOW>\n";

    // The attributes follow NAME="K" directly, so a non-empty argument must begin with a space and
    // have its values escaped already. Callers dereference the result at once, so the text has to
    // parse.
    std::unique_ptr<juce::XmlElement> element (const juce::String& attributes)
    {
        return XUtility::XreadXmlText ("<KELPO_DEVICE NAME=\"K\"" + attributes + "/>", "test");
    }

    // Collects the rows by id, with the read-only flag first and the value second. A repeated id
    // overwrites the earlier row, so one object can take several listings in turn.
    struct Rows : XPropertyListInterface
    {
        void XaddProperty (int id, bool readOnly, const juce::var& value) override { rows[id] = { readOnly, value }; }
        std::map<int, std::pair<bool, juce::var>> rows;
    };

    // The embedded generic protocols while the object lives.
    struct ServedProtocols
    {
        // The library hangs off the shared manager, so it is filled here and emptied again in the
        // destructor; an object of this type must be alive while a push exports protocols.
        ServedProtocols() { EXPECT_TRUE (library().XloadLibraryXML ("BernowGenericProtocolConf_xml")); }
        ~ServedProtocols() { library().XclearDefinitions(); }
        static XGenericProtocolDefinitionLibrary& library() { return manager().XgetGenericProtocolLibrary(); }
    };
}

class KelpoDeviceTest : public PanelDeviceTest
{
protected:
    void TearDown() override
    {
        // A test's responder may capture its local variables by reference, and those are gone by
        // now, so it is dropped before the base class tears down the rest.
        XDialogs::XresetResponder();
        PanelDeviceTest::TearDown();
    }

    std::unique_ptr<XKelpoDevice> wall (int objectId = kelpo, const juce::String& name = "Wall")
    {
        return make<XKelpoDevice> (objectId, name);
    }

    // Writes the attributes twice, once in full and once through the base class alone, and cuts
    // the base's length off the front. This works only while the device writes the base attributes
    // first and its own after them.
    static std::string ownAttributes (XKelpoDevice& device)
    {
        juce::MemoryOutputStream all, base;
        EXPECT_TRUE (device.XwriteXMLAttributes (all, 0, false));
        EXPECT_TRUE (device.XDorvanBaseDevice::XwriteXMLAttributes (base, 0, false));
        return all.toString().substring (base.toString().length()).toStdString();
    }

    // A wall device whose panel came from the template.
    std::unique_ptr<XKelpoDevice> wallWithPanel (int objectId = kelpo, const juce::String& name = "Wall")
    {
        auto device = wall (objectId, name);
        EXPECT_NE (device->XcreateDefaultChild(), nullptr);
        return device;
    }

    // Null when the first child is of another type, so the panel must stay the first child for the
    // tests that use this.
    XKelpoPanelContainer* panelOf (XKelpoDevice& device)
    {
        return dynamic_cast<XKelpoPanelContainer*> (device.XgetChildren().getFirst());
    }

    // Returns the error text and hands the outcome back through result, which is overwritten on
    // each call. The text starts empty, so what comes back was put there by this push alone.
    static juce::String push (XKelpoDevice& device, bool& result)
    {
        juce::Array<XProjectPhysicalDeviceInterface*> pushed;
        juce::String errorText;
        result = device.XpushDeviceDesign (pushed, 0, 1, errorText);
        return errorText;
    }

    // Held by the fixture so that a test can empty or replace the template midway and then build
    // another device.
    ServedResources templates { { { "Kelpo_Wall_v1_xml", wallTemplate } } };
    ScopedClassRegistration wallEditors
        = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::KelpoControlPanelEditor);
};

TEST_F (KelpoDeviceTest, TheElementIsWrittenByteForByteAndTheLogoSurvives)
{
    auto device = wall();
    ASSERT_NE (device, nullptr);
    // Nothing has been set yet, so passwords, logo and drivers are all left out rather than
    // written as empty attributes.
    EXPECT_EQ (ownAttributes (*device), "");
    EXPECT_EQ (device->XgetContainerWidth(), 200);
    EXPECT_EQ (device->XgetContainerHeight(), 800);

    ASSERT_TRUE (device->XsetPropertyValue (69, "1234"));
    device->XsetLogo ("logo<&>\".png");
    juce::MemoryBlock bytes;
    // Appends the first byte of i each time: on a little-endian machine that gives 0 to 255 and
    // then 0 to 43, so each byte value goes through the encoding, zero included.
    for (int i = 0; i < 300; ++i)
        bytes.append (&i, 1);
    device->XgetLogoData() = bytes;
    ASSERT_TRUE (device->XloadXMLAttribute (*element (" PASSWORD=\"1234\" CTRL_PASSWORD=\"&amp;9\" LOGO=\"logo&lt;&amp;&gt;&quot;.png\""
                                                       " LOGO_DATA=\"" + bytes.toBase64Encoding() + "\""
                                                       " INSTALLED_DRIVERS=\"4000001  4000002\"")));
    // Values read from a file are taken as they are.
    EXPECT_EQ (device->XgetControlPassword(), "&9");
    // The two spaces in the attribute enclose an empty entry, which is read as 0. It keeps its
    // place in the list and is written back as "4000001 0 4000002" with single spaces.
    EXPECT_EQ (device->XgetInstalledDrivers(), (juce::Array<int> { 4000001, 0, 4000002 }));
    EXPECT_EQ (ownAttributes (*device), " PASSWORD=\"1234\" CTRL_PASSWORD=\"&amp;9\" LOGO=\"logo&lt;&amp;&gt;&quot;.png\" LOGO_DATA=\""
                                            + bytes.toBase64Encoding().toStdString() + "\" INSTALLED_DRIVERS=\"4000001 0 4000002\"");

    // The whole element read back into a new device gives the same bytes.
    const auto text = juce::String (written ([&] (juce::OutputStream& out) { return device->XsaveXML (out, true, 0, false); }));
    EXPECT_TRUE (text.startsWith ("\n<KELPO_DEVICE "));
    EXPECT_TRUE (text.endsWith ("\n</KELPO_DEVICE>"));
    const auto parsed = XUtility::XreadXmlText (text, "saved");
    ASSERT_NE (parsed, nullptr);
    auto copy = wall();
    ASSERT_TRUE (copy->XloadXML (*parsed));
    EXPECT_EQ (copy->XgetLogoData(), bytes);
    EXPECT_EQ (copy->XgetLogo(), "logo<&>\".png");
    EXPECT_EQ (ownAttributes (*copy), ownAttributes (*device));

    // An absent LOGO_DATA, or one without a dot, keeps the logo; an empty one writes nothing.
    const struct
    {
        // The text is JUCE's own Base64 form, a byte count, a dot and then the data. "100.abc"
        // claims 100 bytes while three characters carry only 18 bits, and "0." is a valid empty
        // block, which clears the logo instead of keeping it.
        const char* attribute;
        size_t size;
        bool refused;
    } reads[] = {
        { "", 300, false },
        { " LOGO_DATA=\"abc\"", 300, false },
        { " LOGO_DATA=\"-1.\"", 300, true },
        { " LOGO_DATA=\"9999999999.\"", 300, true },
        { " LOGO_DATA=\"3000000.abc\"", 300, true },   // beyond the limit
        { " LOGO_DATA=\"100.abc\"", 300, true },       // more than the text holds
        { " LOGO_DATA=\"0.\"", 0, false },
    };
    for (const auto& r : reads)
    {
        // Put back before each row, so a size of 300 means this row left the logo alone and not
        // that an earlier one did.
        copy->XgetLogoData() = bytes;
        const auto errorsBefore = errors().size();
        // A refused logo does not fail the load: the call still returns true, and the refusal
        // shows only as one more logged error.
        ASSERT_TRUE (copy->XloadXMLAttribute (*element (r.attribute))) << r.attribute;
        EXPECT_EQ (copy->XgetLogoData().getSize(), r.size) << r.attribute;
        EXPECT_EQ (errors().size() - errorsBefore, r.refused ? 1u : 0u) << r.attribute;
    }
    // The last error comes from the "100.abc" row, as the row after it logs none. That closing
    // "0." row also leaves the logo empty for the next check, so it has to stay last.
    EXPECT_EQ (errors().back(), "XPictureDataText::XdecodeAttribute: Picture data refused in LOGO_DATA");
    EXPECT_EQ (ownAttributes (*copy).find ("LOGO_DATA"), std::string::npos);
}

TEST_F (KelpoDeviceTest, PasswordRowsTakeEmptyOrFourDigitsAndWarnOtherwise)
{
    std::vector<XDialogs::Request> boxes;
    XDialogs::XsetResponder ([&] (const XDialogs::Request& r) {
        boxes.push_back (r);
        return 1;
    });
    auto device = wall();
    const struct
    {
        // The last case holds four full-width digits: the right length and digits in Unicode, yet
        // refused, so the check must accept ASCII digits only.
        const char* text;
        bool accepted;
    } cases[] = { { "1234", true }, { "", true }, { "0000", true }, { "123", false }, { "12345", false }, { "12a4", false }, { "１２３４", false } };
    for (int row : { 69, 70 })
        for (const auto& c : cases)
        {
            // Each case starts from a known password that none of the cases equals, so an accepted
            // value is a real change. Setting it can mark the device as modified, hence the flag
            // is cleared afterwards.
            ASSERT_TRUE (device->XsetPropertyValue (row, "9876"));
            device->XsetModified (false);
            boxes.clear();
            EXPECT_EQ (device->XsetPropertyValue (row, juce::String::fromUTF8 (c.text)), c.accepted) << c.text;
            const auto& stored = row == 69 ? device->XgetPassword() : device->XgetControlPassword();
            EXPECT_EQ (stored, c.accepted ? juce::String::fromUTF8 (c.text) : juce::String ("9876")) << c.text;
            EXPECT_EQ (device->XisModified(), c.accepted) << c.text;
            ASSERT_EQ (boxes.size(), c.accepted ? 0u : 1u) << c.text;
            if (! c.accepted)
            {
                EXPECT_EQ (boxes[0].message, XgetMessageText (424));
                EXPECT_EQ (boxes[0].message, "Password must be 4 numeric digits.");
                EXPECT_EQ (boxes[0].kind, XDialogs::Kind::warning);
            }
        }
    EXPECT_FALSE (device->XsetPropertyValue (71, "1234"));

    Rows rows;
    // The last argument decides whether the rows can be edited: true lists them as writable, false
    // as read-only. The value is still "9876" because the final case in the loop was refused.
    ASSERT_TRUE (device->XgetPropertyList (rows, true, true));
    EXPECT_FALSE (rows.rows.at (69).first);
    EXPECT_EQ (rows.rows.at (70).second.toString(), "9876");
    ASSERT_TRUE (device->XgetPropertyList (rows, true, false));
    EXPECT_TRUE (rows.rows.at (69).first);
    EXPECT_TRUE (rows.rows.at (70).first);

    // The clone copies the passwords and the logo, not the drivers.
    device->XsetLogo ("l.png");
    device->XgetLogoData() = juce::MemoryBlock ("abc", 3);
    device->XaddInstalledDriver (4000001);
    // The target is the other device type, so this also covers copying from a Kelpo device into a
    // Temra one.
    auto copy = make<XDraskTemraDevice> (temra, "Copy");
    device->XobjectClone (copy.get(), false);
    EXPECT_EQ (copy->XgetPassword(), "9876");
    EXPECT_EQ (copy->XgetLogo(), "l.png");
    EXPECT_EQ (copy->XgetLogoData(), juce::MemoryBlock ("abc", 3));
    EXPECT_TRUE (copy->XgetInstalledDrivers().isEmpty());
    size_t count = 0;
    EXPECT_NE (copy->XgetLogoBytes (count), nullptr);
    EXPECT_EQ (count, 3u);
}

TEST_F (KelpoDeviceTest, ThePanelComesFromTheTemplateAndHasOneEditor)
{
    auto device = wallWithPanel();
    auto* panel = panelOf (*device);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->XgetName(), "Wall");
    EXPECT_EQ (panel->XgetObjectID(), 130023);

    XBaseObject parent;
    // Starts at a value the call must replace, so the 0 below was really written by it.
    int pageMode = -1;
    juce::Array<XBaseObject*> editors;
    ASSERT_TRUE (device->XcreateObjectEditor (&parent, &pageMode, &editors));
    EXPECT_EQ (pageMode, 0);
    ASSERT_EQ (editors.size(), 1);
    EXPECT_EQ (dynamic_cast<FakeEditor*> (editors[0])->edited, panel);
    // Unlike the list above, this editor is the return value and the caller owns it. The editors
    // in the array are plain pointers, which the loop below deletes by hand.
    std::unique_ptr<XBaseObject> forChild (device->XcreateObjectEditorForChild (&parent, static_cast<XBaseObject*> (panel)));
    EXPECT_NE (forChild, nullptr);
    for (auto* editor : editors)
        delete editor;

    XBaseObject stranger;
    EXPECT_EQ (device->XcreateObjectEditorForChild (&parent, &stranger), nullptr);
    EXPECT_EQ (errors().back(), "XKelpoDevice->XcreateObjectEditorForChild: Child not found!");

    // A template that is missing: no panel, and then no editor.
    templates.texts.clear();
    auto bare = wall();
    EXPECT_EQ (bare->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (bare->XgetNumChildren(), 0);
    EXPECT_EQ (errors().back(), "XKelpoDevice::XcreateDefaultChild: Error creating child Kelpo panel");
    EXPECT_FALSE (bare->XcreateObjectEditor (&parent, &pageMode, &editors));
    EXPECT_EQ (errors().back(), "XKelpoDevice::XcreateObjectEditor: Not able to obtain Kelpo panel for device");

    // A template without a KELPO_PANEL.
    templates.texts["Kelpo_Wall_v1_xml"] = "<BERNOW><DORVAN_PANEL/></BERNOW>";
    // Here the template is found and parses, but without the wanted element there is no panel to
    // create and no child is left behind.
    EXPECT_EQ (bare->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (bare->XgetNumChildren(), 0);
}

TEST_F (KelpoDeviceTest, OnlyAMappedWallDeviceCompiles)
{
    for (int objectId : { kelpo, temra })
    {
        auto device = wallWithPanel (objectId);
        auto* control = addControl (*panelOf (*device));
        control->bindGeneric (4, 4000002, 3);

        // Preset to the opposite of what the first compile should report; the same goes for the -1
        // and 0 below.
        bool target = true, online = false;
        juce::String text, errorText;
        int kind = -1, status = 0;
        // Without a mapped device the compile still returns true. It reports no target and status
        // 1, and leaves the controls unmapped and the driver list empty.
        EXPECT_TRUE (device->XcompileDevice ({ { 3, 33 } }, {}, {}, {}, target, text, online, kind, errorText, status));
        EXPECT_FALSE (target);
        EXPECT_EQ (status, 1);
        EXPECT_TRUE (control->mappedWith.empty());
        EXPECT_TRUE (device->XgetInstalledDrivers().isEmpty());

        const auto id = wallId + (juce::uint64) objectId;
        if (objectId == kelpo)
            addPanel<XKelpoPhysicalDevice, FakeKelpoDeviceProxy> (id, "Wall 1");
        else
            addPanel<XDraskTemraPhysicalDevice, FakeDraskTemraDeviceProxy> (id, "Wall 1");
        ASSERT_TRUE (device->XmapPhysicalDevice (id));
        // Still 1 from the first compile, so it is cleared to show that the second one reports no
        // such status.
        status = 0;
        EXPECT_TRUE (device->XcompileDevice ({ { 3, 33 } }, {}, {}, {}, target, text, online, kind, errorText, status));
        EXPECT_TRUE (target);
        EXPECT_EQ (text, "Wall 1");
        EXPECT_EQ (kind, 0);
        EXPECT_TRUE (online);
        EXPECT_EQ (status, 0);
        ASSERT_EQ (control->mappedWith.size(), 1u);
        // The driver bound to the control above reaches the device's list through the compile,
        // which is why the list was empty before.
        EXPECT_EQ (device->XgetInstalledDrivers(), juce::Array<int> { 4000002 });
    }
}

TEST_F (KelpoDeviceTest, ThePushSendsTheDesignAndKeepsTheProtocolExport)
{
    ServedProtocols protocols;
    for (int objectId : { kelpo, temra })
    {
        const auto id = wallId + (juce::uint64) objectId;
        XPhysicalDevice* physical = objectId == kelpo
                                        ? (XPhysicalDevice*) addPanel<XKelpoPhysicalDevice, FakeKelpoDeviceProxy> (id, "Wall 1")
                                        : addPanel<XDraskTemraPhysicalDevice, FakeDraskTemraDeviceProxy> (id, "Wall 1");
        auto& recorder = lastRecorder();
        auto device = wallWithPanel (objectId);
        // 4000002 is listed twice. The command carries "4000002 4000001": the repeat is dropped
        // and the order of first appearance is kept.
        ASSERT_TRUE (device->XloadXMLAttribute (*element (" INSTALLED_DRIVERS=\"4000002 4000001 4000002\"")));
        // Differs from the panel's "Wall" and the physical device's "Wall 1", so the last argument
        // of the command can only be the device's own name.
        device->XsetName ("Lobby");
        ASSERT_TRUE (device->XmapPhysicalDevice (id));
        addControl (*panelOf (*device))->bindGeneric (3, 2000001, 3);
        // Sets the flag throughout the tree, so that finding it cleared after the push shows the
        // push did it.
        device->XsetModifiedRecursive (true);

        bool result = false;
        EXPECT_EQ (push (*device, result), "");
        EXPECT_TRUE (result);
        EXPECT_EQ (physical->XgetCachedStatus(), 3);
        EXPECT_FALSE (device->XisModified());
        EXPECT_EQ (device->XgetPanelConfig(), nullptr);
        // The design file is temporary and must be gone under both names, with and without the id;
        // the protocol export beside it stays on disk.
        EXPECT_FALSE (dataFolder().getChildFile (juce::String (id) + "temp_KelpoDevice.xml").exists());
        EXPECT_FALSE (dataFolder().getChildFile ("temp_KelpoDevice.xml").exists());
        const auto protocolFile = dataFolder().getChildFile (juce::String (id) + "temp_ControlGenericProtocol.xml");
        EXPECT_TRUE (protocolFile.existsAsFile());

        ASSERT_EQ (recorder.commands.size(), 1u);
        const auto& command = recorder.commands[0];
        EXPECT_EQ (command.mode, 0);
        EXPECT_EQ (command.command, 19);
        ASSERT_EQ (command.arguments.size(), 3u);
        EXPECT_EQ (command.arguments[1].toString(), "4000002 4000001");
        EXPECT_EQ (command.arguments[2].toString(), "Lobby");
        auto* record = command.object<XHalvorinPanelConfig>();
        ASSERT_NE (record, nullptr);
        EXPECT_EQ (record->XgetDeviceID(), id);
        // Built from pointer and size, so the search does not depend on a terminating zero.
        const std::string design ((const char*) record->XgetData(), record->XgetDataSize());
        EXPECT_NE (design.find ("XML_TYPE=\"13\""), std::string::npos);
        EXPECT_NE (design.find ("\n<KELPO_DEVICE "), std::string::npos);
        EXPECT_NE (design.find ("\n<KELPO_PANEL "), std::string::npos);
        EXPECT_EQ (xmllint (record->XgetData(), record->XgetDataSize()), 0);
        EXPECT_EQ (record->XgetCacheRecordHash().toStdString(), md5sumOf (record->XgetData(), record->XgetDataSize()));
        juce::MemoryBlock kept;
        ASSERT_TRUE (protocolFile.loadFileAsData (kept));
        // The file kept on disk and the protocol data in the record must be the same bytes, not
        // merely equivalent XML.
        EXPECT_EQ (kept, juce::MemoryBlock (record->XgetProtocolData(), record->XgetProtocolDataSize()));
        EXPECT_TRUE (kept.toString().contains (" ID=\"2000001\""));
    }
}

TEST_F (KelpoDeviceTest, PushFailuresAppendTheirMessagesAndQueueNothing)
{
    bool result = true;
    auto unmapped = wallWithPanel (kelpo, "Hall");
    EXPECT_EQ (push (*unmapped, result), XgetMessageText (12) + "Hall" + XgetMessageText (15) + "\n");
    EXPECT_FALSE (result);

    // A protocol export that cannot be written whole: nothing is sent.
    ServedProtocols protocols;
    auto* physical = addPanel<XKelpoPhysicalDevice, FakeKelpoDeviceProxy> (wallId, "Wall 1");
    auto& recorder = lastRecorder();
    auto device = wallWithPanel (kelpo, "Hall");
    ASSERT_TRUE (device->XmapPhysicalDevice (wallId));
    auto* control = addControl (*panelOf (*device));
    // The push test binds 2000001 and exports it; with this id the export fails, and the push
    // stops before anything is queued and leaves no partial file.
    control->bindGeneric (3, 2999999, 3);
    EXPECT_EQ (push (*device, result), XgetMessageText (70) + "Hall\n");
    EXPECT_FALSE (result);
    EXPECT_TRUE (recorder.commands.empty());
    EXPECT_NE (physical->XgetCachedStatus(), 3);
    EXPECT_EQ (device->XgetPanelConfig(), nullptr);
    EXPECT_FALSE (dataFolder().getChildFile (juce::String (wallId) + "temp_ControlGenericProtocol.xml").exists());

    // The proxy refuses.
    panelOf (*device)->XremoveChild (control);
    recorder.refuses = true;
    EXPECT_EQ (push (*device, result), XgetMessageText (67) + "Hall\n");
    EXPECT_FALSE (result);

    // The design file cannot be written.
    recorder.refuses = false;
    // A directory under the file's name keeps the design file from being created. The user gets
    // the same message 70 as for the failed protocol export, and only the logged error tells the
    // two apart.
    ASSERT_TRUE (dataFolder().getChildFile ("temp_KelpoDevice.xml").createDirectory());
    EXPECT_EQ (push (*device, result), XgetMessageText (70) + "Hall\n");
    EXPECT_FALSE (result);
    EXPECT_EQ (errors().back(), "XKelpoDevice::XsaveKelpoDeviceXML: Error creating temp file");
    // Covers the refused push as well: none of the three failed attempts on this device left a
    // command in the recorder.
    EXPECT_TRUE (recorder.commands.empty());
    dataFolder().getChildFile ("temp_KelpoDevice.xml").deleteRecursively();
}

} // namespace kelpodevicetest
