// The DSP schematic editor as the user meets it: in one window the component
// library panel, the schematic editor and the property panel; xdotool drags
// module leaves from the library onto the schematic on the test's X display.
// Boxes are answered through the dialog seam. Pictures of the steps go to
// "screenshots" beside the test binary.
#include "LibraryFixture.h"
#include "XdotoolDriver.h"
#include "core/app/XDialogs.h"
#include "core/object/XObjectFactory.h"
#include "dsp/XDSPModuleComponent.h"
#include "dsp/XSchematicContainer.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyDisplay.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XSchematicEditor.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XMouseMoveEventFilter.h"
#include "ui/kit/XInputTextBoxes.h"
#include "ui/views/XGUISizableComponent.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    constexpr int plainId = 20, limitedId = 22;

    std::string moduleDefinition (int id, const std::string& name, const std::string& attributes)
    {
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name + "\" CAT1=\"FILTERS\" " + attributes
             + "><IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"/></DEFINITION>\n";
    }

    class XdotoolLibraryDrop : public testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! xdotool::available())
                GTEST_SKIP() << "no xdotool or no display";
            XcreateSharedViewResources();
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back ((r.title + "|" + r.message).toStdString());
                return 1;
            });
            schematic.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr)));
            ASSERT_NE (schematic, nullptr);
            schematic->XsetContainerSize (700, 700);

            // A plain window of its own on the desktop, as in the editor's other
            // display-driven test: inside the shared test window (a temporary,
            // override-redirect one) the framework missed the release of such
            // drags now and then under load.
            window = std::make_unique<juce::Component>();
            window->setBounds (0, 0, 1200, 700);
            auto& library = *XComponentSelectionPanel::XgetInstance();
            library.setBounds (0, 0, 250, 700);
            window->addAndMakeVisible (library);
            auto& properties = *XObjectPropertyPanel::XgetInstance();
            properties.setBounds (950, 0, 250, 700);
            window->addAndMakeVisible (properties);

            editor = std::make_unique<XSchematicEditor> (schematic.get());
            editor->XsetEditable (true);
            editor->XsetEditingFlag (true);
            editor->XsetDeviceInfo ("TEST_OPEN", "PROC_A");
            // As in an editor panel: the canvas scrolls in a viewport, sized by its container.
            editor->setBounds (0, 0, 700, 700);
            viewport.setBounds (250, 0, 700, 700);
            viewport.setViewedComponent (editor.get(), false);
            window->addAndMakeVisible (viewport);
            desktop = std::make_unique<peermouse::OnDesktop> (*window);
            editor->XinstantiateContainerGUIComponent();
            morixtest::settle();
        }

        void TearDown() override
        {
            XDialogs::XresetResponder();
            desktop.reset();
            if (window != nullptr)
                window->removeAllChildren();
            viewport.setViewedComponent (nullptr, false);
            editor.reset();
            window.reset();
            schematic.reset();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            XMouseMoveEventFilter::XgetInstance()->XstopFilter();
            XBaseEditor::XclearCopyBuffer();
            if (! IsSkipped())
                XreleaseSharedViewResources();
        }

        XComponentSelectionDisplay& library() { return XComponentSelectionPanel::XgetInstance()->XgetDisplay(); }
        XObjectPropertyDisplay& properties() { return XObjectPropertyPanel::XgetInstance()->XgetDisplay(); }

        // Drags the library leaf of the text to a point of the editor, through the display.
        void dragLeaf (const juce::String& text, juce::Point<int> onEditor)
        {
            auto& tree = library().XgetTreeView();
            auto* root = tree.getRootItem();
            ASSERT_NE (root, nullptr);
            auto* leaf = librarytest::leafNamed (*root, text);
            ASSERT_NE (leaf, nullptr) << text;
            for (auto* parent = leaf->getParentItem(); parent != nullptr; parent = parent->getParentItem())
                parent->setOpen (true);
            tree.scrollToKeepItemVisible (leaf);
            morixtest::settle();
            const auto row = leaf->getItemPosition (true);
            const auto from = tree.localPointToGlobal (juce::Point<int> (row.getX() + 20, row.getCentreY()));
            trace.clear();
            xdotool::drag (from, editor->localPointToGlobal (onEditor), 5, [this] (const juce::String& step) {
                auto mouse = juce::Desktop::getInstance().getMainMouseSource();
                auto* under = mouse.getComponentUnderMouse();
                trace << step << ": at " << mouse.getScreenPosition().toString() << (mouse.isDragging() ? " held" : "")
                      << (library().isDragAndDropActive() ? " dragging" : "") << " over "
                      << (under != nullptr ? juce::String (typeid (*under).name()) : "nothing") << "\n";
            });
            xdotool::waitFor ([this] {
                return ! library().isDragAndDropActive() && ! juce::Desktop::getInstance().getAnimator().isAnimating();
            });
            morixtest::settle();
        }

        int modulesOf (int definitionId) const
        {
            int n = 0;
            for (auto* child : schematic->XgetChildren())
                n += child != nullptr && child->XgetObjectID() == definitionId ? 1 : 0;
            return n;
        }

        juce::var shown (int row) const
        {
            auto* r = XObjectPropertyPanel::XgetInstance()->XgetDisplay().XgetPropertyList().XgetRow (row);
            return r != nullptr && r->XisPresent() ? r->XgetValue() : juce::var();
        }

        morixtest::fakes::ScopedDefinitions served { std::map<std::string, std::string> {
            { "BernowDSPComponentConf_xml",
              moduleDefinition (plainId, "Plain", "") + moduleDefinition (limitedId, "Lim", "LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"2\"") },
            { "BernowDorvanDeviceComponentConf_xml",
              "<DEFINITION ID=\"701008\" NAME=\"TEST_OPEN\" DESC=\"Test processor\" MANUFACTURER=\"Bernow\" PROCESSOR=\"PROC_A\"/>" } } };
        std::unique_ptr<XSchematicContainer> schematic;
        std::unique_ptr<juce::Component> window;
        std::unique_ptr<peermouse::OnDesktop> desktop;
        std::unique_ptr<XSchematicEditor> editor;
        juce::Viewport viewport;
        std::vector<std::string> boxes;
        juce::String trace;    // the steps of the last drag
    };
}

TEST_F (XdotoolLibraryDrop, a_module_leaf_lands_on_the_grid_selected_with_its_properties_and_the_limit_answers_in_a_box)
{
    // A click on the empty schematic: the library offers the DSP modules.
    xdotool::run ("mousemove " + xdotool::at (*editor, { 100, 100 }) + " click 1");
    ASSERT_TRUE (xdotool::waitFor ([this] { return library().XgetDisplayMode() == 2; })) << library().XgetDisplayMode();
    xdotool::shoot (*window, "SchematicLibrary");

    // A leaf dropped at (437, 263) gives a module at (430, 260), its view selected
    // and its rows in the property panel.
    dragLeaf ("Plain", { 437, 263 });
    ASSERT_TRUE (xdotool::waitFor ([this] { return modulesOf (plainId) == 1; })) << trace;
    auto* module = dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildren().getFirst());
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (juce::Point<int> (module->XgetX(), module->XgetY()), juce::Point<int> (430, 260));
    EXPECT_EQ (module->XgetName(), "Plain");
    auto* view = dynamic_cast<XGUISizableComponent*> (editor->XgetViewOfComponent (module->XgetComponentID()));
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (editor->XgetSelectedComponents(), juce::Array<XGUISizableComponent*> { view });
    EXPECT_EQ (view->getPosition(), juce::Point<int> (430, 260));
    EXPECT_EQ (shown (1), juce::var ("Plain"));
    EXPECT_EQ (shown (3), juce::var (430));
    EXPECT_EQ (shown (4), juce::var (260));
    auto* nameBox = dynamic_cast<XStringInputTextBox*> (properties().XgetEditor (1));
    ASSERT_NE (nameBox, nullptr);
    EXPECT_TRUE (properties().XisRowShown (1));
    EXPECT_EQ (nameBox->XgetEditor().getText(), "Plain");
    EXPECT_TRUE (boxes.empty());
    xdotool::shoot (*window, "SchematicDropped");

    // A limit of 2: the third drop is refused with the box, answered through the seam.
    for (int x : { 60, 200, 340 })
        dragLeaf ("Lim", { x, 500 });
    ASSERT_TRUE (xdotool::waitFor ([this] { return ! boxes.empty(); })) << trace;
    EXPECT_EQ (modulesOf (limitedId), 2);
    EXPECT_EQ (boxes, std::vector<std::string> {
                          "Application Information|DSP module type \"Lim\" has reached the maximum: 2 for this design." });
    EXPECT_EQ (schematic->XgetChildren().size(), 3);
    xdotool::shoot (*window, "SchematicLimit");
}
