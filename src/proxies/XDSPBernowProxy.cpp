#include "proxies/XDSPBernowProxy.h"
#include "core/util/XUtility.h"
#include "records/XDSPBernowParameterID.h"

void XDSPBernowProxy::XinitializeDSPProxyObject (const XDSPParameterID* id)
{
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
