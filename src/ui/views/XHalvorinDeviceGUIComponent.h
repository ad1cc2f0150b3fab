#pragma once
#include "ui/kit/XModalDialogResults.h"
#include "ui/views/XDeviceGUIComponent.h"

class XDSPBaseDevice;
class XProjectPresetContainer;

// The project tile of the card-based devices of both families (view id
// 400001), the base of the Halvorin DSP, mini, touch, PC and site-master
// tiles and of the Dorvan DSP tile. Its popup, in front of the base items
// and not in display mode 1 (nor for a model that is no project device):
//
//   for a DSP device (separator first)
//     > Copy Device Values to Preset ...   200 + i "(i+1) - name" per named preset
//                                          i below the limit (200 with a DSP data
//                                          type, else 70), ticked when the device
//                                          holds values for it; "-" and 401
//                                          "Create New Preset ..." when a number is free
//     50 Remove from Current Preset        enabled with a current preset (not 1000)
//                                          the device holds values for
//     -, 51 Remove All 3rd Party Control Configuration - (n Items)
//                                          (an older-family processor, data type 0;
//                                          the bare text, disabled, without entries)
//     -, 53 Import Device Design from File ...
//        54 Import from Physical Device ...  (devices of the model on the network)
//        55 Export Device Design to File ...,  -
//   > Map Physical Device ...              devices of the model: "NAME <MAC>" and
//                                          " [OFF]"; one whose cards do not fit the
//                                          design "NAME <MAC> [OFF] " and the
//                                          warning text (UI 675), flag cleared; -
//
// Choosing a candidate with a cleared flag maps (or unmaps) and then shows
// the card conflict warning. The current preset is the project's design
// preset (the preset list's last-offline id). Items 401 and 54 open dialogs
// (result codes 1 and 2); the tile hears their results from the launch
// until the result, and leaves the result list when it is deleted.
// Message thread only.
class XHalvorinDeviceGUIComponent : public XDeviceGUIComponent,
                                    public XModalDialogResultListener
{
public:
    static constexpr int XMENU_FIRST_PRESET = 200;
    static constexpr int XMENU_LAST_PRESET = 399;
    static constexpr int XMENU_NEW_PRESET = 401;
    static constexpr int XMENU_REMOVE_FROM_PRESET = 50;
    static constexpr int XMENU_REMOVE_THIRD_PARTY = 51;
    static constexpr int XMENU_NOTHING = 52;
    static constexpr int XMENU_IMPORT_FILE = 53;
    static constexpr int XMENU_IMPORT_DEVICE = 54;
    static constexpr int XMENU_EXPORT_FILE = 55;
    static constexpr int XNEW_PRESET_DIALOG = 1;
    static constexpr int XIMPORT_DEVICE_DIALOG = 2;
    static constexpr int XIMPORTED_NOTICE = 3;
    static constexpr juce::uint16 XNO_PRESET = 1000;
    static constexpr int XNO_CARD = 9999999;

    explicit XHalvorinDeviceGUIComponent (XComponent* model);
    ~XHalvorinDeviceGUIComponent() override;

    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
    void XmodalDialogResultCallback (int dialogId, int result) override;

    // 200 with a DSP data type, else 70.
    int XgetPresetLimit() const;
    // The design's card ids of slots 0 to min(slot count, 24) - 1 (0 for an
    // empty slot) and its network audio card's id (0 when none), for an
    // older-family device of a card-slot definition; empty and 0 otherwise.
    void XgetDesignCards (juce::Array<int>& slots, int& networkCard) const;
    // The project's preset list; null outside a project.
    XProjectPresetContainer* XgetPresetContainer() const;

protected:
    // The Halvorin items and the mapping submenu (not the base items).
    void xaddHalvorinItems (juce::PopupMenu& menu);
    // The Halvorin actions; false for an id they do not know.
    bool xperformHalvorinAction (int actionId);

private:
    XDSPBaseDevice* xgetDSPDevice() const;
    void xaddPresetItems (juce::PopupMenu& menu, XDSPBaseDevice& dsp, int limit);
    void xaddMappingItems (juce::PopupMenu& menu);
    void xperformMapping (int actionId);
    void xopenNewPresetDialog();
    // XHalvorinDeviceDesignFiles.cpp: the design import and export.
    void ximportFromFile();
    void xexportToFile();
    void xchooseImportDevice();
    void ximportFromPhysicalDevice (int result);
};
