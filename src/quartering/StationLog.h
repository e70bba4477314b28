#pragma once

// The station's logging category: what it refused and the failures it keeps from the operator.
// Turned on with QT_LOGGING_RULES, e.g. "quarteio.station.debug=true".
#include "DataLog.h"

Q_DECLARE_LOGGING_CATEGORY(lcStation)
