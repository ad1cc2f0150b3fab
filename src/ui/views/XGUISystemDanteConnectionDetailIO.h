#pragma once
#include "ui/views/XGUISystemIO.h"
#include "ui/views/XGUISystemLink.h"

// The point view of a Dante detail point (view id 501112): one channel on
// the detail editor's cross-point grid, a 12-pixel row (receive) or column
// (transmit) across the grid. It is wired by clicking a cross point, not by
// dragging: hovering asks the canvases for the counterpart point under the
// mouse (XguiIODanteLocateHandler) and highlights it and this point; a left
// click asks the canvases to connect the two (XguiIODanteConnectionHandler).
// Both requests carry the mouse position on the tile holding the point.
class XGUISystemDanteConnectionDetailIO : public XGUISystemIO
{
public:
    static constexpr juce::uint32 XROW_COLOUR = 0x30dc8c3c;
    static constexpr juce::uint32 XCOLUMN_COLOUR = 0x303c8cdc;
    static constexpr juce::uint32 XHOVER_COLOUR = 0x9000c000;

    explicit XGUISystemDanteConnectionDetailIO (XIO* model);
    ~XGUISystemDanteConnectionDetailIO() override;

    // The counterpart found at the last hover; null when none.
    XGUIIO* XgetLocatedCounterpart() const { return xcounterpart.getComponent(); }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void XpaintPoint (juce::Graphics& g) override;

private:
    // The position on the tile holding the point.
    juce::Point<int> xonTile (const juce::MouseEvent& e) const;
    void xsetCounterpart (XGUIComponent* found);

    juce::Component::SafePointer<XGUIIO> xcounterpart;
};

// The view of a Dante detail link (view id 501212): a link view of the
// network-view cable family, drawn from the transmit column to the receive
// row, re-routed when the grid is laid out again.
class XGUISystemDanteConnectionDetailLink : public XGUISystemLink
{
public:
    static constexpr juce::uint32 XDETAIL_COLOUR = 0xff008000;

    explicit XGUISystemDanteConnectionDetailLink (XLink* model);
};
