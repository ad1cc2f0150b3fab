/*
 * Sets up an editor panel over a document, plus containers and devices whose answers to a request
 * for editors a test decides beforehand through their fields. XcreateObjectEditor is where those
 * answers come out: a success flag, a panel type and editors added to the caller's list. The
 * fixture owns the models and the panel owns its editor, so the views have to be taken down before
 * the models they show. Message boxes are answered at once and recorded in boxes.
 */
#pragma once
// A top-level editor panel (1000 x 700, plain title bar) over an editor of a
// small document, in a window on the desktop; containers whose editors a
// test chooses (panel type, count, failure); a project device whose
// schematic editor, control pages, mode values and lock a test sets.
#include "EditorFixture.h"
#include "PanelFixture.h"
#include "core/app/XDialogs.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "model/XComponentEditingAttributes.h"
#include "panels/XControlPanelContainer.h"
#include "project/XNamedContainer.h"
#include "support/fakes/FakeProjectDevice.h"
#include "ui/editors/XControlDisplay.h"
#include "ui/editors/XControlPanel.h"
#include "ui/editors/XControlPanelEditor.h"
#include "ui/editors/XEditorPanel.h"
#include "ui/editors/XSchematicEditor.h"
#include "ui/views/XSharedViewResources.h"

namespace editorpaneltest
{
    using editortest::TestDocument;
    using editortest::TestEditor;

    // Answers XcreateObjectEditor with the panel type and as many editors of its own as asked.
    class ChildContainer : public XNamedContainer
    {
    public:
        bool XcreateObjectEditor (void* parent, void* type, void* list) override
        {
            // Counted before the refusal below, so asked includes the requests that are answered
            // with false.
            ++asked;
            if (! answer)
                return false;
            if (type != nullptr)
                *static_cast<int*> (type) = panelType;
            for (int i = 0; i < editors; ++i)
            {
                // The two editor classes differ, so both arms are cast to the base pointer the
                // list stores. This container keeps no pointer to the editors it makes.
                XBaseObject* made = controlPanelEditors ? (XBaseObject*) new XControlPanelEditor (this) : (XBaseObject*) new TestEditor (this);
                static_cast<juce::Array<XBaseObject*>*> (list)->add (made);
            }
            juce::ignoreUnused (parent);
            return true;
        }
        int panelType = 0;
        int editors = 1;
        bool controlPanelEditors = false;
        bool answer = true;
        int asked = 0;
    };

    // A project device (mapped to a network device) whose editor is a DSP
    // schematic editor over its own document, and whose control pages are PC
    // panel pages shown by control displays.
    class PanelDevice : public morixtest::fakes::FakeProjectDevice
    {
    public:
        using FakeProjectDevice::FakeProjectDevice;
        bool XcreateObjectEditor (void* parent, void* type, void* list) override
        {
            // The editor is made before either output is written, so a failed creation leaves type
            // and list as they were. It is given the address of schematic, so it must be gone
            // before this device is.
            auto* editor = XBaseObject::XcreateObject (220001, static_cast<XBaseObject*> (parent), XObjectCreator (&schematic));
            if (editor == nullptr)
                return false;
            *static_cast<int*> (type) = 0;
            static_cast<juce::Array<XBaseObject*>*> (list)->add (editor);
            return true;
        }
        bool XisSchematicLocked() override { return locked; }
        int XgetPanelThirdValue() override { return third; }
        bool XcreateControlDisplays (XBaseObject* parentEditor, juce::Array<XBaseObject*>& displays,
                                     juce::StringArray& names) override
        {
            // Both lists grow in step, so lists that arrive empty have the same page at the same
            // index; pages[0] becomes "Page 1". A device without pages adds nothing and returns
            // false.
            for (size_t i = 0; i < pages.size(); ++i)
            {
                displays.add (XBaseObject::XcreateObject (XControlDisplay::XOBJECT_ID, parentEditor, XObjectCreator (pages[i].get())));
                names.add ("Page " + juce::String ((int) i + 1));
            }
            return ! pages.empty();
        }
        void addPage (int width, int height)
        {
            pages.emplace_back (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr)));
            pages.back()->XsetContainerSize (width, height);
        }
        TestDocument schematic;
        // Held by pointer, so a page keeps its address when addPage makes the vector grow.
        std::vector<std::unique_ptr<XControlPanelContainer>> pages;
        bool locked = false;
        int third = 0;
    };

    class EditorPanelFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XcreateSharedViewResources();
            // Returning 1 at once means no test waits for a user. The lambda captures this
            // fixture, so TearDown must remove it before the fixture is destroyed.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r.message.toStdString());
                return 1;
            });
            document = std::make_unique<TestDocument>();
            document->XsetContainerSize (2000, 1500);
            window = std::make_unique<juce::Component>();
            window->setBounds (0, 0, 1004, 700);
            panel = std::make_unique<XEditorPanel> (nullptr, XBaseTitleBarPanel::XKIND_PLAIN);
            panel->setName ("top");
            window->addAndMakeVisible (panel.get());
            panel->XsetPanelBounds (0, 0, 1000, 700);
            editor = new TestEditor (document.get());
            panel->XsetEditor (editor);
        }

        void TearDown() override
        {
            // The order matters: desktop refers to window, panel is a child of window, and editors
            // in the panel may show the containers, devices and document released after it. The
            // devices go before networks because each was built on the physical device of a
            // network device.
            desktop.reset();
            panel.reset();
            window.reset();
            containers.clear();
            devices.clear();
            networks.clear();
            document.reset();
            XDialogs::XresetResponder();
            // These are shared instances the fixture does not own, so they are dropped here to
            // keep them from carrying over into the next test.
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            XMouseMoveEventFilter::XgetInstance()->XstopFilter();
            XreleaseSharedViewResources();
        }

        // The reference stays valid while more containers are added, since a growing vector moves
        // only its unique_ptrs; it ends with TearDown.
        ChildContainer& container (const juce::String& name, int panelType = 0, int editors = 1)
        {
            containers.push_back (std::make_unique<ChildContainer>());
            auto& c = *containers.back();
            c.XsetName (name);
            c.panelType = panelType;
            c.editors = editors;
            c.XsetContainerSize (300, 200);
            return c;
        }

        // A device mapped to a network device of the id.
        PanelDevice& device (juce::uint64 id, const juce::String& name)
        {
            networks.push_back (std::make_unique<morixtest::fakes::FakeNetworkDevice> (id, name));
            devices.push_back (std::make_unique<PanelDevice> (networks.back()->physical.get()));
            devices.back()->XsetName (name);
            devices.back()->XsetContainerSize (300, 200);
            return *devices.back();
        }

        void onDesktop() { desktop = std::make_unique<peermouse::OnDesktop> (*window); }

        // Keeps the entries of exactly this level and strips the level and the bar. With level
        // "W", "W|no page" gives "no page", while "WX|no page" is skipped because the bar is part
        // of the prefix compared.
        std::vector<std::string> lines (const std::string& level) const
        {
            std::vector<std::string> result;
            for (auto& line : log.levelAndTextLines (true))
                if (line.rfind (level + "|", 0) == 0)
                    result.push_back (line.substr (level.size() + 1));
            return result;
        }

        static juce::Rectangle<int> boundsOf (const XComponentEditingAttributes& a)
        {
            return { a.XgetX(), a.XgetY(), a.XgetWidth(), a.XgetHeight() };
        }

        // Declared first, so it is built before the other members and destroyed after them, and is
        // there throughout SetUp and TearDown.
        morixtest::LogFileCapture log { 4 };
        std::vector<std::string> boxes;
        std::unique_ptr<TestDocument> document;
        std::vector<std::unique_ptr<ChildContainer>> containers;
        std::vector<std::unique_ptr<morixtest::fakes::FakeNetworkDevice>> networks;
        std::vector<std::unique_ptr<PanelDevice>> devices;
        std::unique_ptr<juce::Component> window;
        std::unique_ptr<XEditorPanel> panel;
        TestEditor* editor = nullptr;   // owned by the panel
        std::unique_ptr<peermouse::OnDesktop> desktop;
    };
}
