#pragma once
// An editor over a small undoable document of connectable modules (two plain
// input and two plain output points each, plain links between them), in a
// window on the desktop that the tests drive through its peer. The module
// class and its view are registered for the life of the fixture under the
// action-trigger module's type id (65517) and the module view's id, so the
// views, copies and pastes go through the object factory as in the program.
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "project/XUndoableContainer.h"
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "support/fakes/FakeCompilableModules.h"
#include "support/fakes/FakeModelObjects.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyDisplay.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XInputTextBoxes.h"
#include "ui/kit/XMouseMoveEventFilter.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace editortest
{
    constexpr int kModuleId = 65517;

    // A module with two plain inputs and two plain outputs; its kind bits say
    // where it may be pasted (bit 0: the test document).
    class TestModule : public morixtest::fakes::FakeCompilableModule
    {
    public:
        void XobjectInitialize() override
        {
            FakeCompilableModule::XobjectInitialize();
            XbuildPoints ("pp", "pp");
            xsetObjectKindBits (nextKindBits);
            XsetBounds (0, 0, 100, 80);
        }
        // The points come from the initialisation, not from a definition.
        bool XreConstructIOPointsFromDefinition() override { return true; }
        bool XisDeletable() override { return deletable; }
        bool deletable = true;
        static inline int nextKindBits = 0x1;
    };

    // The module view with its points in a column on each side.
    class TestModuleView : public XGUIModuleConnectivityComponent
    {
    public:
        explicit TestModuleView (XComponent* model) : XGUIModuleConnectivityComponent (model)
        {
            XsetInputLayout (3);
            XsetOutputLayout (4);
        }
    };

    // The document: accepts what carries bit 0; modules are made through the factory.
    class TestDocument : public XUndoableContainer
    {
    public:
        bool XacceptsObjectKind (int kindBits) override { return (kindBits & 0x1) != 0; }
        void setGrowable (bool growable) { xsetGrowableCanvas (growable); }
    };

    // An editor that the tests can open up, with an editor listener that records.
    class TestEditor : public XBaseEditor
    {
    public:
        using XBaseEditor::XBaseEditor;
        using XBaseEditor::xextent;
    };

    struct RecordingEditorListener : XEditorListener
    {
        std::vector<std::string> calls;
        bool panelShowing = false;
        void note (const std::string& what, int id) { calls.push_back (what + " " + std::to_string (id)); }
        std::vector<XBaseContainer*> containers;
        std::vector<XComponent*> blocks;
        void XeditContainerRequest (juce::uint16 id, int mode, XBaseContainer* container, int flag) override
        {
            containers.push_back (container);
            calls.push_back ("editContainer " + std::to_string (id) + " " + std::to_string (mode) + " " + std::to_string (flag));
        }
        void XcloseContainerEditorRequest (juce::uint16 id, XBaseContainer*) override { note ("closeContainer", id); }
        void XeditDSPParameterRequest (juce::uint16 id, XComponent*) override { note ("editDSP", id); }
        void XeditAWDSPParameterRequest (juce::uint16 id, XComponent*) override { note ("editAW", id); }
        void XeditSimpleDSPDeviceParameterRequest (juce::uint16 id, XComponent*, const juce::String& title) override
        {
            note ("editSimple", id);
            calls.back() += " " + title.toStdString();
        }
        void XeditDSPMicPreParameterRequest (juce::uint16 id, const juce::String& title, XComponent* a, XComponent* b,
                                             XComponent* c) override
        {
            note ("editMicPre", id);
            calls.back() += " " + title.toStdString();
            blocks = { a, b, c };
        }
        void XcloseParameterPanelRequest (juce::uint16 id) override { note ("closeParameters", id); }
        void XisParameterPanelShowing (juce::uint16 id, bool& showing) override
        {
            note ("showing?", id);
            showing = panelShowing;
        }
        void XeditCTLParameterRequest (juce::uint16 id, XComponent*) override { note ("editCTL", id); }
        void XeditDeviceControlContainerRequest (juce::uint16 id, XComponent*) override { note ("editDeviceControl", id); }
        void XcloseDeviceControlPanelRequest (juce::uint16 id, XComponent*) override { note ("closeDeviceControl", id); }
        void XeditComponentRemoveRequest (juce::uint16 id) override { note ("removed", id); }
        void XeditorSizeChanged (int w, int h) override { calls.push_back ("size " + std::to_string (w) + "x" + std::to_string (h)); }
        void XscrollIntoViewRequest (int x, int y) override { calls.push_back ("scroll " + std::to_string (x) + "," + std::to_string (y)); }
    };

    struct RecordingDisplayListener : XSelectableDisplayListener
    {
        int selectionChanges = 0;
        std::vector<int> presets;
        std::vector<float> zooms;
        void XselectionChanged (XSelectableDisplay*) override { ++selectionChanges; }
        void XpresetDataChanged (juce::uint16 index) override { presets.push_back (index); }
        void XzoomStep (float step) override { zooms.push_back (step); }
    };

    class EditorFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XSystemSettings::XgetSystemSettings().editingSimplifyCount = 0;
            XcreateSharedViewResources();
            TestModule::nextKindBits = 0x1;
            document = std::make_unique<TestDocument>();
            document->XsetContainerSize (1000, 700);
        }

        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            morixtest::settle();
            XDialogs::XresetResponder();
            desktop.reset();
            window.reset();
            editor.reset();
            document.reset();
            XBaseEditor::XclearCopyBuffer();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            XMouseMoveEventFilter::XgetInstance()->XstopFilter();
            XreleaseSharedViewResources();
            XSystemSettings::XgetSystemSettings().editingSimplifyCount = 0;
        }

        // A module of the document at the given place, added as a user adds it.
        TestModule& module (int x, int y, int w = 100, int h = 80)
        {
            auto* object = XBaseObject::XcreateObject (kModuleId, document.get());
            auto* m = dynamic_cast<TestModule*> (object);
            EXPECT_NE (m, nullptr);
            m->XsetBounds (x, y, w, h);
            document->XaddChild (m);
            return *m;
        }

        static XLink* link (XConnectivityComponent& from, int output, XConnectivityComponent& to, int input)
        {
            return from.XgetOutputPoint (output)->XcreateNewOutputLink (from.XgetComponentID(), output, to.XgetComponentID(), input);
        }

        // The editor over the document, editable and editing, with its views, on the desktop.
        TestEditor& open (bool onDesktop = true)
        {
            editor = std::make_unique<TestEditor> (document.get());
            editor->XsetEditable (true);
            editor->XsetEditingFlag (true);
            editor->XsetDisplayMode (0);
            editor->XinstantiateContainerGUIComponent();
            editor->setBounds (0, 0, document->XgetContainerWidth(), document->XgetContainerHeight());
            editor->XaddSelectableDisplayListener (&displayListener);
            editor->XaddEditorListener (&editorListener);
            if (onDesktop)
            {
                window = std::make_unique<juce::Component>();
                window->setBounds (0, 0, 1000, 700);
                window->addAndMakeVisible (editor.get());
                desktop = std::make_unique<peermouse::OnDesktop> (*window);
            }
            return *editor;
        }

        // The text the property panel shows in a row's text box, or why none.
        static std::string shownInPanel (int row)
        {
            auto& display = XObjectPropertyPanel::XgetInstance()->XgetDisplay();
            if (! display.XisRowShown (row))
                return "(hidden)";
            auto* box = dynamic_cast<XBaseInputTextBox*> (display.XgetEditor (row));
            return box != nullptr ? box->XgetEditor().getText().toStdString() : "(no box)";
        }

        TestModuleView* viewOf (const XComponent& model) const
        {
            return dynamic_cast<TestModuleView*> (editor->XgetViewOfComponent (model.XgetComponentID()));
        }

        XGUILink* linkViewOf (const XLink& model) const
        {
            for (auto* l : editor->XgetLinkViews())
                if (l->XgetDataModel() == &model)
                    return l;
            return nullptr;
        }

        int numLinkViews() const
        {
            return editor->XgetLinkViews().size();
        }

        // The centre of a view in window coordinates.
        juce::Point<float> centreOf (juce::Component& c) const
        {
            return window->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        }

        // Lets the mouse-move filter deliver what was posted.
        static void deliver() { morixtest::runMessageLoopFor (120); }

        void press (const juce::KeyPress& key)
        {
            editor->grabKeyboardFocus();
            if (auto* peer = window->getPeer())
                peer->handleKeyPress (key);
        }

        static juce::KeyPress ctrl (char c) { return juce::KeyPress (c, juce::ModifierKeys::ctrlModifier, 0); }

        std::vector<std::string> errors() const
        {
            std::vector<std::string> result;
            for (auto& line : log.levelAndTextLines (true))
                if (line.rfind ("ERROR|", 0) == 0)
                    result.push_back (line.substr (6));
            return result;
        }

        juce::Rectangle<int> boundsOf (const XSizableComponent& m) const
        {
            int x, y, w, h;
            m.XgetBounds (x, y, w, h);
            return { x, y, w, h };
        }

        morixtest::fakes::ScopedClassRegistration moduleClass
            = morixtest::fakes::ScopedClassRegistration::of<TestModule> (XClassKey::XDSPActionTriggerCompilableComponent);
        morixtest::fakes::ScopedClassRegistration viewClass
            = morixtest::fakes::ScopedClassRegistration::withCreator<TestModuleView, XComponent> (XClassKey::XGUIDSPModuleComponent);
        morixtest::LogFileCapture log { 4 };
        std::unique_ptr<TestDocument> document;
        std::unique_ptr<TestEditor> editor;
        std::unique_ptr<juce::Component> window;
        std::unique_ptr<peermouse::OnDesktop> desktop;
        RecordingDisplayListener displayListener;
        RecordingEditorListener editorListener;
    };
}
