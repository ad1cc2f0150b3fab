#pragma once
#include "model/XModuleConnectivityComponent.h"
#include "model/XModuleComponentListener.h"
#include "model/XModulePreset.h"
#include <array>
#include <bitset>
#include <limits>
#include <memory>

class XCompilableIO;
class XComponentEditingAttributes;
class XDSPBernowNetlist;
class XDSPModuleDefinition;
class XUniqueAudioIOBufferID;
class XUniqueLogicIOBufferID;

// A module that is compiled into a device: the DSP modules of a DSP
// schematic, the Audio Weaver modules and the control-logic blocks.
//
// Besides its points (from its definition), a module keeps:
// - the compile state: its hop count and the flags of the passes that number
//   the modules, assign device buffers to their points and hand buffers back
//   (meaningful only during one compile; never saved, copied or shown);
// - its parameter values: one current-value list (preset id 1000) and up to
//   200 presets (slots 0 to 199), keyed by packed parameter address;
// - its editing attributes (EDIT_ATTR);
// - its module listeners, told when values change (last added first);
// - copy and paste of its values through the process-wide copy buffer.
//
// One compile, in order: the derived kind's compile initialisation (resets
// the flags and calls XCompilableIO::XcompileInitialization on every point);
// XcompileObject on every signal source and every module without connected
// inputs (a module whose inputs are not all numbered answers false and is
// numbered later from upstream); then, per hop count in increasing order,
// XassignIOBuffer on the modules made ready for assignment, which hands each
// buffer back to the current allocator once every reader was placed.
//
// The compile drivers run the numbering and the buffers over the whole
// schematic through XCompilableSchematic, which takes these per-module passes
// where it does not model the schematic and otherwise leaves every module,
// point and link as they leave them.
//
// The current allocator pair is process-wide; a compile installs it for its
// duration with XScopedIOBufferIDAllocators (or XsetAllocators and
// XclearAllocators) and the derived kinds' buffer operations draw from it.
//
// Numbering and release walk long chains of modules with an explicit stack,
// not by recursion. A kind that replaces XcompileObject must also answer
// false from xusesBaseNumbering, and one that replaces XreleaseIOBuffers
// must clear xbaseRelease when it is made, so that the walks call its
// replacement instead of stepping through it.
//
// Used on the message thread only.
class XCompilableComponent : public XModuleConnectivityComponent
{
public:
    static constexpr int XNUM_PRESETS = XModulePreset::kNumPresets;       // slots 0..199
    static constexpr int XCURRENT_VALUES_ID = XModulePreset::kCurrentValuesID;
    static constexpr int XMODULE_PRESET_OBJECT_ID = 230000;
    static constexpr juce::uint32 XMODULE_PARAMETER6_KEY = 0x00FF0006;

    XCompilableComponent();
    // Deletes the current values, the presets and the editing attributes; the
    // listeners are not told.
    ~XCompilableComponent() override;

    // --- replaced operations of the bases --------------------------------------------------
    // Empties the editing attributes, aux count and DSP type 0, dimensions -1,
    // no current values, every preset slot empty; then the base initialisation.
    void XobjectInitialize() override;
    // The module base's clone, then aux count, DSP type, current values and
    // presets; not the editing attributes, dimensions, listeners or compile state.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The connectivity read, then PRESET and EDIT_ATTR children.
    bool XloadXML (const juce::XmlElement& element) override;
    // The base attributes, then DSP_TYPE (default 0).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // The connectivity form; with the sub-record flag also the current values,
    // the filled presets in slot order and the editing attributes.
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The base attributes, then DSP_TYPE (always, 0 included).
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // The base rebuild, then the current values generated anew (no reset) and,
    // for a definition with DEFINED_PARAM, read from its embedded resource.
    bool XreConstructIOPointsFromDefinition() override;
    // False when the start component is reached downstream of this module.
    // The third argument is the pass number: a module visited in the same
    // pass answers true at once. The second is passed on unchanged.
    bool XcheckLoop (XComponent* startComponent, int value, int passNumber) override;

    // --- operations added for the module kinds --------------------------------------------
    virtual bool XisSignalSource() { return false; }
    virtual bool XisSignalOutput() { return false; }
    virtual bool XisSignalSourceAndOutput() { return XisSignalSource() && XisSignalOutput(); }
    virtual juce::String XgetModuleDefinitionName() { return {}; }
    virtual int XgetCoreID() { return 0; }
    // Buffer operations of the concrete kinds, by point type code. The two
    // largest ids are those the compile took from the allocators before its passes.
    virtual juce::uint16 XgetNextIOBuffer (int pointType, juce::uint16& largestAudioId, juce::uint16& largestLogicId);
    virtual void XreleaseIOBuffer (int pointType, juce::uint16 bufferId);
    virtual juce::uint16 XgetEmptyInputIOBuffer (int pointType, juce::uint16& largestAudioId, juce::uint16& largestLogicId);
    virtual juce::uint16 XgetEmptyOutputIOBuffer (int pointType, juce::uint16& largestAudioId, juce::uint16& largestLogicId);
    virtual int XgetDSPType() { return xdspType; }
    // 0 DSP processor, 1 control-logic processor, 2 raw DSP data block.
    virtual int XgetProcessorType (int valueType);
    // Numbers this module and everything downstream; false while an input is
    // not numbered yet.
    virtual bool XcompileObject();
    // At the module's own hop count and when ready: buffers for the points,
    // then XreleaseIOBuffers.
    virtual void XassignIOBuffer (int hopCount, juce::uint16& largestAudioId, juce::uint16& largestLogicId);
    // Hands back each output buffer all of whose readers were placed, and
    // lets the modules upstream do the same.
    virtual void XreleaseIOBuffers();
    // The editing attributes (owned by the module); none in the base.
    virtual XBaseObject* XgetEditingAttributes() { return xeditingAttributes.get(); }
    // The editing attributes, made when the module has none yet: those a
    // module kind makes itself (XgetEditingAttributes), else object 231000.
    XComponentEditingAttributes* XcreateEditingAttributes();
    // The editing attributes the module has; none are made.
    XComponentEditingAttributes* XgetEditingAttributesIfAny() const;

    // --- preset slots (0..199; the current values are not a slot) ---------------------------
    void xcreateEmptyPreset (int presetId);
    void XdeletePreset (int index);
    bool XdeletePresetAt (int index);
    bool XhasPreset (int index) const;
    // Marks the slots that hold a preset.
    void XmarkHeldPresets (std::bitset<XNUM_PRESETS>& held) const;
    XModulePreset* XgetPreset (int index) const;
    bool XsetPresetValue (int index, juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                          const juce::var& value);
    bool XsetPresetValueByKey (int index, int key);
    bool XremovePresetValue (int index, int key);
    bool XpresetHasValue (int index, int key) const;
    bool XcopyPreset (int sourceIndex, int targetIndex);
    bool XsetCurrentValueToPreset (int index);
    void XrecallPreset (int index);
    void XgetPresetValueList (juce::Array<XModulePresetValue*>& list, int index, const juce::String& deviceText);
    void XpruneMissingPresetValues();

    // --- current values ---------------------------------------------------------------------
    // Aux is read as 0 whatever is given.
    bool XgetCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                           juce::var& value) const;
    bool XgetCurrentValueByKey (int key, juce::var& value) const;
    // Whether the parameter of a key is in use with the module's present
    // settings; module kinds whose settings switch parameters off answer it,
    // the base: every parameter is.
    virtual bool XisParameterEnabled (int) const { return true; }
    bool XsetCurrentValueByKey (int key, const juce::var& value);
    bool XsetModuleParameter6 (const juce::var& value);
    bool XcopyParameters();
    bool XpasteParameters();
    bool XisDefinitionCurrent() const;
    int XcountLimitParametersOn() const;
    XModulePreset* XgetCurrentValues() const { return xcurrentValues.get(); }

    // Generation, reset, refresh and the module parameter files
    // (XCompilableComponentValues.cpp).
    void xreGenerateCurrentValueList (bool reset, bool readFromProxy, juce::uint64 deviceId);
    void xreGenerateParameterValues (int channel);
    void XresetCurrentValues (int channel);
    bool XupdateCurrentValuesFromProxy (juce::uint64 deviceId);
    void XresetToDefinitionValues();
    bool XexportCurrentValueToFile (const juce::File& target, juce::String& errorText);
    bool XimportCurrentValueFromFile (const juce::File& source, juce::String& errorText);
    bool XimportCurrentValueFromResource (const juce::String& resourceName, juce::String& errorText);
    // The action-trigger records of a main-family netlist from the current
    // values (used by the DSP action-trigger module kind).
    bool XgenerateActionTriggerParameter (XDSPBernowNetlist* netlist);

    // --- module listeners (not owned; no null, no duplicate) --------------------------------
    void XaddModuleComponentListener (XModuleComponentListener* listener);
    void XremoveModuleComponentListener (XModuleComponentListener* listener);
    int XgetNumModuleComponentListeners() const { return xmoduleListeners.size(); }
    // XcurrentValueUpdatedHandler on every listener, last added first.
    void XnotifyCurrentValueUpdated (int key, bool all);

    // --- compile support ---------------------------------------------------------------------
    void XsetComponentInputIOBuffer (int index, juce::uint16 bufferId);
    void XsetComponentInputHopCount (int index, int hopCount);
    bool XhasNoLinkedPoint() const;
    void XsetModuleHopCount (int hopCount) { xmoduleHopCount = hopCount; }
    int XgetModuleHopCount() const { return xmoduleHopCount; }
    void XsetDynamicID (juce::uint16 id) { xdynamicId = id; }
    juce::uint16 XgetDynamicID() const { return xdynamicId; }
    void XsetDSPType (int type) { xdspType = type; }
    int XgetSignalSourceFlag() const;
    bool XsupportsPresets() const;
    bool XsupportsExportConfig() const;
    void XgetParameterRange (int parameterNumber, double& maximum, double& minimum, int& rawMaximum, int& rawMinimum,
                             juce::String& unit) const;
    juce::String XgetParameterName (int parameterNumber) const;

    // The compile flags, for the compile passes of the module kinds.
    void XsetReadyForAssignment (bool ready) { xreadyForAssignment = ready; }
    bool XisReadyForAssignment() const { return xreadyForAssignment; }
    bool XisCompiled() const { return xcompiled; }
    bool XareInputsKnown() const { return xinputsKnown; }
    bool XareBuffersReleased() const { return xbuffersReleased; }
    int XgetLargestInputHopCount() const { return xlargestInputHopCount; }
    // Drops the release walk's record that walking this module's inputs would
    // change nothing (a point or link of its inputs is no longer released).
    void XforgetSettledInputs() { xsettledInputs = 0; }
    // What the derived kinds' compile initialisation does: hop count -1,
    // largest input hop 0, the four flags false (inputs known when there is
    // no input point), then every point's XcompileInitialization; false when
    // a point refused.
    bool XresetCompileState();

    int XgetAuxCount() const { return xauxCount; }
    void XsetAuxCount (int count) { xauxCount = count; }
    // The module's NUM_IN and NUM_OUT (input and output group repeats).
    int XgetNumIn() const;
    int XgetNumOut() const;
    // The definition as a DSP module definition, or null.
    XDSPModuleDefinition* XgetDSPModuleDefinition() const;
    void XgetCurrentValueDimensions (int& inputs, int& outputs, int& parameters) const
    {
        inputs = xcurrentValueInputs;
        outputs = xcurrentValueOutputs;
        parameters = xcurrentValueParameters;
    }

    // The process-wide current allocator pair (audio first).
    static void XsetAllocators (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic);
    static void XclearAllocators();

protected:
    // The dimensions the current values are built with now: in = max (NUM_IN, 1);
    // out = NUM_OUT when at least 1, else max (aux count, 1); the parameter
    // count of the DSP module definition (left as given without one).
    void xcomputeCurrentValueDimensions (int& inputs, int& outputs, int& parameters) const;
    // The point at an index when it is a connected compilable point, else null.
    XCompilableIO* xconnectedInput (int index) const;
    XCompilableIO* xconnectedOutput (int index) const;
    // The steps of numbering for the explicit-stack walk.
    virtual bool xusesBaseNumbering() const { return true; }
    bool xusesBaseRelease() const { return xbaseRelease; }

    // --- compile state (not saved, copied or shown) ------------------------------------------
    juce::uint16 xdynamicId = 0;
    int xmoduleHopCount = -1;
    int xlargestInputHopCount = 0;
    bool xinputsKnown = false;
    bool xcompiled = false;
    bool xreadyForAssignment = false;
    bool xbuffersReleased = false;
    // Set by the release walk when it walked the inputs and found every
    // connected input point and its link released and every module upstream
    // a base-release one with its buffers handed back, so that walking them
    // again changes nothing: the connection change count of that moment
    // (XIO::XgetConnectionChangeCount), 0 for none. Dropped when an input
    // point or link is given a buffer again; a compile initialisation, a
    // changed connection or a deleted point changes the count.
    juce::uint32 xsettledInputs = 0;
    // False for a kind with its own XreleaseIOBuffers (set when it is made;
    // a field, not a virtual question: the release walk asks it of every
    // module upstream of every module placed).
    bool xbaseRelease = true;
    // The module's place in the list of the whole-schematic compile that
    // gathered it last (XCompilableSchematic); trusted only where that
    // compile's list has this module at that place.
    int xcompileIndex = -1;

    // --- persistent fields --------------------------------------------------------------------
    int xdspType = 0;           // DSP_TYPE: 0 older family, 1 current family
    int xauxCount = 0;          // NUM_AUX of the DSP module kinds
    std::unique_ptr<XModulePreset> xcurrentValues;                        // preset id 1000
    // Slots 0..199, made with the first preset the module keeps: most modules
    // keep none, and a save or a prune then reads one pointer, not 200.
    using PresetSlots = std::array<std::unique_ptr<XModulePreset>, XNUM_PRESETS>;
    std::unique_ptr<PresetSlots> xpresets;
    std::unique_ptr<XBaseObject> xeditingAttributes;
    // The dimensions of the last generation of the current values; -1 none.
    int xcurrentValueInputs = -1;
    int xcurrentValueOutputs = -1;
    int xcurrentValueParameters = -1;
    juce::Array<XModuleComponentListener*> xmoduleListeners;
    int xloopCheckPass = std::numeric_limits<int>::min();

    // The slot of a preset id (0..199), making the slots when there are none.
    std::unique_ptr<XModulePreset>& xpresetSlot (int presetId);

    friend class XCompilableNumberingWalk;
    friend class XCompilableReleaseWalk;
    friend class XCompilableSchematic;
};
