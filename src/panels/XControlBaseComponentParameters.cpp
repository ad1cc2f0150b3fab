// The parameter-id lists of a control, its device mapping and the base part
// of its web entry.
#include "panels/XControlBaseComponent.h"
#include "core/util/XTypeCast.h"
#include "core/util/XUtility.h"
#include "definitions/XModuleParameterDefinitions.h"
#include "model/XCompilableComponent.h"
#include "model/XParameterPageMap.h"
#include "project/XProjectContainer.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "records/XGraphControlID.h"

namespace
{
    void logErrorControlBaseComponentParameters (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Both ends of the range belong to it. Generic and Lua driver ids share one class, so this
    // number range and the next are what tells the two binding kinds apart.
    bool isGenericProtocol (int id)
    {
        return id >= XDSPGenericParameterID::XFIRST_PROTOCOL_ID && id <= XDSPGenericParameterID::XLAST_PROTOCOL_ID;
    }

    bool isLuaDriver (int id)
    {
        return id >= XDSPGenericParameterID::XFIRST_LUA_DRIVER_ID && id <= XDSPGenericParameterID::XLAST_LUA_DRIVER_ID;
    }
}

// --- ids and keys ----------------------------------------------------------------------------------

int XControlBaseComponent::XgetParameterKey (XDSPParameterID* id)
{
    // A null id has key 0. Own DSP ids are asked for their packed address directly, while all
    // other classes answer from the cached one.
    if (id == nullptr)
        return 0;
    if (XcachedDynamicCast<XDSPBernowParameterID> (id) != nullptr)
        return id->XgetPackedAddress();
    return id->XgetCachedPackedAddress();
}

// The binding kind alone decides the class, so xbindingKind must be set before this is called. A
// kind with no id class gives null, which the callers test for.
std::unique_ptr<XDSPParameterID> XControlBaseComponent::xcreateParameterID() const
{
    switch (xbindingKind)
    {
        case XKIND_OWN_DSP: return std::make_unique<XDSPBernowParameterID>();
        case XKIND_THIRD_PARTY: return std::make_unique<XDSP3rdPartyParameterID>();
        case XKIND_GENERIC:
        case XKIND_LUA_DRIVER: return std::make_unique<XDSPGenericParameterID>();
        case XKIND_CORVINDALE: return std::make_unique<XDSPCorvindaleParameterID>();
        default: return nullptr;
    }
}

XDSPParameterID* XControlBaseComponent::xappendParameterID (std::unique_ptr<XDSPParameterID> id)
{
    if (id == nullptr)
        return nullptr;
    // The key is taken before release(), after which the unique_ptr is empty. xparameterIDs then
    // owns the id, and the returned pointer is valid only as long as the id stays in that list.
    xparameterKeys.add (XgetParameterKey (id.get()));
    return xparameterIDs.add (id.release());
}

// The keys are numbers copied when an id is added and do not follow later edits of the id. Code
// that changes an address field has to call this afterwards, as the aux and channel setters do.
void XControlBaseComponent::XrebuildParameterKeySet()
{
    xparameterKeys.clear();
    for (auto* id : xparameterIDs)
        xparameterKeys.add (XgetParameterKey (id));
}

// The caller's pointer is emptied only on success. On false the id is still in the caller's hands,
// because the kind is checked before the move.
bool XControlBaseComponent::XaddDSPParameterID (std::unique_ptr<XDSPParameterID>& id)
{
    if (id == nullptr || (xbindingKind != XKIND_OWN_DSP && xbindingKind != XKIND_CORVINDALE))
        return false;
    xappendParameterID (std::move (id));
    XupdateDSPParameterCache();
    XsetModified (true);
    return true;
}

// Works on copies, so the ids in the list stay with the caller. True means the call was accepted,
// even if every listed id was null, unknown or already present.
bool XControlBaseComponent::XaddDSPParameterIDs (const juce::Array<XDSPParameterID*>& ids)
{
    if (xbindingKind == XKIND_THIRD_PARTY)
        return false;

    // Ids already bound fix the kind, so new ones are merged in: with A and B bound and B and C
    // listed, the result is A, B, C.
    if (! xparameterIDs.isEmpty())
    {
        for (auto* listed : ids)
        {
            if (listed == nullptr)
                continue;
            bool present = false;
            // The loop runs over the growing list, so an id that occurs twice in the incoming list
            // is also added only once.
            for (auto* own : xparameterIDs)
                present = present || own->XisEqual (listed);
            if (present)
                continue;
            if (auto copy = xcreateParameterID())
            {
                copy->XcopyFrom (listed);
                // The return value is not used; the call is made for its effect inside the id, and
                // before xappendParameterID reads the key.
                copy->XgetPackedID();
                xappendParameterID (std::move (copy));
            }
        }
    }
    else
    {
        // With nothing bound yet, the kind is taken from the listed ids. It has to be set before
        // xcreateParameterID, which picks the class from it. A null entry fails all the casts and
        // is skipped.
        for (auto* listed : ids)
        {
            if (dynamic_cast<XDSPBernowParameterID*> (listed) != nullptr)
                xbindingKind = XKIND_OWN_DSP;
            else if (dynamic_cast<XDSPCorvindaleParameterID*> (listed) != nullptr)
                xbindingKind = XKIND_CORVINDALE;
            else if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (listed))
            {
                // A protocol id outside both ranges leaves the kind as it was, and the copy is
                // then made for that kind.
                if (isGenericProtocol (generic->XgetProtocolID()))
                    xbindingKind = XKIND_GENERIC;
                else if (isLuaDriver (generic->XgetProtocolID()))
                    xbindingKind = XKIND_LUA_DRIVER;
            }
            else
                continue;
            if (auto copy = xcreateParameterID())
            {
                copy->XcopyFrom (listed);
                copy->XgetPackedID();
                xappendParameterID (std::move (copy));
            }
        }
    }
    // Run once after the whole list is in, since the cache looks only at the first id.
    XupdateDSPParameterCache();
    XsetModified (true);
    return true;
}

// Besides the ids this forgets the all-devices mapping, but it leaves xdefinitionCache in place,
// so the effective range still follows the last definition. XclearAllBindings drops that too.
void XControlBaseComponent::XremoveAllDSPParameterIDs()
{
    XclearParameterIDs();
    xtoAllDevices = false;
    xallDeviceIDs.clear();
    xallDSPTypes.clear();
    XsetModified (true);
}

// False means there was nothing to clear, in which case the control is not marked modified either.
bool XControlBaseComponent::XclearAllBindings()
{
    if (xparameterIDs.isEmpty())
        return false;
    XremoveAllDSPParameterIDs();
    xdefinitionCache = nullptr;
    return true;
}

void XControlBaseComponent::XclearParameterIDs()
{
    // Proxies and the module binding are let go before the ids they were set up for are deleted
    // further down.
    XreleaseAllDSPProxy();
    XunbindModuleObject();
    // The listener has to be removed while the pointer is still known; otherwise the module would
    // keep a reference to this control.
    if (xrememberedModule != nullptr)
        xrememberedModule->XremoveDestroyedListener (this);
    xrememberedModule = nullptr;
    // These two point at ids owned by xparameterIDs, so they must be reset along with it or they
    // would dangle after the clear.
    xthirdPartyCache = nullptr;
    xgenericCache = nullptr;
    xparameterIDs.clear();
    xparameterKeys.clear();
}

// Meant for a control with a single id: several are refused with a log entry, and an empty list is
// passed over silently.
void XControlBaseComponent::XsetDSPParameterAuxID (int aux)
{
    if (xparameterIDs.size() > 1)
    {
        logErrorControlBaseComponentParameters ("XControlBaseComponent::XsetDSPParameterAuxID: Cannot setup Aux ID for multiple DSP paremeter");
        return;
    }
    if (auto* id = xparameterIDs.getFirst())
    {
        // Only the low 8 bits are kept, so 300 is stored as 44. The order matters: set the field,
        // refresh the packed id, then rebuild the keys that were copied from the old address.
        id->XsetAuxID ((juce::uint8) aux);
        id->XgetPackedID();
        XrebuildParameterKeySet();
    }
}

void XControlBaseComponent::XsetDSPParameterChannelID (int channel)
{
    if (xparameterIDs.size() > 1)
    {
        logErrorControlBaseComponentParameters ("XControlBaseComponent::XsetDSPParameterChannelID: Cannot setup Channel ID for multiple DSP paremeter");
        return;
    }
    if (auto* id = xparameterIDs.getFirst())
    {
        // Takes the same three steps as the aux id, and the channel is likewise cut to 8 bits.
        id->XsetChannelID ((juce::uint8) channel);
        id->XgetPackedID();
        XrebuildParameterKeySet();
    }
}

// Stored as 16 bits without sign, so -1 becomes 65535. XmapDeviceIDs reads it back as a signed
// number to recognise -1 and -2.
void XControlBaseComponent::XsetDeviceComponentID (int componentId)
{
    for (auto* id : xparameterIDs)
        id->XsetDevicePermID ((juce::uint16) componentId);
}

void XControlBaseComponent::XsetModuleNumber (int moduleNumber)
{
    for (auto* id : xparameterIDs)
    {
        id->XsetModuleID ((juce::uint16) moduleNumber);
        id->XgetPackedID();
    }
}

void XControlBaseComponent::XsetDSPType (int type)
{
    if (xbindingKind != XKIND_OWN_DSP)
        return;
    for (auto* id : xparameterIDs)
        if (auto* own = dynamic_cast<XDSPBernowParameterID*> (id))
            if (own->XgetDSPType() != type)
                own->XsetDSPType (type);   // marks the path stale and refreshes the key
}

// Answers true whenever there is nothing to compare, that is for a null control or an empty list
// on either side. Otherwise only the first ids are compared.
bool XControlBaseComponent::XisSameParameter (XControlBaseComponent* other)
{
    if (other == nullptr || xparameterIDs.isEmpty() || other->xparameterIDs.isEmpty())
        return true;
    return xparameterIDs.getFirst()->XisEqual (other->xparameterIDs.getFirst());
}

void XControlBaseComponent::XsetCorvindaleInstance (int instance)
{
    for (auto* id : xparameterIDs)
        if (auto* corvindale = dynamic_cast<XDSPCorvindaleParameterID*> (id))
            corvindale->XsetInstance (instance);   // rebuilds the path when it changes
}

void XControlBaseComponent::XsetCorvindaleModuleName (const juce::String& name)
{
    for (auto* id : xparameterIDs)
        if (auto* corvindale = dynamic_cast<XDSPCorvindaleParameterID*> (id))
            corvindale->XsetModule (name);   // rebuilds the path when it changes
}

// Touches only ids of DSP type 1, and gives them the component number and the physical device id
// together so that the two keep naming the same device.
void XControlBaseComponent::XsetDorvanDevice (int componentId, juce::int64 deviceId)
{
    if (xbindingKind != XKIND_OWN_DSP)
        return;
    for (auto* id : xparameterIDs)
        if (auto* own = dynamic_cast<XDSPBernowParameterID*> (id))
            if (own->XgetDSPType() == 1)
            {
                own->XsetDevicePermID ((juce::uint16) componentId);
                own->XsetDevicePhysicalID (deviceId);
            }
}

// The kind changes even if no generic id is bound. Only the first generic id receives the driver,
// stored in the protocol id field that isLuaDriver tests.
void XControlBaseComponent::XsetLuaDriverID (int driverId)
{
    xbindingKind = XKIND_LUA_DRIVER;
    for (auto* id : xparameterIDs)
        if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (id))
        {
            generic->XsetProtocolID (driverId);
            return;
        }
}

// Looks up the component number of the first generic id and ends there, whether or not the table
// knows it. A component missing from the table keeps its present protocol id.
void XControlBaseComponent::XupdateGenericDefinitionID (const juce::HashMap<int, int>& componentToDefinition)
{
    for (auto* id : xparameterIDs)
        if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (id))
        {
            const int component = generic->XgetDevicePermID();
            if (componentToDefinition.contains (component))
                generic->XsetProtocolID (componentToDefinition[component]);
            return;
        }
}

// Copies the map into the table type that XupdateGenericDefinitionID expects, widening the 16-bit
// component numbers to int.
void XControlBaseComponent::XlookupGenericParameter (const std::map<juce::uint16, int>& driverIds)
{
    juce::HashMap<int, int> table;
    for (const auto& [component, driver] : driverIds)
        table.set ((int) component, driver);
    XupdateGenericDefinitionID (table);
}

// Writes the control's limits into the first generic id. With an id range of 0 to 100 and control
// limits of 10 and 50, the maximum becomes 50, then the minimum 10, and the id ends up at 10 to
// 50.
void XControlBaseComponent::XsyncLuaDriverRange()
{
    if (xbindingKind != XKIND_LUA_DRIVER)
        return;
    XDSPGenericParameterID* generic = nullptr;
    for (auto* id : xparameterIDs)
        if ((generic = dynamic_cast<XDSPGenericParameterID*> (id)) != nullptr)
            break;
    if (generic == nullptr)
        return;
    int maximum = generic->XgetDSPMax();
    int minimum = generic->XgetDSPMin();
    bool changed = false;
    // A limit is taken over only if it does not cross the opposite end. With an id range of 0 to
    // 100, a control maximum of -10 is refused and 100 stays.
    if (xmax != maximum && xmax >= minimum)
    {
        maximum = xmax;
        changed = true;
    }
    // Compared with the maximum as it stands after the step above, so the resulting range cannot
    // be inverted by this change.
    if (xmin != minimum && xmin <= maximum)
    {
        minimum = xmin;
        changed = true;
    }
    if (changed)
    {
        generic->XsetDSPRange (minimum, maximum);
        XsetModified (true);
    }
}

// --- device mapping ------------------------------------------------------------------------------------

void XControlBaseComponent::XexpandToAllDevices (XDSPParameterID* templateId)
{
    // The bound ids stay untouched unless the all-devices flag is set, the template is an own DSP
    // id and at least one device has been collected.
    auto* own = dynamic_cast<XDSPBernowParameterID*> (templateId);
    if (! xtoAllDevices || own == nullptr || xallDeviceIDs.isEmpty())
        return;

    // The template may be one of the ids about to go.
    XDSPBernowParameterID pattern;
    pattern.XcopyFrom (own);

    // Same order as in XclearParameterIDs: users of the ids go first, then the cached pointers,
    // then the ids themselves. The remembered module is kept here.
    XreleaseAllDSPProxy();
    XunbindModuleObject();
    xthirdPartyCache = nullptr;
    xgenericCache = nullptr;
    xparameterIDs.clear();
    xparameterKeys.clear();

    // Entry i of both lists describes the same device. The shorter list sets the bound so that
    // neither is read past its end.
    for (int i = 0; i < juce::jmin (xallDeviceIDs.size(), xallDSPTypes.size()); ++i)
    {
        auto copy = std::make_unique<XDSPBernowParameterID>();
        copy->XcopyFrom (&pattern);
        copy->XsetDevicePhysicalID (xallDeviceIDs[i]);
        const int type = xallDSPTypes[i];
        // The module name has to match the type of each target device. The pattern may carry
        // either name, so both directions are handled: a "CPU____0" pattern becomes "DVNCPU_0" for
        // type 1 and stays as it is for the others. Any other module name is copied unchanged.
        if (type == 1 && copy->XgetModuleName() == "CPU____0")
            copy->XsetModuleName ("DVNCPU_0");
        else if (type != 1 && copy->XgetModuleName() == "DVNCPU_0")
            copy->XsetModuleName ("CPU____0");
        copy->XsetDSPType (type);
        copy->XgetPackedID();
        xappendParameterID (std::move (copy));
    }
}

void XControlBaseComponent::XmapDeviceIDs (juce::HashMap<int, juce::int64>* componentToDevice,
                                           juce::HashMap<int, juce::int64>* deviceList,
                                           juce::HashMap<int, XDSPGenericParameterID*>* genericTable,
                                           juce::HashMap<int, int>* dspTypeTable)
{
    // Without the all-devices flag each id keeps its own target, and only its physical device id
    // is looked up from its component number.
    if (! xtoAllDevices)
    {
        auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
        for (auto* id : xparameterIDs)
        {
            // The stored number has no sign, so the cast turns 65535 into -1 and 65534 into -2. An
            // ordinary number above 32767 would come out negative as well, which is why the last
            // branch reads it again without the cast: 40000 stays 40000. Component 0 is skipped.
            int component = (juce::int16) id->XgetDevicePermID();
            if (component == 0)
                continue;
            // -1 and -2 stand for the project's scheduler and controller devices.
            if (component == -1 || component == -2)
                component = project != nullptr ? (int) project->XfindOptionDevice (component == -1 ? 0 : 1) : 0;
            else
                component = (int) id->XgetDevicePermID();
            if (componentToDevice != nullptr && componentToDevice->contains (component))
                id->XsetDevicePhysicalID ((*componentToDevice)[component]);
            // Entered under the id's own component number, not the resolved one. The table holds
            // plain pointers, which end with this control's ids.
            if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (id); generic != nullptr && genericTable != nullptr)
                genericTable->set ((int) generic->XgetDevicePermID(), generic);
        }
        return;
    }

    if (deviceList == nullptr || xparameterIDs.isEmpty())
        return;

    xallDeviceIDs.clear();
    xallDSPTypes.clear();
    // Both lists are filled in the same step, which keeps their indexes matched. A device without
    // an entry in the type table gets type 0.
    for (juce::HashMap<int, juce::int64>::Iterator it (*deviceList); it.next();)
    {
        xallDeviceIDs.add (it.getValue());
        xallDSPTypes.add (dspTypeTable != nullptr && dspTypeTable->contains (it.getKey()) ? (*dspTypeTable)[it.getKey()] : 0);
    }
    if (xallDeviceIDs.isEmpty())
        return;

    for (auto* id : xparameterIDs)
    {
        // Every id gets the first device to begin with. For ids that are not own DSP ids this is
        // the final mapping, since only those are multiplied below.
        id->XsetDevicePhysicalID (xallDeviceIDs.getFirst());
        if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (id))
            if (generic->XgetDevicePermID() != 0 && genericTable != nullptr)
                genericTable->set ((int) generic->XgetDevicePermID(), generic);
    }
    // Must stay after the loop, because the expansion deletes the very ids the loop walks over.
    if (dynamic_cast<XDSPBernowParameterID*> (xparameterIDs.getFirst()) != nullptr)
        XexpandToAllDevices (xparameterIDs.getFirst());
}

// --- web entry ------------------------------------------------------------------------------------------

bool XControlBaseComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                               XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    // The base class writes its part first, and a failure there ends the entry. scriptStream is
    // dereferenced right after this, so it must not be null.
    if (! XExpandableComponent::XgenerateWebFiles (pageStream, scriptStream, pageMap, pageIndex, entryCounter))
        return false;
    auto& out = *scriptStream;

    const int n = xparameterIDs.size();
    juce::String text ("numParam:" + juce::String (n) + ",\n");
    if (n > 0)
    {
        // Seven parallel lists: position i in each of them belongs to the same id, so every id
        // must add one item to all of them.
        juce::StringArray devices, names, types, modules, channels, auxes, parameters;
        for (auto* id : xparameterIDs)
        {
            // Padded to 12 hex digits, so device 0x1A2B is written as 0x000000001A2B. The prefix
            // is added outside the upper-casing and stays lower case.
            devices.add ("0x" + juce::String::toHexString (id->XgetDevicePhysicalID()).toUpperCase().paddedLeft ('0', 12));
            names.add ("\"" + XescapeScriptText (id->XgetModuleName()) + "\"");
            types.add (juce::String ((int) id->XgetModuleType()));
            modules.add (juce::String ((int) id->XgetModuleID()));
            channels.add (juce::String ((int) id->XgetChannelID()));
            auxes.add (juce::String ((int) id->XgetAuxID()));
            parameters.add (juce::String ((int) id->XgetParameterNumber()));
        }
        const std::pair<const char*, juce::StringArray*> lines[] = { { "device:[", &devices }, { "modName:[", &names },
                                                                     { "modType:[", &types }, { "modNum:[", &modules },
                                                                     { "channel:[", &channels }, { "aux:[", &auxes },
                                                                     { "param:[", &parameters } };
        // Each list becomes one line that ends with a comma, for example "channel:[1, 2],".
        for (const auto& [name, items] : lines)
            text << name << items->joinIntoString (", ") << "],\n";
    }
    if (! XUtility::XwriteStringToStream (out, text))
        return false;

    if (auto* definition = dynamic_cast<XDSPParameterDefinition*> (xdefinitionCache))
    {
        const juce::int64 span = (juce::int64) XgetEffectiveMax() - XgetEffectiveMin();
        // The number of values includes both ends: a range of 0 to 3 gives 4. The test on the span
        // keeps span + 1 within an int, and a count of 0 is passed when there are no dynamic names
        // or too many values.
        const int count = xhasDynamicNames && span < 2147483647 ? (int) (span + 1) : 0;
        if (! definition->XwriteWebRangeDescription (out, count, xdynamicNames))
            return false;
    }

    juce::String range ("nonControl:");
    range << (xnotControllable ? "true," : "false,") << "\n";
    // Both branches write the same fields, so the script finds them whether or not a definition
    // was resolved. The line ends without a comma.
    if (xdefinitionCache != nullptr)
        range << "uimax:" << XgetEffectiveMax() << ", uimin:" << XgetEffectiveMin() << ", uistep:" << XgetEffectiveStep()
              << ", unit:\"" << XescapeScriptText (xdefinitionCache->XgetUnit()) << "\"" << ", showunit:"
              << (xshowUnit ? "true" : "false") << ", precision:" << xdefinitionCache->XgetPrecision();
    else
        range << "uimax:" << xmax << ", uimin:" << xmin << ", uistep:" << xstep << ", unit:\"\"" << ", showunit:"
              << (xshowUnit ? "true" : "false") << ", precision:0";
    if (! XUtility::XwriteStringToStream (out, range))
        return false;

    // Registers the page under the hash of "device:packed id", so device 5 with packed id 12 is
    // entered as "5:12". The cached packed id is used, so it has to be up to date by now.
    if (pageMap != nullptr)
        for (auto* id : xparameterIDs)
            pageMap->XaddPage ((juce::String (id->XgetDevicePhysicalID()) + ":" + juce::String (id->XgetCachedPackedID())).hashCode(),
                               pageIndex);
    return true;
}

// --- small queries ---------------------------------------------------------------------------------------

int XControlBaseComponent::XgetFirstChannel() const
{
    auto* id = xparameterIDs.getFirst();
    return id != nullptr ? (int) id->XgetChannelID() : 0;
}

juce::String XControlBaseComponent::XgetFirstModuleName() const
{
    auto* id = xparameterIDs.getFirst();
    return id != nullptr ? id->XgetModuleName() : juce::String();
}

// Falls back to 3 when the first id is not an own DSP id, unlike XgetDSPType, which falls back to
// 2.
int XControlBaseComponent::XgetFirstProcessorType() const
{
    auto* own = dynamic_cast<XDSPBernowParameterID*> (xparameterIDs.getFirst());
    return own != nullptr ? own->XgetProcessorType() : 3;
}

juce::String XControlBaseComponent::XgetFirstControlPath() const
{
    auto* own = dynamic_cast<XDSPBernowParameterID*> (xparameterIDs.getFirst());
    return own != nullptr ? own->XgetTargetPath() : juce::String();
}

// The first id answers for the control. Own DSP and Corvindale bindings report false.
bool XControlBaseComponent::XisPeriodicRead() const
{
    if (xbindingKind == XKIND_THIRD_PARTY)
        if (auto* id = dynamic_cast<XDSP3rdPartyParameterID*> (xparameterIDs.getFirst()))
            return id->XisPeriodicRead();
    if (xbindingKind == XKIND_GENERIC || xbindingKind == XKIND_LUA_DRIVER)
        if (auto* id = dynamic_cast<XDSPGenericParameterID*> (xparameterIDs.getFirst()))
            return id->XisPeriodicRead();
    return false;
}

bool XControlBaseComponent::XhasGraphType (int slot) const
{
    // The bounds are tested before the cast to size_t, which would turn a negative slot into a
    // huge index.
    return slot >= 0 && slot < XNUM_GRAPH_TYPES && xgraphTypes[(size_t) slot] != nullptr;
}

// The control keeps ownership. Null stands for an empty slot as well as for one out of range.
const XGraphControlID* XControlBaseComponent::XgetGraphType (int slot) const
{
    return XhasGraphType (slot) ? xgraphTypes[(size_t) slot].get() : nullptr;
}
