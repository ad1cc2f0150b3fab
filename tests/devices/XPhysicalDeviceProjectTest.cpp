// What the project's device-wide operations read of a physical device: the
// roles and hashes a main-family DSP device's record reports, the login
// state, its kind (Dante, main-family DSP) and firmware mode.
#include "core/object/XObjectFactory.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XPhysicalDevice.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/fakes/FakeModelObjects.h"
#include <gtest/gtest.h>

using morixtest::fakes::ScopedClassRegistration;

namespace
{
    // Adds nothing to the base class, and neither does the next one. What sets them apart is the
    // class key each is registered under, so the kind queries have nothing else to go by.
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

TEST (XPhysicalDeviceProject, RolesComeFromTheMainFamilyDSPDevicesRecord)
{
    // Makes a new record for each call, because two proxies are built from it and each gets its
    // own. The two roles differ, and so do the hashes, so mixed-up outputs would be noticed.
    const auto mainRecord = []
    {
        auto* record = new XDorvanDeviceID();
        record->XsetScheduler (true);
        record->XsetController (false);
        record->XsetSchedulerHash ("aaaa");
        record->XsetControllerHash ("bbbb");
        return record;
    };
    XDorvanDSPDeviceProxy dspProxy (mainRecord());
    XDeviceProxy plainProxy (mainRecord());
    // The right proxy class with a record of the older family: the record's type has to be checked
    // too before roles are read from it.
    XDorvanDSPDeviceProxy olderRecordProxy (new XHalvorinDeviceID());
    XDorvanDSPPhysicalDevice dsp (&dspProxy);
    XPhysicalDevice plain (&plainProxy);
    XDorvanDSPPhysicalDevice olderRecord (&olderRecordProxy);
    XDorvanDSPPhysicalDevice none (nullptr);

    // Roles are reported when both device and record are of the main family. The other three rows
    // each lack something and must give false and empty hashes.
    const struct
    {
        const char* name;
        XPhysicalDevice* device;
        bool scheduler, controller;
        const char* schedulerHash;
        const char* controllerHash;
    } cases[] = {
        { "a main-family DSP device", &dsp, true, false, "aaaa", "bbbb" },
        { "a device of no family, whatever its record", &plain, false, false, "", "" },
        { "a record of another family", &olderRecord, false, false, "", "" },
        { "no proxy", &none, false, false, "", "" },
    };
    for (const auto& c : cases)
    {
        // Each output starts with a wrong value, the opposite flag or "stale". The call must
        // therefore set all four itself, even for a device without a proxy.
        bool scheduler = ! c.scheduler, controller = ! c.controller;
        juce::String schedulerHash = "stale", controllerHash = "stale";
        c.device->XgetReportedRoles (scheduler, controller, schedulerHash, controllerHash);
        EXPECT_EQ (scheduler, c.scheduler) << c.name;
        EXPECT_EQ (controller, c.controller) << c.name;
        EXPECT_EQ (schedulerHash, c.schedulerHash) << c.name;
        EXPECT_EQ (controllerHash, c.controllerHash) << c.name;
        // No device password: nothing asks for one.
        EXPECT_FALSE (c.device->XisPasswordProtected()) << c.name;
    }
    // Without a device password a family device counts as logged in.
    EXPECT_TRUE (dsp.XisLoggedIn());
    EXPECT_FALSE (plain.XisLoggedIn());
    EXPECT_FALSE (none.XisLoggedIn());
}

TEST (XPhysicalDeviceProject, KindAndFirmwareModeFollowTheRegisteredClasses)
{
    // Both registrations are held for the whole test, since the queries below look up the classes
    // registered under these keys.
    ScopedClassRegistration dante = ScopedClassRegistration::withCreator<DantePhysical, XDeviceProxy> (XClassKey::XDantePhysicalDevice);
    ScopedClassRegistration mainDSP
        = ScopedClassRegistration::withCreator<MainDSPPhysical, XDeviceProxy> (XClassKey::XDorvanDSPPhysicalDevice);
    // None of the three devices has a proxy, so the answers can come from the class alone.
    XPhysicalDevice plain (nullptr);
    DantePhysical danteDevice (nullptr);
    MainDSPPhysical mainDevice (nullptr);

    const struct
    {
        const char* name;
        XPhysicalDevice* device;
        bool dante, mainFamilyDSP;
        // Just the Dante device reports mode 2; the main-family DSP device gives 0, like a device
        // of no family.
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
