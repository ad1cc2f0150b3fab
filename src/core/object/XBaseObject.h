#pragma once
#include "core/Juce.h"
#include "core/object/XObjectCreator.h"
#include "core/object/XPropertyListInterface.h"
#include <atomic>

// The root of every object that the system makes from an object type id:
// model objects, their views, online proxies, physical devices, editors and
// the small records that travel with a model object.
//
// Every object knows its type id (written first, as DEF_ID, in its XML
// element), its parent, its component id within its container, its display
// order and the type id of the view class that shows it. The operations below
// are defaults that derived classes extend; an override runs its base class's
// version first and stops with false when that reports false.
struct XObjectTypeIdRow;

class XBaseObject
{
public:
    // The value of every object type id field that holds no id.
    static constexpr int XOBJECT_ID_NONE = 9999999;

    XBaseObject() = default;
    // Counts as a change of the parent chains (XgetParentsGeneration).
    virtual ~XBaseObject() { xnoteParentsChanged(); }

    XBaseObject (const XBaseObject&) = delete;
    XBaseObject& operator= (const XBaseObject&) = delete;

    // --- virtual operations, in their fixed order ---------------------------------------

    // Makes the object ready: no view, no display order, not removed.
    virtual void XobjectInitialize();

    // Copies view type id, component id and display order into the target,
    // a new object of the same type id. The deep flag asks classes that own
    // child objects to clone those too.
    virtual void XobjectClone (XBaseObject* target, bool deep);

    // Reads the object from its own element; the base reads the attributes.
    virtual bool XloadXML (const juce::XmlElement& element);
    // Reads the attributes of the element; the base reads nothing.
    virtual bool XloadXMLAttribute (const juce::XmlElement& element);

    // Writes the attributes of the object's element, then ">". Nothing more is
    // written once a write fails. The sub-record flag goes to children and
    // owned records; the two options go unchanged to XwriteXMLAttributes.
    virtual bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag);
    // Writes DEF_ID, the object type id. The options are not used here.
    virtual bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag);

    // Fills the rows of the property panel: row 0 is the component id,
    // read-only whatever the two permission flags say.
    virtual bool XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed);
    // Applies an edit made in the property panel; the base changes nothing.
    virtual bool XsetPropertyValue (int propertyId, const juce::var& value);

    // Draws the object into a DXF export: the entities in the object's own
    // default colour, opaque black.
    virtual bool XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter);
    // Writes the object's entities; the base draws nothing.
    virtual bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                    int& handleCounter, juce::uint32 colour);

    // Changes the object type id.
    virtual void XsetObjectID (int objectId);

    // --- object creation -------------------------------------------------------------------

    // Makes a ready object of the class that the type id names (see
    // XObjectTypeIdMap): constructs it (handing it the creator when its class
    // takes one), sets its type id and parent, runs XobjectInitialize, sets its
    // view type id and, for a container, its registries. Logs and returns null
    // for ids that make no object. The caller owns the result.
    static XBaseObject* XcreateObject (int objectId, XBaseObject* parent, XObjectCreator creator = {});

    // Makes the view that shows this object, or null when the object has no
    // view type id, when the factory makes nothing for it, or when what it
    // makes is not a view (that object is deleted). The caller owns the view.
    XBaseObject* XcreateViewObject (XBaseObject* parent);

    // --- fields ----------------------------------------------------------------------------

    int XgetObjectID() const { return xobjectID; }
    XBaseObject* XgetParent() const { return xparent; }
    void XsetParent (XBaseObject* parent)
    {
        xparent = parent;
        xnoteParentsChanged();
    }
    // Changes whenever any object is given a parent or goes: while it stays
    // the same, every object keeps the parents and the classes it had, and
    // a walk up the parents (a link view's search for its editor, made at
    // every refresh of thousands of links) finds what it found before.
    static juce::uint64 XgetParentsGeneration() { return xparentsGeneration.load (std::memory_order_relaxed); }
    juce::uint16 XgetComponentID() const { return xcomponentID; }
    void XsetComponentID (juce::uint16 componentId) { xcomponentID = componentId; }
    int XgetDisplayOrder() const { return xdisplayOrder; }
    void XsetDisplayOrder (int displayOrder) { xdisplayOrder = displayOrder; }
    int XgetViewTypeID() const { return xviewTypeID; }
    void XsetViewTypeID (int viewTypeId) { xviewTypeID = viewTypeId; }
    bool XisRemoved() const { return xremoved; }
    void XsetRemoved (bool removed) { xremoved = removed; }

protected:
    int xobjectID = XOBJECT_ID_NONE;        // class and definition id
    XBaseObject* xparent = nullptr;         // not owned
    juce::uint16 xcomponentID = 0;          // number within the container; 0 = not assigned
    int xdisplayOrder = -1;                 // -1 = none
    int xviewTypeID = XOBJECT_ID_NONE;      // type id of the view class
    bool xremoved = false;                  // taken out of its owner, held by undo

private:
    static void xnoteParentsChanged() { xparentsGeneration.fetch_add (1, std::memory_order_relaxed); }
    // Objects of the model may go on other threads than the message thread.
    static inline std::atomic<juce::uint64> xparentsGeneration { 1 };

    // XcreateObject for the row the id was found in (null: an unknown id).
    static XBaseObject* xcreateFromRow (const XObjectTypeIdRow* row, int objectId, XBaseObject* parent,
                                        XObjectCreator creator);
};
