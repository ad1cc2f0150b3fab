/*
 * Keeps the display and raw ranges of a bridge block through initialisation, cloning, loading and
 * saving, and gives the derived kinds helpers to take a range from a control and to exchange
 * values with the parameter proxy. The module lock guards the proxy pointer, while the range
 * fields are read and written without it. The proxy is run-time state: neither the clone nor the
 * XML methods here touch it.
 */
#include "controllogic/XCTLIOModuleComponent.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityText.h"
#include "definitions/XParameterDefinition.h"
#include "model/XModelXml.h"
#include "panels/XControlBaseComponent.h"
#include "proxies/XDSPProxy.h"
#include <charconv>
#include <cmath>

namespace
{
    using BaseCTLIOModuleComponent = XCTLCompilableComponent;

    // The framework's text of the number when it reads back as the same
    // number, else the shortest text that does (its six significant digits
    // would turn the unset 2147483647 into 2147480000 on the next load).
    juce::String doubleText (double value)
    {
        const juce::String text (value);
        // NaN never equals itself, so without the finite test it would fail the read-back and go
        // on to the second conversion.
        if (! std::isfinite (value) || XUtilityText::XreadLeadingDouble (text) == value)
            return text;
        // The shortest form of a double that reads back exactly needs at most 24 characters, so
        // the conversion cannot run out of room.
        char buffer[64];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
        // to_chars writes no terminating zero, so the length has to come from the returned end
        // pointer.
        return juce::String (buffer, (size_t) (result.ptr - buffer));
    }

    double readDouble (const juce::XmlElement& element, const char* name, double defaultValue)
    {
        if (! element.hasAttribute (name))
            return defaultValue;
        const auto text = element.getStringAttribute (name).trim();
        // A blank attribute counts as missing: UI_MAX="" gives the unset maximum and is not parsed
        // as a number.
        return text.isEmpty() ? defaultValue : XUtilityText::XreadLeadingDouble (text);
    }
}

void XCTLIOModuleComponent::XobjectInitialize()
{
    {
        // The inner scope releases the lock before the base initialisation runs.
        const juce::ScopedLock lock (xmoduleLock);
        xproxy = nullptr;
    }
    xdspMax = XUNSET_MAX;
    xdspMin = XUNSET_MIN;
    xuiMax = XUNSET_MAX;
    xuiMin = XUNSET_MIN;
    xuiStep = XUNSET_MAX;
    BaseCTLIOModuleComponent::XobjectInitialize();
}

void XCTLIOModuleComponent::XobjectClone (XBaseObject* target, bool deep)
{
    BaseCTLIOModuleComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XCTLIOModuleComponent*> (target);
    // The base part has already been copied by now; a target of another class is only logged, not
    // restored.
    if (other == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XCTLIOModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->XsetRanges (xuiMax, xuiMin, xuiStep, xdspMax, xdspMin);
}

bool XCTLIOModuleComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! BaseCTLIOModuleComponent::XloadXMLAttribute (element))
        return false;
    xuiMax = readDouble (element, "UI_MAX", XUNSET_MAX);
    xuiMin = readDouble (element, "UI_MIN", XUNSET_MIN);
    xuiStep = readDouble (element, "UI_STEP", XUNSET_MAX);
    xdspMax = XModelXml::XreadInt (element, "DSP_MAX", XUNSET_MAX);
    xdspMin = XModelXml::XreadInt (element, "DSP_MIN", XUNSET_MIN);
    return true;
}

bool XCTLIOModuleComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return BaseCTLIOModuleComponent::XwriteXMLAttributes (out, optionValue, optionFlag)
        && XModelXml::XwriteAttribute (out, "UI_MAX", doubleText (xuiMax))
        && XModelXml::XwriteAttribute (out, "UI_MIN", doubleText (xuiMin))
        && XModelXml::XwriteAttribute (out, "UI_STEP", doubleText (xuiStep))
        && XModelXml::XwriteAttribute (out, "DSP_MAX", xdspMax)
        && XModelXml::XwriteAttribute (out, "DSP_MIN", xdspMin);
}

bool XCTLIOModuleComponent::XisControlCompatible (XControlBaseComponent* control)
{
    return control != nullptr;
}

bool XCTLIOModuleComponent::XsetRangesFromControl (XControlBaseComponent* control)
{
    return control != nullptr;
}

void XCTLIOModuleComponent::XsetParameterProxy (XDSPProxy* proxy)
{
    // A step that holds the module lock on another thread delays the change, so the pointer is not
    // swapped in the middle of it.
    const juce::ScopedLock lock (xmoduleLock);
    xproxy = proxy;
}

XDSPProxy* XCTLIOModuleComponent::XgetParameterProxy() const
{
    // Covers the read of the pointer alone. A caller that must keep the proxy from being replaced
    // while using it holds the module lock around the whole use.
    const juce::ScopedLock lock (xmoduleLock);
    return xproxy;
}

void XCTLIOModuleComponent::XsetRanges (double uiMax, double uiMin, double uiStep, int dspMax, int dspMin)
{
    xuiMax = uiMax;
    xuiMin = uiMin;
    xuiStep = uiStep;
    xdspMax = dspMax;
    xdspMin = dspMin;
}

XCTLIOModuleComponent::XControlRange XCTLIOModuleComponent::xeffectiveRange (XControlBaseComponent& control)
{
    // Without a cached definition the control's own numbers stand as they are.
    XControlRange range { control.XgetMax(), control.XgetMin(), control.XgetStep() };
    if (auto* definition = control.XgetDefinitionCache())
    {
        // Takes the overlap of both ranges: a definition of 0 to 100 and a control of -10 to 50
        // give 0 to 50.
        range.max = juce::jmin (definition->XgetMax(), control.XgetMax());
        range.min = juce::jmax (definition->XgetMin(), control.XgetMin());
        const int step = control.XgetStep();
        // With a definition step of 5, a control step of 10 is kept, while 2 or an unset step
        // gives 5.
        range.step = (step < XControlBaseComponent::XUNSET_STEP && step >= definition->XgetStep()) ? step
                                                                                                     : definition->XgetStep();
    }
    return range;
}

juce::var XCTLIOModuleComponent::xreadProxyValue (XDSPProxy& proxy)
{
    // The void result lets a caller tell "no value yet" from a real value of 0.
    if (! proxy.XisReady())
        return {};
    return proxy.XcopyValue();
}

void XCTLIOModuleComponent::xwriteToProxy (XDSPProxy& proxy, const juce::var& value)
{
    // A value that arrives while the proxy is offline is dropped here, not kept for later.
    if (proxy.XisOnline())
        proxy.XupdateNetwork (value, false);
}
