#pragma once
#include <vector>

class XBaseObject;
class XComponent;

// What clearing the modified flags of a container's children
// (XsetModifiedRecursive (false) on each) would change, noted by a save as
// it writes each child, while the child, its points and its links are still
// in the cache. Cleared after the save, the notes touch only the objects
// whose flag is set; the walk over every child after the file was replaced
// read thousands of objects of a large schematic from memory again to find
// nearly all of them clear.
//
// A child notes itself (XComponent::XnoteModifiedRecursive): a class whose
// clearing only clears flags notes the objects whose flag is set, any other
// notes itself as walked, and its whole clearing runs afterwards.
struct XModifiedNotes
{
    // The child as written: it notes what clearing its flags would touch.
    void XnoteChild (XBaseObject* child);
    // Clears the noted flags and runs the noted walks, in the order noted.
    void XclearNoted() const;

    std::vector<XComponent*> flagged;   // a flag set: XsetModified (false) clears it
    std::vector<XComponent*> walked;    // XsetModifiedRecursive (false) runs on each
    int children = 0;                   // the children noted
};
