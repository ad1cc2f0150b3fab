// The files the project makes for its devices: "project.conf" with the
// project's name and its DSP devices, the size check of the saved project
// file and "TempProjectXML.zip", checked with the standard tools.
#include "ProjectFixture.h"
#include "core/app/XSystemSettings.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <unistd.h>

using namespace projecttest;
using morixtest::fakes::FakeNetworkDevice;

namespace
{
    // Runs a shell command; its standard output, or "exit N" appended when it failed.
    std::string run (const juce::String& command)
    {
        // Standard output is gathered as raw bytes with their counts, so text from the tools can
        // be compared whole, line ends included.
        std::string output;
        if (FILE* pipe = ::popen (command.toRawUTF8(), "r"))
        {
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread (buffer, 1, sizeof (buffer), pipe)) > 0)
                output.append (buffer, n);
            const int status = ::pclose (pipe);
            // The number is the wait status from pclose and not the plain exit code: on Linux, a
            // command that exits with 1 gives "exit 256". Callers compare the whole text, so a
            // failing command breaks the comparison even when it printed nothing.
            if (status != 0)
                output += "exit " + std::to_string (status);
        }
        return output;
    }

    // Makes a path one word for the shell. Inside single quotes only the quote itself is special,
    // so it is written as close, escaped quote, reopen: /tmp/it's becomes '/tmp/it'\''s'.
    juce::String quoted (const juce::File& file)
    {
        return "'" + file.getFullPathName().replace ("'", "'\\''") + "'";
    }

    // A file of exactly `size` bytes that takes no room on the disk.
    bool makeSparseFile (const juce::File& file, juce::int64 size)
    {
        // The old file goes first, so the new one starts empty and the truncate call only extends
        // it with a hole. The size is read back, because a file system that refuses the length
        // would make a limit test meaningless.
        file.deleteFile();
        return file.create().wasOk() && ::truncate (file.getFullPathName().toRawUTF8(), (off_t) size) == 0
            && file.getSize() == size;
    }

    class ProjectDeviceFilesTest : public ProjectFixture
    {
    protected:
        juce::File conf() const { return data.getChildFile ("project.conf"); }
        juce::File archive() const { return data.getChildFile ("TempProjectXML.zip"); }

        // Looks for the text anywhere in a captured line, so a time or level in front of the
        // message does not matter.
        bool logHas (const juce::String& text) const
        {
            for (const auto& line : log.lines())
                if (juce::String (line).contains (text))
                    return true;
            return false;
        }

        // Runs the device push with empty device lists, which leaves the archive step as the
        // visible effect. The tests judge the archive on disk and not the returned value.
        bool pack() { return project->XpackProjectForDevice (nullptr, {}, {}, {}, {}, {}, 0, 0); }

        // The log capture makes the test's HOME the data folder.
        juce::File data = morixtest::testHome();
    };
}

// One device per rule: a mapped DSP device shows its network id as twelve hex digits, an unmapped
// one of DSP kind shows twelve zeros, and the devices and the component of other kinds leave no
// line at all.
TEST_F (ProjectDeviceFilesTest, web_config_lists_the_dsp_devices_in_child_order)
{
    FakeNetworkDevice rack (0x00A1B2C3D4E5ull, "Rack");
    project->XsetName ("Show");
    auto* mapped = addDevice<FakeDorvanDSPDevice> (701008, "Main");
    mapped->mapTo (rack.physical.get());
    addDevice<XDorvanControlDevice> (701003, "Panel");         // not a DSP device
    addDevice<XKanduConsoleDevice> (200005, "Site console");    // a console, but not of the DSP kind
    addComponent ("Speaker", 0, 0);
    addDevice<XKanduConsoleDevice> (200001, "DSP console");     // DSP kind, not mapped
    // Longer-lived content under the final name shows that the file is replaced and not appended
    // to.
    conf().replaceWithText ("stale text that must go");

    ASSERT_TRUE (project->XgenerateProjectWebConfigFile());

    EXPECT_EQ (conf().loadFileAsString(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                          "<BERNOW>\n"
                                          "<PROJECT NAME=\"Show\">\n"
                                          "    <DEVICE ID=\"0x00A1B2C3D4E5\"></DEVICE>\n"
                                          "    <DEVICE ID=\"0x000000000000\"></DEVICE>\n"
                                          "</PROJECT>\n"
                                          "</BERNOW>\n");
    // xmllint prints nothing for a well-formed file, and its errors go to standard error, so 2>&1
    // is needed for the empty string to prove anything.
    EXPECT_EQ (run ("xmllint --noout " + quoted (conf()) + " 2>&1"), "");
    // Written through a temporary file beside it, which is gone.
    EXPECT_FALSE (data.getChildFile ("temp_project.conf").exists());
}

TEST_F (ProjectDeviceFilesTest, web_config_names_are_escaped_so_the_file_stays_well_formed)
{
    // Each pair is the name as set and the text expected inside the NAME attribute. Markup
    // characters become entities, while the two UTF-8 bytes of the accented letter pass through
    // unchanged.
    const struct
    {
        const char* name;
        const char* written;
    } cases[] = {
        { "Hall & Foyer", "Hall &amp; Foyer" },
        { "Rock <live>", "Rock &lt;live&gt;" },
        { "The \"Big\" Room", "The &quot;Big&quot; Room" },
        { "Caf\xc3\xa9", "Caf\xc3\xa9" },
    };
    for (const auto& c : cases)
    {
        project->XsetName (juce::String::fromUTF8 (c.name));
        ASSERT_TRUE (project->XgenerateProjectWebConfigFile()) << c.name;
        const auto text = conf().loadFileAsString();
        EXPECT_TRUE (text.contains ("<PROJECT NAME=\"" + juce::String::fromUTF8 (c.written) + "\">")) << c.name;
        EXPECT_EQ (run ("xmllint --noout " + quoted (conf()) + " 2>&1"), "") << c.name;
    }
}

TEST_F (ProjectDeviceFilesTest, web_config_that_cannot_be_made_is_logged_and_fails)
{
    // Two ways to fail: the final name is taken by a folder, or the setting that tells where to
    // write is empty.
    const struct
    {
        const char* name;
        bool folderInTheWay;
        bool noDataFolder;
    } cases[] = {
        { "a folder named project.conf", true, false },
        { "no data folder set", false, true },
    };
    for (const auto& c : cases)
    {
        log.clear();
        if (c.folderInTheWay)
            conf().createDirectory();
        if (c.noDataFolder)
            XSystemSettings::XgetSystemSettings().dataFolder.set ({});
        EXPECT_FALSE (project->XgenerateProjectWebConfigFile()) << c.name;
        // Put back straight after the call, before the log is read and before the next case.
        // conf() is not affected by the setting, as it works from the fixture's own copy of the
        // folder.
        XSystemSettings::XgetSystemSettings().dataFolder.set (data.getFullPathName());
        if (c.folderInTheWay)   // the log file lies in the data folder
            EXPECT_TRUE (logHas ("XProjectContainer::XgenerateProjectWebConfigFile: Cannot create web config file!"));
        // existsAsFile is false for a folder too, so this holds while the blocking folder is still
        // there; the next line removes it for the following case.
        EXPECT_FALSE (conf().existsAsFile()) << c.name;
        conf().deleteRecursively();
    }
}

TEST_F (ProjectDeviceFilesTest, saved_project_is_packed_as_its_one_entry)
{
    const auto target = morixtest::testHome().getChildFile ("Hall.pjxml");
    project->XsetName ("Hall");
    addDevice<FakeDorvanDSPDevice> (701008, "Main");
    // The order matters: the file is saved first, and then its path is given to the project,
    // because the pack step finds the file through that path.
    ASSERT_TRUE (project->XsaveProjectXML (target));
    project->XsetFilePath (target.getFullPathName());
    archive().replaceWithText ("an old archive");

    pack();

    ASSERT_TRUE (archive().existsAsFile());
    // The -Z1 listing has one bare entry name per line, so equality with a single line proves that
    // nothing of the old archive or any second entry is inside.
    const auto listing = run ("unzip -Z1 " + quoted (archive()));
    EXPECT_EQ (listing, "zipFile.zip\n");
    EXPECT_NE (run ("unzip -l " + quoted (archive())).find ("zipFile.zip"), std::string::npos);
    // Unpacks the entry to a pipe and compares it byte by byte with the saved file. cmp is silent
    // on equal input, and "same" is printed only when it succeeds.
    EXPECT_EQ (run ("unzip -p " + quoted (archive()) + " zipFile.zip | cmp - " + quoted (target) + " && echo same"),
               "same\n");
}

TEST_F (ProjectDeviceFilesTest, size_check_decides_whether_the_project_is_packed)
{
    const auto file = morixtest::testHome().getChildFile ("Big.pjxml");
    const auto folder = morixtest::testHome().getChildFile ("AFolder.pjxml");
    folder.createDirectory();
    const auto missing = morixtest::testHome().getChildFile ("Missing.pjxml");

    // The limit is inclusive: 52480000 bytes pass and 52480001 do not. In the last case the
    // message is the two texts with the size in bytes between them.
    const struct
    {
        const char* name;
        juce::String path;
        juce::int64 size;   // -1: leave the path as it is
        bool result;
        juce::String message;
        bool packed;
    } cases[] = {
        { "a folder", folder.getFullPathName(), -1, false, XgetMessageText (460) + folder.getFullPathName(), false },
        { "a missing file", missing.getFullPathName(), -1, false, XgetMessageText (460) + missing.getFullPathName(), false },
        { "exactly the limit", file.getFullPathName(), 52480000, true, XgetMessageText (463), true },
        { "one byte more", file.getFullPathName(), 52480001, false,
          XgetMessageText (461) + "52480001" + XgetMessageText (462), false },
    };
    for (const auto& c : cases)
    {
        // Only the two size cases create a file; the folder and the missing path must stay what
        // they are.
        if (c.size >= 0)
            ASSERT_TRUE (makeSparseFile (file, c.size)) << c.name;
        project->XsetFilePath (c.path);
        // An archive is put there before every case, so a refused project must also remove the old
        // one: existsAsFile has to be false afterwards, not merely unchanged.
        archive().replaceWithText ("an old archive");

        juce::String message;
        EXPECT_EQ (project->XcheckProjectFileSize (message), c.result) << c.name;
        EXPECT_EQ (message, c.message) << c.name;

        pack();
        EXPECT_EQ (archive().existsAsFile(), c.packed) << c.name;
        if (c.packed)
            EXPECT_EQ (run ("unzip -Z1 " + quoted (archive())), "zipFile.zip\n") << c.name;
    }
    file.deleteFile();
    // Pins the wording once, since the table builds its expected messages from the same lookup and
    // would also agree on wrong texts.
    EXPECT_TRUE (XgetMessageText (461).startsWith ("Warning : Project file size"));
}

TEST_F (ProjectDeviceFilesTest, project_never_saved_has_no_archive_and_touches_nothing)
{
    juce::String message;
    // Without a path the check passes but still leaves a warning, so the result alone does not
    // tell whether an archive will be made.
    EXPECT_TRUE (project->XcheckProjectFileSize (message));
    EXPECT_EQ (message, XgetMessageText (459));
    EXPECT_EQ (message, "Warning : No project file specified. Project backup will be skipped.");

    archive().replaceWithText ("left as it was");
    // Counted after the archive was written, so any temporary or new file left by the pack step
    // changes the number.
    const auto before = data.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    pack();
    EXPECT_EQ (archive().loadFileAsString(), "left as it was");
    EXPECT_EQ (data.getNumberOfChildFiles (juce::File::findFilesAndDirectories), before);
}
