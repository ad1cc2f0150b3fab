/*
 * Keeps a wall panel device's passwords and logo through initialisation, cloning, XML and the
 * property list, and creates, edits and compiles its control panel. Loading, writing and property
 * calls let the base class go first and then deal with the device's own values. The panel is a
 * child object: XcreateDefaultChild builds one from a template, the editor methods open an editor
 * on it, and compiling hands it to the shared panel support code. Compiling needs a mapped
 * physical device of the matching type; without one the device is passed over and no error is
 * raised.
 */
#include "devices/XKelpoDevice.h"
#include "core/app/XDialogs.h"
#include "core/object/XObjectFactory.h"
#include "core/object/XPropertyListInterface.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "devices/XPanelDeviceSupport.h"
#include "model/XModelXml.h"
#include "panels/KelpoPanelContainer.h"
#include "panels/XControlBaseComponent.h"
#include "panels/XPictureDataText.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "text/XLocalisedText.h"

namespace
{
    // Registration is a side effect of initialising these two constants, so no setup call is
    // needed before the factory knows both classes.
    const bool registeredKelpoDevice = XObjectFactory::XregisterClassWithCreator<XKelpoDevice, XPhysicalDevice> (XClassKey::XKelpoDevice);
    const bool temraRegistered
        = XObjectFactory::XregisterClassWithCreator<XDraskTemraDevice, XPhysicalDevice> (XClassKey::XDraskTemraDevice);

    const char* const childTagsKelpoDevice[] = { "KELPO_PANEL" };

    // XgetPropertyList and XsetPropertyValue must use the same numbers, since the ID is all that
    // links an edited row to its field.
    enum Property { PASSWORD = 69, CTRL_PASSWORD = 70 };
    // The two numbers go to different lookups: passwordRule to XgetMessageText, warningTitle to
    // XgetUIText.
    enum TextId { passwordRule = 424, warningTitle = 341 };

    void logErrorKelpoDevice (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

// The predicate given to XPanelControlLists accepts only children that are panel containers, the
// same test XcompileKelpoPanels applies.
XKelpoDevice::XKelpoDevice (XPhysicalDevice* physicalDevice)
    : XDorvanBaseDevice (physicalDevice),
      XPanelControlLists (*this, [] (const XBaseObject& child) { return dynamic_cast<const XKelpoPanelContainer*> (&child) != nullptr; })
{
    juce::ignoreUnused (registeredKelpoDevice, temraRegistered);
    // The count must equal the length of childTagsKelpoDevice; a second tag in the array would
    // need 2 here.
    XsetAcceptedChildTags (childTagsKelpoDevice, 1);
}

XKelpoDevice::~XKelpoDevice()
{
    xpanelConfig = nullptr;
}

XDraskTemraDevice::XDraskTemraDevice (XPhysicalDevice* physicalDevice) : XKelpoDevice (physicalDevice)
{
}

XDraskTemraDevice::~XDraskTemraDevice() = default;

// Empty text passes, which lets a password be removed. The length is tested as well because
// containsOnly accepts any number of digits: "0420" passes, while "420", "04201" and "12a4" fail.
// The value stays text, so leading zeros survive.
bool XKelpoDevice::XisValidPanelPassword (const juce::String& text)
{
    return text.isEmpty() || (text.length() == 4 && text.containsOnly ("0123456789"));
}

// --- component ---------------------------------------------------------------------------------------

void XKelpoDevice::XobjectInitialize()
{
    xpassword = {};
    xcontrolPassword = {};
    xlogo = {};
    xlogoData.reset();
    XDorvanBaseDevice::XobjectInitialize();
    XsetContainerSize (kWidth, kHeight);
}

void XKelpoDevice::XobjectClone (XBaseObject* target, bool deep)
{
    // The base part is copied before the target's type is checked, so a target of another class
    // still gets that part and only the fields below are left out.
    XDorvanBaseDevice::XobjectClone (target, deep);
    auto* other = dynamic_cast<XKelpoDevice*> (target);
    if (other == nullptr)
    {
        logErrorKelpoDevice ("XKelpoDevice::XobjectClone: Invalid object type!");
        return;
    }
    other->xpassword = xpassword;
    other->xcontrolPassword = xcontrolPassword;
    other->xlogo = xlogo;
    // The logo bytes are skipped when an object is cloned onto itself, as source and destination
    // would be the same block.
    if (other != this)
        other->xlogoData = xlogoData;
}

bool XKelpoDevice::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDorvanBaseDevice::XloadXMLAttribute (element))
        return false;
    // A missing attribute reads as empty text, so loading also clears an earlier value. The
    // password rule is not applied here; it belongs to edits made through XsetPropertyValue.
    xpassword = element.getStringAttribute ("PASSWORD");
    xcontrolPassword = element.getStringAttribute ("CTRL_PASSWORD");
    xlogo = element.getStringAttribute ("LOGO");
    // The count before the dot is checked before any memory is taken: a
    // negative, huge or unsupported count keeps the logo as it was (logged).
    if (element.getStringAttribute ("LOGO_DATA").containsChar ('.'))
        XPictureDataText::XdecodeAttribute (element, "LOGO_DATA", xlogoData);

    // Runs whether or not a logo was decoded, because a bad LOGO_DATA does not make the load fail.
    xreadInstalledDrivers (element);
    return true;
}

// Empty values are left out, which matches loading, where an absent attribute gives empty text
// again. The first failed write ends the method with false, and what was already written stays in
// the stream.
bool XKelpoDevice::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XDorvanBaseDevice::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    if (xpassword.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "PASSWORD", xpassword))
        return false;
    if (xcontrolPassword.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "CTRL_PASSWORD", xcontrolPassword))
        return false;
    if (xlogo.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "LOGO", xlogo))
        return false;
    if (xlogoData.getSize() > 0 && ! XModelXml::XwriteAttribute (out, "LOGO_DATA", XPictureDataText::XencodePicture (xlogoData)))
        return false;
    if (! xwriteInstalledDrivers (out))
        return false;
    return true;
}

bool XKelpoDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The start tag is left open so that the card-based part can add the attributes to it. The &&
    // chain keeps the order and stops at the first failed write.
    return XUtility::XwriteStringToStream (out, "\n<KELPO_DEVICE")
        && XCardConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</KELPO_DEVICE>");
}

bool XKelpoDevice::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDorvanBaseDevice::XgetPropertyList (list, flagA, flagB))
        return false;
    // The rows can be edited only when both flags are set and the device is editable; one false
    // among the three makes them read-only.
    const bool readOnly = ! flagA || ! flagB || ! XisEditable();
    list.XaddProperty (PASSWORD, readOnly, xpassword);
    list.XaddProperty (CTRL_PASSWORD, readOnly, xcontrolPassword);
    return true;
}

bool XKelpoDevice::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // A true result means the base class has dealt with the property, so 69 and 70 are looked at
    // only when it returns false.
    if (XDorvanBaseDevice::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId != PASSWORD && propertyId != CTRL_PASSWORD)
        return false;
    const auto text = value.toString();
    if (! XisValidPanelPassword (text))
    {
        XDialogs::XshowWarning (XgetUIText (warningTitle), XgetMessageText (passwordRule));
        return false;
    }
    (propertyId == PASSWORD ? xpassword : xcontrolPassword) = text;
    // Reached only after a value was stored; a rejected password leaves both the field and the
    // modified state alone.
    XsetModified (true);
    return true;
}

void XKelpoDevice::XsetLogo (const juce::String& logo)
{
    xlogo = logo;
    XsetModified (true);
}

// The pointer is borrowed from xlogoData and must not be kept past a change to that block. With no
// logo, count is 0 and the pointer must not be read.
const juce::uint8* XKelpoDevice::XgetLogoBytes (size_t& count) const
{
    count = xlogoData.getSize();
    return static_cast<const juce::uint8*> (xlogoData.getData());
}

// --- device --------------------------------------------------------------------------------------------

bool XKelpoDevice::XcreateObjectEditor (void* first, void* second, void* third)
{
    // The second argument is an optional int and is set to 0 before any check, so the caller finds
    // it set even when the method fails.
    if (second != nullptr)
        *static_cast<int*> (second) = 0;
    // Only the first child is considered; a panel further down the list is not looked for.
    auto* panel = XgetNumChildren() > 0 ? dynamic_cast<XKelpoPanelContainer*> (XgetChildren().getFirst()) : nullptr;
    if (panel == nullptr)
    {
        logErrorKelpoDevice ("XKelpoDevice::XcreateObjectEditor: Not able to obtain Kelpo panel for device");
        return false;
    }
    auto* editor = XBaseObject::XcreateObject (kEditorObjectID, static_cast<XBaseObject*> (first),
                                               XObjectCreator (static_cast<XBaseObject*> (panel)));
    if (editor == nullptr)
        return false;
    // The third argument is really an array of object pointers, and the caller becomes responsible
    // for the editor added to it. Without an array nobody would hold the editor, so it is deleted
    // and the result only tells that it could be created.
    if (auto* editors = static_cast<juce::Array<XBaseObject*>*> (third))
        editors->add (editor);
    else
        delete editor;
    return true;
}

XBaseObject* XKelpoDevice::XcreateObjectEditorForChild (void* first, void* second)
{
    auto* child = static_cast<XBaseObject*> (second);
    // The order matters: the pointer is compared with the known children before dynamic_cast reads
    // the object behind it, so a stale or foreign pointer is never followed.
    if (child == nullptr || ! XgetChildren().contains (child) || dynamic_cast<XKelpoPanelContainer*> (child) == nullptr)
    {
        logErrorKelpoDevice ("XKelpoDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (kEditorObjectID, static_cast<XBaseObject*> (first), XObjectCreator (child));
}

XBaseObject* XKelpoDevice::XcreateDefaultChild()
{
    // The unique_ptr owns the panel until it is added, so each failure below also deletes the
    // half-built object.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kPanelObjectID, static_cast<XCardConnectivityComponent*> (this)));
    auto* panel = dynamic_cast<XKelpoPanelContainer*> (object.get());
    auto* definition = XgetDorvanDefinition();
    if (panel == nullptr || definition == nullptr || definition->XgetChild().isEmpty()
        || ! panel->XloadContainerXMLFromResource (definition->XgetChild()))
    {
        logErrorKelpoDevice ("XKelpoDevice::XcreateDefaultChild: Error creating child Kelpo panel");
        return nullptr;
    }
    // The device takes the panel over here; the pointer returned next is the same object, and the
    // caller must not delete it.
    XaddChild (object.release());
    return panel;
}

bool XKelpoDevice::XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                                   const XGenericRecords& genericRecords, bool& targetFlag, juce::String& targetText,
                                   bool& onlineFlag, int& targetKind, juce::String& errorText, int& status)
{
    juce::ignoreUnused (genericRecords);
    auto* physical = XgetMappedPhysicalDevice();
    // The cast gives null for a null pointer too, so this covers an unmapped device and one mapped
    // to another type. The result is true with targetFlag false and status 1: skipped, not failed.
    if (! XisMapped() || dynamic_cast<XKelpoPhysicalDevice*> (physical) == nullptr)
    {
        targetFlag = false;
        status = 1;
        return true;
    }
    targetFlag = true;
    targetText = physical->XgetDeviceName();
    targetKind = 0;
    if (! XcompileKelpoPanels (deviceTargets, dspTargets, dspTypes, XgetChildren(), XgetName(), physical, status, errorText))
    {
        xpanelConfig = nullptr;
        return false;
    }
    XupdateInstalledDrivers();
    // onlineFlag is only ever raised here, so a value set earlier by the caller is kept when this
    // device is offline.
    if (physical->XisOnline())
        onlineFlag = true;
    return true;
}

bool XKelpoDevice::XvalidateDevice (int& level, juce::String& message)
{
    juce::ignoreUnused (message);
    level = 0;
    return true;
}

bool XKelpoDevice::XcompileKelpoPanels (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                        const XDeviceTypes& dspTypes, const juce::Array<XBaseObject*>& children,
                                        const juce::String& name, XPhysicalDevice* physical, int& status, juce::String& errorText)
{
    // Repeats the type check of XcompileDevice because this method is public and can be called
    // with any device, including null.
    if (dynamic_cast<XKelpoPhysicalDevice*> (physical) == nullptr)
    {
        errorText << XPanelDeviceSupport::XnotMappedText (name);
        return false;
    }
    // Children of other types are dropped without an error before the shared update sees the list.
    juce::Array<XBaseObject*> panels;
    for (auto* child : children)
        if (dynamic_cast<XKelpoPanelContainer*> (child) != nullptr)
            panels.add (child);
    XPanelDeviceSupport::XPanelTables tables (deviceTargets, dspTargets, dspTypes);
    return XPanelDeviceSupport::XgenericUpdatePanelControls (tables, panels, status, errorText);
}
