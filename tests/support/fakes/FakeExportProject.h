#pragma once
#include "core/Juce.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "project/XProjectContainer.h"
#include "support/fakes/FakeModelObjects.h"
#include "support/fakes/FakeProjectDevice.h"
#include <memory>
#include <vector>

// The project data behind the two spreadsheet exports, with the row-filling
// rules of the screens that export them: a real project whose bill of
// materials the wiring model lists, and a stand-in list of the project's
// 3rd-party control elements.
namespace morixtest::fakes
{
    // A piece of network-view equipment (as the wiring model's system
    // component): a connectivity component whose bill-of-materials record
    // takes its manufacturer and model texts. Registered as XSystemComponent
    // by FakeBOMProject.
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

    struct FakeControlElement
    {
        juce::String deviceName;
        int item = 0;
        juce::String module;
        int inputChannel = 0;   // zero-based
        int channel = 0;        // zero-based
        juce::String parameter, controlName;
        int dataType = 0;       // 0 none, 1 boolean, 2 string, 3 number
        bool readOnly = false;
        juce::String controlMax, controlMin;
        int rawMax = 0, rawMin = 0;
        bool toggle = false, increment = false;
    };

    struct FakeThirdPartyControlList
    {
        juce::String projectName, companyName, author;
        std::vector<FakeControlElement> elements;

        // Adds the rows as the control manager screen does.
        void addRows() const;
    };

    // The control list the export tests share, with texts that need escaping.
    FakeThirdPartyControlList smallControlList();
}
