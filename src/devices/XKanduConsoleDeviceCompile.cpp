// XKanduConsoleDevice: the project compile of every kind, the check before a
// save, the panel controls refreshed after it, the current values read back
// when going online and the design push with the panel device files.
#include "devices/XKanduConsoleDevice.h"
#include "core/util/XUtility.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XHalvorinDSPDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XHalvorinMiniDevice.h"
#include "devices/XHalvorinPanelDevices.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "devices/XHalvorinSMDevice.h"
#include "devices/XPanelDeviceSupport.h"
#include "project/XProjectContainer.h"
#include "project/XProjectScheduleContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "text/XLocalisedText.h"

using namespace XPanelDeviceSupport;

namespace
{
    using D = XHalvorinDeviceDefinition;

    // Numbers of the message texts: 68 when a push finds no compiled records, 70 passed on for a
    // design file that cannot be written, 71 as the lead of the internal error lines.
    constexpr int kNoCompiledDataMessage = 68;
    constexpr int kCannotSaveMessage = 70;
    constexpr int kInternalErrorMessage = 71;
    constexpr int kPanelFileType = 3;
    constexpr int kMiniFileType = 6;

    // The line ends with a newline because callers append it to text that may already hold other
    // devices' messages. The code's letters tell the step: COM for the compile, VAL for the check,
    // PSH for the push.
    juce::String internalError (const char* code)
    {
        return XgetMessageText (kInternalErrorMessage) + code + "\n";
    }

    // "Device \"", the name and "\" is NOT ONLINE, will skip loading this device."
    juce::String notOnlineText (const juce::String& name)
    {
        return XgetMessageText (12) + name + XgetMessageText (13) + "\n";
    }

    // A range test, so it relies on the kinds from touch panel (2) to controller (6) having
    // neighbouring values. The site manager (5) falls inside the range; code that treats it apart,
    // such as the push, has to test for it first.
    bool isPanelKind (int kind)
    {
        return kind >= D::compileHalvorinTouch && kind <= D::compileDorvanControl;
    }

    // The children of the device's list of that kind (none without it).
    juce::Array<XBaseObject*> childrenOf (const XBaseContainer* container)
    {
        return container != nullptr ? container->XgetChildren() : juce::Array<XBaseObject*>();
    }

    // A null list, or an object that is no container, becomes a null container in the cast and
    // gives an empty array. The array holds copied pointers, so the children still belong to their
    // list.
    juce::Array<XBaseObject*> childrenOf (XBaseObject* list)
    {
        return childrenOf (dynamic_cast<XBaseContainer*> (list));
    }

    // The design file of a panel kind and how it is written.
    struct PanelFile
    {
        const char* fileName;
        int fileType;
        const char* elementName;
        bool withSubRecords;
        int optionValue;
        bool optionFlag;
    };

    // The element name replaces the KANDUCONSOLE_DEVICE tag of the project file, so the file sent
    // to a panel differs from the saved project in its outer element. The last three values are
    // handed unchanged to the component's save.
    PanelFile panelFileOf (int kind)
    {
        switch (kind)
        {
            case D::compileHalvorinTouch: return { "PanelDevice.xml", kPanelFileType, "KANDUPANEL_TOUCH_DEVICE", false, 1, true };
            case D::compileHalvorinMini: return { "PanelSchematic.xml", kMiniFileType, "KANDUPANEL_MINI_DEVICE", false, 0, true };
            case D::compileHalvorinPC: return { "PCPanelDevice.xml", kPanelFileType, "KANDUPANEL_PC_DEVICE", false, 0, true };
            // Serves the controller. The DSP kind and the site manager do not get this far,
            // because XpushDeviceDesign handles them before it calls xpushPanelKind.
            default: return { "DorvanControlDevice.xml", kPanelFileType, "DORVAN_CONTROL_DEVICE", false, 1, true };
        }
    }
}

// --- compile ------------------------------------------------------------------------------------------

bool XKanduConsoleDevice::XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                          const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords,
                                          bool& targetFlag, juce::String& targetText, bool& onlineFlag, int& targetKind,
                                          juce::String& errorText, int& status)
{
    // A device without a mapping is no failure of the project compile: it is marked as no target,
    // with status 1, and the compile goes on. Earlier records are not touched on this path.
    if (XgetMappedDeviceID() == 0 || XgetMappedPhysicalDevice() == nullptr)
    {
        targetFlag = false;
        status = 1;
        return true;
    }
    // Set before the checks below, so that a device that fails still appears as a target under its
    // mapped name.
    targetFlag = true;
    targetText = XgetMappedDeviceName();

    // The project is required for the kinds that follow: the DSP compile takes it by reference,
    // and the mini panel compile uses it without a test of its own.
    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    if (XgetHalvorinDefinition() == nullptr || project == nullptr)
    {
        errorText << internalError ("COM0001");
        status = 2;
        return false;
    }

    const int kind = XgetCompileType();
    auto* physical = XgetMappedPhysicalDevice();
    if (kind == D::compileHalvorinDSP)
    {
        // The mapping must lead to an older-family DSP device, and the project must have its
        // preset container. If either is absent, status 2 is set and no text is added here.
        auto* dsp = dynamic_cast<XHalvorinDSPPhysicalDevice*> (physical);
        if (dsp == nullptr || project->XgetPresetContainer() == nullptr)
        {
            status = 2;
            return false;
        }
        // The preset comparison of the family's own device is left out: equal
        // netlist and schematic hashes are enough.
        return XHalvorinDSPDevice::XgenericCompileIntoRecords (*this, *this, *dsp, *project, false, false, onlineFlag,
                                                               targetKind, status, errorText);
    }
    // A kind outside the list has nothing to compile and succeeds; status and targetKind keep the
    // caller's values.
    if (! isPanelKind (kind))
        return true;

    if (! xcompilePanelKind (kind, deviceTargets, dspTargets, dspTypes, genericRecords, status, errorText))
    {
        // The records are created before they are filled, so a failure can leave half-made ones.
        // Dropping them makes a later push report missing data instead of sending a partial
        // design.
        xreleasePanelRecords();
        // The mini panel's schematic sits in the DSP base's slot, which xreleasePanelRecords does
        // not reach.
        if (kind == D::compileHalvorinMini)
            XsetSchematicRecord (nullptr);
        // Overrides whatever status the failed step had set; the other kinds keep the status and
        // text of their own step.
        if (kind == D::compileHalvorinSiteManager)
        {
            errorText << internalError ("COM0001");
            status = 2;
        }
        return false;
    }
    // With a proxy its online state decides, not the device's own: a device that is online behind
    // an offline proxy does not raise the flag. The flag is not lowered here, so the caller's
    // starting value stays when nothing is online.
    if (dynamic_cast<XHalvorinPhysicalDevice*> (physical) != nullptr)
        if (physical->XgetProxy() != nullptr ? physical->XisProxyOnline() : physical->XisOnline())
            onlineFlag = true;
    return true;
}

// Replaces the kind's records with fresh ones before the work starts, so results of an earlier
// compile do not survive a failed one. The caller does the clean-up when this returns false.
bool XKanduConsoleDevice::xcompilePanelKind (int kind, const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                             const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords, int& status,
                                             juce::String& errorText)
{
    const auto deviceId = XgetMappedDeviceID();
    const auto children = XgetChildren();
    XPanelTables tables (deviceTargets, dspTargets, dspTypes);
    // Shared by the touch panel, the PC panel and the site manager. The controller gets no image
    // record, which is why its push does not ask for one.
    const auto newImages = [this, deviceId]
    {
        ximages = new XHalvorinPanelImageConfig();
        ximages->XsetDeviceID (deviceId);
        ximages->XclearData();
    };

    switch (kind)
    {
        case D::compileHalvorinTouch:
        case D::compileHalvorinPC:
            // Both panel kinds collect their pages' pictures into the image record.
            xpanel = new XHalvorinPanelConfig();
            // The record carries just the device id after the compile; xpushPanelKind fills it
            // with the bytes of the written design file.
            xpanel->XsetDeviceID (deviceId);
            newImages();
            // Pictures are collected after the controls have been updated, and not at all if that
            // update fails.
            return XgenericUpdatePanelControls (tables, children, status, errorText)
                && XgenericCollectPanelImages (children, *ximages, status, errorText);

        case D::compileHalvorinMini:
        {
            xminiPanel = new XHalvorinMiniPanelConfig();
            xminiPanel->XsetDeviceID (deviceId);
            // The local pointer keeps the new record alive until the setter below has taken it.
            XDSPBernowSchematic::Ptr schematic = new XDSPBernowSchematic();
            // Used without a null test because XcompileDevice has already refused a device without
            // a project; that check has to stay ahead of this call.
            auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
            // Starts with empty data and the project's power-on preset; the design itself is put
            // in at the push.
            schematic->XsetSchematicData (deviceId, {}, project->XgetPowerOnPreset());
            XsetSchematicRecord (schematic.get());
            return XHalvorinMiniDevice::XgenericCompileMiniPanels (deviceTargets, dspTargets, dspTypes, children, XgetName(),
                                                                   XgetMappedPhysicalDevice(), xminiPanel.get(), status,
                                                                   errorText);
        }

        case D::compileHalvorinSiteManager:
        {
            xwebFiles = new XHalvorinWebFileListConfig();
            xwebFiles->XsetDeviceID (deviceId);
            xwebFiles->XclearFileList();
            newImages();
            // The pages, schedules and controls are the children of the three lists.
            const auto pages = childrenOf (XgetWebServerContainer());
            // The first step that returns false ends the chain. If the pages fail, no pictures are
            // collected and neither scheduler.conf nor translator.conf is written in this run. An
            // absent list gives an empty array, not an error.
            return XHalvorinSMDevice::XgenericCompileWebPanels (deviceTargets, XgetProjectContainer(), dspTargets, dspTypes,
                                                                genericRecords, pages, status, errorText)
                && XHalvorinSMDevice::XgenericCollectWebPanelImages (pages, *ximages, status, errorText)
                && XHalvorinSMDevice::XgenericCompileScheduler (status, childrenOf (static_cast<const XBaseContainer*> (XgetScheduleContainer())), errorText)
                && XHalvorinSMDevice::XgenericCompile3rdPartyControl (deviceTargets, childrenOf (static_cast<const XBaseContainer*> (XgetThirdPartyControlContainer())),
                                                                      status, errorText);
        }

        case D::compileDorvanControl:
            xpanel = new XHalvorinPanelConfig();
            xpanel->XsetDeviceID (deviceId);
            return XDorvanControlDevice::XcompileControlPanels (deviceTargets, dspTargets, dspTypes, children, status, errorText);

        default:
            return true;
    }
}

bool XKanduConsoleDevice::XvalidateDevice (int& level, juce::String& message)
{
    // Tested first because the compile type would otherwise read as compileNone, and the device
    // would pass as one with nothing to check.
    if (XgetHalvorinDefinition() == nullptr)
    {
        message << internalError ("VAL0001");
        level = 2;
        return false;
    }
    const int kind = XgetCompileType();
    if (kind == D::compileHalvorinDSP)
        return XHalvorinDSPDevice::XgenericValidateDSPDevice (this, XgetChildren(), level, message);
    // Panel kinds have no check of their own and report level 0. For a kind outside the list the
    // level stays as the caller passed it.
    if (isPanelKind (kind))
        level = 0;
    return true;
}

void XKanduConsoleDevice::XafterProjectSave (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                             const XDeviceTypes& dspTypes, const XGenericRecords&)
{
    // Status and text end in local variables and the results are ignored, so a failure here is not
    // reported to the caller. The same control updates run as in the compile, but no record is
    // created or replaced. The DSP kind, the mini panel and the site manager do nothing.
    const int kind = XgetCompileType();
    int status = 0;
    juce::String dropped;
    if (kind == D::compileHalvorinTouch || kind == D::compileHalvorinPC)
    {
        XPanelTables tables (deviceTargets, dspTargets, dspTypes);
        XgenericUpdatePanelControls (tables, XgetChildren(), status, dropped);
    }
    else if (kind == D::compileDorvanControl)
    {
        XDorvanControlDevice::XcompileControlPanels (deviceTargets, dspTargets, dspTypes, XgetChildren(), status, dropped);
    }
}

bool XKanduConsoleDevice::XcheckDeviceDesign (int&, juce::String&)
{
    auto* physical = dynamic_cast<XHalvorinDSPPhysicalDevice*> (XgetMappedPhysicalDevice());
    // Nothing to read back counts as success: another kind, a mapping to another type of device,
    // or a device that is offline.
    if (! XisDSPConsole() || physical == nullptr || ! physical->XisOnline())
        return true;
    // Stops at the first schematic that fails, with those before it already rebuilt. Neither
    // output argument is written, so the false result is the sole sign of failure.
    for (auto* schematic : xgetSchematics())
        if (! schematic->XrebuildCurrentValueLists (XgetMappedDeviceID()))
            return false;
    return true;
}

// --- design push --------------------------------------------------------------------------------------

bool XKanduConsoleDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                                             juce::uint8 keepDante, juce::String& errorText)
{
    const auto name = XgetName();
    // The same test as in XcompileDevice with the opposite outcome: there an unmapped device is
    // passed over as a success, here it fails the push with a message.
    if (XgetMappedDeviceID() == 0 || XgetMappedPhysicalDevice() == nullptr)
    {
        errorText << notOnlineText (name);
        return false;
    }
    if (XgetHalvorinDefinition() == nullptr)
    {
        errorText << internalError ("PSH0001");
        return false;
    }

    const int kind = XgetCompileType();
    // Stays true for a kind without a branch below, which then goes straight on to the base class
    // push.
    bool pushed = true;
    if (kind == D::compileHalvorinDSP)
    {
        pushed = XHalvorinDSPDevice::XgenericPushProjectToPhysicalDevice (
            name, XgetChildren(), XgetMappedPhysicalDevice(), XgetNetlistRecord(), XgetPresetRecord(), XgetSchematicRecord(),
            XgetThirdPartyConfigRecord(), pushedDevices, mode != 0, errorText);
        // Stands before the test of pushed, so a failed upload drops the records too and a retry
        // needs a new compile.
        xreleaseDSPRecords();
    }
    else if (kind == D::compileHalvorinSiteManager)
    {
        // The site manager's compile has no upload of its own: its records
        // are dropped and the push answers false.
        const bool compiled = xwebFiles != nullptr && ximages != nullptr;
        // Cleared after compiled has noted whether they were there, because the message depends on
        // it.
        xwebFiles = nullptr;
        ximages = nullptr;
        if (! compiled)
            errorText << XmessageWithName (kNoCompiledDataMessage, name);
        return false;
    }
    else if (isPanelKind (kind))
    {
        pushed = xpushPanelKind (kind, name, pushedDevices, errorText);
    }
    if (! pushed)
        return false;
    // Reached once the kind's own upload has succeeded, so the base part of the push does not run
    // after a failure.
    return XHalvorinBaseDevice::XpushDeviceDesign (pushedDevices, mode, keepDante, errorText);
}

bool XKanduConsoleDevice::xpushPanelKind (int kind, const juce::String& name,
                                          juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::String& errorText)
{
    // The kind's records stay alive for the call (the queued upload takes its
    // own references) and are released whatever happens.
    XHalvorinPanelConfig::Ptr panel (xpanel);
    XHalvorinPanelImageConfig::Ptr images (ximages);
    XHalvorinMiniPanelConfig::Ptr miniPanel (xminiPanel);
    // Taken from the DSP base's slot, where the mini compile left it; the other panel kinds do not
    // use this pointer.
    XDSPBernowSchematic::Ptr schematic (XgetSchematicRecord());
    const bool mini = kind == D::compileHalvorinMini;
    xpanel = nullptr;
    ximages = nullptr;
    xminiPanel = nullptr;
    if (mini)
        XsetSchematicRecord (nullptr);

    // The mini panel needs its panel record and the schematic, the touch and PC panels a panel
    // record and the images, and the controller the panel record alone. One missing part fails the
    // push before a file is written.
    const bool present = mini ? (miniPanel != nullptr && schematic != nullptr)
                              : (panel != nullptr && (kind == D::compileDorvanControl || images != nullptr));
    if (! present)
    {
        errorText << XmessageWithName (kNoCompiledDataMessage, name);
        return false;
    }

    const auto file = panelFileOf (kind);
    // The mapped device id goes into the file name so that devices pushed in turn do not share a
    // file; a PC panel mapped to id 7 works with 7temp_PCPanelDevice.xml.
    const auto workFile = XdeviceWorkFile (XgetMappedDeviceID(), file.fileName);
    // Captures file by reference, so it must not outlive this call. It writes the same component
    // data as XsaveXML, but with the element name and save options of the panel kind.
    const auto save = [this, &file] (const juce::File& target)
    {
        const auto element = juce::String (file.elementName);
        return XwriteDesignFile (target, file.fileType, "XKanduConsoleDevice::XpushDeviceDesign: ",
                                 [this, &file, &element] (juce::OutputStream& out)
                                 {
                                     return XUtility::XwriteStringToStream (out, "\n<" + element)
                                         && XConnectivityComponent::XsaveXML (out, file.withSubRecords, file.optionValue,
                                                                              file.optionFlag)
                                         && XUtility::XwriteStringToStream (out, "\n</" + element + ">");
                                 });
    };
    juce::MemoryBlock data;
    // What is uploaded are the bytes read back from the file, not a second serialisation. If this
    // fails the records are already released, so another attempt needs a new compile.
    if (! XwriteAndReadBack (workFile, save, kCannotSaveMessage, name, data, errorText))
        return false;

    auto* physical = XgetMappedPhysicalDevice();
    switch (kind)
    {
        case D::compileHalvorinTouch:
        case D::compileHalvorinPC:
        case D::compileDorvanControl:
            // The record allocates its buffer to the exact file size and the bytes are copied into
            // it; the size is passed as 32 bits.
            XcopyInto (panel->XallocateCacheRecordData ((juce::uint32) data.getSize()), data);
            // The result is not used. The call has to follow the copy so that the hash is taken
            // over the new bytes, before the record is handed to the upload.
            panel->XgetCacheDataHash();
            if (kind == D::compileHalvorinTouch)
                return XHalvorinTouchDevice::XgenericPushProjectToPhysicalDevice (physical, name, panel.get(), images.get(),
                                                                                  pushedDevices, errorText);
            if (kind == D::compileHalvorinPC)
                return XHalvorinPCDevice::XgenericPushProjectToPhysicalDevice (physical, name, panel.get(), images.get(),
                                                                               pushedDevices, errorText);
            return XDorvanControlDevice::XloadPanelConfigToDevice (name, physical, panel.get(), pushedDevices, {}, errorText);
        // The mini panel is the one kind left here. Its file goes into the schematic record, while
        // the mini panel record travels beside it as the compile made it.
        default:
            XcopyInto (schematic->XallocateData ((juce::uint32) data.getSize()), data);
            // Generated after the data is in place; a hash taken earlier would belong to the empty
            // schematic from the compile.
            schematic->XgenerateHash();
            return XHalvorinMiniDevice::XgenericPushProjectToPhysicalDevice (physical, name, miniPanel.get(), schematic.get(),
                                                                             pushedDevices, errorText);
    }
}
