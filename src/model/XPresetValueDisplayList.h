#pragma once
#include "model/XModulePreset.h"

class XDSPModuleDefinition;

// The sorted list of preset values that the preset screens show: pointers to
// records that stay owned by their presets, ordered by device text, module
// text, channel, aux and parameter byte.
struct XPresetValueDisplayList
{
    XPresetValueDisplayList() = delete;

    // Appends the preset's listed values in order. Without a definition
    // nothing happens. A value is listed when its parameter definition exists,
    // its MODTYPE is not 1 and it is not NO_PRESET. A record not yet displayed
    // takes its display fields here (aux -1 when the module does not use aux;
    // value text = the parameter's value text followed by its UNIT); a
    // displayed record keeps those of its first listing. Null texts stay missing.
    static void XbuildPresetValueDisplayList (const XModulePreset& preset, juce::Array<XModulePresetValue*>& list,
                                              const juce::String* deviceText, const juce::String* moduleText,
                                              const XDSPModuleDefinition* definition);

    // Where the record goes among the first count elements: after every
    // element it does not order before, so equal elements keep their
    // insertion order.
    static int XfindPresetValueInsertPosition (const juce::Array<XModulePresetValue*>& list,
                                               const XModulePresetValue* record, int count);

    // Negative, 0 or positive: device text, module text (the framework's
    // text comparison), channel, aux, parameter byte (unsigned). A missing
    // record or a missing device or module text compares equal.
    static int XcomparePresetValueDisplay (const XModulePresetValue* a, const XModulePresetValue* b);
};
