#include "DeviceLog.h"

Q_LOGGING_CATEGORY(lcScale, "quarteio.scale")
Q_LOGGING_CATEGORY(lcReader, "quarteio.reader")
Q_LOGGING_CATEGORY(lcPorts, "quarteio.ports")
