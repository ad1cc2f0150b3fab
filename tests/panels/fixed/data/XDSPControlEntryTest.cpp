/*
 * Tests one control entry from its XML attributes through to the device value it reaches. An entry
 * is loaded from a DSP_CONTROL element, builds a parameter ID from its fields, and uses that ID to
 * find the proxy holding the parameter's current value. Updating sends a value through that proxy,
 * and saving writes the proxy's value into an element's "V". The helpers build elements and file
 * fake proxies under the ID the entry itself creates, so both sides must agree on the address. The
 * proxy manager is shared by all tests, so whatever a test files there has to be gone again when
 * it ends.
 */
#include "panels/fixed/data/XDSPControlEntry.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "support/FakeClock.h"
#include "support/fakes/FakeDSPProxies.h"
#include <gtest/gtest.h>
#include <memory>

using morixtest::fakes::ScopedFakeDSPProxies;

namespace
{
    // Wider than 32 bits, so an ID cut to an int would fail the comparisons below. It must not be
    // 0, which names no device.
    constexpr juce::int64 kDevice = 0x0000A1B2C3D4E5F6;

    // Sets just the attributes listed. One left out is really absent from the element, which is
    // how the cases reach the entry's defaults.
    std::unique_ptr<juce::XmlElement> control (std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        auto element = std::make_unique<juce::XmlElement> ("DSP_CONTROL");
        for (auto& [name, value] : attributes)
            element->setAttribute (name, value);
        return element;
    }

    // An entry of the equaliser of the document, band 3, P 1.
    std::unique_ptr<juce::XmlElement> eqControl()
    {
        // CH, DEVICE_PERM_ID and RW play no part in the parameter's path; the rest gives
        // "/DSP/PEQ____0/147/0/255/3/1".
        return control ({ { "CH", "2" }, { "DVN_PROC_T", "0" }, { "DSP_TYPE", "1" }, { "MN", "PEQ____0" },
                          { "MID", "147" }, { "DEVICE_PERM_ID", "3" }, { "MT", "0" }, { "C", "255" },
                          { "A", "3" }, { "P", "1" }, { "RW", "TRUE" } });
    }

    // Files a proxy holding the value for the entry's parameter on the
    // device: a maker's proxy of the data type, or (below 0) a plain one.
    // A proxy holding the device's value (read from it, as a shown control's is).
    XDSPProxy* fileFor (ScopedFakeDSPProxies& fakes, XDSPControlEntry& entry, const juce::var& value, int dataType = -1)
    {
        // The ID comes from the entry itself, so the proxy lies where the entry's update and save
        // will look for it.
        std::unique_ptr<XDSPBernowParameterID> id (entry.XcreateParameterIDForDevice (kDevice));
        // The two calls return different proxy types; the casts give the conditional expression
        // one common type.
        XDSPProxy* proxy = dataType >= 0 ? (XDSPProxy*) fakes.addBernow (kDevice, *id, value, dataType)
                                         : (XDSPProxy*) fakes.add (kDevice, *id, value);
        // Without this mark a save would first read from the device instead of writing the value
        // given here.
        proxy->XsetValueReceived();
        return proxy;
    }

    // Makes a binary var, which compares by its bytes, unlike a var holding text or a number.
    juce::var block (std::initializer_list<juce::uint8> bytes)
    {
        juce::MemoryBlock b;
        for (auto byte : bytes)
            b.append (&byte, 1);
        return juce::var (std::move (b));
    }
}

TEST (XDSPControlEntry, ReadsEveryAttributeCutToItsWidth)
{
    // One element and the value expected from each getter after loading it. The element is owned
    // by the case, so it outlives the load.
    struct Case
    {
        const char* name;
        std::unique_ptr<juce::XmlElement> element;
        int ch, procType, dspType; const char* mn; int mid, perm, mt, c, a, p; bool rw;
    };
    // In the "wider" case the 8-bit fields keep the low byte: CH 257 gives 1, MT 265 gives 9, A -1
    // gives 255. The 16-bit MID 70000 gives 70000 - 65536 = 4464, while 65534 still fits. A
    // missing DSP_TYPE reads as 1, but a given 0 stays 0. RW accepts "y" as well as "TRUE".
    Case cases[] = {
        { "equaliser entry", eqControl(), 2, 0, 1, "PEQ____0", 147, 3, 0, 255, 3, 1, true },
        { "nothing given", control ({}), 0, 0, 1, "", 0, 0, 0, 0, 0, 0, false },
        { "wider than the fields",
          control ({ { "CH", "257" }, { "MID", "70000" }, { "DEVICE_PERM_ID", "65534" }, { "C", "256" },
                     { "MT", "265" }, { "A", "-1" }, { "P", "511" }, { "DVN_PROC_T", "258" }, { "DSP_TYPE", "0" },
                     { "RW", "false" } }),
          1, 2, 0, "", 4464, 65534, 9, 0, 255, 255, false },
        { "speaker name store",
          control ({ { "DVN_PROC_T", "1" }, { "MN", "BSTORE_C" }, { "MID", "38" }, { "DEVICE_PERM_ID", "65534" },
                     { "MT", "5" }, { "P", "2" }, { "RW", "y" } }),
          0, 1, 1, "BSTORE_C", 38, 65534, 5, 0, 0, 2, true },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh entry for each case, so no field can be left over from the element before.
        XDSPControlEntry entry;
        ASSERT_TRUE (entry.XloadXML (c.element.get()));
        EXPECT_EQ (entry.XgetChannel(), c.ch);
        EXPECT_EQ (entry.XgetProcessorType(), c.procType);
        EXPECT_EQ (entry.XgetDSPType(), c.dspType);
        EXPECT_EQ (entry.XgetModuleName(), c.mn);
        EXPECT_EQ (entry.XgetModuleID(), c.mid);
        EXPECT_EQ (entry.XgetDevicePermID(), c.perm);
        EXPECT_EQ (entry.XgetMT(), c.mt);
        EXPECT_EQ (entry.XgetC(), c.c);
        EXPECT_EQ (entry.XgetA(), c.a);
        EXPECT_EQ (entry.XgetP(), c.p);
        EXPECT_EQ (entry.XgetRW(), c.rw);
    }
}

TEST (XDSPControlEntry, ANewEntryHoldsZerosAndNoElementIsRefused)
{
    // The constructor leaves the DSP type at 0. The default of 1 belongs to loading an element
    // without DSP_TYPE, so an entry not loaded differs from one loaded from an empty element.
    XDSPControlEntry entry;
    EXPECT_EQ (entry.XgetDSPType(), 0);
    EXPECT_EQ (entry.XgetDeviceID(), 0);
    // A null element is refused with false, and the fields stay as they were.
    EXPECT_FALSE (entry.XloadXML (nullptr));
    EXPECT_EQ (entry.XgetDSPType(), 0);
    std::unique_ptr<XDSPBernowParameterID> id (entry.XcreateParameterID());
    EXPECT_EQ (id->XgetDSPType(), 0);
    EXPECT_EQ (id->XgetTargetPath(), "");   // only DSP type 1 builds a path
}

TEST (XDSPControlEntry, BuildsTheAddressWordAndThePathOfItsParameter)
{
    XDSPControlEntry word;
    // Four different bytes, so that two swapped fields would change the address word.
    auto element = control ({ { "MN", "PEQ____0" }, { "MID", "147" }, { "MT", "9" }, { "C", "255" }, { "A", "3" },
                              { "P", "11" }, { "DEVICE_PERM_ID", "3" } });
    word.XloadXML (element.get());
    std::unique_ptr<XDSPBernowParameterID> wordId (word.XcreateParameterIDForDevice (kDevice));
    // One byte per field, highest first: MT 9, C 255, A 3, P 11 give 09 FF 03 0B.
    EXPECT_EQ (wordId->XgetCachedPackedAddress(), 0x09FF030B);
    EXPECT_EQ (wordId->XgetDevicePhysicalID(), kDevice);
    EXPECT_EQ (wordId->XgetDevicePermID(), 3);
    // Creating an ID for a device also stores that device in the entry, whose device ID was 0
    // until then.
    EXPECT_EQ (word.XgetDeviceID(), kDevice);

    struct Case { std::unique_ptr<juce::XmlElement> element; const char* path; };
    // The processor type picks the first part of the path: 1 gives CTL, 2 gives D_B, and 0 as well
    // as the unlisted 5 give DSP. Then follow MN, MID, MT, C, A and P, with 0 for a missing
    // number.
    Case cases[] = {
        { eqControl(), "/DSP/PEQ____0/147/0/255/3/1" },
        { control ({ { "DVN_PROC_T", "1" }, { "MN", "BSTORE_C" }, { "MID", "38" }, { "MT", "5" }, { "P", "2" } }),
          "/CTL/BSTORE_C/38/5/0/0/2" },
        { control ({ { "DVN_PROC_T", "2" }, { "MN", "CUSTFIR0" }, { "MID", "991" }, { "C", "255" }, { "P", "6" } }),
          "/D_B/CUSTFIR0/991/0/255/0/6" },
        { control ({ { "DVN_PROC_T", "5" }, { "MN", "GAIN___0" }, { "MID", "7" }, { "P", "1" } }),
          "/DSP/GAIN___0/7/0/0/0/1" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        XDSPControlEntry entry;
        entry.XloadXML (c.element.get());
        std::unique_ptr<XDSPBernowParameterID> id (entry.XcreateParameterID());
        EXPECT_EQ (id->XgetTargetPath(), c.path);
        // The packed ID is the 64-bit hash of the path, so entries with the same path get the same
        // key.
        EXPECT_EQ (id->XgetCachedPackedID(), juce::String (c.path).hashCode64());
    }
}

TEST (XDSPControlEntry, EntriesDifferingOnlyInChannelAndRWReachOneProxy)
{
    auto first = eqControl();
    auto second = eqControl();
    // Neither attribute is part of the path, so both entries still build the same ID.
    second->setAttribute ("CH", "6");
    second->setAttribute ("RW", "false");
    XDSPControlEntry a, b;
    a.XloadXML (first.get());
    b.XloadXML (second.get());

    ScopedFakeDSPProxies fakes;
    // Filed for the first entry alone; the second has to find it through its own ID.
    auto* proxy = fileFor (fakes, a, 1);
    std::unique_ptr<XDSPBernowParameterID> idA (a.XcreateParameterIDForDevice (kDevice));
    std::unique_ptr<XDSPBernowParameterID> idB (b.XcreateParameterIDForDevice (kDevice));
    EXPECT_TRUE (idA->XisEqual (idB.get()));
    EXPECT_EQ (XDSPProxyManager::getInstance().XobtainDSPProxy (kDevice, idB.get()), proxy);

    // A value sent through one entry is the other's current value.
    FakeClock clock;
    // The update pauses after sending, and the fake clock takes up that pause.
    EXPECT_TRUE (a.XupdateDeviceValue (kDevice, 9));
    juce::XmlElement saved ("DSP_CONTROL");
    // The second entry has sent nothing itself. It writes 9 because the value lives in the shared
    // proxy, not in the entry.
    EXPECT_TRUE (b.XsaveValueXML (kDevice, &saved));
    EXPECT_EQ (saved.getStringAttribute ("V"), "9");
}

TEST (XDSPControlEntry, SendsOnlyADifferentValueAndPausesAfterIt)
{
    auto element = eqControl();
    XDSPControlEntry entry;
    entry.XloadXML (element.get());

    struct Case { const char* name; juce::var held; juce::var given; bool sent; };
    // Values are compared as juce::var does it, across types: 3, 3.0 and "3" are equal and nothing
    // is sent. Blocks are compared by content, so a separate block with the same bytes counts as
    // unchanged.
    const Case cases[] = {
        { "same integer", juce::var (3), juce::var (3), false },
        { "same number as floating point", juce::var (3), juce::var (3.0), false },
        { "same number as text", juce::var (3), juce::var ("3"), false },
        { "another integer", juce::var (3), juce::var (4), true },
        { "equal byte block", block ({ 1, 2 }), block ({ 1, 2 }), false },
        { "other byte block", block ({ 1, 2 }), block ({ 1, 3 }), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Proxies and clock are new for each case, so the handed values and the slept time count
        // from zero.
        ScopedFakeDSPProxies fakes;
        // Filed without a data type, so it is the plain fake, which records what it is handed.
        auto* proxy = dynamic_cast<morixtest::fakes::FakeDSPProxy*> (fileFor (fakes, entry, c.held));
        FakeClock clock;
        // True also when nothing was sent: the result tells that the parameter was reached, not
        // that its value changed.
        EXPECT_TRUE (entry.XupdateDeviceValue (kDevice, c.given));
        const auto handed = proxy->handedValues();
        ASSERT_EQ (handed.size(), c.sent ? 1u : 0u);
        // One pause of 20 ms follows a sent value; an unchanged value costs no time.
        EXPECT_EQ (clock.totalSleptMs(), c.sent ? 20 : 0);
        if (c.sent)
        {
            EXPECT_FALSE (handed[0].force);
            EXPECT_TRUE (handed[0].value == c.given);
            // The proxy holds the new value at once, so repeating the same update would send
            // nothing.
            EXPECT_TRUE (proxy->XcopyValue() == c.given);
        }
    }
}

TEST (XDSPControlEntry, NoProxyMeansNothingSentAndNoPause)
{
    auto element = eqControl();
    XDSPControlEntry entry;
    entry.XloadXML (element.get());
    FakeClock clock;
    EXPECT_FALSE (entry.XupdateDeviceValue (0, 4));   // device id 0 names no device
    EXPECT_EQ (clock.totalSleptMs(), 0);
    juce::XmlElement saved ("DSP_CONTROL");
    // A failed save must leave the element without "V", so that a reader can tell a missing value
    // from a stored one.
    EXPECT_FALSE (entry.XsaveValueXML (0, &saved));
    EXPECT_FALSE (saved.hasAttribute ("V"));
}

TEST (XDSPControlEntry, WritesTheCurrentValueAsIntegerOrAsHexBytes)
{
    auto element = eqControl();
    XDSPControlEntry entry;
    entry.XloadXML (element.get());

    struct Case { const char* name; juce::var held; int dataType; const char* text; };
    // Data type 4 selects the hex form: two lower-case digits per byte with a space between, so
    // 'a', 'b', 'c' give "61 62 63". Text held under that type is written as its bytes, too. The
    // other proxies here give the value as an integer, so 2.9 becomes "2" and "12abc" becomes
    // "12".
    const Case cases[] = {
        { "integer", juce::var (7), -1, "7" },
        { "negative", juce::var (-12), -1, "-12" },
        { "floating point loses its fraction", juce::var (2.9), -1, "2" },
        { "boolean", juce::var (true), -1, "1" },
        { "text gives its leading integer", juce::var ("12abc"), -1, "12" },
        { "maker's proxy of integers", juce::var (5), 0, "5" },
        { "maker's proxy of texts", juce::var ("34"), 3, "34" },
        { "byte block, one byte", block ({ 0x0A }), 4, "0a" },
        { "byte block of a text", block ({ 'a', 'b', 'c' }), 4, "61 62 63" },
        { "empty byte block", juce::var (juce::MemoryBlock()), 4, "" },
        { "byte block held as text", juce::var ("abc"), 4, "61 62 63" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScopedFakeDSPProxies fakes;
        fileFor (fakes, entry, c.held, c.dataType);
        juce::XmlElement saved ("DSP_CONTROL");
        // Already present before the save, to show that "V" is added behind existing attributes,
        // at index 1.
        saved.setAttribute ("PARAMETER_TYPE", 1);
        // An empty block is a success as well: "V" is written with empty text.
        ASSERT_TRUE (entry.XsaveValueXML (kDevice, &saved));
        EXPECT_EQ (saved.getStringAttribute ("V"), c.text);
        EXPECT_EQ (saved.getAttributeName (1), "V");
    }

    ScopedFakeDSPProxies fakes;
    // A readable value is on file, so the missing element alone makes the save fail.
    fileFor (fakes, entry, 1);
    EXPECT_FALSE (entry.XsaveValueXML (kDevice, nullptr));
}

// A parameter no page has shown: its proxy never received the device's value.
// Its value is read from the device before it is written; a device that does
// not give it leaves the element without "V" (never a made-up 0).
TEST (XDSPControlEntry, WritesAValueNeverReadOnlyAfterReadingItFromTheDevice)
{
    auto element = eqControl();
    XDSPControlEntry entry;
    entry.XloadXML (element.get());
    std::unique_ptr<XDSPBernowParameterID> id (entry.XcreateParameterIDForDevice (kDevice));

    {
        ScopedFakeDSPProxies fakes;
        // Added directly rather than with fileFor, which would mark the value as received and so
        // skip the read under test.
        auto* proxy = fakes.add (kDevice, *id, juce::var());
        proxy->deviceValue = 1000000;
        juce::XmlElement saved ("DSP_CONTROL");
        ASSERT_TRUE (entry.XsaveValueXML (kDevice, &saved));
        EXPECT_EQ (saved.getStringAttribute ("V"), "1000000");
        // The read marks the value as received, so it now counts as the device's own.
        EXPECT_TRUE (proxy->XisValueReceived());
    }
    {
        // A device that gives no value: the read fails.
        struct Unreadable : morixtest::fakes::FakeDSPProxy
        {
            Unreadable() : morixtest::fakes::FakeDSPProxy (juce::var()) {}
            // The read reports failure, and the proxy keeps the void value it was made with.
            bool xDSPRead() override { return false; }
        };
        const auto key = id->XgetPackedID();
        // Filed straight with the manager, which takes ownership; no scoped fake is there to clear
        // it away.
        XDSPProxyManager::getInstance().XfileDSPProxy (kDevice, key, std::make_unique<Unreadable>());
        juce::XmlElement saved ("DSP_CONTROL");
        EXPECT_FALSE (entry.XsaveValueXML (kDevice, &saved));
        EXPECT_FALSE (saved.hasAttribute ("V"));
        // Removed by hand under the same key, as the shared manager would otherwise keep this
        // proxy for later tests.
        XDSPProxyManager::getInstance().XremoveDSPProxy (kDevice, key);
    }
}
