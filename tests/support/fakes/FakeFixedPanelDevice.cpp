/*
 * Walks a control-config element depth first and files one proxy per distinct parameter key, each
 * already marked as holding the value chosen for it. proxyOf later finds a proxy through the
 * shared XDSPProxyManager by the same device id and packed key, while handedCount and clearRecords
 * go over the pointers gathered in filed.
 */
#include "support/fakes/FakeFixedPanelDevice.h"
#include "records/XDSPBernowParameterID.h"
#include <memory>

namespace morixtest::fakes
{
    namespace
    {
        void forEachControl (const juce::XmlElement& element, const std::function<void (const juce::XmlElement&)>& visit)
        {
            if (element.hasTagName ("DSP_CONTROL"))
                visit (element);
            for (auto* child : element.getChildIterator())
                forEachControl (*child, visit);
        }
    }

    FakeFixedPanelDevice::FakeFixedPanelDevice (juce::int64 deviceId, const juce::XmlElement& definition,
                                                ValueOf valueOf, DataTypeOf dataTypeOf)
        : id (deviceId)
    {
        forEachControl (definition, [&] (const juce::XmlElement& control)
        {
            XDSPControlEntry entry;
            entry.XloadXML (&control);
            std::unique_ptr<XDSPBernowParameterID> parameterId (entry.XcreateParameterIDForDevice (id));
            // The lookup comes before valueOf, so for a repeated parameter the first element in
            // document order decides the value and filed gets no second pointer.
            if (XDSPProxyManager::getInstance().XfindDSPProxy (id, parameterId->XgetPackedID()) != nullptr)
                return;   // two elements of one parameter share its proxy
            const auto value = valueOf (entry);
            auto* proxy = scope.addBernow (id, *parameterId, value, dataTypeOf ? dataTypeOf (entry) : 0);
            // Read from the device already, as a shown control's proxy is.
            proxy->deviceValue = value;
            proxy->XsetValueReceived();
            filed.push_back (proxy);
        });
    }

    FakeDSPBernowProxy* FakeFixedPanelDevice::proxyOf (XDSPControlEntry& entry) const
    {
        const auto previous = entry.XgetDeviceID();
        std::unique_ptr<XDSPBernowParameterID> parameterId (entry.XcreateParameterIDForDevice (id));
        auto* proxy = XDSPProxyManager::getInstance().XfindDSPProxy (id, parameterId->XgetPackedID());
        // Made for its effect on the entry, not for its result: the call above was given this
        // device's id, so it is repeated with the id read beforehand. A caller's entry thus keeps
        // addressing its own device.
        std::unique_ptr<XDSPBernowParameterID> restore (entry.XcreateParameterIDForDevice (previous));
        return dynamic_cast<FakeDSPBernowProxy*> (proxy);
    }

    int FakeFixedPanelDevice::handedCount() const
    {
        int count = 0;
        for (auto* proxy : filed)
            count += (int) proxy->handedValues().size();
        return count;
    }

    void FakeFixedPanelDevice::clearRecords()
    {
        for (auto* proxy : filed)
            proxy->clearRecords();
    }
}
