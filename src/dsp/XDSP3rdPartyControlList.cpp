/*
 * Keeps a DSP module's 3rd-party controls in a map ordered by packed address, saves and loads them
 * as XML, and turns them into processor configuration records or rows of a sorted overview.
 * Insertions pass through xaddConfig, which refuses null entries and held keys, so the loops that
 * save, remove or export can use each entry without a null test. The name registry and count
 * belong to the caller; XaddOrRenameConfig and the two removal methods that take them change them
 * along with the map. Loading and cloning touch neither, so XregisterNames has to enter those
 * names afterwards.
 */
#include "dsp/XDSP3rdPartyControlList.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XModelXml.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XDSPTargetPath.h"
#include "records/XUniqueName.h"

namespace
{
    // The constant exists for its initialiser, which registers the class with the factory while
    // the program's static objects are set up.
    const bool registeredDSP3rdPartyControlList = XObjectFactory::XregisterClass<XDSP3rdPartyControlList> (XClassKey::XDSP3rdPartyControlList);

    void logErrorDSP3rdPartyControlList (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // A module type of 128 or more sets the top bit and makes the int key negative. As unsigned,
    // 0x80000000 sorts after 0x7fffffff instead of before 0.
    juce::uint32 mapKey (int key)
    {
        return (juce::uint32) key;
    }

    // toggle (bit 0) + 2 x increment + 4 x type, + 16 unless the value is read from the processor.
    juce::uint8 flagsOf (const XDSPParameterDefinition& parameter)
    {
        // A toggle of type 2 without increment gives 1 + 0 + 8 = 9, and 25 once the 16 is added
        // for a module type other than 1.
        int flags = (parameter.XisThirdPartyToggle() ? 1 : 0) + 2 * (parameter.XisThirdPartyIncrement() ? 1 : 0)
                  + 4 * parameter.XgetThirdPartyType();
        if (parameter.XgetModuleType() != 1)
            flags += 16;
        return (juce::uint8) flags;
    }
}

XDSP3rdPartyControlList::XDSP3rdPartyControlList() = default;
XDSP3rdPartyControlList::~XDSP3rdPartyControlList() = default;

void XDSP3rdPartyControlList::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();
    xmaxConfig = XDEFAULT_MAX_CONFIG;
}

// Entries are added to what the target already holds. A key present there is logged by xaddConfig
// and keeps the target's entry, as the result of the copy is not tested.
void XDSP3rdPartyControlList::XobjectClone (XBaseObject* target, bool deep)
{
    XBaseObject::XobjectClone (target, deep);
    auto* other = dynamic_cast<XDSP3rdPartyControlList*> (target);
    if (other == nullptr)
    {
        logErrorDSP3rdPartyControlList ("XDSP3rdPartyControlList::XobjectClone: Invalid object type!");
        return;
    }
    other->xmaxConfig = xmaxConfig;
    for (const auto& [key, entry] : xentries)
    {
        if (entry == nullptr)
        {
            logErrorDSP3rdPartyControlList ("XDSP3rdPartyControlList::XobjectClone: Error cloning key: " + juce::String::formatted ("%08x", key));
            continue;
        }
        other->XaddConfigCopy (*entry);
    }
}

bool XDSP3rdPartyControlList::XloadXMLAttribute (const juce::XmlElement& element)
{
    xmaxConfig = XModelXml::XreadInt (element, "MAX_CONFIG", XDEFAULT_MAX_CONFIG);
    return true;
}

// Existing entries are not cleared first, and MAX_CONFIG does not limit what is read. After a
// duplicate key the load stops with false, and the entries added before it stay in the list.
bool XDSP3rdPartyControlList::XloadXML (const juce::XmlElement& element)
{
    if (! XloadXMLAttribute (element))
        return false;
    for (auto* child : element.getChildWithTagNameIterator ("DSP_3RD_PARTY"))
    {
        auto entry = std::make_unique<XDSP3rdPartyEntry>();
        entry->name = XModelXml::XreadText (*child, "N", {});
        // The address must be complete before xaddConfig, because that call computes the key and
        // the entry then keeps it.
        entry->address.XreadXMLAttributes (*child);
        if (! xaddConfig (entry))
            return false;
    }
    return true;
}

bool XDSP3rdPartyControlList::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return XBaseObject::XwriteXMLAttributes (out, optionValue, optionFlag)
        && XModelXml::XwriteAttribute (out, "MAX_CONFIG", xmaxConfig);
}

// A failed write ends the save at once, so the stream may be left holding part of the element.
bool XDSP3rdPartyControlList::XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag)
{
    if (! XUtility::XwriteStringToStream (out, "\n<DSP_3RDPARTY_LIST") || ! XwriteXMLAttributes (out, optionValue, optionFlag)
        || ! XUtility::XwriteStringToStream (out, ">"))
        return false;
    for (const auto& [key, entry] : xentries)
    {
        if (! XUtility::XwriteStringToStream (out, "\n<DSP_3RD_PARTY") || ! entry->address.XwriteXMLAttributes (out)
            || ! XModelXml::XwriteEscapedAttribute (out, "N", entry->name)
            || ! XUtility::XwriteStringToStream (out, "></DSP_3RD_PARTY>"))
            return false;
    }
    return XUtility::XwriteStringToStream (out, "\n</DSP_3RDPARTY_LIST>");
}

bool XDSP3rdPartyControlList::xaddConfig (std::unique_ptr<XDSP3rdPartyEntry>& entry)
{
    // The lookup comes first because assigning through xentries[key] would replace, and so delete,
    // an entry already held. An accepted entry's address must not change afterwards: neither its
    // cached key nor its place in the map would follow.
    if (entry == nullptr || xentries.count (mapKey (entry->XgetKey())) != 0)
    {
        logErrorDSP3rdPartyControlList ("XDSP3rdPartyControlList::xaddConfig: Error adding 3rd party config to list");
        return false;
    }
    // Read before the move, which leaves the caller's pointer null.
    const auto key = mapKey (entry->XgetKey());
    xentries[key] = std::move (entry);
    return true;
}

// Compares pointers and does not use the key. On success the caller's pointer is dangling. The
// name registry and device count are not adjusted here, unlike in XremoveConfigByKey.
bool XDSP3rdPartyControlList::xremoveConfig (XDSP3rdPartyEntry* entry)
{
    if (entry != nullptr)
    {
        for (auto it = xentries.begin(); it != xentries.end(); ++it)
            if (it->second.get() == entry)
            {
                xentries.erase (it);
                return true;
            }
    }
    logErrorDSP3rdPartyControlList ("XDSP3rdPartyControlList::xremoveConfig: Error removing 3rd party config from list");
    return false;
}

bool XDSP3rdPartyControlList::XaddConfigCopy (const XDSP3rdPartyEntry& entry)
{
    // Only name and address are passed on, so the copy starts without a cached key and computes
    // its own when it is added.
    auto copy = std::make_unique<XDSP3rdPartyEntry> (entry.name, entry.address);
    return xaddConfig (copy);
}

bool XDSP3rdPartyControlList::XaddOrRenameConfig (int key, const juce::String& name, XUniqueName& registry, int& count)
{
    if (auto* existing = XgetEntry (key))
    {
        // Tested before the registry, which already holds this entry's own name and would
        // otherwise refuse an unchanged name.
        if (existing->name == name)
            return true;
        if (registry.XhasName (name))
            return false;
        registry.XremoveName (existing->name);
        registry.XaddName (name);
        existing->name = name;
        return true;
    }
    // The count covers the whole device, not just this list. With a maximum of 100, a count of 99
    // allows one more entry and 100 refuses. A rename never reaches this test, so it still works
    // on a full device.
    if (registry.XhasName (name) || count >= xmaxConfig)
        return false;
    XDSPParameterAddress address;
    address.XsetFromPacked (key);
    auto entry = std::make_unique<XDSP3rdPartyEntry> (name, address);
    // Registry and count change only after the entry is in the map, so a refused entry leaves both
    // as they were.
    if (! xaddConfig (entry))
        return false;
    registry.XaddName (name);
    ++count;
    return true;
}

bool XDSP3rdPartyControlList::XremoveConfigByKey (int key, XUniqueName& registry, int& count)
{
    const auto it = xentries.find (mapKey (key));
    if (it == xentries.end())
        return false;
    // The name is released before the erase, which destroys the entry holding it.
    registry.XremoveName (it->second->name);
    count = juce::jmax (0, count - 1);
    xentries.erase (it);
    return true;
}

// Names are taken out one at a time, as the registry also holds those of other modules. With a
// count of 12 and five entries here, 7 remain; the count does not fall below 0.
void XDSP3rdPartyControlList::XremoveAllConfigs (XUniqueName& registry, int& count)
{
    for (const auto& [key, entry] : xentries)
    {
        registry.XremoveName (entry->name);
        count = juce::jmax (0, count - 1);
    }
    xentries.clear();
}

void XDSP3rdPartyControlList::XregisterNames (XUniqueName& registry) const
{
    for (const auto& [key, entry] : xentries)
        registry.XaddName (entry->name);
}

// The list keeps ownership, so the pointer is valid only until the entry is removed.
XDSP3rdPartyEntry* XDSP3rdPartyControlList::XgetEntry (int key) const
{
    const auto it = xentries.find (mapKey (key));
    return it == xentries.end() ? nullptr : it->second.get();
}

bool XDSP3rdPartyControlList::XgetName (int key, juce::String& name) const
{
    if (auto* entry = XgetEntry (key))
    {
        name = entry->name;
        return true;
    }
    name.clear();
    return false;
}

bool XDSP3rdPartyControlList::XhasKey (int key) const
{
    return XgetEntry (key) != nullptr;
}

// An empty list succeeds without writing anything. On failure, entries already written stay in the
// record.
bool XDSP3rdPartyControlList::XwriteConfigData (juce::uint16 moduleCompId, XDSPBernow3rdPartyControlConfig* config,
                                                const XDSPModuleDefinition* definition)
{
    if (config == nullptr || definition == nullptr)
        return false;
    // The record's class selects the layout. If it is neither of these two, written stays false
    // and the first entry ends the method.
    auto* older = dynamic_cast<XDSPHalvorin3rdPartyControlConfig*> (config);
    auto* current = dynamic_cast<XDSPDorvan3rdPartyControlConfig*> (config);
    for (const auto& [key, entry] : xentries)
    {
        const auto& address = entry->address;
        auto* parameter = dynamic_cast<const XDSPParameterDefinition*> (
            definition->XgetParameterDefinition (address.XgetParameterNumber()));
        if (parameter == nullptr)
            return false;
        const auto flags = flagsOf (*parameter);
        const auto scale = (juce::uint32) parameter->XgetScaleFactor();
        // A negative integer limit wraps to its 32-bit pattern: -100 becomes 4294967196.
        const auto minimum = (juce::uint32) parameter->XgetMin();
        const auto maximum = (juce::uint32) parameter->XgetMax();
        bool written = false;
        if (older != nullptr)
        {
            written = older->XwriteHalvorinNextConfigValue (
                entry->name, flags, parameter->XgetThirdPartyStringType(), 0,
                { scale, minimum, maximum, moduleCompId, address.XgetChannelID(), address.XgetAuxID(),
                  address.XgetParameterNumber() });
        }
        else if (current != nullptr)
        {
            // Here the module, channel, aux and parameter are folded into one id, where the other
            // layout takes them as separate numbers. The module type comes from the definition,
            // not from the entry's address.
            const auto target = XcreateDSPParameterID (parameter->XgetValueType() != 0 ? 2 : 0, definition->XgetName(),
                                                       moduleCompId, (juce::uint8) parameter->XgetModuleType(),
                                                       address.XgetChannelID(), address.XgetAuxID(),
                                                       address.XgetParameterNumber());
            written = current->XwriteDorvanNextConfigValue (entry->name, flags, parameter->XgetThirdPartyStringType(), 0,
                                                            scale, minimum, maximum, target);
        }
        if (! written)
            return false;
    }
    return true;
}

// The list must already be in XcompareCollected order for the search to work. It receives plain
// pointers, which dangle once this list removes the entries.
void XDSP3rdPartyControlList::XcollectConfigs (juce::Array<XDSP3rdPartyEntry*>& list, int& counter,
                                               juce::uint16 deviceObjectId, const juce::String& deviceName,
                                               juce::uint16 moduleCompId, const juce::String& moduleName,
                                               const XDSPModuleDefinition* definition)
{
    for (const auto& [key, entry] : xentries)
    {
        // Must precede the search, which compares the fields filled here. Numbers follow key
        // order, not the sorted position: a counter of 4 gives 5, 6 and so on.
        entry->XcollectEntry (counter + 1, deviceObjectId, deviceName, moduleCompId, moduleName, definition);
        ++counter;
        // Binary search for the first position whose entry sorts after this one.
        int low = 0, high = list.size();
        while (low < high)
        {
            const int middle = (low + high) / 2;
            // Equal entries move low past them. Inserting B into A, B, B tests index 1, then 2,
            // and ends at 3, behind its equals.
            if (XDSP3rdPartyEntry::XcompareCollected (*list.getUnchecked (middle), *entry) <= 0)
                low = middle + 1;
            else
                high = middle;
        }
        list.insert (low, entry.get());
    }
}

juce::Array<int> XDSP3rdPartyControlList::XgetKeys() const
{
    juce::Array<int> keys;
    // Order is that of the unsigned keys, so keys that turn negative as int come last.
    for (const auto& [key, entry] : xentries)
        keys.add ((int) key);
    return keys;
}
