#pragma once
#include "core/util/XXmlChildAppender.h"
#include "panels/fixed/data/XDSPControlEntry.h"
#include <functional>
#include <memory>
#include <vector>

// An ordered list of owned entries; an entry's place in its list is its
// channel position.
using XControlEntryList = std::vector<std::unique_ptr<XDSPControlEntry>>;

// A parameter group of a fixed processor's DSP design: one group element
// ("GAIN", "EQ", "MIXER" ...) of the control-config document with the
// entries of its "DSP_CONTROL" children, sorted into lists by the parameter
// they address. Each kind knows the entries of one channel, writes the
// device's current values of its entries into a group element of a preset
// or speaker-parameter file and applies such an element back to the device.
//
// Every operation addresses entries by their position in a list, not by
// their own "CH": the documents list each list's entries in channel order.
// Channels are reduced to their low 8 bits. A group owns its entries: they
// go with the group and with its next load, and pointers handed out are
// valid until then. Groups hold no lock and run on the caller's thread;
// applying pauses 20 ms for every value actually sent.
class XParameterBase
{
public:
    XParameterBase() = default;
    virtual ~XParameterBase() = default;

    XParameterBase (const XParameterBase&) = delete;
    XParameterBase& operator= (const XParameterBase&) = delete;

    // Appends the entries of one channel behind what the array holds (they
    // stay the group's) and returns how many it appended.
    virtual int XgetChannelEntries (juce::uint8 channel, juce::Array<XDSPControlEntry*>& entries) = 0;

    // Reads the group from its control-config element: here "INDEX" (low 8
    // bits, default 0) and "FACTORY" (set when its first character after
    // blanks is 1, t, T, y or Y). True.
    virtual bool XloadControlXML (const juce::XmlElement& element);

    // Writes the group onto a file's group element for every channel
    // (channel below 0) or one channel: here "INDEX" and, when set,
    // FACTORY="1". True; a kind answers false when one channel was asked for
    // and a list it writes does not reach it.
    bool XwritePresetXML (juce::int64 deviceId, juce::XmlElement& group, int channel);
    // The same onto the writer's open group element (left open); the
    // elements it writes are those XwritePresetXML puts into the tree.
    virtual bool XwritePreset (juce::int64 deviceId, XXmlElementWriter& group, int channel);

    // Applies the values stored in a file's group element to the device, to
    // each stored element's own "CH" (channel below 0) or to one channel.
    // Nothing here: false.
    virtual bool XapplyPresetXML (juce::int64 deviceId, const juce::XmlElement& group, int channel);

    // The bytes of a stored hex text: pairs of hex digits (either case), every
    // other character skipped; a digit left without its pair is dropped.
    static juce::MemoryBlock XdecodeHexBytes (const juce::String& text);

    juce::uint8 XgetIndex() const { return index; }
    bool XisFactory() const { return factory; }

    static constexpr const char* XCONTROL_ELEMENT = "DSP_CONTROL";

protected:
    // The entry at the position, or null past the end.
    static XDSPControlEntry* xentryAt (const XControlEntryList& list, int position);

    // Reads "INDEX" and "FACTORY", then makes one entry of each "DSP_CONTROL"
    // child in document order and hands it to 'adopt', which keeps it or
    // lets it go.
    void xloadEntries (const juce::XmlElement& element,
                       const std::function<void (std::unique_ptr<XDSPControlEntry>)>& adopt);

    // The first attribute of the name read as a decimal integer (leading
    // blanks and a sign taken, reading stops at the first non-digit, values
    // past the int range saturate), or the fallback when there is none.
    static int xreadNumber (const juce::XmlElement& control, const char* name, int fallback);
    // A flag read as "FACTORY" is.
    static bool xreadFlag (const juce::XmlElement& control, const char* name);
    // Where a stored element goes: the channel when it is 0 or more, else the
    // element's "CH" (default -1); low 8 bits.
    static int xposition (const juce::XmlElement& control, int channel);
    // The stored value: "V" as an integer (read as numbers are), or decoded from hex digits into a
    // byte block. False for an element without "V": a value that could not
    // be read when the file was written is not applied.
    static bool xreadValue (const juce::XmlElement& control, bool byteBlock, juce::var& value);

    // Opens a new "DSP_CONTROL" child of the group's open element; the caller
    // sets its attributes, writes the value with xwriteValue and closes it.
    static void xopenControl (XXmlElementWriter& group);
    // The names of a control's attributes, made once: a name given as a text
    // is looked up in the framework's pool of names at every use.
    struct XControlNames
    {
        juce::Identifier ch { "CH" }, a { "A" }, parameterType { "PARAMETER_TYPE" };
    };
    static const XControlNames& xcontrolNames();
    // "V" from the device's current value on the open control; the control
    // stays without it when the value cannot be had.
    static void xwriteValue (juce::int64 deviceId, XDSPControlEntry& entry, XXmlElementWriter& control);

private:
    juce::uint8 index = 0;
    bool factory = false;
};
