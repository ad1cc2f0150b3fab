#pragma once
#include "model/XLink.h"
#include "ui/views/XGUIComponent.h"

class XGUIConnectivityComponent;

// The view of one link (an XLink) between an output or in-out point of one
// connectable view and an input or in-out point of another, drawn as a path
// on the editor's component. The point view at the source owns it and makes
// it (XGUIIO); the point view at the destination only refers to it.
//
// What is here is what the point views and the connectable views call: the
// attachment to both ends from the model's component ids and point indices
// (XreConnectGUILinks), the detachment (XdisconnectLinks), the loop highlight,
// the start and end selection, and the path from the two ends through the
// model's corners (XupdatePathPosition). Routing, bends, tags and the mouse
// on the link grow here later. Message thread only.
class XGUILink : public XGUIComponent,
                 public juce::DrawablePath
{
public:
    explicit XGUILink (XLink* model);
    ~XGUILink() override;

    // --- XGUIComponent -------------------------------------------------------------------------
    // No fill, a 1-pixel black stroke, always on top; ends, corners and flags
    // cleared; ids and indices from the model (0 without one).
    void XobjectInitialize() override;
    // Refused with a level-1 line.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // Must not be called on a link: a level-1 line each.
    void XtriggerContainerAutoSelectNewComponent (bool selectNewViews) override;
    void XtriggerContainerMultiObjectUndo (bool open) override;
    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerNotify() override;
    void XtriggerContainerMultipleSelect() override;
    void XtriggerContainerPropertyRefresh() override;
    void XtriggerContainerDeSelect() override;
    // XobtainDataFromModel, then XupdatePathPosition.
    void XrefreshFromModel() override;
    // Nothing: the point views take the link off the editor.
    void XremoveFromCanvas() override;
    void XrefreshDisplay() override;
    // Ids, indices, source kind, ends and corners from the model.
    void XobtainDataFromModel() override;
    // Detaches from both ends (by source kind) and forgets ids, indices and views.
    void XdisconnectLinks() override;

    // --- attachment ------------------------------------------------------------------------------
    // Finds both connectable views on the editor by the model's component ids
    // and registers this link at the destination's input-side point (input
    // link or in-out destination link). False, with a log line, when there is
    // no editor, no point at the index or a refusal.
    bool XreConnectGUILinks();
    // Red and 4 pixels wide while set; black and 1 pixel otherwise.
    void XsetLoopHighlight (bool highlight);
    // Set while the point view at that end is selected; every canvas is told
    // of the link's start-end selection, or its end when both are clear.
    void XsetStartSelected (bool selected);
    void XsetEndSelected (bool selected);
    // The path from the start through the corners to the end, the ends taken
    // from the point positions (truncated to multiples of 10).
    void XupdatePathPosition();

    // --- state ---------------------------------------------------------------------------------
    XGUIConnectivityComponent* XgetSourceView() const { return xsourceView; }
    XGUIConnectivityComponent* XgetDestinationView() const { return xdestinationView; }
    XLink* XgetLinkModel() const { return dynamic_cast<XLink*> (xmodel); }
    int XgetSourceKind() const { return xsourceKind; }
    juce::uint16 XgetSourceID() const { return xsourceId; }
    juce::uint16 XgetDestinationID() const { return xdestinationId; }
    int XgetSourceIndex() const { return xsourceIndex; }
    int XgetDestinationIndex() const { return xdestinationIndex; }
    juce::Point<int> XgetStart() const { return { xstartX, xstartY }; }
    juce::Point<int> XgetEnd() const { return { xendX, xendY }; }
    bool XisLoopHighlighted() const { return xloopHighlight; }
    bool XisStartSelected() const { return xstartSelected; }
    bool XisEndSelected() const { return xendSelected; }

    static constexpr juce::uint32 XLOOP_COLOUR = 0xffff0000;
    static constexpr juce::uint32 XLINE_COLOUR = 0xff000000;

private:
    void xclear();
    bool xtakeEnds();

    XGUIConnectivityComponent* xsourceView = nullptr;
    XGUIConnectivityComponent* xdestinationView = nullptr;
    int xsourceKind = 0;
    juce::uint16 xsourceId = 0;
    juce::uint16 xdestinationId = 0;
    int xsourceIndex = 0;
    int xdestinationIndex = 0;
    int xstartX = 0, xstartY = 0, xendX = 0, xendY = 0;
    int xcornerX[6] {};
    int xcornerY[6] {};
    int xcornerCount = 0;
    bool xstartSelected = false;
    bool xendSelected = false;
    bool xloopHighlight = false;
};
