#include "core/util/XXmlBytes.h"
#include "core/util/XXmlChildAppender.h"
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
            XXmlChildAppender appender (parent);
            for (int i = 0; i < c.made; ++i)
                appender.XcreateNewChildElement (juce::Identifier ("NEW")).setAttribute ("N", i);
            EXPECT_EQ (parent.getNumChildElements(), c.before) << c.name;   // not before the appender ends
        }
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
            auto& function = outer.XcreateNewChildElement (juce::Identifier ("F"));
            XXmlChildAppender inner (function);
            for (int i = 0; i < 3; ++i)
                inner.XcreateNewChildElement (juce::Identifier ("C")).setAttribute ("V", f * 10 + i);
        }
    }
    EXPECT_EQ (root.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<ROOT><F><C V=\"0\"/><C V=\"1\"/><C V=\"2\"/></F><F><C V=\"10\"/><C V=\"11\"/><C V=\"12\"/></F></ROOT>");
}

TEST (XXmlBytes, a_number_reads_as_the_framework_s_text_of_the_double)
{
    const double values[] = { 0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 1.0 / 3.0, 2.0 / 3.0, 12.5, 100.0, 123456.0, 1234567.0,
                              999999.5, 0.0001, 0.00001, 1.0e-7, 1.5e20, -2.25e-300, 1.0e308, 33.333333333 };
    for (const double value : values)
    {
        char buffer[32];
        const auto length = XformatXmlDouble (value, buffer);
        EXPECT_EQ (std::string (buffer, length), juce::String (value).toStdString()) << value;
    }
}
