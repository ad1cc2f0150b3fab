// The Corvindale devices: how they differ from the older family's
// module-based base (one test per difference), their element, the schematic
// child made from the template alone, the clone lines and the project
// compile passing over them.
#include "ModuleDeviceTestSupport.h"
#include "core/object/XPropertyListInterface.h"
#include "core/util/XUtilityXml.h"
#include "devices/XCorvindaleDSPDevice.h"
#include "dsp/XSchematicContainer.h"
#include "model/ModelTestSupport.h"
#include "model/XIO.h"
#include "text/XLocalisedText.h"

namespace corvindaledspdevicetest
{

using namespace moduledevicetest;
// Named here: the other files of the folder's batch see helpers of the same name.
using moduledevicetest::written;

namespace
{
    constexpr juce::uint64 rackId = 42;
    // These ids have to match the DEFINITION elements appended to the library text below.
    enum : int { corvindale = 701500, corvindaleNoChild = 701501 };

    // The two Corvindale models: one naming a served template, one without CHILD.
    std::map<std::string, std::string> corvindaleLibraries()
    {
        auto result = compileLibraries();
        result["BernowDorvanDeviceComponentConf_xml"]
            += "    <DEFINITION ID=\"701500\" NAME=\"CORV_1\" DESC=\"Corvindale processor\" MANUFACTURER=\"Corvindale\""
               " PHYSICAL_MODEL=\"CV-1\" CONF_MAP=\"TRUE\" CHILD=\"Corv-Schematic.xml\" DSP_D_TYPE=\"1\" MAX_HW_CHNL=\"9\"/>\n"
               "    <DEFINITION ID=\"701501\" NAME=\"CORV_2\" DESC=\"Corvindale bare\" PHYSICAL_MODEL=\"CV-2\"/>\n";
        return result;
    }

    const std::string corvTemplate
        = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n"
          "  <BERNOW_HEADER XML_TYPE=\"1\" XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3\"></BERNOW_HEADER>\n"
          "<SCHEMATIC DEF_ID=\"130005\" CONTAINER_WIDTH=\"3000\" CONTAINER_HEIGHT=\"2000\" NAME=\"Schematic\" DSP_TYPE=\"0\""
          " NUM_DSP_CORE=\"3\" SAMPLING_RATE=\"0\">\n</SCHEMATIC>\n</BERNOW>\n";

    // Keeps the row ids alone, duplicates included, so a test can count how often a row is
    // offered.
    struct Rows : XPropertyListInterface
    {
        void XaddProperty (int id, bool, const juce::var&) override { ids.push_back (id); }
        std::vector<int> ids;
    };

    // A network audio output appended to the device.
    XIO* addNetworkOutput (XConnectivityComponent& device, const juce::String& label)
    {
        // The point is created under the device and then appended to its output points; direction,
        // type and label are set before the append, so the device receives a finished point.
        auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280002, &device));
        point->XsetDirection (XIO::XOUTPUT);
        point->XsetPointType (2);
        point->XsetLabel (label);
        device.XappendOutputPoint (point);
        return point;
    }
}

class CorvindaleDeviceTest : public ModuleDeviceTest
{
protected:
    ScopedDefinitions corvindaleDefinitions { corvindaleLibraries() };
    // The key is the definition's CHILD value, Corv-Schematic.xml, with the hyphen and the dot
    // turned into underscores.
    ServedResources templates { { { "Corv_Schematic_xml", corvTemplate } } };
};

// --- how they differ from the module-based base ------------------------------------------------------

TEST_F (CorvindaleDeviceTest, TheDefinitionIsTheMainFamilysAndGivesOnlyPhysicalModelAndConfigMap)
{
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    EXPECT_NE (device->XgetDorvanDefinition(), nullptr);
    EXPECT_EQ (device->XgetPhysicalModelName(), "CV-1");
    EXPECT_TRUE (device->XisConfigMappable());
    // Everything else is the project device's default.
    EXPECT_EQ (device->XgetDeviceModelName(), "");
    EXPECT_EQ (device->XgetProcessorName(), "");
    // The definition row carries 9 hardware channels, DSP type 1 and a manufacturer, and the
    // getters still answer 0, 0 and Unknown: of these values the class passes on only the physical
    // model and the CONF_MAP flag.
    EXPECT_EQ (device->XgetMaxHWChannel(), 0);
    EXPECT_EQ (device->XgetDSPDeviceType(), 0);
    EXPECT_EQ (device->XgetManufacturerName(), "Unknown");
    EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410000);
    EXPECT_EQ (device->XgetDeviceImageName(), "device_default_png");
    EXPECT_FALSE (device->XisDSPDevice() || device->XcanExportDesign() || device->XcanImportDesign()
                  || device->XisControlMappable());

    XCorvindaleDSPDevice bare;
    bare.XobjectInitialize();
    EXPECT_EQ (bare.XgetPhysicalModelName(), "");
    EXPECT_FALSE (bare.XisConfigMappable());
}

TEST_F (CorvindaleDeviceTest, ThePlainInitialisationKeepsTheModulePointNames)
{
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    // The console is made the same way as a control: the bit it has set shows that the difference
    // comes from the class, not from the fixture.
    auto* console = add<XKanduConsoleDevice> (dspConsole, "Console");
    // The console switches to the network view's names and marks itself a project device; the Corvindale device does not.
    EXPECT_EQ (device->XgetObjectKindBits() & 1, 0);
    EXPECT_EQ (console->XgetObjectKindBits() & 1, 1);
    EXPECT_EQ (device->XgetComponentWidth(), 200);
    EXPECT_EQ (device->XgetComponentHeight(), 300);
}

// A load maps when the saved id is positive and matches a network device: 42 does, 0 and -42 are
// not positive, and 77 is not the id the network was set up with. An id that cannot be mapped does
// not make the load fail.
TEST_F (CorvindaleDeviceTest, ALoadKeepsTheControlIPTextWithoutAnAddressAndMapsPositiveIds)
{
    halvorinNetwork (rackId);
    const struct
    {
        const char* attributes;
        bool mapped;
        const char* controlIP;
    } rows[] = {
        { " MAPPED_DEVICE_ID=\"42\" MAPPED_CONTROL_IP=\"192.168.1.10\"", true, "192.168.1.10" },
        { " MAPPED_DEVICE_ID=\"0\"", false, "" },
        { " MAPPED_DEVICE_ID=\"-42\"", false, "" },
        { " MAPPED_DEVICE_ID=\"77\"", false, "" },
    };
    for (const auto& row : rows)
    {
        auto device = make<XCorvindaleDSPDevice> (corvindale, "Corv", project.get());
        auto parsed = XUtility::XreadXmlText (juce::String ("<CORVINDALE_DSP_DEVICE DEF_ID=\"701500\" NAME=\"Corv\"")
                                                  + row.attributes + "></CORVINDALE_DSP_DEVICE>",
                                              "test");
        ASSERT_NE (parsed, nullptr);
        // Cleared before the load so that the flag afterwards shows what the load did: the row
        // that maps is marked, the others stay unmarked.
        device->XsetModified (false);
        EXPECT_TRUE (device->XloadXML (*parsed)) << row.attributes;
        EXPECT_EQ (device->XisMapped(), row.mapped) << row.attributes;
        EXPECT_EQ (device->XisModified(), row.mapped) << row.attributes;
        EXPECT_EQ (device->XgetControlIP(), row.controlIP) << row.attributes;
        EXPECT_EQ (device->XgetControlAddress(), 0u) << row.attributes;
    }
}

TEST_F (CorvindaleDeviceTest, PropertyRowsAreTheModulesOnly)
{
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    Rows rows;
    EXPECT_TRUE (device->XgetPropertyList (rows, true, true));
    EXPECT_EQ (std::count (rows.ids.begin(), rows.ids.end(), 20), 0);
    EXPECT_EQ (std::count (rows.ids.begin(), rows.ids.end(), 42), 0);
    EXPECT_EQ (std::count (rows.ids.begin(), rows.ids.end(), 10), 1);   // the module's own rows are there
}

TEST_F (CorvindaleDeviceTest, MarkingModifiedStopsAtTheDeviceAndItsPoints)
{
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    auto* schematic = dynamic_cast<XComponent*> (device->XcreateDefaultChild());
    ASSERT_NE (schematic, nullptr);
    auto* point = addNetworkOutput (*device, "Out");
    // Cleared after the point was added and just before the marking, so a set flag on the
    // schematic could come only from the recursive call, which must stop short of the child
    // container.
    schematic->XsetModified (false);
    device->XsetModifiedRecursive (true);
    EXPECT_TRUE (device->XisModified());
    EXPECT_TRUE (point->XisModified());
    EXPECT_FALSE (schematic->XisModified());
}

TEST_F (CorvindaleDeviceTest, NetworkAudioOutputLabelsAreNotChecked)
{
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    auto* first = addNetworkOutput (*device, "A");
    addNetworkOutput (*device, "B");
    // The two labels are the cases a check would object to: empty, and equal to the label of the
    // second output. The message stays untouched for both.
    for (const char* label : { "", "B" })
    {
        juce::String message = "untouched";
        device->XpropagateConnection (true, first, nullptr, label, message);
        EXPECT_EQ (message, "untouched") << label;
    }
}

TEST_F (CorvindaleDeviceTest, TheDeviceComponentIdIsZeroWhileTheOwnerIdIsTheComponentsOwn)
{
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    // The component's own id must be nonzero first, or the two checks below could not tell it from
    // 0.
    ASSERT_NE (device->XgetComponentID(), 0);
    EXPECT_EQ (device->XgetDeviceCompID(), 0);
    EXPECT_EQ (device->XgetOwnerDeviceID(), device->XgetComponentID());
}

TEST_F (CorvindaleDeviceTest, OnlyMappingAndUnmappingMarkTheDeviceModified)
{
    halvorinNetwork (rackId);
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    // The rows run in order on one device and build on each other: the clear follows the IP being
    // set, the unmap follows the map. The failed map uses 43, one past the network's id, and is
    // negated because the loop expects true.
    const struct
    {
        const char* name;
        std::function<bool()> change;
        bool marks;
    } rows[] = {
        { "control IP", [&] { return device->XsetControlIP ("10.0.0.7"); }, false },
        { "clear control IP", [&] { return device->XclearControlIP(); }, false },
        { "map", [&] { return device->XmapPhysicalDevice (rackId); }, true },
        { "unmap", [&] { return device->XunmapPhysicalDevice(); }, true },
        { "failed map", [&] { return ! device->XmapPhysicalDevice (rackId + 1); }, false },
    };
    for (const auto& row : rows)
    {
        // Clears the whole project first, so a mark left by the row before cannot count for this
        // one.
        project->XsetModifiedRecursive (false);
        EXPECT_TRUE (row.change()) << row.name;
        EXPECT_EQ (device->XisModified(), row.marks) << row.name;
    }
}

// --- element, child, clone, compile ---------------------------------------------------------------------

TEST_F (CorvindaleDeviceTest, TheElementWrapsTheConnectivityElement)
{
    halvorinNetwork (rackId);
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    // The unmapped pass comes first because the mapped one alters the same device and does not
    // undo it.
    for (const bool mapped : { false, true })
    {
        if (mapped)
        {
            ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
            // The ampersand makes the escaping in the element visible; the text is kept as given
            // although it is no valid address.
            ASSERT_TRUE (device->XsetControlIP ("10.0.0.7 & co"));
        }
        const auto text = written ([&] (auto& out) { return device->XsaveXML (out, true, 0, false); });
        // The qualified call bypasses the override and yields only the connectivity part:
        // attributes, the end of the start tag and the content. The device adds just its tag name
        // in front and its end tag behind, so the MAPPED_ attributes come from the connectivity
        // part too.
        const auto inner = written ([&] (auto& out) { return device->XConnectivityComponent::XsaveXML (out, true, 0, false); });
        EXPECT_EQ (text, "\n<CORVINDALE_DSP_DEVICE" + inner + "\n</CORVINDALE_DSP_DEVICE>");
        EXPECT_EQ (text.find ("MAPPED_") != std::string::npos, mapped) << text;
        if (mapped)
            EXPECT_NE (text.find (" MAPPED_DEVICE_ID=\"42\" MAPPED_CONTROL_IP=\"10.0.0.7 &amp; co\">"), std::string::npos) << text;
        EXPECT_NE (text.find ("<SCHEMATIC "), std::string::npos);

        // And back: the schematic child and the mapping.
        auto copy = make<XCorvindaleDSPDevice> (corvindale, "Copy", project.get());
        auto parsed = XUtility::XreadXmlText (text, "test");
        ASSERT_NE (parsed, nullptr);
        ASSERT_TRUE (copy->XloadXML (*parsed));
        // The copy began with the name Copy, so equal text also needs the load to have replaced
        // the name along with child and mapping.
        EXPECT_EQ (written ([&] (auto& out) { return copy->XsaveXML (out, true, 0, false); }), text);
    }
}

TEST_F (CorvindaleDeviceTest, TheChildIsTheTemplateAloneOrNothing)
{
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    auto* child = device->XcreateDefaultChild();
    auto* schematic = dynamic_cast<XSchematicContainer*> (child);
    ASSERT_NE (schematic, nullptr);
    EXPECT_EQ (device->XgetChildren(), juce::Array<XBaseObject*> { child });
    // Nothing of the definition is applied: the template's DSP type and cores stay.
    int dspType = -1, rate = -1, cores = -1;
    // The -1 start values cannot pass for values read. The template gives DSP type 0 and 3 cores,
    // while the definition's DSP_D_TYPE is 1, so the result tells which of the two was used.
    schematic->XgetSchematicInfo (dspType, rate, cores);
    EXPECT_EQ (dspType, 0);
    EXPECT_EQ (cores, 3);

    // Two ways to have no template: a definition without CHILD, and a default-built device with no
    // definition id. Both give the same single line. The cast gives the braced list one element
    // type, which the loop needs to deduce it.
    for (int id : { (int) corvindaleNoChild, 0 })
    {
        auto other = id != 0 ? make<XCorvindaleDSPDevice> (id, "Other", project.get()) : std::make_unique<XCorvindaleDSPDevice>();
        log.clear();
        EXPECT_EQ (other->XcreateDefaultChild(), nullptr) << id;
        EXPECT_TRUE (other->XgetChildren().isEmpty()) << id;
        EXPECT_EQ (lines ("XcreateDefaultChild"),
                   std::vector<std::string> { "ERROR|XCorvindaleDSPDevice::XcreateDefaultChild: Error creating child schematic" })
            << id;
    }
}

TEST_F (CorvindaleDeviceTest, ACloneIntoAnotherClassLogsBothLinesInOrder)
{
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    // The device's clone runs the base class check first and its own after it, even when the first
    // has failed. A base-class target passes the first and fails the second, one line; a console
    // fails both, two lines with the base's first.
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<XBaseObject>()> target;
        std::vector<std::string> lines;
    } rows[] = {
        { "another Corvindale DSP device", [] { return std::make_unique<XCorvindaleDSPDevice>(); }, {} },
        { "the base class", [] { return std::make_unique<XCorvindaleBasedDevice>(); },
          { "ERROR|XCorvindaleDSPDevice::XobjectClone: Invalid object type!" } },
        { "a console", [] { return std::make_unique<XKanduConsoleDevice>(); },
          { "ERROR|XCorvindaleBasedDevice::XobjectClone: Invalid object type!",
            "ERROR|XCorvindaleDSPDevice::XobjectClone: Invalid object type!" } },
    };
    for (const auto& row : rows)
    {
        auto target = row.target();
        // Initialised before the log is cleared, so lines from setting up the target do not mix
        // with those of the clone.
        target->XobjectInitialize();
        log.clear();
        device->XobjectClone (target.get(), true);
        EXPECT_EQ (lines ("XobjectClone"), row.lines) << row.name;
    }
}

TEST_F (CorvindaleDeviceTest, TheProjectCompileAndPushPassOverIt)
{
    halvorinNetwork (rackId);
    auto* device = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    for (const bool mapped : { false, true })
    {
        if (mapped)
            ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
        const auto c = compile (*device);
        EXPECT_TRUE (c.result);
        EXPECT_TRUE (c.target);
        EXPECT_EQ (c.name, "untouched");
        // A -7 that is still there, like the one set for level below, means the output was not
        // written: the device reports success and leaves kind, code and name alone.
        EXPECT_EQ (c.kind, -7);
        EXPECT_EQ (c.code, -7);
        EXPECT_EQ (c.errors, "");
        const auto p = push (*device);
        EXPECT_TRUE (p.result);
        EXPECT_TRUE (p.devices.isEmpty());
        int level = -7;
        juce::String message;
        EXPECT_TRUE (device->XvalidateDevice (level, message));
        EXPECT_EQ (level, -7);
    }
    EXPECT_FALSE (device->XisDSPDevice());
    // Asks the object's run-time type through the base pointer, so code that holds it as an
    // XBaseDevice gets the same answer as from XisDSPDevice.
    EXPECT_EQ (dynamic_cast<XDSPBaseDevice*> (static_cast<XBaseDevice*> (device)), nullptr);
}

TEST_F (CorvindaleDeviceTest, AProjectWithConsolesAndACorvindaleDeviceSavesItsFileAndReadsItBack)
{
    modeltest::DialogScript dialogs (1);
    auto* desk = add<XKanduConsoleDevice> (dspConsole, "Desk");
    ASSERT_NE (desk->XcreateDefaultChild(), nullptr);   // the embedded template
    auto* wall = add<XKanduConsoleDevice> (touchConsole, "Wall");
    ASSERT_NE (wall->XcreateDefaultChild(), nullptr);
    auto* corv = add<XCorvindaleDSPDevice> (corvindale, "Corv");
    ASSERT_NE (corv->XcreateDefaultChild(), nullptr);

    const auto first = morixtest::testHome().getChildFile ("Modules.pjxml");
    log.clear();
    ASSERT_TRUE (project->XsaveProjectXML (first)) << ::testing::PrintToString (log.levelAndTextLines (true));
    EXPECT_TRUE (dialogs.requests.empty());
    const auto text = first.loadFileAsString();
    // The line break before the device tags is part of the match: these elements start on a new
    // line. The two consoles share a tag and are told apart by DEF_ID.
    for (auto tag : { "\n<KANDUCONSOLE_DEVICE DEF_ID=\"200000\"", "\n<KANDUCONSOLE_DEVICE DEF_ID=\"200206\"",
                      "\n<CORVINDALE_DSP_DEVICE DEF_ID=\"701500\"", "<SCHEMATIC ", "<TOUCH_PANEL " })
        EXPECT_TRUE (text.contains (tag)) << tag;

    // Read into another project and written again: the same bytes.
    auto loaded = make<XProjectContainer> (130001);
    juce::String message;
    ASSERT_TRUE (loaded->XloadProjectXML (first.getFullPathName(), message)) << message;
    EXPECT_EQ (loaded->XgetNumChildren(), project->XgetNumChildren());
    const auto second = morixtest::testHome().getChildFile ("Modules2.pjxml");
    ASSERT_TRUE (loaded->XsaveProjectXML (second)) << ::testing::PrintToString (log.levelAndTextLines (true));
    // Whole-file equality covers what the child count cannot: order, attributes, schematics and
    // panels must come through a load and a save unchanged.
    EXPECT_EQ (second.loadFileAsString(), text);
}

} // namespace corvindaledspdevicetest
