// The two Dante setup dialogs: their tabs, which screen is bound to what,
// the records they make (one per binding, each released before it goes),
// "Done", closing and shutdown, and the layout.
#include "DanteSetupFixture.h"

using namespace dantesetup;
using S = XDanteSetupDialogBase;

namespace
{
    // Keeps the id and result of every callback in order of arrival. A test that adds one to the
    // dialog has to remove it before it goes out of scope.
    struct Results : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int r) override { got.push_back ({ id, r }); }
        std::vector<std::pair<int, int>> got;
    };

    // The same four tabs stand in both dialogs: alone in the Dante dialog, and after four
    // processor tabs in the combined one.
    juce::StringArray danteTabTexts()
    {
        return { XgetUIText (186), XgetUIText (187), XgetUIText (354), XgetUIText (190) };
    }
}

// The dialog moves one binding from screen to screen as the tabs change. For a physical device it
// makes and owns a record; a project device is bound as it is and stays the caller's. A bound tab
// of -1 means that no screen holds a device.
TEST_F (DanteSetupTest, the_dante_dialog_binds_only_the_selected_tab)
{
    auto dante = danteDevice();
    auto& d = show (*DD::XgetInstance());
    EXPECT_EQ (d.getTabbedButtonBar().getTabNames(), danteTabTexts());
    EXPECT_EQ (danteTabTexts(), strings ({ "Dante", "Dante Network Setup", "Dante Config", "Dante Channel Setup" }));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (d.getTabBackgroundColour (i), juce::Colour (0xffbfc6cd)) << i;
    EXPECT_EQ (d.XgetBoundTab(), -1);

    // "Dante Config" selected before the device comes: only that screen is bound, to a new record.
    chooseTab (d, 2);
    EXPECT_EQ (d.XgetBoundTab(), -1) << "no device: a tab change binds nothing";
    d.XsetPhysicalDevice (dante->device.get());
    auto* record = d.XgetOwnedRecord();
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->XgetMappedPhysicalDevice(), dante->device.get());
    EXPECT_EQ (d.XgetBoundTab(), 2);
    // The cast works because the screens are numbered in tab order.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (d.XgetDanteScreen ((S::XDanteScreen) i)->XgetDevice(), i == 2 ? record : nullptr) << i;

    // "Dante": the Config screen released, the General screen bound standalone.
    chooseTab (d, 0);
    EXPECT_EQ (d.XgetBoundTab(), 0);
    EXPECT_EQ (d.XgetDanteScreen (S::XDANTE_CONFIG)->XgetDevice(), nullptr);
    auto* general = d.XgetDanteGeneralScreen();
    EXPECT_EQ (general->XgetDevice(), record);
    EXPECT_TRUE (general->XcanRename()) << "bound with the standalone flag";
    // A screen listens to its device while bound. A count of 1 shows that the Config screen took
    // itself off when the General screen came on.
    EXPECT_EQ (record->XgetNumDestroyedListeners(), 1);

    // A project device is bound directly; the record goes, released first.
    RecordWatch watch ([&] (XComponent* r) { return noScreenBoundTo (d, r); });
    // The watch asks, at the moment a record is deleted, whether a screen still points to it. It
    // adds up the deletions and those that came too early.
    watch.watch (record);
    XDanteConnectionDetailDevice project (dante->device.get());
    d.XsetDevice (&project);
    EXPECT_EQ (watch.deleted, 1);
    EXPECT_EQ (watch.stillBound, 0);
    EXPECT_EQ (d.XgetOwnedRecord(), nullptr);
    EXPECT_EQ (d.XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (general->XgetDevice(), &project);
    chooseTab (d, 1);
    EXPECT_EQ (general->XgetDevice(), nullptr);
    EXPECT_EQ (d.XgetDanteNetworkScreen()->XgetDevice(), &project);

    // The project device destroyed while shown: its screen lets go, the dialog forgets it.
    {
        // The device dies at the closing brace while the network screen shows it, with no call to
        // the dialog beforehand.
        auto doomed = std::make_unique<XDanteConnectionDetailDevice> (dante->device.get());
        d.XsetDevice (doomed.get());
        EXPECT_EQ (d.XgetDanteNetworkScreen()->XgetDevice(), doomed.get());
    }
    EXPECT_EQ (d.XgetDanteNetworkScreen()->XgetDevice(), nullptr);
    EXPECT_EQ (d.XgetProjectDevice(), nullptr);
    EXPECT_EQ (d.XgetBoundTab(), -1);
    chooseTab (d, 0);
    EXPECT_EQ (general->XgetDevice(), nullptr) << "nothing to show: a tab change binds nothing";
}

// The watch's count goes up by one with each way a record can end here: a new binding, "Done", and
// deletion of the dialog.
TEST_F (DanteSetupTest, one_record_per_binding_each_released_before_it_goes)
{
    auto first = danteDevice();
    auto second = danteDevice();
    auto& d = openDante (*first->device);
    RecordWatch watch ([&] (XComponent* r) { return noScreenBoundTo (d, r); });
    auto* record = d.XgetOwnedRecord();
    watch.watch (record);
    EXPECT_EQ (d.XgetDanteGeneralScreen()->XgetDevice(), record);

    // Rebinding: a new record; the old one goes after its screen was released.
    d.XsetPhysicalDevice (second->device.get());
    EXPECT_EQ (watch.deleted, 1);
    EXPECT_NE (d.XgetOwnedRecord(), nullptr);
    // The new record is told from the old by its device. Comparing the two record pointers would
    // prove nothing, since the freed address may be used again.
    EXPECT_EQ (d.XgetOwnedRecord()->XgetMappedPhysicalDevice(), second->device.get());
    EXPECT_EQ (d.XgetDanteGeneralScreen()->XgetDevice(), d.XgetOwnedRecord());
    watch.watch (d.XgetOwnedRecord());
    EXPECT_EQ (first->device->XgetNumStatusListeners(), 0) << "neither the record nor the dialog follows the first device";

    // "Done" outside a window: result 0 to the result listeners, the record gone, index -1.
    Results results;
    d.XaddResultListener (&results);
    press (d.XgetDoneButton());
    EXPECT_EQ (watch.deleted, 2);
    EXPECT_EQ (d.XgetOwnedRecord(), nullptr);
    EXPECT_EQ (d.XgetBoundTab(), -1);
    EXPECT_EQ (second->device->XgetNumStatusListeners(), 0);
    // "Done" with nothing bound still closes.
    press (d.XgetDoneButton());
    // The listener is a local object, so it is taken off the dialog before the test ends.
    d.XremoveResultListener (&results);
    EXPECT_EQ (results.got, (std::vector<std::pair<int, int>> { { -1, 0 }, { -1, 0 } }));
    EXPECT_EQ (d.XgetBoundTab(), -1);

    // Deleting the dialog while bound: the screen released, then the record deleted.
    d.XsetPhysicalDevice (first->device.get());
    watch.watch (d.XgetOwnedRecord());
    // The dialog is taken out of the window before it is deleted. After the deletion d dangles, so
    // the checks use just the watch and the first device.
    window->removeAllChildren();
    DD::XdeleteInstance();
    EXPECT_EQ (watch.deleted, 3);
    EXPECT_EQ (watch.stillBound, 0);
    EXPECT_EQ (first->device->XgetNumStatusListeners(), 0);
}

TEST_F (DanteSetupTest, closing_by_the_window_button_keeps_the_binding_until_shutdown)
{
    auto dante = danteDevice();
    auto* d = DD::XgetInstance();
    d->XsetPhysicalDevice (dante->device.get());
    XlaunchDialogWindow (d, XgetUIText (185), true, true, 0);
    // The launch returns while the window is open, so the message loop has to run for the modal
    // window to appear.
    morixtest::runMessageLoopFor (30);
    auto* shown = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getContentComponent(), d);
    // The title bar's close button, as the platform reports it.
    shown->userTriedToCloseWindow();
    // The modal state ends through the message loop, not inside the call, so the test waits up to
    // two seconds for it.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000));

    auto* record = d->XgetOwnedRecord();
    ASSERT_NE (record, nullptr);
    // Unlike "Done", closing the window leaves the record and the binding in place, which gives
    // the shutdown below something to release.
    EXPECT_EQ (d->XgetDanteGeneralScreen()->XgetDevice(), record);
    // The check reads the screens through d while the dialog is being destroyed, so the record has
    // to be deleted while its screens still exist.
    RecordWatch watch ([&] (XComponent* r) { return noScreenBoundTo (*d, r); });
    watch.watch (record);
    // The console's clean-up at shutdown.
    XdestroyAllDialogs();
    // XgetInstance would create the dialog anew, so the query that creates nothing is used.
    EXPECT_EQ (DD::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (watch.deleted, 1);
    EXPECT_EQ (watch.stillBound, 0);
    EXPECT_EQ (dante->device->XgetNumStatusListeners(), 0);

    // "Done" inside a dialog window ends it.
    auto* again = DD::XgetInstance();
    again->XsetPhysicalDevice (dante->device.get());
    XlaunchDialogWindow (again, XgetUIText (185), true, true, 0);
    morixtest::runMessageLoopFor (30);
    ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);
    press (again->XgetDoneButton());
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000));
    EXPECT_EQ (again->XgetOwnedRecord(), nullptr);
}

// Tabs 0 to 2 are the same for all four models, the fourth follows the model, and tabs 4 to 7 are
// the Dante ones. Both groups share one binding: selecting a Dante tab releases the processor's
// screen, and going back releases the Dante screen.
TEST_F (DanteSetupTest, the_combined_dialog_has_eight_tabs_in_order)
{
    const struct
    {
        const char* model;
        juce::String fourth;
        XDeviceSetupScreens::XScreen screen;
    } rows[] = {
        { "DRASK-IO-USB", "USB Config", XDeviceSetupScreens::XUSB },
        { "DRASK-IO-BT", XgetUIText (962), XDeviceSetupScreens::XBLUETOOTH },
        { "PIREL-AMP", "Amp Config", XDeviceSetupScreens::XAMP },
        { "HX-8", XgetUIText (102), XDeviceSetupScreens::XRESOURCE },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        auto device = setuptest::halvorin (row.model);
        // Mask 2 says the device can reboot, which is what makes message 109 the expected notice
        // further down.
        Pairing pairing (*device->device, danteRecordText (2));
        auto& d = openCombined (*device->device);
        auto names = juce::StringArray { XgetUIText (214), XgetUIText (215), XgetUIText (674), row.fourth };
        names.addArray (danteTabTexts());
        EXPECT_EQ (d.getTabbedButtonBar().getTabNames(), names);
        EXPECT_EQ (d.XgetTabScreen (3), d.XgetScreenOf (row.screen));
        EXPECT_EQ (d.XgetBoundTab(), 0);
        EXPECT_EQ (d.XgetScreen (0)->XgetPhysicalDevice(), device->device.get());

        // The Dante tabs are bound to the record with the standalone flag false.
        for (int tab = 4; tab < 8; ++tab)
        {
            chooseTab (d, tab);
            auto* screen = d.XgetDanteScreen ((S::XDanteScreen) (tab - 4));
            EXPECT_EQ (screen->XgetDevice(), d.XgetOwnedRecord()) << tab;
            EXPECT_EQ (d.XgetScreen (0)->XgetPhysicalDevice(), nullptr) << tab;
        }
        // The loop ended on tab 7, so the General screen has been released and must be bound again
        // before it is read.
        chooseTab (d, 4);
        auto* general = d.XgetDanteGeneralScreen();
        EXPECT_FALSE (general->XcanRename());
        EXPECT_FALSE (general->XhasSoftReset());
        EXPECT_EQ (general->XgetResetNotice(), XgetMessageText (109)) << "the device can reboot, from the General tab";
        chooseTab (d, 3);
        EXPECT_EQ (general->XgetDevice(), nullptr);
        // The scroll window is two levels up, as one component lies between it and the screen.
        EXPECT_EQ (d.XgetTabScreen (3)->getParentComponent()->getParentComponent(), d.XgetScrollWindowOf (row.screen));

        press (d.XgetDoneButton());
        EXPECT_EQ (d.XgetOwnedRecord(), nullptr);
        EXPECT_EQ (d.XgetScreenOf (row.screen)->XgetPhysicalDevice(), nullptr);
    }
}

// A screen is 24 narrower than its dialog but at least 480 wide: 600 gives 576, 505 gives 481, and
// both 503 and 450 are raised to 480. The Dante dialog has no device here, so its layout is
// checked without a binding.
TEST_F (DanteSetupTest, screens_follow_the_dialog_width)
{
    auto device = setuptest::halvorin ("HX-8");
    Pairing pairing (*device->device, danteRecordText());
    auto& combined = openCombined (*device->device);
    auto& dante = *DD::XgetInstance();
    const struct
    {
        int width, screenWidth;
    } rows[] = { { 600, 576 }, { 450, 480 }, { 503, 480 }, { 505, 481 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.width);
        combined.setSize (row.width, 460);
        dante.setSize (row.width, 460);
        for (int i = 0; i < S::XNUM_DANTE_SCREENS; ++i)
        {
            EXPECT_EQ (combined.XgetDanteScreen ((S::XDanteScreen) i)->getWidth(), row.screenWidth) << i;
            EXPECT_EQ (dante.XgetDanteScreen ((S::XDanteScreen) i)->getWidth(), row.screenWidth) << i;
            EXPECT_EQ (dante.XgetDanteScrollWindow ((S::XDanteScreen) i)->getBounds().getWidth(), row.width - 4) << i;
            EXPECT_EQ (dante.XgetDanteScrollWindow ((S::XDanteScreen) i)->getHeight(), 460 - 79) << i;
        }
        for (int i = 0; i < XDeviceSetupScreens::XNUM_SCREENS; ++i)
            EXPECT_EQ (combined.XgetScreenOf ((XDeviceSetupScreens::XScreen) i)->getWidth(), row.screenWidth) << i;
        // The halving is in whole numbers: a width of 600 puts the button at x 263, and 503 gives
        // 429 / 2 = 214. Its top is at 460 - 44 = 416.
        EXPECT_EQ (dante.XgetDoneButton().getBounds(), juce::Rectangle<int> ((row.width - 74) / 2, 460 - 44, 70, 30));
    }
    press (combined.XgetDoneButton());
}

// Deleting the device must by itself make the dialog release the screen, delete the record and
// forget the device, in that order for the first two.
TEST_F (DanteSetupTest, a_deleted_device_is_let_go)
{
    auto device = setuptest::halvorin ("HX-8");
    // Owned by the test and not by the device, so the proxy is still there when the device is
    // deleted further down.
    F::FakeDanteDeviceProxy danteProxy (F::makeDanteRecord (danteRecordText()));
    device->device->XsetDanteProxy (&danteProxy);
    auto& d = openCombined (*device->device);
    chooseTab (d, 5);
    RecordWatch watch ([&] (XComponent* r) { return noScreenBoundTo (d, r); });
    watch.watch (d.XgetOwnedRecord());
    device->device.reset();   // gone while paired
    EXPECT_EQ (watch.deleted, 1);
    EXPECT_EQ (watch.stillBound, 0);
    EXPECT_EQ (d.XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (d.XgetBoundTab(), -1);
    // With the device gone a tab change finds nothing to bind, so the first screen stays empty.
    chooseTab (d, 0);
    EXPECT_EQ (d.XgetScreen (0)->XgetPhysicalDevice(), nullptr);
}
