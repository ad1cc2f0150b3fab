/*
 * Shows one physical device as a tile and follows its changes. The device reports through the
 * status listener methods; its state word and flags word are compared with the copies kept here,
 * and a change puts icons, labels and the progress bar on or takes them off, after which resized()
 * places what is shown. These widgets are made when first needed and then kept for reuse. Requests
 * from the user go to the registered device listeners, which act on them. paint() sets the row
 * geometry that the caption and value areas are computed from, so those areas hold only after a
 * paint.
 */
#include "ui/views/XNVDeviceGUIComponent.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XPhysicalDevice.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/views/XSharedViewResources.h"
#include "ui/views/XUnscaledPaintCache.h"
#include <cmath>

namespace
{
    // The initialiser does the work: it runs during static initialisation and registers the class
    // under its key, so the factory can make tiles by key.
    const bool registeredNVDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XNVDeviceGUIComponent, XComponent> (XClassKey::XNVDeviceGUIComponent);

    // Bits of the state word. The two amplifier masks are the sums of the bits in the tables
    // below: 0x4000 + 0x8000 + 0x10000 + 0x20000 + 0x80000 = 0xbc000, and 0x40000 + 0x100000 =
    // 0x140000. A bit added to a table has to go into its mask too, or that bit alone would not
    // bring up the icon.
    constexpr juce::uint32 kBusy = 0x1, kFlashing = 0x2, kMuted = 0x4, kLoading = 0x20, kRecovery = 0x800,
                           kSampleRate = 0x1000, kUpgradeFailed = 0x2000, kAmpWarnings = 0xbc000, kAmpErrors = 0x140000;
    // Bits of the flags word, which is numbered separately: 0x1 is kBusy in the state word but
    // kProgress here, so a mask must be tested against its own word.
    constexpr juce::uint32 kProgress = 0x1, kConfigLoadError = 0x40;

    // The amplifier lines of the status word, in bit order; the warning icon
    // shows the first five, the error icon the last two.
    struct AmpLine
    {
        juce::uint32 bit;
        const char* text;
    };
    constexpr AmpLine kAmpWarningLines[] = { { 0x4000, "Amp DC voltage fault\n" },
                                             { 0x8000, "Amp over current fault\n" },
                                             { 0x10000, "Amp over voltage fault\n" },
                                             { 0x20000, "Amp under voltage fault\n" },
                                             { 0x80000, "Amp over temp warning\n" } };
    constexpr AmpLine kAmpErrorLines[] = { { 0x40000, "Amp over temp fault. Shutdown!\n" },
                                           { 0x100000, "Amp fault shutdown\n" } };

    // Joins the texts of the set bits in table order, each ending in a line break. The word
    // 0x14000 gives the DC voltage line followed by the over voltage line; bits that are not in
    // the table are ignored.
    template <size_t N>
    juce::String ampLines (juce::uint32 word, const AmpLine (&lines)[N])
    {
        juce::String text;
        for (auto& line : lines)
            if ((word & line.bit) != 0)
                text << line.text;
        return text;
    }

    // Gives a null image when the resource is missing or empty; its width and height are 0, and
    // the constructor passes them on as they are.
    juce::Image loadDeviceImage (const juce::String& name)
    {
        int size = 0;
        const char* data = XResources::XgetNamedResource (name, size);
        if (data == nullptr || size <= 0)
            return {};
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }

    // A missing image counts as 0 wide, so the layout goes on and simply reserves no room for it.
    int sharedImageWidth (const char* name)
    {
        auto* image = XgetSharedViewImage (name);
        return image != nullptr ? image->width : 0;
    }

    int sharedImageHeight (const char* name)
    {
        auto* image = XgetSharedViewImage (name);
        return image != nullptr ? image->height : 0;
    }
}

XNVDeviceGUIComponent::XNVDeviceGUIComponent (XComponent* model) : XGUINamedComponent (model)
{
    xidentifyButton = std::make_unique<juce::TextButton> (XgetUIText (958));
    xidentifyButton->setTooltip (XgetDeviceMessageText (221));
    xidentifyButton->addListener (this);
    xkeepPainted (*xidentifyButton);
    addAndMakeVisible (*xidentifyButton);
    xkeepNameImage = true;

    // A model that is not a physical device leaves the tile with no picture and no status calls.
    // The registration made here is undone in the destructor, so the device does not keep a
    // pointer to a dead tile.
    if (auto* device = XgetPhysicalDevice())
    {
        device->XaddStatusListener (this);
        xdeviceImage = loadDeviceImage (device->XgetDeviceImageName());
        xsetIcon (xdeviceImage, xdeviceImage.getWidth(), xdeviceImage.getHeight());
    }
}

XNVDeviceGUIComponent::~XNVDeviceGUIComponent()
{
    if (auto* device = XgetPhysicalDevice())
        device->XremoveStatusListener (this);
    xsetIcon ({}, 0, 0);
    xdeviceImage = {};
    xidentifyButton->removeListener (this);
    removeAllChildren();   // the owned children go with their members
}

XPhysicalDevice* XNVDeviceGUIComponent::XgetPhysicalDevice() const
{
    // Null when there is no model or it is of another class, which is why the callers test the
    // result before using it.
    return dynamic_cast<XPhysicalDevice*> (xmodel);
}

bool XNVDeviceGUIComponent::xisDeviceOnline() const
{
    auto* device = XgetPhysicalDevice();
    return device != nullptr && device->XisProxyOnline();
}

juce::uint32 XNVDeviceGUIComponent::xreadStatusWord() const
{
    auto* device = XgetPhysicalDevice();
    // Without a device the word reads as 0, the same as a device with no bit set.
    return device != nullptr ? device->XgetStateWord() : 0u;
}

juce::uint32 XNVDeviceGUIComponent::xreadConditionWord() const
{
    auto* device = XgetPhysicalDevice();
    return device != nullptr ? device->XgetFlagsWord() : 0u;
}

juce::uint64 XNVDeviceGUIComponent::XgetDeviceID() const
{
    auto* device = XgetPhysicalDevice();
    return device != nullptr ? device->XgetDeviceID64() : 0;
}

// --- XGUIComponent ------------------------------------------------------------------------------

void XNVDeviceGUIComponent::XobjectInitialize()
{
    XGUINamedComponent::XobjectInitialize();
    xgeometryInModel = false;
    xsizeFromModel = false;
    // Start values meaning "nothing seen yet". A first word of 0 differs from all ones and so is
    // still processed, and the negative connection state makes XobtainDataFromModel fetch the
    // cached status once.
    xstatusFlags = 0xffffffffu;
    xconditionFlags = 0xffffffffu;
    xconnectionState = -1;
}

void XNVDeviceGUIComponent::XobtainDataFromModel()
{
    if (auto* device = XgetPhysicalDevice())
    {
        // A device found with no design, or with a TCP error, may have said so
        // before this tile was made: the tile shows its state as it is now.
        if (xconnectionState < 0)
            XphysicalDeviceStatusChanged (device, device->XgetCachedStatus());
        const auto status = xreadStatusWord();
        if (status != xstatusFlags)
            XupdateStatusFlags (status);
        const auto condition = xreadConditionWord();
        if (condition != xconditionFlags)
            XupdateConditionFlags (condition);
    }
    XGUINamedComponent::XobtainDataFromModel();
    // Comes last so that the controls are judged by the words and connection state just taken
    // over.
    XupdateControlState();
}

void XNVDeviceGUIComponent::XsetSelected (bool selected)
{
    XGUINamedComponent::XsetSelected (selected);
    XupdateControlState();
}

bool XNVDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    // Removal is offered only for a device that is not online. A tile without a device counts as
    // offline here and gets the item too.
    if (! xisDeviceOnline())
        menu.addItem (XREMOVE_DEVICE_ACTION, XgetUIText (38), true);
    return true;
}

void XNVDeviceGUIComponent::XperformPopupAction (int actionId)
{
    // Removal is only requested: the listeners get the tile and decide what to do. An id of 0,
    // which a JUCE menu returns when nothing was picked, is dropped, and other ids go to the base
    // class.
    if (actionId == XREMOVE_DEVICE_ACTION)
        xcallDeviceListeners ([this] (XNVDeviceGUIComponentListener& l) { l.XdeviceRemoveRequestHandler (this); });
    else if (actionId != 0)
        XGUINamedComponent::XperformPopupAction (actionId);
}

// --- listeners ----------------------------------------------------------------------------------

void XNVDeviceGUIComponent::XaddDeviceListener (XNVDeviceGUIComponentListener* listener)
{
    // A listener added twice is kept once, so it gets each request once and a single removal is
    // enough.
    if (listener != nullptr)
        xdeviceListeners.addIfNotAlreadyThere (listener);
}

void XNVDeviceGUIComponent::XremoveDeviceListener (XNVDeviceGUIComponentListener* listener)
{
    const int index = xdeviceListeners.indexOf (listener);
    if (index >= 0)
        xdeviceListeners.remove (index);
}

void XNVDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    // Only the Identify button is handled here. A derived tile with buttons of its own handles
    // those itself and passes the remaining clicks on to this method.
    if (button != xidentifyButton.get())
        return;
    if (auto* device = XgetPhysicalDevice())
        xcallDeviceListeners ([device] (XNVDeviceGUIComponentListener& l) { l.XdeviceIdentifyRequestHandler (device); });
}

void XNVDeviceGUIComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    XperformPopupAction (3);
    XGUINamedComponent::mouseDoubleClick (e);
}

// --- status listener ----------------------------------------------------------------------------

void XNVDeviceGUIComponent::XphysicalDeviceOnlineStatusChanged (XPhysicalDevice*, bool)
{
    // Both steps are needed: the controls may change with the connection, and paint() picks the
    // body colour by whether the device is online.
    XupdateControlState();
    repaint();
}

void XNVDeviceGUIComponent::XphysicalDeviceStateChanged (XPhysicalDevice*)
{
    const auto status = xreadStatusWord();
    if (status != xstatusFlags)
        XupdateStatusFlags (status);
}

void XNVDeviceGUIComponent::XphysicalDeviceFlagsChanged (XPhysicalDevice*)
{
    const auto condition = xreadConditionWord();
    // A changed word goes through the full update with a new layout and a repaint. An unchanged
    // one can still carry news, because the progress advances while its bit simply stays set.
    if (condition != xconditionFlags)
    {
        XupdateConditionFlags (condition);
        XupdateControlState();
        repaint();
        return;
    }
    if (xprogressBar != nullptr && (condition & kProgress) != 0)
    {
        // The same word with a new progress step: the bar follows the record,
        // and only the bar is painted again.
        if (auto* device = XgetPhysicalDevice())
            if (auto* record = device->XgetDeviceIDRecord())
            {
                juce::String text;
                record->XgetStateMessage (xprogressValue, text);
                xprogressBar->setTextToDisplay (text);
                xprogressBar->repaint();
            }
    }
    XupdateControlState();
}

void XNVDeviceGUIComponent::XphysicalDeviceStatusChanged (XPhysicalDevice* device, int state)
{
    // Made before the state is looked at, because the code below binds a reference to it. In
    // states 0 and 1 it is only taken off the tile and stays ready for later.
    if (xconnectionLabel == nullptr)
    {
        xconnectionLabel = std::make_unique<juce::Label>();
        xconnectionLabel->setFont (juce::Font (15.0f));
    }

    auto& label = *xconnectionLabel;
    // Stored for unknown states as well, so that any value from 0 up stops XobtainDataFromModel
    // from asking for the cached status again.
    xconnectionState = state;
    if (state == 0 || state == 1)
    {
        xtakeOff (&label);
        resized();
        XupdateControlState();
        return;
    }

    if (state == 2)
    {
        // Stays true when no device is given. Otherwise the device's address is compared with
        // those of this computer, and the answer picks the wording: text 782 with tooltip 174 in
        // the same subnet, 785 with 176 outside it.
        bool sameSubnet = true;
        if (device != nullptr)
        {
            juce::StringArray local;
            XUtility::XgetLocalIPAddresses (local);
            sameSubnet = XUtility::XisInSubnetOfAny (device->XgetIPAddress(), local, device->XgetNetworkSettingA());
        }
        label.setText (XgetUIText (sameSubnet ? 782 : 785), juce::dontSendNotification);
        label.setTooltip (XgetDeviceMessageText (sameSubnet ? 174 : 176));
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xffff0000));
        label.setColour (juce::Label::textColourId, juce::Colours::white);
    }
    else if (state == 3)
    {
        label.setText (XgetUIText (784), juce::dontSendNotification);
        label.setTooltip (XgetDeviceMessageText (175));
    }
    else
    {
        // A state not known here leaves the label as it was, shown or not; only the controls are
        // brought up to date.
        XupdateControlState();
        return;
    }
    // The label has to be on the tile before resized() runs, since the layout passes over widgets
    // that are not shown.
    addAndMakeVisible (label);
    resized();
    XupdateControlState();
}

// --- the two words ------------------------------------------------------------------------------

std::unique_ptr<juce::Label> XNVDeviceGUIComponent::xmakeStateLabel()
{
    auto label = std::make_unique<juce::Label>();
    label->setFont (juce::Font (25.0f));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colour (0xff00ff00));
    label->setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha (0.5f));
    // These labels cover the whole tile, so clicks have to pass through them to reach the tile and
    // its buttons.
    label->setInterceptsMouseClicks (false, false);
    return label;
}

void XNVDeviceGUIComponent::xshowIcon (std::unique_ptr<juce::ImageComponent>& icon, const juce::String& imageName,
                                       const juce::String& tooltip)
{
    // The picture is set only when the icon is made, so one pointer must always be used with the
    // same image name. The tooltip is renewed on each call. If the picture is missing, the icon
    // keeps its size of 0 and takes no room in the row.
    if (icon == nullptr)
    {
        icon = std::make_unique<juce::ImageComponent>();
        if (auto* picture = XgetSharedViewImage (imageName))
        {
            icon->setImage (picture->image);
            icon->setSize (picture->width, picture->height);
        }
    }
    icon->setTooltip (tooltip);
    addAndMakeVisible (*icon);
}

void XNVDeviceGUIComponent::xkeepPainted (juce::Component& child)
{
    // The component takes ownership of the cache object and deletes it, so nothing here has to.
    child.setCachedComponentImage (new XUnscaledPaintCache (child));
}

void XNVDeviceGUIComponent::xtakeOff (juce::Component* child)
{
    // Takes the child off without deleting it; the member still owns it. Null is accepted because
    // most of these widgets do not exist until first needed, and a child that is already off is
    // left alone.
    if (child != nullptr && child->getParentComponent() == this)
        removeChildComponent (child);
}

bool XNVDeviceGUIComponent::XisShown (const juce::Component* child) const
{
    // Asks whether the widget is made, on this tile and visible itself. Whether the tile is on the
    // screen plays no part, so a hidden tile can be laid out too.
    return child != nullptr && child->getParentComponent() == this && child->isVisible();
}

void XNVDeviceGUIComponent::xshowLoadingLabel (const juce::String& text, const juce::String& tooltip, juce::Colour background,
                                               juce::Colour textColour)
{
    // One label serves both the loading notice and the configuration error, so the text, tooltip
    // and both colours are set again on each call.
    if (xloadingLabel == nullptr)
        xloadingLabel = std::make_unique<juce::Label>();
    xloadingLabel->setText (text, juce::dontSendNotification);
    xloadingLabel->setTooltip (tooltip);
    xloadingLabel->setColour (juce::Label::backgroundColourId, background);
    xloadingLabel->setColour (juce::Label::textColourId, textColour);
    addAndMakeVisible (*xloadingLabel);
}

// Goes through all the widgets of the state word on each change instead of working out which bits
// differ. When 0x4 becomes 0x6, the mute icon is put on again without harm and the "Flashing"
// label joins it.
void XNVDeviceGUIComponent::XupdateStatusFlags (juce::uint32 word)
{
    if (word == xstatusFlags)
        return;
    xstatusFlags = word;

    if ((word & kBusy) != 0)
        xshowIcon (xbusyIcon, "PleaseWait_png", XgetDeviceMessageText (27));
    else
        xtakeOff (xbusyIcon.get());

    if ((word & kMuted) != 0)
        xshowIcon (xmutedIcon, "MuteIcon_png", XgetDeviceMessageText (28));
    else
        xtakeOff (xmutedIcon.get());

    if ((word & kFlashing) != 0)
    {
        // The text is fixed, so it is set just once, when the label is made; later the label is
        // only put on and taken off.
        if (xflashingLabel == nullptr)
        {
            xflashingLabel = xmakeStateLabel();
            xflashingLabel->setText ("Flashing", juce::dontSendNotification);
        }
        addAndMakeVisible (*xflashingLabel);
    }
    else
    {
        xtakeOff (xflashingLabel.get());
    }

    if ((word & kRecovery) != 0)
    {
        if (xrecoveryLabel == nullptr)
        {
            xrecoveryLabel = xmakeStateLabel();
            xrecoveryLabel->setText ("FW Recovery", juce::dontSendNotification);
        }
        addAndMakeVisible (*xrecoveryLabel);
    }
    else
    {
        xtakeOff (xrecoveryLabel.get());
    }

    if ((word & kSampleRate) != 0)
    {
        if (xsampleRateLabel == nullptr)
        {
            xsampleRateLabel = std::make_unique<juce::Label>();
            xsampleRateLabel->setText (XgetUIText (806), juce::dontSendNotification);
            xsampleRateLabel->setTooltip (XgetDeviceMessageText (185));
            xsampleRateLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0xffff0000));
            xsampleRateLabel->setColour (juce::Label::textColourId, juce::Colours::white);
        }
        addAndMakeVisible (*xsampleRateLabel);
    }
    else
    {
        xtakeOff (xsampleRateLabel.get());
    }

    if ((word & kUpgradeFailed) != 0)
        xshowIcon (xupgradeFailedIcon, "WarningIcon_png", XgetDeviceMessageText (217));
    else
        xtakeOff (xupgradeFailedIcon.get());

    // One icon stands for five bits and the tooltip lists those that are set. When 0xc000 falls to
    // 0x8000, the icon stays and the DC voltage line goes from its tooltip.
    if ((word & kAmpWarnings) != 0)
        xshowIcon (xampWarningIcon, "WarningIcon_png", ampLines (word, kAmpWarningLines));
    else
        xtakeOff (xampWarningIcon.get());

    if ((word & kAmpErrors) != 0)
        xshowIcon (xampErrorIcon, "ErrorIcon_png", ampLines (word, kAmpErrorLines));
    else
        xtakeOff (xampErrorIcon.get());

    if ((word & kLoading) != 0 && (xconditionFlags & kConfigLoadError) == 0)
        xshowLoadingLabel (XgetUIText (932), XgetDeviceMessageText (219), juce::Colours::white, juce::Colour (0xff808080));
    else
        xtakeOff (xloadingLabel.get());

    // Adding or removing a child does not lay out the tile, so this gives new widgets their place
    // and closes the gaps in the icon row.
    resized();
}

void XNVDeviceGUIComponent::XupdateConditionFlags (juce::uint32 word)
{
    if (word == xconditionFlags)
        return;
    xconditionFlags = word;

    auto* device = XgetPhysicalDevice();
    auto* record = device != nullptr ? device->XgetDeviceIDRecord() : nullptr;
    // The record supplies both the progress value and the text, so without one the bar is taken
    // off even if the bit is set.
    if ((word & kProgress) != 0 && record != nullptr)
    {
        juce::String text;
        record->XgetStateMessage (xprogressValue, text);
        // juce::ProgressBar keeps a reference to xprogressValue, so writing that member is what
        // moves the bar, and it has to outlive the bar. It is filled just above, so a new bar
        // starts at the current value.
        if (xprogressBar == nullptr)
            xprogressBar = std::make_unique<juce::ProgressBar> (xprogressValue);
        xprogressBar->setTextToDisplay (text);
        addAndMakeVisible (*xprogressBar);
    }
    else
    {
        xtakeOff (xprogressBar.get());
    }

    if ((word & kConfigLoadError) != 0)
        xshowLoadingLabel (XgetUIText (933), XgetDeviceMessageText (220), juce::Colour (0xffff0000), juce::Colours::white);
    else
        xtakeOff (xloadingLabel.get());

    resized();
}

// --- layout and paint ---------------------------------------------------------------------------

juce::Array<juce::Component*> XNVDeviceGUIComponent::xgetIconRow() const
{
    // The order here is the order on the tile, left to right. Entries may be null, so users of the
    // row have to pass each one through XisShown.
    return { xmutedIcon.get(), xoutdatedFirmwareIcon.get(), xupgradeFailedIcon.get(), xincompatibleFirmwareIcon.get(),
             xampWarningIcon.get(), xampErrorIcon.get() };
}

void XNVDeviceGUIComponent::resized()
{
    XGUINamedComponent::resized();
    const int w = getWidth(), h = getHeight();

    for (auto* label : { xflashingLabel.get(), xrecoveryLabel.get() })
        if (XisShown (label))
            label->setBounds (0, 0, w, h);

    // The state line: the connection label from x 6, the sample-rate and
    // loading labels ending 4 before the Dante icon's width from the right
    // edge; each at least its laid-out width (61, 96) and as wide as its text
    // needs, the right one reaching left no further than 2 after the
    // connection label (where both cannot have their width, the framework
    // squeezes the right one's text).
    const int d = sharedImageWidth ("DanteIcon_png");
    // Without a connection label the right-hand labels may reach as far left as 6.
    int connectionRight = 6;
    if (XisShown (xconnectionLabel.get()))
    {
        const int width = juce::jmax (61, xlabelWidthToFit (*xconnectionLabel));
        xconnectionLabel->setBounds (6, XSTATE_LINE_TOP, width, XSTATE_LINE_HEIGHT);
        connectionRight = xconnectionLabel->getRight() + 2;
    }
    const int lineRight = w - d - 4;
    for (auto* label : { xsampleRateLabel.get(), xloadingLabel.get() })
        if (XisShown (label))
        {
            // In a tile 300 wide with a Dante icon of 20, the line ends at 276 and a label of 96
            // starts at 180. If the connection label ends at 188, the start moves to 190 and 86
            // remain. The width is held at 0 or more for very narrow tiles.
            const int left = juce::jmax (connectionRight, lineRight - juce::jmax (96, xlabelWidthToFit (*label)));
            label->setBounds (left, XSTATE_LINE_TOP, juce::jmax (0, lineRight - left), XSTATE_LINE_HEIGHT);
        }

    if (XisShown (xbusyIcon.get()))
        xbusyIcon->setCentrePosition (w / 2, h / 2);

    // The shown icons are packed from x 8, and a hidden one leaves no gap: two icons 16 wide stand
    // at 8 and 24. They share one top edge, set by the mute icon's height, so that it ends 7 above
    // the bottom.
    int x = 8;
    const int y = h - sharedImageHeight ("MuteIcon_png") - 7;
    for (auto* icon : xgetIconRow())
        if (XisShown (icon))
        {
            icon->setTopLeftPosition (x, y);
            x += icon->getWidth();
        }

    // Placed even while it is off the tile, so it is right when put back. It runs from 37 to 3
    // before the right edge, as 37 + (w - 40) = w - 3.
    if (xprogressBar != nullptr)
        xprogressBar->setBounds (37, 2, w - 40, 15);
    // The right edge is fixed and the width follows the text, so a longer translation makes the
    // button grow to the left.
    const int identifyWidth = xidentifyWidth.XgetWidth (*xidentifyButton, XBUTTON_HEIGHT, XIDENTIFY_MIN_WIDTH);
    xidentifyButton->setBounds (w - XIDENTIFY_RIGHT_MARGIN - identifyWidth, h - XBOTTOM_STRIP, identifyWidth, XBUTTON_HEIGHT);
}

int XNVDeviceGUIComponent::XgetButtonWidthToFit (juce::TextButton& button, int height, int minimumWidth)
{
    // The framework's width for the text at the height: the text's own width
    // with room for the look's indents on both sides.
    return juce::jmax (minimumWidth, button.getBestWidthForHeight (height));
}

int XNVDeviceGUIComponent::xlabelWidthToFit (const juce::Label& label)
{
    // Its text in its font between the label's borders; measured only while
    // a state label is shown, which is seldom.
    const auto border = label.getBorderSize();
    return (int) std::ceil (label.getFont().getStringWidthFloat (label.getText())) + border.getLeftAndRight();
}

int XNVDeviceGUIComponent::XButtonWidth::XgetWidth (juce::TextButton& button, int newHeight, int newMinimumWidth)
{
    // Layouts are frequent and measuring text is costly, so the width is kept until the height,
    // minimum, text or font changes. The font is asked of the look each time, so a new look is
    // noticed. An object should serve one button only, or alternating texts would force a new
    // measurement on each call.
    auto newFont = button.getLookAndFeel().getTextButtonFont (button, newHeight);
    if (newHeight != height || newMinimumWidth != minimumWidth || button.getButtonText() != text || newFont != font)
    {
        height = newHeight;
        minimumWidth = newMinimumWidth;
        text = button.getButtonText();
        font = std::move (newFont);
        width = XgetButtonWidthToFit (button, height, minimumWidth);
    }
    return width;
}

juce::Rectangle<int> XNVDeviceGUIComponent::XgetOpenPanelButtonBounds (juce::TextButton& button)
{
    // From x 60 up to the Identify button; when the text needs more, the
    // button reaches further left, as far as the icon row leaves room.
    const int right = xidentifyButton->getX() - 4;
    // With the Identify button at 204, right is 200 and 140 are free from 60. A text needing 170
    // moves the left edge to 30 if the icons end at 24. If they end at 40, it stops at 44 and the
    // button gets 156. The base layout must have run before, since the positions are read from the
    // placed widgets.
    int left = 60;
    const int needed = xopenPanelWidth.XgetWidth (button, XBUTTON_HEIGHT, 0);
    if (right - left < needed)
    {
        int iconsEnd = 8;
        for (auto* icon : xgetIconRow())
            if (XisShown (icon))
                iconsEnd = juce::jmax (iconsEnd, icon->getRight());
        left = juce::jmax (iconsEnd + 4, right - needed);
    }
    return { left, getHeight() - XBOTTOM_STRIP, juce::jmax (0, right - left), XBUTTON_HEIGHT };
}

int XNVDeviceGUIComponent::xmeasureCaptionColumn (const juce::String (&captions)[XIDENTITY_ROWS])
{
    // The measured width is kept while the font and all the captions are the same, as paint() asks
    // for it each time; a change of language alters the texts and brings a new measurement.
    bool same = xcaptionColumnFont == XgetIdentityFont();
    for (int row = 0; row < XIDENTITY_ROWS && same; ++row)
        same = xcaptionColumnTexts[row] == captions[row];
    if (! same)
    {
        // The column is as wide as the layout gives it (65), or as the widest
        // caption of the language shown needs: a caption is never cut, the
        // values start after the column and are cut first.
        const auto font = XgetIdentityFont();
        float widest = (float) XCAPTION_MIN_WIDTH;
        for (int row = 0; row < XIDENTITY_ROWS; ++row)
        {
            xcaptionColumnTexts[row] = captions[row];
            widest = juce::jmax (widest, font.getStringWidthFloat (captions[row]));
        }
        xcaptionColumnFont = font;
        // Rounded up so that the widest caption still fits: 70.2 becomes 71.
        xcaptionColumnWidth = (int) std::ceil (widest);
    }
    return xcaptionColumnWidth;
}

juce::Rectangle<int> XNVDeviceGUIComponent::XgetCaptionArea (int row) const
{
    // Relies on the column width and the rows' position that paint() has stored; before that it
    // gives no useful place.
    return { 3, xidentityRows.getY() + XIDENTITY_ROW_HEIGHT * row, xcaptionColumnWidth, XIDENTITY_ROW_HEIGHT };
}

juce::Rectangle<int> XNVDeviceGUIComponent::XgetValueArea (int row) const
{
    // 5 after the captions (x 73 with the narrowest column), to the body's
    // right edge: a value longer than that ends in an ellipsis instead of
    // running under the tile's border.
    const int x = 3 + xcaptionColumnWidth + 5;
    return { x, xidentityRows.getY() + XIDENTITY_ROW_HEIGHT * row, juce::jmax (0, getWidth() - 3 - x), XIDENTITY_ROW_HEIGHT };
}

int XNVDeviceGUIComponent::XgetIdentityRowsTop (int contentBottom)
{
    // The rows start 2 below whichever reaches lower, the content above or the state line. If
    // those end at 30 and 40, the rows begin at 42 and stay clear of the state labels.
    return juce::jmax (contentBottom, XSTATE_LINE_TOP + XSTATE_LINE_HEIGHT) + 2;
}

int XNVDeviceGUIComponent::XgetMinimumTileHeight()
{
    // A name bar without an image ends 2 + XNAME_BAR_SIZE below the top.
    const int rowsBottom = XgetIdentityRowsTop (2 + XNAME_BAR_SIZE) + XIDENTITY_ROWS * XIDENTITY_ROW_HEIGHT;
    // Adds up the tile from top to bottom: the rows' end, a gap of 2, and the strip that holds the
    // buttons. It needs no tile, so it can be asked before one exists.
    return rowsBottom + 2 + XBOTTOM_STRIP;
}

juce::StringArray XNVDeviceGUIComponent::XgetIdentityTexts() const
{
    auto* device = XgetPhysicalDevice();
    // Four empty texts, one for each identity row. The order of the texts has to match the
    // captions in paint(), as both are picked by the same row number.
    if (device == nullptr)
        return juce::StringArray (juce::String(), juce::String(), juce::String(), juce::String());
    juce::String mac, ip, model, version;
    if (auto* proxy = device->XgetProxy())
    {
        mac = XUtility::XmacAddressToString (proxy->XgetDeviceMAC()).toUpperCase();
        ip = XUtility::XipAddressToString (proxy->XgetDeviceIP());
        ip << (device->XgetDHCP() ? " (DHCP)" : " (FIXED IP)");
        if (device->XisRemoteDevice())
            ip << " (Remote)";
        model = device->XgetModelName();
        version = device->XgetFirmwareVersion();
    }
    else
    {
        // Without a proxy, the address and its DHCP mark come from a default-constructed record,
        // and the other three rows stay empty.
        const XDeviceID defaults;
        ip = XUtility::XipAddressToString (defaults.XgetIPAddress());
        ip << (defaults.XgetDHCP() ? " (DHCP)" : " (FIXED IP)");
    }

    return { mac, ip, model, version };
}

void XNVDeviceGUIComponent::paint (juce::Graphics& g)
{
    auto* device = XgetPhysicalDevice();
    if (device == nullptr)
        return;

    // Set before the base paints, so that it puts no background of its own behind the tile's
    // rounded body.
    xbackgroundColour = juce::Colours::transparentBlack;
    XGUINamedComponent::paint (g);

    const int w = getWidth(), h = getHeight();
    // Read after the base has painted and before the last line of this method moves it; the
    // coloured body starts here.
    const int top = xcontentBottom;
    g.setColour (juce::Colour (device->XisProxyOnline() ? XONLINE_COLOUR : XOFFLINE_COLOUR));
    // The body is inset by 3 at the sides and 2 at the bottom: a tile of 200 by 150 with top at 40
    // gets a body of 194 by 108.
    g.fillRoundedRectangle (3.0f, (float) top, (float) (w - 6), (float) (h - 2 - top), 5.0f);

    const auto values = XgetIdentityTexts();
    g.setFont (XgetIdentityFont());
    const juce::String captions[XIDENTITY_ROWS] = { XgetUIText (21), XgetUIText (22), XgetUIText (23), XgetUIText (381) };
    // The column width and xidentityRows must both be set before the loop, since the caption and
    // value areas are computed from them.
    xmeasureCaptionColumn (captions);
    const int rowsTop = XgetIdentityRowsTop (top);
    xidentityRows = { 3, rowsTop, w - 6, XIDENTITY_ROWS * XIDENTITY_ROW_HEIGHT };
    for (int row = 0; row < XIDENTITY_ROWS; ++row)
    {
        xcaptionLines[row].XdrawTextInColour (g, captions[row], XgetCaptionArea (row), juce::Justification::centredRight, true,
                                              juce::Colour (0xffd3d3d3));
        xvalueLines[row].XdrawTextInColour (g, values[row], XgetValueArea (row), juce::Justification::centredLeft, true,
                                            juce::Colours::white);
    }
    // Moves the content's end below the identity rows, so that it now covers them as well as the
    // name bar.
    xcontentBottom = xidentityRows.getBottom();
}
