// XIO: making, removing and restoring links as a whole, on both ends.
#include "core/util/XUtility.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"

namespace
{
    void logAtIOLinking (int level, const juce::String& text)
    {
        XUtility::XwriteLogString (level, text);
    }
}

// Shared body of the four create methods. inOut picks the owning list and the listener call, and
// sourceId must be the ID of this point's parent. The link is made, connected at its destination,
// positioned, added to this point's list and only then announced. Each failure returns null and
// leaves no link object behind.
XLink* XIO::xcreate (const char* operation, int inOut, juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId,
                     int destinationIndex, XBaseObject* templateLink, bool needsTemplate, int dx, int dy)
{
    const juce::String op (operation);
    auto* parent = XgetParent();
    if (parent == nullptr || parent->XgetComponentID() != sourceId)
    {
        logAtIOLinking (XUtility::XLOG_ERROR, op + ": Cannot Add link. Expected Comp ID : " + juce::String (sourceId));
        return nullptr;
    }
    // Stays null when templateLink is null or no link. That is fine for a plain create, but with
    // needsTemplate set it skips the creation below and ends in the "Cannot create link object"
    // error.
    auto* source = dynamic_cast<XLink*> (templateLink);
    XLink* link = nullptr;
    if (! needsTemplate || source != nullptr)
    {
        auto* object = XBaseObject::XcreateObject (XgetLinkObjectID(), this);
        link = dynamic_cast<XLink*> (object);
        if (link == nullptr)
            delete object;
    }
    if (link == nullptr)
    {
        logAtIOLinking (XUtility::XLOG_ERROR, op + ": Cannot create link object");
        return nullptr;
    }

    // A destination that refuses the link (an input that already holds one)
    // would leave it in this point's list unregistered, and such a file could
    // never be opened again: the new link is dropped instead.
    if (! link->XinitializeNewLink (inOut, sourceId, sourceIndex, destinationId, destinationIndex))
    {
        delete link;
        return nullptr;
    }
    // Has to follow XinitializeNewLink, which sets the routing kind to 0 and would wipe the kind
    // and bend count copied from the template.
    if (source != nullptr)
        source->XcopyPositionWithOffset (link, dx, dy);

    const bool added = inOut != 0 ? XaddInOutSourceLink (link) : XaddOutputLink (link);
    if (! added)
    {
        // The destination has already accepted the link at this point, so it must let go of it
        // before the object is deleted, or it would keep a dangling pointer.
        link->XdisconnectAll();
        delete link;
        return nullptr;
    }
    // Listeners run once both ends hold the link, so a view that looks it up from here finds it in
    // the list.
    xcallListeners ([&] (XIOListener& l)
    {
        if (inOut != 0)
            l.XIONewInputAndOutputSourceLinkCreatedHandler (link, sourceId, sourceIndex, destinationId, destinationIndex);
        else
            l.XIONewOutputSourceLinkCreatedHandler (link, sourceId, sourceIndex, destinationId, destinationIndex);
    });
    XmarkModified (true);
    return link;
}

XLink* XIO::XcreateNewOutputLink (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId, int destinationIndex)
{
    return xcreate ("XIO::XcreateNewOutputLink", 0, sourceId, sourceIndex, destinationId, destinationIndex, nullptr, false, 0, 0);
}

XLink* XIO::XcreateNewInputAndOutputSourceLink (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId,
                                                int destinationIndex)
{
    return xcreate ("XIO::XcreateNewInputAndOutputSourceLink", 1, sourceId, sourceIndex, destinationId, destinationIndex,
                    nullptr, false, 0, 0);
}

XLink* XIO::XcreateNewOutputLinkWithExistingPosition (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId,
                                                      int destinationIndex, XBaseObject* templateLink, int dx, int dy)
{
    return xcreate ("XIO::XcreateNewOutputLinkWithExistingPosition", 0, sourceId, sourceIndex, destinationId,
                    destinationIndex, templateLink, true, dx, dy);
}

XLink* XIO::XcreateNewInputAndOutputSourceLinkWithExistingPosition (juce::uint16 sourceId, int sourceIndex,
                                                                    juce::uint16 destinationId, int destinationIndex,
                                                                    XBaseObject* templateLink, int dx, int dy)
{
    return xcreate ("XIO::XcreateNewInputAndOutputSourceLinkWithExistingPosition", 1, sourceId, sourceIndex, destinationId,
                    destinationIndex, templateLink, true, dx, dy);
}

// Compares all four end values against both owning lists: 12/0 to 15/2 does not match 12/0 to
// 15/3. False also comes back when sourceId is not the parent's ID, so false alone does not prove
// that the link could be added.
bool XIO::XcheckLinkAlreadyExists (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId, int destinationIndex)
{
    if (XgetParentComponentID() != sourceId)
    {
        logAtIOLinking (XUtility::XLOG_ERROR, "XIO::XcheckLinkAlreadyExists: Cannot Add link. Expected Comp ID : " + juce::String (sourceId));
        return false;
    }
    for (auto* link : xoutputLinks)
        if (link->XisSameLink (sourceId, sourceIndex, destinationId, destinationIndex))
            return true;
    for (auto* link : xinOutSourceLinks)
        if (link->XisSameLink (sourceId, sourceIndex, destinationId, destinationIndex))
            return true;
    return false;
}

// Puts back a link object that was removed earlier, keeping its geometry and tag, where xcreate
// would make a new one. The link must still carry this parent's ID as its source. On failure it
// returns null without deleting the link, which stays the caller's concern.
XLink* XIO::xreConnectRemoved (const char* operation, XLink* link, bool inOut)
{
    const juce::String op (operation);
    if (link == nullptr || XgetParent() == nullptr || link->XgetSourceID() != XgetParentComponentID())
    {
        logAtIOLinking (XUtility::XLOG_ERROR, op + ": Cannot Add link. Unexpected Comp ID ");
        return nullptr;
    }
    // The destination is asked first; the link enters this point's list only when that end did not
    // refuse it.
    if (! link->XreConnectLinks() || ! (inOut ? XaddInOutSourceLink (link) : XaddOutputLink (link)))
    {
        logAtIOLinking (XUtility::XLOG_ERROR, op + ": Cannot Add link.");
        return nullptr;
    }
    // The link's own stored ends are reported, through the same calls as for a new link, so
    // listeners need no separate case for a restored one.
    juce::uint16 sourceId, destinationId;
    int sourceIndex, destinationIndex;
    link->XgetEndValues (sourceId, sourceIndex, destinationId, destinationIndex);
    xcallListeners ([&] (XIOListener& l)
    {
        if (inOut)
            l.XIONewInputAndOutputSourceLinkCreatedHandler (link, sourceId, sourceIndex, destinationId, destinationIndex);
        else
            l.XIONewOutputSourceLinkCreatedHandler (link, sourceId, sourceIndex, destinationId, destinationIndex);
    });
    XmarkModified (true);
    return link;
}

XLink* XIO::XreConnectRemovedOutputLink (XLink* link)
{
    return xreConnectRemoved ("XIO::XreConnectRemovedOutputLink", link, false);
}

XLink* XIO::XreConnectRemovedInputAndOutputLink (XLink* link)
{
    return xreConnectRemoved ("XIO::XreConnectRemovedInputAndOutputLink", link, true);
}

// Shared body of XdetachLink and XreleaseLink: disconnects both ends, makes sure the point's list
// has dropped the link, tells the listeners, then deletes it. An object that is no link, or null,
// is ignored.
void XIO::xdelete (XBaseObject* object, bool inOut)
{
    auto* link = dynamic_cast<XLink*> (object);
    if (link == nullptr)
        return;
    link->XdisconnectAll();
    // A link never resolved to its source is still in this point's list.
    if (inOut)
    {
        if (xinOutSourceLinks.contains (link))
            XremoveInOutSourceLink (link);
    }
    else if (xoutputLinks.contains (link))
    {
        XremoveOutputLink (link);
    }
    // The link is out of the lists but still a live object here, so listeners may use the pointer
    // during the call. It must not be kept, since the link may be deleted right afterwards.
    xcallListeners ([&] (XIOListener& l)
    {
        if (inOut)
            l.XIOInputAndOutputSourceLinkDeletedHandler (link);
        else
            l.XIOOutputSourceLinkDeletedHandler (link);
    });
    XmarkModified (true);
    xdeleteUnlessHeld (link);
}

void XIO::XdetachLink (XBaseObject* link)
{
    xdelete (link, false);
}

void XIO::XreleaseLink (XBaseObject* link)
{
    xdelete (link, true);
}

// Resolves the ends of the links this point owns. An input point owns none and reports success, as
// its link is reconnected from the source's side. One failure does not stop the rest; it only
// turns the result false.
bool XIO::XreConnectIOLinks()
{
    if (xdirection == XINPUT)
        return true;
    bool result = true;
    const auto reconnect = [&] (const juce::Array<XLink*>& list)
    {
        for (int i = 0; i < list.size(); ++i)
            if (! list.getUnchecked (i)->XreConnectLinks())
            {
                logAtIOLinking (XUtility::XLOG_ERROR, "XIO::XreConnectIOLinks: Error reconnecting output link number:" + juce::String (i));
                result = false;
            }
    };
    reconnect (xoutputLinks);
    reconnect (xinOutSourceLinks);
    return result;
}

// Keeps the first of each set of links with equal ends and deletes the later ones. With links A,
// B, A2, B2, where A2 equals A and B2 equals B, the list ends as A, B. Returns true when there was
// nothing to remove, false when duplicates were found.
bool XIO::XremoveDuplicateOutputLinks()
{
    juce::Array<XLink*> duplicates;
    for (int a = 0; a < xoutputLinks.size(); ++a)
    {
        auto* first = xoutputLinks.getUnchecked (a);
        if (duplicates.contains (first))
            continue;
        // Duplicates are only collected here and removed after both loops, because removing during
        // the walk would shift the indexes a and b. The pointer test keeps a link listed twice
        // from being taken for its own duplicate.
        for (int b = a + 1; b < xoutputLinks.size(); ++b)
        {
            auto* other = xoutputLinks.getUnchecked (b);
            if (other != first && ! duplicates.contains (other) && first->XisEqual (other))
                duplicates.add (other);
        }
    }
    for (auto* link : duplicates)
    {
        xoutputLinks.removeAllInstancesOf (link);
        delete link;
        logAtIOLinking (XUtility::XLOG_ERROR, "XIO::XremoveDuplicateOutputLinks: Detected duplicate links! Removing duplicates");
    }
    xupdateConnected();
    // The pointers in this array now refer to deleted links; only its size may still be read.
    return duplicates.isEmpty();
}

// Recreates, on a pasted point, those links of the copied point whose destination was pasted too.
// oldIds and newIds run in parallel: with oldIds 12, 15 and newIds 31, 32, a link 12 to 15 becomes
// 31 to 32, while a link 12 to 20 is skipped. dx and dy move the new links along with the block.
bool XIO::XreConnectIOLinksFromPastedObjects (XIO* copied, const juce::Array<juce::uint16>& oldIds,
                                              const juce::Array<juce::uint16>& newIds, int dx, int dy)
{
    if (copied == nullptr || XgetParent() == nullptr)
        return false;
    // An input's link is made from its source's side, when that source was
    // pasted too. The copy took the copied point's connected flag along with
    // the rest, but none of its links: until a pasted source links it, it
    // is as connected as its links make it (an input fed from outside the
    // pasted block reads as free, as the file saved from it loads).
    if (xdirection == XINPUT)
    {
        xupdateConnected();
        return true;
    }
    bool result = true;
    const auto parentId = XgetParentComponentID();
    const auto recreate = [&] (const juce::Array<XLink*>& list, bool inOut)
    {
        for (int i = 0; i < list.size(); ++i)
        {
            auto* link = list.getUnchecked (i);
            const int match = oldIds.indexOf (link->XgetDestinationID());
            if (match < 0)
                continue;
            // An old ID without a partner in newIds gives destination 0, which XreConnectLinks
            // treats as no destination.
            const juce::uint16 newId = match < newIds.size() ? newIds.getUnchecked (match) : (juce::uint16) 0;
            auto* created = inOut ? XcreateNewInputAndOutputSourceLinkWithExistingPosition (parentId, link->XgetSourceIndex(), newId,
                                                                                              link->XgetDestinationIndex(), link, dx, dy)
                                  : XcreateNewOutputLinkWithExistingPosition (parentId, link->XgetSourceIndex(), newId,
                                                                              link->XgetDestinationIndex(), link, dx, dy);
            // A link that fails is logged and makes the result false, but the remaining links are
            // still recreated.
            if (created == nullptr || ! created->XreConnectLinks())
            {
                logAtIOLinking (XUtility::XLOG_ERROR, "XIO::XreConnectIOLinksFromPastedObjects: Error reconnecting output link number:"
                                                 + juce::String (i));
                result = false;
            }
        }
    };
    recreate (copied->XgetOutputLinks(), false);
    recreate (copied->XgetInOutSourceLinks(), true);
    xupdateConnected();
    return result;
}
