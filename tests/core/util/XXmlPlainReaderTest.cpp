// The quick reader must build exactly the framework's tree for what it takes,
// leave everything else to the checked path, and take every XML file this
// system ships or writes.
#include "core/util/XXmlPlainReader.h"
#include "core/util/XUtility.h"
#include "MorixBinaryData.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace xmlplainreadertest
{

namespace
{
    // Joins count copies of piece; a count of zero or less gives an empty string.
    std::string repeat (const std::string& piece, int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += piece;
        return s;
    }

    // Tag, attributes in order with their values, text, children: the whole tree.
    ::testing::AssertionResult sameTree (const juce::XmlElement& a, const juce::XmlElement& b, const juce::String& path = "/")
    {
        // The path names the way down by child index, so a failure can be found in a large tree.
        // The second child B of the root A is reported as /A/1:B: the root gives /A, the recursive
        // call passes /A/1: and the child adds its own tag.
        const auto here = path + a.getTagName();
        if (a.getTagName() != b.getTagName())
            return ::testing::AssertionFailure() << here << ": tag " << b.getTagName();
        // The kinds are compared first, so the texts are read only when both sides are text
        // elements.
        if (a.isTextElement() != b.isTextElement() || (a.isTextElement() && a.getText() != b.getText()))
            return ::testing::AssertionFailure() << here << ": text [" << a.getText() << "] against [" << b.getText() << "]";
        if (a.getNumAttributes() != b.getNumAttributes())
            return ::testing::AssertionFailure() << here << ": " << a.getNumAttributes() << " attributes against "
                                                 << b.getNumAttributes();
        // Attributes are compared by position, so the same set in another order counts as a
        // difference. The equal counts checked above keep the index valid on both sides.
        for (int i = 0; i < a.getNumAttributes(); ++i)
            if (a.getAttributeName (i) != b.getAttributeName (i) || a.getAttributeValue (i) != b.getAttributeValue (i))
                return ::testing::AssertionFailure() << here << ": attribute " << i << " " << a.getAttributeName (i) << "=["
                                                     << a.getAttributeValue (i) << "] against " << b.getAttributeName (i)
                                                     << "=[" << b.getAttributeValue (i) << "]";
        if (a.getNumChildElements() != b.getNumChildElements())
            return ::testing::AssertionFailure() << here << ": " << a.getNumChildElements() << " children against "
                                                 << b.getNumChildElements();
        // Equal child counts mean both lookups find an element to dereference. The first
        // difference is passed up unchanged, so the message keeps the path of the deepest element
        // reached.
        for (int i = 0; i < a.getNumChildElements(); ++i)
            if (auto r = sameTree (*a.getChildElement (i), *b.getChildElement (i), here + "/" + juce::String (i) + ":"); ! r)
                return r;
        return ::testing::AssertionSuccess();
    }

    // This is the reference the quick reader is measured against. It gives null when the framework
    // cannot parse the text, so callers assert on the result before they compare trees.
    std::unique_ptr<juce::XmlElement> framework (const std::string& text)
    {
        return juce::XmlDocument::parse (juce::String::fromUTF8 (text.data(), (int) text.size()));
    }

    // No element reader is passed here, so a document with a repeated attribute must come back as
    // null.
    std::unique_ptr<juce::XmlElement> plain (const std::string& text)
    {
        return XXmlPlainReader::Xread (text.data(), text.size());
    }

    // An element reader standing in for the checked path: the framework's
    // parse of the element's own bytes, each of which it keeps.
    std::vector<std::string> handedElements;
    // The reader is a plain function that receives only the bytes, so it records them in the
    // shared vector, which a test has to clear before each read it wants to examine. The bytes are
    // stored before the parse, so an element that failed to parse would be listed too.
    std::unique_ptr<juce::XmlElement> frameworkElement (const char* text, size_t length)
    {
        handedElements.emplace_back (text, length);
        return juce::XmlDocument::parse (juce::String::fromUTF8 (text, (int) length));
    }

    // Returns null for whatever element it is given, to show that one refused element makes the
    // whole read fail.
    std::unique_ptr<juce::XmlElement> refuseElement (const char*, size_t) { return nullptr; }
}

TEST (XXmlPlainReader, buildsTheFrameworksTreeForPlainDocuments)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // The rows hold no expected trees because the framework supplies them, so a new row needs only
    // a text that the framework parses and the quick reader takes. The row with 48 levels sits on
    // the depth limit: the table of refused texts has the same nesting with 49.
    const struct { const char* name; std::string text; } cases[] = {
        { "declaration, attributes, children", declaration + "<A x=\"1\" y='two'><B/><C z=\"\"/></A>" },
        { "comments before the declaration and everywhere", "<!-- c -->\n" + declaration
              + "<!--a--><A <!-- between --> x=\"1\"><!-- in --><B/><!--x--></A><!-- after -->" },
        { "no blank between attributes, blanks around =", "<A x=\"1\"y='2'  z \t=\r\n \"3\"/>" },
        { "less-than, greater-than and line ends in values", "<A x=\"a<b>c\" y='\r\n\t'/>" },
        { "the five entities in any case and references", "<A x=\"&amp;&LT;&Gt;&quot;&apos;&#65;&#x42;&#xe9;&#128512;\">&AMP;&#x20AC;</A>" },
        { "quotes inside the other quotes", "<A x='say \"hi\"' y=\"it's\"/>" },
        { "text, CR LF and lone CR read as LF", "<A>one\r\ntwo\rthree\n<B/>  four  </A>" },
        { "white space only text is dropped, comments out of text", "<A>\n  <!-- c -->\n  <B/>\n \t </A>" },
        { "text with a comment inside it", "<A>  left <!-- gone --> right  </A>" },
        { "a reference to a blank alone leaves no text", "<A>  &#32; &#x9;<B/></A>" },
        { "UTF-8 text and values", "<A x=\"\xC3\xA9\xE2\x82\xAC\">\xF0\x9F\x98\x80 caf\xC3\xA9</A>" },
        { "CDATA kept as it is", "<A><![CDATA[ <not> &amp; \r\n ]]>  <![CDATA[   ]]></A>" },
        { "closing tags are not matched", "<A><B><C></X></Y><D/></A>" },
        { "names with . - : _ and digits", "<a.b-c:d_e1 f.g-h:i_j2=\"v\"/>" },
        { "trailing text after the root is ignored", "<A/>junk <B> &nope;" },
        { "48 levels", repeat ("<a>", 48) + "x" + repeat ("</a>", 48) },
        { "many siblings keep their order", "<A>" + [] { std::string s; for (int i = 0; i < 300; ++i) s += "<B n=\"" + std::to_string (i) + "\"/>"; return s; }() + "</A>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto expected = framework (c.text);
        // A fatal assertion leaves the whole test, so the rows after a failing one are not run. It
        // has to be fatal because the tree is dereferenced below.
        ASSERT_NE (expected, nullptr);
        auto quick = plain (c.text);
        ASSERT_NE (quick, nullptr);
        EXPECT_TRUE (sameTree (*quick, *expected));
        // And through the reader, which takes the quick way here.
        auto read = XUtility::XreadXmlData (c.text.data(), c.text.size(), "case");
        ASSERT_NE (read, nullptr);
        EXPECT_TRUE (sameTree (*read, *expected));
    }
}

// An element that repeats an attribute is read by the element reader from its
// own bytes, the rest of the document the quick way; without a reader, or
// when it refuses, the whole document is left to the checked path.
TEST (XXmlPlainReader, handsAnElementThatRepeatsAnAttributeToTheElementReader)
{
    // The handed strings are the exact source bytes from the opening < to the closing >, in
    // document order. In the second row this keeps the blank in </B > and takes in the children,
    // and in the root row it leaves out the declaration and its line end.
    const struct { const char* name; std::string text; std::vector<std::string> handed; } cases[] = {
        { "closed by />, between siblings", "<A><B x=\"1\" y='&lt;' x=\"2\"/><C/></A>",
          { "<B x=\"1\" y='&lt;' x=\"2\"/>" } },
        { "with children and text", "<A><P/><B x=\"1\" x=\"2\">t &amp; u<C q=\"1\"/><!-- c --></B ><D/></A>",
          { "<B x=\"1\" x=\"2\">t &amp; u<C q=\"1\"/><!-- c --></B >" } },
        { "the root", "<?xml version=\"1.0\"?>\n<A x=\"1\" x=\"2\"><B/></A>", { "<A x=\"1\" x=\"2\"><B/></A>" } },
        { "the same name three times, twice in a document", "<A><B a='1' a='2' a='3'/><C><D b='' b=''/></C></A>",
          { "<B a='1' a='2' a='3'/>", "<D b='' b=''/>" } },
        { "only the inner element of two", "<A x=\"1\"><B y=\"1\" y=\"2\"/></A>", { "<B y=\"1\" y=\"2\"/>" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto expected = framework (c.text);
        ASSERT_NE (expected, nullptr);

        // The vector outlives the row, so without this the second row would still list the element
        // of the first.
        handedElements.clear();
        auto quick = XXmlPlainReader::Xread (c.text.data(), c.text.size(), frameworkElement);
        ASSERT_NE (quick, nullptr);
        EXPECT_TRUE (sameTree (*quick, *expected));
        EXPECT_EQ (handedElements, c.handed);

        // The same text must give null both without a reader and with one that refuses; a tree
        // lacking the element would be wrong.
        EXPECT_EQ (plain (c.text), nullptr);
        EXPECT_EQ (XXmlPlainReader::Xread (c.text.data(), c.text.size(), refuseElement), nullptr);

        // The public reader must end at the same tree, whichever way it takes to get there.
        auto read = XUtility::XreadXmlData (c.text.data(), c.text.size(), "case");
        ASSERT_NE (read, nullptr);
        EXPECT_TRUE (sameTree (*read, *expected));
    }
}

TEST (XXmlPlainReader, leavesEverythingElseToTheCheckedPath)
{
    // Some of these texts are good XML to the framework and some are not; what they share is that
    // the quick reader must return null. Two rows sit just past an edge: 49 levels is one more
    // than the deepest text accepted above, and &#x110000; is one more than the last character,
    // 10FFFF. A hex escape takes in every hex digit that follows it, so each run of escapes here
    // ends before a blank, an = or a <.
    const struct { const char* name; std::string text; } cases[] = {
        { "a repeated attribute on an element with children", "<A x=\"1\" x=\"2\"><B/></A>" },
        { "a repeated attribute on an element closed by />", "<A><B x=\"1\" y='&lt;' x=\"2\"/><C/></A>" },
        { "an unknown entity", "<A x=\"&nbsp;\"/>" },
        { "an ampersand alone", "<A>fish & chips</A>" },
        { "a reference to NUL", "<A x=\"&#0;\"/>" },
        { "a reference to a surrogate", "<A>&#xD800;</A>" },
        { "a reference past the last character", "<A>&#x110000;</A>" },
        { "a reference with a letter", "<A>&#1a;</A>" },
        { "a reference without digits", "<A>&#x;</A>" },
        { "a processing instruction inside", "<A><?pi x?></A>" },
        { "a second declaration", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><A/>" },
        { "an upper-case declaration", "<?XML version=\"1.0\"?><A/>" },
        { "a DOCTYPE", "<!DOCTYPE A><A/>" },
        { "a declaration inside", "<A><!ENTITY e \"x\"></A>" },
        { "an unquoted value", "<A x=1/>" },
        { "an attribute without a value", "<A x/>" },
        { "an unterminated comment", "<A><!-- x</A>" },
        { "an unterminated CDATA", "<A><![CDATA[ x</A>" },
        { "an unclosed element", "<A><B>" },
        { "an unclosed closing tag", "<A></A" },
        { "an unclosed value", "<A x=\"1/>" },
        { "a name running on past ASCII", "<A\xC3\xA9 x=\"1\"/>" },
        { "an attribute name past ASCII", "<A \xC3\xA9=\"1\"/>" },
        { "white space text with a character past ASCII", "<A>\xC2\xA0<B/></A>" },
        { "white space text with a control character", "<A>\x1C<B/></A>" },
        { "a blank before the tag name", "< A/>" },
        { "text before the root", "hello <A/>" },
        { "only a comment", "<!-- c -->" },
        { "49 levels", repeat ("<a>", 49) + repeat ("</a>", 49) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (plain (c.text), nullptr);
        // The reader still answers as the framework does, or refuses.
        auto read = XUtility::XreadXmlData (c.text.data(), c.text.size(), "case");
        // The check is asked separately from the read, so the two can be held against each other:
        // a text that yields a tree must also pass the check, and the tree must be the
        // framework's. A row may also yield no tree, and then nothing further is compared.
        const auto refused = XUtility::XcheckXmlData (c.text.data(), c.text.size()).isNotEmpty();
        if (read != nullptr)
        {
            EXPECT_FALSE (refused);
            auto expected = framework (c.text);
            ASSERT_NE (expected, nullptr);
            EXPECT_TRUE (sameTree (*read, *expected));
        }
    }
}

namespace
{
    // Whether some element of the tree carries one attribute name twice.
    bool repeatsAnAttribute (const juce::XmlElement& e)
    {
        // The list is new for each element, so a name used by both a parent and its child is no
        // repeat. Adding fails only when the same spelling is already there, as case counts.
        juce::StringArray names;
        for (int i = 0; i < e.getNumAttributes(); ++i)
            if (! names.addIfNotAlreadyThere (e.getAttributeName (i)))
                return true;
        // Goes down depth first and stops at the first element that repeats a name.
        for (auto* child : e.getChildIterator())
            if (repeatsAnAttribute (*child))
                return true;
        return false;
    }
}

// Every XML text the program carries is read the quick way, to the framework's
// tree; only a library that repeats an attribute takes the checked path
// without an element reader, and with one only its elements that do.
TEST (XXmlPlainReader, takesEveryEmbeddedXmlResource)
{
    // Counts the files really compared, so that a resource list without XML files cannot pass by
    // checking nothing.
    int documents = 0;
    // The lists of original file names and resource names run in parallel, so one index serves
    // both: the first tells the file type, the second fetches the data.
    for (int i = 0; i < MorixBinaryData::namedResourceListSize; ++i)
    {
        const juce::String file (MorixBinaryData::originalFilenames[i]);
        if (! file.endsWithIgnoreCase (".xml"))
            continue;
        SCOPED_TRACE (file.toStdString());
        int size = 0;
        const char* data = MorixBinaryData::getNamedResource (MorixBinaryData::namedResourceList[i], size);
        ASSERT_NE (data, nullptr);
        // The stored size may count a terminating zero, so the text ends at the first zero or at
        // the size, whichever comes first. Five bytes holding <A/> and a zero give a text of four
        // characters.
        std::string text (data, strnlen (data, (size_t) size));
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for a leading UTF-8 byte order mark. It is cut off before the first parse so that all
        // the reads below get the same bytes.
        if (text.rfind ("\xEF\xBB\xBF", 0) == 0)
            text.erase (0, 3);
        auto expected = framework (text);
        ASSERT_NE (expected, nullptr);
        auto read = XUtility::XreadXmlData (text.data(), text.size(), "resource");
        ASSERT_NE (read, nullptr);
        EXPECT_TRUE (sameTree (*read, *expected));
        auto quick = plain (text);
        // The framework's tree decides which result is due. This works because that tree keeps
        // both copies of a repeated attribute instead of merging them.
        if (repeatsAnAttribute (*expected))
            EXPECT_EQ (quick, nullptr);
        else
        {
            ASSERT_NE (quick, nullptr);
            EXPECT_TRUE (sameTree (*quick, *expected));
        }
        // Given an element reader, as the reader gives it, every one is read
        // the quick way, and only the elements that repeat an attribute are
        // handed to that reader.
        handedElements.clear();
        auto withReader = XXmlPlainReader::Xread (text.data(), text.size(), frameworkElement);
        ASSERT_NE (withReader, nullptr);
        EXPECT_TRUE (sameTree (*withReader, *expected));
        // Holds in both directions: a file with a repeat must hand over at least one element, and
        // a file without one must hand over none.
        EXPECT_EQ (handedElements.empty(), ! repeatsAnAttribute (*expected));
        ++documents;
    }
    EXPECT_GT (documents, 0);
}

} // namespace xmlplainreadertest
