/*
 * Turns the bound list's entries into table rows. xcollect fetches the entries and puts them in
 * order, and the table's callbacks then work by row number: text columns are painted from
 * XgetCellText, while the name and Delete columns hold live components whose edits come back
 * through the two handlers at the end. Those handlers pass changes to the list, using the entry's
 * parameter as the key. The rows are bare pointers into the list, so they have to be collected
 * again after an entry is removed.
 */
#include "ui/protocolconfig/XSM3rdPartyControlTable.h"
#include "core/util/XUtility.h"
#include "project/XProjectContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XEditorListener.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/XThirdPartyNameRule.h"
#include <algorithm>
#include <climits>

namespace
{
    // The text member is a text number that the constructor looks up through XgetUIText, so the
    // array can stay constexpr.
    struct Column
    {
        int id, text, width, minimumWidth;
    };

    // Id, header (UI text), width, minimum width.
    constexpr Column columns[] = {
        { 1, 506, 40, 20 },   { 2, 484, 170, 40 },  { 3, 546, 150, 40 }, { 4, 547, 150, 40 },  { 5, 548, 60, 40 },
        { 6, 549, 60, 40 },   { 7, 550, 60, 40 },   { 8, 705, 100, 40 }, { 9, 706, 100, 40 },  { 10, 89, 40, 40 },
    };

    // The first group are numbers for XgetUIText, the second for XgetMessageText; the two are
    // separate lookups and not interchangeable.
    constexpr int sortByNameText = 709, sortByDeviceText = 711, notApplicable = 551, deleteText = 89;
    constexpr int hint = 269, removeQuestion = 185, proceedQuestion = 36;

    void logErrorSM3rdPartyControlTable (const char* text)
    {
        XUtility::XwriteLog (1, text);
    }
}

XSM3rdPartyControlTable::XSM3rdPartyControlTable()
    : XSiteManagerListTable (XWIDTH, XLABEL_HEIGHT, XgetMessageText (hint), XgetUIText (sortByNameText),
                             XgetUIText (sortByDeviceText))
{
    auto& header = XgetTable().getHeader();
    for (const auto& c : columns)
    {
        int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::appearsOnColumnMenu
                    | juce::TableHeaderComponent::draggable;
        const bool fixed = c.id == XDELETE_COLUMN;
        if (! fixed)
            flags |= juce::TableHeaderComponent::resizable;
        // The Delete column gets its own width as maximum, 40 with a minimum of 40, so stretching
        // cannot change it either; -1 leaves the other columns without an upper limit.
        header.addColumn (XgetUIText (c.text), c.id, c.width, c.minimumWidth, fixed ? c.width : -1, flags);
    }
    // The menu lets the user hide columns, and headers can be dragged, so cells must be told apart
    // by column id and not by their place on screen.
    header.setPopupMenuActive (true);
    xlayOut();
}

XSM3rdPartyControlTable::~XSM3rdPartyControlTable()
{
    // The table is reached through the base class and is still there after this destructor, so it
    // is cut off from the model before the rows go.
    XgetTable().setModel (nullptr);
}

// --- binding and refresh -----------------------------------------------------------------------------

void XSM3rdPartyControlTable::xcollect()
{
    rows.clearQuick();
    if (list == nullptr)
        return;
    // Entries of one device keep the name order.
    list->XgetSortedControls (rows, true);
    // The list arrives in name order, and the stable sort keeps that order among equal device
    // numbers: A on device 7, B on device 2 and C on device 7 become B, A, C. A plain sort could
    // swap A and C.
    if (! XisSortedByName())
        std::stable_sort (rows.begin(), rows.end(), [] (const auto* a, const auto* b)
        {
            return a->XgetParameter().XgetDevicePermID() < b->XgetParameter().XgetDevicePermID();
        });
}

void XSM3rdPartyControlTable::XsetContainer (XProjectThirdPartyControlContainer* newList, XProjectContainer* newProject)
{
    // Both pointers are set before collecting because xcollect reads the list; the rows of the
    // previous list are dropped in the same call.
    list = newList;
    project = newProject;
    xcollect();
    xlayOut();
}

void XSM3rdPartyControlTable::XrefreshList()
{
    xrefresh();
}

// --- cells ---------------------------------------------------------------------------------------------

XProjectThirdPartyControlComponent* XSM3rdPartyControlTable::xentry (int row) const
{
    // Gives null for a negative row as well as one past the end, so each caller tests the result
    // before using it.
    return juce::isPositiveAndBelow (row, rows.size()) ? rows.getUnchecked (row) : nullptr;
}

juce::String XSM3rdPartyControlTable::XgetCellText (int row, int columnId) const
{
    // Texts are looked up on each call and not stored, so a device or module renamed in the
    // project shows at the next repaint.
    auto* entry = xentry (row);
    if (entry == nullptr)
        return {};
    const auto& id = entry->XgetParameter();
    const int device = id.XgetDevicePermID();
    const int module = id.XgetModuleID();
    const int parameter = id.XgetParameterNumber();
    switch (columnId)
    {
        case 1: return juce::String (row + 1);
        case 3: return project != nullptr ? project->XgetChildNameByCompID ((juce::uint16) device) : juce::String();
        case 4: return project != nullptr ? project->XgetDeviceModuleName (device, module) : juce::String();
        // Channels are stored from 0 and shown from 1, so 0 reads "1"; 255 stands for no channel
        // and is shown as a text.
        case 5: return id.XgetChannelID() == 255 ? XgetUIText (notApplicable) : juce::String (id.XgetChannelID() + 1);
        case 6: return juce::String (id.XgetAuxID() + 1);
        case 7: return project != nullptr ? project->XgetDeviceParameterName (device, module, parameter) : juce::String();
        case 8:
        case 9:
        {
            if (project == nullptr)
                return {};
            // The project leaves the results alone when it has no such device
            // or module: those rows show nothing.
            double maximum = 0.0, minimum = 0.0;
            // INT_MIN in both raw values marks a range that was not filled in. One value alone may
            // be INT_MIN and the range is still shown.
            int rawMaximum = INT_MIN, rawMinimum = INT_MIN;
            juce::String unit;
            project->XgetDeviceParameterRange (device, module, parameter, maximum, minimum, rawMaximum, rawMinimum, unit);
            if (rawMaximum == INT_MIN && rawMinimum == INT_MIN)
                return {};
            if (columnId == 8)
                return juce::String (minimum) + unit + " : " + juce::String (maximum) + unit;
            // A raw minimum of 0 and maximum of 255 read "0 : 255".
            return juce::String (rawMinimum) + " : " + juce::String (rawMaximum);
        }
        default: return {};
    }
}

int XSM3rdPartyControlTable::getNumRows()
{
    return rows.size();
}

void XSM3rdPartyControlTable::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    // Only the right and bottom edges are drawn, as the neighbouring cells supply the other two;
    // this comes before the row test, so a cell without an entry still gets its grid lines.
    g.setColour (juce::Colour (XGRID_COLOUR));
    g.fillRect (width - 1, 0, 1, height);
    g.fillRect (0, height - 1, width, 1);
    if (xentry (row) == nullptr)
    {
        logErrorSM3rdPartyControlTable ("XSM3rdPartyControlTable::paintCell: Invalid row number");
        return;
    }
    const auto text = XgetCellText (row, columnId);
    if (text.isEmpty())
        return;
    g.setColour (juce::Colours::black);
    // A row 22 pixels high gives a font height of 15.4.
    g.setFont ((float) height * 0.7f);
    const auto justification = columnId == 1 ? juce::Justification::centred : juce::Justification::centredLeft;
    g.drawText (text, 2, 0, width - 4, height, justification, true);
}

// The table passes over ownership of the existing component: each path must either return it or
// delete it, otherwise it leaks or is used after deletion.
juce::Component* XSM3rdPartyControlTable::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    auto* entry = xentry (row);
    if (entry == nullptr)
    {
        logErrorSM3rdPartyControlTable ("XSM3rdPartyControlTable::refreshComponentForCell: Invalid row number");
        delete existing;
        return nullptr;
    }
    // The table hands a row's components to other rows as it scrolls; a
    // cell keeps the row it was made for, so only a cell of this row is kept.
    if (columnId == XNAME_COLUMN)
    {
        auto* cell = dynamic_cast<XTextEditorTableComponent*> (existing);
        // The cast also gives null when there was no component yet, and deleting null does
        // nothing.
        if (cell == nullptr || cell->XgetRow() != row)
        {
            delete existing;
            cell = new XTextEditorTableComponent (row, columnId, this);
        }
        // The text is set on a kept cell too, since sorting or removal can put another entry on
        // the same row.
        cell->XsetText (entry->XgetName());
        return cell;
    }
    if (columnId == XDELETE_COLUMN)
    {
        if (auto* button = dynamic_cast<XButtonTableComponent*> (existing); button != nullptr && button->XgetRow() == row)
            return button;
        delete existing;
        return new XButtonTableComponent (row, columnId, this, XgetUIText (deleteText), 0);
    }
    // The remaining columns are painted, so a component left over in such a cell is removed.
    delete existing;
    return nullptr;
}

// --- rename and delete -----------------------------------------------------------------------------------

bool XSM3rdPartyControlTable::XtextCellModifiedHandler (int row, int, juce::String& text)
{
    auto* entry = xentry (row);
    if (list == nullptr || entry == nullptr)
        return false;
    if (text.isEmpty())
    {
        XshowWarningOkCancelBox (XgetMessageText (XThirdPartyNameRule::XEMPTY_MESSAGE));
        return false;
    }
    // An unchanged name is accepted before the rule and the list are asked, so leaving the cell
    // without an edit does not start a rename.
    if (text == entry->XgetName())
        return true;
    juce::String message;
    // The rename runs only after the name has passed the rule; whichever of the two refuses leaves
    // its reason in message.
    if (! XcheckThirdPartyControlName (text, true, message)
        || ! list->XrenameControl (&entry->XgetParameter(), text, message))
    {
        XshowWarningOkCancelBox (message);
        return false;
    }
    if (XisSortedByName())
        xrefreshLater();
    return true;
}

bool XSM3rdPartyControlTable::XbuttonCellClickedHandler (int row, int, int actionId)
{
    auto* entry = xentry (row);
    // 0 is the action value given to the Delete buttons in refreshComponentForCell.
    if (actionId != 0 || list == nullptr || entry == nullptr)
        return false;
    const auto question = XgetMessageText (removeQuestion) + "\"" + entry->XgetName() + "\"." + "\n\n"
                          + XgetMessageText (proceedQuestion);
    if (! XshowQuestionYesNoBox (question))
        return false;
    juce::String message;
    // The entry must not be touched after a successful removal; its name was already read for the
    // question. On refusal the rows stay as they are.
    if (! list->XremoveControl (&entry->XgetParameter(), message))
    {
        XshowWarningOkCancelBox (message);
        return false;
    }
    // The entry is gone: the rows are collected at once, the table's cells
    // (the clicked button among them) are renewed after the click.
    xcollect();
    xrefreshLater();
    return true;
}
