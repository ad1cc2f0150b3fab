/*
 * Translates both ways between indices and the protocol's words. Commands come from a constant
 * array whose row number is the index, segment names from a table expanded out of an include list.
 * Each segment lookup goes through tables(), which fills that table on first use and then hands
 * out a const reference, so later reads take no lock. XfindSegment turns raw bytes into a hash
 * with XhashName and confirms the candidate byte for byte; this works only while that hash equals
 * juce::String::hashCode64, which keys the map.
 */
#include "protocols/dorvan/XDorvanVocabulary.h"
#include "core/constants/XStartupObjects.h"
#include <array>
#include <cstring>
#include <mutex>

namespace
{
    struct CommandRow
    {
        std::string_view word;
        int valueType;
    };

    // A row's position is the command's index, so the order has to match XCommand: row 4,
    // "DevInfo", is XCMD_DEV_INFO. A surplus row fails to compile, but a missing one compiles and
    // leaves an empty word at the end.
    constexpr std::array<CommandRow, XDorvanVocabulary::kNumCommands> commandRows { {
        { "*", 0 },
        { "Ok", 0 },
        { "Error", 0 },
        { "KeepAlive", 0 },
        { "DevInfo", 1 },
        { "HeartBeat", 1 },
        { "ProjectGroup", 2 },
        { "Get", 0 },
        { "GetStr", 1 },
        { "Set", 0 },
        { "SetStr", 1 },
        { "Subscribe", 0 },
        { "Unsubscribe", 0 },
        { "Update", 0 },
        { "UpdateStr", 1 },
        { "Upload", 2 },
        { "Download", 2 },
        { "GetFileInfo", 1 },
        { "UploadFile", 2 },
        { "DownloadFile", 2 },
        { "DeleteFile", 1 },
        { "Lock", 0 },
        { "Unlock", 0 },
        { "Run", 1 },
        { "Reset", 1 },
        { "SetEthernet", 1 },
    } };

    constexpr int longestCommandLength()
    {
        size_t longest = 0;
        for (const auto& row : commandRows)
            longest = row.word.size() > longest ? row.word.size() : longest;
        return (int) longest;
    }

    bool isCommand (int command)
    {
        return command >= 0 && command < XDorvanVocabulary::kNumCommands;
    }

    // --- the segment rows ----------------------------------------------------------------

    struct SegmentRow
    {
        int first;          // index of the name, or of the family's member 1
        const char* name;   // the name, or the family's prefix
        int count;          // 0 for a single name, else the family's size
    };

   // Both macros expand to one row with a trailing comma. The count of 0 marks a single name and
   // is what fillTable tests to tell it from a family.
   #define XDORVAN_SEGMENT(index, name) { index, name, 0 },
   #define XDORVAN_SEGMENT_FAMILY(first, prefix, count) { first, prefix, count },
    const SegmentRow segmentRows[] = {
       #include "protocols/dorvan/data/XDorvanSegmentNames.inc"
    };
   #undef XDORVAN_SEGMENT
   #undef XDORVAN_SEGMENT_FAMILY

    using Table = XStartupObjects::SegmentNameTable;
    // The shared table is indexed with this class's limits, so a differing size has to stop the
    // build.
    static_assert (Table::kNumSlots == XDorvanVocabulary::kNumSegments);

    struct Tables
    {
        // Not owned: either the start-up object or the static fallback inside tables().
        Table* table = nullptr;
        std::array<int, XDorvanVocabulary::kNumSegments> lengths {};
    };

    // Empties the names and the map before filling them, so nothing left in the table survives.
    // Indices that no row covers keep an empty name and length 0.
    void fillTable (Tables& t)
    {
        auto& names = t.table->names;
        for (auto& name : names)
            name = {};
        for (const auto& row : segmentRows)
        {
            if (row.count == 0)
            {
                names[(size_t) row.first] = juce::String (row.name);
                continue;
            }
            // Members are numbered from 1 but stored from the row's first index: first 40 with
            // count 3 would fill 40, 41 and 42 with the suffixes 1, 2 and 3.
            for (int n = 1; n <= row.count; ++n)
                names[(size_t) (row.first + n - 1)] = juce::String (row.name) + juce::String (n);
        }

        t.table->indexOfNameHash.clear();
        for (int i = 0; i < XDorvanVocabulary::kNumSegments; ++i)
        {
            const auto& name = names[(size_t) i];
            t.lengths[(size_t) i] = (int) name.getNumBytesAsUTF8();
            // Unnamed indices stay out of the map. Setting a key again replaces its value, so if
            // two names shared a hash only the higher index could be found.
            if (name.isNotEmpty())
                t.table->indexOfNameHash.set (name.hashCode64(), i);
        }
    }

    // Built once, by whichever thread asks first; read-only afterwards. The
    // table is the start-up object made for it; a program that never ran the
    // start-up sequence (the fuzz and benchmark harnesses) gets one of its own.
    const Tables& tables()
    {
        static Tables t;
        static std::once_flag once;
        // Threads that arrive during the fill wait here until it is complete, and call_once makes
        // its plain writes visible to them.
        std::call_once (once, [] {
            t.table = XStartupObjects::XgetDorvanSegmentNameTable();
            if (t.table == nullptr)
            {
                static Table ownTable;
                t.table = &ownTable;
            }
            fillTable (t);
        });
        return t;
    }

    bool isSegment (int segment)
    {
        return segment >= 0 && segment < XDorvanVocabulary::kNumSegments;
    }

    // One code point of well-formed UTF-8 at p (at most `left` bytes), or -1.
    int decodeUtf8 (const juce::uint8* p, int left, int& used)
    {
        // The lead byte fixes how many bytes follow and the smallest code point that length may
        // carry. ASCII also gets -1 here, because XhashName deals with it before calling.
        const juce::uint8 b = p[0];
        int extra = 0;
        juce::uint32 c = 0, minimum = 0;
        if (b >= 0xC2 && b <= 0xDF) { extra = 1; c = b & 0x1Fu; minimum = 0x80; }
        else if (b >= 0xE0 && b <= 0xEF) { extra = 2; c = b & 0x0Fu; minimum = 0x800; }
        else if (b >= 0xF0 && b <= 0xF4) { extra = 3; c = b & 0x07u; minimum = 0x10000; }
        else return -1;

        // The lead byte is part of left: with two bytes to follow, left must be at least 3.
        if (extra >= left)
            return -1;
        for (int k = 1; k <= extra; ++k)
        {
            if ((p[k] & 0xC0) != 0x80)
                return -1;
            // Each following byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 41 = 233,
            // U+00E9.
            c = (c << 6) | (p[k] & 0x3Fu);
        }
        // Refuses overlong forms, surrogates and values past U+10FFFF; E0 80 80, for example,
        // decodes to 0, below the minimum of 0x800.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return -1;
        used = extra + 1;
        return (int) c;
    }
}

std::string_view XDorvanVocabulary::XgetCommandWord (int command)
{
    return isCommand (command) ? commandRows[(size_t) command].word : std::string_view();
}

int XDorvanVocabulary::XgetCommandWordLength (int command)
{
    return (int) XgetCommandWord (command).size();
}

int XDorvanVocabulary::XgetCommandValueType (int command)
{
    return isCommand (command) ? commandRows[(size_t) command].valueType : -1;
}

int XDorvanVocabulary::XgetLongestCommandLength()
{
    static constexpr int longest = longestCommandLength();
    return longest;
}

void XDorvanVocabulary::XbuildTables()
{
    (void) tables();
}

const juce::String& XDorvanVocabulary::XgetSegmentName (int segment)
{
    // Static because the method returns a reference, which must outlive the call.
    static const juce::String none;
    const auto& t = tables();
    return isSegment (segment) ? t.table->names[(size_t) segment] : none;
}

int XDorvanVocabulary::XgetSegmentNameLength (int segment)
{
    const auto& t = tables();
    return isSegment (segment) ? t.lengths[(size_t) segment] : 0;
}

int XDorvanVocabulary::XfindSegment (const char* name, int length)
{
    if (name == nullptr || length <= 0)
        return kUnknownSegment;

    const auto& t = tables();
    const auto hash = XhashName (name, length);
    // Needed because the map's operator[] answers 0 for a missing key, which would pass for
    // segment 0.
    if (! t.table->indexOfNameHash.contains (hash))
        return kUnknownSegment;

    // The hash only finds the candidate; the whole text decides.
    const int index = t.table->indexOfNameHash[hash];
    // Comparing lengths first keeps memcmp inside the stored name; the incoming bytes need no
    // terminating NUL.
    if (t.lengths[(size_t) index] != length
        || std::memcmp (t.table->names[(size_t) index].toRawUTF8(), name, (size_t) length) != 0)
        return kUnknownSegment;
    return index;
}

juce::int64 XDorvanVocabulary::XhashName (const char* name, int length)
{
    // Unsigned, so that overflow wraps modulo 2^64. "AB" gives 101 * 65 + 66 = 6631.
    juce::uint64 h = 0;
    if (name == nullptr || length <= 0)
        return 0;

    const auto* p = reinterpret_cast<const juce::uint8*> (name);
    for (int i = 0; i < length;)
    {
        juce::uint32 c = p[i];
        int used = 1;
        if (c >= 0x80)
        {
            const int decoded = decodeUtf8 (p + i, length - i, used);
            if (decoded >= 0)
                c = (juce::uint32) decoded;
            else
                used = 1;
        }
        h = 101 * h + c;
        i += used;
    }
    return (juce::int64) h;
}
