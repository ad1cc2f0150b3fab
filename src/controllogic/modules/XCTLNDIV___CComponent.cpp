/*
 * Splits a dividend into a whole quotient and a remainder, with the product of the remaining
 * inputs as divisor. Initialising loads the last reported numbers and their report keys, and each
 * step compares live inputs with those copies so that a dividend is reported on change. Results
 * are written and reported together, under the lock that initialise and release also take.
 */
#include "controllogic/modules/XCTLNDIV___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNDIV___CComponent = XObjectFactory::XregisterClass<XCTLNDIV___CComponent> (XClassKey::XCTLNDIV___CComponent);
    using V = XCTLRuntimeValues;
}

XCTLNDIV___CComponent::~XCTLNDIV___CComponent()
{
    XreleaseProcessControl();
}

void XCTLNDIV___CComponent::XinitializeProcessControl()
{
    // Empties the lists first, because the divisors below are appended: a second initialise would
    // otherwise leave two sets.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    // Input 0 is the dividend, so three inputs give two divisors; no inputs give 0, not -1.
    const int n = juce::jmax (0, XgetNumberOfInputs() - 1);
    xdividend = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    for (int i = 0; i < n; ++i)
        xdivisors.push_back (V::XstoredDouble (*this, V::XREPORTED, i, 1));
    xquotient = V::XstoredInt (*this, V::XREPORTED, V::XMODULE_CHANNEL, 2);
    xremainder = V::XstoredDouble (*this, V::XREPORTED, V::XMODULE_CHANNEL, 3);
    xdividendKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xdivisorKeys = V::XchannelKeys (*this, n, 1);
    xquotientKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 2);
    xremainderKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 3);
    xsetProcessRequired (true);
}

void XCTLNDIV___CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xdividend = xremainder = 0.0;
    xquotient = 0;
    xdivisors.clear();
    xdivisorKeys.clear();
    xdividendKey = xquotientKey = xremainderKey = {};
}

void XCTLNDIV___CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    bool allValid = XgetNumberOfInputs() > 0, anyUpdated = false;
    double dividend = 0.0, product = 1.0;
    const int first = V::XStep::XinputBuffer (*this, 0);
    if (allValid && step.XisValid (first))
    {
        dividend = step.XnumberAt (first);
        anyUpdated = step.XisUpdated (first);
        if (dividend != xdividend)
        {
            xdividend = dividend;
            step.Xreport (xdividendKey, V::XnumberText (dividend));
        }
    }
    else
    {
        allValid = false;
    }
    // Gathers even when the dividend is invalid. The product starts at 1.0 so that the first
    // factor passes through unchanged.
    const auto rest = step.XgatherNumbers (*this, 1, xdivisors, xdivisorKeys, [&product] (double x) { product *= x; });
    allValid = allValid && rest.allValid;
    anyUpdated = anyUpdated || rest.anyUpdated;
    // The required flag alone does not cause a write: after initialising, the results still wait
    // for an updated input.
    if (allValid && anyUpdated)
    {
        // A zero divisor writes nothing and keeps the module required.
        if (product == 0.0)
            return;
        const int quotient = V::XtruncateToInt (dividend / product);
        // Uses the truncated quotient, so the remainder takes the dividend's sign: inputs -17, 2
        // and 2.5 give product 5, quotient -3 and remainder -2.
        const double remainder = dividend - (double) quotient * product;
        step.Xwrite (V::XStep::XoutputBuffer (*this, 0), quotient);
        step.Xwrite (V::XStep::XoutputBuffer (*this, 1), remainder);
        xquotient = quotient;
        step.Xreport (xquotientKey, V::XintegerText (quotient));
        xremainder = remainder;
        step.Xreport (xremainderKey, V::XnumberText (remainder));
    }
    // Invalid or unchanged inputs end here too and drop the requirement.
    xsetProcessRequired (false);
}
