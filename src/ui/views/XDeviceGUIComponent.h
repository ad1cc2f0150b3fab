#pragma once
#include "ui/views/XGUICardConnectivityComponent.h"
#include <functional>

class XBaseDevice;
class XPhysicalDevice;

// The tile of a project device on the project canvas (view id 400000), and
// the base of the family tiles. It is a card connectable view with a silver
// body, the device's picture as icon, and up to two status lines at the
// bottom:
//
//     "Mac : 00-1A-2B-3C-4D-5E"   grey when mapped to a present device,
//     "Mac : Not Mapped"          brown otherwise (device can be mapped)
//     "Control IP : 192.168.1.20" grey, "Control IP : Not Defined" brown
//
// The control IP line sits 10 pixels above the MAC line when the device has
// both, and the tile then reserves 10 pixels more height. A device that can
// be mapped but is not has its body dimmed (0xffa0a0a0 at alpha 153 with the
// radial gradient, near black towards the edges of a tall tile); its point
// labels are then black or white, whichever stands out more from the body
// where each sits. While moving, only the card look is painted.
//
// The base popup holds Copy (41), Delete (40), a separator, Move to Top (42)
// and Move to Back (43), none in display mode 1 or when the view is not
// editable; these reach the canvases last first and act on their selection.
//
// The family tiles build their "Map Physical Device ..." submenu with
// xaddMappingSubmenu (their own candidate, text and tick rules) and hand the
// chosen ids to xperformMappingAction with their family's log texts. The
// tile keeps no mapping of its own: mapping is the project device's.
// Message thread only.
class XDeviceGUIComponent : public XGUICardConnectivityComponent
{
public:
    static constexpr juce::uint32 XBODY_COLOUR = 0xffc0c0c0;
    static constexpr juce::uint32 XDIMMED_COLOUR = 0xffa0a0a0;
    static constexpr juce::uint8 XDIMMED_ALPHA = 153;
    static constexpr juce::uint32 XSTATUS_SET_COLOUR = 0xff808080;
    static constexpr juce::uint32 XSTATUS_UNSET_COLOUR = 0xffa52a2a;
    static constexpr int XSTATUS_LINE_HEIGHT = 15;
    static constexpr int XSTATUS_LINE_STEP = 10;

    static constexpr int XMENU_DELETE = XEDIT_MENU_DELETE;
    static constexpr int XMENU_COPY = XEDIT_MENU_COPY;
    static constexpr int XMENU_MOVE_TO_TOP = XEDIT_MENU_MOVE_TO_TOP;
    static constexpr int XMENU_MOVE_TO_BACK = XEDIT_MENU_MOVE_TO_BACK;
    static constexpr int XMENU_NO_DEVICE = 1000;
    static constexpr int XMENU_FIRST_CANDIDATE = 1000001;

    // The families whose tiles map devices; each logs its own texts.
    enum class XMappingFamily { halvorin, dorvanControl, kelpo, corvindale, dante };
    // "X...DeviceGUIComponent->XperformPopupAction Unable to map device : "
    static juce::String XgetMappingRefusalText (XMappingFamily family);
    // "X...DeviceGUIComponent->XperformPopupAction ID pressed : "
    static juce::String XgetMappingItemText (XMappingFamily family);

    explicit XDeviceGUIComponent (XComponent* model);
    // Frees the candidate lists; the device and its mapping stay as they are.
    ~XDeviceGUIComponent() override;

    // Extra height, the card initialisation, black point labels, the
    // device's picture as icon (none when the resource is missing), silver.
    void XobjectInitialize() override;
    // Extra height again, then the card refresh (which adds it to the minimum height).
    void XobtainDataFromModel() override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    // 40 to 43 to every canvas, last first; other ids to the view base.
    void XperformPopupAction (int actionId) override;

    void paint (juce::Graphics& g) override;

    // The model as a project device; null for any other model.
    XBaseDevice* XgetProjectDevice() const;

    // The two status lines as they are drawn (empty when not drawn).
    juce::String XgetMappingStatusText() const;
    juce::String XgetControlIPStatusText() const;

    // Six upper-case hexadecimal pairs joined by "-"; empty without proxy.
    static juce::String XgetMacText (const XPhysicalDevice* device);
    // The proxy's online flag; the device's own flag without proxy.
    static bool XisPhysicalDeviceOnline (const XPhysicalDevice* device);

    const juce::Array<juce::uint64>& XgetMappingCandidates() const { return xmappingCandidates; }
    const juce::Array<juce::uint8>& XgetCandidateFlags() const { return xcandidateFlags; }
    const juce::Array<juce::uint64>& XgetImportCandidates() const { return ximportCandidates; }
    const juce::Array<XBaseDevice*>& XgetAssociationCandidates() const { return xassociationCandidates; }
    int XgetSubclassExtraHeight() const { return xsubclassExtraHeight; }

protected:
    // What a family answers for one found candidate (index in the list).
    struct XMappingItem
    {
        juce::String text;
        bool ticked = false;
        bool flag = true;   // stored as the candidate's flag
    };
    // The family's candidate rule: appends the ids of the candidate devices;
    // the manager's true when it appended any.
    using XCandidateRule = std::function<bool (juce::Array<juce::uint64>& ids)>;
    using XItemRule = std::function<XMappingItem (XPhysicalDevice& device, int index)>;

    // Rebuilds the mapping candidates (and their flags) from the rule and
    // appends the submenu "Map Physical Device ..." and a separator: an item
    // 1000001 + index per candidate found (a missing one leaves a gap and a
    // false flag), or the disabled item 1000 when the rule gave none.
    void xaddMappingSubmenu (juce::PopupMenu& menu, const XCandidateRule& candidates, const XItemRule& items);
    // NAME <MAC> and " [OFF]" when offline.
    static juce::String xplainMappingItemText (XPhysicalDevice& device);
    // Any id from 1000 up: true (handled); false below 1000. Item 1000 logs
    // the family's item text and 1000 at level 4. A candidate index outside the list (or,
    // with useFlags, outside the flags) logs the family's refusal at level 4
    // and changes nothing; the candidate the device is mapped to (by
    // isMappedTo, by default a present mapped device of the same id) is
    // unmapped, any other mapped; then the tile repaints.
    bool xperformMappingAction (int actionId, XMappingFamily family, bool useFlags,
                                const std::function<bool (juce::uint64 candidate)>& isMappedTo = {});
    // The extra height the tile reserves: the subclass's, plus 10 with both capabilities.
    void xapplyExtraHeight();

    juce::Array<XBaseDevice*> xassociationCandidates;   // not owned
    juce::Array<juce::uint64> xmappingCandidates;
    juce::Array<juce::uint8> xcandidateFlags;
    juce::Array<juce::uint64> ximportCandidates;
    int xsubclassExtraHeight = 0;

private:
    void xdrawStatusLine (juce::Graphics& g, const juce::String& text, bool set, int top);
};
