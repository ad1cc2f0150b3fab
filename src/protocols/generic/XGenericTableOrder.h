#pragma once
#include "core/Juce.h"

// Copies of the framework's integer-keyed maps that iterate in the order of
// their source. The map puts a new key in front of its slot's chain, so the
// target takes the source's slot count and the entries in the reverse of the
// source's order; a copy therefore writes its tables exactly as the source.
struct XGenericTableOrder
{
    XGenericTableOrder() = delete;

    // Empties the target, then sets every key to copyValue (source value).
    template <class Key, class Value, class Copy>
    static void XcopyMap (const juce::HashMap<Key, Value>& source, juce::HashMap<Key, Value>& target, Copy&& copyValue)
    {
        juce::Array<Key> keys;
        juce::Array<Value> values;
        for (typename juce::HashMap<Key, Value>::Iterator i (source); i.next();)
        {
            keys.add (i.getKey());
            values.add (i.getValue());
        }
        target.clear();
        if (target.getNumSlots() != source.getNumSlots())
            target.remapTable (source.getNumSlots());
        for (int i = keys.size(); --i >= 0;)
            target.set (keys[i], copyValue (values[i]));
    }

    template <class Key, class Value>
    static void XcopyMap (const juce::HashMap<Key, Value>& source, juce::HashMap<Key, Value>& target)
    {
        XcopyMap (source, target, [] (const Value& v) { return v; });
    }
};
