#pragma once
// Stand-ins for the control-panel model and the editors, for the tests of the
// containers that hold panels: a Lua panel page (LUA_PANEL, type 130027) whose
// items are plain named components and which records the driver ids its
// controls were bound to, a CAN panel with a bus id, the panel summary of a
// Lua driver, and an editor that remembers the object it edits.
#include "panels/XControlPanelCANContainer.h"
#include "panels/XDorvanControlPanelContainer.h"
#include "support/fakes/FakeModelObjects.h"
#include <vector>

namespace morixtest::fakes
{
    // A Lua panel page: <LUA_PANEL ...>items</LUA_PANEL>; items are FAKE_COMP elements.
    class FakeLuaPanel : public XControlPanelContainer
    {
    public:
        FakeLuaPanel();
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override;
        void XbindControlsToLuaDriver (int driverId) override { boundDriverIds.push_back (driverId); }

        // The summary the panel code gives a Lua driver: one line per item of
        // every page among the driver's children, "<page>: <item>".
        static juce::String summaryOf (const XBaseContainer& driver);

        std::vector<int> boundDriverIds;
    };

    // A CAN panel with nothing but its bus id.
    class FakeCANPanel : public XControlPanelCANContainer
    {
    public:
        void XbindControlsToLuaDriver (int) override {}
    };

    // A controller panel page (DORVAN_PANEL) that refuses an element marked
    // FAIL="TRUE" and counts the pages alive.
    class FakeDorvanPanel : public XDorvanControlPanelContainer
    {
    public:
        FakeDorvanPanel() { ++alive; }
        ~FakeDorvanPanel() override { --alive; }
        bool XloadXML (const juce::XmlElement& element) override
        {
            return ! element.getBoolAttribute ("FAIL") && XDorvanControlPanelContainer::XloadXML (element);
        }
        static inline int alive = 0;
    };

    // An editor (or view) made by the factory with the object it edits.
    class FakeEditor : public XBaseObject
    {
    public:
        explicit FakeEditor (XBaseObject* editedObject) : edited (editedObject) { ++alive; }
        ~FakeEditor() override { --alive; }
        XBaseObject* edited = nullptr;
        static inline int alive = 0;
    };

    // The Lua panel page and the three Lua driver editors registered for the
    // life of the object.
    struct LuaDriverRegistrations
    {
        ScopedClassRegistration panels = ScopedClassRegistration::of<FakeLuaPanel> (XClassKey::XControlPanelLuaContainer);
        ScopedClassRegistration items = ScopedClassRegistration::of<FakeNamedComponent> (XClassKey::XSystemComponent);
        ScopedClassRegistration driverEditor
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XLuaDriverEditor);
        ScopedClassRegistration scriptEditor
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XLuaDriverScriptEditor);
        ScopedClassRegistration panelEditor
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XControlPanelEditor);
    };
}
