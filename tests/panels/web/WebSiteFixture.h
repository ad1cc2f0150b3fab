/*
 * Prepares what a web site compile needs: small definition libraries, page items built from XML,
 * and settings that point at the test's own data folder. goldenSite() builds items with made() and
 * hands them to page(), which records each page as owned and as a compile candidate. compile()
 * passes the candidates on as they stand at that moment, so pages have to be added first; web()
 * and readText() then fetch the written files. Settings, edition and salt source are shared by the
 * whole process: the constructor replaces them and the destructor undoes that, so two of these
 * fixtures must not be alive at once.
 */
#pragma once
// A site master's two web pages, "Lobby" and "Main Room", with one item of
// every kind, written into a data folder of the test's own; and the outside
// programs that read what was written back.
#include "core/app/XEdition.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XBaseObject.h"
#include "core/util/XUtility.h"
#include "definitions/DefinitionTestSupport.h"
#include "panels/XControlBaseComponent.h"
#include "panels/XControlPanelPages.h"
#include "panels/web/XWebSite.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeModelObjects.h"
#include <gtest/gtest.h>
#include <memory>

namespace websitetest
{
    using deftest::LogCapture;

    // Library text by resource name. The control ids listed are exactly the kinds goldenSite()
    // creates, so a new kind of item there needs its definition here as well.
    inline std::map<std::string, std::string> libraries()
    {
        // The one DSP module offers three sorts of parameter to bind: Level is a stepped number,
        // Mode has four values, 0 to 3, with a string for each, and Peak has a different VT and
        // MODTYPE from the other two.
        return {
            { "BernowDSPComponentConf_xml",
              "<DEFINITION ID=\"7100\" NAME=\"GAIN___A\" DESC=\"gain\">"
              "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"5\" PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"3\"/>"
              "<DSP_PARAMETER ID=\"2\" NAME=\"Mode\" VT=\"0\" D_MIN=\"0\" D_MAX=\"3\" D_STEP=\"1\" MAP_STR=\"TRUE\""
              " STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\" STR_3=\"High\" MODTYPE=\"3\"/>"
              "<DSP_PARAMETER ID=\"3\" NAME=\"Peak\" VT=\"4\" D_MIN=\"-100\" D_MAX=\"0\" MODTYPE=\"1\"/>"
              "</DEFINITION>\n" },
            { "BernowControlComponentConf_xml",
              "<DEFINITION ID=\"112000\" NAME=\"Dial\" DESC=\"Dial\"/>\n"
              "<DEFINITION ID=\"112001\" NAME=\"VerticalSlider\" DESC=\"Vertical Slider\"/>\n"
              "<DEFINITION ID=\"112003\" NAME=\"VerticalMeter\" DESC=\"Vertical Meter\"/>\n"
              "<DEFINITION ID=\"112005\" NAME=\"ToggleButton\" DESC=\"On/OFF Red Button\"/>\n"
              "<DEFINITION ID=\"112006\" NAME=\"Led\" DESC=\"Led\"/>\n"
              "<DEFINITION ID=\"112010\" NAME=\"Graph\" DESC=\"Response Graph\"/>\n"
              "<DEFINITION ID=\"112012\" NAME=\"PresetButton\" DESC=\"Preset Button\"/>\n"
              "<DEFINITION ID=\"112016\" NAME=\"PageButton\" DESC=\"Page Button\"/>\n"
              "<DEFINITION ID=\"112017\" NAME=\"ActionButton\" DESC=\"Action Button\"/>\n"
              "<DEFINITION ID=\"112100\" NAME=\"Label\" DESC=\"Label\"/>\n"
              "<DEFINITION ID=\"112101\" NAME=\"Image\" DESC=\"Image\"/>\n"
              "<DEFINITION ID=\"112102\" NAME=\"Rectangle\" DESC=\"Rectangle\"/>\n"
              "<DEFINITION ID=\"112103\" NAME=\"Line\" DESC=\"Line\"/>\n"
              "<DEFINITION ID=\"112104\" NAME=\"Ellispe\" DESC=\"Ellipse\"/>\n"
              "<DEFINITION ID=\"112105\" NAME=\"WebBrowser\" DESC=\"Web Browser\"/>\n"
              "<DEFINITION ID=\"116004\" NAME=\"GenericTextBox\" DESC=\"Generic Control TextBox\"/>\n" },
            { "BernowContainerConf_xml", "<DEFINITION ID=\"130015\" NAME=\"WEB_PANEL\" DESC=\"Web Panel\"/>\n" },
        };
    }

    // An own-DSP binding of parameter p of module 3 on device component 5.
    inline juce::String binding (int parameter)
    {
        // The values have to agree with other parts of the fixture: the module name with
        // libraries(), device 5 with the tables in compile(), and the parameter with ids 1 to 3 of
        // GAIN___A.
        return "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___A\" MID=\"3\" DEVICE_PERM_ID=\"5\" MT=\"3\" C=\"2\" A=\"0\" P=\""
             + juce::String (parameter) + "\"/>";
    }

    // Paired with device 5 in the tables that compile() passes.
    constexpr juce::uint64 deviceId = 0x001122334455ull;

    // Made by the factory under the id, filled from the element when given.
    inline XBaseObject* made (int objectId, const juce::String& element = {})
    {
        // Held by a smart pointer during the checks and released at the end, so the caller takes
        // over ownership. An id the factory cannot make records a failure and returns null; XML
        // that fails to load records a failure but still returns the object.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectId, nullptr));
        EXPECT_NE (object, nullptr) << objectId;
        if (object != nullptr && element.isNotEmpty())
        {
            auto xml = XUtility::XreadXmlText (element, "test");
            EXPECT_NE (xml, nullptr) << element;
            // The expectation above does not stop the function, so the null case has to be skipped
            // by hand.
            if (xml != nullptr)
                EXPECT_TRUE (object->XloadXML (*xml)) << element;
        }
        return object.release();
    }

    // A file that cannot be read comes back as a text with its path, so a comparison with the
    // expected content fails and shows which file was absent. The bytes are decoded as UTF-8
    // outright, with no guess at the encoding.
    inline juce::String readText (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            return "<missing " + file.getFullPathName() + ">";
        return juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getSize());
    }

    // Tests derive from this and use its public members directly. The destructor body runs before
    // the members go, so the settings are already restored when the pages are deleted.
    class WebSiteTest : public testing::Test
    {
    public:
        WebSiteTest()
        {
            auto& settings = XSystemSettings::XgetSystemSettings();
            // The old values must be read before the setters below overwrite them, or the
            // destructor would restore the test's own.
            oldFolder = settings.dataFolder.get();
            oldApplication = settings.applicationName.get();
            oldEdition = XUtilityEdition::XgetEditionIndex();
            settings.dataFolder.set (data.getFullPathName());
            settings.applicationName.set ("Morix Console");
            XUtilityEdition::XsetEditionIndex (0);
            // With a fixed salt, output that depends on it is the same on every run and can be
            // compared with stored text.
            XWebSite::XsetSaltSource ([] { return juce::String ("00112233445566778899aabbccddeeff"); });
            // Drops lines logged while the members and settings were being set up, so a test sees
            // only its own.
            log.clear();
        }

        ~WebSiteTest() override
        {
            auto& settings = XSystemSettings::XgetSystemSettings();
            settings.dataFolder.set (oldFolder);
            settings.applicationName.set (oldApplication);
            XUtilityEdition::XsetEditionIndex (oldEdition);
            // The setter is static, so the fixed salt would outlast this test if it were not
            // replaced.
            XWebSite::XsetSaltSource ({});
        }

        // A web page of the name with the items, each given its component id
        // (from 1 up) and its place (x = 10 * id, y = 0).
        XControlPanelWebContainer* page (const juce::String& name, const juce::Array<XBaseObject*>& items = {},
                                         const juce::String& password = {})
        {
            auto* made = dynamic_cast<XControlPanelWebContainer*> (XBaseObject::XcreateObject (130015, nullptr));
            EXPECT_NE (made, nullptr);
            if (made == nullptr)
                return nullptr;
            made->XsetName (name);
            // Without a password the property is not touched at all, so the page keeps the state
            // the factory gave it.
            if (password.isNotEmpty())
                EXPECT_TRUE (made->XsetPropertyValue (70, password));
            // Component ids and positions come from each item's own XML; adding them here settles
            // only their order.
            for (auto* item : items)
                made->XaddChild (item);
            // The fixture deletes the page, while the candidate list and the returned pointer
            // merely borrow it. Candidates keep the order of the calls.
            owned.emplace_back (made);
            candidates.add (made);
            return made;
        }

        // The two pages of the golden site, with every item kind.
        void goldenSite()
        {
            // Lobby uses component ids 1 to 3 and Main Room 11 to 25, so no id occurs twice on the
            // site. The password contains < and &, which need escaping in markup.
            page ("Lobby",
                  { made (112000, "<COMPONENT DIAL_TYPE=\"1\" COMP_ID=\"1\" X=\"10\" Y=\"0\" WIDTH=\"60\" HEIGHT=\"60\">" + binding (1) + "</COMPONENT>"),
                    made (112100, "<COMPONENT COMP_ID=\"2\" X=\"80\" Y=\"5\" WIDTH=\"100\" HEIGHT=\"20\" LABEL_TEXT=\"Welcome\"/>"),
                    made (112006, "<COMPONENT COMP_ID=\"3\" X=\"200\" Y=\"5\" WIDTH=\"20\" HEIGHT=\"20\">" + binding (2) + "</COMPONENT>") },
                  "a<b&c");
            // Placed between the two pages because counting it would then shift Main Room's index;
            // at the end of the list nobody would notice. It is a member of the fixture, so it
            // must not be put in owned as well.
            candidates.add (&notWeb);   // skipped, takes no page index
            // No password is given here, so the site has one page with and one without. Dials come
            // back near the end with types 7 and 4, beside type 1 in Lobby.
            page ("Main Room",
                  { made (112001, "<COMPONENT DIAL_TYPE=\"2\" COMP_ID=\"11\" X=\"10\" Y=\"0\" WIDTH=\"40\" HEIGHT=\"200\">" + binding (1) + "</COMPONENT>"),
                    made (112003, "<COMPONENT METER_TYPE=\"3\" COMP_ID=\"12\" X=\"60\" Y=\"0\" WIDTH=\"20\" HEIGHT=\"200\">" + binding (3) + "</COMPONENT>"),
                    made (112005, "<COMPONENT BUTTON_TYPE=\"4\" BUTTON_TEXT=\"Off\" BUTTON_ON_TEXT=\"On\" COMP_ID=\"13\" X=\"90\" Y=\"0\" WIDTH=\"60\" HEIGHT=\"30\">" + binding (2) + "</COMPONENT>"),
                    made (112017, "<COMPONENT BUTTON_TYPE=\"1\" BUTTON_TEXT=\"Go\" COMP_ID=\"14\" X=\"160\" Y=\"0\" WIDTH=\"60\" HEIGHT=\"30\">" + binding (2) + "</COMPONENT>"),
                    made (112012, "<COMPONENT COMP_ID=\"15\" X=\"230\" Y=\"0\" WIDTH=\"60\" HEIGHT=\"30\" PRESET_ID=\"4\" PRESET_NAME=\"Evening\">" + binding (2) + "</COMPONENT>"),
                    made (116004, "<COMPONENT COMP_ID=\"16\" X=\"300\" Y=\"0\" WIDTH=\"80\" HEIGHT=\"30\"/>"),
                    made (112016, "<COMPONENT COMP_ID=\"17\" X=\"390\" Y=\"0\" WIDTH=\"60\" HEIGHT=\"30\" BUTTON_TYPE=\"1\" PAGE_NAME=\"Lobby\" NAME=\"To Lobby\"/>"),
                    made (112101, "<COMPONENT COMP_ID=\"18\" X=\"10\" Y=\"220\" WIDTH=\"60\" HEIGHT=\"60\"/>"),
                    made (112102, "<COMPONENT COMP_ID=\"19\" X=\"80\" Y=\"220\" WIDTH=\"60\" HEIGHT=\"60\"/>"),
                    made (112104, "<COMPONENT COMP_ID=\"20\" X=\"150\" Y=\"220\" WIDTH=\"60\" HEIGHT=\"60\"/>"),
                    made (112103, "<COMPONENT COMP_ID=\"21\" X=\"220\" Y=\"220\" WIDTH=\"60\" HEIGHT=\"2\"/>"),
                    made (112105, "<COMPONENT COMP_ID=\"22\" X=\"290\" Y=\"220\" WIDTH=\"60\" HEIGHT=\"60\"/>"),
                    made (112010, "<COMPONENT COMP_ID=\"23\" X=\"360\" Y=\"220\" WIDTH=\"60\" HEIGHT=\"60\"/>"),
                    made (112000, "<COMPONENT DIAL_TYPE=\"7\" COMP_ID=\"24\" X=\"430\" Y=\"220\" WIDTH=\"80\" HEIGHT=\"30\">" + binding (2)
                                      + "</COMPONENT>"),
                    made (112000, "<COMPONENT DIAL_TYPE=\"4\" COMP_ID=\"25\" X=\"520\" Y=\"220\" WIDTH=\"80\" HEIGHT=\"60\">" + binding (1)
                                      + "</COMPONENT>") });
        }

        // Device 5 is the key in each filled table, matching DEVICE_PERM_ID in binding(). Status
        // and error text are passed straight through for the test to inspect.
        bool compile (int& status, juce::String& errorText)
        {
            return XWebSite::XgenericCompileWebPanels ({ { 5, deviceId } }, nullptr, { { 5, deviceId } }, { { 5, 1 } }, {},
                                                       candidates, status, errorText);
        }

        // Only builds the path; whether the file exists shows when it is read.
        juce::File web (const juce::String& name) const { return data.getChildFile ("web/" + name); }

        juce::File data { morixtest::testHome() };   // where the log capture puts the data folder
        LogCapture log { 1 };
        // Declared after the log, so anything logged while loading is captured and then cleared by
        // the constructor. Declared before the pages, so these are destroyed while their
        // definitions are still in place.
        morixtest::fakes::ScopedDefinitions definitions { libraries() };
        std::vector<std::unique_ptr<XBaseObject>> owned;
        morixtest::fakes::FakeNamedComponent notWeb;
        juce::Array<XBaseObject*> candidates;

    private:
        juce::String oldFolder, oldApplication;
        int oldEdition = 0;
    };
}
