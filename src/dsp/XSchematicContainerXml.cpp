// The SCHEMATIC element of XSchematicContainer and the file "Schematic.xml".
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "dsp/XSchematicContainer.h"
#include "model/XCompilableComponent.h"
#include "model/XModelXml.h"
#include "core/util/XXmlBytes.h"
#include <atomic>

namespace
{
    constexpr int kSchematicFileType = 1;
    const char* const kTempFileName = "temp_Schematic.xml";

    // The wrappers of the system components, in the order they are written,
    // with the component id each holds and the line of a failed load.
    struct Wrapper
    {
        // The same table serves saving and loading, so a changed tag would no longer match the
        // files already written.
        const char* tag;
        int componentId;
        const char* failure;
    };
    const Wrapper wrappers[] = {
        { "CPU_COMP", 1, "XSchematicContainer::XloadXML: Error loading in cpu module." },
        { "HW_COMP", 2, "XSchematicContainer::XloadXML: Error loading in hardward module." },
        { "SYS_COMP", 3, "XSchematicContainer::XloadXML: Error loading in system module." },
        { "SYS_COMP_CORE2", 4, "XSchematicContainer::XloadXML: Error loading in system module core2." },
    };

    // The length of the file written last: the next one is about as long.
    std::atomic<size_t> lastFileBytes { 0 };

    void logErrorSchematicContainerXml (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    bool writeSchematicContainerXml (juce::OutputStream& out, const juce::String& text)
    {
        return XUtility::XwriteStringToStream (out, text);
    }

    // Six significant digits in the general form, no trailing zeros, in the
    // C locale whatever the process's locale says.
    juce::String formatted (double value)
    {
        // The returned length bounds what is read from the buffer, so the text needs no
        // terminator.
        char text[32];
        return juce::String (text, XformatXmlDouble (value, text));
    }

    // The tokens of a per-core list: split at blanks, tabs and line breaks.
    juce::StringArray tokensOf (const juce::String& text)
    {
        auto tokens = juce::StringArray::fromTokens (text, " \t\r\n", "");
        // Two blanks in a row produce an empty token, which would push the figures after it on to
        // the wrong cores.
        tokens.removeEmptyStrings();
        return tokens;
    }
}

// --- the element --------------------------------------------------------------------------------

bool XSchematicContainer::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XDocumentContainer::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // Refreshes the figures if they are stale, with the module costs as they stand. After a
    // pre-compile the flag is clear, so the file gets the figures of the actual placement instead
    // of the even split.
    XupdateResourceEstimate (false);

    // The figure arrays have room for XNUM_FIGURE_CORES cores, so the lists stop there even if
    // NUM_DSP_CORE says more.
    const int cores = (int) juce::jmin<juce::uint32> (xcoreCount, (juce::uint32) XNUM_FIGURE_CORES);
    const auto list = [cores] (auto valueOf)
    {
        // Gives one figure per core, separated by blanks, such as "45 52.5" for two cores;
        // readList takes the same form apart.
        juce::StringArray values;
        for (int core = 0; core < cores; ++core)
            values.add (formatted (valueOf (core)));
        return values.joinIntoString (" ");
    };

    if (! XModelXml::XwriteAttribute (out, "DSP_TYPE", juce::String (xdspType))
        || ! XModelXml::XwriteAttribute (out, "NUM_DSP_CORE", juce::String (xcoreCount))
        || ! XModelXml::XwriteAttribute (out, "SAMPLING_RATE", juce::String (xsamplingRate))
        || ! XModelXml::XwriteAttribute (out, "MIPS", list ([this] (int core) { return xmipsUse[core]; })))
        return false;
    for (int m = 0; m < XNUM_MEMORIES; ++m)
    {
        // The names count from 1 while the index counts from 0: index 0 is Memory1. Loading builds
        // them in the same way.
        const juce::String name = "Memory" + juce::String (m + 1);
        if (! XModelXml::XwriteAttribute (out, name.toRawUTF8(), list ([this, m] (int core) { return xmemoryUse[core][m]; })))
            return false;
    }
    // The attribute is spelled "Phatom" in the loader too, and both must stay alike for saved
    // files to keep their figure. It is left out when there is none, which loading turns back into
    // -1.
    return XModelXml::XwriteAttribute (out, "AUDIO_IO_BUFFER", juce::String ((juce::uint32) xaudioBuffers))
        && XModelXml::XwriteAttribute (out, "LOGIC_IO_BUFFER", juce::String ((juce::uint32) xlogicBuffers))
        && (xphantomUse < 0.0 || XModelXml::XwriteAttribute (out, "Phatom", formatted (xphantomUse)))
        && XModelXml::XwriteAttribute (out, "MODEL", "Generic")
        && XModelXml::XwriteAttribute (out, "FILE_HASH", juce::String::repeatedString (" ", 32));
}

bool XSchematicContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The tag is opened here without its closing bracket, because the base class's save has to add
    // the attributes and end the tag. The system components follow after what the base writes.
    if (! writeSchematicContainerXml (out, "\n<SCHEMATIC") || ! XDocumentContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    for (const auto& wrapper : wrappers)
    {
        // An empty slot writes no wrapper, so a later load creates nothing for it.
        auto* component = xsystemSlot (wrapper.componentId);
        if (component == nullptr)
            continue;
        const juce::String tag (wrapper.tag);
        if (! writeSchematicContainerXml (out, "\n<" + tag + ">") || ! component->XsaveXML (out, withSubRecords, optionValue, optionFlag)
            || ! writeSchematicContainerXml (out, "\n</" + tag + ">"))
            return false;
    }
    return writeSchematicContainerXml (out, "\n</SCHEMATIC>");
}

bool XSchematicContainer::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDocumentContainer::XloadXMLAttribute (element))
        return false;
    // A file without these attributes loads as type 0 with one core and a rate of 0.
    xdspType = XModelXml::XreadInt (element, "DSP_TYPE", 0);
    xcoreCount = (juce::uint32) XModelXml::XreadInt (element, "NUM_DSP_CORE", 1);
    xsamplingRate = XModelXml::XreadInt (element, "SAMPLING_RATE", 0);

    const auto readList = [&element] (const char* name, auto store)
    {
        // A list shorter than the figure array leaves the remaining cores' figures as they were,
        // and a longer one is cut off. A missing attribute gives no tokens and so changes nothing.
        const auto tokens = tokensOf (XModelXml::XreadText (element, name, {}));
        for (int core = 0; core < juce::jmin (tokens.size(), (int) XNUM_FIGURE_CORES); ++core)
            store (core, tokens[core].getDoubleValue());
    };
    readList ("MIPS", [this] (int core, double value) { xmipsUse[core] = value; });
    for (int m = 0; m < XNUM_MEMORIES; ++m)
    {
        const juce::String name = "Memory" + juce::String (m + 1);
        readList (name.toRawUTF8(), [this, m] (int core, double value) { xmemoryUse[core][m] = value; });
    }
    xphantomUse = element.hasAttribute ("Phatom") ? XModelXml::XreadDouble (element, "Phatom", -1.0) : -1.0;
    xaudioBuffers = XModelXml::XreadInt (element, "AUDIO_IO_BUFFER", 0);
    xlogicBuffers = XModelXml::XreadInt (element, "LOGIC_IO_BUFFER", 0);
    return true;
}

bool XSchematicContainer::XloadXML (const juce::XmlElement& element)
{
    const bool loaded = XDocumentContainer::XloadXML (element);
    // Runs before the result is looked at, so the canvas also fits whatever a failed load has
    // brought in.
    xgrowCanvas();
    if (! loaded)
        return false;
    // Every card module is pointed at the system components after each child
    // element; only a wrapper can change them, so the pointing is done after
    // each wrapper and after the last element, which leaves every card module
    // as pointing after each element would.
    for (auto* child : element.getChildIterator())
    {
        bool wrapperRead = false;
        for (const auto& wrapper : wrappers)
        {
            if (! child->hasTagName (wrapper.tag))
                continue;
            wrapperRead = true;
            // More than one COMPONENT in a wrapper goes into the same slot: the first may create
            // the object, and the others load into it.
            for (auto* item : child->getChildWithTagNameIterator ("COMPONENT"))
            {
                // A component already in the slot is kept and loaded over; one is made only for an
                // empty slot.
                if (xsystemSlot (wrapper.componentId) == nullptr)
                {
                    // The object is this function's to delete until it is handed to the slot. An
                    // item without DEF_ID is looked up under XEMPTY_DEFINITION_ID.
                    auto* made = XBaseObject::XcreateObject (XModelXml::XreadInt (*item, "DEF_ID", XEMPTY_DEFINITION_ID),
                                                             this);
                    // A system component is a compilable module; a file
                    // naming any other class cannot make one.
                    if (dynamic_cast<XCompilableComponent*> (made) == nullptr)
                    {
                        // made may be null here, if no object came back, or an object of another
                        // class; deleting null does nothing.
                        delete made;
                        logErrorSchematicContainerXml (wrapper.failure);
                        return false;
                    }
                    XsetSystemComponent (wrapper.componentId, made);
                }
                // A failure ends the load at once, and what was read before it stays in the
                // container.
                if (! xsystemSlot (wrapper.componentId)->XloadXML (*item))
                {
                    logErrorSchematicContainerXml (wrapper.failure);
                    return false;
                }
            }
        }
        if (wrapperRead || child->getNextElement() == nullptr)
            XupdateCardModuleLinks();
    }
    return true;
}

// --- loading from memory and resources ---------------------------------------------------------------

bool XSchematicContainer::xloadFromElement (const juce::XmlElement* root, const juce::String& notFoundLine)
{
    // Looks among the direct children of the root only. A null root is accepted and reported with
    // the same line as a missing element, so a caller need not test it first.
    auto* schematic = root != nullptr ? root->getChildByName ("SCHEMATIC") : nullptr;
    if (schematic == nullptr)
    {
        logErrorSchematicContainerXml (notFoundLine);
        return false;
    }
    return XloadXML (*schematic);
}

bool XSchematicContainer::XloadContainerXMLFromResource (const juce::String& resourceName)
{
    const auto data = XResources::XgetResourceData (resourceName);
    juce::String error;
    // The parser reports its reason through error, which goes into the log line if no root comes
    // back.
    auto root = XUtility::XreadXmlData (data.getData(), data.getSize(), resourceName, error);
    if (root == nullptr)
    {
        logErrorSchematicContainerXml ("XSchematicContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:" + resourceName
                  + " *** Error : " + error);
        return false;
    }
    return xloadFromElement (root.get(), "XSchematicContainer->XloadContainerXMLFromResource: Node NOT found:");
}

bool XSchematicContainer::XloadContainerXMLFromDataBuffer (const juce::MemoryBlock& data)
{
    // Tested ahead of parsing so that an empty buffer gets its own log line instead of a parse
    // error.
    if (data.isEmpty())
    {
        logErrorSchematicContainerXml ("XSchematicContainer->XloadContainerXMLFromDataBuffer: No data.");
        return false;
    }
    juce::String error;
    auto root = XUtility::XreadXmlData (data.getData(), data.getSize(), "XSchematicContainer", error);
    if (root == nullptr)
    {
        logErrorSchematicContainerXml ("XSchematicContainer->XloadContainerXMLFromDataBuffer: Cannot Parse XML from buffer. Buffer size:"
                  + juce::String ((juce::int64) data.getSize()) + " *** Error : " + error);
        return false;
    }
    return xloadFromElement (root.get(), "XSchematicContainer->XloadContainerXMLFromDataBuffer: Node NOT found:");
}

// --- Schematic.xml ---------------------------------------------------------------------------------------

bool XSchematicContainer::XsaveSchematicXML (const juce::File& target, int saveOption)
{
    const auto folderText = XSystemSettings::XgetSystemSettings().dataFolder.get();
    // juce::File expects an absolute path and asserts on others in debug builds, so a relative
    // setting becomes an empty File here and is turned down by the next test.
    const juce::File folder (juce::File::isAbsolutePath (folderText) ? folderText : juce::String());
    // createDirectory also succeeds for a folder that already exists, so this fails only for an
    // unusable setting or a folder that cannot be made.
    if (folderText.isEmpty() || ! juce::File::isAbsolutePath (folderText) || ! folder.createDirectory())
    {
        logErrorSchematicContainerXml ("XSchematicContainer::XsaveSchematicXML: Error creating temp file");
        return false;
    }
    const auto temp = folder.getChildFile (kTempFileName);

    // Filled in by the body and logged only after the save helper has returned and reported that
    // the body failed.
    juce::String failure;
    // What clearing the children's modified flags will change, noted as each
    // child is written.
    XModifiedNotes notes;
    const auto body = [&] (juce::OutputStream& file)
    {
        // Put together in memory and written to the file in one write: every
        // module, point and link writes many short pieces.
        XXmlByteBuffer out (lastFileBytes.load());
        if (! XUtility::XwriteXMLFileHeader (out, kSchematicFileType))
        {
            failure = "XSchematicContainer::XsaveSchematicXML: Error writing header";
            return false;
        }
        // Sub-records always: the file keeps each module's values and presets.
        const juce::ScopedValueSetter<XModifiedNotes*> noting (xmodifiedNotes, &notes);
        // While this runs, xmodifiedNotes points at the local notes; the scoped setter puts the
        // old pointer back on each way out of the body, so it can't outlive them.
        if (! XsaveXML (out, true, saveOption, false))
        {
            failure = "XSchematicContainer::XsaveSchematicXML: Error writing schematic XML";
            return false;
        }
        if (! XUtility::XwriteXMLFileFooter (out))
        {
            failure = "XSchematicContainer::XsaveSchematicXML: Error writing footer";
            return false;
        }
        // Kept as the starting size of the next buffer. The variable is shared by all containers
        // in the process, which is why it is atomic; a poor guess affects just the reserved size.
        lastFileBytes = out.XgetSize();
        // The file refusing the bytes is the disk failing, as a failed flush.
        if (! out.XwriteTo (file))
        {
            failure = "XSchematicContainer::XsaveSchematicXML: Error copying temp file";
            return false;
        }
        return true;
    };

    using Result = XApplicationFolders::XSaveResult;
    XApplicationFolders::XSaveOptions options;
    // Holds because the body collects the whole document and passes it to the file in a single
    // XwriteTo. A body that wrote in pieces would have to drop this option.
    options.bodyIsOneWrite = true;
    switch (XApplicationFolders::XsaveThroughTemporaryFile (temp, target, options, body))
    {
        case Result::saved:
            // The modified flags are cleared only once the target has been saved; after the other
            // results the children still count as changed.
            xclearModifiedAfterSave (notes);
            return true;
        case Result::temporaryFileFailed:
            logErrorSchematicContainerXml ("XSchematicContainer::XsaveSchematicXML: Error creating temp file");
            return false;
        // The one failure that returns without a log line from this method.
        case Result::streamFailed:
            return false;
        case Result::bodyFailed:
            logErrorSchematicContainerXml (failure);
            return false;
        // These three leave the switch and share the log line after it.
        case Result::diskFailed:
        case Result::checkFailed:
        case Result::replaceFailed:
            break;
    }
    logErrorSchematicContainerXml ("XSchematicContainer::XsaveSchematicXML: Error copying temp file");
    return false;
}

bool XSchematicContainer::XloadSchematicXML (const juce::File& source)
{
    if (source.getFullPathName().isEmpty() || ! source.existsAsFile())
    {
        logErrorSchematicContainerXml ("XSchematicContainer::XloadSchematicXML: Schematic file does not exists!");
        return false;
    }
    auto root = XUtility::XreadXmlFile (source);
    // An unreadable file gives a null root, which xloadFromElement reports with this same line.
    return xloadFromElement (root.get(), "XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!");
}
