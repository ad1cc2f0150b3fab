/*
 * Shows the placeholder view of a web element and the row of image buttons under it.
 * XobtainDataFromModel copies the URL and four flags from the model, lets xsetButton create or
 * drop buttons to match, and then lays them out through resized. The home flag governs the whole
 * bar: resized places nothing without it, and paint leaves room for the bar only when it is set.
 * XobjectInitialize must have fetched the placeholder picture before paint has anything of its own
 * to draw.
 */
#include "ui/panelviews/XGUIDrawingWebBrowserComponent.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "panels/drawing/XDrawingWebBrowserComponent.h"
#include "ui/panelviews/XGUIDrawingPicture.h"

namespace
{
    const bool registeredGUIDrawingWebBrowserComponent = XObjectFactory::XregisterClassWithCreator<XGUIDrawingWebBrowserComponent, XComponent> (
        XClassKey::XGUIDrawingWebBrowserComponent);

    // Indexed by XButtonIndex, so the order must stay home, back, forward, refresh.
    const char* const buttonPictures[] = { "WebHome_png", "WebBack_png", "WebForward_png", "WebRefresh_png" };

    constexpr float kHoverOpacity = 0.8f;
}

XGUIDrawingWebBrowserComponent::XGUIDrawingWebBrowserComponent (XComponent* model) : XGUIDrawingComponent (model)
{
    juce::ignoreUnused (registeredGUIDrawingWebBrowserComponent);
}

XGUIDrawingWebBrowserComponent::~XGUIDrawingWebBrowserComponent()
{
    for (int i = XNUM_BUTTONS; --i >= 0;)
        xbuttons[(size_t) i].reset();
}

bool XGUIDrawingWebBrowserComponent::XisBrowserEnabled()
{
    return XSystemSettings::XgetSystemSettings().webItemNavigation.load();
}

void XGUIDrawingWebBrowserComponent::XobjectInitialize()
{
    xurl.clear();
    xflags.fill (false);
    XGUIDrawingComponent::XobjectInitialize();
    xplaceholder = XGUIDrawingPicture::XblankImage();
    xplaceholderWidth = xplaceholder.isValid() ? xplaceholder.getWidth() : 0;
    xplaceholderHeight = xplaceholder.isValid() ? xplaceholder.getHeight() : 0;
}

// Acts only when the flag changes, so repeated model updates keep the existing button objects and
// their listener registration.
void XGUIDrawingWebBrowserComponent::xsetButton (int index, bool on)
{
    auto& button = xbuttons[(size_t) index];
    if (on == xflags[(size_t) index])
        return;
    xflags[(size_t) index] = on;
    if (! on && button != nullptr)
    {
        // The listener and the child link are undone while the button still exists; reset then
        // frees it.
        button->removeListener (this);
        removeChildComponent (button.get());
        button.reset();
    }
    else if (on && button == nullptr)
    {
        button = std::make_unique<juce::ImageButton>();
        const auto picture = XGUIDrawingPicture::XfromResource (buttonPictures[index]);
        button->addListener (this);
        // The first argument keeps the button from resizing itself to the picture, since resized
        // sets its bounds.
        button->setImages (false, true, true, picture, 1.0f, juce::Colours::transparentBlack, picture, kHoverOpacity,
                           juce::Colours::transparentBlack, picture, kHoverOpacity, juce::Colours::transparentBlack);
        button->setVisible (true);
        addChildComponent (button.get());
    }
}

void XGUIDrawingWebBrowserComponent::XobtainDataFromModel()
{
    XGUIDrawingComponent::XobtainDataFromModel();
    auto* web = dynamic_cast<XDrawingWebBrowserComponent*> (xmodel);
    // A model of another type leaves the URL, flags and buttons as they were.
    if (web == nullptr)
        return;
    xurl = web->XgetURL();
    xsetButton (XHOME, web->XisMenuShown());
    xsetButton (XBACK, web->XisBackShown());
    xsetButton (XFORWARD, web->XisForwardShown());
    xsetButton (XREFRESH, web->XisReloadShown());
    // Changed flags do not alter this component's own size, so the layout has to be run by hand
    // here.
    resized();
}

void XGUIDrawingWebBrowserComponent::resized()
{
    XGUIDrawingComponent::resized();
    if (! xflags[XHOME])
        return;

    int n = 0;
    for (size_t i = 0; i < XNUM_BUTTONS; ++i)
        if (xbuttons[i] != nullptr && (i == XHOME || xflags[i]))
            ++n;
    const int inner = getWidth() - 4;
    // With width 204 and four buttons, inner is 200 and free is 200 - 160 = 40, so the row starts
    // at 20 with gaps of 20. With width 144, free is -20 and the gap shrinks to (140 - 100) / 3 =
    // 13. A single button never reaches that division by n - 1.
    const int free = inner - (XBUTTON_SIZE * n + XBUTTON_GAP * (n - 1));
    int left = 0, gap = 0;
    if (free >= 0)
    {
        left = free / 2;
        gap = XBUTTON_GAP;
    }
    else if (n >= 2)
        gap = juce::jmax (0, (inner - XBUTTON_SIZE * n) / (n - 1));

    const int top = getHeight() - XBUTTON_BOTTOM_OFFSET;
    for (size_t i = 0; i < XNUM_BUTTONS; ++i)
    {
        auto* button = xbuttons[i].get();
        if (button == nullptr || ! (i == XHOME || xflags[i]))
            continue;
        button->setBounds (left, top, XBUTTON_SIZE, XBUTTON_SIZE);
        left += XBUTTON_SIZE + gap;
    }
}

void XGUIDrawingWebBrowserComponent::paint (juce::Graphics& g)
{
    xbackgroundColour = xcomponentColour;
    XGUIDrawingComponent::paint (g);
    if (XisBrowserEnabled() || ! xplaceholder.isValid())
        return;
    const int w = getWidth(), h = getHeight();
    // With the bar, the picture ends at h - 32, three pixels above the buttons at h - 29; without
    // it, a margin of 2 remains at the bottom.
    const int bottom = xflags[XHOME] ? 34 : 4;
    g.drawImage (xplaceholder, 2, 2, w - 4, h - bottom, 0, 0, xplaceholderWidth, xplaceholderHeight);
    g.setColour (xtextColour);
    g.drawText ("Embedded Web Browser", 0, 0, w, h, juce::Justification::centred, true);
}

void XGUIDrawingWebBrowserComponent::buttonClicked (juce::Button*)
{
    // Home, back, forward and refresh would drive the embedded browser, which
    // exists only behind the switch; no web engine is built in, so a click
    // does nothing.
}
