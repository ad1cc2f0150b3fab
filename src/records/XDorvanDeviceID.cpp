#include "records/XDorvanDeviceID.h"
#include <algorithm>

namespace
{
    bool validSlot (int slotIndex)
    {
        return slotIndex >= 0 && slotIndex < XDorvanDeviceID::XNUM_CARD_SLOTS;
    }

    // What an option text says: "1..." on, anything else off, empty: unchanged.
    void applyOptionText (juce::uint8& option, const juce::String& text)
    {
        if (text.isNotEmpty())
            option = text[0] == '1' ? 1 : 0;
    }

    const juce::String& emptyText()
    {
        static const juce::String empty;
        return empty;
    }
}

XDorvanDeviceID::XDorvanDeviceID() = default;
XDorvanDeviceID::~XDorvanDeviceID() = default;

// --- equality and copy ------------------------------------------------------------------------

bool XDorvanDeviceID::XisEqual (const XDeviceID& other) const
{
    const auto* o = dynamic_cast<const XDorvanDeviceID*> (&other);
    if (o == nullptr || ! XDeviceID::XisEqual (other))
        return false;

    // Not compared: the local password, the last recalled preset and the
    // uninitialised flag, the clock text, the readings, and the design state.
    return xhasSameSettings (*o, true)
        && xcontrolPort == o->xcontrolPort
        && xupdatePort == o->xupdatePort
        && xserialNumber == o->xserialNumber
        && xmainVersion == o->xmainVersion
        && xremote == o->xremote
        && xinstalledOptions == o->xinstalledOptions
        && xenabledOptions == o->xenabledOptions
        && xsamplingRate == o->xsamplingRate
        && (xrecoveryModule != 0) == (o->xrecoveryModule != 0)
        && xdanteCardID == o->xdanteCardID
        && xdanteCardType == o->xdanteCardType
        && xsame (xcardIDs, o->xcardIDs)
        && xsame (xcardTypes, o->xcardTypes)
        && xsame (xcardVersions, o->xcardVersions);
}

void XDorvanDeviceID::XcopyFrom (const XDeviceID& other, bool keepDesignState)
{
    XDeviceID::XcopyFrom (other, keepDesignState);

    const auto* o = dynamic_cast<const XDorvanDeviceID*> (&other);
    if (o == nullptr || o == this)
        return;

    xcontrolPort = o->xcontrolPort;
    xupdatePort = o->xupdatePort;
    xserialNumber = o->xserialNumber;
    xmainVersion = o->xmainVersion;
    xlocalPassword = o->xlocalPassword;
    xcopySettings (*o);
    xinstalledOptions = o->xinstalledOptions;
    xenabledOptions = o->xenabledOptions;
    xsamplingRate = o->xsamplingRate;
    xrecoveryModule = o->xrecoveryModule;
    xdanteCardID = o->xdanteCardID;
    xdanteCardType = o->xdanteCardType;
    xcopyArray (xcardIDs, o->xcardIDs);
    xcopyArray (xcardVersions, o->xcardVersions);
    xcopyArray (xcardTypes, o->xcardTypes);
    xremote = o->xremote;

    // The six memory readings and the temperature; not the write-error count.
    std::copy (o->xresources, o->xresources + XTEMPERATURE + 1, xresources);

    xbluetoothEnabled = o->xbluetoothEnabled;
    xbluetoothName = o->xbluetoothName;
    xbluetoothPairing = o->xbluetoothPairing;
    xbluetoothLED = o->xbluetoothLED;
    xbluetoothConnectionMode = o->xbluetoothConnectionMode;
    xbluetoothProfile = o->xbluetoothProfile;
    xbluetoothPINRequired = o->xbluetoothPINRequired;
    xbluetoothPINCode = o->xbluetoothPINCode;
    xusbEnabled = o->xusbEnabled;
    xusbName = o->xusbName;
    xusbID = o->xusbID;
    xcopyArray (xampTexts, o->xampTexts);
    xcopyArray (xampReadings, o->xampReadings);

    if (keepDesignState)
        return;

    xcopyDesignSizes (*o);
    xscheduler = o->xscheduler;
    xcontroller = o->xcontroller;
    xschedulerHash = o->xschedulerHash;
    xcontrollerHash = o->xcontrollerHash;
    xprojectHash = o->xprojectHash;
    xxtHash = o->xxtHash;
}

// --- operations --------------------------------------------------------------------------------

void XDorvanDeviceID::XsetInstalledOptions (const juce::String& optionText)
{
    applyOptionText (xinstalledOptions, optionText);
}

void XDorvanDeviceID::XsetEnabledOptions (const juce::String& optionText)
{
    applyOptionText (xenabledOptions, optionText);
}

juce::String XDorvanDeviceID::XgetMainVersionSuffix() const
{
    return xmainVersion.containsChar ('-') ? xmainVersion.fromFirstOccurrenceOf ("-", false, false) : juce::String();
}

bool XDorvanDeviceID::XisSameCardConfiguration (const XDeviceID& other) const
{
    const auto* o = dynamic_cast<const XDorvanDeviceID*> (&other);
    return o != nullptr
        && xdanteCardID == o->xdanteCardID
        && xdanteCardType == o->xdanteCardType
        && xsame (xcardIDs, o->xcardIDs)
        && xsame (xcardTypes, o->xcardTypes);
}

juce::int32 XDorvanDeviceID::XgetSlotCardID (int slotIndex) const
{
    return validSlot (slotIndex) ? xcardIDs[slotIndex] : 0;
}

void XDorvanDeviceID::XsetSlotCardID (int slotIndex, juce::int32 cardId)
{
    if (validSlot (slotIndex))
        xcardIDs[slotIndex] = cardId;
}

juce::int32 XDorvanDeviceID::XgetSlotCardType (int slotIndex) const
{
    return validSlot (slotIndex) ? xcardTypes[slotIndex] : 0;
}

void XDorvanDeviceID::XsetCardType (int slotIndex, juce::int32 cardType)
{
    if (validSlot (slotIndex))
        xcardTypes[slotIndex] = cardType;
}

const juce::String& XDorvanDeviceID::XgetCardVersion (int slotIndex) const
{
    return validSlot (slotIndex) ? xcardVersions[slotIndex] : emptyText();
}

void XDorvanDeviceID::XsetCardVersion (int slotIndex, const juce::String& version)
{
    if (validSlot (slotIndex))
        xcardVersions[slotIndex] = version;
}

void XDorvanDeviceID::XsetResourceReadings (juce::int32 dataCore1, juce::int32 dataCore2, juce::int32 programCore1,
                                            juce::int32 programCore2, juce::int32 externalCore1,
                                            juce::int32 externalCore2)
{
    xresources[XDATA_MEMORY_CORE_1] = dataCore1;
    xresources[XDATA_MEMORY_CORE_2] = dataCore2;
    xresources[XPROGRAM_MEMORY_CORE_1] = programCore1;
    xresources[XPROGRAM_MEMORY_CORE_2] = programCore2;
    xresources[XEXTERNAL_MEMORY_CORE_1] = externalCore1;
    xresources[XEXTERNAL_MEMORY_CORE_2] = externalCore2;
}

juce::int32 XDorvanDeviceID::XgetResourceReading (int index) const
{
    return index >= 0 && index < XNUM_RESOURCE_READINGS ? xresources[index] : 0;
}

// --- interfaces and other accessors ------------------------------------------------------------

void XDorvanDeviceID::XsetDanteMACAddress (int number, const juce::uint8* mac)
{
    if (auto* d = xdanteInterface (number))
        std::copy (mac, mac + 6, d->mac);
}

const juce::String& XDorvanDeviceID::XgetAmpText (int index) const
{
    return index >= 0 && index < XNUM_AMP_TEXTS ? xampTexts[index] : emptyText();
}

void XDorvanDeviceID::XsetAmpText (int index, const juce::String& text)
{
    if (index >= 0 && index < XNUM_AMP_TEXTS)
        xampTexts[index] = text;
}

juce::int32 XDorvanDeviceID::XgetAmpReading (int index) const
{
    return index >= 0 && index < XNUM_AMP_READINGS ? xampReadings[index] : 0;
}

void XDorvanDeviceID::XsetAmpReading (int index, juce::int32 value)
{
    if (index >= 0 && index < XNUM_AMP_READINGS)
        xampReadings[index] = value;
}
