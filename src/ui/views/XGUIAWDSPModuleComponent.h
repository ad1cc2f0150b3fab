#pragma once
#include "ui/views/XGUINamedComponent.h"

// The view of an Audio Weaver module on a DSP schematic: a named box (name
// bar across the top, dark grey 0xff555555, black text) showing the module
// definition's description and "Channel: " with the module's channel count
// (at least 1) in white below the bar. It is not a connectable view: it
// shows no point views and has no popup items of its own.
class XGUIAWDSPModuleComponent : public XGUINamedComponent
{
public:
    static constexpr juce::uint32 XNAME_BAR = 0xff555555;

    explicit XGUIAWDSPModuleComponent (XComponent* model);

    // The resizable initialisation and the name-bar colours.
    void XobjectInitialize() override;
    // The resizable refresh, then description and channel count.
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;

    const juce::String& XgetDescription() const { return xdescription; }
    int XgetChannelCount() const { return xchannelCount; }
    // The text drawn below the name bar.
    juce::String XgetBodyText() const { return xdescription + "\nChannel: " + juce::String (xchannelCount); }

private:
    void xapplyColours();

    juce::String xdescription;
    int xchannelCount = 1;
};
