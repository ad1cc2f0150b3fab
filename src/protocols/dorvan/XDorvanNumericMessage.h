#pragma once
#include "protocols/dorvan/XDorvanMessage.h"

// A frame of a numeric command ("Set", "Get", "Update", "KeepAlive", ... and
// "Ok"): each value is text that runs to the next ";" or the frame's CR, so a
// value holding ";" or CR is refused.
class XDorvanNumericMessage : public XDorvanMessage
{
public:
    XDorvanNumericMessage() = default;
    ~XDorvanNumericMessage() override = default;

    bool XvalidateMessageCommandType (int command) override;

protected:
    bool xreadData (const char*& value, int& valueLength) override;
    bool xwriteBytes (const void* value, int valueLength) override;
    bool xwriteData (const juce::String& value) override;
};
