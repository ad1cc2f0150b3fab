#include "panels/XPageEditors.h"
#include "core/object/XBaseObject.h"
#include "core/util/XUtility.h"

bool XPageEditors::XcreateEditors (const juce::Array<XBaseObject*>& children, XIsPage isPage, int editorId, void* first,
                                   void* second, void* third)
{
    if (second != nullptr)
        *static_cast<int*> (second) = 1;
    auto* editors = static_cast<juce::Array<XBaseObject*>*> (third);
    for (auto* child : children)
    {
        if (! isPage (child))
            continue;
        auto* editor = XBaseObject::XcreateObject (editorId, static_cast<XBaseObject*> (first), XObjectCreator (child));
        if (editor == nullptr)
            continue;
        if (editors != nullptr)
            editors->add (editor);
        else
            delete editor;
    }
    return true;
}

XBaseObject* XPageEditors::XcreateEditorForChild (const juce::Array<XBaseObject*>& children, XIsPage isPage, int editorId,
                                                  void* first, void* second, const char* owner)
{
    auto* child = static_cast<XBaseObject*> (second);
    if (child == nullptr || ! children.contains (child) || ! isPage (child))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (owner) + "->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (editorId, static_cast<XBaseObject*> (first), XObjectCreator (child));
}
