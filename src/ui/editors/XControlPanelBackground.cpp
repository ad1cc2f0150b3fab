#include "ui/editors/XControlPanelBackground.h"
#include "panels/XControlPanelContainer.h"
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
