#pragma once
#include "controllogic/XCTLCompilableComponent.h"

class XControlBaseComponent;
class XDSPProxy;

// The base of the IO-bridge blocks (logic, numeric and binary), which carry
// a value between the schematic and the device parameter they are bound to:
// input point 0 ("Control") is written to the parameter, output point 0
// ("Read") gives its value back. At run time they are stepped at every cycle.
//
// The range maps display units (UI_MAX, UI_MIN, UI_STEP, doubles) onto raw
// device values (DSP_MAX, DSP_MIN); unset values are 2147483647 and
// -2147483647 (not -2147483648). They are written after the frame's
// attributes in the order UI_MAX, UI_MIN, UI_STEP, DSP_MAX, DSP_MIN.
//
// When a panel control is dropped on the control-logic editor, the editor
// makes the bridge kind that suits the control, copies the control's range
// with XsetRangesFromControl and, when that agrees, binds the bridge to a
// copy of the control's parameter id (XbindParameter).
//
// The parameter proxy is the engine's: not owned, never saved, null in the
// application. The steps copy its value under the proxy's own lock, which is
// held for the copy alone (always taken inside the module lock, never the
// other way round).
class XCTLIOModuleComponent : public XCTLCompilableComponent
{
public:
    static constexpr int XUNSET_MAX = 2147483647;
    static constexpr int XUNSET_MIN = -2147483647;

    // Proxy null, ranges unset, then the compilable initialisation.
    void XobjectInitialize() override;
    // The compilable clone, then the five range fields (another class: a line).
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    bool XisProcessRequired (const FlagTable&) override { return true; }

    // Whether the control suits this kind (base: any control).
    virtual bool XisControlCompatible (XControlBaseComponent* control);
    // Takes the control's range for this kind; false refuses the control
    // (base: sets nothing, true for any control).
    virtual bool XsetRangesFromControl (XControlBaseComponent* control);

    void XsetParameterProxy (XDSPProxy* proxy);
    XDSPProxy* XgetParameterProxy() const;

    double XgetUIMax() const { return xuiMax; }
    double XgetUIMin() const { return xuiMin; }
    double XgetUIStep() const { return xuiStep; }
    int XgetDSPMax() const { return xdspMax; }
    int XgetDSPMin() const { return xdspMin; }
    void XsetRanges (double uiMax, double uiMin, double uiStep, int dspMax, int dspMin);

protected:
    // The control's range as the bridge takes it: MAX' and MIN' within the
    // parameter definition's limits, STEP' the control's step unless unset
    // or finer than the definition's.
    struct XControlRange
    {
        int max, min, step;
    };
    static XControlRange xeffectiveRange (XControlBaseComponent& control);
    // The proxy's value, copied under its lock; void when the proxy holds no
    // device value yet.
    static juce::var xreadProxyValue (XDSPProxy& proxy);
    // XupdateNetwork (not forced) when the proxy is online.
    static void xwriteToProxy (XDSPProxy& proxy, const juce::var& value);

    XDSPProxy* xproxy = nullptr;
    int xdspMax = XUNSET_MAX;
    int xdspMin = XUNSET_MIN;
    double xuiMax = XUNSET_MAX;
    double xuiMin = XUNSET_MIN;
    double xuiStep = XUNSET_MAX;
};
