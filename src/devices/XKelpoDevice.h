#pragma once
#include "devices/XDorvanBaseDevice.h"
#include "devices/XPanelControlLists.h"
#include "records/XHalvorinPanelConfig.h"
#include <functional>
#include <map>

class XKelpoPanelContainer;
class XControlBaseComponent;

// The maker's Kelpo wall controller in a design (KELPO_DEVICE, object type
// 701021; the Temra wall panel, 701026, behaves the same): a card-based
// project device of one wall control panel (KELPO_PANEL, 130023, editor
// 220018), its two passwords (PASSWORD, CTRL_PASSWORD: empty or four decimal
// digits when edited), an optional logo (LOGO, and its bytes as LOGO_DATA in
// the framework's "count.text" form) and the Lua drivers its controls need
// installed (INSTALLED_DRIVERS).
//
// Only a device mapped to a Kelpo (or Temra) wall device compiles. The push
// writes the device element to "<id>temp_KelpoDevice.xml" (file type 13),
// reads it back into a panel record with its MD5, bundles the definitions of
// the generic protocols its controls use ("<id>temp_ControlGenericProtocol.xml",
// which stays in the data folder until the next push) and queues remote
// command 19 with the record, the driver text and the name. A protocol export
// that cannot be written whole fails the push; nothing is queued then.
//
// Message thread only.
class XKelpoDevice : public XDorvanBaseDevice, public XPanelControlLists
{
public:
    static constexpr int kPanelObjectID = 130023;
    static constexpr int kEditorObjectID = 220018;
    static constexpr int kDesignFileType = 13;
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 800;

    explicit XKelpoDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XKelpoDevice() override;

    // --- component ----------------------------------------------------------------------
    // Texts and logo bytes empty, the card-based initialisation, then the
    // container size 200 by 800; the driver list stays.
    void XobjectInitialize() override;
    // The card-based clone, then passwords, logo and logo bytes (not the drivers).
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // "\n<KELPO_DEVICE", the card-based element, "\n</KELPO_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The card-based rows, then 69 and 70.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // 69 and 70 take empty or four decimal digits; anything else shows
    // "Password must be 4 numeric digits." (message 424) and is not stored.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    // --- device -------------------------------------------------------------------------
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // One panel filled from the template the definition's CHILD names, added.
    XBaseObject* XcreateDefaultChild() override;
    using XDorvanBaseDevice::XcompileDevice;
    bool XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                         const XGenericRecords& genericRecords, bool& targetFlag, juce::String& targetText, bool& onlineFlag,
                         int& targetKind, juce::String& errorText, int& status) override;
    bool XvalidateDevice (int& level, juce::String& message) override;
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode, juce::uint8 keepDante,
                            juce::String& errorText) override;

    // --- own operations -------------------------------------------------------------------
    // The device element as a design file of type 13 (work file
    // "temp_KelpoDevice.xml"); the device, its points and children are then unmodified.
    bool XsaveKelpoDeviceXML (const juce::File& target);
    bool XcompileKelpoPanels (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                              const juce::Array<XBaseObject*>& children, const juce::String& name, XPhysicalDevice* physical,
                              int& status, juce::String& errorText);
    bool XloadPanelConfigToDevice (const juce::String& name, XPhysicalDevice* physical, XHalvorinPanelConfig* record,
                                   juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, const juce::String& driverText,
                                   juce::String& errorText);

    // --- fields ---------------------------------------------------------------------------------
    const juce::String& XgetPassword() const { return xpassword; }
    const juce::String& XgetControlPassword() const { return xcontrolPassword; }
    // Stores the logo text and marks the device modified.
    void XsetLogo (const juce::String& logo);
    const juce::String& XgetLogo() const { return xlogo; }
    juce::MemoryBlock& XgetLogoData() { return xlogoData; }
    const juce::uint8* XgetLogoBytes (size_t& count) const;

    // The display picture: the path of the image file the user chose, and
    // its 1568-byte monochrome bitmap (112 rows of 14 bytes, most
    // significant bit leftmost, a set bit black); no bitmap when none is loaded.
    const juce::String& XgetDisplayImageFile() const { return xdisplayImageFile; }
    void XsetDisplayImageFile (const juce::String& path) { xdisplayImageFile = path; }
    bool XhasDisplayBitmap() const { return xdisplayBitmap.getSize() > 0; }
    const juce::MemoryBlock& XgetDisplayBitmap() const { return xdisplayBitmap; }
    void XsetDisplayBitmap (const juce::MemoryBlock& bitmap) { xdisplayBitmap = bitmap; }
    void XreleaseDisplayBitmap() { xdisplayBitmap.reset(); }
    XHalvorinPanelConfig* XgetPanelConfig() const { return xpanelConfig.get(); }

    // Empty, or exactly four characters each a decimal digit.
    static bool XisValidPanelPassword (const juce::String& text);

private:
    XHalvorinPanelConfig::Ptr xpanelConfig;
    juce::String xpassword, xcontrolPassword, xlogo;
    juce::MemoryBlock xlogoData;
    juce::String xdisplayImageFile;
    juce::MemoryBlock xdisplayBitmap;
};

// The Temra wall panel of the Drask line (object type 701026): a Kelpo device
// in all but its class.
class XDraskTemraDevice : public XKelpoDevice
{
public:
    explicit XDraskTemraDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XDraskTemraDevice() override;
};
