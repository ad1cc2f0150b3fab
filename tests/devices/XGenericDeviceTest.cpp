// The generic and 3rd-party devices: the factory's classes, the generic
// device's default panels from the user's panel file, and a project holding
// the three card-based kinds saved, read back and saved again.
#include "ProjectDeviceTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "project/XProjectContainer.h"
#include "support/fakes/FakeControlPanels.h"

namespace genericdevicetest
{

using namespace projectdevicetest;
// Named here: the other files of the folder's batch see helpers of the same name.
using projectdevicetest::written;
using morixtest::fakes::FakeDorvanPanel;

namespace
{
    // Asks the settings for the data folder on each call, so it follows the folder currently in
    // force. It only builds the path; the folder itself may not exist.
    juce::File panelFolder()
    {
        return juce::File (XSystemSettings::XgetSystemSettings().dataFolder.get()).getChildFile ("ThirdPartyControlScreen");
    }

    // A panel file of the type with the body after its header.
    void writePanelFile (const juce::File& file, int type, const juce::String& body)
    {
        // The text is assembled in memory and written in one go. An ASSERT in a helper leaves only
        // the helper, so after a failed write the calling test carries on and fails again at its
        // own checks.
        juce::MemoryOutputStream out;
        ASSERT_TRUE (XUtility::XwriteXMLFileHeader (out, type));
        out << body;
        ASSERT_TRUE (XUtility::XwriteXMLFileFooter (out));
        // The folder may be absent here, because NoPanelsWithoutAUsableFile deletes it before each
        // case.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (out.toString()));
    }

    // Lists the names in child order. A child that is not a named component is left out silently,
    // so the list can be shorter than the number of children.
    std::vector<std::string> childNames (XBaseContainer& device)
    {
        std::vector<std::string> names;
        for (auto* child : device.XgetChildren())
            if (auto* named = dynamic_cast<XNamedComponent*> (child))
                names.push_back (named->XgetName().toStdString());
        return names;
    }

    // The element in the middle has the same DEF_ID as its neighbours but another tag, and only
    // Main, Zones and Setup are expected as children: the tag decides what counts as a panel.
    const char* const threePanels = "<DORVAN_PANEL DEF_ID=\"130020\" NAME=\"Main\"/>"
                                    "<OTHER_PANEL DEF_ID=\"130020\" NAME=\"Not a panel\"/>"
                                    "<DORVAN_PANEL DEF_ID=\"130020\" NAME=\"Zones\"/>"
                                    "<DORVAN_PANEL DEF_ID=\"130020\" NAME=\"Setup\"/>";
}

TEST_F (ProjectDeviceTest, FactoryMakesTheGenericAndThe3rdPartyDevices)
{
    for (int id : { 701004, 701006, 701007, 701036 })
    {
        auto device = make<XGenericDevice> (id);
        ASSERT_NE (device, nullptr);
        EXPECT_TRUE (XObjectFactory::XisOfClass (*device, XClassKey::XGenericDevice));
        EXPECT_EQ (device->XgetComponentWidth(), 250);
        EXPECT_EQ (device->XgetComponentHeight(), 120);
        EXPECT_TRUE (device->XisMapOnLoad());
        // Masked to the lowest bit, so the test says nothing about the other kind bits.
        EXPECT_EQ (device->XgetObjectKindBits() & 0x1, 0x1);
        EXPECT_TRUE (device->XcreateObjectControlPanel (nullptr, nullptr, nullptr));
        // Nothing for the editors either: no device control panel opens.
        juce::Array<XBaseObject*> displays;
        juce::StringArray names;
        device->XcreateControlDisplays (nullptr, displays, names);
        EXPECT_TRUE (displays.isEmpty());
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410000);
    }
    auto third = make<X3rdPartyDevice> (thirdParty);
    ASSERT_NE (third, nullptr);
    EXPECT_TRUE (XObjectFactory::XisOfClass (*third, XClassKey::X3rdPartyDevice));
    EXPECT_EQ (third->XgetComponentWidth(), 250);
    EXPECT_EQ (third->XgetComponentHeight(), 120);

    // The card-based base alone keeps its own size.
    TestCardDevice plain;
    // Made on the stack without the factory, so the test calls the initialization itself before
    // asking for the size. The result of 200 by 300 against 250 by 120 shows that the derived
    // devices set their own.
    plain.XobjectInitialize();
    EXPECT_EQ (plain.XgetComponentWidth(), 200);
    EXPECT_EQ (plain.XgetComponentHeight(), 300);
}

TEST_F (ProjectDeviceTest, DefaultPanelsComeFromThePanelFileInOrder)
{
    writePanelFile (panelFolder().getChildFile ("projector.xml"), 4, threePanels);
    auto device = make<XGenericDevice> (controlMapped);
    // The return value is the last panel created, here "Setup", and not the first. It is already a
    // child of the device, so the test does not delete it.
    auto* last = device->XcreateDefaultChild();
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (childNames (*device), (std::vector<std::string> { "Main", "Zones", "Setup" }));
    EXPECT_EQ (last, device->XgetChildren().getLast());
    for (auto* child : device->XgetChildren())
        EXPECT_TRUE (XObjectFactory::XisOfClass (*child, XClassKey::XDorvanControlPanelContainer));
    // The panel must know the device as its parent; the cast brings both sides to the same pointer
    // type.
    EXPECT_EQ (device->XgetChildren().getFirst()->XgetParent(), static_cast<XBaseObject*> (device.get()));
    EXPECT_TRUE (lines ("XGenericDevice").empty());

    // The panels are written with the device and read back as its children.
    const auto text = written ([&] (auto& o) { return device->XsaveXML (o, true, 0, false); });
    auto copy = make<XGenericDevice> (controlMapped);
    ASSERT_TRUE (copy->XloadXML (*XUtility::XreadXmlText (text, "test")));
    EXPECT_EQ (childNames (*copy), childNames (*device));
    EXPECT_EQ (written ([&] (auto& o) { return copy->XsaveXML (o, true, 0, false); }), text);
}

TEST_F (ProjectDeviceTest, APanelThatFailsStopsTheCreationAndEarlierOnesStay)
{
    ScopedClassRegistration fakePanels = ScopedClassRegistration::of<FakeDorvanPanel> (XClassKey::XDorvanControlPanelContainer);
    writePanelFile (panelFolder().getChildFile ("projector.xml"), 4,
                    "<DORVAN_PANEL DEF_ID=\"130020\" NAME=\"Main\"/>"
                    "<DORVAN_PANEL DEF_ID=\"130020\" NAME=\"Broken\" FAIL=\"TRUE\"/>"
                    "<DORVAN_PANEL DEF_ID=\"130020\" NAME=\"Never\"/>");
    auto device = make<XGenericDevice> (controlMapped);
    // Main loads and is kept, Broken fails and ends the loop, and Never is not tried. The result
    // is the last panel that succeeded, not null.
    auto* last = device->XcreateDefaultChild();
    EXPECT_EQ (childNames (*device), (std::vector<std::string> { "Main" }));
    EXPECT_EQ (last, device->XgetChildren().getFirst());
    // One living panel means that Main still exists and that the failed one was destroyed rather
    // than left behind.
    EXPECT_EQ (FakeDorvanPanel::alive, 1);
    EXPECT_EQ (lines ("XGenericDevice"),
               (std::vector<std::string> { "ERROR|XGenericDevice::XcreateDefaultChild: Error loading panel. Aborted!" }));
}

TEST_F (ProjectDeviceTest, NoPanelsWithoutAUsableFile)
{
    struct Case
    {
        const char* name;
        int definition;
        int fileType;   // 0: no file
        // The refused name as the log shows it, or null where the case has to pass without any log
        // line.
        const char* refusal;
    };
    // The first three cases are silent: a missing name, a missing file and a wrong file type
    // simply give no panels. Only names that lead out of the folder are logged. In the last one
    // "sub" and the first ".." cancel out, and the second ".." climbs to the parent, where
    // outside.xml lies.
    const Case cases[] = {
        { "no CHILD", configMapped, 4, nullptr },
        { "no file", controlMapped, 0, nullptr },
        { "wrong file type", controlMapped, 3, nullptr },
        { "absolute CHILD", absoluteChild, 4, "/outside.xml" },
        { "CHILD leaving the folder", upwardChild, 4, "sub/../../outside.xml" },
    };
    for (const auto& c : cases)
    {
        // Removes the projector.xml of the previous case, so that "no file" really finds none.
        panelFolder().deleteRecursively();
        // What the refused names would reach, were they followed.
        writePanelFile (panelFolder().getParentDirectory().getChildFile ("outside.xml"), 4, threePanels);
        if (c.fileType != 0)
            writePanelFile (panelFolder().getChildFile ("projector.xml"), c.fileType, threePanels);
        // Done after the files are written and before the device is made, so the comparison below
        // sees only the lines of this case.
        XUtility::XresetLogForNewRun();
        auto device = make<XGenericDevice> (c.definition);
        // For the last case outside.xml exists and holds three valid panels, so null and no
        // children prove that it was not read.
        EXPECT_EQ (device->XcreateDefaultChild(), nullptr) << c.name;
        EXPECT_EQ (device->XgetNumChildren(), 0) << c.name;
        std::vector<std::string> expected;
        if (c.refusal != nullptr)
            expected.push_back (std::string ("ERROR|XGenericDevice::XcreateDefaultChild: Panel file outside the panel folder refused: ")
                                + c.refusal);
        EXPECT_EQ (lines ("XGenericDevice"), expected) << c.name;
    }
}

TEST_F (ProjectDeviceTest, ProjectWithTheThreeKindsReadsBackToTheSameBytes)
{
    // The physical device must be known before the mapping below, and still be known when the copy
    // is loaded, since the copy maps to it again.
    network (0x0102030405060708ull, "Rack");
    auto project = std::unique_ptr<XProjectContainer> (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
    ASSERT_NE (project, nullptr);
    // Creates the object with the project as its parent and then adds it as a child, after which
    // the project holds it. The result is null if the object is not a base device, which is
    // checked once for all three.
    const auto add = [&] (int id, const juce::String& name)
    {
        auto* object = XBaseObject::XcreateObject (id, project.get());
        dynamic_cast<XNamedComponent*> (object)->XsetName (name);
        project->XaddChild (object);
        return dynamic_cast<XDorvanBaseDevice*> (object);
    };
    auto* mapped = add (configMapped, "Mapped");
    auto* byIP = add (controlMapped, "By IP");
    auto* third = add (thirdParty, "Third");
    ASSERT_TRUE (mapped && byIP && third);
    ASSERT_TRUE (mapped->XsetSlotCard (0, cardA));
    ASSERT_TRUE (mapped->XsetDanteCard (danteCard));
    ASSERT_TRUE (mapped->XmapPhysicalDevice (0x0102030405060708ull));
    ASSERT_TRUE (byIP->XsetControlIP ("10.0.0.9"));

    const auto text = written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); });
    // The id is written in decimal: 0x0102030405060708 is 72623859790382856. Its eight different
    // bytes would reveal a shortened or reordered number.
    for (const char* part : { "<GENERIC_DEVICE DEF_ID=\"701006\"", "MAPPED_DEVICE_ID=\"72623859790382856\"",
                              "<GENERIC_DEVICE DEF_ID=\"701004\"", "MAPPED_CONTROL_IP=\"10.0.0.9\"", "<THIRD_PARTY_DEVICE" })
        EXPECT_NE (text.find (part), std::string::npos) << part;

    auto copy = std::unique_ptr<XProjectContainer> (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
    ASSERT_TRUE (copy->XloadXML (*XUtility::XreadXmlText (text, "project")));
    ASSERT_EQ (copy->XgetNumChildren(), project->XgetNumChildren());
    // Finding the copy by the original's component id works only because the ids survive saving
    // and loading.
    auto* mappedCopy = dynamic_cast<XGenericDevice*> (copy->XgetChildByCompID (mapped->XgetComponentID()));
    ASSERT_NE (mappedCopy, nullptr);
    EXPECT_TRUE (mappedCopy->XisMapped());
    // Both projects exist at this point and must point at one and the same physical device object.
    EXPECT_EQ (mappedCopy->XgetMappedPhysicalDevice(), mapped->XgetMappedPhysicalDevice());
    EXPECT_EQ (written ([&] (auto& o) { return copy->XsaveXML (o, true, 0, false); }), text);
    copy.reset();
    project.reset();
}

} // namespace genericdevicetest
