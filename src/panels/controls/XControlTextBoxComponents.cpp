/*
 * Sets up, copies, saves and loads three text controls, with the control base doing the shared
 * work. The generic text box has no data of its own and adds only a size and a web entry. The
 * other two run the base step first when cloning, loading and saving, then handle their own
 * fields, and a failed base load or save ends the call at once. What is left out on saving must
 * match what loading assumes for a missing attribute, or a saved control would come back
 * different.
 */
#include "panels/controls/XControlTextBoxComponents.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"

namespace
{
    // These three constants exist for their side effect: initialising them registers the classes
    // at static initialisation, before a page can ask the factory for one.
    const bool registeredTextBox = XObjectFactory::XregisterClass<XControlTextBoxComponent> (XClassKey::XControlTextBoxComponent);
    const bool registeredCTLTextBox =
        XObjectFactory::XregisterClass<XControlCTLTextBoxComponent> (XClassKey::XControlCTLTextBoxComponent);
    const bool registeredCTLTextEditor =
        XObjectFactory::XregisterClass<XControlCTLTextEditorComponent> (XClassKey::XControlCTLTextEditorComponent);

    void logErrorControlTextBoxComponents (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }
}

// --- the generic text box -----------------------------------------------------------------------------

void XControlTextBoxComponent::XobjectInitialize()
{
    // The base goes first because it sets a default size of its own, which the 100 x 30 below has
    // to replace.
    XControlBaseComponent::XobjectInitialize();
    xonline = false;
    XsetSize (100, 30);
}

void XControlTextBoxComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XControlBaseComponent::XobjectClone (target, deep);
    // There are no own fields to copy, so the cast serves only to report a wrong target, after the
    // base has already done its part.
    if (dynamic_cast<XControlTextBoxComponent*> (target) == nullptr)
        logErrorControlTextBoxComponents ("XControlTextBoxComponent::XobjectClone: Invalid object type!");
}

bool XControlTextBoxComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    // This and the next three overrides pass straight through to the base; a field added to this
    // class would have to be handled in them.
    return XControlBaseComponent::XloadXMLAttribute (element);
}

bool XControlTextBoxComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    return XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData);
}

bool XControlTextBoxComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    return XControlBaseComponent::XgetPropertyList (list, flagA, flagB);
}

bool XControlTextBoxComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    return XControlBaseComponent::XsetPropertyValue (propertyId, value);
}

bool XControlTextBoxComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                                  XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    // Read once and used for the script name and for all element ids, so that the two sides match.
    const juce::String id (XgetComponentID());
    // The page runtime needs a type and a name in every entry: the text box
    // is its own type there, drawn with the LED family's elements.
    if (scriptStream != nullptr)
        XUtility::XwriteStringToStream (*scriptStream, "G_objectList[" + juce::String (entryCounter++) + "] =\n{\n"
                                                           + "objType:\"TextBox\", " + "objName:\"X_" + id + "\", \n");
    if (! XControlBaseComponent::XgenerateWebFiles (pageStream, scriptStream, pageMap, pageIndex, entryCounter))
        return false;

    // Closes the object opened above. No comma is needed, since the text box adds no fields after
    // the base's.
    XUtility::XwriteStringToStream (*scriptStream, "\n};\n");
    juce::String html ("   <!-- Text Box -->\n");
    // The outer element encloses the rest, and its id is objName followed by _Obj. Whether the
    // input can be typed in is decided now, when the page is written; a later change of the
    // control needs the page generated again.
    html << "   <div class=\"XLedObject\" id=\"X_" << id << "_Obj\" >\n"
         << "   <div class=\"XLedOnMask\" id=\"X_" << id << "_OnMask\"></div>\n"
         << "   <div class=\"XLedOffMask\" id=\"X_" << id << "_OffMask\"></div>\n"
         << "   <div class=\"XLedValueHolder\" id=\"X_" << id << "_ValueHolder\">\n"
         << "   <input class=\"XLedValue\" id=\"X_" << id << "_Value\" type=\"text\" "
         << (XisControllable() ? "></div>\n" : "readonly></div>\n")
         << "   <div class=\"XControlOff\" id=\"X_" << id << "_Off\"></div>\n   </div>\n";
    XUtility::XwriteStringToStream (*pageStream, html);
    return true;
}

// --- the control-logic text box -------------------------------------------------------------------------

void XControlCTLTextBoxComponent::XobjectInitialize()
{
    // Own fields return to the defaults that saving leaves out, so an untouched text box writes
    // none of its three attributes.
    xvalueKind = 0;
    xhexConversion = 0;
    xmaxLength = XNO_LENGTH_LIMIT;
    XControlBaseComponent::XobjectInitialize();
    xonline = false;
    // Comes after the base initialisation, which would otherwise put its own default size back.
    XsetSize (100, 30);
}

void XControlCTLTextBoxComponent::XobjectClone (XBaseObject* target, bool deep)
{
    // The base part is copied before the type is checked, so a target of the wrong kind has
    // already received it when the error is logged.
    XControlBaseComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlCTLTextBoxComponent*> (target);
    if (other == nullptr)
    {
        logErrorControlTextBoxComponents ("XControlCTLTextBoxComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xvalueKind = xvalueKind;
    other->xhexConversion = xhexConversion;
    other->xmaxLength = xmaxLength;
}

bool XControlCTLTextBoxComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    // The fallbacks 0, 0 and -1 are the same values that saving omits. Numbers are taken as they
    // come, without a range check here, so code that uses the kind must cope with an unknown one.
    xvalueKind = XModelXml::XreadInt (element, "TEXT_VT", 0);
    xhexConversion = XModelXml::XreadInt (element, "HEX_CONV", 0);
    xmaxLength = XModelXml::XreadInt (element, "MAX_ASCII", XNO_LENGTH_LIMIT);
    return true;
}

bool XControlCTLTextBoxComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    if (! XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData))
        return false;
    if (xvalueKind != 0 && ! XModelXml::XwriteAttribute (out, "TEXT_VT", xvalueKind))
        return false;
    if (xhexConversion != 0 && ! XModelXml::XwriteAttribute (out, "HEX_CONV", xhexConversion))
        return false;
    // Compared with -1 and not with "no limit" in general: a stored 0 also limits nothing, yet it
    // is written and comes back as 0. A limit of 16 is written as 16, while -1 leaves the
    // attribute out.
    if (xmaxLength != XNO_LENGTH_LIMIT && ! XModelXml::XwriteAttribute (out, "MAX_ASCII", xmaxLength))
        return false;
    return true;
}

// --- the control-logic text editor ----------------------------------------------------------------------

void XControlCTLTextEditorComponent::XobjectInitialize()
{
    // On for a new editor, but loading an element replaces it with what the element says. No size
    // is set here, so the base's stays.
    xloadFromFile = true;
    XControlBaseComponent::XobjectInitialize();
}

void XControlCTLTextEditorComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XControlBaseComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlCTLTextEditorComponent*> (target);
    if (other == nullptr)
    {
        logErrorControlTextBoxComponents ("XControlCTLTextEditorComponent::XobjectClone: Invalid object type!");
        return;
    }
    // Reached only with a target of the right type, since the check above returns otherwise.
    other->xloadFromFile = xloadFromFile;
}

bool XControlCTLTextEditorComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    // Assigned in every case, so an element without the attribute turns off the flag that
    // initialisation had turned on.
    xloadFromFile = XModelXml::XreadTrueFlag (element, "LOAD_FILE");
    return true;
}

bool XControlCTLTextEditorComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    if (! XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData))
        return false;
    // Here the starting value is the one that must be written, because a missing attribute reads
    // as off. With the flag off the test ends at once and reports success without writing; with it
    // on, the result is that of the write.
    return ! xloadFromFile || XModelXml::XwriteAttribute (out, "LOAD_FILE", "TRUE");
}
