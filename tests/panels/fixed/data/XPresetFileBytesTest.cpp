// The bytes of preset (".dpr") and speaker-parameter (".spa") files: a save
// writes its text straight from the device's values, and that text must be
// the one the framework writes for the same document built as a tree, byte
// for byte, and read back to the same document.
#include "OstraDeviceSupport.h"
#include "core/util/XXmlBytes.h"
#include "support/LogFileCapture.h"
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <ostream>
#include <string>

namespace presetfilebytestest
{

namespace
{
    // The framework's own text of a tree, with its default format.
    std::string frameworkText (const juce::XmlElement& root)
    {
        juce::MemoryOutputStream out;
        root.writeTo (out);
        return out.toString().toStdString();
    }

    // The project's one-pass text of a tree.
    std::string treeText (const juce::XmlElement& root)
    {
        XXmlByteBuffer buffer;
        XwriteXmlTextAsFramework (root, buffer);
        return std::string (buffer.XgetData(), buffer.XgetSize());
    }

    // The text the element writer puts out for the document a function hands it.
    std::string streamedText (const std::function<void (XXmlElementWriter&)>& write)
    {
        XXmlByteBuffer buffer;
        XXmlFrameworkTextWriter writer (buffer);
        write (writer);
        return std::string (buffer.XgetData(), buffer.XgetSize());
    }

    // The tree the same function builds.
    std::unique_ptr<juce::XmlElement> treeOf (const std::function<void (XXmlElementWriter&)>& write)
    {
        XXmlTreeWriter writer;
        write (writer);
        return writer.XtakeRoot();
    }

    // The first byte where two texts part, for the failure message.
    std::string whereTheyPart (const std::string& a, const std::string& b)
    {
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        const auto from = at < 40 ? 0 : at - 40;
        return "at byte " + std::to_string (at) + ":\n" + a.substr (from, 100) + "\n---\n" + b.substr (from, 100);
    }

    // Values a device holds: every kind a preset writes (numbers, byte blocks
    // and texts in block parameters) and their edges.
    juce::var edgeValue (const XDSPControlEntry& entry, int n)
    {
        if (ostra::isBlock (entry))
        {
            switch (n % 4)
            {
                case 0:  return juce::var (juce::MemoryBlock());                         // an empty block
                case 1:  return ostra::nameBlock (juce::String::fromUTF8 ("<a&b \"q\" 'x'> \xc3\xa9"));
                case 2:  return juce::var (juce::String ("t&<>"));                      // a text, not a block
                default: return juce::var (juce::String());                             // an empty text
            }
        }
        const int numbers[] = { 0, -1, INT_MAX, INT_MIN, 123456789, -98765, 7 };
        return juce::var (numbers[n % 7]);
    }

    struct Device
    {
        juce::int64 id;
        int counter = 0;
        std::unique_ptr<juce::XmlElement> doc = ostra::document();
        morixtest::fakes::FakeFixedPanelDevice fake;

        Device (juce::int64 deviceId, std::function<juce::var (const XDSPControlEntry&, int)> valueOf)
            : id (deviceId),
              fake (deviceId, *doc,
                    [this, valueOf] (const XDSPControlEntry& entry) { return valueOf (entry, counter++); },
                    [] (const XDSPControlEntry& entry) { return ostra::isBlock (entry) ? 4 : 0; })
        {
        }
    };

    enum class File { preset, speaker };

    struct SaveCase
    {
        const char* name;
        File kind;
        std::function<juce::var (const XDSPControlEntry&, int)> valueOf;   // none: no device answers
        juce::Array<int> channels;                                           // of a speaker file
    };

    void PrintTo (const SaveCase& c, std::ostream* os) { *os << c.name; }

    class PresetFileBytes : public ::testing::TestWithParam<SaveCase>
    {
    protected:
        morixtest::LogFileCapture log;   // also the data folder: the test's HOME
        ostra::DataScope scope;
    };
}

TEST_P (PresetFileBytes, ASaveWritesTheFrameworksTextOfItsDocumentAndReadsBackToIt)
{
    const auto& c = GetParam();
    constexpr juce::int64 kDevice = 0x0D40;
    std::unique_ptr<Device> device;
    if (c.valueOf)
        device = std::make_unique<Device> (kDevice, c.valueOf);

    auto& data = scope.data();
    const auto file = morixtest::testHome().getChildFile (juce::String (c.name) + (c.kind == File::preset ? ".dpr" : ".spa"));
    const auto saved = c.kind == File::preset ? data.XsavePresetXML (kDevice, file.getFullPathName())
                                              : data.XsaveSpeakParameter (kDevice, c.channels, file.getFullPathName());
    ASSERT_TRUE (saved);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const std::string written (static_cast<const char*> (bytes.getData()), bytes.getSize());

    // The same document as a tree, through the tree writer. Every value was
    // read from the device by the save: reading them again gives the same.
    const auto tree = treeOf ([&] (XXmlElementWriter& out)
    {
        if (c.kind == File::preset)
            data.XwritePresetDocument (kDevice, out);
        else
            data.XwriteSpeakParameterDocument (kDevice, c.channels, out);
    });
    ASSERT_NE (tree, nullptr);

    const auto framework = frameworkText (*tree);
    EXPECT_TRUE (written == framework) << whereTheyPart (written, framework);
    const auto onePass = treeText (*tree);
    EXPECT_TRUE (written == onePass) << whereTheyPart (written, onePass);

    // Read back through the guarded reader: the same elements, attributes and values.
    const auto readBack = XUtility::XreadXmlFile (file);
    ASSERT_NE (readBack, nullptr);
    EXPECT_TRUE (readBack->isEquivalentTo (tree.get(), false));
}

namespace
{
    // The values the shipped test device holds: each distinct, names as blocks.
    juce::var shippedValue (const XDSPControlEntry& entry, int n)
    {
        return ostra::isBlock (entry) ? ostra::nameBlock ("Spk" + juce::String (n)) : juce::var (n + 1);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Saves, PresetFileBytes,
    ::testing::Values (SaveCase { "shippedPreset", File::preset, shippedValue, {} },
                       SaveCase { "edgeValuesPreset", File::preset, edgeValue, {} },
                       SaveCase { "noDevicePreset", File::preset, nullptr, {} },   // controls without "V"
                       SaveCase { "shippedSpeakers", File::speaker, shippedValue, { 0, 5, 2, 7 } },
                       SaveCase { "edgeValuesSpeakers", File::speaker, edgeValue, { 1, 3 } },
                       SaveCase { "noChannels", File::speaker, shippedValue, {} },
                       SaveCase { "channelPastTheLists", File::speaker, shippedValue, { 300, -1 } }),
    [] (const ::testing::TestParamInfo<SaveCase>& info) { return std::string (info.param.name); });

TEST (PresetFileEdgeValues, NumbersAreWrittenInFullAndBlocksAsHexTexts)
{
    morixtest::LogFileCapture log;
    ostra::DataScope scope;
    constexpr juce::int64 kDevice = 0x0E50;
    Device device (kDevice, edgeValue);
    const auto file = morixtest::testHome().getChildFile ("edge.dpr");
    ASSERT_TRUE (scope.data().XsavePresetXML (kDevice, file.getFullPathName()));
    const auto text = file.loadFileAsString();
    for (const char* value : { " V=\"2147483647\"", " V=\"-2147483648\"", " V=\"-98765\"", " V=\"0\"",
                               " V=\"\"",                        // the empty block and the empty text
                               " V=\"74 26 3c 3e\"" })           // the text's bytes, nothing to escape
        EXPECT_TRUE (text.contains (value)) << value;
    // The name block: the escapes of the text are bytes in hex, the é its two UTF-8 bytes.
    EXPECT_TRUE (text.contains (" V=\"3c 61 26 62 20 22 71 22 20 27 78 27 3e 20 c3 a9 00 00 00 00\""));
}

namespace
{
    struct WriterCase
    {
        const char* name;
        std::function<void (XXmlElementWriter&)> write;
    };

    void PrintTo (const WriterCase& c, std::ostream* os) { *os << c.name; }

    class ElementWriterText : public ::testing::TestWithParam<WriterCase>
    {
    };

    const juce::Identifier kRoot ("ROOT"), kChild ("CHILD"), kLongTagName ("A_RATHER_LONG_TAG_NAME"), kA ("A"),
        kB ("B"), kValue ("VALUE"), kSomewhatLongAttributeName ("SOMEWHAT_LONG_ATTRIBUTE_NAME");
}

TEST_P (ElementWriterText, TheBytesAreTheFrameworksTextOfTheTreeTheSameCallsBuild)
{
    const auto& c = GetParam();
    const auto tree = treeOf (c.write);
    ASSERT_NE (tree, nullptr);
    const auto streamed = streamedText (c.write);
    const auto framework = frameworkText (*tree);
    EXPECT_TRUE (streamed == framework) << whereTheyPart (streamed, framework);
    const auto parsed = XUtility::XreadXmlData (streamed.data(), streamed.size(), "test");
    ASSERT_NE (parsed, nullptr);
    EXPECT_TRUE (parsed->isEquivalentTo (tree.get(), false));
}

INSTANTIATE_TEST_SUITE_P (
    Documents, ElementWriterText,
    ::testing::Values (
        WriterCase { "emptyRoot", [] (XXmlElementWriter& w) { w.XopenElement (kRoot); w.XcloseElement(); } },
        WriterCase { "emptyValues", [] (XXmlElementWriter& w)
        {
            w.XopenElement (kRoot);
            w.XsetAttribute (kA, juce::String());
            w.XopenElement (kChild);
            w.XsetAttribute (kValue, juce::String());
            w.XcloseElement();
            w.XcloseElement();
        } },
        WriterCase { "textsNeedingEscapes", [] (XXmlElementWriter& w)
        {
            w.XopenElement (kRoot);
            w.XsetAttribute (kA, juce::String ("a&b<c>d\"e'f"));
            w.XsetAttribute (kB, juce::String ("line\nnext\rtab\tend"));
            w.XsetAttribute (kValue, juce::String::fromUTF8 ("caf\xc3\xa9 \xf0\x9d\x84\x9e \x01"));
            w.XcloseElement();
        } },
        WriterCase { "largeAndNegativeNumbers", [] (XXmlElementWriter& w)
        {
            w.XopenElement (kRoot);
            for (const int n : { INT_MIN, -1, 0, INT_MAX })
            {
                w.XopenElement (kChild);
                w.XsetAttribute (kValue, n);
                w.XcloseElement();
            }
            w.XcloseElement();
        } },
        WriterCase { "wrappedAttributesAtEveryDepth", [] (XXmlElementWriter& w)
        {
            w.XopenElement (kRoot);
            for (int depth = 0; depth < 3; ++depth)
            {
                w.XopenElement (depth == 1 ? kLongTagName : kChild);
                for (int i = 0; i < 9; ++i)
                    w.XsetAttribute (juce::Identifier ("N" + juce::String (i)), i % 2 == 0 ? 1000000 * i : -i);
                w.XsetAttribute (kSomewhatLongAttributeName, juce::String ("a text long enough to pass the wrap alone"));
                w.XsetAttribute (kB, 5);
            }
            for (int depth = 0; depth < 3; ++depth)
                w.XcloseElement();
            w.XcloseElement();
        } },
        WriterCase { "siblingsAndNesting", [] (XXmlElementWriter& w)
        {
            w.XopenElement (kRoot);
            w.XsetAttribute (kA, 1);
            for (int i = 0; i < 3; ++i)
            {
                w.XopenElement (kChild);
                w.XsetAttribute (kA, i);
                if (i == 1)
                {
                    w.XopenElement (kLongTagName);
                    w.XcloseElement();
                    w.XopenElement (kChild);
                    w.XsetAttribute (kB, juce::String ("x"));
                    w.XcloseElement();
                }
                w.XcloseElement();
            }
            w.XcloseElement();
        } }),
    [] (const ::testing::TestParamInfo<WriterCase>& info) { return std::string (info.param.name); });

TEST (XmlTreeWriter, WritesBelowAGivenElementBehindItsOwnChildren)
{
    juce::XmlElement parent ("PARENT");
    parent.createNewChildElement ("OLD");
    {
        XXmlTreeWriter writer (parent);
        writer.XsetAttribute (kA, 3);
        writer.XopenElement (kChild);
        writer.XsetAttribute (kB, juce::String ("b"));
        writer.XopenElement (kChild);
        writer.XcloseElement();
        writer.XcloseElement();
        writer.XopenElement (kRoot);
        writer.XcloseElement();
        EXPECT_EQ (writer.XtakeRoot(), nullptr);   // the element is the caller's
    }
    const auto expected = XUtility::XreadXmlText ("<PARENT A=\"3\"><OLD/><CHILD B=\"b\"><CHILD/></CHILD><ROOT/></PARENT>", "test");
    ASSERT_NE (expected, nullptr);
    EXPECT_TRUE (parent.isEquivalentTo (expected.get(), false)) << parent.toString().toStdString();
}
}
