#pragma once
#include "core/object/XBaseObject.h"
#include "core/object/XObjectTypeIdMap.h"
#include <typeinfo>
#include <vector>

// The constructors behind XBaseObject::XcreateObject.
//
// Each subsystem registers, once its class is built, a typed constructor for
// the class's key, usually from a static object in the class's source file:
//
//     namespace { const bool registered =
//         XObjectFactory::XregisterClass<XProjectContainer> (XClassKey::XProjectContainer); }
//
// A class whose map rows hand it the creator registers with
// XregisterClassWithCreator<Class, CreatorType>; the creator is handed over as
// a CreatorType pointer (null when the caller passed none or another kind).
// The factory also needs two class checks that only other subsystems can
// make: whether an object is a container (and then giving it its registries)
// and whether it is a view. Those subsystems register them with
// XregisterContainerKind<XBaseContainer>() and XregisterViewKind<XGUIComponent>().
class XObjectFactory
{
public:
    XObjectFactory() = delete;

    // A registered constructor of one class.
    struct XClassConstructor
    {
        XBaseObject* (*construct) (const XObjectCreator& creator) = nullptr;
        const std::type_info* type = nullptr;   // the class constructed
        XCreatorUse creatorUse = XCreatorUse::XNONE;

        bool XisSet() const { return construct != nullptr; }
    };

    // --- constructors ----------------------------------------------------------------------

    // T(): for classes whose rows do not take the creator.
    template <class T>
    static bool XregisterClass (XClassKey key)
    {
        return XregisterConstructor (key, { &xconstructPlain<T>, &typeid (T), XCreatorUse::XNONE });
    }

    // T(C*): for classes built with the creator.
    template <class T, class C>
    static bool XregisterClassWithCreator (XClassKey key)
    {
        return XregisterConstructor (key, { &xconstructWithCreator<T, C>, &typeid (T), XCreatorUse::XCREATOR });
    }

    // T(C*, 0, 0): for the class built with the creator and two zero arguments.
    template <class T, class C>
    static bool XregisterClassWithCreatorAndTwoZeros (XClassKey key)
    {
        return XregisterConstructor (key, { &xconstructWithCreatorAndTwoZeros<T, C>, &typeid (T),
                                            XCreatorUse::XCREATOR_AND_TWO_ZEROS });
    }

    // Sets the constructor of a key, replacing any registered before. Refused
    // (false) when the constructor's creator use differs from that of the
    // key's rows in the map. An unset constructor clears the key.
    static bool XregisterConstructor (XClassKey key, const XClassConstructor& constructor);

    // The constructor registered for a key (unset when none).
    static XClassConstructor XgetConstructor (XClassKey key);

    // Whether the object is of exactly the class registered for the key.
    static bool XisOfClass (const XBaseObject& object, XClassKey key);

    // The keys that have no constructor yet.
    static std::vector<XClassKey> XgetClassKeysWithoutConstructor();

    // --- class checks of other subsystems -----------------------------------------------------

    // Containers: the factory hands every new object to each registered check;
    // the one whose class the object is gives it its registries and answers true.
    using XRegistryMaker = bool (*) (XBaseObject& object, bool nameRegistry, bool idAllocator);
    // Views: true when the object is a view.
    using XViewCheck = bool (*) (const XBaseObject& object);

    // C must offer XcreateRegistries (bool nameRegistry, bool idAllocator).
    template <class C>
    static void XregisterContainerKind()
    {
        XaddRegistryMaker (&xmakeRegistries<C>);
    }

    template <class V>
    static void XregisterViewKind()
    {
        XaddViewCheck (&xisView<V>);
    }

    static void XaddRegistryMaker (XRegistryMaker maker);
    static void XaddViewCheck (XViewCheck check);

    // Gives a container its registries (see XRegistryMaker); false when the
    // object is not a container of a registered kind.
    static bool XcreateRegistries (XBaseObject& object, bool nameRegistry, bool idAllocator);
    // True when a registered view check accepts the object.
    static bool XisViewObject (const XBaseObject& object);
    // The same answer for an object made from the key's constructor, found
    // once per class: the checks are asked again only for an object of
    // another class than the one last answered for the key, or after the
    // key's constructor or the view checks changed.
    static bool XisViewOfClass (XClassKey key, const XBaseObject& object);

private:
    template <class T>
    static XBaseObject* xconstructPlain (const XObjectCreator&)
    {
        return new T();
    }

    template <class T, class C>
    static XBaseObject* xconstructWithCreator (const XObjectCreator& creator)
    {
        return new T (creator.Xget<C>());
    }

    template <class T, class C>
    static XBaseObject* xconstructWithCreatorAndTwoZeros (const XObjectCreator& creator)
    {
        return new T (creator.Xget<C>(), 0, 0);
    }

    template <class C>
    static bool xmakeRegistries (XBaseObject& object, bool nameRegistry, bool idAllocator)
    {
        if (auto* container = dynamic_cast<C*> (&object))
        {
            container->XcreateRegistries (nameRegistry, idAllocator);
            return true;
        }
        return false;
    }

    template <class V>
    static bool xisView (const XBaseObject& object)
    {
        return dynamic_cast<const V*> (&object) != nullptr;
    }
};
