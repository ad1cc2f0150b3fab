#include "core/util/XXmlChildAppender.h"

XXmlChildAppender::XXmlChildAppender (juce::XmlElement& parentElement)
    : parent (parentElement)
{
}

XXmlChildAppender::~XXmlChildAppender()
{
    if (made.empty())
        return;

    // Taking the first child and putting one in front cost one step each:
    // the children already there are taken off, and then the new ones and
    // those put back in front, last first.
    std::vector<juce::XmlElement*> before;
    while (auto* child = parent.getFirstChildElement())
    {
        parent.removeChildElement (child, false);
        before.push_back (child);
    }
    for (auto i = made.rbegin(); i != made.rend(); ++i)
        parent.prependChildElement (i->release());
    for (auto i = before.rbegin(); i != before.rend(); ++i)
        parent.prependChildElement (*i);
}

juce::XmlElement& XXmlChildAppender::XcreateNewChildElement (const juce::Identifier& tagName)
{
    made.push_back (std::make_unique<juce::XmlElement> (tagName));
    return *made.back();
}
