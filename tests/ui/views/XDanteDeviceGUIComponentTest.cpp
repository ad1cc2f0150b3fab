/*
 * Checks the tile that shows a Dante device of a design: its popup menu, the choice of a network
 * device to map, and the dialog that sets the control IP. The fixture builds a project with two
 * devices, a canvas and a tile, while fake proxies registered with the device manager play the
 * network. Tests drive the tile by menu item id, press the dialog's buttons, let the message loop
 * settle, then read the outcome from the device, the recorded message boxes or the log.
 */
#include "ViewsFixture.h"
#include "core/app/XDialogs.h"
#include "devices/XDanteDevice.h"
#include "devices/XDantePhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "project/XProjectContainer.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "records/XDanteDeviceID.h"
#include "records/XDeviceGenericParameterID.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleDeviceIPMappingDialog.h"
#include "ui/app/XConsoleDeviceIPMappingScreen.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/views/XDanteDeviceGUIComponent.h"
#include <algorithm>

using namespace viewtest;
namespace F = morixtest::fakes;

namespace
{
    // A Dante device of the design whose capabilities, Dante counts and
    // driver the test sets (no definition library is needed).
    class TestDante : public XDanteDevice
    {
    public:
        bool XisConfigMappable() override { return mappable; }
        bool XisControlMappable() override { return ipCapable; }
        // Answers for kind 2 alone, where direction 0 gives the input count and any other
        // direction the output count. Other kinds give 0. With the defaults, (2, 0) and (2, 1)
        // both give 8.
        int XgetCardSlotValue (int kind, int direction) override
        {
            return kind == 2 ? (direction == 0 ? inputs : outputs) : 0;
        }
        XDeviceGenericParameterID* XgetDeviceGenericParameterID() override { return withDriver ? &store : nullptr; }
        void* XgetControlProtocolData() override { return withDriver ? &list : nullptr; }
        using XBaseDevice::xsetStoredMappedDeviceID;

        bool mappable = true;
        bool ipCapable = true;
        bool withDriver = false;
        int inputs = 8, outputs = 8;
        XDeviceGenericParameterID store;
        juce::Array<XGenericParamDefinition*> list;
    };

    // A project with its two Dante devices: the address query is the project's own.
    XProjectContainer* makeProject()
    {
        return dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr));
    }

    // Hands a new device over to the project and returns a reference for the test to use. The
    // project deletes the device, so the reference ends with the project.
    TestDante& adopt (XProjectContainer& project, TestDante* device)
    {
        device->XsetParent (&project);
        project.XaddChild (device);
        return *device;
    }

    // Flattens a menu to one string per entry so that a whole menu compares in a single
    // expectation. Submenus recurse with two more spaces of indent: item 999, two levels down,
    // starts with four spaces. A disabled and ticked entry ends in " (off) (ticked)".
    void describe (const juce::PopupMenu& menu, std::vector<std::string>& lines, const std::string& indent = {})
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            if (item.isSeparator)
                lines.push_back (indent + "-");
            else if (item.subMenu != nullptr)
            {
                lines.push_back (indent + "> " + item.text.toStdString());
                describe (*item.subMenu, lines, indent + "  ");
            }
            else
                lines.push_back (indent + std::to_string (item.itemID) + " " + item.text.toStdString()
                                 + (item.isEnabled ? "" : " (off)") + (item.isTicked ? " (ticked)" : ""));
        }
    }

    class DanteTileTest : public ViewsFixture
    {
    protected:
        void SetUp() override
        {
            ViewsFixture::SetUp();
            // Each message box is recorded and answered with 1 at once, so no test waits for a
            // click.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r.message.toStdString());
                return 1;
            });
            device.XsetName ("Stage");
            other.XsetName ("Other");
            other.XsetControlIP ("10.0.0.9");
            tile = addedView<XDanteDeviceGUIComponent> (&device, canvas);
        }

        // Goes from user to used: the dialog closes while the tile can still receive its result,
        // the tile goes before the device it shows, and the device is unmapped while the project
        // still keeps it alive. The manager is deleted before the proxies because its devices were
        // built on raw proxy pointers. The short run of the message loop between them delivers
        // what is still queued while the proxies exist.
        void TearDown() override
        {
            closeDialog();
            tile.reset();
            device.XunmapPhysicalDevice();
            project.reset();   // the devices go with it
            XPhysicalDeviceManager::deleteInstance();
            morixtest::runMessageLoopFor (10);
            proxies.clear();
            XdestroyAllDialogs();
            XDialogs::XresetResponder();
            ViewsFixture::TearDown();
        }

        // A Dante device on the network with the counts, held by the manager.
        void dante (juce::uint64 id, const juce::String& name, int in, int out, bool online)
        {
            // One interface whose address ends in the device id's low byte.
            const auto mac = "00-1D-C1-0A-0B-" + juce::String::toHexString ((int) (id & 0xff)).paddedLeft ('0', 2).toUpperCase();
            auto* record = F::makeDanteRecord ("NAME=\"" + name + "\" DANTE_NUM_IN=\"" + juce::String (in)
                                               + "\" DANTE_NUM_OUT=\"" + juce::String (out)
                                               + "\" DANTE_NUM_INTERFACE=\"1\" DANTE_MAC_ADDRESS_0=\"" + mac + "\"");
            record->XsetDeviceID (id);
            // The proxy sits behind a unique_ptr, so the raw pointer given to the physical device
            // stays valid when the vector grows.
            proxies.push_back (std::make_unique<F::FakeDanteDeviceProxy> (record));
            proxies.back()->XobjectInitialize();
            proxies.back()->XsetOnlineFlag (online);
            auto* physical = new XDantePhysicalDevice (proxies.back().get());
            physical->XobjectInitialize();
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, physical));
        }

        // Building the menu also fills the tile's candidate list, which later item ids index. A
        // test that chooses a mapping item therefore calls this first.
        std::vector<std::string> menu()
        {
            juce::PopupMenu m;
            EXPECT_TRUE (tile->XfillPopupMenu (m));
            std::vector<std::string> lines;
            describe (m, lines);
            return lines;
        }

        juce::Component* openDialog() { return juce::Component::getCurrentlyModalComponent(); }

        // Needs both checks: the dialog object outlives its closing, so its existence alone does
        // not mean that it is on screen. A triggered click is delivered through the message loop,
        // hence the settle before returning.
        void closeDialog()
        {
            if (auto* d = XConsoleDeviceIPMappingDialog::XgetInstanceIfExists(); d != nullptr && openDialog() != nullptr)
            {
                d->XgetCancelButton().triggerClick();
                morixtest::settle();
            }
        }

        std::vector<std::string> boxes;
        std::unique_ptr<XProjectContainer> project { makeProject() };
        // Initialised from the project, so the project must stay declared above both devices.
        TestDante& device = adopt (*project, new TestDante());
        TestDante& other = adopt (*project, new TestDante());
        std::vector<std::unique_ptr<F::FakeDanteDeviceProxy>> proxies;
        F::FakeViewCanvas canvas { 1000, 800 };
        std::unique_ptr<XDanteDeviceGUIComponent> tile;
    };
}

TEST_F (DanteTileTest, view_id_400007_makes_the_dante_tile)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (400007, &canvas, &device));
    auto* view = dynamic_cast<XDanteDeviceGUIComponent*> (made.get());
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->XgetProjectDevice(), &device);
}

// Takes one tile through five menus by switching the device's capabilities, counts and address and
// the display mode. The tile is not rebuilt, so each menu has to read the device afresh.
TEST_F (DanteTileTest, the_menu_offers_dante_devices_of_equal_counts_and_the_control_ip)
{
    dante (0x21, "Box A", 8, 8, true);
    dante (0x22, "Wide", 8, 16, true);
    dante (0x23, "Box B", 8, 8, false);
    ASSERT_TRUE (device.XmapPhysicalDevice (0x23));

    // Wide has 16 outputs against the device's 8, so it is left out and uses up no number: Box A
    // is 1000001 and Box B 1000002. Box B is offline, which adds [OFF] but keeps it on offer, and
    // the tick shows it as mapped.
    const std::vector<std::string> both {
        "> Map Physical Device ...",
        "  > Dante Device Mapping",
        "    1000001 Box A <00-1D-C1-0A-0B-21>",
        "    1000002 Box B <00-1D-C1-0A-0B-23> [OFF] (ticked)",
        "  > Universal Control IP setting",
        "    999 Setup IP Address ...",
        "-",
        "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back",
    };
    EXPECT_EQ (menu(), both);
    EXPECT_EQ (tile->XgetMappingCandidates().size(), 2);

    // With mapping off, the mapping submenu goes while the IP submenu stays. A set address changes
    // the text of item 999 and ticks it.
    device.XsetControlIP ("192.168.1.20");
    device.mappable = false;
    const std::vector<std::string> ipOnly {
        "> Map Physical Device ...",
        "  > Universal Control IP setting",
        "    999 (192.168.1.20) - Change IP setting ... (ticked)",
        "-",
        "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back",
    };
    EXPECT_EQ (menu(), ipOnly);

    device.mappable = true;
    device.ipCapable = false;
    device.inputs = 2;
    const std::vector<std::string> none {
        "> Map Physical Device ...",
        "  > Dante Device Mapping",
        "    1000 No Device Available. (off)",
        "-",
        "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back",
    };
    EXPECT_EQ (menu(), none);

    device.mappable = false;
    EXPECT_EQ (menu(), (std::vector<std::string> { "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back" }));

    device.mappable = true;
    tile->XsetDisplayMode (1, true);
    EXPECT_EQ (menu(), std::vector<std::string> {});
}

// Choosing a candidate maps it, choosing another replaces it, and choosing the one whose id the
// device already holds clears the mapping. The second half shows that the held id decides this,
// not whether the device counts as mapped.
TEST_F (DanteTileTest, choosing_the_mapped_candidate_unmaps_even_when_it_is_gone)
{
    dante (0x21, "Box A", 8, 8, true);
    dante (0x22, "Box B", 8, 8, true);
    menu();
    tile->XperformPopupAction (1000002);
    EXPECT_EQ (device.XgetMappedDeviceID(), 0x22u);
    tile->XperformPopupAction (1000001);
    EXPECT_EQ (device.XgetMappedDeviceID(), 0x21u);

    // An id kept from a saved project, its device not mapped: its candidate unmaps.
    device.XunmapPhysicalDevice();
    // The id is now 0x22 while nothing is mapped. Choosing 1000002 has to end at 0; a choice
    // judged by XisMapped would map 0x22 again.
    device.xsetStoredMappedDeviceID (0x22);
    ASSERT_FALSE (device.XisMapped());
    tile->XperformPopupAction (1000002);
    EXPECT_EQ (device.XgetMappedDeviceID(), 0u);
    EXPECT_FALSE (device.XisMapped());

    tile->XperformPopupAction (1000003);
    EXPECT_EQ (device.XgetMappedDeviceID(), 0u);
    const auto lines = logged();
    EXPECT_NE (std::find_if (lines.begin(), lines.end(),
                             [] (const std::string& line) {
                                 return line.find ("XDanteDeviceGUIComponent->XperformPopupAction Unable to map device : ")
                                        != std::string::npos;
                             }),
               lines.end());
}

// Item 999 end to end: the dialog opens bound to the device, the address the
// user leaves in it on Ok or Cancel is applied as the rows say.
TEST_F (DanteTileTest, the_control_ip_dialog_applies_the_address)
{
    const auto inUse = XgetMessageText (233) + "10.0.0.9" + XgetMessageText (234) + "Other" + XgetMessageText (235);
    EXPECT_EQ (inUse, "Device Config IP address 10.0.0.9 is being used by device Other\n\nPlease enter another IP Address.");
    const struct
    {
        const char* before;
        const char* entered;   // null: Cancel
        const char* after;
        bool modified;
        std::string box;       // empty: none, and the dialog is closed
    } cases[] = {
        { "10.0.0.5", nullptr, "10.0.0.5", false, {} },
        { "", "", "", true, {} },
        { "10.0.0.5", "", "", true, {} },
        { "10.0.0.5", "10.0.0.5", "10.0.0.5", true, {} },
        { "10.0.0.5", "300.1.1.1", "10.0.0.5", false, XgetMessageText (53).toStdString() },
        { "10.0.0.5", "10.0.0.9", "10.0.0.5", false, inUse.toStdString() },
        { "", "10.0.0.7", "10.0.0.7", true, {} },
    };

    // Every result the dialog sends, by dialog id, for as long as the test runs.
    struct Codes : XModalDialogResultListener
    {
        // Registers itself for its own lifetime, so a fatal assertion that leaves the test early
        // still removes the listener.
        Codes() { XaddModalDialogResultListener (this); }
        ~Codes() override { XremoveModalDialogResultListener (this); }
        void XmodalDialogResultCallback (int dialogId, int result) override { seen.emplace_back (dialogId, result); }
        std::vector<std::pair<int, int>> seen;
    } codes;

    for (const auto& c : cases)
    {
        const std::string context = std::string (c.before) + " -> " + (c.entered != nullptr ? c.entered : "cancel");
        codes.seen.clear();
        boxes.clear();
        device.XsetControlIP (c.before);
        if (juce::String (c.before).isEmpty())
            device.XclearControlIP();
        // Reset after the setup, so that the flag read later comes from the dialog alone.
        device.XsetModified (false);

        tile->XperformPopupAction (XDanteDeviceGUIComponent::XMENU_CONTROL_IP);
        morixtest::settle();
        auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstanceIfExists();
        ASSERT_NE (dialog, nullptr);
        auto* window = openDialog();
        ASSERT_NE (window, nullptr) << context;
        EXPECT_EQ (window->getName(), XgetUIText (640));
        EXPECT_EQ (dialog->getWidth(), 640) << context;
        EXPECT_EQ (dialog->getHeight(), 130) << context;
        EXPECT_EQ (dialog->XgetControlIP(), juce::String (c.before)) << context;

        if (c.entered == nullptr)
            dialog->XgetCancelButton().triggerClick();
        else
        {
            // What the user left in the address editor.
            dialog->XsetDevices (c.entered, nullptr, nullptr);
            dialog->XgetOkButton().triggerClick();
        }
        morixtest::settle();

        EXPECT_EQ (device.XgetControlIP(), juce::String (c.after)) << context;
        EXPECT_EQ (device.XisModified(), c.modified) << context;
        // The dialog answers under code 100: 1 for Cancel, 0 for Ok.
        EXPECT_EQ (codes.seen, (std::vector<std::pair<int, int>> { { 100, c.entered == nullptr ? 1 : 0 } })) << context;
        // An accepted or cancelled row ends with the dialog closed. A refused one shows a single
        // box and ends with a dialog open that again holds the device's address, not the refused
        // one, although result 0 was already sent.
        if (c.box.empty())
        {
            EXPECT_TRUE (boxes.empty()) << context;
            EXPECT_EQ (openDialog(), nullptr) << context;
        }
        else
        {
            EXPECT_EQ (boxes, std::vector<std::string> { c.box }) << context;
            ASSERT_NE (openDialog(), nullptr) << context;
            EXPECT_EQ (dialog->XgetControlIP(), juce::String (c.before)) << context;
            closeDialog();
            EXPECT_EQ (openDialog(), nullptr) << context;
        }
    }

    // The address taken last is saved with the device.
    juce::MemoryOutputStream saved;
    ASSERT_TRUE (device.XsaveXML (saved, true, 0, false));
    EXPECT_TRUE (saved.toString().contains (" MAPPED_CONTROL_IP=\"10.0.0.7\"")) << saved.toString();

    device.XclearControlIP();
    EXPECT_EQ (tile->XgetControlIPStatusText(), "Control IP : Not Defined");
}

TEST_F (DanteTileTest, the_window_close_button_applies_nothing)
{
    // The close button ends the dialog with the same result as Ok; only Ok applies the address.
    device.XsetControlIP ("10.0.0.5");
    device.XsetModified (false);
    tile->XperformPopupAction (XDanteDeviceGUIComponent::XMENU_CONTROL_IP);
    morixtest::settle();
    auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstanceIfExists();
    ASSERT_NE (dialog, nullptr);
    auto* window = dynamic_cast<juce::DocumentWindow*> (openDialog());
    ASSERT_NE (window, nullptr);
    dialog->XsetDevices ("10.0.0.7", nullptr, nullptr);
    window->closeButtonPressed();
    morixtest::settle();
    EXPECT_EQ (openDialog(), nullptr);
    // This flag tells the two endings apart, as the result code cannot.
    EXPECT_FALSE (dialog->XendedWithOk());
    EXPECT_EQ (device.XgetControlIP(), "10.0.0.5");
    EXPECT_FALSE (device.XisModified());
    EXPECT_TRUE (boxes.empty());

    // The next opening ended with Ok applies again.
    tile->XperformPopupAction (XDanteDeviceGUIComponent::XMENU_CONTROL_IP);
    morixtest::settle();
    // Reuses the dialog pointer from the first opening, so closing must not delete the object.
    dialog->XsetDevices ("10.0.0.7", nullptr, nullptr);
    dialog->XgetOkButton().triggerClick();
    morixtest::settle();
    EXPECT_EQ (device.XgetControlIP(), "10.0.0.7");
    EXPECT_TRUE (device.XisModified());
}

TEST_F (DanteTileTest, the_dialog_shows_the_driver_rows_and_ok_stores_them)
{
    XGenericParamDefinition level;
    level.XsetName ("Level");
    level.XsetValueType (XDeviceGenericParameterID::X_UINT8);
    level.XsetDefaultValue ("4");
    // Puts the default 4 into the store as entry 0, which the last checks read back after the
    // edit.
    level.XappendDefaultTo (device.store);
    device.list.add (&level);
    device.withDriver = true;

    tile->XperformPopupAction (XDanteDeviceGUIComponent::XMENU_CONTROL_IP);
    morixtest::settle();
    auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstanceIfExists();
    ASSERT_NE (dialog, nullptr);
    ASSERT_EQ (dialog->XgetScreen()->XgetNumRowWidgets(), 1);
    // One row: 1 x 25 + 180 high, in the window that shows it.
    EXPECT_EQ (dialog->getBounds().getWidth(), 640);
    EXPECT_EQ (dialog->getBounds().getHeight(), 205);
    EXPECT_TRUE (dialog->isShowing());
    // 77 fits in eight bits and differs from the default 4, so reading 77 back proves that the
    // edit arrived.
    EXPECT_TRUE (dialog->XgetScreen()->XcommitValueText (0, "77"));
    dialog->XgetOkButton().triggerClick();
    morixtest::settle();
    juce::uint8 value = 0;
    EXPECT_TRUE (device.store.XgetUInt8Value (0, value));
    EXPECT_EQ (value, 77);
    EXPECT_TRUE (device.XisModified());
}

// The dialog outlives the tile that opened it, so the tile's destruction has to end its interest
// in the result; otherwise Ok would call into a deleted object.
TEST_F (DanteTileTest, a_tile_deleted_with_the_dialog_open_hears_no_result)
{
    tile->XperformPopupAction (XDanteDeviceGUIComponent::XMENU_CONTROL_IP);
    morixtest::settle();
    ASSERT_NE (openDialog(), nullptr);
    tile.reset();
    auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstanceIfExists();
    // A valid, unused address: if it were applied, the last check would find a control IP on a
    // device that started without one.
    dialog->XsetDevices ("10.0.0.3", nullptr, nullptr);
    dialog->XgetOkButton().triggerClick();
    morixtest::settle();
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_FALSE (device.XhasControlIP());
}
