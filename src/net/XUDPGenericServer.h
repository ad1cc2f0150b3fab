#pragma once
#include "net/XGenericFraming.h"
#include "net/XGenericProtocolListener.h"
#include "net/XUDPServer.h"

// The UDP server of one generic-protocol device: frames messages by the
// device's protocol description (start and stop markers, stop marker only, or
// whole datagram; other framing types read nothing) and calls its own generic
// listeners on the server's thread, the last registered first, with context 1
// and the remote address it was made for. Uses neither the processor pool nor
// the network tick.
class XUDPGenericServer : public XUDPServer
{
public:
    static constexpr int XBUFFER_SIZE = 1024;

    // The description is not owned and must outlive the server.
    XUDPGenericServer (const juce::String& remoteAddress, int port, const XGenericFraming* description,
                       bool& bound, const juce::String& bindAddress = {});
    ~XUDPGenericServer() override;

    void XaddGenericProtocolListener (XGenericProtocolListener* listener);

    void run() override;

private:
    int xreadNextIPFramingMessage (juce::uint8* out);
    int xreadNextStopFramingMessage (juce::uint8* out);
    int xreadNextStartStopFramingMessage (juce::uint8* out);
    bool xwaitAndAppend();

    struct FrameBuffer;
    std::unique_ptr<FrameBuffer> buffer;          // the server thread's own
    const juce::String remoteAddress;
    const XGenericFraming* const description;
    juce::Array<XGenericProtocolListener*> genericListeners;
};
