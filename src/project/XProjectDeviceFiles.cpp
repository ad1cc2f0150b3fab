// The files XProjectContainer makes for the devices: "project.conf" for the
// devices' web servers and "TempProjectXML.zip", the packed project file
// that the scheduler device keeps as the project's backup.
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "project/XProjectContainer.h"
#include "project/XProjectDSPDeviceInterface.h"
#include "project/XProjectDeviceInterface.h"
#include "text/XLocalisedText.h"
#include <cstdio>

namespace
{
    juce::String deviceIdText (juce::uint64 id)
    {
        char text[32] = {};
        std::snprintf (text, sizeof (text), "%012llX", (unsigned long long) id);
        return text;
    }
}

juce::File XProjectContainer::XgetDataFolderFile (const juce::String& name)
{
    const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    if (! juce::File::isAbsolutePath (folder))
        return {};
    return juce::File (folder + "/" + name);
}

bool XProjectContainer::XgenerateProjectWebConfigFile()
{
    const auto fail = []
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XProjectContainer::XgenerateProjectWebConfigFile: Cannot create web config file!");
        return false;
    };
    const auto file = XgetDataFolderFile (kWebConfigFileName);
    if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().createDirectory().wasOk())
        return fail();

    // The devices' web servers parse this file as XML: the name is escaped
    // so that a name with '&', '<' or a quote still gives a well-formed file.
    juce::String text;
    text << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
         << "<BERNOW>\n<PROJECT NAME=\"" << XUtility::XescapeXMLText (XgetName()) << "\">\n";
    for (auto* child : XgetChildren())
    {
        auto* device = dynamic_cast<XProjectDeviceInterface*> (child);
        if (device == nullptr || dynamic_cast<XProjectDSPDeviceInterface*> (child) == nullptr || ! device->XisDSPDevice())
            continue;
        text << "    <DEVICE ID=\"0x" << deviceIdText (device->XgetMappedDeviceID()) << "\"></DEVICE>\n";
    }
    text << "</PROJECT>\n</BERNOW>\n";

    // Written through "temp_project.conf", checked, then moved over the file
    // in one step, so that the devices never fetch half a file.
    const bool saved = XApplicationFolders::XsaveThroughTemporaryFile (
        file.getParentDirectory().getFullPathName(), kWebConfigFileName,
        [&text] (juce::OutputStream& out) { return XUtility::XwriteStringToStream (out, text); });
    return saved ? true : fail();
}

bool XProjectContainer::XcheckProjectFileSize (juce::String& message)
{
    if (XgetFilePath().isEmpty())
    {
        message = XgetMessageText (459);
        return true;
    }
    const auto path = XgetFilePath();
    const juce::File file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (file == juce::File() || file.isDirectory() || ! file.existsAsFile())
    {
        message = XgetMessageText (460) + path;
        return false;
    }
    const auto size = file.getSize();
    if (size > kMaxArchivedProjectSize)
    {
        message = XgetMessageText (461) + juce::String (size) + XgetMessageText (462);
        return false;
    }
    message = XgetMessageText (463);
    return true;
}

bool XProjectContainer::xmakeProjectArchive()
{
    if (XgetFilePath().isEmpty())
        return false;
    const auto archive = XgetDataFolderFile (kArchiveFileName);
    if (archive == juce::File())
        return false;
    if (archive.existsAsFile())
        archive.deleteFile();

    juce::String message;
    if (! XcheckProjectFileSize (message))
        return false;
    const juce::File projectFile (XgetFilePath());
    if (! projectFile.existsAsFile())
        return false;
    return XUtility::XzipProjectFile (archive.getFullPathName(), projectFile);
}
