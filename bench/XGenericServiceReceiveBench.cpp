// One generic message received: the generic service's received-data path
// (the processing list of the device's address, its busy mark, matching the
// bytes against the protocol's processing messages, one listener call with
// a filled parameter id per process proxy) against XinterpretMessageBuffer
// alone on the same bytes and message. A line protocol over TCP: "V", a key
// byte, a value byte, a line feed.
#include "core/util/XUtility.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XGenericDSPServiceListener.h"
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericProtocolDescription.h"
#include "BenchRatio.h"
#include <memory>

namespace
{
    // Port 9 (discard) of this host: registration and receiving never connect.
    const char* const protocolText =
        "<DEFINITION ID=\"2500201\" NAME=\"Line\" MANUFACTURER=\"Bench\" TRANSPORT=\"0\" REMOTE_PORT=\"9\""
        " FRAME_TYPE=\"2\" STOP_BYTES=\"0A\" PROCESS_MESSAGE_ID_LIST=\"1\">"
        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Key\" DEFAULT=\"0\"/>"
        "<MSG ID=\"1\" IN_OUT=\"1\">"
        "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"30\" DEFINED_V=\"V\" VALIDATE=\"TRUE\"/>"
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"0\" WIDTH=\"1\" FIELD_D_TYPE=\"10\"/>"
        "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"10\"/>"
        "<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"0A\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/>"
        "</MSG>"
        "</DEFINITION>";

    const juce::uint8 received[] = { 'V', 'k', 42, '\n' };
    const juce::String ip = "127.0.0.1";

    std::unique_ptr<XGenericProtocolDescription> protocol()
    {
        auto d = std::make_unique<XGenericProtocolDescription>();
        const std::string text (protocolText);
        if (auto element = XUtility::XreadXmlData (text.data(), text.size(), "bench"))
            d->XloadXML (*element);
        return d;
    }

    struct CountingListener : XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (const XDSPGenericParameterID*, const juce::var& v, bool) override
        {
            ++calls;
            value = (int) v;
        }
        juce::int64 calls = 0;
        int value = 0;
    };

    void ReceiveThroughService (benchmark::State& state)
    {
        const auto d = protocol();
        XGenericDSPService service (ip);
        CountingListener listener;
        service.XaddListener (&listener);
        juce::String error;
        if (! service.XregisterGenericProtocolProcessing (ip, d.get(), nullptr, error))
        {
            state.SkipWithError (error.toRawUTF8());
            return;
        }
        for (auto _ : state)
            service.XgenericMessageHandler (0, ip, 9, received, (int) sizeof (received));
        if (listener.calls != (juce::int64) state.iterations() || listener.value != 42)
            state.SkipWithError ("not every message reached the listener");
        service.XremoveListener (&listener);
        service.XresetGenericProtocolProcessing();
    }
    BENCHMARK (ReceiveThroughService);

    void InterpretAlone (benchmark::State& state)
    {
        const auto d = protocol();
        const auto* description = d->XgetMessage (1);
        for (auto _ : state)
        {
            XGenericMessage m (description);
            const bool matched = m.XinterpretMessageBuffer (received, (int) sizeof (received));
            if (! matched)
                state.SkipWithError ("no match");
            benchmark::DoNotOptimize (matched);
        }
    }
    BENCHMARK (InterpretAlone);
}

// A guide only: the ratio printed is what counts.
int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "ReceiveThroughService", "InterpretAlone", 20.0 } });
}
