/*
 * Registers the panel proxies with the object factory and carries out the load commands of
 * file-based panels and of the site manager. A command's arguments are cast to their types, the
 * load method sends the content, and its result becomes status value 1 or 2. Panel files are sent
 * without comparison and followed by a device reset, while the site manager sends only files whose
 * size or MD5 differs and then asks for a configuration reload. Both paths share the image
 * conversion and mark a push in progress while content is sent.
 */
#include "proxies/XHalvorinPanelDeviceProxies.h"
#include "definitions/XDeviceCapabilities.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XRemoteCommands.h"
#include "records/XHalvorinDeviceID.h"
#include "records/XHalvorinPanelConfig.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "records/XHalvorinWebFileListConfig.h"

// The touch, PC and site-manager proxies; the mini panel's is in
// XHalvorinMiniDeviceProxy.cpp.

namespace
{
    // The registration runs as a side effect of initialising this constant, before anything can
    // ask the factory for these classes by key. The chain stops at the first registration that
    // returns false, so later classes would then not be registered. A new proxy class needs its
    // line here.
    const bool registeredHalvorinPanelDeviceProxies
        = XObjectFactory::XregisterClassWithCreator<XHalvorinTouchDeviceProxy, XDeviceID> (XClassKey::XHalvorinTouchDeviceProxy)
          && XObjectFactory::XregisterClassWithCreator<XHalvorinPCDeviceProxy, XDeviceID> (XClassKey::XHalvorinPCDeviceProxy)
          && XObjectFactory::XregisterClassWithCreator<XHalvorinSMDeviceProxy, XDeviceID> (XClassKey::XHalvorinSMDeviceProxy)
          && XObjectFactory::XregisterClassWithCreator<XHalvorinMiniDeviceProxy, XDeviceID> (XClassKey::XHalvorinMiniDeviceProxy);

    void logErrorHalvorinPanelDeviceProxies (const juce::String& text) { XUtility::XwriteLogString (XUtility::XLOG_ERROR, text); }

    // The bytes of image entry i: the picture bytes it was added with, or a
    // decoded image as PNG; empty when the entry holds neither.
    juce::MemoryBlock imageBytes (const XHalvorinPanelImageConfig& images, int i)
    {
        const auto& bytes = images.XgetPictureBytes();
        // The two lists may be shorter than the number of images, so each index is checked.
        // Original picture bytes win over the decoded image, which avoids encoding it again.
        if (i < bytes.size() && ! bytes.getReference (i).isEmpty())
            return bytes.getReference (i);
        const auto& decoded = images.XgetImages();
        juce::MemoryBlock png;
        if (i < decoded.size() && decoded.getReference (i).isValid())
        {
            // The inner scope matters: the stream brings the block to its final size when it is
            // destroyed, and this must happen before the block is returned.
            juce::MemoryOutputStream out (png, false);
            juce::PNGImageFormat().writeImageToStream (decoded.getReference (i), out);
        }
        return png;
    }

    const char* const smPrefix = "XHalvorinSMDeviceProxy::xloadDeviceSMConfig: ";
}

// --- touch and PC panels ----------------------------------------------------------------------

bool XHalvorinPanelFileDeviceProxy::XperformRemoteCommand (int command)
{
    // Online only sets status 1 and offline only reports success; no request goes to the panel for
    // either.
    if (command == XRemoteCommands::XDEVICE_ONLINE)
    {
        XsetStatusValue (1);
        return true;
    }
    if (command == XRemoteCommands::XDEVICE_OFFLINE)
        return true;
    return XHalvorinDeviceProxy::XperformRemoteCommand (command);
}

bool XHalvorinPanelFileDeviceProxy::XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3)
{
    if (command != XRemoteCommands::XLOAD_PANEL)
        return XHalvorinDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);
    // A null or wrongly typed argument returns before the status value is touched, so status 2
    // stands for a load that was tried and failed.
    auto* panel = dynamic_cast<XHalvorinPanelConfig*> (a1.getObject());
    auto* images = dynamic_cast<XHalvorinPanelImageConfig*> (a2.getObject());
    if (panel == nullptr || images == nullptr)
        return false;
    const bool loaded = xloadDevicePanelConfig (panel, images, a3.toString());
    XsetStatusValue (loaded ? 1 : 2);
    return loaded;
}

// Sends the panel configuration, then its images, then the name and the reset. The file name,
// class name and cache error text come from members, so one method serves different panel classes.
// Nothing is read back from the device.
bool XHalvorinPanelFileDeviceProxy::xloadDevicePanelConfig (XHalvorinPanelConfig* panel, XHalvorinPanelImageConfig* images,
                                                            const juce::String& name)
{
    const juce::String prefix = juce::String (xclassName) + "::xloadDevicePanelConfig: ";
    const juce::String arrow = juce::String (xclassName) + "->xloadDevicePanelConfig: ";
    if (panel == nullptr)
    {
        logErrorHalvorinPanelDeviceProxies (prefix + "Null panel config  passed in!");
        return false;
    }
    auto* record = xgetHalvorinRecord();
    auto* service = xgetHalvorinService();
    if (record == nullptr || service == nullptr)
    {
        logErrorHalvorinPanelDeviceProxies (prefix + "Invalid Device ID object");
        return false;
    }

    // Null images are allowed here and mean a load without pictures, although the command above
    // insists on both objects.
    const int numImages = images != nullptr ? images->XgetNumImages() : 0;
    // One step for the configuration and one for each image: three images give four steps.
    XsetProgressSteps (numImages + 1, 0);
    XsetPushInProgress (true);
    // Clears the push mark on every failure after this point; a plain return false would leave it
    // set.
    const auto fail = [this] (const juce::String& line)
    {
        logErrorHalvorinPanelDeviceProxies (line);
        XsetPushInProgress (false);
        return false;
    };

    if (! service->XloadPCPanelConfigToDevice (record, xfileName, panel->XgetData(), panel->XgetDataSize()))
        return fail (prefix + "error updating device Panel Config!");
    // The id is set before the cache file is written, so that the cached configuration belongs to
    // this device. Caching waits until the device has taken the configuration.
    panel->XsetDeviceID (record->XgetDeviceID());
    if (! panel->XwriteToCacheFile())
        return fail (arrow + xcacheFailure);
    for (int i = 0; i < numImages; ++i)
    {
        // An entry without bytes is skipped but keeps its number. With entries 0 and 2 filled and
        // 1 empty, the device gets PanelImage_1 and PanelImage_3, so the numbers still match the
        // positions in the list.
        const auto bytes = imageBytes (*images, i);
        if (bytes.isEmpty())
            continue;
        if (! service->XloadPCImageFileToDevice (record, "PanelImage_" + juce::String (i + 1), (const juce::uint8*) bytes.getData(),
                                                 (juce::uint32) bytes.getSize()))
            return fail (arrow + "error loading image to device!");
    }

    // The push ends with the last image; the name and reset requests are made outside it. Calling
    // fail afterwards only clears the mark again.
    XsetPushInProgress (false);
    if (! service->XsendDeviceNameChangeRequest (record, name))
        return fail (prefix + "error setting device name!");
    // Reached only when the device accepted the name, so a refused name is not noted as written.
    XnoteNameWrittenToDevice (name);
    if (! service->XsendRemoteResetRequest (record, false))
        return fail (prefix + "error remote reset device!");
    return true;
}

// --- site manager -----------------------------------------------------------------------------

bool XHalvorinSMDeviceProxy::XperformRemoteCommand (int command)
{
    // Offline needs no work, and other commands than online go to the base class. Online goes on
    // to the clock check below.
    if (command == XRemoteCommands::XDEVICE_OFFLINE)
        return true;
    if (command != XRemoteCommands::XDEVICE_ONLINE)
        return XHalvorinDeviceProxy::XperformRemoteCommand (command);

    // The clock check, when the device's definition asks for it.
    auto* record = xgetHalvorinRecord();
    auto* service = xgetHalvorinService();
    auto* definition = XgetCapabilities();
    juce::String deviceClock;
    // The conditions run in order and stop at the first that fails: the device clock is read only
    // when the definition asks for it, and applied only when the time settings were read too. A
    // failure skips the clock but does not keep the device from going online.
    if (record != nullptr && service != nullptr && definition != nullptr && definition->XisCheckClock()
        && service->XreadDeviceRTClock (record, deviceClock) && XreadDeviceTimeSettings())
        xapplyDeviceClock (deviceClock);
    XsetStatusValue (1);
    return true;
}

bool XHalvorinSMDeviceProxy::XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3)
{
    if (command != XRemoteCommands::XLOAD_SITE_MANAGER)
        return XHalvorinDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);
    // Both lists are required even when one has no entries; a missing one returns false and leaves
    // the status value as it was.
    auto* files = dynamic_cast<XHalvorinWebFileListConfig*> (a1.getObject());
    auto* images = dynamic_cast<XHalvorinPanelImageConfig*> (a2.getObject());
    if (files == nullptr || images == nullptr)
        return false;
    const bool loaded = xloadDeviceSMConfig (files, images, a3.toString());
    XsetStatusValue (loaded ? 1 : 2);
    return loaded;
}

// Reports one finished step with no text and a full fraction. It is called after a file, resource
// or image has been dealt with, also when the device already had it.
void XHalvorinSMDeviceProxy::xcountStep()
{
    XupdateLocalProgress (true, {}, 1.0);
}

// Asks the device for the size and hash it holds under this name and sends the data only if one
// differs. True means the device has the content, whether it was sent now or earlier. The two
// message arguments let each caller name the kind of file in the error line.
bool XHalvorinSMDeviceProxy::xsendWhenDifferent (XHalvorinService& service, const XHalvorinDeviceID& record,
                                                 const juce::String& deviceName, const void* data, size_t size,
                                                 const char* infoFailure, const char* loadFailure)
{
    // The same hash is compared with the device's and sent along with the data, so the next load
    // can recognise the file.
    const auto hash = XUtility::XgetMD5String (data, size);
    juce::String deviceHash;
    juce::uint32 deviceSize = 0;
    if (! service.XreadFileInfoFromDevice (&record, deviceName, deviceHash, deviceSize))
    {
        logErrorHalvorinPanelDeviceProxies (juce::String (smPrefix) + infoFailure);
        return false;
    }
    // The comparison is made in size_t, so the local size is not cut down to 32 bits before the
    // test.
    if ((size_t) deviceSize == size && deviceHash == hash)
        return true;
    // The transfer takes a 32-bit size. Without this test a file of 4,294,967,296 bytes would be
    // cast to 0; it is refused with the load error instead.
    if (size > 0xFFFFFFFFu || ! service.XloadFileToDevice (&record, deviceName, hash, (const juce::uint8*) data, (juce::uint32) size))
    {
        logErrorHalvorinPanelDeviceProxies (juce::String (smPrefix) + loadFailure);
        return false;
    }
    return true;
}

// Clears the device's configuration, then goes through files, embedded resources and images, and
// finishes with the name and a reload request. The first failed transfer ends the load, and files
// already sent stay on the device.
bool XHalvorinSMDeviceProxy::xloadDeviceSMConfig (XHalvorinWebFileListConfig* files, XHalvorinPanelImageConfig* images,
                                                  const juce::String& name)
{
    if (files == nullptr || images == nullptr)
    {
        logErrorHalvorinPanelDeviceProxies (juce::String (smPrefix) + "Null config  passed in!");
        return false;
    }
    auto* record = xgetHalvorinRecord();
    auto* service = xgetHalvorinService();
    if (record == nullptr || service == nullptr)
    {
        logErrorHalvorinPanelDeviceProxies (juce::String (smPrefix) + "Invalid Device ID object");
        return false;
    }

    const auto& paths = files->XgetFileSources();
    const auto& fileNames = files->XgetFileDestinations();
    const auto& resources = files->XgetFolderSources();
    const auto& resourceNames = files->XgetFolderDestinations();
    XsetProgressSteps (files->XgetNumOfFiles() + files->XgetNumOfFolders() + images->XgetNumImages(), 0);
    XsetPushInProgress (true);
    // This one only clears the push mark and returns false; the error line has to be written
    // before it is called, here or in xsendWhenDifferent.
    const auto fail = [this] { XsetPushInProgress (false); return false; };

    // The clear request must come before the transfers, as it prepares the device for the new set;
    // if it fails, nothing is sent.
    if (! service->XsendDeviceSiteManagerClearConfigRequest (record))
    {
        logErrorHalvorinPanelDeviceProxies (juce::String (smPrefix) + "error sending config clear command!");
        return fail();
    }

    // The count and both lists are checked, so lists of unequal length end the loop at the
    // shortest one.
    for (int i = 0; i < files->XgetNumOfFiles() && i < paths.size() && i < fileNames.size(); ++i)
    {
        const auto& path = paths[i];
        // Only absolute paths to something other than a folder are read. An unusable or unreadable
        // path is passed over without ending the load.
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || juce::File (path).isDirectory())
            continue;
        std::unique_ptr<char[]> buffer;
        juce::int64 size = 0;
        if (! XUtility::XreadFileToBuffer (path, buffer, size))
            continue;
        // The buffer belongs to this pass of the loop and is freed at its end, so the transfer
        // must be finished with it when the call returns.
        if (! xsendWhenDifferent (*service, *record, fileNames[i], buffer.get(), (size_t) size,
                                  "error reading file info from device!", "error loading files to device!"))
            return fail();
        xcountStep();
    }

    for (int i = 0; i < files->XgetNumOfFolders() && i < resources.size() && i < resourceNames.size(); ++i)
    {
        // The folder lists are served from resources built into the program, not from disk.
        // Resource names cannot hold path separators, so these are replaced before the lookup,
        // while the device gets the destination name unchanged.
        const auto resourceName = XUtility::XreplaceSeparatorsWithUnderscore (resources[i]);
        int size = 0;
        const char* data = XResources::XgetNamedResource (resourceName, size);
        // A resource that is not built in is logged and skipped, and still counts as a step, so
        // the load goes on without it.
        if (data == nullptr || size <= 0)
            logErrorHalvorinPanelDeviceProxies (juce::String (smPrefix) + "resource not embedded, skipped: " + resourceName);
        else if (! xsendWhenDifferent (*service, *record, resourceNames[i], data, (size_t) size,
                                       "error reading resources info from device!", "error loading resources to device!"))
            return fail();
        xcountStep();
    }

    for (int i = 0; i < images->XgetNumImages(); ++i)
    {
        const auto bytes = imageBytes (*images, i);
        // An empty image sends nothing but is counted. Numbers follow the list position, starting
        // at 1, so entry 0 becomes images/PanelImage_1.
        if (! bytes.isEmpty()
            && ! xsendWhenDifferent (*service, *record, "images/PanelImage_" + juce::String (i + 1), bytes.getData(), bytes.getSize(),
                                     "error reading image file info from device!", "error loading image to device!"))
            return fail();
        xcountStep();
    }

    XsetPushInProgress (false);
    // The push mark is already cleared, so the failures from here return directly instead of using
    // fail.
    if (! service->XsendDeviceNameChangeRequest (record, name))
    {
        logErrorHalvorinPanelDeviceProxies (juce::String (smPrefix) + "error setting device name!");
        return false;
    }
    XnoteNameWrittenToDevice (name);
    // The reload comes last, once the files and the name are on the device. This path asks for a
    // reload where the panel path above resets the device.
    if (! service->XsendDeviceSiteManagerConfigReloadRequest (record))
    {
        logErrorHalvorinPanelDeviceProxies (juce::String (smPrefix) + "error sending config reload command!");
        return false;
    }
    XsetStatusValue (1);
    return true;
}
