#pragma once
#include "net/XTCPProcessor.h"
#include "net/XTCPStreamFramer.h"

// 3rd-party control lines: CR bytes at the start are skipped and a message
// runs from the first other byte to the next CR inclusive. The CR that ends a
// message stays in front and is skipped next time, so a line feed after it
// begins the next message. The input doubles for a long line up to
// XMAX_LINE_BYTES.
class XDorvan3rdPartyLineFramer : public XTCPCRTerminatedFramer
{
public:
    static constexpr juce::int64 XMAX_LINE_BYTES = 64 * 1024;

    XDorvan3rdPartyLineFramer();

    // The CR stays in front; the next round skips it.
    void XmessageDone() override { xendMessage (1); }

private:
    int xfindMessageStart() const override;
};

// Processor type 5 of the TCP server: serves one outside controller's
// connection with the line framing above.
class XTCPDorvan3rdPartyControlProcessor : public XTCPProcessor
{
public:
    using XTCPProcessor::XTCPProcessor;
    void run() override;
};
