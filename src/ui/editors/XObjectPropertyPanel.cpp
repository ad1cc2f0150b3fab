#include "ui/editors/XObjectPropertyPanel.h"
#include "core/app/XResources.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XObjectPropertyDisplay.h"
#include "ui/kit/XRotatableLabel.h"
#include "ui/kit/XScrollWindow.h"

namespace
{
    XObjectPropertyPanel* instance = nullptr;

    constexpr int titleHeight = 20;
    constexpr float titleFontHeight = 18.0f;
    constexpr int keepInsideParent = 0xfffffff;

    // The constrainer of the left edge: a width the user drags to becomes the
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

XObjectPropertyPanel* XObjectPropertyPanel::XgetInstance()
{
    if (instance == nullptr)
        instance = new XObjectPropertyPanel();
    return instance;
}

XObjectPropertyPanel* XObjectPropertyPanel::XgetInstanceIfExists()
{
    return instance;
}

void XObjectPropertyPanel::XdeleteInstance()
{
    delete instance;
    instance = nullptr;
}

XObjectPropertyPanel::XObjectPropertyPanel() : XSidePanel ("XObjectPropertyPanel")
{
    display = std::make_unique<XObjectPropertyDisplay>();
    viewport = std::make_unique<XScrollWindow>();
    viewport->setViewedComponent (display.get(), false);

    auto edge = std::make_unique<EdgeConstrainer>();
    edge->widthDragged = [this] (int width) { xstorePanelWidth (width); };
    constrainer = std::move (edge);
    constrainer->setMinimumWidth (XMIN_WIDTH);
    constrainer->setMaximumWidth (XMAX_WIDTH);
    constrainer->setMinimumOnscreenAmounts (keepInsideParent, keepInsideParent, keepInsideParent, keepInsideParent);
    border = std::make_unique<juce::ResizableBorderComponent> (this, constrainer.get());
    border->setBorderThickness (juce::BorderSize<int> (0, 3, 0, 0));

    const auto title = XgetUIText (XTITLE_TEXT_ID);
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setTooltip (XgetDeviceMessageText (XTITLE_TOOLTIP_ID));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (titleFontHeight));
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colour (XTITLE_BACKGROUND));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (XTITLE_TEXT_COLOUR));

    verticalTitle = std::make_unique<XRotatableLabel> (juce::Colour (XTITLE_BACKGROUND), juce::Colour (XTITLE_TEXT_COLOUR));
    verticalTitle->XsetText (title);
    verticalTitle->XsetRotationAndAlignment (1, 0);
    verticalTitle->XsetFontHeight (titleFontHeight);

    expandLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    expandLabel.XaddListener (this);

    xsetUpButton (collapseButton, "RightArrowIcon_png");
    xsetUpButton (expandButton, "LeftArrowIcon_png");

    onlineNotice.setText (XgetUIText (XONLINE_NOTICE_TEXT_ID), juce::dontSendNotification);
    onlineNotice.setJustificationType (juce::Justification::centred);
    onlineNotice.setFont (juce::Font (titleFontHeight));
    onlineNotice.setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha (0.6f));
    onlineNotice.setColour (juce::Label::textColourId, juce::Colour (XTITLE_TEXT_COLOUR));

    addAndMakeVisible (*viewport);
    addAndMakeVisible (titleLabel);
    addChildComponent (*verticalTitle);
    addChildComponent (expandLabel);
    addAndMakeVisible (collapseButton);
    addChildComponent (expandButton);
    addAndMakeVisible (*border);
}

XObjectPropertyPanel::~XObjectPropertyPanel()
{
    expandLabel.XremoveListener (this);
    collapseButton.removeListener (this);
    expandButton.removeListener (this);
    removeAllChildren();
    viewport->setViewedComponent (nullptr, false);
    constrainer.reset();
    border.reset();
    display.reset();
    viewport.reset();
}

void XObjectPropertyPanel::xsetUpButton (juce::ImageButton& button, const char* imageName)
{
    const auto image = loadImage (imageName);
    const auto none = juce::Colours::transparentBlack;
    button.setImages (false, true, true, image, 1.0f, none, image, 0.8f, none, image, 0.8f, none);
    button.addListener (this);
}

// --- the display's operations -------------------------------------------------------------------

void XObjectPropertyPanel::XshowComponentsProperties (XUndoableContainer* container,
                                                      const juce::Array<XGUIComponent*>& views,
                                                      bool editMode, bool editing)
{
    if (display != nullptr)
        display->XshowComponentsProperties (container, views, editMode, editing);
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

// --- states -------------------------------------------------------------------------------------

void XObjectPropertyPanel::xminimisedChanged()
{
    const bool collapsed = XisMinimised();
    collapseButton.setVisible (! collapsed);
    expandButton.setVisible (collapsed);
    verticalTitle->setVisible (collapsed);
    expandLabel.setVisible (collapsed);
    onlineNotice.setVisible (! collapsed && mode == 1);
}

void XObjectPropertyPanel::XsetOperationMode (int newMode)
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
}

void XObjectPropertyPanel::buttonClicked (juce::Button* button)
{
    if (button == &collapseButton)
        XsetMinimised (true);
    else if (button == &expandButton)
        XsetMinimised (false);
}

void XObjectPropertyPanel::XlabelClickedCallback (const juce::MouseEvent&)
{
    XsetMinimised (false);
}

void XObjectPropertyPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    viewport->setBounds (0, titleHeight, w, h - titleHeight);
    display->XsetDisplayArea (juce::jmax (XObjectPropertyDisplay::XMIN_LAYOUT_WIDTH, w), h);
    border->setBounds (0, 0, w, h);
    onlineNotice.setBounds (3, titleHeight, w - 6, h - titleHeight);
    collapseButton.setBounds (0, 0, titleHeight, titleHeight);
    expandButton.setBounds (0, 0, titleHeight, titleHeight);
    verticalTitle->setBounds (-titleHeight, 0, h - titleHeight, titleHeight);
    expandLabel.setBounds (0, titleHeight, w, h - titleHeight);
    titleLabel.setBounds (titleHeight, 0, w - titleHeight, titleHeight);

    xtellListeners();
}
