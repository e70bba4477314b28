#include "StationLog.h"

Q_LOGGING_CATEGORY(lcStation, "quarteio.station")
