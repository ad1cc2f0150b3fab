#pragma once
#include "core/Juce.h"
#include <functional>

class XBaseObject;

// The editors of a container whose children are pages of one kind (the
// CAN controller's and the web server's pages, the panel devices' pages),
// both ways the project asks for them.
namespace XPageEditors
{
    using XIsPage = std::function<bool (XBaseObject* child)>;

    // Every child that is a page gets an editor of the id with first as its
    // parent, added to the editor list in third (deleted when there is none);
    // second (an int) is set to 1. True.
    bool XcreateEditors (const juce::Array<XBaseObject*>& children, const XIsPage& isPage, int editorId, void* first,
                         void* second, void* third);
    // The same by display order: 0, 1, ... up to the first number no child has.
    bool XcreateEditorsByDisplayOrder (const juce::Array<XBaseObject*>& children, const XIsPage& isPage, int editorId,
                                       void* first, void* second, void* third);
    // The editor of the child second when it is one of the children and a
    // page; otherwise none with "<owner>->XcreateObjectEditorForChild: Child
    // not found!".
    XBaseObject* XcreateEditorForChild (const juce::Array<XBaseObject*>& children, const XIsPage& isPage, int editorId,
                                        void* first, void* second, const juce::String& owner);
}
