/*
 * Shows one row per device of the go-online lists and turns clicks into edits of those lists.
 * XsetGoOnlineData takes the lists and the skip-Dante flag and builds the rows; a rule chosen by
 * row kind then sets each box, remark and backup text. A click writes the load and connect flags
 * straight into the caller's lists, and the same rule refreshes the row from them, so the lists
 * and not the boxes hold the state. XapplySelection saves the skip-Dante choice and lets go of
 * rows and lists. Row i on the screen is index i in the lists.
 */
#include "ui/app/XConsoleGoOnlineScreen.h"
#include "core/app/XSystemSettings.h"
#include "model/XComponentPrompts.h"
#include "project/XGoOnlineLists.h"
#include "text/XLocalisedText.h"
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XFontSizes.h"

namespace
{
    // The first screen made registers itself here, and only that one clears the pointer again. It
    // is not an owner.
    XConsoleGoOnlineScreen* instanceConsoleGoOnlineScreen = nullptr;

    juce::Font standardFont() { return juce::Font (XFontSizes::XgetFontSizes().height18); }
    juce::Font smallFont() { return juce::Font (XFontSizes::XgetFontSizes().height15); }

    // Grows the array first, because juce::Array::set appends when the index is past the end. With
    // one flag stored and row 3, set alone would write index 1; after the resize to 4, the new
    // flags are false and index 3 gets the value.
    void setFlag (juce::Array<bool>& flags, int row, bool value)
    {
        if (row < 0)
            return;
        if (flags.size() <= row)
            flags.resize (row + 1);
        flags.set (row, value);
    }

    // The parent does not take ownership, so the caller must keep the label alive for as long as
    // it is shown.
    void place (juce::Component& parent, juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds,
                juce::Justification justification, juce::uint32 colour, const juce::Font& font)
    {
        label.setText (text, juce::dontSendNotification);
        label.setBounds (bounds);
        label.setJustificationType (justification);
        label.setColour (juce::Label::textColourId, juce::Colour (colour));
        label.setFont (font);
        parent.addAndMakeVisible (label);
    }
}

XConsoleGoOnlineScreen::XConsoleGoOnlineScreen()
{
    setName ("GoOnlineScreen");
    if (instanceConsoleGoOnlineScreen == nullptr)
        instanceConsoleGoOnlineScreen = this;

    place (*this, instructionLabel, XgetMessageText (287), { 50, 10, 750, 55 }, juce::Justification::centred,
           XBaseDialog::XTEXT_COLOUR, standardFont());
    place (*this, danteHintLabel, XgetMessageText (410), { 50, 75, 750, 20 }, juce::Justification::centred, XGREY,
           standardFont());
    place (*this, skipDanteCaption, XgetUIText (850), { 50, 100, 720, 20 }, juce::Justification::centredRight, XRED,
           standardFont());
    skipDanteBox.setBounds (770, 100, 30, 20);
    skipDanteBox.addListener (this);
    addAndMakeVisible (skipDanteBox);
    place (*this, backupStatusLabel, {}, { 50, 130, 750, 20 }, juce::Justification::centredLeft,
           XBaseDialog::XTEXT_COLOUR, standardFont());

    struct Heading { int text; int x; int width; };
    for (const auto& h : { Heading { 730, 50, 150 }, Heading { 731, 200, 150 }, Heading { 726, 350, 70 },
                           Heading { 727, 420, 100 }, Heading { 728, 520, 330 } })
    {
        auto label = std::make_unique<juce::Label>();
        place (*this, *label, XgetUIText (h.text), { h.x, 155, h.width, 60 }, juce::Justification::centredLeft,
               XBaseDialog::XTEXT_COLOUR, standardFont());
        label->setColour (juce::Label::backgroundColourId, juce::Colour (XGREY));
        // Stored in a member, since the label would otherwise be destroyed at the end of this pass
        // and vanish from the screen.
        headings.push_back (std::move (label));
    }

    // A provisional height; XbuildDeviceRows sets the real one from the number of rows.
    setSize (XWIDTH, 50);
}

XConsoleGoOnlineScreen::~XConsoleGoOnlineScreen()
{
    XclearDeviceRows();
    if (instanceConsoleGoOnlineScreen == this)
        instanceConsoleGoOnlineScreen = nullptr;
}

XConsoleGoOnlineScreen* XConsoleGoOnlineScreen::XgetInstanceIfExists()
{
    return instanceConsoleGoOnlineScreen;
}

void XConsoleGoOnlineScreen::XsetGoOnlineDataOnScreen (XGoOnlineLists* lists, bool* skipDanteConfiguration)
{
    if (instanceConsoleGoOnlineScreen != nullptr)
        instanceConsoleGoOnlineScreen->XsetGoOnlineData (lists, skipDanteConfiguration);
}

// Both pointers are kept and written through, so their targets must stay alive until
// XapplySelection or the next call here. Null lists give a screen without rows.
void XConsoleGoOnlineScreen::XsetGoOnlineData (XGoOnlineLists* newLists, bool* skipDanteConfiguration)
{
    lists = newLists;
    skipDante = skipDanteConfiguration;
    // A copy taken before any click, so that buttonClicked can still tell which rows came in with
    // a load requested.
    initialLoadFlags = lists != nullptr ? lists->loadFlags : juce::Array<bool>();
    // The saved setting replaces the caller's value. This has to precede the build, which reads
    // the flag for the skip-Dante box.
    if (skipDante != nullptr)
        *skipDante = XSystemSettings::XgetSystemSettings().skipDante.load();
    XbuildDeviceRows();
}

juce::String XConsoleGoOnlineScreen::xname (int row) const
{
    return lists != nullptr ? lists->deviceNames[row] : juce::String();
}

juce::String XConsoleGoOnlineScreen::xmappedName (int row) const
{
    return lists != nullptr ? lists->mappedDeviceNames[row] : juce::String();
}

// Without lists the kind is 0, so paint can ask at any time.
int XConsoleGoOnlineScreen::xkind (int row) const
{
    return lists != nullptr ? lists->rowKinds[row] : 0;
}

void XConsoleGoOnlineScreen::XclearDeviceRows()
{
    // The casts give labels and toggle button one pointer type, which the braced list needs. The
    // components are taken off the screen before rows.clear() destroys them.
    for (auto& row : rows)
        for (juce::Component* c : { (juce::Component*) row.name.get(), (juce::Component*) row.mapped.get(),
                                    (juce::Component*) row.box.get(), (juce::Component*) row.remark.get() })
            removeChildComponent (c);
    rows.clear();
}

// Starts from nothing each time, so pointers from the row getters are invalid afterwards. The
// final height is XFIRST_ROW_Y plus XROW_HEIGHT for each row.
void XConsoleGoOnlineScreen::XbuildDeviceRows()
{
    XclearDeviceRows();
    int y = XFIRST_ROW_Y;
    juce::String issueText;
    juce::String backupMessage = lists != nullptr ? lists->backupStatusText : juce::String();

    const int count = lists != nullptr ? lists->XgetNumRows() : 0;
    for (int i = 0; i < count; ++i)
    {
        Row row;
        row.name = std::make_unique<juce::Label>();
        row.mapped = std::make_unique<juce::Label>();
        row.box = std::make_unique<juce::ToggleButton>();
        row.remark = std::make_unique<juce::Label>();
        place (*this, *row.name, {}, { 50, y, 150, 20 }, juce::Justification::centredLeft, XROW_TEXT, smallFont());
        place (*this, *row.mapped, {}, { 200, y, 150, 20 }, juce::Justification::centredLeft, XROW_TEXT, smallFont());
        row.box->setBounds (430, y, 100, 20);
        row.box->addListener (this);
        addAndMakeVisible (*row.box);
        place (*this, *row.remark, {}, { 520, y, 330, 20 }, juce::Justification::centredLeft, XROW_TEXT, smallFont());
        // Stored before the rule runs, because xapplyRowRule looks the row up in rows by index.
        rows.push_back (std::move (row));

        const auto asked = xapplyRowRule (i, &issueText);
        // A later row replaces the text of an earlier one: if rows 1 and 3 are both ticked backup
        // targets, the message names the device of row 3.
        if (asked.isNotEmpty())
            backupMessage = asked;
        y += XROW_HEIGHT;
    }

    // Set silently here and in the row rule, since a notification would enter buttonClicked and be
    // treated as a user's choice.
    skipDanteBox.setToggleState (skipDante != nullptr && *skipDante, juce::dontSendNotification);

    // The rows' issues are gathered first, so several mismatched devices give one box instead of
    // one each.
    if (issueText.isNotEmpty())
        XComponentPrompts::XshowWarningOkCancelBox (issueText + XgetMessageText (372));

    xshowBackupStatus (backupMessage);
    setSize (XWIDTH, y);
    repaint();
}

// Derives everything the row shows from the lists and changes none of them. Needs non-null lists
// and a valid row, which both callers ensure. Returns the backup message when this row is a ticked
// backup target, else an empty text; issueText may be null.
juce::String XConsoleGoOnlineScreen::xapplyRowRule (int i, juce::String* issueText)
{
    auto& row = rows[(size_t) i];
    const bool mapped = lists->isMapped[i];
    const bool online = lists->isOnline[i];
    const bool connect = lists->connectFlags[i];
    const bool load = lists->loadFlags[i];
    const bool backup = lists->backupTargets[i];
    const auto mappedName = xmappedName (i);

    row.name->setText (xname (i), juce::dontSendNotification);
    if (mapped)
    {
        row.mapped->setText (mappedName, juce::dontSendNotification);
        row.mapped->setColour (juce::Label::textColourId, juce::Colour (XROW_TEXT));
    }
    else
    {
        row.mapped->setText (XgetUIText (732), juce::dontSendNotification);
        row.mapped->setColour (juce::Label::textColourId, juce::Colour (XRED));
    }

    juce::String backupMessage;
    // Does two things: it returns the remark with the backup suffix and fills the message that the
    // method returns. It must therefore be called only for a ticked backup row.
    auto withBackup = [&] (const juce::String& text)
    {
        backupMessage = XgetMessageText (456) + mappedName;
        return text + XgetUIText (934);
    };
    // A box that cannot be used is hidden as well as disabled.
    auto setBox = [&] (bool ticked, bool usable)
    {
        row.box->setToggleState (ticked, juce::dontSendNotification);
        row.box->setEnabled (usable);
        row.box->setVisible (usable);
    };
    auto setRemark = [&] (const juce::String& text, juce::uint32 colour, bool visible)
    {
        row.remark->setText (text, juce::dontSendNotification);
        row.remark->setColour (juce::Label::textColourId, juce::Colour (colour));
        row.remark->setVisible (visible);
    };

    switch (xkind (i))
    {
        // Either flag is enough for a tick, but only on a mapped device that is online. The remark
        // disappears with the tick.
        case XGoOnlineLists::XKIND_DESIGN_LOAD:
        {
            const bool ticked = mapped && online && (connect || load);
            setBox (ticked, mapped && online);
            const auto text = XgetUIText (736);
            setRemark (backup && ticked ? withBackup (text) : text, XGREEN, ticked);
            break;
        }
        // The connect flag does not count here. Mapped, online, connect true and load false gives
        // an unticked box with text 734, where a design load row would be ticked.
        case XGoOnlineLists::XKIND_SKIPPABLE_LOAD:
        {
            const bool ticked = mapped && online && load;
            setBox (ticked, mapped && online);
            if (backup && ticked)
                setRemark (withBackup (XgetUIText (733)), XGREEN, true);
            else
                setRemark (XgetUIText (ticked ? 733 : 734), XGREEN, true);
            break;
        }
        // Ticks like a design load, but shows remark 733 and blanks it when unticked.
        case XGoOnlineLists::XKIND_FULL_LOAD:
        {
            const bool ticked = mapped && online && (connect || load);
            setBox (ticked, mapped && online);
            if (ticked)
                setRemark (backup ? withBackup (XgetUIText (733)) : XgetUIText (733), XGREEN, true);
            else
                setRemark ({}, XGREEN, true);
            break;
        }
        // Being online is not required: a mapped device with its connect flag set is ticked even
        // when offline.
        case XGoOnlineLists::XKIND_CONNECT_ONLY:
        {
            const bool ticked = mapped && connect;
            setBox (ticked, mapped);
            setRemark (XgetUIText (735), XGREY, ticked);
            break;
        }
        // Offers no box, so the row cannot be selected by a click. The issue is added only during
        // a build; a single row update passes null and does not collect it again.
        case XGoOnlineLists::XKIND_RATE_MISMATCH:
        {
            setBox (false, false);
            const auto text = XgetUIText (817);
            setRemark (text, XRED, true);
            if (issueText != nullptr)
                *issueText << "\"" << mappedName << "\" : " << text;
            break;
        }
        // Clears tick and remark but leaves the visibility and enabled state as they were.
        default:
            row.box->setToggleState (false, juce::dontSendNotification);
            row.remark->setText ({}, juce::dontSendNotification);
            break;
    }
    return backupMessage;
}

// With backup enabled, the state of the rows overrides the text passed in: no backup target gives
// message 457, targets without a connect flag give 458. Only an enabled backup with at least one
// connected target is grey; anything else is red.
void XConsoleGoOnlineScreen::xshowBackupStatus (const juce::String& backupMessage)
{
    auto message = backupMessage;
    bool anyBackup = false, anySelectedBackup = false;
    const bool enabled = lists != nullptr && lists->backupEnabled;
    for (int i = 0; lists != nullptr && i < (int) rows.size(); ++i)
    {
        const bool backup = lists->backupTargets[i];
        anyBackup = anyBackup || backup;
        anySelectedBackup = anySelectedBackup || (backup && lists->connectFlags[i]);
    }
    if (enabled)
    {
        if (! anyBackup)
            message = XgetMessageText (457);
        else if (! anySelectedBackup)
            message = XgetMessageText (458);
    }
    backupStatusLabel.setText (message, juce::dontSendNotification);
    backupStatusLabel.setColour (juce::Label::textColourId, juce::Colour (enabled && anySelectedBackup ? XGREY : XRED));
}

// Refreshes one row in place after its flags changed. The backup line is worked out over all rows,
// because this click may have selected or dropped the last backup target.
void XConsoleGoOnlineScreen::XupdateDeviceRow (int row)
{
    if (lists == nullptr || row < 0 || row >= (int) rows.size())
        return;
    auto backupMessage = lists->backupStatusText;
    const auto asked = xapplyRowRule (row, nullptr);
    if (asked.isNotEmpty())
        backupMessage = asked;
    xshowBackupStatus (backupMessage);
    repaint();
}

void XConsoleGoOnlineScreen::XapplySelection()
{
    auto& settings = XSystemSettings::XgetSystemSettings();
    // Compared first, so the settings are saved only for a real change, and done before the
    // pointer is dropped below.
    if (skipDante != nullptr && *skipDante != settings.skipDante.load())
    {
        settings.skipDante = *skipDante;
        XSystemSettings::XsaveSystemSettings();
    }
    XclearDeviceRows();
    // The lists are only forgotten, not freed; the caller still finds the chosen flags in them.
    lists = nullptr;
    skipDante = nullptr;
    initialLoadFlags.clear();
}

void XConsoleGoOnlineScreen::buttonClicked (juce::Button* button)
{
    if (button == &skipDanteBox)
    {
        // Changes only the caller's flag. The system setting follows in XapplySelection, so Cancel
        // does not save it.
        if (skipDante != nullptr)
            *skipDante = skipDanteBox.getToggleState();
        return;
    }
    if (lists == nullptr)
        return;

    for (int i = 0; i < (int) rows.size(); ++i)
    {
        if (rows[(size_t) i].box.get() != button)
            continue;
        // The button has already toggled when this runs. A tick sets both flags, whatever the
        // row's kind.
        if (button->getToggleState())
        {
            setFlag (lists->loadFlags, i, true);
            setFlag (lists->connectFlags, i, true);
        }
        else if (! initialLoadFlags[i] || XComponentPrompts::XshowQuestionYesNoBox (XgetMessageText (336)))
        {
            setFlag (lists->loadFlags, i, false);
            setFlag (lists->connectFlags, i, false);
        }
        // Also runs when the question was declined: the flags are then unchanged and the rule puts
        // the tick back. Rebuilding all rows instead would destroy the button whose callback is
        // still running.
        XupdateDeviceRow (i);
        return;
    }
}

void XConsoleGoOnlineScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBaseDialog::XBACKGROUND_COLOUR));
    g.setFont (smallFont());
    for (int i = 0; i < (int) rows.size(); ++i)
    {
        // The state column between x = 350 and 420 has no component and is painted here. The 227
        // is separate from XFIRST_ROW_Y, so moving the rows means changing both.
        const int y = 227 + XROW_HEIGHT * i;
        if (xkind (i) == XGoOnlineLists::XKIND_CONNECT_ONLY)
        {
            g.setColour (juce::Colour (XBaseDialog::XTEXT_COLOUR));
            g.drawText (XgetUIText (60), 355, y, 70, 20, juce::Justification::centredLeft, false);
        }
        else
        {
            const bool online = lists != nullptr && lists->isOnline[i];
            g.setColour (juce::Colour (online ? XGREEN : XRED));
            g.drawText (XgetUIText (online ? 25 : 26), 362, y, 26, 13, juce::Justification::centred, false);
        }
    }
}

// Null for a row out of range, as in the three getters below. The component belongs to the screen
// and lasts until the rows are cleared.
juce::Label* XConsoleGoOnlineScreen::XgetNameLabel (int row) const
{
    return row >= 0 && row < (int) rows.size() ? rows[(size_t) row].name.get() : nullptr;
}

juce::Label* XConsoleGoOnlineScreen::XgetMappedLabel (int row) const
{
    return row >= 0 && row < (int) rows.size() ? rows[(size_t) row].mapped.get() : nullptr;
}

juce::ToggleButton* XConsoleGoOnlineScreen::XgetLoadBox (int row) const
{
    return row >= 0 && row < (int) rows.size() ? rows[(size_t) row].box.get() : nullptr;
}

juce::Label* XConsoleGoOnlineScreen::XgetRemarkLabel (int row) const
{
    return row >= 0 && row < (int) rows.size() ? rows[(size_t) row].remark.get() : nullptr;
}
