/*
 * Checks the blue slot labels and lines a card view shows beside its points, first over a module
 * whose points get their slots by hand, then over a card device built from test libraries. Labels
 * are compared as one string, lines by painting the view into an image and reading single pixels.
 * The view takes the slots from its model when XobtainDataFromModel is called, so a test that
 * changes points must call it before reading the labels again. The second test also sends property
 * values through the view and looks at the device and the dialogs that follow.
 */
#include "ConnectivityFixture.h"
#include "core/app/XDialogs.h"
#include "model/CardTestSupport.h"
#include "ui/views/XGUICardConnectivityComponent.h"

using namespace viewtest;

namespace
{
    using CardView = OpenView<XGUICardConnectivityComponent>;

    class XGUICardConnectivity : public ConnectivityFixture
    {
    protected:
        void TearDown() override
        {
            // The responder set by a test captures that test's locals by reference, so it must be
            // gone before a later dialog could call it.
            XDialogs::XresetResponder();
            ConnectivityFixture::TearDown();
        }

        // Calls paint directly, which leaves out child components. The slot labels are blue too
        // and cover pixels such as (95, 35), so painting them as well would hide a missing line.
        static juce::Image paintOf (juce::Component& view)
        {
            juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
            juce::Graphics g (image);
            view.paint (g);
            return image;
        }
    };

    // What a label shows and where.
    std::string describe (juce::Label& label)
    {
        return label.getText().toStdString() + " " + label.getBounds().toString().toStdString() + " "
               + label.getTooltip().toStdString();
    }
}

TEST_F (XGUICardConnectivity, one_blue_label_per_run_of_a_cards_points)
{
    // One letter makes one point: five inputs and three outputs.
    auto& m = module ("card", "ppppp", "ppp", 0, 0, 200, 150);
    const int inputSlots[] = { 1, 1, 1, 2, 2 };
    for (int i = 0; i < 5; ++i)
        m.XgetInputPoint (i)->XsetCardSlot (inputSlots[i]);
    for (int i = 0; i < 3; ++i)
        m.XgetOutputPoint (i)->XsetCardSlot (3);
    auto& view = viewOf<CardView> (m);

    const auto& inputs = view.XgetInputSlotLabels();
    ASSERT_EQ (inputs.size(), 2u);
    // Not a card model: no card names.
    EXPECT_EQ (describe (*inputs[0]), "S1 71 35 28 29 Option Card Slot 1: ");   // x = 200 / 2 - 29
    // A point takes 10 pixels and a label ends one short of its run: 3 * 10 - 1 = 29 high for slot
    // 1, 2 * 10 - 1 = 19 for slot 2, which starts at 35 + 3 * 10 = 65.
    EXPECT_EQ (describe (*inputs[1]), "S2 71 65 28 19 Option Card Slot 2: ");
    ASSERT_EQ (view.XgetOutputSlotLabels().size(), 1u);
    EXPECT_EQ (describe (*view.XgetOutputSlotLabels()[0]), "S3 101 35 28 29 Option Card Slot 3: ");
    for (auto* label : { inputs[0].get(), inputs[1].get() })
    {
        EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), 0xff0000ffu);
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::white);
        EXPECT_EQ (label->getParentComponent(), &view);
        EXPECT_TRUE (label->isVisible());
    }
    EXPECT_EQ (view.XgetLabelColour(), juce::Colours::black);

    // Blue lines at the top and bottom of each run, across the left half for
    // inputs and the right half for outputs.
    const auto image = paintOf (view);
    saveScreenshot (image, "card_slot_lines");
    const juce::uint32 blue = 0xff0000ff;
    // The bottom line lies at the label's y plus its height: 35 + 29 = 64 and 65 + 19 = 84.
    for (auto p : { juce::Point<int> { 25, 35 }, { 95, 35 }, { 25, 64 }, { 25, 65 }, { 25, 84 }, { 105, 35 }, { 175, 64 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), blue) << p.toString();
    // In turn: left of the line's start, inside a run, level with the second input run where no
    // output run lies, and right of the line's end.
    for (auto p : { juce::Point<int> { 15, 35 }, { 25, 50 }, { 105, 64 + 20 }, { 185, 35 } })
        EXPECT_NE (image.getPixelAt (p.x, p.y).getARGB(), blue) << p.toString();

    // Hidden during a move, with the points.
    view.XbeginMove();
    EXPECT_FALSE (inputs[0]->isVisible());
    EXPECT_FALSE (view.XgetInputPointView (0)->isVisible());
    EXPECT_NE (paintOf (view).getPixelAt (25, 35).getARGB(), blue);
    view.XendMove();
    EXPECT_TRUE (inputs[0]->isVisible());

    // Rebuilt when the points change.
    m.XgetInputPoint (4)->XsetCardSlot (4);
    // Appends a sixth input, so the slots become 1, 1, 1, 2, 4, 4: slot 2 shrinks to one point and
    // slot 4 starts at 35 + 4 * 10 = 75.
    m.XbuildPoints ("p", "");
    m.XgetInputPoint (5)->XsetCardSlot (4);
    view.XobtainDataFromModel();
    ASSERT_EQ (view.XgetInputSlotLabels().size(), 3u);
    EXPECT_EQ (describe (*view.XgetInputSlotLabels()[1]), "S2 71 65 28 9 Option Card Slot 2: ");
    EXPECT_EQ (describe (*view.XgetInputSlotLabels()[2]), "S4 71 75 28 19 Option Card Slot 4: ");

    view.XremoveFromCanvas();
    EXPECT_TRUE (view.XgetInputSlotLabels().empty());
}

TEST_F (XGUICardConnectivity, a_card_device_names_its_cards_and_the_slot_properties_go_through_the_model)
{
    using namespace cardtest;
    PointRegistrations pointClasses;
    auto devices = ScopedClassRegistration::withCreator<RecordingDevice, XBaseObject> (XClassKey::XDorvanDSPDevice);
    ScopedDefinitions definitions { std::map<std::string, std::string> {
        { "BernowIOBoardConf_xml", cardLibrary }, { "BernowDorvanDeviceComponentConf_xml", deviceLibrary } } };
    TestContainer document;
    std::unique_ptr<RecordingDevice> device (dynamic_cast<RecordingDevice*> (XBaseObject::XcreateObject (deviceA, &document)));
    ASSERT_NE (device, nullptr);
    device->XsetComponentID (1);
    device->XsetOwner (&document);
    device->XsetBounds (0, 0, 200, 300);
    for (int i = 0; i < device->XgetNumberOfInputs(); ++i)
        device->XgetInputPoint (i)->XsetViewTypeID (500100);
    for (int i = 0; i < device->XgetNumberOfOutputs(); ++i)
        device->XgetOutputPoint (i)->XsetViewTypeID (500100);

    {
        auto& view = viewOf<CardView> (*device);
        // Two master inputs (in no slot: no label, no lines), slot 1 with its
        // four inputs, then the master's and the network cards' other inputs
        // (no slot either).
        const auto& labels = view.XgetInputSlotLabels();
        ASSERT_EQ (labels.size(), 1u);
        // The two inputs without a slot still take their rows, so the label starts at 35 + 2 * 10
        // = 55 and is 4 * 10 - 1 = 39 high.
        EXPECT_EQ (describe (*labels[0]), "S1 71 55 28 39 Option Card Slot 1: AIN4");
        EXPECT_TRUE (view.XgetOutputSlotLabels().empty());
        const auto image = paintOf (view);
        const juce::uint32 blue = 0xff0000ff;
        EXPECT_NE (image.getPixelAt (25, 35).getARGB(), blue);
        EXPECT_EQ (image.getPixelAt (25, 55).getARGB(), blue);
        EXPECT_EQ (image.getPixelAt (25, 94).getARGB(), blue);
        EXPECT_NE (image.getPixelAt (25, 104).getARGB(), blue);
        // Column 175 crosses the right half, where the first test found output lines.
        for (int y = 0; y < view.getHeight(); ++y)
            EXPECT_NE (image.getPixelAt (175, y).getARGB(), blue) << "an output line at " << y;

        std::vector<XDialogs::Request> boxes;
        XDialogs::XsetResponder ([&] (const XDialogs::Request& r) { boxes.push_back (r); return 1; });

        // Slot 0 holds AIN4: AIN4 in slot 2 (property 116) fits the 12 analog
        // inputs; AIN8 in slot 1 (property 115) would then make 16.
        EXPECT_TRUE (view.XsetPropertyValue (116, "Analog In 4"));
        EXPECT_EQ (device->XgetSlotCardID (2), (int) ain4);
        EXPECT_TRUE (boxes.empty());
        EXPECT_FALSE (view.XsetPropertyValue (115, "Analog In 8"));
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].message, XgetMessageText (412) + "12" + XgetMessageText (414));
        EXPECT_EQ (device->XgetSlotCardID (1), 9999999);
        // Other ids go to the model as they are.
        EXPECT_FALSE (view.XsetPropertyValue (9999, 1));
        // The fixture holds the view, which would otherwise outlive the device, a local of this
        // test.
        dropView (view);
    }
}
