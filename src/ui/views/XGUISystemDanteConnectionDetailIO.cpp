/*
 * Turns mouse movement over a grid point into a search for its counterpart, and a click into a
 * connection request. The listeners do the searching and connecting; this view translates the
 * mouse position to the tile and keeps the highlights of both points in step. Leaving or
 * destroying the point ends the pairing.
 */
#include "ui/views/XGUISystemDanteConnectionDetailIO.h"
#include "core/object/XObjectFactory.h"
#include "ui/views/XGUIConnectivityComponent.h"

namespace
{
    const bool registeredGUISystemDanteConnectionDetailIO =
        XObjectFactory::XregisterClassWithCreator<XGUISystemDanteConnectionDetailIO, XIO> (XClassKey::XGUISystemDanteConnectionDetailIO)
        && XObjectFactory::XregisterClassWithCreator<XGUISystemDanteConnectionDetailLink, XLink> (
            XClassKey::XGUISystemDanteConnectionDetailLink);
}

XGUISystemDanteConnectionDetailIO::XGUISystemDanteConnectionDetailIO (XIO* model) : XGUISystemIO (model)
{
    juce::ignoreUnused (registeredGUISystemDanteConnectionDetailIO);
}

XGUISystemDanteConnectionDetailIO::~XGUISystemDanteConnectionDetailIO()
{
    // Takes the highlight off a counterpart that outlives this point.
    xsetCounterpart (nullptr);
}

juce::Point<int> XGUISystemDanteConnectionDetailIO::xonTile (const juce::MouseEvent& e) const
{
    if (auto* tile = XgetContainerView())
        return e.getEventRelativeTo (tile).getPosition();
    // Without a tile the parent's coordinates serve: a point at (24, 0) with the mouse at (5, 30)
    // inside it gives (29, 30).
    return e.getPosition() + getPosition();
}

void XGUISystemDanteConnectionDetailIO::xsetCounterpart (XGUIComponent* found)
{
    auto* point = dynamic_cast<XGUIIO*> (found);
    // Moving within the same cross point ends here, so the highlights are not set again on each
    // mouse move.
    if (point == xcounterpart.getComponent())
        return;
    if (auto* previous = xcounterpart.getComponent())
        previous->XsetHighlighted (false);
    xcounterpart = point;
    if (point != nullptr)
        point->XsetHighlighted (true);
    XsetHighlighted (point != nullptr);
}

void XGUISystemDanteConnectionDetailIO::mouseMove (const juce::MouseEvent& e)
{
    const auto at = xonTile (e);
    XGUIComponent* found = nullptr;
    // The first listener to find a point wins; later ones are not asked, so they cannot overwrite
    // the result.
    xforEachIOListener ([&] (XGUIIOListener& l) {
        if (found == nullptr)
            l.XguiIODanteLocateHandler (this, at.x, at.y, found);
    });
    xsetCounterpart (found);
}

void XGUISystemDanteConnectionDetailIO::mouseExit (const juce::MouseEvent&)
{
    xsetCounterpart (nullptr);
}

// Left empty so that a press does not reach the base class handling.
void XGUISystemDanteConnectionDetailIO::mouseDown (const juce::MouseEvent&)
{
}

void XGUISystemDanteConnectionDetailIO::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || e.mods.isPopupMenu() || e.mouseWasDraggedSinceMouseDown())
        return;
    // The position is sent, not the stored counterpart, so the listeners work from where the
    // button was released.
    const auto at = xonTile (e);
    xforEachIOListener ([&] (XGUIIOListener& l) { l.XguiIODanteConnectionHandler (this, at.x, at.y); });
}

void XGUISystemDanteConnectionDetailIO::XpaintPoint (juce::Graphics& g)
{
    const bool row = XgetBehaviour() == XIO::XINPUT;
    // A hover colour outranks the row or column colour. All three are translucent, so what lies
    // beneath the strip shows through.
    g.setColour (juce::Colour (xhighlighted ? XHOVER_COLOUR : (row ? XROW_COLOUR : XCOLUMN_COLOUR)));
    g.fillRect (getLocalBounds());
}

XGUISystemDanteConnectionDetailLink::XGUISystemDanteConnectionDetailLink (XLink* model) : XGUISystemLink (model)
{
    xsetDefaultCableColour (juce::Colour (XDETAIL_COLOUR));
}
