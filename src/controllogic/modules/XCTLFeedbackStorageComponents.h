#pragma once
#include "controllogic/XCTLFeedbackModuleComponent.h"
#include "controllogic/modules/XCTLValueKinds.h"
#include <vector>

// The feedback blocks (LFB, NFB, BFB) hand a value back to blocks earlier in
// the execution order: XcollectFeedbackInput takes each updated input in
// (reporting a changed "In State" / "In Value" / "Input Byte Stream") and
// marks the channel pending; the next step writes every pending channel,
// and a channel whose output was never valid gets its initial value
// (parameter 2). A step reports nothing.
//
// The persistent-storage blocks (LSTORE, NSTORE, BSTORE) pass every change
// of an input to the output and report it twice with the same text: under
// the input's MODTYPE 9 key, then under its MODTYPE 5 "Stored ..." key, the
// kind the device keeps in non-volatile memory.
//
// Both accept parameter 2 only, with a channel below the output count; a
// binary block ignores an input that holds no byte block.
template <class Kind>
class XCTLFeedbackKindComponent : public XCTLFeedbackModuleComponent
{
public:
    using Value = typename Kind::Type;

    ~XCTLFeedbackKindComponent() override;
    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;
    void XcollectFeedbackInput (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

private:
    std::vector<juce::String> xinputKeys;
    std::vector<Value> xinputValues;
    std::vector<Value> xinitialValues;
    std::vector<juce::uint8> xpending;
};

template <class Kind>
class XCTLStorageKindComponent : public XCTLCompilableComponent
{
public:
    using Value = typename Kind::Type;

    ~XCTLStorageKindComponent() override;
    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

    // The stored value of a channel (the default value outside the channels).
    Value XgetStoredValue (int channel) const;

private:
    std::vector<juce::String> xinputKeys;
    std::vector<juce::String> xstoredKeys;
    std::vector<Value> xinputValues;
    std::vector<Value> xstoredValues;
};

class XCTLLFB____CComponent : public XCTLFeedbackKindComponent<XCTLValueKinds::XLogic> {};
class XCTLNFB____CComponent : public XCTLFeedbackKindComponent<XCTLValueKinds::XNumeric> {};
class XCTLBFB____CComponent : public XCTLFeedbackKindComponent<XCTLValueKinds::XBytes> {};
class XCTLLSTORE_CComponent : public XCTLStorageKindComponent<XCTLValueKinds::XLogic> {};
class XCTLNSTORE_CComponent : public XCTLStorageKindComponent<XCTLValueKinds::XNumeric> {};
class XCTLBSTORE_CComponent : public XCTLStorageKindComponent<XCTLValueKinds::XBytes> {};

extern template class XCTLFeedbackKindComponent<XCTLValueKinds::XLogic>;
extern template class XCTLFeedbackKindComponent<XCTLValueKinds::XNumeric>;
extern template class XCTLFeedbackKindComponent<XCTLValueKinds::XBytes>;
extern template class XCTLStorageKindComponent<XCTLValueKinds::XLogic>;
extern template class XCTLStorageKindComponent<XCTLValueKinds::XNumeric>;
extern template class XCTLStorageKindComponent<XCTLValueKinds::XBytes>;
