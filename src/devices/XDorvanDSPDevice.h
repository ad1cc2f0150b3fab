#pragma once
#include "devices/XBaseDevice.h"
#include "devices/XDSPBaseDevice.h"
#include "model/XConnectivityComponent.h"
#include "project/XProjectDorvanDSPRoles.h"

// The project device of the main family's DSP processor (DORVAN_DSP_DEVICE).
// What is here is the part the project relies on: its three per-device
// options (WEB_OPTION; SCHEDULE_OPTION, option flag B, the project's
// scheduler; CONTROLLER_OPTION, option flag A, the project controller),
// whether its roles are still to be decided (set for a device made new,
// cleared when it is read from XML), the definition flags that allow each
// role, and its links to the project's main-family control devices
// (VISTAP_ID: component ids; 0xFFFF names the device's own embedded control
// device). The schematic, the card-based component part, the compile and
// the push come with the rest of the device model; the 3rd-party add and
// remove work on the schematic's modules and stay to the families.
class XDorvanDSPDevice : public XConnectivityComponent,
                         public XBaseDevice,
                         public XDSPBaseDevice,
                         public XProjectDorvanDSPRoles
{
public:
    static constexpr juce::uint16 kEmbeddedControlDeviceID = 0xFFFF;

    explicit XDorvanDSPDevice (XPhysicalDevice* physicalDevice = nullptr);

    // --- component ----------------------------------------------------------------------
    // Options off, roles undecided, no links; kind bit 0x1.
    void XobjectInitialize() override;
    // The component's attributes; each option set exactly by "TRUE"; the
    // linked ids from VISTAP_ID; the roles decided.
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // The component's attributes, then the options that are on and VISTAP_ID
    // (without 0xFFFF) when not empty.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // "\n<DORVAN_DSP_DEVICE", the component's element, "\n</DORVAN_DSP_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    int XgetOwnerDeviceID() override { return XgetComponentID(); }

    // --- device ---------------------------------------------------------------------------
    bool XisDSPDevice() override { return true; }
    // CONF_MAP, CTL_MAP and DSP_D_TYPE of the device definition (false, false, 0 without one).
    bool XisConfigMappable() override;
    bool XisControlMappable() override;
    int XgetDSPDeviceType() override;

    // --- 3rd-party control entries ------------------------------------------------------------
    bool XisThirdPartyNameFree (const juce::String& name) override;
    int XgetThirdPartyControlCount() override;

    // --- roles ------------------------------------------------------------------------------
    // SCHEDULER (role 0) or CONTROLLER (role 1) of the device definition.
    bool XisRoleAllowed (int role) override;
    bool XgetOptionFlagA() const override { return xcontrollerOption; }
    bool XgetOptionFlagB() const override { return xschedulerOption; }
    void XsetOptionFlagA (bool on) override;
    void XsetOptionFlagB (bool on) override;
    bool XisOptionsUndecided() const override { return xnewDevice; }
    bool XgetWebOption() const { return xwebOption; }

    // --- linked control devices ------------------------------------------------------------
    // Links a main-family control device: false for another kind of object
    // or one linked already; else appended, a change message sent and the
    // device marked modified.
    bool XaddLinkedControlDevice (XBaseObject* controlDevice);
    bool XremoveLinkedControlDevice (XBaseObject* controlDevice) override;
    bool XisLinkedControlDevice (XBaseObject* controlDevice) const;
    // The devices rebuilt from the ids through the parent container: one entry
    // per id, null where the id names no device (0xFFFF: the embedded control
    // device, which this part of the device does not hold). Nothing without a parent.
    void XrebuildLinkedControlDevices() override;
    const juce::Array<juce::uint16>& XgetLinkedControlIDs() const { return xlinkedIds; }
    const juce::Array<XBaseDevice*>& XgetLinkedControlDevices() const { return xlinkedDevices; }

protected:
    // Remote command 21 with the preset id, queued on the proxy of a mapped
    // main-family DSP device (false without a proxy or when not queued);
    // true when the device is mapped to nothing of that kind.
    bool xrecallPresetOnline (int presetId) override;

private:
    static bool xisControlDevice (const XBaseObject* object);

    bool xwebOption = false;
    bool xschedulerOption = false;
    bool xcontrollerOption = false;
    bool xnewDevice = true;
    juce::Array<juce::uint16> xlinkedIds;
    juce::Array<XBaseDevice*> xlinkedDevices;   // not owned
};
