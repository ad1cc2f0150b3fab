/*
 * Gives each test a page made by the object factory, and helpers that put items on it, open an
 * editor or a display over it, and hand drags to the editor directly. The editor and the display
 * are built on the fixture's page, so they are released before it. A test has to open the editor
 * before it drops anything or asks about a drag, and needs the desktop only for input through a
 * window's peer.
 */
#pragma once
// A control-panel page (a PC panel page, 1000 x 600) with its editor or
// display on the desktop, the control definitions of the drops, and a
// recorder of the warning boxes.
#include "core/app/XDialogs.h"
#include "definitions/XControlDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "panels/XControlPanelContainer.h"
#include "panels/controls/XControlPresetComponents.h"
#include "project/XProjectPreset.h"
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "support/fakes/FakeModelObjects.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XControlDisplay.h"
#include "ui/editors/XControlPanelEditor.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/views/XSharedViewResources.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace panelEditorTest
{
    // These ids repeat ID attributes in libraries(), so a change here needs the same change there.
    constexpr int kDialId = 112001;
    constexpr int kButtonId = 112005;     // DORVAN_ONLY
    constexpr int kRectangleId = 112102;
    constexpr int kLabelId = 112100;      // DORVAN_ONLY
    constexpr int kPageButtonId = 112016;

    inline std::map<std::string, std::string> libraries()
    {
        return {
            { "BernowControlComponentConf_xml",
              "<DEFINITION ID=\"112001\" NAME=\"DIAL\" DESC=\"Dial\"/>\n"
              "<DEFINITION ID=\"112005\" NAME=\"BUTTON\" DESC=\"Button\" DORVAN_ONLY=\"TRUE\"/>\n"
              "<DEFINITION ID=\"112012\" NAME=\"PRESET_BUTTON\" DESC=\"Preset\"/>\n"
              "<DEFINITION ID=\"112016\" NAME=\"PAGE_BUTTON\" DESC=\"Page\"/>\n"
              "<DEFINITION ID=\"112100\" NAME=\"LABEL\" DESC=\"Label\" DORVAN_ONLY=\"TRUE\"/>\n"
              "<DEFINITION ID=\"112102\" NAME=\"RECTANGLE\" DESC=\"Rectangle\"/>\n" },
        };
    }

    // Answers every message box with Ok and keeps its message.
    struct Boxes
    {
        Boxes()
        {
            // The responder holds this object's address, so the recorder must stay in place while
            // installed, and its destructor has to take the responder out.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                messages.push_back (r.message.toStdString());
                return 1;
            });
        }
        ~Boxes() { XDialogs::XresetResponder(); }
        std::vector<std::string> messages;
    };

    class ControlPanelEditorFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XcreateSharedViewResources();
            page.reset (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr)));
            // A fatal failure here skips the test body but still runs TearDown, which copes
            // because resetting an empty pointer does nothing.
            ASSERT_NE (page, nullptr);
            page->XsetContainerSize (1000, 600);
        }
        void TearDown() override
        {
            // Menus close and pending messages run while the views still exist. Then the desktop
            // goes before the window it refers to, the views before their page, and the page
            // before the driver that may be its parent.
            juce::PopupMenu::dismissAllActiveMenus();
            morixtest::settle();
            desktop.reset();
            window.reset();
            display.reset();
            editor.reset();
            source.reset();
            sourcePage.reset();
            page.reset();
            driver.reset();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            XreleaseSharedViewResources();
        }

        // The page's owner takes the main family's controls (a Lua driver) or not (no owner).
        void supportMainFamily (bool supports)
        {
            if (supports && driver == nullptr)
                driver.reset (XBaseObject::XcreateObject (130026, nullptr));
            page->XsetParent (supports ? driver.get() : nullptr);
            ASSERT_EQ (page->XownerAcceptsDSPControls(), supports);
        }

        XControlPanelEditor& open (bool editable = true, bool onDesktop = false)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (220008, nullptr, XObjectCreator (page.get())));
            editor.reset (dynamic_cast<XControlPanelEditor*> (made.get()));
            EXPECT_NE (editor, nullptr);
            // editor already holds the same object, so made must let go; otherwise the object
            // would be deleted on return and editor left dangling.
            made.release();
            editor->XsetEditingFlag (true);
            editor->XsetEditable (editable);
            editor->XinstantiateContainerGUIComponent();
            editor->setBounds (0, 0, 1000, 600);
            if (onDesktop)
                putOnDesktop (*editor);
            return *editor;
        }

        XControlDisplay& openDisplay()
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (215000, nullptr, XObjectCreator (page.get())));
            display.reset (dynamic_cast<XControlDisplay*> (made.get()));
            EXPECT_NE (display, nullptr);
            made.release();
            display->XinstantiateContainerGUIComponent();
            return *display;
        }

        void putOnDesktop (juce::Component& canvas)
        {
            window = std::make_unique<juce::Component>();
            // The window takes the canvas's size at this moment, so the canvas needs its bounds
            // first. Adding the canvas does not pass on its ownership.
            window->setBounds (0, 0, canvas.getWidth(), canvas.getHeight());
            window->addAndMakeVisible (canvas);
            desktop = std::make_unique<peermouse::OnDesktop> (*window);
        }

        // A new item of the page, placed.
        XComponent& item (int objectId, int x, int y, int w, int h, XControlPanelContainer* on = nullptr)
        {
            auto* target = on != nullptr ? on : page.get();
            auto* made = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (objectId, target));
            EXPECT_NE (made, nullptr) << objectId;
            made->XsetBounds (x, y, w, h);
            target->XaddChild (made);
            return *made;
        }

        static XControlDefinition* definition (int id)
        {
            return dynamic_cast<XControlDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (id));
        }

        // Calls the editor directly, with no mouse and no source component; the point is in the
        // editor's own coordinates. The object travels as an untyped pointer, so kind and object
        // have to match.
        void drop (int kind, void* object, juce::Point<int> at)
        {
            juce::var description (new XDragAndDropData (kind));
            XDragAndDropData::XfromVar (description)->XsetObject (object);
            editor->itemDropped ({ description, nullptr, at });
        }

        // Asks with no object set and the position at the origin, so kind is the only thing about
        // the drag that varies.
        bool interested (int kind)
        {
            juce::var description (new XDragAndDropData (kind));
            return editor->isInterestedInDragSource ({ description, nullptr, {} });
        }

        // Returned by value, so a list taken before a drop keeps its old contents for comparison.
        juce::Array<XBaseObject*> children() const { return page->XgetChildren(); }

        // Members are built in declaration order before SetUp runs, so the definitions are in
        // place when the page is made, and they outlast everything TearDown releases.
        morixtest::fakes::ScopedDefinitions definitions { libraries() };
        morixtest::LogFileCapture log { 4 };
        std::unique_ptr<XBaseObject> driver;
        std::unique_ptr<XControlPanelContainer> page;
        // sourcePage and source stay empty unless a test fills them; TearDown releases the editor
        // before its page here too.
        std::unique_ptr<XControlPanelContainer> sourcePage;
        std::unique_ptr<XControlPanelEditor> source;
        std::unique_ptr<XControlPanelEditor> editor;
        std::unique_ptr<XControlDisplay> display;
        std::unique_ptr<juce::Component> window;
        std::unique_ptr<peermouse::OnDesktop> desktop;
    };
}
