// The value path of a control: snapping, the maps between control and device
// values, the delivery to the held proxies or the offline module, values
// taken back from either, and the conversions between values, display
// numbers and texts.
//
// The linear maps keep the widths the devices' own firmware uses: the value's
// offset from the low end in 64 bits, both spans in 32 bits (wrapping), a
// 64-bit product and truncating quotient whose low 32 bits are added to the
// target's low end. An empty source span leaves the value unmapped.
#include "panels/XControlBaseComponent.h"
#include "core/util/XSameValue.h"
#include "core/util/XUtility.h"
#include "definitions/XParameterDefinition.h"
#include "model/XCompilableComponent.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "proxies/XDSPProxy.h"
#include <cmath>
#include <limits>

namespace
{
    void logErrorControlBaseComponentValues (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }

    // Subtracts as unsigned so that a wide range wraps instead of overflowing a signed int:
    // 2147483647 and -1 give -2147483648.
    juce::int32 span32 (int high, int low)
    {
        return (juce::int32) ((juce::uint32) high - (juce::uint32) low);
    }

    // toLow + (value - fromLow) x (toHigh - toLow) / (fromHigh - fromLow) in
    // the widths above; false (value left) when the source span is empty.
    bool mapInDeviceWidths (int value, int fromLow, int fromHigh, int toLow, int toHigh, int& result)
    {
        const juce::int64 fromSpan = span32 (fromHigh, fromLow);
        // The result is left untouched, so callers preset it with the value they want to keep in
        // this case.
        if (fromSpan == 0)
            return false;
        const juce::int64 offset = (juce::int64) value - fromLow;     // |offset| < 2^32
        const juce::int64 product = offset * (juce::int64) span32 (toHigh, toLow);   // |product| < 2^63
        // Truncates toward zero. For example, 25 in 0..100 mapped to -800..0 gives 25 x 800 / 100
        // = 200, hence -600. Because the product stays below 2^63 in size, even a divisor of -1
        // cannot overflow.
        const juce::int64 quotient = product / fromSpan;
        // Added as unsigned, so that a sum beyond the int range wraps around.
        result = (int) (juce::int32) ((juce::uint32) toLow + (juce::uint32) (juce::uint64) quotient);
        return true;
    }

    // Stops at the int limits instead of wrapping: 3000000000 becomes 2147483647.
    int clampToInt (juce::int64 value)
    {
        return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
    }

    // A variant as an integer without undefined conversions of large doubles.
    int toInt (const juce::var& value)
    {
        if (value.isDouble())
        {
            const double d = (double) value;
            // NaN fails both range comparisons below and would reach the cast, whose result is
            // undefined for it.
            if (std::isnan (d))
                return 0;
            if (d >= 2147483647.0)
                return std::numeric_limits<int>::max();
            if (d <= -2147483648.0)
                return std::numeric_limits<int>::min();
            // Within range the fraction is cut off toward zero, so -2.7 gives -2.
            return (int) d;
        }
        // Keeps the low 32 bits, unlike the double branch, which stops at the limits: 4294967301
        // gives 5.
        if (value.isInt64())
            return (int) (juce::int32) (juce::int64) value;
        return (int) value;
    }

    // The type has to match as well, so an integer 1 and a double 1.0 count as different values.
    bool sameVariant (const juce::var& a, const juce::var& b)
    {
        return a.hasSameTypeAs (b) && XsameValue (a, b);
    }
}

bool XControlBaseComponent::xhasDefinitionKind() const
{
    // Both the kind and the cached definition are required. Several functions below test the cache
    // alone and so take the definition path whatever the kind is.
    return (xbindingKind == XKIND_OWN_DSP || xbindingKind == XKIND_CORVINDALE) && xdefinitionCache != nullptr;
}

bool XControlBaseComponent::xhasGenericKind() const
{
    // Guards every use of xgenericCache below: when it is true, the pointer is set.
    return (xbindingKind == XKIND_GENERIC || xbindingKind == XKIND_LUA_DRIVER) && xgenericCache != nullptr;
}

juce::String XControlBaseComponent::xunitText() const
{
    // With the unit switched off this is empty, so callers can append it without a test of their
    // own.
    if (! xshowUnit)
        return {};
    if (xdefinitionCache != nullptr)
        return xdefinitionCache->XgetUnit();
    if (xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr)
        return xthirdPartyCache->XgetDSPUnit();
    if (xhasGenericKind())
        return xgenericCache->XgetDSPUnit();
    return {};
}

// --- sending ------------------------------------------------------------------------------------------

bool XControlBaseComponent::XupdateNetworkDSPValue (int value)
{
    // Works on a control value, not a device value: snap it, compare it, derive the stored forms,
    // then deliver. Kinds without a matching cache skip the snapping.
    int a = value;
    const bool thirdParty = xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr;
    if (xhasDefinitionKind())
        a = xdefinitionCache->XsnapValueToStep (a, xmax, xmin, xstep);
    else if (thirdParty || xhasGenericKind())
        a = XsnapToStep (a, xmax, xmin, xstep);

    // Compared after snapping, so with 20 as the current value any input that snaps to 20 again
    // sends nothing. That still counts as success, and xalwaysSend overrides it.
    if (a == xcurrentValue && ! xalwaysSend)
        return true;

    xcurrentValue = a;
    if (xhasDefinitionKind())
    {
        // For definition kinds the control value is also the device value, so no map is applied.
        xcurrentVariant = a;
        xscaledValue = xdefinitionCache->XgetScaledValue (a);
        xdisplayValue = xdefinitionCache->XgetDisplayValue (a);
        xvalueText = xdefinitionCache->XgetValueText (a) + xunitText();
    }
    else if (thirdParty)
    {
        // Preset with the control value in case the control span is empty. With 0..100 mapped to
        // 0..255, a control value of 50 is sent as 127. The display forms are made from the
        // control value, not from this one.
        int d = a;
        mapInDeviceWidths (a, xmin, xmax, xthirdPartyCache->XgetDSPMin(), xthirdPartyCache->XgetDSPMax(), d);
        xcurrentVariant = d;
        xscaledValue = xdisplayValue = xthirdPartyCache->XconvertToDouble (a);
        xvalueText = xthirdPartyCache->XformatValue (a) + xunitText();
    }
    else if (xhasGenericKind())
    {
        int d = a;
        // An id with a value table does its own mapping; only ids without one use the linear map.
        if (xgenericCache->XgetValueTable() != nullptr)
            d = xgenericCache->XmapControlToDSPValue (xmax, xmin, a);
        else
            mapInDeviceWidths (a, xmin, xmax, xgenericCache->XgetDSPMin(), xgenericCache->XgetDSPMax(), d);
        xcurrentVariant = d;
        xscaledValue = xdisplayValue = xgenericCache->XconvertToDouble (a);
        xvalueText = xgenericCache->XgetDisplayString (a) + xunitText();
    }
    else
    {
        // Without a usable cache only the variant is updated; the display number and the text keep
        // their earlier contents.
        xcurrentVariant = a;
    }

    // Comes last because the delivery takes xcurrentVariant or xcurrentValue from the members set
    // above.
    xdeliverValue (true);
    return true;
}

bool XControlBaseComponent::XupdateNetworkDSPValue (const juce::String& text)
{
    // Compared as text, so "5" equals a stored integer 5 and is not sent again.
    if (text == xcurrentVariant.toString() && ! xalwaysSend)
        return true;
    if (! xhasDefinitionKind() && ! xhasGenericKind())
    {
        logErrorControlBaseComponentValues ("XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter");
        return false;
    }
    xcurrentValue = 0;
    xcurrentVariant = text;
    // A text has no numeric form here, so all number fields are reset to zero.
    xscaledValue = xdisplayValue = 0.0;
    xvalueText = text + xunitText();
    // Linked channels are left out; only the integer overload passes them on.
    xdeliverValue (false);
    return true;
}

bool XControlBaseComponent::XupdateNetworkDSPValue (double value)
{
    if (value == (double) xcurrentVariant && ! xalwaysSend)
        return true;
    if (! xhasDefinitionKind() && ! xhasGenericKind())
    {
        logErrorControlBaseComponentValues ("XControlBaseComponent->XupdateNetworkDSPValue: Double type not supported other than Generic parameter");
        return false;
    }
    xcurrentVariant = value;
    // The variant keeps the full double, with no snapping or mapping, while the integer form is
    // cut off: 2.7 is stored as 2.
    xcurrentValue = toInt (xcurrentVariant);
    xscaledValue = xdisplayValue = value;
    xvalueText = xcurrentVariant.toString() + xunitText();
    xdeliverValue (false);
    return true;
}

bool XControlBaseComponent::XupdateNetworkDSPValue (const juce::MemoryBlock& bytes)
{
    // Null unless the current variant holds binary data, so a change from another type always
    // counts as different.
    const auto* held = xcurrentVariant.getBinaryData();
    // Two empty blocks are equal without comparing their (absent) bytes.
    const bool same = held != nullptr && held->getSize() == bytes.getSize() && (bytes.isEmpty() || *held == bytes);
    if (same && ! xalwaysSend)
        return true;
    // Narrower than the text and double overloads: generic ids do not take binary values.
    if (! xhasDefinitionKind())
    {
        logErrorControlBaseComponentValues ("XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter");
        return false;
    }
    xcurrentValue = 0;
    xcurrentVariant = juce::var (bytes);
    xscaledValue = xdisplayValue = 0.0;
    // Shown as hex digits and without a unit.
    xvalueText = XUtility::XmemoryBlockToHexString (bytes);
    xdeliverValue (false);
    return true;
}

void XControlBaseComponent::xdeliverValue (bool withLinkedChannels)
{
    // Mode 1 sends the device value to the held proxies; mode 0 stores the control value in the
    // offline module. Any other mode is logged and delivers nothing.
    switch (xdataValueMode)
    {
        case 1:
            // Whatever the proxies' state: a proxy keeps the newest value for the device.
            for (auto* proxy : xheldProxies)
                proxy->XupdateNetwork (xcurrentVariant, xalwaysSend, xnetworkDelay);
            if (withLinkedChannels)
                XupdateLinkedChannels (xcurrentVariant, xalwaysSend, xnetworkDelay);
            return;
        case 0:
        {
            if (xboundModule == nullptr)
            {
                logErrorControlBaseComponentValues ("XControlBaseComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode");
                return;
            }
            auto* module = xboundModule;   // a listener may unbind the control
            // The size is read again on each pass, because a listener notified below may change
            // the list while the loop is running.
            for (int i = 0; i < xparameterIDs.size(); ++i)
            {
                // Fetched again for each id, so a change made by a listener in the previous pass
                // is seen.
                auto* preset = module->XgetCurrentValues();
                if (preset == nullptr)
                    continue;
                const int key = XgetParameterKey (xparameterIDs[i]);
                // If the preset does not take the value, this id causes neither a notification nor
                // a modified mark, and the loop goes on with the next one.
                if (! preset->XsetValue (key, juce::var (xcurrentValue)))
                    continue;
                module->XnotifyCurrentValueUpdated (key, false);
                module->XmarkModified (true);
            }
            return;
        }
        default:
            logErrorControlBaseComponentValues ("XControlBaseComponent->XupdateNetworkDSPValue: Invalid Data Value Mode");
            return;
    }
}

// --- taking values ------------------------------------------------------------------------------------

bool XControlBaseComponent::xapplyVariant (const juce::var& value)
{
    // The reverse of the send path: takes a device value, maps it back to a control value and
    // rebuilds the number and text forms, without sending anything. It returns false and changes
    // nothing when there is no usable cache.
    if (xdefinitionCache != nullptr)
    {
        xcurrentVariant = value;
        xcurrentValue = toInt (value);
        xscaledValue = xdefinitionCache->XgetScaledValue (xcurrentValue);
        xdisplayValue = xdefinitionCache->XgetDisplayValue (xcurrentValue);
        xvalueText = xdefinitionCache->XgetValueText (xcurrentValue) + xunitText();
        return true;
    }
    if (xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr)
    {
        xcurrentVariant = value;
        // Preset in case the device span is empty. The map truncates both ways, so a round trip
        // can lose a step: with 0..100 and 0..255, a control value of 50 goes out as 127 and comes
        // back as 49.
        int c = toInt (value);
        mapInDeviceWidths (c, xthirdPartyCache->XgetDSPMin(), xthirdPartyCache->XgetDSPMax(), xmin, xmax, c);
        xcurrentValue = c;
        xscaledValue = xdisplayValue = xthirdPartyCache->XconvertToDouble (c);
        xvalueText = xthirdPartyCache->XformatValue (c) + xunitText();
        return true;
    }
    if (xhasGenericKind())
    {
        xcurrentVariant = value;
        int c = toInt (value);
        // Mirrors the choice in the send path, so that a value is mapped back the same way it was
        // mapped out.
        if (xgenericCache->XgetValueTable() != nullptr)
            c = xgenericCache->XmapDSPToControlValue (xmax, xmin, c);
        else
            mapInDeviceWidths (c, xgenericCache->XgetDSPMin(), xgenericCache->XgetDSPMax(), xmin, xmax, c);
        xcurrentValue = c;
        xscaledValue = xdisplayValue = xgenericCache->XconvertToDouble (c);
        xvalueText = xgenericCache->XgetDisplayString (c) + xunitText();
        return true;
    }
    return false;
}

void XControlBaseComponent::XsetCurrentValue (const juce::var& value)
{
    // The test is on the device value alone. A changed range or unit setting is not noticed here,
    // which is why XrefreshValueForms skips this test.
    if (sameVariant (value, xcurrentVariant))
        return;
    xapplyVariant (value);
    xtellValueChanged();
}

void XControlBaseComponent::XrefreshValueForms()
{
    // A copy, because xapplyVariant takes a reference and writes to xcurrentVariant while still
    // reading its argument.
    const juce::var value (xcurrentVariant);
    xapplyVariant (value);
    xtellValueChanged();
}

// --- conversions --------------------------------------------------------------------------------------

juce::String XControlBaseComponent::XgetMappedValueText (int deviceValue)
{
    // Definition kinds use the same number on both sides, so the value needs no mapping first.
    if (xdefinitionCache != nullptr)
        return XgetRawValueText (deviceValue);
    if (xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr)
    {
        int c = deviceValue;
        mapInDeviceWidths (deviceValue, xthirdPartyCache->XgetDSPMin(), xthirdPartyCache->XgetDSPMax(), xmin, xmax, c);
        const int decimals = xthirdPartyCache->XgetNumberOfDecimals();
        // Only value format 1 with one to three decimals gets a decimal text; other combinations
        // show the plain integer.
        if (xthirdPartyCache->XgetValueFormat() == 1 && decimals >= 1 && decimals <= 3)
            return XDSPDeviceValueRange::XformatDecimals (c, decimals);
        return juce::String (c);
    }
    if (xhasGenericKind())
        return xgenericCache->XgetControlValueText (xmax, xmin, deviceValue);
    return {};
}

double XControlBaseComponent::XgetMappedDisplayValue (int deviceValue)
{
    if (xdefinitionCache != nullptr)
        return xdefinitionCache->XgetDisplayValue (deviceValue);
    if (xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr)
    {
        int c = deviceValue;
        mapInDeviceWidths (deviceValue, xthirdPartyCache->XgetDSPMin(), xthirdPartyCache->XgetDSPMax(), xmin, xmax, c);
        return xthirdPartyCache->XconvertToDouble (c);
    }
    if (xhasGenericKind())
        return xgenericCache->XgetControlValueAsDouble (xmax, xmin, deviceValue);
    // With no usable cache the argument is ignored and the last scaled value is returned.
    return xscaledValue;
}

int XControlBaseComponent::XconvertDisplayToValueUnchecked (double number)
{
    if (xdefinitionCache != nullptr)
        return xdefinitionCache->XgetRawValue (number);
    // The id works in 64 bits here, so a very large number ends at the int limit instead of
    // wrapping to an unrelated value.
    if (xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr)
        return clampToInt (xthirdPartyCache->XconvertFromDouble (number));
    if (xhasGenericKind())
        return clampToInt (xgenericCache->XconvertFromDouble (number));
    // Without a cache the number cannot be converted, so the current value is returned unchanged.
    return xcurrentValue;
}

int XControlBaseComponent::XconvertDisplayToValue (double number)
{
    const int value = XconvertDisplayToValueUnchecked (number);
    const bool withDefinition = xdefinitionCache != nullptr;
    const int low = withDefinition ? XgetEffectiveMin() : xmin;
    const int high = withDefinition ? XgetEffectiveMax() : xmax;
    // A number outside the limits is not moved to the nearest one but dropped in favour of the
    // current value: with 0..100, 120 gives the current value and 100 gives 100.
    return value < low || value > high ? xcurrentValue : value;
}

double XControlBaseComponent::XconvertValueToDisplay (int value)
{
    if (xdefinitionCache != nullptr)
        return xdefinitionCache->XgetDisplayValue (value);
    if (xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr)
        return xthirdPartyCache->XconvertToDouble (value);
    if (xhasGenericKind())
        return xgenericCache->XconvertToDouble (value);
    // Falls back to zero, whereas XgetMappedDisplayValue falls back to the last scaled value.
    return 0.0;
}

juce::var XControlBaseComponent::XsetValueFromDisplay (double number)
{
    // Changes only xcurrentVariant. The control value, display number and text stay as they were,
    // and nothing is sent or announced.
    if (xdefinitionCache != nullptr)
    {
        const int a = xdefinitionCache->XgetRawValue (number);
        // Outside the limits the earlier variant is kept, so the caller gets the old value back.
        if (a >= XgetEffectiveMin() && a <= XgetEffectiveMax())
            xcurrentVariant = a;
    }
    else if (xbindingKind == XKIND_THIRD_PARTY && xthirdPartyCache != nullptr)
    {
        // Only one to four decimals scale the number; with any other count it is rounded as it
        // stands.
        const int decimals = xthirdPartyCache->XgetNumberOfDecimals();
        const double scaled = decimals >= 1 && decimals <= 4 ? number * (double) XParameterDefinition::XgetPowerOfTen (decimals)
                                                             : number;
        const juce::int64 a = XDSPDeviceValueRange::XroundToInt64 (scaled);
        // The 64-bit value may lie far outside the control range: the id maps it in 128 bits.
        xcurrentVariant = span32 (xmax, xmin) == 0 ? clampToInt (a) : xthirdPartyCache->XmapControlToDSPValue (xmax, xmin, a);
    }
    else if (xhasGenericKind())
    {
        xcurrentVariant = xgenericCache->XgetControlValueFromDouble (number, xmax, xmin);
    }
    return xcurrentVariant;
}
