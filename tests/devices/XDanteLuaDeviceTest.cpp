// The Dante devices' control protocols (the generic parameter record, its
// DEV_ATTR elements and the registration of the push) and the Lua-driven
// Dante device (its driver identity in the file, the driver check, the
// retyping to another driver).
#include "DanteDeviceTestSupport.h"
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "devices/XDanteLuaDevice.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "records/XDeviceGenericParameterID.h"
#include "text/XLocalisedText.h"

namespace danteluadevicetest
{

using namespace dantetest;

namespace
{
    // The id alone decides which definition a device gets and which branch of the driver check it
    // takes. official and custom ids are judged by different rules there, and plain lies outside
    // the driver range, so these groups cannot be swapped.
    enum : int { plain = 950002, genericControlled = 950004, luaControlled = 950006, official = 4100000, official2 = 4200000,
                 custom = 4700000, custom2 = 4700001, protocolId = 2000100, otherProtocolId = 2000101 };

    // Builds a definition with two parameters in a fixed order: a text defaulting to Hall and a
    // number defaulting to 7. The tests address them by index 0 and 1. The name goes into the XML
    // unescaped, so it must already be valid attribute text.
    juce::String protocolText (int id, const juce::String& name)
    {
        return "<DEFINITION ID=\"" + juce::String (id) + "\" NAME=\"" + name + "\" DESC=\"" + name
               + "\" MANUFACTURER=\"Acme\" TRANSPORT=\"0\" REMOTE_PORT=\"45000\">"
                 "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"Zone\" DEFAULT=\"Hall\"/>"
                 "<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"8\" NAME=\"Unit\" DEFAULT=\"7\"/></DEFINITION>";
    }

    // Holds the entities in escaped form, so parsing gives "Maker & Co" and "Desk <1>" and the
    // writer has to escape them again. SIGN is left out because each definition using these texts
    // adds its own.
    const juce::String driverTexts = "MANUFACTURER=\"Maker &amp; Co\" AUTHOR=\"Ann\" C_DATE=\"2024-01-02\" DESC=\"Desk &lt;1&gt;\"";

    // The attributes are spliced in directly behind NAME="D", so a non-empty text must begin with
    // a space. Callers dereference the result within the same expression, which keeps the
    // temporary element alive until the load has returned.
    std::unique_ptr<juce::XmlElement> element (const juce::String& attributes)
    {
        return XUtility::XreadXmlText ("<DANTE_DEVICE NAME=\"D\"" + attributes + "/>", "test");
    }
}

class DanteLuaDeviceTest : public PanelDeviceTest
{
protected:
    void TearDown() override
    {
        // The service is a shared instance, so an address registered by one test would still be
        // held in the next and its push could be refused. The instance may be null, hence the
        // test.
        if (auto* service = XGenericDSPService::getInstance())
            service->XresetGenericProtocolProcessing();
        // Drops the driver registrations together with their manager, before the base class takes
        // down what it set up.
        XLuaDeviceDriverManager::XdeleteInstance();
        PanelDeviceTest::TearDown();
    }

    // The attributes after the card-based ones.
    static std::string ownAttributes (XDanteLuaDevice& device)
    {
        // Writes the attributes twice, with the full writer and with the base writer, and cuts the
        // base text's length off the front. This relies on the derived writer putting out the base
        // attributes first and unchanged.
        juce::MemoryOutputStream all, base;
        EXPECT_TRUE (device.XwriteXMLAttributes (all, 0, false));
        // The qualified name bypasses the override; a plain call would write the full text again
        // and leave nothing after the cut.
        EXPECT_TRUE (device.XDanteDevice::XwriteXMLAttributes (base, 0, false));
        return all.toString().substring (base.toString().length()).toStdString();
    }

    // Composes the driver details expected in a failed check's message. The labels come from the
    // same text table as the message itself, and there is no newline at the end, because the
    // official driver's message continues directly behind the date.
    static juce::String driverLines (const juce::String& description, const juce::String& maker, const juce::String& author,
                                     const juce::String& date)
    {
        return "      - " + XgetUIText (405) + description + "\n      - " + XgetUIText (24) + maker + "\n      - " + XgetUIText (401)
               + author + "\n      - " + XgetUIText (935) + date;
    }

    // Returns the error text of one push and hands the push's verdict back through result. The
    // text starts empty on each call, so nothing from an earlier push can leak into a comparison.
    // Read result in a later statement than the call.
    static juce::String pushed (XDanteDevice& device, bool& result)
    {
        juce::Array<XProjectPhysicalDeviceInterface*> devices;
        juce::String errorText;
        result = device.XpushDeviceDesign (devices, 0, 1, errorText);
        return errorText;
    }
};

TEST_F (DanteLuaDeviceTest, TheGenericRecordIsMadeOnFirstUseSavedAfterTheBodyAndRestored)
{
    auto device = make<XDanteDevice> (genericControlled, "Projector");
    ASSERT_NE (device, nullptr);
    // No protocol definition yet: none, and the next call tries again.
    EXPECT_EQ (device->XgetDeviceGenericParameterID(), nullptr);
    EXPECT_EQ (device->XgetControlProtocolData(), nullptr);
    // Added after the device exists and has already answered null twice, which shows that the
    // failed lookup was not remembered.
    addProtocol (protocolId, protocolText (protocolId, "P_DEV"));
    auto* record = device->XgetDeviceGenericParameterID();
    ASSERT_NE (record, nullptr);
    // The same pointer must come back, since a record made anew on each call would lose the values
    // set in it.
    EXPECT_EQ (device->XgetDeviceGenericParameterID(), record);
    ASSERT_EQ (record->XgetValueCount(), 2);
    EXPECT_EQ (record->XgetValueText (0), "Hall");
    EXPECT_EQ (record->XgetValueText (1), "7");
    // The cast is unchecked at run time, so the array type named here must match exactly what the
    // device hands out.
    auto* data = static_cast<juce::Array<XGenericParamDefinition*>*> (device->XgetControlProtocolData());
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (data->size(), 2);

    // The ampersand and the quotes force the value through escaping on saving and back through
    // parsing on loading.
    ASSERT_TRUE (record->XsetStringValue (0, "Stage & \"Left\""));
    const auto text = juce::String (written ([&] (juce::OutputStream& out) { return device->XsaveXML (out, true, 0, false); }));
    const int attr = text.indexOf ("\n<DEV_ATTR ");
    // The element must start behind the first '>', that is, after the device's start tag has
    // closed. If it were missing, attr would be -1 and the comparison would fail too.
    EXPECT_GT (attr, text.indexOfChar ('>')) << text;
    EXPECT_TRUE (text.startsWith ("\n<DANTE_DEVICE "));
    EXPECT_TRUE (text.endsWith ("> </DEV_ATTR>\n</DANTE_DEVICE>")) << text;
    const auto parsed = XUtility::XreadXmlText (text, "saved");
    ASSERT_NE (parsed, nullptr);

    auto loaded = make<XDanteDevice> (genericControlled, "Loaded");
    // Loading happens before this device has been asked for its record, so the load itself has to
    // provide for the saved values.
    ASSERT_TRUE (loaded->XloadXML (*parsed));
    ASSERT_NE (loaded->XgetDeviceGenericParameterID(), nullptr);
    EXPECT_EQ (loaded->XgetDeviceGenericParameterID()->XgetValueText (0), "Stage & \"Left\"");
    EXPECT_EQ (loaded->XgetDeviceGenericParameterID()->XgetValueText (1), "7");

    // A Lua driver's device parameters give the record of a Lua-controlled device.
    addDriver (official, "DESC=\"Official\"><DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"8\" NAME=\"Port\" DEFAULT=\"23\"/></DEFINITION");
    auto lua = make<XDanteDevice> (luaControlled, "Lua");
    // The first value is 23, the default from the driver definition. Had the record come from the
    // protocol added earlier, it would be Hall.
    ASSERT_NE (lua->XgetDeviceGenericParameterID(), nullptr);
    EXPECT_EQ (lua->XgetDeviceGenericParameterID()->XgetValueText (0), "23");
}

TEST_F (DanteLuaDeviceTest, AnElementWithoutSavedValuesKeepsTheProtocolDefaults)
{
    addProtocol (protocolId, protocolText (protocolId, "P_DEV"));
    // Pairs the raw child elements with the complete list of values expected after loading, so a
    // wrong count fails as well as a wrong value.
    struct Case
    {
        const char* children;
        std::vector<std::string> values;
    };
    const Case cases[] {
        // Never set, so never saved: the defaults stay, and stay changeable.
        { "", { "Hall", "7" } },
        { "<DEV_ATTR T=\"12\" V=\"Pit\"/><DEV_ATTR T=\"8\" V=\"9\"/>", { "Pit", "9" } },
        // Saved values are the device's, however many there are.
        { "<DEV_ATTR T=\"12\" V=\"Pit\"/>", { "Pit" } },
    };
    for (const auto& c : cases)
    {
        const auto text = juce::String ("<DANTE_DEVICE NAME=\"D\">") + c.children + "</DANTE_DEVICE>";
        const auto parsed = XUtility::XreadXmlText (text, "saved");
        ASSERT_NE (parsed, nullptr) << text;
        // A new device for each case, so that no record or value carries over from the case
        // before.
        auto loaded = make<XDanteDevice> (genericControlled, "Loaded");
        ASSERT_TRUE (loaded->XloadXML (*parsed)) << text;
        auto* record = loaded->XgetDeviceGenericParameterID();
        ASSERT_NE (record, nullptr) << text;
        std::vector<std::string> values;
        for (int i = 0; i < record->XgetValueCount(); ++i)
            values.push_back (record->XgetValueText (i).toStdString());
        EXPECT_EQ (values, c.values) << text;
        // Index 1 exists only where two values are expected. There the number is changed to 3,
        // from the default 7 in the first case and from the loaded 9 in the second, to show that
        // the record stays writable after a load.
        if (c.values.size() == 2)
        {
            EXPECT_TRUE (record->XsetInt32Value (1, 3)) << text;
            EXPECT_EQ (record->XgetValueText (1), "3") << text;
        }
    }
}

TEST_F (DanteLuaDeviceTest, ThePushRegistersTheProtocolForTheControlIP)
{
    addProtocol (protocolId, protocolText (protocolId, "P_DEV"));
    // Needed for the conflict further down, where a second device claims the same address under
    // this protocol.
    addProtocol (otherProtocolId, protocolText (otherProtocolId, "P_OTHER"));
    auto* service = XGenericDSPService::getInstance();
    ASSERT_NE (service, nullptr);
    // The service is shared, so the test compares against this starting count instead of assuming
    // zero.
    const int before = service->XgetNumRegisteredProtocols();

    bool result = false;
    auto device = make<XDanteDevice> (genericControlled, "Projector");
    // No control IP: nothing to register.
    EXPECT_EQ (pushed (*device, result), "");
    EXPECT_TRUE (result);
    EXPECT_EQ (service->XgetNumRegisteredProtocols(), before);

    ASSERT_TRUE (device->XsetControlIP ("127.0.0.1"));
    EXPECT_EQ (pushed (*device, result), "");
    EXPECT_TRUE (result);
    EXPECT_EQ (service->XgetNumRegisteredProtocols(), before + 1);

    // A device that is not control-mapped registers nothing.
    auto free = make<XDanteDevice> (plain, "Free");
    // It has a control address like the first device, so a missing address cannot be the reason
    // why nothing is registered.
    ASSERT_TRUE (free->XsetControlIP ("127.0.0.1"));
    EXPECT_EQ (pushed (*free, result), "");
    EXPECT_TRUE (result);

    // Another protocol for the same address: refused with the service's message.
    auto other = make<XDanteDevice> (genericControlled, "Second");
    ASSERT_TRUE (other->XsetControlIP ("127.0.0.1"));
    auto* definition = other->XgetDorvanDefinition();
    ASSERT_NE (definition, nullptr);
    // Changes the definition in place: the second device now asks for otherProtocolId at an
    // address that the first device registered under protocolId.
    definition->XsetCtlProtocolID (otherProtocolId);
    EXPECT_EQ (pushed (*other, result), XgetMessageText (236) + "127.0.0.1\n");
    EXPECT_FALSE (result);
    // Puts the id back, because the device only hands out a pointer to the definition and the
    // change would otherwise stay in it.
    definition->XsetCtlProtocolID (protocolId);

    // A Lua driver goes to the driver registry; an address held already is refused.
    addDriver (official, "DESC=\"Official\"");
    auto lua = make<XDanteDevice> (luaControlled, "Lua");
    // A different address from the one above, so the earlier protocol registration plays no part
    // in this result.
    ASSERT_TRUE (lua->XsetControlIP ("127.0.0.2"));
    EXPECT_EQ (pushed (*lua, result), "");
    EXPECT_TRUE (result);
    ASSERT_NE (XLuaDeviceDriverManager::getInstance()->XgetDeviceDriverProcessor ("127.0.0.2"), nullptr);
    // The same device is refused on its second push: what counts is that the address is held, not
    // who holds it.
    EXPECT_EQ (pushed (*lua, result), "Device Driver already registered for IP address : 127.0.0.2\n");
    EXPECT_FALSE (result);
}

TEST_F (DanteLuaDeviceTest, TheDriverIdentityIsWrittenFromTheDefinitionAndTheSignEscaped)
{
    // The official definition carries a sign on purpose: the expected text below has no LUA_SIGN,
    // so the sign is left out for official drivers even when one is there.
    addDriver (official2, driverTexts + " SIGN=\"official-sign\"");
    addDriver (custom, driverTexts + " SIGN=\"a&amp;b&quot;c\"");

    auto officialDevice = make<XDanteLuaDevice> (official2, "Official");
    ASSERT_NE (officialDevice, nullptr);
    EXPECT_EQ (ownAttributes (*officialDevice),
               " LUA_MANF=\"Maker &amp; Co\" LUA_AUTHOR=\"Ann\" LUA_CDATE=\"2024-01-02\" LUA_DESC=\"Desk &lt;1&gt;\"");
    // The getter gives plain text; escaping takes place in the writer.
    EXPECT_EQ (officialDevice->XgetLuaManufacturer(), "Maker & Co");

    // A custom driver adds the definition's signature, whatever the device read.
    auto customDevice = make<XDanteLuaDevice> (custom, "Custom");
    // Loads a sign and a maker that differ from the definition's, so the output shows which source
    // wins: "Old" must not appear in it.
    ASSERT_TRUE (customDevice->XloadXMLAttribute (*element (" LUA_SIGN=\"own\" LUA_MANF=\"Old\"")));
    EXPECT_EQ (customDevice->XgetLuaSign(), "own");
    EXPECT_EQ (ownAttributes (*customDevice), " LUA_MANF=\"Maker &amp; Co\" LUA_AUTHOR=\"Ann\" LUA_CDATE=\"2024-01-02\""
                                              " LUA_DESC=\"Desk &lt;1&gt;\" LUA_SIGN=\"a&amp;b&quot;c\"");
    // Writing put the definition's sign into the output but left the one the device had read
    // untouched. The driver check depends on that sign to find a driver.
    EXPECT_EQ (customDevice->XgetLuaSign(), "own");
    const auto text = juce::String (written ([&] (juce::OutputStream& out) { return customDevice->XsaveXML (out, true, 0, false); }));
    // Parsing the whole saved element proves that the quote inside the sign did not end the
    // attribute early.
    const auto parsed = XUtility::XreadXmlText (text, "saved");
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("LUA_SIGN"), "a&b\"c");

    // Without a driver definition none of the five, even when read from the file.
    auto orphan = make<XDanteLuaDevice> (custom2, "Orphan");
    ASSERT_TRUE (orphan->XloadXMLAttribute (*element (" LUA_SIGN=\"s\" LUA_MANF=\"M\" LUA_DESC=\"D\" LUA_AUTHOR=\"A\" LUA_CDATE=\"C\"")));
    EXPECT_EQ (orphan->XgetLuaDescription(), "D");
    // The device still holds the values it read, as the description shows, yet writes none of
    // them, because no driver was added for custom2 in this test.
    EXPECT_EQ (ownAttributes (*orphan), "");
}

TEST_F (DanteLuaDeviceTest, TheDriverCheckFindsCustomDriversBySignAndWantsOfficialOnesInstalled)
{
    addDriver (custom, "SIGN=\"sig-own\"");
    addDriver (custom2, "SIGN=\"sig-other\"");
    // Starts with a space, as element requires, and has no sign, so each custom case below can
    // append its own.
    const auto attributes = " LUA_MANF=\"M\" LUA_DESC=\"D\" LUA_AUTHOR=\"A\" LUA_CDATE=\"C\"";
    auto device = make<XDanteLuaDevice> (custom, "Custom");
    int id = -1;
    bool changed = true;
    juce::String message;

    ASSERT_TRUE (device->XloadXMLAttribute (*element (juce::String (attributes) + " LUA_SIGN=\"sig-other\"")));
    // The device is custom but its sign belongs to custom2, so the check reports that id and sets
    // changed. It only reports: the device keeps its own id, which is why the next case gives
    // changed as false.
    EXPECT_TRUE (device->XcheckValidCustomLuaDriver (id, changed, message));
    EXPECT_EQ (id, custom2);
    EXPECT_TRUE (changed);

    ASSERT_TRUE (device->XloadXMLAttribute (*element (juce::String (attributes) + " LUA_SIGN=\"sig-own\"")));
    EXPECT_TRUE (device->XcheckValidCustomLuaDriver (id, changed, message));
    EXPECT_EQ (id, custom);
    EXPECT_FALSE (changed);
    EXPECT_EQ (message, "");

    ASSERT_TRUE (device->XloadXMLAttribute (*element (juce::String (attributes) + " LUA_SIGN=\"unknown\"")));
    EXPECT_FALSE (device->XcheckValidCustomLuaDriver (id, changed, message));
    EXPECT_EQ (id, 0);
    // The number in the message is the device's own id, while id itself is reset to 0. The details
    // are the ones read from the device's element, as no driver was found to supply any.
    EXPECT_EQ (message, XgetMessageText (467) + "4700000\n" + driverLines ("D", "M", "A", "C"));

    // An official driver must be installed (its file in the driver cache).
    auto officialDevice = make<XDanteLuaDevice> (official, "Official");
    ASSERT_TRUE (officialDevice->XloadXMLAttribute (*element (attributes)));
    // Emptied so that the exact comparison below sees this check's text alone.
    message = {};
    EXPECT_FALSE (officialDevice->XcheckValidCustomLuaDriver (id, changed, message));
    const auto expected = XgetMessageText (466) + "4100000\n" + driverLines ("D", "M", "A", "C") + XgetMessageText (468);
    EXPECT_EQ (message, expected);
    EXPECT_TRUE (message.endsWith ("Double click on it to install it."));
    addDriver (official, "SIGN=\"x\"");   // definition, but no file
    EXPECT_FALSE (officialDevice->XcheckValidCustomLuaDriver (id, changed, message));
    // The file must be in place before the definition is added again, since its presence is
    // noticed at that point. The earlier failure shows that a definition alone does not count as
    // installed.
    writeTypedFile (juce::File (XLuaDeviceDriverDefinition::XgetDriverFilePath (official)), 15, "");
    addDriver (official, "SIGN=\"x\"");   // read again: the file is found
    message = {};
    EXPECT_TRUE (officialDevice->XcheckValidCustomLuaDriver (id, changed, message));
    // Success gives 0 for an official driver, unlike the custom case, which gives the id found.
    // Callers must go by the returned bool, not by the id.
    EXPECT_EQ (id, 0);
    EXPECT_FALSE (changed);
    EXPECT_EQ (message, "");

    // An id outside the driver range: a line, no message.
    XDanteLuaDevice stray;
    // The qualified call sets the bare id and bypasses the device's own XsetObjectID, which would
    // retype it.
    stray.XBaseObject::XsetObjectID (plain);
    EXPECT_FALSE (stray.XcheckValidCustomLuaDriver (id, changed, message));
    EXPECT_EQ (message, "");
    EXPECT_EQ (errors().back(), "XDanteLuaDevice::XcheckValidCustomLuaDriver: Object ID not Lua device : 950002");
    // The file lies on disk and would outlive the test, making the driver look installed to a
    // later run.
    juce::File (XLuaDeviceDriverDefinition::XgetDriverFilePath (official)).deleteFile();
}

TEST_F (DanteLuaDeviceTest, RetypingRebuildsThePointsAndBindsThePanels)
{
    auto device = make<XDanteLuaDevice> (official, "Lua");
    auto* master = device->XgetMasterCard();
    ASSERT_NE (master, nullptr);
    // The four counts 2, 3, 4 and 5 all differ, so mixing up inputs with outputs, or argument 0
    // with 1, would show.
    EXPECT_EQ (master->XgetInputCount (0), 2);
    EXPECT_EQ (master->XgetOutputCount (0), 3);
    EXPECT_EQ (master->XgetInputCount (1), 4);
    EXPECT_EQ (master->XgetOutputCount (1), 5);

    auto* page = morixtest::fakes::addPage<XControlPanelLuaContainer> (*device, "Page");
    auto* control = morixtest::fakes::addControl (*page);
    // Bound as generic and to the old id, so that both the kind and the id have to change on
    // retyping.
    control->bindGeneric (XControlBaseComponent::XKIND_GENERIC, official, 3);
    device->XsetObjectID (custom2);
    EXPECT_EQ (device->XgetObjectID(), custom2);
    EXPECT_EQ (control->XgetBindingKind(), XControlBaseComponent::XKIND_LUA_DRIVER);
    EXPECT_EQ (control->XgetGenericCache()->XgetProtocolID(), custom2);
    // Fetched again because retyping rebuilds the points; the pointer from before must not be
    // relied on.
    master = device->XgetMasterCard();
    EXPECT_EQ (master->XgetInputCount (0), 6);
    EXPECT_EQ (master->XgetOutputCount (0), 7);
    // Was 4 before. The 0 shows that the old driver's points are removed, not merely overwritten
    // where the new driver has some.
    EXPECT_EQ (master->XgetInputCount (1), 0);
}

} // namespace danteluadevicetest
