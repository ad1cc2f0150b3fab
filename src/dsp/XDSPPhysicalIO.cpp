/*
 * Serves three point classes with one implementation steered by the constant XKind record each
 * object refers to. The record supplies the point type at initialisation, the tags for saving, the
 * link class accepted on loading and the marker shape for the drawing export, so none of the
 * methods tests for a particular class. The direction, held by the base, picks among the tags,
 * decides whether link children are read, and shapes the marker.
 */
#include "dsp/XDSPPhysicalIO.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XLink.h"
#include "model/XModelXml.h"

const XDSPPhysicalIO::XKind XDSPPhysicalIO::XaudioKind { 14, 290000, "PA_IN", "PA_OUT", "PA_INOUT", "LA_LNK",
                                                         "XDSPPhysicalAudioIO", XKind::XBOX };
const XDSPPhysicalIO::XKind XDSPPhysicalIO::XlogicKind { 15, 290001, "PL_IN", "PL_OUT", "PL_INOUT", "LL_LNK",
                                                         "XDSPPhysicalLogicIO", XKind::XDIRECTION };
const XDSPPhysicalIO::XKind XDSPPhysicalIO::XcontrolKind { 16, 290006, "PC_IN", "PC_OUT", "PC_INOUT", "LC_LNK",
                                                           "XDSPPhysicalControlIO", XKind::XCONTROL };

namespace
{
    using K = XClassKey;
    // Runs during static initialisation; the chain stops at the first registration that fails.
    const bool registeredDSPPhysicalIO = XObjectFactory::XregisterClass<XDSPPhysicalAudioIO> (K::XDSPPhysicalAudioIO)
                            && XObjectFactory::XregisterClass<XDSPPhysicalLogicIO> (K::XDSPPhysicalLogicIO)
                            && XObjectFactory::XregisterClass<XDSPPhysicalControlIO> (K::XDSPPhysicalControlIO);

    bool writeDSPPhysicalIO (juce::OutputStream& out, const juce::String& text)
    {
        return XUtility::XwriteStringToStream (out, text);
    }
}

void XDSPPhysicalIO::XobjectInitialize()
{
    juce::ignoreUnused (registeredDSPPhysicalIO);
    XIO::XobjectInitialize();
    // Set after the base initialisation, so the kind's type is the one that remains.
    xpointType = xkind.pointType;
}

juce::String XDSPPhysicalIO::XgetElementName() const
{
    // A direction that is neither input nor output takes the in-out tag.
    return xdirection == XINPUT ? xkind.inputTag : xdirection == XOUTPUT ? xkind.outputTag : xkind.inOutTag;
}

bool XDSPPhysicalIO::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    const auto name = XgetElementName();
    // The start tag is left without its closing bracket, because the base form continues it. An
    // audio output gives "PA_OUT" at both ends; the first failed write ends the chain.
    return writeDSPPhysicalIO (out, "\n<" + name) && XIO::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && writeDSPPhysicalIO (out, "</" + name + ">");
}

bool XDSPPhysicalIO::XloadXML (const juce::XmlElement& element)
{
    if (! XIO::XloadXML (element))
        return false;
    // Input points finish here and never look at link children.
    if (xdirection != XOUTPUT && xdirection != XINOUT)
        return true;
    const juce::String failure = juce::String (xkind.className) + "::XloadXML: Error Adding OLD Link.";
    for (auto* child : element.getChildWithTagNameIterator (xkind.linkTag))
    {
        const int id = XModelXml::XreadInt (*child, "DEF_ID", XOBJECT_ID_NONE);
        if (id == XOBJECT_ID_NONE)
            continue;
        // A foreign id fails the whole load, while links added from earlier children stay on the
        // point.
        if (id != xkind.linkObjectId)
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, failure);
            return false;
        }
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this));
        // The cast gives null both for a failed creation and for an object of another class. Until
        // the release below, the smart pointer frees the object on each failing path.
        auto* link = dynamic_cast<XLink*> (object.get());
        if (link == nullptr || ! link->XloadXML (*child))
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, failure);
            return false;
        }
        object.release();
        // A successful add takes over the link; a refused one must not have kept it, since it is
        // deleted here.
        if (! (xdirection == XOUTPUT ? XaddOutputLink (link) : XaddInOutSourceLink (link)))
        {
            delete link;
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, failure);
            return false;
        }
    }
    return true;
}

bool XDSPPhysicalIO::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                        int& handleCounter, juce::uint32)
{
    // The caller's colour is ignored; the base figure gets this fixed value.
    if (! XIO::XwriteDXFEntities (out, origin, size, handleCounter, 0xFF000000u))
        return false;
    const int colour = XgetMarkerColour();
    // Copied after the base call, so a change it makes to the origin moves the marker too.
    const int x = origin.x, y = origin.y;
    const auto box = [&] (int at, int width)
    {
        return XDXFWriter::XwriteDXFRoundedHatch (out, handleCounter, at, y, width, 6, 3, colour);
    };
    const auto arrow = [&] (int at, int width, bool pointsLeft)
    {
        return XDXFWriter::XwriteDXFHatch (out, handleCounter, width, 6, pointsLeft, colour, at, y);
    };
    switch (xkind.marker)
    {
        case XKind::XBOX:
            return box (x, 13);
        case XKind::XDIRECTION:
            if (xdirection == XINPUT)
                return arrow (x, 13, false);
            if (xdirection == XOUTPUT)
                return arrow (x, 13, true);
            // An in-out logic point gets no marker, which still counts as success.
            return true;
        case XKind::XCONTROL:
            // Arrow and box add up to 13: with x = 100 the arrow covers 100 to 104 and the box 104
            // to 113. An input mirrors this, with the box first and the arrow from 109.
            if (xdirection == XOUTPUT)
                return arrow (x, 4, true) && box (x + 4, 9);
            if (xdirection == XINPUT)
                return box (x, 9) && arrow (x + 9, 4, false);
            return true;
    }
    return true;
}
