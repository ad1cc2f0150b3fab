#pragma once
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"
#include "records/XUniqueName.h"

// The generic protocols: the embedded ones, then the user's custom ones from
// "CustomGenericProtocolConf.xml" in the data folder's "ConfigXML" folder. A
// NAME register of its own holds the name of every protocol in the library,
// for the protocol screens' unique names.
//
// A protocol file is written as the header, one export per protocol and the
// footer; the user file is rewritten whole from the custom protocols:
//
//     library.XexportGenericProtocolXMLHeader (&out);
//     library.XexportGenericProtocolXML (&out, id);
//     library.XexportGenericProtocolXMLFooter (&out);
//
// The stream always stays with the caller. No lock (see the base class).
class XGenericProtocolDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    static constexpr const char* kCustomFileName = "CustomGenericProtocolConf.xml";

    XGenericProtocolDefinitionLibrary() = default;
    ~XGenericProtocolDefinitionLibrary() override;

    // The base clear, then the register emptied.
    void XclearDefinitions() override;

    bool XhasName (const juce::String& name) const;
    // A NAME not registered, derived from the wanted one; not registered by the call.
    juce::String XmakeUniqueName (const juce::String& name) const;

    // The file header of a definition library (type 4), then "\n<LIBRARY>\n".
    // False without a stream, or after a log line when a write fails.
    bool XexportGenericProtocolXMLHeader (juce::OutputStream* stream) const;
    // One protocol definition. False without a stream and (silently) for an
    // id not in the library; true, writing nothing, for an id of another
    // kind of definition; false after a log line when a write fails.
    bool XexportGenericProtocolXML (juce::OutputStream* stream, int id) const;
    // "\n</LIBRARY>\n", then the file footer. False without a stream, or
    // after a log line when a write fails.
    bool XexportGenericProtocolXMLFooter (juce::OutputStream* stream) const;

    // Rewrites the user file from the custom protocols, in the id index's
    // order: written to "temp_CustomGenericProtocolConf.xml" in the same
    // folder (created when missing), flushed, then renamed over the target in
    // one step. On any failure the old file stays as it was. True on success.
    bool XupdateCustomGenericProtocolXML() const;

    // The whole user file's content onto a stream, with the rewrite's log
    // lines on a failed write; what XupdateCustomGenericProtocolXML writes.
    bool XwriteCustomGenericProtocolXML (juce::OutputStream& stream) const;

protected:
    void xaddDefinition (XObjectDefinition* definition) override;
    void xremoveDefinition (XObjectDefinition* definition) override;
    bool xloadComponentDefinition (const juce::XmlElement* element) override;

private:
    XUniqueName names;
};
