#pragma once
#include "core/Juce.h"

class XBaseObject;
class XIO;

// What the component model needs of a container. The containers of the
// project document (project/XBaseContainer) implement it; a sizable component
// that is also a container, and a named component renaming itself within its
// container, reach the container through this interface only.
class XContainerInterface
{
public:
    virtual ~XContainerInterface() = default;

    // Creates and reads the children from the container's own element.
    virtual bool XloadContainerXML (const juce::XmlElement& element) = 0;
    // Writes every child's element, then the editing attributes.
    virtual bool XsaveContainerXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) = 0;

    // CONTAINER_WIDTH and CONTAINER_HEIGHT among the component part's attributes.
    virtual bool XwriteContainerSizeAttributes (juce::OutputStream& out) = 0;
    virtual void XreadContainerSizeAttributes (const juce::XmlElement& element) = 0;

    // Set while the container reads its XML; only undoable containers keep it.
    virtual void XsetLoading (bool loading) = 0;

    // Name registry: true without one; claim is false for a name already held,
    // release false for a name not held.
    virtual bool XclaimChildName (const juce::String& name) = 0;
    virtual bool XreleaseChildName (const juce::String& name) = 0;

    virtual int XgetContainerWidth() const = 0;
    virtual int XgetContainerHeight() const = 0;

    // The sheet flag: the drawing export draws the children one by one.
    virtual bool XisSheet() const = 0;
    // The first child (in list order) whose display order equals the counter,
    // or null; the counter is incremented either way.
    virtual XBaseObject* XgetChildByOrder (int& counter) = 0;

    // --- what points and links need ------------------------------------------------------
    // The child with the component id, or null.
    virtual XBaseObject* XgetChildByCompID (juce::uint16 componentId) = 0;
    // Whether a link tag name is free for the asking point among the children.
    virtual bool XcheckLinkTagName (const juce::String& name, XIO* askingPoint) = 0;
    // Link changes are recorded only by containers that keep an undo buffer.
    virtual bool XisUndoable() const { return false; }
    virtual bool XisLoading() const { return false; }
    virtual bool XisUndoing() const { return false; }
    virtual void XstartUndoGroup() {}
    virtual void XpushUndoBuffer (int action, XBaseObject* object) { juce::ignoreUnused (action, object); }
};
