/*
 * Owns the input and output points of a component and carries loading, saving, cloning, linking,
 * drawing and propagation down to them. In-out points share the input array, so code that handles
 * them looks there and checks the direction. Each side has a count beside its array, and the two
 * can differ for a time, which is why walks are bounded by both or fetch points through the
 * getters. XsetTagTables must have supplied the element names before XloadXML can recognise points
 * in the current format; older IN and OUT elements are loaded into points built from the
 * definition.
 */
#include "model/XConnectivityComponent.h"
#include "core/util/XUtility.h"
#include "model/XIO.h"
#include "definitions/XConnectivityObjectDefinition.h"
#include "model/XLink.h"
#include "model/XModelXml.h"
#include <cstring>
#include <typeinfo>

namespace
{
    void logAtConnectivityComponent (int level, const juce::String& text)
    {
        XUtility::XwriteLogString (level, text);
    }

    // Saving, destruction, the modified walk and the owner walk visit every
    // point: stopping after 256 dropped the links of later points from the
    // file and leaked the points.
    template <class F>
    bool forEachPoint (const juce::Array<XIO*>& points, int count, F&& f)
    {
        // The smaller of count and array size bounds the walk: a count of 4 read from attributes
        // over a still empty array visits nothing. Empty slots are skipped, and the first false
        // from f ends the walk and becomes the result.
        for (int i = 0; i < juce::jmin (count, points.size()); ++i)
            if (auto* point = points.getUnchecked (i))
                if (! f (point, i))
                    return false;
        return true;
    }

    // A save reads every point and link of a schematic once, and a large
    // one no longer has them in the cache: the objects of a module are asked
    // for together, each a step before they are read, so that their loads
    // overlap instead of following one another (a point's fields spread over
    // most of its object). Only addresses are given.
    void askForBytes (const void* object, size_t size)
    {
        // One request goes out per 64 bytes, so an object of 200 bytes gets four, at offsets 0,
        // 64, 128 and 192. A prefetch is only a hint and does not fault on an address past the
        // object.
        const auto* bytes = static_cast<const char*> (object);
        for (size_t offset = 0; offset < size; offset += 64)
            __builtin_prefetch (bytes + offset);
    }

    void askForPoints (const juce::Array<XIO*>& points, int count)
    {
        // The extra 64 bytes ask for one step beyond a plain XIO, since the stored points are of
        // derived classes and can be larger.
        for (int i = 0; i < juce::jmin (count, points.size()); ++i)
            if (auto* point = points.getUnchecked (i))
                askForBytes (point, sizeof (XIO) + 64);
    }

    // Asked for once the points are there.
    void askForLinkLists (const juce::Array<XIO*>& points, int count)
    {
        // Calling begin() already reads the point itself, so this pays off only after askForPoints
        // has had time to bring the points in.
        for (int i = 0; i < juce::jmin (count, points.size()); ++i)
            if (auto* point = points.getUnchecked (i))
            {
                __builtin_prefetch (point->XgetOutputLinks().begin());
                __builtin_prefetch (point->XgetInOutSourceLinks().begin());
            }
    }

    // Asked for once the point's link lists are there.
    void askForLinks (const XIO* point)
    {
        // Walking the lists reads the link pointers that askForLinkLists requested; only the
        // links' own bytes are requested here.
        for (const auto* links : { &point->XgetOutputLinks(), &point->XgetInOutSourceLinks() })
            for (auto* link : *links)
                askForBytes (link, sizeof (XLink));
    }
}

XConnectivityComponent::~XConnectivityComponent()
{
    xclearPoints();
}

// The arrays hold plain pointers that this component owns, so each point is deleted before its
// slot is dropped. The counts are left alone: a caller that goes on using the component resets
// them itself.
void XConnectivityComponent::xclearPoints()
{
    for (auto* point : xinputPoints)
        delete point;
    for (auto* point : xoutputPoints)
        delete point;
    xinputPoints.clear();
    xoutputPoints.clear();
}

// Returns the component to an empty state. The tag tables go too, and with xnumKinds at 0 XloadXML
// matches no point element until XsetTagTables is called again.
void XConnectivityComponent::XobjectInitialize()
{
    xnumInputs = xnumOutputs = xinputOffset = xoutputOffset = 0;
    xoffsetsDone = false;
    xclearPoints();
    xinputTags = xoutputTags = xinOutTags = nullptr;
    xnumKinds = 0;
    XNamedComponent::XobjectInitialize();
}

// Only the pointers are kept, so the tables must outlive the component and any clone of it. A
// table may be null when the component has no points of that direction; one that is given needs a
// readable name in each of its first kinds entries.
void XConnectivityComponent::XsetTagTables (const char* const* inputTags, const char* const* outputTags,
                                            const char* const* inOutTags, int kinds)
{
    xinputTags = inputTags;
    xoutputTags = outputTags;
    xinOutTags = inOutTags;
    xnumKinds = kinds;
}

// Takes ownership of the point; null is ignored. The running count serves as both number and slot,
// so the first point gets 0 and the next 1. Array::set appends when the index is past the end and
// overwrites without deleting otherwise, so the count must equal the array size here.
void XConnectivityComponent::XappendInputPoint (XIO* point)
{
    if (point == nullptr)
        return;
    point->XsetParent (this);
    point->XsetNumber (xnumInputs);
    xinputPoints.set (xnumInputs++, point);
}

void XConnectivityComponent::XappendOutputPoint (XIO* point)
{
    if (point == nullptr)
        return;
    point->XsetParent (this);
    point->XsetNumber (xnumOutputs);
    xoutputPoints.set (xnumOutputs++, point);
}

void XConnectivityComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XNamedComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XConnectivityComponent*> (target);
    if (other == nullptr)
    {
        logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XobjectClone: Invalid object type!");
        return;
    }
    // The tables, counts and offset flag go over before the target rebuilds its points, so that
    // the rebuild can already read them. The tables themselves are shared, not copied.
    other->XsetTagTables (xinputTags, xoutputTags, xinOutTags, xnumKinds);
    other->xnumInputs = xnumInputs;
    other->xnumOutputs = xnumOutputs;
    other->xoffsetsDone = xoffsetsDone;
    other->XreConstructIOPointsFromDefinition();
    // Points are cloned in pairs by index into the points the target built for itself. An index
    // that lacks a point on either side is passed over, so no point is created here.
    for (int i = 0; i < xnumInputs; ++i)
        if (auto* mine = XgetInputPoint (i))
            if (auto* theirs = other->XgetInputPoint (i))
                mine->XobjectClone (theirs, deep);
    for (int i = 0; i < xnumOutputs; ++i)
        if (auto* mine = XgetOutputPoint (i))
            if (auto* theirs = other->XgetOutputPoint (i))
                mine->XobjectClone (theirs, deep);
}

bool XConnectivityComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XNamedComponent::XloadXMLAttribute (element))
        return false;
    // These counts matter to the older format only until the rebuild, and in the current format
    // XloadXML sets them to 0 and counts the points it stores.
    xnumInputs = XModelXml::XreadInt (element, "NUM_IN_IO", 0);
    xnumOutputs = XModelXml::XreadInt (element, "NUM_OUT_IO", 0);
    xoffsetsDone = XModelXml::XreadTrueFlag (element, "CH_OFFSET_DONE");
    xinputOffset = XModelXml::XreadInt (element, "IN_OFFSET", 0);
    xoutputOffset = XModelXml::XreadInt (element, "OUT_OFFSET", 0);
    return true;
}

bool XConnectivityComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XNamedComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // Zero counts, zero offsets and an unset flag are left out, as loading supplies the same
    // values for missing attributes.
    if (xnumInputs != 0 && ! XModelXml::XwriteAttribute (out, "NUM_IN_IO", xnumInputs))
        return false;
    if (xnumOutputs != 0 && ! XModelXml::XwriteAttribute (out, "NUM_OUT_IO", xnumOutputs))
        return false;
    if (xoffsetsDone && ! XModelXml::XwriteAttribute (out, "CH_OFFSET_DONE", "TRUE"))
        return false;
    if (xinputOffset != 0 && ! XModelXml::XwriteAttribute (out, "IN_OFFSET", xinputOffset))
        return false;
    return xoutputOffset == 0 || XModelXml::XwriteAttribute (out, "OUT_OFFSET", xoutputOffset);
}

bool XConnectivityComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The order of the requests follows the pointers: points first, then their link lists, then
    // each point's links just before it is saved. The base class writes its part in between, which
    // gives the first loads time to arrive.
    askForPoints (xinputPoints, xnumInputs);
    askForPoints (xoutputPoints, xnumOutputs);
    if (! XNamedComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    askForLinkLists (xinputPoints, xnumInputs);
    askForLinkLists (xoutputPoints, xnumOutputs);
    // A point that cannot be written fails the save: reporting success would
    // let a broken file replace the user's project.
    const auto save = [&] (XIO* point, int)
    {
        askForLinks (point);
        return point->XsaveXML (out, withSubRecords, optionValue, optionFlag);
    };
    // Inputs are written before outputs, each side in slot order. The current format stores no
    // index for the slot, so this order is what puts the points back in the same slots on loading.
    return forEachPoint (xinputPoints, xnumInputs, save) && forEachPoint (xoutputPoints, xnumOutputs, save);
}

// Loads the base part first, then the points in one of two formats. On failure the points stored
// so far stay in the arrays and remain owned by the component, so a false answer can leave it
// partly loaded.
bool XConnectivityComponent::XloadXML (const juce::XmlElement& element)
{
    if (! XNamedComponent::XloadXML (element))
        return false;

    // A single IN or OUT child selects the older format for the whole element. Its children do not
    // say which class a point has, so the points must exist before they are loaded.
    if (element.getChildByName ("IN") != nullptr || element.getChildByName ("OUT") != nullptr)
    {
        XreConstructIOPointsFromDefinition();
        const auto loadOld = [&] (const char* tag, const juce::Array<XIO*>& points, int count, const char* errorText,
                                  const char* mismatchText)
        {
            // Elements are matched to points by their order: the third IN element loads into input
            // slot 2. An element beyond the last point finds null and fails the load.
            int n = 0;
            for (auto* child : element.getChildWithTagNameIterator (tag))
            {
                auto* point = n < points.size() ? points.getUnchecked (n) : nullptr;
                const bool outputs = juce::String (tag) == "OUT";
                // An OUT element needs an output point. An IN element accepts any other direction,
                // since in-out points sit in the input array as well.
                if (point == nullptr || ! point->XloadXML (*child)
                    || (outputs ? point->XgetDirection() != XIO::XOUTPUT : point->XgetDirection() == XIO::XOUTPUT))
                {
                    logAtConnectivityComponent (XUtility::XLOG_ERROR, juce::String (errorText) + juce::String (n));
                    return false;
                }
                point->XsetNumber (n);
                ++n;
            }
            // Too few elements fail as well: with 4 points from the definition and 3 elements, n
            // ends at 3 and the load is refused.
            if (n != count)
            {
                logAtConnectivityComponent (XUtility::XLOG_ERROR, juce::String (mismatchText) + juce::String (count) + " vs " + juce::String (n));
                return false;
            }
            return true;
        };
        if (! loadOld ("IN", xinputPoints, xnumInputs, "XConnectivityComponent::XloadXML: Error loading OLD Input point #",
                       "XConnectivityComponent::XloadXML: Number of IO IN points not match with definition ")
            || ! loadOld ("OUT", xoutputPoints, xnumOutputs, "XConnectivityComponent::XloadXML: Error loading OLD Output point #",
                          "XConnectivityComponent::XloadXML: Number of IO OUT points not match with definition "))
            return false;
    }
    else
    {
        // Points left from an earlier load or from the definition are deleted first. The counts
        // restart at 0 because they serve as the next free slot below.
        xnumInputs = xnumOutputs = 0;
        xclearPoints();
        for (auto* child : element.getChildIterator())
        {
            // The point tags are ASCII: equal bytes are equal texts.
            const auto& tag = child->getTagName();
            // Keeps a raw pointer into the tag name, which stays valid because tag refers to the
            // child element's own string. A missing table matches nothing.
            const auto is = [text = tag.toRawUTF8()] (const char* const* tags, int k)
            { return tags != nullptr && std::strcmp (text, tags[k]) == 0; };
            int array = -1;   // 0 input, 1 output
            int direction = -1;
            // The first matching name decides both array and direction, and setting array ends the
            // search. An in-out name selects array 0 like an input but keeps its own direction for
            // the check further down.
            for (int k = 0; k < xnumKinds && array < 0; ++k)
            {
                if (is (xinputTags, k))
                    array = 0, direction = XIO::XINPUT;
                else if (is (xinOutTags, k))
                    array = 0, direction = XIO::XINOUT;
                else if (is (xoutputTags, k))
                    array = 1, direction = XIO::XOUTPUT;
            }
            // Children that are not points also pass through here, so an unknown tag or one
            // without DEF_ID is skipped and does not fail the load.
            if (array < 0 || ! child->hasAttribute ("DEF_ID"))
                continue;
            const int objectId = XModelXml::XreadInt (*child, "DEF_ID", 9999999);
            // Until the point is stored in an array nothing else deletes it, so each failing path
            // below has to do so before it returns.
            auto* object = XBaseObject::XcreateObject (objectId, this);
            auto* point = dynamic_cast<XIO*> (object);
            // An id naming a class of another kind would be stored as a point;
            // the bare point class writes no element of its own (its kinds
            // wrap it), so a file holding one could not be read back.
            // Nor does an untyped compilable point.
            if (point == nullptr || typeid (*point) == typeid (XIO)
                || (point->XasCompilableIO() != nullptr && point->XgetElementName().isEmpty()))
            {
                // The object is deleted through its base pointer, because the cast may have failed
                // and left point null. If nothing was created, deleting null does nothing.
                delete object;
                logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XloadXML: Cannot create IO point of DEF_ID "
                                                 + juce::String (objectId));
                return false;
            }
            if (! point->XloadXML (*child))
            {
                delete point;
                return false;
            }
            // A point whose direction is not the one its element names would
            // sit in the wrong array: its links would be registered at the
            // wrong ends, and it would be written back under another element.
            if (point->XgetDirection() != direction)
            {
                logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XloadXML: IO point direction does not match its element "
                                                 + tag);
                // The point has been loaded by now and may hold links, so it is taken off them
                // before it is deleted.
                point->XdisconnectAll();
                delete point;
                return false;
            }
            // Nor may a point that names its own element come from another one.
            if (const auto own = point->XgetElementName(); own.isNotEmpty() && own != tag)
            {
                logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XloadXML: IO point of DEF_ID " + juce::String (objectId)
                                                 + " is written as " + own + ", not " + tag);
                point->XdisconnectAll();
                delete point;
                return false;
            }
            if (array == 0)
                xinputPoints.set (xnumInputs++, point);
            else
                xoutputPoints.set (xnumOutputs++, point);
        }
    }

    // Runs after all points are loaded. The callback answers true each time so that the walk
    // reaches every output.
    forEachPoint (xoutputPoints, xnumOutputs, [] (XIO* point, int) { point->XremoveDuplicateOutputLinks(); return true; });
    // Numbering waits until both arrays are complete, because a point's channel depends on the
    // points before it.
    xnumberNetworkAudioPoints();
    if (! xoffsetsDone)
        XreConstructIOPointsFromDefinition();
    return true;
}

bool XConnectivityComponent::XsetModifiedRecursive (bool modified)
{
    // XsetModified touches this component's flag only and does not climb to the parents, so the
    // walk goes strictly downwards.
    bool changed = XsetModified (modified);
    // The call stands to the left of the || on purpose: the other way round, the first point that
    // changed would keep the remaining points from being visited.
    const auto walk = [&] (XIO* point, int) { changed = point->XsetModifiedRecursive (modified) || changed; return true; };
    forEachPoint (xinputPoints, xnumInputs, walk);
    forEachPoint (xoutputPoints, xnumOutputs, walk);
    return changed;
}

void XConnectivityComponent::XnoteModifiedRecursive (XModifiedNotes& notes)
{
    // The objects XsetModifiedRecursive clears, in its order.
    if (xmodified)
        notes.flagged.push_back (this);
    // Points are visited in the same order and within the same bounds as in XsetModifiedRecursive;
    // a change to one walk has to be made in the other, or the notes no longer name what gets
    // cleared.
    const auto note = [&] (XIO* point, int) { point->XnoteModifiedRecursive (notes); return true; };
    forEachPoint (xinputPoints, xnumInputs, note);
    forEachPoint (xoutputPoints, xnumOutputs, note);
}

void XConnectivityComponent::XdisconnectAll()
{
    const auto walk = [] (XIO* point, int) { point->XdisconnectAll(); return true; };
    forEachPoint (xinputPoints, xnumInputs, walk);
    forEachPoint (xoutputPoints, xnumOutputs, walk);
}

void XConnectivityComponent::XsetOwner (XComponent* owner)
{
    XNamedComponent::XsetOwner (owner);
    const auto walk = [owner] (XIO* point, int) { point->XsetOwner (owner); return true; };
    // The array size is passed as the count, so points beyond the current count get the new owner
    // too.
    forEachPoint (xinputPoints, xinputPoints.size(), walk);
    forEachPoint (xoutputPoints, xoutputPoints.size(), walk);
}

void XConnectivityComponent::XsetObjectID (int objectId)
{
    // The id is set before the points are rebuilt, so that the rebuild works from the new one.
    XNamedComponent::XsetObjectID (objectId);
    XreConstructIOPointsFromDefinition();
}

// Gives each side its own run of channels starting at 0. A channel is used up only when
// XsetDanteIndex answers true: if three points answer true, false, true, they are offered 0, 1 and
// 1.
void XConnectivityComponent::xnumberNetworkAudioPoints (bool stopAtMissing)
{
    for (auto* points : { &xinputPoints, &xoutputPoints })
    {
        int channel = 0;
        for (auto* point : *points)
        {
            if (point == nullptr)
            {
                // The break leaves only the current side; the other array is still numbered from
                // 0. Without the flag a gap is stepped over and uses no channel.
                if (stopAtMissing)
                    break;
                continue;
            }
            if (point->XsetDanteIndex (channel))
                ++channel;
        }
    }
}

bool XConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XreConstructIOPointsFromDefinition: Function NOT IMPLEMENTED");
    return false;
}

bool XConnectivityComponent::XcheckLoop (XComponent*, int, int)
{
    return true;
}

// Appends to labels without clearing it and treats a negative firstIndex as 0. The array receives
// addresses of strings held elsewhere, so they must not be used once the points are gone. Missing
// points add nothing, so a label's place in the array need not match the point's index.
void XConnectivityComponent::XgetInputLabels (int firstIndex, juce::Array<const juce::String*>& labels) const
{
    for (int i = juce::jmax (0, firstIndex); i < xnumInputs; ++i)
        if (auto* point = XgetInputPoint (i))
            labels.add (&point->XgetDisplayLabel());
}

void XConnectivityComponent::XgetOutputLabels (int firstIndex, juce::Array<const juce::String*>& labels) const
{
    for (int i = juce::jmax (0, firstIndex); i < xnumOutputs; ++i)
        if (auto* point = XgetOutputPoint (i))
            labels.add (&point->XgetDisplayLabel());
}

// A missing point is logged and answers false. When the point exists, its own answer is passed on
// without a log line here.
bool XConnectivityComponent::XconnectInputPoint (int index, XLink* link)
{
    if (auto* point = XgetInputPoint (index))
        return point->XaddInputLink (link);
    logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:" + juce::String (index)
                                     + " Available Points:" + juce::String (xinputPoints.size()));
    return false;
}

bool XConnectivityComponent::XconnectInOutDestPoint (int index, XLink* link)
{
    // The input array is the right place for an in-out point, whichever end of the link it forms.
    // A plain input at this index is refused by the direction check.
    auto* point = XgetInputPoint (index);
    if (point != nullptr && point->XgetDirection() == XIO::XINOUT)
        return point->XaddInOutDestLink (link);
    logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XconnectInOutDestPoint: Error conencting Output Point index:" + juce::String (index));
    return false;
}

bool XConnectivityComponent::XdisconnectInputPoint (int index, XLink* link)
{
    auto* point = XgetInputPoint (index);
    // A missing point and a link the point could not remove end in the same log line and the same
    // false.
    if (point != nullptr && point->XremoveInputLink (link))
        return true;
    logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:" + juce::String (index));
    return false;
}

bool XConnectivityComponent::XdisconnectOutputPoint (int index, XLink* link)
{
    auto* point = XgetOutputPoint (index);
    if (point != nullptr && point->XremoveOutputLink (link))
        return true;
    logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:" + juce::String (index));
    return false;
}

bool XConnectivityComponent::XdisconnectInOutSourcePoint (int index, XLink* link)
{
    auto* point = XgetInputPoint (index);
    // The direction is tested before the removal, so a plain input at this index keeps its links
    // untouched.
    if (point != nullptr && point->XgetDirection() == XIO::XINOUT && point->XremoveInOutSourceLink (link))
        return true;
    logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting InOut Source Point index:"
                                     + juce::String (index));
    return false;
}

bool XConnectivityComponent::XdisconnectInOutDestPoint (int index, XLink* link)
{
    auto* point = XgetInputPoint (index);
    if (point != nullptr && point->XgetDirection() == XIO::XINOUT && point->XremoveInOutDestLink (link))
        return true;
    logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting InOut Dest Point index:"
                                     + juce::String (index));
    return false;
}

// A point that fails is logged and remembered in result, but the walk goes on, so one broken link
// does not keep the other points from being connected again. Outputs are handled before inputs.
bool XConnectivityComponent::XreConnectComponentLinks()
{
    bool result = true;
    for (int i = 0; i < juce::jmin (xnumOutputs, xoutputPoints.size()); ++i)
        if (auto* point = xoutputPoints.getUnchecked (i))
            if (! point->XreConnectIOLinks())
            {
                logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XreConnectComponentLinks: Error conencting Output Point index:" + juce::String (i));
                result = false;
            }
    for (int i = 0; i < juce::jmin (xnumInputs, xinputPoints.size()); ++i)
        if (auto* point = xinputPoints.getUnchecked (i))
            if (! point->XreConnectIOLinks())
            {
                logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XreConnectComponentLinks: Error conencting Input Point index:" + juce::String (i));
                result = false;
            }
    return result;
}

// Connects this component's points after the links of copied, the component it was pasted from.
// Points are paired by index, and the id lists and the dx, dy offset are handed on unchanged to
// each point. False means that copied was null or at least one point failed; the others are still
// handled.
bool XConnectivityComponent::XreConnectComponentLinksFromPastedObjects (XConnectivityComponent* copied,
                                                                        const juce::Array<juce::uint16>& oldIds,
                                                                        const juce::Array<juce::uint16>& newIds, int dx, int dy)
{
    if (copied == nullptr)
        return false;
    bool result = true;
    // The smallest of both counts and both array sizes keeps the unchecked access in range: 4
    // copied outputs against 2 here give 2 pairs.
    const int outputs = juce::jmin (juce::jmin (copied->xnumOutputs, copied->xoutputPoints.size()), juce::jmin (xnumOutputs, xoutputPoints.size()));
    for (int i = 0; i < outputs; ++i)
    {
        auto* from = copied->xoutputPoints.getUnchecked (i);
        auto* to = xoutputPoints.getUnchecked (i);
        // Copied points without a connection have nothing to restore and do not count as failures.
        if (from != nullptr && to != nullptr && from->XisConnected() && ! to->XreConnectIOLinksFromPastedObjects (from, oldIds, newIds, dx, dy))
        {
            logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XreConnectComponentLinksFromPastedObjects: Error conencting Output Point index:" + juce::String (i));
            result = false;
        }
    }
    const int inputs = juce::jmin (juce::jmin (copied->xnumInputs, copied->xinputPoints.size()), juce::jmin (xnumInputs, xinputPoints.size()));
    for (int i = 0; i < inputs; ++i)
    {
        auto* from = copied->xinputPoints.getUnchecked (i);
        auto* to = xinputPoints.getUnchecked (i);
        if (from != nullptr && to != nullptr && from->XisConnected() && ! to->XreConnectIOLinksFromPastedObjects (from, oldIds, newIds, dx, dy))
        {
            logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XreConnectComponentLinksFromPastedObjects: Error conencting Input Point index:" + juce::String (i));
            result = false;
        }
    }
    return result;
}

XLink* XConnectivityComponent::XfindOutputLink (juce::uint16 componentId, int pointIndex, juce::uint16 destinationId,
                                                int destinationIndex) const
{
    // A link names its ends by component id and point index, so a query for another component
    // answers null before any point is looked at.
    if (componentId != XgetComponentID() || pointIndex >= xnumOutputs)
        return nullptr;
    auto* point = XgetOutputPoint (pointIndex);
    return point != nullptr ? point->XfindOutputLink (destinationId, destinationIndex) : nullptr;
}

XLink* XConnectivityComponent::XfindInOutSourceLink (juce::uint16 componentId, int pointIndex, juce::uint16 destinationId,
                                                     int destinationIndex) const
{
    // The index is checked against the input count, because in-out points are numbered among the
    // inputs.
    if (componentId != XgetComponentID() || pointIndex >= xnumInputs)
        return nullptr;
    auto* point = XgetInputPoint (pointIndex);
    return point != nullptr ? point->XfindInOutSourceLink (destinationId, destinationIndex) : nullptr;
}

// Answers true when no other output point objects to the name. The asking point is left out, so
// that its own links do not stand in the way; a null asking leaves none out.
bool XConnectivityComponent::XcheckLinkTagName (const juce::String& name, XIO* asking)
{
    for (int i = 0; i < juce::jmin (juce::jmin (xnumOutputs, xoutputPoints.size()), XMAX_POINTS_WALKED); ++i)
    {
        auto* point = xoutputPoints.getUnchecked (i);
        if (point == nullptr || point == asking)
            continue;
        if (point->XgetDirection() != XIO::XOUTPUT)
        {
            logAtConnectivityComponent (XUtility::XLOG_ERROR, "XIO::XcheckLinkTagName: Trying to check name tag for an input point");
            return false;
        }
        if (! point->XcheckLinkTagName (name))
            return false;
    }
    return true;
}

bool XConnectivityComponent::XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                       int& handleCounter)
{
    if (! XNamedComponent::XsaveDXF (out, origin, size, handleCounter))
        return false;
    // One box is shared by all points, while each point gets a fresh position, since XsaveDXF
    // takes both by reference.
    juce::Point<int> box (xwidth, xheight);
    // The drawing keeps its cap of 256 rows per side.
    for (int i = 0; i < juce::jmin (xnumInputs, XMAX_POINTS_WALKED); ++i)
        if (auto* point = XgetInputPoint (i))
        {
            // Rows are 10 units apart, and the vertical terms are subtracted from the origin. With
            // origin (0, 500), xx 100 and xy 50, input 2 is placed at (102, 393).
            juce::Point<int> at (origin.x + xx + 2, origin.y - xy - 37 - 10 * i);
            if (! point->XsaveDXF (out, at, box, handleCounter))
                return false;
        }
    for (int j = 0; j < juce::jmin (xnumOutputs, XMAX_POINTS_WALKED); ++j)
        if (auto* point = XgetOutputPoint (j))
        {
            // Outputs are placed from the far edge: with the same numbers and xwidth 80, output 0
            // is placed at (165, 413).
            juce::Point<int> at (origin.x + xx + xwidth - 15, origin.y - xy - 37 - 10 * j);
            if (! point->XsaveDXF (out, at, box, handleCounter))
                return false;
        }
    return true;
}

void XConnectivityComponent::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                                           bool countPrimary, int& primaryCounter, int& secondaryCounter)
{
    if (bomData == nullptr)
    {
        logAtConnectivityComponent (XUtility::XLOG_ERROR, "XConnectivityComponent::XfillBOMList: null bomData");
        return;
    }
    // The base class fills in the component's own part first; the points then add to the same
    // record.
    XNamedComponent::XfillBOMList (bomData, add, added, list, countPrimary, primaryCounter, secondaryCounter);
    xpointAdded = false;
    for (int i = 0; i < juce::jmin (xnumInputs, xinputPoints.size()); ++i)
        if (auto* point = xinputPoints.getUnchecked (i))
            point->XfillBOMList (xpointAdded ? nullptr : bomData, xpointAdded, xpointAdded, list, false, primaryCounter,
                                 secondaryCounter);
    // Written only when no input point set the flag, and it replaces any text already in the
    // field.
    if (! xpointAdded)
        bomData->destinationDescription = "None";
}

// Finds the output through which a signal entering at entryPoint leaves again. Type, group type,
// group index and number must all agree, so input 3 of a group leads to output 3 of the same
// group. Null means that nothing is passed through: the definition does not support it, the entry
// is not a point, or no output fits.
XIO* XConnectivityComponent::xpassThroughPoint (XComponent* entryPoint, XComponent* originPoint) const
{
    auto* definition = dynamic_cast<XConnectivityObjectDefinition*> (xdefinition);
    auto* entry = dynamic_cast<XIO*> (entryPoint);
    if (definition == nullptr || ! definition->XisPropagationSupported() || entry == nullptr)
        return nullptr;
    for (int i = 0; i < juce::jmin (xnumOutputs, xoutputPoints.size()); ++i)
    {
        auto* point = xoutputPoints.getUnchecked (i);
        // Leaving out the origin keeps the propagation from running through the point where it
        // started.
        if (point != nullptr && point != originPoint && point->XgetPointType() == entry->XgetPointType()
            && point->XgetGroupType() == entry->XgetGroupType() && point->XgetGroupIndex() == entry->XgetGroupIndex()
            && point->XgetNumber() == entry->XgetNumber())
            return point;
    }
    return nullptr;
}

bool XConnectivityComponent::XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                                   const juce::String& text, juce::String& message)
{
    if (! forward)
        return true;
    // Without a matching output the propagation simply ends here, which counts as success. Only a
    // refusal further along the chain answers false.
    auto* point = xpassThroughPoint (entryPoint, originPoint);
    return point == nullptr || point->XpropagateConnection (true, nullptr, originPoint, text, message);
}

bool XConnectivityComponent::XpropagateLabel (bool forward, XComponent* entryPoint, XComponent* originPoint, int reserved,
                                              const juce::String& text)
{
    if (! forward)
        return true;
    auto* point = xpassThroughPoint (entryPoint, originPoint);
    return point == nullptr || point->XpropagateLabel (true, point, originPoint, reserved, text);
}

bool XConnectivityComponent::XpropagateCheck (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                              const juce::String& text)
{
    // The parent is asked before the direction is looked at, so it takes part in backward checks
    // too, and its refusal ends the check before any point is tried.
    if (auto* parent = xgetParentAsComponent())
        if (! parent->XpropagateCheck (forward, entryPoint, originPoint, text))
            return false;
    if (! forward)
        return true;
    auto* point = xpassThroughPoint (entryPoint, originPoint);
    return point == nullptr || point->XpropagateCheck (true, nullptr, originPoint, text);
}
