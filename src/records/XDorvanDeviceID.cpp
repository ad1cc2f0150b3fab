/*
 * Compares, copies and gives bounds-checked access to the identity of one main-family device held
 * in memory. Comparison and copying run in layers: the base record first, then the settings that
 * come with XFamilyDeviceFields, then the fields kept here. Neither picks up a new field by
 * itself, so a field added to the record needs a decision in both XisEqual and XcopyFrom. The
 * Bluetooth, USB and amplifier fields go through xreadingsLock; the other fields are read and
 * written here without it.
 */
#include "records/XDorvanDeviceID.h"
#include <algorithm>

namespace
{
    // The slot accessors ask this before they touch an array: index 23 is the last one accepted,
    // -1 and 24 are turned away.
    bool validSlot (int slotIndex)
    {
        return slotIndex >= 0 && slotIndex < XDorvanDeviceID::XNUM_CARD_SLOTS;
    }

    // What an option text says: "1..." on, anything else off, empty: unchanged.
    void applyOptionText (juce::uint8& option, const juce::String& text)
    {
        // Only the first character counts: "1" and "10" switch the option on, "0" and "TRUE"
        // switch it off. The test for an empty text also keeps text[0] from deciding for an
        // attribute that was not there.
        if (text.isNotEmpty())
            option = text[0] == '1' ? 1 : 0;
    }

    // XgetCardVersion returns a reference, so a rejected index needs a string that outlives the
    // call; a temporary would dangle. The static is built once, on first use, and shared by all
    // callers.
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
    // The cast gives null for a record of another class, which can then not be equal. The base
    // comparison is called by its qualified name, because a plain virtual call would come straight
    // back here.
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

// Takes over the other record in three steps: the base fields, then device settings and readings,
// and last the design state, which keepDesignState holds back. The upgrading flag is not copied
// although xhasSameSettings compares it, so two records can still be unequal after a copy when
// that flag differs.
void XDorvanDeviceID::XcopyFrom (const XDeviceID& other, bool keepDesignState)
{
    XDeviceID::XcopyFrom (other, keepDesignState);

    // A record of another class gives only its base part, already copied above. Copying a record
    // onto itself ends here too, before the same lock would be taken twice.
    const auto* o = dynamic_cast<const XDorvanDeviceID*> (&other);
    if (o == nullptr || o == this)
        return;

    xcontrolPort = o->xcontrolPort;
    xupdatePort = o->xupdatePort;
    xserialNumber = o->xserialNumber;
    xmainVersion = o->xmainVersion;
    // Needs its own line because xcopySettings takes over the device password but not the local
    // one.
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

    {
        // Both records' readings, locked in address order.
        const bool mineFirst = this < o;
        // Two threads may copy A to B and B to A at the same moment. Taking the lock of the lower
        // address first gives both the same order, so they cannot each hold one lock and wait for
        // the other. The block ends right after the copy, which frees both locks before the design
        // state follows.
        const juce::ScopedLock first (mineFirst ? xreadingsLock : o->xreadingsLock);
        const juce::ScopedLock second (mineFirst ? o->xreadingsLock : xreadingsLock);
        xcopyReadings (*o);
    }

    // What was copied above describes the device and is taken over in either case; what follows
    // describes the design stored on it. The base copy was given the same flag for its own part.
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
    // Cuts at the first dash only, so "2.1-17-b" gives "17-b". A version that ends in its only
    // dash gives an empty text, just like one without a dash.
    return xmainVersion.containsChar ('-') ? xmainVersion.fromFirstOccurrenceOf ("-", false, false) : juce::String();
}

bool XDorvanDeviceID::XisSameCardConfiguration (const XDeviceID& other) const
{
    // Narrower than XisEqual: the base record and the settings play no part, so a device whose
    // time zone changed or whose cards report new versions still matches.
    const auto* o = dynamic_cast<const XDorvanDeviceID*> (&other);
    return o != nullptr
        && xdanteCardID == o->xdanteCardID
        && xdanteCardType == o->xdanteCardType
        && xsame (xcardIDs, o->xcardIDs)
        && xsame (xcardTypes, o->xcardTypes);
}

juce::int32 XDorvanDeviceID::XgetSlotCardID (int slotIndex) const
{
    // Zero is also the initial value of a slot, so the caller cannot tell a bad index from a slot
    // that was never filled.
    return validSlot (slotIndex) ? xcardIDs[slotIndex] : 0;
}

void XDorvanDeviceID::XsetSlotCardID (int slotIndex, juce::int32 cardId)
{
    // Sets the id alone. Type and version keep their values, so a slot whose card changes needs
    // all three setters. An id of 0 also keeps the slot out of the saved element, whatever its
    // type and version hold.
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
    // The reference points into the record, so a later XsetCardVersion or XcopyFrom changes the
    // text behind it; take a copy to keep the value.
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
    // The temperature and the write-error count have setters of their own and keep their values
    // here.
    xresources[XDATA_MEMORY_CORE_1] = dataCore1;
    xresources[XDATA_MEMORY_CORE_2] = dataCore2;
    xresources[XPROGRAM_MEMORY_CORE_1] = programCore1;
    xresources[XPROGRAM_MEMORY_CORE_2] = programCore2;
    xresources[XEXTERNAL_MEMORY_CORE_1] = externalCore1;
    xresources[XEXTERNAL_MEMORY_CORE_2] = externalCore2;
}

juce::int32 XDorvanDeviceID::XgetResourceReading (int index) const
{
    // The bound is 8: indexes 0 to 5 are the memory readings, 6 the temperature, 7 the write-error
    // count. XcopyFrom copies XTEMPERATURE + 1, that is 7 values, and so stops just before the
    // error count.
    return index >= 0 && index < XNUM_RESOURCE_READINGS ? xresources[index] : 0;
}

// --- interfaces and other accessors ------------------------------------------------------------

void XDorvanDeviceID::XsetDanteMACAddress (int number, const juce::uint8* mac)
{
    // Reads six bytes, so the caller must supply that many. For a number other than 1 or 2
    // xdanteInterface returns null and mac is not read.
    if (auto* d = xdanteInterface (number))
        std::copy (mac, mac + 6, d->mac);
}

// --- readings (under the readings lock) ----------------------------------------------------------

void XDorvanDeviceID::xcopyReadings (const XDorvanDeviceID& o)
{
    // Takes no lock itself: XcopyFrom holds those of both records across the whole run, so no
    // getter or setter can slip in halfway. A reading added to the class has to be added here, or
    // copies lose it.
    xbluetoothEnabled = o.xbluetoothEnabled;
    xbluetoothName = o.xbluetoothName;
    xbluetoothPairing = o.xbluetoothPairing;
    xbluetoothLED = o.xbluetoothLED;
    xbluetoothConnectionMode = o.xbluetoothConnectionMode;
    xbluetoothProfile = o.xbluetoothProfile;
    xbluetoothPINRequired = o.xbluetoothPINRequired;
    xbluetoothPINCode = o.xbluetoothPINCode;
    xusbEnabled = o.xusbEnabled;
    xusbName = o.xusbName;
    xusbID = o.xusbID;
    xcopyArray (xampTexts, o.xampTexts);
    xcopyArray (xampReadings, o.xampReadings);
}

// These accessors hold the lock for one field at a time. Another thread may write between two
// calls, so a name and a mode read one after the other can belong to different updates.
bool XDorvanDeviceID::XgetBluetoothEnabled() const { const juce::ScopedLock l (xreadingsLock); return xbluetoothEnabled != 0; }
void XDorvanDeviceID::XsetBluetoothEnabled (bool enabled) { const juce::ScopedLock l (xreadingsLock); xbluetoothEnabled = enabled ? 1 : 0; }
// Returned by value: the copy is made before the lock is released, whereas a reference would let
// the caller read the string while another thread replaces it.
juce::String XDorvanDeviceID::XgetBluetoothName() const { const juce::ScopedLock l (xreadingsLock); return xbluetoothName; }
void XDorvanDeviceID::XsetBluetoothName (const juce::String& name) { const juce::ScopedLock l (xreadingsLock); xbluetoothName = name; }
bool XDorvanDeviceID::XgetBluetoothPairing() const { const juce::ScopedLock l (xreadingsLock); return xbluetoothPairing != 0; }
void XDorvanDeviceID::XsetBluetoothPairing (bool enabled) { const juce::ScopedLock l (xreadingsLock); xbluetoothPairing = enabled ? 1 : 0; }
bool XDorvanDeviceID::XgetBluetoothLED() const { const juce::ScopedLock l (xreadingsLock); return xbluetoothLED != 0; }
void XDorvanDeviceID::XsetBluetoothLED (bool enabled) { const juce::ScopedLock l (xreadingsLock); xbluetoothLED = enabled ? 1 : 0; }
juce::int32 XDorvanDeviceID::XgetBluetoothConnectionMode() const { const juce::ScopedLock l (xreadingsLock); return xbluetoothConnectionMode; }
void XDorvanDeviceID::XsetBluetoothConnectionMode (juce::int32 mode) { const juce::ScopedLock l (xreadingsLock); xbluetoothConnectionMode = mode; }
juce::int32 XDorvanDeviceID::XgetBluetoothProfile() const { const juce::ScopedLock l (xreadingsLock); return xbluetoothProfile; }
void XDorvanDeviceID::XsetBluetoothProfile (juce::int32 profile) { const juce::ScopedLock l (xreadingsLock); xbluetoothProfile = profile; }
bool XDorvanDeviceID::XgetBluetoothPINRequired() const { const juce::ScopedLock l (xreadingsLock); return xbluetoothPINRequired != 0; }
void XDorvanDeviceID::XsetBluetoothPINRequired (bool required) { const juce::ScopedLock l (xreadingsLock); xbluetoothPINRequired = required ? 1 : 0; }
juce::String XDorvanDeviceID::XgetBluetoothPINCode() const { const juce::ScopedLock l (xreadingsLock); return xbluetoothPINCode; }
void XDorvanDeviceID::XsetBluetoothPINCode (const juce::String& code) { const juce::ScopedLock l (xreadingsLock); xbluetoothPINCode = code; }

// The USB fields share the lock of the Bluetooth ones, which lets XcopyFrom move all these
// readings under one pair of locks.
bool XDorvanDeviceID::XgetUSBEnabled() const { const juce::ScopedLock l (xreadingsLock); return xusbEnabled != 0; }
void XDorvanDeviceID::XsetUSBEnabled (bool enabled) { const juce::ScopedLock l (xreadingsLock); xusbEnabled = enabled ? 1 : 0; }
juce::String XDorvanDeviceID::XgetUSBName() const { const juce::ScopedLock l (xreadingsLock); return xusbName; }
void XDorvanDeviceID::XsetUSBName (const juce::String& name) { const juce::ScopedLock l (xreadingsLock); xusbName = name; }
juce::int32 XDorvanDeviceID::XgetUSBID() const { const juce::ScopedLock l (xreadingsLock); return xusbID; }
void XDorvanDeviceID::XsetUSBID (juce::int32 id) { const juce::ScopedLock l (xreadingsLock); xusbID = id; }

juce::String XDorvanDeviceID::XgetAmpText (int index) const
{
    const juce::ScopedLock l (xreadingsLock);
    // There are five texts, so index 4 is the last one read.
    return index >= 0 && index < XNUM_AMP_TEXTS ? xampTexts[index] : juce::String();
}

void XDorvanDeviceID::XsetAmpText (int index, const juce::String& text)
{
    const juce::ScopedLock l (xreadingsLock);
    if (index >= 0 && index < XNUM_AMP_TEXTS)
        xampTexts[index] = text;
}

juce::int32 XDorvanDeviceID::XgetAmpReading (int index) const
{
    const juce::ScopedLock l (xreadingsLock);
    // The enumerators count up to 12, so 11, XAMP_START_TEST, is the last valid index. A 0 can be
    // a real reading as well as the answer to a bad index.
    return index >= 0 && index < XNUM_AMP_READINGS ? xampReadings[index] : 0;
}

void XDorvanDeviceID::XsetAmpReading (int index, juce::int32 value)
{
    const juce::ScopedLock l (xreadingsLock);
    if (index >= 0 && index < XNUM_AMP_READINGS)
        xampReadings[index] = value;
}
