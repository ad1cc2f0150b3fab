#pragma once
// Modules of plain points and their views, for the benchmarks that put a
// schematic on an editor. The object factory makes them under the
// action-trigger module's class key (object id XBENCH_MODULE_ID) and their
// views under the DSP module view's, once XregisterBenchModules has run.
#include "core/object/XObjectFactory.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"

namespace benchmodules
{
    constexpr int XBENCH_MODULE_ID = 65517;

    // A module with the given number of plain inputs and as many plain outputs.
    template <int pointsPerSide>
    class BenchModule : public XConnectivityComponent
    {
    public:
        void XobjectInitialize() override
        {
            XConnectivityComponent::XobjectInitialize();
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < pointsPerSide; ++i)
                    if (auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (80000, this)))
                    {
                        point->XsetDirection (side == 0 ? XIO::XINPUT : XIO::XOUTPUT);
                        if (side == 0)
                            XappendInputPoint (point);
                        else
                            XappendOutputPoint (point);
                    }
            xsetObjectKindBits (1);
        }
        bool XreConstructIOPointsFromDefinition() override { return true; }
    };

    // Inputs on the left edge, outputs on the right.
    class BenchModuleView : public XGUIModuleConnectivityComponent
    {
    public:
        explicit BenchModuleView (XComponent* model) : XGUIModuleConnectivityComponent (model)
        {
            XsetInputLayout (3);
            XsetOutputLayout (4);
        }
    };

    template <int pointsPerSide>
    void XregisterBenchModules()
    {
        XObjectFactory::XregisterClass<BenchModule<pointsPerSide>> (XClassKey::XDSPActionTriggerCompilableComponent);
        XObjectFactory::XregisterClassWithCreator<BenchModuleView, XComponent> (XClassKey::XGUIDSPModuleComponent);
    }
}
