#pragma once
// A top-level editor panel over which the real page containers (a web
// server's web pages, a CAN controller's CAN panels, a Lua driver) open as
// multi-page editor panels; the dialogs those panels launch are answered as
// a user would (fields filled, then Ok or Cancel), and message boxes from a
// script of answers.
#include "EditorPanelFixture.h"
#include "panels/XCANControllerContainer.h"
#include "panels/XControlPanelCANContainer.h"
#include "panels/XControlPanelContainer.h"
#include "panels/XProjectWebServerContainer.h"
#include "project/XContainerEditingAttributes.h"
#include "support/TestMessageLoop.h"
#include "ui/app/XAsyncCANPanelConfigDialog.h"
#include "ui/app/XAsyncControlPageSizeDialog.h"
#include "ui/app/XAsyncUserInputDialog.h"
#include "ui/editors/XMultiPageEditorPanel.h"
#include "ui/kit/XTreeBranchItem.h"
#include "ui/kit/XTreeLeafItem.h"
#include <deque>

namespace multipagetest
{
    class MultiPagePanelFixture : public editorpaneltest::EditorPanelFixture
    {
    protected:
        void SetUp() override
        {
            EditorPanelFixture::SetUp();
            // Boxes are answered from the script (1 = Ok / Yes) and recorded.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r.message.toStdString());
                if (answers.empty())
                    return 1;
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            });
            server.reset (dynamic_cast<XProjectWebServerContainer*> (XBaseObject::XcreateObject (130014, nullptr)));
            ASSERT_NE (server, nullptr);
        }

        void TearDown() override
        {
            closeAnyDialog();
            EditorPanelFixture::TearDown();
            server.reset();
            controller.reset();
            XAsyncUserInputDialog::XdeleteInstance();
            XAsyncControlPageSizeDialog::XdeleteInstance();
            XAsyncCANPanelConfigDialog::XdeleteInstance();
        }

        // A web page of the server with the name and size.
        XControlPanelContainer* webPage (const juce::String& name, int width = 800, int height = 600)
        {
            auto* page = dynamic_cast<XControlPanelContainer*> (server->XcreateDefaultChild());
            EXPECT_NE (page, nullptr);
            if (page == nullptr)
                return nullptr;
            EXPECT_TRUE (page->XreplaceName (name));
            page->XsetContainerSize (width, height);
            return page;
        }

        XControlPanelCANContainer* canPanel (const juce::String& name, int busId)
        {
            if (controller == nullptr)
                controller.reset (dynamic_cast<XCANControllerContainer*> (XBaseObject::XcreateObject (130025, nullptr)));
            auto* made = controller->XcreateSpecificChild ("CAN_S4K1_xml", name, busId);
            EXPECT_NE (made, nullptr);
            return made;
        }

        // The container's editors in a child panel of the top panel.
        XMultiPageEditorPanel& opened (XBaseContainer& container, int id = 7)
        {
            panel->XeditContainerRequest ((juce::uint16) id, 0, &container, 0);
            auto* multi = dynamic_cast<XMultiPageEditorPanel*> (panel->XgetChildEditorPanel (id));
            EXPECT_NE (multi, nullptr);
            return *multi;
        }

        static std::vector<juce::String> listed (XMultiPageEditorPanel& multi)
        {
            std::vector<juce::String> names;
            auto& root = multi.XgetPageList().XgetRoot();
            for (int i = 0; i < root.getNumSubItems(); ++i)
                if (auto* leaf = dynamic_cast<XTreeLeafItem*> (root.getSubItem (i)))
                    names.push_back (leaf->XgetName());
            return names;
        }

        // The name of the page whose editor is shown ("" for none).
        static juce::String shown (XMultiPageEditorPanel& multi)
        {
            auto* editor = multi.XgetEditor();
            auto* named = editor != nullptr ? dynamic_cast<XNamedComponent*> (editor->XgetEditedContainer()) : nullptr;
            return named != nullptr ? named->XgetName() : juce::String();
        }

        // The title of the dialog window open now ("" for none).
        static int orderOf (XBaseContainer* container)
        {
            auto* object = dynamic_cast<XBaseObject*> (container);
            return object != nullptr ? object->XgetDisplayOrder() : -1;
        }

        static juce::String openDialogTitle()
        {
            auto* modal = juce::Component::getCurrentlyModalComponent();
            return modal != nullptr ? modal->getName() : juce::String();
        }

        // Ends the open dialog as a user would: the fields are filled, then Ok
        // (or Cancel) is clicked; returns once the window has gone.
        static void finish (juce::Button& button)
        {
            button.triggerClick();
            morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 3000);
        }

        static void answerName (const juce::String& text, bool ok = true)
        {
            auto* d = XAsyncUserInputDialog::XgetInstance();
            d->XgetEditor().setText (text);
            finish (ok ? d->XgetOkButton() : d->XgetCancelButton());
        }

        static void closeAnyDialog()
        {
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
            {
                modal->exitModalState (1);
                morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 3000);
            }
        }

        std::deque<int> answers;
        std::unique_ptr<XProjectWebServerContainer> server;
        std::unique_ptr<XCANControllerContainer> controller;
    };
}
