#pragma once
#include "ui/editors/XEditorPanel.h"
#include "ui/editors/XPageSelectionDisplay.h"
#include "ui/kit/XModalDialogResults.h"
#include <vector>

class XBaseObject;
class XCANControllerContainer;

// The editor panel of a container whose content is a set of pages (panel
// type 1): the control pages of a control device, a touch panel, a PC panel,
// a web server, a CAN controller's CAN panels, and a Lua driver (driver,
// script and panel pages). One page editor per page, owned here, one of them
// installed in the content area at a time; the panel does not own the
// installed editor (the pages do).
//
// On the left the page list (an XPageSelectionDisplay, 140 wide at first)
// through which the user selects, adds, renames, deletes, resizes and
// reorders pages; every change is made on the page container and on the page
// editors. The content area starts after the list (20 pixels while it is
// collapsed). Names and sizes are asked in dialogs launched with the ids
//
//   100  page name (rename)             103  CAN panel settings (new panel)
//   101  page size                      104  CAN panel settings (existing panel)
//   102  page name (new page)
//
// and the panel is in the dialog-result list only while one of them is open
// (it also leaves the list when it is deleted first). A CAN controller's
// panels are the pages in CAN mode: the list cannot collapse, its buttons
// read "New Panel", "Delete", "Settings", and new panels come from the CAN
// panel settings dialog. Message thread only.
class XMultiPageEditorPanel : public XEditorPanel,
                              public XPageSelectionDisplayListener,
                              public XTopLevelPanelResizeListener,
                              public XModalDialogResultListener
{
public:
    static constexpr int XRENAME_DIALOG = 100;
    static constexpr int XPAGE_SIZE_DIALOG = 101;
    static constexpr int XNEW_PAGE_DIALOG = 102;
    static constexpr int XNEW_CAN_PANEL_DIALOG = 103;
    static constexpr int XCAN_PANEL_DIALOG = 104;

    static constexpr int XINITIAL_LIST_WIDTH = 140;
    static constexpr int XINITIAL_LIST_HEIGHT = 200;
    static constexpr int XCOLLAPSED_LIST_WIDTH = 20;
    static constexpr int XPAGE_SIZE_DIALOG_WIDTH = 350;
    static constexpr int XPAGE_SIZE_DIALOG_HEIGHT = 180;

    // UI texts and messages.
    static constexpr int XPAGE_NAME_TITLE = 376;
    static constexpr int XPAGE_NAME_PROMPT = 377;
    static constexpr int XPAGE_SIZE_TITLE = 421;
    static constexpr int XEMPTY_NAME_MESSAGE = 118;
    static constexpr int XSAME_NAME_MESSAGE = 119;
    static constexpr int XDELETE_PAGE_MESSAGE = 120;
    static constexpr int XNAME_IN_USE_MESSAGE = 121;
    static constexpr int XCAN_LIMIT_MESSAGE = 427;
    static constexpr const char* XNEW_PAGE_NAME = "Page 1";
    static constexpr const char* XNEW_CAN_PANEL_NAME = "Panel 1";
    static constexpr int XCAN_PANEL_EDITOR_ID = 220019;

    explicit XMultiPageEditorPanel (XBaseTitleBarPanel* parent);
    // Leaves the dialog-result list and the page list's listeners, detaches
    // the installed page and deletes every page editor.
    ~XMultiPageEditorPanel() override;

    // Takes the page editors (owned; entries that are no editors are deleted)
    // in their order, lets each build its views, keeps the page container
    // and the parent editor, switches to CAN mode over a CAN controller, fills
    // the page list and selects the first page.
    void XsetPages (XBaseEditor* parentEditor, const juce::Array<XBaseObject*>& pageEditors, XBaseContainer* pageContainer);
    // Detaches the current page and attaches the page of the index, when there
    // is one, scaled by the layout record's zoom.
    void XselectPage (int index);

    int XgetCurrentPage() const { return currentPage; }
    int XgetNumPages() const { return (int) pages.size(); }
    XBaseEditor* XgetPage (int index) const;
    XBaseContainer* XgetPageContainer() const { return pageContainer; }
    XBaseEditor* XgetParentEditor() const { return parentEditor; }
    XPageSelectionDisplay& XgetPageList() { return *pageList; }
    int XgetListWidth() const { return listWidth; }
    bool XisListCollapsed() const { return listCollapsed; }
    bool XisListShown() const { return listShown; }
    bool XisCANMode() const { return canMode; }

    // --- XPageSelectionDisplayListener -------------------------------------------------------------
    void XpageSelected (int row, void* page) override;
    void XaddPageRequest() override;
    void XrenamePageRequest() override;
    void XdeletePageRequest() override;
    void XpageSizeRequest() override;
    void XpageMoved (int insertPosition, void* page) override;

    // --- XTopLevelPanelResizeListener: the page list changed its size or collapsed state ---------
    void XtopLevelPanelResized (juce::Component* panel) override;

    // --- XModalDialogResultListener ----------------------------------------------------------------
    void XmodalDialogResultCallback (int dialogId, int result) override;

    // The page list remembers the mode; its buttons are enabled in design mode
    // only; the pages not shown take the mode and design flag, then the
    // shown page and the child panels follow as in any editor panel.
    void XsetMode (int mode, int valueA, int valueB, int valueC) override;
    void resized() override;

protected:
    void xdeletePages();
    // Whether the page list takes part in the layout (the site manager's other tabs take it out).
    void xsetListShown (bool shown) { listShown = shown; }
    // The left inset the page list asks for: 20 collapsed, else the list width.
    int xlistInset() const { return listCollapsed ? XCOLLAPSED_LIST_WIDTH : listWidth; }

    std::vector<std::unique_ptr<XBaseEditor>> pages;
    XBaseContainer* pageContainer = nullptr;
    XBaseEditor* parentEditor = nullptr;
    int currentPage = -1;

private:
    XBaseContainer* xcurrentPageContainer() const;
    XCANControllerContainer* xcontroller() const;
    // The parent editor as the factory takes it.
    XBaseObject* parentObject() const;
    // The page list lists the pages again and the current one is selected again.
    void xrefreshList();
    // The name the user gave, made unique in the page container: empty when
    // the user refused the suggestion (or gave no name: message 118).
    juce::String xacceptNewName (const juce::String& name);
    void xopenDialog (juce::Component* content, int titleText, int dialogId);
    // A new page container (made already) with its editor becomes the last page.
    void xappendPage (XBaseObject* newPage, XBaseObject* newEditor);
    void xrenamePage (const juce::String& name);
    void xapplyPageSize();
    void xaddPage();
    void xaddCANPanel();
    void xchangeCANPanel();
    void xupdateListButtons();

    std::unique_ptr<XPageSelectionDisplay> pageList;
    int listWidth = XINITIAL_LIST_WIDTH;
    bool listCollapsed = false;
    bool listShown = true;
    bool canMode = false;

    JUCE_DECLARE_NON_COPYABLE (XMultiPageEditorPanel)
};
