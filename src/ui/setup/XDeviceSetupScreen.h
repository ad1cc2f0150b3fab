#pragma once
#include "ui/setup/XSetupLook.h"
#include "core/Juce.h"
#include "devices/XPhysicalDeviceStatusListener.h"

class XPhysicalDevice;

// Makes each component a visible child of the parent (added the first time,
// shown again after a hide). The setup screens lay out their rows with it.
void XshowSetupChildren (juce::Component& parent, std::initializer_list<juce::Component*> children);

// The base of every tab of the device setup dialogs: a screen bound to one
// physical device at a time (not owned; null while unbound). Binding makes
// the screen the device's change listener (the device passes on every change
// of its proxy; a screen refreshes its widgets in changeListenerCallback)
// and one of its status listeners (the online state, the device state, the
// flags and the test state repaint the screen). A screen that hears of its
// device's deletion releases it; it also releases it when destroyed.
//
// A concrete tab calls the base's XsetPhysicalDevice first, then reads the
// device and lays out the rows it shows; it overrides XreleasePhysicalDevice
// when something must stop when it leaves the device. The dialogs bind only
// the screen of the visible tab. Message thread only.
class XDeviceSetupScreen : public XPhysicalDeviceStatusListener,
                           public juce::Component,
                           public juce::ChangeListener,
                           public juce::Button::Listener,
                           public XSetupLook
{
public:

    explicit XDeviceSetupScreen (const juce::String& name = {});
    ~XDeviceSetupScreen() override;

    // --- status notifications --------------------------------------------------------------
    void XphysicalDeviceOnlineStatusChanged (XPhysicalDevice* device, bool online) override;
    void XphysicalDeviceStateChanged (XPhysicalDevice* device) override;
    void XphysicalDeviceFlagsChanged (XPhysicalDevice* device) override;
    void XphysicalDeviceTestStateChanged (XPhysicalDevice* device) override;
    // Releases the screen when the device is the bound one.
    void XphysicalDeviceDeleted (XPhysicalDevice* device) override;

    // Leaves the previous device (both registrations), stores the device and
    // registers with it once. The dialogs never pass null.
    virtual void XsetPhysicalDevice (XPhysicalDevice* device);
    // Leaves the bound device, if any, and forgets it.
    virtual void XreleasePhysicalDevice();
    XPhysicalDevice* XgetPhysicalDevice() const { return xdevice; }
    // Reads the bound device again (the card screen's refresh).
    virtual void XrefreshScreen() {}

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void buttonClicked (juce::Button*) override {}

protected:
    // Leaves the previous device (both registrations) and stores the device
    // without registering with it: for a tab that follows neither the
    // device's changes nor its status notifications (the dialog still
    // releases it when the device is deleted).
    void xstoreDeviceWithoutListening (XPhysicalDevice* device);
    // Enables or disables each field (text editor or combo box) and gives it
    // the editable or the read-only background.
    static void xsetFieldsEditable (std::initializer_list<juce::Component*> fields, bool editable);
    // Makes each component a visible child of the screen (added the first
    // time, shown again after a hide).
    void xshowChildren (std::initializer_list<juce::Component*> children);

private:
    void xunregister();

    XPhysicalDevice* xdevice = nullptr;   // not owned

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupScreen)
};
