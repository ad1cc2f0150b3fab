/*
 * Shows a dialog's content in a window, performs one user action on it and hands back the global
 * result reported for its id. A local listener drops results of other ids, and the message loop
 * runs between the steps so that the window can open, the result can arrive and the modal state
 * can end.
 */
#pragma once
#include "support/TestMessageLoop.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"
#include <functional>

namespace dialogtest
{
    // Launches the content as the console does, with the id, and waits for the
    // global result of that id after the action.
    struct LaunchedResult
    {
        bool arrived = false;
        int result = 0;
    };

    inline LaunchedResult launchAndAct (juce::Component* content, int dialogId, const std::function<void()>& act)
    {
        struct Listener : XModalDialogResultListener
        {
            void XmodalDialogResultCallback (int id, int r) override
            {
                if (id != wanted)
                    return;
                got.arrived = true;
                got.result = r;
                XremoveModalDialogResultListener (this);
            }
            int wanted = 0;
            LaunchedResult got;
        } listener;
        listener.wanted = dialogId;
        XaddModalDialogResultListener (&listener);
        XlaunchDialogWindow (content, "Test", false, true, dialogId);
        morixtest::runMessageLoopFor (20);
        act();
        morixtest::runMessageLoopUntil ([&] { return listener.got.arrived; }, 2000);
        // The listener lives on the stack, so it must leave the global list before the return,
        // also when the wait ran out.
        XremoveModalDialogResultListener (&listener);
        morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
        return listener.got;
    }
}
