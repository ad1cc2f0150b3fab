#pragma once
#include "ui/editors/XBaseEditor.h"

class XDVDanteGUIComponent;

// The base of the Dante editors that place their device tiles themselves:
// a resize arranges the tiles again.
class XDanteDevicePositionEditor : public XBaseEditor
{
public:
    explicit XDanteDevicePositionEditor (XBaseContainer* container);

    virtual void XarrangeDeviceTiles() = 0;
    // The first tile whose device's Dante name (read from its physical
    // device) equals the text; null when none does.
    virtual XDVDanteGUIComponent* XfindDeviceTileByName (const juce::String& name);

    void resized() override;
};
