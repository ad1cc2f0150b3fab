// The nine card kinds of XDSPPhysicalIOCardComponent and their registration.
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "model/XCompilableComponent.h"

namespace
{
    using K = XClassKey;
    // The chain stops at the first registration that returns false, so the kinds listed after it
    // would stay unregistered. The flag exists to run these calls during static initialisation.
    const bool registeredDSPPhysicalIOCards =
        XObjectFactory::XregisterClass<XDSPAudioPhysicalIOCardComponent> (K::XDSPAudioPhysicalIOCardComponent)
        && XObjectFactory::XregisterClass<XDSPLogicPhysicalIOCardComponent> (K::XDSPLogicPhysicalIOCardComponent)
        && XObjectFactory::XregisterClass<XDSPControlPhysicalIOCardComponent> (K::XDSPControlPhysicalIOCardComponent)
        && XObjectFactory::XregisterClass<XDSPRelayPhysicalOutputCardComponent> (K::XDSPRelayPhysicalOutputCardComponent)
        && XObjectFactory::XregisterClass<XDSPSerialPhysicalIOCardComponent> (K::XDSPSerialPhysicalIOCardComponent)
        && XObjectFactory::XregisterClass<XDSPNetworkPhysicalIOCardComponent> (K::XDSPNetworkPhysicalIOCardComponent)
        && XObjectFactory::XregisterClass<XDSPNetworkLogicPhysicalIOCardComponent> (
            K::XDSPNetworkLogicPhysicalIOCardComponent)
        && XObjectFactory::XregisterClass<XDSPNetworkControlPhysicalIOCardComponent> (
            K::XDSPNetworkControlPhysicalIOCardComponent)
        && XObjectFactory::XregisterClass<XDSPTriggerActionIOCardComponent> (K::XDSPTriggerActionIOCardComponent);

    // Buffer ids are 16-bit: every rule wraps modulo 65536.
    juce::uint16 wrapped (int value)
    {
        // Masking keeps the low 16 bits, also for negative sums: 65540 becomes 4 and -1 becomes
        // 65535.
        return (juce::uint16) (value & 0xFFFF);
    }
}

// --- audio ------------------------------------------------------------------------------------------

XDSPAudioPhysicalIOCardComponent::XDSPAudioPhysicalIOCardComponent()
{
    juce::ignoreUnused (registeredDSPPhysicalIOCards);
    xcardPointType = 4;
}

// The kind follows from xobjectID, so the id must be set before this runs. It is derived ahead of
// the base call, so that code which runs inside that call and reads the kind, as xmoduleName does,
// finds the right one.
void XDSPAudioPhysicalIOCardComponent::XobjectInitialize()
{
    switch (xobjectID)
    {
        case 65514: case 65515: xaudioKind = 1; break;
        case 65512: case 65513: xaudioKind = 2; break;
        default: xaudioKind = 0; break;
    }
    XDSPPhysicalIOCardComponent::XobjectInitialize();
}

void XDSPAudioPhysicalIOCardComponent::XobjectClone (XBaseObject* target, bool deep)
{
    // The base copies first, and the kind follows only when the target is an audio card too;
    // another target keeps just what the base gave it.
    XDSPPhysicalIOCardComponent::XobjectClone (target, deep);
    if (auto* other = dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (target))
        other->xaudioKind = xaudioKind;
}

juce::String XDSPAudioPhysicalIOCardComponent::xlabelFor (bool input) const
{
    // The label goes by the object id and not by xaudioKind. An id outside the three pairs
    // therefore gets the neutral text here, although XobjectInitialize gives it kind 0, which
    // xmoduleName calls analog.
    switch (xobjectID)
    {
        case 65526: case 65527: return input ? "Analog In" : "Analog Out";
        case 65514: case 65515: return input ? "AES/EBU In" : "AES/EBU Out";
        case 65512: case 65513: return input ? "USB In" : "USB Out";
        default: return input ? "Input" : "Output";
    }
}

juce::String XDSPAudioPhysicalIOCardComponent::xmoduleName() const
{
    // Kind 2 in slot 3 gives "USB Card S3". The bare "Card S" covers kinds other than 0 to 2,
    // which XobjectInitialize does not produce.
    const char* prefix = xaudioKind == 0 ? "Analog Audio Card S" : xaudioKind == 1 ? "AES/EBU Card S"
                       : xaudioKind == 2 ? "USB Card S" : "Card S";
    return prefix + juce::String (xslot);
}

juce::uint16 XDSPAudioPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int pointIndex) const
{
    // With base 100 and channel offset 8, point 2 gets buffer 110. The point index is not
    // range-checked, so the caller keeps it within the card.
    return wrapped (xbufferBase + xchannelOffset() + pointIndex);
}

void XDSPAudioPhysicalIOCardComponent::XrefreshChannelParameters()
{
    if (! xinputCard)
        return;
    // The card's channels start at the same offset as its buffers: with offset 8 and four inputs,
    // channels 8 to 11 are reset. Either linked component may be null and is then skipped.
    const int first = xchannelOffset();
    for (int channel = first; channel < first + XgetModuleInputCount(); ++channel)
    {
        if (xhardware != nullptr)
            xhardware->XresetCurrentValues (channel);
        if (xsystem != nullptr)
            xsystem->XresetCurrentValues (channel);
    }
}

// --- logic and control --------------------------------------------------------------------------------

XDSPLogicPhysicalIOCardComponent::XDSPLogicPhysicalIOCardComponent()
{
    xcardPointType = 5;
}

juce::uint16 XDSPLogicPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int pointIndex) const
{
    return wrapped (xbufferBase + xchannelOffset() + pointIndex);
}

void XDSPLogicPhysicalIOCardComponent::XrefreshChannelParameters()
{
    // The reverse of the audio card: here an input card has nothing to reset, and an output card
    // touches the hardware component only.
    if (! xinputCard)
        xresetChannels (xhardware);
}

XDSPControlPhysicalIOCardComponent::XDSPControlPhysicalIOCardComponent()
{
    xcardPointType = 8;
}

juce::uint16 XDSPControlPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int pointIndex) const
{
    return wrapped (xbufferBase + xchannelOffset() + pointIndex);
}

// --- relay and serial ----------------------------------------------------------------------------------

XDSPRelayPhysicalOutputCardComponent::XDSPRelayPhysicalOutputCardComponent()
{
    xcardPointType = 5;
}

juce::uint16 XDSPRelayPhysicalOutputCardComponent::XgetIOBufferForPhysicalPoint (int pointIndex) const
{
    // Slots count from 1 and take four buffers each, so point 1 in slot 3 is base + 9. A point
    // index above 3 would land in the next slot's range.
    return wrapped (xbufferBase + (xslot - 1) * 4 + pointIndex);
}

XDSPSerialPhysicalIOCardComponent::XDSPSerialPhysicalIOCardComponent()
{
    xcardPointType = 7;
}

juce::uint16 XDSPSerialPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int pointIndex) const
{
    return wrapped (xbufferBase + (xslot - 1) * 4 + pointIndex);
}

// --- network slots ---------------------------------------------------------------------------------------

juce::uint16 XDSPNetworkCardBase::XgetIOBufferForPhysicalPoint (int pointIndex) const
{
    // The slot plays no part, so xbufferBase alone keeps the buffers of different network cards
    // apart.
    return wrapped (xbufferBase + pointIndex);
}

XDSPNetworkPhysicalIOCardComponent::XDSPNetworkPhysicalIOCardComponent()
{
    xcardPointType = 2;
}

XDSPNetworkLogicPhysicalIOCardComponent::XDSPNetworkLogicPhysicalIOCardComponent()
{
    xcardPointType = 3;
}

XDSPNetworkControlPhysicalIOCardComponent::XDSPNetworkControlPhysicalIOCardComponent()
{
    xcardPointType = 7;
}

XDSPTriggerActionIOCardComponent::XDSPTriggerActionIOCardComponent()
{
    xcardPointType = 5;
}

bool XDSPTriggerActionIOCardComponent::XreConstructIOPointsFromDefinition()
{
    // The base rebuild comes first because the loop below starts at the input count as it stands
    // afterwards. Channels below that count keep their values; those from it up to XCPU_CHANNELS
    // are reset, whatever the rebuild returned.
    const bool rebuilt = XDSPNetworkCardBase::XreConstructIOPointsFromDefinition();
    if (! xinputCard && xcpu != nullptr)
        for (int channel = XgetModuleInputCount(); channel < XCPU_CHANNELS; ++channel)
            xcpu->XresetCurrentValues (channel);
    return rebuilt;
}

void XDSPTriggerActionIOCardComponent::XrefreshChannelParameters()
{
    // Unlike the rebuild, a refresh resets the whole CPU channel range, including the channels the
    // card uses.
    if (! xinputCard && xcpu != nullptr)
        for (int channel = 0; channel < XCPU_CHANNELS; ++channel)
            xcpu->XresetCurrentValues (channel);
}
