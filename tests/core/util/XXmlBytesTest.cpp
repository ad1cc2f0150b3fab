#include "core/util/XXmlBytes.h"
#include "core/util/XUtility.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
    // Counts the writes a call makes and keeps the bytes.
    class CountingStream : public juce::OutputStream
    {
    public:
        bool write (const void* data, size_t size) override
        {
            ++calls;
            bytes.append (static_cast<const char*> (data), size);
            return true;
        }
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) bytes.size(); }

        int calls = 0;
        std::string bytes;
    };

    std::string escapedAttribute (const juce::String& value, int* calls = nullptr)
    {
        CountingStream out;
        const char* raw = value.toRawUTF8();
        EXPECT_TRUE (XwriteXmlEscapedAttributeBytes (out, "A", raw, value.getNumBytesAsUTF8()));
        if (calls != nullptr)
            *calls = out.calls;
        return out.bytes;
    }
}

TEST (XXmlBytes, an_escaped_attribute_holds_the_same_text_as_the_escaped_string_in_one_write)
{
    const juce::String values[] = {
        "",
        "0123456789abcdef0123456789abcdef",
        "&",
        "\"'<>&",
        "&amp;",                                  // an entity is escaped again, not kept
        "a&b",
        "<lead",
        "trail>",
        "0123456789abcdef0123456789abcde'",       // the only one last, after a long plain run
        "x\"\"y''z",
        juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f <\xe2\x82\xac> & \xf0\x9f\x8e\xb5"),
        juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9"),
    };
    for (const auto& value : values)
    {
        int calls = 0;
        const auto written = escapedAttribute (value, &calls);
        const juce::String expected = " A=\"" + XUtility::XescapeXMLText (value) + "\"";
        EXPECT_EQ (written, std::string (expected.toRawUTF8())) << value;
        EXPECT_EQ (calls, 1) << value;
    }
}

TEST (XXmlBytes, an_escaped_attribute_stops_at_the_given_length)
{
    CountingStream out;
    EXPECT_TRUE (XwriteXmlEscapedAttributeBytes (out, "N", "ab<cd&", 3));
    EXPECT_EQ (out.bytes, " N=\"ab&lt;\"");
}
