/*
 * Sets a project device up, loads and saves its mapping, and answers queries from its definition,
 * that definition's processor or the physical device mapped to it. XobjectInitialize has to come
 * before a load: XloadXMLAttribute then stores the mapped id and the control IP, and XloadXML
 * turns the stored id into a mapping at the end. After that, the mapped device and the control
 * address decide what XcompileDevice reports as the target. A missing definition, processor or
 * proxy is an ordinary case here and leads to a fallback value.
 */
#include "devices/XDorvanBaseDevice.h"
#include "core/util/XUtility.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDantePhysicalDevice.h"
#include "devices/XDevicePointLabels.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "devices/XPhysicalDevice.h"
#include "model/XSystemIO.h"
#include "project/XProjectContainer.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "records/XDeviceID.h"

namespace
{
    constexpr int kProjectDeviceKind = 0x1;
}

XDorvanBaseDevice::XDorvanBaseDevice (XPhysicalDevice* physicalDevice) : XFamilyBaseDevice (physicalDevice)
{
    XsetSize (kWidth, kHeight);
}

XDorvanDeviceDefinition* XDorvanBaseDevice::XgetDorvanDefinition() const
{
    return xgetFamilyDefinition();
}

XDeviceProcessorDefinition* XDorvanBaseDevice::xgetProcessor() const
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr ? definition->XgetProcessorDefinition() : nullptr;
}

// --- component -----------------------------------------------------------------------------------------

void XDorvanBaseDevice::XobjectInitialize()
{
    // Switched on again by each initialisation, so XdisableMapOnLoad takes effect when it is
    // called after this and before XloadXML.
    xmapOnLoad = true;
    // The size the class gave at construction survives the component's reset.
    const int width = XgetComponentWidth(), height = XgetComponentHeight();
    XCardConnectivityComponent::XobjectInitialize();
    XsetSize (width, height);
    // The points were built and numbered from the cards, as a load leaves them.
    xoffsetsDone = true;
    // Combined with OR after the card-based initialisation, so the kind bits already there stay
    // set.
    xsetObjectKindBits (XgetObjectKindBits() | kProjectDeviceKind);
    XsetTagTables (XSystemIO::XinputTags, XSystemIO::XoutputTags, XSystemIO::XinOutTags, XSystemIO::XNUM_TAG_KINDS);
}

void XDorvanBaseDevice::XobjectClone (XBaseObject* target, bool deep)
{
    // The card-based clone runs before the type test, so it is attempted for a target of any
    // class. A mismatch is logged and nothing else, as the method has no result to carry it.
    XCardConnectivityComponent::XobjectClone (target, deep);
    if (dynamic_cast<XDorvanBaseDevice*> (target) == nullptr)
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDorvanBaseDevice::XobjectClone: Invalid object type!");
}

bool XDorvanBaseDevice::XloadXML (const juce::XmlElement& element)
{
    if (! XCardConnectivityComponent::XloadXML (element))
        return false;
    // Comes last because XloadXMLAttribute does no more than store the id. The flag decides
    // whether that id becomes a mapping, and the load answers true either way.
    xmapStoredDevice (xmapOnLoad);
    return true;
}

bool XDorvanBaseDevice::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XCardConnectivityComponent::XloadXMLAttribute (element))
        return false;
    xsetStoredMappedDeviceID (XparseMappedDeviceID (element.getStringAttribute ("MAPPED_DEVICE_ID")));
    // No text, no address: an empty text given an address would make the
    // device count as addressed by a control IP it does not have.
    const auto controlIP = element.getStringAttribute ("MAPPED_CONTROL_IP");
    // The class-qualified call runs XBaseDevice's own version directly and passes over an override
    // in a derived class.
    if (controlIP.isEmpty())
        XBaseDevice::XclearControlIP();
    else
        xstoreControlIP (controlIP);
    return true;
}

bool XDorvanBaseDevice::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XCardConnectivityComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    return xwriteMappingAttributes (out);
}

bool XDorvanBaseDevice::XsetModifiedRecursive (bool modified)
{
    XCardConnectivityComponent::XsetModifiedRecursive (modified);
    // Children that are not components are skipped, and the answers of the calls are not looked
    // at: the result is true in every case.
    for (auto* child : XgetChildren())
        if (auto* component = dynamic_cast<XComponent*> (child))
            component->XsetModifiedRecursive (modified);
    return true;
}

void XDorvanBaseDevice::XnoteModifiedRecursive (XModifiedNotes& notes)
{
    // Goes straight to XComponent's version, so an override in the card-based class would not run
    // for these devices.
    XComponent::XnoteModifiedRecursive (notes);
}

bool XDorvanBaseDevice::XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                              const juce::String& text, juce::String& message)
{
    // The label check comes first, so a refused label ends the call before the component's own
    // propagation starts, with the reason in message. An entry point that is not an XIO reaches
    // the check as null.
    if (! XDevicePointLabels::XcheckDanteOutputLabel (*this, dynamic_cast<XIO*> (entryPoint), text, message))
        return false;
    return XCardConnectivityComponent::XpropagateConnection (forward, entryPoint, originPoint, text, message);
}

bool XDorvanBaseDevice::XpropagateLabel (bool, XComponent*, XComponent*, int, const juce::String&)
{
    // The label is not passed on, and true lets a caller that stops on false carry on past this
    // device.
    return true;
}

bool XDorvanBaseDevice::XpropagateCheck (bool, XComponent*, XComponent*, const juce::String&)
{
    return true;
}

// --- device operations ----------------------------------------------------------------------------------

bool XDorvanBaseDevice::XisFixedModules()
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr && definition->XisFixedModules();
}

int XDorvanBaseDevice::XgetNetworkViewGUIObjectID()
{
    auto* definition = XgetDorvanDefinition();
    if (definition == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_WARNING, "XDorvanBaseDevice::XgetNetworkViewGUIObjectID: Cannot obtain "
                                                     "Network View Object ID! Trying Generic Object");
        return kDefaultNetworkViewID;
    }
    // A definition without a device model gives the same default id as no definition at all, but
    // without the warning in the log.
    auto* model = definition->XgetDeviceModelDefinition();
    return model != nullptr ? model->XgetNVGUIID() : kDefaultNetworkViewID;
}

bool XDorvanBaseDevice::XisConfigMappable()
{
    auto* definition = XgetDorvanDefinition();
    if (definition == nullptr)
        return false;
    // The Dante option alone is not enough, a Dante card must be present too. The answer can
    // therefore change when that card is added or removed, and with it the target rules in
    // XcompileDevice and the mapping line of the DXF drawing.
    return definition->XisConfMap() || (definition->XisDanteOptionAvailable() && XgetDanteCard() != nullptr);
}

juce::String XDorvanBaseDevice::XgetDeviceImageName()
{
    // A mapped device takes the base class's image name. Otherwise the definition's image is used,
    // and the default picture when that name is empty or there is no definition.
    if (XgetMappedPhysicalDevice() != nullptr)
        return XBaseDevice::XgetDeviceImageName();
    auto* definition = XgetDorvanDefinition();
    if (definition != nullptr && definition->XgetImage().isNotEmpty())
        return definition->XgetImage();
    return "device_default_png";
}

int XDorvanBaseDevice::XgetCardSlotValue (int cardSlot, int item)
{
    return XgetPointCount (cardSlot, item);
}

// Defines one getter that forwards to the processor definition's method of the same name, with 0
// when there is no processor. Both classes must spell the name alike, and a new getter also needs
// its declaration in the class.
#define XPROCESSOR_VALUE(name)                              \
    juce::uint16 XDorvanBaseDevice::name()                  \
    {                                                       \
        auto* processor = xgetProcessor();                  \
        return processor != nullptr ? processor->name() : 0; \
    }

XPROCESSOR_VALUE (XgetMaxAudioIO)
XPROCESSOR_VALUE (XgetMaxNetworkIO)
XPROCESSOR_VALUE (XgetMaxLogicIO)
XPROCESSOR_VALUE (XgetMaxControlIO)
XPROCESSOR_VALUE (XgetMaxTriggerIO)
XPROCESSOR_VALUE (XgetMaxReservedIO)
XPROCESSOR_VALUE (XgetHWModuleID)
XPROCESSOR_VALUE (XgetCPUModuleID)
XPROCESSOR_VALUE (XgetSysModuleID)

#undef XPROCESSOR_VALUE

bool XDorvanBaseDevice::XcompileDevice (const XDeviceTargets&, const XDeviceTargets&, const XDeviceTypes&,
                                        const XGenericRecords&, bool& targetFlag, juce::String& targetText,
                                        bool& onlineFlag, int& targetKind, juce::String&, int& status)
{
    const bool configMapped = XisConfigMappable();
    // A refusal is reported through targetFlag and status, while the result stays true. A caller
    // that looks at the result alone would miss it.
    if (configMapped && ! XisMapped())
    {
        targetFlag = false;
        status = 1;
        return true;
    }
    // Tested even when the device is already mapped, so a device that can be mapped both ways
    // needs a mapped device and a control address.
    if (XisControlMappable() && XgetControlAddress() == 0)
    {
        targetFlag = false;
        targetKind = 3;
        status = 1;
        return true;
    }

    // From here the device counts as having a target. With neither a mapping nor an address to
    // report, the text, kind and online flag keep the values the caller passed in.
    targetFlag = true;
    if (XisMapped() && configMapped)
    {
        auto* device = XgetMappedPhysicalDevice();
        auto* proxy = device->XgetProxy();
        targetKind = 0;
        // The proxy decides both values: with one, its online flag and the device name are
        // reported; without one, the device's own online state and an empty name.
        onlineFlag = proxy != nullptr ? device->XisProxyOnline() : device->XisOnline();
        targetText = proxy != nullptr ? device->XgetDeviceName() : juce::String();
    }
    else if (XgetControlAddress() != 0)
    {
        // Reached only by devices that are not configuration-mappable, since an unmapped one that
        // is has already returned above. An address alone proves no connection, so the device is
        // reported as offline.
        targetKind = 3;
        onlineFlag = false;
        targetText = XgetControlIP();
    }
    return true;
}

// --- plain operations ------------------------------------------------------------------------------------

void XDorvanBaseDevice::XdisableMapOnLoad (int ignored)
{
    juce::ignoreUnused (ignored);
    // Stays off until the next XobjectInitialize.
    xmapOnLoad = false;
}

juce::uint16 XDorvanBaseDevice::XgetMaxPhantom()
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr ? definition->XgetMaxPhantom() : 0;
}

int XDorvanBaseDevice::XgetControlProtocolID()
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr ? definition->XgetCtlProtocolID() : kNoProtocol;
}

int XDorvanBaseDevice::XgetControlDriverType()
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr ? definition->XgetCtlDriverType() : 0;
}

bool XDorvanBaseDevice::XhasCAN()
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr && definition->XhasCAN();
}

bool XDorvanBaseDevice::XhasController()
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr && definition->XisController();
}

bool XDorvanBaseDevice::XhasScheduler()
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr && definition->XcanSchedule();
}

int XDorvanBaseDevice::XgetMappedDeviceMode()
{
    auto* device = XgetMappedPhysicalDevice();
    if (dynamic_cast<XHalvorinPhysicalDevice*> (device) != nullptr)
    {
        if (device->XgetProxy() == nullptr)
            return 0;
        if (device->XgetDeviceIDRecord() == nullptr)
            return 2;
        const auto flags = device->XgetFlagsWord();
        // Bit 3 is tested before bit 2 and wins over it: a flags word of 0x8 or 0xC gives 0, 0x4
        // gives 1, and 0 gives 2.
        if ((flags & (1u << 3)) != 0)
            return 0;
        return (flags & (1u << 2)) != 0 ? 1 : 2;
    }
    return dynamic_cast<XDantePhysicalDevice*> (device) != nullptr ? 2 : 0;
}

XDeviceProxy* XDorvanBaseDevice::xgetMappedOlderFamilyProxy()
{
    // With nothing mapped the cast of the null pointer gives null, so this one test covers both an
    // unmapped device and a device of another family.
    auto* device = XgetMappedPhysicalDevice();
    if (dynamic_cast<XHalvorinPhysicalDevice*> (device) == nullptr)
        return nullptr;
    return dynamic_cast<XHalvorinDeviceProxy*> (device->XgetProxy());
}

bool XDorvanBaseDevice::XisMappedDevicePasswordAccepted()
{
    auto* proxy = xgetMappedOlderFamilyProxy();
    // False can mean that a login is still needed or that there is no older-family proxy to ask,
    // so it does not prove that a password exists.
    return proxy != nullptr && (! proxy->XisPasswordProtected() || proxy->XisLoggedIn());
}

bool XDorvanBaseDevice::XisMappedDevicePasswordSet()
{
    auto* proxy = xgetMappedOlderFamilyProxy();
    // Without an older-family proxy this is false as well, together with
    // XisMappedDevicePasswordAccepted. For a reachable device without a password, this one is
    // false and the other true.
    return proxy != nullptr && proxy->XisPasswordProtected();
}

bool XDorvanBaseDevice::XgetMappedDanteModule (XPhysicalDevice*& device)
{
    auto* mapped = XgetMappedPhysicalDevice();
    // Cleared before the tests, so a caller never keeps an earlier pointer when the answer is
    // false.
    device = nullptr;
    if (mapped == nullptr || ! mapped->XhasDanteProxy() || dynamic_cast<XDorvanDeviceProxy*> (mapped->XgetProxy()) != nullptr)
        return false;
    device = mapped;
    return true;
}

void XDorvanBaseDevice::XsetDanteUpdateFlag (juce::uint8 value)
{
    auto* device = XgetMappedPhysicalDevice();
    // For a device that is not Dante-capable the value is dropped without a log line.
    if (XisDanteCapable (device))
        device->XsetDanteUpdateFlag (value);
}

juce::StringArray XDorvanBaseDevice::XgetDefaultList()
{
    auto* definition = XgetDorvanDefinition();
    return definition != nullptr ? definition->XgetSeriesModels() : juce::StringArray();
}

void XDorvanBaseDevice::XrefreshProjectPresetNames()
{
    // Nothing happens while the device belongs to no project container, because the cast then
    // gives null.
    if (auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer()))
        project->XfillDevicePresetNames();
}
