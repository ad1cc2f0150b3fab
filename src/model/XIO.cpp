/*
 * Implements a connection point of a component: its number, type, direction and labels, and the
 * links that start or end at it. A link is owned by the point it starts from, in the output list
 * or the in-out source list, while the point it ends at only keeps a pointer to it. The add and
 * remove operations check the direction, record changes to owned links for undo, and then refresh
 * the connected state. Saving, drawing and the modified flag follow owned links only, so each link
 * is handled from its source. Labels and loop checks travel from point to link to the next point
 * or parent.
 */
#include "model/XIO.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XPropertyListInterface.h"
#include "model/XComponentPrompts.h"
#include "model/XConnectivityComponent.h"
#include "model/XContainerInterface.h"
#include "model/XLink.h"
#include "model/XModelXml.h"
#include "core/util/XClassStorage.h"
#include "core/util/XTypeCast.h"

namespace
{
    // The constant exists for its initialiser, which registers the class with the object factory
    // before objects are created by id.
    const bool registeredIO = XObjectFactory::XregisterClass<XIO> (XClassKey::XIO);

    void logAtIO (int level, const juce::String& text)
    {
        XUtility::XwriteLogString (level, text);
    }

    // Action codes handed to XpushUndoBuffer by xrecordAdded and xrecordRemoved.
    constexpr int undoAdded = 1;
    constexpr int undoRemoved = 3;
}

namespace
{
    // The region is made on the first call, so an allocation during static initialisation of
    // another source file finds it ready. It is held by reference, so nothing here destroys it at
    // exit while points may still be released into it.
    XClassStorage::Region& pointModelRegion()
    {
        static auto& made = XClassStorage::XmakeRegion();
        return made;
    }
}

void* XIO::operator new (std::size_t size)
{
    return XClassStorage::Xallocate (pointModelRegion(), size);
}

// The size has to be the one given to operator new, which is why the sized form of delete is
// declared.
void XIO::operator delete (void* block, std::size_t size)
{
    XClassStorage::Xrelease (pointModelRegion(), block, size);
}

// Only links that start here are deleted. xinputLink and xinOutDestLinks belong to their source
// points, and deleting them here would free them twice.
XIO::~XIO()
{
    for (auto* link : xoutputLinks)
        delete link;
    for (auto* link : xinOutSourceLinks)
        delete link;
}

// The lists are emptied without deleting their links, so the point must own none when this runs.
// Slot -1 stands for no card slot, as 0 is a possible index.
void XIO::XobjectInitialize()
{
    xpointType = xdirection = xnumber = xgroupType = xgroupIndex = xtypeOrdinal = 0;
    xcardSlot = -1;
    xconnected = false;
    xlabel.clear();
    xdefaultLabel.clear();
    xoutputLinks.clear();
    xinOutSourceLinks.clear();
    xinOutDestLinks.clear();
    xinputLink = nullptr;
    XnoteConnectionChange();
    XComponent::XobjectInitialize();
}

// Copies the point's own values and, for a deep copy, the links that start here. Links that end
// here are not copied, because they belong to other points. The connected flag is taken over as it
// is and not worked out from the copy's own links.
void XIO::XobjectClone (XBaseObject* target, bool deep)
{
    XComponent::XobjectClone (target, deep);
    auto* point = dynamic_cast<XIO*> (target);
    if (point == nullptr)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XobjectClone: Invalid object type!");
        return;
    }
    point->xpointType = xpointType;
    point->xdirection = xdirection;
    point->xnumber = xnumber;
    point->xlabel = xlabel;
    point->xdefaultLabel = xdefaultLabel;
    point->xtypeOrdinal = xtypeOrdinal;
    point->xgroupType = xgroupType;
    point->xgroupIndex = xgroupIndex;
    point->xcardSlot = xcardSlot;
    point->xconnected = xconnected;
    // The copy's direction and links were set here, not through the
    // operations that note a change.
    XnoteConnectionChange();
    if (! deep)
        return;
    // Each new link is created with the copied point as its creator argument and put straight into
    // the list. This goes round XaddOutputLink and XaddInOutSourceLink, so no undo record is made.
    // An object that is not a link is deleted and skipped, and the rest are still copied.
    const auto copyList = [&] (const juce::Array<XLink*>& from, juce::Array<XLink*>& to)
    {
        for (auto* link : from)
        {
            auto* object = XBaseObject::XcreateObject (XgetLinkObjectID(), point);
            auto* copy = dynamic_cast<XLink*> (object);
            if (copy == nullptr)
            {
                delete object;
                continue;
            }
            link->XobjectClone (copy, deep);
            to.add (copy);
        }
    };
    copyList (xoutputLinks, point->xoutputLinks);
    copyList (xinOutSourceLinks, point->xinOutSourceLinks);
}

bool XIO::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XComponent::XloadXMLAttribute (element))
        return false;
    // Type and direction fall back to the values the point already has, the other numbers to 0. A
    // point prepared as an output therefore stays one when the element has no IO attribute.
    xpointType = XModelXml::XreadInt (element, "PT", xpointType);
    xdirection = XModelXml::XreadInt (element, "IO", xdirection);
    xnumber = XModelXml::XreadInt (element, "NU", 0);
    xgroupType = XModelXml::XreadInt (element, "GT", 0);
    xgroupIndex = XModelXml::XreadInt (element, "GI", 0);
    xlabel = XModelXml::XreadText (element, "LBL", {});
    xdefaultLabel = XModelXml::XreadText (element, "BLBL", {});
    return true;
}

// The attributes are read first because the direction decides which list the LNK children go into.
// An input point ignores such children. On failure the links added so far stay with the point,
// which deletes them in its destructor.
bool XIO::XloadXML (const juce::XmlElement& element)
{
    if (! XloadXMLAttribute (element))
        return false;
    if (xdirection != XOUTPUT && xdirection != XINOUT)
        return true;
    for (auto* child : element.getChildWithTagNameIterator ("LNK"))
    {
        auto* object = XBaseObject::XcreateObject (XgetLinkObjectID(), this);
        auto* link = dynamic_cast<XLink*> (object);
        if (link == nullptr || ! link->XloadXML (*child))
        {
            // The new link has no owner until it is added, so it is deleted here; deleting null is
            // harmless when nothing was created.
            delete object;
            logAtIO (XUtility::XLOG_ERROR, "XIO::XloadXML: Error loading OLD Link for point #" + juce::String (xnumber));
            return false;
        }
        const bool added = xdirection == XOUTPUT ? XaddOutputLink (link) : XaddInOutSourceLink (link);
        if (! added)
        {
            delete link;
            logAtIO (XUtility::XLOG_ERROR, "XIO::XloadXML: Error Adding OLD Link for point #" + juce::String (xnumber));
            return false;
        }
    }
    return true;
}

// Writes the attributes, closes the start tag and then writes the links that start here. Links
// that end here are left to their source points, otherwise each would be saved twice. The
// element's end tag is not written by this method.
bool XIO::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    if (! XwriteXMLAttributes (out, optionValue, optionFlag) || ! XwriteXmlBytes (out, ">"))
        return false;
    for (auto* link : xoutputLinks)
        if (! link->XsaveXML (out, withSubRecords, optionValue, optionFlag))
            return false;
    for (auto* link : xinOutSourceLinks)
        if (! link->XsaveXML (out, withSubRecords, optionValue, optionFlag))
            return false;
    return true;
}

// Empty labels and zero values are left out. The type ordinal, card slot and connected flag are
// not written here, and XloadXMLAttribute does not read them.
bool XIO::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    if (xlabel.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "LBL", xlabel))
        return false;
    if (xdefaultLabel.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "BLBL", xdefaultLabel))
        return false;
    // Each name written as a literal: every point of a schematic writes these.
    return (xgroupType == 0 || XModelXml::XwriteAttribute (out, "GT", xgroupType))
        && (xgroupIndex == 0 || XModelXml::XwriteAttribute (out, "GI", xgroupIndex))
        && (xpointType == 0 || XModelXml::XwriteAttribute (out, "PT", xpointType))
        && (xdirection == 0 || XModelXml::XwriteAttribute (out, "IO", xdirection))
        && (xnumber == 0 || XModelXml::XwriteAttribute (out, "NU", xnumber));
}

bool XIO::XsetModifiedRecursive (bool modified)
{
    bool changed = XsetModified (modified);
    // The call stands before the || on purpose: with changed first, short-circuiting would skip
    // the remaining links once one object had changed.
    for (auto* link : xoutputLinks)
        changed = link->XsetModified (modified) || changed;
    for (auto* link : xinOutSourceLinks)
        changed = link->XsetModified (modified) || changed;
    return changed;
}

// Gathers the flagged ones among the same objects that XsetModifiedRecursive covers: this point
// and the links that start here. The notes hold plain pointers, so they are valid only while those
// objects live.
void XIO::XnoteModifiedRecursive (XModifiedNotes& notes)
{
    if (xmodified)
        notes.flagged.push_back (this);
    for (auto* link : xoutputLinks)
        if (link->XisModified())
            notes.flagged.push_back (link);
    for (auto* link : xinOutSourceLinks)
        if (link->XisModified())
            notes.flagged.push_back (link);
}

// Passes the question to the direct parent and returns that parent's own parent component, not the
// direct parent itself. The undo code looks for its container there.
XComponent* XIO::XgetParentComponent()
{
    if (auto* parent = xgetParentAsComponent())
        return parent->XgetParentComponent();
    return nullptr;
}

void XIO::XsetOwner (XComponent* owner)
{
    XComponent::XsetOwner (owner);
    for (auto* link : xoutputLinks)
        link->XsetOwner (owner);
    for (auto* link : xinOutSourceLinks)
        link->XsetOwner (owner);
}

// Detaches and releases the links at both ends of the point. Owned links go first, then links
// owned by other points, which must also leave their source's list. A link taken by the undo
// buffer is kept alive; the others are deleted.
void XIO::XdisconnectAll()
{
    // The loops run over copies, because detaching a link can change the member lists. After the
    // loops these copies may hold pointers to deleted links, so they are only compared by address
    // from then on and must not be dereferenced.
    const auto outputs = xoutputLinks;
    const auto sources = xinOutSourceLinks;
    for (auto* link : outputs)
    {
        link->XdisconnectAll();
        xoutputLinks.removeAllInstancesOf (link);
        xdeleteUnlessHeld (link);
    }
    for (auto* link : sources)
    {
        link->XdisconnectAll();
        xinOutSourceLinks.removeAllInstancesOf (link);
        xdeleteUnlessHeld (link);
    }
    // A link that ends here leaves its source point too, and then has no
    // owner left: it is deleted unless the undo buffer took it.
    const auto releaseIncoming = [this] (XLink* link)
    {
        // The source is read before the link is disconnected, so the lookup does not depend on
        // what disconnecting changes in the link.
        auto* source = dynamic_cast<XIO*> (link->XgetParent());
        link->XdisconnectAll();
        if (source != nullptr && source != this)
        {
            // The check avoids the error that XremoveOutputLink logs for a link that has already
            // left the list. Going through the remove operation also gives the undo record, and
            // with it the held mark that xdeleteUnlessHeld tests next.
            if (source->xoutputLinks.contains (link))
                source->XremoveOutputLink (link);
            if (source->xinOutSourceLinks.contains (link))
                source->XremoveInOutSourceLink (link);
        }
        xdeleteUnlessHeld (link);
    };
    xoutputLinks.clear();
    xinOutSourceLinks.clear();
    // Read after the loops: a link of this point that ended here is gone already.
    if (auto* input = xinputLink; input != nullptr && ! outputs.contains (input) && ! sources.contains (input))
        releaseIncoming (input);
    xinputLink = nullptr;
    // Copied again, since releasing a link may take it out of xinOutDestLinks during the loop.
    const auto destinations = xinOutDestLinks;
    for (auto* link : destinations)
        if (! outputs.contains (link) && ! sources.contains (link))
            releaseIncoming (link);
    xinOutDestLinks.clear();
    xupdateConnected();
}

// --- link lists ------------------------------------------------------------------------------------

XContainerInterface* XIO::xgetRecordingContainer()
{
    auto* container = XcachedDynamicCast<XContainerInterface> (XgetParentComponent());
    return container != nullptr && container->XisUndoable() ? container : nullptr;
}

// Called before the link enters the list. The undo group is started in any case, but the record is
// pushed only outside loading and undoing, so that neither reading a file nor an undo step fills
// the buffer with its own changes.
void XIO::xrecordAdded (XLink* link)
{
    if (auto* container = xgetRecordingContainer())
    {
        container->XstartUndoGroup();
        if (! container->XisLoading() && ! container->XisUndoing())
            container->XpushUndoBuffer (undoAdded, link);
    }
}

// Must run before the link is deleted: the push marks it as held, and that mark makes
// xdeleteUnlessHeld spare it. While loading or undoing nothing is pushed, so no mark is set here.
void XIO::xrecordRemoved (XLink* link)
{
    if (auto* container = xgetRecordingContainer())
    {
        container->XstartUndoGroup();
        if (! container->XisLoading() && ! container->XisUndoing())
            container->XpushUndoBuffer (undoRemoved, link);   // sets the held mark
    }
}

// Has to follow each change of the four link members, since xconnected is a stored result and not
// worked out on reading. One link in any of them is enough to make the point connected.
void XIO::xupdateConnected()
{
    XnoteConnectionChange();
    xconnected = xinputLink != nullptr || ! xoutputLinks.isEmpty() || ! xinOutSourceLinks.isEmpty()
              || ! xinOutDestLinks.isEmpty();
}

// XisRemoved tells that the undo buffer holds the link, which may then be put back later; deleting
// it would leave the buffer with a dangling pointer.
void XIO::xdeleteUnlessHeld (XLink* link)
{
    if (link != nullptr && ! link->XisRemoved())
        delete link;
}

// On true the point owns the link; on false it stays with the caller, who has to delete it, as
// XloadXML does. A link already in the list also gives true, but without a second undo record.
bool XIO::XaddOutputLink (XLink* link)
{
    const juce::String n (xnumber);
    if (xdirection != XOUTPUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XaddOutputLink: Wrong point type cannot add output to input point: " + n);
        return false;
    }
    // A link marked as an in-out connection resolves its source among the
    // in-out points: kept here it would be registered at the wrong ends.
    if (link == nullptr || link->XgetInOut() != 0)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XaddOutputLink: In-out link cannot be added to output point: " + n);
        return false;
    }
    if (xoutputLinks.contains (link))
    {
        logAtIO (XUtility::XLOG_WARNING, "XIO::XaddOutputLink: IO point already has the link added to point: " + n);
        return true;
    }
    xrecordAdded (link);
    xoutputLinks.add (link);
    xupdateConnected();
    return true;
}

// The counterpart of XaddOutputLink for in-out points, with the same ownership: the link belongs
// to the point on true and to the caller on false.
bool XIO::XaddInOutSourceLink (XLink* link)
{
    const juce::String n (xnumber);
    if (xdirection != XINOUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XaddInOutSourceLink: Wrong point type cannot add INOUT link to point: " + n);
        return false;
    }

    if (xinOutSourceLinks.contains (link))
    {
        logAtIO (XUtility::XLOG_WARNING, "XIO::XaddInOutSourceLink: IO point already has the link added to point: " + n);
        return true;
    }
    xrecordAdded (link);
    xinOutSourceLinks.add (link);
    xupdateConnected();
    return true;
}

// Registers the link at its receiving end, without ownership and without an undo record, which is
// made at the source. Both input and in-out points are accepted. Only one link fits: adding the
// same one again succeeds, while a different one is refused until the first is removed.
bool XIO::XaddInputLink (XLink* link)
{
    const juce::String n (xnumber);
    if (xdirection == XOUTPUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XaddInputLink: Wrong point type cannot add input link pointer to point: " + n);
        return false;
    }
    if (xinputLink != nullptr && xinputLink != link)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XaddInputLink: Input alrady connected, cannot add link: " + n);
        return false;
    }
    xinputLink = link;
    xupdateConnected();
    return true;
}

// Unlike the single input link, an in-out point can be the destination of several links. They are
// only referenced here, so no undo record is made.
bool XIO::XaddInOutDestLink (XLink* link)
{
    const juce::String n (xnumber);
    if (xdirection != XINOUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XaddInOutDestLink: Wrong point type cannot add INOUT link to point: " + n);
        return false;
    }
    if (xinOutDestLinks.contains (link))
    {
        logAtIO (XUtility::XLOG_WARNING, "XIO::XaddInOutDestLink: IO point already has the link added to point: " + n);
        return true;
    }
    xinOutDestLinks.add (link);
    xupdateConnected();
    return true;
}

// Takes the link out of the list but does not delete it. Afterwards it belongs to the undo buffer
// if it was recorded, otherwise to the caller, who can pass it to xdeleteUnlessHeld.
bool XIO::XremoveOutputLink (XLink* link)
{
    const juce::String n (xnumber);
    if (xdirection != XOUTPUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XremoveOutputLink: Wrong point type cannot remote output to input point: " + n);
        return false;
    }
    if (! xoutputLinks.contains (link))
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XremoveOutputLink: Cannot remove output link for point: " + n);
        return false;
    }
    xrecordRemoved (link);
    xoutputLinks.removeAllInstancesOf (link);
    xupdateConnected();
    return true;
}

// As with XremoveOutputLink, the link is recorded and leaves the list but is not deleted.
bool XIO::XremoveInOutSourceLink (XLink* link)
{
    const juce::String n (xnumber);
    if (xdirection != XINOUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XremoveInOutSourceLink: Wrong point type cannot remote output to input point: " + n);
        return false;
    }
    if (! xinOutSourceLinks.contains (link))
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XremoveInOutSourceLink: Cannot remove output link for point: " + n);
        return false;
    }
    xrecordRemoved (link);
    xinOutSourceLinks.removeAllInstancesOf (link);
    xupdateConnected();
    return true;
}

// Clears the pointer only when it is this very link, so a late call for an old link cannot drop a
// newer connection.
bool XIO::XremoveInputLink (XLink* link)
{
    const juce::String n (xnumber);
    if (xdirection == XOUTPUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XremoveInputLink: Wrong point type cannot remove input to output point: " + n);
        return false;
    }
    if (xinputLink == nullptr || xinputLink != link)
    {
        logAtIO (XUtility::XLOG_WARNING, "XIO::XremoveInputLink: Cannot remove input link for point : " + n);
        return false;
    }
    xinputLink = nullptr;
    xupdateConnected();
    return true;
}

// Drops a reference only; the link itself remains with its source point.
bool XIO::XremoveInOutDestLink (XLink* link)
{
    const juce::String n (xnumber);
    if (xdirection != XINOUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XremoveInOutDestLink: Wrong point type cannot remote output to input point: " + n);
        return false;
    }
    if (! xinOutDestLinks.contains (link))
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XremoveInOutDestLink: Cannot remove output link for point: " + n);
        return false;
    }
    xinOutDestLinks.removeAllInstancesOf (link);
    xupdateConnected();
    return true;
}

// --- other operations ------------------------------------------------------------------------------

void XIO::XaddListener (XIOListener* listener)
{
    xlisteners.add (listener);
}

void XIO::XremoveListener (XIOListener* listener)
{
    xlisteners.remove (listener);
}

void XIO::xcallListeners (const std::function<void (XIOListener&)>& call)
{
    xlisteners.XforEachLastToFirst (call);
}

// Links store the numbers of their end points, so a new number must reach them too, or searches by
// destination index would miss them. When a point goes from 3 to 5, links ending here get
// destination index 5 and links starting here get source index 5.
void XIO::XsetNumber (int n)
{
    if (n == xnumber)
        return;
    xnumber = n;
    if (xinputLink != nullptr)
        xinputLink->XsetDestinationIndex (n);
    for (auto* link : xinOutDestLinks)
        link->XsetDestinationIndex (n);
    for (auto* link : xoutputLinks)
        link->XsetSourceIndex (n);
    for (auto* link : xinOutSourceLinks)
        link->XsetSourceIndex (n);
}

juce::uint16 XIO::XgetParentComponentID() const
{
    auto* parent = XgetParent();
    return parent != nullptr ? parent->XgetComponentID() : (juce::uint16) 0;
}

XConnectivityComponent* XIO::XgetParentConnectivityComponent() const
{
    return dynamic_cast<XConnectivityComponent*> (XgetParent());
}

// Compares the stored destination id and index, not pointers, so it does not need the destination
// point object. Points other than outputs give null without a log line.
XLink* XIO::XfindOutputLink (juce::uint16 destinationId, int destinationIndex) const
{
    if (xdirection != XOUTPUT)
        return nullptr;
    for (auto* link : xoutputLinks)
        if (link->XgetDestinationID() == destinationId && link->XgetDestinationIndex() == destinationIndex)
            return link;
    return nullptr;
}

XLink* XIO::XfindInOutSourceLink (juce::uint16 destinationId, int destinationIndex) const
{
    if (xdirection != XINOUT)
        return nullptr;
    for (auto* link : xinOutSourceLinks)
        if (link->XgetDestinationID() == destinationId && link->XgetDestinationIndex() == destinationIndex)
            return link;
    return nullptr;
}

// Compares the destination point object itself, in contrast to the searches by id and index. Only
// the output list is searched.
XLink* XIO::XfindLinkToPoint (XIO* point) const
{
    if (xdirection == XINPUT || point == nullptr)
        return nullptr;
    for (auto* link : xoutputLinks)
        if (link->XgetDestinationPoint() == point)
            return link;
    return nullptr;
}

// Gives the name of the first tagged link in list order. When the result is false, name is left as
// it was passed in.
bool XIO::XhasLinkTag (juce::String& name)
{
    if (xdirection != XOUTPUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XhasLinkTag: Trying to check name tag for an input point");
        return false;
    }
    for (auto* link : xoutputLinks)
        if (link->XisTagged())
        {
            name = link->XgetTagName();
            return true;
        }
    return false;
}

// Renames links that are already tagged and leaves untagged ones alone. An output without tagged
// links still gives true.
bool XIO::XapplyLinkTagName (const juce::String& name)
{
    if (xdirection != XOUTPUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XapplyLinkTagName: Trying to modify name tag for an input point");
        return false;
    }
    for (auto* link : xoutputLinks)
        if (link->XisTagged())
            link->XsetLinkTag (true, name);
    return true;
}

// True means that no tagged link of this output uses the name. The comparison is exact, including
// upper and lower case. False can also mean that the point is not an output.
bool XIO::XcheckLinkTagName (const juce::String& name)
{
    if (xdirection != XOUTPUT)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XcheckLinkTagName: Trying to check name tag for an input point");
        return false;
    }
    for (auto* link : xoutputLinks)
        if (link->XisTagged() && link->XgetTagName() == name)
            return false;
    return true;
}

// --- drawing and bill of materials ---------------------------------------------------------------

bool XIO::XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter)
{
    if (! XwriteDXFEntities (out, origin, size, handleCounter, 0xFF000000u))
        return false;
    for (auto* link : xoutputLinks)
        if (! link->XsaveDXF (out, origin, size, handleCounter))
            return false;
    for (auto* link : xinOutSourceLinks)
        if (! link->XsaveDXF (out, origin, size, handleCounter))
            return false;
    return true;
}

// The colour argument is ignored and xdxfColour used instead. The label goes to the left of the
// origin for an output and to the right otherwise: with origin.x 100 and size.x 40, x is 58 for an
// output and 115 for the others.
bool XIO::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                             int& handleCounter, juce::uint32)
{
    const bool output = xdirection == XOUTPUT;
    const int x = output ? origin.x - size.x - 2 : origin.x + 15;
    return XDXFWriter::XwriteDXFMText (out, handleCounter, XgetDisplayLabel(), size.x, 6, 5.0f, output ? 6 : 4,
                                       xdxfColour, x, origin.y - 1);
}

// The position in the table is the point type, so entries must not be reordered. Some names occur
// more than once, such as "Audio" for 0 and 4, so a name cannot be turned back into a type. A type
// outside the table gives an empty string.
juce::String XIO::XgetPointTypeName (int pointType)
{
    static const char* const names[] = { "Audio", "Logic", "Dante", "Net Logic", "Audio", "Logic", "Control",
                                          "Net Control", "Control", "Network", "RS232", "RS485", "POT", "Dante Detail",
                                          "H/W Audio", "H/W Logic", "H/W Control", "Controller Logic", "Controller Numeric",
                                          "Controller Byte Stream", "USB" };
    return juce::isPositiveAndBelow (pointType, (int) std::size (names)) ? juce::String (names[pointType]) : juce::String();
}

// Walks back along the links that end here and describes this point in one record per link. With
// create false the first link uses the caller's record and each further link gets a new one: three
// links make two new records. With create true all records are made here, and bomData must be
// null.
void XIO::XfillBOMList (XBOMData* bomData, bool create, bool& added, juce::Array<XBOMData*>& list,
                        bool countPrimary, int& primaryCounter, int& secondaryCounter)
{
    if (create && bomData != nullptr)
    {
        logAtIO (XUtility::XLOG_ERROR, "XIO::XfillBOMList: bomData should be null");
        return;
    }
    juce::Array<XLink*> incoming;
    if (xinputLink != nullptr)
        incoming.add (xinputLink);
    incoming.addArray (xinOutDestLinks);
    // Numbers count from 0 inside but from 1 in the text: point 0 of type 0 reads "Input
    // 1(Audio)".
    const auto description = "Input " + juce::String (xnumber + 1) + "(" + XgetPointTypeName (xpointType) + ")";
    for (auto* link : incoming)
    {
        auto* record = bomData;
        if (create)
            record = new XBOMData();
        if (record == nullptr)
            return;
        record->destinationDescription = description;
        link->XfillBOMList (record, create, added, list, countPrimary, primaryCounter, secondaryCounter);
        // A new record that the link did not put into the list has no other owner here, so it is
        // deleted. The caller's own record is never deleted.
        if (create && ! list.contains (record))
            delete record;
        bomData = nullptr;
        create = true;   // one record per further link
    }
}

// --- labels ------------------------------------------------------------------------------------------

bool XIO::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // Editing needs both flags. Property 74 is offered for outputs only and starts empty, because
    // it is a text to send forward and not a stored value.
    const bool readOnly = ! flagA || ! flagB;
    list.XaddProperty (73, readOnly, xlabel);
    if (xdirection == XOUTPUT)
        list.XaddProperty (74, readOnly, juce::String());
    return true;
}

// Runs three walks in a fixed order: the connection walk may refuse, then the label is set, then
// the check walk runs. Asking first means that a refusal shows its message and returns before the
// label walk starts. The results of the other two walks are not used.
bool XIO::XapplyLabelThroughWalks (const juce::String& text, bool forward)
{
    juce::String message;
    if (! XpropagateConnection (forward, this, this, text, message))
    {
        XComponentPrompts::XshowWarningOkCancelBox (message);
        return false;
    }
    XpropagateLabel (forward, this, this, 0, text);
    XpropagateCheck (forward, this, this, text);
    XrequestRefresh();
    XmarkModified (true);
    return true;
}

// Property 73 labels without going forward, so of the points only this one is set here. Property
// 74 also sends the text along the output links.
bool XIO::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (propertyId == 73)
        return XapplyLabelThroughWalks (value.toString(), false);
    if (propertyId == 74 && xdirection == XOUTPUT)
        return XapplyLabelThroughWalks (value.toString(), true);
    return XComponent::XsetPropertyValue (propertyId, value);
}

// A non-null entryPoint means the parent is asked first; links are handed null instead. The first
// refusal stops the walk, and message is handed down so that the refusing object can fill it.
bool XIO::XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text,
                                juce::String& message)
{
    if (entryPoint != nullptr)
        if (auto* parent = xgetParentAsComponent())
            if (! parent->XpropagateConnection (forward, entryPoint, originPoint, text, message))
                return false;
    if (forward && xdirection == XOUTPUT)
        for (auto* link : xoutputLinks)
            if (! link->XpropagateConnection (forward, nullptr, originPoint, text, message))
                return false;
    return true;
}

// Sets the label here, then carries it on when forward is true. An output passes it to the
// destination point of each link; other points hand it to their parent, with themselves as the
// entry point. So from output A linked to input B, both get the text, and B's parent is called
// next.
bool XIO::XpropagateLabel (bool forward, XComponent*, XComponent* originPoint, int reserved, const juce::String& text)
{
    xlabel = text;
    if (! forward)
        return true;
    if (xdirection == XOUTPUT)
    {
        for (auto* link : xoutputLinks)
            if (auto* destination = link->XgetDestinationPoint())
                if (destination->XpropagateLabel (true, destination, originPoint, reserved, text))
                    destination->XrequestRefresh();
        return true;
    }
    if (auto* parent = xgetParentAsComponent())
        return parent->XpropagateLabel (true, this, originPoint, reserved, text);
    return true;
}

// Takes the same path as XpropagateConnection but runs after the labels are set and carries no
// message.
bool XIO::XpropagateCheck (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text)
{
    if (entryPoint != nullptr)
        if (auto* parent = xgetParentAsComponent())
            if (! parent->XpropagateCheck (forward, entryPoint, originPoint, text))
                return false;
    if (forward && xdirection == XOUTPUT)
        for (auto* link : xoutputLinks)
            if (! link->XpropagateCheck (forward, nullptr, originPoint, text))
                return false;
    return true;
}

// An output follows its links to the destination components, while other points hand the question
// to the parent module. The start component, pass id and value travel unchanged, and the first
// false ends the walk and is returned. A missing module or destination counts as true.
bool XIO::XcheckLoop (XComponent* startComponent, int passId, int value)
{
    if (xdirection != XOUTPUT)
    {
        auto* module = dynamic_cast<XConnectivityComponent*> (xgetParentAsComponent());
        return module == nullptr || module->XcheckLoop (startComponent, passId, value);
    }
    for (auto* link : xoutputLinks)
        if (link != nullptr)
            if (auto* destination = link->XgetDestinationComponent())
                if (! destination->XcheckLoop (startComponent, passId, value))
                    return false;
    return true;
}
