// The devices list file "Devices.xml" of the data folder: written after
// every change of the device map, read back at start-up.
#include "devices/XPhysicalDeviceManager.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityHeader.h"
#include "core/util/XUtilityText.h"
#include "core/util/XUtilityXml.h"
#include "core/util/XXmlBytes.h"
#include "devices/XPhysicalDevice.h"
#include "proxies/XDanteDeviceProxyManager.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "records/XDanteDeviceID.h"
#include "records/XDeviceIDElements.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "records/XKovraDeviceID.h"
#include <atomic>

namespace
{
    constexpr int devicesListFileType = 4;
    const char* const fileName = "Devices.xml";
    const char* const temporaryName = "temp_Devices.xml";
    const char* const listElement = "DEVICES";
    // The adapters' element as the reader of earlier versions looked for it;
    // the adapter record writes XDeviceIDElements::XDEVICE_KOVRA.
    const char* const olderAdapterElement = "DEVICE_Kovra";
    const char* const copyFailure = "XPhysicalDeviceManager::xupdateDeviceListXML: Error copying temp file to device file";

    // The length of the list written last: the next one is about as long.
    std::atomic<size_t> lastListBytes { 0 };

    juce::String dataFolder()
    {
        return XSystemSettings::XgetSystemSettings().dataFolder.get();
    }
}

bool XPhysicalDeviceManager::xupdateDeviceListXML()
{
    const juce::ScopedLock sl (xdeviceLock);
    const auto folder = dataFolder();
    // Without a data folder the paths would name the root of the file system.
    const bool usable = folder.isNotEmpty() && juce::File::isAbsolutePath (folder);
    const juce::File temp (folder + "/" + temporaryName);
    const juce::File target (folder + "/" + fileName);
    if (! usable || temp.isDirectory())
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XPhysicalDeviceManager->xupdateDeviceListXML: Cannot open device list file");
        return false;
    }

    const auto writeBody = [this] (juce::OutputStream& file) {
        // Put together in memory and written to the file in one write: the
        // records write many short pieces each.
        XXmlByteBuffer out (lastListBytes.load());
        if (! XUtility::XwriteXMLFileHeader (out, devicesListFileType)
            || ! XUtility::XwriteStringToStream (out, juce::String ("\n<") + listElement + ">"))
        {
            XUtility::XwriteLog (XUtility::XLOG_INFO, "XPhysicalDeviceManager::xupdateDeviceListXML: Error writing header");
            return false;
        }
        for (juce::HashMap<juce::uint64, XPhysicalDevice*>::Iterator i (xdevices); i.next();)
            if (auto* record = i.getValue()->XgetDeviceIDRecord())
                record->XsaveXML (out);
        if (! XUtility::XwriteStringToStream (out, juce::String ("\n</") + listElement + ">")
            || ! XUtility::XwriteXMLFileFooter (out))
        {
            XUtility::XwriteLog (XUtility::XLOG_INFO, "XPhysicalDeviceManager::xupdateDeviceListXML: Error writing footer");
            return false;
        }
        lastListBytes = out.XgetSize();
        // The file refusing the bytes is the disk failing, as a failed flush.
        if (! out.XwriteTo (file))
        {
            XUtility::XwriteLog (XUtility::XLOG_INFO, copyFailure);
            return false;
        }
        return true;
    };

    using Result = XApplicationFolders::XSaveResult;
    XApplicationFolders::XSaveOptions options;
    // The list tells which devices this user reaches and how: only its owner
    // reads it.
    options.ownerOnly = true;
    options.bodyIsOneWrite = true;
    switch (XApplicationFolders::XsaveThroughTemporaryFile (temp, target, options, writeBody))
    {
        case Result::saved:
            return true;
        case Result::temporaryFileFailed:
        case Result::streamFailed:
        case Result::bodyFailed:
            return false;
        case Result::diskFailed:
        case Result::checkFailed:
        case Result::replaceFailed:
            break;
    }
    XUtility::XwriteLog (XUtility::XLOG_INFO, copyFailure);
    return false;
}

void XPhysicalDeviceManager::xloadDeviceListXML()
{
    const auto folder = dataFolder();
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
        return;
    const juce::File file (folder + "/" + fileName);
    if (! file.existsAsFile() || file.getSize() == 0)
        return;

    const juce::ScopedLock sl (xdeviceLock);
    const auto root = XUtility::XreadXmlFile (file);
    if (root == nullptr)
        return;

    for (auto* list : root->getChildWithTagNameIterator (listElement))
    {
        for (auto* element : list->getChildWithTagNameIterator (XDeviceIDElements::XDEVICE_HALVORIN))
        {
            XHalvorinDeviceID record;
            if (record.XloadXML (*element) && record.XgetModelName() != "DORVAN_CONTROL")
                XHalvorinDeviceProxyManager::getInstance()->XDeviceInfoReceived (record.XgetDeviceID(), record, false);
        }
        for (auto* element : list->getChildWithTagNameIterator (XDeviceIDElements::XDEVICE_DORVAN))
        {
            XDorvanDeviceID record;
            if (record.XloadXML (*element))
                XDorvanDeviceProxyManager::getInstance()->XDeviceInfoReceived (record.XgetDeviceID(), record, false, record.XisRemote());
        }
        for (auto* element : list->getChildWithTagNameIterator (XDeviceIDElements::XDEVICE_DANTE))
        {
            XDanteDeviceID record;
            if (record.XloadXML (*element))
                XDanteDeviceProxyManager::getInstance();
        }
        for (auto* element : list->getChildIterator())
        {
            if (! element->hasTagName (XDeviceIDElements::XDEVICE_KOVRA) && ! element->hasTagName (olderAdapterElement))
                continue;
            XKovraDeviceID record;
            if (record.XloadXML (*element))
                XKovraDeviceProxyManager::getInstance()->XDeviceInfoReceived (record.XgetDeviceID(), record, false);
        }
    }
}
