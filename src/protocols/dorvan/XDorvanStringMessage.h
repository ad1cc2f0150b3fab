#pragma once
#include "protocols/dorvan/XDorvanMessage.h"

// A frame of a string command ("DevInfo", "GetStr", "SetStr", "UpdateStr",
// ... and "Ok"): each value is text followed by one NUL, so a value may hold
// ";" but no NUL and no CR.
class XDorvanStringMessage : public XDorvanMessage
{
public:
    XDorvanStringMessage() = default;
    ~XDorvanStringMessage() override = default;

    bool XvalidateMessageCommandType (int command) override;

protected:
    bool xreadData (const char*& value, int& valueLength) override;
    bool xwriteBytes (const void* value, int valueLength) override;
    bool xwriteData (const juce::String& value) override;
};
