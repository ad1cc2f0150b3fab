#include "protocols/generic/XGenericProcessProxy.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
    std::string entryBytes (const XGenericProcessProxy& p, int entry)
    {
        return std::string (reinterpret_cast<const char*> (p.XgetHardcodedBytes (entry)), (size_t) p.XgetHardcodedWidth (entry));
    }

    // Three key fields; hardcoded values for key 2, key 0 and key 2 again.
    void build (XGenericProcessProxy& p)
    {
        p.XappendKeyField (4);
        p.XappendKeyField (5);
        p.XappendKeyField (6);
        ASSERT_TRUE (p.XappendHardcodedValue (2, "\x01\x02", 2, 0));
        ASSERT_TRUE (p.XappendHardcodedValue (0, "PlayRead", 8, 30));
        ASSERT_TRUE (p.XappendHardcodedValue (2, "\x09", 1, 1000));
    }
}

TEST (XGenericProcessProxy, ClearKeyDropsItsFieldAndItsHardcodedEntries)
{
    XGenericProcessProxy p;
    build (p);
    EXPECT_TRUE (p.XclearKey (2));
    EXPECT_EQ (p.XgetKeyFieldCount(), 3);
    EXPECT_EQ (p.XgetKeyField (0), 4);
    EXPECT_EQ (p.XgetKeyField (1), 5);
    EXPECT_EQ (p.XgetKeyField (2), -1);
    // One entry left, for key 0, its bytes, width and data type together.
    ASSERT_EQ (p.XgetHardcodedCount(), 1);
    EXPECT_EQ (p.XgetHardcodedKeyNumber (0), 0);
    EXPECT_EQ (entryBytes (p, 0), "PlayRead");
    EXPECT_EQ (p.XgetHardcodedWidth (0), 8);
    EXPECT_EQ (p.XgetHardcodedDataType (0), 30);

    // A key with no hardcoded entry: only the field changes.
    EXPECT_TRUE (p.XclearKey (1));
    EXPECT_EQ (p.XgetKeyField (1), -1);
    EXPECT_EQ (p.XgetHardcodedCount(), 1);
}

TEST (XGenericProcessProxy, ClearKeyOutOfRangeChangesNothing)
{
    for (int key : { 3, 4, -1 })
    {
        XGenericProcessProxy p;
        build (p);
        EXPECT_FALSE (p.XclearKey (key)) << key;
        EXPECT_EQ (p.XgetKeyFields(), juce::Array<int> ({ 4, 5, 6 })) << key;
        ASSERT_EQ (p.XgetHardcodedCount(), 3) << key;
        EXPECT_EQ (entryBytes (p, 0), std::string ("\x01\x02", 2));
        EXPECT_EQ (entryBytes (p, 1), "PlayRead");
        EXPECT_EQ (entryBytes (p, 2), "\x09");
        EXPECT_EQ (p.XgetHardcodedDataType (2), 1000);
    }
}

TEST (XGenericProcessProxy, HardcodedEntriesNeedAKeyNumberAndBytes)
{
    XGenericProcessProxy p;
    EXPECT_FALSE (p.XappendHardcodedValue (-1, "x", 1, 0));
    EXPECT_FALSE (p.XappendHardcodedValue (0, nullptr, 1, 0));
    EXPECT_FALSE (p.XappendHardcodedValue (0, "x", 0, 0));
    EXPECT_EQ (p.XgetHardcodedCount(), 0);
    EXPECT_EQ (p.XgetHardcodedBytes (0), nullptr);
    EXPECT_EQ (p.XgetHardcodedKeyNumber (0), -1);
    EXPECT_EQ (p.XgetKeyField (0), -1);
    EXPECT_FALSE (p.XclearKey (0));
}
