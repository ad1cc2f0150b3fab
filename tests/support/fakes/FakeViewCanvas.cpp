/*
 * Logs each listener call a view makes and, on request, plays the editor's part for it. A handler
 * first appends a Call to calls and passes it to onCall, and only then acts or fills in an answer,
 * so a callback sees the state as it was before the request took effect. With acting set, the
 * handlers keep two separate lists, selection for views and links and pointSelection for points,
 * and tell a view through XsetSelected when its membership changes. The move handlers then work on
 * whatever selection holds. The lists hold plain pointers, and nothing here deletes a view.
 */
#include "support/fakes/FakeViewCanvas.h"
#include "ui/views/XGUILink.h"

namespace morixtest::fakes
{
    FakeViewCanvas::FakeViewCanvas (int width, int height)
    {
        editorComponent.addAndMakeVisible (linkLayer);
        // Registered before the size is set, so the layer is already listening when the component
        // gets its first bounds.
        editorComponent.addComponentListener (&linkLayer);
        editorComponent.setBounds (0, 0, width, height);
        linkLayer.setBounds (editorComponent.getLocalBounds());
    }

    FakeViewCanvas::~FakeViewCanvas()
    {
        // linkLayer is declared after editorComponent and so is destroyed first. Without this the
        // component would still hold a pointer to a dead listener when its own destructor notifies
        // its listeners.
        editorComponent.removeComponentListener (&linkLayer);
        // Detaches the layer and whatever the views have placed here without deleting them; their
        // owners still do that.
        editorComponent.removeAllChildren();
    }

    std::vector<int> FakeViewCanvas::operations() const
    {
        std::vector<int> result;
        for (const auto& c : calls)
            result.push_back (c.operation);
        return result;
    }

    std::vector<FakeViewCanvas::Call> FakeViewCanvas::callsOf (int operation) const
    {
        std::vector<Call> result;
        for (const auto& c : calls)
            if (c.operation == operation)
                result.push_back (c);
        return result;
    }

    void FakeViewCanvas::record (int operation, const char* name, XGUIComponent* view, std::vector<int> values)
    {
        // Stored before onCall runs, so the callback finds the call already in calls. The
        // reference it gets points into the vector and lasts only until calls grows or is cleared;
        // a callback that sets off further calls must copy what it needs first.
        calls.push_back ({ operation, name, view, std::move (values) });
        if (onCall)
            onCall (calls.back());
    }

    void FakeViewCanvas::deselectAll()
    {
        // Works from a copy with the list already emptied, so a view that reacts to XsetSelected
        // by calling back finds nothing selected and cannot disturb the loop.
        auto previous = selection;
        selection.clear();
        for (auto* v : previous)
            v->XsetSelected (false);
    }

    XGUIComponent* FakeViewCanvas::XgetViewOfComponent (juce::uint16 componentId)
    {
        // Searches in list order: with two views of the same id the first one listed wins, and an
        // unknown id gives null.
        for (auto* v : views)
            if (v->XgetComponentID() == componentId)
                return v;
        return nullptr;
    }

    void FakeViewCanvas::XaddLinkView (XGUILink* linkView)
    {
        // A link view added again keeps its one place in the list. The pointer must not be null,
        // since it is dereferenced below.
        linkViews.addIfNotAlreadyThere (linkView);
        linkView->XsetVisible (true);
        linkLayer.XaddLink (*linkView);
        // From here on the link's own requests arrive at the handlers of this canvas.
        linkView->XaddComponentListener (this);
    }

    void FakeViewCanvas::XremoveLinkView (XGUILink* linkView)
    {
        linkViews.removeFirstMatchingValue (linkView);
        // Drops the link from the selection as well, without calling XsetSelected, so that a later
        // deselectAll or move does not reach a link view that has left the canvas.
        selection.removeFirstMatchingValue (linkView);
        linkLayer.XremoveLink (*linkView);
        linkView->XremoveComponentListener (this);
    }

    void FakeViewCanvas::deselectAllPoints()
    {
        auto previous = pointSelection;
        pointSelection.clear();
        for (auto* v : previous)
            v->XsetSelected (false);
    }

    // The flag is kept as an integer: true is recorded as values { 1 }, false as { 0 }.
    void FakeViewCanvas::XguiAutoSelectNewComponentHandler (bool f) { record (1, "XguiAutoSelectNewComponentHandler", nullptr, { f }); }
    void FakeViewCanvas::XguiMultiObjectUndoHandler (bool f) { record (2, "XguiMultiObjectUndoHandler", nullptr, { f }); }
    void FakeViewCanvas::XguiNotifyHandler (XGUIComponent* v) { record (3, "XguiNotifyHandler", v); }
    void FakeViewCanvas::XguiPropertyRefreshHandler (XGUIComponent* v) { record (4, "XguiPropertyRefreshHandler", v); }

    void FakeViewCanvas::XguiComponentDeSelectRequestHandler (XGUIComponent* v)
    {
        record (5, "XguiComponentDeSelectRequestHandler", v);
        // A view that is not selected is left alone, so XsetSelected is called only on a real
        // change.
        if (acting && v != nullptr && selection.contains (v))
        {
            selection.removeFirstMatchingValue (v);
            v->XsetSelected (false);
        }
    }

    void FakeViewCanvas::XguiComponentSelectRequestHandler (XGUIComponent* v)
    {
        record (6, "XguiComponentSelectRequestHandler", v);
        // Asking for a view that is already selected keeps the whole selection, so a following
        // move still carries the others. With A and B selected, a request for A leaves both; a
        // request for C deselects A and B and leaves only C.
        if (acting && v != nullptr && ! selection.contains (v))
        {
            deselectAll();
            selection.add (v);
            v->XsetSelected (true);
        }
    }

    void FakeViewCanvas::XguiComponentMultipleSelectRequestHandler (XGUIComponent* v)
    {
        record (7, "XguiComponentMultipleSelectRequestHandler", v);
        // Adds to the selection without deselecting the rest: with A selected, a request for B
        // gives A, B.
        if (acting && v != nullptr && ! selection.contains (v))
        {
            selection.add (v);
            v->XsetSelected (true);
        }
    }

    void FakeViewCanvas::XguiComponentToggleSelectRequestHandler (XGUIComponent* v)
    {
        record (8, "XguiComponentToggleSelectRequestHandler", v);
        if (! acting || v == nullptr)
            return;
        if (selection.contains (v))
        {
            selection.removeFirstMatchingValue (v);
            v->XsetSelected (false);
        }
        else
        {
            selection.add (v);
            v->XsetSelected (true);
        }
    }

    void FakeViewCanvas::XguiIODeSelectRequestHandler (XGUIComponent* v)
    {
        record (9, "XguiIODeSelectRequestHandler", v);
        // The removal doubles as the membership test: a count of 0 means the point was not
        // selected, and its view is not called.
        if (acting && v != nullptr && pointSelection.removeAllInstancesOf (v) > 0)
            v->XsetSelected (false);
    }

    void FakeViewCanvas::XguiIOSelectRequestHandler (XGUIComponent* v)
    {
        record (10, "XguiIOSelectRequestHandler", v);
        if (acting && v != nullptr && ! pointSelection.contains (v))
        {
            // Clears only the points; selected views and links stay as they are.
            deselectAllPoints();
            pointSelection.add (v);
            v->XsetSelected (true);
        }
    }

    void FakeViewCanvas::XguiIOMultipleSelectRequestHandler (XGUIComponent* v)
    {
        record (11, "XguiIOMultipleSelectRequestHandler", v);
        if (acting && v != nullptr && ! pointSelection.contains (v))
        {
            pointSelection.add (v);
            v->XsetSelected (true);
        }
    }

    void FakeViewCanvas::XguiIOToggleSelectRequestHandler (XGUIComponent* v)
    {
        record (12, "XguiIOToggleSelectRequestHandler", v);
        if (! acting || v == nullptr)
            return;
        // Read before the list changes, because afterwards the same test would give the opposite
        // answer and the view would be told the wrong state.
        const bool selected = pointSelection.contains (v);
        if (selected)
            pointSelection.removeFirstMatchingValue (v);
        else
            pointSelection.add (v);
        v->XsetSelected (! selected);
    }
    // Links join the one selection of the views, as in the editors.
    void FakeViewCanvas::XguiLinkDeSelectRequestHandler (XGUIComponent* v)
    {
        record (13, "XguiLinkDeSelectRequestHandler", v);
        if (acting && v != nullptr && selection.contains (v))
        {
            selection.removeFirstMatchingValue (v);
            v->XsetSelected (false);
        }
    }

    void FakeViewCanvas::XguiLinkSelectRequestHandler (XGUIComponent* v)
    {
        record (14, "XguiLinkSelectRequestHandler", v);
        if (acting && v != nullptr && ! selection.contains (v))
        {
            // Since links share the list with the views, selecting a link also deselects the
            // views: A and B selected, then link L, leaves only L.
            deselectAll();
            selection.add (v);
            v->XsetSelected (true);
        }
    }

    void FakeViewCanvas::XguiLinkMultipleSelectRequestHandler (XGUIComponent* v)
    {
        record (15, "XguiLinkMultipleSelectRequestHandler", v);
        if (acting && v != nullptr && ! selection.contains (v))
        {
            selection.add (v);
            v->XsetSelected (true);
        }
    }

    void FakeViewCanvas::XguiLinkToggleSelectRequestHandler (XGUIComponent* v)
    {
        record (16, "XguiLinkToggleSelectRequestHandler", v);
        if (! acting || v == nullptr)
            return;
        const bool selected = selection.contains (v);
        if (selected)
            selection.removeFirstMatchingValue (v);
        else
            selection.add (v);
        v->XsetSelected (! selected);
    }
    void FakeViewCanvas::XguiLinkStartEndSelectRequestHandler (XGUIComponent* v) { record (17, "XguiLinkStartEndSelectRequestHandler", v); }
    void FakeViewCanvas::XguiLinkStartEndDeSelectRequestHandler (XGUIComponent* v) { record (18, "XguiLinkStartEndDeSelectRequestHandler", v); }
    void FakeViewCanvas::XguiComponentOpenRequestHandler (XGUIComponent* v) { record (19, "XguiComponentOpenRequestHandler", v); }
    void FakeViewCanvas::XguiComponentEditContainerRequestHandler (XBaseObject* subject, int kind)
    {
        // Fills the Call itself instead of using record, because the subject must be kept too. If
        // the subject is not a view, the cast gives a null view and only subject tells what was
        // named. Call's operator== does not compare subject, so a test that cares has to read it.
        calls.push_back ({ 20, "XguiComponentEditContainerRequestHandler", dynamic_cast<XGUIComponent*> (subject), { kind }, subject });
        if (onCall)
            onCall (calls.back());
    }
    void FakeViewCanvas::XguiComponentCloseEditorRequestHandler (XGUIComponent* v) { record (21, "XguiComponentCloseEditorRequestHandler", v); }

    void FakeViewCanvas::XguiComponentEditorOpenQueryHandler (XGUIComponent* v, bool& answer)
    {
        record (22, "XguiComponentEditorOpenQueryHandler", v);
        // Given whether or not acting is set. It is read after onCall, so a callback can still
        // choose the answer to this very query.
        answer = editorOpenAnswer;
    }

    void FakeViewCanvas::XguiComponentRemovedHandler (XGUIComponent* v)
    {
        record (23, "XguiComponentRemovedHandler", v);
        // Only the pointer is dropped; XsetSelected is not called on a view that is being removed.
        if (acting)
            selection.removeFirstMatchingValue (v);
    }

    void FakeViewCanvas::XguiIORemovedHandler (XGUIComponent* v)
    {
        record (24, "XguiIORemovedHandler", v);
        if (acting)
            pointSelection.removeFirstMatchingValue (v);
    }
    // Changes no selection even with acting set; XremoveLinkView is what takes a removed link out
    // of it.
    void FakeViewCanvas::XguiLinkRemovedHandler (XGUIComponent* v) { record (25, "XguiLinkRemovedHandler", v); }
    void FakeViewCanvas::XguiComponentDanteConnectionRequestHandler (XGUIComponent* v, int x, int y) { record (26, "XguiComponentDanteConnectionRequestHandler", v, { x, y }); }

    void FakeViewCanvas::XguiComponentDanteLocateIOObjectRequestHandler (XGUIComponent* v, int x, int y, XGUIComponent*& found)
    {
        record (27, "XguiComponentDanteLocateIOObjectRequestHandler", v, { x, y });
        // Overwrites the caller's pointer each time, with null when the test has set no
        // locatedPoint.
        found = locatedPoint;
    }

    void FakeViewCanvas::XguiRepaintRequestHandler() { record (28, "XguiRepaintRequestHandler"); }

    void FakeViewCanvas::XguiCollectSelectionHandler (juce::Array<XGUIComponent*>& views)
    {
        record (29, "XguiCollectSelectionHandler");
        // The parameter hides the member views here, so this fills the caller's array. Entries
        // already in it stay and are not doubled: A in the array and A, B selected gives A, B. It
        // does not depend on acting, so a test can fill selection by hand.
        for (auto* v : selection)
            views.addIfNotAlreadyThere (v);
    }

    void FakeViewCanvas::XguiSelectionChangedHandler() { record (30, "XguiSelectionChangedHandler"); }

    void FakeViewCanvas::XguiMoveStartHandler (XGUIComponent* v)
    {
        record (31, "XguiMoveStartHandler", v);
        // The view named is only recorded; the move begins on the selected views, so an unselected
        // v does not take part.
        if (acting)
            for (auto* s : selection)
                s->XbeginMove();
    }

    void FakeViewCanvas::XguiMoveEndHandler (XGUIComponent* v)
    {
        record (32, "XguiMoveEndHandler", v);
        if (acting)
            for (auto* s : selection)
                s->XendMove();
    }

    void FakeViewCanvas::XguiMoveResizeHandler (XGUIComponent* v, int dx, int dy, int dw, int dh)
    {
        record (33, "XguiMoveResizeHandler", v, { dx, dy, dw, dh });
        // Each selected view gets the same deltas: a call with 5, -3, 0, 0 is recorded in that
        // order and shifts them all by 5 and -3 with no change of size.
        if (acting)
            for (auto* s : selection)
                s->XmoveResizeBy (dx, dy, dw, dh, true);
    }

    // The editing commands from here on are recorded only, even with acting set, so the selection
    // is unchanged by a delete request.
    void FakeViewCanvas::XguiDeleteSelectionRequestHandler() { record (34, "XguiDeleteSelectionRequestHandler"); }
    void FakeViewCanvas::XguiCopySelectionRequestHandler() { record (35, "XguiCopySelectionRequestHandler"); }
    void FakeViewCanvas::XguiPasteRequestHandler() { record (36, "XguiPasteRequestHandler"); }
    void FakeViewCanvas::XguiMoveToTopRequestHandler() { record (37, "XguiMoveToTopRequestHandler"); }
    void FakeViewCanvas::XguiMoveToBackRequestHandler() { record (38, "XguiMoveToBackRequestHandler"); }
    // The preset number travels in values with a null view: preset 3 is recorded as operation 39
    // with { 3 }.
    void FakeViewCanvas::XcopyValueToPreset (int preset) { record (39, "XcopyValueToPreset", nullptr, { preset }); }
    void FakeViewCanvas::XremovePreset (int preset) { record (40, "XremovePreset", nullptr, { preset }); }
}
