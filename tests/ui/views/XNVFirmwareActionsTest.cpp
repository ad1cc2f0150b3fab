// The firmware actions of the network-view tiles: the file patterns, the
// firmware-type checks and their log lines, the hand-over to the device and
// what the user sees of its answer.
#include "NVFirmwareFixture.h"
#include "devices/XDorvanControlPhysicalDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "ui/views/XNVDorvanDSPDeviceGUIComponent.h"
#include <functional>

using namespace nvtest;
namespace F = morixtest::fakes;
using Kind = XDialogs::Kind;

namespace
{
    using HalvorinDevice = RecordingFirmwareDevice<XHalvorinPhysicalDevice>;
    using ControlDevice = RecordingFirmwareDevice<XDorvanControlPhysicalDevice>;
    using DSPDevice = RecordingFirmwareDevice<XDorvanDSPPhysicalDevice>;
    using WallPanelDevice = RecordingFirmwareDevice<XDorvanDraskIOPhysicalDevice>;
    using KelpoDevice = RecordingFirmwareDevice<XKelpoPhysicalDevice>;

    // The wall panel logs under the DSP prefix and the Kelpo update under the control one, so
    // three prefixes cover five families.
    const char* const halvorinPrefix = "XNVHalvorinDeviceGUIComponent->XmodalDialogResultCallback ";
    const char* const controlPrefix = "XNVDorvanControlDeviceGUIComponent->XmodalDialogResultCallback ";
    const char* const dspPrefix = "XNVDorvanDSPDeviceGUIComponent->XmodalDialogResultCallback ";

    // Selects the recording device, proxy and record that tileOf combines; a new value needs its
    // own case there.
    enum class Family { halvorin, control, dsp, wallPanel, kelpo };

    // Lets tests call a tile's menu action directly and then read what was shown, logged and
    // handed to the device.
    class XNVFirmwareActions : public NVFirmwareFixture
    {
    protected:
        // The tile of a device of the family over a definition of the attributes.
        XNVDeviceGUIComponent& tileOf (Family family, const juce::String& attributes, bool online = true)
        {
            // Tests call this once per row, so the previous tile, device and proxy must go first.
            tile.reset();
            device.reset();
            proxy.reset();
            switch (family)
            {
                case Family::halvorin: makeDevice<HalvorinDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord(), attributes); break;
                case Family::control: makeDevice<ControlDevice, F::FakeDorvanControlDeviceProxy> (dorvanRecord(), attributes); break;
                case Family::dsp: makeDevice<DSPDevice, F::FakeDorvanDSPDeviceProxy> (dorvanRecord(), attributes); break;
                case Family::wallPanel: makeDevice<WallPanelDevice, F::FakeDorvanDraskIODeviceProxy> (dorvanRecord(), attributes); break;
                case Family::kelpo: makeDevice<KelpoDevice, F::FakeKelpoDeviceProxy> (dorvanRecord(), attributes); break;
            }
            auto& t = makeTile();
            setOnline (online);
            // Only what the action under test shows should count. The log, boxAnswer and the
            // firmware journal are not reset here; a test that depends on them does so itself.
            boxes.clear();
            choosers.clear();
            return t;
        }

        // The messages of the boxes shown so far.
        std::vector<juce::String> boxMessages() const
        {
            std::vector<juce::String> messages;
            for (auto& b : boxes)
                messages.push_back (b.message);
            return messages;
        }

        // A device definition of firmware type 7, which no library attribute gives.
        void useFirmwareType7()
        {
            // Call this after tileOf, which builds the proxy that receives the definition.
            auto made = std::make_unique<TypedDefinition>();
            auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"DEF\" FWUPGRADE=\"TRUE\"/>");
            made->XloadXML (element.get());
            // Set after the XML is loaded, so that loading cannot replace it.
            made->setFirmwareType (7);
            // The proxy gets the new pointer before the fixture takes over ownership. Moving made
            // does not change the object's address, so the pointer stays valid, and the proxy no
            // longer points at a definition the assignment may release.
            familyProxy()->XsetDeviceDefinitionCache (made.get());
            deviceDefinition = std::move (made);
        }
    };
}

// Every chooser of the tiles: its pattern, title, open mode and folder; the
// chosen file's folder becomes the last browsed one. A file that is not
// there is only logged, with its name alone.
TEST_F (XNVFirmwareActions, every_row_of_the_pattern_table_and_the_missing_file_line)
{
    struct Row
    {
        const char* what;
        Family family;
        const char* fwtype;
        // The item number as the menu shows it, such as 4 for "Firmware update" or 18 for
        // "Firmware Recovery".
        int action;
        const char* pattern;
        std::string missingLine;   // before the file name
    };
    // Recovery lines come from XperformPopupAction and not from the dialog callback, so these rows
    // spell out their own prefix. Kelpo's has "::" where the others have "->", and the comparison
    // is exact.
    const std::string recovery = "Cannot locate firmware recovery file: ";
    // For Halvorin, control and Kelpo the firmware type decides the pattern: img gives *.img, the
    // other types here *.zip. For the DSP and wall panel tiles the item decides: 4 and 5 give
    // *.zip, while 6, 7 and 18 give *.xfw even with an empty type.
    const std::vector<Row> rows {
        { "Halvorin update, img", Family::halvorin, "Halvorin_img", 4, "*.img", halvorinPrefix + std::string ("Cannot locate firmware file: ") },
        { "Halvorin update, zip", Family::halvorin, "Halvorin_zip", 4, "*.zip", halvorinPrefix + std::string ("Cannot locate firmware file: ") },
        { "Halvorin update, Android", Family::halvorin, "Android_zip", 4, "*.zip", halvorinPrefix + std::string ("Cannot locate firmware file: ") },
        { "control update, img", Family::control, "Halvorin_img", 4, "*.img", controlPrefix + std::string ("Cannot locate firmware file: ") },
        { "control update, Android", Family::control, "Android_zip", 4, "*.zip", controlPrefix + std::string ("Cannot locate firmware file: ") },
        { "control update, xfw type", Family::control, "Dorvan_xfw", 4, "*.zip", controlPrefix + std::string ("Cannot locate firmware file: ") },
        { "Kelpo update, zip", Family::kelpo, "Halvorin_zip", 4, "*.zip", controlPrefix + std::string ("Cannot locate firmware file: ") },
        { "DSP firmware update", Family::dsp, "Dorvan_xfw", 4, "*.zip", dspPrefix + std::string ("Cannot locate firmware file: ") },
        { "DSP all I/O cards", Family::dsp, "Dorvan_xfw", 5, "*.zip", dspPrefix + std::string ("Cannot locate firmware file: ") },
        { "DSP single I/O card", Family::dsp, "Dorvan_xfw", 6, "*.xfw", dspPrefix + std::string ("Cannot locate firmware file: ") },
        { "DSP front panel BIOS", Family::dsp, "", 7, "*.xfw", dspPrefix + std::string ("Cannot locate firmware file: ") },
        { "wall panel single card", Family::wallPanel, "", 6, "*.xfw", dspPrefix + std::string ("Cannot locate firmware file: ") },
        { "DSP network recovery", Family::dsp, "", 18, "*.xfw", "XNVDorvanDSPDeviceGUIComponent->XperformPopupAction " + recovery },
        { "wall panel network recovery", Family::wallPanel, "", 18, "*.xfw", "XNVDorvanDSPDeviceGUIComponent->XperformPopupAction " + recovery },
        { "Kelpo network recovery", Family::kelpo, "", 18, "*.xfw", "XNVKelpoDeviceGUIComponent::XperformPopupAction " + recovery },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto& t = tileOf (row.family, juce::String ("FWUPGRADE=\"TRUE\" FWTYPE=\"") + row.fwtype + "\"");
        // Read before the action, because choosing a file overwrites it. From the second row on it
        // is the folder of the row before: row1 must open in row0.
        const auto startFolder = XSystemSettings::XgetSystemSettings().browseFolder.get();
        // A folder of its own for each row, so a value left by the row before cannot satisfy the
        // browseFolder check.
        auto where = folder.getChildFile ("row" + juce::String (n++));
        where.createDirectory();
        // Only the folder is created, never the file, which is what leads to the missing-file
        // line.
        chosenFile = where.getChildFile ("missing.bin");
        // Cleared after the tile is built, so the log holds lines of the action alone.
        log.clear();

        // Items 4 of each family and 18 put a question first, so this test relies on the fixture's
        // initial boxAnswer being an acceptance.
        t.XperformPopupAction (row.action);
        // An assertion and not an expectation, because the lines below index choosers[0].
        ASSERT_EQ (choosers.size(), 1u);
        EXPECT_EQ (choosers[0].pattern, row.pattern);
        EXPECT_EQ (choosers[0].title, XgetMessageText (215));
        EXPECT_FALSE (choosers[0].save);
        EXPECT_EQ (choosers[0].startFolder.getFullPathName(), startFolder);
        EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), where.getFullPathName());
        // Comparing the whole list also proves that nothing else was logged, and that the folder
        // is left out of the line.
        EXPECT_EQ (debugLines(), std::vector<std::string> { row.missingLine + "missing.bin" });
        EXPECT_TRUE (calls().empty());
    }
}

TEST_F (XNVFirmwareActions, the_halvorin_update_asks_first_and_cancel_ends_it)
{
    auto& t = tileOf (Family::halvorin, "FWUPGRADE=\"TRUE\" FWTYPE=\"Halvorin_img\"");
    // 0 answers the question with cancel; 1 accepts it.
    boxAnswer = 0;
    t.XperformPopupAction (4);
    EXPECT_EQ (boxMessages(), std::vector<juce::String> { XgetMessageText (207) });
    EXPECT_EQ (boxes[0].kind, Kind::okCancel);
    EXPECT_TRUE (choosers.empty());
    EXPECT_TRUE (calls().empty());
}

TEST_F (XNVFirmwareActions, firmware_types_the_tiles_do_not_handle_are_logged_and_end_the_update)
{
    struct Row
    {
        Family family;
        const char* fwtype;   // null: type 7
        std::string line;
    };
    // The same type can be wrong for one family and right for another: Dorvan_xfw is invalid for
    // Halvorin, while the control tile opens a chooser for it.
    const std::vector<Row> rows {
        { Family::halvorin, "", halvorinPrefix + std::string ("FW Type NONE. Skip operation") },
        { Family::halvorin, "Dorvan_xfw", halvorinPrefix + std::string ("Invalid firmware type. Skip operation") },
        { Family::halvorin, nullptr, halvorinPrefix + std::string ("Unknow fw type : 7") },
        { Family::control, "", controlPrefix + std::string ("FW Type NONE. Skip operation") },
        { Family::control, nullptr, controlPrefix + std::string ("Unknow fw type : 7") },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        // A null type is written as an empty one here, only to keep the string valid; the
        // definition is replaced right after.
        auto& t = tileOf (row.family, juce::String ("FWUPGRADE=\"TRUE\" FWTYPE=\"") + (row.fwtype != nullptr ? row.fwtype : "") + "\"");
        if (row.fwtype == nullptr)
            useFirmwareType7();
        log.clear();
        t.XperformPopupAction (4);
        // The question comes before the type check, so it is shown even for a type that ends the
        // update. No chooser follows it.
        EXPECT_EQ (boxMessages(), std::vector<juce::String> { XgetMessageText (207) });
        EXPECT_EQ (debugLines(), std::vector<std::string> { row.line });
        EXPECT_TRUE (choosers.empty());
        EXPECT_TRUE (calls().empty());
    }
}

// The device gets (firmware type, upgrade kind 1, full path); its refusal
// is the warning box's text; a started Android package the notice 209.
TEST_F (XNVFirmwareActions, the_update_hands_the_image_to_the_device_and_shows_its_answer)
{
    struct Row
    {
        Family family;
        const char* fwtype;
        // The number the device receives for the attribute: Halvorin_img 1, Halvorin_zip 2,
        // Android_zip 3, Dorvan_xfw 4.
        int type;
        bool accepts;
        std::vector<juce::String> after;   // boxes after the question
    };
    // Acceptance is silent except for Android packages, which bring notice 209. A refusal shows
    // the device's own text whatever the type.
    const std::vector<Row> rows {
        { Family::halvorin, "Halvorin_img", 1, true, {} },
        { Family::halvorin, "Halvorin_zip", 2, true, {} },
        { Family::halvorin, "Android_zip", 3, true, { XgetMessageText (209) } },
        { Family::halvorin, "Halvorin_zip", 2, false, { "Image refused" } },
        { Family::control, "Dorvan_xfw", 4, true, {} },
        { Family::control, "Android_zip", 3, true, { XgetMessageText (209) } },
        { Family::kelpo, "Halvorin_img", 1, false, { "Image refused" } },
    };
    const auto file = image ("device.bin");
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.fwtype) + (row.accepts ? " accepted" : " refused"));
        auto& t = tileOf (row.family, juce::String ("FWUPGRADE=\"TRUE\" FWTYPE=\"") + row.fwtype + "\"");
        // The journal is shared by all rows, so it is emptied first; otherwise calls() would still
        // hold the upgrade of the row before. accepts must be set after this, since the reset
        // overwrites it.
        FirmwareJournal::get() = {};
        FirmwareJournal::get().accepts = row.accepts;
        chosenFile = file;
        t.XperformPopupAction (4);
        // The first row gives "upgrade 1 1 " and the path: type 1 for img, then upgrade kind 1.
        EXPECT_EQ (calls(), std::vector<std::string> { "upgrade " + std::to_string (row.type) + " 1 " + file.getFullPathName().toStdString() });
        auto expected = row.after;
        // The question always comes first, so an accepted Android package expects message 207 and
        // then 209.
        expected.insert (expected.begin(), XgetMessageText (207));
        EXPECT_EQ (boxMessages(), expected);
        // The second box exists only for a notice or a refusal. The size test also guards the
        // index, because a failed EXPECT_EQ above does not stop the row.
        if (boxes.size() == 2)
            EXPECT_EQ (XDialogs::XgetIcon (boxes[1]), row.accepts ? juce::MessageBoxIconType::InfoIcon : juce::MessageBoxIconType::WarningIcon);
    }
}

// Only "Firmware update" asks; each item hands its upgrade kind.
TEST_F (XNVFirmwareActions, the_dsp_tile_upgrades_with_the_kind_of_its_item)
{
    struct Row
    {
        Family family;
        int action;
        int kind;
        bool asks;
    };
    // Items 6 and 7 share kind 3, so the device cannot tell a single I/O card from the front panel
    // BIOS by the kind alone.
    const std::vector<Row> rows {
        { Family::dsp, 4, 2, true }, { Family::dsp, 5, 7, false }, { Family::dsp, 6, 3, false }, { Family::dsp, 7, 3, false },
        { Family::wallPanel, 4, 2, true }, { Family::wallPanel, 5, 7, false },
    };
    const auto file = image ("cards.bin");
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.action);
        // The Android type makes each accepted upgrade end in notice 209, whichever item started
        // it, so all rows can expect the same closing box.
        auto& t = tileOf (row.family, "FWUPGRADE=\"TRUE\" FWTYPE=\"Android_zip\"");
        FirmwareJournal::get() = {};
        chosenFile = file;
        t.XperformPopupAction (row.action);
        // The wall panel's tile must be an XNVDorvanDSPDeviceGUIComponent too, or this reference
        // cast throws.
        EXPECT_EQ (dynamic_cast<XNVDorvanDSPDeviceGUIComponent&> (t).XgetUpgradeKind(), row.kind);
        // For item 4 this is "upgrade 3 2 " and the path, for item 5 "upgrade 3 7 ": the type
        // stays and the kind follows the item.
        EXPECT_EQ (calls(), std::vector<std::string> { "upgrade 3 " + std::to_string (row.kind) + " " + file.getFullPathName().toStdString() });
        std::vector<juce::String> expected { XgetMessageText (209) };
        if (row.asks)
            expected.insert (expected.begin(), XgetMessageText (207));
        EXPECT_EQ (boxMessages(), expected);
    }

    // Cancel at the question ends the update; the kind is kept.
    auto& t = tileOf (Family::dsp, "FWUPGRADE=\"TRUE\"");
    FirmwareJournal::get() = {};
    boxAnswer = 0;
    t.XperformPopupAction (4);
    EXPECT_TRUE (choosers.empty());
    EXPECT_TRUE (calls().empty());
    // The kind is stored before the question is put, so cancelling leaves the 2 of item 4 in
    // place.
    EXPECT_EQ (dynamic_cast<XNVDorvanDSPDeviceGUIComponent&> (t).XgetUpgradeKind(), 2);

    // A refusal in the warning box.
    boxAnswer = 1;
    // The cancelled question is still in the list. Item 5 asks nothing, so after clearing, the
    // refusal is the only box and sits at index 0.
    boxes.clear();
    FirmwareJournal::get().accepts = false;
    chosenFile = file;
    t.XperformPopupAction (5);
    EXPECT_EQ (boxMessages(), std::vector<juce::String> { "Image refused" });
    EXPECT_EQ (XDialogs::XgetIcon (boxes[0]), juce::MessageBoxIconType::WarningIcon);
}

TEST_F (XNVFirmwareActions, the_dsp_tile_of_another_device_keeps_the_kind_and_does_nothing)
{
    makeDevice<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord(), "FWUPGRADE=\"TRUE\"");
    // The tile number forces a DSP tile onto a Halvorin device, a pairing tileOf never makes.
    auto& t = dynamic_cast<XNVDorvanDSPDeviceGUIComponent&> (makeTile (410008));
    chosenFile = image ("any.bin");
    for (int action : { 4, 5, 16, 18 })
        t.XperformPopupAction (action);
    // None of the four items may open a box or a chooser, and the kind still reads 7 afterwards.
    EXPECT_EQ (t.XgetUpgradeKind(), 7);
    EXPECT_TRUE (boxes.empty());
    EXPECT_TRUE (choosers.empty());
}

TEST_F (XNVFirmwareActions, network_recovery_asks_message_328_and_hands_its_kind)
{
    struct Row
    {
        Family family;
        int kind;
        bool accepts;
    };
    const auto file = image ("recovery.xfw");
    // The DSP and wall panel tiles recover with kind 4, Kelpo with 5. The refusing row shows that
    // the answer is reported for recovery as well.
    for (const auto& row : std::vector<Row> { { Family::dsp, 4, true }, { Family::wallPanel, 4, false }, { Family::kelpo, 5, true } })
    {
        SCOPED_TRACE (row.kind);
        // No attributes and no recovery status are needed, because the action is called directly
        // and the menu that would offer it is not consulted.
        auto& t = tileOf (row.family, {});
        FirmwareJournal::get() = {};
        FirmwareJournal::get().accepts = row.accepts;
        chosenFile = file;

        // The same tile is first cancelled and then accepted. The journal is not emptied in
        // between, so a recovery started by the cancelled pass would show up as an extra call in
        // the exact comparison below.
        boxAnswer = 0;
        t.XperformPopupAction (18);
        EXPECT_EQ (boxMessages(), std::vector<juce::String> { XgetMessageText (328) });
        EXPECT_TRUE (choosers.empty());

        boxAnswer = 1;
        // Drops the question of the cancelled pass, so that the list holds only what the accepted
        // one shows.
        boxes.clear();
        t.XperformPopupAction (18);
        EXPECT_EQ (calls(), std::vector<std::string> { "recover " + std::to_string (row.kind) + " " + file.getFullPathName().toStdString() });
        std::vector<juce::String> expected { XgetMessageText (328) };
        // An accepted recovery ends without a notice, unlike an accepted Android update, so the
        // question stays the only box.
        if (! row.accepts)
            expected.push_back ("Image refused");
        EXPECT_EQ (boxMessages(), expected);
    }
}
