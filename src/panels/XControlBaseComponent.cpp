/*
 * Loads, saves and clones a panel control and ties it to a module. XloadXMLAttribute sets the
 * binding kind and the to-all-devices lists first, the child loaders then fill the id list and the
 * graph slots, and xremapAllDSPProxy attaches the proxies at the end. Saving mirrors this and
 * leaves out values that equal the reader's defaults. Module binding keeps two pointers, the bound
 * module and the remembered one, which lets a control return to its module after an unbind.
 */
#include "panels/XControlBaseComponent.h"
#include "core/util/XListenerWalk.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/XParameterDefinition.h"
#include "model/XCompilableComponent.h"
#include "model/XModelXml.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "records/XGraphControlID.h"
#include <utility>

namespace
{
    const char* const elementName = "COMPONENT";

    void logErrorControlBaseComponent (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // A flag that is off writes nothing and still counts as success, since the reader takes a
    // missing attribute as off.
    bool writeFlagControlBaseComponent (juce::OutputStream& out, const char* name, bool on)
    {
        return ! on || XModelXml::XwriteAttribute (out, name, "TRUE");
    }

    // The unset argument must be the default XloadXMLAttribute uses for the same name, or a value
    // would change over a save and load. MAX 100 is written; MAX 2147483647 is left out and read
    // back as unset.
    bool writeUnlessEqual (juce::OutputStream& out, const char* name, int value, int unset)
    {
        return value == unset || XModelXml::XwriteAttribute (out, name, value);
    }

    // Empty tokens are dropped so that a double space cannot shift the pairing of device ids with
    // DSP types: 12 and 34 with two spaces between them give two tokens, not three.
    juce::StringArray tokensOf (const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, " \n\r\t", "");
        tokens.removeEmptyStrings();
        return tokens;
    }
}

XControlBaseComponent::XControlBaseComponent() = default;

XControlBaseComponent::~XControlBaseComponent()
{
    // The proxies go first, while the parameter ids still exist. A virtual call in a destructor
    // runs this class's version, not the override of a derived control.
    XreleaseAllDSPProxy();
    if (xboundModule != nullptr)
        xboundModule->XremoveModuleComponentListener (this);
    // When both pointers name the same module, the removal through xrememberedModule below covers
    // it; only a different bound module needs its own.
    if (xboundModule != nullptr && xboundModule != xrememberedModule)
        xboundModule->XremoveDestroyedListener (this);
    if (xrememberedModule != nullptr)
        xrememberedModule->XremoveDestroyedListener (this);
    // Both caches point at ids inside xparameterIDs, so they are emptied before the list deletes
    // those ids.
    xthirdPartyCache = nullptr;
    xgenericCache = nullptr;
    xparameterIDs.clear();
}

// --- initialisation and clone ---------------------------------------------------------------------

void XControlBaseComponent::XobjectInitialize()
{
    xbindingKind = XKIND_OWN_DSP;
    xdataValueMode = 1;
    xonline = true;
    xshowUnit = true;
    xmax = XUNSET_MAX;
    xmin = XUNSET_MIN;
    xstep = XUNSET_STEP;
    xactionValue = -1;
    xnetworkDelay = -1;
    xcurrentVariant = -1;
    xcurrentValue = 0;
    xscaledValue = xdisplayValue = 0.0;
    xvalueText.clear();
    xdescription.clear();
    xdisplayName.clear();
    xmeter = xonlineDisable = xsubscribed = xnotControllable = xtoAllDevices = false;
    xalwaysSend = xshown = xuseAux = xalwaysOnline = false;
    xlinkedDeviceID = 0;
    xlinkedDirection = 0;
    xlinkedGroupKind = 0;
    xlinkedIndex = xlinkedParameter = 0;
    xlinkedChannel = xlinkedBand = 0;
    xlinkedSkip = true;
    xallDeviceIDs.clear();
    xallDSPTypes.clear();
    xthirdPartyCache = nullptr;
    xgenericCache = nullptr;
    xdefinitionCache = nullptr;
    xparameterIDs.clear();
    xparameterKeys.clear();
    // Only the pointers are dropped here, as with the two module pointers below: no listener is
    // removed and no use count lowered, so call this only while no proxy or module is held.
    xheldProxies.clear();
    for (auto& slot : xgraphTypes)
        slot.reset();
    xboundModule = nullptr;
    xrememberedModule = nullptr;

    XExpandableComponent::XobjectInitialize();
    // The bits are added after the base initialisation, so those it set are kept.
    xsetObjectKindBits (XgetObjectKindBits() | 0x08 | 0x10 | 0x40 | 0x80);
    XsetSize (60, 40);
}

void XControlBaseComponent::XobjectClone (XBaseObject* target, bool deep)
{
    // The base copy runs before the type check, so a target of another class has already been
    // through it when the error is logged.
    XExpandableComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlBaseComponent*> (target);
    if (other == nullptr)
    {
        logErrorControlBaseComponent ("XControlBaseComponent::XobjectClone: Invalid object type!");
        return;
    }
    // The binding kind has to be copied before the id loop, because xcreateParameterID on the
    // target picks the class from it. The module pointers, the linked-channel address and the
    // number and text forms of the value are not copied; the raw current variant is.
    other->xmeter = xmeter;
    other->xbindingKind = xbindingKind;
    other->xonlineDisable = xonlineDisable;
    other->xshowUnit = xshowUnit;
    other->xmax = xmax;
    other->xmin = xmin;
    other->xstep = xstep;
    other->xactionValue = xactionValue;
    other->xdescription = xdescription;
    other->xcurrentVariant = xcurrentVariant;
    other->xnotControllable = xnotControllable;
    other->xshown = xshown;
    other->xalwaysSend = xalwaysSend;
    other->xnetworkDelay = xnetworkDelay;
    other->xtoAllDevices = xtoAllDevices;
    other->xallDeviceIDs = xallDeviceIDs;
    other->xallDSPTypes = xallDSPTypes;
    other->xuseAux = xuseAux;
    other->xalwaysOnline = xalwaysOnline;
    other->xdisplayName = xdisplayName;

    // The target's caches are emptied before its ids are deleted, since they may point at those
    // ids. No new proxies are obtained here; that takes a later xremapAllDSPProxy.
    other->XreleaseAllDSPProxy();
    other->xthirdPartyCache = nullptr;
    other->xgenericCache = nullptr;
    other->xparameterIDs.clear();
    other->xparameterKeys.clear();
    for (auto* id : xparameterIDs)
    {
        auto copy = other->xcreateParameterID();
        if (copy == nullptr)
        {
            logErrorControlBaseComponent ("XControlBaseComponent::XobjectClone: Invalid Control Type");
            break;
        }
        copy->XcopyFrom (id);
        copy->XgetPackedID();
        other->xappendParameterID (std::move (copy));
        // Only the first id fills the cache, and only after the append, because a 3rd-party or
        // generic cache points at the id held in the list.
        if (other->xparameterIDs.size() == 1)
            other->xobtainDSPParameterCache (other->xparameterIDs.getFirst());
    }

    for (int slot = 0; slot < XNUM_GRAPH_TYPES; ++slot)
    {
        // Each descriptor is copied into a new object, as both controls delete their own. A slot
        // that is empty here is emptied in the target too.
        other->xgraphTypes[(size_t) slot].reset();
        if (xgraphTypes[(size_t) slot] != nullptr)
        {
            other->xgraphTypes[(size_t) slot] = std::make_unique<XGraphControlID>();
            other->xgraphTypes[(size_t) slot]->XcopyFrom (xgraphTypes[(size_t) slot].get());
        }
    }
}

void XControlBaseComponent::XcloneDynamicDisplayNames (XBaseObject* target)
{
    XExpandableComponent::XcloneDynamicDisplayNames (target);
    if (auto* other = dynamic_cast<XControlBaseComponent*> (target))
    {
        other->xmax = xmax;
        other->xmin = xmin;
        other->xstep = xstep;
    }
    else
    {
        logErrorControlBaseComponent ("XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!");
    }
}

void XControlBaseComponent::XclearDynamicDisplayNames()
{
    XExpandableComponent::XclearDynamicDisplayNames();
    // With the unset marks back, all four attributes are left out on the next save.
    xmax = XUNSET_MAX;
    xmin = XUNSET_MIN;
    xstep = XUNSET_STEP;
    xactionValue = -1;
}

// --- reading -----------------------------------------------------------------------------------------

bool XControlBaseComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XExpandableComponent::XloadXMLAttribute (element))
        return false;

    auto isTrue = [&element] (const char* name) { return XModelXml::XreadTrueFlag (element, name); };
    // The first flag that is set wins, in this order: an element with both GENERIC and CORVINDALE
    // becomes generic. No flag means an own-DSP parameter, and the writer accordingly writes none
    // for that kind.
    if (isTrue ("THIRD_PARTY") || isTrue ("3RD_PARTY"))
        xbindingKind = XKIND_THIRD_PARTY;
    else if (isTrue ("GENERIC"))
        xbindingKind = XKIND_GENERIC;
    else if (isTrue ("LUA_DRIVER"))
        xbindingKind = XKIND_LUA_DRIVER;
    else if (isTrue ("CORVINDALE"))
        xbindingKind = XKIND_CORVINDALE;
    else
        xbindingKind = XKIND_OWN_DSP;

    // Only the exact text FALSE hides the unit; a missing attribute or any other text shows it.
    xshowUnit = element.getStringAttribute ("SHOW_UNIT") != "FALSE";
    xmax = XModelXml::XreadInt (element, "MAX", XUNSET_MAX);
    xmin = XModelXml::XreadInt (element, "MIN", XUNSET_MIN);
    xstep = XModelXml::XreadInt (element, "STEP", XUNSET_STEP);
    xactionValue = XModelXml::XreadInt (element, "VALUE", -1);
    xdescription = element.getStringAttribute ("CTRL_DESC");
    xnotControllable = isTrue ("NON_CONTROLLABLE");
    xonlineDisable = isTrue ("ONLINE_DISABLE");
    xuseAux = isTrue ("USE_AUX");
    xalwaysOnline = isTrue ("ALWAYS_ONLINE");
    xnetworkDelay = XModelXml::XreadInt (element, "NET_DELAY", -1);
    xtoAllDevices = isTrue ("TO_ALL_DEVICES");

    if (xtoAllDevices)
    {
        const auto devices = tokensOf (element.getStringAttribute ("ALL_DEVICE_ID"));
        const auto types = tokensOf (element.getStringAttribute ("ALL_DSP_TYPE"));
        // Ids and types pair up by position and the shorter list decides: three device ids with
        // two types give two pairs, and the third id is dropped.
        for (int i = 0; i < juce::jmin (devices.size(), types.size()); ++i)
        {
            xallDeviceIDs.add (devices[i].getLargeIntValue());
            xallDSPTypes.add (types[i].getIntValue());
        }
    }

    // Files of an older format carry an own-DSP parameter id in the element itself.
    if (element.getStringAttribute ("MOD_DEF_NAME").isNotEmpty())
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        if (! id->XloadXML (element))
        {
            logErrorControlBaseComponent ("XControlBaseComponent->XloadXMLAttribute: Error loading old version parameter ID from XML. XML read aborted!");
            return false;
        }
        xobtainDSPParameterCache (id.get());
        id->XgetPackedID();
        xappendParameterID (std::move (id));
    }
    return true;
}

bool XControlBaseComponent::XloadXML (const juce::XmlElement& element)
{
    // Attributes come first, because the to-all-devices list and the description they set are used
    // by the child loaders. The proxies are bound last, once the ids are known; a false from that
    // step fails the load although all the data has been read.
    if (! XSizableComponent::XloadXML (element))
        return false;
    if (! xloadParameterChildren (element) || ! xloadGraphChildren (element))
        return false;
    return xremapAllDSPProxy();
}

bool XControlBaseComponent::xloadParameterChildren (const juce::XmlElement& element)
{
    bool first = true;
    for (auto* child : element.getChildWithTagNameIterator ("DSP_CONTROL"))
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        if (! id->XloadXML (*child))
        {
            logErrorControlBaseComponent ("XControlBaseComponent->XloadXML: Error loading parameter ID from XML. XML read aborted!");
            return false;
        }
        // For an own-DSP id the cache is the parameter definition, which belongs to the library.
        // It can therefore be filled from an id that is only a template and is deleted at the end
        // of this pass.
        if (first)
            xobtainDSPParameterCache (id.get());
        first = false;
        // The id serves as a template here: it is expanded to the listed devices and not kept
        // itself. With an empty device list it is appended like a normal id.
        if (xtoAllDevices && ! xallDeviceIDs.isEmpty())
        {
            XexpandToAllDevices (id.get());
            continue;
        }
        id->XgetPackedID();
        xappendParameterID (std::move (id));
    }

    first = true;
    // The variable first runs across both spellings, so a single id fills the cache. Elements
    // under the first tag are taken before those under the second, whatever their order in the
    // file.
    for (const char* tag : { "THIRD_PARTY_CONTROL", "3RD_PARTY_CONTROL" })
        for (auto* child : element.getChildWithTagNameIterator (tag))
        {
            auto id = std::make_unique<XDSP3rdPartyParameterID>();
            if (! id->XloadXML (*child))
            {
                logErrorControlBaseComponent ("XControlBaseComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!");
                return false;
            }
            auto* held = xappendParameterID (std::move (id));
            if (std::exchange (first, false))
                xobtainDSPParameterCache (held);
        }

    first = true;
    for (auto* child : element.getChildWithTagNameIterator ("GENERIC_CONTROL"))
    {
        auto id = std::make_unique<XDSPGenericParameterID>();
        if (! id->XloadXML (*child))
        {
            logErrorControlBaseComponent ("XControlBaseComponent->XloadXML: Error loading generic parameter ID from XML. XML read aborted!");
            return false;
        }
        // A generic id without a description of its own takes the control's CTRL_DESC, which the
        // attribute load has already read.
        if (id->XgetDescriptionName().isEmpty())
            id->XsetDescriptionName (xdescription);
        const int protocol = id->XgetProtocolID();
        auto* manager = XDefinitionLibraryManager::getInstance();
        // The value table is set only when the protocol id is in range and the library holds a
        // generic protocol definition for it. Otherwise the id is still kept, and nothing is
        // logged.
        if (manager != nullptr && protocol >= XDSPGenericParameterID::XFIRST_PROTOCOL_ID
            && protocol <= XDSPGenericParameterID::XLAST_PROTOCOL_ID)
            if (auto* definition = dynamic_cast<XGenericProtocolDefinition*> (manager->XgetDefinition (protocol)))
                id->XsetValueTable (definition->XgetLookupTable (id->XgetWriteMessageID(), id->XgetWriteReplyMessageID(),
                                                                 id->XgetReadMessageID(), id->XgetReadReplyMessageID()));
        auto* held = xappendParameterID (std::move (id));
        if (std::exchange (first, false))
            xobtainDSPParameterCache (held);
    }

    first = true;
    for (auto* child : element.getChildWithTagNameIterator ("CORVINDALE_CONTROL"))
    {
        auto id = std::make_unique<XDSPCorvindaleParameterID>();
        if (! id->XloadXML (*child))
        {
            logErrorControlBaseComponent ("XControlBaseComponent->XloadXML: Error loading corvindale parameter ID from XML. XML read aborted!");
            return false;
        }
        id->XupdateControlPath();
        id->XgetPackedID();
        auto* held = xappendParameterID (std::move (id));
        if (std::exchange (first, false))
            xobtainDSPParameterCache (held);
    }
    return true;
}

bool XControlBaseComponent::xloadGraphChildren (const juce::XmlElement& element)
{
    for (auto* child : element.getChildWithTagNameIterator ("GRAPH_CONTROL"))
    {
        auto graph = std::make_unique<XGraphControlID>();
        if (! graph->XloadXML (*child))
        {
            logErrorControlBaseComponent ("XControlBaseComponent->XloadXML: Error loading graph ID from XML. XML read aborted!");
            return false;
        }
        // The first descriptor of a type stays; a second one is logged and dropped, and the load
        // goes on.
        auto& slot = xgraphTypes[(size_t) graph->XgetGraphType()];
        if (slot != nullptr)
            logErrorControlBaseComponent ("XControlBaseComponent->XloadXML: Duplicate graph type definition ID:" + juce::String (graph->XgetGraphType()));
        else
            slot = std::move (graph);
    }

    const int graphType = XModelXml::XreadInt (element, "GRAPH_TYPE", -1);
    if (graphType == -1)
        return true;

    // Narrowed to 16 bits, so 65537 would become 1; a missing attribute gives 0.
    const auto moduleId = (juce::uint16) XModelXml::XreadInt (element, "DEVICE_PERM_ID", 0);
    if (graphType == 100)
    {
        // A KanduConsole loudspeaker graph: the gain, high-pass and low-pass
        // descriptors are read from the element itself.
        if (xgraphTypes[7] != nullptr || xgraphTypes[5] != nullptr || xgraphTypes[6] != nullptr)
        {
            logErrorControlBaseComponent ("XControlBaseComponent->XloadXML: Error loading KanduConsole LoudSpeaker Graph ID: Duplicate ID");
            return false;
        }
        juce::String moduleName;
        // Type 0 has to come first, because the module name it reads is carried over to types 5
        // and 6. All three are read from the same element. A failure part way leaves the earlier
        // slots filled.
        for (const int type : { 0, 5, 6 })
        {
            auto graph = std::make_unique<XGraphControlID>();
            graph->XsetGraphType (type);
            if (! graph->XloadXML (element))
            {
                logErrorControlBaseComponent ("XControlBaseComponent->XloadXML: Error loading KanduConsole LoudSpeaker Graph ID:");
                return false;
            }
            if (type == 0)
                moduleName = graph->XgetModuleDefinitionName();
            graph->XsetModuleDefinitionName (moduleName);
            graph->XsetModuleID (moduleId);
            xgraphTypes[(size_t) type] = std::move (graph);
        }
        return true;
    }

    auto graph = std::make_unique<XGraphControlID>();
    if (! graph->XloadXML (element))
    {
        logErrorControlBaseComponent ("XControlBaseComponent->XloadXML: Error loading KanduConsole graph ID from XML. XML read aborted!");
        return false;
    }
    // Unlike the case of 100 above, a taken slot is only logged here: the load succeeds and the
    // earlier descriptor stays, for instance one from a GRAPH_CONTROL child.
    auto& slot = xgraphTypes[(size_t) graph->XgetGraphType()];
    if (slot != nullptr)
    {
        logErrorControlBaseComponent ("XControlBaseComponent->XloadXML: Duplicate KanduConsole graph type definition ID:" + juce::String (graph->XgetGraphType()));
        return true;
    }
    graph->XsetModuleID (moduleId);
    slot = std::move (graph);
    return true;
}

// --- writing -----------------------------------------------------------------------------------------

bool XControlBaseComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The tag is left open here; the sizable save adds the attributes and the closing bracket.
    if (! XUtility::XwriteStringToStream (out, juce::String ("\n<") + elementName)
        || ! XSizableComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    for (auto* id : xparameterIDs)
    {
        if (! id->XsaveXML (out))
            return false;
        // Loading expands each DSP_CONTROL to the listed devices, so the first id is enough to
        // restore the rest. With three devices, writing all three ids would send three templates
        // through the expansion instead of one.
        if (xtoAllDevices)
            break;
    }
    for (auto& slot : xgraphTypes)
        if (slot != nullptr && ! slot->XsaveXML (out))
            return false;
    return XUtility::XwriteStringToStream (out, juce::String ("\n</") + elementName + ">");
}

bool XControlBaseComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    if (! XExpandableComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData))
        return false;

    // Indexed by the binding kind itself, so 3 gives GENERIC. Slots 0 and 1 are null, and the
    // range test below keeps them from being used.
    const char* kindNames[] = { nullptr, nullptr, "THIRD_PARTY", "GENERIC", "LUA_DRIVER", "CORVINDALE" };
    if (xbindingKind >= XKIND_THIRD_PARTY && xbindingKind <= XKIND_CORVINDALE
        && ! XModelXml::XwriteAttribute (out, kindNames[xbindingKind], "TRUE"))
        return false;
    if (! xshowUnit && ! XModelXml::XwriteAttribute (out, "SHOW_UNIT", "FALSE"))
        return false;
    if (! writeUnlessEqual (out, "MAX", xmax, XUNSET_MAX) || ! writeUnlessEqual (out, "MIN", xmin, XUNSET_MIN)
        || ! writeUnlessEqual (out, "STEP", xstep, XUNSET_STEP) || ! writeUnlessEqual (out, "VALUE", xactionValue, -1))
        return false;
    // Escaped: a description holding a quote, "<" or "&" would break the file.
    if (xdescription.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "CTRL_DESC", xdescription))
        return false;
    if (! writeFlagControlBaseComponent (out, "NON_CONTROLLABLE", xnotControllable) || ! writeFlagControlBaseComponent (out, "ONLINE_DISABLE", xonlineDisable)
        || ! writeFlagControlBaseComponent (out, "USE_AUX", xuseAux) || ! writeFlagControlBaseComponent (out, "ALWAYS_ONLINE", xalwaysOnline)
        || ! writeUnlessEqual (out, "NET_DELAY", xnetworkDelay, -1) || ! writeFlagControlBaseComponent (out, "TO_ALL_DEVICES", xtoAllDevices))
        return false;

    if (xtoAllDevices)
    {
        juce::StringArray devices, types;
        for (int i = 0; i < juce::jmin (xallDeviceIDs.size(), xallDSPTypes.size()); ++i)
        {
            devices.add (juce::String (xallDeviceIDs[i]));
            types.add (juce::String (xallDSPTypes[i]));
        }
        if (! XModelXml::XwriteAttribute (out, "ALL_DEVICE_ID", devices.joinIntoString (" "))
            || ! XModelXml::XwriteAttribute (out, "ALL_DSP_TYPE", types.joinIntoString (" ")))
            return false;
    }

    // The definition data is an addition, so leaving here is a success. Only own-DSP and
    // Corvindale controls take their range and texts from a definition; the other kinds end at
    // this point.
    if (! withDefinitionData || xdefinitionCache == nullptr
        || (xbindingKind != XKIND_OWN_DSP && xbindingKind != XKIND_CORVINDALE))
        return true;

    // These are the effective values, so D_MAX, D_MIN and D_STEP are written even when MAX, MIN
    // and STEP were left out as unset.
    const int minimum = XgetEffectiveMin();
    const int maximum = XgetEffectiveMax();
    const int step = XgetEffectiveStep();
    if (! XModelXml::XwriteAttribute (out, "D_MAX", maximum) || ! XModelXml::XwriteAttribute (out, "D_MIN", minimum)
        || ! XModelXml::XwriteAttribute (out, "D_STEP", step)
        || ! XModelXml::XwriteEscapedAttribute (out, "UNIT", xdefinitionCache->XgetUnit())
        || ! XModelXml::XwriteAttribute (out, "PRECISION", xdefinitionCache->XgetPrecision()))
        return false;
    if (! xdefinitionCache->XhasValueTexts())
        return true;
    if (! XModelXml::XwriteAttribute (out, "MAP_STR", "TRUE"))
        return false;
    // A step of 0 or below gives no sequence; it stops before passing the int range.
    if (step <= 0)
        return true;
    // The 64-bit counter can step past a maximum close to 2147483647 without overflowing. A range
    // of 0 to 10 with step 5 writes STR_0, STR_5 and STR_10; with step 4 it writes STR_0, STR_4
    // and STR_8, and the maximum gets no entry.
    for (juce::int64 v = minimum; v <= maximum; v += step)
    {
        const auto name = "STR_" + juce::String (v);
        if (! XModelXml::XwriteEscapedAttribute (out, name.toRawUTF8(), XgetRawValueText ((int) v)))
            return false;
    }
    return true;
}

// --- listeners and module binding ---------------------------------------------------------------------

void XControlBaseComponent::XaddControlComponentListener (XControlComponentListener* listener)
{
    if (listener != nullptr)
        xlisteners.addIfNotAlreadyThere (listener);
}

void XControlBaseComponent::XremoveControlComponentListener (XControlComponentListener* listener)
{
    xlisteners.removeFirstMatchingValue (listener);
}

void XControlBaseComponent::xtellValueChanged()
{
    XcallLastToFirst (xlisteners, [this] (XControlComponentListener* listener) { listener->XcontrolValueChanged (this); });
}

void XControlBaseComponent::xtellOnlineState (bool enabled)
{
    XcallLastToFirst (xlisteners, [this, enabled] (XControlComponentListener* listener)
                      { listener->XcontrolOnlineStateChanged (this, enabled); });
}

void XControlBaseComponent::XbindModuleObject (XCompilableComponent* module)
{
    // For the other kinds the module argument is ignored and only the shown flag changes, which
    // makes XisValueEditable false until the unbind.
    if (xbindingKind != XKIND_OWN_DSP)
    {
        xshown = true;
        XsendChangeMessage();
        return;
    }
    // Null asks for the module remembered from an earlier binding. With none remembered and none
    // bound, the next test returns at once.
    if (module == nullptr)
        module = xrememberedModule;
    if (module == xboundModule)
        return;
    // Going from module A to B, the unbind ends A's value messages but leaves A remembered. The
    // destroyed registration on A is therefore removed separately, before both pointers move to B.
    XunbindModuleObject();
    if (xrememberedModule != nullptr && xrememberedModule != module)
        xrememberedModule->XremoveDestroyedListener (this);
    xboundModule = module;
    xrememberedModule = module;
    if (module != nullptr)
    {
        module->XaddDestroyedListener (this);
        module->XaddModuleComponentListener (this);
    }
}

void XControlBaseComponent::XunbindModuleObject()
{
    if (xbindingKind != XKIND_OWN_DSP)
    {
        xshown = false;
        XsendChangeMessage();
        return;
    }
    // Only the value listener is removed. The remembered module and the destroyed registration
    // stay, so a later bind with null finds the module again, and its deletion still clears the
    // pointer.
    if (xboundModule != nullptr)
        xboundModule->XremoveModuleComponentListener (this);
    xboundModule = nullptr;
}

void XControlBaseComponent::XcomponentDestroyed (XComponent* component)
{
    if (component == nullptr)
        return;
    // Only addresses are compared and cleared; nothing is called on the component, which is going
    // away. Both tests are needed, since after an unbind just the remembered pointer is set.
    if (component == xboundModule)
        xboundModule = nullptr;
    if (component == xrememberedModule)
        xrememberedModule = nullptr;
}

