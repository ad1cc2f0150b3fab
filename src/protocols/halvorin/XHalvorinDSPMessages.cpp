/*
 * Gives each kind of DSP frame a message class that pairs the common frame header with one
 * matching payload. A constructor installs the payload, XinitializeMessage then binds header and
 * payload to a buffer and stamps the payload type, and only after that do the load and read calls
 * reach real bytes. Those calls fetch the payload from the base class, check its class and pass
 * the work on, so address layout and bounds checks stay in the payloads.
 */
#include "protocols/halvorin/XHalvorinDSPMessages.h"
#include <typeinfo>

namespace
{
    // The payload as the class the message installed. Every entry of a multi
    // frame goes through here: the exact class is one compare of the type,
    // only another class (a derived one) takes the full cast.
    template <typename Payload>
    Payload* asHalvorinDSPMessages (XHalvorinPayload* payload)
    {
        // The null test has to come first: typeid on a dereferenced null pointer throws
        // std::bad_typeid. A null payload falls through to the dynamic_cast, which answers null
        // for it.
        if (payload != nullptr && typeid (*payload) == typeid (Payload))
            return static_cast<Payload*> (payload);
        return dynamic_cast<Payload*> (payload);
    }
}

void XHalvorinDSPMessage::XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size)
{
    // The base call binds the buffer, and xwritePayloadType writes nothing without one, so the
    // type can only follow. After a refused buffer the type write does nothing.
    XHalvorinMessage::XinitializeMessage (offset, buffer, size);
    xwritePayloadType (XPAYLOAD_DSP);
}

// --- single read and write -----------------------------------------------------------------

XHalvorinDSPReadMessage::XHalvorinDSPReadMessage()
{
    // Installed here so that the payload is there when XinitializeMessage asks for the buffer
    // size: 20 bytes of frame plus 14 of payload give an own buffer of 34.
    xsetPayload (std::make_unique<XHalvorinDSPReadPayload>());
}

void XHalvorinDSPReadMessage::XloadParameterID (const XDSPParameterID* parameterId)
{
    if (auto* p = asHalvorinDSPMessages<XHalvorinDSPReadPayload> (XgetPayload()))
        p->XloadParameterID (parameterId);
}

void XHalvorinDSPReadMessage::XreadParameterID (XDSPParameterID* parameterId) const
{
    if (auto* p = asHalvorinDSPMessages<XHalvorinDSPReadPayload> (XgetPayload()))
        p->XreadParameterID (parameterId);
}

XHalvorinDSPWriteMessage::XHalvorinDSPWriteMessage()
{
    xsetPayload (std::make_unique<XHalvorinDSPWritePayload>());
}

void XHalvorinDSPWriteMessage::XloadParameterValue (const XDSPParameterID* parameterId, juce::int32 value)
{
    if (auto* p = asHalvorinDSPMessages<XHalvorinDSPWritePayload> (XgetPayload()))
        p->XloadParameterValue (parameterId, value);
}

void XHalvorinDSPWriteMessage::XreadParameterValue (XDSPParameterID* parameterId, juce::int32& value) const
{
    // Without a matching payload, value keeps what the caller put in it, so it should hold a
    // sensible start value before the call.
    if (auto* p = asHalvorinDSPMessages<XHalvorinDSPWritePayload> (XgetPayload()))
        p->XreadParameterValue (parameterId, value);
}

// --- multi read and write ------------------------------------------------------------------

XHalvorinDSPMultiReadMessage::XHalvorinDSPMultiReadMessage()
{
    xsetPayload (std::make_unique<XHalvorinDSPMultiReadPayload>());
}

void XHalvorinDSPMultiReadMessage::XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size)
{
    XHalvorinDSPMessage::XinitializeMessage (offset, buffer, size);
    // The base class has just stamped the single-message type on the same byte; this write must
    // come after it, or the frame would go out marked as a single read.
    xwritePayloadType (XPAYLOAD_DSP_MULTI);
}

void XHalvorinDSPMultiReadMessage::XloadParameterCount (juce::uint16 count)
{
    // The frame length is worked out from the count word, so the count has to be loaded before
    // XupdateMessageLengthAndCRC. Three entries give 18 + 2 + 3 x 14 = 62 as the length.
    if (auto* p = asHalvorinDSPMessages<XHalvorinDSPMultiReadPayload> (XgetPayload()))
        p->XloadParameterCount (count);
}

void XHalvorinDSPMultiReadMessage::XloadParameterID (int index, const XDSPParameterID* parameterId)
{
    if (auto* p = asHalvorinDSPMessages<XHalvorinDSPMultiReadPayload> (XgetPayload()))
        p->XloadParameterID (index, parameterId);
}

void XHalvorinDSPMultiReadMessage::XreadParameterID (int index, XDSPParameterID* parameterId) const
{
    if (auto* p = asHalvorinDSPMessages<XHalvorinDSPMultiReadPayload> (XgetPayload()))
        p->XreadParameterID (index, parameterId);
}

// This is the number the frame claims, which may be more than it holds. Loops over entries should
// end at XgetNumEntriesPresent instead.
juce::uint16 XHalvorinDSPMultiReadMessage::XgetParameterCount() const
{
    auto* p = asHalvorinDSPMessages<XHalvorinDSPMultiReadPayload> (XgetPayload());
    return p != nullptr ? p->XgetParameterCount() : 0;
}

int XHalvorinDSPMultiReadMessage::XgetNumEntriesPresent() const
{
    auto* p = asHalvorinDSPMessages<XHalvorinDSPMultiReadPayload> (XgetPayload());
    return p != nullptr ? p->XgetNumEntriesPresent() : 0;
}

XHalvorinDSPMultiWriteMessage::XHalvorinDSPMultiWriteMessage()
{
    xsetPayload (std::make_unique<XHalvorinDSPMultiWritePayload>());
}

void XHalvorinDSPMultiWriteMessage::XinitializeMessage (juce::uint16& offset, juce::uint8* buffer, juce::uint32 size)
{
    XHalvorinDSPMessage::XinitializeMessage (offset, buffer, size);
    // Replaces the single-message type written by the base class, as in the multi read.
    xwritePayloadType (XPAYLOAD_DSP_MULTI);
}

void XHalvorinDSPMultiWriteMessage::XloadParameterCount (juce::uint16 count)
{
    if (auto* p = asHalvorinDSPMessages<XHalvorinDSPMultiWritePayload> (XgetPayload()))
        p->XloadParameterCount (count);
}

juce::uint16 XHalvorinDSPMultiWriteMessage::XgetParameterCount() const
{
    auto* p = asHalvorinDSPMessages<XHalvorinDSPMultiWritePayload> (XgetPayload());
    return p != nullptr ? p->XgetParameterCount() : 0;
}

int XHalvorinDSPMultiWriteMessage::XgetNumEntriesPresent() const
{
    auto* p = asHalvorinDSPMessages<XHalvorinDSPMultiWritePayload> (XgetPayload());
    return p != nullptr ? p->XgetNumEntriesPresent() : 0;
}

void XHalvorinDSPMultiWriteMessage::XloadParameterValue (int index, const XDSPParameterID* parameterId, juce::int32 value)
{
    if (auto* p = asHalvorinDSPMessages<XHalvorinDSPMultiWritePayload> (XgetPayload()))
        p->XloadParameterValue (index, parameterId, value);
}

void XHalvorinDSPMultiWriteMessage::XreadParameterValue (int index, XDSPParameterID* parameterId, juce::int32& value) const
{
    if (auto* p = asHalvorinDSPMessages<XHalvorinDSPMultiWritePayload> (XgetPayload()))
        p->XreadParameterValue (index, parameterId, value);
}
