/*
 * Writes one web panel page as two files: an HTML page in the web folder, and a script in its
 * javascript folder that fills the page's object list. Both are built in memory while the child
 * items, taken in display order, append their markup and script entries, and nothing is saved
 * until the items have succeeded. When an item, a save or an exception ends the work, both files
 * are removed, including those of an earlier run. The page index names the script and moves on
 * after success alone, so the caller can pass the same variable from page to page.
 */
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "model/XSizableComponent.h"
#include "panels/XControlPanelPages.h"
#include "panels/web/XWebPageText.h"
#include "panels/web/XWebSite.h"

namespace
{
    const char* const pagePrefix = "XControlPanelWebContainer::XgenerateContainerWebFiles: ";

    const char* const styleSheets[] = { "XHome.css",   "XSlider.css", "XLabel.css",   "XButton.css",       "XMeter.css",     "XImage.css",
                                        "XOption.css", "XTextDial.css", "XPresetButton.css", "XRectangle.css", "XLed.css" };
    const char* const familyScripts[] = { "XSlider.js",  "XLabel.js",    "XButton.js",       "XMeter.js",      "XImage.js",
                                          "XOption.js",  "XTextDial.js", "XPresetButton.js", "XRectangle.js", "XLed.js" };

    void logErrorWebPageWriter (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, pagePrefix + text);
    }

    // Cuts the stream back to its first bytes; size must not exceed what the stream holds. The
    // bytes are copied out before the reset, because the reset empties the stream and the
    // following write starts again at its front.
    void truncate (juce::MemoryOutputStream& stream, size_t size)
    {
        if (stream.getDataSize() == size)
            return;
        juce::MemoryBlock kept (stream.getData(), size);
        stream.reset();
        stream.write (kept.getData(), kept.getSize());
    }

    // Writes through a sibling such as temp_Main.html, in the target's own folder. An empty block
    // counts as a success without a write.
    bool saveWebPageWriter (const juce::File& target, const juce::MemoryBlock& bytes)
    {
        return XApplicationFolders::XsaveThroughTemporaryFile (
            target.getSiblingFile ("temp_" + target.getFileName()), target,
            [&bytes] (juce::OutputStream& out) { return bytes.getSize() == 0 || out.write (bytes.getData(), bytes.getSize()); });
    }
}

bool XControlPanelWebContainer::XgenerateContainerWebFiles (XParameterPageMap* pageMap, int& pageIndex)
{
    const auto pageName = XgetName();
    const auto fileName = XWebSite::XpageFileName (pageName);
    if (fileName.isEmpty())
    {
        logErrorWebPageWriter ("Web page name is null or empty string. Web Panel NOT saved!");
        return false;
    }

    const auto webFolder = XWebSite::XwebFolder();
    const juce::String scriptName ("XObjectList_" + juce::String (pageIndex) + ".js");
    // An empty web folder gives an empty File rather than one built from a bare relative name; the
    // check below then turns it away.
    const juce::File pageFile (webFolder.isEmpty() ? juce::String() : webFolder + fileName);
    const juce::File scriptFile (webFolder.isEmpty() ? juce::String() : webFolder + "javascript/" + scriptName);
    // Deletes plain files and leaves a directory of the same name alone.
    const auto removeBoth = [&]
    {
        if (pageFile.existsAsFile())
            pageFile.deleteFile();
        if (scriptFile.existsAsFile())
            scriptFile.deleteFile();
    };
    // The javascript folder lies inside the web folder, so creating it creates both where they are
    // missing. Nothing has been written yet, so this exit removes nothing.
    if (webFolder.isEmpty() || pageFile.isDirectory() || scriptFile.isDirectory()
        || ! scriptFile.getParentDirectory().createDirectory().wasOk())
    {
        logErrorWebPageWriter ("Cannot create web files. Web Panel NOT saved!");
        return false;
    }

    try
    {
        using XWebPageText::html;
        const auto& settings = XSystemSettings::XgetSystemSettings();
        const juce::String brand = XWebPageText::XbrandName();
        juce::MemoryOutputStream page, script;

        juce::String head ("<!DOCTYPE html>\n<html lang=\"en\">\n");
        head << "<head>\n<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; maximum-scale=1.0;\">\n"
             << "<title>" << html (brand) << " Web Control - " << html (pageName) << "</title>\n";
        for (const auto* sheet : styleSheets)
            head << "<link rel=\"stylesheet\" href=\"styles/" << sheet << "\" type=\"text/css\" />\n";
        head << "<script src=\"javascript/XBaseCore.js\"> </script>\n"
             << "<script src=\"javascript/" << scriptName << "\"> </script>\n";
        for (const auto* name : familyScripts)
            head << "<script src=\"javascript/" << name << "\"> </script>\n";
        head << "</head>\n"
             << "<body bgcolor=\"black\" onload=\"XscreenInit()\">\n"
             << "<div class=\"XPageHeader\">\nPage - " << html (pageName) << "\n</div>\n"
             << "<input class=\"XHomeButton\" type=\"button\" value=\"Home\" onClick=\"window.location='index.html'\">\n"
             << "<div>\n";
        XUtility::XwriteStringToStream (page, head);

        // The array is sized by the number of children, which may be more than the entries
        // written. XscreenInit stays open here: the items add their lines to its body, and the
        // page's onload calls it.
        XUtility::XwriteStringToStream (script, "var G_pageIndex = " + juce::String (pageIndex) + ";\n"
                                                    + "var G_objectList = new Array(" + juce::String (XgetChildren().size()) + ");\n"
                                                    + "function XscreenInit()\n{\n");

        // A child that writes no entry of its own (a kind with no web writer)
        // has what it wrote taken back.
        XnormaliseDisplayOrder();
        int entryCounter = 0;
        int order = 0;
        // The loop does not step order itself; it relies on XgetChildByOrder to move it on and to
        // return null after the last child.
        while (auto* child = XgetChildByOrder (order))
        {
            auto* item = dynamic_cast<XSizableComponent*> (child);
            if (item == nullptr)
                continue;
            // Both lengths are noted before the item writes, so that its output can be cut off
            // again if the entry counter has not moved.
            const auto pageSize = page.getDataSize(), scriptSize = script.getDataSize();
            const int before = entryCounter;
            if (! item->XgenerateWebFiles (&page, &script, pageMap, pageIndex, entryCounter))
            {
                removeBoth();
                return false;
            }
            if (entryCounter == before)
            {
                truncate (page, pageSize);
                truncate (script, scriptSize);
            }
        }

        // Follows the items' entries, so the list is filled before XobjectListInit runs, and
        // closes XscreenInit.
        XUtility::XwriteStringToStream (script, "XobjectListInit();\n}\n");
        // Judged by entries, not children: a page whose children wrote none shows this message
        // too.
        if (entryCounter == 0)
            XUtility::XwriteStringToStream (page, "<div class=\"XMessage\">\n<p>No control object defined!</p></div>\n"
                                                  "<div class=\"XMessage\">\n<p>Please use \""
                                                      + html (settings.applicationName.get()) + "\" to setup web control page</p></div>\n");
        XUtility::XwriteStringToStream (page, "</div>\n</body>\n</html>\n");

        // The page may already be on disk when the script fails to save, hence the removal of
        // both.
        if (! saveWebPageWriter (pageFile, page.getMemoryBlock()) || ! saveWebPageWriter (scriptFile, script.getMemoryBlock()))
        {
            removeBoth();
            logErrorWebPageWriter ("Cannot create web files. Web Panel NOT saved!");
            return false;
        }
    }
    catch (const std::exception&)
    {
        removeBoth();
        logErrorWebPageWriter ("Exception detected");
        return false;
    }
    ++pageIndex;
    return true;
}
