// Control elements from outside bytes: the bytes are read as a panel
// control's COMPONENT element through the guarded reader, loaded (a failed
// load keeps what it read), saved, read and saved again: from the second
// save on, a round trip changes nothing and loses no parameter id. The
// control is also cloned, and its definition-data attributes written.
#include "core/util/XUtility.h"
#include "panels/XControlBaseComponent.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    // The base alone: the kinds add their own fields to the same element.
    class FuzzControl : public XControlBaseComponent
    {
    public:
        FuzzControl() { XobjectInitialize(); }
    };

    juce::String saved (FuzzControl& control)
    {
        juce::MemoryOutputStream out;
        if (! control.XsaveXML (out, true, 0, false))
            std::abort();
        return out.toString();
    }

    juce::String reloaded (const juce::String& text, FuzzControl& into)
    {
        auto element = XUtility::XreadXmlText (text, "fuzz");
        if (element == nullptr || ! into.XloadXML (*element))
            std::abort();
        return saved (into);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;

    FuzzControl first;
    first.XloadXML (*element);

    FuzzControl second, third;
    const auto settled = reloaded (saved (first), second);
    if (reloaded (settled, third) != settled || third.XgetNumParameterIDs() != second.XgetNumParameterIDs())
        std::abort();

    FuzzControl clone;
    first.XobjectClone (&clone, true);
    if (clone.XgetNumParameterIDs() != first.XgetNumParameterIDs())
        std::abort();
    juce::MemoryOutputStream attributes;
    first.XwriteXMLAttributes (attributes, 0, true);
    return 0;
}
