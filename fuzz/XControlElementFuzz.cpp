// Control elements from outside bytes: the bytes are read as a panel
// control's COMPONENT element through the guarded reader and loaded by the
// base alone, by a dial and by a button (a failed load keeps what it read),
// saved, read and saved again: from the second save on, a round trip changes
// nothing and loses no parameter id. Each control is also cloned, its
// definition-data attributes and its web object written, and its property
// rows listed.
#include "core/util/XUtility.h"
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlDialComponent.h"
#include "records/XPropertyList.h"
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

    template <class Control>
    struct Made : Control
    {
        Made() { this->XobjectInitialize(); }
    };

    template <class Control>
    juce::String saved (Control& control)
    {
        juce::MemoryOutputStream out;
        if (! control.XsaveXML (out, true, 0, false))
            std::abort();
        return out.toString();
    }

    template <class Control>
    juce::String reloaded (const juce::String& text, Control& into)
    {
        auto element = XUtility::XreadXmlText (text, "fuzz");
        if (element == nullptr || ! into.XloadXML (*element))
            std::abort();
        return saved (into);
    }

    template <class Control>
    void runKind (const juce::XmlElement& element)
    {
        Control first;
        first.XloadXML (element);

        Control second, third;
        const auto settled = reloaded (saved (first), second);
        if (reloaded (settled, third) != settled || third.XgetNumParameterIDs() != second.XgetNumParameterIDs())
            std::abort();

        Control clone;
        first.XobjectClone (&clone, true);
        if (clone.XgetNumParameterIDs() != first.XgetNumParameterIDs())
            std::abort();
        juce::MemoryOutputStream attributes, html, script;
        first.XwriteXMLAttributes (attributes, 0, true);
        int counter = 0;
        first.XgenerateWebFiles (&html, &script, nullptr, 0, counter);
        XPropertyList rows;
        first.XgetPropertyList (rows, true, true);
        first.XgetValueText();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;

    runKind<FuzzControl> (*element);
    runKind<Made<XControlDialComponent>> (*element);
    runKind<Made<XControlButtonComponent>> (*element);
    return 0;
}
