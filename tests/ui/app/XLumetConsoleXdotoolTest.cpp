// A new user's first project, driven through the test's X display with
// xdotool: the start-up dialog's "New Project", the project view with its
// title block beside the component library, a device dragged from the library
// onto the canvas, moved and the move undone with Ctrl+Z, then the online
// button and a cancel that leaves design mode as it was. Boxes are answered
// through the dialog seam; pictures of the steps go to "screenshots" beside
// the test binary.
#include "ConsoleProjectFixture.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XBaseDevice.h"
#include "ui/app/XConsoleGoOnlineDialog.h"
#include "model/XSizableComponent.h"
#include "ui/editors/LibraryFixture.h"
#include "ui/editors/XComponentSelectionDisplay.h"
#include "ui/editors/XObjectPropertyDisplay.h"
#include "ui/editors/XdotoolDriver.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XProjectTitleBar.h"
#include "ui/kit/XTreeLeafItem.h"
#include "ui/views/XGUISizableComponent.h"

using namespace consoletest;

namespace
{
    class XdotoolNewUser : public ConsoleProjectTest
    {
    protected:
        void SetUp() override
        {
            if (! xdotool::available())
                GTEST_SKIP() << "no xdotool or no display";
            ConsoleProjectTest::SetUp();
        }

        void TearDown() override
        {
            if (IsSkipped())
                return;
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);
            morixtest::settle();
            desktop.reset();
            ConsoleProjectTest::TearDown();
        }

        XComponentSelectionDisplay& library() { return XComponentSelectionPanel::XgetInstance()->XgetDisplay(); }

        // The first library leaf that drags a device needing no card configuration.
        XTreeLeafItem* deviceLeaf (juce::TreeViewItem& item)
        {
            for (int i = 0; i < item.getNumSubItems(); ++i)
            {
                auto* child = item.getSubItem (i);
                if (auto* leaf = dynamic_cast<XTreeLeafItem*> (child))
                {
                    const auto [kind, object] = librarytest::dragOf (*leaf);
                    auto* definition = kind == XProjectEditor::XDRAG_DEVICE ? static_cast<XObjectDefinition*> (object) : nullptr;
                    auto* device = dynamic_cast<XDorvanDeviceDefinition*> (definition);
                    if (device != nullptr && ! device->XisIOCardConfigurable())
                        return leaf;
                }
                if (auto* found = deviceLeaf (*child))
                    return found;
            }
            return nullptr;
        }

        XSizableComponent* onlyDevice() const
        {
            auto* project = console->XgetProject();
            if (project == nullptr || project->XgetChildren().size() != 1)
                return nullptr;
            return dynamic_cast<XSizableComponent*> (project->XgetChildren().getFirst());
        }

        juce::Point<int> placeOf (const XSizableComponent& c) const { return { c.XgetX(), c.XgetY() }; }

        std::unique_ptr<peermouse::OnDesktop> desktop;
    };
}

TEST_F (XdotoolNewUser, a_new_project_takes_a_device_moves_it_undoes_the_move_and_cancels_going_online)
{
    console = std::make_unique<XLumetConsole> (options());
    // The start-up dialog is offered (the console read its settings when it was made).
    XSystemSettings::XgetSystemSettings().displayStartup = true;
    console->setBounds (0, 0, 1400, 900);
    desktop = std::make_unique<peermouse::OnDesktop> (*console);
    runStartup (*console);

    // The start-up dialog: "New Project".
    auto* startUp = XConsoleStartUpDialog::XgetInstanceIfExists();
    ASSERT_NE (startUp, nullptr);
    ASSERT_TRUE (xdotool::waitFor ([startUp] { return startUp->isShowing(); }));
    juce::TextButton* newProject = nullptr;
    for (int i = 0; i < XConsoleStartUpDialog::XNUM_CHOICES; ++i)
        if (startUp->XgetChoiceButton (i).getButtonText() == XgetUIText (515))
            newProject = &startUp->XgetChoiceButton (i);
    ASSERT_NE (newProject, nullptr);
    // A fresh display may map the dialog's window a moment after it shows: the click is tried again then.
    const auto chosen = [this] { return console->XgetPendingStartupEvent() != 0 || console->XgetProject() != nullptr; };
    morixtest::settle();
    for (int attempt = 0; attempt < 3 && ! chosen(); ++attempt)
    {
        xdotool::run ("mousemove " + xdotool::centre (*newProject) + " click 1");
        xdotool::waitFor (chosen);
    }
    ASSERT_TRUE (chosen());
    runStartup (*console);
    ASSERT_TRUE (xdotool::waitFor ([this] { return console->XgetProjectViewPanel() != nullptr; }));

    // The project view with its title block, and the library beside it.
    auto* panel = console->XgetProjectViewPanel();
    auto* editor = panel->XgetEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (panel->isShowing());
    EXPECT_TRUE (editor->isShowing());
    EXPECT_TRUE (XComponentSelectionPanel::XgetInstance()->isShowing());
    EXPECT_FALSE (XComponentSelectionPanel::XgetInstance()->XisMinimised());
    EXPECT_FALSE (panel->XisOnline());
    morixtest::settle();
    xdotool::shoot (*console, "NewUserProjectView");

    // A device leaf dragged to (437, 263) of the canvas: on the grid at (430, 260), selected, its properties shown.
    xdotool::run ("mousemove " + xdotool::at (*editor, { 300, 300 }) + " click 1");
    auto& tree = library().XgetTreeView();
    auto* root = tree.getRootItem();
    ASSERT_NE (root, nullptr);
    root->setOpen (true);
    auto* leaf = deviceLeaf (*root);
    ASSERT_NE (leaf, nullptr);
    for (auto* parent = leaf->getParentItem(); parent != nullptr; parent = parent->getParentItem())
        parent->setOpen (true);
    tree.scrollToKeepItemVisible (leaf);
    morixtest::settle();
    const auto row = leaf->getItemPosition (true);
    xdotool::drag (tree.localPointToGlobal (juce::Point<int> (row.getX() + 20, row.getCentreY())),
                   editor->localPointToGlobal (juce::Point<int> (437, 263)), 5);
    ASSERT_TRUE (xdotool::waitFor ([this] { return onlyDevice() != nullptr; })) << leaf->XgetName();
    auto* device = onlyDevice();
    EXPECT_EQ (placeOf (*device), juce::Point<int> (430, 260));
    auto* view = dynamic_cast<XGUISizableComponent*> (editor->XgetViewOfComponent (device->XgetComponentID()));
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (editor->XgetSelectedComponents(), juce::Array<XGUISizableComponent*> { view });
    EXPECT_TRUE (XObjectPropertyPanel::XgetInstance()->XgetDisplay().XisRowShown (1));
    morixtest::settle();
    xdotool::shoot (*console, "NewUserDeviceDropped");

    // Moved by (100, 50), then Ctrl+Z: back where it was dropped.
    const auto grab = view->getLocalBounds().getCentre();
    xdotool::drag (view->localPointToGlobal (grab), view->localPointToGlobal (grab + juce::Point<int> (100, 50)), 5);
    ASSERT_TRUE (xdotool::waitFor ([device] { return device->XgetX() == 530 && device->XgetY() == 310; }))
        << device->XgetX() << "," << device->XgetY();
    xdotool::shoot (*console, "NewUserDeviceMoved");
    xdotool::run ("key ctrl+z");
    ASSERT_TRUE (xdotool::waitFor ([this] { return onlyDevice() != nullptr && placeOf (*onlyDevice()) == juce::Point<int> (430, 260); }));
    // The undo selects the device again, at the place it went back to: the
    // property panel no longer shows the moved place.
    EXPECT_EQ (editor->XgetSelectedComponents(), juce::Array<XGUISizableComponent*> { view });
    {
        const auto& display = XObjectPropertyPanel::XgetInstance()->XgetDisplay();
        const auto& rows = display.XgetPropertyList();
        EXPECT_FALSE (display.XisRowShown (3) && (int) rows.XgetRow (3)->XgetValue() == 530);
        EXPECT_FALSE (display.XisRowShown (4) && (int) rows.XgetRow (4)->XgetValue() == 310);
    }
    xdotool::shoot (*console, "NewUserMoveUndone");

    // The online button: online at once; the preparation offers saving (Yes,
    // the file chooser cancelled), then the go-online dialog or the mapping's
    // warning. Cancel leaves design mode as it was.
    auto* bar = dynamic_cast<XProjectTitleBar*> (panel->XgetTitleBar());
    ASSERT_NE (bar, nullptr);
    ASSERT_TRUE (bar->XgetOnlineToggle().isShowing());
    boxes.clear();
    xdotool::run ("mousemove " + xdotool::centre (bar->XgetOnlineToggle()) + " click 1");
    const auto dialogShown = [] {
        auto* dialog = XConsoleGoOnlineDialog::XgetInstanceIfExists();
        return dialog != nullptr && dialog->isShowing();
    };
    ASSERT_TRUE (xdotool::waitFor ([&] { return dialogShown() || ! panel->XisOnline(); }));
    if (dialogShown())
    {
        xdotool::shoot (*XConsoleGoOnlineDialog::XgetInstanceIfExists()->getTopLevelComponent(), "NewUserGoOnlineDialog");
        xdotool::clickWhenMapped (XConsoleGoOnlineDialog::XgetInstanceIfExists()->XgetCancelButton());
    }
    else
    {
        // The mapping's warning, answered through the seam.
        bool warned = false;
        for (const auto& b : boxes)
            warned = warned || b.message.contains (XgetMessageText (8));
        EXPECT_TRUE (warned);
    }
    ASSERT_TRUE (xdotool::waitFor ([&] { return ! panel->XisOnline() && ! dialogShown(); }));
    EXPECT_FALSE (bar->XisOnline());
    EXPECT_EQ (panel->XgetMode(), 0);
    EXPECT_EQ (XComponentSelectionPanel::XgetInstance()->XgetOperationMode(), 0);
    EXPECT_EQ (panel->XgetStatusLabel().getParentComponent(), nullptr);
    EXPECT_EQ (placeOf (*onlyDevice()), juce::Point<int> (430, 260));
    morixtest::settle();
    xdotool::shoot (*console, "NewUserBackInDesign");
}
