// The site manager's 3rd-party control list, made by the factory over a list
// inside a project of two main-family DSP devices: sizes, the ten columns,
// drops of control views (and the cells they make), the paste path, sorting,
// renaming, deleting and the project's modified flag.
#include "OutsideControlFixture.h"
#include "core/util/XUtility.h"
#include "definitions/XControlDefinition.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "support/fakes/FakeModelObjects.h"
#include "support/fakes/FakeProjectDevice.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/protocolconfig/XSM3rdPartyControlEditor.h"
#include "ui/protocolconfig/XThirdPartyNameRule.h"
#include "ui/views/XGUIDragableComponent.h"

using namespace outsidecontrol;
using Editor = XSM3rdPartyControlEditor;
using Table = XSM3rdPartyControlTable;

namespace
{
    // Class number given to XBaseObject::XcreateObject; SetUp stops if the object made for it is
    // not the list container.
    constexpr int listObjectID = 78104;
    // Class number of the editor. made() checks it on the editor the list hands out, and the test
    // over other containers uses it to create editors directly.
    constexpr int editorObjectID = 220014;

    // A control with a control definition of its own (or none).
    class DefinedControl : public morixtest::fakes::FakeControl
    {
    public:
        // Takes a plain pointer: several controls may share one definition, which the fixture
        // owns. Null stands for a control without a definition.
        void putDefinition (XObjectDefinition* definition) { xdefinition = definition; }
    };

    // Builds the definition through its XML loader, so the flag and the description get in the way
    // the class itself reads them. The description matters to the tests because the drop warning
    // quotes it.
    std::unique_ptr<XControlDefinition> controlDefinition (const juce::String& description, bool dorvanOnly)
    {
        auto definition = std::make_unique<XControlDefinition>();
        juce::XmlElement element ("DEFINITION");
        element.setAttribute ("ID", 5001);
        element.setAttribute ("NAME", "KNOB");
        element.setAttribute ("DESC", description);
        // Left out altogether when false, so the ordinary definition also covers the loader's
        // default for an absent attribute.
        if (dorvanOnly)
            element.setAttribute ("DORVAN_ONLY", "TRUE");
        definition->XloadXML (&element);
        return definition;
    }

    // Counts the name and Delete cells a table list box is given: each cell
    // is counted once, when it is first put in a row, whether it stays or not.
    class CellCounter : private juce::ComponentListener
    {
    public:
        explicit CellCounter (juce::TableListBox& box) : content (*box.getViewport()->getViewedComponent())
        {
            content.addComponentListener (this);
            // Called by hand because rows already in the box send no notification. Their cells are
            // counted too, so a test compares the counts before and after a step and does not rely
            // on a start at zero.
            componentChildrenChanged (content);
        }

        ~CellCounter() override
        {
            // Rows may have been deleted since they were watched; their SafePointer is then null
            // and there is no listener left to remove.
            for (auto& component : watched)
                if (component != nullptr)
                    component->removeComponentListener (this);
            content.removeComponentListener (this);
        }

        // These only go up: a cell that is removed later is not taken off the count.
        int names = 0, buttons = 0;

    private:
        // True the first time a component is met. The mark is kept in the component's own
        // properties, so it vanishes with the component; a set of addresses could mistake a new
        // cell for a deleted one that lay at the same address.
        static bool firstSight (juce::Component& c)
        {
            if (c.getProperties().contains (seen))
                return false;
            c.getProperties().set (seen, true);
            return true;
        }

        // The cells sit in the table's row, inside the list box's row, inside
        // the content: every component there that is not a cell is watched.
        void componentChildrenChanged (juce::Component& parent) override
        {
            // The callback tells only that the children changed, not which one is new, so the
            // whole list is walked and the marked ones are skipped.
            for (auto* child : parent.getChildren())
            {
                if (! firstSight (*child))
                    continue;
                if (dynamic_cast<XTextEditorTableComponent*> (child) != nullptr)
                    ++names;
                else if (dynamic_cast<XButtonTableComponent*> (child) != nullptr)
                    ++buttons;
                else
                {
                    watched.push_back (child);
                    child->addComponentListener (this);
                    // Children put into the row before the listener was added went unreported, so
                    // they are walked here. The recursion ends at the name and Delete cells, which
                    // are counted but not entered.
                    componentChildrenChanged (*child);
                }
            }
        }

        static inline const juce::Identifier seen { "cellCounterSeen" };
        juce::Component& content;
        std::vector<juce::Component::SafePointer<juce::Component>> watched;
    };

    struct SizeListener : XEditorListResizedListener
    {
        // Keeps each call in order, so tests can check how often the table reported as well as the
        // last size.
        std::vector<std::pair<int, int>> sizes;
        void XeditorListResized (int width, int height) override { sizes.push_back ({ width, height }); }
    };
}

// Tests build on one pattern: made() opens the editor on the project's list, control() makes a
// bound control, drop() sends views of such controls through the editor's drag target, and
// rowNames(), rowTexts() and shownNames() read the outcome from the rows, the cell texts and the
// components on screen.
class SM3rdPartyControlEditor : public OutsideControlFixture
{
protected:
    void SetUp() override
    {
        OutsideControlFixture::SetUp();
        // alpha and beta both get a module 23 called "Main Gain", so the same parameter on either
        // device leads to the same entry name and the unique-name rule can be tested.
        gain = addModule (alpha, 23, "Main Gain");
        mixer = addModule (alpha, 22, "Mixer");
        betaGain = addModule (beta, 23, "Main Gain");
        list = dynamic_cast<XProjectThirdPartyControlContainer*> (XBaseObject::XcreateObject (listObjectID, project.get()));
        ASSERT_NE (list, nullptr);
        project->XaddChild (list);
        // Comes after the modules and the list have been added, as those may mark the project;
        // what a test finds set later is its own doing.
        project->XsetModifiedRecursive (false);
        supported = controlDefinition ("Knob", false);
        dorvanOnly = controlDefinition ("Main family knob", true);
    }

    void TearDown() override
    {
        // Views point at the controls and the editor at the project's list, so both go first,
        // while those objects still exist.
        views.clear();
        editor.reset();
        // The drop hands its selection to the property panel and the library.
        XObjectPropertyPanel::XdeleteInstance();
        XComponentSelectionPanel::XdeleteInstance();
        OutsideControlFixture::TearDown();
    }

    // Opens the editor through the list's own factory method and takes ownership of it. A second
    // call replaces the editor of the first. EXPECT is used because ASSERT returns without a value
    // and does not compile in a function returning a reference.
    Editor& made()
    {
        // Starts at a value the factory should not leave, so the check for 0 shows that it was
        // written.
        int kind = -1;
        juce::Array<XBaseObject*> editors;
        EXPECT_TRUE (list->XcreateObjectEditor (nullptr, &kind, &editors));
        EXPECT_EQ (kind, 0);
        EXPECT_EQ (editors.size(), 1);
        editor.reset (dynamic_cast<Editor*> (editors.getFirst()));
        EXPECT_NE (editor, nullptr);
        EXPECT_EQ (editor->XgetObjectID(), editorObjectID);
        // Without this flag the editor refuses drops, as the drop test checks.
        editor->XsetEditingFlag (true);
        return *editor;
    }

    // A control bound to one parameter of a module of the device, with a definition.
    DefinedControl& control (XDorvanDSPDevice* device, XDSPModuleComponent* module, int parameter, int channel = 0,
                             int band = 0, int moduleType = 3, XObjectDefinition* definition = nullptr)
    {
        // Channel and band count from zero here and from one in the list: channel 2 and band 4 are
        // shown as "3" and "5". Module type 1 makes a read-only parameter, which a drop refuses;
        // the default 3 is accepted.
        auto made = std::make_unique<DefinedControl>();
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetDevicePermID (device->XgetComponentID());
        // The id carries the name from the module's definition. Entry names follow the module
        // object bound below instead, which is why a test can change them with gain->XsetName.
        id->XsetModuleName (module->XgetDSPModuleDefinition()->XgetName());
        id->XsetModuleID (module->XgetComponentID());
        id->XsetModuleType ((juce::uint8) moduleType);
        id->XsetChannelID ((juce::uint8) channel);
        id->XsetAuxID ((juce::uint8) band);
        id->XsetParameterNumber ((juce::uint8) parameter);
        id->XsetProcessorType (1);
        id->XgetPackedID();
        // Rewrapped as a pointer to the base type, since the call is given a named unique_ptr and
        // the derived one cannot stand in for it.
        std::unique_ptr<XDSPParameterID> base (id.release());
        EXPECT_TRUE (made->XaddDSPParameterID (base));
        // Has to follow the id: the cache is filled for the parameters the control holds, and the
        // entry's precision is taken from it.
        made->XupdateDSPParameterCache();
        made->XbindModuleObject (module);
        made->putDefinition (definition != nullptr ? definition : supported.get());
        // Fetched before the move empties made. The vector holds pointers, so references returned
        // earlier stay valid when it grows, which drops built from several control() calls rely
        // on.
        auto* raw = made.get();
        ownedControls.push_back (std::move (made));
        return *raw;
    }

    // Drops views of the controls (and anything else given) as a view drag does.
    void drop (std::initializer_list<XComponent*> models, int kind = XGUIDragableComponent::XDRAG_KIND_VIEWS)
    {
        // Lets tests write the models in braces; a list built in a loop goes straight to the
        // overload below.
        drop (std::vector<XComponent*> (models), kind);
    }
    // Builds the drag data by hand and calls the target as JUCE's drag container would. The views
    // stay in the fixture until TearDown, because the editor passes its selection on to panels
    // that outlive the drop.
    void drop (const std::vector<XComponent*>& models, int kind = XGUIDragableComponent::XDRAG_KIND_VIEWS)
    {
        XGUIDragableComponent::XDraggedViews dragged;
        for (auto* model : models)
        {
            views.push_back (std::make_unique<XGUIDragableComponent> (model));
            dragged.add (views.back().get());
        }
        auto* data = new XDragAndDropData (kind);
        data->XsetObject (&dragged);
        // The var holds a counted reference to data, which frees it at the end of the function;
        // dragged is declared earlier and so outlives it.
        juce::var description (data);
        juce::Component source;
        const juce::DragAndDropTarget::SourceDetails details (description, &source, { 10, 10 });
        ASSERT_EQ (editor->isInterestedInDragSource (details), kind == XGUIDragableComponent::XDRAG_KIND_VIEWS && editor->XcanEdit());
        // Called even when the editor showed no interest, which JUCE would not do. The tests for
        // other drag kinds and a locked editor thus check that itemDropped itself refuses them.
        editor->itemDropped (details);
    }

    // Reads the table's own rows, not the screen; shownNames() reads the components, and comparing
    // the two finds cells left behind by a refresh.
    juce::StringArray rowNames()
    {
        juce::StringArray names;
        for (auto* entry : editor->XgetTable().XgetRows())
            names.add (entry->XgetName());
        return names;
    }

    // Column ids start at 1, so the text of column c lands at index c - 1. Columns 2 and 10 read
    // as empty because their content is a component, not painted text.
    std::vector<juce::String> rowTexts (int row)
    {
        std::vector<juce::String> texts;
        for (int column = 1; column <= Table::XNUM_COLUMNS; ++column)
            texts.push_back (editor->XgetTable().XgetCellText (row, column));
        return texts;
    }

    // What the list box shows: the text of the name cell of each row, with
    // the row's Delete cell, both made for that row and the row component in
    // its place; the rows the box keeps beyond the list have no cells.
    static juce::StringArray shownNames (Table& table)
    {
        // The function is static and works on the table passed in, so it can also read a second
        // editor's table over the same list.
        auto& box = table.XgetTable();
        const int n = table.getNumRows();
        auto* content = box.getViewport()->getViewedComponent();
        EXPECT_EQ (content->getHeight(), n * Table::XROW_HEIGHT);
        juce::StringArray shown;
        // Looks four rows past the end, so cells left over from a longer list are found as well.
        for (int row = 0; row < n + 4; ++row)
        {
            auto* name = dynamic_cast<XTextEditorTableComponent*> (box.getCellComponent (Table::XNAME_COLUMN, row));
            auto* button = dynamic_cast<XButtonTableComponent*> (box.getCellComponent (Table::XDELETE_COLUMN, row));
            if (row >= n)
            {
                EXPECT_EQ (name, nullptr) << row;
                EXPECT_EQ (button, nullptr) << row;
                continue;
            }
            if (name == nullptr || button == nullptr)
            {
                ADD_FAILURE() << "no cells in row " << row;
                // An empty name keeps the later rows at their index, so a comparison with
                // rowNames() points at the row that failed.
                shown.add ({});
                continue;
            }
            // The cell handlers act on a row number, so a cell that moved with an old number would
            // rename or delete another entry.
            EXPECT_EQ (name->XgetRow(), row);
            EXPECT_EQ (button->XgetRow(), row);
            EXPECT_EQ (name->XgetEditor().getText(), name->XgetText()) << row;
            auto* rowComponent = box.getComponentForRowNumber (row);
            // Measured in the content's coordinates: with a row height of 22, row 3 has to start
            // at 66 and span the full width.
            EXPECT_EQ (content->getLocalArea (rowComponent, rowComponent->getLocalBounds()),
                       juce::Rectangle<int> (0, row * Table::XROW_HEIGHT, content->getWidth(), Table::XROW_HEIGHT)) << row;
            shown.add (name->XgetEditor().getText());
        }
        return shown;
    }

    // The modules and the list are plain pointers to objects handed to the project side; the
    // fixture does not delete them.
    XDSPModuleComponent* gain = nullptr;
    XDSPModuleComponent* mixer = nullptr;
    XDSPModuleComponent* betaGain = nullptr;
    XProjectThirdPartyControlContainer* list = nullptr;
    // Declared before the controls that point at them. Members are destroyed in reverse order, so
    // the definitions outlast the controls.
    std::unique_ptr<XControlDefinition> supported;
    std::unique_ptr<XControlDefinition> dorvanOnly;
    std::vector<std::unique_ptr<DefinedControl>> ownedControls;
    std::vector<std::unique_ptr<XGUIDragableComponent>> views;
    std::unique_ptr<Editor> editor;
};

TEST_F (SM3rdPartyControlEditor, AnEmptyListGivesTheMinimumSizeAndTheTableFollowsTheRows)
{
    auto& e = made();
    auto& table = e.XgetTable();
    EXPECT_TRUE (table.isVisible());
    // With no rows the table is the 80 of the label plus the 30 of the empty list box.
    EXPECT_EQ (table.getBounds(), juce::Rectangle<int> (0, 0, 950, 110));
    EXPECT_EQ (table.XgetTable().getBounds(), juce::Rectangle<int> (0, 80, 950, 30));
    EXPECT_EQ (list->XgetContainerWidth(), 950);
    // The container does not shrink to the table's 110 but keeps the minimum of 400.
    EXPECT_EQ (list->XgetContainerHeight(), 400);
    EXPECT_EQ (e.getHeight(), 400);
    EXPECT_EQ (e.XgetBackgroundColour(), juce::Colour (0xffeaeaea));

    // The label, its text and the two sort buttons.
    EXPECT_EQ (table.XgetLabel().getBounds(), juce::Rectangle<int> (0, 0, 950, 80));
    EXPECT_EQ (table.XgetLabel().getText(), XgetMessageText (269));
    EXPECT_EQ (table.XgetLabel().findColour (juce::Label::backgroundColourId), juce::Colour (0xffeaeaea));
    // The buttons lie over the bottom 20 of the label, from 60 to 80, right above the list box.
    EXPECT_EQ (table.XgetSortByNameButton().getBounds(), juce::Rectangle<int> (0, 60, 100, 20));
    EXPECT_EQ (table.XgetSortByDeviceButton().getBounds(), juce::Rectangle<int> (100, 60, 100, 20));
    EXPECT_EQ (table.XgetSortByNameButton().getButtonText(), XgetUIText (709));
    EXPECT_EQ (table.XgetSortByDeviceButton().getButtonText(), XgetUIText (711));

    // Twenty entries: 20 x 22 + 110 = 550, beyond the minimum.
    for (int p = 0; p < 20; ++p)
        drop ({ &control (alpha, gain, p % 6 == 3 ? 0 : p % 6, p) });
    // None of the twenty is refused as already listed, because p is also the channel; parameter 3
    // is swapped for 0, but still on a channel of its own.
    ASSERT_EQ (list->XgetNumChildren(), 20);
    EXPECT_EQ (table.getBounds(), juce::Rectangle<int> (0, 0, 950, 550));
    EXPECT_EQ (table.XgetTable().getBounds(), juce::Rectangle<int> (0, 80, 950, 470));
    EXPECT_EQ (list->XgetContainerHeight(), 550);

    // The site manager's panel sets its free height, then sizes the editor.
    e.XsetMinimumHeight (700);
    // The new minimum is applied by this call. 700 is more than the 550 the rows need, so the
    // container and the editor grow while the table stays at 550.
    e.XresizeToContent();
    EXPECT_EQ (list->XgetContainerHeight(), 700);
    EXPECT_EQ (table.getHeight(), 550);
    EXPECT_EQ (e.getHeight(), 700);
}

TEST_F (SM3rdPartyControlEditor, OverAnotherContainerTheTableStaysHiddenAndEmpty)
{
    // A list outside any project, and another kind of container.
    std::unique_ptr<XBaseObject> loose (XBaseObject::XcreateObject (listObjectID, nullptr));
    auto* looseList = dynamic_cast<XProjectThirdPartyControlContainer*> (loose.get());
    ASSERT_NE (looseList, nullptr);
    // Three ways to have nothing to show: the right list without a project, a container of another
    // kind, and no object at all. The casts give the list one element type.
    for (XBaseObject* edited : { static_cast<XBaseObject*> (looseList), static_cast<XBaseObject*> (schematicOf (alpha)),
                                 static_cast<XBaseObject*> (nullptr) })
    {
        // Made by class number, since only the 3rd-party list's factory method would choose this
        // editor. XObjectCreator carries the edited object into the constructor.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (editorObjectID, nullptr, XObjectCreator (edited)));
        auto* other = dynamic_cast<Editor*> (object.get());
        ASSERT_NE (other, nullptr);
        EXPECT_FALSE (other->XgetTable().isVisible());
        EXPECT_EQ (other->XgetTable().getNumRows(), 0);
        EXPECT_EQ (other->XgetTable().XgetList(), nullptr);
        // Over a proper list the editor itself is registered here; without one it does not even do
        // that.
        EXPECT_EQ (other->XgetTable().XgetNumListResizedListeners(), 0);
    }
}

TEST_F (SM3rdPartyControlEditor, EveryColumnOfARow)
{
    auto& e = made();
    drop ({ &control (alpha, mixer, 0, 2, 4), &control (alpha, gain, 5, 255, 0), &control (beta, betaGain, 2, 0, 1) });
    // Sorted by name, not in the order of the drop. The parts are module, parameter and channel
    // plus one, so channel 255 ends in 256.
    ASSERT_EQ (rowNames(), juce::StringArray ({ "Main_Gain_Label_1", "Main_Gain_Step_256", "Mixer_Level_3" }));
    const juce::String none;
    // Main-family devices give no range: those columns stay empty.
    EXPECT_EQ (rowTexts (0), (std::vector<juce::String> { "1", none, "Beta", "Main Gain", "1", "2", "Label", none, none, none }));
    // Channel 255 shows a fixed text in its column, although the entry's name counts it as 256.
    EXPECT_EQ (rowTexts (1), (std::vector<juce::String> { "2", none, "Alpha", "Main Gain", XgetUIText (551), "1", "Step", none, none, none }));
    EXPECT_EQ (rowTexts (2), (std::vector<juce::String> { "3", none, "Alpha", "Mixer", "3", "5", "Level", none, none, none }));

    // A device the project lacks shows empty names.
    auto& id = e.XgetTable().XgetRows()[2]->XgetParameter();
    // The id is a reference into the entry, and the texts follow without a refresh, so they are
    // looked up when asked for. Channel and band stay because they come from the id; the names
    // need the device.
    id.XsetDevicePermID (999);
    EXPECT_EQ (rowTexts (2), (std::vector<juce::String> { "3", none, none, none, "3", "5", none, none, none, none }));

    // Precision from the control's cached parameter definition; the header.
    EXPECT_EQ (e.XgetTable().XgetRows()[2]->XgetPrecision(), 1);
    auto& header = e.XgetTable().XgetTable().getHeader();
    // The text member is the number for XgetUIText. The limits are listed for reference: the loop
    // compares names and widths, and only columns 10 and 2 have a limit tried below.
    struct Column { int id, text, width, minimum, maximum; };
    const Column columns[] = { { 1, 506, 40, 20, -1 },  { 2, 484, 170, 40, -1 }, { 3, 546, 150, 40, -1 },
                               { 4, 547, 150, 40, -1 }, { 5, 548, 60, 40, -1 },  { 6, 549, 60, 40, -1 },
                               { 7, 550, 60, 40, -1 },  { 8, 705, 100, 40, -1 }, { 9, 706, 100, 40, -1 },
                               { 10, 89, 40, 40, 40 } };
    ASSERT_EQ (header.getNumColumns (true), 10);
    for (const auto& c : columns)
    {
        EXPECT_EQ (header.getColumnName (c.id), XgetUIText (c.text)) << c.id;
        EXPECT_EQ (header.getColumnWidth (c.id), c.width) << c.id;
    }
    // Column 10 has 40 as both minimum and maximum, so a width of 90 is cut back to 40.
    header.setColumnWidth (10, 90);
    EXPECT_EQ (header.getColumnWidth (10), 40);
    // Below the minimum of 40, so 5 is raised to it.
    header.setColumnWidth (2, 5);
    EXPECT_EQ (header.getColumnWidth (2), 40);
}

TEST_F (SM3rdPartyControlEditor, CellsRowColoursAndTheLinesOfRowsBeyondTheList)
{
    auto& e = made();
    drop ({ &control (alpha, gain, 0), &control (alpha, gain, 2) });
    auto& table = e.XgetTable();

    // Name and Delete cells for valid rows; a cell of this row is kept.
    std::unique_ptr<juce::Component> name (table.refreshComponentForCell (1, 2, false, nullptr));
    auto* text = dynamic_cast<XTextEditorTableComponent*> (name.get());
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->XgetText(), "Main_Gain_Level_1");
    // The same pointer has to come back: were the cell deleted and made anew, a name being typed
    // would be lost and the unique_ptr would hold a dead object.
    EXPECT_EQ (table.refreshComponentForCell (1, 2, false, name.get()), name.get());
    std::unique_ptr<juce::Component> button (table.refreshComponentForCell (0, 10, false, nullptr));
    auto* deleteCell = dynamic_cast<XButtonTableComponent*> (button.get());
    ASSERT_NE (deleteCell, nullptr);
    EXPECT_EQ (deleteCell->XgetButton().getButtonText(), XgetUIText (89));
    EXPECT_EQ (deleteCell->XgetActionId(), 0);
    // Columns without a component give null, and the list box then paints them with paintCell.
    EXPECT_EQ (table.refreshComponentForCell (0, 3, false, nullptr), nullptr);

    // Row backgrounds and the grid at pixels.
    juce::Image image (juce::Image::ARGB, 40, 22, true);
    {
        juce::Graphics g (image);
        table.paintRowBackground (g, 1, 40, 22, false);
    }
    // Row 1 is odd and gets the grey stripe. Row 0 below is painted as selected, and its blue
    // shows instead of a stripe.
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xffeeeeee));
    image.clear (image.getBounds());
    {
        juce::Graphics g (image);
        table.paintRowBackground (g, 0, 40, 22, true);
        table.paintCell (g, 0, 9, 40, 22, true);
    }
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xffadd8e6));
    // The image is 40 by 22, so x = 39 and y = 21 are its last column and row: the grid runs along
    // a cell's right and bottom edges.
    EXPECT_EQ (image.getPixelAt (39, 5), juce::Colour (0xff808080));
    EXPECT_EQ (image.getPixelAt (5, 21), juce::Colour (0xff808080));
    image.clear (image.getBounds());
    {
        juce::Graphics g (image);
        table.paintRowBackground (g, 2, 40, 22, false);
    }
    // With two entries row 2 is past the end. The image was cleared before, so zero alpha means
    // that nothing was painted.
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);

    // Asked beyond the rows: the log lines and nothing else.
    juce::Image beyond (juce::Image::ARGB, 40, 22, true);
    {
        juce::Graphics g (beyond);
        table.paintCell (g, 2, 3, 40, 22, false);
    }
    EXPECT_EQ (table.refreshComponentForCell (2, 2, false, nullptr), nullptr);
    // Exactly one line each also shows that the calls for valid rows above logged nothing.
    EXPECT_EQ (countLogged (1, "XSM3rdPartyControlTable::paintCell: Invalid row number"), 1);
    EXPECT_EQ (countLogged (1, "XSM3rdPartyControlTable::refreshComponentForCell: Invalid row number"), 1);
    // The grid line is drawn even for an invalid row; only the text is left out.
    EXPECT_EQ (beyond.getPixelAt (39, 5), juce::Colour (0xff808080));
}

TEST_F (SM3rdPartyControlEditor, ADropAddsSupportedControlsAndWarnsOnceForTheOthers)
{
    auto& e = made();
    DefinedControl& noDefinition = control (alpha, gain, 2);
    noDefinition.putDefinition (nullptr);
    juce::Label notAView;
    // A component that is no control. It is passed over without a line in the warning.
    XComponent plain;
    drop ({ &control (alpha, gain, 0), &control (alpha, gain, 1, 0, 0, 3, dorvanOnly.get()), &plain,
            &control (alpha, mixer, 1), &noDefinition });
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Main_Gain_Level_1", "Mixer_Mute_1" }));
    // Two controls are refused, yet one box names both after the drop instead of one box for each.
    ASSERT_EQ (boxes.size(), 1u);
    // One bullet for each refused control, carrying its definition's description; the second is
    // blank because that control has no definition. The plain component has none.
    EXPECT_EQ (boxes[0].message, XgetMessageText (226) + "\n\n    - Main family knob\n" + "\n\n    - \n" + "\n"
                                     + XgetMessageText (227));
    EXPECT_FALSE (e.XisDropInProgress());
    EXPECT_TRUE (list->XisModified());
    EXPECT_TRUE (project->XisModified());

    // A read-only parameter (270) and one already listed (271) replace the text.
    boxes.clear();
    drop ({ &control (alpha, gain, 1, 0, 0, 3, dorvanOnly.get()), &control (alpha, gain, 0) });
    ASSERT_EQ (boxes.size(), 1u);
    // The first control alone would give the list of unsupported ones. The second is already
    // listed, and its message 271 takes the place of that list.
    EXPECT_EQ (boxes[0].message, XgetMessageText (271) + "\n" + XgetMessageText (227));
    boxes.clear();
    drop ({ &control (alpha, gain, 3, 0, 0, 1) });
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (270) + "\n" + XgetMessageText (227));
    EXPECT_EQ (list->XgetNumChildren(), 2);

    // Same name on two devices: both kept, the second made unique.
    boxes.clear();
    // Whether a parameter is already listed depends on the device too, so beta's Level is new.
    // Only its name clashes, and it becomes Main_Gain_Level_2.
    drop ({ &control (beta, betaGain, 0) });
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Main_Gain_Level_1", "Main_Gain_Level_2", "Mixer_Mute_1" }));

    // Other drag kinds and a clear editing flag add nothing.
    drop ({ &control (alpha, gain, 5) }, 8);
    // The editing flag and XsetEditable are separate locks. The flag is set again before the third
    // drop, so that one is refused by XsetEditable alone.
    e.XsetEditingFlag (false);
    drop ({ &control (alpha, gain, 5) });
    e.XsetEditingFlag (true);
    e.XsetEditable (false);
    drop ({ &control (alpha, gain, 5) });
    // The two entries of the first drop and the one from beta; nothing since.
    EXPECT_EQ (list->XgetNumChildren(), 3);
    EXPECT_TRUE (boxes.empty());
}

TEST_F (SM3rdPartyControlEditor, ADropOfManyViewsShowsAllItsEntriesSizedBeforeItsWarning)
{
    auto& e = made();
    auto& table = e.XgetTable();
    SizeListener sizes;
    table.XaddListResizedListener (&sizes);
    // Twenty-four supported controls, then a read-only one that is refused.
    std::vector<XComponent*> controls;
    for (int channel = 0; channel < 8; ++channel)
        for (int parameter : { 0, 1, 2 })
            controls.push_back (&control (alpha, gain, parameter, channel));
    // Module type 1 makes it read-only. It is there to bring up the warning, during which the list
    // is inspected.
    controls.push_back (&control (alpha, mixer, 0, 0, 0, 1));
    const int n = (int) controls.size() - 1;
    // 24 x 22 + 110 = 638, well past the minimum of 400, so the container's height has to follow
    // the rows.
    const int height = n * Table::XROW_HEIGHT + 110;

    // What the user sees behind the warning.
    struct Seen
    {
        // The -1 cannot be mistaken for a measured value.
        int rows = -1, listHeight = -1;
        juce::Rectangle<int> tableBounds, boxBounds;
        juce::StringArray shown, names;
        std::vector<std::pair<int, int>> told;
    };
    // Stays empty if no box comes up, which the assertion after the drop then reports.
    std::optional<Seen> seen;
    // Runs in place of the box, in the middle of the drop. The state has to be copied here: once
    // the drop has returned, a late refresh would have put right what the user saw wrong behind
    // the warning.
    XDialogs::XsetResponder ([&] (const XDialogs::Request&)
    {
        Seen s;
        s.rows = table.getNumRows();
        s.listHeight = list->XgetContainerHeight();
        s.tableBounds = table.getBounds();
        s.boxBounds = table.XgetTable().getBounds();
        s.shown = shownNames (table);
        s.names = rowNames();
        s.told = sizes.sizes;
        seen = s;
        return 1;
    });

    drop (controls);

    ASSERT_EQ (list->XgetNumChildren(), n);
    ASSERT_TRUE (seen.has_value());
    EXPECT_EQ (seen->rows, n);
    EXPECT_EQ (seen->shown, seen->names);
    EXPECT_EQ (seen->names.size(), n);
    EXPECT_EQ (seen->tableBounds, juce::Rectangle<int> (0, 0, 950, height));
    EXPECT_EQ (seen->boxBounds, juce::Rectangle<int> (0, 80, 950, n * Table::XROW_HEIGHT + 30));
    EXPECT_EQ (seen->listHeight, height);
    ASSERT_FALSE (seen->told.empty());
    EXPECT_EQ (seen->told.back(), std::make_pair (950, height));
    // Nothing was reported after the box, so the sizes were final before it opened and no second
    // refresh followed.
    EXPECT_EQ (sizes.sizes, seen->told);
    EXPECT_EQ (e.getHeight(), height);

    // A paste after the drop refreshes at once again.
    auto* pasted = new XProjectThirdPartyControlComponent();
    pasted->XobjectInitialize();
    pasted->XsetName ("Aaa_Pasted");
    ASSERT_TRUE (e.XdropOrPasteComponentToContainer (pasted));
    EXPECT_EQ (rowNames()[0], "Aaa_Pasted");
    EXPECT_EQ (shownNames (table), rowNames());
    // 638 + 22 = 660, reported without running the message loop; a drop that left refreshing
    // switched off would fail here.
    EXPECT_EQ (sizes.sizes.back(), std::make_pair (950, height + Table::XROW_HEIGHT));
    table.XremoveListResizedListener (&sizes);
}

TEST_F (SM3rdPartyControlEditor, ADropMakesNamesTheRenameRuleAccepts)
{
    auto& e = made();
    // Holds quotes and an equals sign, which the rename rule refuses, and is long enough that the
    // entry name has to be cut.
    gain->XsetName ("A \"very\" long=module name here");
    drop ({ &control (alpha, gain, 0, 11), &control (beta, betaGain, 0, 11) });
    // Changes the module only after its entry was made; that entry keeps the name
    // Main_Gain_Level_12.
    betaGain->XsetName ("A \"very\" long=module name here");
    drop ({ &control (alpha, gain, 5, 11) });
    ASSERT_EQ (list->XgetNumChildren(), 3);
    for (auto* entry : e.XgetTable().XgetRows())
    {
        juce::String message;
        // The rule fills message when it refuses a name, and the failure text then prints it.
        EXPECT_TRUE (XcheckThirdPartyControlName (entry->XgetName(), true, message)) << entry->XgetName() << " " << message;
    }
    // Spaces, quotes and the equals sign become underscores. The cut leaves 29 characters and
    // "_12" fills the 32, so the parameter's name falls away. Level and Step of the same channel
    // then clash, and the second counts on to 13.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "A__very__long_module_name_her_12", "A__very__long_module_name_her_13",
                                                "Main_Gain_Level_12" }));
    EXPECT_EQ (e.XmakeEntryName ("Gain", "Level", 0), "Gain_Level_1");

    // Cut so that the number the unique rule counts up stays inside 32
    // characters, also when it gains a digit.
    const juce::String longModule ("A \"very\" long=module name here");
    // Channel 11 asks for 12, but 12 and 13 are taken.
    EXPECT_EQ (e.XmakeEntryName (longModule, "Level", 11), "A__very__long_module_name_her_14");
    for (int i = 14; i <= 99; ++i)
    {
        auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (XBaseObject::XcreateObject (78105, list));
        ASSERT_NE (entry, nullptr);
        entry->XsetName ("A__very__long_module_name_her_" + juce::String (i));
        // Added straight to the list, past the editor, to use up every two-digit number from 14 to
        // 99.
        list->XaddChild (entry);
    }
    const auto name = e.XmakeEntryName (longModule, "Level", 11);
    // Three digits need one more place, so the stem loses another letter: 28 characters + "_100" =
    // 32.
    EXPECT_EQ (name, "A__very__long_module_name_he_100");
    // The list's own rule leaves the name as it is, so nothing is counted up, and perhaps
    // lengthened, when the entry is added.
    EXPECT_EQ (list->XgetUniqueName (name), name);
}

TEST_F (SM3rdPartyControlEditor, ThePastePathRefusesLibraryComponentsWithoutAFitSilently)
{
    auto& e = made();
    DefinedControl& noDefinition = control (alpha, gain, 0);
    noDefinition.putDefinition (nullptr);
    // A refused component stays with its owner, here the fixture. Unlike a drop, the paste path
    // reports the refusal only through its result.
    EXPECT_FALSE (e.XdropOrPasteComponentToContainer (&noDefinition));
    EXPECT_FALSE (e.XdropOrPasteComponentToContainer (&control (alpha, gain, 1, 0, 0, 3, dorvanOnly.get())));
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (list->XgetNumChildren(), 0);

    EXPECT_FALSE (e.XdropOrPasteComponentToContainer (nullptr));
    EXPECT_EQ (countLogged (1, "XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer: Null object or container"), 1);

    auto* entry = new XProjectThirdPartyControlComponent();
    entry->XobjectInitialize();
    entry->XsetName ("Pasted");
    EXPECT_TRUE (e.XdropOrPasteComponentToContainer (entry));
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Pasted" }));
    // The entry came in without a number made by the test; being added to the list has to give it
    // one.
    EXPECT_NE (entry->XgetComponentID(), 0);
    // One row: 110 + 22 = 132.
    EXPECT_EQ (e.XgetTable().getHeight(), 132);
}

TEST_F (SM3rdPartyControlEditor, SortingByNameAndByDeviceSwapsTheFacesAndTellsTheListeners)
{
    auto& e = made();
    drop ({ &control (beta, betaGain, 0), &control (alpha, mixer, 0), &control (alpha, gain, 5) });
    auto& table = e.XgetTable();
    SizeListener sizes;
    table.XaddListResizedListener (&sizes);
    table.XaddListResizedListener (&sizes);
    table.XaddListResizedListener (nullptr);
    // The second add of the same listener and the null were both ignored.
    EXPECT_EQ (table.XgetNumListResizedListeners(), 2);   // the editor and this one

    const auto face = [] (juce::Button& b) { return b.findColour (juce::TextButton::buttonColourId); };
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Main_Gain_Level_1", "Main_Gain_Step_1", "Mixer_Level_1" }));
    // The darker face marks the order in use, and the two buttons swap faces with it.
    EXPECT_EQ (face (table.XgetSortByNameButton()), juce::Colour (0xff808080));
    EXPECT_EQ (face (table.XgetSortByDeviceButton()), juce::Colour (0xffd3d3d3));

    table.XgetSortByDeviceButton().triggerClick();
    // The click is only posted, so the handler runs in here.
    morixtest::runMessageLoopFor (20);
    // Alpha (the lower device number) first, its entries in name order.
    ASSERT_LT (alpha->XgetComponentID(), beta->XgetComponentID());
    // Alpha's Step and Mixer entries come first. Beta's Main_Gain_Level_1, first by name, moves to
    // the end.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Main_Gain_Step_1", "Mixer_Level_1", "Main_Gain_Level_1" }));
    EXPECT_EQ (face (table.XgetSortByNameButton()), juce::Colour (0xffd3d3d3));
    EXPECT_EQ (face (table.XgetSortByDeviceButton()), juce::Colour (0xff808080));
    // One call although the listener was added twice, and it comes even though the number of rows
    // did not change.
    ASSERT_EQ (sizes.sizes.size(), 1u);
    EXPECT_EQ (sizes.sizes[0], std::make_pair (950, 3 * 22 + 110));

    // The chosen order again refreshes too.
    table.XgetSortByDeviceButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    // Clicking the order already in use does not return early; the listeners are told again.
    EXPECT_EQ (sizes.sizes.size(), 2u);
    table.XgetSortByNameButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Main_Gain_Level_1", "Main_Gain_Step_1", "Mixer_Level_1" }));
    table.XremoveListResizedListener (&sizes);
}

TEST_F (SM3rdPartyControlEditor, TheRowsShownFollowEachRefreshAsAFreshTableShowsThem)
{
    auto& e = made();
    auto& table = e.XgetTable();
    // One drop whose entries mostly sort before those added before them.
    drop ({ &control (alpha, gain, 0, 5), &control (alpha, mixer, 1, 5), &control (alpha, gain, 0, 4),
            &control (alpha, mixer, 1, 4), &control (alpha, gain, 0, 3), &control (alpha, mixer, 1, 3),
            &control (alpha, gain, 0, 2), &control (alpha, mixer, 1, 2), &control (alpha, gain, 0, 1),
            &control (alpha, mixer, 1, 1), &control (alpha, gain, 0, 0), &control (alpha, mixer, 1, 0),
            &control (beta, betaGain, 2, 0), &control (alpha, gain, 5, 0) });
    const juce::StringArray byName ({ "Main_Gain_Label_1", "Main_Gain_Level_1", "Main_Gain_Level_2", "Main_Gain_Level_3",
                                      "Main_Gain_Level_4", "Main_Gain_Level_5", "Main_Gain_Level_6", "Main_Gain_Step_1",
                                      "Mixer_Mute_1", "Mixer_Mute_2", "Mixer_Mute_3", "Mixer_Mute_4", "Mixer_Mute_5",
                                      "Mixer_Mute_6" });
    // Checks the rows themselves first, so a failure in the next line lies with the cells and not
    // with the sorting.
    ASSERT_EQ (rowNames(), byName);
    EXPECT_EQ (shownNames (table), byName);

    // A table made afresh over the same list shows the same.
    {
        juce::Array<XBaseObject*> editors;
        ASSERT_TRUE (list->XcreateObjectEditor (nullptr, nullptr, &editors));
        // The second editor works on the same list while the first is still open, and is deleted
        // at the end of the block without touching the list.
        std::unique_ptr<Editor> fresh (dynamic_cast<Editor*> (editors.getFirst()));
        ASSERT_NE (fresh, nullptr);
        EXPECT_EQ (shownNames (fresh->XgetTable()), byName);
        EXPECT_EQ (fresh->XgetTable().XgetTable().getBounds(), table.XgetTable().getBounds());
    }

    // Refreshes that keep the number of rows: the other order, a rename
    // that moves a row.
    table.XgetSortByDeviceButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    // Makes sure that the order did change; otherwise the comparison below could not show that the
    // cells followed. Beta's Main_Gain_Label_1 goes from first to last.
    ASSERT_NE (rowNames(), byName);
    EXPECT_EQ (shownNames (table), rowNames());
    table.XgetSortByNameButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (shownNames (table), byName);
    auto renamed = juce::String ("Aaa");
    // Row 7 holds Main_Gain_Step_1. As "Aaa" it goes to row 0 and the seven rows above it each
    // move down one.
    ASSERT_TRUE (table.XtextCellModifiedHandler (7, Table::XNAME_COLUMN, renamed));
    morixtest::runMessageLoopFor (20);
    ASSERT_EQ (rowNames()[0], "Aaa");
    EXPECT_EQ (shownNames (table), rowNames());

    // A removal and a paste change it.
    answers = { 1 };
    // After the rename row 3 is Main_Gain_Level_2, so the removal is in the middle and the later
    // rows all get new numbers.
    ASSERT_TRUE (table.XbuttonCellClickedHandler (3, Table::XDELETE_COLUMN, 0));
    morixtest::runMessageLoopFor (20);
    ASSERT_EQ (table.getNumRows(), byName.size() - 1);
    EXPECT_EQ (shownNames (table), rowNames());
    auto* pasted = new XProjectThirdPartyControlComponent();
    pasted->XobjectInitialize();
    // Sorts after the Main_Gain_Level names and before the Mixer ones, so the new row is inserted
    // between rows that stay.
    pasted->XsetName ("Main_Gain_M");
    ASSERT_TRUE (e.XdropOrPasteComponentToContainer (pasted));
    ASSERT_EQ (table.getNumRows(), byName.size());
    EXPECT_EQ (shownNames (table), rowNames());
}

TEST_F (SM3rdPartyControlEditor, RenamesInTheNameCell)
{
    auto& e = made();
    drop ({ &control (alpha, gain, 0), &control (alpha, mixer, 0) });
    auto& table = e.XgetTable();
    // Cleared after the drops, so that the check behind the loop speaks for the renames alone.
    project->XsetModifiedRecursive (false);
    struct Case { juce::String text; bool accepted; juce::String message; };
    const Case cases[] = {
        { "", false, XgetMessageText (90) },
        { "Main_Gain_Level_1", true, {} },
        { "A=B", false, XgetMessageText (154) + "=" },
        { "A \"B\"", false, XgetMessageText (154) + "\" " },
        { juce::String::repeatedString ("x", 33), false, XgetMessageText (280) },
        { "Mixer_Level_1", false, XgetMessageText (275) },
    };
    // An entry's own name is accepted without a box, while another entry's is not. Forbidden
    // characters are named once each: A "B" reports the quote and the space, though the quote
    // occurs twice. 33 characters are one too many.
    for (const auto& c : cases)
    {
        boxes.clear();
        auto text = c.text;
        EXPECT_EQ (table.XtextCellModifiedHandler (0, 2, text), c.accepted) << c.text;
        EXPECT_EQ (messages(), c.message.isEmpty() ? std::vector<juce::String> {} : std::vector<juce::String> { c.message }) << c.text;
    }
    // Neither a refused name nor the entry's unchanged name may mark the project.
    EXPECT_FALSE (project->XisModified());

    // A free name of 32 characters, sorted by name: the rows follow.
    auto longName = "Z" + juce::String::repeatedString ("y", 31);
    EXPECT_TRUE (table.XtextCellModifiedHandler (0, 2, longName));
    EXPECT_TRUE (list->XisModified());
    EXPECT_TRUE (project->XisModified());
    // The rows are sorted again only when the message loop runs, not inside the handler that the
    // name cell is calling.
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (rowNames(), juce::StringArray (juce::String ("Mixer_Level_1"), longName));

    // Sorted by device the rows stay.
    table.XsetSortByName (false);
    // XsetSortByName alone sets the order; the rows follow with the refresh.
    table.XrefreshList();
    const auto before = rowNames();
    auto first = juce::String ("AAA");
    EXPECT_TRUE (table.XtextCellModifiedHandler (1, 2, first));
    morixtest::runMessageLoopFor (20);
    // By name "AAA" would come first. Sorted by device, the renamed entry keeps row 1.
    EXPECT_EQ (table.XgetRows()[1]->XgetName(), "AAA");
    EXPECT_EQ (table.XgetRows()[0]->XgetName(), before[0]);

    // With no row or no list, refused silently.
    boxes.clear();
    juce::String any ("Any");
    // Row 5 of a list with two rows.
    EXPECT_FALSE (table.XtextCellModifiedHandler (5, 2, any));
    EXPECT_TRUE (boxes.empty());
}

TEST_F (SM3rdPartyControlEditor, DeletingAsksAndRemovesOnYes)
{
    auto& e = made();
    drop ({ &control (alpha, gain, 0), &control (alpha, mixer, 0) });
    auto& table = e.XgetTable();
    // The drops marked the project, so the flag is cleared to show what the deletion does.
    project->XsetModifiedRecursive (false);
    const auto question = XgetMessageText (185) + "\"Main_Gain_Level_1\".\n\n" + XgetMessageText (36);

    answers = { 0 };
    table.XbuttonCellClickedHandler (0, 10, 0);
    ASSERT_EQ (messages(), (std::vector<juce::String> { question }));
    EXPECT_EQ (list->XgetNumChildren(), 2);
    // Only action 0, the one the Delete cell carries, asks anything: the count of boxes stays at
    // one.
    table.XbuttonCellClickedHandler (0, 10, 1);
    EXPECT_EQ (boxes.size(), 1u);
    EXPECT_FALSE (project->XisModified());

    answers = { 1 };
    table.XbuttonCellClickedHandler (0, 10, 0);
    // The entry is gone from the rows as soon as the handler returns; the list box and the sizes
    // are checked after the message loop has run.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Mixer_Level_1" }));
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (table.XgetTable().getNumRows(), 1);
    EXPECT_EQ (table.getHeight(), 132);
    EXPECT_TRUE (project->XisModified());
    // The table shrank to 132, but the container stays at its minimum.
    EXPECT_EQ (list->XgetContainerHeight(), 400);
}

TEST_F (SM3rdPartyControlEditor, RangeColumnsOfAnOlderFamilyDevice)
{
    using morixtest::fakes::FakeOlderDSPDevice;
    using morixtest::fakes::FakeSchematic;
    // The fake class stands in for the device class only while this object lives, so it has to be
    // kept in a variable until the end of the test.
    auto registration = morixtest::fakes::ScopedClassRegistration::withCreator<FakeOlderDSPDevice, XPhysicalDevice> (
        XClassKey::XHalvorinDSPDevice);
    auto* object = XBaseObject::XcreateObject (700001, project.get());
    auto* older = dynamic_cast<FakeOlderDSPDevice*> (object);
    ASSERT_NE (older, nullptr);
    older->XsetName ("Older");
    project->XaddChild (object);
    auto* schematic = new FakeSchematic();
    schematic->XobjectInitialize();
    // The schematic is handed to the device here; the test goes on using the pointer only to fill
    // in its modules and parameters.
    older->XaddChild (schematic);
    schematic->addModule (7, "EQ 1");
    // Keyed by module and parameter. Parameter 4 gets no name here, so its row shows a range
    // beside an empty parameter column.
    schematic->parameterNames[{ 7, 2 }] = "Gain";
    // D_MIN -1000, D_MAX 1000, PRECISION 1, UNIT "dB".
    schematic->parameterRanges[{ 7, 2 }] = { 100.0, -100.0, 1000, -1000, "dB" };
    // The order is maximum, minimum, then the raw maximum and minimum, then the unit. The list
    // shows the minimum first: "-0.25 : 0.5" and "-25 : 5", with nothing after the numbers as the
    // unit is empty.
    schematic->parameterRanges[{ 7, 4 }] = { 0.5, -0.25, 5, -25, "" };

    auto& e = made();
    // Makes an entry without a control and pastes it, as the drop would need a control bound to a
    // real module. The list owns the entry once the paste has succeeded.
    auto entry = [&] (int parameter, int module)
    {
        auto* made = dynamic_cast<XProjectThirdPartyControlComponent*> (XBaseObject::XcreateObject (78105, list));
        made->XsetName ("P" + juce::String (parameter) + "M" + juce::String (module));
        made->XgetParameter().XsetDevicePermID (older->XgetComponentID());
        made->XgetParameter().XsetModuleID ((juce::uint16) module);
        made->XgetParameter().XsetParameterNumber ((juce::uint8) parameter);
        EXPECT_TRUE (e.XdropOrPasteComponentToContainer (made));
    };
    entry (2, 7);
    entry (4, 7);
    entry (2, 8);   // a module the device lacks
    const juce::String none;
    EXPECT_EQ (rowTexts (0), (std::vector<juce::String> { "1", none, "Older", "EQ 1", "1", "1", "Gain", "-100dB : 100dB", "-1000 : 1000", none }));
    // Rows by name: "P2M7", "P2M8" (a module the device lacks), "P4M7".
    EXPECT_EQ (rowTexts (1), (std::vector<juce::String> { "2", none, "Older", none, "1", "1", none, none, none, none }));
    EXPECT_EQ (rowTexts (2), (std::vector<juce::String> { "3", none, "Older", "EQ 1", "1", "1", none, "-0.25 : 0.5", "-25 : 5", none }));

    // A picture of the list for the record.
    juce::Image shot (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    {
        juce::Graphics g (shot);
        e.paintEntireComponent (g, true);
    }
    // A point inside the label at the top, so its background shows that the picture was painted.
    EXPECT_EQ (shot.getPixelAt (500, 10), juce::Colour (0xffeaeaea));
    juce::FileOutputStream out (morixtest::testHome().getChildFile ("sm-3rdparty-list.png"));
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
}

TEST_F (SM3rdPartyControlEditor, SavedAndReadBackTheListKeepsItsDroppedAndRenamedEntries)
{
    auto& e = made();
    drop ({ &control (alpha, gain, 0, 3), &control (beta, betaGain, 5) });
    auto renamed = juce::String ("Renamed");
    // Renames Main_Gain_Level_4, which is in row 0. The message loop is not run afterwards, and
    // the comparison with that row below depends on it.
    ASSERT_TRUE (e.XgetTable().XtextCellModifiedHandler (0, 2, renamed));
    juce::MemoryOutputStream out;
    ASSERT_TRUE (list->XsaveXML (out, true, 0, false));
    const auto xml = XUtility::XreadXmlText (out.toString(), "test");
    ASSERT_NE (xml, nullptr);
    // Read into a list of its own without a project, so what it holds can only have come from the
    // XML.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (listObjectID, nullptr));
    auto* copy = dynamic_cast<XProjectThirdPartyControlContainer*> (object.get());
    ASSERT_NE (copy, nullptr);
    ASSERT_TRUE (copy->XloadXML (*xml));
    juce::Array<XProjectThirdPartyControlComponent*> entries;
    copy->XgetSortedControls (entries, true);
    ASSERT_EQ (entries.size(), 2);
    EXPECT_EQ (entries[0]->XgetName(), "Main_Gain_Step_1");
    EXPECT_EQ (entries[1]->XgetName(), "Renamed");
    // The open table has not been sorted again since the rename, so its row 0 is still the renamed
    // entry, while in the copy, sorted by name, that entry comes second.
    EXPECT_TRUE (entries[1]->XgetParameter().XisEqual (&e.XgetTable().XgetRows()[0]->XgetParameter()));
    // The stored channel counts from zero, as it was dropped; only the list adds one.
    EXPECT_EQ (entries[1]->XgetParameter().XgetChannelID(), 3);
    EXPECT_EQ (entries[1]->XgetPrecision(), 1);
}

TEST_F (SM3rdPartyControlEditor, DropsMakeCellsOnlyForTheRowsAddedAndTheCellsActOnTheirOwnRows)
{
    auto& e = made();
    auto& table = e.XgetTable();
    auto& box = table.XgetTable();
    // As the site manager's panel shows the editor: in a view of the window's
    // height, the list at least that high.
    juce::Viewport window;
    // The false leaves the editor with the fixture; the viewport would otherwise delete it as
    // well.
    window.setViewedComponent (&e, false);
    window.setBounds (0, 0, 970, 500);
    e.XsetMinimumHeight (480);
    e.XresizeToContent();
    // The Delete button is clicked with mouse events further down, so the window has to be on the
    // desktop and the box showing.
    peermouse::OnDesktop shown (window);
    ASSERT_TRUE (box.isShowing());
    // Declared last and so destroyed first, while the box and its rows still exist.
    CellCounter cells (box);

    // A first drop of many views, most sorting before rows already made,
    // then a later drop on the same editor: one
    // name cell and one Delete cell for each row added, none made again for
    // a row that stays.
    std::vector<XComponent*> first, later;
    // 8 channels x 5 parameters = 40 rows, and the second batch brings 10 more.
    for (int channel = 0; channel < 8; ++channel)
        for (int parameter : { 0, 1, 2, 4, 5 })
            first.push_back (&control (alpha, gain, parameter, channel));
    for (int channel = 0; channel < 10; ++channel)
        later.push_back (&control (alpha, mixer, 0, channel));
    for (const auto* batch : { &first, &later })
    {
        const int before = table.getNumRows();
        // Taken before each drop, because the counts go on over both batches and only the
        // difference belongs to this one.
        const int namesBefore = cells.names, buttonsBefore = cells.buttons;
        drop (*batch);
        const int added = (int) batch->size();
        ASSERT_EQ (table.getNumRows(), before + added);
        // For the second batch that means 10 and not 50: rows that stay keep their cells, even
        // where new rows push them to another number.
        EXPECT_EQ (cells.names - namesBefore, added) << "rows before the drop: " << before;
        EXPECT_EQ (cells.buttons - buttonsBefore, added) << "rows before the drop: " << before;
        EXPECT_EQ (shownNames (table), rowNames());
    }
    const int n = table.getNumRows();
    ASSERT_EQ (n, 50);

    // A name typed into a row's cell renames that row's entry; sorted by
    // name, the rows follow once the message loop comes back.
    const int renamedRow = 17;
    auto* renamedEntry = table.XgetRows()[renamedRow];
    // Leaves one entry out by its address, not its name, so the same call works before and after
    // the rename. Equal results mean that no other entry changed its name or its order.
    const auto otherNames = [&] (const XProjectThirdPartyControlComponent* left) {
        juce::StringArray names;
        for (auto* entry : table.XgetRows())
            if (entry != left)
                names.add (entry->XgetName());
        return names;
    };
    const auto untouched = otherNames (renamedEntry);
    auto* nameCell = dynamic_cast<XTextEditorTableComponent*> (box.getCellComponent (Table::XNAME_COLUMN, renamedRow));
    ASSERT_NE (nameCell, nullptr);
    ASSERT_EQ (nameCell->XgetText(), renamedEntry->XgetName());
    nameCell->XgetEditor().setText ("Aaa_Renamed");
    // Setting the text does not commit it; the Return key does, and that leads to the table's
    // rename handler.
    nameCell->XgetEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (renamedEntry->XgetName(), "Aaa_Renamed");
    EXPECT_EQ (otherNames (renamedEntry), untouched);
    EXPECT_EQ (rowNames()[0], "Aaa_Renamed");
    EXPECT_EQ (shownNames (table), rowNames());

    // Scrolled to the end of the list, the Delete button of the last row
    // shown removes that row's entry, after a question naming it.
    window.setViewPosition (0, e.getHeight());
    const int deletedRow = n - 1;
    auto* button = dynamic_cast<XButtonTableComponent*> (box.getCellComponent (Table::XDELETE_COLUMN, deletedRow));
    ASSERT_NE (button, nullptr);
    // A mouse click reaches only what lies inside the window, so the button has to be wholly in
    // view first.
    ASSERT_TRUE (window.getLocalBounds().contains (window.getLocalArea (button, button->getLocalBounds())));
    auto* deletedEntry = table.XgetRows()[deletedRow];
    // Copied now, because the entry is gone by the time the question is checked.
    const auto deletedName = deletedEntry->XgetName();
    const auto kept = otherNames (deletedEntry);
    boxes.clear();
    answers = { 1 };
    peermouse::click (window, button->XgetButton());
    morixtest::runMessageLoopFor (20);
    ASSERT_EQ (messages().size(), 1u);
    EXPECT_TRUE (messages()[0].contains ("\"" + deletedName + "\"")) << messages()[0];
    // The entries left are the same ones in the same order, so the button acted on its own row and
    // on no other.
    EXPECT_EQ (rowNames(), kept);
    EXPECT_EQ (shownNames (table), rowNames());
}
