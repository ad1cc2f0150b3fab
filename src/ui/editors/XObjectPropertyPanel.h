#pragma once
#include "ui/editors/XSidePanelFrame.h"
#include <functional>
#include <memory>

class XBaseObject;
class XGUIComponent;
class XGUISizableComponent;
class XGUIIO;
class XGUILink;
class XObjectPropertyDisplay;
class XRotatableLabel;
class XScrollWindow;
class XUndoableContainer;

// The workspace side panel titled "Object Property": the object property
// display in a scrolling window, under a title with a collapse button. It can
// be collapsed (a vertical title and an expand button; a click anywhere below
// the buttons expands it again), resized by dragging its left edge (100 to 350
// pixels wide, kept inside its parent) and switched into the online mode, in
// which a notice covers the properties while it is expanded.
//
// A process-wide singleton: made on first use, deleted by the console at
// shutdown. The base editors feed it their selection through the four show
// operations, which go to the display. Message thread only.
class XObjectPropertyPanel : public XSidePanelFrame
{
public:
    static constexpr int XMIN_WIDTH = 100;
    static constexpr int XMAX_WIDTH = 350;
    static constexpr int XTITLE_TEXT_ID = 239;
    static constexpr int XTITLE_TOOLTIP_ID = 172;

    static XObjectPropertyPanel* XgetInstance();
    static XObjectPropertyPanel* XgetInstanceIfExists();
    static void XdeleteInstance();

    // The display's operations; nothing while there is no display.
    void XshowComponentsProperties (XUndoableContainer* container, const juce::Array<XGUIComponent*>& views,
                                    bool editMode, bool editing);
    void XshowSizableViewsProperties (XUndoableContainer* container, const juce::Array<XGUISizableComponent*>& views,
                                      bool editMode, bool editing);
    void XshowIOsProperties (XUndoableContainer* container, const juce::Array<XGUIIO*>& views,
                             bool editMode, bool editing);
    void XshowLinksProperties (XUndoableContainer* container, const juce::Array<XGUILink*>& views,
                               bool editMode, bool editing);
    void XshowObjectProperties (XUndoableContainer* container, XBaseObject* object, bool editMode, bool editing);

    void resized() override;

    // --- parts, for the console and for checks -------------------------------------------------
    XObjectPropertyDisplay& XgetDisplay() { return *display; }
    XScrollWindow& XgetScrollWindow() { return *viewport; }

private:
    XObjectPropertyPanel();
    ~XObjectPropertyPanel() override;

    std::unique_ptr<XScrollWindow> viewport;
    std::unique_ptr<XObjectPropertyDisplay> display;

    JUCE_DECLARE_NON_COPYABLE (XObjectPropertyPanel)
};
