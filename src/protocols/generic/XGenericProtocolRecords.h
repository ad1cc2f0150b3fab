#pragma once

// The records a generic protocol description is made of: messages with their
// fields and process proxies, field proxies, value and string tables, and the
// out messages sent at connection start and periodically.
#include "protocols/generic/XGenericFieldProxy.h"
#include "protocols/generic/XGenericMessageDescription.h"
#include "protocols/generic/XGenericMessageField.h"
#include "protocols/generic/XGenericOutMessage.h"
#include "protocols/generic/XGenericProcessProxy.h"
#include "protocols/generic/XGenericStringToValueTable.h"
#include "protocols/generic/XGenericValueTable.h"
