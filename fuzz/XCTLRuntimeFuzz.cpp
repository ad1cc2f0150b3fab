// The run-time operations of control-logic blocks, driven through the engine
// harness: each input picks a block kind and its channel count, then runs a
// program of parameter writes (any channel, aux, parameter and text), input
// values of the block's point types (or of another type), clock steps and
// engine cycles. The harness compiles the block with a driver and a sink, so
// every input and output has a buffer of its own. The blocks are those of
// the embedded library; the module kinds add their ids to the list below as
// they are built. The operation byte 127 is the second input: arbitrary bytes
// handed to a network block's reception path as a datagram (UDP blocks), a
// chunk read on a server connection (TCP server) or a chunk delivered to the
// client (TCP client), as their transport threads would.
#include "XCTLFuzzSetUp.h"
#include "controllogic/XCTLFeedbackModuleComponent.h"
#include "controllogic/XCTLIOModuleComponent.h"
#include "controllogic/modules/XCTLTCPNetworkComponents.h"
#include "controllogic/modules/XCTLUDPNetworkComponents.h"
#include "core/app/XClock.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityText.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLEngineHarness.h"
#include "support/ctl/XCTLTestRows.h"
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
    const int kinds[] = {
        800100, 800101, 800103, 800600, 800005,
        // IO bridges, UI and script, feedback and storage, logic
        800000, 800001, 800006, 800700, 800701, 800702, 800703, 800800, 800601, 800602, 800603, 800604, 800605,
        800102, 800104, 800105, 800106, 800107, 800108,
        // convertors and numeric blocks
        800501, 800502, 800503, 800504, 800505, 800506, 800507, 800508, 800300, 800301, 800302,
        800303, 800304, 800305, 800306, 800307, 800309, 800311, 800312, 800313, 800314,
        // byte-stream shaping and flow blocks, network blocks (no port or address is stored, so no socket opens)
        800400, 800401, 800402, 800403, 800404, 800405, 800406, 800407, 800408, 800409,
        800002, 800003, 800004, 800007,
    };
    std::atomic<juce::int64> now { 1000000 };

    // Hands the bytes to the block's reception path; nothing for other blocks.
    void deliver (XCTLCompilableComponent& module, juce::MemoryBlock data, int length, int status)
    {
        bool handled = true;
        if (auto* udpIn = dynamic_cast<XCTLBUDPIN_CComponent*> (&module))
            udpIn->XudpMessageHandler (data, length, handled);
        else if (auto* udpInOut = dynamic_cast<XCTLBUDPIO_CComponent*> (&module))
            udpInOut->XudpMessageHandler (data, length, handled);
        else if (auto* tcpIn = dynamic_cast<XCTLBTCPIN_CComponent*> (&module))
        {
            juce::MemoryBlock reply;
            int replyLength = 1;
            tcpIn->XtcpMessageHandler (status, data, length, reply, replyLength, handled);
        }
        else if (auto* tcpOut = dynamic_cast<XCTLBTCPOUTCComponent*> (&module))
            tcpOut->XgenericMessageHandler (status % 2, "127.0.0.1", 1, static_cast<const juce::uint8*> (data.getData()),
                                            juce::jmin (length, (int) data.getSize()));
    }

    void setUp()
    {
        XsetUpControlLogicFuzzProcess (true);
        XClock::Hooks hooks;
        hooks.millisecondCounter = [] { return now.load(); };
        hooks.currentTime = [] { return juce::Time (now.load()); };
        hooks.sleep = [] (int ms) { now += ms; };
        XClock::XsetHooks (hooks);
    }

    struct Reader
    {
        const std::uint8_t* data;
        size_t size;
        size_t at = 0;
        bool done() const { return at >= size; }
        int byte() { return at < size ? data[at++] : 0; }
        juce::MemoryBlock bytes (int count)
        {
            juce::MemoryBlock block;
            while (count-- > 0 && ! done())
                block.append (&data[at++], 1);
            return block;
        }
    };

    juce::var valueOf (Reader& in, int pointType)
    {
        switch (pointType)
        {
            case 17: return (in.byte() & 1) != 0;
            case 18:
            {
                juce::int64 bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits = (bits << 8) | in.byte();
                double number = 0;
                std::memcpy (&number, &bits, sizeof number);
                return number;
            }
            case 19: return juce::var (in.bytes (in.byte() % 64));
            default:
            {
                const auto text = in.bytes (in.byte() % 16);
                return XUtilityText::XtextFromDeviceBytes (text.getData(), text.getSize());
            }
        }
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    Reader in { data, size };
    const int kind = kinds[(size_t) in.byte() % std::size (kinds)];
    const int channels = in.byte() % 70 - 1;   // -1: the definition's choice; up to 68
    morixtest::ctl::XCTLKindBench bench;
    if (! bench.build (kind, channels, -1))
        return 0;
    auto& module = *bench.module;
    morixtest::ctl::XCTLEngineHarness engine (*bench.document);
    juce::String errors;
    if (! engine.compile (errors))
        return 0;
    engine.initialise();
    for (int steps = 0; ! in.done() && steps < 256; ++steps)
    {
        const int operation = in.byte();
        if (operation == 127)
        {
            const int status = in.byte();
            const auto data = in.bytes (in.byte() * 4);
            // The length given may claim fewer bytes than the block holds, never more.
            const int length = (int) data.getSize() - (in.byte() % 4 == 0 ? juce::jmin (1, (int) data.getSize()) : 0);
            deliver (module, data, length, status);
            continue;
        }
        switch (operation % 5)
        {
            case 0:
            {
                const auto channel = (juce::uint8) in.byte();
                const auto aux = (juce::uint8) in.byte();
                const auto parameter = (juce::uint8) in.byte();
                const auto text = in.bytes (in.byte() % 24);
                engine.write (module, channel, aux, parameter, XUtilityText::XtextFromDeviceBytes (text.getData(), text.getSize()));
                break;
            }
            case 1:
            {
                const int inputs = module.XgetNumberOfInputs();
                if (inputs == 0)
                    break;
                const int index = in.byte() % inputs;
                auto* point = xasPoint (module.XgetInputPoint (index));
                const int type = (in.byte() % 8) == 0 ? 0 : (point != nullptr ? point->XgetPointType() : 17);
                engine.setInput (module, index, valueOf (in, type));
                break;
            }
            case 2:
                now += in.byte() * 97;
                break;
            case 3:
                engine.setBuffer (in.byte() % juce::jmax (1, engine.values.size()), valueOf (in, 17 + in.byte() % 3));
                break;
            default:
                engine.cycle();
                engine.takeReports();
                break;
        }
    }
    engine.cycle();
    engine.release();
    return 0;
}
