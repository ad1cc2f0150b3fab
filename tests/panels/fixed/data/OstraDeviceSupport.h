#pragma once
// The embedded Ostra control-config data as the preset and speaker files
// work on it, and a fake processor holding a value in every parameter that
// the document names, each value distinct.
#include "ControlDataTestSupport.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "support/fakes/FakeFixedPanelDevice.h"
#include <memory>

namespace ostra
{
    // The embedded document as parsed XML.
    inline std::unique_ptr<juce::XmlElement> document()
    {
        int size = 0;
        const char* bytes = XResources::XgetNamedResource (XControlDSPData::XRESOURCE_NAME, size);
        return XUtility::XreadXmlData (bytes, bytes == nullptr ? 0 : (size_t) size, "test");
    }

    // The speaker-name stores (MT 5) and the data blocks (FIR coefficients,
    // processor type 2) hold byte blocks.
    inline bool isBlock (const XDSPControlEntry& entry)
    {
        return entry.XgetMT() == 5 || entry.XgetProcessorType() == 2;
    }

    // A name block as the device holds it: the text, then zero bytes.
    inline juce::var nameBlock (const juce::String& text)
    {
        juce::MemoryBlock block (text.toRawUTF8(), text.getNumBytesAsUTF8());
        block.append ("\0\0\0\0", 4);
        return juce::var (std::move (block));
    }

    // A device of the given id whose n-th parameter (document order) holds
    // base + n, or for a block the text "Spk<base + n>" and four zero bytes.
    class Device
    {
    public:
        Device (juce::int64 id, int base)
            : doc (document()),
              fake (id, *doc,
                    [this, base] (const XDSPControlEntry& entry)
                    {
                        const int value = base + counter++;
                        return isBlock (entry) ? nameBlock ("Spk" + juce::String (value)) : juce::var (value);
                    },
                    [] (const XDSPControlEntry& entry) { return isBlock (entry) ? 4 : 0; })
        {
        }

        morixtest::fakes::FakeFixedPanelDevice& operator*() { return fake; }
        morixtest::fakes::FakeFixedPanelDevice* operator->() { return &fake; }

    private:
        std::unique_ptr<juce::XmlElement> doc;
        int counter = 0;
        morixtest::fakes::FakeFixedPanelDevice fake;
    };

    // The loaded data for the test's life: the embedded resource, loaded
    // afresh, forgotten afterwards.
    class DataScope
    {
    public:
        DataScope()
        {
            XResources::XresetOverride();
            XControlDSPData::deleteInstance();
        }
        ~DataScope() { XControlDSPData::deleteInstance(); }

        XControlDSPData& data() { return *XControlDSPData::getInstance(); }
    };
}
