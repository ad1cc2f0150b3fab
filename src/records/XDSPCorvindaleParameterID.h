#pragma once
#include "records/XDSPModuleAddress.h"
#include "records/XDSPParameterID.h"

// The id of a parameter of a Corvindale processor (element
// CORVINDALE_CONTROL), a device line controlled by URL requests. The device
// names the parameter by its control path, built from an instance number, a
// module name, a handle name and an offset:
//
//     XbuildControlPath (2, "Mixer", "gain", 5) == "/dspcName/2/Mixer/gain/5/1"
//
// The key is the 64-bit text hash of the control path (String::hashCode64),
// the 32-bit address value the 32-bit hash of the path as it stands.
//
// The path is rebuilt by the three setters (on a change), by XgetPackedID
// and by XgetCachedPackedID when no key is cached; reading and copying leave
// it as it is until the next key request. No setter recomputes the key.
//
// MOD and HANDLE are written XML-escaped (the reader decodes them). A copy
// takes the instance along with the other fields, so that it keys the same
// parameter as its source.
class XDSPCorvindaleParameterID : public XDSPParameterID
{
public:
    XDSPCorvindaleParameterID() = default;
    ~XDSPCorvindaleParameterID() override = default;

    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out) override;
    bool XsaveXMLAttributes (juce::OutputStream& out) override;

    // Modules, handles and offsets equal, and the module addresses equal (which
    // needs non-empty module names); instance, description and path take no part.
    bool XisEqual (const XDSPParameterID* other) const override;
    bool XisSameDevice (const XDSPParameterID* other) const override;
    void XcopyFrom (const XDSPParameterID* other) override;

    juce::int64 XgetDevicePhysicalID() const override;
    juce::uint16 XgetDevicePermID() const override;
    juce::String XgetModuleName() const override;
    void XsetDevicePhysicalID (juce::int64 id) override;
    void XsetDevicePermID (juce::uint16 id) override;

    juce::int64 XgetPackedID() override;
    // Both: the 32-bit hash of the current path; nothing is cached or rebuilt.
    int XgetCachedPackedAddress() override;
    int XgetPackedAddress() override;

    // --- own operations -------------------------------------------------------------------
    static juce::String XbuildControlPath (int instance, const juce::String& module, const juce::String& handle, int offset);
    // Sets the control path from the four fields.
    void XupdateControlPath();
    // Each stores a differing value and rebuilds the path; an equal value changes nothing.
    void XsetInstance (int instance);
    void XsetModule (const juce::String& module);
    void XsetHandle (const juce::String& handle);
    void XsetOffset (int offset);

    const juce::String& XgetControlPath() const { return xcontrolPath; }
    const juce::String& XgetHandle() const { return xhandle; }
    int XgetInstance() const { return xinstance; }
    const juce::String& XgetModule() const { return xmodule; }

private:
    juce::int64 xcomputeKey();

    XDSPModuleAddress xmoduleAddress;
    juce::String xcontrolPath;
    int xinstance = 0;      // INST
    juce::String xmodule;   // MOD
    juce::String xhandle;   // HANDLE
    int xoffset = 0;        // OFFSET
};
