#pragma once
#include "core/Juce.h"

class XBaseContainer;
class XBaseObject;

// What the canvases of a control-panel page (the editor and the display)
// share: the page's background and the subscriptions of the page shown.
//
// The background of a control-panel page as its canvases show it, read from
// the page (XControlPanelContainer):
// - the picture: none without an image name; else the page's picture bytes
//   (when current) or the bytes the page loads for the name, decoded through
//   the guarded decoder, kept unscaled;
// - the colour: without a picture, a colour name other than empty and the
//   exact "transparentBlack" fills the page (plain) with the framework's
//   colour of that name; "transparentBlack", "transparentWhite" and
//   "transparent" in any case, and names the framework does not know, give
//   0x00000000. With a picture, or an empty or exact "transparentBlack"
//   name, there is no plain fill.
// Any other container gives no picture and no fill.
struct XControlPanelBackground
{
    juce::Image image;
    int width = 0;
    int height = 0;
    bool plain = false;
    juce::Colour colour { 0x00000000 };

    void XloadFrom (XBaseContainer* container);
};

// Asks the control of every control view in run mode among the views to
// subscribe its device parameters, or to end its subscription.
void XsetRunningControlSubscriptions (const juce::Array<XBaseObject*>& views, bool subscribed);
