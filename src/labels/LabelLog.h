#pragma once

// The label library's logging categories: the worker that builds a label (its statements and checks)
// and the output to printer ports and spoolers. Turned on with QT_LOGGING_RULES, e.g.
// "quarteio.labels.*.debug=true".
#include "DataLog.h"

Q_DECLARE_LOGGING_CATEGORY(lcWorker)
Q_DECLARE_LOGGING_CATEGORY(lcImpressao)
