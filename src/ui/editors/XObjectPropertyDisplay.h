#pragma once
#include "records/XPropertyList.h"
#include "ui/editors/XPropertyTable.h"
#include "ui/kit/XPropertyInputBox.h"
#include <array>
#include <memory>
#include <vector>

class XBaseObject;
class XGUIComponent;
class XGUISizableComponent;
class XGUIIO;
class XGUILink;
class XUndoableContainer;

// The scrolling content of the property panel: the properties of whatever the
// active editor has selected (component views, else link views, else IO point
// views, else the editor's own object), as labelled editor rows in titled
// groups (XPropertyTable). Objects build no widgets: they report their rows
// into the property list and take edited values back; the display shows the
// union of the rows of all selected objects, the common value where all agree
// ("<-->" otherwise) and writes an edit to every selected object under one
// undo group.
//
// Every label and editor is made once, at construction, and reused for every
// selection; hiding a row only hides its widgets. The selected views are held
// by safe pointers: a view deleted between two updates is skipped.
//
//     XObjectPropertyDisplay display;
//     display.XsetDisplayArea (250, 600);
//     display.XshowComponentsProperties (container, selectedViews, true, true);
//
// Message thread only.
class XObjectPropertyDisplay : public juce::Component,
                               public XPropertyInputBoxListener
{
public:
    static constexpr juce::uint32 XBACKGROUND_COLOUR = 0xffbfc6cd;
    static constexpr juce::uint32 XGROUP_FRAME_COLOUR = 0xffdddddd;
    static constexpr juce::uint32 XGROUP_TITLE_COLOUR = 0xff323232;
    static constexpr juce::uint32 XLABEL_COLOUR = 0xff4d4d4d;
    static constexpr juce::uint32 XPASSWORD_CHARACTER = 0x2022;
    static constexpr int XMIN_LAYOUT_WIDTH = 200;
    static constexpr int XMAX_LIST_ENTRIES = 32;

    XObjectPropertyDisplay();
    ~XObjectPropertyDisplay() override;

    // Each makes its argument the selection (a copy) and empties the other
    // sources, then collects every selected object's rows and refreshes.
    void XshowComponentsProperties (XUndoableContainer* container, const juce::Array<XGUIComponent*>& views,
                                    bool editMode, bool editing);
    // The same for an editor's selected views: being framework components,
    // they need no search of their classes for the component to guard.
    void XshowSizableViewsProperties (XUndoableContainer* container, const juce::Array<XGUISizableComponent*>& views,
                                      bool editMode, bool editing);
    void XshowIOsProperties (XUndoableContainer* container, const juce::Array<XGUIIO*>& views,
                             bool editMode, bool editing);
    void XshowLinksProperties (XUndoableContainer* container, const juce::Array<XGUILink*>& views,
                               bool editMode, bool editing);
    void XshowObjectProperties (XUndoableContainer* container, XBaseObject* object, bool editMode, bool editing);

    // The area the hosting panel offers (width raised to 200); lays out again.
    void XsetDisplayArea (int width, int height);

    // Shows every row that has a value (and its group), updates its editor,
    // lays out and repaints.
    void XrefreshProperties();
    // Places the shown rows group by group and sizes the display.
    void XlayoutProperties();
    // Hands one row's merged value and flags to its editor.
    void XupdatePropertyEditor (int row, const XPropertyRow& propertyRow);

    // An editor's new value: written to every selected object under one undo
    // group, then the rows are collected again from what the objects hold.
    void XpropertyDataChangedHandler (int row, const juce::var& value) override;

    void paint (juce::Graphics& g) override;

    // --- state, for the panel and for checks -------------------------------------------------
    XPropertyInputBox* XgetEditor (int row) const;
    juce::Label* XgetLabel (int row) const;
    bool XisRowShown (int row) const;
    bool XisGroupShown (int group) const;
    int XgetRowTop (int row) const;
    int XgetRowHeight (int row) const;
    int XgetGroupHeight (int group) const;
    int XgetLabelWidth() const { return xlabelWidth; }
    int XgetAvailableWidth() const { return xavailableWidth; }
    int XgetAvailableHeight() const { return xavailableHeight; }
    bool XisRowEditable (int row) const;
    const XPropertyList& XgetPropertyList() const { return xlist; }

private:
    enum class Source { XNONE, XCOMPONENTS, XIOS, XLINKS, XOBJECT };

    // One selected object and, when it is a framework component or a link
    // view, a safe pointer that empties itself when the object is deleted.
    struct Selected
    {
        XBaseObject* object = nullptr;
        XGUIComponent* view = nullptr;   // null for the single object
        juce::Component::SafePointer<juce::Component> guard;
        juce::WeakReference<XGUILink> linkGuard;
        bool guarded = false;

        bool XisAlive() const { return object != nullptr && (! guarded || guard != nullptr || linkGuard != nullptr); }
    };

    struct RowState
    {
        std::unique_ptr<juce::Label> label;
        XPropertyInputBox* editor = nullptr;   // owned by its pool
        int poolIndex = -1;
        int height = 18;
        int top = -1;
        bool shown = false;
        bool editable = false;
    };

    struct GroupState
    {
        std::vector<XPropertyInputBox*> editors;
        std::vector<int> rows;
        bool shown = false;
        int height = 0;
    };

    static Selected xselectedOf (XGUIComponent* view, XBaseObject* object);
    void xreplaceSelection (Source source, XUndoableContainer* container, bool editMode, bool editing);
    void xclearShownState();
    void xcollect();
    XBaseObject* xundoTargetOf (const Selected& selected) const;
    void xupdateActionList (int row, const XPropertyRow& propertyRow);

    XPropertyList xlist;
    std::array<RowState, XPropertyTable::XNUM_ROWS> xrows;
    std::array<GroupState, XPropertyTable::XNUM_GROUPS> xgroups;
    std::vector<std::unique_ptr<XPropertyInputBox>> xeditors;   // every pool, in construction order
    std::array<std::vector<XPropertyInputBox*>, XPropertyTable::XNUM_KINDS> xpools;
    juce::Array<juce::var> xactionListEntries;                    // what the action list shows

    Source xsource = Source::XNONE;
    std::vector<Selected> xselection;
    XUndoableContainer* xcontainer = nullptr;
    bool xeditMode = false;
    bool xediting = false;

    int xavailableWidth = XMIN_LAYOUT_WIDTH;
    int xavailableHeight = 0;
    int xlabelWidth = 40;

    JUCE_DECLARE_NON_COPYABLE (XObjectPropertyDisplay)
};
