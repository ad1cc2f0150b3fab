#pragma once
#include "core/Juce.h"

// The four bytes that address one parameter inside a DSP module: module type,
// channel, aux and parameter, with their packed 32-bit form and their XML
// attributes (MT, C, A, P; the embedded panel templates write MOD_TYPE,
// CHNL_ID, AUX_ID, PARAM_ID).
//
// The packed address is module type x 2^24 + channel x 2^16 + aux x 2^8 +
// parameter as a signed 32-bit value, so a module type of 128 or more packs
// negative. It is cached once computed (-1: not computed); only XgetPacked
// recomputes it. The setters, XsetFromPacked and XcopyFrom leave the cache as
// it is: a holder that changes the bytes asks XgetPacked afterwards.
//
// A plain record, copied by value.
class XDSPParameterAddress
{
public:
    XDSPParameterAddress() = default;

    // Reads the four bytes from MOD_TYPE, CHNL_ID, AUX_ID, PARAM_ID when the
    // element has a non-empty MOD_DEF_NAME, else from MT, C, A, P. A missing
    // attribute reads 0; each byte keeps the low 8 bits of the number. Never
    // fails.
    bool XreadXMLAttributes (const juce::XmlElement& element);
    // Writes MT, C, A and P in that order, each only when the one before was
    // taken; true when all were.
    bool XwriteXMLAttributes (juce::OutputStream& out) const;

    // Computes the packed address, stores it in the cache and returns it.
    int XgetPacked();
    // The cache when it is not -1, otherwise XgetPacked.
    int XgetCachedPacked();
    // Sets the bytes from a packed value (bits 31-24, 23-16, 15-8, 7-0).
    void XsetFromPacked (int packed);
    // Copies the four bytes from another address; null changes nothing.
    void XcopyFrom (const XDSPParameterAddress* other);

    juce::uint8 XgetModuleType() const { return xmoduleType; }
    juce::uint8 XgetChannelID() const { return xchannel; }
    juce::uint8 XgetAuxID() const { return xaux; }
    juce::uint8 XgetParameterNumber() const { return xparameter; }
    void XsetModuleType (juce::uint8 value) { xmoduleType = value; }
    void XsetChannelID (juce::uint8 value) { xchannel = value; }
    void XsetAuxID (juce::uint8 value) { xaux = value; }
    void XsetParameterNumber (juce::uint8 value) { xparameter = value; }

    // The cache as it stands (-1 when nothing was computed yet).
    int XgetPackedCache() const { return xcachedPacked; }

    // All four bytes equal; false for null.
    bool XisEqual (const XDSPParameterAddress* other) const;
    // One comparison each; false for null.
    bool XisSameParameter (const XDSPParameterAddress* other) const;
    bool XisSameAux (const XDSPParameterAddress* other) const;
    bool XisSameChannel (const XDSPParameterAddress* other) const;
    // Module type and parameter both equal.
    bool XisSameModuleParameter (const XDSPParameterAddress* other) const;

    // The packed form of four bytes, without any cache.
    static int XpackBytes (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter);

private:
    juce::uint8 xmoduleType = 0;
    juce::uint8 xchannel = 0;
    juce::uint8 xaux = 0;
    juce::uint8 xparameter = 0;
    int xcachedPacked = -1;   // -1: not computed
};
