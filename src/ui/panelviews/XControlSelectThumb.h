#pragma once
#include "core/Juce.h"
#include <memory>

class XGUIDragableComponent;

// The overlay a control view lays over itself, the whole size of the view:
//
//   kind  stands for    colour (alpha applied)                    mouse                drops
//   0     blocking      0xFFFFFFFF at 0.7                         swallowed            no
//   1     selection     0xFFFFA500 at 0.3                         passed to the owner  no
//   2     drop          transparent; 0xFF008000 at 0.7 hovered    passed to the owner  yes
//
// It answers every hit test, so the widget below never sees a click while it
// lies on top. Passed mouse events reach the owner's XhandleChildMouseEvent
// with the codes 0 release, 1 press, 2 double click, 3 drag. A drop thumb is
// hovered while a drag its owner would accept is over it. The cursor is the
// four-way move cursor. The owner is any draggable view (a control view, a
// drawing element); only a control view takes drops, so a drop thumb of
// another owner is never interested and a drop falls through to the canvas.
// It paints itself and answers its own hit tests, so it is a plain component
// (no drawable path to rebuild and re-enclose at every size or parent
// change); like a drawable it paints unclipped and is not accessible.
// Message thread only.
class XControlSelectThumb : public juce::Component,
                            public juce::DragAndDropTarget
{
public:
    enum XKind
    {
        XBLOCKING = 0,
        XSELECTION = 1,
        XDROP = 2
    };

    static constexpr juce::uint32 XBLOCKING_COLOUR = 0xFFFFFFFF;
    static constexpr float XBLOCKING_ALPHA = 0.7f;
    static constexpr juce::uint32 XSELECTION_COLOUR = 0xFFFFA500;
    static constexpr float XSELECTION_ALPHA = 0.3f;
    static constexpr juce::uint32 XDROP_HOVER_COLOUR = 0xFF008000;
    static constexpr float XDROP_HOVER_ALPHA = 0.7f;

    XControlSelectThumb (int kind, XGUIDragableComponent* owner);

    // The overlay of an owner: made when missing, given the size, added to
    // the owner when not its child, shown on top without taking the focus.
    static void XshowOver (std::unique_ptr<XControlSelectThumb>& thumb, int kind, XGUIDragableComponent& owner, int width,
                           int height);
    // Taken off the owner (kept for later) when it is the owner's child.
    static void XdetachFrom (XControlSelectThumb* thumb, juce::Component& owner);

    // Stores the size and takes the bounds (0, 0, width, height); an equal
    // size changes nothing.
    void XsetThumbSize (int width, int height);

    int XgetKind() const { return xkind; }
    int XgetThumbWidth() const { return xwidth; }
    int XgetThumbHeight() const { return xheight; }
    bool XisHovered() const { return xhovered; }
    // The colour painted now.
    juce::Colour XgetColour() const;

    // --- juce::Component ---------------------------------------------------------------------
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    // --- juce::DragAndDropTarget (drop thumbs only) ----------------------------------------------
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void xforward (int code, const juce::MouseEvent& e);
    void xsetHovered (bool hovered);

    const int xkind;
    XGUIDragableComponent* const xowner;   // not owned; owns this thumb
    int xwidth = 0;
    int xheight = 0;
    bool xhovered = false;

    JUCE_DECLARE_NON_COPYABLE (XControlSelectThumb)
};
