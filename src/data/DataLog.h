#pragma once

// The data library's logging categories: statements and plant files, and the connection's life (lost,
// reopened). Turned on with QT_LOGGING_RULES, e.g. "quarteio.data.*.debug=true".
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcData)
Q_DECLARE_LOGGING_CATEGORY(lcConnection)

// Why the exception being handled was thrown, in a few words for a log line: its own text, or that it
// carried none. Called only inside a catch block.
QString caughtReason();
