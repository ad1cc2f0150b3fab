// The run-time display of a page: run mode always, page buttons routed to
// the page-change listeners, device switches, subscriptions and the scaled
// background.
#include "ControlPanelEditorFixture.h"
#include "panels/XPictureDataText.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "panels/drawing/XDrawingImageComponents.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "ui/panelviews/XGUIDrawingPageButtonComponents.h"

using namespace panelEditorTest;

namespace
{
    // A real meter that also logs its bind and remap calls. Each override writes its entry first
    // and then runs the base method, so the meter's modes and proxies change as usual and the
    // tests can check both the calls and their effect.
    class SwitchingMeter : public XControlMeterComponent
    {
    public:
        void XbindModuleObject (XCompilableComponent* module) override
        {
            calls.push_back (module == nullptr ? "bind none" : "bind module");
            XControlMeterComponent::XbindModuleObject (module);
        }
        bool xremapAllDSPProxyToNewDevice (juce::int64 deviceId, const XDeviceGenericParameterID* key) override
        {
            calls.push_back ("remap to " + std::to_string (deviceId));
            return XControlMeterComponent::xremapAllDSPProxyToNewDevice (deviceId, key);
        }
        std::vector<std::string> calls;
    };

    // Several listeners write into one shared vector, so the order between them shows as well as
    // the calls themselves. The vector is held by reference and has to outlive the listeners.
    struct RecordingPageChanges : XControlPanelPageChangeListener
    {
        RecordingPageChanges (std::vector<std::string>& l, std::string n) : calls (l), name (std::move (n)) {}
        void XpageChangeRequested (const juce::String& page) override { calls.push_back (name + " page " + page.toStdString()); }
        void XpageLogoutRequested() override { calls.push_back (name + " page logout"); }
        void XpanelLogoutRequested() override { calls.push_back (name + " panel logout"); }
        std::vector<std::string>& calls;
        std::string name;
    };

    using ControlDisplayTest = ControlPanelEditorFixture;
}

TEST_F (ControlDisplayTest, its_views_are_always_in_run_mode)
{
    item (kRectangleId, 100, 100, 60, 60);
    auto& shown = openDisplay();
    // Mode 0 is requested, yet the display still has to report mode 1.
    shown.XsetDisplayMode (0);
    EXPECT_EQ (shown.XgetDisplayMode(), 1);
    auto* view = shown.XgetViewOfComponent (page->XgetChildren()[0]->XgetComponentID());
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->XgetDisplayMode(), 1);
    EXPECT_FALSE (view->XisEditable());
    // This item joins the page while the display is already open. Its view has to appear without
    // reopening the display, and in mode 1 as well.
    item (kDialId, 300, 100, 60, 60);
    auto* added = shown.XgetViewOfComponent (page->XgetChildren()[1]->XgetComponentID());
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (added->XgetDisplayMode(), 1);
}

TEST_F (ControlDisplayTest, page_buttons_report_to_the_display_while_they_are_on_it)
{
    auto& button = item (kPageButtonId, 100, 100, 80, 40);
    auto& shown = openDisplay();
    auto* view = dynamic_cast<XGUIDrawingPageButtonComponent*> (shown.XgetViewOfComponent (button.XgetComponentID()));
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->XgetNumPageButtonListeners(), 1);
    shown.XremoveChild (view);
    EXPECT_EQ (view->XgetNumPageButtonListeners(), 0);
    // Adding the same view twice must leave one registration, otherwise a single click would be
    // reported twice.
    shown.XaddChild (view);
    shown.XaddChild (view);
    EXPECT_EQ (view->XgetNumPageButtonListeners(), 1);
    // Here the control leaves the page, not the view the display. The view's count is read
    // directly afterwards, before settle(), so the view must still exist at that point.
    page->XremoveChild (&button);
    EXPECT_EQ (view->XgetNumPageButtonListeners(), 0);
    morixtest::settle();
}

TEST_F (ControlDisplayTest, clicks_of_page_and_logout_buttons_reach_the_listeners_last_first)
{
    auto& button = item (kPageButtonId, 100, 100, 80, 40);
    // Property 21 supplies the page name that the click below reports, here "Stage".
    ASSERT_TRUE (button.XsetPropertyValue (21, "Stage"));
    auto& shown = openDisplay();
    shown.setBounds (0, 0, 1000, 600);
    putOnDesktop (shown);
    std::vector<std::string> calls;
    RecordingPageChanges a (calls, "A"), b (calls, "B");
    shown.XaddPageChangeListener (&a);
    shown.XaddPageChangeListener (&b);
    // Adding A again neither creates a second entry nor moves it to the end. The order stays A, B,
    // so B is called first; had A moved, the calls below would start with A.
    shown.XaddPageChangeListener (&a);
    EXPECT_EQ (shown.XgetNumPageChangeListeners(), 2);

    auto* view = dynamic_cast<juce::Component*> (shown.XgetViewOfComponent (button.XgetComponentID()));
    ASSERT_NE (view, nullptr);
    peermouse::clock() += 5000;
    peermouse::click (*window, *view);
    EXPECT_EQ (calls, (std::vector<std::string> { "B page Stage", "A page Stage" }));

    calls.clear();
    // The logout and page handlers are called directly from here on, without a mouse. Once B is
    // removed, the last call reaches A alone.
    shown.XpageLogoutButtonClicked();
    shown.XpanelLogoutButtonClicked();
    shown.XremovePageChangeListener (&b);
    shown.XpageButtonClicked ("Home");
    EXPECT_EQ (calls, (std::vector<std::string> { "B page logout", "A page logout", "B panel logout", "A panel logout", "A page Home" }));
}

TEST_F (ControlDisplayTest, switching_the_device_moves_every_control)
{
    // While this registration lives, new meters are created as SwitchingMeter. It has to come
    // before the item() calls, because the reference casts below throw if an ordinary meter is
    // created.
    auto meters = morixtest::fakes::ScopedClassRegistration::of<SwitchingMeter> (XClassKey::XControlMeterComponent);
    auto& first = dynamic_cast<SwitchingMeter&> (item (112003, 100, 100, 40, 120));
    auto& second = dynamic_cast<SwitchingMeter&> (item (112003, 200, 100, 40, 120));
    item (kRectangleId, 300, 100, 60, 60);
    auto& shown = openDisplay();
    // Drops whatever was logged while the display opened, so the lists below hold only the calls
    // made by the switch.
    first.calls.clear();
    second.calls.clear();
    // A device id other than 0 leads to exactly one remap per meter and no bind. The id,
    // 4886718345 in decimal, does not fit in 32 bits; cut to 32 bits it would be logged as
    // 591751049 and fail the comparison.
    shown.XswitchToDevice (0x123456789ll, nullptr);
    EXPECT_EQ (first.calls, (std::vector<std::string> { "remap to " + std::to_string (0x123456789ll) }));
    EXPECT_EQ (second.calls, first.calls);
    first.calls.clear();
    // The remap has left the meter in mode 1, so the 0 expected further down is a real change
    // back.
    EXPECT_EQ (first.XgetDataValueMode(), 1);
    // Device id 0 takes the other path: the meter is unbound with a null module and no remap is
    // logged.
    shown.XswitchToDevice (0, nullptr);
    EXPECT_EQ (first.calls, (std::vector<std::string> { "bind none" }));
    // Offline again, both edit the design's values: no control stays in online mode.
    EXPECT_EQ (first.XgetDataValueMode(), 0);
    EXPECT_EQ (second.XgetDataValueMode(), 0);
    EXPECT_TRUE (first.XgetHeldProxies().isEmpty());
}

TEST_F (ControlDisplayTest, a_control_of_another_makers_device_keeps_driving_it_on_a_page_without_device_id)
{
    // A page of a device that is not mapped (no device id), as a device
    // control panel of another maker's processor shows it online and in
    // design mode: a generic control keeps its device's proxy and its online
    // mode; a control of the design's parameters goes back to the design.
    auto meters = morixtest::fakes::ScopedClassRegistration::of<SwitchingMeter> (XClassKey::XControlMeterComponent);
    auto& generic = dynamic_cast<SwitchingMeter&> (item (112003, 100, 100, 40, 120));
    generic.XbindNewGenericParameter();
    auto* id = dynamic_cast<XDSPGenericParameterID*> (generic.XgetParameterID (0));
    ASSERT_NE (id, nullptr);
    id->XsetIPAddress ("10.77.0.18");
    id->XaddKeyUInt8Value (3);
    id->XgetPackedID();
    ASSERT_TRUE (generic.xremapAllDSPProxy());
    ASSERT_EQ (generic.XgetHeldProxies().size(), 1);
    // The pointer is kept to compare identity later: a new proxy for the same parameter would not
    // pass.
    auto* proxy = generic.XgetHeldProxies()[0];
    auto& own = dynamic_cast<SwitchingMeter&> (item (112003, 200, 100, 40, 120));
    // This meter gets no generic parameter but starts in the same mode 1, so the two differ in
    // what the switch leaves behind.
    own.XsetDataValueMode (1);

    auto& shown = openDisplay();
    generic.calls.clear();
    shown.XswitchToDevice (0, nullptr);
    // The generic meter is not skipped: it receives the same unbind call as other meters, and
    // keeps its mode and proxy through it.
    EXPECT_EQ (generic.calls, (std::vector<std::string> { "bind none" }));
    EXPECT_EQ (generic.XgetDataValueMode(), 1);
    ASSERT_EQ (generic.XgetHeldProxies().size(), 1);
    EXPECT_EQ (generic.XgetHeldProxies()[0], proxy);
    EXPECT_EQ (id->XgetIPAddress(), "10.77.0.18");
    EXPECT_EQ (own.XgetDataValueMode(), 0);
}

TEST_F (ControlDisplayTest, showing_the_page_online_subscribes_its_meters)
{
    auto& meter = dynamic_cast<XControlMeterComponent&> (item (112003, 100, 100, 40, 120));
    auto id = std::make_unique<XDSPBernowParameterID>();
    id->XsetModuleName ("GAIN___A");
    id->XsetModuleType (1);   // a meter's parameter
    // XaddDSPParameterID is given a named pointer of the base type, which it can only take by
    // reference, since a unique_ptr cannot be copied.
    std::unique_ptr<XDSPParameterID> held (std::move (id));
    ASSERT_TRUE (meter.XaddDSPParameterID (held));
    ASSERT_TRUE (meter.XisMeter());
    // The online mode is set before the display opens. Opening alone does not count as showing the
    // page; the subscription is checked after XsetPageShown and has to end when the page is
    // hidden.
    meter.XsetDataValueMode (1);
    auto& shown = openDisplay();
    EXPECT_FALSE (shown.XisPageShown());
    shown.XsetPageShown (true, true);
    EXPECT_TRUE (meter.XisSubscribed());
    shown.XsetPageShown (false, true);
    EXPECT_FALSE (meter.XisSubscribed());
}

TEST_F (ControlDisplayTest, the_background_maps_the_stored_size_onto_the_current_one)
{
    // A picture of the page's size: red, a green band at x 400-499, blue from 500.
    juce::Image picture (juce::Image::ARGB, 1000, 600, true);
    {
        // The inner scope ends the Graphics object before the picture is encoded.
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::red);
        g.setColour (juce::Colours::lime);
        g.fillRect (400, 0, 100, 600);
        g.setColour (juce::Colours::blue);
        g.fillRect (500, 0, 500, 600);
    }
    // PNG is lossless, so the pixel checks below can compare exact colours.
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    auto element = XUtility::XreadXmlText (
        "<PANEL BG_IMAGE=\"stage.png\" BG_IMAGE_DATA=\"" + XPictureDataText::XencodePicture (png.getMemoryBlock()) + "\"/>", "test");
    ASSERT_TRUE (page->XloadXMLAttribute (*element));
    // Set before the display opens, which takes this as its stored size; the later setSize calls
    // change only the current size.
    page->XsetContainerSize (1000, 600);
    auto& shown = openDisplay();
    EXPECT_EQ (shown.XgetStoredWidth(), 1000);
    EXPECT_EQ (shown.XgetStoredHeight(), 600);
    // Reads the size at each call, so one lambda serves all three sizes.
    const auto draw = [&shown] {
        juce::Image image (juce::Image::ARGB, shown.getWidth(), shown.getHeight(), true);
        juce::Graphics g (image);
        shown.paintEntireComponent (g, false);
        return image;
    };
    shown.setSize (1000, 600);
    auto same = draw();
    EXPECT_EQ (same.getPixelAt (450, 300), juce::Colours::lime);
    EXPECT_EQ (same.getPixelAt (550, 300), juce::Colours::blue);
    EXPECT_EQ (same.getPixelAt (380, 300), juce::Colours::red);

    // At half size the green band covers x 200 to 249, so 190 is red, 225 green and 275 blue.
    // Unscaled, all three points would be red.
    shown.setSize (500, 300);
    auto half = draw();
    EXPECT_EQ (half.getPixelAt (225, 150), juce::Colours::lime);
    EXPECT_EQ (half.getPixelAt (275, 150), juce::Colours::blue);
    EXPECT_EQ (half.getPixelAt (190, 150), juce::Colours::red);

    // At double size the band covers x 800 to 999, so 780 is red, 900 green and 1010 blue.
    // Unscaled, 780 and 900 would fall in the blue part.
    shown.setSize (2000, 1200);
    auto twice = draw();
    EXPECT_EQ (twice.getPixelAt (900, 600), juce::Colours::lime);
    EXPECT_EQ (twice.getPixelAt (1010, 600), juce::Colours::blue);
    EXPECT_EQ (twice.getPixelAt (780, 600), juce::Colours::red);
}

TEST_F (ControlDisplayTest, a_plain_colour_fills_the_running_page)
{
    auto element = XUtility::XreadXmlText ("<PANEL BG_COLOR=\"red\"/>", "test");
    ASSERT_TRUE (page->XloadXMLAttribute (*element));
    auto& shown = openDisplay();
    // The image starts out transparent, so the red pixel in its middle can only come from the
    // painting.
    juce::Image image (juce::Image::ARGB, 1000, 600, true);
    {
        juce::Graphics g (image);
        shown.paintEntireComponent (g, false);
    }
    EXPECT_EQ (image.getPixelAt (500, 300), juce::Colours::red);
}
