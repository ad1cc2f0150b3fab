#include "devices/XDSPBaseDevice.h"

XDSPBaseDevice::~XDSPBaseDevice()
{
    xthirdPartyNames.XclearAll();
}

void XDSPBaseDevice::xregisterThirdPartyEntry (const juce::String& name)
{
    xthirdPartyNames.XaddName (name);
    ++xthirdPartyCount;
}

void XDSPBaseDevice::xunregisterThirdPartyEntry (const juce::String& name)
{
    xthirdPartyNames.XremoveName (name);
    xthirdPartyCount = juce::jmax (0, xthirdPartyCount - 1);
}

void XDSPBaseDevice::xrenameThirdPartyEntry (const juce::String& oldName, const juce::String& newName)
{
    xthirdPartyNames.XremoveName (oldName);
    xthirdPartyNames.XaddName (newName);
}

void XDSPBaseDevice::xclearThirdPartyEntries()
{
    xthirdPartyNames.XclearAll();
    xthirdPartyCount = 0;
}
