// "Devices.xml": its bytes, when it is rewritten, what is read back, and a
// failed rewrite that leaves the old file as it was.
#include "PhysicalDeviceManagerFixture.h"
#include "core/util/XUtility.h"
#include "records/XCorvindaleDeviceID.h"
#include "records/XFamilyDeviceFields.h"
#include "records/XKovraDeviceID.h"
#include "support/FileSizeLimit.h"
#include <cstdlib>
#include <filesystem>

using namespace physicaltest;
using namespace morixtest::fakes;

namespace
{
    // Picks the entries of one level out of the captured log and cuts the prefix off. With level
    // "INFO" the entry "INFO|text" comes back as "text", and an "ERROR|text" entry is left out.
    Lines linesAt (const morixtest::LogFileCapture& log, const std::string& level)
    {
        Lines lines;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The bar is part of the prefix, and the cut of level.size() + 1 drops it too.
        for (const auto& line : log.levelAndTextLines (true))
            if (line.rfind (level + "|", 0) == 0)
                lines.push_back (line.substr (level.size() + 1));
        return lines;
    }

    // Runs a writer into memory, so that the expected text can be put together from the writers
    // themselves. A writer that answers false fails the test, but what it wrote is still returned.
    juce::String bytesOf (const std::function<bool (juce::OutputStream&)>& write)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (write (out));
        return out.toString();
    }

    // Wraps the given elements in the same header, DEVICES element and footer that the first test
    // expects from a rewrite. The elements go in as they stand, so the caller escapes them and
    // starts each with its own line break.
    void writeDevicesFile (const juce::File& file, const juce::String& elements)
    {
        juce::MemoryOutputStream out;
        XUtility::XwriteXMLFileHeader (out, 4);
        out << "\n<DEVICES>" << elements << "\n</DEVICES>";
        XUtility::XwriteXMLFileFooter (out);
        file.replaceWithData (out.getData(), out.getDataSize());
    }
}

TEST_F (PhysicalDeviceManagerTest, TheFileHoldsOneElementOfEachKindInMapOrder)
{
    // One device of each record class; ids 1 to 6 fall into buckets 1 to 6.
    auto* older = managers.halvorinDSP (1, "Older & Co", "00-1d-c1-00-00-01");
    // The angle brackets here and the ampersand in the name before it are deliberate: the escaping
    // check further down looks for exactly these two names.
    auto* current = managers.dorvanDSP (2, "Current <2>");
    auto* dante = managers.dante (3, "NAME=\"Stage\" DANTE_VENDOR_NAME=\"V\" DANTE_NUM_IN=\"2\"");
    auto* kovraRecord = new XKovraDeviceID();
    kovraRecord->XsetDeviceID (4);
    kovraRecord->XsetName ("Adapter");
    auto* kovra = new FakeKovraDeviceProxy (kovraRecord);
    auto* corvindaleRecord = new XCorvindaleDeviceID();
    corvindaleRecord->XsetDeviceID (5);
    auto* corvindale = new FakeCorvindaleDSPDeviceProxy (corvindaleRecord);
    corvindale->XsetDeviceDefinition (managers.definition.get());
    auto* plainRecord = new XDeviceID();
    plainRecord->XsetDeviceID (6);
    plainRecord->XsetName ("Plain");
    auto* plain = new FakeKelpoDeviceProxy (plainRecord);
    plain->XsetDeviceDefinitionCache (managers.definition.get());

    // Added in another order than the map's.
    for (XDeviceProxy* proxy : std::initializer_list<XDeviceProxy*> { plain, kovra, current, older, corvindale })
        managers.addOnWorker (*managers.dorvan, proxy);
    // The Dante proxy goes in through its own manager and after the others, although its id 3 puts
    // it in the middle of the file.
    managers.addOnWorker (*managers.danteManager, dante);
    settle();

    // The expected text comes from the records' own writers, so the comparison covers the frame,
    // the order and the absence of anything extra. Element names and escaping are checked
    // separately below.
    juce::String expected = bytesOf ([] (juce::OutputStream& out) { return XUtility::XwriteXMLFileHeader (out, 4); });
    expected << "\n<DEVICES>";
    // Ascending ids 1 to 6, while the proxies were added as 6, 4, 2, 1, 5 and then 3. A file in
    // order of arrival would fail here.
    for (XDeviceProxy* proxy : std::initializer_list<XDeviceProxy*> { older, current, dante, kovra, corvindale, plain })
        expected << bytesOf ([proxy] (juce::OutputStream& out) { return proxy->XgetDeviceID()->XsaveXML (out); });
    expected << "\n</DEVICES>" << bytesOf ([] (juce::OutputStream& out) { return XUtility::XwriteXMLFileFooter (out); });

    const auto written = devicesFile().loadFileAsString();
    EXPECT_EQ (written, expected);
    // The blank after each name matters: "<DEVICE " must not be satisfied by "<DEVICE_DORVAN ".
    for (const char* element : { "<DEVICE_HALVORIN ", "<DEVICE_DORVAN ", "<DEVICE_DANTE ", "<DEVICE_KOVRA ", "<DEVICE_CORVINDALE ", "<DEVICE " })
        EXPECT_TRUE (written.contains (element)) << element;
    EXPECT_TRUE (written.contains ("Older &amp; Co") && written.contains ("Current &lt;2&gt;"));
    // The list is written to a temporary file first, and a successful rewrite must not leave that
    // behind.
    EXPECT_FALSE (morixtest::testHome().getChildFile ("temp_Devices.xml").exists());

    const auto command = "xmllint --noout '" + devicesFile().getFullPathName() + "'";
    // Zero needs both a shell that found xmllint and a document it accepts, so a machine without
    // the tool fails here as well.
    EXPECT_EQ (std::system (command.toRawUTF8()), 0);
}

TEST_F (PhysicalDeviceManagerTest, RewrittenAfterChangesAndTheProxiesProgressLettersOnly)
{
    auto* proxy = managers.dorvanDSP (1, "One");
    managers.addOnWorker (*managers.dorvan, proxy);
    settle();
    EXPECT_TRUE (devicesFile().existsAsFile());

    for (const char* letter : { "i", "a", "d", "k", "j", "b", "c", "e", "q", "P!" })
    {
        // With the file gone beforehand, its mere existence afterwards proves a rewrite, without
        // comparing contents or times.
        ASSERT_TRUE (devicesFile().deleteFile());
        proxy->sendActionMessage (letter);
        settle();
        // The letters i, a, d, k and j are substrings of "iadkj" and must bring the file back. The
        // others, "P!" among them, are not and must leave it missing.
        const bool rewrites = juce::String ("iadkj").contains (letter);
        EXPECT_EQ (devicesFile().existsAsFile(), rewrites) << letter;
    }

    ASSERT_TRUE (devicesFile().deleteFile());
    managers.removeOnWorker (*managers.dorvan, 1);
    // There is no settle() before this check: the removal has to have rewritten the list by the
    // time removeOnWorker returns.
    EXPECT_TRUE (devicesFile().existsAsFile());
    EXPECT_FALSE (devicesFile().loadFileAsString().contains ("One"));
}

TEST_F (PhysicalDeviceManagerTest, AFailedRewriteLeavesTheOldFileAsItWas)
{
    managers.addOnWorker (*managers.dorvan, managers.dorvanDSP (1, "Kept"));
    const auto before = devicesFile().loadFileAsString();
    ASSERT_TRUE (before.contains ("Kept"));
    // Adds 38 devices, ids 2 to 39, straight to both managers. The comparison with the old
    // contents below also requires that these adds do not rewrite the file themselves.
    for (juce::uint64 id = 2; id < 40; ++id)
    {
        auto* proxy = managers.dorvanDSP (id, "Another device with a long name " + juce::String (id));
        managers.dorvan->xaddDeviceProxy (id, {}, proxy);
        manager->XaddDevice (id, new XPhysicalDevice (proxy));
    }
    log.clear();

    // The limit leaves 64 bytes beyond the old file, while the new names alone need more than 1200
    // characters (38 names of 33 or 34). The new list therefore cannot be written in full.
    const auto result = morixtest::withFileSizeLimit ((rlim_t) before.length() + 64, [this] { return manager->xupdateDeviceListXML(); });
    // The optional has to hold a value before it is dereferenced; the answer inside it is the one
    // under test.
    ASSERT_TRUE (result.has_value());
    EXPECT_FALSE (*result);
    EXPECT_EQ (devicesFile().loadFileAsString(), before);
    const auto info = linesAt (log, "INFO");
    ASSERT_EQ (info.size(), 1u);
    // Running out of room may show up while the footer is written or later during the copy, so
    // either message is accepted, but exactly one of them.
    EXPECT_TRUE (info[0] == "XPhysicalDeviceManager::xupdateDeviceListXML: Error copying temp file to device file"
                 || info[0] == "XPhysicalDeviceManager::xupdateDeviceListXML: Error writing footer") << info[0];

    // Without the limit the same call succeeds, so the failed attempt left nothing behind that
    // blocks the next one. Id 39 is the last one added.
    EXPECT_TRUE (manager->xupdateDeviceListXML());
    EXPECT_TRUE (devicesFile().loadFileAsString().contains ("Another device with a long name 39"));
}

TEST_F (PhysicalDeviceManagerTest, WithoutADataFolderNothingIsWritten)
{
    auto& settings = XSystemSettings::XgetSystemSettings();
    const auto folder = settings.dataFolder.get();
    settings.dataFolder.set ({});
    log.clear();
    EXPECT_FALSE (manager->xupdateDeviceListXML());
    // The folder goes back before the checks, because the second half of the test needs a valid
    // one to get as far as the temporary file.
    settings.dataFolder.set (folder);
    EXPECT_EQ (errorLines (log), Lines { "XPhysicalDeviceManager->xupdateDeviceListXML: Cannot open device list file" });

    // A folder where the temporary file would go refuses the write the same way.
    ASSERT_TRUE (morixtest::testHome().getChildFile ("temp_Devices.xml").createDirectory());
    // Both halves expect the same single line, so the log is emptied to keep the first one from
    // being counted again.
    log.clear();
    EXPECT_FALSE (manager->xupdateDeviceListXML());
    EXPECT_EQ (errorLines (log), Lines { "XPhysicalDeviceManager->xupdateDeviceListXML: Cannot open device list file" });
}

class DevicesListReadTest : public PhysicalDeviceManagerTest
{
protected:
    // Each test of this class puts its own file in place first and then starts the reading itself,
    // either directly or through XregisterWithProxyManagers.
    DevicesListReadTest() : PhysicalDeviceManagerTest (false) {}
};

TEST_F (DevicesListReadTest, EachElementGoesToItsFamilysManagerAsAnOfflineDevice)
{
    // The families are mixed on purpose: a Dorvan element comes first and one Halvorin element
    // last, so the journal shows whether devices are handed over by family or in file order.
    writeDevicesFile (devicesFile(),
                      "\n<DEVICE_DORVAN ID=\"20\" NAME=\"Rack\" MODEL_NAME=\"FAKE_DSP\" REMOTE=\"TRUE\">\n</DEVICE_DORVAN>"
                      "\n<DEVICE_HALVORIN ID=\"10\" NAME=\"Older\" MODEL_NAME=\"OLD_DSP\">\n</DEVICE_HALVORIN>"
                      "\n<DEVICE_HALVORIN ID=\"11\" NAME=\"Control\" MODEL_NAME=\"DORVAN_CONTROL\">\n</DEVICE_HALVORIN>"
                      "\n<DEVICE_DANTE ID=\"30\" NAME=\"Amp\">\n</DEVICE_DANTE>"
                      "\n<DEVICE_KOVRA ID=\"40\" NAME=\"Adapter\">\n</DEVICE_KOVRA>"
                      "\n<DEVICE_Kovra ID=\"41\" NAME=\"Older Adapter\">\n</DEVICE_Kovra>"
                      "\n<DEVICE_CORVINDALE ID=\"50\" NAME=\"Corvindale\">\n</DEVICE_CORVINDALE>"
                      "\n<DEVICE ID=\"60\" NAME=\"Base\">\n</DEVICE>"
                      "\n<DEVICE_HALVORIN ID=\"12\" NAME=\"Second\" MODEL_NAME=\"OLD_DSP\">\n</DEVICE_HALVORIN>");
    // Without this, finding an instance after the load would not prove that the load created it.
    ASSERT_EQ (XDanteDeviceProxyManager::XgetInstanceIfExists(), nullptr);

    manager->XregisterWithProxyManagers();
    // Grouped by family, and in file order within one: 10 before 12, then 20, then 40 and 41. Id
    // 11 is absent because of its model name, although its element is a Halvorin one.
    EXPECT_EQ (managers.journal.take(), (Lines { "halvorin 10 online=0", "halvorin 12 online=0", "dorvan 20 online=0 remote=1",
                                                 "kovra 40 online=0", "kovra 41 online=0" }));
    EXPECT_NE (XDanteDeviceProxyManager::XgetInstanceIfExists(), nullptr);
    for (juce::uint64 id : { 10, 12, 20, 40, 41 })
    {
        auto* device = manager->XgetPhysicalDevice (id);
        ASSERT_NE (device, nullptr) << id;
        EXPECT_FALSE (device->XisOnline()) << id;
    }
    for (juce::uint64 id : { 11, 30, 50, 60 })
        EXPECT_EQ (manager->XgetPhysicalDevice (id), nullptr) << id;
    EXPECT_TRUE (manager->XgetPhysicalDevice (20)->XisRemoteDevice());

    // The file now holds what was read back, the adapters under the element they write.
    const auto rewritten = devicesFile().loadFileAsString();
    // Splitting at "<" makes each piece start with a tag name. Closing tags start with a slash, so
    // two adapters give a count of 2 and not 4.
    juce::StringArray pieces;
    pieces.addTokens (rewritten, "<", "");
    int adapters = 0;
    for (const auto& piece : pieces)
        adapters += piece.startsWith ("DEVICE_KOVRA ") ? 1 : 0;
    EXPECT_EQ (adapters, 2);
    EXPECT_FALSE (rewritten.contains ("DEVICE_Kovra") || rewritten.contains ("DORVAN_CONTROL") || rewritten.contains ("Corvindale"));

    // Read again, the same devices come back.
    XPhysicalDeviceManager::deleteInstance();
    // Throws away whatever was recorded up to the deletion, so that the five entries counted below
    // come from the second load alone.
    managers.journal.take();
    manager = XPhysicalDeviceManager::getInstance();
    manager->xloadDeviceListXML();
    EXPECT_EQ (managers.journal.take().size(), 5u);
}

TEST_F (DevicesListReadTest, FilesThatHoldNothingUsableAddNothing)
{
    // Empty text, text that is no XML, a document cut off in the middle, and a well-formed one
    // whose device stands under OTHER instead of DEVICES. The last shows that a device element in
    // the wrong place is not picked up.
    for (const juce::String content : { juce::String(), juce::String ("not xml"), juce::String ("<BERNOW><DEVICES><DEVICE_DORVAN"),
                                        juce::String ("<BERNOW><OTHER><DEVICE_DORVAN ID=\"1\"/></OTHER></BERNOW>") })
    {
        devicesFile().replaceWithText (content);
        manager->xloadDeviceListXML();
        EXPECT_EQ (managers.journal.take(), Lines {}) << content;
        EXPECT_EQ (manager->XgetNumDevices(), 0);
    }
    ASSERT_TRUE (devicesFile().deleteFile());
    manager->xloadDeviceListXML();
    EXPECT_EQ (manager->XgetNumDevices(), 0);
}

TEST_F (DevicesListReadTest, AnEarlierVersionsFileWithPasswordsLoadsAndIsRewrittenWithoutThemOwnerOnly)
{
    // As an earlier version wrote it: both passwords in the clear, and a file
    // every user could read.
    writeDevicesFile (devicesFile(),
                      "\n<DEVICE_DORVAN ID=\"20\" NAME=\"Rack\" MODEL_NAME=\"FAKE_DSP\" LOCAL_PASS=\"Rack-PW1\""
                      " PASSWORD0=\"Rack-PW1\">\n</DEVICE_DORVAN>"
                      "\n<DEVICE_HALVORIN ID=\"10\" NAME=\"Older\" MODEL_NAME=\"OLD_DSP\" LOCAL_PASS=\"Typed-PW3\""
                      " PASSWORD0=\"Desk-PW2\">\n</DEVICE_HALVORIN>");
    namespace fs = std::filesystem;
    const fs::path path (devicesFile().getFullPathName().toStdString());
    fs::permissions (path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    manager->XregisterWithProxyManagers();
    // Halvorin comes first although the Dorvan element leads the file, the same order by family as
    // in the test above.
    EXPECT_EQ (managers.journal.take(), (Lines { "halvorin 10 online=0", "dorvan 20 online=0 remote=0" }));

    // The devices come back as they were: protected, and the one whose typed
    // password matched still unlocked for this run.
    const struct { juce::uint64 id; const char* password; bool loggedIn; } cases[] = {
        { 20, "Rack-PW1", true },
        { 10, "Desk-PW2", false },
    };
    // Device 20 has the same value in LOCAL_PASS and PASSWORD0 and comes back logged in. Device 10
    // has two different values and stays locked, keeping the one from PASSWORD0 as its password.
    for (const auto& c : cases)
    {
        auto* device = manager->XgetPhysicalDevice (c.id);
        ASSERT_NE (device, nullptr) << c.id;
        EXPECT_TRUE (device->XisPasswordProtected()) << c.id;
        EXPECT_EQ (device->XisLoggedIn(), c.loggedIn) << c.id;
        auto* fields = dynamic_cast<const XFamilyDeviceFields*> (device->XgetDeviceIDRecord());
        ASSERT_NE (fields, nullptr) << c.id;
        EXPECT_EQ (fields->XgetPassword(), c.password) << c.id;
    }

    // The file was written again on the way: the same devices, neither
    // password, readable by its owner alone.
    const auto rewritten = devicesFile().loadFileAsString();
    // The names are checked first, since an empty or missing file would also pass the search for
    // leftover passwords.
    EXPECT_TRUE (rewritten.contains ("NAME=\"Rack\"") && rewritten.contains ("NAME=\"Older\"")) << rewritten;
    for (const char* secret : { "LOCAL_PASS", "PASSWORD0", "Rack-PW1", "Desk-PW2", "Typed-PW3" })
        EXPECT_FALSE (rewritten.contains (secret)) << secret;
    // The mask keeps the nine read, write and execute bits. The file started with read access for
    // group and others, so equality shows that the rewrite took it away.
    EXPECT_EQ (fs::status (path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}
