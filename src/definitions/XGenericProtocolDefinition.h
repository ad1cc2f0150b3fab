#pragma once
#include "definitions/XManufacturerDefinition.h"
#include "protocols/generic/XGenericProtocolDescription.h"

// A generic protocol as the definition libraries hold it: the maker
// definition's attributes, the user's CUSTOM flag and the protocol
// description that the rest of the DEFINITION element carries. Embedded
// protocols have ids from 2,000,000; the user's custom ones from 2,500,001.
//
// The highest custom protocol id is process-wide: it starts at 2,500,000 and
// every custom definition read raises it (unsigned comparison); a new custom
// protocol takes it plus 1. Changed on the message thread only.
class XGenericProtocolDefinition : public XManufacturerDefinition
{
public:
    static constexpr juce::uint32 kFirstHighestCustomID = 2500000;

    XGenericProtocolDefinition() = default;

    // The maker attributes (0 fails the read), CUSTOM (exactly "TRUE"), then
    // the whole element into the description, whose faults do not change the
    // result. Returns the id.
    int XloadXML (const juce::XmlElement* element) override;

    // The whole DEFINITION element: a line feed, "<DEFINITION", the maker
    // attributes, CUSTOM="TRUE" for a custom one, the description (which ends
    // the start tag and writes the children), a line feed and the end tag.
    bool XwriteXMLAttributes (juce::OutputStream& stream) const override;

    // The maker copy; into another protocol definition also the custom flag
    // and a copy of the description.
    void XcopyDefinition (XObjectDefinition* target) const override;

    // The value table that converts a control's values: the message ids are
    // tried in the order write, read, write reply, read reply (0 skipped); the
    // first message that exists, names a LOOKUP_TABLE of 0 or more and whose
    // table exists gives it. Null when none does.
    const XGenericValueTable* XgetLookupTable (int writeMessageId, int writeReplyMessageId,
                                               int readMessageId, int readReplyMessageId) const;

    // Empties both arrays, then adds each message's ID and DESC (not its
    // NAME) in the description's message order, so that they match index by
    // index.
    void XgetMessageList (juce::Array<int>& ids, juce::StringArray& descriptions) const;

    const XGenericProtocolDescription& XgetProtocolDescription() const { return description; }
    XGenericProtocolDescription& XgetProtocolDescription() { return description; }
    bool XisCustom() const { return custom; }
    void XsetCustom (bool isCustom) { custom = isCustom; }

    static juce::uint32 XgetHighestCustomID();
    // Raises the highest custom id to the id when it is larger (unsigned
    // comparison); a saved custom protocol raises it so.
    static void XraiseHighestCustomID (juce::uint32 id);
    // Back to 2,500,000 (a fresh start; for tests).
    static void XresetHighestCustomID();

private:
    XGenericProtocolDescription description;
    bool custom = false;
};
