#pragma once
#include "core/Juce.h"

// The read-only description of one kind of object, read from a "DEFINITION"
// element of a definition library. Its id is also the object type id with
// which the object factory makes the objects of that kind; its name is the
// second lookup key.
//
// Every kind derives from this class; most override XloadXML to read their own
// attributes after these common ones. A definition belongs to the library that
// holds it (XObjectDefinitionLibrary).
class XObjectDefinition
{
public:
    XObjectDefinition() = default;
    virtual ~XObjectDefinition() = default;

    // Reads "ID", then "HIDDEN" (set by exactly "TRUE"), "NAME", "DESC", "CAT1"
    // and "CAT2". Returns the id: 0 means not loaded (no element, or an id of 0
    // in a kind that does not allow it, after which nothing else is read).
    virtual int XloadXML (const juce::XmlElement* element);

    // Writes ` ID="..." NAME="..." DESC="..." CAT1="..." CAT2="..."`, one write
    // each, texts escaped; false at the first write the stream refuses. The
    // hidden flag is not written.
    virtual bool XwriteXMLAttributes (juce::OutputStream& stream) const;

    // Copies id, name, description, the zero-id flag, the hidden flag and both
    // categories into the target (nothing when it is null). The removed mark
    // is not copied.
    virtual void XcopyDefinition (XObjectDefinition* target) const;

    // Gives a definition made by the user its default categories ("Custom
    // Defined", "Others") and shows it; id and name stay.
    virtual void XinitCustomDefinition();

    // Restores state a kind derives from its library data; nothing here.
    virtual void XresetToDefault();

    int XgetID() const { return id; }
    void XsetID (int newId) { id = newId; }
    const juce::String& XgetName() const { return name; }
    void XsetName (const juce::String& text) { name = text; }
    const juce::String& XgetDescription() const { return description; }
    void XsetDescription (const juce::String& text) { description = text; }
    const juce::String& XgetCategory1() const { return category1; }
    void XsetCategory1 (const juce::String& text) { category1 = text; }
    const juce::String& XgetCategory2() const { return category2; }
    void XsetCategory2 (const juce::String& text) { category2 = text; }
    bool XisHidden() const { return hidden; }
    bool XisRemoved() const { return removed; }
    void XsetRemoved() { removed = true; }
    bool XisZeroIDAllowed() const { return zeroIdAllowed; }

protected:
    // For the constructors of the kinds whose definitions may have id 0.
    void xsetZeroIDAllowed (bool allowed) { zeroIdAllowed = allowed; }

private:
    int id = 0;
    juce::String name;
    juce::String description;
    bool zeroIdAllowed = false;
    bool removed = false;
    bool hidden = false;
    juce::String category1;
    juce::String category2;

    JUCE_DECLARE_NON_COPYABLE (XObjectDefinition)
};
