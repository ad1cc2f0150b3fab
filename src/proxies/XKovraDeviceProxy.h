#pragma once
#include "proxies/XDeviceProxy.h"

class XKovraService;

// The online proxy of a Kovra serial-to-Ethernet adapter (object type
// 300010). An adapter answers the discovery only every 10 s, so it keeps 10 s
// of grace on top of the offline tolerance. Each change of its online flag
// is broadcast as "O", and the proxy is on the network tick exactly while
// online. Remote command 22 sends an adapter a new configuration:
//
//     proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XSEND_ADAPTER_CONFIG,
//                                   juce::var (record.get()));   // an XKovraDeviceID
//
// The proxy's own record is not changed by it; the adapter's next answer
// updates it through the manager.
class XKovraDeviceProxy : public XDeviceProxy
{
public:
    static constexpr int XONLINE_GRACE_SECONDS = 10;
    // "O": the online flag changed.
    static constexpr int XACTION_ADAPTER_ONLINE = 40;

    explicit XKovraDeviceProxy (XDeviceID* identity);
    ~XKovraDeviceProxy() override;

    using XDeviceProxy::XperformRemoteCommand;
    // 22 with an adapter record: the configuration send of the adapter
    // service (true when sent); false for another argument. Every other
    // command is unknown.
    bool XperformRemoteCommand (int command, XArg a1) override;

    // When the flag changes: stored, "O", and the network tick joined
    // (online) or left (offline) while the timer manager exists. Whether it changed.
    bool XsetOnlineFlag (bool online) override;

    juce::String XgetDeviceImageKey() const override { return "device_kovra_png"; }

    // The service command 22 uses: the process's, or the one a test set
    // (null: the process's again).
    static void xuseServiceForTests (XKovraService* service);
};
