#pragma once
#include "core/Juce.h"

class XUniqueAudioIOBufferID;
class XUniqueLogicIOBufferID;

// What the project asks of its control-logic schematic before a save (the
// control-logic subsystem's XControlSchematicContainer implements it).
class XProjectControlSchematicInterface
{
public:
    virtual ~XProjectControlSchematicInterface() = default;

    // Checks the control logic as its compile would, with the given
    // allocators current; on false the error code is 2 for an error and the
    // messages say why.
    virtual bool xpreCompileSchematic (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic, int& errorCode,
                                       juce::String& messages) = 0;
};
