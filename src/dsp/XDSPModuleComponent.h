#pragma once
#include "model/XCompilableComponent.h"
#include "model/XDSPModuleTraits.h"
#include <memory>

class XDSP3rdPartyControlList;
class XDSP3rdPartyEntry;
class XUniqueName;

// What every object placed on a DSP schematic page shares: processing
// modules, IO modules, physical IO card modules and the processor's system
// components. On top of the compilable module it keeps
// - the band count (NUM_FRQ), mirrored into the base's aux count, which the
//   current values are built with;
// - a validity flag (INVALID="TRUE" when cleared by the sampling-rate or
//   processor check);
// - the module's published 3rd-party controls (an XDSP3rdPartyControlList,
//   made on first use; the device passes its name registry and entry count);
// - module listeners (the schematic), told when the module's resources must
//   be recomputed, last registered first;
// - the IO-buffer operations by point type (0 audio from the current audio
//   allocator, 1 and 6 logic and control from the current logic allocator);
// - the band-count rows of the property panel.
//
// Compiled modules derive through XDSPCompilableComponent; the card modules
// derive directly. Used on the message thread only.
class XDSPModuleComponent : public XCompilableComponent, public XDSPModuleTraits
{
public:
    static constexpr int XTHIRD_PARTY_LIST_OBJECT_ID = 230003;
    static constexpr int XEDITING_ATTRIBUTES_OBJECT_ID = 231002;
    static constexpr int XTHIRD_PARTY_MAX_OLDER = 100;
    static constexpr int XTHIRD_PARTY_MAX_CURRENT = 1000;
    // Definition ids with their own band-count rows.
    static constexpr int XFIR_FILTER_ID = 65;
    static constexpr int XCUSTOM_FIR_FILTER_ID = 66;
    static constexpr int XROOM_COMBINER_ID = 125;
    // UI text of the coefficient loading row.
    static constexpr int XLOAD_COEFFICIENTS_TEXT = 846;
    // The kind bit of the objects a DSP schematic takes in a paste.
    static constexpr int XSCHEMATIC_KIND_BIT = 0x2;

    // The element tags of the nine point kinds (local, physical, system; audio, logic, control).
    static const char* const XinputTags[9];
    static const char* const XoutputTags[9];
    static const char* const XinOutTags[9];

    XDSPModuleComponent();
    ~XDSPModuleComponent() override;

    // --- XDSPModuleTraits ------------------------------------------------------------------
    XModuleKind XgetModuleKind() const override { return XModuleKind::XDSP_MODULE; }
    bool XisDSPModuleComponent() const override { return true; }
    bool XisModuleValid() const override { return xvalid; }

    // --- replaced operations -----------------------------------------------------------------
    // Valid, band count 0, no 3rd-party list, the base initialisation, the
    // tag tables, the schematic's kind bit; a multi-frequency definition's
    // first DSP_FREQUENCY value as the band count.
    void XobjectInitialize() override;
    // The base clone, the valid flag, the band count and a copy of the 3rd-party list.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The base load, then the first DSP_3RDPARTY_LIST child.
    bool XloadXML (const juce::XmlElement& element) override;
    // The base attributes (DSP_TYPE included), NUM_FRQ (default 0), INVALID.
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<COMPONENT", the base form, the 3rd-party list when there is one, "\n</COMPONENT>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The base attributes, NUM_FRQ, and INVALID="TRUE" only when not valid.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // The base rows, then the band-count row of a multi-frequency definition.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // Rows 12, 168 and 180 set the band count.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The definition's NAME, empty without one.
    juce::String XgetModuleDefinitionName() override;

    juce::uint16 XgetNextIOBuffer (int pointType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;
    void XreleaseIOBuffer (int pointType, juce::uint16 bufferId) override;
    juce::uint16 XgetEmptyInputIOBuffer (int pointType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;
    juce::uint16 XgetEmptyOutputIOBuffer (int pointType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;
    // 2 (raw data block) for value type 4, else 0.
    int XgetProcessorType (int valueType) override;
    // Made on first use through the factory (231002).
    XBaseObject* XgetEditingAttributes() override;

    // --- operations of the DSP module kinds ------------------------------------------------------
    // The IO modules' active physical counts; -1 for every other module.
    virtual int XgetActiveOutputCount() { return -1; }
    virtual int XgetActiveInputCount() { return -1; }
    virtual int XgetCardSlotOffset() { return 0; }

    // --- band count -------------------------------------------------------------------------------
    int XgetBandCount() const { return xbandCount; }
    // Stores the count (and the base's copy); nothing else.
    void XsetBandCount (int count);

    // --- validity -------------------------------------------------------------------------------------
    bool XisValid() const { return xvalid; }
    void XsetValid (bool valid) { xvalid = valid; }
    // The definition's answer; a no clears the valid flag. False without definition (flag untouched).
    bool XcheckSamplingRate (int samplingRate);
    bool XcheckProcessor (const juce::String& processorName);

    // --- 3rd-party controls ------------------------------------------------------------------------
    // A new list through the factory; MAX_CONFIG 100 for DSP type 0, else 1000.
    XDSP3rdPartyControlList* XcreateThirdPartyList();
    void XdeleteThirdPartyList();
    XDSP3rdPartyControlList* XgetThirdPartyList() const { return xthirdPartyList.get(); }
    bool XgetThirdPartyControlName (int key, juce::String& name) const;
    bool XhasThirdPartyControl (int key) const;
    // Adds or renames the entry of the key; marks the module modified on success.
    bool XaddThirdPartyControl (int key, const juce::String& name, XUniqueName& registry, int& count);
    // Key -1 removes every entry; false without a list or when nothing was removed.
    bool XremoveThirdPartyControl (int key, XUniqueName& registry, int& count);
    void XcollectThirdPartyControls (juce::Array<XDSP3rdPartyEntry*>& list, int& counter, juce::uint16 deviceObjectId,
                                     const juce::String& deviceName);
    void XregisterThirdPartyNames (XUniqueName& registry) const;

    // --- module listeners (not owned; no null, no duplicate) ----------------------------------------
    void XaddModuleListener (XModuleComponentListener* listener);
    void XremoveModuleListener (XModuleComponentListener* listener);
    int XgetNumModuleListeners() const { return xdspListeners.size(); }
    // XmoduleResourceChangedHandler on each, last registered first.
    void XnotifyModuleListeners();

protected:
    // The base's value listeners learn the new band count, last registered first.
    void xtellValueListenersBandCount (int count);

    juce::uint16 xbandCount = 0;
    std::unique_ptr<XDSP3rdPartyControlList> xthirdPartyList;
    bool xvalid = true;
    juce::Array<XModuleComponentListener*> xdspListeners;
};
