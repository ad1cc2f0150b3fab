#pragma once
#include "model/XComponentDestroyedListener.h"
#include "ui/setup/dante/XDanteSetupDialogBase.h"

// "Dante Device Setup": the setup dialog of a device on the Dante audio
// network that is a Dante device in its own right, with the four Dante tabs
// ("Dante", "Dante Network Setup", "Dante Config", "Dante Channel Setup"),
// made once and kept for the dialog's life. The network-view tile of a Dante
// device hands it the physical device; the dialog makes its own record for
// it. The overview tile of the Dante view hands it its project Dante device
// directly:
//
//     auto* d = XDanteDeviceSetupDialog::XgetInstance();
//     d->XsetPhysicalDevice (&device);            // or d->XsetDevice (&projectDanteDevice);
//     XlaunchDialogWindow (d, XgetUIText (185), true, true, 0);
//
// Binding binds the screen of the selected tab (whichever the user last
// chose) with the standalone flag true; a tab change releases the bound
// screen and binds the new one to the project device when one is given,
// else to the record. A given project device that is destroyed is forgotten
// (its screen releases itself). See XDanteSetupDialogBase for "Done" and the
// record's life. Message thread only.
class XDanteDeviceSetupDialog : public XDanteSetupDialogBase, private XComponentDestroyedListener
{
public:
    static XDanteDeviceSetupDialog* XgetInstance();
    static XDanteDeviceSetupDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    ~XDanteDeviceSetupDialog() override;

    // Forgets the project device, makes a new record for the device (the
    // previous one deleted after its screen was released) and binds the
    // selected tab's screen to it; with no record made every tab stays unbound.
    void XsetPhysicalDevice (XPhysicalDevice* device);
    // Remembers the project device, forgets the physical device, deletes the
    // record and binds the selected tab's screen to the device (null binds nothing).
    void XsetDevice (XDanteConnectionDetailDevice* device);
    XDanteConnectionDetailDevice* XgetProjectDevice() const { return projectDevice; }
    // The device the tabs show: the project device when given, else the record.
    XDanteConnectionDetailDevice* XgetShownDevice() const;

    void currentTabChanged (int newIndex, const juce::String& newName) override;

protected:
    void xbindTab (int tabIndex) override;
    void xreleaseTab (int tabIndex) override;
    void xforgetDevices() override;

private:
    XDanteDeviceSetupDialog();
    void XcomponentDestroyed (XComponent* component) override;
    void xsetProjectDevice (XDanteConnectionDetailDevice* device);

    XDanteConnectionDetailDevice* projectDevice = nullptr;   // not owned
    XComponent* projectComponent = nullptr;                  // the same, as its destroyed notice names it

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupDialog)
};
