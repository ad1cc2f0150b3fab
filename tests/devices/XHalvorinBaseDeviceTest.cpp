// The older family's module-based device base, seen through the console
// device of the legacy library (row 200000, a 2 x 2 processor with 16
// network channels) and through a console without a definition: the
// definition's answers, the mapping and its modified marks, the element,
// property rows, bill of materials, drawing, label checks, Dante names and
// the editors of the first child.
#include "ModuleDeviceTestSupport.h"
#include "core/app/XResources.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XPropertyListInterface.h"
#include "core/util/XUtilityXml.h"
#include "devices/XDantePhysicalDevice.h"
#include "records/XDanteDeviceID.h"
#include "model/XIO.h"
#include "model/XSystemIOKinds.h"
#include "panels/XControlPanelPages.h"
#include "panels/XDorvanControlPanelContainer.h"
#include "support/DxfReadBack.h"
#include "support/fakes/FakeDXFPage.h"

namespace halvorinbasedevicetest
{

using namespace moduledevicetest;
// Named here: the other files of the folder's batch see helpers of the same name.
using moduledevicetest::written;
using morixtest::fakes::addPage;

namespace
{
    // The id appears in saved elements as decimal "42", and the id after it, 43, serves as one
    // that no device has.
    constexpr juce::uint64 rackId = 42;

    // Collects property rows as text such as "20 ro Bernow", so that id, write access and value
    // are compared together. Only ids 20 and 42 are kept, the manufacturer and model rows; this 42
    // has nothing to do with rackId.
    struct Rows : XPropertyListInterface
    {
        void XaddProperty (int id, bool readOnly, const juce::var& value) override
        {
            if (id == 20 || id == 42)
                rows.push_back (std::to_string (id) + (readOnly ? " ro " : " rw ") + value.toString().toStdString());
        }
        std::vector<std::string> rows;
    };

    // Makes the device directly instead of through the factory, which is why it has no definition
    // and must be initialized by hand. It belongs to the caller and is not part of the project.
    std::unique_ptr<XKanduConsoleDevice> withoutDefinition()
    {
        auto device = std::make_unique<XKanduConsoleDevice>();
        device->XobjectInitialize();
        device->XsetName ("Bare");
        return device;
    }
}

class HalvorinBaseDeviceTest : public ModuleDeviceTest
{
};

TEST_F (HalvorinBaseDeviceTest, TheDefinitionAnswersOrTheirDefaults)
{
    auto* with = add<XKanduConsoleDevice> (dspConsole, "Console");
    auto without = withoutDefinition();
    // Base references let one set of functions ask both devices, and they keep the table to what
    // the base class offers.
    XHalvorinBaseDevice& a = *with;
    XHalvorinBaseDevice& b = *without;

    // Every answer is turned into text so that one table can hold names, flags and numbers: a flag
    // becomes "0" or "1", and a pair is joined as in "513/2". Component and owner ids are given as
    // the difference from the device's own id, so "0" holds whatever id was assigned. Without a
    // definition the answers are empty or 0, except that the architecture counts as fixed.
    const struct
    {
        const char* name;
        std::function<juce::String (XHalvorinBaseDevice&)> answer;
        const char* withDefinition;
        const char* withoutDefinition;
    } rows[] = {
        { "model name", [] (auto& d) { return d.XgetDeviceModelName(); }, "OLD_HV46900", "" },
        { "physical model", [] (auto& d) { return d.XgetPhysicalModelName(); }, "HV46900", "" },
        { "processor", [] (auto& d) { return d.XgetProcessorName(); }, "HALVORIN_469", "" },
        { "fixed architecture", [] (auto& d) { return juce::String ((int) d.XisFixedArchitecture()); }, "0", "1" },
        { "export", [] (auto& d) { return juce::String ((int) d.XcanExportDesign()); }, "1", "0" },
        { "import", [] (auto& d) { return juce::String ((int) d.XcanImportDesign()); }, "1", "0" },
        { "config map", [] (auto& d) { return juce::String ((int) d.XisConfigMappable()); }, "0", "0" },
        { "control map", [] (auto& d) { return juce::String ((int) d.XisControlMappable()); }, "0", "0" },
        { "audio IO", [] (auto& d) { return juce::String (d.XgetMaxAudioIO()); }, "16", "0" },
        { "network IO", [] (auto& d) { return juce::String (d.XgetMaxNetworkIO()); }, "16", "0" },
        { "logic IO", [] (auto& d) { return juce::String (d.XgetMaxLogicIO()); }, "16", "0" },
        { "control IO (default)", [] (auto& d) { return juce::String (d.XgetMaxControlIO()); }, "0", "0" },
        { "hardware module", [] (auto& d) { return juce::String (d.XgetHWModuleID()) + "/" + juce::String (d.XgetMaxHWChannel()); }, "513/2", "0/0" },
        { "system module", [] (auto& d) { return juce::String (d.XgetSysModuleID()) + "/" + juce::String (d.XgetMaxSysChannel()); }, "511/1", "0/0" },
        { "CPU module", [] (auto& d) { return juce::String (d.XgetCPUModuleID()) + "/" + juce::String (d.XgetMaxCPUChannel()); }, "514/1", "0/0" },
        { "DSP type", [] (auto& d) { return juce::String (d.XgetDSPDeviceType()); }, "0", "0" },
        { "slot 4", [] (auto& d) { return juce::String (d.XgetCardSlotValue (4, 0)) + "/" + juce::String (d.XgetCardSlotValue (4, 1)); }, "2/2", "0/0" },
        { "slot 2", [] (auto& d) { return juce::String (d.XgetCardSlotValue (2, 0)) + "/" + juce::String (d.XgetCardSlotValue (2, 1)); }, "16/16", "0/0" },
        { "slot 5", [] (auto& d) { return juce::String (d.XgetCardSlotValue (5, 0)) + "/" + juce::String (d.XgetCardSlotValue (5, 1)); }, "4/2", "0/0" },
        { "slot 3: the unmapped device's 0", [] (auto& d) { return juce::String (d.XgetCardSlotValue (3, 0)); }, "0", "0" },
        { "manufacturer (default)", [] (auto& d) { return d.XBaseDevice::XgetManufacturerName(); }, "Unknown", "Unknown" },
        { "device component id", [] (auto& d) { return juce::String ((int) d.XgetDeviceCompID() - d.XgetComponentID()); }, "0", "0" },
        { "owner id", [] (auto& d) { return juce::String (d.XgetOwnerDeviceID() - d.XgetComponentID()); }, "0", "0" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.answer (a), row.withDefinition) << row.name;
        EXPECT_EQ (row.answer (b), row.withoutDefinition) << row.name;
    }

    // The network view object: the device model's tile, or the generic one with a warning.
    log.clear();
    // The qualified name bypasses any override and asks the base's own version.
    EXPECT_EQ (b.XHalvorinBaseDevice::XgetNetworkViewGUIObjectID(), 410000);
    EXPECT_EQ (lines ("XgetNetworkViewGUIObjectID"),
               std::vector<std::string> { "WARNING|XHalvorinBaseDevice::XgetNetworkViewGUIObjectID: Cannot obtain Network "
                                          "View Object ID! Trying Generic Object" });
    // Only checked to be non-zero, which is enough to show that an id was found for the model.
    EXPECT_NE (a.XHalvorinBaseDevice::XgetNetworkViewGUIObjectID(), 0);

    // The points come from the definition: 2 audio, 4 logic, 16 network inputs.
    EXPECT_EQ (with->XgetNumberOfInputs(), 22);
    EXPECT_EQ (with->XgetNumberOfOutputs(), 20);
    EXPECT_EQ (without->XgetNumberOfInputs(), 0);
}

TEST_F (HalvorinBaseDeviceTest, AControlIPInUseGivesTheConflictTextWithTheDevicesName)
{
    auto* device = add<XKanduConsoleDevice> (dspConsole, "Front Desk");
    // A marker text: if it is still there after a call that found no conflict, the call did not
    // write to the message.
    juce::String message = "untouched";
    // Without a control IP the device uses no address, not even the empty one.
    EXPECT_FALSE (device->XcheckControlIPConflict ("10.0.0.5", message));
    EXPECT_FALSE (device->XcheckControlIPConflict ("", message));
    EXPECT_EQ (message, "untouched");
    ASSERT_TRUE (device->XsetControlIP ("10.0.0.5"));
    // The address in use is the beginning of this one, so a comparison by prefix would report a
    // false conflict.
    EXPECT_FALSE (device->XcheckControlIPConflict ("10.0.0.50", message));
    EXPECT_EQ (message, "untouched");
    // The device is asked about its own address and reports it as taken: the check makes no
    // exception for the device that holds it.
    EXPECT_TRUE (device->XcheckControlIPConflict ("10.0.0.5", message));
    EXPECT_EQ (message, "Device Config IP address 10.0.0.5 is being used by device Front Desk\n\nPlease enter another IP Address.");
}

TEST_F (HalvorinBaseDeviceTest, MappingUnmappingAndTheControlAddressMarkTheDeviceModified)
{
    // Makes the physical device known; otherwise the first row could not map.
    halvorinNetwork (rackId);
    auto* device = add<XKanduConsoleDevice> (dspConsole, "Console");
    // The rows run in this order on one device and build on each other: unmapping needs the
    // mapping before it, and clearing needs the address set before it.
    const struct
    {
        const char* name;
        std::function<bool()> change;
    } rows[] = {
        { "map", [&] { return device->XmapPhysicalDevice (rackId); } },
        { "unmap", [&] { return device->XunmapPhysicalDevice(); } },
        { "control IP", [&] { return device->XsetControlIP ("10.0.0.7"); } },
        { "clear control IP", [&] { return device->XclearControlIP(); } },
    };
    for (const auto& row : rows)
    {
        // Also removes the mark left by the row before. The fatal check after it makes sure that a
        // mark found later comes from this row's change.
        project->XsetModifiedRecursive (false);
        ASSERT_FALSE (device->XisModified());
        EXPECT_TRUE (row.change()) << row.name;
        EXPECT_TRUE (device->XisModified()) << row.name;
        // The mark must climb from the device to the project that holds it.
        EXPECT_TRUE (project->XisModified()) << row.name;
    }

    // A failed mapping marks nothing.
    project->XsetModifiedRecursive (false);
    // Id 43 belongs to no physical device, so the call returns false and must leave the device
    // unmarked.
    EXPECT_FALSE (device->XmapPhysicalDevice (rackId + 1));
    EXPECT_FALSE (device->XisModified());
}

TEST_F (HalvorinBaseDeviceTest, TheElementCarriesTheMappingAndALoadMapsPositiveKnownIds)
{
    halvorinNetwork (rackId);
    auto* device = add<XKanduConsoleDevice> (dspConsole, "Console");
    // An unmapped device writes neither attribute, rather than writing zero or an empty text.
    const auto plain = written ([&] (auto& out) { return device->XsaveXML (out, true, 0, false); });
    EXPECT_EQ (plain.find ("MAPPED_"), std::string::npos) << plain;

    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    ASSERT_TRUE (device->XsetControlIP ("10.0.0.7"));
    const auto text = written ([&] (auto& out) { return device->XsaveXML (out, true, 0, false); });
    // The search text runs from the space before the id to the last quote, so it also fixes the
    // order of the two attributes and that nothing stands between them.
    EXPECT_NE (text.find (" MAPPED_DEVICE_ID=\"42\" MAPPED_CONTROL_IP=\"10.0.0.7\""), std::string::npos) << text;

    const struct
    {
        const char* storedId;
        const char* controlIP;   // nullptr: absent
        bool mapped;
        juce::uint64 address;
    } rows[] = {
        { "42", "192.168.1.10", true, 0x0F000000C0A8010Aull },
        { "0", nullptr, false, 0x0F00000000000000ull },
        { "-42", "not an address", false, 0x0F00000000000000ull },
        { "77", nullptr, false, 0x0F00000000000000ull },   // no such physical device
        { "9223372036854775808", nullptr, false, 0x0F00000000000000ull },   // out of range
    };
    for (const auto& row : rows)
    {
        // A new device for each row, so no mapping or address is carried over. The first row also
        // shows that an id already mapped by the device above can be mapped again.
        auto copy = make<XKanduConsoleDevice> (dspConsole, "Copy", project.get());
        // Written by hand, because saving a device would not produce the negative, unknown and
        // oversized ids.
        juce::String element = "<KANDUCONSOLE_DEVICE DEF_ID=\"200000\" NAME=\"Copy\" MAPPED_DEVICE_ID=\"" + juce::String (row.storedId) + "\"";
        if (row.controlIP != nullptr)
            element << " MAPPED_CONTROL_IP=\"" << row.controlIP << "\"";
        element << "></KANDUCONSOLE_DEVICE>";
        auto parsed = XUtility::XreadXmlText (element, "test");
        ASSERT_NE (parsed, nullptr);
        // Cleared right before the load, so the mark checked below can only come from loading.
        project->XsetModifiedRecursive (false);
        // Loading succeeds in every row: an unusable id costs the device its mapping, not the
        // load.
        EXPECT_TRUE (copy->XloadXML (*parsed)) << row.storedId;
        EXPECT_EQ (copy->XisMapped(), row.mapped) << row.storedId;
        EXPECT_EQ (copy->XgetMappedDeviceID(), row.mapped ? rackId : 0) << row.storedId;
        // A positive id of no device found yet waits for that device.
        EXPECT_EQ (copy->XgetAwaitedDeviceID(), juce::String (row.storedId) == "77" ? 77u : 0u) << row.storedId;
        // Only a load that really maps leaves the device modified; the waiting id 77 does not.
        EXPECT_EQ (copy->XisModified(), row.mapped) << row.storedId;
        // The text is kept as it was stored, even "not an address", while the numeric address
        // below treats it as none.
        EXPECT_EQ (copy->XgetControlIP(), juce::String (row.controlIP != nullptr ? row.controlIP : "")) << row.storedId;
        EXPECT_EQ (copy->XgetControlAddress(), row.address) << row.storedId;
    }
}

TEST_F (HalvorinBaseDeviceTest, ManufacturerAndModelRowsAndTheBillOfMaterials)
{
    // Returns the collected rows. The check inside is an EXPECT because a fatal one cannot be used
    // in a function that returns a value.
    const auto rowsOf = [] (XHalvorinBaseDevice& d)
    {
        Rows r;
        EXPECT_TRUE (d.XgetPropertyList (r, true, true));
        return r.rows;
    };
    auto* with = add<XKanduConsoleDevice> (dspConsole, "Console");
    with->XsetManufacturer ("Mine");
    // With a definition both rows are read-only and show the definition's texts, although the
    // user's manufacturer "Mine" has been set. Without one, further down, the user's own texts
    // appear and can be edited.
    EXPECT_EQ (rowsOf (*with), (std::vector<std::string> { "20 ro Bernow", "42 ro Halvorin 469 DSP 2 x 2" }));
    auto without = withoutDefinition();
    without->XsetManufacturer ("Own");
    without->XsetModel ("M-1");
    EXPECT_EQ (rowsOf (*without), (std::vector<std::string> { "20 rw Own", "42 rw M-1" }));

    // The user's texts win in the bill of materials, else the definition's.
    with->XsetModel ("");
    // The casts give both entries one type, which the braced list needs. The first device now has
    // its own manufacturer and an empty model, so it covers both sources: "Mine" from the user and
    // the model from the definition, an empty text counting as not set.
    for (auto* device : { static_cast<XHalvorinBaseDevice*> (with), static_cast<XHalvorinBaseDevice*> (without.get()) })
    {
        XBOMData record;
        // Holds plain pointers and deletes nothing, so it can refer to the record on the stack.
        juce::Array<XBOMData*> list;
        bool added = false;
        int primary = 0, secondary = 0;
        device->XfillBOMList (&record, true, added, list, true, primary, secondary);
        EXPECT_EQ (*record.manufacturer, device == with ? "Mine" : "Own");
        EXPECT_EQ (*record.model, device == with ? "Halvorin 469 DSP 2 x 2" : "M-1");
        // The flag and the list have to agree: the record is reported as added and is really in
        // the list.
        EXPECT_TRUE (added && list.contains (&record));
    }
    log.clear();
    bool added = false;
    int primary = 0, secondary = 0;
    juce::Array<XBOMData*> list;
    // A null record must produce the one error line and return normally.
    with->XfillBOMList (nullptr, false, added, list, true, primary, secondary);
    EXPECT_EQ (lines ("XfillBOMList"), std::vector<std::string> { "ERROR|XHalvorinBaseDevice::XfillBOMList: null bomData" });
}

TEST_F (HalvorinBaseDeviceTest, TheDrawingShowsTheImageWithoutAMappingLine)
{
    // The definition's image, served as a picture the drawing can hold.
    const auto picture = XResources::XgetResourceData ("Mic_Symbol_png");
    // An empty picture would make the rest of the test meaningless, so it stops here.
    ASSERT_GT (picture.getSize(), 0u);
    // Serves the picture under the name that the definition gives. The length is passed explicitly
    // because the data can contain zero bytes, at which a plain C string would end.
    ServedResources servedImage { { { "Halvorin_DSP_png", std::string ((const char*) picture.getData(), picture.getSize()) } } };
    auto* device = add<XKanduConsoleDevice> (dspConsole, "Console");
    // Confirms that the device asks for exactly the name served above.
    ASSERT_EQ (device->XgetDeviceImageName(), "Halvorin_DSP_png");
    device->XsetBounds (100, 50, 250, 120);
    int pageX = 0, pageY = 0;
    FakeDXFPage page (3000, 2000);
    // Runs later, when the drawing is saved. It refers to local variables, which therefore have to
    // live until then, and it notes the origin that the page chose, since the expected position
    // depends on it.
    page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle)
    {
        pageX = x;
        pageY = y;
        juce::Point<int> origin (x, y), size (0, 0);
        EXPECT_TRUE (device->XwriteDXFEntities (s, origin, size, handle, 0x123456));
    };
    const auto drawing = morixtest::testHome().getChildFile ("console.dxf");
    ASSERT_TRUE (XDXFWriter::XsaveDXF ({ &page }, drawing.getFullPathName()));
    const auto result = morixtest::readDxfBack (drawing);
    ASSERT_TRUE (result.hasProperty ("entities")) << "python3-ezdxf did not read the drawing";
    EXPECT_EQ ((int) result["errors"], 0);
    // Counted so that a drawing without a picture fails, instead of passing because the checks in
    // the loop never ran.
    int images = 0;
    for (const auto& e : *result["entities"].getArray())
    {
        // The device is not mapped, so no text line starting with "Mac :" may appear.
        EXPECT_FALSE (e["type"].toString() == "MTEXT" && e["text"].toString().startsWith ("Mac :"));
        if (e["type"].toString() == "IMAGE")
        {
            ++images;
            // The reader gives the size in pixels and a scale; their product is the width in
            // drawing units.
            const double scale = (double) e.getProperty ("scale", {});
            const double width = scale * (double) e.getProperty ("pixels", {})[0];
            // The picture is centred in a box that starts 3 units inside the device and is 246
            // wide. With the device at 100, the middle lies at 100 + 3 + 123 = 226 from the page
            // origin.
            EXPECT_NEAR ((double) e.getProperty ("x", {}) + width / 2, pageX + 100 + 3 + 246 / 2.0, 1e-3);
            // The picture may be narrower than the box but never wider; the small margin allows
            // for rounding in the file.
            EXPECT_LE (width, 246 + 1e-3);
        }
    }
    EXPECT_EQ (images, 1);
    // The vertical position is noted but not compared; this keeps the compiler quiet about it.
    juce::ignoreUnused (pageY);
}

TEST_F (HalvorinBaseDeviceTest, NetworkAudioOutputsRefuseEmptyAndDuplicateLabels)
{
    auto* device = add<XKanduConsoleDevice> (dspConsole, "Console");
    // Gathers the points of one type in index order, from the inputs or the outputs, and passes
    // over null points. In this test type 2 selects network points and type 4 audio points.
    const auto pointsOfType = [] (XConnectivityComponent& c, bool inputs, int type)
    {
        std::vector<XIO*> result;
        const int n = inputs ? c.XgetNumberOfInputs() : c.XgetNumberOfOutputs();
        for (int i = 0; i < n; ++i)
            if (auto* p = inputs ? c.XgetInputPoint (i) : c.XgetOutputPoint (i); p != nullptr && p->XgetPointType() == type)
                result.push_back (p);
        return result;
    };
    const auto network = pointsOfType (*device, false, 2);
    const auto audio = pointsOfType (*device, false, 4);
    const auto networkInputs = pointsOfType (*device, true, 2);
    // Fatal checks, because the table below indexes into these lists, up to entry 1 for the
    // network outputs.
    ASSERT_EQ (network.size(), 16u);
    ASSERT_FALSE (audio.empty());
    ASSERT_FALSE (networkInputs.empty());
    // Sets labels straight on the points, so that one name is taken by a network output and
    // another by an audio output before the table starts.
    network[1]->XsetLabel ("Zone B");
    audio[0]->XsetLabel ("Zone C");

    // A refusal needs a network output and a label that is empty or held by a different network
    // output. Point 1 may therefore keep "Zone B", which point 0 may not take, and "Zone C" is
    // free because only an audio output has it. For a duplicate the message is text 225 followed
    // by the label.
    const struct
    {
        const char* name;
        XIO* point;
        const char* label;
        bool accepted;
        juce::String message;
    } rows[] = {
        { "empty", network[0], "", false, XgetMessageText (224) },
        { "another output's label", network[0], "Zone B", false, XgetMessageText (225) + "Zone B" },
        { "its own label again", network[1], "Zone B", true, "untouched" },
        { "a new label", network[0], "Zone A", true, "untouched" },
        { "the label of an audio output", network[0], "Zone C", true, "untouched" },
        { "an audio output may be empty", audio[0], "", true, "untouched" },
        { "a network input may take a duplicate", networkInputs[0], "Zone B", true, "untouched" },
    };
    for (const auto& row : rows)
    {
        // Reset for each row, so "untouched" proves that an accepted label writes no message.
        juce::String message = "untouched";
        const bool accepted = device->XpropagateConnection (true, row.point, nullptr, row.label, message);
        EXPECT_EQ (accepted, row.accepted) << row.name;
        EXPECT_EQ (message, row.message) << row.name;
    }
}

TEST_F (HalvorinBaseDeviceTest, DanteNamesLabelNetworkPointsBelowTheReportedCounts)
{
    auto* device = add<XKanduConsoleDevice> (dspConsole, "Console");
    auto bare = withoutDefinition();
    log.clear();
    // Values that no count can have. The unmapped device logs a warning and leaves both as they
    // are.
    int receive = -1, transmit = -1;
    device->XupdateDanteIONamesFromPhysicalDevice (receive, transmit);
    EXPECT_EQ (receive, -1);
    EXPECT_EQ (transmit, -1);
    EXPECT_EQ (lines ("XupdateDanteIONamesFromPhysicalDevice"),
               std::vector<std::string> { "WARNING|XHalvorinBaseDevice::XupdateDanteIONamesFromPhysicalDevice: NON Dante "
                                          "device called. Ignored" });

    // Reports two inputs and one output, while four channels of each are named below. The surplus
    // names make it visible where the labelling stops.
    morixtest::fakes::FakeDanteDeviceProxy proxy (
        morixtest::fakes::makeDanteRecord ("NAME=\"Box\" DANTE_NUM_IN=\"2\" DANTE_NUM_OUT=\"1\""));
    for (int k = 0; k < 4; ++k)
    {
        // Only transmit channel 1 gets a second name, "Lead", which is expected to win over "Tx
        // 1". Channel 0 has an empty one and falls back to "Tx 0".
        proxy.setReceive (k, "Rx " + juce::String (k), {}, 48000, false);
        proxy.setTransmit (k, "Tx " + juce::String (k), k == 1 ? "Lead" : "", 48000, true, false);
    }
    // The order matters: the device is initialized, then given to the manager under 0xD1, and only
    // then can the mapping find it by that id.
    auto* physical = new XDantePhysicalDevice (&proxy);
    physical->XobjectInitialize();
    ASSERT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (0xD1, physical));
    ASSERT_TRUE (device->XmapPhysicalDevice (0xD1));
    device->XupdateDanteIONamesFromPhysicalDevice (receive, transmit);
    // Both variables still held -1 before this call, so 2 and 1 were written by it.
    EXPECT_EQ (receive, 2);
    EXPECT_EQ (transmit, 1);

    // Channel index at most the count: inputs 0 to 2, outputs 0 and 1; audio and logic points untouched.
    const auto labels = [] (XConnectivityComponent& c, bool inputs)
    {
        // Lists at most five network points as index and label, which is enough to show the last
        // labelled one and the first left empty. The cast skips audio and logic points.
        std::vector<std::string> result;
        const int n = inputs ? c.XgetNumberOfInputs() : c.XgetNumberOfOutputs();
        for (int i = 0; i < n && result.size() < 5; ++i)
            if (auto* p = dynamic_cast<XSystemNetworkAudioIO*> (inputs ? c.XgetInputPoint (i) : c.XgetOutputPoint (i)))
                result.push_back (std::to_string (p->XgetDanteIndex()) + ":" + p->XgetLabel().toStdString());
        return result;
    };
    // With a count of 2 the indexes 0, 1 and 2 are labelled, and 3 stays empty although the proxy
    // has a name "Rx 3". With a count of 1 the outputs stop after index 1.
    EXPECT_EQ (labels (*device, true), (std::vector<std::string> { "0:Rx 0", "1:Rx 1", "2:Rx 2", "3:", "4:" }));
    EXPECT_EQ (labels (*device, false), (std::vector<std::string> { "0:Tx 0", "1:Lead", "2:", "3:", "4:" }));
    // Goes through all inputs, not just the first five, and expects every point that is not a
    // network point to be unlabelled still.
    for (int i = 0; i < device->XgetNumberOfInputs(); ++i)
        if (device->XgetInputPoint (i)->XgetPointType() != 2)
            EXPECT_EQ (device->XgetInputPoint (i)->XgetLabel(), "") << i;
    // The proxy goes with this test: its device leaves the manager first.
    XPhysicalDeviceManager::getInstance()->xremoveDevice (0xD1);
    // Lets messages that are already waiting be handled while the proxy and the device still
    // exist.
    morixtest::runMessageLoopFor (20);
}

TEST_F (HalvorinBaseDeviceTest, EditorsFollowTheFirstChild)
{
    // Each row fills a fresh device and states the return value, the number written to the kind
    // argument, the display orders of the pages that got an editor, and the log line, empty for
    // none. The first child decides the group: with a touch page first, orders 0 and 2 are edited
    // and the PC page at 1 is left out.
    const struct
    {
        const char* name;
        std::function<void (XBaseContainer&)> children;
        bool result;
        int kind;
        std::vector<int> editedOrders;
        juce::String line;
    } rows[] = {
        { "schematic", [] (auto& d) { d.XaddChild (XBaseObject::XcreateObject (130005, nullptr)); }, true, 0, { 0 }, "" },
        { "touch pages by display order, the controller's too, the PC page skipped",
          [] (auto& d)
          {
              addPage<XControlPanelTouchContainer> (d, "A");
              addPage<XControlPanelPCContainer> (d, "B");
              addPage<XDorvanControlPanelContainer> (d, "C");
          },
          true, 1, { 0, 2 }, "" },
        { "PC pages", [] (auto& d) { addPage<XControlPanelPCContainer> (d, "A"); addPage<XControlPanelPCContainer> (d, "B"); },
          true, 1, { 0, 1 }, "" },
        { "mini page", [] (auto& d) { addPage<XControlPanelMiniContainer> (d, "A"); }, true, 0, { 0 }, "" },
        { "web page first", [] (auto& d) { addPage<XControlPanelWebContainer> (d, "A"); },
          false, 0, {}, "ERROR|XHalvorinBaseDevice::XcreateObjectEditor: Not able to obtain child for device" },
        { "no child", [] (auto&) {}, false, 0, {},
          "ERROR|XHalvorinBaseDevice::XcreateObjectEditor: Not able to obtain child for device" },
    };
    for (const auto& row : rows)
    {
        // Made anew for each row, since the outcome depends on which child comes first.
        auto device = withoutDefinition();
        row.children (*device);
        log.clear();
        // Starts at a value that no row expects, so the 0 in the failing rows shows that the
        // argument is written even when no editor is made.
        int kind = -1;
        juce::Array<XBaseObject*> editors;
        EXPECT_EQ (device->XcreateObjectEditor (nullptr, &kind, &editors), row.result) << row.name;
        EXPECT_EQ (kind, row.kind) << row.name;
        EXPECT_EQ (editedOrders (editors), row.editedOrders) << row.name;
        EXPECT_EQ (lines ("XcreateObjectEditor"), row.line.isEmpty() ? std::vector<std::string>() : std::vector<std::string> { row.line.toStdString() }) << row.name;
        // The editors belong to the caller. They are deleted before the end of the turn destroys
        // the device whose pages they edit.
        for (auto* editor : editors)
            delete editor;
    }

    // One child at a time: a web page gets its editor, a stranger none.
    auto device = withoutDefinition();
    auto* web = addPage<XControlPanelWebContainer> (*device, "Web");
    auto* pc = addPage<XControlPanelPCContainer> (*device, "PC");
    // The casts give both pages the one type that the braced list needs.
    for (auto* child : { static_cast<XBaseObject*> (web), static_cast<XBaseObject*> (pc) })
    {
        // This editor too belongs to the caller, so it is held in an owning pointer.
        std::unique_ptr<XBaseObject> editor (device->XcreateObjectEditorForChild (nullptr, child));
        auto* fake = dynamic_cast<FakeEditor*> (editor.get());
        ASSERT_NE (fake, nullptr);
        // The editor must be attached to the page that was asked for, not simply to the first
        // child; the object id below shows that its kind follows the page's class.
        EXPECT_EQ (fake->edited, child);
        EXPECT_EQ (editor->XgetObjectID(), child == web ? 220013 : 220004);
    }
    log.clear();
    // Of the same class as the web page that got an editor above, but never added to the device.
    // The refusal therefore depends on being a child, not on the type.
    XControlPanelWebContainer stranger;
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_EQ (lines ("XcreateObjectEditorForChild"),
               std::vector<std::string> { "ERROR|XHalvorinBaseDevice->XcreateObjectEditorForChild: Child not found!" });
}

} // namespace halvorinbasedevicetest
