/*
 * Shows the page buttons of a panel and turns the end of a press into a request to the registered
 * listeners. The type and decoded picture are held in the view, refreshed at initialisation and
 * whenever model data is obtained, while caption and font size are read from the model during
 * painting. A mouse press sets the shared pressed flag; the release clears it and calls the
 * virtual xnotifyRelease, which the two logout classes replace with their own request.
 * Initialisation has to come first, because the constructor leaves type 0 and no picture.
 */
#include "ui/panelviews/XGUIDrawingPageButtonComponents.h"
#include "core/object/XObjectFactory.h"
#include "panels/drawing/XDrawingImageComponents.h"
#include "ui/panelviews/XGUIDrawingPicture.h"

namespace
{
    // Initialising these constants performs the registration as a side effect; their values carry
    // no further meaning.
    const bool registeredPage = XObjectFactory::XregisterClassWithCreator<XGUIDrawingPageButtonComponent, XComponent> (
        XClassKey::XGUIDrawingPageButtonComponent);
    const bool registeredPageLogout = XObjectFactory::XregisterClassWithCreator<XGUIDrawingPageLogoutButtonComponent, XComponent> (
        XClassKey::XGUIDrawingPageLogoutButtonComponent);
    const bool registeredPanelLogout = XObjectFactory::XregisterClassWithCreator<XGUIDrawingPanelLogoutButtonComponent, XComponent> (
        XClassKey::XGUIDrawingPanelLogoutButtonComponent);
}

XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent (XComponent* model) : XGUIDrawingComponent (model)
{
    // Naming the constants counts as a use, which avoids unused-variable warnings.
    juce::ignoreUnused (registeredPage, registeredPageLogout, registeredPanelLogout);
}

void XGUIDrawingPageButtonComponent::XaddPageButtonListener (XGUIDrawingPageButtonListener* listener)
{
    if (listener != nullptr)
        xlisteners.addIfNotAlreadyThere (listener);
}

void XGUIDrawingPageButtonComponent::XremovePageButtonListener (XGUIDrawingPageButtonListener* listener)
{
    xlisteners.removeFirstMatchingValue (listener);
}

void XGUIDrawingPageButtonComponent::xloadPicture()
{
    auto* button = dynamic_cast<XDrawingPageButtonComponent*> (xmodel);
    juce::String errorText;
    juce::Image picture;
    // Bytes already in the model are used as they are; loading is tried only when there are none.
    // The error text is dropped, so a failed load ends in the blank picture.
    if (button != nullptr && (button->XhasImageData() || button->XloadImageData (errorText)))
        picture = XGUIDrawingPicture::XfromBytes (button->XgetImageData());
    if (! picture.isValid())
        picture = XGUIDrawingPicture::XblankImage();
    xpicture = picture;
    // The blank resource may itself fail to decode, so the size falls back to 0 and paint checks
    // validity again.
    xpictureWidth = picture.isValid() ? picture.getWidth() : 0;
    xpictureHeight = picture.isValid() ? picture.getHeight() : 0;
}

void XGUIDrawingPageButtonComponent::XobjectInitialize()
{
    xpressed = false;
    XGUIDrawingComponent::XobjectInitialize();
    auto* button = dynamic_cast<XDrawingPageButtonComponent*> (xmodel);
    xbuttonType = button != nullptr ? button->XgetButtonType() : 0;
    xloadPicture();
}

void XGUIDrawingPageButtonComponent::XobtainDataFromModel()
{
    XGUIDrawingComponent::XobtainDataFromModel();
    auto* button = dynamic_cast<XDrawingPageButtonComponent*> (xmodel);
    if (button == nullptr)
        return;
    // xbuttonType still holds the type seen last, so this comparison must come before the
    // assignment below.
    if (button->XgetButtonType() == xbuttonType)
    {
        xloadPicture();
        return;
    }
    xbuttonType = button->XgetButtonType();
    xloadPicture();
    resized();
    repaint();
}

void XGUIDrawingPageButtonComponent::XoperatingMouseDown (const juce::MouseEvent&)
{
    xpressed = true;
    repaint();
}

void XGUIDrawingPageButtonComponent::XoperatingMouseUp (const juce::MouseEvent&)
{
    xpressed = false;
    xnotifyRelease();
    repaint();
}

void XGUIDrawingPageButtonComponent::xnotifyRelease()
{
    auto* button = dynamic_cast<XDrawingPageButtonComponent*> (xmodel);
    if (button == nullptr)
        return;
    // A copy of the name, so every listener gets the same text even if one of them changes the
    // model.
    const auto pageName = button->XgetPageName();
    xforEachPageButtonListener ([&pageName] (XGUIDrawingPageButtonListener& l) { l.XpageButtonClicked (pageName); });
}

void XGUIDrawingPageLogoutButtonComponent::xnotifyRelease()
{
    // The cast serves only as a guard: without a page logout model the release tells nobody.
    if (dynamic_cast<XDrawingPageLogoutButtonComponent*> (xmodel) != nullptr)
        xforEachPageButtonListener ([] (XGUIDrawingPageButtonListener& l) { l.XpageLogoutButtonClicked(); });
}

void XGUIDrawingPanelLogoutButtonComponent::xnotifyRelease()
{
    if (dynamic_cast<XDrawingPanelLogoutButtonComponent*> (xmodel) != nullptr)
        xforEachPageButtonListener ([] (XGUIDrawingPageButtonListener& l) { l.XpanelLogoutButtonClicked(); });
}

void XGUIDrawingPageButtonComponent::paint (juce::Graphics& g)
{
    // Set before the base paints, so that it finds the colour for the current type.
    xbackgroundColour = xbuttonType == 1 ? xcomponentColour : juce::Colour (0x00000000);
    XGUIDrawingComponent::paint (g);

    auto* button = dynamic_cast<XDrawingPageButtonComponent*> (xmodel);
    if (button == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    if (xbuttonType == 1)
    {
        const auto caption = button->XgetButtonLabel().isEmpty() ? button->XgetPageName() : button->XgetButtonLabel();
        g.setColour (xtextColour);
        g.setFont (juce::Font ((float) button->XgetFontSize()));
        g.drawFittedText (caption, 0, 0, w, h, juce::Justification::centred, XMAX_CAPTION_LINES);
    }
    else if (xbuttonType == 2 && xpicture.isValid())
        g.drawImage (xpicture, 0, 0, w, h, 0, 0, xpictureWidth, xpictureHeight);

    // Drawn last so that neither caption nor picture covers the frame.
    if (xpressed)
    {
        g.setColour (juce::Colour (XPRESSED_COLOUR).withAlpha (XPRESSED_ALPHA));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h), XPRESSED_STROKE);
    }
}
