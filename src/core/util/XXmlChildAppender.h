#pragma once
#include "core/Juce.h"
#include <memory>
#include <vector>

// New child elements of one element, added in order at a constant cost each:
// the framework's own append walks the whole child list for every new child,
// which makes a long list cost the square of its length. The children are
// made apart and put behind the element's other children, in the order they
// were made, when the appender ends; until then the element does not hold
// them.
class XXmlChildAppender
{
public:
    explicit XXmlChildAppender (juce::XmlElement& parent);
    ~XXmlChildAppender();

    XXmlChildAppender (const XXmlChildAppender&) = delete;
    XXmlChildAppender& operator= (const XXmlChildAppender&) = delete;

    // A new child with the tag name, to be filled by the caller.
    juce::XmlElement& XcreateNewChildElement (const juce::Identifier& tagName);

private:
    juce::XmlElement& parent;
    std::vector<std::unique_ptr<juce::XmlElement>> made;
};
