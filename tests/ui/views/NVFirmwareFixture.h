#pragma once
// What the tests of the tiles' firmware actions share: physical devices of
// the families whose three firmware operations record their arguments and
// answer as the test says (the operations themselves are tested with the
// devices), image files that exist or do not, and the dialog windows shown.
#include "NVTileFixture.h"
#include "core/app/XSystemSettings.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "ui/kit/XModalDialogResults.h"
#include <string>
#include <vector>

namespace nvtest
{
    // The device operations asked for, as lines, and the answer they give.
    struct FirmwareJournal
    {
        std::vector<std::string> calls;
        bool accepts = true;
        juce::String refusal = "Image refused";

        static FirmwareJournal& get()
        {
            static FirmwareJournal journal;
            return journal;
        }
    };

    template <class Device>
    class RecordingFirmwareDevice : public Device
    {
    public:
        using Device::Device;

        bool XupgradeFirmware (int type, int kind, const juce::String& file, juce::String& error) override
        {
            return answer ("upgrade " + std::to_string (type) + " " + std::to_string (kind) + " " + file.toStdString(), error);
        }
        bool XstartNetworkRecovery (int kind, const juce::String& file, juce::String& error) override
        {
            return answer ("recover " + std::to_string (kind) + " " + file.toStdString(), error);
        }
        bool XstartUSBRecovery (int kind, const juce::String& port, const juce::String& file, juce::String& error) override
        {
            return answer ("usb " + std::to_string (kind) + " [" + port.toStdString() + "] " + file.toStdString(), error);
        }

    private:
        static bool answer (const std::string& line, juce::String& error)
        {
            auto& journal = FirmwareJournal::get();
            journal.calls.push_back (line);
            if (! journal.accepts)
                error = journal.refusal;
            return journal.accepts;
        }
    };

    // A definition whose firmware type is set as no library file can set it.
    struct TypedDefinition : XDorvanDeviceDefinition
    {
        void setFirmwareType (int type) { firmwareType = type; }
    };

    struct ResultRecorder : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int result) override { results.push_back ({ dialogId, result }); }
        std::vector<std::pair<int, int>> results;
    };

    class NVFirmwareFixture : public NVTileFixture
    {
    protected:
        void SetUp() override
        {
            NVTileFixture::SetUp();
            FirmwareJournal::get() = {};
            folder = morixtest::testHome().getChildFile ("firmware");
            folder.createDirectory();
            XSystemSettings::XgetSystemSettings().browseFolder = morixtest::testHome().getFullPathName();
        }

        void TearDown() override
        {
            closeDialogs();
            NVTileFixture::TearDown();
            FirmwareJournal::get() = {};
        }

        std::vector<std::string>& calls() { return FirmwareJournal::get().calls; }

        // An image file of the name in the firmware folder, made unless missing.
        juce::File image (const juce::String& name, bool exists = true)
        {
            auto file = folder.getChildFile (name);
            if (exists)
                file.replaceWithText ("image");
            return file;
        }

        // The level-4 lines logged so far.
        std::vector<std::string> debugLines() const
        {
            std::vector<std::string> result;
            for (auto& line : logged())
                if (line.rfind ("DEBUG|", 0) == 0)
                    result.push_back (line.substr (6));
            return result;
        }

        static juce::DialogWindow* shownDialog (juce::String* title = nullptr, juce::Component** content = nullptr)
        {
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* w = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                {
                    if (title != nullptr)
                        *title = w->getName();
                    if (content != nullptr)
                        *content = w->getContentComponent();
                    return w;
                }
            return nullptr;
        }

        static void closeDialogs()
        {
            while (auto* w = shownDialog())
            {
                w->exitModalState (5);
                morixtest::runMessageLoopUntil ([w] { return shownDialog() != w; }, 3000);
            }
        }

        juce::File folder;
    };
}
