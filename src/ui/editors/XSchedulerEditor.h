#pragma once
#include "ui/editors/XBaseEditor.h"
#include "ui/editors/XSchedulerTable.h"

class XProjectScheduleContainer;

// The site manager's editor of the project's schedules (object 220015, made
// by the factory with the schedule list as creator): a canvas that shows one
// XSchedulerTable. A project preset dragged from the component library (drag
// kind 14) and dropped while both editing flags are set becomes a schedule
// named "Schedule_1" (made unique by the list) that recalls it once, now.
//
// Over any other container, or a list outside a project, the table stays
// hidden and empty and drops are refused.
//
// Size: the list (and so the canvas) is 1050 wide and as high as the table,
// at least the minimum height (400 unless set). Message thread only.
class XSchedulerEditor : public XBaseEditor,
                         public XEditorListResizedListener
{
public:
    static constexpr int XMINIMUM_HEIGHT = 400;
    static constexpr int XDRAG_PRESET = 14;
    static constexpr int XSCHEDULE_OBJECT_ID = 78103;

    explicit XSchedulerEditor (XBaseContainer* container);
    ~XSchedulerEditor() override;

    // Adds the schedule to the list (a draggable component whose control
    // definition carries the definition flag is refused), then sizes and
    // rebuilds the table; false when nothing was added.
    bool XdropOrPasteComponentToContainer (XComponent* component) override;
    // The list 1050 x max (22 n + 110, minimum height), the table 1050 x (22 n + 110).
    void XresizeToContent();
    // The least height of the list (400 until the site manager's panel sets
    // the height it shows).
    void XsetMinimumHeight (int height) { minimumHeight = height; }
    int XgetMinimumHeight() const { return minimumHeight; }

    XSchedulerTable& XgetTable() { return table; }
    // The schedule list when it belongs to a project, else null.
    XProjectScheduleContainer* XgetScheduleList() const;

    void XeditorListResized (int width, int height) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails& details) override;

private:
    XSchedulerTable table;
    int minimumHeight = XMINIMUM_HEIGHT;

    JUCE_DECLARE_NON_COPYABLE (XSchedulerEditor)
};
