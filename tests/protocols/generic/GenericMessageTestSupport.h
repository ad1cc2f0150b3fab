/*
 * Shortens generic message tests to one XML fragment in and a list of bytes out. MessageProtocol
 * wraps the fragment in a definition and loads it, a message description taken from it goes to
 * generated, and the result can be compared with textBytes or a plain list of numbers.
 */
#pragma once
#include "GenericRecordTestSupport.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericMessage.h"
#include <string>
#include <vector>

namespace gentest
{
    // A protocol read from DEFINITION children; message 1 is made of the
    // fields given to 'withFields'.
    struct MessageProtocol
    {
        explicit MessageProtocol (const std::string& children)
        {
            // When parsing gives no element, nothing is loaded and the protocol stays as
            // constructed.
            auto element = parse ("<DEFINITION ID=\"2500001\">" + children + "</DEFINITION>");
            if (element != nullptr)
                protocol.XloadXML (*element);
        }

        static MessageProtocol withFields (const std::string& fields, const std::string& more = {})
        {
            return MessageProtocol ("<MSG ID=\"1\">" + fields + "</MSG>" + more);
        }

        const XGenericMessageDescription* message (int id = 1) const { return protocol.XgetMessage (id); }

        XGenericProtocolDescription protocol;
    };

    inline std::vector<int> bytesOf (const juce::uint8* bytes, int length)
    {
        // The cast to const void* selects the overload that takes a size_t. A null pointer returns
        // before the length is used, so a length of -1 does no harm there.
        return bytes == nullptr ? std::vector<int>() : bytesOf ((const void*) bytes, (size_t) length);
    }

    inline std::vector<int> textBytes (const std::string& text) { return bytesOf (text.data(), text.size()); }

    // Loads the message with the values and generates it; the bytes.
    inline std::vector<int> generated (const XGenericMessageDescription* description, const XDSPGenericParameterID& id,
                                       const juce::var& value = {}, const juce::Array<const juce::var*>* proxies = nullptr,
                                       const juce::var& port = {})
    {
        // The checks are EXPECT and not ASSERT because ASSERT cannot be used in a function that
        // returns a value; after a failed load the code still goes on to generate. The sequence
        // number starts at 0 in each call.
        XGenericMessage m (description);
        int sequence = 0, length = -1;
        EXPECT_TRUE (m.XloadMessageParamID (&id, proxies, value, port, sequence));
        const auto* bytes = m.XgenerateMessageBuffer (length);
        EXPECT_NE (bytes, nullptr);
        return bytesOf (bytes, length);
    }

    // A parameter id with that many decimals.
    inline void setDecimals (XDSPGenericParameterID& id, int decimals)
    {
        // XsetNumberOfDecimals needs somewhere to report a change; the helper ignores that answer.
        bool changed = false;
        EXPECT_TRUE (id.XsetNumberOfDecimals (decimals, changed));
    }

    // The value field i holds as bytes.
    inline std::vector<int> valueOf (const XGenericMessage& m, int field)
    {
        return bytesOf (m.XgetFieldValue (field), m.XgetFieldValueLength (field));
    }

    inline std::string textOf (const XGenericMessage& m, int field)
    {
        // A std::string must not be built from a null pointer, so a field without a value reads as
        // empty text.
        const auto* p = m.XgetFieldValue (field);
        return p == nullptr ? std::string() : std::string (reinterpret_cast<const char*> (p), (size_t) m.XgetFieldValueLength (field));
    }
}
