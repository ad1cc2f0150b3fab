#pragma once

// Told by the project when the 3rd-party control entries of one of its DSP
// devices changed (an entry added, renamed or removed). The project view
// panel implements it to refresh what it shows.
class XProject3rdPartyConfigListener
{
public:
    virtual ~XProject3rdPartyConfigListener() = default;
    virtual void XthirdPartyConfigChanged() = 0;
};
