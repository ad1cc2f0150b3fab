#pragma once
#include "core/Juce.h"
#include "core/util/XTypeCast.h"

class XGUIComponent;
class XGUILink;

// The editor side of a canvas as its views see it. A view's parent object is
// the canvas's own component object; when that object is an editor it
// implements this interface, and the view puts what it draws beside itself
// (resize thumbs, labels) on the editor's component, and its link views on
// the canvas through XaddLinkView.
//
//     if (auto* canvas = dynamic_cast<XGUICanvas*> (view.XgetParent()))
//         if (auto* c = canvas->XgetEditorComponent()) c->addAndMakeVisible (thumb);
//
// Point views and link views lie one and two levels below the canvas (a link
// view's parent is its source point view, whose parent is the connectable
// view): XfindCanvas walks up to it.
class XGUICanvas
{
public:
    virtual ~XGUICanvas() = default;

    // The component the editor's views lie on; null when it has none.
    virtual juce::Component* XgetEditorComponent() = 0;
    // The view of the component with this id on the canvas, or null.
    virtual XGUIComponent* XgetViewOfComponent (juce::uint16 componentId) = 0;
    // Takes a link view onto the canvas (drawn on the editor's component
    // above the component views and above the link views there), or off it
    // again; the link view stays owned by its source point view.
    virtual void XaddLinkView (XGUILink* linkView) = 0;
    virtual void XremoveLinkView (XGUILink* linkView) = 0;
    // The editor's editing state: 1 while the design is being edited, which
    // gives the link views their tag items, bend insertion and copying
    // cursor; 0 (nothing of that) unless the editor says otherwise.
    virtual int XgetEditingState() { return 0; }

    // The first editor among the object and its parents (at most four
    // levels up), or null. Every point view of a page asks at least once,
    // through the same few classes: each level's answer is kept per class.
    template <class Object>
    static XGUICanvas* XfindCanvas (Object* object)
    {
        for (int level = 0; object != nullptr && level < 4; ++level)
        {
            if (auto* canvas = XcachedDynamicCast<XGUICanvas> (object))
                return canvas;
            object = object->XgetParent();
        }
        return nullptr;
    }
};
