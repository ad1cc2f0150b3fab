#pragma once
#include "model/XCompilableComponent.h"
#include <atomic>
#include <map>
#include <memory>

class XCTLModuleListener;
class XDSPParameterID;
class XDeviceGenericParameterID;

// The frame of every control-logic block: a compilable module whose points
// carry logic (17), numeric (18) and byte-stream (19) values, marked with
// kind bit 256 (the control-logic document takes exactly such objects) and
// written as "COMPONENT" with COMPILED_ID after the compilable attributes.
//
// It may hold one binding, an owned parameter id of the maker's own kind
// (DSP_CONTROL), of a 3rd-party command (THIRD_PARTY_CONTROL, read also as
// 3RD_PARTY_CONTROL) or of a generic protocol (GENERIC_CONTROL); only the
// IO-bridge blocks get one in practice.
//
// Run-time operations: what the device's control engine computes for each
// block. The application never drives them (the test harness does); each
// kind fills them in. The engine's tables are indexed by IO-buffer id: the
// values (a var per buffer), the valid flags and the updated flags. A step
// reads its inputs at its input buffers (a value counts only when valid),
// writes each output by replacing the value at its output buffer and setting
// that buffer's valid and updated flags, and reports every changed parameter
// by appending a reference to its key text and the value text.
//
// Locking: one re-entrant lock per module guards the process-required flag
// and each kind's run-time state; the frame's steps and parameter writes
// take it, so a write never interleaves with a step of the same module.
// XisProcessRequired reads the flag without it (the flag is atomic).
// Everything else runs on the message thread.
class XCTLModuleComponent : public XCompilableComponent
{
public:
    static constexpr int XKIND_BIT = 256;
    static constexpr int XEDITING_ATTRIBUTES_OBJECT_ID = 231000;
    static constexpr int XLOGIC_POINT = 17;
    static constexpr int XNUMERIC_POINT = 18;
    static constexpr int XBYTE_STREAM_POINT = 19;

    // The engine's tables, indexed by IO-buffer id.
    using ValueTable = juce::Array<juce::var>;
    using FlagTable = juce::Array<juce::uint8>;
    // The changed-parameter reports of one step: references to the module's
    // key texts, and the value texts ("1" / "0" for logic values).
    using KeyList = juce::Array<const juce::String*>;

    // The element tags of the three value kinds, per direction.
    static const char* const XinputTags[3];
    static const char* const XoutputTags[3];
    static const char* const XinOutTags[3];

    XCTLModuleComponent();
    // Deletes the binding; the listeners are not owned. Kinds release their
    // run-time state in their own destructors first.
    ~XCTLModuleComponent() override;

    // --- replaced operations ----------------------------------------------------------------
    // COMPILED_ID 0, no binding, flag cleared; the compilable initialisation;
    // then kind bit 256 and the control-logic tag tables.
    void XobjectInitialize() override;
    // The compilable clone, then COMPILED_ID and a copy of a bound source's
    // binding (an unbound source leaves the target's binding).
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The compilable load, then the binding children in the order DSP_CONTROL,
    // THIRD_PARTY_CONTROL, 3RD_PARTY_CONTROL, GENERIC_CONTROL (the last one
    // loaded wins); a child that does not load fails the load with its line.
    bool XloadXML (const juce::XmlElement& element) override;
    // The compilable attributes, then COMPILED_ID (default 0).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<COMPONENT", the attributes and children, the binding, "\n</COMPONENT>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The compilable attributes (DSP_TYPE last), then COMPILED_ID.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // The definition's NAME when it is a module definition, else empty.
    juce::String XgetModuleDefinitionName() override;
    // Every value type is of the control-logic kind ("/CTL/" keys).
    int XgetProcessorType (int) override { return 1; }
    // Made through the factory (231000) on first use.
    XBaseObject* XgetEditingAttributes() override;

    // --- run-time operations -------------------------------------------------------------------
    // Frame: sets the process-required flag under the module lock.
    virtual void XinitializeProcessControl();
    // Frame: nothing.
    virtual void XreleaseProcessControl() {}
    // Frame: false.
    virtual bool XisProcessRequired (const FlagTable& updated);
    // Frame: clears the process-required flag under the module lock.
    virtual void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                        KeyList& changedKeys, juce::StringArray& changedValues);
    // Channel 255 is the whole module; the parameter id is the CTL_PARAMETER
    // row's; the value as text. Frame: sets the flag under the module lock.
    virtual void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                            const juce::String& value);

    bool XgetProcessRequiredFlag() const { return xprocessRequired.load(); }
    juce::CriticalSection& XgetModuleLock() { return xmoduleLock; }

    // --- module listeners (not owned; no null, no duplicate) ------------------------------------
    void XaddCTLModuleListener (XCTLModuleListener* listener);
    void XremoveCTLModuleListener (XCTLModuleListener* listener);
    int XgetNumCTLModuleListeners() const { return xlisteners.size(); }
    // Tells every listener, the last registered first.
    void XnotifyCTLModuleListeners();

    // --- binding ---------------------------------------------------------------------------------
    // Refused when already bound or when the id is of none of the three
    // kinds; otherwise binds a copy of it (key recomputed) and marks the
    // module modified.
    bool XbindParameter (XDSPParameterID* parameterId);
    bool XhasBinding() const { return xbinding != nullptr; }
    XDSPParameterID* XgetBinding() const { return xbinding.get(); }
    // The binding's DESC_NAME, empty without a binding.
    juce::String XgetBindingName() const;
    // A binding with a non-zero device number takes that device's 64-bit id
    // (0 when the map has none); a generic binding also takes a copy of the
    // device's generic value store when the second map has one.
    void XupdateBindingDevice (const std::map<juce::uint16, juce::uint64>& deviceIds,
                               const std::map<juce::uint16, XDeviceGenericParameterID*>& deviceParameters);
    // A generic binding whose device number is in the map takes the mapped PROTOCOL.
    void XupdateGenericProtocol (const std::map<juce::uint16, int>& protocols);
    // Appends a generic binding's PROTOCOL unless the list holds it.
    void XcollectGenericProtocol (juce::Array<int>& protocols) const;

    juce::uint16 XgetCompiledID() const { return xcompiledId; }

    // A new, empty parameter id of the same kind as the given one, or null
    // for any other kind.
    static std::unique_ptr<XDSPParameterID> XmakeParameterIDOfSameKind (const XDSPParameterID& parameterId);

protected:
    void xsetProcessRequired (bool required);

    std::unique_ptr<XDSPParameterID> xbinding;
    std::atomic<bool> xprocessRequired { false };
    juce::CriticalSection xmoduleLock;
    juce::Array<XCTLModuleListener*> xlisteners;
    juce::uint16 xcompiledId = 0;
};
