/*
 * Holds a full copy of the time zone table as text and checks both the table and the XUtility
 * functions that read it. Each expected line is split into display name, daylight saving marker
 * and TZ string, and its position in the list is the index used everywhere else. The later tests
 * cover what is easy to break: rows with an unusual format, the meaning of the marker, indexes
 * outside the table, and the search from a TZ string back to a row. Row 0 is the custom entry with
 * an empty string, and it is also what a failed search returns. Inserting or moving a row shifts
 * the indexes written into these tests.
 */
#include "core/constants/XTimeZones.h"
#include "core/util/XUtility.h"
#include <gtest/gtest.h>

namespace
{
    // Display name, marker and TZ string of each row, joined by '|'.
    const char* const expectedRows[] = {
        "Custom TimeZone|none|",
        "(UTC-12:00) International Date Line West|none|IDWL+12:00:00",
        "(UTC-11:00) Midway Atoll|none|SST+11:00:00",
        "(UTC-10:00) Hawaii|none|HAST+10:00:00",
        "(UTC-09:00) Alaska|true|AKST+09:00:00AKDT+08:00:00",
        "(UTC-08:00) Baja California|true|PST+08:00:00PDT+07:00:00",
        "(UTC-08:00) Pacific Time (US,Canada)|true|PST+08:00:00PDT+07:00:00",
        "(UTC-07:00) Arizona|none|MST+07:00:00",
        "(UTC-07:00) Chihuahua, La Paz, Mazatlan|true|MST+07:00:00MDT+06:00:00",
        "(UTC-07:00) Mountain Time (US, Canada)|true|MST+07:00:00MDT+06:00:00",
        "(UTC-06:00) Central America|none|CST+06:00:00",
        "(UTC-06:00) Central Time (US, Canada)|true|CST+06:00:00CDT+05:00:00",
        "(UTC-06:00) Guadalajara, Mexico City, Monterrey|true|CST+06:00:00CDT+05:00:00",
        "(UTC-06:00) Saskatchewan|none|>CST+06:00:00",
        "(UTC-05:00) Bogota, Lima, Quito|none|COT+05:00:00",
        "(UTC-05:00) Eastern Time (US, Canada)|true|EST+05:00:00EDT+04:00:00,M3.2.0,M11.1.0",
        "(UTC-05:00) Indiana (East)|true|EST+05:00:00EDT+04:00:00",
        "(UTC-04:30) Caracas|none|VET+04:30:00",
        "(UTC-04:00) Asuncion|true|PYT+04:00:00PYST+03:00:00",
        "(UTC-04:00) Atlantic Time (Canada)|true|AST+04:00:00ADT+03:00:00",
        "(UTC-04:00) Cuiaba|true|AMT+04:00:00AMST+03:00:00",
        "(UTC-04:00) Georgetown, La Paz, Manaus, San Juan|none|GYT+04:00:00",
        "(UTC-04:00) Santiago|true|CLT+04:00:00CLST+03:00:00",
        "(UTC-03:30) Newfoundland|true|NST+03:30:00NDT+02:30:00",
        "(UTC-03:00) Brasilia|true|BRT+03:00:00BRST+02:00:00",
        "(UTC-03:00) Buenos Aires|none|ART+03:00:00",
        "(UTC-03:00) Cayenne, Fortaleza|none|GFT+03:00:00",
        "(UTC-03:00) Greenland|true|WGT+03:00:00WGST+02:00:00",
        "(UTC-03:00) Montevideo|true|UYT+03:00:00UYST+02:00:00",
        "(UTC-03:00) Salvador|true|BRT+03:00:00",
        "(UTC-02:00) Fernando de Noronha, South Georgia|none|FNT+02:00:00",
        "(UTC-01:00) Azores|true|AZOT+01:00:00AZOST+00:00:00",
        "(UTC-01:00) Cape Verde Is.|none|CVT+01:00:00",
        "(UTC) Casablanca|none|WET+00:00:00WEST-01:00:00",
        "(UTC) Dublin, Edinburgh, Lisbon, London|true|GMT+00:00:00BST-01:00:00",
        "(UTC) Monrovia, Reykjavik|none|GMT+00:00:00",
        "(UTC+01:00) Amsterdam, Berlin, Bern, Rme, Stockholm, Vienna|true|CET-01:00:00CEST-02:00:00",
        "(UTC+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague|true|CET-01:00:00CEST-02:00:00",
        "(UTC+01:00) Brussels, Copenhagen, Madrid, Paris|true|CET-01:00:00CEST-02:00:00",
        "(UTC+01:00) Sarajevo, Skopje, Warsaw, Zagreb|true|CET-01:00:00CEST-02:00:00",
        "(UTC+01:00) West Central Africa|none|WAT-01:00:00",
        "(UTC+01:00) Windhoek|true|WAT-01:00:00WAST-02:00:00",
        "(UTC+02:00) Amman|true|EET-02:00:00EEST-03:00:00",
        "(UTC+02:00) Athens, Bucharest|true|EET-02:00:00EEST-03:00:00",
        "(UTC+02:00) Beirut|true|EET-02:00:00EEST-03:00:00",
        "(UTC+02:00) Cairo|none|EET-02:00:00",
        "(UTC+02:00) Damascus|true|EET-02:00:00EEST-03:00:00",
        "(UTC+02:00) Harare, Pretoria|none|SAST-02:00:00",
        "(UTC+02:00) Helsinki, Kyiv, Riga, Sofia, Tallinn, Vilnius|true|EET-02:00:00EEST-03:00:00",
        "(UTC+02:00) Istanbul|true|EET-02:00:00EEST-03:00:00",
        "(UTC+02:00) Jerusalem|true|IST-02:00:00IDT-03:00:00",
        "(UTC+02:00) Nicosia|true|EET-02:00:00EEST-03:00:00",
        "(UTC+03:00) Baghdad|none|AST-03:00:00",
        "(UTC+03:00) Kaliningrad, Minsk|none|FET-03:00:00",
        "(UTC+03:00) Kuwait, Riyadh|none|AST-03:00:00",
        "(UTC+03:00) Nairobi|none|EAT-03:00:00",
        "(UTC+03:30) Tehran|true|IRST-03:30:00IRDT-04:30:00",
        "(UTC+04:00) Abu Dhabi, Muscat|none|GST-04:00:00",
        "(UTC+04:00) Baku|true|AZT-04:00:00AZST-05:00:00",
        "(UTC+04:00) Moscow, St. Petersburg, Volgograd|none|MSK-04:00:00",
        "(UTC+04:00) Port Louis|none|MUT-04:00:00",
        "(UTC+04:00) Tbilisi|none|GET-04:00:00",
        "(UTC+04:00) Yerevan|true|AMT-04:00:00AMST-05:00:00",
        "(UTC+04:30) Kabul|none|AFT-04:30:00",
        "(UTC+05:00) Islamabad, Karachi|none|PKT-05:00:00",
        "(UTC+05:00) Tashkent|none|UZT-05:00:00",
        "(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi|none|IST-05:30:00",
        "(UTC+05:30) Sri Jayawardenepura|none|IST-05:30:00",
        "(UTC+05:45) Kathmandu|none|NPT-05:45:00",
        "(UTC+06:00) Astana|none|ALMT-06:00:00",
        "(UTC+06:00) Dhaka|none|BST-06:00:00",
        "(UTC+06:00) Ekaterinburg|none|YEKT-06:00:00",
        "(UTC+06:30) Yangon (Rangoon)|none|MMT-06:30:00",
        "(UTC+07:00) Bangkok, Hanoi, Jakarta|none|ICT-07:00:00",
        "(UTC+07:00) Novosibirsk|none|NOVT-07:00:00",
        "(UTC+08:00) Beijing, Chongqing, Urumqi|none|CST-08:00:00",
        "(UTC+08:00) Hong Kong SAR|none|HKT-08:00:00",
        "(UTC+08:00) Krasnoyarsk|none|KRAT-08:00:00",
        "(UTC+08:00) Kuala Lumpur, Singapore|none|SGT-08:00:00",
        "(UTC+08:00) Perth|none|AWST-08:00:00",
        "(UTC+08:00) Taipei|none|CST-08:00:00",
        "(UTC+08:00) Ulaanbaatar|none|ULAT-08:00:00",
        "(UTC+09:00) Irkutsk|none|IRKT-09:00:00",
        "(UTC+09:00) Osaka, Sapporo, Tokyo|none|JST-09:00:00",
        "(UTC+09:00) Seoul|none|KST-09:00:00",
        "(UTC+09:30) Adelaide|true|ACST-09:30:00ACDT-10:30:00",
        "(UTC+09:30) Darwin|none|ACST-09:30:00",
        "(UTC+10:00) Brisbane|none|AEST-10:00:00",
        "(UTC+10:00) Canberra, Melbourne, Sydney|true|AEST-10AEDT-11,M10.1.0,M4.1.0/3",
        "(UTC+10:00) Guam, Port Moresby|none|ChST-10:00:00",
        "(UTC+10:00) Hobart|true|AEST-10:00:00AEDT-11:00:00",
        "(UTC+10:00) Yakutsk|none|YAKT-10:00:00",
        "(UTC+11:00) Solomon Is., New Caledonia|none|SBT-11:00:00",
        "(UTC+11:00) Vladivostok|none|VLAT-11:00:00",
        "(UTC+12:00) Auckland, Wellington|true|NZST-12:00NZDT-13:00:00",
        "(UTC+12:00) Fiji|custom|FJT-12:00:00FJST-13:00:00",
        "(UTC+12:00) Magadan|none|MAGT-12:00:00",
        "(UTC+13:00) Nuku'alofa|none|TOT-13:00:00",
        "(UTC+13:00) Samoa|true|WST-13:00:00WST-14:00:00",
        "(UTC+14:00) Kiritimati|none|LINT-14:00:00",
    };
}

TEST (XTimeZones, every_row_in_order)
{
    // One expected line per table row; without equal counts the loop would run past the shorter
    // list or leave rows unchecked.
    ASSERT_EQ (std::size (expectedRows), (size_t) XNUM_TIME_ZONES);
    for (int row = 0; row < XNUM_TIME_ZONES; ++row)
    {
        SCOPED_TRACE (row);
        // Splits at '|' only, so the commas in names and TZ strings survive. No quote characters
        // are given, which matters for "Nuku'alofa", where an apostrophe taken as a quote would
        // hide the next separator. The line of row 0 ends with '|' and still gives three fields,
        // the last one empty.
        const auto fields = juce::StringArray::fromTokens (expectedRows[row], "|", "");
        ASSERT_EQ (fields.size(), 3);
        EXPECT_EQ (juce::String (XTIME_ZONES[row].displayName), fields[0]);
        EXPECT_EQ (juce::String (XTIME_ZONES[row].dstMarker), fields[1]);
        // TZ strings follow the POSIX sign, which is the reverse of the one in the display name:
        // zones west of Greenwich are positive, so "(UTC-08:00)" goes with "PST+08:00:00".
        EXPECT_EQ (juce::String (XTIME_ZONES[row].tzString), fields[2]);
        // The same row is read again through the utility functions, so a shifted index there shows
        // up even when the table itself is right.
        EXPECT_EQ (XUtility::XgetTimeZoneDisplayName (row), fields[0]);
        EXPECT_EQ (XUtility::XgetTimeZoneString (row), fields[2]);
        // The marker is compared as text, and "true" is the one value that counts. Both "none" and
        // "custom" give false.
        EXPECT_EQ (XUtility::XisTimeZoneDaylightSaving (row), fields[1] == "true");
    }
}

TEST (XTimeZones, irregular_rows_are_kept)
{
    // The leading '>' makes this string differ from "CST+06:00:00" in row 10, so a search can tell
    // the two rows apart. Tidying it would make the search for row 13 return 10.
    EXPECT_EQ (XUtility::XgetTimeZoneString (13), ">CST+06:00:00");
    // This row has offsets in whole hours and its own change rules. In POSIX notation M10.1.0 is
    // the first Sunday of October, and M4.1.0/3 the first Sunday of April at 3 o'clock.
    EXPECT_EQ (XUtility::XgetTimeZoneString (88), "AEST-10AEDT-11,M10.1.0,M4.1.0/3");
    // The standard offset has no seconds part while the daylight one has. Since searches compare
    // the whole string, adding the missing ":00" would stop a stored value from being found.
    EXPECT_EQ (XUtility::XgetTimeZoneString (94), "NZST-12:00NZDT-13:00:00");
    EXPECT_EQ (juce::String (XTIME_ZONES[95].dstMarker), "custom");
    EXPECT_TRUE (XUtility::XgetTimeZoneDisplayName (36).contains ("Rme"));
    EXPECT_EQ (XUtility::XgetTimeZoneDisplayName (0), "Custom TimeZone");
    EXPECT_TRUE (XUtility::XgetTimeZoneString (0).isEmpty());
}

TEST (XTimeZones, daylight_saving_only_for_true)
{
    struct Case { int row; bool dst; };
    // The marker decides, not the TZ string: rows 33 and 95 contain a daylight part, WEST and
    // FJST, yet give false because they are marked "none" and "custom". Index 100 is the first
    // past the end, and it gives false just as -1 does.
    const Case cases[] = { { 0, false }, { 4, true }, { 13, false }, { 33, false }, { 34, true },
                           { 95, false }, { 98, true }, { 99, false }, { 100, false }, { -1, false } };
    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XisTimeZoneDaylightSaving (c.row), c.dst) << c.row;
}

TEST (XTimeZones, index_past_either_end_gives_empty_texts)
{
    // Valid rows are 0 to 99, so 100 and -1 are the nearest misses on either side. An empty string
    // alone doesn't prove a bad index, as row 0 has an empty TZ string too; the display name tells
    // them apart.
    for (int index : { 100, 101, 1000, -1, -100 })
    {
        EXPECT_TRUE (XUtility::XgetTimeZoneDisplayName (index).isEmpty()) << index;
        EXPECT_TRUE (XUtility::XgetTimeZoneString (index).isEmpty()) << index;
    }
}

TEST (XTimeZones, find_index_takes_the_first_exact_match)
{
    struct Case { const char* tz; int index; };
    // Several rows share a string, and the first one wins: the CET string is in rows 36 to 39 and
    // gives 36, the PST string in rows 5 and 6 gives 5. The plain EST string gives 16, not 15,
    // because row 15 carries change rules after it. Lower case, a part of a string or a leading
    // space doesn't match and gives 0. A caller therefore can't tell an unknown string from the
    // custom entry by the index alone.
    const Case cases[] = {
        { "CET-01:00:00CEST-02:00:00", 36 },
        { "PST+08:00:00PDT+07:00:00", 5 },
        { "IDWL+12:00:00", 1 },
        { "LINT-14:00:00", 99 },
        { ">CST+06:00:00", 13 },
        { "CST+06:00:00", 10 },
        { "AEST-10AEDT-11,M10.1.0,M4.1.0/3", 88 },
        { "NZST-12:00NZDT-13:00:00", 94 },
        { "EST+05:00:00EDT+04:00:00", 16 },
        { "cet-01:00:00cest-02:00:00", 0 },
        { "CET-01:00:00", 0 },
        { " CET-01:00:00CEST-02:00:00", 0 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XfindTimeZoneIndex (c.tz), c.index) << c.tz;

    // Every row but the custom one is found at itself or at an earlier row with
    // the same string.
    for (int row = 1; row < XNUM_TIME_ZONES; ++row)
    {
        // The search is not a true inverse. Row 39 comes back as 36, so a zone saved only by its
        // TZ string may be shown later under another city with the same string.
        const int found = XUtility::XfindTimeZoneIndex (XUtility::XgetTimeZoneString (row));
        // 0 would mean that the string was not found, which can't be right for one taken from the
        // table. The loop starts at row 1 because row 0 has no string to search for.
        EXPECT_GE (found, 1) << row;
        EXPECT_LE (found, row) << row;
        // A lower index is fine only if that row has the very same string; without this check a
        // wrong earlier row would pass.
        EXPECT_EQ (XUtility::XgetTimeZoneString (found), XUtility::XgetTimeZoneString (row)) << row;
    }
}
