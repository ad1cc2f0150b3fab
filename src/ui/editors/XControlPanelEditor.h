#pragma once
#include "ui/editors/XBaseEditor.h"
#include "ui/editors/XControlPanelBackground.h"

class XControlBaseComponent;
class XControlPanelContainer;
class XObjectDefinition;

// The editor of one control-panel page (editor ids 220002-220004 and
// 220006-220013): the page is designed in edit mode (0) and operated in run
// mode (1). It takes drops from the component library and from other pages:
//
//   kind  carries                          becomes
//   6     a panel control definition       the control, through the factory
//   7     control views (another page)     clones of their components, placed as a group
//   11    a 3rd-party control definition   a control bound to a new 3rd-party id
//   12    a generic control definition     a control bound to a new generic id
//   13    a generic control definition     a Lua-driver control
//   14    a project preset                 a preset button recalling it on every device
//
// only while editable with the editing flag on. A page whose device lacks the
// main family's control support (XownerAcceptsDSPControls false) refuses
// controls marked DORVAN_ONLY (and objects whose definition is no control
// definition) with message 226 and the control's name, and refuses 3rd-party,
// generic and Lua controls altogether; a group of views is added without its
// refused members, which one message 227 names. Placement is on the 10-pixel
// grid, kept inside the page.
//
// The page's background picture is drawn stretched over the canvas, in place
// of the tile of edit mode; without one, a colour fills it in edit mode. An empty page shows a hint (message
// 349). Run mode binds the controls to their devices and shows their values;
// XsetPageShown subscribes the controls of the page shown while online.
// Message thread only.
class XControlPanelEditor : public XBaseEditor
{
public:
    static constexpr juce::uint32 XHINT_COLOUR = 0xff808080;
    static constexpr float XHINT_FONT_HEIGHT = 18.0f;
    static constexpr int XHINT_MAX_LINES = 10;
    static constexpr int XPRESET_BUTTON_OBJECT_ID = 112012;

    explicit XControlPanelEditor (XBaseContainer* container);
    ~XControlPanelEditor() override;

    // A control view takes the editor's mode and editing flag; the first child repaints (the hint goes).
    void XaddChild (XBaseObject* view) override;
    // The last child gone repaints (the hint comes back).
    void XremoveChild (XBaseObject* view) override;
    // Every view takes the mode; run mode binds each control to its devices
    // and shows its value, edit mode unbinds it and clears its value.
    void XsetDisplayMode (int mode) override;
    // The tiled background follows (editable and editing, and no picture);
    // then edit mode when editable, run mode when not.
    void XsetEditable (bool editable) override;
    void XsetEditingFlag (bool editing) override;
    // False with a level-1 line without a component or container; false
    // (silently) for what the page's device cannot run; a component sticking
    // out of the page moves inside, onto the grid; then it joins the page.
    bool XdropOrPasteComponentToContainer (XComponent* component) override;
    // Picture and colour read again.
    void XcontainerBackgroundChanged (const juce::String& colour, const juce::String& imageName) override;
    // Subscribes (or unsubscribes) the controls of the run-mode views when
    // (shown and online) changed.
    void XsetPageShown (bool shown, bool online);
    bool XisPageShown() const { return xpageShown; }

    const XControlPanelBackground& XgetBackground() const { return xbackground; }

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}
    void paint (juce::Graphics& g) override;

    // Whether the edited page is one whose device lacks the main family's control support.
    bool XlacksMainFamilySupport() const;
    // A control definition marked DORVAN_ONLY, or a definition that is no control definition.
    static bool XisMainFamilyOnly (const XObjectDefinition* definition);
    // A control bound to its own device's DSP whose first parameter id is of DSP type 1.
    static bool XisOwnDSPTypeOne (const XControlBaseComponent* control);

private:
    void xloadBackground();
    // The tile shows while editing is allowed, unless a picture lies there.
    void xupdateTile();
    void xdropDefinition (int kind, XObjectDefinition* definition, juce::Point<int> at);
    void xdropPreset (void* preset, juce::Point<int> at);
    void xdropViews (void* views, juce::Point<int> at);
    // Places a new component at the snapped point and hands it over; deletes it when refused.
    void xplace (XComponent* component, juce::Point<int> at);

    XControlPanelBackground xbackground;
    bool xpageShown = false;
};
