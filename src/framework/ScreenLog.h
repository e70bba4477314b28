#pragma once

// The screens' logging category (searches, forms, message and error dialogs, sounds): failures a
// screen keeps from the operator or shows without their cause. Turned on with QT_LOGGING_RULES, e.g.
// "quarteio.screens.debug=true".
#include "DataLog.h"

Q_DECLARE_LOGGING_CATEGORY(lcScreens)
