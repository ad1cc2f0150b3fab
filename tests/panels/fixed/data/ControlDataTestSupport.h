/*
 * Ties the kind numbers of control groups to their keywords, their classes and their ways of
 * finding an entry, so that table-driven tests can handle all kinds through one integer. A test
 * picks a kind, can check with a cast that a group has the matching class, and then fetches an
 * entry through that class's own lookup. The functions keep no changing state and can be called in
 * any order. A kind outside the range gives a harmless answer: "?", false or null.
 */
#pragma once
// The group class that each kind number makes, for the tests of the
// control-config data.
#include "panels/fixed/data/XParameterAllPassSecond.h"
#include "panels/fixed/data/XParameterComperssor.h"
#include "panels/fixed/data/XParameterCtlChName.h"
#include "panels/fixed/data/XParameterDelay.h"
#include "panels/fixed/data/XParameterDymeq.h"
#include "panels/fixed/data/XParameterFIR.h"
#include "panels/fixed/data/XParameterGain.h"
#include "panels/fixed/data/XParameterHLPF.h"
#include "panels/fixed/data/XParameterHLShelf.h"
#include "panels/fixed/data/XParameterLimiter.h"
#include "panels/fixed/data/XParameterMeter.h"
#include "panels/fixed/data/XParameterMixer.h"
#include "panels/fixed/data/XParameterMute.h"
#include "panels/fixed/data/XParameterPEQ.h"
#include "panels/fixed/data/XParameterPolarity.h"

namespace controldata
{
    // The values run from 0 without gaps and serve as indexes into the keyword table, so a new
    // kind has to go before KIND_COUNT and into the table at the same position.
    enum Kind
    {
        GAIN, MUTE, POLARITY, DELAY, LOW_SHELF, HIGH_SHELF, EQ, HPF, LPF, COMPRESSOR,
        METER, MIXER, FIR, DYMEQ, LIMITER, ALLPASS, SPEAKER_CH_NAME, KIND_COUNT
    };

    inline const char* keyword (int kind)
    {
        // KIND_COUNT fixes the size of the array. One keyword too many does not compile, but one
        // too few leaves a null pointer at the end, and a swapped pair goes unnoticed.
        static const char* const keywords[KIND_COUNT] = {
            "GAIN", "MUTE", "POLARITY", "DELAY", "LOW_SHELF", "HIGH_SHELF", "EQ", "HPF", "LPF",
            "COMPRESSOR", "METER", "MIXER", "FIR", "DYMEQ", "LIMITER", "ALLPASS", "SPEAKER_CH_NAME",
        };
        return kind >= 0 && kind < KIND_COUNT ? keywords[kind] : "?";
    }

    // True when the group is of the class the kind makes (and of no other
    // kind's class: a meter is a single list, but no gain).
    inline bool isClassOf (int kind, XParameterBase* g)
    {
        // A null group yields false for each kind, because dynamic_cast on null gives null. The
        // two shelves share a class, as do HPF and LPF, so this test cannot tell the members of
        // such a pair apart.
        switch (kind)
        {
            case GAIN:            return dynamic_cast<XParameterGain*> (g) != nullptr;
            case MUTE:            return dynamic_cast<XParameterMute*> (g) != nullptr;
            case POLARITY:        return dynamic_cast<XParameterPolarity*> (g) != nullptr;
            case DELAY:           return dynamic_cast<XParameterDelay*> (g) != nullptr;
            case LOW_SHELF:
            case HIGH_SHELF:      return dynamic_cast<XParameterHLShelf*> (g) != nullptr;
            case EQ:              return dynamic_cast<XParameterPEQ*> (g) != nullptr;
            case HPF:
            case LPF:             return dynamic_cast<XParameterHLPF*> (g) != nullptr;
            case COMPRESSOR:      return dynamic_cast<XParameterComperssor*> (g) != nullptr;
            case METER:           return dynamic_cast<XParameterMeter*> (g) != nullptr;
            case MIXER:           return dynamic_cast<XParameterMixer*> (g) != nullptr;
            case FIR:             return dynamic_cast<XParameterFIR*> (g) != nullptr;
            case DYMEQ:           return dynamic_cast<XParameterDymeq*> (g) != nullptr;
            case LIMITER:         return dynamic_cast<XParameterLimiter*> (g) != nullptr;
            case ALLPASS:         return dynamic_cast<XParameterAllPassSecond*> (g) != nullptr;
            case SPEAKER_CH_NAME: return dynamic_cast<XParameterCtlChName*> (g) != nullptr;
            default:              return false;
        }
    }

    // Gives null both for a null group and for a group of another class, so callers need just one
    // check.
    template <class Group>
    Group* as (XParameterBase* group)
    {
        return dynamic_cast<Group*> (group);
    }

    // The entry a page or the linked-channel relay would fetch through the
    // kind's own lookup: by channel, P and band, or by "C", "A" and P on a
    // mixer; null when the group is not of the kind's class or has none.
    inline XDSPControlEntry* lookUp (XParameterBase* group, int kind, int channel, int c, int a, int p)
    {
        // Channel and band are narrowed to eight bits, so 256 would become 0 and -1 would become
        // 255. The mixer lookup takes its numbers as plain ints instead.
        const auto ch = (juce::uint8) channel;
        const auto band = (juce::uint8) a;
        // The classes using this have an XgetEntry with the same two arguments. The auto parameter
        // lets one lambda serve them all, and its null check covers a failed cast.
        auto viaChannelAndP = [&] (auto* typed) { return typed == nullptr ? nullptr : typed->XgetEntry (ch, p); };
        switch (kind)
        {
            // These four go through their shared list class and need just the channel; p, a and c
            // are ignored. The cast does not tell the four apart, which is the job of isClassOf.
            case GAIN: case MUTE: case POLARITY: case METER:
                if (auto* list = as<XParameterSingleList> (group))
                    return list->XgetEntry (ch);
                return nullptr;
            case DELAY:      return viaChannelAndP (as<XParameterDelay> (group));
            case LOW_SHELF:
            case HIGH_SHELF: return viaChannelAndP (as<XParameterHLShelf> (group));
            case HPF:
            case LPF:        return viaChannelAndP (as<XParameterHLPF> (group));
            case COMPRESSOR: return viaChannelAndP (as<XParameterComperssor> (group));
            case FIR:        return viaChannelAndP (as<XParameterFIR> (group));
            case LIMITER:    return viaChannelAndP (as<XParameterLimiter> (group));
            case ALLPASS:    return viaChannelAndP (as<XParameterAllPassSecond> (group));
            // Here the argument a is the band, so band 2 of channel 0 is asked for with channel 0
            // and a 2.
            case EQ:
                if (auto* eq = as<XParameterPEQ> (group))
                    return eq->XgetEntry (ch, band, p);
                return nullptr;
            case DYMEQ:
                if (auto* dymeq = as<XParameterDymeq> (group))
                    return dymeq->XgetEntry (ch, band, p);
                return nullptr;
            // The mixer is addressed by c, a and p; the channel argument plays no part.
            case MIXER:
                if (auto* mixer = as<XParameterMixer> (group))
                    return mixer->XgetEntry (c, a, p);
                return nullptr;
            case SPEAKER_CH_NAME:
                if (auto* names = as<XParameterCtlChName> (group))
                    return names->XgetEntry (ch);
                return nullptr;
            default:
                return nullptr;
        }
    }
}
