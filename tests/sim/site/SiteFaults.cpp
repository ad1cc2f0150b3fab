// Faults of a current-family device that a person at the site can bring
// about: a device that stores an upload wrongly. Its refusals of single
// requests ("Error" with the device's error number, as a device answers a
// request it cannot carry out) are "fail-next" in SimulatedSite.cpp.
#include "SimulatedSite.h"
#include <cstdlib>

std::string SimulatedSite::faultCommand (const std::string& verb, Current& d, std::istream& in)
{
    if (verb != "damage-next")
        return {};
    std::string path, position;
    in >> path >> position;
    char* end = nullptr;
    const auto at = std::strtoul (position.c_str(), &end, 10);
    if (path.empty() || path[0] != '/' || position.empty() || end == nullptr || *end != '\0')
        return "error damage-next needs a path and a byte position";
    d.farm->damageAfterUpload (0, path, (size_t) at);
    return "ok damage-next " + d.info.key + " " + path;
}
