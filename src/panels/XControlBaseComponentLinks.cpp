// The linked-channel relay of the controls that the fixed processor panels
// build in code: a value sent on one channel is repeated on the other
// channels of its link group (the device links list), through the entries
// of the control-config data.
#include "panels/XControlBaseComponent.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XDeviceLinks.h"
#include "panels/fixed/data/XParameterAllPassSecond.h"
#include "panels/fixed/data/XParameterComperssor.h"
#include "panels/fixed/data/XParameterDelay.h"
#include "panels/fixed/data/XParameterDymeq.h"
#include "panels/fixed/data/XParameterFIR.h"
#include "panels/fixed/data/XParameterHLPF.h"
#include "panels/fixed/data/XParameterHLShelf.h"
#include "panels/fixed/data/XParameterLimiter.h"
#include "panels/fixed/data/XParameterPEQ.h"
#include "panels/fixed/data/XParameterSingleList.h"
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

    template <class Group>
    XDSPControlEntry* byChannelAndParameter (XParameterBase* group, juce::uint8 channel, int parameter)
    {
        auto* typed = dynamic_cast<Group*> (group);
        return typed == nullptr ? nullptr : typed->XgetEntry (channel, parameter);
    }

    template <class Group>
    XDSPControlEntry* byBand (XParameterBase* group, juce::uint8 channel, juce::uint8 band, int parameter)
    {
        auto* typed = dynamic_cast<Group*> (group);
        return typed == nullptr ? nullptr : typed->XgetEntry (channel, band, parameter);
    }

    // The entry of a channel that the relay repeats a value on; null for the
    // kinds it leaves alone (meters, mixers, speaker names) and when the
    // group has none.
    XDSPControlEntry* linkedEntry (XParameterBase* group, int kind, juce::uint8 channel, int parameter, juce::uint8 band)
    {
        switch (kind)
        {
            case GAIN:
            case MUTE:
            case POLARITY:
            {
                auto* list = dynamic_cast<XParameterSingleList*> (group);
                return list == nullptr ? nullptr : list->XgetEntry (channel);
            }
            case DELAY:      return byChannelAndParameter<XParameterDelay> (group, channel, parameter);
            case LOW_SHELF:
            case HIGH_SHELF: return byChannelAndParameter<XParameterHLShelf> (group, channel, parameter);
            case EQ:         return byBand<XParameterPEQ> (group, channel, band, parameter);
            case HPF:
            case LPF:        return byChannelAndParameter<XParameterHLPF> (group, channel, parameter);
            case COMPRESSOR: return byChannelAndParameter<XParameterComperssor> (group, channel, parameter);
            case FIR:        return byChannelAndParameter<XParameterFIR> (group, channel, parameter);
            case DYMEQ:      return byBand<XParameterDymeq> (group, channel, band, parameter);
            case LIMITER:    return byChannelAndParameter<XParameterLimiter> (group, channel, parameter);
            case ALLPASS:    return byChannelAndParameter<XParameterAllPassSecond> (group, channel, parameter);
            default:         return nullptr;
        }
    }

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
        auto* entry = linkedEntry (group, xlinkedGroupKind, channel, xlinkedParameter, xlinkedBand);
        if (entry == nullptr)
            continue;
        std::unique_ptr<XDSPBernowParameterID> id (entry->XcreateParameterIDForDevice (xlinkedDeviceID));
        if (auto* proxy = XDSPProxyManager::getInstance().XobtainDSPProxy (xlinkedDeviceID, id.get()))
            proxy->XupdateNetwork (value, force, networkDelay);
    }
}
