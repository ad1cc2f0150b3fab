/*
 * Shows a button on a DSP processor's tile for each option its model has set, and turns clicks and
 * popup choices into numbered requests to the tile's listeners. The options are read at
 * initialisation and on each refresh, then stored; the stored set decides which buttons are
 * children of the tile, how much extra height it asks for and how they stack. That height has to
 * be set before the base class step runs, since the base reserves it. The Vistap button opens a
 * menu of linked control devices instead, and the choice sends a request about the one picked.
 */
#include "ui/views/XDorvanDSPDeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "text/XLocalisedText.h"

namespace
{
    const bool registeredDorvanDSPDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XDorvanDSPDeviceGUIComponent, XComponent> (
        XClassKey::XDorvanDSPDeviceGUIComponent);

    using B = XDorvanDSPDeviceGUIComponent::XButton;

    struct ButtonText
    {
        int uiText;
        int tooltip;   // device-message text
    };
    // In the order of XButton.
    constexpr ButtonText kButtonTexts[] = { { 718, 34 }, { 719, 35 }, { 720, 36 }, { 867, 206 }, { 825, 36 } };
    // Bottom first.
    constexpr B kStackOrder[] = { B::XCONTROLLER, B::XSCHEDULER, B::XCAN, B::XWEB, B::XVISTAP };
    // The request kind of each button (the Vistap button opens its menu instead).
    constexpr int kRequestKinds[] = { 0, 1, 2, 5, -1 };
    constexpr int kEditVistapDesign = 826;
    constexpr int kOptionHeight = 20;
}

XDorvanDSPDeviceGUIComponent::XDorvanDSPDeviceGUIComponent (XComponent* model) : XDorvanDeviceGUIComponent (model)
{
    // All buttons exist from construction on, so the other methods can dereference each one
    // whether or not its option is set. Showing a button is only a matter of adding it as a child.
    for (auto& button : xbuttons)
        button = std::make_unique<juce::TextButton>();
}

XDorvanDSPDeviceGUIComponent::~XDorvanDSPDeviceGUIComponent()
{
    for (auto& button : xbuttons)
    {
        // The buttons are destroyed here, while the tile is still a complete component, so each
        // can detach itself from its parent.
        button->removeListener (this);
        button.reset();
    }
}

std::array<bool, XDorvanDSPDeviceGUIComponent::XNUM_BUTTONS> XDorvanDSPDeviceGUIComponent::xreadOptions() const
{
    std::array<bool, XNUM_BUTTONS> options {};
    if (auto* device = dynamic_cast<XDorvanDSPDevice*> (xmodel))
    {
        options[B::XWEB] = device->XgetWebOption();
        // Flag B stands for the scheduler and flag A for the controller, so the letters do not
        // follow the order of XButton.
        options[B::XSCHEDULER] = device->XgetOptionFlagB();
        options[B::XCONTROLLER] = device->XgetOptionFlagA();
        options[B::XCAN] = device->XhasCAN();
        options[B::XVISTAP] = device->XhasLinkedControlDevices();
    }
    return options;
}

void XDorvanDSPDeviceGUIComponent::xapplyOptions (const std::array<bool, XNUM_BUTTONS>& options)
{
    xoptions = options;
    // Restarting from zero keeps repeated refreshes from adding up; three set options give 60
    // pixels each time.
    xsubclassExtraHeight = 0;
    for (size_t i = 0; i < xbuttons.size(); ++i)
    {
        auto& button = *xbuttons[i];
        if (options[i])
        {
            xsubclassExtraHeight += kOptionHeight;
            // The parent checks leave an unchanged button alone. Removing a child does not delete
            // it, as xbuttons keeps ownership, so it can be added again later.
            if (button.getParentComponent() != this)
                addAndMakeVisible (button);
        }
        else if (button.getParentComponent() == this)
            removeChildComponent (&button);
    }
}

void XDorvanDSPDeviceGUIComponent::XobjectInitialize()
{
    juce::ignoreUnused (registeredDorvanDSPDeviceGUIComponent);
    const auto options = xreadOptions();
    for (size_t i = 0; i < xbuttons.size(); ++i)
    {
        auto& button = *xbuttons[i];
        button.setButtonText (XgetUIText (kButtonTexts[i].uiText));
        button.setTooltip (XgetDeviceMessageText (kButtonTexts[i].tooltip));
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (XBUTTON_COLOUR));
        button.addListener (this);
    }
    xapplyOptions (options);
    XDorvanDeviceGUIComponent::XobjectInitialize();
}

void XDorvanDSPDeviceGUIComponent::XobtainDataFromModel()
{
    const auto options = xreadOptions();
    // Must be compared before xapplyOptions overwrites the stored set.
    const bool changed = options != xoptions;
    xapplyOptions (options);
    XDorvanDeviceGUIComponent::XobtainDataFromModel();
    // When one option is cleared as another is set, the extra height stays the same and no size
    // change would trigger a layout, so it is run explicitly.
    if (changed)
        resized();
}

void XDorvanDSPDeviceGUIComponent::resized()
{
    XDorvanDeviceGUIComponent::resized();
    // In a tile 200 pixels high with controller and web interface set, the controller button sits
    // at 168 and the web button at 148; options that are not set take no slot.
    int top = getHeight() - XLOWEST_BUTTON_OFFSET;
    for (auto which : kStackOrder)
    {
        if (! xoptions[(size_t) which])
            continue;
        xbuttons[(size_t) which]->setBounds ((getWidth() - XBUTTON_WIDTH) / 2, top, XBUTTON_WIDTH, XBUTTON_HEIGHT);
        top -= XBUTTON_HEIGHT;
    }
}

// --- requests -----------------------------------------------------------------------------------

void XDorvanDSPDeviceGUIComponent::xsendDeviceRequest (XBaseObject* subject, int kind)
{
    xforEachListener ([subject, kind] (XGUIComponentListener& l) { l.XguiComponentEditContainerRequestHandler (subject, kind); });
}

void XDorvanDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < xbuttons.size(); ++i)
    {
        if (button != xbuttons[i].get())
            continue;
        if (i != (size_t) B::XVISTAP)
        {
            xsendDeviceRequest (this, kRequestKinds[i]);
            return;
        }
        if (! xoptions[i])
            return;
        juce::PopupMenu menu;
        XfillVistapMenu (menu);
        // The menu outlives this call, and the tile may be deleted while it is open; the safe
        // pointer then turns null and the choice is dropped. Item 0 means the menu was dismissed.
        juce::Component::SafePointer<XDorvanDSPDeviceGUIComponent> self (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (button), [self] (int item) {
            if (self != nullptr && item > 0)
                self->XperformVistapChoice (item);
        });
        return;
    }
}

void XDorvanDSPDeviceGUIComponent::XfillVistapMenu (juce::PopupMenu& menu)
{
    auto* device = dynamic_cast<XDorvanDSPDevice*> (xmodel);
    if (device == nullptr)
        return;
    const auto linked = device->XgetLinkedControlDevices();
    // Numbers start at 1 because 0 reports a dismissed menu. A linked entry of another type is
    // skipped but still uses up its number, so item n stays at list position n - 1.
    for (int i = 0; i < linked.size(); ++i)
        if (auto* control = dynamic_cast<XDorvanControlDevice*> (linked.getUnchecked (i)))
            menu.addItem (i + 1, XgetUIText (kEditVistapDesign) + control->XgetName(), true, false);
}

void XDorvanDSPDeviceGUIComponent::XperformVistapChoice (int item)
{
    auto* device = dynamic_cast<XDorvanDSPDevice*> (xmodel);
    if (device == nullptr)
        return;
    // Both lists are read again, since links may have changed while the menu was open. The item
    // has to fit both, because the id at the same position selects the request kind.
    const auto linked = device->XgetLinkedControlDevices();
    const auto ids = device->XgetLinkedControlIDs();
    if (item < 1 || item > linked.size() || item > ids.size())
        return;
    auto* subject = dynamic_cast<XBaseObject*> (linked.getUnchecked (item - 1));
    if (subject == nullptr)
        return;
    xsendDeviceRequest (subject, ids.getUnchecked (item - 1) == XEMBEDDED_CONTROL_ID ? 4 : 3);
}

// --- the popup ----------------------------------------------------------------------------------

bool XDorvanDSPDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    const std::pair<int, B> items[] = { { XMENU_WEB, B::XWEB }, { XMENU_SCHEDULER, B::XSCHEDULER },
                                        { XMENU_CONTROLLER, B::XCONTROLLER } };
    // Read from the model rather than from xoptions, so the items are right even if the device
    // changed since the last refresh.
    const auto options = xreadOptions();
    bool added = false;
    for (const auto& [id, which] : items)
        if (options[(size_t) which])
        {
            menu.addItem (id, XgetDeviceMessageText (kButtonTexts[(size_t) which].tooltip), true, false);
            added = true;
        }
    if (added)
        menu.addSeparator();
    return XDorvanDeviceGUIComponent::XfillPopupMenu (menu);
}

void XDorvanDSPDeviceGUIComponent::XperformPopupAction (int actionId)
{
    switch (actionId)
    {
        // These kinds match the first three entries of kRequestKinds, so a popup item and its
        // button have the same effect.
        case XMENU_WEB: xsendDeviceRequest (this, 0); return;
        case XMENU_SCHEDULER: xsendDeviceRequest (this, 1); return;
        case XMENU_CONTROLLER: xsendDeviceRequest (this, 2); return;
        default: XDorvanDeviceGUIComponent::XperformPopupAction (actionId);
    }
}
