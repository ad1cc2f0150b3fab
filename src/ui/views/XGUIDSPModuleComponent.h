#pragma once
#include "ui/kit/XModalDialogResults.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"

class XDSPModuleComponent;
class XCompilableComponent;
class XProjectPresetContainer;

// The view of a module on a processor's DSP schematic: a connectable view
// whose name bar is dark grey (0xff555555) for a valid module and dark red at
// 70 % (0xb25a0a0a) for an invalid one, with a white ring and red dot at the
// top-left corner while the module is marked.
//
// Its popup (design mode only, DSP module models only) stores the module's
// current values into a named project preset (items 200 + preset id; 70
// presets for DSP type 0, 200 for the others), creates a new preset (401,
// through the new-preset dialog), removes the module from the current preset
// (80), removes its 3rd-party control configurations (81, DSP type 0 only),
// copies, pastes and resets its parameters (82-84), exports and imports its
// parameter file (85, 86) and carries the edit items (40-43).
//
// A model refusing property 181 (coefficient reload) starts the FIR
// coefficient import: a comma-separated file read into the module's
// coefficient block (key 0xff0006).
//
// The view waits for the new-preset dialog's result as a modal-dialog result
// listener from item 401 until the result arrives, and leaves the list when
// it is deleted first. Message thread only.
class XGUIDSPModuleComponent : public XGUIModuleConnectivityComponent,
                               public XModalDialogResultListener
{
public:
    static constexpr juce::uint32 XVALID_BAR = 0xff555555;
    static constexpr juce::uint32 XINVALID_BAR = 0xb25a0a0a;
    static constexpr juce::uint32 XNAME_TEXT = 0xff000000;
    static constexpr int XNO_PRESET = 1000;

    // Popup ids.
    static constexpr int XMENU_FIRST_PRESET = 200;
    static constexpr int XMENU_LAST_PRESET = 399;
    static constexpr int XMENU_NEW_PRESET = 401;
    static constexpr int XMENU_REMOVE_FROM_PRESET = 80;
    static constexpr int XMENU_REMOVE_THIRD_PARTY = 81;
    static constexpr int XMENU_COPY_PARAMETERS = 82;
    static constexpr int XMENU_PASTE_PARAMETERS = 83;
    static constexpr int XMENU_RESET_PARAMETERS = 84;
    static constexpr int XMENU_EXPORT_FILE = 85;
    static constexpr int XMENU_IMPORT_FILE = 86;

    // Property ids with a view-side action.
    static constexpr int XPROPERTY_RELOAD_COEFFICIENTS = 181;
    static constexpr juce::uint32 XCOEFFICIENT_KEY = 0x00ff0006;

    // The dialog id of the new-preset dialog the view opens.
    static constexpr int XNEW_PRESET_DIALOG = 500000;

    explicit XGUIDSPModuleComponent (XComponent* model);
    // Leaves the modal-result list, so that a dialog still open never reports here.
    ~XGUIDSPModuleComponent() override;

    // --- XGUIComponent -------------------------------------------------------------------------
    // Own colour off, the connectable initialisation, white point labels,
    // black name text, dark grey name bar.
    void XobjectInitialize() override;
    // The model's answer; see the class comment for ids 10-12 and 181.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
    // The connectable refresh, then the DSP type.
    void XobtainDataFromModel() override;

    virtual bool XisDeletable() { return true; }
    virtual bool XisCopyable() { return true; }

    // The canvases' preset requests on a selected module: store the current
    // values as the preset, or delete the preset slot (ids below 200).
    // False (with a level-4 line) without a DSP module model.
    bool XcopyValueToPreset (int presetId);
    bool XremovePreset (int presetId);

    int XgetDSPType() const { return xdspType; }
    bool XhasOwnColour() const { return xownColour; }
    // The most FIR coefficients (taps) a coefficient file may give the
    // module at its band count: the D_MAX of its definition's "Coefficient
    // Data" parameter (256 when the definition has none) times the band count.
    static int XgetMaximumTaps (const XDSPModuleComponent& module);
    // 70 for DSP type 0, else 200.
    int XgetPresetLimit() const { return xdspType == 0 ? 70 : 200; }

    void paint (juce::Graphics& g) override;
    void XmodalDialogResultCallback (int dialogId, int result) override;

protected:
    XDSPModuleComponent* xgetDSPModel() const;
    XCompilableComponent* xgetCompilableModel() const;
    XProjectPresetContainer* xgetPresetContainer() const;
    bool xisEditing() const;
    // Name bar (unless own colour), the connectable painting, the marked ring.
    void xpaintModule (juce::Graphics& g);
    void xapplyColours();

    void xaddPresetItems (juce::PopupMenu& menu, XCompilableComponent& module);
    void xopenNewPresetDialog();
    void xcopyParameters();
    void xpasteParameters();
    void xexportParameterFile();
    void ximportParameterFile();
    void ximportCoefficients();

    int xdspType = 0;
    bool xownColour = false;
};
