// The Dorvan control tile (series mapping, association with the project's
// Dorvan DSP devices, the universal control panel export) and the
// Corvindale tile (mapping to its own model with found-flags).
#include "ViewsFixture.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "devices/XCorvindaleDSPDevice.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "project/XProjectContainer.h"
#include "records/XDeviceID.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeProjectDevice.h"
#include "text/XLocalisedText.h"
#include "ui/views/XCorvindaleDSPDeviceGUIComponent.h"
#include "ui/views/XDorvanControlDeviceGUIComponent.h"
#include <algorithm>
#include <map>

using namespace viewtest;
using morixtest::fakes::FakeNetworkDevice;

namespace
{
    using Lines = std::vector<std::string>;

    // Turns a menu into lines of text so that a whole menu can be compared in one check. A submenu
    // gives a "> " line and then its own items two spaces further in, through a call on itself. A
    // disabled item ends in " (off)" and a ticked one in " (ticked)", in that order.
    Lines describe (const juce::PopupMenu& menu, const std::string& indent = {})
    {
        Lines lines;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            // Separators are tested first, as they carry no id or text worth printing. A submenu's
            // own id is not printed either, only its heading.
            if (item.isSeparator)
                lines.push_back (indent + "-");
            else if (item.subMenu != nullptr)
            {
                lines.push_back (indent + "> " + item.text.toStdString());
                for (auto& line : describe (*item.subMenu, indent + "  "))
                    lines.push_back (line);
            }
            else
                lines.push_back (indent + std::to_string (item.itemID) + " " + item.text.toStdString()
                                 + (item.isEnabled ? "" : " (off)") + (item.isTicked ? " (ticked)" : ""));
        }
        return lines;
    }

    // The items expected below the tile's own in each menu checked here outside display mode 1.
    // They come last, so the expected lists are built as own items plus these.
    const Lines baseItems { "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back" };

    // The first list is taken by value, so the caller's constant stays as it was and can be joined
    // again.
    Lines join (Lines a, const Lines& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    // Answers the dialogs for the life of the object and keeps what they were asked. The
    // responders capture this object's address, so it must stay in place while they are installed.
    struct Boxes
    {
        Boxes()
        {
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                shown.push_back (r.message);
                // Each message box is answered with 1, whatever it asks.
                return 1;
            });
            XDialogs::XsetFileResponder ([this] (const XDialogs::FileRequest& r) -> std::optional<juce::File> {
                requests.push_back (r);
                // An empty choice stands for a cancelled file chooser. A test sets `choice` before
                // the action that opens the chooser.
                return choice;
            });
        }
        ~Boxes() { XDialogs::XresetResponder(); }
        std::vector<juce::String> shown;
        std::vector<XDialogs::FileRequest> requests;
        std::optional<juce::File> choice;
    };

    // Sets the super user flag for a scope and puts the earlier value back at its end. The
    // settings object is shared by the whole test program, so a flag left changed would alter the
    // menus of later tests.
    struct SuperUser
    {
        explicit SuperUser (bool on) : saved (XSystemSettings::XgetSystemSettings().superUser.load())
        {
            XSystemSettings::XgetSystemSettings().superUser = on;
        }
        ~SuperUser() { XSystemSettings::XgetSystemSettings().superUser = saved; }
        bool saved;
    };
}

// Builds tiles over project devices, with fake devices on the network to map them to. The tests
// read a tile's menu as text and then pick items by their numeric ids, without opening a menu on
// screen.
class ControlTileTest : public ViewsFixture
{
protected:
    void TearDown() override
    {
        // The order matters. Tiles go before the devices they show, and the Corvindale device is
        // unmapped while its network device still exists. The manager goes before `nets`, whose
        // proxies the physical devices handed to the manager were built on. The short message loop
        // runs let messages already posted arrive while their receivers' surroundings are still
        // there.
        views.clear();
        if (corvindale != nullptr)
            corvindale->XunmapPhysicalDevice();
        corvindale.reset();
        project.reset();
        morixtest::runMessageLoopFor (10);
        XPhysicalDeviceManager::deleteInstance();
        morixtest::runMessageLoopFor (10);
        nets.clear();
        ViewsFixture::TearDown();
    }

    // A device on the network whose identity record carries the id; the
    // manager holds it under `key` (the id unless given).
    XPhysicalDevice* network (juce::uint64 id, const juce::String& name, const juce::String& model, bool online,
                              juce::uint64 key = 0)
    {
        nets.push_back (std::make_unique<FakeNetworkDevice> (id, name, model));
        nets.back()->setOnline (online);
        // The last byte of the address is the low byte of the id, so id 0x1002 shows as
        // 00-1A-2B-3C-4D-02 in the menu texts. Two ids that differ only above the low byte would
        // get the same address.
        const juce::uint8 mac[6] = { 0x00, 0x1a, 0x2b, 0x3c, 0x4d, (juce::uint8) id };
        nets.back()->proxy->XgetDeviceID()->XsetMACAddress (mac);
        // The fake gives up its physical device here and the manager takes it, while the proxy
        // stays with the fake in `nets`. That is why `nets` may only be cleared after the manager
        // is deleted.
        auto* physical = nets.back()->physical.release();
        EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (key != 0 ? key : id, physical));
        return physical;
    }

    // A new project holding the control device and the DSP devices named.
    XDorvanControlDevice* newProject (const juce::StringArray& dspNames)
    {
        // Tiles of an earlier project point at its devices, so they go before the project is
        // replaced.
        views.clear();
        project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
        EXPECT_NE (project, nullptr);
        auto* control = dynamic_cast<XDorvanControlDevice*> (XBaseObject::XcreateObject (701012, project.get()));
        EXPECT_NE (control, nullptr);
        control->XsetName ("Touch");
        project->XaddChild (control);
        // These are bare pointers to devices of the project. Those of the earlier project are
        // dropped here, and the new ones are good only as long as the new project lives.
        dsps.clear();
        for (auto& name : dspNames)
        {
            auto* dsp = dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (701008, project.get()));
            EXPECT_NE (dsp, nullptr);
            dsp->XsetName (name);
            project->XaddChild (dsp);
            dsps.push_back (dsp);
        }
        return control;
    }

    // Makes a tile through the object factory from its view id, and checks that the factory gave
    // the class the test expects.
    template <class Tile>
    Tile& tileFor (XComponent* device, int viewId)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (viewId, &canvas, device));
        auto* tile = dynamic_cast<Tile*> (made.get());
        EXPECT_NE (tile, nullptr) << viewId;
        // Ownership moves from `made` to `views`, which keeps the tile until the next project or
        // the end of the test. The reference returned is good until then.
        made.release();
        views.emplace_back (tile);
        return *tile;
    }

    // Fills the tile's menu and gives it as lines. Item ids are positions in the candidate lists,
    // so the tests fill the menu before they pick a candidate, in places only for that effect.
    // Filling must answer true even when the menu stays empty, as it does in display mode 1.
    static Lines menuOf (XDeviceGUIComponent& tile)
    {
        juce::PopupMenu m;
        EXPECT_TRUE (tile.XfillPopupMenu (m));
        return describe (m);
    }

    // Declared ahead of the project and the tiles, so it is destroyed after them. SERIES_MODEL
    // holds two model names parted by a space, which the control tile reads as a list of two.
    morixtest::fakes::ScopedDeviceDefinitions definitions { {
        { 701012, "DESC=\"Touch panel\" CONF_MAP=\"TRUE\" SERIES_MODEL=\"CTL-A CTL-B\"" },
        { 701008, "DESC=\"Processor\"" },
        { 701500, "DESC=\"Corvindale processor\" PHYSICAL_MODEL=\"CV-1\" CONF_MAP=\"TRUE\"" } } };
    FakeViewCanvas canvas { 1000, 800 };
    std::unique_ptr<XProjectContainer> project;
    std::vector<XDorvanDSPDevice*> dsps;
    std::vector<std::unique_ptr<XBaseObject>> views;
    std::vector<std::unique_ptr<FakeNetworkDevice>> nets;
    std::unique_ptr<XCorvindaleDSPDevice> corvindale;
    Boxes boxes;
};

// The menu's shape depends on which kinds of candidate exist. With both kinds, one heading holds
// two submenus. With a single kind, its list sits directly under a heading of its own. With
// neither, a disabled item 1000 stands in for the list.
TEST_F (ControlTileTest, four_menu_cases_of_physical_devices_and_dsp_devices)
{
    // The export item would otherwise appear and change every expected list.
    SuperUser off (false);
    ASSERT_EQ (XgetUIText (827), "Physical Devices ...");
    ASSERT_EQ (XgetUIText (828), "Associate Vistap design with Dorvan DSP Devices ...");
    // Physical devices are numbered from 1000001 and DSP devices from 2000001, each in its own
    // range, so an id alone tells which list it belongs to.
    const struct
    {
        const char* name;
        bool physical, dsp;
        Lines items;
    } cases[] = {
        { "both", true, true,
          { "> Map Physical Device ...", "  > Physical Devices ...", "    1000001 Hall (CTL-B) <00-1A-2B-3C-4D-02> [OFF]",
            "  > Associate Vistap design with Dorvan DSP Devices ...", "    2000001 Main (Processor)",
            "    2000002 Annex (Processor)", "-" } },
        { "physical_only", true, false, { "> Map Physical Device ...", "  1000001 Hall (CTL-B) <00-1A-2B-3C-4D-02> [OFF]", "-" } },
        { "dsp_only", false, true,
          { "> Associate Vistap design with Dorvan DSP Devices ...", "  2000001 Main (Processor)",
            "  2000002 Annex (Processor)", "-" } },
        { "neither", false, false, { "> Map Physical Device ...", "  1000 No Device Available. (off)", "-" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The manager is a single shared object and would carry the device of the case before into
        // this one. It is deleted before the fakes whose proxies its devices use.
        XPhysicalDeviceManager::deleteInstance();
        morixtest::runMessageLoopFor (10);
        nets.clear();
        if (c.physical)
            network (0x1002, "Hall", "CTL-B", false);
        auto* control = newProject (c.dsp ? juce::StringArray { "Main", "Annex" } : juce::StringArray());
        auto& tile = tileFor<XDorvanControlDeviceGUIComponent> (control, 400009);
        EXPECT_EQ (menuOf (tile), join (c.items, baseItems));
        // The association candidates are the project's DSP devices, so their number does not
        // depend on whether a physical device is there.
        EXPECT_EQ (tile.XgetAssociationCandidates().size(), c.dsp ? 2 : 0);
    }
}

TEST_F (ControlTileTest, series_mapping_offers_both_models_first_model_first)
{
    SuperUser off (false);
    // Added with the CTL-B device first, though the menu lists the CTL-A one first. The third
    // device has a model outside the series and must not be listed.
    network (0x1002, "Hall", "CTL-B", false);
    network (0x1001, "Desk", "CTL-A", true);
    network (0x1003, "Rack", "OTHER", true);
    auto* control = newProject ({});
    auto& tile = tileFor<XDorvanControlDeviceGUIComponent> (control, 400009);
    EXPECT_EQ (tile.XgetSeriesModelNames(), juce::StringArray ({ "CTL-A", "CTL-B" }));
    const Lines listed { "> Map Physical Device ...", "  1000001 Desk (CTL-A) <00-1A-2B-3C-4D-01>",
                         "  1000002 Hall (CTL-B) <00-1A-2B-3C-4D-02> [OFF]", "-" };
    EXPECT_EQ (menuOf (tile), join (listed, baseItems));

    // An id read back from a project file without mapping: the device is not
    // mapped, yet its candidate is ticked, and choosing it unmaps.
    juce::XmlElement stored ("DORVAN_CONTROL_DEVICE");
    // The id is stored as decimal text, here "4098" for 0x1002.
    stored.setAttribute ("MAPPED_DEVICE_ID", juce::String (0x1002));
    ASSERT_TRUE (control->XloadXMLAttribute (stored));
    ASSERT_FALSE (control->XisMapped());
    ASSERT_EQ (control->XgetMappedDeviceID(), 0x1002u);
    auto ticked = listed;
    // Index 0 is the heading and index 1 Desk, so index 2 is Hall.
    ticked[2] += " (ticked)";
    EXPECT_EQ (menuOf (tile), join (ticked, baseItems));
    // 1000002 is the second candidate, Hall. Its id equals the stored one, so the item clears that
    // id instead of mapping the device.
    tile.XperformPopupAction (1000002);
    EXPECT_EQ (control->XgetMappedDeviceID(), 0u);

    // With no id stored any more, the first candidate, Desk, is mapped in the ordinary way.
    tile.XperformPopupAction (1000001);
    EXPECT_EQ (control->XgetMappedDeviceID(), 0x1001u);
    EXPECT_TRUE (control->XisMapped());
    auto mapped = listed;
    mapped[1] += " (ticked)";
    EXPECT_EQ (menuOf (tile), join (mapped, baseItems));
    // Teardown unmaps only the Corvindale device, so a control device left mapped is released
    // here, while the network device still exists.
    control->XunmapPhysicalDevice();
}

TEST_F (ControlTileTest, association_items_toggle_the_link_and_bad_indexes_only_log)
{
    SuperUser off (false);
    auto* control = newProject ({ "Main", "Annex" });
    auto& tile = tileFor<XDorvanControlDeviceGUIComponent> (control, 400009);
    // Fills the candidate list, so that 2000002 has a second DSP device to refer to.
    menuOf (tile);
    auto* annex = dsps[1];
    // Starts from a clear flag, so that a set one later can only come from the association.
    annex->XsetModified (false);
    // Counts change messages. They are delivered through the message loop and not at the call, so
    // the loop has to run before each look at the count.
    struct Changes : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    } changes;
    annex->addChangeListener (&changes);

    // 2000002 is the second DSP device, Annex. The link is kept by the DSP device, both as the
    // control's id and as the device itself, and both are checked.
    tile.XperformPopupAction (2000002);
    morixtest::runMessageLoopFor (10);
    EXPECT_EQ (changes.count, 1) << "the link sends one change message";
    EXPECT_TRUE (annex->XisLinkedControlDevice (control));
    EXPECT_TRUE (annex->XgetLinkedControlIDs().contains (control->XgetComponentID()));
    EXPECT_TRUE (annex->XgetLinkedControlDevices().contains (control));
    EXPECT_TRUE (annex->XisModified());
    EXPECT_FALSE (dsps[0]->XisLinkedControlDevice (control));
    const auto lines = menuOf (tile);
    EXPECT_NE (std::find (lines.begin(), lines.end(), "  2000002 Annex (Processor) (ticked)"), lines.end());
    EXPECT_NE (std::find (lines.begin(), lines.end(), "  2000001 Main (Processor)"), lines.end());

    // Ticked: the link goes from both lists.
    tile.XperformPopupAction (2000002);
    morixtest::runMessageLoopFor (10);
    EXPECT_EQ (changes.count, 2);
    EXPECT_FALSE (annex->XisLinkedControlDevice (control));
    EXPECT_FALSE (annex->XgetLinkedControlIDs().contains (control->XgetComponentID()));

    // Out of range: the level-4 line, nothing changes.
    log.clear();
    // 2000003 would be a third DSP device where there are two, and 1000001 a first physical device
    // where there are none. Both give the same log line.
    tile.XperformPopupAction (2000003);
    tile.XperformPopupAction (1000001);
    EXPECT_EQ (logged(), (Lines (2, "DEBUG|XDorvanControlDeviceGUIComponent->XperformPopupAction Unable to map device : ")));
    EXPECT_FALSE (annex->XisLinkedControlDevice (control));
    EXPECT_FALSE (dsps[0]->XisLinkedControlDevice (control));
    // Gives a change message time to arrive, so that an unchanged count means none was sent.
    morixtest::runMessageLoopFor (10);
    EXPECT_EQ (changes.count, 2);

    // The id list names the control device already (read back from the
    // project, the device list not rebuilt yet): nothing is added.
    juce::XmlElement linked ("DORVAN_DSP_DEVICE");
    linked.setAttribute ("VISTAP_ID", juce::String (control->XgetComponentID()));
    ASSERT_TRUE (annex->XloadXMLAttribute (linked));
    // Cleared after the attribute is read, so that the check below sees only what the action does.
    annex->XsetModified (false);
    menuOf (tile);
    tile.XperformPopupAction (2000002);
    morixtest::runMessageLoopFor (10);
    EXPECT_EQ (changes.count, 2);
    EXPECT_FALSE (annex->XisLinkedControlDevice (control));
    // The ids are held in 16 bits, hence the cast. One entry shows that the id was neither doubled
    // nor removed.
    EXPECT_EQ (annex->XgetLinkedControlIDs(), juce::Array<juce::uint16> { (juce::uint16) control->XgetComponentID() });
    EXPECT_TRUE (annex->XgetLinkedControlDevices().isEmpty());
    EXPECT_FALSE (annex->XisModified());
    // The listener is a local object, while the device lives on until teardown, so it has to be
    // taken off before the test ends.
    annex->removeChangeListener (&changes);
}

TEST_F (ControlTileTest, export_item_only_for_super_users_outside_display_mode_1)
{
    auto* control = newProject ({});
    auto& tile = tileFor<XDorvanControlDeviceGUIComponent> (control, 400009);
    const Lines mapping { "> Map Physical Device ...", "  1000 No Device Available. (off)", "-" };
    {
        // Kept in a block of its own, so that the flag is back to its earlier value before the
        // next object saves it.
        SuperUser off (false);
        EXPECT_EQ (menuOf (tile), join (mapping, baseItems));
    }
    SuperUser on (true);
    // The export item brings its own separator and stands between the mapping part and the common
    // items.
    EXPECT_EQ (menuOf (tile), join (join (mapping, { "61 Export Universal Control Panel", "-" }), baseItems));
    // Display mode 1 empties the menu altogether: the common items go too, even for a super user.
    tile.XsetDisplayMode (1, true);
    EXPECT_EQ (menuOf (tile), Lines {});
}

TEST_F (ControlTileTest, export_writes_a_readable_file_or_reports_the_failure)
{
    SuperUser on (true);
    auto* control = newProject ({});
    auto& tile = tileFor<XDorvanControlDeviceGUIComponent> (control, 400009);
    auto& settings = XSystemSettings::XgetSystemSettings();
    // The export changes this shared setting, so the value is kept and put back at the end.
    const auto savedFolder = settings.browseFolder.get();
    const auto start = morixtest::testHome().getChildFile ("start");
    settings.browseFolder = start.getFullPathName();

    // Cancelled: nothing written, no box.
    tile.XperformPopupAction (61);
    // Asserted and not just expected, because the lines below read the first request.
    ASSERT_EQ (boxes.requests.size(), 1u);
    EXPECT_EQ (boxes.requests[0].title, XgetMessageText (135));
    EXPECT_EQ (boxes.requests[0].title, "Please select the file to save design to.");
    EXPECT_EQ (boxes.requests[0].pattern, "*.xml");
    EXPECT_TRUE (boxes.requests[0].save);
    // The chooser opens in the folder the settings name.
    EXPECT_EQ (boxes.requests[0].startFolder, start);
    EXPECT_TRUE (boxes.shown.empty());

    const auto target = morixtest::testHome().getChildFile ("exports/universal.xml");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    boxes.choice = target;
    tile.XperformPopupAction (61);
    ASSERT_TRUE (target.existsAsFile());
    EXPECT_EQ (boxes.shown, std::vector<juce::String> { "Successfully saved device design to file" });
    // A successful export makes the chosen file's folder the new browse folder.
    EXPECT_EQ (juce::String (settings.browseFolder.get()), target.getParentDirectory().getFullPathName());
    // An outside parser judges the file, so xmllint has to be installed where the tests run. Its
    // exit code is 0 only if the file is well-formed XML.
    juce::ChildProcess lint;
    ASSERT_TRUE (lint.start (juce::StringArray { "xmllint", "--noout", target.getFullPathName() }));
    // Output is read to its end before the wait, so that the child cannot stall on a full pipe.
    lint.readAllProcessOutput();
    ASSERT_TRUE (lint.waitForProcessToFinish (30000));
    EXPECT_EQ (lint.getExitCode(), 0u);

    // A folder that does not exist: the failure box.
    boxes.shown.clear();
    // The parent folder is not made here, unlike the one for the first target, so the file cannot
    // be opened for writing.
    boxes.choice = morixtest::testHome().getChildFile ("missing/folder/universal.xml");
    tile.XperformPopupAction (61);
    EXPECT_EQ (boxes.shown, std::vector<juce::String> { "Error saving device design to file. Please retry." });
    settings.browseFolder = savedFolder;
}

// --- the Corvindale tile -------------------------------------------------------------------------

// The Corvindale device names the model of the device it is mapped to (none
// while unmapped); its tile offers the devices of that model.
TEST_F (ControlTileTest, corvindale_candidates_flags_ticks_and_refusals)
{
    // Made without a project as its parent; the fixture holds it and unmaps it at teardown.
    corvindale.reset (dynamic_cast<XCorvindaleDSPDevice*> (XBaseObject::XcreateObject (701500, nullptr)));
    ASSERT_NE (corvindale, nullptr);
    auto& device = *corvindale;
    device.XsetName ("Corv");
    ASSERT_TRUE (device.XisConfigMappable());
    network (0x1001, "Stage", "CORV-1", true);
    network (0x1002, "Booth", "CORV-1", false);
    network (0x1003, "Touch", "CTL-A", true);
    // Listed by the manager under another id than its record's: not found by that id.
    network (0x1004, "Ghost", "CORV-1", true, 0x1005);
    auto& tile = tileFor<XCorvindaleDSPDeviceGUIComponent> (&device, 400015);
    const Lines none { "> Map Physical Device ...", "  1000 No Device Available. (off)", "-" };
    // While unmapped, the device names no model. Each device on the network names one, so none of
    // them matches and the list is empty.
    EXPECT_EQ (menuOf (tile), join (none, baseItems));

    // Mapping gives the device the model CORV-1, which decides the candidates from here on, and
    // not the CV-1 of its definition.
    ASSERT_TRUE (device.XmapPhysicalDevice (0x1001));
    ASSERT_EQ (device.XgetDeviceModelName(), "CORV-1");
    const auto lines = menuOf (tile);
    const auto& candidates = tile.XgetMappingCandidates();
    // Stage, Booth and Ghost share the model; Touch does not. Ghost counts as a candidate although
    // no item can be made for it.
    ASSERT_EQ (candidates.size(), 3);
    ASSERT_EQ (tile.XgetCandidateFlags().size(), 3);
    // One item per device found, at 1000001 + its index in the manager's
    // order; the one not found leaves a gap and a clear flag.
    const std::map<juce::uint64, std::string> texts { { 0x1001, "Stage <00-1A-2B-3C-4D-01> (ticked)" },
                                                      { 0x1002, "Booth <00-1A-2B-3C-4D-02> [OFF]" } };
    Lines expected { "> Map Physical Device ..." };
    for (int i = 0; i < candidates.size(); ++i)
    {
        // Ghost's record says 0x1004 but the manager holds it under 0x1005, so looking up the
        // candidate's id finds nothing.
        const bool found = candidates[i] != 0x1004;
        EXPECT_EQ (tile.XgetCandidateFlags()[i], found ? 1 : 0) << i;
        // The id follows the position in the candidate list and not the number of items shown.
        // Were Ghost second of the three, the items would be 1000001 and 1000003.
        if (found)
            expected.push_back ("  " + std::to_string (1000001 + i) + " " + texts.at (candidates[i]));
    }
    expected.push_back ("-");
    EXPECT_EQ (lines, join (expected, baseItems));

    // The mapped, present device's item unmaps.
    const int stage = candidates.indexOf (0x1001);
    tile.XperformPopupAction (1000001 + stage);
    EXPECT_EQ (device.XgetMappedDeviceID(), 0u);
    EXPECT_FALSE (device.XisMapped());

    log.clear();
    // 1000004 is position 3, one past the last of the three candidates. 1000 is the disabled
    // item's id, which lies outside the candidate range and gives only the general log line.
    tile.XperformPopupAction (1000004);
    tile.XperformPopupAction (1000);
    EXPECT_EQ (logged(), (Lines { "DEBUG|XCorvindaleDSPDeviceGUIComponent->XperformPopupAction Unable to map device : ",
                                  "DEBUG|XCorvindaleDSPDeviceGUIComponent->XperformPopupAction ID pressed : 1000" }));
    tile.XsetDisplayMode (1, true);
    EXPECT_EQ (menuOf (tile), Lines {});
}

TEST_F (ControlTileTest, corvindale_ticks_only_a_mapping_to_a_present_device)
{
    corvindale.reset (dynamic_cast<XCorvindaleDSPDevice*> (XBaseObject::XcreateObject (701500, nullptr)));
    ASSERT_NE (corvindale, nullptr);
    auto& device = *corvindale;
    // A device whose record names no model is a candidate of an unmapped
    // Corvindale device (which names none either).
    network (0x2001, "Bare", "", true);
    auto& tile = tileFor<XCorvindaleDSPDeviceGUIComponent> (&device, 400015);

    // The id read back from a project file, not mapped: no tick, and the
    // item maps rather than unmaps.
    juce::XmlElement stored ("CORVINDALE_DSP_DEVICE");
    // Stored as decimal text, "8193" for 0x2001.
    stored.setAttribute ("MAPPED_DEVICE_ID", juce::String (0x2001));
    ASSERT_TRUE (device.XloadXMLAttribute (stored));
    ASSERT_EQ (device.XgetMappedDeviceID(), 0x2001u);
    ASSERT_FALSE (device.XisMapped());
    const Lines plain { "> Map Physical Device ...", "  1000001 Bare <00-1A-2B-3C-4D-01>", "-" };
    // Here a stored id alone gives no tick, unlike on the control tile, where the matching
    // candidate is ticked without a mapping.
    EXPECT_EQ (menuOf (tile), join (plain, baseItems));
    tile.XperformPopupAction (1000001);
    EXPECT_TRUE (device.XisMapped());
    EXPECT_EQ (device.XgetMappedDeviceID(), 0x2001u);

    const Lines ticked { "> Map Physical Device ...", "  1000001 Bare <00-1A-2B-3C-4D-01> (ticked)", "-" };
    // The mapped device's model is empty as well, so the candidate stays in the list after mapping
    // and now carries the tick.
    EXPECT_EQ (menuOf (tile), join (ticked, baseItems));
    // The same item id now unmaps, and the stored id is cleared with the mapping.
    tile.XperformPopupAction (1000001);
    EXPECT_FALSE (device.XisMapped());
    EXPECT_EQ (device.XgetMappedDeviceID(), 0u);
}
