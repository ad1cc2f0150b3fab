#pragma once
#include "BuilderFixture.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericMessageDescription.h"
#include "protocols/generic/XGenericParamDefinition.h"

// A small protocol for the message rows: key parameters 0 "Zone" (unsigned
// 8 bit, default 7) and 1 "Source" (signed 32 bit, default 300), device
// parameter 0 "Unit", string table 3, and a test parameter id holding the
// key defaults.
class BuilderProtocolFixture : public BuilderFixture
{
protected:
    BuilderProtocolFixture()
    {
        keys.add (definition ("KEY_PARAM_ID", 0, 2, "Zone", "7"));
        keys.add (definition ("KEY_PARAM_ID", 1, 8, "Source", "300"));
        devices.add (definition ("DEVICE_PARAM_ID", 0, 2, "Unit", "1"));
        for (auto* d : keys)
            d->XappendDefaultTo (testId.XgetKeyValues());
        for (auto* d : devices)
            d->XappendDefaultTo (testId.XgetDeviceValues());
    }

    XGenericParamDefinition* definition (const char* tag, int id, int type, const juce::String& name,
                                         const juce::String& value)
    {
        auto xml = juce::parseXML (juce::String ("<") + tag + " ID=\"" + juce::String (id) + "\" PARAM_ID_D_TYPE=\""
                                   + juce::String (type) + "\" NAME=\"" + name + "\" DEFAULT=\"" + value + "\"/>");
        auto* d = owned.add (new XGenericParamDefinition());
        d->XloadXML (*xml);
        return d;
    }

    // A message from its MSG text.
    static std::unique_ptr<XGenericMessageDescription> message (const juce::String& xml)
    {
        auto element = juce::parseXML (xml);
        auto m = std::make_unique<XGenericMessageDescription>();
        m->XloadXML (*element);
        return m;
    }

    juce::OwnedArray<XGenericParamDefinition> owned;
    juce::Array<XGenericParamDefinition*> keys, devices;
    juce::Array<int> keyNumbers { 0, 1 }, deviceNumbers { 0 }, tables { 3 };
    XDSPGenericParameterID testId;
};
