#pragma once
#include "ui/panelviews/XGUIControlComponent.h"

class XControlButtonComponent;

// The view of a button control. Thirteen types in three families:
//
//   action  1, 2, 3, 7, 9       send VALUE on release
//   toggle  4, 5, 6, 8, 10      the minimum goes to the maximum, any other value to the minimum
//   hold    11, 12, 13          "on" while held, for at least the hold time, repeating on and
//                               off while held when a repeat time is set
//
// Shapes: rectangles 1, 2, 4, 5; round 3, 6, 11; images 7, 8, 12; simple
// (flat) 9, 10, 13. "On" is the effective maximum and "off" the effective
// minimum; REVERSE swaps them for the hold buttons and for the state shown.
//
// The hold schedule (release time, next on, next off) reads the time from
// XClock::XgetMillisecondCounter and runs on the view's timer; it lives
// only while a hold button is held or finishing its hold time.
// Message thread only.
class XGUIControlButtonComponent : public XGUIControlComponent,
                                   public juce::Timer
{
public:
    static constexpr int XDEFAULT_HOLD_MS = 50;
    static constexpr juce::uint32 XPRESSED_COLOUR = 0xFFFFC0CB;
    static constexpr float XPRESSED_ALPHA = 0.4f;
    static constexpr juce::uint32 XWASH_COLOUR = 0xFF000000;
    static constexpr float XWASH_ALPHA = 0.5f;

    explicit XGUIControlButtonComponent (XComponent* model);
    ~XGUIControlButtonComponent() override;

    static bool XisActionType (int type) { return type == 1 || type == 2 || type == 3 || type == 7 || type == 9; }
    static bool XisToggleType (int type) { return type == 4 || type == 5 || type == 6 || type == 8 || type == 10; }
    static bool XisHoldType (int type) { return type >= 11 && type <= 13; }
    static bool XisRoundType (int type) { return type == 3 || type == 6 || type == 11; }

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void XoperatingMouseDown (const juce::MouseEvent& e) override;
    void XoperatingMouseUp (const juce::MouseEvent& e) override;
    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    // The 3rd-party dialog reads the state back only for toggle and hold
    // buttons; every button writes.
    bool XgetDetailConfigFirstOption() const override;
    bool XgetDetailConfigSecondOption() const override { return true; }

    // --- state ------------------------------------------------------------------------------------
    int XgetButtonType() const { return xbuttonType; }
    bool XisPressed() const { return xpressed; }
    int XgetHoldTime() const { return xholdTime; }
    int XgetRepeatTime() const { return xrepeatTime; }
    juce::Colour XgetOffColour() const { return xoffColour; }
    juce::int64 XgetReleaseTime() const { return xreleaseTime; }
    juce::int64 XgetNextOn() const { return xnextOn; }
    juce::int64 XgetNextOff() const { return xnextOff; }
    const juce::Image& XgetOnImage() const { return xonImage; }
    const juce::Image& XgetOffImage() const { return xoffImage; }
    // The value sent as "on" and as "off".
    int XgetOnValue() const;
    int XgetOffValue() const;
    // Whether the control's value shows the on state.
    bool XisOnState() const;
    // The frame: the view, inset by 1 with a border colour of its own.
    juce::Rectangle<float> XgetFrame() const;

protected:
    // Every value the button sends goes through here to the control's value path.
    virtual void xsendValue (int value);

private:
    XControlButtonComponent* xgetButtonModel() const;
    void xloadImages();
    void xsetCursor();
    int xcurrentValue() const;

    int xbuttonType = 0;
    bool xpressed = false;
    juce::Image xonImage;
    juce::Image xoffImage;
    int xholdTime = XDEFAULT_HOLD_MS;
    int xrepeatTime = 0;
    juce::Colour xoffColour;
    juce::int64 xreleaseTime = 0;
    juce::int64 xnextOn = 0;
    juce::int64 xnextOff = 0;
};
