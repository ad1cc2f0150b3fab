/*
 * Hosts the one shared object property display in a scrolling window and fits it, with the title,
 * arrows, labels and notice of the side panel frame, into the panel's bounds. The show operations
 * hand their arguments to the display unchanged, and the panel keeps no copy of the selection.
 * Each layout gives the display its new area first and then tells the frame's listeners. The panel
 * lives from the first XgetInstance until XdeleteInstance, all on one thread.
 */
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XObjectPropertyDisplay.h"
#include "ui/kit/XRotatableLabel.h"
#include "ui/kit/XScrollWindow.h"

namespace
{
    // Owned here by hand: XgetInstance fills it and XdeleteInstance empties it. Nothing locks it.
    XObjectPropertyPanel* instance = nullptr;

    constexpr int titleHeight = XSidePanelFrame::XTITLE_HEIGHT;
}

XObjectPropertyPanel* XObjectPropertyPanel::XgetInstance()
{
    if (instance == nullptr)
        instance = new XObjectPropertyPanel();
    return instance;
}

XObjectPropertyPanel* XObjectPropertyPanel::XgetInstanceIfExists()
{
    // Unlike XgetInstance this may return null, so callers can look for the panel without creating
    // it.
    return instance;
}

void XObjectPropertyPanel::XdeleteInstance()
{
    delete instance;
    // Emptied so that a later XgetInstance makes a new panel instead of returning a dangling
    // pointer.
    instance = nullptr;
}

XObjectPropertyPanel::XObjectPropertyPanel()
    : XSidePanelFrame ("XObjectPropertyPanel",
                       { XTITLE_TEXT_ID, XTITLE_TOOLTIP_ID, juce::BorderSize<int> (0, 3, 0, 0), "RightArrowIcon_png",
                         "LeftArrowIcon_png" })
{
    display = std::make_unique<XObjectPropertyDisplay>();
    viewport = std::make_unique<XScrollWindow>();
    // With false the viewport does not take ownership, since the unique_ptr member already deletes
    // the display.
    viewport->setViewedComponent (display.get(), false);
    constrainer->setMinimumWidth (XMIN_WIDTH);
    constrainer->setMaximumWidth (XMAX_WIDTH);

    // Added before the frame parts, because a later child lies in front of an earlier one.
    addAndMakeVisible (*viewport);
    xaddFrameParts();
}

XObjectPropertyPanel::~XObjectPropertyPanel()
{
    removeAllChildren();
    // The viewport lets go of the display before the display is deleted, so it never holds a dead
    // component.
    viewport->setViewedComponent (nullptr, false);
    display.reset();
    viewport.reset();
}

// --- the display's operations -------------------------------------------------------------------

void XObjectPropertyPanel::XshowComponentsProperties (XUndoableContainer* container,
                                                      const juce::Array<XGUIComponent*>& views,
                                                      bool editMode, bool editing)
{
    // The display exists from the constructor until the destructor resets it, so this test only
    // matters during teardown.
    if (display != nullptr)
        display->XshowComponentsProperties (container, views, editMode, editing);
}

void XObjectPropertyPanel::XshowSizableViewsProperties (XUndoableContainer* container,
                                                        const juce::Array<XGUISizableComponent*>& views,
                                                        bool editMode, bool editing)
{
    if (display != nullptr)
        display->XshowSizableViewsProperties (container, views, editMode, editing);
}

void XObjectPropertyPanel::XshowIOsProperties (XUndoableContainer* container, const juce::Array<XGUIIO*>& views,
                                               bool editMode, bool editing)
{
    if (display != nullptr)
        display->XshowIOsProperties (container, views, editMode, editing);
}

void XObjectPropertyPanel::XshowLinksProperties (XUndoableContainer* container, const juce::Array<XGUILink*>& views,
                                                 bool editMode, bool editing)
{
    if (display != nullptr)
        display->XshowLinksProperties (container, views, editMode, editing);
}

void XObjectPropertyPanel::XshowObjectProperties (XUndoableContainer* container, XBaseObject* object,
                                                  bool editMode, bool editing)
{
    if (display != nullptr)
        display->XshowObjectProperties (container, object, editMode, editing);
}

void XObjectPropertyPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    viewport->setBounds (0, titleHeight, w, h - titleHeight);
    // The panel may be narrower than the display's smallest layout: at 150 by 600 the display is
    // given 200 by 600, and the 150 pixel viewport shows a part of it.
    display->XsetDisplayArea (juce::jmax (XObjectPropertyDisplay::XMIN_LAYOUT_WIDTH, w), h);
    border->setBounds (0, 0, w, h);
    onlineNotice.setBounds (3, titleHeight, w - 6, h - titleHeight);
    collapseButton.setBounds (0, 0, titleHeight, titleHeight);
    expandButton.setBounds (0, 0, titleHeight, titleHeight);
    // The label's width comes from the panel's height and its height from the title strip, as
    // suits text turned to run along the panel.
    verticalTitle->setBounds (-titleHeight, 0, h - titleHeight, titleHeight);
    expandLabel.setBounds (0, titleHeight, w, h - titleHeight);
    titleLabel.setBounds (titleHeight, 0, w - titleHeight, titleHeight);

    // Told last, so listeners find every part already in its new place.
    xtellListeners();
}
