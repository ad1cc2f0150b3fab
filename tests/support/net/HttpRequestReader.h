#pragma once
#include "core/Juce.h"
#include <functional>
#include <string>

namespace nettest
{
    // One HTTP request from an accepted connection: the header up to its blank
    // line and then as many body bytes as its Content-Length says. Gives up
    // after five seconds, when the peer closes (empty result) or when stop
    // answers true; what arrived so far is returned.
    inline std::string readHttpRequest (juce::StreamingSocket& client, const std::function<bool()>& stop)
    {
        std::string request;
        char buffer[2048];
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        size_t wanted = std::string::npos;
        while (juce::Time::getMillisecondCounter() < end && ! stop())
        {
            const auto headerEnd = request.find ("\r\n\r\n");
            if (headerEnd != std::string::npos && wanted == std::string::npos)
            {
                wanted = headerEnd + 4;
                const auto at = juce::String (request.substr (0, headerEnd)).toLowerCase().indexOf ("content-length:");
                if (at >= 0)
                    wanted += (size_t) juce::String (request.substr ((size_t) at + 15)).getLargeIntValue();
            }
            if (wanted != std::string::npos && request.size() >= wanted)
                break;
            if (client.waitUntilReady (true, 20) != 1)
                continue;
            const int got = client.read (buffer, sizeof (buffer), false);
            if (got <= 0)
                return {};
            request.append (buffer, (size_t) got);
        }
        return request;
    }
}
