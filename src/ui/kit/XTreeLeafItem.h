#pragma once
#include "ui/kit/XTreeItemListenerList.h"
#include "core/Juce.h"
#include <cstddef>
#include <functional>

class XObjectDefinition;
class XDragableDefinition;

// An entry of a tree that stands for one object (a definition of the
// component library, a preset, a page): drawn as its name in 16-pixel rows,
// reporting selection and, when asked to, double-clicks to its listeners,
// and dragged as an XDragAndDropData of its drag kind (kind 0 while the leaf
// is disabled) carrying the attached object.
//
// The attached object is not owned. Its type stays with it: an object attached
// as a definition that can be dragged from the library is known as one (and
// sorted by its display order, XTreeLeafItemComparator); anything else is a
// plain pointer that the drop targets read by the kind they agree on.
//
// Message thread only; the tree owns its items.
class XTreeLeafItem : public juce::TreeViewItem
{
public:
    XTreeLeafItem (int dragKind, int tooltipTextId);

    void XsetName (const juce::String& newName);
    const juce::String& XgetName() const { return name; }

    // Text colours while enabled (opaque white at first) and disabled (0xff808080).
    void XsetTextColours (juce::Colour enabledColour, juce::Colour disabledColour);
    // A device-message text id; the tooltip is that text in the current language.
    void XsetTooltipTextId (int textId) { tooltipTextId = textId; }

    // Attaches an object of any kind but a definition.
    void XsetObject (void* object);
    // Attaches a definition; it counts as one for the ordering only when it
    // is a definition that can be dragged from the library.
    void XsetObject (XObjectDefinition* definition);
    void XsetObject (std::nullptr_t);
    void* XgetObject() const { return object; }
    // The attached object when it is a draggable definition, else null.
    const XDragableDefinition* XgetDefinition() const { return definition; }

    // A disabled leaf draws in its disabled colour and drags kind 0.
    void XsetItemEnabled (bool enabled);
    bool XisItemEnabled() const { return itemEnabled; }
    // Double-clicks reach the listeners only while this is on (off at first).
    void XsetDoubleClickEnabled (bool enabled) { doubleClickEnabled = enabled; }

    void XaddListener (XTreeItemListener* listener) { listeners.add (listener); }
    void XremoveListener (XTreeItemListener* listener) { listeners.remove (listener); }

    // What a drag start asks of the desktop: mouse-drag events repeated every
    // given number of milliseconds while the drag lasts. By default the
    // framework desktop's auto-repeat; tests watch the request through it
    // (an empty function restores the default).
    static void XsetDragAutoRepeatRequest (std::function<void (int intervalMs)> request);

    // --- framework item behaviour -------------------------------------------------
    bool mightContainSubItems() override { return false; }
    int getItemHeight() const override { return 16; }
    int getItemWidth() const override { return -1; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemDoubleClicked (const juce::MouseEvent& e) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::String getTooltip() override;
    juce::var getDragSourceDescription() override;

private:
    juce::String name;
    juce::Colour enabledColour { 0xffffffff };
    juce::Colour disabledColour { 0xff808080 };
    int tooltipTextId;
    void* object = nullptr;
    const XDragableDefinition* definition = nullptr;
    bool itemEnabled = true;
    bool doubleClickEnabled = false;
    const int dragKind;
    XTreeItemListenerList listeners;

    JUCE_DECLARE_NON_COPYABLE (XTreeLeafItem)
};
