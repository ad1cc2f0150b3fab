#pragma once
#include "core/Juce.h"

// The text form in which panel items keep picture bytes in XML attributes
// (BUTTON_IMG_DATA, BUTTON_ON_IMG_DATA, IMAGE_DATA, BG_IMAGE_DATA and the
// like): the framework's memory-block text, the byte count in decimal, ".",
// then six bits per character of the alphabet
// ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+",
// low bits first.
//
// Every picture attribute read from a file goes through XdecodeAttribute.
// The framework's own reader sizes the block from the count before it looks
// at the characters, so a negative or huge count aborts or exhausts memory;
// here the count must be decimal digits from 0 to XMAX_PICTURE_BYTES and no
// larger than the characters can hold, else the block stays as it was and a
// level-1 log line names the attribute. Characters are read as the
// framework reads them (those outside '+'..'z' are skipped, those inside it
// but outside the alphabet stand for 0), so every text it wrote reads back.
struct XPictureDataText
{
    XPictureDataText() = delete;

    // The largest picture an item takes from a file (2 MiB).
    static constexpr juce::int64 XMAX_PICTURE_BYTES = 2097152;

    static juce::String XencodePicture (const juce::MemoryBlock& bytes);

    // The bytes of a text, or false (the block unchanged) when the text is
    // not a picture text within the limits above. No log line.
    static bool XdecodeText (const juce::String& text, juce::MemoryBlock& bytes);

    // Decodes the attribute into the block. A missing attribute leaves the
    // block unchanged and answers false without a line; a refused text
    // leaves it unchanged, logs "XPictureDataText::XdecodeAttribute: Picture
    // data refused in " and the attribute name, and answers false.
    static bool XdecodeAttribute (const juce::XmlElement& element, const char* attribute, juce::MemoryBlock& bytes);
};
