/*
 * Drives the real native control string dialog with fake controls and proxies. The cases hand a
 * control to the dialog, then read back the screen's layout, strings and editors. The dialog is
 * one shared instance, so the fixture deletes it after each test and takes back the service
 * pointers that the string test installs. The strings come from the control's proxy, so that test
 * leads one screen through several controls in turn, and its later steps rely on what the earlier
 * ones left.
 */
#include "core/app/XDialogs.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "ui/kit/XModalDialogResults.h"
#include "support/fakes/FakeControlComponents.h"
#include "support/fakes/FakeDSPProxies.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/XConsoleNativeControlStringDialog.h"
#include "ui/protocolconfig/XConsoleNativeControlStringScreen.h"

namespace consolenativecontrolstringdialogtest
{

using morixtest::fakes::FakeControl;

namespace
{
    // The maker's proxy with its device record at hand, as the managers would find it.
    class RecordedBernowProxy : public XDSPBernowProxy
    {
    public:
        explicit RecordedBernowProxy (int family)
        {
            XobjectInitialize();
            id.XsetDSPType (family);
            id.XsetModuleName ("GAIN_1");
            id.XsetModuleID (3);
            id.XsetModuleType (12);
            id.XsetChannelID (1);
            id.XsetParameterNumber (2);
            id.XsetDevicePhysicalID (0x00AA00BB00CC);
            id.XgetPackedID();
            // The proxy is given the address of the member, so id has to be filled in before this
            // call; a setter moved below it would change the record after the proxy was set up.
            XinitializeDSPProxyObject (&id);
        }
        // Answers with the proxy's own default-made record, so no device has to be registered for
        // the lookup. The caller gets a pointer to a member and must not delete it.
        XDeviceID* XobtainDeviceID() override { return &record; }

    private:
        XDSPBernowParameterID id;
        XHalvorinDeviceID record;
    };

    struct ResultRecorder : XModalDialogResultListener
    {
        juce::Array<int> results;
        void XmodalDialogResultCallback (int, int result) override { results.add (result); }
    };
}

class NativeControlStringDialog : public KitFixture
{
protected:
    void TearDown() override
    {
        // The instance goes before the base fixture is torn down, so the next test's first
        // dialog() call starts without this test's control, size and strings.
        XConsoleNativeControlStringDialog::XdeleteInstance();
        // The string test passes in the address of a local service, which is gone by now; null
        // pointers keep later tests from reaching it.
        XDSPProxyManager::xuseServicesForTests (nullptr, nullptr);
        KitFixture::TearDown();
    }

    XConsoleNativeControlStringDialog& dialog() { return *XConsoleNativeControlStringDialog::XgetInstance(); }
    XConsoleNativeControlStringScreen& screen() { return dialog().XgetScreen(); }
};

TEST_F (NativeControlStringDialog, TheDialogAndItsOk)
{
    auto& d = dialog();
    EXPECT_EQ (d.getName(), "Control Object Native Control String");
    EXPECT_EQ (d.getWidth(), 600);
    EXPECT_EQ (d.getHeight(), 340);
    // Centred across the width: (600 - 70) / 2 = 265.
    EXPECT_EQ (d.okButton.getBounds(), juce::Rectangle<int> (265, 301, 70, 30));
    EXPECT_EQ (d.XgetScrollWindow().getBounds(), juce::Rectangle<int> (0, 0, 596, 286));
    EXPECT_EQ (screen().getWidth(), 580);
    EXPECT_EQ (screen().getHeight(), 290);
    d.setSize (800, 400);
    // The screen is not narrower than the dialog by a fixed amount: 600 gives 580, 800 gives 776.
    EXPECT_EQ (screen().getWidth(), 776);

    ResultRecorder results;
    d.XaddResultListener (&results);
    d.okButton.triggerClick();
    // triggerClick only posts the click, so the result arrives once messages have run.
    morixtest::settle();
    EXPECT_EQ (results.results, juce::Array<int> ({ 1 }));
    // The recorder is a local and the dialog outlives it, so it has to be taken off before the
    // test returns.
    d.XremoveResultListener (&results);
}

TEST_F (NativeControlStringDialog, SectionsFollowTheControlAndItsModuleType)
{
    auto& s = screen();
    // No control: nothing but the help text, 90 high.
    dialog().XsetControlObject (nullptr);
    EXPECT_EQ (s.getHeight(), 90);
    EXPECT_FALSE (s.XisWriteShown());
    EXPECT_FALSE (s.XisReadShown());
    // A section that is not shown has its editor taken out of the screen, not just hidden.
    EXPECT_EQ (s.writeEditor.getParentComponent(), nullptr);
    EXPECT_EQ (s.readEditor.getParentComponent(), nullptr);

    // A parameter of module type 1: the read section alone, at 90.
    FakeControl meter;
    meter.putMeter (true);
    dialog().XsetControlObject (&meter);
    EXPECT_EQ (s.getHeight(), 180);
    EXPECT_FALSE (s.XisWriteShown());
    EXPECT_TRUE (s.XisReadShown());
    EXPECT_EQ (s.XgetReadTop(), 90);
    EXPECT_EQ (s.writeEditor.getParentComponent(), nullptr);
    EXPECT_EQ (s.readEditor.getParentComponent(), &s);
    // The editor starts 20 below its section's top, 90 + 20 = 110, and leaves 75 free at the left
    // and 70 at the right.
    EXPECT_EQ (s.readEditor.getBounds(), juce::Rectangle<int> (75, 110, 580 - 145, 40));

    // Both sections.
    FakeControl dial;
    dialog().XsetControlObject (&dial);
    EXPECT_EQ (s.getHeight(), 270);
    EXPECT_EQ (s.XgetWriteTop(), 90);
    // The write section now takes the place at 90 and pushes the read section down: 90 of help +
    // 90 + 90 = 270.
    EXPECT_EQ (s.XgetReadTop(), 180);
    EXPECT_TRUE (s.writeEditor.isVisible());
    EXPECT_EQ (s.writeEditor.getBounds(), juce::Rectangle<int> (75, 110, 435, 40));
    EXPECT_EQ (s.readEditor.getBounds(), juce::Rectangle<int> (75, 200, 435, 40));

    // Read-only but selectable, on the grey background, multi-line.
    for (auto* editor : { &s.writeEditor, &s.readEditor })
    {
        EXPECT_TRUE (editor->isReadOnly());
        EXPECT_TRUE (editor->isMultiLine());
        EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff9a9a9a));
    }
    const auto shot = snapshot (s);
    saveScreenshot (shot, "native_control_string_screen");
}

TEST_F (NativeControlStringDialog, StringsComeFromTheFirstProxyByFamily)
{
    XHalvorinService older;   // builds the older family's messages; never started
    XDSPProxyManager::xuseServicesForTests (nullptr, &older);
    RecordedBernowProxy olderProxy (XDSPBernowProxy::XFAMILY_OLDER), currentProxy (XDSPBernowProxy::XFAMILY_CURRENT);
    morixtest::fakes::FakeDSPProxy other (juce::var (0));
    auto& s = screen();

    // The older family: hex pairs, each followed by a blank; the write string follows the current value.
    {
        FakeControl control;
        control.holdProxy (&olderProxy);
        control.putCurrentVariant (juce::var (25));
        dialog().XsetControlObject (&control);
        const auto pairs = [] (const juce::String& t)
        {
            if (t.isEmpty() || t.length() % 3 != 0)
                return false;
            // The length test above makes i + 2 a valid index. "f0 01 " has 6 characters and
            // passes; "f0 01" has 5 and fails.
            for (int i = 0; i < t.length(); i += 3)
                if (! juce::String ("0123456789abcdef").containsChar (t[i])
                    || ! juce::String ("0123456789abcdef").containsChar (t[i + 1]) || t[i + 2] != ' ')
                    return false;
            return true;
        };
        EXPECT_TRUE (pairs (s.XgetWriteString())) << s.XgetWriteString();
        EXPECT_TRUE (pairs (s.XgetReadString())) << s.XgetReadString();
        EXPECT_EQ (s.writeEditor.getText(), s.XgetWriteString());
        EXPECT_EQ (s.readEditor.getText(), s.XgetReadString());
        const auto at25 = s.XgetWriteString();
        control.putCurrentVariant (juce::var (26));
        dialog().XsetControlObject (&control);
        EXPECT_NE (s.XgetWriteString(), at25);
    }

    // The current family: the text messages.
    {
        FakeControl control;
        control.holdProxy (&currentProxy);
        control.putCurrentVariant (juce::var (-3));
        dialog().XsetControlObject (&control);
        const auto path = currentProxy.XgetParameterPath();
        EXPECT_EQ (s.XgetWriteString(), "Set " + path + ":-3");
        EXPECT_EQ (s.XgetReadString(), "Get " + path + ":");
        EXPECT_EQ (s.readEditor.getText(), "Get " + path + ":");
    }

    // A control without proxies leaves the strings as they were.
    {
        FakeControl control;
        // What is kept here is the current family's text from the step before, so this step has to
        // follow one that filled the strings.
        const auto before = s.XgetReadString();
        dialog().XsetControlObject (&control);
        EXPECT_EQ (s.XgetReadString(), before);
    }

    // Another kind of proxy: empty strings and its log lines.
    {
        FakeControl control;
        control.holdProxy (&other);
        dialog().XsetControlObject (&control);
        EXPECT_EQ (s.XgetWriteString(), "");
        EXPECT_EQ (s.XgetReadString(), "");
        EXPECT_EQ (s.writeEditor.getText(), "");
        EXPECT_EQ (countLogged (1, "XDSPProxy::XobtainDSPWriteCommandString: obtain string method not defined yet!"), 1);
        EXPECT_EQ (countLogged (1, "XDSPProxy::XobtainDSPReadCommandString: obtain string method not defined yet!"), 1);
    }
}

} // namespace consolenativecontrolstringdialogtest
