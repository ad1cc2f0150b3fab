/*
 * Checks how generic protocol definitions are written as XML, both piece by piece to a stream and
 * as a whole user file that goes through a temporary file first. The fixture fills a library with
 * two custom protocols and an embedded one; the tests then compare exact bytes, log lines and what
 * is left on disk. Round-trip tests load the written file into a second library and compare the
 * two. The highest custom id is shared by all libraries, so it is reset around each test and
 * before each simulated restart.
 */
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "GenericProtocolTestSupport.h"
#include "../protocols/generic/GenericProtocolFixture.h"
#include "support/GenericProtocolCompare.h"
#include "support/FileSizeLimit.h"
#include <gtest/gtest.h>

namespace
{
    // Expected log texts. The footer export has two of them, because its end tag and its file
    // footer fail separately; update is only a prefix that each case completes.
    const std::string header = "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLHeader: Error writing header";
    const std::string protocolError = "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error writing protocol XML";
    const std::string endTag = "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing end tag";
    const std::string footer = "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing footer";
    const std::string update = "XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: ";

    // The exact text of a custom protocol written back.
    std::string writtenCustom (int id, const std::string& name)
    {
        // Starts with a newline and ends without one, so several definitions can be joined and the
        // closing library tag brings its own line break. The name goes in as it stands, twice, so
        // a caller must pass it already escaped.
        return "\n<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name + "\" DESC=\"about " + name
               + "\" CAT1=\"\" CAT2=\"\" MANUFACTURER=\"User Defined\" OEM=\"\" REGION=\"\" CUSTOM=\"TRUE\""
                 " REMOTE_PORT=\"23\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0a\">\n</DEFINITION>";
    }

    class XGenericProtocolExportTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XGenericProtocolDefinition::XresetHighestCustomID();
            // Only the first two are custom and may reach the user file; the embedded one shows
            // that a rewrite leaves it out.
            load (gptest::customDefinition (2500001, "Mine") + gptest::customDefinition (2500002, "Yours")
                  + "<DEFINITION ID=\"2000050\" NAME=\"Embedded\" TRANSPORT=\"1\" REMOTE_PORT=\"5\" FRAME_TYPE=\"4\"/>");
            // Drops whatever the load logged, so a test sees only the lines of its own operation.
            log.clear();
        }
        void TearDown() override { XGenericProtocolDefinition::XresetHighestCustomID(); }

        void load (const std::string& definitions)
        {
            // Loading adds to what the library already holds: a test that loads 2500003 after
            // SetUp ends up with three customs. A failed ASSERT leaves only this helper, not the
            // calling test.
            deftest::FixtureResources resources;
            resources.set ("Fixture_xml", deftest::libraryText (definitions));
            ASSERT_TRUE (library.XloadLibraryXML ("Fixture_xml"));
        }

        juce::File userFile() const { return morixtest::testHome().getChildFile ("ConfigXML/CustomGenericProtocolConf.xml"); }
        juce::File tempFile() const { return morixtest::testHome().getChildFile ("ConfigXML/temp_CustomGenericProtocolConf.xml"); }

        // The custom protocols in the library's id order.
        std::string customsInIndexOrder()
        {
            std::string text;
            // Follows the library's own list order instead of sorting, since the rewrite is
            // expected in that order. Names are escaped here because writtenCustom does not do it.
            for (int id : library.XgetDefinitionIDList())
                if (auto* d = dynamic_cast<XGenericProtocolDefinition*> (library.XgetDefinition (id)); d != nullptr && d->XisCustom())
                    text += writtenCustom (id, XUtility::XescapeXMLText (d->XgetName()).toStdString());
            return text;
        }

        deftest::LogCapture log;
        XGenericProtocolDefinitionLibrary library;
    };
}

TEST_F (XGenericProtocolExportTest, a_protocol_file_is_header_protocols_and_footer_byte_for_byte)
{
    gptest::RefusingStream out;
    EXPECT_TRUE (library.XexportGenericProtocolXMLHeader (&out));
    EXPECT_TRUE (library.XexportGenericProtocolXML (&out, 2500002));
    EXPECT_TRUE (library.XexportGenericProtocolXMLFooter (&out));
    // Only the requested id appears, although 2500001 is in the library too. The header ends with
    // a newline and the definition begins with one, which leaves an empty line between them.
    EXPECT_EQ (out.bytes, gptest::fileHeader() + "\n<LIBRARY>\n" + writtenCustom (2500002, "Yours") + "\n</LIBRARY>\n</BERNOW>");
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XGenericProtocolExportTest, what_an_export_of_one_id_gives)
{
    // A definition of another kind in the library.
    ASSERT_TRUE (library.XreplaceDefinition (77, new deftest::CountedDefinition (77, "PLAIN")));

    gptest::RefusingStream out;
    // An unknown id is a failure, while a definition of another kind counts as success with
    // nothing written.
    EXPECT_FALSE (library.XexportGenericProtocolXML (&out, 12345)) << "not in the library";
    EXPECT_TRUE (library.XexportGenericProtocolXML (&out, 77)) << "another kind";
    EXPECT_TRUE (out.bytes.empty());

    EXPECT_FALSE (library.XexportGenericProtocolXMLHeader (nullptr));
    EXPECT_FALSE (library.XexportGenericProtocolXML (nullptr, 2500001));
    EXPECT_FALSE (library.XexportGenericProtocolXMLFooter (nullptr));
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XGenericProtocolExportTest, every_failed_write_is_logged_and_the_stream_stays_with_the_caller)
{
    struct Case { const char* refuseAt; int operation; std::string line; };
    enum { exportHeader, exportProtocol, exportFooter, rewrite };
    // Each row names the text at which the stream refuses, the operation to run and the one log
    // line expected. The same refusal gives a different line in a rewrite than in a single export.
    const Case cases[] = {
        { "BERNOW_HEADER", exportHeader, header },
        { "<LIBRARY>", exportHeader, header },
        { "<DEFINITION", exportProtocol, protocolError },
        { "STOP_BYTES", exportProtocol, protocolError },
        { "</DEFINITION>", exportProtocol, protocolError },
        { "</LIBRARY>", exportFooter, endTag },
        { "</BERNOW>", exportFooter, footer },
        { "BERNOW_HEADER", rewrite, update + "Error writing header" },
        { "<LIBRARY>", rewrite, update + "Error writing header" },
        { "<DEFINITION", rewrite, update + "Error writing protocol XML" },
        { "</LIBRARY>", rewrite, update + "Error writing end tag" },
        { "</BERNOW>", rewrite, update + "Error writing footer" },
    };
    for (const auto& c : cases)
    {
        log.clear();
        // On the stack: an operation that deleted it would be caught here.
        gptest::RefusingStream out (c.refuseAt);
        // Starts as true, so only a false that comes from the operation itself meets the check
        // below.
        bool result = true;
        switch (c.operation)
        {
            case exportHeader: result = library.XexportGenericProtocolXMLHeader (&out); break;
            case exportProtocol: result = library.XexportGenericProtocolXML (&out, 2500001); break;
            case exportFooter: result = library.XexportGenericProtocolXMLFooter (&out); break;
            default: result = library.XwriteCustomGenericProtocolXML (out); break;
        }
        EXPECT_FALSE (result) << c.refuseAt;
        // Shows that the operation got as far as the marker, so the failure comes from the refused
        // write and not from an earlier exit.
        EXPECT_TRUE (out.refused) << c.refuseAt;
        EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error (c.line) }) << c.refuseAt;
        // Disarms the stream, so the last write can only fail if the operation damaged it.
        out.marker.clear();
        out.refused = false;
        EXPECT_TRUE (out.write ("x", 1)) << "still the caller's and usable";
    }
}

TEST_F (XGenericProtocolExportTest, the_rewrite_without_customs_is_an_empty_library)
{
    library.XclearDefinitions();
    load ("<DEFINITION ID=\"2000050\" NAME=\"Embedded\"/>");
    // The folder is missing at this point, so the rewrite has to create it along with the file.
    ASSERT_FALSE (userFile().getParentDirectory().exists()) << "a fresh HOME";

    EXPECT_TRUE (library.XupdateCustomGenericProtocolXML());
    EXPECT_EQ (userFile().loadFileAsString().toStdString(), gptest::fileHeader() + "\n<LIBRARY>\n\n</LIBRARY>\n</BERNOW>");
    EXPECT_FALSE (tempFile().exists());
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XGenericProtocolExportTest, the_rewrite_writes_the_customs_and_the_next_start_reads_them_back)
{
    load (gptest::customDefinition (2500003, "A &amp; B &quot;quoted&quot; &lt;x&gt;"));
    ASSERT_TRUE (library.XupdateCustomGenericProtocolXML());
    EXPECT_FALSE (tempFile().exists());

    const auto text = userFile().loadFileAsString().toStdString();
    EXPECT_EQ (text, gptest::fileHeader() + "\n<LIBRARY>\n" + customsInIndexOrder() + "\n</LIBRARY>\n</BERNOW>");
    EXPECT_NE (text.find ("NAME=\"A &amp; B &quot;quoted&quot; &lt;x&gt;\""), std::string::npos);

    juce::ChildProcess lint;
    ASSERT_TRUE (lint.start (juce::StringArray { "xmllint", "--noout", userFile().getFullPathName() }));
    // Reading all output waits for the process to end, so the exit code asked for next is final.
    const auto lintOutput = lint.readAllProcessOutput();
    EXPECT_EQ (lint.getExitCode(), 0u) << lintOutput;

    // The next start: the user file into an empty library.
    XGenericProtocolDefinition::XresetHighestCustomID();
    XGenericProtocolDefinitionLibrary next;
    EXPECT_TRUE (next.XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"));
    auto ids = next.XgetDefinitionIDList();
    // The list comes in the library's order, so it is sorted before it is compared with ascending
    // ids.
    ids.sort();
    EXPECT_EQ (ids, (juce::Array<int> { 2500001, 2500002, 2500003 }));
    for (int id : ids)
    {
        juce::MemoryOutputStream before, after;
        library.XgetDefinition (id)->XwriteXMLAttributes (before);
        next.XgetDefinition (id)->XwriteXMLAttributes (after);
        EXPECT_EQ (after.toString(), before.toString()) << id;
    }
    EXPECT_EQ (next.XgetDefinition (2500003)->XgetName(), "A & B \"quoted\" <x>");
    // The counter was reset before this load, so the value can only come from the ids read from
    // the file.
    EXPECT_EQ (XGenericProtocolDefinition::XgetHighestCustomID(), 2500003u);
}

TEST_F (XGenericProtocolExportTest, a_failed_rewrite_leaves_the_old_file_as_it_was)
{
    ASSERT_TRUE (library.XupdateCustomGenericProtocolXML());
    juce::MemoryBlock before;
    userFile().loadFileAsData (before);
    // Changes the library, so a rewrite that got through would alter the file and show up in the
    // comparison.
    load (gptest::customDefinition (2500009, "New"));

    // A folder in the temporary file's place cannot be replaced by a file.
    tempFile().getChildFile ("blocker").create();
    EXPECT_FALSE (library.XupdateCustomGenericProtocolXML());
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error (update + "Error creating temp file") });
    juce::MemoryBlock after;
    userFile().loadFileAsData (after);
    EXPECT_EQ (after, before);

    // A folder in the target's place: the move fails.
    tempFile().deleteRecursively();
    userFile().deleteFile();
    userFile().getChildFile ("blocker").create();
    log.clear();
    EXPECT_FALSE (library.XupdateCustomGenericProtocolXML());
    // With its own place free again the temporary file can be written, and the failure moves on to
    // the last step.
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error (update + "Error copying temp file") });
    EXPECT_TRUE (userFile().getChildFile ("blocker").existsAsFile());
}

TEST_F (XGenericProtocolExportTest, a_protocol_with_every_element_survives_the_user_file)
{
    // Texts with "&", "<" and '"' in every text attribute.
    load (gentest::everyElementProtocol (2500004));
    ASSERT_TRUE (library.XupdateCustomGenericProtocolXML());

    juce::ChildProcess lint;
    ASSERT_TRUE (lint.start (juce::StringArray { "xmllint", "--noout", userFile().getFullPathName() }));
    const auto lintOutput = lint.readAllProcessOutput();
    EXPECT_EQ (lint.getExitCode(), 0u) << lintOutput;

    XGenericProtocolDefinition::XresetHighestCustomID();
    XGenericProtocolDefinitionLibrary next;
    ASSERT_TRUE (next.XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"));
    auto* before = dynamic_cast<XGenericProtocolDefinition*> (library.XgetDefinition (2500004));
    auto* after = dynamic_cast<XGenericProtocolDefinition*> (next.XgetDefinition (2500004));
    ASSERT_NE (before, nullptr);
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (after->XgetName(), "Every & <\"");
    // An empty text means that no difference was found.
    EXPECT_EQ (morixtest::XfirstDescriptionDifference (before->XgetProtocolDescription(), after->XgetProtocolDescription(),
                                                       morixtest::XDescriptionCompare::XWrittenAndRead), "");
    EXPECT_TRUE (log.lines().empty());
}

// A full disk (only part of the file fits; the log's line fits too): the
// rewrite fails with its line and the old file stays whole.
TEST_F (XGenericProtocolExportTest, a_rewrite_on_a_full_disk_leaves_the_old_file_whole)
{
    ASSERT_TRUE (library.XupdateCustomGenericProtocolXML());
    juce::MemoryBlock before;
    userFile().loadFileAsData (before);
    // Keeps the smaller limit below, half the old size, at 300 bytes or more.
    ASSERT_GT (before.getSize(), 600u);
    // One more protocol makes the new file longer than the old one, so even a limit of the full
    // old size is too small.
    load (gptest::customDefinition (2500009, "New"));

    for (rlim_t room : { (rlim_t) before.getSize() / 2, (rlim_t) before.getSize() })
    {
        SCOPED_TRACE (room);
        log.clear();
        // The optional must hold false: the rewrite ran under the limit and reported failure. An
        // empty optional would not be equal.
        EXPECT_EQ (morixtest::withFileSizeLimit (room, [this] { return library.XupdateCustomGenericProtocolXML(); }),
                   std::optional<bool> (false));
        // Both limits end in the footer's line alone, even though half the old size is used up
        // well before the footer's bytes.
        EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error (update + "Error writing footer") });
        juce::MemoryBlock after;
        userFile().loadFileAsData (after);
        EXPECT_EQ (after, before);
    }
}
