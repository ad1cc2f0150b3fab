#include "proxies/XDSPProxy.h"
#include "core/util/XUtility.h"
#include "records/XDSPParameterID.h"

XDSPProxy::XDSPProxy() = default;
XDSPProxy::~XDSPProxy() = default;

void XDSPProxy::XinitializeDSPProxyObject (const XDSPParameterID*)
{
}

bool XDSPProxy::XupdateNetwork (const juce::var& newValue, bool force)
{
    {
        const juce::ScopedLock sl (lock);
        // Types must agree as well: an integer 3 replaces a stored 3.0.
        const bool changed = force || ! newValue.hasSameTypeAs (value) || newValue != value;
        if (! changed)
            return true;

        switch (state)
        {
            case XSTATE_WRITE_QUEUED:
                value = newValue;   // the queued job sends the newest value
                return true;
            case XSTATE_APPLYING_DEVICE_VALUE:
                return true;        // the device value being applied wins
            default:
                value = newValue;
                state = XSTATE_WRITE_QUEUED;
                break;
        }
    }

    if (xqueueWriteJob())
        return true;
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDSPProxy->XupdateNetwork: Cannot get processor.");
    return false;
}

bool XDSPProxy::xqueueWriteJob()
{
    return false;
}
