// The views of the DSP and control-logic schematics and the Audio Weaver
// module: which class each view id makes, and what they draw.
#include "ViewsFixture.h"
#include "controllogic/modules/XCTLIOBridgeComponents.h"
#include "core/object/XObjectFactory.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "dsp/XAWDSPModuleComponent.h"
#include "dsp/XDSPIOModuleComponent.h"
#include "dsp/XDSPModuleComponent.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPParameterID.h"
#include "text/XLocalisedText.h"
#include "ui/views/XGUIAWDSPModuleComponent.h"
#include "ui/views/XGUICTLModuleComponent.h"
#include "ui/views/XGUIDSPIO.h"
#include "ui/views/XGUIDSPModuleVariants.h"
#include "ui/views/XSharedViewResources.h"

using namespace viewtest;

namespace
{
    // The cast gives null when the id makes an object of another class, so a null result also
    // reveals an id that does not belong to Object.
    template <class Object>
    std::unique_ptr<Object> made (int objectId)
    {
        return std::unique_ptr<Object> (dynamic_cast<Object*> (XBaseObject::XcreateObject (objectId, nullptr)));
    }

    ::testing::AssertionResult sameColour (juce::Colour a, juce::Colour b)
    {
        // Each channel may differ by 8, which absorbs rounding and blending: 0x55 matches 0x5d but
        // not 0x5e. When the alphas are near and the first is 0, red, green and blue are ignored,
        // since a clear pixel shows no colour.
        const auto near = [] (int x, int y) { return std::abs (x - y) <= 8; };
        if (near (a.getAlpha(), b.getAlpha())
            && (a.getAlpha() == 0
                || (near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue()))))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << a.toDisplayString (true) << " != " << b.toDisplayString (true);
    }

    // Calls paint directly on a cleared image, so child components are left out, unlike in
    // createComponentSnapshot, which draws them too. The component must already have a size,
    // because the image takes its width and height from it.
    juce::Image paintOf (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paint (g);
        return image;
    }

    // A pixel whose whole area lies inside the shape.
    juce::Point<int> insideOf (const juce::Path& path)
    {
        // Scans the 15 by 10 area of a point row by row and takes the first pixel whose nine
        // samples all lie in the path. For pixel (4, 3) they run from (4.1, 3.1) to (4.9, 3.9),
        // which keeps the result away from smoothed edges.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 15; ++x)
            {
                bool all = true;
                for (float fy : { 0.1f, 0.5f, 0.9f })
                    for (float fx : { 0.1f, 0.5f, 0.9f })
                        all = all && path.contains ((float) x + fx, (float) y + fy);
                if (all)
                    return { x, y };
            }
        // This failure does not stop the test: the caller goes on with the point (0, 0).
        ADD_FAILURE() << "no pixel inside the shape";
        return {};
    }

    // Owns the models and views of a test in two vectors and hands out references. The objects
    // live on the heap, so a reference stays valid while the vectors grow, until they are cleared.
    class XGUISchematicViews : public ViewsFixture
    {
    public:
        void TearDown() override
        {
            // The views point to their models and so must go first. Left to the destructor, the
            // order would be the reverse, since members are destroyed last to first and models is
            // declared after views.
            views.clear();
            models.clear();
            ViewsFixture::TearDown();
        }

        // The view is built on the model's address, so the model must outlive it; one made through
        // model() does, as TearDown clears the views first.
        template <class View>
        View& viewOf (XComponent& model, int width = 120, int height = 80)
        {
            auto view = std::make_unique<View> (&model);
            view->XsetParent (&canvas);
            view->XobjectInitialize();
            canvas.editorComponent.addAndMakeVisible (view.get());
            view->XaddComponentListener (&canvas);
            view->XrefreshFromModel();
            // The size is set after initialising and refreshing, so the requested width and height
            // are the ones the tests measure and paint with.
            view->setSize (width, height);
            auto& result = *view;
            views.push_back (std::move (view));
            return result;
        }

        // Use this rather than made when a view from viewOf is to show the model, because the
        // fixture then keeps the model until its views are gone.
        template <class Model>
        Model& model (int objectId)
        {
            auto m = made<Model> (objectId);
            EXPECT_NE (m, nullptr) << objectId;
            auto& result = *m;
            models.push_back (std::move (m));
            return result;
        }

        FakeViewCanvas canvas { 1200, 900 };
        std::vector<std::unique_ptr<XGUIComponent>> views;
        std::vector<std::unique_ptr<XBaseObject>> models;
    };
}

TEST_F (XGUISchematicViews, every_view_id_of_the_schematics_makes_its_view_class)
{
    struct Row { int modelId, viewId; XClassKey key; };
    // Models may share a view id, as 8 and 65517 share 500000, and view ids may share a class, as
    // 500002 and 500003 do. For this reason the id and the class are checked separately for each
    // model.
    const Row rows[] = {
        { 8, 500000, XClassKey::XGUIDSPModuleComponent },
        { 65517, 500000, XClassKey::XGUIDSPModuleComponent },
        { 3, 500001, XClassKey::XGUIDSPIOModuleComponent },
        { 65526, 500002, XClassKey::XGUIDSPPhysicalIOCardComponent },
        { 65520, 500003, XClassKey::XGUIDSPPhysicalIOCardComponent },
        { 800100, 500004, XClassKey::XGUICTLModuleComponent },
        { 800001, 500005, XClassKey::XGUICTLIOModuleComponent },
        { 800602, 500006, XClassKey::XGUICTLFeedbackModuleComponent },
        { 64000, 500007, XClassKey::XGUIDSPFeedbackModuleComponent },
        { 2155, 500008, XClassKey::XGUIAWDSPModuleComponent },
        { 80001, 500101, XClassKey::XGUIDSPIO },
        { 280000, 500102, XClassKey::XGUIDSPLocalAudioIO },
        { 280001, 500103, XClassKey::XGUIDSPLocalLogicIO },
        { 280006, 500104, XClassKey::XGUIDSPLocalControlIO },
        { 80003, 500150, XClassKey::XGUICTLIO },
        { 280017, 500151, XClassKey::XGUICTLLogicIO },
        { 280018, 500152, XClassKey::XGUICTLNumericIO },
        { 280019, 500153, XClassKey::XGUICTLByteStreamIO },
        { 90001, 500201, XClassKey::XGUIDSPLink },
        { 290000, 500202, XClassKey::XGUIDSPLocalAudioLink },
        { 290001, 500203, XClassKey::XGUIDSPLocalLogicLink },
        { 290006, 500204, XClassKey::XGUIDSPLocalControlLink },
        { 90003, 500250, XClassKey::XGUICTLLink },
        { 290014, 500251, XClassKey::XGUICTLLogicLink },
        { 290015, 500252, XClassKey::XGUICTLNumericLink },
        { 290016, 500253, XClassKey::XGUICTLByteStreamLink },
        { 280014, 501113, XClassKey::XGUIDSPPhysicalAudioIO },
        { 280015, 501114, XClassKey::XGUIDSPPhysicalLogicIO },
        { 280016, 501115, XClassKey::XGUIDSPPhysicalControlIO },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.viewId);
        std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (row.modelId, nullptr));
        ASSERT_NE (model, nullptr);
        EXPECT_EQ (model->XgetViewTypeID(), row.viewId);
        // Declared after the model, so it is destroyed first, while the model it points to still
        // exists.
        std::unique_ptr<XBaseObject> view (model->XcreateViewObject (&canvas));
        ASSERT_NE (view, nullptr);
        EXPECT_TRUE (XObjectFactory::XisOfClass (*view, row.key));
        EXPECT_EQ (view->XgetObjectID(), row.viewId);
        EXPECT_EQ (dynamic_cast<XGUIComponent*> (view.get())->XgetDataModel(), model.get());
    }
}

TEST_F (XGUISchematicViews, the_module_name_bar_shows_validity_and_the_marked_ring)
{
    auto& module = model<XDSPModuleComponent> (8);
    auto& view = viewOf<XGUIDSPModuleComponent> (module);
    EXPECT_EQ (view.getWidth(), 120);
    auto image = view.createComponentSnapshot (view.getLocalBounds());
    // (4, 4) lies in the name bar but clear of (6, 6), where the dot of a marked view appears.
    EXPECT_TRUE (sameColour (image.getPixelAt (4, 4), juce::Colour (0xff555555u)));
    saveScreenshot (image, "DSPModuleValid.png");

    module.XsetValid (false);
    // Taken when the module is already invalid but not yet marked, so that the differences from
    // the next picture come from the mark alone.
    const auto unmarked = view.createComponentSnapshot (view.getLocalBounds());
    view.XsetMarked (true);
    image = view.createComponentSnapshot (view.getLocalBounds());
    saveScreenshot (image, "DSPModuleInvalidMarked.png");
    // The dark red bar at 70 % over the view's own body.
    EXPECT_EQ (view.XgetComponentColour().getARGB(), 0xb25a0a0au);
    // The bar is translucent, so its pixel depends on the body below and has no fixed value to
    // compare with. Over a grey body the lead of red is about (0x5a - 0x0a) x 0.7, or 56, well
    // above the 20 asked for.
    const auto bar = unmarked.getPixelAt (4, 4);
    EXPECT_GT ((int) bar.getRed(), (int) bar.getGreen() + 20);
    EXPECT_TRUE (sameColour (image.getPixelAt (6, 6), juce::Colours::red));        // the dot
    // The same place shows the plain bar without the mark, so the dot belongs to the mark.
    EXPECT_TRUE (sameColour (unmarked.getPixelAt (6, 6), bar));
    // The ring brightens its left edge.
    EXPECT_GT (image.getPixelAt (2, 6).getBrightness(), unmarked.getPixelAt (2, 6).getBrightness() + 0.1f);

    // The feedback module draws its grey bar down the middle.
    auto& feedback = viewOf<XGUIDSPFeedbackModuleComponent> (model<XDSPModuleComponent> (64000));
    const auto fb = feedback.createComponentSnapshot (feedback.getLocalBounds());
    // x 60 is the middle of the 120-wide view. The second sample, 3 to the right and 20 lower,
    // shows that the bar has both width and length.
    EXPECT_TRUE (sameColour (fb.getPixelAt (60, 50), juce::Colour (0xff808080u)));
    EXPECT_TRUE (sameColour (fb.getPixelAt (63, 70), juce::Colour (0xff808080u)));
}

TEST_F (XGUISchematicViews, the_io_module_names_its_physical_io_for_the_older_family)
{
    auto& io = model<XDSPIOModuleComponent> (3);
    auto& view = viewOf<XGUIDSPIOModuleComponent> (io);
    EXPECT_EQ (view.XgetMode(), io.XgetIOKind());
    // Reads the model into the view before painting, so a changed type or input count shows at
    // once without waiting for a change message.
    const auto render = [&view] {
        view.XobtainDataFromModel();
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        view.paint (g);
        return image;
    };
    // Lime text shows green-dominant pixels; grey text only changes pixels.
    const auto textPixels = [&view] (const juce::Image& with, const juce::Image& without, bool& anyLime) {
        // Looks only at rows 20 to 34, where the text stands, and counts the pixels that differ
        // between two pictures. Lime needs green more than 60 above both red and blue: (80, 200,
        // 80) counts, (150, 150, 150) does not.
        int changed = 0;
        anyLime = false;
        for (int y = 20; y < 35; ++y)
            for (int x = 3; x < view.getWidth() - 3; ++x)
            {
                const auto p = with.getPixelAt (x, y);
                if (p != without.getPixelAt (x, y))
                    ++changed;
                anyLime = anyLime || (p.getGreen() > p.getRed() + 60 && p.getGreen() > p.getBlue() + 60);
            }
        return changed;
    };
    for (int active : { 0, 2 })
    {
        SCOPED_TRACE (active);
        io.XsetActiveInputCount (active);
        // Type 1 paints no text and so serves as the background for the picture of type 0. The
        // text is grey with no active input and lime with two.
        io.XsetDSPType (1);
        const auto without = render();
        io.XsetDSPType (0);
        const auto with = render();
        saveScreenshot (with, "DSPIOModule" + juce::String (active) + ".png");
        bool lime = false;
        EXPECT_GT (textPixels (with, without, lime), 10);
        EXPECT_EQ (lime, active > 0);
    }
    EXPECT_FALSE (view.XisCopyable());
    EXPECT_FALSE (view.XisDeletable());

    // While the view is being moved the text is left out (beside the point
    // bands the connectable painting leaves out too); after the move it is back.
    io.XsetActiveInputCount (2);
    view.XbeginMove();
    ASSERT_TRUE (view.XisMoving());
    // Both pictures of this comparison are taken during the move, so whatever else a moving view
    // leaves out is missing from both, and a difference could only be the text.
    io.XsetDSPType (1);
    const auto movingPlain = render();
    io.XsetDSPType (0);
    // Preset to true, so the false expected below must come from the comparison itself.
    bool lime = true;
    EXPECT_EQ (textPixels (render(), movingPlain, lime), 0);
    EXPECT_FALSE (lime);
    view.XendMove();
    // movingPlain cannot be used again, as it lacks what the view leaves out while moving; the
    // comparison after the move needs a background of its own.
    io.XsetDSPType (1);
    const auto plain = render();
    io.XsetDSPType (0);
    EXPECT_GT (textPixels (render(), plain, lime), 10);
    EXPECT_TRUE (lime);
}

TEST_F (XGUISchematicViews, card_captions_colours_and_tooltips_follow_the_card)
{
    struct Row { int objectId; int slot; juce::String nameOverride; juce::String caption; float height; juce::uint32 bar; int tip; int labelX; };
    // Slots 2 to 7 show S and the number at height 50, slots 31 to 34 a fixed name at 30 or 20,
    // and an override wins at 30. Slots 31 to 34 also replace the card's bar colour: 65526 has
    // 0xff8273ff in slot 3 but 0xffc0c0ff in slot 32, while its tooltip stays 180. A tip of 0
    // means no tooltip.
    const Row rows[] = {
        { 65526, 3, {}, "S3", 50.0f, 0xff8273ffu, 180, 25 },
        { 65527, 3, {}, "S3", 50.0f, 0xff60a060u, 180, 5 },
        { 65514, 2, {}, "S2", 50.0f, 0xff808080u, 180, 25 },
        { 65512, 2, {}, "S2", 50.0f, 0xffc0c0c0u, 180, 25 },
        { 65522, 4, {}, "S4", 50.0f, 0xffd06a3eu, 182, 25 },
        { 65523, 4, {}, "S4", 50.0f, 0xffe0a050u, 182, 5 },
        { 65521, 5, {}, "S5", 50.0f, 0xffe0a050u, 182, 5 },
        { 65505, 6, {}, "S6", 50.0f, 0xffd06a3eu, 182, 25 },
        { 65506, 7, {}, "S7", 50.0f, 0xffe4cd05u, 0, 25 },
        { 65524, 31, {}, "Dante", 30.0f, 0xffc0c0ffu, 181, 25 },
        { 65520, 32, {}, "Action Trigger", 30.0f, 0xffc0c0ffu, 179, 25 },
        { 65510, 33, {}, "Network Logic", 20.0f, 0xffc0c0ffu, 182, 25 },
        { 65508, 34, {}, "Network Voltage", 20.0f, 0xffc0c0ffu, 182, 25 },
        { 65526, 32, {}, "Action Trigger", 30.0f, 0xffc0c0ffu, 180, 25 },
        { 65526, 1, "Mics", "Mics", 30.0f, 0xff8273ffu, 180, 25 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.objectId) + " slot " + juce::String (row.slot));
        auto& card = model<XDSPPhysicalIOCardComponent> (row.objectId);
        // Slot and override are set before the view is made, so its first refresh must already
        // pick them up; no change message is sent here.
        card.XsetCardSlot (row.slot, 4);
        card.XsetNameOverride (row.nameOverride);
        auto& view = viewOf<XGUIDSPPhysicalIOCardComponent> (card, 140, 100);
        EXPECT_TRUE (view.XhasOwnColour());
        EXPECT_EQ (view.XgetCaption().getText(), row.caption);
        EXPECT_EQ (view.XgetCaption().getFont().getHeight(), row.height);
        EXPECT_EQ (view.XgetCaption().getX(), row.labelX);
        EXPECT_EQ (view.XgetCaption().getBounds(), juce::Rectangle<int> (row.labelX, 20, 110, 75));
        // Preset to true, so a false result must come from the label. A caption that took the
        // mouse would keep clicks from the card view below it.
        bool clicks = true, childClicks = true;
        view.XgetCaption().getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        EXPECT_EQ (view.getTooltip(), row.tip != 0 ? XgetDeviceMessageText (row.tip) : juce::String());
        EXPECT_EQ (view.XgetCardColour().getARGB(), row.bar);
        const auto image = view.createComponentSnapshot (view.getLocalBounds());
        EXPECT_EQ (view.XgetComponentColour().getARGB(), row.bar);
        EXPECT_TRUE (sameColour (image.getPixelAt (4, 4), juce::Colour (row.bar)));
        EXPECT_FALSE (view.XisCopyable());
        EXPECT_FALSE (view.XisDeletable());
        if (row.objectId == 65526 && row.slot == 3)
            saveScreenshot (image, "DSPAnalogCard.png");
    }
}

TEST_F (XGUISchematicViews, a_card_caption_follows_the_card_when_the_model_changes)
{
    auto& card = model<XDSPPhysicalIOCardComponent> (65524);
    card.XsetCardSlot (3, 4);
    auto& view = viewOf<XGUIDSPPhysicalIOCardComponent> (card, 140, 100);
    ASSERT_EQ (view.XgetCaption().getText(), "S3");

    struct Row { int slot; juce::String nameOverride; juce::String caption; float height; };
    // The rows run in order on one view, so each must also undo the one before. Slot 33 goes from
    // its fixed name at height 20 to the override at 30, and slot 9 without an override returns to
    // S9 at 50.
    for (const Row row : { Row { 31, {}, "Dante", 30.0f }, Row { 33, {}, "Network Logic", 20.0f },
                           Row { 33, "Stage", "Stage", 30.0f }, Row { 9, {}, "S9", 50.0f } })
    {
        SCOPED_TRACE (row.caption);
        card.XsetCardSlot (row.slot, 4);
        card.XsetNameOverride (row.nameOverride);
        // The synchronous message calls the listeners before it returns, so the caption can be
        // read on the next line without running the message loop.
        card.sendSynchronousChangeMessage();
        EXPECT_EQ (view.XgetCaption().getText(), row.caption);
        EXPECT_EQ (view.XgetCaption().getFont().getHeight(), row.height);
        // The tooltip belongs to card 65524 and not to its slot or name, so it is the same in each
        // row.
        EXPECT_EQ (view.getTooltip(), XgetDeviceMessageText (181));
    }
}

TEST_F (XGUISchematicViews, physical_points_are_green_shapes_with_their_letters)
{
    struct Row { int modelId; std::function<std::unique_ptr<XGUIDSPPhysicalIO> (XIO*)> make; const char* tip; };
    // The three view classes are made through functions returning the common base, so one loop can
    // handle them with the same checks.
    const Row rows[] = {
        { 280014, [] (XIO* m) { return std::make_unique<XGUIDSPPhysicalAudioIO> (m); }, "Physical Audio I/O" },
        { 280015, [] (XIO* m) { return std::make_unique<XGUIDSPPhysicalLogicIO> (m); }, "Physical GPIO I/O" },
        { 280016, [] (XIO* m) { return std::make_unique<XGUIDSPPhysicalControlIO> (m); }, "Physical GPIO Voltage I/O" },
    };
    for (const auto& row : rows)
        for (int direction : { 0, 1 })
            for (bool connected : { true, false })
            {
                SCOPED_TRACE (juce::String (row.modelId) + " direction " + juce::String (direction)
                              + (connected ? " connected" : ""));
                auto point = made<XIO> (row.modelId);
                point->XsetDirection (direction);
                point->XsetConnected (connected);
                auto view = row.make (point.get());
                view->XobjectInitialize();
                EXPECT_EQ (view->getTooltip(), row.tip);
                EXPECT_EQ (view->getWidth(), 15);
                // The image starts clear, so the 0x66 alpha of an unconnected point, 102 of 255 or
                // 40 %, survives in the pixels and can be compared directly.
                const auto image = paintOf (*view);
                // Path 21 is the shape for direction 0 and path 22 the one for direction 1.
                const auto* shape = XgetSharedViewPath (direction == 0 ? 21 : 22);
                ASSERT_NE (shape, nullptr);
                // The fill colour shows inside the shape, beside the outline and the letters.
                const auto fill = connected ? juce::Colour (0xff009000u) : juce::Colour (0x66009000u);
                int filled = 0, letters = 0;
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 15; ++x)
                    {
                        const auto p = image.getPixelAt (x, y);
                        // A pixel counts as filled only if it has the fill colour and its centre
                        // lies in the shape, which rules out a match outside it.
                        filled += sameColour (p, fill) && shape->contains ((float) x + 0.5f, (float) y + 0.5f) ? 1 : 0;
                        // Letters are recognised by red and green both above 0xa0. The fill has
                        // red 0 and green 0x90 and can never pass, so a hit comes from something
                        // drawn over it.
                        letters += p.getRed() > 0xa0 && p.getGreen() > 0xa0 ? 1 : 0;
                    }
                // Outline and letters cover part of the small shape, so a minimum is asked for
                // rather than an exact count.
                EXPECT_GT (filled, 5);
                EXPECT_GT (letters, 0);
                if (row.modelId == 280014 && direction == 0 && connected)
                    saveScreenshot (image, "DSPPhysicalAudioPoint.png");
            }

    XGUIDSPPhysicalAudioIO none (nullptr);
    none.XobjectInitialize();
    // A view without a model paints red instead of its shape; (7, 5) is the middle of the 15 by 10
    // area.
    EXPECT_TRUE (sameColour (paintOf (none).getPixelAt (7, 5), juce::Colours::red));
}

TEST_F (XGUISchematicViews, a_linked_card_point_refuses_every_drop_and_cards_never_link)
{
    auto point = made<XIO> (280014);
    point->XsetDirection (XIO::XINPUT);
    XGUIDSPPhysicalAudioIO view (point.get());
    view.XobjectInitialize();
    const int type = point->XgetPointType();
    struct Row { int type, behaviour; bool accepted; };
    // An unconnected input accepts an output or an in/out point of its own type, but not another
    // input. type + 1 stands for a different type, refused although the direction would fit.
    for (const Row row : { Row { type, XIO::XOUTPUT, true }, Row { type, XIO::XINOUT, true },
                           Row { type, XIO::XINPUT, false }, Row { type + 1, XIO::XOUTPUT, false } })
        EXPECT_EQ (view.XcanConnectTo (row.type, row.behaviour, 0), row.accepted) << row.type << " " << row.behaviour;
    point->XsetConnected (true);
    // The three behaviours include the two accepted a moment ago, so the refusal can only come
    // from the connection.
    for (int behaviour : { 0, 1, 2 })
        EXPECT_FALSE (view.XcanConnectTo (type, behaviour, 0));

    point->XsetConnected (false);
    point->XsetDirection (XIO::XOUTPUT);
    EXPECT_TRUE (view.XcanConnectTo (type, XIO::XINPUT, 0));
    EXPECT_FALSE (view.XcanConnectTo (type, XIO::XOUTPUT, 0));
    // The rule is not symmetric: an input accepts an in/out partner, but a point that is itself
    // in/out refuses both an output and an input.
    point->XsetDirection (XIO::XINOUT);
    EXPECT_FALSE (view.XcanConnectTo (type, XIO::XOUTPUT, 0));
    EXPECT_FALSE (view.XcanConnectTo (type, XIO::XINPUT, 0));

    auto& cardA = model<XDSPPhysicalIOCardComponent> (65526);
    auto& cardB = model<XDSPPhysicalIOCardComponent> (65527);
    auto& module = model<XDSPModuleComponent> (3);
    // A link needs a card on one side and a module on the other. Two cards or two modules are
    // refused, and the accepted pair is tried in both orders.
    EXPECT_FALSE (view.XcanConnectOwners (&cardA, &cardB));
    EXPECT_FALSE (view.XcanConnectOwners (&module, &module));
    EXPECT_TRUE (view.XcanConnectOwners (&cardA, &module));
    EXPECT_TRUE (view.XcanConnectOwners (&module, &cardB));

    XGUIDSPPhysicalAudioIO none (nullptr);
    // Type and behaviour are those accepted at the start of the test, so the refusal is due to the
    // missing model.
    EXPECT_FALSE (none.XcanConnectTo (type, XIO::XOUTPUT, 0));
}

TEST_F (XGUISchematicViews, local_and_control_logic_points_are_pink_shapes)
{
    // shapes holds the shared path numbers for directions 0, 1 and 2 in that order, so the
    // direction serves as the index. The logic points 280001 and 280017 use the same three paths.
    struct Row { int modelId; std::function<std::unique_ptr<XGUIIO> (XIO*)> make; int shapes[3]; };
    const Row rows[] = {
        { 280000, [] (XIO* m) { return std::make_unique<XGUIDSPLocalAudioIO> (m); }, { 1, 2, 3 } },
        { 280001, [] (XIO* m) { return std::make_unique<XGUIDSPLocalLogicIO> (m); }, { 4, 5, 6 } },
        { 280006, [] (XIO* m) { return std::make_unique<XGUIDSPLocalControlIO> (m); }, { 7, 8, 9 } },
        { 280017, [] (XIO* m) { return std::make_unique<XGUICTLLogicIO> (m); }, { 4, 5, 6 } },
        { 280018, [] (XIO* m) { return std::make_unique<XGUICTLNumericIO> (m); }, { 13, 14, 15 } },
        { 280019, [] (XIO* m) { return std::make_unique<XGUICTLByteStreamIO> (m); }, { 16, 17, 18 } },
    };
    for (const auto& row : rows)
    {
        for (int direction = 0; direction < 3; ++direction)
            for (bool connected : { true, false })
            {
                SCOPED_TRACE (juce::String (row.modelId) + " direction " + juce::String (direction));
                auto point = made<XIO> (row.modelId);
                point->XsetDirection (direction);
                point->XsetConnected (connected);
                auto view = row.make (point.get());
                view->XobjectInitialize();
                EXPECT_EQ (view->getWidth(), 15);
                EXPECT_EQ (view->getHeight(), 10);
                const auto* shape = XgetSharedViewPath (row.shapes[direction]);
                ASSERT_NE (shape, nullptr);
                // A wholly covered pixel has the pure fill colour, untouched by edge smoothing.
                // Connected points are opaque pink; unconnected ones have the same pink at alpha
                // 0x66.
                const auto inside = insideOf (*shape);
                EXPECT_TRUE (sameColour (paintOf (*view).getPixelAt (inside.x, inside.y),
                                         connected ? juce::Colour (0xffffc0cbu) : juce::Colour (0x66ffc0cbu)));
            }
        auto none = row.make (nullptr);
        // This view is not initialised, so it gets its size by hand; paintOf needs one to create
        // the image.
        none->setSize (15, 10);
        EXPECT_TRUE (sameColour (paintOf (*none).getPixelAt (7, 5), juce::Colours::red)) << row.modelId;
    }
}

TEST_F (XGUISchematicViews, schematic_links_are_dark_blue_orange_when_wholly_selected_red_in_a_loop)
{
    for (int linkId : { 290000, 290001, 290006, 290014, 290015, 290016 })
    {
        SCOPED_TRACE (linkId);
        auto link = made<XLink> (linkId);
        ASSERT_NE (link, nullptr);
        // The local variable hides the helper template of the same name for the rest of the loop
        // body, so the link has to be created before this line.
        std::unique_ptr<XBaseObject> made (link->XcreateViewObject (&canvas));
        auto* view = dynamic_cast<XGUISchematicLink*> (made.get());
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->XgetLineColour().getARGB(), 0xff00008bu);
        EXPECT_EQ (view->XgetLineThickness(), 1.0f);
        view->XsetSelected (true);   // no corners: wholly selected
        EXPECT_EQ (view->XgetLineColour().getARGB(), 0xffffa500u);
        EXPECT_EQ (view->XgetLineThickness(), 4.0f);
        view->XsetSelected (false);
        EXPECT_EQ (view->XgetLineColour().getARGB(), 0xff00008bu);
        // The selection is already cleared here, so the red and the thickness of 4 come from the
        // highlight alone. Taking it off must bring back dark blue at thickness 1.
        view->XsetLoopHighlight (true);
        EXPECT_EQ (view->XgetLineColour().getARGB(), 0xffff0000u);
        EXPECT_EQ (view->XgetLineThickness(), 4.0f);
        view->XsetLoopHighlight (false);
        EXPECT_EQ (view->XgetLineColour().getARGB(), 0xff00008bu);
        EXPECT_EQ (view->XgetLineThickness(), 1.0f);
    }
}

TEST_F (XGUISchematicViews, control_logic_blocks_popups_and_bar_colours)
{
    auto& andBlock = model<XCTLModuleComponent> (800100);
    auto& numeric = model<XCTLNumericIOModuleComponent> (800001);
    auto& feedback = model<XCTLModuleComponent> (800601);
    auto& andView = viewOf<XGUICTLModuleComponent> (andBlock);
    auto& ioView = viewOf<XGUICTLIOModuleComponent> (numeric, 120, 100);
    auto& feedbackView = viewOf<XGUICTLFeedbackModuleComponent> (feedback);

    struct Row { XGUICTLModuleComponent* view; juce::uint32 bar; bool copy; };
    // copy is the expected state of item 41, which is disabled only for the I/O block; item 40 is
    // enabled in all three rows.
    for (const Row row : { Row { &andView, 0xff8a8a8au, true }, Row { &ioView, 0xb2008000u, false },
                           Row { &feedbackView, 0xffa0a0ffu, true } })
    {
        juce::PopupMenu menu;
        EXPECT_TRUE (row.view->XfillPopupMenu (menu));
        std::vector<std::tuple<int, juce::String, bool>> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                items.emplace_back (it.getItem().itemID, it.getItem().text, it.getItem().isEnabled);
        EXPECT_EQ (items, (std::vector<std::tuple<int, juce::String, bool>> { { 41, XgetUIText (87), row.copy },
                                                                              { 40, XgetUIText (89), true } }));
        // The picture itself is not examined. It gives paint a target, and the bar colour is then
        // read from the view.
        juce::Image image (juce::Image::ARGB, row.view->getWidth(), row.view->getHeight(), true);
        {
            juce::Graphics g (image);
            row.view->paint (g);
        }
        EXPECT_EQ (row.view->XgetComponentColour().getARGB(), row.bar);
        // In this mode the menu stays empty although filling it still returns true, so an empty
        // menu is not reported as a failure.
        row.view->XsetDisplayMode (0, false);
        juce::PopupMenu none;
        EXPECT_TRUE (row.view->XfillPopupMenu (none));
        EXPECT_EQ (none.getNumItems(), 0);
    }
    canvas.clear();
    // The actions still reach the canvas even though the display mode set in the loop emptied the
    // menu: 40 gives operation 34, then 41 gives 35.
    andView.XperformPopupAction (40);
    andView.XperformPopupAction (41);
    EXPECT_EQ (canvas.operations(), (std::vector<int> { 34, 35 }));
    EXPECT_EQ (ioView.getWidth(), 120);
    EXPECT_EQ (ioView.XgetMinimumHeight() >= 100, true);
}

TEST_F (XGUISchematicViews, a_numeric_io_module_shows_its_kind_and_bound_parameter)
{
    auto& numeric = model<XCTLNumericIOModuleComponent> (800001);
    auto& view = viewOf<XGUICTLIOModuleComponent> (numeric, 120, 100);
    EXPECT_EQ (view.XgetValueKindText(), XgetUIText (133));
    EXPECT_TRUE (view.XgetBoundParameterText().isEmpty());

    const auto image = view.createComponentSnapshot (view.getLocalBounds());
    saveScreenshot (image, "CTLNumericIOModule.png");

    // Bound: the parameter's description in light grey below the kind, wrapped
    // onto at most three lines however long it is. The rows it takes are those
    // that change from the unbound painting.
    const auto changedRows = [] (const juce::Image& with, const juce::Image& without) {
        // Each changed row is listed once, because the inner loop stops at its first differing
        // pixel; front is therefore the top row and back the bottom one. Grey is judged from those
        // first pixels, with red above 0x90 and less than 16 away from blue, and one such row is
        // enough.
        std::vector<int> rows;
        bool grey = false;
        for (int y = 0; y < with.getHeight(); ++y)
            for (int x = 0; x < with.getWidth(); ++x)
            {
                const auto p = with.getPixelAt (x, y);
                if (p == without.getPixelAt (x, y))
                    continue;
                rows.push_back (y);
                grey = grey || (p.getRed() > 0x90 && std::abs ((int) p.getRed() - (int) p.getBlue()) < 16);
                break;
            }
        EXPECT_TRUE (rows.empty() || grey);
        return rows;
    };
    const juce::String descriptions[] = {
        "Zone 1 Level",
        "Main Hall Zone Seven Paging Microphone Priority Ducking Level With A Description "
        "Far Longer Than Three Lines Of This Narrow Module Could Ever Hold",
    };
    // Holds the height of the short description as a measure for the long one. 0 means not
    // measured yet, so the one-line text must stay first in the array.
    int oneLine = 0;
    for (const auto& description : descriptions)
    {
        SCOPED_TRACE (description);
        auto& bound = model<XCTLNumericIOModuleComponent> (800001);
        // A height of 200 leaves room for more than three lines below row 30, so the limit comes
        // from the view's wrapping and not from a lack of space.
        auto& boundView = viewOf<XGUICTLIOModuleComponent> (bound, 120, 200);
        // Painted before binding, so that the rows changed later belong to the parameter text
        // alone.
        const auto before = paintOf (boundView);
        XDSPBernowParameterID id;
        id.XsetDescriptionName (description);
        ASSERT_TRUE (bound.XbindParameter (&id));
        EXPECT_EQ (boundView.XgetBoundParameterText(), description);
        const auto after = paintOf (boundView);
        const auto changed = changedRows (after, before);
        ASSERT_FALSE (changed.empty());
        EXPECT_GE (changed.front(), 30);
        const int extent = changed.back() - changed.front() + 1;
        if (oneLine == 0)
        {
            oneLine = extent;
            EXPECT_LE (oneLine, 15);
            continue;
        }
        saveScreenshot (after, "CTLNumericIOModuleBound.png");
        // If the short text took 12 rows, the long one must take 25 to 45.
        EXPECT_GT (extent, 2 * oneLine);    // wrapped onto a third line
        EXPECT_LE (extent, 3 * 15);         // and no fourth
    }

    // Two more I/O blocks go through the same view class, and each must show a kind text of its
    // own.
    EXPECT_EQ (viewOf<XGUICTLIOModuleComponent> (model<XCTLModuleComponent> (800000)).XgetValueKindText(), XgetUIText (331));
    EXPECT_EQ (viewOf<XGUICTLIOModuleComponent> (model<XCTLModuleComponent> (800006)).XgetValueKindText(), XgetUIText (137));
}

TEST_F (XGUISchematicViews, control_logic_property_changes_reopen_the_editor_when_asked)
{
    auto& block = model<XCTLModuleComponent> (800100);
    auto& view = viewOf<XGUICTLModuleComponent> (block);
    for (int property : { 10, 11 })
        for (bool answer : { false, true })
        {
            SCOPED_TRACE (testing::Message() << property << (answer ? " yes" : " no"));
            canvas.editorOpenAnswer = answer;
            canvas.clear();
            ASSERT_TRUE (view.XsetPropertyValue (property, 3));
            // Both properties record operation 22 whatever the answer; 19 must follow it only when
            // the canvas says yes.
            std::vector<int> expected { 22 };
            if (answer)
                expected.push_back (19);
            EXPECT_EQ (canvas.operations(), expected);
        }
    // A property the block refuses asks nothing.
    canvas.editorOpenAnswer = true;
    // The answer is left at yes, so a question asked here would put operations in the list and be
    // noticed.
    canvas.clear();
    EXPECT_FALSE (view.XsetPropertyValue (12, 3));
    EXPECT_TRUE (canvas.operations().empty());
}

TEST_F (XGUISchematicViews, the_audio_weaver_view_shows_description_and_channels_without_points)
{
    auto& module = model<XAWDSPModuleComponent> (2155);
    // Counts below 1 are shown as 1: both 0 and -3 give Channel: 1, while 6 gives Channel: 6. Each
    // pass makes a new view on the same module, after the count is set.
    for (int channels : { 0, -3, 1, 6 })
    {
        module.XsetChannelCount (channels);
        auto& view = viewOf<XGUIAWDSPModuleComponent> (module);
        EXPECT_EQ (view.XgetChannelCount(), channels > 0 ? channels : 1);
        // No Audio Weaver definition here: an empty first line.
        EXPECT_EQ (view.XgetBodyText(), "\nChannel: " + juce::String (channels > 0 ? channels : 1));
        // Connection points would appear as child components, so no children means no points.
        EXPECT_EQ (view.getNumChildComponents(), 0);
        EXPECT_EQ (view.XgetNamePosition(), 1);
        EXPECT_EQ (view.XgetComponentColour().getARGB(), 0xff555555u);
    }
    juce::PopupMenu menu;
    // The last view made is the one with 6 channels; its menu must stay empty.
    views.back()->XfillPopupMenu (menu);
    EXPECT_EQ (menu.getNumItems(), 0);
    saveScreenshot (dynamic_cast<juce::Component&> (*views.back()).createComponentSnapshot ({ 0, 0, 120, 80 }),
                    "AWModule.png");
}

TEST_F (XGUISchematicViews, the_audio_weaver_view_shows_its_definitions_description)
{
    // The definitions have to be there before the view is made and read; without them the first
    // line of the body is empty, as the test above expects.
    ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries());
    {
        auto& meter = model<XAWDSPModuleComponent> (2155);
        meter.XsetChannelCount (4);
        auto& view = viewOf<XGUIAWDSPModuleComponent> (meter);
        EXPECT_EQ (view.XgetBodyText(), "Meter\nChannel: 4");
        // Cleared here rather than in TearDown, so that no view or model is left when the
        // definitions are removed below.
        views.clear();
        models.clear();
    }
    // The manager is a shared instance, so definitions left in it would reach later tests in the
    // same process, including one that counts on an empty description.
    XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
}
