#pragma once
#include "ui/kit/XTableCells.h"

class XEditorListResizedListener;

// What the site manager's list tables share (the schedules and the 3rd-party
// controls): a hint label over two sort buttons at (0, 60) and (100, 60),
// 100 x 20 each, the chosen one grey (ff808080) and the other light grey
// (ffd3d3d3), a table list box from y = 80 with a grey outline of 1 pixel and
// 22-pixel rows, odd rows ffeeeeee and the selected row ffadd8e6, and the
// listeners told the table's size after a refresh.
//
// Size: the width given, 22 pixels a row plus 110 (80 above the list box, 30
// for the list box beyond its rows). A refresh that may reorder or drop rows
// while a cell is inside its own call collects the rows at once and renews
// the cells once the message loop comes back. Message thread only.
class XSiteManagerListTable : public XBaseTableScreen,
                              public juce::Button::Listener
{
public:
    static constexpr int XROW_HEIGHT = 22;
    static constexpr int XHEADER_HEIGHT = 80;
    static constexpr int XLIST_EXTRA = 30;
    static constexpr juce::uint32 XLABEL_COLOUR = 0xffeaeaea;
    static constexpr juce::uint32 XCHOSEN_FACE = 0xff808080;
    static constexpr juce::uint32 XOTHER_FACE = 0xffd3d3d3;
    static constexpr juce::uint32 XSELECTED_ROW_COLOUR = 0xffadd8e6;
    static constexpr juce::uint32 XODD_ROW_COLOUR = 0xffeeeeee;
    static constexpr juce::uint32 XGRID_COLOUR = 0xff808080;

    ~XSiteManagerListTable() override;

    // Null and a listener already added are ignored; told in the order added.
    void XaddListResizedListener (XEditorListResizedListener* listener);
    void XremoveListResizedListener (XEditorListResizedListener* listener);
    int XgetNumListResizedListeners() const { return listeners.size(); }

    // True: the first button's order (by name); false: the second's.
    void XsetSortByName (bool byName);
    bool XisSortedByName() const { return sortByName; }

    juce::TableListBox& XgetTable() { return table; }
    juce::Label& XgetLabel() { return label; }

    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    // The sort buttons: the order set, then refreshed.
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics&) override {}
    void resized() override {}

protected:
    // The label (width x labelHeight at the top) shows the hint.
    XSiteManagerListTable (int width, int labelHeight, const juce::String& hint, const juce::String& byNameCaption,
                           const juce::String& otherCaption);

    // The rows collected again from the bound list, in the chosen order.
    virtual void xcollect() = 0;
    // Collects, lays out, repaints and tells the listeners.
    void xrefresh();
    // The table (0, 0, width, 22 n + 110) and the list box (0, 80, width, 22 n + 30), then the list box updated.
    void xlayOut();
    void xrefreshLater();
    int xgetHeightForRows (int rows) const { return rows * XROW_HEIGHT + XHEADER_HEIGHT + XLIST_EXTRA; }

    juce::TextButton byNameButton;
    juce::TextButton otherButton;

private:
    const int width;
    bool sortByName = true;
    juce::Label label;
    juce::TableListBox table;
    juce::Array<XEditorListResizedListener*> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XSiteManagerListTable)
    JUCE_DECLARE_NON_COPYABLE (XSiteManagerListTable)
};
