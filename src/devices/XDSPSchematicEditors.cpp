/*
 * Makes editor objects for schematics. Both functions pass the schematic on as the creator and the
 * caller's first pointer as the parent; they differ in how the schematic is found and how the
 * editor is returned. The untyped pointers are cast without a check, so a caller must pass the
 * type expected in each position.
 */
#include "devices/XDSPSchematicEditors.h"
#include "core/object/XBaseObject.h"
#include "core/util/XUtility.h"
#include "devices/XDSPSchematicInterface.h"

bool XDSPSchematicEditors::XcreateEditor (XBaseObject* schematic, void* first, void* second, void* third, const juce::String& owner)
{
    if (second != nullptr)
        *static_cast<int*> (second) = 0;
    if (schematic == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, owner + "::XcreateObjectEditor: Not able to obtain schematic for device");
        return false;
    }
    auto* editor = XBaseObject::XcreateObject (kSchematicEditorObjectID, static_cast<XBaseObject*> (first),
                                               XObjectCreator (schematic));
    if (editor == nullptr)
        return false;
    if (auto* editors = static_cast<juce::Array<XBaseObject*>*> (third))
        editors->add (editor);
    return true;
}

XBaseObject* XDSPSchematicEditors::XcreateEditorForChild (const juce::Array<XBaseObject*>& children, void* first, void* second,
                                                          const juce::String& owner)
{
    auto* child = static_cast<XBaseObject*> (second);
    // Membership is tested by pointer value, so a pointer that is not in the list is refused
    // before dynamic_cast has to read the object behind it.
    if (child == nullptr || ! children.contains (child) || dynamic_cast<XDSPSchematicInterface*> (child) == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, owner + "->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (kSchematicEditorObjectID, static_cast<XBaseObject*> (first), XObjectCreator (child));
}
