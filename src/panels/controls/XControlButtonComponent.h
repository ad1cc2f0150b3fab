#pragma once
#include "panels/XControlBaseComponent.h"
#include "records/XHalvorinPanelImageConfig.h"

// The panel control that drives one bound parameter from a push button.
// Thirteen button types in one class, in three behaviours: action buttons
// send VALUE on every press (the always-send flag is on for them), toggle
// buttons switch between the ends of the effective range, momentary buttons
// hold the top value while pressed for at least the minimum hold time. The
// type also picks the look (plain, colour, round, image, simple). What a
// press does on screen is the view's; the model keeps the settings and the
// two pictures (off and on).
//
// Pictures are loaded lazily: a changed name only marks the picture stale;
// the view calls XloadOffImage / XloadOnImage, which try the name as a
// path, then in the data folder, then as an embedded resource ("-" and "."
// as "_"). Files above 2 MiB are not taken. A project keeps the bytes of
// pictures that are no embedded resource in BUTTON_IMG_DATA and
// BUTTON_ON_IMG_DATA (see XPictureDataText).
//
// Made by the object factory (definition ids 112005, 112017-112020 and the
// panel-kind ids 115000, 116000). Message thread only. Files:
// XControlButtonComponent.cpp (fields, XML, clone, rows, edits),
// XControlButtonComponentImages.cpp (pictures and the web object).
class XControlButtonComponent : public XControlBaseComponent
{
public:
    static constexpr int XNUM_BUTTON_TYPES = 13;
    static constexpr int XMIN_HOLD_TIME = 50;

    // --- XBaseObject and the control base ------------------------------------------------------
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;

    // --- pictures -------------------------------------------------------------------------------------
    // Loads the picture's bytes from its name; false with the error text
    // (message 83 for an empty name, else message 80 and the data-folder
    // path), the bytes kept as they were.
    bool XloadOnImage (juce::String& errorText);
    bool XloadOffImage (juce::String& errorText);
    // Bytes held and not stale.
    bool XhasOnImage() const;
    bool XhasOffImage() const;
    // The panel's image collection: each picture with bytes or without a
    // name joins the pool under the pool's name for it; a name without
    // bytes sets the error flag and adds message 84, the name and a line
    // break to the error text. Always true.
    bool XregisterPanelImages (XHalvorinPanelImageConfig& pool, bool& errorFlag, juce::String& errorText);

    // --- type table -----------------------------------------------------------------------------------
    static juce::String XgetButtonTypeName (int type);
    static juce::String XgetWebObjectType (int type);
    static int XgetButtonTypeFromName (const juce::String& definitionName);
    static juce::Array<int> XgetOfferedButtonTypes();
    static bool XisActionType (int type);
    static bool XisToggleType (int type);
    static bool XisMomentaryType (int type);
    // Types 7, 8 and 12 show an off picture; 8 and 12 an on picture too.
    static bool XhasOffImageType (int type);
    static bool XhasOnImageType (int type);

    // --- accessors ------------------------------------------------------------------------------------
    int XgetButtonType() const { return xbuttonType; }
    const juce::String& XgetOffText() const { return xoffText; }
    const juce::String& XgetOnText() const { return xonText; }
    const juce::String& XgetOffImageName() const { return xoffImageName; }
    const juce::String& XgetOnImageName() const { return xonImageName; }
    const juce::String& XgetOffColour() const { return xoffColour; }
    const juce::MemoryBlock& XgetOffImageData() const { return xoffImageData; }
    const juce::MemoryBlock& XgetOnImageData() const { return xonImageData; }
    bool XisOffImageSystem() const { return xoffImageSystem; }
    bool XisOnImageSystem() const { return xonImageSystem; }
    bool XisOffImageStale() const { return xoffImageStale; }
    bool XisOnImageStale() const { return xonImageStale; }
    bool XisReverse() const { return xreverse; }
    int XgetMinHoldTime() const { return xminHoldTime; }
    int XgetRepeatTime() const { return xrepeatTime; }
    const juce::String& XgetButtonDefinitionName() const { return xdefinitionName; }
    void XsetButtonDefinitionName (const juce::String& name) { xdefinitionName = name; }

private:
    // One picture's fields, so that both run the same steps.
    struct Picture
    {
        juce::String& name;
        juce::MemoryBlock& data;
        bool& system;
        bool& stale;
    };
    Picture xoffPicture() { return { xoffImageName, xoffImageData, xoffImageSystem, xoffImageStale }; }
    Picture xonPicture() { return { xonImageName, xonImageData, xonImageSystem, xonImageStale }; }
    static bool xloadPicture (Picture picture, juce::String& errorText);
    // The name of a picture that is an embedded resource (kept out of the file).
    static bool xisResourceName (const juce::String& name);

    int xbuttonType = 1;
    juce::String xoffText;
    juce::String xonText;
    juce::String xoffImageName;
    juce::String xonImageName;
    juce::String xoffColour;
    juce::MemoryBlock xoffImageData;
    juce::MemoryBlock xonImageData;
    bool xoffImageSystem = true;
    bool xonImageSystem = true;
    bool xoffImageStale = false;
    bool xonImageStale = false;
    bool xreverse = false;
    int xminHoldTime = XMIN_HOLD_TIME;
    int xrepeatTime = 0;
    juce::String xdefinitionName;
};
