#pragma once
#include "core/Juce.h"

class XModalDialogResultListener;

// A screen inside a dialog reports its outcome through this.
class XDialogScreenListener
{
public:
    virtual ~XDialogScreenListener() = default;
    virtual void XdialogScreenResult (int result) = 0;
};

// A dialog's button reports through this. Nothing implements it yet.
class XDialogButtonListener
{
public:
    virtual ~XDialogButtonListener() = default;
    virtual void XdialogButtonClicked (int buttonId) = 0;
};

// The base of every application dialog. A dialog's content is shown by the
// window launcher (XlaunchDialogWindow); when the user finishes, the dialog
// ends the nearest enclosing dialog window with its result, which that window
// hands to the global modal-result listeners with the id given at launch.
// Without an enclosing window the dialog calls its own result listeners,
// newest first, with its own dialog id (-1 unless set).
//
// Result codes: go-online Ok 0 / Cancel -1; interface selection the chosen
// item id; start-up new 1 / open 2 / network view 3 / Dante view 4 / exit -1;
// WAN device connect 0 / cancel -1; user selection, user input, page size and
// CAN panel Ok 0 / Cancel 1; About Ok 0.
//
// Dialogs are singletons (XgetInstance of each class) released together by
// XdestroyAllDialogs. Message thread only.
class XBaseDialog : public XDialogScreenListener
{
public:
    // The colours and the button size every dialog of the console uses.
    static constexpr juce::uint32 XBACKGROUND_COLOUR = 0xffd3d3d3;
    static constexpr juce::uint32 XTEXT_COLOUR = 0xff000000;
    static constexpr juce::uint32 XEDITABLE_FIELD_COLOUR = 0xffffffff;
    // A field shown but not editable at the moment.
    static constexpr juce::uint32 XREADONLY_FIELD_COLOUR = 0xffe8e8e8;
    static constexpr int XBUTTON_WIDTH = 70;
    static constexpr int XBUTTON_HEIGHT = 30;

    XBaseDialog() = default;
    ~XBaseDialog() override = default;

    // Does nothing unless a dialog overrides it.
    void XdialogScreenResult (int) override {}

    // The dialog's own result listeners (not owned); each added once.
    void XaddResultListener (XModalDialogResultListener* listener);
    void XremoveResultListener (XModalDialogResultListener* listener);

    void XsetDialogId (int id) { dialogId = id; }
    int XgetDialogId() const { return dialogId; }

    // Calls every result listener, from the last added to the first, with
    // (dialog id, result); a listener may remove itself or others meanwhile.
    void XnotifyResult (int result);

    // The dialog's visible area, what the modal window shows.
    virtual juce::Component* XgetContent() = 0;

    // Ends the nearest dialog window around the content with the result, or,
    // with none, calls XnotifyResult.
    void XfinishDialog (int result);

    // The look-and-feel's standard font height (nominal 18 points, scaled).
    static float XgetStandardFontHeight();
    static float XgetSmallestFontHeight();

private:
    juce::Array<XModalDialogResultListener*> resultListeners;
    int dialogId = -1;

    JUCE_DECLARE_NON_COPYABLE (XBaseDialog)
};
