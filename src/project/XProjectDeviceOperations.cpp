// The operations of XProjectContainer that walk all devices of the project:
// the compile of all devices with the upload decision, the checks before
// going online, the push, the online preparation, presets over the DSP
// devices, the bill of materials and the lookups by device component id.
#include "core/object/XObjectFactory.h"
#include "model/XBOMData.h"
#include "project/XProjectContainer.h"
#include "project/XProjectControlDeviceTargets.h"
#include "project/XProjectControlSchematicInterface.h"
#include "project/XProjectDSPDeviceInterface.h"
#include "project/XProjectDeviceInterface.h"
#include "project/XProjectDorvanDSPRoles.h"
#include "project/XProjectPhysicalDeviceInterface.h"
#include "project/XProjectPreset.h"
#include "text/XLocalisedText.h"

namespace
{
    // Stops at the first key that fits; an empty list gives false.
    bool isOfAnyClass (const XBaseObject& object, std::initializer_list<XClassKey> keys)
    {
        for (auto key : keys)
            if (XObjectFactory::XisOfClass (object, key))
                return true;
        return false;
    }

    // Decided by the factory's class key. The compile uses it to split its two passes, the push to
    // find the devices that gather targets.
    bool isControlDevice (const XBaseObject& object)
    {
        return XObjectFactory::XisOfClass (object, XClassKey::XDorvanControlDevice);
    }

    // Decided by the interface the object implements, not by a class key, so each device that
    // carries the scheduler and controller option flags counts.
    bool isMainFamilyDSPDevice (XBaseObject& object)
    {
        return dynamic_cast<XProjectDorvanDSPRoles*> (&object) != nullptr;
    }

    bool isOlderFamilyDSPDevice (const XBaseObject& object)
    {
        return XObjectFactory::XisOfClass (object, XClassKey::XHalvorinDSPDevice);
    }

    // The class key alone is not enough: a console whose XisDSPDevice answers false is left out of
    // the presets and lookups.
    bool isDSPConsole (XBaseObject& object, XProjectDeviceInterface& device)
    {
        return XObjectFactory::XisOfClass (object, XClassKey::XKanduConsoleDevice) && device.XisDSPDevice();
    }

    // Wider than isMainFamilyDSPDevice: control, I/O and the other listed classes count too. The
    // compile uses it only to choose which devices get a name in the outputs.
    bool isMainFamilyDevice (XBaseObject& object)
    {
        return isMainFamilyDSPDevice (object)
            || isOfAnyClass (object, { XClassKey::XDorvanControlDevice, XClassKey::XDorvanDraskIODevice,
                                       XClassKey::XKelpoDevice, XClassKey::XDraskTemraDevice });
    }

    bool isOlderFamilyDevice (const XBaseObject& object)
    {
        return isOfAnyClass (object, { XClassKey::XHalvorinDSPDevice, XClassKey::XHalvorinPCDevice,
                                       XClassKey::XHalvorinTouchDevice, XClassKey::XHalvorinMiniDevice,
                                       XClassKey::XHalvorinSMDevice });
    }

    // Empty when the object is not a named component.
    juce::String nameOf (XBaseObject& object)
    {
        auto* named = dynamic_cast<XNamedComponent*> (&object);
        return named != nullptr ? named->XgetName() : juce::String();
    }

    // A non-zero mapped id can still have no physical device behind it, so both are tested; after
    // a true answer the pointer can be used without a null check.
    bool hasPhysicalDevice (XProjectDeviceInterface& device)
    {
        return device.XgetMappedDeviceID() != 0 && device.XgetMappedPhysicalDeviceInterface() != nullptr;
    }
}

// --- compile ------------------------------------------------------------------------------------------

bool XProjectContainer::XcompileProjectDevices (XCompileOutputs& outputs, juce::String& archiveMessage,
                                                bool& archiveFlag, juce::String& messages, int& errorCode)
{
    // An empty file when the data folder setting is not an absolute path.
    const auto controlFile = XgetDataFolderFile (kControlSchematicFileName);
    // Built once, before the first device compiles, so that the devices and the control logic all
    // bind their parameter ids through the same maps.
    const auto maps = XbuildDeviceIDMaps();

    // Pass 0 takes the control devices, pass 1 all others, each in child order. Children DSP A,
    // control P, DSP B therefore give the output rows P, A, B: a row number is not a child index.
    for (int pass = 0; pass < 2; ++pass)
        for (auto* child : XgetChildren())
        {
            auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
            if (device == nullptr || isControlDevice (*child) != (pass == 0))
                continue;
            bool targetFlag = false;
            juce::String targetName;
            bool onlineFlag = false;
            int status = 0;
            // The first failure ends the whole compile. Rows added before it stay in the outputs,
            // while the schedule, the control logic and the upload decision are not reached.
            if (! device->XcompileDevice (maps, targetFlag, targetName, onlineFlag, status, messages, errorCode))
                return false;
            // The output arrays run in parallel: each gets exactly one entry per compiled device,
            // so index k means the same device in all of them. A new array must be filled here
            // too, without a condition.
            outputs.devices.add (child);
            // A device of neither family gets an empty name instead of no entry, which keeps the
            // rows aligned.
            outputs.names.add (isMainFamilyDevice (*child) || isOlderFamilyDevice (*child) ? nameOf (*child)
                                                                                             : juce::String());
            outputs.targetFlags.add (targetFlag);
            outputs.targetNames.add (targetName);
            outputs.onlineFlags.add (onlineFlag);
            outputs.targetBytes.add ((juce::uint8) (targetFlag ? 1 : 0));
            outputs.statusCodes.add (status);
            // Only status 1 (up to date) starts without an upload; 0 and 3 both propose one. The
            // walk further down can still raise a false flag.
            outputs.uploadFlags.add (status != 1);
            // A placeholder that keeps the row complete; the real value needs the file size check,
            // which comes after the compile.
            outputs.archiveFlags.add (false);
        }

    // Stays empty when the project has no schedules, and is then compared as an empty text with
    // what a scheduler device reports.
    juce::String schedulerHash;
    if (auto* schedules = XgetScheduleContainer())
        if (! schedules->XcompileScheduler (schedulerHash, errorCode, messages))
            return false;

    juce::String controlHash;
    if (auto* logic = dynamic_cast<XProjectControlSchematicInterface*> (XgetControlSchematic()))
        if (! logic->XcompileProjectSchematic (controlFile, maps, controlHash, errorCode, messages))
            return false;

    // A failed check does not fail the compile: it only withholds the archive and tells the caller
    // why. For a project never saved the flag is true, yet offerArchive is false.
    archiveFlag = XcheckProjectFileSize (archiveMessage);
    // A project never saved has no archive of its own: whatever archive lies
    // in the data folder belongs to another project and is not offered.
    const bool offerArchive = archiveFlag && XgetFilePath().isNotEmpty();

    // A second walk is needed because the two hashes exist only now, after all devices, the
    // schedules and the control logic have compiled.
    for (int k = 0; k < outputs.devices.size(); ++k)
    {
        auto* child = outputs.devices.getUnchecked (k);
        auto* roles = dynamic_cast<XProjectDorvanDSPRoles*> (child);
        auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
        if (roles == nullptr || device == nullptr)
            continue;

        auto* physical = device->XgetMappedDeviceID() != 0 ? device->XgetMappedPhysicalDeviceInterface() : nullptr;
        // Only rows that the compile called up to date are examined, and the flag only ever
        // changes from false to true. Without a physical main-family DSP device there are no
        // reported roles to compare, so the row stays as it is.
        if (! outputs.uploadFlags[k] && physical != nullptr && physical->XisMainFamilyDSPDevice())
        {
            bool scheduler = false, controller = false;
            juce::String reportedSchedulerHash, reportedControlHash;
            physical->XgetReportedRoles (scheduler, controller, reportedSchedulerHash, reportedControlHash);
            bool upload;
            // Option flag B is matched with the scheduler role, flag A with the controller role. A
            // role that differs forces an upload; a hash counts only while the device holds that
            // role. With scheduler and flag B both true, a reported "a1" against a compiled "b2"
            // uploads; with both roles and both flags false, the hashes are ignored and nothing is
            // uploaded.
            if (scheduler != roles->XgetOptionFlagB())
                upload = true;
            else if (scheduler && reportedSchedulerHash != schedulerHash)
                upload = true;
            else
                upload = controller != roles->XgetOptionFlagA()
                      || (controller && reportedControlHash != controlHash);
            if (upload)
                outputs.uploadFlags.set (k, true);
        }
        // Outside the upload decision on purpose of the data: the archive can be offered to a
        // scheduler device whose design is up to date.
        if (offerArchive && roles->XgetOptionFlagB())
            outputs.archiveFlags.set (k, true);
    }
    return true;
}

// Walks all devices even after a failure, so that the messages name every problem at once. Devices
// that are not online are passed over without a message, so a project with nothing online passes.
bool XProjectContainer::XcheckDevicesBeforeOnline (int& errorCode, juce::String& messages)
{
    bool result = true;
    bool mismatch = false;
    bool havePrevious = false;
    juce::int64 previousRate = 0;
    juce::String rateLines;

    for (auto* child : XgetChildren())
    {
        auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
        if (device == nullptr || ! device->XhasConfigMap() || ! hasPhysicalDevice (*device)
            || ! device->XisMappedDeviceOnline())
            continue;
        auto* physical = device->XgetMappedPhysicalDeviceInterface();
        const auto name = physical->XgetDeviceName();

        // Mode 0 blocks going online: code 2 is an error, not a warning.
        if (physical->XgetFirmwareMode() == 0)
        {
            messages << "\n" << XgetMessageText (12) << name << XgetMessageText (228);
            errorCode = 2;
            result = false;
        }

        if (physical->XisPasswordProtected() && ! physical->XisLoggedIn())
        {
            messages << "\n" << XgetMessageText (12) << name << XgetMessageText (229);
            errorCode = 2;
            result = false;
        }

        if (physical->XisDanteDevice())
        {
            // A device that reports no rate (0) is listed but compared with
            // nothing: the next rate is compared with the last one reported.
            const auto rate = physical->XgetDanteSampleRate();
            // With the rates 48000, 0, 44100 the zero is skipped and 44100 is compared with 48000,
            // which is a mismatch.
            if (rate != 0)
            {
                if (havePrevious && previousRate != rate)
                    mismatch = true;
                previousRate = rate;
                havePrevious = true;
            }
            // Collected for every Dante device met, since a mismatch may show only at a later one;
            // the lines reach the messages only if it does.
            rateLines << "\n" << name << XgetMessageText (216) << juce::String (rate);
        }
    }

    // Different rates are a warning, code 1, but the result is still false. A code already set,
    // such as 2 from the checks above, is kept.
    if (mismatch)
    {
        messages << "\n" << XgetMessageText (218) << rateLines;
        if (errorCode == 0)
            errorCode = 1;
        return false;
    }
    return result;
}

// The online checks run only after a complete compile, so a false result can come with fully
// filled outputs; the error code and messages tell the cases apart.
bool XProjectContainer::XcompileProject (XCompileOutputs& outputs, juce::String& archiveMessage, bool& archiveFlag,
                                         juce::String& messages, int& errorCode)
{
    if (! XcompileProjectDevices (outputs, archiveMessage, archiveFlag, messages, errorCode))
        return false;
    return XcheckDevicesBeforeOnline (errorCode, messages);
}

// --- push and online ------------------------------------------------------------------------------

bool XProjectContainer::XpackProjectForDevice (XProjectPushContext* context, const juce::Array<XBaseObject*>& devices,
                                               const juce::Array<bool>& selected, const juce::Array<bool>& secondFlags,
                                               const juce::Array<int>& statusCodes,
                                               const juce::Array<juce::uint8>& options, juce::uint8 value, int number)
{
    // Packed before the first device is pushed, so that the file is in place by then. The result
    // is not used: a project without an archive is still pushed.
    xmakeProjectArchive();

    bool result = true;
    // The arrays are read by the same index as the device list. JUCE's operator[] gives false or 0
    // beyond the end, so a device without an entry in selected or secondFlags counts as not
    // chosen.
    for (int i = 0; i < devices.size(); ++i)
    {
        auto* child = devices.getUnchecked (i);
        if (child == nullptr)
            continue;
        // Must come before this device's own push below, which needs the gathered names. It gets
        // the whole list, not just the chosen devices, and runs even when the control device
        // itself is not pushed.
        if (isControlDevice (*child))
            if (auto* collector = dynamic_cast<XProjectControlDeviceTargets*> (child))
                collector->XcollectTargetDeviceNames (devices);

        auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
        // Status 3, addressed by control IP, stands in for a selection, but the second flag is
        // needed either way: selected false, status 3 and second flag true is pushed, the same
        // with second flag false is not.
        const bool chosen = selected[i] || statusCodes[i] == 3;
        if (device == nullptr || ! chosen || ! secondFlags[i])
            continue;
        // getUnchecked does no bounds check, hence the test; a missing option becomes 0.
        const juce::uint8 option = i < options.size() ? options.getUnchecked (i) : (juce::uint8) 0;
        // One failed device does not stop the others; it only turns the final result to false.
        if (! device->XpushDesign (context, option, value, number))
            result = false;
    }
    return result;
}

// Prepares each device that is in use and goes on after a failure, so the messages can cover
// several devices.
bool XProjectContainer::XprepareDevicesOnline (int& errorCode, juce::String& messages)
{
    bool result = true;
    bool anyInUse = false;
    auto* logic = dynamic_cast<XProjectControlSchematicInterface*> (XgetControlSchematic());
    for (auto* child : XgetChildren())
    {
        auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
        if (device == nullptr || ! device->XisMappedDeviceOnline())
            continue;
        anyInUse = true;
        if (! device->XprepareOnline (errorCode, messages))
            result = false;
        auto* roles = dynamic_cast<XProjectDorvanDSPRoles*> (child);
        // Flag A marks the controller device, whose id the control logic rebuilds its values from.
        // This follows the device's own preparation, whatever that returned.
        if (logic != nullptr && roles != nullptr && roles->XgetOptionFlagA())
            logic->XregenerateCurrentValues (device->XgetMappedDeviceID());
    }
    // Also after a failed preparation; with no device in use the project is not marked.
    if (anyInUse)
        XmarkModified (true);
    return result;
}

// --- bill of materials and 3rd-party controls -----------------------------------------------------

void XProjectContainer::XfillProjectBOMList (juce::Array<XBOMData*>& list)
{
    // Declared outside the loop, so that the same two counters are handed to every component of
    // the project.
    int primary = 0;
    int secondary = 0;
    for (auto* child : XgetChildren())
    {
        auto* component = dynamic_cast<XComponent*> (child);
        if (component == nullptr)
            continue;
        const bool isDevice = dynamic_cast<XProjectDeviceInterface*> (child) != nullptr;
        // Besides the devices only system components enter the list; other children are skipped.
        if (! isDevice && ! XObjectFactory::XisOfClass (*child, XClassKey::XSystemComponent))
            continue;
        auto* record = new XBOMData();
        bool added = false;
        component->XfillBOMList (record, true, added, list, true, primary, secondary);
        // The record now belongs to the list if it was put there; otherwise nobody else holds it
        // and it is freed here. The test compares pointers, not contents.
        if (! list.contains (record))
            delete record;
    }
}

// Entries follow the child order of the devices. A device must offer both interfaces and also
// answer as a DSP device.
void XProjectContainer::XforEachActiveDSPDevice (juce::Array<XProjectThirdPartyControlEntry>& list)
{
    for (auto* child : XgetChildren())
    {
        auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
        auto* dsp = dynamic_cast<XProjectDSPDeviceInterface*> (child);
        if (device != nullptr && dsp != nullptr && device->XisDSPDevice())
            dsp->XcollectThirdPartyControls (list);
    }
}

// The same walk for the modules' own entries. The list only borrows them: the caller must not
// delete them, nor use them after their module has let them go.
void XProjectContainer::XforEachActiveDSPDevice (juce::Array<XDSP3rdPartyEntry*>& list)
{
    for (auto* child : XgetChildren())
    {
        auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
        auto* dsp = dynamic_cast<XProjectDSPDeviceInterface*> (child);
        if (device != nullptr && dsp != nullptr && device->XisDSPDevice())
            dsp->XcollectThirdPartyEntries (list);
    }
}

// --- lookups by device component id -------------------------------------------------------------

XProjectDSPDeviceInterface* XProjectContainer::xgetPresetDevice (XBaseObject* child) const
{
    // A null child is allowed: dynamic_cast of null gives null, so it ends at the test below.
    auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
    auto* dsp = dynamic_cast<XProjectDSPDeviceInterface*> (child);
    if (device == nullptr || dsp == nullptr)
        return nullptr;
    // Narrower than XisDSPDevice alone: a device outside these three kinds gives null even if it
    // implements both interfaces, and so takes no part in presets or lookups.
    if (isOlderFamilyDSPDevice (*child) || isDSPConsole (*child, *device) || isMainFamilyDSPDevice (*child))
        return dsp;
    return nullptr;
}

XProjectDSPDeviceInterface* XProjectContainer::xgetLookupDevice (int deviceId, bool rangeOnly)
{
    // Checked before the cast to 16 bits, which would otherwise wrap: 65537 would become 1 and
    // find the wrong device.
    if (deviceId < 0 || deviceId > 0xFFFF)
        return nullptr;
    auto* child = XgetChildByCompID ((juce::uint16) deviceId);
    auto* dsp = xgetPresetDevice (child);
    // A non-null dsp proves that child is not null, so the order of the tests matters. With
    // rangeOnly set, main-family DSP devices are refused: their module and parameter names can be
    // looked up here, their ranges cannot.
    if (dsp == nullptr || (rangeOnly && isMainFamilyDSPDevice (*child)))
        return nullptr;
    return dsp;
}

// An empty text does not tell whether the id was out of range, the device was unsuitable or the
// module was missing.
juce::String XProjectContainer::XgetDeviceModuleName (int deviceId, int moduleId)
{
    auto* device = xgetLookupDevice (deviceId, false);
    return device != nullptr ? device->XgetModuleName (moduleId) : juce::String();
}

juce::String XProjectContainer::XgetDeviceParameterName (int deviceId, int moduleId, int parameterNumber)
{
    auto* device = xgetLookupDevice (deviceId, false);
    return device != nullptr ? device->XgetModuleParameterName (moduleId, parameterNumber) : juce::String();
}

void XProjectContainer::XgetDeviceParameterRange (int deviceId, int moduleId, int parameterNumber, double& maximum,
                                                  double& minimum, int& rawMaximum, int& rawMinimum,
                                                  juce::String& unit)
{
    // When no device is found the outputs keep what the caller put in them, so they need sensible
    // values before the call.
    if (auto* device = xgetLookupDevice (deviceId, true))
        device->XgetModuleParameterRange (moduleId, parameterNumber, maximum, minimum, rawMaximum, rawMinimum, unit);
}

// --- presets over the DSP devices ----------------------------------------------------------------

bool XProjectContainer::XrecallPresetOnDevices (bool online, int presetId)
{
    bool result = true;
    // Every device is asked, even after one could not recall the preset. With no suitable device
    // the result stays true.
    for (auto* child : XgetChildren())
        if (auto* device = xgetPresetDevice (child))
            if (! device->XrecallPreset (online, presetId))
                result = false;
    return result;
}

// Goes on after a device fails, so the preset may be gone from some devices although the result is
// false.
bool XProjectContainer::XremovePresetFromDevices (int presetId)
{
    bool result = true;
    for (auto* child : XgetChildren())
        if (auto* device = xgetPresetDevice (child))
            if (! device->XremovePreset (presetId))
                result = false;
    if (result)
        XmarkModified (true);
    return result;
}

// Works like the removal: each device copies within its own schematics, and a false result does
// not mean that nothing was copied.
bool XProjectContainer::XcopyPresetOnDevices (int sourceId, int targetId)
{
    bool result = true;
    for (auto* child : XgetChildren())
        if (auto* device = xgetPresetDevice (child))
            if (! device->XcopyPreset (sourceId, targetId))
                result = false;
    if (result)
        XmarkModified (true);
    return result;
}

// Gives the project an entry for each preset slot that some device holds but the project does not
// know. Existing entries, and so their names, are left alone.
void XProjectContainer::XfillDevicePresetNames()
{
    auto* presets = XgetPresetContainer();
    if (presets == nullptr)
        return;
    // The devices' slots are gathered once, at the first slot the project
    // lacks: a schematic answers for all of them in one walk of its modules.
    std::bitset<XModulePreset::kNumPresets> held;
    // A separate flag, because an empty set cannot tell "not gathered yet" from "no device holds a
    // preset"; testing the set would repeat the walk for each missing slot.
    bool gathered = false;
    for (int id = 0; id < XModulePreset::kNumPresets; ++id)
    {
        if (presets->XgetPresetByID ((juce::uint16) id) != nullptr)
            continue;
        if (! gathered)
        {
            // The set is shared by all devices and becomes their union, which relies on each
            // device only setting bits and never clearing them.
            for (auto* child : XgetChildren())
                if (auto* device = xgetPresetDevice (child))
                    device->XmarkHeldPresets (held);
            gathered = true;
        }
        // Slots count from 0 but names from 1: slot 0 becomes "Preset 1", slot 199 "Preset 200".
        if (held.test ((size_t) id))
            presets->XaddProjectPresetData ((juce::uint16) id, "Preset " + juce::String (id + 1), true);
    }
}
