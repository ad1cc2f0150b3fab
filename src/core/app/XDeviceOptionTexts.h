#pragma once
#include "core/Juce.h"

// Fixed, untranslated texts of device setting choices, addressed by row index.
// The setup screens list the rows in table order, skipping empty rows, with the
// item id equal to the row index plus 1.

extern const juce::StringArray XSAMPLE_RATE_TEXTS;         // index 0..2: 48, 96, 192 kHz
extern const juce::StringArray XBLUETOOTH_PROFILE_TEXTS;
extern const juce::StringArray XBLUETOOTH_PAIRING_TEXTS;
extern const juce::StringArray XUSB_AUDIO_MODE_TEXTS;
extern const juce::String XECHO_CANCELLATION_KEYWORD;      // "AEC"
