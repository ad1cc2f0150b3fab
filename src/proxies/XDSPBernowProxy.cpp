#include "proxies/XDSPBernowProxy.h"
#include "core/util/XUtility.h"
#include "records/XDSPBernowParameterID.h"

void XDSPBernowProxy::XinitializeDSPProxyObject (const XDSPParameterID* id)
{
    XDSPProxy::XinitializeDSPProxyObject (id);
    const auto* own = dynamic_cast<const XDSPBernowParameterID*> (id);
    if (own == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPBernowProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
        return;
    }
    auto copy = std::make_unique<XDSPBernowParameterID>();
    copy->XcopyFrom (own);
    parameterId = std::move (copy);
}

// Without a device record nothing can be sent (see the header).
bool XDSPBernowProxy::xDSPWrite()
{
    return xrunWriteJob ([] (const juce::var&)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPBernowProxy->xDSPWrite: Null device ID object or Null parameter ID.");
        return false;
    });
}

bool XDSPBernowProxy::xDSPRead()
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPBernowProxy->xDSPRead: Null device ID object or Null parameter ID.");
    return false;
}

void XDSPBernowProxy::XsetSubscription (bool on)
{
    if (on)
    {
        if (++subscribers == 1)
            xsubscribeAtDevice (true);
        return;
    }
    if (subscribers <= 0)
        return;
    if (--subscribers == 0)
        xsubscribeAtDevice (false);
}
