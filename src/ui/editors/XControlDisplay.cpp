/*
 * Shows the controls of one panel page over the page's background and links them to the running
 * devices. Views enter through XaddChild, which puts them in display mode 1 and listens to page
 * buttons, whose clicks are passed on to the page listeners. XsetPageShown turns the controls'
 * subscriptions on or off, and XswitchToDevice rebinds their models and then refreshes the views.
 * Painting scales the background from the container's stored size to the current one.
 */
#include "ui/editors/XControlDisplay.h"
#include "core/object/XObjectFactory.h"
#include "panels/XControlBaseComponent.h"
#include "ui/panelviews/XGUIControlComponent.h"

namespace
{
    // Runs during static initialisation, so the class is registered with the factory before any
    // page view is created through it.
    const bool registeredControlDisplay = XObjectFactory::XregisterClassWithCreator<XControlDisplay, XBaseObject> (XClassKey::XControlDisplay);
}

// A page that is null or not a container leaves xcontainer null, and the stored size is then not
// taken from it. That size is the reference paint scales from.
XControlDisplay::XControlDisplay (XBaseObject* page)
    : XSelectableDisplay (dynamic_cast<XBaseContainer*> (page)), xpanel (page)
{
    juce::ignoreUnused (registeredControlDisplay);
    if (xcontainer != nullptr)
    {
        xstoredWidth = xcontainer->XgetContainerWidth();
        xstoredHeight = xcontainer->XgetContainerHeight();
    }
    xloadBackground();
    xdisplayMode = 1;
}

XControlDisplay::~XControlDisplay()
{
    xpageListeners.clear();
}

void XControlDisplay::xloadBackground()
{
    // The plain flag and the colour are copied out of the loaded background, so they must be
    // refreshed with it; paint reads the image directly.
    xbackground.XloadFrom (xcontainer);
    xplainBackground = xbackground.plain;
    xbackgroundColour = xbackground.colour;
}

void XControlDisplay::XcontainerBackgroundChanged (const juce::String&, const juce::String&)
{
    xloadBackground();
    repaint();
}

void XControlDisplay::XaddChild (XBaseObject* view)
{
    XSelectableDisplay::XaddChild (view);
    if (auto* gui = dynamic_cast<XGUIComponent*> (view))
        gui->XsetDisplayMode (1, false);
    if (auto* button = dynamic_cast<XGUIDrawingPageButtonComponent*> (view))
        button->XaddPageButtonListener (this);
}

void XControlDisplay::XremoveChild (XBaseObject* view)
{
    // Undoes XaddChild in reverse order: the button stops reporting here before the base class
    // lets go of the view.
    if (auto* button = dynamic_cast<XGUIDrawingPageButtonComponent*> (view))
        button->XremovePageButtonListener (this);
    XSelectableDisplay::XremoveChild (view);
}

// Ignores the request, so the mode stays at the 1 set in the constructor.
void XControlDisplay::XsetDisplayMode (int)
{
}

void XControlDisplay::XsetPageShown (bool shown, bool online)
{
    // Subscriptions run only while the page is both shown and online. Going from (true, false) to
    // (false, true) changes nothing, since both give false, and repeating (true, true) does not
    // subscribe twice.
    const bool now = shown && online;
    if (now == xpageShown)
        return;
    xpageShown = now;
    XsetRunningControlSubscriptions (XgetChildren(), now);
}

namespace
{
    bool drivesOtherMakersDevice (const XControlBaseComponent& control)
    {
        const int kind = control.XgetBindingKind();
        return kind == XControlBaseComponent::XKIND_THIRD_PARTY || kind == XControlBaseComponent::XKIND_GENERIC
               || kind == XControlBaseComponent::XKIND_LUA_DRIVER;
    }
}

void XControlDisplay::XswitchToDevice (juce::int64 deviceId, const XDeviceGenericParameterID* genericKey)
{
    // Children without a control model are skipped. The key matters only for a non-zero device id.
    for (auto* child : XgetChildren())
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (child);
        auto* control = view != nullptr ? view->XgetControlModel() : nullptr;
        if (control == nullptr)
            continue;
        // Back offline, a control of the design's parameters edits the
        // design's values again: its proxies go and it takes its (remembered)
        // module's value. Rebinding the module alone would leave it in online
        // mode, blocked for good. A control of another maker's device (3rd
        // party, generic protocol, Lua driver) has no design value: it keeps
        // the proxies of its own address, and a page whose device has no id
        // (a device that is not mapped) still drives and shows that device.
        if (deviceId != 0)
            control->XswitchToOnlineDevice (deviceId, genericKey);
        else if (drivesOtherMakersDevice (*control))
            control->XbindModuleObject (nullptr);
        else
            control->XswitchToOfflineModule (nullptr);
        // Must follow the rebinding, so that the view reads from the model's new source before it
        // is redrawn.
        view->XobtainDataFromModel();
        view->repaint();
    }
}

void XControlDisplay::XaddPageChangeListener (XControlPanelPageChangeListener* listener)
{
    // Null and repeated listeners are dropped, so one removal is enough and a click reaches each
    // listener once.
    if (listener != nullptr)
        xpageListeners.addIfNotAlreadyThere (listener);
}

void XControlDisplay::XremovePageChangeListener (XControlPanelPageChangeListener* listener)
{
    xpageListeners.removeFirstMatchingValue (listener);
}

void XControlDisplay::XpageButtonClicked (const juce::String& pageName)
{
    // The name is captured by reference, so the listeners have to be called before this method
    // returns.
    xforEachPageListener ([&pageName] (XControlPanelPageChangeListener& l) { l.XpageChangeRequested (pageName); });
}

void XControlDisplay::XpageLogoutButtonClicked()
{
    xforEachPageListener ([] (XControlPanelPageChangeListener& l) { l.XpageLogoutRequested(); });
}

void XControlDisplay::XpanelLogoutButtonClicked()
{
    xforEachPageListener ([] (XControlPanelPageChangeListener& l) { l.XpanelLogoutRequested(); });
}

void XControlDisplay::paint (juce::Graphics& g)
{
    const auto& image = xbackground.image;
    if (image.isValid())
    {
        const int w = getWidth(), h = getHeight();
        if (w == xstoredWidth && h == xstoredHeight)
            g.drawImageAt (image, 0, 0);
        else if (w > 0 && h > 0)
        {
            // Only the clipped area is drawn, mapped back into stored-size coordinates. With a
            // stored size of 800 x 600 and a view of 400 x 300, both factors are 2, so a clip at
            // (100, 50) of 40 x 30 reads the image at (200, 100) of 80 x 60. This relies on the
            // image having the stored size in pixels.
            const auto clip = g.getClipBounds();
            const double sx = (double) xstoredWidth / (double) w, sy = (double) xstoredHeight / (double) h;
            g.drawImage (image, clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight(), juce::roundToInt (clip.getX() * sx),
                         juce::roundToInt (clip.getY() * sy), juce::roundToInt (clip.getWidth() * sx),
                         juce::roundToInt (clip.getHeight() * sy));
        }
    }
    // Comes last so that whatever the base class draws lies over the image; it also runs when
    // there is no valid image.
    XSelectableDisplay::paint (g);
}
