#pragma once
#include "devices/XDorvanBaseDevice.h"
#include "devices/XPanelControlLists.h"
#include "project/XProjectControlDeviceTargets.h"
#include "records/XHalvorinPanelConfig.h"

// The current family's touch-panel controller (DORVAN_CONTROL_DEVICE): a
// card-based project device whose children are its controller panels
// (DORVAN_PANEL, 130020, editor 220011). It carries the panel's access
// settings (PASSWORD, LOAD_PASSWORD, ACCESS_PASSWORD, ACCESS_TIMEOUT,
// SCREEN_MENU), the Lua drivers its controls need installed
// (INSTALLED_DRIVERS) and, per DSP device its controls address, that device's
// netlist hash (DSP_DEVICES, DSP_HASH_n).
//
// The push writes the device element to "<id>temp_DorvanControlDevice.xml",
// reads it back into a panel record with its MD5, bundles the definitions of
// the generic protocols its controls use ("<id>temp_ControlGenericProtocol.xml",
// a LIBRARY of each protocol once) and queues remote command 19 on the mapped
// controller (record and name) or Vistap panel (record, driver text and
// name). Both work files are deleted on every path; the record is held only
// during the push.
//
// The project's gathering of the DSP device hashes before its push
// (XProjectControlDeviceTargets) is XupdateDSPDeviceHashes.
//
// Message thread only.
class XDorvanControlDevice : public XDorvanBaseDevice, public XProjectControlDeviceTargets, public XPanelControlLists
{
public:
    static constexpr int kPanelObjectID = 130020;
    static constexpr int kEditorObjectID = 220011;
    static constexpr int kDesignFileType = 3;

    explicit XDorvanControlDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XDorvanControlDevice() override;

    // --- component ----------------------------------------------------------------------
    // Texts empty, access time-out -1, screen menu on, then the card-based
    // initialisation; the lists stay.
    void XobjectInitialize() override;
    // The card-based clone, then the texts, screen menu and time-out (not the lists).
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The card-based attributes, then the own ones; the three lists are replaced.
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // "\n<DORVAN_CONTROL_DEVICE", the card-based element, "\n</DORVAN_CONTROL_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The card-based rows, then 69, 173, 174, 175 and 200.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    // --- device -------------------------------------------------------------------------
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // One panel named "Page 1", added.
    XBaseObject* XcreateDefaultChild() override;
    void XafterProjectSave (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                            const XGenericRecords& genericRecords) override;
    using XDorvanBaseDevice::XcompileDevice;
    bool XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                         const XGenericRecords& genericRecords, bool& targetFlag, juce::String& targetText, bool& onlineFlag,
                         int& targetKind, juce::String& errorText, int& status) override;
    bool XvalidateDevice (int& level, juce::String& message) override;
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode, juce::uint8 keepDante,
                            juce::String& errorText) override;

    // --- own operations -------------------------------------------------------------------
    // The device element as a design file of type 3; the device, its points
    // and children are then unmodified.
    bool XsaveDorvanControlDeviceXML (const juce::File& target);
    // The first DORVAN_CONTROL_DEVICE under the file's root; false (with a
    // line when the file is missing) otherwise.
    bool XloadDorvanControlDeviceXML (const juce::File& file);
    // The panels (and the container's editing attributes) as a design file of type 3.
    bool XexportUniversalControlDesign (const juce::File& target);
    static bool XloadPanelConfigToDevice (const juce::String& name, XPhysicalDevice* physical, XHalvorinPanelConfig* record,
                                   juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, const juce::String& driverText,
                                   juce::String& errorText);
    static bool XcompileControlPanels (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                                const juce::Array<XBaseObject*>& children, int& status, juce::String& errorText);
    // The DSP device ids the controls address, and per id the netlist hash of
    // the first main-family DSP device in the list mapped to it (empty when none).
    void XupdateDSPDeviceHashes (const juce::Array<XBaseObject*>& devices);
    void XcollectTargetDeviceNames (const juce::Array<XBaseObject*>& devices) override { XupdateDSPDeviceHashes (devices); }
    void XcollectDSPDeviceIDs();
    // Every own-DSP id of DSP type 1 takes the component id and the device id.
    void XsetLocalParameterAddress (juce::uint16 componentId, juce::uint64 deviceId);

    // --- fields ---------------------------------------------------------------------------------
    const juce::String& XgetPassword() const { return xpassword; }
    const juce::String& XgetLoadPassword() const { return xloadPassword; }
    const juce::String& XgetAccessPassword() const { return xaccessPassword; }
    int XgetAccessTimeout() const { return xaccessTimeout; }
    bool XgetScreenMenu() const { return xscreenMenu; }
    const juce::Array<juce::uint64>& XgetDSPDeviceIDs() const { return xdspDeviceIds; }
    const juce::StringArray& XgetDSPHashes() const { return xdspHashes; }
    XHalvorinPanelConfig* XgetPanelConfig() const { return xpanelConfig.get(); }

private:
    XHalvorinPanelConfig::Ptr xpanelConfig;
    juce::String xpassword, xloadPassword, xaccessPassword;
    int xaccessTimeout = -1;
    bool xscreenMenu = true;
    juce::Array<juce::uint64> xdspDeviceIds;
    juce::StringArray xdspHashes;
};
