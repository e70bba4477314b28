#pragma once

// The data library's logging categories: statements and plant files, and the connection's life (lost,
// reopened). Turned on with QT_LOGGING_RULES, e.g. "quarteio.data.*.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcData)
Q_DECLARE_LOGGING_CATEGORY(lcConnection)
