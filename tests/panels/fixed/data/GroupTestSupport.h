#pragma once
// Group elements of a control-config document made to measure for the
// group tests: every "DSP_CONTROL" gets a module id of its own, so each
// entry addresses a parameter of its own.
#include "panels/fixed/data/XDSPControlEntry.h"
#include "panels/fixed/data/XParameterBase.h"
#include "support/FakeClock.h"
#include "support/fakes/FakeFixedPanelDevice.h"
#include <memory>
#include <vector>

namespace groups
{
    struct Control
    {
        int p = 0;
        int ch = 0;
        int a = 0;
        int c = -1;     // -1: the channel
        bool rw = false;
        int mt = 0;
    };

    inline int nextModuleId()
    {
        static int id = 0;
        id = (id % 60000) + 1;
        return id;
    }

    inline std::unique_ptr<juce::XmlElement> group (const char* tag, const std::vector<Control>& controls,
                                                    const char* index = nullptr, const char* factory = nullptr)
    {
        auto element = std::make_unique<juce::XmlElement> (tag);
        if (index != nullptr)
            element->setAttribute ("INDEX", index);
        if (factory != nullptr)
            element->setAttribute ("FACTORY", factory);
        for (const auto& c : controls)
        {
            auto* control = element->createNewChildElement ("DSP_CONTROL");
            control->setAttribute ("CH", c.ch);
            control->setAttribute ("DSP_TYPE", 1);
            control->setAttribute ("MN", "TESTMOD0");
            control->setAttribute ("MID", nextModuleId());
            control->setAttribute ("DEVICE_PERM_ID", 1);
            control->setAttribute ("MT", c.mt);
            control->setAttribute ("C", c.c < 0 ? c.ch : c.c);
            control->setAttribute ("A", c.a);
            control->setAttribute ("P", c.p);
            if (c.rw)
                control->setAttribute ("RW", "TRUE");
        }
        return element;
    }

    // One entry per channel 0 .. channels-1 for each P in turn (list by
    // list, each in channel order), for each band given.
    inline std::vector<Control> lists (const std::vector<int>& parameters, int channels, const std::vector<int>& bands = { 0 })
    {
        std::vector<Control> controls;
        for (int p : parameters)
            for (int band : bands)
                for (int ch = 0; ch < channels; ++ch)
                    controls.push_back ({ p, ch, band });
        return controls;
    }

    inline std::vector<Control> operator+ (std::vector<Control> a, const std::vector<Control>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    // "P/A" of each entry, blank-separated.
    inline juce::String signature (const juce::Array<XDSPControlEntry*>& entries)
    {
        juce::StringArray parts;
        for (auto* e : entries)
            parts.add (juce::String (e->XgetP()) + "/" + juce::String (e->XgetA()));
        return parts.joinIntoString (" ");
    }

    // "A,CH,PARAMETER_TYPE" as written (attributes in their order, names
    // joined with their values) for each written element, excluding "V".
    inline juce::StringArray writtenControls (const juce::XmlElement& group)
    {
        juce::StringArray result;
        for (auto* control : group.getChildIterator())
        {
            juce::StringArray parts;
            for (int i = 0; i < control->getNumAttributes(); ++i)
                if (control->getAttributeName (i) != "V")
                    parts.add (control->getAttributeName (i) + "=" + control->getAttributeValue (i));
            result.add (parts.joinIntoString (","));
        }
        return result;
    }

    // The P of each written element, blank-separated.
    inline juce::String writtenTypes (const juce::XmlElement& group)
    {
        juce::StringArray types;
        for (auto* control : group.getChildIterator())
            types.add (control->getStringAttribute ("PARAMETER_TYPE", "-"));
        return types.joinIntoString (" ");
    }

    // A file's group element holding the given controls, each a list of
    // attribute pairs.
    inline std::unique_ptr<juce::XmlElement> stored (std::initializer_list<std::initializer_list<std::pair<const char*, const char*>>> controls)
    {
        auto element = std::make_unique<juce::XmlElement> ("FUNCTION");
        for (auto& attributes : controls)
        {
            auto* control = element->createNewChildElement ("DSP_CONTROL");
            for (auto& [name, value] : attributes)
                control->setAttribute (name, value);
        }
        return element;
    }

    // The entries that received a value on the device, as "P/A@channel=value".
    inline juce::String changed (const morixtest::fakes::FakeFixedPanelDevice& device, const juce::XmlElement& definition)
    {
        juce::StringArray result;
        for (auto* control : definition.getChildIterator())
        {
            XDSPControlEntry entry;
            entry.XloadXML (control);
            auto* proxy = device.proxyOf (entry);
            if (proxy == nullptr)
                continue;
            for (auto& handed : proxy->handedValues())
            {
                const auto* block = handed.value.getBinaryData();
                result.add (juce::String (entry.XgetP()) + "/" + juce::String (entry.XgetA()) + "@"
                            + juce::String (entry.XgetChannel()) + "="
                            + (block != nullptr ? "[" + juce::String::toHexString (block->getData(), (int) block->getSize()) + "]" : handed.value.toString()));
            }
        }
        return result.joinIntoString (" ");
    }
}
