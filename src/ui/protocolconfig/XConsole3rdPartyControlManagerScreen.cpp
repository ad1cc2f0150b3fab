/*
 * Lists a project's third-party control entries in a table, where they can be renamed, deleted and
 * exported to an Excel file. xcollect refills the rows from the project, and the painting, cell
 * and export code reads them by row index through xentry or directly. Name and delete cells are
 * components that call back into this screen with their row, and the handlers pass the change to
 * the project using the entry's key and object ids. After a deletion the rows are collected at
 * once while the table catches up later, so row lookups must tolerate an index past the end.
 */
#include "ui/protocolconfig/XConsole3rdPartyControlManagerScreen.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XMSExcel3rdPartyDocWriter.h"
#include "dsp/XDSP3rdPartyEntry.h"
#include "project/XProjectContainer.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/XThirdPartyNameRule.h"
#include <iterator>

namespace
{
    // One table column. The id ties it to its case in XgetCellText and to the component columns,
    // so an id may not be changed on its own; ids must be unique and not 0, as the JUCE header
    // requires.
    struct Column
    {
        int id, text, width, minimumWidth;
        bool hidden;
    };

    // Id, header (UI text), width, minimum width, hidden at first.
    constexpr Column columns[] = {
        { 1, 546, 180, 40, false },  { 2, 506, 40, 20, false },   { 3, 547, 180, 40, false },
        { 4, 548, 60, 40, false },   { 5, 549, 60, 40, false },   { 6, 550, 60, 40, false },
        { 7, 493, 210, 40, false },  { 8, 89, 40, 40, false },    { 9, 494, 60, 40, false },
        { 10, 159, 100, 40, true },  { 11, 474, 60, 40, true },   { 12, 475, 60, 40, true },
        { 13, 495, 60, 40, true },   { 14, 496, 60, 40, true },   { 15, 497, 60, 40, true },
        { 16, 498, 60, 40, true },
    };

    constexpr int dataTypeTextsConsole3rdPartyControlManagerScreen[] = { 453, 492, 491, 490 };   // None, Boolean, String, Number
    constexpr int notApplicable = 551, readWriteConsole3rdPartyControlManagerScreen = 503, readOnlyConsole3rdPartyControlManagerScreen = 504, yesConsole3rdPartyControlManagerScreen = 81, noConsole3rdPartyControlManagerScreen = 82, deleteText = 89;
    constexpr int exportText = 565;
    constexpr int noteWithRows = 183, noteWithoutRows = 184;
    constexpr int nameInUseConsole3rdPartyControlManagerScreen = 155, setFailedConsole3rdPartyControlManagerScreen = 152, removeQuestion = 185, proceedQuestion = 36;
    constexpr int chooserTitle = 189, saved = 190, saveFailed = 191;

    juce::String dataTypeText (int type)
    {
        // A type outside the table gives an empty text, so type 1 reads Boolean while 4 or -1
        // leaves the cell blank.
        return type >= 0 && type < (int) std::size (dataTypeTextsConsole3rdPartyControlManagerScreen) ? XgetUIText (dataTypeTextsConsole3rdPartyControlManagerScreen[type]) : juce::String();
    }

    juce::String yesNo (bool flag)
    {
        return XgetUIText (flag ? yesConsole3rdPartyControlManagerScreen : noConsole3rdPartyControlManagerScreen);
    }
}

XConsole3rdPartyControlManagerScreen::XConsole3rdPartyControlManagerScreen()
    : exportButton (XgetUIText (exportText))
{
    auto& header = table.getHeader();
    for (const auto& c : columns)
    {
        // All columns are offered in the header's menu, so those hidden at first can be switched
        // on by the user.
        int flags = juce::TableHeaderComponent::appearsOnColumnMenu | juce::TableHeaderComponent::draggable;
        if (! c.hidden)
            flags |= juce::TableHeaderComponent::visible;
        // The delete column keeps its width: it is not resizable and its maximum equals its width.
        // For the others -1 means no maximum.
        const bool fixed = c.id == XDELETE_COLUMN;
        if (! fixed)
            flags |= juce::TableHeaderComponent::resizable;
        header.addColumn (XgetUIText (c.text), c.id, c.width, c.minimumWidth, fixed ? c.width : -1, flags);
    }
    header.setPopupMenuActive (true);
    table.setModel (this);
    table.setColour (juce::ListBox::outlineColourId, juce::Colour (XGRID_COLOUR));
    table.setOutlineThickness (1);
    addAndMakeVisible (table);
    exportButton.addListener (this);
    exportButton.setEnabled (false);
    addAndMakeVisible (exportButton);
    setSize (920, 530);
}

XConsole3rdPartyControlManagerScreen::~XConsole3rdPartyControlManagerScreen()
{
    exportButton.removeListener (this);
    // The table holds a plain pointer to this screen as its model, so it is cleared before the
    // members are destroyed.
    table.setModel (nullptr);
}

void XConsole3rdPartyControlManagerScreen::xcollect()
{
    // Emptied first, so that with no project the list ends up empty instead of keeping pointers
    // into the previous one.
    rows.clearQuick();
    if (project != nullptr)
        project->XforEachActiveDSPDevice (rows);
}

void XConsole3rdPartyControlManagerScreen::XsetProject (XProjectContainer* newProject)
{
    project = newProject;
    xcollect();
    // Follows the collecting, since it depends on the new rows. The repaint below is needed too,
    // because the note is drawn by this screen and its text changes between an empty and a filled
    // list.
    exportButton.setEnabled (! rows.isEmpty());
    table.updateContent();
    repaint();
}

XDSP3rdPartyEntry* XConsole3rdPartyControlManagerScreen::xentry (int row) const
{
    // Gives null for an index outside the rows. The grouping tests rely on this when they ask for
    // row -1, and so do cells asked for after the list has shrunk.
    return juce::isPositiveAndBelow (row, rows.size()) ? rows.getUnchecked (row) : nullptr;
}

bool XConsole3rdPartyControlManagerScreen::xisNewDevice (int row) const
{
    auto* entry = xentry (row);
    auto* above = xentry (row - 1);
    // Compares only with the row directly above, so devices A, A, B show as A, blank, B. The first
    // row has nothing above it and counts as new.
    return entry != nullptr && (above == nullptr || above->deviceName != entry->deviceName);
}

bool XConsole3rdPartyControlManagerScreen::xisNewModule (int row) const
{
    auto* entry = xentry (row);
    auto* above = xentry (row - 1);
    // A change of device also starts a new module, so equal module names on two neighbouring
    // devices are both shown.
    return entry != nullptr
           && (above == nullptr || above->deviceName != entry->deviceName || above->moduleName != entry->moduleName);
}

juce::String XConsole3rdPartyControlManagerScreen::XgetCellText (int row, int columnId) const
{
    auto* e = xentry (row);
    if (e == nullptr)
        return {};
    // Ids 7 and 8 have no case and give an empty text.
    switch (columnId)
    {
        case 1: return xisNewDevice (row) ? e->deviceName : juce::String();
        case 2: return juce::String (e->number);
        case 3: return xisNewModule (row) ? e->moduleName : juce::String();
        // Channels are stored from 0 and shown from 1, so 0 reads 1; 255 marks an entry without a
        // channel.
        case 4: return e->channel == 255 ? XgetUIText (notApplicable) : juce::String (e->channel + 1);
        // Counted from 0 in the same way, but here a negative value means there is none.
        case 5: return e->aux < 0 ? XgetUIText (notApplicable) : juce::String (e->aux + 1);
        case 6: return e->parameterName;
        case 9: return dataTypeText (e->thirdPartyType);
        case 10: return XgetUIText (e->readOnly ? readOnlyConsole3rdPartyControlManagerScreen : readWriteConsole3rdPartyControlManagerScreen);
        case 11: return e->maximumText;
        case 12: return e->minimumText;
        case 13: return juce::String (e->maximum);
        case 14: return juce::String (e->minimum);
        case 15: return yesNo (e->toggle);
        case 16: return yesNo (e->increment);
        default: return {};
    }
}

juce::String XConsole3rdPartyControlManagerScreen::XgetNoteText() const
{
    return XgetMessageText (rows.isEmpty() ? noteWithoutRows : noteWithRows);
}

// --- table model ---------------------------------------------------------------------------------------

int XConsole3rdPartyControlManagerScreen::getNumRows()
{
    return rows.size();
}

void XConsole3rdPartyControlManagerScreen::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    // Selection wins over the striping. Rows count from 0, so the second, fourth and so on get the
    // odd colour.
    if (selected)
        g.fillAll (juce::Colour (XSELECTED_ROW_COLOUR));
    else if (row % 2 == 1)
        g.fillAll (juce::Colour (XODD_ROW_COLOUR));
}

void XConsole3rdPartyControlManagerScreen::paintCell (juce::Graphics& g, int row, int columnId, int width, int height,
                                                      bool)
{
    const auto text = XgetCellText (row, columnId);
    if (text.isNotEmpty())
    {
        g.setColour (juce::Colours::black);
        g.setFont ((float) height * 0.7f);
        const auto justification = columnId == 2 ? juce::Justification::centred : juce::Justification::centredLeft;
        g.drawText (text, 2, 0, width - 4, height, justification, true);
    }
    // Drawn for empty cells as well, so a blanked repeat of a device or module name keeps its
    // right and bottom grid lines.
    g.setColour (juce::Colour (XGRID_COLOUR));
    g.fillRect (width - 1, 0, 1, height);
    g.fillRect (0, height - 1, width, 1);
}

juce::Component* XConsole3rdPartyControlManagerScreen::refreshComponentForCell (int row, int columnId, bool,
                                                                              juce::Component* existing)
{
    // The table hands over the existing component, and this method must either return it or delete
    // it; what it returns belongs to the table. A row without an entry, and columns other than
    // name and delete, get no component and are painted by paintCell.
    auto* entry = xentry (row);
    if (entry != nullptr && columnId == XNAME_COLUMN)
    {
        // The editor is made anew on each refresh, so its row number and text match the entry now
        // in that row. Text typed but not yet reported is lost if a refresh comes in between.
        delete existing;
        auto* cell = new XTextEditorTableComponent (row, columnId, this);
        cell->XsetText (entry->name);
        return cell;
    }
    if (entry != nullptr && columnId == XDELETE_COLUMN)
    {
        // A row component is reused for other rows as the table scrolls: a
        // button made for another row would delete that row's entry.
        if (auto* button = dynamic_cast<XButtonTableComponent*> (existing); button != nullptr && button->XgetRow() == row)
            return button;
        delete existing;
        auto* cell = new XButtonTableComponent (row, columnId, this, XgetUIText (deleteText), 0);
        cell->XsetButtonColour (juce::Colour (XDELETE_COLOUR));
        return cell;
    }
    delete existing;
    return nullptr;
}

// --- rename and delete -----------------------------------------------------------------------------------

bool XConsole3rdPartyControlManagerScreen::XtextCellModifiedHandler (int row, int, juce::String& text)
{
    auto* entry = xentry (row);
    if (project == nullptr || entry == nullptr)
        return false;
    // An unchanged name is accepted without asking the project. An empty text goes on to the name
    // check even if the entry's name is empty.
    if (text.isNotEmpty() && text == entry->name)
        return true;
    juce::String message;
    // The order runs from the local rule to the device query to the change itself, so a malformed
    // name does not reach the device and a name in use gets its own message. Each refusal returns
    // false with nothing stored.
    if (! XcheckThirdPartyControlName (text, true, message))
    {
        XshowWarningOkCancelBox (message);
        return false;
    }
    if (! project->XrelayDeviceQuery (entry->deviceObjectId, text))
    {
        XshowWarningOkCancelBox (XgetMessageText (nameInUseConsole3rdPartyControlManagerScreen));
        return false;
    }
    if (! project->XrelayDeviceCommand (entry->XgetKey(), entry->deviceObjectId, entry->moduleObjectId, text))
    {
        XshowWarningOkCancelBox (XgetMessageText (setFailedConsole3rdPartyControlManagerScreen));
        return false;
    }
    return true;
}

bool XConsole3rdPartyControlManagerScreen::XbuttonCellClickedHandler (int row, int, int actionId)
{
    auto* entry = xentry (row);
    // Action 0 is the one given to the delete buttons in refreshComponentForCell; other ids are
    // ignored.
    if (actionId != 0 || project == nullptr || entry == nullptr)
        return false;
    const auto question = XgetMessageText (removeQuestion) + "\"" + entry->name + "\"." + "\n\n"
                          + XgetMessageText (proceedQuestion);
    // Asked before anything is touched, so answering no leaves the project and the list as they
    // were.
    if (! XshowQuestionYesNoBox (question))
        return false;
    if (! project->XrelayDeviceSetting (entry->XgetKey(), entry->deviceObjectId, entry->moduleObjectId))
    {
        XshowWarningOkCancelBox (XgetMessageText (setFailedConsole3rdPartyControlManagerScreen));
        return false;
    }
    // The entry is gone: collect at once, and let the table drop its cells
    // after the click (the clicked button is one of them).
    xcollect();
    // The call runs later from the message loop, when the screen may already have been deleted.
    // The weak reference then gives null and nothing is done. Until it runs the table still counts
    // the old rows, and xentry answers null for the one past the end.
    juce::WeakReference<XConsole3rdPartyControlManagerScreen> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (auto* screen = self.get())
        {
            screen->table.updateContent();
            screen->repaint();
        }
    });
    return true;
}

// --- export ----------------------------------------------------------------------------------------------

bool XConsole3rdPartyControlManagerScreen::XexportToExcel()
{
    if (project == nullptr)
        return false;
    // Starts the document, so it has to come before any row is added. The rows are gathered before
    // the user picks a file; cancelling later simply writes no file.
    XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument (project->XgetName(), project->XgetCompanyName(),
                                                             project->XgetAuthor());
    for (int row = 0; row < rows.size(); ++row)
    {
        const auto* e = rows.getUnchecked (row);
        // Writes the value columns whether or not they are visible in the table, in the order of
        // the arguments. Repeated device and module names become a single blank, by the same
        // grouping tests as on screen, as does an empty parameter name.
        XMSExcel3rdPartyDocWriter::XaddControlRow (
            xisNewDevice (row) ? e->deviceName : juce::String (" "), juce::String (e->number),
            xisNewModule (row) ? e->moduleName : juce::String (" "), juce::String (e->channel + 1),
            juce::String (e->aux + 1), e->parameterName.isEmpty() ? juce::String (" ") : e->parameterName, e->name,
            dataTypeText (e->thirdPartyType), XgetUIText (e->readOnly ? readOnlyConsole3rdPartyControlManagerScreen : readWriteConsole3rdPartyControlManagerScreen), e->maximumText,
            e->minimumText, juce::String (e->maximum), juce::String (e->minimum), yesNo (e->toggle),
            yesNo (e->increment));
    }

    auto& settings = XSystemSettings::XgetSystemSettings();
    XDialogs::FileRequest request;
    request.title = XgetMessageText (chooserTitle);
    request.startFolder = juce::File (settings.browseFolder.get());
    request.pattern = "*.xlsx";
    request.save = true;
    const auto answer = XDialogs::XchooseFile (request);
    // Cancelling is not a failure, so it returns false without a message.
    if (! answer.has_value())
        return false;
    // This can also yield no file, in which case the export ends quietly and the remembered folder
    // stays unchanged.
    const auto chosen = XwithPatternExtension (*answer, request.pattern);
    if (! chosen.has_value())
        return false;
    // Remembered before writing, so the next chooser starts in this folder even if the file could
    // not be made.
    settings.browseFolder = chosen->getParentDirectory().getFullPathName();
    const auto path = chosen->getFullPathName();
    if (path.isNotEmpty() && XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (path))
    {
        XshowInformationBox (XgetMessageText (saved) + path);
        return true;
    }
    XshowInformationBox (XgetMessageText (saveFailed));
    return false;
}

void XConsole3rdPartyControlManagerScreen::buttonClicked (juce::Button* button)
{
    if (button == &exportButton)
        XexportToExcel();
}

// --- layout and painting ---------------------------------------------------------------------------------

void XConsole3rdPartyControlManagerScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
    g.setColour (juce::Colour (XNOTE_COLOUR));
    g.setFont (15.0f);
    // At the initial width of 920 the note spans x = 10 to 700 and wraps to at most three lines,
    // clear of the export button that starts at 810.
    g.drawFittedText (XgetNoteText(), 10, 10, getWidth() - 230, 80, juce::Justification::topLeft, 3);
}

void XConsole3rdPartyControlManagerScreen::resized()
{
    exportButton.setBounds (getWidth() - 110, 50, 100, 30);
    // Starts at 90, where the note's area ends, and leaves a margin of 10 at the sides and bottom:
    // at 920 x 530 the table is 900 x 430.
    table.setBounds (10, 90, getWidth() - 20, getHeight() - 100);
}
