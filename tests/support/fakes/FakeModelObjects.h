#pragma once
// Stand-ins for the model classes of later subsystems, for the tests of the
// component model and the containers: a plain named component, a DSP module
// or physical IO card module of a DSP schematic (what the component model
// reads of them), a drawing item, and a small definition library.
#include "core/object/XObjectFactory.h"
#include "model/XDSPModuleTraits.h"
#include "model/XDragableComponent.h"
#include "model/XDrawingItemMarker.h"
#include "model/XNamedComponent.h"
#include <map>
#include <string>
#include <vector>

namespace morixtest::fakes
{
    // A named component with nothing of its own; its element is <FAKE_COMP ...>.
    class FakeNamedComponent : public XNamedComponent
    {
    public:
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override;
        static inline int alive = 0;
        FakeNamedComponent() { ++alive; }
        ~FakeNamedComponent() override { --alive; }
    };

    // A DSP module or card module with the fields the drawing export reads.
    class FakeDSPModule : public XNamedComponent, public XDSPModuleTraits
    {
    public:
        XModuleKind XgetModuleKind() const override { return kind; }
        bool XisDSPModuleComponent() const override { return dspModuleClass; }
        int XgetCardSlot() const override { return slot; }
        bool XisCardInput() const override { return input; }
        int XgetCardAudioKind() const override { return audioKind; }
        int XgetCardDefinitionFlag() const override { return definitionFlag; }
        bool XisModuleValid() const override { return valid; }
        bool XloadXMLAttribute (const juce::XmlElement& element) override;
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override;

        XModuleKind kind = XModuleKind::XDSP_MODULE;
        bool dspModuleClass = true;
        int slot = 0;
        bool input = false;
        int audioKind = 0;
        int definitionFlag = 1;
        bool valid = true;
    };

    class FakeDrawingItem : public XDragableComponent, public XDrawingItemMarker
    {
    };

    // Registers a class for a key for the life of the object and puts the
    // previous constructor back afterwards.
    class ScopedClassRegistration
    {
    public:
        template <class T>
        static ScopedClassRegistration of (XClassKey key)
        {
            ScopedClassRegistration r (key);
            XObjectFactory::XregisterClass<T> (key);
            return r;
        }
        // For the keys whose rows hand the class the creator (views, editors).
        template <class T, class C>
        static ScopedClassRegistration withCreator (XClassKey key)
        {
            ScopedClassRegistration r (key);
            XObjectFactory::XregisterClassWithCreator<T, C> (key);
            return r;
        }
        ScopedClassRegistration (ScopedClassRegistration&& other) noexcept
            : key (other.key), previous (other.previous), active (other.active) { other.active = false; }
        ~ScopedClassRegistration();

    private:
        explicit ScopedClassRegistration (XClassKey k);
        XClassKey key;
        XObjectFactory::XClassConstructor previous;
        bool active = true;
    };

    // Loads a definition library of the given (id, name, description) rows
    // into the definition library manager; cleared again on destruction.
    class ScopedDefinitions
    {
    public:
        struct Row { int id; std::string name, description; };
        explicit ScopedDefinitions (const std::vector<Row>& rows);
        // Libraries of whole DEFINITION elements, by resource name (for
        // example "BernowIOBoardConf_xml"); every other library is empty.
        explicit ScopedDefinitions (const std::map<std::string, std::string>& libraries);
        ~ScopedDefinitions();
    };
}
