#pragma once
// Definitions of card, IO, system, feedback and processing modules for the
// schematic tests, a recording parent for the label relays, and a schematic
// made through the factory.
#include "DSPTestSupport.h"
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

    // Input halves are signal sources whose channels are outputs.
    inline std::string card (int id, const std::string& name, bool input, int pointType)
    {
        const auto t = std::to_string (pointType);
        return definition (id, name, input ? "IS_SIGNAL_SOURCE=\"TRUE\"" : "",
                           io (input ? "G_1_T_" + t + "_OUT=\"1\"" : "G_1_T_" + t + "_IN=\"1\""));
    }

    inline std::vector<std::string> schematicLibrary()
    {
        return {
            card (65527, "AnaIn", true, 14), card (65526, "AnaOut", false, 14), card (65515, "AesIn", true, 14),
            card (65514, "AesOut", false, 14), card (65513, "UsbIn", true, 14), card (65512, "UsbOut", false, 14),
            card (65523, "GpioIn", true, 15), card (65522, "GpioOut", false, 15), card (65521, "VoltIn", true, 16),
            card (65505, "Relay", false, 15), card (65507, "SerIn", true, 16), card (65506, "SerOut", false, 16),
            card (65525, "DanteIn", true, 14), card (65524, "DanteOut", false, 14), card (65511, "NetLogIn", true, 15),
            card (65510, "NetLogOut", false, 15), card (65509, "NetVoltIn", true, 16), card (65508, "NetVoltOut", false, 16),
            card (65520, "TrigAct", false, 15),
            // IO modules: the card side is physical, the schematic side local.
            definition (116, "InADvn_0", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\"",
                        io ("G_1_T_14_IN=\"1\" G_1_T_0_OUT=\"1\"")),
            definition (117, "OutADvn0", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_OUTPUT=\"TRUE\"",
                        io ("G_1_T_0_IN=\"1\" G_1_T_14_OUT=\"1\" IN_1_TO_64=\"TRUE\"")),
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
