#pragma once
#include "core/Juce.h"

// What a drag carries: a kind number and an object, which every drag source
// and drop target of the program passes as the drag description.
//
// Kind 0 stands for a disabled entry; each drop target takes the kinds it
// knows (tree branches take only XDRAG_KIND_TREE_DROPPABLE) and reads the
// object as the type that kind stands for: the object is untyped here and not
// owned. The payload is reference counted and travels in juce::var values:
// it lives while any var holds it (the drag in progress, and any copy a drop
// target keeps).
//
//     juce::var description (new XDragAndDropData (10));
//     if (auto* data = XDragAndDropData::XfromVar (description)) ...
class XDragAndDropData : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDragAndDropData>;

    explicit XDragAndDropData (int dragKind) : kind (dragKind) {}

    int XgetKind() const { return kind; }
    void* XgetObject() const { return object; }
    void XsetObject (void* newObject) { object = newObject; }

    // The payload a drag description holds; null when it holds none.
    static XDragAndDropData* XfromVar (const juce::var& description)
    {
        return dynamic_cast<XDragAndDropData*> (description.getObject());
    }

private:
    const int kind;
    void* object = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XDragAndDropData)
};

// The one kind a tree branch that accepts drops takes.
constexpr int XDRAG_KIND_TREE_DROPPABLE = 10;
