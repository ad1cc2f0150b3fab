/*
 * Implements the touch and PC panel devices on one shared base. The base class runs the whole
 * flow, takes names, object IDs, tags and save options from an XKind constant, and asks its
 * subclass through xisOwnPage, xisOwnPanel and xrequestPush for whatever depends on a concrete
 * type. A compile updates the controls and makes the image record; a push builds the panel record
 * from the saved XML and queues the two together. A push therefore needs an earlier compile that
 * reached a mapped panel, and once it has begun saving it releases both records.
 */
#include "devices/XHalvorinPanelDevices.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "devices/XPanelDeviceSupport.h"
#include "panels/XControlPanelPages.h"
#include "panels/XPageEditors.h"

namespace
{
    using F = XObjectFactory;
    // The second registration runs only if the first returned true, since the two are joined by a
    // short-circuit and.
    const bool registeredHalvorinPanelDevices = F::XregisterClassWithCreator<XHalvorinTouchDevice, XPhysicalDevice> (XClassKey::XHalvorinTouchDevice)
                            && F::XregisterClassWithCreator<XHalvorinPCDevice, XPhysicalDevice> (XClassKey::XHalvorinPCDevice);

    const char* const touchTags[] = { "TOUCH_PANEL" };
    const char* const pcTags[] = { "PC_PANEL" };

    // The values are matched to the fields of XKind by position, so a change of field order there
    // has to be repeated in both constants.
    const XHalvorinPanelDevice::XKind touchKind { "XHalvorinTouchDevice", "KANDUPANEL_TOUCH_DEVICE", touchTags, 130013, 220011,
                                                  "touch", "XsaveTouchDeviceXML", "PanelDevice.xml", 1, true, true };
    const XHalvorinPanelDevice::XKind pcKind { "XHalvorinPCDevice", "KANDUPANEL_PC_DEVICE", pcTags, 130007, 220004,
                                               "PC", "XsavePCDeviceXML", "PCPanelDevice.xml", 0, true, false };

    constexpr int kPanelFileType = 3;

    void logErrorHalvorinPanelDevices (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

using namespace XPanelDeviceSupport;

// The subclass passes its own constant, touchKind or pcKind, and the shared methods read it
// through xkind instead of testing which class they run in.
XHalvorinPanelDevice::XHalvorinPanelDevice (XPhysicalDevice* physicalDevice, const XKind& kind)
    : XHalvorinDevice (physicalDevice), xkind (kind)
{
    juce::ignoreUnused (registeredHalvorinPanelDevices);
    XsetAcceptedChildTags (kind.childTag, 1);
}

XHalvorinPanelDevice::~XHalvorinPanelDevice()
{
    ximages = nullptr;
    xpanel = nullptr;
}

// After this, the image record comes back only through a compile, while the panel record is made
// anew by each push that finds the device mapped.
void XHalvorinPanelDevice::xreleaseRecords()
{
    ximages = nullptr;
    xpanel = nullptr;
}

bool XHalvorinPanelDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The first text leaves the tag open for the output of the card-based call. Wrapping the
    // literal in a juce::String is needed because two plain character pointers can't be added.
    return XUtility::XwriteStringToStream (out, juce::String ("\n<") + xkind.elementName)
        && XCardConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, juce::String ("\n</") + xkind.elementName + ">");
}

bool XHalvorinPanelDevice::XcreateObjectEditor (void* first, void* second, void* third)
{
    // The lambda turns the virtual xisOwnPage into a plain filter, so the shared editor code can
    // pick the right pages without knowing the subclasses.
    const auto ownPage = [this] (XBaseObject* page) { return xisOwnPage (page); };
    return XPageEditors::XcreateEditorsByDisplayOrder (XgetChildren(), ownPage, xkind.editorObjectID, first, second, third);
}

XBaseObject* XHalvorinPanelDevice::XcreateObjectEditorForChild (void* first, void* second)
{
    const auto ownPage = [this] (XBaseObject* page) { return xisOwnPage (page); };
    return XPageEditors::XcreateEditorForChild (XgetChildren(), ownPage, xkind.editorObjectID, first, second,
                                                juce::String (xkind.className));
}

XBaseObject* XHalvorinPanelDevice::XcreateDefaultChild()
{
    // Unlike the mini panel, the page isn't loaded from a resource; it is added as the factory
    // made it, apart from its name.
    auto* page = XBaseObject::XcreateObject (xkind.pageObjectID, static_cast<XCardConnectivityComponent*> (this));
    if (page == nullptr)
    {
        logErrorHalvorinPanelDevices (juce::String (xkind.className) + "::XcreateDefaultChild: Error creating child " + xkind.pageWord + " panel");
        return nullptr;
    }
    // The name is fixed whatever children exist already, and a page that isn't an XNamedComponent
    // is still added, just without a name.
    if (auto* named = dynamic_cast<XNamedComponent*> (page))
        named->XsetName ("Page 1");
    XaddChild (page);
    return page;
}

// Runs the same control update as the compile, but makes no records. Status and text are local and
// thrown away, so nothing about a failed update reaches the caller.
void XHalvorinPanelDevice::XafterProjectSave (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                              const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords)
{
    juce::ignoreUnused (genericRecords);
    XPanelTables tables (deviceTargets, dspTargets, dspTypes);
    int status = 0;
    juce::String dropped;
    XgenericUpdatePanelControls (tables, XgetChildren(), status, dropped);
}

bool XHalvorinPanelDevice::XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                           const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords,
                                           bool& targetFlag, juce::String& targetText, bool& onlineFlag, int& targetKind,
                                           juce::String& errorText, int& status)
{
    juce::ignoreUnused (genericRecords);
    auto* physical = XgetMappedPhysicalDevice();
    // An unmapped device, or one mapped to another kind of hardware, is passed over: the result is
    // true, with targetFlag false and status 1. A null physical pointer also ends here, because
    // the cast in xisOwnPanel gives null for it.
    if (! XisMapped() || ! xisOwnPanel (physical))
    {
        targetFlag = false;
        status = 1;
        return true;
    }
    targetFlag = true;
    targetText = physical->XgetDeviceName();

    // Made even for a kind that collects no images, because xpushRecords refuses a null image
    // record. Such a kind pushes the cleared one.
    ximages = new XHalvorinPanelImageConfig();
    ximages->XsetDeviceID (XgetMappedDeviceID());
    ximages->XclearData();
    targetKind = 0;

    XPanelTables tables (deviceTargets, dspTargets, dspTypes);
    if (! XgenericUpdatePanelControls (tables, XgetChildren(), status, errorText))
        return false;
    // Images are gathered after the control update, so the collection sees the pages in their
    // updated state.
    if (xkind.collectsImages && ! XgenericCollectPanelImages (XgetChildren(), *ximages, status, errorText))
        return false;

    // An offline panel leaves the caller's flag untouched instead of setting it to false.
    if (physical->XisOnline())
        onlineFlag = true;
    return true;
}

bool XHalvorinPanelDevice::XvalidateDevice (int& level, juce::String& message)
{
    juce::ignoreUnused (message);
    level = 0;
    return true;
}

bool XHalvorinPanelDevice::xsavePanelDeviceXML (const juce::File& target)
{
    // For the touch kind this gives "XHalvorinTouchDevice::XsaveTouchDeviceXML: ", which starts
    // the messages of the file writer.
    const auto prefix = juce::String (xkind.className) + "::" + xkind.saveOperation + ": ";
    if (! XwriteDesignFile (target, kPanelFileType, prefix, [this] (juce::OutputStream& out)
                            { return XsaveXML (out, false, xkind.saveOptionValue, xkind.saveOptionFlag); }))
        return false;
    // The modified state is cleared only once the file is written, so a failed save doesn't hide
    // pending changes.
    XsetModifiedRecursive (false);
    return true;
}

bool XHalvorinPanelDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode,
                                              juce::uint8 keepDante, juce::String& errorText)
{
    const auto name = XgetName();
    auto* physical = XgetMappedPhysicalDevice();
    // This exit keeps the image record from the compile; the exits further down release it.
    if (! XisMapped())
    {
        errorText << XnotMappedText (name);
        return false;
    }

    // The panel record isn't prepared by the compile, so only a missing image record can trigger
    // message 68 on this path.
    xpanel = new XHalvorinPanelConfig();
    xpanel->XsetDeviceID (XgetMappedDeviceID());

    const auto target = XdeviceWorkFile (XgetMappedDeviceID(), xkind.pushFileName);
    juce::MemoryBlock data;
    const auto save = [this] (const juce::File& file) { return xsavePanelDeviceXML (file); };
    // The file is written and read back in one step, so the record carries the bytes that were
    // stored on disk. A failure uses message 74.
    if (! XwriteAndReadBack (target, save, 74, name, data, errorText))
    {
        xreleaseRecords();
        return false;
    }
    // The copy comes first because the hash has to cover the XML, not the freshly allocated block.
    XcopyInto (xpanel->XallocateCacheRecordData ((juce::uint32) data.getSize()), data);
    xpanel->XgetCacheDataHash();

    const bool pushed = xpushProjectToPhysicalDevice (physical, name, xpanel.get(), ximages.get(), pushedDevices, errorText);
    xreleaseRecords();
    if (! pushed)
        return false;
    // The base class part runs only after the panel command was accepted, and its result becomes
    // the result of the push.
    return XDorvanBaseDevice::XpushDeviceDesign (pushedDevices, mode, keepDante, errorText);
}

bool XHalvorinPanelDevice::xpushProjectToPhysicalDevice (XPhysicalDevice* physical, const juce::String& name,
                                                         XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                                                         juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                         juce::String& errorText)
{
    // The request is passed as a lambda so that xpushRecords can run its checks first. It captures
    // by reference, which holds because it is called before this method returns.
    return xpushRecords (xisOwnPanel (physical), [&] { return xrequestPush (physical, panel, images, name); }, physical, name,
                         panel, images, pushedDevices, errorText);
}

// Common end of both push routes. It refuses a wrong device first, then a missing record with
// message 68, and calls the request only after both checks. If the request returns false, message
// 75 is added and the device stays in pushedDevices, since it was listed beforehand.
bool XHalvorinPanelDevice::xpushRecords (bool ownPanel, const std::function<bool()>& request, XPhysicalDevice* physical,
                                         const juce::String& name, XHalvorinPanelConfig* panel,
                                         XHalvorinPanelImageConfig* images,
                                         juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::String& errorText)
{
    if (! ownPanel)
    {
        errorText << XnotMappedText (name);
        return false;
    }
    if (panel == nullptr || images == nullptr)
    {
        errorText << XmessageWithName (68, name);
        return false;
    }
    pushedDevices.add (physical);
    // Repeated here because records coming through the generic entry points haven't passed through
    // XpushDeviceDesign.
    panel->XgetCacheDataHash();
    if (request())
        return true;
    errorText << XmessageWithName (75, name);
    return false;
}

// --- the two kinds ------------------------------------------------------------------------------------

XHalvorinTouchDevice::XHalvorinTouchDevice (XPhysicalDevice* physicalDevice) : XHalvorinPanelDevice (physicalDevice, touchKind)
{
}

bool XHalvorinTouchDevice::xisOwnPage (XBaseObject* child) const
{
    // A null child gives false too, so callers can pass one without a test of their own.
    return dynamic_cast<XControlPanelTouchContainer*> (child) != nullptr;
}

bool XHalvorinTouchDevice::xisOwnPanel (XPhysicalDevice* physical) const
{
    return dynamic_cast<XHalvorinTouchPhysicalDevice*> (physical) != nullptr;
}

bool XHalvorinTouchDevice::xrequestPush (XPhysicalDevice* physical, XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                                         const juce::String& name)
{
    // The shared code hands over a general pointer, so the concrete type has to be recovered
    // before the push method can be reached.
    auto* touch = dynamic_cast<XHalvorinTouchPhysicalDevice*> (physical);
    return touch != nullptr && touch->XrequestPanelConfigPush (panel, images, name);
}

bool XHalvorinTouchDevice::XgenericPushProjectToPhysicalDevice (XPhysicalDevice* physical, const juce::String& name,
                                                                XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                                                                juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                                juce::String& errorText)
{
    auto* touch = dynamic_cast<XHalvorinTouchPhysicalDevice*> (physical);
    // The lambda uses touch without a null test. That holds because xpushRecords calls it only
    // when its first argument, the same test, is true.
    return xpushRecords (touch != nullptr, [&] { return touch->XrequestPanelConfigPush (panel, images, name); }, physical,
                         name, panel, images, pushedDevices, errorText);
}

XHalvorinPCDevice::XHalvorinPCDevice (XPhysicalDevice* physicalDevice) : XHalvorinPanelDevice (physicalDevice, pcKind)
{
}

bool XHalvorinPCDevice::xisOwnPage (XBaseObject* child) const
{
    // Only PC pages match, so a page of another kind among the children is ignored by the editor
    // calls.
    return dynamic_cast<XControlPanelPCContainer*> (child) != nullptr;
}

bool XHalvorinPCDevice::xisOwnPanel (XPhysicalDevice* physical) const
{
    return dynamic_cast<XHalvorinPCPhysicalDevice*> (physical) != nullptr;
}

bool XHalvorinPCDevice::xrequestPush (XPhysicalDevice* physical, XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                                      const juce::String& name)
{
    auto* pc = dynamic_cast<XHalvorinPCPhysicalDevice*> (physical);
    // A pointer to another device type yields false here, which xpushRecords reports in the same
    // way as a refused request.
    return pc != nullptr && pc->XrequestPanelConfigPush (panel, images, name);
}

bool XHalvorinPCDevice::XgenericPushProjectToPhysicalDevice (XPhysicalDevice* physical, const juce::String& name,
                                                             XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                                                             juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                             juce::String& errorText)
{
    auto* pc = dynamic_cast<XHalvorinPCPhysicalDevice*> (physical);
    // This route needs no virtual call, because the cast above has already settled the type. As in
    // the touch version, the lambda relies on the first argument to keep a null pc from being
    // used.
    return xpushRecords (pc != nullptr, [&] { return pc->XrequestPanelConfigPush (panel, images, name); }, physical, name,
                         panel, images, pushedDevices, errorText);
}
