#pragma once
#include "definitions/XObjectDefinitionLibrary.h"
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include "records/XUniqueName.h"
#include <atomic>

// The Lua device drivers: filled from the official driver list and the
// driver cache at start-up, later by installing driver files. Beside the base
// indexes it maps the signature of each custom driver (id 4,500,000 or more)
// to its id, and keeps the drivers' NAME and DESC texts in two process-wide
// registers (the start-up object luaDriverMaps) so that editors can keep them
// unique.
//
// No lock: changed on the message thread only.
class XLuaDeviceDriverDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    // The process-wide registers and the highest Lua driver id.
    struct NameRegisters
    {
        XUniqueName names;
        XUniqueName descriptions;
        std::atomic<juce::uint32> highestDriverID { (juce::uint32) XLuaDeviceDriverDefinition::kFirstCustomDriverID };
    };
    // The start-up sequence's registers (a private set when the sequence has
    // not been built, as in a program that never runs it).
    static NameRegisters& XgetNameRegisters();

    XLuaDeviceDriverDefinitionLibrary() = default;
    ~XLuaDeviceDriverDefinitionLibrary() override;

    // Base clear, then both registers emptied; the signature index stays.
    void XclearDefinitions() override;

    // Installs every DRIVER_DEF/DEFINITION of a driver file: an id already
    // held is read again in place, a new one added. True when all installed.
    bool XinstallLuaDriverXML (const juce::String& filePath);

    // Loads one element, reusing the definition of its id; false for id 0
    // (no line), an id outside the driver range or an invalid element.
    bool XreloadComponentDefinition (const juce::XmlElement* element);

    bool XsetSignID (int id, const juce::String& signature);
    // The custom driver of that signature, present and not marked removed; else 0.
    int XgetDriverIDBySign (const juce::String& signature) const;

    bool XhasName (const juce::String& name) const;
    bool XhasDescription (const juce::String& description) const;
    juce::String XmakeUniqueName (const juce::String& name) const;
    juce::String XmakeUniqueDescription (const juce::String& description) const;

    XLuaDeviceDriverDefinition* XgetDriverDefinition (int id) const;

    static juce::uint32 XgetHighestDriverID();
    // Raises the highest id to the given one (unsigned comparison).
    static void XraiseHighestDriverID (juce::uint32 id);
    static void XsetHighestDriverID (juce::uint32 id);

protected:
    bool xloadComponentDefinition (const juce::XmlElement* element) override;
    void xaddDefinition (XObjectDefinition* definition) override;
    void xremoveDefinition (XObjectDefinition* definition) override;

private:
    // The definition read the element again in place: the name index and the
    // registers follow a changed NAME or DESC.
    void xrenameDefinition (XObjectDefinition* definition, const juce::String& oldName, const juce::String& oldDescription);
    void xremoveSignOf (int id);
    // Whether another indexed definition than this one carries the text.
    bool xisDescriptionUsedByOther (const XObjectDefinition* definition, const juce::String& description) const;

    juce::HashMap<juce::int64, int> signIndex { 101 };
};
