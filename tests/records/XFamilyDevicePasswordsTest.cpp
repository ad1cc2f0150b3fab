// The passwords of the two families' records: never written, and still read
// from an element that an earlier version wrote with them in the clear.
#include "DeviceIDTestSupport.h"
#include "records/XHalvorinDeviceID.h"
#include <gtest/gtest.h>
#include <functional>

using namespace recordtest;

namespace
{
    struct Family
    {
        const char* element;
        std::function<std::unique_ptr<XDeviceID>()> make;
    };

    // Both tests loop over this table, so a further row puts another family through the same
    // checks. The element name goes into the older element's text and into failure messages.
    const Family families[] = {
        { "DEVICE_DORVAN", [] { return std::unique_ptr<XDeviceID> (new XDorvanDeviceID()); } },
        { "DEVICE_HALVORIN", [] { return std::unique_ptr<XDeviceID> (new XHalvorinDeviceID()); } },
    };

    // The password, time zone and NTP accessors belong to XFamilyDeviceFields, not to the
    // XDeviceID the factories return, hence the cast. The record's class must have both as bases,
    // as the two in the table do; for another class the cast gives null.
    XFamilyDeviceFields& fieldsOf (XDeviceID& record)
    {
        return *dynamic_cast<XFamilyDeviceFields*> (&record);
    }

    void expectNoPasswordIn (const std::string& text, const char* family)
    {
        // Attribute names, the plain starts of both values and their escaped tails are searched
        // one by one. "<7>" would stand in XML as "&lt;7&gt;", so a value written with escapes is
        // caught too.
        for (const char* piece : { "LOCAL_PASS", "PASSWORD0", "Un1ock", "Dev1ce", "&lt;7&gt;", "&amp;9" })
            EXPECT_EQ (text.find (piece), std::string::npos) << family << ": " << piece << " in " << text;
    }
}

TEST (XFamilyDevicePasswords, a_record_with_both_passwords_writes_neither)
{
    for (const auto& family : families)
    {
        auto record = family.make();
        record->XsetName ("Kept");
        fieldsOf (*record).XsetLocalPassword ("Un1ock<7>");
        fieldsOf (*record).XsetPassword ("Dev1ce&9");

        const auto text = saved (*record);
        // Finding the name shows the record really was written; an empty text would pass the
        // password check by itself.
        EXPECT_NE (text.find ("NAME=\"Kept\""), std::string::npos) << family.element;
        expectNoPasswordIn (text, family.element);

        juce::MemoryOutputStream attributes;
        EXPECT_TRUE (record->XsaveXMLAttributes (attributes));
        expectNoPasswordIn (attributes.toString().toStdString(), family.element);
    }
}

TEST (XFamilyDevicePasswords, an_earlier_versions_element_with_both_passwords_loads_and_is_written_without_them)
{
    for (const auto& family : families)
    {
        const std::string older = std::string ("<") + family.element
                                  + " ID=\"77\" NAME=\"Old\" MODEL_NAME=\"M\" LOCAL_PASS=\"Un1ock&lt;7&gt;\""
                                    " PASSWORD0=\"Dev1ce&amp;9\" TIMEZONE=\"UTC\" NTP=\"TRUE\"/>";
        auto element = parse (older);
        ASSERT_NE (element, nullptr) << family.element;

        auto record = family.make();
        ASSERT_TRUE (record->XloadXML (*element)) << family.element;
        EXPECT_EQ (record->XgetDeviceID(), 77u) << family.element;
        EXPECT_EQ (record->XgetName(), "Old") << family.element;
        EXPECT_EQ (fieldsOf (*record).XgetLocalPassword(), "Un1ock<7>") << family.element;
        EXPECT_EQ (fieldsOf (*record).XgetPassword(), "Dev1ce&9") << family.element;
        EXPECT_EQ (fieldsOf (*record).XgetTimeZone(), "UTC") << family.element;
        EXPECT_TRUE (fieldsOf (*record).XgetNTP()) << family.element;

        const auto rewritten = saved (*record);
        expectNoPasswordIn (rewritten, family.element);
        EXPECT_NE (rewritten.find ("TIMEZONE=\"UTC\""), std::string::npos) << family.element;

        // What was written reads back the same but for the two passwords.
        auto again = family.make();
        ASSERT_TRUE (again->XloadXML (*parse (rewritten))) << family.element;
        EXPECT_EQ (fieldsOf (*again).XgetLocalPassword(), "") << family.element;
        EXPECT_EQ (fieldsOf (*again).XgetPassword(), "") << family.element;
        // The device password is put back before comparing, while the local one stays empty. The
        // two records must still be equal, so the local password takes no part in XisEqual.
        fieldsOf (*again).XsetPassword ("Dev1ce&9");
        EXPECT_TRUE (again->XisEqual (*record)) << family.element;
    }
}
