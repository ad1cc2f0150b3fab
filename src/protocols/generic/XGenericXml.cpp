#include "protocols/generic/XGenericXml.h"
#include "core/util/XUtility.h"

bool XGenericXml::XisTag (const juce::XmlElement& element, const char* tagName)
{
    return element.getTagName().equalsIgnoreCase (tagName);
}

int XGenericXml::XparseInteger (const juce::String& text)
{
    return XUtility::XparseHeaderInteger (text);
}

int XGenericXml::XreadInteger (const juce::XmlElement& element, const char* attributeName, int absent)
{
    if (! element.hasAttribute (attributeName))
        return absent;
    return XparseInteger (element.getStringAttribute (attributeName));
}

bool XGenericXml::XreadFlag (const juce::XmlElement& element, const char* attributeName)
{
    return element.getStringAttribute (attributeName) == "TRUE";
}

bool XGenericXml::XwriteAttribute (juce::OutputStream& stream, const char* attributeName, const juce::String& value)
{
    return XUtility::XwriteStringToStream (stream, juce::String (" ") + attributeName + "=\"" + value + "\"");
}

bool XGenericXml::XwriteElement (juce::OutputStream& stream, const juce::XmlElement& element)
{
    if (! XUtility::XwriteStringToStream (stream, "\n<" + element.getTagName()))
        return false;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (! XwriteAttribute (stream, element.getAttributeName (i).toRawUTF8(),
                               XUtility::XescapeXMLText (element.getAttributeValue (i))))
            return false;
    if (! XUtility::XwriteStringToStream (stream, ">"))
        return false;

    bool hasChildren = false;
    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
            continue;
        hasChildren = true;
        if (! XwriteElement (stream, *child))
            return false;
    }
    return XUtility::XwriteStringToStream (stream, (hasChildren ? "\n</" : "</") + element.getTagName() + ">");
}
