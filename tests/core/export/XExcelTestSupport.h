#pragma once
#include "core/Juce.h"
#include <map>
#include <utility>
#include <vector>

// Looks into a written workbook from outside: the archive test of unzip, the
// XML check of xmllint, and the cells as the Python spreadsheet reader sees them.
namespace morixtest::xlsx
{
    struct ToolResult
    {
        bool started = false;
        int exitCode = -1;
        juce::String output;
    };

    // Runs a command and collects its standard output and error; waits at most
    // the given time (the small tools answer in well under a second).
    ToolResult run (const juce::StringArray& command, int timeoutMs = 60000);

    // "unzip -t" on the archive.
    ToolResult unzipTest (const juce::File& workbook);

    // Unpacks the workbook into the folder and runs "xmllint --noout" on every
    // XML part (xml, rels, vml); empty when all pass, else the failures.
    juce::String xmlFailures (const juce::File& workbook, const juce::File& folder);

    // A part of the archive as it is stored (empty when missing); binary parts too.
    juce::MemoryBlock entryBytes (const juce::File& workbook, const juce::String& entryName);

    // A part of the archive as text (empty when missing).
    juce::String entryText (const juce::File& workbook, const juce::String& entryName);

    // The stored dimension of a worksheet part, e.g. "A1:G12".
    juce::String dimensionOf (const juce::String& sheetXml);

    struct Cell
    {
        juce::var value;     // a string or an integer
        juce::String type;   // "s" text, "n" number
    };

    struct Sheet
    {
        std::map<juce::String, Cell> cells;  // by reference, e.g. "B7"
        int maxRow = 0;
        int maxColumn = 0;
    };

    struct Workbook
    {
        bool loaded = false;
        juce::String error;
        juce::StringArray sheetNames;
        std::map<juce::String, Sheet> sheets;
    };

    // The workbook as openpyxl reads it (/usr/bin/python3).
    Workbook readWithOpenpyxl (const juce::File& workbook);

    // The page layout as openpyxl reads it, as parsed JSON: "active" (the sheet
    // the workbook opens on) and per sheet in "sheets": "widths" (column letter
    // to width), "heights" (row to height), "defaultHeight", "orientation",
    // "paperSize", "fitToPage", "fitToWidth", "fitToHeight", "view",
    // "headerLeft", "headerCenter", "headerCenterSize", "headerCenterFont",
    // "styles" (cell to [bold, underline, size, fill colour]). Void on failure,
    // with the reason in 'error'.
    juce::var readLayoutWithOpenpyxl (const juce::File& workbook, juce::String& error);

    // The text of a cell, or "<missing>".
    juce::String text (const Sheet& sheet, const juce::String& ref);

    // --- setting up exports -----------------------------------------------------------
    // Points the data folder at <test home>/data and writes ERROR lines to the
    // log file there.
    juce::File useTestDataFolder();
    // Turns the log file off again.
    void stopLogging();
    // The log file's text so far.
    juce::String logText();

    // A zip archive of the (name, text) entries.
    juce::MemoryBlock makeZip (const std::vector<std::pair<juce::String, juce::String>>& entries);
    // The text parts of an embedded template (pictures left out), to be changed
    // and packed again with makeZip. Drops any resource override first.
    std::vector<std::pair<juce::String, juce::String>> templateEntries (const juce::String& resourceName);
    // Serves the bytes under the resource name for the rest of the test.
    void overrideResource (const juce::String& resourceName, const juce::MemoryBlock& bytes);
}
