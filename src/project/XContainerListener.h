#pragma once
#include "core/Juce.h"

class XBaseObject;

// Told by a container about its children, its size and undo. Editor canvases
// register in both of a container's lists (changes and removals) and leave
// both when they are destroyed. Both lists are told from the last registered
// listener to the first, so a listener may unregister itself while told.
class XContainerListener
{
public:
    virtual ~XContainerListener() = default;
    virtual void XcontainerChildAdded (XBaseObject* child) = 0;
    virtual void XcontainerChildRemoved (XBaseObject* child) = 0;
    virtual void XcontainerSizeChanged (int width, int height) = 0;
    virtual void XcontainerTextChanged (const juce::String& text) = 0;
    virtual void XcontainerUndoStarted() = 0;
    virtual void XcontainerUndoFinished() = 0;
    // A panel page's background colour or image name was edited.
    virtual void XcontainerBackgroundChanged (const juce::String& colour, const juce::String& imageName)
    {
        juce::ignoreUnused (colour, imageName);
    }
};
