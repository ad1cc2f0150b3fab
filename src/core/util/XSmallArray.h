#pragma once
#include "core/Juce.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// A list of plain values (pointers, ids) that keeps its first N entries in
// the object itself and moves to a block of its own only past them.
//
// The views of a page hold short lists by the tens of thousands (a module
// view its points, a point its links), made when the page opens and gone
// when it closes; as framework arrays each was one more small block for the
// heap to hand out, sort and merge again. The operations are the framework
// array's of the same names and do the same (operator[] and getFirst answer
// a default value out of range, remove and removeFirstMatchingValue keep the
// order), so a list read through a `const` reference reads as one.
//
//     XSmallArray<XGUIIO*, 4> points;   // four in the object, more on the heap
//     points.add (view);
//     for (auto* p : points) ...
//
// The values are copied as bytes: only trivially copyable types are taken.
template <class T, int N>
class XSmallArray
{
    static_assert (std::is_trivially_copyable_v<T>, "values are moved as bytes");
    static_assert (N > 0, "at least one entry in the object");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    XSmallArray() = default;
    XSmallArray (std::initializer_list<T> values)
    {
        for (const auto& v : values)
            add (v);
    }
    XSmallArray (const XSmallArray& other) { xappend (other.begin(), other.size()); }
    XSmallArray (XSmallArray&& other) noexcept { xtake (other); }
    XSmallArray& operator= (const XSmallArray& other)
    {
        if (this != &other)
        {
            xsize = 0;
            xappend (other.begin(), other.size());
        }
        return *this;
    }
    XSmallArray& operator= (XSmallArray&& other) noexcept
    {
        if (this != &other)
        {
            xrelease();
            xtake (other);
        }
        return *this;
    }
    ~XSmallArray() { xrelease(); }

    // A framework array of the same values, for callers that keep a copy.
    explicit operator juce::Array<T>() const { return juce::Array<T> (begin(), size()); }

    int size() const noexcept { return xsize; }
    bool isEmpty() const noexcept { return xsize == 0; }
    bool isNotEmpty() const noexcept { return xsize != 0; }
    // The entries the list holds without growing.
    int capacity() const noexcept { return xcapacity; }
    // Whether the entries are still in the object itself.
    bool isInline() const noexcept { return xdata == xinline; }

    // The value at an index; a default value out of range.
    T operator[] (int index) const noexcept { return index >= 0 && index < xsize ? xdata[index] : T(); }
    T getUnchecked (int index) const noexcept { return xdata[index]; }
    T getFirst() const noexcept { return xsize > 0 ? xdata[0] : T(); }
    T getLast() const noexcept { return xsize > 0 ? xdata[xsize - 1] : T(); }

    T* begin() noexcept { return xdata; }
    T* end() noexcept { return xdata + xsize; }
    const T* begin() const noexcept { return xdata; }
    const T* end() const noexcept { return xdata + xsize; }
    T* data() noexcept { return xdata; }
    const T* data() const noexcept { return xdata; }

    int indexOf (const T& value) const noexcept
    {
        for (int i = 0; i < xsize; ++i)
            if (xdata[i] == value)
                return i;
        return -1;
    }
    bool contains (const T& value) const noexcept { return indexOf (value) >= 0; }

    void add (const T& value)
    {
        if (xsize == xcapacity)
            xgrow (xsize + 1);
        xdata[xsize++] = value;
    }
    bool addIfNotAlreadyThere (const T& value)
    {
        if (contains (value))
            return false;
        add (value);
        return true;
    }
    // At an index from 0 to size() (anything else appends), the later ones moved up.
    void insert (int index, const T& value)
    {
        if (index < 0 || index > xsize)
            index = xsize;
        if (xsize == xcapacity)
            xgrow (xsize + 1);
        std::memmove (xdata + index + 1, xdata + index, sizeof (T) * (size_t) (xsize - index));
        xdata[index] = value;
        ++xsize;
    }
    // Replaces the value at an index below size(); appends for an index past
    // the end; nothing for a negative one.
    void set (int index, const T& value)
    {
        if (index >= 0 && index < xsize)
            xdata[index] = value;
        else if (index >= xsize)
            add (value);
    }
    void ensureStorageAllocated (int count)
    {
        if (count > xcapacity)
            xgrow (count);
    }

    // Removes the value at an index; the later ones move down. Nothing out of range.
    void remove (int index)
    {
        if (index < 0 || index >= xsize)
            return;
        std::memmove (xdata + index, xdata + index + 1, sizeof (T) * (size_t) (xsize - index - 1));
        --xsize;
    }
    // The index the value had, or -1.
    int removeFirstMatchingValue (const T& value)
    {
        const int at = indexOf (value);
        remove (at);
        return at;
    }
    // How many were removed.
    int removeAllInstancesOf (const T& value)
    {
        const auto* last = std::remove (begin(), end(), value);
        const int removed = (int) (end() - last);
        xsize -= removed;
        return removed;
    }
    // Empty, with the entries back in the object.
    void clear() noexcept
    {
        xrelease();
        xdata = xinline;
        xcapacity = N;
        xsize = 0;
    }
    // Empty, keeping the storage.
    void clearQuick() noexcept { xsize = 0; }

    friend bool operator== (const XSmallArray& a, const XSmallArray& b) noexcept { return xsame (a, b.begin(), b.size()); }
    friend bool operator!= (const XSmallArray& a, const XSmallArray& b) noexcept { return ! (a == b); }
    friend bool operator== (const XSmallArray& a, const juce::Array<T>& b) noexcept { return xsame (a, b.begin(), b.size()); }
    friend bool operator== (const juce::Array<T>& b, const XSmallArray& a) noexcept { return xsame (a, b.begin(), b.size()); }
    friend bool operator!= (const XSmallArray& a, const juce::Array<T>& b) noexcept { return ! (a == b); }
    friend bool operator!= (const juce::Array<T>& b, const XSmallArray& a) noexcept { return ! (a == b); }

private:
    static bool xsame (const XSmallArray& a, const T* values, int count) noexcept
    {
        return a.size() == count && std::equal (a.begin(), a.end(), values);
    }

    void xappend (const T* values, int count)
    {
        ensureStorageAllocated (xsize + count);
        if (count > 0)
            std::memcpy (xdata + xsize, values, sizeof (T) * (size_t) count);
        xsize += count;
    }

    // Takes the other's entries (its block, or a copy of its inline ones) and leaves it empty.
    void xtake (XSmallArray& other) noexcept
    {
        if (other.isInline())
        {
            xdata = xinline;
            xcapacity = N;
            std::memcpy (xinline, other.xinline, sizeof (T) * (size_t) other.xsize);
        }
        else
        {
            xdata = other.xdata;
            xcapacity = other.xcapacity;
        }
        xsize = other.xsize;
        other.xdata = other.xinline;
        other.xcapacity = N;
        other.xsize = 0;
    }

    void xgrow (int needed)
    {
        // As the framework's arrays grow: half as much again, in eights.
        const int capacity = std::max (needed, (needed + needed / 2 + 8) & ~7);
        auto* block = static_cast<T*> (std::malloc (sizeof (T) * (size_t) capacity));
        if (block == nullptr)
            throw std::bad_alloc();
        if (xsize > 0)
            std::memcpy (block, xdata, sizeof (T) * (size_t) xsize);
        xrelease();
        xdata = block;
        xcapacity = capacity;
    }

    void xrelease() noexcept
    {
        if (xdata != xinline)
            std::free (xdata);
    }

    T* xdata = xinline;
    int xsize = 0;
    int xcapacity = N;
    T xinline[N];
};
