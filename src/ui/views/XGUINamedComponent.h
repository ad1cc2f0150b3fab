#pragma once
#include "model/XNamedComponent.h"
#include "ui/views/XGUISizableComponent.h"
#include "ui/views/XPreparedTextLine.h"

// A resizable view with a name bar and an optional icon: the base of the
// connectable views. The name position says where the bar is: 1 across the
// top, 2 a vertical bar on the left, 3 on the right, anything else none.
//
// The icon is the view's image (XGUISizableComponent::xsetIcon). One at most 15
// pixels high is drawn centred above the bar at y = 3, scaled down to the
// view's width minus 2 when wider; a taller one is drawn below the bar at
// y = 18. Moving views leave the icon out.
class XGUINamedComponent : public XGUISizableComponent
{
public:
    static constexpr int XNAME_BAR_SIZE = 15;
    static constexpr int XSMALL_ICON_HEIGHT = 15;

    explicit XGUINamedComponent (XComponent* model);

    // The model's name; with no named model a level-1 line and empty.
    juce::String XgetComponentName();

    int XgetNamePosition() const { return xnamePosition; }
    void XsetNamePosition (int position) { xnamePosition = position; }

    // The resizable body, then the icon and the name bar; the content bottom
    // grows by what they take.
    void paint (juce::Graphics& g) override;

protected:
    XNamedComponent* xgetNamedModel() const { return dynamic_cast<XNamedComponent*> (xmodel); }

    int xnamePosition = 1;
    // The name drawn from an image of its glyphs (XPreparedTextLine::XdrawTextInColour),
    // for views repainted often; off by default: the image costs memory and a
    // first paint dearer than the glyphs.
    bool xkeepNameImage = false;

private:
    XPreparedTextLine xnameLine;   // the name in the bar as last laid out
};
