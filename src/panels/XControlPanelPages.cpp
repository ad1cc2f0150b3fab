/*
 * Supplies the four page classes that differ by the kind their constructors hand to the shared
 * container base, and registers them with the object factory during static initialisation. Only
 * the mini page adds behaviour here: it loads itself from an embedded resource and fills a panel
 * record buffer. Filling walks the children in their stored order, so that order decides the order
 * of the records. Each control has its ids mapped before it writes, and the first refusal ends the
 * run.
 */
#include "panels/XControlPanelPages.h"
#include "core/object/XObjectFactory.h"
#include "panels/XControlBaseComponent.h"
#include "panels/pages/XControlPanelKinds.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include "text/XLocalisedText.h"

namespace
{
    using F = XObjectFactory;
    // The terms are joined with &&, so a registration that answers false keeps the later classes
    // from being registered.
    const bool registeredControlPanelPages = F::XregisterClass<XControlPanelTouchContainer> (XClassKey::XControlPanelTouchContainer)
                            && F::XregisterClass<XControlPanelPCContainer> (XClassKey::XControlPanelPCContainer)
                            && F::XregisterClass<XControlPanelWebContainer> (XClassKey::XControlPanelWebContainer)
                            && F::XregisterClass<XControlPanelMiniContainer> (XClassKey::XControlPanelMiniContainer);

    enum Message { INTERNAL_ERROR = 71, MINI_RECORD_FAILED = 76 };
}

XControlPanelTouchContainer::XControlPanelTouchContainer() : XControlPanelContainer (XControlPanelKinds::touch)
{
    // Gives the registration constant a use; the call itself does nothing at run time.
    juce::ignoreUnused (registeredControlPanelPages);
}

XControlPanelPCContainer::XControlPanelPCContainer() : XControlPanelContainer (XControlPanelKinds::pc) {}
XControlPanelWebContainer::XControlPanelWebContainer() : XControlPanelContainer (XControlPanelKinds::web) {}
XControlPanelMiniContainer::XControlPanelMiniContainer() : XControlPanelContainer (XControlPanelKinds::mini) {}

bool XControlPanelMiniContainer::XloadContainerXMLFromResource (const juce::String& resourceName)
{
    return xloadFromResource (resourceName);
}

bool XControlPanelMiniContainer::XfillHardwarePanelBuffer (juce::HashMap<int, juce::int64>* componentToDevice,
                                                           juce::HashMap<int, juce::int64>* deviceList,
                                                           juce::HashMap<int, XDSPGenericParameterID*>* genericTable,
                                                           juce::HashMap<int, int>* dspTypeTable, XHalvorinMiniPanelConfig* buffer,
                                                           int& status, juce::String& errorText)
{
    if (buffer == nullptr)
    {
        status = 2;
        errorText << XgetMessageText (INTERNAL_ERROR) << "MINI0001" << "\n";
        return false;
    }

    // Two components on the same device give one key. Without a device list the array stays empty
    // and the controls are still asked to write. The key order is that of the hash map's iterator,
    // not the order of insertion.
    juce::Array<juce::int64> keys;
    if (deviceList != nullptr)
        for (juce::HashMap<int, juce::int64>::Iterator it (*deviceList); it.next();)
            keys.addIfNotAlreadyThere (it.getValue());

    buffer->XclearPanelData();
    // A control met after the buffer is full is refused too: a panel that
    // silently lacks a control must not compile.
    for (auto* child : XgetChildren())
    {
        // A child must be both a record writer and a base component; one that fails either cast is
        // skipped and does not make the fill fail.
        auto* hardware = dynamic_cast<XHardwarePanelControl*> (child);
        auto* control = dynamic_cast<XControlBaseComponent*> (child);
        if (hardware == nullptr || control == nullptr)
            continue;
        control->XmapDeviceIDs (componentToDevice, deviceList, genericTable, dspTypeTable);
        if (! hardware->XwritePanelControlRecords (*buffer, keys))
        {
            // Records of the children before this one stay in the buffer, so its content counts
            // only when the method returns true.
            status = 2;
            errorText << XgetMessageText (MINI_RECORD_FAILED) << "\n";
            return false;
        }
    }
    return true;
}
