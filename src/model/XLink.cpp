/*
 * Holds one connection between two points as component IDs and point indexes, together with its
 * drawn route and an optional tag. The IDs and indexes are what is saved, loaded and cloned;
 * XreConnectLinks turns them into component pointers through the container and registers the link
 * at its destination point, and XdisconnectAll undoes that while leaving the IDs in place. Until
 * an end is resolved, lookups of its point give null and walks along the link stop there without
 * an error. Label, connection and loop walks pass through the link to its destination, whereas tag
 * questions go to its source point.
 */
#include "model/XLink.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XPropertyListInterface.h"
#include "model/XComponentPrompts.h"
#include "model/XConnectivityComponent.h"
#include "model/XContainerInterface.h"
#include "model/XIO.h"
#include "model/XModelXml.h"
#include "core/util/XClassStorage.h"
#include "core/util/XTypeCast.h"

namespace
{
    // The region is made on first use, so it exists even if a link is allocated while other static
    // objects are still being set up. Allocation and release must both go through it.
    XClassStorage::Region& linkModelRegion()
    {
        static auto& made = XClassStorage::XmakeRegion();
        return made;
    }
}

void* XLink::operator new (std::size_t size)
{
    return XClassStorage::Xallocate (linkModelRegion(), size);
}

void XLink::operator delete (void* block, std::size_t size)
{
    XClassStorage::Xrelease (linkModelRegion(), block, size);
}

namespace
{
    // The variable exists for its initialiser: registering the class during static initialisation
    // is what lets the object factory make links by class key.
    const bool registeredLink = XObjectFactory::XregisterClass<XLink> (XClassKey::XLink);

    // The attribute names of the six bend points, x and y.
    const char* const bendNames[6][2] = { { "P0X", "P0Y" }, { "P1X", "P1Y" }, { "P2X", "P2Y" },
                                          { "P3X", "P3Y" }, { "P4X", "P4Y" }, { "P5X", "P5Y" } };

    void logAt (int level, const juce::String& text)
    {
        XUtility::XwriteLogString (level, text);
    }
}

// Returns the link to an empty, unconnected state. The two component setters are used instead of
// plain assignments so that the cached compilable pointers are cleared too and the connection
// change is counted.
void XLink::XobjectInitialize()
{
    xinOut = 0;
    xsourceId = xdestinationId = 0;
    xsourceIndex = xdestinationIndex = 0;
    xstartX = xstartY = xendX = xendY = 0;
    xroutingKind = xbendCount = 0;
    xhasBends = xtagged = false;
    xsetSourceComponent (nullptr);
    xsetDestinationComponent (nullptr);
    xtagName.clear();
    for (int i = 0; i < 6; ++i)
        xbendX[i] = xbendY[i] = 0;
    XComponent::XobjectInitialize();
}

// Copies IDs, indexes, route and tag, but not the resolved component pointers: the clone is not
// registered at any point and needs XreConnectLinks in its own container first. The base part is
// copied before the type check, so a target of another type has already received that much when
// the error is logged.
void XLink::XobjectClone (XBaseObject* target, bool deep)
{
    XComponent::XobjectClone (target, deep);
    auto* link = dynamic_cast<XLink*> (target);
    if (link == nullptr)
    {
        logAt (XUtility::XLOG_ERROR, "XLink::XobjectClone: Invalid object type!");
        return;
    }
    link->xsourceId = xsourceId;
    link->xdestinationId = xdestinationId;
    link->xsourceIndex = xsourceIndex;
    link->xdestinationIndex = xdestinationIndex;
    link->xinOut = xinOut;
    link->xstartX = xstartX;
    link->xstartY = xstartY;
    link->xendX = xendX;
    link->xendY = xendY;
    for (int i = 0; i < 6; ++i)
    {
        link->xbendX[i] = xbendX[i];
        link->xbendY[i] = xbendY[i];
    }
    link->xroutingKind = xroutingKind;
    link->xbendCount = xbendCount;
    link->xhasBends = xhasBends;
    link->xtagged = xtagged;
    link->xtagName = xtagName;
}

bool XLink::XloadXML (const juce::XmlElement& element)
{
    return XloadXMLAttribute (element);
}

// Reads the stored values only; nothing is connected here, since the components at the ends may
// not be loaded yet. A missing attribute reads as 0, which matches XwriteXMLAttributes leaving
// zeros out.
bool XLink::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XComponent::XloadXMLAttribute (element))
        return false;
    xinOut = XModelXml::XreadInt (element, "B", 0);
    xsourceId = (juce::uint16) XModelXml::XreadInt (element, "SRCID", 0);
    xdestinationId = (juce::uint16) XModelXml::XreadInt (element, "DSTID", 0);
    xsourceIndex = XModelXml::XreadInt (element, "SRCIDX", 0);
    xdestinationIndex = XModelXml::XreadInt (element, "DSTIDX", 0);
    xstartX = XModelXml::XreadInt (element, "SX", 0);
    xstartY = XModelXml::XreadInt (element, "SY", 0);
    xendX = XModelXml::XreadInt (element, "EX", 0);
    xendY = XModelXml::XreadInt (element, "EY", 0);
    xtagged = XModelXml::XreadTrueFlag (element, "TAG");
    xtagName = XModelXml::XreadText (element, "TAG_N", {});
    // Goes through the setter because the bend count is not stored in the file and has to be
    // derived from the kind.
    XsetRoutingKind (XModelXml::XreadInt (element, "T", 0));
    // All six bends are read whatever the kind uses. One nonzero coordinate is enough to mark the
    // link as having bends: with only P1Y at 40, bend 1 becomes (0, 40) and the flag is set. A
    // bend at (0, 0) cannot be told from an absent one.
    for (int i = 0; i < 6; ++i)
    {
        xbendX[i] = XModelXml::XreadInt (element, bendNames[i][0], 0);
        xbendY[i] = XModelXml::XreadInt (element, bendNames[i][1], 0);
        if (xbendX[i] != 0 || xbendY[i] != 0)
            xhasBends = true;
    }
    return true;
}

// Writes the attributes and the end of the opening tag. The element name before them and the
// closing tag are left to the caller.
bool XLink::XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag)
{
    return XwriteXMLAttributes (out, optionValue, optionFlag) && XwriteXmlBytes (out, ">");
}

bool XLink::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // Each name written as a literal: every link of a schematic writes these.
    const auto number = [&out] (const auto& name, int value) { return value == 0 || XModelXml::XwriteAttribute (out, name, value); };
    // Zero values are skipped to keep files small, and count as written. The chain stops at the
    // first failed write, so a stream error ends the save with false.
    if (! (number ("B", xinOut) && number ("SRCID", xsourceId) && number ("DSTID", xdestinationId)
           && number ("SRCIDX", xsourceIndex) && number ("DSTIDX", xdestinationIndex) && number ("SX", xstartX)
           && number ("SY", xstartY) && number ("EX", xendX) && number ("EY", xendY) && number ("T", xroutingKind)))
        return false;
    if (xtagged && ! XModelXml::XwriteAttribute (out, "TAG", "TRUE"))
        return false;
    // The tag name is free text, so it needs escaping, unlike the numbers and the fixed TRUE.
    if (xtagName.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "TAG_N", xtagName))
        return false;
    for (int i = 0; i < 6; ++i)
    {
        if (xbendX[i] != 0 && ! XModelXml::XwriteAttribute (out, bendNames[i][0], xbendX[i]))
            return false;
        if (xbendY[i] != 0 && ! XModelXml::XwriteAttribute (out, bendNames[i][1], xbendY[i]))
            return false;
    }
    return true;
}

// The one way to change the source pointer. It keeps the cached compilable pointer in step and
// raises the process-wide connection count, so that records the compile made under the old count
// no longer hold.
void XLink::xsetSourceComponent (XConnectivityComponent* source)
{
    xsourceComponent = source;
    XIO::XnoteConnectionChange();
    xcompilableSource = source != nullptr ? source->XasCompilableComponent() : nullptr;
}

// Like the source setter, but it also advances a serial on each call, even when the same
// destination is set again, so a holder of an older serial can tell that the end was set since.
void XLink::xsetDestinationComponent (XConnectivityComponent* destination)
{
    xdestinationComponent = destination;
    XIO::XnoteConnectionChange();
    xcompilableDestination = destination != nullptr ? destination->XasCompilableComponent() : nullptr;
    ++xdestinationSerial;
}

// The link's parent is the point that owns it, so the question is handed on to that point. Null
// while no point owns the link.
XComponent* XLink::XgetParentComponent()
{
    if (auto* parent = xgetParentAsComponent())
        return parent->XgetParentComponent();
    return nullptr;
}

// Takes the link out of the points at both ends and clears the component pointers. IDs and indexes
// stay, which is what allows a removed link to be reconnected later. Calling it on an unconnected
// link does nothing.
void XLink::XdisconnectAll()
{
    if (auto* destination = xdestinationComponent)
    {
        // Leave the list the link was registered in, which the destination
        // point's direction chose (whatever the link's own in-out flag says,
        // which a file may contradict): an input point holds it as its input
        // link, an in-out point in its destination list.
        auto* point = destination->XgetInputPoint (xdestinationIndex);
        if (point != nullptr && point->XgetDirection() == XIO::XINOUT)
            destination->XdisconnectInOutDestPoint (xdestinationIndex, this);
        else
            destination->XdisconnectInputPoint (xdestinationIndex, this);
        xsetDestinationComponent (nullptr);
    }
    if (auto* source = xsourceComponent)
    {
        // The same at the source: the point that owns the link decides.
        auto* owner = dynamic_cast<XIO*> (xparent);
        // Without an owning point the link's own flag is all there is to go by.
        const bool inOutSource = owner != nullptr ? owner->XgetDirection() == XIO::XINOUT : xinOut != 0;
        if (inOutSource)
            source->XdisconnectInOutSourcePoint (xsourceIndex, this);
        else
            source->XdisconnectOutputPoint (xsourceIndex, this);
        xsetSourceComponent (nullptr);
    }
}

// Stores the ends of a new link, resets the routing and connects it. On false the source pointer
// may already be set although the destination refused, so the caller is expected to drop the link,
// as XIO::xcreate does.
bool XLink::XinitializeNewLink (int inOut, juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId,
                                int destinationIndex)
{
    xinOut = inOut;
    xsourceId = sourceId;
    xsourceIndex = sourceIndex;
    xdestinationId = destinationId;
    xdestinationIndex = destinationIndex;
    XsetRoutingKind (0);
    if (XreConnectLinks())
        return true;
    logAt (XUtility::XLOG_ERROR, "XLink::XinitializeNewLink: Error connecting link! Abourt link add");
    return false;
}

// Resolves both IDs through the owning container. False means that the destination component was
// found but its point is missing, refused the link or has the wrong direction. No container, a
// destination ID of 0 or an ID that finds no component all count as success and leave that end as
// it was.
bool XLink::XreConnectLinks()
{
    // Every link of a loaded page: the casts are the cached ones.
    auto* container = XcachedDynamicCast<XContainerInterface> (xowner);
    if (container == nullptr)
        return true;

    // The source end is only noted, not registered: putting the link into the source point's list
    // is the work of that point, which owns it.
    if (xsourceId != 0)
    {
        if (auto* source = XcachedDynamicCast<XConnectivityComponent> (container->XgetChildByCompID (xsourceId)))
        {
            if (xsourceComponent != nullptr && xsourceComponent != source)
                logAt (XUtility::XLOG_WARNING, "XLink::XreConnectLinks: Reconnecting with a different source object");
            xsetSourceComponent (source);
        }
    }

    if (xdestinationId == 0)
        return true;
    auto* destination = XcachedDynamicCast<XConnectivityComponent> (container->XgetChildByCompID (xdestinationId));
    if (destination == nullptr)
        return true;
    // A different destination is worth a warning but does not stop the reconnection.
    if (xdestinationComponent != nullptr && xdestinationComponent != destination)
        logAt (XUtility::XLOG_WARNING, "XLink::XreConnectLinks: Reconnecting with a different destination object");

    const juce::String id (xdestinationId);
    auto* point = destination->XgetInputPoint (xdestinationIndex);
    if (point == nullptr)
    {
        logAt (XUtility::XLOG_ERROR, "XLink::XreConnectLinks: Cannot get point. Error connecting inputs for destination object :" + id);
        return false;
    }
    // The direction of the destination point decides where the link is registered, not the link's
    // own in-out flag. XdisconnectAll chooses by the same rule, so both must change together.
    if (point->XgetDirection() == XIO::XINPUT)
    {
        if (! destination->XconnectInputPoint (xdestinationIndex, this))
        {
            logAt (XUtility::XLOG_ERROR, "XLink::XreConnectLinks: Error connecting inputs for destination object :" + id);
            return false;
        }
    }
    else if (point->XgetDirection() == XIO::XINOUT)
    {
        if (! destination->XconnectInOutDestPoint (xdestinationIndex, this))
        {
            logAt (XUtility::XLOG_ERROR, "XLink::XreConnectLinks: Error connecting inout for destination object :" + id);
            return false;
        }
    }
    else
    {
        logAt (XUtility::XLOG_ERROR, "XLink::XreConnectLinks: Invlid type. Error connecting inputs for destination object :" + id);
        return false;
    }
    // Set only after the point has accepted the link. Were it set earlier, a refused link would
    // later ask that point to disconnect something it never held.
    xsetDestinationComponent (destination);
    return true;
}

// Finds the source component again from its ID and makes the source point the link's parent. The
// in-out flag picks the lookup, as in-out points are reached through the input side. The link is
// not added to the point's list here. Null if the component or the point cannot be found.
XIO* XLink::XreObtainSourceDestintaionIOObject()
{
    auto* container = dynamic_cast<XContainerInterface*> (xowner);
    auto* source = container != nullptr ? dynamic_cast<XConnectivityComponent*> (container->XgetChildByCompID (xsourceId))
                                        : nullptr;
    if (source == nullptr)
    {
        logAt (XUtility::XLOG_ERROR, "XLink::XreObtainSourceDestintaionIOObject: Source Component Not found for ID :"
                                         + juce::String (xsourceId));
        return nullptr;
    }
    xsetSourceComponent (source);
    auto* point = xinOut != 0 ? source->XgetInputPoint (xsourceIndex) : source->XgetOutputPoint (xsourceIndex);
    if (point != nullptr)
        XsetParent (point);
    return point;
}

// Looks the point up on each call instead of caching it, so a changed index takes effect at once.
// Null until the source has been resolved.
XIO* XLink::XgetSourcePoint() const
{
    if (xsourceComponent == nullptr)
        return nullptr;
    return xinOut != 0 ? xsourceComponent->XgetInputPoint (xsourceIndex) : xsourceComponent->XgetOutputPoint (xsourceIndex);
}

// One lookup serves both kinds of destination, because in-out points are reached as input points
// too.
XIO* XLink::XgetDestinationPoint() const
{
    return xdestinationComponent != nullptr ? xdestinationComponent->XgetInputPoint (xdestinationIndex) : nullptr;
}

int XLink::XgetSourceDirection() const
{
    auto* point = XgetSourcePoint();
    // 99 lies outside the three directions 0 to 2, so an unresolved end never compares equal to
    // one of them.
    return point != nullptr ? point->XgetDirection() : 99;
}

int XLink::XgetDestinationDirection() const
{
    auto* point = XgetDestinationPoint();
    return point != nullptr ? point->XgetDirection() : 99;
}

// False as long as either end is unresolved.
bool XLink::XisOutputToInput() const
{
    return XgetSourceDirection() == XIO::XOUTPUT && XgetDestinationDirection() == XIO::XINPUT;
}

// Only the ends count. Links with different routes, tags or in-out flags are still the same link
// if all four values agree, and this is what the duplicate removal relies on.
bool XLink::XisSameLink (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId, int destinationIndex) const
{
    return xsourceId == sourceId && xsourceIndex == sourceIndex && xdestinationId == destinationId
        && xdestinationIndex == destinationIndex;
}

bool XLink::XisEqual (const XLink* other) const
{
    return other != nullptr && XisSameLink (other->xsourceId, other->xsourceIndex, other->xdestinationId, other->xdestinationIndex);
}

void XLink::XgetEndValues (juce::uint16& sourceId, int& sourceIndex, juce::uint16& destinationId, int& destinationIndex) const
{
    sourceId = xsourceId;
    sourceIndex = xsourceIndex;
    destinationId = xdestinationId;
    destinationIndex = xdestinationIndex;
}

// Only indexes 0 to 5 exist; others are ignored. The bend count and the bends flag are not
// touched, so they have to be set to match separately.
void XLink::XsetBendPoint (int index, int x, int y)
{
    if (index < 0 || index >= 6)
        return;
    xbendX[index] = x;
    xbendY[index] = y;
}

// Returns a copy by value, so the caller can work on the route without changing the link. All six
// bends are included; bendCount tells how many of them the kind uses.
XLink::XRoute XLink::XgetRoute() const
{
    XRoute r;
    r.inOut = xinOut;
    r.startX = xstartX;
    r.startY = xstartY;
    r.endX = xendX;
    r.endY = xendY;
    for (int i = 0; i < 6; ++i)
    {
        r.bendX[i] = xbendX[i];
        r.bendY[i] = xbendY[i];
    }
    r.routingKind = xroutingKind;
    r.bendCount = xbendCount;
    r.hasBends = xhasBends;
    return r;
}

// Keeps the bend count tied to the kind; a kind assigned directly would leave the old count in
// force for drawing and export.
void XLink::XsetRoutingKind (int kind)
{
    xroutingKind = kind;
    xbendCount = XbendCountOfKind (kind);
}

// Changes the number alone and does not reconnect: the point at this end is the same one under a
// new number. An unchanged number sends no message.
void XLink::XsetSourceIndex (int n)
{
    if (n == xsourceIndex)
        return;
    xsourceIndex = n;
    XsendChangeMessage();
}

void XLink::XsetDestinationIndex (int n)
{
    if (n == xdestinationIndex)
        return;
    xdestinationIndex = n;
    XsendChangeMessage();
}

// Copies the route moved by dx and dy; the ends and the tag of the target are left alone.
void XLink::XcopyPositionWithOffset (XLink* target, int dx, int dy) const
{
    if (target == nullptr)
        return;
    target->xstartX = xstartX + dx;
    target->xstartY = xstartY + dy;
    target->xendX = xendX + dx;
    target->xendY = xendY + dy;
    for (int i = 0; i < 6; ++i)
    {
        // Only bends in use are moved. With a count of 2 and dx 10, bend 1 at x 50 goes to 60,
        // while an unused bend 4 at x 0 stays 0. Shifting the unused ones would get them written
        // to the file, and they would read back as real bends.
        const bool shifted = i < xbendCount;
        target->xbendX[i] = xbendX[i] + (shifted ? dx : 0);
        target->xbendY[i] = xbendY[i] + (shifted ? dy : 0);
    }
    target->xroutingKind = xroutingKind;
    target->xbendCount = xbendCount;
    target->xhasBends = xhasBends;
}

bool XLink::XhasLinkTag (juce::String& name)
{
    auto* point = XgetSourcePoint();
    return point != nullptr && point->XhasLinkTag (name);
}

bool XLink::XapplyLinkTagName (const juce::String& name)
{
    auto* point = XgetSourcePoint();
    return point != nullptr && point->XapplyLinkTagName (name);
}

// Asks the container to check the name on behalf of the source point. False if either the point or
// the container is not available.
bool XLink::XlookupInContainer (const juce::String& name)
{
    auto* point = XgetSourcePoint();
    auto* container = dynamic_cast<XContainerInterface*> (XgetParentComponent());
    return point != nullptr && container != nullptr && container->XcheckLinkTagName (name, point);
}

void XLink::XsetLinkTag (bool tagged, const juce::String& name)
{
    xtagged = tagged;
    // An untagged link keeps no name, otherwise the old one would still be saved as TAG_N.
    xtagName = tagged ? name : juce::String();
    XsendChangeMessage();
}

bool XLink::XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter)
{
    return XwriteDXFEntities (out, origin, size, handleCounter, 0xFF000000u);
}

bool XLink::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>&, juce::Point<int>&, int& handleCounter,
                               juce::uint32 colour)
{
    const auto& state = XDXFExportState::getInstance();
    // Screen y grows downwards and DXF y upwards, so y is subtracted from the container's origin.
    // With an origin of (100, 500), the point (20, 30) maps to (120, 470).
    const auto map = [&] (int x, int y) { return juce::Point<int> (x + state.containerOriginX, state.containerOriginY - y); };
    juce::Array<juce::Point<int>> points;
    points.add (map (xstartX, xstartY));
    // The limit keeps the loop inside the six-element arrays whatever the count says. With the
    // start and the end added, the polyline has two to eight points.
    for (int i = 0; i < juce::jlimit (0, 6, xbendCount); ++i)
        points.add (map (xbendX[i], xbendY[i]));
    points.add (map (xendX, xendY));
    XDXFWriter::XwriteDXFPolyline (out, handleCounter, std::move (points), (int) colour);
    return true;
}

// Advances one of the two running counters and stores both in the entry. With counters at 4 and 7,
// a primary link gets item 5 and cable 7, a secondary one item 4 and cable 8. With add false the
// entry is filled in but not appended to the list.
void XLink::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                          bool countPrimary, int& primaryCounter, int& secondaryCounter)
{
    if (bomData == nullptr)
    {
        logAt (XUtility::XLOG_ERROR, "XLink::XfillBOMList: null bomData");
        return;
    }
    if (countPrimary)
        ++primaryCounter;
    else
        ++secondaryCounter;
    bomData->itemNumber = primaryCounter;
    bomData->cableNumber = secondaryCounter;
    if (add)
        list.add (bomData);
    added = true;
}

// Passes the question on to the destination point, which becomes the entry point in place of the
// one received. An unresolved destination answers true, so a loose link does not block a change.
bool XLink::XpropagateConnection (bool forward, XComponent*, XComponent* originPoint, const juce::String& text,
                                  juce::String& message)
{
    auto* point = XgetDestinationPoint();
    return point == nullptr || point->XpropagateConnection (forward, point, originPoint, text, message);
}

bool XLink::XpropagateLabel (bool forward, XComponent*, XComponent* originPoint, int reserved, const juce::String& text)
{
    auto* point = XgetDestinationPoint();
    if (point == nullptr)
        return true;
    const bool result = point->XpropagateLabel (forward, point, originPoint, reserved, text);
    // Only points whose walk succeeded are redrawn.
    if (result)
        point->XrequestRefresh();
    return result;
}

bool XLink::XpropagateCheck (bool forward, XComponent*, XComponent* originPoint, const juce::String& text)
{
    auto* point = XgetDestinationPoint();
    return point == nullptr || point->XpropagateCheck (forward, point, originPoint, text);
}

// Rows 35 and 36 show the labels at the two ends and appear only for ends that are resolved. Row
// 37 stands for both ends at once and starts empty, as the two labels may differ. Row 199 is the
// tag name, listed for tagged links only.
bool XLink::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // The rows can be edited only when both flags are set.
    const bool readOnly = ! flagA || ! flagB;
    if (auto* source = XgetSourcePoint())
        list.XaddProperty (35, readOnly, source->XgetDisplayLabel());
    if (auto* destination = XgetDestinationPoint())
    {
        list.XaddProperty (36, readOnly, destination->XgetDisplayLabel());
        list.XaddProperty (37, readOnly, juce::String());
    }
    if (xtagged)
        list.XaddProperty (199, readOnly, xtagName);
    return true;
}

// Row 35 acts on the source label, row 36 on the destination label and row 37 on both. Each first
// asks the points whether the text is acceptable and applies it only after that.
bool XLink::XsetPropertyValue (int propertyId, const juce::var& value)
{
    const auto text = value.toString();
    auto* source = XgetSourcePoint();
    auto* destination = XgetDestinationPoint();
    const auto applyAt = [&] (XIO* point, bool forward)
    {
        juce::String message;
        if (point == nullptr)
            return false;
        // This step only asks. A refusal is shown to the user and returns before any label has
        // been changed.
        if (! point->XpropagateConnection (forward, point, point, text, message))
        {
            XComponentPrompts::XshowWarningOkCancelBox (message);
            return false;
        }
        point->XpropagateLabel (forward, point, point, 0, text);
        point->XpropagateCheck (forward, point, point, text);
        point->XrequestRefresh();
        XmarkModified (true);
        return true;
    };
    switch (propertyId)
    {
        case 35: return applyAt (source, false);
        case 36: return applyAt (destination, false);
        case 37:
        {
            if (source == nullptr || destination == nullptr)
                return false;
            juce::String message;
            // Both ends are asked before either is changed, so a refusal at the destination leaves
            // the source label as it was. If the source refuses, the destination is not asked and
            // the message shown is the source's.
            if (! source->XpropagateConnection (false, source, source, text, message)
                || ! destination->XpropagateConnection (true, destination, destination, text, message))
            {
                XComponentPrompts::XshowWarningOkCancelBox (message);
                return false;
            }
            // The two walks run away from the link, backward from the source and forward from the
            // destination.
            source->XpropagateLabel (false, source, source, 0, text);
            destination->XpropagateLabel (true, destination, destination, 0, text);
            destination->XpropagateCheck (true, destination, destination, text);
            source->XrequestRefresh();
            destination->XrequestRefresh();
            XmarkModified (true);
            return true;
        }
        default:
            return XComponent::XsetPropertyValue (propertyId, value);
    }
}

// Carries the feedback-loop walk on to the destination component with the same start and pass
// number. An unresolved destination ends this branch with true, meaning that the walk may go on
// elsewhere.
bool XLink::XcheckLoop (XComponent* startComponent, int passId, int value)
{
    return xdestinationComponent == nullptr || xdestinationComponent->XcheckLoop (startComponent, passId, value);
}
