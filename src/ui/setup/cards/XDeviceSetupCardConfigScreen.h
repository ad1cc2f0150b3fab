#pragma once
#include "ui/setup/XDeviceSetupScreen.h"
#include <array>

class XDorvanPhysicalDevice;

// "Device Option Configuration": the option cards a current-family device
// reports, slot by slot with each card's version, and its Dante option card.
// It only shows (every field is a disabled editor); the sections follow the
// device definition of the proxy:
//
//   - "Device IO Card Configuration" (UI 337) with IOCARD_CONFIGURABLE and
//     N = IOCARD_MAX above 0 (a count above 24 counts as 24): one row per
//     slot, "Card Slot n" and the card's DESC, or DESC + " ( Version: " + v
//     + ")"; "Empty Slot" (UI 676) on the light field colour for no card, an
//     unknown id, a definition that is no card and a device without record.
//     Bit 0x20 of the record's alert flags (an old main-board BIOS) adds the
//     red UI 873 in the title row;
//   - "Dante Option Card" (UI 657) with DANTE_OPTION_AVAILABLE.
//
// Sections that do not apply take no space: height 10 + (N + 2) x 25 + 10
// (+ 65 with the Dante section), or 45 without either. A device of another
// family, or without proxy or definition, gets only the red UI 677.
//
// Every binding and every change broadcast of the bound device refreshes the
// whole tab (XupdateCardConfig). The record is read through the physical
// device, which copies under the proxy's record guard.
//
// The "Device Configurable Options" section (UI 816, "Sampling Rate :" and a
// combo of "48KHz", "96KHz", "192KHz") is built but not shown in the console;
// XsetSamplingRateSectionShown shows it (tests and service builds). Changing
// the rate asks message 371 and queues remote command 36; 192 kHz with a
// Dante card is refused with message 400. Message thread only.
class XDeviceSetupCardConfigScreen : public XDeviceSetupScreen, private juce::ComboBox::Listener
{
public:
    static constexpr int XNUM_SLOTS = 24;
    static constexpr int XROW = 25;
    static constexpr int XFIELD_X = 195;
    static constexpr int XFIELD_HEIGHT = 20;
    static constexpr int XDANTE_HEIGHT = 55;
    static constexpr int XRATE_HEIGHT = 55;
    static constexpr int XEMPTY_HEIGHT = 45;
    static constexpr juce::uint32 XOLD_BIOS_BIT = 0x20;

    // The shared colours come from XSetupLook (through XDeviceSetupScreen).
    static constexpr juce::uint32 XRED = 0xffff0000;

    // A framed section: shown, top and height.
    struct XSection
    {
        bool shown = false;
        int top = 0;
        int height = 0;
    };

    XDeviceSetupCardConfigScreen();
    ~XDeviceSetupCardConfigScreen() override;

    // The base binding, then XupdateCardConfig.
    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    // Refreshes the whole tab from the bound device: sections, fields, height.
    void XupdateCardConfig();
    // The dialog's refresh after binding.
    void XrefreshScreen() override { XupdateCardConfig(); }
    // Every change broadcast of the bound device.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { XupdateCardConfig(); }

    // Shows the sampling-rate section from the next refresh on (off in the console).
    void XsetSamplingRateSectionShown (bool shown);

    int XgetNumSlots() const { return numSlots; }
    const XSection& XgetCardSection() const { return cardSection; }
    const XSection& XgetDanteSection() const { return danteSection; }
    const XSection& XgetRateSection() const { return rateSection; }
    juce::TextEditor& XgetSlotField (int index) { return slotFields[(size_t) index]; }
    juce::TextEditor& XgetDanteField() { return danteField; }
    juce::ComboBox& XgetRateComboBox() { return rateComboBox; }
    // Whether the paint shows the sections (else the red UI 677).
    bool XhasOptions() const;
    // Whether the red old-BIOS line is drawn in the card section.
    bool XshowsOldBIOSWarning() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox* box) override;
    XDorvanPhysicalDevice* xgetDorvanDevice() const;
    // The card text of an id (its DESC, or with the version), or empty when
    // the id names no card.
    static juce::String xcardText (int cardId, const juce::String& version);
    void xfillRateComboBox();

    std::array<juce::TextEditor, XNUM_SLOTS> slotFields;
    juce::TextEditor danteField;
    juce::ComboBox rateComboBox;
    XSection cardSection, danteSection, rateSection;
    int numSlots = 0;
    bool rateSectionWanted = false;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupCardConfigScreen)
};
