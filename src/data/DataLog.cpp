#include "DataLog.h"

Q_LOGGING_CATEGORY(lcData, "quarteio.data")
Q_LOGGING_CATEGORY(lcConnection, "quarteio.data.connection")
