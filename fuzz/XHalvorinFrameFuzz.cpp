// Older-family frames as they arrive from the network: the static getters, the
// checksum check and every message class bound over the received bytes with
// every read it offers. The input is copied into a block of exactly its size so
// that AddressSanitizer sees any read or write past the frame.
#include "protocols/halvorin/XHalvorinCPUDataLoadMessages.h"
#include "protocols/halvorin/XHalvorinDSPMessages.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "records/XDSPBernowParameterID.h"
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "XHalvorinFrameFuzzCPU.inc"

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    // Binds the message over a fresh copy of the frame and runs the checks
    // every message shares.
    void bindAndCheck (XHalvorinMessage& m, const uint8_t* data, size_t size, const std::function<void()>& reads)
    {
        // A null buffer would make the message allocate its own: an empty
        // input is bound as one byte, which is refused as too short.
        std::vector<uint8_t> frame (data, data + size);
        if (frame.empty())
            frame.push_back (0);
        juce::uint16 offset = 0;
        m.XinitializeMessage (offset, frame.data(), (juce::uint32) frame.size());
        m.XvalidateMessageCRC();
        m.XcalculateMessageCRC();
        m.XcalculateExtendedMessageCRC();
        m.XreadMessageLength();
        m.XreadExtendedMessageLength();
        juce::uint32 n = 0;
        if (m.XgetMessageBuffer (n) != nullptr)
            require (n <= frame.size());
        reads();
    }

    void dspReads (const uint8_t* data, size_t size)
    {
        XDSPBernowParameterID id;
        juce::int32 value = 0;
        {
            XHalvorinDSPMessage m;
            bindAndCheck (m, data, size, [] {});
        }
        {
            XHalvorinDSPReadMessage m;
            bindAndCheck (m, data, size, [&] { m.XreadParameterID (&id); });
        }
        {
            XHalvorinDSPWriteMessage m;
            bindAndCheck (m, data, size, [&] { m.XreadParameterValue (&id, value); });
        }
        {
            XHalvorinDSPMultiReadMessage m;
            bindAndCheck (m, data, size, [&] {
                require (m.XgetNumEntriesPresent() <= 70);
                for (int i = 0; i <= 71; ++i)
                    m.XreadParameterID (i, &id);
                m.XgetMessageLength();
            });
        }
        {
            XHalvorinDSPMultiWriteMessage m;
            bindAndCheck (m, data, size, [&] {
                const int present = m.XgetNumEntriesPresent();
                require (present <= 70 && present <= (int) m.XgetParameterCount());
                for (int i = 0; i <= 71; ++i)
                    m.XreadParameterValue (i, &id, value);
                m.XgetMessageLength();
            });
        }
    }
}

namespace
{
    // Takes every report; answers that it has proxies, so multi frames are read whole.
    struct Listener : XHalvorinDeviceServiceListener, XHalvorinDSPServiceListener
    {
        void XDeviceHeartBeatReceived (juce::uint64, juce::uint16) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDeviceInfoReceived (juce::uint64, XHalvorinDeviceID& d, bool) override { d.XgetName().length(); }
        void XDeviceCurrentValueChanged (juce::uint64) override {}
        void XDeviceOnlineCheckRequested (juce::uint64) override {}
        void XPCPanelConfigReceived() override {}
        void XPCControlFirmwareReceived() override {}
        void XPCActionReceived (bool) override {}
        void XDeviceUDPTestResponseReceived (juce::uint64) override {}
        void XDSPHalvorinDataUpdated (juce::uint64, XDSPParameterID* p, juce::int32) override { p->XgetModuleName().length(); }
        void XhasDeviceDSPProxies (juce::uint64, bool& result) override { result = true; }
    };

    // The service's UDP handler over the frame as a server hands it on
    // (without network: its answers fail to send and are only logged).
    void serviceHandles (const uint8_t* data, size_t size)
    {
        static Listener listener;
        static XHalvorinService& service = [] () -> XHalvorinService& {
            static XHalvorinService s;
            s.XaddDeviceServiceListener (&listener);
            s.XaddDSPServiceListener (&listener);
            return s;
        }();
        std::vector<uint8_t> frame (data, data + size);
        if (frame.empty())
            frame.push_back (0);
        service.XhandleUDPFrame (frame.data(), (int) size);
    }
}

namespace
{
    // Bytes received as the reply of an exchange: read into the reply's own
    // buffer (at most its size), checked as the exchanges check them, and read
    // as the requests read an accepted reply.
    void replyInto (XHalvorinMessage& reply, const uint8_t* data, size_t size, const std::function<void()>& reads)
    {
        juce::uint32 capacity = 0;
        auto* buffer = reply.XgetBuffer (capacity);
        require (buffer != nullptr);
        const auto received = (juce::uint32) std::min<size_t> (size, capacity);
        if (received > 0)
            std::memcpy (buffer, data, received);
        if (XHalvorinService::XisReplyAcceptable (reply, received))
        {
            require (reply.XreadMessageLength() + 2 <= received);
            reads();
        }
    }

    void replies (const uint8_t* data, size_t size)
    {
        juce::uint16 offset = 0;
        {
            XHalvorinCPUCommandMessage m;
            m.XinitializeMessage (offset, nullptr, 0);
            replyInto (m, data, size, [&] { juce::uint16 a, b, c; m.XreadCommand (a, b, c); });
        }
        {
            XHalvorinDSPWriteMessage m;
            m.XinitializeMessage (offset, nullptr, 0);
            XDSPBernowParameterID id;
            juce::int32 value = 0;
            replyInto (m, data, size, [&] { m.XreadParameterValue (&id, value); });
        }
        {
            XHalvorinCPUDeviceKestumInfoMessage m;
            m.XinitializeMessage (offset, nullptr, 0);
            replyInto (m, data, size, [&] {
                juce::String t[7];
                bool ntp = false;
                juce::uint8 dns[4];
                m.XreadNTPSetting (ntp, t[0]);
                m.XreadDNSServer (dns);
                m.XreadKestumTexts (t[1], t[2], t[3], t[4], t[5], t[6]);
            });
        }
        {
            XHalvorinCPUPresetInfoMultiResponseMessage m;
            m.XinitializeMessage (offset, nullptr, 0);
            replyInto (m, data, size, [&] {
                juce::Array<juce::uint8> statuses;
                juce::StringArray texts, hashes;
                m.XreadMultiPresetInfo (60, statuses, texts, hashes);
            });
        }
        {
            XHalvorinDSPMultiWriteMessage m;
            m.XinitializeMessage (offset, nullptr, 0);
            m.XloadParameterCount (size > 0 ? (juce::uint16) (data[0] % 72) : 0);
            m.XresizeMessageBuffer();
            replyInto (m, data, size, [&] {
                XDSPBernowParameterID id;
                juce::int32 value = 0;
                for (int i = 0; i < std::min<int> (m.XgetParameterCount(), 70); ++i)
                    m.XreadParameterValue (i, &id, value);
            });
        }
        {
            // A read segment: the last of a transfer, in a buffer of its size.
            XHalvorinCPUPresetLoadMessage m;
            m.XinitializeMessage (offset, nullptr, 0);
            const juce::uint16 length = size > 1 ? (juce::uint16) (1 + data[1] % 512) : 512;
            m.XsetupFullMessageSize (512u * 3u + length);
            m.XsetupCurrentDataSize (length);
            m.XresizeMessageBuffer();
            replyInto (m, data, size, [&] {
                std::vector<juce::uint8> into (512);
                juce::uint16 segment = 0, copied = 0;
                m.XreadDataSegment (segment, into.data(), copied);
                require (copied <= 512);
            });
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Exactly the input's bytes, in a block of their own.
    std::unique_ptr<uint8_t[]> bytes (new uint8_t[size > 0 ? size : 1]);
    if (size > 0)
        std::memcpy (bytes.get(), data, size);

    // The getters read up to two bytes past the length they are given (a
    // length is N, the frame N + 2), so they get the frame's size less two.
    if (size >= 2)
    {
        const auto length = (juce::uint32) size - 2;
        XHalvorinMessage::XgetResultCode (bytes.get(), length);
        XHalvorinMessage::XgetPayloadType (bytes.get(), length);
        XHalvorinMessage::XgetDeviceID (bytes.get(), length);
        XHalvorinCPUMessage::XgetCPUCommand (bytes.get(), length);
        XHalvorinCPUMessage::XgetCPUPresetNumber (bytes.get(), length);
        XHalvorinCPUMessage::XgetCPUPayloadSequence (bytes.get(), length);
    }
    if (size >= 11)
        XHalvorinMessage::XisMessageFromLocalInterface (bytes.get());

    dspReads (data, size);
    halvorinfuzz::cpuReads (data, size);
    serviceHandles (data, size);
    replies (data, size);
    return 0;
}
