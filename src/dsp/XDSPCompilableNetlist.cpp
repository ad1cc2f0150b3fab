// The module record of a compilable DSP module in its core's netlist data:
// the module type, the counts, the band count, then one word per point by
// group, repetition and point type (with the physical words of the IO
// modules), padded to a multiple of four bytes.
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "dsp/XDSPCompilableComponent.h"
#include "model/XCompilableIO.h"
#include "model/XLink.h"
#include "records/XDSPBernowNetlist.h"
#include "records/XUniqueAudioIOBufferID.h"
#include "records/XUniqueLogicIOBufferID.h"

namespace
{
    constexpr juce::uint16 logicBit = 0x8000;
    constexpr int pointTypes[] = { 0, 1, 6 };

    void logErrorDSPCompilableNetlist (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // The hardware buffer a physical point stands for: the point is a
    // physical IO point (types 14 to 16) that is connected and whose first
    // link leads to a physical IO card module; 0xFFFF when there is none.
    juce::uint16 cardBufferOf (XIO* point)
    {
        if (point == nullptr || point->XgetPointType() < 14 || point->XgetPointType() > 16 || ! point->XisConnected())
            return XIOBufferIDAllocator::XNO_ID;
        XConnectivityComponent* module = nullptr;
        int index = 0;
        if (point->XgetDirection() == XIO::XOUTPUT)
        {
            if (point->XgetOutputLinks().isEmpty() || point->XgetOutputLinks().getFirst() == nullptr)
                return XIOBufferIDAllocator::XNO_ID;
            auto* link = point->XgetOutputLinks().getFirst();
            module = link->XgetDestinationComponent();
            index = link->XgetDestinationIndex();
        }
        else
        {
            auto* link = point->XgetInputLink();
            if (link == nullptr)
                return XIOBufferIDAllocator::XNO_ID;
            module = link->XgetSourceComponent();
            index = link->XgetSourceIndex();
        }
        auto* card = dynamic_cast<XDSPModuleTraits*> (module);
        if (card == nullptr || ! XDSPModuleTraits::XisCard (card->XgetModuleKind()))
            return XIOBufferIDAllocator::XNO_ID;
        return card->XgetCardPointIOBuffer (index);
    }

    juce::uint16 reserved (XIOBufferIDAllocator* allocator, bool emptyInput)
    {
        if (allocator == nullptr)
            return XIOBufferIDAllocator::XNO_ID;
        return emptyInput ? allocator->XgetFirstReservedID() : allocator->XgetSecondReservedID();
    }
}

juce::uint16 XDSPCompilableComponent::XwriteNetlistData (XDSPBernowNetlist* netlist, bool remap, IdMap& audioMap,
                                                         IdMap& logicMap)
{
    if (netlist == nullptr)
    {
        logErrorDSPCompilableNetlist ("XDSPCompilableComponent::XwriteNetlistData: null netlist parameter");
        return 0;
    }
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr)
    {
        logErrorDSPCompilableNetlist ("XDSPCompilableComponent::XwriteNetlistData: Connot obtain module definition!");
        return 0;
    }
    const auto core = (juce::uint32) xcore;
    const auto write = [&] (int word) { netlist->XwriteBinaryDataArray (core, (juce::uint16) word); };

    const bool physical = definition->XisPhysicalIO();
    write (definition->XgetID());
    write (physical && definition->XisSignalSource() ? xnumOutputs : xnumInputs);
    write (physical && definition->XisSignalOutput() ? xnumInputs : xnumOutputs);
    write (xbandCount);

    const auto bufferWord = [&] (XCompilableIO& point, int type)
    {
        int id = point.XgetIOBuffer();
        if (remap && id >= 4096)
        {
            auto& map = type == 0 ? audioMap : logicMap;
            id = map.contains (id) ? map[id] : 0;
        }
        if (type != 0)
            id |= logicBit;
        return id;
    };

    auto* audio = XUniqueAudioIOBufferID::XgetCurrent();
    auto* logic = XUniqueLogicIOBufferID::XgetCurrent();
    const bool zuv = definition->XisZUVNetworkIO();
    const bool network = definition->XisNetworkIO();

    // The physical word before (outputs) or after (inputs) a point of group 1.
    const auto physicalWord = [&] (bool input, int type, int n, int r)
    {
        if (xdspType == 0)
        {
            if (type == 0)
            {
                if (audio == nullptr)
                    write (XIOBufferIDAllocator::XNO_ID);
                else if (input)
                    write (network ? audio->XgetNextNetworkOutputID() : audio->XgetNextAnalogOutputID());
                else
                    write (network ? audio->XgetNextNetworkInputID() : audio->XgetNextAnalogInputID());
            }
            else
            {
                const int id = logic == nullptr ? XIOBufferIDAllocator::XNO_ID
                             : input            ? logic->XgetNextLogicOutputID()
                                                : logic->XgetNextLogicInputID();
                write (id | logicBit);
            }
            return;
        }
        if (xdspType == 1)
        {
            if (zuv)
            {
                write ((type == 6 ? XZUV_FIRST_CONTROL : XZUV_FIRST_AUDIO) + r);
                return;
            }
            auto* paired = input ? XgetOutputPoint (n) : XgetInputPoint (n);
            const auto card = cardBufferOf (paired);
            int id = card;
            if (card == XIOBufferIDAllocator::XNO_ID)
                id = type == 0 ? reserved (audio, ! input) : reserved (logic, ! input);
            write (type == 0 ? id : (id | logicBit));
            return;
        }
        logErrorDSPCompilableNetlist ("XDSPCompilableComponent::XwriteNetlistData: Invalid DSP device Type:" + juce::String (xdspType));
    };

    int inputCursor = 0, outputCursor = 0;
    for (int g = 0; g < 4; ++g)
    {
        if (! definition->XhasIOGroup (g))
            continue;
        const int repeats = g == 1 ? xmoduleInputs : g == 2 ? xmoduleOutputs : 1;
        for (int r = 0; r < repeats; ++r)
        {
            for (int type : pointTypes)
            {
                if (! definition->XhasIOType (type))
                    continue;
                for (int k = 0; k < definition->XgetIOCount (g, type, XIO::XINPUT); ++k)
                {
                    const int n = inputCursor++;
                    auto* point = xasPoint (XgetInputPoint (n));
                    if (point != nullptr && point->XgetPointType() == type)
                        write (bufferWord (*point, type));
                    else
                        logErrorDSPCompilableNetlist ("XDSPCompilableComponent::XwriteNetlistData: unmatch Input point type:" + juce::String (type));
                    if (g == 1 && physical)
                        physicalWord (true, type, n, r);
                }
            }
            for (int type : pointTypes)
            {
                if (! definition->XhasIOType (type))
                    continue;
                for (int k = 0; k < definition->XgetIOCount (g, type, XIO::XOUTPUT); ++k)
                {
                    const int n = outputCursor++;
                    if (g == 1 && physical)
                        physicalWord (false, type, n, r);
                    auto* point = xasPoint (XgetOutputPoint (n));
                    if (point != nullptr && point->XgetPointType() == type)
                        write (bufferWord (*point, type));
                    else
                        logErrorDSPCompilableNetlist ("XDSPCompilableComponent::XwriteNetlistData: unmatch Output point type:" + juce::String (type));
                }
            }
        }
    }
    if (netlist->XgetNetlistPos (core) % 4 != 0)
        write (0);
    return netlist->XgetNetlistPos (core);
}
