// Parameter ids from outside bytes: module names from device fields, target
// paths from device messages, and DSP_CONTROL elements (both attribute sets)
// from project and panel files. Besides running clean, checks that a parsed
// path comes back in normal form and parses again to the same id, and that a
// written element reads back to the same text.
#include "core/util/XUtility.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPTargetPath.h"
#include "records/XRecordText.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    juce::String savedText (XDSPBernowParameterID& id)
    {
        juce::MemoryOutputStream out;
        if (! id.XsaveXML (out))
            std::abort();
        return out.toString();
    }

    void checkElement (const juce::XmlElement& element)
    {
        XDSPBernowParameterID id;
        id.XloadXML (element);
        id.XgetCachedPackedID();
        id.XgetPackedID();
        const auto first = savedText (id);

        auto again = XUtility::XreadXmlText (first, "fuzz");
        if (again == nullptr)
            std::abort();
        XDSPBernowParameterID back;
        back.XloadXML (*again);
        if (savedText (back) != first)
            std::abort();
    }

    void checkElements (const juce::XmlElement& element, int depth)
    {
        if (element.hasTagName ("DSP_CONTROL"))
            checkElement (element);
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
