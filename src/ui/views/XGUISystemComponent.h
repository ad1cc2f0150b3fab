#pragma once
#include "model/XSystemComponent.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"

// The view of a piece of equipment of the network-view wiring (an
// XSystemComponent): a module view 80-300 pixels wide and 60-500 high with
// a grey name bar in black text, the symbol its definition names as icon,
// white point labels, and a popup with Copy, Delete, Move to Top and Move to
// Back.
class XGUISystemComponent : public XGUIModuleConnectivityComponent
{
public:
    static constexpr juce::uint32 XNAME_BAR_COLOUR = 0xff808080;
    static constexpr juce::uint32 XNAME_TEXT_COLOUR = 0xff000000;
    static constexpr int XMENU_DELETE = XEDIT_MENU_DELETE;
    static constexpr int XMENU_COPY = XEDIT_MENU_COPY;
    static constexpr int XMENU_MOVE_TO_TOP = XEDIT_MENU_MOVE_TO_TOP;
    static constexpr int XMENU_MOVE_TO_BACK = XEDIT_MENU_MOVE_TO_BACK;

    explicit XGUISystemComponent (XComponent* model);
    ~XGUISystemComponent() override;

    // The connectable initialisation; white point labels; the definition's
    // symbol as icon; the name bar grey with black text.
    void XobjectInitialize() override;
    // The connectable refresh; the name bar keeps its colours.
    void XobtainDataFromModel() override;
    // Nothing in display mode 1 or when not editable.
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;

private:
    void xapplyNameBarColours();

    // Two child components of the view, none so far; deleted with it.
    std::unique_ptr<juce::Component> xchildA;
    std::unique_ptr<juce::Component> xchildB;
};
