/*
 * Keeps three things in step: the page editors owned in pages, the children of the page container,
 * and the entries of the page list. The list's requests arrive here. Selecting and moving act at
 * once, deleting after a yes/no question, while adding, renaming and resizing open a dialog whose
 * id later picks the handler in XmodalDialogResultCallback. Changes that alter the set or order of
 * pages refill the list and select an item, which leads back through XpageSelected to XselectPage.
 * An index into pages therefore has to mean the same page as the same index in the list.
 */
#include "ui/editors/XMultiPageEditorPanel.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XNamedComponent.h"
#include "panels/XCANControllerContainer.h"
#include "panels/XControlPanelCANContainer.h"
#include "panels/XControlPanelContainer.h"
#include "text/XLocalisedText.h"
#include "ui/app/XAsyncCANPanelConfigDialog.h"
#include "ui/app/XAsyncControlPageSizeDialog.h"
#include "ui/app/XAsyncUserInputDialog.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/kit/XTreeBranchItem.h"
#include "ui/kit/XTreeLeafItem.h"

namespace
{
    // The container type does not promise an XComponent, so the cast decides at run time; null or
    // an object of another kind is passed over.
    template <class Object>
    void markModified (Object* object)
    {
        if (auto* component = dynamic_cast<XComponent*> (object))
            component->XmarkModified (true);
    }

    // A page takes the width and height of another (when there is one).
    void takeSizeOf (XBaseObject* page, XBaseContainer* model)
    {
        // A null page also gives a null cast, so xaddCANPanel may call this before it has tested
        // the panel it made.
        auto* target = dynamic_cast<XBaseContainer*> (page);
        if (target != nullptr && model != nullptr)
            target->XsetContainerSize (model->XgetContainerWidth(), model->XgetContainerHeight());
    }
}

XMultiPageEditorPanel::XMultiPageEditorPanel (XBaseTitleBarPanel* parent) : XEditorPanel (parent, XKIND_PLAIN)
{
    // The installed editor is held by a unique_ptr in pages; a base panel that owned it too would
    // delete it a second time.
    xsetOwnsEditor (false);
    pageList = std::make_unique<XPageSelectionDisplay>();
    pageList->setSize (XINITIAL_LIST_WIDTH, XINITIAL_LIST_HEIGHT);
    pageList->XaddResizeListener (this);
    pageList->XaddPageSelectionListener (this);
    addAndMakeVisible (*pageList);
}

XMultiPageEditorPanel::~XMultiPageEditorPanel()
{
    // A dialog of this panel may still be open: its result must not reach a deleted panel.
    XremoveModalDialogResultListener (this);
    // The listeners leave before the pages go, so that no change of the list during teardown calls
    // into a half-destroyed panel.
    pageList->XremoveResizeListener (this);
    pageList->XremovePageSelectionListener (this);
    xdeletePages();
    pageContainer = nullptr;
    removeChildComponent (pageList.get());
    pageList.reset();
}

void XMultiPageEditorPanel::xdeletePages()
{
    // The installed editor is one of the pages: it has to be detached before the vector deletes
    // it, or the base panel would keep a dangling pointer.
    if (editor != nullptr)
        XdetachEditor();
    pages.clear();
    currentPage = -1;
}

XBaseEditor* XMultiPageEditorPanel::XgetPage (int index) const
{
    // Any index outside the vector gives null, including the -1 that currentPage holds when no
    // page is shown, so callers need only test the pointer.
    return juce::isPositiveAndBelow (index, (int) pages.size()) ? pages[(size_t) index].get() : nullptr;
}

XBaseContainer* XMultiPageEditorPanel::xcurrentPageContainer() const
{
    auto* page = XgetPage (currentPage);
    return page != nullptr ? page->XgetEditedContainer() : nullptr;
}

XBaseObject* XMultiPageEditorPanel::parentObject() const
{
    return static_cast<XBaseObject*> (parentEditor);
}

XCANControllerContainer* XMultiPageEditorPanel::xcontroller() const
{
    return dynamic_cast<XCANControllerContainer*> (pageContainer);
}

// --- pages -----------------------------------------------------------------------------------------

void XMultiPageEditorPanel::XsetPages (XBaseEditor* parent, const juce::Array<XBaseObject*>& pageEditors,
                                       XBaseContainer* container)
{
    // The old editors are deleted first, so pageEditors must not contain one that this panel
    // already holds.
    xdeletePages();
    for (auto* object : pageEditors)
    {
        // From here the vector owns the editor. A null entry fails the cast as well and ends in a
        // harmless delete of null.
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

    // xcontroller() casts pageContainer, so the mode can be found only after the new container has
    // been stored.
    canMode = xcontroller() != nullptr;
    if (canMode)
    {
        pageList->XdisableCollapse();
        const std::pair<juce::TextButton*, int> captions[] = {
            { &pageList->XgetAddButton(), XPageSelectionDisplay::XNEW_PANEL_TEXT },
            { &pageList->XgetDeleteButton(), XPageSelectionDisplay::XDELETE_TEXT },
            { &pageList->XgetRenameButton(), XPageSelectionDisplay::XSETTINGS_TEXT },
        };
        // The caption is compared first so that a button which already shows it is not set and
        // repainted again.
        for (auto& [button, text] : captions)
            if (button->getButtonText() != XgetUIText (text))
            {
                button->setButtonText (XgetUIText (text));
                button->repaint();
            }
    }

    pageList->XsetPageContainer (container);
    pageList->XselectPageItem (0);
    // A container that lists no page still shows its first editor.
    if (editor == nullptr)
        XselectPage (0);
    // The panel may already have its size (fitted below the parent's title
    // bar while it was made): the list and the page take their places now.
    resized();
}

void XMultiPageEditorPanel::XselectPage (int index)
{
    // After a detach currentPage becomes -1, so an index without a page leaves the content area
    // empty. With three pages and page 1 shown, index 5 detaches page 1 and attaches nothing.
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
    // Each page is an editor with its own scale, so the zoom is set again after every switch;
    // without a layout record the page keeps the scale it has.
    if (editor != nullptr && XgetLayoutRecord() != nullptr)
        editor->XsetDisplayScale ((float) XgetLayoutRecord()->XgetScale());
}

void XMultiPageEditorPanel::xrefreshList()
{
    // Refilling alone would not restore the selection, so the current index is selected again
    // afterwards.
    pageList->XsetPageContainer (pageContainer);
    pageList->XselectPageItem (currentPage);
}

// --- the page list's requests -------------------------------------------------------------------

void XMultiPageEditorPanel::XpageSelected (int row, void* page)
{
    // The page's position in the list; the tree counts its root as row 0.
    int index = row - 1;
    // The row is only the fallback: a leaf that holds the page object decides. Row 3 starts as
    // index 2, but if the leaf for this page is sub-item 1 the index becomes 1. Only addresses are
    // compared, so the page pointer is not dereferenced here.
    auto& root = pageList->XgetRoot();
    for (int i = 0; i < root.getNumSubItems(); ++i)
        if (auto* leaf = dynamic_cast<XTreeLeafItem*> (root.getSubItem (i)); leaf != nullptr && leaf->XgetObject() == page)
            index = i;
    XselectPage (index);
}

void XMultiPageEditorPanel::xopenDialog (juce::Component* content, int titleText, int dialogId)
{
    // The request methods end with this call; the change itself is made when dialogId comes back
    // to XmodalDialogResultCallback.
    XaddModalDialogResultListener (this);
    XlaunchDialogWindow (content, XgetUIText (titleText), false, true, dialogId);
}

void XMultiPageEditorPanel::XaddPageRequest()
{
    if (pageContainer == nullptr)
        return;
    if (canMode)
    {
        auto* controller = xcontroller();
        // A new panel needs a bus id of its own, so the user is told before any settings are
        // asked. The number in the message is plain text and does not follow the controller's
        // limit.
        if (controller->XgetFreeBusID() == XCANControllerContainer::kNoFreeBusID)
        {
            XshowWarningOkCancelBox (XgetMessageText (XCAN_LIMIT_MESSAGE) + "16");
            return;
        }
        // Only a proposal: the user can edit it, so xaddCANPanel passes the returned name through
        // xacceptNewName again.
        const auto proposed = pageContainer->XgetUniqueName (XNEW_CAN_PANEL_NAME);
        auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
        dialog->XsetPanel (controller, nullptr, proposed);
        xopenDialog (dialog->XgetContent(), XPAGE_NAME_TITLE, XNEW_CAN_PANEL_DIALOG);
        return;
    }
    const auto proposed = pageContainer->XgetUniqueName (XNEW_PAGE_NAME);
    auto* dialog = XAsyncUserInputDialog::XgetInstance();
    dialog->XsetTextInput (XgetUIText (XPAGE_NAME_PROMPT), proposed);
    xopenDialog (dialog->XgetContent(), XPAGE_NAME_TITLE, XNEW_PAGE_DIALOG);
}

void XMultiPageEditorPanel::XrenamePageRequest()
{
    auto* page = xcurrentPageContainer();
    if (page == nullptr)
        return;
    // In CAN mode this request edits all the panel's settings, not just its name. The return lies
    // outside the cast, so a page of another kind opens no dialog rather than the plain name
    // prompt.
    if (canMode)
    {
        if (auto* panel = dynamic_cast<XControlPanelCANContainer*> (page))
        {
            auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
            dialog->XsetPanel (xcontroller(), panel, panel->XgetName());
            xopenDialog (dialog->XgetContent(), XPAGE_NAME_TITLE, XCAN_PANEL_DIALOG);
        }
        return;
    }
    if (auto* named = dynamic_cast<XNamedComponent*> (page))
    {
        auto* dialog = XAsyncUserInputDialog::XgetInstance();
        dialog->XsetTextInput (XgetUIText (XPAGE_NAME_PROMPT), named->XgetName());
        xopenDialog (dialog->XgetContent(), XPAGE_NAME_TITLE, XRENAME_DIALOG);
    }
}

void XMultiPageEditorPanel::XdeletePageRequest()
{
    // The name is needed for the question and the XComponent for the modified mark, so both are
    // checked before anything is changed.
    auto* page = xcurrentPageContainer();
    auto* named = dynamic_cast<XNamedComponent*> (page);
    if (named == nullptr || dynamic_cast<XComponent*> (pageContainer) == nullptr)
        return;
    if (! XshowQuestionYesNoBox (XgetMessageText (XDELETE_PAGE_MESSAGE) + named->XgetName()))
        return;

    // A non-null page proves that this index is valid for the erase. The editor is detached, then
    // deleted, and only then is its container removed, so the editor never outlives what it edits.
    const int deleted = currentPage;
    if (editor == XgetPage (deleted))
        XdetachEditor();
    pages.erase (pages.begin() + deleted);
    // The next page has moved into the old index. Clearing currentPage before the list is refilled
    // keeps that page from being taken for the shown one.
    currentPage = -1;
    pageContainer->XremoveChild (dynamic_cast<XBaseObject*> (page));
    pageContainer->XnormaliseDisplayOrder();
    pageList->XsetPageContainer (pageContainer);
    // The page before the deleted one is selected: deleting index 2 selects 1. For index 0, jmax
    // turns -1 into 0, which is the page that followed.
    if (! pages.empty())
        pageList->XselectPageItem (juce::jmax (0, deleted - 1));
    markModified (pageContainer);
}

void XMultiPageEditorPanel::XpageSizeRequest()
{
    auto* page = dynamic_cast<XControlPanelContainer*> (xcurrentPageContainer());
    if (page == nullptr)
        return;
    auto* dialog = XAsyncControlPageSizeDialog::XgetInstance();
    dialog->setSize (XPAGE_SIZE_DIALOG_WIDTH, XPAGE_SIZE_DIALOG_HEIGHT);
    // The dialog holds the lists until its result arrives.
    static juce::StringArray names;
    // One entry of each list describes one size, so the three must be filled together. Being
    // static, they are shared by all panels of this class and are emptied at each request.
    static juce::Array<int> widths, heights;
    names.clear();
    widths.clear();
    heights.clear();
    for (const auto& size : page->XgetPageSizes())
    {
        names.add (size.label);
        widths.add (size.width);
        heights.add (size.height);
    }
    dialog->XsetPageSizes (page->XgetContainerWidth(), page->XgetContainerHeight(), names.size(), names, widths, heights, true);
    xopenDialog (dialog->XgetContent(), XPAGE_SIZE_TITLE, XPAGE_SIZE_DIALOG);
}

void XMultiPageEditorPanel::XpageMoved (int insertPosition, void* page)
{
    // The position counts the pages as they stand before the move and must lie from 0 to the page
    // count less one. The page must be the current one, since the editor moved below is taken from
    // currentPage.
    const int n = insertPosition;
    if (dynamic_cast<XComponent*> (pageContainer) == nullptr || ! juce::isPositiveAndBelow (n, (int) pages.size())
        || ! juce::isPositiveAndBelow (currentPage, (int) pages.size()) || n == currentPage)
        return;
    // A cast from void* cannot adjust the address, so the list must have been given the pointer as
    // an XBaseObject*.
    auto* moved = static_cast<XBaseObject*> (page);
    const auto& children = pageContainer->XgetChildren();
    // Orders from n upwards move up by one to free n for the moved page. With A B C D at 0 to 3
    // and A moved to n = 2, C and D become 3 and 4, A becomes 2 and B stays at 1, which gives B A
    // C D.
    for (auto* child : children)
        if (child != nullptr && child != moved && child->XgetDisplayOrder() >= n)
            child->XsetDisplayOrder (child->XgetDisplayOrder() + 1);
    if (children.contains (moved))
        moved->XsetDisplayOrder (n);

    // Taking the editor out shifts later ones down by one, so a move to the right lands at n - 1.
    // For A moved from 0 to n = 2 the target is 1, again B A C D, matching the display orders.
    const int target = currentPage < n ? n - 1 : n;
    auto editorOfPage = std::move (pages[(size_t) currentPage]);
    pages.erase (pages.begin() + currentPage);
    pages.insert (pages.begin() + target, std::move (editorOfPage));
    currentPage = target;

    pageContainer->XnormaliseDisplayOrder();
    markModified (pageContainer);
    pageList->XsetPageContainer (pageContainer);
    pageList->XselectPageItem (target);
}

// --- dialog results ------------------------------------------------------------------------------

void XMultiPageEditorPanel::XmodalDialogResultCallback (int dialogId, int result)
{
    // Done before the result is looked at, so that a cancelled dialog also takes the panel off the
    // list.
    XremoveModalDialogResultListener (this);
    if (result != 0)
        return;
    switch (dialogId)
    {
        case XRENAME_DIALOG:
            xrenamePage (XAsyncUserInputDialog::XgetInstance()->XgetTextValue());
            return;
        case XPAGE_SIZE_DIALOG:
            xapplyPageSize();
            return;
        case XNEW_PAGE_DIALOG:
            xaddPage();
            return;
        case XNEW_CAN_PANEL_DIALOG:
            xaddCANPanel();
            return;
        case XCAN_PANEL_DIALOG:
            xchangeCANPanel();
            return;
        default:
            return;
    }
}

juce::String XMultiPageEditorPanel::xacceptNewName (const juce::String& name)
{
    if (name.isEmpty())
    {
        XshowWarningOkCancelBox (XgetMessageText (XEMPTY_NAME_MESSAGE));
        return {};
    }
    // A name that is already free comes back unchanged and raises no question. Otherwise the user
    // must agree to the altered name; callers take an empty return as the sign to stop without
    // changes.
    const auto unique = pageContainer->XgetUniqueName (name);
    if (unique != name && ! XshowQuestionYesNoBox (XgetMessageText (XNAME_IN_USE_MESSAGE) + unique))
        return {};
    return unique;
}

void XMultiPageEditorPanel::xrenamePage (const juce::String& name)
{
    auto* named = dynamic_cast<XNamedComponent*> (xcurrentPageContainer());
    if (named == nullptr)
        return;
    // Tested before xacceptNewName, so an unchanged name gets its own message instead of the
    // name-in-use question, and the page is not marked modified.
    if (name.isNotEmpty() && name == named->XgetName())
    {
        XshowWarningOkCancelBox (XgetMessageText (XSAME_NAME_MESSAGE));
        return;
    }
    const auto unique = xacceptNewName (name);
    if (unique.isEmpty())
        return;
    named->XreplaceName (unique);
    named->XmarkModified (true);
    xrefreshList();
}

void XMultiPageEditorPanel::xapplyPageSize()
{
    if (pageContainer == nullptr)
        return;
    int width = 0, height = 0;
    XAsyncControlPageSizeDialog::XgetInstance()->XgetPageSize (width, height);
    // The dialog was filled from the current page, but the chosen size goes to every control page
    // of the container.
    for (auto* child : pageContainer->XgetChildren())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
        {
            page->XsetContainerSize (width, height);
            page->XmarkModified (true);
        }
    if (editor != nullptr)
        xsizeContent (XgetZoom());
}

void XMultiPageEditorPanel::xappendPage (XBaseObject* newPage, XBaseObject* newEditor)
{
    // This method takes over newEditor: it ends up in pages, or is deleted here when it is no page
    // editor.
    auto* pageEditor = dynamic_cast<XBaseEditor*> (newEditor);
    if (pageEditor == nullptr)
    {
        delete newEditor;
        return;
    }
    pageEditor->XinstantiateContainerGUIComponent();
    // XsetMode reaches only the editors present when it is called, so a later one has to be given
    // the current mode here.
    pageEditor->XsetEditingFlag (XgetMode() == 0);
    pageEditor->XsetDisplayMode (XgetMode());
    // The editor must be in pages before the list selects its item, because XselectPage looks it
    // up by index. A fourth page is selected as item 3.
    pages.emplace_back (pageEditor);
    pageContainer->XnormaliseDisplayOrder();
    pageList->XsetPageContainer (pageContainer);
    pageList->XselectPageItem ((int) pages.size() - 1);
    juce::ignoreUnused (newPage);
    resized();
}

void XMultiPageEditorPanel::xaddPage()
{
    if (pageContainer == nullptr)
        return;
    // The name is settled before the page is created, so a refusal leaves the container untouched.
    const auto name = xacceptNewName (XAsyncUserInputDialog::XgetInstance()->XgetTextValue());
    if (name.isEmpty())
        return;
    auto* newPage = pageContainer->XcreateDefaultChild();
    if (newPage == nullptr)
        return;
    markModified (pageContainer);
    // The new page is not selected yet, so the current page is still the one the user was looking
    // at, and its size is copied.
    takeSizeOf (newPage, xcurrentPageContainer());
    if (auto* named = dynamic_cast<XNamedComponent*> (newPage))
        named->XreplaceName (name);
    auto* newEditor = pageContainer->XcreateObjectEditorForChild (parentObject(), newPage);
    if (newEditor == nullptr)
    {
        // Without its editor the page would be listed but could never be shown.
        pageContainer->XremoveChild (newPage);
        pageContainer->XnormaliseDisplayOrder();
        return;
    }
    xappendPage (newPage, newEditor);
}

void XMultiPageEditorPanel::xaddCANPanel()
{
    auto* controller = xcontroller();
    if (controller == nullptr || parentEditor == nullptr)
        return;
    juce::String name, resource;
    juce::uint8 busId = 0;
    XAsyncCANPanelConfigDialog::XgetInstance()->XgetPanelSettings (name, resource, busId);
    name = xacceptNewName (name);
    if (name.isEmpty())
        return;
    auto* newPanel = controller->XcreateSpecificChild (resource, name, busId);
    controller->XmarkModified (true);
    takeSizeOf (newPanel, xcurrentPageContainer());
    // Made by the factory through the controller, which looks the panel up among its children.
    auto* newEditor = controller->XcreateObjectEditorForChild (parentObject(), static_cast<XBaseObject*> (newPanel));
    // Panel and editor are only useful together: if either is missing, the other is taken back and
    // the list is left as it was.
    if (newPanel == nullptr || newEditor == nullptr)
    {
        delete newEditor;
        if (newPanel != nullptr)
        {
            controller->XremoveChild (newPanel);
            controller->XnormaliseDisplayOrder();
        }
        return;
    }
    xappendPage (newPanel, newEditor);
}

void XMultiPageEditorPanel::xchangeCANPanel()
{
    auto* panel = dynamic_cast<XControlPanelCANContainer*> (xcurrentPageContainer());
    if (panel == nullptr)
        return;
    juce::String name, resource;
    juce::uint8 busId = 0;
    XAsyncCANPanelConfigDialog::XgetInstance()->XgetPanelSettings (name, resource, busId);
    const auto unique = xacceptNewName (name);
    if (unique.isEmpty())
        return;
    // Only the name and the bus id are applied to an existing panel; the resource serves the
    // creation of a new one.
    panel->XreplaceName (unique);
    panel->XsetBusID (busId);
    panel->XmarkModified (true);
    xrefreshList();
}

// --- mode and layout -------------------------------------------------------------------------------

void XMultiPageEditorPanel::XsetMode (int mode, int valueA, int valueB, int valueC)
{
    pageList->XsetMode (mode);
    // The shown page takes the mode from the editor panel below.
    for (auto& page : pages)
        if (page.get() != editor)
        {
            // Mode 0 is the design mode, the only one in which the pages may be edited.
            page->XsetEditingFlag (mode == 0);
            page->XsetDisplayMode (mode);
        }
    XEditorPanel::XsetMode (mode, valueA, valueB, valueC);
}

void XMultiPageEditorPanel::XtopLevelPanelResized (juce::Component* panel)
{
    if (panel != pageList.get())
        return;
    // A change of the collapsed state leaves listWidth alone, so expanding the list brings back
    // the width it had before.
    if (pageList->XisCollapsed() != listCollapsed)
    {
        listCollapsed = pageList->XisCollapsed();
        resized();
    }
    else if (! listCollapsed && listShown && pageList->getWidth() != XgetLeftInset())
    {
        // The width is compared with the inset because resized() sets the list's bounds and can
        // cause this call again. Dragging from 140 to 180 stores 180 and lays out; the nested call
        // then finds 180 on both sides and stops.
        listWidth = pageList->getWidth();
        resized();
    }
}

void XMultiPageEditorPanel::resized()
{
    // The inset must be set before the base class lays out the content beside the list. While the
    // list is not shown, the inset stays as it was set elsewhere.
    if (listShown)
        xsetLeftInset (xlistInset());
    XEditorPanel::resized();
    const int t = XgetTitleHeight();
    // The list keeps 2 pixels free above and below. With no top inset, a title of 20 and a height
    // of 600 it starts at 22, is 576 high and ends at 598.
    pageList->setBounds (2, XgetTopInset() + t + 2, XgetLeftInset(), getHeight() - XgetTopInset() - t - 4);
}
