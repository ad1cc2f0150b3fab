#pragma once
#include "panels/XControlPanelContainer.h"

class XHalvorinMiniPanelConfig;

// The older family's panel pages: the touch panel page (TOUCH_PANEL, object
// types 130009 and 130013), the PC panel page (PC_PANEL: 130003, 130007,
// 130010, 130019), the web page of a site master's web server (WEB_PANEL,
// 130015) and the hardware mini panel page (MINI_PANEL: 130004, 130008,
// 210000-210005). Each is a page of COMPONENT children written as
// "\n<TAG", the page's element, "\n</TAG>".
//
// What is here is the page as a container the panel devices compile and
// upload; page settings, editors and the web writer come with the
// control-panel model.
template <const char* const& tag>
class XControlPanelPage : public XControlPanelContainer
{
public:
    XControlPanelPage();
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    void XbindControlsToLuaDriver (int driverId) override { xbindGenericControlsToLuaDriver (driverId); }
};

namespace XControlPanelPageTags
{
    extern const char* const touch;
    extern const char* const pc;
    extern const char* const web;
    extern const char* const mini;
}

class XControlPanelTouchContainer : public XControlPanelPage<XControlPanelPageTags::touch>
{
};

class XControlPanelPCContainer : public XControlPanelPage<XControlPanelPageTags::pc>
{
};

class XControlPanelWebContainer : public XControlPanelPage<XControlPanelPageTags::web>
{
};

// A control of a hardware mini panel: after its device ids are mapped it
// appends its 64-byte records to the panel's record buffer (one per device
// of the key list when it is bound to all devices); false when a record
// does not fit.
class XHardwarePanelControl
{
public:
    virtual ~XHardwarePanelControl() = default;
    virtual bool XwritePanelControlRecords (XHalvorinMiniPanelConfig& buffer, const juce::Array<juce::int64>& deviceKeys) = 0;
};

class XControlPanelMiniContainer : public XControlPanelPage<XControlPanelPageTags::mini>
{
public:
    // Loads the page from the MINI_PANEL element under the root of the named
    // embedded resource (a file name such as "MiniPanel_0.xml" finds the
    // resource "MiniPanel_0_xml"); false with a level-1 line when the
    // resource does not parse or holds no such element.
    bool XloadContainerXMLFromResource (const juce::String& resourceName) override;

    // Resets the buffer (length 0, every byte 0xFF) and, while it has room,
    // lets every hardware control child map its device ids with the four
    // tables and append its records; the keys are the distinct device ids of
    // the device list. No buffer: status 2 and "Internal Error. Code=MINI0001";
    // a refused record: status 2 and message 76; both fail.
    bool XfillHardwarePanelBuffer (juce::HashMap<int, juce::int64>* componentToDevice, juce::HashMap<int, juce::int64>* deviceList,
                                   juce::HashMap<int, XDSPGenericParameterID*>* genericTable, juce::HashMap<int, int>* dspTypeTable,
                                   XHalvorinMiniPanelConfig* buffer, int& status, juce::String& errorText);
};
