#include "ObjectTestSupport.h"
#include <gtest/gtest.h>
#include <set>

namespace objecttypeidmaptest
{

using namespace objecttest;

namespace
{
    // Switched on once every subsystem has registered its classes: from then
    // on a class key without a constructor is a fault.
    constexpr bool everyClassIsBuilt = true;

    alignas (8) char identityRecordStorage[8];
    alignas (8) char definitionStorage[8];

    // The row holding the id, by a plain walk over every row.
    const XObjectTypeIdRow* searched (int id)
    {
        for (const auto& row : XObjectTypeIdMap::XgetRows())
            if (id >= row.firstId && id <= row.lastId)
                return &row;
        return nullptr;
    }

    std::vector<int> idsOfRow (const XObjectTypeIdRow& row)
    {
        std::vector<int> ids { row.firstId };
        if (row.lastId > row.firstId + 1)
            ids.push_back (row.firstId + (row.lastId - row.firstId) / 2);
        if (row.lastId != row.firstId)
            ids.push_back (row.lastId);
        return ids;
    }

    XObjectCreator creatorFor (XClassKey key, XBaseObject* object)
    {
        switch (creatorKindOfKey (key))
        {
            case CreatorKind::deviceId: return reinterpret_cast<XDeviceID*> (identityRecordStorage);
            case CreatorKind::definition: return reinterpret_cast<XObjectDefinition*> (definitionStorage);
            case CreatorKind::object: break;
        }
        return object;
    }
}

TEST (XObjectTypeIdMap, the_written_table_reads_without_faults)
{
    EXPECT_EQ (XObjectTypeIdMap::XcheckTable().joinIntoString ("; ").toStdString(), "");
    EXPECT_GT (XObjectTypeIdMap::XgetRows().size(), 300u);
}

TEST (XObjectTypeIdMap, every_class_key_has_rows_that_agree_on_the_creator)
{
    std::map<XClassKey, std::set<XCreatorUse>> uses;
    for (const auto& row : XObjectTypeIdMap::XgetRows())
        if (row.kind == XObjectIdKind::XOBJECT)
            uses[row.classKey].insert (row.creatorUse);

    for (int i = 0; i < XObjectTypeIdMap::XgetClassKeyCount(); ++i)
    {
        const auto key = (XClassKey) i;
        const auto name = XObjectTypeIdMap::XgetClassKeyName (key);
        EXPECT_TRUE (name.startsWith ("X") || name.startsWith ("Kelpo")) << name;
        XClassKey found {};
        EXPECT_TRUE (XObjectTypeIdMap::XfindClassKey (name, found) && found == key) << name;
        ASSERT_EQ (uses.count (key), 1u) << name << " has no row";
        EXPECT_EQ (uses[key].size(), 1u) << name;
    }
    XClassKey unused {};
    EXPECT_FALSE (XObjectTypeIdMap::XfindClassKey ("XNoSuchClass", unused));
}

TEST (XObjectTypeIdMap, every_view_type_id_names_a_view_class_and_views_have_none)
{
    for (const auto& row : XObjectTypeIdMap::XgetRows())
    {
        const auto name = XObjectTypeIdMap::XgetClassKeyName (row.classKey);
        if (row.kind != XObjectIdKind::XOBJECT)
        {
            EXPECT_EQ (row.viewTypeId, 9999999) << row.firstId;
            continue;
        }
        if (isViewId (row.firstId))
        {
            EXPECT_TRUE (isViewId (row.lastId)) << row.firstId;
            EXPECT_EQ (row.viewTypeId, 9999999) << row.firstId;
            EXPECT_EQ (row.creatorUse, XCreatorUse::XCREATOR) << row.firstId;
            EXPECT_TRUE (name.contains ("GUI")) << name;
            continue;
        }
        if (row.viewTypeId == 9999999)
            continue;
        const auto* viewRow = XObjectTypeIdMap::XfindRow (row.viewTypeId);
        ASSERT_NE (viewRow, nullptr) << row.firstId << " -> " << row.viewTypeId;
        EXPECT_EQ (viewRow->kind, XObjectIdKind::XOBJECT) << row.firstId;
        EXPECT_TRUE (isViewId (row.viewTypeId)) << row.firstId << " -> " << row.viewTypeId;
    }
}

TEST (XObjectTypeIdMap, ids_outside_every_row_are_unknown)
{
    for (int id : { -2147483647 - 1, -1, 52, 524, 949999, 6000000, 9999999, 2147483647 })
        EXPECT_EQ (XObjectTypeIdMap::XfindRow (id), nullptr) << id;
    ASSERT_NE (XObjectTypeIdMap::XfindRow (0), nullptr);
    EXPECT_EQ (XObjectTypeIdMap::XfindRow (0)->kind, XObjectIdKind::XNO_OBJECT);
}

TEST (XObjectTypeIdMap, a_lookup_right_after_another_finds_its_own_row)
{
    // The row found last is tried first: the ids just around each row, looked
    // up straight after an id inside it, must still come to their own rows
    // (the neighbour, or none in a gap), and so must an id inside it again.
    const auto& rows = XObjectTypeIdMap::XgetRows();
    for (const auto& row : rows)
    {
        for (int around : { row.firstId - 1, row.lastId + 1, row.lastId, row.firstId })
        {
            ASSERT_EQ (XObjectTypeIdMap::XfindRow (row.firstId), &row);
            EXPECT_EQ (XObjectTypeIdMap::XfindRow (around), searched (around)) << row.firstId << " then " << around;
        }
    }
}

TEST (XObjectTypeIdMap, lookups_that_alternate_between_rows_find_their_own_rows)
{
    // A few rows found lately are tried first: while two, four or five rows
    // take turns (fewer, as many and more than are remembered), the ids just
    // around each of them must still come to their own rows.
    const auto& rows = XObjectTypeIdMap::XgetRows();
    const size_t n = rows.size();
    ASSERT_GT (n, 5u);
    for (size_t i = 0; i < n; ++i)
        for (size_t span : { 2, 4, 5 })
        {
            for (size_t k = 0; k < span; ++k)
                ASSERT_EQ (XObjectTypeIdMap::XfindRow (rows[(i + k) % n].firstId), &rows[(i + k) % n]);
            for (size_t k = 0; k < span; ++k)
            {
                const auto& row = rows[(i + k) % n];
                for (int around : { row.lastId, row.firstId - 1, row.lastId + 1, row.firstId })
                    EXPECT_EQ (XObjectTypeIdMap::XfindRow (around), searched (around)) << row.firstId << " then " << around;
            }
        }
}

// Walks every row of the map with a stand-in class registered for every key.
TEST (XObjectTypeIdMap, every_row_makes_its_class_ready_with_the_values_of_the_row)
{
    ScopedConstructors keep;
    ASSERT_TRUE (registerStandInsForEveryKey());

    int objectsMade = 0;
    for (const auto& row : XObjectTypeIdMap::XgetRows())
    {
        for (int id : idsOfRow (row))
        {
            XBaseObject parent;
            XBaseObject creatorObject;
            const auto creator = creatorFor (row.classKey, &creatorObject);
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, &parent, creator));

            if (row.kind != XObjectIdKind::XOBJECT)
            {
                EXPECT_EQ (made, nullptr) << id;
                continue;
            }
            ASSERT_NE (made, nullptr) << id;
            ++objectsMade;
            const auto name = XObjectTypeIdMap::XgetClassKeyName (row.classKey);
            EXPECT_TRUE (XObjectFactory::XisOfClass (*made, row.classKey)) << id << " " << name;
            EXPECT_EQ (made->XgetObjectID(), id);
            EXPECT_EQ (made->XgetParent(), &parent) << id;
            EXPECT_EQ (made->XgetViewTypeID(), row.viewTypeId) << id;

            auto& standIn = dynamic_cast<StandInObject&> (*made);
            EXPECT_EQ (standIn.initializeCount, 1) << id;
            EXPECT_EQ (standIn.idSeenByInitialize, id);
            EXPECT_EQ (standIn.parentSeenByInitialize, &parent);
            // A container is asked for the registries its row asks for; no row asking, nothing is asked.
            std::vector<std::pair<bool, bool>> registries;
            if (row.nameRegistry || row.idAllocator)
                registries.emplace_back (row.nameRegistry, row.idAllocator);
            EXPECT_EQ (standIn.registryCalls, registries) << id;

            if (row.creatorUse == XCreatorUse::XNONE)
                EXPECT_EQ (standIn.creatorKind, 0) << id;
            else
                EXPECT_EQ (standIn.creator, creator.Xget<XBaseObject>() != nullptr
                                                ? static_cast<const void*> (creator.Xget<XBaseObject>())
                                                : creator.Xget<XDeviceID>() != nullptr
                                                      ? static_cast<const void*> (creator.Xget<XDeviceID>())
                                                      : static_cast<const void*> (creator.Xget<XObjectDefinition>()))
                    << id;
            EXPECT_EQ (XObjectFactory::XisViewObject (*made), isViewId (id)) << id;
        }

        // The ids just outside a row belong to the neighbouring row or to none.
        for (int id : { row.firstId - 1, row.lastId + 1 })
        {
            const auto* neighbour = XObjectTypeIdMap::XfindRow (id);
            if (neighbour == nullptr)
                EXPECT_EQ (std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (id, nullptr)), nullptr) << id;
            else
                EXPECT_NE (neighbour, &row) << id;
        }
    }
    EXPECT_GT (objectsMade, 0);
}

// Walks the rows of the classes that their subsystems have registered, with
// the real constructors: each id makes an object of exactly that class.
TEST (XObjectTypeIdMap, every_registered_class_is_made_for_its_rows)
{
    std::set<XClassKey> registered;
    for (int i = 0; i < XObjectTypeIdMap::XgetClassKeyCount(); ++i)
        if (XObjectFactory::XgetConstructor ((XClassKey) i).XisSet())
            registered.insert ((XClassKey) i);
    if (registered.empty())
        GTEST_SKIP() << "no subsystem has registered a class yet";

    int checked = 0;
    for (const auto& row : XObjectTypeIdMap::XgetRows())
    {
        if (row.kind != XObjectIdKind::XOBJECT || registered.count (row.classKey) == 0)
            continue;
        // Views are made for the model objects they show (below). Editors,
        // proxies and physical devices need a real creator: their own
        // subsystems' tests make them.
        const bool takesNullCreator = row.creatorUse == XCreatorUse::XNONE
                                      || row.classKey == XClassKey::XDeviceIOCard
                                      || (row.viewTypeId >= 400000 && row.viewTypeId <= 420003
                                          && (row.firstId < 300000 || row.firstId >= 400000));
        if (! takesNullCreator)
            continue;

        XBaseObject parent;
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (row.firstId, &parent));
        ASSERT_NE (made, nullptr) << row.firstId;
        ++checked;
        const auto name = XObjectTypeIdMap::XgetClassKeyName (row.classKey);
        EXPECT_TRUE (XObjectFactory::XisOfClass (*made, row.classKey)) << row.firstId << " " << name;
        EXPECT_EQ (made->XgetObjectID(), row.firstId);
        EXPECT_EQ (made->XgetParent(), &parent);
        EXPECT_EQ (made->XgetViewTypeID(), row.viewTypeId) << row.firstId;

        const auto* viewRow = XObjectTypeIdMap::XfindRow (row.viewTypeId);
        if (viewRow != nullptr && registered.count (viewRow->classKey) != 0)
        {
            std::unique_ptr<XBaseObject> view (made->XcreateViewObject (&parent));
            ASSERT_NE (view, nullptr) << row.firstId << " view " << row.viewTypeId;
            EXPECT_TRUE (XObjectFactory::XisOfClass (*view, viewRow->classKey)) << row.viewTypeId;
            EXPECT_EQ (view->XgetObjectID(), row.viewTypeId);
        }
    }
    EXPECT_GT (checked, 0);
}

// Lists the classes still without a constructor. It does not fail while the
// subsystems are being built; see everyClassIsBuilt.
TEST (XObjectTypeIdMap, class_keys_still_without_a_constructor)
{
    const auto missing = XObjectFactory::XgetClassKeysWithoutConstructor();
    juce::StringArray names;
    for (auto key : missing)
        names.add (XObjectTypeIdMap::XgetClassKeyName (key));

    EXPECT_LE ((int) missing.size(), XObjectTypeIdMap::XgetClassKeyCount());
    for (const auto& name : names)
        EXPECT_TRUE (name.isNotEmpty());
    RecordProperty ("classes_without_constructor", names.joinIntoString (" ").toStdString());
    std::cout << missing.size() << " of " << XObjectTypeIdMap::XgetClassKeyCount()
              << " classes have no constructor yet: " << names.joinIntoString (", ") << std::endl;

    if (everyClassIsBuilt)
        EXPECT_TRUE (missing.empty());
}

} // namespace objecttypeidmaptest
