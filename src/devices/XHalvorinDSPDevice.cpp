/*
 * Keeps the single schematic of a DSP project device in step with the model definition. Loading,
 * importing and making a default child all end in XapplyDefinitionToSchematic, which pushes names,
 * channel counts and limits into whatever schematics are children at that moment, so the child has
 * to be in place first. Editing, exporting and labelling work on the first schematic and cope with
 * there being none. The four compile records are shared state held by the DSP base: the compile
 * fills them, and xreleaseRecords empties them around a push.
 */
#include "devices/XHalvorinDSPDevice.h"
#include "devices/XDSPDeviceCompileSupport.h"
#include "devices/XDSPSchematicEditors.h"
#include "devices/XDevicePointLabels.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "model/XIO.h"
#include <array>
#include <memory>

namespace
{
    // Initialising this constant performs the factory registration as a side effect; its value
    // carries no further meaning.
    const bool registeredHalvorinDSPDevice
        = XObjectFactory::XregisterClassWithCreator<XHalvorinDSPDevice, XPhysicalDevice> (XClassKey::XHalvorinDSPDevice);

    // The device's schematic is its only child element.
    const char* const childTagsHalvorinDSPDevice[] = { "SCHEMATIC" };

    constexpr int kExportSaveOption = 1;

    void logErrorHalvorinDSPDevice (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

XHalvorinDSPDevice::XHalvorinDSPDevice (XPhysicalDevice* physicalDevice) : XHalvorinDevice (physicalDevice)
{
    juce::ignoreUnused (registeredHalvorinDSPDevice);
    // The array is passed as a bare pointer, so the count has to be raised by hand whenever a tag
    // is added to it.
    XsetAcceptedChildTags (childTagsHalvorinDSPDevice, 1);
}

XHalvorinDSPDevice::~XHalvorinDSPDevice() = default;

// Empties all four slots together, so no mixture of old and new records can remain. A push after
// this needs a fresh compile, because XgenericPushProjectToPhysicalDevice refuses a null record.
void XHalvorinDSPDevice::xreleaseRecords()
{
    XsetNetlistRecord (nullptr);
    XsetPresetRecord (nullptr);
    XsetSchematicRecord (nullptr);
    XsetThirdPartyConfigRecord (nullptr);
}

// --- component -------------------------------------------------------------------------------------

bool XHalvorinDSPDevice::XloadXML (const juce::XmlElement& element)
{
    if (! XHalvorinDevice::XloadXML (element))
        return false;
    // Has to follow the base load, which brings in the schematic child; before it there would be
    // no schematic to receive the model's values.
    XapplyDefinitionToSchematic();
    int count = 0;
    XcountThirdPartyControls (count);
    xsetThirdPartyCount (count);
    XrebuildThirdPartyNames();
    return true;
}

bool XHalvorinDSPDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The opening tag is written without its closing bracket, so the base class's output has to
    // complete it. The chain stops at the first failed write and returns false, which leaves a
    // partial element in the stream.
    return XUtility::XwriteStringToStream (out, "\n<HALVORIN_DEVICE")
        && XHalvorinDevice::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</HALVORIN_DEVICE>");
}

bool XHalvorinDSPDevice::XrelayDeviceQuery (int, const juce::String& name)
{
    // The id given by the caller is dropped here and in the three relays below; the module's own
    // id, where there is one, goes through unchanged.
    return XHalvorinDevice::XrelayDeviceQuery (XgetComponentID(), name);
}

int XHalvorinDSPDevice::XrelayDeviceLookup (int)
{
    return XHalvorinDevice::XrelayDeviceLookup (XgetComponentID());
}

bool XHalvorinDSPDevice::XrelayDeviceCommand (int key, int, int moduleCompId, const juce::String& name)
{
    return XHalvorinDevice::XrelayDeviceCommand (key, XgetComponentID(), moduleCompId, name);
}

bool XHalvorinDSPDevice::XrelayDeviceSetting (int key, int, int moduleCompId)
{
    return XHalvorinDevice::XrelayDeviceSetting (key, XgetComponentID(), moduleCompId);
}

// --- container and device ------------------------------------------------------------------------------

bool XHalvorinDSPDevice::XcreateObjectEditor (void* first, void* second, void* third)
{
    // The schematic arrives as an XDSPSchematicInterface, so a cross cast is needed to reach its
    // XBaseObject side. With no schematic the cast gives null, and XcreateEditor is handed that
    // null.
    return XDSPSchematicEditors::XcreateEditor (dynamic_cast<XBaseObject*> (xgetFirstSchematic()), first, second, third, "XHalvorinDSPDevice");
}

XBaseObject* XHalvorinDSPDevice::XcreateObjectEditorForChild (void* first, void* second)
{
    return XDSPSchematicEditors::XcreateEditorForChild (XgetChildren(), first, second, "XHalvorinDSPDevice");
}

XBaseObject* XHalvorinDSPDevice::XcreateDefaultChild()
{
    auto* definition = XgetDorvanDefinition();
    // Without a definition the template name is empty; whatever the cause, a null result is logged
    // and returned as null below.
    auto object = XDSPDeviceCompileSupport::XloadSchematicTemplate (static_cast<XCardConnectivityComponent*> (this),
                                                                     definition != nullptr ? definition->XgetChild() : juce::String());
    if (object == nullptr)
    {
        logErrorHalvorinDSPDevice ("XHalvorinDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return nullptr;
    }
    // The smart pointer lets go so that it does not delete an object that is now a child. Adding
    // comes before the set-up, since the set-up only reaches schematics found among the children.
    auto* schematic = object.release();
    XaddChild (schematic);
    XapplyDefinitionToSchematic();
    return schematic;
}

bool XHalvorinDSPDevice::xrecallPresetOnline (int presetId)
{
    auto* physical = dynamic_cast<XHalvorinDSPPhysicalDevice*> (XgetMappedPhysicalDevice());
    if (physical == nullptr)
        return true;
    return physical->XrecallPreset ((juce::uint16) presetId);
}

// --- schematic set-up ---------------------------------------------------------------------------------

void XHalvorinDSPDevice::XapplyDefinitionToSchematic()
{
    auto* definition = XgetDorvanDefinition();
    if (definition == nullptr)
        return;
    XDSPSchematicInterface* last = nullptr;
    for (auto* schematic : xgetSchematics())
    {
        schematic->XsetModelText (definition->XgetHWPanelName());
        schematic->XsetCPUComponentValues (definition->XgetMaxHWChannels(), definition->XgetMaxSysChannels(),
                                           definition->XgetMaxCPUChannels(), definition->XgetMaxHWMicPreChannels(),
                                           definition->XgetMaxHWLogicOutChannels());
        schematic->XsetDSPType (definition->XgetDSPType(), definition->XgetNumCores());
        // Only DSP type 0 takes its IO module counts from the model; for another type the counts
        // in the schematic are left as they are.
        if (definition->XgetDSPType() == 0)
        {
            schematic->XsetIOModuleChannelCounts (kAudioIOKind, definition->XgetNumIn(), definition->XgetNumOut());
            schematic->XsetIOModuleChannelCounts (kNetworkIOKind, definition->XgetNumNetIn(), definition->XgetNumNetOut());
            schematic->XsetIOModuleChannelCounts (kLogicIOKind, definition->XgetNumLogicIn(), definition->XgetNumLogicOut());
        }
        last = schematic;
    }
    if (last == nullptr)
        return;

    // Starts at zero and is filled up to the shorter of the two lengths: a definition with 5 words
    // sets entries 0 to 4 and leaves 5 and 6 at 0, while words beyond the seventh are ignored.
    std::array<juce::uint32, 7> memories {};
    // Zero limits are written rather than skipped, so that limits from an earlier set-up do not
    // stay in the schematic.
    if (definition->XgetProcessorDefinition() == nullptr)
    {
        last->XsetMemoryLimits (0, memories, 0, 0, {});
        return;
    }
    const auto& words = definition->XgetMaxMem();
    for (size_t i = 0; i < memories.size() && i < words.size(); ++i)
        memories[i] = (juce::uint32) words[i];
    last->XsetMemoryLimits ((juce::uint32) definition->XgetMaxMIPS(), memories, definition->XgetMaxAudioIO(),
                            definition->XgetMaxNetworkIO(), definition->XgetSampleRates());
}

bool XHalvorinDSPDevice::XsetModulePointLabelFromDevice (XIO* point, const juce::String& label)
{
    auto* schematic = xgetFirstSchematic();
    // The index is the point's position among this device's points of its type, and a negative one
    // means no match. The point is read in the call below only after that test, and true is
    // returned even when nothing was labelled.
    if (const int index = XDevicePointLabels::XindexAmongType (*this, point); schematic != nullptr && index >= 0)
        schematic->XsetIOModulePointLabel (point->XgetPointType(), point->XgetDirection(), index, label);
    return true;
}

bool XHalvorinDSPDevice::XsetPointLabelFromModule (XIO* point, bool byKind, const juce::String& label)
{
    return XDevicePointLabels::XsetLabelFromModule (*this, point, byKind, label);
}

// --- design file ---------------------------------------------------------------------------------------

bool XHalvorinDSPDevice::XexportSchematic (const juce::File& target)
{
    auto* schematic = xgetFirstSchematic();
    return schematic != nullptr && schematic->XsaveSchematicXML (target, kExportSaveOption);
}

bool XHalvorinDSPDevice::XimportSchematic (const juce::File& source, juce::String& errorText)
{
    auto* definition = XgetDorvanDefinition();
    std::unique_ptr<XBaseObject> object (
        definition != nullptr
            ? XBaseObject::XcreateObject (kSchematicObjectID, static_cast<XCardConnectivityComponent*> (this))
            : nullptr);
    // The file is read into an object that is still outside the child list. On failure the
    // unique_ptr deletes it and the present schematic stays untouched.
    if (xloadImportedSchematic (object.get(), source, definition != nullptr ? definition->XgetDSPType() : 0,
                                errorText) == nullptr)
        return false;
    // Replace first, then apply: in the other order the model's values would go to the outgoing
    // schematic and the imported one would keep those from its file.
    xreplaceChildrenWith (object.release());
    XapplyDefinitionToSchematic();
    XrefreshProjectPresetNames();
    return true;
}
