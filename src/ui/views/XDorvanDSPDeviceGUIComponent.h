#pragma once
#include "ui/views/XHalvorinDeviceGUIComponent.h"
#include <array>
#include <memory>

// The card-based devices of the current family between the Halvorin tile
// and the Dorvan DSP tile; it adds nothing and no view id makes it.
class XDorvanDeviceGUIComponent : public XHalvorinDeviceGUIComponent
{
public:
    using XHalvorinDeviceGUIComponent::XHalvorinDeviceGUIComponent;
};

// The tile of a current-family DSP processor and of its wall-panel IO unit
// (view ids 400008 and 400014). Beside the Halvorin tile it shows one
// button (90 x 20, centred, colour 0xffbfc6cd) per option of the device:
//
//   web interface   "Project Web Interface"   device request 0
//   scheduler       "Project Scheduler"       device request 1
//   controller      "Project Controller"      device request 2
//   CAN bus         "CAN Bus Controller"      device request 5
//   Vistap          "Associated Vistap(s)"    a menu "Edit Vistap Design : <name>"
//                                             per linked control device: request
//                                             3 (4 for the embedded one, id
//                                             0xffff) about that control device
//
// The visible buttons stack upwards from 32 pixels above the bottom edge,
// controller, scheduler, CAN bus, web interface, Vistap, 20 pixels apart; the
// tile reserves 20 pixels per option. The options follow the model on every
// refresh: a cleared option's button leaves the tile (kept for later) and the
// others close up. The popup starts with items 56 to 58 (requests 0 to 2) for
// the web interface, scheduler and controller options that are set.
// Message thread only.
class XDorvanDSPDeviceGUIComponent : public XDorvanDeviceGUIComponent, private juce::Button::Listener
{
public:
    enum XButton { XWEB, XSCHEDULER, XCONTROLLER, XCAN, XVISTAP, XNUM_BUTTONS };

    static constexpr juce::uint32 XBUTTON_COLOUR = 0xffbfc6cd;
    static constexpr int XBUTTON_WIDTH = 90;
    static constexpr int XBUTTON_HEIGHT = 20;
    static constexpr int XLOWEST_BUTTON_OFFSET = 32;
    static constexpr int XMENU_WEB = 56;
    static constexpr int XMENU_SCHEDULER = 57;
    static constexpr int XMENU_CONTROLLER = 58;
    static constexpr juce::uint16 XEMBEDDED_CONTROL_ID = 0xffff;

    explicit XDorvanDSPDeviceGUIComponent (XComponent* model);
    // The buttons go before the Halvorin tile part.
    ~XDorvanDSPDeviceGUIComponent() override;

    // The options read, 20 pixels a set option, the buttons prepared and the
    // set ones shown, then the base initialisation.
    void XobjectInitialize() override;
    // The options read again and the buttons matched to them, the base
    // refresh, and the layout again when an option changed.
    void XobtainDataFromModel() override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
    void resized() override;

    juce::TextButton& XgetButton (XButton button) { return *xbuttons[(size_t) button]; }
    bool XgetOption (XButton button) const { return xoptions[(size_t) button]; }

    // The Vistap button's menu: item n for the n-th linked control device.
    void XfillVistapMenu (juce::PopupMenu& menu);
    // Item n of that menu: the device request about the n-th linked device.
    void XperformVistapChoice (int item);

private:
    void buttonClicked (juce::Button* button) override;
    // The options as the model holds them (all clear for another model).
    std::array<bool, XNUM_BUTTONS> xreadOptions() const;
    // Stores the options and the extra height; adds or removes the buttons.
    void xapplyOptions (const std::array<bool, XNUM_BUTTONS>& options);
    void xsendDeviceRequest (XBaseObject* subject, int kind);

    std::array<std::unique_ptr<juce::TextButton>, XNUM_BUTTONS> xbuttons;
    std::array<bool, XNUM_BUTTONS> xoptions {};
};
