/*
 * Sets up and clears the per-input state shared by blocks that read several byte streams and write
 * one output.
 */
#include "controllogic/modules/XCTLByteInputsComponent.h"

namespace
{
    using V = XCTLRuntimeValues;
}

void XCTLByteInputsComponent::XinitializeProcessControl()
{
    // This virtual call runs the derived block's release, so its extra state is dropped too; that
    // release is expected to call XclearInputs under the lock.
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = juce::jmax (0, XgetNumberOfInputs());
    xlastInputs.resize ((size_t) n);
    xinKeys = V::XchannelKeys (*this, n, 0);
    xoutKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xsetProcessRequired (true);
}

void XCTLByteInputsComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8,
                                                         const juce::String&)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (V::XacceptsChannel (channel, (int) xlastInputs.size(), false))
        xsetProcessRequired (true);
}

void XCTLByteInputsComponent::XclearInputs()
{
    xinKeys.clear();
    xoutKey = {};
    xlastInputs.clear();
}
