// The control page size dialog and the CAN panel configuration dialog, driven
// through their widgets in a window; message boxes answered from a script.
#include "LaunchedDialog.h"
#include "core/app/XDialogs.h"
#include "panels/XCANControllerContainer.h"
#include "panels/XControlPanelCANContainer.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/app/XAsyncCANPanelConfigDialog.h"
#include "ui/app/XAsyncControlPageSizeDialog.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XFontSizes.h"
#include <gtest/gtest.h>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using P = XAsyncControlPageSizeDialog;
    using C = XAsyncCANPanelConfigDialog;

    // Fixture that hosts one singleton dialog in a test window and takes the place of the user at
    // message boxes. Each box request is recorded in boxes and answered from answers, so a test
    // can script a reply and then check what was asked. Nothing is shown until a test calls
    // inWindow or launches the dialog itself.
    class ControlPageDialogsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The lambda captures this, so it must not outlive the fixture; TearDown takes it out
            // again.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r);
                // An unscripted box gets 1, which is also the Yes of the name question. A test
                // that wants No has to queue a 0.
                if (answers.empty())
                    return 1;
                // Each scripted answer serves one box, in the order the boxes come up.
                const int a = answers.front();
                answers.pop_front();
                return a;
            });
        }

        void TearDown() override
        {
            // The order matters. The window only borrows the dialog, which belongs to its
            // singleton, so the window goes before the dialogs are destroyed. The responder goes
            // last, so that a box raised during the release would still be answered by the script.
            window.reset();
            XdestroyAllDialogs();
            XDialogs::XresetResponder();
        }

        // Puts the dialog in the window on the first call of a test. Later calls only settle the
        // message loop, so a second, different dialog would be returned without being added: use
        // one dialog per test.
        template <class Dialog>
        Dialog& inWindow (Dialog& d)
        {
            if (window == nullptr)
            {
                // With the dialog at (0, 0) its own coordinates are also those of the window,
                // which the pixel check in the CAN layout test relies on.
                window = std::make_unique<morixtest::TestWindow> (600, 400);
                d.setTopLeftPosition (0, 0);
                window->add (d);
            }
            morixtest::settle();
            return d;
        }

        // Types the text into the editor and ends with the key (Return or Escape),
        // or with a focus loss when no key is given.
        void typeInto (juce::TextEditor& editor, const juce::String& text, std::optional<juce::KeyPress> key)
        {
            // A failed ASSERT leaves only this helper, not the test that called it. The caller
            // goes on and then fails at its own checks.
            ASSERT_TRUE (window->focus (editor));
            // The whole text is replaced in one step, with a change notification, instead of being
            // typed key by key.
            editor.setText (text, true);
            // The editor posts its change message, so the loop runs once before the key or the
            // focus loss ends the input.
            morixtest::settle();
            if (key.has_value())
                window->pressAndSettle (*key);
            else
                window->unfocus();
        }

        // Grows over the whole test; checks on its size count from the start unless the test
        // clears it.
        std::vector<XDialogs::Request> boxes;
        // Replies still to be given, the next one in front.
        std::deque<int> answers;
        // Null until inWindow is called; typeInto needs it to be set.
        std::unique_ptr<morixtest::TestWindow> window;
        const juce::KeyPress returnKey { juce::KeyPress::returnKey };
        const juce::KeyPress escapeKey { juce::KeyPress::escapeKey };
    };

    // Three presets, the second 1024 x 768.
    struct Presets
    {
        // The three lists are parallel: index i describes one preset, whose combo box item id is i
        // + 1. Index 1, 1024 x 768, is therefore item 2.
        juce::StringArray names { "Small", "XGA", "Full HD" };
        juce::Array<int> widths { 800, 1024, 1920 };
        juce::Array<int> heights { 600, 768, 1080 };
    };

    // Adds a panel with the given bus id to the controller and returns a plain pointer for the
    // test to use. The tests never delete it; after XaddChild it is the controller's child.
    XControlPanelCANContainer* canPanel (XCANControllerContainer& controller, const juce::String& name, juce::uint8 busId,
                                         const juce::String& resource)
    {
        auto* panel = new XControlPanelCANContainer();
        panel->XsetName (name);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE (panel->XsetBusID (busId));
        panel->XsetResource (resource);
        controller.XaddChild (panel);
        return panel;
    }
}

// --- page size ---------------------------------------------------------------------------------

TEST_F (ControlPageDialogsTest, page_size_layout_and_texts)
{
    auto& d = inWindow (*P::XgetInstance());
    // Asking again must give the object already in the window, not a new one.
    EXPECT_EQ (P::XgetInstance(), &d);
    EXPECT_EQ (d.getWidth(), 400);
    EXPECT_EQ (d.getHeight(), 180);
    // c = min(400, 340) = 340, x = 30, q = 85
    EXPECT_EQ (d.XgetTitleLabel().getBounds(), juce::Rectangle<int> (30, 20, 340, 20));
    // The content is centred: x = (400 - 340) / 2 = 30. The four fields below share it equally, q
    // = 340 / 4 = 85, and so start at 30, 115, 200 and 285.
    EXPECT_EQ (d.XgetComboBox().getBounds(), juce::Rectangle<int> (30, 45, 340, 20));
    EXPECT_EQ (d.XgetWidthLabel().getBounds(), juce::Rectangle<int> (30, 85, 85, 20));
    EXPECT_EQ (d.XgetWidthEditor().getBounds(), juce::Rectangle<int> (115, 85, 85, 20));
    EXPECT_EQ (d.XgetHeightLabel().getBounds(), juce::Rectangle<int> (200, 85, 85, 20));
    EXPECT_EQ (d.XgetHeightEditor().getBounds(), juce::Rectangle<int> (285, 85, 85, 20));
    // The buttons keep fixed offsets from the middle and the bottom: 200 - 110 = 90, 200 + 40 =
    // 240 and 180 - 40 = 140.
    EXPECT_EQ (d.XgetOkButton().getBounds(), juce::Rectangle<int> (90, 140, 70, 30));
    EXPECT_EQ (d.XgetCancelButton().getBounds(), juce::Rectangle<int> (240, 140, 70, 30));
    // Captions are compared with the text table by id, so a reworded entry does not break the
    // test.
    EXPECT_EQ (d.XgetTitleLabel().getText(), XgetUIText (423));
    EXPECT_EQ (d.XgetWidthLabel().getText(), XgetUIText (118));
    EXPECT_EQ (d.XgetHeightLabel().getText(), XgetUIText (119));
    EXPECT_EQ (d.XgetOkButton().getButtonText(), XgetUIText (79));
    EXPECT_EQ (d.XgetCancelButton().getButtonText(), XgetUIText (80));

    // A wide content: c stays 400.
    d.setSize (800, 200);
    // Now x = (800 - 400) / 2 = 200 and q = 100, so the height editor starts at 200 + 3 * 100 =
    // 500.
    EXPECT_EQ (d.XgetComboBox().getBounds(), juce::Rectangle<int> (200, 45, 400, 20));
    EXPECT_EQ (d.XgetHeightEditor().getBounds(), juce::Rectangle<int> (500, 85, 100, 20));
    // Same offsets as before: 400 - 110 = 290 and 200 - 40 = 160.
    EXPECT_EQ (d.XgetOkButton().getBounds(), juce::Rectangle<int> (290, 160, 70, 30));
}

TEST_F (ControlPageDialogsTest, page_sizes_select_their_preset_or_custom_mode)
{
    Presets p;
    // The empty entry stands at index 1, so item id 2 must be missing while "Full HD" keeps id 3:
    // ids follow the list index, not the position in the combo box.
    juce::StringArray withEmptyName { "Small", "", "Full HD" };
    auto& d = inWindow (*P::XgetInstance());
    const juce::Colour editable (XBaseDialog::XEDITABLE_FIELD_COLOUR), readOnly (XBaseDialog::XREADONLY_FIELD_COLOUR);
    const struct
    {
        const char* what;
        // The size to show and the number of presets claimed, which may differ from the length of
        // the lists.
        int width, height, n;
        const juce::StringArray* names;
        bool customAllowed;
        // The ids expected in the combo box, in order. 10000 is the custom entry, which comes
        // after the presets.
        std::vector<int> itemIds;
        // 0 means that nothing is selected, as usual for a juce::ComboBox.
        int selectedId;
        bool custom;
    } rows[] = {
        { "second preset", 1024, 768, 3, &p.names, true, { 1, 2, 3, 10000 }, 2, false },
        { "no preset of that size", 640, 480, 3, &p.names, true, { 1, 2, 3, 10000 }, 10000, true },
        { "no preset, no custom", 640, 480, 3, &p.names, false, { 1, 2, 3 }, 0, false },
        { "empty name skipped", 1920, 1080, 3, &withEmptyName, false, { 1, 3 }, 3, false },
        { "n = 0 with custom: combo untouched", 300, 400, 0, &p.names, true, { 1, 3 }, 3, true },
        { "n = 0 without custom: emptied", 300, 400, 0, &p.names, false, {}, 0, false },
        { "n beyond the lists", 1920, 1080, 7, &p.names, true, { 1, 2, 3, 10000 }, 3, false },
    };
    // The rows run in order on one dialog and build on each other. The row with n = 0 and custom
    // allowed expects ids 1 and 3 with 3 selected, which is what the row before it left behind, so
    // rows must not be moved or removed singly.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        d.XsetPageSizes (row.width, row.height, row.n, *row.names, p.widths, p.heights, row.customAllowed);
        std::vector<int> ids;
        for (int i = 0; i < d.XgetComboBox().getNumItems(); ++i)
            ids.push_back (d.XgetComboBox().getItemId (i));
        EXPECT_EQ (ids, row.itemIds);
        EXPECT_EQ (d.XgetComboBox().getSelectedId(), row.selectedId);
        EXPECT_EQ (d.XisCustomMode(), row.custom);
        // Both editors follow custom mode together, in enablement and in colour.
        for (auto* editor : { &d.XgetWidthEditor(), &d.XgetHeightEditor() })
        {
            EXPECT_EQ (editor->isEnabled(), row.custom);
            EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), row.custom ? editable : readOnly);
        }
        // The size passed in is shown and returned even if no preset has it and custom mode is
        // off, as with 640 x 480 in the third row.
        EXPECT_EQ (d.XgetWidthEditor().getText(), juce::String (row.width));
        EXPECT_EQ (d.XgetHeightEditor().getText(), juce::String (row.height));
        // Started at -1, a value no row expects, so that an output left unwritten would be
        // noticed.
        int w = -1, h = -1;
        d.XgetPageSize (w, h);
        EXPECT_EQ (w, row.width);
        EXPECT_EQ (h, row.height);
    }
    // Index 3 exists because the last row left three presets plus the custom entry.
    EXPECT_EQ (d.XgetComboBox().getItemText (3), XgetUIText (424));
}

TEST_F (ControlPageDialogsTest, choosing_in_the_combo_box_takes_the_preset_or_opens_the_editors)
{
    Presets p;
    auto& d = inWindow (*P::XgetInstance());
    d.XsetPageSizes (1024, 768, 3, p.names, p.widths, p.heights, true);
    // The synchronous notification runs the dialog's handler before the next line checks its
    // effect.
    d.XgetComboBox().setSelectedId (10000, juce::sendNotificationSync);
    EXPECT_TRUE (d.XisCustomMode());
    EXPECT_TRUE (d.XgetWidthEditor().isEnabled());
    // Opening the editors keeps the size of the preset as the starting value.
    EXPECT_EQ (d.XgetWidthEditor().getText(), "1024");

    d.XgetComboBox().setSelectedId (3, juce::sendNotificationSync);
    // Going back to a preset closes the editors and overwrites both texts: item 3 is index 2, 1920
    // x 1080.
    EXPECT_FALSE (d.XisCustomMode());
    EXPECT_FALSE (d.XgetHeightEditor().isEnabled());
    EXPECT_EQ (d.XgetWidthEditor().getText(), "1920");
    EXPECT_EQ (d.XgetHeightEditor().getText(), "1080");
    int w = 0, h = 0;
    d.XgetPageSize (w, h);
    EXPECT_EQ (w, 1920);
    EXPECT_EQ (h, 1080);
}

TEST_F (ControlPageDialogsTest, typed_sizes_are_kept_within_200_to_3000_and_anything_else_reverts)
{
    Presets p;
    auto& d = inWindow (*P::XgetInstance());
    // The dialog is prepared inside the body, so the typed rows start from a known size whatever
    // happened before.
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        // No preset is 640 x 480, so the dialog opens in custom mode; otherwise the editors would
        // be disabled and could not be typed into.
        d.XsetPageSizes (640, 480, 3, p.names, p.widths, p.heights, true);
        const struct
        {
            const char* typed;
            bool returnKey;     // else focus loss
            const char* shown;
        } rows[] = {
            { "199", true, "640" }, { "3001", true, "640" }, { "abc", true, "640" }, { "", true, "640" },
            { "12a0", true, "640" }, { "-300", true, "640" }, { "99999999999999999999", true, "640" },
            { "200", true, "200" }, { "3000", true, "3000" }, { "0300", false, "300" }, { "2500", false, "2500" },
        };
        // The rows share one dialog. The first seven are refused and must leave 640 standing,
        // among them "12a0", which is not read as 12, and a number too long for an int. After that
        // each accepted value replaces the last, and "0300" is shown without its leading zero.
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.typed);
            typeInto (d.XgetWidthEditor(), row.typed, row.returnKey ? std::optional<juce::KeyPress> (returnKey) : std::nullopt);
            EXPECT_EQ (d.XgetWidthEditor().getText(), row.shown);
            int w = 0, h = 0;
            d.XgetPageSize (w, h);
            // The stored width must agree with the shown one, while the height stays untouched by
            // edits of the width.
            EXPECT_EQ (w, juce::String (row.shown).getIntValue());
            EXPECT_EQ (h, 480);
        }
        // The height editor alike; Escape shows the current value again.
        typeInto (d.XgetHeightEditor(), "900", returnKey);
        // 1200 lies within the range, so only Escape can be the reason that 900 comes back.
        typeInto (d.XgetHeightEditor(), "1200", escapeKey);
        EXPECT_EQ (d.XgetHeightEditor().getText(), "900");
        int w = 0, h = 0;
        d.XgetPageSize (w, h);
        EXPECT_EQ (h, 900);
    });
    EXPECT_TRUE (steady);
}

TEST_F (ControlPageDialogsTest, page_size_ok_ends_with_zero_and_cancel_with_one_and_no_size)
{
    Presets p;
    // No test window here: launchAndAct shows the dialog and reports the result it ended with.
    auto* d = P::XgetInstance();
    d->XsetPageSizes (1024, 768, 3, p.names, p.widths, p.heights, true);
    const auto ok = dialogtest::launchAndAct (d, 4, [&] { d->XgetOkButton().triggerClick(); });
    EXPECT_EQ (ok.result, 0);
    // The size is read after the dialog has closed, as a caller would do on result 0.
    int w = 0, h = 0;
    d->XgetPageSize (w, h);
    EXPECT_EQ (w, 1024);
    EXPECT_EQ (h, 768);
    // Launched again without preparing it, so the dialog still holds 1024 x 768 until Cancel drops
    // that size.
    const auto cancel = dialogtest::launchAndAct (d, 4, [&] { d->XgetCancelButton().triggerClick(); });
    EXPECT_EQ (cancel.result, 1);
    // w and h still hold 1024 and 768 from above, so the zeros can only come from this call.
    d->XgetPageSize (w, h);
    EXPECT_EQ (w, 0);
    EXPECT_EQ (h, 0);
}

// --- CAN panel ---------------------------------------------------------------------------------

TEST_F (ControlPageDialogsTest, a_new_can_panel_starts_at_the_first_free_bus_id)
{
    auto& d = inWindow (*C::XgetInstance());
    const struct
    {
        // With 4 panels, bus ids 0 to 3 are in use and 4 is the first free one, which is item 5.
        // With 16 none is left: the dialog reports 99 and selects nothing.
        int taken;
        int busId;
        int itemId;
    } rows[] = { { 0, 0, 1 }, { 4, 4, 5 }, { 16, 99, 0 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.taken);
        // A fresh controller for each row, so that the panels of one row do not take bus ids in
        // the next.
        XCANControllerContainer controller;
        for (int i = 0; i < row.taken; ++i)
            canPanel (controller, "P" + juce::String (i), (juce::uint8) i, "CAN_S4_xml");
        d.XsetPanel (&controller, nullptr, "CAN Panel");
        EXPECT_EQ (d.XgetNameEditor().getText(), "CAN Panel");
        EXPECT_TRUE (d.XgetTypeComboBox().isEnabled());
        EXPECT_EQ (d.XgetTypeComboBox().getSelectedId(), 1);
        EXPECT_EQ (d.XgetBusIDComboBox().getSelectedId(), row.itemId);
        // With no item selected the box is expected to be empty, not to show 99.
        EXPECT_EQ (d.XgetBusIDComboBox().getText(), row.itemId != 0 ? juce::String (row.busId) : juce::String());
        juce::String name, resource;
        juce::uint8 busId = 0;
        d.XgetPanelSettings (name, resource, busId);
        EXPECT_EQ (name, "CAN Panel");
        // The template that belongs to type 1, which a new panel starts with.
        EXPECT_EQ (resource, "CAN_S4K1_xml");
        EXPECT_EQ ((int) busId, row.busId);
        // The dialog outlives this controller, so it is detached before the controller goes out of
        // scope.
        d.XsetPanel (nullptr, nullptr, {});
    }
}

TEST_F (ControlPageDialogsTest, the_type_table_names_the_templates)
{
    auto& d = inWindow (*C::XgetInstance());
    XCANControllerContainer controller;
    d.XsetPanel (&controller, nullptr, "New");
    const struct
    {
        int id;
        const char* text;
        const char* resource;
    } rows[] = { { 1, "4 Buttons 1 Knob", "CAN_S4K1_xml" }, { 2, "4 Buttons", "CAN_S4_xml" }, { 3, "1 Knob", "CAN_K1_xml" } };
    // Fatal, because the loop below asks for items by index.
    ASSERT_EQ (d.XgetTypeComboBox().getNumItems(), 3);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (rows[i].text);
        EXPECT_EQ (d.XgetTypeComboBox().getItemId ((int) i), rows[i].id);
        EXPECT_EQ (d.XgetTypeComboBox().getItemText ((int) i), rows[i].text);
        // Type 1 is already selected in the first round, so selecting it changes nothing; its
        // resource must have been set by XsetPanel. The other two rounds go through the change
        // handler.
        d.XgetTypeComboBox().setSelectedId (rows[i].id, juce::sendNotificationSync);
        EXPECT_EQ (d.XgetResource(), rows[i].resource);
    }
    ASSERT_EQ (d.XgetBusIDComboBox().getNumItems(), 16);
    for (int i = 0; i < 16; ++i)
    {
        // Item ids are the bus id plus one, because 0 is a valid bus id but means no selection in
        // a juce::ComboBox.
        EXPECT_EQ (d.XgetBusIDComboBox().getItemId (i), i + 1);
        EXPECT_EQ (d.XgetBusIDComboBox().getItemText (i), juce::String (i));
    }
}

TEST_F (ControlPageDialogsTest, editing_a_panel_shows_it_without_its_suffix_and_keeps_its_type)
{
    auto& d = inWindow (*C::XgetInstance());
    XCANControllerContainer controller;
    canPanel (controller, "Lobby", 2, "CAN_S4K1_xml");
    // Two panels are needed: the one being edited and another whose bus id 2 can be asked for
    // below.
    auto* edited = canPanel (controller, "Stage", 7, "CAN_K1_xml");
    // The premise of the test: the full name carries the bus id as a suffix, which the dialog has
    // to strip.
    ASSERT_EQ (edited->XgetName(), "Stage (ID:7)");
    // The name passed here counts only for a new panel; the edited one supplies its own.
    d.XsetPanel (&controller, edited, "ignored");
    EXPECT_EQ (d.XgetNameEditor().getText(), "Stage");
    // The type of an existing panel is shown but cannot be changed.
    EXPECT_FALSE (d.XgetTypeComboBox().isEnabled());
    EXPECT_EQ (d.XgetTypeComboBox().getSelectedId(), 3);
    EXPECT_EQ (d.XgetBusIDComboBox().getSelectedId(), 8);
    juce::String name, resource;
    juce::uint8 busId = 0;
    d.XgetPanelSettings (name, resource, busId);
    EXPECT_EQ (name, "Stage");
    EXPECT_EQ (resource, "CAN_K1_xml");
    EXPECT_EQ (busId, 7);

    // A taken bus id: message 428, the previous choice selected again.
    window->click (d.XgetBusIDComboBox());   // nothing chosen by the click alone
    // Item 3 is bus id 2, which belongs to "Lobby".
    d.XgetBusIDComboBox().setSelectedId (3, juce::sendNotificationSync);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].kind, XDialogs::Kind::info);
    EXPECT_EQ (boxes[0].message, XgetMessageText (428));
    // Both the combo box and the stored id must fall back, or the dialog would show one bus id and
    // return another.
    EXPECT_EQ (d.XgetBusIDComboBox().getSelectedId(), 8);
    EXPECT_EQ (d.XgetBusID(), 7);
    // A free one is taken.
    d.XgetBusIDComboBox().setSelectedId (10, juce::sendNotificationSync);
    // Item 10 is bus id 9, used by neither panel, so it is stored without another box.
    EXPECT_EQ (d.XgetBusID(), 9);
    EXPECT_EQ (boxes.size(), 1u);
}

TEST_F (ControlPageDialogsTest, a_name_in_use_is_answered_with_the_suggestion)
{
    auto& d = inWindow (*C::XgetInstance());
    XCANControllerContainer controller;
    controller.XcreateRegistries (true, false);
    canPanel (controller, "Lobby", 2, "CAN_S4K1_xml");
    // The name in use is the full one with its suffix, so that is what has to be typed to provoke
    // the question. The suggestion is taken from the controller and not written out.
    auto taken = controller.XgetUniqueName ("Lobby (ID:2)");
    // If the controller did not regard the name as used, no question would come and the checks
    // below would mean nothing.
    ASSERT_NE (taken, "Lobby (ID:2)");
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        // Box counts in the body start from zero.
        boxes.clear();
        d.XsetPanel (&controller, nullptr, "CAN Panel");
        // A free name is stored at once.
        typeInto (d.XgetNameEditor(), "Foyer", returnKey);
        EXPECT_TRUE (boxes.empty());
        EXPECT_EQ (d.XgetName(), "Foyer");

        // Yes: the suggestion is stored; the editor keeps the typed text.
        answers = { 1 };
        // Return commits the name, the question comes up and the queued 1 accepts the suggestion.
        typeInto (d.XgetNameEditor(), "Lobby (ID:2)", returnKey);
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].kind, XDialogs::Kind::question);
        EXPECT_EQ (boxes[0].message, XgetMessageText (121) + taken);
        EXPECT_EQ (d.XgetName(), taken);
        // Here the editor and the stored name differ on purpose; XgetName is the one that counts.
        EXPECT_EQ (d.XgetNameEditor().getText(), "Lobby (ID:2)");

        // No: the stored name comes back into the editor.
        answers = { 0 };
        // Prepared afresh, because the step before stored the suggestion and "CAN Panel" has to be
        // the stored name again.
        d.XsetPanel (&controller, nullptr, "CAN Panel");
        // This time the focus loss commits the name. Only one 0 is queued, so a second question
        // would get the default 1 and store the suggestion.
        typeInto (d.XgetNameEditor(), "Lobby (ID:2)", std::nullopt);
        EXPECT_EQ (d.XgetName(), "CAN Panel");
        EXPECT_EQ (d.XgetNameEditor().getText(), "CAN Panel");

        // Escape shows the stored name again without asking.
        const auto before = boxes.size();
        typeInto (d.XgetNameEditor(), "Draft", escapeKey);
        EXPECT_EQ (d.XgetNameEditor().getText(), "CAN Panel");
        EXPECT_EQ (boxes.size(), before);
        // Losing the focus is also a way to commit, so it happens here while the controller still
        // exists.
        window->unfocus();
    });
    EXPECT_TRUE (steady);
}

TEST_F (ControlPageDialogsTest, can_layout_painted_captions_and_results)
{
    auto& d = inWindow (*C::XgetInstance());
    XCANControllerContainer controller;
    d.XsetPanel (&controller, nullptr, "CAN Panel");
    EXPECT_EQ (d.getWidth(), 500);
    EXPECT_EQ (d.getHeight(), 280);
    // The fields end where the 350 wide title box ends: 225 + 200 = 75 + 350 = 425. Rows are 25
    // apart.
    EXPECT_EQ (d.XgetNameEditor().getBounds(), juce::Rectangle<int> (225, 70, 200, 20));
    EXPECT_EQ (d.XgetTypeComboBox().getBounds(), juce::Rectangle<int> (225, 95, 200, 20));
    EXPECT_EQ (d.XgetBusIDComboBox().getBounds(), juce::Rectangle<int> (225, 120, 200, 20));
    EXPECT_EQ (d.XgetOkButton().getBounds(), juce::Rectangle<int> (140, 240, 70, 30));
    EXPECT_EQ (d.XgetCancelButton().getBounds(), juce::Rectangle<int> (290, 240, 70, 30));

    // These captions are painted and are no child components, so their layout is checked through
    // this list and their drawing through the pixels below.
    const auto texts = C::XgetPaintedTexts (500);
    const struct
    {
        int id;
        juce::Rectangle<int> area;
        bool centred;
        float height;
    } rows[] = {
        { 869, { 75, 20, 350, 20 }, true, XBaseDialog::XgetStandardFontHeight() },
        { 114, { 75, 70, 120, 20 }, false, XFontSizes::XgetFontSizes().height15 },
        { 115, { 75, 95, 120, 20 }, false, XFontSizes::XgetFontSizes().height15 },
        { 870, { 75, 120, 120, 20 }, false, XFontSizes::XgetFontSizes().height15 },
    };
    // Fatal, since the loop indexes the list up to 3.
    ASSERT_EQ (texts.size(), 4u);
    const auto image = window->snapshot();
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (rows[i].id);
        EXPECT_EQ (texts[i].text, XgetUIText (rows[i].id));
        EXPECT_EQ (texts[i].area, rows[i].area);
        EXPECT_EQ (texts[i].justification,
                   rows[i].centred ? juce::Justification (juce::Justification::centred) : juce::Justification (juce::Justification::centredRight));
        // Exact comparison of floats is fine here, as both sides should be the same constant and
        // not a computed value.
        EXPECT_EQ (texts[i].fontHeight, rows[i].height);
        // Drawn: dark pixels inside the box, on the dialog's grey.
        int dark = 0;
        const auto a = rows[i].area;
        for (int y = a.getY(); y < a.getBottom(); ++y)
            for (int x = a.getX(); x < a.getRight(); ++x)
                dark += image.getPixelAt (x, y).getBrightness() < 0.3f ? 1 : 0;
        // A low bar out of 120 * 20 = 2400 pixels for a caption: it proves that something was
        // drawn without depending on the font.
        EXPECT_GT (dark, 10);
    }

    // The launches come last, after every check that needs the dialog in the test window.
    const auto ok = dialogtest::launchAndAct (&d, 5, [&] { d.XgetOkButton().triggerClick(); });
    EXPECT_EQ (ok.result, 0);
    const auto cancel = dialogtest::launchAndAct (&d, 5, [&] { d.XgetCancelButton().triggerClick(); });
    EXPECT_EQ (cancel.result, 1);
    // Unlike the page size dialog, which returns 0 x 0 after Cancel, this one keeps its name; a
    // caller has to go by the result.
    EXPECT_EQ (d.XgetName(), "CAN Panel");
}
