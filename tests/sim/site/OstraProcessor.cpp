/*
 * Builds the contents of a processor from the application's own resources: its parameter list, a
 * netlist made from that list, and a schematic copied out as stored. The control document is
 * walked in document order, each control giving a parameter path, and the numeric ones take their
 * start value from the module library. The list is built on first use and then shared, so netlists
 * made later hold the same parameters in the same order.
 */
#include "OstraProcessor.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPTargetPath.h"
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace
{
    std::unique_ptr<juce::XmlElement> resourceXml (const char* name)
    {
        int size = 0;
        const char* bytes = XResources::XgetNamedResource (name, size);
        return XUtility::XreadXmlData (bytes, bytes == nullptr ? 0 : (size_t) size, juce::String ("resource:") + name);
    }

    // (module name, module type, parameter number) -> the definition's default;
    // a parameter without MODTYPE is of module type 0.
    using Defaults = std::map<std::tuple<std::string, int, int>, std::string>;

    // Returns an empty map when the library can't be read; the numeric parameters then all start
    // at "0".
    Defaults libraryDefaults()
    {
        Defaults out;
        const auto library = resourceXml ("BernowDSPComponentConf_xml");
        if (library == nullptr)
            return out;
        std::function<void (const juce::XmlElement&)> walk = [&] (const juce::XmlElement& e)
        {
            if (e.hasTagName ("DEFINITION") && e.hasAttribute ("NAME"))
            {
                const auto module = e.getStringAttribute ("NAME").toStdString();
                // emplace keeps the first entry of a key, so a parameter listed twice keeps its
                // first default.
                for (auto* p : e.getChildWithTagNameIterator ("DSP_PARAMETER"))
                    out.emplace (std::make_tuple (module, p->getIntAttribute ("MODTYPE", 0), p->getIntAttribute ("ID", -1)),
                                 p->getStringAttribute ("DEFAULT", "0").toStdString());
                return;
            }
            for (auto* child : e.getChildIterator())
                walk (*child);
        };
        walk (*library);
        return out;
    }

    std::vector<OstraProcessor::Parameter> readParameters()
    {
        std::vector<OstraProcessor::Parameter> out;
        const auto document = resourceXml ("ControlConfig_Ostra_xml");
        if (document == nullptr)
            return out;
        const auto defaults = libraryDefaults();
        std::set<std::string> seen;
        std::function<void (const juce::XmlElement&)> walk = [&] (const juce::XmlElement& e)
        {
            if (e.hasTagName ("DSP_CONTROL"))
            {
                const int processor = e.getIntAttribute ("DVN_PROC_T", 0);
                const auto module = e.getStringAttribute ("MN");
                // Cut to a byte, as the path's arguments are, so that the default is looked up
                // under the same numbers the path carries: an MT of 257 counts as 1 in both.
                const int type = e.getIntAttribute ("MT") & 0xFF, p = e.getIntAttribute ("P") & 0xFF;
                const auto path = XcreateDSPParameterID (processor, module, (juce::uint16) e.getIntAttribute ("MID"), (juce::uint8) type,
                                                         (juce::uint8) e.getIntAttribute ("C"), (juce::uint8) e.getIntAttribute ("A"),
                                                         (juce::uint8) p).toStdString();
                // Several controls may address one parameter; only the first adds it, so no path
                // enters the netlist twice.
                if (! seen.insert (path).second)
                    return;
                OstraProcessor::Parameter parameter { path, {}, processor == 1 || processor == 2 };
                if (! parameter.text)
                {
                    // The exact module type goes first, then type 0: for type 3, parameter 7, the
                    // keys tried are (module, 3, 7) and (module, 0, 7), and failing both the value
                    // is "0".
                    auto it = defaults.find ({ module.toStdString(), type, p });
                    if (it == defaults.end())
                        it = defaults.find ({ module.toStdString(), 0, p });
                    parameter.value = it != defaults.end() ? it->second : "0";
                }
                out.push_back (parameter);
                return;
            }
            for (auto* child : e.getChildIterator())
                walk (*child);
        };
        walk (*document);
        return out;
    }
}

const std::vector<OstraProcessor::Parameter>& OstraProcessor::parameters()
{
    static const std::vector<Parameter> all = readParameters();
    return all;
}

std::string OstraProcessor::netlist()
{
    XDSPDorvanNetlist netlist;
    netlist.XinitializeNetlistHeader (1, 2);
    for (const auto& p : parameters())
    {
        if (p.text)
            netlist.XaddNextStringSegmentToBuffer (p.path, p.value);
        else
            netlist.XaddNextNumericSegment (p.path, std::stoi (p.value));
    }
    netlist.XfinalizeNetlist();
    // The length is passed because binary data may hold zero bytes, which would end a plain C
    // string early.
    return std::string ((const char*) netlist.XgetBuffer(), netlist.XgetUsedSize());
}

std::string OstraProcessor::schematic()
{
    const auto data = XResources::XgetResourceData ("Dorvan569_Schematic_xml");
    return std::string ((const char*) data.getData(), data.getSize());
}
