#pragma once
#include "core/object/XBaseObject.h"
#include "model/XBOMData.h"
#include "model/XComponentDestroyedListener.h"
#include "model/XListenerSlots.h"
#include "model/XModifiedNotes.h"

class XObjectDefinition;

// The model object from which every persistent object of a design derives:
// devices, modules, control-panel items, IO points, links, presets, schedules
// and the component part of every container.
//
// It adds change broadcasting (one asynchronous message outstanding at a
// time), a modified flag that travels up the parents to the project, the
// object's definition, model and manufacturer texts, a non-editable flag,
// destroyed listeners, the base XML attributes, property rows 0 and 2 and
// the relays that carry device requests up to the project.
//
// Relays: the operation is passed to the parent when the parent is a
// component, otherwise the default is answered.
class XComponent : public XBaseObject,
                   public juce::ChangeBroadcaster,
                   public juce::ChangeListener,
                   public juce::ActionListener
{
public:
    XComponent() = default;
    // Tells the destroyed listeners, last to first (one may remove itself).
    ~XComponent() override;

    // --- XBaseObject ---------------------------------------------------------------------
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXML (const juce::XmlElement& element) override;
    // COMP_ID, DISPLAY_ORDER, NON_EDITABLE, O_MODEL, O_MANUFACTURER; never fails.
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // Rows 0 and 2 (description, "Unknown" without a definition), both read-only.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // Ids 20 (manufacturer) and 42 (model).
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    void XsetObjectID (int objectId) override;

    // --- operations of the component ----------------------------------------------------
    virtual void XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                               bool countPrimary, int& primaryCounter, int& secondaryCounter);
    virtual bool XisDeletable() { return true; }
    virtual bool XisCopyable() { return true; }
    // Sets the flag; only when it changed, passes the call on to the parent.
    virtual void XmarkModified (bool modified);
    virtual bool XrelayDeviceQuery (int deviceCompId, const juce::String& name);
    virtual int XrelayDeviceLookup (int deviceCompId);
    virtual bool XrelayDeviceCommand (int key, int deviceCompId, int moduleCompId, const juce::String& name);
    virtual bool XrelayDeviceSetting (int key, int deviceCompId, int moduleCompId);
    virtual bool XrelayAnyDeviceQuery (const juce::String& ipAddress, juce::String& message);
    // The root sets only its own flag; answers whether it changed. A class
    // that overrides it overrides XnoteModifiedRecursive too (or inherits
    // this root's, which notes the object as walked).
    virtual bool XsetModifiedRecursive (bool modified);
    // Notes what XsetModifiedRecursive (false) would change (see
    // XModifiedNotes): the root notes itself as walked, which is right for
    // any class.
    virtual void XnoteModifiedRecursive (XModifiedNotes& notes);
    virtual void XrequestRefresh();
    virtual bool XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                       const juce::String& text, juce::String& message);
    virtual bool XpropagateLabel (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                  int reserved, const juce::String& text);
    virtual bool XpropagateCheck (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                  const juce::String& text);
    virtual XComponent* XgetParentComponent() { return nullptr; }
    virtual int XgetOwnerDeviceID();
    virtual void XdisconnectAll() {}
    virtual void XsetOwner (XComponent* owner) { xowner = owner; }

    // --- non-virtual ---------------------------------------------------------------------
    // Stores the value when it differs; sends a change message whenever it is
    // true. Answers whether the flag changed.
    bool XsetModified (bool modified);
    bool XisModified() const { return xmodified; }
    // One asynchronous change message when there is a listener.
    void XsendChangeMessage();

    // A listener that follows the component's changes (a view over it,
    // XComponentDestroyedListener::XfollowsComponentChanges) is told of each
    // change message the broadcaster delivers, in whichever way it is sent.
    // It is not one of the broadcaster's listeners: the broadcaster holds
    // one relay for all of them, put in when the first follower signs on
    // and kept until the component goes, and the relay tells the followers
    // there, last signed on first, where the broadcaster comes to it. A view
    // that opens and closes over a model then touches the model object only.
    void XaddDestroyedListener (XComponentDestroyedListener* listener);
    void XremoveDestroyedListener (XComponentDestroyedListener* listener);
    int XgetNumDestroyedListeners() const { return xdestroyedListeners.size(); }
    // The destroyed listeners that follow the component's changes.
    int XgetNumChangeFollowers() const;

    // The project (its component part): this or the nearest ancestor that is
    // the project, walking while the parents are components.
    XComponent* XgetProjectContainer();

    XObjectDefinition* XgetDefinition() const { return xdefinition; }
    juce::String XgetDefinitionName() const;
    juce::String XgetDefinitionDescription() const;
    XComponent* XgetOwner() const { return xowner; }

    const juce::String& XgetModel() const { return xmodel; }
    const juce::String& XgetManufacturer() const { return xmanufacturer; }
    void XsetModel (const juce::String& model) { xmodel = model; }
    void XsetManufacturer (const juce::String& manufacturer) { xmanufacturer = manufacturer; }
    bool XisEditable() const { return ! xnonEditable; }
    void XsetNonEditable (bool nonEditable) { xnonEditable = nonEditable; }

    static int XcompareComponentIDs (const XComponent* first, const XComponent* second);
    // DORVAN_ONLY of a control-item definition; true otherwise.
    bool XgetControlDefinitionFlag() const;
    // XrelayDeviceSetting (key, 0, own component id).
    bool XforwardNotification (int key);

    // Marks the component modified (without the parents) and sends a change message.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // The root handles no action: a level-1 log line.
    void actionListenerCallback (const juce::String& message) override;

protected:
    // The parent as a component, or null.
    XComponent* xgetParentAsComponent() const;

private:
    class XChangeRelay;
    // Tells the followers there now, last to first: one told may leave, make
    // others leave or come, or make the component go.
    void xtellChangeFollowers();

protected:
    XObjectDefinition* xdefinition = nullptr;   // owned by the definition library
    XComponent* xowner = nullptr;               // not owned
    juce::String xmodel;
    juce::String xmanufacturer;
    // The flags side by side: apart, each took a word of its own.
    bool xmodified = false;
    bool xnonEditable = false;
    // Whether the broadcaster holds the followers' relay: read as each view
    // signs on, so just before the listener slots, on their line.
    bool xhasChangeRelay = false;
    // Each view that opens over a model adds itself and leaves again when it
    // closes: the first listener is kept in the object (see XListenerSlots).
    // Last, so that a point's own listeners follow it: in a point (whose
    // objects start on a cache line) both lists lie on one line.
    XListenerSlots<XComponentDestroyedListener> xdestroyedListeners;
};
