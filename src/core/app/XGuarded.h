#pragma once
#include <mutex>
#include <utility>

// A value that one thread writes while others read it: every access copies
// the whole value under a lock, so no reader ever sees a half-written text or list.
template <typename T>
class XGuarded
{
public:
    XGuarded() = default;
    XGuarded (T initial) : value (std::move (initial)) {}

    XGuarded (const XGuarded&) = delete;
    XGuarded& operator= (const XGuarded&) = delete;

    T get() const
    {
        std::lock_guard<std::mutex> l (lock);
        return value;
    }

    void set (T newValue)
    {
        std::lock_guard<std::mutex> l (lock);
        value = std::move (newValue);
    }

    XGuarded& operator= (T newValue)
    {
        set (std::move (newValue));
        return *this;
    }

    operator T() const { return get(); }

    // Runs f on the value under the lock (for in-place edits of lists).
    template <typename F>
    auto modify (F&& f)
    {
        std::lock_guard<std::mutex> l (lock);
        return f (value);
    }

private:
    mutable std::mutex lock;
    T value {};
};
