#pragma once
#include "devices/XHalvorinDevice.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XHalvorinMiniPanelConfig.h"

class XControlPanelMiniContainer;

// The older family's hardware mini panel (KANDUPANEL_MINI_DEVICE): one page
// (MINI_PANEL, 130008, editor 220005) loaded from the embedded resource the
// device definition's CHILD names. The compile writes the page's controls as
// 64-byte records into a mini panel record (at most 15,360 bytes) and makes
// a schematic record (power-on preset 1000) that the push fills with the
// device's element ("<id>temp_PanelSchematic.xml", file type 6); the push
// queues remote command 18 with both records, the name and true. Both records
// live from a successful compile to the next push, which leaves them null.
//
// Message thread only.
class XHalvorinMiniDevice : public XHalvorinDevice
{
public:
    static constexpr int kPageObjectID = 130008;
    static constexpr int kEditorObjectID = 220005;

    explicit XHalvorinMiniDevice (XPhysicalDevice* physicalDevice = nullptr);
    // Releases the schematic record, then the mini panel record.
    ~XHalvorinMiniDevice() override;

    // "\n<KANDUPANEL_MINI_DEVICE", the card-based element, "\n</KANDUPANEL_MINI_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;

    // The editor of the first child when it is the mini page (kind 0).
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // The page loaded from the resource the definition's CHILD names, added.
    XBaseObject* XcreateDefaultChild() override;
    using XDorvanBaseDevice::XcompileDevice;
    bool XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                         const XGenericRecords& genericRecords, bool& targetFlag, juce::String& targetText, bool& onlineFlag,
                         int& targetKind, juce::String& errorText, int& status) override;
    bool XvalidateDevice (int& level, juce::String& message) override;
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode, juce::uint8 keepDante,
                            juce::String& errorText) override;

    // Every mini page among the children writes its records; the physical
    // device must be a mini panel (else the not-mapped message).
    static bool XgenericCompileMiniPanels (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                           const XDeviceTypes& dspTypes, const juce::Array<XBaseObject*>& children,
                                           const juce::String& name, XPhysicalDevice* physical, XHalvorinMiniPanelConfig* records,
                                           int& status, juce::String& errorText);
    // The device's element as a design file of type 6 (save options 0, 0, 0).
    bool XsaveMiniPanelDeviceXML (const juce::File& target);
    static bool XgenericPushProjectToPhysicalDevice (XPhysicalDevice* physical, const juce::String& name,
                                              XHalvorinMiniPanelConfig* records, XDSPBernowSchematic* schematic,
                                              juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                              juce::String& errorText);

    XHalvorinMiniPanelConfig* XgetMiniPanelRecord() const { return xrecords.get(); }
    XDSPBernowSchematic* XgetSchematicRecord() const { return xschematic.get(); }

private:
    void xreleaseRecords();

    XHalvorinMiniPanelConfig::Ptr xrecords;
    XDSPBernowSchematic::Ptr xschematic;
};
