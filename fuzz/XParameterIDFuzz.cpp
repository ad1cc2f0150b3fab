// Parameter ids from outside bytes: module names from device fields, target
// paths from device messages, and the DSP_CONTROL (both attribute sets),
// CORVINDALE_CONTROL, GRAPH_CONTROL (read with each preset graph type),
// GENERIC_CONTROL (with its KEY_ATTR and DEV_ATTR value stores) and
// THIRD_PARTY_CONTROL (its command texts parsed with their framing) elements of
// project and panel files. Besides running clean, checks that a
// parsed path comes back in normal form and parses again to the same id, and
// that every written element reads back to the same text.
#include "core/util/XUtility.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "records/XGraphControlID.h"
#include "records/XDSPTargetPath.h"
#include "records/XRecordText.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    template <class Record>
    juce::String savedText (Record& record)
    {
        juce::MemoryOutputStream out;
        if (! record.XsaveXML (out))
            std::abort();
        return out.toString();
    }

    // Reads the element into a new record (prepared by 'prepare'), writes it,
    // reads that text into another new record and expects the same text.
    template <class Record, class Prepare>
    void checkRoundTrip (const juce::XmlElement& element, Prepare prepare)
    {
        Record record;
        prepare (record);
        record.XloadXML (element);
        const auto first = savedText (record);

        auto again = XUtility::XreadXmlText (first, "fuzz");
        if (again == nullptr)
            std::abort();
        Record back;
        prepare (back);
        back.XloadXML (*again);
        if (savedText (back) != first)
            std::abort();
    }

    template <class Id>
    void checkParameterID (const juce::XmlElement& element)
    {
        Id id;
        id.XloadXML (element);
        id.XgetCachedPackedID();
        id.XgetPackedID();
        id.XgetCachedPackedAddress();
        checkRoundTrip<Id> (element, [] (Id&) {});
    }

    void checkElements (const juce::XmlElement& element, int depth)
    {
        if (element.hasTagName ("DSP_CONTROL"))
            checkParameterID<XDSPBernowParameterID> (element);
        if (element.hasTagName ("CORVINDALE_CONTROL"))
            checkParameterID<XDSPCorvindaleParameterID> (element);
        if (element.hasTagName ("GENERIC_CONTROL"))
            checkParameterID<XDSPGenericParameterID> (element);
        if (element.hasTagName ("THIRD_PARTY_CONTROL"))
            checkParameterID<XDSP3rdPartyParameterID> (element);
        if (element.hasTagName ("GRAPH_CONTROL"))
            for (int preset = 0; preset < XGraphControlID::XGRAPH_TYPE_COUNT; ++preset)
                checkRoundTrip<XGraphControlID> (element, [preset] (XGraphControlID& g) { g.XsetGraphType (preset); });
        if (depth < 64)
            for (auto* child : element.getChildIterator())
                checkElements (*child, depth + 1);
    }

    void checkPath (const juce::String& text)
    {
        XDSPBernowParameterID id;
        id.XsetDSPType (1);
        if (! id.XparseTargetPath (text))
            return;

        const auto path = id.XgetTargetPath();
        if (path != XcreateDSPParameterID (id.XgetProcessorType(), id.XgetModuleName(), id.XgetModuleID(),
                                           id.XgetModuleType(), id.XgetChannelID(), id.XgetAuxID(), id.XgetParameterNumber()))
            std::abort();

        XDSPBernowParameterID again;
        again.XsetDSPType (1);
        if (! again.XparseTargetPath (path) || again.XgetTargetPath() != path
            || again.XgetPackedID() != id.XgetPackedID() || again.XgetProcessorType() != id.XgetProcessorType())
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    XDSPBernowParameterID named;
    named.XsetModuleNameFromBytes (reinterpret_cast<const char*> (data), size);
    if (named.XgetModuleName().getNumBytesAsUTF8() > 8 * 2)
        std::abort();

    checkPath (XRecordText::XtextFromBytes (data, size));

    if (auto xml = XUtility::XreadXmlData (data, size, "fuzz"))
        checkElements (*xml, 0);
    return 0;
}
