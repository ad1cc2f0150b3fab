#include "ui/kit/XModalDialogResults.h"
#include "core/constants/XCharacterConstants.h"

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
    list.ensureStorageAllocated (minimumRoom);
}

void XbroadcastModalDialogResult (int dialogId, int result)
{
    auto& list = XgetModalDialogResultListeners();
    // From the top down: a receiver removing itself moves only those above it,
    // which were called already; receivers added meanwhile land above too.
    for (int i = list.size(); --i >= 0;)
        if (i < list.size())
            list.getUnchecked (i)->XmodalDialogResultCallback (dialogId, result);
}
