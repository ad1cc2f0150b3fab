#pragma once
#include "core/Juce.h"
#include "definitions/XObjectDefinition.h"
#include <memory>

// A library of definitions of one kind, indexed by id and by the 64-bit hash
// of the name (the framework's HashMap and String::hashCode64; two names of
// the same hash count as one name). Lists walk the id index in the hash map's
// own order.
//
// The library owns every definition it holds: those in the id index and those
// taken out of it (the removed list), which stay alive until the library is
// cleared or destroyed, so that objects still pointing at them stay valid. A
// definition refused for a duplicate id is deleted, unless it is the object
// already indexed under that id. A definition whose name is taken stays
// reachable by id only.
//
// A library class says how one "DEFINITION" element becomes a definition
// (xloadComponentDefinition); XDefinitionLibraryOf does that for a kind that
// needs nothing more. No lock: libraries are filled on the message thread
// before any reader thread exists.
class XObjectDefinitionLibrary
{
public:
    XObjectDefinitionLibrary() = default;
    virtual ~XObjectDefinitionLibrary();

    // Deletes every definition (indexed and removed) and leaves the library
    // empty and usable.
    virtual void XclearDefinitions();

    XObjectDefinition* XgetDefinition (int id) const;
    XObjectDefinition* XgetDefinition (const juce::String& name) const;
    bool XhasDefinitionName (const juce::String& name) const;

    // Takes the definition of that id out of the indexes (it stays alive);
    // false when there is none.
    bool XremoveDefinitionByID (int id);

    // Puts a definition in place of the one of that id. Refused (false, nothing
    // changes, the caller keeps the definition) when it is null or when its
    // name is held by a definition of another id. Otherwise the old definition
    // is removed, the new one added, and the library has taken it.
    bool XreplaceDefinition (int id, XObjectDefinition* definition);

    // The ids and the descriptions in the id index's order; taken without a
    // change in between they match index by index.
    juce::Array<int> XgetDefinitionIDList() const;
    juce::StringArray XgetDefinitionDescriptionList() const;

    // Adds the definitions of an embedded resource. False when the resource is
    // not XML or a definition in it is invalid (those before it stay); a root
    // other than "BERNOW" loads nothing and is a success.
    bool XloadLibraryXML (const juce::String& resourceName);

    // Adds the definitions of a user file: a name beginning with "/" is a full
    // path, any other lies in the "ConfigXML" folder of the data folder. A
    // missing file is a success (with a warning); a file whose header does not
    // say definition library (type 4), or that is not XML, is a failure.
    bool XloadLibraryConfigFile (const juce::String& fileName);

    // The file type of a definition library in the XML file header.
    static constexpr int kLibraryFileType = 4;

protected:
    virtual void xaddDefinition (XObjectDefinition* definition);
    virtual void xremoveDefinition (XObjectDefinition* definition);
    // Makes the kind's definition from one "DEFINITION" element and adds it;
    // false (after its log line) when the element is no valid definition.
    virtual bool xloadComponentDefinition (const juce::XmlElement* element) = 0;
    // The line a library class writes for an element that is no valid definition.
    static void xlogInvalidDefinition (const char* libraryClassName);

    juce::HashMap<int, XObjectDefinition*> idIndex;
    juce::HashMap<juce::int64, XObjectDefinition*> nameIndex;
    juce::Array<XObjectDefinition*> removedList;

private:
    // Feeds every DEFINITION of every LIBRARY under the root to
    // xloadComponentDefinition; stops at the first false.
    bool xloadLibraryElements (const juce::XmlElement& root);
    void xdeleteAll();

    JUCE_DECLARE_NON_COPYABLE (XObjectDefinitionLibrary)
};

// A library whose definitions are all of one class, made from each element
// by the class's XloadXML. The class name is the library's own, for its log
// line ("<name>->xloadComponentDefinition: Invalid definition detected!!
// Skipping definition!").
template <class Definition>
class XDefinitionLibraryOf : public XObjectDefinitionLibrary
{
public:
    explicit XDefinitionLibraryOf (const char* libraryClassName) : className (libraryClassName) {}

    const char* XgetLibraryClassName() const { return className; }

protected:
    bool xloadComponentDefinition (const juce::XmlElement* element) override
    {
        auto definition = std::make_unique<Definition>();
        if (definition->XloadXML (element) != 0)
        {
            xaddDefinition (definition.release());
            return true;
        }
        xlogInvalidDefinition (className);
        return false;
    }

private:
    const char* className;
};
