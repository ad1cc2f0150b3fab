/*
 * Holds the state that the property boxes share: placing, selection state and listeners. The
 * placing methods only store, and the concrete boxes apply the values to their components.
 * XreportValue carries an edit to the listeners, whose pointers are not owned, so each must be
 * removed before it is destroyed.
 */
#include "ui/kit/XPropertyInputBox.h"

const juce::String XPropertyInputBox::mixedText ("<-->");

void XPropertyInputBox::XsetVisible (bool v)
{
    visible = v;
}

void XPropertyInputBox::XsetBounds (int bx, int by, int bw, int bh)
{
    x = bx;
    y = by;
    width = bw;
    height = bh;
}

void XPropertyInputBox::XsetSize (int bw, int bh)
{
    width = bw;
    height = bh;
}

void XPropertyInputBox::XsetPosition (int bx, int by)
{
    x = bx;
    y = by;
}

void XPropertyInputBox::XaddListener (XPropertyInputBoxListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XPropertyInputBox::XremoveListener (XPropertyInputBoxListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void XPropertyInputBox::XsetSelectionState (bool several, bool equal)
{
    severalObjects = several;
    allEqual = equal;
}

void XPropertyInputBox::XreportValue (const juce::var& value)
{
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->XpropertyDataChangedHandler (propertyIndex, value);
        // If the call at index 2 empties the list, i becomes 0 and the loop ends instead of
        // reading past the end.
        i = juce::jmin (i, listeners.size());
    }
}
