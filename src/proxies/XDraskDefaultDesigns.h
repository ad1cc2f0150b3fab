#pragma once

// The default designs of the wall-panel I/O devices and the amplifier
// (XDorvanDraskIODeviceProxy) that the application carries are placeholders
// of our own (resources/defaultdesigns/README.md): a proxy takes a model's
// default design only when it is the device's own, so a placeholder never
// reaches a device. Tests may have the placeholders taken as the devices'
// own, for the definition caches set from then on, to run the path of a
// device that gets its default design back with the files at hand.
namespace XDraskDefaultDesigns
{
    void XacceptPlaceholders (bool accept);
    bool XarePlaceholdersAccepted();
}
