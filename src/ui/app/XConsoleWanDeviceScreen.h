#pragma once
#include "core/Juce.h"
#include "ui/kit/XTextEditor.h"
#include <array>
#include <memory>

class XDialogScreenListener;
class XDorvanWanDeviceProxy;

// The screen of the remote device search: the user types the IP address of a
// current-family device on another network and presses "Search"; the screen
// makes a WAN device proxy for that address (object type 300014, device id
// 99 until the device answers), queues its device-information query
// (remote command 39) and, when the proxy's change message arrives, shows the
// device's MAC address, name and model. "Connect to device" queries the
// device again under its real MAC address and reports 0 to the screen
// listeners; "Cancel" reports 3.
//
// One screen per process, made and deleted by XConsoleWanDeviceDialog;
// XresetWanDeviceScreen clears it before each showing. The screen owns the
// last proxy it made until the next search or connect replaces it or the
// screen goes; a replaced proxy is handed to XBaseProxy::XdeleteWhenUnused,
// since a worker may still be running its query. Message thread only.
class XConsoleWanDeviceScreen : public juce::Component,
                                public juce::ChangeListener,
                                private juce::Button::Listener
{
public:
    static constexpr int XTITLE_TEXT = 930;
    static constexpr int XADDRESS_TEXT = 210;
    static constexpr int XSEARCH_TEXT = 586;
    static constexpr int XMAC_TEXT = 211;
    static constexpr int XNAME_TEXT = 188;
    static constexpr int XMODEL_TEXT = 23;
    static constexpr int XCONNECT_TEXT = 735;
    static constexpr int XCANCEL_TEXT = 80;
    static constexpr int XINVALID_ADDRESS_MESSAGE = 394;
    static constexpr int XENTER_ANOTHER_ADDRESS_MESSAGE = 235;
    static constexpr int XFOUND_MESSAGE = 454;
    static constexpr int XNOT_FOUND_MESSAGE = 455;
    static constexpr juce::uint32 XSTATUS_COLOUR = 0xffff0000;
    // The device id of the query record until the device has answered.
    static constexpr juce::uint64 XPLACEHOLDER_DEVICE_ID = 99;
    static constexpr int XWAN_PROXY_OBJECT_ID = 300014;
    // Reported to the screen listeners.
    static constexpr int XCONNECT_RESULT = 0;
    static constexpr int XCANCEL_RESULT = 3;

    XConsoleWanDeviceScreen();
    ~XConsoleWanDeviceScreen() override;

    // The one screen, or null before the dialog made it.
    static XConsoleWanDeviceScreen* XgetInstanceIfExists();

    // On the one screen: empty editor, "Please enter the IP address of remote
    // device.", empty values, "Search" on, "Connect to device" off. The proxy,
    // address and MAC value stay.
    static void XresetWanDeviceScreen();

    // Listeners hear XCONNECT_RESULT or XCANCEL_RESULT, newest first; each is added once.
    void XaddScreenListener (XDialogScreenListener* listener);
    void XremoveScreenListener (XDialogScreenListener* listener);
    int XgetNumScreenListeners() const { return screenListeners.size(); }

    // The query proxy has new data (see the class comment).
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // --- what the screen shows and holds (tests and the dialog) ------------------------
    XDorvanWanDeviceProxy* XgetQueryProxy() const { return queryProxy; }
    juce::uint64 XgetMACValue() const { return macValue; }
    const juce::String& XgetMACText() const { return macText; }
    const juce::uint8* XgetIPAddress() const { return ipAddress; }
    juce::Label& XgetTitleLabel() { return titleLabel; }
    juce::Label& XgetStatusLabel() { return statusLabel; }
    juce::Label& XgetAddressCaption() { return addressCaption; }
    XTextEditor& XgetAddressEditor() { return addressEditor; }
    juce::TextButton& XgetSearchButton() { return searchButton; }
    juce::Label& XgetCaption (int index) { return *captions[(size_t) index]; }
    juce::Label& XgetValueLabel (int index) { return *values[(size_t) index]; }
    juce::TextButton& XgetConnectButton() { return connectButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void xsearch();
    void xconnect();
    // A new query record and proxy for the MAC value and address, replacing
    // the previous proxy; false when the factory made none.
    bool xcreateQueryProxy();
    void xreleaseQueryProxy();
    void xnotifyListeners (int result);

    juce::Label titleLabel, statusLabel, addressCaption;
    XTextEditor addressEditor;
    juce::TextButton searchButton;
    std::array<std::unique_ptr<juce::Label>, 3> captions;
    std::array<std::unique_ptr<juce::Label>, 3> values;
    juce::TextButton connectButton, cancelButton;

    juce::Array<XDialogScreenListener*> screenListeners;
    XDorvanWanDeviceProxy* queryProxy = nullptr;   // owned; deleted through XdeleteWhenUnused
    bool listeningToProxy = false;
    juce::uint8 ipAddress[4] {};
    juce::uint64 macValue = 0;
    juce::String macText;

    JUCE_DECLARE_NON_COPYABLE (XConsoleWanDeviceScreen)
};
