/*
 * Exercises the base view class through small concrete subclasses: how it follows its model,
 * passes property requests on, keeps its list of canvases and is made by the factory. A view signs
 * on with its model when constructed and leaves when destroyed, and either may go first. Change
 * messages arrive through the message loop, so the tests run the loop before they look at the
 * recorded steps, and run it a little longer where nothing more may arrive. The fake model and
 * views record each call they care about in plain fields or step lists, which the tests then
 * compare whole, so order and repeats count too.
 */
#include "ViewsFixture.h"
#include "core/object/XObjectFactory.h"
#include "core/object/XPropertyListInterface.h"
#include "support/fakes/FakeModelObjects.h"
#include <functional>

using namespace viewtest;

namespace
{
    // A model that keeps what the property panel asked of it.
    class RecordingModel : public XComponent
    {
    public:
        // Keeps the list's address and both flags, so a test can tell that the view passed on the
        // same object and did not swap the flags. The answer is set by the test, to show that the
        // view returns it unchanged.
        bool XgetPropertyList (XPropertyListInterface& list, bool a, bool b) override
        {
            listAsked = &list;
            flags = { a, b };
            return listAnswer;
        }
        bool XsetPropertyValue (int id, const juce::var& value) override
        {
            setId = id;
            setValue = value;
            return setAnswer;
        }

        XPropertyListInterface* listAsked = nullptr;
        std::pair<bool, bool> flags {};
        bool listAnswer = false;
        int setId = -1;
        juce::var setValue;
        bool setAnswer = true;
    };

    struct NoRows : XPropertyListInterface
    {
        void XaddProperty (int, bool, const juce::var&) override {}
    };

    // The least concrete view: it notes the model refresh steps it is asked for.
    class PlainView : public XGUIComponent
    {
    public:
        using XGUIComponent::XGUIComponent;
        // The container triggers have empty bodies just to make the class concrete. The three
        // methods that note a step are the ones a model refresh could go through, so an unexpected
        // full refresh would show up in the list as well.
        void XtriggerContainerAutoSelectNewComponent (bool) override {}
        void XtriggerContainerMultiObjectUndo (bool) override {}
        void XtriggerContainerSelect() override {}
        void XtriggerContainerToggleSelect() override {}
        void XtriggerContainerNotify() override {}
        void XtriggerContainerMultipleSelect() override {}
        void XtriggerContainerPropertyRefresh() override {}
        void XtriggerContainerDeSelect() override {}
        void XrefreshFromModel() override { steps.push_back ("refresh from model"); }
        void XremoveFromCanvas() override {}
        void XrefreshDisplay() override { steps.push_back ("refresh display"); }
        void XobtainDataFromModel() override { steps.push_back ("obtain"); }

        std::vector<std::string> steps;
    };

    // The same view made to follow its model's change messages or not.
    class ChosenView : public PlainView
    {
    public:
        ChosenView (XComponent* model, XModelChanges changes) : PlainView (model, changes) {}
    };

    // Derives from the common object base but not from the view class, so the factory can create
    // it and then find that it is no view. The counter goes up in the constructor and down in the
    // destructor, and reads 0 when no instance is left alive.
    struct NotAView : XBaseObject
    {
        explicit NotAView (XComponent*) { ++made; }
        ~NotAView() override { --made; }
        static inline int made = 0;
    };

    using XGUIComponentBase = ViewsFixture;
}

TEST_F (XGUIComponentBase, a_change_message_of_the_model_reads_it_then_refreshes_the_display)
{
    auto model = std::make_unique<RecordingModel>();
    auto view = std::make_unique<PlainView> (model.get());
    EXPECT_EQ (view->XgetDataModel(), model.get());
    EXPECT_EQ (model->XgetNumDestroyedListeners(), 1);

    model->XsendChangeMessage();
    // The message is asynchronous: nothing has reached the view when the send returns. Waiting for
    // two steps lets the loop stop as soon as both have run, with 2000 ms as the limit.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return view->steps.size() >= 2; }, 2000));
    EXPECT_EQ (view->steps, (std::vector<std::string> { "obtain", "refresh display" }));

    // Once the view is gone the model tells nobody (a call would touch freed memory).
    view.reset();
    // The destructor takes the view off the model's list. Without that, the model would keep a
    // pointer to freed memory and use it on its next message or on its own destruction.
    EXPECT_EQ (model->XgetNumDestroyedListeners(), 0);
    model->XsendChangeMessage();
    morixtest::runMessageLoopFor (50);
}

TEST_F (XGUIComponentBase, a_view_made_not_to_follow_change_messages_is_never_called_and_still_loses_its_model)
{
    struct Row { XGUIComponent::XModelChanges changes; bool follows; std::vector<std::string> steps; };
    const Row rows[] = {
        { XGUIComponent::XModelChanges::XFOLLOWED, true, { "obtain", "refresh display" } },
        { XGUIComponent::XModelChanges::XNOT_FOLLOWED, false, {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.follows);
        auto model = std::make_unique<RecordingModel>();
        // A followed view beside it tells when the message has been delivered.
        auto witness = std::make_unique<PlainView> (model.get());
        auto view = std::make_unique<ChosenView> (model.get(), row.changes);
        EXPECT_EQ (view->XfollowsModelChanges(), row.follows);
        // Both views count here whatever the row says: a view that ignores change messages must
        // still hear of the model's destruction, or it would keep a dangling pointer.
        EXPECT_EQ (model->XgetNumDestroyedListeners(), 2);

        model->XsendChangeMessage();
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return witness->steps.size() >= 2; }, 2000));
        // The witness having its two steps does not prove that the other view was passed over, so
        // the loop runs on to let a late call show up.
        morixtest::runMessageLoopFor (20);
        EXPECT_EQ (view->steps, row.steps);

        // Leaving touches only the lists the view joined; a message sent
        // afterwards reaches no freed view.
        view.reset();
        EXPECT_EQ (model->XgetNumDestroyedListeners(), 1);
        witness->steps.clear();
        model->XsendChangeMessage();
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return witness->steps.size() >= 2; }, 2000));

        // The model going first: the view keeps no pointer to it either way.
        auto late = std::make_unique<ChosenView> (model.get(), row.changes);
        // With the witness gone, the late view is the last one on the model when the model is
        // destroyed, so its pointer can be cleared by nothing but its own registration.
        witness.reset();
        model.reset();
        EXPECT_EQ (late->XgetDataModel(), nullptr);
        late.reset();
    }
}

TEST_F (XGUIComponentBase, a_model_destroyed_first_leaves_the_view_without_one)
{
    auto model = std::make_unique<RecordingModel>();
    auto view = std::make_unique<PlainView> (model.get());
    auto other = std::make_unique<PlainView> (model.get());
    model->XsendChangeMessage();   // pending when the model goes
    // Destroying the model clears the pointer in both views and drops the message still waiting.
    // That is why no step appears below even after the loop has run.
    model.reset();

    EXPECT_EQ (view->XgetDataModel(), nullptr);
    EXPECT_EQ (other->XgetDataModel(), nullptr);
    NoRows rows;
    // Without a model the two property calls answer differently: asking for the list succeeds with
    // nothing added, while setting a value fails.
    EXPECT_TRUE (view->XgetPropertyList (rows, true, true));
    EXPECT_FALSE (view->XsetPropertyValue (3, 1));
    morixtest::runMessageLoopFor (50);
    EXPECT_TRUE (view->steps.empty());
    view.reset();   // touches nothing of the freed model
}

TEST_F (XGUIComponentBase, initialisation_and_the_property_panel_with_and_without_a_model)
{
    RecordingModel model;
    model.XsetComponentID (42);
    PlainView view (&model);
    // Each state is first moved off its default, so that the checks after XobjectInitialize prove
    // a reset and not just an untouched member. The component id is the exception: it is read from
    // the model, here 42.
    view.XsetDisplayMode (1, false);
    view.XsetSelected (true);
    view.XsetHighlighted (true);
    view.XsetMarked (true);
    view.XsetDisplayOrder (4);
    view.XobjectInitialize();

    EXPECT_EQ (view.XgetComponentID(), 42);
    EXPECT_EQ (view.XgetDisplayMode(), 0);
    EXPECT_TRUE (view.XisEditable());
    EXPECT_FALSE (view.XisSelected());
    EXPECT_FALSE (view.XisHighlighted());
    EXPECT_FALSE (view.XisMarked());
    EXPECT_TRUE (view.XisIconShown());
    EXPECT_EQ (view.XgetDisplayOrder(), -1);
    EXPECT_EQ (view.XgetViewTypeID(), XBaseObject::XOBJECT_ID_NONE);
    EXPECT_EQ (view.XgetParentComponent(), nullptr);

    NoRows rows;
    EXPECT_FALSE (view.XgetPropertyList (rows, true, false));
    EXPECT_EQ (model.listAsked, &rows);
    // The flags are sent as true, false and later as false, true. Equal flags, or a single order,
    // could not show whether they were swapped on the way.
    EXPECT_EQ (model.flags, std::make_pair (true, false));
    model.listAnswer = true;
    EXPECT_TRUE (view.XgetPropertyList (rows, false, true));
    EXPECT_EQ (model.flags, std::make_pair (false, true));
    EXPECT_TRUE (view.XsetPropertyValue (11, "red"));
    EXPECT_EQ (model.setId, 11);
    EXPECT_EQ (model.setValue, juce::var ("red"));
    model.setAnswer = false;
    EXPECT_FALSE (view.XsetPropertyValue (12, 0));

    PlainView alone (nullptr);
    alone.XsetComponentID (9);
    alone.XobjectInitialize();
    // With no model to read the id from, initialising sets it to 0 and the 9 given before is lost.
    EXPECT_EQ (alone.XgetComponentID(), 0);
    EXPECT_TRUE (alone.XgetPropertyList (rows, true, true));
    EXPECT_FALSE (alone.XsetPropertyValue (11, "red"));
}

TEST_F (XGUIComponentBase, a_clone_is_refused_with_its_line_and_the_target_is_left_alone)
{
    RecordingModel model;
    model.XsetComponentID (7);
    PlainView view (&model);
    view.XobjectInitialize();
    PlainView target (nullptr);
    target.XobjectInitialize();
    // Set after XobjectInitialize, which would put the id back to 0 and the display order to -1.
    // The values 5 and 2 differ from the source view's 7 and -1, so a partial copy would be seen.
    target.XsetComponentID (5);
    target.XsetDisplayOrder (2);

    view.XobjectClone (&target, true);
    EXPECT_EQ (target.XgetComponentID(), 5);
    EXPECT_EQ (target.XgetDisplayOrder(), 2);
    EXPECT_EQ (errors(), (std::vector<std::string> { "XGUIComponent::XobjectClone: Does NOT support object clone for GUI Component!" }));
}

TEST_F (XGUIComponentBase, canvases_are_kept_once_and_the_list_storage_shrinks_no_lower_than_sixteen)
{
    PlainView view (nullptr);
    std::vector<std::unique_ptr<FakeViewCanvas>> canvases;
    for (int i = 0; i < 41; ++i)
        canvases.push_back (std::make_unique<FakeViewCanvas>());

    view.XaddComponentListener (canvases[0].get());
    view.XaddComponentListener (canvases[0].get());
    view.XaddComponentListener (nullptr);
    ASSERT_EQ (view.XgetComponentListeners().size(), 1u);
    view.XremoveComponentListener (canvases[1].get());
    EXPECT_EQ (view.XgetComponentListeners().size(), 1u);
    EXPECT_EQ (view.XgetComponentListeners()[0], canvases[0].get());

    // Canvas 0 is already listed and is offered again here, so 41 calls give 41 entries and not
    // 42.
    for (auto& c : canvases)
        view.XaddComponentListener (c.get());
    ASSERT_EQ (view.XgetComponentListeners().size(), 41u);
    const size_t grown = view.XgetComponentListenerCapacity();
    EXPECT_GE (grown, 41u);

    // Leaves 41 - 21 = 20 entries. As the capacity was at least 41, 20 is below half of it
    // whatever the exact growth was.
    for (int i = 0; i < 21; ++i)
        view.XremoveComponentListener (canvases[(size_t) i].get());
    EXPECT_EQ (view.XgetComponentListeners().size(), 20u);
    EXPECT_LT (view.XgetComponentListenerCapacity(), grown);   // fell below half: shrunk
    EXPECT_GE (view.XgetComponentListenerCapacity(), 20u);
    // Removal closes the gap and keeps the order, so the first canvas left is number 21.
    EXPECT_EQ (view.XgetComponentListeners()[0], canvases[21].get());

    for (int i = 21; i < 41; ++i)
        view.XremoveComponentListener (canvases[(size_t) i].get());
    EXPECT_EQ (view.XgetComponentListeners().size(), 0u);
    EXPECT_EQ (view.XgetComponentListenerCapacity(), 16u);
}

TEST_F (XGUIComponentBase, the_canvases_keep_their_order_as_the_first_one_leaves_and_others_come_and_go)
{
    // The first canvas is kept in the view and a second one moves the list
    // into storage of its own: each step adds (+) or removes (-) a canvas and
    // the list then holds the canvases given, in that order; a request is
    // told to every canvas listed, once, and to no other.
    struct Step
    {
        char change;
        int canvas;
        std::vector<int> listed;
    };
    const std::vector<Step> steps {
        { '+', 0, { 0 } },
        { '-', 1, { 0 } },
        { '-', 0, {} },
        { '+', 1, { 1 } },
        { '+', 2, { 1, 2 } },
        { '+', 1, { 1, 2 } },
        { '+', 3, { 1, 2, 3 } },
        { '-', 1, { 2, 3 } },
        { '-', 3, { 2 } },
        { '-', 2, {} },
        { '+', 4, { 4 } },
        { '+', 0, { 4, 0 } },
    };
    // Opens the edit request and its action constant to the test, which needs some request that
    // the view passes on to its canvases.
    class TellingView : public PlainView
    {
    public:
        using PlainView::PlainView;
        using XGUIComponent::xrequestEditAction;
        using XGUIComponent::XEDIT_MENU_DELETE;
    };
    TellingView view (nullptr);
    std::vector<std::unique_ptr<FakeViewCanvas>> canvases;
    for (int i = 0; i < 5; ++i)
        canvases.push_back (std::make_unique<FakeViewCanvas>());
    int n = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE ("step " + std::to_string (++n));
        auto* canvas = canvases[(size_t) step.canvas].get();
        if (step.change == '+')
            view.XaddComponentListener (canvas);
        else
            view.XremoveComponentListener (canvas);
        const auto& listeners = view.XgetComponentListeners();
        ASSERT_EQ (listeners.size(), step.listed.size());
        EXPECT_EQ (listeners.empty(), step.listed.empty());
        for (size_t i = 0; i < step.listed.size(); ++i)
            EXPECT_EQ (listeners[i], canvases[(size_t) step.listed[i]].get()) << i;
        EXPECT_GE (view.XgetComponentListenerCapacity(), listeners.size());

        for (auto& c : canvases)
            c->calls.clear();
        // The request returns true even at the steps where no canvas is listed, so the result does
        // not tell whether anyone received it.
        EXPECT_TRUE (view.xrequestEditAction (TellingView::XEDIT_MENU_DELETE));
        // Goes through all five canvases and not just the listed ones, so a removed canvas that is
        // still told, or one told twice, fails as well.
        for (int i = 0; i < (int) canvases.size(); ++i)
        {
            const bool listed = std::find (step.listed.begin(), step.listed.end(), i) != step.listed.end();
            EXPECT_EQ (canvases[(size_t) i]->calls.size(), listed ? 1u : 0u) << "canvas " << i;
        }
    }
}

TEST_F (XGUIComponentBase, a_popup_id_that_reaches_the_base_is_logged_with_its_number)
{
    PlainView view (nullptr);
    juce::PopupMenu menu;
    // The base offers no menu entries of its own, and so it treats whatever id reaches it,
    // negative ones included, as invalid.
    EXPECT_FALSE (view.XfillPopupMenu (menu));
    view.XperformPopupAction (77);
    view.XperformPopupAction (-3);
    EXPECT_EQ (logged(), (std::vector<std::string> {
                             "ERROR|XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=77",
                             "ERROR|XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=-3" }));
}

TEST_F (XGUIComponentBase, the_factory_makes_views_over_their_model_and_keeps_nothing_else)
{
    using morixtest::fakes::ScopedClassRegistration;
    FakeViewCanvas canvas;
    RecordingModel model;
    model.XsetComponentID (31);
    model.XsetViewTypeID (501301);
    {
        // Takes the place of the class that the factory would make for the model's view type, so
        // the view created is one the test can inspect. It lasts for this block, which leaves the
        // key free for the second registration.
        auto registration = ScopedClassRegistration::withCreator<PlainView, XComponent> (XClassKey::XGUIControlDialComponent);
        std::unique_ptr<XBaseObject> made (model.XcreateViewObject (&canvas));
        auto* view = dynamic_cast<PlainView*> (made.get());
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->XgetDataModel(), &model);
        EXPECT_EQ (view->XgetParent(), &canvas);
        // The model's view type becomes the object id of the view, while the view's own view type
        // stays unset.
        EXPECT_EQ (view->XgetObjectID(), 501301);
        EXPECT_EQ (view->XgetComponentID(), 31);
        EXPECT_EQ (view->XgetViewTypeID(), XBaseObject::XOBJECT_ID_NONE);
        EXPECT_EQ (model.XgetNumDestroyedListeners(), 1);
    }
    EXPECT_EQ (model.XgetNumDestroyedListeners(), 0);

    auto registration = ScopedClassRegistration::withCreator<NotAView, XComponent> (XClassKey::XGUIControlDialComponent);
    // The object is created first and its type checked afterwards. On a mismatch the caller gets
    // null and could not free it, so the factory has to delete it itself.
    EXPECT_EQ (model.XcreateViewObject (&canvas), nullptr);
    EXPECT_EQ (NotAView::made, 0);   // made and deleted again
}

namespace
{
    // A panel over the model (a setup screen, the project editor): it notes
    // in the views' step lists when it is told.
    struct NotingPanel : juce::ChangeListener
    {
        explicit NotingPanel (std::vector<std::vector<std::string>*> l) : lists (std::move (l)) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            for (auto* steps : lists)
                steps->push_back ("panel");
        }
        std::vector<std::vector<std::string>*> lists;
    };
}

TEST_F (XGUIComponentBase, the_views_and_a_panel_over_a_model_are_told_of_its_change_last_signed_on_first_by_each_way_of_sending_it)
{
    // As the broadcaster tells its listeners: a panel that signed on before
    // the views reads the model after they refresh, one that signed on after
    // them before; the views the last made first.
    using Send = std::function<void (RecordingModel&)>;
    // The first way waits for the loop, the second calls the listeners before it returns, and the
    // third queues a message and then delivers it at once without the loop. The order must be the
    // same for all three.
    const std::pair<const char*, Send> sends[] = {
        { "asynchronous", [] (RecordingModel& m) { m.XsendChangeMessage(); morixtest::runMessageLoopFor (30); } },
        { "synchronous", [] (RecordingModel& m) { m.sendSynchronousChangeMessage(); } },
        { "dispatched", [] (RecordingModel& m) { m.XsendChangeMessage(); m.dispatchPendingMessages(); } },
    };
    for (const bool panelFirst : { true, false })
        for (const auto& [name, send] : sends)
        {
            SCOPED_TRACE (std::string (name) + (panelFirst ? ", panel signed on first" : ", panel signed on last"));
            RecordingModel model;
            std::vector<std::string> told;
            NotingPanel panel ({ &told });
            if (panelFirst)
                model.addChangeListener (&panel);
            // Writes to a list shared with the panel, since separate step lists could not show who
            // came first. Only the reading of the model is noted, so each view adds one entry per
            // message and the display refresh adds none.
            struct Noting : PlainView
            {
                Noting (XComponent* m, std::vector<std::string>& t, std::string n) : PlainView (m), told (t), name (std::move (n)) {}
                void XobtainDataFromModel() override { told.push_back (name); }
                std::vector<std::string>& told;
                std::string name;
            };
            auto older = std::make_unique<Noting> (&model, told, "older view");
            auto newer = std::make_unique<Noting> (&model, told, "newer view");
            if (! panelFirst)
                model.addChangeListener (&panel);

            send (model);
            // Listeners are called from the last added to the first. With the panel added first
            // the order of joining is panel, older, newer, and it is told in reverse: newer,
            // older, panel.
            if (panelFirst)
                EXPECT_EQ (told, (std::vector<std::string> { "newer view", "older view", "panel" }));
            else
                EXPECT_EQ (told, (std::vector<std::string> { "panel", "newer view", "older view" }));
            // Nothing is left to come.
            morixtest::runMessageLoopFor (20);
            // Still three entries: no way of sending leaves a second delivery waiting in the loop.
            EXPECT_EQ (told.size(), 3u);
            // The panel is declared after the model and so destroyed before it; it has to sign off
            // while both still exist.
            model.removeChangeListener (&panel);
        }
}
