// The property rows every control shows, the edits of them, the generated
// display name and parameter description, and the control's rows of the
// site master's DSP list.
#include "panels/XControlBaseComponent.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XPropertyListInterface.h"
#include "core/util/XUtility.h"
#include "definitions/XParameterDefinition.h"
#include "model/XComponentPrompts.h"
#include "model/XParameterPageMap.h"
#include "project/XProjectContainer.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "text/XLocalisedText.h"

namespace
{
    // The ids under which XgetPropertyList adds its rows and by which XsetPropertyValue recognises
    // an edit, so a row and its edit stay paired through one constant. The device, module,
    // parameter, module type, channel and aux rows are added read-only and have no case in the
    // edit switch, which therefore answers false for them.
    enum Property
    {
        DEVICE_NAME = 13, MODULE_NAME = 14, PARAMETER_NAME = 15, MODULE_TYPE = 16, CHANNEL = 17, AUX = 18,
        CONTROL_LIST = 19, UI_MAX = 23, UI_MIN = 24, UI_STEP = 25, SHOW_UNIT = 95,
        DESCRIPTION = 138, DEVICE_IP = 139, PORT = 140, PROTOCOL = 141, KEEP_CONNECTED = 142, PERIODIC_READ = 143,
        DECIMALS = 144, DISPLAY_UNIT = 145, NETWORK_DELAY = 160, NON_CONTROLLABLE = 161, CONTROL_DESCRIPTION = 163,
        LUA_UI_OBJECT = 202
    };

    // Message numbers handed to XgetMessageText by warn; each belongs to an edit that is refused.
    enum Message
    {
        INVALID_IP = 53, REMOVE_FAILED = 63, INVALID_PORT = 143, MAX_BELOW_MIN = 145, MIN_ABOVE_MAX = 146
    };

    // Nothing is read back from the box, so the caller refuses the edit whichever button the user
    // presses.
    void warn (int messageId)
    {
        XComponentPrompts::XshowWarningOkCancelBox (XgetMessageText (messageId));
    }

    // An optional sign, digits, and an optional point with digits.
    bool isDecimalNumber (const juce::String& text)
    {
        // One leading sign is dropped before the digits are checked, so "-12.5" passes, while
        // "--5" keeps a second sign in the whole part and fails.
        auto t = text.trim();
        if (t.startsWithChar ('-') || t.startsWithChar ('+'))
            t = t.substring (1);
        const int point = t.indexOfChar ('.');
        const auto whole = point < 0 ? t : t.substring (0, point);
        const auto fraction = point < 0 ? juce::String() : t.substring (point + 1);
        // Turns away an empty text, a lone sign and a lone point, which have no digit on either
        // side.
        if (whole.isEmpty() && fraction.isEmpty())
            return false;
        // The whole part may be empty but a point needs digits after it: ".5" passes and "5." does
        // not. In "1.2.3" the split falls at the first point, so the fraction "2.3" still holds a
        // point and fails.
        return whole.containsOnly ("0123456789") && fraction.containsOnly ("0123456789") && (point < 0 || fraction.isNotEmpty());
    }

    // Parsing serves only as a check: the four bytes are dropped and the text goes back exactly as
    // typed. An empty result means the address was not accepted.
    juce::String ipOrEmpty (const juce::String& text)
    {
        juce::uint8 bytes[4];
        return XUtility::XparseIPAddress (text, bytes) ? text : juce::String();
    }

    // Reads key string 0, the same slot that the LUA_UI_OBJECT edit writes, and falls back to a
    // fixed text when the slot is missing or empty.
    juce::String uiObjectName (const XDSPGenericParameterID& id)
    {
        juce::String name;
        if (id.XgetKeyStringValue (0, name) && name.isNotEmpty())
            return name;
        return "Unknown object name";
    }
}

// --- property rows --------------------------------------------------------------------------------------

bool XControlBaseComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    // The base class adds its rows first; if it declines, none of the rows below are added either.
    if (! XDragableComponent::XgetPropertyList (list, flagA, flagB))
        return false;

    // One reason is enough to lock a row: either flag being false, or the control not being
    // editable.
    const bool readOnly = ! flagA || ! flagB || ! XisEditable();
    const bool superUser = XSystemSettings::XgetSystemSettings().superUser.load();
    // For rows that ordinary users may see but only a super user may change; a row that is locked
    // anyway stays locked for the super user too.
    const bool superReadOnly = readOnly || ! superUser;
    // May be null when the control has no project container of this type; the lambda below then
    // gives an empty device name, and some branches leave out their rows.
    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    auto deviceName = [project] (int componentId)
    {
        // The id is cut to its low 16 bits for the lookup, so 65537 would be looked up as 1.
        return project != nullptr ? project->XgetChildNameByCompID ((juce::uint16) componentId) : juce::String();
    };

    // Adds the rows that depend on the kind of binding. Kinds without a case here show just the
    // base rows and the range rows at the end.
    switch (xbindingKind)
    {
        case XKIND_THIRD_PARTY:
            // With no bound id getFirst gives null, the cast stays null, and the rows are left
            // out.
            if (auto* id = dynamic_cast<XDSP3rdPartyParameterID*> (xparameterIDs.getFirst()))
            {
                // Choices are numbered from one while the id counts from zero: 2 decimals are
                // shown as choice 3, and XsetPropertyValue takes 1 off again. The protocol row
                // below works the same way.
                list.XaddProperty (DECIMALS, readOnly, id->XgetNumberOfDecimals() + 1);
                list.XaddProperty (DISPLAY_UNIT, readOnly, id->XgetDSPUnit());
                list.XaddProperty (DESCRIPTION, readOnly, id->XgetDescriptionName());
                list.XaddProperty (DEVICE_IP, readOnly, id->XgetIPAddress());
                list.XaddProperty (PORT, readOnly, id->XgetPort());
                list.XaddProperty (PROTOCOL, readOnly, id->XgetTransport() + 1);
                // The keep-connected row depends on the transport, so changing the protocol also
                // changes which rows the next listing has.
                if (id->XgetTransport() == 0)
                    list.XaddProperty (KEEP_CONNECTED, readOnly, id->XisTCPKeepAlive());
                list.XaddProperty (PERIODIC_READ, readOnly, id->XisPeriodicRead());
            }
            break;

        case XKIND_GENERIC:
        case XKIND_LUA_DRIVER:
        {
            auto* id = dynamic_cast<XDSPGenericParameterID*> (xparameterIDs.getFirst());
            if (id == nullptr)
                break;
            const bool lua = xbindingKind == XKIND_LUA_DRIVER;
            // With several ids the first one supplies decimals and unit for the whole control. A
            // Lua control leaves those two open to ordinary users, a generic one only to a super
            // user.
            if (xparameterIDs.size() > 1)
            {
                list.XaddProperty (DECIMALS, lua ? readOnly : superReadOnly, id->XgetNumberOfDecimals() + 1);
                list.XaddProperty (DISPLAY_UNIT, lua ? readOnly : superReadOnly, id->XgetDSPUnit());
                juce::Array<juce::var> lines;
                // Every id gets a line, in the order of xparameterIDs, because the CONTROL_LIST
                // edit uses the chosen line number directly as an index into that list. Filtering
                // or sorting here would unbind the wrong id.
                for (auto* each : xparameterIDs)
                    lines.add (deviceName (each->XgetDevicePermID()) + " - " + each->XgetDescriptionName());
                list.XaddProperty (CONTROL_LIST, readOnly, lines);
            }
            else if (lua)
            {
                list.XaddProperty (DECIMALS, readOnly, id->XgetNumberOfDecimals() + 1);
                list.XaddProperty (DISPLAY_UNIT, readOnly, id->XgetDSPUnit());
                list.XaddProperty (NON_CONTROLLABLE, readOnly, xnotControllable);
                list.XaddProperty (LUA_UI_OBJECT, readOnly, uiObjectName (*id));
                // The device row is left out when there is no name to show, which includes the
                // case of no project.
                if (const auto name = deviceName (id->XgetDevicePermID()); name.isNotEmpty())
                    list.XaddProperty (DEVICE_NAME, true, name);
            }
            else if (project != nullptr)
            {
                // A single generic id shows its own rows only when there is a project; without
                // one, decimals and unit are left out as well.
                list.XaddProperty (DECIMALS, superReadOnly, id->XgetNumberOfDecimals() + 1);
                list.XaddProperty (DISPLAY_UNIT, superReadOnly, id->XgetDSPUnit());
                list.XaddProperty (DEVICE_NAME, true, deviceName (id->XgetDevicePermID()));
                list.XaddProperty (CONTROL_DESCRIPTION, superReadOnly, xdescription);
                // Inside this block superReadOnly and readOnly are equal, since superUser is known
                // to be true, so the plain flag is enough.
                if (superUser)
                {
                    list.XaddProperty (DEVICE_IP, readOnly, id->XgetIPAddress());
                    list.XaddProperty (PERIODIC_READ, readOnly, id->XisPeriodicRead());
                    list.XaddProperty (NETWORK_DELAY, readOnly, xnetworkDelay);
                    list.XaddProperty (NON_CONTROLLABLE, readOnly, xnotControllable);
                }
            }
            break;
        }

        case XKIND_OWN_DSP:
        {
            auto* id = dynamic_cast<XDSPBernowParameterID*> (xparameterIDs.getFirst());
            // Both are needed: the id gives the numbers and the project turns them into module and
            // parameter names.
            if (id == nullptr || project == nullptr)
                break;
            const int device = id->XgetDevicePermID();
            list.XaddProperty (MODULE_TYPE, true, (int) id->XgetModuleType());
            list.XaddProperty (PARAMETER_NAME, true,
                               project->XgetDeviceParameterName (device, id->XgetModuleID(), id->XgetParameterNumber()) + " ("
                                   + juce::String ((int) id->XgetParameterNumber()) + ")");
            // A preset control describes its first id in separate read-only rows; other controls
            // get one list with a line for each binding.
            if (XisPresetControl())
            {
                list.XaddProperty (DEVICE_NAME, true, deviceName (device));
                list.XaddProperty (MODULE_NAME, true, project->XgetDeviceModuleName (device, id->XgetModuleID()) + " ("
                                                          + juce::String ((int) id->XgetModuleID()) + ")");
                // Channel and aux are stored from zero and shown from one, so a stored channel 0
                // reads as 1.
                list.XaddProperty (CHANNEL, true, (int) id->XgetChannelID() + 1);
                list.XaddProperty (AUX, true, (int) id->XgetAuxID() + 1);
            }
            else
            {
                // One entry per bound parameter: the property panel's list shows each
                // on its own row, with the button that unbinds it.
                juce::Array<juce::var> lines;
                for (auto* each : xparameterIDs)
                    if (dynamic_cast<XDSPBernowParameterID*> (each) != nullptr)
                        lines.add (deviceName (each->XgetDevicePermID()) + " - "
                                   + project->XgetDeviceModuleName (each->XgetDevicePermID(), each->XgetModuleID()) + " ("
                                   + juce::String ((int) each->XgetModuleID()) + ") - Ch " + juce::String ((int) each->XgetChannelID() + 1)
                                   + " Aux " + juce::String ((int) each->XgetAuxID() + 1));
                list.XaddProperty (CONTROL_LIST, readOnly, lines);
            }
            break;
        }

        default:
            break;
    }

    // Unlike readOnly, this leaves out XisEditable: the range and unit rows stay open on a control
    // that is not editable, as long as both flags are set.
    const bool rangeReadOnly = ! flagA || ! flagB;
    list.XaddProperty (SHOW_UNIT, rangeReadOnly, xshowUnit);
    // These three rows show the effective limits and step as text, whereas an edit writes the
    // control's own xmax, xmin or xstep.
    list.XaddProperty (UI_MAX, rangeReadOnly, XgetRawValueText (XgetEffectiveMax()));
    list.XaddProperty (UI_MIN, rangeReadOnly, XgetRawValueText (XgetEffectiveMin()));
    list.XaddProperty (UI_STEP, rangeReadOnly, XgetRawValueText (XgetEffectiveStep()));
    return true;
}

// --- edits ------------------------------------------------------------------------------------------------

bool XControlBaseComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The base class gets the first chance at an edit. What it accepts ends here and does not
    // reach the switch or the XmarkModified call below.
    if (XDragableComponent::XsetPropertyValue (propertyId, value))
        return true;

    // At most one of third and generic is set, because each is tied to a different binding kind.
    // Both are null for the other kinds, and the cases that need an id then return false.
    auto* third = xbindingKind == XKIND_THIRD_PARTY ? dynamic_cast<XDSP3rdPartyParameterID*> (xparameterIDs.getFirst()) : nullptr;
    auto* generic = xbindingKind == XKIND_GENERIC || xbindingKind == XKIND_LUA_DRIVER
                        ? dynamic_cast<XDSPGenericParameterID*> (xparameterIDs.getFirst())
                        : nullptr;
    // The cast gives both branches a common pointer type, which the conditional needs. The result
    // is null exactly when both ids are null, so a non-null range means one of them can be used.
    XDSPDeviceValueRange* range = third != nullptr ? static_cast<XDSPDeviceValueRange*> (third) : generic;
    bool changed = false;

    // A case returns false when the edit does not apply, is invalid or changes nothing; otherwise
    // it breaks out with changed set, so that the end of the function marks the control as
    // modified.
    switch (propertyId)
    {
        case CONTROL_LIST:
        {
            const int line = (int) value;
            // The last remaining id cannot be removed this way, and a line outside the list is
            // refused before it is used as an index.
            if (xparameterIDs.size() <= 1 || line < 0 || line >= xparameterIDs.size())
                return false;
            if (! XremoveDSPParameterID (xparameterIDs[line]))
            {
                warn (REMOVE_FAILED);
                return false;
            }
            // Must follow the removal, which may have cleared xgenericCache. While that pointer is
            // null xhasGenericKind fails, and the integer send path would neither snap nor map a
            // generic control's value.
            XupdateDSPParameterCache();   // the list keeps at least one id
            changed = true;
            break;
        }
        case UI_MAX:
        case UI_MIN:
        case UI_STEP:
        {
            const auto text = value.toString();
            // Checked first because getDoubleValue does not report bad input: "abc" would be read
            // as 0 and "12abc" as 12.
            if (! isDecimalNumber (text))
                return false;
            // The unchecked conversion is needed because a new limit may lie outside the present
            // range. If the upper limit is 100, the checked form would answer a typed 120 with the
            // current value instead.
            const int v = XconvertDisplayToValueUnchecked (text.trim().getDoubleValue());
            if (propertyId == UI_STEP)
            {
                // The step has no order to keep against the limits, so it is stored directly. An
                // equal step leaves changed false and the function ends with false.
                changed = v != xstep;
                xstep = v;
                break;
            }
            // A reference to the limit being edited, so one piece of code compares and stores
            // either of them.
            int& field = propertyId == UI_MAX ? xmax : xmin;
            if (v == field)
                return false;
            // Maximum must stay strictly above minimum: with xmin at 10, a new maximum of 10 is
            // refused and 11 is taken. This also keeps the control span from being empty, which
            // the value maps need as a divisor.
            const bool accepted = propertyId == UI_MAX ? v > xmin : v < xmax;
            if (! accepted)
            {
                warn (propertyId == UI_MAX ? MAX_BELOW_MIN : MIN_ABOVE_MAX);
                return false;
            }
            field = v;
            // Takes no arguments, so the new limit has to be stored before the call.
            XsyncLuaDriverRange();
            changed = true;
            break;
        }
        case SHOW_UNIT:
            if ((bool) value == xshowUnit)
                return false;
            xshowUnit = (bool) value;
            // The unit is part of the stored value text, so the text has to be built again. The
            // flag is set first because xunitText reads it.
            XrefreshValueForms();
            changed = true;
            break;
        case DESCRIPTION:
            if (third == nullptr || value.toString() == third->XgetDescriptionName())
                return false;
            third->XsetDescriptionName (value.toString());
            changed = true;
            break;
        case DEVICE_IP:
        {
            if (third == nullptr && generic == nullptr)
                return false;
            // Both kinds share this check, and an address that cannot be parsed is reported before
            // either id is touched.
            const auto ip = ipOrEmpty (value.toString());
            if (ip.isEmpty())
            {
                warn (INVALID_IP);
                return false;
            }
            if (third != nullptr)
                third->XsetIPAddress (ip);
            else
                generic->XsetIPAddress (ip);
            changed = true;   // an equal address is taken again
            break;
        }
        case PORT:
        {
            if (third == nullptr)
                return false;
            const int port = (int) value;
            // Accepts 1 to 65535. A text without digits converts to 0 and is therefore refused
            // with the same message.
            if (port < 1 || port > 65535)
            {
                warn (INVALID_PORT);
                return false;
            }
            // Compared before the setter runs, since afterwards the two would be equal. An equal
            // port is set again but does not mark the control as modified.
            changed = port != third->XgetPort();
            third->XsetPort (port);
            break;
        }
        case PROTOCOL:
            // Takes the one-based choice back to the transport number: choice 1 is transport 0.
            if (third == nullptr || (int) value - 1 == third->XgetTransport())
                return false;
            third->XsetTransport ((int) value - 1);
            changed = true;
            break;
        case KEEP_CONNECTED:
            if (third == nullptr || (bool) value == third->XisTCPKeepAlive())
                return false;
            third->XsetTCPKeepAlive ((bool) value);
            changed = true;
            break;
        case PERIODIC_READ:
            // Generic ids take this edit only under the generic kind; a Lua driver control shows
            // no such row and falls through to the refusal.
            if (third != nullptr && (bool) value != third->XisPeriodicRead())
                third->XsetPeriodicRead ((bool) value);
            else if (generic != nullptr && xbindingKind == XKIND_GENERIC && (bool) value != generic->XisPeriodicRead())
                generic->XsetPeriodicRead ((bool) value);
            else
                return false;
            changed = true;
            break;
        case DECIMALS:
        {
            bool ignored = false;
            // Choice 1 means no decimals. The out value is not used, so only the setter's answer
            // decides whether the edit is taken.
            if (range == nullptr || ! range->XsetNumberOfDecimals ((int) value - 1, ignored))
                return false;
            changed = true;   // an equal choice is taken again
            break;
        }
        case DISPLAY_UNIT:
        {
            bool unitChanged = false;
            // Two things can stop the edit: the id rejects the unit, or it accepts the text but
            // reports no change.
            if (range == nullptr || ! range->XsetDSPUnit (value.toString(), unitChanged) || ! unitChanged)
                return false;
            // Only the text depends on the unit, so it is rebuilt directly from the current
            // control value, and xtellValueChanged is not called here. A non-null range ensures
            // that generic is set when third is null.
            if (xshowUnit)
                xvalueText = (third != nullptr ? third->XformatValue (xcurrentValue) : generic->XgetDisplayString (xcurrentValue))
                           + range->XgetDSPUnit();
            changed = true;
            break;
        }
        case NETWORK_DELAY:
            if ((int) value == xnetworkDelay)
                return false;
            // Just stored here; xdeliverValue hands it to the proxies with the next value sent.
            xnetworkDelay = (int) value;
            changed = true;
            break;
        case NON_CONTROLLABLE:
            if ((bool) value == xnotControllable)
                return false;
            xnotControllable = (bool) value;
            changed = true;
            break;
        case CONTROL_DESCRIPTION:
            if (generic == nullptr)
                return false;
            xdescription = value.toString();
            changed = true;   // an equal text is taken again
            break;
        case LUA_UI_OBJECT:
        {
            if (generic == nullptr || xbindingKind != XKIND_LUA_DRIVER)
                return false;
            const auto name = value.toString();
            // Key string 0 is overwritten if possible. Only when that fails is a new key string
            // added, where a negative index means failure.
            const bool taken = generic->XsetKeyStringValue (0, name) || generic->XaddKeyStringValue (name) >= 0;
            if (! taken)
                return false;
            generic->XgetPackedID();
            generic->XgetPackedAddress();
            // The object name is one of the id's key strings, so the key set is rebuilt after the
            // change. XremoveDSPParameterID later looks up the entry by the id's key at that time
            // and would miss one stored under an older key.
            XrebuildParameterKeySet();
            changed = true;
            break;
        }
        default:
            return false;
    }

    // Only an equal step or an equal port arrives here with changed still false.
    if (changed)
        XmarkModified (true);
    return changed;
}

// Unbinds one id and marks the control as modified. It does not stop a caller from removing the
// last id; the CONTROL_LIST edit makes that check itself.
bool XControlBaseComponent::XremoveDSPParameterID (XDSPParameterID* id)
{
    // Third-party controls keep their ids, and an id that is not in this control's list is
    // refused.
    if (xbindingKind == XKIND_THIRD_PARTY || id == nullptr || ! xparameterIDs.contains (id))
        return false;
    // Cleared before the removal, which may free the object and leave the cache pointing at
    // nothing valid.
    if (id == xgenericCache)
        xgenericCache = nullptr;
    // The key is worked out from the id, so this has to happen while the id still exists.
    xparameterKeys.removeValue (XgetParameterKey (id));
    xparameterIDs.removeObject (id);
    XmarkModified (true);
    return true;
}

// --- names ---------------------------------------------------------------------------------------------

void XControlBaseComponent::XupdateDisplayName()
{
    // Fills in a name only where none is set, so a name given earlier is kept even if the binding
    // changes later. Controls with several bindings get no generated name.
    if (xdisplayName.isNotEmpty() || xbindingKind != XKIND_OWN_DSP || xparameterIDs.size() != 1)
        return;
    auto* id = dynamic_cast<XDSPBernowParameterID*> (xparameterIDs.getFirst());
    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    if (id == nullptr || project == nullptr)
        return;

    auto name = project->XgetDeviceParameterName (id->XgetDevicePermID(), id->XgetModuleID(), id->XgetParameterNumber());
    const int channel = id->XgetChannelID();
    const int aux = id->XgetAuxID();
    // Channel 255 is handled as having no channel to name. The band is added only for controls
    // marked per output or per frequency: aux 4 gives " Band 5", while aux 255 adds nothing.
    if (channel == 255)
    {
        if (aux != 255 && (xperOutput || xperFrequency))
            name << " Band " << (aux + 1);
    }
    else if (xuseAux && aux != 255)
    {
        // Here channel and aux are read as input and output: channel 0 with aux 2 gives " In 1 Out
        // 3".
        name << " In " << (channel + 1) << " Out " << (aux + 1);
    }
    else
    {
        // Also reached when aux is in use but is 255, so only the channel is named: channel 0
        // gives " Ch 1".
        name << " Ch " << (channel + 1);
    }
    xdisplayName = name;
}

void XControlBaseComponent::XgetParameterDescription (juce::String& text)
{
    // The starting text, which stays for a control without ids and for kinds that have no case
    // below.
    text = XgetUIText (60);
    auto* first = xparameterIDs.getFirst();
    if (first == nullptr)
        return;
    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    const int device = first->XgetDevicePermID();
    // Without a project the name is empty, but the separators below are still written, so the
    // description then starts with " - ".
    const auto deviceName = project != nullptr ? project->XgetChildNameByCompID ((juce::uint16) device) : juce::String();

    switch (xbindingKind)
    {
        case XKIND_OWN_DSP:
        {
            // Without a project the id's own module name and the bare parameter number stand in
            // for the looked-up names.
            const auto module = project != nullptr ? project->XgetDeviceModuleName (device, first->XgetModuleID()) : first->XgetModuleName();
            const auto parameter = project != nullptr
                                       ? project->XgetDeviceParameterName (device, first->XgetModuleID(), first->XgetParameterNumber())
                                       : juce::String ((int) first->XgetParameterNumber());
            text = deviceName + " - " + module + " - " + parameter + "\nCh: " + juce::String ((int) first->XgetChannelID() + 1)
                 + " Aux: " + juce::String ((int) first->XgetAuxID() + 1);
            break;
        }
        case XKIND_CORVINDALE:
        {
            auto* corvindale = dynamic_cast<XDSPCorvindaleParameterID*> (first);
            // If the id is not of the expected class, the path is left empty and the text ends
            // after the separator.
            text = deviceName + " - " + first->XgetModuleName() + " - "
                 + (corvindale != nullptr ? corvindale->XgetControlPath() : juce::String());
            break;
        }
        case XKIND_THIRD_PARTY:
        {
            auto* third = dynamic_cast<XDSP3rdPartyParameterID*> (first);
            // This kind is identified by its network address in place of a device name from the
            // project.
            text = (third != nullptr ? third->XgetIPAddress() : juce::String()) + " - " + first->XgetDescriptionName();
            break;
        }
        case XKIND_GENERIC:
        case XKIND_LUA_DRIVER:
            text = deviceName + " - " + first->XgetDescriptionName();
            break;
        default:
            break;
    }
}

// --- web DSP list --------------------------------------------------------------------------------------

bool XControlBaseComponent::XwriteWebDSPList (juce::OutputStream& out, XParameterPageMap* pageMap)
{
    // No map means there is nothing to list, which counts as success.
    if (pageMap == nullptr)
        return true;
    for (auto* id : xparameterIDs)
    {
        // The lookup key is the hash of a text such as "17:42", made of the physical device id, a
        // colon and the cached packed id. Whatever fills the map has to hash the same text, or no
        // pages are found.
        const int hash = (juce::String (id->XgetDevicePhysicalID()) + ":" + juce::String (id->XgetCachedPackedID())).hashCode();
        auto pages = pageMap->XtakePages (hash);
        if (pages == nullptr)
            continue;   // not on a page, or written for another control already

        // The page numbers are the keys of the map; its values are not used. A hash map does not
        // promise sorted keys, so the PAGE list may come out in any order.
        juce::StringArray indices;
        for (juce::HashMap<int, int>::Iterator page (*pages); page.next();)
            indices.add (juce::String (page.getKey()));

        juce::String line ("<DSP");
        // The device id is written as at least 12 upper-case hex digits, so 1A2B becomes
        // 0x000000001A2B. Only the module name needs escaping, as the other attributes hold
        // numbers. Channel and aux stay zero-based here, unlike in the property rows.
        line << " DEV=\"0x" << juce::String::toHexString (id->XgetDevicePhysicalID()).toUpperCase().paddedLeft ('0', 12) << "\""
             << " NAME=\"" << XUtility::XescapeXMLText (id->XgetModuleName()) << "\""
             << " MT=\"" << (int) id->XgetModuleType() << "\""
             << " MOD=\"" << (int) id->XgetModuleID() << "\""
             << " CH=\"" << (int) id->XgetChannelID() << "\""
             << " AUX=\"" << (int) id->XgetAuxID() << "\""
             << " PARAM=\"" << (int) id->XgetParameterNumber() << "\""
             << " PAGE=\"" << indices.joinIntoString (", ") << "\""
             << " ></DSP>\n";
        XUtility::XwriteStringToStream (out, line);
    }
    return true;
}
