#pragma once
#include "ui/editors/XSidePanel.h"
#include "ui/kit/XClickableLabel.h"
#include <memory>

class XRotatableLabel;

// The frame the two workspace side panels draw around their content: a title
// bar (the title and its tooltip from the UI and device-message tables) with
// a collapse arrow; collapsed, a vertical title and an expand arrow, and a
// click anywhere below the arrows expands the panel again; one edge the user
// drags to resize, each drag becoming the panel's width; and, in the online
// mode, a notice (UI text 274) over the content while the panel is expanded.
//
// The panels add their content, then the frame's parts (`xaddFrameParts`,
// so the parts stay in front), and lay everything out in their resized().
// Message thread only.
class XSidePanelFrame : public XSidePanel,
                        public XClickableLabelListener,
                        public juce::Button::Listener
{
public:
    static constexpr int XTITLE_HEIGHT = 20;
    static constexpr int XONLINE_NOTICE_TEXT_ID = 274;
    static constexpr juce::uint32 XTITLE_BACKGROUND = 0xff828282;
    static constexpr juce::uint32 XTITLE_TEXT_COLOUR = 0xffd2d2d2;

    // 0 editing, 1 online (the notice covers the content while expanded).
    void XsetOperationMode (int mode);
    int XgetOperationMode() const { return mode; }

    void buttonClicked (juce::Button* button) override;
    // Any click on the collapsed panel's label expands it.
    void XlabelClickedCallback (const juce::MouseEvent& event) override;

    // --- parts, for the console and for checks -------------------------------------------------
    juce::ResizableBorderComponent& XgetBorder() { return *border; }
    juce::ComponentBoundsConstrainer& XgetConstrainer() { return *constrainer; }
    juce::Label& XgetTitleLabel() { return titleLabel; }
    XRotatableLabel& XgetVerticalTitle() { return *verticalTitle; }
    XClickableLabel& XgetExpandLabel() { return expandLabel; }
    juce::ImageButton& XgetCollapseButton() { return collapseButton; }
    juce::ImageButton& XgetExpandButton() { return expandButton; }
    juce::Label& XgetOnlineNotice() { return onlineNotice; }

protected:
    struct XFrameLook
    {
        int titleTextId;             // UI text
        int tooltipTextId;           // device message
        juce::BorderSize<int> edge;  // the edge the user drags: 3 pixels on one side
        const char* collapseImage;   // named resources of the two arrows
        const char* expandImage;
    };

    XSidePanelFrame (const juce::String& name, const XFrameLook& look);
    ~XSidePanelFrame() override;

    // Adds the title, the collapsed parts, the arrows and the edge in front
    // of what the panel added before.
    void xaddFrameParts();
    // After the operation mode changed.
    virtual void xoperationModeChanged() {}
    void xminimisedChanged() override;

    std::unique_ptr<juce::ComponentBoundsConstrainer> constrainer;
    std::unique_ptr<juce::ResizableBorderComponent> border;
    juce::Label titleLabel;
    std::unique_ptr<XRotatableLabel> verticalTitle;
    XClickableLabel expandLabel;
    juce::ImageButton collapseButton;
    juce::ImageButton expandButton;
    juce::Label onlineNotice;

private:
    void xsetUpButton (juce::ImageButton& button, const char* imageName);

    int mode = 0;

    JUCE_DECLARE_NON_COPYABLE (XSidePanelFrame)
};
