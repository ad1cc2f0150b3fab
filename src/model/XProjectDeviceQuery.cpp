#include "model/XProjectDeviceQuery.h"
#include <atomic>

namespace
{
    // Set once while the program starts (static registration) and read on
    // the message thread afterwards.
    std::atomic<XProjectDeviceQuery::XQuery> registeredQuery { nullptr };
}

void XProjectDeviceQuery::XsetQuery (XQuery query)
{
    registeredQuery = query;
}

bool XProjectDeviceQuery::XqueryProjectDevice (XBaseObject* object, XMapping& mapping)
{
    auto query = registeredQuery.load();
    return object != nullptr && query != nullptr && query (object, mapping);
}
