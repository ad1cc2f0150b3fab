#pragma once
// Stand-ins for what the project document reaches of subsystems not built
// yet: the project-level control-logic schematic (130022, CTL_SCHEMATIC),
// the project editor (220000) and a network-view component (COMPONENT).
#include "model/XNamedComponent.h"
#include "project/XDocumentContainer.h"
#include "project/XProjectControlSchematicInterface.h"
#include "project/XProjectDeviceIDMaps.h"
#include <map>
#include <vector>

namespace morixtest::fakes
{
    // A document of control-logic blocks written as <CTL_SCHEMATIC ...>; it
    // takes COMPONENT children, answers kind bit 8 and counts how often it
    // was emptied before a read. Its pre-compile passes unless told
    // otherwise, and records whether the allocators it was handed were the
    // current ones during the call.
    class FakeControlSchematic : public XDocumentContainer, public XProjectControlSchematicInterface
    {
    public:
        FakeControlSchematic();
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override;
        bool XacceptsObjectKind (int kindBits) override { return (kindBits & (1 << 8)) != 0; }
        void XremoveAllChildren() override;
        bool xpreCompileSchematic (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic, int& errorCode,
                                   juce::String& messages) override;

        // Writes `compiledText` into the file and gives `compileHash`, or
        // fails with the code and message given; keeps the maps it was handed.
        bool XcompileProjectSchematic (const juce::File& file, const XProjectDeviceIDMaps& maps, juce::String& hash,
                                       int& errorCode, juce::String& messages) override;
        void XregenerateCurrentValues (juce::uint64 deviceId) override { regeneratedFor.push_back (deviceId); }

        int resets = 0;
        bool compilePasses = true;
        int compileCode = 2;
        juce::String compileMessage { "\ncontrol logic failed" };
        juce::String compiledText { "<CTL/>" };
        juce::String compileHash { "0123456789abcdef0123456789abcdef" };
        std::vector<juce::File> compiledFiles;
        std::vector<std::map<juce::uint16, juce::uint64>> compiledTargets;
        std::vector<juce::uint64> regeneratedFor;
        bool preCompilePasses = true;
        int preCompileCode = 0;
        juce::String preCompileMessage;
        int preCompiles = 0;
        bool allocatorsWereCurrent = false;
    };

    // The project editor: made by the factory with the project it edits.
    class FakeProjectEditor : public XBaseObject
    {
    public:
        explicit FakeProjectEditor (XBaseObject* editedObject) : edited (editedObject) {}
        XBaseObject* edited = nullptr;
    };

    // A network-view component written as <COMPONENT ...>...</COMPONENT>,
    // kind bit 0 like the network view's own components.
    class FakeNetworkComponent : public XNamedComponent
    {
    public:
        void XobjectInitialize() override;
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override;
    };
}
