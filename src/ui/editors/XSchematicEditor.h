#pragma once
#include "ui/editors/XDocumentEditor.h"

class XSchematicContainer;

// The editor of a DSP schematic (object 220001): the document editor with
// the component library beside it (DSP modules, kind 4, and system
// components, kind 2, are dropped from it; kind 8, a wire being drawn, is
// accepted and places nothing), and the placement rules of the processor
// the schematic belongs to: a fixed-architecture device takes no module and
// gives none up; a module the processor or the sampling rate does not
// support is placed after a notice; a module kind stops at its instance
// limit; modules that exclude each other are refused. The sampling-rate and
// card-slot rows go through the processor's card checks first.
//
// The editor panel names the device: XsetDeviceInfo (model name, processor name).
// Message thread only.
class XSchematicEditor : public XDocumentEditor
{
public:
    static constexpr int XDRAG_SYSTEM_COMPONENT = 2;
    static constexpr int XDRAG_DSP_MODULE = 4;
    static constexpr int XDRAG_LINK = 8;
    static constexpr int XSAMPLING_RATE_ROW = 43;
    static constexpr int XFIRST_CARD_SLOT_ROW = 114;
    static constexpr int XLAST_CARD_SLOT_ROW = 137;

    explicit XSchematicEditor (XBaseContainer* schematic);

    // The device's model (to find its definition) and processor. On a
    // fixed-architecture model the library offers nothing for the schematic.
    void XsetDeviceInfo (const juce::String& modelName, const juce::String& processorName);
    const juce::String& XgetDeviceModelName() const { return xmodelName; }
    const juce::String& XgetProcessorName() const { return xprocessorName; }
    // Whether the definition of the device model is a fixed-architecture one.
    bool XisFixedArchitectureDevice() const;

    // The display text of a sampling-rate index in the notices.
    static juce::String XgetSamplingRateText (int index);

    bool XdropOrPasteComponentToContainer (XComponent* component) override;
    void XdeleteSelection() override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

protected:
    // The checks of a DSP module against the device; false refuses it.
    bool xacceptModule (XComponent& component, XSchematicContainer& schematic);

private:
    juce::String xmodelName;
    juce::String xprocessorName;

    JUCE_DECLARE_NON_COPYABLE (XSchematicEditor)
};
