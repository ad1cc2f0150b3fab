#pragma once
#include <cstddef>

// The pre-pass of the XML reader (XUtilityXml): walks a UTF-8 text the way the
// framework's XmlDocument parser will, in one loop without recursion and
// without building anything, and says whether the parser could be handed the
// text safely. The walk follows the parser's every decision (its whitespace
// and name characters, its lenient attribute reading, comments, CDATA,
// entities whose text is parsed as elements, the positions where it resumes
// after an error), so the nesting it counts is the recursion the parser will
// make.
//
// The text must be valid UTF-8 without NUL bytes and be followed by a NUL at
// text[length]. Returns null when the text may be parsed, otherwise the cause
// of the refusal. `deepest` gets the deepest element level the parser will
// reach (the recursion it will make).
const char* XwalkXmlText (const char* text, size_t length, int maxDepth, int& deepest);

// The cause given for nesting past maxDepth.
extern const char* const XXML_CAUSE_TOO_DEEP;
