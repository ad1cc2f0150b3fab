/*
 * Keeps the repeat settings and dynamic names as plain members that are filled by loading or
 * cloning and read through the getters. Apart from the names and the expanded-copy marker, no
 * setting has a public setter here.
 */
#pragma once
#include "model/XSizableComponent.h"

// A sizable component with the settings by which a control-panel item is
// repeated per input, output, frequency or card, and its dynamic display
// names (DYN_NAME_0 to DYN_NAME_256).
class XExpandableComponent : public XSizableComponent
{
public:
    // The last valid index, not the count: a loaded list has 257 entries, 0 to 256.
    static constexpr int XMAX_DYNAMIC_NAME_INDEX = 256;

    void XobjectInitialize() override;
    // Everything but the expanded-copy marker.
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    virtual void XcloneDynamicDisplayNames (XBaseObject* target);
    virtual void XclearDynamicDisplayNames();

    // Sets has-dynamic-names, copies the list and sends a change message.
    void XsetDynamicDisplayNames (const juce::StringArray& names);
    bool XhasDynamicDisplayNames() const { return xhasDynamicNames; }
    const juce::StringArray& XgetDynamicDisplayNames() const { return xdynamicNames; }

    // The marker is neither saved nor loaded, and XobjectInitialize resets it, so whoever makes
    // the copy has to set it afterwards.
    void XsetExpandedCopy (bool copy) { xexpandedCopy = copy; }
    bool XisExpandedCopy() const { return xexpandedCopy; }

    int XgetMaximumOffset() const { return xmaxOffset; }
    bool XisInputMaximum() const { return xinputMax; }
    bool XisOutputMaximum() const { return xoutputMax; }
    bool XisFrequencyMaximum() const { return xfrequencyMax; }
    bool XisInputLabel() const { return xinputLabel; }
    bool XisOutputLabel() const { return xoutputLabel; }
    bool XisPerInput() const { return xperInput; }
    bool XisPerOutput() const { return xperOutput; }
    bool XisPerFrequency() const { return xperFrequency; }
    bool XisPerCard() const { return xperCard; }
    bool XisVertical() const { return xvertical; }
    int XgetXOffset() const { return xxOffset; }
    int XgetYOffset() const { return xyOffset; }

protected:
    bool xhasDynamicNames = false;
    juce::StringArray xdynamicNames;
    bool xperInput = false;
    bool xperOutput = false;
    bool xperFrequency = false;
    bool xperCard = false;
    bool xexpandedCopy = false;
    int xmaxOffset = 0;
    bool xinputMax = false;
    bool xoutputMax = false;
    bool xfrequencyMax = false;
    bool xinputLabel = false;
    bool xoutputLabel = false;
    // True only when CHANNEL_DIRECTION reads exactly "Vertical"; other text or no attribute means
    // horizontal.
    bool xvertical = false;
    int xxOffset = 0;
    int xyOffset = 0;
};
