#pragma once
#include "ui/editors/XEditorPanel.h"
#include <vector>

class XBaseObject;

// The editor panel of a container whose content is a set of pages (panel
// type 1): one page editor per page, owned here, one of them installed in
// the content area at a time. The panel does not own the installed editor
// (the pages do). The page list and the page operations come with the page
// list's own screen. Message thread only.
class XMultiPageEditorPanel : public XEditorPanel
{
public:
    explicit XMultiPageEditorPanel (XBaseTitleBarPanel* parent);
    // Detaches the installed page and deletes every page editor.
    ~XMultiPageEditorPanel() override;

    // Takes the page editors (owned; entries that are no editors are deleted)
    // in their order, lets each build its views, keeps the page container
    // and the parent editor, and selects page 0.
    void XsetPages (XBaseEditor* parentEditor, const juce::Array<XBaseObject*>& pageEditors, XBaseContainer* pageContainer);
    // Detaches the current page and attaches the page of the index, when there is one.
    void XselectPage (int index);

    int XgetCurrentPage() const { return currentPage; }
    int XgetNumPages() const { return (int) pages.size(); }
    XBaseEditor* XgetPage (int index) const;
    XBaseContainer* XgetPageContainer() const { return pageContainer; }
    XBaseEditor* XgetParentEditor() const { return parentEditor; }

protected:
    void xdeletePages();

    std::vector<std::unique_ptr<XBaseEditor>> pages;
    XBaseContainer* pageContainer = nullptr;
    XBaseEditor* parentEditor = nullptr;
    int currentPage = -1;

    JUCE_DECLARE_NON_COPYABLE (XMultiPageEditorPanel)
};
