#pragma once
#include "model/XComponentDestroyedListener.h"
#include "model/XDragableComponent.h"
#include "model/XModuleComponentListener.h"
#include "panels/XControlComponentListener.h"
#include "project/XProjectLuaDriverInterfaces.h"
#include <array>
#include <memory>

class XCompilableComponent;
class XDSPParameterID;
class XDSPBernowParameterID;
class XDSP3rdPartyParameterID;
class XDSPGenericParameterID;
class XDSPProxy;
class XDeviceGenericParameterID;
class XPropertyListInterface;
class XGraphControlID;
class XParameterDefinition;
class XParameterPageMap;

// The model class from which every control of a control panel derives
// (dials, buttons, meters, LEDs, graphs, text boxes, preset controls, the
// controls of CAN, mini and Kelpo panels). It binds the control to device
// parameters of one of five kinds, holds the control's range, step, value and
// presentation switches, and carries the current value in its number and
// text forms. Never made on its own: each control kind derives from it and
// registers with the object factory.
//
// Binding kinds and the parameter-id class each binds:
//     1 own DSP parameter       XDSPBernowParameterID
//     2 3rd-party command       XDSP3rdPartyParameterID
//     3 generic protocol        XDSPGenericParameterID
//     4 Lua driver              XDSPGenericParameterID
//     5 Corvindale parameter    XDSPCorvindaleParameterID
//
// Unset range values: 2147483647 for MAX and STEP, -2147483647 (not
// -2147483648) for MIN; unset values are not written. The control owns its
// parameter ids and graph type descriptors; the caches (the parameter
// definition of the first own-DSP or Corvindale id, the first 3rd-party or
// generic id) are references. Message thread only; no lock.
//
// Files: XControlBaseComponent.cpp (fields, XML, clone), ...Parameters.cpp
// (parameter-id lists, device mapping, web fields), ...Cache.cpp (caches,
// effective ranges, definition and offline module queries, collectors),
// ...Links.cpp (the fixed panels' linked-channel relay), ...Values.cpp (the
// value path and conversions), ...Binding.cpp (proxies, modules, modes),
// ...Properties.cpp (property rows, names, web DSP list).
class XControlBaseComponent : public XDragableComponent,
                              public XComponentDestroyedListener,
                              public XModuleComponentListener,
                              public XProjectGenericParameterUser
{
public:
    static constexpr int XUNSET_MAX = 2147483647;
    static constexpr int XUNSET_MIN = -2147483647;
    static constexpr int XUNSET_STEP = 2147483647;
    static constexpr int XNUM_GRAPH_TYPES = 10;

    enum XBindingKind
    {
        XKIND_OWN_DSP = 1,
        XKIND_THIRD_PARTY = 2,
        XKIND_GENERIC = 3,
        XKIND_LUA_DRIVER = 4,
        XKIND_CORVINDALE = 5
    };

    XControlBaseComponent();
    // Releases the proxies, unbinds the module, deletes ids and descriptors.
    ~XControlBaseComponent() override;

    // --- XBaseObject -------------------------------------------------------------------------
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The sizable load (attributes), then the parameter ids and graph
    // descriptors of the child elements and the element's own graph
    // attributes; ends with xremapAllDSPProxy. A failed load keeps what it read.
    bool XloadXML (const juce::XmlElement& element) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<COMPONENT", the attributes, ">", the parameter ids (only the first
    // with to-all-devices), the filled graph slots, "\n</COMPONENT>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The option flag asks for the definition data of the device-side panel files.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;

    // The geometry lines, then the base part of the control's web entry.
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;

    void XcloneDynamicDisplayNames (XBaseObject* target) override;
    void XclearDynamicDisplayNames() override;

    // --- the control's own virtual operations, in their order ---------------------------------
    // component id -> 64-bit device id; the device list (component id -> device
    // id, walked slot by slot); component id -> generic device store; component
    // id -> DSP type.
    virtual void XmapDeviceIDs (juce::HashMap<int, juce::int64>* componentToDevice, juce::HashMap<int, juce::int64>* deviceList,
                                juce::HashMap<int, XDSPGenericParameterID*>* genericTable, juce::HashMap<int, int>* dspTypeTable);
    virtual void XsetDSPType (int type);
    virtual juce::String XgetValueText() { return xvalueText; }
    virtual juce::StringArray XgetValueTextList();
    // The text of a device value: with a definition as XgetRawValueText; a
    // 3rd-party value mapped into [MIN, MAX] and shown with its decimals
    // (value format 1, 1-3 decimals); a generic id's text of the mapped value.
    virtual juce::String XgetMappedValueText (int deviceValue);
    // The text of a control value: a dynamic display name, else the
    // definition's text and unit; the 3rd-party or generic id's text.
    virtual juce::String XgetRawValueText (int value);
    // The current variant that a shown number stands for (the value forms stay).
    virtual juce::var XsetValueFromDisplay (double number);
    // As the unchecked form; a result outside the range gives the current value.
    virtual int XconvertDisplayToValue (double number);
    virtual int XconvertDisplayToValueUnchecked (double number);
    virtual double XconvertValueToDisplay (int value);
    virtual void XsetDeviceComponentID (int componentId);
    virtual void XsetModuleNumber (int moduleNumber);
    // With held proxies: changeListenerCallback for the first.
    virtual void XrefreshFromProxy();
    // Has the first held proxy queue a read, when the kind allows it.
    virtual void XrequestDeviceRead();
    virtual void XbindModuleObject (XCompilableComponent* module);
    virtual void XunbindModuleObject();
    // Stops listening to every held proxy and lowers its use count.
    virtual void XreleaseAllDSPProxy();
    // Releases, then obtains one proxy per parameter id and sets the online
    // state (XControlBaseComponentBinding.cpp). False when a proxy cannot be
    // had; the proxies obtained before it stay held. Ids not mapped to a
    // device yet (device id 0) are left unbound.
    virtual bool xremapAllDSPProxy();
    // The same after giving every id the device id (a generic id also the
    // device's generic value store).
    virtual bool xremapAllDSPProxyToNewDevice (juce::int64 deviceId, const XDeviceGenericParameterID* genericKey);
    // Takes a value from the device or the module; an equal value changes
    // and tells nothing.
    virtual void XsetCurrentValue (const juce::var& value);

    // --- the value path (XControlBaseComponentValues.cpp) --------------------------------------------
    // Snaps, converts and stores the value, then hands the current variant to
    // every held proxy (online) or stores it in the bound module's current
    // values (offline). False only for kinds that refuse the value type.
    bool XupdateNetworkDSPValue (int value);
    bool XupdateNetworkDSPValue (const juce::String& text);
    bool XupdateNetworkDSPValue (double value);
    bool XupdateNetworkDSPValue (const juce::MemoryBlock& bytes);
    // The display number of a device value.
    double XgetMappedDisplayValue (int deviceValue);
    // The value forms again from the current variant; listeners told.
    void XrefreshValueForms();

    // --- proxies, modules and modes (XControlBaseComponentBinding.cpp) -------------------------------
    // A held proxy changed: the online state and the value of the proxy that counts.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void XswitchToOnlineDevice (juce::int64 deviceId, const XDeviceGenericParameterID* genericKey);
    void XswitchToOfflineModule (XCompilableComponent* module);
    void XrefreshBinding();
    void XresetToOffline();
    // Meter controls, online, with ids: subscribes or unsubscribes every held
    // own-DSP proxy when the wish differs from the present state.
    void XsetDSPProxySubscription (bool on);
    bool XisSubscribed() const { return xsubscribed; }
    // The bound module's graph view settings; a change marks the module modified.
    void XsetGraphViewAttributes (int showMagnitude, int showPhase, double maximum, double minimum);
    bool XgetGraphViewAttributes (int& showMagnitude, int& showPhase, double& maximum, double& minimum) const;

    // --- properties, names and the web DSP list (XControlBaseComponentProperties.cpp) ---------------
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // Kinds 1, 3, 4 and 5: the id leaves the list and the key set and is deleted.
    bool XremoveDSPParameterID (XDSPParameterID* id);
    // Fills an empty display name of a single own-DSP parameter in a project.
    void XupdateDisplayName();
    void XgetParameterDescription (juce::String& text);
    // Preset controls show their single parameter's address rows instead of the control list.
    virtual bool XisPresetControl() const { return false; }
    // One DSP row per parameter id still in the site's page map (taken out of it).
    virtual bool XwriteWebDSPList (juce::OutputStream& out, XParameterPageMap* pageMap);

    // --- module listener and destroyed listener -------------------------------------------------
    // The bound module changed a value (offline mode).
    void XcurrentValueUpdatedHandler (int key, bool forced) override;
    void XmoduleLayoutChangedHandler (int) override {}
    void XmoduleResourceChangedHandler (XBaseObject*) override {}
    // Forgets the bound and the remembered module when it is that component.
    void XcomponentDestroyed (XComponent* component) override;

    // --- listeners (not owned; null and duplicates ignored) --------------------------------------
    // Told from the last added to the first, each once: a view removed
    // before its turn (its own call may delete another) is not told.
    void XaddControlComponentListener (XControlComponentListener* listener);
    void XremoveControlComponentListener (XControlComponentListener* listener);
    int XgetNumControlComponentListeners() const { return xlisteners.size(); }

    // --- parameter-id lists (XControlBaseComponentParameters.cpp) -------------------------------
    // Binding kinds 1 and 5 only; takes the id (false: the caller keeps it).
    bool XaddDSPParameterID (std::unique_ptr<XDSPParameterID>& id);
    // Copies of the listed ids (kinds 1, 3, 4, 5; kind 2 answers false).
    bool XaddDSPParameterIDs (const juce::Array<XDSPParameterID*>& ids);
    void XremoveAllDSPParameterIDs();
    // "Clear Control" of the hardware-panel widgets: releases the proxies,
    // deletes every parameter id, empties the parameter caches and marks the
    // control changed. False (nothing done) when it held no parameter id.
    bool XclearAllBindings();
    void XsetDSPParameterAuxID (int aux);
    void XsetDSPParameterChannelID (int channel);
    void XexpandToAllDevices (XDSPParameterID* templateId);
    void XrebuildParameterKeySet();
    bool XisSameParameter (XControlBaseComponent* other);
    void XsetCorvindaleInstance (int instance);
    void XsetCorvindaleModuleName (const juce::String& name);
    void XclearParameterIDs();
    void XsetDorvanDevice (int componentId, juce::int64 deviceId);
    void XsetLuaDriverID (int driverId);
    void XupdateGenericDefinitionID (const juce::HashMap<int, int>& componentToDefinition);
    // The same from a map keyed by the 16-bit component id of the device the
    // generic id addresses (new Lua driver or protocol ids after a change).
    void XlookupGenericParameter (const std::map<juce::uint16, int>& driverIds) override;
    void XsyncLuaDriverRange();

    // --- linked channels of the fixed processor panels (XControlBaseComponentLinks.cpp) -------------
    // Stores the fixed-panel address of a control built in code: device id,
    // direction (0 inputs, 1 outputs), group kind number (0 GAIN ... 16
    // SPEAKER_CH_NAME), the group's INDEX, parameter number P, channel and
    // band; the 32-bit value is not used. Takes the control into the relay.
    void XsetParameterAddressFields (juce::int64 deviceId, juce::int32 unused, int direction, int kind,
                                     juce::uint8 index, juce::uint8 parameter, juce::uint8 channel, juce::uint8 band);

    // Repeats a value just sent on the control's other linked channels: when
    // the device links put the control's channel into a link group of its
    // device and direction, each other member channel's entry of the control's
    // group (same P; same band for EQ and DYMEQ) gets the value, with the
    // force flag, through its DSP proxy on the control's device. Kinds 0 to 9
    // and 12 to 15 only; missing data, groups, entries or proxies are
    // skipped silently. The network delay counts only between 100 and 2000 ms.
    void XupdateLinkedChannels (const juce::var& value, bool force, int networkDelay);

    bool XisLinkedChannelSkipped() const { return xlinkedSkip; }
    // The fixed-panel address as stored (zeros before XsetParameterAddressFields).
    void XgetParameterAddressFields (int& direction, int& kind, juce::uint8& index, juce::uint8& parameter,
                                     juce::uint8& channel, juce::uint8& band) const
    {
        direction = xlinkedDirection;
        kind = xlinkedGroupKind;
        index = xlinkedIndex;
        parameter = xlinkedParameter;
        channel = xlinkedChannel;
        band = xlinkedBand;
    }

    // --- caches and new bindings (XControlBaseComponentCache.cpp) ----------------------------------
    XParameterDefinition* xobtainDSPParameterCache (XDSPParameterID* id);
    void XupdateDSPParameterCache();
    void XbindNewThirdPartyParameter();
    void XbindNewGenericParameter();
    void XbindNewLuaDriverParameter();

    // --- effective range ---------------------------------------------------------------------------
    int XgetEffectiveMin() const;
    int XgetEffectiveMax() const;
    int XgetEffectiveStep() const;
    int XgetParameterMin() const;
    int XgetParameterMax() const;
    void XsetMin (int value);
    void XsetMax (int value);
    void XsetStep (int value);
    void XadoptThirdPartyRange();
    void XadoptGenericRange();

    // --- definition queries --------------------------------------------------------------------------
    juce::Array<int> XgetDefinitionValueTexts() const;
    juce::String XgetDefinitionUnit() const;
    int XgetPrecision() const;
    juce::String XgetValueFormatText() const;
    bool XisBinaryValueType() const;
    bool XisMiniControlType (int type) const;
    bool XisThirdPartyIncrement() const;
    bool XisThirdPartyToggle() const;
    int XgetThirdPartyType() const;
    bool XisModuleType1() const;
    bool XisPresetAllowed() const;
    int XgetDSPType() const;

    // --- offline module queries -------------------------------------------------------------------------
    XComponent* XgetModuleProjectContainer() const;
    bool XisModuleParameter() const;
    bool XisPresetParameter (int index) const;
    bool XisModuleParameterEnabled() const;
    // The module's text for the single parameter's key: its current value
    // as the parameter definition shows it, with the unit.
    bool XgetModuleValueText (juce::String& text) const;
    bool XstoreInModulePreset (int index);
    bool XremoveFromModulePreset (int index);

    // --- 3rd-party control name of the single own-DSP parameter (XControlBaseComponentCache.cpp) ------
    // The name stored in the bound module's 3rd-party list for the single
    // parameter's address; false (the text emptied) without a name, for
    // another binding kind, without a module or with other than one id.
    bool XgetThirdPartyControlName (juce::String& name) const;
    // Removes that name through the module, up to its device; false when
    // there was none to remove or the control cannot be named.
    bool XremoveThirdPartyControlName();
    // The DSP type (0 older family, 1 current family) of the first id when it
    // is an own-DSP id of a control bound to its own DSP; 2 otherwise.
    int XgetProcessorType() const;
    // The module (a component) and the single parameter's key the name
    // operations act on; false when the control cannot be named.
    bool XgetThirdPartyNameTarget (XComponent*& module, int& key) const;

    // --- collectors ---------------------------------------------------------------------------------------
    void XcollectDeviceIDs (juce::Array<juce::int64>& list) const;
    void XcollectLuaDriverIDs (juce::Array<int>& list) const;
    void XcollectGenericProtocolIDs (juce::Array<int>& list) const;
    XDSPParameterID* XgetFirstParameterID() const { return xparameterIDs.getFirst(); }
    // The device command text that would read the parameter, or write the
    // current variant, as the first held proxy builds it; empty without one.
    void XgetDSPReadCommandString (juce::String& text) const;
    void XgetDSPWriteCommandString (juce::String& text) const;

    // --- small queries ------------------------------------------------------------------------------------
    int XgetBindingKind() const { return xbindingKind; }
    bool XisThirdPartyKind() const { return xbindingKind == XKIND_THIRD_PARTY; }
    bool XisGenericKind() const { return xbindingKind == XKIND_GENERIC; }
    bool XisLuaDriverKind() const { return xbindingKind == XKIND_LUA_DRIVER; }
    bool XhasParameterIDs() const { return ! xparameterIDs.isEmpty(); }
    int XgetNumParameterIDs() const { return xparameterIDs.size(); }
    XDSPParameterID* XgetParameterID (int index) const { return xparameterIDs[index]; }
    bool XhasParameterKey (int key) const { return xparameterKeys.contains (key); }
    int XgetNumParameterKeys() const { return xparameterKeys.size(); }
    bool XisOnlineMode() const { return xdataValueMode == 1; }
    int XgetDataValueMode() const { return xdataValueMode; }
    void XsetDataValueMode (int mode) { xdataValueMode = mode; }
    bool XisEnabled() const { return xdataValueMode == 0 || (xonline && ! xonlineDisable); }
    bool XisControllable() const { return ! xnotControllable; }
    bool XisValueEditable() const { return ! xnotControllable && ! xshown; }
    bool XisUseAux() const { return xuseAux; }
    int XgetActionValue() const { return xactionValue; }
    void XsetActionValue (int value) { xactionValue = value; }
    bool XisOnlineDisable() const { return xonlineDisable; }
    // Keeps the control disabled online (a channel the device does not run).
    void XsetOnlineDisable (bool on) { xonlineDisable = on; }
    int XgetCurrentValue() const { return xcurrentValue; }
    double XgetDisplayValue() const { return xdisplayValue; }
    double XgetScaledValue() const { return xscaledValue; }
    const juce::var& XgetCurrentVariant() const { return xcurrentVariant; }
    const juce::String& XgetDisplayName() const { return xdisplayName; }
    void XsetDisplayName (const juce::String& name) { xdisplayName = name; }
    int XgetFirstChannel() const;
    juce::String XgetFirstModuleName() const;
    int XgetFirstProcessorType() const;
    juce::String XgetFirstControlPath() const;
    bool XisPeriodicRead() const;
    bool XhasGraphType (int slot) const;
    const XGraphControlID* XgetGraphType (int slot) const;
    bool XisMeter() const { return xmeter; }
    bool XisOnline() const { return xonline; }
    bool XisShowUnit() const { return xshowUnit; }
    int XgetMax() const { return xmax; }
    int XgetMin() const { return xmin; }
    int XgetStep() const { return xstep; }
    const juce::String& XgetDescription() const { return xdescription; }
    void XsetDescription (const juce::String& text) { xdescription = text; }
    bool XisToAllDevices() const { return xtoAllDevices; }
    void XsetToAllDevices (bool on) { xtoAllDevices = on; }
    const juce::Array<juce::int64>& XgetAllDeviceIDs() const { return xallDeviceIDs; }
    const juce::Array<int>& XgetAllDSPTypes() const { return xallDSPTypes; }
    bool XisAlwaysSend() const { return xalwaysSend; }
    void XsetAlwaysSend (bool on) { xalwaysSend = on; }
    bool XisAlwaysOnline() const { return xalwaysOnline; }
    int XgetNetworkDelay() const { return xnetworkDelay; }
    bool XisShown() const { return xshown; }
    XCompilableComponent* XgetBoundModule() const { return xboundModule; }
    XCompilableComponent* XgetRememberedModule() const { return xrememberedModule; }
    XParameterDefinition* XgetDefinitionCache() const { return xdefinitionCache; }
    XDSP3rdPartyParameterID* XgetThirdPartyCache() const { return xthirdPartyCache; }
    XDSPGenericParameterID* XgetGenericCache() const { return xgenericCache; }
    const juce::Array<XDSPProxy*>& XgetHeldProxies() const { return xheldProxies; }

    // The key of an id in the key set: an own-DSP id's packed address, the
    // other kinds' 32-bit address value.
    static int XgetParameterKey (XDSPParameterID* id);

protected:
    // A new parameter id of the class the binding kind names, or null.
    std::unique_ptr<XDSPParameterID> xcreateParameterID() const;
    // Appends an id and its key.
    // Takes the id into the list and its key set; the id as held, or null for none.
    XDSPParameterID* xappendParameterID (std::unique_ptr<XDSPParameterID> id);
    void xtellValueChanged();
    void xtellOnlineState (bool enabled);
    // The caches from the first id: the cache fill of xobtainDSPParameterCache,
    // silent without ids.
    void xfillCacheFromFirst();
    bool xloadParameterChildren (const juce::XmlElement& element);
    bool xloadGraphChildren (const juce::XmlElement& element);
    // The module's single parameter key, or false.
    bool xgetSingleModuleKey (int& key, bool needOffline) const;
    // The binding of xremapAllDSPProxy, logging the line when a proxy is missing.
    bool xbindProxies (const char* missingProxyLine);
    // Step 4 of every send: the held proxies online, the module offline.
    void xdeliverValue (bool withLinkedChannels);
    // Current value, scaled and display value and value text from a variant
    // (the variant is stored); false when no cache applies.
    bool xapplyVariant (const juce::var& value);
    // The unit appended to value texts (empty with show unit off).
    juce::String xunitText() const;
    bool xhasDefinitionKind() const;
    bool xhasGenericKind() const;

    bool xmeter = false;
    bool xonline = true;
    bool xonlineDisable = false;
    int xbindingKind = XKIND_OWN_DSP;
    int xdataValueMode = 1;
    bool xsubscribed = false;
    juce::OwnedArray<XDSPParameterID> xparameterIDs;
    juce::SortedSet<int> xparameterKeys;
    std::array<std::unique_ptr<XGraphControlID>, XNUM_GRAPH_TYPES> xgraphTypes;
    bool xshowUnit = true;
    int xmax = XUNSET_MAX;
    int xmin = XUNSET_MIN;
    int xstep = XUNSET_STEP;
    int xactionValue = -1;
    juce::String xdescription;
    bool xnotControllable = false;
    bool xtoAllDevices = false;
    juce::Array<juce::int64> xallDeviceIDs;
    juce::Array<int> xallDSPTypes;
    bool xalwaysSend = false;
    XCompilableComponent* xboundModule = nullptr;      // owned by its schematic
    juce::Array<XControlComponentListener*> xlisteners;
    juce::Array<XDSPProxy*> xheldProxies;              // owned by the DSP proxy manager
    // Linked-channel address, set by the fixed processor panels; the skip
    // flag keeps every other control out of the relay.
    juce::int64 xlinkedDeviceID = 0;
    int xlinkedDirection = 0;
    int xlinkedGroupKind = 0;
    juce::uint8 xlinkedIndex = 0;
    juce::uint8 xlinkedParameter = 0;
    juce::uint8 xlinkedChannel = 0;
    juce::uint8 xlinkedBand = 0;
    bool xlinkedSkip = true;
    int xcurrentValue = 0;
    double xscaledValue = 0.0;
    double xdisplayValue = 0.0;
    juce::String xvalueText;
    juce::var xcurrentVariant { -1 };
    juce::String xdisplayName;
    int xnetworkDelay = -1;
    XCompilableComponent* xrememberedModule = nullptr;
    bool xshown = false;
    bool xuseAux = false;
    bool xalwaysOnline = false;
    XParameterDefinition* xdefinitionCache = nullptr;      // owned by the definition library
    XDSP3rdPartyParameterID* xthirdPartyCache = nullptr;   // one of xparameterIDs
    XDSPGenericParameterID* xgenericCache = nullptr;       // one of xparameterIDs
};
