#pragma once
#include "core/Juce.h"
#include <array>
#include <vector>

namespace XDorvanUSBRepliesDetail
{
    inline std::vector<juce::uint8> bytesOf (const char* text)
    {
        std::vector<juce::uint8> b;
        for (; *text != 0; ++text)
            b.push_back ((juce::uint8) *text);
        return b;
    }
}

// What the current family's boot loaders answer on the USB serial line, and
// the console prompts the recovery dialogues wait for: one table, read by
// the dialogues (XDorvanDeviceProxyUSB.cpp) and by the reply fuzz target.
struct XDorvanUSBReplies
{
    using Bytes = std::vector<juce::uint8>;

    // Boot loader ready (every procedure).
    static inline const Bytes XREADY { 0x0C, 0x06, 0x09 };

    // Main board and I/O boards: the block acknowledgement, whole or with
    // one byte lost on the line, and the error answers (looked for first:
    // they begin with the shortened acknowledgement 01 02 03).
    static inline const std::array<Bytes, 5> XBLOCK_ACKS { Bytes { 0x01, 0x02, 0x03, 0x04 }, Bytes { 0x02, 0x03, 0x04 },
                                                           Bytes { 0x01, 0x03, 0x04 }, Bytes { 0x01, 0x02, 0x04 },
                                                           Bytes { 0x01, 0x02, 0x03 } };
    static inline const Bytes XWRITE_ERROR { 0x01, 0x02, 0x03, 0x05 };   // text 313
    static inline const Bytes XCRC_ERROR { 0x01, 0x02, 0x03, 0x06 };     // text 310
    static inline const Bytes XSPI_ERROR { 0x01, 0x02, 0x03, 0x07 };     // text 314

    // Processor board and wall-panel I/O.
    static inline const std::array<Bytes, 2> XHARDWARE_IDS { Bytes { 0x20, 0x50 }, Bytes { 0x21, 0x50 } };
    static inline const Bytes XRECOVERY_PORT_READY { 0xBF, 0x0D, 0x00, 0x00 };
    static inline const Bytes XTRANSFER_READY { 0x03, 0x03 };
    static inline const Bytes XDEVICE_READY { 0x03 };
    // A block (or the erase) accepted, in any of its four forms.
    static inline const std::array<Bytes, 4> XACCEPTED { Bytes { 0x06, 0x02, 0x03 }, Bytes { 0x06, 0x03 }, Bytes { 0x02, 0x03 },
                                                         Bytes { 0x06, 0x02 } };
    static inline const Bytes XERASE_ERROR { 0x05, 0x08, 0x01 };
    static inline const Bytes XVERIFY_ERROR { 0x09, 0x04, 0x07 };
    static inline const Bytes XBLOCK_CRC_ERROR { 0x08, 0x02, 0x09 };

    // Console prompts.
    static inline const Bytes XAUTOBOOT_ANY_KEY = XDorvanUSBRepliesDetail::bytesOf ("Hit any key to stop autoboot: ");
    static inline const Bytes XAUTOBOOT_ENTER = XDorvanUSBRepliesDetail::bytesOf ("Hit 'ENTER' to stop autoboot: ");
    static inline const Bytes XMAC_PROMPT = XDorvanUSBRepliesDetail::bytesOf ("Seting MAC Address");

    // Every entry above, for the fuzz target.
    static std::vector<Bytes> XeveryReply()
    {
        std::vector<Bytes> all { XREADY, XWRITE_ERROR, XCRC_ERROR, XSPI_ERROR, XRECOVERY_PORT_READY, XTRANSFER_READY,
                                 XDEVICE_READY, XERASE_ERROR, XVERIFY_ERROR, XBLOCK_CRC_ERROR, XAUTOBOOT_ANY_KEY,
                                 XAUTOBOOT_ENTER, XMAC_PROMPT };
        all.insert (all.end(), XBLOCK_ACKS.begin(), XBLOCK_ACKS.end());
        all.insert (all.end(), XHARDWARE_IDS.begin(), XHARDWARE_IDS.end());
        all.insert (all.end(), XACCEPTED.begin(), XACCEPTED.end());
        return all;
    }
};
