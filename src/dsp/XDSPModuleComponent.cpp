/*
 * Keeps what a DSP module adds to a compilable component: its band count, its validity, an
 * optional list of 3rd-party controls and its module listeners. Initialising, cloning, loading and
 * saving run the base first and then treat these parts. The band count comes from the definition,
 * a file or a property edit, and an edit rebuilds the current values before listeners hear of it.
 * The buffer helpers serve the compile, drawing on separate audio and logic allocators and
 * tracking the highest id handed out.
 */
#include "dsp/XDSPModuleComponent.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "definitions/XDSPModuleDefinition.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "model/XModelXml.h"
#include "records/XPropertyList.h"
#include "records/XUniqueAudioIOBufferID.h"
#include "records/XUniqueLogicIOBufferID.h"
#include "text/XLocalisedText.h"

namespace
{
    using BaseDSPModuleComponent = XCompilableComponent;

    void logErrorDSPModuleComponent (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Point types 1 and 6 share the logic allocator and type 0 uses the audio one. The helpers
    // below treat any other type as an error.
    bool isLogicType (int pointType)
    {
        return pointType == 1 || pointType == 6;
    }

    // Keeps a running maximum: with highest at 12, id 9 changes nothing and id 15 raises it to 15.
    void raise (juce::uint16& highest, juce::uint16 id)
    {
        if (id > highest)
            highest = id;
    }
}

// The three tables run in parallel, so an index must stand for the same kind of point in each of
// them, and their length must match the 9 passed to XsetTagTables.
const char* const XDSPModuleComponent::XinputTags[9] = { "LA_IN", "LL_IN", "LC_IN", "PA_IN", "PL_IN",
                                                         "PC_IN", "SA_IN", "SL_IN", "SC_IN" };
const char* const XDSPModuleComponent::XoutputTags[9] = { "LA_OUT", "LL_OUT", "LC_OUT", "PA_OUT", "PL_OUT",
                                                          "PC_OUT", "SA_OUT", "SL_OUT", "SC_OUT" };
// Physical points have no in-out form.
const char* const XDSPModuleComponent::XinOutTags[9] = { "LA_INOUT", "LL_INOUT", "LC_INOUT", "", "",
                                                         "", "SA_INOUT", "SL_INOUT", "SC_INOUT" };

XDSPModuleComponent::XDSPModuleComponent() = default;

XDSPModuleComponent::~XDSPModuleComponent() = default;

// --- replaced operations ----------------------------------------------------------------------

void XDSPModuleComponent::XobjectInitialize()
{
    xvalid = true;
    xbandCount = 0;
    xthirdPartyList.reset();
    BaseDSPModuleComponent::XobjectInitialize();
    XsetTagTables (XinputTags, XoutputTags, XinOutTags, 9);
    // A module copied in a schematic is pasted into a schematic: without this
    // bit the schematic refused every module a user pasted.
    xsetObjectKindBits (XgetObjectKindBits() | XSCHEMATIC_KIND_BIT);
    // A multi-frequency module starts with the first band count its definition offers: a list of
    // 5, 10 and 31 gives 5. With no definition or an empty list the count stays at the 0 set
    // above.
    if (auto* definition = XgetDSPModuleDefinition())
        if (definition->XisMultiFrequency() && ! definition->XgetFrequencyBands().isEmpty())
            XsetBandCount (definition->XgetFrequencyBands().getFirst());
}

void XDSPModuleComponent::XobjectClone (XBaseObject* target, bool deep)
{
    BaseDSPModuleComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XDSPModuleComponent*> (target);
    if (other == nullptr)
    {
        logErrorDSPModuleComponent ("XDSPModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xvalid = xvalid;
    // Goes through the setter so that the target's xauxCount follows as well.
    other->XsetBandCount (xbandCount);
    // A source without controls also clears any list the target already had, so the clone does not
    // keep stale entries.
    if (xthirdPartyList == nullptr)
    {
        other->XdeleteThirdPartyList();
        return;
    }
    // Creating the list replaces the target's old one, and the contents are then cloned into the
    // new object, so the two modules never share a list.
    if (auto* list = other->XcreateThirdPartyList())
        xthirdPartyList->XobjectClone (list, deep);
}

bool XDSPModuleComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! BaseDSPModuleComponent::XloadXMLAttribute (element))
        return false;
    // An absent attribute gives 0 and replaces the count chosen at initialisation.
    XsetBandCount ((juce::uint16) XModelXml::XreadInt (element, "NUM_FRQ", 0));
    // Only the exact text TRUE marks the module invalid; an absent attribute or any other text
    // leaves it valid.
    xvalid = XModelXml::XreadText (element, "INVALID", {}) != "TRUE";
    return true;
}

bool XDSPModuleComponent::XloadXML (const juce::XmlElement& element)
{
    if (! BaseDSPModuleComponent::XloadXML (element))
        return false;
    // Without this child element the load succeeds and the current list, if any, is left alone.
    if (auto* child = element.getChildByName ("DSP_3RDPARTY_LIST"))
    {
        auto* list = XcreateThirdPartyList();
        if (list == nullptr || ! list->XloadXML (*child))
        {
            logErrorDSPModuleComponent ("XDSPModuleComponent->XloadXML: Error loading 3rd Party Config data!");
            // Drops the partly loaded list, so a failed load leaves the module with none.
            XdeleteThirdPartyList();
            return false;
        }
    }
    return true;
}

bool XDSPModuleComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    // INVALID is written only for an invalid module, matching the loader's reading of an absent
    // attribute as valid. The chain stops at the first write that fails.
    return BaseDSPModuleComponent::XwriteXMLAttributes (out, optionValue, optionFlag)
        && XModelXml::XwriteAttribute (out, "NUM_FRQ", (int) xbandCount)
        && (xvalid || XModelXml::XwriteAttribute (out, "INVALID", "TRUE"));
}

bool XDSPModuleComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The tag is left open here so that the attributes written by the base call fall inside it.
    // The control list has to come before the closing tag to be a child of this element.
    return XwriteXmlBytes (out, "\n<COMPONENT")
        && BaseDSPModuleComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && (xthirdPartyList == nullptr || xthirdPartyList->XsaveXML (out, withSubRecords, optionValue, optionFlag))
        && XwriteXmlBytes (out, "\n</COMPONENT>");
}

bool XDSPModuleComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! BaseDSPModuleComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr || ! definition->XisMultiFrequency())
        return true;

    // The row can be edited only when both flags are set and the component is not marked
    // non-editable.
    const bool readOnly = ! flagA || ! flagB || xnonEditable;
    auto* table = dynamic_cast<XPropertyList*> (&list);
    const int id = definition->XgetID();
    if (id == XROOM_COMBINER_ID)
    {
        // Choices are registered before the row is added, and only a list that is an XPropertyList
        // can take them.
        if (table != nullptr)
            table->XsetChoices (168, definition->XgetFrequencyBandLabels(), definition->XgetFrequencyBands());
        list.XaddProperty (168, readOnly, (int) xbandCount);
    }
    else if (id == XFIR_FILTER_ID || id == XCUSTOM_FIR_FILTER_ID)
    {
        // The two FIR modules show their count in row 180 without a list of choices, unlike the
        // other multi-frequency modules.
        list.XaddProperty (180, readOnly, (int) xbandCount);
        if (id == XCUSTOM_FIR_FILTER_ID)
        {
            int coefficients = 0;
            juce::var block;
            // The block's size in bytes divided by 4 gives the coefficient count, so 2048 bytes
            // show as 512. A missing value list, a failed read or a value that is not binary shows
            // 0.
            if (xcurrentValues != nullptr && xcurrentValues->XgetValue (0, 255, 0, 6, block))
                if (auto* data = block.getBinaryData())
                    coefficients = (int) (data->getSize() / 4);
            list.XaddProperty (181, readOnly, XgetUIText (XLOAD_COEFFICIENTS_TEXT));
            list.XaddProperty (182, true, coefficients);
        }
    }
    else
    {
        // Every other multi-frequency module offers the definition's band counts in row 12.
        if (table != nullptr)
            table->XsetChoices (12, definition->XgetFrequencyBandLabels(), definition->XgetFrequencyBands());
        list.XaddProperty (12, readOnly, (int) xbandCount);
    }
    return true;
}

bool XDSPModuleComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The base has first claim on every property; only what it declines is looked at here.
    if (BaseDSPModuleComponent::XsetPropertyValue (propertyId, value))
        return true;
    // All three rows show the same band count, so they share the code below.
    if (propertyId != 12 && propertyId != 168 && propertyId != 180)
        return false;
    // The order matters: the count is stored first and the value list rebuilt next, so the
    // listeners told afterwards see both in their new state.
    XsetBandCount ((juce::uint16) (int) value);
    xreGenerateCurrentValueList (false, false, 0);
    XnotifyModuleListeners();
    // The value listeners are a separate list and hear only of a change made through row 180.
    if (propertyId == 180)
        xtellValueListenersBandCount (xbandCount);
    XmarkModified (true);
    return true;
}

juce::String XDSPModuleComponent::XgetModuleDefinitionName()
{
    auto* definition = XgetDSPModuleDefinition();
    return definition != nullptr ? definition->XgetName() : juce::String();
}

// --- IO buffers ---------------------------------------------------------------------------------

juce::uint16 XDSPModuleComponent::XgetNextIOBuffer (int pointType, juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    // The highest id is raised per allocator, so audio and logic maxima stay independent.
    if (pointType == 0)
    {
        const auto id = XUniqueAudioIOBufferID::XgetNextIOBufferID();
        raise (highestAudio, id);
        return id;
    }
    if (isLogicType (pointType))
    {
        const auto id = XUniqueLogicIOBufferID::XgetNextIOBufferID();
        raise (highestLogic, id);
        return id;
    }
    // For an unknown type both maxima stay as they are and the caller gets 0.
    logErrorDSPModuleComponent ("XDSPModuleComponent::XgetNextIOBuffer: Invalid point type!");
    return 0;
}

// The type must be the one the id was obtained with, because audio and logic ids come from
// different allocators. Releasing does not lower the highest id, which therefore records the peak
// and not the current use.
void XDSPModuleComponent::XreleaseIOBuffer (int pointType, juce::uint16 bufferId)
{
    if (pointType == 0)
        XUniqueAudioIOBufferID::XreleaseIOBufferID (bufferId);
    else if (isLogicType (pointType))
        XUniqueLogicIOBufferID::XreleaseIOBufferID (bufferId);
    else
        logErrorDSPModuleComponent ("XDSPModuleComponent::XreleaseIOBuffer: Invalid point type!");
}

juce::uint16 XDSPModuleComponent::XgetEmptyInputIOBuffer (int pointType, juce::uint16& highestAudio,
                                                          juce::uint16& highestLogic)
{
    if (pointType == 0)
    {
        // Reads a reserved id instead of asking for the next one, so unlinked inputs use up no
        // buffers. XNO_ID stands in when there is no current allocator.
        auto* audio = XUniqueAudioIOBufferID::XgetCurrent();
        const auto id = audio != nullptr ? audio->XgetFirstReservedID() : XIOBufferIDAllocator::XNO_ID;
        raise (highestAudio, id);
        return id;
    }
    if (isLogicType (pointType))
    {
        auto* logic = XUniqueLogicIOBufferID::XgetCurrent();
        const auto id = logic != nullptr ? logic->XgetFirstReservedID() : XIOBufferIDAllocator::XNO_ID;
        raise (highestLogic, id);
        return id;
    }
    logErrorDSPModuleComponent ("XDSPModuleComponent::XgetEmptyInputIOBuffer: Invalid point type!");
    return 0;
}

// Works like the input version but takes the second reserved id, so unlinked outputs do not write
// to the buffer that unlinked inputs read.
juce::uint16 XDSPModuleComponent::XgetEmptyOutputIOBuffer (int pointType, juce::uint16& highestAudio,
                                                           juce::uint16& highestLogic)
{
    if (pointType == 0)
    {
        auto* audio = XUniqueAudioIOBufferID::XgetCurrent();
        const auto id = audio != nullptr ? audio->XgetSecondReservedID() : XIOBufferIDAllocator::XNO_ID;
        raise (highestAudio, id);
        return id;
    }
    if (isLogicType (pointType))
    {
        auto* logic = XUniqueLogicIOBufferID::XgetCurrent();
        const auto id = logic != nullptr ? logic->XgetSecondReservedID() : XIOBufferIDAllocator::XNO_ID;
        raise (highestLogic, id);
        return id;
    }
    logErrorDSPModuleComponent ("XDSPModuleComponent::XgetEmptyOutputIOBuffer: Invalid point type!");
    return 0;
}

int XDSPModuleComponent::XgetProcessorType (int valueType)
{
    return valueType == 4 ? 2 : 0;
}

XBaseObject* XDSPModuleComponent::XgetEditingAttributes()
{
    // Created on first use and owned by this module, so the caller must not delete the result. If
    // creation fails the result is null and the next call tries again.
    if (xeditingAttributes == nullptr)
        xeditingAttributes.reset (XBaseObject::XcreateObject (XEDITING_ATTRIBUTES_OBJECT_ID, this));
    return xeditingAttributes.get();
}

// --- band count and validity ----------------------------------------------------------------------

void XDSPModuleComponent::XsetBandCount (int count)
{
    // Change the count only through this method, as xauxCount has to mirror it. The cast keeps 16
    // bits, so 65537 would become 1 in both fields.
    xbandCount = (juce::uint16) count;
    xauxCount = xbandCount;
}

// A missing definition answers false without touching the validity. An unsupported rate clears it,
// but a supported one does not set it again, so an earlier failure remains recorded.
bool XDSPModuleComponent::XcheckSamplingRate (int samplingRate)
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr)
        return false;
    const bool supported = definition->XisSamplingRateSupported (samplingRate);
    if (! supported)
        xvalid = false;
    return supported;
}

// Shares the validity flag with the sampling rate check under the same rules, so the flag alone
// does not tell which check failed.
bool XDSPModuleComponent::XcheckProcessor (const juce::String& processorName)
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr)
        return false;
    const bool supported = definition->XisProcessorSupported (processorName);
    if (! supported)
        xvalid = false;
    return supported;
}

// --- 3rd-party controls ------------------------------------------------------------------------------

XDSP3rdPartyControlList* XDSPModuleComponent::XcreateThirdPartyList()
{
    // The old list is destroyed before the new one is made. Pointers to it become invalid, and a
    // failed creation leaves the module without a list.
    xthirdPartyList.reset();
    auto* object = XBaseObject::XcreateObject (XTHIRD_PARTY_LIST_OBJECT_ID, this);
    auto* list = dynamic_cast<XDSP3rdPartyControlList*> (object);
    if (list == nullptr)
    {
        // An object of another type has no owner yet and must be deleted here; when creation
        // returned null, the delete does nothing.
        delete object;
        return nullptr;
    }
    // The limit depends on the processor family and is set before any caller can fill the list.
    // Ownership then passes to the module, and the returned pointer is only for use.
    list->XsetMaxConfig (xdspType != 0 ? XTHIRD_PARTY_MAX_CURRENT : XTHIRD_PARTY_MAX_OLDER);
    xthirdPartyList.reset (list);
    return list;
}

void XDSPModuleComponent::XdeleteThirdPartyList()
{
    xthirdPartyList.reset();
}

bool XDSPModuleComponent::XgetThirdPartyControlName (int key, juce::String& name) const
{
    if (xthirdPartyList == nullptr)
    {
        // Clears the caller's text so that no earlier name is left in it when there is no list.
        name.clear();
        return false;
    }
    return xthirdPartyList->XgetName (key, name);
}

bool XDSPModuleComponent::XhasThirdPartyControl (int key) const
{
    return xthirdPartyList != nullptr && xthirdPartyList->XhasKey (key);
}

bool XDSPModuleComponent::XaddThirdPartyControl (int key, const juce::String& name, XUniqueName& registry, int& count)
{
    // The list is made only when the first control is added, so a module that never had one holds
    // none.
    if (xthirdPartyList == nullptr && XcreateThirdPartyList() == nullptr)
        return false;
    // A refused key or name leaves the module unmodified, but a list created just above stays. A
    // list that exists may therefore be empty.
    if (! xthirdPartyList->XaddOrRenameConfig (key, name, registry, count))
        return false;
    XmarkModified (true);
    return true;
}

bool XDSPModuleComponent::XremoveThirdPartyControl (int key, XUniqueName& registry, int& count)
{
    if (xthirdPartyList == nullptr)
        return false;
    bool removed;
    // Key -1 means all controls, so it cannot address a single entry.
    if (key == -1)
    {
        // Asked before the removal, since afterwards the list would be empty in any case. An
        // already empty list reports false and does not mark the module modified.
        removed = ! xthirdPartyList->XisEmpty();
        xthirdPartyList->XremoveAllConfigs (registry, count);
    }
    else
    {
        removed = xthirdPartyList->XremoveConfigByKey (key, registry, count);
    }
    if (removed)
        XmarkModified (true);
    return removed;
}

void XDSPModuleComponent::XcollectThirdPartyControls (juce::Array<XDSP3rdPartyEntry*>& list, int& counter,
                                                      juce::uint16 deviceObjectId, const juce::String& deviceName)
{
    // The list adds its entries together with the device and module they belong to; a module
    // without a list leaves both list and counter untouched.
    if (xthirdPartyList != nullptr)
        xthirdPartyList->XcollectConfigs (list, counter, deviceObjectId, deviceName, XgetComponentID(), xname,
                                          XgetDSPModuleDefinition());
}

void XDSPModuleComponent::XregisterThirdPartyNames (XUniqueName& registry) const
{
    if (xthirdPartyList != nullptr)
        xthirdPartyList->XregisterNames (registry);
}

// --- listeners -------------------------------------------------------------------------------------------

void XDSPModuleComponent::XaddModuleListener (XModuleComponentListener* listener)
{
    // Null and repeated registrations are ignored, so each listener is told once per change. The
    // array holds plain pointers and does not own them: a listener must be removed before it is
    // destroyed.
    if (listener != nullptr)
        xdspListeners.addIfNotAlreadyThere (listener);
}

void XDSPModuleComponent::XremoveModuleListener (XModuleComponentListener* listener)
{
    xdspListeners.removeFirstMatchingValue (listener);
}

// With three listeners, if the one at index 2 removes itself and the one at index 1, the size
// falls to 1. The bound check then skips index 1, and the listener at index 0 is still told.
void XDSPModuleComponent::XnotifyModuleListeners()
{
    // A listener may remove itself (or one already told) while being told.
    for (int i = xdspListeners.size(); --i >= 0;)
        if (i < xdspListeners.size())
            xdspListeners.getUnchecked (i)->XmoduleResourceChangedHandler (this);
}

void XDSPModuleComponent::xtellValueListenersBandCount (int count)
{
    // Walks backwards with the same bound check, so a handler may shorten this list too. These
    // listeners receive the new count itself, not the module.
    for (int i = xmoduleListeners.size(); --i >= 0;)
        if (i < xmoduleListeners.size())
            xmoduleListeners.getUnchecked (i)->XmoduleLayoutChangedHandler (count);
}
