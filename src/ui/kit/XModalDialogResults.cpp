/*
 * Keeps raw receiver pointers in one shared list and passes each dialog result along it from the
 * last entry to the first.
 */
#include "ui/kit/XModalDialogResults.h"
#include "core/constants/XCharacterConstants.h"
#include "core/util/XListenerWalk.h"

namespace
{
    constexpr int minimumRoom = 16;
}

void XaddModalDialogResultListener (XModalDialogResultListener* receiver)
{
    if (receiver != nullptr)
        XgetModalDialogResultListeners().addIfNotAlreadyThere (receiver);
}

void XremoveModalDialogResultListener (XModalDialogResultListener* receiver)
{
    auto& list = XgetModalDialogResultListeners();
    list.removeFirstMatchingValue (receiver);
    // A juce::Array may give back storage when it shrinks; this asks for the minimum room again
    // after each removal.
    list.ensureStorageAllocated (minimumRoom);
}

void XbroadcastModalDialogResult (int dialogId, int result)
{
    XcallLastToFirst (XgetModalDialogResultListeners(), [dialogId, result] (XModalDialogResultListener* receiver)
                      { receiver->XmodalDialogResultCallback (dialogId, result); });
}
