#pragma once
#include "project/XProjectContainer.h"
#include "ui/editors/XDocumentEditor.h"

class XProjectPresetContainer;

// The project view's canvas (object 220000): the document editor over the
// project, showing its devices and system components with their cables.
// Devices (kind 1, a main-family device definition) and system components
// (kind 2) are dropped from the component library, a wire being drawn (kind
// 8) is accepted and places nothing; a dropped or pasted device rebuilds its
// points and gets its default child, and whatever sticks out of the canvas
// is pulled in. A device whose definition has configurable option cards
// opens the card configuration dialog ("Device Option Configuration") after
// its drop; the dialog reports with dialog ids 1 to 3.
//
// The editor follows the project's change messages (its views refresh from
// their models) from construction to destruction, and builds the go-online
// mapping through the project. Message thread only.
class XProjectEditor : public XDocumentEditor
{
public:
    static constexpr int XDRAG_DEVICE = 1;
    static constexpr int XDRAG_SYSTEM_COMPONENT = 2;
    static constexpr int XDRAG_LINK = 8;

    explicit XProjectEditor (XProjectContainer* project);
    ~XProjectEditor() override;

    // The edited project; null when the editor edits something else.
    XProjectContainer* XgetProject() const { return dynamic_cast<XProjectContainer*> (xcontainer); }
    // The edited project's preset list; none when the container is no project.
    XProjectPresetContainer* XgetPresetContainer() const;

    // Brings the canvas in line with the project (the views refreshed, a repaint) and counts it.
    void XrefreshEditor();
    int XgetRefreshCount() const { return xrefreshes; }

    // The go-online mapping: the project's compile of its devices and, when
    // that succeeded, its check of the devices. Without a project: a line
    // break and message 14 appended to the error text, result code 2, false.
    bool XbuildGoOnlineMapping (XProjectContainer::XCompileOutputs& outputs, juce::String& archiveMessage,
                                bool& archiveFlag, juce::String& errorText, int& resultCode);

    bool XdropOrPasteComponentToContainer (XComponent* component) override;
    void XmodalDialogResultCallback (int dialogId, int result) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    // Every view takes its model's data again; a repaint.
    void xrefreshViews();

    int xrefreshes = 0;
    juce::ChangeBroadcaster* xfollowedProject = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XProjectEditor)
};
