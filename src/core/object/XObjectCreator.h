#pragma once
#include "core/util/XTypeCast.h"
#include <type_traits>
#include <variant>

class XBaseObject;
class XDeviceID;
class XObjectDefinition;

// The creator argument of the object factory: one pointer whose kind depends
// on the class being made. A view gets the model object it shows, an editor
// the container it edits, a project device its physical device, a physical
// device the proxy of the discovered device (all of them XBaseObject parts);
// a device proxy gets the identity record of the discovered device, and an IO
// card its definition. The holder remembers which kind it was given, so a
// constructor never reads a pointer as something it is not.
class XObjectCreator
{
public:
    XObjectCreator() = default;
    XObjectCreator (std::nullptr_t) {}
    XObjectCreator (XBaseObject* object) : xvalue (object) {}
    XObjectCreator (XDeviceID* deviceId) : xvalue (deviceId) {}
    XObjectCreator (XObjectDefinition* definition) : xvalue (definition) {}

    // True when no pointer (or a null one) is held.
    bool XisEmpty() const
    {
        return std::visit ([] (auto p) { return xisNull (p); }, xvalue);
    }

    // The held pointer as a C, or null when the holder is empty, holds another
    // kind of pointer, or holds an object that is not a C. A C below
    // XBaseObject, XDeviceID or XObjectDefinition is reached by dynamic cast.
    template <class C>
    C* Xget() const
    {
        if constexpr (std::is_same_v<C, XDeviceID>)
            return xgetKind<XDeviceID>();
        else if constexpr (std::is_same_v<C, XObjectDefinition>)
            return xgetKind<XObjectDefinition>();
        else if constexpr (std::is_same_v<C, XBaseObject>)
            return xgetKind<XBaseObject>();
        else if constexpr (std::is_base_of_v<XDeviceID, C>)
            return dynamic_cast<C*> (xgetKind<XDeviceID>());
        else if constexpr (std::is_base_of_v<XObjectDefinition, C>)
            return dynamic_cast<C*> (xgetKind<XObjectDefinition>());
        else
        {
            // An XBaseObject-derived class, or a further base of an object
            // that has XBaseObject as one of its bases (cross-cast). A page
            // makes its views over a few model classes by the thousand, and
            // the cast down a model's deep tree of bases is worked out once
            // per class (XcachedDynamicCast).
            auto* object = xgetKind<XBaseObject>();
            return XcachedDynamicCast<C> (object);
        }
    }

private:
    template <class K>
    K* xgetKind() const
    {
        if (auto* p = std::get_if<K*> (&xvalue))
            return *p;
        return nullptr;
    }

    static bool xisNull (std::monostate) { return true; }
    template <class P>
    static bool xisNull (P* p) { return p == nullptr; }

    std::variant<std::monostate, XBaseObject*, XDeviceID*, XObjectDefinition*> xvalue;
};
