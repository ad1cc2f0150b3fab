// What the project's device-wide operations read of a physical device: the
// roles and hashes its main-family record reports, the login state of its
// proxy, its kind (Dante, main-family DSP) and firmware mode.
#include "core/object/XObjectFactory.h"
#include "devices/XPhysicalDevice.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDorvanDeviceID.h"
#include "support/fakes/FakeModelObjects.h"
#include <gtest/gtest.h>

using morixtest::fakes::ScopedClassRegistration;

namespace
{
    class DantePhysical : public XPhysicalDevice
    {
    public:
        using XPhysicalDevice::XPhysicalDevice;
    };

    class MainDSPPhysical : public XPhysicalDevice
    {
    public:
        using XPhysicalDevice::XPhysicalDevice;
    };
}

TEST (XPhysicalDeviceProject, RolesComeFromTheMainFamilyRecordOfTheProxy)
{
    auto* record = new XDorvanDeviceID();
    record->XsetScheduler (true);
    record->XsetController (false);
    record->XsetSchedulerHash ("aaaa");
    record->XsetControllerHash ("bbbb");
    XDeviceProxy mainProxy (record);
    XDeviceProxy plainProxy (new XDeviceID());

    const struct
    {
        const char* name;
        XDeviceProxy* proxy;
        bool scheduler, controller;
        const char* schedulerHash;
        const char* controllerHash;
    } cases[] = {
        { "main-family record", &mainProxy, true, false, "aaaa", "bbbb" },
        { "record of another family", &plainProxy, false, false, "", "" },
        { "no proxy", nullptr, false, false, "", "" },
    };
    for (const auto& c : cases)
    {
        XPhysicalDevice device (c.proxy);
        bool scheduler = ! c.scheduler, controller = ! c.controller;
        juce::String schedulerHash = "stale", controllerHash = "stale";
        device.XgetReportedRoles (scheduler, controller, schedulerHash, controllerHash);
        EXPECT_EQ (scheduler, c.scheduler) << c.name;
        EXPECT_EQ (controller, c.controller) << c.name;
        EXPECT_EQ (schedulerHash, c.schedulerHash) << c.name;
        EXPECT_EQ (controllerHash, c.controllerHash) << c.name;
        // A proxy of no family neither asks for a password nor logs in.
        EXPECT_FALSE (device.XisPasswordProtected()) << c.name;
        EXPECT_FALSE (device.XisLoggedIn()) << c.name;
    }
}

TEST (XPhysicalDeviceProject, KindAndFirmwareModeFollowTheRegisteredClasses)
{
    ScopedClassRegistration dante = ScopedClassRegistration::withCreator<DantePhysical, XDeviceProxy> (XClassKey::XDantePhysicalDevice);
    ScopedClassRegistration mainDSP
        = ScopedClassRegistration::withCreator<MainDSPPhysical, XDeviceProxy> (XClassKey::XDorvanDSPPhysicalDevice);
    XPhysicalDevice plain (nullptr);
    DantePhysical danteDevice (nullptr);
    MainDSPPhysical mainDevice (nullptr);

    const struct
    {
        const char* name;
        XPhysicalDevice* device;
        bool dante, mainFamilyDSP;
        int mode;
    } cases[] = {
        { "a device of no family", &plain, false, false, 0 },
        { "a Dante device", &danteDevice, true, false, 2 },
        { "a main-family DSP device", &mainDevice, false, true, 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.device->XisDanteDevice(), c.dante) << c.name;
        EXPECT_EQ (c.device->XisMainFamilyDSPDevice(), c.mainFamilyDSP) << c.name;
        EXPECT_EQ (c.device->XgetFirmwareMode(), c.mode) << c.name;
    }
}
