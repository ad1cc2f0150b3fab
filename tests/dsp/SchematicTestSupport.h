#pragma once
// The shipped card and IO module rows, with definitions of system, feedback and
// processing modules for the schematic tests, a recording parent for the label relays, and a schematic
// made through the factory.
#include "DSPTestSupport.h"
#include "core/app/XResources.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XIO.h"
#include "text/XLocalisedText.h"
#include <algorithm>

namespace schematictest
{
    using namespace dsptest;

    // True when the log holds the level-1 line.
    inline bool hasError (const LogCapture& log, const std::string& text)
    {
        const auto errors = errorsOf (log);
        return std::find (errors.begin(), errors.end(), error (text)) != errors.end();
    }

    // A component of another class, for the clone refusals.
    struct OtherComponent : XNamedComponent
    {
    };

    inline std::string io (const std::string& groups)
    {
        return "<IO " + groups + "/>";
    }

    inline std::string channelParameter (int id)
    {
        return "<DSP_PARAMETER ID=\"" + std::to_string (id) + "\" NAME=\"P" + std::to_string (id)
             + "\" DEFAULT=\"0\" DUPLICATE_POLICY=\"CHANNEL\" MODTYPE=\"3\" VT=\"0\"/>";
    }

    // The rows of the shipped DSP module library for these ids, as written there.
    inline std::vector<std::string> shippedRows (const std::vector<int>& ids)
    {
        const auto text = XResources::XgetResourceData ("BernowDSPComponentConf_xml").toString().toStdString();
        std::vector<std::string> rows;
        for (int id : ids)
        {
            const auto start = text.find ("<DEFINITION ID=\"" + std::to_string (id) + "\"");
            const auto end = start == std::string::npos ? start : text.find ("</DEFINITION>", start);
            if (end != std::string::npos)
                rows.push_back (text.substr (start, end + 13 - start));
        }
        return rows;
    }

    // The card modules and the current family's audio IO modules of the shipped library.
    inline const std::vector<int> shippedCardAndIOIds { 65527, 65526, 65515, 65514, 65513, 65512, 65523, 65522,
                                                        65521, 65505, 65507, 65506, 65525, 65524, 65511, 65510,
                                                        65509, 65508, 65520, 116, 117 };

    inline std::vector<std::string> schematicLibrary()
    {
        auto library = shippedRows (shippedCardAndIOIds);
        const std::vector<std::string> own {
            definition (3, "Input", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\"", io ("G_1_T_0_OUT=\"1\"")),
            definition (4, "Output", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_OUTPUT=\"TRUE\"",
                        io ("G_1_T_0_IN=\"1\" IN_1_TO_64=\"TRUE\"") + channelParameter (1)),
            definition (63, "NetIn", "IS_PHYSICAL_IO=\"TRUE\" IS_NETWORK_IO=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\"",
                        io ("G_1_T_0_OUT=\"1\"")),
            definition (64, "NetOut", "IS_PHYSICAL_IO=\"TRUE\" IS_NETWORK_IO=\"TRUE\" IS_SIGNAL_OUTPUT=\"TRUE\"",
                        io ("G_1_T_0_IN=\"1\" G_1_T_1_IN=\"1\"")),
            definition (73, "LogIn", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\"", io ("G_1_T_1_OUT=\"1\"")),
            definition (122, "CtlIn", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\"", io ("G_1_T_6_OUT=\"1\"")),
            // System components: hardware, system (two cores) and the CPU.
            definition (65518, "HwComp", "", io ("G_1_T_0_IN=\"1\"") + channelParameter (1)),
            definition (65519, "SysComp", "", io ("G_1_T_0_IN=\"1\"") + channelParameter (1)),
            definition (65528, "SysComp2", "", io ("G_1_T_0_IN=\"1\"") + channelParameter (1)),
            definition (65517, "DVNCPU_0", "", io ("G_1_T_1_IN=\"1\"") + channelParameter (1)),
            definition (64000, "Feedback", "", io ("G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"")),
            definition (20, "Proc", "", io ("G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"")),
            definition (21, "Costly", "",
                        io ("G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"")
                            + "<DSP_DORVAN_MIPS CH_ONLY=\"TRUE\" MIPS_BASE=\"100\" MIPS_1_CH=\"50\" MIPS_ADD_CH=\"30\"/>"),
        };
        library.insert (library.end(), own.begin(), own.end());
        return library;
    }

    // A parent that records the points it is asked to label.
    class LabelParent : public TestContainer
    {
    public:
        struct Relayed
        {
            int direction, pointType, number;
            bool byKind;
            juce::String text;
        };
        bool XpropagateLabel (bool forward, XComponent* entryPoint, XComponent*, int, const juce::String& text) override
        {
            if (auto* point = dynamic_cast<XIO*> (entryPoint))
                relayed.push_back ({ point->XgetDirection(), point->XgetPointType(), point->XgetNumber(), forward, text });
            return true;
        }
        std::vector<Relayed> relayed;
    };

    // A schematic made by the factory, owned by the test.
    inline std::unique_ptr<XSchematicContainer> makeSchematic (int dspType = 1, int cores = 1)
    {
        std::unique_ptr<XSchematicContainer> schematic (
            dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (XSchematicContainer::XOBJECT_ID, nullptr)));
        if (schematic != nullptr)
            schematic->XsetDSPType (dspType, cores);
        return schematic;
    }

    // The three system components and the CPU of a current-family schematic.
    inline void addSystemComponents (XSchematicContainer& schematic, bool core2 = true)
    {
        const std::pair<int, int> parts[] = { { 2, 65518 }, { 3, 65519 }, { 4, 65528 }, { 1, 65517 } };
        for (auto [id, definitionId] : parts)
        {
            if (id == 4 && ! core2)
                continue;
            auto* component = XBaseObject::XcreateObject (definitionId, &schematic);
            if (auto* module = dynamic_cast<XCompilableComponent*> (component))
            {
                module->XsetComponentID ((juce::uint16) id);
                module->XreConstructIOPointsFromDefinition();
            }
            schematic.XsetSystemComponent (id, component);
        }
    }

    // A module of the definition added to the schematic.
    template <class Module = XDSPModuleComponent>
    Module* addModule (XSchematicContainer& schematic, int definitionId, int numIn = -1, int x = 0, int y = 0)
    {
        auto* made = XBaseObject::XcreateObject (definitionId, &schematic);
        auto* module = dynamic_cast<Module*> (made);
        if (module == nullptr)
        {
            delete made;
            return nullptr;
        }
        if (numIn >= 0)
            module->XsetNumberOfInputs (numIn);
        module->XreConstructIOPointsFromDefinition();
        module->XsetPosition (x, y);
        schematic.XaddChild (module);
        return module;
    }
}
