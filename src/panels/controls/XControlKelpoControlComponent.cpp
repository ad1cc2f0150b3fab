/*
 * Implements a Kelpo control, whose action type decides which property rows it shows, which edits
 * make sense and whether it holds an action value. The type is read from XML or chosen in the
 * property panel, where a list is accepted only if its range has few enough steps. Each override
 * also runs the control base's version, and edits are offered to the base first. For a generic
 * binding the value texts come from the control's own option list, indexed by the position of the
 * value in its range; other bindings use the base's texts.
 */
#include "panels/controls/XControlKelpoControlComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XComponentPrompts.h"
#include "model/XModelXml.h"
#include "panels/XPictureDataText.h"
#include "panels/controls/XControlHardwarePanelComponents.h"
#include "records/XPropertyList.h"
#include "text/XLocalisedText.h"

namespace
{
    // Registers the class while the program's static objects are set up. The constant itself is
    // only mentioned again in XobjectInitialize, to keep it from counting as unused.
    const bool registeredControlKelpoControlComponent = XObjectFactory::XregisterClass<XControlKelpoControlComponent> (XClassKey::XControlKelpoControlComponent);

    // Numbers of the rows that are added, removed and edited below. The three UI range rows and
    // SHOW_UNIT appear here only to be taken out again.
    enum PropertyControlKelpoControlComponent
    {
        UI_MAX = 23, UI_MIN = 24, UI_STEP = 25, ACTION_VALUE = 26, ACTION_CHOICE = 27, INVERT = 32, LABEL = 33,
        ON_LABEL = 78, OFF_LABEL = 79, SHOW_UNIT = 95, CONTROL_TYPE = 178, TIMEOUT = 179, ADVANCE_ONLY = 183
    };

    // Numbers of the warning texts. The first two are shown with the limit appended, so these
    // texts have to end in a way that a number can follow.
    enum Message { TOO_MANY_ITEMS = 425, LABEL_TOO_LONG = 473, LABEL_EMPTY = 474 };

    // The shown timeout of a slider without one.
    constexpr int unsetTimeoutShown = 99;

    bool writeFlag (juce::OutputStream& out, const char* name, bool on)
    {
        return ! on || XModelXml::XwriteAttribute (out, name, "TRUE");
    }

    bool writeTextControlKelpoControlComponent (juce::OutputStream& out, const char* name, const juce::String& text)
    {
        return text.isEmpty() || XModelXml::XwriteEscapedAttribute (out, name, text);
    }

    // When the condition is false, nothing is written and the answer is true, so a skipped
    // attribute does not break the chain of writes.
    bool writeNumber (juce::OutputStream& out, const char* name, int value, bool when)
    {
        return ! when || XModelXml::XwriteAttribute (out, name, value);
    }

    // The option texts as one value: the markup characters escaped, the
    // quotes and commas of the list kept as they are.
    juce::String optionValue (const juce::StringArray& options)
    {
        const auto joined = options.joinIntoString (",");
        // The ampersand has to be replaced first. Done last, it would escape once more the
        // ampersands that the other three replacements put in.
        return XModelXml::XescapeControlCharacters (
            joined.replace ("&", "&amp;").replace ("\"", "&quot;").replace ("<", "&lt;").replace (">", "&gt;"));
    }
}

void XControlKelpoControlComponent::XobjectInitialize()
{
    juce::ignoreUnused (registeredControlKelpoControlComponent);
    xcontrollerID = 0;
    xlabel.clear();
    xreverse = 0;
    xactionType = XNONE;
    xonText.clear();
    xoffText.clear();
    xoptions.clear();
    xadvance = false;
    xlabelImage = false;
    ximageName.clear();
    ximageData.reset();
    xsliderTimeout = 0;
    XControlBaseComponent::XobjectInitialize();
}

void XControlKelpoControlComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XControlBaseComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlKelpoControlComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XControlKelpoControlComponent::XobjectClone: Invalid object type!");
        return;
    }
    // The cast comes first because the target is known only by its base type; a control cloned
    // onto itself already has every value below.
    if (other == this)
        return;
    other->xcontrollerID = xcontrollerID;
    other->xlabel = xlabel;
    other->xreverse = xreverse;
    other->xactionType = xactionType;
    other->xonText = xonText;
    other->xoffText = xoffText;
    other->xoptions = xoptions;
    other->xadvance = xadvance;
    other->xlabelImage = xlabelImage;
    other->ximageName = ximageName;
    // Through a copy: the framework's copy assignment hands memcpy a null
    // pointer for an empty block.
    other->ximageData = juce::MemoryBlock (ximageData);
    other->xsliderTimeout = xsliderTimeout;
}

// --- XML ------------------------------------------------------------------------------------------------

bool XControlKelpoControlComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    // Held in one byte, so only the low eight bits of the number survive: 300 would become 44.
    xcontrollerID = (juce::uint8) XModelXml::XreadInt (element, "CONTROLLER_ID", 0);
    xlabel = element.getStringAttribute ("KELPO_LABEL");
    xreverse = (juce::uint8) XModelXml::XreadInt (element, "REVERSE", 0);
    xactionType = XModelXml::XreadInt (element, "ACTION_TYPE", 0);
    xonText = element.getStringAttribute ("TOGGLE_ON_TEXT");
    xoffText = element.getStringAttribute ("TOGGLE_OFF_TEXT");
    xadvance = XModelXml::XreadTrueFlag (element, "ADVANCE");
    // addTokens appends, so without this a second load would add its options to the old ones.
    xoptions.clear();
    const auto options = element.getStringAttribute ("OPT_STR");
    // The quote character protects commas inside an option: 'a,b',c gives two entries, not three.
    // The quotes stay in the entries, so joining them with commas on saving gives the same list
    // text.
    if (options.isNotEmpty())
        xoptions.addTokens (options, ",", "'");
    xlabelImage = XModelXml::XreadTrueFlag (element, "LABEL_IMAGE");
    ximageName = element.getStringAttribute ("IMAGE");
    XPictureDataText::XdecodeAttribute (element, "IMAGE_DATA", ximageData);
    xsliderTimeout = XModelXml::XreadInt (element, "SLIDER_TIMEOUT", 0);
    // Follows from the action type just read, so it must come after that line; it replaces
    // whatever the base load has set.
    xalwaysSend = xactionType == XACTION;
    return true;
}

bool XControlKelpoControlComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValueFlag, bool withDefinitionData)
{
    if (! XControlBaseComponent::XwriteXMLAttributes (out, optionValueFlag, withDefinitionData))
        return false;
    // Only values that differ from what a load assumes are written, and the first failed write
    // ends the chain. REVERSE is written only for 1, the value that the INVERT row stores when it
    // is on. The options go through optionValue, which has already escaped them, so the plain
    // writer is used.
    return writeNumber (out, "CONTROLLER_ID", xcontrollerID, xcontrollerID != 0)
        && writeTextControlKelpoControlComponent (out, "KELPO_LABEL", xlabel)
        && writeNumber (out, "REVERSE", xreverse, xreverse == 1)
        && writeNumber (out, "ACTION_TYPE", xactionType, xactionType != 0)
        && writeTextControlKelpoControlComponent (out, "TOGGLE_ON_TEXT", xonText)
        && writeTextControlKelpoControlComponent (out, "TOGGLE_OFF_TEXT", xoffText)
        && writeFlag (out, "ADVANCE", xadvance)
        && writeFlag (out, "LABEL_IMAGE", xlabelImage)
        && writeTextControlKelpoControlComponent (out, "IMAGE", ximageName)
        && (ximageData.isEmpty() || XModelXml::XwriteAttribute (out, "IMAGE_DATA", XPictureDataText::XencodePicture (ximageData)))
        && writeNumber (out, "SLIDER_TIMEOUT", xsliderTimeout, xsliderTimeout != 0)
        && (xoptions.isEmpty() || XModelXml::XwriteAttribute (out, "OPT_STR", optionValue (xoptions)));
}

// --- property rows --------------------------------------------------------------------------------------

bool XControlKelpoControlComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XControlBaseComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // Unlike the meter and the LED, this does not ask XisEditable(): only the two flags lock the
    // rows added here.
    const bool readOnly = ! flagA || ! flagB;
    // Rows can be taken out only of an XPropertyList. With another implementation of the interface
    // the pointer is null, and remove leaves the rows as they are.
    auto* table = dynamic_cast<XPropertyList*> (&list);
    auto remove = [table] (std::initializer_list<int> rows)
    {
        if (table != nullptr)
            for (int row : rows)
                table->XresetRow (row);
    };

    remove ({ SHOW_UNIT });
    if (XhasParameterIDs())
    {
        // The panel counts the types from 1, so the type is shown one higher than it is stored;
        // XsetPropertyValue takes the 1 off again.
        list.XaddProperty (CONTROL_TYPE, readOnly, xactionType + 1);
        list.XaddProperty (ADVANCE_ONLY, readOnly, xadvance);
    }
    // Only a slider keeps the UI range rows and gets a timeout. Its stored 0 means that none is
    // set and is shown as 99.
    if (xactionType == XSLIDER)
        list.XaddProperty (TIMEOUT, readOnly, xsliderTimeout == 0 ? unsetTimeoutShown : xsliderTimeout);
    else
        remove ({ UI_MAX, UI_MIN, UI_STEP });
    // The two-state types are the ones with an on and an off text and a direction that can be
    // inverted.
    if (xactionType == XON_OFF || xactionType == XMOMENTARY)
    {
        list.XaddProperty (INVERT, readOnly, xreverse == 1);
        list.XaddProperty (ON_LABEL, readOnly, xonText);
        list.XaddProperty (OFF_LABEL, readOnly, xoffText);
    }
    if (xactionType == XACTION)
        XHardwareControlRows::XaddActionValueRow (*this, list, readOnly);
    return true;
}

bool XControlKelpoControlComponent::xlistFits()
{
    const int step = XgetEffectiveStep();
    // A step of 0 offers no values to count: such a range is not a list.
    const juce::int64 span = (juce::int64) XgetEffectiveMax() - XgetEffectiveMin();
    // The step is tested before the division, which also rules out dividing by 0. A range of 0 to
    // 10 with step 2 gives 5 to compare with the limit. The span is kept in 64 bits because the
    // distance between two int limits may not fit in an int.
    if (step > 0 && span / step <= XMAX_LIST_ITEMS)
        return true;
    XComponentPrompts::XshowWarningOkCancelBox (XgetMessageText (TOO_MANY_ITEMS) + juce::String (XMAX_LIST_ITEMS));
    return false;
}

bool XControlKelpoControlComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // True from the base means that the edit is done. Below, a refused or equal value returns
    // false and leaves the control unmarked; a break leads to the mark at the end.
    if (XControlBaseComponent::XsetPropertyValue (propertyId, value))
        return true;
    switch (propertyId)
    {
        case LABEL:
        {
            const auto text = value.toString();
            // Both checks come before the assignment, so a refused label shows its warning and
            // leaves the old one in place.
            if (text.isEmpty())
            {
                XComponentPrompts::XshowWarningOkCancelBox (XgetMessageText (LABEL_EMPTY));
                return false;
            }
            if (text.length() > XMAX_LABEL_LENGTH)
            {
                XComponentPrompts::XshowWarningOkCancelBox (XgetMessageText (LABEL_TOO_LONG) + juce::String (XMAX_LABEL_LENGTH));
                return false;
            }
            xlabel = text;
            break;
        }
        case ACTION_VALUE:
        case ACTION_CHOICE:
            if (! XHardwareControlRows::XapplyActionValue (*this, propertyId, value))
                return false;
            break;
        case INVERT: xreverse = (bool) value ? 1 : 0; break;
        case ON_LABEL:
        case OFF_LABEL:
        {
            // One reference serves both rows: it picks the field by the id, and the comparison and
            // the store then work on that field.
            auto& text = propertyId == ON_LABEL ? xonText : xoffText;
            if (text == value.toString())
                return false;
            text = value.toString();
            break;
        }
        case CONTROL_TYPE:
        {
            const int type = (int) value - 1;
            // Relies on the order of the type constants, with XNONE below and XMOMENTARY at the
            // end of the types that can be chosen. A choice of 3 means type 2; choosing the
            // present type again is no change.
            if (type <= XNONE || type > XMOMENTARY || type == xactionType)
                return false;
            // Asked before the type is stored, so a range with too many steps brings up the
            // warning and the control keeps its former type.
            if (type == XLIST && ! xlistFits())
                return false;
            xactionType = type;
            // A new action starts at the lowest value of its range. Any other type resets the
            // value to -1, meaning unset, so an earlier action value does not survive a change of
            // type.
            xactionValue = type == XACTION ? XgetEffectiveMin() : -1;
            break;
        }
        case TIMEOUT:
        {
            // Undoes the display of an unset timeout: 99 is stored as 0. A real timeout of 99
            // therefore cannot be set through this row.
            const int timeout = (int) value == unsetTimeoutShown ? 0 : (int) value;
            if (timeout == xsliderTimeout)
                return false;
            xsliderTimeout = timeout;
            break;
        }
        case ADVANCE_ONLY:
            if ((bool) value == xadvance)
                return false;
            xadvance = (bool) value;
            break;
        default: return false;
    }
    XmarkModified (true);
    return true;
}

// --- value texts ----------------------------------------------------------------------------------------

juce::StringArray XControlKelpoControlComponent::XgetValueTextList()
{
    if (xbindingKind == XKIND_GENERIC)
        return xoptions;
    return XControlBaseComponent::XgetValueTextList();
}

juce::String XControlKelpoControlComponent::XgetRawValueText (int value)
{
    // The range test and the step test come first, so the division is defined. With minimum 10 and
    // step 5, the value 20 gives index 2, the third option, and so does 22, as the remainder is
    // dropped. A value with no option at its index falls through to the base's text.
    if (xbindingKind == XKIND_GENERIC && value >= xmin && value <= xmax && xstep != 0)
    {
        const juce::int64 index = ((juce::int64) value - xmin) / xstep;
        if (index >= 0 && index < xoptions.size())
            return xoptions[(int) index];
    }
    return XControlBaseComponent::XgetRawValueText (value);
}

juce::String XControlKelpoControlComponent::XgetMappedValueText (int deviceValue)
{
    // The options are indexed by the control's own values, so for a generic binding the device
    // value is first mapped to its display value, then converted back to a control value, and only
    // then looked up.
    if (xbindingKind != XKIND_GENERIC)
        return XControlBaseComponent::XgetMappedValueText (deviceValue);
    return XgetRawValueText (XconvertDisplayToValue (XgetMappedDisplayValue (deviceValue)));
}
