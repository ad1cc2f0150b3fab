/*
 * Implements what all components share: the definition found through the object id, the
 * identifying attributes and their XML form, the modified flag, and the listeners told of changes
 * and destruction. Requests that a component does not answer itself climb from parent to parent
 * until one does or the top is reached, and a modified mark climbs the same way while flags still
 * change. A change message goes through the JUCE broadcaster to one shared relay, which calls back
 * into the component to tell its followers. A chain of running tellings, one per thread, lets the
 * destructor stop them if the component goes meanwhile.
 */
#include "model/XComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XTypeCast.h"
#include "definitions/XControlDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "model/XModelXml.h"
#include <algorithm>
#include <vector>

namespace
{
    // Returns null when there is no manager, so users of xdefinition have to allow for a component
    // without a definition.
    XObjectDefinition* lookUpDefinition (int objectId)
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        return manager != nullptr ? manager->XgetDefinition (objectId) : nullptr;
    }
}

// The one change listener that stands for every component's change
// followers: it holds no state of its own.
class XComponent::XChangeRelay : public juce::ChangeListener
{
public:
    static XChangeRelay& get()
    {
        // Never destroyed: a component may go after the statics at exit.
        static auto* relay = new XChangeRelay();
        return *relay;
    }

    // Only components put the relay in their broadcaster.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        static_cast<XComponent*> (source)->xtellChangeFollowers();
    }
};

namespace
{
    // The components whose followers are being told on this thread, the
    // innermost first: a component that goes while its followers are told
    // marks its entry, and the telling stops.
    struct Telling
    {
        // Entries live on the stack of xtellChangeFollowers and are linked through outer, so
        // nested tellings form a chain that unwinds in reverse order.
        const XComponent* component;
        Telling* outer;
        bool gone;
    };
    thread_local Telling* innermostTelling = nullptr;
}

XComponent::~XComponent()
{
    // A listener may remove itself (or others) while it is told.
    xdestroyedListeners.XforEachLastToFirst ([this] (XComponentDestroyedListener& l) { l.XcomponentDestroyed (this); });
    // Cleared before the tellings are marked; nothing may be told through this list once the
    // destroyed calls are done.
    xdestroyedListeners.clear();
    // Each telling of this component stops, the ones further out too.
    for (auto* t = innermostTelling; t != nullptr; t = t->outer)
        if (t->component == this)
            t->gone = true;
    removeAllChangeListeners();
}

// --- XBaseObject ----------------------------------------------------------------------------

void XComponent::XobjectInitialize()
{
    // Needs xobjectID to be set already. A later change of id goes through XsetObjectID, which
    // repeats the lookup.
    xdefinition = lookUpDefinition (xobjectID);
    xowner = XgetParentComponent();
    xnonEditable = false;
    xmodified = false;
    xmodel.clear();
    xmanufacturer.clear();
    XBaseObject::XobjectInitialize();
}

void XComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XBaseObject::XobjectClone (target, deep);
    // The base copies first, whatever the target is; a target that is no component is logged and
    // gets none of the fields below. The definition is shared by pointer, not duplicated. Owner
    // and modified flag are not passed on here.
    auto* component = dynamic_cast<XComponent*> (target);
    if (component == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XComponent::XobjectClone: Invalid object type!");
        return;
    }
    component->xdefinition = xdefinition;
    component->xnonEditable = xnonEditable;
    component->xmodel = xmodel;
    component->xmanufacturer = xmanufacturer;
}

bool XComponent::XloadXML (const juce::XmlElement& element)
{
    return XloadXMLAttribute (element);
}

bool XComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    // The id is cut to 16 bits, so 65537 would load as 1. The defaults for absent attributes, 0
    // here and -1 for the display order, are the values XwriteXMLAttributes leaves out, so an
    // omitted attribute loads back as it was.
    xcomponentID = (juce::uint16) XModelXml::XreadInt (element, "COMP_ID", 0);
    xdisplayOrder = XModelXml::XreadInt (element, "DISPLAY_ORDER", -1);
    xnonEditable = XModelXml::XreadTrueFlag (element, "NON_EDITABLE");
    xmodel = XModelXml::XreadText (element, "O_MODEL", {});
    xmanufacturer = XModelXml::XreadText (element, "O_MANUFACTURER", {});
    return true;
}

bool XComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XBaseObject::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // Attributes at their default are omitted, and the first failed write ends the method. Display
    // order 0 is a real position and is written; only negative values are skipped.
    if (xcomponentID != 0 && ! XModelXml::XwriteAttribute (out, "COMP_ID", (int) xcomponentID))
        return false;
    if (xdisplayOrder >= 0 && ! XModelXml::XwriteAttribute (out, "DISPLAY_ORDER", xdisplayOrder))
        return false;
    if (xnonEditable && ! XModelXml::XwriteAttribute (out, "NON_EDITABLE", "TRUE"))
        return false;
    if (xmodel.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "O_MODEL", xmodel))
        return false;
    if (xmanufacturer.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "O_MANUFACTURER", xmanufacturer))
        return false;
    return true;
}

bool XComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    XBaseObject::XgetPropertyList (list, flagA, flagB);
    list.XaddProperty (2, true, xdefinition != nullptr ? xdefinition->XgetDescription() : juce::String ("Unknown"));
    return true;
}

bool XComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // Property 20 is the manufacturer and 42 the model. False means either an id not handled here
    // or a text equal to the stored one, so an unchanged value marks nothing as modified.
    juce::String* field = propertyId == 20 ? &xmanufacturer : propertyId == 42 ? &xmodel : nullptr;
    if (field == nullptr)
        return false;
    const auto text = value.toString();
    if (text == *field)
        return false;
    *field = text;
    XmarkModified (true);
    return true;
}

void XComponent::XsetObjectID (int objectId)
{
    XBaseObject::XsetObjectID (objectId);
    // Keeps the definition in step with the id; an id without a definition leaves it null.
    xdefinition = lookUpDefinition (objectId);
}

// --- operations ---------------------------------------------------------------------------------

void XComponent::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                               bool countPrimary, int& primaryCounter, int& secondaryCounter)
{
    if (bomData == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XComponent::XfillBOMList: null bomData");
        added = false;
        return;
    }
    // Only one counter advances, but the entry receives both. Starting from 3 and 0, a primary
    // entry gets item 4 and cable 0, and a secondary one after it gets item 4 and cable 1.
    if (countPrimary)
        ++primaryCounter;
    else
        ++secondaryCounter;
    bomData->itemNumber = primaryCounter;
    bomData->cableNumber = secondaryCounter;
    // Without add the entry is numbered but not listed, and the caller's added flag keeps its
    // earlier value.
    if (add)
    {
        added = true;
        list.add (bomData);
    }
}

void XComponent::XmarkModified (bool modified)
{
    // The climb stops at the first component whose flag already has this value, so ancestors above
    // it are not visited. If this component and its parent are unmarked but the grandparent is
    // marked, the call ends at the grandparent.
    if (XsetModified (modified))
        if (auto* parent = xgetParentAsComponent())
            parent->XmarkModified (modified);
}

bool XComponent::XrelayDeviceQuery (int deviceCompId, const juce::String& name)
{
    // This and the relays below only pass the request one parent up; a class that can answer
    // overrides them. With no parent left the answer is false, or 0 for the lookup.
    auto* parent = xgetParentAsComponent();
    return parent != nullptr && parent->XrelayDeviceQuery (deviceCompId, name);
}

int XComponent::XrelayDeviceLookup (int deviceCompId)
{
    auto* parent = xgetParentAsComponent();
    return parent != nullptr ? parent->XrelayDeviceLookup (deviceCompId) : 0;
}

bool XComponent::XrelayDeviceCommand (int key, int deviceCompId, int moduleCompId, const juce::String& name)
{
    auto* parent = xgetParentAsComponent();
    return parent != nullptr && parent->XrelayDeviceCommand (key, deviceCompId, moduleCompId, name);
}

bool XComponent::XrelayDeviceSetting (int key, int deviceCompId, int moduleCompId)
{
    auto* parent = xgetParentAsComponent();
    return parent != nullptr && parent->XrelayDeviceSetting (key, deviceCompId, moduleCompId);
}

bool XComponent::XrelayAnyDeviceQuery (const juce::String& ipAddress, juce::String& message)
{
    auto* parent = xgetParentAsComponent();
    return parent != nullptr && parent->XrelayAnyDeviceQuery (ipAddress, message);
}

bool XComponent::XsetModifiedRecursive (bool modified)
{
    return XsetModified (modified);
}

void XComponent::XnoteModifiedRecursive (XModifiedNotes& notes)
{
    // Records the component for XclearNoted, which later makes the clearing call on it without
    // walking the tree again.
    notes.walked.push_back (this);
}

void XModifiedNotes::XnoteChild (XBaseObject* child)
{
    // Counts every child, including those that are not components and are not noted.
    ++children;
    // The children the clearing walk takes: the components among them.
    if (auto* component = dynamic_cast<XComponent*> (child))
        component->XnoteModifiedRecursive (*this);
}

void XModifiedNotes::XclearNoted() const
{
    // The notes hold plain pointers, so the noted components must still exist when this runs.
    // Clearing through XsetModified sends no change message.
    for (auto* component : flagged)
        component->XsetModified (false);
    for (auto* component : walked)
        component->XsetModifiedRecursive (false);
}

void XComponent::XrequestRefresh()
{
    if (auto* parent = xgetParentAsComponent())
        parent->XrequestRefresh();
}

bool XComponent::XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                       const juce::String& text, juce::String& message)
{
    auto* parent = xgetParentAsComponent();
    return parent != nullptr && parent->XpropagateConnection (forward, entryPoint, originPoint, text, message);
}

bool XComponent::XpropagateLabel (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                  int reserved, const juce::String& text)
{
    auto* parent = xgetParentAsComponent();
    return parent != nullptr && parent->XpropagateLabel (forward, entryPoint, originPoint, reserved, text);
}

bool XComponent::XpropagateCheck (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                  const juce::String& text)
{
    auto* parent = xgetParentAsComponent();
    // Unlike the other relays this one yields true at the top: a check that no ancestor rejects
    // counts as passed.
    return parent == nullptr || parent->XpropagateCheck (forward, entryPoint, originPoint, text);
}

int XComponent::XgetOwnerDeviceID()
{
    // Follows xowner, the parent found at initialisation, rather than xparent.
    return xowner != nullptr ? xowner->XgetOwnerDeviceID() : 0;
}

// --- non-virtual ----------------------------------------------------------------------------------

bool XComponent::XsetModified (bool modified)
{
    const bool changed = modified != xmodified;
    // Stored only when it changes: clearing every flag of a saved schematic
    // then leaves the objects' memory clean.
    if (changed)
        xmodified = modified;
    // Sent even when the flag was already set, so followers hear of each further modification;
    // clearing the flag is silent.
    if (modified)
        XsendChangeMessage();
    return changed;
}

void XComponent::XsendChangeMessage()
{
    // The broadcaster posts only when it has listeners, and merges a request
    // made while one is pending.
    sendChangeMessage();
}

void XComponent::XaddDestroyedListener (XComponentDestroyedListener* listener)
{
    if (! xdestroyedListeners.add (listener))
        return;
    // The relay is added once, with the first listener that follows changes. It stays registered
    // when followers leave, and xtellChangeFollowers then simply finds nobody to tell.
    if (! xhasChangeRelay && listener->XfollowsComponentChanges())
    {
        addChangeListener (&XChangeRelay::get());
        xhasChangeRelay = true;
    }
}

int XComponent::XgetNumChangeFollowers() const
{
    int count = 0;
    for (int i = 0; i < xdestroyedListeners.size(); ++i)
        if (xdestroyedListeners.get (i)->XfollowsComponentChanges())
            ++count;
    return count;
}

void XComponent::xtellChangeFollowers()
{
    // The followers there as the telling starts, each told unless it has
    // left before its turn: none is told twice, none that came meanwhile is
    // told. Nearly always one listener, kept in the object.
    std::vector<XComponentDestroyedListener*> followers;
    for (int i = 0; i < xdestroyedListeners.size(); ++i)
        if (auto* listener = xdestroyedListeners.get (i); listener->XfollowsComponentChanges())
            followers.push_back (listener);
    if (followers.empty())
        return;
    // The entry must be in the chain before the first follower is called, since any of them may
    // destroy this component.
    Telling telling { this, innermostTelling, false };
    innermostTelling = &telling;
    // Followers are told last to first. The gone flag is tested before the listener list is
    // touched, because after destruction that list no longer exists; the line after the loop
    // likewise uses only the stack entry and the thread's pointer.
    for (auto k = followers.size(); k-- > 0 && ! telling.gone;)
        if (xdestroyedListeners.contains (followers[k]))
            followers[k]->XcomponentChanged (this);
    innermostTelling = telling.outer;
}

void XComponent::XremoveDestroyedListener (XComponentDestroyedListener* listener)
{
    xdestroyedListeners.remove (listener);
}

XComponent* XComponent::XgetProjectContainer()
{
    // The search starts with the component itself, so a project container returns itself.
    for (XComponent* c = this; c != nullptr; c = c->xgetParentAsComponent())
        if (XObjectFactory::XisOfClass (*c, XClassKey::XProjectContainer))
            return c;
    return nullptr;
}

juce::String XComponent::XgetDefinitionName() const
{
    return xdefinition != nullptr ? xdefinition->XgetName() : juce::String();
}

juce::String XComponent::XgetDefinitionDescription() const
{
    return xdefinition != nullptr ? xdefinition->XgetDescription() : juce::String();
}

int XComponent::XcompareComponentIDs (const XComponent* first, const XComponent* second)
{
    // A missing component compares as equal to anything. Ids have 16 bits, so their difference
    // cannot overflow an int.
    if (first == nullptr || second == nullptr)
        return 0;
    return (int) first->XgetComponentID() - (int) second->XgetComponentID();
}

bool XComponent::XgetControlDefinitionFlag() const
{
    // The cast gives null both for a missing definition and for one that is not a control, and
    // both cases answer true.
    if (auto* control = dynamic_cast<XControlDefinition*> (xdefinition))
        return control->XisDorvanOnly();
    return true;
}

bool XComponent::XforwardNotification (int key)
{
    // Goes up as a device setting with device id 0 and this component's own id as the module.
    return XrelayDeviceSetting (key, 0, xcomponentID);
}

void XComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Has the effect of XsetModified (true) on this component alone; unlike XmarkModified it does
    // not climb to the parents.
    xmodified = true;
    XsendChangeMessage();
}

void XComponent::actionListenerCallback (const juce::String& message)
{
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XComponent::actionListenerCallback: Unhandled Action:" + message);
}

XComponent* XComponent::xgetParentAsComponent() const
{
    // Asked for by every point and module as it is made and by each relay up
    // the parents: a cast through the parent's many bases each time took a
    // tenth of a large project's load.
    return XcachedDynamicCast<XComponent> (xparent);
}
