// The device links list of the fixed-panel processors and its file
// "DeviceLinks.xml" in the data folder.
#include "panels/fixed/data/XDeviceLinks.h"
#include "support/LogFileCapture.h"
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace devicelinkstest
{

namespace
{
    // Written as a decimal in the file: 0x0102030405 is 4328719365.
    constexpr juce::int64 kDevice = 0x0102030405LL;
    constexpr juce::int64 kOther = 0x0A0B0C;
    // A device id with the top bit set: negative as a signed number.
    constexpr juce::int64 kTopBit = std::numeric_limits<juce::int64>::min() + 0x2A;

    // Drops the shared list before and after each test, so each starts with an empty one and
    // leaves no links behind.
    class DeviceLinks : public ::testing::Test
    {
    protected:
        void SetUp() override { XDeviceLinks::deleteInstance(); }
        void TearDown() override { XDeviceLinks::deleteInstance(); }

        // Fetched anew on each call, because a test may delete the instance midway and a kept
        // reference would then dangle.
        static XDeviceLinks& links() { return XDeviceLinks::getInstance(); }
        static juce::File file (const char* name) { return morixtest::testHome().getChildFile (name); }

        // The header or footer as XUtility writes it, so the expected file text spells out only
        // the part that belongs to the links.
        static juce::String standard (bool header)
        {
            juce::MemoryOutputStream out;
            if (header)
                XUtility::XwriteXMLFileHeader (out, 16);
            else
                XUtility::XwriteXMLFileFooter (out);
            return out.toUTF8();
        }

        // As a member it is built before SetUp and destroyed after TearDown, so the list is
        // deleted while the test's data folder still stands.
        morixtest::LogFileCapture log;   // the data folder is the test's HOME
    };
}

// Arguments of XsetLink are device, direction, group and channel; the file names them ID, IO,
// LINK_CH and CH. Entries are written in the order in which they were first set, not sorted by
// device.
TEST_F (DeviceLinks, TheFileHoldsTheLinkedEntriesByteForByteAndReadsBack)
{
    links().XsetLink (kDevice, 1, 0, 4);
    links().XsetLink (kTopBit, 0, 3, 2);
    links().XsetLink (kOther, 1, 2, 7);
    links().XremoveLink (kOther, 1, 7);   // unlinked: stays in the list, not in the file
    links().XsetLink (kDevice, 1, 0, 1);
    ASSERT_TRUE (links().XsaveDeviceLinksXML());

    // IDs are signed decimals: the top-bit device, the minimum plus 42, becomes
    // -9223372036854775766.
    const auto expected = standard (true)
        + "\n<DEVICE_LINKS"
          ">\n<DEVICE ID=\"4328719365\" IO=\"1\" CH=\"4\" LINK_CH=\"0\">\n</DEVICE>"
          "\n<DEVICE ID=\"-9223372036854775766\" IO=\"0\" CH=\"2\" LINK_CH=\"3\">\n</DEVICE>"
          "\n<DEVICE ID=\"4328719365\" IO=\"1\" CH=\"1\" LINK_CH=\"0\">\n</DEVICE>"
          "\n</DEVICE_LINKS>\n"
        + standard (false);
    EXPECT_EQ (file ("DeviceLinks.xml").loadFileAsString(), expected);
    // A successful save leaves its temporary file in the folder.
    EXPECT_TRUE (file ("temp_DeviceLinks.xml").existsAsFile());

    // Forgets the list in memory, so that what follows can come from the file alone.
    XDeviceLinks::deleteInstance();
    links().XloadDeviceLinksXML();
    // Four entries were in the list; the unlinked one was not written, so three return, in file
    // order.
    ASSERT_EQ (links().XgetNumEntries(), 3);
    EXPECT_EQ (links().XgetEntry (1)->XgetDeviceID(), kTopBit);
    EXPECT_EQ (links().XgetLink (kTopBit, 0, 2), 3);
    EXPECT_EQ (links().XgetLink (kDevice, 1, 4), 0);
    EXPECT_EQ (links().XgetLink (kOther, 1, 7), -1);
    // Channels 4 and 1 of the device are both in group 0 of direction 1.
    EXPECT_EQ (links().XgetLinkCount (kDevice, 1, 0), 2);

    // Saved again: the same bytes.
    ASSERT_TRUE (links().XsaveDeviceLinksXML());
    EXPECT_EQ (file ("DeviceLinks.xml").loadFileAsString(), expected);
}

TEST_F (DeviceLinks, SettingFindingAndCountingLinks)
{
    // Each case fills an empty list of its own, not the shared one, then checks it.
    struct Case
    {
        const char* name;
        std::function<void (XDeviceLinks&)> build;
        std::function<void (XDeviceLinks&)> check;
    };
    const Case cases[] = {
        { "channel 2 to group 1, then 3: one entry",
          [] (XDeviceLinks& l) { EXPECT_EQ (l.XsetLink (kDevice, 1, 1, 2), 1); EXPECT_EQ (l.XsetLink (kDevice, 1, 3, 2), 3); },
          [] (XDeviceLinks& l)
          {
              // An entry is identified by device, direction and channel. Setting channel 2 again
              // changes its group from 1 to 3, so group 1 is left without channels.
              EXPECT_EQ (l.XgetNumEntries(), 1);
              EXPECT_EQ (l.XgetLink (kDevice, 1, 2), 3);
              EXPECT_EQ (l.XgetLinkCount (kDevice, 1, 1), 0);
          } },
        { "removal keeps the entry with -1",
          [] (XDeviceLinks& l) { l.XsetLink (kDevice, 1, 1, 2); l.XremoveLink (kDevice, 1, 2); l.XremoveLink (kDevice, 1, 5); },
          [] (XDeviceLinks& l)
          {
              // Removing channel 5, which has no entry, does not create one.
              EXPECT_EQ (l.XgetNumEntries(), 1);
              EXPECT_EQ (l.XgetEntry (0)->XgetLinkGroup(), -1);
              EXPECT_EQ (l.XgetLink (kDevice, 1, 2), -1);
              EXPECT_EQ (l.XgetLink (kDevice, 1, 5), -1);
          } },
        { "0, 2 and 5 in group 1",
          [] (XDeviceLinks& l) { l.XsetLink (kDevice, 0, 1, 0); l.XsetLink (kDevice, 0, 2, 3); l.XsetLink (kDevice, 0, 1, 2); l.XsetLink (kDevice, 0, 1, 5); },
          [] (XDeviceLinks& l)
          {
              EXPECT_EQ (l.XgetLinkCount (kDevice, 0, 1), 3);
              // The last argument is a position within the group: channel 3 belongs to group 2 and
              // is passed over, so positions 0, 1 and 2 give channels 0, 2 and 5.
              EXPECT_EQ (l.XgetLinkedChannel (kDevice, 0, 1, 0), 0);
              EXPECT_EQ (l.XgetLinkedChannel (kDevice, 0, 1, 1), 2);
              EXPECT_EQ (l.XgetLinkedChannel (kDevice, 0, 1, 2), 5);
              // A position outside the group gives 0, which is also a real channel number. Callers
              // have to stay below XgetLinkCount to tell the two apart.
              EXPECT_EQ (l.XgetLinkedChannel (kDevice, 0, 1, 3), 0);
              EXPECT_EQ (l.XgetLinkedChannel (kDevice, 0, 1, -1), 0);
              EXPECT_EQ (l.XgetLinkedChannel (kDevice, 0, 1, std::numeric_limits<int>::min()), 0);
          } },
        { "directions and devices are independent",
          [] (XDeviceLinks& l) { l.XsetLink (kDevice, 0, 1, 3); l.XsetLink (kDevice, 1, 2, 3); l.XsetLink (kOther, 0, 0, 3); },
          [] (XDeviceLinks& l)
          {
              // The same channel 3 three times, but differing in device or direction, so none
              // replaces another.
              EXPECT_EQ (l.XgetNumEntries(), 3);
              EXPECT_EQ (l.XgetLink (kDevice, 0, 3), 1);
              EXPECT_EQ (l.XgetLink (kDevice, 1, 3), 2);
              EXPECT_EQ (l.XgetLink (kOther, 0, 3), 0);
              EXPECT_EQ (l.XgetLink (kOther, 1, 3), -1);
              EXPECT_EQ (l.XgetLinkCount (kDevice, 0, 1), 1);
          } },
        { "channel 258 is channel 2",
          [] (XDeviceLinks& l) { l.XsetLink (kDevice, 1, 1, 258); },
          [] (XDeviceLinks& l)
          {
              // Channels are kept in 8 bits: 258 - 256 = 2.
              EXPECT_EQ (l.XgetLink (kDevice, 1, 2), 1);
              EXPECT_EQ (l.XgetLinkedChannel (kDevice, 1, 1, 0), 2);
              // Finds the entry made with 258, so the list does not grow.
              l.XsetLink (kDevice, 1, 3, 2);
              EXPECT_EQ (l.XgetNumEntries(), 1);
          } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XDeviceLinks list;
        c.build (list);
        c.check (list);
    }
}

TEST_F (DeviceLinks, LoadingAddsTheLinkedEntriesOfTheFileToTheList)
{
    // No file: nothing, and nothing said.
    links().XloadDeviceLinksXML();
    EXPECT_EQ (links().XgetNumEntries(), 0);

    // CH 259 is cut to 3, and the unsigned ID 2^64 - 1 reads as -1. IO and LINK_CH outside the int
    // range are clamped to its nearest end, not wrapped. Missing IO and CH read as 0, and the
    // second DEVICE_LINKS element is read like the first.
    ASSERT_TRUE (file ("DeviceLinks.xml").replaceWithText (
        standard (true) + "\n<DEVICE_LINKS>"
        "\n<DEVICE ID=\"7\" IO=\"1\" CH=\"0\">\n</DEVICE>"                         // no group: skipped
        "\n<DEVICE ID=\"7\" IO=\"1\" CH=\"1\" LINK_CH=\"-1\">\n</DEVICE>"          // negative: skipped
        "\n<DEVICE ID=\"7\" IO=\"1\" CH=\"259\" LINK_CH=\"2\">\n</DEVICE>"
        "\n<DEVICE ID=\"18446744073709551615\" CH=\"4\" LINK_CH=\"0\">\n</DEVICE>" // unsigned form, IO 0
        "\n<DEVICE ID=\"7\" IO=\"-2147483649\" CH=\"5\" LINK_CH=\"99999999999\">\n</DEVICE>"
        "\n</DEVICE_LINKS>\n<DEVICE_LINKS><DEVICE ID=\"8\" LINK_CH=\"1\"/></DEVICE_LINKS>\n" + standard (false)));

    links().XsetLink (1, 0, 0, 0);   // already in the list: stays first
    links().XloadDeviceLinksXML();
    // One entry set beforehand, three from the first element and one from the second; the two
    // without a usable group add nothing.
    ASSERT_EQ (links().XgetNumEntries(), 5);
    EXPECT_EQ (links().XgetLink (1, 0, 0), 0);
    EXPECT_EQ (links().XgetLink (7, 1, 0), -1);
    EXPECT_EQ (links().XgetLink (7, 1, 1), -1);
    EXPECT_EQ (links().XgetLink (7, 1, 3), 2);
    EXPECT_EQ (links().XgetLink (-1, 0, 4), 0);
    EXPECT_EQ (links().XgetLink (7, std::numeric_limits<int>::min(), 5), std::numeric_limits<int>::max());
    EXPECT_EQ (links().XgetLink (8, 0, 0), 1);

    // A file that does not parse adds nothing.
    ASSERT_TRUE (file ("DeviceLinks.xml").replaceWithText ("<DEVICE_LINKS><DEVICE ID=\"9\" LINK_CH=\"1\""));
    // The entries loaded earlier survive, since loading adds to the list without clearing it.
    links().XloadDeviceLinksXML();
    EXPECT_EQ (links().XgetNumEntries(), 5);
    // Neither the missing file nor the broken one leaves a line in the log.
    EXPECT_TRUE (log.levelAndTextLines (true).empty());
}

TEST_F (DeviceLinks, AFailedSaveLeavesTheFileAsItWas)
{
    ASSERT_TRUE (file ("DeviceLinks.xml").replaceWithText ("old links"));
    links().XsetLink (kDevice, 0, 1, 1);

    // A directory under the temporary file's name keeps the save from writing there, and the links
    // file must then stay untouched.
    ASSERT_TRUE (file ("temp_DeviceLinks.xml").createDirectory());
    EXPECT_FALSE (links().XsaveDeviceLinksXML());
    EXPECT_EQ (file ("DeviceLinks.xml").loadFileAsString(), "old links");
    // Cleared away so that it cannot be the cause of the next failure, and so that the last save
    // can work.
    ASSERT_TRUE (file ("temp_DeviceLinks.xml").deleteRecursively());

    // With no data folder set there is no place to save to, and the save reports false.
    XSystemSettings::XgetSystemSettings().dataFolder.set ({});
    EXPECT_FALSE (links().XsaveDeviceLinksXML());
    XSystemSettings::XgetSystemSettings().dataFolder.set (morixtest::testHome().getFullPathName());

    // The link is still in memory after both failures, so once the folder is back the save writes
    // it over the old text.
    EXPECT_TRUE (links().XsaveDeviceLinksXML());
    EXPECT_TRUE (file ("DeviceLinks.xml").loadFileAsString().contains ("<DEVICE ID=\"4328719365\" IO=\"0\" CH=\"1\" LINK_CH=\"1\">"));
}

} // namespace devicelinkstest
