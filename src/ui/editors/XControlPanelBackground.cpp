/*
 * Works out what lies behind the controls of a page, a decoded picture or else a plain colour, and
 * turns the device subscriptions of running views on or off. Loading clears the previous result
 * first, so nothing of an earlier page remains when the new one has no usable background.
 */
#include "ui/editors/XControlPanelBackground.h"
#include "panels/XControlBaseComponent.h"
#include "panels/XControlPanelContainer.h"
#include "ui/panelviews/XGUIControlComponent.h"
#include "ui/panelviews/XGUIDrawingPicture.h"
#include "ui/views/XGUISizableComponent.h"

void XControlPanelBackground::XloadFrom (XBaseContainer* container)
{
    image = {};
    width = height = 0;
    plain = false;
    colour = juce::Colour (0x00000000);

    auto* page = dynamic_cast<XControlPanelContainer*> (container);
    if (page == nullptr)
        return;

    if (page->XgetBackgroundImageName().isNotEmpty())
    {
        juce::String errorText;
        // Bytes already held are reused unless a reload is pending. If loading or decoding fails,
        // the image stays invalid and the colour below gets its turn.
        const bool current = ! page->XgetBackgroundImageData().isEmpty() && ! page->XisReloadPending();
        if (current || page->XloadBackgroundImage (errorText))
            image = XGUIDrawingPicture::XfromBytes (page->XgetBackgroundImageData());
        if (image.isValid())
        {
            width = image.getWidth();
            height = image.getHeight();
        }
    }

    const auto& name = page->XgetBackgroundColour();
    if (! image.isValid() && name.isNotEmpty() && name != "transparentBlack")
    {
        plain = true;
        colour = XGUISizableComponent::XcolourFromName (name, juce::Colour (0x00000000));
    }
}

void XsetRunningControlSubscriptions (const juce::Array<XBaseObject*>& views, bool subscribed)
{
    // Views outside run mode are passed over for unsubscribing too.
    for (auto* child : views)
        if (auto* view = dynamic_cast<XGUIControlComponent*> (child); view != nullptr && view->XgetDisplayMode() == 1)
            if (auto* control = view->XgetControlModel())
                control->XsetDSPProxySubscription (subscribed);
}
