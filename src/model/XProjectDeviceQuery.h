#pragma once
#include "core/Juce.h"

class XBaseObject;

// What the network-view wiring asks of the object that owns a point: whether
// it is a project device and, if so, which network device it is mapped to.
// The device model, which sits above this folder, answers by registering its
// query once (devices/XBaseDevice does so); until then no object is a
// project device.
struct XProjectDeviceQuery
{
    // The mapping of a project device: the mapped 64-bit device id (0 when
    // not mapped) and NAME of the mapped physical device's identity record
    // (empty when not mapped).
    struct XMapping
    {
        juce::uint64 deviceId = 0;
        juce::String deviceName;
    };

    // True when the object is a project device; then fills the mapping.
    using XQuery = bool (*) (XBaseObject* object, XMapping& mapping);

    static void XsetQuery (XQuery query);
    // False (mapping untouched) for null, for an object of another kind, and
    // while no query is registered.
    static bool XqueryProjectDevice (XBaseObject* object, XMapping& mapping);
};
