/*
 * Compares the device option text tables with their expected rows, so a changed word, row or order
 * fails.
 */
#include "core/app/XDeviceOptionTexts.h"
#include <gtest/gtest.h>

TEST (XDeviceOptionTexts, tables_verbatim_in_row_order)
{
    // The table is held by reference to the shared array, while the expected rows are the case's
    // own copy; equality covers row count, order and letter case.
    struct Case { const juce::StringArray& table; juce::StringArray rows; };
    const Case cases[] = {
        { XSAMPLE_RATE_TEXTS, { "48KHz", "96KHz", "192KHz" } },
        { XBLUETOOTH_PROFILE_TEXTS, { "HFP", "A2DP + AVRCP", "HFP + A2DP + AVRCP" } },
        { XBLUETOOTH_PAIRING_TEXTS, { "Manual - Always require pairing button press",
                                      "Reconnect - Allow reconnection from host device" } },
        { XUSB_AUDIO_MODE_TEXTS, { "Speakerphone: Disable Computer AEC", "Speakerphone: Enabled Computer AEC",
                                   "Line In/Out" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.table, c.rows);
    EXPECT_EQ (XECHO_CANCELLATION_KEYWORD, "AEC");
}
