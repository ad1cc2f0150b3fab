/*
 * Checks a store that keeps typed values one behind the other in a single block, each in a slot
 * padded with zeros to a multiple of 4 bytes, while the block itself grows in steps of 128. The
 * tests append, replace, read, clear and copy values, then compare types, lengths, slots,
 * positions and raw bytes with tables or with a simple model. The helpers read a value either by
 * its length or by its whole slot, and the layout check is run after changes to show that no
 * position went stale. The last tests pass the values through XML attributes and hex text.
 * Expected bytes are given lowest byte first, so the tables hold on a little-endian machine.
 */
#include "records/XDeviceGenericParameterID.h"
#include "ParameterIDTestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
    using Store = XDeviceGenericParameterID;

    // Opens the slot resize to the tests.
    struct OpenStore : Store
    {
        using Store::xresizeValueSlot;
    };

    // Takes the value's own length, so the padding behind it is not included; a binary of 5 in a
    // slot of 8 gives 5 characters.
    std::string bytesOf (const Store& s, int index)
    {
        return std::string (reinterpret_cast<const char*> (s.XgetValuePosition (index)), (size_t) s.XgetValueLength (index));
    }

    // Takes the slot size instead of the length, so the result also shows the padding, which the
    // tests expect to be zero.
    std::string slotOf (const Store& s, int index)
    {
        return std::string (reinterpret_cast<const char*> (s.XgetValuePosition (index)), (size_t) s.XgetValueSlotSize (index));
    }

    // Every position lies in the block at the sum of the slots before it.
    void expectLayout (const Store& s, const std::string& context)
    {
        // Running sum of the slots passed so far. For slots of 4, 8 and 12 the expected positions
        // are 0, 4 and 12, and the used bytes are 24.
        juce::uint32 offset = 0;
        for (int i = 0; i < s.XgetValueCount(); ++i)
        {
            // Comparing addresses rather than offsets also catches a position that still points
            // into a former block after a growth or a copy.
            EXPECT_EQ (s.XgetValuePosition (i), s.XgetBlock() + offset) << context << " value " << i;
            EXPECT_EQ (s.XgetValueSlotSize (i) % 4, 0) << context;
            offset += (juce::uint32) s.XgetValueSlotSize (i);
        }
        // After the loop the sum covers each slot, so the used bytes must equal it exactly, with
        // no gap and no tail.
        EXPECT_EQ (s.XgetUsedBytes(), offset) << context;
        EXPECT_LE (s.XgetUsedBytes(), s.XgetCapacity()) << context;
        EXPECT_EQ (s.XgetCapacity() % 128, 0u) << context;
    }

    std::string text (int length, char c)
    {
        return std::string ((size_t) length, c);
    }
}

TEST (XDeviceGenericParameterID, AppendsOfEveryStorableType)
{
    // Each slot text is built with an explicit length, because a std::string made from a bare
    // literal would end at the first zero byte. The row "binary 0" passes null with a length of 3
    // and still expects a value, with an index of its own but a slot of 0. The UTF-8 row counts
    // bytes and not characters: four letters take 5 bytes and so a slot of 8.
    const struct { const char* type; int code; std::function<int (Store&)> append; std::string slot; } rows[] = {
        { "binary 5", 1, [] (Store& s) { return s.XaddBytesValue ("\x01\x02\x03\x04\x05", 5); }, std::string ("\x01\x02\x03\x04\x05\0\0\0", 8) },
        { "uint8", 2, [] (Store& s) { return s.XaddUInt8Value (0xAB); }, std::string ("\xAB\0\0\0", 4) },
        { "uint16", 3, [] (Store& s) { return s.XaddUInt16Value (0xABCD); }, std::string ("\xCD\xAB\0\0", 4) },
        { "uint32", 4, [] (Store& s) { return s.XaddUInt32Value (0x01020304u); }, std::string ("\x04\x03\x02\x01", 4) },
        { "uint64", 5, [] (Store& s) { return s.XaddUInt64Value (0x0102030405060708ull); }, std::string ("\x08\x07\x06\x05\x04\x03\x02\x01", 8) },
        { "int8", 6, [] (Store& s) { return s.XaddInt8Value (-2); }, std::string ("\xFE\0\0\0", 4) },
        { "int16", 7, [] (Store& s) { return s.XaddInt16Value (-2); }, std::string ("\xFE\xFF\0\0", 4) },
        { "int32", 8, [] (Store& s) { return s.XaddInt32Value (-2); }, std::string ("\xFE\xFF\xFF\xFF", 4) },
        { "int64", 9, [] (Store& s) { return s.XaddInt64Value (-2); }, std::string ("\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8) },
        { "double", 10, [] (Store& s) { return s.XaddDoubleValue (1.0); }, std::string ("\0\0\0\0\0\0\xF0\x3F", 8) },
        { "bool", 11, [] (Store& s) { return s.XaddBoolValue (true); }, std::string ("\x01\0\0\0", 4) },
        { "string 5", 12, [] (Store& s) { return s.XaddStringValue ("hello"); }, std::string ("hello\0\0\0", 8) },
        { "float", 13, [] (Store& s) { return s.XaddFloatValue (1.0f); }, std::string ("\0\0\x80\x3F", 4) },
        { "binary 0", 1, [] (Store& s) { return s.XaddBytesValue (nullptr, 3); }, std::string() },
        { "string empty", 12, [] (Store& s) { return s.XaddStringValue ({}); }, std::string() },
        { "string UTF-8", 12, [] (Store& s) { return s.XaddStringValue (juce::String::fromUTF8 ("K\xC3\xA4se")); }, std::string ("K\xC3\xA4se\0\0\0", 8) },
    };
    // Lengths of the fixed types, by code.
    const int fixedLength[] = { 0, 0, 1, 2, 4, 8, 1, 2, 4, 8, 8, 1, 0, 4 };
    for (const auto& row : rows)
    {
        Store s;
        s.XaddUInt8Value (7);   // something before it
        // An append returns the index of the new value, which is 1 here because the uint8 took
        // index 0. The slot of 4 before it also makes a wrong offset visible.
        EXPECT_EQ (row.append (s), 1) << row.type;
        EXPECT_EQ (s.XgetValueCount(), 2) << row.type;
        EXPECT_EQ (s.XgetValueType (1), row.code) << row.type;
        // Checked before the bytes so that a wrong slot size is reported as a number of its own.
        EXPECT_EQ (s.XgetValueSlotSize (1), (int) row.slot.size()) << row.type;
        EXPECT_EQ (slotOf (s, 1), row.slot) << row.type;
        // Codes 1 and 12 have no fixed length; theirs depends on the data, and the slot comparison
        // above covers their bytes.
        if (row.code != 1 && row.code != 12)
            EXPECT_EQ (s.XgetValueLength (1), fixedLength[row.code]) << row.type;
        expectLayout (s, row.type);
    }
}

// Replaces a value by a shorter or longer one and follows the values behind it, which must move by
// the change in slot size and not by the change in length. Going from 5 to 7 bytes moves nothing,
// as both need a slot of 8.
TEST (XDeviceGenericParameterID, ReplacingSizedValues)
{
    // uint32, binary of 5 (slot 8), string of 12 (slot 12), uint16, then the replaced value's neighbours.
    auto build = [] (Store& s) {
        // The four values start at offsets 0, 4, 12 and 24 and use 28 bytes together.
        s.XaddUInt32Value (0x11111111u);
        s.XaddBytesValue ("ABCDE", 5);
        s.XaddStringValue ("abcdefghijkl");
        s.XaddUInt16Value (0x2222);
    };
    const struct { const char* what; int index; bool binary; std::string value; int slot; int shift; } rows[] = {
        { "binary 5 to 7: same slot", 1, true, "1234567", 8, 0 },
        { "binary 5 to 9: later values up by 4", 1, true, "123456789", 12, 4 },
        { "binary 5 to 0", 1, true, "", 0, -8 },
        { "string 12 to 2: later values down by 8", 2, false, "xy", 4, -8 },
        { "string 12 to 13", 2, false, "0123456789abc", 16, 4 },
    };
    for (const auto& row : rows)
    {
        Store s;
        build (s);
        const auto usedBefore = s.XgetUsedBytes();
        const auto lastBytes = bytesOf (s, 3);
        // This address can be compared after the set only because the block stays where it is: the
        // largest row needs 28 + 4 = 32 bytes, well within the first 128.
        const auto* lastBefore = s.XgetValuePosition (3);
        const auto firstBytes = bytesOf (s, 0);

        // The length is passed along with the data, so the empty row hands over a valid pointer
        // with length 0 and must empty the value without removing it.
        const bool ok = row.binary ? s.XsetBytesValue (row.index, row.value.data(), (int) row.value.size())
                                   : s.XsetStringValue (row.index, juce::String (row.value));
        EXPECT_TRUE (ok) << row.what;
        EXPECT_EQ (bytesOf (s, row.index), row.value) << row.what;
        EXPECT_EQ (s.XgetValueLength (row.index), (int) row.value.size()) << row.what;
        EXPECT_EQ (s.XgetValueSlotSize (row.index), row.slot) << row.what;
        // The slot beyond the value is zero.
        EXPECT_EQ (slotOf (s, row.index).substr (row.value.size()), std::string ((size_t) row.slot - row.value.size(), '\0')) << row.what;
        // A negative shift becomes a large unsigned number, and the addition wraps back to the
        // right sum: 28 with a shift of -8 gives 20.
        EXPECT_EQ (s.XgetUsedBytes(), usedBefore + (juce::uint32) row.shift) << row.what;
        // Value 3 lies behind both replaced indices, so it has to move in every row by the full
        // shift; from offset 24 it goes to 28 for +4 and to 16 for -8.
        EXPECT_EQ (s.XgetValuePosition (3), lastBefore + row.shift) << row.what;
        EXPECT_EQ (bytesOf (s, 3), lastBytes) << row.what;
        // Value 0 lies in front of the change and must keep its bytes.
        EXPECT_EQ (bytesOf (s, 0), firstBytes) << row.what;
        expectLayout (s, row.what);
    }

    // Refused: another type, an index at or past the value count; nothing changes.
    Store s;
    build (s);
    // A copy of the used bytes, taken before the refused calls, so that one comparison afterwards
    // covers all four values and their padding.
    const std::string before (reinterpret_cast<const char*> (s.XgetBlock()), s.XgetUsedBytes());
    // Index 2 holds a string and index 1 a binary, so each setter meets the other's type. The
    // uint32 at index 0 is refused as well, and 4 is the value count.
    EXPECT_FALSE (s.XsetBytesValue (2, "x", 1));
    EXPECT_FALSE (s.XsetStringValue (1, "x"));
    EXPECT_FALSE (s.XsetStringValue (0, "x"));
    EXPECT_FALSE (s.XsetBytesValue (4, "x", 1));
    EXPECT_FALSE (s.XsetBytesValue (-1, "x", 1));
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (s.XgetBlock()), s.XgetUsedBytes()), before);

    OpenStore open;
    build (open);
    // Neither call may change a byte: the first names the value count, where there is no slot, and
    // the second gives the same size of 8 twice.
    open.xresizeValueSlot (4, 4, 40);
    open.xresizeValueSlot (1, 8, 8);
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (open.XgetBlock()), open.XgetUsedBytes()), before);
    expectLayout (open, "resize at the value count");
}

// Follows the capacity through growth caused by a replace and by appends. It rises in steps of 128
// until the new total fits, and the values already stored must survive the move.
TEST (XDeviceGenericParameterID, GrowingTheLastValueAndAppendingToAFullBlock)
{
    // 100 bytes used, the last value a 4-byte text; it grows to 200 bytes.
    Store s;
    const auto first = text (96, 'a');
    s.XaddBytesValue (first.data(), 96);
    s.XaddStringValue ("wxyz");
    ASSERT_EQ (s.XgetUsedBytes(), 100u);
    ASSERT_EQ (s.XgetCapacity(), 128u);
    const auto grown = text (200, 'g');
    // The old slot of 4 is given up for one of 200, so the need is 96 + 200 = 296 bytes. The steps
    // 128, 256, 384 end at the first one that holds it.
    EXPECT_TRUE (s.XsetStringValue (1, juce::String (grown)));
    EXPECT_EQ (s.XgetCapacity(), 384u);
    EXPECT_EQ (s.XgetUsedBytes(), 296u);
    EXPECT_EQ (bytesOf (s, 0), first);
    EXPECT_EQ (bytesOf (s, 1), grown);
    expectLayout (s, "grown last value");

    // A full block of 128 bytes takes one more uint32 by growing to 256.
    Store full;
    const auto bytes = text (128, 'f');
    full.XaddBytesValue (bytes.data(), 64);
    full.XaddBytesValue (bytes.data(), 64);
    ASSERT_EQ (full.XgetUsedBytes(), 128u);
    // Kept only for comparing addresses; it must not be read after the append, which gives the
    // store another block.
    const auto* oldBlock = full.XgetBlock();
    // The block is exactly full, so even 4 bytes need a further step: 128 + 4 = 132, which makes
    // 256.
    EXPECT_EQ (full.XaddUInt32Value (0xDEADBEEFu), 2);
    EXPECT_EQ (full.XgetCapacity(), 256u);
    EXPECT_NE (full.XgetBlock(), oldBlock);
    EXPECT_EQ (bytesOf (full, 0), text (64, 'f'));
    EXPECT_EQ (bytesOf (full, 1), text (64, 'f'));
    // The bytes are read through the position noted for the new value, so this also shows that it
    // was written to the new block.
    EXPECT_EQ (bytesOf (full, 2), std::string ("\xEF\xBE\xAD\xDE", 4));
    expectLayout (full, "full block");

    // A 300-byte text behind 100 used bytes: 128 at a time until it fits.
    Store big;
    big.XaddBytesValue (first.data(), 96);
    big.XaddUInt32Value (1);
    // The total is 96 + 4 + 300 = 400 bytes, which 384 does not hold, so a single append takes the
    // capacity from 128 to 512.
    big.XaddStringValue (juce::String (text (300, 't')));
    EXPECT_EQ (big.XgetCapacity(), 512u);
    expectLayout (big, "300-byte text");
}

// A caller that is about to write holds an address in the block, and growing would leave it
// pointing at the old memory. The call therefore takes the address by reference and has to set it
// to the same offset in the new block.
TEST (XDeviceGenericParameterID, EnsureCapacityMovesTheCallersPosition)
{
    Store s;
    s.XaddUInt32Value (1);
    // The address just behind the 4 used bytes, where a next value would go. The cast is needed
    // because the block is handed out as const.
    juce::uint8* position = const_cast<juce::uint8*> (s.XgetBlock()) + 4;
    // 4 used + 124 = 128 fits exactly, so nothing grows and the position stays as it was.
    s.XensureCapacity (124, position);
    EXPECT_EQ (s.XgetCapacity(), 128u);
    EXPECT_EQ (position, s.XgetBlock() + 4);
    // One byte more gives 129, which forces the step to 256 and with it the correction of the
    // position.
    s.XensureCapacity (125, position);
    EXPECT_EQ (s.XgetCapacity(), 256u);
    EXPECT_EQ (position, s.XgetBlock() + 4);
    // The positions kept by the store itself must follow the block too, not just the caller's.
    EXPECT_EQ (s.XgetValuePosition (0), s.XgetBlock());
    s.XensureCapacity (1000, position);
    EXPECT_EQ (s.XgetCapacity(), 1024u);   // 4 used + 1000: 256 + 6 x 128
    EXPECT_EQ (position, s.XgetBlock() + 4);
}

// Clearing drops the values but keeps the block, while copying replaces both the values and the
// capacity of the target.
TEST (XDeviceGenericParameterID, ClearAndCopy)
{
    Store source;
    const auto bytes = text (200, 'b');
    source.XaddBytesValue (bytes.data(), 200);
    source.XaddStringValue ("abc");
    // The values take 200 + 4 = 204 bytes, so the source has grown once, and the copy starts at a
    // capacity different from the source's.
    ASSERT_EQ (source.XgetCapacity(), 256u);

    Store copy;
    copy.XaddUInt8Value (1);
    // The uint8 already in the copy has to disappear: the count expected below is 2, not 3.
    copy.XcopyFrom (&source);
    EXPECT_EQ (copy.XgetCapacity(), 256u);
    EXPECT_EQ (copy.XgetValueCount(), 2);
    // Two stores must not share a block, or a set in one would show in the other.
    EXPECT_NE (copy.XgetBlock(), source.XgetBlock());
    EXPECT_EQ (bytesOf (copy, 0), bytes);
    EXPECT_EQ (bytesOf (copy, 1), "abc");
    EXPECT_EQ (copy.XgetValueType (1), Store::X_STRING);
    expectLayout (copy, "copy");
    // A null source and the store itself as source both leave the contents alone. For the copy
    // from itself this matters, because clearing the target first would destroy the source.
    copy.XcopyFrom (nullptr);
    copy.XcopyFrom (&copy);
    EXPECT_EQ (bytesOf (copy, 1), "abc");

    // A smaller source gives the copy the source's capacity.
    Store small;
    small.XaddBoolValue (false);
    copy.XcopyFrom (&small);
    // The capacity goes down from 256 to 128 here, so a copy can shrink a block, which Xclear does
    // not do.
    EXPECT_EQ (copy.XgetCapacity(), 128u);
    EXPECT_EQ (copy.XgetValueCount(), 1);
    expectLayout (copy, "smaller copy");

    source.Xclear();
    EXPECT_EQ (source.XgetValueCount(), 0);
    EXPECT_EQ (source.XgetUsedBytes(), 0u);
    EXPECT_EQ (source.XgetCapacity(), 256u);
    // Without values, index 0 is out of range and gives a null position and type -1. The append
    // below takes index 0 again at the start of the block.
    EXPECT_EQ (source.XgetValuePosition (0), nullptr);
    EXPECT_EQ (source.XgetValueType (0), -1);
    EXPECT_EQ (source.XaddUInt8Value (3), 0);
    EXPECT_EQ (source.XgetValuePosition (0), source.XgetBlock());
}

// A long run of appends, replaces, clears and copies against a plain model:
// a list of (type, bytes) and a capacity that grows in steps of 128.
TEST (XDeviceGenericParameterID, RandomisedRunAgainstAModel)
{
    // One value as the model sees it. The slot is stored next to the bytes so that the used size
    // is a plain sum.
    struct Value
    {
        int type;
        std::string bytes;
        int slot;
    };
    std::vector<Value> model;
    // An empty store is expected to have its first 128 bytes already, since the capacity is
    // compared after every step, even when no value was added.
    juce::uint32 modelCapacity = 128;
    auto modelUsed = [&] {
        juce::uint32 used = 0;
        for (const auto& v : model)
            used += (juce::uint32) v.slot;
        return used;
    };
    // Only ever raises the capacity. A need of 132 gives 256, and later smaller needs leave it
    // there, as the store does not give memory back on a replace or a clear.
    auto grow = [&] (juce::uint32 needed) {
        while (needed > modelCapacity)
            modelCapacity += 128;
    };

    // The fixed seed makes each run take the same steps, so a step number in a failure message can
    // be reached again.
    std::mt19937 random (20261213u);
    // Gives 0 to n - 1; n must be above zero because of the remainder.
    auto pick = [&] (int n) { return (int) (random() % (juce::uint32) n); };
    // Text is limited to the letters a to z, which take one byte each in UTF-8 and contain no
    // terminator, so the byte count of the model equals that of the stored string. Binary data
    // uses all 256 byte values.
    auto randomBytes = [&] (int length, bool textOnly) {
        std::string b ((size_t) length, '\0');
        for (auto& c : b)
            c = textOnly ? (char) ('a' + pick (26)) : (char) pick (256);
        return b;
    };

    // Held by pointer so that a copy can take its place in the middle of the run.
    auto store = std::make_unique<Store>();
    for (int step = 0; step < 3000; ++step)
    {
        // Out of 100 draws, 45 append, 45 replace, 3 clear and 7 continue with a copy. Clears are
        // kept rare so that the store can fill up and grow.
        const int op = pick (100);
        const auto context = "step " + std::to_string (step);
        if (op < 45)
        {
            const int kind = pick (4);
            if (kind == 0)
            {
                const auto b = randomBytes (pick (41), false);
                EXPECT_EQ (store->XaddBytesValue (b.data(), (int) b.size()), (int) model.size());
                // Must come before the push_back, since modelUsed would otherwise count the new
                // value twice. With 120 bytes used, a binary of 10 needs a slot of 12, and 132
                // raises the model to 256.
                grow (modelUsed() + (juce::uint32) Store::XslotSizeOf ((int) b.size()));
                model.push_back ({ Store::X_BINARY, b, Store::XslotSizeOf ((int) b.size()) });
            }
            else if (kind == 1)
            {
                const auto b = randomBytes (pick (41), true);
                EXPECT_EQ (store->XaddStringValue (juce::String (b)), (int) model.size());
                grow (modelUsed() + (juce::uint32) Store::XslotSizeOf ((int) b.size()));
                model.push_back ({ Store::X_STRING, b, Store::XslotSizeOf ((int) b.size()) });
            }
            else if (kind == 2)
            {
                const auto v = (juce::uint32) random();
                EXPECT_EQ (store->XaddUInt32Value (v), (int) model.size());
                grow (modelUsed() + 4);
                // The model keeps the number's bytes as they lie in memory, which is the form the
                // store is compared in.
                model.push_back ({ Store::X_UINT32, std::string (reinterpret_cast<const char*> (&v), 4), 4 });
            }
            else
            {
                const double v = (double) random() / 7.0;
                EXPECT_EQ (store->XaddDoubleValue (v), (int) model.size());
                grow (modelUsed() + 8);
                model.push_back ({ Store::X_DOUBLE, std::string (reinterpret_cast<const char*> (&v), 8), 8 });
            }
        }
        else if (op < 90)
        {
            const int index = pick ((int) model.size() + 1);   // the value count now and then
            const bool binary = pick (2) == 0;
            const auto b = randomBytes (pick (binary ? 60 : 300), ! binary);
            // The range test has to stand first, as it guards the access to the model. A uint32 or
            // double at the index makes either setter fail, so refusals occur often.
            const bool expected = index < (int) model.size() && model[(size_t) index].type == (binary ? Store::X_BINARY : Store::X_STRING);
            const bool ok = binary ? store->XsetBytesValue (index, b.data(), (int) b.size())
                                   : store->XsetStringValue (index, juce::String (b));
            EXPECT_EQ (ok, expected) << context;
            if (expected)
            {
                auto& v = model[(size_t) index];
                const int slot = Store::XslotSizeOf ((int) b.size());
                // The old slot is taken out before the new one is added, so growth depends on the
                // final size only: with 120 used, going from a slot of 8 to 20 needs 132. This has
                // to run before v.slot is overwritten, because modelUsed reads it.
                grow (modelUsed() - (juce::uint32) v.slot + (juce::uint32) slot);
                v.bytes = b;
                v.slot = slot;
            }
        }
        else if (op < 93)
        {
            // The model's capacity is left alone here, since the store keeps its block when
            // cleared.
            store->Xclear();
            model.clear();
        }
        else
        {
            // Continue with a copy: its positions must lie in its own block.
            auto copy = std::make_unique<Store>();
            // The copy takes over the source's capacity, so the model needs no change at all.
            copy->XcopyFrom (store.get());
            // The former store is destroyed here with its block, so a position still pointing
            // there would show in the checks that follow.
            store = std::move (copy);
        }

        // Stops the test at once on a wrong count, since the loop below asks the store for every
        // index of the model.
        ASSERT_EQ (store->XgetValueCount(), (int) model.size()) << context;
        EXPECT_EQ (store->XgetUsedBytes(), modelUsed()) << context;
        EXPECT_EQ (store->XgetCapacity(), modelCapacity) << context;
        for (size_t i = 0; i < model.size(); ++i)
        {
            const auto& v = model[i];
            EXPECT_EQ (store->XgetValueType ((int) i), v.type) << context;
            EXPECT_EQ (store->XgetValueLength ((int) i), (int) v.bytes.size()) << context;
            EXPECT_EQ (store->XgetValueSlotSize ((int) i), v.slot) << context;
            EXPECT_EQ (bytesOf (*store, (int) i), v.bytes) << context;
            // Looks for leftovers of a longer earlier value: when 10 bytes become 5, bytes 6 to 8
            // of the new slot must have been zeroed.
            EXPECT_EQ (slotOf (*store, (int) i).substr (v.bytes.size()), std::string ((size_t) v.slot - v.bytes.size(), '\0')) << context;
        }
        expectLayout (*store, context);
        // Ends the run at the first bad step; the ones after it would start from a wrong state and
        // only repeat the failure.
        if (::testing::Test::HasFailure())
            break;
    }
}

namespace
{
    // All used bytes with their padding, for comparing two whole states at once.
    std::string blockOf (const Store& s)
    {
        return std::string (reinterpret_cast<const char*> (s.XgetBlock()), s.XgetUsedBytes());
    }

    // Gives the bytes of a number as they lie in memory, so expected values follow the byte order
    // and float format of the machine. The argument is a copy, and its bytes go into the string
    // before it ends.
    template <typename T>
    std::string rawOf (T value)
    {
        return std::string (reinterpret_cast<const char*> (&value), sizeof (T));
    }

    // A typed getter as (accepted, the value's bytes).
    template <typename T>
    std::function<std::pair<bool, std::string> (const Store&, int)> getter (bool (Store::*get) (int, T&) const)
    {
        // The member pointer is captured by value, as the returned function is called long after
        // getter has returned. One wrapper thus serves every getter that fills a plain number by
        // reference.
        return [get] (const Store& s, int index) {
            // Starts at zero so that there are defined bytes to return even if a refused getter
            // leaves it untouched.
            T value {};
            const bool ok = (s.*get) (index, value);
            return std::make_pair (ok, rawOf (value));
        };
    }
}

// One row per type: the append, the getter and a setter with a second value.
// Every row stands between two values of another type, so that refusals of a
// wrong type and of an index past the values can be seen to change nothing.
TEST (XDeviceGenericParameterID, GetAndSetOfEveryType)
{
    using Getter = std::function<std::pair<bool, std::string> (const Store&, int)>;
    const Getter getBytes = [] (const Store& s, int index) {
        const juce::uint8* start = nullptr;
        int length = -1;
        const bool ok = s.XgetBytesValue (index, start, length);
        // Start and length are used only on success; after a refusal they may still be null and
        // -1, which cannot make a string.
        return std::make_pair (ok, ok ? std::string (reinterpret_cast<const char*> (start), (size_t) length) : std::string());
    };
    const Getter getString = [] (const Store& s, int index) {
        juce::String text ("untouched");
        const bool ok = s.XgetStringValue (index, text);
        return std::make_pair (ok, ok ? text.toStdString() : std::string());
    };
    const Getter getBool = [] (const Store& s, int index) {
        bool value = false;
        const bool ok = s.XgetBoolValue (index, value);
        // The byte is chosen from the value and not copied from memory, so it matches the 1 and 0
        // written in the table.
        return std::make_pair (ok, std::string (1, value ? '\1' : '\0'));
    };

    const struct
    {
        const char* type;
        int code;
        std::function<int (Store&)> append;
        Getter get;
        std::function<bool (Store&, int)> set;
        // The bytes and the padded slot, first as appended and then after the set. The binary row
        // grows from a slot of 4 to one of 8, the string row shrinks from 8 to 4, and the others
        // keep their slot size.
        std::string value, slot, newValue, newSlot;
    } rows[] = {
        { "binary", 1, [] (Store& s) { return s.XaddBytesValue ("\x01\x02\x03", 3); }, getBytes,
          [] (Store& s, int i) { return s.XsetBytesValue (i, "\x09\x08\x07\x06\x05", 5); },
          "\x01\x02\x03", std::string ("\x01\x02\x03\0", 4), "\x09\x08\x07\x06\x05", std::string ("\x09\x08\x07\x06\x05\0\0\0", 8) },
        { "uint8", 2, [] (Store& s) { return s.XaddUInt8Value (0xAB); }, getter (&Store::XgetUInt8Value),
          [] (Store& s, int i) { return s.XsetUInt8Value (i, 0x01); },
          "\xAB", std::string ("\xAB\0\0\0", 4), "\x01", std::string ("\x01\0\0\0", 4) },
        { "uint16", 3, [] (Store& s) { return s.XaddUInt16Value (0xABCD); }, getter (&Store::XgetUInt16Value),
          [] (Store& s, int i) { return s.XsetUInt16Value (i, 0x0102); },
          "\xCD\xAB", std::string ("\xCD\xAB\0\0", 4), "\x02\x01", std::string ("\x02\x01\0\0", 4) },
        { "uint32", 4, [] (Store& s) { return s.XaddUInt32Value (0xDEADBEEFu); }, getter (&Store::XgetUInt32Value),
          [] (Store& s, int i) { return s.XsetUInt32Value (i, 5u); },
          "\xEF\xBE\xAD\xDE", "\xEF\xBE\xAD\xDE", std::string ("\x05\0\0\0", 4), std::string ("\x05\0\0\0", 4) },
        { "uint64", 5, [] (Store& s) { return s.XaddUInt64Value (0x0102030405060708ull); }, getter (&Store::XgetUInt64Value),
          [] (Store& s, int i) { return s.XsetUInt64Value (i, ~0ull); },
          "\x08\x07\x06\x05\x04\x03\x02\x01", "\x08\x07\x06\x05\x04\x03\x02\x01", std::string (8, '\xFF'), std::string (8, '\xFF') },
        { "int8", 6, [] (Store& s) { return s.XaddInt8Value (-2); }, getter (&Store::XgetInt8Value),
          [] (Store& s, int i) { return s.XsetInt8Value (i, 127); },
          "\xFE", std::string ("\xFE\0\0\0", 4), "\x7F", std::string ("\x7F\0\0\0", 4) },
        { "int16", 7, [] (Store& s) { return s.XaddInt16Value (-2); }, getter (&Store::XgetInt16Value),
          [] (Store& s, int i) { return s.XsetInt16Value (i, 1); },
          "\xFE\xFF", std::string ("\xFE\xFF\0\0", 4), std::string ("\x01\0", 2), std::string ("\x01\0\0\0", 4) },
        { "int32", 8, [] (Store& s) { return s.XaddInt32Value (-2); }, getter (&Store::XgetInt32Value),
          [] (Store& s, int i) { return s.XsetInt32Value (i, 1); },
          "\xFE\xFF\xFF\xFF", "\xFE\xFF\xFF\xFF", std::string ("\x01\0\0\0", 4), std::string ("\x01\0\0\0", 4) },
        { "int64", 9, [] (Store& s) { return s.XaddInt64Value (-2); }, getter (&Store::XgetInt64Value),
          [] (Store& s, int i) { return s.XsetInt64Value (i, 1); },
          "\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", rawOf<juce::int64> (1), rawOf<juce::int64> (1) },
        { "double", 10, [] (Store& s) { return s.XaddDoubleValue (1.0); }, getter (&Store::XgetDoubleValue),
          [] (Store& s, int i) { return s.XsetDoubleValue (i, -0.5); },
          rawOf (1.0), rawOf (1.0), rawOf (-0.5), rawOf (-0.5) },
        { "bool", 11, [] (Store& s) { return s.XaddBoolValue (true); }, getBool,
          [] (Store& s, int i) { return s.XsetBoolValue (i, false); },
          "\x01", std::string ("\x01\0\0\0", 4), std::string (1, '\0'), std::string (4, '\0') },
        { "string", 12, [] (Store& s) { return s.XaddStringValue ("hello"); }, getString,
          [] (Store& s, int i) { return s.XsetStringValue (i, "hi"); },
          "hello", std::string ("hello\0\0\0", 8), "hi", std::string ("hi\0\0", 4) },
        { "float", 13, [] (Store& s) { return s.XaddFloatValue (1.0f); }, getter (&Store::XgetFloatValue),
          [] (Store& s, int i) { return s.XsetFloatValue (i, 2.0f); },
          rawOf (1.0f), rawOf (1.0f), rawOf (2.0f), rawOf (2.0f) },
    };
    const int count = (int) std::size (rows);
    for (int r = 0; r < count; ++r)
    {
        const auto& row = rows[r];
        // The next row supplies the neighbours, and the last row wraps round to the first. As each
        // row has its own code, the neighbours always differ in type from the value under test.
        const auto& other = rows[(r + 1) % count];
        Store s;
        other.append (s);
        ASSERT_EQ (row.append (s), 1) << row.type;
        other.append (s);
        EXPECT_EQ (s.XgetValueType (1), row.code) << row.type;
        EXPECT_EQ (slotOf (s, 1), row.slot) << row.type;
        EXPECT_EQ (row.get (s, 1), std::make_pair (true, row.value)) << row.type;

        // Refusals: another type before and after, the value count, -1.
        const auto before = blockOf (s);
        // Stays comparable after the set, because three such small values never leave the first
        // 128 bytes.
        const auto* lastPosition = s.XgetValuePosition (2);
        for (int index : { 0, 2, 3, -1 })
        {
            EXPECT_FALSE (row.get (s, index).first) << row.type << " index " << index;
            EXPECT_FALSE (row.set (s, index)) << row.type << " index " << index;
        }
        // Covers the refused setters for all four indices: not a byte of any value or its padding
        // may differ.
        EXPECT_EQ (blockOf (s), before) << row.type;
        EXPECT_EQ (s.XgetValueCount(), 3) << row.type;

        // The set: the new value, its slot zero-padded, the value behind it
        // where the slot sizes say and unchanged.
        const auto lastBytes = bytesOf (s, 2);
        EXPECT_TRUE (row.set (s, 1)) << row.type;
        EXPECT_EQ (row.get (s, 1), std::make_pair (true, row.newValue)) << row.type;
        EXPECT_EQ (slotOf (s, 1), row.newSlot) << row.type;
        EXPECT_EQ (s.XgetValueType (1), row.code) << row.type;
        // Both sizes are made signed before the subtraction, because the string row gives 4 - 8 =
        // -4, which would wrap as unsigned. The binary row gives +4.
        EXPECT_EQ (s.XgetValuePosition (2), lastPosition + ((int) row.newSlot.size() - (int) row.slot.size())) << row.type;
        EXPECT_EQ (bytesOf (s, 2), lastBytes) << row.type;
        expectLayout (s, row.type);
    }
}

// The V texts of DEV_ATTR, one child per row: what is read, what is written
// again. Absent and unknown type codes give a value of that code without bytes.
TEST (XDeviceGenericParameterID, DeviceAttributesByType)
{
    // Numbers too large for their type keep the low bits: 300 as uint8 is 300 - 256 = 44, and -129
    // as int8 is 127. Reading skips leading space and stops at the first character that does not
    // fit, so " +12x" is 12. Only "TRUE" in capitals counts as true. A double is stored in full
    // but written with six significant digits, so 3.14159265 comes out as 3.14159. A missing T
    // counts as code 0.
    const struct
    {
        const char* element;
        int code;
        std::string bytes;
        std::string written;   // V
    } rows[] = {
        { "<DEV_ATTR T=\"1\" V=\"0a  1B zz\"/>", 1, std::string ("\x0A\0\x1B\0", 4), "0a 00 1b 00" },
        { "<DEV_ATTR T=\"1\" V=\"\"/>", 1, "", "" },
        { "<DEV_ATTR T=\"2\" V=\"300\"/>", 2, "\x2C", "44" },
        { "<DEV_ATTR T=\"2\" V=\"5\"/>", 2, "\x05", "5" },
        { "<DEV_ATTR T=\"3\" V=\"-1\"/>", 3, "\xFF\xFF", "65535" },
        { "<DEV_ATTR T=\"4\" V=\"4294967297\"/>", 4, rawOf<juce::uint32> (1), "1" },
        { "<DEV_ATTR T=\"5\" V=\"18446744073709551615\"/>", 5, std::string (8, '\xFF'), "18446744073709551615" },
        { "<DEV_ATTR T=\"6\" V=\"-129\"/>", 6, "\x7F", "127" },
        { "<DEV_ATTR T=\"7\" V=\" +12x\"/>", 7, std::string ("\x0C\0", 2), "12" },
        { "<DEV_ATTR T=\"8\" V=\"-2147483648\"/>", 8, rawOf<juce::int32> (-2147483647 - 1), "-2147483648" },
        { "<DEV_ATTR T=\"9\" V=\"-9000000000\"/>", 9, rawOf<juce::int64> (-9000000000ll), "-9000000000" },
        { "<DEV_ATTR T=\"10\" V=\"3.14159265\"/>", 10, rawOf (3.14159265), "3.14159" },
        { "<DEV_ATTR T=\"10\" V=\"-1e9999999999\"/>", 10, rawOf (-std::numeric_limits<double>::infinity()), "-inf" },
        { "<DEV_ATTR T=\"11\" V=\"TRUE\"/>", 11, "\x01", "TRUE" },
        { "<DEV_ATTR T=\"11\" V=\"true\"/>", 11, std::string (1, '\0'), "FALSE" },
        { "<DEV_ATTR T=\"12\" V=\"a&amp;b &lt;&quot;\"/>", 12, "a&b <\"", "a&amp;b &lt;&quot;" },
        { "<DEV_ATTR T=\"12\"/>", 12, "", "" },
        { "<DEV_ATTR T=\"13\" V=\"1.5\"/>", 13, rawOf (1.5f), "1.5" },
        { "<DEV_ATTR T=\"0\" V=\"5\"/>", 0, "", "" },
        { "<DEV_ATTR T=\"14\" V=\"abc\"/>", 14, "", "" },
        { "<DEV_ATTR T=\"-3\" V=\"1\"/>", -3, "", "" },
        { "<DEV_ATTR V=\"7\"/>", 0, "", "" },
    };
    for (const auto& row : rows)
    {
        // The OTHER element in front carries attributes that would make a valid uint8, so the
        // count of 1 below shows that children are chosen by their tag name.
        auto parent = paramtest::parse (juce::String ("<GENERIC_CONTROL><OTHER T=\"2\" V=\"1\"/>") + row.element + "</GENERIC_CONTROL>");
        ASSERT_NE (parent, nullptr);
        Store s;
        s.XaddUInt32Value (99);   // replaced by the reading
        EXPECT_TRUE (s.XloadXML (*parent)) << row.element;
        ASSERT_EQ (s.XgetValueCount(), 1) << row.element;
        EXPECT_EQ (s.XgetValueType (0), row.code) << row.element;
        EXPECT_EQ (bytesOf (s, 0), row.bytes) << row.element;
        // Codes without bytes get a slot of 0, but the value still exists and keeps its code, so
        // it is written again with an empty V.
        EXPECT_EQ (s.XgetValueSlotSize (0), Store::XslotSizeOf ((int) row.bytes.size()))
            << row.element;
        // The text is compared to the character, including the line break in front, the two spaces
        // after the tag name and the single space between the tags.
        EXPECT_EQ (paramtest::written ([&] (juce::OutputStream& out) { return s.XwriteXML (out); }),
                   "\n<DEV_ATTR  T=\"" + std::to_string (row.code) + "\" V=\"" + row.written + "\"> </DEV_ATTR>")
            << row.element;
    }
}

TEST (XDeviceGenericParameterID, DeviceAttributesRoundTrip)
{
    Store s;
    s.XaddUInt8Value (5);
    s.XaddStringValue ("abc");
    s.XaddBytesValue ("\x01\x02", 2);
    bool ok = false;
    // The helper returns the text and passes the writer's own result out through ok.
    const auto text = paramtest::written ([&] (juce::OutputStream& out) { return s.XwriteXML (out); }, &ok);
    EXPECT_TRUE (ok);
    EXPECT_EQ (text, "\n<DEV_ATTR  T=\"2\" V=\"5\"> </DEV_ATTR>"
                     "\n<DEV_ATTR  T=\"12\" V=\"abc\"> </DEV_ATTR>"
                     "\n<DEV_ATTR  T=\"1\" V=\"01 02\"> </DEV_ATTR>");

    // The written elements are siblings without a common root, so they are wrapped in one to form
    // a document that can be parsed.
    auto parent = paramtest::parse ("<X>" + juce::String (text) + "</X>");
    ASSERT_NE (parent, nullptr);
    Store back;
    EXPECT_TRUE (back.XloadXML (*parent));
    // Each of the three values fills one slot of 4, so both blocks hold the same 12 bytes, padding
    // included.
    EXPECT_EQ (blockOf (back), blockOf (s));
    for (int i = 0; i < 3; ++i)
    {
        // Equal blocks do not prove equal values: 01 02 00 00 could be a binary of 2, 3 or 4
        // bytes, or a uint32. Type and length are therefore compared one by one.
        EXPECT_EQ (back.XgetValueType (i), s.XgetValueType (i));
        EXPECT_EQ (back.XgetValueLength (i), s.XgetValueLength (i));
        EXPECT_EQ (back.XgetValueSlotSize (i), s.XgetValueSlotSize (i));
    }

    // A refused write ends the writing with false; an empty store writes nothing.
    paramtest::LimitedStream limited (1);
    EXPECT_FALSE (s.XwriteXML (limited));
    // What was taken before the refusal remains, here the whole first element, and nothing of the
    // two values behind it follows.
    EXPECT_EQ (limited.taken, "\n<DEV_ATTR  T=\"2\" V=\"5\"> </DEV_ATTR>");
    Store empty;
    // An empty text alone could also mean a failed write, so the result is checked as well.
    EXPECT_EQ (paramtest::written ([&] (juce::OutputStream& out) { return empty.XwriteXML (out); }, &ok), "");
    EXPECT_TRUE (ok);
}

// The one hex byte text rule.
TEST (XDeviceGenericParameterID, HexByteText)
{
    // Each space, tab, carriage return or line feed ends a field, so text with three of them gives
    // 4 bytes, even if a field is empty or the last one stands at the end. Empty or unreadable
    // fields become 0, and a single digit is enough for a byte. "0x1ff" shows that the prefix is
    // accepted and only the low byte FF is kept. Empty text is the exception and gives no byte at
    // all.
    const struct { const char* text; std::string bytes; } rows[] = {
        { "", "" },
        { "20 20 20 20", "    " },
        { "0a 1B zz 5", std::string ("\x0A\x1B\0\x05", 4) },
        { "0a  1b ", std::string ("\x0A\0\x1B\0", 4) },
        { "0x1ff\t\r\nab", std::string ("\xFF\0\0\xAB", 4) },
    };
    for (const auto& row : rows)
    {
        const auto block = Store::XhexByteTextToBytes (row.text);
        // The size is passed explicitly because the result contains zero bytes, which would
        // otherwise cut the comparison short.
        EXPECT_EQ (std::string (static_cast<const char*> (block.getData()), block.getSize()), row.bytes) << row.text;
    }
}
