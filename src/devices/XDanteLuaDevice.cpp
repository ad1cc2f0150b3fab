/*
 * Ties a Dante project device to the Lua driver whose id is also the device's object type id.
 * Loading fills five identity texts from the project's attributes. Saving takes four of them
 * afresh from the driver definition when there is one, but leaves the signature member as it was
 * read, because the driver check searches the library with it. Setting another id goes through the
 * base class, which comes back to the point rebuild here, and then rebinds the panels.
 */
#include "devices/XDanteLuaDevice.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XPhysicalDevice.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "model/XModelXml.h"
#include "panels/XControlPanelContainer.h"
#include "text/XLocalisedText.h"

namespace
{
    const bool registeredDanteLuaDevice
        = XObjectFactory::XregisterClassWithCreator<XDanteLuaDevice, XPhysicalDevice> (XClassKey::XDanteLuaDevice);

    // Point type indexes of the master card.
    constexpr int kAudioType = 0;
    constexpr int kNetworkAudioType = 1;

    // Two lookups share this enum: 466 to 468 go to XgetMessageText, the four labels to
    // XgetUIText, so a value must stay with its own function.
    enum TextId
    {
        officialMissing = 466,
        customUnknown = 467,
        officialHowTo = 468,
        descriptionLabel = 405,
        manufacturerLabel = 24,
        authorLabel = 401,
        creationDateLabel = 935
    };

    // Null stands for a missing library manager, an id outside the driver range, or a lookup that
    // finds nothing, so callers must test the result before using it.
    XLuaDeviceDriverDefinition* driverOf (int id)
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        return manager != nullptr && XLuaDeviceDriverDefinition::XisDriverID (id) ? manager->XgetLuaDeviceDriverDefinition (id)
                                                                                  : nullptr;
    }
}

XDanteLuaDevice::XDanteLuaDevice (XPhysicalDevice* physicalDevice) : XDanteDevice (physicalDevice)
{
    juce::ignoreUnused (registeredDanteLuaDevice);
}

bool XDanteLuaDevice::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDanteDevice::XloadXMLAttribute (element))
        return false;
    xmanufacturer = element.getStringAttribute ("LUA_MANF");
    xdescription = element.getStringAttribute ("LUA_DESC");
    xauthor = element.getStringAttribute ("LUA_AUTHOR");
    xcreationDate = element.getStringAttribute ("LUA_CDATE");
    xsign = element.getStringAttribute ("LUA_SIGN");
    return true;
}

bool XDanteLuaDevice::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XDanteDevice::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    const int id = XgetObjectID();
    auto* driver = driverOf (id);
    // A missing definition is not a write failure: returning true lets the save go on with the
    // base attributes alone.
    if (driver == nullptr)
        return true;

    xmanufacturer = driver->XgetManufacturer();
    xauthor = driver->XgetAuthor();
    xcreationDate = driver->XgetCreationDate();
    xdescription = driver->XgetDescription();
    const std::pair<const char*, const juce::String*> texts[] = {
        { "LUA_MANF", &xmanufacturer }, { "LUA_AUTHOR", &xauthor }, { "LUA_CDATE", &xcreationDate }, { "LUA_DESC", &xdescription }
    };
    // An empty text is left out altogether, which loses nothing because loading reads a missing
    // attribute as empty. The first failed write ends the save with false.
    for (const auto& [name, value] : texts)
        if (value->isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, name, *value))
            return false;
    // The definition's signature, not the device's own (which stays as read);
    // escaped like the others, so that a signature holding & or " keeps the
    // project readable.
    if (XLuaDeviceDriverDefinition::XisCustomID (id) && ! XModelXml::XwriteEscapedAttribute (out, "LUA_SIGN", driver->XgetSign()))
        return false;
    return true;
}

void XDanteLuaDevice::XsetObjectID (int objectId)
{
    // The connectivity component stores the id, looks its definition up and
    // rebuilds the points (through this class's rebuild).
    XDanteDevice::XsetObjectID (objectId);
    // Binding comes after the base call, so the device already has its new id and points when the
    // panels connect. Children that are not control panels are passed over.
    for (auto* child : XgetChildren())
        if (auto* panel = dynamic_cast<XControlPanelContainer*> (child))
            panel->XbindControlsToLuaDriver (objectId);
}

bool XDanteLuaDevice::XreConstructIOPointsFromDefinition()
{
    auto* definition = XgetDorvanDefinition();
    auto* master = XgetMasterCard();
    if (definition != nullptr && master != nullptr && master->XisConfigurable())
    {
        // The counts must be in place before the base rebuild at the end, which works from the
        // master card. Without a definition or a configurable master card they stay as they are
        // and only that rebuild runs.
        master->XsetCustomInputPointsForType (kAudioType, definition->XgetNumIn());
        master->XsetCustomOutputPointsForType (kAudioType, definition->XgetNumOut());
        master->XsetCustomInputPointsForType (kNetworkAudioType, definition->XgetNumNetIn());
        master->XsetCustomOutputPointsForType (kNetworkAudioType, definition->XgetNumNetOut());
    }
    return XDanteDevice::XreConstructIOPointsFromDefinition();
}

juce::String XDanteLuaDevice::xdriverLines() const
{
    const std::pair<int, const juce::String*> lines[] = { { descriptionLabel, &xdescription },
                                                          { manufacturerLabel, &xmanufacturer },
                                                          { authorLabel, &xauthor },
                                                          { creationDateLabel, &xcreationDate } };
    juce::StringArray texts;
    // Label and value are joined with nothing between them, so any colon or space must come from
    // the label text. An empty value still gets its line.
    for (const auto& [label, value] : lines)
        texts.add ("      - " + XgetUIText (label) + *value);
    return texts.joinIntoString ("\n");
}

bool XDanteLuaDevice::XcheckValidCustomLuaDriver (int& newDriverId, bool& changed, juce::String& errorText)
{
    // Both results are reset first, so a failure or an installed official driver leaves no old
    // values behind. For an official driver the id stays 0 even on success.
    newDriverId = 0;
    changed = false;
    const int id = XgetObjectID();
    if (! XLuaDeviceDriverDefinition::XisDriverID (id))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XDanteLuaDevice::XcheckValidCustomLuaDriver: Object ID not Lua device : " + juce::String (id));
        return false;
    }

    auto* manager = XDefinitionLibraryManager::getInstance();
    if (XLuaDeviceDriverDefinition::XisCustomID (id))
    {
        // The search uses the signature read from the project, not the id. If device 4500003 has a
        // signature the library holds under 4500010, the result is 4500010 with changed true. The
        // device itself keeps its old id, so the caller has to apply the new one.
        newDriverId = manager != nullptr ? manager->XgetLuaDriverIDBySign (xsign) : 0;
        if (newDriverId > 0)
        {
            changed = newDriverId != id;
            return true;
        }
        errorText = XgetMessageText (customUnknown) + juce::String (id) + "\n" + xdriverLines();
        return false;
    }

    auto* driver = driverOf (id);
    // A definition alone is not enough for an official driver; its file must be reported present
    // as well.
    if (driver != nullptr && driver->XgetDriverFilePresent() == 1)
        return true;
    errorText = XgetMessageText (officialMissing) + juce::String (id) + "\n" + xdriverLines() + XgetMessageText (officialHowTo);
    return false;
}
