#pragma once
#include "core/Juce.h"

// Edition identity: one build can present itself as one of nine editions. The
// process-wide edition index selects the entry of every per-edition table.
// Reached as XUtility::...
struct XUtilityEdition
{
    static constexpr int kNumEditions = 9;
    // What XgetEditionIndexOfName returns for a name the table does not hold.
    static constexpr int kUnknownEdition = 9;
    // The edition this system runs; the console sets it at start-up.
    static constexpr int kThisEdition = 8;

    // Rows of the edition text table.
    enum XEditionTextRow
    {
        XEDITION_TEXT_CONTROL_APP_TITLE = 0,
        XEDITION_TEXT_ABOUT_NOTICE = 1,
        XEDITION_TEXT_APP_TITLE = 2,
        XEDITION_TEXT_UNUSED = 3,
        XEDITION_TEXT_NUM_ROWS = 4
    };

    // 0 at process start. Indices outside 0..8 are ignored by the setter.
    static int XgetEditionIndex();
    static void XsetEditionIndex (int editionIndex);

    // Index of the first edition name equal to the name (case counts), or 9.
    static int XgetEditionIndexOfName (const juce::String& name);

    // The entries of the current edition.
    static juce::String XgetEditionName();
    static juce::String XgetEditionLogoName();
    static juce::String XgetEditionText (int row);   // empty for a row outside 0..3
    static juce::String XgetRecoveryMenuName();

    // Help base address of the edition followed by its help file name for the
    // settings' current language; empty for an edition outside 0..8.
    static juce::String XgetHelpFileURL (int editionIndex);

    // Whether the general preferences offer the region (0..7, the settings'
    // region list) for the edition; false outside the table.
    static bool XisRegionOfferedByEdition (int editionIndex, int region);
};
