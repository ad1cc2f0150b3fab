/*
 * Loads, saves, copies and edits one message of a generic protocol, with the fields and process
 * proxies it owns. Loading reads the attributes, then the fields, then settles which checksum type
 * untyped fields feed, and last numbers the process proxies by their place among the children.
 * Saving writes the same structure back, and copying builds new objects in the target. proxyFields
 * holds plain pointers into the field list, so code that changes that list has to rebuild it
 * through XcollectProxyFields.
 */
#include "protocols/generic/XGenericMessageDescription.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericXml.h"

XGenericMessageDescription::~XGenericMessageDescription()
{
    XclearAll();
}

void XGenericMessageDescription::XclearAll()
{
    // The pointers go before the fields they point to, so the list does not refer to destroyed
    // objects.
    proxyFields.clear();
    processProxies.clear();
    fields.clear();
}

int XGenericMessageDescription::XloadXML (const juce::XmlElement& element)
{
    id = XGenericXml::XreadInteger (element, "ID", 0);
    name = element.getStringAttribute ("NAME");
    description = element.getStringAttribute ("DESC");
    lookupTable = XGenericXml::XreadInteger (element, "LOOKUP_TABLE", -1);
    inOut = XGenericXml::XreadInteger (element, "IN_OUT", X_MESSAGE_OUT);

    // A field in the checksum feeds it by its own CS_TYPE. Files written
    // before the writer kept that type carry it only on the checksum field,
    // and so do files written by hand after this library's own description:
    // a field in the checksum without a CS_TYPE of its own takes the one of
    // the message's checksum field (the last one, which receives the sum).
    // Read as the normal sum instead, its bytes would be missing from a
    // CRC-16 or XOR checksum.
    juce::Array<XGenericMessageField*> untypedInChecksum;
    const XGenericMessageField* checksumField = nullptr;
    // The checksum field may stand after the fields that feed it, so untyped fields are gathered
    // here and get their type after the loop.
    for (auto* child : element.getChildIterator())
        if (XGenericXml::XisTag (*child, "FIELD"))
        {
            auto* field = fields.add (new XGenericMessageField());
            field->XloadXML (*child);
            if (field->XgetDataType() == XGenericMessageField::X_FIELD_CHECKSUM)
                checksumField = field;
            else if (field->XisInChecksum() && ! child->hasAttribute ("CS_TYPE"))
                untypedInChecksum.add (field);
        }
    // With a checksum field of CS_TYPE 2, a field that has CS_REQ but no CS_TYPE becomes type 2 as
    // well. Without a checksum field it keeps the 0 that its own loading gave it.
    if (checksumField != nullptr)
        for (auto* field : untypedInChecksum)
            field->XsetChecksumType (checksumField->XgetChecksumType());

    // Every child element counts, fields included.
    int position = 0;
    for (auto* child : element.getChildIterator())
    {
        // Text between the elements does not advance the position; an element with an unknown tag
        // does.
        if (child->isTextElement())
            continue;
        if (XGenericXml::XisTag (*child, "PROCESS_PROXY"))
        {
            auto* proxy = processProxies.add (new XGenericProcessProxy());
            proxy->XloadXML (*child);
            // Set after XloadXML so that the position wins over an ID attribute. For the children
            // FIELD, FIELD, PROCESS_PROXY the id byte is 2.
            proxy->XsetIDByte (position);
        }
        ++position;
    }

    XcollectProxyFields();
    return id;
}

void XGenericMessageDescription::XcollectProxyFields()
{
    proxyFields.clear();
    for (auto* field : fields)
        if (field->XisProxy())
            proxyFields.add (field);
}

void XGenericMessageDescription::XresolveStringLookupTables (const juce::HashMap<int, XGenericStringToValueTable*>& stringTables)
{
    // Loading and copying both leave a field's table link null, so this has to run after either of
    // them.
    for (auto* field : fields)
        field->XresolveStringLookupTable (stringTables);
}

bool XGenericMessageDescription::XwriteXML (juce::OutputStream& stream) const
{
    if (! XGenericXml::XwriteText (stream, "\n<MSG")
        || ! XGenericXml::XwriteAttribute (stream, "ID", juce::String (id))
        || ! XGenericXml::XwriteAttribute (stream, "NAME", XUtility::XescapeXMLText (name))
        || ! XGenericXml::XwriteAttribute (stream, "DESC", XUtility::XescapeXMLText (description))
        || (lookupTable >= 0 && ! XGenericXml::XwriteAttribute (stream, "LOOKUP_TABLE", juce::String (lookupTable)))
        || ! XGenericXml::XwriteAttribute (stream, "IN_OUT", juce::String (inOut))
        || ! XGenericXml::XwriteText (stream, ">"))
        return false;
    // XloadXML takes a proxy's id byte from its place among the children, so the order written
    // here, fields before proxies, decides the id bytes read back.
    for (auto* field : fields)
        if (! field->XwriteXML (stream))
            return false;
    for (auto* proxy : processProxies)
        if (! proxy->XwriteXML (stream))
            return false;
    return XGenericXml::XwriteText (stream, "\n</MSG>");
}

void XGenericMessageDescription::XcopyTo (XGenericMessageDescription* target) const
{
    // A copy onto itself has to stop here, because XclearAll would destroy the source before it is
    // read.
    if (target == nullptr || target == this)
        return;
    target->XclearAll();
    target->id = id;
    target->name = name;
    target->description = description;
    target->lookupTable = lookupTable;
    target->inOut = inOut;
    for (auto* field : fields)
        field->XcopyTo (target->fields.add (new XGenericMessageField()));
    for (auto* proxy : processProxies)
        proxy->XcopyTo (target->processProxies.add (new XGenericProcessProxy()));
    // The list must point to the target's own new fields, so it is rebuilt and not copied.
    target->XcollectProxyFields();
}

void XGenericMessageDescription::XaddField (XGenericMessageField* field)
{
    if (field == nullptr)
        return;
    fields.add (field);
    // A later change of the field's proxy role does not reach this list; XcollectProxyFields must
    // then be called again.
    XcollectProxyFields();
}

bool XGenericMessageDescription::XremoveField (XGenericMessageField* field)
{
    if (field == nullptr || ! fields.contains (field))
        return false;
    // This destroys the field, and proxyFields may still hold its address until the rebuild on the
    // next line.
    fields.removeObject (field);
    XcollectProxyFields();
    return true;
}

void XGenericMessageDescription::XaddProcessProxy (XGenericProcessProxy* proxy)
{
    // The proxy keeps the id byte it came with, as positions are given out in XloadXML alone.
    if (proxy != nullptr)
        processProxies.add (proxy);
}

bool XGenericMessageDescription::XremoveProcessProxy (XGenericProcessProxy* proxy)
{
    if (proxy == nullptr || ! processProxies.contains (proxy))
        return false;
    processProxies.removeObject (proxy);
    return true;
}
