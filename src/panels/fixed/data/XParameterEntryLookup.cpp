#include "panels/fixed/data/XParameterEntryLookup.h"
#include "panels/fixed/data/XParameterAllPassSecond.h"
#include "panels/fixed/data/XParameterComperssor.h"
#include "panels/fixed/data/XParameterCtlChName.h"
#include "panels/fixed/data/XParameterDelay.h"
#include "panels/fixed/data/XParameterDymeq.h"
#include "panels/fixed/data/XParameterFIR.h"
#include "panels/fixed/data/XParameterHLPF.h"
#include "panels/fixed/data/XParameterHLShelf.h"
#include "panels/fixed/data/XParameterLimiter.h"
#include "panels/fixed/data/XParameterPEQ.h"
#include "panels/fixed/data/XParameterSingleList.h"

namespace
{
    enum Kind
    {
        GAIN, MUTE, POLARITY, DELAY, LOW_SHELF, HIGH_SHELF, EQ, HPF, LPF, COMPRESSOR,
        METER, MIXER, FIR, DYMEQ, LIMITER, ALLPASS, SPEAKER_CH_NAME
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
}

XDSPControlEntry* XgetGroupEntry (XParameterBase* group, int kind, juce::uint8 channel, int parameter, juce::uint8 band)
{
    switch (kind)
    {
        case GAIN:
        case MUTE:
        case POLARITY:
        case METER:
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
        case SPEAKER_CH_NAME:
        {
            auto* names = dynamic_cast<XParameterCtlChName*> (group);
            return names == nullptr ? nullptr : names->XgetEntry (channel);
        }
        default:         return nullptr;
    }
}
