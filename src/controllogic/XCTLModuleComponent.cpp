/*
 * Gives control-logic blocks their shared identity, XML form, run-time flag, listener list and
 * optional parameter binding. A binding enters by XbindParameter, by loading or by cloning, and in
 * the first and last case it is a fresh copy, so each module owns its own id object. The device
 * and protocol updates then adjust that owned copy in place. The run-time methods only raise and
 * lower the process-required flag under the module lock; derived kinds add the actual computation.
 */
#include "controllogic/XCTLModuleComponent.h"
#include "controllogic/XCTLModuleListener.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XModelXml.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDeviceGenericParameterID.h"

namespace
{
    using BaseCTLModuleComponent = XCompilableComponent;

    void logErrorCTLModuleComponent (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // The binding children, in the order they are read, with the kind each makes.
    struct BindingTag
    {
        const char* tag;
        const char* failure;
        std::unique_ptr<XDSPParameterID> (*make)();
    };

    // Each instance has the same signature, which lets the table below hold plain function
    // pointers to makers of different classes.
    template <class T>
    std::unique_ptr<XDSPParameterID> makeId()
    {
        return std::make_unique<T>();
    }

    const BindingTag bindingTags[] = {
        { "DSP_CONTROL", "XCTLModuleComponent->XloadXML: Error loading parameter ID from XML. XML read aborted!",
          &makeId<XDSPBernowParameterID> },
        { "THIRD_PARTY_CONTROL",
          "XCTLModuleComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!",
          &makeId<XDSP3rdPartyParameterID> },
        { "3RD_PARTY_CONTROL",
          "XCTLModuleComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!",
          &makeId<XDSP3rdPartyParameterID> },
        { "GENERIC_CONTROL",
          "XCTLModuleComponent->XloadXML: Error loading generic parameter ID from XML. XML read aborted!",
          &makeId<XDSPGenericParameterID> },
    };

    // Gives null when the source is of none of the known kinds, so callers test the result before
    // they replace a binding with it.
    std::unique_ptr<XDSPParameterID> copyOf (const XDSPParameterID& source)
    {
        auto copy = XCTLModuleComponent::XmakeParameterIDOfSameKind (source);
        if (copy != nullptr)
        {
            copy->XcopyFrom (&source);
            // Called for its effect on the copy, whose key is recomputed; the returned value is
            // not needed.
            copy->XgetPackedID();
        }
        return copy;
    }
}

// The three tables run in parallel: one index means the same value kind in each. Their length must
// agree with the 3 passed to XsetTagTables.
const char* const XCTLModuleComponent::XinputTags[3] = { "CL_IN", "CN_IN", "CB_IN" };
const char* const XCTLModuleComponent::XoutputTags[3] = { "CL_OUT", "CN_OUT", "CB_OUT" };
const char* const XCTLModuleComponent::XinOutTags[3] = { "CL_INOUT", "CN_INOUT", "CB_INOUT" };

// Constructor and destructor are defined here because the owning pointer needs the complete
// parameter id class, which the header only declares.
XCTLModuleComponent::XCTLModuleComponent() = default;

XCTLModuleComponent::~XCTLModuleComponent()
{
    xlisteners.clear();
    xbinding.reset();
}

std::unique_ptr<XDSPParameterID> XCTLModuleComponent::XmakeParameterIDOfSameKind (const XDSPParameterID& parameterId)
{
    // dynamic_cast also accepts derived classes, so an id class derived from one of these three
    // yields the plain base kind. A new kind needs a test here as well as a row in bindingTags, or
    // it would load but could be neither cloned nor bound.
    if (dynamic_cast<const XDSPBernowParameterID*> (&parameterId) != nullptr)
        return std::make_unique<XDSPBernowParameterID>();
    if (dynamic_cast<const XDSP3rdPartyParameterID*> (&parameterId) != nullptr)
        return std::make_unique<XDSP3rdPartyParameterID>();
    if (dynamic_cast<const XDSPGenericParameterID*> (&parameterId) != nullptr)
        return std::make_unique<XDSPGenericParameterID>();
    return nullptr;
}

// --- replaced operations ----------------------------------------------------------------------

void XCTLModuleComponent::XobjectInitialize()
{
    xcompiledId = 0;
    xbinding.reset();
    xprocessRequired = false;
    BaseCTLModuleComponent::XobjectInitialize();
    // OR-ing keeps the kind bits already set by the base initialisation; assigning 256 alone would
    // drop them.
    xsetObjectKindBits (XgetObjectKindBits() | XKIND_BIT);
    XsetTagTables (XinputTags, XoutputTags, XinOutTags, 3);
}

void XCTLModuleComponent::XobjectClone (XBaseObject* target, bool deep)
{
    BaseCTLModuleComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XCTLModuleComponent*> (target);
    if (other == nullptr)
    {
        logErrorCTLModuleComponent ("XCTLModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xcompiledId = xcompiledId;
    // The target gets its own copy because both modules delete their binding. When no copy can be
    // made, the target keeps what it had. Listeners and the process-required flag are not carried
    // over here.
    if (xbinding != nullptr)
        if (auto copy = copyOf (*xbinding))
            other->xbinding = std::move (copy);
}

bool XCTLModuleComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! BaseCTLModuleComponent::XloadXMLAttribute (element))
        return false;
    // The cast keeps the low 16 bits, so a stored 65537 would load as 1.
    xcompiledId = (juce::uint16) XModelXml::XreadInt (element, "COMPILED_ID", 0);
    return true;
}

bool XCTLModuleComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return BaseCTLModuleComponent::XwriteXMLAttributes (out, optionValue, optionFlag)
        && XModelXml::XwriteAttribute (out, "COMPILED_ID", (int) xcompiledId);
}

bool XCTLModuleComponent::XloadXML (const juce::XmlElement& element)
{
    if (! BaseCTLModuleComponent::XloadXML (element))
        return false;
    // The outer loop runs over the tags, so the table order decides before the document order: a
    // GENERIC_CONTROL wins even when a DSP_CONTROL follows it in the element.
    for (const auto& kind : bindingTags)
        for (auto* child : element.getChildWithTagNameIterator (kind.tag))
        {
            auto id = kind.make();
            // The child is read into a separate id, so a failure leaves the binding held so far in
            // place. An element without binding children also leaves an existing binding alone.
            if (! id->XloadXML (*child))
            {
                logErrorCTLModuleComponent (kind.failure);
                return false;
            }
            xbinding = std::move (id);
        }
    return true;
}

bool XCTLModuleComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The tag stays open because the base save continues with the attributes. The binding follows
    // as a further child, and the first write that fails stops the chain.
    return XwriteXmlBytes (out, "\n<COMPONENT")
        && BaseCTLModuleComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && (xbinding == nullptr || xbinding->XsaveXML (out))
        && XwriteXmlBytes (out, "\n</COMPONENT>");
}

juce::String XCTLModuleComponent::XgetModuleDefinitionName()
{
    auto* definition = XgetDSPModuleDefinition();
    return definition != nullptr ? definition->XgetName() : juce::String();
}

XBaseObject* XCTLModuleComponent::XgetEditingAttributes()
{
    // Made once and kept. If the factory gives null, this call returns null and the next one tries
    // again.
    if (xeditingAttributes == nullptr)
        xeditingAttributes.reset (XBaseObject::XcreateObject (XEDITING_ATTRIBUTES_OBJECT_ID, this));
    return xeditingAttributes.get();
}

// --- run-time frame ---------------------------------------------------------------------------

void XCTLModuleComponent::xsetProcessRequired (bool required)
{
    // The flag is atomic, so the lock is not needed for the store itself; it makes the change wait
    // for a step or parameter write that holds the lock on another thread. As the lock is
    // re-entrant, a kind may call this while holding it.
    const juce::ScopedLock lock (xmoduleLock);
    xprocessRequired = required;
}

void XCTLModuleComponent::XinitializeProcessControl()
{
    xsetProcessRequired (true);
}

bool XCTLModuleComponent::XisProcessRequired (const FlagTable&)
{
    // Does not consult the process-required flag; a kind that wants to be stepped when the flag is
    // set has to override this.
    return false;
}

void XCTLModuleComponent::XprocessControlModule (ValueTable&, FlagTable&, FlagTable&, void*, KeyList&, juce::StringArray&)
{
    // Closes the cycle: initialisation and parameter writes raise the flag, and a step lowers it.
    xsetProcessRequired (false);
}

void XCTLModuleComponent::XsetControlParameterValue (juce::uint8, juce::uint8, juce::uint8, const juce::String&)
{
    xsetProcessRequired (true);
}

// --- listeners --------------------------------------------------------------------------------

void XCTLModuleComponent::XaddCTLModuleListener (XCTLModuleListener* listener)
{
    if (listener != nullptr)
        xlisteners.addIfNotAlreadyThere (listener);
}

void XCTLModuleComponent::XremoveCTLModuleListener (XCTLModuleListener* listener)
{
    // Removing the first match is enough, as registration refuses duplicates; an unknown listener
    // changes nothing.
    xlisteners.removeFirstMatchingValue (listener);
}

void XCTLModuleComponent::XnotifyCTLModuleListeners()
{
    // A listener may remove itself (or one already told) while being told.
    for (int i = xlisteners.size(); --i >= 0;)
        if (i < xlisteners.size())
            xlisteners.getUnchecked (i)->XmoduleProcessRequired (this);
}

// --- binding ----------------------------------------------------------------------------------

bool XCTLModuleComponent::XbindParameter (XDSPParameterID* parameterId)
{
    // An existing binding is not replaced here; within this class only loading, cloning onto the
    // module or initialising it does that.
    if (xbinding != nullptr || parameterId == nullptr)
        return false;
    auto copy = copyOf (*parameterId);
    if (copy == nullptr)
        return false;
    xbinding = std::move (copy);
    // Reached only after a successful bind, so a refused call leaves the modified state as it was.
    XmarkModified (true);
    return true;
}

juce::String XCTLModuleComponent::XgetBindingName() const
{
    return xbinding != nullptr ? xbinding->XgetDescriptionName() : juce::String();
}

void XCTLModuleComponent::XupdateBindingDevice (const std::map<juce::uint16, juce::uint64>& deviceIds,
                                                const std::map<juce::uint16, XDeviceGenericParameterID*>& deviceParameters)
{
    if (xbinding == nullptr)
        return;
    const auto device = xbinding->XgetDevicePermID();
    if (device != 0)
    {
        const auto found = deviceIds.find (device);
        // A device absent from the map resets the id to 0 instead of keeping the old one: a
        // binding to device 5 with a map that holds only 7 ends up with 0.
        xbinding->XsetDevicePhysicalID ((juce::int64) (found != deviceIds.end() ? found->second : 0));
    }
    if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (xbinding.get()))
    {
        const auto found = deviceParameters.find (device);
        // Unlike the physical id above, a missing or null entry leaves the stored values
        // unchanged.
        if (found != deviceParameters.end() && found->second != nullptr)
            generic->XgetDeviceValues().XcopyFrom (found->second);
    }
}

void XCTLModuleComponent::XupdateGenericProtocol (const std::map<juce::uint16, int>& protocols)
{
    // The cast gives null for an unbound module as well as for the other kinds, so one test covers
    // both.
    auto* generic = dynamic_cast<XDSPGenericParameterID*> (xbinding.get());
    if (generic == nullptr)
        return;
    const auto found = protocols.find (generic->XgetDevicePermID());
    // Skips the setter when the binding already has the mapped protocol.
    if (found != protocols.end() && found->second != generic->XgetProtocolID())
        generic->XsetProtocolID (found->second);
}

void XCTLModuleComponent::XcollectGenericProtocol (juce::Array<int>& protocols) const
{
    if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (xbinding.get()))
        protocols.addIfNotAlreadyThere (generic->XgetProtocolID());
}
