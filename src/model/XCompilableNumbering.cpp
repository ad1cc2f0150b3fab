// Numbering (XcompileObject) and release (XreleaseIOBuffers) of compilable
// modules. Both walks follow the links from module to module, downstream for
// numbering and upstream for release; a schematic chain can be thousands of
// modules long, so the walks keep their own stack of modules instead of
// recursing. The order in which modules are visited, and every effect, is the
// same as the plain recursive form: a module's outputs in index order, each
// output's links in order, depth first. The release walk leaves out the
// inputs of a module it found with nothing left to hand back upstream the
// last time it walked them, while none of them changed since (walking them
// again would change nothing): placing a module otherwise walks two levels
// upstream again for every module it reads from.
// Whether every reader of an output point was placed is the point's count of
// readers still holding its buffer (XCompilableIO::XgetHoldingReaders), which
// the links keep as they are released, so handing a buffer back reads no link.
#include "model/XCompilableComponent.h"
#include "core/util/XUtility.h"
#include "model/XCompilableIO.h"
#include "model/XCompilableLink.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    void logErrorCompilableNumbering (const char* text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // The point at an index of a side when it is a connected compilable
    // point, else null (XCompilableComponent::xconnectedInput and Output).
    inline XCompilableIO* connectedPoint (const juce::Array<XIO*>& points, int index)
    {
        if (! juce::isPositiveAndBelow (index, points.size()))
            return nullptr;
        auto* point = xasPoint (points.getUnchecked (index));
        return point != nullptr && point->XisConnected() ? point : nullptr;
    }

    // The stacks of the walks, kept per thread from one walk to the next so
    // that a compile does not allocate them for every module it places. A
    // walk borrows one for its duration; a walk started inside another (a
    // module kind's own numbering or release) borrows another.
    template <class Storage>
    class BorrowedStorage
    {
    public:
        BorrowedStorage()
        {
            auto& spare = spares();
            if (spare.empty())
            {
                storage = std::make_unique<Storage>();
            }
            else
            {
                storage = std::move (spare.back());
                spare.pop_back();
            }
        }

        ~BorrowedStorage()
        {
            storage->clear();
            spares().push_back (std::move (storage));
        }

        BorrowedStorage (const BorrowedStorage&) = delete;
        BorrowedStorage& operator= (const BorrowedStorage&) = delete;

        Storage* operator->() const { return storage.get(); }

    private:
        static std::vector<std::unique_ptr<Storage>>& spares()
        {
            thread_local std::vector<std::unique_ptr<Storage>> list;
            return list;
        }

        std::unique_ptr<Storage> storage;
    };
}

class XCompilableNumberingWalk
{
public:
    static bool run (XCompilableComponent& first)
    {
        bool result = false;
        if (! enter (first, result))
            return result;

        BorrowedStorage<Storage> storage;
        auto& stack = storage->stack;
        auto& visited = storage->visited;
        stack.push_back (Frame { &first, 0 });
        while (! stack.empty())
        {
            auto& frame = stack.back();
            bool finished = false;
            XCompilableComponent* next = step (frame, visited, finished);
            if (finished)
            {
                const bool compiled = frame.module->xcompiled;
                visited.resize (frame.visitedStart);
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
                stack.push_back (Frame { next, visited.size() });
            else
                stack.back().childAnswered (answer);
        }
        return result;
    }

private:
    struct Frame
    {
        XCompilableComponent* module = nullptr;
        // The destination ids this module's walk has asked, from here to the
        // end of the walk's visited list.
        size_t visitedStart = 0;
        int outputIndex = 0;
        XCompilableIO* point = nullptr;     // the output point whose links are walked
        int linkIndex = 0;

        void childAnswered (bool compiled)
        {
            if (! compiled && point != nullptr)
                point->XsetDestinationsCompiled (false);
        }
    };

    struct Storage
    {
        std::vector<Frame> stack;
        std::vector<juce::uint16> visited;

        void clear()
        {
            stack.clear();
            visited.clear();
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
                auto* point = connectedPoint (m.xinputPoints, i);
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
            if (auto* point = connectedPoint (m.xoutputPoints, i))
                point->XsetOutputHopCount (m.xmoduleHopCount);
        m.xcompiled = true;
        return true;
    }

    // The next destination module to compile, or null when this step only
    // moved on; finished once every output point was walked.
    static XCompilableComponent* step (Frame& frame, std::vector<juce::uint16>& visited, bool& finished)
    {
        auto& m = *frame.module;
        if (frame.point == nullptr)
        {
            if (frame.outputIndex >= m.xnumOutputs)
            {
                finished = true;
                return nullptr;
            }
            auto* point = connectedPoint (m.xoutputPoints, frame.outputIndex);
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
        const auto asked = visited.begin() + (std::ptrdiff_t) frame.visitedStart;
        if (std::find (asked, visited.end(), id) != visited.end())
            return nullptr;
        visited.push_back (id);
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
        if (! enter (first) || settled (first))
            return;
        BorrowedStorage<Storage> storage;
        auto& stack = storage->stack;
        stack.push_back (Frame { &first });
        while (! stack.empty())
        {
            auto& frame = stack.back();
            auto& m = *frame.module;
            if (frame.inputIndex >= m.xnumInputs)
            {
                // Every input was as this walk leaves it, and nothing upstream
                // had anything to hand back: walking them again changes
                // nothing until one of them changes.
                if (frame.changedNothing)
                    m.xsettledInputs = XIO::XgetConnectionChangeCount();
                stack.pop_back();
                continue;
            }
            auto* point = connectedPoint (m.xinputPoints, frame.inputIndex++);
            if (point == nullptr)
                continue;
            const bool pointWasReleased = point->XisIOBufferReleased();
            point->XsetIOBufferReleased();
            XCompilableComponent* next = nullptr;
            if (point->XgetDirection() != XIO::XINPUT)
            {
                frame.changedNothing = false;
                next = &m;
            }
            else
            {
                auto* link = xasLink (point->XgetInputLink());
                if (link == nullptr)
                {
                    frame.changedNothing = frame.changedNothing && pointWasReleased;
                    continue;
                }
                frame.changedNothing = frame.changedNothing && pointWasReleased && link->XisReleased();
                link->XsetReleased();
                next = link->XgetCompilableSource();
            }
            if (next == nullptr)
                continue;
            if (! next->xusesBaseRelease())
            {
                frame.changedNothing = false;
                next->XreleaseIOBuffers();
            }
            else if (enter (*next))
            {
                frame.changedNothing = false;
                if (! settled (*next))
                    stack.push_back (Frame { next });
            }
        }
    }

private:
    struct Frame
    {
        XCompilableComponent* module = nullptr;
        int inputIndex = 0;
        // No input walked so far changed anything or led anywhere.
        bool changedNothing = true;
    };

    struct Storage
    {
        std::vector<Frame> stack;

        void clear() { stack.clear(); }
    };

    // Whether walking the module's inputs is known to change nothing.
    static bool settled (const XCompilableComponent& m)
    {
        return m.xsettledInputs != 0 && m.xsettledInputs == XIO::XgetConnectionChangeCount();
    }

    // Steps 1 and 2; true when the module's inputs are to be walked.
    static bool enter (XCompilableComponent& m)
    {
        if (m.xbuffersReleased)
            return false;
        m.xbuffersReleased = true;
        for (int i = 0; i < m.xnumOutputs; ++i)
        {
            auto* point = connectedPoint (m.xoutputPoints, i);
            if (point == nullptr || point->XisIOBufferReleased())
                continue;
            if (point->XgetDirection() != XIO::XOUTPUT)
            {
                logErrorCompilableNumbering ("XCompilableIO::XisAllOutputLinkReleased: Invalid IO point behaviour!");
            }
            else if (point->XgetHoldingReaders() != 0)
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
