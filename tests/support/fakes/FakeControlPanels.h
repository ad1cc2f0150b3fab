#pragma once
// Stand-ins for the editors and for panel controls, for the tests of the
// containers that hold panels: a controller page that can refuse its
// element, an editor that remembers the object it edits, and a control whose
// bindings a test sets.
#include "devices/XHalvorinSMDevice.h"
#include "panels/XControlBaseComponent.h"
#include "panels/XControlPanelCANContainer.h"
#include "panels/XControlPanelPages.h"
#include "panels/XDorvanControlPanelContainer.h"
#include "panels/pages/XControlPanelLuaContainer.h"
#include "support/fakes/FakeModelObjects.h"
#include <map>
#include <vector>

namespace morixtest::fakes
{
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

    // The Lua page (the real one, back in place afterwards whatever a test
    // did to its key) and the three Lua driver editors registered for the
    // life of the object.
    struct LuaDriverRegistrations
    {
        ScopedClassRegistration panels
            = ScopedClassRegistration::of<XControlPanelLuaContainer> (XClassKey::XControlPanelLuaContainer);
        ScopedClassRegistration items = ScopedClassRegistration::of<FakeNamedComponent> (XClassKey::XSystemComponent);
        ScopedClassRegistration driverEditor
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XLuaDriverEditor);
        ScopedClassRegistration scriptEditor
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XLuaDriverScriptEditor);
        ScopedClassRegistration panelEditor
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XControlPanelEditor);
    };

    // A panel control whose bindings a test sets, as the control kinds bind
    // them: own-DSP ids on devices (kind 1), or one generic id (kind 3 or 4)
    // with its protocol id and device component id, cached as the control's
    // generic id. It keeps the component tables it was mapped with, and as a
    // hardware mini control writes one record naming its component id
    // (refused when told, or when the buffer is full).
    class FakePanelControl : public XControlBaseComponent, public XHardwarePanelControl
    {
    public:
        void bindOwnDSP (std::initializer_list<juce::int64> deviceIds, int dspType = 1);
        // With a UI object name, the id's first key text names the driver's UI object.
        void bindGeneric (int kind, int protocolId, juce::uint16 componentId, const juce::String& uiObjectName = {});

        void XmapDeviceIDs (juce::HashMap<int, juce::int64>* componentToDevice, juce::HashMap<int, juce::int64>* deviceList,
                            juce::HashMap<int, XDSPGenericParameterID*>* genericTable, juce::HashMap<int, int>* dspTypeTable) override;
        bool XwritePanelControlRecords (XHalvorinMiniPanelConfig& buffer, const juce::Array<juce::int64>& deviceKeys) override;

        std::vector<std::map<int, juce::int64>> mappedWith;
        std::vector<juce::Array<juce::int64>> recordKeys;
        bool refuseRecords = false;
    };

    // A page of the kind holding new fake controls.
    template <class Page>
    Page* addPage (XBaseContainer& owner, const juce::String& name)
    {
        auto* page = new Page();
        page->XobjectInitialize();
        page->XsetName (name);
        owner.XaddChild (page);
        return page;
    }

    inline FakePanelControl* addControl (XBaseContainer& page)
    {
        auto* control = new FakePanelControl();
        control->XobjectInitialize();
        page.XaddChild (control);
        return control;
    }

    // The web export's site writer and upload while the object lives: each
    // call is kept, and each answers as told (the upload queues nothing);
    // afterwards the real writer (panels/web) is back.
    struct FakeWebSiteWriter
    {
        FakeWebSiteWriter();
        ~FakeWebSiteWriter();

        struct Call
        {
            juce::String name;   // the device name (upload) or empty (compile)
            int pages = 0;
            XBaseObject* project = nullptr;
            XHalvorinWebFileListConfig* files = nullptr;
            XHalvorinPanelImageConfig* images = nullptr;
        };
        std::vector<Call> compiles, pushes;
        bool compilePasses = true;
        bool pushPasses = true;
    };
}

