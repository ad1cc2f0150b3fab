/*
 * Writes and reads the longer field sets of the fixed CPU payloads, starting at offset 6, behind
 * the CPU words. Where a load and a read come as a pair, both repeat the same offsets and widths
 * and must be changed together. No state is kept besides the bound bytes.
 */
#include "protocols/halvorin/XHalvorinCPUPayloads.h"

void XHalvorinCPUFileLoadBeginPayload::XloadFileLoadInfo (const juce::String& path, juce::uint32 size, const juce::String& hash)
{
    xwriteText (6, 120, path);
    xwriteText (126, 32, hash);
    xwrite32 (158, size);
}

// Fields are fetched one by one, so a payload bound for only 158 bytes still gives path and hash
// but leaves size alone.
void XHalvorinCPUFileLoadBeginPayload::XreadFileLoadInfo (juce::String& path, juce::uint32& size, juce::String& hash) const
{
    xreadText (6, 120, path);
    xreadText (126, 32, hash);
    xread32 (158, size);
}

void XHalvorinCPUDeviceTimeZoneSetupPayload::XreadTimeZone (bool& ntpFlag, juce::String& timeZone) const
{
    juce::uint8 flag = 0;
    // Only 1 means on; without the flag byte ntpFlag keeps its value.
    if (xread8 (6, flag))
        ntpFlag = flag == 1;
    xreadText (7, 80, timeZone);
}

void XHalvorinCPUPresetInfoPayload::XloadPresetInfo (juce::uint8 status, const juce::String& text, const juce::String& hash)
{
    xwrite8 (6, status);
    xwriteText (7, 32, text);
    xwriteText (39, 32, hash);
}

void XHalvorinCPUPresetInfoPayload::XreadPresetInfo (juce::uint8& status, juce::String& text, juce::String& hash) const
{
    xread8 (6, status);
    xreadText (7, 32, text);
    xreadText (39, 32, hash);
}

void XHalvorinCPUEthernetInfoPayload::XloadSet (int set, const juce::uint8* ip, const juce::uint8* gateway,
                                                const juce::uint8* subnetMask, bool dhcp)
{
    // Set 3 would start at 45, just past the payload's end.
    if (set < 0 || set > 2)
        return;
    const juce::uint32 base = 6 + 13 * (juce::uint32) set;
    xwriteBytes (base, ip, 4);
    xwriteBytes (base + 4, gateway, 4);
    xwriteBytes (base + 8, subnetMask, 4);
    xwrite8 (base + 12, dhcp ? 1 : 0);
}

void XHalvorinCPUEthernetInfoPayload::XreadSet (int set, juce::uint8* ip, juce::uint8* gateway,
                                                juce::uint8* subnetMask, bool& dhcp) const
{
    if (set < 0 || set > 2)
        return;
    const juce::uint32 base = 6 + 13 * (juce::uint32) set;
    xreadBytes (base, ip, 4);
    xreadBytes (base + 4, gateway, 4);
    xreadBytes (base + 8, subnetMask, 4);
    juce::uint8 flag = 0;
    // Any non-zero byte counts as DHCP on.
    if (xread8 (base + 12, flag))
        dhcp = flag != 0;
}
