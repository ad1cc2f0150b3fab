#pragma once
#include "ui/setup/XSetupLook.h"
#include "core/Juce.h"
#include "model/XComponentDestroyedListener.h"

class XDanteConnectionDetailDevice;
class XDanteConnectionListener;
class XDanteDetailListener;
class XPhysicalDevice;

// The base of the Dante tabs of the setup dialogs ("Dante", "Dante Network
// Setup", "Dante Config", "Dante Channel Setup"): a screen bound to one
// project Dante device record (not owned; null while unbound) that is mapped
// to the physical device whose Dante settings the tab shows. Binding makes
// the screen the record's change listener and one of its destroyed
// listeners; a record that is destroyed while bound releases the screen.
//
// A concrete tab calls the base's XsetDevice first, then registers its own
// listeners with the record and lays out its rows; its XreleaseDevice removes
// them and then calls the base's. The standalone flag says whether the tab
// runs in the Dante dialog (true) or beside the device tabs of the combined
// dialog (false).
//
//     void XMyDanteTab::XsetDevice (XDanteConnectionDetailDevice* d, bool standalone)
//     {
//         XDanteDeviceSetupScreen::XsetDevice (d, standalone);
//         xlistenToDetails (this);
//         ...
//     }
//
// While a record is being destroyed (the release runs from its destructor)
// XgetDevice still names it but XgetPhysicalDevice answers null and
// xlistenToDetails / xstopListeningToDetails do nothing: the record's own
// parts are gone by then. Message thread only.
class XDanteDeviceSetupScreen : public XComponentDestroyedListener,
                                public juce::Component,
                                public juce::ChangeListener,
                                public juce::Button::Listener,
                                public XSetupLook
{
public:
    // The colours come from XSetupLook; the Dante tabs' fonts.
    static constexpr float XLABEL_FONT = 15.0f;
    static constexpr float XTITLE_FONT = 12.0f;

    explicit XDanteDeviceSetupScreen (const juce::String& name = {});
    // Leaves the bound record (the base part of the release only).
    ~XDanteDeviceSetupScreen() override;

    // The bound record is being destroyed: the tab's own release runs.
    void XcomponentDestroyed (XComponent* component) override;

    // Leaves the previous record (change and destroyed listener), stores the
    // new one (null stays unbound) and registers with it once.
    virtual void XsetDevice (XDanteConnectionDetailDevice* device, bool standalone);
    // Leaves the bound record, if any, and forgets it.
    virtual void XreleaseDevice();

    XDanteConnectionDetailDevice* XgetDevice() const { return xdevice; }
    // The physical device the bound record is mapped to; null when unbound,
    // unmapped or while the record is being destroyed.
    XPhysicalDevice* XgetPhysicalDevice() const;
    // The physical device is a Dante device or carries a Dante interface.
    bool XisDanteCapable() const;
    // XisDanteCapable, and the device's Dante requests leave (XcanSendDanteRequests):
    // the controls that lead only to such requests are enabled exactly then.
    bool XcanSendDanteRequests() const;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void buttonClicked (juce::Button*) override {}

protected:
    // Adds the listener to the bound record's detail listeners (once), or
    // removes it; nothing while unbound or while the record goes.
    void xlistenToDetails (XDanteDetailListener* listener);
    void xstopListeningToDetails (XDanteDetailListener* listener);
    // The same for the record's channel listeners.
    void xlistenToChannels (XDanteConnectionListener* listener);
    void xstopListeningToChannels (XDanteConnectionListener* listener);
    // A framed section of the screen: outline from x 50 to 50 short of the
    // right edge, the title at its top left.
    void xdrawSection (juce::Graphics& g, int top, int height, const juce::String& title) const;
    // A row caption at (75, y, 120 x 20) in the caption font and colour.
    static void xdrawCaption (juce::Graphics& g, const juce::String& text, int y);
    // Enabled with the editable background, or disabled with the read-only one.
    static void xsetFieldEditable (juce::TextEditor& editor, bool editable);
    // Hides each component (the ones not on screen take no part in the layout).
    static void xhide (std::initializer_list<juce::Component*> components);

private:
    void xunregister();

    XDanteConnectionDetailDevice* xdevice = nullptr;   // not owned
    XComponent* xdeviceComponent = nullptr;            // the same object, as the destroyed notice names it
    bool xdeviceGoing = false;

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupScreen)
};
