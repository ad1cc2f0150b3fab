#pragma once
#include "ui/editors/XBaseEditor.h"
#include "ui/views/XDVDanteGUIComponents.h"

// What the Dante editors share: the tile made for a child of the edited
// container, and the tiles in the order of their models in that container.
namespace XDanteEditorTiles
{
    // For a Dante connection-detail device: the view of the id made through
    // the object factory, added to the editor (which listens to it), its
    // point views built and its data taken from the model. Null for any
    // other child or when the factory makes no tile.
    XDVDanteGUIComponent* XaddTile (XBaseEditor& editor, XBaseObject* child, int viewId);

    // Every tile of the editor whose model is a child of the edited
    // container, in the container's child order.
    juce::Array<XDVDanteGUIComponent*> XgetTilesInModelOrder (XSelectableDisplay& editor);
}
