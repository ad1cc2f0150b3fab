// The project file: layout and round trip, the checks before a save and
// their boxes, the three backups, the temporary file and the atomic
// replacement of the target, the device-id maps, loading, the Lua driver
// checks, and damaged or hostile files.
#include "ProjectFixture.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XXmlPlainReader.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "records/XUniqueAudioIOBufferID.h"
#include "records/XUniqueLogicIOBufferID.h"
#include "support/FileSizeLimit.h"
#include "support/HostileXml.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>

using namespace projecttest;

namespace
{
    // Writes through to the file until `limit` bytes were offered, then
    // refuses; with `dropAll` it takes every byte but writes none of them
    // (as a full disk that accepted the buffer and failed on the flush).
    class FaultyFileStream : public juce::OutputStream
    {
    public:
        // An existing file is opened by FileOutputStream at its end, for appending. The rewind and
        // truncate drop what an earlier run left, so the bytes on disk are those of this stream
        // alone.
        FaultyFileStream (const juce::File& file, juce::int64 byteLimit, bool dropEverything)
            : inner (file), limit (byteLimit), dropAll (dropEverything)
        {
            inner.setPosition (0);
            inner.truncate();
        }
        void flush() override { inner.flush(); }
        // Refuses to seek, so the bytes counted in position follow one another without gaps and
        // the limit can be reached at a known place in the output.
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return position; }
        bool write (const void* data, size_t size) override
        {
            // A block that would cross the limit is refused whole, and position stays where it
            // was. With a limit of 10 and 8 bytes taken, a block of 3 gives 11 and is refused,
            // while a block of 2 gives exactly 10 and still passes.
            if (position + (juce::int64) size > limit)
                return false;
            // Counted before the write and also when the bytes are dropped, so a caller comparing
            // getPosition with what it wrote sees a complete stream even though the file stays
            // empty.
            position += (juce::int64) size;
            return dropAll || inner.write (data, size);
        }

    private:
        juce::FileOutputStream inner;
        juce::int64 limit;
        bool dropAll;
        juce::int64 position = 0;
    };

    // Installs an opener for the temporary file as long as the object lives. The opener is set
    // through a static call, not on one project, so it has to be taken out again before other code
    // saves. The destructor sets an empty opener and does not restore an earlier one: two of these
    // must not be nested.
    struct ScopedStreamOpener
    {
        explicit ScopedStreamOpener (XProjectContainer::XStreamOpener opener)
        {
            XProjectContainer::XsetTemporaryStreamOpener (std::move (opener));
        }
        ~ScopedStreamOpener() { XProjectContainer::XsetTemporaryStreamOpener ({}); }
    };

    class ProjectFileTest : public ProjectFixture
    {
    protected:
        juce::File target = morixtest::testHome().getChildFile ("Show.pjxml");
        // The suffix follows the whole file name, extension included: backup (1) is
        // Show.pjxml_Backup_1. Number 1 is the newest, 3 the oldest.
        juce::File backup (int n) const { return juce::File (target.getFullPathName() + "_Backup_" + juce::String (n)); }

        // Finds the text anywhere in any line held so far, so a line from an earlier step of the
        // same test matches too. Where that matters, clear the log before the step.
        bool logHas (const juce::String& text) const
        {
            for (const auto& line : log.lines())
                if (juce::String (line).contains (text))
                    return true;
            return false;
        }

        // A line of exactly this text at the error level (the level object creation logs its refusals at).
        bool errorLogged (const juce::String& text) const
        {
            // Trimmed on both sides of the comparison, here and where the line is split, so
            // padding around the level name does not matter.
            const auto level = XUtility::XgetLogLevelName (XUtility::XLOG_ERROR).trim();
            for (const auto& line : log.lines())
            {
                const juce::String l (line);
                // Splits at the first bar: what stands before it is the level, all the rest is the
                // text. The text is compared untrimmed, so a bar within it survives and an extra
                // space makes the line differ.
                if (l.upToFirstOccurrenceOf ("|", false, false).trim() == level && l.fromFirstOccurrenceOf ("|", false, false) == text)
                    return true;
            }
            return false;
        }

        // A project with something of every kind it holds.
        void fill (XProjectContainer& p)
        {
            p.XsetName ("Show");
            // The ampersand has to be escaped on writing, or the file would not be well-formed
            // XML.
            p.XsetCompanyName ("A & B");
            // The note is stored as an attribute, where XML turns a raw line break into a space on
            // reading. The break survives the round trip only if it is written as a character
            // reference.
            p.XsetNote ("first line\nsecond");
            // Goes in before the other component. The test of the failed temporary file casts the
            // first child of the project to XComponent to look at its modified flag.
            auto* dsp = XBaseObject::XcreateObject (701008, &p);
            dynamic_cast<XNamedComponent*> (dsp)->XsetName ("Main DSP");
            p.XaddChild (dsp);
            auto* component = XBaseObject::XcreateObject (70001, &p);
            p.XaddChild (component);
            p.XgetPresetContainer()->XaddProjectPresetData (1, "Morning", false);
            // The schedule entry is created over the same container it is then added to, as is the
            // schematic's component below. Project, presets, schedule and schematic each have
            // something to write this way.
            p.XgetScheduleContainer()->XaddChild (XBaseObject::XcreateObject (78103, p.XgetScheduleContainer()));
            p.XgetControlSchematic()->XaddChild (XBaseObject::XcreateObject (70001, p.XgetControlSchematic()));
        }
    };
}

// Saves a filled project, then checks the bytes in four ways: against the separate writers, with
// an outside XML checker, through both readers, and by a load followed by a second save. Later
// steps use the file and the loaded project of the earlier ones, so their order matters.
TEST_F (ProjectFileTest, file_holds_header_project_and_footer_and_reads_back_to_the_same_bytes)
{
    fill (*project);
    ASSERT_TRUE (project->XsaveProjectXML (target));
    const auto text = target.loadFileAsString();
    juce::MemoryOutputStream header;
    // The 4 is the file type put into the header; XcheckXMLFileHeader has to return the same
    // number from the saved file.
    ASSERT_TRUE (XUtility::XwriteXMLFileHeader (header, 4));
    juce::MemoryOutputStream footer;
    ASSERT_TRUE (XUtility::XwriteXMLFileFooter (footer));
    EXPECT_EQ (text, header.toString() + written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); })
                         + footer.toString());
    juce::String app, version;
    int edition = -1;
    EXPECT_EQ (XUtility::XcheckXMLFileHeader (target, app, version, edition), 4);

    juce::ChildProcess lint;
    // Needs xmllint on the machine that runs the tests. Its messages go into the failure text
    // below, so the place of a malformed element can be read from the test output.
    ASSERT_TRUE (lint.start (juce::StringArray { "xmllint", "--noout", target.getFullPathName() }));
    // Read to the end before waiting for the exit: a process whose output pipe is full blocks
    // until somebody reads it.
    const auto lintOutput = lint.readAllProcessOutput();
    lint.waitForProcessToFinish (60000);
    EXPECT_EQ (lint.getExitCode(), 0u) << lintOutput;

    // What the program writes is read the quick way, to the framework's tree.
    const std::string bytes = text.toStdString();
    auto quick = XXmlPlainReader::Xread (bytes.data(), bytes.size());
    ASSERT_NE (quick, nullptr);
    auto parsed = juce::XmlDocument::parse (text);
    ASSERT_NE (parsed, nullptr);
    // The false keeps the order of attributes in the comparison, so the two trees must agree in
    // that as well as in names, values and nesting.
    EXPECT_TRUE (quick->isEquivalentTo (parsed.get(), false));

    auto loaded = make<XProjectContainer> (130001);
    juce::String message;
    ASSERT_TRUE (loaded->XloadProjectXML (target.getFullPathName(), message));
    EXPECT_EQ (loaded->XgetFilePath(), target.getFullPathName());
    // Loading builds the project through the same objects an edit would touch, yet must not leave
    // it marked as changed.
    EXPECT_FALSE (loaded->XisModified());
    // The loaded project is written to a second file and compared as a whole. Anything a load
    // drops, reorders or alters among the written values shows up here as a difference from the
    // first file.
    const auto second = morixtest::testHome().getChildFile ("Second.pjxml");
    ASSERT_TRUE (loaded->XsaveProjectXML (second));
    EXPECT_EQ (second.loadFileAsString(), text);

    // XsaveProject writes to the stored path.
    loaded->XsetNote ("changed");
    // The stored path is the one given to the load. The save to Second.pjxml in between has not
    // moved it, which is why the change is looked for in the target.
    ASSERT_TRUE (loaded->XsaveProject());
    EXPECT_TRUE (target.loadFileAsString().contains ("NOTE=\"changed\""));
}

namespace
{
    // One row of the save checks: what fails, which button the user presses, and what must come of
    // it. The kind and title are compared only in rows that expect one box, so in the first row
    // they are mere fillers.
    struct CheckCase
    {
        const char* name;
        // One fake device is made for each pair. In this table code 1 stands for a warning and
        // code 2 for an error.
        std::vector<std::pair<int, const char*>> deviceFailures;   // code, message
        bool logicLoop;                                          // the control logic is an invalid sequence
        int answer;                                              // 1 first button, 0 last
        bool saved;
        int boxes;
        XDialogs::Kind kind;
        const char* title;
    };
}

// Runs each row with a project and a target of its own content. Taking the row with a device error
// among warnings: codes 1 and 2 lead to one box of the warning kind holding both texts, answer 1
// saves, and the old content moves to backup 1.
TEST_F (ProjectFileTest, checks_before_saving_ask_about_warnings_and_warn_about_errors)
{
    const CheckCase cases[] = {
        { "nothing fails", {}, false, 0, true, 0, XDialogs::Kind::info, "" },
        { "warnings, Ok", { { 1, "first warning" }, { 1, "second warning" } }, false, 1, true, 1, XDialogs::Kind::question,
          "Please Select" },
        { "warnings, Cancel", { { 1, "first warning" } }, false, 0, false, 1, XDialogs::Kind::question, "Please Select" },
        // Errors are warned about; Ok keeps the unfinished work as it stands, Cancel keeps the old file.
        { "a device error among warnings, Ok", { { 1, "first warning" }, { 2, "an error" } }, false, 1, true, 1,
          XDialogs::Kind::warning, "Warning Detected." },
        { "a device error, Cancel", { { 2, "an error" } }, false, 0, false, 1, XDialogs::Kind::warning,
          "Warning Detected." },
        { "control-logic error, Ok", {}, true, 1, true, 1, XDialogs::Kind::warning, "Warning Detected." },
        { "control-logic error among warnings, Cancel", { { 1, "first warning" } }, true, 0, false, 1,
          XDialogs::Kind::warning, "Warning Detected." },
    };
    for (const auto& c : cases)
    {
        target.replaceWithText ("old content");
        // The rows share one target, so a backup left by a saved row would spoil the check in a
        // cancelled row that none was made.
        for (int n = 1; n <= 3; ++n)
            backup (n).deleteFile();
        auto p = make<XProjectContainer> (130001);
        for (const auto& [code, text] : c.deviceFailures)
        {
            // The cast result is used unchecked, so id 900001 must give the fake here. The fake
            // then reports whatever result is set on it below when the save runs its checks.
            auto* device = dynamic_cast<FakeDanteDevice*> (XBaseObject::XcreateObject (900001, p.get()));
            device->checkPasses = false;
            device->checkCode = code;
            device->checkMessage = juce::String (text) + "\n";
            p->XaddChild (device);
        }
        if (c.logicLoop)
            addLogicLoop (*p);

        // Gives the row's answer to the boxes that open and keeps each request for the comparisons
        // below. It has to exist before the save starts.
        DialogScript dialogs (c.answer);
        EXPECT_EQ (p->XsaveProjectXML (target), c.saved) << c.name;
        // Not saved here means the user said no: nothing failed.
        EXPECT_EQ (p->XwasLastSaveDeclined(), ! c.saved) << c.name;
        // An ASSERT, since front() below needs the request to be there. It also holds all failures
        // of a row to a single box, however many devices report one.
        ASSERT_EQ ((int) dialogs.requests.size(), c.boxes) << c.name;
        // The checks may make a buffer id object current while they run. None may still be current
        // once the save returns, whether the user accepted or cancelled.
        EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), nullptr) << c.name;
        EXPECT_EQ (XUniqueLogicIOBufferID::XgetCurrent(), nullptr) << c.name;
        if (c.boxes == 1)
        {
            const auto& box = dialogs.requests.front();
            EXPECT_EQ (box.title, c.title) << c.name;
            EXPECT_EQ (box.buttons, juce::StringArray ("Ok", "Cancel")) << c.name;
            // Any kind but warning is taken to want the question icon. That is enough here because
            // the rows with a box use just those two kinds.
            EXPECT_EQ (XDialogs::XgetIcon (box), c.kind == XDialogs::Kind::warning ? juce::MessageBoxIconType::WarningIcon
                                                                                    : juce::MessageBoxIconType::QuestionIcon)
                << c.name;
            for (const auto& [code, text] : c.deviceFailures)
                EXPECT_TRUE (box.message.contains (text)) << c.name;
            // Compares two truth values, so it also fails when the logic error is shown for a row
            // without a loop.
            EXPECT_EQ (box.message.contains ("Internal Error. Code=CTL0002\n"), c.logicLoop) << c.name;
        }
        if (c.saved)
        {
            EXPECT_TRUE (target.loadFileAsString().contains ("<PROJECT")) << c.name;
            EXPECT_EQ (backup (1).loadFileAsString(), "old content") << c.name;
        }
        else
        {
            EXPECT_EQ (target.loadFileAsString(), "old content") << c.name;
            EXPECT_FALSE (backup (1).exists()) << c.name;
        }
    }
}

// The first save finds no target and so has nothing to back up. Each later one moves the backups
// up by one and puts the previous target at number 1. After save 4 the slots hold versions 3, 2
// and 1; save 5 drops version 1 and leaves 4, 3 and 2.
TEST_F (ProjectFileTest, three_backups_keep_the_previous_versions)
{
    for (int version = 1; version <= 5; ++version)
    {
        project->XsetNote ("version " + juce::String (version));
        ASSERT_TRUE (project->XsaveProjectXML (target));
        // Version 4 is the first save after which all three slots are filled, and the last at
        // which version 1 still exists.
        if (version == 4)
        {
            EXPECT_TRUE (backup (1).loadFileAsString().contains ("version 3"));
            EXPECT_TRUE (backup (2).loadFileAsString().contains ("version 2"));
            EXPECT_TRUE (backup (3).loadFileAsString().contains ("version 1"));
        }
    }
    EXPECT_TRUE (target.loadFileAsString().contains ("version 5"));
    EXPECT_TRUE (backup (1).loadFileAsString().contains ("version 4"));
    EXPECT_TRUE (backup (2).loadFileAsString().contains ("version 3"));
    EXPECT_TRUE (backup (3).loadFileAsString().contains ("version 2"));
    EXPECT_FALSE (backup (4).exists());

    // The backups are files of their own: the target written over in place
    // (as another program may do) leaves them as they were.
    {
        // A stream rewrites the very file on disk. replaceWithText would put a new file in its
        // place, and a backup that merely shared its data with the target, as a hard link does,
        // would go unnoticed.
        juce::FileOutputStream inPlace (target);
        ASSERT_TRUE (inPlace.openedOk());
        inPlace.setPosition (0);
        inPlace.truncate();
        inPlace.writeText ("edited elsewhere", false, false, nullptr);
    }
    EXPECT_EQ (target.loadFileAsString(), "edited elsewhere");
    // 5 - n gives the version expected in slot n: 4 for backup 1, 3 for backup 2 and 2 for backup
    // 3.
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE (backup (n).loadFileAsString().contains ("version " + juce::String (5 - n))) << n;
}

// Adds five devices and one plain component, saves once, and compares the maps handed to the two
// fakes with maps written out by hand. The fourth map, of generic parameters, is checked by size
// and by two of its entries.
TEST_F (ProjectFileTest, every_device_receives_the_four_maps)
{
    morixtest::fakes::FakeNetworkDevice network (0x0011223344556677ull, "Rack");
    auto* dsp = addDevice<FakeDorvanDSPDevice> (701008, "Dsp");
    auto* byIP = addDevice<FakeDanteDevice> (900004, "By IP");
    auto* consoleDSP = addDevice<XKanduConsoleDevice> (200001, "Console DSP");
    auto* consoleSM = addDevice<XKanduConsoleDevice> (200005, "Console SM");
    auto* panel = addDevice<XDorvanControlDevice> (701003, "Panel");
    ASSERT_TRUE (dsp && byIP && consoleDSP && consoleSM && panel);
    auto* control = morixtest::fakes::addControl (*morixtest::fakes::addPage<XDorvanControlPanelContainer> (*panel, "Page"));
    // A component that is no device: it must not appear in a map, so the sizes below stay at five.
    addComponent ("Not a device", 0, 0);
    dsp->mapTo (network.physical.get());
    byIP->XsetControlIP ("10.1.2.3");
    byIP->mapTo (network.physical.get());   // mapped too: the control IP wins for a CTL_MAP device
    // The one device with generic parameters. The others must still get an entry in that map, with
    // a null pointer.
    byIP->genericParameters = std::make_unique<XDeviceGenericParameterID>();

    ASSERT_TRUE (project->XsaveProjectXML (target));
    const auto id = [] (XBaseObject* o) { return o->XgetComponentID(); };
    const std::map<juce::uint16, juce::uint64> targets { { id (dsp), 0x0011223344556677ull },
                                                         { id (byIP), 0x0F0000000A010203ull },
                                                         { id (consoleDSP), 0 },
                                                         { id (consoleSM), 0 },
                                                         { id (panel), 0 } };
    // Of the five devices only the two DSPs belong in this map, and the unmapped one is kept with
    // target 0 instead of being left out.
    const std::map<juce::uint16, juce::uint64> dspTargets { { id (dsp), 0x0011223344556677ull }, { id (consoleDSP), 0 } };
    const std::map<juce::uint16, int> dspTypes { { id (dsp), 3 }, { id (consoleDSP), 0 } };

    // The consoles are in the maps; the fakes among the devices show what each device received.
    for (auto* device : std::initializer_list<morixtest::fakes::FakeSaveBehaviour*> { dsp, byIP })
    {
        // One save hands the maps over once. More than one entry would mean that devices are told
        // repeatedly.
        ASSERT_EQ (device->receivedMaps.size(), 1u);
        const auto& maps = device->receivedMaps.front();
        EXPECT_EQ (maps.deviceTargets, targets);
        EXPECT_EQ (maps.dspTargets, dspTargets);
        EXPECT_EQ (maps.dspTypes, dspTypes);
        ASSERT_EQ (maps.genericParameters.size(), 5u);
        // The pointer itself is compared: the map refers to the device's own object, not to a copy
        // of it.
        EXPECT_EQ (maps.genericParameters.at (id (byIP)), byIP->genericParameters.get());
        EXPECT_EQ (maps.genericParameters.at (id (panel)), nullptr);
    }
    // The controller's panels took the device map after the save.
    ASSERT_EQ (control->mappedWith.size(), 1u);
    // The control recorded its map with int keys and signed 64-bit values, so the expected targets
    // are converted to those types before the comparison.
    std::map<int, juce::int64> seen;
    for (const auto& [component, device] : targets)
        seen[component] = (juce::int64) device;
    EXPECT_EQ (control->mappedWith[0], seen);
}

namespace
{
    // One way for the temporary file to fail, and the log line that must name the step. An empty
    // prepare leaves the place of the temporary file free.
    struct TempCase
    {
        const char* name;
        std::function<void (const juce::File& temp)> prepare;
        juce::int64 limit;   // bytes the stream takes; -1 the real stream
        bool dropAll;
        const char* logLine;
    };
}

// Makes the save fail at each stage of writing the temporary file in turn. Every time the target,
// its backup and the modified flag must be as before. Then one save with a working stream shows
// that the earlier failures left nothing behind that hinders it.
TEST_F (ProjectFileTest, a_failed_temporary_file_leaves_target_and_backups_alone)
{
    fill (*project);
    const auto temp = XProjectContainer::XgetTemporaryFile();
    EXPECT_EQ (temp, morixtest::testHome().getChildFile ("temp_Project.xml"));

    juce::MemoryOutputStream header;
    XUtility::XwriteXMLFileHeader (header, 4);
    const auto headerSize = (juce::int64) header.getDataSize();
    const auto element = written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); });
    // Counted in UTF-8 bytes, because the limit of the stream is in bytes and a character may take
    // more than one.
    const auto elementSize = (juce::int64) element.getNumBytesAsUTF8();

    // The limits are placed by the sizes of the parts. With a header of 100 bytes and a project of
    // 1000 they would be 50, 600 and 1100. The last lets header and project through exactly, since
    // reaching the limit is allowed, and refuses the first byte of the footer. In the last row the
    // limit is far out of reach and the bytes are lost instead.
    const TempCase cases[] = {
        { "a folder in the way", [] (const juce::File& t) { t.createDirectory(); }, -1, false,
          "XProjectContainer::XsaveProjectXML: Error creating temp file" },
        { "refused in the header", {}, headerSize / 2, false, "XProjectContainer::XsaveProjectXML: Error writing header" },
        { "refused in the project", {}, headerSize + elementSize / 2, false,
          "XProjectContainer::XsaveProjectXML: Error writing project XML" },
        { "refused in the footer", {}, headerSize + elementSize, false,
          "XProjectContainer::XsaveProjectXML: Error writing footer" },
        { "lost on the way to the disk", {}, 1 << 30, true, "XProjectContainer::XsaveProjectXML: Error writing temp file to disk" },
    };
    for (const auto& c : cases)
    {
        target.replaceWithText ("old content");
        backup (1).replaceWithText ("older content");
        // Recursive, because the first row leaves a folder at this path, which would make the
        // following rows fail at the wrong step.
        temp.deleteRecursively();
        if (c.prepare)
            c.prepare (temp);
        // Declared outside the condition so that the opener stays installed during the save. It
        // goes at the end of the round, before the row it refers to does.
        std::unique_ptr<ScopedStreamOpener> opener;
        if (c.limit >= 0)
            opener = std::make_unique<ScopedStreamOpener> ([&c] (const juce::File& file)
            {
                return std::make_unique<FaultyFileStream> (file, c.limit, c.dropAll);
            });
        // Set anew for each row, so that the check below proves that a failed save does not clear
        // the flag.
        project->XsetModified (true);
        EXPECT_FALSE (project->XsaveProjectXML (target)) << c.name;
        // A failure must not look like a user who pressed Cancel; a caller can tell the two apart
        // by this value alone.
        EXPECT_FALSE (project->XwasLastSaveDeclined()) << c.name;
        EXPECT_TRUE (logHas (c.logLine)) << c.name;
        EXPECT_EQ (target.loadFileAsString(), "old content") << c.name;
        EXPECT_EQ (backup (1).loadFileAsString(), "older content") << c.name;
        // Had the backups been shifted before the temporary file was complete, the older content
        // would now be here.
        EXPECT_FALSE (backup (2).exists()) << c.name;
        EXPECT_TRUE (project->XisModified()) << c.name;
    }

    temp.deleteRecursively();
    juce::File opened;
    {
        // The stream now has room for everything and writes through. The opener serves here to
        // record which path the save opens.
        ScopedStreamOpener passThrough ([&opened] (const juce::File& file)
        {
            opened = file;
            return std::make_unique<FaultyFileStream> (file, 1 << 30, false);
        });
        ASSERT_TRUE (project->XsaveProjectXML (target));
    }
    // The file was written in the data folder and then moved over the target.
    EXPECT_EQ (opened, temp);
    EXPECT_FALSE (temp.exists());
    EXPECT_EQ (target.loadFileAsString(), written ([&] (auto& o) { return XUtility::XwriteXMLFileHeader (o, 4); })
                                              + element + written ([&] (auto& o) { return XUtility::XwriteXMLFileFooter (o); }));
    EXPECT_EQ (backup (1).loadFileAsString(), "old content");
    EXPECT_FALSE (project->XisModified());
    // A successful save clears the flag in the parts of the project too, not just on the project
    // itself.
    EXPECT_FALSE (project->XgetPresetContainer()->XisModified());
    EXPECT_FALSE (dynamic_cast<XComponent*> (project->XgetChildren()[0])->XisModified());
    // Nothing is left beside the target.
    EXPECT_FALSE (target.getSiblingFile ("temp_Show.pjxml").exists());
}

// A full disk: the temporary file comes out short, and neither the target nor
// its backups change.
TEST_F (ProjectFileTest, a_full_disk_leaves_target_and_backups_whole)
{
    fill (*project);
    const auto element = written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); });
    // The size of the project element alone. The whole file is larger by the header and the
    // footer, so a limit of exactly this size still cannot hold it.
    const auto size = (rlim_t) element.getNumBytesAsUTF8();
    // The log (in the same folder) must keep room for its own line.
    const auto least = (rlim_t) XUtility::XgetLogFile().getSize() + 1024;
    ASSERT_LT (least, size);
    // The first round stops the file well before its end, the second within its last bytes. With
    // an element of 6000 bytes and a log of 500, least is 1524 and the rooms are 3000 and 6000.
    for (rlim_t room : { std::max (size / 2, least), size })
    {
        SCOPED_TRACE (room);
        target.replaceWithText ("old content");
        backup (1).replaceWithText ("older content");
        project->XsetModified (true);
        // The comparison is with an optional holding false. An empty result would differ from it,
        // so the save must have run to its end under the limit and reported the failure itself.
        EXPECT_EQ (morixtest::withFileSizeLimit (room, [&] { return project->XsaveProjectXML (target); }),
                   std::optional<bool> (false));
        EXPECT_TRUE (logHas ("XProjectContainer::XsaveProjectXML: Error writing temp file to disk"));
        EXPECT_EQ (target.loadFileAsString(), "old content");
        EXPECT_EQ (backup (1).loadFileAsString(), "older content");
        EXPECT_FALSE (backup (2).exists());
        EXPECT_TRUE (project->XisModified());
    }
}

TEST_F (ProjectFileTest, a_data_folder_on_another_file_system_still_replaces_the_target_whole)
{
    // /dev/shm is a memory file system of its own: the rename across would fail.
    const auto shm = juce::File ("/dev/shm");
    if (! shm.isDirectory())
        GTEST_SKIP() << "no second file system";
    // A name not yet taken, so that runs at the same time or a folder left by an earlier run do
    // not get in the way.
    const auto dataFolder = shm.getNonexistentChildFile ("morix-project-test", "");
    ASSERT_TRUE (dataFolder.createDirectory());
    // The temporary file is placed in the data folder, so this setting alone puts it on a
    // different file system from the target.
    XSystemSettings::XgetSystemSettings().dataFolder = dataFolder.getFullPathName();

    fill (*project);
    target.replaceWithText ("old content");
    // The result is kept and asserted after the cleanup. An ASSERT leaves the test at once and
    // would leave the folder in shared memory and the changed setting for the tests that follow.
    const bool saved = project->XsaveProjectXML (target);
    // Asked for while the setting still points to the other file system; after it is put back the
    // call would give another path.
    const auto temp = XProjectContainer::XgetTemporaryFile();
    const bool copiedAcross = temp.existsAsFile();   // a rename would have taken it away
    dataFolder.deleteRecursively();
    XSystemSettings::XgetSystemSettings().dataFolder = morixtest::testHome().getFullPathName();

    ASSERT_TRUE (saved);
    EXPECT_TRUE (copiedAcross);
    EXPECT_EQ (temp.getParentDirectory(), dataFolder);
    EXPECT_EQ (target.loadFileAsString(), written ([&] (auto& o) { return XUtility::XwriteXMLFileHeader (o, 4); })
                                              + written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); })
                                              + written ([&] (auto& o) { return XUtility::XwriteXMLFileFooter (o); }));
    EXPECT_EQ (backup (1).loadFileAsString(), "old content");
    EXPECT_FALSE (target.getSiblingFile ("temp_Show.pjxml").exists());
}

// A folder stands where the target should go. The temporary file can be written without trouble,
// so the save gets as far as the replacement and must fail there.
TEST_F (ProjectFileTest, a_target_that_cannot_be_replaced_keeps_its_content)
{
    const auto folderTarget = morixtest::testHome().getChildFile ("IsAFolder.pjxml");
    ASSERT_TRUE (folderTarget.createDirectory());
    EXPECT_FALSE (project->XsaveProjectXML (folderTarget));
    EXPECT_TRUE (logHas ("XProjectContainer::XsaveProjectXML: Error copying temp file"));
    EXPECT_TRUE (folderTarget.isDirectory());

    // Saving without a stored path fails the same way.
    EXPECT_FALSE (project->XsaveProject());
}

TEST_F (ProjectFileTest, loading_checks_the_path_and_the_project_element)
{
    const auto folder = morixtest::testHome().getChildFile ("folder");
    folder.createDirectory();
    // Four paths that are refused with the same message: empty, missing, a folder, and a relative
    // one, which is not looked up against the working folder.
    for (const auto& path : { juce::String(), morixtest::testHome().getChildFile ("missing.pjxml").getFullPathName(),
                              folder.getFullPathName(), juce::String ("relative.pjxml") })
    {
        auto p = make<XProjectContainer> (130001);
        juce::String message;
        EXPECT_FALSE (p->XloadProjectXML (path, message)) << path;
        // A path refused at this first check is not stored, unlike that of a file which exists but
        // holds no project, further below.
        EXPECT_TRUE (p->XgetFilePath().isEmpty()) << path;
        EXPECT_EQ (log.lines().back(), error ("XProjectContainer::XloadProjectXML: Project file does not exists!")) << path;
    }

    const auto noProject = morixtest::testHome().getChildFile ("noproject.pjxml");
    // Well-formed and with a proper header, so that parsing succeeds and the missing project
    // element is the one thing left to complain about.
    noProject.replaceWithText ("<BERNOW><BERNOW_HEADER XML_TYPE=\"4\"/><SOMETHING/></BERNOW>");
    juce::String message;
    EXPECT_FALSE (project->XloadProjectXML (noProject.getFullPathName(), message));
    // The path is already stored although the load failed. A project in this state would save over
    // that file, so it should be discarded and not used further.
    EXPECT_EQ (project->XgetFilePath(), noProject.getFullPathName());
    EXPECT_EQ (log.lines().back(), error ("XProjectContainer::XloadProjectXML: Project Node not found, Invalid XML file!"));
}

namespace
{
    // Lua drivers in the driver library, with their driver file in the
    // driver cache when installed; all gone again with the object.
    struct InstalledDrivers
    {
        // Keeps the data folder in use and switches to the one of the tests, so driver files are
        // written there.
        InstalledDrivers() : dataFolder (XSystemSettings::XgetSystemSettings().dataFolder.get())
        {
            XSystemSettings::XgetSystemSettings().dataFolder.set (morixtest::testHome().getFullPathName());
        }
        ~InstalledDrivers()
        {
            // The library belongs to a singleton and outlives the test; definitions left in it
            // would be found by later tests.
            library().XclearDefinitions();
            // Removed while the data folder of the test is still set. The setting is put back
            // last.
            juce::File (XLuaDeviceDriverDefinition::XgetDriverFolder()).deleteRecursively();
            XSystemSettings::XgetSystemSettings().dataFolder.set (dataFolder);
        }
        static XLuaDeviceDriverDefinitionLibrary& library()
        {
            return XDefinitionLibraryManager::getInstance()->XgetLuaDriverLibrary();
        }
        // Registers a definition with the given id and signature, and with installed also writes a
        // driver file for it. A failing ASSERT in here returns from this method only; the test
        // itself goes on.
        void add (int id, const juce::String& sign, bool installed)
        {
            if (installed)
            {
                juce::MemoryOutputStream out;
                // Header and footer with nothing between them are enough of a driver file for
                // these tests, as long as the header carries the driver file type.
                ASSERT_TRUE (XUtility::XwriteXMLFileHeader (out, XLuaDeviceDriverDefinition::kDriverFileType));
                ASSERT_TRUE (XUtility::XwriteXMLFileFooter (out));
                const juce::File file (XLuaDeviceDriverDefinition::XgetDriverFilePath (id));
                // replaceWithData does not create missing folders, so the folder comes first.
                file.getParentDirectory().createDirectory();
                ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
            }
            const auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"" + juce::String (id) + "\" NAME=\"Driver " + juce::String (id)
                                                             + "\" SIGN=\"" + sign + "\"/>",
                                                         "driver");
            ASSERT_NE (element, nullptr);
            ASSERT_TRUE (library().XreloadComponentDefinition (element.get()));
        }
        juce::String dataFolder;
    };

    // The device written and read back, as a save and a load would (it keeps
    // its driver's signature so).
    void saveAndReload (XDanteLuaDevice& device)
    {
        juce::MemoryOutputStream out;
        // The device writes only its attributes. The element around them is added here to get text
        // that can be parsed.
        out << "<DANTE_DEVICE";
        ASSERT_TRUE (device.XwriteXMLAttributes (out, 0, false));
        out << "/>";
        const auto element = XUtility::XreadXmlText (out.toString(), "device");
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (device.XloadXMLAttribute (*element));
    }
}

// Loads the same file twice. First one of its Lua drivers is missing and the load stops with a
// message for the user. Then that driver is installed, the check passes, and the load goes on to
// fail at the editor id, with no message but a log line.
TEST_F (ProjectFileTest, an_invalid_custom_lua_driver_stops_the_load)
{
    InstalledDrivers drivers;
    drivers.add (4000003, "a", true);
    const auto file = morixtest::testHome().getChildFile ("lua.pjxml");
    file.replaceWithText (R"(<BERNOW><PROJECT DEF_ID="130001">
        <COMPONENT DEF_ID="70001" NAME="Rack"/>
        <DANTE_DEVICE DEF_ID="4000003" NAME="Good driver"/>
        <DANTE_DEVICE DEF_ID="4000007" NAME="Stage box" LUA_DESC="Box" LUA_MANF="Maker" LUA_AUTHOR="Ann" LUA_CDATE="Today"/>
        <DANTE_DEVICE DEF_ID="220000" NAME="Not a device"/>
        <DANTE_DEVICE DEF_ID="900001" NAME="Plain Dante"/>
    </PROJECT></BERNOW>)");
    juce::String message;
    EXPECT_FALSE (project->XloadProjectXML (file.getFullPathName(), message));
    // Only the driver that is not installed speaks.
    EXPECT_EQ (message, XgetMessageText (466) + "4000007\n      - " + XgetUIText (405) + "Box\n      - " + XgetUIText (24) + "Maker\n      - "
                            + XgetUIText (401) + "Ann\n      - " + XgetUIText (935) + "Today" + XgetMessageText (468));
    // Not even the plain component listed first was made: the drivers are checked before any child
    // is created.
    EXPECT_EQ (project->XgetNumChildren(), 0);

    drivers.add (4000007, "b", true);
    auto fresh = make<XProjectContainer> (130001);
    // The plain Dante device and the editor id are not part of the check; the load refuses the editor.
    EXPECT_FALSE (fresh->XloadProjectXML (file.getFullPathName(), message));
    // The variable still held the text of the first load, so the load has to empty it and not
    // merely leave it alone.
    EXPECT_TRUE (message.isEmpty());
    EXPECT_TRUE (logHas ("Object is not a component. Object ID:220000"));
}

// Refreshes the devices twice: once with the library unchanged, then after one driver has returned
// under a new id and the other has gone. A device finds its driver again by signature, and the
// controls that refer to devices are told the new id.
TEST_F (ProjectFileTest, refreshed_lua_driver_ids_reach_devices_controls_and_logic)
{
    InstalledDrivers drivers;
    // Without a driver file: the refresh works with the definitions in the library.
    drivers.add (4500001, "sig-moved", false);
    drivers.add (4500002, "sig-stays", false);
    auto* moved = addDevice<XDanteLuaDevice> (4500001, "Moved");
    auto* stays = addDevice<XDanteLuaDevice> (4500002, "Stays");
    ASSERT_TRUE (moved && stays);
    saveAndReload (*moved);
    saveAndReload (*stays);

    // Controls in panels of a control device and a wall controller, in the
    // control schematic, and (not told) in a panel of another device.
    const auto panelWithControl = [] (XBaseContainer& device)
    {
        auto* panel = new TestNamedContainer();
        device.XaddChild (panel);
        auto* control = new FakeGenericParameterControl();
        panel->XaddChild (control);
        return control;
    };
    auto* controlDevice = addDevice<XDorvanControlDevice> (701003, "Panel device");
    auto* wall = addDevice<XKelpoDevice> (701021, "Wall");
    auto* other = addDevice<XGenericDevice> (701006, "Other");
    auto* inControl = panelWithControl (*controlDevice);
    auto* inWall = panelWithControl (*wall);
    auto* inOther = panelWithControl (*other);
    auto* module = new FakeGenericParameterControl();
    project->XgetControlSchematic()->XaddChild (module);

    // Starts with the opposite of what is expected, so the refresh must set it even when it finds
    // nothing to change.
    bool changed = true;
    juce::String message;
    EXPECT_TRUE (project->XrefreshLuaDriverDevices (changed, message));
    EXPECT_FALSE (changed);
    EXPECT_TRUE (inControl->received.empty());

    // The moved driver is installed again under another id; the other is gone.
    ASSERT_TRUE (InstalledDrivers::library().XremoveDefinitionByID (4500001));
    ASSERT_TRUE (InstalledDrivers::library().XremoveDefinitionByID (4500002));
    drivers.add (4500009, "sig-moved", false);
    // False because one driver could not be found, while changed is true because the other device
    // did move. The two results are independent, and a caller has to look at both.
    EXPECT_FALSE (project->XrefreshLuaDriverDevices (changed, message));
    EXPECT_TRUE (changed);
    EXPECT_TRUE (message.startsWith (XgetMessageText (467) + "4500002\n")) << message;
    EXPECT_EQ (moved->XgetObjectID(), 4500009);
    EXPECT_EQ (stays->XgetObjectID(), 4500002);
    // Component id of the device to its new driver id. The device whose driver is gone keeps its
    // old id and is not listed.
    const std::map<juce::uint16, int> expected { { moved->XgetComponentID(), 4500009 } };
    for (auto* told : { inControl, inWall, module })
    {
        ASSERT_EQ (told->received.size(), 1u);
        EXPECT_EQ (told->received.front(), expected);
    }
    EXPECT_TRUE (inOther->received.empty());
}

// Loads each file into a fresh project while another one is open, and compares the open one with
// its own text from before. Apart from the display orders, which must load, each file has to be
// refused with a log line that names the cause.
TEST_F (ProjectFileTest, damaged_and_hostile_files_fail_cleanly_and_leave_the_open_project)
{
    fill (*project);
    ASSERT_TRUE (project->XsaveProjectXML (target));
    const auto saved = target.loadFileAsString().toStdString();
    const auto before = written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); });
    const std::string head = "<BERNOW><BERNOW_HEADER XML_TYPE=\"4\"/><PROJECT DEF_ID=\"130001\">";
    const std::string tail = "</PROJECT></BERNOW>";

    struct Case
    {
        const char* name;
        std::string bytes;
        bool loads;
        std::vector<juce::String> logLines;     // each in a line written by this load
        std::vector<juce::String> errorLines;   // each a whole line at the error level, written by this load
    };
    // The count of 2000000000 stands before a single IN element and must be refused, not believed.
    // The two orders of 2147483647 leave no int above them for the third component, which has none
    // of its own. The nested elements would exhaust the stack if a reader simply called itself for
    // each level.
    const Case cases[] = {
        { "truncated", saved.substr (0, saved.size() / 2), false, { "Cannot parse project file" } },
        { "not XML", "this is not a project", false, { "Cannot parse project file" } },
        { "wrong root without a project", "<SETTINGS><VALUE/></SETTINGS>", false, { "Project Node not found" } },
        { "unknown DEF_ID", head + "<COMPONENT DEF_ID=\"123456789\"/>" + tail, false, { "Unknown object ID 123456789" } },
        // An editor is made only over what it edits: over the project the
        // project editor is made and refused as no component, the others are
        // refused by the factory; the id is named either way.
        { "DEF_ID of the project editor", head + "<COMPONENT DEF_ID=\"220000\"/>" + tail, false, {},
          { "XBaseContainer->XloadContainerXML: Object is not a component. Object ID:220000" } },
        { "DEF_ID of the schematic editor", head + "<COMPONENT DEF_ID=\"220001\"/>" + tail, false, {},
          { "XBaseObject->XcreateObject: Refused object ID 220001 (nothing to make it over)",
            "XBaseContainer->XloadContainerXML: Object not created. Object ID:220001" } },
        { "DEF_ID of the control schematic editor", head + "<COMPONENT DEF_ID=\"220017\"/>" + tail, false, {},
          { "XBaseObject->XcreateObject: Refused object ID 220017 (nothing to make it over)",
            "XBaseContainer->XloadContainerXML: Object not created. Object ID:220017" } },
        { "DEF_ID of a view", head + "<COMPONENT DEF_ID=\"400008\"/>" + tail, false, { "400008" } },
        { "oversized counts", head + "<GENERIC_DEVICE DEF_ID=\"701006\" NUM_IN_IO=\"2000000000\"><IN DEF_ID=\"280000\"/></GENERIC_DEVICE>" + tail,
          false, { "XConnectivityComponent::XloadXML" } },
        { "display orders at the integer limit",
          head + "<COMPONENT DEF_ID=\"70001\" DISPLAY_ORDER=\"2147483647\"/><COMPONENT DEF_ID=\"70001\" DISPLAY_ORDER=\"2147483647\"/>"
              + "<COMPONENT DEF_ID=\"70001\"/>" + tail,
          true, {} },
        { "100,000 nested elements", head + morixtest::repeatText ("<COMPONENT>", 100000) + morixtest::repeatText ("</COMPONENT>", 100000) + tail,
          false, { "Cannot parse project file" } },
    };
    for (const auto& c : cases)
    {
        const auto file = morixtest::testHome().getChildFile ("damaged.pjxml");
        // Written as raw bytes, since writing as text may change the line ends and the files
        // should arrive exactly as given in the table.
        file.replaceWithData (c.bytes.data(), c.bytes.size());
        // The console's steps: a fresh project loads the file and is discarded when that fails.
        auto fresh = make<XProjectContainer> (130001);
        juce::String message;
        // Several rows expect the same words, such as those for a file that cannot be parsed. A
        // line from an earlier row would otherwise satisfy a later one.
        log.clear();
        EXPECT_EQ (fresh->XloadProjectXML (file.getFullPathName(), message), c.loads) << c.name;
        for (const auto& line : c.logLines)
            EXPECT_TRUE (logHas (line)) << c.name << ": " << line;
        for (const auto& line : c.errorLines)
            EXPECT_TRUE (errorLogged (line)) << c.name << ": " << line;
        // Destroyed before the comparison, so that the cleanup of a half-loaded project is covered
        // as well as the load.
        fresh.reset();
        EXPECT_EQ (written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); }), before) << c.name;
    }
}
