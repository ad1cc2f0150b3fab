// The data folder and start-up set-up, the machine's local addresses and the
// console's own device identity with its file "SystemDevice.xml".
#include "core/app/XApplicationFolders.h"
#include "core/app/XLookAndFeelCreators.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "core/constants/XCharacterConstants.h"
#include "records/XHalvorinDeviceID.h"
#include "text/XLocalisedText.h"
#include <mutex>

namespace
{
    const char* const systemDeviceFileName = "SystemDevice.xml";
    const char* const systemDeviceResourceName = "SystemDevice_xml";
    const char* const deviceElementName = "DEVICE";
    // Subfolders that XinitializeApplicationFolders creates in the data folder when they are
    // missing.
    const char* const cacheFolderNames[] = { "FirmwareCache", "DSPDesignTemplate", "LuaDriverCache" };

    // Guards addressSource(). As a static inside a function it is built on first use, so it is
    // ready even if a caller runs during static initialisation.
    std::mutex& addressSourceLock()
    {
        static std::mutex m;
        return m;
    }

    // Returned by reference, so callers must hold addressSourceLock() while they read or replace
    // it. An empty function means the framework's own enumeration.
    XUtilityLocalAddresses::AddressSource& addressSource()
    {
        static XUtilityLocalAddresses::AddressSource s;
        return s;
    }

    // Null when the resource is absent or empty, so callers test the result before using it.
    std::unique_ptr<juce::XmlElement> parseEmbeddedSystemDevice()
    {
        int size = 0;
        auto* data = XResources::XgetNamedResource (systemDeviceResourceName, size);
        if (data == nullptr || size <= 0)
            return nullptr;
        return XUtility::XreadXmlData (data, (size_t) size, systemDeviceResourceName);
    }
}

// --- data folder ------------------------------------------------------------------

juce::String XApplicationFolders::XgetDefaultDataFolder (const juce::String& applicationName)
{
    // Only the path is computed; no file is opened or made. The framework joins name, full stop
    // and suffix, so the empty suffix gives a path ending in "Name.", and the trim takes that full
    // stop off.
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = juce::String();
    options.folderName = juce::String();
    options.commonToAllUsers = false;
    return options.getDefaultFile().getFullPathName().trimCharactersAtEnd (".");
}

// --- local addresses --------------------------------------------------------------

void XUtilityLocalAddresses::XgetLocalIPAddresses (juce::StringArray& addresses)
{
    addresses.clear();

    // The source is copied under the lock and called after it is released, so a slow enumeration
    // blocks nobody and a source may itself call XsetLocalAddressSource without deadlock.
    AddressSource source;
    {
        std::lock_guard<std::mutex> l (addressSourceLock());
        source = addressSource();
    }
    const auto all = source ? source() : juce::IPAddress::getAllAddresses (false);

    for (auto& address : all)
    {
        // The framework call above already leaves IPv6 out; this test matters for a replaced
        // source, whose list may hold both kinds.
        if (address.isIPv6)
            continue;
        const auto text = address.toString();
        if (XEXCLUDED_LOCAL_ADDRESSES.contains (text))
            continue;
        if (address.address[0] >= 224 && address.address[0] <= 239)
            continue;
        addresses.add (text);
    }
}

void XUtilityLocalAddresses::XsetLocalAddressSource (AddressSource source)
{
    std::lock_guard<std::mutex> l (addressSourceLock());
    addressSource() = std::move (source);
}

void XUtilityLocalAddresses::XresetLocalAddressSource()
{
    XsetLocalAddressSource ({});
}

// --- start-up set-up --------------------------------------------------------------

bool XSystemSettings::XinitializeApplicationFolders (const juce::String& applicationName,
                                                     const juce::String& applicationTitle,
                                                     bool nativeControlText,
                                                     bool webItemNavigation)
{
    // The order matters: names and folders are set first, then the settings are loaded, and only
    // then are language and fonts applied, since both come from the loaded values. The result
    // tells whether this call made the data folder; it is false both when the folder already
    // existed and when creating it failed.
    auto& s = XgetSystemSettings();
    s.applicationName = applicationName;
    s.applicationTitle = applicationTitle;
    s.webItemNavigation = webItemNavigation;
    s.nativeControlText = nativeControlText;

    const auto folderPath = XApplicationFolders::XgetDefaultDataFolder (applicationName);
    s.dataFolder = folderPath;
    s.userFolder = folderPath;

    bool created = false;
    const juce::File dataFolder (folderPath);
    if (! dataFolder.exists())
        created = dataFolder.createDirectory().wasOk();
    const juce::File userFolder (s.userFolder.get());
    if (! userFolder.exists())
        userFolder.createDirectory();

    for (auto* name : cacheFolderNames)
    {
        const juce::File sub (folderPath + "/" + name);
        if (! sub.exists())
            sub.createDirectory();
    }

    XloadSystemSettings();
    // Drops any modified mark set up to this point, including during the load.
    s.modified = false;

    // A creator may be an empty function; its look-and-feel is then null, which is why the font
    // step below tests the application's one first.
    const auto creators = XLookAndFeelCreators::XgetCreators();
    s.applicationLookAndFeel = creators.application ? creators.application() : nullptr;
    s.touchPanelLookAndFeel = creators.touchPanel ? creators.touchPanel() : nullptr;
    s.smallLabelLookAndFeel = creators.smallLabel ? creators.smallLabel() : nullptr;
    s.mediumLabelLookAndFeel = creators.mediumLabel ? creators.mediumLabel() : nullptr;
    s.largeLabelLookAndFeel = creators.largeLabel ? creators.largeLabel() : nullptr;

    const int l = s.XgetLanguageIndex();
    XsetUITextLanguage (l);
    XsetMessageTextLanguage (l);
    XsetDeviceMessageTextLanguage (l);

    if (auto laf = s.applicationLookAndFeel.get())
    {
        const auto face = s.XgetFontFaceOf (l);
        // No face stored for this language: the look-and-feel picks one, and its face and size are
        // stored only if the pick succeeds.
        if (face.isEmpty())
        {
            if (laf->xpickPerferredFonts())
            {
                s.XsetFontFaceOf (l, laf->XgetCurrentFontFace());
                s.fontSizes[(size_t) l] = laf->XgetFontSizeChoice();
            }
        }
        else
        {
            // The tests run left to right: a stored face already in use needs nothing, otherwise
            // it is set, and only if that fails is a preferred face picked and stored in its
            // place.
            if (face != laf->XgetCurrentFontFace()
                && ! laf->XsetDefaultFontTypeFaceName (face)
                && laf->xpickPerferredFonts())
                s.XsetFontFaceOf (l, laf->XgetCurrentFontFace());

            // Read once, so the size compared is the size set. It also applies after a fallback to
            // another face.
            const int size = s.fontSizes[(size_t) l].load();
            if (size != laf->XgetFontSizeChoice())
                laf->XsetFontSize (size);
        }
    }

    return created;
}

// --- the console's own device identity ----------------------------------------------

std::recursive_mutex& XSystemSettings::XgetSystemDeviceLock()
{
    // Recursive because XsetSystemDevice holds it while calling XsaveSystemDevice, which locks it
    // again; a plain mutex would deadlock there.
    static std::recursive_mutex m;
    return m;
}

void XSystemSettings::XsetSystemDevice (std::shared_ptr<XHalvorinDeviceID> device,
                                        const juce::String& macAddress,
                                        const juce::String& ipAddress,
                                        const juce::StringArray& localAddresses)
{
    auto& s = XgetSystemSettings();
    {
        std::lock_guard<std::recursive_mutex> l (XgetSystemDeviceLock());

        // Must be set before the save below, which writes the device found in the settings, not
        // the argument.
        s.systemDeviceID = device;
        s.localAddresses = localAddresses;

        auto readDevices = [&] (const juce::XmlElement& root)
        {
            if (device == nullptr)
                return;
            for (auto* e : root.getChildWithTagNameIterator (deviceElementName))
                device->XloadXML (*e);
        };

        const juce::File file (s.dataFolder.get() + "/" + systemDeviceFileName);
        // The embedded document supplies the device only when no file exists. With an empty data
        // folder the path would point at the file system's root, so it is not read.
        if (s.dataFolder.get().isNotEmpty() && file.existsAsFile())
        {
            if (auto root = XUtility::XreadXmlFile (file))
                readDevices (*root);

            // The embedded document's first device decides the model name, even over the file's.
            // If they differ, the file is rewritten at once, before the address and version below
            // are applied.
            juce::String defaultModel;
            if (auto embedded = parseEmbeddedSystemDevice())
                if (auto* e = embedded->getChildByName (deviceElementName))
                    defaultModel = e->getStringAttribute ("MODEL_NAME");

            if (device != nullptr && defaultModel.isNotEmpty() && defaultModel != device->XgetModelName())
            {
                device->XsetModelName (defaultModel);
                XsaveSystemDevice();
            }
        }
        else if (auto embedded = parseEmbeddedSystemDevice())
        {
            readDevices (*embedded);
        }

        if (device != nullptr)
        {
            juce::uint8 ip[4] {};
            XUtility::XparseIPAddress (ipAddress, ip);
            device->XsetIPAddress (ip);

            // An empty MAC address keeps the loaded MAC address and device ID; otherwise the ID is
            // derived from the MAC, so the two change together.
            if (macAddress.isNotEmpty())
            {
                juce::uint8 mac[6] {};
                XUtility::XparseMACAddress (macAddress, mac);
                device->XsetMACAddress (mac);
                device->XsetDeviceID (XUtility::XmacAddressToUInt64 (mac));
            }

            device->XsetVersion (s.versionText.get());
        }
    }

    // Done after the device lock is released, so the settings are saved without holding it.
    s.lastUsedIP = ipAddress;
    s.lastUsedMAC = macAddress;
    XsaveSystemSettings();
}

bool XSystemSettings::XsaveSystemDevice()
{
    auto& s = XgetSystemSettings();
    // Held through the whole write, since every save uses the same temporary file name and two at
    // once would collide.
    std::lock_guard<std::recursive_mutex> l (XgetSystemDeviceLock());

    const auto device = s.systemDeviceID.get();
    if (device == nullptr)
        return false;

    return XApplicationFolders::XsaveThroughTemporaryFile (
        s.dataFolder.get(), systemDeviceFileName, [&] (juce::OutputStream& out)
        {
            // The first failed write ends the chain with false, which leaves the existing file in
            // place. The tag stays open until the attributes are written.
            return XUtility::XwriteXMLFileHeader (out, 4)
                && XUtility::XwriteStringToStream (out, juce::String ("\n<") + deviceElementName)
                && device->XsaveXMLAttributes (out)
                && XUtility::XwriteStringToStream (out, ">")
                && XUtility::XwriteStringToStream (out, juce::String ("\n</") + deviceElementName + ">\n")
                && XUtility::XwriteXMLFileFooter (out);
        });
}
