#include "protocols/generic/X3rdPartyService.h"
#include "core/constants/XStartupObjects.h"
#include "net/XThreadStop.h"

namespace
{
    const bool registered = XStartupObjects::XregisterMaker (XStartupObjects::Step::thirdPartyService, []
    {
        return std::make_unique<XStartupObjects::HolderOf<X3rdPartyService>>();
    });
}

X3rdPartyService* X3rdPartyService::getInstance()
{
    juce::ignoreUnused (registered);
    return XStartupObjects::XgetProcessObjects().XgetObject<X3rdPartyService> (XStartupObjects::Step::thirdPartyService);
}

X3rdPartyService::X3rdPartyService() : juce::Thread ("3rd Party Network Service") {}

X3rdPartyService::~X3rdPartyService()
{
    stopFlag = true;
    XThreadStop::XstopBounded (*this, 10000);
}

void X3rdPartyService::XsetStopFlag (bool stop)
{
    stopFlag = stop;
    if (stop)
        notify();
}

bool X3rdPartyService::XprepareNetwork()
{
    prepared = true;
    return true;
}

bool X3rdPartyService::XreleaseNetwork()
{
    prepared = false;
    return true;
}

void X3rdPartyService::run()
{
    stopFlag = false;
    while (! threadShouldExit() && ! stopFlag.load())
        wait (XIDLE_STEP_MS);
}
