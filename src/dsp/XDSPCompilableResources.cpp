// The resource figures of a compilable DSP module and the cost tables of the
// modules whose costs are not a linear function of their channels.
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "dsp/XDSPCompilableComponent.h"

namespace
{
    constexpr int firFilterId = XDSPModuleComponent::XFIR_FILTER_ID;
    constexpr int customFirFilterId = XDSPModuleComponent::XCUSTOM_FIR_FILTER_ID;
    constexpr int roomCombinerId = XDSPModuleComponent::XROOM_COMBINER_ID;

    // FIR filters of the current family by band count 1..12.
    constexpr juce::uint32 firMips[12] = { 4578, 8674, 12770, 16866, 20962, 25058,
                                           33250, 66018, 98786, 131554, 131554, 131554 };
    constexpr juce::uint32 firDataMemoryA[12] = { 147, 275, 403, 531, 659, 787, 1043, 2067, 3091, 4115, 4115, 4115 };
    constexpr juce::uint32 firProgramMemoryA[12] = { 134, 262, 390, 518, 646, 774, 1030, 2054, 3078, 4102, 4102, 4102 };

    // The room combiner by units 1..32.
    constexpr juce::uint32 roomMipsOlder[32] = { 0,      3515,   5213,   7175,   9401,   11891,  14645,  17663,
                                                 20945,  24491,  28301,  32375,  36713,  41315,  46181,  51311,
                                                 57600,  63000,  69000,  75600,  82200,  88800,  96000,  103800,
                                                 111000, 118800, 127200, 135600, 144600, 153600, 162600, 172200 };
    constexpr juce::uint32 roomMipsCurrent[32] = { 0,      12028,  13049,  14474,  16256,  18566,  21113,  24182,
                                                   26924,  29768,  32846,  36158,  39704,  43065,  46586,  50705,
                                                   57600,  63000,  69000,  75000,  81600,  88800,  95400,  103200,
                                                   110400, 118200, 126600, 135000, 143400, 152400, 161400, 170400 };
    constexpr juce::uint32 roomDataMemoryA[32] = { 0,    458,  548,  650,  764,  890,  1028, 1178, 1340, 1514, 1700,
                                                   1898, 2108, 2330, 2564, 2810, 3068, 3338, 3620, 3914, 4220, 4538,
                                                   4868, 5210, 5564, 5930, 6308, 6698, 7100, 7514, 7940, 8378 };

    bool firInRange (int bands)
    {
        return bands >= 1 && bands <= XDSPCompilableComponent::XFIR_MAX_BANDS;
    }

    bool roomInRange (int units)
    {
        return units >= 1 && units <= XDSPCompilableComponent::XROOM_COMBINER_MAX_UNITS;
    }

    void logFirBands (int bands)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDSPCompilableComponent::XcalculateModuleResource: FIR exceed number of Frequency Band :!"
                                       + juce::String (bands));
    }

    void logRoomUnits (int units)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDSPCompilableComponent::XcalculateModuleResource: Room combiner exceed number of channels :!"
                                       + juce::String (units));
    }

    juce::uint32 rateFactor (int rateCode)
    {
        return rateCode == 1 ? 2u : rateCode == 2 ? 4u : 1u;
    }
}

juce::uint32 XDSPCompilableComponent::XgetFIRMips (int dspType, int bands)
{
    return dspType == 1 && firInRange (bands) ? firMips[bands - 1] : 0;
}

juce::uint32 XDSPCompilableComponent::XgetFIRDataMemoryA (int dspType, int bands)
{
    return dspType == 1 && firInRange (bands) ? firDataMemoryA[bands - 1] : 0;
}

juce::uint32 XDSPCompilableComponent::XgetFIRProgramMemoryA (int dspType, int bands)
{
    return dspType == 1 && firInRange (bands) ? firProgramMemoryA[bands - 1] : 0;
}

juce::uint32 XDSPCompilableComponent::XgetRoomCombinerMips (int dspType, int units)
{
    if (! roomInRange (units))
        return 0;
    return dspType == 1 ? roomMipsCurrent[units - 1] : roomMipsOlder[units - 1];
}

juce::uint32 XDSPCompilableComponent::XgetRoomCombinerDataMemoryA (int units)
{
    return roomInRange (units) ? roomDataMemoryA[units - 1] : 0;
}

void XDSPCompilableComponent::XcalculateModuleResource (juce::uint32 coreMips, const Memories& coreMemory, int rateCode)
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDSPCompilableComponent::XcalculateModuleResource: Connot obtain module definition!");
        return;
    }
    const int t = xdspType;
    const int id = definition->XgetID();
    const bool fir = id == firFilterId || id == customFirFilterId;
    const int bands = xbandCount;

    juce::int64 units = XgetNumIn();
    if (! definition->XisChannelOnly (t))
    {
        if (XgetNumOut() > 1)
            units *= XgetNumOut();
        if (bands > 1)
            units *= bands;
    }
    const bool single = units <= 1 && bands <= 1;

    // MIPS.
    if (single)
        xmips = (juce::uint32) (definition->XgetMIPSBase (t) + definition->XgetMIPSFirstChannel (t));
    else if (! definition->XisMIPSHardCoded (t))
        xmips = (juce::uint32) (definition->XgetMIPSBase (t) + definition->XgetMIPSFirstChannel (t)
                                + (units - 1) * definition->XgetMIPSAddChannel (t));
    else if (fir)
    {
        // A band count of 0 would read before the table: out of range like a count above 12.
        if (firInRange (bands))
            xmips = (juce::uint32) (units * XgetFIRMips (t, bands));
        else
            logFirBands (bands);
    }
    else if (id == roomCombinerId)
    {
        if (roomInRange ((int) units))
            xmips = XgetRoomCombinerMips (t, (int) units);
        else
            logRoomUnits ((int) units);
    }
    xmips *= rateFactor (rateCode);
    if (coreMips != 0)
        xmipsShare = (double) xmips / (double) coreMips * 100.0;

    // Memories.
    for (int m = 0; m < XNUM_MEMORIES; ++m)
    {
        auto& use = xmemory[(size_t) m];
        bool tabled = false;
        if (! single && definition->XisMemoryHardCoded (t))
        {
            if (fir && (m == 0 || m == 2))
            {
                tabled = true;
                if (firInRange (bands))
                    use = (juce::uint32) (units * (m == 0 ? XgetFIRDataMemoryA (t, bands) : XgetFIRProgramMemoryA (t, bands)));
                else
                    logFirBands (bands);
            }
            else if (id == roomCombinerId && m == 0)
            {
                tabled = true;
                if (roomInRange ((int) units))
                    use = XgetRoomCombinerDataMemoryA ((int) units);
                else
                    logRoomUnits ((int) units);
            }
        }
        if (! tabled)
        {
            juce::int64 value = definition->XgetMemoryBase (t, m) + definition->XgetMemoryFirstChannel (t, m);
            if (! single)
                value += (units - 1) * definition->XgetMemoryAddChannel (t, m);
            use = (juce::uint32) value;
            if (m == XNUM_MEMORIES - 1)
                use *= rateFactor (rateCode);
        }
        if ((use & 1u) != 0)
            ++use;
        if (coreMemory[(size_t) m] != 0)
            xmemoryShares[(size_t) m] = (double) use / (double) coreMemory[(size_t) m] * 100.0;
    }
}
