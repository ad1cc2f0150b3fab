#pragma once
// A canvas for the tests of the views: the parent object a view is made
// under, with an editor's component for what the views place beside
// themselves (thumbs, labels, link views), that records every one of the 40
// listener operations the views call. Until the real canvases exist, the
// view tests use this one.
//
// By default it only records. With acting set it also does what an editor
// does with the requests of resizable views: keeps a selection (select,
// toggle, multiple select, deselect, removal), answers the collect-selection
// request from it, and runs move start, move and resize by the deltas (no
// clamping to the canvas) and move end on every selected view; and keeps a
// selection of point views the same way from the IO requests. Link views
// join the selection of the views through the link requests.
//
// As an editor it finds the views listed in views by component id, and takes
// link views onto its component (linkViews) and off it again: as on the
// editors, they are held by a link layer lying over the component at its
// size, which draws them, finds them under the pointer and hands them the
// mouse.
#include "core/object/XBaseObject.h"
#include "ui/editors/XEditorLinkLayer.h"
#include "ui/views/XGUICanvas.h"
#include "ui/views/XGUIComponent.h"
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace morixtest::fakes
{
    class FakeViewCanvas : public XBaseObject,
                           public XGUIComponentListener,
                           public XGUICanvas
    {
    public:
        // One listener call: its operation number (1 to 40), its name, the
        // view it named (or null) and its integer and flag arguments in order.
        struct Call
        {
            int operation = 0;
            std::string name;
            XGUIComponent* view = nullptr;
            std::vector<int> values;
            // What a device request (20) named: the view, or another object in its place.
            XBaseObject* subject = nullptr;

            bool operator== (const Call& other) const
            {
                return operation == other.operation && view == other.view && values == other.values;
            }

            friend void PrintTo (const Call& c, std::ostream* os)
            {
                *os << c.operation << (c.name.empty() ? "" : " " + c.name) << " view=" << (const void*) c.view;
                for (int v : c.values)
                    *os << " " << v;
            }
        };

        explicit FakeViewCanvas (int width = 800, int height = 600);
        ~FakeViewCanvas() override;

        // --- what the test reads and sets ---------------------------------------------------------
        juce::Component editorComponent;
        std::vector<Call> calls;
        bool acting = false;
        juce::Array<XGUIComponent*> selection;
        juce::Array<XGUIComponent*> pointSelection;
        // The views the editor finds by component id (the test lists them).
        juce::Array<XGUIComponent*> views;
        // The link views on the editor's component, in the order added.
        juce::Array<XGUILink*> linkViews;   // each with this canvas as listener
        // What holds them there.
        XEditorLinkLayer linkLayer;
        // The answers of operations 22 and 27.
        bool editorOpenAnswer = false;
        XGUIComponent* locatedPoint = nullptr;
        // The editing state the link views read (1: editing).
        int editingState = 1;
        // When set, each call is handed on after it is recorded.
        std::function<void (const Call&)> onCall;

        // The operation numbers of the calls so far.
        std::vector<int> operations() const;
        // The calls of one operation.
        std::vector<Call> callsOf (int operation) const;
        void clear() { calls.clear(); }

        // --- XGUICanvas ------------------------------------------------------------------------
        juce::Component* XgetEditorComponent() override { return &editorComponent; }
        XGUIComponent* XgetViewOfComponent (juce::uint16 componentId) override;
        void XaddLinkView (XGUILink* linkView) override;
        void XremoveLinkView (XGUILink* linkView) override;
        int XgetEditingState() override { return editingState; }

        // --- XGUIComponentListener -------------------------------------------------------------
        void XguiAutoSelectNewComponentHandler (bool selectNewViews) override;
        void XguiMultiObjectUndoHandler (bool open) override;
        void XguiNotifyHandler (XGUIComponent* view) override;
        void XguiPropertyRefreshHandler (XGUIComponent* view) override;
        void XguiComponentDeSelectRequestHandler (XGUIComponent* view) override;
        void XguiComponentSelectRequestHandler (XGUIComponent* view) override;
        void XguiComponentMultipleSelectRequestHandler (XGUIComponent* view) override;
        void XguiComponentToggleSelectRequestHandler (XGUIComponent* view) override;
        void XguiIODeSelectRequestHandler (XGUIComponent* pointView) override;
        void XguiIOSelectRequestHandler (XGUIComponent* pointView) override;
        void XguiIOMultipleSelectRequestHandler (XGUIComponent* pointView) override;
        void XguiIOToggleSelectRequestHandler (XGUIComponent* pointView) override;
        void XguiLinkDeSelectRequestHandler (XGUIComponent* linkView) override;
        void XguiLinkSelectRequestHandler (XGUIComponent* linkView) override;
        void XguiLinkMultipleSelectRequestHandler (XGUIComponent* linkView) override;
        void XguiLinkToggleSelectRequestHandler (XGUIComponent* linkView) override;
        void XguiLinkStartEndSelectRequestHandler (XGUIComponent* linkView) override;
        void XguiLinkStartEndDeSelectRequestHandler (XGUIComponent* linkView) override;
        void XguiComponentOpenRequestHandler (XGUIComponent* view) override;
        void XguiComponentEditContainerRequestHandler (XBaseObject* subject, int requestKind) override;
        void XguiComponentCloseEditorRequestHandler (XGUIComponent* view) override;
        void XguiComponentEditorOpenQueryHandler (XGUIComponent* view, bool& answer) override;
        void XguiComponentRemovedHandler (XGUIComponent* view) override;
        void XguiIORemovedHandler (XGUIComponent* pointView) override;
        void XguiLinkRemovedHandler (XGUIComponent* linkView) override;
        void XguiComponentDanteConnectionRequestHandler (XGUIComponent* pointView, int x, int y) override;
        void XguiComponentDanteLocateIOObjectRequestHandler (XGUIComponent* pointView, int x, int y,
                                                             XGUIComponent*& found) override;
        void XguiRepaintRequestHandler() override;
        void XguiCollectSelectionHandler (juce::Array<XGUIComponent*>& views) override;
        void XguiSelectionChangedHandler() override;
        void XguiMoveStartHandler (XGUIComponent* view) override;
        void XguiMoveEndHandler (XGUIComponent* view) override;
        void XguiMoveResizeHandler (XGUIComponent* view, int dx, int dy, int dw, int dh) override;
        void XguiDeleteSelectionRequestHandler() override;
        void XguiCopySelectionRequestHandler() override;
        void XguiPasteRequestHandler() override;
        void XguiMoveToTopRequestHandler() override;
        void XguiMoveToBackRequestHandler() override;
        void XcopyValueToPreset (int presetNumber) override;
        void XremovePreset (int presetNumber) override;

    private:
        void record (int operation, const char* name, XGUIComponent* view = nullptr, std::vector<int> values = {});
        void deselectAll();
        void deselectAllPoints();
    };
}
