#include "core/object/XObjectFactory.h"
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <shared_mutex>
#include <typeinfo>

namespace
{
    constexpr size_t classKeyCountObjectFactory = 0
#define XOBJECT_CLASS_KEY_COUNT(name) + 1
        XOBJECT_CLASS_KEYS (XOBJECT_CLASS_KEY_COUNT)
#undef XOBJECT_CLASS_KEY_COUNT
        ;

    constexpr size_t maxKinds = 16;

    // Filled at static initialisation (and by tests); read by every call of
    // the factory, on any thread.
    //
    // A constructor, once registered, is never changed or freed: each key
    // points to its current one, so that making an object reads the pointer
    // without the lock (and a constructor may itself make objects). The
    // registry makers are copied under the lock and used outside it; the
    // view checks, plain casts that make nothing, run under it.
    //
    // Whether a class is a view depends on the class alone, so the view
    // checks are asked once per key: the answer is kept with the class it
    // was found for (its type_info, the low bit set for a view) and used
    // again for objects of that same class. The answers of a key are dropped
    // when its constructor changes, all of them when a view check is added.
    struct XRegistry
    {
        std::shared_mutex lock;
        std::deque<XObjectFactory::XClassConstructor> constructorRecords;   // under the lock
        std::array<std::atomic<const XObjectFactory::XClassConstructor*>, classKeyCountObjectFactory> constructors {};
        std::array<std::atomic<std::uintptr_t>, classKeyCountObjectFactory> viewAnswers {};
        std::array<XObjectFactory::XRegistryMaker, maxKinds> registryMakers {};
        std::array<XObjectFactory::XViewCheck, maxKinds> viewChecks {};
        size_t viewChecksGeneration = 1;   // counts the changes of viewChecks
    };

    static_assert (alignof (std::type_info) >= 2, "the view answer keeps its flag in the low bit of the class");
    constexpr std::uintptr_t viewAnswerFlag = 1;

    bool sameConstructor (const XObjectFactory::XClassConstructor& a, const XObjectFactory::XClassConstructor& b)
    {
        return a.construct == b.construct && a.type == b.type && a.creatorUse == b.creatorUse;
    }

    // Asks every registered view check; the caller holds the lock.
    bool askViewChecks (const XRegistry& r, const XBaseObject& object)
    {
        for (auto check : r.viewChecks)
            if (check != nullptr && check (object))
                return true;
        return false;
    }

    XRegistry& registry()
    {
        static XRegistry r;
        return r;
    }

    bool isValidKey (XClassKey key)
    {
        return (size_t) key < classKeyCountObjectFactory;
    }

    // The creator use of the key's rows; false when the map has no row for it.
    bool creatorUseOfKey (XClassKey key, XCreatorUse& use)
    {
        for (const auto& row : XObjectTypeIdMap::XgetRows())
        {
            if (row.kind == XObjectIdKind::XOBJECT && row.classKey == key)
            {
                use = row.creatorUse;
                return true;
            }
        }
        return false;
    }

    template <class F, size_t N>
    void addUnique (std::array<F, N>& slots, F f)
    {
        for (auto& slot : slots)
        {
            if (slot == f)
                return;
            if (slot == nullptr)
            {
                slot = f;
                return;
            }
        }
        jassertfalse; // more kinds than slots
    }
}

bool XObjectFactory::XregisterConstructor (XClassKey key, const XClassConstructor& constructor)
{
    if (! isValidKey (key))
        return false;

    if (constructor.XisSet())
    {
        XCreatorUse use {};
        if (! creatorUseOfKey (key, use) || use != constructor.creatorUse)
            return false;
    }

    auto& r = registry();
    std::unique_lock<std::shared_mutex> l (r.lock);
    auto& slot = r.constructors[(size_t) key];
    const auto* current = slot.load (std::memory_order_relaxed);
    if (current != nullptr ? sameConstructor (*current, constructor) : ! constructor.XisSet())
        return true;   // nothing changes (a test putting back what it saved)

    const XClassConstructor* record = nullptr;
    if (constructor.XisSet())
        record = &r.constructorRecords.emplace_back (constructor);
    slot.store (record, std::memory_order_release);
    r.viewAnswers[(size_t) key].store (0, std::memory_order_relaxed);
    return true;
}

XObjectFactory::XClassConstructor XObjectFactory::XgetConstructor (XClassKey key)
{
    if (! isValidKey (key))
        return {};
    const auto* record = registry().constructors[(size_t) key].load (std::memory_order_acquire);
    return record != nullptr ? *record : XClassConstructor {};
}

bool XObjectFactory::XisOfClass (const XBaseObject& object, XClassKey key)
{
    const auto constructor = XgetConstructor (key);
    return constructor.type != nullptr && typeid (object) == *constructor.type;
}

std::vector<XClassKey> XObjectFactory::XgetClassKeysWithoutConstructor()
{
    std::vector<XClassKey> keys;
    auto& r = registry();
    std::shared_lock<std::shared_mutex> l (r.lock);
    for (size_t i = 0; i < classKeyCountObjectFactory; ++i)
        if (r.constructors[i].load (std::memory_order_acquire) == nullptr)
            keys.push_back ((XClassKey) i);
    return keys;
}

void XObjectFactory::XaddRegistryMaker (XRegistryMaker maker)
{
    if (maker == nullptr)
        return;
    auto& r = registry();
    std::unique_lock<std::shared_mutex> l (r.lock);
    addUnique (r.registryMakers, maker);
}

void XObjectFactory::XaddViewCheck (XViewCheck check)
{
    if (check == nullptr)
        return;
    auto& r = registry();
    std::unique_lock<std::shared_mutex> l (r.lock);
    addUnique (r.viewChecks, check);
    ++r.viewChecksGeneration;
    for (auto& answer : r.viewAnswers)
        answer.store (0, std::memory_order_relaxed);
}

bool XObjectFactory::XcreateRegistries (XBaseObject& object, bool nameRegistry, bool idAllocator)
{
    decltype (XRegistry::registryMakers) makers;
    {
        auto& r = registry();
        std::shared_lock<std::shared_mutex> l (r.lock);
        makers = r.registryMakers;
    }
    for (auto maker : makers)
        if (maker != nullptr && maker (object, nameRegistry, idAllocator))
            return true;
    return false;
}

bool XObjectFactory::XisViewObject (const XBaseObject& object)
{
    decltype (XRegistry::viewChecks) checks;
    size_t generation = 0;
    {
        auto& r = registry();
        std::shared_lock<std::shared_mutex> l (r.lock);
        checks = r.viewChecks;
        generation = r.viewChecksGeneration;
    }

    // The checks are casts, whose answer depends only on the object's class
    // and on which of its base objects it is seen through; a panel asks it of
    // hundreds of views of a few classes. The last answers are kept on the
    // thread with the registrations they were found under.
    struct Answer
    {
        const std::type_info* type = nullptr;
        std::ptrdiff_t subobject = 0;
        size_t generation = 0;
        bool view = false;
    };
    thread_local std::array<Answer, 8> kept {};
    thread_local size_t next = 0;
    const auto* type = &typeid (object);
    const std::ptrdiff_t subobject = reinterpret_cast<const char*> (&object)
                                     - static_cast<const char*> (dynamic_cast<const void*> (&object));
    for (const auto& answer : kept)
        if (answer.type == type && answer.subobject == subobject && answer.generation == generation)
            return answer.view;

    bool view = false;
    for (auto check : checks)
        if (check != nullptr && check (object))
        {
            view = true;
            break;
        }
    kept[next] = { type, subobject, generation, view };
    next = (next + 1) % kept.size();
    return view;
}

bool XObjectFactory::XisViewOfClass (XClassKey key, const XBaseObject& object)
{
    if (! isValidKey (key))
        return XisViewObject (object);

    auto& r = registry();
    auto& answer = r.viewAnswers[(size_t) key];
    const auto& type = typeid (object);
    const auto known = answer.load (std::memory_order_acquire);
    if (known != 0 && *reinterpret_cast<const std::type_info*> (known & ~viewAnswerFlag) == type)
        return (known & viewAnswerFlag) != 0;

    // Asked and stored under the lock, so that an answer found with the
    // checks of before a change is never kept after it.
    std::shared_lock<std::shared_mutex> l (r.lock);
    const bool isView = askViewChecks (r, object);
    answer.store (reinterpret_cast<std::uintptr_t> (&type) | (isView ? viewAnswerFlag : 0), std::memory_order_release);
    return isView;
}
