// The Device Option Configuration tab against devices discovered from
// FakeDorvanFarm (card ids and versions in their device information): the
// slot and Dante fields by definition and record, the sections and heights,
// the old-BIOS line, the refresh on the device's change broadcast, and the
// hidden sampling-rate section.
#include "CardTabsFixture.h"
#include "ui/setup/cards/XDeviceSetupCardConfigScreen.h"

using namespace cardtabstest;
using CS = XDeviceSetupCardConfigScreen;

namespace
{
    const juce::String kEightSlotsWithDante = "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"8\" DANTE_OPTION_AVAILABLE=\"TRUE\" "
                                              "PROCESSOR=\"TEST_RATES\"";

    class CardTab : public CardTabsFixture
    {
    protected:
        CS& screen() { return *dynamic_cast<CS*> (D::XgetInstance()->XgetScreenOf (D::XCARD_CONFIG)); }

        // Device i reports cards in its device information: slot -> (id, version).
        void reportCards (int i, const std::map<int, std::pair<int, std::string>>& cards)
        {
            farm.editDevice (i, [&] (FakeDorvanFarm::Device& d) {
                for (const auto& [slot, card] : cards)
                {
                    d.extraInfo.emplace_back ("/Dev/CardID/" + std::to_string (slot), std::to_string (card.first));
                    if (! card.second.empty())
                        d.extraInfo.emplace_back ("/Dev/CardVersion/" + std::to_string (slot), card.second);
                }
            });
        }

        // The tab of the device bound in the dialog.
        CS& showTab (Found& f)
        {
            auto& d = bound (*f.device);
            clickTab (d, 2);
            return screen();
        }

        static juce::uint32 background (juce::TextEditor& e) { return e.findColour (juce::TextEditor::backgroundColourId).getARGB(); }
    };
}

TEST_F (CardTab, slots_and_dante_card_from_definition_and_record)
{
    reportCards (0, { { 1, { cardIn, "1.4" } }, { 2, { cardOut, "" } }, { 3, { notACard, "2.0" } }, { 4, { unknownCard, "" } },
                      { 9, { cardIn, "" } } });
    auto& f = discover (0, kEightSlotsWithDante);
    ASSERT_EQ (f.record().XgetCardVersion (0), "1.4");   // as the device reported it
    f.record().XsetDanteCardID (cardDante);
    auto& s = showTab (f);

    EXPECT_EQ (s.XgetNumSlots(), 8);
    const std::vector<std::pair<juce::String, juce::uint32>> expected {
        { inText + " ( Version: 1.4)", CS::XREADONLY }, { outText, CS::XREADONLY },
        { XgetUIText (676), CS::XEDITABLE }, { XgetUIText (676), CS::XEDITABLE } };
    for (int i = 0; i < CS::XNUM_SLOTS; ++i)
    {
        auto& field = s.XgetSlotField (i);
        EXPECT_EQ (field.isVisible(), i < 8) << i;
        EXPECT_FALSE (field.isEnabled()) << i;
        if (i < (int) expected.size())
        {
            EXPECT_EQ (field.getText(), expected[(size_t) i].first) << i;
            EXPECT_EQ (background (field), expected[(size_t) i].second) << i;
        }
        else if (i < 8)
        {
            EXPECT_EQ (field.getText(), XgetUIText (676)) << i;
            EXPECT_EQ (background (field), CS::XEDITABLE) << i;
        }
        EXPECT_EQ (field.getBounds(), juce::Rectangle<int> (195, 10 + 45 + 25 * i, s.getWidth() - 265, 20)) << i;
    }
    EXPECT_TRUE (s.XgetDanteField().isVisible());
    EXPECT_EQ (s.XgetDanteField().getText(), danteText);
    EXPECT_EQ (background (s.XgetDanteField()), CS::XREADONLY);

    // Heights: 10 + 250 + 10 + 65; the Dante field 25 under its section's top.
    EXPECT_EQ (s.XgetCardSection().top, 10);
    EXPECT_EQ (s.XgetCardSection().height, 250);
    EXPECT_EQ (s.XgetDanteSection().top, 270);
    EXPECT_EQ (s.getHeight(), 10 + 250 + 10 + 65);
    EXPECT_EQ (s.XgetDanteField().getY(), 295);
    EXPECT_FALSE (s.XgetRateComboBox().isVisible());

    // "Card Slot n" captions for the eight rows, nothing beyond them.
    const auto image = drawn (s);
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE (drawnOn (image, { 75, 10 + 45 + 25 * (n - 1), 110, 20 }, CS::XBACKGROUND)) << n;
    EXPECT_FALSE (s.XshowsOldBIOSWarning());
    EXPECT_FALSE (hasColour (image, { 195, 12, s.getWidth() - 295, 35 }, CS::XRED));
    saveScreenshot (window->snapshot(), "card_configuration.png");

    // The Dante field of a record without Dante card.
    f.record().XsetDanteCardID (0);
    s.XupdateCardConfig();
    EXPECT_EQ (s.XgetDanteField().getText(), XgetUIText (676));
    EXPECT_EQ (background (s.XgetDanteField()), CS::XEDITABLE);
}

TEST_F (CardTab, sections_and_heights_by_definition)
{
    const struct
    {
        const char* attributes;
        int slots, height;
        bool dante, notice;
    } rows[] {
        { "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"8\"", 8, 270, false, false },
        { "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"0\"", 0, 45, false, false },
        { "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"24\" DANTE_OPTION_AVAILABLE=\"TRUE\"", 24, 10 + 26 * 25 + 10 + 65, true, false },
        // More than 24 declared: 24 shown.
        { "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"30\"", 24, 10 + 26 * 25 + 10, false, false },
        { "IOCARD_MAX=\"8\" DANTE_OPTION_AVAILABLE=\"TRUE\"", 0, 10 + 65, true, false },
        { "IOCARD_MAX=\"8\"", 0, 45, false, true },
    };
    int device = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.attributes);
        reportCards (device, { { 24, { cardIn, "" } } });
        auto& f = discover (device, row.attributes);
        ++device;
        auto& s = showTab (f);
        EXPECT_EQ (s.XgetNumSlots(), row.slots);
        EXPECT_EQ (s.getHeight(), row.height);
        EXPECT_EQ (s.XgetDanteSection().shown, row.dante);
        EXPECT_EQ (s.XhasOptions(), ! row.notice);
        int shown = 0;
        for (int i = 0; i < CS::XNUM_SLOTS; ++i)
            shown += s.XgetSlotField (i).isVisible() ? 1 : 0;
        EXPECT_EQ (shown, row.slots);
        if (row.slots == 24)
            EXPECT_EQ (s.XgetSlotField (23).getText(), inText);
        const auto image = drawn (s);
        EXPECT_EQ (hasColour (image, { 55, 22, 400, 15 }, CS::XRED), row.notice);
    }

    // Another family: only the red notice, 45 high, no field left from before.
    auto other = halvorin ("HAL-1");
    auto& d = bound (*other->device);
    clickTab (d, 2);
    auto& s = screen();
    EXPECT_FALSE (s.XhasOptions());
    EXPECT_EQ (s.getHeight(), 45);
    for (int i = 0; i < CS::XNUM_SLOTS; ++i)
        EXPECT_FALSE (s.XgetSlotField (i).isVisible()) << i;
    EXPECT_FALSE (s.XgetDanteField().isVisible());
    EXPECT_TRUE (hasColour (drawn (s), { 55, 22, 400, 15 }, CS::XRED));
}

TEST_F (CardTab, the_old_bios_line_and_the_refresh_on_each_change)
{
    // Every slot empty, the main board's BIOS old: the red line in the title row.
    auto& f = discover (0, "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\"");
    f.proxy->XsetDeviceStatusBits (CS::XOLD_BIOS_BIT, true);
    auto& s = showTab (f);
    morixtest::settle();
    EXPECT_TRUE (s.XshowsOldBIOSWarning());
    EXPECT_TRUE (hasColour (drawn (s), { 195, 12, s.getWidth() - 295, 35 }, CS::XRED));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (s.XgetSlotField (i).getText(), XgetUIText (676));

    // The device reports a card: the proxy's record changes, the device
    // broadcasts it, the tab shows it.
    XDorvanDeviceID report;
    report.XcopyFrom (f.record(), false);
    report.XsetSlotCardID (1, cardOut);
    report.XsetCardVersion (1, "3.1");
    ASSERT_TRUE (f.proxy->XupdateDeviceID (report));
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return s.XgetSlotField (1).getText() == outText + " ( Version: 3.1)"; }));
    EXPECT_EQ (background (s.XgetSlotField (1)), CS::XREADONLY);

    f.proxy->XsetDeviceStatusBits (CS::XOLD_BIOS_BIT, false);
    morixtest::settle();
    EXPECT_FALSE (s.XshowsOldBIOSWarning());
    EXPECT_FALSE (hasColour (drawn (s), { 195, 12, s.getWidth() - 295, 35 }, CS::XRED));
}

TEST_F (CardTab, the_hidden_sampling_rate_section)
{
    auto& f = discover (0, kEightSlotsWithDante);
    f.record().XsetDanteCardID (cardDante);
    auto& s = screen();
    s.XsetSamplingRateSectionShown (true);
    showTab (f);
    auto& combo = s.XgetRateComboBox();
    ASSERT_TRUE (combo.isVisible());
    EXPECT_EQ (s.XgetRateSection().top, 10 + 250 + 10 + 65);
    EXPECT_EQ (s.getHeight(), 10 + 250 + 10 + 65 + 65);
    EXPECT_EQ (combo.getY(), s.XgetRateSection().top + 25);
    // SAMPLE_RATES "0 2": 96 kHz not offered; the record's rate 0 selected; online: enabled.
    EXPECT_TRUE (combo.isItemEnabled (1));
    EXPECT_FALSE (combo.isItemEnabled (2));
    EXPECT_TRUE (combo.isItemEnabled (3));
    EXPECT_EQ (combo.getText(), "48KHz");
    EXPECT_TRUE (combo.isEnabled());

    // 192 kHz with a Dante card: message 400, nothing sent, 48KHz again.
    combo.setSelectedId (3, juce::sendNotificationAsync);
    morixtest::settle();
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (400).toStdString() }));
    EXPECT_EQ (combo.getSelectedId(), 1);

    // Without the card: question 371; Cancel reselects and sends nothing, Yes queues command 36.
    f.record().XsetDanteCardID (0);
    boxes.clear();
    answers = { 0 };
    combo.setSelectedId (3, juce::sendNotificationAsync);
    morixtest::settle();
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (371).toStdString() }));
    EXPECT_EQ (combo.getSelectedId(), 1);
    EXPECT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (countRequests (0, "/Dev/ClearData"), 0u);

    answers = { 1 };
    combo.setSelectedId (3, juce::sendNotificationAsync);
    morixtest::settle();
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return countRequests (0, "/Dev/SamplingRate") == 1u; }));
    const auto sent = requests (0);
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0], S::ESC + "Run /Dev/ClearData:1" + S::NUL + S::CR);
    EXPECT_EQ (sent[1], S::ESC + "Set /Dev/SamplingRate:2" + S::CR);

    // Offline: the combo is disabled and a change does nothing.
    f.proxy->XsetOnlineFlag (false);
    s.XupdateCardConfig();
    EXPECT_FALSE (combo.isEnabled());
    s.XsetSamplingRateSectionShown (false);
    s.XupdateCardConfig();
    EXPECT_FALSE (combo.isVisible());
    EXPECT_EQ (s.getHeight(), 10 + 250 + 10 + 65);
}
