// The control-config data's preset files (".dpr") and speaker-parameter
// files (".spa"): the documents around what the parameter sets write and
// apply.
#include "panels/fixed/data/XControlDSPData.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include <atomic>
#include <functional>

namespace
{
    const char* const kPresetRoot = "DORVAN_PRESET";
    const char* const kSpeakerRoot = "DORVAN_CHANNEL_PRESET";
    const char* const kIOElement = "IO";
    const char* const kChannelElement = "CHANNEL";
    constexpr int kSpeakerNameKind = 16;

    // The names the saves write, made once.
    struct Names
    {
        juce::Identifier presetRoot { kPresetRoot }, speakerRoot { kSpeakerRoot }, io { kIOElement },
            channel { kChannelElement }, mark { "MARK" }, name { "NAME" }, inNum { "IN_NUM" }, outNum { "OUT_NUM" },
            physicalIn { "PHYSICAL_IN" }, physicalOut { "PHYSICAL_OUT" };
    };

    // The length of the document written last: the next one is about as long.
    std::atomic<size_t> lastDocumentBytes { 0 };

    int readNumberControlDSPDataFiles (const juce::XmlElement& element, const char* name, int fallback)
    {
        if (! element.hasAttribute (name))
            return fallback;
        return XUtility::XreadLeadingInteger (element.getStringAttribute (name));
    }

    // The file a path names when it is an absolute path; else none.
    juce::File fileOf (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    // Writes the document the function hands to the writer to the temporary file of the data folder, checks it
    // and replaces the target with a checked copy; the temporary file stays.
    // False, with the caller's line logged, when any step fails.
    bool saveDocument (const std::function<void (XXmlElementWriter&)>& writeDocument, const char* temporaryName,
                       const juce::String& path, const char* failureLine)
    {
        const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
        const auto target = fileOf (path);
        bool saved = false;
        if (juce::File::isAbsolutePath (folder) && target != juce::File() && ! target.isDirectory())
        {
            XApplicationFolders::XSaveOptions options;
            options.temporaryFile = XApplicationFolders::XSaveOptions::XTemporaryFile::kept;
            options.bodyIsOneWrite = true;
            const juce::File temp (folder + "/" + temporaryName);
            saved = XApplicationFolders::XsaveThroughTemporaryFile (temp, target, options, [&writeDocument] (juce::OutputStream& out)
            {
                // The framework's text of the document, put together in one
                // buffer straight from the values and written in one write
                // (the framework's writer makes a stream call for every byte,
                // and a tree of a large preset costs more to build and free
                // than its text).
                XXmlByteBuffer text (lastDocumentBytes.load());
                XXmlFrameworkTextWriter document (text);
                writeDocument (document);
                lastDocumentBytes = text.XgetSize();
                return text.XwriteTo (out);
            }) == XApplicationFolders::XSaveResult::saved;
        }
        if (! saved)
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, failureLine);
        return saved;
    }

    // The parsed file, or null: for an empty path or a missing file silently,
    // for one that does not parse with the reader's error in a level-1 line.
    std::unique_ptr<juce::XmlElement> readDocument (const juce::String& path, const char* operation)
    {
        const auto file = fileOf (path);
        if (file == juce::File() || ! file.existsAsFile())
            return nullptr;
        juce::String error;
        auto root = XUtility::XreadXmlFile (file, error);
        if (root == nullptr)
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String ("XControlDSPData::") + operation
                                                                 + ": Cannot parse file:" + path + " *** Error : " + error);
        return root;
    }

    // The speaker name a name function's stored value gives: its hex digit
    // pairs as bytes (other characters skipped), read as UTF-8 up to the
    // first zero byte.
    juce::String speakerName (const juce::XmlElement& function)
    {
        const auto* control = function.getFirstChildElement();
        const auto text = control == nullptr ? juce::String() : control->getStringAttribute ("V");
        const auto bytes = XParameterBase::XdecodeHexBytes (text);
        return XUtility::XtextFromDeviceBytes (bytes.getData(), bytes.getSize());
    }
}

// --- preset files ---------------------------------------------------------------------------

bool XControlDSPData::XsavePresetXML (juce::int64 deviceId, const juce::String& path) const
{
    return saveDocument ([this, deviceId] (XXmlElementWriter& out) { XwritePresetDocument (deviceId, out); },
                         XPRESET_TEMP_NAME, path, "XControlDSPData::XsavePresetXML: Error copying temp file");
}

void XControlDSPData::XwritePresetDocument (juce::int64 deviceId, XXmlElementWriter& out) const
{
    static const Names names;
    out.XopenElement (names.presetRoot);
    out.XsetAttribute (names.inNum, (int) inputNumber);
    out.XsetAttribute (names.outNum, (int) outputNumber);
    out.XsetAttribute (names.physicalIn, (int) physicalInputNumber);
    out.XsetAttribute (names.physicalOut, (int) physicalOutputNumber);

    const XControlParameterSet* sides[] = { inputs.get(), outputs.get() };
    for (int mark = 0; mark < 2; ++mark)
    {
        if (sides[mark] == nullptr)
            continue;
        out.XopenElement (names.io);
        out.XsetAttribute (names.mark, mark);
        sides[mark]->XwritePreset (deviceId, out);
        out.XcloseElement();
    }
    out.XcloseElement();
}

bool XControlDSPData::XloadPresetXML (juce::int64 deviceId, const juce::String& path) const
{
    const auto root = readDocument (path, "XloadPresetXML");
    if (root == nullptr)
        return false;

    for (auto* io : root->getChildWithTagNameIterator (kIOElement))
    {
        const int mark = readNumberControlDSPDataFiles (*io, "MARK", -1);
        if (mark != 0 && mark != 1)
            continue;
        if (const auto* set = XgetParameterSet (mark))
            set->XloadPresetXML (deviceId, io);
    }
    return true;
}

// --- speaker-parameter files ------------------------------------------------------------------

bool XControlDSPData::XsaveSpeakParameter (juce::int64 deviceId, const juce::Array<int>& channels,
                                           const juce::String& path) const
{
    return saveDocument ([this, deviceId, &channels] (XXmlElementWriter& out) { XwriteSpeakParameterDocument (deviceId, channels, out); },
                         XSPEAKER_TEMP_NAME, path, "XControlDSPData::XsaveSpeakParameter: Error copying temp file");
}

void XControlDSPData::XwriteSpeakParameterDocument (juce::int64 deviceId, const juce::Array<int>& channels,
                                                    XXmlElementWriter& out) const
{
    static const Names names;
    out.XopenElement (names.speakerRoot);
    out.XopenElement (names.io);
    out.XsetAttribute (names.mark, 1);
    for (const int channel : channels)
    {
        out.XopenElement (names.channel);
        out.XsetAttribute (names.mark, channel);
        out.XsetAttribute (names.name, channel);
        if (outputs != nullptr)
            outputs->XwriteSpeakParameter (deviceId, (juce::uint8) (channel & 0xFF), out);
        out.XcloseElement();
    }
    out.XcloseElement();
    out.XcloseElement();
}

int XControlDSPData::XreadSpeakParameterChannels (const juce::String& path, juce::Array<int>& channels,
                                                  juce::StringArray& names) const
{
    const auto file = fileOf (path);
    if (file == juce::File() || ! file.existsAsFile())
        return 0;
    const auto root = XUtility::XreadXmlFile (file);
    if (root == nullptr)
        return 0;

    for (auto* io : root->getChildWithTagNameIterator (kIOElement))
    {
        const int mark = readNumberControlDSPDataFiles (*io, "MARK", -1);
        if (mark == 0)
            return 0;
        if (mark != 1)
            continue;

        int count = 0;
        for (auto* channel : io->getChildWithTagNameIterator (kChannelElement))
        {
            const int number = readNumberControlDSPDataFiles (*channel, "MARK", -1);
            if (number < 0)
                continue;
            channels.add (number);
            ++count;

            // One name beside each number: the first name function's, empty
            // without one.
            juce::String name;
            for (auto* function : channel->getChildWithTagNameIterator ("FUNCTION"))
                if (readNumberControlDSPDataFiles (*function, "MARK", -1) == kSpeakerNameKind)
                {
                    name = speakerName (*function);
                    break;
                }
            names.add (name);
        }
        return count;
    }
    return 0;
}

bool XControlDSPData::XloadSpeakParameter (juce::int64 deviceId, const juce::String& path,
                                           const juce::Array<int>& mapping) const
{
    const auto root = readDocument (path, "XloadSpeakParameter");
    if (root == nullptr)
        return false;

    int position = 0;
    for (auto* io : root->getChildWithTagNameIterator (kIOElement))
    {
        const int mark = readNumberControlDSPDataFiles (*io, "MARK", -1);
        for (auto* channel : io->getChildWithTagNameIterator (kChannelElement))
        {
            if (position >= mapping.size())
                return false;
            const int target = mapping[position];
            if (target > 0 && (mark == 0 || mark == 1))
                if (const auto* set = XgetParameterSet (mark))
                    set->XloadSpeakParameter (deviceId, channel, target - 1);
            ++position;
        }
    }
    return true;
}
