/*
 * Checks how a module's parameter file is written and read back: the exact text of a good export,
 * the code and log line of failures, and which values a reader picks. An export first writes
 * temp_DSPParameter.xml in the data folder and then copies it to the target, so the failure tests
 * break one step at a time and look at both places. Stream tests call XwriteParameterData directly
 * and need no disk. The tests share one home folder and the process-wide data folder setting, so a
 * change to that setting has to be put back.
 */
#include "model/XModuleParameterFile.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "model/XModulePreset.h"
#include "support/FileSizeLimit.h"
#include "support/LogFileCapture.h"
#include "support/TestEnvironment.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace
{
    using Shape = XModuleParameterFile::ModuleShape;

    const juce::String logPrefix = "XCompilableComponent::XexportCurrentValueToFile: ";

    // Goes through the factory by class number so that the saved element carries DEF_ID 230000. Id
    // 1000 marks the preset that XreadCurrentValues looks for. One value is an integer and the
    // other a string with a character XML must escape, so both forms of DSP_V reach the file.
    std::unique_ptr<XModulePreset> currentValues()
    {
        std::unique_ptr<XModulePreset> preset (dynamic_cast<XModulePreset*> (XBaseObject::XcreateObject (230000, nullptr)));
        preset->XsetPresetID (1000);
        preset->XsetValueByAddress (3, 1, 0, 2, 10);
        preset->XsetValueByAddress (3, 0xFF, 1, 9, juce::String ("a<b"));
        return preset;
    }

    // The text comes from the same kind of helper call each time, so the tests check that a file
    // begins and ends with it but do not pin its bytes.
    juce::String fileHeader()
    {
        juce::MemoryOutputStream out;
        XUtility::XwriteXMLFileHeader (out, 12);
        return out.toString();
    }

    juce::String fileFooter()
    {
        juce::MemoryOutputStream out;
        XUtility::XwriteXMLFileFooter (out);
        return out.toString();
    }

    // Yields each captured line as level and text with a bar between them, the form errorLine
    // builds, so both sides can be compared directly.
    std::vector<std::string> errors (const morixtest::LogFileCapture& log)
    {
        return log.levelAndTextLines (true);
    }

    std::string errorLine (const juce::String& text) { return ("ERROR|" + text).toStdString(); }
}

TEST (XModuleParameterFile, ExportWritesTheFileThroughTheDataFolder)
{
    morixtest::LogFileCapture log;
    auto values = currentValues();
    const auto target = morixtest::testHome().getChildFile ("Saved").getChildFile ("Gain.xml");
    // The folder must exist first: a missing parent is not created by the export but ends in
    // DSP0008.
    ASSERT_TRUE (target.getParentDirectory().createDirectory());

    EXPECT_EQ (XModuleParameterFile::XexportToFile (target, { "Gain & Co", 2, 1, 3 }, *values), "");

    // The integer leaves VT out while the string carries VT 3, and channel 0xFF is written as the
    // unsigned 255. The ampersand in the name and the less-than sign in the value must come out as
    // entities, or the file would not parse.
    const auto expected = fileHeader()
        + "\n<DSP_PARAMETER DSP_DEF_NAME=\"Gain &amp; Co\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"3\">"
          "\n<PRESET DEF_ID=\"230000\" ID=\"1000\">"
          "\n<DSP_V MT=\"3\" C=\"1\" A=\"0\" P=\"2\" V=\"10\"></DSP_V>"
          "\n<DSP_V MT=\"3\" C=\"255\" A=\"1\" P=\"9\" VT=\"3\" V=\"a&lt;b\"></DSP_V>"
          "\n</PRESET>"
          "\n</DSP_PARAMETER>\n"
        + fileFooter();
    EXPECT_EQ (target.loadFileAsString(), expected);

    const auto temp = morixtest::testHome().getChildFile ("temp_DSPParameter.xml");
    EXPECT_EQ (temp.loadFileAsString(), expected) << "the temporary file stays";
    EXPECT_FALSE (target.getSiblingFile ("temp_Gain.xml").exists()) << "nothing is left beside the target";
    // Runs xmllint through the shell, so the tool has to be installed: a command that is not found
    // also returns a non-zero status. The quotes keep a path with spaces together as one argument.
    EXPECT_EQ (std::system (("xmllint --noout '" + target.getFullPathName() + "'").toRawUTF8()), 0);
    EXPECT_TRUE (errors (log).empty());

    // Exporting again replaces the file.
    values->XsetValueByAddress (3, 1, 0, 2, 11);
    // The target and the temporary file both remain from the first export, so this call has to
    // overwrite each of them.
    EXPECT_EQ (XModuleParameterFile::XexportToFile (target, { "Gain & Co", 2, 1, 3 }, *values), "");
    EXPECT_TRUE (target.loadFileAsString().contains ("V=\"11\""));
}

TEST (XModuleParameterFile, FailedExportsLeaveTheTargetAsItWas)
{
    struct Case
    {
        // Doubles as the name of the case's own folder under the home folder, so it must be unique
        // and valid as a folder name.
        const char* name;
        std::function<juce::File (const juce::File& home)> prepare;   // answers the target
        const char* code;
        bool logsCopyError;
    };
    const Case cases[] = {
        { "no data folder",
          [] (const juce::File& home)
          {
              // Changes a process-wide setting. The end of the loop body restores it; otherwise
              // the later cases would also stop at DSP0009.
              XSystemSettings::XgetSystemSettings().dataFolder.set ({});
              return home.getChildFile ("Old.xml");
          }, "DSP0009", false },
        { "temporary file cannot be made (a folder of its name)",
          [] (const juce::File& home)
          {
              // Creating the inner file makes its parent folders too, so the temporary file's name
              // now belongs to a folder. Since that folder is not empty, a plain, non-recursive
              // delete cannot clear it out of the way.
              morixtest::testHome().getChildFile ("temp_DSPParameter.xml").getChildFile ("inside").create();
              return home.getChildFile ("Old.xml");
          }, "DSP0009", false },
        { "target folder missing",
          [] (const juce::File& home) { return home.getChildFile ("missing").getChildFile ("New.xml"); },
          "DSP0008", true },
        { "target is a folder",
          [] (const juce::File& home)
          {
              // The file inside shows whether the folder was replaced or emptied: it must still
              // hold its text after the failed export.
              home.getChildFile ("Folder.xml").createDirectory();
              home.getChildFile ("Folder.xml").getChildFile ("kept.txt").replaceWithText ("kept");
              return home.getChildFile ("Folder.xml");
          }, "DSP0008", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto home = morixtest::testHome().getChildFile (c.name);
        ASSERT_TRUE (home.createDirectory());
        morixtest::LogFileCapture log;   // the data folder is the test's HOME
        const auto temp = morixtest::testHome().getChildFile ("temp_DSPParameter.xml");
        // Clears whatever an earlier case or test left under this name, file or folder, so that
        // each case starts without it.
        temp.deleteRecursively();
        const auto old = home.getChildFile ("Old.xml");
        ASSERT_TRUE (old.replaceWithText ("the user's file"));

        // Has to follow the log capture and the writing of Old.xml, because a case may clear the
        // data folder setting here.
        const auto target = c.prepare (home);
        auto values = currentValues();
        EXPECT_EQ (XModuleParameterFile::XexportToFile (target, { "Gain", 1, 1, 0 }, *values), c.code);

        EXPECT_EQ (old.loadFileAsString(), "the user's file");
        // Three outcomes are possible: a folder target keeps its content, a target that did not
        // exist is still absent, and a target that is Old.xml was already compared above.
        if (target.isDirectory())
            EXPECT_EQ (target.getChildFile ("kept.txt").loadFileAsString(), "kept");
        else if (target != old)
            EXPECT_FALSE (target.exists());
        EXPECT_EQ (home.findChildFiles (juce::File::findFilesAndDirectories, false, "temp_*").size(), 0)
            << "no copy left beside the target";
        XSystemSettings::XgetSystemSettings().dataFolder.set (morixtest::testHome().getFullPathName());
        temp.deleteRecursively();
        const auto lines = errors (log);
        // A DSP0009 failure ends before the copy and logs no error, while a DSP0008 failure logs
        // the failed copy exactly once.
        if (c.logsCopyError)
            EXPECT_EQ (lines, std::vector<std::string> { errorLine (logPrefix + "Error copying temp file") });
        else
            EXPECT_TRUE (lines.empty());
    }
}

// A full disk: the export fails with DSP0008 and its line, and the user's file stays whole.
TEST (XModuleParameterFile, AFullDiskLeavesTheTargetWhole)
{
    const auto target = morixtest::testHome().getChildFile ("Full").getChildFile ("Gain.xml");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    auto values = currentValues();
    // Writes the same shape and values as the export below, so the size in memory is the number of
    // bytes the file needs.
    juce::MemoryOutputStream whole;
    ASSERT_EQ (XModuleParameterFile::XwriteParameterData (whole, { "Gain", 1, 1, 0 }, *values), "");

    // Half of the file fits, or all but its last byte (the log's line fits too).
    ASSERT_GT (whole.getDataSize(), 400u);
    // A text of 480 bytes, for example, would give limits of 240 and 479. The check above for more
    // than 400 bytes keeps the smaller limit at 200 or more, which leaves room for the log line.
    for (rlim_t room : { (rlim_t) whole.getDataSize() / 2, (rlim_t) whole.getDataSize() - 1 })
    {
        SCOPED_TRACE (room);
        ASSERT_TRUE (target.replaceWithText ("the user's file"));
        morixtest::LogFileCapture log;
        // Filled by reference from inside the callback, so the callback has to run in this
        // process. Its own return value only shows that it ran to the end.
        juce::String code;
        EXPECT_EQ (morixtest::withFileSizeLimit (room, [&]
        {
            code = XModuleParameterFile::XexportToFile (target, { "Gain", 1, 1, 0 }, *values);
            return true;
        }), std::optional<bool> (true));
        EXPECT_EQ (code, "DSP0008");
        EXPECT_EQ (target.loadFileAsString(), "the user's file");
        EXPECT_EQ (errors (log), std::vector<std::string> { errorLine (logPrefix + "Error copying temp file") });
        // The one remaining entry is the target itself.
        EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
            << "no copy left beside the target";
    }
}

namespace
{
    // Takes a number of bytes, then refuses every write that does not fit.
    class ShortStream : public juce::MemoryOutputStream
    {
    public:
        explicit ShortStream (size_t limit) : room (limit) {}
        // A write is taken whole or not at all, and a refused one leaves the room unchanged. With
        // a limit of 10, a write of 6 passes and leaves 4, then 5 bytes are refused, yet a later
        // write of 4 would still pass.
        bool write (const void* data, size_t n) override
        {
            if (n > room)
                return false;
            room -= n;
            return juce::MemoryOutputStream::write (data, n);
        }
        size_t room;
    };
}

// Writes the file once without a limit to find where each part begins, then repeats the write with
// limits on both sides of these borders. The code returned must name the part in which the room
// ran out.
TEST (XModuleParameterFile, EachPartOfTheFileHasItsErrorCode)
{
    auto values = currentValues();
    const Shape shape { "Gain", 2, 1, 0 };
    juce::MemoryOutputStream whole;
    ASSERT_EQ (XModuleParameterFile::XwriteParameterData (whole, shape, *values), "");
    const auto text = whole.toString();
    const auto header = (size_t) fileHeader().getNumBytesAsUTF8();
    // The line break before an element belongs to that element's part, so it is included in the
    // search. indexOf counts characters, which serve as byte limits only while the text before
    // them is plain ASCII.
    const auto start = (size_t) text.indexOf ("\n<PRESET");
    const auto end = (size_t) text.indexOf ("\n</DSP_PARAMETER>");
    const auto footer = end + juce::String ("\n</DSP_PARAMETER>\n").getNumBytesAsUTF8();
    // Confirms the computed border: the closing tag with its two line breaks is 18 bytes, and what
    // follows must be exactly the footer.
    ASSERT_EQ (text.substring ((int) footer), fileFooter());

    struct Case { size_t limit; const char* code; const char* logLine; };
    // A limit equal to a border lets the part before it fit completely and refuses the next one.
    // So header - 1 still fails in the header with DSP0003, while header fails in the opening
    // element with DSP0004. A null log line means that the failure is reported by its code alone.
    const Case cases[] = {
        { 0, "DSP0003", "Error writing header" },
        { header - 1, "DSP0003", "Error writing header" },
        { header, "DSP0004", nullptr },
        { start - 1, "DSP0004", nullptr },
        { start, "DSP0005", nullptr },
        { end - 1, "DSP0005", nullptr },
        { end, "DSP0006", nullptr },
        { footer - 1, "DSP0006", nullptr },
        { footer, "DSP0007", "Error writing footer" },
        { (size_t) text.getNumBytesAsUTF8() - 1, "DSP0007", "Error writing footer" },
    };
    morixtest::LogFileCapture log;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.limit);
        log.clear();
        ShortStream out (c.limit);
        EXPECT_EQ (XModuleParameterFile::XwriteParameterData (out, shape, *values), c.code);
        // What was accepted must be an unbroken beginning of the file. Because the stream would
        // still take a smaller write after a refusal, a writer that carried on would leave a gap
        // and fail here.
        EXPECT_TRUE (text.startsWith (out.toString()));
        const auto expected = c.logLine != nullptr ? std::vector<std::string> { errorLine (logPrefix + c.logLine) }
                                                   : std::vector<std::string> {};
        EXPECT_EQ (errors (log), expected);
    }
}

TEST (XModuleParameterFile, FilesBesideTheTargetAreNotTouched)
{
    morixtest::LogFileCapture log;
    const auto target = morixtest::testHome().getChildFile ("Gain.xml");
    // Has the name a temporary copy beside the target might be given, so an export that worked
    // there would overwrite or delete it.
    const auto neighbour = morixtest::testHome().getChildFile ("temp_Gain.xml");
    ASSERT_TRUE (target.replaceWithText ("old"));
    ASSERT_TRUE (neighbour.replaceWithText ("the user's own file"));

    auto values = currentValues();
    EXPECT_EQ (XModuleParameterFile::XexportToFile (target, { "Gain", 1, 1, 0 }, *values), "");
    EXPECT_TRUE (target.loadFileAsString().contains ("DSP_DEF_NAME=\"Gain\""));
    EXPECT_EQ (neighbour.loadFileAsString(), "the user's own file");
    EXPECT_EQ (morixtest::testHome().findChildFiles (juce::File::findFiles, false, "temp_Gain*").size(), 1);
}

TEST (XModuleParameterFile, ErrorTextIsMessage71WithTheCode)
{
    // The first check ties the text to the message table, the second pins its wording and the line
    // break at the end.
    EXPECT_EQ (XModuleParameterFile::XgetInternalErrorText ("DSP0009"), XgetMessageText (71) + "DSP0009\n");
    EXPECT_EQ (XModuleParameterFile::XgetInternalErrorText ("DSP0008"), "Internal Error. Code=DSP0008\n");
}

TEST (XModuleParameterFile, ReadingFindsTheFirstCurrentValuesOfAMatchingElement)
{
    using R = XModuleParameterFile::ReadResult;
    const juce::String good = "<DSP_PARAMETER DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\">";
    const juce::String values1000 = "<PRESET ID=\"1000\"><DSP_V MT=\"3\" C=\"1\" A=\"0\" P=\"2\" V=\"77\"/></PRESET>";
    struct Case
    {
        const char* name;
        juce::String body;
        R result;
        int value;   // of (3, 1, 0, 2) when found
    };
    // The wanted shape is Gain with 2 inputs, 1 output and 0 aux. An element that fits but holds
    // no preset 1000 does not end the search: if a Mixer element follows, the answer is mismatch,
    // and if a fitting one with values follows, it is found. A missing NUM_AUX counts as 0 and
    // therefore fits.
    const Case cases[] = {
        { "match", good + values1000 + "</DSP_PARAMETER>", R::found, 77 },
        { "other presets first", good + "<PRESET ID=\"5\"/><PRESET ID=\"250\"/>" + values1000 + "</DSP_PARAMETER>", R::found, 77 },
        { "first current values win",
          good + values1000 + "<PRESET ID=\"1000\"><DSP_V MT=\"3\" C=\"1\" A=\"0\" P=\"2\" V=\"5\"/></PRESET></DSP_PARAMETER>",
          R::found, 77 },
        { "counts missing read as 0", "<DSP_PARAMETER DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\">"
                                      + values1000 + "</DSP_PARAMETER>", R::found, 77 },
        { "other definition", "<DSP_PARAMETER DSP_DEF_NAME=\"Mixer\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\">"
                              + values1000 + "</DSP_PARAMETER>", R::mismatch, 0 },
        { "other inputs", "<DSP_PARAMETER DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"3\" NUM_OUT_GROUP=\"1\">"
                          + values1000 + "</DSP_PARAMETER>", R::mismatch, 0 },
        { "other outputs", "<DSP_PARAMETER DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"2\">"
                           + values1000 + "</DSP_PARAMETER>", R::mismatch, 0 },
        { "other aux count", "<DSP_PARAMETER DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"1\">"
                             + values1000 + "</DSP_PARAMETER>", R::mismatch, 0 },
        { "only other presets", good + "<PRESET ID=\"0\"/><PRESET ID=\"199\"/></DSP_PARAMETER>", R::notFound, 0 },
        { "no element", "<OTHER/>", R::notFound, 0 },
        { "match without values, then a mismatch",
          good + "</DSP_PARAMETER><DSP_PARAMETER DSP_DEF_NAME=\"Mixer\">" + values1000 + "</DSP_PARAMETER>", R::mismatch, 0 },
        { "match without values, then a match", good + "</DSP_PARAMETER>" + good + values1000 + "</DSP_PARAMETER>",
          R::found, 77 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The body may hold several elements side by side, and XML allows only one root, so they
        // are wrapped.
        auto root = XUtility::XreadXmlText ("<BERNOW>" + c.body + "</BERNOW>", "test");
        ASSERT_NE (root, nullptr);
        // Declared before the result, which points to it as its parent, so the result is destroyed
        // first.
        XModulePreset parent;
        std::unique_ptr<XModulePreset> result;
        EXPECT_EQ (XModuleParameterFile::XreadCurrentValues (*root, { "Gain", 2, 1, 0 }, &parent, result), c.result);
        if (c.result == R::found)
        {
            ASSERT_NE (result, nullptr);
            EXPECT_EQ (result->XgetPresetID(), 1000);
            EXPECT_EQ (result->XgetParent(), &parent);
            juce::var value;
            EXPECT_TRUE (result->XgetValue (3, 1, 0, 2, value));
            EXPECT_EQ ((int) value, c.value);
            // A single value shows that the presets were not merged: only the first one with id
            // 1000 was read.
            EXPECT_EQ (result->XgetNumValues(), 1);
        }
        else
        {
            EXPECT_EQ (result, nullptr);
        }
    }
}
