// Schematic-wide requests of XSchematicContainer: presets, values, 3rd-party
// entries and point labels, carried to the components in order A.
#include "core/util/XUtility.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "dsp/XDSP3rdPartyEntry.h"
#include "dsp/XDSPIOModuleComponent.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XIO.h"

namespace
{
    constexpr int kPresetLimit = 200;

    void logErrorSchematicContainerModules (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Range check for preset indexes: 0 to 199 pass, -1 and 200 do not. XcopyPreset and
    // XsetCurrentValueToPreset skip it and hand their indexes straight to the components.
    bool isPresetIndex (int index)
    {
        return index >= 0 && index < kPresetLimit;
    }
}

// Builds order A afresh on each call: system slots 2, 3, 4 and 1, then the children in their
// stored order. Empty slots and objects that are not DSP modules fail the cast and drop out, so
// callers need no null check. The array holds plain pointers and owns nothing.
juce::Array<XDSPModuleComponent*> XSchematicContainer::XgetComponentsInOrderA() const
{
    juce::Array<XDSPModuleComponent*> components;
    for (int id : { 2, 3, 4, 1 })
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (xsystemSlot (id)))
            components.add (module);
    for (auto* child : XgetChildren())
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            components.add (module);
    return components;
}

// The first match in order A wins, so a system component is found before a child with the same ID.
// Returns null when no component has the ID.
XDSPModuleComponent* XSchematicContainer::XfindComponentByID (juce::uint16 componentId) const
{
    for (auto* component : XgetComponentsInOrderA())
        if (component->XgetComponentID() == componentId)
            return component;
    return nullptr;
}

// --- presets and values ------------------------------------------------------------------------------

bool XSchematicContainer::XapplyPreset (int presetId)
{
    // Components that do not hold the preset are left as they are. An index out of range recalls
    // nothing, and the result is true in either case.
    for (auto* component : XgetComponentsInOrderA())
        if (isPresetIndex (presetId) && component->XhasPreset (presetId))
            component->XrecallPreset (presetId);
    return true;
}

// An index out of range deletes nothing and still returns true; the components are not asked
// beforehand whether they hold the preset.
bool XSchematicContainer::XremovePreset (int presetId)
{
    if (isPresetIndex (presetId))
        for (auto* component : XgetComponentsInOrderA())
            component->XdeletePreset (presetId);
    return true;
}

// Stops at the first component that refuses. Those earlier in order A have already made their
// copy, and nothing here takes it back.
bool XSchematicContainer::XcopyPreset (int sourceId, int targetId)
{
    for (auto* component : XgetComponentsInOrderA())
        if (! component->XcopyPreset (sourceId, targetId))
            return false;
    return true;
}

// As with XcopyPreset, the first refusal ends the loop and the components before it keep what they
// have stored.
bool XSchematicContainer::XsetCurrentValueToPreset (int presetId)
{
    for (auto* component : XgetComponentsInOrderA())
        if (! component->XsetCurrentValueToPreset (presetId))
            return false;
    return true;
}

// One holder is enough: the schematic has the preset as soon as any component in order A reports
// it.
bool XSchematicContainer::XhasPreset (int presetId)
{
    if (! isPresetIndex (presetId))
        return false;
    for (auto* component : XgetComponentsInOrderA())
        if (component->XhasPreset (presetId))
            return true;
    return false;
}

// One bit set is passed through all components and is not cleared here, so the caller decides what
// it holds at the start.
void XSchematicContainer::XmarkHeldPresets (std::bitset<XModulePreset::kNumPresets>& held)
{
    for (auto* component : XgetComponentsInOrderA())
        component->XmarkHeldPresets (held);
}

// All holders of the preset receive the same list, so their values follow order A. An index out of
// range leaves the list untouched.
void XSchematicContainer::XcollectPresetParameters (juce::Array<XModulePresetValue*>& list, int presetId,
                                                    const juce::String& device)
{
    if (! isPresetIndex (presetId))
        return;
    for (auto* component : XgetComponentsInOrderA())
        if (component->XhasPreset (presetId))
            component->XgetPresetValueList (list, presetId, device);
}

// Returns false when no component has the ID; otherwise the result is that of the component's own
// XsetPresetValue.
bool XSchematicContainer::XsetPresetValue (int presetId, juce::uint16 componentId, juce::uint8 moduleType,
                                           juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                           const juce::var& value)
{
    auto* component = XfindComponentByID (componentId);
    if (component == nullptr)
        return false;
    // A component that does not hold the preset yet is told to create an empty one before the
    // value is written, so the caller need not prepare it.
    if (! isPresetIndex (presetId) || ! component->XhasPreset (presetId))
        component->xcreateEmptyPreset (presetId);
    return component->XsetPresetValue (presetId, moduleType, channel, aux, parameter, value);
}

bool XSchematicContainer::XrebuildCurrentValueLists (juce::uint64 deviceId)
{
    for (auto* component : XgetComponentsInOrderA())
        component->xreGenerateCurrentValueList (false, true, deviceId);
    return true;
}

// The lookup goes through the base class by qualified name and not through order A. The ID is cut
// to 16 bits first, so 65537 looks for 1. On false the name is left unchanged.
bool XSchematicContainer::XgetModuleParameterName (int moduleCompId, int parameterNumber, juce::String& name)
{
    auto* module = dynamic_cast<XDSPModuleComponent*> (XDocumentContainer::XgetChildByCompID ((juce::uint16) moduleCompId));
    if (module == nullptr)
        return false;
    name = module->XgetParameterName (parameterNumber);
    return true;
}

// Uses the same lookup as XgetModuleParameterName. When it returns false, none of the output
// arguments has been written, so callers must test the result before using them.
bool XSchematicContainer::XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum,
                                                    double& minimum, int& rawMaximum, int& rawMinimum, juce::String& unit)
{
    auto* module = dynamic_cast<XDSPModuleComponent*> (XDocumentContainer::XgetChildByCompID ((juce::uint16) moduleCompId));
    if (module == nullptr)
        return false;
    module->XgetParameterRange (parameterNumber, maximum, minimum, rawMaximum, rawMinimum, unit);
    return true;
}

// --- 3rd-party entries --------------------------------------------------------------------------------------

bool XSchematicContainer::XaddThirdPartyControl (int key, juce::uint16 componentId, const juce::String& name,
                                                 XUniqueName& registry, int& count)
{
    // The registry and the count belong to the caller and are passed on by reference; with an
    // unknown component ID neither is touched.
    auto* component = XfindComponentByID (componentId);
    return component != nullptr && component->XaddThirdPartyControl (key, name, registry, count);
}

bool XSchematicContainer::XremoveThirdPartyControl (int key, juce::uint16 componentId, XUniqueName& registry, int& count)
{
    // ID 0 addresses every component in order A, and the result is then true whether or not one of
    // them had the key. Any other ID gives the answer of that single component.
    if (componentId == 0)
    {
        for (auto* component : XgetComponentsInOrderA())
            component->XremoveThirdPartyControl (key, registry, count);
        return true;
    }
    auto* component = XfindComponentByID (componentId);
    return component != nullptr && component->XremoveThirdPartyControl (key, registry, count);
}

void XSchematicContainer::XcollectThirdPartyControls (juce::Array<XDSP3rdPartyEntry*>& list, int& counter,
                                                      juce::uint16 deviceObjectId, const juce::String& deviceName)
{
    for (auto* component : XgetComponentsInOrderA())
        component->XcollectThirdPartyControls (list, counter, deviceObjectId, deviceName);
}

// Unlike the overload above, this one reads each component's own list and adds plain records by
// value, so the result does not depend on the lifetime of the components' entries.
void XSchematicContainer::XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list)
{
    for (auto* component : XgetComponentsInOrderA())
    {
        auto* entries = component->XgetThirdPartyList();
        if (entries == nullptr)
            continue;
        for (int key : entries->XgetKeys())
        {
            // A new record for each key keeps a name from carrying over from the previous one. The
            // component ID is stored beside the key so that each record also tells which component
            // it came from.
            XProjectThirdPartyControlEntry entry;
            entry.moduleCompId = component->XgetComponentID();
            entry.key = (juce::uint32) key;
            entries->XgetName (key, entry.name);
            list.add (entry);
        }
    }
}

void XSchematicContainer::XregisterThirdPartyNames (XUniqueName& registry)
{
    for (auto* component : XgetComponentsInOrderA())
        component->XregisterThirdPartyNames (registry);
}

// Adds to total without resetting it, so the caller sets the starting value and can sum several
// schematics.
void XSchematicContainer::XcountThirdPartyControls (int& total)
{
    for (auto* component : XgetComponentsInOrderA())
        if (auto* entries = component->XgetThirdPartyList())
            total += entries->XgetCount();
}

// A component may have no list or an empty one; neither counts. The search ends at the first list
// with an entry.
bool XSchematicContainer::XhasThirdPartyControls()
{
    for (auto* component : XgetComponentsInOrderA())
        if (auto* entries = component->XgetThirdPartyList(); entries != nullptr && entries->XgetCount() > 0)
            return true;
    return false;
}

// --- point labels ----------------------------------------------------------------------------------------------

void XSchematicContainer::XsetPhysicalIOCardModulePointLabel (int cardIndex, int direction, int pointIndex,
                                                              const juce::String& label)
{
    // Card labels exist for schematic type 1 and IO module labels for type 0; the wrong type is
    // logged and changes nothing.
    if (xdspType != 1)
    {
        logErrorSchematicContainerModules ("XSchematicContainer::XsetPhysicalIOCardModulePointLabel: Invalid Schematic type");
        return;
    }
    // Direction 0 (physical inputs) labels the outputs of a source card,
    // direction 1 (physical outputs) the inputs of any other.
    const auto label_ = [&] (XDSPPhysicalIOCardComponent& card, int index)
    {
        if (direction == 0 && card.XgetSignalDirection() == 1)
            card.XsetOutputPointLabel (index, label);
        else if (direction == 1 && card.XgetSignalDirection() != 1)
            card.XsetInputPointLabel (index, label);
    };
    for (auto* card : XgetCardModules())
    {
        if (card->XgetModuleKind() == XDSPModuleTraits::XModuleKind::XOTHER_CARD
            || card->XgetCardPointType() != cardIndex)
            continue;
        const int slot = card->XgetCardSlot();
        // Cards in slots 31 to 34 take the point index as it is, with no offset for their order.
        // The first one facing the right way gets the label and ends the search.
        if (slot >= 31 && slot <= 34)
        {
            if ((direction == 0 && card->XgetSignalDirection() == 1) || (direction == 1 && card->XgetSignalDirection() != 1))
            {
                label_ (*card, pointIndex);
                return;
            }
            continue;
        }
        // On other slots the points are numbered on across the cards of one type. With 8 points
        // per card, the card of order 2 covers 16 to 23, so point 19 becomes its own point 3.
        const int first = card->XgetTypeOrder() * card->XgetPointsPerCard();
        if (pointIndex < first || pointIndex >= first + card->XgetPointsPerCard())
            continue;
        // The two values run opposite ways: direction 0 needs a card with signal direction 1, so
        // equal values mean the card faces the wrong way.
        if (direction == card->XgetSignalDirection())
            continue;
        label_ (*card, pointIndex - first);
        return;
    }
}

void XSchematicContainer::XsetIOModulePointLabel (int cardIndex, int direction, int pointIndex, const juce::String& label)
{
    if (xdspType != 0)
    {
        logErrorSchematicContainerModules ("XSchematicContainer::XsetIOModulePointLabel: Invalid Schematic type");
        return;
    }
    for (auto* child : XgetChildren())
    {
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);
        if (module == nullptr || module->XgetIOKind() != cardIndex)
            continue;
        // The kind alone does not pick the module: a source is labelled on its outputs for
        // direction 0, any other on its inputs for direction 1. A mismatch moves on to the next
        // child.
        const bool source = module->XgetSignalSourceFlag() == 1;
        XIO* point = nullptr;
        if (direction == 0 && source)
            point = module->XgetOutputPoint (pointIndex);
        else if (direction == 1 && ! source)
            point = module->XgetInputPoint (pointIndex);
        else
            continue;
        // The first module of the right kind and direction ends the search even if it has no such
        // point; a change message goes out when a label was really set.
        if (point != nullptr)
        {
            point->XsetLabel (label);
            module->XsendChangeMessage();
        }
        return;
    }
}
