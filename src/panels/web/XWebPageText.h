#pragma once
#include "core/app/XEdition.h"
#include "core/util/XUtility.h"

// The texts the web pages share and the escaping of user texts for each
// place they go. A text without any of the escaped characters comes back
// unchanged, so plain names give the same bytes as before.
namespace XWebPageText
{
    // The running edition's name, which titles the pages.
    inline juce::String XbrandName()
    {
        return XUtilityEdition::XgetEditionName();
    }

    // Text and attribute values of HTML: & < > " ' as entities.
    inline juce::String html (const juce::String& text)
    {
        return XUtility::XescapeXMLText (text);
    }

    // A path part of a URL: every byte outside letters, digits and "-._~"
    // as %XX of its UTF-8 bytes.
    inline juce::String urlPart (const juce::String& text)
    {
        juce::String result;
        const char* const digits = "0123456789ABCDEF";
        for (auto* p = text.toRawUTF8(); *p != 0; ++p)
        {
            const auto c = (unsigned char) *p;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
                || c == '~')
                result << (char) c;
            else
                result << '%' << digits[c >> 4] << digits[c & 15];
        }
        return result;
    }
}
