// Module components and card-based devices from outside bytes: the bytes are
// read as a component element and loaded into a module component (counts
// from its definition), a user-defined block (counts per point type) and a
// card-based device (cards named by the file, a master card element). A load
// that succeeds must stay within the point limits; what it writes must read
// back, and after one pass it must read back to the same text. A device's
// copy must have the same points. AddressSanitizer checks the ownership of points,
// links and cards.
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XCardConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XModuleConnectivityComponent.h"
#include "support/ServedLibraries.h"
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace
{
    // Aborting makes the fuzzer stop and keep the input, and unlike assert the check also stays in
    // builds that define NDEBUG.
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    // "P" + point type + "_IN" / "_OUT" / "_INOUT".
    struct Tags
    {
        // Fills both tables for three directions and point types 0 to 20. For example, d = 1 and t
        // = 4 give "P4_OUT".
        Tags()
        {
            // The order fixes the first index: 0 in, 1 out, 2 inout. FuzzPoint indexes by its
            // direction, and the XsetTagTables calls pass the rows in this same order.
            const char* const suffixes[] = { "_IN", "_OUT", "_INOUT" };
            for (int d = 0; d < 3; ++d)
                for (int t = 0; t < 21; ++t)
                {
                    names[d][(size_t) t] = "P" + std::to_string (t) + suffixes[d];
                    // Points into the string stored just above, so that string must not change
                    // afterwards, and a copied Tags would still point into the original's names.
                    tags[d][(size_t) t] = names[d][(size_t) t].c_str();
                }
        }
        std::array<std::string, 21> names[3];
        std::array<const char*, 21> tags[3];
    };

    const Tags& tags()
    {
        // Built on first use and kept until the process ends, so the raw pointers given to
        // XsetTagTables stay valid for as long as a component may hold them.
        static const Tags table;
        return table;
    }

    // One class stands in for all 21 point kinds; the object ID tells an instance which type it
    // is.
    class FuzzPoint : public XIO
    {
    public:
        void XobjectInitialize() override
        {
            XIO::XobjectInitialize();
            // Object ID 280004 gives type 4. The limit keeps an ID outside 280000 to 280020 within
            // the 21 entries of the tag tables.
            xpointType = juce::jlimit (0, 20, XgetObjectID() - 280000);
        }
        // The start tag is written without its closing bracket, because the base class continues
        // inside it. The first failed write ends the chain and returns false, which saved() turns
        // into an abort.
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            const juce::String tag (tags().tags[juce::jlimit (0, 2, xdirection)][(size_t) juce::jlimit (0, 20, xpointType)]);
            return XUtility::XwriteStringToStream (out, "<" + tag) && XIO::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "</" + tag + ">");
        }
    };

    class FuzzModule : public XModuleConnectivityComponent
    {
    public:
        // Static because objects come from the factory, which offers no way to pass the choice in.
        // It is read during XobjectInitialize, so set it before make() and leave it alone during
        // check(), or the reloaded modules would differ in kind from the first.
        static inline bool userDefined = false;
        void XobjectInitialize() override
        {
            XModuleConnectivityComponent::XobjectInitialize();
            XsetUserDefinedCounts (userDefined);
            XsetTagTables (tags().tags[0].data(), tags().tags[1].data(), tags().tags[2].data(), 21);
        }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "<MODULE") && XModuleConnectivityComponent::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "</MODULE>");
        }
    };

    class FuzzDevice : public XCardConnectivityComponent
    {
    public:
        // The parameter is there for XregisterClassWithCreator, which registers this class with an
        // XBaseObject creator; the device ignores it.
        explicit FuzzDevice (XBaseObject*) {}
        void XobjectInitialize() override
        {
            XCardConnectivityComponent::XobjectInitialize();
            XsetTagTables (tags().tags[0].data(), tags().tags[1].data(), tags().tags[2].data(), 21);
        }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "<DEVICE") && XCardConnectivityComponent::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "</DEVICE>");
        }
    };

    const char* const cards =
        "<DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\"><IO/></DEFINITION>"
        "<DEFINITION ID=\"600001\" NAME=\"MASTER\"><IO G_3_T_4_IN=\"2\" G_3_T_4_IN_0=\"Mic\" G_3_T_4_OUT=\"2\" G_3_T_5_IN=\"1\"/></DEFINITION>"
        "<DEFINITION ID=\"600002\" NAME=\"AIN4\" DESC=\"In 4\" IOFIX=\"TRUE\"><IO G_3_T_4_IN=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600003\" NAME=\"AOUT2\" DESC=\"Out 2\" IOFIX=\"TRUE\" SUPPORT_RATE=\"0\"><IO G_3_T_4_OUT=\"2\"/></DEFINITION>"
        "<DEFINITION ID=\"600005\" NAME=\"DANTE\" DESC=\"Dante\" NUM_OF_POINTS=\"64\" MIN_NUM_OF_POINTS=\"16\">"
        "<IO G_3_T_2_IN=\"64\" G_3_T_2_OUT=\"64\"/></DEFINITION>"
        "<DEFINITION ID=\"600007\" NAME=\"NET_LOGIC\" NUM_OF_POINTS=\"16\" MIN_NUM_OF_POINTS=\"4\">"
        "<IO G_3_T_3_IN=\"16\" G_3_T_3_OUT=\"16\"/></DEFINITION>";
    // Refers to cards by their NAME attributes in the table above (MASTER, AIN4, AOUT2, DANTE,
    // NET_LOGIC), so a card renamed there must be renamed here too.
    const char* const devices =
        "<DEFINITION ID=\"700700\" NAME=\"DEV\" MASTER_IO_CARD=\"MASTER\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"3\""
        " IOCARD_0=\"AIN4\" SLOT_TYPE=\"AIN4 AOUT2\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DANTE\""
        " NETWORK_GPIO_AVAILABLE=\"TRUE\" NETWORK_LOGIC_TYPE=\"NET_LOGIC\" NETWORK_VOLTAGE_TYPE=\"NET_LOGIC\"/>";
    const char* const modules =
        "<DEFINITION ID=\"70001\" NAME=\"MOD\"><IO G_0_T_0_IN=\"1\" G_0_T_6_INOUT=\"1\" G_1_T_0_IN=\"1\" G_1_T_0_IN_0=\"In\""
        " G_1_T_2_IN=\"1\" G_2_T_0_OUT=\"2\" G_3_T_1_OUT=\"1\" IN_1=\"TRUE\" IN_4=\"TRUE\" OUT_2=\"TRUE\"/></DEFINITION>";

    void setUp()
    {
        XStartupObjects::XbuildProcessObjects();
        auto& settings = XSystemSettings::XgetSystemSettings();
        settings.logToFile = false;
        XUtility::XsetLogThreshold (0);

        // A failed load aborts at once; otherwise the inputs would run without the definitions
        // that the fuzzed IDs depend on.
        require (morixtest::loadServedLibraries ({ { "BernowIOBoardConf_xml", cards },
                                                   { "BernowDorvanDeviceComponentConf_xml", devices },
                                                   { "BernowContainerConf_xml", modules } }));

        const XClassKey pointKeys[21] = {
            XClassKey::XLocalAudioIO, XClassKey::XLocalLogicIO, XClassKey::XSystemNetworkAudioIO, XClassKey::XSystemNetworkLogicIO,
            XClassKey::XSystemAudioIO, XClassKey::XSystemLogicIO, XClassKey::XLocalControlIO, XClassKey::XSystemNetworkControlIO,
            XClassKey::XSystemControlIO, XClassKey::XSystemEthernetIO, XClassKey::XSystemRS232IO, XClassKey::XSystemRS485IO,
            XClassKey::XSystemPotIO, XClassKey::XSystemDanteConnectionDetailIO, XClassKey::XDSPPhysicalAudioIO,
            XClassKey::XDSPPhysicalLogicIO, XClassKey::XDSPPhysicalControlIO, XClassKey::XCtlLogicIO, XClassKey::XCtlNumericIO,
            XClassKey::XCtlByteStreamIO, XClassKey::XSystemUSBIO,
        };
        // The position in the array plays no part in a point's type, which FuzzPoint works out
        // from its object ID.
        for (auto key : pointKeys)
            XObjectFactory::XregisterClass<FuzzPoint> (key);
        XObjectFactory::XregisterClass<FuzzModule> (XClassKey::XSystemComponent);
        XObjectFactory::XregisterClassWithCreator<FuzzDevice, XBaseObject> (XClassKey::XDorvanDSPDevice);
    }

    juce::String saved (XConnectivityComponent& c)
    {
        juce::MemoryOutputStream out;
        require (c.XsaveXML (out, true, 0, false));
        return out.toString();
    }

    // Gives the caller ownership of a new object for the definition ID. A null object also fails
    // the cast, so both cases end in the abort.
    std::unique_ptr<XConnectivityComponent> make (int id)
    {
        auto* object = XBaseObject::XcreateObject (id, nullptr);
        auto* c = dynamic_cast<XConnectivityComponent*> (object);
        require (c != nullptr);
        return std::unique_ptr<XConnectivityComponent> (c);
    }

    // Needs setUp() to have run. The element is only read, so one parsed input can serve several
    // calls.
    void check (int id, const juce::XmlElement& element)
    {
        auto first = make (id);
        // Arbitrary bytes may rightly be refused, so this is a normal end. Once a load has
        // succeeded, any later failure aborts.
        if (! first->XloadXML (element))
            return;
        // The rebuild never makes more than a file's counts allow.
        require (first->XgetNumberOfInputs() <= 2048 && first->XgetNumberOfOutputs() <= 2048);

        // The text comes from the component's own writer, so failing to parse or load it is an
        // error here, not a bad input.
        const auto reload = [id] (const juce::String& text)
        {
            auto reread = XUtility::XreadXmlText (text, "fuzz");
            require (reread != nullptr);
            auto c = make (id);
            require (c->XloadXML (*reread));
            return saved (*c);
        };
        // The first text may differ from the second, since loading may normalise what the input
        // held. With texts A, B and C from successive passes, only B and C must be equal.
        const auto settled = reload (saved (*first));
        require (reload (settled) == settled);

        // A device's points follow its cards, so a copy has the same points;
        // a module's copy is rebuilt from its counts.
        auto copy = make (id);
        // Cloning runs for modules too, although their counts are not compared, so that
        // AddressSanitizer sees the copy being made and destroyed.
        first->XobjectClone (copy.get(), true);
        if (dynamic_cast<XCardConnectivityComponent*> (first.get()) != nullptr)
        {
            require (copy->XgetNumberOfInputs() == first->XgetNumberOfInputs());
            require (copy->XgetNumberOfOutputs() == first->XgetNumberOfOutputs());
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // The static initialiser runs setUp() on the first input only; later inputs reuse the
    // libraries and registered classes.
    static const bool ready = [] { setUp(); return true; }();
    (void) ready;

    auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;
    // Reset for each input, because the previous one left the flag true.
    FuzzModule::userDefined = false;
    check (70001, *element);
    FuzzModule::userDefined = true;
    // The same element and ID again, now with user-defined counts, so both ways of counting points
    // see the same bytes.
    check (70001, *element);
    check (700700, *element);
    return 0;
}
