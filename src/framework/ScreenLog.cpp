#include "ScreenLog.h"

Q_LOGGING_CATEGORY(lcScreens, "quarteio.screens")
