/*
 * Gives page and device tests controls bound directly to parameter ids, and a site writer that
 * records calls instead of producing a web site. The controls note the arguments of mapping and
 * record writing before acting on them, so a test sees refused calls too. The writer hooks are
 * static on the device class and therefore affect every device while a FakeWebSiteWriter exists.
 */
#include "support/fakes/FakeControlPanels.h"
#include "core/util/XUtility.h"
#include "panels/web/XWebSite.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XHalvorinMiniPanelConfig.h"

namespace morixtest::fakes
{
    // Adds one parameter id per device, in list order, to those already held; an empty list
    // changes just the binding kind.
    void FakePanelControl::bindOwnDSP (std::initializer_list<juce::int64> deviceIds, int dspType)
    {
        xbindingKind = XKIND_OWN_DSP;
        for (auto device : deviceIds)
        {
            auto id = std::make_unique<XDSPBernowParameterID>();
            id->XsetDSPType (dspType);
            id->XsetDevicePhysicalID (device);
            xappendParameterID (std::move (id));
        }
    }

    void FakePanelControl::bindGeneric (int kind, int protocolId, juce::uint16 componentId, const juce::String& uiObjectName)
    {
        xbindingKind = kind;
        auto id = std::make_unique<XDSPGenericParameterID>();
        id->XsetProtocolID (protocolId);
        id->XsetDevicePermID (componentId);
        if (uiObjectName.isNotEmpty())
            id->XaddKeyStringValue (uiObjectName);
        // The control owns the id after the move; the cache is a plain pointer to it and follows
        // the latest call.
        xgenericCache = static_cast<XDSPGenericParameterID*> (xappendParameterID (std::move (id)));
    }

    void FakePanelControl::XmapDeviceIDs (juce::HashMap<int, juce::int64>* componentToDevice,
                                          juce::HashMap<int, juce::int64>* deviceList,
                                          juce::HashMap<int, XDSPGenericParameterID*>* genericTable,
                                          juce::HashMap<int, int>* dspTypeTable)
    {
        // Copied before the base runs, so it shows the table as passed in; a null table is
        // recorded as an empty map, the same as an empty one.
        std::map<int, juce::int64> seen;
        if (componentToDevice != nullptr)
            for (juce::HashMap<int, juce::int64>::Iterator it (*componentToDevice); it.next();)
                seen[it.getKey()] = it.getValue();
        mappedWith.push_back (seen);
        XControlBaseComponent::XmapDeviceIDs (componentToDevice, deviceList, genericTable, dspTypeTable);
    }

    bool FakePanelControl::XwritePanelControlRecords (XHalvorinMiniPanelConfig& buffer, const juce::Array<juce::int64>& deviceKeys)
    {
        // Noted ahead of the refusal check, so refused and full-buffer attempts appear as well.
        recordKeys.push_back (deviceKeys);
        if (refuseRecords || buffer.XisPanelDataFull())
            return false;
        // The pair goes into the current record, which XnextRecord then closes; its result becomes
        // the answer.
        buffer.XsetRecordValuePair ((juce::uint32) XgetComponentID(), 0);
        return buffer.XnextRecord();
    }

    FakeWebSiteWriter::FakeWebSiteWriter()
    {
        // Both callbacks capture this, so the object must stay at its address until the destructor
        // installs another writer.
        XHalvorinSMDevice::XsetWebSiteWriter (
            [this] (const XBaseDevice::XDeviceTargets&, XBaseObject* project, const XBaseDevice::XDeviceTargets&,
                    const XBaseDevice::XDeviceTypes&, const XBaseDevice::XGenericRecords&, const juce::Array<XBaseObject*>& pages,
                    int& status, juce::String& errorText)
            {
                // Compile entries carry the project and no name or configs; push entries carry the
                // name and configs and a null project.
                compiles.push_back ({ {}, pages.size(), project, nullptr, nullptr });
                if (compilePasses)
                    return true;
                // Status and error text are touched on failure alone; a passing compile leaves the
                // caller's values as they were.
                status = 2;
                errorText << "\nError compiling web control page.";
                return false;
            },
            [this] (XPhysicalDevice*, const juce::String& name, const juce::Array<XBaseObject*>& pages,
                    XHalvorinWebFileListConfig* files, XHalvorinPanelImageConfig* images,
                    juce::Array<XProjectPhysicalDeviceInterface*>&, juce::String& errorText)
            {
                pushes.push_back ({ name, pages.size(), nullptr, files, images });
                if (! pushPasses)
                    errorText << "upload refused\n";
                return pushPasses;
            });
    }

    FakeWebSiteWriter::~FakeWebSiteWriter()
    {
        // Replaces the callbacks that point into this object before it goes away.
        XWebSite::XinstallSiteWriter();
    }
}

