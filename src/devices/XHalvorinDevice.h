#pragma once
#include "devices/XDorvanBaseDevice.h"

// The card-based project device of the older family, from which its panel
// devices, site master and DSP processor derive (and the main family's DSP
// device). It is the card-based device (XDorvanBaseDevice) with a size of
// 250 by 120 and its maker's name; each subclass writes its own element name
// around the card-based element. Never made on its own.
class XHalvorinDevice : public XDorvanBaseDevice
{
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 120;

    explicit XHalvorinDevice (XPhysicalDevice* physicalDevice = nullptr);

    // MANUFACTURER of the device definition; "Bernow" without one.
    juce::String XgetManufacturerName() override;
};
