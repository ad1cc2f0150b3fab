#pragma once
#include "ui/editors/XBaseEditor.h"

// The editors of the mini-controller pages (220005, 220019) and of the
// wall-controller page (220018): base editors with nothing of their own, so
// they accept no drag and draw no page background or hint; their components
// are selected, moved, resized, pasted and deleted as in every editor.
class XMiniControlPanelEditor : public XBaseEditor
{
public:
    explicit XMiniControlPanelEditor (XBaseContainer* container);
};

class KelpoControlPanelEditor : public XBaseEditor
{
public:
    explicit KelpoControlPanelEditor (XBaseContainer* container);
};
