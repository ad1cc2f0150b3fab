/*
 * Shows which cards and system roles a design device can have and passes each choice on to the
 * device as it is made. XsetDevice() looks up the device's definition, stacks the sections that
 * apply from top to bottom and fills their boxes. A choice arrives in
 * XpropertyDataChangedHandler(), goes to the device, and the boxes are then read back from it. The
 * section tops found by XsetDevice() drive both resized() and paint(), so boxes and captions line
 * up only while those two use the same offsets. A single shared dialog wraps the screen in a
 * scrolling window above an OK button.
 */
#include "ui/setup/cards/XDeviceCardConfigDialog.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XBaseDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XDorvanDevice.h"
#include "model/XCardConnectivityComponent.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/setup/cards/XCardScreenDrawing.h"

namespace
{
    // The one shared dialog, or null; created by XgetInstance() and cleared by XdeleteInstance().
    XDeviceCardConfigDialog* instanceDeviceCardConfigDialog = nullptr;

    constexpr float kCaptionFontDeviceCardConfigDialog = 15.0f;

    constexpr int kOkDeviceCardConfigDialog = 79;
    constexpr int kExplanation = 346;
    constexpr int kSchedulerText = 347;
    constexpr int kControllerText = 348;
    constexpr int kCardSectionDeviceCardConfigDialog = 337;
    constexpr int kCardSlotDeviceCardConfigDialog = 338;
    constexpr int kDanteSectionDeviceCardConfigDialog = 657;
    constexpr int kSystemSection = 717;
    constexpr int kScheduler = 719;
    constexpr int kController = 720;
    constexpr int kDisable = 269;
    constexpr int kEnableAsMaster = 721;

    constexpr int kSchedulerHeight = 105;
    // Added whenever a controller row is offered, even without a scheduler: the system section is
    // 105 high with the scheduler alone, otherwise 180.
    constexpr int kControllerExtra = 75;
}

// --- the screen -------------------------------------------------------------------------------------

XDeviceCardConfigScreen::XDeviceCardConfigScreen()
{
    // Adds each text hidden; XsetDevice() later shows the scheduler and controller texts together
    // with their boxes, while the explanation stays visible.
    const auto prepareText = [this] (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, juce::Colour (XBLACK));
        label.setJustificationType (juce::Justification::centredTop);
        label.setFont (juce::Font (kCaptionFontDeviceCardConfigDialog));
        addChildComponent (label);
    };
    prepareText (explanation, XgetMessageText (kExplanation));
    explanation.setVisible (true);
    prepareText (schedulerText, XgetMessageText (kSchedulerText));
    prepareText (controllerText, XgetMessageText (kControllerText));

    // The texts must stay the same as those XupdateFromDevice() sets, since a box's value is
    // chosen by its text and not by its id.
    for (auto* box : { &schedulerBox, &controllerBox })
        box->XsetItems (juce::StringArray (XgetUIText (kDisable), XgetUIText (kEnableAsMaster)), { 1, 2 });
    // The property index is what tells XpropertyDataChangedHandler() which row a change came from.
    schedulerBox.XsetPropertyIndex (XSCHEDULER_PROPERTY);
    controllerBox.XsetPropertyIndex (XCONTROLLER_PROPERTY);
    danteBox.XsetPropertyIndex (XDANTE_PROPERTY);
    for (int i = 0; i < XNUM_SLOTS; ++i)
        slotBoxes[(size_t) i].XsetPropertyIndex (XFIRST_SLOT_PROPERTY + i);

    const auto prepareBox = [this] (XStringComboBox& box)
    {
        addChildComponent (box.XgetComponent());
        box.XsetVisible (false);
    };
    for (auto& box : slotBoxes)
        prepareBox (box);
    for (auto* box : { &danteBox, &schedulerBox, &controllerBox })
        prepareBox (*box);
    setSize (600, XEMPTY_HEIGHT);
}

XDeviceCardConfigScreen::~XDeviceCardConfigScreen()
{
    // Goes through all the boxes, because which of them hold this listener depends on the device
    // set last.
    for (auto& box : slotBoxes)
        box.XremoveListener (this);
    for (auto* box : { &danteBox, &schedulerBox, &controllerBox })
        box->XremoveListener (this);
}

XCardConnectivityComponent* XDeviceCardConfigScreen::xgetCards() const
{
    // Null without a device or when the device has no card interface; the callers test for that.
    return dynamic_cast<XCardConnectivityComponent*> (device);
}

int XDeviceCardConfigScreen::xgetRate() const
{
    // Only a current-family DSP device has a schematic with a rate; any
    // other design device lists the cards of rate 0.
    auto* dsp = dynamic_cast<XDorvanDSPDevice*> (device);
    const int rate = dsp != nullptr ? dsp->XgetSchematicField() : 0;
    // Rates run from 0 to 2 here; anything else, such as -1 or 3, falls back to 0 before it is
    // used to look up card lists.
    return rate >= 0 && rate < 3 ? rate : 0;
}

bool XDeviceCardConfigScreen::xoffersScheduler() const
{
    return definition != nullptr && definition->XcanSchedule();
}

bool XDeviceCardConfigScreen::xoffersController() const
{
    return definition != nullptr && definition->XisController();
}

// Binds the screen to a device, or to none when given null. All sections are worked out afresh, so
// it also serves to rebuild the screen after the device's definition or rate has changed.
void XDeviceCardConfigScreen::XsetDevice (XBaseDevice* newDevice)
{
    device = newDevice;
    auto* cards = xgetCards();
    definition = cards != nullptr ? dynamic_cast<XDorvanDeviceDefinition*> (cards->XgetCardBasedDefinition()) : nullptr;
    // Cleared first, so that no section of the previous device remains when the new one doesn't
    // offer it.
    cardSection = danteSection = systemSection = {};
    numSlots = 0;
    const int rate = xgetRate();
    int y = XTOP;

    if (device != nullptr && definition != nullptr)
    {
        // The definition's slot count is limited to the number of boxes that exist, as numSlots is
        // used to index slotBoxes. A device without configurable cards keeps 0.
        if (definition->XisIOCardConfigurable())
            numSlots = juce::jlimit (0, XNUM_SLOTS, definition->XgetIOCardMax());
        if (numSlots > 0)
        {
            for (int i = 0; i < numSlots; ++i)
            {
                auto& box = slotBoxes[(size_t) i];
                box.XsetPropertyIndex (XFIRST_SLOT_PROPERTY + i);
                box.XsetEnabled (true);
                // The lists depend on both slot and rate, so they are set again for each device;
                // texts and ids belong together by position.
                box.XsetItems (definition->XgetSlotCardTexts (i, rate), definition->XgetSlotCardItemIDs (i, rate));
            }
            cardSection = { true, XTOP, numSlots * XROW + 30 };
            // The next section's top, counted from the top of the screen and not from XTOP, so a
            // change of XTOP has to be carried over here by hand.
            y = numSlots * XROW + 120;
        }
        if (definition->XisDanteOptionAvailable())
        {
            danteBox.XsetPropertyIndex (XDANTE_PROPERTY);
            danteBox.XsetEnabled (true);
            danteBox.XsetItems (definition->XgetDanteCardTexts (rate), definition->XgetDanteCardItemIDs (rate));
            // One row: 55 high, followed by a gap of 10, hence the step of 65.
            danteSection = { true, y, 55 };
            y += 65;
        }
        // Restricted to DSP devices because the two option flags these rows show are read from
        // that class.
        if (dynamic_cast<XDorvanDSPDevice*> (device) != nullptr && (xoffersScheduler() || xoffersController()))
        {
            systemSection = { true, y, kSchedulerHeight + (xoffersController() ? kControllerExtra : 0) };
            y += systemSection.height + 10;
        }
    }

    // Visibility and listening go together, so a hidden box can't report a change for a row the
    // device doesn't offer.
    const auto showBox = [this] (XStringComboBox& box, bool shown)
    {
        box.XsetVisible (shown);
        if (shown)
            box.XaddListener (this);
        else
            box.XremoveListener (this);
    };
    for (int i = 0; i < XNUM_SLOTS; ++i)
        showBox (slotBoxes[(size_t) i], i < numSlots);
    showBox (danteBox, danteSection.shown);
    const bool scheduler = systemSection.shown && xoffersScheduler();
    const bool controller = systemSection.shown && xoffersController();
    showBox (schedulerBox, scheduler);
    schedulerText.setVisible (scheduler);
    showBox (controllerBox, controller);
    controllerText.setVisible (controller);

    // Comes after the item lists are in place, since it sets each box to one of their texts.
    XupdateFromDevice();
    const bool anyShown = cardSection.shown || danteSection.shown || systemSection.shown;
    // y has moved past the last section and its gap, so it serves as the screen's height; the
    // scroll window relies on this height.
    setBounds (0, 0, getWidth(), anyShown ? y : XEMPTY_HEIGHT);
    // A new device can move the sections without changing the screen's size, and JUCE lays out
    // again only when the size changes.
    resized();
    repaint();
}

// Copies the device's present choices into the boxes without rebuilding the lists. It does nothing
// for a device without a card definition.
void XDeviceCardConfigScreen::XupdateFromDevice()
{
    auto* cards = xgetCards();
    if (cards == nullptr || definition == nullptr)
        return;
    const int rate = xgetRate();
    if (definition->XisIOCardConfigurable())
        for (int i = 0; i < numSlots; ++i)
        {
            // The device knows a card by its definition name while the box shows a text, so the
            // position in the name list picks the text: a name found at position 2 selects the
            // third text. A name not in the list gives -1 and the box is left as it was.
            const int k = definition->XgetSlotCardNames (i, rate).indexOf (cards->XgetSlotCardDefinitionName (i));
            if (k >= 0)
                slotBoxes[(size_t) i].XsetValue (definition->XgetSlotCardTexts (i, rate)[k]);
        }
    if (definition->XisDanteOptionAvailable())
    {
        const int k = definition->XgetDanteCardNames (rate).indexOf (cards->XgetDanteCardDefinitionName());
        if (k >= 0)
            danteBox.XsetValue (definition->XgetDanteCardTexts (rate)[k]);
    }
    // Runs whether or not the two rows are shown; for hidden rows it merely keeps their values
    // current.
    if (auto* dsp = dynamic_cast<XDorvanDSPDevice*> (device))
    {
        const auto text = [] (bool on) { return XgetUIText (on ? kEnableAsMaster : kDisable); };
        schedulerBox.XsetValue (text (dsp->XgetOptionFlagB()));
        controllerBox.XsetValue (text (dsp->XgetOptionFlagA()));
    }
}

// Applies one box's new text to the device at once. Slot choices are put to the device's check
// first, and a refused one is explained to the user and not set; the other rows go straight to the
// setter.
void XDeviceCardConfigScreen::XpropertyDataChangedHandler (int propertyIndex, const juce::var& value)
{
    if (auto* cards = xgetCards())
    {
        const auto text = value.toString();
        bool accepted = true;
        // Slot rows occupy XNUM_SLOTS consecutive indexes, so subtracting the first gives the slot
        // counted from 0: XFIRST_SLOT_PROPERTY + 2 is slot 2, captioned as number 3.
        if (propertyIndex >= XFIRST_SLOT_PROPERTY && propertyIndex < XFIRST_SLOT_PROPERTY + XNUM_SLOTS)
        {
            juce::String refusal;
            accepted = cards->XcheckSlotCardChoice (propertyIndex - XFIRST_SLOT_PROPERTY, text, refusal);
            if (! accepted)
                XshowWarningOkCancelBox (refusal);
        }
        // A DSP device's own setter takes the scheduler and controller rows.
        if (accepted)
            cards->XsetPropertyValue (propertyIndex, text);
    }
    // Read back in either case: after a refusal the box returns to the card the device still has,
    // and after a change each box shows what the device now holds.
    XupdateFromDevice();
}

// paint() asks this before drawing any section and draws the notice instead when the answer is
// false.
bool XDeviceCardConfigScreen::XhasOptions() const
{
    return definition != nullptr && dynamic_cast<XDorvanDevice*> (device) != nullptr
           && (definition->XisIOCardConfigurable() || definition->XisDanteOptionAvailable());
}

void XDeviceCardConfigScreen::resized()
{
    const int width = getWidth();
    const int boxWidth = juce::jmax (0, width - 265);
    explanation.setBounds (20, 10, juce::jmax (0, width - 40), 70);
    // Slot i sits at row i + 1 below the section's top, level with the caption paint() draws for n
    // = i + 1. Hidden boxes are placed too, which does no harm.
    for (int i = 0; i < XNUM_SLOTS; ++i)
        slotBoxes[(size_t) i].XsetBounds (195, cardSection.top + XROW * (i + 1), boxWidth, 20);
    danteBox.XsetBounds (195, danteSection.top + 25, boxWidth, 20);
    // The scheduler's box and text end at top + 95, which leaves 5 pixels before the controller
    // row at top + 100.
    const int top = systemSection.top;
    schedulerBox.XsetBounds (195, top + 25, boxWidth, 20);
    schedulerText.setBounds (195, top + 45, boxWidth, 50);
    // Offered alone, the controller takes the scheduler's row, beside its caption.
    const int controllerTop = xoffersScheduler() ? top + 100 : top + 25;
    controllerBox.XsetBounds (195, controllerTop, boxWidth, 20);
    controllerText.setBounds (195, controllerTop + 20, boxWidth, 50);
}

void XDeviceCardConfigScreen::paint (juce::Graphics& g)
{
    using namespace XCardScreenDrawing;
    g.fillAll (juce::Colour (XBaseDialog::XBACKGROUND_COLOUR));
    if (! XhasOptions())
    {
        XdrawNoOptionsNotice (g);
        return;
    }

    const auto frame = [this, &g] (const XSection& s, int title)
    { XdrawSection (g, getWidth(), s.top, s.height, XgetUIText (title), juce::Colour (XFRAME), juce::Colour (XTITLE)); };
    const auto caption = [&g] (const juce::String& text, int y) { XdrawCaption (g, text, 75, y, juce::Colour (XLABEL)); };
    if (cardSection.shown)
    {
        frame (cardSection, kCardSectionDeviceCardConfigDialog);
        for (int n = 1; n <= numSlots; ++n)
            caption (XgetUIText (kCardSlotDeviceCardConfigDialog) + juce::String (n), cardSection.top + XROW * n);
    }
    if (danteSection.shown)
    {
        frame (danteSection, kDanteSectionDeviceCardConfigDialog);
        caption (XgetUIText (kDanteSectionDeviceCardConfigDialog), danteSection.top + 25);
    }
    if (systemSection.shown)
    {
        frame (systemSection, kSystemSection);
        if (xoffersScheduler())
            caption (XgetUIText (kScheduler), systemSection.top + 25);
        // The same choice between 100 and 25 as in resized(); the two must be changed together or
        // the caption leaves its box.
        if (xoffersController())
            caption (XgetUIText (kController), systemSection.top + (xoffersScheduler() ? 100 : 25));
    }
}

// --- the dialog -------------------------------------------------------------------------------------

XDeviceCardConfigDialog* XDeviceCardConfigDialog::XgetInstance()
{
    if (instanceDeviceCardConfigDialog == nullptr)
        instanceDeviceCardConfigDialog = new XDeviceCardConfigDialog();
    return instanceDeviceCardConfigDialog;
}

XDeviceCardConfigDialog* XDeviceCardConfigDialog::XgetInstanceIfExists()
{
    return instanceDeviceCardConfigDialog;
}

void XDeviceCardConfigDialog::XdeleteInstance()
{
    // The pointer is cleared before the destructor runs, so XgetInstanceIfExists() already returns
    // null during destruction. Without an instance this deletes null, which has no effect.
    delete std::exchange (instanceDeviceCardConfigDialog, nullptr);
}

XDeviceCardConfigDialog::XDeviceCardConfigDialog()
    : scrollWindow (std::make_unique<XScrollWindow>()), okButton (XgetUIText (kOkDeviceCardConfigDialog))
{
    setName ("DeviceCardConfigDialog");
    // False leaves ownership with the dialog: the screen is a member, and the scroll window must
    // not delete it.
    scrollWindow->setViewedComponent (&screen, false);
    addAndMakeVisible (*scrollWindow);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (XWIDTH, XHEIGHT);
}

XDeviceCardConfigDialog::~XDeviceCardConfigDialog()
{
    okButton.removeListener (this);
    // Detached while both still exist, so the scroll window is not left viewing a screen that is
    // being destroyed.
    scrollWindow->setViewedComponent (nullptr, false);
}

void XDeviceCardConfigDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    // The bottom 40 pixels are kept for the OK button; a dialog lower than that gives the window a
    // height of 0.
    scrollWindow->setBounds (0, 0, w, juce::jmax (0, h - 40));
    // The screen keeps its own height; the window scrolls over it.
    screen.setSize (w, screen.getHeight());
    okButton.setBounds ((w - XBUTTON_WIDTH) / 2, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XDeviceCardConfigDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
}

void XDeviceCardConfigDialog::buttonClicked (juce::Button* button)
{
    // There is nothing to save or undo here, as each choice reached the device when it was made.
    if (button == &okButton)
        XfinishDialog (0);
}

void XDeviceCardConfigDialog::XcloseWithDialogId (int dialogId)
{
    // The dialog may not be inside a DialogWindow, in which case there is no modal state to end;
    // the result, 0, is broadcast either way.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
    XbroadcastModalDialogResult (dialogId, 0);
}
