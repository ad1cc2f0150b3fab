// The frame reader of the simulated devices (tests/support/fakes/
// DeviceFrameReader.h): any bytes, cut in two at a place the input chooses,
// through the current family's stream reader and frame parser and the older
// family's frame reader. Every frame handed on starts and ends with its
// family's bytes; nothing is handed on twice; bytes are never invented.
#include "support/fakes/DeviceFrameReader.h"
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t cut = data[0] % size;
    const char* text = reinterpret_cast<const char*> (data);

    std::string pending;
    size_t framed = 0, skipped = 0;
    const auto onFrame = [&] (const std::string& frame)
    {
        check (frame.size() >= 2 && frame.front() == '\x1b' && frame.back() == '\r');
        check (frame.find ('\r') == frame.size() - 1);
        framed += frame.size();
        const auto parsed = devicebytes::parseDorvanFrame (frame);
        for (const auto& segment : parsed.segments)
            check (! segment.first.empty() && segment.first[0] == '/' && segment.first.size() + segment.second.size() < frame.size());
    };
    const auto onSkipped = [&] (const std::string& bytes) { skipped += bytes.size(); };
    devicebytes::takeDorvanFrames (pending, text, cut, onFrame, onSkipped);
    devicebytes::takeDorvanFrames (pending, text + cut, size - cut, onFrame, onSkipped);
    check (framed + skipped + pending.size() == size);

    std::vector<uint8_t> older;
    size_t olderFramed = 0, junk = 0;
    const auto onOlder = [&] (const std::vector<uint8_t>& frame)
    {
        check (frame.size() >= 20 && frame.front() == 0x04 && frame.back() == 0x05);
        olderFramed += frame.size();
    };
    const auto onJunk = [&] (const std::vector<uint8_t>& bytes) { junk += bytes.size(); };
    devicebytes::takeHalvorinFrames (older, data, cut, onOlder, onJunk);
    devicebytes::takeHalvorinFrames (older, data + cut, size - cut, onOlder, onJunk);
    check (olderFramed + junk + older.size() == size);
    return 0;
}
