#include "ui/views/XGUILink.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "ui/views/XGUICanvas.h"
#include "ui/views/XGUIConnectivityComponent.h"
#include "ui/views/XGUIIO.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XGUILink, XLink> (XClassKey::XGUILink);

    void logError (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    int truncateTo10 (int v)
    {
        return v / 10 * 10;
    }
}

XGUILink::XGUILink (XLink* model) : XGUIComponent (model)
{
}

XGUILink::~XGUILink() = default;

void XGUILink::xclear()
{
    xsourceView = xdestinationView = nullptr;
    xsourceKind = 0;
    xsourceId = xdestinationId = 0;
    xsourceIndex = xdestinationIndex = 0;
    xstartX = xstartY = xendX = xendY = 0;
    for (int i = 0; i < 6; ++i)
        xcornerX[i] = xcornerY[i] = 0;
    xcornerCount = 0;
    xstartSelected = xendSelected = false;
    xloopHighlight = false;
}

// --- XGUIComponent ----------------------------------------------------------------------------

void XGUILink::XobjectInitialize()
{
    setFill (juce::FillType (juce::Colours::transparentBlack));
    setStrokeFill (juce::FillType (juce::Colour (XLINE_COLOUR)));
    setStrokeThickness (1.0f);
    setAlwaysOnTop (true);
    xclear();
    if (auto* link = XgetLinkModel())
    {
        xsourceId = link->XgetSourceID();
        xdestinationId = link->XgetDestinationID();
        xsourceIndex = link->XgetSourceIndex();
        xdestinationIndex = link->XgetDestinationIndex();
    }
    XGUIComponent::XobjectInitialize();
}

void XGUILink::XobjectClone (XBaseObject*, bool)
{
    logError ("XGUILink::XobjectClone: Does NOT support object clone for GUI Link!");
}

void XGUILink::XtriggerContainerAutoSelectNewComponent (bool)
{
    logError ("XGUILink::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!");
}

void XGUILink::XtriggerContainerMultiObjectUndo (bool)
{
    logError ("XGUILink::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!");
}

void XGUILink::XtriggerContainerSelect()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkSelectRequestHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
}

void XGUILink::XtriggerContainerToggleSelect()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkToggleSelectRequestHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
}

void XGUILink::XtriggerContainerNotify()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
}

void XGUILink::XtriggerContainerMultipleSelect()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkDeSelectRequestHandler (this); });
}

void XGUILink::XtriggerContainerPropertyRefresh()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
}

void XGUILink::XtriggerContainerDeSelect()
{
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiNotifyHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkDeSelectRequestHandler (this); });
    xforEachListener ([this] (XGUIComponentListener& l) { l.XguiPropertyRefreshHandler (this); });
}

void XGUILink::XrefreshFromModel()
{
    XobtainDataFromModel();
    XupdatePathPosition();
}

void XGUILink::XremoveFromCanvas()
{
}

void XGUILink::XrefreshDisplay()
{
    XupdatePathPosition();
}

void XGUILink::XobtainDataFromModel()
{
    auto* link = XgetLinkModel();
    if (link == nullptr)
        return;
    xsourceId = link->XgetSourceID();
    xdestinationId = link->XgetDestinationID();
    xsourceIndex = link->XgetSourceIndex();
    xdestinationIndex = link->XgetDestinationIndex();
    xsourceKind = link->XgetInOut();
    xstartX = link->XgetStartX();
    xstartY = link->XgetStartY();
    xendX = link->XgetEndX();
    xendY = link->XgetEndY();
    xcornerCount = juce::jlimit (0, 6, link->XgetBendCount());
    for (int i = 0; i < xcornerCount; ++i)
    {
        xcornerX[i] = link->XgetBendX()[i];
        xcornerY[i] = link->XgetBendY()[i];
    }
}

void XGUILink::XdisconnectLinks()
{
    // The model keeps the point numbers right when points move.
    if (auto* link = XgetLinkModel())
    {
        xsourceIndex = link->XgetSourceIndex();
        xdestinationIndex = link->XgetDestinationIndex();
    }
    if (xdestinationView != nullptr)
    {
        if (auto* point = xdestinationView->XgetInputPointView (xdestinationIndex);
            point != nullptr && point->XgetBehaviour() == XIO::XINOUT)
            xdestinationView->XdisconnectInOutDestPoint (xdestinationIndex, this);
        else
            xdestinationView->XdisconnectInputPoint (xdestinationIndex, this);
    }
    if (xsourceView != nullptr)
    {
        if (xsourceKind == 0)
            xsourceView->XdisconnectOutputPoint (xsourceIndex, this);
        else
            xsourceView->XdisconnectInOutSourcePoint (xsourceIndex, this);
    }
    xsourceId = xdestinationId = 0;
    xsourceIndex = xdestinationIndex = 0;
    xsourceView = xdestinationView = nullptr;
}

// --- attachment -------------------------------------------------------------------------------

bool XGUILink::XreConnectGUILinks()
{
    auto* canvas = XGUICanvas::XfindCanvas (XgetParent());
    if (canvas == nullptr)
    {
        logError ("XGUILink::XreConnectGUILinks: Error connecting GUI link. No editor found!");
        return false;
    }
    XobtainDataFromModel();

    auto* source = dynamic_cast<XGUIConnectivityComponent*> (canvas->XgetViewOfComponent (xsourceId));
    if (xsourceView != nullptr && xsourceView != source)
        XUtility::XwriteLog (2, "XGUILink::XreConnectGUILinks: Reconnecting with a different source object");
    xsourceView = source;

    auto* destination = dynamic_cast<XGUIConnectivityComponent*> (canvas->XgetViewOfComponent (xdestinationId));
    if (xdestinationView != nullptr && xdestinationView != destination)
        XUtility::XwriteLog (2, "XGUILink::XreConnectGUILinks: Reconnecting with a different destination object");
    xdestinationView = destination;

    auto* point = destination != nullptr ? destination->XgetInputPointView (xdestinationIndex) : nullptr;
    if (point == nullptr)
    {
        logError ("XGUILink::XreConnectGUILinks: Input point index Not found for ID :" + juce::String (xdestinationId));
        return false;
    }
    switch (point->XgetBehaviour())
    {
        case XIO::XINPUT:
            if (! destination->XconnectInputPoint (xdestinationIndex, this))
            {
                logError ("XGUILink::XreConnectGUILinks: Error connecting inputs for destination object :"
                          + juce::String (xdestinationId));
                return false;
            }
            return true;
        case XIO::XINOUT:
            if (! destination->XconnectInOutDestPoint (xdestinationIndex, this))
            {
                logError ("XGUILink::XreConnectGUILinks: Error connecting inout for destination object :"
                          + juce::String (xdestinationId));
                return false;
            }
            return true;
        default:
            logError ("XGUILink::XreConnectGUILinks: Invlid type. Error connecting inputs for destination ID :"
                      + juce::String (xdestinationId));
            return false;
    }
}

void XGUILink::XsetLoopHighlight (bool highlight)
{
    xloopHighlight = highlight;
    setStrokeFill (juce::FillType (juce::Colour (highlight ? XLOOP_COLOUR : XLINE_COLOUR)));
    setStrokeThickness (highlight ? 4.0f : 1.0f);
    repaint();
}

void XGUILink::XsetStartSelected (bool selected)
{
    xstartSelected = selected;
    if (! xstartSelected && ! xendSelected)
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndDeSelectRequestHandler (this); });
    else
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndSelectRequestHandler (this); });
}

void XGUILink::XsetEndSelected (bool selected)
{
    xendSelected = selected;
    if (! xstartSelected && ! xendSelected)
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndDeSelectRequestHandler (this); });
    else
        xforEachListener ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndSelectRequestHandler (this); });
}

bool XGUILink::xtakeEnds()
{
    if (xsourceView == nullptr || xdestinationView == nullptr)
        return false;
    int sx = 0, sy = 0, ex = 0, ey = 0;
    const bool start = xsourceKind == 0 ? xsourceView->XgetOutputPointContainerPosition (xsourceIndex, sx, sy)
                                        : xsourceView->XgetInputPointContainerPosition (xsourceIndex, sx, sy);
    if (! start || ! xdestinationView->XgetInputPointContainerPosition (xdestinationIndex, ex, ey))
        return false;
    xstartX = truncateTo10 (sx);
    xstartY = truncateTo10 (sy);
    xendX = truncateTo10 (ex);
    xendY = truncateTo10 (ey);
    return true;
}

void XGUILink::XupdatePathPosition()
{
    auto* canvas = XGUICanvas::XfindCanvas (XgetParent());
    if (canvas == nullptr)
    {
        logError ("XGUILink->XupdatePathPosition : Null container to show label");
        return;
    }
    xtakeEnds();
    juce::Path path;
    path.startNewSubPath ((float) xstartX, (float) xstartY);
    for (int i = 0; i < xcornerCount; ++i)
        path.lineTo ((float) xcornerX[i], (float) xcornerY[i]);
    path.lineTo ((float) xendX, (float) xendY);
    setPath (path.createPathWithRoundedCorners (10.0f));
}
