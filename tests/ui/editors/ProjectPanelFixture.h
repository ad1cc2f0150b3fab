/*
 * Builds the project panel around a project made by the object factory and lets a test take it
 * online without a user. device() makes the network side and the project side of a device
 * together, so physicalOf() and proxyOf() reach by index what device() returned by reference.
 * goOnlineWith() starts the run, fires the prepare timer by hand and answers the modal dialog. The
 * outcome is read from the journal, the boxes, the panel notices and the captured log. Journal,
 * responder and settings are shared by the whole process, so SetUp and TearDown bring them to a
 * known state.
 */
#pragma once
// The project view panel (1000 x 700) over a real project, in a window on the
// desktop; project devices mapped to network devices whose compile, push,
// save and online-ready steps the tests program and whose calls go to the
// fakes' journal; message boxes answered from a script and recorded as
// "title|message|buttons".
#include "EditorPanelFixture.h"
#include "core/app/XSystemSettings.h"
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "proxies/XDSPProxyManager.h"
#include "support/fakes/FakeProjectDevice.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleGoOnlineDialog.h"
#include "ui/app/XConsoleGoOnlineScreen.h"
#include "ui/editors/XProjectEditor.h"
#include "ui/editors/XProjectEditorPanel.h"
#include "ui/kit/XProjectTitleBar.h"
#include <deque>

namespace projectpaneltest
{
    using morixtest::fakes::FakeDeviceOperations;
    using morixtest::fakes::FakeNetworkDevice;
    using morixtest::fakes::FakeProjectDevice;

    class ProjectPanelFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Made before any view and released at the very end of TearDown, so the panel lives
            // wholly between the two calls.
            XcreateSharedViewResources();
            FakeDeviceOperations::journal.clear();
            XSystemSettings::XgetSystemSettings().thirdPartyPeriodicRead = 5;
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back ((r.title + "|" + r.message + "|" + r.buttons.joinIntoString (",")).toStdString());
                // With no answer queued a box gets 1. To give the second box another answer, a
                // test must queue one for the first box too.
                if (answers.empty())
                    return 1;
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            });
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            // A failure here skips the test body, but TearDown still runs.
            ASSERT_NE (project, nullptr);
            window = std::make_unique<juce::Component>();
            window->setBounds (0, 0, 1000, 700);
            panel = std::make_unique<XProjectEditorPanel>();
            window->addAndMakeVisible (panel.get());
            // Added before the bounds and the editor are set, so notices raised by those steps are
            // recorded too.
            panel->XaddPanelListener (&listener);
            panel->XsetPanelBounds (0, 0, 1000, 700);
            panel->XsetEditor (std::make_unique<XProjectEditor> (project.get()));
            project->XsetModified (false);
        }

        void TearDown() override
        {
            // Boxes are answered silently, so after a failure the list shows which ones came up.
            if (HasFailure())
                for (const auto& b : boxes)
                    std::cerr << "box: " << b << "\n";
            // Comes first because pressing Cancel needs the panel and the dialog still alive.
            closeDialog();
            XremoveModalDialogResultListener (panel.get());
            desktop.reset();
            panel.reset();
            window.reset();
            // The editor was given a raw pointer to the project, so the project goes after the
            // panel; its devices are mapped to the network devices, which go after it.
            project.reset();
            networks.clear();
            XConsoleGoOnlineDialog::XdeleteInstance();
            XLuaDeviceDriverManager::XdeleteInstance();
            XDSPProxyManager::getInstance().XsetManagerOnline (false);
            XSystemSettings::XgetSystemSettings().thirdPartyPeriodicRead = 5;
            XDialogs::XresetResponder();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            XMouseMoveEventFilter::XgetInstance()->XstopFilter();
            // Lets messages still queued run while the shared view resources exist.
            morixtest::settle();
            XreleaseSharedViewResources();
        }

        // A project device mapped to a network device of the same name, its
        // proxy online; the compile reports it mapped, online and to be loaded.
        FakeProjectDevice& device (const juce::String& name, juce::uint64 id)
        {
            // Appended in call order: the first device() call is index 0 for physicalOf() and
            // proxyOf().
            networks.push_back (std::make_unique<FakeNetworkDevice> (id, name));
            networks.back()->setOnline (true);
            // Handed to the project by XaddChild below; the fixture keeps no owning pointer of its
            // own.
            auto* d = new FakeProjectDevice();
            d->XobjectInitialize();
            d->XsetName (name);
            d->mapTo (networks.back()->physical.get());
            d->targetFlag = true;
            d->targetName = name;
            d->onlineFlag = true;
            project->XaddChild (d);
            // A project the user saved: no question before the load.
            project->XsetModified (false);
            return *d;
        }

        // The index must be below the number of device() calls made so far.
        XPhysicalDevice* physicalOf (int index) const { return networks[(size_t) index]->physical.get(); }
        XDeviceProxy& proxyOf (int index) const { return *networks[(size_t) index]->proxy; }

        XProjectTitleBar& bar() const { return *dynamic_cast<XProjectTitleBar*> (panel->XgetTitleBar()); }

        // The go-online dialog, when its window is the modal component.
        XConsoleGoOnlineDialog* openDialog() const
        {
            auto* dialog = XConsoleGoOnlineDialog::XgetInstanceIfExists();
            auto* modal = juce::Component::getCurrentlyModalComponent();
            // Another modal component, or a dialog that exists without being shown modally, counts
            // as not open.
            if (dialog == nullptr || modal == nullptr || ! modal->isParentOf (dialog))
                return nullptr;
            return dialog;
        }
        juce::String openDialogTitle() const
        {
            // Names whichever component is modal, not just the go-online dialog; empty when there
            // is none.
            auto* modal = juce::Component::getCurrentlyModalComponent();
            return modal != nullptr ? modal->getName() : juce::String();
        }

        // Does nothing when no dialog is open, so TearDown can call it after a test has already
        // closed it.
        void closeDialog()
        {
            if (auto* dialog = openDialog())
            {
                dialog->XgetCancelButton().triggerClick();
                // triggerClick posts the click rather than running it, so the message loop must
                // run before the dialog can close.
                morixtest::runMessageLoopUntil ([this] { return openDialog() == nullptr; }, 2000);
            }
        }

        // Online, the preparation run and the dialog answered with the result.
        void goOnlineWith (int result)
        {
            // -1 cancels the dialog; any other result presses OK. A failed assert leaves this
            // helper only, and the calling test goes on.
            panel->xgoOnline (true, true);
            panel->XfirePrepareTimer();
            ASSERT_NE (openDialog(), nullptr);
            if (result == -1)
                closeDialog();
            else
            {
                openDialog()->XgetOkButton().triggerClick();
                morixtest::runMessageLoopUntil ([this] { return openDialog() == nullptr; }, 2000);
            }
        }

        std::vector<juce::String> journalWith (const char* prefix) const
        {
            std::vector<juce::String> lines;
            for (const auto& line : FakeDeviceOperations::journal)
                if (line.startsWith (prefix))
                    lines.push_back (line);
            return lines;
        }

        std::vector<std::string> lines (const std::string& level) const
        {
            std::vector<std::string> result;
            // The bar is part of the match and is cut off with the level: for ERROR, "ERROR|text"
            // gives "text".
            for (auto& line : log.levelAndTextLines (true))
                if (line.rfind (level + "|", 0) == 0)
                    result.push_back (line.substr (level.size() + 1));
            return result;
        }

        // Must join its parts just as the responder in SetUp does, or comparisons with boxes fail.
        static std::string box (const juce::String& title, const juce::String& message, const juce::String& buttons)
        {
            return (title + "|" + message + "|" + buttons).toStdString();
        }
        static std::string warning (const juce::String& message)
        {
            // Texts are fetched by number, so the expected box follows the current language.
            return box (XgetUIText (341), message, XgetUIText (79) + "," + XgetUIText (80));
        }

        morixtest::LogFileCapture log { 4 };
        std::vector<std::string> boxes;
        std::deque<int> answers;
        std::vector<std::string> panelNotices;
        // Holds a reference to panelNotices, which therefore has to be declared before it.
        paneltest::RecordingPanelListener listener { panelNotices, "console" };
        std::vector<std::unique_ptr<FakeNetworkDevice>> networks;
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<juce::Component> window;
        std::unique_ptr<XProjectEditorPanel> panel;
        std::unique_ptr<peermouse::OnDesktop> desktop;
    };
}
