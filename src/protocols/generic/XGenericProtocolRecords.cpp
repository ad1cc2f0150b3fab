/*
 * Reads, writes and copies three kinds of record: messages, lookup tables and out messages. The
 * first two take a few attributes into members and also keep a private copy of the whole source
 * element. Writing puts out that kept element, so a changed member does not show in the output. An
 * out message keeps four numbers instead and builds its element from them.
 */
#include "protocols/generic/XGenericProtocolRecords.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericXml.h"

int XGenericMessageDescription::XloadXML (const juce::XmlElement& source)
{
    id = XGenericXml::XreadInteger (source, "ID", 0);
    name = source.getStringAttribute ("NAME");
    description = source.getStringAttribute ("DESC");
    lookupTable = XGenericXml::XreadInteger (source, "LOOKUP_TABLE", -1);
    inOut = XGenericXml::XreadInteger (source, "IN_OUT", 0);
    // Copied because the source belongs to the caller and may go away before the record is
    // written.
    element = std::make_unique<juce::XmlElement> (source);
    return id;
}

bool XGenericMessageDescription::XwriteXML (juce::OutputStream& stream) const
{
    // A record that was never loaded has no element: it writes nothing and still reports success.
    return element == nullptr || XGenericXml::XwriteElement (stream, *element);
}

void XGenericMessageDescription::XcopyTo (XGenericMessageDescription* target) const
{
    if (target == nullptr)
        return;
    target->id = id;
    target->name = name;
    target->description = description;
    target->lookupTable = lookupTable;
    target->inOut = inOut;
    // A deep copy, so that either record can be destroyed alone. It is made before the target's
    // old element is released.
    target->element = element != nullptr ? std::make_unique<juce::XmlElement> (*element) : nullptr;
}

int XGenericLookupTable::XloadXML (const juce::XmlElement& source)
{
    tableId = XGenericXml::XreadInteger (source, "TABLE_ID", -1);
    element = std::make_unique<juce::XmlElement> (source);
    return tableId;
}

bool XGenericLookupTable::XwriteXML (juce::OutputStream& stream) const
{
    return element == nullptr || XGenericXml::XwriteElement (stream, *element);
}

void XGenericLookupTable::XcopyTo (XGenericLookupTable* target) const
{
    if (target == nullptr)
        return;
    target->tableId = tableId;
    target->element = element != nullptr ? std::make_unique<juce::XmlElement> (*element) : nullptr;
}

bool XGenericOutMessage::XloadXML (const juce::XmlElement& source)
{
    // In all four attributes -1 stands for "not given", and XwriteXML relies on that.
    messageId = XGenericXml::XreadInteger (source, "MESSAGE_ID", -1);
    periodicTime = XGenericXml::XreadInteger (source, "PERIODIC_TIME", -1);
    startOffset = XGenericXml::XreadInteger (source, "MSG_START_OFFSET", -1);
    sendGap = XGenericXml::XreadInteger (source, "MSG_SEND_GAP", -1);
    return true;
}

bool XGenericOutMessage::XwriteXML (juce::OutputStream& stream) const
{
    // The order here is the order in the output. With message id 5, periodic time 1000 and the
    // other two at -1, just MESSAGE_ID and PERIODIC_TIME are written; reading that back gives -1
    // for the others again.
    const std::pair<const char*, int> values[] = {
        { "MESSAGE_ID", messageId }, { "PERIODIC_TIME", periodicTime },
        { "MSG_SEND_GAP", sendGap }, { "MSG_START_OFFSET", startOffset },
    };
    if (! XUtility::XwriteStringToStream (stream, "\n<OUT_MESSAGE"))
        return false;
    for (const auto& [attribute, value] : values)
        if (value != -1 && ! XGenericXml::XwriteAttribute (stream, attribute, juce::String (value)))
            return false;
    return XUtility::XwriteStringToStream (stream, "></OUT_MESSAGE>");
}

void XGenericOutMessage::XcopyTo (XGenericOutMessage* target) const
{
    if (target == nullptr)
        return;
    target->messageId = messageId;
    target->periodicTime = periodicTime;
    target->startOffset = startOffset;
    target->sendGap = sendGap;
}
