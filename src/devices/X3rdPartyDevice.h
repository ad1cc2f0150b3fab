#pragma once
#include "devices/XDorvanBaseDevice.h"

// A device of another maker controlled through a 3rd-party control
// definition (THIRD_PARTY_DEVICE; definition id 701005): a card-based
// project device of 250 by 120 with its own element name.
class X3rdPartyDevice : public XDorvanBaseDevice
{
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 120;

    explicit X3rdPartyDevice (XPhysicalDevice* physicalDevice = nullptr);

    // "\n<THIRD_PARTY_DEVICE", the card-based element, "\n</THIRD_PARTY_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
};
