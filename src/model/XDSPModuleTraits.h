#pragma once
#include "core/Juce.h"

// What the component model reads of the DSP modules and physical IO card
// modules of a DSP schematic (implemented by the DSP schematic's module
// classes): which kind of module an object is, for its fill colour and label
// in the drawing export, and which modules count as DSP module components.
class XDSPModuleTraits
{
public:
    enum class XModuleKind
    {
        XDSP_MODULE,            // a DSP module that is not a physical IO card
        XCOMPILABLE_MODULE,     // any other compilable DSP module class
        XAUDIO_CARD,
        XLOGIC_CARD,
        XCONTROL_CARD,
        XRELAY_OUTPUT_CARD,
        XSERIAL_CARD,
        XNETWORK_CARD,
        XNETWORK_LOGIC_CARD,
        XNETWORK_CONTROL_CARD,
        XOTHER_CARD             // any other physical IO card module
    };

    virtual ~XDSPModuleTraits() = default;

    virtual XModuleKind XgetModuleKind() const = 0;
    // True for the class that the schematic's module count counts.
    virtual bool XisDSPModuleComponent() const = 0;

    // Physical IO cards: the slot, the input flag and, for audio cards, the
    // audio kind (0, 1, 2 or other).
    virtual int XgetCardSlot() const { return 0; }
    virtual bool XisCardInput() const { return false; }
    virtual int XgetCardAudioKind() const { return 0; }
    // The integer flag the card's module definition answers (0 or 1; 99 when
    // the definition is not a DSP module definition).
    virtual int XgetCardDefinitionFlag() const { return 99; }
    // Physical IO cards: the IO-buffer id of the physical point at an index
    // (the compile's links ask it); 0xFFFF when the card has none.
    virtual juce::uint16 XgetCardPointIOBuffer (int /*pointIndex*/) const { return 0xFFFF; }

    // False when the module's element said INVALID="TRUE".
    virtual bool XisModuleValid() const { return true; }

    static bool XisCard (XModuleKind kind)
    {
        return kind != XModuleKind::XDSP_MODULE && kind != XModuleKind::XCOMPILABLE_MODULE;
    }
};
