// The pre-compile of a DSP schematic: hop numbering and ordering with the
// IO-buffer ids, the even-split estimate that keeps the usage figures
// current, the placement of the modules on the DSP cores, the inter-core
// remapping, the MIPS, memory and phantom-power checks.
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "devices/XDorvanBaseDevice.h"
#include "dsp/XDSPCompilableComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XCompilableSchematic.h"
#include "model/XComponentPrompts.h"
#include "text/XLocalisedText.h"
#include <algorithm>
#include <locale>
#include <vector>
#include <sstream>

namespace
{
    void logErrorSchematicContainerPlacement (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // A double as an unsigned 32-bit figure: truncated toward zero, and
    // clamped to the range first (negative and NaN give 0).
    juce::uint32 toUnsigned (double value)
    {
        // Written as a negated test because a comparison with NaN is false, so NaN lands here as
        // well.
        if (! (value > 0.0))
            return 0;
        // Converting a double that does not fit the integer type is undefined in C++, so this
        // clamp has to stay ahead of the cast.
        if (value >= 4294967295.0)
            return 0xFFFFFFFFu;
        return (juce::uint32) value;
    }

    // Six significant digits in the general form, in the C locale.
    juce::String sixDigits (double value)
    {
        std::ostringstream stream;
        // A new stream takes the global locale, which may use a decimal comma. The stream's
        // default precision gives the six digits: 66.666667 becomes "66.6667".
        stream.imbue (std::locale::classic());
        stream << value;
        return juce::String (stream.str());
    }

    juce::String errorLineSchematicContainerPlacement (const char* code)
    {
        return XgetMessageText (71) + code + "\n";
    }

    // In percent of a core's MIPS limit. A peak above this but within the hard limit of the DSP
    // type needs the user's consent.
    constexpr int kRecommendedMips = 100;
    // Data memory A loses the IO memory; the others keep their whole
    // capacity (32-bit unsigned arithmetic, as every figure of the placement).
    juce::uint32 usable (const XSchematicContainer::Memories& limits, int k, juce::uint32 ioMemory)
    {
        // With a capacity of 10000 and an IO memory of 640, memory 0 has 9360 left, while the
        // other indexes keep 10000.
        return limits[(size_t) k] - (k == 0 ? ioMemory : 0u);
    }
}

// The bookkeeping describes one core, so it is emptied whenever the walk over the modules moves on
// to a fresh core.
void XSchematicContainer::CoreBookkeeping::clear()
{
    kindCounter.clear();
    mipsGroupsPaid.clear();
    memoryGroupsPaid.clear();
}

// Keeps the child order, which decides the order of modules within a hop. Children of other
// classes are skipped.
juce::Array<XDSPCompilableComponent*> XSchematicContainer::xgetCompilableChildren() const
{
    juce::Array<XDSPCompilableComponent*> modules;
    for (auto* child : XgetChildren())
        if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child))
            modules.add (module);
    return modules;
}

// The fraction of a core's MIPS limit that is charged before a module is placed on it. The widened
// constants matter because the product is truncated: 0.13f is slightly below 0.13, so a limit of
// 1000 gives 129, not 130.
double XSchematicContainer::xbaseShare() const
{
    // Single-precision constants, widened.
    if (xdspType == 0)
        return (double) 0.13f;
    if (xdspType == 1)
        return (double) 0.15f;
    return 0.0;
}

juce::uint32 XSchematicContainer::xioMemory (int audioBuffers, int logicBuffers) const
{
    // A count of 0 or less means not yet known, and the two default counts stand in for it. The
    // 64-bit sum keeps the multiplication by 64 from overflowing an int.
    const juce::int64 audio = audioBuffers > 0 ? audioBuffers : (juce::int64) xdefaultIOCounts[0] + xdefaultIOCounts[1];
    // An audio buffer takes 64 units and a logic buffer one: 10 audio and 5 logic buffers make
    // 645.
    const juce::int64 total = audio * 64 + (logicBuffers > 0 ? logicBuffers : 0);
    return total <= 0 ? 0u : (juce::uint32) juce::jmin<juce::int64> (total, 0xFFFFFFFF);
}

void XSchematicContainer::XsetMemoryLimits (juce::uint32 mips, const Memories& memories, int defaultIOA, int defaultIOB,
                                            const juce::Array<int>& allowedRates)
{
    XsetLimits (mips, memories);
    XsetDefaultIOCounts (defaultIOA, defaultIOB);
    xallowedRates = allowedRates;
    // A rate that the new list does not allow is replaced by the list's first one. An empty list
    // sets no restriction and leaves the rate alone.
    if (! allowedRates.isEmpty() && ! allowedRates.contains (xsamplingRate))
        xsamplingRate = allowedRates.getFirst();
    juce::uint32 totalMips = 0;
    Memories totals {};
    // Runs last because module costs depend on the limits and the rate set above. The zero buffer
    // counts select the default IO counts. The totals are dropped here; the result wanted is the
    // usage figures stored in the members.
    XupdateResourceEstimate (true, 0, 0, totalMips, totals);
}

// --- module costs and the per-core bookkeeping ----------------------------------------------------------

void XSchematicContainer::xcalculateModuleCost (XDSPCompilableComponent& module, bool recalculate, juce::uint32& mips,
                                                Memories& memories, const CoreBookkeeping& paid)
{
    // The cost is worked out from the limits and the sampling rate and then read back from the
    // module, so a caller may pass false once the costs are up to date for these values.
    if (recalculate)
        module.XcalculateModuleResource (xmipsLimit, xmemoryLimits, xsamplingRate);
    XDSPCompilableComponent::Memories own {};
    module.XgetModuleResource (mips, own);
    for (size_t k = 0; k < own.size(); ++k)
        memories[k] = own[k];
    auto* definition = module.XgetDSPModuleDefinition();
    if (definition == nullptr)
        return;
    // Modules sharing a MIPS group pay once per core: if two of them cost 40 each, the first is
    // charged 40 and the second 0. Group 0 means no sharing.
    const int group = definition->XgetSingleMIPSGroup (xdspType);
    if (definition->XisSingleMIPS (xdspType) && group != 0 && paid.mipsGroupsPaid.contains (group))
        mips = 0;
    const int memoryGroup = definition->XgetSingleMemoryGroup (xdspType);
    if (memoryGroup == 0)
        return;
    // In a shared memory group the base replaces the module's own figure: with a base of 200 the
    // first module on the core is charged 200 and later ones 0. Memories whose base is 0 keep the
    // module's own figure.
    const bool groupPaid = paid.memoryGroupsPaid.contains (memoryGroup);
    for (int k = 0; k < XNUM_MEMORIES; ++k)
        if (const int base = definition->XgetSingleMemoryBase (xdspType, k); base != 0)
            memories[(size_t) k] = groupPaid ? 0u : (juce::uint32) base;
}

// Records a module on the current core. It must run after xcalculateModuleCost for the same
// module; the other way round the module would find its own groups already paid and be charged
// nothing for them.
void XSchematicContainer::xassignObjectPerCoreLimit (XDSPCompilableComponent& module, CoreBookkeeping& bookkeeping)
{
    auto* definition = module.XgetDSPModuleDefinition();
    if (definition == nullptr)
        return;
    const int limit = definition->XgetPerCoreLimit (xdspType);
    if (definition->XisLimitedObject() && limit > 0)
    {
        // The counter holds how many more of this kind the core can take. With a limit of 2 the
        // first module stores 1 and the second 0, and from then on xhasPerCoreLimit reports the
        // core as full for that kind.
        const int id = definition->XgetID();
        if (! bookkeeping.kindCounter.contains (id))
            bookkeeping.kindCounter.set (id, limit - 1);
        else if (const int left = bookkeeping.kindCounter[id]; left > 0)
            bookkeeping.kindCounter.set (id, left - 1);
        else
        {
            // Both callers ask xhasPerCoreLimit first and clear the bookkeeping when it says full,
            // so a counter of 0 should not arrive here. If it does, counting restarts as on a new
            // core.
            logErrorSchematicContainerPlacement ("XSchematicContainer::xassignObjectPerCoreLimit: ***** Should not hit this case. Program error!");
            bookkeeping.kindCounter.set (id, limit - 1);
        }
    }
    const int group = definition->XgetSingleMIPSGroup (xdspType);
    if (definition->XisSingleMIPS (xdspType) && group != 0)
        bookkeeping.mipsGroupsPaid.addIfNotAlreadyThere (group);
    const int memoryGroup = definition->XgetSingleMemoryGroup (xdspType);
    if (definition->XgetSingleMemoryBase (xdspType, 0) != 0 && memoryGroup != 0)
        bookkeeping.memoryGroupsPaid.addIfNotAlreadyThere (memoryGroup);
}

// True when the core has already taken its full number of this module's kind. A kind not yet met
// on the core has no counter and is therefore free to go in; a limit of 0 means no limit.
bool XSchematicContainer::xhasPerCoreLimit (XDSPCompilableComponent& module, const CoreBookkeeping& bookkeeping) const
{
    auto* definition = module.XgetDSPModuleDefinition();
    if (definition == nullptr || ! definition->XisLimitedObject() || definition->XgetPerCoreLimit (xdspType) == 0)
        return false;
    const int id = definition->XgetID();
    return bookkeeping.kindCounter.contains (id) && bookkeeping.kindCounter[id] == 0;
}

// --- the even-split estimate --------------------------------------------------------------------------------

void XSchematicContainer::XupdateResourceEstimate (bool recalculateModules)
{
    // The totals are needed by the other overload's signature only; this caller wants the
    // refreshed usage figures.
    juce::uint32 totalMips = 0;
    Memories totals {};
    XupdateResourceEstimate (recalculateModules, xaudioBuffers, xlogicBuffers, totalMips, totals);
}

// Adds up the costs of the modules in child order and spreads the sum evenly over the cores,
// without deciding where a module goes. The totals are also the starting point of
// xassignModulesToCores.
void XSchematicContainer::XupdateResourceEstimate (bool recalculateModules, int audioBuffers, int logicBuffers,
                                                   juce::uint32& totalMips, Memories& totalMemories)
{
    // Leaves the totals untouched when nothing is stale, so callers set them to zero beforehand.
    if (! xestimateStale)
        return;
    const auto ioMemory = xioMemory (audioBuffers, logicBuffers);
    // Starts with the base share of all cores: a limit of 1000, two cores and a share of 0.15 give
    // 300.
    totalMips = toUnsigned ((double) xmipsLimit * (double) xcoreCount * xbaseShare());
    totalMemories.fill (0);
    CoreBookkeeping bookkeeping;
    for (auto* module : xgetCompilableChildren())
    {
        // A kind that has used up its limit would open another core, where shared groups have to
        // be paid again. Clearing the bookkeeping before the cost is taken brings that extra cost
        // into the sum.
        if (xhasPerCoreLimit (*module, bookkeeping))
            bookkeeping.clear();
        juce::uint32 mips = 0;
        Memories memories {};
        xcalculateModuleCost (*module, recalculateModules, mips, memories, bookkeeping);
        totalMips += mips;
        for (int k = 0; k < XNUM_MEMORIES; ++k)
            totalMemories[(size_t) k] += memories[(size_t) k];
        xassignObjectPerCoreLimit (*module, bookkeeping);
        // A provisional number; xassignModulesToCores sets the real one afterwards.
        module->XsetCoreNumber (0);
    }
    // A capacity of 0 gives no figure.
    const double cores = (double) xcoreCount;
    for (int i = 0; i < (int) juce::jmin<juce::uint32> (xcoreCount, XNUM_FIGURE_CORES); ++i)
    {
        // A total of 900 on two cores with a limit of 1000 gives 45 percent for each core.
        if (xmipsLimit != 0)
            xmipsUse[i] = (double) totalMips * 100.0 / cores / (double) xmipsLimit;
        // The second test covers an IO memory that takes up the whole of memory 0, which would
        // otherwise lead to a division by zero.
        for (int k = 0; k < XNUM_MEMORIES; ++k)
            if (const auto capacity = usable (xmemoryLimits, k, ioMemory); xmemoryLimits[(size_t) k] != 0 && capacity != 0)
                xmemoryUse[i][k] = (double) totalMemories[(size_t) k] * 100.0 / cores / (double) capacity;
    }
    // Further calls do nothing until the flag is set again, so figures from a placement are not
    // overwritten by the even split.
    xestimateStale = false;
}

// --- placement on the cores ----------------------------------------------------------------------------------

void XSchematicContainer::xassignModulesToCores (int audioBuffers, int logicBuffers,
                                                 juce::Array<XDSPCompilableComponent*>& order, bool& failed,
                                                 juce::String& errorText)
{
    // The caller has to mark the estimate stale first, as xpreCompileSchematic does; otherwise no
    // module is placed and the outputs stay as they were.
    if (! xestimateStale)
        return;
    failed = false;
    errorText.clear();
    juce::uint32 totalMips = 0;
    Memories totals {};
    // Does three jobs for the walk below: it brings the module costs up to date, fills the totals,
    // and leaves the even-split percentage in xmipsUse[0].
    XupdateResourceEstimate (true, audioBuffers, logicBuffers, totalMips, totals);

    const double limit = (double) xmipsLimit;
    // The MIPS a core should reach before the next one is opened: 45 percent of a limit of 1000
    // gives 450. It has to be read before the loop below overwrites xmipsUse[0].
    const auto target = toUnsigned (xmipsUse[0] * limit / 100.0);
    const auto baseMips = toUnsigned (xbaseShare() * limit);
    const auto ioMemory = xioMemory (audioBuffers, logicBuffers);
    // Further cores are ignored.
    const int cores = (int) juce::jmin<juce::uint32> (xcoreCount, XNUM_FIGURE_CORES);
    for (int i = 0; i < cores; ++i)
    {
        xmipsUse[i] = xbaseShare();
        for (auto& use : xmemoryUse[i])
            use = 0.0;
    }

    int core = 0;
    int compiledId = 0;
    juce::uint32 mips = baseMips;
    Memories used {};
    // Memory needed by the modules not yet placed, including the one being looked at. It tells
    // whether the cores still to come could hold the rest.
    Memories remaining = totals;
    CoreBookkeeping bookkeeping;

    // Turns the load of a finished core into percentages. The MIPS passed in already include the
    // base share, and for memory 0 the capacity is what the IO memory leaves.
    const auto closeCore = [&] (int c, juce::uint32 coreMips, const Memories& coreMemory)
    {
        if (c >= XNUM_FIGURE_CORES)
            return;
        if (xmipsLimit != 0)
            xmipsUse[c] = (double) coreMips * 100.0 / limit;
        for (int k = 0; k < XNUM_MEMORIES; ++k)
            if (const auto capacity = usable (xmemoryLimits, k, ioMemory); xmemoryLimits[(size_t) k] != 0 && capacity != 0)
                xmemoryUse[c][k] = (double) coreMemory[(size_t) k] * 100.0 / (double) capacity;
    };

    // The cores are filled one after another in the given order and core never goes down, so a
    // module can't return to an earlier core.
    for (auto* module : order)
    {
        bool newCore = false;
        juce::uint32 p = 0;
        Memories q {};
        if (xhasPerCoreLimit (*module, bookkeeping))
        {
            // Cleared before the cost is taken, so that the module is charged as the first one on
            // a fresh core.
            bookkeeping.clear();
            // No core is left to move to. The failure is noted and the walk goes on, so the
            // remaining modules still get a core and an id; a later failure replaces the text.
            if (core == cores - 1)
            {
                failed = true;
                auto* definition = module->XgetDSPModuleDefinition();
                errorText = XgetMessageText (356) + (definition != nullptr ? definition->XgetName() : juce::String())
                          + XgetMessageText (357);
            }
            xcalculateModuleCost (*module, false, p, q, bookkeeping);
            newCore = true;
        }
        else
        {
            xcalculateModuleCost (*module, false, p, q, bookkeeping);
            // The load is compared before p is added, so a core may pass the target by one module.
            // With a target of 450 and a load of 460, the next module with a cost of its own asks
            // for a new core. Otherwise one is asked for when the module would break the limit,
            // such as 980 + 30 of 1000, provided the target lies below the limit.
            if (p > 0 && mips > target)
            {
                newCore = true;
                // Moving on is held back while the rest, with headroom, would not fit into the
                // cores after this one; the current core is then filled further.
                for (int k = 0; k < XNUM_MEMORIES; ++k)
                    if ((double) remaining[(size_t) k] * XMEMORY_HEADROOM
                        > (double) ((juce::uint32) (cores - core - 1) * usable (xmemoryLimits, k, ioMemory)))
                        newCore = false;
            }
            else if (target < xmipsLimit && (juce::uint32) (mips + p) > xmipsLimit && core < cores)
                newCore = true;
            // Memory has the last word, even over the holding back above. Reaching the capacity
            // already counts as full: 9300 used plus 60 against 9360 asks for a new core.
            if (! newCore)
                for (int k = 0; k < XNUM_MEMORIES; ++k)
                    if (xmemoryLimits[(size_t) k] != 0
                        && (juce::uint32) (used[(size_t) k] + q[(size_t) k]) >= usable (xmemoryLimits, k, ioMemory))
                        newCore = true;
        }

        // An output module asks for a move whatever its cost, while one that is source and output
        // at once stays on the current core. On the last core there is nowhere to go, so the load
        // piles up there and is left to the limit check.
        const bool output = module->XisSignalOutput();
        if ((output || newCore) && ! module->XisSignalSourceAndOutput() && core < cores - 1)
        {
            closeCore (core, mips, used);
            ++core;
            // Each core has its own block of 4096 compiled ids: core 1 starts at 4096, and its
            // third module gets 4098.
            compiledId = core * 4096;
            mips = p + baseMips;
            for (int k = 0; k < XNUM_MEMORIES; ++k)
            {
                used[(size_t) k] = q[(size_t) k];
                remaining[(size_t) k] -= q[(size_t) k];
            }
            // The new core has paid for nothing yet; the module itself is recorded further down.
            bookkeeping.clear();
            // An output module belongs on the last core, so the cores in between are closed with
            // the base share alone. With four cores and an output met on core 0, cores 1 and 2
            // stay empty and the module gets id 12288 on core 3.
            while (output && core != cores - 1)
            {
                closeCore (core, baseMips, {});
                ++core;
                compiledId = core * 4096;
            }
        }
        else
        {
            mips += p;
            for (int k = 0; k < XNUM_MEMORIES; ++k)
            {
                used[(size_t) k] += q[(size_t) k];
                remaining[(size_t) k] -= q[(size_t) k];
            }
        }
        // Recorded only now that its core is settled, so it counts against the core it really went
        // to.
        xassignObjectPerCoreLimit (*module, bookkeeping);
        module->XsetCoreNumber (core);
        module->XsetDynamicID ((juce::uint16) compiledId++);
    }
    // The loop closes a core when it leaves it, so the one it ended on is still open.
    if (core < cores)
        closeCore (core, mips, used);
    xestimateStale = false;
}

// --- the pre-compile ------------------------------------------------------------------------------------------

bool XSchematicContainer::xpreCompileSchematic (XBaseDevice* device, juce::Array<XDSPCompilableComponent*>& order,
                                                XDSPBernowNetlist* netlist, int& moduleCount, int& wordCount,
                                                juce::uint16& firstAudio, juce::uint16& firstLogic,
                                                juce::uint16& highestAudio, juce::uint16& highestLogic, bool& perCore,
                                                IdMap& audioMap, IdMap& logicMap, bool fullMode, int& errorCode,
                                                juce::String& errorText)
{
    juce::ignoreUnused (netlist);
    if (device == nullptr)
    {
        // Error code 2 goes with a return of false and stops the compile; code 1 is a warning with
        // a return of true.
        logErrorSchematicContainerPlacement ("XSchematicContainer::xpreCompileSchematic: Null device passed in. Abort!");
        errorText << errorLineSchematicContainerPlacement ("SCH0001");
        errorCode = 2;
        return false;
    }
    // The peak in percent of the MIPS limit above which a full compile is refused. Type 1 goes
    // from 130 to 300 while the super-user setting is on.
    const double hardLimit = xdspType == 0   ? 120.0
                           : xdspType == 1 ? (XSystemSettings::XgetSystemSettings().superUser.load() ? 300.0 : 130.0)
                                           : 100.0;
    // The buffer assignment moves firstAudio and firstLogic on, but the inter-core remapping has
    // to start from the values passed in.
    const auto givenAudio = firstAudio;
    const auto givenLogic = firstLogic;
    moduleCount = 0;
    wordCount = 0;

    const auto modules = xgetCompilableChildren();
    // Numbering and buffers over the whole schematic at once (or module by
    // module where it holds a kind the whole-schematic passes do not model).
    XCompilableSchematic compile (modules, [&] (XDSPCompilableComponent& module)
                                  { module.XcompileInitialization (moduleCount, wordCount); });
    // Read after the initialisation callback, which hands moduleCount to the modules; from here on
    // n is both the number of modules expected and the highest hop.
    const int n = moduleCount;

    compile.XnumberModules();
    // Has to follow the numbering. Outputs are moved to the last hop because the placement sends
    // an output to the last core, and modules ordered after it would have to stay there too.
    for (auto* module : modules)
        if (module->XisSignalSourceAndOutput() || module->XisSignalOutput())
            module->XsetModuleHopCount (n);

    // Placing walks the hops 1..n and, within a hop, the modules in child
    // order. A module placed at its own hop only is asked at that hop alone
    // (those of each hop in child order, found once by sorting), a kind
    // placed otherwise at every hop, merged in child order with those of the
    // hop; asking every module at every hop would make a long chain
    // quadratic. Modules without a hop in 1..n are never placed either way.
    struct Placement
    {
        int hop;
        int index;
    };
    std::vector<Placement> atOwnHop;
    std::vector<int> atEveryHop;
    atOwnHop.reserve ((size_t) modules.size());
    for (int i = 0; i < modules.size(); ++i)
    {
        auto* module = modules.getUnchecked (i);
        const int hop = module->XgetModuleHopCount();
        if (! module->XisPlacedAtOwnHopOnly())
            atEveryHop.push_back (i);
        else if (hop >= 1 && hop <= n)
            atOwnHop.push_back ({ hop, i });
    }
    // The index breaks ties, since std::sort does not keep the order of equal elements: (2,0),
    // (1,3), (1,1) becomes (1,1), (1,3), (2,0).
    std::sort (atOwnHop.begin(), atOwnHop.end(),
               [] (const Placement& a, const Placement& b) { return a.hop != b.hop ? a.hop < b.hop : a.index < b.index; });
    int placed = 0;
    size_t next = 0;
    if (compile.XisModelled() && atEveryHop.empty())
    {
        // Every module is placed at its own hop alone: the same modules in
        // the same order, counted, made ready and appended, as the loop below
        // places them, then given their buffers in that order at once.
        std::vector<XCompilableComponent*> sequence;
        sequence.reserve (atOwnHop.size());
        // The count is tested between hops only, so a hop once begun is finished, as in the loop
        // below.
        for (size_t k = 0; k < atOwnHop.size() && placed < n; ++k)
        {
            const int hop = atOwnHop[k].hop;
            for (; k < atOwnHop.size() && atOwnHop[k].hop == hop; ++k)
            {
                auto* module = modules.getUnchecked (atOwnHop[k].index);
                ++placed;
                module->XsetReadyForAssignment (true);
                order.add (module);
                sequence.push_back (module);
            }
            // The inner loop stops on the first entry of the next hop; stepping back lets the
            // outer increment land on it.
            --k;
        }
        compile.XassignBuffers (sequence, firstAudio, firstLogic);
        // Marks the list as used up, so the loop below ends at once if it is entered.
        next = atOwnHop.size();
    }
    for (int hop = 1; hop <= n && placed < n; ++hop)
    {
        // With no module to ask at every hop, empty hops are jumped over: after hop 3 the walk may
        // go straight to hop 40.
        if (atEveryHop.empty())
        {
            if (next == atOwnHop.size())
                break;
            hop = atOwnHop[next].hop;
        }
        // Starts again for each hop, because these modules are asked at each one, while next runs
        // on through the sorted list.
        size_t every = 0;
        while (true)
        {
            const bool own = next < atOwnHop.size() && atOwnHop[next].hop == hop;
            if (! own && every == atEveryHop.size())
                break;
            // Merges two lists sorted by child index: own indexes 1 and 4 with every-hop indexes 0
            // and 2 are asked as 0, 1, 2, 4.
            const bool takeOwn = own && (every == atEveryHop.size() || atOwnHop[next].index < atEveryHop[every]);
            const int index = takeOwn ? atOwnHop[next++].index : atEveryHop[every++];
            modules.getUnchecked (index)->XassignIOBufferAtHop (hop, order, placed, firstAudio, firstLogic);
        }
    }

    // Keeps the first free id above the range of the device's own IO: 16 audio and 32 network
    // channels give a floor of 49. A higher value is left as it is.
    const auto audioFloor = (juce::uint16) (device->XgetMaxAudioIO() + device->XgetMaxNetworkIO() + 1);
    if (firstAudio < audioFloor)
        firstAudio = audioFloor;
    const auto logicFloor = (juce::uint16) (device->XgetMaxLogicIO() + device->XgetMaxControlIO()
                                            + device->XgetMaxTriggerIO() + 1);
    if (firstLogic < logicFloor)
        firstLogic = logicFloor;

    // Catches modules left out, such as those without a valid hop, and modules appended twice. The
    // allocators are cleared before the compile is given up.
    if (placed != n || order.size() != n)
    {
        logErrorSchematicContainerPlacement ("XSchematicContainer::xpreCompileSchematic: Invalid Sequence!");
        XCompilableComponent::XclearAllocators();
        errorText << errorLineSchematicContainerPlacement ("SCH0002");
        errorCode = 2;
        return false;
    }

    // The system components' fixed compiled ids.
    const auto fixId = [] (XCompilableComponent* component, int id)
    {
        if (component != nullptr)
            component->XsetDynamicID ((juce::uint16) id);
    };
    // The ids follow the blocks of 4096 per core: 5119 is 4096 + 1023, the place on core 1 that
    // 1023 has on core 0. A component that is absent is skipped.
    if (xdspType == 0)
    {
        fixId (XgetHardwareComponent(), 513);
        fixId (XgetSystemComponent(), 511);
        fixId (XgetCPUComponent(), 514);
    }
    else if (xdspType == 1)
    {
        fixId (XgetHardwareComponent(), 1025);
        fixId (XgetSystemComponent(), 1023);
        fixId (XgetSystemComponentCore2(), 5119);
        fixId (XgetCPUComponent(), 1026);
    }
    // For the types other than 0 the offset of 4095 is taken off, so an id of 4196 gives a count
    // of 101.
    if (xdspType == 0)
        XsetIOBufferCounts (firstAudio + 1, firstLogic + 1);
    else
        XsetIOBufferCounts (firstAudio - 4095, firstLogic - 4095);
    // Without this the placement would return at once and leave the modules where they were.
    xestimateStale = true;

    // Held back in locals: the remapping still runs, and in full mode a broken limit is reported
    // ahead of a failed placement.
    bool assignmentFailed = false;
    juce::String assignmentText;
    xassignModulesToCores (xaudioBuffers, xlogicBuffers, order, assignmentFailed, assignmentText);

    perCore = false;
    highestAudio = firstAudio;
    highestLogic = firstLogic;
    const int figureCores = (int) juce::jmin<juce::uint32> (xcoreCount, XNUM_FIGURE_CORES);
    if (xcoreCount >= 2)
    {
        perCore = true;
        int nextAudio = givenAudio, nextLogic = givenLogic;
        // The first pass goes over the whole order before the second begins, so the outputs are
        // remapped with finished maps.
        for (auto* module : order)
            module->XreMapInterCoreIOBuffers (audioMap, nextAudio, logicMap, nextLogic);
        // The counters point at the next free id, so the highest one used lies one below.
        highestAudio = (juce::uint16) (nextAudio - 1);
        highestLogic = (juce::uint16) (nextLogic - 1);
        const int remapped = nextAudio - givenAudio;
        for (auto* module : order)
            module->XreMapAllOutputIOBuffers (audioMap, nextAudio, logicMap, nextLogic);
        if (xmipsLimit != 0)
        {
            // Only the remapped audio ids are charged, and each core bears the same amount: 10 of
            // them add 1000 * XINTER_CORE_COST / xmipsLimit percent.
            const double cost = (double) remapped * (double) XINTER_CORE_COST / (double) xmipsLimit * 100.0;
            for (int i = 0; i < figureCores; ++i)
                xmipsUse[i] += cost;
        }
    }

    // The limits are judged by the busiest core, and separately for each memory, so the peaks may
    // come from different cores.
    double mipsPeak = 0.0;
    std::array<double, XNUM_MEMORIES> memoryPeaks {};
    for (int i = 0; i < figureCores; ++i)
    {
        mipsPeak = juce::jmax (mipsPeak, xmipsUse[i]);
        for (int k = 0; k < XNUM_MEMORIES; ++k)
            memoryPeaks[(size_t) k] = juce::jmax (memoryPeaks[(size_t) k], xmemoryUse[i][k]);
    }
    // Without full mode the figures stay available but no limit stops the compile and none of
    // these prompts appear.
    if (fullMode && ! xcheckLimits (mipsPeak, hardLimit, memoryPeaks, errorCode, errorText))
        return false;
    if (assignmentFailed)
    {
        errorText = assignmentText;
        errorCode = 2;
        return false;
    }
    // Changes the error code at most; too much phantom power does not fail the compile.
    xcheckPhantomPower (device, errorCode);
    return true;
}

bool XSchematicContainer::xcheckLimits (double mipsPeak, double hardLimit,
                                        const std::array<double, XNUM_MEMORIES>& memoryPeaks, int& errorCode,
                                        juce::String& errorText)
{
    // Above the hard limit the box merely informs: its answer is not used and the compile is
    // refused.
    if (mipsPeak > hardLimit)
    {
        XComponentPrompts::XshowWarningOkCancelBox (XgetMessageText (264) + sixDigits (mipsPeak) + "%\n\n"
                                                    + XgetMessageText (268));
        errorText = XgetMessageText (267);
        errorCode = 2;
        return false;
    }
    // With a hard limit of 130, a peak of 115 is put to the user; a yes leads on to the memory
    // check. Where the hard limit is itself 100 this question can't come up.
    if (mipsPeak > kRecommendedMips && ! XComponentPrompts::XshowQuestionYesNoBox (XgetMessageText (265)))
    {
        errorText = XgetMessageText (267);
        errorCode = 2;
        return false;
    }
    bool over = false;
    // Exactly 100 percent still passes.
    for (double peak : memoryPeaks)
        over = over || peak > 100.0;
    if (! over)
        return true;
    // Each piece after the first begins by closing the previous figure, giving "Data Mem A 45% :
    // Data Mem B 101.5" and so on; the last percent sign is added after the loop. The order must
    // match the memory indexes, and a further memory needs an entry, or its pointer would be null.
    static const char* const names[XNUM_MEMORIES] = { "Data Mem A ",        "% : Data Mem B ",        "% : Program Mem A ",
                                                      "% : Program Mem B ", "% : Instruction Mem A ", "% : Instruction Mem B ",
                                                      "% : External Mem " };
    juce::String text = XgetMessageText (266);
    for (int k = 0; k < XNUM_MEMORIES; ++k)
        text << names[k] << sixDigits (memoryPeaks[(size_t) k]);
    text << "%\n\n" << XgetMessageText (268);
    XComponentPrompts::XshowWarningOkCancelBox (text);
    errorText = XgetMessageText (267);
    errorCode = 2;
    return false;
}

void XSchematicContainer::xcheckPhantomPower (XBaseDevice* device, int& errorCode)
{
    // A negative value means there is no figure, and the XML writer then leaves the attribute out.
    xphantomUse = -1.0;
    auto* cardDevice = dynamic_cast<XDorvanBaseDevice*> (device);
    if (cardDevice == nullptr)
        return;
    auto* hardware = XgetHardwareComponent();
    const int switchesOn = hardware != nullptr ? hardware->XcountLimitParametersOn() : 0;
    const juce::uint16 budget = cardDevice->XgetMaxPhantom();
    const auto budgetText = sixDigits (budget * XPHANTOM_UNIT_MA);
    // Six switches on against a budget of 8 give 75 percent. With a budget of 0 the figure stays
    // at -1 and the test below returns without a warning.
    if (budget != 0)
        xphantomUse = switchesOn * 100.0 / budget;
    if (xphantomUse <= 100.0)
        return;
    // Overrides the code but not the result: the pre-compile still returns true.
    errorCode = 1;
    XComponentPrompts::XshowWarningOkCancelBox ("Device " + cardDevice->XgetName() + "\n" + XgetMessageText (495)
                                                + budgetText + "mA. " + XgetMessageText (496) + budgetText + "mA.");
}
