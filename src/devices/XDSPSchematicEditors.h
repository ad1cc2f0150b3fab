#pragma once
#include "core/Juce.h"

class XBaseObject;

// The schematic editor (object 220001) both DSP device families open on
// their schematic, and on a schematic child asked for by name.
namespace XDSPSchematicEditors
{
    constexpr int kSchematicEditorObjectID = 220001;

    // The editor of the schematic, made with first as its parent and added
    // to the editor list in third when one is given; second (an int) is set
    // to 0. No schematic: false with "<owner>::XcreateObjectEditor: Not able
    // to obtain schematic for device".
    bool XcreateEditor (XBaseObject* schematic, void* first, void* second, void* third, const juce::String& owner);
    // The editor of the child when it is one of the children and a
    // schematic; otherwise none with "<owner>->XcreateObjectEditorForChild:
    // Child not found!".
    XBaseObject* XcreateEditorForChild (const juce::Array<XBaseObject*>& children, void* first, void* second,
                                        const juce::String& owner);
}
