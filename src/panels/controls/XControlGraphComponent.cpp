// The graph control's band grid: initialisation, clone, XML, the expansion
// of graph types into band ids, band counts and the maintenance of the band
// ids. Proxies, cell values and sending are in XControlGraphComponentValues.cpp.
#include "panels/controls/XControlGraphComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XModuleParameterDefinitions.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XGraphControlID.h"

namespace
{
    // Initialising this constant is what registers the class with the object factory; its value is
    // not used further in the file.
    const bool registeredControlGraphComponent = XObjectFactory::XregisterClass<XControlGraphComponent> (XClassKey::XControlGraphComponent);

    // Per graph type: band range and the roles present (bit r for role r:
    // 0 gain, 1 frequency, 2 bandwidth, 3 slope, 4 angle, 5 bypass, 6 filter
    // type, 7 to 11 the fixed parameter numbers 0, 1, 3, 4 and 6).
    struct TypeRowControlGraphComponent
    {
        int minBands;
        int maxBands;
        unsigned roles;
    };
    constexpr unsigned bit (int role) { return 1u << role; }
    // The row position is the graph type number, 0 for the parametric EQ up to 9 for the custom
    // FIR, so rows cannot be reordered or inserted without renumbering the types.
    constexpr TypeRowControlGraphComponent typeRowsControlGraphComponent[XControlGraphComponent::XNUM_TYPES] = {
        { 1, 8, bit (0) | bit (1) | bit (2) | bit (5) },            // parametric EQ
        { 1, 1, bit (0) | bit (1) | bit (2) | bit (5) },            // high shelf
        { 1, 1, bit (0) | bit (1) | bit (2) | bit (5) },            // low shelf
        { 1, 1, bit (1) | bit (4) | bit (5) },                      // first-order all-pass
        { 1, 1, bit (1) | bit (2) | bit (5) },                      // second-order all-pass
        { 1, 1, bit (1) | bit (3) | bit (5) | bit (6) },            // high-pass
        { 1, 1, bit (1) | bit (3) | bit (5) | bit (6) },            // low-pass
        { 10, 31, bit (0) | bit (5) },                              // graphic EQ
        { 1, 10, bit (7) | bit (8) | bit (9) | bit (10) },          // FIR
        { 1, 10, bit (11) },                                        // custom FIR
    };
    // Roles below this one take their parameter number from the descriptor by graph parameter;
    // from here on they take one of its fixed numbers, which are counted from 1.
    constexpr int firstFixedRole = 7;
    // The largest value the channel byte can hold, put into each band id that xfillType makes.
    constexpr juce::uint8 noChannel = 255;
    constexpr int customFirType = 9;

    void logErrorControlGraphComponent (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

// An unknown graph type answers 0, as does XgetMaxBands, so callers need no range check of their
// own.
int XControlGraphComponent::XgetMinBands (int graphType)
{
    return graphType >= 0 && graphType < XNUM_TYPES ? typeRowsControlGraphComponent[graphType].minBands : 0;
}

int XControlGraphComponent::XgetMaxBands (int graphType)
{
    return graphType >= 0 && graphType < XNUM_TYPES ? typeRowsControlGraphComponent[graphType].maxBands : 0;
}

// The ranges are tested before the table is read and the bit is shifted, so any pair of numbers
// may be asked; an unknown one answers false.
bool XControlGraphComponent::XhasRole (int graphType, int role)
{
    return graphType >= 0 && graphType < XNUM_TYPES && role >= 0 && role < XNUM_ROLES
           && (typeRowsControlGraphComponent[graphType].roles & bit (role)) != 0;
}

// Tests the bounds of the cell arrays, not whether the type has the role or the band is in use. A
// high shelf (1) has one band, yet band 5 passes as long as it is below XMAX_BANDS.
bool XControlGraphComponent::xisCell (int graphType, int role, int band)
{
    return graphType >= 0 && graphType < XNUM_TYPES && role >= 0 && role < XNUM_ROLES && band >= 0 && band < XMAX_BANDS;
}

XControlGraphComponent::~XControlGraphComponent()
{
    // The destructor body runs before the members are destroyed, so the band ids still exist while
    // the proxies are released.
    XreleaseAllDSPProxy();
}

// --- initialisation, clone and XML ------------------------------------------------------------------------

void XControlGraphComponent::XobjectInitialize()
{
    for (auto& count : xbandCounts)
        count = 0;
    // Each type goes through xclearType so that its proxies are detached before its ids vanish;
    // the proxy keys are emptied after that.
    for (int t = 0; t < XNUM_TYPES; ++t)
        xclearType (t);
    xproxyKeys.clear();
    XControlBaseComponent::XobjectInitialize();
    // Set after the base has initialised, so the control ends up offline whatever ran before.
    xonline = false;
}

// Band ids and cell values are not copied. The target gets the band counts and, with expand,
// builds its own ids from its own descriptors and first parameter id, so the two controls share no
// ids. The types it expands start with zero values.
void XControlGraphComponent::XobjectClone (XBaseObject* target, bool expand)
{
    XControlBaseComponent::XobjectClone (target, expand);
    // The base part has already been cloned when the type is tested, so a target of another class
    // keeps that part and an error is logged.
    auto* other = dynamic_cast<XControlGraphComponent*> (target);
    if (other == nullptr)
    {
        logErrorControlGraphComponent ("XControlGraphComponent::XobjectClone: Invalid object type!");
        return;
    }
    for (int t = 0; t < XNUM_TYPES; ++t)
        other->xbandCounts[t] = xbandCounts[t];
    // Without expand the target's grid stays as it is. Cloning onto itself must stop here too, as
    // the expansion would wipe the control's own cell values.
    if (! expand || other == this)
        return;
    for (int t = 0; t < XNUM_TYPES; ++t)
        if (auto* descriptor = other->xgraphTypes[(size_t) t].get(); descriptor != nullptr && descriptor->XgetNumberOfBands() > 0)
            other->xexpandType (t);
}

// The base reads the element first, since the expansion needs the graph descriptors and a
// parameter id to copy from. Types with no descriptor or with zero bands are passed over and keep
// their present counts and ids.
bool XControlGraphComponent::XloadXML (const juce::XmlElement& element)
{
    if (! XControlBaseComponent::XloadXML (element))
        return false;
    for (int t = 0; t < XNUM_TYPES; ++t)
    {
        auto* descriptor = xgraphTypes[(size_t) t].get();
        if (descriptor == nullptr || descriptor->XgetNumberOfBands() == 0)
            continue;
        xbandCounts[t] = descriptor->XgetNumberOfBands();
        xexpandType (t);
    }
    // Runs after the last type is expanded, because each expansion detaches the type's proxies and
    // replaces the ids they belong to.
    xremapAllDSPProxy();
    return true;
}

bool XControlGraphComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    return XControlBaseComponent::XloadXMLAttribute (element);
}

bool XControlGraphComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData)
{
    return XControlBaseComponent::XwriteXMLAttributes (out, optionValue, withDefinitionData);
}

bool XControlGraphComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    return XControlBaseComponent::XgetPropertyList (list, flagA, flagB);
}

bool XControlGraphComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    return XControlBaseComponent::XsetPropertyValue (propertyId, value);
}

// --- expansion ------------------------------------------------------------------------------------------

bool XControlGraphComponent::xhasTemplate() const
{
    // The control's first parameter id serves as the template for the band ids: xfillType reads
    // the device and module type from it without a null test. Each expansion must therefore ask
    // this first.
    if (XhasParameterIDs())
        return true;
    logErrorControlGraphComponent ("XControlGraphComponent::xexpandDSPParameterBasedOnBand: NO Control Parameter detected! ignore controlling of graph");
    return false;
}

// Empties the grid of one type but leaves its band count and descriptor, from which xfillType can
// build it again.
void XControlGraphComponent::xclearType (int t)
{
    // Proxies go first, while the band ids still exist; clearing the id arrays below deletes the
    // ids they hold.
    xdetachProxies (t);
    for (int r = 0; r < XNUM_ROLES; ++r)
    {
        xbandIDs[t][r].clear();
        xbandKeys[t][r].clear();
        xbandDefinitions[t][r] = nullptr;
        // Runs over the full width of the arrays and not just the bands in use, so no old value
        // shows up when the number of bands changes.
        for (int k = 0; k < XMAX_BANDS; ++k)
        {
            xvalues[t][r][k] = 0;
            xscaled[t][r][k] = 0.0;
            xdisplay[t][r][k] = 0.0;
            xtexts[t][r][k].clear();
            xblocks[t][r][k].reset();
        }
    }
    xkeySets[t].clear();
}

// Makes one id per role and band of a type. It adds to the arrays without emptying them, so
// xclearType must have run before, or the bands would be doubled. A type without a descriptor
// stays empty.
void XControlGraphComponent::xfillType (int t)
{
    const auto* descriptor = xgraphTypes[(size_t) t].get();
    if (descriptor == nullptr)
        return;
    // A descriptor has to sit in the slot of its own type, since the slot number picks the table
    // row. On a mismatch the error is logged and the type is left without ids.
    if (descriptor->XgetGraphType() != t)
    {
        logErrorControlGraphComponent ("XControlGraphComponent->xexpandDSPParameterBasedOnBand: Invalid mismatch graphType:"
                  + juce::String (descriptor->XgetGraphType()));
        return;
    }

    auto* templateId = XgetFirstParameterID();
    // The template may be an id of another class; then the cast gives null and DSP type and
    // processor type are set to 0.
    const auto* own = dynamic_cast<const XDSPBernowParameterID*> (templateId);
    // Caps the ids at the table's maximum: a low shelf (2) whose descriptor asks for 3 bands gets
    // 1. The lower limit is not applied here.
    const int bands = juce::jmin (typeRowsControlGraphComponent[t].maxBands, (int) descriptor->XgetNumberOfBands());
    for (int r = 0; r < XNUM_ROLES; ++r)
    {
        if (! XhasRole (t, r))
            continue;
        // The first fixed role, 7, becomes fixed number 1 and role 11 becomes number 5. The custom
        // FIR has just role 11, so it reads number 5 alone.
        const int parameter = r < firstFixedRole ? descriptor->XgetParameter ((XGraphControlID::XGraphParameter) r)
                                                 : descriptor->XgetFixedNumber (r - firstFixedRole + 1);
        // A negative number means the descriptor has no parameter for the role. The role then gets
        // no ids, and its definition stays null.
        if (parameter < 0)
            continue;
        for (int k = 0; k < bands; ++k)
        {
            auto id = std::make_unique<XDSPBernowParameterID>();
            id->XsetDevicePhysicalID (templateId->XgetDevicePhysicalID());
            id->XsetDevicePermID (templateId->XgetDevicePermID());
            id->XsetModuleType (templateId->XgetModuleType());
            id->XsetDSPType (own != nullptr ? own->XgetDSPType() : 0);
            id->XsetProcessorType (own != nullptr ? own->XgetProcessorType() : 0);
            id->XsetModuleID (descriptor->XgetModuleID());
            id->XsetModuleName (descriptor->XgetModuleDefinitionName());
            id->XsetChannelID (noChannel);
            // For types 0 to 7 the band index is the aux id, which is what sets the bands of a
            // role apart. For the two FIR types it is 0, so the bands of a role have equal fields
            // and therefore equal keys.
            id->XsetAuxID ((juce::uint8) (t < 8 ? k : 0));
            id->XsetParameterNumber ((juce::uint8) parameter);
            // Called for its effect, with the result dropped: it has to follow the last setter and
            // come before the packed address is read as the key.
            id->XgetPackedID();
            const int key = id->XgetPackedAddress();
            // The array takes over ownership. The returned pointer is kept because the definition
            // lookup below needs the id after the release.
            auto* held = xbandIDs[t][r].add (id.release());
            xbandKeys[t][r].add (key);
            xkeySets[t].insert (key);
            // Looked up for band 0 only and used for the whole role, as its bands share the
            // parameter number. It is null when the lookup yields no definition of this class.
            if (k == 0)
                xbandDefinitions[t][r] = dynamic_cast<XDSPParameterDefinition*> (xobtainDSPParameterCache (held));
        }
    }
}

// Rebuilds one type. The template test comes before the clearing, so without a parameter id the
// present grid is kept instead of being emptied.
void XControlGraphComponent::xexpandType (int t)
{
    if (! xhasTemplate())
        return;
    xclearType (t);
    xfillType (t);
}

// Rebuilds the whole grid from the descriptors, clearing all types before filling the first. The
// template is tested once, so a missing one logs a single error and changes nothing.
void XControlGraphComponent::xexpandAll()
{
    if (! xhasTemplate())
        return;
    for (int t = 0; t < XNUM_TYPES; ++t)
        xclearType (t);
    for (int t = 0; t < XNUM_TYPES; ++t)
        xfillType (t);
}

// --- band counts --------------------------------------------------------------------------------------------

void XControlGraphComponent::XsetBandCount (juce::uint8 n)
{
    for (int t = 0; t < XNUM_TYPES; ++t)
    {
        auto* descriptor = xgraphTypes[(size_t) t].get();
        if (descriptor == nullptr)
            continue;
        // One requested number is fitted to each type's own range. Asking for 20 gives the
        // parametric EQ 8, a shelf 1, the graphic EQ 20 and the FIR 10; asking for 5 raises the
        // graphic EQ to 10. Types without a descriptor keep their stored count.
        const auto count = (juce::uint8) juce::jlimit ((unsigned) typeRowsControlGraphComponent[t].minBands, (unsigned) typeRowsControlGraphComponent[t].maxBands, (unsigned) n);
        xbandCounts[t] = count;
        // The descriptor must be updated before the expansion below, since xfillType takes the
        // number of bands from it and not from xbandCounts.
        descriptor->XsetNumberOfBands (count);
    }
    xexpandAll();
    // Sent after the rebuild, so listeners that read the grid find the new bands, with their cell
    // values back at zero.
    XsendChangeMessage();
}

void XControlGraphComponent::XgetBandCounts (juce::uint8 (&out)[XNUM_TYPES]) const
{
    for (int t = 0; t < XNUM_TYPES; ++t)
        out[t] = xbandCounts[t];
}

juce::uint8 XControlGraphComponent::XgetBandCount (int graphType) const
{
    return graphType >= 0 && graphType < XNUM_TYPES ? xbandCounts[graphType] : 0;
}

// Adds the custom FIR descriptor, once: a second call finds the slot taken, logs an error and
// answers false without changing the first. No ids are made here and the band count is not set;
// both come with a later expansion, for instance through XsetBandCount.
bool XControlGraphComponent::XsetFirInfo (juce::uint16 moduleNumber)
{
    auto& slot = xgraphTypes[(size_t) customFirType];
    if (slot != nullptr)
    {
        logErrorControlGraphComponent ("XControlGraphComponent::XsetFirInfo: Duplicate graph type definition ID:" + juce::String (customFirType));
        return false;
    }
    // Read from the element a template would carry: the record's own table
    // gives the custom FIR its fixed coefficient parameter and no other role.
    juce::XmlElement element ("GRAPH_CONTROL");
    element.setAttribute ("GRAPH_TYPE", customFirType);
    element.setAttribute ("GRAPH_MODULE_ID", (int) moduleNumber);
    element.setAttribute ("GRAPH_MODULE_DEF_NAME", "CUSTFIR0");
    element.setAttribute ("GRAPH_NUM_BAND", 1);
    auto descriptor = std::make_unique<XGraphControlID>();
    descriptor->XloadXML (element);
    // Moved into the slot only after loading, so the slot does not hold a half-filled descriptor.
    slot = std::move (descriptor);
    return true;
}

// --- band id maintenance --------------------------------------------------------------------------------------

void XControlGraphComponent::XmapDeviceIDs (juce::HashMap<int, juce::int64>* componentToDevice,
                                            juce::HashMap<int, juce::int64>* deviceList,
                                            juce::HashMap<int, XDSPGenericParameterID*>* genericTable,
                                            juce::HashMap<int, int>* dspTypeTable)
{
    // The base maps its own ids first; the loops then do the same for the band ids, which are
    // separate copies and would otherwise keep the old device.
    XControlBaseComponent::XmapDeviceIDs (componentToDevice, deviceList, genericTable, dspTypeTable);
    for (auto& type : xbandIDs)
        for (auto& ids : type)
            for (auto* id : ids)
            {
                const int component = (int) id->XgetDevicePermID();
                // An id with component 0 is bound to no component and keeps its physical id.
                if (component == 0)
                    continue;
                // A component that is not in the map, or a null map, sets the physical id to 0, so
                // an id does not go on pointing at a device from an earlier mapping.
                id->XsetDevicePhysicalID (componentToDevice != nullptr && componentToDevice->contains (component)
                                              ? (*componentToDevice)[component]
                                              : 0);
            }
}

// The band ids took their DSP type from the template when they were made, so a later change has to
// be carried into each of them as well as into the base.
void XControlGraphComponent::XsetDSPType (int type)
{
    XControlBaseComponent::XsetDSPType (type);
    for (auto& ofType : xbandIDs)
        for (auto& ids : ofType)
            for (auto* id : ids)
                id->XsetDSPType (type);   // answers the refreshed packed id
}

// Sets the component number in each band id, cut to 16 bits. The physical id is left alone here;
// XmapDeviceIDs derives it from this number.
void XControlGraphComponent::XsetDeviceComponentID (int componentId)
{
    XControlBaseComponent::XsetDeviceComponentID (componentId);
    for (auto& type : xbandIDs)
        for (auto& ids : type)
            for (auto* id : ids)
                id->XsetDevicePermID ((juce::uint16) componentId);
}

void XControlGraphComponent::XsetModuleNumber (int moduleNumber)
{
    XControlBaseComponent::XsetModuleNumber (moduleNumber);
    for (auto& type : xbandIDs)
        for (auto& ids : type)
            for (auto* id : ids)
            {
                id->XsetModuleID ((juce::uint16) moduleNumber);
                // The result is dropped; the call follows the change of module number as it does
                // in xfillType.
                id->XgetPackedID();
            }
    // The descriptors get the number too, because xfillType reads the module id from them;
    // otherwise the next expansion would bring back the old module.
    for (auto& descriptor : xgraphTypes)
        if (descriptor != nullptr)
            descriptor->XsetModuleID ((juce::uint16) moduleNumber);
}

// --- cells and bindings -------------------------------------------------------------------------------------

juce::int32 XControlGraphComponent::XgetBandValue (int t, int r, int k) const
{
    // The cell readers share one rule: a type, role or band outside the arrays gives zero, empty
    // or null, and a cell inside them that is not in use gives its cleared value.
    return xisCell (t, r, k) ? xvalues[t][r][k] : 0;
}

const juce::MemoryBlock* XControlGraphComponent::XgetBandBlock (int t, int r, int k) const
{
    // Points into the control's own array, so it is valid no longer than the control. A cell
    // without data gives a pointer to an empty block, not null.
    return xisCell (t, r, k) ? &xblocks[t][r][k] : nullptr;
}

double XControlGraphComponent::XgetScaledBandValue (int t, int r, int k) const
{
    return xisCell (t, r, k) ? xscaled[t][r][k] : 0.0;
}

double XControlGraphComponent::XgetDisplayBandValue (int t, int r, int k) const
{
    return xisCell (t, r, k) ? xdisplay[t][r][k] : 0.0;
}

juce::String XControlGraphComponent::XgetBandText (int t, int r, int k) const
{
    return xisCell (t, r, k) ? xtexts[t][r][k] : juce::String();
}

int XControlGraphComponent::XgetNumBandIDs (int t, int r) const
{
    return xisCell (t, r, 0) ? xbandIDs[t][r].size() : 0;
}

XDSPBernowParameterID* XControlGraphComponent::XgetBandID (int t, int r, int k) const
{
    // Band 0 in the test checks type and role alone; the array itself answers null for an index it
    // does not hold. The id stays owned by the control and is deleted by the next expansion of its
    // type, so the pointer should not be kept.
    return xisCell (t, r, 0) ? xbandIDs[t][r][k] : nullptr;
}

int XControlGraphComponent::XgetNumBandProxies (int t, int r) const
{
    return xisCell (t, r, 0) ? xbandProxies[t][r].size() : 0;
}

XDSPProxy* XControlGraphComponent::XgetBandProxy (int t, int r, int k) const
{
    return xisCell (t, r, 0) ? xbandProxies[t][r][k] : nullptr;
}

XDSPParameterDefinition* XControlGraphComponent::XgetBandDefinition (int t, int r) const
{
    // Null also for a valid pair whose role the type lacks, since xfillType sets it just for roles
    // that get ids.
    return xisCell (t, r, 0) ? xbandDefinitions[t][r] : nullptr;
}

// Tests a packed address against the keys gathered while the type was filled, without walking
// through its roles and bands.
bool XControlGraphComponent::XhasBandKey (int t, int key) const
{
    return t >= 0 && t < XNUM_TYPES && xkeySets[t].count (key) != 0;
}

int XControlGraphComponent::XgetNumBandKeys (int t) const
{
    return t >= 0 && t < XNUM_TYPES ? (int) xkeySets[t].size() : 0;
}
