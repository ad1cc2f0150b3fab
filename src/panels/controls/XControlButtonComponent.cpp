/*
 * Implements a panel button whose numeric type decides which captions, pictures, colour and
 * timings apply. The type table and the small type predicates drive loading, saving, the property
 * rows and the edits, so a new type must be fitted into all of them. Loading takes the type from
 * its own attribute or, failing that, from the definition name, and then derives the always-send
 * flag from it. Edits that change the type must also keep the value limits, action value and
 * always-send flag in step. In each of these paths the base class does its part first.
 */
#include "panels/controls/XControlButtonComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "panels/XPictureDataText.h"
#include "records/XPropertyList.h"
#include <cmath>

namespace
{
    const bool registeredControlButtonComponent = XObjectFactory::XregisterClass<XControlButtonComponent> (XClassKey::XControlButtonComponent);

    struct TypeRowControlButtonComponent
    {
        const char* panelName;
        const char* definitionName;   // null: not mapped from DEF_NAME
        const char* webType;
    };

    // Row t - 1 describes button type t.
    const TypeRowControlButtonComponent typeRowsControlButtonComponent[XControlButtonComponent::XNUM_BUTTON_TYPES] = {
        { "Push/Action Button", "ActionButton", "ActionButton" },
        { "Colour Push/Action Button", "ActionColourButton", "ActionColorButton" },
        { "Round Colour Push/Action Button", "ActionRoundButton", "ActionRoundButton" },
        { "Toggle Button", "ToggleButton", "ToggleButton" },
        { "Colour Toggle Button", "ToggleColorButton", "ToggleColorButton" },
        { "Round Colour Toggle Button", "ToggleRoundButton", "ToggleRoundButton" },
        { "Image Push/Action Button", nullptr, "ActionImageButton" },
        { "Image Toggle Button", nullptr, "ToggleImageButton" },
        { "Custom Push/Action Button", nullptr, "ActionSimpleButton" },
        { "Custom Toggle Button", nullptr, "ToggleSimpleButton" },
        { "Round Colour Momentary ON/OFF Button", nullptr, "ToggleRoundButton" },
        { "Image Momentary ON/OFF Button", nullptr, "ToggleImageButton" },
        { "Custom Momentary ON/OFF Button", nullptr, "ToggleSimpleButton" },
    };

    // Type 0, which a load can leave behind, and numbers above 13 have no row; callers must check
    // for null.
    const TypeRowControlButtonComponent* rowOfControlButtonComponent (int type)
    {
        return type >= 1 && type <= XControlButtonComponent::XNUM_BUTTON_TYPES ? &typeRowsControlButtonComponent[type - 1] : nullptr;
    }

    enum Property
    {
        OBJECT_COLOUR = 7, ACTION_VALUE = 26, ACTION_CHOICE = 27, REVERSE = 32, ON_LABEL = 78, OFF_LABEL = 79,
        ON_IMAGE = 80, OFF_IMAGE = 81, OFF_COLOUR = 82, BUTTON_TYPE = 88, MIN_HOLD_TIME = 176, REPEAT_TIME = 177
    };

    bool isOneOf (int type, std::initializer_list<int> types)
    {
        for (int t : types)
            if (t == type)
                return true;
        return false;
    }

    // An empty text is left out and counts as success, so the callers' error chains stop only on a
    // real write failure.
    bool writeText (juce::OutputStream& out, const char* name, const juce::String& text)
    {
        return text.isEmpty() || XModelXml::XwriteEscapedAttribute (out, name, text);
    }
}

// --- the type table -------------------------------------------------------------------------------

juce::String XControlButtonComponent::XgetButtonTypeName (int type)
{
    auto* row = rowOfControlButtonComponent (type);
    return row != nullptr ? juce::String (row->panelName) : juce::String();
}

juce::String XControlButtonComponent::XgetWebObjectType (int type)
{
    auto* row = rowOfControlButtonComponent (type);
    return row != nullptr ? juce::String (row->webType) : juce::String();
}

// Only types 1 to 6 carry a definition name: "ToggleButton" gives 4, and a name not in the table
// gives 0. The comparison is exact, including case.
int XControlButtonComponent::XgetButtonTypeFromName (const juce::String& definitionName)
{
    for (int type = 1; type <= XNUM_BUTTON_TYPES; ++type)
        if (typeRowsControlButtonComponent[type - 1].definitionName != nullptr && definitionName == typeRowsControlButtonComponent[type - 1].definitionName)
            return type;
    return 0;
}

juce::Array<int> XControlButtonComponent::XgetOfferedButtonTypes()
{
    // The order of the choice list: action types first, then toggles, then momentary types. It has
    // to hold every type that should be selectable, since the property row builds its names from
    // this array.
    return { 1, 2, 3, 7, 9, 4, 5, 6, 8, 10, 11, 12, 13 };
}

// The action, toggle and momentary sets do not overlap and together cover 1 to 13; type 0 belongs
// to none.
bool XControlButtonComponent::XisActionType (int type) { return isOneOf (type, { 1, 2, 3, 7, 9 }); }
bool XControlButtonComponent::XisToggleType (int type) { return isOneOf (type, { 4, 5, 6, 8, 10 }); }
bool XControlButtonComponent::XisMomentaryType (int type) { return isOneOf (type, { 11, 12, 13 }); }
// Type 7 has just the one picture, kept in the off fields, whereas 8 and 12 have a picture for
// each state.
bool XControlButtonComponent::XhasOffImageType (int type) { return isOneOf (type, { 7, 8, 12 }); }
bool XControlButtonComponent::XhasOnImageType (int type) { return isOneOf (type, { 8, 12 }); }

// --- initialisation and clone -----------------------------------------------------------------------

void XControlButtonComponent::XobjectInitialize()
{
    xbuttonType = 1;
    xoffText.clear();
    xonText.clear();
    xoffImageName.clear();
    xonImageName.clear();
    xoffColour.clear();
    xoffImageSystem = xonImageSystem = true;
    xoffImageStale = xonImageStale = false;
    xreverse = false;
    xminHoldTime = XMIN_HOLD_TIME;
    xrepeatTime = 0;

    // The flags below are set after the base class has initialised, so that its own defaults
    // cannot override them. Always-send matches type 1, an action type.
    XControlBaseComponent::XobjectInitialize();
    xalwaysSend = true;
    xonline = false;
}

void XControlButtonComponent::XobjectClone (XBaseObject* target, bool deep)
{
    // Runs before the cast, so a target of another class has already been through the base clone
    // when the error is logged.
    XControlBaseComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlButtonComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XControlButtonComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xbuttonType = xbuttonType;
    other->xoffText = xoffText;
    other->xonText = xonText;
    other->xoffImageName = xoffImageName;
    other->xonImageName = xonImageName;
    other->xoffColour = xoffColour;
    // Cloning onto itself skips the picture blocks, which need no copy then.
    if (other != this)
    {
        // Through a copy: the framework's copy assignment hands memcpy a null
        // pointer for an empty block.
        other->xoffImageData = juce::MemoryBlock (xoffImageData);
        other->xonImageData = juce::MemoryBlock (xonImageData);
    }
    other->xoffImageSystem = xoffImageSystem;
    other->xonImageSystem = xonImageSystem;
    other->xoffImageStale = xoffImageStale;
    other->xonImageStale = xonImageStale;
    other->xreverse = xreverse;
    other->xminHoldTime = xminHoldTime;
    other->xrepeatTime = xrepeatTime;
}

// --- XML ------------------------------------------------------------------------------------------------

bool XControlButtonComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    // A missing attribute reads as an empty string, so texts, names and colour from an earlier
    // load are overwritten.
    xoffText = element.getStringAttribute ("BUTTON_TEXT");
    xonText = element.getStringAttribute ("BUTTON_ON_TEXT");
    xoffImageName = element.getStringAttribute ("BUTTON_IMG_NAME");
    xonImageName = element.getStringAttribute ("BUTTON_ON_IMG_NAME");
    xoffColour = element.getStringAttribute ("BUTTON_OFF_COLOR");
    // The result is ignored on purpose of the load: missing or refused picture data leaves the
    // block as it was and does not make the element fail.
    XPictureDataText::XdecodeAttribute (element, "BUTTON_IMG_DATA", xoffImageData);
    XPictureDataText::XdecodeAttribute (element, "BUTTON_ON_IMG_DATA", xonImageData);
    xoffImageSystem = XModelXml::XreadTrueFlag (element, "IMG_SYS");
    xonImageSystem = XModelXml::XreadTrueFlag (element, "ON_IMG_SYS");
    // The NAME fallback applies only when both captions are empty; a button with just one caption
    // keeps the other one empty.
    if (xoffText.isEmpty() && xonText.isEmpty())
    {
        xoffText = element.getStringAttribute ("NAME");
        xonText = xoffText;
    }
    xreverse = XModelXml::XreadTrueFlag (element, "REVERSE");
    xminHoldTime = XModelXml::XreadInt (element, "BUTTON_MIN_HOLD_TIME", XMIN_HOLD_TIME);
    xrepeatTime = XModelXml::XreadInt (element, "BUTTON_REPEAT_TIME", 0);
    xbuttonType = XModelXml::XreadInt (element, "BUTTON_TYPE", 0);
    xdefinitionName = element.getStringAttribute ("DEF_NAME");
    // An explicit type wins over the definition name. Without BUTTON_TYPE, a DEF_NAME of
    // "ToggleRoundButton" gives type 6; an unknown name leaves 0.
    if (xbuttonType == 0 && xdefinitionName.isNotEmpty())
        xbuttonType = XgetButtonTypeFromName (xdefinitionName);
    // Must follow the type lookup above, because the flag depends on the final type.
    xalwaysSend = XisActionType (xbuttonType);
    return true;
}

bool XControlButtonComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    if (! XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData))
        return false;

    // Picture attributes are written only for types that show them, so saving a type 1 button
    // drops picture names and data left over from an earlier type.
    const bool offImage = XhasOffImageType (xbuttonType);
    const bool onImage = XhasOnImageType (xbuttonType);
    if (! writeText (out, "BUTTON_TEXT", xoffText) || ! writeText (out, "BUTTON_ON_TEXT", xonText)
        || ! writeText (out, "BUTTON_OFF_COLOR", xoffColour))
        return false;
    if (offImage && ! writeText (out, "BUTTON_IMG_NAME", xoffImageName))
        return false;
    if (onImage && ! writeText (out, "BUTTON_ON_IMG_NAME", xonImageName))
        return false;
    // The bytes are embedded only when the name is not a resource name and there are bytes to
    // store; otherwise the name alone is written.
    if (offImage && ! xisResourceName (xoffImageName) && ! xoffImageData.isEmpty()
        && ! XModelXml::XwriteAttribute (out, "BUTTON_IMG_DATA", XPictureDataText::XencodePicture (xoffImageData)))
        return false;
    if (onImage && ! xisResourceName (xonImageName) && ! xonImageData.isEmpty()
        && ! XModelXml::XwriteAttribute (out, "BUTTON_ON_IMG_DATA", XPictureDataText::XencodePicture (xonImageData)))
        return false;
    if (offImage && xoffImageSystem && ! XModelXml::XwriteAttribute (out, "IMG_SYS", "TRUE"))
        return false;
    if (onImage && xonImageSystem && ! XModelXml::XwriteAttribute (out, "ON_IMG_SYS", "TRUE"))
        return false;
    // Type 0 is left out, which reads back as 0 and lets the definition name be looked up again on
    // the next load.
    if (xbuttonType != 0 && ! XModelXml::XwriteAttribute (out, "BUTTON_TYPE", xbuttonType))
        return false;
    // NAME carries the on caption, not the off caption. On loading it is used only if neither
    // caption attribute has text.
    if (withDefinitionData && ! writeText (out, "NAME", xonText))
        return false;
    if (xreverse && ! XModelXml::XwriteAttribute (out, "REVERSE", "TRUE"))
        return false;
    // Values at the default are omitted, because the load fills in the same minimum when the
    // attribute is missing. The repeat time below follows the same pattern with 0.
    if (xminHoldTime > XMIN_HOLD_TIME && ! XModelXml::XwriteAttribute (out, "BUTTON_MIN_HOLD_TIME", xminHoldTime))
        return false;
    if (xrepeatTime > 0 && ! XModelXml::XwriteAttribute (out, "BUTTON_REPEAT_TIME", xrepeatTime))
        return false;
    // Escaped, unlike the older files: a name holding a quote would break the element.
    if (withDefinitionData && ! writeText (out, "DEF_NAME", xdefinitionName))
        return false;
    return true;
}

// --- property rows ----------------------------------------------------------------------------------------

bool XControlButtonComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XControlBaseComponent::XgetPropertyList (list, flagA, flagB))
        return false;

    const bool readOnly = ! flagA || ! flagB || ! XisEditable();
    // Choice lists and row resets need the concrete table; another kind of list still receives the
    // plain rows.
    auto* table = dynamic_cast<XPropertyList*> (&list);
    const int t = xbuttonType;

    list.XaddProperty (BUTTON_TYPE, readOnly, t);
    if (table != nullptr)
    {
        juce::StringArray names;
        const auto offered = XgetOfferedButtonTypes();
        for (int type : offered)
            names.add (XgetButtonTypeName (type));
        // Names and type numbers are parallel arrays: the fourth entry pairs the name of type 7
        // with the number 7.
        table->XsetChoices (BUTTON_TYPE, names, offered);
    }
    if (XhasOnImageType (t))
        list.XaddProperty (ON_IMAGE, readOnly, xonImageName);
    if (XhasOffImageType (t))
        list.XaddProperty (OFF_IMAGE, readOnly, xoffImageName);
    // Toggle and momentary types without pictures. Types 8 and 12 show an on picture instead, and
    // action types have no on state to label.
    if (isOneOf (t, { 4, 5, 6, 10, 11, 13 }))
        list.XaddProperty (ON_LABEL, readOnly, xonText);
    if (! XhasOffImageType (t))
        list.XaddProperty (OFF_LABEL, readOnly, xoffText);
    list.XaddProperty (REVERSE, readOnly, xreverse);
    if (XisActionType (t))
    {
        const auto texts = XgetValueTextList();
        // When the value has named texts the user picks one of them; otherwise the value is typed
        // as a number. Both rows show the same stored action value.
        if (texts.isEmpty())
        {
            list.XaddProperty (ACTION_VALUE, readOnly, XgetRawValueText (xactionValue));
        }
        else
        {
            list.XaddProperty (ACTION_CHOICE, readOnly, XgetRawValueText (xactionValue));
            if (table != nullptr)
                table->XsetChoices (ACTION_CHOICE, texts, XgetDefinitionValueTexts());
        }
    }
    // The same set as for the on label but without type 4, the plain toggle, which offers no off
    // colour.
    if (isOneOf (t, { 5, 6, 10, 11, 13 }))
        list.XaddProperty (OFF_COLOUR, readOnly, xoffColour);
    if (XisMomentaryType (t))
    {
        list.XaddProperty (MIN_HOLD_TIME, readOnly, xminHoldTime);
        list.XaddProperty (REPEAT_TIME, readOnly, xrepeatTime);
    }
    if (table != nullptr && (t == 1 || t == 4))
        table->XresetRow (OBJECT_COLOUR);
    return true;
}

bool XControlButtonComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The base class gets the first chance; once it accepts the property, nothing below runs,
    // including the modified mark at the end.
    if (XControlBaseComponent::XsetPropertyValue (propertyId, value))
        return true;

    switch (propertyId)
    {
        case BUTTON_TYPE:
        {
            const int type = (int) value;
            // False here means that nothing changed, not that the type was invalid.
            if (type == xbuttonType)
                return false;
            const bool wasAction = XisActionType (xbuttonType);
            if (XisActionType (type))
            {
                const int effectiveMin = XgetEffectiveMin();   // before MIN is reset
                // The limits go back to unset on each change to an action type, even from one
                // action type to another. The action value is replaced only when the old type was
                // no action: going from 4 to 1 starts at the former effective minimum, while 1 to
                // 2 keeps the value.
                xmax = XUNSET_MAX;
                xmin = XUNSET_MIN;
                xstep = XUNSET_STEP;
                xalwaysSend = true;
                if (! wasAction)
                    xactionValue = effectiveMin;
            }
            else
            {
                // Leaving the action types sets the action value to -1; a change between toggle
                // and momentary types leaves it untouched.
                xalwaysSend = false;
                if (wasAction)
                    xactionValue = -1;
            }
            xbuttonType = type;
            break;
        }
        case ON_LABEL: xonText = value.toString(); break;
        case OFF_LABEL: xoffText = value.toString(); break;
        case ON_IMAGE:
            xonImageName = value.toString();
            // Only the name changes here. The picture bytes still belong to the previous name,
            // which the stale flag records.
            xonImageStale = true;
            break;
        case OFF_IMAGE:
            xoffImageName = value.toString();
            xoffImageStale = true;
            break;
        case OFF_COLOUR:
            // "DEFAULT" is stored as an empty string, and the XML writer then omits the colour
            // attribute.
            xoffColour = value.toString() == "DEFAULT" ? juce::String() : value.toString();
            break;
        case REVERSE: xreverse = (bool) value; break;
        case ACTION_VALUE:
        {
            const auto text = value.toString().trim();
            // A long run of digits can overflow a double to infinity, which has no meaningful
            // integer value, so it is refused before the conversion.
            if (! XUtility::XisDecimalNumber (text) || ! std::isfinite (text.getDoubleValue()))
                return false;
            const int converted = XconvertDisplayToValue (text.getDoubleValue());
            if (converted == xactionValue)
                return false;
            xactionValue = converted;
            break;
        }
        case ACTION_CHOICE:
        {
            const int index = XgetValueTextList().indexOf (value.toString());
            const auto items = XgetDefinitionValueTexts();
            // Definition items count from 1 and the action value from 0: item 3 is stored as 2.
            // Unknown texts, an index beyond the items and items of 0 or less are refused, as is
            // the value already set.
            if (index < 0 || index >= items.size() || items[index] <= 0 || items[index] - 1 == xactionValue)
                return false;
            xactionValue = items[index] - 1;
            break;
        }
        case MIN_HOLD_TIME:
        {
            // Raised to the minimum before the comparison, so entering a smaller number while the
            // minimum is already set counts as no change.
            const int time = juce::jmax ((int) value, XMIN_HOLD_TIME);
            if (time == xminHoldTime)
                return false;
            xminHoldTime = time;
            break;
        }
        case REPEAT_TIME:
            if ((int) value == xrepeatTime)
                return false;
            xrepeatTime = (int) value;
            break;
        default:
            return false;
    }

    // Type, action value and timings get here only after a real change; captions, picture names,
    // off colour and reverse mark the object modified even when the same value is set again.
    XmarkModified (true);
    return true;
}
