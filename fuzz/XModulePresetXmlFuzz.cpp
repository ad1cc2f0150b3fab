// Module preset elements from outside bytes: the bytes are read as a PRESET
// element, loaded, written, then read and written twice more: the last two
// texts must agree and no value may be lost.
// Copying, applying and cloning the values must keep every key in place and
// leave nothing behind (AddressSanitizer checks the ownership).
#include "core/util/XUtility.h"
#include "model/XModulePreset.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    juce::String saved (XModulePreset& preset)
    {
        juce::MemoryOutputStream out;
        if (! preset.XsaveXML (out, true, 0, false))
            std::abort();
        return out.toString();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;

    XModulePreset first;
    if (! first.XloadXML (*element))
        std::abort();

    // The first write may settle values (a double keeps six digits); from
    // then on a round trip changes nothing.
    auto reload = [] (const juce::String& text, XModulePreset& into)
    {
        auto reread = XUtility::XreadXmlText (text, "fuzz");
        if (reread == nullptr || ! into.XloadXML (*reread))
            std::abort();
        return saved (into);
    };
    XModulePreset second, third;
    const auto settled = reload (saved (first), second);
    if (second.XgetNumValues() != first.XgetNumValues() || reload (settled, third) != settled)
        std::abort();

    XModulePreset copy;
    copy.XsetValue (0x7f7f7f7f, 1);
    copy.XcopyPreset (first);
    if (copy.XgetNumValues() != first.XgetNumValues())
        std::abort();
    first.XapplyPreset (copy);
    XModulePreset clone;
    first.XobjectClone (&clone, true);
    if (clone.XgetNumValues() != first.XgetNumValues())
        std::abort();
    for (auto* v : first.XgetValuesInMapOrder())
        if (! copy.XhasKey (v->XgetKey()) || ! clone.XhasKey (v->XgetKey()))
            std::abort();
    return 0;
}
