#pragma once

// The two operations the fixed front panel needs of the view of a control
// or label it builds: take bounds, colours and contents from the model, and
// enter a view mode (1: run mode, in which the view cannot be selected,
// moved or resized). The view classes implement it; the pages find it on
// what XBaseObject::XcreateViewObject gives them, so that this folder does
// not reach up into the view framework.
class XFixedPanelView
{
public:
    virtual ~XFixedPanelView() = default;
    virtual void XinitializeFromModel() = 0;
    virtual void XsetViewMode (int mode, int option) = 0;
    // What XinitializeFromModel and then XsetViewMode give, for a view that
    // goes straight into the mode; a view may skip what the first step would
    // set up only for the second to undo.
    virtual void XinitializeInViewMode (int mode, int option)
    {
        XinitializeFromModel();
        XsetViewMode (mode, option);
    }
    // The component that the view is, when the class knows it (a panel then
    // need not look for it among the view's bases); null otherwise.
    virtual juce::Component* XgetViewComponent() { return nullptr; }
};

// What the fixed front panel needs beyond that of the view of a text box:
// the justification of the shown text (framework justification flags); the
// view repaints only when they change. The text-box view implements it.
class XFixedPanelTextView
{
public:
    virtual ~XFixedPanelTextView() = default;
    virtual void XsetTextJustification (int flags) = 0;
};
