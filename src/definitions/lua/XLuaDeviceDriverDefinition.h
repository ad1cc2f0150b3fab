#pragma once
#include "definitions/XCardBasedDeviceDefinition.h"
#include <functional>
#include <memory>
#include <vector>

class XGenericParamDefinition;
class XDeviceGenericParameterID;

// One Lua device driver: the card-based description of the device it
// controls, the driver script (stored, written and uploaded; never run here),
// version, author, dates, the signature that finds a custom driver again on
// another installation, and the device parameters a user fills in per device.
//
// Ids 4,000,000 to 4,499,999 are official drivers, 4,500,000 to 5,999,999
// the user's own (custom) ones.
//
//     XLuaDeviceDriverDefinition driver;          // a new user driver
//     driver.XaddDeviceParam();                    // "New Parameter", text, "Default"
//     driver.XsetSign (driver.XgenerateSign());
class XLuaDeviceDriverDefinition : public XCardBasedDeviceDefinition
{
public:
    static constexpr int kFirstDriverID = 4000000;
    static constexpr int kLastDriverID = 5999999;
    static constexpr int kLastOfficialDriverID = 4499999;
    static constexpr int kFirstCustomDriverID = 4500000;
    static constexpr int kDriverFileType = 15;

    XLuaDeviceDriverDefinition();
    ~XLuaDeviceDriverDefinition() override;

    // The card-based read, then the driver's own attributes and its
    // DEVICE_PARAM_ID children (entries without a usable id dropped); ends
    // with XupdateDriverFileStatus. The id, 0 on failure.
    int XloadXML (const juce::XmlElement* element) override;
    // The whole DEFINITION element, from its leading line break to its end tag.
    bool XwriteXMLAttributes (juce::OutputStream& stream) const override;
    // Card-based copy, then script, custom flag and the device parameters.
    void XcopyDefinition (XObjectDefinition* target) const override;
    // The defaults of a new user driver.
    void XinitCustomDefinition() override;

    // MD5 of DESC + MANUFACTURER + AUTHOR + C_DATE (UTF-8), 32 lower-case hex
    // digits. Recomputed only; the stored signature is not changed.
    juce::String XgenerateSign() const;

    // Present (1) when the cache holds this driver's file as a driver file;
    // the version differs when that file's XML_LUA_VERSION is another text.
    void XupdateDriverFileStatus();

    XGenericParamDefinition* XaddDeviceParam();
    bool XremoveDeviceParam (int index);
    void XclearDeviceParams();
    int XgetNumDeviceParams() const { return (int) deviceParams.size(); }
    XGenericParamDefinition* XgetDeviceParam (int index) const;

    // Empties the store, then appends each parameter's default value converted
    // by its data type (types outside 1 to 13 append nothing).
    void XwriteDeviceParamValues (XDeviceGenericParameterID& values) const;

    // "<data folder>/LuaDriverCache/", "Lua_<id>.xml" and the two joined.
    static juce::String XgetDriverFolder();
    static juce::String XgetDriverFileName (int id);
    static juce::String XgetDriverFilePath (int id);

    // The script of a new driver.
    static const juce::String& XgetDriverTemplate();

    // The logged-on user's name for the author of a new driver; tests inject
    // one (an empty function restores the system's).
    static void XsetUserNameSource (std::function<juce::String()> source);

    const juce::String& XgetSign() const { return sign; }
    void XsetSign (const juce::String& text) { sign = text; }
    const juce::String& XgetVersion() const { return version; }
    void XsetVersion (const juce::String& text) { version = text; }
    const juce::String& XgetScript() const { return script; }
    void XsetScript (const juce::String& text) { script = text; }
    bool XisCustom() const { return custom; }
    void XsetCustom (bool isCustom) { custom = isCustom; }
    const juce::String& XgetDownloadURL() const { return downloadURL; }
    const juce::String& XgetAuthor() const { return author; }
    void XsetAuthor (const juce::String& text) { author = text; }
    const juce::String& XgetCreationDate() const { return creationDate; }
    void XsetCreationDate (const juce::String& text) { creationDate = text; }
    const juce::String& XgetModificationDate() const { return modificationDate; }
    void XsetModificationDate (const juce::String& text) { modificationDate = text; }
    juce::uint16 XgetDriverFilePresent() const { return driverFilePresent; }
    bool XisDriverFileVersionDifferent() const { return driverFileVersionDiffers; }
    juce::uint16 XgetNumInputs() const { return numInputs; }
    void XsetNumInputs (juce::uint16 n) { numInputs = n; }
    juce::uint16 XgetNumOutputs() const { return numOutputs; }
    void XsetNumOutputs (juce::uint16 n) { numOutputs = n; }
    juce::uint16 XgetNumNetworkInputs() const { return numNetworkInputs; }
    void XsetNumNetworkInputs (juce::uint16 n) { numNetworkInputs = n; }
    juce::uint16 XgetNumNetworkOutputs() const { return numNetworkOutputs; }
    void XsetNumNetworkOutputs (juce::uint16 n) { numNetworkOutputs = n; }

    static bool XisDriverID (int id) { return id >= kFirstDriverID && id <= kLastDriverID; }
    static bool XisCustomID (int id) { return id > kLastOfficialDriverID; }

private:
    juce::String sign;
    juce::String version;
    juce::String script;
    bool custom = false;
    juce::String downloadURL;
    juce::String author;
    juce::String creationDate;
    juce::String modificationDate;
    juce::uint16 driverFilePresent = 0;
    bool driverFileVersionDiffers = false;
    juce::uint16 numInputs = 0;
    juce::uint16 numOutputs = 0;
    juce::uint16 numNetworkInputs = 0;
    juce::uint16 numNetworkOutputs = 0;
    std::vector<std::unique_ptr<XGenericParamDefinition>> deviceParams;
};
