#pragma once
#include "panels/XControlBaseComponent.h"
#include "panels/XControlPanelPages.h"

// The controls of the hardware panels that are not drawn by a device of
// their own.
//
// CAN pages: XControlCANButtonComponent (113004) and XControlCANDialComponent
// (113005) share XControlCANControlComponent, which adds only the control id
// (CONTROL_ID, kept and copied, read by nothing else here) and drops the
// "Show Value Unit" row.
//
// Mini panels: XControlMiniDialComponent (113001) and
// XControlMiniButtonComponent (113000) share XControlMiniControlComponent:
// the number of the physical button or dial (CONTROLLER_ID), its label
// (MINI_LABEL) and, on a button, the reverse byte (REVERSE) and the action
// switch (AS_ACTION). When the panel is compiled each mini control appends
// one 64-byte record per parameter id and device to the panel's buffer
// (XwritePanelControlRecords, big-endian):
//
//     0  8  device id            22 4  effective maximum
//     8  2  module number        26 4  effective minimum
//    10  1  module type          30 4  effective step
//    11  8  module name (cut or  34 4  action value (VALUE, -1 unset)
//           padded with 0)       38 1  CONTROLLER_ID
//    19  1  channel              39 1  reverse byte (0 on a dial)
//    20  1  aux                  40 24 left as the buffer's 0xFF
//    21  1  parameter number
//
// A control without parameter ids writes one record of 0xFF. A record that
// finds no room left makes the write fail, so that a compiled panel never
// silently lacks a control.
//
// Rows added by these kinds are read-only only when a property-panel flag is
// off; NON_EDITABLE (set by the page templates) does not lock them.
class XControlCANControlComponent : public XControlBaseComponent
{
public:
    ~XControlCANControlComponent() override = default;

    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;

    juce::uint8 XgetControlID() const { return xcontrolID; }
    void XsetControlID (juce::uint8 id) { xcontrolID = id; }

private:
    juce::uint8 xcontrolID = 0;
};

class XControlCANButtonComponent : public XControlCANControlComponent
{
public:
    ~XControlCANButtonComponent() override = default;
};

class XControlCANDialComponent : public XControlCANControlComponent
{
public:
    ~XControlCANDialComponent() override = default;
};

class XControlMiniControlComponent : public XControlBaseComponent, public XHardwarePanelControl
{
public:
    ~XControlMiniControlComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    // Appends the control's records at the buffer's write position (see
    // above). With to-all-devices on, one pass per device key (none for an
    // empty list), else one pass with each id's own device. False when a
    // record finds the buffer full; what was written stays.
    bool XwritePanelControlRecords (XHalvorinMiniPanelConfig& buffer, const juce::Array<juce::int64>& deviceKeys) override;

    juce::uint8 XgetControllerID() const { return xcontrollerID; }
    void XsetControllerID (juce::uint8 id) { xcontrollerID = id; }
    const juce::String& XgetLabel() const { return xlabel; }
    void XsetLabel (const juce::String& label) { xlabel = label; }
    juce::uint8 XgetReverse() const { return xreverse; }

protected:
    // The byte 39 of the records: 0 on a dial.
    virtual juce::uint8 xrecordReverseByte() const { return 0; }
    // Rows 33 and 95 of every mini control.
    void xaddLabelRows (XPropertyListInterface& list, bool readOnly);

    juce::uint8 xreverse = 0;
    juce::uint8 xcontrollerID = 0;
    juce::String xlabel;
};

class XControlMiniDialComponent : public XControlMiniControlComponent
{
public:
    ~XControlMiniDialComponent() override = default;
};

class XControlMiniButtonComponent : public XControlMiniControlComponent
{
public:
    ~XControlMiniButtonComponent() override = default;

    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    // Label, Invert, the action switch (row 28: UI text 780 "Act as action
    // button" or 781 "Act as toggle button") and, as an action button, the
    // action value (row 26, or the choice row 27 when the value has texts);
    // no UI range rows.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    bool XisAsAction() const { return xasAction; }
    // The fixed-value flag the widget sets when a preset or a control that is
    // no toggle is dropped on the key, and clears for a toggle.
    void XsetAsAction (bool on) { xasAction = on; }

protected:
    juce::uint8 xrecordReverseByte() const override { return xreverse; }

private:
    bool xasAction = false;
};

// Rows 26 and 27 of the action-value kinds (mini button, Kelpo action item):
// the raw text of VALUE, as a choice of the value texts when there are any.
namespace XHardwareControlRows
{
    void XaddActionValueRow (XControlBaseComponent& control, XPropertyListInterface& list, bool readOnly);
    // Row 26: a decimal number converted into the range; row 27: the item
    // value (at least 1) of the chosen text, minus 1. True when VALUE
    // changed; a refused or equal value changes nothing.
    bool XapplyActionValue (XControlBaseComponent& control, int propertyId, const juce::var& value);
}
