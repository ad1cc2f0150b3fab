#pragma once
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlGraphComponentListener.h"
#include "records/XDSPBernowParameterID.h"
#include <unordered_map>
#include <unordered_set>

class XDSPParameterDefinition;

// The panel control behind a filter response graph. Where other controls
// bind one parameter, a graph owns a grid of band parameters: for each graph
// type whose descriptor slot is filled (the base's ten GRAPH_CONTROL
// descriptors), every parameter role of every band becomes an own-DSP id of
// its own, bound to a proxy online or read from the bound module offline.
//
// Graph types and their bands (minimum..maximum) and roles:
//     0 parametric EQ 1..8, 1 high shelf, 2 low shelf: gain, frequency, bandwidth, bypass
//     3 first-order all-pass: frequency, angle, bypass
//     4 second-order all-pass: frequency, bandwidth, bypass
//     5 high-pass, 6 low-pass: frequency, slope, bypass, filter type
//     7 graphic EQ 10..31: gain, bypass
//     8 FIR 1..10: fixed parameters 0, 1, 3, 4 (roles 7 to 10)
//     9 custom FIR 1..10: fixed parameter 6 (role 11, a byte block)
// A band id copies the device, component id, module type, DSP and processor
// type of the control's first parameter id, takes the descriptor's module
// number and name, channel 255, aux = band (0 for the FIR types) and the
// role's parameter number; its 32-bit key is module type << 24 | 255 << 16 |
// aux << 8 | parameter.
//
// Cells (type, role, band) hold the raw value, the byte block (role 11), and
// with a band definition the scaled and display values and the text with
// unit. A proxy update is first tested against the per-type key sets, then
// taken by the first cell of that key that the proxy is bound to.
//
// Ids not mapped to a device yet (device id 0) are left unbound, as the
// control base leaves them; their place in the proxy list stays empty.
// Made by the object factory under 112010. Message thread only.
class XControlGraphComponent : public XControlBaseComponent
{
public:
    static constexpr int XNUM_TYPES = XNUM_GRAPH_TYPES;
    static constexpr int XNUM_ROLES = 12;
    static constexpr int XMAX_BANDS = 32;
    static constexpr int XBYTE_BLOCK_ROLE = 11;

    ~XControlGraphComponent() override;

    // --- XBaseObject and the control base ------------------------------------------------------
    void XobjectInitialize() override;
    // Copies the band counts; with the expand flag the target expands every
    // type whose descriptor has bands. Cell values are not copied.
    void XobjectClone (XBaseObject* target, bool expand) override;
    // The base reader, then every type with bands expanded and bound. True
    // whatever the binding gave.
    bool XloadXML (const juce::XmlElement& element) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    void XmapDeviceIDs (juce::HashMap<int, juce::int64>* componentToDevice, juce::HashMap<int, juce::int64>* deviceList,
                        juce::HashMap<int, XDSPGenericParameterID*>* genericTable, juce::HashMap<int, int>* dspTypeTable) override;
    void XsetDSPType (int type) override;
    void XsetDeviceComponentID (int componentId) override;
    void XsetModuleNumber (int moduleNumber) override;
    // Every cell with a proxy takes its value; listeners told once (graph, 10).
    void XrefreshFromProxy() override;
    // Own-DSP binding only: a read for every bound proxy online but not ready.
    void XrequestDeviceRead() override;
    void XreleaseAllDSPProxy() override;
    bool xremapAllDSPProxy() override;
    bool xremapAllDSPProxyToNewDevice (juce::int64 deviceId, const XDeviceGenericParameterID* genericKey) override;

    // A band proxy changed: the online state, then the one cell it feeds.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // The bound module changed a value (offline): the cell of the key, or
    // every cell when forced.
    void XcurrentValueUpdatedHandler (int key, bool forced) override;
    // The module's tap count: XsetBandCount with its low 8 bits, then a forced refresh.
    void XmoduleLayoutChangedHandler (int count) override;

    // --- bands ------------------------------------------------------------------------------------------
    // Every type with a descriptor gets n clamped to its band range (in the
    // counts and the descriptor) and is expanded again; a change message follows.
    void XsetBandCount (juce::uint8 n);
    void XgetBandCounts (juce::uint8 (&out)[XNUM_TYPES]) const;
    juce::uint8 XgetBandCount (int graphType) const;
    // Puts the custom FIR descriptor (module m, "CUSTFIR0", one band) into
    // slot 9; false with a log line when the slot is taken. Bands are not
    // expanded: the caller follows with XsetBandCount.
    bool XsetFirInfo (juce::uint16 moduleNumber);

    // --- sending ------------------------------------------------------------------------------------------
    // The view's edit of one band value: an equal value goes only with always
    // send on; the cell takes it, then it goes to the band's proxy (online)
    // or into the bound module under the band key (offline). Always true.
    bool XupdateNetworkDSPValue (int graphType, int role, int band, juce::int32 value);
    using XControlBaseComponent::XupdateNetworkDSPValue;
    // A display number as a raw value: with a band definition of precision n
    // floor(x * 10^n + 0.5) clamped to its range, else rounded half away from
    // zero (saturated; NaN gives 0).
    juce::int32 XscaleBandValue (int graphType, int role, double number) const;

    // --- listeners (not owned; null and duplicates ignored) ------------------------------------------------
    void XaddGraphListener (XControlGraphComponentListener* listener);
    void XremoveGraphListener (XControlGraphComponentListener* listener);

    // --- cells and bindings --------------------------------------------------------------------------------------
    juce::int32 XgetBandValue (int graphType, int role, int band) const;
    const juce::MemoryBlock* XgetBandBlock (int graphType, int role, int band) const;
    double XgetScaledBandValue (int graphType, int role, int band) const;
    double XgetDisplayBandValue (int graphType, int role, int band) const;
    juce::String XgetBandText (int graphType, int role, int band) const;
    int XgetNumBandIDs (int graphType, int role) const;
    XDSPBernowParameterID* XgetBandID (int graphType, int role, int band) const;
    int XgetNumBandProxies (int graphType, int role) const;
    XDSPProxy* XgetBandProxy (int graphType, int role, int band) const;
    XDSPParameterDefinition* XgetBandDefinition (int graphType, int role) const;
    bool XhasBandKey (int graphType, int key) const;
    int XgetNumBandKeys (int graphType) const;

    // The band range and the roles of a graph type (role r is bit r).
    static int XgetMinBands (int graphType);
    static int XgetMaxBands (int graphType);
    static bool XhasRole (int graphType, int role);

private:
    static bool xisCell (int graphType, int role, int band);
    // Steps of expanding: the check for a template id (logged when missing),
    // clearing a type, and filling it from its descriptor.
    bool xhasTemplate() const;
    void xclearType (int graphType);
    void xfillType (int graphType);
    void xexpandType (int graphType);
    void xexpandAll();
    void xdetachProxies (int graphType);
    // A value into a cell (role 11 a byte block); true when the cell changed.
    bool xstoreValue (int graphType, int role, int band, const juce::var& value);
    void xtellGraphListeners (int graphType);
    bool xallBoundOnlineAndReady() const;

    juce::uint8 xbandCounts[XNUM_TYPES] {};
    juce::int32 xvalues[XNUM_TYPES][XNUM_ROLES][XMAX_BANDS] {};
    juce::MemoryBlock xblocks[XNUM_TYPES][XNUM_ROLES][XMAX_BANDS];
    double xscaled[XNUM_TYPES][XNUM_ROLES][XMAX_BANDS] {};
    double xdisplay[XNUM_TYPES][XNUM_ROLES][XMAX_BANDS] {};
    juce::String xtexts[XNUM_TYPES][XNUM_ROLES][XMAX_BANDS];
    juce::OwnedArray<XDSPBernowParameterID> xbandIDs[XNUM_TYPES][XNUM_ROLES];
    juce::Array<int> xbandKeys[XNUM_TYPES][XNUM_ROLES];               // the key of each band id
    std::unordered_set<int> xkeySets[XNUM_TYPES];
    juce::Array<XDSPProxy*> xbandProxies[XNUM_TYPES][XNUM_ROLES];     // owned by the proxy manager; null: unbound
    XDSPParameterDefinition* xbandDefinitions[XNUM_TYPES][XNUM_ROLES] {};   // owned by the definition library
    std::unordered_map<const XDSPProxy*, int> xproxyKeys;               // the key each bound proxy carries
    juce::ListenerList<XControlGraphComponentListener> xgraphListeners;
};
