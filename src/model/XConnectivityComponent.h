#pragma once
#include "model/XNamedComponent.h"

class XIO;
class XLink;
class XCompilableComponent;

// The named component that owns IO points: inputs (and in-out points) in one
// array, outputs in the other; a point's number is its index. It saves and
// loads its points as child elements, passes owners and modified flags to
// them, and registers and unregisters links at its points by index.
class XConnectivityComponent : public XNamedComponent
{
public:
    static constexpr int XMAX_POINTS_WALKED = 256;

    // Deletes the points it owns.
    ~XConnectivityComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXML (const juce::XmlElement& element) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XsetModifiedRecursive (bool modified) override;
    // The component's, its points' and their links' set flags.
    void XnoteModifiedRecursive (XModifiedNotes& notes) override;
    // Label walks entering at an input point go on at the matching output
    // point when the definition marks the module as a pass-through.
    bool XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text,
                               juce::String& message) override;
    bool XpropagateLabel (bool forward, XComponent* entryPoint, XComponent* originPoint, int reserved,
                          const juce::String& text) override;
    bool XpropagateCheck (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text) override;
    // The box and name bar, then every point's row (inputs left, outputs right).
    bool XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter) override;
    void XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                       bool countPrimary, int& primaryCounter, int& secondaryCounter) override;
    void XdisconnectAll() override;
    void XsetOwner (XComponent* owner) override;
    // Stores the id (and its definition), then rebuilds the points from it.
    void XsetObjectID (int objectId) override;

    // The base builds nothing: a log line and false.
    virtual bool XreConstructIOPointsFromDefinition();
    virtual bool XcheckLoop (XComponent* startComponent, int passId, int value);
    // The component as a compilable module, or null (a field the compilable
    // module sets when it is made: the compile's walks ask it for every link).
    XCompilableComponent* XasCompilableComponent() const { return xcompilable; }

    XIO* XgetInputPoint (int index) const
    {
        return juce::isPositiveAndBelow (index, xinputPoints.size()) ? xinputPoints.getUnchecked (index) : nullptr;
    }
    XIO* XgetOutputPoint (int index) const
    {
        return juce::isPositiveAndBelow (index, xoutputPoints.size()) ? xoutputPoints.getUnchecked (index) : nullptr;
    }
    // From the first index up to the number of inputs (outputs): the point's
    // label, or its default label when empty; a missing point adds nothing.
    void XgetInputLabels (int firstIndex, juce::Array<const juce::String*>& labels) const;
    void XgetOutputLabels (int firstIndex, juce::Array<const juce::String*>& labels) const;
    int XgetNumberOfInputs() const { return xnumInputs; }
    int XgetNumberOfOutputs() const { return xnumOutputs; }
    int XgetInputOffset() const { return xinputOffset; }
    int XgetOutputOffset() const { return xoutputOffset; }
    bool XareOffsetsDone() const { return xoffsetsDone; }

    bool XconnectInputPoint (int index, XLink* link);
    bool XconnectInOutDestPoint (int index, XLink* link);
    bool XdisconnectInputPoint (int index, XLink* link);
    bool XdisconnectOutputPoint (int index, XLink* link);
    bool XdisconnectInOutSourcePoint (int index, XLink* link);
    bool XdisconnectInOutDestPoint (int index, XLink* link);

    bool XreConnectComponentLinks();
    bool XreConnectComponentLinksFromPastedObjects (XConnectivityComponent* copied, const juce::Array<juce::uint16>& oldIds,
                                                    const juce::Array<juce::uint16>& newIds, int dx, int dy);
    XLink* XfindOutputLink (juce::uint16 componentId, int pointIndex, juce::uint16 destinationId, int destinationIndex) const;
    XLink* XfindInOutSourceLink (juce::uint16 componentId, int pointIndex, juce::uint16 destinationId, int destinationIndex) const;
    // False when an output point other than the given one has a tagged link of this name.
    bool XcheckLinkTagName (const juce::String& name, XIO* point);

    // Places a point built by the owner at the next index of its array
    // (inputs and in-out points in the input array); the component owns it.
    void XappendInputPoint (XIO* point);
    void XappendOutputPoint (XIO* point);
    // The element-name tables, one entry per point kind; not owned.
    void XsetTagTables (const char* const* inputTags, const char* const* outputTags, const char* const* inOutTags, int kinds);

protected:
    void xclearPoints();
    // Gives the network audio points of each array running channel indices
    // from 0 in array order; with stopAtMissing the walk ends at a missing point.
    void xnumberNetworkAudioPoints (bool stopAtMissing = true);
    // The first output point other than the origin that matches the entry point, when passing through.
    XIO* xpassThroughPoint (XComponent* entryPoint, XComponent* originPoint) const;

    const char* const* xinputTags = nullptr;
    const char* const* xoutputTags = nullptr;
    const char* const* xinOutTags = nullptr;
    int xnumKinds = 0;
    XCompilableComponent* xcompilable = nullptr;   // this, once a compilable module made it
    juce::Array<XIO*> xinputPoints;
    juce::Array<XIO*> xoutputPoints;
    int xnumInputs = 0;
    int xnumOutputs = 0;
    bool xoffsetsDone = false;
    int xinputOffset = 0;
    int xoutputOffset = 0;
    bool xpointAdded = false;   // a point has reported a bill-of-materials record
};
