/*
 * Creates editor objects for those children of a container that a caller-supplied test accepts as
 * pages. The caller's untyped pointers are cast without a check, so they must be the parent, the
 * int and the editor list the header names. The two bulk routines share one helper and differ in
 * how they walk the children; the third serves a single child.
 */
#include "panels/XPageEditors.h"
#include "core/object/XBaseObject.h"
#include "core/util/XUtility.h"

namespace
{
    // The page's editor to the list in third, or deleted when there is none.
    void addEditor (int editorId, void* first, XBaseObject* page, void* third)
    {
        auto* editor = XBaseObject::XcreateObject (editorId, static_cast<XBaseObject*> (first), XObjectCreator (page));
        if (editor == nullptr)
            return;
        // The list takes over the raw pointer; without a list nobody else would hold the editor,
        // so it is deleted.
        if (auto* editors = static_cast<juce::Array<XBaseObject*>*> (third))
            editors->add (editor);
        else
            delete editor;
    }
}

bool XPageEditors::XcreateEditors (const juce::Array<XBaseObject*>& children, const XIsPage& isPage, int editorId,
                                   void* first, void* second, void* third)
{
    if (second != nullptr)
        *static_cast<int*> (second) = 1;
    for (auto* child : children)
        if (isPage (child))
            addEditor (editorId, first, child, third);
    return true;
}

bool XPageEditors::XcreateEditorsByDisplayOrder (const juce::Array<XBaseObject*>& children, const XIsPage& isPage,
                                                 int editorId, void* first, void* second, void* third)
{
    if (second != nullptr)
        *static_cast<int*> (second) = 1;
    // With display orders 0, 1 and 3 the search for 2 fails and the child at 3 gets no editor.
    // When two children share a number, the first in the array is used.
    for (int n = 0;; ++n)
    {
        XBaseObject* page = nullptr;
        for (auto* child : children)
            if (child != nullptr && child->XgetDisplayOrder() == n)
            {
                page = child;
                break;
            }
        if (page == nullptr)
            break;
        // A child that is no page still fills its number, so the count goes on past it.
        if (isPage (page))
            addEditor (editorId, first, page, third);
    }
    return true;
}

XBaseObject* XPageEditors::XcreateEditorForChild (const juce::Array<XBaseObject*>& children, const XIsPage& isPage,
                                                  int editorId, void* first, void* second, const juce::String& owner)
{
    auto* child = static_cast<XBaseObject*> (second);
    if (child == nullptr || ! children.contains (child) || ! isPage (child))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, owner + "->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (editorId, static_cast<XBaseObject*> (first), XObjectCreator (child));
}
