#pragma once
#include "definitions/XDragableDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

// The definition of a control-panel element (dials, sliders, meters, buttons,
// drawing elements, 3rd-party and generic controls): the dragable and maker
// attributes, its template's name and whether only main-family panels take it.
// Neither is written, copied or reset (the maker definition's operations).
class XControlDefinition : public XDragableDefinition
{
public:
    // The dragable load; when it gives an id, "TEMPLATE" and "DORVAN_ONLY"
    // (exactly "TRUE").
    int XloadXML (const juce::XmlElement* element) override;

    const juce::String& XgetTemplate() const { return templateName; }
    bool XisDorvanOnly() const { return dorvanOnly; }

    // The warning of a drop the control panel refuses: message 226, a line
    // break, an empty line, four blanks, "- " and the description.
    juce::String XgetUnsupportedDropMessage() const;

private:
    juce::String templateName;
    bool dorvanOnly = false;
};

// One class for the three control libraries (the maker's, the 3rd-party and
// the generic controls).
class XControlDefinitionLibrary : public XDefinitionLibraryOf<XControlDefinition>
{
public:
    XControlDefinitionLibrary() : XDefinitionLibraryOf ("XControlDefinitionLibrary") {}
};
