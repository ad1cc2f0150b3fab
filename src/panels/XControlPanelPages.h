#pragma once
#include "panels/XControlPanelContainer.h"

class XHalvorinMiniPanelConfig;
class XParameterPageMap;

// The older family's panel pages: the touch panel page (TOUCH_PANEL, object
// types 130009 and 130013), the PC panel page (PC_PANEL: 130003, 130007,
// 130010, 130019), the web page of a site master's web server (WEB_PANEL,
// 130015) and the hardware mini panel page (MINI_PANEL: 130004, 130008,
// 210000-210005). What tells them apart is their kind
// (panels/pages/XControlPanelKinds.h).
class XControlPanelTouchContainer : public XControlPanelContainer
{
public:
    XControlPanelTouchContainer();
};

class XControlPanelPCContainer : public XControlPanelContainer
{
public:
    XControlPanelPCContainer();
};

class XControlPanelWebContainer : public XControlPanelContainer
{
public:
    XControlPanelWebContainer();

    // Writes the page's document (web folder + XWebSite::XpageFileName) and
    // its object-list script ("javascript/XObjectList_" + page index + ".js"):
    // the frame of both, and every sizable child in display order writes its
    // elements and its entry. A child that writes no entry adds nothing. On
    // success both files replace the earlier ones and the page index is one
    // higher; on failure (empty name, a file that cannot be written, a child
    // that refuses) the page's two files are removed. Written in
    // panels/web/XWebPageWriter.cpp.
    bool XgenerateContainerWebFiles (XParameterPageMap* pageMap, int& pageIndex);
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

class XControlPanelMiniContainer : public XControlPanelContainer
{
public:
    XControlPanelMiniContainer();

    // Loads the page from the MINI_PANEL element under the root of the named
    // embedded resource (a file name such as "MiniPanel_0.xml" finds the
    // resource "MiniPanel_0_xml"); false with a level-1 line when the
    // resource does not parse or holds no such element.
    bool XloadContainerXMLFromResource (const juce::String& resourceName) override;

    // Resets the buffer (length 0, every byte 0xFF) and lets every hardware
    // control child map its device ids with the four tables and append its
    // records; the keys are the distinct device ids of the device list. No
    // buffer: status 2 and "Internal Error. Code=MINI0001"; a record that is
    // refused or finds the buffer full: status 2 and message 76; both fail.
    bool XfillHardwarePanelBuffer (juce::HashMap<int, juce::int64>* componentToDevice, juce::HashMap<int, juce::int64>* deviceList,
                                   juce::HashMap<int, XDSPGenericParameterID*>* genericTable, juce::HashMap<int, int>* dspTypeTable,
                                   XHalvorinMiniPanelConfig* buffer, int& status, juce::String& errorText);
};
