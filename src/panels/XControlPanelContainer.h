#pragma once
#include "project/XControlPanelInterface.h"
#include "project/XUndoableContainer.h"

class XDSPGenericParameterID;
class XHalvorinPanelImageConfig;

// A page of control-panel items: the undoable container from which every
// page kind derives. It owns its controls and drawing items (COMPONENT
// children) and carries the page settings:
//
//     BG_COLOR        background colour name ("transparentBlack" after initialise)
//     BG_IMAGE        background image name (file, path or embedded resource)
//     BG_IMAGE_DATA   its bytes, only for a name that is no embedded resource
//     SYS             the image is registered in a device's image list
//     PASSWORD        page password; AUTO_LOGOUT and TIMEOUT_LOGOUT need one
//     TIMEOUT_HOME    return home after the time-out
//     TIMEOUT_TIME    seconds, 120 by default (not written); below 1 is 120
//
// Flags read as on only for exactly "TRUE". An empty password always clears
// both logout flags. Each kind (XControlPanelKind) gives its element name,
// canvas, page sizes, the kind bit under which the panel editor accepts
// pasted objects, and which of the page rows it shows:
//
//     70 "Control Interface Password"   152 "Auto Logout"   153 "Timeout Logout"
//     209 "Timeout Time(s)" (with timeout logout or timeout home)
//     201 "Timeout Home"    154 "BG Color", 155 "BG Image" (Dorvan and Lua pages)
//
// The devices that carry panels reach their pages through the compile
// operations below: the device's four tables go to every control, and the
// pictures of the page go into the device's image list. Message thread only.
struct XControlPanelKind
{
    struct XPageSize
    {
        const char* label;
        int width;
        int height;
    };

    const char* element;       // the XML element
    const char* className;     // for the log lines
    int kindBit;               // -1: accepts no pasted kind
    const XPageSize* sizes;    // sizes[0] is the canvas
    int numSizes;
    bool password;             // rows 70, 152, 153
    bool logoutRows;           // rows 152, 153
    bool homeRow;              // row 201
    bool backgroundRows;       // rows 154, 155
};

class XControlPanelContainer : public XUndoableContainer, public XControlPanelInterface
{
public:
    static constexpr int XDEFAULT_TIMEOUT = 120;
    static constexpr int XPAGE_EDITOR_ID = 220008;
    static constexpr int XCONTROL_DISPLAY_ID = 215000;

    explicit XControlPanelContainer (const XControlPanelKind& kind);

    const XControlPanelKind& XgetKind() const { return xkind; }
    // The kind's page-size table: the canvas first.
    juce::Array<XControlPanelKind::XPageSize> XgetPageSizes() const;

    // --- container side --------------------------------------------------------------------
    // first = the parent view, second = the multi-page flag (int*, set to 0),
    // third = the editor list (juce::Array<XBaseObject*>*): one page editor
    // (220008) for this page; false when none can be made.
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    // The page editor when the child is one of the page's; else null with
    // "XControlPanelContainer->XcreateObjectEditorForChild: Child not found!".
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // Whether the kind's bit is set in the mask.
    bool XacceptsObjectKind (int kindBits) override;
    // The run-time control display (215000) of the page, made with the parent.
    virtual XBaseObject* XcreateControlDisplay (XBaseObject* parent);
    // The four device tables (component id -> device id, the device list,
    // the generic table the controls fill, component id -> DSP type) handed
    // unchanged to every control child in child order; true.
    virtual bool XmapDeviceIDs (juce::HashMap<int, juce::int64>* componentToDevice, juce::HashMap<int, juce::int64>* deviceList,
                                juce::HashMap<int, XDSPGenericParameterID*>* genericTable, juce::HashMap<int, int>* dspTypeTable);

    // --- component side ----------------------------------------------------------------------
    void XobjectInitialize() override;
    // Into another page: the page settings (the image bytes not onto itself);
    // another target logs "XControlPanelContainer::XobjectClone: Invalid object type!".
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<" element, the attributes, ">", the children, "\n</" element ">".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    // --- background picture -----------------------------------------------------------------
    // The bytes of the image name: as a path, in the data folder, as an
    // embedded resource ("-" and "." read as "_"). Messages 83 (no name) and
    // 80 with the data-folder path; the bytes stay unless it succeeds.
    bool XloadBackgroundImage (juce::String& errorText);
    // One file whole: message 80 (missing), 81 with the size (above 2 MiB),
    // 82 (cannot be opened).
    bool XloadBackgroundImageFile (const juce::String& path, juce::String& errorText);
    // The background (when named, loaded and not pending a reload) and then
    // every picture item, button and page button in child order add their
    // pictures to the device's image list; false at the first refusal (the
    // status and text then hold the item's report).
    bool XregisterPanelImages (XHalvorinPanelImageConfig& images, int& status, juce::String& errorText);

    // --- controls -----------------------------------------------------------------------------
    // Every control child whose first binding is a generic parameter id
    // becomes a Lua-driver control of the driver.
    void XbindControlsToLuaDriver (int driverId) override;
    // Whether the page's owner takes own-DSP controls: a device answers its
    // definition's DORVAN_CTL flag, a Lua driver true, anything else false.
    bool XownerAcceptsDSPControls() const;
    // Refreshes every control of the page bound to a 3rd-party parameter id,
    // and every one bound to a generic parameter id whose refresh flag is set.
    static void XrefreshFlaggedControls (XBaseContainer& page);

    // --- settings ------------------------------------------------------------------------------
    const juce::String& XgetBackgroundColour() const { return xbackgroundColour; }
    const juce::String& XgetBackgroundImageName() const { return xbackgroundImageName; }
    const juce::MemoryBlock& XgetBackgroundImageData() const { return xbackgroundImageData; }
    void XsetBackgroundImageData (const juce::MemoryBlock& bytes) { xbackgroundImageData = bytes; }
    bool XisSystemImage() const { return xsystemImage; }
    bool XisReloadPending() const { return xreloadPending; }
    const juce::String& XgetPassword() const { return xpassword; }
    bool XisAutoLogout() const { return xautoLogout; }
    bool XisTimeoutLogout() const { return xtimeoutLogout; }
    bool XisTimeoutHome() const { return xtimeoutHome; }
    int XgetTimeoutTime() const { return xtimeoutTime; }

protected:
    // A load of the kind's element from an embedded resource: the element
    // named after the kind under the document's root (or the root itself).
    // Level-1 lines name the kind's class.
    bool xloadFromResource (const juce::String& resourceName);

private:
    void xsetPassword (const juce::String& password);
    void xtellBackground();

    const XControlPanelKind& xkind;
    juce::String xbackgroundColour;
    juce::MemoryBlock xbackgroundImageData;
    juce::String xbackgroundImageName;
    bool xsystemImage = false;
    bool xreloadPending = false;
    juce::String xpassword;
    bool xautoLogout = false;
    bool xtimeoutLogout = false;
    bool xtimeoutHome = false;
    int xtimeoutTime = XDEFAULT_TIMEOUT;
};
