#pragma once
#include "controllogic/XCTLModuleComponent.h"
#include <array>

class XDSPBernowNetlist;
class XDSPModuleDefinition;

// The base of every control-logic block kind: the frame plus the IO-buffer
// ids its first 64 input and output points received in the last compile
// (IN_BUF_i / OUT_BUF_i, written only when non-zero), its position in the
// execution order (DYNAMIC_ID), and the module definition cached at
// initialisation.
//
// Buffers come from the compile's current logic allocator for the three
// control-logic point types; ids are never handed back within a compile, so
// every linked output keeps an id of its own. Any other point type is a
// fault and gets id 0 with an "Invalid point type!" line.
//
// What one compile asks of a module (XControlSchematicContainer runs it):
//
//     module.XcompileInitialization (count);                 // counted when it has a definition
//     ... hop numbering (XcompileObject) ...
//     module.XplaceInOrder (hop, placed, order, audio, logic);   // per hop, in child order
//     module.XassignCompiledBuffers (dynamicId);             // DYNAMIC_ID and IN_BUF / OUT_BUF
//     module.XwriteNetlistParam (parameters, meters, netlist);   // the device compile
class XCTLCompilableComponent : public XCTLModuleComponent
{
public:
    static constexpr int XMAX_BUFFERS = 64;
    // Netlist limits of the main family.
    static constexpr juce::uint32 XPARAMETER_LIMIT = 0x4000;
    static constexpr juce::uint32 XMETER_LIMIT = 0x800;

    XCTLCompilableComponent();
    ~XCTLCompilableComponent() override;

    // --- replaced operations ----------------------------------------------------------------
    // Buffers cleared, the frame initialisation, the definition cached.
    void XobjectInitialize() override;
    // The frame clone, then buffer entries i below 64 and below the larger of
    // the source's input and output counts.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The frame attributes, then DYNAMIC_ID and IN_BUF_i / OUT_BUF_i for i
    // below 64 and the input (output) count; missing ones read as 0.
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // The frame attributes, DYNAMIC_ID, then the non-zero IN_BUF_i and OUT_BUF_i.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XisSignalSource() override;
    bool XisSignalOutput() override;
    int XgetDSPType() override { return 1; }

    juce::uint16 XgetNextIOBuffer (int pointType, juce::uint16& largestAudioId, juce::uint16& largestLogicId) override;
    // Keeps every id in use; only checks the type.
    void XreleaseIOBuffer (int pointType, juce::uint16 bufferId) override;
    juce::uint16 XgetEmptyInputIOBuffer (int pointType, juce::uint16& largestAudioId, juce::uint16& largestLogicId) override;
    juce::uint16 XgetEmptyOutputIOBuffer (int pointType, juce::uint16& largestAudioId, juce::uint16& largestLogicId) override;

    // The flag, else whether an input buffer was updated.
    bool XisProcessRequired (const FlagTable& updated) override;

    // --- compile ----------------------------------------------------------------------------------
    // False (not counted, hop kept) without a module definition; otherwise
    // counts the module, resets hop and flags and every point.
    bool XcompileInitialization (juce::uint16& moduleCount);
    // At the module's hop: counted, placed, appended and given its buffers.
    void XplaceInOrder (int hop, int& placedCount, juce::Array<XCTLCompilableComponent*>& order,
                        juce::uint16& largestAudioId, juce::uint16& largestLogicId);
    // DYNAMIC_ID = the counter (then incremented); the buffer ids of the
    // first 64 input and output points copied.
    void XassignCompiledBuffers (int& dynamicIdCounter);
    // Appends the module's parameters to a main-family netlist.
    bool XwriteNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, XDSPBernowNetlist* netlist);

    // Entries 0..63; 0 outside.
    int XgetInputBuffer (int index) const { return index >= 0 && index < XMAX_BUFFERS ? xinputBuffers[(size_t) index] : 0; }
    int XgetOutputBuffer (int index) const { return index >= 0 && index < XMAX_BUFFERS ? xoutputBuffers[(size_t) index] : 0; }
    XDSPModuleDefinition* XgetCachedDefinition() const { return xmoduleDefinition; }

protected:
    std::array<int, XMAX_BUFFERS> xinputBuffers {};
    std::array<int, XMAX_BUFFERS> xoutputBuffers {};
    XDSPModuleDefinition* xmoduleDefinition = nullptr;
};
