// The parameter caches of a control, its effective range, the definition
// queries, the queries it answers from its offline DSP module and the collectors.
#include "panels/XControlBaseComponent.h"
#include "core/util/XUtility.h"
#include "definitions/XAWDSPModuleDefinition.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XModuleParameterDefinitions.h"
#include "dsp/XDSPModuleComponent.h"
#include "model/XCompilableComponent.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "proxies/XDSPProxy.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"

namespace
{
    void logErrorControlBaseComponentCache (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Yields null both when the library manager does not exist and when it has no such definition.
    // The callers pass the result through dynamic_cast, which accepts null, so a missing library,
    // a missing name and a definition of the wrong class all end in the same "not found" branch.
    XObjectDefinition* definitionNamed (const juce::String& name)
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        return manager != nullptr ? manager->XgetDefinition (name) : nullptr;
    }
}

// --- caches ------------------------------------------------------------------------------------------

XParameterDefinition* XControlBaseComponent::xobtainDSPParameterCache (XDSPParameterID* id)
{
    // Without an id the definition is dropped, so the effective range getters fall back to the
    // control's own xmin, xmax and xstep.
    if (id == nullptr)
    {
        logErrorControlBaseComponentCache ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining parameter definition");
        xdefinitionCache = nullptr;
        return nullptr;
    }

    // Third-party, generic and Lua driver ids carry their own range and formatting, so these cases
    // fill the value fields from the id and return null even on success. Only kinds resolved
    // through the definition library return a definition, so callers must not read null as
    // failure.
    switch (xbindingKind)
    {
        case XKIND_THIRD_PARTY:
        {
            auto* third = dynamic_cast<XDSP3rdPartyParameterID*> (id);
            if (third == nullptr)
            {
                logErrorControlBaseComponentCache ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache");
                return nullptr;
            }
            xthirdPartyCache = third;
            // Widened to 64 bits before subtracting, because the difference of two ints can exceed
            // the int range.
            const juce::int64 span = (juce::int64) xmax - xmin;
            const juce::int64 dspSpan = (juce::int64) third->XgetDSPMax() - third->XgetDSPMin();
            // Linear map from the control range to the DSP range. With a control range of 0 to
            // 100, a DSP range of 0 to 1000 and a value of 25, the result is 0 + 25 * 1000 / 100 =
            // 250. The division is integral and drops the fraction: a DSP span of 127 at value 50
            // gives 63, not 63.5. A zero span would divide by zero, so the value then passes
            // through unmapped.
            xcurrentVariant = span == 0 ? (juce::int64) xcurrentValue
                                        : third->XgetDSPMin() + ((juce::int64) xcurrentValue - xmin) * dspSpan / span;
            // The conversion and the text start from the control value, not from the mapped value
            // in xcurrentVariant.
            xscaledValue = xdisplayValue = third->XconvertToDouble (xcurrentValue);
            xvalueText = third->XformatValue (xcurrentValue) + (xshowUnit ? third->XgetDSPUnit() : juce::String());
            return nullptr;
        }
        case XKIND_GENERIC:
        case XKIND_LUA_DRIVER:
        {
            auto* generic = dynamic_cast<XDSPGenericParameterID*> (id);
            if (generic == nullptr)
            {
                logErrorControlBaseComponentCache ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache");
                return nullptr;
            }
            xgenericCache = generic;
            // The mapping is left to the id here. Note the argument order: the maximum comes
            // before the minimum.
            xcurrentVariant = generic->XmapControlToDSPValue (xmax, xmin, xcurrentValue);
            xscaledValue = xdisplayValue = generic->XconvertToDouble (xcurrentValue);
            xvalueText = generic->XgetDisplayString (xcurrentValue) + (xshowUnit ? generic->XgetDSPUnit() : juce::String());
            return nullptr;
        }
        default:
            break;
    }

    XParameterDefinition* found = nullptr;
    // Both lookups go by the module name in the id, but this kind finds its parameter by handle,
    // while the other branch uses the parameter number.
    if (xbindingKind == XKIND_CORVINDALE)
    {
        auto* corvindale = dynamic_cast<XDSPCorvindaleParameterID*> (id);
        auto* module = dynamic_cast<XAWDSPModuleDefinition*> (definitionNamed (id->XgetModuleName()));
        if (corvindale != nullptr && module != nullptr)
            found = module->XgetParameterDefinitionByHandle (corvindale->XgetHandle());
        if (found == nullptr)
        {
            logErrorControlBaseComponentCache ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining Corvindale parameter cache");
            return nullptr;
        }
    }
    else
    {
        // Set before the lookup, so the meter flag follows the id even when the definition library
        // does not know the parameter.
        xmeter = id->XgetModuleType() == 1;
        if (auto* module = dynamic_cast<XDSPModuleDefinition*> (definitionNamed (id->XgetModuleName())))
            found = module->XgetParameterDefinition (id->XgetParameterNumber());
        if (found == nullptr)
            return nullptr;
    }

    // From here on the lookup has succeeded. The current value is replaced by the definition's
    // default, and the scaled value, display value and text are all derived from xcurrentValue, so
    // it has to be assigned before them.
    xdefinitionCache = found;
    xcurrentVariant = found->XgetDefaultValue();
    xcurrentValue = (int) xcurrentVariant;
    xscaledValue = found->XgetScaledValue (xcurrentValue);
    xdisplayValue = found->XgetDisplayValue (xcurrentValue);
    xvalueText = found->XgetValueText (xcurrentValue) + (xshowUnit ? found->XgetUnit() : juce::String());
    return found;
}

// The first id stands for the whole list: with several ids bound, the range, unit and text all
// come from that one. An empty list is logged and leaves the caches as they were.
void XControlBaseComponent::XupdateDSPParameterCache()
{
    if (xparameterIDs.isEmpty())
    {
        logErrorControlBaseComponentCache ("XControlBaseComponent::XupdateDSPParameterCache: Parameter ID not found");
        return;
    }
    xobtainDSPParameterCache (xparameterIDs.getFirst());
}

// The kind has to be set before the cache call, which switches on it. xappendParameterID returns a
// plain pointer to the id, which xparameterIDs now owns.
void XControlBaseComponent::XbindNewThirdPartyParameter()
{
    xbindingKind = XKIND_THIRD_PARTY;
    xobtainDSPParameterCache (xappendParameterID (std::make_unique<XDSP3rdPartyParameterID>()));
}

void XControlBaseComponent::XbindNewGenericParameter()
{
    xbindingKind = XKIND_GENERIC;
    xobtainDSPParameterCache (xappendParameterID (std::make_unique<XDSPGenericParameterID>()));
}

// The range sync comes last because it searches xparameterIDs for the generic id and does nothing
// unless the kind is already XKIND_LUA_DRIVER.
void XControlBaseComponent::XbindNewLuaDriverParameter()
{
    xbindingKind = XKIND_LUA_DRIVER;
    auto id = std::make_unique<XDSPGenericParameterID>();
    id->XsetDescriptionName ("Default");
    xobtainDSPParameterCache (xappendParameterID (std::move (id)));
    XsyncLuaDriverRange();
}

// --- effective range ---------------------------------------------------------------------------------

int XControlBaseComponent::XgetEffectiveMin() const
{
    // The definition receives the control's own limit and works out the one to use; with no
    // definition the control's limit stands alone. The maximum and the step follow the same
    // pattern.
    return xdefinitionCache != nullptr ? xdefinitionCache->XgetEffectiveMin (xmin) : xmin;
}

int XControlBaseComponent::XgetEffectiveMax() const
{
    return xdefinitionCache != nullptr ? xdefinitionCache->XgetEffectiveMax (xmax) : xmax;
}

int XControlBaseComponent::XgetEffectiveStep() const
{
    return xdefinitionCache != nullptr ? xdefinitionCache->XgetEffectiveStep (xstep) : xstep;
}

// Gives the lower limit of the parameter itself, regardless of any narrower limit set on the
// control. The definition is asked first, then the id that matches the binding kind, and xmin is
// the last resort. Testing the kind along with the pointer keeps an id cached under another kind
// from answering.
int XControlBaseComponent::XgetParameterMin() const
{
    if (xdefinitionCache != nullptr)
        return xdefinitionCache->XgetMin();
    if (xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr)
        return xthirdPartyCache->XgetDSPMin();
    if ((xbindingKind == XKIND_GENERIC || xbindingKind == XKIND_LUA_DRIVER) && xgenericCache != nullptr)
        return xgenericCache->XgetDSPMin();
    return xmin;
}

int XControlBaseComponent::XgetParameterMax() const
{
    if (xdefinitionCache != nullptr)
        return xdefinitionCache->XgetMax();
    if (xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr)
        return xthirdPartyCache->XgetDSPMax();
    if ((xbindingKind == XKIND_GENERIC || xbindingKind == XKIND_LUA_DRIVER) && xgenericCache != nullptr)
        return xgenericCache->XgetDSPMax();
    return xmax;
}

// A control may narrow the parameter's range but not widen it downwards: with a definition minimum
// of -80, a value of -100 is stored as -80 and -60 stays -60. Only this side is checked, so the
// value is not compared with xmax.
void XControlBaseComponent::XsetMin (int value)
{
    xmin = xdefinitionCache != nullptr ? juce::jmax (value, xdefinitionCache->XgetMin()) : value;
}

// Mirror of XsetMin: with a definition maximum of 12, a value of 20 is stored as 12 and 6 stays 6.
void XControlBaseComponent::XsetMax (int value)
{
    xmax = xdefinitionCache != nullptr ? juce::jmin (value, xdefinitionCache->XgetMax()) : value;
}

void XControlBaseComponent::XsetStep (int value)
{
    xstep = xdefinitionCache != nullptr ? xdefinitionCache->XgetEffectiveStep (value) : value;
}

// Fills in only those limits that still hold their unset marker, so a limit already chosen on the
// control survives. If just xmax is unset and the id spans 0 to 255, xmax becomes 255 while xmin
// and xstep stay. The control is marked modified only when something was filled in.
void XControlBaseComponent::XadoptThirdPartyRange()
{
    auto* id = dynamic_cast<XDSP3rdPartyParameterID*> (xparameterIDs.getFirst());
    if (xbindingKind != XKIND_THIRD_PARTY || id == nullptr)
        return;
    bool changed = false;
    if (xmax == XUNSET_MAX) { xmax = id->XgetDSPMax(); changed = true; }
    if (xmin == XUNSET_MIN) { xmin = id->XgetDSPMin(); changed = true; }
    if (xstep == XUNSET_STEP) { xstep = 1; changed = true; }
    if (changed)
        XsetModified (true);
}

// Same rule as for third-party ids. Lua driver ids are left out although they share the class,
// because their range travels the other way: XsyncLuaDriverRange writes the control's limits into
// the id.
void XControlBaseComponent::XadoptGenericRange()
{
    auto* id = dynamic_cast<XDSPGenericParameterID*> (xparameterIDs.getFirst());
    if (xbindingKind != XKIND_GENERIC || id == nullptr)
        return;
    bool changed = false;
    if (xmax == XUNSET_MAX) { xmax = id->XgetDSPMax(); changed = true; }
    if (xmin == XUNSET_MIN) { xmin = id->XgetDSPMin(); changed = true; }
    if (xstep == XUNSET_STEP) { xstep = 1; changed = true; }
    if (changed)
        XsetModified (true);
}

// --- conversions used by the writers ------------------------------------------------------------------

juce::StringArray XControlBaseComponent::XgetValueTextList()
{
    return xdefinitionCache != nullptr ? xdefinitionCache->XgetChoiceTexts() : juce::StringArray();
}

// Formats any given value without touching the current one. The definition's unit is appended here
// whatever xshowUnit says, while third-party and generic texts are returned as the id formats
// them.
juce::String XControlBaseComponent::XgetRawValueText (int value)
{
    if (xdefinitionCache != nullptr)
    {
        // A dynamic name wins only if the value is a valid index and the name is not blank. With
        // the names "" and "Mic", value 1 gives "Mic" and value 0 falls through to the
        // definition's text.
        if (xhasDynamicNames && value >= 0 && value < xdynamicNames.size() && xdynamicNames[value].isNotEmpty())
            return xdynamicNames[value];
        return xdefinitionCache->XgetValueText (value) + xdefinitionCache->XgetUnit();
    }
    if (xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr)
        return xthirdPartyCache->XformatValue (value);
    if ((xbindingKind == XKIND_GENERIC || xbindingKind == XKIND_LUA_DRIVER) && xgenericCache != nullptr)
        return xgenericCache->XgetDisplayString (value);
    return {};
}

// --- definition queries -------------------------------------------------------------------------------

juce::Array<int> XControlBaseComponent::XgetDefinitionValueTexts() const
{
    // Returns the numeric ids of the choices, not their wording; XgetValueTextList gives the
    // texts.
    return xdefinitionCache != nullptr ? xdefinitionCache->XgetChoiceIDs() : juce::Array<int>();
}

juce::String XControlBaseComponent::XgetDefinitionUnit() const
{
    return xdefinitionCache != nullptr ? xdefinitionCache->XgetUnit() : juce::String();
}

int XControlBaseComponent::XgetPrecision() const
{
    return xdefinitionCache != nullptr ? xdefinitionCache->XgetPrecision() : 0;
}

// Uses the precision as an index into the table, so precision 2 gives "2 decimal places (value x
// 100)". A control of a suitable kind but without a definition has precision 0 and gets the first
// text.
juce::String XControlBaseComponent::XgetValueFormatText() const
{
    static const char* const texts[] = { "No decimal (value x 1)", "1 decimal place (value x 10)",
                                         "2 decimal places (value x 100)", "3 decimal places (value x 1000)",
                                         "4 decimal places (value x 10000)" };
    if (xbindingKind != XKIND_OWN_DSP && xbindingKind != XKIND_CORVINDALE)
        return {};
    const int precision = XgetPrecision();
    // The range test keeps the index inside the five entries; other precisions give an empty text.
    return precision >= 0 && precision <= 4 ? juce::String (texts[precision]) : juce::String();
}

bool XControlBaseComponent::XisBinaryValueType() const
{
    return xbindingKind == XKIND_OWN_DSP && xdefinitionCache != nullptr
        && xdefinitionCache->XgetValueType() == XParameterDefinition::valueBinary;
}

bool XControlBaseComponent::XisMiniControlType (int type) const
{
    auto* own = dynamic_cast<XDSPParameterDefinition*> (xdefinitionCache);
    return xbindingKind == XKIND_OWN_DSP && own != nullptr && own->XgetMiniControlType() == type;
}

// Answers true unless an own DSP parameter definition says otherwise, so other binding kinds and
// unresolved parameters are not restricted. XisThirdPartyToggle has the same default, whereas
// XisMiniControlType answers false in those cases.
bool XControlBaseComponent::XisThirdPartyIncrement() const
{
    auto* own = dynamic_cast<XDSPParameterDefinition*> (xdefinitionCache);
    return xbindingKind != XKIND_OWN_DSP || own == nullptr || own->XisThirdPartyIncrement();
}

bool XControlBaseComponent::XisThirdPartyToggle() const
{
    auto* own = dynamic_cast<XDSPParameterDefinition*> (xdefinitionCache);
    return xbindingKind != XKIND_OWN_DSP || own == nullptr || own->XisThirdPartyToggle();
}

int XControlBaseComponent::XgetThirdPartyType() const
{
    auto* own = dynamic_cast<XDSPParameterDefinition*> (xdefinitionCache);
    return xbindingKind == XKIND_OWN_DSP && own != nullptr ? (int) own->XgetThirdPartyType() : 0;
}

// A missing definition or another binding kind counts as module type 1; only a resolved own DSP
// definition can make this false.
bool XControlBaseComponent::XisModuleType1() const
{
    return xbindingKind != XKIND_OWN_DSP || xdefinitionCache == nullptr || xdefinitionCache->XgetModuleType() == 1;
}

// Here the default is the opposite one: without a resolved own DSP definition the answer is no.
bool XControlBaseComponent::XisPresetAllowed() const
{
    return xbindingKind == XKIND_OWN_DSP && xdefinitionCache != nullptr && ! xdefinitionCache->XisNotInPreset();
}

// The type is read from the first id only. Anything that is not an own DSP id, including an empty
// list, reports 2.
int XControlBaseComponent::XgetDSPType() const
{
    if (xbindingKind == XKIND_OWN_DSP)
        if (auto* own = dynamic_cast<XDSPBernowParameterID*> (xparameterIDs.getFirst()))
            return own->XgetDSPType();
    return 2;
}

// --- offline module queries ---------------------------------------------------------------------------

bool XControlBaseComponent::xgetSingleModuleKey (int& key, bool needOffline) const
{
    // Common gate of the module queries. A key is meaningful only for exactly one bound id, since
    // several ids would give several keys. With needOffline set, xdataValueMode must also be 0. On
    // false the key is left untouched, so callers must test the result first.
    if (xbindingKind != XKIND_OWN_DSP || xboundModule == nullptr || xparameterIDs.size() != 1
        || (needOffline && xdataValueMode != 0))
        return false;
    key = XgetParameterKey (xparameterIDs.getFirst());
    return true;
}

XComponent* XControlBaseComponent::XgetModuleProjectContainer() const
{
    if (xbindingKind != XKIND_OWN_DSP || xboundModule == nullptr || xdataValueMode != 0)
        return nullptr;
    return xboundModule->XgetProjectContainer();
}

bool XControlBaseComponent::XisModuleParameter() const
{
    int key = 0;
    if (! xgetSingleModuleKey (key, true))
        return false;
    auto* values = xboundModule->XgetCurrentValues();
    return values != nullptr && values->XhasKey (key);
}

// One bound id with a value in the preset is enough for true. Index 200 is refused here, although
// XstoreInModulePreset accepts it.
bool XControlBaseComponent::XisPresetParameter (int index) const
{
    if (xbindingKind != XKIND_OWN_DSP || xboundModule == nullptr || xdataValueMode != 0 || index >= 200)
        return false;
    for (auto* id : xparameterIDs)
        if (xboundModule->XpresetHasValue (index, XgetParameterKey (id)))
            return true;
    return false;
}

// Passes false for needOffline, so unlike its neighbours it also answers while xdataValueMode is
// not 0.
bool XControlBaseComponent::XisModuleParameterEnabled() const
{
    int key = 0;
    return xgetSingleModuleKey (key, false) && xboundModule->XisParameterEnabled (key);
}

// The text is emptied first, so every false return leaves it blank rather than holding the
// caller's old text.
bool XControlBaseComponent::XgetModuleValueText (juce::String& text) const
{
    text.clear();
    int key = 0;
    juce::var value;
    if (! xgetSingleModuleKey (key, true) || ! xboundModule->XgetCurrentValueByKey (key, value))
        return false;
    auto* module = xboundModule->XgetDSPModuleDefinition();
    // The low byte of the key serves as the parameter number within the module: a key of 0x010203
    // looks up parameter 3.
    auto* parameter = module != nullptr ? module->XgetParameterDefinition (key & 0xFF) : nullptr;
    if (parameter == nullptr)
        return false;
    text = parameter->XgetValueText ((int) value) + parameter->XgetUnit();
    return true;
}

bool XControlBaseComponent::XstoreInModulePreset (int index)
{
    if (index > 200)
        return false;
    // A parameter that does not belong in presets counts as done, so a caller storing many
    // controls does not take it for a failure. This test comes before the module check, so such a
    // control succeeds even with no module bound.
    if (xbindingKind != XKIND_OWN_DSP || xdefinitionCache == nullptr || xdefinitionCache->XisNotInPreset())
        return true;
    if (xdataValueMode != 0 || xboundModule == nullptr)
        return false;

    // Preset 200 starts afresh each time; the module decides whether it has such a slot.
    if (index == 200 || ! xboundModule->XhasPreset (index))
        xboundModule->xcreateEmptyPreset (index);
    // Fetched only after the slot has been created above. It can still be null, which the loop
    // reports as a failure for each id.
    auto* preset = xboundModule->XgetPreset (index);
    auto* current = xboundModule->XgetCurrentValues();
    bool allFound = true;
    for (auto* id : xparameterIDs)
    {
        const int key = XgetParameterKey (id);
        juce::var value;
        // An id without a current value is skipped and the remaining ones are still stored. False
        // therefore means at least one was missing, not that nothing was written.
        if (preset == nullptr || current == nullptr || ! current->XgetValueByKey (key, value))
        {
            allFound = false;
            continue;
        }
        preset->XsetValue (key, value);
    }
    return allFound;
}

bool XControlBaseComponent::XremoveFromModulePreset (int index)
{
    // With no ids there is nothing to remove, so this succeeds before the index and the module are
    // even looked at.
    if (xparameterIDs.isEmpty())
        return true;
    if (index >= 200 || xbindingKind != XKIND_OWN_DSP || xboundModule == nullptr || xdataValueMode != 0)
        return false;
    auto* preset = xboundModule->XgetPreset (index);
    if (preset == nullptr)
        return false;
    bool allRemoved = true;
    for (auto* id : xparameterIDs)
    {
        const int key = XgetParameterKey (id);
        // allRemoved stands last on purpose: && stops at the first false, so putting it first
        // would skip the removal of all later ids after one miss.
        allRemoved = preset->XhasKey (key) && preset->XremoveValue (key) && allRemoved;
    }
    // Done after the loop, which still works through the preset pointer. A preset whose last value
    // went is deleted instead of staying behind empty.
    if (preset->XisEmpty())
        xboundModule->XdeletePreset (index);
    return allRemoved;
}

// --- collectors ---------------------------------------------------------------------------------------

void XControlBaseComponent::XcollectDeviceIDs (juce::Array<juce::int64>& list) const
{
    if (xbindingKind != XKIND_OWN_DSP)
        return;
    // The list is only added to and never cleared, and duplicates are skipped, so one list can be
    // passed from control to control to gather the distinct devices.
    for (auto* id : xparameterIDs)
        if (dynamic_cast<XDSPBernowParameterID*> (id) != nullptr)
            list.addIfNotAlreadyThere (id->XgetDevicePhysicalID());
}

// Only the first id is consulted, and controls of other binding kinds add nothing.
void XControlBaseComponent::XcollectLuaDriverIDs (juce::Array<int>& list) const
{
    if (xbindingKind != XKIND_LUA_DRIVER)
        return;
    if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (xparameterIDs.getFirst()))
        list.addIfNotAlreadyThere (generic->XgetLuaDriverID());
}

void XControlBaseComponent::XcollectGenericProtocolIDs (juce::Array<int>& list) const
{
    if (xbindingKind != XKIND_GENERIC)
        return;
    if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (xparameterIDs.getFirst()))
        list.addIfNotAlreadyThere (generic->XgetProtocolID());
}

// The first held proxy builds the command; without a proxy the text comes back empty.
void XControlBaseComponent::XgetDSPReadCommandString (juce::String& text) const
{
    text = {};
    if (auto* proxy = xheldProxies.getFirst())
        proxy->XobtainDSPReadCommandString (text);
}

void XControlBaseComponent::XgetDSPWriteCommandString (juce::String& text) const
{
    text = {};
    // The proxy is given xcurrentVariant, which holds the value on the DSP side, not the control's
    // xcurrentValue.
    if (auto* proxy = xheldProxies.getFirst())
        proxy->XobtainDSPWriteCommandString (xcurrentVariant, text);
}

// --- 3rd-party control name -----------------------------------------------------------------------------

bool XControlBaseComponent::XgetThirdPartyNameTarget (XComponent*& module, int& key) const
{
    // Reset before the checks so that a false return leaves no old pointer with the caller. The
    // key is set only on success.
    module = nullptr;
    if (xbindingKind != XKIND_OWN_DSP || xparameterIDs.size() != 1)
        return false;
    auto* dspModule = dynamic_cast<XDSPModuleComponent*> (xboundModule);
    if (dspModule == nullptr)
        return false;
    module = dspModule;
    key = XgetParameterKey (xparameterIDs.getFirst());
    return true;
}

bool XControlBaseComponent::XgetThirdPartyControlName (juce::String& name) const
{
    name.clear();
    XComponent* module = nullptr;
    int key = 0;
    if (! XgetThirdPartyNameTarget (module, key))
        return false;
    // The target is handed out as a plain XComponent, so it has to be cast back to reach the name
    // lookup.
    auto* dspModule = dynamic_cast<XDSPModuleComponent*> (module);
    return dspModule != nullptr && dspModule->XgetThirdPartyControlName (key, name);
}

bool XControlBaseComponent::XremoveThirdPartyControlName()
{
    XComponent* module = nullptr;
    int key = 0;
    if (! XgetThirdPartyNameTarget (module, key))
        return false;
    // The request goes through the module's setting relay under the module's own component id, and
    // the relay's result is returned as it is.
    return module->XrelayDeviceSetting (key, 0, module->XgetComponentID());
}

int XControlBaseComponent::XgetProcessorType() const
{
    if (xbindingKind == XKIND_OWN_DSP)
        if (auto* own = dynamic_cast<XDSPBernowParameterID*> (xparameterIDs.getFirst()))
            return own->XgetDSPType();
    return 2;
}
