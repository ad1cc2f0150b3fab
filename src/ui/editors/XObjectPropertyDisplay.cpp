/*
 * Shows the properties of the selected objects as labelled editors in framed groups and writes
 * edits back to those objects. An Xshow call replaces the selection, xcollect lets each live
 * object add its properties to the shared xlist, and XrefreshProperties loads the present rows
 * into editors that the constructor made once. XlayoutProperties then places them and stores the
 * group heights that paint draws from. An edit arrives in XpropertyDataChangedHandler, which
 * records undo data, sets the value on the live objects and fills the list anew, so the editors
 * show what the objects kept.
 */
#include "ui/editors/XObjectPropertyDisplay.h"
#include "core/object/XBaseObject.h"
#include "model/XComponent.h"
#include "project/XUndoableContainer.h"
#include "ui/kit/XActionBoxes.h"
#include "ui/kit/XBasePercentageBar.h"
#include "ui/kit/XBooleanCheckBox.h"
#include "ui/kit/XComboBoxes.h"
#include "ui/kit/XFileSelectionBox.h"
#include "ui/kit/XInputTextBoxes.h"
#include "ui/kit/XNumberInputTextBoxes.h"
#include "ui/views/XGUIComponent.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUISizableComponent.h"

namespace
{
    using K = XPropertyEditorKind;

    constexpr int labelFontHeight = 12;
    constexpr float titleFontHeight = 11.0f;
    constexpr int rowGap = 2;
    // Used by both XlayoutProperties and paint to step from one group to the next; the two must
    // advance by the same amount or the frames drift away from their rows.
    constexpr int groupGap = 30;
    // Paint starts its first frame at y 3, so the first row lies 17 pixels below the frame's top
    // edge, which leaves room for the group title.
    constexpr int firstRowY = 20;
    constexpr int scrollBarWidth = 12;
    constexpr double barWarning = 0.9;
    constexpr double barAlarm = 0.999;
    constexpr int imageFileRow = 31;
    const char* const imageFileFilter = ".png";

    // The rows whose values are passwords: shown masked, never as text.
    bool isPasswordRow (int row)
    {
        return row == 69 || row == 70 || row == 173 || row == 174;
    }

    // The type made here for a kind is the type XupdatePropertyEditor casts to without a check, so
    // the two switches must change together. XBAR leaves the switch and gets the percentage bar,
    // which is also the result for a value outside the enumerators.
    std::unique_ptr<XPropertyInputBox> makeEditor (K kind)
    {
        switch (kind)
        {
            case K::XTEXT:            return std::make_unique<XStringInputTextBox>();
            case K::XMULTILINE:
            case K::XLARGE_MULTILINE: return std::make_unique<XMultilineInputTextBox>();
            case K::XINTEGER:         return std::make_unique<XInt32InputTextBox>();
            case K::XCOLOUR:          return std::make_unique<XColorComboBox>();
            case K::XNUMBER_LIST:     return std::make_unique<XNumberComboBox>();
            case K::XTEXT_LIST:       return std::make_unique<XStringComboBox>();
            case K::XBOOLEAN_LIST:    return std::make_unique<XBooleanComboBox>();
            case K::XCHECK_BOX:       return std::make_unique<XBooleanCheckBox>();
            case K::XFILE:            return std::make_unique<XFileSelectionBox>();
            case K::XBUTTON:          return std::make_unique<XBaseActionButton>();
            case K::XACTION_LIST:     return std::make_unique<XBaseActionList>();
            case K::XBAR:             break;
        }
        return std::make_unique<XBasePercentageBar>();
    }

    // Guards the unchecked indexing of xrows in the methods that take a row number from a caller.
    bool validRowObjectPropertyDisplay (int row) { return row >= 0 && row < XPropertyTable::XNUM_ROWS; }
}

// Builds every editor and label up front, so later refreshes only fill, move, show or hide them.
// The steps depend on each other: the pools are sized from the table, then filled, and only then
// can rows take their editors from them.
XObjectPropertyDisplay::XObjectPropertyDisplay()
{
    // An opaque component must paint its whole area itself; paint does so by filling the clip
    // region first.
    setOpaque (true);
    const auto& texts = XPropertyTable::XgetTexts();

    // The pools: one editor per row of each kind, made kind by kind.
    std::array<int, XPropertyTable::XNUM_KINDS> poolSizes {};
    for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
        ++poolSizes[(size_t) XPropertyTable::XgetRow (r).kind];
    for (int k = 0; k < XPropertyTable::XNUM_KINDS; ++k)
        for (int i = 0; i < poolSizes[(size_t) k]; ++i)
        {
            // The cast needs the kinds to be numbered from 0 to XNUM_KINDS - 1 without gaps, since
            // the same number indexes the pools. xeditors owns the editor; the pool and the row
            // state hold plain pointers to it.
            xeditors.push_back (makeEditor ((K) k));
            xpools[(size_t) k].push_back (xeditors.back().get());
        }

    for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
    {
        auto label = std::make_unique<juce::Label>();
        label->setFont (juce::Font ((float) labelFontHeight, juce::Font::plain));
        label->setJustificationType (juce::Justification::topRight);
        label->setColour (juce::Label::textColourId, juce::Colour (XLABEL_COLOUR));
        label->setText (texts.rowNames[r], juce::dontSendNotification);
        if (texts.rowTooltips[r].isNotEmpty())
            label->setTooltip (texts.rowTooltips[r]);
        // Added without being made visible; XlayoutProperties shows the label once its row is
        // present.
        addChildComponent (*label);
        xrows[(size_t) r].label = std::move (label);
    }

    // Hands out each pool in row order: the third row of a kind gets that pool's entry 2. The
    // pools were counted from the same table, so no index runs past the end and no two rows share
    // an editor.
    std::array<int, XPropertyTable::XNUM_KINDS> nextFree {};
    for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
    {
        const auto& spec = XPropertyTable::XgetRow (r);
        auto& state = xrows[(size_t) r];
        const auto k = (size_t) spec.kind;
        state.poolIndex = nextFree[k]++;
        state.editor = xpools[k][(size_t) state.poolIndex];
        // The height fixed by the kind. Only action lists change it later, in xupdateActionList,
        // to suit their number of entries.
        state.height = XPropertyTable::XgetEditorHeight (spec.kind);
        // A top of -1 marks a row that is not laid out.
        state.top = -1;

        // Fixed choice lists are loaded once here. Rows whose choices come from the objects get
        // their items on each update in XupdatePropertyEditor instead.
        if (XPropertyTable::XisFixedList (spec.choices))
        {
            const auto list = (size_t) XPropertyTable::XfixedListIndex (spec.choices);
            if (auto* combo = dynamic_cast<XBaseComboBox*> (state.editor))
                combo->XsetItems (texts.listTexts[list], texts.listValues[list]);
        }
        if (auto* file = dynamic_cast<XFileSelectionBox*> (state.editor))
            file->XsetAuxText (r == imageFileRow ? imageFileFilter : "");
        if (auto* actionList = dynamic_cast<XBaseActionList*> (state.editor))
            actionList->XsetKeepLastEntry();
        if (auto* bar = dynamic_cast<XBasePercentageBar*> (state.editor))
            bar->XsetThresholds (barWarning, barAlarm);
        if (isPasswordRow (r))
            if (auto* box = dynamic_cast<XBaseInputTextBox*> (state.editor))
                box->XgetEditor().setPasswordCharacter ((juce::juce_wchar) XPASSWORD_CHARACTER);

        // The group keeps its rows in table order, which is the order XlayoutProperties stacks
        // them in.
        auto& group = xgroups[(size_t) spec.group];
        group.editors.push_back (state.editor);
        group.rows.push_back (r);

        state.editor->XaddListener (this);
        state.editor->XsetPropertyIndex (r);
        addAndMakeVisible (state.editor->XgetComponent());
        // Undoes the visibility just given by addAndMakeVisible, so the panel starts empty until a
        // selection is shown.
        state.editor->XsetVisible (false);
    }
}

XObjectPropertyDisplay::~XObjectPropertyDisplay()
{
    // The children are detached while they still exist; the editors and then the labels are
    // deleted afterwards, each in the reverse order of their making.
    removeAllChildren();
    for (auto it = xeditors.rbegin(); it != xeditors.rend(); ++it)
        it->reset();
    for (auto it = xrows.rbegin(); it != xrows.rend(); ++it)
        it->label.reset();
}

// --- selection --------------------------------------------------------------------------------

XObjectPropertyDisplay::Selected XObjectPropertyDisplay::xselectedOf (XGUIComponent* view, XBaseObject* object)
{
    // Pairs an object with the means to notice its deletion, because the panel does not own what
    // it shows. A component and a link need different guards, so the object's real type decides
    // which one is set. For a null object, or one that is neither, both casts fail and no guard is
    // set here.
    Selected s;
    s.object = object;
    s.view = view;
    if (auto* c = dynamic_cast<juce::Component*> (object))
    {
        s.guard = c;
        s.guarded = true;
    }
    else if (auto* link = dynamic_cast<XGUILink*> (object))
    {
        s.linkGuard = link;
        s.guarded = true;
    }
    return s;
}

// Stores only the circumstances of the selection; the callers clear and fill xselection themselves
// and then call xcollect. The source matters later, when xundoTargetOf decides what to record for
// undo.
void XObjectPropertyDisplay::xreplaceSelection (Source source, XUndoableContainer* container, bool editMode, bool editing)
{
    xsource = source;
    xcontainer = container;
    xeditMode = editMode;
    xediting = editing;
}

void XObjectPropertyDisplay::XshowComponentsProperties (XUndoableContainer* container,
                                                        const juce::Array<XGUIComponent*>& views,
                                                        bool editMode, bool editing)
{
    xreplaceSelection (Source::XCOMPONENTS, container, editMode, editing);
    xselection.clear();
    for (auto* v : views)
        xselection.push_back (xselectedOf (v, v));
    xcollect();
}

void XObjectPropertyDisplay::XshowSizableViewsProperties (XUndoableContainer* container,
                                                          const juce::Array<XGUISizableComponent*>& views,
                                                          bool editMode, bool editing)
{
    xreplaceSelection (Source::XCOMPONENTS, container, editMode, editing);
    xselection.clear();
    xselection.reserve ((size_t) views.size());
    for (auto* v : views)
    {
        Selected s;
        s.object = v;
        s.view = v;
        // A sizable view is known to be a component at compile time, so the guard is set directly
        // rather than through the casts in xselectedOf. A null view is still added, but unguarded.
        s.guard = static_cast<juce::Component*> (v);
        s.guarded = v != nullptr;
        xselection.push_back (std::move (s));
    }
    xcollect();
}

void XObjectPropertyDisplay::XshowIOsProperties (XUndoableContainer* container, const juce::Array<XGUIIO*>& views,
                                                 bool editMode, bool editing)
{
    xreplaceSelection (Source::XIOS, container, editMode, editing);
    xselection.clear();
    for (auto* v : views)
        xselection.push_back (xselectedOf (v, v));
    xcollect();
}

void XObjectPropertyDisplay::XshowLinksProperties (XUndoableContainer* container, const juce::Array<XGUILink*>& views,
                                                   bool editMode, bool editing)
{
    xreplaceSelection (Source::XLINKS, container, editMode, editing);
    xselection.clear();
    for (auto* v : views)
        xselection.push_back (xselectedOf (v, v));
    xcollect();
}

void XObjectPropertyDisplay::XshowObjectProperties (XUndoableContainer* container, XBaseObject* object,
                                                    bool editMode, bool editing)
{
    xreplaceSelection (Source::XOBJECT, container, editMode, editing);
    xselection.clear();
    // There is no view here, so xundoTargetOf returns null and edits of such an object push no
    // undo entry from this panel.
    xselection.push_back (xselectedOf (nullptr, object));
    xcollect();
}

// Must run before the objects fill xlist again: otherwise properties of the previous selection
// would stay in the list, and its groups would stay shown, since XrefreshProperties only ever
// switches a group on.
void XObjectPropertyDisplay::xclearShownState()
{
    xlist.XresetAll();
    for (auto& g : xgroups)
        g.shown = false;
    for (auto& r : xrows)
        r.shown = false;
}

// All live objects write into the same list, one after the other, and that list is what lets a row
// tell whether it stands for several objects and whether their values agree. Objects deleted since
// they were selected are skipped.
void XObjectPropertyDisplay::xcollect()
{
    xclearShownState();
    for (const auto& s : xselection)
        if (s.XisAlive())
            s.object->XgetPropertyList (xlist, xeditMode, xediting);
    XrefreshProperties();
}

// Finds the model object to record before an edit. Components and links are recorded themselves,
// an I/O point through the component that is its parent. The result is null without a view or a
// model, or when the parent is not an XComponent, and the caller then pushes nothing.
XBaseObject* XObjectPropertyDisplay::xundoTargetOf (const Selected& s) const
{
    if (s.view == nullptr)
        return nullptr;
    auto* model = s.view->XgetDataModel();
    if (model == nullptr)
        return nullptr;
    switch (xsource)
    {
        case Source::XCOMPONENTS:
        case Source::XLINKS: return model;
        case Source::XIOS:   return dynamic_cast<XComponent*> (model->XgetParent());   // the point's component
        case Source::XOBJECT:
        case Source::XNONE:  break;
    }
    return nullptr;
}

// --- refresh ----------------------------------------------------------------------------------

void XObjectPropertyDisplay::XrefreshProperties()
{
    for (int r = 0; r < XPropertyTable::XNUM_ROWS; ++r)
    {
        const auto* propertyRow = xlist.XgetRow (r);
        auto& state = xrows[(size_t) r];
        if (propertyRow != nullptr && propertyRow->XisPresent())
        {
            state.shown = true;
            // One present row is enough to show its group.
            xgroups[(size_t) XPropertyTable::XgetRow (r).group].shown = true;
            XupdatePropertyEditor (r, *propertyRow);
        }
        else
        {
            state.shown = false;
        }
    }
    // Comes after all rows are updated, because an update can change the height of an action list
    // and so move everything below it.
    XlayoutProperties();
    repaint();
}

void XObjectPropertyDisplay::XupdatePropertyEditor (int row, const XPropertyRow& propertyRow)
{
    if (! validRowObjectPropertyDisplay (row))
        return;
    const auto& spec = XPropertyTable::XgetRow (row);
    auto& state = xrows[(size_t) row];
    auto* editor = state.editor;

    // A row is locked when it is read only, or when several objects are selected and the table
    // allows it for a single object only. With two objects selected, a singleObject row is
    // therefore shown but disabled.
    state.editable = ! propertyRow.XisReadOnly() && ! (propertyRow.XisSeveral() && spec.singleObject);
    editor->XsetEnabled (state.editable);
    // Set before the value goes in, because the mixed state changes how the boxes below treat that
    // value.
    editor->XsetSelectionState (propertyRow.XisSeveral(), propertyRow.XisSameValue());

    const auto& value = propertyRow.XgetValue();
    // For these rows the items must be replaced before the value is set, so that the value is
    // matched against the present choices.
    const bool objectChoices = spec.choices == XPropertyChoices::XOBJECT;

    // The integer, number-list and true/false boxes skip a value they show
    // already, and forget it in the mixed state (showing "<-->"), so the
    // next real value is shown again.
    switch (spec.kind)
    {
        case K::XTEXT:
        case K::XMULTILINE:
        case K::XLARGE_MULTILINE:
            static_cast<XStringInputTextBox*> (editor)->XsetPropertyValue (value.toString());
            break;
        case K::XINTEGER:
            static_cast<XInt32InputTextBox*> (editor)->XsetValue ((int) value);
            break;
        case K::XCOLOUR:
        {
            // Differing colours have no single value to select, so the mixed display is chosen
            // explicitly here.
            auto* colour = static_cast<XColorComboBox*> (editor);
            if (colour->XisMixed())
                colour->XshowMixedValues();
            else
                colour->XselectMatchingItem (value.toString());
            break;
        }
        case K::XNUMBER_LIST:
        {
            auto* combo = static_cast<XNumberComboBox*> (editor);
            if (objectChoices)
                combo->XsetItems (propertyRow.XgetChoiceTexts(), propertyRow.XgetChoiceValues());
            combo->XsetValue ((int) value);
            break;
        }
        case K::XTEXT_LIST:
        {
            auto* combo = static_cast<XStringComboBox*> (editor);
            if (objectChoices)
                combo->XsetItems (propertyRow.XgetChoiceTexts(), propertyRow.XgetChoiceValues());
            combo->XsetValue (value.toString());
            break;
        }
        case K::XBOOLEAN_LIST:
            static_cast<XBooleanComboBox*> (editor)->XsetValue ((bool) value);
            break;
        case K::XCHECK_BOX:
            static_cast<XBooleanCheckBox*> (editor)->XsetValue ((bool) value);
            break;
        case K::XFILE:
            static_cast<XFileSelectionBox*> (editor)->XsetFileName (value.toString());
            break;
        case K::XBUTTON:
            static_cast<XBaseActionButton*> (editor)->XsetValue (value.toString());
            break;
        case K::XACTION_LIST:
            xupdateActionList (row, propertyRow);
            break;
        case K::XBAR:
            static_cast<XBasePercentageBar*> (editor)->XsetValue ((double) value);
            break;
    }
}

// Takes at most XMAX_LIST_ENTRIES entries from the array in the row's value. A value that is not
// an array leaves the list empty, and the row is then just firstRowY high.
void XObjectPropertyDisplay::xupdateActionList (int row, const XPropertyRow& propertyRow)
{
    auto& state = xrows[(size_t) row];
    auto* list = static_cast<XBaseActionList*> (state.editor);

    xactionListEntries.clearQuick();
    if (const auto* entries = propertyRow.XgetValue().getArray())
        for (int i = 0; i < entries->size() && i < XMAX_LIST_ENTRIES; ++i)
            xactionListEntries.add (entries->getReference (i));

    // The list receives the address of a member array, which outlives this call.
    list->XsetItems (&xactionListEntries);
    list->XsetEnabled (state.editable);
    // Each entry adds one rowPitch to the height; XlayoutProperties must run afterwards for the
    // rows below to make room.
    state.height = XBaseActionList::rowPitch * xactionListEntries.size() + XBaseActionList::firstRowY;
}

// --- layout and painting ----------------------------------------------------------------------

void XObjectPropertyDisplay::XsetDisplayArea (int width, int height)
{
    xavailableHeight = height;
    // The width is raised to the minimum so that the column sums in XlayoutProperties do not
    // shrink without limit; the height is kept as given, since it only decides whether a scroll
    // bar is needed.
    xavailableWidth = juce::jmax (XMIN_LAYOUT_WIDTH, width);
    XlayoutProperties();
}

// Stacks the shown rows from top to bottom, records each row's top and each group's height, and
// finally sizes this component to the content.
void XObjectPropertyDisplay::XlayoutProperties()
{
    // Room for the scroll bar is taken off in every case, so the editors keep their width when the
    // bar appears. With 300 available, w is 288 and the label width 96; labels run from 5 to 121,
    // editors from 121 to 278, and action lists from 10 to 278.
    const int w = xavailableWidth - scrollBarWidth;
    xlabelWidth = juce::jlimit (40, 100, w / 3);
    const int editorX = xlabelWidth + 25;
    const int editorWidth = w - xlabelWidth - 35;
    const int listX = 10;
    const int listWidth = w - 20;

    int y = firstRowY;
    for (auto& group : xgroups)
    {
        group.height = 0;
        for (int r : group.rows)
        {
            auto& state = xrows[(size_t) r];
            if (group.shown && state.shown)
            {
                // An action list uses nearly the full width, without the indent that the other
                // editors get for their label.
                const bool isList = XPropertyTable::XgetRow (r).kind == K::XACTION_LIST;
                state.editor->XsetVisible (true);
                state.editor->XsetBounds (isList ? listX : editorX, y, isList ? listWidth : editorWidth, state.height);
                state.label->setBounds (5, y, xlabelWidth + 20, 18);
                state.label->setVisible (true);
                state.top = y;
                y += state.height + rowGap;
                group.height += state.height + rowGap;
            }
            else
            {
                state.editor->XsetVisible (false);
                state.label->setVisible (false);
                state.top = -1;
            }
        }
        // Hidden groups take no space at all, and paint skips them in the same way.
        if (group.shown)
            y += groupGap;
    }

    // One group with 40 pixels of rows ends with y at 20 + 40 + 30 = 90, giving a height of 68,
    // one more than the lower edge of its frame at 67. With no group shown, y is still 20, the
    // result is -2, and the height becomes 0.
    int height = y - 22;
    if (height < 20)
        height = 0;
    // Content taller than the available height needs a scroll bar, so the component gives up that
    // bar's width.
    const int width = height > xavailableHeight ? xavailableWidth - scrollBarWidth : xavailableWidth;
    setBounds (0, 0, width, height);
}

// Draws the frames and titles behind the rows, using the group heights from the last
// XlayoutProperties run. Its y must follow the same steps as the layout: after a group of 40, the
// next frame starts at 3 + 40 + 30 = 73 and its first row at 90, again 17 lower.
void XObjectPropertyDisplay::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (XBACKGROUND_COLOUR));
    g.fillRect (g.getClipBounds());

    const auto& titles = XPropertyTable::XgetTexts().groupTitles;
    g.setFont (juce::Font (titleFontHeight));
    const int width = getWidth();
    int y = 3;
    for (int i = 0; i < XPropertyTable::XNUM_GROUPS; ++i)
    {
        const auto& group = xgroups[(size_t) i];
        if (! group.shown)
            continue;
        g.setColour (juce::Colour (XGROUP_FRAME_COLOUR));
        // The extra 24 pixels cover the 17 above the first row and 7 below the last one, leaving 6
        // pixels before the next frame.
        g.drawRoundedRectangle (juce::Rectangle<int> (5, y, width - 10, group.height + 24).toFloat(), 5.0f, 2.0f);
        g.setColour (juce::Colour (XGROUP_TITLE_COLOUR));
        g.drawText (titles[i], 10, y + 3, width - 20, 15, juce::Justification::centredLeft, true);
        y += group.height + groupGap;
    }
}

// --- write-back -------------------------------------------------------------------------------

void XObjectPropertyDisplay::XpropertyDataChangedHandler (int row, const juce::var& value)
{
    if (! validRowObjectPropertyDisplay (row))
        return;

    // One undo group for the whole edit; group starts that the objects'
    // setters ask for meanwhile are ignored.
    if (xcontainer != nullptr)
        xcontainer->XbeginUndoGroup();

    // The list is emptied here because the loop fills it again from each object after its change.
    xclearShownState();

    // A copy: an object may change the selection while it takes the value.
    const auto selection = xselection;
    for (const auto& s : selection)
    {
        // Checked per object, because setting a value on an earlier one may have deleted this one.
        if (! s.XisAlive())
            continue;
        if (xcontainer != nullptr)
            if (auto* target = xundoTargetOf (s))
                xcontainer->XpushUndoBuffer (XUndoableContainer::XUNDO_MODIFIED, target);
        // What the object kept is read back below, whether it took the value or not.
        s.object->XsetPropertyValue (row, value);
        // Checked again, since taking the value may have deleted the object itself.
        if (s.XisAlive())
            s.object->XgetPropertyList (xlist, xeditMode, xediting);
    }

    if (xcontainer != nullptr)
        xcontainer->XendUndoGroup();
    // Runs last, when the list holds the answers of all surviving objects; rows that vanished
    // through the edit are hidden and new ones appear.
    XrefreshProperties();
}

// --- state ------------------------------------------------------------------------------------

XPropertyInputBox* XObjectPropertyDisplay::XgetEditor (int row) const
{
    return validRowObjectPropertyDisplay (row) ? xrows[(size_t) row].editor : nullptr;
}

juce::Label* XObjectPropertyDisplay::XgetLabel (int row) const
{
    return validRowObjectPropertyDisplay (row) ? xrows[(size_t) row].label.get() : nullptr;
}

bool XObjectPropertyDisplay::XisRowShown (int row) const
{
    return validRowObjectPropertyDisplay (row) && xrows[(size_t) row].shown;
}

bool XObjectPropertyDisplay::XisGroupShown (int group) const
{
    return group >= 0 && group < XPropertyTable::XNUM_GROUPS && xgroups[(size_t) group].shown;
}

// Gives -1 both for an invalid row and for one that is not laid out.
int XObjectPropertyDisplay::XgetRowTop (int row) const
{
    return validRowObjectPropertyDisplay (row) ? xrows[(size_t) row].top : -1;
}

// Hidden rows also report a height, so a value above 0 does not mean that the row is visible.
int XObjectPropertyDisplay::XgetRowHeight (int row) const
{
    return validRowObjectPropertyDisplay (row) ? xrows[(size_t) row].height : 0;
}

// Counts the shown rows with their gaps, without the frame's 24 extra pixels; it is 0 for a group
// that the last layout found hidden.
int XObjectPropertyDisplay::XgetGroupHeight (int group) const
{
    return group >= 0 && group < XPropertyTable::XNUM_GROUPS ? xgroups[(size_t) group].height : 0;
}

// The flag is renewed only when a present row is updated. A hidden row keeps its last answer, so
// ask XisRowShown as well.
bool XObjectPropertyDisplay::XisRowEditable (int row) const
{
    return validRowObjectPropertyDisplay (row) && xrows[(size_t) row].editable;
}
