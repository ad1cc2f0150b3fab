#pragma once
#include "core/Juce.h"

class XDSPParameterID;

// The 14-byte DSP address of a parameter of an older-family processor, and the
// 32-bit value that follows it in a write:
//
//   0  8  module name (UTF-8 bytes, cut at 8, zero-filled)
//   8  1  module type
//   9  2  module id, big-endian; bit 15 is the write flag (set only in a single write)
//  11  1  channel   12  1  aux   13  1  parameter
//  [14 4  value, signed, big-endian]
//
// Each operation works at the position and advances it past what it wrote or
// read; without a parameter id it does nothing. The caller makes sure the bytes
// are there (14, or 18 with the value).
constexpr int XDSP_ADDRESS_SIZE = 14;
constexpr int XDSP_ADDRESS_AND_VALUE_SIZE = 18;

// Writes the address; the write flag sets bit 15 of the module-id word.
void XwriteDSPAddress (juce::uint8*& position, const XDSPParameterID* parameterId, bool writeFlag = false);
// Decodes the address into the id: module name up to the first zero (or 0xFF)
// byte, module id with bit 15 cleared, the four single bytes.
void XreadDSPAddress (const juce::uint8*& position, XDSPParameterID* parameterId);
// Decodes the address and the value after it.
void XreadDSPAddressAndValue (const juce::uint8*& position, XDSPParameterID* parameterId, juce::int32& value);
// Writes the address (write flag as given) and the value after it.
void XwriteDSPAddressAndValue (juce::uint8*& position, const XDSPParameterID* parameterId, juce::int32 value, bool writeFlag);
