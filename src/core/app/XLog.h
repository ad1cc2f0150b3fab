#pragma once
#include "core/Juce.h"

// The process-wide diagnostic log ("DorvanSystem.log" in the data folder).
// Reached as XUtility::XwriteLog and friends.
struct XUtilityLog
{
    enum XLogLevel
    {
        XLOG_NONE = 0,
        XLOG_ERROR = 1,
        XLOG_WARNING = 2,
        XLOG_INFO = 3,
        XLOG_DEBUG = 4,
        XLOG_TUNING = 5
    };

    // Writes one line at the level when the threshold and the log-to-file
    // setting allow it. Levels outside 0..5 are ignored.
    static void XwriteLog (int level, const char* text);
    static void XwriteLogString (int level, const juce::String& text);

    // "%4d-%02d-%02d %02d:%02d:%02d.%03d" of the current local time.
    static juce::String XgetLogTimeString();

    // Creates the log file object at the first call of a run at which logging
    // to file is on: the previous run's file is deleted and an empty one made.
    static void XopenLogFile();

    // The threshold: a line of level L is written when L <= threshold and the
    // threshold is not 5. 1 at process start; never saved.
    static int XgetLogThreshold();
    static void XsetLogThreshold (int threshold);

    // Maps a chooser item id of the debug preferences (0..5) to a threshold
    // through the table 0, 0, 1, 2, 3, 4.
    static int XlogThresholdForChooserId (int itemId);
    // The chooser id pre-selected for a threshold: the first entry whose
    // threshold is not smaller than it.
    static int XlogChooserIdForThreshold (int threshold);
    // The five chooser entry texts, ids 1 to 5.
    static const juce::StringArray& XgetLogChooserTexts();

    // The seven-character level name ("ERROR  " ...), empty outside 0..5.
    static juce::String XgetLogLevelName (int level);

    // The log file path: the data folder, "/" and "DorvanSystem.log".
    static juce::File XgetLogFile();

    // For tests: forget the file object as if a new run had started.
    static void XresetLogForNewRun();
};
