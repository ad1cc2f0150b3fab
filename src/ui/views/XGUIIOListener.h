#pragma once
#include "core/Juce.h"

class XGUIComponent;

// How a point view reports to the connectable view that holds it. The
// connectable view passes each report on to its canvases (XGUIComponentListener),
// the last added canvas first:
//
//   XguiIONotifyHandler                  -> XguiNotifyHandler
//   XguiIOPropertyRefreshHandler         -> XguiPropertyRefreshHandler
//   XguiIODeSelectHandler                -> XguiIODeSelectRequestHandler
//   XguiIOSelectHandler                  -> XguiIOSelectRequestHandler
//   XguiIOMultipleSelectHandler          -> XguiIOMultipleSelectRequestHandler
//   XguiIOToggleSelectHandler            -> XguiIOToggleSelectRequestHandler
//   XguiIOLinkRemovedHandler             -> XguiLinkRemovedHandler
//   XguiIODanteConnectionHandler         -> XguiComponentDanteConnectionRequestHandler
//   XguiIODanteLocateHandler             -> XguiComponentDanteLocateIOObjectRequestHandler
//
// Views are passed as the view base, as the canvases take them.
class XGUIIOListener
{
public:
    virtual ~XGUIIOListener() = default;

    virtual void XguiIONotifyHandler() = 0;                                                         // 1
    virtual void XguiIOPropertyRefreshHandler() = 0;                                                // 2
    virtual void XguiIODeSelectHandler (XGUIComponent* pointView) = 0;                              // 3
    virtual void XguiIOSelectHandler (XGUIComponent* pointView) = 0;                                // 4
    virtual void XguiIOMultipleSelectHandler (XGUIComponent* pointView) = 0;                        // 5
    virtual void XguiIOToggleSelectHandler (XGUIComponent* pointView) = 0;                          // 6
    virtual void XguiIOLinkRemovedHandler (XGUIComponent* linkView) = 0;                            // 7
    virtual void XguiIODanteConnectionHandler (XGUIComponent* pointView, int x, int y) = 0;         // 8
    virtual void XguiIODanteLocateHandler (XGUIComponent* pointView, int x, int y,
                                           XGUIComponent*& found) = 0;                             // 9
};
