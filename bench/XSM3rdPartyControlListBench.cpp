// The site manager's 3rd-party control list inside a project: a refresh of
// 5,000 entries (collecting, sizing, and painting the visible part of the
// table) against a framework table list box showing the same rows, and a
// drop of 100 control views (the editor sizes and refreshes the table once
// the drop's entries are in) against the same framework table taking 100
// rows one by one.
//
// The projects, editors and tables are made before any benchmark runs (and
// the property and library panels with them, as the application makes them
// at its start), so that a profiler switched on for one benchmark's function
// counts that benchmark's work only.
#include "core/app/XDialogs.h"
#include "core/constants/XStartupObjects.h"
#include "definitions/XControlDefinition.h"
#include "project/XProjectContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "records/XDSPBernowParameterID.h"
#include "support/fakes/FakeControlComponents.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/protocolconfig/XSM3rdPartyControlEditor.h"
#include "ui/views/XGUIDragableComponent.h"
#include "BenchRatio.h"
#include <memory>
#include <vector>

namespace
{
    constexpr int kEntries = 5000;
    constexpr int kDropped = 100;
    constexpr int kListObjectID = 78104;
    constexpr int kEntryObjectID = 78105;

    class DefinedControl : public morixtest::fakes::FakeControl
    {
    public:
        void putDefinition (XObjectDefinition* definition) { xdefinition = definition; }
    };

    // The framework's table with the same rows: the names, painted as text.
    struct PlainModel : juce::TableListBoxModel
    {
        juce::StringArray names;
        int getNumRows() override { return names.size(); }
        void paintRowBackground (juce::Graphics& g, int row, int, int, bool) override
        {
            if (row % 2 == 1)
                g.fillAll (juce::Colour (0xffeeeeee));
        }
        void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool) override
        {
            g.setColour (juce::Colour (0xff808080));
            g.fillRect (width - 1, 0, 1, height);
            g.fillRect (0, height - 1, width, 1);
            g.setColour (juce::Colours::black);
            g.drawText (column == 1 ? juce::String (row + 1) : names[row], 2, 0, width - 4, height,
                        juce::Justification::centredLeft, true);
        }
    };

    struct Fixture
    {
        Fixture()
        {
            XStartupObjects::XbuildProcessObjects();
            XDialogs::XsetResponder ([] (const XDialogs::Request&) { return 1; });
            XObjectPropertyPanel::XgetInstance();
            XComponentSelectionPanel::XgetInstance();
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            big = makeList();
            small = makeList();
            for (int i = 0; i < kEntries; ++i)
            {
                auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (XBaseObject::XcreateObject (kEntryObjectID, big));
                entry->XsetName ("Entry_" + juce::String (kEntries - i));
                entry->XgetParameter().XsetDevicePermID ((juce::uint16) (i % 50));
                entry->XgetParameter().XsetParameterNumber ((juce::uint8) (i % 256));
                big->XaddChild (entry);
                plain.names.add (entry->XgetName());
            }
            bigEditor.reset (makeEditor (big));
            smallEditor.reset (makeEditor (small));

            definition = std::make_unique<XControlDefinition>();
            juce::XmlElement element ("DEFINITION");
            element.setAttribute ("ID", 5001);
            element.setAttribute ("NAME", "KNOB");
            element.setAttribute ("DESC", "Knob");
            definition->XloadXML (&element);
            for (int i = 0; i < kDropped; ++i)
            {
                auto control = std::make_unique<DefinedControl>();
                auto id = std::make_unique<XDSPBernowParameterID>();
                id->XsetDevicePermID (1);
                id->XsetModuleType (3);
                id->XsetChannelID ((juce::uint8) (i % 4));
                id->XsetParameterNumber ((juce::uint8) (i / 4));
                id->XgetPackedID();
                std::unique_ptr<XDSPParameterID> base (id.release());
                if (! control->XaddDSPParameterID (base))
                    std::abort();
                control->putDefinition (definition.get());
                views.push_back (std::make_unique<XGUIDragableComponent> (control.get()));
                dragged.add (views.back().get());
                controls.push_back (std::move (control));
                plainSmall.names.add ("Dropped_" + juce::String (i));
            }
            plainTable.setModel (&plain);
            plainTable.setBounds (0, 80, 950, 500);
            smallTable.setModel (&plainSmall);
            smallTable.setBounds (0, 80, 950, 500);
            for (auto* table : { &plainTable, &smallTable })
                for (int c = 1; c <= 10; ++c)
                    table->getHeader().addColumn ("C" + juce::String (c), c, 95);
        }

        ~Fixture()
        {
            plainTable.setModel (nullptr);
            smallTable.setModel (nullptr);
            bigEditor.reset();
            smallEditor.reset();
            views.clear();
            controls.clear();
            project.reset();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            XDialogs::XresetResponder();
        }

        XProjectThirdPartyControlContainer* makeList()
        {
            auto* list = dynamic_cast<XProjectThirdPartyControlContainer*> (XBaseObject::XcreateObject (kListObjectID, project.get()));
            if (list == nullptr)
                std::abort();
            project->XaddChild (list);
            return list;
        }

        static XSM3rdPartyControlEditor* makeEditor (XProjectThirdPartyControlContainer* list)
        {
            juce::Array<XBaseObject*> editors;
            if (! list->XcreateObjectEditor (nullptr, nullptr, &editors) || editors.size() != 1)
                std::abort();
            auto* editor = dynamic_cast<XSM3rdPartyControlEditor*> (editors.getFirst());
            if (editor == nullptr)
                std::abort();
            editor->XsetEditingFlag (true);
            return editor;
        }

        std::unique_ptr<XProjectContainer> project;
        XProjectThirdPartyControlContainer* big = nullptr;
        XProjectThirdPartyControlContainer* small = nullptr;
        std::unique_ptr<XSM3rdPartyControlEditor> bigEditor, smallEditor;
        std::unique_ptr<XControlDefinition> definition;
        std::vector<std::unique_ptr<DefinedControl>> controls;
        std::vector<std::unique_ptr<XGUIDragableComponent>> views;
        XGUIDragableComponent::XDraggedViews dragged;
        PlainModel plain, plainSmall;
        juce::TableListBox plainTable, smallTable;
        juce::Image canvas { juce::Image::ARGB, 950, 580, true };
    };

    std::unique_ptr<Fixture> theFixture;

    Fixture& fixture()
    {
        if (theFixture == nullptr)
            theFixture = std::make_unique<Fixture>();
        return *theFixture;
    }

    void paintInto (juce::Image& image, juce::Component& component)
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
    }

    void refreshList (benchmark::State& state)
    {
        auto& f = fixture();
        auto& table = f.bigEditor->XgetTable();
        for (auto _ : state)
        {
            table.XrefreshList();
            paintInto (f.canvas, table.XgetTable());
        }
        state.counters["rows"] = (double) table.getNumRows();
    }

    void refreshPlainTable (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            f.plainTable.updateContent();
            f.plainTable.setBounds (0, 80, 950, f.plain.names.size() * 22 + 30);
            paintInto (f.canvas, f.plainTable);
            f.plainTable.setBounds (0, 80, 950, 500);
        }
    }

    void dropControls (benchmark::State& state)
    {
        auto& f = fixture();
        juce::Component source;
        for (auto _ : state)
        {
            auto* data = new XDragAndDropData (XGUIDragableComponent::XDRAG_KIND_VIEWS);
            data->XsetObject (&f.dragged);
            const juce::DragAndDropTarget::SourceDetails details (juce::var (data), &source, { 10, 10 });
            f.smallEditor->itemDropped (details);
            if (f.small->XgetNumChildren() != kDropped)
                std::abort();
            state.PauseTiming();
            f.small->XremoveAllChildren();
            f.smallEditor->XgetTable().XrefreshList();
            state.ResumeTiming();
        }
    }

    void addPlainRows (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            juce::StringArray all;
            all.swapWith (f.plainSmall.names);
            for (const auto& name : all)
            {
                f.plainSmall.names.add (name);
                f.smallTable.updateContent();
                f.smallTable.repaint();
            }
        }
    }
}

BENCHMARK (refreshList)->Unit (benchmark::kMillisecond);
BENCHMARK (refreshPlainTable)->Unit (benchmark::kMillisecond);
BENCHMARK (dropControls)->Unit (benchmark::kMillisecond);
BENCHMARK (addPlainRows)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    fixture();
    const int result = XrunBenchmarksWithRatios (argc, argv, { { "refreshList", "refreshPlainTable", 50.0 },
                                                               { "dropControls", "addPlainRows", 200.0 } });
    theFixture.reset();
    return result;
}
