/*
 * Turns the stored values of module presets into display rows and merges them into one ordered
 * list. The build walks a preset's records, looks up each record's parameter in the module
 * definition, fills the record's display fields once and places it by binary search. The search
 * uses the same comparison that defines the order, so the list passed in must already be sorted
 * that way. The list holds plain pointers, so the presets must outlive its use.
 */
#include "model/XPresetValueDisplayList.h"
#include "definitions/XDSPModuleDefinition.h"

void XPresetValueDisplayList::XbuildPresetValueDisplayList (const XModulePreset& preset,
                                                            juce::Array<XModulePresetValue*>& list,
                                                            const juce::String* deviceText,
                                                            const juce::String* moduleText,
                                                            const XDSPModuleDefinition* definition)
{
    if (definition == nullptr)
        return;

    for (auto* record : preset.XgetValuesInMapOrder())
    {
        const auto& address = record->XgetAddress();
        const auto* parameter = definition->XgetParameterDefinition (address.XgetParameterNumber());
        if (parameter == nullptr)
            continue;

        // Decides only whether the record enters the list; a record that stays out still gets its
        // display fields below.
        const bool listed = parameter->XgetModuleType() != 1 && ! parameter->XisNotInPreset();

        if (! record->displayed)
        {
            record->deviceText = deviceText != nullptr ? std::optional<juce::String> (*deviceText) : std::nullopt;
            record->moduleText = moduleText != nullptr ? std::optional<juce::String> (*moduleText) : std::nullopt;
            record->displayed = true;
            record->channel = address.XgetChannelID();
            record->aux = definition->XisUseAux() ? (int) address.XgetAuxID() : -1;
            record->parameterName = parameter->XgetName();
            record->valueText = parameter->XgetValueText ((int) record->XgetValue()) + parameter->XgetUnit();
        }

        // The search covers the whole list, so rows from earlier calls mix with these by sort
        // order instead of staying in blocks.
        if (listed)
            list.insert (XfindPresetValueInsertPosition (list, record, list.size()), record);
    }
}

int XPresetValueDisplayList::XfindPresetValueInsertPosition (const juce::Array<XModulePresetValue*>& list,
                                                             const XModulePresetValue* record, int count)
{
    int lower = 0;
    int upper = juce::jlimit (0, list.size(), count);
    while (lower < upper)
    {
        const int middle = lower + (upper - lower) / 2;
        // A tie moves lower up. With keys 1, 3, 3, 5 and a new 3, middle 2 sets lower to 3, then
        // middle 3 sets upper to 3, and the result is 3, behind both equal rows.
        if (XcomparePresetValueDisplay (record, list.getUnchecked (middle)) < 0)
            upper = middle;
        else
            lower = middle + 1;
    }
    return lower;
}

int XPresetValueDisplayList::XcomparePresetValueDisplay (const XModulePresetValue* a, const XModulePresetValue* b)
{
    if (a == nullptr || b == nullptr || ! a->deviceText || ! b->deviceText || ! a->moduleText || ! b->moduleText)
        return 0;
    if (const int c = a->deviceText->compare (*b->deviceText); c != 0)
        return c;
    if (const int c = a->moduleText->compare (*b->moduleText); c != 0)
        return c;
    if (a->channel != b->channel)
        return a->channel < b->channel ? -1 : 1;
    // A module without aux carries -1 here and so sorts before aux 0.
    if (a->aux != b->aux)
        return a->aux < b->aux ? -1 : 1;
    const auto pa = a->XgetAddress().XgetParameterNumber();
    const auto pb = b->XgetAddress().XgetParameterNumber();
    return pa == pb ? 0 : (pa < pb ? -1 : 1);
}
