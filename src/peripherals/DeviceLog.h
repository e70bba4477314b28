#pragma once

// The device core's logging categories: the scale, the reader, and the ports and their settings files
// that both use. Turned on with QT_LOGGING_RULES, e.g. "quarteio.scale.debug=true".
#include "DataLog.h"

Q_DECLARE_LOGGING_CATEGORY(lcScale)
Q_DECLARE_LOGGING_CATEGORY(lcReader)
Q_DECLARE_LOGGING_CATEGORY(lcPorts)
