#pragma once
#include "devices/XBaseDevice.h"
#include <functional>

class XHalvorinPanelImageConfig;
class XHalvorinWebFileListConfig;
class XParameterPageMap;
class XPhysicalDevice;

// The web site a site master (and an older-family console) serves: the home
// page "index.html" with one button per web page, every page with its
// object-list script (XControlPanelWebContainer::XgenerateContainerWebFiles),
// "password.conf", "webserver.conf" (one DSP row per bound parameter) and
// "project.conf"; and, for the site master, the upload list of every
// generated file, the 40 runtime files embedded under resources/web/ and the
// pages, handed to the device's proxy with remote command 20.
//
// The web folder is the settings' data folder + "/web/"; page scripts go to
// its "javascript" folder. Every file is written whole through a temporary
// file; a failed compile leaves no half-written file behind.
//
// The site master reaches these through XHalvorinSMDevice's writer seam,
// which this folder fills at start-up:
//
//     XWebSite::XinstallSiteWriter();
//
// Message thread only.
namespace XWebSite
{
    // The page's file name: the page name with blanks, path separators,
    // "..", control and quote characters turned into "_", plus ".html"
    // (a plain name only has its blanks replaced); empty for an empty name.
    juce::String XpageFileName (const juce::String& pageName);
    // data folder + "/web/"; empty without an absolute data folder.
    juce::String XwebFolder();

    // How "password.conf" keeps a page password: "sha256:" salt ":" the
    // lower-case hex SHA-256 of salt followed by the password's UTF-8 bytes.
    // The salt is 32 hex digits from the system's random source unless a
    // test set its own source (empty function: the system's again).
    juce::String XhashPagePassword (const juce::String& password);
    void XsetSaltSource (std::function<juce::String()> source);

    // The site writer (see XHalvorinSMDevice::XCompileWebPanels).
    bool XgenericCompileWebPanels (const XBaseDevice::XDeviceTargets& deviceTargets, XBaseObject* project,
                                   const XBaseDevice::XDeviceTargets& dspTargets, const XBaseDevice::XDeviceTypes& dspTypes,
                                   const XBaseDevice::XGenericRecords& genericRecords, const juce::Array<XBaseObject*>& pages,
                                   int& status, juce::String& errorText);

    // The upload of a site master: the list filled (generated files, runtime
    // files, every page with its object list), the device added to the
    // pushed devices and command 20 queued on its proxy (which sets the
    // device's load state and the proxy's state 3 with action "b").
    // Messages 12 + 15 when the device is no site master; message 75 when
    // the command cannot be queued.
    bool XprepareWebSiteUpload (XPhysicalDevice* physical, const juce::String& name, const juce::Array<XBaseObject*>& pages,
                                XHalvorinWebFileListConfig* files, XHalvorinPanelImageConfig* images,
                                juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices, juce::String& errorText);

    // Sets the two operations above as the site master's writer.
    void XinstallSiteWriter();
}
