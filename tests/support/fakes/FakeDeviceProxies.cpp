/*
 * Builds a Dante device record by wrapping attribute text in a DEVICE_DANTE element and loading
 * it.
 */
#include "support/fakes/FakeDeviceProxies.h"
#include "records/XDanteDeviceID.h"

namespace morixtest::fakes
{
    XDanteDeviceID* makeDanteRecord (const juce::String& attributes)
    {
        auto* record = new XDanteDeviceID();
        // Text that does not parse leaves the record as constructed; the result is not null.
        if (auto element = juce::parseXML ("<DEVICE_DANTE " + attributes + "/>"))
            record->XloadXML (*element);
        return record;
    }
}
