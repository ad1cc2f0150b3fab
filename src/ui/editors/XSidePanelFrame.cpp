/*
 * Builds the title bar, arrows, draggable edge and online notice of a side panel and switches them
 * between the expanded and the collapsed look. Clicks on the arrows or the expand label go through
 * XsetMinimised(), which stores the flag, calls xminimisedChanged() here to swap the visible
 * parts, and then tells the listeners. A drag of the edge takes another path: the constrainer
 * stores the new width without telling the listeners, then applies the bounds. The constructor
 * only prepares the parts; xaddFrameParts() has to be called before they appear.
 */
#include "ui/editors/XSidePanelFrame.h"
#include "core/app/XResources.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XRotatableLabel.h"
#include <functional>

namespace
{
    constexpr float titleFontHeight = 18.0f;
    // The whole panel stays inside its parent while the user drags its edge.
    constexpr int keepInsideParent = 0xfffffff;

    // A width the user drags the edge to becomes the panel's width before the
    // panel is told of its new size.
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

    juce::Image loadImageSidePanelFrame (const char* name)
    {
        int size = 0;
        const char* data = XResources::XgetNamedResource (name, size);
        // A resource that is not found or is empty gives an invalid image, so the decoder never
        // sees a null pointer or a zero length.
        if (data == nullptr || size <= 0)
            return {};
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }
}

XSidePanelFrame::XSidePanelFrame (const juce::String& name, const XFrameLook& look) : XSidePanel (name)
{
    auto edge = std::make_unique<EdgeConstrainer>();
    // The callback captures this, which holds because the frame owns the constrainer and destroys
    // it in its own destructor.
    edge->widthDragged = [this] (int width) { xstorePanelWidth (width); };
    constrainer = std::move (edge);
    constrainer->setMinimumOnscreenAmounts (keepInsideParent, keepInsideParent, keepInsideParent, keepInsideParent);
    border = std::make_unique<juce::ResizableBorderComponent> (this, constrainer.get());
    border->setBorderThickness (look.edge);

    const auto title = XgetUIText (look.titleTextId);
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setTooltip (XgetDeviceMessageText (look.tooltipTextId));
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

    xsetUpButton (collapseButton, look.collapseImage);
    xsetUpButton (expandButton, look.expandImage);

    onlineNotice.setText (XgetUIText (XONLINE_NOTICE_TEXT_ID), juce::dontSendNotification);
    onlineNotice.setJustificationType (juce::Justification::centred);
    onlineNotice.setFont (juce::Font (titleFontHeight));
    onlineNotice.setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha (0.6f));
    onlineNotice.setColour (juce::Label::textColourId, juce::Colour (XTITLE_TEXT_COLOUR));
}

XSidePanelFrame::~XSidePanelFrame()
{
    expandLabel.XremoveListener (this);
    collapseButton.removeListener (this);
    expandButton.removeListener (this);
    // The border is a child component and keeps a raw pointer to the constrainer, so it leaves the
    // child list first, is deleted next, and the constrainer goes last.
    removeAllChildren();
    border.reset();
    constrainer.reset();
}

void XSidePanelFrame::xaddFrameParts()
{
    // The order of these calls is the stacking order, back to front. The expand button comes after
    // the expand label, so it stays above it where they overlap, and the edge ends on top to
    // receive drags. The parts of the collapsed look are added hidden, which matches a panel that
    // starts expanded.
    addAndMakeVisible (titleLabel);
    addChildComponent (*verticalTitle);
    addChildComponent (expandLabel);
    addAndMakeVisible (collapseButton);
    addChildComponent (expandButton);
    addAndMakeVisible (*border);
}

void XSidePanelFrame::xsetUpButton (juce::ImageButton& button, const char* imageName)
{
    const auto image = loadImageSidePanelFrame (imageName);
    const auto none = juce::Colours::transparentBlack;
    // The button keeps the size its layout gives it and scales the one image in proportion. Only
    // the opacity tells the states apart: 1.0 normally, 0.8 under the mouse or pressed.
    button.setImages (false, true, true, image, 1.0f, none, image, 0.8f, none, image, 0.8f, none);
    button.addListener (this);
}

void XSidePanelFrame::xminimisedChanged()
{
    const bool collapsed = XisMinimised();
    collapseButton.setVisible (! collapsed);
    expandButton.setVisible (collapsed);
    verticalTitle->setVisible (collapsed);
    expandLabel.setVisible (collapsed);
    onlineNotice.setVisible (! collapsed && mode == 1);
}

void XSidePanelFrame::XsetOperationMode (int newMode)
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
    // addAndMakeVisible() shows the notice even on a collapsed panel, so the flag is set again
    // here. In mode 0 the notice has no parent any more and the flag has no visible effect.
    onlineNotice.setVisible (! XisMinimised());
    xoperationModeChanged();
}

void XSidePanelFrame::buttonClicked (juce::Button* button)
{
    if (button == &collapseButton)
        XsetMinimised (true);
    else if (button == &expandButton)
        XsetMinimised (false);
}

void XSidePanelFrame::XlabelClickedCallback (const juce::MouseEvent&)
{
    XsetMinimised (false);
}
