/*
 * Keeps five cable texts on a link (id, type, length, description and colour) and carries them
 * through cloning, XML, the property list, the DXF drawing and the bill of materials. The steps
 * extend those of XLink and call them first, except that initialisation and the bill of materials
 * set up their own fields before the base call. An empty text counts as not set: it is left out of
 * the XML, and an empty colour draws in the default.
 */
#include "model/XSystemLink.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "model/XModelXml.h"

namespace
{
    const bool registeredSystemLink = XObjectFactory::XregisterClass<XSystemLink> (XClassKey::XSystemLink);

    constexpr juce::uint32 kDefaultCableColour = 0xFF2020A0;
    constexpr int kLabelBoxColour = 0xFFFF00;
}

void XSystemLink::XobjectInitialize()
{
    xcableId.clear();
    xcableType.clear();
    xcableLength.clear();
    xcableDescription.clear();
    xcableColour.clear();
    XLink::XobjectInitialize();
}

void XSystemLink::XobjectClone (XBaseObject* target, bool deep)
{
    // Copies from this cable to the target. The base clone runs before the type check, so a target
    // of another class has already been through it when the error is logged.
    XLink::XobjectClone (target, deep);
    auto* cable = dynamic_cast<XSystemLink*> (target);
    if (cable == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XSystemLink::XobjectClone: Invalid object type!");
        return;
    }
    cable->xcableId = xcableId;
    cable->xcableType = xcableType;
    cable->xcableLength = xcableLength;
    cable->xcableDescription = xcableDescription;
    cable->xcableColour = xcableColour;
}

bool XSystemLink::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XLink::XloadXMLAttribute (element))
        return false;
    xcableId = XModelXml::XreadText (element, "CABLE", {});
    xcableType = XModelXml::XreadText (element, "CABLE_TYPE", {});
    xcableLength = XModelXml::XreadText (element, "CABLE_LENGTH", {});
    xcableDescription = XModelXml::XreadText (element, "CABLE_DESC", {});
    xcableColour = XModelXml::XreadText (element, "CABLE_COLOR", {});
    return true;
}

bool XSystemLink::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XLink::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    const std::pair<const char*, const juce::String*> texts[] = {
        { "CABLE", &xcableId }, { "CABLE_TYPE", &xcableType }, { "CABLE_LENGTH", &xcableLength },
        { "CABLE_DESC", &xcableDescription }, { "CABLE_COLOR", &xcableColour }
    };
    for (const auto& [name, text] : texts)
        if (text->isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, name, *text))
            return false;
    return true;
}

bool XSystemLink::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XLink::XgetPropertyList (list, flagA, flagB))
        return false;
    const bool readOnly = ! flagA;
    // These numbers must match the cases in XsetPropertyValue, which stores an edited row back
    // into the same text.
    list.XaddProperty (34, readOnly, xcableId);
    list.XaddProperty (38, readOnly, xcableType);
    list.XaddProperty (39, readOnly, xcableLength);
    list.XaddProperty (40, readOnly, xcableDescription);
    list.XaddProperty (41, readOnly, xcableColour);
    return true;
}

bool XSystemLink::XsetPropertyValue (int propertyId, const juce::var& value)
{
    juce::String* field = nullptr;
    switch (propertyId)
    {
        case 34: field = &xcableId; break;
        case 38: field = &xcableType; break;
        case 39: field = &xcableLength; break;
        case 40: field = &xcableDescription; break;
        case 41: field = &xcableColour; break;
        default: return XLink::XsetPropertyValue (propertyId, value);
    }
    *field = value.toString();
    // Both names are stored as the empty string, which XgetDrawingColour turns into the default
    // and the XML writer leaves out.
    if (propertyId == 41 && (*field == "TransparentBlack" || *field == "DEFAULT"))
        field->clear();
    XmarkModified (true);
    return true;
}

juce::uint32 XSystemLink::XgetDrawingColour() const
{
    if (xcableColour.isEmpty())
        return kDefaultCableColour;
    // A name that JUCE does not know yields fully transparent black, not the default cable colour.
    return juce::Colours::findColourForName (xcableColour, juce::Colour (0x00000000u)).getARGB();
}

juce::String XSystemLink::XgetDrawingLabel() const
{
    auto label = xcableType;
    // Type "CAT6" with id "12" gives "CAT6 ID:12"; an id alone gives "ID:12" without a leading
    // space, and a type alone stays "CAT6".
    if (xcableId.isNotEmpty())
        label = xcableType + (xcableType.isNotEmpty() ? " " : "") + "ID:" + xcableId;
    return label;
}

bool XSystemLink::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                     int& handleCounter, juce::uint32)
{
    if (! XLink::XwriteDXFEntities (out, origin, size, handleCounter, XgetDrawingColour()))
        return false;
    const auto label = XgetDrawingLabel();
    if (label.isEmpty())
        return true;

    const auto& state = XDXFExportState::getInstance();
    // Estimates the text width at 4.7 per character: the 10 characters of "CAT6 ID:12" give 48.
    const int width = (int) (label.length() * 4.7 + 1.0);
    const int y = state.containerOriginY - xstartY - 1;
    // The label lies on the side of the first bend: to the right the box begins 2 past the start,
    // otherwise it ends 2 before it. With origin 0, start 100 and width 48, x is 102 or 50.
    const int x = xstartX < xbendX[0] ? state.containerOriginX + xstartX + 2
                                      : state.containerOriginX + xstartX - width - 2;
    return XDXFWriter::XwriteDXFRoundedRectangle (out, handleCounter, width, 6, kLabelBoxColour, x, y)
        && XDXFWriter::XwriteDXFMText (out, handleCounter, label, width, 6, 5.0f, 4, 0, x + 1, y);
}

void XSystemLink::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                                bool countPrimary, int& primaryCounter, int& secondaryCounter)
{
    if (bomData == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XSystemLink::XfillBOMList: null bomData");
        return;
    }
    // The record gets addresses, not copies, so the cable must outlive their use. They are set
    // before the base call so that it sees this cable's texts.
    bomData->wireType = &xcableType;
    bomData->cableID = &xcableId;
    bomData->cableLength = &xcableLength;
    bomData->cableDescription = &xcableDescription;
    XLink::XfillBOMList (bomData, add, added, list, countPrimary, primaryCounter, secondaryCounter);
}

bool XSystemLink::xsaveElement (juce::OutputStream& out, const char* name, int optionValue, bool optionFlag)
{
    // No children are written between the tags. The first failed write ends the chain and returns
    // false, leaving the element incomplete in the stream.
    return XUtility::XwriteStringToStream (out, juce::String ("\n<") + name)
        && XwriteXMLAttributes (out, optionValue, optionFlag)
        && XwriteXmlBytes (out, ">")
        && XUtility::XwriteStringToStream (out, juce::String ("\n</") + name + ">");
}
