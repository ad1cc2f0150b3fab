// The card configuration of a design device: the boxes of a new DSP device
// of the project, filled from its model for its schematic's rate, every pick
// applied to the device and the boxes re-selected from it, the roles with
// the project's questions, the sections and the dialog.
#include "CardTabsFixture.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XHalvorinSMDevice.h"
#include "project/XProjectContainer.h"
#include "ui/setup/cards/XDeviceCardConfigDialog.h"

using namespace cardtabstest;
using DS = XDeviceCardConfigScreen;
using DD = XDeviceCardConfigDialog;

namespace
{
    // Each test starts with an empty project made by the factory. add() puts design devices into
    // it, screen() reaches the one screen inside the dialog, and a test joins the two with
    // XsetDevice. pick() then acts as the user, after which the tests compare the device's own
    // state with what the box shows. The screen keeps hold of the bound device, so teardown
    // removes the dialogs before the project.
    class DesignCards : public CardTabsFixture
    {
    protected:
        void SetUp() override
        {
            CardTabsFixture::SetUp();
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            // The dynamic_cast gives null if the factory's object has another type. A fatal
            // failure in SetUp makes the test body be skipped, so the tests use project unchecked.
            ASSERT_NE (project, nullptr);
        }

        void TearDown() override
        {
            // The dialogs go before the project, because the screen still holds the pointer of the
            // last bound device.
            XdestroyAllDialogs();
            project.reset();
            CardTabsFixture::TearDown();
        }

        // A new device of the model in the project, with its schematic at the rate.
        XDorvanDSPDevice* add (int model, int rate = 0)
        {
            auto* device = dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (model, project.get()));
            // The function returns a value, so a fatal ASSERT cannot be used here. The null return
            // leaves it to the caller to stop, and the failure prints the model number.
            EXPECT_NE (device, nullptr) << model;
            if (device == nullptr)
                return nullptr;
            project->XaddChild (device);
            // The child is created only where creation brought none, so a device does not get a
            // second default one. The rate follows after this step, when the device has its child.
            if (device->XgetChildren().isEmpty())
                device->XcreateDefaultChild();
            device->XsetSchematicField (rate);
            // Both roles start cleared: flag A is the controller, flag B the scheduler. A test
            // that needs a role holder sets it itself.
            device->XsetOptionFlagA (false);
            device->XsetOptionFlagB (false);
            return device;
        }

        // The reference comes from the dialog's shared instance and is good only until TearDown
        // destroys the dialogs.
        DS& screen() { return DD::XgetInstance()->XgetScreen(); }

        // The texts a box offers, after its placeholder.
        static juce::StringArray offered (XStringComboBox& box)
        {
            juce::StringArray texts;
            auto& combo = box.XgetCombo();
            // Item 0 is the "<-->" placeholder, so the result can be compared directly with the
            // definition's list. An empty combo gives an empty array.
            for (int i = 1; i < combo.getNumItems(); ++i)
                texts.add (combo.getItemText (i));
            return texts;
        }

        // A pick as the combo's menu makes it.
        static void pick (XStringComboBox& box, const juce::String& text)
        {
            auto& combo = box.XgetCombo();
            for (int i = 0; i < combo.getNumItems(); ++i)
                if (combo.getItemText (i) == text)
                {
                    // The asynchronous notification arrives through the message loop. Without
                    // settle() the caller's checks would run before the device has taken the pick.
                    // JUCE notifies only when the selection changes, so picking the text already
                    // shown does nothing.
                    combo.setSelectedItemIndex (i, juce::sendNotificationAsync);
                    morixtest::settle();
                    return;
                }
            // A text that is not in the list is a non-fatal failure: nothing is selected and the
            // test goes on with its next checks.
            ADD_FAILURE() << "no entry " << text;
        }

        std::unique_ptr<XProjectContainer> project;
    };
}

// The expected lists come from the device's own definition, asked with the same rate, and a few
// literal texts make sure that the two rates really differ.
TEST_F (DesignCards, the_boxes_offer_the_cards_of_the_schematics_rate_and_a_pick_is_applied)
{
    auto* device = add (bothRoles, 1);
    ASSERT_NE (device, nullptr);
    auto& s = screen();
    s.XsetDevice (device);
    auto* definition = dynamic_cast<XDorvanDeviceDefinition*> (device->XgetCardBasedDefinition());
    ASSERT_NE (definition, nullptr);

    // Rate 1: the list of that rate, "<-->" first and disabled, then every text with an id.
    auto& slot1 = s.XgetSlotBox (0);
    // The property index is 114 plus the slot, so slot 7 has 114 + 7 = 121.
    EXPECT_EQ (slot1.XgetPropertyIndex(), 114);
    EXPECT_EQ (s.XgetSlotBox (7).XgetPropertyIndex(), 121);
    EXPECT_EQ (slot1.XgetCombo().getItemText (0), "<-->");
    // getItemText takes an index but isItemEnabled takes an item id, hence 0 above and noValue
    // here.
    EXPECT_FALSE (slot1.XgetCombo().isItemEnabled (XPropertyInputBox::noValue));
    EXPECT_EQ (offered (slot1), definition->XgetSlotCardTexts (0, 1));
    EXPECT_TRUE (offered (slot1).contains (logicText));
    EXPECT_EQ (s.XgetDanteBox().XgetPropertyIndex(), 162);
    EXPECT_EQ (offered (s.XgetDanteBox()), definition->XgetDanteCardTexts (1));
    EXPECT_TRUE (offered (s.XgetDanteBox()).contains ("Dante 16x16 Card (96KHz)"));
    EXPECT_FALSE (offered (s.XgetDanteBox()).contains ("Dante 16x16 Card (48KHz)"));

    // The empty slot shows "None"; a pick stores the card and the box shows the device's card.
    EXPECT_EQ (slot1.XgetCombo().getText(), "None");
    pick (slot1, logicText);
    // The device is checked as well as the box, since the combo would show the picked text even if
    // nothing had been stored.
    EXPECT_EQ (device->XgetSlotCardID (0), cardLogic);
    EXPECT_EQ (slot1.XgetCombo().getText(), logicText);
    pick (s.XgetDanteBox(), danteText);
    EXPECT_EQ (device->XgetDanteCardID(), cardDante);
    // No message box came up, so both cards were accepted without a question or a refusal.
    EXPECT_TRUE (boxes.empty());

    // "<-->" is not reported.
    slot1.XgetCombo().setSelectedItemIndex (0, juce::sendNotificationAsync);
    morixtest::settle();
    // The slot keeps the card of the earlier pick; choosing the placeholder does not empty it.
    EXPECT_EQ (device->XgetSlotCardID (0), cardLogic);

    // At rate 0 the Dante box offers that rate's card.
    auto* other = add (bothRoles, 0);
    // The same screen is bound again, so the lists must be refilled for the new device and not
    // kept from rate 1.
    s.XsetDevice (other);
    EXPECT_TRUE (offered (s.XgetDanteBox()).contains ("Dante 16x16 Card (48KHz)"));
    EXPECT_FALSE (offered (s.XgetDanteBox()).contains ("Dante 16x16 Card (96KHz)"));
    // The first device's definition serves here too: both devices are the same model and the rate
    // is passed as an argument.
    EXPECT_EQ (offered (s.XgetDanteBox()), definition->XgetDanteCardTexts (0));
}

// Each refused pick starts from a slot that already holds a logic card, so that a restored value
// can be told from an emptied one.
TEST_F (DesignCards, a_card_past_the_channel_limits_is_refused_and_the_box_returns)
{
    auto* device = add (bothRoles);
    ASSERT_NE (device, nullptr);
    auto& s = screen();
    s.XsetDevice (device);
    pick (s.XgetSlotBox (2), logicText);
    ASSERT_EQ (device->XgetSlotCardID (2), cardLogic);

    const struct
    {
        const char* card;
        // Number of the message text that opens the refusal: 412 for the input card, 413 for the
        // output card.
        int message;
    } rows[] { { "8 Channel Analog Input Card", 412 }, { "8 Channel Analog Output Card", 413 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.card);
        // Cleared for each row, since the comparison below expects exactly one box.
        boxes.clear();
        pick (s.XgetSlotBox (2), row.card);
        // The message is joined from three parts; for the input card it is text 412, then "4",
        // then text 414.
        EXPECT_EQ (boxes, (std::vector<std::string> { (XgetMessageText (row.message) + "4" + XgetMessageText (414)).toStdString() }));
        EXPECT_EQ (device->XgetSlotCardID (2), cardLogic);
        EXPECT_EQ (s.XgetSlotBox (2).XgetCombo().getText(), logicText);
    }
}

// Roles are exclusive within the project, so each pick is checked on both devices: the one that
// asks and the one that holds the role.
TEST_F (DesignCards, the_roles_go_through_the_projects_rules)
{
    auto* first = add (bothRoles);
    auto* second = add (bothRoles);
    ASSERT_NE (second, nullptr);
    // The setters give the roles directly and raise no question; only a pick in a box goes through
    // the project's rules.
    first->XsetOptionFlagB (true);   // the scheduler
    first->XsetOptionFlagA (true);   // the controller
    auto& s = screen();
    s.XsetDevice (second);
    auto& scheduler = s.XgetSchedulerBox();
    auto& controller = s.XgetControllerBox();
    EXPECT_EQ (scheduler.XgetPropertyIndex(), 166);
    EXPECT_EQ (controller.XgetPropertyIndex(), 167);
    // The box offers two choices: text 269 stands for a cleared flag and text 721 for a set one.
    EXPECT_EQ (offered (scheduler), juce::StringArray (XgetUIText (269), XgetUIText (721)));
    EXPECT_EQ (scheduler.XgetCombo().getText(), XgetUIText (269));

    // "No" to question 282: nothing changes and the box returns.
    answers = { 0 };
    pick (scheduler, XgetUIText (721));
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (282).toStdString() }));
    EXPECT_FALSE (second->XgetOptionFlagB());
    EXPECT_TRUE (first->XgetOptionFlagB());
    // The return to text 269 also matters for the next step: only then is picking 721 a change
    // that JUCE reports again.
    EXPECT_EQ (scheduler.XgetCombo().getText(), XgetUIText (269));

    // "Yes": the role moves to this device.
    boxes.clear();
    answers = { 1 };
    pick (scheduler, XgetUIText (721));
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (282).toStdString() }));
    EXPECT_TRUE (second->XgetOptionFlagB());
    // The role is moved, not copied: the first device loses its flag in the same step.
    EXPECT_FALSE (first->XgetOptionFlagB());
    EXPECT_EQ (scheduler.XgetCombo().getText(), XgetUIText (721));

    // The controller asks 283.
    boxes.clear();
    answers = { 1 };
    // The first device is still the controller here, because moving the scheduler role left flag A
    // alone.
    pick (controller, XgetUIText (721));
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (283).toStdString() }));
    EXPECT_TRUE (second->XgetOptionFlagA());
    EXPECT_FALSE (first->XgetOptionFlagA());

    // A site manager with a scheduler in the project: refused with 286.
    second->XsetOptionFlagB (false);
    // Binding again brings the box back to text 269 after the direct setter; otherwise picking 721
    // would be no change.
    s.XsetDevice (second);
    auto* manager = new XHalvorinSMDevice();
    // Made with new and not by the factory, the manager is initialized by hand before it joins the
    // project.
    manager->XobjectInitialize();
    project->XaddChild (manager);
    boxes.clear();
    pick (scheduler, XgetUIText (721));
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (286).toStdString() }));
    EXPECT_FALSE (second->XgetOptionFlagB());
    EXPECT_EQ (scheduler.XgetCombo().getText(), XgetUIText (269));
}

TEST_F (DesignCards, sections_texts_and_heights)
{
    auto& s = screen();
    const struct
    {
        int model;
        bool scheduler, controller;
        // Height of the system section: 180 wherever the controller is shown, 105 for the
        // scheduler alone.
        int systemHeight;
    } rows[] {
        { bothRoles, true, true, 180 },
        { schedulerOnly, true, false, 105 },
        { controllerOnly, false, true, 180 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        auto* device = add (row.model);
        ASSERT_NE (device, nullptr);
        s.XsetDevice (device);
        EXPECT_EQ (s.XgetNumSlots(), 8);
        EXPECT_EQ (s.XgetCardSection().top, 80);
        EXPECT_EQ (s.XgetCardSection().height, 8 * 25 + 30);
        // The card section ends at 80 + 230 = 310, and the next one starts 10 below it.
        EXPECT_EQ (s.XgetDanteSection().top, 320);
        EXPECT_EQ (s.XgetSystemSection().top, 385);
        EXPECT_EQ (s.XgetSystemSection().height, row.systemHeight);
        // The total is the system section's end plus 10: 385 + 180 + 10 = 575, or 500 for the
        // scheduler-only model.
        EXPECT_EQ (s.getHeight(), 385 + row.systemHeight + 10);
        EXPECT_EQ (s.XgetSchedulerBox().XisVisible(), row.scheduler);
        EXPECT_EQ (s.XgetSchedulerText().isVisible(), row.scheduler);
        EXPECT_EQ (s.XgetControllerBox().XisVisible(), row.controller);
        EXPECT_EQ (s.XgetControllerText().isVisible(), row.controller);
        // Boxes: slot i at the card top + 25 (i + 1); the controller at top + 100, or top + 25 alone.
        EXPECT_EQ (s.XgetSlotBox (3).XgetCombo().getBounds(), juce::Rectangle<int> (195, 80 + 100, s.getWidth() - 265, 20));
        EXPECT_EQ (s.XgetDanteBox().XgetCombo().getY(), 345);
        // With the scheduler above it the controller box is at 385 + 100 = 485, alone at 385 + 25
        // = 410.
        if (row.controller)
            EXPECT_EQ (s.XgetControllerBox().XgetCombo().getY(), 385 + (row.scheduler ? 100 : 25));
        // The screen has a box for each of XNUM_SLOTS slots and hides those past the model's 8.
        for (int i = 0; i < DS::XNUM_SLOTS; ++i)
            EXPECT_EQ (s.XgetSlotBox (i).XisVisible(), i < 8) << i;
    }
    EXPECT_EQ (s.XgetExplanation().getText(), XgetMessageText (346));
    // The last bound model has no scheduler, so this text is read while hidden: binding changes
    // its visibility, not its content.
    EXPECT_EQ (s.XgetSchedulerText().getText(), XgetMessageText (347));
    EXPECT_EQ (s.XgetControllerText().getText(), XgetMessageText (348));
    EXPECT_EQ (s.XgetExplanation().getBounds(), juce::Rectangle<int> (20, 10, s.getWidth() - 40, 70));

    // No card option: the red notice and no box.
    auto* plain = add (noOptions);
    // The screen still shows the slots of the previous device, so this also proves that binding
    // hides them again.
    s.XsetDevice (plain);
    EXPECT_FALSE (s.XhasOptions());
    EXPECT_FALSE (s.XgetSlotBox (0).XisVisible());
    EXPECT_FALSE (s.XgetDanteBox().XisVisible());
    EXPECT_TRUE (hasColour (drawn (s), { 55, 22, 400, 15 }, DS::XRED));
    s.XsetDevice (nullptr);
    // Without a device the height shrinks to the 45 pixels of the notice.
    EXPECT_EQ (s.getHeight(), 45);
}

TEST_F (DesignCards, the_dialog_ok_ends_with_0_and_a_second_drop_shows_only_its_device)
{
    auto* first = add (bothRoles);
    auto* second = add (schedulerOnly);
    ASSERT_NE (second, nullptr);
    // One card in the first device only makes the two devices tell apart: slot 0 shows this card
    // for the first and "None" for the second.
    first->XsetSlotCard (0, cardIn);
    auto* dialog = DD::XgetInstance();
    EXPECT_EQ (dialog->getWidth(), 750);
    EXPECT_EQ (dialog->getHeight(), 760);
    EXPECT_EQ (dialog->XgetScrollWindow().getBounds(), juce::Rectangle<int> (0, 0, 750, 720));
    // The button is centred at x = 340 directly below the scroll window, and ends at 750 of the
    // 760 pixels.
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), juce::Rectangle<int> ((750 - 70) / 2, 720, 70, 30));

    dialog->XgetScreen().XsetDevice (first);
    EXPECT_EQ (dialog->XgetScreen().XgetSlotBox (0).XgetCombo().getText(), inText);
    dialog->XgetScreen().XsetDevice (second);
    auto& s = dialog->XgetScreen();
    EXPECT_EQ (s.XgetDevice(), static_cast<XBaseDevice*> (second));
    EXPECT_EQ (s.XgetSlotBox (0).XgetCombo().getText(), "None");
    EXPECT_FALSE (s.XgetControllerBox().XisVisible());
    pick (s.XgetSlotBox (0), outText);
    EXPECT_EQ (second->XgetSlotCardID (0), cardOut);
    // A pick after the second drop must reach only the new device; the first keeps its card.
    EXPECT_EQ (first->XgetSlotCardID (0), cardIn);

    // Launched as the project editor does: "Ok" ends the window with 0 (kind 2 to the receivers).
    struct Results : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int result) override { seen.push_back ({ id, result }); }
        std::vector<std::pair<int, int>> seen;
    } results;
    // Registered before the launch, so that the result cannot be missed.
    XaddModalDialogResultListener (&results);
    XlaunchDialogWindow (dialog, XgetUIText (674), true, false, 2);
    morixtest::settle();
    saveScreenshot (drawn (*dialog), "design_card_configuration.png");
    press (dialog->XgetOkButton());
    // The result arrives through the message loop, so the loop is run until it does, for two
    // seconds at most.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! results.seen.empty(); }, 2000));
    // results is a local object and has to leave the listener list before the test returns.
    XremoveModalDialogResultListener (&results);
    EXPECT_EQ (results.seen, (std::vector<std::pair<int, int>> { { 2, 0 } }));
}
