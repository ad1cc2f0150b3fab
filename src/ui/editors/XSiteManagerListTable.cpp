/*
 * Shows a hint, two sort buttons and a list whose component grows with its number of rows. A click
 * on a sort button sets the order and calls xrefresh(), which collects the rows, lays out the
 * table, repaints it and reports the new size to the listeners. Listeners are held as plain
 * pointers, so they must be removed before they are destroyed.
 */
#include "ui/editors/XSiteManagerListTable.h"
#include "ui/editors/XEditorListener.h"

XSiteManagerListTable::XSiteManagerListTable (int tableWidth, int labelHeight, const juce::String& hint,
                                              const juce::String& byNameCaption, const juce::String& otherCaption)
    : byNameButton (byNameCaption), otherButton (otherCaption), width (tableWidth)
{
    label.setText (hint, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (XLABEL_COLOUR));
    label.setBounds (0, 0, width, labelHeight);
    addAndMakeVisible (label);

    for (auto* button : { &byNameButton, &otherButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    byNameButton.setBounds (0, 60, 100, 20);
    otherButton.setBounds (100, 60, 100, 20);

    table.setRowHeight (XROW_HEIGHT);
    table.setModel (this);
    table.setColour (juce::ListBox::outlineColourId, juce::Colour (XGRID_COLOUR));
    table.setOutlineThickness (1);
    addAndMakeVisible (table);
    XsetSortByName (true);
}

XSiteManagerListTable::~XSiteManagerListTable()
{
    for (auto* button : { &byNameButton, &otherButton })
        button->removeListener (this);
    // The list box keeps a plain pointer to this object as its model, so it is cleared while the
    // object is still whole.
    table.setModel (nullptr);
}

void XSiteManagerListTable::xlayOut()
{
    const int n = getNumRows();
    setBounds (0, 0, width, xgetHeightForRows (n));
    // A table list box that changes size fits its columns and updates every
    // visible row itself; updating again would redo each row, so that is
    // left to a refresh that keeps the size.
    const int listHeight = n * XROW_HEIGHT + XLIST_EXTRA;
    // Compared before setBounds(), since afterwards the sizes would always match and the content
    // would be updated a second time.
    const bool resizes = table.getWidth() != width || table.getHeight() != listHeight;
    table.setBounds (0, XHEADER_HEIGHT, width, listHeight);
    if (! resizes)
        table.updateContent();
}

void XSiteManagerListTable::xrefresh()
{
    // Collecting comes first because both the layout and the reported height depend on the row
    // count.
    xcollect();
    xlayOut();
    // A changed sort order can leave the row count and the size as they were, so the repaint is
    // asked for explicitly.
    table.repaint();
    const int height = xgetHeightForRows (getNumRows());
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getUnchecked (i)->XeditorListResized (width, height);
}

void XSiteManagerListTable::xrefreshLater()
{
    // The message may run after the table is gone. The weak reference then gives null and the
    // refresh is dropped, where a captured this would dangle.
    juce::WeakReference<XSiteManagerListTable> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (auto* t = self.get())
            t->xrefresh();
    });
}

void XSiteManagerListTable::XaddListResizedListener (XEditorListResizedListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XSiteManagerListTable::XremoveListResizedListener (XEditorListResizedListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void XSiteManagerListTable::XsetSortByName (bool byName)
{
    // Sets only the flag and the button colours; the rows keep their order until xrefresh() runs,
    // which buttonClicked() calls right after.
    sortByName = byName;
    byNameButton.setColour (juce::TextButton::buttonColourId, juce::Colour (byName ? XCHOSEN_FACE : XOTHER_FACE));
    otherButton.setColour (juce::TextButton::buttonColourId, juce::Colour (byName ? XOTHER_FACE : XCHOSEN_FACE));
}

void XSiteManagerListTable::buttonClicked (juce::Button* button)
{
    if (button == &byNameButton)
        XsetSortByName (true);
    else if (button == &otherButton)
        XsetSortByName (false);
    else
        return;
    xrefresh();
}

void XSiteManagerListTable::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    // Selection wins over striping. Rows count from 0, so rows 1, 3 and 5 get the odd colour and
    // unselected even rows are not filled here.
    if (selected)
        g.fillAll (juce::Colour (XSELECTED_ROW_COLOUR));
    else if (row % 2 == 1)
        g.fillAll (juce::Colour (XODD_ROW_COLOUR));
}
