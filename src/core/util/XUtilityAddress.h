#pragma once
#include "core/Juce.h"

// IPv4 and MAC address helpers. Reached as XUtility::...
// IPv4 bytes are in the order of the dotted text; MAC bytes in the order of the
// text. As numbers the first byte is the most significant.
struct XUtilityAddress
{
    // Dotted IPv4 text ("192.168.1.20", leading zeros allowed) into 4 bytes.
    // False, with the four bytes zeroed, when the text is no such address.
    static bool XparseIPAddress (const juce::String& text, juce::uint8* address);
    // The parsed address, first byte most significant; 0 when the text does not parse.
    static juce::uint32 XipAddressToUInt32 (const juce::String& text);
    // Dotted text of 4 bytes; empty for none.
    static juce::String XipAddressToString (const juce::uint8* address);
    // Dotted text of a number read most significant byte first.
    static juce::String XuInt32ToIPAddressString (juce::uint32 value);
    // Writes the number most significant byte first; nothing for none.
    static void XwriteUInt32BigEndian (juce::uint32 value, juce::uint8* destination);

    // Six hex pairs separated by ':' or '-' (either, mixed) into 6 bytes; characters
    // after the sixth pair are ignored. False, with the six bytes zeroed, otherwise.
    static bool XparseMACAddress (const juce::String& text, juce::uint8* mac);
    // The 48-bit number of 6 bytes, first byte most significant; 0 for none.
    static juce::uint64 XmacAddressToUInt64 (const juce::uint8* mac);
    // "00-1a-2b-3c-4d-5e"; empty for none.
    static juce::String XmacAddressToString (const juce::uint8* mac);
    // Writes the low 48 bits most significant byte first; nothing for none.
    static void XuInt64ToMACAddress (juce::uint8* mac, juce::uint64 value);

    // --- 4-byte addresses -------------------------------------------------------------
    // Equal bytes; two missing addresses are equal, one missing one is not.
    static bool XareAddressesEqual (const juce::uint8* first, const juce::uint8* second);
    // The address, first byte most significant; 0 for none.
    static juce::uint32 XaddressToUInt32 (const juce::uint8* address);
    // Whether any dotted address of the list lies in the address's subnet under
    // the mask (texts that do not parse are passed over).
    static bool XisInSubnetOfAny (const juce::uint8* address,
                                  const juce::StringArray& dottedAddresses,
                                  const juce::uint8* subnetMask);
    // Whether an address, gateway and subnet mask (4 bytes each) may be sent to a
    // device; on refusal 'message' gets the message text to show.
    static bool XvalidateIPConfiguration (const juce::uint8* address,
                                          const juce::uint8* gateway,
                                          const juce::uint8* subnetMask,
                                          bool dhcp,
                                          juce::String& message);
};
