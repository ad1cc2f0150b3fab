#include "core/util/XUtilityXml.h"

// First form: the framework's parse alone. The guarded pre-pass replaces the
// body of XreadXmlData; the other two forward to it.

std::unique_ptr<juce::XmlElement> XUtilityXml::XreadXmlFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return nullptr;
    return XreadXmlData (bytes.getData(), bytes.getSize(), file.getFullPathName());
}

std::unique_ptr<juce::XmlElement> XUtilityXml::XreadXmlText (const juce::String& text,
                                                             const juce::String& sourceName)
{
    const auto utf8 = text.toRawUTF8();
    return XreadXmlData (utf8, std::strlen (utf8), sourceName);
}

std::unique_ptr<juce::XmlElement> XUtilityXml::XreadXmlData (const void* data, size_t size,
                                                             const juce::String& sourceName)
{
    juce::ignoreUnused (sourceName);
    if (data == nullptr || size == 0)
        return nullptr;
    return juce::XmlDocument::parse (juce::String::createStringFromData (data, (int) size));
}

// The readers that also tell why: the parse itself stays the guarded one
// above; only on failure are the bytes parsed once more, for the message.
std::unique_ptr<juce::XmlElement> XUtilityXml::XreadXmlFile (const juce::File& file, juce::String& errorText)
{
    juce::MemoryBlock bytes;
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || ! file.loadFileAsData (bytes))
    {
        errorText = "cannot read the file";
        return nullptr;
    }
    return XreadXmlData (bytes.getData(), bytes.getSize(), file.getFullPathName(), errorText);
}

std::unique_ptr<juce::XmlElement> XUtilityXml::XreadXmlData (const void* data, size_t size,
                                                             const juce::String& sourceName,
                                                             juce::String& errorText)
{
    errorText.clear();
    auto root = XreadXmlData (data, size, sourceName);
    if (root != nullptr)
        return root;

    if (data == nullptr || size == 0)
    {
        errorText = "not enough input";
        return nullptr;
    }
    juce::XmlDocument document (juce::String::createStringFromData (data, (int) size));
    if (document.getDocumentElement() == nullptr)
        errorText = document.getLastParseError();
    else
        errorText = "refused by the reader's limits";
    return nullptr;
}
