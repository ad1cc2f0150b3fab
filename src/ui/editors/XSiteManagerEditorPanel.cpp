/*
 * Shares one editor area between the device's web pages, its schedule editor and its third-party
 * control editor, chosen by a row of tabs. XsetSiteManagerEditors() sorts the editors it is handed
 * into pages and the two owned tab editors. XtabSelectionChanged() then installs the matching one,
 * shows or hides the page list and ends in resized(), which fits a tab editor to the visible
 * height. The inherited editor pointer shows what is installed, and several methods compare it
 * with the two owned editors to decide whether one of them is on screen.
 */
#include "ui/editors/XSiteManagerEditorPanel.h"
#include "core/util/XUtility.h"
#include "devices/XHalvorinSMDevice.h"
#include "project/XProjectScheduleContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XControlPanelEditor.h"
#include "ui/editors/XSchedulerEditor.h"
#include "ui/kit/XPanelColours.h"
#include "ui/protocolconfig/XSM3rdPartyControlEditor.h"

namespace
{
    juce::StringArray tabNames()
    {
        juce::StringArray names;
        for (int text : XSiteManagerEditorPanel::XTAB_TEXTS)
            names.add (XgetUIText (text));
        return names;
    }
}

XSiteManagerEditorPanel::XSiteManagerEditorPanel (XBaseTitleBarPanel* parent) : XMultiPageEditorPanel (parent)
{
    // The background is added before the tab bar because both get the same bounds in resized(),
    // and the bar has to lie in front.
    tabBackground.setColour (juce::Label::backgroundColourId, XgetLightPanelColour());
    addAndMakeVisible (tabBackground);
    xsetTopInset (XTAB_HEIGHT);
    tabBar = std::make_unique<XTabSelectionTitleBar> (tabNames(), XgetLightPanelColour());
    tabBar->XaddListener (this);
    addAndMakeVisible (*tabBar);
}

XSiteManagerEditorPanel::~XSiteManagerEditorPanel()
{
    scheduleContainer = nullptr;
    thirdPartyContainer = nullptr;
    // An owned editor that is still installed is detached before its unique_ptr deletes it.
    // Otherwise the base class, whose destructor runs later, would be left with a pointer to a
    // deleted editor.
    if (editor != nullptr && (editor == scheduleEditor.get() || editor == thirdPartyEditor.get()))
        XdetachEditor();
    scheduleEditor.reset();
    thirdPartyEditor.reset();
    tabBar->XremoveListener (this);
    removeChildComponent (tabBar.get());
    tabBar.reset();
    removeChildComponent (&tabBackground);
}

void XSiteManagerEditorPanel::XsetSiteManagerEditors (XBaseEditor* parent, const juce::Array<XBaseObject*>& editors,
                                                      XBaseContainer* container)
{
    // This call takes over the objects in the array whatever the outcome. A null container or one
    // of another type fails the cast, and then they are all deleted, so the caller must not use
    // them afterwards.
    auto* device = dynamic_cast<XHalvorinSMDevice*> (container);
    if (device == nullptr)
    {
        XUtility::XwriteLog (1, "XSiteManagerEditorPanel::XsetSiteManagerEditors. Invalid container object! Abort.");
        for (auto* object : editors)
            delete object;
        return;
    }
    juce::Array<XBaseObject*> pageEditors;
    for (auto* object : editors)
    {
        // The first editor of each tab kind is kept. With two schedule editors in the array, the
        // second finds scheduleEditor filled, falls through to the last branch and is deleted; the
        // same happens when an earlier call filled it.
        if (dynamic_cast<XControlPanelEditor*> (object) != nullptr)
            pageEditors.add (object);
        else if (auto* schedules = dynamic_cast<XSchedulerEditor*> (object); schedules != nullptr && scheduleEditor == nullptr)
            scheduleEditor.reset (schedules);
        else if (auto* controls = dynamic_cast<XSM3rdPartyControlEditor*> (object); controls != nullptr && thirdPartyEditor == nullptr)
            thirdPartyEditor.reset (controls);
        else
            delete object;
    }
    XsetPages (parent, pageEditors, dynamic_cast<XBaseContainer*> (device->XgetWebServerContainer()));
    scheduleContainer = device->XgetScheduleContainer();
    thirdPartyContainer = device->XgetThirdPartyControlContainer();
    if (scheduleEditor == nullptr || thirdPartyEditor == nullptr)
        XUtility::XwriteLog (1, "XSiteManagerEditorPanel::XsetSiteManagerEditors. Not all editors are available! Abort.");
}

// --- tabs ------------------------------------------------------------------------------------------

void XSiteManagerEditorPanel::xshowTabEditor (int tab, XBaseEditor* tabEditor)
{
    currentTab = tab;
    if (tabEditor != nullptr)
        XsetEditor (tabEditor);
    xsetListShown (false);
    xsetLeftInset (0);
    XgetPageList().setVisible (false);
    // Runs after the editor and the insets are set, because resized() looks at the installed
    // editor to decide which one to fit to the panel.
    resized();
}

void XSiteManagerEditorPanel::XtabSelectionChanged (int index, const juce::String&)
{
    // The index is used below to read XLIBRARY_MODES, which has three entries, so only 0 to 2
    // pass; -1 or 3 changes nothing.
    if (! juce::isPositiveAndBelow (index, (int) std::size (XLIBRARY_MODES)))
        return;
    if (index != currentTab)
    {
        if (index == 0)
        {
            // The first tab has no editor of its own: it returns to the page held in currentPage
            // and brings back the list and its inset.
            currentTab = 0;
            XselectPage (currentPage);
            xsetListShown (true);
            xsetLeftInset (xlistInset());
            XgetPageList().setVisible (true);
            resized();
        }
        else
            xshowTabEditor (index, index == 1 ? static_cast<XBaseEditor*> (scheduleEditor.get())
                                              : static_cast<XBaseEditor*> (thirdPartyEditor.get()));
    }
    // Outside the test above on purpose of the flow: choosing the current tab again leaves the
    // editors alone but still sets the library's mode, for example 5 for tab 1.
    XComponentSelectionPanel::XgetInstance()->XsetDisplayMode (XLIBRARY_MODES[index]);
}

void XSiteManagerEditorPanel::XsetMode (int mode, int valueA, int valueB, int valueC)
{
    // Otherwise a tab editor would keep the mode it had when it was last
    // shown (none at first: no drops on it in design mode).
    for (auto* tabEditor : { static_cast<XBaseEditor*> (scheduleEditor.get()), static_cast<XBaseEditor*> (thirdPartyEditor.get()) })
        if (tabEditor != nullptr && tabEditor != editor)
        {
            // Mode 0 is the only one that turns editing on. The installed editor is skipped here
            // and left to the base class call below.
            tabEditor->XsetEditingFlag (mode == 0);
            tabEditor->XsetDisplayMode (mode);
        }
    XMultiPageEditorPanel::XsetMode (mode, valueA, valueB, valueC);
}

void XSiteManagerEditorPanel::resized()
{
    XMultiPageEditorPanel::resized();
    const int t = XgetTitleHeight();
    const int w = getWidth();
    tabBar->setBounds (2, t + 2, w - 4, XTAB_HEIGHT);
    tabBackground.setBounds (2, t + 2, w - 4, XTAB_HEIGHT);
    // The list below the tabs fills what the panel shows of it.
    const int visibleHeight = getHeight() - t - 29;
    if (editor != nullptr && editor == scheduleEditor.get())
    {
        // The minimum is set before the resize so that the resize can take it into account. With a
        // panel height of 600 and a title height of 20, it is 600 - 20 - 29 = 551.
        scheduleEditor->XsetMinimumHeight (visibleHeight);
        scheduleEditor->XresizeToContent();
    }
    else if (editor != nullptr && editor == thirdPartyEditor.get())
    {
        thirdPartyEditor->XsetMinimumHeight (visibleHeight);
        thirdPartyEditor->XresizeToContent();
    }
    // Comes after the tab editor has its new size, so the content is sized from that and the
    // current zoom.
    if (editor != nullptr && (editor == scheduleEditor.get() || editor == thirdPartyEditor.get()))
        xsizeContent (XgetZoom());
}
