#pragma once
// The console brought up to the network view for the project commands' and
// the listener hub's tests: file choosers answered from a list and recorded,
// and the network devices' proxies kept until the console is gone.
#include "ConsoleFixture.h"
#include "devices/XDorvanBaseDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XKovraPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeModelObjects.h"
#include "support/fakes/FakeProjectDevice.h"
#include "project/XProjectContainer.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/HostileXml.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleStartUpDialog.h"
#include "ui/app/XLumetConsoleWindow.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XNetworkViewPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XProjectEditor.h"
#include "ui/editors/XProjectEditorPanel.h"
#include "ui/kit/XModalDialogResults.h"

namespace consoletest
{
    using morixtest::fakes::ScopedClassRegistration;

    // A console brought up to the network view, with file choosers answered
    // from a list (an empty answer cancels) and recorded.
    class ConsoleProjectTest : public ConsoleFixture
    {
    protected:
        void SetUp() override
        {
            ConsoleFixture::SetUp();
            XDialogs::XsetFileResponder ([this] (const XDialogs::FileRequest& request) -> std::optional<juce::File>
            {
                choosers.push_back (request);
                if (files.empty())
                    return std::nullopt;
                auto f = files.front();
                files.pop_front();
                if (f == juce::File())
                    return std::nullopt;
                return f;
            });
        }

        void TearDown() override
        {
            console.reset();
            XDialogs::XresetResponder();
            ConsoleFixture::TearDown();
        }

        XLumetConsole& start()
        {
            console = std::make_unique<XLumetConsole> (options());
            console->setSize (1000, 700);
            runStartup (*console);
            boxes.clear();
            return *console;
        }

        // A saved empty project: the bytes every load case starts from.
        juce::String savedProjectText (const juce::String& password = {})
        {
            auto& c = *console;
            EXPECT_TRUE (c.XcreateNewProject());
            if (password.isNotEmpty())
                c.XgetProject()->XsetProjectKey (XProjectContainer::XgetPasswordHashText (password));
            const auto base = folder().getChildFile ("Base.pjxml");
            files = { base };
            EXPECT_TRUE (c.XsaveProjectAs());
            EXPECT_TRUE (c.XcloseProject());
            boxes.clear();
            choosers.clear();
            const auto text = base.loadFileAsString();
            base.deleteFile();
            return text;
        }

        static juce::File folder()
        {
            auto f = morixtest::testHome().getChildFile ("projects");
            f.createDirectory();
            return f;
        }

        static juce::StringArray filesIn (const juce::File& dir)
        {
            juce::StringArray names;
            for (const auto& f : dir.findChildFiles (juce::File::findFiles, false))
                names.add (f.getFileName());
            names.sort (false);
            return names;
        }

        // The network devices' proxies outlive the console (its device manager).
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
        std::unique_ptr<XLumetConsole> console;
        std::deque<juce::File> files;
        std::vector<XDialogs::FileRequest> choosers;
    };

    inline juce::String replaced (juce::String text, const juce::String& from, const juce::String& to)
    {
        EXPECT_TRUE (text.contains (from)) << from;
        return text.replace (from, to);
    }
}
