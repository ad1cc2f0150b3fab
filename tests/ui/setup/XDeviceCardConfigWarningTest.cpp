// The card conflict warning: a physical device discovered from FakeDorvanFarm
// (its cards in its device information) beside a design device of the
// project with its cards, slot by slot and for the Dante card.
#include "CardTabsFixture.h"
#include "devices/XDorvanDSPDevice.h"
#include "ui/setup/cards/XDeviceCardConfigWarningDialog.h"

using namespace cardtabstest;
using WS = XDeviceCardConfigWarningScreen;
using WD = XDeviceCardConfigWarningDialog;

namespace
{
    const juce::String kFourSlotsWithDante = "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\" DANTE_OPTION_AVAILABLE=\"TRUE\"";

    class CardWarning : public CardTabsFixture
    {
    protected:
        // A design device of the 8-slot model with the cards by slot (0 to 23) and Dante card.
        std::unique_ptr<XDorvanDSPDevice> design (const std::map<int, int>& cards, int dante = 0)
        {
            std::unique_ptr<XDorvanDSPDevice> d (dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (bothRoles, nullptr)));
            EXPECT_NE (d, nullptr);
            if (d == nullptr)
                return nullptr;
            for (const auto& [slot, card] : cards)
                EXPECT_TRUE (d->XsetSlotCard (slot, card)) << slot;
            if (dante != 0)
                EXPECT_TRUE (d->XsetDanteCard (dante));
            return d;
        }

        // Device i reports cards by slot number (1 to 24).
        void reportCards (int i, const std::map<int, int>& cards)
        {
            farm.editDevice (i, [&] (FakeDorvanFarm::Device& d) {
                for (const auto& [slot, card] : cards)
                    d.extraInfo.emplace_back ("/Dev/CardID/" + std::to_string (slot), std::to_string (card));
            });
        }

        static juce::uint32 background (juce::TextEditor& e) { return e.findColour (juce::TextEditor::backgroundColourId).getARGB(); }
    };
}

TEST_F (CardWarning, slots_compare_through_the_physical_cards_affiliates)
{
    // Slot 3: physical 600102 (lists 600100) against design 600100 matches;
    // slot 2 the other way round differs; slot 1 both empty; slot 4 a card
    // the physical device lacks; slot 6 beyond IOCARD_MAX 4.
    reportCards (0, { { 3, cardIn }, { 2, cardOut } });
    auto& f = discover (0, kFourSlotsWithDante);
    f.record().XsetDanteCardID (cardDante);
    auto d = design ({ { 2, cardOut }, { 1, cardIn }, { 3, cardOut }, { 5, cardIn } }, cardDante);
    ASSERT_NE (d, nullptr);

    auto* dialog = WD::XgetInstance();
    auto& s = dialog->XgetScreen();
    s.XsetDevices (d.get(), f.device.get());
    EXPECT_EQ (s.XgetNumSlots(), 4);

    const struct
    {
        int row;
        bool matches;
        juce::String left, right;
    } rows[] {
        { 0, true, XgetUIText (676), XgetUIText (676) },
        { 1, false, outText, inText },
        { 2, true, inText, outText },
        { 3, false, XgetUIText (676), outText },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.row);
        EXPECT_EQ (s.XrowMatches (r.row), r.matches);
        EXPECT_EQ (s.XgetPhysicalField (r.row).getText(), r.left);
        EXPECT_EQ (s.XgetDesignField (r.row).getText(), r.right);
        const auto colour = r.matches ? WS::XREADONLY : WS::XDIFFERS;
        EXPECT_EQ (background (s.XgetPhysicalField (r.row)), colour);
        EXPECT_EQ (background (s.XgetDesignField (r.row)), colour);
        EXPECT_TRUE (s.XgetPhysicalField (r.row).isVisible());
        EXPECT_FALSE (s.XgetDesignField (r.row).isEnabled());
    }
    // Beyond IOCARD_MAX: hidden and matching, whatever the design holds.
    for (int row = 4; row < WS::XNUM_SLOTS; ++row)
    {
        EXPECT_TRUE (s.XrowMatches (row)) << row;
        EXPECT_FALSE (s.XgetDesignField (row).isVisible()) << row;
    }

    // The Dante pair matches; the sections: 175 high, Dante at 195, 305 in all.
    EXPECT_TRUE (s.XrowMatches (WS::XDANTE_ROW));
    EXPECT_EQ (s.XgetPhysicalField (WS::XDANTE_ROW).getText(), danteText);
    EXPECT_EQ (s.XgetCardSection().height, 175);
    EXPECT_EQ (s.XgetDanteSection().top, 195);
    EXPECT_EQ (s.getHeight(), 305);

    // Layout: two columns of (width - 265) / 2, rows 25 apart from top + 50.
    const int column = (s.getWidth() - 265) / 2;
    EXPECT_EQ (s.XgetPhysicalField (1).getBounds(), juce::Rectangle<int> (195, 10 + 50 + 25, column, 20));
    EXPECT_EQ (s.XgetDesignField (1).getBounds(), juce::Rectangle<int> (column + 205, 10 + 50 + 25, column, 20));
    EXPECT_EQ (s.XgetDesignField (WS::XDANTE_ROW).getY(), 195 + 50);

    // Red captions exactly for the differing slots.
    const auto image = drawn (s);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ (hasColour (image, { 75, 10 + 50 + 25 * (n - 1), 110, 20 }, WS::XRED), ! rows[n - 1].matches) << n;
    EXPECT_FALSE (hasColour (image, { 75, 195 + 50, 110, 20 }, WS::XRED));

    // The Dante pair differs against a design without Dante card.
    auto plain = design ({});
    s.XsetDevices (plain.get(), f.device.get());
    EXPECT_FALSE (s.XrowMatches (WS::XDANTE_ROW));
    EXPECT_EQ (s.XgetDesignField (WS::XDANTE_ROW).getText(), XgetUIText (676));
    EXPECT_EQ (background (s.XgetDesignField (WS::XDANTE_ROW)), WS::XDIFFERS);
    EXPECT_TRUE (hasColour (drawn (s), { 75, 195 + 50, 110, 20 }, WS::XRED));
}

TEST_F (CardWarning, the_dialog_its_notice_ok_and_a_second_warning)
{
    reportCards (0, { { 1, cardIn } });
    reportCards (1, { { 1, cardOut } });
    auto& first = discover (0, kFourSlotsWithDante);
    auto& second = discover (1, "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\"");
    auto firstDesign = design ({ { 0, cardOut } }, cardDante);
    auto secondDesign = design ({ { 0, cardOut }, { 1, cardIn } });

    auto* dialog = WD::XgetInstance();
    EXPECT_EQ (dialog->getWidth(), 600);
    EXPECT_EQ (dialog->getHeight(), 460);
    auto& notice = dialog->XgetNoticeLabel();
    EXPECT_EQ (notice.getText(), XgetMessageText (263));
    EXPECT_EQ (notice.findColour (juce::Label::textColourId).getARGB(), WD::XNOTICE_COLOUR);
    EXPECT_EQ (notice.getBounds(), juce::Rectangle<int> (20, 360, 560, 60));
    EXPECT_EQ (dialog->XgetScrollWindow().getBounds(), juce::Rectangle<int> (0, 0, 600, 360));

    dialog->XgetScreen().XsetDevices (firstDesign.get(), first.device.get());
    EXPECT_TRUE (dialog->XgetScreen().XrowMatches (0));
    EXPECT_FALSE (dialog->XgetScreen().XrowMatches (WS::XDANTE_ROW));
    // A second warning shows only its own pair.
    dialog->XgetScreen().XsetDevices (secondDesign.get(), second.device.get());
    auto& s = dialog->XgetScreen();
    EXPECT_EQ (s.XgetNumSlots(), 2);
    EXPECT_FALSE (s.XgetDanteSection().shown);
    EXPECT_EQ (s.getHeight(), (2 + 3) * 25 + 20);
    EXPECT_EQ (s.XgetPhysicalField (0).getText(), outText);
    EXPECT_TRUE (s.XrowMatches (0));
    EXPECT_EQ (s.XgetPhysicalField (1).getText(), XgetUIText (676));
    EXPECT_FALSE (s.XrowMatches (1));
    EXPECT_FALSE (s.XgetPhysicalField (2).isVisible());
    EXPECT_FALSE (s.XgetPhysicalField (WS::XDANTE_ROW).isVisible());

    // Launched as the tiles do, with a result id of the test's: "Ok" ends it with 0.
    struct Results : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int result) override { seen.push_back ({ id, result }); }
        std::vector<std::pair<int, int>> seen;
    } results;
    XaddModalDialogResultListener (&results);
    XlaunchDialogWindow (dialog, XgetUIText (700), true, true, 77);
    morixtest::settle();
    ASSERT_NE (dialog->findParentComponentOfClass<juce::DialogWindow>(), nullptr);
    press (dialog->XgetOkButton());
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! results.seen.empty(); }, 2000));
    XremoveModalDialogResultListener (&results);
    EXPECT_EQ (results.seen, (std::vector<std::pair<int, int>> { { 77, 0 } }));
    saveScreenshot (drawn (*dialog), "card_conflict_warning.png");

    // Outside a window: result 0 to the dialog's own listeners.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return dialog->getParentComponent() == nullptr; }, 2000));
    dialog->XaddResultListener (&results);
    results.seen.clear();
    press (dialog->XgetOkButton());
    dialog->XremoveResultListener (&results);
    EXPECT_EQ (results.seen, (std::vector<std::pair<int, int>> { { -1, 0 } }));
}

TEST_F (CardWarning, without_devices_or_options_only_the_notice)
{
    auto& f = discover (0, "IOCARD_MAX=\"4\"");
    auto d = design ({ { 0, cardIn } });
    auto& s = WD::XgetInstance()->XgetScreen();
    for (auto pair : { std::make_pair<XBaseDevice*, XPhysicalDevice*> (d.get(), f.device.get()),
                       std::make_pair<XBaseDevice*, XPhysicalDevice*> (nullptr, f.device.get()),
                       std::make_pair<XBaseDevice*, XPhysicalDevice*> (d.get(), nullptr) })
    {
        s.XsetDevices (pair.first, pair.second);
        EXPECT_EQ (s.getHeight(), 45);
        EXPECT_EQ (s.XgetNumSlots(), 0);
        EXPECT_FALSE (s.XgetPhysicalField (0).isVisible());
        EXPECT_EQ (s.XhasOptions(), false);
        EXPECT_TRUE (hasColour (drawn (s), { 55, 22, 400, 15 }, WS::XRED));
    }
}
