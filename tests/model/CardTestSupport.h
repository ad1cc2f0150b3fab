/*
 * Provides the fixture for testing devices that are assembled from IO cards. CardFixture registers
 * the two XML texts as definitions and RecordingDevice as the class to create, and make then
 * builds a device by id through XBaseObject::XcreateObject. The device text names its cards by
 * their NAME attribute and the enum repeats their ID attributes, so texts and constants have to be
 * changed together. During a test the device notes its card-change calls as text, while slots,
 * times and concat give the actual and expected point layouts as lists of strings.
 */
#pragma once
// A small card library and two card-based devices, and a device class that
// records the card-change calls the project devices receive.
#include "model/ModuleTestSupport.h"
#include "model/XCardConnectivityComponent.h"
#include "text/XLocalisedText.h"

namespace cardtest
{
    using namespace moduletest;

    // Card ids of the library.
    enum : int
    {
        customMaster = 600000, masterA = 600001, ain4 = 600002, aout2 = 600003, logic4 = 600004,
        dante64 = 600005, dante32 = 600006, netLogic = 600007, netVolt = 600008, ain8 = 600009,
    };

    // The entries vary in which attributes they carry. CARD_MODULE_ID is given for AIN4, DANTE_64
    // and NET_LOGIC only, and SUPPORT_RATE is 0, 1 or absent, so tests can pick a card for each
    // case. A new card also needs a constant in the enum above.
    inline const std::string cardLibrary =
        "    <DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\" DESC=\"Custom master\"><IO/></DEFINITION>\n"
        "    <DEFINITION ID=\"600001\" NAME=\"MASTER_A\" DESC=\"Master A\">"
        "<IO G_3_T_4_IN=\"2\" G_3_T_4_IN_0=\"Mic L\" G_3_T_4_OUT=\"2\" G_3_T_5_IN=\"1\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600002\" NAME=\"AIN4\" DESC=\"Analog In 4\" IOFIX=\"TRUE\" CARD_MODULE_ID=\"65512\" NUM_OF_POINTS=\"4\">"
        "<IO G_3_T_4_IN=\"4\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600003\" NAME=\"AOUT2\" DESC=\"Analog Out 2\" SKU=\"AO-2\" IOFIX=\"TRUE\" SUPPORT_RATE=\"0\">"
        "<IO G_3_T_4_OUT=\"2\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600004\" NAME=\"LOGIC4\" DESC=\"Logic 4\" IOFIX=\"TRUE\" SUPPORT_RATE=\"1\">"
        "<IO G_3_T_5_IN=\"2\" G_3_T_5_OUT=\"2\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600005\" NAME=\"DANTE_64\" DESC=\"Dante 64\" CARD_MODULE_ID=\"65526\" NUM_OF_POINTS=\"64\""
        " MIN_NUM_OF_POINTS=\"16\" SUPPORT_RATE=\"0\"><IO G_3_T_2_IN=\"64\" G_3_T_2_OUT=\"64\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600006\" NAME=\"DANTE_32\" DESC=\"Dante 32\" NUM_OF_POINTS=\"32\" MIN_NUM_OF_POINTS=\"8\" SUPPORT_RATE=\"1\">"
        "<IO G_3_T_2_IN=\"32\" G_3_T_2_OUT=\"32\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600007\" NAME=\"NET_LOGIC\" DESC=\"Network logic\" CARD_MODULE_ID=\"65510\" NUM_OF_POINTS=\"16\""
        " MIN_NUM_OF_POINTS=\"4\"><IO G_3_T_3_IN=\"16\" G_3_T_3_OUT=\"16\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600008\" NAME=\"NET_VOLT\" DESC=\"Network voltage\" NUM_OF_POINTS=\"8\"><IO G_3_T_7_IN=\"8\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600009\" NAME=\"AIN8\" DESC=\"Analog In 8\" IOFIX=\"TRUE\"><IO G_3_T_4_IN=\"8\"/></DEFINITION>\n";

    // DEV_A: configurable master, three slots (the first with AIN4 by
    // default), Dante as an option, network cards, analog limits 12 in, 3 out.
    // DEV_FIXED: an unknown master card, two slots (the second naming an
    // unknown card), the Dante card fixed per mode, unknown network cards.
    inline const std::string deviceLibrary =
        "    <DEFINITION ID=\"700700\" NAME=\"DEV_A\" DESC=\"Device A\" MASTER_IO_CARD=\"MASTER_A\" IOCARD_CONFIGURABLE=\"TRUE\""
        " IOCARD_MAX=\"3\" IOCARD_0=\"AIN4\" SLOT_TYPE=\"AIN4 AOUT2 LOGIC4 AIN8\" DANTE_OPTION_AVAILABLE=\"TRUE\""
        " DANTE_TYPE=\"DANTE_64 DANTE_32\" NETWORK_GPIO_AVAILABLE=\"TRUE\" NETWORK_LOGIC_TYPE=\"NET_LOGIC\""
        " NETWORK_VOLTAGE_TYPE=\"NET_VOLT\" MAX_ANALOG_IN=\"12\" MAX_ANALOG_OUT=\"3\"/>\n"
        "    <DEFINITION ID=\"701001\" NAME=\"DEV_FIXED\" DESC=\"Device fixed\" MASTER_IO_CARD=\"NO_SUCH_MASTER\""
        " IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\" IOCARD_1=\"NO_SUCH_CARD\" DANTE_DEFAULT_TYPE=\"DANTE_64 DANTE_32\""
        " NETWORK_GPIO_AVAILABLE=\"TRUE\" NETWORK_LOGIC_TYPE=\"NO_LOGIC\" NETWORK_VOLTAGE_TYPE=\"NO_VOLT\"/>\n";

    constexpr int deviceA = 700700;
    constexpr int deviceFixed = 701001;
    // No entry of deviceLibrary has this id, so it serves for a device whose definition cannot be
    // found. Do not reuse the number for a new device.
    constexpr int deviceWithoutDefinition = 702100;

    class RecordingDevice : public XCardConnectivityComponent
    {
    public:
        // The parent argument is ignored, but the signature has to accept it because the class is
        // registered with a creator taking an XBaseObject. CardFixture::make sets the owner
        // afterwards.
        explicit RecordingDevice (XBaseObject*) { ++alive; }
        ~RecordingDevice() override { --alive; }
        // Goes up in the constructor and down in the destructor, so a test can tell whether a
        // device was deleted. It is static and therefore carries over between tests in one run.
        static inline int alive = 0;
        // The mode a device answers from its construction on.
        static inline int initialMode = 0;
        // Copied once during construction, so a change of initialMode reaches only devices created
        // later. For an existing device, set this member instead.
        int mode = initialMode;
        std::vector<std::string> calls;

        // The base class is initialized first and the test's own tag tables are set on top, so
        // they are in place once initialization ends.
        void XobjectInitialize() override
        {
            XCardConnectivityComponent::XobjectInitialize();
            const auto& t = pointTags();
            XsetTagTables (t.tags[0].data(), t.tags[1].data(), t.tags[2].data(), 21);
        }
        int XgetSampleRateMode() override { return mode; }
        // Slot 0, module 600002 and maximum 4 are noted as "slot 0 600002 4". The base version is
        // not called, so the note is the only effect.
        void XslotCardChanged (int slot, int module, int maximum) override
        {
            calls.push_back ("slot " + std::to_string (slot) + " " + std::to_string (module) + " " + std::to_string (maximum));
        }
        void XdanteCardChanged (int module, int count) override { record ("dante", module, count); }
        void XnetworkLogicCardChanged (int module, int count) override { record ("logic", module, count); }
        void XnetworkControlCardChanged (int module, int count) override { record ("control", module, count); }
        // The start tag is left open, so whatever the base class writes follows directly after the
        // element name. The chain of conditions stops at the first failed write and returns false.
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<DEVICE") && XCardConnectivityComponent::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "</DEVICE>");
        }
        // A card of this id fails to build its points.
        int failingCard = 0;
        bool XbuildCardPoints (XDeviceIOCard* card, int maximum, int slot, int typeIndex, int pointType, int direction,
                               juce::Array<XIO*>& oldPoints, juce::Array<XIO*>& newPoints, int& read, int& write) override
        {
            // Fails before the base class runs, so no points are built and the read and write
            // positions stay as they were. A null card is passed on to the base class.
            if (card != nullptr && card->XgetObjectID() == failingCard)
                return false;
            return XCardConnectivityComponent::XbuildCardPoints (card, maximum, slot, typeIndex, pointType, direction, oldPoints,
                                                                 newPoints, read, write);
        }
        XIO* in (int i) const { return XgetInputPoint (i); }
        XIO* out (int i) const { return XgetOutputPoint (i); }

    private:
        // Uses the same format as the slot calls but without a maximum, for example "logic 600007
        // 16". Calls of all kinds share one list, which keeps their relative order.
        void record (const char* what, int module, int count)
        {
            calls.push_back (std::string (what) + " " + std::to_string (module) + " " + std::to_string (count));
        }
    };

    // "type@slot" of each point of an array.
    inline std::vector<std::string> slots (const XConnectivityComponent& c, bool inputs)
    {
        std::vector<std::string> result;
        const int n = inputs ? c.XgetNumberOfInputs() : c.XgetNumberOfOutputs();
        // Null points are skipped, so the result can be shorter than the number of points. A point
        // of type 4 in slot 1 becomes "4@1".
        for (int i = 0; i < n; ++i)
            if (auto* p = inputs ? c.XgetInputPoint (i) : c.XgetOutputPoint (i))
                result.push_back (std::to_string (p->XgetPointType()) + "@" + std::to_string (p->XgetCardSlot()));
        return result;
    }

    // n copies of a text.
    inline std::vector<std::string> times (int n, const std::string& text)
    {
        // The count must not be negative, since the cast to size_t would turn it into a huge
        // number. Zero gives an empty list.
        return std::vector<std::string> ((size_t) n, text);
    }

    inline std::vector<std::string> concat (std::initializer_list<std::vector<std::string>> parts)
    {
        std::vector<std::string> result;
        for (const auto& p : parts)
            result.insert (result.end(), p.begin(), p.end());
        return result;
    }

    // The registrations and definitions are declared ahead of the document, so they are in place
    // before it is constructed and remain until after it is destroyed.
    struct CardFixture : ::testing::Test
    {
        PointRegistrations points;
        ScopedClassRegistration devices = ScopedClassRegistration::withCreator<RecordingDevice, XBaseObject> (XClassKey::XDorvanDSPDevice);
        ScopedDefinitions definitions { std::map<std::string, std::string> {
            { "BernowIOBoardConf_xml", cardLibrary }, { "BernowDorvanDeviceComponentConf_xml", deviceLibrary } } };
        TestContainer document;

        // The caller owns the device, while the document keeps only a raw pointer to it in
        // children. If creation fails, the test is marked as failed and null is returned, so
        // callers should check before using the result.
        std::unique_ptr<RecordingDevice> make (int id = deviceA, int componentId = 1)
        {
            std::unique_ptr<RecordingDevice> d (dynamic_cast<RecordingDevice*> (XBaseObject::XcreateObject (id, &document)));
            EXPECT_NE (d, nullptr);
            if (d != nullptr)
            {
                d->XsetComponentID ((juce::uint16) componentId);
                d->XsetOwner (&document);
                document.children.push_back (d.get());
            }
            return d;
        }

        // Devices held by the test body are already destroyed at this point, so their raw pointers
        // are dropped before the document goes. initialMode is static and would otherwise carry
        // over into the next test.
        void TearDown() override
        {
            document.children.clear();
            RecordingDevice::initialMode = 0;
        }
    };

    // The text is matched anywhere in a line, not just at its start, and the lines keep their
    // logged order.
    inline std::vector<std::string> linesOf (const LogCapture& log, const char* prefix)
    {
        std::vector<std::string> result;
        for (auto& line : log.lines())
            if (line.find (prefix) != std::string::npos)
                result.push_back (line);
        return result;
    }
}
