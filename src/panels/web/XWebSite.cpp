/*
 * Builds a project's web site and lists its files for upload to the site master. The compile
 * writes the single pages through their own writer, then a home page with a button for each, a
 * server file with the controls' data and a password file. One page map and one page index run
 * through the whole compile. The upload step counts the page scripts from 0 again, so it needs the
 * same pages in the same order as the compile before it. Both steps reach the device class as
 * callbacks installed during static initialisation.
 */
#include "panels/web/XWebSite.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XResourceNames.h"
#include "core/util/XUtility.h"
#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "devices/XHalvorinSMDevice.h"
#include "devices/XPanelDeviceSupport.h"
#include "model/XParameterPageMap.h"
#include "panels/XControlBaseComponent.h"
#include "panels/XControlPanelPages.h"
#include "panels/web/XWebPageText.h"
#include "project/XProjectContainer.h"
#include "records/XHalvorinWebFileListConfig.h"
#include <random>

namespace
{
    const char* const sitePrefix = "XHalvorinSMDevice::XgenericCompileWebPanels: ";
    const char* const pageFailure = "\nError compiling web control page.";
    const char* const listFailure = "\nError generating config file.";
    const char* const confFolder = "../conf/";

    // Installed at start-up: the site master finds its writer without the
    // device folder reaching up into the web export.
    const bool installed = [] { XWebSite::XinstallSiteWriter(); return true; }();

    // The static inside the function is built on first use, so it is ready whichever static
    // initialiser runs first. An empty function means that systemSalt is used.
    std::function<juce::String()>& saltSource()
    {
        static std::function<juce::String()> source;
        return source;
    }

    // Joins four draws of eight hex digits into 32 characters. The padding keeps leading zeros, so
    // a draw of 0x1f adds 0000001f and the length stays fixed.
    juce::String systemSalt()
    {
        std::random_device device;
        juce::String salt;
        for (int i = 0; i < 4; ++i)
            salt << juce::String::toHexString ((juce::int64) device()).paddedLeft ('0', 8).getLastCharacters (8);
        return salt;
    }

    // Covers control characters, the two Unicode line separators, and the characters that file
    // systems reserve or that would end a quoted string in the pages.
    bool isBadNameCharacter (juce::juce_wchar c)
    {
        return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029
            || juce::String ("/\\:*?|<>\"'`").containsChar (c);
    }

    // The files of one page, as the site and the upload name them.
    struct WebPage
    {
        XControlPanelWebContainer* page;
        juce::String fileName;
    };

    // Keeps the order of the candidates and drops what is not a web page. Compile and upload both
    // build their list here, which keeps their script numbers in step.
    juce::Array<WebPage> webPagesOf (const juce::Array<XBaseObject*>& candidates)
    {
        juce::Array<WebPage> result;
        for (auto* child : candidates)
            if (auto* page = dynamic_cast<XControlPanelWebContainer*> (child))
                result.add ({ page, XWebSite::XpageFileName (page->XgetName()) });
        return result;
    }

    // The first two pages written to one file (the home page's counts as a
    // page's), as the line the caller's error text gets; empty when none.
    juce::String sharedFileLine (const juce::Array<WebPage>& pages)
    {
        // The home page claims its file up front, so a page named "Index" is reported as clashing
        // with "Home".
        std::map<juce::String, juce::String> owners { { "index.html", "Home" } };
        for (const auto& entry : pages)
        {
            // A page without a name has no file to share; the page writer refuses it later.
            if (entry.fileName.isEmpty())
                continue;
            const auto key = entry.fileName.toLowerCase();   // one file on a file system that ignores case
            const auto found = owners.find (key);
            // Pages "Main Room" and "main_room" meet here, since both names lead to main_room.html
            // once the case is dropped.
            if (found != owners.end())
                return "\nWeb pages \"" + found->second + "\" and \"" + entry.page->XgetName() + "\" are both written to "
                     + entry.fileName + ".";
            owners[key] = entry.page->XgetName();
        }
        return {};
    }

    bool saveWebSite (const juce::File& target, const juce::MemoryOutputStream& bytes)
    {
        const auto block = bytes.getMemoryBlock();
        return XApplicationFolders::XsaveThroughTemporaryFile (
            target.getSiblingFile ("temp_" + target.getFileName()), target,
            [&block] (juce::OutputStream& out) { return block.getSize() == 0 || out.write (block.getData(), block.getSize()); });
    }
}

// Spaces and the characters refused above each become an underscore: "Bar / Lounge" gives
// Bar___Lounge.html. Different names can therefore give one file, which sharedFileLine looks for.
// An empty name gives an empty result, not ".html".
juce::String XWebSite::XpageFileName (const juce::String& pageName)
{
    if (pageName.isEmpty())
        return {};
    juce::String base;
    for (auto p = pageName.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        base << (c == ' ' || isBadNameCharacter (c) ? juce::juce_wchar ('_') : c);
    }
    // Single dots stay, so "v1.2" gives v1.2.html, while "a...b" becomes a_.b.html.
    while (base.contains (".."))
        base = base.replace ("..", "_");
    return base + ".html";
}

// An unset or relative data folder gives an empty string, which callers must test before they
// append a file name. The closing slash lets them append it directly.
juce::String XWebSite::XwebFolder()
{
    const juce::String folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
        return {};
    return folder + "/web/";
}

// Passing an empty function brings back the system's own salt.
void XWebSite::XsetSaltSource (std::function<juce::String()> source)
{
    saltSource() = std::move (source);
}

// The salt goes in front of the password before hashing and is also kept in the result, as
// sha256:salt:hash, so that a check can repeat the same step. The hash covers the UTF-8 bytes
// without the closing zero.
juce::String XWebSite::XhashPagePassword (const juce::String& password)
{
    const auto salt = saltSource() ? saltSource()() : systemSalt();
    const auto text = salt + password;
    return "sha256:" + salt + ":" + juce::SHA256 (text.toRawUTF8(), text.getNumBytesAsUTF8()).toHexString();
}

// Fails in two ways. Errors in the pages or the data list set status to 2 and add to errorText; a
// folder, save or exception failure is logged and leaves both as they were. On success neither is
// touched.
bool XWebSite::XgenericCompileWebPanels (const XBaseDevice::XDeviceTargets& deviceTargets, XBaseObject* project,
                                         const XBaseDevice::XDeviceTargets& dspTargets, const XBaseDevice::XDeviceTypes& dspTypes,
                                         const XBaseDevice::XGenericRecords& genericRecords, const juce::Array<XBaseObject*>& pages,
                                         int& status, juce::String& errorText)
{
    juce::ignoreUnused (genericRecords, installed);
    using XWebPageText::html;
    const auto folder = XwebFolder();
    const juce::File indexFile (folder.isEmpty() ? juce::String() : folder + "index.html");
    const juce::File serverFile (folder.isEmpty() ? juce::String() : folder + "webserver.conf");
    const juce::File passwordFile (folder.isEmpty() ? juce::String() : folder + "password.conf");
    const auto cannotCreate = []
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (sitePrefix) + "Cannot create web files. Web Panel NOT saved!");
        return false;
    };
    // A directory standing in the place of one of the three files could not be replaced, so it
    // ends the compile before anything is written.
    if (folder.isEmpty() || ! juce::File (folder).createDirectory().wasOk() || indexFile.isDirectory() || serverFile.isDirectory()
        || passwordFile.isDirectory())
        return cannotCreate();

    // A failed site leaves none of its three files behind, so that no stale
    // home page points at pages of an earlier compile.
    const auto removeSiteFiles = [&]
    {
        for (const auto* file : { &indexFile, &serverFile, &passwordFile })
            if (file->existsAsFile())
                file->deleteFile();
    };
    const auto failWith = [&] (const juce::String& text)
    {
        removeSiteFiles();
        status = 2;
        errorText << text;
        return false;
    };

    try
    {
        XParameterPageMap pageMap;
        int pageIndex = 0;
        const auto brand = XWebPageText::XbrandName();
        const juce::String application = XSystemSettings::XgetSystemSettings().applicationName.get();
        juce::MemoryOutputStream index, server, password;

        password << "<BERNOW>\n";
        index << "<!DOCTYPE html>\n<html lang=\"en\">\n"
              << "<head>\n<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; maximum-scale=1.0;\">\n"
              << "<title>" << html (brand) << " Web Control Home</title>\n"
              << "<link rel=\"stylesheet\" href=\"styles/XHome.css\" />\n"
              << "</head>\n<body bgcolor=\"black\">\n"
              << "<div class=\"XHeader\">\n<p>" << html (brand) << " Web Control Home</p></div>\n"
              << "<div class=\"XButtonList\" align=\"center\">\n";

        const auto webPages = webPagesOf (pages);
        if (webPages.isEmpty())
            index << "<div class=\"XMessage\">\n<p>No control page defined!</p></div>\n"
                  << "<div class=\"XMessage\">\n<p>Please use \"" << html (application) << "\" to setup web control page</p></div>\n";

        // Checked before the first page is written, because the later of two such pages would
        // overwrite the earlier one.
        const auto shared = sharedFileLine (webPages);
        if (shared.isNotEmpty())
            return failWith (pageFailure + shared);

        // Built once and handed to each page, so that the pages map their device IDs against the
        // same tables.
        XPanelDeviceSupport::XPanelTables tables (deviceTargets, dspTargets, dspTypes);
        for (const auto& entry : webPages)
        {
            auto* page = entry.page;
            // Noted beforehand, as XgenerateContainerWebFiles steps pageIndex on success. The
            // password entry below needs the number this page's script was given.
            const int thisIndex = pageIndex;
            // The IDs are mapped before the page is written, and a page that cannot be mapped is
            // not written at all.
            if (! page->XmapDeviceIDs (&tables.componentToDevice, &tables.deviceList, &tables.genericTable, &tables.dspTypes)
                || ! page->XgenerateContainerWebFiles (&pageMap, pageIndex))
                return failWith (pageFailure);
            // The file name passes two layers: percent-encoding for the URL, then HTML escaping
            // for the attribute around it. "Café" arrives as Caf%C3%A9.html.
            index << "<div><input class=\"XPageButton\" type=\"button\" value=\"" << html (page->XgetName())
                  << "\" onClick=\"window.location='cgi/XLogin.php?PAGE=" << html (XWebPageText::urlPart (entry.fileName))
                  << "'\"></div>\n";
            // Pages without a password get no entry, so the indexes in this file may have gaps.
            if (page->XgetPassword().isNotEmpty())
                password << "<PAGE>\n  <PAGE_NAME>" << XUtility::XescapeXMLText (entry.fileName) << "</PAGE_NAME>\n"
                         << "  <PAGE_INDEX>" << thisIndex << "</PAGE_INDEX>\n"
                         << "  <PASSWORD>" << XUtility::XescapeXMLText (XhashPagePassword (page->XgetPassword()))
                         << "</PASSWORD>\n</PAGE>\n";
        }
        index << "</div>\n</body>\n</html>\n";
        password << "</BERNOW>";

        server << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n" << "<BERNOW>\n<DSP_DATA>\n";
        // A second pass over the pages, run after the loop above has taken the same page map
        // through each of them.
        for (const auto& entry : webPages)
        {
            entry.page->XnormaliseDisplayOrder();
            int order = 0;
            // As in the page writer, XgetChildByOrder has to move order on; children that are not
            // controls are passed over.
            while (auto* child = entry.page->XgetChildByOrder (order))
                if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                    if (! control->XwriteWebDSPList (server, &pageMap))
                        return failWith (listFailure);
        }
        server << "</DSP_DATA>\n</BERNOW>";

        // The saves stop at the first failure, when earlier ones may be on disk already; the three
        // are then removed together.
        if (! saveWebSite (indexFile, index) || ! saveWebSite (serverFile, server) || ! saveWebSite (passwordFile, password))
        {
            removeSiteFiles();
            return cannotCreate();
        }
    }
    catch (const std::exception&)
    {
        removeSiteFiles();
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (sitePrefix) + "Cannot generate web files. Web Panel NOT saved!");
        return false;
    }

    // Reached once the site is saved. A null project, or one of another type, is passed over and
    // the compile still succeeds.
    if (auto* container = dynamic_cast<XProjectContainer*> (project))
        container->XgenerateProjectWebConfigFile();
    return true;
}

// Fills files with pairs of a source and its place on the device, then asks the site master to
// push them. A device that is not a site master adds a text to errorText; a null files list
// returns false without one.
bool XWebSite::XprepareWebSiteUpload (XPhysicalDevice* physical, const juce::String& name, const juce::Array<XBaseObject*>& pages,
                                      XHalvorinWebFileListConfig* files, XHalvorinPanelImageConfig* images,
                                      juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::String& errorText)
{
    auto* siteMaster = dynamic_cast<XHalvorinSMPhysicalDevice*> (physical);
    if (siteMaster == nullptr)
    {
        errorText << XPanelDeviceSupport::XnotMappedText (name);
        return false;
    }
    if (files == nullptr)
        return false;

    // A second push of the same compile lists the same files once.
    files->XclearFileList();
    const auto folder = XwebFolder();
    // These files come from the data folder itself, whereas the ones the compile wrote come from
    // its web folder.
    const auto dataFile = [] (const char* fileName) { return XPanelDeviceSupport::XdataFolderFile (fileName).getFullPathName(); };
    files->XaddWebFile (dataFile ("project.conf"), juce::String (confFolder) + "project.conf");
    files->XaddWebFile (folder + "webserver.conf", juce::String (confFolder) + "webserver.conf");
    files->XaddWebFile (dataFile ("translator.conf"), juce::String (confFolder) + "translator.conf");
    files->XaddWebFile (dataFile ("scheduler.conf"), juce::String (confFolder) + "scheduler.conf");
    files->XaddWebFile (folder + "index.html", "index.html");
    files->XaddWebFile (folder + "password.conf", juce::String (confFolder) + "password.conf");

    // The runtime: the embedded file's name (its resource name once "." is
    // read as "_") and its place on the device.
    for (const auto& runtime : XgetOlderFamilyWebFiles())
        files->XaddWebFolder (runtime.fileName, runtime.folder + "/" + runtime.fileName);

    // Must match the numbering of the compile, as the number is part of each script's file name.
    int pageIndex = 0;
    for (const auto& entry : webPagesOf (pages))
    {
        const juce::String script ("javascript/XObjectList_" + juce::String (pageIndex++) + ".js");
        files->XaddWebFile (folder + entry.fileName, entry.fileName);
        files->XaddWebFile (folder + script, script);
    }

    // Added before the request, so the device stays in the list even when the push is refused.
    pushedDevices.add (physical);
    if (siteMaster->XrequestPanelConfigPush (files, images, name))
        return true;
    errorText << XPanelDeviceSupport::XmessageWithName (75, name);
    return false;
}

// Hands over the addresses of the two functions and calls neither, so it can run during static
// initialisation, when the settings they read may not be ready.
void XWebSite::XinstallSiteWriter()
{
    XHalvorinSMDevice::XsetWebSiteWriter (&XWebSite::XgenericCompileWebPanels, &XWebSite::XprepareWebSiteUpload);
}
