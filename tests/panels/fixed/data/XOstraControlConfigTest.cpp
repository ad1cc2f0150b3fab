// The embedded control-config document of the Ostra processor against its
// tables, typed here on their own: the groups in document order with their
// module ids, the module and the entries of each channel per kind, and the
// five entries given attribute for attribute. Both the document's text and the
// data loaded from it are checked.
#include "ControlDataTestSupport.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "panels/fixed/data/XControlDSPData.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

using namespace controldata;

namespace
{
    // IN and OUT double as array subscripts: perSide is indexed with them, and the loaded data
    // takes them as the direction, so they have to stay 0 and 1.
    constexpr int IN = 0;
    constexpr int OUT = 1;
    // F and N fill the factory column of the table. A row with F expects the attribute
    // FACTORY="TRUE", a row with N expects the attribute to be absent altogether.
    constexpr bool F = true;
    constexpr bool N = false;
    // A marker in the tables only, never a value of the document. The entry test puts the channel
    // number in its place before comparing, so { 1, kChannel, 0, 0 } on channel 7 becomes (1, 7,
    // 0, 0).
    constexpr int kChannel = -1;   // "C" is the entry's channel

    // One entry of a channel: MT, "C", "A" and P.
    struct Param
    {
        // The field order is the order of the braces in the tables below and of the Key tuple in
        // the entry test. The defaults are those of a plain entry, which carries 255 as its "C".
        int mt = 0;
        int c = 255;
        int a = 0;
        int p = 0;
    };
    using Params = std::vector<Param>;

    // One entry per given P, each with MT 0, "C" 255 and "A" 0: plain ({ 0, 61 }) yields (0, 255,
    // 0, 0) and (0, 255, 0, 61).
    Params plain (std::initializer_list<int> numbers)
    {
        Params result;
        for (int p : numbers)
            result.push_back ({ 0, 255, 0, p });
        return result;
    }

    // Takes the left list by value, so the named constants stay unchanged when they are combined.
    // The order of the joined list has no effect on the comparison, because both sides are sorted
    // there.
    Params operator+ (Params a, const Params& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    // Per band "A" 0..count-1 the given entries with that band.
    Params banded (int count, const Params& perBand)
    {
        // The result has count times perBand.size() entries: 8 bands of 4 parameters make 32.
        // Parameters that exist once for the whole module are added by the caller.
        Params result;
        for (int band = 0; band < count; ++band)
            for (auto param : perBand)
            {
                // The loop variable is a copy, so perBand keeps its own "A" and serves every band
                // again. Whatever "A" the given entry had is replaced, which is why the tables can
                // leave it at 0.
                param.a = band;
                result.push_back (param);
            }
        return result;
    }

    // The per-kind table's entries per channel.
    const Params kInputMeter64 { { 1, kChannel, 0, 5 } };     // "InADvn_0"
    // All 64 channels sit in one module, so "C" has to tell them apart: channel 5 is expected as
    // (0, 5, 0, 1). The meter of the same module differs by its MT 1 and its P.
    const Params kInputMute64 { { 0, kChannel, 0, 1 } };      // "InADvn_0"
    const Params kRmsMeter { { 1, kChannel, 0, 0 } };         // "RMSMtr_0"
    const Params kOutputMute64 { { 0, kChannel, 0, 1 } };     // "OutADvn0"
    const Params kOutputMeter64 { { 1, kChannel, 0, 3 } };    // "OutADvn0"
    const Params kSingle = plain ({ 0 });
    const Params kDelay = plain ({ 0, 61 });
    const Params kShelfOrFilter = plain ({ 0, 1, 2, 61 });
    const Params kAllPass = plain ({ 0, 1, 2 });
    // The five settings are addressed with "C" 255, while P 4, which the module library names
    // "Meter", has MT 1 and "C" 0. That makes six entries per channel.
    const Params kCompressor = plain ({ 0, 1, 2, 3, 61 }) + Params { { 1, 0, 0, 4 } };
    // Built like the compressor: three settings with "C" 255 and one entry with MT 1 and "C" 0,
    // here P 2, so four per channel.
    const Params kLimiter = plain ({ 0, 1, 61 }) + Params { { 1, 0, 0, 2 } };
    // Four parameters in each of 8 bands and one P 61 for the whole module give 8 * 4 + 1 = 33
    // entries per channel. With 4 bands the same sum is 17.
    const Params kEq8 = banded (8, plain ({ 0, 1, 2, 3 })) + plain ({ 61 });
    const Params kEq4 = banded (4, plain ({ 0, 1, 2, 3 })) + plain ({ 61 });
    const Params kFir = plain ({ 62, 6 });
    // Each band has eleven entries, ten plain ones and P 11 with MT 9. P 1 and P 62 stand once per
    // channel with "A" 0, so a channel has 8 * 11 + 2 = 90.
    const Params kDymeq = banded (8, plain ({ 2, 3, 4, 5, 6, 7, 8, 9, 10, 15 }) + Params { { 9, 255, 0, 11 } })
                        + plain ({ 1, 62 });
    const Params kSpeakerName { { 5, 0, 0, 2 } };

    // One group of the document. Direction, kind and index together do not identify a row: output
    // MUTE has two rows with index 0. A lookup that must tell them apart therefore goes by
    // position, as loadedGroupOf does.
    struct Row
    {
        int direction;
        int kind;
        int index;
        bool factory;
        const char* module;
        int channels;              // 0: a mixer, its entries by "C" and "A"
        Params perChannel;
        // The list must hold exactly one id or exactly as many as there are channels, since the
        // entry test uses the channel as the subscript whenever the size is not 1.
        std::vector<int> moduleIds;   // one for every channel, or one per channel
        int mixerC = 0;
        int mixerA = 0;
    };

    // The arguments channels and outputs land in mixerC and mixerA, not in Row::channels, which
    // stays 0. An entry exists for each pair of them and for P 4 and P 5: 24 by 8 gives 24 * 8 * 2
    // = 384.
    Row mixer (int direction, int index, int moduleId, int channels, int outputs)
    {
        return { direction, MIXER, index, N, "MatrixM0", 0, {}, { moduleId }, channels, outputs };
    }

    // The groups in document order.
    const std::vector<Row>& rows()
    {
        // Built once on the first call and returned by reference, so references to single rows
        // stay valid throughout a test. The order is part of the expectation, as row i is compared
        // with group element i.
        static const std::vector<Row> table {
            { IN, METER, 0, N, "InADvn_0", 64, kInputMeter64, { 11 } },
            { IN, MUTE, 0, N, "InADvn_0", 64, kInputMute64, { 11 } },
            mixer (IN, 0, 113, 24, 8),
            { IN, METER, 1, N, "RMSMtr_0", 8, kRmsMeter, { 918 } },
            { IN, COMPRESSOR, 0, N, "Comp___0", 4, kCompressor, { 146, 875, 883, 891 } },
            { IN, DELAY, 0, N, "D500ms_0", 4, kDelay, { 148, 876, 884, 892 } },
            { IN, GAIN, 0, N, "Level__0", 4, kSingle, { 166, 877, 885, 893 } },
            { IN, MUTE, 1, N, "Mute___0", 4, kSingle, { 919, 920, 921, 922 } },
            { IN, LOW_SHELF, 0, N, "LSF____0", 4, kShelfOrFilter, { 204, 879, 887, 895 } },
            { IN, HIGH_SHELF, 0, N, "HSF____0", 4, kShelfOrFilter, { 205, 878, 886, 894 } },
            { IN, EQ, 0, N, "PEQ____0", 4, kEq8, { 147, 874, 882, 890 } },
            { IN, HPF, 0, N, "HPF48__0", 4, kShelfOrFilter, { 151, 872, 880, 888 } },
            { IN, LPF, 0, N, "LPF48__0", 4, kShelfOrFilter, { 150, 873, 881, 889 } },
            mixer (OUT, 0, 114, 8, 12),
            { OUT, HIGH_SHELF, 0, N, "HSF____0", 8, kShelfOrFilter, { 188, 642, 677, 197, 742, 782, 822, 862 } },
            { OUT, HIGH_SHELF, 1, N, "HSF____0", 8, kShelfOrFilter, { 189, 643, 173, 500, 743, 783, 823, 863 } },
            { OUT, ALLPASS, 0, N, "APF2SP_0", 8, kAllPass, { 984, 621, 824, 825, 827, 829, 831, 745 } },
            { OUT, ALLPASS, 1, N, "APF2SP_0", 8, kAllPass, { 620, 622, 623, 826, 828, 830, 744, 644 } },
            { OUT, LOW_SHELF, 0, N, "LSF____0", 8, kShelfOrFilter, { 214, 628, 668, 690, 728, 768, 808, 848 } },
            { OUT, LOW_SHELF, 1, N, "LSF____0", 8, kShelfOrFilter, { 457, 629, 669, 691, 729, 769, 809, 849 } },
            { OUT, HIGH_SHELF, 2, N, "HSF____0", 8, kShelfOrFilter, { 215, 626, 666, 689, 726, 766, 806, 846 } },
            { OUT, HIGH_SHELF, 3, N, "HSF____0", 8, kShelfOrFilter, { 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022 } },
            { OUT, EQ, 0, N, "PEQ____0", 8, kEq4, { 506, 608, 610, 813, 815, 212, 734, 735 } },
            { OUT, GAIN, 0, N, "Level__0", 8, kSingle, { 923, 924, 925, 926, 927, 928, 929, 930 } },
            { OUT, MUTE, 0, N, "Mute___0", 8, kSingle, { 931, 932, 933, 934, 935, 936, 937, 938 } },
            { OUT, DELAY, 0, N, "D500ms_0", 8, kDelay, { 940, 941, 942, 943, 944, 945, 946, 947 } },
            { OUT, ALLPASS, 2, F, "APF2SP_0", 8, kAllPass, { 901, 682, 740, 615, 710, 818, 616, 819 } },
            { OUT, LOW_SHELF, 2, F, "LSF____0", 8, kShelfOrFilter, { 904, 989, 652, 722, 712, 910, 912, 914 } },
            { OUT, HIGH_SHELF, 4, F, "HSF____0", 8, kShelfOrFilter, { 903, 988, 753, 821, 611, 909, 911, 913 } },
            { OUT, EQ, 1, F, "PEQ____0", 8, kEq8, { 997, 858, 739, 816, 708, 674, 178, 700 } },
            { OUT, HPF, 0, F, "HPF48__0", 8, kShelfOrFilter, { 995, 655, 833, 209, 101, 660, 171, 793 } },
            { OUT, LPF, 0, F, "LPF48__0", 8, kShelfOrFilter, { 996, 857, 638, 715, 304, 762, 778, 795 } },
            { OUT, DELAY, 1, F, "D50ms__0", 8, kDelay, { 902, 987, 741, 720, 306, 664, 781, 699 } },
            { OUT, POLARITY, 0, F, "Pol____0", 8, kSingle, { 900, 154, 639, 817, 609, 764, 780, 800 } },
            { OUT, GAIN, 1, F, "Level__0", 8, kSingle, { 899, 153, 840, 211, 305, 662, 779, 698 } },
            { OUT, FIR, 0, F, "CUSTFIR0", 8, kFir, { 991, 755, 624, 713, 707, 752, 792, 832 } },
            { OUT, LOW_SHELF, 3, F, "LSF____0", 8, kShelfOrFilter, { 311, 630, 670, 187, 730, 770, 810, 850 } },
            { OUT, HIGH_SHELF, 5, F, "HSF____0", 8, kShelfOrFilter, { 310, 627, 667, 185, 727, 767, 807, 847 } },
            { OUT, EQ, 2, F, "PEQ____0", 8, kEq8, { 606, 711, 657, 180, 717, 757, 797, 837 } },
            { OUT, HPF, 1, F, "HPF48__0", 8, kShelfOrFilter, { 315, 709, 654, 683, 714, 754, 794, 834 } },
            { OUT, LPF, 1, F, "LPF48__0", 8, kShelfOrFilter, { 316, 206, 656, 684, 716, 756, 796, 836 } },
            { OUT, ALLPASS, 3, F, "APF2SP_0", 8, kAllPass, { 1013, 1011, 1009, 1007, 1005, 1003, 1001, 999 } },
            { OUT, ALLPASS, 4, F, "APF2SP_0", 8, kAllPass, { 1014, 1012, 1010, 1008, 1006, 1004, 1002, 1000 } },
            { OUT, DELAY, 2, F, "D50ms__0", 8, kDelay, { 314, 625, 665, 184, 725, 765, 805, 845 } },
            { OUT, POLARITY, 1, F, "Pol____0", 8, kSingle, { 309, 213, 663, 183, 723, 763, 803, 843 } },
            { OUT, GAIN, 2, F, "Level__0", 8, kSingle, { 308, 210, 661, 182, 721, 761, 801, 841 } },
            { OUT, DYMEQ, 0, F, "DEQ____0", 8, kDymeq, { 1023, 1030, 1029, 1028, 1027, 1026, 1025, 1024 } },
            { OUT, DYMEQ, 1, F, "DEQ____0", 8, kDymeq, { 986, 948, 949, 950, 951, 952, 953, 954 } },
            { OUT, COMPRESSOR, 0, F, "Comp___0", 8, kCompressor, { 111, 207, 658, 685, 718, 758, 798, 838 } },
            { OUT, COMPRESSOR, 1, F, "Comp___0", 8, kCompressor, { 110, 208, 659, 181, 719, 759, 799, 839 } },
            { OUT, LIMITER, 0, F, "Limit__0", 8, kLimiter, { 508, 631, 671, 692, 731, 771, 811, 851 } },
            { OUT, METER, 1, N, "RMSMtr_0", 8, kRmsMeter, { 939 } },
            mixer (OUT, 1, 896, 12, 24),
            { OUT, METER, 0, N, "OutADvn0", 64, kOutputMeter64, { 12 } },
            { OUT, MUTE, 0, N, "OutADvn0", 64, kOutputMute64, { 12 } },
            { OUT, SPEAKER_CH_NAME, 0, F, "BSTORE_C", 8, kSpeakerName, { 38, 41, 44, 47, 50, 53, 56, 59 } },
        };
        return table;
    }

    // The separator keeps neighbouring fields apart, so that 1 and 23 cannot read the same as 12
    // and 3, and an empty field still takes up its place.
    juce::String joined (const std::vector<juce::String>& parts)
    {
        juce::StringArray all;
        for (const auto& part : parts)
            all.add (part);
        return all.joinIntoString ("|");
    }

    // The fields of an entry as the loader reads them, in one text.
    juce::String fieldsOf (const XDSPControlEntry& e)
    {
        // The positions must match those of the overload for an XML element, because the two texts
        // are compared as a whole. A field added to one has to be added to the other at the same
        // place.
        return joined ({ juce::String (e.XgetChannel()), juce::String (e.XgetProcessorType()),
                         juce::String (e.XgetDSPType()), e.XgetModuleName(), juce::String (e.XgetModuleID()),
                         juce::String (e.XgetDevicePermID()), juce::String (e.XgetMT()), juce::String (e.XgetC()),
                         juce::String (e.XgetA()), juce::String (e.XgetP()), e.XgetRW() ? "RW" : "-" });
    }

    // The same from an element's text, each attribute with its default.
    juce::String fieldsOf (const juce::XmlElement& c)
    {
        // The defaults stand for what the loader is expected to store when an attribute is
        // missing: a mixer entry has no CH and must load as channel 0, and most entries have no
        // DVN_PROC_T and must load as 0. Only the exact text "TRUE" counts as RW.
        return joined ({ c.getStringAttribute ("CH", "0"), c.getStringAttribute ("DVN_PROC_T", "0"),
                         c.getStringAttribute ("DSP_TYPE", "1"), c.getStringAttribute ("MN"),
                         c.getStringAttribute ("MID", "0"), c.getStringAttribute ("DEVICE_PERM_ID", "0"),
                         c.getStringAttribute ("MT", "0"), c.getStringAttribute ("C", "0"),
                         c.getStringAttribute ("A", "0"), c.getStringAttribute ("P", "0"),
                         c.getStringAttribute ("RW") == "TRUE" ? "RW" : "-" });
    }

    // Every attribute of an element as name=value, in the order written.
    juce::String attributesOf (const juce::XmlElement& element)
    {
        // Neither sorted nor filled with defaults, so comparing this text also checks the order of
        // the attributes and that no further one is present.
        juce::StringArray parts;
        for (int i = 0; i < element.getNumAttributes(); ++i)
            parts.add (element.getAttributeName (i) + "=" + element.getAttributeValue (i));
        return parts.joinIntoString (" ");
    }

    // The expected DEVICE_PERM_ID depends on the module name alone: 3 for three of the modules,
    // 65534 for the one behind SPEAKER_CH_NAME, and 1 for the rest.
    int devicePermanentId (const juce::String& module)
    {
        if (module == "CUSTFIR0" || module == "DEQ____0" || module == "Limit__0")
            return 3;
        return module == "BSTORE_C" ? 65534 : 1;
    }

    // Each test gets two views of the same embedded resource: the parsed document, which shows
    // what is written, and the singleton, which shows what the loader made of it. The tests
    // compare both with rows() and with each other.
    class OstraControlConfig : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Dropped before loading as well as in TearDown, so that getInstance cannot hand out
            // an object that an earlier test has left behind.
            XControlDSPData::deleteInstance();
            int size = 0;
            const char* bytes = XResources::XgetNamedResource (XControlDSPData::XRESOURCE_NAME, size);
            // These checks are fatal on purpose: when one fails in SetUp, googletest skips the
            // test body, so the tests can use document, data and both parameter sets without
            // asking for null again.
            ASSERT_NE (bytes, nullptr);
            document = XUtility::XreadXmlData (bytes, (size_t) size, "test");
            ASSERT_NE (document, nullptr);
            data = XControlDSPData::getInstance();
            ASSERT_NE (data, nullptr);
            ASSERT_NE (data->XgetParameterSet (IN), nullptr);
            ASSERT_NE (data->XgetParameterSet (OUT), nullptr);
        }

        // The pointer in data, and each group or entry obtained through it, is dead after this
        // call.
        void TearDown() override { XControlDSPData::deleteInstance(); }

        // The group elements of the document in order, inputs first.
        std::vector<juce::XmlElement*> groupElements() const
        {
            // The pointers belong to document and must not outlive it. A missing side adds nothing
            // instead of failing, so callers compare the size with rows() before they use an index
            // into both.
            std::vector<juce::XmlElement*> result;
            for (const char* side : { "INPUTS", "OUTPUTS" })
                if (auto* element = document->getChildByName (side))
                    for (auto* group : element->getChildIterator())
                        result.push_back (group);
            return result;
        }

        // The loaded group that the row names: the n-th group of its kind on
        // its side, n counting the rows of that side and kind before it.
        XParameterBase* loadedGroupOf (size_t row) const
        {
            // The place is counted because INDEX will not do: output METER has INDEX 1 before
            // INDEX 0, and output MUTE has INDEX 0 twice. For the second of those MUTE rows one
            // earlier row matches, so place is 1 and the second loaded group is returned. Nullptr
            // means that the loader produced fewer groups than the table has.
            const auto& r = rows()[row];
            size_t place = 0;
            for (size_t i = 0; i < row; ++i)
                if (rows()[i].direction == r.direction && rows()[i].kind == r.kind)
                    ++place;
            const auto& list = data->XgetParameterSet (r.direction)->XgetParameterGroups (r.kind);
            return place < list.size() ? list[place].get() : nullptr;
        }

        // The fixture owns the document, while data is only borrowed from the singleton and is
        // released through deleteInstance.
        std::unique_ptr<juce::XmlElement> document;
        XControlDSPData* data = nullptr;
    };
}

TEST_F (OstraControlConfig, CountsAndGroupsInDocumentOrder)
{
    // These are the processing channels, 4 in and 8 out, which is also the length of the
    // per-channel id lists. The groups with 64 channels do not count towards them.
    EXPECT_EQ (data->XgetInputNumber(), 4);
    EXPECT_EQ (data->XgetOutputNumber(), 8);
    EXPECT_EQ (data->XgetPhysicalInputNumber(), 4);
    EXPECT_EQ (data->XgetPhysicalOutputNumber(), 8);
    EXPECT_EQ (document->getTagName(), "DORVAN_CONTROL");
    // 13 groups on the input side and 43 on the output side. The check is fatal, so a row added to
    // or lost from the table stops the test before rows and elements are paired wrongly.
    ASSERT_EQ (rows().size(), 56u);
    ASSERT_NE (document->getChildByName ("INPUTS"), nullptr);
    ASSERT_NE (document->getChildByName ("OUTPUTS"), nullptr);
    EXPECT_EQ (document->getChildByName ("INPUTS")->getNumChildElements(), 13);
    EXPECT_EQ (document->getChildByName ("OUTPUTS")->getNumChildElements(), 43);

    const auto groups = groupElements();
    ASSERT_EQ (groups.size(), rows().size());
    for (size_t i = 0; i < rows().size(); ++i)
    {
        const auto& row = rows()[i];
        SCOPED_TRACE (testing::Message() << "row " << i << ": " << keyword (row.kind) << " " << row.index);
        EXPECT_EQ (groups[i]->getTagName(), keyword (row.kind));
        // The default "absent" tells a missing INDEX from one written as 0, which reading it as a
        // number with default 0 would hide.
        EXPECT_EQ (groups[i]->getStringAttribute ("INDEX", "absent"), juce::String (row.index));
        // A non-factory group must not carry the attribute at all; a written FACTORY="FALSE" would
        // fail here too.
        EXPECT_EQ (groups[i]->getStringAttribute ("FACTORY", "absent"), row.factory ? "TRUE" : "absent");

        auto* loaded = loadedGroupOf (i);
        ASSERT_NE (loaded, nullptr);
        EXPECT_TRUE (isClassOf (row.kind, loaded));
        EXPECT_EQ (loaded->XgetIndex(), row.index);
        EXPECT_EQ (loaded->XisFactory(), row.factory);
    }

    // Groups per kind, as the kinds' table counts them.
    const std::map<int, size_t> outputs {
        { HIGH_SHELF, 6 }, { ALLPASS, 5 }, { LOW_SHELF, 4 }, { EQ, 3 }, { GAIN, 3 }, { DELAY, 3 },
        { MUTE, 2 }, { HPF, 2 }, { LPF, 2 }, { POLARITY, 2 }, { DYMEQ, 2 }, { COMPRESSOR, 2 }, { METER, 2 },
        { MIXER, 2 }, { FIR, 1 }, { LIMITER, 1 }, { SPEAKER_CH_NAME, 1 },
    };
    // Kinds left out have no group on the input side, and the loop below expects an empty list for
    // them. The counts add up to the 13 input groups.
    const std::map<int, size_t> inputs {
        { METER, 2 }, { MUTE, 2 }, { MIXER, 1 }, { COMPRESSOR, 1 }, { DELAY, 1 }, { GAIN, 1 },
        { LOW_SHELF, 1 }, { HIGH_SHELF, 1 }, { EQ, 1 }, { HPF, 1 }, { LPF, 1 },
    };
    // A kind that is missing from outputs makes at() throw, so a new kind below KIND_COUNT needs
    // its count there, whereas inputs falls back to 0.
    for (int kind = 0; kind < KIND_COUNT; ++kind)
    {
        SCOPED_TRACE (keyword (kind));
        const auto in = inputs.count (kind) != 0 ? inputs.at (kind) : 0;
        EXPECT_EQ (data->XgetParameterSet (IN)->XgetParameterGroups (kind).size(), in);
        EXPECT_EQ (data->XgetParameterSet (OUT)->XgetParameterGroups (kind).size(), outputs.at (kind));
        for (auto& group : data->XgetParameterSet (IN)->XgetParameterGroups (kind))
            EXPECT_FALSE (group->XisFactory());
    }
}

// Every entry of every group against the tables: how many each channel has,
// which parameters, the module and its id on that channel, and the rules for
// the permanent id, the processor type and RW. Each is then fetched from the
// loaded data through its kind's own lookup (by its place in its list, which
// must be its channel) and compared field by field.
TEST_F (OstraControlConfig, EveryEntryAgreesWithTheTables)
{
    const auto groups = groupElements();
    ASSERT_EQ (groups.size(), rows().size());

    int perSide[2] = { 0, 0 };
    // Kept across all groups, so no loaded entry may answer for two elements, not even for
    // elements of different groups.
    std::set<XDSPControlEntry*> reached;
    for (size_t i = 0; i < rows().size(); ++i)
    {
        const auto& row = rows()[i];
        SCOPED_TRACE (testing::Message() << (row.direction == IN ? "inputs " : "outputs ") << keyword (row.kind)
                                         << " " << row.index << " (row " << i << ")");
        auto* loaded = loadedGroupOf (i);
        ASSERT_NE (loaded, nullptr);

        using Key = std::tuple<int, int, int, int>;   // MT, C, A, P
        // Keys are collected per channel for the channel kinds and in grid for the mixers. The
        // channel lists are vectors, so an entry written twice stays visible as an additional key.
        std::map<int, std::vector<Key>> byChannel;
        std::set<Key> grid;
        int count = 0;
        for (auto* control : groups[i]->getChildIterator())
        {
            ASSERT_EQ (control->getTagName(), "DSP_CONTROL");
            ++count;
            const auto module = control->getStringAttribute ("MN");
            // The default -1 appears in no expected key, so a missing attribute shows up as a
            // mismatch instead of passing for 0.
            const int p = control->getIntAttribute ("P", -1);
            EXPECT_EQ (module, row.module);
            EXPECT_EQ (control->getStringAttribute ("DSP_TYPE"), "1");
            EXPECT_EQ (control->getIntAttribute ("DEVICE_PERM_ID", -1), devicePermanentId (module));
            // Only two cases carry a processor type: 1 for the name store and 2 for P 6 of the
            // FIR, whose P 62 has none like the rest. The attribute must then be absent, not
            // written as 0.
            const int processor = module == "BSTORE_C" ? 1 : (row.kind == FIR && p == 6 ? 2 : 0);
            EXPECT_EQ (control->getStringAttribute ("DVN_PROC_T", "absent"), processor == 0 ? "absent" : juce::String (processor));
            EXPECT_EQ (control->getStringAttribute ("RW", "absent"), module == "BSTORE_C" ? "TRUE" : "absent");
            const Key key { control->getIntAttribute ("MT", -1), control->getIntAttribute ("C", -1),
                            control->getIntAttribute ("A", -1), p };

            // Mixer entries keep this 0 for the lookup, which is also the channel that the loaded
            // entry must report.
            int channel = 0;
            if (row.kind == MIXER)
            {
                EXPECT_FALSE (control->hasAttribute ("CH"));
                EXPECT_EQ (control->getIntAttribute ("MID"), row.moduleIds[0]);
                EXPECT_TRUE (grid.insert (key).second) << "a crosspoint twice";
            }
            else
            {
                // Fatal, because the channel is used as a subscript into moduleIds below and has
                // to be within 0 and channels - 1 first.
                ASSERT_TRUE (control->hasAttribute ("CH"));
                channel = control->getIntAttribute ("CH");
                ASSERT_GE (channel, 0);
                ASSERT_LT (channel, row.channels);
                // A single id means that all channels share one module, as with the 64 channels of
                // module 11. Otherwise the id belongs to the channel: input GAIN on channel 2 is
                // module 885.
                const int moduleId = row.moduleIds.size() == 1 ? row.moduleIds[0] : row.moduleIds[(size_t) channel];
                EXPECT_EQ (control->getIntAttribute ("MID"), moduleId) << "channel " << channel;
                byChannel[channel].push_back (key);
            }

            auto* entry = lookUp (loaded, row.kind, channel, std::get<1> (key), std::get<2> (key), p);
            ASSERT_NE (entry, nullptr) << attributesOf (*control);
            // This covers the loader: the entry found by its place must hold the values of this
            // very element, CH included, so an entry put at the wrong place shows up as a
            // different text.
            EXPECT_EQ (fieldsOf (*entry), fieldsOf (*control));
            EXPECT_TRUE (reached.insert (entry).second) << "reached twice: " << attributesOf (*control);
        }
        perSide[row.direction] += count;

        if (row.kind == MIXER)
        {
            // The factor 2 stands for P 4 and P 5. This count, the uniqueness checked on insertion
            // and the loops below together leave room for no missing, double or foreign
            // crosspoint: 12 by 24 gives exactly 576.
            EXPECT_EQ (count, row.mixerC * row.mixerA * 2);
            for (int c = 0; c < row.mixerC; ++c)
                for (int a = 0; a < row.mixerA; ++a)
                    for (int p : { 4, 5 })
                        EXPECT_EQ (grid.count ({ 0, c, a, p }), 1u) << c << "/" << a << "/" << p;
            continue;
        }

        // The channels seen were already limited to 0 to channels - 1, so an equal number of them
        // means that none was left out.
        ASSERT_EQ ((int) byChannel.size(), row.channels);
        for (auto& [channel, keys] : byChannel)
        {
            std::vector<Key> expected;
            for (const auto& param : row.perChannel)
                expected.push_back ({ param.mt, param.c == kChannel ? channel : param.c, param.a, param.p });
            // Sorting both sides makes the order within a channel irrelevant, while a missing,
            // additional or repeated entry still makes the lists differ.
            std::sort (expected.begin(), expected.end());
            std::sort (keys.begin(), keys.end());
            EXPECT_EQ (keys, expected) << "channel " << channel;
        }
    }
    // The input side adds up from two groups of 64, the mixer's 384, the 8 meters and 236 entries
    // in the nine groups with four channels. The last count is the sum of both sides, 756 + 3824 =
    // 4580.
    EXPECT_EQ (perSide[IN], 756);
    EXPECT_EQ (perSide[OUT], 3824);
    EXPECT_EQ (reached.size(), 4580u);
}

// The table's own counts per channel, which the entries above follow.
TEST_F (OstraControlConfig, EntriesPerChannelByKind)
{
    // The counts are written out here a second time instead of being taken from perChannel, so a
    // mistake in the shared entry lists cannot confirm itself.
    for (size_t i = 0; i < rows().size(); ++i)
    {
        const auto& row = rows()[i];
        if (row.kind == MIXER)
            continue;
        SCOPED_TRACE (testing::Message() << keyword (row.kind) << " " << row.index);
        std::map<int, int> perChannel;
        // The temporary vector may go before the loop body runs, because the iterator walks the
        // elements owned by document and not the vector. A channel's count starts at 0 when it is
        // first seen.
        for (auto* control : groupElements()[i]->getChildIterator())
            ++perChannel[control->getIntAttribute ("CH")];

        // One entry is right for the kinds without a case: GAIN, MUTE, METER, POLARITY and
        // SPEAKER_CH_NAME.
        int expected = 1;
        switch (row.kind)
        {
            // Only output EQ 0 has four bands, 4 * 4 + 1 = 17; the input EQ and the other two
            // output groups have eight, 8 * 4 + 1 = 33.
            case EQ:         expected = row.direction == OUT && row.index == 0 ? 17 : 33; break;
            case DYMEQ:      expected = 90; break;
            case COMPRESSOR: expected = 6; break;
            case LIMITER:    expected = 4; break;
            case LOW_SHELF: case HIGH_SHELF: case HPF: case LPF: expected = 4; break;
            case ALLPASS:    expected = 3; break;
            case FIR:        expected = 2; break;
            case DELAY:      expected = 2; break;
            default:         break;
        }
        for (auto& [channel, count] : perChannel)
            EXPECT_EQ (count, expected) << "channel " << channel;
    }
}

TEST_F (OstraControlConfig, TheTellingEntriesStandAsGiven)
{
    // An entry is found in three steps: the group by direction, kind and index, the elements that
    // satisfy the predicate, and among those the one at the zero-based occurrence. The text in
    // where serves the failure message only.
    struct Telling
    {
        int direction;
        int kind;
        int index;
        const char* where;                                   // which entry of the group
        std::function<bool (const juce::XmlElement&)> is;
        int occurrence;                                      // of the entries that match
        const char* attributes;
    };
    // The channel is captured by value, so the returned predicate stays usable after this call. It
    // compares the attribute's text, so an element without CH does not match channel 0.
    auto onChannel = [] (int ch) { return [ch] (const juce::XmlElement& c) { return c.getStringAttribute ("CH") == juce::String (ch); }; };
    const Telling telling[] = {
        { OUT, GAIN, 0, "channel 0", onChannel (0), 0,
          "CH=0 DSP_TYPE=1 MN=Level__0 MID=923 DEVICE_PERM_ID=1 MT=0 C=255 A=0 P=0" },
        { IN, MIXER, 0, "C 0, A 1, P 4",
          [] (const juce::XmlElement& c) { return c.getStringAttribute ("C") == "0" && c.getStringAttribute ("A") == "1" && c.getStringAttribute ("P") == "4"; }, 0,
          "DSP_TYPE=1 MN=MatrixM0 MID=113 DEVICE_PERM_ID=1 MT=0 C=0 A=1 P=4" },
        { OUT, METER, 1, "channel 7", onChannel (7), 0,
          "CH=7 DSP_TYPE=1 MN=RMSMtr_0 MID=939 DEVICE_PERM_ID=1 MT=1 C=7 A=0 P=0" },
        { OUT, FIR, 0, "channel 0, second", onChannel (0), 1,
          "CH=0 DVN_PROC_T=2 DSP_TYPE=1 MN=CUSTFIR0 MID=991 DEVICE_PERM_ID=3 MT=0 C=255 A=0 P=6" },
        { OUT, SPEAKER_CH_NAME, 0, "channel 0", onChannel (0), 0,
          "CH=0 DVN_PROC_T=1 DSP_TYPE=1 MN=BSTORE_C MID=38 DEVICE_PERM_ID=65534 MT=5 C=0 A=0 P=2 RW=TRUE" },
    };

    const auto groups = groupElements();
    for (const auto& t : telling)
    {
        SCOPED_TRACE (testing::Message() << keyword (t.kind) << " " << t.index << ", " << t.where);
        const juce::XmlElement* group = nullptr;
        // The loop ends at the first matching row. The same i serves for both lists because rows()
        // and the group elements are in the same order.
        for (size_t i = 0; i < rows().size() && group == nullptr; ++i)
            if (rows()[i].direction == t.direction && rows()[i].kind == t.kind && rows()[i].index == t.index)
                group = groups[i];
        ASSERT_NE (group, nullptr);

        std::vector<const juce::XmlElement*> matches;
        for (auto* control : group->getChildIterator())
            if (t.is (*control))
                matches.push_back (control);
        // Has to be greater, not equal, since occurrence counts from 0: the second FIR entry of
        // channel 0 has occurrence 1 and needs two matches.
        ASSERT_GT (matches.size(), (size_t) t.occurrence);
        EXPECT_EQ (attributesOf (*matches[(size_t) t.occurrence]), t.attributes);
    }
}

TEST_F (OstraControlConfig, LookupsTheFrontPanelRelies)
{
    // Output MUTE 0 is the group of per-channel mute modules, not the second
    // group with INDEX 0.
    auto* mute = as<XParameterMute> (data->XgetParameterGroup (OUT, MUTE, 0));
    ASSERT_NE (mute, nullptr);
    for (int channel = 0; channel < 8; ++channel)
    {
        ASSERT_NE (mute->XgetEntry ((juce::uint8) channel), nullptr);
        EXPECT_EQ (mute->XgetEntry ((juce::uint8) channel)->XgetModuleName(), "Mute___0");
        // The ids of these modules run without a gap, 931 on channel 0 to 938 on channel 7, so the
        // channel can simply be added.
        EXPECT_EQ (mute->XgetEntry ((juce::uint8) channel)->XgetModuleID(), 931 + channel);
    }
    // Channel 8 is the first one past the end and has to give null. The 64-channel mute group
    // would have an entry there, so this also tells the two groups apart.
    EXPECT_EQ (mute->XgetEntry (8), nullptr);
    EXPECT_EQ (data->XgetParameterSet (OUT)->XgetParameterGroups (MUTE).front().get(), mute);

    // The output meters: INDEX 1 stands before INDEX 0, and each is found.
    const auto& meters = data->XgetParameterSet (OUT)->XgetParameterGroups (METER);
    ASSERT_EQ (meters.size(), 2u);
    EXPECT_EQ (meters[0]->XgetIndex(), 1);
    EXPECT_EQ (meters[1]->XgetIndex(), 0);
    // The lookup goes by INDEX and not by place in the list: INDEX 0 is the second group and INDEX
    // 1 the first.
    EXPECT_EQ (data->XgetParameterGroup (OUT, METER, 0), meters[1].get());
    EXPECT_EQ (data->XgetParameterGroup (OUT, METER, 1), meters[0].get());

    EXPECT_EQ (data->XgetParameterSet (OUT)->XgetParameterGroups (FIR).size(), 1u);
    EXPECT_EQ (data->XgetParameterSet (IN)->XgetParameterGroups (FIR).size(), 0u);
    // A kind or a direction outside the known ones must give null instead of reading past a list;
    // 2 is the first direction after OUT.
    EXPECT_EQ (data->XgetParameterGroup (OUT, 17, 0), nullptr);
    EXPECT_EQ (data->XgetParameterGroup (2, GAIN, 0), nullptr);
    EXPECT_NE (data->XgetParameterGroup (OUT, GAIN, 0), nullptr);

    // A mixer has no channel: each of its entries reads channel 0.
    auto* mixer = as<XParameterMixer> (data->XgetParameterGroup (IN, MIXER, 0));
    ASSERT_NE (mixer, nullptr);
    // The arguments are "C", "A" and P. With 24 by 8 crosspoints, 23 and 7 are the last valid
    // pair, and "C" 24 below is the first outside.
    ASSERT_NE (mixer->XgetEntry (23, 7, 5), nullptr);
    EXPECT_EQ (mixer->XgetEntry (23, 7, 5)->XgetChannel(), 0);
    EXPECT_EQ (mixer->XgetEntry (24, 0, 4), nullptr);
}
