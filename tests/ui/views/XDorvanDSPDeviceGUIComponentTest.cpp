// The Dorvan DSP project tile: its option buttons, their requests, the
// Vistap design menu and the items in front of the Halvorin menu.
#include "HalvorinTileFixture.h"
#include "core/util/XUtility.h"
#include "ui/kit/PeerMouse.h"
#include "devices/XDorvanControlDevice.h"
#include "ui/views/XDorvanDSPDeviceGUIComponent.h"

namespace dorvandspdeviceguicomponenttest
{

using namespace halvorintest;
// Named here: the other files of the folder's batch see helpers of the same name.
using halvorintest::describe;
using B = XDorvanDSPDeviceGUIComponent::XButton;

class DorvanDSPTileTest : public HalvorinTileFixture
{
protected:
    // The web option comes only from a stored design.
    void setWebOption (bool on)
    {
        auto element = juce::parseXML ("<DORVAN_DSP_DEVICE" + juce::String (on ? " WEB_OPTION=\"TRUE\"" : "") + "/>");
        ASSERT_NE (element, nullptr);
        dsp->XloadXMLAttribute (*element);
    }

    XDorvanDSPDeviceGUIComponent& dorvanTile() { return makeTile<XDorvanDSPDeviceGUIComponent> (400008); }

    // The visible buttons' texts from the bottom up, with their tops above the bottom edge.
    std::vector<std::pair<std::string, int>> stack (XDorvanDSPDeviceGUIComponent& t)
    {
        std::vector<std::pair<std::string, int>> shown;
        for (auto* child : t.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->isVisible())
            {
                EXPECT_EQ (button->getWidth(), 90);
                EXPECT_EQ (button->getHeight(), 20);
                EXPECT_EQ (button->getX(), (t.getWidth() - 90) / 2);
                shown.emplace_back (button->getButtonText().toStdString(), t.getHeight() - button->getY());
            }
        std::sort (shown.begin(), shown.end(), [] (auto& a, auto& b) { return a.second < b.second; });
        return shown;
    }
};

TEST_F (DorvanDSPTileTest, buttons_for_the_set_options_stack_up_from_the_bottom)
{
    setWebOption (true);           // first: a stored design sets every option
    dsp->XsetOptionFlagA (true);   // controller
    ASSERT_TRUE (dsp->XgetWebOption());
    auto& t = dorvanTile();
    EXPECT_EQ (t.XgetSubclassExtraHeight(), 40);
    using Stack = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ (stack (t), (Stack { { "Project Controller", 32 }, { "Project Web Interface", 52 } }));

    auto& web = t.XgetButton (B::XWEB);
    EXPECT_EQ (web.getTooltip(), XgetDeviceMessageText (34));
    EXPECT_EQ (web.findColour (juce::TextButton::buttonColourId).getARGB(), 0xffbfc6cdu);
    EXPECT_EQ (t.XgetButton (B::XCONTROLLER).getTooltip(), XgetDeviceMessageText (36));
    EXPECT_EQ (t.XgetButton (B::XVISTAP).getButtonText(), "Associated Vistap(s)");
    EXPECT_EQ (t.XgetButton (B::XCAN).getTooltip(), XgetDeviceMessageText (206));
    EXPECT_EQ (t.XgetButton (B::XSCHEDULER).getParentComponent(), nullptr);

    // The scheduler joins at the next refresh and goes above the controller.
    dsp->XsetOptionFlagB (true);
    t.XrefreshFromModel();
    EXPECT_EQ (t.XgetSubclassExtraHeight(), 60);
    EXPECT_EQ (stack (t), (Stack { { "Project Controller", 32 }, { "Project Scheduler", 52 }, { "Project Web Interface", 72 } }));

    // A cleared option leaves, kept for later; the others close up.
    dsp->XsetOptionFlagA (false);
    t.XrefreshFromModel();
    EXPECT_EQ (t.XgetSubclassExtraHeight(), 40);
    EXPECT_EQ (stack (t), (Stack { { "Project Scheduler", 32 }, { "Project Web Interface", 52 } }));
    EXPECT_EQ (t.XgetButton (B::XCONTROLLER).getParentComponent(), nullptr);
}

TEST_F (DorvanDSPTileTest, buttons_and_items_56_to_58_send_device_requests)
{
    setWebOption (true);
    dsp->XsetOptionFlagA (true);
    dsp->XsetOptionFlagB (true);
    auto& t = dorvanTile();

    const auto lines = menu();
    ASSERT_GE (lines.size(), 4u);
    EXPECT_EQ (Lines (lines.begin(), lines.begin() + 4),
               (Lines { "56 " + XgetDeviceMessageText (34).toStdString(), "57 " + XgetDeviceMessageText (35).toStdString(),
                        "58 " + XgetDeviceMessageText (36).toStdString(), "-" }));
    // The Halvorin menu follows.
    EXPECT_EQ (lines[4], "> Copy Device Values to Preset ...");

    const struct
    {
        B button;
        int item, kind;
    } cases[] = { { B::XWEB, 56, 0 }, { B::XSCHEDULER, 57, 1 }, { B::XCONTROLLER, 58, 2 }, { B::XCAN, 0, 5 } };
    for (const auto& c : cases)
    {
        canvas.clear();
        t.XgetButton (c.button).triggerClick();
        morixtest::settle();
        if (c.item != 0)
            t.XperformPopupAction (c.item);
        const auto calls = canvas.callsOf (20);
        ASSERT_EQ (calls.size(), c.item != 0 ? 2u : 1u) << c.kind;
        for (const auto& call : calls)
        {
            EXPECT_EQ (call.subject, static_cast<XBaseObject*> (&t));
            EXPECT_EQ (call.values, std::vector<int> { c.kind });
        }
    }

    // Without options nothing stands in front of the Halvorin menu.
    setWebOption (false);
    EXPECT_EQ (menu().front(), "> Copy Device Values to Preset ...");
}

TEST_F (DorvanDSPTileTest, the_vistap_menu_asks_for_the_linked_control_devices_design)
{
    auto* panel = dynamic_cast<XDorvanControlDevice*> (XBaseObject::XcreateObject (701012, project.get()));
    ASSERT_NE (panel, nullptr);
    panel->XsetName ("Lobby");
    project->XaddChild (panel);
    auto& t = dorvanTile();
    EXPECT_FALSE (t.XgetOption (B::XVISTAP));

    ASSERT_TRUE (dsp->XaddLinkedControlDevice (panel));
    t.XrefreshFromModel();
    EXPECT_TRUE (t.XgetOption (B::XVISTAP));
    EXPECT_TRUE (t.XgetButton (B::XVISTAP).isVisible());

    juce::PopupMenu m;
    t.XfillVistapMenu (m);
    Lines lines;
    describe (m, lines);
    EXPECT_EQ (lines, Lines { "1 Edit Vistap Design : Lobby" });

    canvas.clear();
    t.XperformVistapChoice (1);
    t.XperformVistapChoice (2);   // beyond the lists: nothing
    t.XperformVistapChoice (0);
    const auto calls = canvas.callsOf (20);
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].subject, static_cast<XBaseObject*> (panel));
    EXPECT_EQ (calls[0].view, nullptr);
    EXPECT_EQ (calls[0].values, std::vector<int> { 3 });
}

TEST_F (DorvanDSPTileTest, the_embedded_control_device_is_asked_for_with_request_4)
{
    auto element = XUtility::XreadXmlText ("<DORVAN_DSP_DEVICE NAME=\"Main\"><DORVAN_CONTROL_DEVICE DEF_ID=\"701012\" "
                                           "NAME=\"Front\"/></DORVAN_DSP_DEVICE>",
                                           "test");
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (dsp->XloadXML (*element));
    auto* embedded = dsp->XgetEmbeddedControlDevice();
    ASSERT_NE (embedded, nullptr);
    dsp->XrebuildLinkedControlDevices();
    ASSERT_EQ (dsp->XgetLinkedControlIDs(), juce::Array<juce::uint16> { (juce::uint16) 0xffff });

    auto& t = dorvanTile();
    ASSERT_TRUE (t.XgetOption (B::XVISTAP));
    juce::PopupMenu m;
    t.XfillVistapMenu (m);
    Lines lines;
    describe (m, lines);
    EXPECT_EQ (lines, Lines { "1 Edit Vistap Design : Front" });

    canvas.clear();
    t.XperformVistapChoice (1);
    const auto calls = canvas.callsOf (20);
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].subject, static_cast<XBaseObject*> (embedded));
    EXPECT_EQ (calls[0].view, nullptr);
    EXPECT_EQ (calls[0].values, std::vector<int> { 4 });
}

TEST_F (DorvanDSPTileTest, a_click_on_the_vistap_button_opens_its_menu_only_while_the_option_is_set)
{
    auto* panel = dynamic_cast<XDorvanControlDevice*> (XBaseObject::XcreateObject (701012, project.get()));
    ASSERT_NE (panel, nullptr);
    panel->XsetName ("Lobby");
    project->XaddChild (panel);
    auto& t = dorvanTile();
    // The menu opens only beside a button on the screen.
    canvas.editorComponent.setBounds (0, 0, 400, 300);
    peermouse::OnDesktop onScreen (canvas.editorComponent);
    juce::PopupMenu::dismissAllActiveMenus();
    auto& button = t.XgetButton (B::XVISTAP);

    // No linked device: the click opens nothing and sends nothing. The click
    // comes through the window's peer, and the menu is looked for before the
    // message loop runs again (an open menu closes itself when another
    // window of the shared display takes the focus).
    canvas.clear();
    peermouse::click (canvas.editorComponent, button);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE (canvas.callsOf (20).empty());

    ASSERT_TRUE (dsp->XaddLinkedControlDevice (panel));
    t.XrefreshFromModel();
    peermouse::click (canvas.editorComponent, button);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the menu is open";
    morixtest::settle();
    EXPECT_TRUE (canvas.callsOf (20).empty()) << "dismissed: nothing chosen, nothing sent";
}

} // namespace dorvandspdeviceguicomponenttest
