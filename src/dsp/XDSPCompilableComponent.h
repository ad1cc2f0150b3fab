#pragma once
#include "dsp/XDSPModuleComponent.h"
#include <array>
#include <functional>

class XDSPBernow3rdPartyControlConfig;
class XDSPBernowNetlist;
class XDSPBernowPreset;
class XDSPModuleDefinition;
class XDSPParameterDefinition;

// A DSP module that becomes part of a processor's netlist (every id of the
// DSP module library's rows): the module's core, its resource figures (MIPS
// and seven memories, with their shares of the core's capacities; CORE, MIPS
// and Memory in files), and what one module contributes to a compile:
//
//     module.XcompileInitialization (modules, entries);   // per compile
//     module.XsetCoreNumber (core);  module.XcountPerCore (...);
//     module.XassignIOBufferAtHop (hop, order, count, audio, logic);
//     module.XreMapInterCoreIOBuffers (...);
//     module.XwriteNetlistData (netlist, remap, audioMap, logicMap);   // the module record
//     module.XwriteNetlistParam (parameters, meters, netlist);        // parameter entries
//     module.XwritePresetData (presetId, preset);                     // per preset
//     module.Xwrite3rdPartyControlConfigData (config);
//
// The parameter entries and the preset entries walk the same loop (channel
// passes, aux passes, the definition's parameters in order, the duplicate
// policy), so that a preset's values line up with the netlist's entries.
// The memories are, in order: data A, data B, program A, program B,
// instruction A, instruction B, external.
class XDSPCompilableComponent : public XDSPModuleComponent
{
public:
    static constexpr int XNUM_MEMORIES = 7;
    static constexpr int XROOM_COMBINER_MAX_UNITS = 32;
    static constexpr int XFIR_MAX_BANDS = 12;
    // Per-family parameter and meter limits of a netlist.
    static constexpr int XOLDER_PARAMETER_LIMIT = 4094;
    static constexpr int XOLDER_METER_LIMIT = 1024;
    static constexpr int XCURRENT_PARAMETER_LIMIT = 16384;
    static constexpr int XCURRENT_METER_LIMIT = 2048;
    // Physical words of a ZUV network IO module: audio and logic from 64, control from 320.
    static constexpr int XZUV_FIRST_AUDIO = 64;
    static constexpr int XZUV_FIRST_CONTROL = 320;

    using Memories = std::array<juce::uint32, XNUM_MEMORIES>;
    using Shares = std::array<double, XNUM_MEMORIES>;
    // Remaps of IO-buffer ids (old id to new local id).
    using IdMap = juce::HashMap<int, int>;

    XDSPCompilableComponent();
    ~XDSPCompilableComponent() override;

    // --- replaced operations -------------------------------------------------------------------
    // Figures, shares and channel limits cleared, then the DSP module initialisation.
    void XobjectInitialize() override;
    // The DSP module clone, then core, MIPS share and memory shares.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The DSP module attributes, then CORE (default 0), MIPS (default 0) and
    // Memory (at most seven values split at blanks, tabs and line breaks).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // The DSP module attributes, then CORE, MIPS and Memory (each share after a blank).
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // The DSP module rows, then 60 (core + 1), 61 (MIPS share), 62-68 (memory shares).
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // The base rebuild, then the module listeners are told.
    bool XreConstructIOPointsFromDefinition() override;
    bool XisSignalSource() override;
    bool XisSignalOutput() override;
    int XgetCoreID() override { return xcore; }

    // --- plain accessors -----------------------------------------------------------------------------
    void XsetCoreNumber (int core) { xcore = core; }
    int XgetCoreNumber() const { return xcore; }
    void XsetChannelLimits (juce::uint16 micPreChannels, juce::uint16 hardwareLogicOutputs);
    void XgetModuleResource (juce::uint32& mips, Memories& memory) const;
    double XgetMIPSShare() const { return xmipsShare; }
    const Shares& XgetMemoryShares() const { return xmemoryShares; }
    // The definition's seven SINGLE_DM_BASE values of the family (empty without definition).
    juce::Array<int> XgetSingleDMBase (int dspType) const;
    int XgetSingleDMGroup (int dspType) const;

    // --- compile -----------------------------------------------------------------------------------------
    // Caches the definition, counts the module (1) and its entries (a + b + 1,
    // a inputs or else outputs, b outputs or else inputs), resets the compile
    // state and the figures, checks and initialises the points.
    virtual bool XcompileInitialization (int& moduleCount, int& entryCount);
    virtual bool XcountPerCore (int* modules, int* entries);
    // At the module's hop count: counted, ready, appended to the order and given buffers.
    virtual void XassignIOBufferAtHop (int hop, juce::Array<XDSPCompilableComponent*>& order, int& count,
                                       juce::uint16& highestAudio, juce::uint16& highestLogic);
    // Whether XassignIOBufferAtHop places the module at its own hop count
    // only (and does nothing at any other hop), so that the placement need
    // ask it at that hop alone; a kind placed otherwise answers false and is
    // asked at every hop.
    virtual bool XisPlacedAtOwnHopOnly() const { return true; }
    // Appends the module record to its core's data; the core's position after it (0 without netlist).
    virtual juce::uint16 XwriteNetlistData (XDSPBernowNetlist* netlist, bool remap, IdMap& audioMap, IdMap& logicMap);
    // New local ids for the buffers of used outputs that feed another core (all used outputs).
    virtual void XreMapInterCoreIOBuffers (IdMap& audioMap, int& nextAudio, IdMap& logicMap, int& nextLogic);
    virtual void XreMapAllOutputIOBuffers (IdMap& audioMap, int& nextAudio, IdMap& logicMap, int& nextLogic);

    bool XwriteNetlistParam (int& parameterCount, int& meterCount, XDSPBernowNetlist* netlist);
    bool XwritePresetData (int presetId, XDSPBernowPreset* preset);
    bool Xwrite3rdPartyControlConfigData (XDSPBernow3rdPartyControlConfig* config);

    // MIPS and memory uses and shares of the module on a core of the given
    // capacities, at sampling-rate code 0, 1 (double) or 2 (quadruple).
    void XcalculateModuleResource (juce::uint32 coreMips, const Memories& coreMemory, int rateCode);

    // The cost tables of the hard-coded modules (index band - 1 or units - 1;
    // the older family's FIR entries are 0).
    static juce::uint32 XgetFIRMips (int dspType, int bands);
    static juce::uint32 XgetFIRDataMemoryA (int dspType, int bands);
    static juce::uint32 XgetFIRProgramMemoryA (int dspType, int bands);
    static juce::uint32 XgetRoomCombinerMips (int dspType, int units);
    static juce::uint32 XgetRoomCombinerDataMemoryA (int units);

protected:
    // The definition cached at initialisation and compile initialisation.
    XDSPModuleDefinition* xmoduleDefinition = nullptr;

    // The channel passes c, aux passes x and the family's limits.
    void xchannelAndAuxCounts (int& channels, int& auxes, int& parameterLimit, int& meterLimit);
    // The channel byte a duplicate policy gives at pass k of c and aux a;
    // false when the parameter is not written in that pass.
    static bool xchannelByteOf (int policy, int pass, int channels, int aux, juce::uint8& channelByte);
    // Walks the parameter instances in netlist order (passes 0..c, aux 0..x-1,
    // the definition's parameters in order) through the filters: missing
    // definitions (logged with the line and the id), values that are not
    // current values, with presets those not in presets, else the channel
    // limits, then the duplicate policy. The visitor answers false to stop.
    using InstanceVisitor = std::function<bool (const XDSPParameterDefinition& parameter, int parameterId,
                                                juce::uint8 channelByte, int aux)>;
    bool xforEachParameterInstance (int channels, int auxes, bool forPresets, const char* missingLine,
                                    const InstanceVisitor& visit);
    // The parameter's text key in this module (processing kind 2 for value type 4).
    juce::String xtargetOf (const XDSPParameterDefinition& parameter, int parameterId, juce::uint8 channelByte,
                            int aux) const;
    void xremapOutputs (bool interCoreOnly, IdMap& audioMap, int& nextAudio, IdMap& logicMap, int& nextLogic);

    juce::uint16 xmicPreChannels = 0;
    juce::uint16 xhardwareLogicOutputs = 0;
    int xcore = 0;
    juce::uint32 xmips = 0;
    Memories xmemory {};
    double xmipsShare = 0.0;
    Shares xmemoryShares {};
};
