#pragma once
#include "ui/editors/XBaseTitleBarPanel.h"
#include "ui/editors/XControlPanelPageChangeListener.h"
#include "ui/editors/XEditorListener.h"
#include "ui/editors/XPanelListeners.h"
#include <map>
#include <memory>

class XBaseEditor;
class XBaseContainer;
class XBaseDevice;
class XComponent;
class XControlPanel;
class XExpandableControlPanelContainer;
class XMultiPageControlPanel;

// The workspace panel that hosts one editor canvas in its scrolled, zoomable
// content area, and the place where the editor's edit requests become
// floating child panels over the panel's own area:
//
//   child editor panels     what a container's editors ask for:
//                           panel type 0, 3, 4 an XEditorPanel, 1 an
//                           XMultiPageEditorPanel, 2 an XSiteManagerEditorPanel;
//                           keyed sub-index x 65536 + the 16-bit component id
//   parameter panels        an XControlPanel per module (or card, or device
//                           resource), keyed by the component id
//   device control panels   an XMultiPageControlPanel per device, keyed by its id
//
// A child exists at most once per key; a repeated request shows it again
// (fitted into the panel again, re-titled) and counts it; closing one hides
// it; a remove request or this panel's deletion deletes it. Child panels
// keep their geometry and zoom in the editing attributes of what they show,
// written in design mode, so that the project file keeps the layout.
//
// Setting the mode passes it to every child, each taking the values (device
// id halves and third value) of the device it shows. Control displays below
// a hidden panel are told they are inactive, so their controls stop
// subscribing to live values. Message thread only.
class XEditorPanel : public XBaseTitleBarPanel,
                     public XPanelListener,
                     public XEditorListener,
                     public XControlPanelPageChangeListener
{
public:
    static constexpr int XSUB_INDEX_FACTOR = 65536;
    static constexpr int XFIRST_OPENING_LIMIT = 400;
    static constexpr int XSCROLL_STEP = 20;
    static constexpr const char* XMIC_PRE_PAGE = "Bernow_MicPrePanel";

    XEditorPanel (XBaseTitleBarPanel* parent, int kind);
    explicit XEditorPanel (XBaseTitleBarPanel* parent);
    // Deletes every child panel and the parameter containers, then the editor when owned.
    ~XEditorPanel() override;

    // The panel the network view opens for a physical device: an editor made
    // from the object id over the container (a schematic editor takes the
    // device's model and processor names and is read-only), at (x, y) 500 x 400
    // under the parent with zoom 0.7, online (mode 1) with the device id
    // halves and third value 0. None when the factory makes no editor.
    static std::unique_ptr<XEditorPanel> XcreateDevicePanel (XBaseTitleBarPanel* parent, XPanelListener* listener,
                                                             int editorObjectId, XBaseContainer* container,
                                                             const juce::String& title, const juce::String& modelName,
                                                             const juce::String& processorName, int deviceIdLow,
                                                             int deviceIdHigh, int x, int y);

    // Installs the editor (the one installed already: nothing): its views are
    // built, the old one detached, the editor shown in the content area.
    virtual void XsetEditor (XBaseEditor* editor);
    // Takes the editor out of the content area and out of its listener lists; not deleted.
    void XdetachEditor();
    XBaseEditor* XgetEditor() const { return editor; }
    bool XownsEditor() const { return ownsEditor; }
    int XgetOpenChildCount() const { return openChildCount; }

    // The child editor panel the container's editors ask for, entered under
    // the key; none without an editor, editors or a known panel type.
    XBaseTitleBarPanel* XcreateChildEditorPanel (int key, int x, int y, XBaseContainer* container);

    // Gives the visible, untiled child panels inside this panel tile
    // positions 1.. of the open child count, ordered by Y, then X.
    void XtileChildPanels();
    void XuntileChildPanels();

    // --- the tables, for owners and checks ----------------------------------------------------
    XBaseTitleBarPanel* XgetChildEditorPanel (int key) const;
    XBaseContainer* XgetChildContainer (int key) const;
    XControlPanel* XgetParameterPanel (juce::uint16 id) const;
    XExpandableControlPanelContainer* XgetParameterContainer (juce::uint16 id) const;
    XMultiPageControlPanel* XgetDeviceControlPanel (juce::uint16 id) const;
    int XgetNumChildEditorPanels() const { return (int) childEditors.size(); }
    int XgetNumParameterPanels() const { return (int) parameterPanels.size(); }
    int XgetNumDeviceControlPanels() const { return (int) devicePanels.size(); }

    // --- XPanelListener: the child panels -----------------------------------------------------
    void XpanelSaveHandler (juce::Component*) override {}
    void XpanelCloseHandler (juce::Component* panel) override;
    void XpanelActivatedHandler (juce::Component* component) override;
    void XpresetSelectedHandler (juce::uint16 presetId) override;

    // --- XEditorListener: the hosted editor's requests ----------------------------------------
    void XeditContainerRequest (juce::uint16 componentId, int subIndex, XBaseContainer* container, int flag) override;
    void XcloseContainerEditorRequest (juce::uint16 componentId, XBaseContainer* container) override;
    void XeditDSPParameterRequest (juce::uint16 componentId, XComponent* module) override;
    void XeditAWDSPParameterRequest (juce::uint16 componentId, XComponent* module) override;
    void XeditSimpleDSPDeviceParameterRequest (juce::uint16 componentId, XComponent* device,
                                               const juce::String& title) override;
    void XeditDSPMicPreParameterRequest (juce::uint16 componentId, const juce::String& title, XComponent* first,
                                         XComponent* second, XComponent* third) override;
    void XeditDeviceResourceRequest (juce::uint16 componentId, XComponent* first, XComponent* second) override;
    void XcloseParameterPanelRequest (juce::uint16 componentId) override;
    void XisParameterPanelShowing (juce::uint16 componentId, bool& showing) override;
    void XeditCTLParameterRequest (juce::uint16 componentId, XComponent* module) override;
    void XeditDeviceControlContainerRequest (juce::uint16 componentId, XComponent* device) override;
    void XcloseDeviceControlPanelRequest (juce::uint16 componentId, XComponent* device) override;
    void XeditComponentRemoveRequest (juce::uint16 componentId) override;
    void XeditorSizeChanged (int width, int height) override;
    void XscrollIntoViewRequest (int x, int y) override;

    // --- XControlPanelPageChangeListener ------------------------------------------------------
    void XpageChangeRequested (const juce::String& pageName) override;
    void XpageLogoutRequested() override {}
    void XpanelLogoutRequested() override {}

    // --- the panel's operations ----------------------------------------------------------------
    void XshowPanel() override;
    void XhidePanel() override;
    void XactivePanelChanged (XBaseTitleBarPanel* panel) override;
    void XpresetSelectionChanged (juce::uint16 presetIndex) override;
    void XrefreshModuleMarkers() override;
    void XsetMode (int mode, int valueA, int valueB, int valueC) override;
    void Xrefresh() override;
    void XlayoutChanged() override;
    void XsetZoom (double zoom) override;
    // 1 saves and clears the editor's modified mark; 6 and 7 are logged on a
    // child panel; 13 asks for the device resource panel.
    void XtitleButtonActionHandler (int buttonId) override;

    void resized() override;

protected:
    // Shows the editor in the content area and joins its listener lists (the attach half of XsetEditor).
    void xattachEditor (XBaseEditor* editor);
    void xsetOwnsEditor (bool owns) { ownsEditor = owns; }
    // Tells a control panel editor whether it is active and online (in the panel's mode when not given).
    void xupdateEditorActivity();
    void xupdateEditorActivity (bool online);
    // Every child editor panel (recursively) and parameter panel takes its activity again.
    void xrefreshChildActivity();
    // The editor and the content sized to the zoom, the view position kept.
    void xsizeContent (double zoom);
    // The position a child panel opens at for a component: 30 right of and
    // below its visible place, (10, 10) when it is not sizable.
    juce::Point<int> xchildPosition (XComponent* component) const;
    // The device id halves and third value of a container for its child panel.
    std::array<int, 3> xmodeValuesOf (XBaseContainer* container) const;
public:
    // The device id halves and third value of a device's control panel: its
    // mapped device, or, when it is not mapped, its control address.
    static std::array<int, 3> XdeviceControlPanelValuesOf (XBaseDevice& device);
protected:
    // The preset marks and module markers a new child panel starts with.
    void xstartChildMarkers (XBaseTitleBarPanel& child);
    // Every child panel of every table, for passing a call on.
    juce::Array<XBaseTitleBarPanel*> xallChildPanels (bool withDevicePanels) const;

    XBaseEditor* editor = nullptr;

private:
    // Parameter panels (XEditorPanelParameters.cpp).
    void xeditParameters (const char* request, juce::uint16 id, XComponent* first, XComponent* second,
                          XComponent* third, XComponent* device, const juce::String& templateName,
                          const juce::String& title, juce::Point<int> position, bool rebuild);
    XControlPanel* xcreateParameterPanel (juce::uint16 id, juce::Point<int> position, const juce::String& templateName,
                                          const juce::Array<XComponent*>& components, XComponent* device);
    XMultiPageControlPanel* xcreateDeviceControlPanel (juce::uint16 id, juce::Point<int> position, XComponent* device);
    bool xdeleteParameterPanel (juce::uint16 id);
    bool xdeleteDeviceControlPanel (juce::uint16 id);
    bool xdeleteChildEditorPanel (int key);
    void xdeleteChild (juce::Component* panel);

    bool ownsEditor = true;
    int openChildCount = 0;
    std::map<int, std::unique_ptr<XBaseTitleBarPanel>> childEditors;
    std::map<int, XBaseContainer*> childContainers;
    std::map<int, std::unique_ptr<XControlPanel>> parameterPanels;
    std::map<int, std::unique_ptr<XExpandableControlPanelContainer>> parameterContainers;
    std::map<int, XComponent*> parameterDevices;
    std::map<int, std::unique_ptr<XMultiPageControlPanel>> devicePanels;
    std::map<int, XBaseContainer*> deviceContainers;

    JUCE_DECLARE_NON_COPYABLE (XEditorPanel)
};
