/*
 * Gives the base manager its Dante-specific texts: the name passed at construction and the message
 * for a failed removal.
 */
#include "proxies/XDanteDeviceProxyManager.h"

XDanteDeviceProxyManager::XDanteDeviceProxyManager() : XDeviceProxyManagerInstance ("XDanteDeviceProxyManager")
{
}

XDanteDeviceProxyManager::~XDanteDeviceProxyManager() = default;

juce::String XDanteDeviceProxyManager::xremovalFailureText() const
{
    return "XDanteDeviceProxyManager::xremoveDeviceProxy: Cannot find Dante Device Proxy to delete";
}
