#pragma once
#include "core/Juce.h"
#include "ui/kit/XTitleBarButtons.h"
#include "ui/kit/XTitleBarListener.h"
#include <array>
#include <functional>
#include <memory>

// The bar along the top edge of a workspace panel: the panel's title, a row of
// small image buttons at the right end (kinds of XTitleBarButtons.h, kind 0
// rightmost, 14 pixels apart) and an optional zoom slider left of them. Left
// mouse presses and drags on the bar become notifications that let the panel
// select and move itself; the bar paints paler while it is not active.
//
// Listeners are not owned, each is added once, null is refused; they are
// called from the most recently added to the first, and one may remove itself
// during its call.
//
//   titleBar.XaddListener (this);
//   titleBar.XshowButton (0);          // close
//   titleBar.XupdateLayout();
//
// Buttons and the slider are made on first show and live as long as the bar;
// hiding only hides them. Message thread only.
class XTitleBar : public juce::Component,
                  public juce::Button::Listener,
                  public juce::Slider::Listener
{
public:
    XTitleBar();
    ~XTitleBar() override;

    void XaddListener (XTitleBarListener* listener);
    void XremoveListener (XTitleBarListener* listener);

    void XsetTitle (const juce::String& title);
    void XsetBackgroundColour (juce::Colour colour);
    void XsetActive (bool active);

    // Shows the button of the kind (0..13), making it when needed; a kind
    // without an image (11, 12, or a missing resource) shows nothing. Neither
    // lays the bar out again.
    virtual void XshowButton (int kind);
    virtual void XhideButton (int kind);
    // The zoom slider: 0.3 to 1.0 in steps of 0.01, made at 1.0 (reported to
    // the listeners on a later turn of the message loop).
    virtual void XshowZoomSlider();
    virtual void XhideZoomSlider();

    // Clamps to 0.3..1.0 and stores it; a slider whose value this changes
    // reports the new value to the listeners on a later turn of the loop.
    void XsetZoomFactor (double zoom);
    double XgetZoomFactor() const { return zoomFactor; }

    // Lays the bar out again, as on a resize.
    virtual void XupdateLayout();

    // For the panel and tests.
    const juce::String& XgetTitle() const { return title; }
    juce::Colour XgetBackgroundColour() const { return backgroundColour; }
    bool XisActive() const { return active; }
    bool XisButtonShown (int kind) const;
    juce::ImageButton* XgetButton (int kind) const;
    juce::Slider* XgetZoomSlider() const { return zoomSlider.get(); }
    bool XisZoomSliderShown() const { return zoomSliderShown; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

protected:
    // Calls every listener, newest first.
    void XcallListeners (const std::function<void (XTitleBarListener&)>& call);

private:
    juce::String title;
    juce::ListenerList<XTitleBarListener> listeners;
    juce::Colour backgroundColour { 0xff555555 };
    std::unique_ptr<juce::Slider> zoomSlider;
    double zoomFactor = 1.0;
    bool zoomSliderShown = false;
    std::array<std::unique_ptr<juce::ImageButton>, XTitleBarButtons::XNUM_KINDS> buttons;
    std::array<bool, XTitleBarButtons::XNUM_KINDS> buttonShown {};
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTitleBar)
};
