#pragma once
#include "ui/editors/XDocumentEditor.h"

// The editor of a control-logic schematic (object 220017): the document
// editor with the component library beside it. Control-logic modules (kind
// 5) and system components (kind 2) are dropped from the library; a single
// panel control dragged from a control panel (kind 7) becomes an IO module
// bound to the control's parameter, named "Device Element": an on/off
// parameter gives the logic module (800000), any other the numeric one
// (800001), a raw data parameter the binary one (800006). A wire being drawn
// (kind 8) is accepted and places nothing. No device rules apply.
// Message thread only.
class XControlSchematicEditor : public XDocumentEditor
{
public:
    static constexpr int XDRAG_SYSTEM_COMPONENT = 2;
    static constexpr int XDRAG_CTL_MODULE = 5;
    static constexpr int XDRAG_VIEWS = 7;
    static constexpr int XDRAG_LINK = 8;
    static constexpr int XLOGIC_IO_MODULE = 800000;
    static constexpr int XNUMERIC_IO_MODULE = 800001;
    static constexpr int XBINARY_IO_MODULE = 800006;

    explicit XControlSchematicEditor (XBaseContainer* schematic);

    bool XdropOrPasteComponentToContainer (XComponent* component) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    // The bound IO module for the dragged control view, or null.
    XBaseObject* xcreateBoundModule (XBaseObject* view);

    JUCE_DECLARE_NON_COPYABLE (XControlSchematicEditor)
};
