#include "core/object/XObjectFactory.h"
#include <array>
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
    // the factory, on any thread. Copies are taken under the lock and used
    // outside it, so a constructor may itself make objects.
    struct XRegistry
    {
        std::shared_mutex lock;
        std::array<XObjectFactory::XClassConstructor, classKeyCountObjectFactory> constructors {};
        std::array<XObjectFactory::XRegistryMaker, maxKinds> registryMakers {};
        std::array<XObjectFactory::XViewCheck, maxKinds> viewChecks {};
        size_t viewChecksGeneration = 1;   // counts the changes of viewChecks
    };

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
    r.constructors[(size_t) key] = constructor;
    return true;
}

XObjectFactory::XClassConstructor XObjectFactory::XgetConstructor (XClassKey key)
{
    if (! isValidKey (key))
        return {};
    auto& r = registry();
    std::shared_lock<std::shared_mutex> l (r.lock);
    return r.constructors[(size_t) key];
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
        if (! r.constructors[i].XisSet())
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
