/*
 * Implements the project device of the Halvorin family as a module component joined with the
 * shared device base. Loading first stores the mapping attributes and then maps the device, while
 * saving appends them to the component's own. Editors are chosen by sorting children into kinds
 * through casts: the first child decides what opens for the whole device, and a separate path
 * opens an editor for one given child. Channel counts, limits and the network-view tile are read
 * from the definition. Several interface methods simply agree, because this level has no work for
 * them.
 */
#include "devices/XHalvorinBaseDevice.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XPropertyListInterface.h"
#include "core/util/XUtility.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XDevicePointLabels.h"
#include "model/XIO.h"
#include "model/XSystemIO.h"
#include "panels/XControlPanelPages.h"
#include "panels/XDorvanControlPanelContainer.h"

namespace
{
    constexpr int kProjectDeviceKind = 0x1;
    constexpr juce::uint32 kBoxColour = 0xFF000000;

    void logErrorHalvorinBaseDevice (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }

    enum class ChildKind { none, schematic, mini, pc, touch, web, controller };

    ChildKind kindOf (XBaseObject* child)
    {
        if (child == nullptr)
            return ChildKind::none;
        // The first cast that fits decides the kind. If one of these classes derives from another,
        // the order of the tests matters, so do not rearrange them without checking the class
        // tree.
        if (dynamic_cast<XDSPSchematicInterface*> (child) != nullptr)
            return ChildKind::schematic;
        if (dynamic_cast<XControlPanelMiniContainer*> (child) != nullptr)
            return ChildKind::mini;
        if (dynamic_cast<XControlPanelPCContainer*> (child) != nullptr)
            return ChildKind::pc;
        if (dynamic_cast<XControlPanelTouchContainer*> (child) != nullptr)
            return ChildKind::touch;
        if (dynamic_cast<XControlPanelWebContainer*> (child) != nullptr)
            return ChildKind::web;
        if (dynamic_cast<XDorvanControlPanelContainer*> (child) != nullptr)
            return ChildKind::controller;
        return ChildKind::none;
    }

    XBaseObject* makeEditor (int editorId, void* parent, XBaseObject* child)
    {
        // The parent arrives as an untyped pointer and is cast straight back, so callers must pass
        // a pointer that was an XBaseObject* when it lost its type. A pointer to another base of
        // the same object would have the wrong address.
        return XBaseObject::XcreateObject (editorId, static_cast<XBaseObject*> (parent), XObjectCreator (child));
    }

    // Hands the editor to the list, or deletes it when there is none.
    void keep (void* list, XBaseObject* editor)
    {
        // Ownership of the editor moves to whoever holds the list. The list must be exactly an
        // array of XBaseObject pointers, since the cast cannot check it.
        if (auto* editors = static_cast<juce::Array<XBaseObject*>*> (list))
            editors->add (editor);
        else
            delete editor;
    }
}

XHalvorinBaseDevice::XHalvorinBaseDevice (XPhysicalDevice* physicalDevice) : XFamilyBaseDevice (physicalDevice)
{
    XsetSize (kWidth, kHeight);
}

XHalvorinDeviceDefinition* XHalvorinBaseDevice::XgetHalvorinDefinition() const
{
    return xgetFamilyDefinition();
}

// --- component -----------------------------------------------------------------------------------------

void XHalvorinBaseDevice::XobjectInitialize()
{
    // The size the class gave at construction survives the component's reset.
    const int width = XgetComponentWidth(), height = XgetComponentHeight();
    XModuleConnectivityComponent::XobjectInitialize();
    XsetSize (width, height);
    // The points follow from the definition's counts, as a load leaves them.
    if (XgetConnectivityDefinition() != nullptr)
        XreConstructIOPointsFromDefinition();
    // The bit is added with OR, so the kind bits already set by the component remain.
    xsetObjectKindBits (XgetObjectKindBits() | kProjectDeviceKind);
    XsetTagTables (XSystemIO::XinputTags, XSystemIO::XoutputTags, XSystemIO::XinOutTags, XSystemIO::XNUM_TAG_KINDS);
}

void XHalvorinBaseDevice::XobjectClone (XBaseObject* target, bool deep)
{
    // The component's part is copied before the target's type is checked, and a mismatch is only
    // logged. The stored mapping and control IP are not copied at this level.
    XModuleConnectivityComponent::XobjectClone (target, deep);
    if (dynamic_cast<XHalvorinBaseDevice*> (target) == nullptr)
        logErrorHalvorinBaseDevice ("XHalvorinBaseDevice::XobjectClone: Invalid object type!");
}

bool XHalvorinBaseDevice::XloadXML (const juce::XmlElement& element)
{
    // The call names XConnectivityComponent and so passes over any loading that the direct base,
    // XModuleConnectivityComponent, may do itself.
    if (! XConnectivityComponent::XloadXML (element))
        return false;
    // Mapping comes last because it works from the device id that XloadXMLAttribute has stored.
    xmapStoredDevice (true);
    return true;
}

bool XHalvorinBaseDevice::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XModuleConnectivityComponent::XloadXMLAttribute (element))
        return false;
    // The id and control IP are only stored here. Going through XmapPhysicalDevice or
    // XsetControlIP instead would mark a freshly loaded project as modified. A missing attribute
    // reads as an empty text.
    xsetStoredMappedDeviceID (XparseMappedDeviceID (element.getStringAttribute ("MAPPED_DEVICE_ID")));
    xstoreControlIP (element.getStringAttribute ("MAPPED_CONTROL_IP"));
    return true;
}

bool XHalvorinBaseDevice::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XModuleConnectivityComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    return xwriteMappingAttributes (out);
}

bool XHalvorinBaseDevice::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XModuleConnectivityComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // The maker rows follow the component's own and are left out if those fail.
    xaddMakerRows (list, flagA);
    return true;
}

bool XHalvorinBaseDevice::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                             int& handleCounter, juce::uint32)
{
    // The colour passed by the caller is ignored, and the box is drawn in kBoxColour.
    if (! XModuleConnectivityComponent::XwriteDXFEntities (out, origin, size, handleCounter, kBoxColour))
        return false;
    // The image must be registered before it can be placed, and the handle counter is passed by
    // reference through all three steps so that they share one running number.
    auto* image = XDXFExportState::getInstance().XaddImage (XgetDeviceImageName(), handleCounter);
    // The picture is 4 narrower than the box. With origin (100, 500), xx 50 and xy 20, it is
    // placed at x 153 and y 461; y is subtracted because DXF counts upwards. The sums are made in
    // 64 bits and then clamped, so extreme positions cannot overflow an int.
    return image != nullptr
        && XDXFWriter::XwriteDXFImage (out, handleCounter, XModuleConnectivityComponent::xwidth - 4, *image, XclampToInt ((juce::int64) origin.x + xx + 3),
                                       XclampToInt ((juce::int64) origin.y - xy - 19));
}

void XHalvorinBaseDevice::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                                        bool countPrimary, int& primaryCounter, int& secondaryCounter)
{
    if (bomData == nullptr)
    {
        logErrorHalvorinBaseDevice ("XHalvorinBaseDevice::XfillBOMList: null bomData");
        return;
    }
    // The texts are set before the component handles the entry, so that it works with a complete
    // one.
    xsetMakerTexts (*bomData);
    XModuleConnectivityComponent::XfillBOMList (bomData, add, added, list, countPrimary, primaryCounter, secondaryCounter);
}

bool XHalvorinBaseDevice::XsetModifiedRecursive (bool modified)
{
    // The component's own answer is dropped: the result is true in each case, after the children
    // have been marked too.
    XModuleConnectivityComponent::XsetModifiedRecursive (modified);
    XsetChildrenModified (modified);
    return true;
}

void XHalvorinBaseDevice::XnoteModifiedRecursive (XModifiedNotes& notes)
{
    // This goes directly to XComponent's version and skips any override between it and this class.
    XComponent::XnoteModifiedRecursive (notes);
}

bool XHalvorinBaseDevice::XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                                const juce::String& text, juce::String& message)
{
    // The label is checked before anything is propagated, so a refusal leaves the connection as it
    // was, with the reason in the message. An entry point that is not an XIO reaches the check as
    // null.
    if (! XDevicePointLabels::XcheckDanteOutputLabel (*this, dynamic_cast<XIO*> (entryPoint), text, message))
        return false;
    return XModuleConnectivityComponent::XpropagateConnection (forward, entryPoint, originPoint, text, message);
}

bool XHalvorinBaseDevice::XsetPointLabelFromModule (XIO*, bool, const juce::String&)
{
    // Nothing is relabelled, yet the answer is true, so the caller carries on as if the label had
    // been accepted. The counterpart below does the same.
    return true;
}

bool XHalvorinBaseDevice::XsetModulePointLabelFromDevice (XIO*, const juce::String&)
{
    return true;
}

// --- editors ---------------------------------------------------------------------------------------------

bool XHalvorinBaseDevice::XcreateObjectEditor (void* first, void* second, void* third)
{
    // The second argument is an optional int that receives 0 for the single-editor case and for
    // failure, or 1 for the case with several editors.
    auto setKind = [second] (int kind)
    {
        if (second != nullptr)
            *static_cast<int*> (second) = kind;
    };
    const auto children = XgetChildren();
    // Only the first child is examined. A device without children gets the kind none and ends in
    // the error branch.
    const auto kind = kindOf (children.isEmpty() ? nullptr : children.getFirst());

    if (kind == ChildKind::schematic || kind == ChildKind::mini)
    {
        // The kind is written before the editor is made, so it is set even when creation fails.
        setKind (0);
        auto* editor = makeEditor (kind == ChildKind::schematic ? kSchematicEditorID : kMiniPanelEditorID, first,
                                   children.getFirst());
        if (editor == nullptr)
            return false;
        keep (third, editor);
        return true;
    }
    if (kind == ChildKind::pc || kind == ChildKind::touch || kind == ChildKind::controller)
    {
        setKind (1);
        const int editorId = kind == ChildKind::pc ? kPCPanelEditorID : kTouchPanelEditorID;
        const auto sameKind = [kind] (XBaseObject* child)
        {
            // Touch and controller panels use the same editor, so they are collected together
            // whichever of them comes first. PC panels are collected alone.
            const auto other = kindOf (child);
            return kind == ChildKind::pc ? other == ChildKind::pc : (other == ChildKind::touch || other == ChildKind::controller);
        };
        // By display order, up to the first number no child has.
        int counter = 0;
        while (auto* child = XgetChildByOrder (counter))
            if (sameKind (child))
                if (auto* editor = makeEditor (editorId, first, child))
                    keep (third, editor);
        // The answer is true even if some or all of the editors could not be made, so the caller
        // should look at the list for the real number.
        return true;
    }
    // A web panel in first place also ends here; its editor is offered only by
    // XcreateObjectEditorForChild.
    logErrorHalvorinBaseDevice ("XHalvorinBaseDevice::XcreateObjectEditor: Not able to obtain child for device");
    setKind (0);
    return false;
}

XBaseObject* XHalvorinBaseDevice::XcreateObjectEditorForChild (void* first, void* second)
{
    auto* child = static_cast<XBaseObject*> (second);
    // Membership is tested by pointer among the direct children, so a grandchild is refused. A
    // null child is caught first.
    if (child == nullptr || ! XgetChildren().contains (child))
    {
        logErrorHalvorinBaseDevice ("XHalvorinBaseDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    switch (kindOf (child))
    {
        case ChildKind::schematic: return makeEditor (kSchematicEditorID, first, child);
        case ChildKind::mini: return makeEditor (kMiniPanelEditorID, first, child);
        case ChildKind::pc: return makeEditor (kPCPanelEditorID, first, child);
        case ChildKind::touch:
        case ChildKind::controller: return makeEditor (kTouchPanelEditorID, first, child);
        case ChildKind::web: return makeEditor (kWebPanelEditorID, first, child);
        case ChildKind::none: break;
    }
    // Reached only by a real child that fits none of the known kinds.
    logErrorHalvorinBaseDevice ("XHalvorinBaseDevice::XcreateObjectEditorForChild: Not able to obtain child for device");
    return nullptr;
}

// --- device operations ----------------------------------------------------------------------------------

int XHalvorinBaseDevice::XgetNetworkViewGUIObjectID()
{
    auto* definition = XgetHalvorinDefinition();
    if (definition == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_WARNING, "XHalvorinBaseDevice::XgetNetworkViewGUIObjectID: Cannot obtain "
                                                     "Network View Object ID! Trying Generic Object");
        return kDefaultNetworkViewID;
    }
    // A definition without a model entry falls back to the generic tile silently, whereas a
    // missing definition is logged as a warning.
    auto* model = definition->XgetDeviceModelDefinition();
    return model != nullptr ? model->XgetNVGUIID() : kDefaultNetworkViewID;
}

bool XHalvorinBaseDevice::XisConfigMappable()
{
    auto* definition = XgetHalvorinDefinition();
    return definition != nullptr && definition->XisConfMap();
}

void XHalvorinBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int& receiveCount, int& transmitCount)
{
    XDevicePointLabels::XlabelFromDanteNames (*this, XgetMappedPhysicalDevice(), receiveCount, transmitCount,
                                              "XHalvorinBaseDevice");
}

int XHalvorinBaseDevice::XgetCardSlotValue (int cardSlot, int item)
{
    auto* definition = XgetHalvorinDefinition();
    // Item 0 means inputs and 1 means outputs. Slot 2 with item 1 gives the definition's
    // XgetNumNetOut, for example, while slot 3, item 2 or a missing definition falls through to
    // the base's answer.
    if (definition != nullptr && (item == 0 || item == 1))
    {
        switch (cardSlot)
        {
            case 4: return item == 0 ? definition->XgetNumIn() : definition->XgetNumOut();
            case 2: return item == 0 ? definition->XgetNumNetIn() : definition->XgetNumNetOut();
            case 5: return item == 0 ? definition->XgetNumLogicIn() : definition->XgetNumLogicOut();
            default: break;
        }
    }
    return XBaseDevice::XgetCardSlotValue (cardSlot, item);
}

// Each use writes one method that reads a single definition value, or gives 0 without a
// definition. The first name is the method and the second the definition's getter.
#define XDEFINITION_VALUE(name, getter)                             \
    juce::uint16 XHalvorinBaseDevice::name()                        \
    {                                                               \
        auto* definition = XgetHalvorinDefinition();                \
        return definition != nullptr ? definition->getter() : 0;    \
    }

// The two names differ only here: the audio limit is the definition's general XgetMaxIO.
XDEFINITION_VALUE (XgetMaxAudioIO, XgetMaxIO)
XDEFINITION_VALUE (XgetMaxNetworkIO, XgetMaxNetworkIO)
XDEFINITION_VALUE (XgetMaxLogicIO, XgetMaxLogicIO)
XDEFINITION_VALUE (XgetMaxReservedIO, XgetMaxReservedIO)
XDEFINITION_VALUE (XgetHWModuleID, XgetHWModuleID)
XDEFINITION_VALUE (XgetCPUModuleID, XgetCPUModuleID)
XDEFINITION_VALUE (XgetSysModuleID, XgetSysModuleID)

#undef XDEFINITION_VALUE

bool XHalvorinBaseDevice::XprepareDanteTransmitters (juce::String&, int&)
{
    // This and the two methods below report success without doing anything, and they leave their
    // output arguments unchanged, so callers must not expect values or messages from them.
    return true;
}

bool XHalvorinBaseDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>&, juce::uint8, juce::uint8,
                                             juce::String&)
{
    return true;
}

bool XHalvorinBaseDevice::XcheckDeviceReady (int&, juce::String&)
{
    return true;
}
