/*
 * Ties a project device to a physical device found on the network and answers for it, with fixed
 * fallbacks while there is none. xmapTo and xunmap are the pair that sets and clears the pointer,
 * the id and the listeners, and the public mapping calls go through them. An id loaded from a
 * project whose device is not there yet is kept as awaited, and a watch on the device manager
 * completes the mapping later. The project operations here are neutral defaults that leave their
 * arguments alone, while the Dante queries are forwarded to the mapped device.
 */
#include "devices/XBaseDevice.h"
#include <charconv>
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceListener.h"
#include "devices/XPhysicalDeviceManager.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XModelXml.h"
#include "model/XProjectDeviceQuery.h"
#include "project/XProjectContainer.h"
#include "project/XProjectDeviceIDMaps.h"
#include "project/XProjectPushContext.h"
#include "project/XProjectScheduleContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDeviceGenericParameterID.h"
#include "records/XDeviceID.h"

// The array is sized by kNumChildTags, so the constant must change with the list: too large a
// count would leave null entries at the end.
const char* const XBaseDevice::kChildTags[kNumChildTags] = {
    "SCHEMATIC", "MINI_PANEL", "TOUCH_PANEL", "PC_PANEL", "WEB_SERVER", "THIRD_PARTY_CONTROL",
    "SCHEDULER", "DORVAN_PANEL", "EXPANABLE_PANEL",
};

namespace
{
    // The network-view wiring asks through the model's query whether a
    // point's owner is a project device and where it is mapped.
    bool queryProjectDevice (XBaseObject* object, XProjectDeviceQuery::XMapping& mapping)
    {
        // A null object fails the cast as well; the mapping is then left as the caller passed it.
        auto* device = dynamic_cast<XBaseDevice*> (object);
        if (device == nullptr)
            return false;
        mapping.deviceId = device->XgetMappedDeviceID();
        mapping.deviceName = device->XgetMappedDeviceName();
        return true;
    }

    // The constant exists for its initialiser, which hands the query to the model during static
    // initialisation.
    const bool queryRegistered = [] {
        XProjectDeviceQuery::XsetQuery (&queryProjectDevice);
        return true;
    }();

    // A dotted IPv4 address of four decimal numbers 0-255, first octet most
    // significant; 0 when the text is anything else.
    juce::uint32 parseIPv4 (const juce::String& text)
    {
        juce::StringArray parts;
        parts.addTokens (text, ".", "");
        if (parts.size() != 4)
            return 0;
        juce::uint32 address = 0;
        for (auto& part : parts)
        {
            // The limit of three digits is checked before the conversion, so the value is at most
            // 999 and cannot overflow. Leading zeros count as decimal: "010" is 10.
            if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789"))
                return 0;
            const int value = part.getIntValue();
            if (value > 255)
                return 0;
            address = (address << 8) | (juce::uint32) value;
        }
        return address;
    }
}

// Registered with the physical device manager while its device waits; the
// manager calls it on the message thread, as the device is used.
class XBaseDevice::XAwaitedDeviceWatch : public XPhysicalDeviceListener
{
public:
    XAwaitedDeviceWatch (XBaseDevice& owner, XPhysicalDeviceManager& manager) : xowner (owner), xmanager (&manager)
    {
        // Registration lasts as long as the watch, so deleting the watch is enough to end the
        // wait.
        manager.XaddDeviceListener (this);
    }
    ~XAwaitedDeviceWatch() override
    {
        // Only the manager it registered with, and only while it exists.
        if (XPhysicalDeviceManager::XgetInstanceIfExists() == xmanager)
            xmanager->XremoveDeviceListener (this);
    }
    // The owner may delete the watch here: nothing of it is used after the call.
    void XphysicalDeviceAdded (XPhysicalDevice*) override { xowner.xcheckAwaitedDevice(); }
    void XphysicalDeviceUpdated (XPhysicalDevice*) override { xowner.xcheckAwaitedDevice(); }
    // A removal cannot bring the awaited device, so the wait just goes on.
    void XphysicalDeviceRemoved (XPhysicalDevice*) override {}

private:
    XBaseDevice& xowner;
    XPhysicalDeviceManager* xmanager;
};

XBaseDevice::XBaseDevice (XPhysicalDevice* physicalDevice)
{
    XsetAcceptedChildTags (kChildTags, kNumChildTags);
    // The caller already holds the device, so it is mapped directly, without a look-up in the
    // manager; null leaves the new object unmapped.
    if (physicalDevice != nullptr)
        xmapTo (physicalDevice, physicalDevice->XgetDeviceID64());
}

XBaseDevice::~XBaseDevice()
{
    // The wait ends first, so that no callback can map a device again; then the physical device
    // forgets this object as a listener.
    xstopAwaiting();
    xunmap();
    xgenericParameters.reset();
}

bool XBaseDevice::XacceptsObjectKind (int kindBits)
{
    juce::ignoreUnused (kindBits);
    return false;
}

// --- operations of the device -----------------------------------------------------------------------

juce::String XBaseDevice::XgetDeviceModelName()
{
    // A mapped device without a proxy gives an empty name too.
    if (xmappedDevice == nullptr || xmappedDevice->XgetProxy() == nullptr)
        return {};
    return xmappedDevice->XgetModelName();
}

bool XBaseDevice::XisMappedDeviceOnline()
{
    // Online needs a mapping and a live proxy. The state is asked afresh here, unlike
    // XgetMappedDeviceOnline, which can answer from its cache.
    if (xmappedDeviceId == 0 || xmappedDevice == nullptr)
        return false;
    auto* proxy = xmappedDevice->XgetProxy();
    return proxy != nullptr && proxy->XisOnline();
}

bool XBaseDevice::XcheckControlIPConflict (const juce::String& ipAddress, juce::String& message)
{
    juce::ignoreUnused (ipAddress, message);
    return false;
}

bool XBaseDevice::XmapPhysicalDevice (juce::uint64 deviceId)
{
    // An explicit mapping replaces a pending wait, which could otherwise map another device later.
    xstopAwaiting();
    if (xmappedDevice != nullptr)
        XunmapPhysicalDevice();
    // Without a manager there is no physical device to map to (and loading
    // a file does not make one).
    auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists();
    auto* device = manager != nullptr ? manager->XgetPhysicalDevice (deviceId) : nullptr;
    // The former mapping is already undone at this point, so an id that is not found leaves the
    // device unmapped.
    if (device == nullptr)
        return false;
    xmapTo (device, deviceId);
    return true;
}

bool XBaseDevice::XunmapPhysicalDevice()
{
    // Ends a wait as well, so the awaited id is forgotten and no longer written to the project.
    // The result is true even when nothing was mapped.
    xstopAwaiting();
    xunmap();
    return true;
}

bool XBaseDevice::XsetControlIP (const juce::String& ipAddress)
{
    // Text that is no address is accepted and kept too; xstoreControlIP shows what becomes of its
    // number.
    xstoreControlIP (ipAddress);
    return true;
}

bool XBaseDevice::XclearControlIP()
{
    xcontrolIP = {};
    xcontrolAddress = 0;
    return true;
}

void XBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int& receiveCount, int& transmitCount)
{
    juce::ignoreUnused (receiveCount, transmitCount);
}

juce::String XBaseDevice::XgetDeviceImageName()
{
    return xmappedDevice != nullptr ? xmappedDevice->XgetDeviceImageName() : juce::String ("device_default_png");
}

int XBaseDevice::XgetCardSlotValue (int cardSlot, int item)
{
    return xmappedDevice != nullptr ? xmappedDevice->XgetCardSlotValue (cardSlot, item) : 0;
}

void XBaseDevice::XafterProjectSave (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                     const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords)
{
    juce::ignoreUnused (deviceTargets, dspTargets, dspTypes, genericRecords);
}

bool XBaseDevice::XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                  const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords, bool& targetFlag,
                                  juce::String& targetText, bool& onlineFlag, int& targetKind, juce::String& errorText,
                                  int& status)
{
    // The output arguments keep the values the caller gave them, so they must be initialised
    // before the call.
    juce::ignoreUnused (deviceTargets, dspTargets, dspTypes, genericRecords, targetFlag, targetText, onlineFlag,
                        targetKind, errorText, status);
    return true;
}

bool XBaseDevice::XvalidateDevice (int& level, juce::String& message)
{
    juce::ignoreUnused (level, message);
    return true;
}

bool XBaseDevice::XprepareDanteTransmitters (juce::String& errorText, int& status)
{
    juce::ignoreUnused (errorText, status);
    return true;
}

bool XBaseDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                                     juce::uint8 keepDante, juce::String& errorText)
{
    // Success without adding to pushedDevices: the default has pushed nothing.
    juce::ignoreUnused (pushedDevices, mode, keepDante, errorText);
    return true;
}

bool XBaseDevice::XcheckDeviceReady (int& level, juce::String& message)
{
    juce::ignoreUnused (level, message);
    return true;
}

bool XBaseDevice::XcheckDeviceDesign (int& errorCode, juce::String& messages)
{
    juce::ignoreUnused (errorCode, messages);
    return true;
}

// --- the project's interface ----------------------------------------------------------------------

void XBaseDevice::XapplyDeviceIDMaps (const XProjectDeviceIDMaps& maps)
{
    XafterProjectSave (maps.deviceTargets, maps.dspTargets, maps.dspTypes, maps.genericParameters);
}

bool XBaseDevice::XcompileDevice (const XProjectDeviceIDMaps& maps, bool& targetFlag, juce::String& targetName,
                                  bool& onlineFlag, int& status, juce::String& messages, int& errorCode)
{
    // The arguments go by position and change their names on the way: status arrives as
    // targetKind, messages as errorText and errorCode as status.
    return XcompileDevice (maps.deviceTargets, maps.dspTargets, maps.dspTypes, maps.genericParameters, targetFlag,
                           targetName, onlineFlag, status, messages, errorCode);
}

bool XBaseDevice::XpushDesign (XProjectPushContext* context, juce::uint8 option, juce::uint8 value, int number)
{
    juce::ignoreUnused (number);
    // Without a context the pushed devices and the error text go into a scratch one that is
    // dropped on return, so just the result reaches the caller.
    XProjectPushContext scratch;
    auto& target = context != nullptr ? *context : scratch;
    return XpushDeviceDesign (target.pushedDevices, option, value, target.errorText);
}

XProjectPhysicalDeviceInterface* XBaseDevice::XgetMappedPhysicalDeviceInterface() const
{
    return xmappedDevice;
}

void XBaseDevice::XphysicalDeviceDeleted (XPhysicalDevice* device)
{
    // Any other device is ignored. Unmapping still calls the device to remove the listeners, so
    // this must run while the device object exists.
    if (device != nullptr && device == xmappedDevice)
        XunmapPhysicalDevice();
}

// --- plain accessors -------------------------------------------------------------------------------

juce::uint64 XBaseDevice::XgetMappedProxyDeviceID() const
{
    // Asks the device itself, so an id that was read from a file but is not mapped yet gives 0.
    return xmappedDevice != nullptr ? xmappedDevice->XgetDeviceID64() : 0;
}

const juce::uint8* XBaseDevice::XgetMappedDeviceMac() const
{
    // The address belongs to the proxy. Null stands for no device or no proxy, so callers must
    // test the pointer before reading it.
    if (xmappedDevice == nullptr || xmappedDevice->XgetProxy() == nullptr)
        return nullptr;
    return xmappedDevice->XgetProxy()->XgetDeviceMAC();
}

juce::String XBaseDevice::XgetMappedDeviceName() const
{
    return xmappedDevice != nullptr ? xmappedDevice->XgetDeviceName() : juce::String();
}

bool XBaseDevice::XgetMappedDeviceOnline()
{
    // With no device mapped, the state cached by the last query is returned instead.
    if (xmappedDevice != nullptr)
        xcachedOnline = xmappedDevice->XisProxyOnline();
    return xcachedOnline;
}

bool XBaseDevice::XisDanteCapable (XPhysicalDevice* device)
{
    // Either sign is enough: a Dante device, or a device that has a Dante proxy.
    return device != nullptr && (device->XisDanteDevice() || device->XhasDanteProxy());
}

// --- Dante, forwarded ----------------------------------------------------------------------------------

void XBaseDevice::XsetDanteInterfaceStatisticsEnabled (bool enabled)
{
    if (XisDanteCapable (xmappedDevice))
        xmappedDevice->XsetDanteInterfaceStatisticsEnabled (enabled);
}

bool XBaseDevice::XsetDanteLatency (juce::int64 latency, juce::int64 otherLatency)
{
    // False can mean that no Dante device is mapped, as well as that the device refused the
    // values.
    return XisDanteCapable (xmappedDevice) && xmappedDevice->XsetDanteLatency (latency, otherLatency);
}

// The fallback is a braced list put after the type, as in int { 6 }. It must hold no comma outside
// parentheses, because braces do not keep the preprocessor from splitting the argument there.
#define XFORWARD(type, name, fallback)                                           \
    type XBaseDevice::name()                                                     \
    {                                                                            \
        return xmappedDevice != nullptr ? xmappedDevice->name() : type fallback;    \
    }
// The value goes to the device unchecked, so its range is the device's concern; the interface
// queries further down test theirs first.
#define XFORWARD_ARG(type, name, fallback)                                                      \
    type XBaseDevice::name (int value)                                                          \
    {                                                                                           \
        return xmappedDevice != nullptr ? xmappedDevice->name (value) : type fallback;          \
    }

// While unmapped these read as empty, 0 or false, with two exceptions: the clock status is 6 and a
// transmit channel counts as muted.
XFORWARD (juce::String, XgetDanteDeviceName, {})
XFORWARD (juce::String, XgetDanteVendorName, {})
XFORWARD (juce::String, XgetDanteProductType, {})
XFORWARD (juce::String, XgetDanteProductVersion, {})
XFORWARD (juce::String, XgetDanteModelName, {})
XFORWARD (juce::String, XgetDanteSWVersion, {})
XFORWARD (juce::String, XgetDanteFWVersion, {})
XFORWARD (juce::String, XgetDanteClockText, {})
XFORWARD (juce::int64, XgetDanteSamplingRate, { 0 })
XFORWARD (juce::int64, XgetDanteEncoding, { 0 })
XFORWARD (juce::int64, XgetDanteClockValueA, { 0 })
XFORWARD (juce::int64, XgetDanteClockValueB, { 0 })
XFORWARD (juce::int64, XgetDanteClockValueC, { 0 })
XFORWARD (juce::Array<juce::int64>, XgetDanteAvailableSamplingRates, {})
XFORWARD (juce::Array<juce::int64>, XgetDanteAvailableEncodings, {})
XFORWARD (juce::uint32, XgetDanteCapabilityMask, { 0 })
XFORWARD (juce::uint16, XgetDanteClockValueF, { 0 })
XFORWARD (int, XgetDanteNumInterfaces, { 0 })
XFORWARD (int, XgetDanteNumInputs, { 0 })
XFORWARD (int, XgetDanteNumOutputs, { 0 })
XFORWARD (int, XgetDanteClockStatus, { 6 })
XFORWARD (bool, XgetDanteClockPreferredMaster, { false })
XFORWARD_ARG (int, XgetDanteDeviceClockState, { 0 })
XFORWARD_ARG (int, XgetDanteInterfaceTxUtil, { 0 })
XFORWARD_ARG (int, XgetDanteInterfaceTxError, { 0 })
XFORWARD_ARG (int, XgetDanteInterfaceRxUtil, { 0 })
XFORWARD_ARG (int, XgetDanteInterfaceRxError, { 0 })
XFORWARD_ARG (juce::String, XgetDanteDeviceClockStateName, {})
XFORWARD_ARG (juce::String, XgetDanteTransmitChannelName, {})
XFORWARD_ARG (juce::String, XgetDanteTransmitChannelLabel, {})
XFORWARD_ARG (juce::String, XgetDanteReceiveChannelName, {})
XFORWARD_ARG (juce::String, XgetDanteReceiveConnectionName, {})
XFORWARD_ARG (bool, XgetDanteTransmitChannelMuteState, { true })

#undef XFORWARD
#undef XFORWARD_ARG

const juce::String* XBaseDevice::XgetDanteTransmitChannelNameList()
{
    // The list getters return null while unmapped and carry no length, so callers must test the
    // pointer and know the count from elsewhere.
    return xmappedDevice != nullptr ? xmappedDevice->XgetDanteTransmitChannelNameList() : nullptr;
}

const juce::String* XBaseDevice::XgetDanteTransmitChannelLabelList()
{
    return xmappedDevice != nullptr ? xmappedDevice->XgetDanteTransmitChannelLabelList() : nullptr;
}

const bool* XBaseDevice::XgetDanteTransmitChannelMuteStateList()
{
    return xmappedDevice != nullptr ? xmappedDevice->XgetDanteTransmitChannelMuteStateList() : nullptr;
}

const juce::String* XBaseDevice::XgetDanteReceiveChannelNameList()
{
    return xmappedDevice != nullptr ? xmappedDevice->XgetDanteReceiveChannelNameList() : nullptr;
}

const juce::String* XBaseDevice::XgetDanteReceiveConnectionNameList()
{
    return xmappedDevice != nullptr ? xmappedDevice->XgetDanteReceiveConnectionNameList() : nullptr;
}

bool XBaseDevice::xcheckInterface (int interfaceNumber, const char* operation)
{
    // The interfaces are numbered 0 and 1. Asking XgetDanteDeviceIp for 2 logs
    // "XBaseDevice->XgetDanteDeviceIp: Invalid interface Number 2".
    if (interfaceNumber == 0 || interfaceNumber == 1)
        return true;
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String ("XBaseDevice->") + operation
                                                         + ": Invalid interface Number " + juce::String (interfaceNumber));
    return false;
}

// The mapping is tested before the number, so an unmapped device returns the fallback without a
// log entry. #name turns the method's name into the text for the log.
#define XINTERFACE(type, name, fallback)                                          \
    type XBaseDevice::name (int interfaceNumber)                                  \
    {                                                                             \
        if (xmappedDevice == nullptr || ! xcheckInterface (interfaceNumber, #name)) \
            return fallback;                                                      \
        return xmappedDevice->name (interfaceNumber);                             \
    }

// The address getters give null as their fallback, so their result needs a test before it is read.
XINTERFACE (const juce::uint8*, XgetDanteDeviceIp, nullptr)
XINTERFACE (const juce::uint8*, XgetDanteDeviceSubnetMask, nullptr)
XINTERFACE (const juce::uint8*, XgetDanteDeviceGateway, nullptr)
XINTERFACE (const juce::uint8*, XgetDanteDeviceMac, nullptr)
XINTERFACE (bool, XgetDanteDeviceDHCP, false)
XINTERFACE (bool, XgetDanteInterfaceOnline, false)
XINTERFACE (int, XgetDanteInterfaceSpeed, 0)

#undef XINTERFACE

// --- labels --------------------------------------------------------------------------------------------

void XBaseDevice::XsetInputLabels (const juce::String* names)
{
    // This class is not a connectivity component itself; the cast finds that part in the complete
    // object, and a device without one gets no labels.
    auto* component = dynamic_cast<XConnectivityComponent*> (this);
    if (component == nullptr || names == nullptr)
        return;
    // The table carries no length: it must hold a name for each input up to kMaxLabelTableEntries.
    // A missing point is passed over while the index moves on, so names and inputs stay aligned.
    for (int i = 0; i < component->XgetNumberOfInputs() && i < kMaxLabelTableEntries; ++i)
        if (auto* point = component->XgetInputPoint (i))
            point->XsetLabel (names[i]);
}

void XBaseDevice::XsetOutputLabels (const juce::String* names, const juce::String* labels)
{
    auto* component = dynamic_cast<XConnectivityComponent*> (this);
    if (component == nullptr || names == nullptr)
        return;
    // A label wins over the name when it has text: name "01" with label "Vocal" shows "Vocal",
    // with an empty label "01". The labels table may be null as a whole, but otherwise needs as
    // many entries as the names.
    for (int i = 0; i < component->XgetNumberOfOutputs() && i < kMaxLabelTableEntries; ++i)
        if (auto* point = component->XgetOutputPoint (i))
            point->XsetLabel (labels != nullptr && labels[i].isNotEmpty() ? labels[i] : names[i]);
}

// --- child lookups -----------------------------------------------------------------------------------

XProjectThirdPartyControlContainer* XBaseDevice::XgetThirdPartyControlContainer() const
{
    for (auto* child : XgetChildren())
        if (auto* list = dynamic_cast<XProjectThirdPartyControlContainer*> (child))
            return list;
    return nullptr;
}

XProjectScheduleContainer* XBaseDevice::XgetScheduleContainer() const
{
    for (auto* child : XgetChildren())
        if (auto* schedules = dynamic_cast<XProjectScheduleContainer*> (child))
            return schedules;
    return nullptr;
}

XBaseContainer* XBaseDevice::XgetFirstSubContainer() const
{
    // The older family's site master and console run a schedule list of their
    // own; a main-family processor with the scheduler role runs the project's.
    if (auto* own = XgetScheduleContainer())
        return own;
    // The project is reached through the component part of this object. The const_cast serves the
    // look-up, as the cast target is not const; a device outside a project ends with null.
    auto* component = dynamic_cast<XComponent*> (const_cast<XBaseDevice*> (this));
    auto* project = component != nullptr ? dynamic_cast<XProjectContainer*> (component->XgetProjectContainer()) : nullptr;
    return project != nullptr ? project->XgetScheduleContainer() : nullptr;
}

XBaseObject* XBaseDevice::XgetWebServerContainer() const
{
    // Recognised by its class key, so the result is a plain base object. The null test is needed
    // because XisOfClass takes a reference.
    for (auto* child : XgetChildren())
        if (child != nullptr && XObjectFactory::XisOfClass (*child, XClassKey::XProjectWebServerContainer))
            return child;
    return nullptr;
}

XDSPSchematicInterface* XBaseDevice::xgetFirstSchematicChild() const
{
    // Takes the first schematic at any position among the children; XgetSchematicInfo accepts it
    // in first place alone.
    for (auto* child : XgetChildren())
        if (auto* schematic = dynamic_cast<XDSPSchematicInterface*> (child))
            return schematic;
    return nullptr;
}

int XBaseDevice::XgetSchematicField() const
{
    auto* schematic = xgetFirstSchematicChild();
    // The 0 for a missing schematic looks the same as a sampling rate index of 0.
    return schematic != nullptr ? schematic->XgetSamplingRateIndex() : 0;
}

void XBaseDevice::XsetSchematicField (int samplingRateIndex)
{
    if (auto* schematic = xgetFirstSchematicChild())
        schematic->XsetSamplingRateIndex (samplingRateIndex);
}

void XBaseDevice::XgetSchematicInfo (int& dspType, int& samplingRateIndex, int& coreCount) const
{
    // Looks at the very first child and no further: a schematic behind another child counts as
    // none here.
    auto* first = XgetNumChildren() > 0 ? dynamic_cast<XDSPSchematicInterface*> (XgetChildren().getFirst()) : nullptr;
    if (first == nullptr)
    {
        // The outputs are set even without a schematic, so a caller does not go on with old
        // values.
        dspType = samplingRateIndex = coreCount = 0;
        return;
    }
    first->XgetSchematicInfo (dspType, samplingRateIndex, coreCount);
}

// --- helpers -----------------------------------------------------------------------------------------

XComponent* XBaseDevice::xgetDeviceComponent()
{
    return dynamic_cast<XComponent*> (this);
}

XObjectDefinition* XBaseDevice::xgetDeviceDefinition()
{
    // Null when the object has no component part, as well as when its component has no definition.
    auto* component = xgetDeviceComponent();
    return component != nullptr ? component->XgetDefinition() : nullptr;
}

void XBaseDevice::xmapTo (XPhysicalDevice* device, juce::uint64 deviceId)
{
    // Null keeps the present state. A caller replacing a device must unmap the old one first,
    // since this method does not take its listeners away.
    if (device == nullptr)
        return;
    device->XaddStatusListener (this);
    // Decided once, at mapping time: a device that becomes Dante capable later gets no Dante
    // listeners from here.
    if (XisDanteCapable (device))
    {
        device->XaddDanteStatusListener (this);
        device->XaddDanteRefreshListener (this);
    }
    xmappedDevice = device;
    // Stores the id that was asked for, which is also the one written to the project.
    xmappedDeviceId = deviceId;
}

void XBaseDevice::xunmap()
{
    if (xmappedDevice != nullptr)
    {
        xmappedDevice->XremoveStatusListener (this);
        // Removed whatever the device is now: it may have lost its Dante
        // proxy since the mapping, and a listener left behind would dangle.
        xmappedDevice->XremoveDanteStatusListener (this);
        xmappedDevice->XremoveDanteRefreshListener (this);
    }
    xmappedDevice = nullptr;
    // The id is cleared even without a device, which also drops one that was loaded but not
    // mapped.
    xmappedDeviceId = 0;
}

void XBaseDevice::xmapStoredDevice (bool mapOnLoad)
{
    // After loading, the field can hold an id without a device behind it. It is copied first
    // because xunmap below clears the field. Read as signed, 0 and negative ids are not mapped.
    const auto storedId = (juce::int64) xmappedDeviceId;
    const bool toMap = mapOnLoad && storedId > 0;
    bool mapped = false;
    if (toMap)
        mapped = XmapPhysicalDevice ((juce::uint64) storedId);
    // A device mapped already stays, whether by this call or before it.
    if (mapped || xmappedDevice != nullptr)
        return;
    // Clears the bare id, so that an id in this field goes with a device; the awaited id takes
    // over its part. With mapOnLoad false the stored id is dropped here.
    xunmap();
    // A project is opened before its devices answered (at start-up they take
    // seconds to be found): the mapping waits for them rather than being lost.
    if (toMap)
        xawaitDevice ((juce::uint64) storedId);
}

void XBaseDevice::xawaitDevice (juce::uint64 deviceId)
{
    // Must come before the new id is set, because it resets the awaited id to 0.
    xstopAwaiting();
    xawaitedDeviceId = deviceId;
    // Without a manager there is no watch, but the awaited id remains and is still saved with the
    // project.
    if (auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists())
    {
        xawaitedWatch = std::make_unique<XAwaitedDeviceWatch> (*this, *manager);
        // Found between the lookup and the registration.
        xcheckAwaitedDevice();
    }
}

void XBaseDevice::xstopAwaiting()
{
    xawaitedDeviceId = 0;
    // The watch takes itself off the manager's list in its destructor.
    xawaitedWatch.reset();
}

// Called for any added or updated device: the awaited id is looked up afresh, so it does not
// matter which device caused the call. XmapPhysicalDevice is not used, as it would end the wait
// and delete the watch before the mapping is made.
void XBaseDevice::xcheckAwaitedDevice()
{
    auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists();
    auto* device = manager != nullptr && xawaitedDeviceId != 0 ? manager->XgetPhysicalDevice (xawaitedDeviceId) : nullptr;
    // Still not there, so the watch and the awaited id stay for the next call.
    if (device == nullptr)
        return;
    const auto deviceId = xawaitedDeviceId;
    // The mapping the file holds, made now: the device is not modified by it,
    // but its views are told. The watch goes last (it is the caller).
    xunmap();
    xmapTo (device, deviceId);
    if (auto* component = xgetDeviceComponent())
        component->XsendChangeMessage();
    xstopAwaiting();
}

bool XBaseDevice::xwriteMappingAttributes (juce::OutputStream& out) const
{
    // The awaited id steps in while the device is missing, so saving a project during the wait
    // keeps its mapping. It is written as a signed number, the form XparseMappedDeviceID reads
    // back: an id with all bits set becomes -1.
    const auto storedId = xmappedDeviceId != 0 ? xmappedDeviceId : xawaitedDeviceId;
    if (storedId != 0 && ! XModelXml::XwriteAttribute (out, "MAPPED_DEVICE_ID", juce::String ((juce::int64) storedId)))
        return false;
    // Escaped: a text holding & or a double quote written raw would make the
    // whole project file unreadable.
    return ! XhasControlIP() || XModelXml::XwriteEscapedAttribute (out, "MAPPED_CONTROL_IP", xcontrolIP);
}

void XBaseDevice::xstoreControlIP (const juce::String& ipAddress)
{
    xcontrolIP = ipAddress;
    xcontrolAddress = ((juce::uint64) 0x0F000000 << 32) | parseIPv4 (ipAddress);
}

juce::uint64 XBaseDevice::XparseMappedDeviceID (const juce::String& text)
{
    const auto trimmed = text.trim().toStdString();
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // from_chars takes a minus sign but no plus, so a leading plus is skipped by hand.
    if (begin != end && *begin == '+')
        ++begin;
    juce::int64 value = 0;
    const auto [ptr, ec] = std::from_chars (begin, end, value);
    // The whole text must be one number in the signed 64-bit range: " +42 " gives 42, while "42a",
    // an empty text and an overflowing number give 0, the value for no mapping.
    return ec == std::errc() && ptr == end && begin != end ? (juce::uint64) value : 0;
}

bool XBaseDevice::XisSchematicLocked()
{
    // Locked as long as no definition can be found for the device, which includes an object
    // without a component part.
    return xgetDeviceDefinition() == nullptr;
}
