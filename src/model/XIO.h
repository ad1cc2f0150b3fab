#pragma once
#include "model/XComponent.h"
#include <atomic>

class XLink;
class XCompilableIO;
class XConnectivityComponent;
class XContainerInterface;

// Told when links appear at or leave a point (the point's view), and about
// the detail text of Dante connection-detail points.
class XIOListener
{
public:
    virtual ~XIOListener() = default;
    virtual void XIONewInputAndOutputSourceLinkCreatedHandler (XLink* link, juce::uint16 sourceId, int sourceIndex,
                                                               juce::uint16 destinationId, int destinationIndex) = 0;
    virtual void XIONewOutputSourceLinkCreatedHandler (XLink* link, juce::uint16 sourceId, int sourceIndex,
                                                       juce::uint16 destinationId, int destinationIndex) = 0;
    virtual void XIOInputAndOutputSourceLinkDeletedHandler (XLink* link) = 0;
    virtual void XIOOutputSourceLinkDeletedHandler (XLink* link) = 0;
    virtual void XIOClearDetailTextHandler() = 0;
    virtual void XIOAppendDetailTextHandler (const juce::String& text) = 0;
};

// A connection point of a component: input (0), output (1) or in-out (2).
// An output point owns the links that start at it, an in-out point those in
// its source list; input links and in-out destination links are references.
// Additions and removals on the owning lists are recorded in the undo buffer
// of the document that holds the point's component.
class XIO : public XComponent
{
public:
    enum XDirection { XINPUT = 0, XOUTPUT = 1, XINOUT = 2 };

    // Deletes the output and in-out source links.
    ~XIO() override;

    // Points, and every class made from them, lie in a region of their own
    // (XClassStorage): a page opening makes and reads them by the thousand.
    static void* operator new (std::size_t size);
    static void operator delete (void* block, std::size_t size);

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXML (const juce::XmlElement& element) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // Attributes, ">", then each owned link's element; the typed point writes
    // the element name and the closing tag around it.
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XsetModifiedRecursive (bool modified) override;
    // The point's and its links' set flags.
    void XnoteModifiedRecursive (XModifiedNotes& notes) override;
    XComponent* XgetParentComponent() override;
    void XdisconnectAll() override;
    void XsetOwner (XComponent* owner) override;
    // Row 73 the label; row 74, on output points, a label that travels downstream.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text,
                               juce::String& message) override;
    bool XpropagateLabel (bool forward, XComponent* entryPoint, XComponent* originPoint, int reserved,
                          const juce::String& text) override;
    bool XpropagateCheck (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text) override;
    // Checks with the parent, applies, notifies; a refusal is shown and changes nothing.
    bool XapplyLabelThroughWalks (const juce::String& text, bool forward);
    // The label, then each owned link's polyline.
    bool XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter) override;
    // The display label as one MTEXT beside the point's row.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    // "Input n(type)" for the input link and each in-out destination link,
    // the rest filled by the link.
    void XfillBOMList (XBOMData* bomData, bool create, bool& added, juce::Array<XBOMData*>& list,
                       bool countPrimary, int& primaryCounter, int& secondaryCounter) override;
    // "Audio", "Logic", ... for the 21 point types; empty for others.
    static juce::String XgetPointTypeName (int pointType);
    void XsetDXFMarkColour() { xdxfColour = (juce::int32) 0xFF00EE33; }

    virtual int XgetLinkObjectID() const { return 90000; }
    // The point as a compilable point, or null (a field the compilable point
    // sets when it is made: the compile's walks ask it for every point).
    XCompilableIO* XasCompilableIO() const { return xcompilable; }
    // Counts, for the whole process, the changes of a point's links, connected
    // state or direction, of a link's ends, the deleted compilable points and
    // the compile initialisations of compilable modules: the release walk's
    // record that a module's inputs have nothing left to hand back holds only
    // while this count stays as it was when the record was made.
    static juce::uint32 XgetConnectionChangeCount() { return xconnectionChanges.load (std::memory_order_relaxed); }
    static void XnoteConnectionChange() { xconnectionChanges.fetch_add (1, std::memory_order_relaxed); }
    // The element the point writes itself as, for its direction; empty when
    // the point does not name its own element.
    virtual juce::String XgetElementName() const { return {}; }
    // Network audio points take the running channel index their component
    // gives them and answer true; every other point ignores it (false).
    virtual bool XsetDanteIndex (int) { return false; }
    virtual bool XaddOutputLink (XLink* link);
    virtual bool XaddInputLink (XLink* link);
    virtual bool XaddInOutSourceLink (XLink* link);
    virtual bool XaddInOutDestLink (XLink* link);
    virtual bool XremoveOutputLink (XLink* link);
    virtual bool XremoveInputLink (XLink* link);
    virtual bool XremoveInOutSourceLink (XLink* link);
    virtual bool XremoveInOutDestLink (XLink* link);

    void XaddListener (XIOListener* listener);
    void XremoveListener (XIOListener* listener);

    void XsetLabel (const juce::String& text) { xlabel = text; }
    void XsetDefaultLabel (const juce::String& text) { xdefaultLabel = text; }
    const juce::String& XgetLabel() const { return xlabel; }
    const juce::String& XgetDefaultLabel() const { return xdefaultLabel; }
    const juce::String& XgetDisplayLabel() const { return xlabel.isEmpty() ? xdefaultLabel : xlabel; }
    // Renumbers the link ends that refer to the point.
    void XsetNumber (int n);
    int XgetNumber() const { return xnumber; }

    int XgetDirection() const { return xdirection; }
    void XsetDirection (int direction)
    {
        xdirection = direction;
        XnoteConnectionChange();
    }
    int XgetPointType() const { return xpointType; }
    void XsetPointType (int type) { xpointType = type; }
    int XgetGroupType() const { return xgroupType; }
    void XsetGroupType (int value) { xgroupType = value; }
    int XgetGroupIndex() const { return xgroupIndex; }
    void XsetGroupIndex (int value) { xgroupIndex = value; }
    int XgetTypeOrdinal() const { return xtypeOrdinal; }
    void XsetTypeOrdinal (int value) { xtypeOrdinal = value; }
    int XgetCardSlot() const { return xcardSlot; }
    void XsetCardSlot (int value) { xcardSlot = value; }
    bool XisConnected() const { return xconnected; }
    void XsetConnected (bool connected)
    {
        xconnected = connected;
        XnoteConnectionChange();
    }
    const juce::Array<XLink*>& XgetOutputLinks() const { return xoutputLinks; }
    const juce::Array<XLink*>& XgetInOutSourceLinks() const { return xinOutSourceLinks; }
    const juce::Array<XLink*>& XgetInOutDestLinks() const { return xinOutDestLinks; }
    XLink* XgetInputLink() const { return xinputLink; }
    juce::uint16 XgetParentComponentID() const;
    XConnectivityComponent* XgetParentConnectivityComponent() const;

    XLink* XfindOutputLink (juce::uint16 destinationId, int destinationIndex) const;
    XLink* XfindInOutSourceLink (juce::uint16 destinationId, int destinationIndex) const;
    XLink* XfindLinkToPoint (XIO* point) const;

    bool XhasLinkTag (juce::String& name);
    bool XapplyLinkTagName (const juce::String& name);
    bool XcheckLinkTagName (const juce::String& name);

    // Feedback-loop walk: an input or in-out point asks its own component; an
    // output point asks the destination component of every output link.
    // False as soon as one answers false.
    bool XcheckLoop (XComponent* startComponent, int passId, int value);

    // --- making, removing and restoring links -----------------------------------------------
    XLink* XcreateNewOutputLink (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId, int destinationIndex);
    XLink* XcreateNewInputAndOutputSourceLink (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId,
                                               int destinationIndex);
    XLink* XcreateNewOutputLinkWithExistingPosition (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId,
                                                     int destinationIndex, XBaseObject* templateLink, int dx, int dy);
    XLink* XcreateNewInputAndOutputSourceLinkWithExistingPosition (juce::uint16 sourceId, int sourceIndex,
                                                                   juce::uint16 destinationId, int destinationIndex,
                                                                   XBaseObject* templateLink, int dx, int dy);
    bool XcheckLinkAlreadyExists (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId, int destinationIndex);
    XLink* XreConnectRemovedOutputLink (XLink* link);
    XLink* XreConnectRemovedInputAndOutputLink (XLink* link);
    void XdetachLink (XBaseObject* link);
    void XreleaseLink (XBaseObject* link);
    bool XreConnectIOLinks();
    bool XremoveDuplicateOutputLinks();
    bool XreConnectIOLinksFromPastedObjects (XIO* copied, const juce::Array<juce::uint16>& oldIds,
                                             const juce::Array<juce::uint16>& newIds, int dx, int dy);

protected:
    // The container that records link changes, when it records them now.
    XContainerInterface* xgetRecordingContainer();
    void xrecordAdded (XLink* link);
    void xrecordRemoved (XLink* link);
    void xupdateConnected();
    // Deletes a link the point let go of, unless the undo buffer holds it.
    static void xdeleteUnlessHeld (XLink* link);
    XLink* xcreate (const char* operation, int inOut, juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId,
                    int destinationIndex, XBaseObject* templateLink, bool needsTemplate, int dx, int dy);
    XLink* xreConnectRemoved (const char* operation, XLink* link, bool inOut);
    void xdelete (XBaseObject* object, bool inOut);
    void xcallListeners (const std::function<void (XIOListener&)>& call);

    // First, next to the component's destroyed listeners: a view over the point
    // is in both lists, 32 bytes together, on one cache line (bytes 160 to 191
    // of the point, whose blocks start on a line).
    XListenerSlots<XIOListener> xlisteners;   // the first one inline, see XListenerSlots
    // Unused: keeps the fields below at the places they had before the two
    // lists were brought onto one line (the compile's walks read the last of
    // them, and the compilable point's own state after them, of every point).
    [[maybe_unused]] char xspare[8] {};
    int xnumber = 0;
    juce::Array<XLink*> xinOutSourceLinks;
    juce::Array<XLink*> xinOutDestLinks;
    juce::String xlabel;
    juce::String xdefaultLabel;
    int xtypeOrdinal = 0;
    int xgroupType = 0;
    int xgroupIndex = 0;
    int xcardSlot = -1;
    juce::int32 xdxfColour = -1;
    // What the compile's walks read of every point, last and together, so
    // that they share the memory the compilable point's own state follows in.
    int xpointType = 0;
    int xdirection = 0;
    bool xconnected = false;
    XCompilableIO* xcompilable = nullptr;   // this, once a compilable point made it
    juce::Array<XLink*> xoutputLinks;
    XLink* xinputLink = nullptr;

private:
    // Starts at 1: a module's record 0 means none.
    static inline std::atomic<juce::uint32> xconnectionChanges { 1 };
};
