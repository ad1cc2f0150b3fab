/*
 * Defines the choice texts whose position is their meaning, so inserting or reordering a row
 * shifts the later item ids: "96KHz" is index 1, hence id 2.
 */
#include "core/app/XDeviceOptionTexts.h"

const juce::StringArray XSAMPLE_RATE_TEXTS { "48KHz", "96KHz", "192KHz" };

const juce::StringArray XBLUETOOTH_PROFILE_TEXTS { "HFP", "A2DP + AVRCP", "HFP + A2DP + AVRCP" };

const juce::StringArray XBLUETOOTH_PAIRING_TEXTS {
    "Manual - Always require pairing button press",
    "Reconnect - Allow reconnection from host device"
};

const juce::StringArray XUSB_AUDIO_MODE_TEXTS {
    "Speakerphone: Disable Computer AEC",
    "Speakerphone: Enabled Computer AEC",
    "Line In/Out"
};

const juce::String XECHO_CANCELLATION_KEYWORD ("AEC");
