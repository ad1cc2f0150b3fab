#pragma once
#include "ui/editors/XBaseEditor.h"
#include "ui/protocolconfig/XSM3rdPartyControlTable.h"

class XControlBaseComponent;
class XProjectThirdPartyControlContainer;

// The site manager's editor of the project's 3rd-party control list (type
// 220014, made by the factory with the list as creator): a canvas that shows
// one XSM3rdPartyControlTable. Control views dragged out of a device control
// panel (drag kind 7) and dropped while both editing flags are set become
// entries named "Module_Parameter_Channel"; the controls that cannot be
// entries are named together in one warning after the drop.
//
// Over any other container, or a list outside a project, the table stays
// hidden and empty and the editor only keeps its canvas.
//
// Size: the list (and so the canvas) is 950 wide and as high as the table,
// at least the minimum height (400 until the site manager's panel sets its
// own). Message thread only.
class XSM3rdPartyControlEditor : public XBaseEditor,
                                 public XEditorListResizedListener
{
public:
    static constexpr int XDEFAULT_MINIMUM_HEIGHT = 400;

    explicit XSM3rdPartyControlEditor (XBaseObject* edited);
    ~XSM3rdPartyControlEditor() override;

    // Adds the component to the list (library components without a control
    // definition, or with one for the other family only, are refused
    // silently), then sizes and refreshes (during a drop, once after its
    // last entry, before its warning); false when nothing was added.
    bool XdropOrPasteComponentToContainer (XComponent* component) override;
    // The list and the table follow the number of entries.
    void XresizeToContent();
    void XsetMinimumHeight (int height) { minimumHeight = height; }
    int XgetMinimumHeight() const { return minimumHeight; }

    // The name a drop gives a control: module, parameter and channel + 1
    // joined by "_", blanks, '=' and '"' of the looked-up names made "_",
    // shortened so that the list's unique form stays within 32 characters.
    juce::String XmakeEntryName (const juce::String& moduleName, const juce::String& parameterName, int channel) const;

    // Set only while a drop runs.
    bool XisDropInProgress() const { return dropInProgress; }
    XSM3rdPartyControlTable& XgetTable() { return table; }
    XProjectThirdPartyControlContainer* XgetList() const;

    void XeditorListResized (int width, int height) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails& details) override;

private:
    // The entry a dragged control would become, or null with the refusal text extended.
    XComponent* xmakeEntry (XControlBaseComponent& control, juce::String& refusal);

    XSM3rdPartyControlTable table;
    int minimumHeight = XDEFAULT_MINIMUM_HEIGHT;
    bool dropInProgress = false;
    bool refreshAfterDrop = false;   // an entry was added during the drop running

    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlEditor)
};
