// The control views' popup menu: which items show for which control and
// state, what each action does, the dialog results, and the preset copy and
// removal of an offline control.
#include "PanelViewsFixture.h"
#include "core/app/XSystemSettings.h"
#include "records/XUniqueName.h"
#include "ui/app/XConsoleNewPresetDialog.h"
#include "ui/panelviews/XControlViewDialogs.h"
#include "ui/panelviews/XGUIControlLedComponent.h"
#include "ui/panelviews/XGUIControlMeterComponent.h"
#include "ui/protocolconfig/XConsole3rdPartyControlConfigDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyScreen.h"
#include "ui/protocolconfig/XConsoleGenericControlDialog.h"
#include "ui/protocolconfig/XConsoleNativeControlStringDialog.h"

namespace guicontrolmenutest
{

using namespace panelviewtest;

namespace
{
    // Builds a whole expected log entry: the level name padded to seven characters, a bar, then
    // the text. The tests compare it for equality with what lines() returns, so the padding has to
    // match exactly.
    std::string debugLine (const juce::String& text) { return ("DEBUG  |" + text).toStdString(); }
    std::string errorLine (const juce::String& text) { return ("ERROR  |" + text).toStdString(); }

    // These texts are compared for equality with the menu's items, so a change of wording in the
    // view has to be repeated here.
    const juce::String submenuText = "Save Module Parameters to Preset ...";
    const juce::String newPresetText = "Create New Preset ...";
    const juce::String removeText = "Remove from Current Preset";
    const juce::String createNameText = "Create 3rd Party Control Object Name";
    const juce::String removeNameText = "Remove 3rd Party Control Object Name";

    // Sets two flags of the shared settings object for one scope and puts the earlier values back
    // at its end. The destructor also runs when an ASSERT leaves the test body early, so a failing
    // row does not pass its flags on to later tests.
    struct SettingsFlags
    {
        SettingsFlags (bool native, bool super)
        {
            // The old values are read before the new ones are written; in the other order the
            // destructor would restore the test's own values.
            auto& s = XSystemSettings::XgetSystemSettings();
            savedNative = s.nativeControlText.load();
            savedSuper = s.superUser.load();
            s.nativeControlText = native;
            s.superUser = super;
        }
        ~SettingsFlags()
        {
            auto& s = XSystemSettings::XgetSystemSettings();
            s.nativeControlText = savedNative;
            s.superUser = savedSuper;
        }
        bool savedNative, savedSuper;
    };

    // Records the property rows given to it.
    struct Rows : XPropertyListInterface
    {
        // Keeps the id and the value as text, in the order of arrival. The bool is dropped, as the
        // tests here do not look at it.
        void XaddProperty (int id, bool, const juce::var& value) override { rows.push_back ({ id, value.toString() }); }
        // Linear search by id; an empty list gives false.
        bool has (int id) const
        {
            for (auto& r : rows)
                if (r.first == id)
                    return true;
            return false;
        }
        std::vector<std::pair<int, juce::String>> rows;
    };

    // Shared set-up for the menu tests. The binding is a fixture member while the views are locals
    // of the test bodies, so a view is destroyed before the control it points to.
    class ControlMenu : public PanelViewsTest
    {
    protected:
        void SetUp() override
        {
            PanelViewsTest::SetUp();
            binding.control.XsetBounds (100, 100, 80, 60);
            canvas.acting = true;
        }

        // The offline own-DSP control of the binding, its view in the
        // operating mode, selected alone.
        std::unique_ptr<XGUIControlComponent> boundView (int ids = 1)
        {
            // The binding comes first, so the view is created on a control that already has its
            // parameter ids and module. The ids argument says how many parameters the control
            // gets; with 2, only some of the menu is offered.
            binding.bind (ids);
            auto view = addedView<XGUIControlComponent> (&binding.control, canvas);
            view->XsetDisplayMode (1, true);
            // The selection stores the bare pointer and does not own the view. A test that
            // destroys the view earlier than the canvas must not use the selection afterwards.
            canvas.selection.add (view.get());
            return view;
        }

        // Fills a fresh menu and returns its items as comparable values. The optional flag
        // receives the result of XfillPopupMenu, which the tests expect to be true exactly when at
        // least one item was added.
        static std::vector<Item> menuOf (XGUIControlComponent& view, bool* filled = nullptr)
        {
            juce::PopupMenu menu;
            const bool result = view.XfillPopupMenu (menu);
            if (filled != nullptr)
                *filled = result;
            return itemsOf (menu);
        }

        OfflineBinding binding;
        ScriptedBoxes boxes;
    };
}

TEST_F (ControlMenu, design_mode_offers_the_edit_items_on_an_editable_canvas_and_model)
{
    const struct
    {
        bool canvasEditable, modelNonEditable;
        std::vector<int> ids;
    } rows[] = {
        { true, false, { 41, 40, 42, 43 } },
        { false, false, {} },
        { true, true, {} },
    };
    for (const auto& row : rows)
    {
        Control control;
        control.XsetNonEditable (row.modelNonEditable);
        auto view = addedView<XGUIControlComponent> (&control, canvas);
        // The view first goes to operating mode, so that the next call is a real change from mode
        // 1 to mode 0, with the canvas's editable flag passed along.
        view->XsetDisplayMode (1, true);
        view->XsetDisplayMode (0, row.canvasEditable);
        bool filled = false;
        const auto items = menuOf (*view, &filled);
        // idsOf leaves out the separator: the full list checked below has five entries, one of
        // them with id 0, while the ids are four.
        EXPECT_EQ (idsOf (items), row.ids);
        EXPECT_EQ (filled, ! row.ids.empty());
        if (! row.ids.empty())
            EXPECT_EQ (items, (std::vector<Item> { { 41, "Copy", true, false }, { 40, "Delete", true, false }, { 0, {}, false, false },
                                                   { 42, "Move to Top", true, false }, { 43, "Move to Back", true, false } }));
    }
}

// Each row builds a control in one state and lists the item ids expected, in menu order. Id -1 is
// the entry that opens the preset submenu, 200 plus the slot is a named preset, 401 creates a new
// one, and 95 to 101 are the fixed actions. The members after expected have defaults, so a row
// names them only where it differs.
TEST_F (ControlMenu, operating_mode_items_follow_the_control_and_its_state)
{
    const int key = levelKey();
    const struct
    {
        const char* name;
        int dspType = 1;
        int processorType = 0;
        int ids = 1;
        int selected = 1;
        bool online = false;
        bool nativeSetting = false;
        int kind = XControlBaseComponent::XKIND_OWN_DSP;
        std::vector<std::pair<int, const char*>> named;
        std::vector<int> holding;   // presets that hold the parameter
        // 1000 means that no preset is current; it lies beyond the highest slot, 199.
        int current = 1000;
        const char* thirdPartyName = nullptr;
        std::vector<int> expected;
        int parameter = 1;       // 2: kept out of presets; 5: not for outside control
        bool inModule = true;    // the module holds a value of the parameter
        int mode = 1;
    } rows[] = {
        { "dsp 1, two named slots, none current", 1, 0, 1, 1, false, false, 1, { { 0, "Morning" }, { 5, "Evening" } }, { 5 }, 1000, nullptr,
          { -1, 200, 205, 401, 95, 96, 98, 100, 101 } },
        { "named for outside control", 1, 0, 1, 1, false, false, 1, { { 5, "Evening" } }, {}, 5, "Hall",
          { -1, 205, 401, 95, 97, 98, 100, 101 } },
        { "dsp 0: slots up to 70, no target rows", 0, 0, 1, 1, false, false, 1, { { 0, "A" }, { 69, "B" }, { 70, "C" } }, {}, 1000, nullptr,
          { -1, 200, 269, 401, 95, 96, 98 } },
        { "two views selected", 1, 0, 1, 2, false, false, 1, { { 1, "A" } }, {}, 1000, nullptr, { -1, 201, 401, 95 } },
        { "two parameter ids", 1, 0, 2, 1, false, false, 1, {}, {}, 1000, nullptr, { -1, 401, 95 } },
        { "processor type 1", 1, 1, 1, 1, false, false, 1, {}, {}, 1000, nullptr, { -1, 401, 95 } },
        { "online with the setting", 1, 0, 1, 1, true, true, 1, { { 0, "A" } }, {}, 1000, nullptr, { 99 } },
        { "online without the setting", 1, 0, 1, 1, true, false, 1, {}, {}, 1000, nullptr, {} },
        { "online, two selected", 1, 0, 1, 2, true, true, 1, {}, {}, 1000, nullptr, {} },
        { "generic binding", 1, 0, 1, 1, false, true, XControlBaseComponent::XKIND_GENERIC, { { 0, "A" } }, {}, 1000, nullptr, {} },
        { "parameter kept out of presets", 1, 0, 1, 1, false, false, 1, { { 0, "A" } }, {}, 1000, nullptr, {}, 2 },
        { "parameter not for outside control", 1, 0, 1, 1, false, false, 1, { { 0, "A" } }, {}, 1000, nullptr, { -1, 200, 401, 95 }, 5 },
        { "parameter not in the module", 1, 0, 1, 1, false, false, 1, { { 0, "A" } }, {}, 1000, nullptr, { -1, 200, 401, 95 }, 1, false },
        { "design mode: the edit items only", 1, 0, 1, 1, false, true, 1, { { 0, "A" } }, { 0 }, 0, "Hall", { 41, 40, 42, 43 }, 1, true, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SettingsFlags flags (row.nativeSetting, false);
        // A new binding for each row keeps values, preset names and outside names of one row out
        // of the next.
        OfflineBinding b;
        for (int i = 0; i < row.ids; ++i)
        {
            auto id = levelId (i, row.parameter, row.dspType, "GAIN___A", row.processorType);
            ASSERT_TRUE (b.control.XaddDSPParameterID (id));
        }
        // All the set-up runs in data mode 0, the offline one. The row's own mode is applied
        // further down, once values, presets and names are in place, so an online row starts from
        // the same data as an offline one.
        b.control.XsetDataValueMode (0);
        b.control.XbindModuleObject (&b.module);
        // Without this value the parameter is unknown to the module, and the row for that case
        // expects items 96 to 101 to be missing while the preset items stay.
        if (row.inModule)
            ASSERT_TRUE (b.module.XsetCurrentValueByKey (levelKey (0, row.parameter), -35));
        for (auto& [slot, name] : row.named)
            ASSERT_TRUE (b.presets().XaddProjectPresetData (slot, name, true));
        // The address is written out here and does not follow row.parameter, so rows that use
        // another parameter leave holding empty.
        for (int slot : row.holding)
            ASSERT_TRUE (b.module.XsetPresetValue (slot, 3, 0, 0, 1, -35));
        b.presets().XsetLastOfflinePreset ((juce::uint16) row.current);
        XUniqueName registry;
        int count = 0;
        if (row.thirdPartyName != nullptr)
        {
            // The list is created before a name is added to it. With a name present the menu
            // offers 97, to change it, in place of 96, to create it.
            b.module.XcreateThirdPartyList();
            ASSERT_TRUE (b.module.XaddThirdPartyControl (key, row.thirdPartyName, registry, count));
        }
        b.control.XsetDataValueMode (row.online ? 1 : 0);
        // Replaces the kind that the binding steps left, which lets a row show a generic control
        // on otherwise identical data.
        b.control.putBindingKind (row.kind);
        b.control.XsetBounds (100, 100, 80, 60);

        auto view = addedView<XGUIControlComponent> (&b.control, canvas);
        view->XsetDisplayMode (1, true);
        // Design mode is entered from operating mode, with editing allowed. This row also has a
        // current preset, a holding preset and an outside name, to show that none of them adds an
        // item there.
        if (row.mode == 0)
            view->XsetDisplayMode (0, true);
        canvas.selection.clearQuick();
        canvas.selection.add (view.get());
        Control otherModel;
        // The second view is on the canvas in every row but is selected only where the row says 2.
        // This shows that the selection counts, not the number of views present.
        auto other = addedView<XGUIControlComponent> (&otherModel, canvas);
        if (row.selected == 2)
            canvas.selection.add (other.get());

        bool filled = false;
        const auto items = menuOf (*view, &filled);
        EXPECT_EQ (idsOf (items), row.expected);
        EXPECT_EQ (filled, ! row.expected.empty());

        // The id list above has settled which items exist; this pass checks the text and state of
        // those that do.
        for (const auto& item : items)
        {
            switch (item.id)
            {
                case -1: EXPECT_EQ (item.text, submenuText); break;
                case 401: EXPECT_EQ (item.text, newPresetText); break;
                case 95:
                    EXPECT_EQ (item.text, removeText);
                    // Removal needs a current preset that holds the parameter. In the first row
                    // slot 5 holds it but nothing is current, in the second slot 5 is current but
                    // holds nothing, so both expect the item disabled.
                    EXPECT_EQ (item.enabled, row.current != 1000 && std::count (row.holding.begin(), row.holding.end(), row.current) > 0);
                    break;
                case 96: EXPECT_EQ (item.text, createNameText); break;
                case 97: EXPECT_EQ (item.text, "Change 3rd Party Control Object Name : \"" + juce::String (row.thirdPartyName) + "\""); break;
                case 98:
                    EXPECT_EQ (item.text, removeNameText);
                    // The remove item is listed with or without a name and is enabled only when
                    // there is one to remove.
                    EXPECT_EQ (item.enabled, row.thirdPartyName != nullptr);
                    break;
                case 99: EXPECT_EQ (item.text, "Display Native Control String ..."); break;
                case 100:
                    EXPECT_TRUE (item.text.startsWith ("Dorvan 3rd Party Control Target String : "));
                    EXPECT_TRUE (item.text.endsWith (" : " + b.control.XgetFirstControlPath()));
                    break;
                case 101: EXPECT_EQ (item.text, "Dorvan 3rd Party Control Value Precision : 1 decimal place (value x 10)"); break;
                default:
                    if (item.id >= 200 && item.id < 400)
                    {
                        // Slots count from 0 and the menu text from 1. Id 205 is slot 5, shown as
                        // "(6) - Evening", and it is ticked in the first row because preset 5
                        // holds the parameter there.
                        const int slot = item.id - 200;
                        juce::String name;
                        for (auto& [s, n] : row.named)
                            if (s == slot)
                                name = n;
                        EXPECT_EQ (item.text, "(" + juce::String (slot + 1) + ") - " + name);
                        EXPECT_EQ (item.ticked, std::count (row.holding.begin(), row.holding.end(), slot) > 0) << slot;
                    }
                    break;
            }
        }
        view.reset();
        other.reset();
        // The canvas outlives the row and its selection holds bare pointers, so it is emptied once
        // the two views are gone.
        canvas.selection.clearQuick();
    }
}

TEST_F (ControlMenu, no_new_preset_item_when_every_slot_in_range_is_named)
{
    // The third argument is the DSP type. Type 0 limits the range to 70 slots, which keeps the
    // number of presets to create small.
    auto id = levelId (0, 1, 0);
    ASSERT_TRUE (binding.control.XaddDSPParameterID (id));
    binding.control.XsetDataValueMode (0);
    binding.control.XbindModuleObject (&binding.module);
    // Names slots 0 to 69, so no free slot is left in the range and item 401 has nothing to offer.
    for (int slot = 0; slot < 70; ++slot)
        ASSERT_TRUE (binding.presets().XaddProjectPresetData (slot, "P" + juce::String (slot), true));
    auto view = addedView<XGUIControlComponent> (&binding.control, canvas);
    view->XsetDisplayMode (1, true);
    const auto ids = idsOf (menuOf (*view));
    EXPECT_EQ (std::count (ids.begin(), ids.end(), 401), 0);
    EXPECT_EQ (std::count_if (ids.begin(), ids.end(), [] (int i) { return i >= 200 && i < 400; }), 70);
}

TEST_F (ControlMenu, precision_texts_follow_the_definition)
{
    // Parameters 6 to 10 of the test module have precisions 0 to 4.
    const char* texts[] = { "No decimal (value x 1)", "1 decimal place (value x 10)", "2 decimal places (value x 100)",
                            "3 decimal places (value x 1000)", "4 decimal places (value x 10000)" };
    for (int precision = 0; precision <= 4; ++precision)
    {
        OfflineBinding b;
        auto id = levelId (0, 6 + precision);
        ASSERT_TRUE (b.control.XaddDSPParameterID (id));
        b.control.XsetDataValueMode (0);
        b.control.XbindModuleObject (&b.module);
        // The parameter needs a value in the module, otherwise the menu leaves out the precision
        // item altogether.
        ASSERT_TRUE (b.module.XsetCurrentValueByKey (levelKey (0, 6 + precision), 1));
        auto view = addedView<XGUIControlComponent> (&b.control, canvas);
        view->XsetDisplayMode (1, true);
        // The precision item is offered for a single selected view, so the selection is cut down
        // to this one.
        canvas.selection.clearQuick();
        canvas.selection.add (view.get());
        // Stays empty if item 101 is missing, so the comparison after the loop fails in that case
        // too.
        juce::String text;
        for (auto& item : menuOf (*view))
            if (item.id == 101)
                text = item.text;
        EXPECT_EQ (text, "Dorvan 3rd Party Control Value Precision : " + juce::String (texts[precision])) << precision;
        canvas.selection.clearQuick();
    }
}

// The view is in operating mode here, where the menu does not list these four ids. The actions
// still reach the canvas, so the choice of what to offer lies in filling the menu and not in
// performing the action.
TEST_F (ControlMenu, edit_actions_reach_the_canvas)
{
    const struct
    {
        int action, operation;
    } rows[] = { { 40, 34 }, { 41, 35 }, { 42, 37 }, { 43, 38 } };
    auto view = boundView();
    for (const auto& row : rows)
    {
        // Drops the calls recorded by the set-up and by the previous row, so that exactly one
        // operation is expected.
        canvas.clear();
        view->XperformPopupAction (row.action);
        EXPECT_EQ (canvas.operations(), (std::vector<int> { row.operation })) << row.action;
    }
}

// Both preset actions hand the slot to the canvas as a request, code 40 for removal and 39 for
// copying, and mark the project as modified. With no current preset, removal does neither.
TEST_F (ControlMenu, preset_actions_request_the_canvas_and_mark_the_project)
{
    auto view = boundView();
    canvas.clear();

    binding.project->XsetModified (false);
    view->XperformPopupAction (95);   // no current preset
    EXPECT_TRUE (canvas.calls.empty());
    EXPECT_FALSE (binding.project->XisModified());

    ASSERT_TRUE (binding.presets().XaddProjectPresetData (6, "Six", true));
    binding.presets().XsetLastOfflinePreset (6);
    // The flag is cleared after the preset has been named and made current, so that a set flag
    // below can only come from the action.
    binding.project->XsetModified (false);
    view->XperformPopupAction (95);
    EXPECT_EQ (canvas.callsOf (40), (std::vector<FakeViewCanvas::Call> { { 40, {}, nullptr, { 6 } } }));
    EXPECT_TRUE (binding.project->XisModified());

    canvas.clear();
    binding.project->XsetModified (false);
    // Id 217 is turned into slot 17. That slot has no name in this project, and the request goes
    // out all the same, so the action does not check the name.
    view->XperformPopupAction (200 + 17);
    EXPECT_EQ (canvas.callsOf (39), (std::vector<FakeViewCanvas::Call> { { 39, {}, nullptr, { 17 } } }));
    EXPECT_TRUE (binding.project->XisModified());

    // Earlier log entries are dropped because the next check compares the complete log with a
    // single line.
    log.clear();
    view->XperformPopupAction (77);
    EXPECT_EQ (lines(), (std::vector<std::string> { errorLine ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=77") }));
}

// Opens each dialog through its menu action, checks what it was given, then closes it with result
// 4. The dialog id is what tells the receivers apart: 96 and 97 show the same dialog object but
// report as 2 and 3.
TEST_F (ControlMenu, dialogs_open_with_their_titles_ids_and_bindings)
{
    const struct
    {
        int action;
        const char* title;
        int dialogId;
        bool listens;
    } rows[] = {
        { 96, "3rd Party Control Configuration", 2, true },
        { 97, "3rd Party Control Configuration", 3, true },
        { 99, "Control Object Native Control String", 6, false },
        { 401, "Create New Preset", 1, true },
    };
    auto view = boundView();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.action);
        // Created before the dialog opens, so it is among the receivers when the result is sent.
        ResultRecorder recorder;
        view->XperformPopupAction (row.action);
        auto* window = shownDialog();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), row.title);
        auto* content = window->getContentComponent();
        switch (row.action)
        {
            case 96:
            case 97:
                EXPECT_EQ (content, XConsole3rdPartyControlConfigDialog::XgetInstance());
                EXPECT_EQ (XConsole3rdPartyControlConfigDialog::XgetInstance()->XgetControlObject(), &binding.control);
                break;
            case 99: EXPECT_EQ (content, XConsoleNativeControlStringDialog::XgetInstance()); break;
            default:
            {
                auto* dialog = XConsoleNewPresetDialog::XgetInstance();
                EXPECT_EQ (content, dialog);
                // 200 is the limit for the binding's default DSP type; type 0 gives 70, as the
                // next test shows.
                EXPECT_EQ (dialog->XgetPresetLimit(), 200);
                EXPECT_EQ (dialog->XgetPresetContainer(), &binding.presets());
                EXPECT_EQ (dialog->XgetCaptionLabel().getText(), "Create a New Preset for the Project");
                break;
            }
        }
        // Clears what opening the dialog may have recorded, so the count below belongs to the
        // result alone.
        canvas.clear();
        closeDialogs (4);
        EXPECT_EQ (recorder.results, (std::vector<std::pair<int, int>> { { row.dialogId, 4 } }));
        // Only the new-preset result copies (result 4 is preset index 4).
        EXPECT_EQ (canvas.callsOf (39).size(), row.action == 401 ? 1u : 0u);
        // The view has left the receivers with the result.
        canvas.clear();
        XbroadcastModalDialogResult (1, 9);
        EXPECT_TRUE (canvas.callsOf (39).empty());
    }
}

TEST_F (ControlMenu, the_new_preset_limit_is_70_on_a_device_of_dsp_type_0)
{
    auto id = levelId (0, 1, 0);
    ASSERT_TRUE (binding.control.XaddDSPParameterID (id));
    binding.control.XsetDataValueMode (0);
    binding.control.XbindModuleObject (&binding.module);
    auto view = addedView<XGUIControlComponent> (&binding.control, canvas);
    view->XsetDisplayMode (1, true);
    view->XperformPopupAction (401);
    EXPECT_EQ (XConsoleNewPresetDialog::XgetInstance()->XgetPresetLimit(), 70);
    // -1 is no preset index, so closing this way asks for no copy.
    closeDialogs (-1);
}

TEST_F (ControlMenu, a_failed_removal_of_the_outside_control_name_shows_message_153)
{
    auto view = boundView();
    view->XperformPopupAction (98);   // the module lies in no device
    EXPECT_EQ (boxes.messages, (std::vector<std::string> { "Error removing 3rd Party Control Config Name. Please retry." }));
    boxes.messages.clear();
    // The target string and precision items only inform: choosing them opens no dialog and shows
    // no message.
    view->XperformPopupAction (100);
    view->XperformPopupAction (101);
    EXPECT_TRUE (boxes.messages.empty());
    EXPECT_EQ (shownDialog(), nullptr);
}

// For dialog 1 the result is a preset index and is copied if it lies in 0 to 199, so 199 passes
// while 200 and -1 do nothing. For dialogs 4 and 5 a result of 0 marks the control as modified,
// and other results leave it alone. Dialogs 2 and 3 cause neither.
TEST_F (ControlMenu, dialog_results_act_once_and_the_view_leaves_the_receivers)
{
    auto view = boundView();
    const struct
    {
        int dialogId, result;
        int copies;          // copy requests to the canvas
        bool modelModified;
    } rows[] = {
        { 1, 0, 1, false }, { 1, 199, 1, false }, { 1, 200, 0, false }, { 1, -1, 0, false },
        { 2, 0, 0, false }, { 3, 0, 0, false }, { 4, 0, 0, true }, { 5, 0, 0, true }, { 4, 1, 0, false }, { 5, -1, 0, false },
    };
    for (const auto& row : rows)
    {
        canvas.clear();
        binding.control.XsetModified (false);
        XaddModalDialogResultListener (view.get());
        XaddModalDialogResultListener (view.get());   // a second open registers nothing more
        // The view was added twice, yet a valid index must give one copy. Two would mean that it
        // was registered twice or was still listening at the second broadcast.
        XbroadcastModalDialogResult (row.dialogId, row.result);
        XbroadcastModalDialogResult (row.dialogId, row.result);   // no longer listening
        EXPECT_EQ ((int) canvas.callsOf (39).size(), row.copies) << row.dialogId << " " << row.result;
        // Looks at the first call only when the row expects one; reading element 0 of an empty
        // list would be undefined.
        if (row.copies == 1)
            EXPECT_EQ (canvas.callsOf (39)[0].values, std::vector<int> { row.result });
        EXPECT_EQ (binding.control.XisModified(), row.modelModified) << row.dialogId << " " << row.result;
    }
}

TEST_F (ControlMenu, presets_of_an_offline_control_are_copied_and_removed_through_its_module)
{
    auto view = boundView (2);
    ASSERT_TRUE (binding.module.XsetCurrentValueByKey (levelKey (0), -35));   // the second id has no value

    // a missing value fails the copy, the other value is stored all the same
    EXPECT_FALSE (view->XcopyValueToPreset (7));
    ASSERT_TRUE (binding.module.XhasPreset (7));
    juce::var stored;
    EXPECT_TRUE (binding.module.XgetPreset (7)->XgetValueByKey (levelKey (0), stored));
    EXPECT_EQ ((int) stored, -35);

    // With the second value in place the copy is complete, so it reports true and preset 8 holds
    // both values.
    ASSERT_TRUE (binding.module.XsetCurrentValueByKey (levelKey (1), 10));
    EXPECT_TRUE (view->XcopyValueToPreset (8));
    EXPECT_EQ (binding.module.XgetPreset (8)->XgetNumValues(), 2);

    // removal: every parameter found, the emptied preset goes; 200 is no slot
    EXPECT_TRUE (view->XremovePreset (8));
    EXPECT_FALSE (binding.module.XhasPreset (8));
    EXPECT_FALSE (view->XremovePreset (7));   // the second id was never in it
    EXPECT_FALSE (binding.module.XhasPreset (7));
    EXPECT_FALSE (view->XremovePreset (200));

    // online: nothing is copied
    binding.control.XsetDataValueMode (1);
    EXPECT_FALSE (view->XcopyValueToPreset (9));
    EXPECT_FALSE (binding.module.XhasPreset (9));

    // without a model, the two level-4 lines
    XGUIControlComponent orphan (nullptr);
    orphan.XobjectInitialize();
    // Initialising the view may log as well, so the log is emptied before the two calls whose
    // lines are compared.
    log.clear();
    EXPECT_FALSE (orphan.XcopyValueToPreset (1));
    EXPECT_FALSE (orphan.XremovePreset (1));
    EXPECT_EQ (lines(), (std::vector<std::string> { debugLine ("XGUIControlComponent->XcopyValueToPreset: Invalid data model"),
                                                    debugLine ("XGUIControlComponent->XremovePreset: Invalid data model") }));
}

// Property 146 is the row that opens the detail dialog. Listing it and setting it have to agree:
// where the row is not listed, setting it returns false and opens nothing.
TEST_F (ControlMenu, detail_config_row_shows_where_it_applies_and_opens_its_dialog)
{
    const char* thirdParty = "<COMPONENT THIRD_PARTY=\"TRUE\" MAX=\"100\" MIN=\"0\"><THIRD_PARTY_CONTROL DSP_MAX=\"255\"/></COMPONENT>";
    const char* generic = "<COMPONENT GENERIC=\"TRUE\" MAX=\"10\" MIN=\"0\"><GENERIC_CONTROL DSP_MAX=\"100\"/></COMPONENT>";
    const struct
    {
        const char* name;
        const char* xml;
        bool superUser;
        int kind;   // 0: as loaded
        bool row;
        int dialogId;
    } rows[] = {
        { "3rd party", thirdParty, false, 0, true, 4 },
        { "generic, super user", generic, true, XControlBaseComponent::XKIND_GENERIC, true, 5 },
        { "generic, no super user", generic, false, XControlBaseComponent::XKIND_GENERIC, false, 0 },
        { "lua driver", generic, true, XControlBaseComponent::XKIND_LUA_DRIVER, false, 0 },
        { "own dsp", "<COMPONENT/>", true, 0, false, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SettingsFlags flags (false, row.superUser);
        Meter meter;
        auto element = controltest::parse (row.xml);
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (meter.XloadXML (*element));
        // Set after loading, so the kind given by the row replaces the one that resulted from the
        // XML.
        if (row.kind != 0)
            meter.putBindingKind (row.kind);
        meter.XsetBounds (100, 100, 60, 120);
        auto view = addedView<XGUIControlMeterComponent> (&meter, canvas);

        Rows list;
        ASSERT_TRUE (view->XgetPropertyList (list, true, true));
        EXPECT_EQ (list.has (146), row.row);
        ResultRecorder recorder;
        EXPECT_EQ (view->XsetPropertyValue (146, true), row.row);
        if (! row.row)
        {
            EXPECT_EQ (shownDialog(), nullptr);
            continue;
        }
        auto* window = shownDialog();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "3rd Party Control Device Config");
        if (row.dialogId == 4)
        {
            auto* dialog = XConsole3rdPartyDialog::XgetInstance();
            EXPECT_EQ (window->getContentComponent(), dialog);
            EXPECT_EQ (dialog->XgetControlObject(), &meter);
            // The casts compare the addresses, so the dialog has to refer to the meter's own
            // parameter id and not to an equal one elsewhere.
            EXPECT_EQ ((void*) dialog->XgetParameterID(), (void*) meter.XgetFirstParameterID());
            EXPECT_TRUE (dialog->XgetScreen().XisReadAllowed());
            EXPECT_FALSE (dialog->XgetScreen().XisWriteAllowed());
        }
        else
        {
            auto* dialog = XConsoleGenericControlDialog::XgetInstance();
            EXPECT_EQ (window->getContentComponent(), dialog);
            EXPECT_EQ (dialog->XgetControlObject(), &meter);
        }
        // Cleared just before closing, so the modified flag checked below comes from result 0 of
        // dialog 4 or 5.
        meter.XsetModified (false);
        closeDialogs (0);
        EXPECT_EQ (recorder.results, (std::vector<std::pair<int, int>> { { row.dialogId, 0 } }));
        EXPECT_TRUE (meter.XisModified());
    }

    // The LED hands the same options as the meter.
    Led led;
    XGUIControlLedComponent ledView (&led);
    EXPECT_TRUE (ledView.XgetDetailConfigFirstOption());
    EXPECT_FALSE (ledView.XgetDetailConfigSecondOption());

    // The base view offers no row.
    Control plain;
    auto id = levelId();
    ASSERT_TRUE (plain.XaddDSPParameterID (id));
    XGUIControlComponent base (&plain);
    base.XobjectInitialize();
    Rows list;
    EXPECT_TRUE (base.XgetPropertyList (list, true, true));
    EXPECT_FALSE (list.has (146));
}

TEST_F (ControlMenu, a_view_deleted_while_its_dialog_is_open_hears_nothing_of_the_result)
{
    auto view = boundView();
    view->XperformPopupAction (401);
    ASSERT_NE (shownDialog(), nullptr);
    view.reset();
    // The recorder joins after the view has gone and still gets the result, which proves that the
    // broadcast took place. A view still registered would have answered dialog 1 with a copy to
    // preset 3.
    ResultRecorder recorder;
    closeDialogs (3);   // the result goes out to the receivers (ASan: none is the deleted view)
    EXPECT_EQ (recorder.results, (std::vector<std::pair<int, int>> { { 1, 3 } }));
    EXPECT_TRUE (canvas.callsOf (39).empty());
}

TEST_F (ControlMenu, without_a_registered_dialog_nothing_opens_and_nothing_listens)
{
    auto view = boundView();
    // The factory is registered statically and is not tied to this fixture, so the null stays in
    // force for later tests until it is replaced at the end of this one.
    XControlViewDialogs::XregisterThirdPartyNameDialog (nullptr);
    view->XperformPopupAction (96);
    EXPECT_EQ (shownDialog(), nullptr);
    // Action 96 would report as dialog 2, whose result has no effect on the canvas. Id 1 is sent
    // instead, because a view that had registered would answer it with a visible copy to preset 5.
    XbroadcastModalDialogResult (1, 5);
    EXPECT_TRUE (canvas.callsOf (39).empty());   // the view did not register
    // Puts a working factory back. The checks in between are EXPECT and not ASSERT, so a failure
    // there does not skip this step. The factory binds the shared dialog to the control before
    // returning its content, which the test of the opened dialogs relies on.
    XControlViewDialogs::XregisterThirdPartyNameDialog ([] (XControlBaseComponent* control) -> juce::Component* {
        auto* dialog = XConsole3rdPartyControlConfigDialog::XgetInstance();
        dialog->XsetControlObject (control);
        return dialog->XgetContent();
    });
}

} // namespace guicontrolmenutest
