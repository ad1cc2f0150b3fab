#pragma once
#include "core/Juce.h"
#include <string>

// The target path: the text by which current-family devices name one
// parameter in their messages and in their control logic. A prefix chosen by
// the processor type ("/DSP/" for DSP modules, "/CTL/" for control-logic
// modules, "/D_B/" for raw DSP data blocks), then the module name, the module
// id and the four address bytes, separated by "/", numbers in unsigned
// decimal:
//
//     XcreateDSPParameterID (1, "LOGIC_01", 12, 3, 0, 1, 7) == "/CTL/LOGIC_01/12/3/0/1/7"
//
// The reverse is XDSPBernowParameterID::XparseTargetPath.

// Processor types of the current family.
enum XDSPProcessorType
{
    XDSP_PROCESSOR = 0,           // "/DSP/"
    XDSP_CONTROL_PROCESSOR = 1,   // "/CTL/"
    XDSP_DATA_BLOCK = 2           // "/D_B/"
};

// The prefix of a processor type; any value but 1 and 2 gives "/DSP/".
const juce::String& XgetTargetPathPrefix (int processorType);

juce::String XcreateDSPParameterID (int processorType, const juce::String& moduleName, juce::uint16 moduleId,
                                    juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter);

// Builds the target paths of one module's parameters. What comes before the
// channel (prefix, module name, module id, module type) is kept as bytes with
// its hash, so a path whose last three numbers changed costs only those: a
// current-family id's path is built again whenever the channel, aux or
// parameter number it stands for is walked.
class XDSPTargetPathBuilder
{
public:
    // The module the next paths are under.
    void XsetModule (int processorType, const juce::String& moduleName, juce::uint16 moduleId, juce::uint8 moduleType);
    // The path of a parameter of the module (XcreateDSPParameterID's text).
    juce::String Xbuild (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter);
    // The framework's String::hashCode64 of the path last built, from the
    // module part's kept hash and the bytes after it.
    juce::int64 XgetBuiltHash();

private:
    std::string xtext;             // the module part, then the last path's numbers
    size_t xmoduleBytes = 0;       // the module part's length in xtext
    juce::uint64 xmoduleHash = 0;
    bool xmoduleHashed = false;    // hashed when a hash is first asked for
};

