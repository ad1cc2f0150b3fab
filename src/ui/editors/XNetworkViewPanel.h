#pragma once
#include "core/Juce.h"
#include "ui/editors/XBaseTitleBarPanel.h"
#include "ui/editors/XNetworkViewDisplayListener.h"
#include "ui/editors/XPanelListeners.h"
#include <memory>
#include <unordered_map>

class XBaseObject;
class XControlPanel;
class XEditorPanel;
class XNetworkViewDisplay;
class XNetworkViewPanelListener;
class XPhysicalDevice;

// The workspace panel of the network view: a title-bar panel without a
// title bar (it fills the console) whose view area shows the network view
// display (not owned), and the panels it opens over it for single devices,
// each kept under the device's 64-bit id:
//
//   design panels      the design a DSP processor stores, read only: the
//                      fixed front-panel editor of the older and main
//                      families, a schematic editor of a Corvindale processor
//   control panels     the fixed control panel of a wall-panel I/O device or
//                      of a Corvindale processor that has one
//
// A device has at most one of each; a second request does nothing. Each
// panel owns the container it shows (the schematic read from the device, or
// the control-panel container built from the "Bernow_" template) and, for a
// control panel, the project device built for it; closing a panel deletes
// all three, and so does the panel's own deletion. A device panel opens
// where the device's tile shows on this panel, moved only as far as it must
// to lie wholly inside it, and is fitted in again when this panel shrinks.
//
// The console is told of new-project requests through its own listener list
// (not owned, each added once, the last added first). Message thread only.
class XNetworkViewPanel : public XBaseTitleBarPanel,
                          public XPanelListener,
                          public XNetworkViewDisplayListener
{
public:
    static constexpr int XNUM_BUCKETS = 101;
    static constexpr int XSCHEMATIC_OBJECT_ID = 130005;
    static constexpr int XSCHEMATIC_EDITOR_OBJECT_ID = 220001;
    static constexpr int XAUDIO_IO_KIND = 4;
    static constexpr int XNETWORK_IO_KIND = 2;
    static constexpr int XLOGIC_IO_KIND = 5;

    XNetworkViewPanel();
    // Deletes every device panel, then the containers, then the device objects.
    ~XNetworkViewPanel() override;

    // --- the console ----------------------------------------------------------------------------
    void XaddListener (XNetworkViewPanelListener* listener);
    void XremoveListener (XNetworkViewPanelListener* listener);
    bool XhasListener (XNetworkViewPanelListener* listener) const { return listeners.contains (listener); }
    // The devices chosen for a new project go to every listener, newest first.
    void XnotifyNewProject (const juce::Array<juce::uint64>& deviceIds);

    // --- the popup menu of the display's background (a right click) ------------------------------
    static constexpr int XNEW_PROJECT_ACTION = 1;
    static constexpr int XNEW_PROJECT_TEXT = 172;
    // "Create New Project from Selected Device(s)", enabled when devices are selected.
    void XfillPopupMenu (juce::PopupMenu& menu) const;
    // The chosen item; 0 (dismissed) and unknown ids do nothing.
    void XperformPopupAction (int actionId);
    // The 64-bit ids of the selected devices, in the order they were selected.
    juce::Array<juce::uint64> XgetSelectedDeviceIds() const;

    // --- the display ----------------------------------------------------------------------------
    // Leaves the old display's listeners; listens to the new one (once) and
    // shows it in the view area. Not owned.
    void XsetDisplay (XNetworkViewDisplay* display);
    XNetworkViewDisplay* XgetDisplay() const { return display; }

    // --- the device panels, for owners and checks ------------------------------------------------
    XEditorPanel* XgetDesignPanel (juce::uint64 deviceId) const;
    XBaseObject* XgetDesignContainer (juce::uint64 deviceId) const;
    XControlPanel* XgetControlPanel (juce::uint64 deviceId) const;
    XBaseObject* XgetControlContainer (juce::uint64 deviceId) const;
    XBaseObject* XgetControlDevice (juce::uint64 deviceId) const;
    int XgetNumDesignPanels() const { return (int) designPanels.size(); }
    int XgetNumControlPanels() const { return (int) controlPanels.size(); }

    // --- XNetworkViewDisplayListener -------------------------------------------------------------
    void XnetworkViewSelectionChanged (bool) override {}
    void XnetworkViewShowDesignRequest (XPhysicalDevice* device, int x, int y) override;
    void XnetworkViewOpenControlPanelRequest (XPhysicalDevice* device, int x, int y) override;

    // --- XPanelListener: the device panels --------------------------------------------------------
    void XpanelSaveHandler (juce::Component*) override {}
    // A design panel or control panel closed: it goes with what it showed.
    void XpanelCloseHandler (juce::Component* panel) override;
    // Every device's design and control panel closed, with what it showed:
    // their controls give their DSP proxies back while the proxy manager is there.
    void XcloseDevicePanels();
    void XpanelActivatedHandler (juce::Component*) override {}
    void XpresetSelectedHandler (juce::uint16) override {}

    // Fills the parent: the view area, the display's area, the design panels fitted again.
    void resized() override;

    // --- the network view's popup (a right click on the display's background) -----------------
    // (the items after "Create New Project from Selected Device(s)")
    enum XPopupItem
    {
        XPOPUP_SYNC_CLOCK = 2,      // UI 764 "Sync Clock to All Devices"
        XPOPUP_REMOTE_SEARCH = 3,   // UI 929 "Search for Remote Device"
        XPOPUP_NEW_PROJECT = 4,     // UI 8 "New Project": an empty project
        XPOPUP_OPEN_PROJECT = 5     // UI 9 "Open Project...": a project file
    };
    // The two project items go to every listener, newest first, as
    // XnetworkViewProjectRequest (open).
    void XnotifyProjectRequest (bool open);
    // A chosen item's command; anything else does nothing.
    void XrunPopupCommand (int itemId);
    // Asks once for all devices (device message 42), then each tile, in list
    // order, updates its device's clock (it asks again for a device it reboots).
    void XsyncClockToAllDevices();
    // The remote device dialog, its screen cleared, titled UI 929, dialog id 1.
    void XsearchRemoteDevice();

private:
    // A device's design loaded as a schematic (none when shown already or it does not load), and
    // a panel kept with what it shows.
    std::unique_ptr<XBaseObject> xloadDesign (XPhysicalDevice& device);
    void xkeepDesign (juce::uint64 id, std::unique_ptr<XEditorPanel> panel, std::unique_ptr<XBaseObject> object);
    // The schematic of an older- or main-family processor, and the panel for it.
    // A tile's position on the display's canvas as a position on this panel,
    // where the device panels open: the canvas scrolls in the view area, so a
    // tile below what the view shows has a canvas y beyond this panel's height.
    juce::Point<int> xpositionOnPanel (int x, int y) const;
    // (at: on this panel)
    void xshowFamilyDesign (XPhysicalDevice& device, juce::Point<int> at);
    void xshowCorvindaleDesign (XPhysicalDevice& device, juce::Point<int> at);
    // The panel that shows a family processor's design: the fixed front-panel editor.
    std::unique_ptr<XEditorPanel> xcreateFamilyDesignPanel (const juce::String& title, juce::uint64 deviceId, int x,
                                                            int y, XBaseObject& container);

    // Hears the presses on the display itself (not on its tiles) and shows the popup menu.
    struct PopupTrigger : juce::MouseListener
    {
        explicit PopupTrigger (XNetworkViewPanel& p) : owner (p) {}
        void mouseDown (const juce::MouseEvent& e) override;
        XNetworkViewPanel& owner;
    };
    void xshowPopupMenu();

    XNetworkViewDisplay* display = nullptr;
    PopupTrigger popupTrigger { *this };
    juce::Array<XNetworkViewPanelListener*> listeners;
    std::unordered_map<juce::uint64, std::unique_ptr<XEditorPanel>> designPanels;
    std::unordered_map<juce::uint64, std::unique_ptr<XBaseObject>> designContainers;
    std::unordered_map<juce::uint64, std::unique_ptr<XControlPanel>> controlPanels;
    std::unordered_map<juce::uint64, std::unique_ptr<XBaseObject>> controlContainers;
    std::unordered_map<juce::uint64, std::unique_ptr<XBaseObject>> controlDevices;

    JUCE_DECLARE_NON_COPYABLE (XNetworkViewPanel)
};
