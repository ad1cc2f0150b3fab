// The dialog singletons: one object per class for the run, prepared afresh
// before each showing, and their release in the fixed order.
#include "ConsoleFixture.h"
#include "core/app/XSystemSettings.h"
#include "panels/XCANControllerContainer.h"
#include "panels/fixed/ui/XSpeakerParameterDialog.h"
#include "project/XDocumentContainer.h"
#include "project/XGoOnlineLists.h"
#include "project/XProjectContainer.h"
#include "support/TestMessageLoop.h"
#include "ui/app/XAboutDialog.h"
#include "ui/app/XAsyncCANPanelConfigDialog.h"
#include "ui/app/XAsyncControlPageSizeDialog.h"
#include "ui/app/XAsyncUserInputDialog.h"
#include "ui/app/XAsyncUserSelectionDialog.h"
#include "ui/app/XConsoleDeviceIPMappingDialog.h"
#include "ui/app/XConsoleDeviceUSBUpgradeDialog.h"
#include "ui/app/XConsoleDocumentDataDialog.h"
#include "ui/app/XConsoleDocumentDataScreen.h"
#include "ui/app/XConsoleGoOnlineDialog.h"
#include "ui/app/XConsoleNewPresetDialog.h"
#include "ui/app/XConsoleStartUpDialog.h"
#include "ui/app/XConsoleWanDeviceDialog.h"
#include "ui/app/XConsoleWanDeviceScreen.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/app/XNetworkInterfaceSelectionDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlConfigDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyTestDialog.h"
#include "ui/protocolconfig/XConsoleGenericControlDialog.h"
#include "ui/protocolconfig/XConsoleNativeControlStringDialog.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyBuilderDialog.h"
#include "ui/setup/dante/XDanteDeviceSetupDialog.h"
#include "ui/setup/cards/XDeviceCardConfigDialog.h"
#include "ui/setup/cards/XDeviceCardConfigWarningDialog.h"
#include "ui/setup/dante/XDeviceForceDanteSetupDialog.h"
#include "ui/setup/XDeviceSetupDialog.h"
#include "ui/setup/dante/XDeviceWithDanteSetupDialog.h"
#include "ui/setup/adapter/XKovraDeviceSetupDialog.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // One dialog class: its name, its get-instance (making it) and whether it exists.
    struct Singleton
    {
        // Must be spelled exactly as the release hook reports it, since the expected order is
        // built from these names.
        std::string name;
        // Makes the dialog on the first call and returns the same object afterwards.
        std::function<void*()> get;
        // Only looks: null while the dialog has not been made or after it was released.
        std::function<void*()> existing;
    };

    // Builds the entry for a dialog whose XgetInstance takes no arguments. The pointers become
    // void* so that unrelated classes fit in one list; they are only compared, never used as
    // objects.
    template <class Dialog>
    Singleton row (const char* name)
    {
        return { name, [] { return (void*) Dialog::XgetInstance(); }, [] { return (void*) Dialog::XgetInstanceIfExists(); } };
    }

    // The release order: the 26 dialogs of the console and the two 3rd-party
    // builder and manager dialogs of the protocol configuration, where they go.
    std::vector<Singleton> allInReleaseOrder()
    {
        // The order of this list is itself what the test asserts, so a new dialog belongs at the
        // place where XdestroyAllDialogs releases it, not at the end. XSpeakerParameterDialog is
        // written out by hand because its XgetInstance takes arguments.
        return {
            row<XAsyncCANPanelConfigDialog> ("XAsyncCANPanelConfigDialog"),
            row<XAsyncUserInputDialog> ("XAsyncUserInputDialog"),
            row<XAsyncUserSelectionDialog> ("XAsyncUserSelectionDialog"),
            row<XAsyncControlPageSizeDialog> ("XAsyncControlPageSizeDialog"),
            row<XDeviceSetupDialog> ("XDeviceSetupDialog"),
            row<XDeviceForceDanteSetupDialog> ("XDeviceForceDanteSetupDialog"),
            row<XDeviceWithDanteSetupDialog> ("XDeviceWithDanteSetupDialog"),
            row<XDanteDeviceSetupDialog> ("XDanteDeviceSetupDialog"),
            row<XKovraDeviceSetupDialog> ("XKovraDeviceSetupDialog"),
            row<XConsoleStartUpDialog> ("XConsoleStartUpDialog"),
            row<XAboutDialog> ("XAboutDialog"),
            row<XConsoleDeviceUSBUpgradeDialog> ("XConsoleDeviceUSBUpgradeDialog"),
            row<XConsoleDeviceIPMappingDialog> ("XConsoleDeviceIPMappingDialog"),
            row<XConsoleDocumentDataDialog> ("XConsoleDocumentDataDialog"),
            row<XConsoleNewPresetDialog> ("XConsoleNewPresetDialog"),
            row<XNetworkInterfaceSelectionDialog> ("XNetworkInterfaceSelectionDialog"),
            row<XConsole3rdPartyBuilderDialog> ("XConsole3rdPartyBuilderDialog"),
            // The test dialog goes before the 3rd-party dialog whose copy it may show.
            row<XConsole3rdPartyTestDialog> ("XConsole3rdPartyTestDialog"),
            row<XConsole3rdPartyDialog> ("XConsole3rdPartyDialog"),
            row<XConsoleGenericControlDialog> ("XConsoleGenericControlDialog"),
            row<XConsole3rdPartyControlConfigDialog> ("XConsole3rdPartyControlConfigDialog"),
            row<XConsole3rdPartyControlManagerDialog> ("XConsole3rdPartyControlManagerDialog"),
            row<XConsoleNativeControlStringDialog> ("XConsoleNativeControlStringDialog"),
            row<XDeviceCardConfigDialog> ("XDeviceCardConfigDialog"),
            row<XDeviceCardConfigWarningDialog> ("XDeviceCardConfigWarningDialog"),
            row<XConsoleGoOnlineDialog> ("XConsoleGoOnlineDialog"),
            row<XConsoleWanDeviceDialog> ("XConsoleWanDeviceDialog"),
            { "XSpeakerParameterDialog", [] { return (void*) XSpeakerParameterDialog::XgetInstance (0, nullptr, 0); },
              [] { return (void*) XSpeakerParameterDialog::XgetInstanceIfExists(); } },
        };
    }

    // Records every release while it lives.
    struct ReleaseRecorder
    {
        // The hook captures this, so the recorder must stay where it was built. Create it after
        // the dialogs are set up and just before the release to be watched.
        ReleaseRecorder() { XsetDialogReleaseHook ([this] (const juce::String& n) { released.push_back (n.toStdString()); }); }
        // Clears the hook, which would otherwise call into a dead object at the next release, for
        // example the one in TearDown.
        ~ReleaseRecorder() { XsetDialogReleaseHook ({}); }
        // Class names in the order of their release.
        std::vector<std::string> released;
    };

    // Leaves no dialog behind, even when a test stopped at a fatal assertion. The next test
    // depends on it, because the singletons live as long as the program and not as long as the
    // fixture.
    struct DialogSingletonsTest : testing::Test
    {
        void TearDown() override { XdestroyAllDialogs(); }
    };
}

// Makes every dialog, releases them all and releases once more. The dialogs are made in release
// order here, so this test alone could not tell a fixed order from the order of creation; the next
// test makes them in another order.
TEST_F (DialogSingletonsTest, every_dialog_is_one_object_and_all_go_in_the_release_order)
{
    const auto all = allInReleaseOrder();
    // Guards the list itself: 26 dialogs of the console plus the two of the protocol
    // configuration.
    ASSERT_EQ (all.size(), 28u);
    std::vector<std::string> expected;
    for (const auto& s : all)
    {
        SCOPED_TRACE (s.name);
        // Checked just before the dialog is made, so it also fails if an earlier dialog in the
        // list creates this one as a side effect.
        EXPECT_EQ (s.existing(), nullptr);
        void* first = s.get();
        // Fatal, because comparing further pointers with a null one would prove nothing.
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (s.get(), first);
        // Both ways of asking must lead to the same object.
        EXPECT_EQ (s.existing(), first);
        expected.push_back (s.name);
    }
    // The WAN dialog's screen is made with it.
    EXPECT_NE (XConsoleWanDeviceScreen::XgetInstanceIfExists(), nullptr);

    // Installed only now, so that it sees nothing but the releases of the next call.
    ReleaseRecorder recorder;
    XdestroyAllDialogs();
    // Comparing whole lists covers the order, missing names and names reported twice. The WAN
    // screen is not among the expected names, although it must be gone as well.
    EXPECT_EQ (recorder.released, expected);
    for (const auto& s : all)
        EXPECT_EQ (s.existing(), nullptr) << s.name;
    // The screen goes with its dialog.
    EXPECT_EQ (XConsoleWanDeviceScreen::XgetInstanceIfExists(), nullptr);

    // Again: nothing left to release.
    recorder.released.clear();
    // A repeated call has to be harmless, as TearDown makes yet another one after this test.
    XdestroyAllDialogs();
    EXPECT_TRUE (recorder.released.empty());
}

TEST_F (DialogSingletonsTest, dialogs_never_made_are_skipped)
{
    // Made in an order that differs from the release order: the about dialog comes first here but
    // is expected second. The fixed order must win over the order of creation.
    XAboutDialog::XgetInstance();
    XAsyncControlPageSizeDialog::XgetInstance();
    XConsoleWanDeviceDialog::XgetInstance();
    ReleaseRecorder recorder;
    XdestroyAllDialogs();
    // Exactly the three that were made; a release that created dialogs in order to destroy them
    // would show up as extra names.
    EXPECT_EQ (recorder.released, (std::vector<std::string> { "XAsyncControlPageSizeDialog", "XAboutDialog", "XConsoleWanDeviceDialog" }));
}

// Each preparation works on the singleton: prepared twice, the one object
// shows what the latest preparation gave it.
TEST_F (DialogSingletonsTest, each_preparation_works_on_its_singleton_and_the_latest_one_counts)
{
    // Stays empty, so a new panel gets the first bus id, 0.
    XCANControllerContainer controller;
    // The factory returns the base class, so the cast checks that this id really gives a project;
    // otherwise the pointer is null and the test stops at the next line. The unique_ptr owns the
    // project from here on.
    auto project = std::unique_ptr<XProjectContainer> (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
    ASSERT_NE (project, nullptr);
    XDocumentContainer document;
    // Read back by the row for XsetDocument, as is the author set on the project.
    document.XsetDocumentTitle ("Page 2");
    project->XsetAuthor ("Kim");
    XGoOnlineLists lists;
    bool skipDante = false;
    // Differs from the local flag, which starts false. The local one can become true only if
    // XsetGoOnlineData writes the setting through the pointer it is given.
    XSystemSettings::XgetSystemSettings().skipDante = true;

    const struct
    {
        // Names the row in failure messages; it is not used to call anything.
        const char* function;
        // Each row prepares the dialog with one set of values, then with another, and both times
        // returns the dialog's address. The third function reads the values back and must see the
        // latest ones.
        std::function<void*()> first;
        std::function<void*()> latest;
        std::function<bool()> shows;
    } rows[] = {
        { "XAsyncCANPanelConfigDialog::XsetPanel, XgetPanelSettings",
          [&] { auto* d = XAsyncCANPanelConfigDialog::XgetInstance(); d->XsetPanel (&controller, nullptr, "One"); return (void*) d; },
          [&] { auto* d = XAsyncCANPanelConfigDialog::XgetInstance(); d->XsetPanel (&controller, nullptr, "Two"); return (void*) d; },
          [] {
              // bus starts at 1, so the expected 0 has to be written by the dialog. "Two" can only
              // come from the latest preparation.
              juce::String name, resource;
              juce::uint8 bus = 1;
              XAsyncCANPanelConfigDialog::XgetInstance()->XgetPanelSettings (name, resource, bus);
              return name == "Two" && resource == "CAN_S4K1_xml" && bus == 0;
          } },
        { "XAsyncUserInputDialog::XsetTextInput",
          [] { auto* d = XAsyncUserInputDialog::XgetInstance(); d->XsetTextInput ("Name", "a"); return (void*) d; },
          [] { auto* d = XAsyncUserInputDialog::XgetInstance(); d->XsetTextInput ("Label", "b"); return (void*) d; },
          [] { auto* d = XAsyncUserInputDialog::XgetInstance(); return d->XgetPromptLabel().getText() == "Label" && d->XgetEditor().getText() == "b"; } },
        { "XAsyncUserInputDialog::XsetNumericInput",
          [] { auto* d = XAsyncUserInputDialog::XgetInstance(); d->XsetNumericInput (20.0f); return (void*) d; },
          [] { auto* d = XAsyncUserInputDialog::XgetInstance(); d->XsetNumericInput (12.0f); return (void*) d; },
          [] { return XAsyncUserInputDialog::XgetInstance()->XgetEditor().getFont().getHeight() == 12.0f; } },
        { "XsetPageSizes, XgetPageSize",
          [] { auto* d = XAsyncControlPageSizeDialog::XgetInstance(); d->XsetPageSizes (300, 400, 0, {}, {}, {}, true); return (void*) d; },
          [] { auto* d = XAsyncControlPageSizeDialog::XgetInstance(); d->XsetPageSizes (500, 600, 0, {}, {}, {}, true); return (void*) d; },
          [] { int w = 0, h = 0; XAsyncControlPageSizeDialog::XgetInstance()->XgetPageSize (w, h); return w == 500 && h == 600; } },
        { "XConsoleGoOnlineDialog::XsetGoOnlineData",
          [&] { auto* d = XConsoleGoOnlineDialog::XgetInstance(); XConsoleGoOnlineDialog::XsetGoOnlineData (nullptr, nullptr); return (void*) d; },
          [&] { auto* d = XConsoleGoOnlineDialog::XgetInstance(); XConsoleGoOnlineDialog::XsetGoOnlineData (&lists, &skipDante); return (void*) d; },
          [&] { return skipDante; } },
        { "XConsoleDeviceIPMappingDialog::XsetDevices, XgetControlIP",
          [] { auto* d = XConsoleDeviceIPMappingDialog::XgetInstance(); d->XsetDevices ("10.0.0.1", nullptr, nullptr); return (void*) d; },
          [] { auto* d = XConsoleDeviceIPMappingDialog::XgetInstance(); d->XsetDevices ("10.0.0.2", nullptr, nullptr); return (void*) d; },
          [] { return XConsoleDeviceIPMappingDialog::XgetInstance()->XgetControlIP() == "10.0.0.2"; } },
        { "XsetHeader",
          [] { auto* d = XConsoleStartUpDialog::XgetInstance(); d->XsetHeader ({}, "First"); return (void*) d; },
          [] { auto* d = XConsoleStartUpDialog::XgetInstance(); d->XsetHeader ({}, "Latest"); return (void*) d; },
          [] { return XConsoleStartUpDialog::XgetInstance()->XgetTitleLabel().getText() == "Latest"; } },
        { "XConsoleDocumentDataDialog::XsetDocument",
          [&] { auto* d = XConsoleDocumentDataDialog::XgetInstance(); d->XsetDocument (project.get(), nullptr); return (void*) d; },
          [&] { auto* d = XConsoleDocumentDataDialog::XgetInstance(); d->XsetDocument (project.get(), &document); return (void*) d; },
          [] {
              // The first preparation had no document, so the title "Page 2" proves that the
              // second one took effect. The author comes from the project, which both were given.
              auto* s = XConsoleDocumentDataDialog::XgetInstance()->XgetScreen();
              return s->getHeight() == 410 && s->XgetEditor (XConsoleDocumentDataScreen::XDOCUMENT_NAME).getText() == "Page 2"
                     && s->XgetEditor (XConsoleDocumentDataScreen::XAUTHOR).getText() == "Kim";
          } },
        { "XAsyncUserSelectionDialog::XsetChoices, XgetSelectedIndex",
          [] { auto* d = XAsyncUserSelectionDialog::XgetInstance(); d->XsetChoices ("Port", { "COM1" }); return (void*) d; },
          [] { auto* d = XAsyncUserSelectionDialog::XgetInstance(); d->XsetChoices ("Port", { "COM3", "COM4" }); return (void*) d; },
          [] {
              auto* d = XAsyncUserSelectionDialog::XgetInstance();
              // Index 1 exists only in the latest list, where it is "COM4"; the first list had a
              // single entry. The selection is made silently, so it reaches the dialog through the
              // OK button.
              d->XgetComboBox().setSelectedItemIndex (1, juce::dontSendNotification);
              d->XgetOkButton().triggerClick();
              // triggerClick only posts the click, so the message loop has to run before the
              // selected index is read.
              morixtest::runMessageLoopFor (20);
              return d->XgetComboBox().getNumItems() == 2 && d->XgetSelectedIndex() == 1;
          } },
        { "XConsoleDeviceUSBUpgradeDialog::XsetPhysicalDevice",
          [] { auto* d = XConsoleDeviceUSBUpgradeDialog::XgetInstance(); d->XsetPhysicalDevice (nullptr, 0); return (void*) d; },
          [] { auto* d = XConsoleDeviceUSBUpgradeDialog::XgetInstance(); d->XsetPhysicalDevice (nullptr, 1); return (void*) d; },
          [] { return XConsoleDeviceUSBUpgradeDialog::XgetInstance()->XgetRecoveryKind() == 1; } },
        { "XConsoleWanDeviceScreen::XresetWanDeviceScreen",
          [] { auto* d = XConsoleWanDeviceDialog::XgetInstance(); d->XgetScreen()->XgetAddressEditor().setText ("1.2.3.4"); return (void*) d; },
          [] { auto* d = XConsoleWanDeviceDialog::XgetInstance(); XConsoleWanDeviceScreen::XresetWanDeviceScreen(); return (void*) d; },
          [] { return XConsoleWanDeviceDialog::XgetInstance()->XgetScreen()->XgetAddressEditor().isEmpty(); } },
    };
    // Building the table runs none of the lambdas; they are called here, row by row. Two rows use
    // the same user input dialog, which is fine because each reads back only what it has set
    // itself.
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.function);
        // The order is essential: first, latest, then the check. Nothing is released in between,
        // so equal addresses mean that the same object was prepared twice.
        void* first = r.first();
        EXPECT_EQ (r.latest(), first);
        EXPECT_TRUE (r.shows());
    }
    // The settings are global and would carry skipDante into later tests.
    XSystemSettings::XresetSystemSettings();
}

// --- the console's release ---------------------------------------------------------------------

using DialogReleaseAtQuitTest = ConsoleFixture;

// Destroys a whole console after its start-up and looks at which dialogs go with it. A dialog made
// needlessly during the start-up would appear as an extra name. The two rounds differ only in
// whether the start-up dialog is shown.
TEST_F (DialogReleaseAtQuitTest, quitting_without_opening_a_dialog_releases_only_those_of_the_start_up)
{
    for (const bool startupDialog : { false, true })
    {
        SCOPED_TRACE (startupDialog ? "with the start-up dialog" : "without it");
        // A new console for each round, since the old one is destroyed at the end of the round
        // before.
        auto console = std::make_unique<XLumetConsole> (options());
        // Set after the console is built and before its first event, which is the one that opens
        // the start-up dialog.
        XSystemSettings::XgetSystemSettings().displayStartup = startupDialog;
        console->timerCallback();   // event 1
        if (startupDialog)
        {
            // If the dialog never came up, there would be nothing to close below, so the test
            // stops here.
            ASSERT_NE (XConsoleStartUpDialog::XgetInstanceIfExists(), nullptr);
            XbroadcastModalDialogResult (3, 3);
            // Closes the dialog window if one is still modal after the broadcast; if none is, the
            // cast gives null and nothing happens.
            if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent()))
                window->exitModalState (0);
            // Waits for at most two seconds until no component is modal, so that the rest of the
            // start-up is not run behind an open dialog.
            morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
            // The window's own result is delivered after it closed: let it pass here.
            morixtest::runMessageLoopFor (100);
        }
        // Runs in both rounds. The about dialog is expected in both as well, although the test
        // never opens it.
        runStartup (*console);
        // Created after the start-up and before the console goes, so it records only what the
        // console's destruction releases. It dies at the end of the round, which frees the hook
        // for the next one.
        ReleaseRecorder recorder;
        // The release is triggered by destroying the console; the test does not call
        // XdestroyAllDialogs itself.
        console.reset();
        // The start-up dialog stands before the about dialog, as in the fixed release order above.
        const std::vector<std::string> expected = startupDialog
                                                      ? std::vector<std::string> { "XConsoleStartUpDialog", "XAboutDialog" }
                                                      : std::vector<std::string> { "XAboutDialog" };
        EXPECT_EQ (recorder.released, expected);
    }
}
