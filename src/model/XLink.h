#pragma once
#include "model/XComponent.h"

class XConnectivityComponent;
class XIO;
class XCompilableLink;
class XCompilableComponent;

// A wire between two connection points: from an output point to an input
// point, or between two in-out points. Its ends are named by component id and
// point index, so that it survives saving, copying and undo; re-connecting
// resolves them in the owner container and registers the link at its
// destination point. The source point owns the link; the destination point
// only refers to it. It keeps the geometry its view drew and an optional tag.
class XLink : public XComponent
{
public:
    // Links, and every class made from them, lie in a region of their own
    // (XClassStorage): a page opening makes and reads them by the thousand.
    static void* operator new (std::size_t size);
    static void operator delete (void* block, std::size_t size);

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXML (const juce::XmlElement& element) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    XComponent* XgetParentComponent() override;
    // Leaves both end points (the source side records the removal for undo);
    // the object itself is not deleted.
    void XdisconnectAll() override;
    // Rows 35 (source label), 36 (destination label), 37 (both), 199 (tag name).
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The walks go on at the destination point.
    bool XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text,
                               juce::String& message) override;
    bool XpropagateLabel (bool forward, XComponent* entryPoint, XComponent* originPoint, int reserved,
                          const juce::String& text) override;
    bool XpropagateCheck (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text) override;
    bool XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter) override;
    // One open polyline: start, the bends in use, end.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    void XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                       bool countPrimary, int& primaryCounter, int& secondaryCounter) override;

    // The link as a compilable link, or null (a field the compilable link sets
    // when it is made: the compile's walks ask it for every link).
    XCompilableLink* XasCompilableLink() const { return xcompilable; }

    // Stores the ends, routing kind 0, then re-connects.
    virtual bool XinitializeNewLink (int inOut, juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId,
                                     int destinationIndex);

    bool XreConnectLinks();
    XIO* XreObtainSourceDestintaionIOObject();
    XIO* XgetSourcePoint() const;
    XIO* XgetDestinationPoint() const;
    int XgetSourceDirection() const;
    int XgetDestinationDirection() const;
    bool XisOutputToInput() const;
    bool XisSameLink (juce::uint16 sourceId, int sourceIndex, juce::uint16 destinationId, int destinationIndex) const;
    bool XisEqual (const XLink* other) const;

    void XgetEndValues (juce::uint16& sourceId, int& sourceIndex, juce::uint16& destinationId, int& destinationIndex) const;
    juce::uint16 XgetSourceID() const { return xsourceId; }
    juce::uint16 XgetDestinationID() const { return xdestinationId; }
    int XgetSourceIndex() const { return xsourceIndex; }
    int XgetDestinationIndex() const { return xdestinationIndex; }
    int XgetInOut() const { return xinOut; }
    int XgetStartX() const { return xstartX; }
    int XgetStartY() const { return xstartY; }
    int XgetEndX() const { return xendX; }
    int XgetEndY() const { return xendY; }
    int XgetRoutingKind() const { return xroutingKind; }
    int XgetBendCount() const { return xbendCount; }
    const int* XgetBendX() const { return xbendX; }
    const int* XgetBendY() const { return xbendY; }
    bool XhasBends() const { return xhasBends; }
    bool XisTagged() const { return xtagged; }
    const juce::String& XgetTagName() const { return xtagName; }
    XConnectivityComponent* XgetSourceComponent() const { return xsourceComponent; }
    XConnectivityComponent* XgetDestinationComponent() const { return xdestinationComponent; }
    // Asks the destination component's loop check; true without one.
    bool XcheckLoop (XComponent* startComponent, int passId, int value);

    void XsetStart (int x, int y) { xstartX = x; xstartY = y; }
    void XsetEnd (int x, int y) { xendX = x; xendY = y; }
    // Ignored for an index outside 0..5.
    void XsetBendPoint (int index, int x, int y);
    void XsetInOut (int value) { xinOut = value; }
    void XsetHasBends (bool flag) { xhasBends = flag; }
    // Kind 2 uses 2 bend points, 3 uses 4, 4 uses 6, any other none.
    void XsetRoutingKind (int kind);
    static int XbendCountOfKind (int kind) { return kind == 2 ? 2 : kind == 3 ? 4 : kind == 4 ? 6 : 0; }
    void XsetSourceIndex (int n);
    void XsetDestinationIndex (int n);
    // Geometry into the target, shifted; bend points past the bend count unshifted.
    void XcopyPositionWithOffset (XLink* target, int dx, int dy) const;

    // What a view writes back when it has moved the link's ends or corners:
    // the geometry and the in-out flag. The undo of a move keeps this alone.
    struct XRoute
    {
        int inOut = 0;
        int startX = 0, startY = 0, endX = 0, endY = 0;
        int bendX[6] {};
        int bendY[6] {};
        int routingKind = 0;
        int bendCount = 0;
        bool hasBends = false;
    };
    XRoute XgetRoute() const;
    // Takes the values as they are (the bend count too, as a clone does).
    // A view writes its route here at every step of a drag.
    void XsetRoute (const XRoute& r)
    {
        xinOut = r.inOut;
        xstartX = r.startX;
        xstartY = r.startY;
        xendX = r.endX;
        xendY = r.endY;
        for (int i = 0; i < 6; ++i)
        {
            xbendX[i] = r.bendX[i];
            xbendY[i] = r.bendY[i];
        }
        xroutingKind = r.routingKind;
        xbendCount = r.bendCount;
        xhasBends = r.hasBends;
    }

    bool XhasLinkTag (juce::String& name);
    bool XapplyLinkTagName (const juce::String& name);
    bool XlookupInContainer (const juce::String& name);
    void XsetLinkTag (bool tagged, const juce::String& name);

protected:
    // Every change of the end components goes through these, which keep the
    // ends' compilable forms and the destination serial with them.
    void xsetSourceComponent (XConnectivityComponent* source);
    void xsetDestinationComponent (XConnectivityComponent* destination);

    int xinOut = 0;
    int xstartX = 0, xstartY = 0, xendX = 0, xendY = 0;
    int xbendX[6] = {};
    int xbendY[6] = {};
    int xroutingKind = 0;
    int xbendCount = 0;
    bool xhasBends = false;
    bool xtagged = false;
    juce::String xtagName;
    // What the compile's walks read of every link, last and together, so that
    // they share the memory the compilable link's own state follows in.
    juce::uint16 xsourceId = 0;
    juce::uint16 xdestinationId = 0;
    int xsourceIndex = 0;
    int xdestinationIndex = 0;
    // Changes whenever the link is connected to or disconnected from a
    // destination component (what a compilable link's cached destination
    // point is checked against).
    juce::uint32 xdestinationSerial = 0;
    XConnectivityComponent* xsourceComponent = nullptr;
    XConnectivityComponent* xdestinationComponent = nullptr;
    XCompilableLink* xcompilable = nullptr;   // this, once a compilable link made it
    XCompilableComponent* xcompilableSource = nullptr;        // the source as a compilable module, or null
    XCompilableComponent* xcompilableDestination = nullptr;   // the same of the destination
};
