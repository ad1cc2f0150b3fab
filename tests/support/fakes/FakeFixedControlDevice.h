#pragma once
// The project device the network view builds for a device's fixed control
// panel (registered in place of the Corvindale processor's project device
// while the object lives): it builds the control container it is told to
// (its name and channel counts) or refuses, and counts the objects alive.
//
//     FakeFixedControlDevice::Registration fake;
//     fake.name = "CORVINDALE";
//     ... open the panel ...
//     EXPECT_EQ (FakeFixedControlDevice::alive, 1);
#include "devices/XCorvindaleDSPDevice.h"
#include "support/fakes/FakeModelObjects.h"

namespace morixtest::fakes
{
    class FakeFixedControlDevice : public XCorvindaleDSPDevice
    {
    public:
        struct Registration
        {
            Registration() { settings = this; }
            ~Registration() { settings = nullptr; }
            bool builds = true;
            juce::String name { "CORVINDALE" };
            int inputCount = 1;
            int outputCount = 1;
            ScopedClassRegistration registration
                = ScopedClassRegistration::withCreator<FakeFixedControlDevice, XPhysicalDevice> (XClassKey::XCorvindaleDSPDevice);
        };

        explicit FakeFixedControlDevice (XPhysicalDevice* physical = nullptr) : XCorvindaleDSPDevice (physical) { ++alive; }
        ~FakeFixedControlDevice() override { --alive; }

        bool XbuildFixedControlContainer (XFixedControlContainer& container) override
        {
            if (settings == nullptr || ! settings->builds)
                return false;
            container.name = settings->name;
            container.inputCount = settings->inputCount;
            container.outputCount = settings->outputCount;
            return true;
        }

        static inline int alive = 0;
        static inline Registration* settings = nullptr;
    };
}
