#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <type_traits>
#include <vector>

// What the converting kinds share that turn each input channel into the
// output of the same channel: per channel an input key, an output key and the
// last input kept (a number, a logic state as 0 / 1, or a byte stream), the
// step loop over the channels due, and the parameter writes of the channels.
//
// Parameter 0 is the channel's last input, 1 its output (a write only asks
// for a step), 2 up to the kind's count its module-wide settings; writes
// outside these are refused. Everything runs under the module lock.
template <typename Last>
class XCTLChannelConverterComponent : public XCTLCompilableComponent
{
    static_assert (std::is_same_v<Last, double> || std::is_same_v<Last, juce::uint8>
                   || std::is_same_v<Last, juce::MemoryBlock>);

protected:
    using V = XCTLRuntimeValues;

    // Under the module lock: the keys of `count` channels and their last
    // inputs, read from the reported values or at their start value.
    void XsetUpChannels (int count, bool lastFromReported)
    {
        xinputKeys = V::XchannelKeys (*this, count, 0);
        xoutputKeys = V::XchannelKeys (*this, count, 1);
        xlastInputs.clear();
        for (int i = 0; i < count; ++i)
            xlastInputs.push_back (lastFromReported ? storedLast (i) : Last {});
    }

    // Under the module lock.
    void XclearChannels()
    {
        xinputKeys.clear();
        xoutputKeys.clear();
        xlastInputs.clear();
    }

    // One step: `convert (step, channel, inputBuffer)` runs for each channel
    // whose input is due, in channel order; returning false ends the step
    // there. Clears the module's step request afterwards.
    template <typename Convert>
    void XconvertChannels (ValueTable& values, FlagTable& valid, FlagTable& updated, KeyList& changedKeys,
                           juce::StringArray& changedValues, Convert&& convert)
    {
        const juce::ScopedLock lock (xmoduleLock);
        V::XStep step (values, valid, updated, changedKeys, changedValues);
        const bool required = xprocessRequired.load();
        for (size_t i = 0; i < xlastInputs.size(); ++i)
        {
            const int in = V::XStep::XinputBuffer (*this, (int) i);
            if (! step.XisDue (in, required))
                continue;
            if (! convert (step, i, in))
                break;
        }
        xsetProcessRequired (false);
    }

    // The channel's output: the value to its buffer, the text under its key.
    void XemitChannel (V::XStep& step, size_t channel, juce::var value, const juce::String& text)
    {
        step.Xemit (V::XStep::XoutputBuffer (*this, (int) channel), std::move (value), xoutputKeys[channel], text);
    }

    // A parameter write: the channel's parameters here, the module-wide ones
    // 2 .. 1 + `settingCount` through `writeSetting (parameterId, value)`
    // once the channel is accepted. An accepted write asks for a step.
    template <typename WriteSetting>
    void XwriteParameter (juce::uint8 channel, juce::uint8 parameterId, const juce::String& value, int settingCount,
                          WriteSetting&& writeSetting)
    {
        const juce::ScopedLock lock (xmoduleLock);
        if (parameterId <= 1)
        {
            if (! V::XacceptsChannel (channel, (int) xlastInputs.size(), true))
                return;
            if (parameterId == 0)
                xlastInputs[channel] = readLast (value);
        }
        else if (parameterId <= 1 + settingCount)
        {
            if (! V::XacceptsChannel (channel, XgetNumberOfInputs(), false))
                return;
            writeSetting (parameterId, value);
        }
        else
        {
            return;
        }
        xsetProcessRequired (true);
    }

    std::vector<juce::String> xinputKeys, xoutputKeys;
    std::vector<Last> xlastInputs;

private:
    Last storedLast (int channel) const
    {
        if constexpr (std::is_same_v<Last, double>)
            return V::XstoredDouble (*this, V::XREPORTED, channel, 0);
        else if constexpr (std::is_same_v<Last, juce::uint8>)
            return V::XstoredBool (*this, V::XREPORTED, channel, 0) ? 1 : 0;
        else
            return V::XstoredBytes (*this, V::XREPORTED, channel, 0);
    }

    static Last readLast (const juce::String& value)
    {
        if constexpr (std::is_same_v<Last, double>)
            return V::XreadDouble (value);
        else if constexpr (std::is_same_v<Last, juce::uint8>)
            return V::XreadBool (value) ? 1 : 0;
        else
            return V::XreadBytes (value);
    }
};
