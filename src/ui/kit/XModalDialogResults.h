#pragma once
#include "core/Juce.h"

// Receivers of the results of dialogs launched with XlaunchDialogWindow.
//
// One process-wide list (message thread only, no lock), empty at start, each
// receiver at most once, not owned: a receiver must be removed before it is
// deleted. Constructing a receiver does not register it. Every receiver gets
// every result and tells its own by the dialog id; the usual pattern is to add
// the receiver, launch the dialog with its id and remove the receiver when the
// matching result arrives.
class XModalDialogResultListener
{
public:
    virtual ~XModalDialogResultListener() = default;
    virtual void XmodalDialogResultCallback (int dialogId, int result) = 0;
};

// Appends the receiver unless it is null or already in the list.
void XaddModalDialogResultListener (XModalDialogResultListener* receiver);

// Removes the receiver; one not in the list is ignored. The list keeps room
// for 16 receivers however many are removed.
void XremoveModalDialogResultListener (XModalDialogResultListener* receiver);

// Calls every receiver with (dialog id, result), the most recently added
// first, each once. A receiver may remove itself or another during its call:
// none is called twice, one removed before its turn is not called, and
// receivers added during the broadcast are not called by it.
void XbroadcastModalDialogResult (int dialogId, int result);
