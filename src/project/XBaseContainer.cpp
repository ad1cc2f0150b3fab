/*
 * Keeps the children of a container and everything known about them in step. Adding a child
 * settles its name, component id, index entry and display order before listeners hear of it;
 * removing one takes these back before the object is deleted. Loading turns accepted XML elements
 * into objects and passes them through XaddChild, so a file meets the same rules as an edit.
 * Owners and links come last, in loading as in cloning, because a link can only be joined once the
 * children at both its ends are present. The child list owns the objects, while the id index, id
 * allocator and name registry merely describe them and have to change together with it.
 */
#include "project/XBaseContainer.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XTypeCast.h"
#include "model/XDSPModuleTraits.h"
#include "model/XModelXml.h"
#include "model/XNamedComponent.h"
#include "project/XContainerEditingAttributes.h"
#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
    // Runs during static initialisation, so the registration needs no explicit call; the bool
    // exists to give the initialiser something to set.
    const bool registeredBaseContainer = []
    {
        XObjectFactory::XregisterContainerKind<XBaseContainer>();
        return true;
    }();

    // Narrows by clamping: 2147483647 + 10, summed in 64 bits, comes back as 2147483647 instead of
    // wrapping to a negative value.
    int xclampToInt (juce::int64 value)
    {
        return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
    }

    void logErrorBaseContainer (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // The id of a DEF_ID read from a file: Dante IO elements of the network view
    // were once written with the ids of the image and line elements.
    int objectIdOfElement (const juce::XmlElement& child, int defId)
    {
        // Just these two ids are ambiguous. A 70015 named "SYSTEM_DANTE_IO_RECEIVER" becomes
        // 70020, while a 70015 with another name keeps its id and loads as what it is.
        if (defId != 70015 && defId != 70016)
            return defId;
        const auto name = child.getStringAttribute ("DEF_NAME");
        if (name == "SYSTEM_DANTE_IO_TRANSMITTER")
            return 70019;
        if (name == "SYSTEM_DANTE_IO_RECEIVER")
            return 70020;
        return defId;
    }
}

XBaseContainer::XBaseContainer() = default;

XBaseContainer::~XBaseContainer()
{
    // Bypasses XremoveChild: no listener is told and nothing is renumbered while the container
    // goes away. The members are still alive here, since they are destroyed after this body.
    xdeleteChildren();
}

void XBaseContainer::xdeleteChildren (const std::function<void (XBaseObject&)>& beforeEach)
{
    // Until the clear below, the list still holds the addresses of children already deleted, so
    // the callback must not walk the list. The id index, ids and names keep their entries, so no
    // child may be looked up by id afterwards.
    for (auto* child : xchildren)
    {
        if (beforeEach != nullptr && child != nullptr)
            beforeEach (*child);
        delete child;
    }
    xchildren.clear();
}

// --- virtual operations ------------------------------------------------------------------------

bool XBaseContainer::XcloneChildren (XBaseContainer* target)
{
    // The target's object part becomes the parent of the copies. A null target or a bare container
    // has none, and nothing is copied.
    auto* targetObject = dynamic_cast<XBaseObject*> (target);
    if (targetObject == nullptr)
        return false;

    // Walks a copy of the list: if the target were this container, each XaddChild below would grow
    // the list being walked.
    for (auto* child : juce::Array<XBaseObject*> (xchildren))
    {
        // A type that cannot be created is skipped and does not make the result false; that
        // depends on the links alone.
        auto* copy = XBaseObject::XcreateObject (child->XgetObjectID(), targetObject);
        if (copy == nullptr)
            continue;
        child->XobjectClone (copy, true);
        auto* childContainer = dynamic_cast<XBaseContainer*> (child);
        auto* copyContainer = dynamic_cast<XBaseContainer*> (copy);
        // The grandchildren are copied before the child joins the target, so the target's
        // listeners receive a child that is already filled.
        if (childContainer != nullptr && copyContainer != nullptr)
            childContainer->XcloneChildren (copyContainer);
        target->XaddChild (copy);
    }

    target->XupdateChildParentContainer();
    return target->XreConnectChildComponentLinks();
}

bool XBaseContainer::XloadContainerXML (const juce::XmlElement& element)
{
    auto* self = xgetContainerObject();
    if (self == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_INFO, "XBaseContainer->XloadContainerXML: Non Base Object passed in. Invalid object!");
        return false;
    }

    // The ids the file gives its children: a child without one must not be
    // given an id that a later child of the file holds, or the saved file
    // would carry it twice and could not be read back.
    juce::SortedSet<int> fileIds;
    // A first pass over the whole element, before any child is made. COMP_ID is cut to 16 bits, so
    // 65536 reads as 0 and counts as no id.
    for (auto* child : element.getChildIterator())
        if (xisAcceptedTag (child->getTagName()))
            if (const auto id = (juce::uint16) XModelXml::XreadInt (*child, "COMP_ID", 0); id != 0)
                fileIds.add (id);

    for (auto* child : element.getChildIterator())
    {
        if (! xisAcceptedTag (child->getTagName()))
            continue;

        // The first DEF_ID of the element.
        int defIdIndex = -1;
        for (int i = 0; i < child->getNumAttributes(); ++i)
            if (std::strcmp (child->getAttributeName (i).toRawUTF8(), "DEF_ID") == 0)
            {
                defIdIndex = i;
                break;
            }
        if (defIdIndex < 0)
            continue;

        const int objectId = objectIdOfElement (*child, XUtility::XreadLeadingInteger (child->getAttributeValue (defIdIndex)));
        // An element without a usable DEF_ID is passed over and the load goes on. A type that is
        // refused or cannot be created ends the load with false instead, and the children added up
        // to then stay in the container.
        if (objectId == XBaseObject::XOBJECT_ID_NONE)
            continue;

        // A child of another class would be written under its own element
        // name, which this container does not read back.
        if (xacceptedObjectIds != nullptr
            && std::find (xacceptedObjectIds, xacceptedObjectIds + xacceptedObjectIdCount, objectId)
                   == xacceptedObjectIds + xacceptedObjectIdCount)
        {
            logErrorBaseContainer ("XBaseContainer->XloadContainerXML: Object type not accepted in this container. Object ID:"
                      + juce::String (objectId));
            return false;
        }

        auto* object = XBaseObject::XcreateObject (objectId, self);
        if (object == nullptr)
        {
            logErrorBaseContainer ("XBaseContainer->XloadContainerXML: Object not created. Object ID:" + juce::String (objectId));
            return false;
        }

        // A file may name any class; only components are children.
        if (dynamic_cast<XComponent*> (object) == nullptr)
        {
            logErrorBaseContainer ("XBaseContainer->XloadContainerXML: Object is not a component. Object ID:" + juce::String (objectId));
            delete object;
            return false;
        }

        // The XML is read before XaddChild so that the name, id and display order from the file
        // are the ones registered. Until XaddChild takes the object it belongs to this loop, which
        // is why the failure paths delete it.
        if (! object->XloadXML (*child))
        {
            delete object;
            return false;
        }
        if (auto* component = dynamic_cast<XComponent*> (object); component->XgetComponentID() == 0)
        {
            // Skipped ids stay allocated until the search is over: released ids are given out
            // first, so handing one back at once would return it again and the loop would not end.
            // If the file holds 1 and 2 and the allocator offers 1, 2, 3, the child gets 3, then 1
            // and 2 are released for the children that name them. An id of 0 also stops the
            // search.
            juce::Array<juce::uint16> skipped;
            auto id = xids.XgetNextID (object);
            while (id != 0 && fileIds.contains (id))
            {
                skipped.add (id);
                id = xids.XgetNextID (object);
            }
            for (auto taken : skipped)
                xids.XreleaseID (taken);
            // The allocator already has this id down for the object, and XaddChild accepts an id
            // whose holder is the child itself.
            component->XsetComponentID (id);
        }
        XaddChild (object);
    }

    for (auto* child : element.getChildWithTagNameIterator ("EDIT_ATTR"))
    {
        // With several EDIT_ATTR elements the last one read stays. A failed read drops the
        // attributes altogether, so no half-read set is kept.
        xeditingAttributes.reset (dynamic_cast<XContainerEditingAttributes*> (
            XBaseObject::XcreateObject (XContainerEditingAttributes::XOBJECT_ID, self)));
        if (xeditingAttributes == nullptr || ! xeditingAttributes->XloadXMLAttribute (*child))
        {
            logErrorBaseContainer ("XBaseContainer->XloadXML: Error loading Editing Attriubte!");
            xeditingAttributes.reset();
            return false;
        }
    }

    // Links resolve their ends through the owner, which a fresh child may not know yet.
    XupdateChildParentContainer();
    // A failed link makes the whole load false, although all children have been read and remain in
    // the container.
    if (! XreConnectChildComponentLinks())
    {
        XUtility::XwriteLog (XUtility::XLOG_INFO, "XBaseContainer->XloadContainerXML: Error re-connecting all links");
        return false;
    }
    return true;
}

bool XBaseContainer::XsaveContainerXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    for (int i = 0; i < xchildren.size(); ++i)
    {
        // The child two places ahead is asked for (a module of a large
        // schematic is no longer in the cache), so that it arrives while the
        // one before is written; only its address is given. A module asks
        // for its own points and links the same way.
        if (i + 2 < xchildren.size())
        {
            const auto* bytes = reinterpret_cast<const char*> (xchildren.getUnchecked (i + 2));
            // Asks for one address in every 64 bytes. The size of XConnectivityComponent is only
            // the span to fetch: a child may be of another class, and a prefetch is a hint that
            // does not fault when it runs past a smaller object.
            for (size_t offset = 0; offset < sizeof (XConnectivityComponent); offset += 64)
                __builtin_prefetch (bytes + offset);
        }
        // The first child that fails ends the save, leaving what was written so far in the stream.
        // A child is noted only after it has been written successfully.
        if (! xchildren.getUnchecked (i)->XsaveXML (out, withSubRecords, optionValue, optionFlag))
            return false;
        if (xmodifiedNotes != nullptr)
            xmodifiedNotes->XnoteChild (xchildren.getUnchecked (i));
    }
    // Written after the children, but the loader looks for this element in a loop of its own and
    // does not depend on its place.
    if (xeditingAttributes != nullptr)
        return xeditingAttributes->XsaveXML (out, withSubRecords, optionValue, optionFlag);
    return true;
}

bool XBaseContainer::XloadContainerXMLFromResource (const juce::String& resourceName)
{
    logErrorBaseContainer ("XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:" + resourceName);
    return false;
}

bool XBaseContainer::XloadContainerXMLFromDataBuffer (const juce::MemoryBlock&)
{
    logErrorBaseContainer ("XBaseContainer->XloadContainerXMLFromDataBuffer: Not implemented");
    return false;
}

// This and the next two operations are the answers of a container without an editor or control
// panel: a log line and false or null, with the arguments left untouched.
bool XBaseContainer::XcreateObjectEditor (void*, void*, void*)
{
    logErrorBaseContainer ("XBaseContainer->XcreateObjectEditor: No Editor defined for object!");
    return false;
}

bool XBaseContainer::XcreateObjectControlPanel (void*, void*, void*)
{
    logErrorBaseContainer ("XBaseContainer->XcreateObjectControlPanel: No Control Panel defined for object!");
    return false;
}

XBaseObject* XBaseContainer::XcreateObjectEditorForChild (void*, void*)
{
    logErrorBaseContainer ("XBaseContainer->XcreateObjectEditorForChild: No Editor defined for object!");
    return nullptr;
}

bool XBaseContainer::XacceptsObjectKind (int)
{
    // No kind is accepted unless a derived container overrides this.
    return false;
}

XBaseObject* XBaseContainer::XgetChildByCompID (juce::uint16 componentId)
{
    // Null for an unknown id. Where two children share an id, the one added first is found,
    // because XaddChild does not overwrite an index entry.
    return xindex.find (componentId);
}

juce::String XBaseContainer::XgetChildNameByCompID (juce::uint16 componentId)
{
    // Empty both when there is no such child and when the child is not a named component.
    if (auto* named = dynamic_cast<XNamedComponent*> (XgetChildByCompID (componentId)))
        return named->XgetName();
    return {};
}

void XBaseContainer::XsetContainerSize (int width, int height)
{
    // Setting the size it already has tells no listener.
    if (width == xwidth && height == xheight)
        return;
    xwidth = width;
    xheight = height;
    xnotify (xchangeListeners, [=] (XContainerListener& l) { l.XcontainerSizeChanged (width, height); });
}

// Takes ownership of the child. The listeners are called last, so they find it listed, indexed and
// with its final name, id and order.
void XBaseContainer::XaddChild (XBaseObject* child)
{
    if (child == nullptr)
    {
        logErrorBaseContainer ("XBaseContainer::XaddChild: trying to add null child");
        return;
    }

    if (xnames != nullptr)
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
        {
            // A run of taken names of one stem ("Level__0" .. "Level__4999")
            // is counted through, not each of its names built and hashed.
            const auto name = xnames->XmakeFreeName (named->XgetName());
            // The child itself is renamed when its name is taken, so a caller that needs the name
            // has to read it back after adding.
            named->XsetName (name);
            xnames->XaddName (name);
        }

    const auto n = child->XgetComponentID();
    if (n != 0)
    {
        // A duplicate id is logged but tolerated: the child is still added, and the id stays with
        // its first holder. XremoveChild relies on this distinction.
        if (xids.XisIDTaken (n, child))
            logErrorBaseContainer ("XBaseContainer::XaddChild: duplicate child compID. Cannot add to ID list :" + juce::String (n));
        else
            xids.XaddID (n, child);
    }
    else
    {
        // An id of 0 means that the child has none yet.
        child->XsetComponentID (xids.XgetNextID (child));
    }

    // Read again because the id may just have been assigned. A child with a duplicate id is in the
    // list but cannot be found by id.
    const int id = child->XgetComponentID();
    if (xindex.contains (id))
        logErrorBaseContainer ("XBaseContainer::XaddChild: duplicate child compID :" + juce::String (id));
    else
        xindex.set (id, child);

    xchildren.add (child);

    // "Highest + 1" stays at the integer limit instead of wrapping; the next
    // normalisation renumbers such orders.
    if (child->XgetDisplayOrder() < 0)
    {
        // A negative order means not placed yet, and such a child goes on top: with a highest
        // order of 4 it gets 5, and in a new container -1 becomes 0.
        if (xhighestDisplayOrder < std::numeric_limits<int>::max())
            ++xhighestDisplayOrder;
        child->XsetDisplayOrder (xhighestDisplayOrder);
    }
    else if (child->XgetDisplayOrder() > xhighestDisplayOrder)
    {
        // An order the child brings along is kept and raises the mark: after a child with order 9,
        // the next unplaced one gets 10.
        xhighestDisplayOrder = child->XgetDisplayOrder();
    }

    xnotify (xchangeListeners, [child] (XContainerListener& l) { l.XcontainerChildAdded (child); });
}

void XBaseContainer::XremoveChildByCompID (juce::uint16 componentId)
{
    if (auto* child = XgetChildByCompID (componentId))
        XremoveChild (child);
}

// Undoes XaddChild, with the links cut first and the deletion last. The caller's pointer is
// dangling afterwards unless the child is marked as held.
void XBaseContainer::XremoveChild (XBaseObject* child)
{
    if (child == nullptr)
    {
        logErrorBaseContainer ("XBaseContainer::XremoveChild: trying to remove null child");
        return;
    }

    // Cut while the child is still listed and indexed, so that no link is left pointing at an
    // object that may be deleted below.
    if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
        sizable->XdisconnectAll();

    // Looks the name up as it is now, so a rename in between must have gone through
    // XreleaseChildName and XclaimChildName, or the old name stays taken.
    if (xnames != nullptr)
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
            xnames->XremoveName (named->XgetName());

    // Only the holder gives an id back: a child added with a tolerated
    // duplicate id does not free the id the first child still holds.
    const auto id = child->XgetComponentID();
    // The second argument names a holder that does not count as taking the id. If A holds 7 and B
    // was added with 7 as well, removing B finds 7 taken even with B left out, and keeps it;
    // removing A releases it.
    if (id != 0 && xids.XisIDTaken (id, nullptr) && ! xids.XisIDTaken (id, child))
        xids.XreleaseID (id);

    // Removed by value, not by id: erasing the key of a child with a duplicate id would drop the
    // entry of the first child.
    xindex.removeEvery (child);

    xchildren.removeAllInstancesOf (child);
    // Closes the gap before listeners look: with orders 0, 1, 2 and the middle child gone, the
    // others have 0 and 1.
    XnormaliseDisplayOrder();
    xnotify (xremovalListeners, [child] (XContainerListener& l) { l.XcontainerChildRemoved (child); });

    // Tested after the listeners have run, so they still see a live object, and one that sets the
    // mark during the call keeps it from being deleted.
    if (! child->XisRemoved())
        delete child;
}

void XBaseContainer::XremoveAllChildren()
{
    // Walks a copy, since each XremoveChild takes an entry out of the list itself.
    for (auto* child : juce::Array<XBaseObject*> (xchildren))
        XremoveChild (child);
}

// --- XContainerInterface ----------------------------------------------------------------------------

bool XBaseContainer::XwriteContainerSizeAttributes (juce::OutputStream& out)
{
    return XModelXml::XwriteAttribute (out, "CONTAINER_WIDTH", xwidth)
        && XModelXml::XwriteAttribute (out, "CONTAINER_HEIGHT", xheight);
}

void XBaseContainer::XreadContainerSizeAttributes (const juce::XmlElement& element)
{
    // A missing attribute gives 0, not the default size of a new container, and no listener is
    // told, unlike in XsetContainerSize.
    xwidth = XModelXml::XreadInt (element, "CONTAINER_WIDTH", 0);
    xheight = XModelXml::XreadInt (element, "CONTAINER_HEIGHT", 0);
}

bool XBaseContainer::XclaimChildName (const juce::String& name)
{
    // Without a registry, names need not be unique and any claim succeeds. With one, test and
    // entry are a single step, and a refused claim changes nothing.
    if (xnames == nullptr)
        return true;
    if (xnames->XhasName (name))
        return false;
    xnames->XaddName (name);
    return true;
}

bool XBaseContainer::XreleaseChildName (const juce::String& name)
{
    if (xnames == nullptr)
        return true;
    // False tells the caller that the name was not registered.
    if (! xnames->XhasName (name))
        return false;
    xnames->XremoveName (name);
    return true;
}

XBaseObject* XBaseContainer::XgetChildByOrder (int& counter)
{
    // The counter advances even when no child has that order, so null does not mean the end: with
    // orders 0 and 2, the second call returns null and the third finds the child. Equal orders
    // give the first in the list.
    const int wanted = counter++;
    for (auto* child : xchildren)
        if (child->XgetDisplayOrder() == wanted)
            return child;
    return nullptr;
}

// --- registries --------------------------------------------------------------------------------------

void XBaseContainer::XcreateRegistries (bool nameRegistry, bool secondIdAllocator)
{
    // The new registry starts empty and does not take in the names of children already present, so
    // it has to be created before the first child is added.
    if (nameRegistry)
        xnames = std::make_unique<XUniqueName>();
    if (secondIdAllocator)
        xsecondIds = std::make_unique<XUnique32BitID>();
}

juce::String XBaseContainer::XgetUniqueName (const juce::String& name) const
{
    // The answer is not reserved: until it is claimed or its child is added, a second call with
    // the same name can return the same one. Without a registry the name comes back unchanged.
    return xnames != nullptr ? xnames->XmakeFreeName (name) : name;
}

// --- listeners -----------------------------------------------------------------------------------------

void XBaseContainer::XaddContainerListener (XContainerListener* listener)
{
    // Entered once at most, so registering twice does not bring double calls. The pointer is not
    // owned; a listener has to be removed before it is destroyed.
    if (listener != nullptr)
        xchangeListeners.addIfNotAlreadyThere (listener);
}

void XBaseContainer::XaddContainerRemovalListener (XContainerListener* listener)
{
    if (listener != nullptr)
        xremovalListeners.addIfNotAlreadyThere (listener);
}

void XBaseContainer::XremoveContainerListener (XContainerListener* listener)
{
    xchangeListeners.removeFirstMatchingValue (listener);
    xremovalListeners.removeFirstMatchingValue (listener);
}

void XBaseContainer::xnotifyChangeListeners (const std::function<void (XContainerListener&)>& call)
{
    xnotify (xchangeListeners, call);
}

void XBaseContainer::xnotify (juce::Array<XContainerListener*>& list, const std::function<void (XContainerListener&)>& call)
{
    // Runs backwards so that a listener can remove itself during the call: only entries already
    // visited move. The inner test covers a listener that removes several; if four shrink to one
    // during the first call, indices 2 and 1 are skipped and 0 is still called. Listeners added
    // meanwhile go to the end and are not called this time.
    for (int i = list.size(); --i >= 0;)
        if (i < list.size())
            call (*list.getUnchecked (i));
}

// --- children ------------------------------------------------------------------------------------------

XContainerEditingAttributes* XBaseContainer::XgetEditingAttributes()
{
    // Created on first request, and from then on written by every save. Code that only wants to
    // look should use XgetEditingAttributesIfAny.
    if (xeditingAttributes == nullptr)
        xeditingAttributes.reset (dynamic_cast<XContainerEditingAttributes*> (
            XBaseObject::XcreateObject (XContainerEditingAttributes::XOBJECT_ID, xgetContainerObject())));
    return xeditingAttributes.get();
}

void XBaseContainer::XgetChildrenExtent (int& right, int& bottom) const
{
    right = 0;
    bottom = 0;
    // Asked again as each child of a page is added: the cast is the cached one.
    for (auto* child : xchildren)
        if (auto* sizable = XcachedDynamicCast<XSizableComponent> (child))
        {
            // Geometry read from a file may be anywhere in the int range.
            int x, y, w, h;
            sizable->XgetBounds (x, y, w, h);
            // The extent is measured from 0, so children lying wholly at negative coordinates do
            // not count. Children with x 100, width 50 and x 20, width 200 give a right edge of
            // 220.
            right = juce::jmax (right, xclampToInt ((juce::int64) x + w));
            bottom = juce::jmax (bottom, xclampToInt ((juce::int64) y + h));
        }
}

void XBaseContainer::XsetChildrenModified (bool modified)
{
    for (auto* child : xchildren)
        if (auto* component = dynamic_cast<XComponent*> (child))
            component->XsetModifiedRecursive (modified);
}

void XBaseContainer::XnormaliseDisplayOrder()
{
    // The children with an order of 0 or more take their rank among
    // themselves, 0 up (equal orders in list order); a child with a negative
    // order keeps it shifted up by the number of children. One sort, not a
    // search for the smallest order per rank: an undo renumbers every child
    // of a 5,000-module schematic. 64-bit arithmetic: orders near the
    // integer limits must not wrap.
    const int n = xchildren.size();
    // Indexed by place in the list, while the pairs in ranked hold order and place. Orders 5, -1,
    // 5, 2 sort as (2, 3), (5, 0), (5, 2) and give 1, 3, 2, 0, the -1 becoming -1 + 4 = 3.
    std::vector<juce::int64> renumbered ((size_t) n);
    std::vector<std::pair<juce::int64, int>> ranked;
    ranked.reserve ((size_t) n);
    for (int k = 0; k < n; ++k)
    {
        const juce::int64 order = xchildren.getUnchecked (k)->XgetDisplayOrder();
        if (order >= 0)
            ranked.emplace_back (order, k);
        else
            renumbered[(size_t) k] = order + n;
    }
    // Pairs compare by order first and by place second, which is what keeps equal orders in list
    // order without a stable sort.
    std::sort (ranked.begin(), ranked.end());
    for (size_t rank = 0; rank < ranked.size(); ++rank)
        renumbered[(size_t) ranked[rank].second] = (juce::int64) rank;

    for (int k = 0; k < n; ++k)
        xchildren.getUnchecked (k)->XsetDisplayOrder ((int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                                                        std::numeric_limits<int>::max(),
                                                                                        renumbered[(size_t) k]));
    // No new order lies above n - 1, since ranks end there and a negative order plus n cannot pass
    // it. An empty container returns to -1, so its next child gets 0.
    xhighestDisplayOrder = n - 1;
}

void XBaseContainer::XbringChildToFront (juce::uint16 componentId)
{
    if (auto* child = XgetChildByCompID (componentId))
    {
        // Takes a fresh highest order and leaves the others alone: 0, 1, 2 with the first brought
        // forward becomes 3, 1, 2. The gap stays until the next normalisation.
        if (xhighestDisplayOrder < std::numeric_limits<int>::max())
            ++xhighestDisplayOrder;
        child->XsetDisplayOrder (xhighestDisplayOrder);
    }
}

void XBaseContainer::XsendChildToBack (juce::uint16 componentId)
{
    for (auto* child : xchildren)
    {
        // The others move up by one to make room at 0: with orders 0, 1, 2, sending the last to
        // the back gives 1, 2, 0. Negative orders are left as they are, and one at the integer
        // limit is not raised, as it would overflow.
        if (child->XgetComponentID() == componentId)
            child->XsetDisplayOrder (0);
        else if (child->XgetDisplayOrder() >= 0 && child->XgetDisplayOrder() < std::numeric_limits<int>::max())
            child->XsetDisplayOrder (child->XgetDisplayOrder() + 1);
    }
}

void XBaseContainer::XinsertChildDisplayOrder (XBaseObject* child, int position)
{
    // Opens a gap at the position: inserting at 1 among 0, 1, 2 leaves 0, 2, 3.
    for (auto* other : xchildren)
        if (other != child && other->XgetDisplayOrder() >= position
            && other->XgetDisplayOrder() < std::numeric_limits<int>::max())
            other->XsetDisplayOrder (other->XgetDisplayOrder() + 1);
    // For a child not yet in the list just the gap is made; its own order is not set here.
    if (xchildren.contains (child))
        child->XsetDisplayOrder (position);
}

bool XBaseContainer::XhasModuleCount (int objectId, int n) const
{
    unsigned int count = 0;
    // Having the traits class is not enough: the object must also report itself as a module
    // component.
    for (auto* child : xchildren)
        if (auto* module = dynamic_cast<XDSPModuleTraits*> (child))
            if (module->XisDSPModuleComponent() && child->XgetObjectID() == objectId)
                ++count;
    return count >= (unsigned int) n;
}

// --- links ---------------------------------------------------------------------------------------------

bool XBaseContainer::XcheckLinkTagName (const juce::String& name, XIO* askingPoint)
{
    // The first component that refuses the name ends the search; without connectivity components
    // any name passes.
    for (auto* child : xchildren)
        if (auto* component = dynamic_cast<XConnectivityComponent*> (child))
            if (! component->XcheckLinkTagName (name, askingPoint))
                return false;
    return true;
}

XLink* XBaseContainer::XfindInputPointLink (juce::uint16 componentId, int pointIndex, juce::uint16 otherId, int otherIndex)
{
    auto* component = dynamic_cast<XConnectivityComponent*> (XgetChildByCompID (componentId));
    if (component == nullptr || pointIndex >= component->XgetNumberOfInputs())
        return nullptr;
    auto* point = component->XgetInputPoint (pointIndex);
    if (point == nullptr || point->XgetDirection() != XIO::XINPUT)
        return nullptr;
    auto* link = point->XgetInputLink();
    // An input point yields a single link, so comparing its far end is enough. An output can feed
    // several, hence the search in XfindOutputPointLink.
    if (link != nullptr && link->XgetDestinationID() == otherId && link->XgetDestinationIndex() == otherIndex)
        return link;
    return nullptr;
}

XLink* XBaseContainer::XfindOutputPointLink (juce::uint16 componentId, int pointIndex, juce::uint16 otherId, int otherIndex)
{
    auto* component = dynamic_cast<XConnectivityComponent*> (XgetChildByCompID (componentId));
    if (component == nullptr || pointIndex >= component->XgetNumberOfOutputs())
        return nullptr;
    auto* point = component->XgetOutputPoint (pointIndex);
    if (point == nullptr || point->XgetDirection() != XIO::XOUTPUT)
        return nullptr;
    return point->XfindOutputLink (otherId, otherIndex);
}

void XBaseContainer::XupdateChildParentContainer()
{
    auto* owner = xgetContainerComponent();
    if (owner == nullptr)
    {
        logErrorBaseContainer ("XBaseContainer::XupdateChildParentContainer: Invalid parent container object!");
        return;
    }
    // XaddChild does not set the owner, so this has to run after children are added and before
    // their links are joined.
    for (auto* child : xchildren)
        if (auto* component = dynamic_cast<XConnectivityComponent*> (child))
            component->XsetOwner (owner);
}

bool XBaseContainer::XreConnectChildComponentLinks()
{
    bool result = true;
    // Goes on after a failure, so that the remaining components are still linked and each one that
    // fails is logged.
    for (auto* child : xchildren)
        if (auto* component = dynamic_cast<XConnectivityComponent*> (child))
            if (! component->XreConnectComponentLinks())
            {
                logErrorBaseContainer ("XBaseContainer::XreConnectChildComponentLinks: Error connecting component ID:"
                          + juce::String (component->XgetComponentID()) + " Component Name:" + component->XgetName());
                result = false;
            }
    return result;
}

// --- helpers -------------------------------------------------------------------------------------------

XBaseObject* XBaseContainer::XgetNextChild (int& counter) const
{
    // Walks in list order, not display order. Start with a counter of 0 and call until null.
    if (counter < 0 || counter >= xchildren.size())
        return nullptr;
    return xchildren.getUnchecked (counter++);
}

XBaseObject* XBaseContainer::xgetContainerObject()
{
    // The container does not derive from XBaseObject; the cast goes sideways to the other base of
    // a combined class. In this class's own constructor and destructor that part is out of reach
    // and the result is null.
    return dynamic_cast<XBaseObject*> (this);
}

XComponent* XBaseContainer::xgetContainerComponent()
{
    return dynamic_cast<XComponent*> (this);
}

bool XBaseContainer::xisAcceptedTag (const juce::String& name) const
{
    // The tags are ASCII: equal bytes are equal texts.
    const auto* text = name.toRawUTF8();
    // With no tag table set the count is 0 and every element is refused, whereas a missing table
    // of object ids lets any component in.
    for (int i = 0; i < xacceptedTagCount; ++i)
        if (std::strcmp (text, xacceptedTags[i]) == 0)
            return true;
    return false;
}
