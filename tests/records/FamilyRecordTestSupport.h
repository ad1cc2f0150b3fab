#pragma once
#include "DeviceIDTestSupport.h"
#include <string>

namespace recordtest
{
    // Writes the record through streams that refuse the first, second, ...
    // write: every refusal ends the element with false and no further write,
    // what was written is a prefix of the golden text, and once enough writes
    // are taken the whole golden text comes out. Returns the writes needed.
    inline int expectEveryFailedWriteStops (XDeviceID& record, const std::string& golden)
    {
        for (int taken = 0; taken < 400; ++taken)
        {
            LimitedStream out (taken);
            const bool ok = record.XsaveXML (out);
            EXPECT_EQ (golden.compare (0, out.bytes.size(), out.bytes), 0) << taken;
            if (ok)
            {
                EXPECT_EQ (out.bytes, golden);
                return taken;
            }
            EXPECT_EQ (out.calls, taken + 1) << "a write after a refusal at " << taken;
        }
        ADD_FAILURE() << "the element never completed";
        return -1;
    }

    // The element read from a text, with one attribute set (or, for a null
    // value, removed).
    inline std::unique_ptr<juce::XmlElement> withAttribute (const std::string& text, const char* name, const char* value)
    {
        auto element = parse (text);
        if (element != nullptr)
        {
            if (value != nullptr)
                element->setAttribute (name, value);
            else
                element->removeAttribute (name);
        }
        return element;
    }
}
