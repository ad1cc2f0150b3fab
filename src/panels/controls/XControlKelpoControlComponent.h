#pragma once
#include "panels/XControlBaseComponent.h"

// One item of a Kelpo wall-controller page (113003): its number on the
// controller (CONTROLLER_ID), its label (KELPO_LABEL, at most 10 characters
// when edited) and what it does (ACTION_TYPE):
//
//     0 none   1 on/off   2 action   3 slider   4 list   5 momentary
//
// On/off and momentary items take an invert byte (REVERSE, written only
// when 1) and two state labels; a slider a timeout (SLIDER_TIMEOUT, 0 unset,
// shown as 99); a list item bound to a generic protocol shows its option
// texts (OPT_STR, split at "," with "'" quoting: a comma between quotes
// does not split and the quotes stay in the text; written back joined by ","
// as stored, escaped for XML only). The always-send flag is set when the
// element is read: on exactly for action items.
//
// A list item may offer at most 64 values; the label may not be empty.
// Refusals show the warning box and change nothing.
class XControlKelpoControlComponent : public XControlBaseComponent
{
public:
    static constexpr int XMAX_LABEL_LENGTH = 10;
    static constexpr int XMAX_LIST_ITEMS = 64;

    enum XActionType { XNONE = 0, XON_OFF = 1, XACTION = 2, XSLIDER = 3, XLIST = 4, XMOMENTARY = 5 };

    ~XControlKelpoControlComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    // With a generic-protocol binding: the option texts, and the option that
    // a value in [MIN, MAX] picks by (value - MIN) / STEP; otherwise (and
    // for a value that picks no option) the base's texts.
    juce::StringArray XgetValueTextList() override;
    juce::String XgetMappedValueText (int deviceValue) override;
    juce::String XgetRawValueText (int value) override;

    juce::uint8 XgetControllerID() const { return xcontrollerID; }
    const juce::String& XgetLabel() const { return xlabel; }
    juce::uint8 XgetReverse() const { return xreverse; }
    int XgetActionType() const { return xactionType; }
    const juce::String& XgetOnText() const { return xonText; }
    const juce::String& XgetOffText() const { return xoffText; }
    const juce::StringArray& XgetOptionTexts() const { return xoptions; }
    bool XisAdvance() const { return xadvance; }
    bool XisLabelImage() const { return xlabelImage; }
    const juce::String& XgetImageName() const { return ximageName; }
    const juce::MemoryBlock& XgetImageData() const { return ximageData; }
    int XgetSliderTimeout() const { return xsliderTimeout; }

    // Setters of the wall-controller widget (drops, "Clear Control", the
    // label and picture rows); they check nothing and mark nothing.
    void XsetLabel (const juce::String& label) { xlabel = label; }
    void XsetLabelImage (bool on) { xlabelImage = on; }
    void XsetImageName (const juce::String& name) { ximageName = name; }
    void XsetImageData (const juce::MemoryBlock& data) { ximageData = juce::MemoryBlock (data); }
    void XsetActionType (int type) { xactionType = type; }
    void XsetOptionTexts (const juce::StringArray& options) { xoptions = options; }

private:
    // True when the list type may be chosen; shows the warning otherwise.
    bool xlistFits();

    juce::uint8 xcontrollerID = 0;
    juce::String xlabel;
    juce::uint8 xreverse = 0;
    int xactionType = XNONE;
    juce::String xonText;
    juce::String xoffText;
    juce::StringArray xoptions;
    bool xadvance = false;
    bool xlabelImage = false;
    juce::String ximageName;
    juce::MemoryBlock ximageData;
    int xsliderTimeout = 0;
};
