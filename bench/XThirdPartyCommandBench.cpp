// Raw 3rd-party commands: the 3rd-party service reads every 3rd-party
// parameter every few seconds and writes each value a control changes.
//   One write command with its value (decimal text) and checksum, plus one
//   reply checked against its pattern and its value read out, against
//   copying the same bytes (the least any sender must do).
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "BenchRatio.h"
#include <cstring>

namespace
{
    // "SET 00.00", a kind-1 checksum and a carriage return; replies
    // "VAL dd.dd" with the same framing.
    void fill (XDSP3rdPartyParameterID& id)
    {
        bool c = false;
        id.XsetReadEnable (true, c);
        id.XsetEndType (1, c);
        id.XsetValueFormat (1, c);
        id.XsetNumberOfDecimals (2, c);
        id.XsetCheckSumType (1, c);
        id.XsetCheckSumStart (10, c);
        id.XsetCheckSumLength (1, c);
        id.XsetWriteRawString ("SET 00.00 ", c);
        id.XsetWriteValueStart (5, c);
        id.XsetWriteValueLength (5, c);
        id.XsetReadResultRawString ("VAL 00.00 ", c);
        id.XsetReadResultValueStart (5, c);
        id.XsetReadResultValueLength (5, c);
    }

    juce::MemoryBlock replyFor (const XDSP3rdPartyParameterID& id)
    {
        juce::MemoryBlock reply ("VAL 12.34 \r", 11);
        reply[9] = 0;
        id.XcomputeChecksum (reply);
        return reply;
    }

    void WriteCommandAndReplyExtraction (benchmark::State& state)
    {
        XDSP3rdPartyParameterID id;
        fill (id);
        const auto reply = replyFor (id);
        juce::MemoryBlock command;
        int value = 0, next = 0;
        for (auto _ : state)
        {
            id.XgetWriteCommandWithValue (command, next++ % 10000);
            if (! id.XextractReadResultValue (reply, value))
                state.SkipWithError ("reply refused");
            benchmark::DoNotOptimize (command.getData());
            benchmark::DoNotOptimize (value);
        }
    }
    BENCHMARK (WriteCommandAndReplyExtraction);

    void CopyCommandAndReplyBytes (benchmark::State& state)
    {
        XDSP3rdPartyParameterID id;
        fill (id);
        const auto reply = replyFor (id);
        const auto& pattern = id.XgetWriteRawData();
        juce::MemoryBlock command, received;
        for (auto _ : state)
        {
            command.replaceAll (pattern.getData(), pattern.getSize());
            received.replaceAll (reply.getData(), reply.getSize());
            benchmark::DoNotOptimize (command.getData());
            benchmark::DoNotOptimize (received.getData());
        }
    }
    BENCHMARK (CopyCommandAndReplyBytes);
}

// A guide only: the ratio printed is what counts.
int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "WriteCommandAndReplyExtraction", "CopyCommandAndReplyBytes", 20.0 } });
}
