#include "panels/fixed/data/XDeviceLinks.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityHeader.h"

namespace
{
    std::unique_ptr<XDeviceLinks>& instanceDeviceLinks()
    {
        static std::unique_ptr<XDeviceLinks> links;
        return links;
    }

    juce::String dataFolder()
    {
        return XSystemSettings::XgetSystemSettings().dataFolder.get();
    }
}

XDeviceLinks& XDeviceLinks::getInstance()
{
    auto& links = instanceDeviceLinks();
    if (links == nullptr)
        links = std::make_unique<XDeviceLinks>();
    return *links;
}

void XDeviceLinks::deleteInstance()
{
    instanceDeviceLinks().reset();
}

// --- the file ---------------------------------------------------------------------------------

void XDeviceLinks::XloadDeviceLinksXML()
{
    const auto folder = dataFolder();
    if (! juce::File::isAbsolutePath (folder))
        return;
    const juce::File file (folder + "/" + XFILE_NAME);
    if (! file.existsAsFile())
        return;
    const auto root = XUtility::XreadXmlFile (file);
    if (root == nullptr)
        return;

    for (auto* list : root->getChildWithTagNameIterator ("DEVICE_LINKS"))
        for (auto* device : list->getChildWithTagNameIterator ("DEVICE"))
        {
            auto entry = std::make_unique<XDeviceLinkEntry>();
            if (entry->XloadXML (*device))
                entries.push_back (std::move (entry));
        }
}

bool XDeviceLinks::XsaveDeviceLinksXML() const
{
    const auto folder = dataFolder();
    const juce::File temp (folder + "/" + XTEMP_FILE_NAME);
    if (! juce::File::isAbsolutePath (folder) || temp.isDirectory())
        return false;

    XApplicationFolders::XSaveOptions options;
    options.temporaryFile = XApplicationFolders::XSaveOptions::XTemporaryFile::kept;
    const auto writeBody = [this] (juce::OutputStream& out)
    {
        if (! XUtility::XwriteXMLFileHeader (out, XFILE_TYPE)
            || ! XUtility::XwriteStringToStream (out, "\n<DEVICE_LINKS>"))
            return false;
        bool written = true;
        for (auto& entry : entries)
            if (entry->XisLinked() && ! entry->XsaveXML (out))
                written = false;
        return written
            && XUtility::XwriteStringToStream (out, "\n</DEVICE_LINKS>\n")
            && XUtility::XwriteXMLFileFooter (out);
    };
    return XApplicationFolders::XsaveThroughTemporaryFile (temp, juce::File (folder + "/" + XFILE_NAME), options, writeBody)
        == XApplicationFolders::XSaveResult::saved;
}

// --- the list ---------------------------------------------------------------------------------

XDeviceLinkEntry* XDeviceLinks::xfindChannel (juce::int64 deviceId, int direction, int channel) const
{
    for (auto& entry : entries)
        if (entry->XmatchesChannel (deviceId, direction, channel))
            return entry.get();
    return nullptr;
}

int XDeviceLinks::XsetLink (juce::int64 deviceId, int direction, int linkGroup, int channel)
{
    if (auto* entry = xfindChannel (deviceId, direction, channel))
        entry->XsetLinkGroup (linkGroup);
    else
        entries.push_back (std::make_unique<XDeviceLinkEntry> (deviceId, direction, linkGroup, (juce::uint8) (channel & 0xFF)));
    return linkGroup;
}

void XDeviceLinks::XremoveLink (juce::int64 deviceId, int direction, int channel)
{
    if (auto* entry = xfindChannel (deviceId, direction, channel))
        entry->XclearLinkGroup();
}

int XDeviceLinks::XgetLink (juce::int64 deviceId, int direction, int channel) const
{
    const auto* entry = xfindChannel (deviceId, direction, channel);
    return entry == nullptr ? -1 : entry->XgetLinkGroup();
}

int XDeviceLinks::XgetLinkCount (juce::int64 deviceId, int direction, int linkGroup) const
{
    int count = 0;
    for (auto& entry : entries)
        if (entry->XmatchesGroup (deviceId, direction, linkGroup))
            ++count;
    return count;
}

int XDeviceLinks::XgetLinkedChannel (juce::int64 deviceId, int direction, int linkGroup, int n) const
{
    if (n < 0)
        return 0;
    for (auto& entry : entries)
        if (entry->XmatchesGroup (deviceId, direction, linkGroup) && n-- == 0)
            return entry->XgetChannel();
    return 0;
}

const XDeviceLinkEntry* XDeviceLinks::XgetEntry (int index) const
{
    if (index < 0 || index >= (int) entries.size())
        return nullptr;
    return entries[(size_t) index].get();
}
