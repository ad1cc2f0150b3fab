#include "core/util/XUtilityScript.h"

juce::String XUtilityScript::XescapeScriptText (const juce::String& text)
{
    // The cheap path: most texts hold nothing to escape and stay as they are.
    bool plain = true;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '\\' || c == '"' || c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029)
        {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;

    juce::String escaped;
    escaped.preallocateBytes (text.getNumBytesAsUTF8() + 16);
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        switch (c)
        {
            case '\\': escaped << "\\\\"; break;
            case '"': escaped << "\\\""; break;
            case '\n': escaped << "\\n"; break;
            case '\r': escaped << "\\r"; break;
            case '\t': escaped << "\\t"; break;
            default:
                // Other control characters and the two line separators end a
                // script line inside a string: written as \uXXXX.
                if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029)
                    escaped << "\\u" << juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 4);
                else
                    escaped += juce::String::charToString (c);
                break;
        }
    }
    return escaped;
}
