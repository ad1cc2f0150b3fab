// A processor dropped from the library onto the project view: its tile's
// scheduler and controller buttons open the project's schedule list and
// control-logic schematic in child panels inside the project panel's editor
// area, the library and the property panel following the panel shown; the
// keys typed after a preset is chosen in the project bar reach the canvas.
#include "ProjectPanelFixture.h"
#include "devices/DorvanDSPDeviceTestSupport.h"
#include "controllogic/XControlSchematicContainer.h"
#include "project/XContainerEditingAttributes.h"
#include "project/XProjectScheduleContainer.h"
#include "records/XPropertyList.h"
#include "ui/editors/XComponentSelectionDisplay.h"
#include "ui/editors/XControlSchematicEditor.h"
#include "ui/editors/XObjectPropertyDisplay.h"
#include "ui/editors/XSchedulerEditor.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/setup/cards/XDeviceCardConfigDialog.h"
#include "ui/views/XDorvanDSPDeviceGUIComponent.h"

using namespace projectpaneltest;

namespace
{
    constexpr int kDocumentTitleRow = 156;    // a document's own row: the project and the control schematic have it

    class ProjectSubEditors : public ProjectPanelFixture
    {
    protected:
        void TearDown() override
        {
            XDeviceCardConfigDialog::XdeleteInstance();
            ProjectPanelFixture::TearDown();
        }

        // The processor dropped from the library as a user drops it, its card dialog closed.
        XDorvanDSPDevice* dropProcessor()
        {
            auto* projectEditor = dynamic_cast<XProjectEditor*> (panel->XgetEditor());
            auto* definition = dynamic_cast<XObjectDefinition*> (
                XDefinitionLibraryManager::getInstance()->XgetDefinition (dorvandsptest::dorvan569));
            if (projectEditor == nullptr || definition == nullptr)
                return nullptr;
            juce::Component source;
            XDragAndDropData::Ptr data (new XDragAndDropData (XProjectEditor::XDRAG_DEVICE));
            data->XsetObject (definition);
            projectEditor->itemDropped ({ juce::var (data.get()), &source, { 300, 200 } });
            if (auto* dialog = XDeviceCardConfigDialog::XgetInstanceIfExists())
                dialog->XcloseWithDialogId (1);
            morixtest::runMessageLoopFor (30);
            return project->XgetChildren().isEmpty() ? nullptr : dynamic_cast<XDorvanDSPDevice*> (project->XgetChildren().getFirst());
        }

        XDorvanDSPDeviceGUIComponent* tileOf (XDorvanDSPDevice& device) const
        {
            return dynamic_cast<XDorvanDSPDeviceGUIComponent*> (panel->XgetEditor()->XgetViewOfComponent (device.XgetComponentID()));
        }

        // Clicks a tile button; the child panel of the key once it shows.
        XEditorPanel* click (juce::Button& button, int key)
        {
            button.triggerClick();    // delivered through the message loop
            morixtest::runMessageLoopFor (100);
            morixtest::runMessageLoopUntil ([&] {
                auto* child = panel->XgetChildEditorPanel (key);
                return child != nullptr && child->isVisible();
            }, 2000);
            return dynamic_cast<XEditorPanel*> (panel->XgetChildEditorPanel (key));
        }

        static int libraryMode() { return XComponentSelectionPanel::XgetInstance()->XgetDisplay().XgetDisplayMode(); }
        static bool documentRowShown()
        {
            return XObjectPropertyPanel::XgetInstance()->XgetDisplay().XgetPropertyList().XisPresent (kDocumentTitleRow);
        }
    };
}

TEST_F (ProjectSubEditors, the_tile_opens_the_projects_schedule_and_controller_below_the_title_bar_with_their_library)
{
    morixtest::fakes::ScopedDefinitions models { dorvandsptest::libraries() };
    auto* device = dropProcessor();
    ASSERT_NE (device, nullptr);
    auto* tile = tileOf (*device);
    ASSERT_NE (tile, nullptr);
    ASSERT_TRUE (tile->XgetOption (XDorvanDSPDeviceGUIComponent::XSCHEDULER));
    ASSERT_TRUE (tile->XgetOption (XDorvanDSPDeviceGUIComponent::XCONTROLLER));
    const int top = panel->XgetTitleHeight() + 2;

    auto* schedule = click (tile->XgetButton (XDorvanDSPDeviceGUIComponent::XSCHEDULER), 0xFFFF);
    ASSERT_NE (schedule, nullptr);
    EXPECT_EQ (schedule->XgetTitle(), "Project Schedule Editor");
    auto* scheduleEditor = dynamic_cast<XSchedulerEditor*> (schedule->XgetEditor());
    ASSERT_NE (scheduleEditor, nullptr);
    EXPECT_EQ (scheduleEditor->XgetEditedContainer(), static_cast<XBaseContainer*> (project->XgetScheduleContainer()));
    EXPECT_GE (schedule->getY(), top) << "over the project panel's title bar";
    EXPECT_LE (schedule->getBottom(), panel->getHeight());
    EXPECT_EQ (libraryMode(), 5);    // the project's presets
    EXPECT_FALSE (documentRowShown());

    auto* controller = click (tile->XgetButton (XDorvanDSPDeviceGUIComponent::XCONTROLLER), 0xFFFE);
    ASSERT_NE (controller, nullptr);
    EXPECT_EQ (controller->XgetTitle(), "Project Controller Editor");
    auto* controlEditor = dynamic_cast<XControlSchematicEditor*> (controller->XgetEditor());
    ASSERT_NE (controlEditor, nullptr);
    EXPECT_EQ (controlEditor->XgetEditedContainer(), static_cast<XBaseContainer*> (project->XgetControlSchematic()));
    EXPECT_GE (controller->getY(), top);
    EXPECT_EQ (libraryMode(), 3);    // the control-logic modules
    EXPECT_TRUE (documentRowShown());

    // The schedule shown again brings its library and properties back.
    EXPECT_EQ (click (tile->XgetButton (XDorvanDSPDeviceGUIComponent::XSCHEDULER), 0xFFFF), schedule);
    EXPECT_EQ (libraryMode(), 5);
    EXPECT_FALSE (documentRowShown());

    // Closed: the project editor's own again, the dropped processor still selected there.
    schedule->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_CLOSE);
    EXPECT_FALSE (schedule->isVisible());
    EXPECT_EQ (libraryMode(), 1);
    EXPECT_FALSE (documentRowShown());
    EXPECT_TRUE (XObjectPropertyPanel::XgetInstance()->XgetDisplay().XgetPropertyList().XisPresent (XDorvanDSPDevice::kSchedulerRow));
}

TEST_F (ProjectSubEditors, a_child_panel_keeps_below_the_title_bar_wherever_its_record_puts_it)
{
    morixtest::fakes::ScopedDefinitions models { dorvandsptest::libraries() };
    auto* device = dropProcessor();
    ASSERT_NE (device, nullptr);
    auto* tile = tileOf (*device);
    ASSERT_NE (tile, nullptr);
    // A record saved with the panel at the very top, and one below the bottom.
    const int top = panel->XgetTitleHeight() + 2;
    for (int y : { 0, 5, 2000 })
    {
        auto* attributes = project->XgetScheduleContainer()->XgetEditingAttributes();
        attributes->XsetPosition (40, y);
        attributes->XsetSize (300, 200);
        panel->XcloseContainerEditorRequest (0xFFFF, nullptr);
        auto* schedule = click (tile->XgetButton (XDorvanDSPDeviceGUIComponent::XSCHEDULER), 0xFFFF);
        ASSERT_NE (schedule, nullptr) << y;
        EXPECT_GE (schedule->getY(), top) << y;
        EXPECT_LE (schedule->getBottom(), panel->getHeight()) << y;
        EXPECT_EQ (schedule->getX(), 40) << y;
        // Fitted again into a smaller parent, it still keeps below the bar.
        panel->setSize (900, 400);
        schedule->XfitIntoParent();
        EXPECT_GE (schedule->getY(), top) << y;
        EXPECT_LE (schedule->getBottom(), panel->getHeight()) << y;
        panel->setSize (1000, 700);
    }
}

// A preset chosen in the project bar leaves the keys with the project canvas
// the user works in: after a click on the processor's tile, then on the preset
// selector and its list's own Down and Return, the Right arrow moves the
// selected tile (it stepped the selector on to the next preset before) and
// Ctrl+Z puts it back. Clicks and keys go through the window's peer.
TEST_F (ProjectSubEditors, keys_after_a_preset_chosen_in_the_bar_reach_the_canvas)
{
    morixtest::fakes::ScopedDefinitions models { dorvandsptest::libraries() };
    auto* device = dropProcessor();
    ASSERT_NE (device, nullptr);
    auto* tile = tileOf (*device);
    ASSERT_NE (tile, nullptr);
    auto* presets = project->XgetPresetContainer();
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Morning", false));
    ASSERT_TRUE (presets->XaddProjectPresetData (1, "Evening", false));
    ASSERT_TRUE (presets->XaddProjectPresetData (2, "Night", false));
    presets->XnotifyPresetListeners();
    auto& selector = bar().XgetPresetSelector();
    ASSERT_EQ (selector.getNumItems(), 4);
    auto* editor = panel->XgetEditor();
    desktop = std::make_unique<peermouse::OnDesktop> (*window);
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto tileX = [this, device] { auto* shown = tileOf (*device); return shown != nullptr ? shown->XgetComponentX() : -1; };
    const int startX = tileX();
    // The tile's name bar: no button there.
    const auto onTile = window->getLocalPoint (tile, juce::Point<int> (tile->getWidth() / 2, 8)).toFloat();

    // Test processes beside this one share the display and may take its focus
    // for a moment: the steps are made again until they ran while this window
    // held it.
    bool steady = false;
    for (int attempt = 0; attempt < 8 && ! steady; ++attempt)
    {
        bar().XupdatePresetList ({ "Morning", "Evening", "Night" }, 0);
        morixtest::settle();
        peer->grabFocus();
        morixtest::runMessageLoopFor (20);
        peermouse::pressDragRelease (*window, onTile);
        morixtest::settle();
        if (! peer->isFocused() || ! editor->hasKeyboardFocus (true))
            continue;
        peermouse::click (*window, selector);
        morixtest::settle();
        if (! morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 2000))
            continue;
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
        morixtest::settle();
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        morixtest::settle();
        morixtest::runMessageLoopUntil ([this] { return bar().XgetCurrentPresetNumber() == 1; }, 2000);
        steady = peer->isFocused();
    }
    ASSERT_TRUE (steady) << "the window never kept the display's focus";
    EXPECT_EQ (bar().XgetCurrentPresetNumber(), 1) << "the list's keys did not choose the next preset";
    EXPECT_FALSE (selector.hasKeyboardFocus (true));
    EXPECT_TRUE (editor->hasKeyboardFocus (true));

    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::rightKey));
    morixtest::settle();
    EXPECT_EQ (selector.getSelectedId(), 2) << "the arrow key reached the preset selector";
    EXPECT_EQ (tileX(), startX + 10) << "the arrow key did not move the selected tile";

    peer->handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    morixtest::settle();
    EXPECT_EQ (tileX(), startX) << "Ctrl+Z did not reach the canvas";
}
