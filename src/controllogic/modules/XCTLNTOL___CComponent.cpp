/*
 * Compares the number on a channel with one constant and emits the logic result. The base class
 * walks the channels and calls back for the comparison; this class adds the operator and the
 * constant, shared by the channels. Both are loaded at initialization, replaced by parameter
 * writes and reset on release.
 */
#include "controllogic/modules/XCTLNTOL___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNTOL___CComponent = XObjectFactory::XregisterClass<XCTLNTOL___CComponent> (XClassKey::XCTLNTOL___CComponent);
    using V = XCTLRuntimeValues;

    bool compare (int op, int x, int k)
    {
        switch (op)
        {
            case 0: return x == k;
            case 1: return x != k;
            case 2: return x > k;
            case 3: return x >= k;
            case 4: return x < k;
            case 5: return x <= k;
            // An unknown operator still yields a result, so the channel emits false rather than
            // nothing.
            default: return false;
        }
    }
}

XCTLNTOL___CComponent::~XCTLNTOL___CComponent()
{
    XreleaseProcessControl();
}

void XCTLNTOL___CComponent::XinitializeProcessControl()
{
    // Release zeroes the operator and constant, so it must precede the reads below.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    XsetUpChannels (XgetNumberOfInputs(), false);
    xoperator = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xconstant = V::XstoredDouble (*this, V::XSETTING, V::XMODULE_CHANNEL, 3);
    xsetProcessRequired (true);
}

void XCTLNTOL___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    XclearChannels();
    xoperator = 0;
    xconstant = 0.0;
}

void XCTLNTOL___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    XconvertChannels (values, valid, updated, changedKeys, changedValues, [this] (V::XStep& step, size_t i, int in)
    {
        // The last argument asks for three decimals in the report, the same resolution the
        // comparison uses.
        const double value = step.XtakeNumber (in, xlastInputs[i], xinputKeys[i], 3);
        // Digits past the third decimal do not count: 2.5006 and 2.5 both become 2500, so they are
        // equal and "greater" is false. Truncation toward zero also makes -0.0004 equal to 0. The
        // constant is scaled here on use, so it is stored unscaled and a parameter write needs no
        // further conversion.
        const bool result = compare (xoperator, V::XtruncateToInt (value * 1000.0), V::XtruncateToInt (xconstant * 1000.0));
        XemitChannel (step, i, result, V::XlogicText (result));
        return true;
    });
}

void XCTLNTOL___CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    XwriteParameter (channel, parameterId, value, 2, [this] (int id, const juce::String& text)
    {
        if (id == 2)
            xoperator = V::XreadInt (text);
        else
            xconstant = V::XreadDouble (text);
    });
}
