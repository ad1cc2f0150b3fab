#pragma once
#include "core/Juce.h"

// The property input boxes: small editors that show one property value of one
// or several selected objects and report the user's edits.
//
// A box is not itself a component: it owns one framework component (editor,
// combo box, button, bar or small panel), places it where its owner says and
// hands it out with XgetComponent for the owner to add as a child. The owner's
// usual sequence: once XsetPropertyIndex, XaddListener, add XgetComponent,
// XsetVisible (false); on each refresh XsetEnabled, XsetSelectionState and the
// kind's set-value operation (which never reports); when laying out its rows
// XsetVisible (true) and XsetBounds.
//
// The box is in the mixed state when it stands for several objects that
// disagree; it then shows "<-->", and any commit of a real value reports.
//
// Message thread only.
class XPropertyInputBoxListener
{
public:
    virtual ~XPropertyInputBoxListener() = default;
    virtual void XpropertyDataChangedHandler (int propertyIndex, const juce::var& value) = 0;
};

class XPropertyInputBox
{
public:
    // The text shown for mixed values.
    static const juce::String mixedText; // "<-->"
    // The number meaning "no value shown yet" in number boxes and combos.
    static constexpr int noValue = -2147483647;

    XPropertyInputBox() = default;
    virtual ~XPropertyInputBox() = default;

    // The base only stores; every concrete box also applies them to its
    // component (XsetSize keeps the stored position, XsetPosition the size).
    virtual void XsetVisible (bool shouldBeVisible);
    virtual void XsetBounds (int x, int y, int width, int height);
    virtual void XsetSize (int width, int height);
    virtual void XsetPosition (int x, int y);
    virtual void XsetEnabled (bool shouldBeEnabled) = 0;
    virtual juce::Component* XgetComponent() = 0;
    virtual void XshowMixedValues() = 0;

    void XsetPropertyIndex (int index) { propertyIndex = index; }
    int XgetPropertyIndex() const { return propertyIndex; }

    // Appends unless null or already there; removes the first match.
    void XaddListener (XPropertyInputBoxListener* listener);
    void XremoveListener (XPropertyInputBoxListener* listener);
    int XgetNumListeners() const { return listeners.size(); }

    void XsetSelectionState (bool severalObjects, bool allEqual);
    bool XisMixed() const { return severalObjects && ! allEqual; }

    bool XisVisible() const { return visible; }
    juce::Rectangle<int> XgetBounds() const { return { x, y, width, height }; }

protected:
    // Calls every listener with (property index, value), the most recently
    // added first. A listener may remove itself or others during its call:
    // the walk goes on at the next lower position, clamped to the list's size.
    void XreportValue (const juce::var& value);

    // Applies the stored visibility and bounds to a component.
    void XapplyVisible (juce::Component& c) const { c.setVisible (visible); }
    void XapplyBounds (juce::Component& c) const { c.setBounds (x, y, width, height); }

    int propertyIndex = -1;
    bool severalObjects = false;
    bool allEqual = true;
    bool visible = false;
    int x = 0, y = 0, width = 0, height = 0;

private:
    juce::Array<XPropertyInputBoxListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XPropertyInputBox)
};

// The placing operations of a box whose component is `component` (an
// expression of the concrete class), written once for every kind.
#define XPROPERTY_BOX_PLACING(component)                                                             \
    void XsetVisible (bool v) override    { XPropertyInputBox::XsetVisible (v); XapplyVisible (component); } \
    void XsetBounds (int bx, int by, int bw, int bh) override                                     \
        { XPropertyInputBox::XsetBounds (bx, by, bw, bh); XapplyBounds (component); }               \
    void XsetSize (int bw, int bh) override { XPropertyInputBox::XsetSize (bw, bh); XapplyBounds (component); } \
    void XsetPosition (int bx, int by) override { XPropertyInputBox::XsetPosition (bx, by); XapplyBounds (component); }
