/*
 * Shows a text element that paints its own text until a real label widget is needed, for instance
 * to edit it. From then on the child label does the drawing, and the view stops painting the text
 * and drops its own accessibility title. Text, font and colours are kept in the view, so either
 * way of drawing can be fed from them. An edit goes from the label into the view's copy and then
 * into the model's property.
 */
#include "ui/panelviews/XGUIDrawingLabelComponent.h"
#include "core/object/XObjectFactory.h"
#include "panels/drawing/XDrawingLabelComponent.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    const bool registeredGUIDrawingLabelComponent = XObjectFactory::XregisterClassWithCreator<XGUIDrawingLabelComponent, XComponent> (
        XClassKey::XGUIDrawingLabelComponent);
}

XGUIDrawingLabelComponent::XGUIDrawingLabelComponent (XComponent* model) : XGUIDrawingInactiveComponent (model)
{
    juce::ignoreUnused (registeredGUIDrawingLabelComponent);
}

XGUIDrawingLabelComponent::~XGUIDrawingLabelComponent()
{
    if (xlabel != nullptr)
        xlabel->removeListener (this);
    xlabel.reset();
}

// Asking for the label creates it, and there is no way back to self-painted text, so callers
// should ask only when they need the widget.
XClickableLabel& XGUIDrawingLabelComponent::XgetLabel()
{
    if (xlabel != nullptr)
        return *xlabel;

    // Set up in full before it has a parent, so that no step repaints the view.
    xlabel = std::make_unique<XClickableLabel>();
    // Neither the label nor its children take mouse clicks, so those go to the view or its
    // overlays.
    xlabel->setInterceptsMouseClicks (false, false);
    xlabel->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xffffffff));
    xlabel->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xff000000));
    // xcentred also records that the model's data has been read. Before that the label keeps its
    // default look, and XobtainDataFromModel fills it in later.
    if (xcentred)
    {
        xlabel->setText (xtext, juce::dontSendNotification);
        xlabel->setColour (juce::Label::backgroundColourId, xcomponentColour);
        xlabel->setColour (juce::Label::textColourId, xtextColour);
        xlabel->setFont (xfont);
        xlabel->setJustificationType (juce::Justification::centred);
    }
    xlabel->setBounds (xlabelArea());
    xlabel->addListener (this);
    xlabel->setVisible (true);
    // Behind the overlays, where it lies when it is not being edited.
    addChildComponent (xlabel.get(), 0);
    // The label answers for its text from now on.
    invalidateAccessibilityHandler();
    // Clears the text that the view itself painted until now.
    repaint();
    return *xlabel;
}

std::unique_ptr<juce::AccessibilityHandler> XGUIDrawingLabelComponent::createAccessibilityHandler()
{
    // With the framework label, the view is what any component is.
    if (xlabel != nullptr)
        return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::unspecified);
    struct DrawnLabel : juce::AccessibilityHandler
    {
        explicit DrawnLabel (XGUIDrawingLabelComponent& v) : juce::AccessibilityHandler (v, juce::AccessibilityRole::label), view (v) {}
        // Reads the text from the view on each call, so the title follows later changes without a
        // new handler.
        juce::String getTitle() const override { return view.xtext; }
        XGUIDrawingLabelComponent& view;
    };
    return std::make_unique<DrawnLabel> (*this);
}

void XGUIDrawingLabelComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();
    auto* label = dynamic_cast<XDrawingLabelComponent*> (xmodel);
    if (label == nullptr)
        return;
    xtext = label->XgetLabelText();
    xfont = XgetViewFont ((float) label->XgetFontSize());
    if (xlabel != nullptr)
    {
        xlabel->setText (xtext, juce::dontSendNotification);
        xlabel->setColour (juce::Label::backgroundColourId, xcomponentColour);
        xlabel->setColour (juce::Label::textColourId, xtextColour);
        xlabel->setFont (xfont);
        // Needed only for a label made before the first data read; one made later was centred in
        // XgetLabel.
        if (! xcentred)
            xlabel->setJustificationType (juce::Justification::centred);
    }
    xcentred = true;
    // The inset follows the border colour, which may have changed with the size unchanged.
    resized();
    if (xlabel == nullptr)
        repaint();
}

void XGUIDrawingLabelComponent::XchildDoubleClick (const juce::MouseEvent&)
{
    // The editor opens first, then the label is raised above the overlays that normally cover it.
    // editorHidden lowers it again.
    auto& label = XgetLabel();
    label.showEditor();
    label.toFront (true);
}

void XGUIDrawingLabelComponent::paint (juce::Graphics& g)
{
    xbackgroundColour = xcomponentColour;
    XGUIDrawingInactiveComponent::paint (g);
    if (xlabel == nullptr)
        xpaintLabel (g);
}

juce::Rectangle<int> XGUIDrawingLabelComponent::xlabelArea() const
{
    // Only these two transparent values count as no border; any other colour, even with zero
    // alpha, gets the inset. The inset comes off every side, so width and height each shrink by
    // twice XLABEL_INSET.
    const bool borderless = xborderColour == juce::Colour (0x00000000) || xborderColour == juce::Colour (0x00ffffff);
    return borderless ? getLocalBounds() : getLocalBounds().reduced (XLABEL_INSET);
}

void XGUIDrawingLabelComponent::xpaintLabel (juce::Graphics& g)
{
    // As a child label is painted: clipped to its bounds, from its origin.
    const auto area = xlabelArea();
    juce::Graphics::ScopedSaveState saved (g);
    // Nothing of the label's area needs painting, so the rest can be skipped; the saved state
    // restores the clip region on return.
    if (! g.reduceClipRegion (area))
        return;
    // From here on coordinates start at the label's own corner, which is why the local rectangle
    // has a zero origin.
    g.setOrigin (area.getPosition());
    const auto local = area.withZeroOrigin();

    // Before the model's data is read, a new label's colours: the look and feel's.
    auto& lookAndFeel = getLookAndFeel();
    const auto background = xcentred ? xcomponentColour : lookAndFeel.findColour (juce::Label::backgroundColourId);
    const auto text = xcentred ? xtextColour : lookAndFeel.findColour (juce::Label::textColourId);
    g.fillAll (background);

    const float alpha = isEnabled() ? 1.0f : 0.5f;
    g.setColour (text.withMultipliedAlpha (alpha));
    g.setFont (xfont);
    // The border takes 1 above and below and 5 at each side: a 100 x 32 area leaves 90 x 30. A
    // font 14 high then allows two lines, and jmax keeps one line when the area is lower than the
    // font.
    const auto textArea = juce::BorderSize<int> (1, 5, 1, 5).subtractedFrom (local);
    g.drawFittedText (xtext, textArea, xcentred ? juce::Justification::centred : juce::Justification::centredLeft,
                      juce::jmax (1, (int) ((float) textArea.getHeight() / xfont.getHeight())), 0.0f);
    g.setColour (lookAndFeel.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (local);
}

void XGUIDrawingLabelComponent::resized()
{
    XGUIDrawingInactiveComponent::resized();
    if (xlabel != nullptr)
        xlabel->setBounds (xlabelArea());
}

void XGUIDrawingLabelComponent::labelTextChanged (juce::Label* label)
{
    if (label == xlabel.get() && xmodel != nullptr)
    {
        // The view's copy is updated along with the model, so that it does not lag behind the
        // edited text.
        xtext = xlabel->getText();
        xmodel->XsetPropertyValue (XLABEL_TEXT_PROPERTY, xtext);
    }
}

void XGUIDrawingLabelComponent::editorHidden (juce::Label* label, juce::TextEditor&)
{
    if (label == xlabel.get())
        xlabel->toBack();
}
