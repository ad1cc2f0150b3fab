/*
 * Ties one schedule table to the schedule list being edited and turns dropped presets into new
 * schedules. The constructor binds the table only when the container is a schedule list inside a
 * project; otherwise the table stays hidden. A drop creates a schedule, fills it in and passes it
 * to the same add method that other callers use, which adds it to the container, resizes and then
 * rebuilds the rows. Sizes come either from the child count or from the table's own resize report,
 * and both paths apply the same minimum height.
 */
#include "ui/editors/XSchedulerEditor.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XDragableComponent.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPreset.h"
#include "project/XProjectScheduleContainer.h"
#include "ui/kit/XDragAndDropData.h"

namespace
{
    // Runs during static initialisation, so the factory knows the class before an editor is
    // requested; the constructor mentions the flag only to keep it from counting as unused.
    const bool registeredSchedulerEditor
        = XObjectFactory::XregisterClassWithCreator<XSchedulerEditor, XBaseContainer> (XClassKey::XSchedulerEditor);

    constexpr const char* kNewScheduleName = "Schedule_1";

    XProjectContainer* projectOf (XProjectScheduleContainer* list)
    {
        return list != nullptr ? dynamic_cast<XProjectContainer*> (list->XgetProjectContainer()) : nullptr;
    }
}

XSchedulerEditor::XSchedulerEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    juce::ignoreUnused (registeredSchedulerEditor);
    XsetLibraryMode (5);    // the library offers the project's presets
    addChildComponent (table);
    if (auto* list = XgetScheduleList())
    {
        table.setVisible (true);
        // The table's own background lets clicks through to the editor, while its child components
        // still receive theirs.
        table.setInterceptsMouseClicks (false, true);
        table.XaddListResizedListener (this);
        table.XsetScheduleContainer (projectOf (list), list);
    }
    XsetBackgroundColour (juce::Colour (XEDITOR_BACKGROUND));
    XresizeToContent();
}

XSchedulerEditor::~XSchedulerEditor()
{
    table.XremoveListResizedListener (this);
}

XProjectScheduleContainer* XSchedulerEditor::XgetScheduleList() const
{
    auto* list = dynamic_cast<XProjectScheduleContainer*> (xcontainer);
    return projectOf (list) != nullptr ? list : nullptr;
}

void XSchedulerEditor::XresizeToContent()
{
    if (xcontainer == nullptr)
        return;
    // With 10 schedules this gives 10 * 22 + 110 = 330, so the table is 330 high while the
    // container keeps the default minimum of 400; with 15 both become 440.
    const int height = xcontainer->XgetNumChildren() * XSchedulerTable::XROW_HEIGHT + XSchedulerTable::XHEADER_HEIGHT
                       + XSchedulerTable::XLIST_EXTRA;
    xcontainer->XsetContainerSize (XSchedulerTable::XWIDTH, juce::jmax (height, minimumHeight));
    table.setBounds (0, 0, XSchedulerTable::XWIDTH, height);
}

void XSchedulerEditor::XeditorListResized (int width, int height)
{
    if (xcontainer == nullptr)
        return;
    xcontainer->XsetContainerSize (width, juce::jmax (height, minimumHeight));
    table.setBounds (0, 0, width, height);
}

// --- adding schedules ------------------------------------------------------------------------------------

bool XSchedulerEditor::XdropOrPasteComponentToContainer (XComponent* component)
{
    if (component == nullptr || xcontainer == nullptr)
    {
        XUtility::XwriteLog (1, "XSchedulerEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    if (dynamic_cast<XDragableComponent*> (component) != nullptr && component->XgetControlDefinitionFlag())
        return false;
    // From here the container holds the component. On the false returns above it was not added,
    // and the caller still has to dispose of it.
    xcontainer->XaddChild (component);
    XresizeToContent();
    table.XrefreshTable();
    return true;
}

bool XSchedulerEditor::isInterestedInDragSource (const SourceDetails& details)
{
    auto* data = XDragAndDropData::XfromVar (details.description);
    return XcanEdit() && data != nullptr && data->XgetKind() == XDRAG_PRESET;
}

void XSchedulerEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XDragAndDropData::XfromVar (details.description);
    auto* list = XgetScheduleList();
    // Checks again what the hover test checked, and also needs a bound list and a non-null object
    // before anything is created.
    if (! XcanEdit() || list == nullptr || data == nullptr || data->XgetKind() != XDRAG_PRESET || data->XgetObject() == nullptr)
        return;
    // The cast has no runtime check, so drag kind 14 must carry an XProjectPreset.
    const auto* preset = static_cast<const XProjectPreset*> (data->XgetObject());

    XnotifySelectionChanged();
    // Stays set only while the new schedule is added; the early return above comes before it, so
    // it cannot be left on.
    xselectAddedViews = true;
    XdeselectAll();
    auto* object = XBaseObject::XcreateObject (XSCHEDULE_OBJECT_ID, list);
    if (auto* schedule = dynamic_cast<XProjectScheduleComponent*> (object))
    {
        schedule->XsetComponentID (0);
        schedule->XsetDisplayOrder (-1);
        schedule->XsetPresetID (preset->XgetPresetID());
        schedule->XsetName (kNewScheduleName);
        if (! XdropOrPasteComponentToContainer (schedule))
            delete schedule;
    }
    else
        delete object;
    xselectAddedViews = false;
    XupdateObjectPropertyPanel (XgetEditingFlag());
    repaint();
}
