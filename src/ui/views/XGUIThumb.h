#pragma once
#include "core/Juce.h"

class XGUIComponent;

// The small square a view shows to be dragged: the four resize thumbs at the
// corners of a selected resizable view, the bend-point thumbs of a link view.
// It lies on the canvas beside its owner (not inside it), always on top, and
// tells the owner's XperformThumbAction what the left mouse button does:
// action 0 on a press, 2 with the distance from the press (rounded to whole
// pixels) on each drag, 1 on the release. Other buttons do nothing.
//
// The type chooses the mouse cursor: 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right corner resize, 4 left-right, 5 up-down, 6 four-way move,
// 17 pointing hand; other types keep the default cursor.
//
// A plain component that fills its square in its colour: a band over a large
// page selects thousands of views at once, each with its thumbs, and a
// framework drawable rebuilds its shape and bounds at every step of being
// made, placed and added.
class XGUIThumb : public juce::Component
{
public:
    static constexpr int XTHUMB_SIZE = 8;

    XGUIThumb (int thumbType, juce::Colour colour, XGUIComponent* owner);

    // Places the square's top-left corner there, at the thumb's size.
    void XsetThumbPosition (int x, int y);

    int XgetThumbType() const { return xthumbType; }
    XGUIComponent* XgetOwner() const { return xowner; }
    juce::Colour XgetColour() const { return xcolour; }
    int XgetThumbIndex() const { return xthumbIndex; }
    // Link views number their bend points with it; -1 otherwise.
    void XsetThumbIndex (int index) { xthumbIndex = index; }

    // Takes a child that lies on top of a canvas (a thumb, a link's label)
    // off its parent. The parent's child list is searched from its top, where
    // such children are, the newest last: a canvas holds thousands of views
    // below them, and a search from the bottom walked all of them per child.
    static void XremoveFromParent (juce::Component& child);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    static juce::MouseCursor::StandardCursorType xcursorOfType (int thumbType);

    int xthumbType;
    XGUIComponent* xowner;      // not owned
    juce::Colour xcolour;
    int xthumbIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (XGUIThumb)
};
