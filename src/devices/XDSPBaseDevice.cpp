/*
 * Passes preset, module and 3rd-party control requests on to the schematics among a device's
 * children. The class is not a component itself, so it finds the children, id and name by casting
 * itself to the other bases of the concrete device. Preset and 3rd-party operations walk the
 * schematics in child order, while module lookups ask only child 0. The name registry and the
 * entry count are shared state, handed to the schematics together when an entry is added or
 * removed. An import needs xloadImportedSchematic to succeed before xreplaceChildrenWith, so that
 * a bad file leaves the old children in place.
 */
#include "devices/XDSPBaseDevice.h"
#include "devices/XDSPSchematicInterface.h"
#include "model/XComponent.h"
#include "model/XNamedComponent.h"
#include "project/XBaseContainer.h"
#include "text/XLocalisedText.h"

XDSPBaseDevice::~XDSPBaseDevice()
{
    // The order is the reverse of the member declarations, the same one in which the members would
    // be destroyed without this body.
    xthirdPartyNames.XclearAll();
    xconfig = nullptr;
    xschematic = nullptr;
    xpresets = nullptr;
    xnetlist = nullptr;
}

bool XDSPBaseDevice::XexportSchematic (const juce::File& target)
{
    juce::ignoreUnused (target);
    return false;
}

bool XDSPBaseDevice::XimportSchematic (const juce::File& source, juce::String& errorText)
{
    juce::ignoreUnused (source, errorText);
    return false;
}

void XDSPBaseDevice::xregisterThirdPartyEntry (const juce::String& name)
{
    xthirdPartyNames.XaddName (name);
    ++xthirdPartyCount;
}

void XDSPBaseDevice::xunregisterThirdPartyEntry (const juce::String& name)
{
    xthirdPartyNames.XremoveName (name);
    // The count drops whether or not the name was registered. At 0 the subtraction gives -1 and
    // jmax brings it back to 0.
    xthirdPartyCount = juce::jmax (0, xthirdPartyCount - 1);
}

void XDSPBaseDevice::xrenameThirdPartyEntry (const juce::String& oldName, const juce::String& newName)
{
    // Removing comes first so that a rename to the same name still ends with the name registered.
    // The count stays, as no entry joins or leaves.
    xthirdPartyNames.XremoveName (oldName);
    xthirdPartyNames.XaddName (newName);
}

void XDSPBaseDevice::xclearThirdPartyEntries()
{
    xthirdPartyNames.XclearAll();
    xthirdPartyCount = 0;
}

XBaseContainer* XDSPBaseDevice::xgetDeviceContainer()
{
    // A sideways cast: the container is another base of the concrete device, not of this class. It
    // gives null for a device that is no container, and also while this base is being constructed
    // or destroyed.
    return dynamic_cast<XBaseContainer*> (this);
}

juce::Array<XDSPSchematicInterface*> XDSPBaseDevice::xgetSchematics()
{
    juce::Array<XDSPSchematicInterface*> schematics;
    // Children that are not schematics are skipped. The array holds plain pointers that stay valid
    // only as long as the device keeps those children.
    if (auto* device = xgetDeviceContainer())
        for (auto* child : device->XgetChildren())
            if (auto* schematic = dynamic_cast<XDSPSchematicInterface*> (child))
                schematics.add (schematic);
    return schematics;
}

XDSPSchematicInterface* XDSPBaseDevice::xgetFirstSchematic()
{
    auto* device = xgetDeviceContainer();
    // Stricter than xgetSchematics: with another kind of child at index 0 and a schematic at index
    // 1 the result is null, although the schematic is in the list there.
    if (device == nullptr || device->XgetChildren().isEmpty())
        return nullptr;
    return dynamic_cast<XDSPSchematicInterface*> (device->XgetChildren().getFirst());
}

XDSPSchematicInterface* XDSPBaseDevice::xloadImportedSchematic (XBaseObject* object, const juce::File& source,
                                                                 int dspType, juce::String& errorText)
{
    // A null object also ends here with message 140. On each failure the object is left undeleted,
    // so it remains the caller's to dispose of.
    auto* schematic = dynamic_cast<XDSPSchematicInterface*> (object);
    if (schematic == nullptr)
    {
        errorText = XgetMessageText (140);
        return nullptr;
    }
    if (! schematic->XloadSchematicXML (source))
    {
        errorText = XgetMessageText (260);
        return nullptr;
    }
    // XgetSchematicInfo fills three values, but only the DSP type decides; a different rate or
    // core count does not reject the file.
    int loadedType = 0, rate = 0, cores = 0;
    schematic->XgetSchematicInfo (loadedType, rate, cores);
    if (loadedType != dspType)
    {
        errorText = XgetMessageText (261);
        return nullptr;
    }
    return schematic;
}

void XDSPBaseDevice::xreplaceChildrenWith (XBaseObject* object)
{
    auto* device = xgetDeviceContainer();
    if (device == nullptr)
        return;
    // The loop runs over a copy of the list, because XremoveChild changes the device's own list
    // and would upset an iteration over it.
    const auto children = device->XgetChildren();
    for (auto* child : children)
        device->XremoveChild (child);
    device->XaddChild (object);
}

bool XDSPBaseDevice::xrecallPresetOnline (int presetId)
{
    juce::ignoreUnused (presetId);
    return true;
}

bool XDSPBaseDevice::XrecallPreset (bool online, int presetId)
{
    // The online path returns before the loop, so the schematics here do not apply the preset
    // themselves.
    if (online)
        return xrecallPresetOnline (presetId);
    for (auto* schematic : xgetSchematics())
        schematic->XapplyPreset (presetId);
    return true;
}

bool XDSPBaseDevice::XremovePreset (int presetId)
{
    // There is no rollback. With three schematics and a refusal by the second, the first has
    // already handled the removal and the third is never asked. A device without schematics
    // returns true. XcopyPreset and XsetCurrentValueToPreset behave the same way.
    for (auto* schematic : xgetSchematics())
        if (! schematic->XremovePreset (presetId))
            return false;
    return true;
}

bool XDSPBaseDevice::XcopyPreset (int sourceId, int targetId)
{
    for (auto* schematic : xgetSchematics())
        if (! schematic->XcopyPreset (sourceId, targetId))
            return false;
    return true;
}

bool XDSPBaseDevice::XhasPreset (int presetId)
{
    for (auto* schematic : xgetSchematics())
        if (schematic->XhasPreset (presetId))
            return true;
    return false;
}

void XDSPBaseDevice::XmarkHeldPresets (std::bitset<XModulePreset::kNumPresets>& held)
{
    for (auto* schematic : xgetSchematics())
        schematic->XmarkHeldPresets (held);
}

juce::String XDSPBaseDevice::XgetModuleName (int moduleCompId)
{
    auto* schematic = dynamic_cast<XBaseContainer*> (xgetFirstSchematic());
    // The range is checked before the cast to 16 bits: 65536 would wrap to 0 and -1 to 65535, and
    // the name of a different module would come back.
    if (schematic == nullptr || moduleCompId < 0 || moduleCompId > 0xFFFF)
        return {};
    return schematic->XgetChildNameByCompID ((juce::uint16) moduleCompId);
}

juce::String XDSPBaseDevice::XgetModuleParameterName (int moduleCompId, int parameterNumber)
{
    juce::String name;
    auto* schematic = xgetFirstSchematic();
    if (schematic == nullptr || ! schematic->XgetModuleParameterName (moduleCompId, parameterNumber, name))
        return {};
    return name;
}

void XDSPBaseDevice::XgetModuleParameterRange (int moduleCompId, int parameterNumber, double& maximum,
                                               double& minimum, int& rawMaximum, int& rawMinimum, juce::String& unit)
{
    // Without a schematic as child 0 nothing is written, so the caller should give the outputs
    // usable values beforehand.
    if (auto* schematic = xgetFirstSchematic())
        schematic->XgetModuleParameterRange (moduleCompId, parameterNumber, maximum, minimum, rawMaximum, rawMinimum,
                                             unit);
}

void XDSPBaseDevice::XcollectThirdPartyControls (juce::Array<XProjectThirdPartyControlEntry>& list)
{
    // Gathered in a local list so that numbering starts at 0 even if the caller's list already has
    // entries. Two schematics with 2 and 3 entries yield numbers 0 to 4.
    juce::Array<XProjectThirdPartyControlEntry> entries;
    for (auto* schematic : xgetSchematics())
        schematic->XcollectThirdPartyControls (entries);

    // Stays 0 when the device is not an XBaseObject.
    juce::uint16 deviceId = 0;
    const auto deviceName = xgetDeviceName();
    if (auto* object = dynamic_cast<XBaseObject*> (this))
        deviceId = object->XgetComponentID();

    for (int i = 0; i < entries.size(); ++i)
    {
        auto entry = entries.getReference (i);
        entry.number = i;
        entry.deviceCompId = deviceId;
        entry.deviceName = deviceName;
        list.add (entry);
    }
}

void XDSPBaseDevice::XcollectThirdPartyEntries (juce::Array<XDSP3rdPartyEntry*>& list)
{
    // Declared outside the loop and handed to each schematic in turn, so that numbering can run on
    // from one to the next.
    int counter = 0;
    juce::uint16 deviceId = 0;
    const auto deviceName = xgetDeviceName();
    if (auto* object = dynamic_cast<XBaseObject*> (this))
        deviceId = object->XgetComponentID();
    for (auto* schematic : xgetSchematics())
        schematic->XcollectThirdPartyEntries (list, counter, deviceId, deviceName);
}

juce::String XDSPBaseDevice::xgetDeviceName()
{
    auto* named = dynamic_cast<XNamedComponent*> (this);
    return named != nullptr ? named->XgetName() : juce::String();
}

bool XDSPBaseDevice::XhasThirdPartyControls()
{
    for (auto* schematic : xgetSchematics())
        if (schematic->XhasThirdPartyControls())
            return true;
    return false;
}

bool XDSPBaseDevice::XsetCurrentValueToPreset (int presetId)
{
    for (auto* schematic : xgetSchematics())
        if (! schematic->XsetCurrentValueToPreset (presetId))
            return false;
    return true;
}

bool XDSPBaseDevice::XisThirdPartyNameFree (const juce::String& name)
{
    return ! xthirdPartyNames.XhasName (name);
}

int XDSPBaseDevice::XgetThirdPartyControlCount()
{
    // The kept count, without a walk over the children; XcountThirdPartyControls asks the
    // schematics instead.
    return xthirdPartyCount;
}

void XDSPBaseDevice::XcountThirdPartyControls (int& total)
{
    for (auto* schematic : xgetSchematics())
        schematic->XcountThirdPartyControls (total);
}

void XDSPBaseDevice::XrebuildThirdPartyNames()
{
    // Cleared first so that names of entries that no longer exist become free again. Only the
    // names are rebuilt; xthirdPartyCount keeps its value.
    xthirdPartyNames.XclearAll();
    for (auto* schematic : xgetSchematics())
        schematic->XregisterThirdPartyNames (xthirdPartyNames);
}

void XDSPBaseDevice::XcollectPresetParameters (juce::Array<XModulePresetValue*>& list, int presetId)
{
    const auto deviceName = xgetDeviceName();
    for (auto* schematic : xgetSchematics())
        schematic->XcollectPresetParameters (list, presetId, deviceName);
}

bool XDSPBaseDevice::XaddThirdPartyControl (int key, int moduleCompId, const juce::String& name)
{
    // Checked before the cast below, as 65541 would otherwise wrap to 5 and address another
    // component.
    if (moduleCompId < 0 || moduleCompId > 0xFFFF)
        return false;
    // The registry and the count go along because the schematic, not this method, updates them for
    // the entries it adds.
    for (auto* schematic : xgetSchematics())
        if (! schematic->XaddThirdPartyControl (key, (juce::uint16) moduleCompId, name, xthirdPartyNames,
                                                xthirdPartyCount))
            return false;
    return true;
}

bool XDSPBaseDevice::XremoveThirdPartyControl (int key, int moduleCompId)
{
    if (moduleCompId < 0 || moduleCompId > 0xFFFF)
        return false;
    // The removal is called before the id is tested, so with component 0 each schematic gets its
    // turn and a refusal is ignored. With id 5, say, the first refusal ends the loop with false.
    for (auto* schematic : xgetSchematics())
        if (! schematic->XremoveThirdPartyControl (key, (juce::uint16) moduleCompId, xthirdPartyNames,
                                                   xthirdPartyCount)
            && moduleCompId != 0)
            return false;
    return true;
}
