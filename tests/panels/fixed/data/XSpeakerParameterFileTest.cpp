// Speaker-parameter files (".spa") of the Ostra processor: the factory
// groups of chosen output channels written, listed with their names, and
// imported into other channels.
#include "OstraDeviceSupport.h"
#include "support/FakeClock.h"
#include "support/LogFileCapture.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace speakerparameterfiletest
{

using namespace controldata;

namespace
{
    constexpr juce::int64 kSource = 0x0C30;
    constexpr juce::int64 kTarget = 0x0D40;

    // Counts only lines that start with the text, since the search is allowed to match at position
    // 0 alone.
    int logLines (const morixtest::LogFileCapture& log, const std::string& begin)
    {
        int count = 0;
        for (auto& line : log.levelAndTextLines (true))
            count += line.rfind (begin, 0) == 0 ? 1 : 0;
        return count;
    }

    // Fixture for the speaker-file tests. It reads a channel's values through the same save code
    // that writes the files, so a device channel and a file channel can be compared as plain lists
    // of texts.
    class SpeakerFile : public ::testing::Test
    {
    protected:
        juce::String path (const char* name) const { return morixtest::testHome().getChildFile (name).getFullPathName(); }

        // The "V" texts of a saved channel element, in file order.
        static juce::StringArray valuesOf (const juce::XmlElement& channel)
        {
            // A control without "V" adds "(none)", so it keeps its place in the list and differs
            // from an empty value. Tags and marks are not looked at; position alone identifies a
            // value.
            juce::StringArray values;
            for (auto* function : channel.getChildIterator())
                for (auto* control : function->getChildIterator())
                    values.add (control->getStringAttribute ("V", "(none)"));
            return values;
        }

        // What the device holds on one output channel, as a speaker file
        // stores it.
        juce::StringArray channelValues (juce::int64 device, int channel)
        {
            // The element is filled in memory, without a file. Its tag is of no importance, as
            // only its grandchildren are read. The channel is narrowed to eight bits, so it must
            // lie within 0 to 255.
            juce::XmlElement element ("CHANNEL");
            scope.data().XgetParameterSet (1)->XsaveSpeakParameter (device, (juce::uint8) channel, element);
            return valuesOf (element);
        }

        // Declared first so that the test home outlives the clock and the data scope, which are
        // destroyed before it.
        morixtest::LogFileCapture log;
        FakeClock clock;
        ostra::DataScope scope;
    };
}

TEST_F (SpeakerFile, ASaveHoldsTheFactoryGroupsOfEachListedChannelInListOrder)
{
    ostra::Device device (kSource, 1);
    // The channels are given in falling order on purpose: a save that sorted them would put 2
    // first and fail the checks below.
    const juce::Array<int> channels { 5, 2 };
    ASSERT_TRUE (scope.data().XsaveSpeakParameter (kSource, channels, path ("two.spa")));

    const auto text = juce::File (path ("two.spa")).loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<DORVAN_CHANNEL_PRESET>\r\n  <IO MARK=\"1\">\r\n"));
    const auto root = XUtility::XreadXmlFile (juce::File (path ("two.spa")));
    ASSERT_NE (root, nullptr);
    // Unlike a preset, this root carries no channel counts, and its one IO is that of the outputs.
    EXPECT_EQ (root->getNumAttributes(), 0);
    ASSERT_EQ (root->getNumChildElements(), 1);
    auto* io = root->getChildElement (0);
    ASSERT_EQ (io->getNumChildElements(), 2);

    // kind, INDEX of each FUNCTION
    const std::vector<std::pair<int, int>> expected = {
        { GAIN, 1 }, { GAIN, 2 }, { POLARITY, 0 }, { POLARITY, 1 }, { DELAY, 1 }, { DELAY, 2 },
        { LOW_SHELF, 2 }, { LOW_SHELF, 3 }, { HIGH_SHELF, 4 }, { HIGH_SHELF, 5 }, { EQ, 1 }, { EQ, 2 },
        { HPF, 0 }, { HPF, 1 }, { LPF, 0 }, { LPF, 1 }, { COMPRESSOR, 0 }, { COMPRESSOR, 1 }, { FIR, 0 },
        { DYMEQ, 0 }, { DYMEQ, 1 }, { LIMITER, 0 }, { ALLPASS, 2 }, { ALLPASS, 3 }, { ALLPASS, 4 },
        { SPEAKER_CH_NAME, 0 },
    };
    // The same channels as in the save, so that child i of the IO is compared with entry i of the
    // request.
    const int numbers[] = { 5, 2 };
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (numbers[i]);
        auto* channel = io->getChildElement (i);
        EXPECT_TRUE (channel->hasTagName ("CHANNEL"));
        EXPECT_EQ (channel->getStringAttribute ("MARK"), juce::String (numbers[i]));
        // NAME holds just the channel number again. The speaker's name is stored as a control
        // value in the SPEAKER_CH_NAME group, checked further down.
        EXPECT_EQ (channel->getStringAttribute ("NAME"), juce::String (numbers[i]));

        std::vector<std::pair<int, int>> written;
        int controls = 0;
        for (auto* function : channel->getChildIterator())
        {
            written.emplace_back (function->getIntAttribute ("MARK", -1), function->getIntAttribute ("INDEX", -1));
            // Groups without the factory mark, such as GAIN INDEX 0, are not part of a speaker
            // file.
            EXPECT_EQ (function->getStringAttribute ("FACTORY"), "1");
            for (auto* control : function->getChildIterator())
            {
                ++controls;
                // The controls keep the number of the channel they were saved from, also inside
                // the CHANNEL element that names it.
                EXPECT_EQ (control->getIntAttribute ("CH", -1), numbers[i]);
                EXPECT_TRUE (control->hasAttribute ("V"));
            }
        }
        EXPECT_EQ (written, expected);
        // The 26 groups hold 295 controls for one channel, the list length the mapping test relies
        // on as well.
        EXPECT_EQ (controls, 295);

        // The speaker name as the device's bytes in hex.
        auto* name = channel->getChildElement (25)->getChildElement (0);
        // Child 25 above is the last of the 26 expected groups. The entry found here leads to the
        // proxy that holds the same name as bytes.
        auto* entry = lookUp (scope.data().XgetParameterGroup (1, SPEAKER_CH_NAME, 0), SPEAKER_CH_NAME, numbers[i], 0, 0, 0);
        const auto held = device->proxyOf (*entry)->XcopyValue();
        ASSERT_NE (held.getBinaryData(), nullptr);
        EXPECT_EQ (name->getStringAttribute ("V"), XUtility::XmemoryBlockToHexString (*held.getBinaryData()));
    }
    EXPECT_TRUE (juce::File (path ("temp_ChannelPreset.xml")).existsAsFile());
}

TEST_F (SpeakerFile, FactoryMetersAndMixersAreNeverWritten)
{
    // A tiny definition with four groups: a factory meter, a factory mixer, a factory gain and a
    // plain gain. Only the factory gain, with MID 7, may reach the file, which tests both the
    // excluded kinds and the missing mark.
    const std::string text =
        "<DORVAN_CONTROL OUT_NUM=\"1\"><OUTPUTS>"
        "<METER FACTORY=\"TRUE\"><DSP_CONTROL CH=\"0\" MN=\"RMSMtr_0\" MID=\"9\" MT=\"1\"/></METER>"
        "<MIXER FACTORY=\"TRUE\"><DSP_CONTROL MN=\"MatrixM1\" MID=\"8\" C=\"0\" A=\"0\" P=\"4\"/></MIXER>"
        "<GAIN FACTORY=\"TRUE\"><DSP_CONTROL CH=\"0\" MN=\"Level__0\" MID=\"7\" C=\"255\"/></GAIN>"
        "<GAIN><DSP_CONTROL CH=\"0\" MN=\"Level__1\" MID=\"6\" C=\"255\"/></GAIN>"
        "</OUTPUTS></DORVAN_CONTROL>";
    // The existing data object goes first, so that the one used below is built from the small
    // definition instead of the real one.
    XControlDSPData::deleteInstance();
    XResources::XsetOverride ([&text] (const juce::String& name, int& size) -> const char*
    {
        if (name != XControlDSPData::XRESOURCE_NAME)
            return nullptr;
        size = (int) text.size();
        // The pointer leads into the local text, which is captured by reference. The override
        // therefore has to be reset before this function ends.
        return text.data();
    });
    auto definition = XUtility::XreadXmlText (text, "fixture");
    // Each entry gets its own module id as its value, so the number in the file tells which entry
    // was written.
    morixtest::fakes::FakeFixedPanelDevice device (kSource, *definition, [] (const XDSPControlEntry& e) { return juce::var (e.XgetModuleID()); });

    // An expectation and not an assertion, so that the override is reset on the next line even if
    // the save fails.
    EXPECT_TRUE (scope.data().XsaveSpeakParameter (kSource, { 0 }, path ("fixture.spa")));
    XResources::XresetOverride();

    const auto root = XUtility::XreadXmlFile (juce::File (path ("fixture.spa")));
    ASSERT_NE (root, nullptr);
    auto* channel = root->getChildElement (0)->getChildElement (0);
    // One group out of four is left, and the value 7 below shows that it is the factory gain and
    // not the plain one with 6.
    ASSERT_EQ (channel->getNumChildElements(), 1);
    EXPECT_EQ (channel->getChildElement (0)->getStringAttribute ("MARK"), "0");
    EXPECT_EQ (channel->getChildElement (0)->getChildElement (0)->getStringAttribute ("V"), "7");
}

TEST_F (SpeakerFile, TheReaderListsNumbersWithTheirNames)
{
    // numbers and names run in parallel: names[i] belongs to numbers[i], and a channel without a
    // name has an empty text there.
    struct Case
    {
        const char* name;
        juce::String text;   // empty: no file
        int count;
        std::vector<int> numbers;
        std::vector<juce::String> names;
    };
    // In the long row, five channels give four entries. The one marked -1 is dropped, 3 has no
    // kind 16 group and gets an empty name, and 9 has two and keeps the first, "A". In the last
    // one the "x" between the hex digits is ignored. An IO marked 0 ends the search with nothing
    // listed, even though an output IO follows, while one marked 7 is merely passed over.
    const Case cases[] = {
        { "missing file", {}, 0, {}, {} },
        { "names up to the first zero byte, one beside each number",
          "<DORVAN_CHANNEL_PRESET><IO MARK=\"1\">"
          "<CHANNEL MARK=\"5\" NAME=\"5\"><FUNCTION MARK=\"16\"><DSP_CONTROL V=\"53 70 6b 00 41 42\"/></FUNCTION></CHANNEL>"
          "<CHANNEL MARK=\"-1\"><FUNCTION MARK=\"16\"><DSP_CONTROL V=\"51\"/></FUNCTION></CHANNEL>"
          "<CHANNEL MARK=\"3\"><FUNCTION MARK=\"0\"><DSP_CONTROL V=\"12\"/></FUNCTION></CHANNEL>"
          "<CHANNEL MARK=\"9\"><FUNCTION MARK=\"16\"><DSP_CONTROL V=\"41\"/></FUNCTION>"
          "<FUNCTION MARK=\"16\"><DSP_CONTROL V=\"42\"/></FUNCTION></CHANNEL>"
          "<CHANNEL MARK=\"2\"><FUNCTION MARK=\"16\"><DSP_CONTROL V=\"c3a9x74 c3 a9\"/></FUNCTION></CHANNEL>"
          "</IO></DORVAN_CHANNEL_PRESET>",
          4, { 5, 3, 9, 2 }, { "Spk", "", "A", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9")) } },
        { "an inputs IO first lists nothing",
          "<DORVAN_CHANNEL_PRESET><IO MARK=\"0\"><CHANNEL MARK=\"1\"/></IO><IO MARK=\"1\"><CHANNEL MARK=\"4\"/></IO>"
          "</DORVAN_CHANNEL_PRESET>",
          0, {}, {} },
        { "another IO is passed over",
          "<DORVAN_CHANNEL_PRESET><IO MARK=\"7\"><CHANNEL MARK=\"1\"/></IO><IO MARK=\"1\"><CHANNEL MARK=\"4\"/></IO>"
          "</DORVAN_CHANNEL_PRESET>",
          1, { 4 }, { "" } },
        { "a file that does not parse", "<DORVAN_CHANNEL_PRESET><IO MARK=\"1\"><CHANNEL MARK=\"4\"", 0, {}, {} },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::File file (path ("read.spa"));
        // The rows share one path, so the old file is removed to make the row without text a real
        // missing file.
        file.deleteFile();
        if (c.text.isNotEmpty())
            ASSERT_TRUE (file.replaceWithText (c.text));
        // New lists for each row, so that no number or name can be left over from the row before.
        juce::Array<int> numbers;
        juce::StringArray names;
        EXPECT_EQ (scope.data().XreadSpeakParameterChannels (file.getFullPathName(), numbers, names), c.count);
        EXPECT_EQ (std::vector<int> (numbers.begin(), numbers.end()), c.numbers);
        EXPECT_EQ (std::vector<juce::String> (names.begin(), names.end()), c.names);
    }
}

TEST_F (SpeakerFile, ASavedFileReadsBackWithTheDevicesNames)
{
    ostra::Device device (kSource, 1);
    ASSERT_TRUE (scope.data().XsaveSpeakParameter (kSource, { 5, 2 }, path ("named.spa")));
    juce::Array<int> numbers;
    juce::StringArray names;
    ASSERT_EQ (scope.data().XreadSpeakParameterChannels (path ("named.spa"), numbers, names), 2);
    // The reader keeps the order of the file, which is the order of the saved list, so 5 still
    // comes before 2.
    EXPECT_EQ (numbers, juce::Array<int> ({ 5, 2 }));
    ASSERT_EQ (names.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        auto* entry = lookUp (scope.data().XgetParameterGroup (1, SPEAKER_CH_NAME, 0), SPEAKER_CH_NAME, numbers[i], 0, 0, 0);
        const auto held = device->proxyOf (*entry)->XcopyValue();
        // A string built from the raw bytes ends at the first zero byte, the same cut the reader
        // makes. The held block must contain one.
        EXPECT_EQ (names[i], juce::String (static_cast<const char*> (held.getBinaryData()->getData())));
        // Rules out that the two names agree only because both are empty.
        EXPECT_TRUE (names[i].startsWith ("Spk"));
    }
}

TEST_F (SpeakerFile, MappingsChooseWhichFileChannelLandsOnWhichOutput)
{
    const auto file = path ("import.spa");
    juce::StringArray five, two, targetBefore0, targetBefore1;
    {
        ostra::Device source (kSource, 1);
        ASSERT_TRUE (scope.data().XsaveSpeakParameter (kSource, { 5, 2 }, file));
        // Taken while the source device still exists. The lists are kept for the comparisons after
        // it is gone.
        five = channelValues (kSource, 5);
        two = channelValues (kSource, 2);
    }
    ASSERT_EQ (five.size(), 295);
    // If the two channels held equal values, the cases below could not tell which one had landed
    // on an output.
    ASSERT_NE (five, two);

    struct Case
    {
        const char* name;
        // Entry i belongs to the i-th channel in the file, here 5 and then 2. Its value is the
        // output counted from 1, and 0 or less skips that channel. So { 0, 1 } drops channel 5 and
        // puts channel 2 on output 0.
        juce::Array<int> mapping;
        // False does not mean that nothing was changed: with { 1 } the first channel is applied to
        // output 0, and the result is false because the second has no entry.
        bool result;
        int expect0;   // what output 0 then holds: 5, 2, or 0 (its own values)
        int expect1;
    };
    const Case cases[] = {
        { "second file channel into output 0", { 0, 1 }, true, 2, 0 },
        { "both into output 1, the later last", { 2, 2 }, true, 0, 2 },
        { "one entry for two channels", { 1 }, false, 5, 0 },
        { "nothing mapped", { 0, -3 }, true, 0, 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets a new device, so values imported by one case cannot pass for the result
        // of the next.
        ostra::Device target (kTarget, 90000);
        const auto own0 = channelValues (kTarget, 0);
        const auto own1 = channelValues (kTarget, 1);
        // Output 3 is in none of the mappings, and must come through each import unchanged.
        const auto others = channelValues (kTarget, 3);
        target->clearRecords();

        EXPECT_EQ (scope.data().XloadSpeakParameter (kTarget, file, c.mapping), c.result);

        // Turns the case's code into a list: 5 and 2 choose the saved source channels, any other
        // number the output's own values from before the load.
        auto expected = [&] (int which, const juce::StringArray& own) { return which == 5 ? five : which == 2 ? two : own; };
        EXPECT_EQ (channelValues (kTarget, 0), expected (c.expect0, own0));
        EXPECT_EQ (channelValues (kTarget, 1), expected (c.expect1, own1));
        EXPECT_EQ (channelValues (kTarget, 3), others);
        // The clock runs on through all cases, so only the step is checked: the pauses add up to a
        // multiple of 20 ms.
        EXPECT_EQ (clock.totalSleptMs() % 20, 0);
    }

    // Both channels into output 1: every parameter of the channel is sent
    // twice, the file's second channel last.
    ostra::Device target (kTarget, 90000);
    ASSERT_TRUE (scope.data().XloadSpeakParameter (kTarget, file, { 2, 2 }));
    // GAIN INDEX 1 is the first group in a speaker file, so this control on output 1 corresponds
    // to element 0 of the lists five and two.
    auto* gain = lookUp (scope.data().XgetParameterGroup (1, GAIN, 1), GAIN, 1, 0, 0, 0);
    const auto handed = target->proxyOf (*gain)->handedValues();
    ASSERT_EQ (handed.size(), 2u);
    // The file's second channel is handed over last and therefore decides what the output finally
    // holds.
    EXPECT_EQ (handed[1].value.toString(), two[0]);
    EXPECT_EQ (handed[0].value.toString(), five[0]);
}

TEST_F (SpeakerFile, MissingUnreadableAndUnwritableFiles)
{
    ostra::Device device (kSource, 1);
    // The mapping { 1 } is a usable one, so the false result comes from the file. The next line
    // does the same with an empty path.
    EXPECT_FALSE (scope.data().XloadSpeakParameter (kSource, path ("none.spa"), { 1 }));
    EXPECT_FALSE (scope.data().XloadSpeakParameter (kSource, {}, { 1 }));

    ASSERT_TRUE (juce::File (path ("broken.spa")).replaceWithText ("<DORVAN_CHANNEL_PRESET><IO MARK=\"1\"><CHANNEL"));
    EXPECT_FALSE (scope.data().XloadSpeakParameter (kSource, path ("broken.spa"), { 1 }));
    EXPECT_EQ (logLines (log, "ERROR|XControlDSPData::XloadSpeakParameter: Cannot parse file:" + path ("broken.spa").toStdString()), 1);
    // Covers all three failed loads above: none of them handed the device a single value.
    EXPECT_EQ (device->handedCount(), 0);

    // The temporary file's place is taken by a folder: nothing written.
    ASSERT_TRUE (juce::File (path ("kept.spa")).replaceWithText ("old"));
    // A folder with this name keeps the save from creating its temporary file there, so the
    // failure happens before the target is replaced.
    ASSERT_TRUE (juce::File (path ("temp_ChannelPreset.xml")).createDirectory());
    EXPECT_FALSE (scope.data().XsaveSpeakParameter (kSource, { 1 }, path ("kept.spa")));
    // As with presets, a failed save leaves the earlier file as it was.
    EXPECT_EQ (juce::File (path ("kept.spa")).loadFileAsString(), "old");
    EXPECT_EQ (logLines (log, "ERROR|XControlDSPData::XsaveSpeakParameter: Error copying temp file"), 1);
}

} // namespace speakerparameterfiletest
