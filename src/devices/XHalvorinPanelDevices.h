#pragma once
#include "devices/XHalvorinDevice.h"
#include "records/XHalvorinPanelConfig.h"
#include "records/XHalvorinPanelImageConfig.h"
#include <functional>

// The older family's touch panel (XHalvorinTouchDevice, element
// KANDUPANEL_TOUCH_DEVICE, pages TOUCH_PANEL 130013, editor 220011) and PC
// panel (XHalvorinPCDevice, element KANDUPANEL_PC_DEVICE, pages PC_PANEL
// 130007, editor 220004): each holds its panel pages as children and uploads
// them to the panel it is mapped to.
//
// The compile hands the project's tables to every page's controls and makes
// the image record (the touch panel also fills it with the pages' pictures;
// the PC panel's goes up empty). The push writes the device's element to
// "<id>temp_PanelDevice.xml" (PC: "<id>temp_PCPanelDevice.xml") through the
// work file "temp_PanelDevice.xml", reads it back into a panel record with its
// MD5 and queues remote command 17 with both records and the name. Every
// push leaves both records null: a push without a compile before it fails
// with message 68 and the name.
//
// Message thread only.
class XHalvorinPanelDevice : public XHalvorinDevice
{
public:
    // What tells the two kinds apart.
    struct XKind
    {
        const char* className;          // in the log lines
        const char* elementName;        // the device's XML element
        const char* const* childTag;    // the one page element name
        int pageObjectID;
        int editorObjectID;
        const char* pageWord;           // "touch" / "PC" in the default page's line
        const char* saveOperation;      // "XsaveTouchDeviceXML" / "XsavePCDeviceXML"
        const char* pushFileName;       // after "<id>temp_"
        int saveOptionValue;            // the element's save options (0, value, flag)
        bool saveOptionFlag;
        bool collectsImages;
    };

    XHalvorinPanelDevice (XPhysicalDevice* physicalDevice, const XKind& kind);
    // Releases the image record, then the panel record.
    ~XHalvorinPanelDevice() override;

    // "\n<ELEMENT", the card-based element, "\n</ELEMENT>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;

    // first = the parent view, second = the kind (int*, set to 1), third =
    // the editor list: one editor per page, by sequence number from 0 up to
    // the first number no child has; true.
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // One page named "Page 1", added; null with a level-1 line.
    XBaseObject* XcreateDefaultChild() override;
    // The controls take the save's tables again; what they report is dropped.
    void XafterProjectSave (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                            const XGenericRecords& genericRecords) override;
    using XDorvanBaseDevice::XcompileDevice;
    bool XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                         const XGenericRecords& genericRecords, bool& targetFlag, juce::String& targetText, bool& onlineFlag,
                         int& targetKind, juce::String& errorText, int& status) override;
    // Level 0, true.
    bool XvalidateDevice (int& level, juce::String& message) override;
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode, juce::uint8 keepDante,
                            juce::String& errorText) override;

    // The device's element as a design file of type 3 (the save options of
    // the kind); the device and its children are then unmodified.
    bool xsavePanelDeviceXML (const juce::File& target);
    // Queues command 17 on the mapped panel of the kind: the records and the
    // name; the status then pending. Failures append their message.
    bool xpushProjectToPhysicalDevice (XPhysicalDevice* physical, const juce::String& name, XHalvorinPanelConfig* panel,
                                       XHalvorinPanelImageConfig* images,
                                       juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::String& errorText);

    XHalvorinPanelConfig* XgetPanelRecord() const { return xpanel.get(); }
    XHalvorinPanelImageConfig* XgetImageRecord() const { return ximages.get(); }

protected:
    virtual bool xisOwnPage (XBaseObject* child) const = 0;
    virtual bool xisOwnPanel (XPhysicalDevice* physical) const = 0;
    virtual bool xrequestPush (XPhysicalDevice* physical, XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                               const juce::String& name) = 0;

    // The upload steps: not a panel of the kind (ownPanel false): the
    // not-mapped text; a record missing: message 68; otherwise the panel is
    // listed as pushed and asked (request); message 75 when it refuses.
    static bool xpushRecords (bool ownPanel, const std::function<bool()>& request, XPhysicalDevice* physical,
                              const juce::String& name, XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                              juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::String& errorText);

private:
    void xreleaseRecords();

    const XKind& xkind;
    XHalvorinPanelConfig::Ptr xpanel;
    XHalvorinPanelImageConfig::Ptr ximages;
};

class XHalvorinTouchDevice : public XHalvorinPanelDevice
{
public:
    explicit XHalvorinTouchDevice (XPhysicalDevice* physicalDevice = nullptr);
    bool XsaveTouchDeviceXML (const juce::File& target) { return xsavePanelDeviceXML (target); }
    // The upload of the records to a panel of this kind, for this device and
    // for the devices that carry such pages without being one.
    static bool XgenericPushProjectToPhysicalDevice (XPhysicalDevice* physical, const juce::String& name,
                                                     XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                                                     juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                     juce::String& errorText);

protected:
    bool xisOwnPage (XBaseObject* child) const override;
    bool xisOwnPanel (XPhysicalDevice* physical) const override;
    bool xrequestPush (XPhysicalDevice* physical, XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                       const juce::String& name) override;
};

class XHalvorinPCDevice : public XHalvorinPanelDevice
{
public:
    explicit XHalvorinPCDevice (XPhysicalDevice* physicalDevice = nullptr);
    bool XsavePCDeviceXML (const juce::File& target) { return xsavePanelDeviceXML (target); }
    // The upload of the records to a panel of this kind, for this device and
    // for the devices that carry such pages without being one.
    static bool XgenericPushProjectToPhysicalDevice (XPhysicalDevice* physical, const juce::String& name,
                                                     XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                                                     juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                     juce::String& errorText);

protected:
    bool xisOwnPage (XBaseObject* child) const override;
    bool xisOwnPanel (XPhysicalDevice* physical) const override;
    bool xrequestPush (XPhysicalDevice* physical, XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                       const juce::String& name) override;
};
