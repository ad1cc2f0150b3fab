#include "support/fakes/FakeExportProject.h"
#include "core/export/XMSExcel3rdPartyDocWriter.h"
#include "core/export/XMSExcelBOMDocWriter.h"
#include "text/XLocalisedText.h"

namespace morixtest::fakes
{
    namespace
    {
        juce::String orBlank (const juce::String& text)
        {
            return text.isEmpty() ? juce::String (" ") : text;
        }
    }

    void FakeEquipment::XobjectInitialize()
    {
        XConnectivityComponent::XobjectInitialize();
        xsetObjectKindBits (0x1);
    }

    void FakeEquipment::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                                      bool countPrimary, int& primaryCounter, int& secondaryCounter)
    {
        if (bomData != nullptr)
        {
            bomData->manufacturer = &manufacturer;
            bomData->model = &model;
        }
        XConnectivityComponent::XfillBOMList (bomData, add, added, list, countPrimary, primaryCounter, secondaryCounter);
    }

    namespace
    {
        void appendPoints (XConnectivityComponent& component, int inputs, int outputs)
        {
            for (int i = 0; i < inputs + outputs; ++i)
            {
                auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, &component));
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

    FakeBOMProject::~FakeBOMProject()
    {
        xproject.reset();
    }

    const juce::String& FakeBOMProject::projectName() const { return xproject->XgetName(); }
    const juce::String& FakeBOMProject::companyName() const { return xproject->XgetCompanyName(); }
    const juce::String& FakeBOMProject::author() const { return xproject->XgetAuthor(); }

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
        auto* device = new FakeBOMDevice();
        device->XsetParent (xproject.get());
        device->XobjectInitialize();
        device->XsetName (name);
        device->addPoints (inputs, outputs);
        xproject->XaddChild (device);
        return device;
    }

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
            link->wireType = cable.wireType;
            link->cableID = cable.cableID;
            link->length = cable.length;
            link->description = cable.description;
        }
        return link;
    }

    void FakeBOMProject::addRows()
    {
        juce::Array<XBOMData*> records;
        xproject->XfillProjectBOMList (records);

        const auto textOf = [] (const juce::String* text) { return orBlank (text != nullptr ? *text : juce::String()); };
        int previousItem = -1;
        for (auto* r : records)
        {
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
        for (auto* r : records)
            delete r;
    }

    void FakeThirdPartyControlList::addRows() const
    {
        static const int dataTypeTexts[] = { 453, 492, 491, 490 };
        const FakeControlElement* previous = nullptr;

        for (const auto& e : elements)
        {
            const bool sameDevice = previous != nullptr && previous->deviceName == e.deviceName;
            const bool sameModule = previous != nullptr && previous->module == e.module;
            previous = &e;

            XMSExcel3rdPartyDocWriter::XaddControlRow (
                sameDevice ? juce::String (" ") : e.deviceName, juce::String (e.item),
                sameModule ? juce::String (" ") : e.module, juce::String (e.inputChannel + 1),
                juce::String (e.channel + 1), orBlank (e.parameter), e.controlName,
                XgetUIText (dataTypeTexts[juce::jlimit (0, 3, e.dataType)]), XgetUIText (e.readOnly ? 504 : 503),
                e.controlMax, e.controlMin, juce::String (e.rawMax), juce::String (e.rawMin),
                XgetUIText (e.toggle ? 81 : 82), XgetUIText (e.increment ? 81 : 82));
        }
    }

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
        p->connect (dsp, 0, panel, 0, { "", "C-03", "", "" });
        return p;
    }

    FakeThirdPartyControlList smallControlList()
    {
        FakeThirdPartyControlList l;
        l.projectName = "Hall <A> & Foyer";
        l.companyName = "";
        l.author = "";
        l.elements = {
            { "DSP-1", 1, "Mixer", 0, 0, "Gain", "main_gain", 3, false, "10", "-80", 1000, -8000, false, true },
            { "DSP-1", 2, "Mixer", 0, 1, "Mute", "main_mute", 1, false, "1", "0", 1, 0, true, false },
            { "DSP-1", 3, "Router <A&B>", 2, 0, "", "route", 2, true, "10", "0", 16, 0, false, false },
            { "Amp 2", 1, "Out", 1, 3, "Level", "amp_level", 3, false, "6", "-60", 60, -600, false, true },
        };
        return l;
    }
}
