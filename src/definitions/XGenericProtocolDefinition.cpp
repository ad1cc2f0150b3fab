/*
 * Layers a protocol on top of the maker definition: loading, writing and copying leave the shared
 * attributes to the base class and handle the CUSTOM flag and the description here. Loading a
 * custom definition also raises an id counter shared by the whole process, so it changes more than
 * the object itself. The lookups at the end only read the description.
 */
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/XDefinitionXml.h"
#include "core/util/XUtility.h"

namespace
{
    juce::uint32& highestCustomID()
    {
        static juce::uint32 value = XGenericProtocolDefinition::kFirstHighestCustomID;
        return value;
    }
}

juce::uint32 XGenericProtocolDefinition::XgetHighestCustomID()
{
    return highestCustomID();
}

void XGenericProtocolDefinition::XraiseHighestCustomID (juce::uint32 id)
{
    // With the value at 2,500,000, id 2,500,007 moves it there, while an embedded id such as
    // 2,000,010 or a repeated id leaves it alone.
    if (id > highestCustomID())
        highestCustomID() = id;
}

void XGenericProtocolDefinition::XresetHighestCustomID()
{
    highestCustomID() = kFirstHighestCustomID;
}

int XGenericProtocolDefinition::XloadXML (const juce::XmlElement* element)
{
    // A zero id returns before the element is dereferenced and before the flag or the description
    // changes.
    const int id = XManufacturerDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    custom = XDefinitionXml::XreadFlag (*element, "CUSTOM");
    if (custom)
        XraiseHighestCustomID ((juce::uint32) id);

    description.XloadXML (*element);
    return id;
}

bool XGenericProtocolDefinition::XwriteXMLAttributes (juce::OutputStream& stream) const
{
    // The chain stops at the first failed write, so the stream may then hold part of the element.
    return XUtility::XwriteStringToStream (stream, "\n<DEFINITION")
        && XManufacturerDefinition::XwriteXMLAttributes (stream)
        && (! custom || XDefinitionXml::XwriteAttribute (stream, "CUSTOM", "TRUE"))
        && description.XwriteXML (stream)
        && XUtility::XwriteStringToStream (stream, "\n</DEFINITION>");
}

void XGenericProtocolDefinition::XcopyDefinition (XObjectDefinition* target) const
{
    XManufacturerDefinition::XcopyDefinition (target);
    if (auto* other = dynamic_cast<XGenericProtocolDefinition*> (target))
    {
        other->custom = custom;
        description.XcopyTo (&other->description);
    }
}

const XGenericValueTable* XGenericProtocolDefinition::XgetLookupTable (int writeMessageId, int writeReplyMessageId,
                                                                       int readMessageId, int readReplyMessageId) const
{
    // This order differs from the parameter order: the read message comes before the write reply.
    for (int id : { writeMessageId, readMessageId, writeReplyMessageId, readReplyMessageId })
    {
        if (id == 0)
            continue;
        if (auto* message = description.XgetMessage (id))
            if (message->XgetLookupTable() >= 0)
                if (auto* table = description.XgetValueTable (message->XgetLookupTable()))
                    return table;
    }
    return nullptr;
}

void XGenericProtocolDefinition::XgetMessageList (juce::Array<int>& ids, juce::StringArray& descriptions) const
{
    ids.clearQuick();
    descriptions.clearQuick();
    for (int id : description.XgetMessageIDs())
    {
        ids.add (id);
        // The result is dereferenced directly, so each listed ID must resolve to a message.
        descriptions.add (description.XgetMessage (id)->XgetDescription());
    }
}
