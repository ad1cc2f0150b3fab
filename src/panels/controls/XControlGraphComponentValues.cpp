// The graph control's band proxies, cell values, values from the bound
// module, the sending of band edits and the scaling of display numbers.
//
// Proxies change their values on worker threads and post change messages;
// the graph reads a proxy's value only through XcopyValue (under the proxy's
// lock), on the message thread.
#include "panels/controls/XControlGraphComponent.h"
#include "core/util/XUtility.h"
#include "definitions/XModuleParameterDefinitions.h"
#include "model/XCompilableComponent.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XGraphControlID.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    void logErrorControlGraphComponentValues (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }

    // The proxy must not be null; callers test or bind it first.
    bool onlineAndReady (const XDSPProxy* proxy)
    {
        return proxy->XisOnline() && proxy->XisReady();
    }

    // A double as a 32-bit integer: saturated, NaN as 0.
    juce::int32 saturated (double value)
    {
        // NaN must go first: it fails both range tests below, and casting it to an integer is
        // undefined.
        if (std::isnan (value))
            return 0;
        // Both limits are exact as doubles, and a cast from beyond them would be undefined. So 3e9
        // gives 2147483647 and -3e9 gives -2147483648, while 12.9 falls through to the cast and
        // becomes 12.
        if (value >= 2147483647.0)
            return std::numeric_limits<juce::int32>::max();
        if (value <= -2147483648.0)
            return std::numeric_limits<juce::int32>::min();
        return (juce::int32) value;
    }

    juce::int32 toInt (const juce::var& value)
    {
        // The three kinds narrow differently: a double saturates, but a 64-bit integer keeps only
        // its low 32 bits, so 4294967297 becomes 1.
        if (value.isDouble())
            return saturated ((double) value);
        if (value.isInt64())
            return (juce::int32) (juce::int64) value;
        return (juce::int32) (int) value;
    }

    // The framework's block comparison hands memcmp a null pointer for empty blocks.
    bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        // Sizes are compared first, so memcmp sees equal lengths and two empty blocks count as
        // equal without reaching it.
        return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
    }
}

// --- proxies ----------------------------------------------------------------------------------------------

void XControlGraphComponent::xdetachProxies (int t)
{
    // Undoes the binding of one type, cell by cell. The proxy-to-key map is not touched here, so a
    // caller that drops proxies must also see to xproxyKeys.
    for (auto& proxies : xbandProxies[t])
    {
        for (auto* proxy : proxies)
        {
            if (proxy == nullptr)
                continue;
            proxy->removeChangeListener (this);
            proxy->removeActionListener (this);
            // Comes after the listeners are off, because the proxy may be cleaned up once its
            // count falls to 0. One release answers the one acquire made for this cell.
            proxy->XreleaseProxy();   // at 0 the manager is asked to clean up
        }
        proxies.clear();
    }
}

void XControlGraphComponent::XreleaseAllDSPProxy()
{
    XControlBaseComponent::XreleaseAllDSPProxy();
    for (int t = 0; t < XNUM_TYPES; ++t)
        xdetachProxies (t);
    // The map is keyed by raw pointers. Cleared, it makes a change from a released proxy find no
    // key in changeListenerCallback and be ignored.
    xproxyKeys.clear();
}

bool XControlGraphComponent::xallBoundOnlineAndReady() const
{
    // Unbound cells do not count against the graph, so a graph with no bound proxy at all gives
    // true.
    for (auto& type : xbandProxies)
        for (auto& proxies : type)
            for (auto* proxy : proxies)
                if (proxy != nullptr && ! onlineAndReady (proxy))
                    return false;
    return true;
}

bool XControlGraphComponent::xremapAllDSPProxy()
{
    // Releasing first also empties the proxy lists. The loop below appends to them, so entry k of
    // a proxy list belongs to entry k of the ids and keys only when it starts from empty lists.
    XreleaseAllDSPProxy();
    for (int t = 0; t < XNUM_TYPES; ++t)
        for (int r = 0; r < XNUM_ROLES; ++r)
            for (int k = 0; k < xbandIDs[t][r].size(); ++k)
            {
                auto* id = xbandIDs[t][r].getUnchecked (k);
                // Not mapped to a device yet: bound when the graph goes online to one.
                if (id->XgetDevicePhysicalID() == 0)
                {
                    // The null entry holds the place, so that later bands keep their index.
                    xbandProxies[t][r].add (nullptr);
                    continue;
                }
                auto* proxy = XDSPProxyManager::getInstance().XobtainDSPProxy (id->XgetDevicePhysicalID(), id);
                // Giving up here leaves the cells bound so far in place and the remaining proxy
                // lists shorter than their id lists. Code that indexes a proxy list by band
                // therefore checks its size.
                if (proxy == nullptr)
                {
                    logErrorControlGraphComponentValues ("XControlGraphComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy");
                    return false;
                }
                proxy->addChangeListener (this);   // once: the list ignores a second add
                proxy->XsetControlListening (true);
                proxy->addActionListener (this);
                // One acquire per cell, even when a proxy serves several; xdetachProxies releases
                // in the same measure.
                proxy->XacquireProxy();
                xbandProxies[t][r].add (proxy);
                xproxyKeys[proxy] = xbandKeys[t][r][k];
            }

    // The cells are filled before the online state is told, so whoever reacts to that state
    // already finds the proxies' values.
    XrefreshFromProxy();
    xonline = xallBoundOnlineAndReady();
    xtellOnlineState (xonline);
    return true;
}

bool XControlGraphComponent::xremapAllDSPProxyToNewDevice (juce::int64 deviceId, const XDeviceGenericParameterID*)
{
    // The control's own ids follow, so that a later expansion keeps the device.
    for (int i = 0; i < XgetNumParameterIDs(); ++i)
        XgetParameterID (i)->XsetDevicePhysicalID (deviceId);
    for (auto& type : xbandIDs)
        for (auto& ids : type)
            for (auto* id : ids)
            {
                id->XsetDevicePhysicalID (deviceId);
                id->XgetPackedID();
            }
    return xremapAllDSPProxy();
}

void XControlGraphComponent::XrequestDeviceRead()
{
    if (xbindingKind != XKIND_OWN_DSP)
        return;
    for (auto& type : xbandProxies)
        for (auto& proxies : type)
            for (auto* proxy : proxies)
                if (proxy != nullptr && proxy->XisOnline() && ! proxy->XisReady())
                    proxy->XreadProxyDSPValueFromNetwork();   // logs when no worker can be had
}

// --- values coming in ---------------------------------------------------------------------------------------

bool XControlGraphComponent::xstoreValue (int t, int r, int k, const juce::var& value)
{
    // Takes values from both sources, the proxies and the bound module. The indices are not
    // checked here; callers pass positions taken from the binding lists.
    auto* definition = xbandDefinitions[t][r];
    if (r == XBYTE_BLOCK_ROLE)
    {
        const auto* bytes = value.getBinaryData();
        // A value that is not binary data leaves the block as it was and reports no change.
        if (bytes == nullptr || sameBytes (*bytes, xblocks[t][r][k]))
            return false;
        xblocks[t][r][k] = juce::MemoryBlock (*bytes);   // through a copy: see sameBytes
        if (definition != nullptr)
        {
            // A byte block has no number or text to show, so the derived fields are blanked.
            xscaled[t][r][k] = xdisplay[t][r][k] = 0.0;
            xtexts[t][r][k].clear();
        }
        return true;
    }

    const auto v = toInt (value);
    // The derived fields are worked out only when the raw value changes. Code that resets a raw
    // value by another path has to bring them in line itself.
    if (v == xvalues[t][r][k])
        return false;
    xvalues[t][r][k] = v;
    if (definition != nullptr)
    {
        xscaled[t][r][k] = definition->XgetScaledValue (v);
        xdisplay[t][r][k] = definition->XgetDisplayValue (v);
        xtexts[t][r][k] = definition->XgetValueText (v) + definition->XgetUnit();
    }
    return true;
}

void XControlGraphComponent::xtellGraphListeners (int graphType)
{
    xgraphListeners.call ([this, graphType] (XControlGraphComponentListener& l) { l.XgraphValuesChanged (this, graphType); });
}

void XControlGraphComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Value mode 1 is online. In the other modes the bound module feeds the cells, so a proxy's
    // value must not overwrite them.
    if (xdataValueMode != 1)
    {
        logErrorControlGraphComponentValues ("XControlGraphComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!");
        return;
    }

    // A null source is the full refresh asked for by XrefreshFromProxy; a broadcaster passes
    // itself.
    if (source == nullptr)
    {
        // Every bound cell from its proxy, one notification.
        for (int t = 0; t < XNUM_TYPES; ++t)
            for (int r = 0; r < XNUM_ROLES; ++r)
                for (int k = 0; k < xbandProxies[t][r].size(); ++k)
                    if (auto* proxy = xbandProxies[t][r].getUnchecked (k))
                        xstoreValue (t, r, k, proxy->XcopyValue());
        xtellGraphListeners (XControlGraphComponentListener::XALL_GRAPH_TYPES);
        return;
    }

    auto* sender = dynamic_cast<XDSPProxy*> (source);
    const auto found = sender != nullptr ? xproxyKeys.find (sender) : xproxyKeys.end();
    if (found == xproxyKeys.end())
        return;

    // Going online needs every bound proxy, going offline needs just one. With three proxies, the
    // graph turns online when the last one reports ready, and offline as soon as any one reports
    // that it is not. While the graph is already online, a ready sender needs no scan of the
    // others.
    const bool flag = onlineAndReady (sender) ? (xonline || xallBoundOnlineAndReady()) : false;
    if (flag != xonline)
    {
        xonline = flag;
        xtellOnlineState (flag);
    }

    // The key picks the types and cells; among the cells of that key, the
    // one this proxy is bound to takes the value (two types may share keys,
    // since the key carries no module number).
    const int key = found->second;
    // Copied once, before the search, so the worker threads cannot change it between the
    // comparison and the store.
    const auto value = sender->XcopyValue();
    for (int t = 0; t < XNUM_TYPES; ++t)
    {
        if (xgraphTypes[(size_t) t] == nullptr || xkeySets[t].count (key) == 0)
            continue;
        for (int r = 0; r < XNUM_ROLES; ++r)
        {
            const auto& keys = xbandKeys[t][r];
            const auto& proxies = xbandProxies[t][r];
            for (int k = 0; k < keys.size() && k < proxies.size(); ++k)
            {
                if (keys.getUnchecked (k) != key || proxies.getUnchecked (k) != sender)
                    continue;
                // Listeners hear only of a real change, but the search ends either way because the
                // sender's cell has been found.
                if (xstoreValue (t, r, k, value))
                    xtellGraphListeners (t);
                return;
            }
        }
    }
}

void XControlGraphComponent::XrefreshFromProxy()
{
    changeListenerCallback (nullptr);
}

void XControlGraphComponent::XcurrentValueUpdatedHandler (int key, bool forced)
{
    auto* module = xboundModule;
    if (xdataValueMode == 1 || module == nullptr)
    {
        logErrorControlGraphComponentValues ("XControlGraphComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!");
        return;
    }

    for (int t = 0; t < XNUM_TYPES; ++t)
    {
        // A forced refresh skips the key test and visits every filled type, whatever key was
        // passed.
        if (xgraphTypes[(size_t) t] == nullptr || (! forced && xkeySets[t].count (key) == 0))
            continue;
        for (int r = 0; r < XNUM_ROLES; ++r)
            for (int k = 0; k < xbandKeys[t][r].size(); ++k)
            {
                const int bandKey = xbandKeys[t][r].getUnchecked (k);
                if (! forced && bandKey != key)
                    continue;
                juce::var value;
                // The store runs only when the module has a value for the key; otherwise the cell
                // keeps what it holds.
                const bool changed = module->XgetCurrentValueByKey (bandKey, value) && xstoreValue (t, r, k, value);
                // In a forced refresh the single notification waits until all cells are done, so
                // listeners are not called once per cell.
                if (forced)
                    continue;
                if (changed)
                    xtellGraphListeners (t);
                // Without force, the first cell with the key, in type, role and band order, ends
                // the search even if its value was equal.
                return;
            }
    }
    if (forced)
        xtellGraphListeners (XControlGraphComponentListener::XALL_GRAPH_TYPES);
}

void XControlGraphComponent::XmoduleLayoutChangedHandler (int count)
{
    // The count is applied first, so that the refresh reads the keys of the new bands. Only the
    // low 8 bits pass: a count of 300 arrives as 44 and is then clamped per type.
    XsetBandCount ((juce::uint8) (count & 0xFF));
    XcurrentValueUpdatedHandler (0, true);
}

// --- sending ------------------------------------------------------------------------------------------------

bool XControlGraphComponent::XupdateNetworkDSPValue (int t, int r, int k, juce::int32 v)
{
    if (! xisCell (t, r, k))
        return true;
    // An equal value stops here, which keeps a view that repeats its position from flooding the
    // network.
    if (v == xvalues[t][r][k] && ! xalwaysSend)
        return true;

    // The cell is set before sending. If the same value is reported back, xstoreValue finds it
    // equal and the graph listeners are not called; this method does not call them either.
    xvalues[t][r][k] = v;
    if (auto* definition = xbandDefinitions[t][r])
    {
        xscaled[t][r][k] = definition->XgetScaledValue (v);
        xdisplay[t][r][k] = definition->XgetDisplayValue (v);
        xtexts[t][r][k] = definition->XgetValueText (v) + definition->XgetUnit();
    }

    const juce::var value ((int) v);
    switch (xdataValueMode)
    {
        case 1:
            // A band without a proxy keeps the edit in its cell, but nothing is sent.
            if (k < xbandProxies[t][r].size())
                if (auto* proxy = xbandProxies[t][r].getUnchecked (k))
                    proxy->XupdateNetwork (value, xalwaysSend);
            break;
        case 0:
            // Ids and keys are filled in parallel, so the size of the id list also guards the key
            // lookup.
            if (xboundModule != nullptr && k < xbandIDs[t][r].size())
                xboundModule->XsetCurrentValueByKey (xbandKeys[t][r][k], value);
            else
                logErrorControlGraphComponentValues ("XControlGraphComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode");
            break;
        default:
            logErrorControlGraphComponentValues ("XControlGraphComponent->XupdateNetworkDSPValue: Invalid Data Value Mode");
            break;
    }
    return true;
}

juce::int32 XControlGraphComponent::XscaleBandValue (int t, int r, double number) const
{
    // Band 0 stands for the whole role here, since a definition is shared by all bands of a type
    // and role.
    const auto* definition = xisCell (t, r, 0) ? xbandDefinitions[t][r] : nullptr;
    // Halves move away from zero: 2.5 gives 3 and -2.5 gives -3. NaN takes the ceil branch and
    // saturated turns it into 0.
    if (definition == nullptr)
        return saturated (number > 0 ? std::floor (number + 0.5) : std::ceil (number - 0.5));
    // floor(x * 10^n + 0.5), saturated (NaN gives 0), then into the range.
    const int raw = definition->XgetRawValue (number);
    // With precision 1 and a maximum of 120, the number 12.34 becomes raw 123 and is cut to 120.
    if (raw > definition->XgetMax())
        return definition->XgetMax();
    if (raw < definition->XgetMin())
        return definition->XgetMin();
    return raw;
}

// --- listeners ----------------------------------------------------------------------------------------------

void XControlGraphComponent::XaddGraphListener (XControlGraphComponentListener* listener)
{
    if (listener != nullptr)
        xgraphListeners.add (listener);
}

void XControlGraphComponent::XremoveGraphListener (XControlGraphComponentListener* listener)
{
    xgraphListeners.remove (listener);
}
