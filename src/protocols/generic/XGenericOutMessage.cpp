/*
 * Loads, saves and copies the id and the three times of one outgoing message. The value -1 marks
 * an absent attribute in both directions: loading puts it in for what is missing, replacing an
 * earlier number, and saving leaves it out again.
 */
#include "protocols/generic/XGenericOutMessage.h"
#include "protocols/generic/XGenericXml.h"

bool XGenericOutMessage::XloadXML (const juce::XmlElement& source)
{
    messageId = XGenericXml::XreadInteger (source, "MESSAGE_ID", -1);
    periodicTime = XGenericXml::XreadInteger (source, "PERIODIC_TIME", -1);
    startOffset = XGenericXml::XreadInteger (source, "MSG_START_OFFSET", -1);
    sendGap = XGenericXml::XreadInteger (source, "MSG_SEND_GAP", -1);
    return true;
}

bool XGenericOutMessage::XwriteXML (juce::OutputStream& stream) const
{
    const std::pair<const char*, int> values[] = {
        { "MESSAGE_ID", messageId }, { "PERIODIC_TIME", periodicTime },
        { "MSG_SEND_GAP", sendGap }, { "MSG_START_OFFSET", startOffset },
    };
    if (! XGenericXml::XwriteText (stream, "\n<OUT_MESSAGE"))
        return false;
    // Stops at the first failed write, with the part already written left in the stream. A 0 is
    // written, since only -1 counts as unset.
    for (const auto& [attribute, value] : values)
        if (value != -1 && ! XGenericXml::XwriteAttribute (stream, attribute, juce::String (value)))
            return false;
    return XGenericXml::XwriteText (stream, "></OUT_MESSAGE>");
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
