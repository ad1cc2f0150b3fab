/*
 * Pins the byte layout of two control config records that are filled entry by entry: a count at
 * the front, fixed-size entries after it and 0xFF in the unused rest. The tests write entries
 * through the config object and then read its raw buffer at computed offsets, with numbers taken
 * as big-endian. They also cover the refusal of an entry beyond the limit, the return to the
 * initial state on reset, and deletion through the reference count.
 */
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "RecordBytesTestSupport.h"

using namespace bytestest;
using paramtest::LogCapture;

TEST (XDSP3rdPartyControlConfigTest, ANewMainRecordIsCountZeroThenFFAndHashesAllItsBytes)
{
    XDSPDorvan3rdPartyControlConfig::Ptr config = new XDSPDorvan3rdPartyControlConfig();
    ASSERT_EQ (config->XgetCapacity(), 131072u);
    const auto* b = config->XgetBuffer();
    EXPECT_EQ (bytes (b, 0, 2), filled (2, 0));
    EXPECT_TRUE (nonFF (b, 2, 131072).size() == 0);
    EXPECT_EQ (config->XgetNumOfConfig(), 0);
    EXPECT_EQ (config->XgetDeviceID(), 0u);
    EXPECT_EQ (config->XgetHash().toStdString(), md5sumOf (b, 131072));
}

// An entry takes 128 bytes after the two-byte count: name at 0 (33 bytes), three single bytes at
// 33, three 32-bit values at 36, 40 and 44, text at 48 (64 bytes), and 16 bytes left at 0xFF from
// 112. Short texts are padded with zeros; long ones are cut without a terminator, so 40 letters
// leave 33 and 70 leave 64.
TEST (XDSP3rdPartyControlConfigTest, MainEntriesPlaceEveryField)
{
    XDSPDorvan3rdPartyControlConfig::Ptr config = new XDSPDorvan3rdPartyControlConfig();
    const juce::String forty = "0123456789012345678901234567890123456789";
    ASSERT_TRUE (config->XwriteDorvanNextConfigValue (forty, 0x15, 2, 3, 0x01020304, 0xFFFFFFFF, 7, "/DSP/Gain/1/2/0/0/1"));
    ASSERT_TRUE (config->XwriteDorvanNextConfigValue ("TenLetters", 1, 0, 0, 1, 2, 3, juce::String::repeatedString ("t", 70)));
    const auto* b = config->XgetBuffer();
    EXPECT_EQ (word (b, 0), 2);

    const size_t e0 = 2;
    EXPECT_EQ (std::string ((const char*) b + e0, 33), forty.substring (0, 33).toStdString());
    EXPECT_EQ (bytes (b, e0 + 33, 3), (std::vector<juce::uint8> { 0x15, 2, 3 }));
    EXPECT_EQ (longWord (b, e0 + 36), 0x01020304u);
    EXPECT_EQ (longWord (b, e0 + 40), 0xFFFFFFFFu);
    EXPECT_EQ (longWord (b, e0 + 44), 7u);
    EXPECT_EQ (std::string ((const char*) b + e0 + 48, 19), "/DSP/Gain/1/2/0/0/1");
    EXPECT_EQ (bytes (b, e0 + 48 + 19, 64 - 19), filled (45, 0));
    EXPECT_EQ (bytes (b, e0 + 112, 16), filled (16, 0xFF));

    const size_t e1 = 2 + 128;
    EXPECT_EQ (std::string ((const char*) b + e1, 10), "TenLetters");
    EXPECT_EQ (bytes (b, e1 + 10, 23), filled (23, 0));
    EXPECT_EQ (std::string ((const char*) b + e1 + 48, 64), std::string (64, 't'));
    EXPECT_EQ (bytes (b, e1 + 112, 16), filled (16, 0xFF));
    EXPECT_TRUE (nonFF (b, e1 + 128, 131072).empty());
}

TEST (XDSP3rdPartyControlConfigTest, TheMainRecordTakesAThousandEntries)
{
    // Created before the first write, so the exact comparison at the end also shows that the
    // thousand accepted entries logged nothing.
    LogCapture log;
    XDSPDorvan3rdPartyControlConfig::Ptr config = new XDSPDorvan3rdPartyControlConfig();
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE (config->XwriteDorvanNextConfigValue ("E" + juce::String (i), 0, 0, 0, (juce::uint32) i, 0, 0, "/DSP/x"));
    EXPECT_EQ (config->XgetNumOfConfig(), 1000);
    const auto* b = config->XgetBuffer();
    EXPECT_EQ (std::string ((const char*) b + 2 + 128 * 999, 4), "E999");
    EXPECT_EQ (longWord (b, 2 + 128 * 999 + 36), 999u);
    // A copy is needed, because b points into the live buffer and would otherwise be compared with
    // itself after the refused write.
    const auto before = bytes (b, 0, 131072);
    EXPECT_FALSE (config->XwriteDorvanNextConfigValue ("Late", 0, 0, 0, 0, 0, 0, "/DSP/x"));
    EXPECT_EQ (bytes (b, 0, 131072), before);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                "XDSPDorvan3rdPartyControlConfig->XwriteDorvanNextConfigValue: reached max number of 3rd Party control config :1000" }));
}

// Here the count is a single byte and an entry takes 64: name at 0, three bytes at 33, then seven
// 32-bit values from 36 to 63. Entry 37 therefore starts at 1 + 64 * 37 = 2369, and value index 3
// lies at 36 + 12 = 48.
TEST (XDSP3rdPartyControlConfigTest, OlderEntriesHoldSevenValuesAndAHundredFit)
{
    LogCapture log;
    XDSPHalvorin3rdPartyControlConfig::Ptr config = new XDSPHalvorin3rdPartyControlConfig();
    ASSERT_EQ (config->XgetCapacity(), 0x2000u);
    const auto* b = config->XgetBuffer();
    EXPECT_EQ (b[0], 0);
    EXPECT_TRUE (nonFF (b, 1, 0x2000).empty());

    for (int k = 0; k < 100; ++k)
        ASSERT_TRUE (config->XwriteHalvorinNextConfigValue ("Name" + juce::String (k), 3, 4, 5,
                                                            { (juce::uint32) k, 2, 3, 0x0102, 4, 5, 6 }));
    EXPECT_EQ (config->XgetNumOfConfig(), 100);
    for (int k : { 0, 37, 99 })
    {
        const size_t e = 1 + 64 * (size_t) k;
        EXPECT_EQ (juce::String ((const char*) b + e), "Name" + juce::String (k));
        EXPECT_EQ (bytes (b, e + 33, 3), (std::vector<juce::uint8> { 3, 4, 5 }));
        EXPECT_EQ (longWord (b, e + 36), (juce::uint32) k);
        EXPECT_EQ (longWord (b, e + 48), 0x0102u);
        EXPECT_EQ (longWord (b, e + 60), 6u);
    }
    // A hundred entries end at offset 6401, and the remaining bytes up to 8192 must be untouched.
    EXPECT_TRUE (nonFF (b, 1 + 64 * 100, 0x2000).empty());
    EXPECT_FALSE (config->XwriteHalvorinNextConfigValue ("Late", 0, 0, 0, {}));
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                "XDSPHalvorin3rdPartyControlConfig->XwriteHalvorinNextConfigValue: reached max number of 3rd Party control config :100" }));
}

TEST (XDSP3rdPartyControlConfigTest, ResetGivesCountZeroAndDeviceZero)
{
    XDSPDorvan3rdPartyControlConfig::Ptr main = new XDSPDorvan3rdPartyControlConfig();
    main->XsetDeviceID (77);
    main->XwriteDorvanNextConfigValue ("a", 0, 0, 0, 0, 0, 0, "/DSP/x");
    const auto freshHash = XDSPDorvan3rdPartyControlConfig().XgetHash();
    // Makes sure the entry changed the hash; without this, the equal hashes after the reset would
    // prove nothing.
    EXPECT_NE (main->XgetHash(), freshHash);
    main->XresetConfig();
    EXPECT_EQ (main->XgetNumOfConfig(), 0);
    EXPECT_EQ (main->XgetDeviceID(), 0u);
    EXPECT_EQ (main->XgetHash(), freshHash);

    XDSPHalvorin3rdPartyControlConfig::Ptr older = new XDSPHalvorin3rdPartyControlConfig();
    older->XsetDeviceID (5);
    older->XwriteHalvorinNextConfigValue ("a", 0, 0, 0, {});
    older->XresetConfig();
    EXPECT_EQ (older->XgetNumOfConfig(), 0);
    EXPECT_EQ (older->XgetDeviceID(), 0u);
    // The scan starts at 1 because offset 0 holds the count, which is 0 and not 0xFF.
    EXPECT_TRUE (nonFF (older->XgetBuffer(), 1, 0x2000).empty());
}

namespace
{
    // Reports its own destruction through a flag owned by the test, so deletion can be seen
    // without touching the freed object. The flag is held by reference and must outlive the
    // object.
    struct CountedConfig : XDSPHalvorin3rdPartyControlConfig
    {
        explicit CountedConfig (bool& flag) : deleted (flag) {}
        ~CountedConfig() override { deleted = true; }
        bool& deleted;
    };
}

TEST (XDSP3rdPartyControlConfigTest, TheLastHoldersReleaseDeletesIt)
{
    bool deleted = false;
    // Held through a base class pointer, so the flag is set only if deletion reaches the derived
    // destructor.
    XDSPBernow3rdPartyControlConfig::Ptr first = new CountedConfig (deleted);
    XDSPBernow3rdPartyControlConfig::Ptr second = first;
    first = nullptr;
    EXPECT_FALSE (deleted);
    second = nullptr;
    EXPECT_TRUE (deleted);
}
