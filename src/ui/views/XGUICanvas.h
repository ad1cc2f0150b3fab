#pragma once
#include "core/Juce.h"

// The editor side of a canvas as its views see it. A view's parent object is
// the canvas's own component object; when that object is an editor it
// implements this interface, and the view puts what it draws beside itself
// (resize thumbs, labels, link views) on the editor's component.
//
//     if (auto* canvas = dynamic_cast<XGUICanvas*> (view.XgetParent()))
//         if (auto* c = canvas->XgetEditorComponent()) c->addAndMakeVisible (thumb);
class XGUICanvas
{
public:
    virtual ~XGUICanvas() = default;

    // The component the editor's views lie on; null when it has none.
    virtual juce::Component* XgetEditorComponent() = 0;
};
