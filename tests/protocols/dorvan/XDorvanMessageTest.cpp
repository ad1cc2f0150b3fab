/*
 * Checks the frames that the numeric, string and binary message classes build and read through
 * their shared interface. A frame is built by XinitializeMessage followed by XaddSegment calls and
 * copied out with frameOf. Reading goes the other way: XextractMessageCommand finds the command,
 * messageForType picks the class from the command's value type, XinterpretMessageBuffer binds the
 * bytes, and readAll walks the segments. Tests that look at log lines declare a LogCapture before
 * their first codec call and expect each take() to give just the lines written since the one
 * before.
 */
#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "protocols/dorvan/XDorvanNumericMessage.h"
#include "protocols/dorvan/XDorvanStringMessage.h"
#include "DorvanTestLog.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using V = XDorvanVocabulary;

namespace
{
    using namespace std::string_literals;
    // The s suffix makes NUL a string of one zero byte. A plain "\0" literal would convert to an
    // empty string, and the string frames expected below would lose their terminators.
    const std::string ESC = "\x1b", CR = "\r", NUL = "\0"s;

    // Copies by the reported length, so zero bytes inside a frame survive. A message without a
    // buffer gives an empty string, which the tests take as "no frame", since even a bare frame
    // holds ESC, a word, a blank and CR.
    std::string frameOf (const XDorvanMessage& m)
    {
        int length = -1;
        const char* bytes = m.XgetMessageBuffer (length);
        return bytes != nullptr ? std::string (bytes, (size_t) length) : std::string();
    }

    using Segments = std::vector<std::pair<std::string, std::string>>;

    // The segments of a parsed frame; a null value reads as "<null>".
    Segments readAll (XDorvanMessage& m)
    {
        Segments result;
        const char *name, *value;
        int nameLength, valueLength;
        // The walk stops at the first false, which comes both at the end of the frame and at a
        // segment that cannot be read. A short result can therefore mean either, and callers that
        // care also look at the log.
        while (m.XinterpretNextSegment (name, nameLength, value, valueLength))
        {
            // An empty value must come back as a null pointer with length 0, and a null pointer
            // must not come with any other length.
            EXPECT_EQ (value == nullptr, valueLength == 0);
            result.push_back ({ std::string (name, (size_t) nameLength),
                                value != nullptr ? std::string (value, (size_t) valueLength) : "<null>" });
        }
        return result;
    }

    // Any type other than string or binary gives a numeric message, and that includes the 0 passed
    // for a frame with an unknown command. The tests that count types 0, 1, 2 need the
    // vocabulary's values to stand for numeric, string and binary in that order.
    std::unique_ptr<XDorvanMessage> messageForType (int type)
    {
        if (type == V::XVALUE_STRING)
            return std::make_unique<XDorvanStringMessage>();
        if (type == V::XVALUE_BINARY)
            return std::make_unique<XDorvanBinaryMessage>();
        return std::make_unique<XDorvanNumericMessage>();
    }
}

TEST (XDorvanMessage, FramesAreBuiltByteForByte)
{
    struct Row
    {
        const char* what;
        // A function rather than a finished message, so that each frame is built inside the loop,
        // under its row's trace.
        std::function<std::unique_ptr<XDorvanMessage>()> build;
        std::string expected;
    };
    // The three helpers drop the result of XinitializeMessage. If a command were refused, the
    // message would have no buffer and the row would fail on an empty frame.
    auto numeric = [] (int command) { auto m = std::make_unique<XDorvanNumericMessage>(); m->XinitializeMessage (command); return m; };
    auto string = [] (int command) { auto m = std::make_unique<XDorvanStringMessage>(); m->XinitializeMessage (command); return m; };
    auto binary = [] (int command) { auto m = std::make_unique<XDorvanBinaryMessage>(); m->XinitializeMessage (command); return m; };

    // The rows fix the layout: ESC, the command word, a blank, then name ":" value with ";"
    // between segments, and CR last. String values carry a NUL after each value, even an empty
    // one, while numeric and binary values carry none. The forms without a value write "0" on a
    // Get and nothing on a Download.
    const Row rows[] = {
        { "new Set", [&] { return numeric (V::XCMD_SET); }, ESC + "Set " + CR },
        { "Set /Dev/Mute 1", [&] { auto m = numeric (V::XCMD_SET); m->XaddSegment (V::XCMD_SET, 33, "1"); return m; },
          ESC + "Set /Dev/Mute:1" + CR },
        { "two string reads", [&] { auto m = string (V::XCMD_GET_STR);
              m->XaddSegment (V::XCMD_GET_STR, 31, "0"); m->XaddSegment (V::XCMD_GET_STR, 30, "0"); return m; },
          ESC + "GetStr /Dev/Name:0" + NUL + ";/Dev/Model:0" + NUL + CR },
        { "numeric empty values", [&] { auto m = numeric (V::XCMD_SUBSCRIBE);
              // A null pointer and an empty text, both of length 0, must give the same empty
              // value.
              m->XaddSegment (V::XCMD_SUBSCRIBE, "/DSP/a", nullptr, 0); m->XaddSegment (V::XCMD_SUBSCRIBE, "/DSP/b", "", 0); return m; },
          ESC + "Subscribe /DSP/a:;/DSP/b:" + CR },
        { "string empty value", [&] { auto m = string (V::XCMD_SET_STR); m->XaddSegment (V::XCMD_SET_STR, 31, ""); return m; },
          ESC + "SetStr /Dev/Name:" + NUL + CR },
        { "binary empty value", [&] { auto m = binary (V::XCMD_UPLOAD); m->XaddSegment (V::XCMD_UPLOAD, 651, nullptr, 0); return m; },
          ESC + "Upload /CPU/File/Upload:" + CR },
        { "read form", [&] { auto m = numeric (V::XCMD_GET); m->XaddSegment (33); m->XaddSegment (6); return m; },
          ESC + "Get /Dev/Mute:0;/Sys/Status:0" + CR },
        { "integer form by index", [&] { auto m = numeric (V::XCMD_SET); m->XaddSegment (V::XCMD_SET, 54, -12); return m; },
          ESC + "Set /Dev/PowerOnPreset:-12" + CR },
        { "integer Set form by name", [&] { auto m = numeric (V::XCMD_SET); m->XaddSegment ("/DSP/Gain/3", 2147483647);
              m->XaddSegment ("/DSP/Mute/3", 0); return m; },
          ESC + "Set /DSP/Gain/3:2147483647;/DSP/Mute/3:0" + CR },
        { "binary Download form", [&] { auto m = binary (V::XCMD_DOWNLOAD); m->XaddSegment (652); return m; },
          ESC + "Download /CPU/File/Download:" + CR },
        { "string value with separator", [&] { auto m = string (V::XCMD_SET_STR);
              // A ";" or ":" may stand in a string value because the NUL, not the ";", ends it.
              m->XaddSegment (V::XCMD_SET_STR, juce::String ("/CTL/Text"), juce::String ("a;b:c")); return m; },
          ESC + "SetStr /CTL/Text:a;b:c" + NUL + CR },
        { "Ok on a string message", [&] { return string (V::XCMD_OK); }, ESC + "Ok " + CR },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto m = row.build();
        EXPECT_EQ (frameOf (*m), row.expected);
    }

    // 1B "Set" 20 "/Dev/Mute" ":" "1" 0D: 1 + 3 + 1 + 9 + 1 + 1 + 1 bytes.
    auto set = numeric (V::XCMD_SET);
    // The bare frame is ESC, "Set", a blank and CR: 1 + 3 + 1 + 1 = 6 bytes. The segment then adds
    // 11 and the CR stays last, which gives 17.
    EXPECT_EQ (frameOf (*set).size(), 6u);
    set->XaddSegment (V::XCMD_SET, 33, "1");
    EXPECT_EQ (frameOf (*set).size(), 17u);
}

TEST (XDorvanMessage, CommandsAreExtractedFromWholeWordsOnly)
{
    // A command of 0 means none was found. The word must stand between a leading ESC and a blank,
    // with CR as the very last byte, and it must match in full and in case: "Updat" and "UpdateS"
    // both fail although "Update" and "UpdateStr" are words of the table.
    const struct { std::string frame; int command; } rows[] = {
        { ESC + "Ok " + CR, V::XCMD_OK },
        { ESC + "Ok" + CR, 0 },                                   // the blank is required
        { "Ok " + CR, 0 },
        { ESC + "Ok ", 0 },
        { ESC + "Ok " + CR + "x", 0 },
        { ESC + "ok " + CR, 0 },
        { ESC + "Okay " + CR, 0 },
        { ESC + "* " + CR, 0 },
        { ESC + " " + CR, 0 },
        { ESC + CR, 0 },
        { ESC + "Update /Dev/Mute:1" + CR, V::XCMD_UPDATE },
        { ESC + "UpdateStr /Dev/Name:x" + NUL + CR, V::XCMD_UPDATE_STR },
        { ESC + "Updat /Dev/Mute:1" + CR, 0 },
        { ESC + "UpdateS /Dev/Mute:1" + CR, 0 },
        { ESC + "DownloadFile /CPU/File/Download:" + CR, V::XCMD_DOWNLOAD_FILE },
        { ESC + "DownloadFiles " + CR, 0 },
        { ESC + "SetEthernet " + CR, V::XCMD_SET_ETHERNET },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.frame);
        EXPECT_EQ (XDorvanMessage::XextractMessageCommand (row.frame.data(), (int) row.frame.size()), row.command);
    }
    EXPECT_EQ (XDorvanMessage::XextractMessageCommand (nullptr, 5), 0);

    // Every word of the table is recognised in a frame of its own.
    for (int c = 1; c < V::kNumCommands; ++c)
    {
        const auto frame = ESC + std::string (V::XgetCommandWord (c)) + " " + CR;
        EXPECT_EQ (XDorvanMessage::XextractMessageCommand (frame.data(), (int) frame.size()), c) << frame;
    }
}

TEST (XDorvanMessage, ReceivedFramesAreReadSegmentBySegment)
{
    // Here `bound` is what XinterpretMessageBuffer must return. A malformed segment does not stop
    // the binding; it just ends the walk, so "/a:1;/b" still gives "/a", and "/a;/b:1" gives
    // nothing, not even the well-formed "/b". A bad message ID or an unknown command does fail the
    // binding.
    const struct { const char* what; std::string frame; bool bound; int id; Segments segments; } rows[] = {
        { "no segment", ESC + "Ok " + CR, true, 0, {} },
        { "message id", ESC + "Update <12>/Dev/Mute:1" + CR, true, 12, { { "/Dev/Mute", "1" } } },
        { "message id before nothing", ESC + "Ok <7>" + CR, true, 7, {} },
        { "two numeric", ESC + "Get /Dev/Mute:1;/DSP/x:-3.5" + CR, true, 0, { { "/Dev/Mute", "1" }, { "/DSP/x", "-3.5" } } },
        { "empty numeric values", ESC + "Get /a:;/b:" + CR, true, 0, { { "/a", "<null>" }, { "/b", "<null>" } } },
        { "two strings", ESC + "GetStr /Dev/Name:Hall;1" + NUL + ";/Dev/Model:" + NUL + CR, true, 0,
          { { "/Dev/Name", "Hall;1" }, { "/Dev/Model", "<null>" } } },
        { "segment without colon ends the walk", ESC + "Set /a;/b:1" + CR, true, 0, {} },
        { "second segment without colon", ESC + "Set /a:1;/b" + CR, true, 0, { { "/a", "1" } } },
        { "segment not starting with slash", ESC + "Set a:1" + CR, true, 0, {} },
        { "id without >", ESC + "Update <12/Dev/Mute:1" + CR, false, 0, {} },
        { "id running to the end", ESC + "Update <12" + CR, false, 0, {} },
        { "unknown command", ESC + "Fetch /a:1" + CR, false, 0, {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const int command = XDorvanMessage::XextractMessageCommand (row.frame.data(), (int) row.frame.size());
        // The class has to fit the command before the frame is bound, since it decides how a value
        // ends: "Hall;1" is one value in a GetStr frame but would be cut at the ";" in a numeric
        // one.
        auto m = messageForType (command > 0 ? V::XgetCommandValueType (command) : 0);
        ASSERT_EQ (m->XinterpretMessageBuffer (row.frame.data(), (int) row.frame.size()), row.bound);
        // After a failed binding the command, the ID and the segments are not looked at, so the
        // tests promise nothing about them.
        if (! row.bound)
            continue;
        EXPECT_EQ (m->XgetCommand(), command);
        EXPECT_EQ (m->XgetMessageID(), row.id);
        EXPECT_EQ (readAll (*m), row.segments);
    }
}

TEST (XDorvanMessage, ParsingFailuresWriteTheirLines)
{
    dorvantest::LogCapture log;
    XDorvanNumericMessage numeric;

    const auto noClose = ESC + "Update <12/Dev/Mute:1" + CR;
    EXPECT_FALSE (numeric.XinterpretMessageBuffer (noClose.data(), (int) noClose.size()));
    EXPECT_EQ (log.take(), std::vector<std::string> {
        dorvantest::error ("XDorvanMessage::XinterpretMessageBuffer: cannot find message ID termination char") });

    // A string value without its NUL: the name is found, the value is not.
    XDorvanStringMessage text;
    const auto noNul = ESC + "DevInfo /Dev/Name:Hall" + CR;
    // Binding succeeds although the NUL is missing, because a value's end is looked for when its
    // segment is read. The failure shows up as an empty walk and one log line.
    ASSERT_TRUE (text.XinterpretMessageBuffer (noNul.data(), (int) noNul.size()));
    EXPECT_TRUE (readAll (text).empty());
    EXPECT_EQ (log.take(), std::vector<std::string> {
        dorvantest::error ("XDorvanMessage::XinterpretNextSegment: Found target, but cannot find data") });

    // Unknown frames are not the codec's to log.
    const auto unknown = ESC + "Fetch " + CR;
    EXPECT_FALSE (numeric.XinterpretMessageBuffer (unknown.data(), (int) unknown.size()));
    // A null buffer with a length, and a buffer with length 0, are refused as quietly as an
    // unknown command.
    EXPECT_FALSE (numeric.XinterpretMessageBuffer (nullptr, 4));
    EXPECT_FALSE (numeric.XinterpretMessageBuffer (unknown.data(), 0));
    EXPECT_TRUE (log.take().empty());
}

TEST (XDorvanMessage, EachClassTakesItsOwnValueTypeAndOk)
{
    dorvantest::LogCapture log;
    for (int type = 0; type < 3; ++type)
    {
        SCOPED_TRACE (type);
        for (int c = 1; c < V::kNumCommands; ++c)
        {
            auto m = messageForType (type);
            // Ok carries no value, so the three classes each accept it beside the commands of
            // their own value type.
            const bool expected = c == V::XCMD_OK || V::XgetCommandValueType (c) == type;
            EXPECT_EQ (m->XinitializeMessage (c), expected) << c;
            // A fresh message whose command was refused must have no buffer at all, not a bare or
            // half-written frame.
            EXPECT_EQ (frameOf (*m).empty(), ! expected) << c;
        }
    }
    EXPECT_TRUE (log.take().empty());

    XDorvanStringMessage text;
    EXPECT_FALSE (text.XinitializeMessage (V::XCMD_SET));
    EXPECT_EQ (text.XaddSegment (V::XCMD_SET, 33, "1"), 0);
    // Command 99 and a command of another value type are refused without a log line; command 0,
    // tried below, is refused with one.
    EXPECT_FALSE (text.XinitializeMessage (99));
    EXPECT_TRUE (log.take().empty());

    // Indexed by type, so the order must match what messageForType returns for 0, 1 and 2.
    const char* lines[] = { "XDorvanNumericMessage::XvalidateMessageCommandType: Invalid Command!",
                            "XDorvanStringMessage::XvalidateMessageCommandType: Invalid Command!",
                            "XDorvanBinaryMessage::XvalidateMessageCommandType: Invalid Command!" };
    for (int type = 0; type < 3; ++type)
    {
        auto m = messageForType (type);
        EXPECT_FALSE (m->XinitializeMessage (0));
        EXPECT_EQ (log.take(), std::vector<std::string> { dorvantest::error (lines[type]) });
    }

    // A refused command leaves an existing frame as it was.
    XDorvanNumericMessage set;
    set.XinitializeMessage (V::XCMD_SET);
    set.XaddSegment ("/a", 1);
    EXPECT_FALSE (set.XinitializeMessage (V::XCMD_DEV_INFO));
    EXPECT_EQ (frameOf (set), ESC + "Set /a:1" + CR);
    // A segment with a command other than the frame's gives 0 even though the frame holds one
    // segment. That differs from refused text, which gives back the unchanged count, so 0 does not
    // prove that a frame is empty.
    EXPECT_EQ (set.XaddSegment (V::XCMD_DEV_INFO, 31, "0"), 0);
    EXPECT_EQ (frameOf (set), ESC + "Set /a:1" + CR);
}

TEST (XDorvanMessage, AnUninitialisedMessageTakesNoSegment)
{
    dorvantest::LogCapture log;
    XDorvanNumericMessage m;
    EXPECT_EQ (m.XaddSegment (V::XCMD_SET, 33, "1"), 0);
    EXPECT_EQ (m.XaddSegment (33), 0);
    EXPECT_EQ (m.XaddSegment ("/a", 1), 0);
    // Set to -1 so that the 0 checked below must have been written by the call.
    int length = -1;
    EXPECT_EQ (m.XgetMessageBuffer (length), nullptr);
    EXPECT_EQ (length, 0);
    EXPECT_TRUE (log.take().empty());
}

TEST (XDorvanMessage, ResetKeepsTheBufferUntilThe3602ndTime)
{
    dorvantest::LogCapture log;
    XDorvanNumericMessage m;
    ASSERT_TRUE (m.XinitializeMessage (V::XCMD_SET));
    EXPECT_EQ (m.XgetCapacity(), 128);

    // A reset may not change the command: the message stays a Set message, and the loop below goes
    // on using it as one.
    EXPECT_FALSE (m.XresetMessage (V::XCMD_GET));
    EXPECT_EQ (log.take(), std::vector<std::string> {
        dorvantest::error ("XDorvanMessage::XresetMessage: reset a message to a different command is invalid") });

    // With this value the frame is 5 bytes of "ESC Set blank", 10 of "/Dev/Mute:", 200 of value
    // and the CR, 216 in all. That is past one step of 128 and within two, so the capacity must be
    // 256.
    const std::string longValue (200, '7');
    for (int reset = 1; reset <= 3602; ++reset)
    {
        // Grow the frame past one step, then reset it.
        ASSERT_EQ (m.XaddSegment (V::XCMD_SET, 33, longValue.c_str(), (int) longValue.size()), 1);
        ASSERT_EQ (m.XaddSegment ("/b", 2), 2);
        ASSERT_EQ (m.XgetCapacity(), 256);
        ASSERT_TRUE (m.XresetMessage (V::XCMD_SET));
        ASSERT_EQ (frameOf (m), ESC + "Set " + CR) << reset;
        ASSERT_EQ (m.XgetSegmentCount(), 0);
        // Resets 1 to 3601 must keep the grown buffer. The last one is left out here because it
        // gives the buffer back, which is checked after the loop.
        if (reset < 3602)
            ASSERT_EQ (m.XgetCapacity(), 256) << reset;
    }
    EXPECT_EQ (m.XgetCapacity(), 128);

    // The countdown starts again after the rebuild.
    m.XaddSegment (V::XCMD_SET, 33, longValue.c_str(), (int) longValue.size());
    // Had the countdown not started again, this first reset after the rebuild would drop the
    // capacity to 128 once more.
    ASSERT_TRUE (m.XresetMessage (V::XCMD_SET));
    EXPECT_EQ (m.XgetCapacity(), 256);
    EXPECT_TRUE (log.take().empty());
}

TEST (XDorvanMessage, FramesGrowInStepsOf128Bytes)
{
    XDorvanNumericMessage m;
    m.XinitializeMessage (V::XCMD_SET);
    std::string expected = ESC + "Set ";
    for (int i = 0; i < 40; ++i)
    {
        const juce::String name = "/DSP/Param/" + juce::String (i);
        m.XaddSegment (V::XCMD_SET, name, juce::String (i * 1000));
        expected += (i > 0 ? ";" : "") + name.toStdString() + ":" + std::to_string (i * 1000);
        // The expected text has no CR yet, hence the one byte more.
        const int length = (int) expected.size() + 1;
        // Rounds up to whole steps: a length of 128 gives 128 and 129 gives 256. The capacity
        // counts the CR but no spare byte, and it must be right after each segment, not just at
        // the end.
        ASSERT_EQ (m.XgetCapacity(), (length + 127) / 128 * 128);
    }
    EXPECT_EQ (frameOf (m), expected + CR);
}

TEST (XDorvanMessage, ThreeHundredSegmentsMakeACorrectFrame)
{
    XDorvanNumericMessage m;
    m.XinitializeMessage (V::XCMD_SUBSCRIBE);
    Segments expected;
    for (int i = 0; i < 300; ++i)
    {
        const auto name = "/DSP/" + std::to_string (i);
        // XaddSegment returns the number of segments now in the frame, so the count has to rise by
        // one each time.
        ASSERT_EQ (m.XaddSegment (V::XCMD_SUBSCRIBE, name.c_str(), (int) name.size(), nullptr, 0), i + 1);
        expected.push_back ({ name, "<null>" });
    }
    const auto frame = frameOf (m);
    EXPECT_EQ (frame.back(), '\r');
    // Adding a segment must move the CR, not leave the old one behind. 300 segments then have one
    // CR and 299 separators.
    EXPECT_EQ (std::count (frame.begin(), frame.end(), '\r'), 1);
    EXPECT_EQ (std::count (frame.begin(), frame.end(), ';'), 299);

    XDorvanNumericMessage parsed;
    ASSERT_TRUE (parsed.XinterpretMessageBuffer (frame.data(), (int) frame.size()));
    EXPECT_EQ (readAll (parsed), expected);
}

TEST (XDorvanMessage, TextHoldingTheFramesDelimitersIsRefused)
{
    dorvantest::LogCapture log;
    const std::string line = dorvantest::error ("XDorvanMessage::XaddSegment: error writing data value");

    // Names and values are std::string with explicit lengths so that a NUL reaches the codec.
    // Written as it stands, the value "1;/Dev/Reset:1" would read back as two segments, the second
    // setting "/Dev/Reset"; a NUL followed by ";" would do the same in a string frame.
    const struct { int type; int command; std::string name; std::string value; } refused[] = {
        { 0, V::XCMD_SET, "/DSP/a:b", "1" },
        { 0, V::XCMD_SET, "/DSP/a;b", "1" },
        { 0, V::XCMD_SET, "/DSP/a\rb", "1" },
        { 0, V::XCMD_SET, "/DSP/a"s + NUL, "1" },
        { 1, V::XCMD_SET_STR, "/CTL/a:", "x" },
        { 2, V::XCMD_UPLOAD, "/D_B/a;", "x" },
        { 0, V::XCMD_SET, "/DSP/a", "1;/Dev/Reset:1" },
        { 0, V::XCMD_SET, "/DSP/a", "1\r" },
        { 1, V::XCMD_SET_STR, "/CTL/a", "x"s + NUL + ";/Dev/Reset:1" },
        { 1, V::XCMD_SET_STR, "/CTL/a", "x\ry" },
    };
    for (const auto& row : refused)
    {
        SCOPED_TRACE (row.name + "=" + row.value);
        auto m = messageForType (row.type);
        ASSERT_TRUE (m->XinitializeMessage (row.command));
        // A good segment goes first, so that the refusal has something to damage: a stray ";",
        // part of a name or a lost CR would show against `before`.
        ASSERT_EQ (m->XaddSegment (row.command, "/ok", 3, "1", 1), 1);
        const auto before = frameOf (*m);
        // Refused text returns the count as it was, here 1. A caller learns of the refusal by
        // comparing with the count before, not by testing for 0.
        EXPECT_EQ (m->XaddSegment (row.command, row.name.data(), (int) row.name.size(), row.value.data(), (int) row.value.size()), 1);
        EXPECT_EQ (frameOf (*m), before);
        EXPECT_EQ (m->XgetSegmentCount(), 1);
        EXPECT_EQ (log.take(), std::vector<std::string> { line });

        // The frame goes on correctly after a refusal.
        if (row.type != 2)
        {
            EXPECT_EQ (m->XaddSegment (row.command, "/next", 5, "2", 1), 2);
            auto parsed = messageForType (row.type);
            // The frame is kept in a variable because a bound message reads the caller's bytes
            // while it walks; a temporary would be gone before readAll.
            const auto frame = frameOf (*m);
            ASSERT_TRUE (parsed->XinterpretMessageBuffer (frame.data(), (int) frame.size()));
            EXPECT_EQ (readAll (*parsed), (Segments { { "/ok", "1" }, { "/next", "2" } }));
        }
    }

    // A refused first segment leaves the bare frame.
    XDorvanNumericMessage first;
    first.XinitializeMessage (V::XCMD_SET);
    // With no earlier segment the unchanged count is 0, and neither the name nor its ":" may stay
    // in the frame.
    EXPECT_EQ (first.XaddSegment (V::XCMD_SET, juce::String ("/a"), juce::String ("1;2")), 0);
    EXPECT_EQ (frameOf (first), ESC + "Set " + CR);
    // Drops the line of that refusal, so that the check for an empty log at the end covers just
    // the accepted segments.
    log.take();

    // Accepted: ";" and ":" in string values, any byte in binary values.
    XDorvanStringMessage text;
    text.XinitializeMessage (V::XCMD_SET_STR);
    EXPECT_EQ (text.XaddSegment (V::XCMD_SET_STR, juce::String ("/CTL/a"), juce::String ("x;y:z")), 1);
    XDorvanBinaryMessage binary;
    binary.XinitializeMessage (V::XCMD_UPLOAD);
    // The binary value holds CR, ";", ":", NUL and ESC, and is accepted because stuffing keeps CR
    // out of the written block.
    const auto bytes = "\r;:"s + NUL + ESC;
    EXPECT_EQ (binary.XaddSegment (V::XCMD_UPLOAD, 651, bytes.data(), (int) bytes.size()), 1);
    EXPECT_TRUE (log.take().empty());
}

TEST (XDorvanMessage, SegmentsByIndexNeedANamedIndex)
{
    dorvantest::LogCapture log;
    XDorvanNumericMessage m;
    m.XinitializeMessage (V::XCMD_GET);
    // 62, 71 and 72 are refused although the higher 712 is accepted, so a range check alone would
    // not do: the index must also have a name. 713, -1 and 100000 cover both ends of the range.
    for (int index : { 62, 71, 72, 713, -1, 100000 })
    {
        EXPECT_EQ (m.XaddSegment (index), 0) << index;
        EXPECT_EQ (log.take(), std::vector<std::string> {
            dorvantest::error ("XDorvanMessage::XaddSegment: error writing data value") }) << index;
    }
    EXPECT_EQ (frameOf (m), ESC + "Get " + CR);
    // The six refusals must leave the message usable, with this as its first segment.
    EXPECT_EQ (m.XaddSegment (712), 1);
    EXPECT_EQ (frameOf (m), ESC + "Get /CPU/PIREL-AMP/StartTest:0" + CR);
}

TEST (XDorvanMessage, BuiltFramesParseBackInEveryClass)
{
    // The values are chosen to hold bytes that matter elsewhere: a ";" and an ESC in string
    // values, and CR, NUL and ";" in the binary one.
    const struct { int type; int command; Segments segments; } rows[] = {
        { 0, V::XCMD_UPDATE, { { "/DSP/1", "0.25" }, { "/Dev/Mute", "<null>" }, { "/CTL/x", "-7" } } },
        { 1, V::XCMD_UPDATE_STR, { { "/CTL/t", "a;b" }, { "/Dev/Name", "<null>" }, { "/D_B/z", "\x1b\x7f" } } },
        { 2, V::XCMD_UPLOAD_FILE, { { "/CPU/File/Upload", "\r\r\0;x"s } } },
    };
    for (const auto& row : rows)
    {
        auto built = messageForType (row.type);
        ASSERT_TRUE (built->XinitializeMessage (row.command));
        for (const auto& [name, value] : row.segments)
        {
            // "<null>" is readAll's mark for an empty value, so it is turned back into a null
            // pointer here and never written as text.
            const bool empty = value == "<null>";
            built->XaddSegment (row.command, name.data(), (int) name.size(), empty ? nullptr : value.data(),
                                empty ? 0 : (int) value.size());
        }
        const auto frame = frameOf (*built);
        // The parsing class is chosen from the frame's own command, as a receiver would do it, and
        // not from the row's type.
        const int command = XDorvanMessage::XextractMessageCommand (frame.data(), (int) frame.size());
        ASSERT_EQ (command, row.command);
        auto parsed = messageForType (V::XgetCommandValueType (command));
        ASSERT_TRUE (parsed->XinterpretMessageBuffer (frame.data(), (int) frame.size()));
        EXPECT_EQ (readAll (*parsed), row.segments);
    }
}

// Names and values of every length from empty to past 32 bytes, with each of
// the 256 byte values at the first, a middle and the last place (the copy
// goes by words of 8 and 4 bytes, and a byte at a time below that): a
// segment is refused exactly when the byte is a delimiter of its field, and
// is otherwise written byte for byte.
TEST (XDorvanMessage, EveryByteAtEveryPlaceOfNamesAndValuesOfEveryLength)
{
    dorvantest::LogCapture log;
    // Each field refuses just the bytes that would end it or the frame. A numeric value may
    // therefore hold ":" and NUL, and a string value ":" and ";".
    const std::string nameDelimiters = ":;\r"s + NUL, numericDelimiters = ";\r", stringDelimiters = "\r"s + NUL;
    struct Field
    {
        const char* what;
        int type;
        int command;
        bool inName;
        const std::string& delimiters;
    };
    const Field fields[] = {
        { "name", V::XVALUE_NUMERIC, V::XCMD_SET, true, nameDelimiters },
        { "numeric value", V::XVALUE_NUMERIC, V::XCMD_SET, false, numericDelimiters },
        { "string value", V::XVALUE_STRING, V::XCMD_SET_STR, false, stringDelimiters },
    };

    for (const auto& field : fields)
    {
        SCOPED_TRACE (field.what);
        // One message serves the whole field. Each accepted XinitializeMessage below must start
        // again from a bare frame, or segments of earlier rounds would show up in the comparison.
        auto m = messageForType (field.type);
        const std::string head = ESC + std::string (V::XgetCommandWord (field.command)) + " ";
        int mismatches = 0, refusals = 0;
        for (size_t length = 0; length <= 40; ++length)
        {
            std::vector<size_t> places { 0 };
            if (length > 1)
                places.insert (places.end(), { length / 2, length - 1 });
            // Short texts have places that coincide: length 2 gives 0, 1, 1 and is cut to 0, 1.
            // Removing neighbours is enough because the places are in rising order.
            places.erase (std::unique (places.begin(), places.end()), places.end());
            for (const size_t place : places)
            {
                for (int byte = 0; byte < 256; ++byte)
                {
                    std::string text (length, ' ');
                    // The filler is made of letters, so the byte put in at `place` is the only one
                    // that can cause a refusal.
                    for (size_t k = 0; k < length; ++k)
                        text[k] = (char) ('a' + (int) (k % 26));
                    if (length > 0)
                        text[place] = (char) byte;
                    const std::string name = field.inName ? text : "/n", value = field.inName ? "1" : text;

                    ASSERT_TRUE (m->XinitializeMessage (field.command));
                    const int count = m->XaddSegment (field.command, name.data(), (int) name.size(),
                                                      value.data(), (int) value.size());
                    // An empty text has no byte to refuse, whatever `byte` is. An empty name is
                    // thus accepted, and the frame then reads "Set :1".
                    const bool refused = length > 0 && field.delimiters.find ((char) byte) != std::string::npos;
                    const std::string expected = refused ? head + CR
                                                         : head + name + ":" + value
                                                               + (field.type == V::XVALUE_STRING ? NUL : "") + CR;
                    // For the numeric value, length 1 has one place, length 2 has two and lengths
                    // 3 to 40 have three each, 117 together; with two delimiters that makes 234
                    // refusals.
                    refusals += refused ? 1 : 0;
                    // Mismatches go on being counted after the fifth, but no further ones are
                    // printed, so a broken copy loop does not flood the output.
                    if ((count != (refused ? 0 : 1) || frameOf (*m) != expected) && ++mismatches <= 5)
                        ADD_FAILURE() << "length " << length << ", byte " << byte << " at " << place;
                }
            }
        }
        EXPECT_EQ (mismatches, 0);
        // One line per refused segment, none for the others.
        EXPECT_EQ (log.take().size(), (size_t) refusals);
    }
}

// Names and values of every length up to 40 bytes read back from frames in
// which they stand at every offset of a block of 16, alone, last or followed
// by another segment: the parser looks for the delimiters 16 bytes at a time,
// the last bytes of a frame as a block that overlaps the one before, and one
// at a time when fewer than 16 bytes are left.
TEST (XDorvanMessage, SegmentsOfEveryLengthReadBackWhereverTheyStand)
{
    int mismatches = 0;
    for (size_t nameLength = 1; nameLength <= 40; ++nameLength)
        for (size_t valueLength = 0; valueLength <= 40; ++valueLength)
        {
            // The name starts with "/" because the walk ends at a segment that does not, and so
            // the lengths start at 1.
            std::string name = "/", value;
            for (size_t k = 1; k < nameLength; ++k)
                name += (char) ('a' + (int) (k % 26));
            for (size_t k = 0; k < valueLength; ++k)
                value += (char) ('0' + (int) (k % 10));
            const std::string read = value.empty() ? "<null>" : value;

            // In an Update frame the first segment starts at byte 8. After a lead of 1 + padding
            // bytes and ":7;", the name starts at 12 + padding, so paddings 0 to 15 put it at
            // bytes 12 to 27, each offset of a block of 16 once.
            for (size_t padding = 0; padding < 16; ++padding)
            {
                const std::string lead = "/" + std::string (padding, 'p');
                // The segment under test stands alone, last, or before another one, so its value
                // ends at the CR in the first two cases and at a ";" in the third. The lone case
                // does not depend on the padding.
                const Segments cases[] = {
                    { { name, read } },
                    { { lead, "7" }, { name, read } },
                    { { lead, "7" }, { name, read }, { "/z", "8" } },
                };
                for (const auto& segments : cases)
                {
                    XDorvanNumericMessage built;
                    ASSERT_TRUE (built.XinitializeMessage (V::XCMD_UPDATE));
                    for (const auto& [n, v] : segments)
                    {
                        const bool empty = v == "<null>";
                        built.XaddSegment (V::XCMD_UPDATE, n.data(), (int) n.size(), empty ? nullptr : v.data(),
                                           empty ? 0 : (int) v.size());
                    }
                    const auto frame = frameOf (built);
                    XDorvanNumericMessage parsed;
                    ASSERT_TRUE (parsed.XinterpretMessageBuffer (frame.data(), (int) frame.size()));
                    if (readAll (parsed) != segments && ++mismatches <= 5)
                        ADD_FAILURE() << "name " << nameLength << ", value " << valueLength << ", padding " << padding
                                      << ", segments " << segments.size();
                }
            }
        }
    // Covers 40 name lengths, 41 value lengths, 16 paddings and 3 arrangements, 78720 frames in
    // all.
    EXPECT_EQ (mismatches, 0);
}
