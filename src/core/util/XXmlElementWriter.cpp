/*
 * Keeps a stack of open elements, the last being the one that takes attributes and children;
 * popping a level ends its appender, which puts that element's children in place.
 */
#include "core/util/XXmlElementWriter.h"

XXmlTreeWriter::XXmlTreeWriter (juce::XmlElement& element)
{
    open.push_back ({ &element, nullptr });
}

XXmlTreeWriter::~XXmlTreeWriter()
{
    // A vector destroys its items in no fixed order; popping ends the levels innermost first.
    while (! open.empty())
        open.pop_back();
}

void XXmlTreeWriter::XopenElement (const juce::Identifier& tag)
{
    if (open.empty())
    {
        jassert (root == nullptr);
        root = std::make_unique<juce::XmlElement> (tag);
        open.push_back ({ root.get(), nullptr });
        return;
    }
    auto& parent = open.back();
    if (parent.children == nullptr)
        parent.children = std::make_unique<XXmlChildAppender> (*parent.element);
    auto& child = parent.children->XcreateNewChildElement (tag);
    // This may move the levels, so `parent` is not used afterwards; `child` stays valid, being
    // allocated on its own.
    open.push_back ({ &child, nullptr });
}

void XXmlTreeWriter::XcloseElement()
{
    jassert (! open.empty());
    if (open.empty())
        return;
    // The children go into place as their appender ends.
    open.pop_back();
    // With a given element `root` stays null, so XtakeRoot answers null.
    if (open.empty() && root != nullptr)
        rootClosed = true;
}

void XXmlTreeWriter::XsetAttribute (const juce::Identifier& name, int value)
{
    if (! open.empty())
        open.back().element->setAttribute (name, value);
}

void XXmlTreeWriter::XsetAttribute (const juce::Identifier& name, const juce::String& value)
{
    if (! open.empty())
        open.back().element->setAttribute (name, value);
}

std::unique_ptr<juce::XmlElement> XXmlTreeWriter::XtakeRoot()
{
    return rootClosed ? std::move (root) : nullptr;
}
