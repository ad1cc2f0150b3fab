#pragma once
#include "core/Juce.h"

class XProjectPhysicalDeviceInterface;

// What one project push hands every device it pushes: the devices append the
// physical device each asked for an upload, and the messages of failures
// (message-table texts, each ending in a line feed) to the error text.
struct XProjectPushContext
{
    juce::Array<XProjectPhysicalDeviceInterface*> pushedDevices;   // not owned
    juce::String errorText;
};
