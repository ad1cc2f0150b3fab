#pragma once
#include "devices/XHalvorinDevice.h"

// The intermediate class of the main family's card-based devices, from
// which the DSP processor (and its wall-panel IO unit) derive. It has no
// fields: its element, attributes and children are those of the card-based
// device. Never made on its own; views, editors and setup screens test an
// object for this class to recognise a card-based device of the main family.
class XDorvanDevice : public XHalvorinDevice
{
public:
    using XHalvorinDevice::XHalvorinDevice;
};
