/*
 * Gives a component its parameter values, its preset slots and the state needed while signal
 * buffers are assigned to its points. Values move between the current values, the slots and a
 * shared copy buffer; setting, recalling or pasting current values tells the listeners and marks
 * the component modified. Buffer assignment needs an order of calls: XresetCompileState clears the
 * module and its points, and XassignIOBuffer then acts when its hop count matches the module's and
 * the module is ready. The buffer operations in this class hand out no buffer themselves.
 */
#include "model/XCompilableComponent.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XCompilableIO.h"
#include "model/XCompilableLink.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XModelXml.h"
#include "model/XModuleParamCopyBuffer.h"
#include "model/XPresetValueDisplayList.h"
#include "records/XUniqueAudioIOBufferID.h"
#include "records/XUniqueLogicIOBufferID.h"
#include <algorithm>
#include <cmath>

namespace
{
    using BaseCompilableComponent = XModuleConnectivityComponent;

    void logErrorCompilableComponent (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // A preset id is a slot from 0 to XNUM_PRESETS - 1. xpresetSlot indexes without a check, so
    // its callers have to ask this first.
    bool isSlotCompilableComponent (int index)
    {
        return index >= 0 && index < XCompilableComponent::XNUM_PRESETS;
    }

    // The factory returns a plain object pointer, and one of another class has no owner yet, so it
    // is deleted here and the caller gets null. Every caller has to expect that null.
    std::unique_ptr<XModulePreset> newPreset (XBaseObject* parent)
    {
        auto* object = XBaseObject::XcreateObject (XCompilableComponent::XMODULE_PRESET_OBJECT_ID, parent);
        auto* preset = dynamic_cast<XModulePreset*> (object);
        if (preset == nullptr)
            delete object;
        return std::unique_ptr<XModulePreset> (preset);
    }
}

XCompilableComponent::XCompilableComponent()
{
    // Set here and cleared in the destructor, so the pointer is not left pointing at this class's
    // part once that part is gone.
    xcompilable = this;
}

// The bases' destructors that run next see a plain component, as a virtual
// question would have answered.
XCompilableComponent::~XCompilableComponent()
{
    xcompilable = nullptr;
}

// --- replaced operations ------------------------------------------------------------------

void XCompilableComponent::XobjectInitialize()
{
    // The members are cleared before the base call, so that anything the base sets up through this
    // class's overrides, such as the current values, is not wiped afterwards.
    xeditingAttributes.reset();
    xauxCount = 0;
    xdspType = 0;
    // No computed size can equal -1: xcomputeCurrentValueDimensions gives at least 1 input and 1
    // output, and a parameter count is at least 0.
    xcurrentValueInputs = xcurrentValueOutputs = xcurrentValueParameters = -1;
    xcurrentValues.reset();
    xpresets.reset();
    BaseCompilableComponent::XobjectInitialize();
}

// Copies from this component into the target. The base part is cloned before the class is checked,
// so a target of another class already has that part when the error is logged. Listeners, editing
// attributes and compile state are not copied here.
void XCompilableComponent::XobjectClone (XBaseObject* target, bool deep)
{
    BaseCompilableComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XCompilableComponent*> (target);
    if (other == nullptr)
    {
        logErrorCompilableComponent ("XCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xauxCount = xauxCount;
    other->xdspType = xdspType;
    // Dropped first, so that a source without current values leaves the target without them too.
    other->xcurrentValues.reset();
    if (xcurrentValues != nullptr)
    {
        other->xcurrentValues = newPreset (other);
        if (other->xcurrentValues != nullptr)
            xcurrentValues->XobjectClone (other->xcurrentValues.get(), deep);
    }
    // Empty slots are visited as well, so a preset the target held before does not survive where
    // the source has none.
    for (int i = 0; i < XNUM_PRESETS; ++i)
    {
        auto* preset = XgetPreset (i);
        if (preset == nullptr)
        {
            other->XdeletePreset (i);
            continue;
        }
        other->xcreateEmptyPreset (i);
        if (auto* copy = other->XgetPreset (i))
            preset->XobjectClone (copy, deep);
    }
}

bool XCompilableComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! BaseCompilableComponent::XloadXMLAttribute (element))
        return false;
    // A missing attribute gives type 0, the type for which XloadXML reads a preset numbered 70 as
    // the current values.
    xdspType = XModelXml::XreadInt (element, "DSP_TYPE", 0);
    return true;
}

bool XCompilableComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return BaseCompilableComponent::XwriteXMLAttributes (out, optionValue, optionFlag) && XModelXml::XwriteAttribute (out, "DSP_TYPE", xdspType);
}

bool XCompilableComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    if (! BaseCompilableComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    // The presets, the current values and the editing attributes count as sub-records; without
    // them the base part is the whole output.
    if (! withSubRecords)
        return true;
    // The current values are a preset object like those in the slots; XloadXML tells them apart by
    // their id.
    if (xcurrentValues != nullptr && ! xcurrentValues->XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    if (xpresets != nullptr)
        for (auto& preset : *xpresets)
            if (preset != nullptr && ! preset->XsaveXML (out, withSubRecords, optionValue, optionFlag))
                return false;
    if (xeditingAttributes != nullptr && ! xeditingAttributes->XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    return true;
}

bool XCompilableComponent::XloadXML (const juce::XmlElement& element)
{
    if (! BaseCompilableComponent::XloadXML (element))
        return false;

    for (auto* child : element.getChildWithTagNameIterator ("PRESET"))
    {
        auto preset = newPreset (this);
        if (preset == nullptr || ! preset->XloadXML (*child))
        {
            logErrorCompilableComponent ("XCompilableComponent->XloadXML: Error loading Preset data!");
            return false;
        }
        const int id = preset->XgetPresetID();
        // In a component of type 0, id 70 marks the current values and is renumbered, so that it
        // carries the present id from here on. This test has to come before the slot test, or 70
        // would be judged as a slot number. For another type, 70 gets no special treatment.
        if (xdspType == 0 && id == 70)
        {
            preset->XsetPresetID (XCURRENT_VALUES_ID);
            xcurrentValues = std::move (preset);
        }
        else if (id == XCURRENT_VALUES_ID)
        {
            xcurrentValues = std::move (preset);
        }
        else if (! isSlotCompilableComponent (id))
        {
            // An id that is neither a slot nor the current values fails the whole load; presets
            // read before it stay in place.
            logErrorCompilableComponent ("XCompilableComponent->XloadXML: Invalid Preset id:" + juce::String (id));
            return false;
        }
        else
        {
            xpresetSlot (id) = std::move (preset);
        }
    }

    // Loaded values stay as they are and only their dimensions are worked out, straight into the
    // members. Without loaded values, a new list is generated.
    if (xcurrentValues != nullptr)
        xcomputeCurrentValueDimensions (xcurrentValueInputs, xcurrentValueOutputs, xcurrentValueParameters);
    else
        xreGenerateCurrentValueList (true, false, 0);

    for (auto* child : element.getChildWithTagNameIterator ("EDIT_ATTR"))
    {
        // The element names the class to create through DEF_ID. The old attributes are dropped
        // before the new ones are tested, so a failed load leaves none, and of several such
        // elements the last one stays.
        const int id = XModelXml::XreadInt (*child, "DEF_ID", XOBJECT_ID_NONE);
        std::unique_ptr<XBaseObject> attributes (XBaseObject::XcreateObject (id, this));
        xeditingAttributes.reset();
        if (attributes == nullptr || ! attributes->XloadXMLAttribute (*child))
        {
            logErrorCompilableComponent ("XCompilableComponent->XloadXML: Error loading Editing Attriubte!");
            return false;
        }
        xeditingAttributes = std::move (attributes);
    }
    return true;
}

bool XCompilableComponent::XreConstructIOPointsFromDefinition()
{
    if (! BaseCompilableComponent::XreConstructIOPointsFromDefinition())
        return false;
    xreGenerateCurrentValueList (false, false, 0);
    if (auto* definition = XgetDSPModuleDefinition())
    {
        // A definition named Gain would look for the resource Gain_Param_xml. The error text is
        // not looked at, so a failed import does not fail the rebuild.
        if (definition->XisDefinedParam())
        {
            juce::String errorText;
            XimportCurrentValueFromResource (definition->XgetName() + "_Param_xml", errorText);
        }
    }
    return true;
}

// Follows the outputs downstream, depth first. False means that startComponent was reached, so
// there is a loop; true means that none was found this way. A check has to begin at a component
// after startComponent, because with a fresh pass number a call on startComponent itself gives
// false at once.
bool XCompilableComponent::XcheckLoop (XComponent* startComponent, int value, int passNumber)
{
    // A module already seen in this pass is not walked again, which also ends the walk in a ring
    // that does not contain startComponent. Each new check therefore needs a number different from
    // the last one.
    if (xloopCheckPass == passNumber)
        return true;
    xloopCheckPass = passNumber;
    if (startComponent == this)
        return false;
    for (int i = 0; i < xnumOutputs; ++i)
    {
        auto* point = XgetOutputPoint (i);
        if (point == nullptr)
            continue;
        // A point in the output list that is not of output direction is followed through its
        // parent component and not through its links.
        if (point->XgetDirection() != XIO::XOUTPUT)
        {
            if (auto* module = point->XgetParentConnectivityComponent())
                if (! module->XcheckLoop (startComponent, value, passNumber))
                    return false;
            continue;
        }
        for (auto* link : point->XgetOutputLinks())
            if (link != nullptr)
                if (auto* destination = link->XgetDestinationComponent())
                    if (! destination->XcheckLoop (startComponent, value, passNumber))
                        return false;
    }
    return true;
}

// --- operations of the module kinds -------------------------------------------------------

juce::uint16 XCompilableComponent::XgetNextIOBuffer (int, juce::uint16&, juce::uint16&)
{
    // Leaves the two largest ids untouched. With this answer XassignIOBuffer gives a connected
    // output XNO_BUFFER.
    return XCompilableIO::XNO_BUFFER;
}

void XCompilableComponent::XreleaseIOBuffer (int, juce::uint16) {}

juce::uint16 XCompilableComponent::XgetEmptyInputIOBuffer (int, juce::uint16&, juce::uint16&)
{
    return XCompilableIO::XNO_BUFFER;
}

juce::uint16 XCompilableComponent::XgetEmptyOutputIOBuffer (int, juce::uint16&, juce::uint16&)
{
    return XCompilableIO::XNO_BUFFER;
}

int XCompilableComponent::XgetProcessorType (int)
{
    return 0;
}

// --- preset slots ---------------------------------------------------------------------------

void XCompilableComponent::xcreateEmptyPreset (int presetId)
{
    // Replaces whatever the slot holds, so callers that want to keep its values ask XhasPreset
    // first.
    if (! isSlotCompilableComponent (presetId))
    {
        logErrorCompilableComponent ("XCompilableComponent::xcreateEmptyPreset: Invalid Preset ID:" + juce::String (presetId));
        return;
    }
    auto& slot = xpresetSlot (presetId);
    // The old preset is released before the new one is made, so after a failure the slot is empty.
    slot.reset();
    slot = newPreset (this);
    if (slot == nullptr)
    {
        logErrorCompilableComponent ("XCompilableComponent::xcreateEmptyPreset: Error creating Preset ID:" + juce::String (presetId));
        return;
    }
    // The preset carries its own slot number, because XloadXML puts a preset back by that id and
    // not by its place in the file.
    slot->XsetPresetID (presetId);
}

// A bad index, a table that was not made yet and an empty slot are all passed over in silence.
void XCompilableComponent::XdeletePreset (int index)
{
    if (isSlotCompilableComponent (index) && xpresets != nullptr)
        (*xpresets)[(size_t) index].reset();
}

// True whether or not the slot held a preset, or was a valid slot at all.
bool XCompilableComponent::XdeletePresetAt (int index)
{
    XdeletePreset (index);
    return true;
}

bool XCompilableComponent::XhasPreset (int index) const
{
    return XgetPreset (index) != nullptr;
}

// Sets bits and clears none, so several components can mark into the same set, which then shows
// the slots held by at least one of them.
void XCompilableComponent::XmarkHeldPresets (std::bitset<XNUM_PRESETS>& held) const
{
    if (xpresets != nullptr)
        for (size_t i = 0; i < xpresets->size(); ++i)
            if ((*xpresets)[i] != nullptr)
                held.set (i);
}

// Null stands for a bad index, a missing table and an empty slot alike. The component keeps
// ownership, so the pointer is void once the slot is replaced or deleted.
XModulePreset* XCompilableComponent::XgetPreset (int index) const
{
    return isSlotCompilableComponent (index) && xpresets != nullptr ? (*xpresets)[(size_t) index].get() : nullptr;
}

// The table is made on first use, so a component without presets holds just a null pointer.
std::unique_ptr<XModulePreset>& XCompilableComponent::xpresetSlot (int presetId)
{
    if (xpresets == nullptr)
        xpresets = std::make_unique<PresetSlots>();
    return (*xpresets)[(size_t) presetId];
}

// Makes the slot's preset when it is missing. False means that the index is out of range or that
// the preset did not take the value.
bool XCompilableComponent::XsetPresetValue (int index, juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                            juce::uint8 parameter, const juce::var& value)
{
    if (! isSlotCompilableComponent (index))
        return false;
    if (! XhasPreset (index))
        xcreateEmptyPreset (index);
    auto* preset = XgetPreset (index);
    return preset != nullptr && preset->XsetValueByAddress (moduleType, channel, aux, parameter, value);
}

// Copies a single current value into a slot. The value is looked up before the slot is touched, so
// an unknown key does not leave an empty preset behind.
bool XCompilableComponent::XsetPresetValueByKey (int index, int key)
{
    juce::var value;
    if (xcurrentValues == nullptr || ! xcurrentValues->XgetValueByKey (key, value) || ! isSlotCompilableComponent (index))
        return false;
    if (! XhasPreset (index))
        xcreateEmptyPreset (index);
    auto* preset = XgetPreset (index);
    return preset != nullptr && preset->XsetValue (key, value);
}

bool XCompilableComponent::XremovePresetValue (int index, int key)
{
    auto* preset = XgetPreset (index);
    if (preset == nullptr || ! preset->XhasKey (key))
        return false;
    preset->XremoveValue (key);
    // A preset that loses its last value goes too, so XhasPreset no longer reports the slot as
    // used.
    if (preset->XisEmpty())
        XdeletePreset (index);
    return true;
}

bool XCompilableComponent::XpresetHasValue (int index, int key) const
{
    auto* preset = XgetPreset (index);
    return preset != nullptr && preset->XhasKey (key);
}

// Afterwards the target matches the source, and so an empty or missing source clears the target
// and still counts as success.
bool XCompilableComponent::XcopyPreset (int sourceIndex, int targetIndex)
{
    if (targetIndex > XNUM_PRESETS - 1)
        return false;
    auto* source = XgetPreset (sourceIndex);
    if (source != nullptr && ! source->XisEmpty())
    {
        if (! XhasPreset (targetIndex))
            xcreateEmptyPreset (targetIndex);
        if (auto* target = XgetPreset (targetIndex))
        {
            target->XcopyPreset (*source);
            return true;
        }
        logErrorCompilableComponent ("XDSPModuleComponent::XcopyPreset: Error copying Preset to ID:" + juce::String (targetIndex));
        return false;
    }
    XdeletePreset (targetIndex);
    return true;
}

bool XCompilableComponent::XsetCurrentValueToPreset (int index)
{
    auto* definition = XgetDSPModuleDefinition();
    // A module that keeps no presets has nothing to store and answers true, so a caller storing
    // many modules sees no failure for it.
    if (definition == nullptr || definition->XisNoPreset())
        return true;
    if (xcurrentValues == nullptr)
    {
        logErrorCompilableComponent ("XCompilableComponent::XsetCurrentValueToPreset: Current value does not exists!");
        return false;
    }
    if (index >= XNUM_PRESETS)
    {
        // Nothing can be created for an index past the last slot; the effect of this call is the
        // logged error.
        xcreateEmptyPreset (index);
        return false;
    }
    if (! XhasPreset (index))
        xcreateEmptyPreset (index);
    if (auto* preset = XgetPreset (index))
    {
        preset->XcopyPreset (*xcurrentValues);
        return true;
    }
    logErrorCompilableComponent ("XCompilableComponent::XsetCurrentValueToPreset: Error copying Preset ID:" + juce::String (index));
    return false;
}

void XCompilableComponent::XrecallPreset (int index)
{
    auto* preset = XgetPreset (index);
    // An empty slot changes nothing, and listeners are not told.
    if (preset == nullptr)
        return;
    if (xcurrentValues != nullptr)
        preset->XapplyPreset (*xcurrentValues);
    // With the second argument true the listeners hear once about the whole set and not once per
    // key; the key 0 names no single value.
    XnotifyCurrentValueUpdated (0, true);
    XmarkModified (true);
}

void XCompilableComponent::XgetPresetValueList (juce::Array<XModulePresetValue*>& list, int index,
                                                const juce::String& deviceText)
{
    if (auto* preset = XgetPreset (index))
        XPresetValueDisplayList::XbuildPresetValueDisplayList (*preset, list, &deviceText, &xname,
                                                               XgetDSPModuleDefinition());
}

// The current values serve as the list of valid keys, and preset values under other keys are
// dropped. A preset left without values keeps its slot, unlike in XremovePresetValue.
void XCompilableComponent::XpruneMissingPresetValues()
{
    if (xcurrentValues == nullptr || xpresets == nullptr)
        return;
    for (auto& preset : *xpresets)
        if (preset != nullptr)
            preset->XremoveValuesNotIn (*xcurrentValues);
}

// --- current values ---------------------------------------------------------------------------

bool XCompilableComponent::XgetCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8,
                                             juce::uint8 parameter, juce::var& value) const
{
    // The third number, aux, is unnamed in the signature and looked up as 0, so it has no
    // influence on the value found.
    return xcurrentValues != nullptr && xcurrentValues->XgetValue (moduleType, channel, 0, parameter, value);
}

bool XCompilableComponent::XgetCurrentValueByKey (int key, juce::var& value) const
{
    return xcurrentValues != nullptr && xcurrentValues->XgetValueByKey (key, value);
}

bool XCompilableComponent::XsetCurrentValueByKey (int key, const juce::var& value)
{
    // A refused value returns here, before listeners are told or the component is marked modified.
    if (xcurrentValues == nullptr || ! xcurrentValues->XsetValue (key, value))
        return false;
    XnotifyCurrentValueUpdated (key, false);
    XmarkModified (true);
    return true;
}

bool XCompilableComponent::XsetModuleParameter6 (const juce::var& value)
{
    return XsetCurrentValueByKey ((int) XMODULE_PARAMETER6_KEY, value);
}

// Stores the definition name and the three counts beside the values; XisDefinitionCurrent compares
// them later to decide whether a paste fits.
bool XCompilableComponent::XcopyParameters()
{
    auto* definition = XgetDSPModuleDefinition();
    auto* buffer = XModuleParamCopyBuffer::XgetCopyBuffer();
    if (definition == nullptr || xcurrentValues == nullptr || buffer == nullptr)
        return false;
    // Cleared first, so that nothing from an earlier copy is mixed with the new values.
    buffer->XclearBuffer();
    buffer->XsetBufferInfo (definition->XgetName(), XgetNumIn(), XgetNumOut(), xauxCount);
    buffer->XcopyPreset (*xcurrentValues);
    return true;
}

// Compares this module with the copy buffer: the definition name and the input, output and aux
// counts must all agree. A copy from a module with 4 inputs does not fit one with 8, even of the
// same definition.
bool XCompilableComponent::XisDefinitionCurrent() const
{
    auto* definition = XgetDSPModuleDefinition();
    auto* buffer = XModuleParamCopyBuffer::XgetCopyBuffer();
    return definition != nullptr && buffer != nullptr && definition->XgetName() == buffer->XgetDefinitionName()
        && buffer->XgetInputCount() == XgetNumIn() && buffer->XgetOutputCount() == XgetNumOut()
        && buffer->XgetAuxCount() == xauxCount;
}

bool XCompilableComponent::XpasteParameters()
{
    if (! XisDefinitionCurrent())
        return false;
    // The buffer needs no null test here, since XisDefinitionCurrent has just found it present.
    if (xcurrentValues != nullptr)
        XModuleParamCopyBuffer::XgetCopyBuffer()->XapplyPreset (*xcurrentValues);
    XnotifyCurrentValueUpdated (0, true);
    XmarkModified (true);
    return true;
}

// Counts values and not parameters: a limit parameter adds as many as XcountParameterValuesOn
// reports for it, so a single one can add more than 1.
int XCompilableComponent::XcountLimitParametersOn() const
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr || xcurrentValues == nullptr)
        return 0;
    int count = 0;
    for (int number : definition->XgetParameterIDList())
        if (auto* parameter = dynamic_cast<XDSPParameterDefinition*> (definition->XgetParameterDefinition (number)))
            if (parameter->XisLimitParameter())
                count += xcurrentValues->XcountParameterValuesOn (number);
    return count;
}

// --- module listeners -------------------------------------------------------------------------

void XCompilableComponent::XaddModuleComponentListener (XModuleComponentListener* listener)
{
    // A listener added twice is kept once, so it is told once and a single removal is enough.
    if (listener != nullptr)
        xmoduleListeners.addIfNotAlreadyThere (listener);
}

void XCompilableComponent::XremoveModuleComponentListener (XModuleComponentListener* listener)
{
    xmoduleListeners.removeFirstMatchingValue (listener);
}

void XCompilableComponent::XnotifyCurrentValueUpdated (int key, bool all)
{
    // A listener may remove itself (or one already told) while being told.
    for (int i = xmoduleListeners.size(); --i >= 0;)
    {
        // Going from the end down, a removal shifts only places already passed, and this test
        // skips those that fell off the end. With three listeners, if the one at 2 removes itself
        // and the one at 1, the size is 1: index 1 is skipped and index 0 is still told.
        if (i >= xmoduleListeners.size())
            continue;
        xmoduleListeners.getUnchecked (i)->XcurrentValueUpdatedHandler (key, all);
    }
}

// --- compile support --------------------------------------------------------------------------

XCompilableIO* XCompilableComponent::xconnectedInput (int index) const
{
    // Null covers a missing point, one that is not compilable and one without a connection;
    // callers cannot tell these apart.
    auto* point = xasPoint (XgetInputPoint (index));
    return point != nullptr && point->XisConnected() ? point : nullptr;
}

XCompilableIO* XCompilableComponent::xconnectedOutput (int index) const
{
    auto* point = xasPoint (XgetOutputPoint (index));
    return point != nullptr && point->XisConnected() ? point : nullptr;
}

// Serves connected inputs. An unconnected one is an error here, because XassignIOBuffer gives it
// the empty-input buffer instead.
void XCompilableComponent::XsetComponentInputIOBuffer (int index, juce::uint16 bufferId)
{
    if (index < 0 || index >= xnumInputs)
    {
        logErrorCompilableComponent ("XCompilableComponent::XsetComponentInputIOBuffer: Invalid Input point index!");
        return;
    }
    auto* point = xconnectedInput (index);
    if (point == nullptr)
    {
        logErrorCompilableComponent ("XCompilableComponent::XsetComponentInputIOBuffer: Invalid Input point or non connected input point!");
        return;
    }
    point->XsetIOBufferOf (*this, bufferId);
}

// Makes the same two tests as the buffer setter above, so a hop count reaches connected inputs
// alone.
void XCompilableComponent::XsetComponentInputHopCount (int index, int hopCount)
{
    if (index < 0 || index >= xnumInputs)
    {
        logErrorCompilableComponent ("XCompilableComponent::XsetComponentInputHopCount: Invalid Input point index!");
        return;
    }
    auto* point = xconnectedInput (index);
    if (point == nullptr)
    {
        logErrorCompilableComponent ("XCompilableComponent::XsetComponentInputHopCount: Invalid Input point or non connected input point!");
        return;
    }
    point->XsetInputHopCount (hopCount);
}

// Looks at the inputs and not at the outputs: a module with nothing but its outputs linked still
// gives true.
bool XCompilableComponent::XhasNoLinkedPoint() const
{
    for (int i = 0; i < xnumInputs; ++i)
        if (xconnectedInput (i) != nullptr)
            return false;
    return true;
}

bool XCompilableComponent::XresetCompileState()
{
    // With -1 the module matches no hop count from 0 upwards, so XassignIOBuffer passes it by
    // until a count has been worked out.
    xmoduleHopCount = -1;
    xlargestInputHopCount = 0;
    // A module without inputs has nothing to wait for, so its inputs count as known from the
    // start.
    xinputsKnown = xnumInputs == 0;
    xcompiled = xreadyForAssignment = xbuffersReleased = false;
    XIO::XnoteConnectionChange();
    // Each point below the module's counts that its lists hold, read from
    // the lists directly (every compile resets every module).
    bool ok = true;
    const auto initialise = [&ok] (const juce::Array<XIO*>& list, int count)
    {
        auto* const* point = list.begin();
        // The count is clamped because it may be larger than the list or negative.
        const int end = std::min (std::max (count, 0), list.size());
        // The call stands before the && so that the remaining points are still initialised after
        // one has failed.
        for (int i = 0; i < end; ++i)
            if (auto* compilable = xasPoint (point[i]))
                ok = compilable->XcompileInitialization() && ok;
    };
    initialise (xinputPoints, xnumInputs);
    initialise (xoutputPoints, xnumOutputs);
    return ok;
}

// Meant to be called for one hop count after another: a module whose own count differs returns
// without a word. The two largest ids are handed on by reference, so they carry over from module
// to module.
void XCompilableComponent::XassignIOBuffer (int hopCount, juce::uint16& largestAudioId, juce::uint16& largestLogicId)
{
    if (hopCount != xmoduleHopCount)
        return;
    // XresetCompileState clears this flag. A module whose turn has come without it is out of
    // order, so the error is logged and its points get no buffers.
    if (! xreadyForAssignment)
    {
        logErrorCompilableComponent ("XCompilableComponent::XassignIOBuffer: Module not ready for assignment");
        return;
    }
    for (int i = 0; i < xnumInputs; ++i)
    {
        auto* point = xasPoint (XgetInputPoint (i));
        if (point != nullptr && ! point->XisConnected())
            point->XsetIOBufferOf (*this, XgetEmptyInputIOBuffer (point->XgetPointType(), largestAudioId, largestLogicId));
    }
    for (int i = 0; i < xnumOutputs; ++i)
    {
        auto* point = xasPoint (XgetOutputPoint (i));
        if (point == nullptr)
            continue;
        const int type = point->XgetPointType();
        // A connected output takes the next buffer, while an unconnected one gets the empty-output
        // answer and so does not ask for a new one.
        point->XsetIOBufferOf (*this, point->XisConnected() ? XgetNextIOBuffer (type, largestAudioId, largestLogicId)
                                                            : XgetEmptyOutputIOBuffer (type, largestAudioId, largestLogicId));
        xbuffersReleased = false;
        // An output point tells the modules downstream along its links that
        // this module has buffers to hand back again; any other point does
        // not pass the buffer on, so every module is told.
        if (point->XgetDirection() != XIO::XOUTPUT)
            XIO::XnoteConnectionChange();
    }
    // Releasing comes after the outputs are served, so a buffer given back here cannot go to
    // another output of the same module in this call.
    XreleaseIOBuffers();
}

// --- definition queries -----------------------------------------------------------------------

XDSPModuleDefinition* XCompilableComponent::XgetDSPModuleDefinition() const
{
    // Null for a missing definition and for one of another class, so the queries below have to
    // handle both.
    return dynamic_cast<XDSPModuleDefinition*> (xdefinition);
}

int XCompilableComponent::XgetSignalSourceFlag() const
{
    auto* definition = XgetDSPModuleDefinition();
    // Three answers: 1 for a signal source, 0 for another module and 99 when there is no module
    // definition to ask.
    return definition == nullptr ? 99 : (definition->XisSignalSource() ? 1 : 0);
}

bool XCompilableComponent::XsupportsPresets() const
{
    auto* definition = XgetDSPModuleDefinition();
    return definition != nullptr && ! definition->XisNoPreset();
}

bool XCompilableComponent::XsupportsExportConfig() const
{
    auto* definition = XgetDSPModuleDefinition();
    return definition != nullptr && definition->XsupportsExportConfig();
}

void XCompilableComponent::XgetParameterRange (int parameterNumber, double& maximum, double& minimum, int& rawMaximum,
                                               int& rawMinimum, juce::String& unit) const
{
    // Cleared first, so that an unknown parameter gives zeros and an empty unit and not the
    // caller's old values.
    maximum = minimum = 0.0;
    rawMaximum = rawMinimum = 0;
    unit.clear();
    auto* definition = XgetDSPModuleDefinition();
    auto* parameter = definition != nullptr ? definition->XgetParameterDefinition (parameterNumber) : nullptr;
    if (parameter == nullptr)
        return;
    // Limits are stored as whole numbers with the decimals given by the precision: with precision
    // 1, a raw maximum of 120 becomes 12.0 and a raw minimum of -600 becomes -60.0.
    const double scale = std::pow (10.0, parameter->XgetPrecision());
    rawMaximum = parameter->XgetMax();
    rawMinimum = parameter->XgetMin();
    maximum = rawMaximum / scale;
    minimum = rawMinimum / scale;
    unit = parameter->XgetUnit();
}

juce::String XCompilableComponent::XgetParameterName (int parameterNumber) const
{
    auto* definition = XgetDSPModuleDefinition();
    auto* parameter = definition != nullptr ? definition->XgetParameterDefinition (parameterNumber) : nullptr;
    return parameter != nullptr ? parameter->XgetName() : juce::String();
}

int XCompilableComponent::XgetNumIn() const
{
    return xmoduleInputs;
}

int XCompilableComponent::XgetNumOut() const
{
    return xmoduleOutputs;
}

void XCompilableComponent::xcomputeCurrentValueDimensions (int& inputs, int& outputs, int& parameters) const
{
    // Inputs and outputs come out as at least 1, and without outputs the aux count steps in. A
    // module with 0 inputs, 0 outputs and 4 aux gives 1 and 4; one with 2 inputs, 2 outputs and 4
    // aux gives 2 and 2.
    inputs = juce::jmax (XgetNumIn(), 1);
    outputs = XgetNumOut() >= 1 ? XgetNumOut() : juce::jmax (xauxCount, 1);
    // Without a module definition the parameter count is not written, so the caller keeps its
    // earlier value.
    if (auto* definition = XgetDSPModuleDefinition())
        parameters = definition->XgetParameterIDList().size();
}

// --- the current allocator pair -----------------------------------------------------------------

void XCompilableComponent::XsetAllocators (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic)
{
    // These are static calls, so the pair applies beyond this component. Both are replaced
    // together, which keeps an audio allocator from being paired with the logic allocator of an
    // earlier call.
    XUniqueAudioIOBufferID::XsetCurrent (audio);
    XUniqueLogicIOBufferID::XsetCurrent (logic);
}

void XCompilableComponent::XclearAllocators()
{
    XsetAllocators (nullptr, nullptr);
}

XComponentEditingAttributes* XCompilableComponent::XgetEditingAttributesIfAny() const
{
    return dynamic_cast<XComponentEditingAttributes*> (xeditingAttributes.get());
}

// Returns the existing attributes when they are of the right class. Otherwise a new object
// replaces the member, but only after its class has been checked; on failure the new object is
// released and the member stays as it was.
XComponentEditingAttributes* XCompilableComponent::XcreateEditingAttributes()
{
    if (auto* existing = dynamic_cast<XComponentEditingAttributes*> (XgetEditingAttributes()))
        return existing;
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XComponentEditingAttributes::XOBJECT_ID, this));
    if (dynamic_cast<XComponentEditingAttributes*> (made.get()) == nullptr)
        return nullptr;
    xeditingAttributes = std::move (made);
    // The unchecked cast relies on the dynamic_cast test made just above on the same object.
    return static_cast<XComponentEditingAttributes*> (xeditingAttributes.get());
}
