#pragma once
#include "core/Juce.h"

// Shows the content in a framework dialog window and returns at once.
//
// The window: the title, the framework's default dialog background (light grey
// 0xffd3d3d3), the content not owned (the caller keeps it and may show it
// again), the platform's title bar, resizable as given but without the corner
// resizer, Escape pressing the close button only when asked, centred on the
// screen, the content keeping the size it was given. It runs modally and deletes itself when dismissed; the content is
// given the keyboard focus.
//
// With a dialog id above 0 the result with which the window ended (the value
// the content ended it with, 0 when it was closed) goes to every receiver of
// dialog results as (dialog id, result); with 0 or less nobody hears of it.
// A null content shows nothing.
void XlaunchDialogWindow (juce::Component* content, const juce::String& title,
                                         bool resizable, bool escapeCloses, int dialogId);
