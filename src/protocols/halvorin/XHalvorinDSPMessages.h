#pragma once
#include "protocols/halvorin/XHalvorinDSPPayloads.h"
#include "protocols/halvorin/XHalvorinMessage.h"

// The DSP branch of the older family's messages: payload type 0 (2 for the
// multi messages). Each concrete class installs its payload and forwards the
// payload's operations; when the installed payload is not of the expected
// class they do nothing (XgetParameterCount then answers 0).
//
//   XHalvorinDSPMessage             no payload: 20-byte frame, the reply of a single write
//   XHalvorinDSPReadMessage         34 bytes (N = 32)
//   XHalvorinDSPWriteMessage        38 bytes (N = 36)
//   XHalvorinDSPMultiReadMessage    22 + 14 x count; own buffer 1002
//   XHalvorinDSPMultiWriteMessage   22 + 18 x count; own buffer 1282
class XHalvorinDSPMessage : public XHalvorinMessage
{
public:
    XHalvorinDSPMessage() = default;

    void XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size) override;
};

class XHalvorinDSPReadMessage : public XHalvorinDSPMessage
{
public:
    XHalvorinDSPReadMessage();

    void XloadParameterID (const XDSPParameterID* parameterId);
    void XreadParameterID (XDSPParameterID* parameterId) const;
};

class XHalvorinDSPWriteMessage : public XHalvorinDSPMessage
{
public:
    XHalvorinDSPWriteMessage();

    void XloadParameterValue (const XDSPParameterID* parameterId, juce::int32 value);
    void XreadParameterValue (XDSPParameterID* parameterId, juce::int32& value) const;
};

class XHalvorinDSPMultiReadMessage : public XHalvorinDSPMessage
{
public:
    XHalvorinDSPMultiReadMessage();

    void XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size) override;

    void XloadParameterCount (juce::uint16 count);
    void XloadParameterID (int index, const XDSPParameterID* parameterId);
    void XreadParameterID (int index, XDSPParameterID* parameterId) const;
    juce::uint16 XgetParameterCount() const;
    int XgetNumEntriesPresent() const;
};

class XHalvorinDSPMultiWriteMessage : public XHalvorinDSPMessage
{
public:
    XHalvorinDSPMultiWriteMessage();

    void XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size) override;

    void XloadParameterCount (juce::uint16 count);
    juce::uint16 XgetParameterCount() const;
    int XgetNumEntriesPresent() const;
    void XloadParameterValue (int index, const XDSPParameterID* parameterId, juce::int32 value);
    void XreadParameterValue (int index, XDSPParameterID* parameterId, juce::int32& value) const;
};
