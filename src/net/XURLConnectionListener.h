#pragma once
#include "core/Juce.h"

// Told when a URL client connection has finished.
class XURLConnectionListener
{
public:
    virtual ~XURLConnectionListener() = default;
    virtual void XURLCompleted (int connectionId) = 0;
};
