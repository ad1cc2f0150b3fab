/*
 * Gives device tiles their common look, status lines, edit popup and the machinery for mapping to
 * a physical device. A family tile passes rules to the submenu builder, which records the
 * candidate ids and encodes each one's index in its menu id; the action helper turns a chosen id
 * back into an index and maps or unmaps. The two calls share the candidate and flag lists, so
 * these must stay as they were between filling the popup and handling the choice. Painting reads
 * the mapping and address state from the device each time instead of storing it.
 */
#include "ui/views/XDeviceGUIComponent.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XBaseDevice.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "proxies/XDeviceProxy.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XFontSizes.h"

namespace
{
    const bool registeredDeviceGUIComponent =
        XObjectFactory::XregisterClassWithCreator<XDeviceGUIComponent, XComponent> (XClassKey::XDeviceGUIComponent);

    constexpr int kMapPhysicalDeviceDeviceGUIComponent = 246;
    constexpr int kNoDeviceAvailableDeviceGUIComponent = 255;

    // The class whose name begins each family's mapping log lines.
    const char* familyClassName (XDeviceGUIComponent::XMappingFamily family)
    {
        using F = XDeviceGUIComponent::XMappingFamily;
        // There is no default label, so a compiler can warn when a family is added without a name;
        // the return below covers any value not listed.
        switch (family)
        {
            case F::halvorin: return "XHalvorinDeviceGUIComponent";
            case F::dorvanControl: return "XDorvanControlDeviceGUIComponent";
            case F::kelpo: return "XKelpoDeviceGUIComponent";
            case F::corvindale: return "XCorvindaleDSPDeviceGUIComponent";
            case F::dante: return "XDanteDeviceGUIComponent";
        }
        return "XDeviceGUIComponent";
    }
}

juce::String XDeviceGUIComponent::XgetMappingRefusalText (XMappingFamily family)
{
    return juce::String (familyClassName (family)) + "->XperformPopupAction Unable to map device : ";
}

juce::String XDeviceGUIComponent::XgetMappingItemText (XMappingFamily family)
{
    return juce::String (familyClassName (family)) + "->XperformPopupAction ID pressed : ";
}

XDeviceGUIComponent::XDeviceGUIComponent (XComponent* model) : XGUICardConnectivityComponent (model)
{
    xbaseMinWidth = 100;
    xbaseMinHeight = 70;
    xminWidth = 100;
    xmaxWidth = 300;
    xminHeight = 70;
    xmaxHeight = 800;
}

XDeviceGUIComponent::~XDeviceGUIComponent()
{
    xassociationCandidates.clear();
    xmappingCandidates.clear();
    xcandidateFlags.clear();
    ximportCandidates.clear();
}

XBaseDevice* XDeviceGUIComponent::XgetProjectDevice() const
{
    return dynamic_cast<XBaseDevice*> (xmodel);
}

// Ten is added only when both status lines can appear, on top of what a subclass asks for. Without
// a project device the earlier value stays.
void XDeviceGUIComponent::xapplyExtraHeight()
{
    if (auto* device = XgetProjectDevice())
        xextraHeight = xsubclassExtraHeight + (device->XisConfigMappable() && device->XisControlMappable() ? 10 : 0);
}

// --- XGUIComponent ------------------------------------------------------------------------------

void XDeviceGUIComponent::XobjectInitialize()
{
    // Runs ahead of the base call, here and in XobtainDataFromModel, so that base code already
    // finds the current extra height.
    xapplyExtraHeight();
    XGUICardConnectivityComponent::XobjectInitialize();
    xlabelColour = juce::Colours::black;

    if (xshowIcon)
        if (auto* device = XgetProjectDevice())
        {
            int size = 0;
            const auto name = device->XgetDeviceImageName();
            // An icon needs an image name, a resource of that name with a size above zero, and
            // bytes that decode to a valid image. If a step fails, no icon is set and nothing is
            // reported.
            const char* data = name.isNotEmpty() ? XResources::XgetNamedResource (name, size) : nullptr;
            const auto image = data != nullptr && size > 0 ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
            if (image.isValid())
                xsetIcon (image, image.getWidth(), image.getHeight());
        }

    // Assigned after the base initialisation, so a colour set there cannot replace it.
    xbackgroundColour = juce::Colour (XBODY_COLOUR);
}

void XDeviceGUIComponent::XobtainDataFromModel()
{
    xapplyExtraHeight();
    XGUICardConnectivityComponent::XobtainDataFromModel();
}

// Returns true even when no item is added. The family tiles add their mapping submenu first and
// then call this, which puts the edit items below it.
bool XDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    if (xdisplayMode == 1 || ! xeditable)
        return true;
    xaddEditItems (menu);
    return true;
}

void XDeviceGUIComponent::XperformPopupAction (int actionId)
{
    // The edit handler gets the action first; what it does not take goes on to the base.
    if (! xrequestEditAction (actionId))
        XGUICardConnectivityComponent::XperformPopupAction (actionId);
}

// --- status -------------------------------------------------------------------------------------

juce::String XDeviceGUIComponent::XgetMacText (const XPhysicalDevice* device)
{
    // Both a missing device and a device without a proxy give an empty text, so callers can join
    // the result into a line without testing it.
    if (device == nullptr)
        return {};
    auto* proxy = device->XgetProxy();
    if (proxy == nullptr)
        return {};
    return XUtility::XmacAddressToString (proxy->XgetDeviceMAC()).toUpperCase();
}

bool XDeviceGUIComponent::XisPhysicalDeviceOnline (const XPhysicalDevice* device)
{
    return device != nullptr && device->XisOnline();
}

juce::String XDeviceGUIComponent::XgetMappingStatusText() const
{
    auto* device = XgetProjectDevice();
    if (device == nullptr || ! device->XisConfigMappable())
        return {};
    // A mapped device whose physical device comes back null shows "Mac : " with nothing after it,
    // which differs from "Not Mapped".
    return "Mac : " + (device->XisMapped() ? XgetMacText (device->XgetMappedPhysicalDevice()) : juce::String ("Not Mapped"));
}

juce::String XDeviceGUIComponent::XgetControlIPStatusText() const
{
    auto* device = XgetProjectDevice();
    if (device == nullptr || ! device->XisControlMappable())
        return {};
    return "Control IP : " + (device->XhasControlIP() ? device->XgetControlIP() : juce::String ("Not Defined"));
}

void XDeviceGUIComponent::xdrawStatusLine (juce::Graphics& g, const juce::String& text, bool set, int top)
{
    g.setColour (juce::Colour (set ? XSTATUS_SET_COLOUR : XSTATUS_UNSET_COLOUR));
    g.drawText (text, 0, top, getWidth(), XSTATUS_LINE_HEIGHT, juce::Justification::centred, true);
}

void XDeviceGUIComponent::paint (juce::Graphics& g)
{
    if (xmoving)
    {
        XGUICardConnectivityComponent::paint (g);
        return;
    }

    auto* device = XgetProjectDevice();
    if (device == nullptr)
    {
        XGUICardConnectivityComponent::paint (g);
        return;
    }

    const bool mappable = device->XisConfigMappable();
    const bool ipCapable = device->XisControlMappable();
    const bool mapped = device->XisMapped();

    // Worked out before the base paints, since the mapping may have changed since the last paint.
    // A device that cannot be mapped at all is drawn normally, not as unmapped.
    xgradient = mappable && ! mapped;
    if (xgradient)
    {
        // The dimmed colour is lent to the base for this one paint and then put back; otherwise
        // the tile would stay dimmed after being mapped.
        const auto saved = xbackgroundColour;
        xbackgroundColour = juce::Colour (XDIMMED_COLOUR).withAlpha (XDIMMED_ALPHA);
        XGUICardConnectivityComponent::paint (g);
        xbackgroundColour = saved;
    }
    else
    {
        XGUICardConnectivityComponent::paint (g);
    }

    g.setFont (juce::Font (11.0f * XgetFontScale()));
    // Lines are placed from the bottom edge upwards. The mapping line takes the lowest place and
    // moves the address line up one step; without a mapping line the address line is the lowest.
    int top = getHeight() - XSTATUS_LINE_HEIGHT;
    if (mappable)
    {
        xdrawStatusLine (g, XgetMappingStatusText(), mapped, top);
        top -= XSTATUS_LINE_STEP;
    }
    if (ipCapable)
        xdrawStatusLine (g, XgetControlIPStatusText(), device->XhasControlIP(), top);
}

// --- the mapping submenu of the family tiles ------------------------------------------------------

juce::String XDeviceGUIComponent::xplainMappingItemText (XPhysicalDevice& device)
{
    juce::String text = device.XgetDeviceName() + " <" + XgetMacText (&device) + ">";
    if (! XisPhysicalDeviceOnline (&device))
        text << " [OFF]";
    return text;
}

void XDeviceGUIComponent::xaddMappingSubmenu (juce::PopupMenu& menu, const XCandidateRule& candidates,
                                              const XItemRule& items)
{
    // Both lists are rebuilt on each call, because ids left from an earlier popup would make a
    // choice resolve to the wrong device.
    xmappingCandidates.clearQuick();
    xcandidateFlags.clearQuick();
    if (candidates)
        candidates (xmappingCandidates);

    juce::PopupMenu submenu;
    auto* manager = XPhysicalDeviceManager::getInstance();
    for (int index = 0; index < xmappingCandidates.size(); ++index)
    {
        auto* physical = manager->XgetPhysicalDevice (xmappingCandidates.getUnchecked (index));
        if (physical == nullptr)
        {
            // The placeholder keeps the flags in step with the candidates: if the second of three
            // is not found, the flag of the third still sits at index 2.
            xcandidateFlags.add (0);
            continue;
        }
        // Without an item rule the entry gets the plain text and keeps the default tick and flag
        // of XMappingItem.
        XMappingItem item;
        if (items)
            item = items (*physical, index);
        else
            item.text = xplainMappingItemText (*physical);
        xcandidateFlags.add (item.flag ? 1 : 0);
        // The id carries the position in the candidate list, not in the menu, so skipped
        // candidates do not shift the ones after them.
        submenu.addItem (XMENU_FIRST_CANDIDATE + index, item.text, true, item.ticked);
    }
    if (xmappingCandidates.isEmpty())
        submenu.addItem (XMENU_NO_DEVICE, XgetUIText (kNoDeviceAvailableDeviceGUIComponent), false, false);

    menu.addSubMenu (XgetUIText (kMapPhysicalDeviceDeviceGUIComponent), submenu, true);
    menu.addSeparator();
}

// Returns true when the id lies in the mapping range, even if nothing could be mapped, and false
// when the caller should treat it as some other action.
bool XDeviceGUIComponent::xperformMappingAction (int actionId, XMappingFamily family, bool useFlags,
                                                 const std::function<bool (juce::uint64)>& isMappedTo)
{
    if (actionId == XMENU_NO_DEVICE)
    {
        XUtility::XwriteLogString (4, XgetMappingItemText (family) + juce::String (actionId));
        return true;
    }
    if (actionId < XMENU_NO_DEVICE)
        return false;

    // Undoes the encoding of the submenu: 1000003 less the first candidate id 1000001 gives index
    // 2. The subtraction is done in 64 bits so that it cannot overflow.
    const juce::int64 index = (juce::int64) actionId - XMENU_FIRST_CANDIDATE;
    // Ids between XMENU_NO_DEVICE and the first candidate give a negative index and end here, as
    // do ids past the end of the list. With useFlags the flag list must reach the index too.
    if (index < 0 || index >= xmappingCandidates.size() || (useFlags && index >= xcandidateFlags.size()))
    {
        XUtility::XwriteLogString (4, XgetMappingRefusalText (family));
        return true;
    }

    auto* device = XgetProjectDevice();
    if (device == nullptr)
        return true;
    const auto candidate = xmappingCandidates.getUnchecked ((int) index);
    // A caller's own test replaces the default one entirely, so it alone decides whether the
    // choice unmaps.
    const bool mappedToCandidate = isMappedTo ? isMappedTo (candidate)
                                              : device->XisMapped() && device->XgetMappedDeviceID() == candidate;
    // Choosing the current mapping again removes it; another candidate is mapped directly, with no
    // separate unmap call here.
    if (mappedToCandidate)
        device->XunmapPhysicalDevice();
    else
        device->XmapPhysicalDevice (candidate);
    repaint();
    return true;
}
