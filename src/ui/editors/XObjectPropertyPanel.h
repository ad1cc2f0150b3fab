#pragma once
#include "ui/editors/XSidePanel.h"
#include "ui/kit/XClickableLabel.h"
#include <functional>
#include <memory>

class XBaseObject;
class XGUIComponent;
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
class XObjectPropertyPanel : public XSidePanel,
                             public XClickableLabelListener,
                             public juce::Button::Listener
{
public:
    static constexpr int XMIN_WIDTH = 100;
    static constexpr int XMAX_WIDTH = 350;
    static constexpr int XTITLE_TEXT_ID = 239;
    static constexpr int XTITLE_TOOLTIP_ID = 172;
    static constexpr int XONLINE_NOTICE_TEXT_ID = 274;
    static constexpr juce::uint32 XTITLE_BACKGROUND = 0xff828282;
    static constexpr juce::uint32 XTITLE_TEXT_COLOUR = 0xffd2d2d2;

    static XObjectPropertyPanel* XgetInstance();
    static XObjectPropertyPanel* XgetInstanceIfExists();
    static void XdeleteInstance();

    // The display's operations; nothing while there is no display.
    void XshowComponentsProperties (XUndoableContainer* container, const juce::Array<XGUIComponent*>& views,
                                    bool editMode, bool editing);
    void XshowIOsProperties (XUndoableContainer* container, const juce::Array<XGUIIO*>& views,
                             bool editMode, bool editing);
    void XshowLinksProperties (XUndoableContainer* container, const juce::Array<XGUILink*>& views,
                               bool editMode, bool editing);
    void XshowObjectProperties (XUndoableContainer* container, XBaseObject* object, bool editMode, bool editing);

    // 0 design, 1 online (the notice covers the properties while expanded).
    void XsetOperationMode (int mode);
    int XgetOperationMode() const { return mode; }

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    // Any click on the collapsed panel's label expands it.
    void XlabelClickedCallback (const juce::MouseEvent& event) override;

    // --- parts, for the console and for checks -------------------------------------------------
    XObjectPropertyDisplay& XgetDisplay() { return *display; }
    XScrollWindow& XgetScrollWindow() { return *viewport; }
    juce::ResizableBorderComponent& XgetBorder() { return *border; }
    juce::ComponentBoundsConstrainer& XgetConstrainer() { return *constrainer; }
    juce::Label& XgetTitleLabel() { return titleLabel; }
    XRotatableLabel& XgetVerticalTitle() { return *verticalTitle; }
    XClickableLabel& XgetExpandLabel() { return expandLabel; }
    juce::ImageButton& XgetCollapseButton() { return collapseButton; }
    juce::ImageButton& XgetExpandButton() { return expandButton; }
    juce::Label& XgetOnlineNotice() { return onlineNotice; }

private:
    XObjectPropertyPanel();
    ~XObjectPropertyPanel() override;

    void xminimisedChanged() override;
    void xsetUpButton (juce::ImageButton& button, const char* imageName);

    std::unique_ptr<XScrollWindow> viewport;
    std::unique_ptr<XObjectPropertyDisplay> display;
    std::unique_ptr<juce::ComponentBoundsConstrainer> constrainer;
    std::unique_ptr<juce::ResizableBorderComponent> border;
    juce::Label titleLabel;
    std::unique_ptr<XRotatableLabel> verticalTitle;
    XClickableLabel expandLabel;
    juce::ImageButton collapseButton;
    juce::ImageButton expandButton;
    juce::Label onlineNotice;
    int mode = 0;

    JUCE_DECLARE_NON_COPYABLE (XObjectPropertyPanel)
};
