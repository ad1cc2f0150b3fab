#pragma once
#include "core/Juce.h"

// The three seven-language text tables (UI texts, messages, device messages)
// and their lookups. Language index: 0 English, 1 Simplified Chinese,
// 2 Traditional Chinese, 3 German, 4 Italian, 5 French, 6 Spanish.

constexpr int XNUM_LANGUAGES = 7;
constexpr int XNUM_UI_TEXTS = 991;
constexpr int XNUM_MESSAGE_TEXTS = 497;
constexpr int XNUM_DEVICE_MESSAGE_TEXTS = 231;

// Lookups: the cell of the current language, the English cell when that one is
// empty, the table's fallback text for an id outside the table.
const juce::String& XgetUIText (int textId);
const juce::String& XgetMessageText (int textId);
const juce::String& XgetDeviceMessageText (int textId);

// Each table reads only its own index; the settings set the three together.
// Any value is stored; a lookup reads one outside 0..6 as English.
void XsetUITextLanguage (int languageIndex);
void XsetMessageTextLanguage (int languageIndex);
void XsetDeviceMessageTextLanguage (int languageIndex);

int XgetUITextLanguage();
int XgetMessageTextLanguage();
int XgetDeviceMessageTextLanguage();

// The cell itself (no fallback), for checks of the tables; empty outside them.
const juce::String& XgetUITextCell (int textId, int languageIndex);
const juce::String& XgetMessageTextCell (int textId, int languageIndex);
const juce::String& XgetDeviceMessageTextCell (int textId, int languageIndex);

// "English", "Simplify Chinese", ... in index order; not localised.
const juce::StringArray& XgetLanguageNames();

// Preferred font faces per language, three candidates each, first preferred.
struct XPreferredFont
{
    const char* faceName;
    int sizeLevel;
};
// Application look-and-feel: [language][candidate], each with size level 2.
const XPreferredFont (&XgetApplicationPreferredFonts())[XNUM_LANGUAGES][3];
// Touch-panel look-and-feel: names only.
const char* const (&XgetTouchPanelPreferredFonts())[XNUM_LANGUAGES][3];

// The candidate (0..2) of the language's row that the look-and-feel takes: the
// first whose name is among the installed faces, letter for letter and with
// case; -1 when none is installed. A language outside 0..6 uses the English row.
int XpickApplicationFontCandidate (int languageIndex, const juce::StringArray& installedFaces);
int XpickTouchPanelFontCandidate (int languageIndex, const juce::StringArray& installedFaces);
