// What a control-logic block writes into the main-family netlist: one
// "/CTL/" text segment per parameter instance, in the order of the device's
// table (channel passes, then the module pass; aux passes; the definition's
// parameters in order), filtered by each parameter's duplicate policy.
#include "controllogic/XCTLCompilableComponent.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XParameterPasses.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPTargetPath.h"

namespace
{
    void logErrorCTLCompilableNetlist (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Parameters of these module types count towards the meter total as well as the parameter
    // total.
    bool isMeter (int moduleType)
    {
        return moduleType == 1 || moduleType == 5 || moduleType == 9;
    }
}

bool XCTLCompilableComponent::XwriteNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount,
                                                  XDSPBernowNetlist* netlist)
{
    auto* definition = XgetDSPModuleDefinition();
    // A null netlist also fails this cast, so it ends in the same error as a netlist of another
    // class or a missing definition.
    auto* dorvan = dynamic_cast<XDSPDorvanNetlist*> (netlist);
    if (dorvan == nullptr || definition == nullptr)
    {
        logErrorCTLCompilableNetlist ("XCTLCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed");
        return false;
    }

    // At least one channel and one aux pass, so a block without inputs or outputs still gets its
    // parameters written.
    const int channels = juce::jmax (XgetNumIn(), 1);
    const int auxes = juce::jmax (XgetNumOut(), 1);
    const auto name = definition->XgetName();
    const auto componentId = XgetComponentID();

    // The bound is inclusive because the pass at c == channels is the module pass. With 2 inputs
    // and 3 outputs, c runs 0 to 2 and a runs 0 to 2, which walks the parameter list 9 times.
    for (int c = 0; c <= channels; ++c)
        for (int a = 0; a < auxes; ++a)
            for (const int p : definition->XgetParameterIDList())
            {
                // An id without a control-logic definition is logged and skipped; the rest of the
                // netlist is still built.
                auto* parameter = dynamic_cast<XCTLParameterDefinition*> (definition->XgetParameterDefinition (p));
                if (parameter == nullptr)
                {
                    logErrorCTLCompilableNetlist ("XCTLCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:"
                              + juce::String (p));
                    continue;
                }
                if (! parameter->XisCurrentValue())
                    continue;
                // The policy decides whether this pass writes the parameter at all and, if so,
                // which channel byte goes into both the value lookup and the key.
                juce::uint8 channelByte = 0;
                if (! XparameterChannelByte (parameter->XgetDuplicatePolicy(), c, channels, a, channelByte))
                    continue;

                if (parameterCount > XPARAMETER_LIMIT)
                {
                    // Raised even on refusal, so the caller's total stays above the limit.
                    ++parameterCount;
                    return false;
                }
                ++parameterCount;

                const auto moduleType = (juce::uint8) parameter->XgetModuleType();
                // The default is what gets written when the block has no current values; otherwise
                // it is the starting content handed to the lookup.
                juce::var value = parameter->XgetDefaultValue();
                if (xcurrentValues != nullptr)
                    xcurrentValues->XgetValue (moduleType, channelByte, (juce::uint8) a, (juce::uint8) p, value);
                // Empty text becomes a single space, so no segment is added with empty text.
                auto text = XUtility::XconvertVarToString (parameter->XgetValueType(), value);
                if (text.isEmpty())
                    text = " ";

                // Built from the same module type, channel, aux and parameter numbers as the
                // lookup above; they must stay in step, or a value would be filed under another
                // instance's key.
                const auto key = XcreateDSPParameterID (XDSP_CONTROL_PROCESSOR, name, componentId, moduleType,
                                                        channelByte, (juce::uint8) a, (juce::uint8) p);
                if (! dorvan->XaddNextStringSegmentToBuffer (key, text))
                    return false;

                // Checked after the segment is added, so a refusal here leaves that segment in the
                // netlist and the parameter counted.
                if (isMeter (moduleType))
                {
                    if (meterCount > XMETER_LIMIT)
                    {
                        ++meterCount;
                        return false;
                    }
                    ++meterCount;
                }
            }
    return true;
}
