// The older-family service answering as a PC panel: request frames as a TCP
// server hands them on, each in a block of exactly its size. The input is a
// run of frames, each preceded by its size (2 bytes, big-endian), so one input
// can begin a transfer, send segments and end it. The service keeps its
// receive slots from one input to the next; its files go to a data folder of
// its own, with small maximum sizes.
//
// Every reply must be a whole, checksummed TCP frame inside the reply buffer,
// addressed to the request's source, and nothing may be written outside the
// data folder.
#include "core/app/XSystemSettings.h"
#include "protocols/halvorin/XHalvorinMessage.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "records/XDSPParameterID.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    struct Listener : XHalvorinDeviceServiceListener, XHalvorinDSPServiceListener
    {
        void XDeviceHeartBeatReceived (juce::uint64, juce::uint16) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDeviceInfoReceived (juce::uint64, XHalvorinDeviceID&, bool) override {}
        void XDeviceCurrentValueChanged (juce::uint64) override {}
        void XDeviceOnlineCheckRequested (juce::uint64) override {}
        void XPCPanelConfigReceived() override {}
        void XPCControlFirmwareReceived() override {}
        void XPCActionReceived (bool) override {}
        void XDeviceUDPTestResponseReceived (juce::uint64) override {}
        void XDSPHalvorinDataUpdated (juce::uint64, XDSPParameterID* p, juce::int32) override { p->XgetModuleName().length(); }
        void XhasDeviceDSPProxies (juce::uint64, bool& result) override { result = true; }
    };

    // The folder that holds the data folder and nothing else.
    juce::File& sandbox()
    {
        static juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                       .getChildFile ("morix-fuzz-pc-panel-" + juce::String ((int) ::getpid()));
        return folder;
    }

    XHalvorinService& service()
    {
        static Listener listener;
        static XHalvorinService& s = [] () -> XHalvorinService& {
            sandbox().deleteRecursively();
            require (sandbox().getChildFile ("data").createDirectory().wasOk());
            std::atexit ([] { sandbox().deleteRecursively(); });
            XSystemSettings::XgetSystemSettings().dataFolder = sandbox().getChildFile ("data").getFullPathName();
            XHalvorinService::XEndpoints e;
            e.bindAddress = "127.0.0.1";
            e.mainPort = e.dspPort = e.thirdPort = 0;
            e.maxReceiveFileBytes = 64 * 1024;
            e.maxPCDataFileBytes = 16 * 1024;
            static XHalvorinService service (e);
            service.XaddDeviceServiceListener (&listener);
            service.XaddDSPServiceListener (&listener);
            return service;
        }();
        return s;
    }

    void handle (const uint8_t* bytes, size_t size)
    {
        juce::MemoryBlock frame (bytes, size);
        juce::MemoryBlock reply (2048, true);
        int replyLength = (int) reply.getSize();
        bool handled = false;
        service().XtcpMessageHandler (0, frame, (int) size - 2, reply, replyLength, handled);

        require (replyLength >= 0 && replyLength <= (int) reply.getSize());
        if (replyLength == 0)
            return;
        const auto* r = static_cast<const juce::uint8*> (reply.getData());
        const int n = (r[1] << 8) | r[2];
        require (replyLength == n + 2 && r[0] == 0x04 && r[n + 1] == 0x05);
        require (r[3] == XHalvorinMessage::XcomputeChecksum (r, (juce::uint32) n));
        require (r[4] == 1);
        require (size >= 11 && std::memcmp (r + 11, bytes + 5, 6) == 0);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    service();
    size_t i = 0;
    while (i + 2 <= size)
    {
        const size_t announced = ((size_t) data[i] << 8) | data[i + 1];
        i += 2;
        const size_t n = std::min (announced, size - i);
        handle (data + i, n);
        i += n;
    }

    // The data folder is the only entry of its parent.
    const auto entries = sandbox().findChildFiles (juce::File::findFilesAndDirectories, false);
    require (entries.size() == 1 && entries[0].getFileName() == "data");
    return 0;
}
