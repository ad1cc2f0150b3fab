#pragma once
#include "core/Juce.h"

class XDeviceProxy;

// The guard of a proxy's identity record for the fields that proxy workers
// rewrite while the screens show them: the copy of a newer record (model
// name, card ids and versions, sampling rate), the card ids filled from the
// model's table and the resource readings. Writers hold it for the write,
// the screens for a copy; nothing else is locked or waited for while it is
// held, so it never takes part in a lock order.
//
//     {
//         const juce::ScopedLock copy (XgetRecordGuard (*proxy));
//         version = record->XgetCardVersion (slot);
//     }
//
// A proxy's guard is one of a fixed set of locks chosen by the proxy's
// address: the same proxy always gets the same lock, so it needs no storage
// of its own and lives as long as the process. Any thread.
juce::CriticalSection& XgetRecordGuard (const XDeviceProxy& proxy);
