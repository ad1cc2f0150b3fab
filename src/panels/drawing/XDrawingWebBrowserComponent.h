#pragma once
#include "panels/drawing/XDrawingComponent.h"

// A web page shown inside a panel (112105; 300 x 200): its home URL
// (WEB_URL, row 147) and whether it shows a menu bar (WEB_MENU, 148) with
// reload (WEB_RELOAD, 151), back (WEB_BACK, 149) and forward (WEB_FORWARD,
// 150) buttons. Without the menu bar the three buttons are off: turning
// the bar off clears them, and their rows show false, read-only.
//
// It draws nothing into the drawing export and writes nothing into the
// generated web pages (the page script has no object for it).
class XDrawingWebBrowserComponent : public XDrawingComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // Rows 149-151 change only a differing value (false otherwise).
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XgenerateWebFiles (juce::OutputStream*, juce::OutputStream*, XParameterPageMap*, int, int&) override { return true; }

    const juce::String& XgetURL() const { return xurl; }
    bool XisMenuShown() const { return xmenu; }
    bool XisReloadShown() const { return xreload; }
    bool XisBackShown() const { return xback; }
    bool XisForwardShown() const { return xforward; }

private:
    juce::String xurl;
    bool xmenu = false;
    bool xreload = false;
    bool xback = false;
    bool xforward = false;
};
