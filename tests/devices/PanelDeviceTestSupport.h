#pragma once
// The panel devices, the site master and the controller over the card-based
// device library of ProjectDeviceTestSupport.h: network panels of each kind
// (a recording proxy of the kind, the physical device held by the manager),
// editors made by the factory as FakeEditor, and the outside tools the
// tests read the uploaded bytes with (md5sum, truncate, xmllint).
#include "PhysicalDeviceTestSupport.h"
#include "ProjectDeviceTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "records/XHalvorinDeviceID.h"
#include "support/fakes/FakeControlPanels.h"
#include "support/fakes/FakeDeviceProxies.h"
#include <string>

namespace paneldevicetest
{
    using namespace projectdevicetest;
    using morixtest::fakes::FakeEditor;
    using morixtest::fakes::FakePanelControl;
    using morixtest::fakes::RecordedCommand;
    using physicaltest::Lines;

    inline juce::File dataFolder()
    {
        return juce::File (XSystemSettings::XgetSystemSettings().dataFolder.get());
    }

    // The output of a command (stdout), or "" when it does not run.
    inline std::string run (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        if (! process.start (command))
            return {};
        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (30000);
        return output.toStdString();
    }

    // md5sum of the bytes, written to a file first; with `size` the file is
    // first cut (or padded) to that many bytes with truncate -s.
    inline std::string md5sumOf (const void* data, size_t count, juce::int64 size = -1)
    {
        const auto file = morixtest::testHome().getChildFile ("md5.bin");
        file.deleteFile();
        if (! file.appendData (data, count))
            return {};
        if (size >= 0)
            run ({ "truncate", "-s", juce::String (size), file.getFullPathName() });
        return run ({ "md5sum", file.getFullPathName() }).substr (0, 32);
    }

    // xmllint's exit code for the bytes as a document (well-formed: 0).
    inline int xmllint (const void* data, size_t count)
    {
        const auto file = morixtest::testHome().getChildFile ("lint.xml");
        file.deleteFile();
        if (! file.appendData (data, count))
            return -1;
        juce::ChildProcess lint;
        if (! lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() }))
            return -1;
        lint.waitForProcessToFinish (30000);
        return (int) lint.getExitCode();
    }

    class PanelDeviceTest : public ProjectDeviceTest
    {
    protected:
        // A panel on the network under the id: a recording proxy of the kind
        // over an identity record, the physical device of the
        // class held by the manager.
        template <class Physical, class Proxy>
        Physical* addPanel (juce::uint64 id, const juce::String& name, bool online = true)
        {
            auto proxy = std::make_unique<Proxy> (physicaltest::dorvanRecord (id, name));
            proxy->XsetOnlineFlag (online);
            auto* physical = new Physical (proxy.get());
            proxies.push_back (std::move (proxy));
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, physical));
            return physical;
        }

        // The recorder of the proxy last added.
        morixtest::fakes::ProxyCommandRecorder& lastRecorder()
        {
            return *dynamic_cast<morixtest::fakes::ProxyCommandRecorder*> (proxies.back().get());
        }

        std::vector<std::string> errors() const { return physicaltest::errorLines (log); }

        ScopedClassRegistration panelEditors
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XControlPanelEditor);
        ScopedClassRegistration miniEditors
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XMiniControlPanelEditor);
        ScopedClassRegistration scheduleEditors
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XSchedulerEditor);
        ScopedClassRegistration thirdPartyEditors
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XSM3rdPartyControlEditor);
        // Declared after the manager's users: the proxies outlive the physical devices.
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
    };
}
