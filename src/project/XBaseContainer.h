#pragma once
#include "core/util/XIdTable.h"
#include "model/XContainerInterface.h"
#include "project/XContainerListener.h"
#include "records/XUniqueID.h"
#include "records/XUniqueName.h"
#include <memory>

class XComponent;
class XContainerEditingAttributes;
class XIO;
class XLink;
struct XModifiedNotes;

// The part of every document-like object that owns child objects: the
// project, the schematics, the panels, the project lists, the devices and the
// editor canvases. It keeps the children in the order they were added,
// indexes them by 16-bit component id, gives out component ids (released ids
// first), keeps the names of named children unique through an optional name
// registry, renumbers display orders, tells its listeners, and reads and
// writes its children inside its own element.
//
// A model container combines it with a component (XNamedContainer): the
// component part writes the container's element, this part its children.
// The object factory gives a new container its registries
// (XcreateRegistries) as the type-id map says.
class XBaseContainer : public XContainerInterface
{
public:
    XBaseContainer();
    // Deletes every child (held or not), the editing attributes and the registries.
    ~XBaseContainer() override;

    XBaseContainer (const XBaseContainer&) = delete;
    XBaseContainer& operator= (const XBaseContainer&) = delete;

    // --- virtual operations, in their fixed order ---------------------------------------
    // Copies every child into the target (deeply), then re-parents and re-links there.
    virtual bool XcloneChildren (XBaseContainer* target);
    bool XloadContainerXML (const juce::XmlElement& element) override;
    bool XsaveContainerXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    virtual bool XloadContainerXMLFromResource (const juce::String& resourceName);
    virtual bool XloadContainerXMLFromDataBuffer (const juce::MemoryBlock& data);
    virtual bool XcreateObjectEditor (void* first, void* second, void* third);
    virtual bool XcreateObjectControlPanel (void* first, void* second, void* third);
    virtual XBaseObject* XcreateObjectEditorForChild (void* first, void* second);
    virtual bool XacceptsObjectKind (int kindBits);
    XBaseObject* XgetChildByCompID (juce::uint16 componentId) override;
    virtual juce::String XgetChildNameByCompID (juce::uint16 componentId);
    virtual void XsetContainerSize (int width, int height);
    virtual void XaddChild (XBaseObject* child);
    virtual void XremoveChildByCompID (juce::uint16 componentId);
    // Removes the child; deletes it unless its held mark is set.
    virtual void XremoveChild (XBaseObject* child);
    virtual void XremoveAllChildren();
    virtual XBaseObject* XcreateDefaultChild() { return nullptr; }

    // --- XContainerInterface ----------------------------------------------------------
    bool XwriteContainerSizeAttributes (juce::OutputStream& out) override;
    void XreadContainerSizeAttributes (const juce::XmlElement& element) override;
    void XsetLoading (bool) override {}
    bool XclaimChildName (const juce::String& name) override;
    bool XreleaseChildName (const juce::String& name) override;
    int XgetContainerWidth() const override { return xwidth; }
    int XgetContainerHeight() const override { return xheight; }
    bool XisSheet() const override { return xsheet; }
    XBaseObject* XgetChildByOrder (int& counter) override;

    // --- registries ------------------------------------------------------------------
    // Replaces (and deletes) the present ones by empty ones where asked.
    void XcreateRegistries (bool nameRegistry, bool secondIdAllocator);
    XUniqueName* XgetNameRegistry() const { return xnames.get(); }
    XUnique32BitID* XgetSecondIDAllocator() const { return xsecondIds.get(); }
    // A name the registry does not hold (not registered).
    juce::String XgetUniqueName (const juce::String& name) const;

    // --- listeners ------------------------------------------------------------------
    void XaddContainerListener (XContainerListener* listener);
    void XaddContainerRemovalListener (XContainerListener* listener);
    // Removes the listener from both lists.
    void XremoveContainerListener (XContainerListener* listener);

    // --- children -------------------------------------------------------------------
    XContainerEditingAttributes* XgetEditingAttributes();
    XContainerEditingAttributes* XgetEditingAttributesIfAny() const { return xeditingAttributes.get(); }
    // Largest X + width and Y + height of the sizable children (0 without any).
    void XgetChildrenExtent (int& right, int& bottom) const;
    void XsetChildrenModified (bool modified);
    void XnormaliseDisplayOrder();
    void XbringChildToFront (juce::uint16 componentId);
    void XsendChildToBack (juce::uint16 componentId);
    void XinsertChildDisplayOrder (XBaseObject* child, int position);
    // At least n children are DSP module components of the object id.
    bool XhasModuleCount (int objectId, int n) const;

    // Link paths of the connectivity components among the children.
    bool XcheckLinkTagName (const juce::String& name, XIO* askingPoint) override;
    XLink* XfindInputPointLink (juce::uint16 componentId, int pointIndex, juce::uint16 otherId, int otherIndex);
    XLink* XfindOutputPointLink (juce::uint16 componentId, int pointIndex, juce::uint16 otherId, int otherIndex);
    void XupdateChildParentContainer();
    bool XreConnectChildComponentLinks();

    int XgetNumChildren() const { return xchildren.size(); }
    const juce::Array<XBaseObject*>& XgetChildren() const { return xchildren; }
    // The child at the counter, advancing it; null (counter kept) past the end.
    XBaseObject* XgetNextChild (int& counter) const;
    int XgetHighestDisplayOrder() const { return xhighestDisplayOrder; }
    bool XisGrowableCanvas() const { return xgrowableCanvas; }
    const XUnique16BitID& XgetIDAllocator() const { return xids; }

    struct XViewValues
    {
        int values[4] = { 0, 0, 0, 0 };
        bool flag = false;
    };
    XViewValues XgetViewValues() const { return xviewValues; }
    void XsetViewValues (const XViewValues& values) { xviewValues = values; }

    // The element names read as children; the table must outlive the container.
    void XsetAcceptedChildTags (const char* const* tags, int count)
    {
        xacceptedTags = tags;
        xacceptedTagCount = count;
    }
    // The object type ids a child element may name; without a table any
    // component is taken. The table must outlive the container.
    void XsetAcceptedChildObjectIDs (const int* ids, int count)
    {
        xacceptedObjectIds = ids;
        xacceptedObjectIdCount = count;
    }

protected:
    // Deletes every child and empties the list, as the destructor does: for
    // a container whose children must go while its own members still live.
    // The call, when given, sees each child just before it is deleted.
    void xdeleteChildren (const std::function<void (XBaseObject&)>& beforeEach = nullptr);
    void xsetGrowableCanvas (bool growable) { xgrowableCanvas = growable; }
    // While set, XsaveContainerXML has each child note, right after it is
    // written, what clearing its modified flags would change (a save that
    // clears them once the file is in place). Not owned.
    XModifiedNotes* xmodifiedNotes = nullptr;
    // The component id allocator, for containers that keep ids for objects
    // other than their children.
    XUnique16BitID& xgetIDAllocator() { return xids; }
    void xsetSheet (bool sheet) { xsheet = sheet; }
    void xnotifyChangeListeners (const std::function<void (XContainerListener&)>& call);
    // The container's own object and component parts (null for a bare container).
    XBaseObject* xgetContainerObject();
    XComponent* xgetContainerComponent();

private:
    bool xisAcceptedTag (const juce::String& name) const;
    static void xnotify (juce::Array<XContainerListener*>& list, const std::function<void (XContainerListener&)>& call);

    juce::Array<XBaseObject*> xchildren;
    const char* const* xacceptedTags = nullptr;
    int xacceptedTagCount = 0;
    const int* xacceptedObjectIds = nullptr;
    int xacceptedObjectIdCount = 0;
    int xhighestDisplayOrder = -1;
    int xwidth = 3000;
    int xheight = 2000;
    XViewValues xviewValues;
    juce::Array<XContainerListener*> xchangeListeners;
    bool xgrowableCanvas = false;
    bool xsheet = false;
    // The children by component id (16-bit ids: never -1).
    XIdTable<int, XBaseObject*, -1> xindex;
    XUnique16BitID xids;
    std::unique_ptr<XUniqueName> xnames;
    std::unique_ptr<XUnique32BitID> xsecondIds;
    juce::Array<XContainerListener*> xremovalListeners;
    std::unique_ptr<XContainerEditingAttributes> xeditingAttributes;
};
