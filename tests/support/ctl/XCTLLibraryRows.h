#pragma once
// The rows of the embedded control-logic library for the given ids, cut out
// of the resource text as they stand (each from its "<DEFINITION ID=" to its
// "</DEFINITION>"), so that the run-time tests and fuzz targets serve the
// block kinds under test with their real definitions next to the test rows.
// An id without a row adds nothing. Header only, shared with the fuzz targets.
#include "core/app/XResources.h"
#include <cstring>
#include <initializer_list>
#include <string>

namespace morixtest::ctl
{
    template <class Ids>
    std::string realLibraryRows (const Ids& ids)
    {
        int size = 0;
        const char* data = XResources::XgetNamedResource ("BernowCTLComponentConf_xml", size);
        if (data == nullptr || size <= 0)
            return {};
        const std::string text (data, strnlen (data, (size_t) size));
        std::string rows;
        for (int id : ids)
        {
            const auto begin = text.find ("<DEFINITION ID=\"" + std::to_string (id) + "\"");
            if (begin == std::string::npos)
                continue;
            const std::string close = "</DEFINITION>";
            const auto end = text.find (close, begin);
            if (end == std::string::npos)
                continue;
            rows += "    " + text.substr (begin, end + close.size() - begin) + "\n";
        }
        return rows;
    }

    inline std::string realLibraryRows (std::initializer_list<int> ids)
    {
        return realLibraryRows<std::initializer_list<int>> (ids);
    }

    // The ids of the convertor and numeric block kinds.
    inline constexpr int kConvertorAndNumericIds[] = { 800501, 800502, 800503, 800504, 800505, 800506, 800507,
                                                        800508, 800300, 800301, 800302, 800303, 800304, 800305,
                                                        800306, 800307, 800309, 800311, 800312, 800313, 800314 };
}
