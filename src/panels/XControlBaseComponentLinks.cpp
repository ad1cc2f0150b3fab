// The linked-channel relay of the controls that the fixed processor panels
// build in code: a value sent on one channel is repeated on the other
// channels of its link group (the device links list), through the entries
// of the control-config data.
#include "panels/XControlBaseComponent.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XDeviceLinks.h"
#include "panels/fixed/data/XParameterEntryLookup.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"

namespace
{
    // The group kinds, numbered as the control-config data lists them.
    enum Kind
    {
        GAIN, MUTE, POLARITY, DELAY, LOW_SHELF, HIGH_SHELF, EQ, HPF, LPF, COMPRESSOR,
        METER, MIXER, FIR, DYMEQ, LIMITER, ALLPASS
    };

    bool isRelayedKind (int kind)
    {
        return (kind >= GAIN && kind <= COMPRESSOR) || (kind >= FIR && kind <= ALLPASS);
    }
}

void XControlBaseComponent::XsetParameterAddressFields (juce::int64 deviceId, juce::int32, int direction, int kind,
                                                        juce::uint8 index, juce::uint8 parameter, juce::uint8 channel,
                                                        juce::uint8 band)
{
    xlinkedDeviceID = deviceId;
    xlinkedDirection = direction;
    xlinkedGroupKind = kind;
    xlinkedIndex = index;
    xlinkedParameter = parameter;
    xlinkedChannel = channel;
    xlinkedBand = band;
    xlinkedSkip = false;
}

void XControlBaseComponent::XupdateLinkedChannels (const juce::var& value, bool force, int networkDelay)
{
    if (xlinkedSkip || ! isRelayedKind (xlinkedGroupKind))
        return;

    const auto& links = XDeviceLinks::getInstance();
    const int linkGroup = links.XgetLink (xlinkedDeviceID, xlinkedDirection, xlinkedChannel);
    if (linkGroup < 0)
        return;

    auto* data = XControlDSPData::getInstance();
    auto* group = data == nullptr ? nullptr : data->XgetParameterGroup (xlinkedDirection, xlinkedGroupKind, xlinkedIndex);
    if (group == nullptr)
        return;

    const int members = links.XgetLinkCount (xlinkedDeviceID, xlinkedDirection, linkGroup);
    for (int n = 0; n < members; ++n)
    {
        const auto channel = (juce::uint8) links.XgetLinkedChannel (xlinkedDeviceID, xlinkedDirection, linkGroup, n);
        if (channel == xlinkedChannel)
            continue;
        auto* entry = XgetGroupEntry (group, xlinkedGroupKind, channel, xlinkedParameter, xlinkedBand);
        if (entry == nullptr)
            continue;
        std::unique_ptr<XDSPBernowParameterID> id (entry->XcreateParameterIDForDevice (xlinkedDeviceID));
        if (auto* proxy = XDSPProxyManager::getInstance().XobtainDSPProxy (xlinkedDeviceID, id.get()))
            proxy->XupdateNetwork (value, force, networkDelay);
    }
}
