#pragma once
#include "core/Juce.h"
#include "core/util/XXmlChildAppender.h"
#include <memory>
#include <vector>

// A document handed over element by element, in document order: an element
// is opened, given its attributes, its children are opened and closed in
// turn, and it is closed. The writers of the large files describe what they
// write once, through this, and it becomes an XmlElement tree (XXmlTreeWriter)
// or the bytes of the file straight away (XXmlFrameworkTextWriter, in
// XXmlBytes.h), without a tree made and freed for each save.
//
// An element's attributes are set before its first child is opened, each name
// at most once; every opened element is closed.
class XXmlElementWriter
{
public:
    virtual ~XXmlElementWriter() = default;

    // A new element behind the open element's children (the first one opened
    // on a writer without an element is the document's root).
    virtual void XopenElement (const juce::Identifier& tag) = 0;
    // Ends the element opened last.
    virtual void XcloseElement() = 0;

    // An attribute of the open element: the decimal text of the number, or
    // the text (escaped as the file needs it).
    virtual void XsetAttribute (const juce::Identifier& name, int value) = 0;
    virtual void XsetAttribute (const juce::Identifier& name, const juce::String& value) = 0;
};

// The elements as an XmlElement tree: below a given element (its attributes
// set on it, new children put behind its own), or as a new root that the
// caller takes. Children are put in place when their parent closes (or, for
// the given element, when the writer ends), at a constant cost each.
class XXmlTreeWriter final : public XXmlElementWriter
{
public:
    XXmlTreeWriter() = default;
    explicit XXmlTreeWriter (juce::XmlElement& element);
    ~XXmlTreeWriter() override;

    XXmlTreeWriter (const XXmlTreeWriter&) = delete;
    XXmlTreeWriter& operator= (const XXmlTreeWriter&) = delete;

    void XopenElement (const juce::Identifier& tag) override;
    void XcloseElement() override;
    void XsetAttribute (const juce::Identifier& name, int value) override;
    void XsetAttribute (const juce::Identifier& name, const juce::String& value) override;

    // The root made by a writer without an element, once it is closed; null
    // before, and after it was taken.
    std::unique_ptr<juce::XmlElement> XtakeRoot();

private:
    struct Level
    {
        juce::XmlElement* element;
        std::unique_ptr<XXmlChildAppender> children;
    };

    std::unique_ptr<juce::XmlElement> root;
    std::vector<Level> open;
    bool rootClosed = false;
};
