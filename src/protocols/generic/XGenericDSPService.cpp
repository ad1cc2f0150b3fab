#include "protocols/generic/XGenericDSPService.h"
#include "core/constants/XStartupObjects.h"
#include "net/XThreadStop.h"

namespace
{
    const bool registered = XStartupObjects::XregisterMaker (XStartupObjects::Step::genericDSPService, []
    {
        return std::make_unique<XStartupObjects::HolderOf<XGenericDSPService>>();
    });
}

XGenericDSPService* XGenericDSPService::getInstance()
{
    juce::ignoreUnused (registered);
    return XStartupObjects::XgetProcessObjects().XgetObject<XGenericDSPService> (XStartupObjects::Step::genericDSPService);
}

XGenericDSPService::XGenericDSPService() : juce::Thread ("Generic Control Network Service") {}

XGenericDSPService::~XGenericDSPService()
{
    stopFlag = true;
    XThreadStop::XstopBounded (*this, 10000);
}

void XGenericDSPService::XsetStopFlag (bool stop)
{
    stopFlag = stop;
    if (stop)
        notify();
}

bool XGenericDSPService::XprepareNetwork()
{
    prepared = true;
    return true;
}

bool XGenericDSPService::XreleaseNetwork()
{
    prepared = false;
    return true;
}

void XGenericDSPService::XclearRegisteredProtocols()
{
}

void XGenericDSPService::run()
{
    while (! threadShouldExit() && ! stopFlag.load())
        wait (XIDLE_STEP_MS);
}
