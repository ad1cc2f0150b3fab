#pragma once
#include "core/Juce.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "project/XProjectContainer.h"
#include "support/fakes/FakeModelObjects.h"
#include "support/fakes/FakeProjectDevice.h"
#include <map>
#include <memory>
#include <tuple>
#include <vector>

// The project data behind the two spreadsheet exports, with the row-filling
// rules of the screens that export them: a real project whose bill of
// materials the wiring model lists, and a real project whose DSP devices
// carry 3rd-party control entries.
namespace morixtest::fakes
{
    // Network-view equipment (as the wiring model's system component): a
    // connectivity component whose bill-of-materials record takes its
    // manufacturer and model texts. Registered as XSystemComponent by
    // FakeBOMProject.
    class FakeEquipment : public XConnectivityComponent
    {
    public:
        void XobjectInitialize() override;
        void XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list, bool countPrimary,
                           int& primaryCounter, int& secondaryCounter) override;
        // Appends audio points made by the factory.
        void addPoints (int inputs, int outputs);

        juce::String manufacturer, model;
    };

    // An audio point of the stand-in wiring whose links are cables (290000).
    class FakeWiringPoint : public XIO
    {
    public:
        int XgetLinkObjectID() const override { return 290000; }
    };

    // A cable between two points (as the wiring model's system link): its
    // record takes the wire type, cable id, length and description.
    class FakeCableLink : public XLink
    {
    public:
        void XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list, bool countPrimary,
                           int& primaryCounter, int& secondaryCounter) override;

        juce::String wireType, cableID, length, description;
    };

    // A project device with audio points (a fake device of no family).
    class FakeBOMDevice : public FakeProjectDevice
    {
    public:
        void addPoints (int inputs, int outputs);
    };

    // A real project behind the bill-of-materials export: equipment, devices
    // and cables added in order, listed by XfillProjectBOMList.
    //
    //     FakeBOMProject p ("Hall", "Installer", "Kim");
    //     auto* box = p.addEquipment ("Stage Box", "Morix", "SB 16", 0, 2);
    //     auto* dsp = p.addDevice ("DSP-1", 2, 1);
    //     p.connect (box, 0, dsp, 0, { "CAT6", "C-01", "15 m", "rack to stage" });
    //     p.addRows();   // between the writer's prepare and generate
    class FakeBOMProject
    {
    public:
        struct Cable
        {
            juce::String wireType, cableID, length, description;
        };

        FakeBOMProject (const juce::String& name, const juce::String& company, const juce::String& author);
        ~FakeBOMProject();

        FakeEquipment* addEquipment (const juce::String& name, const juce::String& manufacturer,
                                     const juce::String& model, int inputs, int outputs);
        FakeBOMDevice* addDevice (const juce::String& name, int inputs, int outputs);
        // A cable from an output to an input; null when the model refused it.
        FakeCableLink* connect (XConnectivityComponent* from, int output, XConnectivityComponent* to, int input,
                                const Cable& cable);

        // The project's records, added as rows the way the bill-of-materials
        // screen does: a record with the previous record's item number gets
        // blanks in A to E (a further connection of the same equipment);
        // otherwise A the item number and B to E the name, manufacturer,
        // model and source description; F the destination description; G
        // "Cable n" when a cable filled the record; a single blank for a
        // missing text. Each cabled record adds its cable row.
        void addRows();

        const juce::String& projectName() const;
        const juce::String& companyName() const;
        const juce::String& author() const;
        XProjectContainer& project() { return *xproject; }

    private:
        ScopedClassRegistration points, links, equipment;
        std::unique_ptr<XProjectContainer> xproject;
    };

    // The fixture the export tests share: equipment and a device joined by
    // cables, with texts that need escaping.
    std::unique_ptr<FakeBOMProject> smallBOMProject();

    // A real project behind the 3rd-party control export: older-family DSP
    // devices whose schematic modules carry 3rd-party control entries,
    // listed through XforEachActiveDSPDevice and the project's lookups of
    // module names, parameter names and ranges.
    class FakeControlListProject
    {
    public:
        // What the control screen reads of a parameter's definition, which
        // the project does not reach: data type (0 none, 1 boolean, 2
        // string, 3 number), read-only, toggle and increment.
        struct Traits
        {
            int dataType = 0;
            bool readOnly = false, toggle = false, increment = false;
        };

        FakeControlListProject (const juce::String& name, const juce::String& company, const juce::String& author);
        ~FakeControlListProject();

        // A DSP device (older family) with a schematic as its first child.
        FakeOlderDSPDevice* addDevice (const juce::String& name);
        void addModule (FakeOlderDSPDevice* device, juce::uint16 moduleId, const juce::String& name);
        // A parameter of a module; an empty name leaves it unnamed.
        void addParameter (FakeOlderDSPDevice* device, int moduleId, int parameter, const juce::String& name,
                           const FakeSchematic::Range& range, Traits traits);
        // A 3rd-party control entry for the parameter at the (zero-based)
        // input channel and channel: key = channel x 2^16 + input x 2^8 + parameter.
        void addControl (FakeOlderDSPDevice* device, int moduleId, int inputChannel, int channel, int parameter,
                         const juce::String& controlName);

        // Adds the rows as the control manager screen does, one per entry:
        // the device name only on a device's first row, the module name only
        // when it differs from the previous row's, the item number (entry
        // number + 1), input channel and channel from one, and the texts of
        // the parameter's name, range and traits.
        void addRows();

        const juce::String& projectName() const;
        const juce::String& companyName() const;
        const juce::String& author() const;
        XProjectContainer& project() { return *xproject; }

    private:
        FakeSchematic* schematicOf (FakeOlderDSPDevice* device);

        ScopedClassRegistration olderDevices;
        std::unique_ptr<XProjectContainer> xproject;
        std::map<std::tuple<int, int, int>, Traits> traits;
    };

    // The control list the export tests share, with texts that need escaping.
    std::unique_ptr<FakeControlListProject> smallControlList();
}
