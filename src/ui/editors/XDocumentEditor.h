#pragma once
#include "core/object/XObjectFactory.h"
#include "definitions/XObjectDefinition.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/kit/XModalDialogResults.h"

class XDocumentContainer;
class XSizableComponent;

// The editor of a document of the project (the DSP and control-logic
// schematics, the project view): the base editor with a title block in the
// bottom right corner of the canvas (the project's title or name, its
// description, and the rows "Title :", "Number :", "Author :" and "Date :"),
// the document data dialog ("Project Information") opened by a double click
// on the block or by the property row "Document Details", and a document
// that grows to its children plus 300 x 200 after every move, so that the
// block always has room beside them.
//
// The dialog is shown through XDocumentDataDialogLauncher; the editor hears
// its end as a dialog result receiver, from the opening until the result (or
// its own deletion). Message thread only.
class XDocumentEditor : public XBaseEditor,
                        public XModalDialogResultListener
{
public:
    static constexpr int XBLOCK_WIDTH = 300;
    static constexpr int XBLOCK_HEIGHT = 200;
    static constexpr juce::uint32 XBLOCK_GREY = 0xff808080;
    static constexpr int XDOCUMENT_DETAILS_ROW = 159;
    // The dialog id the document data dialog reports its end with.
    static constexpr int XDOCUMENT_DATA_DIALOG_ID = 159;

    explicit XDocumentEditor (XBaseContainer* container);
    ~XDocumentEditor() override;

    void XsetShowTitleBlock (bool show);
    bool XgetShowTitleBlock() const { return xshowTitleBlock; }

    // Opens the document data dialog for the project and the edited document.
    void XopenDocumentDataDialog();

    // The edited container's rows and, when it gave them, "Document Details".
    bool XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed) override;
    // The container first (a repaint when it took the value); else row 159
    // opens the dialog and the value counts as not taken.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    void XmodalDialogResultCallback (int dialogId, int result) override;

    void paint (juce::Graphics& g) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

protected:
    // The base's move end, then the document fitted to its children.
    void xmoveEnd() override;
    // The frame of a drop from the component library: a sizable object is
    // named, put at the position snapped to the grid and handed to
    // XdropOrPasteComponentToContainer with the selection emptied and the
    // added view selected; a refused object, or one that is no sizable
    // component, is deleted. Then the property panel and the keyboard focus.
    // True when the object was placed.
    bool xdropObject (XBaseObject* object, const juce::String& name, juce::Point<int> position);
    // A component that sticks out on the right (at the bottom) is moved to
    // end at that edge, and then both coordinates go down to the grid; it is
    // added to the edited container.
    void xplaceInsideAndAdd (XSizableComponent& component);
    // The definition a library drag carries, when it is of the kind.
    static XObjectDefinition* xdraggedDefinition (const SourceDetails& details, int kind);
    // Whether the editor may edit and the drag is of one of the kinds.
    bool xisDragOfKinds (const SourceDetails& details, std::initializer_list<int> kinds) const;
    // A dropped item that cannot stand in a design (nothing, or nothing placeable, is made of
    // it): message 327 says so.
    static void xsayNotPlaceable();
    // A new object (parent: the edited container) of the id of the dragged
    // definition, when the drag is of the kind and the definition of the
    // class; the name it is to take. Null otherwise.
    template <class Definition>
    XBaseObject* xcreateDragged (const SourceDetails& details, int kind, juce::String& name)
    {
        auto* definition = dynamic_cast<Definition*> (xdraggedDefinition (details, kind));
        if (definition == nullptr)
            return nullptr;
        name = definition->XgetName();
        return XBaseObject::XcreateObject (definition->XgetID(), dynamic_cast<XBaseObject*> (xcontainer));
    }
    // Draws the block for a canvas of the width and height.
    void xpaintTitleBlock (juce::Graphics& g, int width, int height);

private:
    bool xshowTitleBlock = true;

    JUCE_DECLARE_NON_COPYABLE (XDocumentEditor)
};

// Registers an editor class with the object factory: it is made only over a
// container to edit (the creator, a Container); without one the factory
// makes nothing, so that a file naming an editor's id cannot load an editor
// as a child of the design (the factory logs that refusal with the id).
template <class Editor, class Container>
bool XregisterEditorClass (XClassKey key)
{
    const auto construct = [] (const XObjectCreator& creator) -> XBaseObject*
    {
        auto* container = creator.Xget<Container>();
        return container != nullptr ? new Editor (container) : nullptr;
    };
    return XObjectFactory::XregisterConstructor (key, { construct, &typeid (Editor), XCreatorUse::XCREATOR });
}
