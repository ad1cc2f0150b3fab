/*
 * Helpers with which the tests build messages and look at their bytes. A message is first
 * initialised, either on its own buffer or on bytes supplied by the test, then loaded and
 * completed, and its frame or whole buffer is copied out for comparison. The local interface is
 * state shared by all messages, so an object holds it for the length of a scope.
 */
#pragma once
#include "core/util/XUtility.h"
#include "protocols/halvorin/XHalvorinMessage.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/net/NetTestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace halvorintest
{
    using Bytes = std::vector<juce::uint8>;

    // "04 00 18 ..." into bytes.
    inline Bytes hex (const std::string& text)
    {
        // Pairs are split at whitespace and read as base 16, so "04 18" gives 4 and 24. Text that
        // is not hexadecimal makes stoul throw.
        Bytes result;
        std::istringstream in (text);
        std::string pair;
        while (in >> pair)
            result.push_back ((juce::uint8) std::stoul (pair, nullptr, 16));
        return result;
    }

    // The N + 2 bytes a completed normal frame sends.
    inline Bytes frameOf (const XHalvorinMessage& m)
    {
        juce::uint32 size = 0;
        const auto* bytes = m.XgetMessageBuffer (size);
        return bytes != nullptr ? Bytes (bytes, bytes + size) : Bytes();
    }

    inline Bytes wholeBuffer (const XHalvorinMessage& m)
    {
        juce::uint32 size = 0;
        const auto* bytes = m.XgetBuffer (size);
        return bytes != nullptr ? Bytes (bytes, bytes + size) : Bytes();
    }

    inline void initOwn (XHalvorinMessage& m)
    {
        juce::uint16 offset = 0;
        // A null buffer of size 0 makes the message use its own storage.
        m.XinitializeMessage (offset, nullptr, 0);
    }

    inline void bindFrame (XHalvorinMessage& m, Bytes& bytes)
    {
        juce::uint16 offset = 0;
        // The message works directly on the caller's vector, so that vector must outlive it and
        // must not be resized while bound.
        m.XinitializeMessage (offset, bytes.data(), (juce::uint32) bytes.size());
    }

    // The local interface of every message for the life of the object.
    class LocalInterface
    {
    public:
        explicit LocalInterface (const char* mac = "00-1B-2C-3D-4E-5F")
        {
            juce::uint8 bytes[6] {};
            XUtility::XparseMACAddress (mac, bytes);
            record.XsetMACAddress (bytes);
            record.XsetDeviceID (XUtility::XmacAddressToUInt64 (bytes));
            XHalvorinMessage::XsetLocalInterface (&record);
        }
        // Clears the pointer rather than restoring an earlier one, so two of these objects should
        // not overlap.
        ~LocalInterface() { XHalvorinMessage::XsetLocalInterface (nullptr); }

        XHalvorinDeviceID record;
    };

    inline std::unique_ptr<XDSPBernowParameterID> parameter (const char* module, juce::uint8 type, juce::uint16 id,
                                                             juce::uint8 channel, juce::uint8 aux, juce::uint8 number)
    {
        auto p = std::make_unique<XDSPBernowParameterID>();
        p->XsetModuleName (module);
        p->XsetModuleType (type);
        p->XsetModuleID (id);
        p->XsetChannelID (channel);
        p->XsetAuxID (aux);
        p->XsetParameterNumber (number);
        return p;
    }

    inline const juce::uint8* mac (const char* text)
    {
        // One buffer per thread: the next call on the same thread overwrites the earlier result,
        // so use or copy it first.
        static thread_local juce::uint8 bytes[6];
        XUtility::XparseMACAddress (text, bytes);
        return bytes;
    }

    inline std::string error (const std::string& text) { return "ERROR|" + text; }
}
