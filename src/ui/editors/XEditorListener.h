#pragma once
#include "core/Juce.h"

class XBaseContainer;
class XComponent;

// What an editor asks of the editor panel that hosts it: open and close the
// editors and parameter panels of the objects on its canvas, and follow its
// size and scroll position. The editor panels implement it; an editor calls
// its listeners from the last added to the first.
//
// Objects are passed as their component part; a panel casts to the class it
// expects. Nothing is owned by the receiver.
class XEditorListener
{
public:
    virtual ~XEditorListener() = default;
    // 1: a container to edit; the sub-index tells two editors of one
    // component apart (0 and 1); the flag is not used by the panels.
    virtual void XeditContainerRequest (juce::uint16 componentId, int subIndex, XBaseContainer* container, int flag) = 0;
    // 2
    virtual void XcloseContainerEditorRequest (juce::uint16 componentId, XBaseContainer* container) = 0;
    // 3: a DSP module's parameters.
    virtual void XeditDSPParameterRequest (juce::uint16 componentId, XComponent* module) = 0;
    // 4: an Audio Weaver module's parameters.
    virtual void XeditAWDSPParameterRequest (juce::uint16 componentId, XComponent* module) = 0;
    // 5: a simple DSP device's parameters, under the title the device gives.
    virtual void XeditSimpleDSPDeviceParameterRequest (juce::uint16 componentId, XComponent* device,
                                                       const juce::String& title) = 0;
    // 6: an IO card's pre-amplifier controls: its name and its three parameter blocks.
    virtual void XeditDSPMicPreParameterRequest (juce::uint16 componentId, const juce::String& title,
                                                 XComponent* first, XComponent* second, XComponent* third) = 0;
    // 7: the device resource panel of a schematic, raised by the editor
    // panel's device-resource button (not by the base editor).
    virtual void XeditDeviceResourceRequest (juce::uint16 componentId, XComponent* first, XComponent* second) {}
    // 8
    virtual void XcloseParameterPanelRequest (juce::uint16 componentId) = 0;
    // 9: whether the parameter panel of the component is showing.
    virtual void XisParameterPanelShowing (juce::uint16 componentId, bool& showing) = 0;
    // 10: a control-logic module's parameters.
    virtual void XeditCTLParameterRequest (juce::uint16 componentId, XComponent* module) = 0;
    // 11: a Dante or generic-protocol device's control panel.
    virtual void XeditDeviceControlContainerRequest (juce::uint16 componentId, XComponent* device) = 0;
    // 12
    virtual void XcloseDeviceControlPanelRequest (juce::uint16 componentId, XComponent* device) = 0;
    // 13: a component was deleted from the editor.
    virtual void XeditComponentRemoveRequest (juce::uint16 componentId) = 0;
    // 14: the edited container changed size.
    virtual void XeditorSizeChanged (int width, int height) = 0;
    // 15: a drag moves over the editor at this point (the panel scrolls it into view).
    virtual void XscrollIntoViewRequest (int x, int y) = 0;
};

// A table shown inside an editor changed its size; the list editors
// (schedules, site manager lists) follow it.
class XEditorListResizedListener
{
public:
    virtual ~XEditorListResizedListener() = default;
    virtual void XeditorListResized (int width, int height) = 0;
};
