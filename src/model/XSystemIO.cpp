/*
 * Gives a network-view point its behaviour from the kind record that XgetKind returns: point type,
 * element name, accepted cables and drawn marker. On load a point takes its own data first; an
 * output or in-out point then creates, loads and attaches the cables nested in its element. On
 * save the tag is built from the kind's prefix and the current direction. A point without a kind
 * loads, saves and draws as a plain XIO.
 */
#include "model/XSystemIO.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "model/XLink.h"
#include "model/XModelXml.h"

namespace
{
    const bool registeredSystemIO = XObjectFactory::XregisterClass<XSystemIO> (XClassKey::XSystemIO);

    constexpr int kNoDefinition = 9999999;
    constexpr int kMarkerWidth = 13;
    constexpr int kMarkerHeight = 6;
    constexpr juce::uint16 kMarkerRadius = 2;
}

// The three tables run in parallel: index 3 is NA_IN, NA_OUT and NA_INOUT. A new kind needs its
// entry at the same index in each, and a larger XNUM_TAG_KINDS.
const char* const XSystemIO::XinputTags[XNUM_TAG_KINDS] = {
    "SA_IN", "SL_IN", "SC_IN", "NA_IN", "NL_IN", "NC_IN", "SE_IN", "S232_IN", "S485_IN", "SPOT_IN", "SUSB_IN"
};
const char* const XSystemIO::XoutputTags[XNUM_TAG_KINDS] = {
    "SA_OUT", "SL_OUT", "SC_OUT", "NA_OUT", "NL_OUT", "NC_OUT", "SE_OUT", "S232_OUT", "S485_OUT", "SPOT_OUT", "SUSB_OUT"
};
const char* const XSystemIO::XinOutTags[XNUM_TAG_KINDS] = {
    "SA_INOUT", "SL_INOUT", "SC_INOUT", "NA_INOUT", "NL_INOUT", "NC_INOUT",
    "SE_INOUT", "S232_INOUT", "S485_INOUT", "SPOT_INOUT", "SUSB_INOUT"
};

void XSystemIO::XobjectInitialize()
{
    XIO::XobjectInitialize();
    if (auto* kind = XgetKind())
        XsetPointType (kind->pointType);
}

int XSystemIO::XgetLinkObjectID() const
{
    auto* kind = XgetKind();
    return kind != nullptr ? kind->linkObjectId : 90002;
}

bool XSystemIO::XloadXML (const juce::XmlElement& element)
{
    if (! XIO::XloadXML (element))
        return false;
    auto* kind = XgetKind();
    // An input stops here: cables are nested under the point they leave from, so they are created
    // from that end.
    if (kind == nullptr || (xdirection != XOUTPUT && xdirection != XINOUT))
        return true;

    for (auto* child : element.getChildWithTagNameIterator (kind->linkTag))
    {
        if (! child->hasAttribute ("DEF_ID"))
            continue;
        const int objectId = XModelXml::XreadInt (*child, "DEF_ID", kNoDefinition);
        if (objectId == kNoDefinition)
            continue;
        // Only the kind's own cables write this element back; anything else
        // would be saved under another element, or under none.
        if (objectId != kind->linkObjectId)
        {
            // The class name is cut from the front of addLinkError, so that text must begin with
            // the class and "::". A logic cable (290005) under an audio point logs
            // "XSystemAudioIO::XloadXML: Cannot create link of DEF_ID 290005".
            XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                       juce::String (kind->addLinkError).upToFirstOccurrenceOf ("::", false, false)
                                           + "::XloadXML: Cannot create link of DEF_ID " + juce::String (objectId));
            return false;
        }
        auto* object = XBaseObject::XcreateObject (objectId, this);
        auto* link = dynamic_cast<XLink*> (object);
        if (link == nullptr)
        {
            // Nothing has attached the object yet, so it is deleted here; when creation gave null
            // the delete does nothing.
            delete object;
            return false;
        }
        if (! link->XloadXML (*child))
        {
            delete link;
            return false;
        }
        // Until the add succeeds, a failing path must delete the cable itself. Cables added in
        // earlier passes stay on the point when a later one fails.
        const bool added = xdirection == XOUTPUT ? XaddOutputLink (link) : XaddInOutSourceLink (link);
        if (! added)
        {
            XUtility::XwriteLog (XUtility::XLOG_ERROR, kind->addLinkError);
            delete link;
            return false;
        }
    }
    return true;
}

bool XSystemIO::XisNetworkViewKind() const
{
    auto* kind = XgetKind();
    if (kind == nullptr)
        return false;
    // Only the input table is searched, whatever the point's direction, as it names each kind
    // once: NA gives "NA_IN" and matches, DD gives "DD_IN" and does not.
    for (auto* tag : XinputTags)
        if (juce::String (tag) == juce::String (kind->prefix) + "_IN")
            return true;
    return false;
}

juce::String XSystemIO::XgetElementName() const
{
    auto* kind = XgetKind();
    if (kind == nullptr)
        return {};
    const char* suffix = xdirection == XOUTPUT ? "_OUT" : xdirection == XINOUT ? "_INOUT" : "_IN";
    return juce::String (kind->prefix) + suffix;
}

bool XSystemIO::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    auto* kind = XgetKind();
    if (kind == nullptr)
        return XIO::XsaveXML (out, withSubRecords, optionValue, optionFlag);
    const auto tag = XgetElementName();
    // The start tag is left open here because the base call continues it.
    if (! XwriteXmlPieces (out, { "\n<", XxmlBytesOf (tag) }) || ! XIO::XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    return XwriteXmlPieces (out, { kind->lineBreakBeforeClose ? "\n</" : "</", XxmlBytesOf (tag), ">" });
}

bool XSystemIO::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                   int& handleCounter, juce::uint32 colour)
{
    if (! XIO::XwriteDXFEntities (out, origin, size, handleCounter, colour))
        return false;
    auto* kind = XgetKind();
    // The base drawing takes origin by reference, so the marker uses the position as that call
    // leaves it.
    return kind == nullptr || xdrawMarker (out, *kind, origin.x, origin.y, handleCounter);
}

bool XSystemIO::xdrawMarker (juce::OutputStream& out, const XKind& kind, int x, int y, int& handleCounter)
{
    const int colour = (int) (xconnected ? kind.darkColour : kind.lightColour);
    const bool output = xdirection == XOUTPUT;
    // Flag 0 (an input) points right from (x, y); flag 1 (an output) points left.
    const auto triangle = [&] (int width, int atX)
    {
        return XDXFWriter::XwriteDXFHatch (out, handleCounter, width, kMarkerHeight, output, colour, atX, y);
    };
    const auto box = [&] (int width, int atX)
    {
        return XDXFWriter::XwriteDXFRoundedHatch (out, handleCounter, atX, y, width, kMarkerHeight, kMarkerRadius, colour);
    };

    switch (kind.marker)
    {
        case XMarker::XBOX:
            return box (kMarkerWidth, x);
        case XMarker::XTRIANGLE:
            return xdirection == XINOUT || triangle (kMarkerWidth, x);
        case XMarker::XCONTROL:
            if (xdirection == XINOUT)
                return true;
            // The 4-wide triangle and 9-wide box together fill the 13 of kMarkerWidth. For an
            // output at x = 100 the triangle starts at 100 and the box at 104; an input has its
            // box at 100 and its triangle at 109.
            if (output)
                return triangle (4, x) && box (9, x + 4);
            return box (9, x) && triangle (4, x + 9);
        case XMarker::XPICTURE:
        {
            auto* image = XDXFExportState::getInstance().XaddImage (kind.picture, handleCounter);
            return image != nullptr && XDXFWriter::XwriteDXFImage (out, handleCounter, kMarkerWidth, *image, x, y);
        }
        case XMarker::XNONE:
        default:
            return true;
    }
}
