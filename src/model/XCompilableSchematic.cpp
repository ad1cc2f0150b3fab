// The whole-schematic numbering and buffer passes over compact arrays.
//
// The numbering is the walk of XCompilableNumberingWalk step for step (the
// same modules entered in the same order, the same flags left), over indices
// instead of objects. An entry that fails does not look at the inputs: each
// module counts its connected inputs without a hop count, so an entry fails
// at once while the count is not 0; the largest input hop count such an
// entry leaves (that of the inputs before the first one without a hop count,
// in input order) is worked out at the end, for the modules whose last entry
// failed, from the order in which the inputs got their hop counts.
//
// The buffer pass places the modules in the given order; since the order
// places every module after its sources, the release walk of a module placed
// hands back exactly the buffers of its sources whose last reader it was,
// source by source in input order: a buffer is handed back the moment its
// last reader's link is released, so the modules further upstream, which the
// per-module walk also steps through, have nothing left to hand back and are
// left as they are. Each output point counts its readers still holding its
// buffer and each module its connected outputs not handed back, so the pass
// reads no link twice and walks nothing upstream.
#include "model/XCompilableSchematic.h"
#include "model/XCompilableComponent.h"
#include "model/XCompilableIO.h"
#include "model/XCompilableLink.h"
#include <algorithm>
#include <cstdint>

namespace
{
    thread_local bool perModulePasses = false;
}

XCompilableSchematic::XScopedPerModulePasses::XScopedPerModulePasses() : previous (perModulePasses)
{
    perModulePasses = true;
}

XCompilableSchematic::XScopedPerModulePasses::~XScopedPerModulePasses()
{
    perModulePasses = previous;
}

void XCompilableSchematic::Storage::clear()
{
    // The point and link arrays keep their length (their entries are only
    // room): the gather writes every entry it uses before anything reads it
    // and cuts them to the entries used when it ends, so a compile grows them
    // only past the last one's and does not fill them first.
    modules.clear();
    stack.clear();
    visited.clear();
    placedAt.clear();
    sequence.clear();
    gatheredFrom.clear();
    connectedInputs = 0;
    numberingKept = buffersWritten = orderKept = false;
    keptOrder.clear();
}

std::vector<std::unique_ptr<XCompilableSchematic::Storage>>& XCompilableSchematic::spares()
{
    thread_local std::vector<std::unique_ptr<Storage>> list;
    return list;
}

std::unique_ptr<XCompilableSchematic::Storage> XCompilableSchematic::borrow (const std::vector<XCompilableComponent*>& list)
{
    auto& spare = spares();
    if (spare.empty())
        return std::make_unique<Storage>();
    auto chosen = spare.end() - 1;
    for (auto it = spare.begin(); it != spare.end(); ++it)
        if (! list.empty() && (*it)->gatheredFrom == list)
            chosen = it;
    auto storage = std::move (*chosen);
    spare.erase (chosen);
    return storage;
}

XCompilableSchematic::XCompilableSchematic (std::vector<XCompilableComponent*> list, bool gatherNow)
    : modules (std::move (list)),
      storage (borrow (modules)),
      moduleState (storage->modules),
      points (storage->points),
      links (storage->links),
      stack (storage->stack),
      visited (storage->visited)
{
    startGather();
    if (gatherNow)
    {
        for (int i = 0; i < (int) modules.size(); ++i)
            gatherModule (i);
        finishGather();
    }
}

XCompilableSchematic::~XCompilableSchematic()
{
    if (pointsPending)
        writeBackPoints (false);
    // The arrays stay for the next compile of the same list.
    spares().push_back (std::move (storage));
}

XCompilableSchematic::XCompilableSchematic (std::vector<XCompilableComponent*> list)
    : XCompilableSchematic (std::move (list), true)
{
}


void XCompilableSchematic::startGather()
{
    modelled = ! perModulePasses;
    for (auto* module : modules)
        if (module == nullptr)
            modelled = false;
    // The same list as the arrays were gathered from: they are read against.
    // A compile the arrays do not model leaves them as they are for the next one.
    if (! modelled)
        return;
    checking = ! modules.empty() && storage->gatheredFrom == modules;
    if (checking)
        return;
    storage->clear();
    moduleState.resize (modules.size());
}

void XCompilableSchematic::gatherModule (int i)
{
    if (! modelled)
        return;
    if (checking)
    {
        if (! checkOne (i))
            regatherUpTo (i);
        return;
    }
    if (! gatherOne (i))
        abandon();
}

void XCompilableSchematic::abandon()
{
    modelled = false;
    checking = false;
    pointCount = linkCount = connectedInputs = 0;
    storage->clear();
}

void XCompilableSchematic::growPoints (int more)
{
    const size_t needed = (size_t) (pointCount + more);
    const size_t size = std::max (needed, points.size() * 2);
    points.resize (size);
    storage->pointObjects.resize (size);
    storage->heldLinks.resize (size);
}

void XCompilableSchematic::growLinks (int more)
{
    const size_t needed = (size_t) (linkCount + more);
    const size_t size = std::max (needed, links.size() * 2);
    links.resize (size);
    storage->linkObjects.resize (size);
    storage->linkDestinations.resize (size);
    storage->linkIndices.resize (size);
}

void XCompilableSchematic::prefetchAhead (int i) const
{
    // Five steps ahead the module itself, four ahead its point lists, three
    // ahead its points, two ahead the link lists of its outputs and one ahead
    // their links: each step reads only what an earlier one asked for (the
    // points and links are asked for by address, not read).
    const int count = (int) modules.size();
    const auto ahead = [&] (int steps) { return i + steps < count ? modules[(size_t) (i + steps)] : nullptr; };
    // A point's (link's) compile fields are the last of the object: the
    // XIO (XLink) fields the walks read, then the compilable object's own
    // state, within its last 64 (96) bytes. The addresses are only asked for.
    const auto near = [] (const void* object, size_t offset)
    { return reinterpret_cast<const void*> (reinterpret_cast<std::uintptr_t> (object) + offset); };
    const auto pointFields = [&] (const XIO* io)
    {
        __builtin_prefetch (near (io, sizeof (XCompilableIO) - 64), 1);
        __builtin_prefetch (near (io, sizeof (XCompilableIO) - 1), 1);
    };
    const auto linkFields = [&] (const XLink* link)
    {
        __builtin_prefetch (near (link, sizeof (XCompilableLink) - 96), 1);
        __builtin_prefetch (near (link, sizeof (XCompilableLink) - 48), 1);
        __builtin_prefetch (near (link, sizeof (XCompilableLink) - 1), 1);
    };
    if (checking)
    {
        // The kept arrays know the points and links of the modules ahead:
        // they are asked for from there (nothing is read through them, and
        // a kept entry that is out of date costs a load for nothing).
        const auto* const pointObjectAt = storage->pointObjects.data();
        const auto* const linkObjectAt = storage->linkObjects.data();
        const auto* const moduleAt = moduleState.data();
        if (const auto* m = ahead (4))
        {
            __builtin_prefetch (&m->xinputPoints);
            __builtin_prefetch (&m->xmoduleHopCount);
        }
        if (const auto* m = ahead (3))
        {
            __builtin_prefetch (m->xinputPoints.begin());
            __builtin_prefetch (m->xoutputPoints.begin());
        }
        if (i + 2 < count)
        {
            const auto& state = moduleAt[i + 2];
            for (int k = state.inputBegin; k < state.outputEnd; ++k)
                pointFields (pointObjectAt[k]);
        }
        if (const auto* m = ahead (1))
        {
            // The link lists through the module's own points (asked for a step before).
            for (auto* io : m->xoutputPoints)
                if (io != nullptr)
                    __builtin_prefetch (io->XgetOutputLinks().begin());
            const auto& state = moduleAt[i + 1];
            if (state.outputEnd > state.outputBegin)
            {
                const auto* const pointAt = points.data();
                for (int l = pointAt[state.outputBegin].linkBegin; l < pointAt[state.outputEnd - 1].linkEnd; ++l)
                    linkFields (linkObjectAt[l]);
            }
        }
        return;
    }
    if (const auto* m = ahead (5))
    {
        __builtin_prefetch (&m->xinputPoints);
        __builtin_prefetch (&m->xmoduleHopCount);
    }
    if (const auto* m = ahead (4))
    {
        __builtin_prefetch (m->xinputPoints.begin());
        __builtin_prefetch (m->xoutputPoints.begin());
    }
    if (const auto* m = ahead (3))
        for (const auto* side : { &m->xinputPoints, &m->xoutputPoints })
            for (auto* io : *side)
                if (io != nullptr)
                    pointFields (io);
    if (const auto* m = ahead (2))
        for (auto* io : m->xoutputPoints)
            if (io != nullptr)
                __builtin_prefetch (io->XgetOutputLinks().begin());
    if (const auto* m = ahead (1))
        for (auto* io : m->xoutputPoints)
            if (io != nullptr)
                for (auto* link : io->XgetOutputLinks())
                    if (link != nullptr)
                        linkFields (link);
}

void XCompilableSchematic::finishGather()
{
    if (! modelled)
        return;
    if (checking)
    {
        checking = false;
        if ((size_t) pointCount == points.size() && (size_t) linkCount == links.size())
        {
            connectedInputs = storage->connectedInputs;
            return;
        }
        // (Each module read as kept, so the totals are the kept ones; should
        // they not be, everything is gathered anew from the objects.)
        storage->clear();
        moduleState.resize (modules.size());
        pointCount = linkCount = connectedInputs = 0;
        for (int i = 0; i < (int) modules.size(); ++i)
            if (! gatherOne (i))
            {
                abandon();
                return;
            }
    }
    // The arrays end at the entries used.
    points.resize ((size_t) pointCount);
    storage->pointObjects.resize ((size_t) pointCount);
    storage->heldLinks.resize ((size_t) pointCount);
    links.resize ((size_t) linkCount);
    storage->linkObjects.resize ((size_t) linkCount);
    storage->linkDestinations.resize ((size_t) linkCount);
    storage->linkIndices.resize ((size_t) linkCount);
    if (! resolveLinks())
    {
        abandon();
        return;
    }
    storage->gatheredFrom = modules;
    storage->connectedInputs = connectedInputs;
}

bool XCompilableSchematic::isFreshPoint (const XCompilableIO& p)
{
    return p.xhopCount == -1 && p.xioBuffer == XCompilableIO::XNO_BUFFER && p.xbufferReleased && ! p.xdestinationsCompiled;
}

bool XCompilableSchematic::modelsModule (const XCompilableComponent& m)
{
    if (! m.xbaseRelease || ! m.xusesBaseNumbering())
        return false;
    if (m.xnumInputs != m.xinputPoints.size() || m.xnumOutputs != m.xoutputPoints.size())
        return false;
    return ! (m.xmoduleHopCount != -1 || m.xlargestInputHopCount != 0 || m.xcompiled || m.xreadyForAssignment
              || m.xbuffersReleased || m.xinputsKnown != (m.xnumInputs == 0));
}

bool XCompilableSchematic::gatherOne (int i)
{
    auto& m = *modules[(size_t) i];
    if (! modelsModule (m))
        return false;
    const int inputs = m.xinputPoints.size();
    const int outputs = m.xoutputPoints.size();
    // A module listed twice is left to the per-module passes.
    const int earlier = m.xcompileIndex;
    if (earlier >= 0 && earlier < i && modules[(size_t) earlier] == &m)
        return false;
    m.xcompileIndex = i;
    auto& state = moduleState[(size_t) i];
    state = Module {};
    state.source = m.XisSignalSource();
    state.inputsKnown = m.xinputsKnown;

    const int first = pointCount;
    reservePoints (inputs + outputs);
    auto* const pointAt = points.data() + first;
    auto* const pointObjectAt = storage->pointObjects.data() + first;
    auto* const heldLinkAt = storage->heldLinks.data() + first;
    state.inputBegin = first;
    state.inputEnd = state.outputBegin = first + inputs;
    state.outputEnd = first + inputs + outputs;
    auto* const* in = m.xinputPoints.begin();
    int unknownInputs = 0;
    for (int k = 0; k < inputs; ++k)
    {
        auto* p = xasPoint (in[k]);
        if (p == nullptr || p->xdirection != XIO::XINPUT || ! isFreshPoint (*p))
            return false;
        const bool connected = p->xconnected;
        auto& point = pointAt[k];
        point = Point {};
        point.inputLink = -1;
        point.hopSetAt = 0;
        point.connected = connected;
        point.type = (juce::int16) p->xpointType;
        pointObjectAt[k] = p;
        heldLinkAt[k] = connected ? p->xinputLink : nullptr;
        unknownInputs += connected ? 1 : 0;
    }
    state.unknownInputs = unknownInputs;
    state.linkedInput = unknownInputs > 0;
    connectedInputs += unknownInputs;
    auto* const* out = m.xoutputPoints.begin();
    for (int k = 0; k < outputs; ++k)
    {
        auto* p = xasPoint (out[k]);
        if (p == nullptr || p->xdirection != XIO::XOUTPUT || ! isFreshPoint (*p))
            return false;
        const bool connected = p->xconnected;
        const int linkTotal = p->xoutputLinks.size();
        if (! connected && linkTotal != 0)
            return false;
        const int index = first + inputs + k;
        auto& point = pointAt[inputs + k];
        point = Point {};
        point.connected = connected;
        point.type = (juce::int16) p->xpointType;
        pointObjectAt[inputs + k] = p;
        heldLinkAt[inputs + k] = nullptr;
        reserveLinks (linkTotal);
        int next = linkCount;
        point.linkBegin = next;
        auto* const linkAt = links.data();
        auto* const linkObjectAt = storage->linkObjects.data();
        auto* const linkDestinationAt = storage->linkDestinations.data();
        auto* const linkIndexAt = storage->linkIndices.data();
        for (auto* l : p->xoutputLinks)
        {
            auto* link = xasLink (l);
            if (link == nullptr || ! link->xreleased || link->xcompilableSource != &m)
                return false;
            linkIndexAt[next] = link->xdestinationIndex;
            auto& entry = linkAt[next];
            entry = Link {};
            entry.destinationId = link->xdestinationId;
            entry.destinationPoint = link->xdestinationIndex;      // the index, resolved below
            entry.destinationModule = link->xdestinationPlace;     // where to look first, checked below
            entry.sourcePoint = index;
            linkObjectAt[next] = link;
            linkDestinationAt[next] = link->xcompilableDestination;
            ++next;
        }
        point.linkEnd = linkCount = next;
    }
    pointCount = first + inputs + outputs;
    return true;
}

bool XCompilableSchematic::resolveLinks()
{
    auto* const pointAt = points.data();
    auto* const linkAt = links.data();
    auto* const moduleAt = moduleState.data();
    const int count = (int) modules.size();
    const auto& heldLinks = storage->heldLinks;
    const auto& linkObjects = storage->linkObjects;
    const auto& linkDestinations = storage->linkDestinations;
    // Each link's destination module and input point, which must be a
    // connected input of a module of the list holding that very link.
    const int total = (int) links.size();
    // The place the link's last compile found its destination at is taken
    // when the list has the destination there (a module is at one place of
    // the list only, else the schematic is not modelled), so the module
    // objects are read only for the links whose destination moved.
    const auto listed = [&] (int d, const XCompilableComponent* module)
    { return d >= 0 && d < count && modules[(size_t) d] == module; };
    // The links are in the order of their source points, so the module they
    // start at is followed along (each input learns the module it reads from).
    int source = -1, sourceLinkEnd = 0;
    for (int l = 0; l < total; ++l)
    {
        while (l >= sourceLinkEnd && source + 1 < count)
        {
            const auto& from = moduleAt[++source];
            if (from.outputEnd > from.outputBegin)
                sourceLinkEnd = pointAt[from.outputEnd - 1].linkEnd;
        }
        auto& link = linkAt[l];
        auto* destination = linkDestinations[(size_t) l];
        if (destination == nullptr)
            return false;
        int d = link.destinationModule;
        if (! listed (d, destination))
        {
            d = destination->xcompileIndex;
            if (! listed (d, destination))
                return false;
        }
        const auto& to = moduleAt[d];
        const int index = link.destinationPoint;
        if (index < 0 || index >= to.inputEnd - to.inputBegin)
            return false;
        const int p = to.inputBegin + index;
        auto& input = pointAt[p];
        if (! input.connected || heldLinks[(size_t) p] != linkObjects[(size_t) l] || input.inputLink != -1)
            return false;
        input.inputLink = l;
        input.sourceModule = source;
        link.destinationModule = d;
        link.destinationPoint = p;
    }
    // Every connected input is fed by one of those links: each link feeds
    // another connected input, so there are as many links as connected inputs.
    return total == connectedInputs;
}

// --- numbering ---------------------------------------------------------------------------------

void XCompilableSchematic::XnumberModules()
{
    if (! modelled)
    {
        for (auto* module : modules)
            if (module->XisSignalSource() || module->XhasNoLinkedPoint())
                module->XcompileObject();
        return;
    }
    // The numbering depends on nothing but the arrays: the kept one stands.
    if (! storage->numberingKept)
    {
        for (int i = 0; i < (int) modules.size(); ++i)
            if (moduleState[(size_t) i].source || ! moduleState[(size_t) i].linkedInput)
                numberFrom (i);
        settleFailedEntries();
        storage->numberingKept = true;
    }
    writeBackNumbering();
    numbered = true;
}

bool XCompilableSchematic::enterNumbering (int index, bool& answer)
{
    auto* const pointAt = points.data();
    auto* const linkAt = links.data();
    auto* const moduleAt = moduleState.data();
    auto& m = moduleAt[index];
    if (m.compiled)
    {
        answer = true;
        return false;
    }
    if (m.source)
    {
        m.inputsKnown = true;
        m.largestInputHop = 0;
    }
    else if (! m.inputsKnown)
    {
        if (m.unknownInputs > 0)
        {
            m.failedAt = hopSequence;
            answer = false;
            return false;
        }
        m.inputsKnown = true;
        m.largestInputHop = m.largestKnownHop;
    }
    m.hop = m.largestInputHop + 1;
    for (int p = m.outputBegin; p < m.outputEnd; ++p)
    {
        auto& point = pointAt[p];
        if (! point.connected)
            continue;
        point.hop = m.hop;
        for (int l = point.linkBegin; l < point.linkEnd; ++l)
        {
            const auto& link = linkAt[l];
            auto& input = pointAt[link.destinationPoint];
            if (input.hop < 0)
            {
                auto& destination = moduleAt[link.destinationModule];
                --destination.unknownInputs;
                destination.largestKnownHop = std::max (destination.largestKnownHop, m.hop);
                input.hopSetAt = ++hopSequence;
            }
            input.hop = m.hop;
        }
    }
    m.compiled = true;
    return true;
}

// A module whose last entry failed keeps the largest hop count of its inputs
// before the first one that had none at that moment.
void XCompilableSchematic::settleFailedEntries()
{
    auto* const pointAt = points.data();
    for (auto& m : moduleState)
    {
        if (m.failedAt < 0 || m.inputsKnown)
            continue;
        int largest = 0;
        for (int p = m.inputBegin; p < m.inputEnd; ++p)
        {
            const auto& point = pointAt[p];
            if (! point.connected)
                continue;
            if (point.hop < 0 || point.hopSetAt > m.failedAt)
                break;
            largest = std::max (largest, point.hop);
        }
        m.largestInputHop = largest;
    }
}

void XCompilableSchematic::numberFrom (int first)
{
    auto* const pointAt = points.data();
    auto* const linkAt = links.data();
    auto* const moduleAt = moduleState.data();
    bool answer = false;
    if (! enterNumbering (first, answer))
        return;
    // The walk's frame is kept in locals, the frames below it on the stack;
    // the ids asked sit in the visited array up to askedCount, each frame's
    // from its visitedStart on (the array grows when a walk fills it).
    stack.clear();
    if (visited.size() < links.size() + 1)
        visited.resize (links.size() + 1);
    auto* asked = visited.data();
    size_t askedCount = 0;
    Frame frame { first, 0, moduleAt[first].outputBegin, -1, 0 };
    for (;;)
    {
        auto& m = moduleAt[frame.module];
        if (frame.point >= 0)
        {
            // The links of the output point being walked: each destination
            // not asked yet by this module is entered; a destination that
            // could not be numbered leaves the point's destinations not compiled.
            auto& point = pointAt[frame.point];
            const int linkEnd = point.linkEnd;
            int l = frame.link;
            int entered = -1;
            while (l < linkEnd)
            {
                const auto& link = linkAt[l++];
                const auto id = link.destinationId;
                size_t k = frame.visitedStart;
                while (k < askedCount && asked[k] != id)
                    ++k;
                if (k < askedCount)
                    continue;
                if (askedCount == visited.size())
                {
                    visited.resize (visited.size() * 2);
                    asked = visited.data();
                }
                asked[askedCount++] = id;
                // Most entries find the module numbered already or an input of
                // it without a hop count: all such an entry changes is when
                // the module's last entry failed.
                auto& target = moduleAt[link.destinationModule];
                if (target.compiled)
                    continue;
                if (! target.source && ! target.inputsKnown && target.unknownInputs > 0)
                {
                    target.failedAt = hopSequence;
                    point.destinationsCompiled = false;
                    continue;
                }
                if (enterNumbering (link.destinationModule, answer))
                {
                    entered = link.destinationModule;
                    break;
                }
                if (! answer)
                    point.destinationsCompiled = false;
            }
            frame.link = l;
            if (entered >= 0)
            {
                stack.push_back (frame);
                frame = Frame { entered, askedCount, moduleAt[entered].outputBegin, -1, 0 };
                continue;
            }
            if (! point.destinationsCompiled)
                m.compiled = false;
            frame.point = -1;
            ++frame.output;
        }
        // The next connected output point whose destinations are not compiled.
        int o = frame.output;
        while (o < m.outputEnd && (! pointAt[o].connected || pointAt[o].destinationsCompiled))
            ++o;
        frame.output = o;
        if (o < m.outputEnd)
        {
            auto& point = pointAt[o];
            point.destinationsCompiled = true;
            frame.point = o;
            frame.link = point.linkBegin;
            continue;
        }
        // The module is done: its parent's point learns whether it was compiled.
        const bool compiled = m.compiled;
        askedCount = frame.visitedStart;
        if (stack.empty())
            return;
        frame = stack.back();
        stack.pop_back();
        if (! compiled && frame.point >= 0)
            pointAt[frame.point].destinationsCompiled = false;
    }
}

void XCompilableSchematic::writeBackNumbering()
{
    for (size_t i = 0; i < modules.size(); ++i)
    {
        auto& m = *modules[i];
        const auto& state = moduleState[i];
        m.xmoduleHopCount = state.hop;
        m.xlargestInputHopCount = state.largestInputHop;
        m.xinputsKnown = state.inputsKnown;
        m.xcompiled = state.compiled;
    }
    // The points' hop counts and walk flags follow with their buffers
    // (writeBackPoints), in one pass over them; nothing reads them between.
    pointsPending = true;
}

// --- buffers -----------------------------------------------------------------------------------

void XCompilableSchematic::XassignBuffers (const std::vector<XCompilableComponent*>& order, juce::uint16& largestAudioId,
                                           juce::uint16& largestLogicId)
{
    // The order must place each module of the list once, after every module
    // it reads from, and numbering must have been this object's.
    bool fast = modelled && numbered && ! assigned;
    auto& placedAt = storage->placedAt;
    auto& sequence = storage->sequence;
    // The order of the last compile over the same arrays was checked then.
    const bool sameOrder = fast && storage->orderKept && storage->keptOrder == order;
    if (fast && storage->buffersWritten)
    {
        resetBufferState (! sameOrder);
        storage->buffersWritten = false;
    }
    if (fast && ! sameOrder)
    {
        storage->orderKept = false;
        sequence.clear();
        placedAt.assign (modules.size(), -1);
        sequence.reserve (order.size());
        for (size_t j = 0; j < order.size(); ++j)
        {
            if (j + 8 < order.size() && order[j + 8] != nullptr)
                __builtin_prefetch (&order[j + 8]->xcompileIndex);
            auto* module = order[j];
            const int i = module != nullptr ? module->xcompileIndex : -1;
            if (i < 0 || i >= (int) modules.size() || modules[(size_t) i] != module || placedAt[(size_t) i] >= 0)
            {
                fast = false;
                break;
            }
            const auto& state = moduleState[(size_t) i];
            for (int p = state.inputBegin; p < state.inputEnd && fast; ++p)
                if (points[(size_t) p].connected
                    && placedAt[(size_t) points[(size_t) p].sourceModule] < 0)
                    fast = false;
            if (! fast)
                break;
            placedAt[(size_t) i] = (int) sequence.size();
            sequence.push_back (i);
        }
        if (fast)
        {
            storage->keptOrder = order;
            storage->orderKept = true;
        }
    }
    if (! fast)
    {
        if (pointsPending)
            writeBackPoints (false);
        for (auto* module : order)
        {
            module->XsetReadyForAssignment (true);
            module->XassignIOBuffer (module->XgetModuleHopCount(), largestAudioId, largestLogicId);
        }
        return;
    }
    // The module objects (their kind's buffer operations) a few places ahead
    // are asked for early.
    for (size_t j = 0; j < sequence.size(); ++j)
    {
        if (j + 4 < sequence.size())
            __builtin_prefetch (modules[(size_t) sequence[j + 4]]);
        assignModule (sequence[j], largestAudioId, largestLogicId);
    }
    storage->buffersWritten = true;
    writeBackBuffers();
    assigned = true;
}

void XCompilableSchematic::assignModule (int index, juce::uint16& largestAudioId, juce::uint16& largestLogicId)
{
    auto* const pointAt = points.data();
    auto* const linkAt = links.data();
    auto* const moduleAt = moduleState.data();
    auto& m = moduleAt[index];
    auto& object = *modules[(size_t) index];
    m.ready = true;
    for (int p = m.inputBegin; p < m.inputEnd; ++p)
    {
        auto& point = pointAt[p];
        if (point.connected)
            continue;
        point.buffer = object.XgetEmptyInputIOBuffer (point.type, largestAudioId, largestLogicId);
        point.released = false;
        point.touched = true;
    }
    for (int p = m.outputBegin; p < m.outputEnd; ++p)
    {
        auto& point = pointAt[p];
        const auto buffer = point.connected ? object.XgetNextIOBuffer (point.type, largestAudioId, largestLogicId)
                                            : object.XgetEmptyOutputIOBuffer (point.type, largestAudioId, largestLogicId);
        point.buffer = buffer;
        point.released = false;
        point.touched = true;
        for (int l = point.linkBegin; l < point.linkEnd; ++l)
        {
            auto& link = linkAt[l];
            link.released = false;
            auto& input = pointAt[link.destinationPoint];
            input.buffer = buffer;
            input.released = false;
            input.touched = true;
        }
        point.holding = point.linkEnd - point.linkBegin;
        m.buffersReleased = false;
    }
    if (m.buffersReleased)
        return;

    // The module's own outputs that no link reads go back at once.
    m.heldOutputs = 0;
    for (int p = m.outputBegin; p < m.outputEnd; ++p)
    {
        auto& point = pointAt[p];
        if (! point.connected)
            continue;
        if (point.holding != 0)
        {
            ++m.heldOutputs;
            continue;
        }
        object.XreleaseIOBuffer (point.type, point.buffer);
        point.released = true;
    }
    m.buffersReleased = m.heldOutputs == 0;

    // Then, input by input, the source buffer whose last reader this was.
    for (int p = m.inputBegin; p < m.inputEnd; ++p)
    {
        auto& point = pointAt[p];
        if (! point.connected)
            continue;
        point.released = true;
        auto& link = linkAt[point.inputLink];
        if (link.released)
            continue;
        link.released = true;
        auto& output = pointAt[link.sourcePoint];
        if (--output.holding != 0)
            continue;
        auto& source = moduleAt[point.sourceModule];
        modules[(size_t) point.sourceModule]->XreleaseIOBuffer (output.type, output.buffer);
        output.released = true;
        source.buffersReleased = --source.heldOutputs == 0;
    }
}

void XCompilableSchematic::writeBackBuffers()
{
    for (size_t i = 0; i < modules.size(); ++i)
    {
        auto& m = *modules[i];
        m.xreadyForAssignment = moduleState[i].ready;
        m.xbuffersReleased = moduleState[i].buffersReleased;
        m.xsettledInputs = 0;
    }
    writeBackPoints (true);
}

void XCompilableSchematic::writeBackPoints (bool withBuffers)
{
    auto* const linkAt = links.data();
    const auto now = XIO::XgetConnectionChangeCount();
    auto* const* const pointObjects = storage->pointObjects.data();
    auto* const* const linkObjects = storage->linkObjects.data();
    const auto* const pointAt = points.data();
    const size_t count = points.size();
    const size_t linkTotal = links.size();
    // In locals: the objects' flags written below could be this object's as
    // far as the compiler knows.
    const bool numbering = pointsPending;
    constexpr size_t ahead = 16, linksAhead = 8;
    // Module by module, inputs then outputs: a point's direction is known from
    // its place, so of the point only its compile state is read and written.
    const auto pointAhead = [&] (size_t k)
    {
        if (k + ahead < count)
            __builtin_prefetch (&pointObjects[k + ahead]->xhopCount, 1);
    };
    // What inputs and outputs both take; true when the buffers are written.
    const auto writePoint = [&] (size_t k)
    {
        pointAhead (k);
        const auto& point = pointAt[k];
        auto& p = *pointObjects[k];
        if (numbering)
        {
            p.xhopCount = point.hop;
            p.xdestinationsCompiled = point.destinationsCompiled;
        }
        if (! withBuffers || ! point.touched)
            return false;
        p.xioBuffer = point.buffer;
        p.xbufferReleased = point.released;
        return true;
    };
    for (const auto& state : moduleState)
    {
        const auto outputBegin = (size_t) state.outputBegin, outputEnd = (size_t) state.outputEnd;
        for (size_t k = (size_t) state.inputBegin; k < outputBegin; ++k)
            writePoint (k);
        for (size_t k = outputBegin; k < outputEnd; ++k)
        {
            if (! writePoint (k))
                continue;
            const auto& point = pointAt[k];
            auto& p = *pointObjects[k];
            p.xholdingReaders = point.holding;
            p.xholdingCountedAt = now;
            const auto buffer = (juce::int16) point.buffer;   // every link of the point carries its buffer
            const int linkEnd = point.linkEnd;
            for (int l = point.linkBegin; l < linkEnd; ++l)
            {
                // The links come in order: those a few places ahead are asked for.
                if ((size_t) l + linksAhead < linkTotal)
                    __builtin_prefetch (&linkObjects[(size_t) l + linksAhead]->xreleased, 1);
                const auto& link = linkAt[l];
                auto& object = *linkObjects[(size_t) l];
                object.xioBuffer = buffer;
                object.xreleased = link.released;
                object.xdestinationPlace = link.destinationModule;
                object.xcountedBy (p, now);
            }
        }
    }
    pointsPending = false;
}
