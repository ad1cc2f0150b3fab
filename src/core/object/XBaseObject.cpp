#include "core/object/XBaseObject.h"
#include "core/constants/XAttributeKeys.h"
#include "core/constants/XCharacterConstants.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"

namespace
{
    void logNotImplemented (int objectId)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XBaseObject->XcreateObject: Not Yet Implemented object ID " + juce::String (objectId));
    }
}

// --- virtual operations -----------------------------------------------------------------------

void XBaseObject::XobjectInitialize()
{
    xviewTypeID = XOBJECT_ID_NONE;
    xdisplayOrder = -1;
    xremoved = false;
}

void XBaseObject::XobjectClone (XBaseObject* target, bool)
{
    if (target == nullptr)
        return;
    target->xviewTypeID = xviewTypeID;
    target->xcomponentID = xcomponentID;
    target->xdisplayOrder = xdisplayOrder;
}

bool XBaseObject::XloadXML (const juce::XmlElement& element)
{
    return XloadXMLAttribute (element);
}

bool XBaseObject::XloadXMLAttribute (const juce::XmlElement&)
{
    return true;
}

bool XBaseObject::XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag)
{
    if (! XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    return XUtility::XwriteStringToStream (out, XXML_CLOSE);
}

bool XBaseObject::XwriteXMLAttributes (juce::OutputStream& out, int, bool)
{
    // The attribute XKeysBaseObject::DEF_ID opens: every object of a file writes it.
    return XwriteXmlNumberAttribute (out, "DEF_ID", xobjectID);
}

bool XBaseObject::XgetPropertyList (XPropertyListInterface& list, bool, bool)
{
    list.XaddProperty (0, true, juce::var ((int) xcomponentID));
    return true;
}

bool XBaseObject::XsetPropertyValue (int, const juce::var&)
{
    return false;
}

bool XBaseObject::XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter)
{
    return XwriteDXFEntities (out, origin, size, handleCounter, 0xFF000000u);
}

bool XBaseObject::XwriteDXFEntities (juce::OutputStream&, juce::Point<int>&, juce::Point<int>&, int&, juce::uint32)
{
    return true;
}

void XBaseObject::XsetObjectID (int objectId)
{
    xobjectID = objectId;
}

// --- object creation ----------------------------------------------------------------------------

XBaseObject* XBaseObject::XcreateObject (int objectId, XBaseObject* parent, XObjectCreator creator)
{
    return xcreateFromRow (XObjectTypeIdMap::XfindRow (objectId), objectId, parent, creator);
}

XBaseObject* XBaseObject::xcreateFromRow (const XObjectTypeIdRow* row, int objectId, XBaseObject* parent,
                                          XObjectCreator creator)
{
    if (row == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XBaseObject->XcreateObject: Unknown object ID " + juce::String (objectId));
        logNotImplemented (objectId);
        return nullptr;
    }

    if (row->kind == XObjectIdKind::XREFUSED)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XBaseObject->XcreateObject: Should not instantiate DSP Processor Object object ID "
                                       + juce::String (objectId));
        logNotImplemented (objectId);
        return nullptr;
    }

    if (row->kind == XObjectIdKind::XNO_OBJECT)
    {
        logNotImplemented (objectId);
        return nullptr;
    }

    // A class whose subsystem has not registered its constructor makes
    // nothing yet, like an id without an object.
    const auto constructor = XObjectFactory::XgetConstructor (row->classKey);
    if (! constructor.XisSet())
    {
        logNotImplemented (objectId);
        return nullptr;
    }

    // A constructor answers none when the creator lacks what the object is
    // made over (an editor without its container): refused like an id
    // without an object, and named in the log the same way.
    XBaseObject* object = constructor.construct (row->creatorUse == XCreatorUse::XNONE ? XObjectCreator() : creator);
    if (object == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XBaseObject->XcreateObject: Refused object ID " + juce::String (objectId)
                                       + " (nothing to make it over)");
        return nullptr;
    }

    object->xobjectID = objectId;
    object->XsetParent (parent);
    object->XobjectInitialize();
    object->xviewTypeID = row->viewTypeId;
    // Only a container of a row asking for a registry has one made: for
    // every other object (the points, links and views made by the thousand
    // when a design opens or a selection is recorded for undo) there is
    // nothing to make, and asking each registered kind would cast the object
    // to it.
    if (row->nameRegistry || row->idAllocator)
        XObjectFactory::XcreateRegistries (*object, row->nameRegistry, row->idAllocator);
    return object;
}

XBaseObject* XBaseObject::XcreateViewObject (XBaseObject* parent)
{
    if (xviewTypeID == XOBJECT_ID_NONE)
        return nullptr;

    // The row is found once, for making the view and for checking what was made.
    const auto* row = XObjectTypeIdMap::XfindRow (xviewTypeID);
    XBaseObject* view = xcreateFromRow (row, xviewTypeID, parent, XObjectCreator (this));
    if (view == nullptr)
        return nullptr;
    // Made, so the id has a row of a class; whether that class is a view is
    // decided once for it, not by casting every view made.
    if (XObjectFactory::XisViewOfClass (row->classKey, *view))
        return view;

    delete view;
    return nullptr;
}
