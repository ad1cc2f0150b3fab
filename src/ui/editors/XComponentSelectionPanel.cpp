/*
 * Keeps one panel for the whole process and fits the component library under its title. The static
 * functions create, look up and delete that panel, while the project, mode and tree-state calls go
 * straight to the display it owns. The constructor makes the display before any of these can reach
 * it, so they use it without a null check.
 */
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XComponentSelectionDisplay.h"
#include "ui/kit/XRotatableLabel.h"

namespace
{
    XComponentSelectionPanel* instance = nullptr;
}

XComponentSelectionPanel* XComponentSelectionPanel::XgetInstance()
{
    if (instance == nullptr)
        instance = new XComponentSelectionPanel();
    return instance;
}

XComponentSelectionPanel* XComponentSelectionPanel::XgetInstanceIfExists()
{
    return instance;
}

void XComponentSelectionPanel::XdeleteInstance()
{
    // Deleting null does nothing, so this may be called when no panel was made. Clearing the
    // pointer lets a later XgetInstance build a new one.
    delete instance;
    instance = nullptr;
}

XComponentSelectionPanel::XComponentSelectionPanel()
    : XSidePanelFrame ("XComponentSelectionPanel",
                       { XTITLE_TEXT_ID, XTITLE_TOOLTIP_ID, juce::BorderSize<int> (0, 0, 0, 3), "LeftArrowIcon_png",
                         "RightArrowIcon_png" })
{
    display = std::make_unique<XComponentSelectionDisplay>();
    constrainer->setMinimumWidth (XMIN_WIDTH);
    constrainer->setMinimumHeight (XMIN_HEIGHT);

    // Added before the frame parts, so parts added later lie in front of it.
    addAndMakeVisible (*display);
    xaddFrameParts();
}

XComponentSelectionPanel::~XComponentSelectionPanel()
{
    // This only detaches the children, so the display is no longer a child when it is destroyed.
    removeAllChildren();
    display.reset();
}

void XComponentSelectionPanel::XsetProjectContainer (XProjectPresetContainer* presets)
{
    display->XsetPresetContainer (presets);
}

XProjectPresetContainer* XComponentSelectionPanel::XgetProjectContainer() const
{
    return display->XgetPresetContainer();
}

void XComponentSelectionPanel::XsetDisplayMode (int displayMode)
{
    display->XsetDisplayMode (displayMode);
}

void XComponentSelectionPanel::XsaveTreeStates()
{
    display->XsaveTreeStates();
}

// --- states -------------------------------------------------------------------------------------

void XComponentSelectionPanel::xoperationModeChanged()
{
    display->XgetTreeView().setVisible (XgetOperationMode() == 0);
}

void XComponentSelectionPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // Both buttons share one square, and the label, display and notice overlap below the title;
    // only visibility separates them. The vertical title takes its length from the panel's height.
    // The notice stops 3 pixels short, matching the frame's right border.
    titleLabel.setBounds (0, 0, w - XTITLE_HEIGHT, XTITLE_HEIGHT);
    collapseButton.setBounds (w - XTITLE_HEIGHT, 0, XTITLE_HEIGHT, XTITLE_HEIGHT);
    expandButton.setBounds (w - XTITLE_HEIGHT, 0, XTITLE_HEIGHT, XTITLE_HEIGHT);
    verticalTitle->setBounds (-XTITLE_HEIGHT, 0, h - XTITLE_HEIGHT, w);
    expandLabel.setBounds (0, XTITLE_HEIGHT, w, h - XTITLE_HEIGHT);
    display->setBounds (0, XTITLE_HEIGHT, w, h - XTITLE_HEIGHT);
    onlineNotice.setBounds (0, XTITLE_HEIGHT, w - 3, h - XTITLE_HEIGHT);
    border->setBounds (0, 0, w, h);

    xtellListeners();
}
