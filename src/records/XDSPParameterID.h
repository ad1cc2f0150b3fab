#pragma once
#include "core/Juce.h"
#include <cstddef>

// The address of one parameter of one device, with a 64-bit key under which
// the DSP proxy manager keeps the device's proxy of that parameter.
//
// This is the common base of the kinds: the maker's own DSP parameters
// (XDSPBernowParameterID, element DSP_CONTROL), the Corvindale processors'
// control paths (CORVINDALE_CONTROL), generic-protocol messages
// (GENERIC_CONTROL) and raw 3rd-party commands (THIRD_PARTY_CONTROL; readers
// also accept 3RD_PARTY_CONTROL). An id carries no kind number: the kind is
// its class. Ids are plain owned objects; a copy is a new object of the same
// class filled with XcopyFrom.
//
// Every kind answers every operation below; what a kind does not replace
// keeps the base answer given here, which callers rely on (a plain id is no
// module, no device and equals nothing). The order of the operations is
// fixed: every kind shares it.
//
// Keys: XgetCachedPackedID answers the cached key and computes it only when
// nothing is cached (-1); XgetPackedID always recomputes and stores it. The
// cached answer is the base's own inline read: the proxies ask it for every
// lookup, and a kind only says how the key is computed when nothing is
// cached (xcomputeCachedKey, which is XgetPackedID unless the kind replaces
// it). The
// 32-bit address value (XgetCachedPackedAddress, XgetPackedAddress) follows
// the same pattern. The base computes nothing. Setters never clear a cache:
// holders call XgetPackedID after they changed address fields.
//
// Copies: XcopyFrom copies the description from any id and the kind's fields
// only from an id of the same kind; caches are never copied.
//
// No lock of its own: the parameter proxies read their id under their lock.
class XDSPParameterID
{
public:
    XDSPParameterID() = default;
    virtual ~XDSPParameterID() = default;

    XDSPParameterID (const XDSPParameterID&) = delete;
    XDSPParameterID& operator= (const XDSPParameterID&) = delete;

    // --- XML ---------------------------------------------------------------------------
    // Reads the id from its element, whose tag the caller has matched:
    // XloadXMLAttributes.
    virtual bool XloadXML (const juce::XmlElement& element);
    // Reads the kind's attributes; the base reads DESC_NAME (default empty)
    // and never fails.
    virtual bool XloadXMLAttributes (const juce::XmlElement& element);
    // The base writes the middle of the element: the kind's attributes, then
    // DESC_NAME (escaped) only when the description is not empty, then ">".
    // Each kind wraps it in "\n<ELEMENT" ... "\n</ELEMENT>". False at the
    // first write the stream refuses.
    virtual bool XsaveXML (juce::OutputStream& out);
    // Writes the kind's attributes; the base writes nothing.
    virtual bool XsaveXMLAttributes (juce::OutputStream& out);

    // --- comparisons (false for null and for another kind) ---------------------------------
    virtual bool XisModuleType1() const;
    virtual bool XisNotModuleType1() const;
    virtual bool XisEqual (const XDSPParameterID* other) const;
    virtual bool XisSameModuleName (const XDSPParameterID* other) const;
    virtual bool XisSameDevice (const XDSPParameterID* other) const;
    virtual bool XisSameModuleID (const XDSPParameterID* other) const;
    virtual bool XisSameModuleParameter (const XDSPParameterID* other) const;
    virtual bool XisSameChannel (const XDSPParameterID* other) const;
    virtual bool XisSameAux (const XDSPParameterID* other) const;
    virtual bool XisSameParameter (const XDSPParameterID* other) const;

    // --- copy ---------------------------------------------------------------------------
    // Copies the description from any non-null id.
    virtual void XcopyFrom (const XDSPParameterID* other);

    // --- address fields (base: 0 and empty; setters do nothing) -----------------------------
    virtual juce::int64 XgetDevicePhysicalID() const;
    virtual juce::uint16 XgetDevicePermID() const;
    virtual juce::uint16 XgetModuleID() const;
    virtual juce::String XgetModuleName() const;
    virtual juce::uint8 XgetModuleType() const;
    virtual juce::uint8 XgetChannelID() const;
    virtual juce::uint8 XgetAuxID() const;
    virtual juce::uint8 XgetParameterNumber() const;
    virtual void XsetDevicePhysicalID (juce::int64 id);
    virtual void XsetDevicePermID (juce::uint16 id);
    virtual void XsetModuleID (juce::uint16 id);
    // From 8-bit bytes as device data carries them (see XDSPModuleAddress).
    virtual void XsetModuleNameFromBytes (const char* bytes, size_t numBytes);
    virtual void XsetModuleName (const juce::String& name);
    virtual void XsetModuleType (juce::uint8 value);
    virtual void XsetChannelID (juce::uint8 value);
    virtual void XsetAuxID (juce::uint8 value);
    virtual void XsetParameterNumber (juce::uint8 value);

    // --- keys ---------------------------------------------------------------------------
    // The base answers the stored key (-1 for a new id) from both.
    juce::int64 XgetCachedPackedID()
    {
        if (xcachedKey != -1) [[likely]]
            return xcachedKey;
        return xcomputeCachedKey();
    }
    virtual juce::int64 XgetPackedID();
    // The base answers 0 from both.
    virtual int XgetCachedPackedAddress();
    virtual int XgetPackedAddress();

    // --- description ------------------------------------------------------------------------
    const juce::String& XgetDescriptionName() const { return xdescriptionName; }
    void XsetDescriptionName (const juce::String& name) { xdescriptionName = name; }

protected:
    // Computes, stores and answers the key for XgetCachedPackedID when
    // nothing is cached: XgetPackedID here.
    virtual juce::int64 xcomputeCachedKey();

    // Writes "\n<" + element, the base middle part, "\n</" + element + ">".
    bool xsaveElement (juce::OutputStream& out, const juce::String& elementName);

    juce::String xdescriptionName;   // DESC_NAME, free text
    juce::int64 xcachedKey = -1;     // -1: not computed
};
