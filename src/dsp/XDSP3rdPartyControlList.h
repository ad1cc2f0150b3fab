#pragma once
#include "core/object/XBaseObject.h"
#include "dsp/XDSP3rdPartyEntry.h"
#include <map>
#include <memory>

class XDSPBernow3rdPartyControlConfig;
class XDSPModuleDefinition;
class XUniqueName;

// The parameters of one DSP module published as 3rd-party controls (object
// id 230003, element DSP_3RDPARTY_LIST), keyed by their packed address. The
// list owns its entries.
//
// The device that holds the module keeps the name registry and the count of
// entries of all its modules; the operations that add, rename or remove an
// entry take both and keep them in step, so that a name is used once per
// device and the device stays within MAX_CONFIG entries:
//
//     if (module.XaddThirdPartyControl (key, "Zone 1 Gain", deviceNames, deviceCount)) ...
//
// Entries are kept, written and configured in increasing key order.
class XDSP3rdPartyControlList : public XBaseObject
{
public:
    static constexpr int XOBJECT_ID = 230003;
    static constexpr int XDEFAULT_MAX_CONFIG = 100;

    XDSP3rdPartyControlList();
    ~XDSP3rdPartyControlList() override;

    // MAX_CONFIG 100, no entries.
    void XobjectInitialize() override;
    // The target (a list) gets MAX_CONFIG and a copy of each entry.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // MAX_CONFIG (default 100) and every DSP_3RD_PARTY child (N and the
    // address); false when an entry cannot be added.
    bool XloadXML (const juce::XmlElement& element) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<DSP_3RDPARTY_LIST", the attributes, ">", one line per entry, "\n</DSP_3RDPARTY_LIST>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    // Takes the entry unless it is null or its key is held (then logged and
    // left to the caller). The count limit is not tested here.
    bool xaddConfig (std::unique_ptr<XDSP3rdPartyEntry>& entry);
    // Removes and deletes the entry (found by identity).
    bool xremoveConfig (XDSP3rdPartyEntry* entry);
    bool XaddConfigCopy (const XDSP3rdPartyEntry& entry);

    // Renames the entry of the key, or adds one when the device count is
    // below MAX_CONFIG; refused when the registry holds the name.
    bool XaddOrRenameConfig (int key, const juce::String& name, XUniqueName& registry, int& count);
    bool XremoveConfigByKey (int key, XUniqueName& registry, int& count);
    void XremoveAllConfigs (XUniqueName& registry, int& count);
    void XregisterNames (XUniqueName& registry) const;

    bool XgetName (int key, juce::String& name) const;
    bool XhasKey (int key) const;
    int XgetCount() const { return (int) xentries.size(); }
    bool XisEmpty() const { return XgetCount() <= 0; }
    int XgetMaxConfig() const { return xmaxConfig; }
    void XsetMaxConfig (int maximum) { xmaxConfig = maximum; }
    XDSP3rdPartyEntry* XgetEntry (int key) const;
    // The keys in increasing order.
    juce::Array<int> XgetKeys() const;

    // One configuration entry per list entry (bytes laid out as the record's
    // family wants them); false at the first entry refused, or without a
    // definition or record.
    bool XwriteConfigData (juce::uint16 moduleCompId, XDSPBernow3rdPartyControlConfig* config,
                           const XDSPModuleDefinition* definition);
    // Fills every entry's collected fields (numbered from counter + 1) and
    // inserts each into the sorted list after its equals.
    void XcollectConfigs (juce::Array<XDSP3rdPartyEntry*>& list, int& counter, juce::uint16 deviceObjectId,
                          const juce::String& deviceName, juce::uint16 moduleCompId, const juce::String& moduleName,
                          const XDSPModuleDefinition* definition);

protected:
    // Keyed by the unsigned packed address, so that the order is the key order.
    std::map<juce::uint32, std::unique_ptr<XDSP3rdPartyEntry>> xentries;
    int xmaxConfig = XDEFAULT_MAX_CONFIG;
};
