#pragma once
// A fake of each device proxy kind, all sharing one recording behaviour: the
// remote commands a test's code asks for are kept (mode, number and typed
// arguments) instead of being queued, and answered true unless the test made
// the proxy refuse (as a proxy does when it cannot get a worker):
//
//     FakeDorvanDSPDeviceProxy proxy (record);
//     device.XupgradeFirmware (4, 1, path, error);
//     ASSERT_EQ (proxy.commands.size(), 1u);
//     EXPECT_EQ (proxy.commands[0].command, 23);
//     auto* image = proxy.commands[0].object<XBernowFirmware>(); // the queued reference
//
// The recorded arguments are copies of the variants, so a recorded object
// stays alive as long as the record, as it would on a queued worker.
#include "proxies/XCorvindaleDeviceProxy.h"
#include "proxies/XDanteDeviceProxy.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XDorvanControlDeviceProxy.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "proxies/XDraskTemraDeviceProxy.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "proxies/XHalvorinPanelDeviceProxies.h"
#include "proxies/XKelpoDeviceProxy.h"
#include "proxies/XKovraDeviceProxy.h"
#include "proxies/XVistapDeviceProxy.h"
#include <vector>

class XDanteDeviceID;

namespace morixtest::fakes
{
    struct RecordedCommand
    {
        int mode = 0;
        int command = 0;
        std::vector<juce::var> arguments;

        // Argument i as an object of the class; null when it holds another thing.
        template <class T>
        T* object (size_t i = 0) const
        {
            return i < arguments.size() ? dynamic_cast<T*> (arguments[i].getObject()) : nullptr;
        }
    };

    // The shared recording behaviour: a refused command is not kept.
    struct ProxyCommandRecorder
    {
        bool record (int mode, int command, std::initializer_list<juce::var> arguments)
        {
            if (refuses)
                return false;
            commands.push_back ({ mode, command, arguments });
            return true;
        }

        std::vector<RecordedCommand> commands;
        bool refuses = false;
    };

    template <class Proxy>
    class FakeProxy : public Proxy, public ProxyCommandRecorder
    {
    public:
        using Proxy::Proxy;
        using A = const juce::var&;

        // clang-format off
        bool XprocessRemoteCommand (int m, int c, A a1, A a2, A a3, A a4, A a5, A a6, A a7, A a8) override { return record (m, c, { a1, a2, a3, a4, a5, a6, a7, a8 }); }
        bool XprocessRemoteCommand (int m, int c, A a1, A a2, A a3, A a4, A a5, A a6, A a7) override { return record (m, c, { a1, a2, a3, a4, a5, a6, a7 }); }
        bool XprocessRemoteCommand (int m, int c, A a1, A a2, A a3, A a4, A a5, A a6) override { return record (m, c, { a1, a2, a3, a4, a5, a6 }); }
        bool XprocessRemoteCommand (int m, int c, A a1, A a2, A a3, A a4, A a5) override { return record (m, c, { a1, a2, a3, a4, a5 }); }
        bool XprocessRemoteCommand (int m, int c, A a1, A a2, A a3, A a4) override { return record (m, c, { a1, a2, a3, a4 }); }
        bool XprocessRemoteCommand (int m, int c, A a1, A a2, A a3) override { return record (m, c, { a1, a2, a3 }); }
        bool XprocessRemoteCommand (int m, int c, A a1, A a2) override { return record (m, c, { a1, a2 }); }
        bool XprocessRemoteCommand (int m, int c, A a1) override { return record (m, c, { a1 }); }
        bool XprocessRemoteCommand (int m, int c) override { return record (m, c, {}); }
        // clang-format on
    };

    // A proxy of no family whose login state a test sets.
    class FakeDeviceProxy : public FakeProxy<XDeviceProxy>
    {
    public:
        using FakeProxy::FakeProxy;
        bool XisPasswordProtected() const override { return passwordProtected; }
        bool XisLoggedIn() const override { return loggedIn; }

        bool passwordProtected = false;
        bool loggedIn = false;
    };

    using FakeHalvorinDeviceProxy = FakeProxy<XHalvorinDeviceProxy>;
    using FakeHalvorinDSPDeviceProxy = FakeProxy<XHalvorinDSPDeviceProxy>;
    using FakeHalvorinMiniDeviceProxy = FakeProxy<XHalvorinMiniDeviceProxy>;
    using FakeHalvorinTouchDeviceProxy = FakeProxy<XHalvorinTouchDeviceProxy>;
    using FakeHalvorinPCDeviceProxy = FakeProxy<XHalvorinPCDeviceProxy>;
    using FakeHalvorinSMDeviceProxy = FakeProxy<XHalvorinSMDeviceProxy>;
    using FakeDorvanControlDeviceProxy = FakeProxy<XDorvanControlDeviceProxy>;
    using FakeDorvanDeviceProxy = FakeProxy<XDorvanDeviceProxy>;
    using FakeDorvanDSPDeviceProxy = FakeProxy<XDorvanDSPDeviceProxy>;
    using FakeDorvanDraskIODeviceProxy = FakeProxy<XDorvanDraskIODeviceProxy>;
    using FakeVistapDeviceProxy = FakeProxy<XVistapDeviceProxy>;
    using FakeKelpoDeviceProxy = FakeProxy<XKelpoDeviceProxy>;
    using FakeDraskTemraDeviceProxy = FakeProxy<XDraskTemraDeviceProxy>;
    using FakeKovraDeviceProxy = FakeProxy<XKovraDeviceProxy>;
    using FakeCorvindaleDSPDeviceProxy = FakeProxy<XCorvindaleDSPDeviceProxy>;

    // A Dante proxy whose interface, channel and clocking state a test sets
    // (the real proxy only reads them).
    class FakeDanteDeviceProxy : public FakeProxy<XDanteDeviceProxy>
    {
    public:
        using FakeProxy::FakeProxy;

        XInterfaceState& interfaceState (int i) { return xinterfaces[(size_t) i]; }
        void setTransmit (int channel, const juce::String& name, const juce::String& label, int rate, bool enabled, bool muted)
        {
            xtxNames[(size_t) channel] = name;
            xtxLabels[(size_t) channel] = label;
            xtxRates[(size_t) channel] = rate;
            xtxEnabled[(size_t) channel] = enabled;
            xtxMuted[(size_t) channel] = muted;
        }
        void setReceive (int channel, const juce::String& name, const juce::String& connection, int rate, bool muted)
        {
            xrxNames[(size_t) channel] = name;
            xrxConnections[(size_t) channel] = connection;
            xrxRates[(size_t) channel] = rate;
            xrxMuted[(size_t) channel] = muted;
        }
        void setClock (juce::int64 a, juce::int64 b, juce::int64 c, juce::int32 d, juce::int32 e, juce::uint16 f, int status,
                       const juce::String& text)
        {
            xclockValueA = a;
            xclockValueB = b;
            xclockValueC = c;
            xclockValueD = d;
            xclockValueE = e;
            xclockValueF = f;
            xclockStatus = status;
            xclockText = text;
        }
    };

    // A Dante identity record read from the attributes of a DEVICE_DANTE
    // element (the record has no setters), e.g. "NAME=\"Amp\" DANTE_NUM_IN=\"8\"".
    XDanteDeviceID* makeDanteRecord (const juce::String& attributes);
}
