#pragma once
#include <algorithm>
#include <memory>
#include <vector>

// The listeners of a model object, in the order they were added: the first
// is kept in the object itself and only the others in a vector.
//
// Nearly every model object has at most one view over it, and the views of
// a design open and close by the thousand, each adding itself to its model
// and leaving again. With the first listener inline, that turn touches only
// the model object, never a separate block of storage. The vector keeps its
// storage when its listeners leave.
//
// The list is told by index, last to first, and a listener told may remove
// itself or others: the caller checks the index against the size again
// before each call (see XforEachLastToFirst).
template <class L>
class XListenerSlots
{
public:
    XListenerSlots() = default;
    XListenerSlots (const XListenerSlots&) = delete;
    XListenerSlots& operator= (const XListenerSlots&) = delete;

    int size() const { return xfirst == nullptr ? 0 : 1 + (xmore == nullptr ? 0 : (int) xmore->size()); }
    bool isEmpty() const { return xfirst == nullptr; }

    // The listener at an index below size().
    L* get (int index) const { return index == 0 ? xfirst : (*xmore)[(size_t) index - 1]; }

    bool contains (const L* listener) const
    {
        return listener != nullptr
               && (listener == xfirst
                   || (xmore != nullptr && std::find (xmore->begin(), xmore->end(), listener) != xmore->end()));
    }

    // Adds a listener at the end; a null one or one already there is not added.
    bool add (L* listener)
    {
        if (listener == nullptr || contains (listener))
            return false;
        if (xfirst == nullptr)
            xfirst = listener;
        else
        {
            if (xmore == nullptr)
                xmore = std::make_unique<std::vector<L*>>();
            xmore->push_back (listener);
        }
        return true;
    }

    // Removes a listener; the others keep their order.
    bool remove (const L* listener)
    {
        if (listener == nullptr)
            return false;
        if (listener == xfirst)
        {
            if (xmore == nullptr || xmore->empty())
                xfirst = nullptr;
            else
            {
                xfirst = xmore->front();
                xmore->erase (xmore->begin());
            }
            return true;
        }
        if (xmore == nullptr)
            return false;
        const auto found = std::find (xmore->begin(), xmore->end(), listener);
        if (found == xmore->end())
            return false;
        xmore->erase (found);
        return true;
    }

    void clear()
    {
        xfirst = nullptr;
        if (xmore != nullptr)
            xmore->clear();
    }

    // Calls the function with each listener, last to first; a listener that
    // the calls remove before its turn is not called.
    template <class F>
    void XforEachLastToFirst (F&& call)
    {
        for (int i = size(); --i >= 0;)
            if (i < size())
                if (auto* listener = get (i))
                    call (*listener);
    }

private:
    L* xfirst = nullptr;                    // null only when there is no listener at all
    std::unique_ptr<std::vector<L*>> xmore; // the second and later ones, made for the second

};
