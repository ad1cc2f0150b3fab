/*
 * Puts a DSP proxy in the place of the base fixture's proxy and gives tests both ends of a design
 * transfer. The make functions build finished, hashed records; the put methods copy their bytes,
 * sizes and hashes into the fake's state, from which the device answers. What the proxy reads back
 * shows up as parameter values in the process-wide proxy manager, where valueAt looks them up by
 * netlist index. The manager must have the test's service before the proxy is made, and it is
 * deleted again after each test so that no values carry over.
 */
#pragma once
// The older-family DSP proxy against the real service and FakeHalvorinDevice:
// a design (netlist, schematic, presets, 3rd-party configuration) made with
// the real records, put on the fake device or handed to the proxy, and the
// service's progress texts as the proxy manager receives them.
#include "HalvorinProxyFixture.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDeviceCacheFile.h"

namespace halvorindsptest
{
    using namespace halvorinproxytest;
    using C = XHalvorinCPUCommands;
    using R = XRemoteCommands;
    using Frame = FakeHalvorinDevice::Frame;
    using State = FakeHalvorinDevice::State;
    using Bytes = std::vector<juce::uint8>;

    // The progress texts the service reports for the device, in order.
    class TextRecorder : public XHalvorinDeviceServiceListener
    {
    public:
        // A text equal to the one before it is dropped, but it counts again after a different one:
        // A, A, B, A is kept as A, B, A.
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String& text, double) override
        {
            const std::lock_guard<std::mutex> l (lock);
            if (texts.isEmpty() || texts[texts.size() - 1] != text)
                texts.add (text);
        }
        // The interface's other reports play no part in the progress texts, so they are ignored.
        void XDeviceHeartBeatReceived (juce::uint64, juce::uint16) override {}
        void XDeviceInfoReceived (juce::uint64, XHalvorinDeviceID&, bool) override {}
        void XDeviceCurrentValueChanged (juce::uint64) override {}
        void XDeviceOnlineCheckRequested (juce::uint64) override {}
        void XPCPanelConfigReceived() override {}
        void XPCControlFirmwareReceived() override {}
        void XPCActionReceived (bool) override {}
        void XDeviceUDPTestResponseReceived (juce::uint64) override {}

        // Taking also empties the list, so the next call returns just what came since, and a text
        // repeated across the two calls appears in both.
        juce::StringArray take()
        {
            const std::lock_guard<std::mutex> l (lock);
            return std::exchange (texts, {});
        }

    private:
        std::mutex lock;
        juce::StringArray texts;
    };

    // A netlist of `count` parameters at indexes 0.. (module n + 1, channel n % 4).
    inline XDSPHalvorinNetlist::Ptr makeNetlist (juce::uint64 deviceId, int count, int moduleOffset = 1)
    {
        XDSPHalvorinNetlist::Ptr n = new XDSPHalvorinNetlist();
        n->XinitializeNetlistHeader (deviceId, 1);
        n->XsetHeaderNumOfModule (0, 1);
        n->XwriteBinaryDataArray (0, 0x1234);
        // Each parameter makes one call to each of the six adders, which keeps their entries in
        // step. With the default offset, index 5 gets module 6, channel 1, parameter 5, and index
        // 7 gets module 8, channel 3, parameter 0.
        for (int i = 0; i < count; ++i)
        {
            n->XaddModuleNumber ((juce::uint16) (i + moduleOffset));
            n->XaddChannelNumber ((juce::uint16) (i % 4));
            n->XaddAuxNumber (0);
            n->XaddParameterNumber ((juce::uint16) (i % 7));
            n->XaddModuleType (0);
            n->XaddDefaultValue (0);
        }
        // Finalizing comes before the hash, which putNetlist later reports as the device's.
        n->XfinalizeNetlist();
        n->XgenerateHash();
        return n;
    }

    inline XDSPBernowSchematic::Ptr makeSchematic (const std::string& text)
    {
        XDSPBernowSchematic::Ptr s = new XDSPBernowSchematic();
        auto* data = s->XallocateData ((juce::uint32) text.size());
        // The text is copied without a terminating zero, and before the hash is made, because the
        // hash must match the bytes the device will send.
        std::memcpy (data, text.data(), text.size());
        s->XgenerateHash();
        return s;
    }

    // A preset set whose listed slots hold a preset with the given first value.
    inline XDSPHalvorinPreset::Ptr makePresets (juce::uint64 deviceId, const std::vector<std::pair<int, int>>& slotValues)
    {
        XDSPHalvorinPreset::Ptr p = new XDSPHalvorinPreset();
        p->XresetPresets (deviceId);
        for (const auto& [slot, value] : slotValues)
        {
            // The slot is enabled and named before its value is written, and hashed after it;
            // putPreset reads that stored hash and does not make one itself.
            p->XenablePreset ((juce::uint16) slot, "Preset " + juce::String (slot), false);
            p->XwriteNextPresetValue ((juce::uint16) slot, value);
            p->XgenerateHash ((juce::uint16) slot);
        }
        return p;
    }

    // A 3rd-party configuration with `entries` entries (none: empty).
    inline XDSPHalvorin3rdPartyControlConfig::Ptr makeConfig (int entries)
    {
        XDSPHalvorin3rdPartyControlConfig::Ptr c = new XDSPHalvorin3rdPartyControlConfig();
        // The last value is the entry's index, so entries differ in more than their name: two
        // entries are "Gain 0" ending in 0 and "Gain 1" ending in 1.
        for (int i = 0; i < entries; ++i)
            c->XwriteHalvorinNextConfigValue ("Gain " + juce::String (i), 1, 0, 0, { 1, 2, 3, 4, 5, 6, (juce::uint32) i });
        return c;
    }

    // Makes a copy, so the fake's state stays valid after the record is changed or released.
    inline Bytes bytesOf (const juce::uint8* data, size_t size) { return Bytes (data, data + size); }

    class HalvorinDSPProxyTest : public HalvorinProxyTest
    {
    protected:
        void SetUp() override
        {
            HalvorinProxyTest::SetUp();
            XDSPProxyManager::xuseServicesForTests (nullptr, service.get());
            service->XaddDeviceServiceListener (&texts);
            // The relay lets go before the reset destroys the proxy held so far; otherwise a
            // report could reach a deleted object.
            relay.attach (nullptr);
            proxy.reset (makeProxy());
            proxy->XobjectInitialize();
            relay.attach (proxy.get());
        }

        void TearDown() override
        {
            // Pool work may still use the proxy and the service, so it is drained before either is
            // taken apart. The listener leaves while the service still exists, and the base
            // class's teardown comes last.
            EXPECT_TRUE (morixtest::drainProxyPool());
            service->XremoveDeviceServiceListener (&texts);
            relay.attach (nullptr);
            proxy.reset();
            XDSPProxyManager::deleteInstance();
            XDSPProxyManager::xuseServicesForTests (nullptr, nullptr);
            HalvorinProxyTest::TearDown();
        }

        // Virtual so that a derived fixture can supply another kind of DSP proxy; SetUp takes
        // ownership of the returned pointer.
        virtual XHalvorinDSPDeviceProxy* makeProxy() { return new XHalvorinDSPDeviceProxy (newRecord()); }

        // The cast holds once SetUp has stored the result of makeProxy, so this must not be called
        // earlier.
        XHalvorinDSPDeviceProxy& dsp() { return *dynamic_cast<XHalvorinDSPDeviceProxy*> (proxy.get()); }
        // The device's id (the fake's device "One"; every proxy of the test has it).
        juce::uint64 id() const { return XUtility::XmacAddressToUInt64 (mac()); }
        static std::array<juce::uint8, 6> macBytes()
        {
            std::array<juce::uint8, 6> m {};
            XUtility::XparseMACAddress (kDeviceMac, m.data());
            return m;
        }
        static const juce::uint8* mac()
        {
            // The static array outlives the call, which keeps the returned pointer valid; the
            // address is parsed once.
            static const auto m = macBytes();
            return m.data();
        }

        // --- the fake device's design -----------------------------------------------------------
        void putNetlist (const XDSPBernowNetlist& n)
        {
            fake.modifyState (device, [&] (State& st)
            {
                st.netlist = bytesOf (n.XgetBuffer(), n.XgetUsedSize());
                // The size reported is the fixed netlist size of the device, while the stored
                // bytes are just the used part.
                st.netlistSize = XHalvorinDSPDeviceProxy::XDEVICE_NETLIST_SIZE;
                st.netlistHash = n.XgetHash().toStdString();
            });
        }
        void putSchematic (const XDSPBernowSchematic& s)
        {
            fake.modifyState (device, [&] (State& st)
            {
                st.schematic = bytesOf (s.XgetData(), s.XgetDataSize());
                // Unlike the netlist, the schematic reports its real length.
                st.schematicSize = s.XgetDataSize();
                st.schematicHash = s.XgetHash().toStdString();
            });
        }
        void putPreset (XDSPBernowPreset& p, int slot)
        {
            juce::uint32 size = 0;
            // Takes the slot's entire buffer, not just its filled part. Slot 70 is where
            // putCurrentValues keeps its block, so a preset put there would replace it.
            const auto* data = p.XgetEntirePresetBuffer ((juce::uint16) slot, size);
            fake.modifyState (device, [&] (State& st)
            {
                st.presets[(size_t) slot] = bytesOf (data, size);
                st.presetEntries[slot] = { 0, "Preset " + std::to_string (slot), p.XgetHash ((juce::uint16) slot).toStdString() };
            });
        }
        // The current-value block: first byte 0 (or `first`), values from byte 4608.
        void putCurrentValues (const std::vector<juce::int32>& values, juce::uint8 first = 0)
        {
            // Bytes not written below stay FF, so a parameter beyond the given values reads as -1.
            Bytes block (XHalvorinDSPDeviceProxy::XCURRENT_VALUES_SIZE, 0xFF);
            block[0] = first;
            // Values are stored high byte first, four bytes each: 100 becomes 00 00 00 64 at bytes
            // 4608 to 4611, and the next value starts at 4612. The list must fit between the
            // offset and the block's end, as nothing here checks it.
            for (size_t i = 0; i < values.size(); ++i)
                for (int b = 0; b < 4; ++b)
                    block[XHalvorinDSPDeviceProxy::XCURRENT_VALUES_OFFSET + 4 * i + (size_t) b] = (juce::uint8) ((juce::uint32) values[i] >> (24 - 8 * b));
            fake.modifyState (device, [&] (State& st) { st.presets[70] = block; });
        }
        // A whole design on the device: a netlist of `count` parameters, a
        // schematic, the current values 100, 101, ...
        void putDesign (int count = 3)
        {
            // The records stay in the members so that a test can compare against them or pass the
            // netlist to valueAt.
            deviceNetlist = makeNetlist (id(), count);
            deviceSchematic = makeSchematic ("<SCHEMATIC NAME=\"device\">" + std::string (600, 'x') + "</SCHEMATIC>");
            putNetlist (*deviceNetlist);
            putSchematic (*deviceSchematic);
            std::vector<juce::int32> values;
            // The values follow netlist order, so with the default count indexes 0, 1 and 2 hold
            // 100, 101 and 102.
            for (int i = 0; i < count; ++i)
                values.push_back (100 + i);
            putCurrentValues (values);
        }

        // The value of the parameter proxy of netlist index `index`, void when there is none.
        juce::var valueAt (const XDSPHalvorinNetlist& netlist, int index)
        {
            XDSPBernowParameterID pid;
            // An index the netlist cannot resolve gives void, just as a parameter without a proxy
            // does, so void alone does not tell the two apart.
            if (! const_cast<XDSPHalvorinNetlist&> (netlist).XobtainParamIDFromIndex (index, pid))
                return {};
            auto* p = XDSPProxyManager::getInstance().XfindDSPProxy ((juce::int64) id(), &pid);
            return p != nullptr ? p->XcopyValue() : juce::var();
        }

        // Sequences (begin words) the fake took from `first` on.
        int countOf (size_t first, juce::uint16 command) const
        {
            // Pass a count noted before the action under test to leave out the sequences that
            // setup caused.
            const auto words = commandsFrom (first, true);
            return (int) std::count (words.begin(), words.end(), command);
        }

        TextRecorder texts;
        // Filled by putDesign and null until then; a second call replaces both.
        XDSPHalvorinNetlist::Ptr deviceNetlist;
        XDSPBernowSchematic::Ptr deviceSchematic;
    };
}
