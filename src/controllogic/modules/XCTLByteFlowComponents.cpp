/*
 * Holds, gates, merges and routes byte streams without altering them. In each block a step reads
 * streams from the value table, records and reports new ones, then decides which to write to an
 * output. Members are sized by initialisation and emptied by release, both under the module lock
 * that steps and parameter writes also take, so a step never sees half-built lists. The delay and
 * the queue keep their own copies across steps and ask to be run while any remain. The two
 * selectors share one routine for reading their selection.
 */
#include "controllogic/modules/XCTLByteFlowComponents.h"
#include "controllogic/modules/XCTLValueKinds.h"
#include "core/app/XClock.h"
#include "core/object/XObjectFactory.h"
#include <cmath>
#include <limits>

namespace
{
    // The && chain registers from left to right and stops at the first call that yields false.
    const bool registeredCTLByteFlowComponents = XObjectFactory::XregisterClass<XCTLBDELAY_CComponent> (XClassKey::XCTLBDELAY_CComponent)
                            && XObjectFactory::XregisterClass<XCTLBBUFFERCComponent> (XClassKey::XCTLBBUFFERCComponent)
                            && XObjectFactory::XregisterClass<XCTLBQUEUE_CComponent> (XClassKey::XCTLBQUEUE_CComponent)
                            && XObjectFactory::XregisterClass<XCTLBINSEL_CComponent> (XClassKey::XCTLBINSEL_CComponent)
                            && XObjectFactory::XregisterClass<XCTLBOUTSELCComponent> (XClassKey::XCTLBOUTSELCComponent);
    using V = XCTLRuntimeValues;
    using XCTLValueKinds::XcopyValue;

    void writeBytesCTLByteFlowComponents (V::XStep& step, int buffer, const juce::String& key, const juce::MemoryBlock& bytes)
    {
        step.Xemit (buffer, juce::var (bytes), key, V::XbytesText (bytes));
    }

    // Used where a stream must outlive the step, since the pointer from the step refers to a value
    // owned elsewhere.
    juce::MemoryBlock copyOf (const juce::MemoryBlock& bytes)
    {
        juce::MemoryBlock copy;
        XcopyValue (copy, bytes);
        return copy;
    }

    // A stream that differs from the last one becomes the last one and is reported.
    void noteInput (V::XStep& step, const juce::MemoryBlock& b, juce::MemoryBlock& last, const juce::String& key)
    {
        // Only the content decides, not the updated flag, so a resent identical stream is not
        // reported. The last stream starts empty after initialisation, so a first empty stream
        // goes unreported too.
        if (V::XsameBytes (b, last))
            return;
        XcopyValue (last, b);
        step.Xreport (key, V::XbytesText (b));
    }

    // Adds the delay but clamps at the ends of the 64-bit range instead of overflowing. The limits
    // are tested by subtraction, which cannot overflow itself. With now 1000, a delay of 250 gives
    // 1250, and -50 gives 950, which is already due.
    juce::int64 dueTimeCTLByteFlowComponents (juce::int64 now, int delay)
    {
        constexpr auto top = std::numeric_limits<juce::int64>::max();
        constexpr auto bottom = std::numeric_limits<juce::int64>::min();
        if (delay > 0 && now > top - delay)
            return top;
        if (delay < 0 && now < bottom - delay)
            return bottom;
        return now + delay;
    }

    // Keeps a count usable as a size: a block without inputs computes 0 - 1 = -1 and gets 0
    // channels.
    int countOfCTLByteFlowComponents (int n) { return juce::jmax (0, n); }

    // The selection input of a selector: whether it was read, its unsigned
    // form, and whether that differs from the stored one (which it then replaces).
    struct Selection
    {
        bool read = false;
        juce::uint32 s = 0;
        bool changed = false;
    };

    // Reads input 0 for both selectors. If it is absent or not valid, read stays false and the
    // stored selection is left alone, so losing the signal does not count as a change.
    Selection readSelection (XCTLCompilableComponent& module, V::XStep& step, double& stored, const juce::String& key)
    {
        Selection selection;
        const int in = V::XStep::XinputBuffer (module, 0);
        if (module.XgetNumberOfInputs() < 1 || ! step.XisValid (in))
            return selection;
        const double x = step.XnumberAt (in);
        selection.read = true;
        selection.s = XCTLBINSEL_CComponent::XselectionOf (x);
        // The unsigned forms are compared, not the raw numbers: going from 2.0 to 2.7 still means
        // channel 2 and is no change, while 2.7 to 3.0 is one.
        if (selection.s != XCTLBINSEL_CComponent::XselectionOf (stored))
        {
            stored = x;
            step.Xreport (key, V::XintegerText (selection.s));
            selection.changed = true;
        }
        return selection;
    }
}

// --- BDELAY ------------------------------------------------------------------------------------------

XCTLBDELAY_CComponent::~XCTLBDELAY_CComponent()
{
    XreleaseProcessControl();
}

void XCTLBDELAY_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    // The last streams, pending lists and both key lists all get this one size; the step indexes
    // them all by the size of xpending.
    const int n = countOfCTLByteFlowComponents (XgetNumberOfInputs());
    xdelay = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 2);
    xlastInputs.resize ((size_t) n);
    xpending.resize ((size_t) n);
    xinKeys = V::XchannelKeys (*this, n, 0);
    xoutKeys = V::XchannelKeys (*this, n, 1);
    xsetProcessRequired (true);
}

void XCTLBDELAY_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinKeys.clear();
    xoutKeys.clear();
    xlastInputs.clear();
    xpending.clear();
    xdelay = 0;
}

// An entry can fall due in a step where no input changes, so pending entries alone must keep the
// module running. The inner scope gives up the lock before the base class is asked.
bool XCTLBDELAY_CComponent::XisProcessRequired (const FlagTable& updated)
{
    {
        const juce::ScopedLock lock (xmoduleLock);
        for (const auto& list : xpending)
            if (! list.empty())
                return true;
    }
    return XCTLCompilableComponent::XisProcessRequired (updated);
}

void XCTLBDELAY_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    // Taken once for the whole step, so all channels see the same flag and, with now below, the
    // same time.
    const bool required = xprocessRequired.load();
    const juce::int64 now = XClock::XgetCurrentTime().toMilliseconds();
    for (size_t i = 0; i < xpending.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i);
        const auto* b = step.XisValid (in) ? step.XbytesAt (in) : nullptr;
        if (b != nullptr)
        {
            noteInput (step, *b, xlastInputs[i], xinKeys[i]);
            // Queueing follows the updated flag, not the content, so an identical stream written
            // again is delayed and sent again. A required step, as after initialisation or a
            // parameter write, also queues whatever valid stream is on the input.
            if (required || step.XisUpdated (in))
                xpending[i].push_back ({ dueTimeCTLByteFlowComponents (now, xdelay), copyOf (*b) });
        }
        auto& list = xpending[i];
        // The whole list is searched because a changed delay can put an earlier due time behind a
        // later one. An entry queued at 0 with delay 5000 is due at 5000; one queued at 1000 after
        // the delay became 100 is due at 1100 and leaves first. With delay 0, a stream can leave
        // in the step in which it arrived.
        for (auto entry = list.begin(); entry != list.end(); ++entry)
        {
            if (entry->due > now)
                continue;
            // The write comes before the erase, which destroys the entry's bytes.
            writeBytesCTLByteFlowComponents (step, V::XStep::XoutputBuffer (*this, (int) i), xoutKeys[i], entry->bytes);
            // Erasing invalidates the deque's iterators, so the loop must end here; this also
            // holds each channel to one stream per step.
            list.erase (entry);
            break;
        }
    }
    // Clearing the flag does not strand waiting entries, as XisProcessRequired looks at the lists
    // itself.
    xsetProcessRequired (false);
}

void XCTLBDELAY_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (parameterId != 2 || ! V::XacceptsChannel (channel, (int) xpending.size(), false))
        return;
    // Entries already waiting keep the due time computed from the old delay.
    xdelay = V::XreadInt (value);
    xsetProcessRequired (true);
}

// --- BBUFFER -----------------------------------------------------------------------------------------

XCTLBBUFFERCComponent::~XCTLBBUFFERCComponent()
{
    XreleaseProcessControl();
}

void XCTLBBUFFERCComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    // Input 0 is the enable, so there is one stream channel fewer than inputs; channel k reads
    // input k + 1 and writes output k.
    const int n = countOfCTLByteFlowComponents (XgetNumberOfInputs() - 1);
    xenable = V::XstoredInt (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0) == 1;
    xlevel = V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, 3) == 1;
    xlastInputs.resize ((size_t) n);
    xenableKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xinKeys = V::XchannelKeys (*this, n, 1);
    xoutKeys = V::XchannelKeys (*this, n, 2);
    xsetProcessRequired (true);
}

void XCTLBBUFFERCComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xenableKey = {};
    xinKeys.clear();
    xoutKeys.clear();
    xlastInputs.clear();
    xenable = xlevel = false;
}

void XCTLBBUFFERCComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const int control = V::XStep::XinputBuffer (*this, 0);
    const bool controlValid = XgetNumberOfInputs() > 0 && step.XisValid (control);
    // An enable that is missing or not valid counts as false and is reported as such if it was
    // true before.
    const bool enable = controlValid && step.XlogicAt (control);
    // The key is empty once the block is released, which keeps a step after release from
    // reporting.
    if (enable != xenable && ! xenableKey.isEmpty())
    {
        xenable = enable;
        step.Xreport (xenableKey, V::XlogicText (enable));
    }
    // The edge mode looks at the updated flag, not at a change from xenable, so writing true again
    // over true opens the gate for another step.
    const bool pass = controlValid && enable && (xlevel || step.XisUpdated (control));
    for (size_t k = 0; k < xlastInputs.size(); ++k)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) k + 1);
        const auto* b = step.XisValid (in) ? step.XbytesAt (in) : nullptr;
        if (b == nullptr)
            continue;
        // Inputs are recorded and reported even while the gate is closed. Nothing is saved up for
        // later: an open gate passes the stream on the wire in that step, updated or not.
        noteInput (step, *b, xlastInputs[k], xinKeys[k]);
        if (pass)
            writeBytesCTLByteFlowComponents (step, V::XStep::XoutputBuffer (*this, (int) k), xoutKeys[k], *b);
    }
    xsetProcessRequired (false);
}

void XCTLBBUFFERCComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (parameterId != 3 || ! V::XacceptsChannel (channel, (int) xlastInputs.size(), false))
        return;
    xlevel = V::XreadBool (value);
    xsetProcessRequired (true);
}

// --- BQUEUE ------------------------------------------------------------------------------------------

XCTLBQUEUE_CComponent::~XCTLBQUEUE_CComponent()
{
    XreleaseProcessControl();
}

// The base class's initialisation calls this override, which is how re-initialising also drops
// queued streams.
void XCTLBQUEUE_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    XclearInputs();
    xqueue.clear();
}

bool XCTLBQUEUE_CComponent::XisProcessRequired (const FlagTable& updated)
{
    {
        const juce::ScopedLock lock (xmoduleLock);
        // A backlog must drain even when no input changes.
        if (! xqueue.empty())
            return true;
    }
    return XCTLCompilableComponent::XisProcessRequired (updated);
}

void XCTLBQUEUE_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    for (size_t i = 0; i < xlastInputs.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i);
        const auto* b = step.XisValid (in) ? step.XbytesAt (in) : nullptr;
        // A stream is new if its input was updated or its content differs from the last one. So an
        // identical stream written again queues again, while one that merely stays on the wire
        // does not.
        if (b == nullptr || (! step.XisUpdated (in) && V::XsameBytes (*b, xlastInputs[i])))
            continue;
        XcopyValue (xlastInputs[i], *b);
        step.Xreport (xinKeys[i], V::XbytesText (*b));
        xqueue.push_back (copyOf (*b));
    }
    // One stream leaves per step, possibly one that joined just now. If A, B and C arrive together
    // on three inputs, A leaves in this step, B in the next and C in the third.
    if (! xqueue.empty())
    {
        // The front is passed by reference, so it has to be written before it is popped.
        writeBytesCTLByteFlowComponents (step, V::XStep::XoutputBuffer (*this, 0), xoutKey, xqueue.front());
        xqueue.pop_front();
    }
    xsetProcessRequired (false);
}

// --- BINSEL ------------------------------------------------------------------------------------------

juce::uint32 XCTLBINSEL_CComponent::XselectionOf (double x)
{
    // The range is tested before the cast because converting an out-of-range double to an unsigned
    // integer is undefined. So 2.9 gives 2 and -0.4 gives 0, while NaN fails both tests and falls
    // through to the maximum, which no real channel count reaches.
    if (x >= 0.0 && x < 4294967296.0)
        return (juce::uint32) x;
    if (x > -1.0 && x < 0.0)
        return 0;
    return std::numeric_limits<juce::uint32>::max();
}

XCTLBINSEL_CComponent::~XCTLBINSEL_CComponent()
{
    XreleaseProcessControl();
}

void XCTLBINSEL_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = countOfCTLByteFlowComponents (XgetNumberOfInputs() - 1);
    xlastInputs.resize ((size_t) n);
    xselectKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xinKeys = V::XchannelKeys (*this, n, 1);
    xoutKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 2);
    xsetProcessRequired (true);
}

void XCTLBINSEL_CComponent::XreleaseProcessControl()
{
    // The selection stays.
    const juce::ScopedLock lock (xmoduleLock);
    xselectKey = xoutKey = {};
    xinKeys.clear();
    xlastInputs.clear();
}

void XCTLBINSEL_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    // An empty key marks a block that is not set up; the step leaves without touching the required
    // flag.
    if (xselectKey.isEmpty())
        return;
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const auto selection = readSelection (*this, step, xselect, xselectKey);
    // Every input is recorded, not just the chosen one, and this must come before the output is
    // written, which takes its stream from xlastInputs.
    for (size_t k = 0; k < xlastInputs.size(); ++k)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) k + 1);
        if (const auto* b = step.XisValid (in) ? step.XbytesAt (in) : nullptr)
            noteInput (step, *b, xlastInputs[k], xinKeys[k]);
    }
    // A selection that could not be read is treated as 0, so the stored one is not used as a
    // substitute.
    const auto s = selection.read ? selection.s : 0u;
    if (s < 1 || s > xlastInputs.size())
        return;   // nothing selected: the module stays required
    // Input 0 carries the selection, so selection s is input s directly, while its kept stream
    // sits at s - 1. Selection 2 reads input 2 and xlastInputs[1].
    const int chosen = V::XStep::XinputBuffer (*this, (int) s);
    if (! step.XisValid (chosen))
        return;
    // The kept copy is written. If the chosen input is valid but holds no byte stream, that is the
    // last stream it delivered.
    if (selection.changed || step.XisUpdated (chosen))
        writeBytesCTLByteFlowComponents (step, V::XStep::XoutputBuffer (*this, 0), xoutKey, xlastInputs[s - 1]);
    xsetProcessRequired (false);
}

void XCTLBINSEL_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8,
                                                       const juce::String&)
{
    const juce::ScopedLock lock (xmoduleLock);
    // The written value is ignored; an accepted write only makes the module run again.
    if (V::XacceptsChannel (channel, (int) xlastInputs.size(), false))
        xsetProcessRequired (true);
}

// --- BOUTSEL -----------------------------------------------------------------------------------------

XCTLBOUTSELCComponent::~XCTLBOUTSELCComponent()
{
    XreleaseProcessControl();
}

void XCTLBOUTSELCComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    // Here the channels are the outputs, as the inputs are just the selection and one stream.
    const int n = countOfCTLByteFlowComponents (XgetNumberOfOutputs());
    xselectKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xinKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xoutKeys = V::XchannelKeys (*this, n, 2);
    xsetProcessRequired (true);
}

void XCTLBOUTSELCComponent::XreleaseProcessControl()
{
    // The selection stays.
    const juce::ScopedLock lock (xmoduleLock);
    xselectKey = xinKey = {};
    xoutKeys.clear();
    // Forgetting the last stream makes the next non-empty one count as new and be reported again.
    xlastInput.reset();
}

void XCTLBOUTSELCComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (xselectKey.isEmpty())
        return;
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const auto selection = readSelection (*this, step, xselect, xselectKey);
    const int in = V::XStep::XinputBuffer (*this, 1);
    const auto* b = XgetNumberOfInputs() > 1 && step.XisValid (in) ? step.XbytesAt (in) : nullptr;
    if (b != nullptr)
        noteInput (step, *b, xlastInput, xinKey);
    const auto s = selection.read ? selection.s : 0u;
    if (s < 1 || s > xoutKeys.size())
        return;   // nothing selected: the module stays required
    // Outputs have no leading extra entry, so selection 2 writes output 1. With no stream to pass,
    // nothing is written, yet the flag below is still cleared.
    if (b != nullptr && (selection.changed || step.XisUpdated (in)))
        writeBytesCTLByteFlowComponents (step, V::XStep::XoutputBuffer (*this, (int) s - 1), xoutKeys[s - 1], *b);
    xsetProcessRequired (false);
}

void XCTLBOUTSELCComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8,
                                                       const juce::String&)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (V::XacceptsChannel (channel, (int) xoutKeys.size(), false))
        xsetProcessRequired (true);
}
