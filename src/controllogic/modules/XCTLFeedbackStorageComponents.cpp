/*
 * Carries channel values either back through a feedback loop or onward into storage, with one
 * template for each behaviour and a Kind that supplies the value type, comparison and conversions.
 * Initialising builds parallel vectors with one entry per input, which the later calls index by
 * channel. A feedback module works in two phases: collecting takes inputs in and sets pending
 * flags, then the next step writes the outputs and clears the flags. A storage module does both
 * within one step, and only for changed inputs. The module lock guards these vectors throughout.
 */
#include "controllogic/modules/XCTLFeedbackStorageComponents.h"
#include "core/object/XObjectFactory.h"

using namespace XCTLRuntime;

namespace
{
    // The chain runs during static initialisation and stops at the first registration that returns
    // false, so the classes after it would stay unregistered.
    const bool registeredCTLFeedbackStorageComponents = XObjectFactory::XregisterClass<XCTLLFB____CComponent> (XClassKey::XCTLLFB____CComponent)
                            && XObjectFactory::XregisterClass<XCTLNFB____CComponent> (XClassKey::XCTLNFB____CComponent)
                            && XObjectFactory::XregisterClass<XCTLBFB____CComponent> (XClassKey::XCTLBFB____CComponent)
                            && XObjectFactory::XregisterClass<XCTLLSTORE_CComponent> (XClassKey::XCTLLSTORE_CComponent)
                            && XObjectFactory::XregisterClass<XCTLNSTORE_CComponent> (XClassKey::XCTLNSTORE_CComponent)
                            && XObjectFactory::XregisterClass<XCTLBSTORE_CComponent> (XClassKey::XCTLBSTORE_CComponent);

    // A key is made from a type, a channel and a parameter number: for channel 3 the last input is
    // found under 9, 3, 0 and the stored value under 5, 3, 2.
    constexpr int kValueTypeCTLFeedbackStorageComponents = 9;
    constexpr int kSettingType = 0;
    constexpr int kStoredType = 5;
    constexpr int kInput = 0;
    constexpr int kSetting = 2;
}

// --- feedback -----------------------------------------------------------------------------------------

template <class Kind>
XCTLFeedbackKindComponent<Kind>::~XCTLFeedbackKindComponent()
{
    // A destructor cannot dispatch to a derived override, so the call names its class outright.
    XCTLFeedbackKindComponent::XreleaseProcessControl();
}

// With the vectors empty, collecting and stepping loop over no channels and parameter writes are
// refused until the next initialisation.
template <class Kind>
void XCTLFeedbackKindComponent<Kind>::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xinputValues.clear();
    xinitialValues.clear();
    xpending.clear();
}

template <class Kind>
void XCTLFeedbackKindComponent<Kind>::XinitializeProcessControl()
{
    // Entries are appended below, so without this a second initialisation would keep the old
    // channels in front of the new ones.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int count = XgetNumberOfInputs();
    for (int i = 0; i < count; ++i)
    {
        xinputKeys.push_back (XmakeKey (*this, kValueTypeCTLFeedbackStorageComponents, i, kInput));
        xinputValues.push_back (Kind::XfromStored (*this, kValueTypeCTLFeedbackStorageComponents, i, kInput));
        xinitialValues.push_back (Kind::XfromStoredSetting (*this, kSettingType, i, kSetting));
    }
    // Nothing is pending at first, so a restored input is not sent on by itself; an output that is
    // not valid gets the initial value instead.
    xpending.assign ((size_t) count, 0);
    xprocessRequired = true;
}

template <class Kind>
void XCTLFeedbackKindComponent<Kind>::XcollectFeedbackInput (ValueTable& values, FlagTable& valid, FlagTable& updated,
                                                             void*, KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    for (size_t i = 0; i < xinputKeys.size(); ++i)
    {
        const int in = XgetInputBuffer ((int) i);
        if (! XisSet (valid, in) || ! XisSet (updated, in))
            continue;
        Value v {};
        // A failed conversion leaves the last value, and a pending flag from an earlier
        // collection, as they were.
        if (! Kind::XfromVar (XvalueAt (values, in), v))
            continue;
        if (! Kind::XsameValue (v, xinputValues[i]))
        {
            XCTLValueKinds::XcopyValue (xinputValues[i], v);
            XreportText (changedKeys, changedValues, xinputKeys[i], Kind::XtoText (v));
        }
        // Set outside the comparison so that a repeated value is delivered too: with 2.0 kept and
        // 2.0 arriving again, nothing is reported, yet the next step writes 2.0. Of two
        // collections before a step, only the later value goes out.
        xpending[i] = 1;
    }
}

// With an initial value of 1.5 and an output not yet valid, a step writes 1.5. Once 4.0 is
// collected, the next step writes 4.0 and clears the flag; later steps leave a valid output alone.
template <class Kind>
void XCTLFeedbackKindComponent<Kind>::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated,
                                                             void*, KeyList&, juce::StringArray&)
{
    const juce::ScopedLock lock (xmoduleLock);
    for (size_t i = 0; i < xinputKeys.size() && (int) i < XgetNumberOfOutputs(); ++i)
    {
        const int out = XgetOutputBuffer ((int) i);
        if (! XisSet (valid, out) && xpending[i] == 0)
        {
            XwriteOutput (values, valid, updated, out, Kind::XtoVar (xinitialValues[i]));
        }
        else if (xpending[i] != 0)
        {
            XwriteOutput (values, valid, updated, out, Kind::XtoVar (xinputValues[i]));
            xpending[i] = 0;
        }
    }
    xprocessRequired = false;
}

// A new initial value reaches the output only while that output is not valid and no input is
// pending.
template <class Kind>
void XCTLFeedbackKindComponent<Kind>::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                                 const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (parameterId != kSetting || (int) channel >= XgetNumberOfOutputs() || channel >= xinitialValues.size())
        return;
    xinitialValues[channel] = Kind::XfromText (value);
    xprocessRequired = true;
}

// --- persistent storage -------------------------------------------------------------------------------

template <class Kind>
XCTLStorageKindComponent<Kind>::~XCTLStorageKindComponent()
{
    XCTLStorageKindComponent::XreleaseProcessControl();
}

template <class Kind>
void XCTLStorageKindComponent<Kind>::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinputKeys.clear();
    xstoredKeys.clear();
    xinputValues.clear();
    xstoredValues.clear();
}

template <class Kind>
void XCTLStorageKindComponent<Kind>::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int count = XgetNumberOfInputs();
    for (int i = 0; i < count; ++i)
    {
        xinputKeys.push_back (XmakeKey (*this, kValueTypeCTLFeedbackStorageComponents, i, kInput));
        xstoredKeys.push_back (XmakeKey (*this, kStoredType, i, kSetting));
        // The restored input is what the first step compares against, so the same value arriving
        // again counts as unchanged.
        xinputValues.push_back (Kind::XfromStored (*this, kValueTypeCTLFeedbackStorageComponents, i, kInput));
        xstoredValues.push_back (Kind::XfromStoredSetting (*this, kStoredType, i, kSetting));
    }
    xprocessRequired = true;
}

template <class Kind>
void XCTLStorageKindComponent<Kind>::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated,
                                                            void*, KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    for (size_t i = 0; i < xinputKeys.size(); ++i)
    {
        const int in = XgetInputBuffer ((int) i);
        if (! XisSet (valid, in) || ! XisSet (updated, in))
            continue;
        Value v {};
        // Conversion must come first because it fills v. The comparison is with the last input,
        // not the stored value: if the last input is 3 and a parameter write stores 7, another 3
        // is skipped and 7 stays.
        if (! Kind::XfromVar (XvalueAt (values, in), v) || Kind::XsameValue (v, xinputValues[i]))
            continue;
        const auto text = Kind::XtoText (v);
        XCTLValueKinds::XcopyValue (xinputValues[i], v);
        XreportText (changedKeys, changedValues, xinputKeys[i], text);
        XCTLValueKinds::XcopyValue (xstoredValues[i], v);
        XreportText (changedKeys, changedValues, xstoredKeys[i], text);
        XwriteOutput (values, valid, updated, XgetOutputBuffer ((int) i), Kind::XtoVar (v));
    }
    xprocessRequired = false;
}

template <class Kind>
void XCTLStorageKindComponent<Kind>::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                                const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (parameterId != kSetting || (int) channel >= XgetNumberOfOutputs() || channel >= xstoredValues.size())
        return;
    xstoredValues[channel] = Kind::XfromText (value);
    xprocessRequired = true;
}

// The copy is made while the lock is held, so later steps or writes cannot alter the result.
template <class Kind>
typename XCTLStorageKindComponent<Kind>::Value XCTLStorageKindComponent<Kind>::XgetStoredValue (int channel) const
{
    const juce::ScopedLock lock (xmoduleLock);
    return juce::isPositiveAndBelow (channel, (int) xstoredValues.size()) ? xstoredValues[(size_t) channel] : Value {};
}

// The template bodies are visible only here and the header declares these instances extern, so a
// further Kind needs a line in both places to link.
template class XCTLFeedbackKindComponent<XCTLValueKinds::XLogic>;
template class XCTLFeedbackKindComponent<XCTLValueKinds::XNumeric>;
template class XCTLFeedbackKindComponent<XCTLValueKinds::XBytes>;
template class XCTLStorageKindComponent<XCTLValueKinds::XLogic>;
template class XCTLStorageKindComponent<XCTLValueKinds::XNumeric>;
template class XCTLStorageKindComponent<XCTLValueKinds::XBytes>;
