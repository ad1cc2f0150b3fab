#pragma once
#include "devices/XHalvorinDevice.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "records/XHalvorinWebFileListConfig.h"
#include <functional>

class XProjectScheduleContainer;
class XProjectThirdPartyControlContainer;
class XProjectWebServerContainer;

// The older family's site master (HALVORIN_SITE_MASTER_DEVICE): it serves the
// project's web pages and runs its schedules and 3rd-party control
// translations on site. Its children are one web server (WEB_SERVER), one
// schedule list (SCHEDULER) and one 3rd-party control list
// (THIRD_PARTY_CONTROL). The compile collects the web pages' pictures, has
// the site written and writes "translator.conf" and "scheduler.conf" into the
// data folder; the push has the site uploaded. Both records live from one
// compile to the next.
//
// The site writer and its upload belong to the web export, which sets them
// once at start-up through XsetWebSiteWriter; until then the compile fails as
// a failed page does and the push as a failed upload.
//
// Message thread only.
class XHalvorinSMDevice : public XHalvorinDevice
{
public:
    static constexpr int kWebServerObjectID = 130014;
    static constexpr int kScheduleObjectID = 130017;
    static constexpr int kThirdPartyObjectID = 130016;

    // The site writer: the first table, the project, the other three tables,
    // the web server's pages, status and error text.
    using XCompileWebPanels = std::function<bool (const XDeviceTargets& deviceTargets, XBaseObject* project,
                                                  const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                                                  const XGenericRecords& genericRecords, const juce::Array<XBaseObject*>& pages,
                                                  int& status, juce::String& errorText)>;
    // The site upload: the physical device, the device name, the pages, the
    // two records, the pushed-device list and the error text.
    using XPushWebPanels = std::function<bool (XPhysicalDevice* physical, const juce::String& name,
                                               const juce::Array<XBaseObject*>& pages, XHalvorinWebFileListConfig* files,
                                               XHalvorinPanelImageConfig* images,
                                               juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                               juce::String& errorText)>;
    // Sets (or, with empty functions, clears) the web export's two operations.
    static void XsetWebSiteWriter (XCompileWebPanels compile, XPushWebPanels push);

    explicit XHalvorinSMDevice (XPhysicalDevice* physicalDevice = nullptr);
    // Releases the image record, then the web file list record.
    ~XHalvorinSMDevice() override;

    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The web server's editors, the schedule editor, the 3rd-party control
    // editor (each list that exists); the kind is then 2; true.
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    // Null for every child, without a log line.
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // The web server (with its first page), the schedule list and the
    // 3rd-party control list, added in that order; the web server returned.
    XBaseObject* XcreateDefaultChild() override;
    using XDorvanBaseDevice::XcompileDevice;
    bool XcompileDevice (const XDeviceTargets& deviceTargets, const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                         const XGenericRecords& genericRecords, bool& targetFlag, juce::String& targetText, bool& onlineFlag,
                         int& targetKind, juce::String& errorText, int& status) override;
    bool XvalidateDevice (int& level, juce::String& message) override;
    bool XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::uint8 mode, juce::uint8 keepDante,
                            juce::String& errorText) override;

    // Every web page among the pages adds its pictures to the image record.
    static bool XgenericCollectWebPanelImages (const juce::Array<XBaseObject*>& pages, XHalvorinPanelImageConfig& images,
                                               int& status, juce::String& errorText);
    // "scheduler.conf" in the data folder from the schedules (other children skipped).
    static bool XgenericCompileScheduler (int& status, const juce::Array<XBaseObject*>& schedules, juce::String& errorText);
    // "translator.conf" in the data folder from the 3rd-party controls, each
    // taking its device id from the table.
    static bool XgenericCompile3rdPartyControl (const XDeviceTargets& deviceTargets, const juce::Array<XBaseObject*>& controls,
                                                int& status, juce::String& errorText);
    // The web export's operations, or their failures when none is set.
    static bool XgenericCompileWebPanels (const XDeviceTargets& deviceTargets, XBaseObject* project,
                                          const XDeviceTargets& dspTargets, const XDeviceTypes& dspTypes,
                                          const XGenericRecords& genericRecords, const juce::Array<XBaseObject*>& pages,
                                          int& status, juce::String& errorText);
    static bool XgenericPushWebPanelsToPhysicalDevice (XPhysicalDevice* physical, const juce::String& name,
                                                       const juce::Array<XBaseObject*>& pages, XHalvorinWebFileListConfig* files,
                                                       XHalvorinPanelImageConfig* images,
                                                       juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                                       juce::String& errorText);

    XHalvorinWebFileListConfig* XgetWebFileListRecord() const { return xfiles.get(); }
    XHalvorinPanelImageConfig* XgetImageRecord() const { return ximages.get(); }

private:
    XProjectWebServerContainer* xgetWebServer() const;
    XProjectScheduleContainer* xgetSchedules() const;
    XProjectThirdPartyControlContainer* xgetThirdPartyControls() const;

    XHalvorinWebFileListConfig::Ptr xfiles;
    XHalvorinPanelImageConfig::Ptr ximages;
};
