/*
 * Converts a Lua device driver between its DEFINITION element and memory, sets up new user
 * drivers, and compares a driver with its cached file. Loading reads the card-based part first,
 * then the driver's attributes and parameter children, and ends by refreshing the cache status;
 * writing follows the same split. New drivers take a free name and description from the registers
 * shared with the library, but are not entered there until the library adds them. The parameter
 * list owns its entries and numbers added ones by position, so removal renumbers those behind the
 * gap.
 */
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include "core/app/XSystemSettings.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"
#include "definitions/lua/XLuaDeviceDriverDefinitionLibrary.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "records/XDeviceGenericParameterID.h"

namespace
{
    std::function<juce::String()>& userNameSource()
    {
        // A function-local static is built on first use, so a source can be set even while other
        // static objects are still being constructed.
        static std::function<juce::String()> source;
        return source;
    }

    // An empty source falls through to the operating system's logon name, which is how clearing an
    // injected source restores normal behaviour.
    juce::String currentUserName()
    {
        auto& source = userNameSource();
        return source ? source() : juce::SystemStats::getLogonName();
    }

    // A free text derived from the wanted one by the register's numbering.
    juce::String deriveFree (const XUniqueName& names, const juce::String& wanted)
    {
        // Each round feeds the last candidate back in, so numbering continues from it until the
        // register no longer holds the text. The guard ends the search after 100000 rounds instead
        // of looping forever.
        auto text = wanted;
        for (int guard = 0; names.XhasName (text) && guard < 100000; ++guard)
            text = names.XmakeUniqueName (text);
        return text;
    }

    bool writeText (juce::OutputStream& stream, const juce::String& text)
    {
        return XUtility::XwriteStringToStream (stream, text);
    }
}

// Inside a constructor the virtual call resolves to this class's own version, even when a derived
// object is being built. An object about to be loaded from XML therefore starts with the
// new-driver defaults too, and XloadXML then replaces them.
XLuaDeviceDriverDefinition::XLuaDeviceDriverDefinition()
{
    XinitCustomDefinition();
}

// Defined here because the header only forward-declares the parameter class, and destroying the
// owned entries needs its full type.
XLuaDeviceDriverDefinition::~XLuaDeviceDriverDefinition()
{
    XclearDeviceParams();
}

void XLuaDeviceDriverDefinition::XsetUserNameSource (std::function<juce::String()> source)
{
    userNameSource() = std::move (source);
}

int XLuaDeviceDriverDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XCardBasedDeviceDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    sign = XDefinitionXml::XreadText (*element, "SIGN");
    version = XDefinitionXml::XreadText (*element, "VERSION");
    script = XDefinitionXml::XreadText (*element, "LUA_SCRIPT");
    author = XDefinitionXml::XreadText (*element, "AUTHOR");
    creationDate = XDefinitionXml::XreadText (*element, "C_DATE");
    modificationDate = XDefinitionXml::XreadText (*element, "M_DATE");
    custom = XDefinitionXml::XreadFlag (*element, "CUSTOM");
    // A missing or empty DL_URL keeps the address already held, whereas the fields above take
    // whatever was read.
    const auto url = XDefinitionXml::XreadText (*element, "DL_URL");
    if (url.isNotEmpty())
        downloadURL = url;

    // The counts are held in 16 bits, so only the low 16 bits of a read value survive: 65537 would
    // be stored as 1.
    numInputs = (juce::uint16) XDefinitionXml::XreadInteger (*element, "NUM_IN");
    numOutputs = (juce::uint16) XDefinitionXml::XreadInteger (*element, "NUM_OUT");
    numNetworkInputs = (juce::uint16) XDefinitionXml::XreadInteger (*element, "NUM_NET_IN");
    numNetworkOutputs = (juce::uint16) XDefinitionXml::XreadInteger (*element, "NUM_NET_OUT");

    // Emptying the list first makes a second load replace the parameters instead of appending to
    // them. Pointers obtained earlier from XgetDeviceParam end here.
    XclearDeviceParams();
    for (auto* child : element->getChildIterator())
    {
        if (child->getTagName() != "DEVICE_PARAM_ID")
            continue;
        auto entry = std::make_unique<XGenericParamDefinition>();
        // Zero is a usable parameter id, the one XaddDeviceParam gives the first entry, so only a
        // negative result drops the child.
        if (entry->XloadXML (*child) >= 0)
            deviceParams.push_back (std::move (entry));
    }

    // Has to follow the reads above: it builds the file path from the id and compares the file's
    // version with the one just loaded.
    XupdateDriverFileStatus();
    return id;
}

bool XLuaDeviceDriverDefinition::XwriteXMLAttributes (juce::OutputStream& stream) const
{
    // The tag stays open while the base adds its attributes, so everything up to the closing
    // bracket must be an attribute and the parameters come after it. A failed write returns at
    // once and leaves the part already written in the stream.
    if (! writeText (stream, "\n<DEFINITION") || ! XCardBasedDeviceDefinition::XwriteXMLAttributes (stream))
        return false;
    // Signatures come from imported files too, so they are escaped like every text.
    if (! XDefinitionXml::XwriteAttribute (stream, "SIGN", XUtility::XescapeXMLText (sign)))
        return false;

    // Zero counts, like empty texts and a false custom flag further down, are left out of the
    // element.
    const std::pair<const char*, juce::uint16> counts[] { { "NUM_IN", numInputs }, { "NUM_OUT", numOutputs },
                                                          { "NUM_NET_IN", numNetworkInputs }, { "NUM_NET_OUT", numNetworkOutputs } };
    for (const auto& [name, count] : counts)
        if (count != 0 && ! XDefinitionXml::XwriteAttribute (stream, name, juce::String (count)))
            return false;

    const std::pair<const char*, const juce::String*> texts[] { { "VERSION", &version }, { "AUTHOR", &author },
                                                                { "C_DATE", &creationDate }, { "M_DATE", &modificationDate } };
    for (const auto& [name, text] : texts)
        if (text->isNotEmpty() && ! XDefinitionXml::XwriteAttribute (stream, name, XUtility::XescapeXMLText (*text)))
            return false;

    if (custom && ! XDefinitionXml::XwriteAttribute (stream, "CUSTOM", "TRUE"))
        return false;
    // The script holds arbitrary Lua text; without escaping, a quote in it would end the attribute
    // early.
    if (script.isNotEmpty() && ! writeText (stream, " \nLUA_SCRIPT=\"" + XUtility::XescapeXMLText (script) + "\""))
        return false;
    if (! writeText (stream, "\n>"))
        return false;
    for (const auto& entry : deviceParams)
        if (! entry->XwriteXML (stream, "DEVICE_PARAM_ID"))
            return false;
    return writeText (stream, "\n</DEFINITION>");
}

void XLuaDeviceDriverDefinition::XcopyDefinition (XObjectDefinition* target) const
{
    XCardBasedDeviceDefinition::XcopyDefinition (target);
    auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (target);
    // The base part has been copied by now, so a target of another class receives just that.
    // Copying onto itself must stop here, because clearing the target's parameters would empty the
    // list being read.
    if (driver == nullptr || driver == this)
        return;
    driver->script = script;
    driver->custom = custom;
    driver->XclearDeviceParams();
    for (const auto& entry : deviceParams)
    {
        // Entries are cloned, so source and target own separate parameters and can be edited
        // independently.
        auto copy = std::make_unique<XGenericParamDefinition>();
        entry->XcopyTo (copy.get());
        driver->deviceParams.push_back (std::move (copy));
    }
}

void XLuaDeviceDriverDefinition::XinitCustomDefinition()
{
    XCardBasedDeviceDefinition::XinitCustomDefinition();
    auto& registers = XLuaDeviceDriverDefinitionLibrary::XgetNameRegisters();
    // The name is looked up, not reserved: it enters the register when the library adds the
    // definition. The base setup runs before this so that the texts set here are the ones that
    // remain.
    XsetName (deriveFree (registers.names, "NewDriver"));
    XsetDescription (deriveFree (registers.descriptions, "Custom Lua Driver"));
    script = XgetDriverTemplate();
    version = "1.0.0";
    author = currentUserName().substring (0, 255);
    creationDate = XUtility::XgetCurrentDateTimeString();
    // Copied instead of read from the clock again, so both dates of a new driver are the same
    // text.
    modificationDate = creationDate;
    custom = true;
    XclearDeviceParams();
}

juce::String XLuaDeviceDriverDefinition::XgenerateSign() const
{
    // The order of the four texts is part of the result. Name, version, script and id do not
    // enter, so editing the script keeps the signature, while changing the description or author
    // gives another one.
    const auto joined = (XgetDescription() + XgetManufacturer() + author + creationDate).toStdString();
    return XUtility::XgetMD5String (joined.data(), joined.size());
}

void XLuaDeviceDriverDefinition::XupdateDriverFileStatus()
{
    // Reset first, so that every early return below reports an absent file with no version
    // difference.
    driverFilePresent = 0;
    driverFileVersionDiffers = false;
    const auto path = XgetDriverFilePath (XgetID());
    // A juce::File should be built from an absolute path, so a relative data folder counts as no
    // file.
    if (! juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    if (! file.existsAsFile())
        return;
    juce::String fileVersion;
    if (XUtility::XreadLuaDriverFileHeader (file, fileVersion) == kDriverFileType)
    {
        driverFilePresent = 1;
        // Versions are compared as plain text, not by number: "1.0" and "1.0.0" count as
        // different.
        driverFileVersionDiffers = fileVersion != version;
    }
}

XGenericParamDefinition* XLuaDeviceDriverDefinition::XaddDeviceParam()
{
    // The entry is filled through its own XML load, the same way as one read from a file, with its
    // position as id. The list keeps ownership; the returned pointer survives later additions,
    // since only the owning pointers move when the vector grows, and ends when the entry is
    // removed or the list is cleared.
    auto entry = std::make_unique<XGenericParamDefinition>();
    auto element = juce::XmlElement ("DEVICE_PARAM_ID");
    element.setAttribute ("ID", (int) deviceParams.size());
    element.setAttribute ("PARAM_ID_D_TYPE", 12);
    element.setAttribute ("NAME", "New Parameter");
    element.setAttribute ("DEFAULT", "Default");
    entry->XloadXML (element);
    deviceParams.push_back (std::move (entry));
    return deviceParams.back().get();
}

bool XLuaDeviceDriverDefinition::XremoveDeviceParam (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) deviceParams.size()))
        return false;
    deviceParams.erase (deviceParams.begin() + index);
    // Entries behind the gap are reloaded with their new position as id. Removing index 1 of four
    // turns ids 2 and 3 into 1 and 2, so the next id from XaddDeviceParam, the list size 3, is
    // free again.
    for (int i = index; i < (int) deviceParams.size(); ++i)
    {
        auto& entry = *deviceParams[(size_t) i];
        auto element = juce::XmlElement ("DEVICE_PARAM_ID");
        element.setAttribute ("ID", i);
        element.setAttribute ("PARAM_ID_D_TYPE", entry.XgetValueType());
        element.setAttribute ("NAME", entry.XgetName());
        element.setAttribute ("DEFAULT", entry.XgetDefault());
        entry.XloadXML (element);
    }
    return true;
}

void XLuaDeviceDriverDefinition::XclearDeviceParams()
{
    deviceParams.clear();
}

XGenericParamDefinition* XLuaDeviceDriverDefinition::XgetDeviceParam (int index) const
{
    return juce::isPositiveAndBelow (index, (int) deviceParams.size()) ? deviceParams[(size_t) index].get() : nullptr;
}

void XLuaDeviceDriverDefinition::XwriteDeviceParamValues (XDeviceGenericParameterID& values) const
{
    values.Xclear();
    for (const auto& entry : deviceParams)
        entry->XappendDefaultTo (values);
}

juce::String XLuaDeviceDriverDefinition::XgetDriverFolder()
{
    // The trailing slash matters: XgetDriverFilePath appends the file name directly.
    return XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + "LuaDriverCache" + "/";
}

juce::String XLuaDeviceDriverDefinition::XgetDriverFileName (int id)
{
    return "Lua_" + juce::String (id) + ".xml";
}

juce::String XLuaDeviceDriverDefinition::XgetDriverFilePath (int id)
{
    return XgetDriverFolder() + XgetDriverFileName (id);
}

const juce::String& XLuaDeviceDriverDefinition::XgetDriverTemplate()
{
    // Built once on the first call, so the returned reference stays valid afterwards. The included
    // file supplies the string literal itself.
    static const juce::String text = juce::String::fromUTF8 (
#include "definitions/lua/XLuaDriverTemplate.inc"
    );
    return text;
}
