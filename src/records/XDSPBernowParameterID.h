#pragma once
#include "records/XDSPModuleAddress.h"
#include "records/XDSPParameterAddress.h"
#include "records/XDSPParameterID.h"
#include "records/XDSPTargetPath.h"
#include <memory>

// The id of a parameter of the maker's own processors, of both families
// (element DSP_CONTROL): the device and module instance (XDSPModuleAddress),
// the four address bytes (XDSPParameterAddress), the protocol that reaches
// it (DSP_TYPE: 0 the older family's binary protocol, 1 the current family's
// text protocol) and, for the current family, the processor that holds it
// (DVN_PROC_T: 0 DSP, 1 control logic, 2 raw data block).
//
// The current family names the parameter by its target path (see
// XDSPTargetPath.h), rebuilt from the fields whenever they changed since it
// was last built (module id, module name, the four bytes, the processor
// type) or when the path is marked stale.
//
// The key:
//   protocol 0: the 32-bit text hash of module name and module id ("Gain12")
//               in the upper word, plus the packed address sign-extended;
//   protocol 1: the 64-bit text hash of the (brought up to date) target path;
//   any other:  the 64-bit hash of the target path as it stands.
// The hashes are the framework's String::hashCode and String::hashCode64.
class XDSPBernowParameterID : public XDSPParameterID
{
public:
    XDSPBernowParameterID() = default;
    ~XDSPBernowParameterID() override = default;

    // The processor's preset recall, as preset buttons and preset keys send
    // it: module "CPU____0" (device 0, module 1, type 7) on channel 255, aux 0,
    // parameter 0; packed.
    static std::unique_ptr<XDSPParameterID> XcreatePresetRecall();

    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out) override;
    bool XsaveXMLAttributes (juce::OutputStream& out) override;

    bool XisModuleType1() const override;
    bool XisNotModuleType1() const override;
    bool XisEqual (const XDSPParameterID* other) const override;
    bool XisSameModuleName (const XDSPParameterID* other) const override;
    bool XisSameDevice (const XDSPParameterID* other) const override;
    bool XisSameModuleID (const XDSPParameterID* other) const override;
    bool XisSameModuleParameter (const XDSPParameterID* other) const override;
    bool XisSameChannel (const XDSPParameterID* other) const override;
    bool XisSameAux (const XDSPParameterID* other) const override;
    bool XisSameParameter (const XDSPParameterID* other) const override;

    void XcopyFrom (const XDSPParameterID* other) override;

    juce::int64 XgetDevicePhysicalID() const override;
    juce::uint16 XgetDevicePermID() const override;
    juce::uint16 XgetModuleID() const override;
    juce::String XgetModuleName() const override;
    juce::uint8 XgetModuleType() const override;
    juce::uint8 XgetChannelID() const override;
    juce::uint8 XgetAuxID() const override;
    juce::uint8 XgetParameterNumber() const override;
    void XsetDevicePhysicalID (juce::int64 id) override;
    void XsetDevicePermID (juce::uint16 id) override;
    void XsetModuleID (juce::uint16 id) override;
    void XsetModuleNameFromBytes (const char* bytes, size_t numBytes) override;
    void XsetModuleName (const juce::String& name) override;
    // The byte setters leave the packed-address cache as it is.
    void XsetModuleType (juce::uint8 value) override;
    void XsetChannelID (juce::uint8 value) override;
    void XsetAuxID (juce::uint8 value) override;
    void XsetParameterNumber (juce::uint8 value) override;

    juce::int64 XgetPackedID() override;
    int XgetCachedPackedAddress() override;
    int XgetPackedAddress() override;

    // --- own operations -------------------------------------------------------------------
    // The fields an older-family DSP address carries, set at once, as the
    // field setters above set them: for the frame readers, which set them for
    // every entry, without a call through the table per field.
    void XsetOlderFamilyAddress (const juce::String& moduleName, juce::uint8 moduleType, juce::uint16 moduleID,
                                 juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter)
    {
        xmoduleAddress.XsetModuleName (moduleName);
        xmoduleAddress.XsetModuleID (moduleID);
        xparameterAddress.XsetModuleType (moduleType);
        xparameterAddress.XsetChannelID (channel);
        xparameterAddress.XsetAuxID (aux);
        xparameterAddress.XsetParameterNumber (parameter);
    }
    // Rebuilds the target path, for protocol 1 only, when it is marked stale
    // or any field it is built from changed since the last build.
    void XupdateTargetPath();
    // Stores the protocol type and marks the path stale when it differs;
    // always answers XgetPackedID.
    juce::int64 XsetDSPType (int protocolType);
    // Sets the id from a target path ("/DSP/", "/CTL/" or "/D_B/", then
    // module name, module id, module type, channel, aux and parameter
    // separated by "/"). Only for protocol 1. The processor type is stored as
    // soon as the prefix is known and each field once its end is found, so a
    // failure after the prefix keeps what was read so far. On success the
    // path is rebuilt in its normal form. False on any malformed text,
    // without a log line.
    bool XparseTargetPath (const juce::String& path);
    // Writes one level-1 log line describing the id.
    void XlogDescription() const;

    int XgetDSPType() const { return xprotocolType; }
    int XgetProcessorType() const { return xprocessorType; }
    void XsetProcessorType (int processorType) { xprocessorType = processorType; }
    const juce::String& XgetTargetPath() const { return xtargetPath; }
    const XDSPModuleAddress& XgetModuleAddress() const { return xmoduleAddress; }
    const XDSPParameterAddress& XgetParameterAddress() const { return xparameterAddress; }

protected:
    // As XgetPackedID, but with the parameter address's cached packed value.
    juce::int64 xcomputeCachedKey() override;

private:
    bool xisPathCurrent() const;
    juce::int64 xcomputeKey (bool recomputePackedAddress);

    XDSPModuleAddress xmoduleAddress;
    XDSPParameterAddress xparameterAddress;
    int xprotocolType = 0;    // DSP_TYPE
    int xprocessorType = 0;   // DVN_PROC_T
    juce::String xtargetPath;
    // The hash of the target path, taken whenever the path is set.
    juce::int64 xtargetPathKey = juce::String().hashCode64();
    bool xpathDirty = true;
    // What the target path was last built from (meaningful once built).
    juce::String xpathModuleName;
    juce::uint16 xpathModuleID = 0;
    juce::uint8 xpathBytes[4] {};
    int xpathProcessorType = 0;
    // Holds the module part of the path last built, with its hash.
    XDSPTargetPathBuilder xpathBuilder;
};
