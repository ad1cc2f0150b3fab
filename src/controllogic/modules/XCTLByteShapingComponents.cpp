/*
 * Produces, cuts, joins and matches byte streams. The constant block writes stored streams, the
 * two extractors slice one input into several outputs, the combiner concatenates all inputs, and
 * the comparer finds the first constant equal to its input. Initialisation releases first and then
 * appends per-channel settings, so lists that belong together stay equally long. A parameter write
 * changes a setting and raises the required flag, and the next step acts on it and lowers it.
 * Steps, writes, set-up and release all hold the module lock.
 */
#include "controllogic/modules/XCTLByteShapingComponents.h"
#include "controllogic/modules/XCTLValueKinds.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLByteShapingComponents = XObjectFactory::XregisterClass<XCTLBCONST_CComponent> (XClassKey::XCTLBCONST_CComponent)
                            && XObjectFactory::XregisterClass<XCTLBEXTRA_CComponent> (XClassKey::XCTLBEXTRA_CComponent)
                            && XObjectFactory::XregisterClass<XCTLBEXVAR_CComponent> (XClassKey::XCTLBEXVAR_CComponent)
                            && XObjectFactory::XregisterClass<XCTLBCOMB__CComponent> (XClassKey::XCTLBCOMB__CComponent)
                            && XObjectFactory::XregisterClass<XCTLBIF____CComponent> (XClassKey::XCTLBIF____CComponent);
    using V = XCTLRuntimeValues;
    using XCTLValueKinds::XcopyValue;

    // count bytes of the block from the position; the caller keeps both inside it.
    juce::MemoryBlock slice (const juce::MemoryBlock& block, size_t from, size_t count)
    {
        // An empty block may have no data pointer, so no offset is formed for an empty slice.
        if (count == 0)
            return {};
        return juce::MemoryBlock (static_cast<const char*> (block.getData()) + from, count);
    }

    // Writes the stream to the output and reports it.
    void writeBytesCTLByteShapingComponents (V::XStep& step, int buffer, const juce::String& key, const juce::MemoryBlock& bytes)
    {
        step.Xemit (buffer, juce::var (bytes), key, V::XbytesText (bytes));
    }

    // Reads the single stream input of the extractors: null when it is not
    // valid or holds no stream; otherwise reports it when new.
    const juce::MemoryBlock* readExtractorInput (XCTLCompilableComponent& module, V::XStep& step,
                                                 juce::MemoryBlock& last, const juce::String& key, bool& isNew)
    {
        // The caller must start isNew at false, since it is left untouched when there is no
        // stream. The returned pointer refers to the step's value, not to the copy kept in last.
        const int in = V::XStep::XinputBuffer (module, 0);
        if (module.XgetNumberOfInputs() < 1 || ! step.XisValid (in))
            return nullptr;
        const auto* b = step.XbytesAt (in);
        if (b == nullptr)
            return nullptr;
        // Either sign is enough: an identical stream that was written again counts as new, and so
        // does a different one without the updated flag.
        isNew = step.XisUpdated (in) || ! V::XsameBytes (*b, last);
        if (isNew)
        {
            XcopyValue (last, *b);
            step.Xreport (key, V::XbytesText (*b));
        }
        return b;
    }

    int countOfCTLByteShapingComponents (int n) { return juce::jmax (0, n); }
}

// --- BCONST ------------------------------------------------------------------------------------------

XCTLBCONST_CComponent::~XCTLBCONST_CComponent()
{
    XreleaseProcessControl();
}

void XCTLBCONST_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = countOfCTLByteShapingComponents (XgetNumberOfOutputs());
    // Entries are appended, so without the release above a second initialisation would double the
    // channels.
    for (int i = 0; i < n; ++i)
        xconstants.push_back (V::XstoredBytes (*this, V::XREPORTED, i, 0));
    xkeys = V::XchannelKeys (*this, n, 0);
    xsetProcessRequired (true);
}

void XCTLBCONST_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xkeys.clear();
    xconstants.clear();
}

void XCTLBCONST_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const bool required = xprocessRequired.load();
    for (size_t i = 0; i < xconstants.size(); ++i)
    {
        const int out = V::XStep::XoutputBuffer (*this, (int) i);
        // A constant is written again only if a setting changed or its output is not valid. This
        // restores an output whose valid flag was dropped, without rewriting the others in each
        // step.
        if (out < 0 || (step.XisValid (out) && ! required))
            continue;
        writeBytesCTLByteShapingComponents (step, out, xkeys[i], xconstants[i]);
    }
    xsetProcessRequired (false);
}

void XCTLBCONST_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    // The channel indexes the list below, so it has to be a real channel.
    if (parameterId != 0 || ! V::XacceptsChannel (channel, (int) xconstants.size(), true))
        return;
    xconstants[channel] = V::XreadBytes (value);
    // The flag covers the whole module, so the next step writes all the constants again, not just
    // this one.
    xsetProcessRequired (true);
}

// --- BEXTRA ------------------------------------------------------------------------------------------

XCTLBEXTRA_CComponent::~XCTLBEXTRA_CComponent()
{
    XreleaseProcessControl();
}

void XCTLBEXTRA_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = countOfCTLByteShapingComponents (XgetNumberOfOutputs());
    for (int i = 0; i < n; ++i)
    {
        // The two settings are the first and last byte position of the channel's slice, kept as
        // entered; they are clamped only when applied.
        xfrom.push_back (V::XstoredInt (*this, V::XSETTING, i, 2));
        xto.push_back (V::XstoredInt (*this, V::XSETTING, i, 3));
    }
    xinKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xoutKeys = V::XchannelKeys (*this, n, 1);
    xsetProcessRequired (true);
}

void XCTLBEXTRA_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinKey = {};
    xoutKeys.clear();
    xfrom.clear();
    xto.clear();
    xlastInput.reset();
}

void XCTLBEXTRA_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    bool isNew = false;
    // A required step extracts again from the same stream, which is how a changed range reaches
    // the outputs without new input.
    if (const auto* b = readExtractorInput (*this, step, xlastInput, xinKey, isNew); b != nullptr
        && (isNew || xprocessRequired.load()))
    {
        const auto s = (juce::int64) b->getSize();
        for (size_t i = 0; i < xoutKeys.size(); ++i)
        {
            // Positions count from 0 and the last one is included. For 5 bytes, 1 to 3 gives 3 + 1
            // - 1 = 3 bytes, and 1 to 9 is cut to 5 - 1 = 4. A negative start becomes 0. The
            // 64-bit arithmetic lets differences go negative instead of wrapping.
            const juce::int64 f = juce::jmax<juce::int64> (0, xfrom[i]);
            const juce::int64 t = xto[i];
            juce::int64 c = 0;
            if (t >= f)
                c = t < s ? t + 1 - f : s - f;
            // A start past the end gives a count below 1, as 7 to 9 of 5 bytes gives 5 - 7 = -2,
            // and so an empty stream. This check keeps the casts to size_t and the slice inside
            // the block. The empty part is still written, so an output never keeps a slice of an
            // older input.
            const auto part = c < 1 ? juce::MemoryBlock() : slice (*b, (size_t) f, (size_t) c);
            const int out = V::XStep::XoutputBuffer (*this, (int) i);
            writeBytesCTLByteShapingComponents (step, out, xoutKeys[i], part);
        }
    }
    xsetProcessRequired (false);
}

void XCTLBEXTRA_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    // xfrom and xto have equal length, so checking against one covers both.
    if ((parameterId != 2 && parameterId != 3) || ! V::XacceptsChannel (channel, (int) xfrom.size(), true))
        return;
    (parameterId == 2 ? xfrom : xto)[channel] = V::XreadInt (value);
    xsetProcessRequired (true);
}

// --- BEXVAR ------------------------------------------------------------------------------------------

XCTLBEXVAR_CComponent::~XCTLBEXVAR_CComponent()
{
    XreleaseProcessControl();
}

void XCTLBEXVAR_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    const int n = countOfCTLByteShapingComponents (XgetNumberOfOutputs());
    for (int i = 0; i < n; ++i)
    {
        // The three settings say whether the field is of variable length, its fixed width, and its
        // terminator. Only the low byte of the terminator is kept, so 256 becomes 0 and -1 becomes
        // 255.
        xvariable.push_back (V::XstoredBool (*this, V::XSETTING, i, 2) ? 1 : 0);
        xwidths.push_back (V::XstoredInt (*this, V::XSETTING, i, 3));
        xterminators.push_back ((juce::uint8) (V::XstoredInt (*this, V::XSETTING, i, 4) & 0xff));
    }
    xinKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xoutKeys = V::XchannelKeys (*this, n, 1);
    xsetProcessRequired (true);
}

void XCTLBEXVAR_CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinKey = {};
    xoutKeys.clear();
    xvariable.clear();
    xwidths.clear();
    xterminators.clear();
    xlastInput.reset();
}

void XCTLBEXVAR_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    bool isNew = false;
    if (const auto* b = readExtractorInput (*this, step, xlastInput, xinKey, isNew); b != nullptr
        && (isNew || xprocessRequired.load()))
    {
        const size_t s = b->getSize();
        const auto* data = static_cast<const juce::uint8*> (b->getData());
        // The read position is carried from output to output, so each field starts where the
        // previous one ended, and changing one field moves all later ones. It never passes s.
        size_t p = 0;
        for (size_t i = 0; i < xoutKeys.size(); ++i)
        {
            size_t c = 0;
            if (xvariable[i] != 0)
            {
                // The field runs up to the terminator, or to the end of the stream if there is
                // none. The terminator is neither included nor skipped: in 41 42 2C 43 with
                // terminator 2C the field is 41 42, and the next field begins at 2C.
                size_t end = p;
                while (end < s && data[end] != xterminators[i])
                    ++end;
                c = end - p;
            }
            else if (xwidths[i] >= 1)
            {
                // The subtraction cannot wrap, because p is at most s. A width beyond the
                // remaining bytes is cut to them, and a width below 1 leaves the count at 0,
                // giving an empty field that moves nothing.
                c = juce::jmin ((size_t) xwidths[i], s - p);
            }
            const auto field = slice (*b, p, c);
            p += c;
            writeBytesCTLByteShapingComponents (step, V::XStep::XoutputBuffer (*this, (int) i), xoutKeys[i], field);
        }
    }
    xsetProcessRequired (false);
}

void XCTLBEXVAR_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    if (parameterId < 2 || parameterId > 4 || ! V::XacceptsChannel (channel, (int) xwidths.size(), true))
        return;
    const int number = V::XreadInt (value);
    // Only the number 1 selects variable length; any other number means fixed width.
    if (parameterId == 2)
        xvariable[channel] = number == 1 ? 1 : 0;
    else if (parameterId == 3)
        xwidths[channel] = number;
    else
        xterminators[channel] = (juce::uint8) (number & 0xff);
    xsetProcessRequired (true);
}

// --- BCOMB -------------------------------------------------------------------------------------------

XCTLBCOMB__CComponent::~XCTLBCOMB__CComponent()
{
    XreleaseProcessControl();
}

void XCTLBCOMB__CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    XclearInputs();
}

// Rebuilds the joined stream from all inputs in each step, but writes it only if every input is
// valid and at least one stream is new. The required flag alone does not cause a write.
void XCTLBCOMB__CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    bool allValid = true, anyNew = false;
    juce::MemoryBlock combined;
    for (size_t i = 0; i < xlastInputs.size(); ++i)
    {
        const int in = V::XStep::XinputBuffer (*this, (int) i);
        if (! step.XisValid (in))
        {
            // The loop goes on after an invalid input so that the remaining inputs are still
            // recorded and reported.
            allValid = false;
            continue;
        }
        const auto* b = step.XbytesAt (in);
        // A valid input without a byte stream adds nothing and does not hold back the output.
        if (b == nullptr)
            continue;
        if (step.XisUpdated (in) || ! V::XsameBytes (*b, xlastInputs[i]))
        {
            XcopyValue (xlastInputs[i], *b);
            step.Xreport (xinKeys[i], V::XbytesText (*b));
            anyNew = true;
        }
        // Parts join in input order: 01 02, an empty stream and 03 give 01 02 03.
        if (! b->isEmpty())
            combined.append (b->getData(), b->getSize());
    }
    if (allValid && anyNew)
        writeBytesCTLByteShapingComponents (step, V::XStep::XoutputBuffer (*this, 0), xoutKey, combined);
    xsetProcessRequired (false);
}

// --- BIF ---------------------------------------------------------------------------------------------

XCTLBIF____CComponent::~XCTLBIF____CComponent()
{
    XreleaseProcessControl();
}

void XCTLBIF____CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    const juce::ScopedLock lock (xmoduleLock);
    // Output 0 is "Condition #"; output j the state of channel j - 1.
    const int n = countOfCTLByteShapingComponents (XgetNumberOfOutputs() - 1);
    for (int i = 0; i < n; ++i)
        xconstants.push_back (V::XstoredBytes (*this, V::XSETTING, i, 3));
    xinKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xmatchedKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xstateKeys = V::XchannelKeys (*this, n, 2);
    xsetProcessRequired (true);
}

void XCTLBIF____CComponent::XreleaseProcessControl()
{
    const juce::ScopedLock lock (xmoduleLock);
    xinKey = xmatchedKey = {};
    xstateKeys.clear();
    xconstants.clear();
}

void XCTLBIF____CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    const juce::ScopedLock lock (xmoduleLock);
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    const int in = V::XStep::XinputBuffer (*this, 0);
    const auto* b = XgetNumberOfInputs() > 0 && step.XisValid (in) ? step.XbytesAt (in) : nullptr;
    // The key is empty after release, so a released block neither reports nor compares.
    if (b != nullptr && ! xinKey.isEmpty())
    {
        step.Xreport (xinKey, V::XbytesText (*b));
        if (step.XisUpdated (in) || xprocessRequired.load())
        {
            int matched = 0;
            // Counting from 1 makes j both the output number and the reported match, leaving 0 to
            // mean that no constant matched.
            for (size_t j = 1; j <= xconstants.size(); ++j)
            {
                // The first match wins, and later equal constants give false. With constants A, B,
                // B and input B, the states are false, true, false and the match is 2. Every state
                // is written each time, so an earlier true is cleared.
                const bool result = matched == 0 && V::XsameBytes (xconstants[j - 1], *b);
                if (result)
                    matched = (int) j;
                step.Xemit (V::XStep::XoutputBuffer (*this, (int) j), result, xstateKeys[j - 1], V::XlogicText (result));
            }
            step.Xemit (V::XStep::XoutputBuffer (*this, 0), (double) matched, xmatchedKey, V::XnumberText ((double) matched));
        }
    }
    xsetProcessRequired (false);
}

void XCTLBIF____CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    const juce::ScopedLock lock (xmoduleLock);
    const int n = (int) xconstants.size();
    // Parameters 0 to 2 only make the comparison run again; parameter 3 also replaces a constant
    // and so needs a real channel to index. Other ids leave the flag alone.
    if (parameterId <= 1)
    {
        if (! V::XacceptsChannel (channel, n, false))
            return;
    }
    else if (parameterId == 2 || parameterId == 3)
    {
        if (! V::XacceptsChannel (channel, n, true))
            return;
        if (parameterId == 3)
            xconstants[channel] = V::XreadBytes (value);
    }
    else
    {
        return;
    }
    xsetProcessRequired (true);
}
