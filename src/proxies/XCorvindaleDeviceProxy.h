#pragma once
#include "proxies/XDeviceProxy.h"
#include "proxies/XDeviceSchematicCopy.h"
#include <atomic>

class XObjectDefinition;

// The online proxy of a Corvindale (HTTP-controlled) device: a device proxy
// with the definition of its model, set by the proxy manager after creation.
class XCorvindaleDeviceProxy : public XDeviceProxy
{
public:
    explicit XCorvindaleDeviceProxy (XDeviceID* identity) : XDeviceProxy (identity) {}

    // Not owned; the definition libraries keep it. Null until set.
    void XsetDeviceDefinition (XObjectDefinition* definition) { xdefinition = definition; }
    XObjectDefinition* XgetDeviceDefinition() const { return xdefinition; }

private:
    XObjectDefinition* xdefinition = nullptr;
};

// The online proxy of a Corvindale DSP processor (object type 300016). It
// keeps the schematic it read from the device (with a text) and a 32-bit value.
class XCorvindaleDSPDeviceProxy : public XCorvindaleDeviceProxy
{
public:
    explicit XCorvindaleDSPDeviceProxy (XDeviceID* identity) : XCorvindaleDeviceProxy (identity) {}

    XDeviceSchematicCopy& XgetDeviceSchematic() { return xschematic; }
    const XDeviceSchematicCopy& XgetDeviceSchematic() const { return xschematic; }
    void XsetKeptValue (juce::int32 value) { xvalue = value; }
    juce::int32 XgetKeptValue() const { return xvalue.load(); }

private:
    XDeviceSchematicCopy xschematic;
    std::atomic<juce::int32> xvalue { 0 };
};
