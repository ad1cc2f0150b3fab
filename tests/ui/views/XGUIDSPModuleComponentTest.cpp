// The DSP schematic's module views: popup items by module state, the popup
// actions, the parameter files and the FIR coefficient import.
#include "ViewsFixture.h"
#include "core/app/XDialogs.h"
#include "core/app/XModuleFileFolder.h"
#include "support/WidgetDriver.h"
#include "ui/app/XConsoleNewPresetDialog.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include <optional>
#include "core/object/XObjectFactory.h"
#include "dsp/DSPTestSupport.h"
#include "dsp/XDSPModuleComponent.h"
#include "model/XModuleComponentListener.h"
#include "model/XModuleParamCopyBuffer.h"
#include "model/XModulePreset.h"
#include "model/XModulePresetValue.h"
#include "project/XProjectContainer.h"
#include "records/XUniqueName.h"
#include "project/XProjectPresetContainer.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/views/XGUIDSPModuleComponent.h"
#include "ui/views/XGUIDSPModuleVariants.h"

using namespace viewtest;

namespace
{
    // The default of 3 is what a freshly made module holds; the tests store 7 or 9 to tell a
    // changed value from it.
    const std::string levelParameter =
        "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" DEFAULT=\"3\" D_MIN=\"0\" D_MAX=\"10\" MODTYPE=\"3\" "
        "DUPLICATE_POLICY=\"MODULE\"/>";
    // Definitions 8 and 9 share these points and the parameter, so a refused paste between them
    // comes from the differing definition and not from differing values.
    const std::string io = "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\" OUT_1=\"TRUE\"/>";

    std::vector<std::string> library()
    {
        using dsptest::definition;
        // Definition 8 alone supports file export, which decides whether the menu has items 85 and
        // 86. Definition 66 carries binary coefficient data with a maximum of 256, the tap limit
        // expected for one band. Definition 5 is left out on purpose, for the tests of a module
        // without a definition.
        return {
            definition (8, "Gain", "SUPPORT_EXPORT_CONFIG=\"TRUE\"", io + levelParameter),
            definition (9, "Other", "", io + levelParameter),
            definition (66, "CustomFir", "IS_MULTI_FREQUENCY=\"TRUE\"",
                        "<DSP_FREQUENCY FRQ_1=\"TRUE\"/><DSP_PARAMETER ID=\"6\" NAME=\"Coefficient Data\" VT=\"4\" "
                        "DEFAULT=\"0\" D_MIN=\"0\" D_MAX=\"256\" MODTYPE=\"6\" DUPLICATE_POLICY=\"MODULE\"/>"),
        };
    }

    // A copy of the parts of a menu item that the tests compare, so it stays usable after the menu
    // is gone.
    struct MenuItem
    {
        int id;
        juce::String text;
        bool enabled;
        bool ticked;
        bool operator== (const MenuItem& o) const
        {
            return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked;
        }
        // GoogleTest finds this by argument-dependent lookup, so a failed comparison prints an
        // item as 200 '(1) - P0' on.
        friend void PrintTo (const MenuItem& m, std::ostream* os)
        {
            *os << m.id << " '" << m.text << "' " << (m.enabled ? "on" : "off") << (m.ticked ? " ticked" : "");
        }
    };

    // Every item of a menu, the sub-menus' items after their own entry (id 0).
    std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuItem> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // Separators are dropped, so a menu holding nothing else would also come out as empty.
            if (item.isSeparator)
                continue;
            items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked });
            // Recurses to any depth, which lets find reach preset items such as 200 without
            // knowing which sub-menu holds them.
            if (item.subMenu != nullptr)
                for (auto& inner : itemsOf (*item.subMenu))
                    items.push_back (inner);
        }
        return items;
    }

    // Returns the first match, or null when the id is absent. The pointer refers into the vector
    // passed in, so with a temporary such as find (menuOf (view), 41) it is valid only within that
    // expression.
    const MenuItem* find (const std::vector<MenuItem>& items, int id)
    {
        for (auto& item : items)
            if (item.id == id)
                return &item;
        return nullptr;
    }

    // Owns the project, modules and views of a test, with the fake canvas recording what the views
    // ask of it. Tests usually call module, then viewOf, then read the menu or perform an action
    // by its id.
    class XGUIDSPModuleViews : public ViewsFixture
    {
    public:
        void SetUp() override
        {
            ViewsFixture::SetUp();
            // The factory returns the base type, and the cast gives null if the id makes some
            // other class, which the assertion then reports.
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            ASSERT_NE (project, nullptr);
            // The copy buffer is shared by the whole process, so a copy left by an earlier test
            // could otherwise enable the paste item.
            XModuleParamCopyBuffer::XgetCopyBuffer()->XclearBuffer();
        }

        void TearDown() override
        {
            // The responder set by answerBoxes captures this fixture, so it must not outlive the
            // test.
            XDialogs::XresetResponder();
            // Views point at their modules, and modules usually have the project as parent, so
            // they go in this order. Leaving it to the destructor would take the modules before
            // the views, as members are destroyed in reverse order of declaration.
            views.clear();
            modules.clear();
            project.reset();
            ViewsFixture::TearDown();
        }

        // Makes a module from a definition and keeps ownership of it; the reference returned stays
        // valid until the modules are cleared.
        XDSPModuleComponent& module (int definitionId, int dspType, bool inProject = true)
        {
            auto* made = dynamic_cast<XDSPModuleComponent*> (
                XBaseObject::XcreateObject (definitionId, inProject ? (XBaseObject*) project.get() : nullptr));
            EXPECT_NE (made, nullptr);
            // Ids follow the number of modules already made: the first gets 10, the second 11.
            made->XsetComponentID ((juce::uint16) (10 + modules.size()));
            made->XsetDSPType (dspType);
            made->XreConstructIOPointsFromDefinition();
            // Fills the current values from the definition, so a Gain module starts with Level at
            // 3. A module whose definition is not in the library ends up with no current values.
            made->XresetToDefinitionValues();
            modules.emplace_back (made);
            return *made;
        }

        // Builds a view the way a canvas would: parent, initialisation, listener, then a refresh
        // from the model. The template argument lets a test choose a variant such as the IO
        // module's view.
        template <class View = XGUIDSPModuleComponent>
        View& viewOf (XComponent& model)
        {
            auto view = std::make_unique<View> (&model);
            view->XsetParent (&canvas);
            view->XobjectInitialize();
            canvas.editorComponent.addAndMakeVisible (view.get());
            // As a listener the canvas records the operations a view sends out, which the tests
            // read with operations and callsOf.
            view->XaddComponentListener (&canvas);
            view->XrefreshFromModel();
            // The reference is taken before the move, because view is null afterwards.
            auto& result = *view;
            views.push_back (std::move (view));
            return result;
        }

        // Names presets 0 to count - 1. Ids start at 0 but the menu counts from 1, so preset 0
        // shows as "(1) - P0".
        void namePresets (int count)
        {
            // A failed assertion here leaves this helper but not the test that called it.
            for (int i = 0; i < count; ++i)
                ASSERT_TRUE (project->XgetPresetContainer()->XaddProjectPresetData (i, "P" + juce::String (i), true));
        }

        // The fill must report success even when it adds no items, as it does in operating mode.
        static std::vector<MenuItem> menuOf (XGUIComponent& view)
        {
            juce::PopupMenu menu;
            EXPECT_TRUE (view.XfillPopupMenu (menu));
            return itemsOf (menu);
        }

        // Answers every box with the given button result and records the messages.
        void answerBoxes (int result)
        {
            // Each call replaces the previous responder but keeps the recorded messages, so tests
            // clear boxes themselves between steps. In the coefficient import a result of 1 goes
            // on to the file chooser and 0 stops before it.
            XDialogs::XsetResponder ([this, result] (const XDialogs::Request& request) {
                boxes.push_back (request.message);
                return result;
            });
        }

        FakeViewCanvas canvas { 1200, 900 };
        std::unique_ptr<XProjectContainer> project;
        std::vector<std::unique_ptr<XGUIComponent>> views;
        std::vector<std::unique_ptr<XDSPModuleComponent>> modules;
        // Built with the fixture, so the definitions are there before any module is made. It is
        // optional so that a test can drop this small library and load the application's own.
        std::optional<dsptest::Library> definitions { std::in_place, library() };
        std::vector<juce::String> boxes;
    };
}

TEST_F (XGUIDSPModuleViews, the_preset_sub_menu_follows_the_dsp_type_and_the_named_presets)
{
    namePresets (3);
    // DSP type 0 has 70 presets and the third-party item, type 1 has 200 presets and no such item.
    struct Row { int dspType; int limit; bool thirdPartyItem; };
    for (const Row row : { Row { 0, 70, true }, Row { 1, 200, false } })
    {
        SCOPED_TRACE (row.dspType);
        auto& m = module (8, row.dspType);
        // Storing values in preset 1 is what ticks its item below.
        ASSERT_TRUE (m.XsetCurrentValueToPreset (1));
        auto& view = viewOf (m);
        const auto items = menuOf (view);
        ASSERT_NE (find (items, 200), nullptr);
        // A preset's item id is 200 plus its preset id, so preset 1 is item 201. Item 203 would be
        // preset 3, which has no name and so no item.
        EXPECT_EQ (*find (items, 200), (MenuItem { 200, "(1) - P0", true, false }));
        EXPECT_EQ (*find (items, 201), (MenuItem { 201, "(2) - P1", true, true }));
        EXPECT_EQ (find (items, 203), nullptr);
        EXPECT_NE (find (items, 401), nullptr);
        EXPECT_EQ (find (items, 401)->text, XgetUIText (299));
        EXPECT_EQ (find (items, 81) != nullptr, row.thirdPartyItem);
        // The item is shown but disabled, because the module has no third-party controls yet.
        if (row.thirdPartyItem)
            EXPECT_EQ (*find (items, 81), (MenuItem { 81, XgetUIText (505), false, false }));
        EXPECT_EQ (view.XgetPresetLimit(), row.limit);
    }
}

TEST_F (XGUIDSPModuleViews, the_third_party_item_counts_the_modules_configurations)
{
    auto& m = module (8, 0);
    auto& view = viewOf (m);
    XUniqueName registry;
    int count = 0;
    // Two controls turn the item on and add their number to its text; the same item is disabled
    // and has no count when there are none.
    ASSERT_TRUE (m.XaddThirdPartyControl (0x0102037F, "Gain", registry, count));
    ASSERT_TRUE (m.XaddThirdPartyControl (0x0102037E, "Mute", registry, count));
    const auto items = menuOf (view);
    ASSERT_NE (find (items, 81), nullptr);
    EXPECT_EQ (*find (items, 81), (MenuItem { 81, XgetUIText (505) + " - (2 " + XgetUIText (506) + ")", true, false }));
}

TEST_F (XGUIDSPModuleViews, with_every_preset_up_to_the_limit_named_there_is_no_new_preset_item)
{
    // Presets 0 to 69 fill every place of DSP type 0, giving items 200 to 269 and leaving nothing
    // for item 401 to create.
    namePresets (70);
    auto& older = viewOf (module (8, 0));
    auto items = menuOf (older);
    EXPECT_EQ (find (items, 401), nullptr);
    EXPECT_NE (find (items, 269), nullptr);
    EXPECT_EQ (find (items, 270), nullptr);

    // The current family reaches 200 presets: 70 named leave room.
    auto& current = viewOf (module (8, 1));
    EXPECT_NE (find (menuOf (current), 401), nullptr);
}

TEST_F (XGUIDSPModuleViews, remove_from_current_preset_needs_a_current_preset_with_values)
{
    // All five presets are named, so what separates 3 from 2 below is whether this module has
    // stored values there.
    namePresets (5);
    auto& m = module (8, 1);
    ASSERT_TRUE (m.XsetCurrentValueToPreset (2));
    auto& view = viewOf (m);
    auto* presets = project->XgetPresetContainer();
    struct Row { int current; bool enabled; };
    // 1000 is none of the named presets, 3 is named but holds nothing of this module, and 2 holds
    // its values. The row that enables the item comes last, so preset 2 is still current for the
    // action after the loop.
    for (const Row row : { Row { 1000, false }, Row { 3, false }, Row { 2, true } })
    {
        presets->XsetLastOfflinePreset ((juce::uint16) row.current);
        const auto items = menuOf (view);
        ASSERT_NE (find (items, 80), nullptr);
        EXPECT_EQ (find (items, 80)->enabled, row.enabled) << row.current;
        EXPECT_EQ (find (items, 80)->text, XgetUIText (242));
    }
    canvas.clear();
    view.XperformPopupAction (80);
    // Removing is handed to the canvas as operation 40 with the current preset's id; the view does
    // not name the preset in the action itself.
    ASSERT_EQ (canvas.callsOf (40).size(), 1u);
    EXPECT_EQ (canvas.callsOf (40)[0].values, std::vector<int> { 2 });
}

TEST_F (XGUIDSPModuleViews, parameter_items_follow_the_editing_state_and_the_copy_buffer)
{
    auto& gain = module (8, 1);
    auto& other = module (9, 1);
    auto& view = viewOf (gain);

    // In editing state 0 the parameter items stay in the menu but are disabled.
    canvas.editingState = 0;
    auto items = menuOf (view);
    for (int id : { 82, 83, 84, 85, 86 })
        EXPECT_FALSE (find (items, id)->enabled) << id;

    canvas.editingState = 1;
    // Fills the buffer from definition 9, so the paste item of the Gain module stays disabled
    // although there is something to paste.
    ASSERT_TRUE (other.XcopyParameters());
    items = menuOf (view);
    EXPECT_TRUE (find (items, 82)->enabled);
    EXPECT_FALSE (find (items, 83)->enabled);
    EXPECT_TRUE (find (items, 84)->enabled);
    EXPECT_EQ (find (items, 85)->text, XgetUIText (737));
    EXPECT_EQ (find (items, 86)->text, XgetUIText (738));
    // A module whose definition allows no parameter files has no file items.
    EXPECT_EQ (find (menuOf (viewOf (other)), 85), nullptr);

    // Pasting another kind warns and changes nothing.
    answerBoxes (1);
    ASSERT_NE (gain.XgetCurrentValues(), nullptr);
    ASSERT_EQ (gain.XgetCurrentValues()->XgetNumValues(), 1);
    // The definition has one parameter, so the first value's key serves for all the checks below.
    const int key = gain.XgetCurrentValues()->XgetValuesInMapOrder().getFirst()->XgetKey();
    // 7 differs from the default of 3, so a paste or reset that went through would show.
    ASSERT_TRUE (gain.XsetCurrentValueByKey (key, 7));
    // Storing the value may mark the module as modified; clearing the flag leaves the later check
    // to the paste alone.
    gain.XsetModified (false);
    // Performing the action directly goes past the disabled menu item, so this tests the check
    // inside the action.
    view.XperformPopupAction (83);
    EXPECT_EQ (boxes, std::vector<juce::String> { XgetMessageText (162) });
    juce::var value;
    ASSERT_TRUE (gain.XgetCurrentValueByKey (key, value));
    EXPECT_EQ ((int) value, 7);
    EXPECT_FALSE (gain.XisModified());

    // Copy from this kind, paste into a second module of it.
    view.XperformPopupAction (82);
    // Made after the copy and still at its default, so 7 can reach it only through the paste.
    auto& twin = module (8, 1);
    auto& twinView = viewOf (twin);
    EXPECT_TRUE (find (menuOf (twinView), 83)->enabled);
    twin.XsetModified (false);
    // A paste must mark both the module and its project, so both flags are cleared first.
    project->XsetModified (false);
    ASSERT_TRUE (twin.XgetCurrentValueByKey (key, value));
    ASSERT_EQ ((int) value, 3);
    twinView.XperformPopupAction (83);
    EXPECT_TRUE (twin.XisModified());
    EXPECT_TRUE (project->XisModified());
    // The one box is the earlier refusal: a copy and a paste that succeed show none.
    EXPECT_EQ (boxes.size(), 1u);
    // The pasted value reads back from the twin's current values.
    ASSERT_TRUE (twin.XgetCurrentValueByKey (key, value));
    EXPECT_EQ ((int) value, 7);

    // Reset to the definition's defaults.
    struct Updates : XModuleComponentListener
    {
        // Records the key and the all flag as numbers, so that a whole sequence of calls can be
        // compared at once.
        void XcurrentValueUpdatedHandler (int key, bool all) override { calls.push_back ({ key, all ? 1 : 0 }); }
        void XmoduleLayoutChangedHandler (int) override {}
        void XmoduleResourceChangedHandler (XBaseObject*) override {}
        std::vector<std::vector<int>> calls;
    } updates;
    twin.XaddModuleComponentListener (&updates);
    twinView.XperformPopupAction (84);
    // The listener is a local object and the module lives until TearDown, so it has to be removed
    // here.
    twin.XremoveModuleComponentListener (&updates);
    // The reset sends one notice for all values, with key 0 and the all flag set, rather than one
    // for each key.
    EXPECT_EQ (updates.calls, (std::vector<std::vector<int>> { { 0, 1 } }));
}

TEST_F (XGUIDSPModuleViews, copy_without_a_module_definition_warns)
{
    answerBoxes (1);
    // Definition 5 is not in the library.
    auto& view = viewOf (module (5, 1));
    // With no definition there is nothing to copy from, and the user gets message 161 instead of a
    // silent failure.
    view.XperformPopupAction (82);
    EXPECT_EQ (boxes, std::vector<juce::String> { XgetMessageText (161) });
}

TEST_F (XGUIDSPModuleViews, edit_items_preset_actions_and_the_third_party_notice_reach_the_canvas)
{
    namePresets (2);
    auto& m = module (8, 0);
    auto& view = viewOf (m);
    auto items = menuOf (view);
    EXPECT_EQ (*find (items, 41), (MenuItem { 41, XgetUIText (87), true, false }));
    EXPECT_EQ (*find (items, 40), (MenuItem { 40, XgetUIText (89), true, false }));
    EXPECT_NE (find (items, 42), nullptr);
    EXPECT_NE (find (items, 43), nullptr);

    // Not editable: no edit items; operating mode: no items at all.
    view.XsetDisplayMode (0, false);
    EXPECT_EQ (find (menuOf (view), 41), nullptr);
    view.XsetDisplayMode (1, true);
    EXPECT_TRUE (menuOf (view).empty());
    view.XsetDisplayMode (0, true);

    canvas.clear();
    for (int id : { 40, 41, 42, 43, 205, 399 })
        view.XperformPopupAction (id);
    // The operations come in the order of the ids: 40 gives 34, 41 gives 35, 42 gives 37, 43 gives
    // 38, and both preset items give 39.
    EXPECT_EQ (canvas.operations(), (std::vector<int> { 34, 35, 37, 38, 39, 39 }));
    // The preset id is the item id less 200: 205 gives 5 and 399 gives 199. Neither preset is
    // named here, so the action does not depend on the name.
    EXPECT_EQ (canvas.callsOf (39)[0].values, std::vector<int> { 5 });
    EXPECT_EQ (canvas.callsOf (39)[1].values, std::vector<int> { 199 });

    // An IO module is neither copied nor deleted.
    auto& ioModule = dynamic_cast<XDSPModuleComponent&> (*modules.emplace_back (
        dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (3, project.get()))));
    auto& ioView = viewOf<XGUIDSPIOModuleComponent> (ioModule);
    items = menuOf (ioView);
    // Both items are present but disabled, unlike the read-only case above, where the copy item is
    // missing.
    EXPECT_FALSE (find (items, 41)->enabled);
    EXPECT_FALSE (find (items, 40)->enabled);
}

TEST_F (XGUIDSPModuleViews, the_preset_operations_of_the_canvases_store_and_remove_values)
{
    auto& m = module (8, 1);
    auto& view = viewOf (m);
    // These are called on the view directly, without a menu action, and must change the module's
    // stored presets.
    EXPECT_TRUE (view.XcopyValueToPreset (4));
    EXPECT_TRUE (m.XhasPreset (4));
    EXPECT_TRUE (view.XremovePreset (4));
    EXPECT_FALSE (m.XhasPreset (4));

    // A view without a model must refuse both operations with false and a log line.
    XGUIDSPModuleComponent orphan (nullptr);
    orphan.XobjectInitialize();
    // Drops whatever construction and initialisation logged, so the notices below come from the
    // two calls.
    log.clear();
    EXPECT_FALSE (orphan.XcopyValueToPreset (1));
    EXPECT_FALSE (orphan.XremovePreset (1));
    std::vector<std::string> notices;
    // Keeps only this class's own lines, so messages logged by other code do not disturb the
    // comparison.
    for (auto& line : logged())
        if (line.find ("XGUIDSPModuleComponent->") != std::string::npos)
            notices.push_back (line);
    EXPECT_EQ (notices, (std::vector<std::string> { "DEBUG|XGUIDSPModuleComponent->XcopyValueToPreset: Invalid data model",
                                                     "DEBUG|XGUIDSPModuleComponent->XremovePreset: Invalid data model" }));
}

namespace
{
    // A parent that records the settings relayed to it.
    class RecordingParent : public XComponent
    {
    public:
        // Answers true, as a parent that has handled the setting would, and keeps the arguments in
        // the order they came.
        bool XrelayDeviceSetting (int key, int deviceCompId, int moduleCompId) override
        {
            relayed.push_back ({ key, deviceCompId, moduleCompId });
            return true;
        }
        std::vector<std::vector<int>> relayed;
    };
}

TEST_F (XGUIDSPModuleViews, removing_third_party_configurations_notifies_the_owner_with_minus_one)
{
    RecordingParent parent;
    // Made by hand because the module helper would give it the project or nothing as parent, and
    // the relayed setting has to reach this one.
    auto* made = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (8, &parent));
    ASSERT_NE (made, nullptr);
    modules.emplace_back (made);
    made->XsetComponentID (42);
    auto& view = viewOf (*made);
    canvas.clear();
    view.XperformPopupAction (81);
    // A key of -1 with device 0 stands for removal here, and 42 is the id given to the module
    // above.
    EXPECT_EQ (parent.relayed, (std::vector<std::vector<int>> { { -1, 0, 42 } }));
    // The notice goes up through the model's parent, so the canvas hears nothing.
    EXPECT_TRUE (canvas.calls.empty());
}

TEST_F (XGUIDSPModuleViews, accepted_channel_properties_reopen_an_open_editor)
{
    auto& view = viewOf (module (8, 1));
    // Inputs, outputs and bands: the editors are asked, and told to reopen when one says yes.
    for (int property : { 10, 11, 12 })
        for (bool answer : { false, true })
        {
            SCOPED_TRACE (testing::Message() << property << (answer ? " yes" : " no"));
            // Sets what the fake canvas replies when a view asks whether an editor is open.
            canvas.editorOpenAnswer = answer;
            canvas.clear();
            // The second pass sets the same value again, so the question is asked even when the
            // property does not change.
            ASSERT_TRUE (view.XsetPropertyValue (property, 2));
            // Operation 22 asks for an open editor and is always sent; 19, the request to reopen,
            // follows only after a yes.
            std::vector<int> expected { 22 };
            if (answer)
                expected.push_back (19);
            EXPECT_EQ (canvas.operations(), expected);
        }
    // Another accepted property asks nothing.
    canvas.editorOpenAnswer = true;
    canvas.clear();
    ASSERT_TRUE (view.XsetPropertyValue (168, 1));
    EXPECT_TRUE (canvas.operations().empty());
}

TEST_F (XGUIDSPModuleViews, parameter_files_export_and_import_through_the_remembered_folder)
{
    canvas.editingState = 1;
    auto& m = module (8, 1);
    auto& view = viewOf (m);
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("modules");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("gain.dspxml");
    // The remembered folder is shared between tests, so it is emptied to keep an earlier one from
    // deciding where the chooser starts.
    XlastModuleFileFolder() = juce::String();

    std::vector<XDialogs::FileRequest> requests;
    // Empty means that the user cancelled the chooser.
    std::optional<juce::File> answer;
    // Captures by reference, so assigning answer later changes the next reply without setting the
    // responder again.
    XDialogs::XsetFileResponder ([&] (const XDialogs::FileRequest& r) {
        requests.push_back (r);
        return answer;
    });
    answerBoxes (1);

    // Cancelled: nothing written, nothing remembered.
    view.XperformPopupAction (85);
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].title, XgetMessageText (288));
    EXPECT_EQ (requests[0].pattern, "*.dspxml");
    EXPECT_TRUE (requests[0].save);
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (boxes.empty());

    // The name typed as users do: the file takes the extension the import lists.
    ASSERT_TRUE (m.XsetCurrentValueByKey (1, 9));
    // Given without an extension, so the export has to add .dspxml; the checks below make sure
    // that no file named just "gain" is left behind.
    answer = folder.getChildFile ("gain");
    view.XperformPopupAction (85);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("gain").exists());
    EXPECT_EQ (boxes, std::vector<juce::String> { XgetMessageText (289) + "gain.dspxml" });
    EXPECT_EQ (XlastModuleFileFolder().get(), folder.getFullPathName());

    // Import into another module of the kind: the canvases hear of it first.
    auto& twin = module (8, 1);
    // The twin starts at the default of 3, so reading 9 later proves that the value came from the
    // file.
    auto& twinView = viewOf (twin);
    boxes.clear();
    canvas.clear();
    answer = file;
    twinView.XperformPopupAction (86);
    // The chooser opens in the folder the export remembered.
    EXPECT_EQ (requests.back().startFolder, folder);
    EXPECT_FALSE (requests.back().save);
    // The import sends operation 21 to the canvas once, and the message box then reports success.
    EXPECT_EQ (canvas.operations(), std::vector<int> { 21 });
    EXPECT_EQ (boxes, std::vector<juce::String> { XgetMessageText (290) });
    juce::var value;
    ASSERT_TRUE (twin.XgetCurrentValueByKey (1, value));
    EXPECT_EQ ((int) value, 9);

    // A file that is no parameter file: the model's error text.
    const auto bad = folder.getChildFile ("bad.dspxml");
    ASSERT_TRUE (bad.replaceWithText ("not xml"));
    answer = bad;
    boxes.clear();
    twinView.XperformPopupAction (86);
    ASSERT_EQ (boxes.size(), 1u);
    // The error text belongs to the model, so the test asks only that there is one and that it is
    // not the success message.
    EXPECT_NE (boxes[0], XgetMessageText (290));
    EXPECT_FALSE (boxes[0].isEmpty());
}

TEST_F (XGUIDSPModuleViews, fir_coefficients_import_from_a_comma_separated_file)
{
    auto& fir = module (66, 1);
    // The tap limit depends on the number of bands; with one band the whole maximum of 256 is
    // available.
    fir.XsetBandCount (1);
    auto& view = viewOf (fir);
    EXPECT_EQ (XGUIDSPModuleComponent::XgetMaximumTaps (fir), 256);

    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fir");
    ASSERT_TRUE (folder.createDirectory());
    juce::StringArray numbers;
    // Exactly as many numbers as the limit allows, so the first row tests the limit itself and
    // toomany.txt, with one more, the first count past it.
    for (int i = 0; i < 256; ++i)
        numbers.add (juce::String (0.001 * i));
    // Bytes that start no number are skipped, as the reader's rules say; a file
    // with no number at all, an empty one and one with too many are refused
    // with the reader's own text.
    struct Row { const char* name; juce::String text; int taps; juce::String message; };
    // Zero taps marks a file that must be refused. In skipped.txt the letters between the commas
    // are passed over, so 0.1 and 0.3 count as 2 taps.
    const Row rows[] = {
        { "taps.txt", numbers.joinIntoString (","), 256, XgetMessageText (408) + "256" },
        { "skipped.txt", "0.1,abc,0.3", 2, XgetMessageText (408) + "2" },
        { "empty.txt", {}, 0, XgetMessageText (402) },
        { "letters.txt", "abc,def\nghi", 0, XgetMessageText (402) },
        { "toomany.txt", numbers.joinIntoString (",") + ",0.5", 0,
          XgetMessageText (403) + "257" + XgetMessageText (404) },
    };

    std::vector<XDialogs::FileRequest> requests;
    std::optional<juce::File> answer;
    XDialogs::XsetFileResponder ([&] (const XDialogs::FileRequest& r) {
        requests.push_back (r);
        return answer;
    });
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto file = folder.getChildFile (row.name);
        ASSERT_TRUE (file.replaceWithText (row.text));
        answer = file;
        // Empties the stored coefficients before each row; otherwise those of taps.txt would still
        // be there when a later file is refused.
        fir.XsetCurrentValueByKey ((int) XGUIDSPModuleComponent::XCOEFFICIENT_KEY, juce::var (juce::MemoryBlock()));
        fir.XsetModified (false);
        boxes.clear();
        answerBoxes (1);
        // The model refuses the reload property itself; the view takes it on.
        EXPECT_FALSE (view.XsetPropertyValue (181, true));
        // The first box asks for confirmation and names the limit of 256, the second gives the
        // outcome.
        ASSERT_EQ (boxes.size(), 2u);
        EXPECT_EQ (boxes[0], XgetMessageText (405) + "256" + XgetMessageText (406));
        EXPECT_EQ (boxes[1], row.message);
        EXPECT_EQ (requests.back().title, XgetUIText (847));
        EXPECT_EQ (requests.back().pattern, "*");
        juce::var stored;
        fir.XgetCurrentValueByKey ((int) XGUIDSPModuleComponent::XCOEFFICIENT_KEY, stored);
        const auto* block = stored.getBinaryData();
        if (row.taps > 0)
        {
            ASSERT_NE (block, nullptr);
            // Each coefficient takes 4 bytes: 256 taps make 1024 bytes and 2 taps make 8.
            EXPECT_EQ (block->getSize(), (size_t) row.taps * 4u);
            EXPECT_TRUE (fir.XisModified());
        }
        else
        {
            // A refused file leaves the coefficients empty and the module unmodified; either no
            // block or a block of size 0 will do.
            EXPECT_TRUE (block == nullptr || block->getSize() == 0u);
            EXPECT_FALSE (fir.XisModified());
        }
    }
    EXPECT_EQ (XlastModuleFileFolder().get(), folder.getFullPathName());

    // Cancel at the chooser: nothing read, nothing stored.
    answer.reset();
    boxes.clear();
    fir.XsetModified (false);
    view.XsetPropertyValue (181, true);
    // The one box is the confirmation, which comes before the chooser.
    EXPECT_EQ (boxes.size(), 1u);
    EXPECT_FALSE (fir.XisModified());

    // A module with no current values to store into: message 407.
    auto& bare = module (5, 1);
    ASSERT_EQ (bare.XgetCurrentValues(), nullptr);
    bare.XsetBandCount (1);
    auto& bareView = viewOf (bare);
    // This file was accepted above, so the refusal here comes from the module and not from the
    // file.
    answer = folder.getChildFile ("taps.txt");
    boxes.clear();
    bareView.XsetPropertyValue (181, true);
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[1], XgetMessageText (407));

    // No: no chooser, nothing stored.
    const auto asked = requests.size();
    answerBoxes (0);
    boxes.clear();
    view.XsetPropertyValue (181, true);
    EXPECT_EQ (boxes.size(), 1u);
    EXPECT_EQ (requests.size(), asked);
}

TEST_F (XGUIDSPModuleViews, every_band_count_of_the_fir_filters_allows_some_taps)
{
    // The application's own module library.
    definitions.reset();
    // The library manager is a shared instance, so the test's own definitions are dropped before
    // the real ones are loaded.
    ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries());
    for (int id : { 65, 66 })
    {
        auto& fir = module (id, 1);
        auto* definition = fir.XgetDSPModuleDefinition();
        ASSERT_NE (definition, nullptr) << id;
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE (definition->XgetFrequencyBands().isEmpty()) << id;
        for (int bands : definition->XgetFrequencyBands())
        {
            fir.XsetBandCount (bands);
            EXPECT_GT (XGUIDSPModuleComponent::XgetMaximumTaps (fir), 0) << id << " " << bands;
        }
    }
    // The modules were made from the loaded definitions, so they go before the libraries are
    // cleared.
    views.clear();
    modules.clear();
    // Leaves the shared manager empty, so the application's definitions do not reach the next
    // test.
    XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
}

TEST_F (XGUIDSPModuleViews, the_new_preset_dialog_stores_the_values_in_the_preset_it_made)
{
    namePresets (2);
    auto& view = viewOf (module (8, 0));
    view.XperformPopupAction (401);
    // The dialog is looked up only after pending messages have been handled.
    morixtest::settle();
    auto* dialog = XConsoleNewPresetDialog::XgetInstanceIfExists();
    ASSERT_NE (dialog, nullptr);
    // The limit comes from the module's DSP type, which is 0 here.
    EXPECT_EQ (dialog->XgetPresetLimit(), 70);
    EXPECT_EQ (dialog->XgetCaptionLabel().getText(), XgetUIText (309));
    ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent()->getName(), XgetUIText (307));
    canvas.clear();
    // A triggered click is delivered as a message, so its effect can be checked only after
    // settling again.
    dialog->XgetOkButton().triggerClick();
    morixtest::settle();
    ASSERT_EQ (canvas.callsOf (39).size(), 1u);
    // Presets 0 and 1 exist, so the new one takes id 2, and the view asks the canvas to store its
    // values there.
    EXPECT_EQ (canvas.callsOf (39)[0].values, std::vector<int> { 2 });
    EXPECT_NE (project->XgetPresetContainer()->XgetPresetByID (2), nullptr);
}

TEST_F (XGUIDSPModuleViews, a_view_deleted_while_its_dialog_is_open_hears_no_result)
{
    auto& m = module (8, 1);
    // Built by hand instead of through viewOf, because the test has to delete the view while the
    // dialog is still open.
    auto view = std::make_unique<XGUIDSPModuleComponent> (&m);
    view->XsetParent (&canvas);
    view->XobjectInitialize();
    view->XaddComponentListener (&canvas);
    view->XperformPopupAction (401);
    morixtest::settle();
    auto* dialog = XConsoleNewPresetDialog::XgetInstanceIfExists();
    ASSERT_NE (dialog, nullptr);
    view.reset();
    // Forgets anything sent while the view was opening the dialog or being deleted.
    canvas.clear();
    dialog->XgetOkButton().triggerClick();
    morixtest::settle();
    // In the test above the same click produced operation 39; with the view gone the result must
    // be dropped without touching it.
    EXPECT_TRUE (canvas.callsOf (39).empty());
}
