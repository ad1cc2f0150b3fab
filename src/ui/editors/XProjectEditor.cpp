#include "ui/editors/XProjectEditor.h"

XProjectEditor::XProjectEditor (XProjectContainer* edited) : project (edited)
{
    setName ("ProjectEditor");
}

XProjectEditor::~XProjectEditor() = default;

void XProjectEditor::XrefreshEditor()
{
    ++refreshes;
    repaint();
}
