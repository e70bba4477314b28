#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class QSqlDatabase;

// The library's main unit: the start-up block, the three operations the host calls, and the order in
// which the module-wide instances are created and destroyed.
namespace Quarteio {

enum class State { Loaded, Attached, Released };

void Startup();
// The start-up as the library's loading runs it: a failure never leaves it (it would end the host's
// process); it is kept and raised by the first export.
void StartupAtLoad() noexcept;
void DBSync(QSqlDatabase *handle);
void ExFQuarteio(bool modal);
void LibExit();

State state();
bool startedUp();

// The local clock the server clock is compared with; tests put a known one in.
extern std::function<QDateTime()> localClock;

// Inclusive three-hour window: the list screen opens when the clocks are at most that far apart.
bool ClockWithinBounds(const QDateTime &server, const QDateTime &local);

inline const QString kClockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

} // namespace Quarteio
