#pragma once
// A project's control-logic schematic whose answers a test sets: the
// parameters it writes into a device's netlist (or its failure), its
// installed drivers and the generic protocols bound to its IO modules.
// Registered for the control schematic's class while the registration
// lives, so that a new project makes one:
//
//     auto r = ScopedClassRegistration::of<FakeControlSchematic> (XClassKey::XControlSchematicContainer);
//     auto* logic = dynamic_cast<FakeControlSchematic*> (project->XgetControlSchematic());
//     logic->protocols = { 2000001 };
#include "project/XDocumentContainer.h"
#include "project/XProjectControlSchematicInterface.h"
#include "records/XDSPDorvanNetlist.h"
#include <vector>

namespace morixtest::fakes
{
    class FakeControlSchematic : public XDocumentContainer, public XProjectControlSchematicInterface
    {
    public:
        bool xpreCompileSchematic (XUniqueAudioIOBufferID*, XUniqueLogicIOBufferID*, int&, juce::String&) override
        {
            return true;
        }
        bool XcompileProjectSchematic (const juce::File&, const XProjectDeviceIDMaps&, juce::String&, int&,
                                       juce::String&) override
        {
            return true;
        }
        void XregenerateCurrentValues (juce::uint64) override {}

        // Writes each of `parameters` as a "/CTL" segment and counts it; with
        // `failure` set, answers false with its code and text instead.
        bool XgenerateNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, XDSPBernowNetlist* netlist,
                                    int& errorCode, juce::String& messages) override
        {
            ++netlistCalls;
            countersAtCall = { parameterCount, meterCount };
            if (failure)
            {
                errorCode = failureCode;
                messages << failureText;
                return false;
            }
            auto* dorvan = dynamic_cast<XDSPDorvanNetlist*> (netlist);
            for (const auto& value : parameters)
                if (dorvan == nullptr || ! dorvan->XaddNextStringSegmentToBuffer ("/CTL", value))
                    return false;
                else
                    ++parameterCount;
            return true;
        }
        void XgetInstalledDrivers (juce::Array<int>& list) const override
        {
            for (auto id : drivers)
                list.addIfNotAlreadyThere (id);
        }
        void XcollectGenericProtocols (juce::Array<int>& list) const override
        {
            for (auto id : protocols)
                list.addIfNotAlreadyThere (id);
        }

        std::vector<juce::String> parameters;
        std::vector<int> drivers;     // INSTALLED_DRIVERS, duplicates allowed
        std::vector<int> protocols;   // of the IO modules' bindings, in child order
        bool failure = false;
        int failureCode = 2;
        juce::String failureText;
        int netlistCalls = 0;
        std::pair<juce::uint32, juce::uint32> countersAtCall { 99, 99 };
    };
}
