/*
 * Creates, loads, saves and edits the contents of a project device that can play several roles,
 * chosen by the compile type its definition gives. XcreateDefaultChild turns that type into
 * starting children, and XapplyDefinitionToSchematic then lays the definition's limits and channel
 * counts over a DSP schematic; loading and importing repeat that step, because it works on the
 * children present. The DSP interface methods test XisDSPConsole first and hand on to
 * XDSPBaseDevice only when it holds. Panel records live in this class and DSP records in the base
 * behind setters, so two helpers release them.
 */
#include "devices/XKanduConsoleDevice.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "devices/XDSPDeviceCompileSupport.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XDevicePointLabels.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XPhysicalDevice.h"
#include "model/XIO.h"
#include "project/XProjectContainer.h"
#include <array>
#include <memory>

namespace
{
    // The flag exists so that its initialiser runs before the device is first asked for by class
    // key; the constructor mentions it to keep it from counting as unused.
    const bool registeredKanduConsoleDevice
        = XObjectFactory::XregisterClassWithCreator<XKanduConsoleDevice, XPhysicalDevice> (XClassKey::XKanduConsoleDevice);

    using D = XHalvorinDeviceDefinition;

    // These ids go to XBaseObject::XcreateObject, so they must match what the child classes
    // register. The web server, 3rd-party list and scheduler ids carry the same values as in
    // XHalvorinSMDevice (130014, 130016, 130017) and have to change together with them.
    constexpr int kSchematicObjectID = 130005;
    constexpr int kPCPanelObjectID = 130007;
    constexpr int kMiniPanelObjectID = 130008;
    constexpr int kTouchPanelObjectID = 130013;
    constexpr int kWebServerObjectID = 130014;
    constexpr int kThirdPartyListObjectID = 130016;
    constexpr int kSchedulerObjectID = 130017;
    constexpr int kControllerPanelObjectID = 130020;

    constexpr int kExportSaveOption = 1;
    // IO kinds of the IO modules whose counts the model gives.
    constexpr int kAudioIOKind = 4;
    constexpr int kNetworkIOKind = 2;
    constexpr int kLogicIOKind = 5;

    void logErrorKanduConsoleDevice (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }
}

XKanduConsoleDevice::XKanduConsoleDevice (XPhysicalDevice* physicalDevice) : XHalvorinBaseDevice (physicalDevice)
{
    juce::ignoreUnused (registeredKanduConsoleDevice);
    XsetSize (kWidth, kHeight);
}

// The base parts are still whole while this body runs, so the DSP records can be dropped through
// the base's setters here.
XKanduConsoleDevice::~XKanduConsoleDevice()
{
    xreleasePanelRecords();
    xclearThirdPartyEntries();
    xreleaseDSPRecords();
}

// Read from the definition at each call and not cached, so a changed definition takes effect with
// the next question. Without a definition the answer is compileNone, which matches no case in the
// switches and gates.
int XKanduConsoleDevice::XgetCompileType() const
{
    auto* definition = XgetHalvorinDefinition();
    return definition != nullptr ? definition->XgetCompileType() : D::compileNone;
}

bool XKanduConsoleDevice::XisDSPConsole() const
{
    return XgetCompileType() == D::compileHalvorinDSP;
}

// Null through the setters gives up this device's references. The mini panel keeps its schematic
// in the same slot but clears it separately, without going through here.
void XKanduConsoleDevice::xreleaseDSPRecords()
{
    XsetNetlistRecord (nullptr);
    XsetPresetRecord (nullptr);
    XsetSchematicRecord (nullptr);
    XsetThirdPartyConfigRecord (nullptr);
}

// Leaves the schematic record of a mini panel alone, since that sits in the DSP base; a failed
// mini compile has to clear it as well.
void XKanduConsoleDevice::xreleasePanelRecords()
{
    xpanel = nullptr;
    xminiPanel = nullptr;
    ximages = nullptr;
    xwebFiles = nullptr;
}

// --- component -------------------------------------------------------------------------------------

bool XKanduConsoleDevice::XloadXML (const juce::XmlElement& element)
{
    // The steps below walk the children and the 3rd-party controls, so the base load must have
    // finished first; when it fails, none of them runs.
    if (! XHalvorinBaseDevice::XloadXML (element))
        return false;
    // Applied after the load so that the definition's values are the ones left standing, whatever
    // the file held.
    XapplyDefinitionToSchematic();
    int count = 0;
    // For a kind other than DSP this call does nothing, count stays 0 and the setter below is
    // skipped.
    XcountThirdPartyControls (count);
    if (XisDSPConsole())
        xsetThirdPartyCount (count);
    XrebuildThirdPartyNames();
    return true;
}

bool XKanduConsoleDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The opening text leaves its tag unclosed, so the component's own save has to go on inside
    // it. The chain stops at the first failed write, which leaves the element without its end tag
    // and returns false. The push writes the same component data under another element name.
    return XUtility::XwriteStringToStream (out, "\n<KANDUCONSOLE_DEVICE")
        && XConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</KANDUCONSOLE_DEVICE>");
}

// Here and in the three methods below the caller's device id stays unnamed because it is
// discarded.
bool XKanduConsoleDevice::XrelayDeviceQuery (int, const juce::String& name)
{
    return XisDSPConsole() && XHalvorinBaseDevice::XrelayDeviceQuery (XgetComponentID(), name);
}

int XKanduConsoleDevice::XrelayDeviceLookup (int)
{
    return XisDSPConsole() ? XHalvorinBaseDevice::XrelayDeviceLookup (XgetComponentID()) : 0;
}

bool XKanduConsoleDevice::XrelayDeviceCommand (int key, int, int moduleCompId, const juce::String& name)
{
    return XisDSPConsole() && XHalvorinBaseDevice::XrelayDeviceCommand (key, XgetComponentID(), moduleCompId, name);
}

bool XKanduConsoleDevice::XrelayDeviceSetting (int key, int, int moduleCompId)
{
    return XisDSPConsole() && XHalvorinBaseDevice::XrelayDeviceSetting (key, XgetComponentID(), moduleCompId);
}

bool XKanduConsoleDevice::XsetModulePointLabelFromDevice (XIO* point, const juce::String& label)
{
    // False means that this kind does not take part. From here on the answer is true even if no
    // schematic or no index is found, so true does not prove that a label was set.
    if (! XisDSPConsole())
        return false;
    auto* schematic = xgetFirstSchematic();
    // The index is the point's position among its own type, and a negative one means it was not
    // found. The first schematic alone receives the label.
    if (const int index = XDevicePointLabels::XindexAmongType (*this, point); schematic != nullptr && index >= 0)
        schematic->XsetIOModulePointLabel (point->XgetPointType(), point->XgetDirection(), index, label);
    return true;
}

bool XKanduConsoleDevice::XsetPointLabelFromModule (XIO* point, bool byKind, const juce::String& label)
{
    if (! XisDSPConsole())
        return false;
    return XDevicePointLabels::XsetLabelFromModule (*this, point, byKind, label);
}

// --- default children -----------------------------------------------------------------------------------

XBaseObject* XKanduConsoleDevice::XcreateDefaultChild()
{
    // The class has two bases; the cast names the component side as the creator of the new
    // children.
    auto* creator = static_cast<XModuleConnectivityComponent*> (this);
    auto* definition = XgetHalvorinDefinition();
    // The text serves as schematic template for the DSP kind and as resource name for the mini
    // panel; the other kinds don't use it.
    const auto child = definition != nullptr ? definition->XgetChild() : juce::String();

    // A page named "Page 1", added; null with the kind's line otherwise.
    const auto namedPage = [this, creator] (int objectId, const char* failure) -> XBaseObject*
    {
        auto* page = XBaseObject::XcreateObject (objectId, creator);
        if (page == nullptr)
        {
            logErrorKanduConsoleDevice (failure);
            return nullptr;
        }
        // An object that is not a named component is still added, just without the name.
        if (auto* named = dynamic_cast<XNamedComponent*> (page))
            named->XsetName ("Page 1");
        XaddChild (page);
        return page;
    };

    // A kind without a case ends in the default with null and no log line, whereas a failed
    // creation logs an error before it returns null.
    switch (XgetCompileType())
    {
        case D::compileHalvorinDSP:
        {
            auto object = XDSPDeviceCompileSupport::XloadSchematicTemplate (creator, child);
            if (object == nullptr)
            {
                logErrorKanduConsoleDevice ("XKanduConsoleDevice::XcreateDefaultChild: Error creating child schematic");
                return nullptr;
            }
            // The child list takes the schematic over; the pointer returned to the caller carries
            // no ownership.
            auto* schematic = object.release();
            XaddChild (schematic);
            // The schematic must already be a child here, because the definition is applied by
            // walking the children. In the reverse order it would keep the template's values.
            XapplyDefinitionToSchematic();
            return schematic;
        }
        case D::compileHalvorinTouch:
            return namedPage (kTouchPanelObjectID, "XKanduConsoleDevice::XcreateDefaultChild: Error creating child touch panel");
        case D::compileHalvorinMini:
        {
            std::unique_ptr<XBaseObject> page (XBaseObject::XcreateObject (kMiniPanelObjectID, creator));
            // The cast of a null page gives null, so this one pointer covers both a failed
            // creation and an object that is no container. An empty resource name fails before
            // anything is read, and the unique_ptr frees the page.
            auto* container = dynamic_cast<XBaseContainer*> (page.get());
            if (container == nullptr || child.isEmpty() || ! container->XloadContainerXMLFromResource (child))
            {
                logErrorKanduConsoleDevice ("XKanduConsoleDevice::XcreateDefaultChild: Error creating child mini panel");
                return nullptr;
            }
            XaddChild (page.get());
            // Released once the device holds the page; otherwise the unique_ptr would delete a
            // child still in the list.
            return page.release();
        }
        case D::compileHalvorinPC:
            return namedPage (kPCPanelObjectID, "XKanduConsoleDevice::XcreateDefaultChild: Error creating child PC panel");
        case D::compileHalvorinSiteManager:
        {
            // The three objects are made before the first is added, so a failure leaves the device
            // without children. A null server keeps the list from being created, and a null list
            // the scheduler; whatever was made is freed on return.
            std::unique_ptr<XBaseObject> server (XBaseObject::XcreateObject (kWebServerObjectID, creator));
            std::unique_ptr<XBaseObject> controls (server != nullptr ? XBaseObject::XcreateObject (kThirdPartyListObjectID, creator)
                                                                     : nullptr);
            std::unique_ptr<XBaseObject> scheduler (controls != nullptr ? XBaseObject::XcreateObject (kSchedulerObjectID, creator)
                                                                        : nullptr);
            auto* webServer = dynamic_cast<XBaseContainer*> (server.get());
            if (webServer == nullptr || controls == nullptr || scheduler == nullptr)
            {
                logErrorKanduConsoleDevice ("XKanduConsoleDevice::XcreateDefaultChild: Error creating child web panel");
                return nullptr;
            }
            // The web server fills itself with its own default child before it joins the device.
            webServer->XcreateDefaultChild();
            auto* first = server.release();
            XaddChild (first);
            XaddChild (controls.release());
            XaddChild (scheduler.release());
            return first;
        }
        case D::compileDorvanControl:
            return namedPage (kControllerPanelObjectID,
                              "XKanduConsoleDevice::XcreateDefaultChild: Error creating child touch panel");
        default:
            return nullptr;
    }
}

void XKanduConsoleDevice::XapplyDefinitionToSchematic()
{
    auto* definition = XgetHalvorinDefinition();
    if (definition == nullptr || ! definition->XisHalvorinDSP())
        return;
    XBaseObject* last = nullptr;
    for (auto* child : XgetChildren())
    {
        // Noted before the type test, so that a child of another type in last place counts too.
        // With two schematics both take the counts below but the second alone takes the limits;
        // with a schematic followed by something else, no limits are set.
        last = child;
        auto* schematic = dynamic_cast<XDSPSchematicInterface*> (child);
        if (schematic == nullptr)
            continue;
        schematic->XsetModelText (definition->XgetHWPanelName());
        schematic->XsetCPUComponentValues (definition->XgetMaxHWChannels(), definition->XgetMaxSysChannels(),
                                           definition->XgetMaxCPUChannels(), 0, 0);
        schematic->XsetDSPType (definition->XgetDSPType(), 1);
        // Schematics of another DSP type keep the IO module counts they already have.
        if (definition->XgetDSPType() == 0)
        {
            schematic->XsetIOModuleChannelCounts (kAudioIOKind, definition->XgetNumIn(), definition->XgetNumOut());
            schematic->XsetIOModuleChannelCounts (kNetworkIOKind, definition->XgetNumNetIn(), definition->XgetNumNetOut());
            schematic->XsetIOModuleChannelCounts (kLogicIOKind, definition->XgetNumLogicIn(), definition->XgetNumLogicOut());
        }
    }
    // Only a schematic as the last child takes the processor's limits.
    auto* lastSchematic = dynamic_cast<XDSPSchematicInterface*> (last);
    if (lastSchematic == nullptr)
        return;
    // Starts at zero and is filled up to the shorter of the two lengths: 5 words leave the last
    // two entries at 0, and of 9 words the last two are ignored.
    std::array<juce::uint32, 7> memories {};
    const auto& words = definition->XgetMaxMem();
    for (size_t i = 0; i < memories.size() && i < words.size(); ++i)
        memories[i] = (juce::uint32) words[i];
    lastSchematic->XsetMemoryLimits ((juce::uint32) definition->XgetMaxMIPS(), memories, definition->XgetMaxIO(),
                                     definition->XgetMaxNetworkIO(), definition->XgetSampleRates());
}

// --- device -------------------------------------------------------------------------------------------

juce::String XKanduConsoleDevice::XgetManufacturerName()
{
    if (auto* definition = XgetHalvorinDefinition())
        return definition->XgetManufacturer();
    return "Bernow";
}

juce::String XKanduConsoleDevice::XgetDeviceImageName()
{
    if (XgetMappedPhysicalDevice() != nullptr)
        return XBaseDevice::XgetDeviceImageName();
    auto* definition = XgetHalvorinDefinition();
    return definition != nullptr ? definition->XgetImage() : juce::String ("device_default_png");
}

bool XKanduConsoleDevice::xrecallPresetOnline (int presetId)
{
    auto* physical = dynamic_cast<XHalvorinDSPPhysicalDevice*> (XgetMappedPhysicalDevice());
    if (physical == nullptr)
        return true;
    // The id is cut to 16 bits, so it has to stay within 0 to 65535; 65537 would go out as 1.
    return physical->XrecallPreset ((juce::uint16) presetId);
}

// --- DSP device interface -------------------------------------------------------------------------------

bool XKanduConsoleDevice::XexportSchematic (const juce::File& target)
{
    // Further schematics of the device are not exported. Without a schematic, or on another kind,
    // the answer is false and no file is written here.
    auto* schematic = XisDSPConsole() ? xgetFirstSchematic() : nullptr;
    return schematic != nullptr && schematic->XsaveSchematicXML (target, kExportSaveOption);
}

bool XKanduConsoleDevice::XimportSchematic (const juce::File& source, juce::String& errorText)
{
    // The new schematic is loaded on the side. If that fails, the unique_ptr frees it and the
    // present children stay as they were.
    std::unique_ptr<XBaseObject> object (
        XisDSPConsole() ? XBaseObject::XcreateObject (kSchematicObjectID, static_cast<XModuleConnectivityComponent*> (this))
                        : nullptr);
    // The legacy library's processors all run the older family's DSP type.
    if (xloadImportedSchematic (object.get(), source, 0, errorText) == nullptr)
        return false;
    // Ownership passes to the device here, after the load has succeeded; the old children are lost
    // from this point on.
    xreplaceChildrenWith (object.release());
    // The imported schematic has not seen this device's definition yet, so its name, counts and
    // limits are set again.
    XapplyDefinitionToSchematic();
    // The presets may differ after the import, so the project fills its names anew; a device
    // outside a project skips this.
    if (auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer()))
        project->XfillDevicePresetNames();
    return true;
}

juce::String XKanduConsoleDevice::XgetModuleName (int moduleCompId)
{
    // The base is named explicitly here and in the methods below; a plain call would be dispatched
    // back to this override and recurse without end.
    return XisDSPConsole() ? XDSPBaseDevice::XgetModuleName (moduleCompId) : juce::String();
}

juce::String XKanduConsoleDevice::XgetModuleParameterName (int moduleCompId, int parameterNumber)
{
    return XisDSPConsole() ? XDSPBaseDevice::XgetModuleParameterName (moduleCompId, parameterNumber) : juce::String();
}

void XKanduConsoleDevice::XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum, double& minimum,
                                                    int& rawMaximum, int& rawMinimum, juce::String& unit)
{
    // On another kind the output arguments are left untouched, so the caller must have given them
    // values.
    if (XisDSPConsole())
        XDSPBaseDevice::XgetModuleParameterRange (moduleCompId, parameterNumber, maximum, minimum, rawMaximum, rawMinimum, unit);
}

// Having nothing to recall counts as success on another kind, unlike XhasPreset and
// XsetCurrentValueToPreset, which answer false there.
bool XKanduConsoleDevice::XrecallPreset (bool online, int presetId)
{
    return ! XisDSPConsole() || XDSPBaseDevice::XrecallPreset (online, presetId);
}

bool XKanduConsoleDevice::XhasPreset (int presetId)
{
    return XisDSPConsole() && XDSPBaseDevice::XhasPreset (presetId);
}

void XKanduConsoleDevice::XmarkHeldPresets (std::bitset<XModulePreset::kNumPresets>& held)
{
    if (XisDSPConsole())
        XDSPBaseDevice::XmarkHeldPresets (held);
}

bool XKanduConsoleDevice::XhasThirdPartyControls()
{
    return XisDSPConsole() && XDSPBaseDevice::XhasThirdPartyControls();
}

bool XKanduConsoleDevice::XsetCurrentValueToPreset (int presetId)
{
    return XisDSPConsole() && XDSPBaseDevice::XsetCurrentValueToPreset (presetId);
}

// Like XrecallPreset and XremovePreset, this reports success with nothing done when the kind is
// not DSP, so true does not prove that a preset was copied.
bool XKanduConsoleDevice::XcopyPreset (int sourceId, int targetId)
{
    return ! XisDSPConsole() || XDSPBaseDevice::XcopyPreset (sourceId, targetId);
}

bool XKanduConsoleDevice::XremovePreset (int presetId)
{
    return ! XisDSPConsole() || XDSPBaseDevice::XremovePreset (presetId);
}

// On another kind the false reads as a name that cannot be used, which fits XaddThirdPartyControl
// refusing there too.
bool XKanduConsoleDevice::XisThirdPartyNameFree (const juce::String& name)
{
    return XisDSPConsole() && XDSPBaseDevice::XisThirdPartyNameFree (name);
}

// The total keeps the caller's value on another kind, which is why XloadXML starts its count at 0.
void XKanduConsoleDevice::XcountThirdPartyControls (int& total)
{
    if (XisDSPConsole())
        XDSPBaseDevice::XcountThirdPartyControls (total);
}

void XKanduConsoleDevice::XrebuildThirdPartyNames()
{
    if (XisDSPConsole())
        XDSPBaseDevice::XrebuildThirdPartyNames();
}

// The collecting methods leave the list as it was on another kind; they do not empty it.
void XKanduConsoleDevice::XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list)
{
    if (XisDSPConsole())
        XDSPBaseDevice::XcollectThirdPartyControls (list);
}

void XKanduConsoleDevice::XcollectThirdPartyEntries (juce::Array<XDSP3rdPartyEntry*>& list)
{
    if (XisDSPConsole())
        XDSPBaseDevice::XcollectThirdPartyEntries (list);
}

void XKanduConsoleDevice::XcollectPresetParameters (juce::Array<XModulePresetValue*>& list, int presetId)
{
    if (XisDSPConsole())
        XDSPBaseDevice::XcollectPresetParameters (list, presetId);
}

int XKanduConsoleDevice::XgetThirdPartyControlCount()
{
    return XisDSPConsole() ? XDSPBaseDevice::XgetThirdPartyControlCount() : 0;
}

bool XKanduConsoleDevice::XaddThirdPartyControl (int key, int moduleCompId, const juce::String& name)
{
    return XisDSPConsole() && XDSPBaseDevice::XaddThirdPartyControl (key, moduleCompId, name);
}

bool XKanduConsoleDevice::XremoveThirdPartyControl (int key, int moduleCompId)
{
    return XisDSPConsole() && XDSPBaseDevice::XremoveThirdPartyControl (key, moduleCompId);
}
