#include "ui/editors/XMultiPageEditorPanel.h"
#include "model/XComponentEditingAttributes.h"
#include "ui/editors/XBaseEditor.h"

XMultiPageEditorPanel::XMultiPageEditorPanel (XBaseTitleBarPanel* parent) : XEditorPanel (parent, XKIND_PLAIN)
{
    xsetOwnsEditor (false);
}

XMultiPageEditorPanel::~XMultiPageEditorPanel()
{
    XdetachEditor();
    xdeletePages();
}

void XMultiPageEditorPanel::xdeletePages()
{
    if (editor != nullptr)
        XdetachEditor();
    pages.clear();
    currentPage = -1;
}

XBaseEditor* XMultiPageEditorPanel::XgetPage (int index) const
{
    return juce::isPositiveAndBelow (index, (int) pages.size()) ? pages[(size_t) index].get() : nullptr;
}

void XMultiPageEditorPanel::XsetPages (XBaseEditor* parent, const juce::Array<XBaseObject*>& pageEditors,
                                       XBaseContainer* container)
{
    xdeletePages();
    for (auto* object : pageEditors)
    {
        if (auto* page = dynamic_cast<XBaseEditor*> (object))
            pages.emplace_back (page);
        else
            delete object;
    }
    for (auto& page : pages)
        page->XinstantiateContainerGUIComponent();
    pageContainer = container;
    parentEditor = parent;
    currentPage = 0;
    XselectPage (0);
}

void XMultiPageEditorPanel::XselectPage (int index)
{
    if (auto* current = XgetPage (currentPage); current != nullptr && current == editor)
    {
        XdetachEditor();
        currentPage = -1;
    }
    if (auto* page = XgetPage (index))
    {
        xattachEditor (page);
        currentPage = index;
    }
    if (editor != nullptr && XgetLayoutRecord() != nullptr)
        editor->XsetDisplayScale ((float) XgetLayoutRecord()->XgetScale());
}
