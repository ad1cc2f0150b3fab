#pragma once
#include "core/Juce.h"

class XBaseObject;
class XGUIComponent;

// What a view asks of the canvas it lies on. The canvases (the selectable
// display and the editors) implement it; a view keeps a list of them and
// calls each, from the last added to the first, for every selection, move,
// deletion, copy, ordering, preset and device request.
//
// Every operation that takes a view takes it as the view base: a canvas
// checks the class it needs (resizable, IO-point or link view) itself and
// skips what is not of that class. The numbers are those of the operations'
// fixed order (0 is the destructor).
class XGUIComponentListener
{
public:
    virtual ~XGUIComponentListener() = default;                                                    // 0

    // --- canvas state --------------------------------------------------------------------------
    // Sets the canvas's flag that selects every view added from now on.
    virtual void XguiAutoSelectNewComponentHandler (bool selectNewViews) = 0;                     // 1
    // True opens an undo group on the edited container and holds it open;
    // false releases the hold.
    virtual void XguiMultiObjectUndoHandler (bool open) = 0;                                       // 2
    virtual void XguiNotifyHandler (XGUIComponent* view) = 0;                                      // 3
    virtual void XguiPropertyRefreshHandler (XGUIComponent* view) = 0;                             // 4

    // --- selection of resizable views -----------------------------------------------------------
    virtual void XguiComponentDeSelectRequestHandler (XGUIComponent* view) = 0;                    // 5
    // Unless already selected: clears the selection and selects the view alone.
    virtual void XguiComponentSelectRequestHandler (XGUIComponent* view) = 0;                      // 6
    virtual void XguiComponentMultipleSelectRequestHandler (XGUIComponent* view) = 0;              // 7
    virtual void XguiComponentToggleSelectRequestHandler (XGUIComponent* view) = 0;                // 8

    // --- selection of IO-point views ------------------------------------------------------------
    virtual void XguiIODeSelectRequestHandler (XGUIComponent* pointView) = 0;                      // 9
    virtual void XguiIOSelectRequestHandler (XGUIComponent* pointView) = 0;                        // 10
    virtual void XguiIOMultipleSelectRequestHandler (XGUIComponent* pointView) = 0;                // 11
    virtual void XguiIOToggleSelectRequestHandler (XGUIComponent* pointView) = 0;                  // 12

    // --- selection of link views ----------------------------------------------------------------
    virtual void XguiLinkDeSelectRequestHandler (XGUIComponent* linkView) = 0;                     // 13
    virtual void XguiLinkSelectRequestHandler (XGUIComponent* linkView) = 0;                       // 14
    virtual void XguiLinkMultipleSelectRequestHandler (XGUIComponent* linkView) = 0;               // 15
    virtual void XguiLinkToggleSelectRequestHandler (XGUIComponent* linkView) = 0;                 // 16
    // A link whose start or end is being dragged, and the end of that state.
    virtual void XguiLinkStartEndSelectRequestHandler (XGUIComponent* linkView) = 0;               // 17
    virtual void XguiLinkStartEndDeSelectRequestHandler (XGUIComponent* linkView) = 0;             // 18

    // --- editor requests ------------------------------------------------------------------------
    // A double click: the editors open the device or container behind the view.
    virtual void XguiComponentOpenRequestHandler (XGUIComponent* view) = 0;                        // 19
    // A request of the given kind about the device behind the view. The
    // subject is the view, or for the design of a linked control device
    // (kinds 3 and 4) that control device itself.
    virtual void XguiComponentEditContainerRequestHandler (XBaseObject* subject, int requestKind) = 0; // 20
    // A notice about the device or module behind the view.
    virtual void XguiComponentCloseEditorRequestHandler (XGUIComponent* view) = 0;                 // 21
    // A question about the module behind the view, answered through the flag.
    virtual void XguiComponentEditorOpenQueryHandler (XGUIComponent* view, bool& answer) = 0;     // 22

    // --- views going away -----------------------------------------------------------------------
    virtual void XguiComponentRemovedHandler (XGUIComponent* view) = 0;                            // 23
    virtual void XguiIORemovedHandler (XGUIComponent* pointView) = 0;                              // 24
    virtual void XguiLinkRemovedHandler (XGUIComponent* linkView) = 0;                             // 25

    // --- grid-style points ----------------------------------------------------------------------
    virtual void XguiComponentDanteConnectionRequestHandler (XGUIComponent* pointView, int x, int y) = 0; // 26
    // Answers the point view found at (x, y), or null.
    virtual void XguiComponentDanteLocateIOObjectRequestHandler (XGUIComponent* pointView, int x, int y,
                                                                 XGUIComponent*& found) = 0;      // 27

    // --- canvas-wide ----------------------------------------------------------------------------
    virtual void XguiRepaintRequestHandler() = 0;                                                  // 28
    // Appends every selected view of the canvas that the list lacks.
    virtual void XguiCollectSelectionHandler (juce::Array<XGUIComponent*>& views) = 0;            // 29
    virtual void XguiSelectionChangedHandler() = 0;                                                // 30

    // --- moves of the selection -----------------------------------------------------------------
    virtual void XguiMoveStartHandler (XGUIComponent* view) = 0;                                   // 31
    virtual void XguiMoveEndHandler (XGUIComponent* view) = 0;                                     // 32
    // Moves by (dx, dy) and resizes by (dw, dh) every selected view, from
    // where the move started, kept inside the canvas.
    virtual void XguiMoveResizeHandler (XGUIComponent* view, int dx, int dy, int dw, int dh) = 0; // 33

    // --- popup-menu requests on the selection ---------------------------------------------------
    virtual void XguiDeleteSelectionRequestHandler() = 0;                                          // 34
    virtual void XguiCopySelectionRequestHandler() = 0;                                            // 35
    virtual void XguiPasteRequestHandler() = 0;                                                    // 36
    virtual void XguiMoveToTopRequestHandler() = 0;                                                // 37
    virtual void XguiMoveToBackRequestHandler() = 0;                                               // 38

    // --- presets of the selected modules and devices --------------------------------------------
    virtual void XcopyValueToPreset (int presetNumber) = 0;                                        // 39
    virtual void XremovePreset (int presetNumber) = 0;                                             // 40
};
