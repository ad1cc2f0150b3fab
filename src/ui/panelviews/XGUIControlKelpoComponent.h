#pragma once
#include "ui/panelviews/XGUIControlComponent.h"

class XControlKelpoControlComponent;

// The view of one menu item of a wall controller (501319): drawn as the
// controller shows it, by action type (font 18, c = half the height):
//
//   0 none       light grey, grey outline, the label centred
//   1 On/Off     pale green, black outline, label; box (65, c, 60, c - 2) with "On" and "Off"
//   2 Action     box (65, c, 60, c - 4) with "Action"
//   3 Slider     dark bar (10, c, 174, c - 4), white bar (12, c + 2, 120, c - 8) with "Slider"
//   4 List       box (65, c, 60, c - 4) with "List"
//   5 Momentary  box (55, c, 80, c - 4) with "Momentary"
//
// The label is the item's text, or its 128 x 24 display bitmap drawn pixel
// for pixel from the view's corner when the item uses a bitmap. The
// property rows 205 (use bitmap), 206 or 33 (label) and 207 (picture file)
// turn label texts and pictures into the bitmap the item stores for the
// device: 128 x 24 pixels, one bit each, rows top to bottom, 16 bytes a
// row, most significant bit first, a set bit dark (384 bytes).
//
// A dropped control view binds the item and gives it its action type (a
// toggle button On/Off, another button Action, a list dial List, anything
// else Slider); a dropped project preset makes an unbound item recall it.
// "Clear Control" unbinds and renames the item "Item n".
class XGUIControlKelpoComponent : public XGUIControlComponent
{
public:
    static constexpr int XBITMAP_WIDTH = 128;
    static constexpr int XBITMAP_HEIGHT = 24;
    static constexpr int XBITMAP_BYTES = XBITMAP_WIDTH / 8 * XBITMAP_HEIGHT;   // 384
    static constexpr juce::int64 XMAX_FILE_BYTES = 2097152;
    static constexpr int XMAX_LABEL_LENGTH = 10;

    // Property rows.
    enum XRow { XROW_LABEL_TEXT = 33, XROW_USE_BITMAP = 205, XROW_LABEL = 206, XROW_IMAGE_FILE = 207 };

    explicit XGUIControlKelpoComponent (XComponent* model);

    void paint (juce::Graphics& g) override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XcanAcceptControlDrop (const juce::var& description) override;
    bool XacceptControlDrop (const juce::var& description) override;

    // The label text drawn black on white (height 24, fitted on one line,
    // centred) into the bitmap; true.
    static bool XrenderLabel (const juce::String& text, juce::MemoryBlock& bitmap);
    // An image file (an absolute path) into the bitmap; false with the error
    // text (messages 80, 81, 476), the bitmap untouched.
    static bool XloadImage (const juce::String& fileName, juce::MemoryBlock& bitmap, juce::String& errorText);
    // The bytes of an image file into the bitmap: a picture larger than
    // 128 x 24 (by its header, before decoding) is refused with message 476;
    // bytes that do not decode give a blank (all-zero) bitmap.
    static bool XconvertImageData (const void* data, size_t size, juce::MemoryBlock& bitmap, juce::String& errorText);
    // Whether the bitmap's pixel is dark (false outside it or for another size).
    static bool XisDark (const juce::MemoryBlock& bitmap, int x, int y);

    // The label area: the bitmap, or the text left-aligned in (5, 0, w - 10, c).
    void XdrawLabel (juce::Graphics& g, int x, int y, int width, int height);

private:
    XControlKelpoControlComponent* xgetKelpoModel() const;
    void xclearControl();
    void xtakeDroppedControl (XControlBaseComponent& item, XControlBaseComponent& first);
};
