#pragma once
#include "core/Juce.h"

class XBaseObject;

// What a compilable module tells the objects that follow its parameter values:
// the control-panel items bound to its parameters and the DSP schematic. The
// module holds its listeners (not owned) and calls them on the message thread.
class XModuleComponentListener
{
public:
    virtual ~XModuleComponentListener() = default;

    // A current value changed: its key with all false, or key 0 with all true
    // when any number of values changed.
    virtual void XcurrentValueUpdatedHandler (int key, bool all) = 0;
    // A DSP module changed its aux count in the property panel; the new count.
    virtual void XmoduleLayoutChangedHandler (int count) = 0;
    // The module's resources must be recalculated.
    virtual void XmoduleResourceChangedHandler (XBaseObject* module) = 0;
};
