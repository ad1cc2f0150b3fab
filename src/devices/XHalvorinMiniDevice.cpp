/*
 * Builds, compiles and pushes the project device that holds a mini panel page. A compile for a
 * mapped mini panel makes two records: the pages fill the first, the second stays without data.
 * The push saves the device as XML, copies the file's bytes into the second record and queues both
 * on the physical device. These two members are the state shared by the steps. A push releases
 * them on each of its exits, so the next push needs a new compile.
 */
#include "devices/XHalvorinMiniDevice.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "devices/XPanelDeviceSupport.h"
#include "panels/XControlPanelPages.h"

namespace
{
    const bool registeredHalvorinMiniDevice
        = XObjectFactory::XregisterClassWithCreator<XHalvorinMiniDevice, XPhysicalDevice> (XClassKey::XHalvorinMiniDevice);

    const char* const childTagsHalvorinMiniDevice[] = { "MINI_PANEL" };
    constexpr int kMiniFileType = 6;

    void logErrorHalvorinMiniDevice (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

using namespace XPanelDeviceSupport;

XHalvorinMiniDevice::XHalvorinMiniDevice (XPhysicalDevice* physicalDevice) : XHalvorinDevice (physicalDevice)
{
    // Naming the flag only stops an unused-variable warning; the registration itself ran during
    // static initialisation.
    juce::ignoreUnused (registeredHalvorinMiniDevice);
    // The count must match the length of the tag array, so a second tag means changing both.
    XsetAcceptedChildTags (childTagsHalvorinMiniDevice, 1);
}

XHalvorinMiniDevice::~XHalvorinMiniDevice()
{
    xschematic = nullptr;
    xrecords = nullptr;
}

// Called when a compile fails and on each way out of a push, so that a later push finds null
// pointers and refuses instead of sending old records.
void XHalvorinMiniDevice::xreleaseRecords()
{
    xschematic = nullptr;
    xrecords = nullptr;
}

bool XHalvorinMiniDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The opening tag has no closing bracket yet, so the output of the next call continues inside
    // it. The chain stops at the first failed write. The qualified call names the base version, so
    // it doesn't come back to this override.
    return XUtility::XwriteStringToStream (out, "\n<KANDUPANEL_MINI_DEVICE")
        && XCardConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</KANDUPANEL_MINI_DEVICE>");
}

// The untyped arguments have a fixed meaning: first is an XBaseObject, second an int that receives
// the kind, third a juce::Array of XBaseObject pointers. The casts are unchecked, so a caller
// passing another type isn't detected.
bool XHalvorinMiniDevice::XcreateObjectEditor (void* first, void* second, void* third)
{
    // On an empty child list getFirst gives null, the cast keeps it null, and the call ends in the
    // logged error below.
    auto* page = dynamic_cast<XControlPanelMiniContainer*> (XgetChildren().getFirst());
    if (second != nullptr)
        *static_cast<int*> (second) = 0;
    if (page == nullptr)
    {
        logErrorHalvorinMiniDevice ("XHalvorinMiniDevice::XcreateObjectEditor: Not able to obtain mini panel for device");
        return false;
    }
    auto* editor = XBaseObject::XcreateObject (kEditorObjectID, static_cast<XBaseObject*> (first),
                                               XObjectCreator (static_cast<XBaseObject*> (XgetChildren().getFirst())));
    if (editor == nullptr)
        return false;
    // With a list, the new editor is handed over to it. Without one the editor is deleted at once,
    // and the call merely tells whether an editor can be made.
    if (third != nullptr)
        static_cast<juce::Array<XBaseObject*>*> (third)->add (editor);
    else
        delete editor;
    return true;
}

XBaseObject* XHalvorinMiniDevice::XcreateObjectEditorForChild (void* first, void* second)
{
    auto* child = static_cast<XBaseObject*> (second);
    // The order of the tests matters: contains only compares addresses, so a pointer that isn't a
    // child is rejected before dynamic_cast would have to read the object behind it.
    if (child == nullptr || ! XgetChildren().contains (child) || dynamic_cast<XControlPanelMiniContainer*> (child) == nullptr)
    {
        logErrorHalvorinMiniDevice ("XHalvorinMiniDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (kEditorObjectID, static_cast<XBaseObject*> (first), XObjectCreator (child));
}

XBaseObject* XHalvorinMiniDevice::XcreateDefaultChild()
{
    // The unique_ptr owns the page until it has loaded. If the page has the wrong type, the
    // definition names no resource or the load fails, the page is deleted and the device keeps its
    // children as they were.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kPageObjectID, static_cast<XCardConnectivityComponent*> (this)));
    auto* page = dynamic_cast<XControlPanelMiniContainer*> (object.get());
    auto* definition = XgetDorvanDefinition();
    const auto resource = definition != nullptr ? definition->XgetChild() : juce::String();
    if (page == nullptr || resource.isEmpty() || ! page->XloadContainerXMLFromResource (resource))
    {
        logErrorHalvorinMiniDevice ("XHalvorinMiniDevice::XcreateDefaultChild: Error creating child mini panel");
        return nullptr;
    }
    // Ownership ends here with release, while page still points to the same object and can be
    // returned.
    XaddChild (object.release());
    return page;
}

bool XHalvorinMiniDevice::XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                          const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords, bool& targetFlag,
                                          juce::String& targetText, bool& onlineFlag, int& targetKind, juce::String& errorText,
                                          int& status)
{
    juce::ignoreUnused (genericRecords);
    const auto name = XgetName();
    auto* physical = XgetMappedPhysicalDevice();
    // A device without a mini panel behind it isn't an error: the compile returns true with
    // targetFlag false and status 1, and leaves errorText alone.
    if (! XisMapped() || dynamic_cast<XHalvorinMiniPhysicalDevice*> (physical) == nullptr)
    {
        targetFlag = false;
        status = 1;
        return true;
    }
    targetFlag = true;
    targetText = physical->XgetDeviceName();

    xrecords = new XHalvorinMiniPanelConfig();
    xrecords->XsetDeviceID (XgetMappedDeviceID());
    xschematic = new XDSPBernowSchematic();
    // The data block is empty for now; XpushDeviceDesign puts the saved XML into it.
    xschematic->XsetSchematicData (XgetMappedDeviceID(), {}, XDSPBernowSchematic::kNoPowerOnPreset);
    targetKind = 0;

    if (! XgenericCompileMiniPanels (deviceTargets, dspTargets, dspTypes, XgetChildren(), name, physical, xrecords.get(), status,
                                     errorText))
    {
        xreleaseRecords();
        return false;
    }
    // The flag is only raised here, so a true the caller passed in survives an offline device.
    if (physical->XisOnline())
        onlineFlag = true;
    return true;
}

bool XHalvorinMiniDevice::XgenericCompileMiniPanels (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                                     const XDeviceTypes& dspTypes, const juce::Array<XBaseObject*>& children,
                                                     const juce::String& name, XPhysicalDevice* physical,
                                                     XHalvorinMiniPanelConfig* records, int& status, juce::String& errorText)
{
    // XcompileDevice has tested this already; the check serves other callers of this static
    // method.
    if (dynamic_cast<XHalvorinMiniPhysicalDevice*> (physical) == nullptr)
    {
        errorText << XnotMappedText (name);
        return false;
    }
    // One set of tables is built up front and shared by the pages. Children of another type are
    // skipped, so a list without a mini page succeeds and adds nothing to the record. The first
    // page that fails ends the loop, and what earlier pages wrote stays in the record for the
    // caller to discard.
    XPanelTables tables (deviceTargets, dspTargets, dspTypes);
    for (auto* child : children)
        if (auto* page = dynamic_cast<XControlPanelMiniContainer*> (child))
            if (! page->XfillHardwarePanelBuffer (&tables.componentToDevice, &tables.deviceList, &tables.genericTable,
                                                  &tables.dspTypes, records, status, errorText))
                return false;
    return true;
}

bool XHalvorinMiniDevice::XvalidateDevice (int& level, juce::String& message)
{
    juce::ignoreUnused (message);
    level = 0;
    return true;
}

bool XHalvorinMiniDevice::XsaveMiniPanelDeviceXML (const juce::File& target)
{
    if (! XwriteDesignFile (target, kMiniFileType, "XHalvorinMiniDevice::XsaveMiniPanelDeviceXML: ",
                            [this] (juce::OutputStream& out) { return XsaveXML (out, false, 0, false); }))
        return false;
    // Reached only after the file was written, so a failed save leaves the modified state as it
    // was.
    XsetModifiedRecursive (false);
    return true;
}

bool XHalvorinMiniDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                                             juce::uint8 keepDante, juce::String& errorText)
{
    const auto name = XgetName();
    if (! XisMapped())
    {
        xreleaseRecords();
        errorText << XnotMappedText (name);
        return false;
    }
    const auto target = XdeviceWorkFile (XgetMappedDeviceID(), "PanelSchematic.xml");
    // Either pointer is null when no compile has filled it since the last push.
    if (xrecords == nullptr || xschematic == nullptr)
    {
        xreleaseRecords();
        errorText << XmessageWithName (68, name);
        return false;
    }
    juce::MemoryBlock data;
    const auto save = [this] (const juce::File& file) { return XsaveMiniPanelDeviceXML (file); };
    if (! XwriteAndReadBack (target, save, 70, name, data, errorText))
    {
        xreleaseRecords();
        return false;
    }
    // The bytes must be in place before the hash is generated, or it would describe the empty
    // record from the compile.
    XcopyInto (xschematic->XallocateData ((juce::uint32) data.getSize()), data);
    xschematic->XgenerateHash();

    // The records stay alive for the call: the queued command takes its own references.
    XHalvorinMiniPanelConfig::Ptr records (xrecords);
    XDSPBernowSchematic::Ptr schematic (xschematic);
    const bool pushed = XgenericPushProjectToPhysicalDevice (XgetMappedPhysicalDevice(), name, records.get(), schematic.get(),
                                                             pushedDevices, errorText);
    // Released before the result is looked at, so success and failure both leave the members null.
    xreleaseRecords();
    if (! pushed)
        return false;
    return XDorvanBaseDevice::XpushDeviceDesign (pushedDevices, mode, keepDante, errorText);
}

bool XHalvorinMiniDevice::XgenericPushProjectToPhysicalDevice (XPhysicalDevice* physical, const juce::String& name,
                                                               XHalvorinMiniPanelConfig* records, XDSPBernowSchematic* schematic,
                                                               juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                               juce::String& errorText)
{
    auto* mini = dynamic_cast<XHalvorinMiniPhysicalDevice*> (physical);
    if (mini == nullptr)
    {
        errorText << XnotMappedText (name);
        return false;
    }
    if (records == nullptr || schematic == nullptr)
    {
        errorText << XmessageWithName (68, name);
        return false;
    }
    // The device enters the list before the request is made, so it is listed even when queueing
    // fails with message 67. The hash is generated here because the compile only filled the
    // record.
    pushedDevices.add (physical);
    records->XgenerateHash();
    if (mini->XrequestPanelConfigPush (records, schematic, name))
        return true;
    errorText << XmessageWithName (67, name);
    return false;
}
