/*
 * Draws a DSP module as a named box whose body text comes from its model. Each refresh copies the
 * description and channel count out of the module, and painting uses those copies. The base class
 * step runs first each time, with the colours or body text applied after it.
 */
#include "ui/views/XGUIAWDSPModuleComponent.h"
#include "core/object/XObjectFactory.h"
#include "definitions/XAWDSPModuleDefinition.h"
#include "dsp/XAWDSPModuleComponent.h"

namespace
{
    const bool registeredGUIAWDSPModuleComponent = XObjectFactory::XregisterClassWithCreator<XGUIAWDSPModuleComponent, XComponent> (
        XClassKey::XGUIAWDSPModuleComponent);
}

XGUIAWDSPModuleComponent::XGUIAWDSPModuleComponent (XComponent* model) : XGUINamedComponent (model)
{
    xnamePosition = 1;
    xbaseMinWidth = 100;
    xbaseMinHeight = 50;
    xminWidth = 100;
    xmaxWidth = 300;
    xminHeight = 50;
    xmaxHeight = 400;
}

void XGUIAWDSPModuleComponent::xapplyColours()
{
    xtextColour = juce::Colours::black;
    xcomponentColour = juce::Colour (XNAME_BAR);
}

void XGUIAWDSPModuleComponent::XobjectInitialize()
{
    XGUINamedComponent::XobjectInitialize();
    xapplyColours();
}

void XGUIAWDSPModuleComponent::XobtainDataFromModel()
{
    XGUINamedComponent::XobtainDataFromModel();
    xapplyColours();
    if (auto* module = dynamic_cast<XAWDSPModuleComponent*> (xmodel))
    {
        auto* definition = dynamic_cast<XAWDSPModuleDefinition*> (module->XgetDefinition());
        // Without a matching definition the description becomes empty; a channel count of 0 or
        // less is shown as 1.
        xdescription = definition != nullptr ? definition->XgetDescription() : juce::String();
        xchannelCount = module->XgetChannelCount() > 0 ? module->XgetChannelCount() : 1;
    }
}

void XGUIAWDSPModuleComponent::paint (juce::Graphics& g)
{
    XGUINamedComponent::paint (g);
    g.setColour (juce::Colours::white);
    g.setFont (12.0f);
    // Starts 15 pixels down to clear the name bar and fits the text into at most 5 lines.
    g.drawFittedText (XgetBodyText(), 0, 15, getWidth(), getHeight() - 15, juce::Justification::centred, 5);
}
