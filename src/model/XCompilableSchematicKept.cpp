// The whole-schematic compile over the arrays kept from the last compile of
// the same list: the objects read against the kept entries, the entries put
// back as a gather leaves them where the schematic differs, and the buffer
// state cleared before a buffer pass runs over the kept arrays again.
#include "model/XCompilableSchematic.h"
#include "model/XCompilableComponent.h"
#include "model/XCompilableIO.h"
#include "model/XCompilableLink.h"

void XCompilableSchematic::regatherUpTo (int index)
{
    // The modules before it read as kept, so their entries hold what a
    // gather would write, but with the last compile's passes over them:
    // those are put back as the gather leaves them (each link with the
    // destination index it was gathered with), and the gather goes on from
    // this module. Nothing kept past it is read.
    checking = false;
    storage->gatheredFrom.clear();
    storage->numberingKept = storage->buffersWritten = storage->orderKept = false;
    storage->keptOrder.clear();
    storage->sequence.clear();
    auto* const moduleAt = moduleState.data();
    auto* const pointAt = points.data();
    auto* const linkAt = links.data();
    const auto* const linkIndexAt = storage->linkIndices.data();
    connectedInputs = 0;
    for (int i = 0; i < index; ++i)
    {
        auto& state = moduleAt[i];
        int connected = 0;
        for (int p = state.inputBegin; p < state.inputEnd; ++p)
        {
            auto& point = pointAt[p];
            const bool linked = point.connected;
            const auto type = point.type;
            point = Point {};
            point.inputLink = -1;
            point.hopSetAt = 0;
            point.connected = linked;
            point.type = type;
            connected += linked ? 1 : 0;
        }
        for (int p = state.outputBegin; p < state.outputEnd; ++p)
        {
            auto& point = pointAt[p];
            const bool linked = point.connected;
            const auto type = point.type;
            const int linkBegin = point.linkBegin, linkEnd = point.linkEnd;
            point = Point {};
            point.connected = linked;
            point.type = type;
            point.linkBegin = linkBegin;
            point.linkEnd = linkEnd;
            for (int l = linkBegin; l < linkEnd; ++l)
            {
                auto& link = linkAt[l];
                const int d = link.destinationModule;
                const auto id = link.destinationId;
                link = Link {};
                link.destinationId = id;
                link.destinationPoint = linkIndexAt[l];
                link.destinationModule = d;
                link.sourcePoint = p;
            }
        }
        const int inputBegin = state.inputBegin, inputEnd = state.inputEnd, outputEnd = state.outputEnd;
        const bool source = state.source;
        state = Module {};
        state.inputBegin = inputBegin;
        state.inputEnd = state.outputBegin = inputEnd;
        state.outputEnd = outputEnd;
        state.source = source;
        state.inputsKnown = inputEnd == inputBegin;
        state.unknownInputs = connected;
        state.linkedInput = connected > 0;
        connectedInputs += connected;
    }
    if (! gatherOne (index))
        abandon();
}

bool XCompilableSchematic::checkOne (int i)
{
    // gatherOne's reads and refusals, each value compared with the entry the
    // gather of the kept arrays wrote.
    auto& m = *modules[(size_t) i];
    if (! modelsModule (m))
        return false;
    const int inputs = m.xinputPoints.size();
    const int outputs = m.xoutputPoints.size();
    // The list is the one gathered, which held each module once.
    m.xcompileIndex = i;
    const auto* const moduleAt = moduleState.data();
    const auto& state = moduleAt[i];
    const int first = pointCount;
    if (state.inputBegin != first || state.inputEnd != first + inputs || state.outputBegin != first + inputs
        || state.outputEnd != first + inputs + outputs || state.source != m.XisSignalSource())
        return false;
    const auto* const pointAt = points.data() + first;
    const auto* const pointObjectAt = storage->pointObjects.data() + first;
    const auto* const heldLinkAt = storage->heldLinks.data() + first;
    const int connected = inputsAsKept (m.xinputPoints.begin(), inputs, pointAt, pointObjectAt, heldLinkAt);
    if (connected < 0 || state.linkedInput != (connected > 0))
        return false;
    const int next = outputsAsKept (m, m.xoutputPoints.begin(), outputs, first + inputs, linkCount);
    if (next < 0)
        return false;
    pointCount = first + inputs + outputs;
    linkCount = next;
    return true;
}

// The loops of checkOne, each a call of its own: inlined, they shared the
// registers with the module's values and spilled what they read.
int XCompilableSchematic::inputsAsKept (XIO* const* in, int count, const Point* point, XCompilableIO* const* kept,
                                        XLink* const* held)
{
    int connectedCount = 0;
    for (int k = 0; k < count; ++k)
    {
        auto* p = xasPoint (in[k]);
        if (p == nullptr || p->xdirection != XIO::XINPUT || ! isFreshPoint (*p))
            return -1;
        const bool connected = p->xconnected;
        if (kept[k] != p || point[k].connected != connected || point[k].type != (juce::int16) p->xpointType
            || held[k] != (connected ? p->xinputLink : nullptr))
            return -1;
        connectedCount += connected ? 1 : 0;
    }
    return connectedCount;
}

int XCompilableSchematic::outputsAsKept (const XCompilableComponent& m, XIO* const* out, int count, int first, int next) const
{
    const auto* const pointAt = points.data() + first;
    const auto* const pointObjectAt = storage->pointObjects.data() + first;
    const auto* const linkAt = links.data();
    const auto* const linkObjectAt = storage->linkObjects.data();
    const auto* const linkDestinationAt = storage->linkDestinations.data();
    const auto* const linkIndexAt = storage->linkIndices.data();
    const int linkTotalKept = (int) links.size();
    for (int k = 0; k < count; ++k)
    {
        auto* p = xasPoint (out[k]);
        if (p == nullptr || p->xdirection != XIO::XOUTPUT || ! isFreshPoint (*p))
            return -1;
        const bool connected = p->xconnected;
        const int linkTotal = p->xoutputLinks.size();
        if (! connected && linkTotal != 0)
            return -1;
        const auto& point = pointAt[k];
        if (pointObjectAt[k] != p || point.connected != connected || point.type != (juce::int16) p->xpointType
            || point.linkBegin != next || point.linkEnd != next + linkTotal || point.linkEnd > linkTotalKept)
            return -1;
        for (auto* l : p->xoutputLinks)
        {
            auto* link = xasLink (l);
            if (link == nullptr || ! link->xreleased || link->xcompilableSource != &m)
                return -1;
            const auto& entry = linkAt[next];
            if (linkObjectAt[next] != link || linkDestinationAt[next] != link->xcompilableDestination
                || entry.destinationId != link->xdestinationId
                || link->xdestinationIndex != linkIndexAt[next])
                return -1;
            ++next;
        }
    }
    return next;
}

void XCompilableSchematic::resetBufferState (bool pointsAndLinks)
{
    // A pass in the same order as the last one writes every point and link
    // entry before it reads it (the same ones: those of the modules placed
    // and the inputs they feed; the others keep the gather's values); of a
    // module it reads whether its buffers went back before writing it.
    auto* const pointAt = points.data();
    for (auto& m : moduleState)
    {
        m.ready = m.buffersReleased = false;
        m.heldOutputs = 0;
        if (! pointsAndLinks)
            continue;
        for (int p = m.inputBegin; p < m.outputEnd; ++p)
        {
            auto& point = pointAt[p];
            point.buffer = XCompilableIO::XNO_BUFFER;
            point.released = true;
            point.touched = false;
            if (p >= m.outputBegin)
                point.holding = 0;
        }
    }
    if (pointsAndLinks)
        for (auto& link : links)
            link.released = true;
}
