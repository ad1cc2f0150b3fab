// The model's attribute writers: the same bytes in the byte buffer of the
// large files as in any other stream, and the escaping of texts.
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "model/XModelXml.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace
{
    // Stands for any stream that is not an XXmlByteBuffer. It collects the bytes for comparison
    // and only appends, so setPosition refuses and the position is the byte count.
    class StringStream : public juce::OutputStream
    {
    public:
        bool write (const void* data, size_t size) override
        {
            bytes.append (static_cast<const char*> (data), size);
            return true;
        }
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) bytes.size(); }

        std::string bytes;
    };

    // Whether a character of the text (as the framework decodes it) is one
    // the writer must escape.
    bool holdsSpecial (const juce::String& text)
    {
        // Goes by decoded characters, not bytes, so the parts of a multi-byte character are not
        // taken for specials.
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p < 0x20 || juce::String ("&\"'<>").containsChar (*p))
                return true;
        return false;
    }
}

TEST (XModelXml, an_escaped_attribute_holds_the_text_or_its_escapes_in_any_stream)
{
    // Includes the lowest and highest non-zero control characters, 0x7f just outside the escaped
    // range, and characters of two, three and four UTF-8 bytes.
    std::vector<juce::String> texts = {
        "", "M1", " 1", "darkslategrey", "Logic Input", "a&b", "say \"hi\"", "it's", "<tag>", "tab\there", "line\nbreak",
        "\x01\x1f", "`^~\x7f", juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\xb5"),
        juce::String::fromUTF8 ("caf\xc3\xa9 & bar"), juce::String::fromUTF8 ("\xc3\xa9\n"),
    };
    // Puts a plain, a markup and a control character in the middle of texts of growing length:
    // length 1 has it at index 0, length 9 at index 4, length 20 at index 10. Length 0 stays empty
    // for all three.
    for (int length = 0; length <= 20; ++length)
        for (const char c : { 'x', '&', '\n' })
        {
            std::string text ((size_t) length, 'y');
            if (length > 0)
                text[(size_t) length / 2] = c;
            texts.push_back (juce::String (text));
        }

    for (const auto& text : texts)
    {
        // The expected value goes through both escapers only when a special is present; any other
        // text must come out byte for byte.
        const auto value = holdsSpecial (text) ? XModelXml::XescapeControlCharacters (XUtility::XescapeXMLText (text)) : text;
        const auto expected = " NAME=\"" + std::string (value.toRawUTF8(), value.getNumBytesAsUTF8()) + "\"";
        StringStream stream;
        ASSERT_TRUE (XModelXml::XwriteEscapedAttribute (stream, "NAME", text));
        EXPECT_EQ (stream.bytes, expected) << text;
        XXmlByteBuffer buffer;
        ASSERT_TRUE (XModelXml::XwriteEscapedAttribute (buffer, "NAME", text));
        EXPECT_EQ (std::string (buffer.XgetData(), buffer.XgetSize()), expected) << text;
    }
}

TEST (XModelXml, plain_number_and_literal_attributes_hold_their_text_in_any_stream)
{
    // Runs one writer on both kinds of stream, checks that they got the same bytes and returns
    // them, so the caller's one comparison holds for both.
    const auto both = [] (const std::function<bool (juce::OutputStream&)>& write)
    {
        StringStream stream;
        XXmlByteBuffer buffer;
        EXPECT_TRUE (write (stream));
        EXPECT_TRUE (write (buffer));
        EXPECT_EQ (std::string (buffer.XgetData(), buffer.XgetSize()), stream.bytes);
        return stream.bytes;
    };
    const juce::String accented = juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9");
    EXPECT_EQ (both ([&] (juce::OutputStream& out) { return XModelXml::XwriteAttribute (out, "V", accented); }),
               " V=\"" + accented.toStdString() + "\"");
    // XwriteAttribute does not escape: the < goes out as it is, so a text that may hold specials
    // needs XwriteEscapedAttribute.
    EXPECT_EQ (both ([] (juce::OutputStream& out) { return XModelXml::XwriteAttribute (out, "V", juce::String ("a<b")); }),
               " V=\"a<b\"");
    EXPECT_EQ (both ([] (juce::OutputStream& out) { return XModelXml::XwriteAttribute (out, "FLAG", "TRUE"); }), " FLAG=\"TRUE\"");
    char held[16] = "ON";   // a filled array, not a literal: its text up to the zero
    EXPECT_EQ (both ([&] (juce::OutputStream& out) { return XModelXml::XwriteAttribute (out, "FLAG", held); }), " FLAG=\"ON\"");
    // 9 and 10 sit where the digit count changes. The lowest int is written as a subtraction
    // because 2147483648 does not fit an int.
    for (const int value : { 0, 9, 10, -1, -2147483647 - 1, 2147483647 })
        EXPECT_EQ (both ([value] (juce::OutputStream& out) { return XModelXml::XwriteAttribute (out, "X", value); }),
                   " X=\"" + std::to_string (value) + "\"");
}
