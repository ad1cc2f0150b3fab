#include "ui/editors/XComponentSelectionPanel.h"
#include "core/app/XResources.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XComponentSelectionDisplay.h"
#include "ui/kit/XRotatableLabel.h"

namespace
{
    XComponentSelectionPanel* instance = nullptr;

    constexpr float titleFontHeight = 18.0f;
    constexpr int keepOnScreen = 0xfffffff;
    constexpr juce::uint32 titleBackground = 0xff828282;
    constexpr juce::uint32 titleText = 0xffd2d2d2;

    // The constrainer of the right edge: a width the user drags to becomes the
    // panel's width before the panel is told of its new size.
    struct EdgeConstrainer : juce::ComponentBoundsConstrainer
    {
        std::function<void (int)> widthDragged;

        void applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds) override
        {
            if (widthDragged)
                widthDragged (bounds.getWidth());
            juce::ComponentBoundsConstrainer::applyBoundsToComponent (component, bounds);
        }
    };

    juce::Image loadImage (const char* name)
    {
        int size = 0;
        const char* data = XResources::XgetNamedResource (name, size);
        if (data == nullptr || size <= 0)
            return {};
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }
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
    delete instance;
    instance = nullptr;
}

XComponentSelectionPanel::XComponentSelectionPanel() : XSidePanel ("XComponentSelectionPanel")
{
    display = std::make_unique<XComponentSelectionDisplay>();

    auto edge = std::make_unique<EdgeConstrainer>();
    edge->widthDragged = [this] (int width) { xstorePanelWidth (width); };
    constrainer = std::move (edge);
    constrainer->setMinimumWidth (XMIN_WIDTH);
    constrainer->setMinimumHeight (XMIN_HEIGHT);
    constrainer->setMinimumOnscreenAmounts (keepOnScreen, keepOnScreen, keepOnScreen, keepOnScreen);
    border = std::make_unique<juce::ResizableBorderComponent> (this, constrainer.get());
    border->setBorderThickness (juce::BorderSize<int> (0, 0, 0, 3));

    const auto title = XgetUIText (XTITLE_TEXT_ID);
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setTooltip (XgetDeviceMessageText (XTITLE_TOOLTIP_ID));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (titleFontHeight));
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colour (titleBackground));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (titleText));

    verticalTitle = std::make_unique<XRotatableLabel> (juce::Colour (titleBackground), juce::Colour (titleText));
    verticalTitle->XsetText (title);
    verticalTitle->XsetRotationAndAlignment (1, 0);
    verticalTitle->XsetFontHeight (titleFontHeight);

    expandLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    expandLabel.XaddListener (this);

    xsetUpButton (collapseButton, "LeftArrowIcon_png");
    xsetUpButton (expandButton, "RightArrowIcon_png");

    onlineNotice.setText (XgetUIText (XONLINE_NOTICE_TEXT_ID), juce::dontSendNotification);
    onlineNotice.setJustificationType (juce::Justification::centred);
    onlineNotice.setFont (juce::Font (titleFontHeight));
    onlineNotice.setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha (0.6f));
    onlineNotice.setColour (juce::Label::textColourId, juce::Colour (titleText));

    addAndMakeVisible (*display);
    addAndMakeVisible (titleLabel);
    addChildComponent (*verticalTitle);
    addChildComponent (expandLabel);
    addAndMakeVisible (collapseButton);
    addChildComponent (expandButton);
    addAndMakeVisible (*border);
}

XComponentSelectionPanel::~XComponentSelectionPanel()
{
    expandLabel.XremoveListener (this);
    collapseButton.removeListener (this);
    expandButton.removeListener (this);
    removeAllChildren();
    border.reset();
    constrainer.reset();
    display.reset();
}

void XComponentSelectionPanel::xsetUpButton (juce::ImageButton& button, const char* imageName)
{
    const auto image = loadImage (imageName);
    const auto none = juce::Colours::transparentBlack;
    button.setImages (false, true, true, image, 1.0f, none, image, 0.8f, none, image, 0.8f, none);
    button.addListener (this);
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

void XComponentSelectionPanel::xminimisedChanged()
{
    const bool collapsed = XisMinimised();
    collapseButton.setVisible (! collapsed);
    expandButton.setVisible (collapsed);
    verticalTitle->setVisible (collapsed);
    expandLabel.setVisible (collapsed);
    onlineNotice.setVisible (! collapsed && mode == 1);
}

void XComponentSelectionPanel::XsetOperationMode (int newMode)
{
    mode = newMode;
    if (mode == 0)
        removeChildComponent (&onlineNotice);
    else if (mode == 1 && onlineNotice.getParentComponent() != this)
    {
        addAndMakeVisible (onlineNotice);
        // Under the edge the user drags.
        border->toFront (false);
    }
    onlineNotice.setVisible (! XisMinimised());
    display->XgetTreeView().setVisible (mode == 0);
}

void XComponentSelectionPanel::buttonClicked (juce::Button* button)
{
    if (button == &collapseButton)
        XsetMinimised (true);
    else if (button == &expandButton)
        XsetMinimised (false);
}

void XComponentSelectionPanel::XlabelClickedCallback (const juce::MouseEvent&)
{
    XsetMinimised (false);
}

void XComponentSelectionPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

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
