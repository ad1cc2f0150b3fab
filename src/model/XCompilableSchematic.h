#pragma once
#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

class XCompilableComponent;
class XCompilableIO;
class XCompilableLink;
class XIO;
class XLink;

// The numbering and buffer passes of one compile over a whole schematic.
//
// The per-module passes (XCompilableComponent::XcompileObject and
// XassignIOBuffer) find their way from module to module through the heap
// objects again and again: every module is entered from each of its sources
// (most entries fail while another input is not numbered), every link is
// visited by the hop step, the buffer step and the release walks, and the
// release walk steps upstream from every module placed. This takes the
// modules of a schematic once, at the start of a compile, into compact
// arrays: dense module and point indices, the point ranges of each module
// and each link's source point, destination module and destination input.
// The passes then run over those arrays and write their results back to the
// modules, points and links once, leaving them exactly as the per-module
// passes would (hop counts, buffer ids, the compile flags, the released
// states and the counts of readers still holding each buffer). Every
// allocator call is made by the same module, with the same arguments, in the
// same order as the per-module passes make it, so the ids are the same.
//
// The arrays are kept from one compile to the next (per thread, with the
// list they were gathered from). A compile of the same list reads the
// modules, points and links as a gather does, but compares what it reads
// with the arrays instead of writing them: every value the passes depend on
// (the module kinds' answers, the points and their direction, connection,
// type and input link, each output's links in order with their source,
// destination module, id and index, and the compile state the initialisation
// left). When all is the same, the links resolved, the hop counts of the
// numbering and the checked order of the last compile are the same too and
// are taken as they are; the buffer pass runs again (the allocators answer
// anew). At the first difference the arrays are gathered anew from the start
// of the list. Nothing else is trusted: a module's place in the list is
// believed only where the list has it there.
//
// A schematic the arrays do not model is compiled by the per-module passes
// instead (decided when the object is made, from what is there at that
// moment):
// - a module kind with its own numbering or release (xusesBaseNumbering or
//   xusesBaseRelease false: the feedback module);
// - a point or link that is not a compilable one, a point count that is not
//   the module's, an input point that is not an input or an output point
//   that is not an output;
// - a link whose end is not a module of the list, whose destination input
//   is not a connected point reading from that link, or an unconnected
//   point with output links (the per-module passes log such links);
// - a connected input not fed by a link from a module of the list;
// - a module listed twice;
// - modules, points or links not as the compile initialisation leaves them
//   (an initialisation that failed part way);
// - for the buffers, an order that places a module before one of its sources.
//
// Use, after (or, with the second constructor, together with) the compile
// initialisation of every module:
//     XCompilableSchematic compile (modules);
//     compile.XnumberModules();            // hop counts, as XcompileObject
//     ... (the caller may then change module hop counts) ...
//     compile.XassignBuffers (order, largestAudio, largestLogic);
//
// Used on the message thread only, within one compile; the modules, points
// and links must not change between the construction and the last pass.
class XCompilableSchematic
{
public:
    explicit XCompilableSchematic (std::vector<XCompilableComponent*> modules);
    ~XCompilableSchematic();
    XCompilableSchematic (const XCompilableSchematic&) = delete;
    XCompilableSchematic& operator= (const XCompilableSchematic&) = delete;
    template <class Module>
    explicit XCompilableSchematic (const juce::Array<Module*>& modules)
        : XCompilableSchematic (std::vector<XCompilableComponent*> (modules.begin(), modules.end()))
    {
    }
    // The same, calling the compile initialisation on each module first
    // (initialise (module), in list order): each module is gathered right
    // after its initialisation, while its points are at hand.
    template <class List, class Initialise>
    XCompilableSchematic (const List& list, Initialise&& initialise)
        : XCompilableSchematic (std::vector<XCompilableComponent*> (list.begin(), list.end()), false)
    {
        int i = 0;
        for (auto* module : list)
        {
            prefetchAhead (i);
            initialise (*module);
            gatherModule (i++);
        }
        finishGather();
    }

    // Whether the arrays model the schematic (else every pass is the per-module one).
    bool XisModelled() const { return modelled; }

    // XcompileObject on every signal source and every module without a
    // connected input, in list order.
    void XnumberModules();
    // For each module of the order in turn: ready for assignment, then
    // XassignIOBuffer at its own hop count.
    void XassignBuffers (const std::vector<XCompilableComponent*>& order, juce::uint16& largestAudioId,
                         juce::uint16& largestLogicId);

    // A scope in which every schematic compile of this thread takes the
    // per-module passes (to compare the two).
    class XScopedPerModulePasses
    {
    public:
        XScopedPerModulePasses();
        ~XScopedPerModulePasses();
        XScopedPerModulePasses (const XScopedPerModulePasses&) = delete;
        XScopedPerModulePasses& operator= (const XScopedPerModulePasses&) = delete;

    private:
        bool previous;
    };

private:
    XCompilableSchematic (std::vector<XCompilableComponent*> modules, bool gatherNow);
    void startGather();
    void gatherModule (int index);
    void finishGather();
    bool gatherOne (int index);
    // What gatherOne and checkOne refuse alike: a module kind with passes of
    // its own, point counts not the module's, or a module not as the compile
    // initialisation leaves it; and a point not as it leaves one.
    static bool modelsModule (const XCompilableComponent& module);
    static bool isFreshPoint (const XCompilableIO& point);
    // Whether the module reads as the kept arrays have it (the same list,
    // gathered last compile); checkOne never writes the arrays.
    bool checkOne (int index);
    // The kept arrays differ from module index on: the entries before it
    // are put back as a gather leaves them and the gather goes on from it.
    void regatherUpTo (int index);
    // The buffer state of the arrays as a gather leaves it (with false: of
    // the modules only, before a pass in the order of the last one).
    void resetBufferState (bool pointsAndLinks);
    // Stops modelling the schematic.
    void abandon();
    // Room in the point (link) arrays for so many more entries past those used.
    void reservePoints (int more)
    {
        if ((size_t) (pointCount + more) > points.size())
            growPoints (more);
    }
    void reserveLinks (int more)
    {
        if ((size_t) (linkCount + more) > links.size())
            growLinks (more);
    }
    void growPoints (int more);
    void growLinks (int more);
    // Asks the memory for the objects of the modules a few places ahead, so
    // that their loads overlap the work on this one.
    void prefetchAhead (int index) const;
    bool resolveLinks();
    bool enterNumbering (int module, bool& answer);
    void numberFrom (int module);
    void settleFailedEntries();
    void assignModule (int module, juce::uint16& largestAudioId, juce::uint16& largestLogicId);
    void writeBackNumbering();
    void writeBackBuffers();
    void writeBackPoints (bool withBuffers);

    std::vector<XCompilableComponent*> modules;
    bool modelled = false;

    // --- per module ---------------------------------------------------------------------------
    struct Module
    {
        int inputBegin = 0, inputEnd = 0;       // dense points of its inputs
        int outputBegin = 0, outputEnd = 0;     // and of its outputs
        int hop = -1;
        int largestInputHop = 0;
        // Numbering: the connected inputs without a hop count yet, the
        // largest hop count of those with one, and when the last entry that
        // found an input without one was made (the hop sequence then; -1 none).
        int unknownInputs = 0;
        int largestKnownHop = 0;
        int failedAt = -1;
        // Buffers: the connected outputs whose buffer was not handed back.
        int heldOutputs = 0;
        bool source = false;
        bool inputsKnown = false;
        bool compiled = false;
        bool ready = false;
        bool buffersReleased = false;
        bool linkedInput = false;
    };

    // --- per point (inputs and outputs of every module, in module order) ---------------------
    // 24 bytes: an output point's link range shares its room with what only
    // an input point has (the passes know a point's direction from its place).
    struct Point
    {
        union
        {
            int linkBegin = 0;                  // output points: their links
            int hopSetAt;                       // input points: the hop sequence when it got its hop count
        };
        union
        {
            int linkEnd = 0;
            int inputLink;                      // connected input points: the link that feeds them (-1 none)
        };
        union
        {
            int holding = 0;                    // output points: readers still holding the buffer
            int sourceModule;                   // connected input points: the module they read from
        };
        int hop = -1;
        juce::uint16 buffer = 0xFFFF;
        juce::int16 type = 0;
        bool connected = false;
        bool released = true;
        bool destinationsCompiled = false;
        bool touched = false;                   // given a buffer in this compile
    };
    static_assert (sizeof (Point) == 24);

    // --- per link (of the output points, in point order) --------------------------------------
    // 16 bytes; a link carries the buffer of its source point.
    struct Link
    {
        int sourcePoint = 0;
        int destinationModule = -1;             // the place the last compile found it at until resolved
        int destinationPoint = -1;              // the destination index until resolved
        juce::uint16 destinationId = 0;
        bool released = true;
    };
    static_assert (sizeof (Link) == 16);

    // checkOne's reads of a module's inputs (the count of the connected ones,
    // -1 at the first that differs from the kept entries) and of its outputs
    // and their links from the link entry given (the entry past them, -1 at
    // the first difference). Never inlined: see their definitions.
    [[gnu::noinline]] static int inputsAsKept (XIO* const* in, int count, const Point* point, XCompilableIO* const* kept,
                                               XLink* const* held);
    [[gnu::noinline]] int outputsAsKept (const XCompilableComponent& module, XIO* const* out, int count, int first,
                                         int next) const;

    // The numbering walk's stack and the destination ids each module's walk asked.
    struct Frame
    {
        int module = 0;
        size_t visitedStart = 0;
        int output = 0;                 // the next output point (dense)
        int point = -1;                 // the output point whose links are walked, -1 none
        int link = 0;
    };

    // The arrays, borrowed for the compile from the thread's spares so that
    // a compile does not allocate them anew. A gather reads nothing of their
    // contents before it wrote it (the point and link arrays keep their
    // length as room for the gather, which writes each entry it uses and cuts
    // them to those; the others are emptied); a compile of the list they
    // were gathered from reads them against the objects, and the object
    // pointers kept are only compared (or asked for ahead) until the
    // objects read have matched them all. The objects behind the points and
    // links are kept apart from the arrays the passes walk.
    struct Storage
    {
        std::vector<Module> modules;
        std::vector<Point> points;
        std::vector<XCompilableIO*> pointObjects;
        std::vector<XLink*> heldLinks;          // input points: the link they hold
        std::vector<Link> links;
        std::vector<XCompilableLink*> linkObjects;
        std::vector<XCompilableComponent*> linkDestinations;
        std::vector<int> linkIndices;           // the destination index each link had when gathered
        std::vector<Frame> stack;
        std::vector<juce::uint16> visited;
        std::vector<int> placedAt;
        std::vector<int> sequence;

        // What the arrays hold past this compile: the list they were
        // gathered from (empty: nothing kept), the links resolved, whether
        // they hold the numbering of that list, whether a buffer pass wrote
        // them, and the order whose sequence is kept (checked).
        std::vector<XCompilableComponent*> gatheredFrom;
        int connectedInputs = 0;
        bool numberingKept = false;
        bool buffersWritten = false;
        bool orderKept = false;
        std::vector<XCompilableComponent*> keptOrder;

        void clear();
    };
    static std::vector<std::unique_ptr<Storage>>& spares();
    // The spare gathered from this list, else the last one, else a new one.
    static std::unique_ptr<Storage> borrow (const std::vector<XCompilableComponent*>& list);
    std::unique_ptr<Storage> storage;
    std::vector<Module>& moduleState;
    std::vector<Point>& points;
    std::vector<Link>& links;
    std::vector<Frame>& stack;
    std::vector<juce::uint16>& visited;
    int pointCount = 0, linkCount = 0;      // the entries of the point and link arrays used while gathering
    int connectedInputs = 0;                // of the modules gathered
    int hopSequence = 0;
    bool numbered = false;
    bool checking = false;                  // reading against the kept arrays
    bool pointsPending = false;
    bool assigned = false;
};
