// Reads arbitrary bytes through the guarded XML reader as a generic protocol
// DEFINITION (whatever the root's name), writes the description, reads the
// written text back and compares the two descriptions record by record; then
// copies it and compares the copy, after the source is gone, with a second
// reading of the same bytes. Lookups run over the tables that were read.
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericProtocolDescription.h"
#include "../tests/support/GenericProtocolCompare.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
    void require (bool condition, const std::string& what = {})
    {
        if (condition)
            return;
        std::fprintf (stderr, "fuzz_generic_protocol: %s\n", what.c_str());
        std::abort();
    }

    std::string written (const XGenericProtocolDescription& d)
    {
        juce::MemoryOutputStream out;
        require (d.XwriteXML (out), "the writer refused a memory stream");
        return "<DEFINITION ID=\"1\"" + out.toString().toStdString() + "\n</DEFINITION>";
    }

    std::unique_ptr<XGenericProtocolDescription> read (const juce::XmlElement& element)
    {
        auto d = std::make_unique<XGenericProtocolDescription>();
        d->XloadXML (element);
        return d;
    }

    void lookups (const XGenericProtocolDescription& d)
    {
        for (int id : d.XgetValueTableIDs())
        {
            const auto* t = d.XgetValueTable (id);
            for (int ui : t->XgetUIValues())
            {
                double number = 0;
                int found = 0;
                juce::String text;
                if (t->XgetNumberOfUIValue (ui, number))
                    require (t->XgetUIValueOfNumber (number, found) || t->XgetDecimals() < 0, "a DS number finds no UI value");
                require (t->XgetTextOfUIValue (ui, text), "a UI value without text");
            }
        }
        for (int id : d.XgetStringTableIDs())
        {
            const auto* t = d.XgetStringTable (id);
            for (int value : t->XgetValues())
            {
                int back = 0;
                require (t->XgetValueByText (t->XgetTextByValue (value), back) && back == value, "a text does not find its value");
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static const bool initialised = []
    {
        // Log lines are built but not written.
        XSystemSettings::XgetSystemSettings().logToFile = false;
        XUtility::XsetLogThreshold (2);
        return true;
    }();
    (void) initialised;

    const auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;

    auto first = read (*element);
    lookups (*first);

    const auto text = written (*first);
    const auto writtenElement = XUtility::XreadXmlData (text.data(), text.size(), "fuzz written");
    require (writtenElement != nullptr, "the written text does not parse: " + text);
    auto second = read (*writtenElement);
    const auto difference = morixtest::XfirstDescriptionDifference (*first, *second, morixtest::XDescriptionCompare::XWrittenAndRead);
    require (difference.empty(), "read back differs: " + difference);

    // A copy outlives its source and equals a fresh reading.
    XGenericProtocolDescription copy;
    second->XcopyTo (&copy);
    first->XcopyTo (&copy);
    first.reset();
    second.reset();
    auto fresh = read (*element);
    const auto copyDifference = morixtest::XfirstDescriptionDifference (*fresh, copy, morixtest::XDescriptionCompare::XCopy);
    require (copyDifference.empty(), "copy differs: " + copyDifference);
    require (written (copy) == written (*fresh), "the copy writes another text");
    lookups (copy);
    return 0;
}
