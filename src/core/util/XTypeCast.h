#pragma once
#include <array>
#include <cstddef>
#include <type_traits>
#include <typeinfo>

// What dynamic_cast<To*> (from) gives, worked out once per dynamic type.
//
// A cast sideways or down through a class with many bases walks its whole
// tree of bases each time; a panel that makes hundreds of views of a few
// classes asks the same question of the same few types over and over. The
// answer depends only on the object's dynamic type and on which subobject
// of it `from` points at (both fixed for that type), so the last few answers
// are kept on the calling thread with the displacement they came to, and
// any other pair of type and subobject is cast afresh.
//
//     auto* view = XcachedDynamicCast<XFixedPanelView> (made.get());
template <typename To, typename From>
To* XcachedDynamicCast (From* from)
{
    if (from == nullptr)
        return nullptr;

    struct Answer
    {
        const std::type_info* type = nullptr;
        std::ptrdiff_t subobject = 0;   // of `from` in the whole object
        std::ptrdiff_t displacement = 0;   // from `from` to the result
        bool found = false;
    };
    static constexpr size_t kKept = 8;
    thread_local std::array<Answer, kKept> kept {};
    thread_local size_t next = 0;

    // Byte addresses, for the displacements.
    auto* at = reinterpret_cast<char*> (const_cast<std::remove_cv_t<From>*> (from));
    const auto* type = &typeid (*from);
    // The whole object: read from the object's own table, no search.
    const auto* whole = static_cast<const char*> (dynamic_cast<const void*> (from));
    const std::ptrdiff_t subobject = at - whole;
    for (const auto& answer : kept)
        if (answer.type == type && answer.subobject == subobject)
            return answer.found ? reinterpret_cast<To*> (at + answer.displacement) : nullptr;

    To* to = dynamic_cast<To*> (from);
    const std::ptrdiff_t displacement =
        to == nullptr ? 0 : reinterpret_cast<const char*> (const_cast<const std::remove_cv_t<To>*> (to)) - at;
    kept[next] = { type, subobject, displacement, to != nullptr };
    next = (next + 1) % kKept;
    return to;
}
