#pragma once
// The cases every listener walk is held to. Four listeners are added as 0, 1,
// 2, 3 and so are told 3, 2, 1, 0; one of them, when told, removes or deletes
// listeners (itself among them) or adds a fifth, 4. Whatever it does, each
// listener still in the list is told exactly once, in that order, one that
// left before its turn is not told, and the fifth is not told by this walk.
// A listener told twice after it was deleted is a use after free for the
// sanitizer.
//
// A walk's test says how to make a listener of its interface that reports
// each call of the walk's notification to `told` and then returns at once
// (so that it may be deleted during the call), how to add and remove one, and
// how to run the walk:
//
//     listenerwalk::Walk<XFooListener> walk;
//     walk.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<Probe> (id, told); };
//     walk.add = [&] (XFooListener* l) { subject.XaddFooListener (l); };
//     walk.remove = [&] (XFooListener* l) { subject.XremoveFooListener (l); };
//     walk.run = [&] { subject.notify(); };
//     listenerwalk::check (walk);
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace listenerwalk
{
    using Told = std::function<void (int id)>;

    struct Case
    {
        const char* name;
        int actor;                  // the listener that acts, at its first call
        std::vector<int> removes;   // listeners it removes from the list
        std::vector<int> deletes;   // listeners it deletes (each leaves the list as it goes)
        bool addsFifth;             // it adds listener 4
        std::vector<int> told;      // the listeners told, in order
    };

    inline const std::vector<Case>& cases()
    {
        static const std::vector<Case> table {
            { "nobody changes the list", 2, {}, {}, false, { 3, 2, 1, 0 } },
            { "one removes itself", 2, { 2 }, {}, false, { 3, 2, 1, 0 } },
            { "one removes another not yet told", 2, { 0 }, {}, false, { 3, 2, 1 } },
            { "the first told removes the one next in turn", 3, { 2 }, {}, false, { 3, 1, 0 } },
            { "one removes another already told", 1, { 3 }, {}, false, { 3, 2, 1, 0 } },
            { "one removes itself and another not yet told", 2, { 2, 0 }, {}, false, { 3, 2, 1 } },
            { "one removes every other", 2, { 0, 1, 3 }, {}, false, { 3, 2 } },
            { "one deletes itself", 2, {}, { 2 }, false, { 3, 2, 1, 0 } },
            { "one deletes another not yet told", 3, {}, { 1 }, false, { 3, 2, 0 } },
            { "one removes another not yet told and deletes itself", 2, { 0 }, { 2 }, false, { 3, 2, 1 } },
            { "one adds a listener", 2, {}, {}, true, { 3, 2, 1, 0 } },
        };
        return table;
    }

    template <class Listener>
    struct Walk
    {
        std::function<void()> prepare = [] {};   // before each case (a fresh subject, if the walk ends it)
        std::function<std::unique_ptr<Listener> (int id, const Told& told)> make;
        std::function<void (Listener*)> add, remove;
        std::function<void()> run;
    };

    template <class Listener>
    void check (const Walk<Listener>& walk)
    {
        for (const auto& c : cases())
        {
            SCOPED_TRACE (c.name);
            walk.prepare();
            std::vector<int> told;
            std::vector<std::unique_ptr<Listener>> listeners (5);
            bool acted = false;
            const Told report = [&] (int id)
            {
                told.push_back (id);
                if (id != c.actor || acted)
                    return;
                acted = true;
                for (int r : c.removes)
                    walk.remove (listeners[(size_t) r].get());
                if (c.addsFifth)
                    walk.add (listeners[4].get());
                for (int d : c.deletes)
                {
                    walk.remove (listeners[(size_t) d].get());
                    listeners[(size_t) d].reset();
                }
            };
            for (int id = 0; id < 5; ++id)
                listeners[(size_t) id] = walk.make (id, report);
            for (int id = 0; id < 4; ++id)
                walk.add (listeners[(size_t) id].get());

            walk.run();
            EXPECT_EQ (told, c.told);

            for (auto& l : listeners)
                if (l != nullptr)
                    walk.remove (l.get());
        }
    }
}
