/*
 * Puts a 3rd-party control, a network service and the settings dialog together so that tests can
 * act as the user. SetUp points the proxy at the fixture's own service, and bind then shows the
 * control's parameter in the dialog and returns the screen that the text and choice helpers work
 * on. TearDown goes the other way: the dialogs, which were given pointers to the control and its
 * id, are deleted before the control, and the proxy is detached before the service releases its
 * network. A separate listener class supplies a port where connecting stalls.
 */
#pragma once
#include "core/app/XDialogs.h"
#include "core/constants/XCharacterConstants.h"
#include "support/fakes/FakeControlComponents.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "proxies/XDSP3rdPartyProxy.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "support/net/NetTestSupport.h"
#include "support/net/RecordingUdpPeer.h"
#include "support/net/ScriptedTcpPeer.h"
#include "text/XLocalisedText.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/protocolconfig/XConsole3rdPartyDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyScreen.h"
#include "ui/protocolconfig/XConsole3rdPartyTestDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyTestScreen.h"
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace thirdpartytest
{
    // Entry i of kinds and entry i of results belong to the same callback.
    struct ResultRecorder : XModalDialogResultListener
    {
        juce::Array<int> kinds, results;
        void XmodalDialogResultCallback (int kind, int result) override
        {
            kinds.add (kind);
            results.add (result);
        }
    };

    // A listener on 127.0.0.1 that never accepts and whose queue is full: a
    // connection try to it waits until the client's own time-out (a device
    // that answers late).
    class FullBacklogListener
    {
    public:
        // On a failed bind, listen or getsockname it returns early with boundPort still 0; the
        // destructor still closes the socket.
        FullBacklogListener()
        {
            listener = ::socket (AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            // The port was left 0, so the system picks a free one and getsockname below reads it
            // back.
            socklen_t size = sizeof (address);
            if (::bind (listener, (sockaddr*) &address, size) != 0 || ::listen (listener, 0) != 0
                || ::getsockname (listener, (sockaddr*) &address, &size) != 0)
                return;
            boundPort = ntohs (address.sin_port);
            // Fill the queue with connections nobody accepts.
            for (int i = 0; i < 2; ++i)
            {
                // Non-blocking, because connect would otherwise wait here itself once the queue is
                // full.
                const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                ::connect (fd, (sockaddr*) &address, sizeof (address));
                fillers.push_back (fd);
            }
            // Gives the system time to place the fillers in the queue before a test connects.
            juce::Thread::sleep (50);
        }
        ~FullBacklogListener()
        {
            for (int fd : fillers)
                ::close (fd);
            if (listener >= 0)
                ::close (listener);
        }
        int port() const { return boundPort; }

    private:
        int listener = -1;
        int boundPort = 0;
        std::vector<int> fillers;
    };
}

// A control with a 3rd-party parameter id, the 3rd-party service on its own
// clients (replies waited for 300 ms), and message boxes answered "Ok" and
// recorded.
class ThirdPartyFixture : public KitFixture
{
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        XDialogs::XsetResponder ([this] (const XDialogs::Request& r)
        {
            boxes.add (r.message);
            return 1;
        });
        service.XsetReplyTimeout (300);
        service.XprepareNetwork();
        // Stays in force across tests until it is set to nullptr, as TearDown does.
        XDSP3rdPartyProxy::xuseServiceForTests (&service);
        control = std::make_unique<morixtest::fakes::FakeControl>();
        control->XbindNewThirdPartyParameter();
    }

    void TearDown() override
    {
        XConsole3rdPartyTestDialog::XdeleteInstance();
        XConsole3rdPartyDialog::XdeleteInstance();
        // The list is global, and a recorder local to a test must not stay in it after that test.
        XgetModalDialogResultListeners().clear();
        control.reset();
        XDSP3rdPartyProxy::xuseServiceForTests (nullptr);
        service.XreleaseNetwork();
        XDialogs::XresetResponder();
        KitFixture::TearDown();
    }

    // Dereferences the cast directly, so the control's first parameter must be the 3rd-party one
    // bound in SetUp.
    XDSP3rdPartyParameterID& id() { return *dynamic_cast<XDSP3rdPartyParameterID*> (control->XgetFirstParameterID()); }

    XConsole3rdPartyDialog& dialog() { return *XConsole3rdPartyDialog::XgetInstance(); }

    XConsole3rdPartyScreen& bind (bool readAllowed = true, bool writeAllowed = true)
    {
        dialog().XsetControlObject (control.get(), &id(), readAllowed, writeAllowed);
        return dialog().XgetScreen();
    }

    // A text committed as Return (or the focus leaving) commits it.
    static void enter (XConsole3rdPartyScreen& s, juce::TextEditor& editor, const juce::String& text, bool focusLost = false)
    {
        // Sets the text without a change message, so what follows comes from the commit call
        // alone.
        editor.setText (text, juce::dontSendNotification);
        if (focusLost)
            s.textEditorFocusLost (editor);
        else
            s.textEditorReturnKeyPressed (editor);
    }

    // A command editor takes every change of its text.
    static void typeCommand (juce::TextEditor& editor, const juce::String& text)
    {
        // The change message is delivered through the message loop, hence the settle before
        // anything is checked.
        editor.setText (text, true);
        morixtest::settle();
    }

    static void pick (juce::ComboBox& box, int itemId) { box.setSelectedId (itemId, juce::sendNotificationSync); }

    static juce::StringArray items (juce::ComboBox& box)
    {
        juce::StringArray texts;
        // An item "A" with id 3 becomes "A=3", so one comparison covers order, text and id.
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));
        return texts;
    }

    // An id with hex commands: write "01 02 03", read "10 11", reply "20 21 22 23".
    void fillCommands (XDSP3rdPartyParameterID& target)
    {
        bool c = false;
        target.XsetIPAddress ("127.0.0.1");
        target.XsetPort (5000);
        target.XsetStringFormat (1, c);
        target.XsetReadEnable (true, c);
        target.XsetWriteEnable (true, c);
        target.XsetWriteRawString ("01 02 03", c);
        target.XsetReadRawString ("10 11", c);
        target.XsetReadResultRawString ("20 21 22 23", c);
    }

    juce::String message (int messageId) const { return XgetMessageText (messageId); }

    X3rdPartyService service;
    std::unique_ptr<morixtest::fakes::FakeControl> control;
    juce::StringArray boxes;
};
