/*
 * Gives panel-carrying devices their work file paths, file reading and writing steps, device
 * tables and message texts. A push's design step runs through XwriteAndReadBack, which lets a
 * callback fill a work file and brings the bytes back in a block that XcopyInto can move into a
 * record. Design and protocol files are written through XsaveThroughTemporaryFile, with a callback
 * that stops at its first failing step. The functions keep no state of their own, but they share
 * the data folder, so two design writes under one temporary name must not overlap.
 */
#include "devices/XPanelDeviceSupport.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "panels/XControlPanelContainer.h"
#include "text/XLocalisedText.h"

namespace XPanelDeviceSupport
{
    namespace
    {
        // Both path builders take the folder from here, and an empty answer makes them return an
        // empty File. The setting is read at each call, so a changed folder takes effect at once.
        juce::String dataFolder()
        {
            const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
            // Without an absolute data folder the path would name the working folder.
            return juce::File::isAbsolutePath (folder) ? folder : juce::String();
        }
    }

    juce::String XnotMappedText (const juce::String& deviceName)
    {
        return XgetMessageText (12) + deviceName + XgetMessageText (15) + "\n";
    }

    juce::String XmessageWithName (int messageId, const juce::String& deviceName)
    {
        return XgetMessageText (messageId) + deviceName + "\n";
    }

    juce::File XdeviceWorkFile (juce::uint64 deviceId, const juce::String& name)
    {
        const auto folder = dataFolder();
        if (folder.isEmpty())
            return {};
        // The device id in front keeps the work files of two devices apart: folder "/data", id 42
        // and name "design.xml" give "/data/42temp_design.xml".
        return juce::File (folder + "/" + juce::String (deviceId) + "temp_" + name);
    }

    juce::File XdataFolderFile (const juce::String& name)
    {
        const auto folder = dataFolder();
        if (folder.isEmpty())
            return {};
        return juce::File (folder + "/" + name);
    }

    bool XstaysInFolder (const juce::String& name)
    {
        // isAbsolutePath knows only the form of the platform it runs on, so both leading
        // separators and the colon are tested as well. "C:\x" is thus refused where it would
        // otherwise count as a relative name.
        if (juce::File::isAbsolutePath (name) || name.startsWithChar ('/') || name.startsWithChar ('\\')
            || name.containsChar (':'))
            return false;
        // Whole parts are compared, not substrings: "a/../b.xml" is refused, while "a..b.xml"
        // passes because its single part is not "..".
        juce::StringArray parts;
        parts.addTokens (name, "/\\", "");
        return ! parts.contains ("..");
    }

    bool XrecreateEmptyFile (const juce::File& file)
    {
        // The empty File is what XdeviceWorkFile and XdataFolderFile answer without a data folder,
        // so it is turned away before the disk is touched.
        if (file == juce::File())
            return false;
        if (file.existsAsFile())
            file.deleteFile();
        file.create();
        return file.existsAsFile();
    }

    bool XreadWholeFile (const juce::File& file, juce::MemoryBlock& data)
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return false;
        const auto length = in.getTotalLength();
        // A length of zero or less leaves an empty block and counts as a full read; otherwise the
        // number of bytes read must equal the length, so a short read answers false.
        data.setSize ((size_t) juce::jmax ((juce::int64) 0, length));
        return length <= 0 || in.read (data.getData(), (int) length) == (int) length;
    }

    XPanelTables::XPanelTables (const XBaseDevice::XDeviceTargets& deviceTargets, const XBaseDevice::XDeviceTargets& dspTargets,
                                const XBaseDevice::XDeviceTypes& types)
    {
        // The casts fit the project's map entries to the key and value types that XmapDeviceIDs
        // takes.
        for (const auto& [component, device] : deviceTargets)
            componentToDevice.set ((int) component, (juce::int64) device);
        for (const auto& [component, device] : dspTargets)
            deviceList.set ((int) component, (juce::int64) device);
        for (const auto& [component, type] : types)
            dspTypes.set ((int) component, type);
    }

    bool XgenericUpdatePanelControls (XPanelTables& tables, const juce::Array<XBaseObject*>& children, int& status,
                                      juce::String& errorText)
    {
        juce::ignoreUnused (status, errorText);
        // The pages get pointers to the same four tables, so what one page enters is there for the
        // next. Stopping at a false leaves the pages before it already mapped.
        for (auto* child : children)
            if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
                if (! page->XmapDeviceIDs (&tables.componentToDevice, &tables.deviceList, &tables.genericTable, &tables.dspTypes))
                    return false;
        return true;
    }

    bool XgenericCollectPanelImages (const juce::Array<XBaseObject*>& children, XHalvorinPanelImageConfig& images, int& status,
                                     juce::String& errorText)
    {
        // The pages fill one image record. After a false it still holds what earlier pages
        // registered, so the caller should not use it as complete.
        for (auto* child : children)
            if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
                if (! page->XregisterPanelImages (images, status, errorText))
                    return false;
        return true;
    }

    bool XwriteDesignFile (const juce::File& target, int fileType, const juce::String& logPrefix,
                           const std::function<bool (juce::OutputStream&)>& body, const juce::String& temporaryName)
    {
        auto logError = [&logPrefix] (const char* text) { XUtility::XwriteLogString (XUtility::XLOG_ERROR, logPrefix + text); };

        // The work file is made before the save starts, so a missing data folder or one that
        // cannot be written is logged without running the body.
        const auto temp = XdataFolderFile (temporaryName);
        if (! XrecreateEmptyFile (temp))
        {
            logError ("Error creating temp file");
            return false;
        }

        // Set inside the callback and read after the save, so that the log can name the step that
        // failed. It points at string literals, which outlive the callback.
        const char* failure = nullptr;
        const auto result = XApplicationFolders::XsaveThroughTemporaryFile (temp, target, {}, [&] (juce::OutputStream& out)
        {
            // The else-if chain keeps the order header, body, footer and skips the rest after the
            // first failure, so the text names the earliest one.
            if (! XUtility::XwriteXMLFileHeader (out, fileType))
                failure = "Error writing header";
            else if (! body (out))
                failure = "Error writing panel XML";
            else if (! XUtility::XwriteXMLFileFooter (out))
                failure = "Error writing footer";
            return failure == nullptr;
        });

        using Result = XApplicationFolders::XSaveResult;
        switch (result)
        {
            case Result::saved:
                return true;
            case Result::temporaryFileFailed:
                logError ("Error creating temp file");
                return false;
            case Result::streamFailed:
                return false;
            case Result::bodyFailed:
                // The fallback keeps a null pointer from being appended to the log prefix should
                // this result come without a text from the callback.
                logError (failure != nullptr ? failure : "Error writing panel XML");
                return false;
            case Result::diskFailed:
            case Result::checkFailed:
            case Result::replaceFailed:
                logError ("Error copying temp file");
                return false;
        }
        // Reached only for a value outside the cases above; it gives every path a return value.
        return false;
    }

    bool XwriteGenericProtocolFile (const juce::File& file, const juce::Array<int>& ids)
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        if (manager == nullptr || file == juce::File())
            return false;
        auto& library = manager->XgetGenericProtocolLibrary();
        // Every step must succeed: a partial protocol file must never reach the device.
        return XApplicationFolders::XsaveThroughTemporaryFile (
            file.getParentDirectory().getFullPathName(), file.getFileName(), [&library, &ids] (juce::OutputStream& out) {
                if (! library.XexportGenericProtocolXMLHeader (&out))
                    return false;
                // Ids are exported in the given order and as often as they occur, so the caller
                // should pass each one once, as the collecting methods of XPanelControlLists
                // deliver them.
                for (auto id : ids)
                    if (! library.XexportGenericProtocolXML (&out, id))
                        return false;
                return library.XexportGenericProtocolXMLFooter (&out);
            });
    }

    bool XwriteAndReadBack (const juce::File& workFile, const std::function<bool (const juce::File&)>& save,
                            int saveFailedMessage, const juce::String& deviceName, juce::MemoryBlock& data,
                            juce::String& errorText)
    {
        XrecreateEmptyFile (workFile);
        if (! save (workFile))
        {
            workFile.deleteFile();
            errorText << XmessageWithName (saveFailedMessage, deviceName);
            return false;
        }
        const bool read = XreadWholeFile (workFile, data);
        // Deleted before the read result is looked at, so success and failure share one clean-up;
        // the content is in the block by now.
        workFile.deleteFile();
        if (! read)
            errorText << XmessageWithName (68, deviceName);
        return read;
    }

    void XcopyInto (juce::uint8* bytes, const juce::MemoryBlock& data)
    {
        // The block alone sets the length, so bytes must have room for data.getSize() bytes. The
        // test also keeps null pointers away from memcpy, which does not allow them even for a
        // length of zero.
        if (bytes != nullptr && data.getSize() > 0)
            memcpy (bytes, data.getData(), data.getSize());
    }
}
