// Wall and Dante devices from outside bytes. The first byte picks what the
// rest is:
//   0  a KELPO_DEVICE element (passwords, logo text and LOGO_DATA, driver list)
//      read into a Kelpo wall device;
//   1  a DANTE_DEVICE element read into a custom-Lua-driven Dante device (LUA_*
//      texts, DEV_ATTR values; the driver's definition holds a signature with
//      & and " and one device parameter);
//   2  the panel configuration file a Dante device's CHILD names;
//   3  the Lua driver file a Lua-controlled Dante device takes its panels from.
// An element that loads must write one that reads back and then writes the
// same text again; a logo count that is negative, huge or beyond the text
// must leave the logo as it was. Panel files may make panels or none, never
// more than the file holds elements.
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XDanteLuaDevice.h"
#include "devices/XKelpoDevice.h"
#include "panels/XPictureDataText.h"
#include "support/ServedLibraries.h"
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    enum : int { customDriver = 4700000, panelDevice = 950001, luaDevice = 950002, officialDriver = 4100000 };

    const char* const cards = "<DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\"><IO/></DEFINITION>";
    const char* const devices =
        "<DEFINITION ID=\"701021\" NAME=\"KELPO\" CHILD=\"none.xml\"/>"
        "<DEFINITION ID=\"4700000\" NAME=\"LUA_CUSTOM\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" NUM_IN=\"2\" NUM_OUT=\"2\""
        " CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4700000\"/>"
        "<DEFINITION ID=\"950001\" NAME=\"DANTE_PANELS\" CHILD=\"fuzz.xml\"/>"
        "<DEFINITION ID=\"950002\" NAME=\"DANTE_LUA\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4100000\"/>";

    juce::File& dataFolder()
    {
        static juce::File folder = juce::File::createTempFile ("wall_dante");
        return folder;
    }

    void setUp()
    {
        XStartupObjects::XbuildProcessObjects();
        auto& settings = XSystemSettings::XgetSystemSettings();
        settings.logToFile = false;
        XUtility::XsetLogThreshold (0);
        require (dataFolder().createDirectory());
        settings.dataFolder.set (dataFolder().getFullPathName());
        require (morixtest::loadServedLibraries ({ { "BernowIOBoardConf_xml", cards },
                                                   { "BernowDorvanDeviceComponentConf_xml", devices } }));
        const auto driver = XUtility::XreadXmlText ("<DEFINITION ID=\"4700000\" NAME=\"Custom\" DESC=\"Desk\" MANUFACTURER=\"M&amp;Co\""
                                                    " AUTHOR=\"A\" C_DATE=\"D\" SIGN=\"s&amp;&quot;ign\">"
                                                    "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"Zone\" DEFAULT=\"A\"/>"
                                                    "</DEFINITION>",
                                                    "fuzz");
        require (driver != nullptr);
        require (XDefinitionLibraryManager::getInstance()->XgetLuaDriverLibrary().XreloadComponentDefinition (driver.get()));
    }

    template <class Device>
    std::unique_ptr<Device> make (int objectId)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectId, nullptr));
        auto* device = dynamic_cast<Device*> (object.get());
        require (device != nullptr);
        object.release();
        // Reading bytes never reaches the network devices here.
        device->XdisableMapOnLoad();
        return std::unique_ptr<Device> (device);
    }

    template <class Device>
    juce::String saved (Device& device)
    {
        juce::MemoryOutputStream out;
        require (device.XsaveXML (out, true, 0, false));
        return out.toString();
    }

    // Loads the element into a new device; when it loads, what it writes
    // must read back and be written again unchanged.
    template <class Device>
    void roundTrip (int objectId, const char* tag, const juce::XmlElement& element)
    {
        auto device = make<Device> (objectId);
        if (! device->XloadXML (element))
            return;
        const auto first = saved (*device);
        auto parsed = XUtility::XreadXmlText ("<BERNOW>" + first + "</BERNOW>", "fuzz");
        require (parsed != nullptr && parsed->getChildByName (tag) != nullptr);
        auto again = make<Device> (objectId);
        require (again->XloadXML (*parsed->getChildByName (tag)));
        const auto second = saved (*again);
        auto reread = XUtility::XreadXmlText ("<BERNOW>" + second + "</BERNOW>", "fuzz");
        require (reread != nullptr && reread->getChildByName (tag) != nullptr);
        auto third = make<Device> (objectId);
        require (third->XloadXML (*reread->getChildByName (tag)));
        require (saved (*third) == second);
    }

    void readKelpo (const juce::XmlElement& element)
    {
        // A logo the text cannot hold is refused: the bytes stay.
        auto device = make<XKelpoDevice> (701021);
        device->XgetLogoData() = juce::MemoryBlock ("keep", 4);
        device->XloadXMLAttribute (element);
        const auto text = element.getStringAttribute ("LOGO_DATA");
        const auto count = text.upToFirstOccurrenceOf (".", false, false);
        const bool huge = count.containsOnly ("0123456789")
                          && (count.length() > 10 || count.getLargeIntValue() > XPictureDataText::XMAX_PICTURE_BYTES);
        if (text.containsChar ('.') && (count.startsWithChar ('-') || huge))
            require (device->XgetLogoData() == juce::MemoryBlock ("keep", 4));
        require (device->XgetLogoData().getSize() <= (size_t) XPictureDataText::XMAX_PICTURE_BYTES);
        roundTrip<XKelpoDevice> (701021, "KELPO_DEVICE", element);
    }

    void panelsFrom (const juce::File& file, int objectId, const std::uint8_t* data, size_t size)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        require (file.appendData (data, size));
        auto device = make<XDanteDevice> (objectId);
        device->XcreateDefaultChild();
        // Never more panels than the file has opening tags.
        int tags = 0;
        for (size_t i = 0; i + 1 < size; ++i)
            tags += data[i] == '<' ? 1 : 0;
        require (device->XgetNumChildren() <= tags);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static const bool ready = [] { setUp(); return true; }();
    (void) ready;
    if (size == 0)
        return 0;

    const int mode = data[0] % 4;
    ++data;
    --size;
    if (mode == 2)
    {
        panelsFrom (dataFolder().getChildFile ("ThirdPartyControlScreen/fuzz.xml"), panelDevice, data, size);
        return 0;
    }
    if (mode == 3)
    {
        panelsFrom (juce::File (XLuaDeviceDriverDefinition::XgetDriverFilePath (officialDriver)), luaDevice, data, size);
        return 0;
    }

    auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;
    if (mode == 0 && element->hasTagName ("KELPO_DEVICE"))
        readKelpo (*element);
    else if (mode == 1 && element->hasTagName ("DANTE_DEVICE"))
        roundTrip<XDanteLuaDevice> (customDriver, "DANTE_DEVICE", *element);
    return 0;
}
