#pragma once
#include "core/Juce.h"

// The one operation of the property panel's row table that the root object
// needs: store a value in the row of a property id, optionally read-only.
// The property row table derives from this and adds the rest of its rows'
// handling (choices, merging of several objects).
class XPropertyListInterface
{
public:
    virtual ~XPropertyListInterface() = default;

    // Stores the value in the row of the property id and marks the row
    // read-only when the flag is set.
    virtual void XaddProperty (int propertyId, bool readOnly, const juce::var& value) = 0;
};
