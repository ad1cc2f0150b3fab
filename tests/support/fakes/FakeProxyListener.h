#pragma once
// Stands in for the physical device manager as the client of the device
// proxy managers: every call it gets is written to a shared journal as the
// tag, "added", "removed" or "updated" and the proxy's device id
// ("a:added 3"), and it notes whether each call came while the calling
// thread held the framework's message-thread lock, as the managers promise:
//
//     std::vector<std::string> journal;
//     FakeProxyListener client (journal, "a:");
//     manager.XaddProxyListener (&client);
//
// The managers call it under the message-thread lock, so the test thread
// (the message thread) reads the journal between dispatches.
#include "proxies/XDeviceProxy.h"
#include "proxies/XProxyListener.h"
#include "records/XDeviceID.h"
#include <string>
#include <vector>

namespace morixtest::fakes
{
    struct FakeProxyListener : XProxyListener
    {
        FakeProxyListener (std::vector<std::string>& j, std::string t) : journal (j), tag (std::move (t)) {}

        void XproxyAddedHandler (XBaseProxy* p) override { note ("added", p); }
        void xremoveDevice (XBaseProxy* p) override { note ("removed", p); }
        void XproxyUpdatedHandler (XBaseProxy* p) override { note ("updated", p); }

        std::vector<std::string>& journal;
        std::string tag;
        bool messageThreadLocked = true;   // false once a call came without the lock

    private:
        void note (const char* what, XBaseProxy* proxy)
        {
            auto* device = dynamic_cast<XDeviceProxy*> (proxy);
            const auto id = device != nullptr && device->XgetDeviceID() != nullptr ? device->XgetDeviceID()->XgetDeviceID() : 0;
            journal.push_back (tag + what + " " + std::to_string (id));
            messageThreadLocked = messageThreadLocked && juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager();
        }
    };
}
