/*
 * Creates device tiles through the object factory and lists an editor's tiles by walking the
 * model, not the child components, so the order follows the container.
 */
#include "ui/protocolconfig/dante/XDanteEditorTiles.h"
#include "devices/XDanteConnectionDetailDevice.h"

namespace XDanteEditorTiles
{
    XDVDanteGUIComponent* XaddTile (XBaseEditor& editor, XBaseObject* child, int viewId)
    {
        if (dynamic_cast<XDanteConnectionDetailDevice*> (child) == nullptr)
            return nullptr;
        auto* object = XBaseObject::XcreateObject (viewId, &editor, XObjectCreator (child));
        auto* tile = dynamic_cast<XDVDanteGUIComponent*> (object);
        if (tile == nullptr)
        {
            delete object;
            return nullptr;
        }
        editor.XaddChild (tile);
        // Membership shows whether the editor took the tile; if it did not, the tile still belongs
        // to this function and is deleted.
        if (! editor.XgetChildren().contains (tile))
        {
            delete tile;
            return nullptr;
        }
        // Done only after the tile has joined the editor, whose display mode and editing flag it
        // takes over before it reads its model.
        tile->XsetDisplayMode (editor.XgetDisplayMode(), editor.XgetEditingFlag());
        tile->XrefreshFromModel();
        tile->XobtainDataFromModel();
        return tile;
    }

    juce::Array<XDVDanteGUIComponent*> XgetTilesInModelOrder (XSelectableDisplay& editor)
    {
        juce::Array<XDVDanteGUIComponent*> tiles;
        auto* container = editor.XgetEditedContainer();
        if (container == nullptr)
            return tiles;
        for (auto* model : container->XgetChildren())
        {
            if (model == nullptr)
                continue;
            auto* tile = dynamic_cast<XDVDanteGUIComponent*> (editor.XgetViewOfComponent (model->XgetComponentID()));
            // The lookup goes by component ID, so the model is compared too: a view of another
            // object with the same ID is left out.
            if (tile != nullptr && tile->XgetDataModel() == model)
                tiles.add (tile);
        }
        return tiles;
    }
}
