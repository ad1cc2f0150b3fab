/*
 * Builds small in-memory projects from fake components and turns them into the rows of two
 * document writers, one for a bill of materials and one for a list of third-party controls. Each
 * project class registers its fake classes before it creates its project container, then the add
 * calls hang components below that container. Wiring needs both ends to exist already, because a
 * link is made from an output point of one component and the ID of the other. The addRows methods
 * come last: they ask the container for its records or entries, fill in the repeated and empty
 * cells, and pass the texts to the writer's static functions. The two small projects at the end
 * are ready-made examples that run through most of these cases.
 */
#include "support/fakes/FakeExportProject.h"
#include "core/export/XMSExcel3rdPartyDocWriter.h"
#include "core/export/XMSExcelBOMDocWriter.h"
#include "text/XLocalisedText.h"
#include <cmath>

namespace morixtest::fakes
{
    namespace
    {
        // Keeps a row's cell from being an empty text: it becomes a single space, the same text
        // the rows use for a cell that would repeat the row above.
        juce::String orBlank (const juce::String& text)
        {
            return text.isEmpty() ? juce::String (" ") : text;
        }
    }

    void FakeEquipment::XobjectInitialize()
    {
        XConnectivityComponent::XobjectInitialize();
        // Set after the base initialisation, so nothing the base does to these bits can undo it.
        xsetObjectKindBits (0x1);
    }

    // Adds the manufacturer and model to the record, then leaves the listing itself to the base
    // class. The record receives pointers to this component's own strings, not copies, so it may
    // only be read while the component lives, and a later change of the strings shows through.
    void FakeEquipment::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                                      bool countPrimary, int& primaryCounter, int& secondaryCounter)
    {
        // A call without a record is allowed; the base still runs then and can do its counting.
        if (bomData != nullptr)
        {
            bomData->manufacturer = &manufacturer;
            bomData->model = &model;
        }
        XConnectivityComponent::XfillBOMList (bomData, add, added, list, countPrimary, primaryCounter, secondaryCounter);
    }

    namespace
    {
        // Creates the inputs first and then the outputs, through the common base class so that
        // equipment and devices share it. With 3 inputs and 1 output, i runs from 0 to 3: points 0
        // to 2 become inputs and point 3 becomes output 0. Both counts may be zero.
        void appendPoints (XConnectivityComponent& component, int inputs, int outputs)
        {
            for (int i = 0; i < inputs + outputs; ++i)
            {
                auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, &component));
                // The first point that cannot be made ends the loop, so the component keeps the
                // points it has so far and the caller is not told.
                if (point == nullptr)
                    return;
                point->XsetDirection (i < inputs ? XIO::XINPUT : XIO::XOUTPUT);
                if (i < inputs)
                    component.XappendInputPoint (point);
                else
                    component.XappendOutputPoint (point);
            }
        }
    }

    void FakeEquipment::addPoints (int inputs, int outputs)
    {
        appendPoints (*this, inputs, outputs);
    }

    void FakeBOMDevice::addPoints (int inputs, int outputs)
    {
        appendPoints (*this, inputs, outputs);
    }

    // Points the record at this link's cable texts, which must outlive the record. The wire type
    // pointer is set even when its text is empty, and FakeBOMProject::addRows relies on that: a
    // non-null pointer marks a cable, whatever the text says.
    void FakeCableLink::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                                      bool countPrimary, int& primaryCounter, int& secondaryCounter)
    {
        if (bomData != nullptr)
        {
            bomData->wireType = &wireType;
            bomData->cableID = &cableID;
            bomData->cableLength = &length;
            bomData->cableDescription = &description;
        }
        XLink::XfillBOMList (bomData, add, added, list, countPrimary, primaryCounter, secondaryCounter);
    }

    // The registrations are members, so they are in force before the body runs and the objects
    // created by number afterwards can come out as the fake classes. The casts in addEquipment and
    // connect depend on this.
    FakeBOMProject::FakeBOMProject (const juce::String& name, const juce::String& company, const juce::String& author)
        : points (ScopedClassRegistration::of<FakeWiringPoint> (XClassKey::XLocalAudioIO)),
          links (ScopedClassRegistration::of<FakeCableLink> (XClassKey::XLocalAudioLink)),
          equipment (ScopedClassRegistration::of<FakeEquipment> (XClassKey::XSystemComponent))
    {
        xproject.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
        jassert (xproject != nullptr);
        xproject->XsetName (name);
        xproject->XsetCompanyName (company);
        xproject->XsetAuthor (author);
    }

    // Releases the project while the registrations are still in force. Members are destroyed only
    // after this body, so the order does not hang on how they are declared in the class.
    FakeBOMProject::~FakeBOMProject()
    {
        xproject.reset();
    }

    const juce::String& FakeBOMProject::projectName() const { return xproject->XgetName(); }
    const juce::String& FakeBOMProject::companyName() const { return xproject->XgetCompanyName(); }
    const juce::String& FakeBOMProject::author() const { return xproject->XgetAuthor(); }

    // Creates the component through the class registration and returns null if the result is not a
    // FakeEquipment, in which case nothing is added to the project. The points are there before
    // the component joins the project, ready for connect.
    FakeEquipment* FakeBOMProject::addEquipment (const juce::String& name, const juce::String& manufacturer,
                                                 const juce::String& model, int inputs, int outputs)
    {
        auto* item = dynamic_cast<FakeEquipment*> (XBaseObject::XcreateObject (70001, xproject.get()));
        if (item == nullptr)
            return nullptr;
        item->XsetName (name);
        item->manufacturer = manufacturer;
        item->model = model;
        item->addPoints (inputs, outputs);
        xproject->XaddChild (item);
        return item;
    }

    FakeBOMDevice* FakeBOMProject::addDevice (const juce::String& name, int inputs, int outputs)
    {
        // Made directly instead of by number, so the parent and the initialisation, which
        // XcreateObject is given or takes care of for equipment, are set here by hand, the parent
        // first.
        auto* device = new FakeBOMDevice();
        device->XsetParent (xproject.get());
        device->XobjectInitialize();
        device->XsetName (name);
        device->addPoints (inputs, outputs);
        xproject->XaddChild (device);
        return device;
    }

    // Links output number "output" of one component to input number "input" of the other, both
    // counted from 0. Returns null when either component is null, the output point is missing, or
    // the new link is not a FakeCableLink.
    FakeCableLink* FakeBOMProject::connect (XConnectivityComponent* from, int output, XConnectivityComponent* to,
                                            int input, const Cable& cable)
    {
        auto* point = from != nullptr ? from->XgetOutputPoint (output) : nullptr;
        if (point == nullptr || to == nullptr)
            return nullptr;
        auto* link = dynamic_cast<FakeCableLink*> (
            point->XcreateNewOutputLink (from->XgetComponentID(), output, to->XgetComponentID(), input));
        if (link != nullptr)
        {
            // The texts are copied into the link, so the caller's Cable may be a temporary;
            // XfillBOMList later hands out pointers to these copies.
            link->wireType = cable.wireType;
            link->cableID = cable.cableID;
            link->length = cable.length;
            link->description = cable.description;
        }
        return link;
    }

    // Writes one equipment row per record and, for a cabled record, a cable row as well. The cable
    // number ties the two together: "Cable 2" in the equipment row belongs to the cable row
    // numbered 2.
    void FakeBOMProject::addRows()
    {
        juce::Array<XBOMData*> records;
        xproject->XfillProjectBOMList (records);

        // A null pointer and an empty text both end up as a single space.
        const auto textOf = [] (const juce::String* text) { return orBlank (text != nullptr ? *text : juce::String()); };
        int previousItem = -1;
        for (auto* r : records)
        {
            // Compares with the record just before only, so the records of one item have to be
            // neighbours. For item numbers 1, 1, 2 the first and third records get full rows, and
            // the second shows just its destination and cable.
            const bool sameItem = r->itemNumber == previousItem;
            previousItem = r->itemNumber;
            // Only a cable fills the wire type; a record without one keeps
            // the cable counter's value from before but names no cable.
            const bool cabled = r->wireType != nullptr && r->cableNumber > 0;
            const juce::String cable = cabled ? "Cable " + juce::String (r->cableNumber) : juce::String (" ");

            if (sameItem)
                XMSExcelBOMDocWriter::XaddEquipmentRow (" ", " ", " ", " ", " ", orBlank (r->destinationDescription),
                                                        cable);
            else
                XMSExcelBOMDocWriter::XaddEquipmentRow (juce::String (r->itemNumber), textOf (r->name),
                                                        textOf (r->manufacturer), textOf (r->model),
                                                        orBlank (r->sourceDescription),
                                                        orBlank (r->destinationDescription), cable);
            if (cabled)
                XMSExcelBOMDocWriter::XaddCableRow (r->cableNumber, textOf (r->wireType), textOf (r->cableID),
                                                    textOf (r->cableLength), textOf (r->cableDescription));
        }
        // The records belong to this function once the list is filled. They are deleted after the
        // last row because the loop reads their fields until then; the texts they point to stay
        // with the components.
        for (auto* r : records)
            delete r;
    }

    namespace
    {
        // 10 and -80 as "10" and "-80"; fractions as they are.
        juce::String numberText (double value)
        {
            // A value equal to its own floor is whole, also below zero: -80 passes, while -0.5 has
            // the floor -1 and keeps its fraction.
            return value == std::floor (value) ? juce::String ((juce::int64) value) : juce::String (value);
        }
    }

    FakeControlListProject::FakeControlListProject (const juce::String& name, const juce::String& company,
                                                    const juce::String& author)
        : olderDevices (ScopedClassRegistration::withCreator<FakeOlderDSPDevice, XPhysicalDevice> (
            XClassKey::XHalvorinDSPDevice))
    {
        xproject.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
        jassert (xproject != nullptr);
        xproject->XsetName (name);
        xproject->XsetCompanyName (company);
        xproject->XsetAuthor (author);
    }

    // As in FakeBOMProject, the project goes before the registration does.
    FakeControlListProject::~FakeControlListProject()
    {
        xproject.reset();
    }

    const juce::String& FakeControlListProject::projectName() const { return xproject->XgetName(); }
    const juce::String& FakeControlListProject::companyName() const { return xproject->XgetCompanyName(); }
    const juce::String& FakeControlListProject::author() const { return xproject->XgetAuthor(); }

    // Gives each device a schematic as its first child. schematicOf looks only there, so a child
    // must not be put in front of it.
    FakeOlderDSPDevice* FakeControlListProject::addDevice (const juce::String& name)
    {
        auto* device = new FakeOlderDSPDevice();
        device->XsetParent (xproject.get());
        device->XobjectInitialize();
        device->XsetName (name);
        xproject->XaddChild (device);
        auto* schematic = new FakeSchematic();
        schematic->XobjectInitialize();
        device->XaddChild (schematic);
        return device;
    }

    // Returns null for a null device, one without children, or one whose first child is not a
    // FakeSchematic. The methods below then do nothing, without reporting it.
    FakeSchematic* FakeControlListProject::schematicOf (FakeOlderDSPDevice* device)
    {
        if (device == nullptr || device->XgetChildren().isEmpty())
            return nullptr;
        return dynamic_cast<FakeSchematic*> (device->XgetChildren().getFirst());
    }

    void FakeControlListProject::addModule (FakeOlderDSPDevice* device, juce::uint16 moduleId, const juce::String& name)
    {
        if (auto* schematic = schematicOf (device))
            schematic->addModule (moduleId, name);
    }

    // The name and range go into the device's schematic, while the traits stay in this project.
    // Their key therefore includes the component ID, since two devices may use the same module and
    // parameter numbers. A second call for the same parameter replaces range and traits, but an
    // empty name leaves an earlier name in place.
    void FakeControlListProject::addParameter (FakeOlderDSPDevice* device, int moduleId, int parameter,
                                               const juce::String& name, const FakeSchematic::Range& range,
                                               Traits parameterTraits)
    {
        auto* schematic = schematicOf (device);
        if (schematic == nullptr)
            return;
        if (name.isNotEmpty())
            schematic->parameterNames[{ moduleId, parameter }] = name;
        schematic->parameterRanges[{ moduleId, parameter }] = range;
        traits[{ device->XgetComponentID(), moduleId, parameter }] = parameterTraits;
    }

    // Packs three numbers into the entry's key: the channel from bit 16, the input channel in bits
    // 8 to 15 and the parameter in bits 0 to 7. Input channel 1, channel 3 and parameter 3 give
    // 0x30103. Each must lie between 0 and 255: addRows reads back 8 bits apiece, and a larger
    // parameter or input channel would run into its neighbour.
    void FakeControlListProject::addControl (FakeOlderDSPDevice* device, int moduleId, int inputChannel, int channel,
                                             int parameter, const juce::String& controlName)
    {
        if (auto* schematic = schematicOf (device))
            schematic->entries.push_back (
                { 0, 0, {}, moduleId, ((juce::int64) channel << 16) | (inputChannel << 8) | parameter, controlName });
    }

    void FakeControlListProject::addRows()
    {
        // Text numbers indexed by the data type: 0 gives 453 and 3 gives 490. The index is clamped
        // below, so a type of 7 also gives 490 and a negative one 453.
        static const int dataTypeTexts[] = { 453, 492, 491, 490 };
        juce::Array<XProjectThirdPartyControlEntry> entries;
        xproject->XforEachActiveDSPDevice (entries);

        // Points into the entries array, which stays valid because the loop does not change the
        // array.
        const XProjectThirdPartyControlEntry* previous = nullptr;
        juce::String previousModule;
        for (const auto& e : entries)
        {
            const auto module = xproject->XgetDeviceModuleName (e.deviceCompId, e.moduleCompId);
            const int parameter = (int) (e.key & 0xFF);
            const int inputChannel = (int) ((e.key >> 8) & 0xFF);
            const int channel = (int) ((e.key >> 16) & 0xFF);
            // Must be worked out before "previous" moves on to this entry, or every row would
            // match itself and lose its device name.
            const bool sameDevice = previous != nullptr && previous->deviceCompId == e.deviceCompId;
            const bool sameModule = previous != nullptr && previousModule == module;
            previous = &e;
            previousModule = module;

            // These zeros are what the row shows if the range query leaves its output arguments
            // untouched.
            double maximum = 0, minimum = 0;
            int rawMaximum = 0, rawMinimum = 0;
            juce::String unit;
            xproject->XgetDeviceParameterRange (e.deviceCompId, e.moduleCompId, parameter, maximum, minimum, rawMaximum,
                                                rawMinimum, unit);
            // A parameter that was given no traits falls back to default ones.
            const auto found = traits.find ({ e.deviceCompId, e.moduleCompId, parameter });
            const auto t = found != traits.end() ? found->second : Traits {};

            // Numbers, input channels and channels count from 0 in the entry and from 1 in the
            // row: key 0x30103 shows input channel 2 and channel 4. The parameter itself appears
            // by name, not by number.
            XMSExcel3rdPartyDocWriter::XaddControlRow (
                sameDevice ? juce::String (" ") : e.deviceName, juce::String (e.number + 1),
                sameModule ? juce::String (" ") : module, juce::String (inputChannel + 1), juce::String (channel + 1),
                orBlank (xproject->XgetDeviceParameterName (e.deviceCompId, e.moduleCompId, parameter)), e.name,
                XgetUIText (dataTypeTexts[juce::jlimit (0, 3, t.dataType)]), XgetUIText (t.readOnly ? 504 : 503),
                numberText (maximum), numberText (minimum), juce::String (rawMaximum), juce::String (rawMinimum),
                XgetUIText (t.toggle ? 81 : 82), XgetUIText (t.increment ? 81 : 82));
        }
    }

    // The names contain <, > and &, which have a meaning of their own in XML, and the amplifier's
    // empty model reaches its row as a space.
    std::unique_ptr<FakeBOMProject> smallBOMProject()
    {
        auto p = std::make_unique<FakeBOMProject> ("Hall <A> & Foyer", "Installer & Sons", "Kim");
        // A stage box feeding two inputs of the DSP, an amplifier without
        // connections, and a panel fed by the DSP.
        auto* box = p->addEquipment ("Stage Box", "Morix", "SB 16", 0, 2);
        auto* dsp = p->addDevice ("DSP-1", 3, 1);
        p->addEquipment ("Amp <L&R>", "Other Co", "", 2, 0);
        auto* panel = p->addEquipment ("Panel", "Morix", "WP-4", 1, 0);
        p->connect (box, 0, dsp, 0, { "CAT6", "C-01", "15 m", "rack to stage" });
        p->connect (box, 1, dsp, 1, { "XLR", "C-02", "3 m", "mic <left> & right" });
        // The empty wire type still counts as a cable, since the link sets the pointer. With a
        // cable number above 0 it gets its own cable row, with spaces for the three empty texts.
        p->connect (dsp, 0, panel, 0, { "", "C-03", "", "" });
        return p;
    }

    // Two devices, so the list has both rows that repeat the device above and a row where a new
    // device begins.
    std::unique_ptr<FakeControlListProject> smallControlList()
    {
        auto p = std::make_unique<FakeControlListProject> ("Hall <A> & Foyer", "", "");
        using Traits = FakeControlListProject::Traits;
        auto* dsp = p->addDevice ("DSP-1");
        p->addModule (dsp, 4, "Mixer");
        p->addModule (dsp, 5, "Router <A&B>");
        p->addParameter (dsp, 4, 1, "Gain", { 10, -80, 1000, -8000, "dB" }, Traits { 3, false, false, true });
        p->addParameter (dsp, 4, 2, "Mute", { 1, 0, 1, 0, "" }, Traits { 1, false, true, false });
        // With an empty name, addParameter stores no name, so the row shows what the project
        // reports for parameter 7, or a space if that is empty.
        p->addParameter (dsp, 5, 7, "", { 10, 0, 16, 0, "" }, Traits { 2, true, false, false });
        p->addControl (dsp, 4, 0, 0, 1, "main_gain");
        p->addControl (dsp, 4, 0, 1, 2, "main_mute");
        // Key 0x207, which addRows shows as input channel 3 and channel 1.
        p->addControl (dsp, 5, 2, 0, 7, "route");
        auto* amp = p->addDevice ("Amp 2");
        p->addModule (amp, 9, "Out");
        p->addParameter (amp, 9, 3, "Level", { 6, -60, 60, -600, "dB" }, Traits { 3, false, false, true });
        p->addControl (amp, 9, 1, 3, 3, "amp_level");
        return p;
    }
}
