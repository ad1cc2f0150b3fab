#pragma once
#include "core/Juce.h"

// The schematic a DSP processor stores (the bytes of its Schematic.xml as
// the device handed them out) and a text kept with it, as a DSP proxy holds
// them after reading them from the device. The proxies of both families and
// the Corvindale processor keep one each; the physical device reads it to
// export the device's design.
//
//     copy.XsetData (bytes, size, "read at 10:02");
//     int length = 0;
//     if (const void* data = copy.XgetData (length)) ...
//
// Set by the proxy's online check and read on the message thread; one lock
// guards the block and the text. The pointer handed out stays valid until
// the next XsetData or XclearData.
class XDeviceSchematicCopy
{
public:
    // Replaces the block and the text (no bytes: no block).
    void XsetData (const void* data, size_t size, const juce::String& text)
    {
        const juce::ScopedLock sl (xlock);
        if (data != nullptr && size > 0)
            xdata.replaceAll (data, size);
        else
            xdata.reset();
        xtext = text;
    }
    void XclearData() { XsetData (nullptr, 0, {}); }

    // The bytes (null when there are none) and their length (0 then).
    const void* XgetData (int& length) const
    {
        const juce::ScopedLock sl (xlock);
        length = (int) xdata.getSize();
        return xdata.isEmpty() ? nullptr : xdata.getData();
    }
    juce::String XgetText() const
    {
        const juce::ScopedLock sl (xlock);
        return xtext;
    }

private:
    mutable juce::CriticalSection xlock;   // the block and the text
    juce::MemoryBlock xdata;
    juce::String xtext;
};
