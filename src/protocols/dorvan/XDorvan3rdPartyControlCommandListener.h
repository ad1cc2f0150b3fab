#pragma once
#include "core/Juce.h"

// What an outside control system's text lines are handed to by the 3rd-party
// control service. Listeners run on the TCP server's threads (connection
// notices under the service's lock, commands without it, several connections
// at once) and guard their own state.
class XDorvan3rdPartyControlCommandListener
{
public:
    virtual ~XDorvan3rdPartyControlCommandListener() = default;

    virtual void XcontrolConnectionOpened (juce::int32 connectionID) = 0;
    virtual void XcontrolConnectionClosed (juce::int32 connectionID) = 0;
    // The line includes its closing CR. A listener that answers writes its
    // reply into the area (capacity bytes, always 1024) and sets the length; one
    // that does not answer leaves the length alone (it starts at 0). Listeners
    // share the area: the last one called (the first registered) has the final word.
    virtual void XcontrolCommandReceived (juce::int32 connectionID, const juce::uint8* line, juce::int32 length,
                                          juce::uint8* reply, juce::int32 capacity, juce::int32& replyLength) = 0;
};
