/*
 * Moves a device's identity record into and out of a fixed 1030-byte payload, and reads time and
 * text settings from a second payload of the same size. The identity load and read both give up
 * before touching anything unless the payload is wholly bound, and they share one set of offsets,
 * so a field moved in one has to move in the other. The settings readers have no such gate: each
 * field is read by itself.
 */
#include "protocols/halvorin/XHalvorinCPUDeviceInfoPayloads.h"
#include "core/util/XUtility.h"
#include "records/XHalvorinDeviceID.h"
#include <cstring>

namespace
{
    // A block takes 4 + 4 + 4 + 1 = 13 bytes, so the second starts at 179 + 13 = 192 and ends just
    // before the console application byte at 205.
    constexpr juce::uint32 kDanteBase[2] { 179, 192 };
}

bool XHalvorinCPUDeviceInfoPayload::XloadDeviceInfo (const XHalvorinDeviceID& record)
{
    // Tested before the first write so that a short payload is not left half filled, and so that
    // the pointer memset gets below is not null.
    if (! XisComplete())
        return false;

    xwrite8 (6, record.XgetAnalogBoard()[0]);
    xwrite8 (7, record.XgetAnalogBoard()[1]);
    xwriteText (8, 32, record.XgetModelName());
    xwriteText (40, 16, record.XgetVersion());
    xwriteText (56, 8, record.XgetPassword());
    std::memset (xfield (64, 56), 0, 56);   // the other seven passwords go out as zeros
    xwriteBytes (120, record.XgetMACAddress(), 6);
    xwriteBytes (126, record.XgetIPAddress(), 4);
    xwriteBytes (130, record.XgetGateway(), 4);
    xwriteBytes (134, record.XgetSubnetMask(), 4);
    xwriteText (138, 32, record.XgetName());
    xwrite8 (170, record.XgetDHCP() ? 1 : 0);
    xwrite8 (171, record.XgetLastRecalledPreset());
    xwrite8 (172, record.XgetUninitialised());
    xwrite16 (173, record.XgetBootID());
    xwrite8 (175, record.XgetPanel()[0]);
    xwrite8 (176, record.XgetPanel()[1]);
    xwrite8 (177, record.XgetReportedBytes()[0]);
    xwrite8 (178, record.XgetReportedBytes()[1]);
    for (int n = 1; n <= 2; ++n)
    {
        const auto base = kDanteBase[n - 1];
        xwriteBytes (base, record.XgetDanteIPAddress (n), 4);
        xwriteBytes (base + 4, record.XgetDanteGateway (n), 4);
        xwriteBytes (base + 8, record.XgetDanteSubnetMask (n), 4);
        xwrite8 (base + 12, record.XgetDanteDHCP (n) ? 1 : 0);
    }
    xwrite8 (205, (juce::uint8) record.XgetConsoleApplication());
    xwrite8 (206, record.XgetFirmwareUpgrade() ? 1 : 0xFF);
    return true;
}

bool XHalvorinCPUDeviceInfoPayload::XreadDeviceInfo (XHalvorinDeviceID& record) const
{
    if (! XisComplete())
    {
        XUtility::XwriteLogString (1, "XHalvorinCPUDeviceInfoPayload->XreadDeviceInfo: Device information of "
                                          + juce::String (XgetAvailableBytes()) + " bytes shorter than "
                                          + juce::String (XSIZE) + ". Ignored.");
        return false;
    }

    // The plain indexing below has no bounds check of its own and relies on the test above.
    const auto* p = xdata;
    record.XsetDeviceID (XUtility::XmacAddressToUInt64 (p + 120));
    record.XsetMACAddress (p + 120);
    record.XsetAnalogBoard (p[6], p[7]);
    record.XsetModelName (XUtility::XgetTextFromFixedField (p + 8, 32));
    record.XsetVersion (XUtility::XgetTextFromFixedField (p + 40, 16));
    record.XsetPassword (XUtility::XgetTextFromFixedField (p + 56, 8));
    record.XsetIPAddress (p + 126);
    record.XsetGateway (p + 130);
    record.XsetSubnetMask (p + 134);
    // A broadcast address follows from address and mask, so both are set before this call.
    record.xupdateBroadcastAddress();
    record.XsetName (XUtility::XgetTextFromFixedField (p + 138, 32));
    record.XsetDHCP (p[170] != 0);
    record.XsetLastRecalledPreset (p[171]);
    record.XsetUninitialised (p[172]);
    // High byte first: 0x12 then 0x34 gives 0x1234.
    record.XsetBootID ((juce::uint16) ((p[173] << 8) | p[174]));
    record.XsetPanel (p[175], p[176]);
    record.XsetReportedBytes (p[177], p[178]);
    for (int n = 1; n <= 2; ++n)
    {
        const auto base = kDanteBase[n - 1];
        record.XsetDanteIPAddress (n, p + base);
        record.XsetDanteGateway (n, p + base + 4);
        record.XsetDanteSubnetMask (n, p + base + 8);
        record.XsetDanteDHCP (n, p[base + 12] != 0);
    }
    record.XsetConsoleApplication (p[205]);
    // Compared with 1, not with zero as for DHCP, because "not set" travels as 0xFF and would
    // otherwise count as set.
    const bool upgrade = p[206] == 1;
    record.XsetFirmwareUpgrade (upgrade);
    return upgrade;
}

void XHalvorinCPUDeviceKestumInfoPayload::XreadNTPSetting (bool& ntpOn, juce::String& timeZone) const
{
    juce::uint8 flag = 0;
    // Without the flag byte ntpOn keeps the caller's value; a flag other than 1 turns it off.
    if (xread8 (6, flag))
        ntpOn = flag == 1;
    xreadText (7, 80, timeZone);
}

void XHalvorinCPUDeviceKestumInfoPayload::XreadKestumTexts (juce::String& text1, juce::String& text2, juce::String& text3,
                                                            juce::String& text4, juce::String& text5, juce::String& text6) const
{
    // The fields adjoin, and a short payload can still give the earlier ones: with 200 bytes
    // bound, texts 1 to 4 are read, while text 5 would end at 229 and is left alone.
    xreadText (91, 33, text1);
    xreadText (124, 33, text2);
    xreadText (157, 33, text3);
    xreadText (190, 6, text4);
    xreadText (196, 33, text5);
    xreadText (229, 33, text6);
}
