/*
 * Lets device record tests set a record up, write it as XML and read the text back. A test can
 * compare the output of saved with a golden string, or pass it through parse and load the element
 * into another record. LimitedStream replaces the normal output when a write has to fail at a
 * chosen point. The values in fill and the text in filledGolden must change together.
 */
#pragma once
#include "core/util/XUtility.h"
#include "records/XDorvanDeviceID.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace recordtest
{
    // A stream that takes a given number of writes and refuses the rest.
    class LimitedStream : public juce::OutputStream
    {
    public:
        explicit LimitedStream (int writesTaken) : left (writesTaken) {}

        // Each call uses up one write whatever its size, so the failure point is a number of
        // calls, not of bytes. With writesTaken 2, two calls are stored and the third returns
        // false.
        bool write (const void* data, size_t size) override
        {
            // Counted before the refusal, so a writer that stops at the first false leaves calls
            // at writesTaken + 1, and a higher number shows that it went on.
            ++calls;
            if (left <= 0)
                return false;
            --left;
            bytes.append (static_cast<const char*> (data), size);
            return true;
        }
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) bytes.size(); }

        int left;
        int calls = 0;
        std::string bytes;
    };

    inline std::string saved (XDeviceID& record)
    {
        juce::MemoryOutputStream out;
        // A failed save is reported but does not end the function, so the caller still gets the
        // text written so far.
        EXPECT_TRUE (record.XsaveXML (out));
        return out.toString().toStdString();
    }

    // The first element of a text, read as the system reads outside XML.
    inline std::unique_ptr<juce::XmlElement> parse (const std::string& text)
    {
        return XUtility::XreadXmlText (juce::String (juce::CharPointer_UTF8 (text.c_str())), "test");
    }

    // The bytes sit in one buffer per thread, which the next call overwrites. Copy or use them
    // before calling again; two pointers kept side by side would both show the later address.
    inline const juce::uint8* bytes4 (juce::uint8 a, juce::uint8 b, juce::uint8 c, juce::uint8 d)
    {
        static thread_local juce::uint8 q[4];
        q[0] = a; q[1] = b; q[2] = c; q[3] = d;
        return q;
    }

    // A main-family record with every field set to something other than its
    // initial value, and texts that need escaping.
    inline void fill (XDorvanDeviceID& r)
    {
        const juce::uint8 mac[6] = { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
        r.XsetDeviceID (0x001A2B3C4D5E);
        r.XsetName ("Rack <A> & \"B\"");
        r.XsetModelName ("DVN-800");
        r.XsetVersion ("3.2.1");
        r.XsetMACAddress (mac);
        r.XsetSubnetMask (bytes4 (255, 255, 255, 0));
        r.XsetIPAddress (bytes4 (192, 168, 1, 20));
        r.XsetGateway (bytes4 (192, 168, 1, 1));
        r.XsetDHCP (false);
        // Set in the order 199, 0, 5, while the golden text lists 0, 5, 199: the output follows
        // the index, not the order of the calls.
        r.XsetPresetHash (199, "c\"3");
        r.XsetPresetHash (0, "a1");
        r.XsetPresetHash (5, "b2");

        r.XsetControlPort (19150);
        r.XsetUpdatePort (19151);
        r.XsetSerialNumber ("SN-1");
        r.XsetLocalPassword ("l<p>");
        r.XsetPassword ("p&w");
        r.XsetMainVersion ("2.1-17");
        r.XsetLastRecalledPreset (12);
        r.XsetUninitialised (1);
        const juce::uint8 dmac1[6] = { 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5 };
        const juce::uint8 dmac2[6] = { 1, 2, 3, 4, 5, 6 };
        r.XsetDanteMACAddress (1, dmac1);
        r.XsetDanteIPAddress (1, bytes4 (10, 0, 0, 5));
        r.XsetDanteGateway (1, bytes4 (10, 0, 0, 1));
        r.XsetDanteSubnetMask (1, bytes4 (255, 0, 0, 0));
        r.XsetDanteDHCP (1, false);
        r.XsetDanteMACAddress (2, dmac2);
        r.XsetDanteIPAddress (2, bytes4 (172, 16, 0, 9));
        r.XsetDanteGateway (2, bytes4 (172, 16, 0, 1));
        r.XsetDanteSubnetMask (2, bytes4 (255, 255, 0, 0));
        r.XsetDanteDHCP (2, true);
        r.XsetDNSAddress (bytes4 (8, 8, 4, 4));
        r.XsetRemote (true);
        r.XsetNTP (true);
        r.XsetTimeZone ("UTC+01:00 'Berlin'");
        r.XsetScheduler (true);
        r.XsetSchedulerHash ("s1");
        r.XsetController (true);
        r.XsetControllerHash ("c1");
        r.XsetProjectHash ("p1");
        r.XsetXTHash ("x1");
        r.XsetNetlistSize (4096);
        r.XsetNetlistHash ("n1");
        // Above 2147483647, so a signed 32-bit size could not hold it.
        r.XsetSchematicSize (4000000000u);
        r.XsetSchematicHash ("h1");
        r.XsetSamplingRate (-96000);
        r.XsetRecoveryModule (true);
        r.XsetUpgrading (true);
        r.XsetInstalledOptions ("1");
        r.XsetEnabledOptions ("1");
        // Slots count from 0 here but from 1 in the attribute names: slot 2 becomes CARD_3 and
        // slot 23 becomes CARD_24. The Dante interface numbers above go into the names unchanged.
        r.XsetSlotCardID (2, 7);
        r.XsetCardType (2, -2);
        r.XsetCardVersion (2, "1.0<b>");
        r.XsetSlotCardID (23, 9);
        r.XsetCardType (23, 4);
        r.XsetCardVersion (23, "2.0");
        r.XsetDanteCardID (5);
        r.XsetDanteCardType (6);
    }

    // The text expected after fill, compared as a whole, so attribute order counts. The values
    // given to XsetLocalPassword and XsetPassword have no attribute here; a save that wrote them
    // would not match.
    inline std::string filledGolden()
    {
        return "\n<DEVICE_DORVAN ID=\"112394521950\" NAME=\"Rack &lt;A&gt; &amp; &quot;B&quot;\""
               " MODEL_NAME=\"DVN-800\" VERSION=\"3.2.1\" MAC=\"00-1A-2B-3C-4D-5E\" IP=\"192.168.1.20\""
               " GATEWAY=\"192.168.1.1\" SUBNET_MASK=\"255.255.255.0\" DHCP=\"0\""
               " PRESET_HASH_0=\"a1\" PRESET_HASH_5=\"b2\" PRESET_HASH_199=\"c&quot;3\""
               " CONTROL_PORT=\"19150\" UPDATE_PORT=\"19151\" SERIAL_NO=\"SN-1\""
               " MAIN_VER=\"2.1-17\" LAST_RECALLED_PRESET=\"12\" UNINIT=\"1\""
               " DANTE_MAC_1=\"A0-B1-C2-D3-E4-F5\" DANTE_IP_1=\"10.0.0.5\" DANTE_GATEWAY_1=\"10.0.0.1\""
               " DANTE_SUBNET_1=\"255.0.0.0\" DANTE_DHCP_1=\"0\""
               " DANTE_MAC_2=\"01-02-03-04-05-06\" DANTE_IP_2=\"172.16.0.9\" DANTE_GATEWAY_2=\"172.16.0.1\""
               " DANTE_SUBNET_2=\"255.255.0.0\" DANTE_DHCP_2=\"1\""
               " DNS_IP=\"8.8.4.4\" REMOTE=\"TRUE\" NTP=\"TRUE\" TIMEZONE=\"UTC+01:00 &apos;Berlin&apos;\""
               " SCHEDULER=\"TRUE\" SCH_HASH=\"s1\" CONTROLLER=\"TRUE\" CTL_HASH=\"c1\" PRJ_HASH=\"p1\" XT_HASH=\"x1\""
               " NETLIST_SIZE=\"4096\" NETLIST_HASH=\"n1\" SCHEMATIC_SIZE=\"4000000000\" SCHEMATIC_HASH=\"h1\""
               " SAMPLING_RATE=\"-96000\" BRELT_RECOVERY=\"TRUE\" UPGRADING=\"TRUE\""
               " INSTALLED_OPTIONS=\"1\" ENABLED_OPTIONS=\"1\""
               " CARD_3=\"7\" CARDTYPE_3=\"-2\" CARD_VER_3=\"1.0&lt;b&gt;\""
               " CARD_24=\"9\" CARDTYPE_24=\"4\" CARD_VER_24=\"2.0\""
               " CARD_DANTE=\"5\" CARD_DANTETYPE=\"6\">\n</DEVICE_DORVAN>";
    }
}
