// The quick XML reader against the framework's parser: whatever text the
// quick reader takes must also pass the reader's checks and must come out as
// exactly the tree the framework builds from it (tags, attributes in order,
// values, text elements, children). Texts it leaves alone are not looked at.
// An element that repeats an attribute is handed, as by the reader, to the
// checks and the framework's parse of its own bytes.
#include "core/util/XUtility.h"
#include "core/util/XUtilityText.h"
#include "core/util/XXmlPlainReader.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
    bool same (const juce::XmlElement& a, const juce::XmlElement& b)
    {
        if (a.getTagName() != b.getTagName() || a.isTextElement() != b.isTextElement()
            || a.getNumAttributes() != b.getNumAttributes() || a.getNumChildElements() != b.getNumChildElements())
            return false;
        for (int i = 0; i < a.getNumAttributes(); ++i)
            if (a.getAttributeName (i) != b.getAttributeName (i) || a.getAttributeValue (i) != b.getAttributeValue (i))
                return false;
        auto* x = a.getFirstChildElement();
        auto* y = b.getFirstChildElement();
        for (; x != nullptr && y != nullptr; x = x->getNextElement(), y = y->getNextElement())
            if (! same (*x, *y))
                return false;
        return x == nullptr && y == nullptr;
    }

    std::unique_ptr<juce::XmlElement> checkedElement (const char* text, size_t length)
    {
        if (XUtility::XcheckXmlData (text, length).isNotEmpty())
            return nullptr;
        return juce::XmlDocument::parse (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + length)));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The quick reader is handed what the reader prepares: valid UTF-8 up to
    // the first NUL, without a byte-order mark.
    size_t length = 0;
    while (length < size && data[length] != 0)
        ++length;
    const auto* text = reinterpret_cast<const char*> (data);
    if (length >= 3 && std::memcmp (text, "\xEF\xBB\xBF", 3) == 0)
        return 0;
    if (XUtilityText::XfindInvalidUTF8 (data, length) != length)
        return 0;

    auto quick = XXmlPlainReader::Xread (text, length, checkedElement);
    if (quick == nullptr)
        return 0;
    if (XUtility::XcheckXmlData (text, length).isNotEmpty())
        std::abort();   // taken the quick way, though the checks refuse it
    auto framework = juce::XmlDocument::parse (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + length)));
    if (framework == nullptr || ! same (*quick, *framework))
        std::abort();   // a tree other than the framework's
    return 0;
}
