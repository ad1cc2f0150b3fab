// The card-based project device: its answers from the definition, its
// element with the mapping, the Dante output labels, the compile targets,
// the bill of materials, the property rows and the drawing.
#include "support/LogFileCapture.h"
#include "ProjectDeviceTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XPropertyListInterface.h"
#include "core/util/XUtilityXml.h"
#include "devices/XDantePhysicalDevice.h"
#include "model/XLink.h"
#include "project/XNamedContainer.h"
#include "model/XIO.h"
#include "model/XSystemIOKinds.h"
#include "project/XProjectPushContext.h"
#include "records/XDanteDeviceID.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "project/XProjectDeviceIDMaps.h"
#include "records/XDeviceID.h"
#include "support/fakes/FakeControlPanels.h"
#include "support/DxfReadBack.h"
#include "support/fakes/FakeDXFPage.h"
#include <algorithm>

namespace dorvanbasedevicetest
{

using namespace projectdevicetest;

namespace
{
    // The callers here dereference the result without a check, so the text handed in has to be
    // well-formed.
    std::unique_ptr<juce::XmlElement> parse (const std::string& text)
    {
        return XUtility::XreadXmlText (juce::String (text), "test");
    }

    // xmllint's exit code for the text as a document (well-formed: 0).
    int runXmllint (const std::string& text)
    {
        // The element writers begin with a line break, which is trimmed before the text is stored
        // as a document of its own.
        const auto file = morixtest::testHome().getChildFile ("lint.xml");
        if (! file.replaceWithText (juce::String (text).trimStart()))
            return -1;
        juce::ChildProcess lint;
        // The answer -1 stands for a lint that could not be run. As the callers compare with 0, a
        // missing tool fails the test instead of passing unnoticed.
        if (! lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() }))
            return -1;
        // The exit code is read once the process has ended or 30 seconds have passed.
        lint.waitForProcessToFinish (30000);
        return (int) lint.getExitCode();
    }

    // Every answer of the device operations table as one line each.
    std::vector<std::string> answers (XDorvanBaseDevice& d)
    {
        // Widening to a 64-bit integer lets flags, enums and counts share one printer. Flags
        // printed without a blank between them read as digits, so "fixed 01" means no fixed
        // architecture but fixed modules.
        const auto n = [] (auto v) { return juce::String ((juce::int64) v); };
        std::vector<juce::String> rows {
            "comp " + n (d.XgetDeviceCompID() == d.XgetComponentID()),
            "model " + d.XgetDeviceModelName() + "|" + d.XgetPhysicalModelName() + "|" + d.XgetProcessorName(),
            "fixed " + n (d.XisFixedArchitecture()) + n (d.XisFixedModules()),
            "view " + n (d.XgetNetworkViewGUIObjectID()),
            "design " + n (d.XcanExportDesign()) + n (d.XcanImportDesign()),
            "maps " + n (d.XisConfigMappable()) + n (d.XisControlMappable()),
            "image " + d.XgetDeviceImageName(),
            "dsp " + n (d.XgetDSPDeviceType()),
            "io " + n (d.XgetMaxAudioIO()) + " " + n (d.XgetMaxNetworkIO()) + " " + n (d.XgetMaxLogicIO()) + " "
                + n (d.XgetMaxControlIO()) + " " + n (d.XgetMaxTriggerIO()) + " " + n (d.XgetMaxReservedIO()),
            "modules " + n (d.XgetHWModuleID()) + " " + n (d.XgetCPUModuleID()) + " " + n (d.XgetSysModuleID()),
            "channels " + n (d.XgetMaxHWChannel()) + " " + n (d.XgetMaxCPUChannel()) + " " + n (d.XgetMaxSysChannel()),
            "plain " + n (d.XgetMaxPhantom()) + " " + n (d.XgetControlProtocolID()) + " " + n (d.XgetControlDriverType()) + " "
                + n (d.XhasCAN()) + n (d.XhasController()) + n (d.XhasScheduler()),
            "series " + d.XgetDefaultList().joinIntoString (","),
        };
        std::vector<std::string> result;
        for (auto& r : rows)
            result.push_back (r.toStdString());
        return result;
    }
}

TEST_F (ProjectDeviceTest, AnswersWithDefinitionProcessorAndModelAndWithout)
{
    auto full = make<XGenericDevice> (configMapped);
    // The generic device's tile is the generic one; the card-based answer is NV_GUI.
    EXPECT_EQ (full->XgetNetworkViewGUIObjectID(), 410000);
    // The qualified call bypasses the generic device's override and asks the base class on the
    // same object, hence two different tiles from one device.
    EXPECT_EQ (full->XDorvanBaseDevice::XgetNetworkViewGUIObjectID(), 410009);
    // The values are chosen to differ within a row, so that two swapped answers show up: "io 64 32
    // 16 12 5 3" lists audio, network, logic, control, trigger and reserved in that order.
    EXPECT_EQ (answers (*full), (std::vector<std::string> {
        "comp 1", "model GEN_CONF|PM-1|PROC_X", "fixed 01", "view 410000", "design 11", "maps 10", "image Mic_Symbol_png",
        "dsp 1", "io 64 32 16 12 5 3", "modules 1 4 2", "channels 8 9 10", "plain 48 2000001 1 111", "series S1,S2" }));

    // No processor, no device model: zeros and the generic tile.
    auto bare = make<X3rdPartyDevice> (thirdParty);
    // This device still has its definition, so the model name and the config mapping flag survive,
    // while the numbers that depend on a processor or device model fall back to zero.
    EXPECT_EQ (answers (*bare), (std::vector<std::string> {
        "comp 1", "model THIRD||NO_PROCESSOR", "fixed 00", "view 410000", "design 00", "maps 10", "image device_default_png",
        "dsp 0", "io 0 0 0 0 0 0", "modules 0 0 0", "channels 0 0 0", "plain 0 9999999 0 000", "series " }));
    // Missing processor or model data is a normal case and must not be logged.
    EXPECT_TRUE (lines ("XDorvanBaseDevice::").empty());

    // Without a definition: the defaults and the level-2 line of the tile.
    TestCardDevice none;
    // Built without make, so nothing gives this device a definition, and XobjectInitialize has to
    // be called by hand.
    none.XobjectInitialize();
    // Compared with the device before, the fixed architecture flag turns to 1, and the config
    // mapping flag and the processor name disappear.
    EXPECT_EQ (answers (none), (std::vector<std::string> {
        "comp 1", "model ||", "fixed 10", "view 410000", "design 00", "maps 00", "image device_default_png",
        "dsp 0", "io 0 0 0 0 0 0", "modules 0 0 0", "channels 0 0 0", "plain 0 9999999 0 000", "series " }));
    // One line for the whole run of answers: just the tile query complains about the missing
    // definition, and it still returns the generic tile.
    EXPECT_EQ (lines ("XDorvanBaseDevice::"),
               (std::vector<std::string> { "WARNING|XDorvanBaseDevice::XgetNetworkViewGUIObjectID: Cannot obtain Network View "
                                           "Object ID! Trying Generic Object" }));
}

TEST_F (ProjectDeviceTest, MappedDeviceQueriesReadThePhysicalDevice)
{
    auto* physical = network (0x77, "Rack");
    auto device = make<XGenericDevice> (configMapped);
    EXPECT_EQ (device->XgetMappedDeviceMode(), 0);
    EXPECT_FALSE (device->XisMappedDevicePasswordAccepted());
    EXPECT_FALSE (device->XisMappedDevicePasswordSet());
    // The variable starts on a real device, so the null afterwards proves that a refused query
    // clears its output and does not leave the old pointer in it.
    XPhysicalDevice* module = physical;
    EXPECT_FALSE (device->XgetMappedDanteModule (module));
    EXPECT_EQ (module, nullptr);

    ASSERT_TRUE (device->XmapPhysicalDevice (0x77));
    // Once mapped, the device takes its image from the physical device and no longer from its
    // definition.
    EXPECT_EQ (device->XgetDeviceImageName(), physical->XgetDeviceImageName());
    EXPECT_EQ (device->XgetMappedProxyDeviceID(), 0x77u);
    EXPECT_EQ (device->XgetMappedDeviceName(), "Rack");
    // A plain device: mode 0, no older-family password, no Dante module.
    EXPECT_EQ (device->XgetMappedDeviceMode(), 0);
    EXPECT_FALSE (device->XisMappedDevicePasswordAccepted());
    EXPECT_FALSE (device->XgetMappedDanteModule (module));

    auto* dante = network (0x78, "Dante", true);
    // Mapping to a second device needs no unmapping first; the new one takes the place of the old.
    ASSERT_TRUE (device->XmapPhysicalDevice (0x78));
    EXPECT_EQ (device->XgetMappedPhysicalDevice(), dante);
}

TEST_F (ProjectDeviceTest, ElementWithMappingIsWrittenByteForByte)
{
    // This id is 2^64 - 5. The element stores ids as signed numbers, so it has to appear as "-5"
    // below.
    network (0xFFFFFFFFFFFFFFFBull, "Negative");
    auto generic = make<XGenericDevice> (controlMapped, "Projector <1>");
    generic->XsetComponentID (7);
    generic->XsetPosition (30, 40);
    // Taken before the mapping, as the baseline from which the mapped text is derived.
    const auto bare = written ([&] (auto& o) { return generic->XsaveXML (o, true, 0, false); });
    EXPECT_EQ (bare, "\n<GENERIC_DEVICE DEF_ID=\"701004\" COMP_ID=\"7\" X=\"30\" Y=\"40\" WIDTH=\"250\" HEIGHT=\"120\" "
                     "COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"3000\" "
                     "CONTAINER_HEIGHT=\"2000\" NAME=\"Projector &lt;1&gt;\" CH_OFFSET_DONE=\"TRUE\">\n</GENERIC_DEVICE>");

    // Signed id, escaped address.
    ASSERT_TRUE (generic->XmapPhysicalDevice (0xFFFFFFFFFFFFFFFBull));
    // The setter accepts text that is no IP address, which makes it possible to test the escaping
    // of an ampersand and of quotes in the attribute.
    ASSERT_TRUE (generic->XsetControlIP ("10.0.0.1&\"x\""));
    const auto mapped = written ([&] (auto& o) { return generic->XsaveXML (o, true, 0, false); });
    // Replacing the end of the opening tag states the rule exactly: mapping adds two attributes
    // after CH_OFFSET_DONE, id before address, and changes nothing else.
    EXPECT_EQ (mapped, juce::String (bare).replace (" CH_OFFSET_DONE=\"TRUE\">", " CH_OFFSET_DONE=\"TRUE\" "
                                                   "MAPPED_DEVICE_ID=\"-5\" MAPPED_CONTROL_IP=\"10.0.0.1&amp;&quot;x&quot;\">")
                           .toStdString());
    // The string comparison fixes the bytes; the lint confirms independently that the escaped
    // result is well-formed.
    ASSERT_EQ (runXmllint (mapped), 0);

    // Neither a component id nor a position is set here, and COMP_ID, X and Y are missing from the
    // element as a result.
    auto third = make<X3rdPartyDevice> (thirdParty, "Matrix");
    const auto text = written ([&] (auto& o) { return third->XsaveXML (o, true, 0, false); });
    EXPECT_EQ (text, "\n<THIRD_PARTY_DEVICE DEF_ID=\"701005\" WIDTH=\"250\" HEIGHT=\"120\" COMP_COLOR=\"black\" "
                     "BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"3000\" CONTAINER_HEIGHT=\"2000\" "
                     "NAME=\"Matrix\" CH_OFFSET_DONE=\"TRUE\">\n</THIRD_PARTY_DEVICE>");
    ASSERT_EQ (runXmllint (text), 0);
}

TEST_F (ProjectDeviceTest, LoadingMapsOnlyAValidPositiveIdWhenAllowed)
{
    // The one physical device that exists in this test. Its id 0x42 is 66 in decimal, the form the
    // attribute uses.
    network (0x42, "Rack");
    struct Case
    {
        const char* name;
        const char* attributes;
        // When set, XdisableMapOnLoad is called before the load.
        bool disableMapOnLoad;
        // The id expected after loading, where 0 stands for an unmapped device.
        juce::uint64 mappedId;
        const char* writtenId;   // MAPPED_DEVICE_ID of the element written back; "" none
        const char* controlIP;
        // The numeric form of controlIP as the device reports it; 0 when there is no address text.
        juce::uint64 address;
    };
    const Case cases[] = {
        { "no attributes", "", false, 0, "", "", 0 },
        { "valid id", " MAPPED_DEVICE_ID=\"66\"", false, 0x42, "66", "", 0 },
        { "negative id", " MAPPED_DEVICE_ID=\"-5\"", false, 0, "", "", 0 },
        // No device of the id found yet: unmapped, the id kept for it.
        { "unknown id", " MAPPED_DEVICE_ID=\"67\"", false, 0, "67", "", 0 },
        { "twenty digits", " MAPPED_DEVICE_ID=\"18446744073709551615\"", false, 0, "", "", 0 },
        { "junk id", " MAPPED_DEVICE_ID=\"0x42\"", false, 0, "", "", 0 },
        { "import path", " MAPPED_DEVICE_ID=\"66\"", true, 0, "", "", 0 },
        { "control IP", " MAPPED_CONTROL_IP=\"192.168.1.10\"", false, 0, "", "192.168.1.10", 0x0F000000C0A8010Aull },
        { "junk address", " MAPPED_CONTROL_IP=\"a&amp;b\"", false, 0, "", "a&b", 0x0F00000000000000ull },
        { "empty address", " MAPPED_CONTROL_IP=\"\"", false, 0, "", "", 0 },
    };
    for (const auto& c : cases)
    {
        auto device = make<XGenericDevice> (configMapped);
        // Has to come before XloadXML, which is where the mapping takes place. Unlike an unknown
        // id, an id suppressed this way is not kept for the next save.
        if (c.disableMapOnLoad)
            device->XdisableMapOnLoad (0);
        // The attributes column is pasted into the tag as raw XML, which is why its entries start
        // with a blank and are already escaped.
        const auto element = parse (std::string ("<GENERIC_DEVICE DEF_ID=\"701006\" COMP_ID=\"3\" NAME=\"D\"") + c.attributes + "/>");
        ASSERT_TRUE (device->XloadXML (*element)) << c.name;
        EXPECT_EQ (device->XgetMappedDeviceID(), c.mappedId) << c.name;
        EXPECT_EQ (device->XisMapped(), c.mappedId != 0) << c.name;
        EXPECT_EQ (device->XgetControlIP(), c.controlIP) << c.name;
        EXPECT_EQ (device->XgetControlAddress(), c.address) << c.name;
        const auto text = juce::String (written ([&] (auto& o) { return device->XsaveXML (o, true, 0, false); }));
        const auto back = XUtility::XreadXmlText (text, "written");
        ASSERT_NE (back, nullptr) << c.name;
        // A missing attribute reads as an empty string, which is how the table's "" checks that
        // the id was not written at all.
        EXPECT_EQ (back->getStringAttribute ("MAPPED_DEVICE_ID"), c.writtenId) << c.name;
    }
}

TEST_F (ProjectDeviceTest, LoadingSkipsChildrenOutsideTheNineNamesAndCloneRefusesOtherClasses)
{
    auto device = make<XGenericDevice> (controlMapped);
    const auto element = parse ("<GENERIC_DEVICE DEF_ID=\"701004\" NAME=\"D\">"
                                "<THIRD_PARTY_CONTROL DEF_ID=\"130016\" NAME=\"List\"/>"
                                "<LUA_PANEL DEF_ID=\"130027\" NAME=\"Skipped\"/>"
                                "<SCHEDULER DEF_ID=\"130017\" NAME=\"Plan\"/></GENERIC_DEVICE>");
    ASSERT_TRUE (device->XloadXML (*element));
    // Three children are in the element, and the panel between the other two is dropped. Loading
    // still succeeds and goes on to the scheduler after it.
    EXPECT_EQ (device->XgetNumChildren(), 2);
    EXPECT_NE (device->XgetThirdPartyControlContainer(), nullptr);
    EXPECT_NE (device->XgetScheduleContainer(), nullptr);

    auto other = make<X3rdPartyDevice> (thirdParty);
    // The source is of a different class but also a card-based device, so the clone is accepted
    // without a log line.
    device->XobjectClone (other.get(), true);
    EXPECT_TRUE (lines ("XDorvanBaseDevice::XobjectClone").empty());
    morixtest::fakes::FakeNamedComponent stranger;
    // An object outside the card-based family is refused with one error line, not with an
    // exception.
    device->XobjectClone (&stranger, true);
    const auto refusals = lines ("XDorvanBaseDevice::XobjectClone");
    EXPECT_EQ (refusals, (std::vector<std::string> { "ERROR|XDorvanBaseDevice::XobjectClone: Invalid object type!" }));
}

TEST_F (ProjectDeviceTest, DanteOutputLabelsMustBeSetAndUnique)
{
    auto device = make<XGenericDevice> (configMapped);
    ASSERT_TRUE (device->XsetDanteCard (danteCard));
    std::vector<XIO*> dante;
    // The points of type 2 are the ones whose labels the checks below cover; they are collected in
    // output order.
    for (int i = 0; i < device->XgetNumberOfOutputs(); ++i)
        if (auto* p = device->XgetOutputPoint (i); p != nullptr && p->XgetPointType() == 2)
            dante.push_back (p);
    // Indices 0 to 2 are used below: 0 receives the new labels, 1 holds a set label and 2 still
    // has its default.
    ASSERT_GE (dante.size(), 3u);
    dante[1]->XsetLabel ("Stage L");

    struct Case
    {
        const char* label;
        bool accepted;
        // Null means that the expected text is built in the loop from otherDefault; an accepted
        // label has to leave the message empty.
        const char* message;
    };
    // The table stores a raw pointer into this string, so the string has to stay alive and
    // unchanged for as long as the table is used.
    const juce::String otherDefault = dante[2]->XgetDefaultLabel();
    const Case cases[] = {
        { "", false, "Dante Output label cannot be empty. Please retry." },
        { "Stage L", false, "Detected duplicate label name for Dante output channels :Stage L" },
        { otherDefault.toRawUTF8(), false, nullptr },
        { "Unique", true, "" },
    };
    for (const auto& c : cases)
    {
        juce::String message;
        // The third case offers the default label of an output that was never named, and it is
        // refused: an unnamed channel still occupies its default.
        EXPECT_EQ (device->XpropagateConnection (false, dante[0], dante[0], c.label, message), c.accepted) << c.label;
        const juce::String expected = c.message != nullptr ? juce::String (c.message)
                                                           : "Detected duplicate label name for Dante output channels :" + otherDefault;
        EXPECT_EQ (message, expected) << c.label;
    }
    // Its own label is no duplicate.
    juce::String message;
    // A point is left out of the comparison with itself; otherwise confirming an unchanged label
    // would be refused.
    EXPECT_TRUE (device->XpropagateConnection (false, dante[1], dante[1], "Stage L", message));
    // Other points are not checked.
    EXPECT_TRUE (device->XpropagateConnection (false, device->XgetInputPoint (0), device->XgetInputPoint (0), "", message));
}

TEST_F (ProjectDeviceTest, DanteNamesComeFromTheMappedDanteDevice)
{
    auto device = make<XGenericDevice> (configMapped);
    ASSERT_TRUE (device->XsetDanteCard (danteCard));
    // Starting at -1 makes it visible whether the call wrote the counts, since it reports 0 for a
    // Dante device without channels.
    int rx = -1, tx = -1;
    device->XupdateDanteIONamesFromPhysicalDevice (rx, tx);
    EXPECT_EQ (rx + tx, -2);
    // An unmapped device gets this warning and no counts.
    EXPECT_EQ (lines ("NON Dante"), (std::vector<std::string> {
        "WARNING|XDorvanBaseDevice::XupdateDanteIONamesFromPhysicalDevice: NON Dante device called. Ignored" }));

    // A Dante device without a Dante proxy: counts 0, names of index 0 only.
    network (0x90, "Dante", true);
    ASSERT_TRUE (device->XmapPhysicalDevice (0x90));
    device->XupdateDanteIONamesFromPhysicalDevice (rx, tx);
    EXPECT_EQ (rx, 0);
    EXPECT_EQ (tx, 0);
    // Still the one line from the unmapped call, so the second call counted as one for a Dante
    // device.
    EXPECT_EQ (lines ("NON Dante").size(), 1u);
}

TEST_F (ProjectDeviceTest, ControlIPConflictNamesTheAddressAndTheDevice)
{
    auto device = make<XGenericDevice> (controlMapped, "Lobby Projector");
    juce::String message = "untouched";
    EXPECT_FALSE (device->XcheckControlIPConflict ("10.0.0.5", message));
    // The device has no address yet, so the empty text equals its own, and that must not count as
    // a conflict.
    EXPECT_FALSE (device->XcheckControlIPConflict ("", message));
    EXPECT_EQ (message, "untouched");
    device->XsetControlIP ("10.0.0.5");
    EXPECT_FALSE (device->XcheckControlIPConflict ("10.0.0.50", message));
    EXPECT_TRUE (device->XcheckControlIPConflict ("10.0.0.5", message));
    EXPECT_EQ (message, "Device Config IP address 10.0.0.5 is being used by device Lobby Projector\n\nPlease enter another IP Address.");
    // The project's name for it answers the same.
    juce::String same;
    EXPECT_TRUE (device->XisControlIPInUse ("10.0.0.5", same));
    EXPECT_EQ (same, message);
}

TEST_F (ProjectDeviceTest, CompileTargetsOfTheFourCases)
{
    auto* physical = network (0x66, "Rack A");
    struct Result
    {
        // The outputs of one XcompileDevice call together with its return value, so that a case
        // can be compared as a whole.
        bool answer, flag;
        juce::String text;
        bool online;
        int kind, status;
        bool operator== (const Result& o) const
        {
            return answer == o.answer && flag == o.flag && text == o.text && online == o.online && kind == o.kind && status == o.status;
        }
    };
    const auto compile = [] (XDorvanBaseDevice& d)
    {
        // The start values are recognisable, so a result shows which outputs were left alone:
        // "given", online true, and -1 for kind and status.
        Result r { false, true, "given", true, -1, -1 };
        juce::String errors;
        XProjectDeviceIDMaps maps;
        r.answer = d.XcompileDevice (maps, r.flag, r.text, r.online, r.kind, errors, r.status);
        EXPECT_EQ (errors, "");
        return r;
    };

    auto configDevice = make<XGenericDevice> (configMapped);
    // Unmapped, the call still answers true. It clears the flag and sets status 1, while text,
    // online and kind keep their start values.
    EXPECT_EQ (compile (*configDevice), (Result { true, false, "given", true, -1, 1 }));
    ASSERT_TRUE (configDevice->XmapPhysicalDevice (0x66));
    // Mapped, the text becomes the name of the physical device, online is overwritten with its
    // real state and the kind is 0. The status stays at -1, so it is not written on this path.
    EXPECT_EQ (compile (*configDevice), (Result { true, true, "Rack A", false, 0, -1 }));
    nets.front()->setOnline (true);
    // Going online changes the online value and nothing else in the result.
    EXPECT_EQ (compile (*configDevice), (Result { true, true, "Rack A", true, 0, -1 }));
    juce::ignoreUnused (physical);

    auto controlDevice = make<XGenericDevice> (controlMapped);
    // A control-mapped device reports its kind, 3, even before it has an address; the rest matches
    // the unmapped case above.
    EXPECT_EQ (compile (*controlDevice), (Result { true, false, "given", true, 3, 1 }));
    controlDevice->XsetControlIP ("10.1.1.1");
    // The address serves as the text here, and online is false since there is no physical device
    // behind it.
    EXPECT_EQ (compile (*controlDevice), (Result { true, true, "10.1.1.1", false, 3, -1 }));
}

namespace
{
    struct Rows : XPropertyListInterface
    {
        void XaddProperty (int id, bool readOnly, const juce::var& value) override
        {
            // The property list offers more rows than these; the filter keeps the manufacturer
            // (20) and the model (42), so the expectations do not depend on the rest.
            if (id == 20 || id == 42)
                rows.push_back (std::to_string (id) + (readOnly ? " ro " : " rw ") + value.toString().toStdString());
        }
        std::vector<std::string> rows;
    };
}

TEST_F (ProjectDeviceTest, ManufacturerAndModelRowsOfTheThreeCases)
{
    const auto rowsOf = [] (XDorvanBaseDevice& d)
    {
        Rows r;
        EXPECT_TRUE (d.XgetPropertyList (r, true, true));
        return r.rows;
    };
    auto known = make<XGenericDevice> (controlMapped);
    known->XsetManufacturer ("Mine");
    // Read-only, and taken from the definition: the "Mine" set just before does not show.
    EXPECT_EQ (rowsOf (*known), (std::vector<std::string> { "20 ro Acme", "42 ro Projector" }));

    auto unknown = make<XGenericDevice> (configMapped);
    // The same two rows are editable here. The definition supplies their values until the device
    // has its own, as the next check shows.
    EXPECT_EQ (rowsOf (*unknown), (std::vector<std::string> { "20 rw Unknown", "42 rw Configurable" }));
    unknown->XsetManufacturer ("Mine");
    unknown->XsetModel ("M-1");
    EXPECT_EQ (rowsOf (*unknown), (std::vector<std::string> { "20 rw Mine", "42 rw M-1" }));

    TestCardDevice none;
    none.XobjectInitialize();
    none.XsetManufacturer ("Own");
    // Without a definition the rows stay editable, and a model that was never set is shown as
    // empty text.
    EXPECT_EQ (rowsOf (none), (std::vector<std::string> { "20 rw Own", "42 rw " }));
}

TEST_F (ProjectDeviceTest, BillOfMaterialsCountsTheCardsBySkuOrDescription)
{
    struct Case
    {
        const char* name;
        // One card per slot in slot order, with 0 for an empty slot.
        std::vector<int> slots;
        bool dante;
        const char* options;
    };
    // Equal cards are counted together and listed in order of first appearance: A, B, A, A gives
    // "3 x (SKU-A), 1 x (Card B)". A card without an SKU shows its description, and one with
    // neither shows empty brackets. The Dante card comes last, and where cards are fitted without
    // one, its entry reads "1 x ()".
    const Case cases[] = {
        { "three A, one B, Dante", { cardA, cardB, cardA, cardA }, true, "3 x (SKU-A), 1 x (Card B), 1 x (DNT-D)" },
        { "four equal cards", { cardA, cardA, cardA, cardA }, false, "4 x (SKU-A), 1 x ()" },
        { "empty slots skipped, no name", { 0, cardC, 0, cardB }, false, "1 x (), 1 x (Card B), 1 x ()" },
        { "no cards", { 0, 0, 0, 0 }, true, "1 x (DNT-D)" },
    };
    for (const auto& c : cases)
    {
        auto device = make<XGenericDevice> (configMapped);
        for (int slot = 0; slot < 4; ++slot)
            device->XsetSlotCard (slot, c.slots[(size_t) slot]);
        if (c.dante)
            device->XsetDanteCard (danteCard);
        XBOMData record;
        record.optionText = "";
        juce::Array<XBOMData*> list;
        bool added = false;
        int primary = 0, secondary = 0;
        device->XfillBOMList (&record, true, added, list, true, primary, secondary);
        EXPECT_EQ (record.optionText, c.options) << c.name;
        EXPECT_EQ (*record.manufacturer, "Unknown") << c.name;
        EXPECT_EQ (*record.model, "Configurable") << c.name;
        // The list holds the address of the record passed in, not a copy. The record is declared
        // before the list and so outlives it.
        EXPECT_TRUE (added && list.contains (&record)) << c.name;
    }

    auto device = make<XGenericDevice> (controlMapped);
    device->XsetModel ("Own model");
    XBOMData record;
    juce::Array<XBOMData*> list;
    bool added = false;
    int primary = 0, secondary = 0;
    device->XfillBOMList (&record, false, added, list, true, primary, secondary);
    EXPECT_EQ (*record.manufacturer, "Acme");
    // The own model wins here although the manufacturer still comes from the definition, which
    // differs from the read-only property rows of the same definition above.
    EXPECT_EQ (*record.model, "Own model");
    EXPECT_EQ (record.optionText, "");
    device->XfillBOMList (nullptr, false, added, list, true, primary, secondary);
    // A null record is reported as an error and the call returns; nothing is filled in.
    EXPECT_EQ (lines ("XfillBOMList"), (std::vector<std::string> { "ERROR|XDorvanBaseDevice::XfillBOMList: null bomData" }));
}

TEST_F (ProjectDeviceTest, DrawingShowsTheImageAndTheMappedAddress)
{
    const auto home = morixtest::testHome();
    auto* physical = network (0x31, "Rack");
    const juce::uint8 address[4] = { 192, 168, 7, 21 };
    // The address is written straight into the proxy's record, which is where the mapped drawing
    // has to find it.
    nets.front()->proxy->XgetDeviceID()->XsetIPAddress (address);
    ASSERT_NE (physical->XgetIPAddress(), nullptr);

    for (const bool mapped : { false, true })
    {
        auto device = make<XGenericDevice> (configMapped);
        device->XsetBounds (100, 50, 250, 120);
        if (mapped)
            ASSERT_TRUE (device->XmapPhysicalDevice (0x31));
        // The writer chooses the page origin. The callback notes it here, because the expected
        // positions further down are relative to it.
        int pageX = 0, pageY = 0;
        FakeDXFPage page (3000, 2000);
        // Runs inside XsaveDXF and captures by reference, so the device and both coordinates have
        // to be alive until that call returns.
        page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle)
        {
            pageX = x;
            pageY = y;
            juce::Point<int> origin (x, y), size (0, 0);
            EXPECT_TRUE (device->XwriteDXFEntities (s, origin, size, handle, 0x123456));
        };
        const auto drawing = home.getChildFile (mapped ? "mapped.dxf" : "unmapped.dxf");
        ASSERT_TRUE (XDXFWriter::XsaveDXF ({ &page }, drawing.getFullPathName()));
        const auto result = morixtest::readDxfBack (drawing);
        // The drawing is checked through an independent reader. If Python or ezdxf is not there,
        // the test stops here with a reason instead of failing on positions.
        ASSERT_TRUE (result.hasProperty ("entities")) << "python3-ezdxf did not read the drawing";
        EXPECT_EQ ((int) result["errors"], 0);

        // Both pointers lead into the entity array held by result and are valid while result
        // exists.
        const juce::var* image = nullptr;
        const juce::var* line = nullptr;
        for (const auto& e : *result["entities"].getArray())
        {
            if (e["type"].toString() == "IMAGE")
                image = &e;
            // The prefix singles out the address line from the other texts of the drawing.
            if (e["type"].toString() == "MTEXT" && e["text"].toString().startsWith ("Mac : "))
                line = &e;
        }
        ASSERT_NE (line, nullptr);
        EXPECT_EQ (line->getProperty ("text", {}).toString(), mapped ? "Mac : 192.168.7.21" : "Mac : Not Mapped");
        EXPECT_EQ ((juce::int64) line->getProperty ("color", {}), mapped ? 0x5A5A5A : 0xB85252);
        // Box of width 250 - 6 and height 10 at x + 3, y - height - Y + 12, its text centred.
        EXPECT_NEAR ((double) line->getProperty ("x", {}), pageX + 100 + 3 + 244 / 2, 1e-3);
        // The drawing's y axis points up, so positions below the origin are subtracted: -120 - 50
        // + 12 - 5 puts the centre 163 below it.
        EXPECT_NEAR ((double) line->getProperty ("y", {}), pageY - 120 - 50 + 12 - 10 / 2, 1e-3);
        EXPECT_NEAR ((double) line->getProperty ("width", {}), 244, 1e-3);
        // The picture of a mapped device comes from the physical device, so the symbol and its
        // place are checked for the unmapped one.
        if (! mapped)
        {
            // The picture fits the box of width 250 - 4 from x + 3, hanging from y - Y - 19.
            ASSERT_NE (image, nullptr);
            EXPECT_TRUE (image->getProperty ("file", {}).toString().contains ("Mic_Symbol"));
            // The drawn size is the scale times the pixel count, using one scale for both
            // directions, so the proportions are kept.
            const double scale = (double) image->getProperty ("scale", {});
            const double width = scale * (double) image->getProperty ("pixels", {})[0];
            const double height = scale * (double) image->getProperty ("pixels", {})[1];
            const double left = (double) image->getProperty ("x", {});
            // The position marks the left edge, so half the width is added to reach the centre of
            // the box, 226 to the right of the page origin.
            EXPECT_NEAR (left + width / 2, pageX + 100 + 3 + 246 / 2.0, 1e-3);
            // The image is placed by its lower edge. Adding the height gives the top, which has to
            // sit 69 below the origin whatever the picture's proportions are.
            EXPECT_NEAR ((double) image->getProperty ("y", {}) + height, pageY - 50 - 19, 1e-3);
            EXPECT_LE (width, 246 + 1e-3);
        }
    }
}

TEST_F (ProjectDeviceTest, DanteNamesLabelThePointsUpToTheReportedCounts)
{
    morixtest::fakes::FakeDanteDeviceProxy proxy (morixtest::fakes::makeDanteRecord ("NAME=\"Box\" DANTE_NUM_IN=\"2\" DANTE_NUM_OUT=\"1\""));
    // Four channels are filled in each direction although the record reports 2 and 1. Labels that
    // stop earlier therefore follow the reported counts and not the data available.
    for (int k = 0; k < 4; ++k)
    {
        proxy.setReceive (k, "Rx " + juce::String (k), {}, 48000, false);
        // Channel 1 also gets a label of its own, "Lead", which has to win over its plain name "Tx
        // 1".
        proxy.setTransmit (k, "Tx " + juce::String (k), k == 1 ? "Lead" : "", 48000, true, false);
    }
    auto* physical = new XDantePhysicalDevice (&proxy);
    physical->XobjectInitialize();
    ASSERT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (0xD1, physical));

    auto device = make<XGenericDevice> (configMapped);
    ASSERT_TRUE (device->XsetDanteCard (danteCard));
    ASSERT_TRUE (device->XmapPhysicalDevice (0xD1));
    int rx = -1, tx = -1;
    device->XupdateDanteIONamesFromPhysicalDevice (rx, tx);
    EXPECT_EQ (rx, 2);
    EXPECT_EQ (tx, 1);

    // Channel index at most the count: inputs 0 to 2, outputs 0 and 1.
    const auto labels = [] (XConnectivityComponent& c, bool inputs)
    {
        std::vector<std::string> result;
        const int n = inputs ? c.XgetNumberOfInputs() : c.XgetNumberOfOutputs();
        // Five labels are enough to see where the naming stops. The cast skips points that are not
        // network audio, so the limit counts labels and not points.
        for (int i = 0; i < n && result.size() < 5; ++i)
            if (auto* p = dynamic_cast<XSystemNetworkAudioIO*> (inputs ? c.XgetInputPoint (i) : c.XgetOutputPoint (i)))
                result.push_back (std::to_string (p->XgetDanteIndex()) + ":" + p->XgetLabel().toStdString());
        return result;
    };
    // The count of 2 is itself included: indices 0, 1 and 2 are named and index 3 stays empty.
    EXPECT_EQ (labels (*device, true), (std::vector<std::string> { "0:Rx 0", "1:Rx 1", "2:Rx 2", "3:", "4:" }));
    // With a count of 1 the outputs end after index 1, although the proxy also has names for 2 and
    // 3.
    EXPECT_EQ (labels (*device, false), (std::vector<std::string> { "0:Tx 0", "1:Lead", "2:", "3:", "4:" }));
    EXPECT_TRUE (lines ("NON Dante").empty());
    // The manager's device refers to the proxy on this test's stack, so it has to be removed
    // before the proxy goes out of scope.
    removeFromManager (0xD1);
}

namespace
{
    // A card-based device that writes down what the project's operations reach.
    class RecordingDevice : public TestCardDevice
    {
    public:
        using XBaseDevice::XcompileDevice;
        // Declaring this override would hide the overload that takes the ID maps; the using
        // declaration keeps it callable on this class.
        bool XcompileDevice (const XDeviceTargets& targets, const XDeviceTargets& dsp, const XDeviceTypes& types,
                             const XGenericRecords& generic, bool& flag, juce::String& text, bool& online, int& kind,
                             juce::String& errors, int& status) override
        {
            // The sum of the four sizes shows that the contents of the maps arrived: one entry in
            // each of two maps gives "compile 2".
            calls.push_back ("compile " + std::to_string (targets.size() + dsp.size() + types.size() + generic.size()));
            flag = true;
            text = "target";
            online = true;
            // The kind is 3 and the status 2, so a caller that mixes up the two integer outputs is
            // noticed.
            kind = 3;
            errors << "compile failed\n";
            status = 2;
            return false;
        }
        bool XvalidateDevice (int& level, juce::String& message) override
        {
            calls.push_back ("validate");
            level = 1;
            message << "warning\n";
            return false;
        }
        bool XcheckDeviceDesign (int& code, juce::String& messages) override
        {
            calls.push_back ("design");
            code = 2;
            messages << "design\n";
            return false;
        }
        void XafterProjectSave (const XDeviceTargets& targets, const XDeviceTargets&, const XDeviceTypes&,
                                const XGenericRecords&) override
        {
            // Reading with at() throws when the entry is missing, so an empty or wrong map cannot
            // pass as 0.
            calls.push_back ("saved " + std::to_string (targets.at (7)));
        }
        bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushed, juce::uint8 mode, juce::uint8 keepDante,
                                juce::String& errors) override
        {
            calls.push_back ("push " + std::to_string (mode) + " " + std::to_string (keepDante));
            // The test looks at the number of collected devices, so a null entry is enough.
            pushed.add (nullptr);
            errors << "pushed\n";
            return false;
        }
        std::vector<std::string> calls;
    };
}

TEST_F (ProjectDeviceTest, TheProjectsOperationsReachTheDevicesOwn)
{
    RecordingDevice device;
    device.XobjectInitialize();
    XProjectDeviceIDMaps maps;
    maps.deviceTargets[7] = 42;
    maps.dspTypes[7] = 1;

    bool flag = false, online = false;
    juce::String name, messages;
    int status = 0, code = 0;
    // The project's status is the target kind, its error code the status.
    EXPECT_FALSE (device.XcompileDevice (maps, flag, name, online, status, messages, code));
    EXPECT_TRUE (flag && online && name == "target");
    EXPECT_EQ (status, 3);
    EXPECT_EQ (code, 2);
    EXPECT_FALSE (device.XcheckBeforeSave (code, messages));
    EXPECT_EQ (code, 1);
    // Leads to XcheckDeviceDesign, as the earlier check before saving leads to XvalidateDevice;
    // the recorded calls at the end confirm both.
    EXPECT_FALSE (device.XprepareOnline (code, messages));
    device.XapplyDeviceIDMaps (maps);
    // The three operations append to the same text, so a forwarder that cleared or replaced it
    // would lose the earlier lines.
    EXPECT_EQ (messages, "compile failed\nwarning\ndesign\n");

    XProjectPushContext context;
    // The 5 and the 1 arrive as mode and keepDante; the 99 does not show up in the recorded call.
    EXPECT_FALSE (device.XpushDesign (&context, 5, 1, 99));
    EXPECT_EQ (context.pushedDevices.size(), 1);
    EXPECT_EQ (context.errorText, "pushed\n");
    // Without a context the device still runs; nothing is collected.
    EXPECT_FALSE (device.XpushDesign (nullptr, 0, 0, 0));
    // The calls in order, one for each project operation. Both pushes are listed, so the one
    // without a context reached the device too.
    EXPECT_EQ (device.calls, (std::vector<std::string> { "compile 2", "validate", "design", "saved 42", "push 5 1", "push 0 0" }));

    // The card-based defaults of the push, the preparation and the readiness answer true.
    TestCardDevice plain;
    plain.XobjectInitialize();
    int level = 0;
    juce::String text;
    // Uses the plain card-based class, since the recording one overrides the push and answers
    // false.
    EXPECT_TRUE (plain.XpushDesign (&context, 0, 0, 0));
    EXPECT_TRUE (plain.XprepareDanteTransmitters (text, level));
    EXPECT_TRUE (plain.XcheckDeviceReady (level, text));
    EXPECT_EQ (text, "");
}

namespace
{
    // A Dante device that writes down the channel writes it is asked for.
    class RecordingDantePhysicalDevice : public XDantePhysicalDevice
    {
    public:
        using XDantePhysicalDevice::XDantePhysicalDevice;
        // Collects the requests in the order they were made. It grows until a test clears it, so
        // the checks below clear it between steps.
        std::vector<std::string> writes;

        // The factory knows the Dante class by its exact type.
        bool XisDanteDevice() override { return true; }
        // Whether the requests leave for the device (none do in this application).
        bool XcanSendDanteRequests() const override { return canSend; }
        // Tests switch this on to play a device whose requests really leave.
        bool canSend = false;

        // This and the overrides after it record the request and do not pass it on to the base
        // class, so the proxy keeps its state and the same differences are found again on the next
        // run.
        void XsetDanteTransmitChannelName (int channel, const juce::String& name) override
        {
            writes.push_back ("tx name " + std::to_string (channel) + " " + name.toStdString());
        }
        void XsetDanteTransmitChannelEnable (int channel, bool enabled) override
        {
            writes.push_back ("tx enable " + std::to_string (channel) + (enabled ? " on" : " off"));
        }
        bool XsetDanteReceiveChannelName (int channel, const juce::String& name) override
        {
            writes.push_back ("rx name " + std::to_string (channel) + " " + name.toStdString());
            return true;
        }
        // The connection has the form channel@device, for example "Tx 0@Box".
        void XsetDanteReceiveSubscription (int channel, const juce::String& connection) override
        {
            writes.push_back ("subscribe " + std::to_string (channel) + " " + connection.toStdString());
        }
        void XremoveDanteReceiveSubscription (int channel) override
        {
            writes.push_back ("unsubscribe " + std::to_string (channel));
        }
        bool XsetDanteLatency (juce::int64 latency, juce::int64 other) override
        {
            writes.push_back ("latency " + std::to_string (latency) + " " + std::to_string (other));
            return true;
        }
    };

    class DanteDesignContainer : public XNamedContainer
    {
    public:
        // The devices released into the container are removed here, before the base class
        // destructor runs.
        ~DanteDesignContainer() override { XremoveAllChildren(); }
    };

    // The network-audio point of the device for a Dante channel and direction.
    XIO* dantePoint (XConnectivityComponent& device, bool input, int channel, int* index = nullptr)
    {
        // A linear search for the first match. It gives null for a channel the device lacks, and
        // since the callers use the result unchecked, they may only ask for channels that exist.
        const int n = input ? device.XgetNumberOfInputs() : device.XgetNumberOfOutputs();
        for (int i = 0; i < n; ++i)
            if (auto* p = dynamic_cast<XSystemNetworkAudioIO*> (input ? device.XgetInputPoint (i) : device.XgetOutputPoint (i)))
                if (p->XgetDanteIndex() == channel)
                {
                    // The position among the device's points is not the Dante channel number;
                    // creating a link needs the position.
                    if (index != nullptr)
                        *index = i;
                    return p;
                }
        return nullptr;
    }
}

TEST_F (ProjectDeviceTest, DanteChannelWritesAskTheMappedDeviceForWhatDiffers)
{
    using morixtest::fakes::FakeDanteDeviceProxy;
    using morixtest::fakes::makeDanteRecord;
    FakeDanteDeviceProxy boxProxy (makeDanteRecord ("NAME=\"Box\" DANTE_NUM_IN=\"3\" DANTE_NUM_OUT=\"2\""));
    // Channel 0 has the right name but is not enabled, channel 1 is enabled but will be named
    // differently. Each one leads to exactly one request.
    boxProxy.setTransmit (0, "Tx 0", "", 48000, false, false);
    boxProxy.setTransmit (1, "Tx 1", "", 48000, true, false);
    boxProxy.setReceive (0, "Rx 0", "", 48000, false);
    // Subscribed to something that nothing in the design feeds, so this one has to be
    // unsubscribed.
    boxProxy.setReceive (1, "Rx 1", "Old@Far", 48000, false);
    // Already holds what the design will route to it, B's "Send" on the device "Far", so no
    // request may come for it.
    boxProxy.setReceive (2, "Rx 2", "Send@Far", 48000, false);
    FakeDanteDeviceProxy farProxy (makeDanteRecord ("NAME=\"Far\" DANTE_NUM_IN=\"2\" DANTE_NUM_OUT=\"2\""));
    auto* box = new RecordingDantePhysicalDevice (&boxProxy);
    box->XobjectInitialize();
    ASSERT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (0xD3, box));
    auto* far = new RecordingDantePhysicalDevice (&farProxy);
    far->XobjectInitialize();
    ASSERT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (0xD4, far));

    // The manager's devices hold the proxies above: they go first, also when a check stops the test.
    struct RemoveDevices
    {
        // Locals are destroyed in reverse order: first the design declared after this struct, then
        // the manager's devices here, and finally the proxies they point to.
        ~RemoveDevices()
        {
            removeFromManager (0xD3);
            removeFromManager (0xD4);
        }
    } removeDevices;
    DanteDesignContainer design;
    auto deviceA = make<XGenericDevice> (configMapped, "A");
    auto deviceB = make<XGenericDevice> (configMapped, "B");
    ASSERT_TRUE (deviceA->XsetDanteCard (danteCard));
    ASSERT_TRUE (deviceB->XsetDanteCard (danteCard));
    // The links below name the two devices by these ids.
    deviceA->XsetComponentID (1);
    deviceB->XsetComponentID (2);
    // From here on the container answers for both devices; the raw pointers serve the rest of the
    // test.
    auto* a = deviceA.release();
    auto* b = deviceB.release();
    design.XaddChild (a);
    design.XaddChild (b);
    for (auto* device : { a, b })
    {
        device->XsetParent (&design);
        device->XsetOwner (&design);
    }
    ASSERT_TRUE (a->XmapPhysicalDevice (0xD3));
    ASSERT_TRUE (b->XmapPhysicalDevice (0xD4));

    // Transmitters: channel 0 keeps its name and feeds B, channel 1 is renamed.
    dantePoint (*a, false, 0)->XsetLabel ("Tx 0");
    // Differs from the proxy's "Tx 1", which produces the request "tx name 1 Lead".
    dantePoint (*a, false, 1)->XsetLabel ("Lead");
    // Receivers: channel 0 fed by A's channel 0, channel 1 by nothing, channel 2
    // already subscribed to what feeds it; channel 1 renamed.
    dantePoint (*a, true, 0)->XsetLabel ("Rx 0");
    dantePoint (*a, true, 1)->XsetLabel ("Mic");
    dantePoint (*a, true, 2)->XsetLabel ("Rx 2");
    // Together with the name of the mapped device this forms "Send@Far", the subscription A's
    // channel 2 already has.
    dantePoint (*b, false, 0)->XsetLabel ("Send");

    int aOut0 = -1, aIn0 = -1, aIn2 = -1, bOut0 = -1, bIn0 = -1;
    dantePoint (*a, false, 0, &aOut0);
    dantePoint (*a, true, 0, &aIn0);
    dantePoint (*a, true, 2, &aIn2);
    dantePoint (*b, false, 0, &bOut0);
    dantePoint (*b, true, 0, &bIn0);
    // The arguments are the sending component and its output position, then the receiving
    // component and its input position.
    ASSERT_NE (a->XgetOutputPoint (aOut0)->XcreateNewOutputLink (1, aOut0, 2, bIn0), nullptr);
    ASSERT_NE (b->XgetOutputPoint (bOut0)->XcreateNewOutputLink (2, bOut0, 1, aIn2), nullptr);
    // The link was created from B's output; this confirms that it is also known at A's input,
    // where the feeding channel is looked up.
    ASSERT_NE (a->XgetInputPoint (aIn2)->XgetInputLink(), nullptr);
    // Nothing feeds A's receive channel 0, and the device holds no subscription for it.
    ASSERT_EQ (a->XgetInputPoint (aIn0)->XgetInputLink(), nullptr);

    // Channel 2 of the outputs lies past the device's two transmitters: never asked.
    const std::vector<std::string> expected = {
        "tx enable 0 on",
        "tx name 1 Lead",
        "rx name 1 Mic",
        "unsubscribe 1",
    };
    juce::String text;
    int status = 0, level = 0;
    juce::Array<XProjectPhysicalDeviceInterface*> pushed;
    morixtest::LogFileCapture log { 1 };
    // Builds the expected error line. The count is the number of differences, 4 here, matching the
    // four requests in expected.
    const auto notSentLine = [] (const std::string& operation, const std::string& device, int count)
    {
        return "ERROR|XDorvanBaseDevice::" + operation + ": Dante settings not sent to " + device + ": " + std::to_string (count)
               + " change(s) wanted and no Dante control protocol to send them";
    };
    // Counts exact matches over the whole capture, which is not cleared in between, so the numbers
    // add up through the test.
    const auto logged = [&log] (const std::string& line)
    {
        const auto lines = log.levelAndTextLines (true);
        return std::count (lines.begin(), lines.end(), line);
    };

    // The requests go out, but none leaves for the device: said at the error level.
    EXPECT_TRUE (a->XprepareDanteTransmitters (text, status));
    EXPECT_EQ (box->writes, expected);
    EXPECT_EQ (logged (notSentLine ("XprepareDanteTransmitters", "Box", 4)), 1);

    box->writes.clear();
    // The third argument is 0 in the next push and 1 here, and that alone decides whether the
    // Dante settings are touched.
    EXPECT_TRUE (a->XpushDeviceDesign (pushed, 0, 1, text));
    EXPECT_TRUE (box->writes.empty()) << "a push that keeps the Dante settings writes nothing";
    EXPECT_TRUE (a->XpushDeviceDesign (pushed, 0, 0, text));
    EXPECT_EQ (box->writes, expected);
    EXPECT_EQ (logged (notSentLine ("XpushDeviceDesign", "Box", 4)), 1);
    // Neither the preparation nor the pushes put anything into the user's text. That is left to
    // the ready step below.
    EXPECT_TRUE (text.isEmpty());

    // The ready step is not done, and says so to the user.
    box->writes.clear();
    // The same four requests as before, but this step answers false and tells the user what
    // remains to be done by hand.
    EXPECT_FALSE (a->XcheckDeviceReady (level, text));
    EXPECT_EQ (box->writes, expected);
    EXPECT_EQ (text, "Dante settings (channel names and routing) were not sent to Box: set them with the Dante Controller software.\n");
    EXPECT_EQ (logged (notSentLine ("XcheckDeviceReady", "Box", 4)), 1);

    // A device whose requests leave reports them done.
    box->canSend = true;
    text.clear();
    EXPECT_TRUE (a->XcheckDeviceReady (level, text));
    EXPECT_TRUE (text.isEmpty());
    // Still one from the failed attempt, so the successful run added no line.
    EXPECT_EQ (logged (notSentLine ("XcheckDeviceReady", "Box", 4)), 1);

    // B's receive channel 0 is fed by A's transmit channel 0 on "Box".
    EXPECT_FALSE (b->XcheckDeviceReady (level, text));
    // Looks for this one request, because B's other unset labels lead to further ones that do not
    // matter here.
    EXPECT_TRUE (std::find (far->writes.begin(), far->writes.end(), "subscribe 0 Tx 0@Box") != far->writes.end());

    // The setup screens' latency reaches a Dante device; nothing changes on it.
    box->writes.clear();
    // The recording device answers true, and the two values have to arrive in this order.
    EXPECT_TRUE (a->XsetDanteLatency (1000, 2000)) << "the device's answer: the request left";
    EXPECT_EQ (box->writes, (std::vector<std::string> { "latency 1000 2000" }));
    a->XsetDanteInterfaceStatisticsEnabled (true);
    // The flag is read from the proxy, which shows that the call passed through the mapped device
    // to it.
    EXPECT_TRUE (boxProxy.XisInterfaceStatisticsEnabled());
    a->XsetDanteInterfaceStatisticsEnabled (false);
    EXPECT_FALSE (boxProxy.XisInterfaceStatisticsEnabled());

    // Unmapped, nothing is asked and every answer is still true.
    box->writes.clear();
    // Box stays registered with the manager, so the empty list at the end proves that it is no
    // longer reached after the mapping is gone.
    ASSERT_TRUE (a->XunmapPhysicalDevice());
    EXPECT_TRUE (a->XprepareDanteTransmitters (text, status));
    EXPECT_TRUE (a->XpushDeviceDesign (pushed, 0, 0, text));
    EXPECT_TRUE (a->XcheckDeviceReady (level, text));
    // The latency call has no device to ask and answers false, unlike the three steps before it.
    EXPECT_FALSE (a->XsetDanteLatency (1, 2));
    EXPECT_TRUE (box->writes.empty());

}

} // namespace dorvanbasedevicetest
