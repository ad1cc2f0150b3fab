/*
 * Adds a control device's own state to the card-based project device: its passwords, access
 * timeout, screen menu flag, installed drivers and the list of DSP devices its controls refer to.
 * That state passes through initialisation, load, save and the property rows, each method calling
 * the base class first, except that initialisation sets its defaults beforehand. The child pages
 * supply the controls: XcompileDevice resolves them against the target tables,
 * XcollectDSPDeviceIDs gathers their device ids, and XsetLocalParameterAddress writes an address
 * into them. DSP ids and hashes are two lists paired by position, so they must be changed
 * together.
 */
#include "devices/XDorvanControlDevice.h"
#include "core/object/XObjectFactory.h"
#include "core/object/XPropertyListInterface.h"
#include "core/util/XUtility.h"
#include "devices/XDorvanControlPhysicalDevice.h"
#include "devices/XPanelDeviceSupport.h"
#include "devices/XVistapPhysicalDevice.h"
#include "model/XModelXml.h"
#include "panels/XControlBaseComponent.h"
#include "panels/XDorvanControlPanelContainer.h"
#include "panels/XPageEditors.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include <charconv>
#include <limits>

namespace
{
    // Initialising this constant registers the class with the factory under its key, so the
    // registration is done as a side effect of static initialisation and no function has to be
    // called for it.
    const bool registeredDorvanControlDevice
        = XObjectFactory::XregisterClassWithCreator<XDorvanControlDevice, XPhysicalDevice> (XClassKey::XDorvanControlDevice);

    const char* const childTagsDorvanControlDevice[] = { "DORVAN_PANEL" };

    enum Property { PASSWORD = 69, LOAD_PASSWORD = 173, ACCESS_PASSWORD = 174, ACCESS_TIMEOUT = 175, SCREEN_MENU = 200 };

    // The page test shared by both editor methods. It is narrower than the filter given to
    // XPanelControlLists in the constructor, which takes any XControlPanelContainer.
    bool isControllerPage (XBaseObject* child)
    {
        return dynamic_cast<XDorvanControlPanelContainer*> (child) != nullptr;
    }

    void logErrorDorvanControlDevice (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // The tokens of an id list: split at blanks, line breaks and tabs, an
    // empty token between two adjacent breaks kept.
    juce::StringArray tokensOf (const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, " \n\r\t", "");
        return tokens;
    }

    // Leading blanks, one sign and decimal digits; 0 without digits. The list
    // is written unsigned, so a number up to 2^64 - 1 keeps its 64 bits (read
    // back as the same id); a longer one is clamped to the largest id, and a
    // negative one below -2^63 to the smallest.
    juce::uint64 leadingId (const juce::String& token)
    {
        // Leading blanks go first because std::from_chars does not skip whitespace.
        const auto text = token.trimStart().toStdString();
        const char* begin = text.data();
        const char* end = begin + text.size();
        bool negative = false;
        // The sign is taken off by hand, since std::from_chars accepts neither a plus nor, for an
        // unsigned type, a minus. The size test keeps an empty token from being read.
        if (begin != end && (*begin == '+' || *begin == '-'))
            negative = *begin++ == '-';
        juce::uint64 magnitude = 0;
        // Parsing ends at the first character that is not a digit, so "12ab" gives 12. A token
        // without leading digits reports an error and becomes 0 below.
        const auto [stop, error] = std::from_chars (begin, end, magnitude);
        juce::ignoreUnused (stop);
        if (error == std::errc::result_out_of_range)
            magnitude = std::numeric_limits<juce::uint64>::max();
        else if (error != std::errc())
            return 0;
        if (! negative)
            return magnitude;
        // This is 2^63, the magnitude of the smallest signed 64-bit number. Unsigned subtraction
        // from 0 then gives the two's complement bits: "-5" becomes 18446744073709551611, which is
        // the id that a save writes and a later load reads back unchanged.
        const juce::uint64 lowest = (juce::uint64) std::numeric_limits<juce::int64>::max() + 1;
        return 0 - juce::jmin (magnitude, lowest);
    }
}

XDorvanControlDevice::XDorvanControlDevice (XPhysicalDevice* physicalDevice)
    : XDorvanBaseDevice (physicalDevice),
      XPanelControlLists (*this, [] (const XBaseObject& child) { return dynamic_cast<const XControlPanelContainer*> (&child) != nullptr; })
{
    // Marks the registration constant as used, which keeps compilers from warning about it.
    juce::ignoreUnused (registeredDorvanControlDevice);
    // The count is given by hand and must be raised together with the array when another child tag
    // is added.
    XsetAcceptedChildTags (childTagsDorvanControlDevice, 1);
}

XDorvanControlDevice::~XDorvanControlDevice()
{
    // Released here, before the other members and the base classes are destroyed.
    xpanelConfig = nullptr;
}

// --- component ---------------------------------------------------------------------------------------

void XDorvanControlDevice::XobjectInitialize()
{
    // The device's own defaults are set before the base class initialises. A timeout of -1 stands
    // for no value: it is also the default of a load and is not written by a save.
    xpassword = {};
    xloadPassword = {};
    xaccessPassword = {};
    xaccessTimeout = -1;
    xscreenMenu = true;
    XDorvanBaseDevice::XobjectInitialize();
}

void XDorvanControlDevice::XobjectClone (XBaseObject* target, bool deep)
{
    // The base class logs its own line for a target that is no card-based project device, so such
    // a target can leave two lines in the log.
    XDorvanBaseDevice::XobjectClone (target, deep);
    auto* other = dynamic_cast<XDorvanControlDevice*> (target);
    if (other == nullptr)
    {
        logErrorDorvanControlDevice ("XDorvanControlDevice::XobjectClone: Invalid object type!");
        return;
    }
    other->xpassword = xpassword;
    other->xloadPassword = xloadPassword;
    other->xscreenMenu = xscreenMenu;
    other->xaccessPassword = xaccessPassword;
    other->xaccessTimeout = xaccessTimeout;
}

bool XDorvanControlDevice::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDorvanBaseDevice::XloadXMLAttribute (element))
        return false;
    xpassword = XModelXml::XreadText (element, "PASSWORD", {});
    xloadPassword = XModelXml::XreadText (element, "LOAD_PASSWORD", {});
    xaccessPassword = XModelXml::XreadText (element, "ACCESS_PASSWORD", {});
    xaccessTimeout = XModelXml::XreadInt (element, "ACCESS_TIMEOUT", -1);
    xscreenMenu = XModelXml::XreadTrueFlag (element, "SCREEN_MENU");

    xreadInstalledDrivers (element);

    // Both lists are emptied first, so loading into a used object replaces the old entries and
    // does not add to them.
    xdspDeviceIds.clear();
    xdspHashes.clear();
    // The position of a token chooses its hash attribute. "7  9" with two blanks gives the ids 7,
    // 0 and 9, paired with DSP_HASH_0, DSP_HASH_1 and DSP_HASH_2. The empty token must therefore
    // keep its place, or 9 would take the wrong hash.
    const auto devices = tokensOf (element.getStringAttribute ("DSP_DEVICES"));
    for (int i = 0; i < devices.size(); ++i)
    {
        xdspDeviceIds.add (leadingId (devices[i]));
        xdspHashes.add (element.getStringAttribute ("DSP_HASH_" + juce::String (i)));
    }
    return true;
}

bool XDorvanControlDevice::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XDorvanBaseDevice::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // Values equal to their empty or unset state are left out of the element, here and for the
    // attributes that follow. The first failed write ends the method with false.
    if (xpassword.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "PASSWORD", xpassword))
        return false;
    if (xloadPassword.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "LOAD_PASSWORD", xloadPassword))
        return false;
    if (xaccessPassword.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "ACCESS_PASSWORD", xaccessPassword))
        return false;
    if (xaccessTimeout != -1 && ! XModelXml::XwriteAttribute (out, "ACCESS_TIMEOUT", xaccessTimeout))
        return false;
    // The attribute is written for the set state alone, so a cleared flag shows in the file as a
    // missing attribute.
    if (xscreenMenu && ! XModelXml::XwriteAttribute (out, "SCREEN_MENU", juce::String ("TRUE")))
        return false;
    if (! xwriteInstalledDrivers (out))
        return false;
    if (! xdspDeviceIds.isEmpty())
    {
        // Ids are written as unsigned decimals separated by one blank, which is what tokensOf and
        // leadingId take apart again on loading.
        juce::StringArray ids;
        for (auto id : xdspDeviceIds)
            ids.add (juce::String (id));
        if (! XModelXml::XwriteAttribute (out, "DSP_DEVICES", ids.joinIntoString (" ")))
            return false;
    }
    // A hash comes from the device or from a file: escaped, so that a crafted
    // one cannot break the element.
    for (int i = 0; i < xdspHashes.size(); ++i)
        if (! XModelXml::XwriteEscapedAttribute (out, ("DSP_HASH_" + juce::String (i)).toRawUTF8(), xdspHashes[i]))
            return false;
    return true;
}

bool XDorvanControlDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The three writes are chained, so a failed body leaves the element without its closing tag
    // and gives false.
    return XUtility::XwriteStringToStream (out, "\n<DORVAN_CONTROL_DEVICE")
        && XCardConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</DORVAN_CONTROL_DEVICE>");
}

bool XDorvanControlDevice::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDorvanBaseDevice::XgetPropertyList (list, flagA, flagB))
        return false;
    // Editing needs both flags and an editable component; if one of the three is missing, all five
    // rows are read-only.
    const bool readOnly = ! flagA || ! flagB || ! XisEditable();
    list.XaddProperty (PASSWORD, readOnly, xpassword);
    list.XaddProperty (LOAD_PASSWORD, readOnly, xloadPassword);
    list.XaddProperty (ACCESS_PASSWORD, readOnly, xaccessPassword);
    list.XaddProperty (ACCESS_TIMEOUT, readOnly, xaccessTimeout);
    list.XaddProperty (SCREEN_MENU, readOnly, xscreenMenu);
    return true;
}

bool XDorvanControlDevice::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The base class is asked first, and an id it accepts never reaches the switch below.
    if (XDorvanBaseDevice::XsetPropertyValue (propertyId, value))
        return true;
    switch (propertyId)
    {
        case PASSWORD: xpassword = value.toString(); break;
        case LOAD_PASSWORD: xloadPassword = value.toString(); break;
        case ACCESS_PASSWORD: xaccessPassword = value.toString(); break;
        case ACCESS_TIMEOUT: xaccessTimeout = (int) value; break;
        case SCREEN_MENU: xscreenMenu = (bool) value; break;
        // Returns before the modified mark, so an unknown id leaves the component unchanged.
        default: return false;
    }
    // Set for each accepted id, even when the new value equals the old one.
    XsetModified (true);
    return true;
}

// --- device --------------------------------------------------------------------------------------------

bool XDorvanControlDevice::XcreateObjectEditor (void* first, void* second, void* third)
{
    return XPageEditors::XcreateEditorsByDisplayOrder (XgetChildren(), isControllerPage, kEditorObjectID, first, second,
                                                       third);
}

XBaseObject* XDorvanControlDevice::XcreateObjectEditorForChild (void* first, void* second)
{
    return XPageEditors::XcreateEditorForChild (XgetChildren(), isControllerPage, kEditorObjectID, first, second,
                                                "XDorvanControlDevice");
}

XBaseObject* XDorvanControlDevice::XcreateDefaultChild()
{
    // The cast picks the component base of this class as the parent handed to the new page.
    auto* panel = XBaseObject::XcreateObject (kPanelObjectID, static_cast<XCardConnectivityComponent*> (this));
    if (panel == nullptr)
    {
        logErrorDorvanControlDevice ("XDorvanControlDevice::XcreateDefaultChild: Error creating child touch panel");
        return nullptr;
    }
    // The name is set before the page joins the children, so it is already in place when XaddChild
    // runs.
    if (auto* named = dynamic_cast<XNamedComponent*> (panel))
        named->XsetName ("Page 1");
    XaddChild (panel);
    return panel;
}

void XDorvanControlDevice::XafterProjectSave (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                              const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords)
{
    juce::ignoreUnused (genericRecords);
    // Both are needed just to make the call. The status and error text end with this method, so a
    // panel that fails to compile after a save is not reported from here.
    int status = 0;
    juce::String dropped;
    XcompileControlPanels (deviceTargets, dspTargets, dspTypes, XgetChildren(), status, dropped);
}

bool XDorvanControlDevice::XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                           const XDeviceTypes& dspTypes, const XGenericRecords& genericRecords,
                                           bool& targetFlag, juce::String& targetText, bool& onlineFlag, int& targetKind,
                                           juce::String& errorText, int& status)
{
    juce::ignoreUnused (genericRecords);
    auto* physical = XgetMappedPhysicalDevice();
    // True requires a non-null device, because a dynamic_cast of null gives null. The uses of
    // physical further down rely on this.
    const bool ownKind = XisMapped()
                         && (dynamic_cast<XDorvanControlPhysicalDevice*> (physical) != nullptr
                             || dynamic_cast<XVistapPhysicalDevice*> (physical) != nullptr);
    if (ownKind)
    {
        targetFlag = true;
        targetText = physical->XgetDeviceName();
    }
    else
    {
        // Having no target does not end the compilation: the panels are still compiled below, and
        // they receive this status by reference.
        targetFlag = false;
        status = 1;
    }
    targetKind = 0;
    // On failure the installed drivers are not updated and onlineFlag keeps the caller's value,
    // while the target values set above remain.
    if (! XcompileControlPanels (deviceTargets, dspTargets, dspTypes, XgetChildren(), status, errorText))
        return false;
    XupdateInstalledDrivers();
    onlineFlag = ownKind && physical->XisOnline();
    return true;
}

bool XDorvanControlDevice::XvalidateDevice (int& level, juce::String& message)
{
    juce::ignoreUnused (message);
    level = 0;
    return true;
}

bool XDorvanControlDevice::XcompileControlPanels (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets,
                                                  const XDeviceTypes& dspTypes, const juce::Array<XBaseObject*>& children,
                                                  int& status, juce::String& errorText)
{
    // The tables are built anew for each call from the lists passed in, so nothing carries over
    // from an earlier compilation.
    XPanelDeviceSupport::XPanelTables tables (deviceTargets, dspTargets, dspTypes);
    return XPanelDeviceSupport::XgenericUpdatePanelControls (tables, children, status, errorText);
}

// --- the controls' lists ------------------------------------------------------------------------------------

void XDorvanControlDevice::XcollectDSPDeviceIDs()
{
    xdspDeviceIds.clear();
    // The old hashes belong to the old order of ids and would pair with the wrong devices. Until
    // new ones are set, a save writes the ids without hashes.
    xdspHashes.clear();
    juce::Array<juce::int64> ids;
    xforEachControl ([&ids] (XControlBaseComponent& control) { control.XcollectDeviceIDs (ids); });
    // The cast keeps all 64 bits, so a collected id of -5 is stored as 18446744073709551611, the
    // same value leadingId gives for "-5".
    for (auto id : ids)
        xdspDeviceIds.add ((juce::uint64) id);
}

void XDorvanControlDevice::XsetLocalParameterAddress (juce::uint16 componentId, juce::uint64 deviceId)
{
    xforEachControl ([=] (XControlBaseComponent& control)
    {
        // Controls bound in another way keep the addresses they have.
        if (control.XgetBindingKind() != XControlBaseComponent::XKIND_OWN_DSP)
            return;
        // A control can hold parameter ids of several classes. The cast gives null for the others,
        // and the null test has to come before the DSP type is read.
        for (int i = 0; i < control.XgetNumParameterIDs(); ++i)
            if (auto* id = dynamic_cast<XDSPBernowParameterID*> (control.XgetParameterID (i)); id != nullptr && id->XgetDSPType() == 1)
            {
                id->XsetDevicePermID (componentId);
                // The id changes from unsigned to signed with the same bits, the reverse of the
                // cast in XcollectDSPDeviceIDs.
                id->XsetDevicePhysicalID ((juce::int64) deviceId);
            }
    });
}
