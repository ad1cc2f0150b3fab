/*
 * Shows which option cards a physical device reports and, on request, lets the user change its
 * sampling rate. Binding a device or calling XupdateCardConfig rebuilds the sections, the fields
 * and the rate box from the device, and resized and paint then follow the section positions. A
 * pick in the rate box takes the opposite way: it is checked, confirmed by the user and sent to
 * the device as a command. The request for the rate section is just stored, so it must be made
 * before the update that is to show it.
 */
#include "ui/setup/cards/XDeviceSetupCardConfigScreen.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XProxyRecordGuard.h"
#include "records/XDorvanDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/setup/cards/XCardScreenDrawing.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    constexpr float kCaptionFontDeviceSetupCardConfigScreen = 15.0f;

    constexpr int kCardSectionDeviceSetupCardConfigScreen = 337;
    constexpr int kCardSlotDeviceSetupCardConfigScreen = 338;
    constexpr int kDanteSectionDeviceSetupCardConfigScreen = 657;
    constexpr int kEmptySlotDeviceSetupCardConfigScreen = 676;
    constexpr int kOldBIOS = 873;
    constexpr int kRateSection = 816;
    constexpr int kRateCaption = 200;
    constexpr int kDanteAt192 = 400;
    constexpr int kEraseQuestion = 371;

    // The position in this table is the rate index used throughout: the box id is the index plus
    // 1, and the index itself is compared with the device's word and sent to it.
    const char* const kRates[3] { "48KHz", "96KHz", "192KHz" };

    // CARD_VER of the slot, copied under the proxy's record guard; empty without record.
    juce::String slotVersion (const XDorvanPhysicalDevice& device, int slot)
    {
        auto* proxy = device.XgetProxy();
        auto* record = proxy != nullptr ? dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID()) : nullptr;
        if (record == nullptr)
            return {};
        // The returned string is built before this lock is released, since locals are destroyed
        // after the return value is made.
        const juce::ScopedLock copy (XgetRecordGuard (*proxy));
        return record->XgetCardVersion (slot);
    }
}

XDeviceSetupCardConfigScreen::XDeviceSetupCardConfigScreen() : XDeviceSetupScreen ("Device Option Configuration")
{
    const auto prepare = [] (juce::TextEditor& field)
    {
        field.setFont (juce::Font (kCaptionFontDeviceSetupCardConfigScreen));
        field.setReadOnly (true);
        field.setEnabled (false);
    };
    for (auto& field : slotFields)
    {
        prepare (field);
        addChildComponent (field);
    }
    prepare (danteField);
    addChildComponent (danteField);
    // Ids start at 1 because a JUCE combo box uses id 0 for "nothing selected".
    for (int i = 0; i < 3; ++i)
        rateComboBox.addItem (kRates[i], i + 1);
    rateComboBox.addListener (this);
    addChildComponent (rateComboBox);
    setSize (480, XEMPTY_HEIGHT);
}

XDeviceSetupCardConfigScreen::~XDeviceSetupCardConfigScreen()
{
    rateComboBox.removeListener (this);
}

void XDeviceSetupCardConfigScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    // The base class must take the device first, because the update reads it back through
    // XgetPhysicalDevice.
    XDeviceSetupScreen::XsetPhysicalDevice (device);
    XupdateCardConfig();
}

void XDeviceSetupCardConfigScreen::XsetSamplingRateSectionShown (bool shown)
{
    rateSectionWanted = shown;
}

XDorvanPhysicalDevice* XDeviceSetupCardConfigScreen::xgetDorvanDevice() const
{
    return dynamic_cast<XDorvanPhysicalDevice*> (XgetPhysicalDevice());
}

// Builds the text of a fitted card, such as "Name ( Version: 1.2)", or the bare description when
// no version is given. An empty result stands for no card or an id without a board definition, and
// the caller then shows the slot as empty.
juce::String XDeviceSetupCardConfigScreen::xcardText (int cardId, const juce::String& version)
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    const auto* card = cardId > 0 && manager != nullptr ? dynamic_cast<const XIOBoardDefinition*> (manager->XgetDefinition (cardId))
                                                        : nullptr;
    if (card == nullptr)
        return {};
    if (version.isEmpty())
        return card->XgetDescription();
    return card->XgetDescription() + " ( Version: " + version + ")";
}

void XDeviceSetupCardConfigScreen::XupdateCardConfig()
{
    // Cleared first, so that a device failing the tests below leaves no section of the previous
    // one behind.
    cardSection = danteSection = rateSection = {};
    numSlots = 0;

    auto* device = xgetDorvanDevice();
    int y = 10;
    if (device != nullptr && device->XgetDeviceDefinition() != nullptr
        && dynamic_cast<XDorvanDeviceProxy*> (device->XgetProxy()) != nullptr)
    {
        // The fields stop at 24: a larger count shows 24 slots.
        if (device->XisIOCardConfigurable())
            numSlots = juce::jlimit (0, XNUM_SLOTS, device->XgetIOCardMax());
        if (numSlots > 0)
        {
            // The section is two rows higher than its slots, so 16 slots take 18 rows; y then
            // moves past it and a gap of 10, and whichever section comes next starts there.
            cardSection = { true, y, (numSlots + 2) * XROW };
            y += cardSection.height + 10;
        }
        if (device->XisDanteOptionAvailable())
        {
            danteSection = { true, y, XDANTE_HEIGHT };
            y += XDANTE_HEIGHT + 10;
        }
        // Sits inside the device test, so the request alone does not show the section without a
        // device that has a definition and a suitable proxy.
        if (rateSectionWanted)
        {
            rateSection = { true, y, XRATE_HEIGHT };
            y += XRATE_HEIGHT + 10;
        }
    }

    const bool hasRecord = device != nullptr && device->XhasCardInformation();
    // Fills one field. A slot without a card differs by text and background colour alone; the
    // field stays disabled either way.
    const auto show = [] (juce::TextEditor& field, const juce::String& text, bool fitted, bool shown)
    {
        field.setText (fitted ? text : XgetUIText (kEmptySlotDeviceSetupCardConfigScreen), juce::dontSendNotification);
        field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (fitted ? XREADONLY : XEDITABLE));
        field.setEnabled (false);
        field.setVisible (shown);
    };
    // Goes through the 24 fields whatever the slot count, so that those beyond numSlots are
    // hidden. Without card information the text stays empty and a slot reads as empty.
    for (int i = 0; i < XNUM_SLOTS; ++i)
    {
        juce::String text;
        if (i < numSlots && hasRecord)
            text = xcardText (device->XgetSlotCardID (i), slotVersion (*device, i));
        show (slotFields[(size_t) i], text, text.isNotEmpty(), i < numSlots);
    }
    const auto danteText = danteSection.shown && hasRecord ? xcardText (device->XgetDanteCardID(), {}) : juce::String();
    show (danteField, danteText, danteText.isNotEmpty(), danteSection.shown);

    rateComboBox.setVisible (rateSection.shown);
    if (rateSection.shown)
        xfillRateComboBox();

    const bool anyShown = cardSection.shown || danteSection.shown || rateSection.shown;
    setBounds (0, 0, getWidth(), anyShown ? y : XEMPTY_HEIGHT);
    // setBounds calls this just on a change of size, so it is called here to place the fields by
    // the new section tops in any case.
    resized();
    repaint();
}

void XDeviceSetupCardConfigScreen::xfillRateComboBox()
{
    auto* device = xgetDorvanDevice();
    auto* definition = device != nullptr ? device->XgetDeviceDefinition() : nullptr;
    // The definition lists rates by index: a list holding 0 and 1 leaves "192KHz" greyed out.
    for (int i = 0; i < 3; ++i)
        rateComboBox.setItemEnabled (i + 1, definition != nullptr && definition->XgetSampleRates().contains (i));
    auto* dsp = dynamic_cast<XDorvanDSPPhysicalDevice*> (device);
    // A device word of 1 selects id 2, "96KHz", and without a DSP device id 0 clears the box. No
    // notification is sent, as it would run comboBoxChanged as if the user had picked a rate.
    rateComboBox.setSelectedId (dsp != nullptr ? dsp->XgetDeviceIDWord() + 1 : 0, juce::dontSendNotification);
    rateComboBox.setEnabled (device != nullptr && device->XisOnline());
}

void XDeviceSetupCardConfigScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &rateComboBox)
        return;
    auto* dsp = dynamic_cast<XDorvanDSPPhysicalDevice*> (XgetPhysicalDevice());
    // Tested again at the moment of the pick, because the device may have gone offline since the
    // box was last enabled.
    if (dsp == nullptr || ! dsp->XisOnline())
        return;
    const int current = dsp->XgetDeviceIDWord();
    const int index = rateComboBox.getSelectedId() - 1;
    // An empty selection gives 0 - 1 = -1 and ends here, as does picking the rate the device
    // already has, so neither raises a question.
    if (index < 0 || index > 2 || index == current)
        return;
    // Puts the box back to the rate read before the message boxes opened, without setting off this
    // handler again.
    const auto reselect = [this, current] { rateComboBox.setSelectedId (current + 1, juce::dontSendNotification); };
    // 192KHz is refused while a Dante card is fitted. This comes before the question, so the user
    // is not asked to confirm a change that will not be sent.
    if (index == 2 && dynamic_cast<XDorvanDSPDeviceProxy*> (dsp->XgetProxy()) != nullptr && dsp->XgetDanteCardID() != 0)
    {
        XshowWarningOkCancelBox (XgetMessageText (kDanteAt192));
        // The rate the device runs at stays shown.
        reselect();
        return;
    }
    if (! XshowQuestionYesCancelBox (XgetMessageText (kEraseQuestion)))
    {
        reselect();
        return;
    }
    // Sends the index, not the box id: "96KHz" goes out as 1. The box keeps the pick until the
    // next update selects the device's word again.
    dsp->XsendCommand36 (index);
}

bool XDeviceSetupCardConfigScreen::XhasOptions() const
{
    auto* device = xgetDorvanDevice();
    // The rate section counts as an option too, so a device that takes no cards still gets its
    // rate section painted instead of the notice.
    return device != nullptr && (device->XisIOCardConfigurable() || device->XisDanteOptionAvailable() || rateSection.shown);
}

bool XDeviceSetupCardConfigScreen::XshowsOldBIOSWarning() const
{
    auto* device = xgetDorvanDevice();
    // Depends on cardSection, so the answer is valid for the device seen by the last
    // XupdateCardConfig.
    return cardSection.shown && device != nullptr && (device->XgetFlagsWord() & XOLD_BIOS_BIT) != 0;
}

void XDeviceSetupCardConfigScreen::resized()
{
    // At the initial width of 480 the fields are 215 wide; below 265 the width is held at 0
    // instead of going negative.
    const int width = juce::jmax (0, getWidth() - 265);
    for (int i = 0; i < XNUM_SLOTS; ++i)
        slotFields[(size_t) i].setBounds (XFIELD_X, cardSection.top + 45 + XROW * i, width, XFIELD_HEIGHT);
    danteField.setBounds (XFIELD_X, danteSection.top + 25, width, XFIELD_HEIGHT);
    rateComboBox.setBounds (XFIELD_X, rateSection.top + 25, width, XFIELD_HEIGHT);
}

void XDeviceSetupCardConfigScreen::paint (juce::Graphics& g)
{
    using namespace XCardScreenDrawing;
    g.fillAll (juce::Colour (XBACKGROUND));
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
        frame (cardSection, kCardSectionDeviceSetupCardConfigScreen);
        if (XshowsOldBIOSWarning())
        {
            g.setColour (juce::Colour (XRED));
            g.setFont (kCaptionFontDeviceSetupCardConfigScreen);
            // Fits above the first slot: the text starts 2 below the section top and is 35 high,
            // so it ends at 37, while the slot fields begin at 45.
            g.drawFittedText (XgetUIText (kOldBIOS), XFIELD_X, cardSection.top + 2, juce::jmax (0, getWidth() - 100 - XFIELD_X), 35,
                              juce::Justification::topLeft, 2);
        }
        // Uses the same offsets as resized, with n - 1 because captions count from 1, so that each
        // caption stands level with its field.
        for (int n = 1; n <= numSlots; ++n)
            caption (XgetUIText (kCardSlotDeviceSetupCardConfigScreen) + juce::String (n), cardSection.top + 45 + XROW * (n - 1));
    }
    if (danteSection.shown)
    {
        frame (danteSection, kDanteSectionDeviceSetupCardConfigScreen);
        caption (XgetUIText (kDanteSectionDeviceSetupCardConfigScreen), danteSection.top + 25);
    }
    if (rateSection.shown)
    {
        frame (rateSection, kRateSection);
        caption (XgetUIText (kRateCaption), rateSection.top + 25);
    }
}
