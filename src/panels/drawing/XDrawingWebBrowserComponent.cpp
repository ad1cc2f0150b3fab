/*
 * Holds the settings of a web page item on a panel: its address and the switches for the menu bar
 * and the three buttons on it. The values come from XML attributes or property edits, and go back
 * out through the attribute writer and the property rows. The buttons depend on the menu switch,
 * which both the rows and the setter take into account. Loading, saving, listing and setting let
 * the base class act first.
 */
#include "panels/drawing/XDrawingWebBrowserComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"

namespace
{
    const bool registeredDrawingWebBrowserComponent = XObjectFactory::XregisterClass<XDrawingWebBrowserComponent> (XClassKey::XDrawingWebBrowserComponent);

    enum PropertyDrawingWebBrowserComponent { HOME_URL = 147, MENU = 148, BACK = 149, FORWARD = 150, RELOAD = 151 };

    // A flag that is off is left out of the file and reported as success, so the && chain of the
    // caller goes on to the next attribute.
    bool writeFlag (juce::OutputStream& out, const char* name, bool on)
    {
        return ! on || XModelXml::XwriteAttribute (out, name, "TRUE");
    }
}

void XDrawingWebBrowserComponent::XobjectInitialize()
{
    xurl.clear();
    xmenu = xreload = xback = xforward = false;
    xinitializeDrawing (XITEM_KIND_BITS, 300, 200);
}

void XDrawingWebBrowserComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XDrawingComponent::XobjectClone (target, deep);
    if (auto* other = xcloneTarget<XDrawingWebBrowserComponent> (target, "XDrawingWebBrowserComponent"))
    {
        other->xurl = xurl;
        other->xmenu = xmenu;
        other->xreload = xreload;
        other->xback = xback;
        other->xforward = xforward;
    }
}

bool XDrawingWebBrowserComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;
    // A missing attribute reads as an empty string, which matches the writer, where an empty
    // address is left out.
    xurl = element.getStringAttribute ("WEB_URL");
    xmenu = XModelXml::XreadTrueFlag (element, "WEB_MENU");
    xreload = XModelXml::XreadTrueFlag (element, "WEB_RELOAD");
    xback = XModelXml::XreadTrueFlag (element, "WEB_BACK");
    xforward = XModelXml::XreadTrueFlag (element, "WEB_FORWARD");
    return true;
}

bool XDrawingWebBrowserComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return XDrawingComponent::XwriteXMLAttributes (out, optionValue, optionFlag)
           && (xurl.isEmpty() || XModelXml::XwriteEscapedAttribute (out, "WEB_URL", xurl)) && writeFlag (out, "WEB_MENU", xmenu)
           && writeFlag (out, "WEB_RELOAD", xreload) && writeFlag (out, "WEB_BACK", xback) && writeFlag (out, "WEB_FORWARD", xforward);
}

bool XDrawingWebBrowserComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDrawingComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    const bool readOnly = xisReadOnly (flagA, flagB);
    list.XaddProperty (HOME_URL, readOnly, xurl);
    list.XaddProperty (MENU, readOnly, xmenu);
    // A button row is editable and shows its stored flag only while the menu bar is on; otherwise
    // it reads false whatever the flag holds.
    list.XaddProperty (RELOAD, readOnly || ! xmenu, xmenu && xreload);
    list.XaddProperty (BACK, readOnly || ! xmenu, xmenu && xback);
    list.XaddProperty (FORWARD, readOnly || ! xmenu, xmenu && xforward);
    return true;
}

bool XDrawingWebBrowserComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XDrawingComponent::XsetPropertyValue (propertyId, value))
        return true;

    // The three button cases only choose which flag to change and share the compare and store
    // below the switch; the address and menu cases finish on their own.
    bool* flag = nullptr;
    switch (propertyId)
    {
        case HOME_URL:
            xurl = value.toString();
            XmarkModified (true);
            return true;
        case MENU:
            xmenu = (bool) value;
            // Turning the bar off forgets the button choices, so turning it on again starts with
            // all three off.
            if (! xmenu)
                xreload = xback = xforward = false;
            XmarkModified (true);
            return true;
        case RELOAD: flag = &xreload; break;
        case BACK: flag = &xback; break;
        case FORWARD: flag = &xforward; break;
        default: return false;
    }
    // An unchanged button value answers false, the same as an unknown id, and does not mark the
    // object modified.
    if (*flag == (bool) value)
        return false;
    *flag = (bool) value;
    XmarkModified (true);
    return true;
}
