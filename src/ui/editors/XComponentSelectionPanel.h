#pragma once
#include "ui/editors/XSidePanel.h"
#include "ui/kit/XClickableLabel.h"
#include <memory>

class XComponentSelectionDisplay;
class XProjectPresetContainer;
class XRotatableLabel;

// The workspace side panel titled "Component Library" (the left column):
// the library display (XComponentSelectionDisplay) under a title with a
// collapse button. Collapsed, it shows a vertical title and an expand button,
// and a click below the buttons expands it. Only its right edge resizes (at
// least 100 x 350, kept on screen). In the online mode a notice "Under ONLINE
// mode / Selection Not Available" covers the library and the tree is hidden.
//
// A process-wide singleton: made on first use, deleted by the console at
// shutdown. The console binds it to the open project's presets; the editors
// set its display mode. Message thread only.
class XComponentSelectionPanel : public XSidePanel,
                                 public XClickableLabelListener,
                                 public juce::Button::Listener
{
public:
    static constexpr int XMIN_WIDTH = 100;
    static constexpr int XMIN_HEIGHT = 350;
    static constexpr int XTITLE_HEIGHT = 20;
    static constexpr int XTITLE_TEXT_ID = 238;
    static constexpr int XTITLE_TOOLTIP_ID = 171;
    static constexpr int XONLINE_NOTICE_TEXT_ID = 274;

    static XComponentSelectionPanel* XgetInstance();
    static XComponentSelectionPanel* XgetInstanceIfExists();
    static void XdeleteInstance();

    // The open project's presets (not owned), whose presets the library
    // offers; null when no project is open.
    void XsetProjectContainer (XProjectPresetContainer* presets);
    XProjectPresetContainer* XgetProjectContainer() const;

    // 0 editing, 1 online (the notice covers the library while expanded).
    void XsetOperationMode (int mode);
    int XgetOperationMode() const { return mode; }
    // The display's mode (the focused editor's library mode).
    void XsetDisplayMode (int displayMode);
    // The display's five open-state strings into the settings record.
    void XsaveTreeStates();

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void XlabelClickedCallback (const juce::MouseEvent& event) override;

    // --- parts, for the console and for checks -------------------------------------------------
    XComponentSelectionDisplay& XgetDisplay() { return *display; }
    juce::ResizableBorderComponent& XgetBorder() { return *border; }
    juce::ComponentBoundsConstrainer& XgetConstrainer() { return *constrainer; }
    juce::Label& XgetTitleLabel() { return titleLabel; }
    XRotatableLabel& XgetVerticalTitle() { return *verticalTitle; }
    XClickableLabel& XgetExpandLabel() { return expandLabel; }
    juce::ImageButton& XgetCollapseButton() { return collapseButton; }
    juce::ImageButton& XgetExpandButton() { return expandButton; }
    juce::Label& XgetOnlineNotice() { return onlineNotice; }

private:
    XComponentSelectionPanel();
    ~XComponentSelectionPanel() override;

    void xminimisedChanged() override;
    void xsetUpButton (juce::ImageButton& button, const char* imageName);

    std::unique_ptr<XComponentSelectionDisplay> display;
    std::unique_ptr<juce::ComponentBoundsConstrainer> constrainer;
    std::unique_ptr<juce::ResizableBorderComponent> border;
    juce::Label titleLabel;
    std::unique_ptr<XRotatableLabel> verticalTitle;
    XClickableLabel expandLabel;
    juce::ImageButton collapseButton;
    juce::ImageButton expandButton;
    juce::Label onlineNotice;
    int mode = 0;

    JUCE_DECLARE_NON_COPYABLE (XComponentSelectionPanel)
};
