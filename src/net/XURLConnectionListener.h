#pragma once
#include "core/Juce.h"

// Receives the result of every queued request of an XURLClientConnection, on
// its worker thread.
class XURLConnectionListener
{
public:
    virtual ~XURLConnectionListener() = default;

    virtual void XURLCompleted (int connectionID, const juce::String& url, bool isGet, int statusCode,
                                bool& success, const juce::String& response) = 0;
};
