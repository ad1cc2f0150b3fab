/*
 * Gives the meter and the LED their defaults, copying, XML form, property rows and web page
 * output, and registers both classes with the object factory. Each override also runs the control
 * base's version and adds only the fields of its own class. Loading, saving and the property list
 * stop when the base reports failure; in XsetPropertyValue the base gets the first try and the
 * class handles what it leaves. For the web, the class opens a script object, the base adds its
 * part, and the class then closes the object and writes the HTML elements that carry the same id.
 */
#include "panels/controls/XControlIndicatorComponents.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"

namespace
{
    // The initialiser runs with the program's static objects, so no call elsewhere is needed to
    // make the classes known. The two registrations are joined by a logical and: the LED's is
    // tried only when the meter's has returned true.
    const bool registeredControlIndicatorComponents = XObjectFactory::XregisterClass<XControlMeterComponent> (XClassKey::XControlMeterComponent)
                            && XObjectFactory::XregisterClass<XControlLedComponent> (XClassKey::XControlLedComponent);

    // The row numbers tie the two halves of the property panel together: XgetPropertyList adds a
    // row under a number, and XsetPropertyValue receives an edit under the same one. Change a
    // number for both uses at once.
    enum PropertyControlIndicatorComponents
    {
        LED_THRESHOLD = 29, LED_COLOUR = 30, INVERT = 32,
        NUM_LEDS = 75, METER_LED_COLOUR = 76, METER_LED_OFF_COLOUR = 77, METER_TYPE = 87, MAX_LABEL = 90, MIN_LABEL = 91
    };

    // The comparison is exact, so only the upper-case word turns into the empty name; any other
    // text is stored unchanged. The empty name is in turn left out of the XML by the writer below.
    juce::String colourOfControlIndicatorComponents (const juce::var& value)
    {
        const auto text = value.toString();
        return text == "DEFAULT" ? juce::String() : text;
    }

    // Stores a field when it differs; answers whether it did.
    template <typename T>
    bool storeIfDifferent (T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    // An empty text writes nothing and still answers true, so the chained writes go on. Nothing is
    // lost, because getStringAttribute gives an empty string for an absent attribute when the
    // control is loaded again.
    bool writeTextControlIndicatorComponents (juce::OutputStream& out, const char* name, const juce::String& text)
    {
        return text.isEmpty() || XModelXml::XwriteEscapedAttribute (out, name, text);
    }
}

// --- meter -------------------------------------------------------------------------------------------------

int XControlMeterComponent::XgetMeterTypeFromName (const juce::String& definitionName)
{
    // The numbers must agree with the order of the names in XgetWebObjectType, which turns them
    // back into text. As whole names are compared, the order of the pairs has no effect.
    const std::pair<const char*, int> names[] = {
        { "VerticalPeakMeter", 3 }, { "VerticalMeter", 1 }, { "HorizontalPeakMeter", 4 }, { "HorizontalMeter", 2 }
    };
    for (const auto& [name, type] : names)
        if (definitionName == name)
            return type;
    return 0;
}

// The range is tested before the table is indexed with type - 1: type 3 reads entry 2,
// "VerticalPeakMeter", while 0 or 5 gives an empty string without touching the table.
juce::String XControlMeterComponent::XgetWebObjectType (int type)
{
    const char* const types[] = { "VerticalMeter", "HorizontalMeter", "VerticalPeakMeter", "HorizontalPeakMeter" };
    return type >= 1 && type <= 4 ? juce::String (types[type - 1]) : juce::String();
}

// A new meter starts as type 1, whereas a load without METER_TYPE starts from 0 and may stay
// there. The 16 LEDs are the same in both cases and must stay equal to the number that
// XwriteXMLAttributes leaves out.
void XControlMeterComponent::XobjectInitialize()
{
    xnumLEDs = 16;
    xledColour.clear();
    xledOffColour.clear();
    xmeterType = 1;
    xmaxLabel.clear();
    xminLabel.clear();
    XControlBaseComponent::XobjectInitialize();
    // Set after the base call, so that the offline state and the size of 50 by 100 hold whatever
    // the base has put there.
    xonline = false;
    XsetSize (50, 100);
}

// The base part is copied before the type of the target is checked. A target that is not a meter
// therefore gets the base's copy, an entry in the log and none of the fields below.
void XControlMeterComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XControlBaseComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlMeterComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XControlMeterComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xmeterType = xmeterType;
    other->xnumLEDs = xnumLEDs;
    other->xledColour = xledColour;
    other->xledOffColour = xledOffColour;
    other->xmaxLabel = xmaxLabel;
    other->xminLabel = xminLabel;
}

bool XControlMeterComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    xnumLEDs = juce::jmin (XModelXml::XreadInt (element, "NUM_LED", 16), XMAX_LEDS_READ);
    xledColour = element.getStringAttribute ("LED_COLOR");
    xledOffColour = element.getStringAttribute ("LED_OFF_COLOR");
    // 0 stands for "not given" here, not for the type 1 of a new meter, so that the test further
    // down can tell a missing type from a chosen one.
    xmeterType = XModelXml::XreadInt (element, "METER_TYPE", 0);
    xmaxLabel = element.getStringAttribute ("MAX_LABEL");
    xminLabel = element.getStringAttribute ("MIN_LABEL");
    xdefinitionName = element.getStringAttribute ("DEF_NAME");
    // Needs both the type and the definition name to have been read. A type in the file wins over
    // the name; with no type, "HorizontalMeter" gives 2, and a name that is not in the table
    // leaves 0.
    if (xmeterType == 0 && xdefinitionName.isNotEmpty())
        xmeterType = XgetMeterTypeFromName (xdefinitionName);
    return true;
}

// Leaves out each field that holds what a load assumes for a missing attribute: 16 LEDs, type 0,
// empty texts. Type 1 is written although a new meter starts with it, because a load without the
// attribute would get 0 and then go by DEF_NAME. The first write that fails ends the chain.
bool XControlMeterComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    // Colour and definition names escaped like every text, unlike the older
    // files: a quote in one would break the element.
    return XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData)
           && (xnumLEDs == 16 || XModelXml::XwriteAttribute (out, "NUM_LED", xnumLEDs))
           && (xmeterType == 0 || XModelXml::XwriteAttribute (out, "METER_TYPE", xmeterType))
           && writeTextControlIndicatorComponents (out, "LED_COLOR", xledColour) && writeTextControlIndicatorComponents (out, "LED_OFF_COLOR", xledOffColour)
           && writeTextControlIndicatorComponents (out, "MAX_LABEL", xmaxLabel) && writeTextControlIndicatorComponents (out, "MIN_LABEL", xminLabel)
           && writeTextControlIndicatorComponents (out, "DEF_NAME", xdefinitionName);
}

bool XControlMeterComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XControlBaseComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // The rows are open for editing only when both flags are set and the control itself is
    // editable; one refusal is enough to lock all six.
    const bool readOnly = ! flagA || ! flagB || ! XisEditable();
    list.XaddProperty (METER_TYPE, readOnly, xmeterType);
    list.XaddProperty (NUM_LEDS, readOnly, xnumLEDs);
    list.XaddProperty (METER_LED_COLOUR, readOnly, xledColour);
    list.XaddProperty (METER_LED_OFF_COLOUR, readOnly, xledOffColour);
    list.XaddProperty (MAX_LABEL, readOnly, xmaxLabel);
    list.XaddProperty (MIN_LABEL, readOnly, xminLabel);
    return true;
}

// True means that a value was taken, by the base or here. An unknown id, or a type or label equal
// to the present one, returns false before the control is marked as modified. The LED count and
// the colours are stored without that comparison, so they count as a change each time.
bool XControlMeterComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XControlBaseComponent::XsetPropertyValue (propertyId, value))
        return true;
    switch (propertyId)
    {
        case NUM_LEDS: xnumLEDs = (int) value; break;
        case METER_LED_COLOUR: xledColour = colourOfControlIndicatorComponents (value); break;
        case METER_LED_OFF_COLOUR: xledOffColour = colourOfControlIndicatorComponents (value); break;
        case METER_TYPE:
            if (! storeIfDifferent (xmeterType, (int) value))
                return false;
            break;
        case MAX_LABEL:
            if (! storeIfDifferent (xmaxLabel, value.toString()))
                return false;
            break;
        case MIN_LABEL:
            if (! storeIfDifferent (xminLabel, value.toString()))
                return false;
            break;
        default: return false;
    }
    XmarkModified (true);
    return true;
}

bool XControlMeterComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                                XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    const juce::String id (XgetComponentID());
    if (scriptStream != nullptr)
    {
        // The entry takes the present number and moves the shared counter on for the next one:
        // with the counter at 5 it becomes G_objectList[5] and 6 is left. The object stays open
        // here, as the base's fields go inside it.
        const int n = entryCounter++;
        XUtility::XwriteStringToStream (*scriptStream, "G_objectList[" + juce::String (n) + "] =\n{\n");
        XUtility::XwriteStringToStream (*scriptStream, "objType:\"" + XgetWebObjectType (xmeterType) + "\", objName:\"X_" + id + "\", \n");
    }
    if (! XControlBaseComponent::XgenerateWebFiles (pageStream, scriptStream, pageMap, pageIndex, entryCounter))
        return false;

    // Begins with a comma because it continues the fields before it, and ends with the brace that
    // closes the object opened above. The colours are escaped since they stand inside quoted
    // script strings.
    XUtility::XwriteStringToStream (*scriptStream, ",\nobjLEDColor:\"" + XescapeScriptText (xledColour) + "\", " + "objLEDOffColor:\""
                                                       + XescapeScriptText (xledOffColour) + "\"" + "\n};\n");
    // A meter without a known type still has a complete script entry, with an empty objType, but
    // gets no elements on the page.
    if (xmeterType < 1 || xmeterType > 4)
        return true;

    const bool vertical = xmeterType == 1 || xmeterType == 3;
    const juce::String word (vertical ? "Vertical" : "Horizontal");
    juce::String html ("   <!-- " + word + " Meter -->\n");
    // Each pair gives the end of a class name and the rest of the tag after the id. With id 7 and
    // type 1, the first line has class XVerticalMeterObject and id X_7_Obj. "Object" and
    // "ValueHolder" leave their element open, so the order matters: the scale, masks and peak lie
    // inside the object, and the input lies inside the holder. Types 1 and 3 get the same
    // elements; objType tells them apart.
    const std::pair<const char*, const char*> lines[] = {
        { "Object", "_Obj\" >\n" },
        { "Scale", "_Scale\"></div>\n" },
        { "Mask", "_Mask\"></div>\n" },
        { "OffMask", "_OffMask\"></div>\n" },
        { "Peak", "_Peak\"></div>\n" },
        { "ValueHolder", "_ValueHolder\">\n" },
    };
    for (const auto& [part, suffix] : lines)
        html << "   <div class=\"X" << word << "Meter" << part << "\" id=\"X_" << id << suffix;
    // Closes what the table left open: the first closing tag ends the value holder, the last one
    // ends the whole object, with the "Off" element in between.
    html << "   <input class=\"X" << word << "MeterValue\" id=\"X_" << id << "_Value\" type=\"text\" readonly></div>\n"
         << "   <div class=\"XControlOff\" id=\"X_" << id << "_Off\"></div>\n   </div>\n";
    XUtility::XwriteStringToStream (*pageStream, html);
    return true;
}

// --- LED -----------------------------------------------------------------------------------------------------

void XControlLedComponent::XobjectInitialize()
{
    // These are also the values that a load assumes for missing attributes. With threshold 0 and
    // no reversal, XisLitFor lights the LED for every value from 0 up.
    xthreshold = 0;
    xledColour.clear();
    xreverse = false;
    XControlBaseComponent::XobjectInitialize();
    // As with the meter, these two follow the base call so that they have the last word.
    xonline = false;
    XsetSize (70, 30);
}

// A target of another class keeps the base part copied first; the cast then fails, the error is
// logged and the LED fields are not touched.
void XControlLedComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XControlBaseComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlLedComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XControlLedComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xthreshold = xthreshold;
    other->xledColour = xledColour;
    other->xreverse = xreverse;
}

bool XControlLedComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    xthreshold = XModelXml::XreadInt (element, "THRESHOLD", 0);
    xledColour = element.getStringAttribute ("LED_COLOR");
    xreverse = XModelXml::XreadTrueFlag (element, "REVERSE");
    return true;
}

// Threshold 0, an empty colour and an unset reversal write no attribute. The reversal is written
// as the word TRUE, which XreadTrueFlag looks for, and not as a number.
bool XControlLedComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    return XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData)
           && (xthreshold == 0 || XModelXml::XwriteAttribute (out, "THRESHOLD", xthreshold))
           && writeTextControlIndicatorComponents (out, "LED_COLOR", xledColour) && (! xreverse || XModelXml::XwriteAttribute (out, "REVERSE", "TRUE"));
}

bool XControlLedComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XControlBaseComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    const bool readOnly = ! flagA || ! flagB || ! XisEditable();
    list.XaddProperty (LED_THRESHOLD, readOnly, xthreshold);
    list.XaddProperty (LED_COLOUR, readOnly, xledColour);
    list.XaddProperty (INVERT, readOnly, xreverse);
    return true;
}

// The base has the first chance at the id. The three LED rows are stored without comparing, so
// setting an equal value also marks the control as modified; an unknown id returns false and
// changes nothing.
bool XControlLedComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XControlBaseComponent::XsetPropertyValue (propertyId, value))
        return true;
    switch (propertyId)
    {
        case LED_THRESHOLD: xthreshold = (int) value; break;
        case LED_COLOUR: xledColour = colourOfControlIndicatorComponents (value); break;
        case INVERT: xreverse = (bool) value; break;
        default: return false;
    }
    XmarkModified (true);
    return true;
}

bool XControlLedComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                              XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    const juce::String id (XgetComponentID());
    if (scriptStream != nullptr)
    {
        const int n = entryCounter++;
        XUtility::XwriteStringToStream (*scriptStream, "G_objectList[" + juce::String (n) + "] =\n{\n");
        XUtility::XwriteStringToStream (*scriptStream, "objType:\"Led\", objName:\"X_" + id + "\", \n");
    }
    if (! XControlBaseComponent::XgenerateWebFiles (pageStream, scriptStream, pageMap, pageIndex, entryCounter))
        return false;

    // Continues the object after the base's fields and closes it. The reversal and the threshold
    // are written bare, as a script boolean and number, such as reverse:true, threshold:64; only
    // the colour is quoted and so needs escaping.
    XUtility::XwriteStringToStream (*scriptStream, ",\nreverse:" + juce::String (xreverse ? "true" : "false") + ", threshold:"
                                                       + juce::String (xthreshold) + ", ledColor:\"" + XescapeScriptText (xledColour)
                                                       + "\"\n" + "\n};\n");
    juce::String html ("   <!-- Led -->\n");
    // The ids repeat the X_ prefix and component id used for objName above, which links the script
    // entry to its elements. The input is read-only only when the control is marked as not
    // controllable, whereas the meter's always is.
    html << "   <div class=\"XLedObject\" id=\"X_" << id << "_Obj\" >\n"
         << "   <div class=\"XLedOnMask\" id=\"X_" << id << "_OnMask\"></div>\n"
         << "   <div class=\"XLedOffMask\" id=\"X_" << id << "_OffMask\"></div>\n"
         << "   <div class=\"XLedValueHolder\" id=\"X_" << id << "_ValueHolder\">\n"
         << "   <input class=\"XLedValue\" id=\"X_" << id << "_Value\" type=\"text\" " << (xnotControllable ? "readonly></div>\n" : "></div>\n")
         << "   <div class=\"XControlOff\" id=\"X_" << id << "_Off\"></div>\n   </div>\n";
    XUtility::XwriteStringToStream (*pageStream, html);
    return true;
}
