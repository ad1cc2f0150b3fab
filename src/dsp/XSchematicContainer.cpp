/*
 * Holds one processor's design: the module children, four separately owned system components, and
 * the limits and usage figures that belong to them. Adding a module gives it the DSP type,
 * attaches the schematic as its listener and computes its cost; later cost changes come back
 * through the listener. Such changes mostly just mark the estimate stale, and it is brought up to
 * date when the property rows are read or the sampling rate is edited. Replacing a system
 * component relinks the card modules at once, since they point at those components.
 */
#include "dsp/XSchematicContainer.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XTypeCast.h"
#include "dsp/XDSPCompilableComponent.h"
#include "dsp/XDSPIOModuleComponent.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "model/XCardConnectivityComponent.h"
#include "records/XPropertyList.h"

namespace
{
    const bool registeredSchematicContainer = XObjectFactory::XregisterClass<XSchematicContainer> (XClassKey::XSchematicContainer);

    void logErrorSchematicContainer (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Rows 44 and 45 the MIPS uses of cores 1 and 2; 46 + 2m and 47 + 2m memory m.
    constexpr int kMIPSRow = 44;
    // Memory 3 is row 52 for core 1 and row 53 for core 2; the seven memories end at row 59.
    constexpr int kFirstMemoryRow = 46;
    constexpr int kPhantomRow = 210;
    constexpr int kSamplingRateRow = 43;

    // The holder of the system components' ids 1 to 4 in the id allocator,
    // so that no new child is given one of them: the schematic-wide lookups
    // take the system components first and would never reach such a child.
    const char kSystemIDHolder = 0;

    // Id 0, which the callers use for a null child, is outside the range and so never counts as
    // reserved.
    bool isSystemID (juce::uint16 id)
    {
        return id >= 1 && id <= 4;
    }
}

const char* const XSchematicContainer::XsamplingRateTexts[3] = { "48KHz", "96KHz", "192KHz" };

XSchematicContainer::XSchematicContainer()
{
    juce::ignoreUnused (registeredSchematicContainer);
    static const char* const childTags[] = { "COMPONENT" };
    XsetAcceptedChildTags (childTags, 1);
    xsetGrowableCanvas (true);
    // The allocator identifies a holder by address, so it is the address of kSystemIDHolder that
    // matters and not its value.
    for (juce::uint16 id = 1; id <= 4; ++id)
        xgetIDAllocator().XaddID (id, &kSystemIDHolder);
}

XSchematicContainer::~XSchematicContainer()
{
    // Explicit resets fix the order, which would otherwise be the reverse of the member
    // declarations. The document base is destroyed only after this body, so it still exists while
    // the components go.
    xhardware.reset();
    xsystem.reset();
    xsystemCore2.reset();
    xcpu.reset();
    xallowedRates.clear();
}

// --- container operations --------------------------------------------------------------------

bool XSchematicContainer::XcloneChildren (XBaseContainer* target)
{
    // The returned result speaks for the children only: a system component that cannot be copied
    // below is skipped without changing it.
    const bool cloned = XDocumentContainer::XcloneChildren (target);
    auto* other = dynamic_cast<XSchematicContainer*> (target);
    if (other == nullptr)
        return cloned;
    other->xdspType = xdspType;
    for (int id : { 2, 3, 4, 1 })
    {
        auto* source = xsystemSlot (id);
        if (source == nullptr)
            continue;
        // Creating by the source's object id gives a copy of the same kind for XobjectClone to
        // fill. XsetSystemComponent then takes ownership and deletes what the target held in that
        // slot; a slot that is empty in the source leaves the target's as it was.
        auto* copy = XBaseObject::XcreateObject (source->XgetObjectID(), other);
        if (copy == nullptr)
            continue;
        source->XobjectClone (copy, true);
        other->XsetSystemComponent (id, copy);
    }
    // XsetSystemComponent already relinks after each copy; this call also covers a source without
    // system components, where the loop sets nothing and the cloned cards would otherwise stay
    // unlinked.
    other->XupdateCardModuleLinks();
    return cloned;
}

bool XSchematicContainer::XcreateObjectEditor (void* first, void* second, void* third)
{
    // A schematic is edited in a plain editor panel (panel type 0).
    if (second != nullptr)
        *static_cast<int*> (second) = 0;
    auto* editor = XBaseObject::XcreateObject (XEDITOR_OBJECT_ID, static_cast<XBaseObject*> (first),
                                               XObjectCreator (static_cast<XBaseObject*> (this)));
    if (editor == nullptr)
        return false;
    // With a list, the editor is handed over to whoever owns the list. Without one it is deleted
    // and the call still succeeds, so the caller learns only the panel type and that an editor can
    // be made.
    if (third != nullptr)
        static_cast<juce::Array<XBaseObject*>*> (third)->add (editor);
    else
        delete editor;
    return true;
}

XBaseObject* XSchematicContainer::XcreateObjectEditorForChild (void* first, void* second)
{
    // The child pointer is only compared with the children; the editor is created for the
    // schematic itself and is not told which child was asked for.
    if (! XgetChildren().contains (static_cast<XBaseObject*> (second)))
    {
        logErrorSchematicContainer ("XSchematicContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (XEDITOR_OBJECT_ID, static_cast<XBaseObject*> (first),
                                       XObjectCreator (static_cast<XBaseObject*> (this)));
}

// Takes component ids, which start at 1, and not a zero-based index. The schematic keeps ownership
// of the returned object.
XBaseObject* XSchematicContainer::xsystemSlot (int componentId) const
{
    switch (componentId)
    {
        case 1: return xcpu.get();
        case 2: return xhardware.get();
        case 3: return xsystem.get();
        case 4: return xsystemCore2.get();
        default: return nullptr;
    }
}

XBaseObject* XSchematicContainer::XgetChildByCompID (juce::uint16 componentId)
{
    // Children win over system components: a child loaded from a file with id 2 hides the hardware
    // component here.
    if (auto* child = XDocumentContainer::XgetChildByCompID (componentId))
        return child;
    return xsystemSlot (componentId);
}

juce::String XSchematicContainer::XgetChildNameByCompID (juce::uint16 componentId)
{
    if (componentId >= 1 && componentId <= 4)
    {
        // The same preference as in XgetChildByCompID, so that the name and the object found for
        // an id belong together. An empty slot gives an empty name.
        if (XDocumentContainer::XgetChildByCompID (componentId) == nullptr)
        {
            auto* module = dynamic_cast<XCompilableComponent*> (xsystemSlot (componentId));
            return module != nullptr ? module->XgetName() : juce::String();
        }
    }
    return XDocumentContainer::XgetChildNameByCompID (componentId);
}

void XSchematicContainer::xgrowCanvas()
{
    int right = 0, bottom = 0;
    XgetChildrenExtent (right, bottom);
    // The margin is added in 64 bits and then capped, because a right edge near the int maximum
    // plus 300 would overflow. A right edge of 900 asks for a width of 1200; a canvas already
    // wider keeps its width.
    const auto limit = [] (juce::int64 v) { return (int) juce::jmin<juce::int64> (v, std::numeric_limits<int>::max()); };
    XsetContainerSize (juce::jmax (limit ((juce::int64) right + 300), XgetContainerWidth()),
                       juce::jmax (limit ((juce::int64) bottom + 200), XgetContainerHeight()));
}

void XSchematicContainer::xcalculateModule (XBaseObject* module)
{
    // The cast also filters: null and modules that are not compilable are passed over, so callers
    // need not check.
    if (auto* compilable = dynamic_cast<XDSPCompilableComponent*> (module))
        compilable->XcalculateModuleResource (xmipsLimit, xmemoryLimits, xsamplingRate);
}

void XSchematicContainer::XaddChild (XBaseObject* child)
{
    auto* module = dynamic_cast<XDSPModuleComponent*> (child);
    // The type is set before the schematic is added as a listener below, so this change is not
    // reported back to XmoduleResourceChangedHandler.
    if (module != nullptr)
        module->XsetDSPType (xdspType);
    // A child that brings one of the system ids (from a file) keeps it.
    auto& ids = xgetIDAllocator();
    // The reservation is lifted only when nobody but the placeholder has the id, and before the
    // base adds the child, so that the base finds the id free.
    if (const auto id = child != nullptr ? child->XgetComponentID() : 0; isSystemID (id) && ! ids.XisIDTaken (id, &kSystemIDHolder))
        ids.XreleaseID (id);
    XUndoableContainer::XaddChild (child);
    // A load grows the canvas once, after the last child (per child it would
    // walk every child each time).
    if (! XisLoading())
        xgrowCanvas();
    if (module != nullptr)
    {
        // Listening and costing wait until the base has taken the child in. The cost is worked out
        // with the limits and sampling rate of this moment.
        module->XaddModuleListener (this);
        xcalculateModule (module);
    }
    xestimateStale = true;
}

void XSchematicContainer::XremoveChild (XBaseObject* child)
{
    auto* module = dynamic_cast<XDSPModuleComponent*> (child);
    if (module != nullptr)
    {
        // Sent while the module is still a child and its listeners, this schematic among them, are
        // still attached.
        module->XforwardNotification (-1);
        // The removed module may be deleted by the removal itself.
        module->XremoveModuleListener (this);
    }
    // Read before the removal, after which the child may no longer exist.
    const auto id = child != nullptr ? child->XgetComponentID() : 0;
    XUndoableContainer::XremoveChild (child);
    // The reservation returns only when no other child still uses the id; otherwise that child's
    // entry would be disturbed.
    if (isSystemID (id) && ! xgetIDAllocator().XisIDTaken (id, nullptr))
        xgetIDAllocator().XaddID (id, &kSystemIDHolder);
    // This never shrinks the canvas, since xgrowCanvas keeps the larger of the old and new sizes.
    xgrowCanvas();
    xestimateStale = true;
}

void XSchematicContainer::XmoduleResourceChangedHandler (XBaseObject* module)
{
    // Only the reporting module is costed again. The totals wait for the next estimate, so a run
    // of changes does not add everything up each time.
    xcalculateModule (module);
    xestimateStale = true;
}

// --- property rows ---------------------------------------------------------------------------------

bool XSchematicContainer::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDocumentContainer::XgetPropertyList (list, flagA, flagB))
        return false;
    // Refreshes the figures before they are listed; false keeps the module costs already worked
    // out.
    XupdateResourceEstimate (false);
    list.XaddProperty (kMIPSRow, true, xmipsUse[0]);
    for (int m = 0; m < XNUM_MEMORIES; ++m)
        list.XaddProperty (kFirstMemoryRow + 2 * m, true, xmemoryUse[0][m]);
    // Figures exist for two cores only, so further cores add no rows.
    if (xcoreCount >= 2)
    {
        list.XaddProperty (kMIPSRow + 1, true, xmipsUse[1]);
        for (int m = 0; m < XNUM_MEMORIES; ++m)
            list.XaddProperty (kFirstMemoryRow + 1 + 2 * m, true, xmemoryUse[1][m]);
    }
    // The negative start value means no figure yet and hides the row; a use of zero is shown.
    if (xphantomUse >= 0.0)
        list.XaddProperty (kPhantomRow, true, xphantomUse);
    if (! xallowedRates.isEmpty())
    {
        juce::StringArray texts;
        juce::Array<int> ids;
        for (int index : xallowedRates)
        {
            // Choice ids are the index plus one, so index 1 is offered as choice 2, "96KHz". An
            // index outside 0 to 2 stays in the list with an empty text.
            texts.add (index >= 0 && index < 3 ? XsamplingRateTexts[index] : "");
            ids.add (index + 1);
        }
        if (auto* table = dynamic_cast<XPropertyList*> (&list))
            table->XsetChoices (kSamplingRateRow, texts, ids);
        // The flag is false only when both flagA and flagB are set and the schematic is editable;
        // the usage rows above always pass true.
        list.XaddProperty (kSamplingRateRow, ! flagA || ! flagB || xnonEditable, xsamplingRate + 1);
    }
    // A current-family processor's card slots follow; its own rows (id, name,
    // type, place, colours) are not the schematic's and stay on its tile.
    if (xdspType == 1)
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (xgetParentAsComponent()))
            return device->XaddCardConfigurationRows (list, flagA, flagB);
    return true;
}

bool XSchematicContainer::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XDocumentContainer::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId == kSamplingRateRow)
    {
        // Undoes the plus one of XgetPropertyList: choice 2 becomes index 1. The index is stored
        // without a range check, so the value must be one of the choices offered there.
        const int index = (int) value - 1;
        // Choosing the current rate again reports no change and leaves the modified mark alone.
        if (index == xsamplingRate)
            return false;
        xsamplingRate = index;
        // Must precede the update, which does nothing while the estimate counts as fresh. The
        // update gets true because module costs depend on the sampling rate passed to them.
        xestimateStale = true;
        XupdateResourceEstimate (true);
        XmarkModified (true);
        return true;
    }
    if (xdspType == 1)
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (xgetParentAsComponent()))
            if (device->XsetPropertyValue (propertyId, value))
            {
                XmarkModified (true);
                return true;
            }
    return false;
}

void XSchematicContainer::XsetModifiedAll (bool modified)
{
    XsetModifiedRecursive (modified);
    // The system components are not children, so the recursive walk above does not reach them.
    for (int id : { 2, 3, 4, 1 })
        if (auto* component = dynamic_cast<XComponent*> (xsystemSlot (id)))
            component->XsetModifiedRecursive (modified);
}

void XSchematicContainer::xclearModifiedAfterSave (const XModifiedNotes& notes)
{
    // What XsetModifiedAll (false) clears: the children's part from the
    // notes, unless the save wrote other children than those there are.
    if (notes.children != XgetChildren().size())
    {
        XsetModifiedAll (false);
        return;
    }
    // The notes cover the children, so the schematic's own mark and, below, those of the system
    // components are cleared separately.
    XsetModified (false);
    notes.XclearNoted();
    for (int id : { 2, 3, 4, 1 })
        if (auto* component = dynamic_cast<XComponent*> (xsystemSlot (id)))
            component->XsetModifiedRecursive (false);
}

// --- figures and set-up --------------------------------------------------------------------------------

void XSchematicContainer::XgetSchematicInfo (XDSPIOModuleComponent*& audioIOModule, int& dspType, int& samplingRateIndex,
                                             int& coreCount, juce::String& modelText) const
{
    // Cleared first, so that the caller gets null when no child matches; otherwise the first match
    // in child order wins.
    audioIOModule = nullptr;
    for (auto* child : XgetChildren())
        if (auto* module = dynamic_cast<XDSPIOModuleComponent*> (child); module != nullptr && module->XgetObjectID() == 3)
        {
            audioIOModule = module;
            break;
        }
    XgetSchematicInfo (dspType, samplingRateIndex, coreCount);
    modelText = xmodelText;
}

void XSchematicContainer::XgetSchematicInfo (int& dspType, int& samplingRateIndex, int& coreCount) const
{
    dspType = xdspType;
    samplingRateIndex = xsamplingRate;
    coreCount = (int) xcoreCount;
}

void XSchematicContainer::XsetSamplingRateIndex (int index)
{
    // Unlike an edit of the sampling-rate row, this neither recomputes the estimate nor marks the
    // schematic modified.
    if (index != xsamplingRate)
        xestimateStale = true;
    xsamplingRate = index;
}

void XSchematicContainer::XsetDSPType (int dspType, int coreCount)
{
    xdspType = dspType;
    xcoreCount = (juce::uint32) coreCount;
    // Children and system components are told separately because the latter are not in the child
    // list. Modules added later get the stored type in XaddChild.
    for (int id : { 2, 3, 4, 1 })
        if (auto* component = dynamic_cast<XCompilableComponent*> (xsystemSlot (id)))
            component->XsetDSPType (dspType);
    for (auto* child : XgetChildren())
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            module->XsetDSPType (dspType);
}

void XSchematicContainer::XsetCPUComponentValues (juce::uint16 hardwareChannels, juce::uint16 systemChannels,
                                                  juce::uint16 cpuChannels, juce::uint16 micPreChannels,
                                                  juce::uint16 hardwareLogicOutputs)
{
    if (auto* hardware = XgetHardwareComponent())
    {
        hardware->XsetNumberOfInputs (hardwareChannels);
        // The two channel limits reach the hardware only when it is a DSP compilable component;
        // the input count above is set either way.
        if (auto* limits = dynamic_cast<XDSPCompilableComponent*> (hardware))
            limits->XsetChannelLimits (micPreChannels, hardwareLogicOutputs);
    }
    for (auto* system : { XgetSystemComponent(), XgetSystemComponentCore2() })
        if (system != nullptr)
            system->XsetNumberOfInputs (systemChannels);
    if (auto* cpu = XgetCPUComponent())
        cpu->XsetNumberOfInputs (cpuChannels);
}

void XSchematicContainer::XsetIOModuleChannelCounts (int ioKind, int inputCount, int outputCount)
{
    // The kind indexes both count arrays, so anything outside 0 to 20 is dropped before it is
    // stored.
    if (ioKind < 0 || ioKind >= XNUM_IO_KINDS)
        return;
    xioInputCounts[ioKind] = inputCount;
    xioOutputCounts[ioKind] = outputCount;
    for (auto* child : XgetChildren())
    {
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);
        if (module == nullptr || module->XgetIOKind() != ioKind)
            continue;
        // A module takes one of the two counts, depending on its side: with counts 8 and 4, a
        // module whose source flag is 1 gets 8 inputs and another gets 4 outputs.
        if (module->XgetSignalSourceFlag() == 1)
            module->XsetActiveInputCount (inputCount);
        else
            module->XsetActiveOutputCount (outputCount);
    }
}

void XSchematicContainer::XgetIOModuleChannelCounts (int ioKind, int& inputCount, int& outputCount) const
{
    // Both outputs are written in every case, with zeros for an unknown kind.
    const bool valid = ioKind >= 0 && ioKind < XNUM_IO_KINDS;
    inputCount = valid ? xioInputCounts[ioKind] : 0;
    outputCount = valid ? xioOutputCounts[ioKind] : 0;
}

void XSchematicContainer::XsetLimits (juce::uint32 mips, const std::array<juce::uint32, XNUM_MEMORIES>& memories)
{
    xmipsLimit = mips;
    xmemoryLimits = memories;
    // The module costs were computed with the old limits and are not redone here; only the
    // estimate is marked.
    xestimateStale = true;
}

void XSchematicContainer::XsetDefaultIOCounts (int first, int second)
{
    xdefaultIOCounts[0] = first;
    xdefaultIOCounts[1] = second;
}

double XSchematicContainer::XgetMIPSUse (int core) const
{
    return core >= 0 && core < XNUM_FIGURE_CORES ? xmipsUse[core] : 0.0;
}

double XSchematicContainer::XgetMemoryUse (int core, int memory) const
{
    return core >= 0 && core < XNUM_FIGURE_CORES && memory >= 0 && memory < XNUM_MEMORIES ? xmemoryUse[core][memory] : 0.0;
}

void XSchematicContainer::XsetMIPSUse (int core, double percent)
{
    // A core outside the two figure cores is ignored, and the stale flag stays as it is.
    if (core >= 0 && core < XNUM_FIGURE_CORES)
        xmipsUse[core] = percent;
}

void XSchematicContainer::XsetMemoryUse (int core, int memory, double percent)
{
    if (core >= 0 && core < XNUM_FIGURE_CORES && memory >= 0 && memory < XNUM_MEMORIES)
        xmemoryUse[core][memory] = percent;
}

void XSchematicContainer::XsetIOBufferCounts (int audio, int logic)
{
    xaudioBuffers = audio;
    xlogicBuffers = logic;
}


// --- system components ------------------------------------------------------------------------------------

XCompilableComponent* XSchematicContainer::XgetHardwareComponent() const
{
    // Null means either an empty slot or an object of another class, here and in the three getters
    // that follow.
    return dynamic_cast<XCompilableComponent*> (xhardware.get());
}

XCompilableComponent* XSchematicContainer::XgetCPUComponent() const
{
    return dynamic_cast<XCompilableComponent*> (xcpu.get());
}

XCompilableComponent* XSchematicContainer::XgetSystemComponent() const
{
    return dynamic_cast<XCompilableComponent*> (xsystem.get());
}

XCompilableComponent* XSchematicContainer::XgetSystemComponentCore2() const
{
    return dynamic_cast<XCompilableComponent*> (xsystemCore2.get());
}

void XSchematicContainer::XsetSystemComponent (int componentId, XBaseObject* component)
{
    // Ownership passes in on every path, even for an unknown id, where the object is deleted. Do
    // not pass the pointer a slot already holds: the reset would delete the very object it has
    // just stored.
    switch (componentId)
    {
        case 1: xcpu.reset (component); break;
        case 2: xhardware.reset (component); break;
        case 3: xsystem.reset (component); break;
        case 4: xsystemCore2.reset (component); break;
        default: delete component; return;
    }
    // The previous component is gone by now, so the cards must be repointed before anything uses
    // their links.
    XupdateCardModuleLinks();
}

void XSchematicContainer::XupdateCardModuleLinks()
{
    // A missing component is passed on as null, which clears that link. The core 2 system
    // component is not linked to cards.
    for (auto* card : XgetCardModules())
        card->XsetLinkedComponents (XgetHardwareComponent(), XgetSystemComponent(), XgetCPUComponent());
}

juce::Array<XDSPPhysicalIOCardComponent*> XSchematicContainer::XgetCardModules() const
{
    juce::Array<XDSPPhysicalIOCardComponent*> cards;
    // The cast gives null for children that are not cards. The list keeps child order and borrows
    // the cards, which the container still owns.
    for (auto* child : XgetChildren())
        if (auto* card = XcachedDynamicCast<XDSPPhysicalIOCardComponent> (child))
            cards.add (card);
    return cards;
}

XCompilableComponent* XSchematicContainer::XgetResourceComponent (int index) const
{
    // These are panel positions and not component ids: 1 is the CPU in both schemes, but the
    // system component is 0 here and 3 in xsystemSlot.
    switch (index)
    {
        case 0:  return XgetSystemComponent();
        case 1:  return XgetCPUComponent();
        default: return nullptr;
    }
}

bool XSchematicContainer::XfindMicPreCard (const juce::String&, XComponent*& card, XComponent*& hardware,
                                           XComponent*& system, XComponent*& cpu) const
{
    for (auto* child : XgetChildren())
    {
        auto* module = dynamic_cast<XDSPPhysicalIOCardComponent*> (child);
        // A card with even one missing link is passed over, so on success none of the four outputs
        // is null. They are written only after this check and stay untouched when no card
        // qualifies.
        if (module == nullptr || module->XgetLinkedHardware() == nullptr || module->XgetLinkedSystem() == nullptr
            || module->XgetLinkedCPU() == nullptr)
            continue;
        card = module;
        hardware = module->XgetLinkedHardware();
        system = module->XgetLinkedSystem();
        cpu = module->XgetLinkedCPU();
        return true;
    }
    return false;
}
