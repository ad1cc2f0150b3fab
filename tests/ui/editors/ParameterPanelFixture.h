#pragma once
// The editor panel fixture over the application's own definition libraries,
// with real modules made by the object factory: the parameter panels then
// load the embedded page templates and bind their controls to the modules.
#include "EditorPanelFixture.h"
#include "dsp/XDSPModuleComponent.h"
#include "model/XModuleConnectivityComponent.h"
#include "model/XModulePreset.h"
#include "panels/XControlBaseComponent.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "ui/panelviews/XGUIControlComponent.h"

namespace parameterpaneltest
{
    // The application's modules by definition id.
    constexpr int kLevel = 5;           // Level__0: a gain per channel
    constexpr int kSystem = 65530;      // SYSTEM_0
    constexpr int kDorvanSystem = 65518; // DVNSYS10

    class ParameterPanelFixture : public editorpaneltest::EditorPanelFixture
    {
    protected:
        void SetUp() override
        {
            EditorPanelFixture::SetUp();
            ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries());
        }

        void TearDown() override
        {
            EditorPanelFixture::TearDown();
            modules.clear();
            XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        }

        // A module of the definition made by the factory, with the component
        // id, the channel count (when above 0) and its place; its current
        // values are those of its definition.
        XCompilableComponent& module (int definitionId, juce::uint16 id, int channels = 0, int x = 100, int y = 100)
        {
            auto* made = XBaseObject::XcreateObject (definitionId, nullptr);
            modules.emplace_back (made);
            auto* compilable = dynamic_cast<XCompilableComponent*> (made);
            EXPECT_NE (compilable, nullptr) << definitionId;
            compilable->XsetComponentID (id);
            if (auto* withChannels = dynamic_cast<XModuleConnectivityComponent*> (made); withChannels != nullptr && channels > 0)
            {
                withChannels->XsetNumberOfInputs (channels);
                withChannels->XreConstructIOPointsFromDefinition();
            }
            compilable->xreGenerateCurrentValueList (true, false, 0);
            compilable->XsetBounds (x, y, 100, 60);
            return *compilable;
        }

        // The control views of a parameter panel's display with their controls.
        static std::vector<std::pair<XGUIControlComponent*, XControlBaseComponent*>> controlsOf (XControlPanel& shown)
        {
            std::vector<std::pair<XGUIControlComponent*, XControlBaseComponent*>> found;
            if (shown.XgetDisplay() == nullptr)
                return found;
            for (auto* child : shown.XgetDisplay()->XgetChildren())
                if (auto* view = dynamic_cast<XGUIControlComponent*> (child))
                    if (auto* control = view->XgetControlModel())
                        found.emplace_back (view, control);
            return found;
        }

        static XExpandableControlPanelContainer* pageOf (XControlPanel* shown)
        {
            auto* display = shown != nullptr ? shown->XgetDisplay() : nullptr;
            return display != nullptr ? dynamic_cast<XExpandableControlPanelContainer*> (display->XgetEditedContainer()) : nullptr;
        }

        std::vector<std::unique_ptr<XBaseObject>> modules;
    };
}
