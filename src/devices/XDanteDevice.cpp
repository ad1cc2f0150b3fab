/*
 * Represents a Dante device whose control panels and protocol parameters come from its device
 * definition. The definition's driver type picks the source: 1 stands for a Lua driver, 0 for a
 * generic protocol. The parameter record is made on first request and then kept; loading fills it,
 * saving writes it and a push registers it together with the control address. Channel counts
 * become points on the master card, whether they are set directly or arrive through the count
 * notification.
 */
#include "devices/XDanteDevice.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "devices/XPanelDeviceSupport.h"
#include "devices/XPhysicalDevice.h"
#include "panels/XDorvanControlPanelContainer.h"
#include "protocols/generic/XGenericDSPService.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDeviceGenericParameterID.h"

namespace
{
    const bool registeredDanteDevice = XObjectFactory::XregisterClassWithCreator<XDanteDevice, XPhysicalDevice> (XClassKey::XDanteDevice);

    const char* const kPanelFolder = "ThirdPartyControlScreen";

    // Configuration values of the master card (table 1 is 0-11, table 3 is 24-35).
    constexpr size_t kDanteType = 1;
    constexpr size_t kNetworkType = 6;

    void logErrorDanteDevice (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    XDefinitionLibraryManager* libraries()
    {
        return XDefinitionLibraryManager::getInstance();
    }

    // Null when there is no library manager as well as when the id yields no definition of this
    // type, so callers need a single check.
    XGenericProtocolDefinition* protocolDefinition (int id)
    {
        auto* manager = libraries();
        return manager != nullptr ? dynamic_cast<XGenericProtocolDefinition*> (manager->XgetGenericProtocolLibrary().XgetDefinition (id))
                                  : nullptr;
    }

    XLuaDeviceDriverDefinition* luaDriverDefinition (int id)
    {
        auto* manager = libraries();
        return manager != nullptr ? manager->XgetLuaDeviceDriverDefinition (id) : nullptr;
    }

    bool isLuaDriverID (int id)
    {
        return XLuaDeviceDriverDefinition::XisDriverID (id);
    }
}

XDanteDevice::XDanteDevice (XPhysicalDevice* physicalDevice) : XDorvanBaseDevice (physicalDevice)
{
    juce::ignoreUnused (registeredDanteDevice);
    XsetSize (kWidth, kHeight);
}

XDanteDevice::~XDanteDevice() = default;

// --- component ---------------------------------------------------------------------------------------

void XDanteDevice::XobjectInitialize()
{
    XDorvanBaseDevice::XobjectInitialize();
    XsetMasterDanteEditable (true);
}

bool XDanteDevice::XloadXML (const juce::XmlElement& element)
{
    if (! XDorvanBaseDevice::XloadXML (element))
        return false;
    // An element without saved values (a device whose values were never
    // set, saved before it had its record) keeps the protocol's defaults:
    // emptied, the record would hold no value the setup dialog could change.
    auto* record = XgetDeviceGenericParameterID();
    // The getter gives null when the definition, its protocol or driver, or its device parameters
    // are missing. There is nothing to load into then, and the load still succeeds.
    if (record == nullptr || element.getChildByName ("DEV_ATTR") == nullptr)
        return true;
    return record->XloadXML (element);
}

bool XDanteDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The tag is left without its closing bracket because the card component's writer continues
    // it. That writer is named explicitly, so any override in XDorvanBaseDevice is bypassed.
    if (! XUtility::XwriteStringToStream (out, "\n<DANTE_DEVICE")
        || ! XCardConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    // Tests the member instead of calling the getter, so saving never creates the record. A device
    // whose parameters were never asked for saves none, and XloadXML then keeps the defaults.
    if (xgenericParameters != nullptr && ! xgenericParameters->XwriteXML (out))
        return false;
    return XUtility::XwriteStringToStream (out, "\n</DANTE_DEVICE>");
}

void XDanteDevice::XsetDanteChannelCounts (int interfaceCount, int receiveCount, int transmitCount)
{
    // A negative count means the caller does not know it, so the mapped physical device is asked;
    // without one the count is 0. For example, (-1, 64, 32) on a device with 2 interfaces gives
    // inputs[1] = 64, inputs[6] = 2 and outputs[1] = 32.
    if (interfaceCount < 0)
    {
        auto* physical = XgetMappedPhysicalDevice();
        interfaceCount = physical != nullptr ? physical->XgetDanteNumInterfaces() : 0;
    }
    XDeviceIOCard::XCounts inputs {}, inOuts {}, outputs {};
    inputs[kDanteType] = receiveCount;
    inputs[kNetworkType] = interfaceCount;
    outputs[kDanteType] = transmitCount;
    XsetCustomMasterCardConfig (inputs, inOuts, outputs);
}

// --- device --------------------------------------------------------------------------------------------

bool XDanteDevice::XcreateObjectControlPanel (void* first, void* second, void* third)
{
    auto* owner = static_cast<XBaseObject*> (first);
    auto* displays = static_cast<juce::Array<XBaseObject*>*> (second);
    auto* names = static_cast<juce::StringArray*> (third);
    // Asks for display order 0, 1, 2 and so on, and stops at the first number no child has. The
    // orders must therefore be gapless: with children at 0, 1 and 3, the last gets no display. If
    // two children share an order, the first in the child list is taken.
    for (int n = 0;; ++n)
    {
        XBaseObject* child = nullptr;
        for (auto* candidate : XgetChildren())
            if (candidate != nullptr && candidate->XgetDisplayOrder() == n)
            {
                child = candidate;
                break;
            }
        if (child == nullptr)
            break;
        // A child that is not a panel gets no display, but its order number still counts and the
        // walk goes on.
        auto* panel = dynamic_cast<XDorvanControlPanelContainer*> (child);
        if (panel == nullptr)
            continue;
        std::unique_ptr<XBaseObject> display (XBaseObject::XcreateObject (kDisplayObjectID, owner, XObjectCreator (child)));
        if (display == nullptr)
            continue;
        // Added only once the display exists, so the name list and the display list grow in step.
        if (names != nullptr)
            names->add (panel->XgetName());
        // Without a list the unique_ptr deletes the display at the end of the round, so a caller
        // can collect the names alone. With one, release() keeps the object alive for the list,
        // which holds bare pointers.
        if (displays != nullptr)
            displays->add (display.release());
    }
    return true;
}

// Type 1 reads the panels from the Lua driver's file; any other type, not just 0, uses the panel
// configuration. Both routes add each panel as a child and return the last one. If a panel fails,
// null is returned, while those added before it stay children.
XBaseObject* XDanteDevice::XcreateDefaultChild()
{
    auto* definition = XgetDorvanDefinition();
    if (definition == nullptr)
        return nullptr;
    if (definition->XgetCtlDriverType() == 1)
        return xcreatePanelsFromLuaDriver (*definition);
    return xcreatePanelsFromConfig (*definition);
}

// Loads the panel before adding it, so one that cannot be read is deleted by the unique_ptr and
// does not become a child. The pointer returned is for reference only, since the panel has joined
// the children by then.
XBaseObject* XDanteDevice::xaddPanel (const juce::XmlElement& element)
{
    std::unique_ptr<XBaseObject> panel (XBaseObject::XcreateObject (kPanelObjectID, static_cast<XCardConnectivityComponent*> (this)));
    if (panel == nullptr || ! panel->XloadXML (element))
        return nullptr;
    auto* added = panel.release();
    XaddChild (added);
    return added;
}

XBaseObject* XDanteDevice::xcreatePanelsFromConfig (const XDorvanDeviceDefinition& definition)
{
    const auto& child = definition.XgetChild();
    if (child.isEmpty())
        return nullptr;

    std::unique_ptr<juce::XmlElement> document;
    int size = 0;
    // An embedded resource wins over a file: the panel folder is searched only when no resource
    // has the name.
    if (const char* data = XResources::XgetNamedResource (XUtility::XreplaceSeparatorsWithUnderscore (child), size))
    {
        document = XUtility::XreadXmlData (data, (size_t) size, child);
    }
    else
    {
        // The name comes from a definition, perhaps a user's: it may not lead
        // out of the panel folder.
        if (! XPanelDeviceSupport::XstaysInFolder (child))
        {
            logErrorDanteDevice ("XDanteDevice::XcreateDefaultChild: Panel file outside the panel folder refused: " + child);
            return nullptr;
        }
        const auto file = XPanelDeviceSupport::XdataFolderFile (juce::String (kPanelFolder) + "/" + child);
        // Filled by the header check but not used; only the file type it returns decides.
        juce::String application, version;
        int edition = 0;
        // The order matters: an empty File is ruled out first, then a missing one, and only an
        // existing file has its header read.
        if (file == juce::File() || ! file.existsAsFile()
            || XUtility::XcheckXMLFileHeader (file, application, version, edition) != kPanelFileType)
        {
            logErrorDanteDevice ("XDanteDevice::XcreateDefaultChild: Cannot locate panel config. Aborted!");
            return nullptr;
        }
        document = XUtility::XreadXmlFile (file);
    }
    // One check for both routes, a resource or a file that did not parse.
    if (document == nullptr)
        return nullptr;

    XBaseObject* last = nullptr;
    for (auto* element : document->getChildWithTagNameIterator ("DORVAN_PANEL"))
    {
        auto* panel = xaddPanel (*element);
        if (panel == nullptr)
        {
            logErrorDanteDevice ("XDanteDevice::XcreateDefaultChild: Error loading panel. Aborted!");
            return nullptr;
        }
        last = panel;
    }
    // Still null when the document has no DORVAN_PANEL element.
    return last;
}

XBaseObject* XDanteDevice::xcreatePanelsFromLuaDriver (const XDorvanDeviceDefinition& definition)
{
    const int driverId = definition.XgetCtlProtocolID();
    if (! isLuaDriverID (driverId))
        return nullptr;
    const auto path = XLuaDeviceDriverDefinition::XgetDriverFilePath (driverId);
    // juce::File is meant to be built from an absolute path, so an empty or relative one is turned
    // away first.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return nullptr;
    const juce::File file (path);
    juce::String application, version;
    int edition = 0;
    // Unlike the configuration route, a missing file or one of the wrong type gives null without a
    // log entry.
    if (! file.existsAsFile()
        || XUtility::XcheckXMLFileHeader (file, application, version, edition) != XLuaDeviceDriverDefinition::kDriverFileType)
        return nullptr;
    const auto document = XUtility::XreadXmlFile (file);
    if (document == nullptr || ! document->hasTagName ("BERNOW"))
        return nullptr;

    XBaseObject* last = nullptr;
    // Panels lie below LIBRARY and LUA_INTERFACE_DEF. They are added in document order across all
    // libraries and definitions in the file, until one fails to load.
    for (auto* library : document->getChildWithTagNameIterator ("LIBRARY"))
        for (auto* definitionElement : library->getChildWithTagNameIterator ("LUA_INTERFACE_DEF"))
            for (auto* element : definitionElement->getChildWithTagNameIterator ("LUA_PANEL"))
            {
                auto* panel = xaddPanel (*element);
                if (panel == nullptr)
                {
                    logErrorDanteDevice ("XDanteDevice::XcreateDefaultChild: Error loading Lua driver panel. Aborted!");
                    return nullptr;
                }
                last = panel;
            }
    return last;
}

bool XDanteDevice::XisMappedDeviceOnline()
{
    // A device that cannot be mapped has no physical device to wait for, so it counts as online.
    // For a mappable one, a missing link on the way (no mapped id, no physical device, no proxy)
    // means offline.
    if (! XisConfigMappable())
        return true;
    if (XgetMappedDeviceID() == 0)
        return false;
    auto* physical = XgetMappedPhysicalDevice();
    auto* proxy = physical != nullptr ? physical->XgetProxy() : nullptr;
    return proxy != nullptr && proxy->XisOnline();
}

XDeviceGenericParameterID* XDanteDevice::XgetDeviceGenericParameterID()
{
    // Once made, the record is returned without another look at the definition. This keeps loaded
    // or edited values, and it also means that a later change of definition does not rebuild the
    // record.
    if (xgenericParameters != nullptr)
        return xgenericParameters.get();
    auto* definition = XgetDorvanDefinition();
    if (definition == nullptr || definition->XgetCtlProtocolID() == kNoProtocol)
        return nullptr;
    const int id = definition->XgetCtlProtocolID();
    if (definition->XgetCtlDriverType() == 0)
    {
        auto* protocol = protocolDefinition (id);
        // A protocol without device parameters gets no record, so the result stays null and the
        // next call tries again.
        if (protocol != nullptr && ! protocol->XgetProtocolDescription().XgetDeviceParamDefinitions().isEmpty())
        {
            auto record = std::make_unique<XDeviceGenericParameterID>();
            protocol->XgetProtocolDescription().XfillDeviceParameterValues (record.get());
            // Stored only after it has been filled, so the member does not hold a record without
            // its default values.
            xgenericParameters = std::move (record);
        }
    }
    else if (definition->XgetCtlDriverType() == 1)
    {
        auto* driver = luaDriverDefinition (id);
        if (driver != nullptr && driver->XgetNumDeviceParams() > 0)
        {
            auto record = std::make_unique<XDeviceGenericParameterID>();
            driver->XwriteDeviceParamValues (*record);
            xgenericParameters = std::move (record);
        }
    }
    return xgenericParameters.get();
}

void* XDanteDevice::XgetControlProtocolData()
{
    // The result points to this member array, which each call empties and refills. The caller must
    // finish with it before calling again and must not delete it.
    xprotocolData.clear();
    auto* definition = XgetDorvanDefinition();
    if (definition == nullptr || definition->XgetCtlProtocolID() == kNoProtocol)
        return nullptr;
    const int id = definition->XgetCtlProtocolID();
    if (definition->XgetCtlDriverType() == 0)
    {
        auto* protocol = protocolDefinition (id);
        if (protocol == nullptr)
            return nullptr;
        for (auto* parameter : protocol->XgetProtocolDescription().XgetDeviceParamDefinitions())
            xprotocolData.add (parameter);
        // A protocol without parameters gives an empty array, not null; null means that no
        // definition, protocol or driver was found or that the driver type is neither 0 nor 1.
        return &xprotocolData;
    }
    if (definition->XgetCtlDriverType() == 1)
    {
        auto* driver = luaDriverDefinition (id);
        if (driver == nullptr)
            return nullptr;
        for (int i = 0; i < driver->XgetNumDeviceParams(); ++i)
            xprotocolData.add (driver->XgetDeviceParam (i));
        return &xprotocolData;
    }
    return nullptr;
}

// Pushes the design through the base class first and stops if that fails. Only then is the control
// address registered with the Lua driver manager or the generic protocol service, along with the
// parameter record.
bool XDanteDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                                      juce::uint8 keepDante, juce::String& errorText)
{
    if (! XDorvanBaseDevice::XpushDeviceDesign (pushedDevices, mode, keepDante, errorText))
        return false;
    if (! XisControlMappable())
        return true;

    auto* definition = XgetDorvanDefinition();
    const int driverType = definition != nullptr ? definition->XgetCtlDriverType() : 0;
    const int id = XgetControlProtocolID();
    // A device without a control address or protocol has nothing to register, which is not a
    // failure.
    if (XgetControlIP().isEmpty() || id == kNoProtocol)
        return true;

    // The registries replace their message; the push's text gathers every device's.
    juce::String message;
    // Starts as true so that a driver type other than 0 or 1 registers nothing and still succeeds.
    bool registeredNow = true;
    if (driverType == 1)
    {
        auto* driver = luaDriverDefinition (id);
        if (driver == nullptr)
            return true;
        // The getter makes the parameter record here if nobody has asked for it yet, so the
        // defaults are registered; it passes null when the driver has no device parameters.
        registeredNow = XLuaDeviceDriverManager::getInstance()->XregisterDeviceDriver (XgetControlIP(), driver,
                                                                                        XgetDeviceGenericParameterID(), message);
    }
    else if (driverType == 0)
    {
        auto* protocol = protocolDefinition (id);
        auto* service = XGenericDSPService::getInstance();
        if (protocol == nullptr)
            return true;
        // A missing service fails the push, whereas an id with no protocol definition above lets
        // it succeed without registration.
        if (service == nullptr)
        {
            logErrorDanteDevice ("XDanteDevice::XpushDeviceDesign: No generic protocol service");
            return false;
        }
        registeredNow = service->XregisterGenericProtocolProcessing (XgetControlIP(), &protocol->XgetProtocolDescription(),
                                                                     XgetDeviceGenericParameterID(), message);
    }
    // Adds a line break only when the message has text and does not already end in one, so the
    // next device's text starts on its own line. An empty message leaves the text unchanged, and
    // the message of a successful registration is dropped.
    if (! registeredNow)
        errorText << message << (message.endsWithChar ('\n') || message.isEmpty() ? "" : "\n");
    return registeredNow;
}

// --- Dante listener ---------------------------------------------------------------------------------------

void XDanteDevice::XdanteChannelCountChanged (int receiveCount, int transmitCount)
{
    // The notification carries no interface count, so -1 has it looked up. The call is virtual, so
    // a derived device applies its own card layout. The card is updated before the change message,
    // so that listeners find the new counts.
    XsetDanteChannelCounts (-1, receiveCount, transmitCount);
    XsendChangeMessage();
}
