#include "controllogic/XCTLIOModuleComponent.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityText.h"
#include "definitions/XParameterDefinition.h"
#include "model/XModelXml.h"
#include "panels/XControlBaseComponent.h"
#include "proxies/XDSPProxy.h"

namespace
{
    using Base = XCTLCompilableComponent;

    double readDouble (const juce::XmlElement& element, const char* name, double defaultValue)
    {
        if (! element.hasAttribute (name))
            return defaultValue;
        const auto text = element.getStringAttribute (name).trim();
        return text.isEmpty() ? defaultValue : XUtilityText::XreadLeadingDouble (text);
    }
}

void XCTLIOModuleComponent::XobjectInitialize()
{
    {
        const juce::ScopedLock lock (xmoduleLock);
        xproxy = nullptr;
    }
    xdspMax = XUNSET_MAX;
    xdspMin = XUNSET_MIN;
    xuiMax = XUNSET_MAX;
    xuiMin = XUNSET_MIN;
    xuiStep = XUNSET_MAX;
    Base::XobjectInitialize();
}

void XCTLIOModuleComponent::XobjectClone (XBaseObject* target, bool deep)
{
    Base::XobjectClone (target, deep);
    auto* other = dynamic_cast<XCTLIOModuleComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XCTLIOModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->XsetRanges (xuiMax, xuiMin, xuiStep, xdspMax, xdspMin);
}

bool XCTLIOModuleComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! Base::XloadXMLAttribute (element))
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
    return Base::XwriteXMLAttributes (out, optionValue, optionFlag)
        && XModelXml::XwriteAttribute (out, "UI_MAX", juce::String (xuiMax))
        && XModelXml::XwriteAttribute (out, "UI_MIN", juce::String (xuiMin))
        && XModelXml::XwriteAttribute (out, "UI_STEP", juce::String (xuiStep))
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
    const juce::ScopedLock lock (xmoduleLock);
    xproxy = proxy;
}

XDSPProxy* XCTLIOModuleComponent::XgetParameterProxy() const
{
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
    XControlRange range { control.XgetMax(), control.XgetMin(), control.XgetStep() };
    if (auto* definition = control.XgetDefinitionCache())
    {
        range.max = juce::jmin (definition->XgetMax(), control.XgetMax());
        range.min = juce::jmax (definition->XgetMin(), control.XgetMin());
        const int step = control.XgetStep();
        range.step = (step < XControlBaseComponent::XUNSET_STEP && step >= definition->XgetStep()) ? step
                                                                                                     : definition->XgetStep();
    }
    return range;
}

juce::var XCTLIOModuleComponent::xreadProxyValue (XDSPProxy& proxy)
{
    if (! proxy.XisReady())
        return {};
    return proxy.XcopyValue();
}

void XCTLIOModuleComponent::xwriteToProxy (XDSPProxy& proxy, const juce::var& value)
{
    if (proxy.XisOnline())
        proxy.XupdateNetwork (value, false);
}
