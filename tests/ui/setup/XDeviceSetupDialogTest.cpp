// The device setup dialog: its tabs by model, binding only the visible tab,
// "Done", the layout, a device deleted while bound; and the General tab with
// its sections, rename, passwords, reboot and downloads, the commands read
// back from the devices' recording proxies.
#include "SetupFixture.h"
#include "proxies/XDorvanDSPDeviceProxy.h"

using namespace setuptest;

// --- the dialog ------------------------------------------------------------------------------------

TEST_F (DeviceSetupDialogTest, the_fourth_tab_follows_the_model_exactly)
{
    const struct
    {
        const char* model;
        const char* fourth;
        D::XScreen screen;
    } rows[] = {
        { "DRASK-IO-BT", "Bluetooth Configuration", D::XBLUETOOTH },
        { "DRASK-IO-USB", "USB Config", D::XUSB },
        { "PIREL-AMP", "Amp Config", D::XAMP },
        { "drask-io-bt", "Resource Usage", D::XRESOURCE },
        { "", "Resource Usage", D::XRESOURCE },
    };
    // The dialog is one shared instance that outlives each row's device, so a row has to end
    // unbound before the next one binds.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        // The fourth row differs from the first only in case and has to fall back to Resource
        // Usage, as the empty model does: the model is compared case-sensitively.
        auto device = halvorin (row.model);
        auto& d = bound (*device->device);
        EXPECT_EQ (tabNames (d), strings ({ XgetUIText (214), XgetUIText (215), XgetUIText (674), row.fourth }));
        // XgetScreen counts tabs of the current model while XgetScreenOf takes the fixed enum
        // value, so this proves that tab 3 holds the right screen and not just the right caption.
        EXPECT_EQ (d.XgetScreen (3), d.XgetScreenOf (row.screen));
        EXPECT_EQ (d.getCurrentTabIndex(), 0);
        EXPECT_EQ (d.XgetCurrentTabIndex(), 0);
        EXPECT_EQ (d.getTabBackgroundColour (0), juce::Colour (0xffbfc6cd));
        // The device is destroyed at the end of this iteration, so the dialog is made to let go of
        // it first.
        press (d.XgetDoneButton());
        morixtest::settle();
    }
    // Ties the literal in the first row to UI text 962, since the table spells the caption out
    // instead of looking it up.
    EXPECT_EQ (std::string (XgetUIText (962).toRawUTF8()), "Bluetooth Configuration");

    // A device without a proxy.
    XHalvorinPhysicalDevice bare (nullptr);
    // With a null proxy there is no model to read, yet the fourth tab still has to get a caption,
    // here text 102.
    auto& d = bound (bare);
    EXPECT_EQ (tabNames (d)[3], XgetUIText (102));
    // The device sits on the stack and the dialog lives on, so it is unbound before the scope
    // ends.
    press (d.XgetDoneButton());
}

// Follows the listener count through tab changes, a change of device and Done. A screen that stays
// registered after it is hidden would keep reacting to the device, and the count of 2 would rise.
TEST_F (DeviceSetupDialogTest, only_the_visible_tab_is_bound_and_done_leaves_the_device)
{
    auto first = halvorin ("HX-8");
    auto& d = bound (*first->device);
    auto& device = *first->device;
    EXPECT_EQ (d.XgetPhysicalDevice(), &device);
    auto* general = d.XgetScreen (0);
    EXPECT_EQ (general->XgetPhysicalDevice(), &device);
    EXPECT_TRUE (device.XhasStatusListener (general));
    // The dialog and the one visible screen.
    EXPECT_EQ (device.XgetNumStatusListeners(), 2);

    // The order covers steps to the next tab, a return to General and a jump from 0 to 3. Each
    // step starts on a different tab, so one screen has to unregister and another register every
    // time.
    for (int tab : { 1, 2, 3, 0, 3 })
    {
        SCOPED_TRACE (tab);
        window->click (*d.getTabbedButtonBar().getTabButton (tab));
        morixtest::settle();
        EXPECT_EQ (d.XgetCurrentTabIndex(), tab);
        for (int i = 0; i < 4; ++i)
        {
            // Pointer and registration are checked separately, because a screen could drop its
            // device pointer and still be registered as a listener.
            EXPECT_EQ (d.XgetScreen (i)->XgetPhysicalDevice(), i == tab ? &device : nullptr) << i;
            EXPECT_EQ (device.XhasStatusListener (d.XgetScreen (i)), i == tab) << i;
        }
        EXPECT_EQ (device.XgetNumStatusListeners(), 2);
    }

    // A second device: rebuilt, back on General, the first device left.
    auto second = halvorin ("DRASK-IO-USB");
    // No Done comes before this, so the binding itself has to release the first device: its
    // listener count falls from 2 to 0 below. The reference d stays valid because the same dialog
    // is rebuilt for the new device.
    bound (*second->device);
    EXPECT_EQ (d.getCurrentTabIndex(), 0);
    EXPECT_EQ (d.XgetScreen (0)->XgetPhysicalDevice(), second->device.get());
    EXPECT_EQ (device.XgetNumStatusListeners(), 0);
    EXPECT_EQ (tabNames (d)[3], "USB Config");

    // "Done" outside a dialog window: result 0 to the result listeners; nothing listens any more.
    struct Results : XModalDialogResultListener
    {
        // Records the dialog id first and the result second, so { -1, 0 } below means id -1 with
        // result 0. In this test the dialog was not opened through XlaunchDialogWindow, which
        // would take an id.
        void XmodalDialogResultCallback (int id, int r) override { got.push_back ({ id, r }); }
        std::vector<std::pair<int, int>> got;
    } results;
    d.XaddResultListener (&results);
    press (d.XgetDoneButton());
    morixtest::settle();
    // The listener is a local object and the dialog outlives the test, so it has to be removed
    // before it goes out of scope.
    d.XremoveResultListener (&results);
    EXPECT_EQ (results.got, (std::vector<std::pair<int, int>> { { -1, 0 } }));
    EXPECT_EQ (second->device->XgetNumStatusListeners(), 0);
    EXPECT_EQ (d.XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (d.XgetCurrentTabIndex(), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (d.XgetScreen (i)->XgetPhysicalDevice(), nullptr);
    // Switching tabs now binds nothing.
    window->click (*d.getTabbedButtonBar().getTabButton (1));
    // Lets pending messages run before the check, so a binding made late by the tab change would
    // also be caught.
    morixtest::settle();
    EXPECT_EQ (d.XgetScreen (1)->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (second->device->XgetNumStatusListeners(), 0);
}

TEST_F (DeviceSetupDialogTest, done_inside_a_dialog_window_closes_it)
{
    auto device = halvorin ("HX-8");
    auto* d = D::XgetInstance();
    // The device is set on the dialog directly, because here the dialog has to become the content
    // of a real dialog window.
    d->XsetPhysicalDevice (device->device.get());
    // As the tiles launch it: dialog id 0.
    XlaunchDialogWindow (d, XgetUIText (216), true, true, 0);
    morixtest::runMessageLoopFor (30);
    // This local window hides the fixture's member of the same name; in this test it means the
    // modal dialog window.
    auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getContentComponent(), d);
    press (d->XgetDoneButton());
    // Closing is waited for, up to 2 seconds, as it need not be finished when the click returns.
    // The dialog is still read afterwards, so the window must not delete its content when it goes.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000));
    EXPECT_EQ (device->device->XgetNumStatusListeners(), 0);
    EXPECT_EQ (d->XgetPhysicalDevice(), nullptr);
}

TEST_F (DeviceSetupDialogTest, layout_of_the_dialog_and_its_screens)
{
    auto device = halvorin ("HX-8");
    auto& d = bound (*device->device);
    EXPECT_EQ (d.getBounds(), juce::Rectangle<int> (0, 0, 600, 460));
    EXPECT_EQ (d.getTabBarDepth(), 25);
    EXPECT_EQ (d.XgetDoneButton().getButtonText(), XgetUIText (219));
    // At 600 by 460 the button starts at (526 / 2, 416) = (263, 416). The smaller size further
    // down follows the same rule: (500 - 74) / 2 = 213 and 400 - 44 = 356.
    EXPECT_EQ (d.XgetDoneButton().getBounds(), juce::Rectangle<int> ((600 - 74) / 2, 460 - 44, 70, 30));
    for (int i = 0; i < D::XNUM_SCREENS; ++i)
    {
        EXPECT_EQ (d.XgetScrollWindowOf ((D::XScreen) i)->getWidth(), 596) << i;
        EXPECT_EQ (d.XgetScrollWindowOf ((D::XScreen) i)->getHeight(), 381) << i;
        EXPECT_EQ (d.XgetScreenOf ((D::XScreen) i)->getWidth(), 576) << i;
    }
    // At 600 the screens are 24 narrower than the dialog. The same subtraction would give 476 at
    // 500, but 480 is expected, so the screen width is not simply the dialog's width minus a
    // constant.
    d.setSize (500, 400);
    EXPECT_EQ (d.XgetDoneButton().getBounds(), juce::Rectangle<int> (213, 356, 70, 30));
    for (int i = 0; i < D::XNUM_SCREENS; ++i)
        EXPECT_EQ (d.XgetScreenOf ((D::XScreen) i)->getWidth(), 480) << i;
    // Back to the usual size: the pixels sampled below lie on the last row (459) and last column
    // (599) of a 600 by 460 image, and the shared dialog goes on to serve other tests.
    d.setSize (600, 460);

    // The outline in FF808080 around the whole component.
    const auto image = d.createComponentSnapshot (d.getLocalBounds());
    // Alpha is forced to opaque on the sampled pixel so that only the colour is compared.
    EXPECT_EQ (image.getPixelAt (300, 459).withAlpha ((juce::uint8) 0xff), juce::Colour (0xff808080));
    EXPECT_EQ (image.getPixelAt (599, 300).withAlpha ((juce::uint8) 0xff), juce::Colour (0xff808080));
}

TEST_F (DeviceSetupDialogTest, a_device_deleted_while_bound_is_forgotten)
{
    auto device = halvorin ("HX-8");
    auto& d = bound (*device->device);
    // Moves away from General first, so the screen that has to forget the device is not the one
    // shown by default.
    window->click (*d.getTabbedButtonBar().getTabButton (1));
    morixtest::settle();
    // Only the physical device is destroyed; the fixture object around it stays. The dialog and
    // the visible screen both have to drop their pointers during the destruction, since nothing
    // runs between this line and the checks.
    device->device.reset();
    EXPECT_EQ (d.XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (d.XgetCurrentTabIndex(), -1);
    EXPECT_EQ (d.XgetScreen (1)->XgetPhysicalDevice(), nullptr);
    // Tab changes and "Done" touch nothing (ASan would see a use of the deleted device).
    window->click (*d.getTabbedButtonBar().getTabButton (0));
    morixtest::settle();
    EXPECT_EQ (d.XgetScreen (0)->XgetPhysicalDevice(), nullptr);
    press (d.XgetDoneButton());
    morixtest::settle();
}

// --- the General tab -------------------------------------------------------------------------------

TEST_F (DeviceSetupDialogTest, general_sections_follow_the_device)
{
    // The lambdas in the table capture this by reference and run later in the loop, so it has to
    // be declared before the table and outlive it.
    const juce::String all = "SET_PASS=\"TRUE\" REMOTE_RST=\"TRUE\"";
    struct Row
    {
        const char* what;
        // Devices are built when their row runs, not when the table is set up, so only one exists
        // at a time. The prepare step then changes the proxy or its record before binding, when
        // the sections are chosen.
        std::function<std::unique_ptr<Device>()> make;
        std::function<void (Device&)> prepare;
        bool backupSwitch;
        std::vector<G::XSection> sections;
        // Each top is the previous top plus that section's height and a gap of 10. Identity is 105
        // high, so 75 + 105 + 10 = 190; the other sections advance by 65, as in 190, 255, 320,
        // 385. The total height adds the last step too: 385 + 65 = 450.
        std::vector<int> tops;
        int height;
    };
    const Row rows[] = {
        { "older family, nothing offered", [] { return halvorin ("HX-8"); }, [] (Device&) {}, false,
          { G::XNAME, G::XIDENTITY }, { 10, 75 }, 190 },
        { "older family, security and reset", [&] { return halvorin ("HX-8", all); }, [] (Device&) {}, false,
          { G::XNAME, G::XIDENTITY, G::XSECURITY, G::XRESET }, { 10, 75, 190, 255 }, 320 },
        { "locked device: no reset", [&] { return halvorin ("HX-8", all); },
          [] (Device& d) { dynamic_cast<XHalvorinDeviceID*> (d.proxy->XgetDeviceID())->XsetPassword ("secret"); }, false,
          { G::XNAME, G::XIDENTITY, G::XSECURITY }, { 10, 75, 190 }, 255 },
        { "DSP device with a report and a log", [&] { return dorvanDSP ("DVN-8", all); },
          [] (Device& d) {
              auto* p = dynamic_cast<XDorvanDSPDeviceProxy*> (d.proxy.get());
              p->XsetReportFile (true);
              p->XsetRuntimeLog (true);
          },
          false, { G::XNAME, G::XIDENTITY, G::XSECURITY, G::XDIAGNOSTIC, G::XLOG, G::XRESET }, { 10, 75, 190, 255, 320, 385 }, 450 },
        { "DSP device without report, backup switched on", [&] { return dorvanDSP ("DVN-8"); }, [] (Device&) {}, true,
          { G::XNAME, G::XIDENTITY, G::XBACKUP }, { 10, 75, 190 }, 255 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto device = row.make();
        row.prepare (*device);
        auto* screen = D::XgetInstance()->XgetGeneralScreen();
        // Set before binding, so that the layout made for this device already takes the switch
        // into account.
        screen->XsetBackupSectionShown (row.backupSwitch);
        bound (*device->device);
        std::vector<G::XSection> sections;
        std::vector<int> tops;
        // Walks the enum in order, so the comparison checks which sections are shown and that
        // their tops belong to them in that order.
        for (int s = 0; s < G::XNUM_SECTIONS; ++s)
            if (screen->XisSectionShown ((G::XSection) s))
            {
                sections.push_back ((G::XSection) s);
                tops.push_back (screen->XgetSectionTop ((G::XSection) s));
            }
        EXPECT_EQ (sections, row.sections);
        EXPECT_EQ (tops, row.tops);
        EXPECT_EQ (screen->getHeight(), row.height);
        press (D::XgetInstance()->XgetDoneButton());
        // The screen is shared by all rows and tests, so the switch goes back to off; otherwise
        // the next row would show a backup section it does not expect.
        screen->XsetBackupSectionShown (false);
    }
}

TEST_F (DeviceSetupDialogTest, general_identity_rows_and_the_offline_buttons)
{
    auto device = halvorin ("HX-8", "SET_PASS=\"TRUE\" REMOTE_RST=\"TRUE\"");
    // The proxy has not been set online at this point, so this first binding shows the offline
    // state.
    auto& d = bound (*device->device);
    auto* screen = d.XgetGeneralScreen();
    EXPECT_EQ (screen->XgetSectionHeight (G::XIDENTITY), 105);
    EXPECT_EQ (screen->XgetIdentityLabels(), strings ({ XgetUIText (21), XgetUIText (23), XgetUIText (192) }));
    // Values and labels are parallel lists: value 0 belongs to label 0, and so on.
    EXPECT_EQ (screen->XgetIdentityValues()[0], "00-11-22-33-44-55");
    EXPECT_EQ (screen->XgetIdentityValues()[1], "HX-8");
    EXPECT_EQ (screen->XgetNameEditor().getText(), "Hall");
    EXPECT_EQ (screen->XgetSecurityText(), XgetMessageText (38));
    EXPECT_EQ (screen->XgetPasswordButton().getButtonText(), XgetUIText (224));
    // Offline: every button off.
    for (auto* b : { &screen->XgetModifyButton(), &screen->XgetPasswordButton(), &screen->XgetClearPasswordButton(),
                     &screen->XgetRebootButton() })
        EXPECT_FALSE (b->isEnabled()) << b->getButtonText();
    EXPECT_FALSE (screen->XgetNameEditor().isEnabled());
    // Layout at 576 wide.
    EXPECT_EQ (screen->XgetNameEditor().getBounds(), juce::Rectangle<int> (195, 30, 576 - 370, 20));
    // The y values come from the section tops plus 20: name 10 + 20 = 30, security 190 + 20 = 210,
    // reset 255 + 20 = 275. Across, the editor ends at 195 + 206 = 401 and this button starts at
    // 406.
    EXPECT_EQ (screen->XgetModifyButton().getBounds(), juce::Rectangle<int> (576 - 170, 30, 50, 25));
    EXPECT_EQ (screen->XgetPasswordButton().getBounds(), juce::Rectangle<int> (576 - 160, 210, 90, 25));
    EXPECT_EQ (screen->XgetRebootButton().getBounds(), juce::Rectangle<int> ((576 - 150) / 2, 275, 150, 25));

    // Online: the buttons on after the next binding.
    device->proxy->XsetOnlineFlag (true);
    press (d.XgetDoneButton());
    bound (*device->device);
    EXPECT_TRUE (screen->XgetModifyButton().isEnabled());
    EXPECT_TRUE (screen->XgetPasswordButton().isEnabled());
    EXPECT_FALSE (screen->XgetClearPasswordButton().isEnabled()) << "no password to clear";
    EXPECT_TRUE (screen->XgetRebootButton().isEnabled());
}

TEST_F (DeviceSetupDialogTest, renaming_is_checked_asked_and_sent_untrimmed)
{
    auto device = halvorin ("HX-8");
    device->proxy->XsetOnlineFlag (true);
    auto& d = bound (*device->device);
    auto* screen = d.XgetGeneralScreen();
    auto& editor = screen->XgetNameEditor();
    // Enters edit mode and types a name without applying it. One button serves as both Modify and
    // Apply, told apart by its caption (220 or 225), so the caller's next press on it applies the
    // text. The Cancel button is a child of the screen only while editing.
    auto edit = [&] (const juce::String& text) {
        press (screen->XgetModifyButton());
        morixtest::settle();
        EXPECT_TRUE (screen->XisEditing());
        EXPECT_TRUE (editor.isEnabled());
        EXPECT_EQ (screen->XgetModifyButton().getButtonText(), XgetUIText (225));
        EXPECT_EQ (screen->XgetCancelButton().getParentComponent(), screen);
        // The false suppresses the text-change notification, so the text is only read when it is
        // applied.
        editor.setText (text, false);
    };
    const struct
    {
        const char* typed;
        std::vector<int> answers;
        std::vector<std::string> boxes;
        // A command is recorded as its number, a space and its argument. The name \" Lobby \"
        // keeps its own blanks, hence the two spaces after the 1 and the one at the end; trimming
        // anywhere on the way would change this string.
        std::vector<std::string> commands;
    } rows[] = {
        { "Hall", {}, { XgetMessageText (101).toStdString() }, {} },
        { "   ", {}, { XgetMessageText (51).toStdString() }, {} },
        { " Lobby ", { 0 }, { (XgetMessageText (103) + "\" Lobby \"" + XgetMessageText (36)).toStdString() }, {} },
        { " Lobby ", { 1 }, { (XgetMessageText (103) + "\" Lobby \"" + XgetMessageText (36)).toStdString(), XgetMessageText (49).toStdString() },
          { "1  Lobby " } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.typed);
        boxes.clear();
        device->recorder->commands.clear();
        // The answers are used up in order by the boxes that ask. An unchanged or blank name is
        // turned down with a message before the question, so those rows need none.
        answers.assign (row.answers.begin(), row.answers.end());
        edit (row.typed);
        press (screen->XgetModifyButton());   // "Apply"
        morixtest::settle();
        EXPECT_EQ (boxes, row.boxes);
        EXPECT_EQ (device->commands(), row.commands);
        // Edit mode ends whatever the outcome: refused name, answer No or command sent.
        EXPECT_FALSE (screen->XisEditing());
        EXPECT_FALSE (editor.isEnabled());
        EXPECT_EQ (screen->XgetModifyButton().getButtonText(), XgetUIText (220));
        EXPECT_EQ (screen->XgetCancelButton().getParentComponent(), nullptr);
    }

    // A refused queue: message 50 and the device's name back.
    boxes.clear();
    // The recorder turns the command down after the question was answered Yes, so the failure
    // comes from the queue and not from the name check.
    device->recorder->refuses = true;
    answers = { 1 };
    edit ("Foyer");
    press (screen->XgetModifyButton());
    EXPECT_EQ (boxes.back(), XgetMessageText (50).toStdString());
    // Still \"Hall\" although a rename to \" Lobby \" was queued above: queuing a command does not
    // change the device's own name, and that is the name restored here.
    EXPECT_EQ (editor.getText(), "Hall");
    device->recorder->refuses = false;

    // Escape restores silently; Return applies.
    boxes.clear();
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        edit ("Draft");
        // The escape key only reaches the editor while it has keyboard focus. A failed ASSERT here
        // leaves just the lambda, so the checks after it still run.
        ASSERT_TRUE (window->focus (editor));
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (editor.getText(), "Hall");
        EXPECT_FALSE (screen->XisEditing());
        window->unfocus();
    });
    EXPECT_TRUE (steady);
    EXPECT_TRUE (boxes.empty());
}

TEST_F (DeviceSetupDialogTest, both_password_flows_and_the_reboot)
{
    auto device = halvorin ("HX-8", "SET_PASS=\"TRUE\" REMOTE_RST=\"TRUE\"");
    device->proxy->XsetOnlineFlag (true);
    auto& d = bound (*device->device);
    auto* screen = d.XgetGeneralScreen();
    // A plain pointer into the proxy's record. The test writes through it to play the part of the
    // device reporting a new password.
    auto* record = dynamic_cast<XHalvorinDeviceID*> (device->proxy->XgetDeviceID());

    // Add a password: two entries that differ are refused before anything is sent.
    typed = { "abc", "abd" };
    press (screen->XgetPasswordButton());
    EXPECT_EQ (boxes.back(), XgetMessageText (46).toStdString());
    EXPECT_TRUE (device->commands().empty());
    // Matching entries: command 4, then the proxy and the list; message 43.
    boxes.clear();
    typed = { "abc", "abc" };
    press (screen->XgetPasswordButton());
    EXPECT_EQ (device->commands(), (std::vector<std::string> { "4 abc" }));
    // Messages 41 and 42 are the two prompts; 43 follows only once the command has been queued.
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (41).toStdString(), XgetMessageText (42).toStdString(),
                                                 XgetMessageText (43).toStdString() }));

    // The device then reports it: the open tab follows without being bound
    // again, and the next change asks for the current password first.
    EXPECT_FALSE (screen->XhasPassword());
    record->XsetPassword ("abc");
    // The synchronous form calls the listeners before it returns, so the tab can be checked at
    // once without running the message loop.
    device->device->sendSynchronousChangeMessage();
    EXPECT_TRUE (screen->XhasPassword());
    EXPECT_EQ (screen->XgetPasswordButton().getButtonText(), XgetUIText (223));
    EXPECT_TRUE (screen->XgetClearPasswordButton().isEnabled());
    boxes.clear();
    device->recorder->commands.clear();
    typed = { "wrong" };
    press (screen->XgetPasswordButton());
    // One prompt for the current password, then the refusal. The prompts for a new one (41 and 42)
    // must not appear.
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (40).toStdString(), XgetMessageText (47).toStdString() }));
    EXPECT_TRUE (device->commands().empty());

    // With a device password: the current one is checked first.
    press (d.XgetDoneButton());
    // Bound afresh, the tab has to read the password from the record itself, without the help of a
    // change message.
    bound (*device->device);
    EXPECT_TRUE (screen->XhasPassword());
    EXPECT_EQ (screen->XgetPasswordButton().getButtonText(), XgetUIText (223));
    EXPECT_TRUE (screen->XgetClearPasswordButton().isEnabled());
    boxes.clear();
    device->recorder->commands.clear();
    typed = { "wrong" };
    press (screen->XgetClearPasswordButton());
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (40).toStdString(), XgetMessageText (47).toStdString() }));
    EXPECT_TRUE (device->commands().empty());
    // Right password, "No" to the question: nothing.
    boxes.clear();
    typed = { "abc" };
    // Two answers for two boxes: 1 accepts the password prompt, 0 says No to the question in
    // message 48.
    answers = { 1, 0 };
    press (screen->XgetClearPasswordButton());
    EXPECT_EQ (boxes.back(), XgetMessageText (48).toStdString());
    EXPECT_TRUE (device->commands().empty());
    // "Yes": cleared with command 4 and the empty text; message 45.
    boxes.clear();
    typed = { "abc" };
    // No answers are set here. Once the list is used up, boxes are accepted, so both the prompt
    // and the question go through.
    press (screen->XgetClearPasswordButton());
    // The blank after the 4 is the separator before an empty argument, which is what clears the
    // password.
    EXPECT_EQ (device->commands(), (std::vector<std::string> { "4 " }));
    EXPECT_EQ (boxes.back(), XgetMessageText (45).toStdString());
    // A refused queue: message 44.
    boxes.clear();
    device->recorder->refuses = true;
    // The old password is still the right one, because the clear command was only recorded and the
    // record still holds it.
    typed = { "abc" };
    press (screen->XgetClearPasswordButton());
    EXPECT_EQ (boxes.back(), XgetMessageText (44).toStdString());
    device->recorder->refuses = false;

    // Reboot: the question, then command 0.
    boxes.clear();
    device->recorder->commands.clear();
    // A device with a password gets no reset section, so the password is removed and the device
    // bound again before the reboot button is used.
    record->XsetPassword ({});
    press (d.XgetDoneButton());
    bound (*device->device);
    answers = { 0 };
    press (screen->XgetRebootButton());
    EXPECT_TRUE (device->commands().empty());
    // The 0 was used up by the first press, so this second question is accepted and the command
    // goes out.
    press (screen->XgetRebootButton());
    EXPECT_EQ (boxes.back(), (XgetMessageText (31) + "Hall" + XgetMessageText (477) + XgetMessageText (36)).toStdString());
    EXPECT_EQ (device->commands(), (std::vector<std::string> { "0" }));
}

TEST_F (DeviceSetupDialogTest, downloads_ask_choose_a_file_and_queue_their_command)
{
    auto device = dorvanDSP ("DVN-8");
    auto* proxy = dynamic_cast<XDorvanDSPDeviceProxy*> (device->proxy.get());
    // Report and log decide whether their sections are shown, so they are set before binding, as
    // is the backup switch.
    proxy->XsetReportFile (true);
    proxy->XsetRuntimeLog (true);
    proxy->XsetOnlineFlag (true);
    auto* screen = D::XgetInstance()->XgetGeneralScreen();
    screen->XsetBackupSectionShown (true);
    bound (*device->device);
    const auto folder = morixtest::testHome().getChildFile ("downloads");
    // Starts at the parent of the downloads folder, so the first row can only find the downloads
    // folder there if the chosen file's folder was stored.
    XSystemSettings::XgetSystemSettings().browseFolder = morixtest::testHome().getFullPathName();

    const struct
    {
        juce::TextButton* button;
        // Report and log first ask with message 354; the backup goes straight to the file chooser.
        bool asks;
        int title;
        const char* pattern;
        const char* file;
        int command;
    } rows[] = {
        { &screen->XgetDiagnosticButton(), true, 787, "*", "report.txt", 31 },
        { &screen->XgetLogButton(), true, 787, "*", "run.log", 43 },
        { &screen->XgetBackupButton(), false, 823, "*.pjxml", "backup.pjxml", 37 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.command);
        boxes.clear();
        choosers.clear();
        device->recorder->commands.clear();
        // Cancelled at the question (where there is one), then at the chooser: nothing.
        if (row.asks)
        {
            answers = { 0 };
            press (row.button);
            EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (354).toStdString() }));
            EXPECT_TRUE (choosers.empty());
        }
        // An empty choice stands for a cancelled chooser. No answers are left either, so a
        // question, where there is one, is accepted and the chooser is reached.
        chosen.reset();
        press (row.button);
        EXPECT_EQ (choosers.size(), 1u);
        EXPECT_TRUE (device->commands().empty());

        chosen = folder.getChildFile (row.file);
        press (row.button);
        // Choosers are not cleared between the cancelled and the successful press, so the second
        // one is at index 1. The ASSERT stops the test before that index is read if it is not
        // there.
        ASSERT_EQ (choosers.size(), 2u);
        EXPECT_EQ (choosers[1].title, XgetUIText (row.title));
        EXPECT_EQ (choosers[1].pattern, row.pattern);
        EXPECT_TRUE (choosers[1].save);
        // The command's argument is the full path of the chosen file, for example 31, a space and
        // the path ending in report.txt.
        EXPECT_EQ (device->commands(), (std::vector<std::string> { std::to_string (row.command) + " " + chosen->getFullPathName().toStdString() }));
        EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), folder.getFullPathName());
    }
    // Leaves the shared screen as other tests expect it, with the backup section hidden.
    screen->XsetBackupSectionShown (false);
}

TEST_F (DeviceSetupDialogTest, general_paints_its_frames_titles_and_rows)
{
    struct Row
    {
        const char* what;
        std::function<std::unique_ptr<Device>()> make;
        // The height is 30 plus 25 for each row: 3 rows give 105 and 4 rows give 130. The serial
        // number is what adds the fourth row.
        int identityHeight;
        int identityRows;
    };
    const Row rows[] = {
        { "older family with security and reset", [] { return halvorin ("HX-8", "SET_PASS=\"TRUE\" REMOTE_RST=\"TRUE\""); }, 105, 3 },
        { "current family with a serial number", [] {
              auto d = dorvanDSP ("DVN-8", "SET_PASS=\"TRUE\" REMOTE_RST=\"TRUE\"");
              dynamic_cast<XDorvanDeviceID*> (d->proxy->XgetDeviceID())->XsetSerialNumber ("SN-0042");
              dynamic_cast<XDorvanDSPDeviceProxy*> (d->proxy.get())->XsetReportFile (true);
              return d;
          }, 130, 4 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto device = row.make();
        device->proxy->XsetOnlineFlag (true);
        auto& d = bound (*device->device);
        auto* screen = d.XgetGeneralScreen();
        // A scale of 1 makes image pixels equal component coordinates, so the section tops and
        // heights can be used directly as pixel positions.
        const auto image = screen->createComponentSnapshot (screen->getLocalBounds(), true, 1.0f);
        saveScreenshot (image, juce::String ("DeviceSetupGeneral_") + (row.identityRows == 4 ? "current" : "older"));
        const int w = screen->getWidth();
        const juce::Colour background (G::XBACKGROUND);
        // Sampled at x = 20, left of the frames that begin at 50, so no section can cover it.
        EXPECT_EQ (image.getPixelAt (20, 5), background);
        EXPECT_EQ (image.getPixelAt (w - 20, image.getHeight() - 3), background);

        // Accepts a range of reds, brighter than the background and at most 0xdd, instead of one
        // exact colour. A thin line drawn on a pixel boundary is blended into its neighbours,
        // which is also why each edge below is tried at two adjacent pixels.
        const auto isFrame = [&] (int x, int y) {
            const auto p = image.getPixelAt (x, y);
            return p != background && p.getRed() > background.getRed() && p.getRed() <= 0xdd;
        };
        for (int s = 0; s < G::XNUM_SECTIONS; ++s)
        {
            if (! screen->XisSectionShown ((G::XSection) s))
                continue;
            SCOPED_TRACE (s);
            const int top = screen->XgetSectionTop ((G::XSection) s);
            const int height = screen->XgetSectionHeight ((G::XSection) s);
            // The frame (50, top, W - 100, height) in the frame colour, the title at its top left.
            EXPECT_TRUE (isFrame (w / 2, top) || isFrame (w / 2, top - 1));
            EXPECT_TRUE (isFrame (w / 2, top + height) || isFrame (w / 2, top + height - 1));
            EXPECT_TRUE (isFrame (50, top + height / 2) || isFrame (49, top + height / 2));
            EXPECT_TRUE (isFrame (w - 50, top + height / 2) || isFrame (w - 51, top + height / 2));
            // Three pixels below the frame is inside the gap of 10 before the next section, so a
            // frame drawn too tall would show up here.
            EXPECT_EQ (image.getPixelAt (w / 2, top + height + 3), background);
            EXPECT_TRUE (hasInk (image, { 55, top + 2, 200, 15 }));
        }
        EXPECT_EQ (screen->XgetSectionHeight (G::XIDENTITY), row.identityHeight);
        // Each identity row: its label and its value; nothing below the last one.
        const int identity = screen->XgetSectionTop (G::XIDENTITY);
        for (int i = 0; i < row.identityRows; ++i)
        {
            // Rows start 20 below the section's top and are 25 apart; the label column begins at
            // 75 and the value column at 195, so each is tested on its own.
            EXPECT_TRUE (hasInk (image, { 75, identity + 20 + 25 * i, 120, 20 })) << i;
            EXPECT_TRUE (hasInk (image, { 195, identity + 20 + 25 * i, w - 265, 20 })) << i;
        }
        // The strip left under the last row is 8 high in both cases: 105 - 22 - 75 and 130 - 22 -
        // 100. It stops 2 short of the bottom edge and keeps 10 from the sides, so the frame
        // itself is not taken for text.
        EXPECT_FALSE (hasInk (image, { 60, identity + 20 + 25 * row.identityRows, w - 120, row.identityHeight - 22 - 25 * row.identityRows }));
        // The name label and the security text.
        EXPECT_TRUE (hasInk (image, { 75, screen->XgetSectionTop (G::XNAME) + 20, 115, 20 }));
        // Both rows offer SET_PASS, so the security section exists for either device and its top
        // can be used without asking whether it is shown.
        EXPECT_TRUE (hasInk (image, { 75, screen->XgetSectionTop (G::XSECURITY) + 20, w - 325, 20 }));
        press (d.XgetDoneButton());
    }

    // The whole dialog, for the eye.
    auto device = halvorin ("HX-8", "SET_PASS=\"TRUE\" REMOTE_RST=\"TRUE\"");
    auto& d = bound (*device->device);
    saveScreenshot (d.createComponentSnapshot (d.getLocalBounds(), true, 1.0f), "DeviceSetupDialog_general");
    press (d.XgetDoneButton());
}
