// The current values of a compilable module: their generation from the
// module definition, the resets, the refresh from the online parameter
// proxies, the module parameter files and the action-trigger records.
#include "model/XCompilableComponent.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XParameterDefinition.h"
#include "model/XModuleParameterFile.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPDorvanNetlist.h"
#include "text/XLocalisedText.h"

namespace
{
    // Keeps a compilable module's list of current values in step with its definition. The
    // generator walks channels, aux indexes and parameters together, and either updates
    // xcurrentValues in place or builds a new list and moves the surviving records over; the
    // input, output and parameter counts recorded at the last rebuild decide which. The full reset
    // and the proxy refresh go through that generator, while an import swaps in a whole list read
    // from XML and leaves the recorded counts alone. Export, import and the reset of one channel
    // need an existing list, so a generation has to come before them.
    constexpr int kWrongFileTypeMessage = 291;
    constexpr int kOtherModuleMessage = 292;
    constexpr juce::uint8 kModuleChannel = 0xFF;

    // The channel of the instance that loop step (i, a) makes of a parameter
    // of the policy, or -1 when the step makes none.
    int instanceChannel (int policy, int i, int a, int in)
    {
        switch (policy)
        {
            case XParameterDefinition::policyModule:      return (i == in && a == 0) ? kModuleChannel : -1;
            case XParameterDefinition::policyChannel:     return (i < in && a == 0) ? i : -1;
            case XParameterDefinition::policyAux:         return i == in ? kModuleChannel : -1;
            case XParameterDefinition::policyAuxChannel0: return i == in ? 0 : -1;
            case XParameterDefinition::policyChannelAux:  return i < in ? i : -1;
            default:                                      return -1;
        }
    }

    void logDefinitionNotFound()
    {
        XUtility::XwriteLog (1, "XCompilableComponent::xreGenerateCurrentValueList: Module definition not found");
    }

    void logMissingParameter (int parameter)
    {
        XUtility::XwriteLogString (1, "XCompilableComponent::xreGenerateCurrentValueList: Not able to locate parameter Definition for ID:"
                                          + juce::String (parameter));
    }
}

// --- generation ----------------------------------------------------------------------------------

void XCompilableComponent::xreGenerateCurrentValueList (bool reset, bool readFromProxy, juce::uint64 deviceId)
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr)
    {
        logDefinitionNotFound();
        return;
    }

    int in = 0, out = 0, count = 0;
    xcomputeCurrentValueDimensions (in, out, count);
    const auto& parameterNumbers = definition->XgetParameterIDList();
    // The count from the dimension call is replaced by the length of the definition's parameter
    // list, so the shape check below compares list lengths, not numbers of values.
    count = parameterNumbers.size();

    // Name and DSP type are the same for every lookup and are set once; the other fields are
    // overwritten for each parameter before the proxy search.
    XDSPBernowParameterID parameterId;
    parameterId.XsetModuleName (definition->XgetName());
    parameterId.XsetDSPType (XgetDSPType());

    // Updating in place needs an existing list and the same three dimensions as at the last
    // rebuild. A change in any of them can add or remove addresses, and only the rebuild drops
    // stale ones.
    const bool updateInPlace = xcurrentValues != nullptr && xcurrentValueInputs == in
                               && xcurrentValueOutputs == out && xcurrentValueParameters == count;
    std::unique_ptr<XModulePreset> newList;
    if (! updateInPlace)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XMODULE_PRESET_OBJECT_ID, this));
        newList.reset (dynamic_cast<XModulePreset*> (made.get()));
        // If the created object is of another type, made still owns it and deletes it on this
        // return. Otherwise both pointers hold the object until the release below, so no return
        // may be put in between.
        if (newList == nullptr)
            return;
        made.release();
        newList->XsetPresetID (XCURRENT_VALUES_ID);
    }

    // Device id 0 stands for no device: the run then works from defaults and existing values even
    // if a proxy read was asked for.
    const bool fromDevice = readFromProxy && deviceId != 0;
    const auto describe = [this, definition] (int channel, int parameter)
    {
        return XgetName() + "(" + definition->XgetName() + ")" + " Channel:" + juce::String (channel)
               + " Parameter ID:" + juce::String (parameter);
    };

    // The loop deliberately runs one step past the last input. With in = 2, steps 0 and 1 are the
    // channels and step 2 makes the instances that belong to no input channel. The aux loop inside
    // must run at least once for any record to be made, even a module-wide one.
    for (int i = 0; i <= in; ++i)
    {
        for (int a = 0; a < out; ++a)
        {
            for (const int p : parameterNumbers)
            {
                auto* parameter = definition->XgetParameterDefinition (p);
                if (parameter == nullptr)
                {
                    // A parameter without a definition is skipped and the rest still get their
                    // values. The message comes once per loop step, so in = 2 and out = 3 log it 9
                    // times.
                    logMissingParameter (p);
                    continue;
                }
                if (! parameter->XisCurrentValue())
                    continue;
                const int channelNumber = instanceChannel (parameter->XgetDuplicatePolicy(), i, a, in);
                if (channelNumber < 0)
                    continue;

                const auto moduleType = (juce::uint8) parameter->XgetModuleType();
                const auto channel = (juce::uint8) channelNumber;
                const auto aux = (juce::uint8) a;
                const auto number = (juce::uint8) p;
                // The default is the starting candidate. It gives way to a proxy's value only when
                // no reset is asked for, a device is given and the search finds a proxy for the
                // address.
                juce::var candidate = parameter->XgetDefaultValue();

                if (! reset && fromDevice)
                {
                    parameterId.XsetDevicePhysicalID ((juce::int64) deviceId);
                    parameterId.XsetModuleID (XgetComponentID());
                    parameterId.XsetProcessorType (XgetProcessorType (parameter->XgetValueType()));
                    parameterId.XsetModuleType (moduleType);
                    parameterId.XsetChannelID (channel);
                    parameterId.XsetAuxID (aux);
                    parameterId.XsetParameterNumber (number);
                    parameterId.XgetPackedID();
                    if (auto* proxy = XDSPProxyManager::getInstance().XfindDSPProxy ((juce::int64) deviceId, &parameterId))
                    {
                        // The lock covers just the copy of the value, so the list is changed below
                        // without holding up other users of the proxy.
                        const juce::ScopedLock sl (proxy->XgetLock());
                        candidate = proxy->XgetValueField();
                    }
                }

                if (updateInPlace)
                {
                    // The dimensions can match while an address has no value, because an imported
                    // list replaces xcurrentValues without changing the recorded counts. Such gaps
                    // are filled with the candidate; a value already there is left alone at this
                    // step.
                    if (! xcurrentValues->XhasValue (moduleType, channel, aux, number)
                        && ! xcurrentValues->XsetValueByAddress (moduleType, channel, aux, number, candidate))
                    {
                        XUtility::XwriteLogString (1, "XCompilableComponent::xreGenerateCurrentValueList: Error creating current value :"
                                                          + describe (channel, p));
                        continue;
                    }
                    if (reset && ! xcurrentValues->XsetValueByAddress (moduleType, channel, aux, number, candidate))
                        XUtility::XwriteLogString (1, "XCompilableComponent::xreGenerateCurrentValueList: Error resetting current value :"
                                                          + describe (channel, p));
                    if (fromDevice && ! xcurrentValues->XsetValueByAddress (moduleType, channel, aux, number, candidate))
                        XUtility::XwriteLogString (1, "XCompilableComponent::xreGenerateCurrentValueList: Error settinbg current value from proxy :"
                                                          + describe (channel, p));
                    // An in-place run ends its work on the parameter here; what follows moves
                    // records into the new list, which exists only for a rebuild.
                    continue;
                }

                std::unique_ptr<XModulePresetValue> record;
                if (xcurrentValues != nullptr)
                    record = xcurrentValues->XtakeValue (moduleType, channel, aux, number);
                if (record != nullptr)
                {
                    if (reset)
                        record->XsetValue (candidate);
                    newList->XaddValue (record);   // a refused record is dropped with its log line
                }
                else if (! newList->XsetValueByAddress (moduleType, channel, aux, number, candidate))
                {
                    XUtility::XwriteLogString (1, "XCompilableComponent::xreGenerateCurrentValueList: Error setting new parameter ID:"
                                                      + juce::String (p));
                }
            }
        }
    }

    // The in-place path has already written to the live list, and its dimensions equal the
    // recorded ones, so there is nothing to swap or record.
    if (updateInPlace)
        return;

    xcurrentValues = std::move (newList);   // the old list goes with every record left in it
    // The recorded dimensions have to change together with the list, since the next run compares
    // against them to choose between update and rebuild.
    xcurrentValueInputs = in;
    xcurrentValueOutputs = out;
    xcurrentValueParameters = count;
    // Presets are trimmed only after the swap, because they are compared with the new list;
    // trimming earlier would keep values for addresses that have just gone.
    if (xpresets != nullptr)
        for (auto& preset : *xpresets)
            if (preset != nullptr)
                preset->XremoveValuesNotIn (*xcurrentValues);
}

// Puts one channel's values back to their defaults by writing into the existing list, without a
// rebuild. It covers parameters with a per-channel policy for which XisNotInPreset answers true,
// and writes at aux index 0. The channel is not checked against the number of inputs, so the
// caller must pass a valid one.
void XCompilableComponent::xreGenerateParameterValues (int channel)
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition == nullptr || xcurrentValues == nullptr)
    {
        logDefinitionNotFound();
        return;
    }

    for (const int p : definition->XgetParameterIDList())
    {
        auto* parameter = definition->XgetParameterDefinition (p);
        if (parameter == nullptr)
        {
            logMissingParameter (p);
            continue;
        }
        const int policy = parameter->XgetDuplicatePolicy();
        if (! parameter->XisNotInPreset()
            || (policy != XParameterDefinition::policyChannel && policy != XParameterDefinition::policyChannelAux))
            continue;
        if (! xcurrentValues->XsetValueByAddress ((juce::uint8) parameter->XgetModuleType(), (juce::uint8) channel, 0,
                                                  (juce::uint8) p, parameter->XgetDefaultValue()))
            XUtility::XwriteLogString (1, "XCompilableComponent::xreGenerateCurrentValueList: Error setting parameter ID:"
                                              + juce::String (p));
    }
}

// The values are written before the notification, so that whoever reacts to it reads the reset
// ones.
void XCompilableComponent::XresetCurrentValues (int channel)
{
    xreGenerateParameterValues (channel);
    XnotifyCurrentValueUpdated (0, true);
    XmarkModified (true);
}

// Answers true whatever the generation did, so the result does not tell whether a proxy supplied a
// value. With device id 0 no proxy is asked.
bool XCompilableComponent::XupdateCurrentValuesFromProxy (juce::uint64 deviceId)
{
    xreGenerateCurrentValueList (false, true, deviceId);
    return true;
}

void XCompilableComponent::XresetToDefinitionValues()
{
    // Defaults come first for two reasons: the import below refuses to work without a current
    // list, and if it fails the defaults stay in force.
    xreGenerateCurrentValueList (true, false, 0);
    if (auto* definition = XgetDSPModuleDefinition(); definition != nullptr && definition->XisDefinedParam())
    {
        juce::String ignored;
        // A definition named Gain would load the resource Gain_Param_xml. A successful import
        // replaces the whole list rather than merging into the defaults.
        XimportCurrentValueFromResource (definition->XgetName() + "_Param_xml", ignored);
    }
    XnotifyCurrentValueUpdated (0, true);
    XmarkModified (true);
}

// --- module parameter files ---------------------------------------------------------------------

namespace
{
    // Export and both imports describe the module through this one function, so files are written
    // and checked against the same four properties. The order of the fields must follow
    // ModuleShape.
    XModuleParameterFile::ModuleShape shapeOf (const XCompilableComponent& module, const XDSPModuleDefinition& definition)
    {
        return { definition.XgetName(), module.XgetNumIn(), module.XgetNumOut(), module.XgetAuxCount() };
    }

    // Takes the current values a parameter document holds for the module
    // into current: false with message 292 when it holds another module's,
    // with DSP0010 when it holds none.
    bool takeCurrentValues (const juce::XmlElement& root, XCompilableComponent& module, const XDSPModuleDefinition& definition,
                            std::unique_ptr<XModulePreset>& current, juce::String& errorText)
    {
        // Reading goes into a separate list, so a mismatch or an empty result leaves the module's
        // current values as they were.
        std::unique_ptr<XModulePreset> values;
        switch (XModuleParameterFile::XreadCurrentValues (root, shapeOf (module, definition), &module, values))
        {
            case XModuleParameterFile::ReadResult::found:
                current = std::move (values);
                return true;
            case XModuleParameterFile::ReadResult::mismatch:
                errorText = XgetMessageText (kOtherModuleMessage);
                return false;
            case XModuleParameterFile::ReadResult::notFound:
                break;
        }
        errorText = XModuleParameterFile::XgetInternalErrorText ("DSP0010");
        return false;
    }
}

bool XCompilableComponent::XexportCurrentValueToFile (const juce::File& target, juce::String& errorText)
{
    auto* definition = XgetDSPModuleDefinition();
    // An empty code means success. The null checks come first because the export call dereferences
    // both the definition and the list.
    const juce::String code = (definition == nullptr || xcurrentValues == nullptr)
                                  ? juce::String ("DSP0009")
                                  : XModuleParameterFile::XexportToFile (target, shapeOf (*this, *definition), *xcurrentValues);
    if (code.isEmpty())
        return true;
    errorText = XModuleParameterFile::XgetInternalErrorText (code);
    return false;
}

// Checks the file header before parsing, so that a file of another type gets its own message. A
// missing definition, list or file and unreadable XML all end in DSP0010.
bool XCompilableComponent::XimportCurrentValueFromFile (const juce::File& source, juce::String& errorText)
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition != nullptr && xcurrentValues != nullptr && source.existsAsFile())
    {
        juce::String application, version;
        int edition = 0;
        if (XUtility::XcheckXMLFileHeader (source, application, version, edition) != XModuleParameterFile::kFileType)
        {
            errorText = XgetMessageText (kWrongFileTypeMessage);
            return false;
        }

        if (auto root = XUtility::XreadXmlFile (source))
            return takeCurrentValues (*root, *this, *definition, xcurrentValues, errorText);
    }
    errorText = XModuleParameterFile::XgetInternalErrorText ("DSP0010");
    return false;
}

// Unlike the file import, this checks no header type. A parse failure is written to the log and
// leaves errorText as it was.
bool XCompilableComponent::XimportCurrentValueFromResource (const juce::String& resourceName, juce::String& errorText)
{
    auto* definition = XgetDSPModuleDefinition();
    if (definition != nullptr && xcurrentValues != nullptr)
    {
        int size = 0;
        const char* data = XResources::XgetNamedResource (resourceName, size);
        juce::String parseError;
        // A resource that is not found is passed on with size 0, whatever size holds, and a null
        // root is then handled like any other parse failure.
        auto root = XUtility::XreadXmlData (data, data != nullptr ? (size_t) size : 0, resourceName, parseError);
        if (root == nullptr)
        {
            XUtility::XwriteLogString (1, "XCompilableComponent::XimportCurrentValueFromResource: Cannot Parse XML from resource:"
                                              + resourceName + " *** Error : " + parseError);
            return false;
        }

        return takeCurrentValues (*root, *this, *definition, xcurrentValues, errorText);
    }
    errorText = XModuleParameterFile::XgetInternalErrorText ("DSP0010");
    return false;
}

// --- action triggers ------------------------------------------------------------------------------

bool XCompilableComponent::XgenerateActionTriggerParameter (XDSPBernowNetlist* netlist)
{
    // A null netlist or one of another type fails the cast and answers false, whereas a module
    // without current values has no triggers to set and answers true.
    auto* dorvanNetlist = dynamic_cast<XDSPDorvanNetlist*> (netlist);
    if (dorvanNetlist == nullptr)
        return false;
    if (xcurrentValues == nullptr)
        return true;

    constexpr juce::uint8 kTriggerModuleType = 7, kEnabledParameter = 7, kValueParameter = 8, kTriggerKind = 1;
    // Channel bytes stop at 255: no address names a channel beyond.
    const int channels = juce::jmin (XgetNumIn(), 256);
    for (int n = 0; n < channels; ++n)
    {
        juce::var enabled, value;
        // A channel gets a trigger only if both values exist and the first equals 1; other
        // channels are passed over without an error.
        if (! xcurrentValues->XgetValue (kTriggerModuleType, (juce::uint8) n, 0, kEnabledParameter, enabled)
            || ! xcurrentValues->XgetValue (kTriggerModuleType, (juce::uint8) n, 0, kValueParameter, value)
            || (int) enabled != 1)
            continue;
        // The value is narrowed to 16 bits, so 70000 would arrive as 4464. The first refusal ends
        // the loop, and triggers set for earlier channels are not taken back.
        if (! dorvanNetlist->XsetActionTrigger ((juce::uint8) n, kTriggerKind, (juce::uint16) (int) value))
            return false;
    }
    return true;
}
