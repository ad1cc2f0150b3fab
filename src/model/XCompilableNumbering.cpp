// Numbering (XcompileObject) and release (XreleaseIOBuffers) of compilable
// modules. Both walks follow the links from module to module, downstream for
// numbering and upstream for release; a schematic chain can be thousands of
// modules long, so the walks keep their own stack of modules instead of
// recursing. The order in which modules are visited, and every effect, is the
// same as the plain recursive form: a module's outputs in index order, each
// output's links in order, depth first.
#include "model/XCompilableComponent.h"
#include "core/util/XUtility.h"
#include "model/XCompilableIO.h"
#include "model/XCompilableLink.h"
#include <vector>

namespace
{
    void logErrorCompilableNumbering (const char* text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

class XCompilableNumberingWalk
{
public:
    static bool run (XCompilableComponent& first)
    {
        bool result = false;
        if (! enter (first, result))
            return result;

        std::vector<Frame> stack;
        stack.push_back (Frame { &first });
        while (! stack.empty())
        {
            auto& frame = stack.back();
            bool finished = false;
            XCompilableComponent* next = step (frame, finished);
            if (finished)
            {
                const bool compiled = frame.module->xcompiled;
                stack.pop_back();
                if (stack.empty())
                    return compiled;
                stack.back().childAnswered (compiled);
                continue;
            }
            if (next == nullptr)
                continue;
            bool answer = false;
            if (! next->xusesBaseNumbering())
                stack.back().childAnswered (next->XcompileObject());
            else if (enter (*next, answer))
                stack.push_back (Frame { next });
            else
                stack.back().childAnswered (answer);
        }
        return result;
    }

private:
    struct Frame
    {
        XCompilableComponent* module = nullptr;
        juce::Array<juce::uint16> visited {};
        int outputIndex = 0;
        XCompilableIO* point = nullptr;     // the output point whose links are walked
        int linkIndex = 0;

        void childAnswered (bool compiled)
        {
            if (! compiled && point != nullptr)
                point->XsetDestinationsCompiled (false);
        }
    };

    // Steps 1 to 5 and the start of 6. False with the answer when the module
    // is done without walking downstream; true when its outputs are to be walked.
    static bool enter (XCompilableComponent& m, bool& answer)
    {
        if (m.xcompiled)
        {
            answer = true;
            return false;
        }
        if (m.XisSignalSource())
        {
            m.xinputsKnown = true;
            m.xlargestInputHopCount = 0;
        }
        else if (! m.xinputsKnown)
        {
            m.xinputsKnown = true;
            m.xlargestInputHopCount = 0;
            for (int i = 0; i < m.xnumInputs; ++i)
            {
                auto* point = m.xconnectedInput (i);
                if (point == nullptr)
                    continue;
                if (point->XgetDirection() != XIO::XINPUT)
                {
                    logErrorCompilableNumbering ("XCompilableIO::XgetInputHopCount: Invalid IO point behaviour!");
                    m.xinputsKnown = false;
                    answer = false;
                    return false;
                }
                const int hop = point->XgetHopCount();
                if (hop < 0)
                {
                    m.xinputsKnown = false;
                    answer = false;
                    return false;
                }
                m.xlargestInputHopCount = juce::jmax (m.xlargestInputHopCount, hop);
            }
        }
        m.xmoduleHopCount = m.xlargestInputHopCount + 1;
        for (int i = 0; i < m.xnumOutputs; ++i)
            if (auto* point = m.xconnectedOutput (i))
                point->XsetOutputHopCount (m.xmoduleHopCount);
        m.xcompiled = true;
        return true;
    }

    // The next destination module to compile, or null when this step only
    // moved on; finished once every output point was walked.
    static XCompilableComponent* step (Frame& frame, bool& finished)
    {
        auto& m = *frame.module;
        if (frame.point == nullptr)
        {
            if (frame.outputIndex >= m.xnumOutputs)
            {
                finished = true;
                return nullptr;
            }
            auto* point = m.xconnectedOutput (frame.outputIndex);
            if (point == nullptr || point->XareDestinationsCompiled())
            {
                ++frame.outputIndex;
                return nullptr;
            }
            point->XsetDestinationsCompiled (true);
            frame.point = point;
            frame.linkIndex = 0;
            return nullptr;
        }

        const auto& links = frame.point->XgetOutputLinks();
        if (frame.linkIndex >= links.size())
        {
            if (! frame.point->XareDestinationsCompiled())
                m.xcompiled = false;
            frame.point = nullptr;
            ++frame.outputIndex;
            return nullptr;
        }
        auto* link = xasLink (links.getUnchecked (frame.linkIndex++));
        if (link == nullptr)
            return nullptr;
        const auto id = link->XgetDestinationID();
        if (frame.visited.contains (id))
            return nullptr;
        frame.visited.add (id);
        auto* destination = link->XgetCompilableDestination();
        if (destination == nullptr)
        {
            logErrorCompilableNumbering ("XCompilableLink::XcompileDestinationObject: Non compilable destionation object");
            return nullptr;
        }
        return destination;
    }
};

class XCompilableReleaseWalk
{
public:
    static void run (XCompilableComponent& first)
    {
        if (! enter (first))
            return;
        std::vector<Frame> stack;
        stack.push_back (Frame { &first });
        while (! stack.empty())
        {
            auto& frame = stack.back();
            auto& m = *frame.module;
            if (frame.inputIndex >= m.xnumInputs)
            {
                stack.pop_back();
                continue;
            }
            auto* point = m.xconnectedInput (frame.inputIndex++);
            if (point == nullptr)
                continue;
            point->XsetIOBufferReleased();
            XCompilableComponent* next = nullptr;
            if (point->XgetDirection() != XIO::XINPUT)
            {
                next = &m;
            }
            else
            {
                auto* link = xasLink (point->XgetInputLink());
                if (link == nullptr)
                    continue;
                link->XsetReleased();
                next = link->XgetCompilableSource();
            }
            if (next == nullptr)
                continue;
            if (! next->xusesBaseRelease())
                next->XreleaseIOBuffers();
            else if (enter (*next))
                stack.push_back (Frame { next });
        }
    }

private:
    struct Frame
    {
        XCompilableComponent* module = nullptr;
        int inputIndex = 0;
    };

    // Steps 1 and 2; true when the module's inputs are to be walked.
    static bool enter (XCompilableComponent& m)
    {
        if (m.xbuffersReleased)
            return false;
        m.xbuffersReleased = true;
        for (int i = 0; i < m.xnumOutputs; ++i)
        {
            auto* point = m.xconnectedOutput (i);
            if (point == nullptr || point->XisIOBufferReleased())
                continue;
            if (point->XgetDirection() != XIO::XOUTPUT)
            {
                logErrorCompilableNumbering ("XCompilableIO::XisAllOutputLinkReleased: Invalid IO point behaviour!");
            }
            else if (! point->XisAllOutputLinkReleased())
            {
                m.xbuffersReleased = false;
                continue;
            }
            m.XreleaseIOBuffer (point->XgetPointType(), point->XgetIOBuffer());
            point->XsetIOBufferReleased();
        }
        return true;
    }
};

bool XCompilableComponent::XcompileObject()
{
    return XCompilableNumberingWalk::run (*this);
}

void XCompilableComponent::XreleaseIOBuffers()
{
    XCompilableReleaseWalk::run (*this);
}
