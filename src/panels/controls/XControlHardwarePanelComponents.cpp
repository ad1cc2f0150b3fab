/*
 * Implements the controls that stand for keys and dials on hardware panels: their XML attributes,
 * their property rows and the records that a mini panel configuration is built from. Each layer
 * calls its base first and then adds its own part, so loading, writing and listing all stop when
 * the base fails. Property edits run the other way: the base is offered the edit, and a control
 * handles only what the base did not take. Mini controls turn their parameter ids into fixed
 * records, appended one after another to a buffer owned by the caller. The action-value helpers
 * are shared, so that listing a value and applying an edit to it use the same row ids and text
 * lists.
 */
#include "panels/controls/XControlHardwarePanelComponents.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "records/XDSPParameterID.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include "records/XPropertyList.h"
#include "text/XLocalisedText.h"
#include <cmath>

namespace
{
    using F = XObjectFactory;
    // Runs during static initialisation. The chain stops at the first registration that fails,
    // leaving the later classes unregistered.
    const bool registeredControlHardwarePanelComponents = F::XregisterClass<XControlCANButtonComponent> (XClassKey::XControlCANButtonComponent)
                            && F::XregisterClass<XControlCANDialComponent> (XClassKey::XControlCANDialComponent)
                            && F::XregisterClass<XControlMiniButtonComponent> (XClassKey::XControlMiniButtonComponent)
                            && F::XregisterClass<XControlMiniDialComponent> (XClassKey::XControlMiniDialComponent);

    enum Property
    {
        // These numbers tie the methods together: a row added under an id comes back under the
        // same id in XsetPropertyValue.
        UI_MAX = 23, UI_MIN = 24, UI_STEP = 25, ACTION_VALUE = 26, ACTION_CHOICE = 27, AS_ACTION = 28, INVERT = 32,
        LABEL = 33, SHOW_UNIT = 95
    };

    enum UIText { ACT_AS_ACTION = 780, ACT_AS_TOGGLE = 781 };

    void removeRows (XPropertyListInterface& list, std::initializer_list<int> rows)
    {
        // Rows can be reset only on the concrete list; any other implementation of the interface
        // is left as it is.
        if (auto* table = dynamic_cast<XPropertyList*> (&list))
            for (int row : rows)
                table->XresetRow (row);
    }

    void logErrorControlHardwarePanelComponents (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }

    // One record at the buffer's position; false when no whole record is left.
    bool writeRecord (XHalvorinMiniPanelConfig& buffer, juce::int64 deviceId, XDSPParameterID& id, const XControlBaseComponent& control,
                      juce::uint8 controllerId, juce::uint8 reverseByte)
    {
        // Tested before anything is written, so a full buffer is not touched.
        if (buffer.XisPanelDataFull())
            return false;
        buffer.XclearCurrentRecord();
        const auto device = (juce::uint64) deviceId;
        // The 64-bit device id goes in as two halves, low word first: 0x0000000500000007 is passed
        // as 7 and 5.
        buffer.XsetRecordValuePair ((juce::uint32) (device & 0xffffffffu), (juce::uint32) (device >> 32));
        buffer.XsetRecordIdentity (id.XgetModuleID(), id.XgetModuleType(), id.XgetModuleName());
        buffer.XsetRecordBytes (id.XgetChannelID(), id.XgetAuxID(), id.XgetParameterNumber());
        // The values are signed in the control and keep their bit pattern here, so an action value
        // of -1 goes out as 0xffffffff.
        buffer.XsetRecordValues ((juce::uint32) control.XgetEffectiveMax(), (juce::uint32) control.XgetEffectiveMin(),
                                 (juce::uint32) control.XgetEffectiveStep(), (juce::uint32) control.XgetActionValue());
        buffer.XsetRecordByte38 (controllerId);
        buffer.XsetRecordByte39 (reverseByte);
        return buffer.XnextRecord();
    }
}

// --- rows shared by the action-value kinds ---------------------------------------------------------------

void XHardwareControlRows::XaddActionValueRow (XControlBaseComponent& control, XPropertyListInterface& list, bool readOnly)
{
    const auto texts = control.XgetValueTextList();
    const auto current = control.XgetRawValueText (control.XgetActionValue());
    // Without value texts the user types a number; with them the user picks from a list. Only one
    // of the two rows is added, and XapplyActionValue accepts either id.
    if (texts.isEmpty())
    {
        list.XaddProperty (ACTION_VALUE, readOnly, current);
        return;
    }
    list.XaddProperty (ACTION_CHOICE, readOnly, current);
    if (auto* table = dynamic_cast<XPropertyList*> (&list))
        table->XsetChoices (ACTION_CHOICE, texts, control.XgetDefinitionValueTexts());
}

bool XHardwareControlRows::XapplyActionValue (XControlBaseComponent& control, int propertyId, const juce::var& value)
{
    // False means that nothing was changed, whether the input was unusable, the id was a different
    // one or the value was already set.
    int newValue = 0;
    if (propertyId == ACTION_VALUE)
    {
        const auto text = value.toString().trim();
        // The finite test is needed as well, since a long enough run of digits is a decimal number
        // in form but overflows a double to infinity.
        if (! XUtility::XisDecimalNumber (text) || ! std::isfinite (text.getDoubleValue()))
            return false;
        newValue = control.XconvertDisplayToValue (text.getDoubleValue());
    }
    else if (propertyId == ACTION_CHOICE)
    {
        // The chosen text is looked up by position, and the same position in the second list gives
        // its value.
        const int index = control.XgetValueTextList().indexOf (value.toString());
        const auto items = control.XgetDefinitionValueTexts();
        // The entries are raw values plus one, so anything below 1 names no value. An entry of 1
        // means raw 0 and an entry of 4 means raw 3.
        if (index < 0 || index >= items.size() || items[index] < 1)
            return false;
        newValue = items[index] - 1;
    }
    else
    {
        return false;
    }
    if (newValue == control.XgetActionValue())
        return false;
    control.XsetActionValue (newValue);
    return true;
}

// --- CAN controls ---------------------------------------------------------------------------------------

void XControlCANControlComponent::XobjectClone (XBaseObject* target, bool deep)
{
    // Only marks the flag as used; the registration was done when the flag was initialised.
    juce::ignoreUnused (registeredControlHardwarePanelComponents);
    XControlBaseComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlCANControlComponent*> (target);
    // The base part has been copied by now, so a target of the wrong type is left with the base
    // fields but no control id.
    if (other == nullptr)
    {
        logErrorControlHardwarePanelComponents ("XControlCANControlComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xcontrolID = xcontrolID;
}

bool XControlCANControlComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    // A missing attribute gives 0, and the cast keeps the low 8 bits, so 300 would load as 44.
    xcontrolID = (juce::uint8) XModelXml::XreadInt (element, "CONTROL_ID", 0);
    return true;
}

bool XControlCANControlComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    if (! XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData))
        return false;
    // 0 is not written because the reader falls back to 0, so the value survives a save and load.
    return xcontrolID == 0 || XModelXml::XwriteAttribute (out, "CONTROL_ID", (int) xcontrolID);
}

bool XControlCANControlComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XControlBaseComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    removeRows (list, { SHOW_UNIT });
    return true;
}

// --- mini controls --------------------------------------------------------------------------------------

void XControlMiniControlComponent::XobjectInitialize()
{
    xreverse = 0;
    XControlBaseComponent::XobjectInitialize();
}

void XControlMiniControlComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XControlBaseComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlMiniControlComponent*> (target);
    if (other == nullptr)
    {
        logErrorControlHardwarePanelComponents ("XControlMiniControlComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xreverse = xreverse;
    other->xcontrollerID = xcontrollerID;
    other->xlabel = xlabel;
}

bool XControlMiniControlComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    xcontrollerID = (juce::uint8) XModelXml::XreadInt (element, "CONTROLLER_ID", 0);
    xlabel = element.getStringAttribute ("MINI_LABEL");
    return true;
}

bool XControlMiniControlComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    if (! XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData))
        return false;
    // Zero and the empty label are left out in the same way; the reader's defaults restore them.
    if (xcontrollerID != 0 && ! XModelXml::XwriteAttribute (out, "CONTROLLER_ID", (int) xcontrollerID))
        return false;
    // The label is free text, so characters such as quotes and ampersands must be escaped to keep
    // the attribute well formed.
    return xlabel.isEmpty() || XModelXml::XwriteEscapedAttribute (out, "MINI_LABEL", xlabel);
}

void XControlMiniControlComponent::xaddLabelRows (XPropertyListInterface& list, bool readOnly)
{
    list.XaddProperty (LABEL, readOnly, xlabel);
    // Must follow the base's listing, or the row would not be there yet to remove.
    removeRows (list, { SHOW_UNIT });
}

bool XControlMiniControlComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XControlBaseComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // The label can be edited only when both flags are set.
    xaddLabelRows (list, ! flagA || ! flagB);
    return true;
}

bool XControlMiniControlComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // True from the base means the edit is done, including whatever marking it needs, so nothing
    // is added here.
    if (XControlBaseComponent::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId != LABEL)
        return false;
    xlabel = value.toString();
    XmarkModified (true);
    return true;
}

bool XControlMiniControlComponent::XwritePanelControlRecords (XHalvorinMiniPanelConfig& buffer, const juce::Array<juce::int64>& deviceKeys)
{
    // A control bound to nothing still uses up one cleared record, so the records of the controls
    // after it keep their places.
    if (! XhasParameterIDs())
    {
        if (buffer.XisPanelDataFull())
            return false;
        buffer.XclearCurrentRecord();
        return buffer.XnextRecord();
    }

    // In all-devices mode every id is written once per device: 3 devices and 2 ids give 6 records,
    // grouped by device. With no devices there are no passes and the result is still true.
    // Otherwise one pass writes each id with its own device.
    const int passes = xtoAllDevices ? deviceKeys.size() : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (auto* id : xparameterIDs)
        {
            const auto device = xtoAllDevices ? deviceKeys.getUnchecked (pass) : id->XgetDevicePhysicalID();
            // Stops at the first record that does not fit; the records already written stay in the
            // buffer.
            if (! writeRecord (buffer, device, *id, *this, xcontrollerID, xrecordReverseByte()))
                return false;
        }
    return true;
}

// --- mini button ----------------------------------------------------------------------------------------

bool XControlMiniButtonComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlMiniControlComponent::XloadXMLAttribute (element))
        return false;
    xreverse = (juce::uint8) XModelXml::XreadInt (element, "REVERSE", 0);
    xasAction = XModelXml::XreadTrueFlag (element, "AS_ACTION");
    return true;
}

bool XControlMiniButtonComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    if (! XControlMiniControlComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData))
        return false;
    if (xreverse != 0 && ! XModelXml::XwriteAttribute (out, "REVERSE", (int) xreverse))
        return false;
    // The flag is written only when set, so a missing attribute stands for a toggle button.
    return ! xasAction || XModelXml::XwriteAttribute (out, "AS_ACTION", "TRUE");
}

bool XControlMiniButtonComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    // Goes straight to the control base, past the mini control's version. That one adds the label
    // rows itself, and they would then be added twice.
    if (! XControlBaseComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    const bool readOnly = ! flagA || ! flagB;
    xaddLabelRows (list, readOnly);
    // The loaded byte may hold other values than 0 and 1; the row shows only 1 as inverted.
    list.XaddProperty (INVERT, readOnly, xreverse == 1);
    list.XaddProperty (AS_ACTION, readOnly, XgetUIText (xasAction ? ACT_AS_ACTION : ACT_AS_TOGGLE));
    // A toggle button has no single value to send, so the row appears only for an action button.
    if (xasAction)
        XHardwareControlRows::XaddActionValueRow (*this, list, readOnly);
    // The range and step rows come from the base's listing and are taken out of the finished list.
    removeRows (list, { UI_MAX, UI_MIN, UI_STEP });
    return true;
}

bool XControlMiniButtonComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XControlBaseComponent::XsetPropertyValue (propertyId, value))
        return true;
    switch (propertyId)
    {
        case LABEL: xlabel = value.toString(); break;
        case INVERT: xreverse = (bool) value ? 1 : 0; break;
        case ACTION_VALUE:
        case ACTION_CHOICE:
            // An invalid or unchanged value leaves early, so the control is not marked as modified
            // for nothing.
            if (! XHardwareControlRows::XapplyActionValue (*this, propertyId, value))
                return false;
            break;
        case AS_ACTION:
        {
            // The row carries the localised text, so the comparison uses the same lookup as
            // XgetPropertyList. Any other text selects toggle.
            const bool on = value.toString() == XgetUIText (ACT_AS_ACTION);
            // Choosing the mode that is already set must not reset an action value the user has
            // picked.
            if (on != xasAction)
            {
                xasAction = on;
                // A new action button starts at the low end of its range, for example 0 for a
                // range of 0 to 1. Back in toggle mode the value is -1, which is also what the
                // panel record then carries.
                xactionValue = on ? XgetEffectiveMin() : -1;
            }
            break;
        }
        default: return false;
    }
    // Reached by a label, invert or mode edit even when it repeats the present setting.
    XmarkModified (true);
    return true;
}
