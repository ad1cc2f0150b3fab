/*
 * Walks two protocol descriptions in parallel and names the first place where they disagree. The
 * content pass works down from the transport settings through parameters, tables and messages to
 * the periodic output lists; the link pass follows only if the content matched. Both passes report
 * into one shared text that is filled once, so the order of the comparisons decides which
 * difference a caller sees. The compare mode changes only the expected side: a copy is held to the
 * first description's own values, a written and read one to what those values become after
 * writing.
 */
#pragma once
#include "protocols/generic/XGenericProtocolDescription.h"
#include <set>
#include <string>
#include <vector>

// Compares two generic protocol descriptions record by record; shared by the
// tests and the fuzz target (no test framework here).
//
// XCopy: the second must equal the first in everything, table order and the
// whole process proxy ids included.
// XWrittenAndRead: the second is the first written and read back; it must hold
// what the writer keeps and nothing else:
//   - UDP descriptions lose TCP_KEEP; framing parameters outside their frame
//     type are gone; more than 10 start or stop bytes do not fit the 30
//     characters a byte list may have and are gone;
//   - the process list is every incoming message in the first's table order;
//   - ids sharing a slot of a 101-slot map may swap places (the map puts a new
//     key first), so maps compare as sets, and a UI value that several DSP
//     values give maps back to any one of them;
//   - a process proxy's id byte is its position in the written message;
//   - field attributes written only under a condition (PARAM_NUM, the
//     terminator settings, CS_TYPE outside the checksum field and the fields
//     in it, a negative STRING_LOOKUP_TABLE) and a
//     negative NUM_DECIMAL or LOOKUP_TABLE come back at their absent values.
// In both modes every link of the second (process list, out messages, the
// fields' string tables) must point into the second itself.
namespace morixtest
{
    enum class XDescriptionCompare
    {
        XCopy,
        XWrittenAndRead
    };

    // Holds one comparison from start to end. The difference text is not cleared between calls, so
    // an instance serves one pair of descriptions and one mode.
    class XDescriptionComparer
    {
    public:
        XDescriptionComparer (const XGenericProtocolDescription& first, const XGenericProtocolDescription& second,
                              XDescriptionCompare compareMode)
            : a (first), b (second), copy (compareMode == XDescriptionCompare::XCopy)
        {
        }

        // The first difference found, or the empty text.
        std::string XfirstDifference()
        {
            // Content goes first because checkLinks looks only at the second description. When
            // content already differs, a broken link would be a less useful message, and the
            // earlier text would be kept anyway.
            compareProtocol();
            if (difference.empty())
                checkLinks();
            return difference;
        }

    private:
        // Records a mismatch only while none is recorded, so later calls change nothing, though
        // their arguments are still evaluated. Callers must therefore guard pointers and indices
        // themselves rather than count on an earlier mismatch to stop the walk. The label must not
        // be empty, since an empty text means the descriptions match. Both arguments must have the
        // same type, because T is deduced from each of them.
        template <class T>
        void same (const T& x, const T& y, const std::string& what)
        {
            if (difference.empty() && ! (x == y))
                difference = what;
        }

        // As bytes: the framework's block comparison hands a null pointer to
        // memcmp for empty blocks.
        void sameBytes (const void* x, size_t xSize, const void* y, size_t ySize, const std::string& what)
        {
            // A null pointer counts as zero bytes whatever its size says, so it equals an empty
            // block. The explicit length keeps zero bytes inside the data part of the comparison.
            same (std::string (static_cast<const char*> (x), x != nullptr ? xSize : 0),
                  std::string (static_cast<const char*> (y), y != nullptr ? ySize : 0), what);
        }

        void sameBytes (const juce::MemoryBlock& x, const juce::MemoryBlock& y, const std::string& what)
        {
            sameBytes (x.getData(), x.getSize(), y.getData(), y.getSize(), what);
        }

        // For conditions that are not a plain equality of two values. It keeps the first failure
        // just as same does and does not stop the caller.
        void check (bool ok, const std::string& what)
        {
            if (difference.empty() && ! ok)
                difference = what;
        }

        // A set drops both order and repeats: the keys 5, 3, 5 and the keys 3, 5 give the same
        // set.
        template <class T>
        static std::set<T> setOf (const juce::Array<T>& values)
        {
            return std::set<T> (values.begin(), values.end());
        }

        // A copy must list its keys in the same order. After writing and reading only the
        // membership counts, so 102, 1 and 1, 102 match there but differ as a copy.
        void sameKeys (const juce::Array<int>& x, const juce::Array<int>& y, const std::string& what)
        {
            if (copy)
                same (x, y, what + " (order)");
            else
                same (setOf (x), setOf (y), what);
        }

        // These three tell which framing parameters survive writing for a frame type. For type 2
        // the start bytes must come back empty, the stop bytes must match, and the length settings
        // must come back as 0. They have to follow the writer's own conditions, or a correct round
        // trip would be reported as a difference.
        static bool startBytesWritten (int frameType) { return frameType == 1 || frameType == 6; }
        static bool stopBytesWritten (int frameType) { return frameType == 1 || frameType == 2 || frameType == 6; }
        static bool lengthWritten (int frameType) { return frameType == 5 || frameType == 6; }

        void compareBytes (const juce::MemoryBlock& x, const juce::MemoryBlock& y, bool written, const std::string& what)
        {
            // Ten bytes fill 29 characters.
            if (copy || (written && x.getSize() <= 10))
                sameBytes (x, y, what);
            else
                check (y.getSize() == 0, what + " not written");
        }

        // Compares everything the descriptions hold, in a fixed order. For each kind of table the
        // ids are compared before the contents, so a missing or extra id is reported as such and
        // not as a fault in some table.
        void compareProtocol()
        {
            same (a.XgetTransport(), b.XgetTransport(), "TRANSPORT");
            same (a.XgetRemotePort(), b.XgetRemotePort(), "REMOTE_PORT");
            same (a.XgetLocalUDPPort(), b.XgetLocalUDPPort(), "LOCAL_UDP_PORT");
            same (a.XgetNeedUDPServer(), b.XgetNeedUDPServer(), "NEED_UDP_SERVER");
            same (a.XgetUDPServerPort(), b.XgetUDPServerPort(), "UDP_SERVER_PORT");
            // The conditional operator binds more loosely than ||, so this reads as (copy or
            // transport 0) ? the first's flag : false. The lines below with the same shape work
            // the same way.
            same (copy || a.XgetTransport() == 0 ? a.XgetTCPKeep() : false, b.XgetTCPKeep(), "TCP_KEEP");
            // Taken from the first description, since its frame type decided what was written. The
            // next line makes sure the second has the same one.
            const int frame = a.XgetFrameType();
            same (frame, b.XgetFrameType(), "FRAME_TYPE");
            compareBytes (a.XgetStartBytes(), b.XgetStartBytes(), startBytesWritten (frame), "START_BYTES");
            compareBytes (a.XgetStopBytes(), b.XgetStopBytes(), stopBytesWritten (frame), "STOP_BYTES");
            same (copy || frame == 3 ? a.XgetFixedLength() : 0, b.XgetFixedLength(), "FIXED_LENGTH");
            same (copy || lengthWritten (frame) ? a.XgetLengthSize() : 0, b.XgetLengthSize(), "LENGTH_SIZE");
            same (copy || lengthWritten (frame) ? a.XgetLengthStart() : 0, b.XgetLengthStart(), "LENGTH_START");
            same (a.XisYVSpecialHandle(), b.XisYVSpecialHandle(), "YV_SPECIAL_HANDLE");

            compareParams (a.XgetKeyParamDefinitions(), b.XgetKeyParamDefinitions(), "KEY_PARAM_ID");
            compareParams (a.XgetDeviceParamDefinitions(), b.XgetDeviceParamDefinitions(), "DEVICE_PARAM_ID");

            sameKeys (a.XgetValueTableIDs(), b.XgetValueTableIDs(), "value table ids");
            // The ids come from the first description, which must hold a table for each id it
            // lists, as the result is dereferenced. The second's table is passed as a pointer so
            // that its absence can be reported. The test inside the loop skips the remaining
            // tables once a difference is known.
            for (int id : a.XgetValueTableIDs())
                if (difference.empty())
                    compareValueTable (*a.XgetValueTable (id), b.XgetValueTable (id), "VALUE_TABLE " + std::to_string (id));
            sameKeys (a.XgetStringTableIDs(), b.XgetStringTableIDs(), "string table ids");
            for (int id : a.XgetStringTableIDs())
                if (difference.empty())
                    compareStringTable (*a.XgetStringTable (id), b.XgetStringTable (id), "STRING_TO_INT_TABLE " + std::to_string (id));
            sameKeys (a.XgetMessageIDs(), b.XgetMessageIDs(), "message ids");
            for (int id : a.XgetMessageIDs())
                if (difference.empty())
                    compareMessage (*a.XgetMessage (id), b.XgetMessage (id), "MSG " + std::to_string (id));

            // The process lists are compared as ids; whether the pointers lead into the right
            // description is left to checkLinks. A null entry becomes 0 here.
            std::vector<int> expectedProcess, actualProcess;
            if (copy)
            {
                for (auto* m : a.XgetProcessMessages())
                    expectedProcess.push_back (m != nullptr ? m->XgetID() : 0);
            }
            else
            {
                // The expected list is rebuilt from the first's message table, not from its
                // process list. With messages 5, 7 and 9 in table order and 7 not incoming, the
                // second must list 5, 9, in that order even if its own table order differs.
                for (int id : a.XgetMessageIDs())
                    if (a.XgetMessage (id)->XgetInOut() == XGenericMessageDescription::X_MESSAGE_IN)
                        expectedProcess.push_back (id);
            }
            for (auto* m : b.XgetProcessMessages())
                actualProcess.push_back (m != nullptr ? m->XgetID() : 0);
            same (expectedProcess, actualProcess, "process message list");

            compareOutMessages (a.XgetTCPStartMessages(), b.XgetTCPStartMessages(), "TCP_START_MESSAGE");
            compareOutMessages (a.XgetTCPPeriodicMessages(), b.XgetTCPPeriodicMessages(), "TCP_PERIODIC_MESSAGE");
            compareOutMessages (a.XgetUDPPeriodicMessages(), b.XgetUDPPeriodicMessages(), "UDP_PERIODIC_MESSAGE");
        }

        void compareParams (const juce::OwnedArray<XGenericParamDefinition>& x, const juce::OwnedArray<XGenericParamDefinition>& y,
                            const std::string& what)
        {
            same (x.size(), y.size(), what + " count");
            // The count mismatch above does not stop the function, so the loop runs only to the
            // shorter length and keeps the index valid in both arrays. The other paired loops do
            // the same.
            for (int i = 0; i < juce::jmin (x.size(), y.size()); ++i)
            {
                const auto at = what + " " + std::to_string (i);
                same (x[i]->XgetID(), y[i]->XgetID(), at + " ID");
                same (x[i]->XgetValueType(), y[i]->XgetValueType(), at + " PARAM_ID_D_TYPE");
                same (x[i]->XgetName(), y[i]->XgetName(), at + " NAME");
                same (x[i]->XgetDefault(), y[i]->XgetDefault(), at + " DEFAULT");
            }
        }

        void compareValueTable (const XGenericValueTable& x, const XGenericValueTable* y, const std::string& what)
        {
            if (y == nullptr)
                return check (false, what + " missing");
            same (x.XgetTableID(), y->XgetTableID(), what + " TABLE_ID");
            // A negative count comes back as 0: -1 is expected as 0, while 2 stays 2.
            same (copy ? x.XgetDecimals() : juce::jmax (0, x.XgetDecimals()), y->XgetDecimals(), what + " NUM_DECIMAL");
            sameKeys (x.XgetDSPValues(), y->XgetDSPValues(), what + " DSP values");
            for (int dsp : x.XgetDSPValues())
            {
                int ux = 0, uy = 0;
                juce::String tx, ty;
                // Both tables must give an answer for each listed DSP value. A lookup that fails
                // in both still counts as a difference, because the lookups are joined by &&.
                check (y->XgetUIValue (dsp, uy) && x.XgetUIValue (dsp, ux) && ux == uy, what + " UI of DSP " + std::to_string (dsp));
                check (y->XgetTextOfDSPValue (dsp, ty) && x.XgetTextOfDSPValue (dsp, tx) && tx == ty, what + " DS of DSP " + std::to_string (dsp));
            }
            if (copy)
            {
                same (x.XgetUIValues(), y->XgetUIValues(), what + " UI values (order)");
                for (int ui : x.XgetUIValues())
                {
                    int dx = 0, dy = 0, fx = 0, fy = 0;
                    double number = 0;
                    check (x.XgetDSPValue (ui, dx) && y->XgetDSPValue (ui, dy) && dx == dy, what + " DSP of UI " + std::to_string (ui));
                    // Only UI values for which the first table yields a number are tried. Here the
                    // two lookups need to agree, not succeed: both may fail, as long as they leave
                    // the same output.
                    if (x.XgetNumberOfUIValue (ui, number))
                        check (x.XgetUIValueOfNumber (number, fx) == y->XgetUIValueOfNumber (number, fy) && fx == fy,
                               what + " number of UI " + std::to_string (ui));
                }
                return;
            }
            // The expected UI values are collected from the DSP side, so several DSP values with
            // one UI value count once. A failed lookup would insert 0, but the loop above has
            // already recorded it as a difference.
            std::set<int> uiValues;
            for (int dsp : x.XgetDSPValues())
            {
                int ui = 0;
                x.XgetUIValue (dsp, ui);
                uiValues.insert (ui);
            }
            same (uiValues, setOf (y->XgetUIValues()), what + " UI values");
            for (int ui : y->XgetUIValues())
            {
                int dsp = 0, back = 0;
                // The second's way back need not match the first's, only be a valid one. If DSP 1
                // and DSP 2 both show UI 10, the first may map 10 to 1 and the second to 2: the
                // first still shows 10 for DSP 2, so this passes.
                check (y->XgetDSPValue (ui, dsp) && x.XgetUIValue (dsp, back) && back == ui, what + " DSP of UI " + std::to_string (ui));
            }
        }

        void compareStringTable (const XGenericStringToValueTable& x, const XGenericStringToValueTable* y, const std::string& what)
        {
            if (y == nullptr)
                return check (false, what + " missing");
            same (x.XgetTableID(), y->XgetTableID(), what + " TABLE_ID");
            sameKeys (x.XgetValues(), y->XgetValues(), what + " values");
            for (int value : x.XgetValues())
            {
                const auto text = x.XgetTextByValue (value);
                int back = 0;
                same (text, y->XgetTextByValue (value), what + " text of " + std::to_string (value));
                // Checks the way back in the second table: with the text already compared, looking
                // it up must return the value it started from.
                check (y->XgetValueByText (text, back) && back == value, what + " value of its text " + std::to_string (value));
            }
        }

        void compareMessage (const XGenericMessageDescription& x, const XGenericMessageDescription* y, const std::string& what)
        {
            if (y == nullptr)
                return check (false, what + " missing");
            same (x.XgetID(), y->XgetID(), what + " ID");
            same (x.XgetName(), y->XgetName(), what + " NAME");
            same (x.XgetDescription(), y->XgetDescription(), what + " DESC");
            // Any negative id is expected as -1, so -5 becomes -1, while 0 and above must come
            // back unchanged.
            same (copy || x.XgetLookupTable() >= 0 ? x.XgetLookupTable() : -1, y->XgetLookupTable(), what + " LOOKUP_TABLE");
            same (x.XgetInOut(), y->XgetInOut(), what + " IN_OUT");
            same (x.XgetFieldCount(), y->XgetFieldCount(), what + " field count");
            for (int i = 0; i < juce::jmin (x.XgetFieldCount(), y->XgetFieldCount()); ++i)
                compareField (*x.XgetField (i), *y->XgetField (i), what + " FIELD " + std::to_string (i));

            same (x.XgetProcessProxyCount(), y->XgetProcessProxyCount(), what + " process proxy count");
            for (int i = 0; i < juce::jmin (x.XgetProcessProxyCount(), y->XgetProcessProxyCount()); ++i)
            {
                const auto& p = *x.XgetProcessProxy (i);
                const auto& q = *y->XgetProcessProxy (i);
                const auto at = what + " PROCESS_PROXY " + std::to_string (i);
                // Proxies are numbered on after the fields, and the id keeps one byte. With 12
                // fields, proxy 2 gets id 14; with 255 fields, proxy 1 gives 256, which becomes 0.
                // The mask applies only to the computed id, as & binds tighter than the
                // conditional operator.
                same (copy ? p.XgetID() : (x.XgetFieldCount() + i) & 0xff, q.XgetID(), at + " ID");
                same (p.XgetKeyFields(), q.XgetKeyFields(), at + " KEY_FIELDS");
                same (p.XgetValueField(), q.XgetValueField(), at + " VALUE_FIELD");
                same (p.XgetCreateProxyIfNeeded(), q.XgetCreateProxyIfNeeded(), at + " CREATE_PROXY_IF_NEEDED");
                same (p.XgetValueBitMask(), q.XgetValueBitMask(), at + " VALUE_BIT_MASK");
                same (p.XgetValueBitShift(), q.XgetValueBitShift(), at + " VALUE_BIT_SHIFT");
                compareHardcoded (p, q, at);
            }

            // The proxy fields are the message's own fields with IS_PROXY.
            std::vector<int> expected, actual;
            // Both lists here come from the second message: the positions of its flagged fields
            // and the positions its proxy list points at. Flags on fields 0 and 2 require exactly
            // 0, 2 in that order.
            for (int i = 0; i < y->XgetFieldCount(); ++i)
                if (y->XgetField (i)->XisProxy())
                    expected.push_back (i);
            for (auto* f : y->XgetProxyFields())
            {
                // Stays -1 when the pointer is none of this message's fields, such as one still
                // pointing into the first description. No expected position is negative, so that
                // shows as a difference.
                int position = -1;
                for (int i = 0; i < y->XgetFieldCount(); ++i)
                    if (y->XgetField (i) == f)
                        position = i;
                actual.push_back (position);
            }
            same (expected, actual, what + " proxy fields");
        }

        void compareField (const XGenericMessageField& x, const XGenericMessageField& y, const std::string& what)
        {
            const int type = x.XgetDataType();
            // In the written form the terminator settings exist only for types 30 to 35 without a
            // fixed width. Otherwise both flags are expected false and the byte 0, even if the
            // first has them set.
            const bool terminated = copy || (type >= 30 && type <= 35 && ! x.XisFixedWidth());
            same (x.XgetID(), y.XgetID(), what + " ID");
            same (x.XisKey(), y.XisKey(), what + " IS_KEY");
            same (x.XisDeviceKey(), y.XisDeviceKey(), what + " IS_DEVICE_KEY");
            same (x.XisValue(), y.XisValue(), what + " IS_VALUE");
            same (x.XisProxy(), y.XisProxy(), what + " IS_PROXY");
            same (x.XisDynamicUDPPort(), y.XisDynamicUDPPort(), what + " IS_DYNAMIC_UDP_PORT");
            same (x.XisSequenceNumber(), y.XisSequenceNumber(), what + " IS_SEQUENCE_NUMBER");
            // The number is written only for a key or device key and only from 0 up. A plain field
            // with number 4 therefore comes back as -1.
            const bool paramNumWritten = (x.XisKey() || x.XisDeviceKey()) && x.XgetParamNum() >= 0;
            // The casts give both sides the one type that same needs, and do so for the terminator
            // byte below as well.
            same ((int) (copy || paramNumWritten ? x.XgetParamNum() : -1), (int) y.XgetParamNum(), what + " PARAM_NUM");
            same (x.XgetWidth(), y.XgetWidth(), what + " WIDTH");
            same (x.XisFixedWidth(), y.XisFixedWidth(), what + " fixed width");
            same (x.XisByteOrderLE(), y.XisByteOrderLE(), what + " BYTE_ORDER_LE");
            same (terminated && x.XgetWriteTerm(), y.XgetWriteTerm(), what + " WRITE_TERM");
            same (terminated && x.XgetReadTerm(), y.XgetReadTerm(), what + " READ_TERM");
            same ((int) (terminated ? x.XgetTermByte() : 0), (int) y.XgetTermByte(), what + " TERM_BYTE");
            same (x.XgetStringFormat(), y.XgetStringFormat(), what + " STR_FORMAT");
            same (type, y.XgetDataType(), what + " FIELD_D_TYPE");
            same (x.XgetValueNumDecimals(), y.XgetValueNumDecimals(), what + " VALUE_NUM_DEC");
            same (x.XisInChecksum(), y.XisInChecksum(), what + " CS_REQ");
            // Type 100 keeps its checksum type even when it is not itself in the checksum; other
            // fields need the flag.
            const bool checksumTypeWritten = type == 100 || x.XisInChecksum();
            same (copy || checksumTypeWritten ? x.XgetChecksumType() : 0, y.XgetChecksumType(), what + " CS_TYPE");
            same (x.XgetValidate(), y.XgetValidate(), what + " VALIDATE");
            same (copy || x.XgetStringTableID() >= 0 ? x.XgetStringTableID() : -1, y.XgetStringTableID(), what + " STRING_LOOKUP_TABLE");
            same (x.XgetDefinedText(), y.XgetDefinedText(), what + " DEFINED_V");
            sameBytes (x.XgetDefinedBytes(), y.XgetDefinedBytes(), what + " defined bytes");
            same (x.XhasDefinedValue(), y.XhasDefinedValue(), what + " has defined value");

            const auto* px = x.XgetFieldProxy();
            // Without the proxy flag the field's proxy is not written, so the second must have
            // none even if the first does.
            if (! copy && ! x.XisProxy())
                px = nullptr;
            check ((px == nullptr) == (y.XgetFieldProxy() == nullptr), what + " FIELD_PROXY");
            // Both pointers are tested again because check only records that one of them is
            // missing and then returns.
            if (px != nullptr && y.XgetFieldProxy() != nullptr)
                compareHardcoded (*px, *y.XgetFieldProxy(), what + " FIELD_PROXY");
        }

        // Takes the base type, so the process proxies of a message and the proxy of a field share
        // this comparison.
        void compareHardcoded (const XGenericHardcodedKeyValues& x, const XGenericHardcodedKeyValues& y, const std::string& what)
        {
            same (x.XgetHardcodedCount(), y.XgetHardcodedCount(), what + " HARDCODE_PARAM_ID count");
            for (int i = 0; i < juce::jmin (x.XgetHardcodedCount(), y.XgetHardcodedCount()); ++i)
            {
                const auto at = what + " HARDCODE_PARAM_ID " + std::to_string (i);
                same (x.XgetHardcodedKeyNumber (i), y.XgetHardcodedKeyNumber (i), at + " PARAM_KEY_NUM");
                same (x.XgetHardcodedDataType (i), y.XgetHardcodedDataType (i), at + " FIELD_D_TYPE");
                same (x.XgetHardcodedWidth (i), y.XgetHardcodedWidth (i), at + " width");
                // Each side is read over its own width, so differing widths give differing byte
                // texts and neither side is read by the other's length.
                sameBytes (x.XgetHardcodedBytes (i), (size_t) x.XgetHardcodedWidth (i),
                           y.XgetHardcodedBytes (i), (size_t) y.XgetHardcodedWidth (i), at + " bytes");
            }
        }

        void compareOutMessages (const juce::OwnedArray<XGenericOutMessage>& x, const juce::OwnedArray<XGenericOutMessage>& y,
                                 const std::string& what)
        {
            same (x.size(), y.size(), what + " count");
            for (int i = 0; i < juce::jmin (x.size(), y.size()); ++i)
            {
                const auto at = what + " " + std::to_string (i);
                same (x[i]->XgetMessageID(), y[i]->XgetMessageID(), at + " MESSAGE_ID");
                same (x[i]->XgetPeriodicTime(), y[i]->XgetPeriodicTime(), at + " PERIODIC_TIME");
                same (x[i]->XgetStartOffset(), y[i]->XgetStartOffset(), at + " MSG_START_OFFSET");
                same (x[i]->XgetSendGap(), y[i]->XgetSendGap(), at + " MSG_SEND_GAP");
                // Only whether a link exists is compared, since the two descriptions should point
                // at different objects. Where the second's link leads is checked in checkLinks.
                check ((x[i]->XgetMessage() == nullptr) == (y[i]->XgetMessage() == nullptr), at + " link");
            }
        }

        // Every link of the second description points into it.
        void checkLinks()
        {
            for (auto* m : b.XgetProcessMessages())
                check (m != nullptr && b.XgetMessage (m->XgetID()) == m, "process list link");
            for (const auto* list : { &b.XgetTCPStartMessages(), &b.XgetTCPPeriodicMessages(), &b.XgetUDPPeriodicMessages() })
                for (auto* out : *list)
                    check (out->XgetMessage() == b.XgetMessage (out->XgetMessageID()), "out message link");
            for (int id : b.XgetMessageIDs())
            {
                const auto* m = b.XgetMessage (id);
                for (int i = 0; i < m->XgetFieldCount(); ++i)
                {
                    const auto* f = m->XgetField (i);
                    // A negative table id stands for no string table, so the link must then be
                    // null. Any other id must lead to the second's own table.
                    const auto* expected = f->XgetStringTableID() >= 0 ? b.XgetStringTable (f->XgetStringTableID()) : nullptr;
                    check (f->XgetStringTable() == expected, "MSG " + std::to_string (id) + " FIELD " + std::to_string (i) + " string table link");
                }
            }
        }

        // Held by reference, so both descriptions must outlive the comparer and stay unchanged
        // while it runs.
        const XGenericProtocolDescription& a;
        const XGenericProtocolDescription& b;
        const bool copy;
        // Empty until the first mismatch, then left as it is.
        std::string difference;
    };

    // The call for tests: an empty result means a match, any other text names the first mismatch,
    // such as "MSG 7 FIELD 2 WIDTH". The comparer is a temporary, but the text is returned by
    // value and outlives it.
    inline std::string XfirstDescriptionDifference (const XGenericProtocolDescription& first,
                                                    const XGenericProtocolDescription& second,
                                                    XDescriptionCompare mode)
    {
        return XDescriptionComparer (first, second, mode).XfirstDifference();
    }
}
