/*
 * Compares the XML byte writers, the byte buffer and the child appender with slower references:
 * XescapeXMLText, standard streams, std::to_string and JUCE's own XML writer. The same writer call
 * is run into a CountingStream, which knows nothing but the general stream interface, and into an
 * XXmlByteBuffer, and both must give equal bytes. CountingStream also counts calls, which shows
 * whether a piece goes out in one write. awkwardTexts supplies the strings for the writer and
 * document tests. The appender tests depend on scopes, because children join their parent when the
 * appender ends.
 */
#include "core/util/XXmlBytes.h"
#include "core/util/XXmlChildAppender.h"
#include "core/util/XUtility.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <locale>
#include <sstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Counts the writes a call makes and keeps the bytes.
    class CountingStream : public juce::OutputStream
    {
    public:
        // A call counts once whatever its size, so a count of 1 proves that the writer put the
        // whole piece together before handing it over.
        bool write (const void* data, size_t size) override
        {
            ++calls;
            bytes.append (static_cast<const char*> (data), size);
            return true;
        }
        void flush() override {}
        // The stream cannot be moved back, so a writer that went back to correct earlier bytes
        // would fail here.
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) bytes.size(); }

        int calls = 0;
        std::string bytes;
    };

    std::string escapedAttribute (const juce::String& value, int* calls = nullptr)
    {
        CountingStream out;
        // The pointer refers to the string's own storage, which the caller's reference keeps alive
        // during the write. The length is passed in bytes, not characters, and the two differ for
        // non-ASCII text.
        const char* raw = value.toRawUTF8();
        EXPECT_TRUE (XwriteXmlEscapedAttributeBytes (out, "A", raw, value.getNumBytesAsUTF8()));
        if (calls != nullptr)
            *calls = out.calls;
        return out.bytes;
    }
}

TEST (XXmlBytes, an_escaped_attribute_holds_the_same_text_as_the_escaped_string_in_one_write)
{
    // The special characters stand alone, at the start, in the middle, at the end and side by
    // side, since a writer that copies plain runs in between has an edge case at each of these
    // places.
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
        // An attribute brings its own leading space: "a&b" becomes a space, then A="a&amp;b".
        const juce::String expected = " A=\"" + XUtility::XescapeXMLText (value) + "\"";
        EXPECT_EQ (written, std::string (expected.toRawUTF8())) << value;
        EXPECT_EQ (calls, 1) << value;
    }
}

TEST (XXmlBytes, an_escaped_attribute_stops_at_the_given_length)
{
    CountingStream out;
    // The length counts input bytes, not output. Three bytes take "ab<", which grows to six once
    // escaped, and the "cd&" behind them is left unread.
    EXPECT_TRUE (XwriteXmlEscapedAttributeBytes (out, "N", "ab<cd&", 3));
    EXPECT_EQ (out.bytes, " N=\"ab&lt;\"");
}

TEST (XXmlChildAppender, children_follow_the_element_s_own_in_the_order_they_were_made)
{
    struct Case
    {
        const char* name;
        int before;   // children the element already holds
        int made;
    };
    const Case cases[] = {
        { "none made", 2, 0 },
        { "into an empty element", 0, 3 },
        { "behind children there", 2, 3 },
        { "one behind one", 1, 1 },
    };
    for (const auto& c : cases)
    {
        juce::XmlElement parent ("P");
        for (int i = 0; i < c.before; ++i)
            parent.createNewChildElement ("OLD")->setAttribute ("N", i);
        {
            // The appender holds back the new children until its destructor runs. Code that reads
            // the parent has to come after this scope, or it misses them.
            XXmlChildAppender appender (parent);
            for (int i = 0; i < c.made; ++i)
                appender.XcreateNewChildElement (juce::Identifier ("NEW")).setAttribute ("N", i);
            EXPECT_EQ (parent.getNumChildElements(), c.before) << c.name;   // not before the appender ends
        }
        // Tag and number are joined into one word per child, for example OLD0, OLD1, NEW0, so a
        // single comparison checks order, count and origin.
        juce::StringArray order;
        for (auto* child : parent.getChildIterator())
            order.add (child->getTagName() + child->getStringAttribute ("N"));
        juce::StringArray expected;
        for (int i = 0; i < c.before; ++i)
            expected.add ("OLD" + juce::String (i));
        for (int i = 0; i < c.made; ++i)
            expected.add ("NEW" + juce::String (i));
        EXPECT_EQ (order, expected) << c.name;
    }
}

TEST (XXmlChildAppender, a_child_is_filled_by_its_own_appender_before_it_joins_the_parent)
{
    juce::XmlElement root ("ROOT");
    {
        XXmlChildAppender outer (root);
        for (int f = 0; f < 2; ++f)
        {
            // The new element is not in the root yet, but the reference can already be filled. The
            // inner appender is declared in the loop body, so it ends with each pass and hands
            // over its children before the outer one ends.
            auto& function = outer.XcreateNewChildElement (juce::Identifier ("F"));
            XXmlChildAppender inner (function);
            // The values run 0 to 2 for the first element and 10 to 12 for the second, so a child
            // that landed in the wrong parent would be seen.
            for (int i = 0; i < 3; ++i)
                inner.XcreateNewChildElement (juce::Identifier ("C")).setAttribute ("V", f * 10 + i);
        }
    }
    EXPECT_EQ (root.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<ROOT><F><C V=\"0\"/><C V=\"1\"/><C V=\"2\"/></F><F><C V=\"10\"/><C V=\"11\"/><C V=\"12\"/></F></ROOT>");
}

// The schematic's per-core lists were written through a stream in the C
// locale: the text is the same for values of every magnitude, sign and form.
TEST (XXmlBytes, a_number_reads_as_a_c_locale_stream_writes_the_double)
{
    // A stream writes six significant digits by default, so the edges lie where rounding adds a
    // digit: 999999 stays as it is, while 999999.5 becomes 1e+06 and 9999995 becomes 1e+07.
    // Negative zero, subnormals, the infinities and NaN have forms of their own.
    std::vector<double> values = { 0.0, -0.0, 1.0e-320, -5.0e-324, 1.0e6, 999999.0, 999999.5, 9999995.0, 0.1, 0.30000000000000004,
                                   std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN() };
    // Bit patterns spread over the whole range, and the decimal values a
    // load figure takes (hundredths and thousandths, halves at the sixth digit).
    std::uint64_t bits = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i)
    {
        // The unsigned step wraps modulo 2^64, so the sequence is the same in each run.
        bits = bits * 6364136223846793005ull + 1442695040888963407ull;
        double value;
        // Copying the bits, not converting the number, reaches doubles of any exponent, including
        // subnormals and NaN.
        std::memcpy (&value, &bits, sizeof (value));
        values.push_back (value);
        // Gives 0 to 199.999 in thousandths; the next line gives -100000.00 to 99999.99 in
        // hundredths. Both can have more than six digits and so need rounding.
        values.push_back ((double) (bits % 200000) / 1000.0);
        values.push_back ((double) (bits % 20000000) / 100.0 - 100000.0);
    }
    for (const double value : values)
    {
        std::ostringstream stream;
        // The global locale could use a decimal comma or group the digits; the classic one fixes
        // the reference text.
        stream.imbue (std::locale::classic());
        stream << value;
        // The longest text of six significant digits, such as -1.79769e+308, has 13 characters, so
        // 32 bytes are ample.
        char buffer[32];
        const auto length = XformatXmlDouble (value, buffer);
        // The text is taken by the returned length, so nothing here relies on a terminating zero.
        // A failure prints the value as hexfloat, which shows it exactly.
        ASSERT_EQ (std::string (buffer, length), stream.str()) << std::hexfloat << value;
    }
}

TEST (XXmlBytes, a_number_reads_as_the_framework_s_text_of_the_double)
{
    // The list includes both sides of the change to exponent form: 0.0001 stays decimal and
    // 0.00001 becomes 1e-05, while 123456 stays whole and 1234567 becomes 1.23457e+06.
    const double values[] = { 0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 1.0 / 3.0, 2.0 / 3.0, 12.5, 100.0, 123456.0, 1234567.0,
                              999999.5, 0.0001, 0.00001, 1.0e-7, 1.5e20, -2.25e-300, 1.0e308, 33.333333333 };
    for (const double value : values)
    {
        char buffer[32];
        const auto length = XformatXmlDouble (value, buffer);
        EXPECT_EQ (std::string (buffer, length), juce::String (value).toStdString()) << value;
    }
}

namespace
{
    // Texts that take every branch of the writers: empty, plain, each special
    // character, control characters, non-ASCII of two to four bytes, lengths
    // around the copies' and the scan's eight and sixteen bytes.
    std::vector<juce::String> awkwardTexts()
    {
        std::vector<juce::String> texts = {
            "", "a", "ab", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghi", "0123456789abcdef", "0123456789abcdefg",
            "0123456789abcdef0123456789abcdef", "&", "\"", "'", "<", ">", "a&b\"c'd<e>f", "&amp;", "tab\there",
            "line\nbreak", "cr\rlf\r\n", "`^\x7f", "-12.5e+3", "{[(|)]}~*%$#@!?=+_/\\:;,.",
            juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\xb5"),
            juce::String::fromUTF8 ("\xc2\xa6\xc2\xa2\xc2\xa7\xc2\xbc\xc2\xbe broken bar and friends"),   // bytes 0x80 above the specials
            juce::String::fromUTF8 ("0123456\xc3\xa9" "89abcdef<"),
        };
        // Puts each of the five special characters at each position of each length up to 24. The
        // lengths 0 to 24 add up to 300 positions, so this makes 1500 texts; length 0 has no
        // position and adds none.
        for (int length = 0; length <= 24; ++length)
            for (const char special : { '&', '"', '\'', '<', '>' })
                for (int at = 0; at < length; ++at)
                {
                    std::string text ((size_t) length, 'x');
                    text[(size_t) at] = special;
                    texts.push_back (juce::String (text));
                }
        return texts;
    }

    std::string bufferBytes (const std::function<bool (juce::OutputStream&)>& write, size_t expected = 0)
    {
        // The expected size is a hint and not a limit: a buffer made for fewer bytes than it is
        // given has to grow and still hold the same content.
        XXmlByteBuffer buffer (expected);
        EXPECT_TRUE (write (buffer));
        return std::string (buffer.XgetData(), buffer.XgetSize());
    }

    std::string streamBytes (const std::function<bool (juce::OutputStream&)>& write)
    {
        CountingStream out;
        EXPECT_TRUE (write (out));
        return out.bytes;
    }
}

TEST (XXmlBytes, a_byte_buffer_holds_what_any_stream_is_given_by_every_writer)
{
    for (const auto& text : awkwardTexts())
    {
        const char* raw = text.toRawUTF8();
        // The writers need the length in bytes. strlen gives it because none of these texts
        // contains a zero byte.
        const size_t bytes = std::strlen (raw);
        // The lambdas refer to the text of this pass and must not outlive it. The third includes
        // an empty piece, and the last uses the plain stream interface, adding 0 to 4 blanks to
        // bring in writeRepeatedByte.
        const std::function<bool (juce::OutputStream&)> writers[] = {
            [&] (juce::OutputStream& out) { return XwriteXmlAttributeBytes (out, "NAME", raw, bytes); },
            [&] (juce::OutputStream& out) { return XwriteXmlEscapedAttributeBytes (out, "N", raw, bytes); },
            [&] (juce::OutputStream& out) { return XwriteXmlPieces (out, { "<", XxmlBytesOf (text), "", "/>" }); },
            [&] (juce::OutputStream& out) { return XwriteXmlBytes (out, raw); },
            [&] (juce::OutputStream& out) { return out.write (raw, bytes) && out.writeRepeatedByte (' ', bytes % 5); },
        };
        for (size_t w = 0; w < std::size (writers); ++w)
        {
            const auto expected = streamBytes (writers[w]);
            EXPECT_EQ (bufferBytes (writers[w]), expected) << "writer " << w << ": " << text;
            // Room for 3 bytes is less than most of the output needs, so the same writers run
            // again through the growing path.
            EXPECT_EQ (bufferBytes (writers[w], 3), expected) << "writer " << w << " (grown): " << text;
        }
        // Escaped, each text reads as the escaped string.
        EXPECT_EQ (bufferBytes ([&] (juce::OutputStream& out) { return XwriteXmlEscapedAttributeBytes (out, "N", raw, bytes); }),
                   std::string ((" N=\"" + XUtility::XescapeXMLText (text) + "\"").toRawUTF8()))
            << text;
    }
}

TEST (XXmlBytes, a_number_attribute_holds_the_decimal_text_in_any_stream)
{
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied.
    const long long values[] = { 0, 1, -1, 9, 10, -10, 255, 65535, 2147483647, -2147483647 - 1, 1234567890123LL,
                                 std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min() };
    for (const auto value : values)
    {
        const auto expected = " NUMBER=\"" + std::to_string (value) + "\"";
        const auto write = [value] (juce::OutputStream& out) { return XwriteXmlNumberAttribute (out, "NUMBER", value); };
        EXPECT_EQ (streamBytes (write), expected) << value;
        EXPECT_EQ (bufferBytes (write), expected) << value;
        // After other bytes, so that the room taken back is at the end.
        EXPECT_EQ (bufferBytes ([&] (juce::OutputStream& out) { return XwriteXmlBytes (out, "<E") && write (out) && XwriteXmlBytes (out, "/>"); }),
                   "<E" + expected + "/>")
            << value;
    }
}

// The digits are put two at a time in 32-bit arithmetic: every count of
// digits, each side of every power of ten, the 32-bit edges where the library
// takes over, and a sweep of the 64-bit range read as the library writes them.
TEST (XXmlBytes, a_number_attribute_holds_the_decimal_text_of_every_magnitude)
{
    std::vector<long long> values;
    for (long long value = -20000; value <= 20000; ++value)
        values.push_back (value);
    long long power = 1;
    // The loop stops at 10^18, the largest power of ten that a signed 64-bit number can hold.
    for (int digits = 1; digits <= 18; ++digits)
    {
        power *= 10;
        // near / 3 * 7 adds a value with mixed digits, for example 10 / 3 * 7 = 21. Dividing first
        // keeps the largest one near 2.3 * 10^18, well within range.
        for (const long long near : { power - 1, power, power + 1 })
            values.insert (values.end(), { near, -near, near / 3 * 7 });
    }
    // The smallest long long needs care in a writer: its magnitude is one more than the largest
    // positive value, so negating it as a signed number would overflow.
    values.insert (values.end(), { 0xFFFFFFFFLL, 0x100000000LL, -0xFFFFFFFFLL, -0x100000000LL, 4294967294LL,
                                   std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min() });
    std::uint64_t bits = 0x2545F4914F6CDD1Dull;
    for (int i = 0; i < 20000; ++i)
    {
        bits = bits * 6364136223846793005ull + 1442695040888963407ull;
        values.push_back ((long long) bits);
        // The shift of 0 to 63 bits spreads the sizes. A shift of 40, for example, leaves at most
        // 24 bits, a number below 16777216, whereas unshifted patterns nearly always have 18 or
        // more digits.
        values.push_back ((long long) (bits >> (bits % 64)));
    }

    XXmlByteBuffer buffer;
    std::string expected;
    for (const auto value : values)
    {
        // The attributes go into one buffer and are compared once at the end, so a writer that
        // kept too much or too little of the room it reserved would shift everything behind it.
        ASSERT_TRUE (XwriteXmlNumberAttribute (buffer, "N", value));
        expected += " N=\"" + std::to_string (value) + "\"";
    }
    ASSERT_EQ (std::string (buffer.XgetData(), buffer.XgetSize()), expected);

    for (const long long value : { 0LL, 7LL, 10LL, -10LL, 99999LL, 4294967296LL, std::numeric_limits<long long>::min() })
    {
        CountingStream out;
        EXPECT_TRUE (XwriteXmlNumberAttribute (out, "N", value));
        EXPECT_EQ (out.bytes, " N=\"" + std::to_string (value) + "\"");
        EXPECT_EQ (out.calls, 1);
    }
}

TEST (XXmlBytes, a_byte_buffer_keeps_every_piece_in_order_as_it_grows_and_goes_out_in_one_write)
{
    XXmlByteBuffer buffer (16);
    std::string expected;
    for (int i = 0; i < 5000; ++i)
    {
        const auto piece = std::to_string (i) + (i % 3 == 0 ? "<&>" : "");
        // XwriteXmlAttributeBytes copies the value as it is, and "<&>" comes back unescaped. Text
        // that may hold special characters has to go through the escaping writer or be escaped
        // beforehand.
        XwriteXmlAttributeBytes (buffer, "K", piece.data(), piece.size());
        expected += " K=\"" + piece + "\"";
    }
    ASSERT_EQ (std::string (buffer.XgetData(), buffer.XgetSize()), expected);
    EXPECT_EQ (buffer.getPosition(), (juce::int64) expected.size());
    // The position is the number of bytes held so far and cannot be moved; the buffer can just be
    // added to.
    EXPECT_FALSE (buffer.setPosition (0));

    CountingStream out;
    EXPECT_TRUE (buffer.XwriteTo (out));
    EXPECT_EQ (out.calls, 1);
    EXPECT_EQ (out.bytes, expected);

    XXmlByteBuffer empty;
    CountingStream none;
    EXPECT_TRUE (empty.XwriteTo (none));
    // An empty buffer reports success without touching the target stream.
    EXPECT_EQ (none.calls, 0);
}

TEST (XXmlBytes, a_buffer_that_takes_the_storage_of_an_ended_one_starts_empty)
{
    // The sizes ask for nothing, for less than the 64 bytes of the first buffer and for far more,
    // so storage that is taken over is tried both when it is big enough and when it is not.
    for (const size_t expected : { (size_t) 0, (size_t) 10, (size_t) 100000 })
    {
        {
            XXmlByteBuffer first (64);
            XwriteXmlBytes (first, "left over from the first buffer");
        }
        // The first buffer has ended with its scope, so its storage is free to be taken over; the
        // old bytes must not count towards the new size or position.
        XXmlByteBuffer second (expected);
        EXPECT_EQ (second.XgetSize(), 0u) << expected;
        EXPECT_EQ (second.getPosition(), 0) << expected;
        XwriteXmlBytes (second, "<B/>");
        EXPECT_EQ (std::string (second.XgetData(), second.XgetSize()), "<B/>") << expected;
        // One made while another is alive has storage of its own.
        XXmlByteBuffer third (8);
        XwriteXmlBytes (third, "<C/>");
        EXPECT_EQ (std::string (second.XgetData(), second.XgetSize()), "<B/>") << expected;
        EXPECT_EQ (std::string (third.XgetData(), third.XgetSize()), "<C/>") << expected;
    }
}

TEST (XXmlBytes, a_document_reads_as_the_framework_writes_it)
{
    const auto texts = awkwardTexts();
    struct Case
    {
        const char* name;
        // Each case builds its tree when called, and the unique_ptr passes ownership to the loop,
        // so one tree is alive at a time.
        std::function<std::unique_ptr<juce::XmlElement>()> make;
    };
    const Case cases[] = {
        { "an empty root", [] { return std::make_unique<juce::XmlElement> ("ROOT"); } },
        { "attributes of every text", [&texts] {
              auto root = std::make_unique<juce::XmlElement> ("DORVAN_PRESET");
              for (size_t i = 0; i < texts.size(); ++i)
                  root->createNewChildElement ("C")->setAttribute ("V", texts[i]);
              return root;
          } },
        { "long attribute lines wrapped under a non-ASCII tag", [] {
              // The tag has six characters but eight bytes. Wrapped attribute lines are indented
              // by the length of the tag, so counting bytes would put them two columns off.
              auto root = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 ("R\xc3\xa9SUM\xc3\x89"));
              // The values grow from 0 to 117 characters, so the line limit is reached after
              // different numbers of attributes.
              for (int i = 0; i < 40; ++i)
                  root->setAttribute ("ATTRIBUTE_" + juce::String (i), juce::String::repeatedString ("v", i * 3));
              auto* child = root->createNewChildElement ("CHILD");
              for (int i = 0; i < 12; ++i)
                  child->setAttribute (juce::String::fromUTF8 ("N\xc3\xa4me") + juce::String (i), -123456789 + i);
              return root;
          } },
        { "numbers, empty groups and nesting", [] {
              auto root = std::make_unique<juce::XmlElement> ("DORVAN_PRESET");
              root->setAttribute ("IN_NUM", 4);
              root->setAttribute ("GAIN", -0.125);
              root->setAttribute ("BIG", 1.0e20);
              for (int mark = 0; mark < 2; ++mark)
              {
                  auto* io = root->createNewChildElement ("IO");
                  io->setAttribute ("MARK", mark);
                  io->createNewChildElement ("FUNCTION");   // an empty group
                  auto* function = io->createNewChildElement ("FUNCTION");
                  function->setAttribute ("MARK", 3);
                  for (int c = 0; c < 3; ++c)
                  {
                      auto* control = function->createNewChildElement ("DSP_CONTROL");
                      control->setAttribute ("CH", c);
                      control->setAttribute ("V", juce::String::toHexString (c * 0x1234567));
                      control->createNewChildElement ("DEEP")->createNewChildElement ("DEEPER");
                  }
              }
              return root;
          } },
        { "text among elements", [&texts] {
              auto root = std::make_unique<juce::XmlElement> ("ROOT");
              // Text beside elements affects where line breaks and indents may go, so it is placed
              // first, between elements and before the last one.
              root->addTextElement ("lead <&> text\r\n");
              root->createNewChildElement ("AFTER_TEXT")->createNewChildElement ("INNER");
              for (size_t i = 0; i < texts.size(); i += 7)
              {
                  root->createNewChildElement ("E")->setAttribute ("I", (int) i);
                  root->addTextElement (texts[i]);
              }
              root->createNewChildElement ("LAST");
              return root;
          } },
        { "only text", [] {
              auto root = std::make_unique<juce::XmlElement> ("ROOT");
              root->addTextElement (juce::String::fromUTF8 ("\xe2\x82\xac \"quoted\"\n"));
              return root;
          } },
    };
    for (const auto& c : cases)
    {
        const auto root = c.make();
        juce::MemoryOutputStream framework;
        // The default TextFormat is the reference. XwriteXmlTextAsFramework takes no format, so it
        // promises this layout and no other.
        root->writeTo (framework, juce::XmlElement::TextFormat());
        // The bytes are copied with their size, as the stream's data is not treated as a
        // zero-terminated string.
        const std::string expected (static_cast<const char*> (framework.getData()), framework.getDataSize());

        XXmlByteBuffer buffer;
        XwriteXmlTextAsFramework (*root, buffer);
        EXPECT_EQ (std::string (buffer.XgetData(), buffer.XgetSize()), expected) << c.name;
    }
}
