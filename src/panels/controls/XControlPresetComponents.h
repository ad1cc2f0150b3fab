#pragma once
#include "panels/XControlBaseComponent.h"
#include "project/XProjectPresetContainerListener.h"

class XProjectPresetContainer;

// The button that recalls one project preset: it carries the preset's id
// (PRESET_ID, 1000 by default) and name (PRESET_NAME), sends the id as its
// value when pressed (always send is on, so an equal value goes again) and
// writes the web entry through which the device's pages recall the preset.
//
// Naming: a button made by the factory inside a project (its parent chain
// reaches the project before XobjectInitialize) listens to the project's
// preset container; every add, removal or rename of a preset renames it to
// the project's name for its id (empty for an id that is no project preset)
// and posts a change message. A button made outside a project never listens.
// It leaves the container's listeners when it is deleted, when it finds
// itself outside that container's project, and forgets a container that is
// deleted before it, so the container never calls a deleted button.
//
// Made by the object factory under 112012 (and the update control under
// 112015). Message thread only.
class XControlPresetButtonComponent : public XControlBaseComponent, public XProjectPresetContainerListener
{
public:
    static constexpr int XDEFAULT_PRESET_ID = 1000;

    ~XControlPresetButtonComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    // The base rows without 23, 24 and 25 (the UI range and step).
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // The base fields, then (false without a parameter id) the device list
    // of a to-all-devices button, presetID and the script-escaped name, then
    // the four HTML elements.
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;
    bool XisPresetControl() const override { return true; }

    // --- XProjectPresetContainerListener ------------------------------------------------------
    void XpresetContainerChanged (XProjectPresetContainer* container) override;
    // The listened container going away.
    void XcomponentDestroyed (XComponent* component) override;

    const juce::String& XgetPresetName() const { return xpresetName; }
    void XsetPresetName (const juce::String& name) { xpresetName = name; }
    juce::uint16 XgetPresetID() const { return xpresetID; }
    void XsetPresetID (juce::uint16 id) { xpresetID = id; }
    // The container listened to, or null.
    XProjectPresetContainer* XgetListenedPresetContainer() const { return xlistened; }

private:
    // The preset container of the project the button is in, or null.
    XProjectPresetContainer* xfindProjectPresets();
    void xlisten (XProjectPresetContainer* container);
    void xstopListening();

    juce::String xpresetName;
    juce::uint16 xpresetID = XDEFAULT_PRESET_ID;
    XProjectPresetContainer* xlistened = nullptr;   // owned by the project
    XComponent* xlistenedComponent = nullptr;       // the same object, as the destroyed listener sees it
};

// A panel element that updates a preset on the device's own panel; in this
// system every operation is the control base's.
class XControlPresetUpdateComponent : public XControlBaseComponent
{
public:
    ~XControlPresetUpdateComponent() override = default;
    bool XisPresetControl() const override { return true; }
};
