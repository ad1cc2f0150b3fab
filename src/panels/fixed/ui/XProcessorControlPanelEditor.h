#pragma once
#include "core/object/XBaseObject.h"
#include <memory>

// The base of the fixed front-panel editors: a component that the workspace
// host places in its panel, with its own look-and-feel for the page buttons
// (the framework's version-4 look-and-feel with the scheme and colours set
// below) and the 64-bit id of the physical device it shows. Its background
// is the look-and-feel's window background, 0xff505050.
class XProcessorControlPanelEditor : public juce::Component,
                                     public juce::Button::Listener,
                                     public XBaseObject
{
public:
    explicit XProcessorControlPanelEditor (juce::uint64 deviceId);
    ~XProcessorControlPanelEditor() override;

    // Puts a view into run mode (view mode 1, option 0) when it is a front-
    // panel view, and, when it is a component, shows it as the editor's child
    // at (0, 0, 100, 100). The caller keeps it.
    virtual void XaddViewObject (XBaseObject* object);
    // Scales what the editor shows; nothing here.
    virtual void XsetZoomFactor (float scale);

    void paint (juce::Graphics& g) override;

    juce::uint64 XgetDeviceID() const { return deviceId; }
    juce::LookAndFeel_V4& XgetLookAndFeel() const { return *lookAndFeel; }

    static constexpr juce::uint32 XWINDOW_BACKGROUND = 0xff505050;

    // The version-4 look-and-feel of the page buttons, with its colours set.
    static std::unique_ptr<juce::LookAndFeel_V4> XcreateLookAndFeel();

protected:
    std::unique_ptr<juce::LookAndFeel_V4> lookAndFeel;   // deleted after the derived class's buttons
    juce::uint64 deviceId = 0;
};
