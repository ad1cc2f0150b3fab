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
    xlabel = std::make_unique<XClickableLabel>();
    xlabel->setInterceptsMouseClicks (false, false);
    xlabel->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xffffffff));
    xlabel->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xff000000));
    xlabel->addListener (this);
    xlabel->setVisible (true);
    addChildComponent (xlabel.get());
}

XGUIDrawingLabelComponent::~XGUIDrawingLabelComponent()
{
    xlabel->removeListener (this);
    xlabel.reset();
}

void XGUIDrawingLabelComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();
    auto* label = dynamic_cast<XDrawingLabelComponent*> (xmodel);
    if (label == nullptr)
        return;
    xlabel->setText (label->XgetLabelText(), juce::dontSendNotification);
    xlabel->setColour (juce::Label::backgroundColourId, xcomponentColour);
    xlabel->setColour (juce::Label::textColourId, xtextColour);
    xlabel->setFont (XgetViewFont ((float) label->XgetFontSize()));
    if (! xcentred)
    {
        xcentred = true;
        xlabel->setJustificationType (juce::Justification::centred);
    }
    // The inset follows the border colour, which may have changed with the size unchanged.
    resized();
}

void XGUIDrawingLabelComponent::XchildDoubleClick (const juce::MouseEvent&)
{
    xlabel->showEditor();
    xlabel->toFront (true);
}

void XGUIDrawingLabelComponent::paint (juce::Graphics& g)
{
    xbackgroundColour = xcomponentColour;
    XGUIDrawingInactiveComponent::paint (g);
}

void XGUIDrawingLabelComponent::resized()
{
    XGUIDrawingInactiveComponent::resized();
    const bool borderless = xborderColour == juce::Colour (0x00000000) || xborderColour == juce::Colour (0x00ffffff);
    xlabel->setBounds (borderless ? getLocalBounds() : getLocalBounds().reduced (XLABEL_INSET));
}

void XGUIDrawingLabelComponent::labelTextChanged (juce::Label* label)
{
    if (label == xlabel.get() && xmodel != nullptr)
        xmodel->XsetPropertyValue (XLABEL_TEXT_PROPERTY, xlabel->getText());
}

void XGUIDrawingLabelComponent::editorHidden (juce::Label* label, juce::TextEditor&)
{
    if (label == xlabel.get())
        xlabel->toBack();
}
