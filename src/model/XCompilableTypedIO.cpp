/*
 * Gives the points and links of each signal kind their shared behaviour from one table of
 * constants. A point keeps a reference to its row and takes from it the point type, the element
 * names, the id of the links it may create and the marker drawn for DXF. Saving nests a point's
 * links inside its element, and loading rebuilds them from those children, so both directions
 * depend on the same names.
 */
#include "model/XCompilableTypedIO.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "core/util/XXmlBytes.h"
#include <string_view>

// Fields follow the order of XCompilableKind. The link element name is spelled again in the
// constructor of the matching link class, and the two must stay equal: XloadXML looks only for
// children with the name given here, so a link saved under another would not be read back.
const XCompilableKind XCompilableKinds::localAudio { 0, 290000, "LA_IN", "LA_OUT", "LA_INOUT", "LA_LNK",
                                                     "XLocalAudioIO", XCompilableKind::XBAR };
const XCompilableKind XCompilableKinds::localLogic { 1, 290001, "LL_IN", "LL_OUT", "LL_INOUT", "LL_LNK",
                                                     "XLocalLogicIO", XCompilableKind::XTRIANGLE };
const XCompilableKind XCompilableKinds::localControl { 6, 290006, "LC_IN", "LC_OUT", "LC_INOUT", "LC_LNK",
                                                       "XLocalControlIO", XCompilableKind::XCONTROL };
// The object id cannot be computed from the point type: 6 goes with 290006, but 17 goes with
// 290014.
const XCompilableKind XCompilableKinds::ctlLogic { 17, 290014, "CL_IN", "CL_OUT", "CL_INOUT", "CL_LNK",
                                                   "XCtlLogicIO", XCompilableKind::XTRIANGLE };
const XCompilableKind XCompilableKinds::ctlNumeric { 18, 290015, "CN_IN", "CN_OUT", "CN_INOUT", "CN_LNK",
                                                     "XCtlNumericIO", XCompilableKind::XTRIANGLE };
const XCompilableKind XCompilableKinds::ctlByteStream { 19, 290016, "CB_IN", "CB_OUT", "CB_INOUT", "CB_LNK",
                                                        "XCtlByteStreamIO", XCompilableKind::XTRIANGLE };

namespace
{
    using K = XClassKey;
    // Runs during static initialisation. The chain ends at the first registration that returns
    // false, leaving the classes after it unregistered.
    const bool registeredCompilableTypedIO = XObjectFactory::XregisterClass<XLocalAudioIO> (K::XLocalAudioIO)
                            && XObjectFactory::XregisterClass<XLocalLogicIO> (K::XLocalLogicIO)
                            && XObjectFactory::XregisterClass<XLocalControlIO> (K::XLocalControlIO)
                            && XObjectFactory::XregisterClass<XCtlLogicIO> (K::XCtlLogicIO)
                            && XObjectFactory::XregisterClass<XCtlNumericIO> (K::XCtlNumericIO)
                            && XObjectFactory::XregisterClass<XCtlByteStreamIO> (K::XCtlByteStreamIO)
                            && XObjectFactory::XregisterClass<XLocalAudioLink> (K::XLocalAudioLink)
                            && XObjectFactory::XregisterClass<XLocalLogicLink> (K::XLocalLogicLink)
                            && XObjectFactory::XregisterClass<XLocalControlLink> (K::XLocalControlLink)
                            && XObjectFactory::XregisterClass<XCtlLogicLink> (K::XCtlLogicLink)
                            && XObjectFactory::XregisterClass<XCtlNumericLink> (K::XCtlNumericLink)
                            && XObjectFactory::XregisterClass<XCtlByteStreamLink> (K::XCtlByteStreamLink);
}

void XTypedCompilableIO::XobjectInitialize()
{
    XCompilableIO::XobjectInitialize();
    // Set after the base has initialised, so that the kind's value is the one that stands.
    xpointType = xkind.pointType;
}

const char* XTypedCompilableIO::xelementName() const
{
    // Every direction other than input and output gets the in-out name.
    return xdirection == XINPUT ? xkind.inputTag : xdirection == XOUTPUT ? xkind.outputTag : xkind.inOutTag;
}

bool XTypedCompilableIO::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The tags as pieces of bytes: a schematic writes one element per point.
    const std::string_view name (xelementName());
    // The start tag is left open here: the base call continues it and writes the nested links
    // before the closing tag follows. The first failed write ends the chain.
    return XwriteXmlPieces (out, { "\n<", name }) && XCompilableIO::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XwriteXmlPieces (out, { "</", name, ">" });
}

bool XTypedCompilableIO::XloadXML (const juce::XmlElement& element)
{
    if (! XCompilableIO::XloadXML (element))
        return false;
    // Links are stored with the point they start from, so an input point is complete once the base
    // has loaded.
    if (xdirection != XOUTPUT && xdirection != XINOUT)
        return true;
    for (auto* child : element.getChildWithTagNameIterator (xkind.linkTag))
    {
        const int id = XModelXml::XreadInt (*child, "DEF_ID", XOBJECT_ID_NONE);
        if (id == XOBJECT_ID_NONE)
            continue;
        // Only the kind's own links write this element back; anything else
        // would be saved under another element, or under none.
        if (id != xkind.linkObjectId)
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (xkind.className)
                                                                 + "::XloadXML: Cannot create link of DEF_ID " + juce::String (id));
            return false;
        }
        // The pointer owns the new link until it has loaded, so the early return frees it. The
        // cast also yields null when no object was created, which makes one test cover both cases.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this));
        auto* link = dynamic_cast<XLink*> (object.get());
        if (link == nullptr || ! link->XloadXML (*child))
            return false;
        // From here the point takes the link over; if adding is refused, it is deleted by hand
        // below. Links added for earlier children stay in place when a later one fails.
        object.release();
        const bool added = xdirection == XOUTPUT ? XaddOutputLink (link) : XaddInOutSourceLink (link);
        if (! added)
        {
            delete link;
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (xkind.className) + "::XloadXML: Error Adding OLD Link.");
            return false;
        }
    }
    return true;
}

bool XTypedCompilableIO::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                            int& handleCounter, juce::uint32)
{
    if (! XCompilableIO::XwriteDXFEntities (out, origin, size, handleCounter, 0xFF000000u))
        return false;
    const int colour = xconnected ? XCONNECTED_COLOUR : XUNCONNECTED_COLOUR;
    const int x = origin.x, y = origin.y;
    const auto bar = [&] (int at, int width)
    {
        return XDXFWriter::XwriteDXFRoundedHatch (out, handleCounter, at, y, width, 6, 3, colour);
    };
    const auto triangle = [&] (int at, int width, bool pointsLeft)
    {
        return XDXFWriter::XwriteDXFHatch (out, handleCounter, width, 6, pointsLeft, colour, at, y);
    };
    switch (xkind.marker)
    {
        case XCompilableKind::XBAR:
            bar (x, 13);
            break;
        case XCompilableKind::XTRIANGLE:
            // An in-out point matches neither branch and gets no triangle, whereas the bar kind is
            // drawn for every direction.
            if (xdirection == XINPUT)
                triangle (x, 13, false);
            else if (xdirection == XOUTPUT)
                triangle (x, 13, true);
            break;
        case XCompilableKind::XCONTROL:
            if (xdirection == XOUTPUT)
            {
                // Both parts together fill the same 13 units as the other markers: for x = 100 the
                // triangle covers 100 to 104 and the bar 104 to 113. An input mirrors this, with
                // the bar first.
                triangle (x, 4, true);
                bar (x + 4, 9);
            }
            else if (xdirection == XINPUT)
            {
                bar (x, 9);
                triangle (x + 9, 4, false);
            }
            break;
    }
    return true;
}

bool XTypedCompilableLink::XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag)
{
    const std::string_view name (xtag);
    // A link has no children, so its start tag is closed right after the attributes.
    return XwriteXmlPieces (out, { "\n<", name }) && XwriteXMLAttributes (out, optionValue, optionFlag) && XwriteXmlBytes (out, ">")
        && XwriteXmlPieces (out, { "\n</", name, ">" });
}
