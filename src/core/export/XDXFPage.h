#pragma once
#include "core/Juce.h"
#include <type_traits>

// What the drawing export needs of one page of a project: a document container
// that knows its size and draws itself, with its children, into the ENTITIES
// section of a drawing. The document containers implement it.
class XDXFPage
{
public:
    virtual ~XDXFPage() = default;

    // The page size in the page's own pixel units.
    virtual int XgetPageWidth() const = 0;
    virtual int XgetPageHeight() const = 0;

    // Writes the page's entities onto the stream. originX/originY is the page's
    // bottom-left corner in drawing units on entry; width/height the page size.
    // Every entity takes its handle from the counter and advances it. A page
    // may move the origin (it moves y to its top edge); the export reads the
    // origin's x back afterwards.
    virtual bool XsaveDXF (juce::OutputStream& stream, int& originX, int& originY,
                           int& width, int& height, int& handle) = 0;

    // The page list of an export made from a list of containers: every entry
    // that is a page keeps its place; every other entry and every empty one
    // becomes null, so indices stay aligned with the caller's list.
    template <typename Container>
    static juce::Array<XDXFPage*> XpagesOf (const juce::Array<Container*>& containers)
    {
        static_assert (std::is_polymorphic_v<Container>, "pages are found by their dynamic type");
        juce::Array<XDXFPage*> pages;
        for (auto* c : containers)
            pages.add (dynamic_cast<XDXFPage*> (c));
        return pages;
    }
};
