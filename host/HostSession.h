#pragma once

#include <QSqlDatabase>
#include <QString>

namespace HostSession {

// The demo supervisor's login as made with a new demo plant: the password, and the private file that keeps
// it (empty when none could be written). Empty when no login was made now.
struct DemoPassword {
    QString user;
    QString password;
    QString file;
};

// The login the demo's station runs under on a server plant, and its password for this run.
struct StationLogin {
    QString user;
    QString password;
};

// Creates the demo plant in the address's database on first use; returns a line saying what it did (never
// the supervisor's password: that goes to *supervisor, to be shown in the window). On a server plant, when
// no user is named, the station runs as the demo's station login (a member of the plant's station role, not
// the address's user, who made the plant): it gets a new password for each run, in *station.
QString ensureDemoPlant(const QString &address, const QString &user, DemoPassword *supervisor = nullptr, StationLogin *station = nullptr);

// Shows a new demo supervisor's password once in a window of its own (nothing when there is none).
void showSupervisorPassword(const DemoPassword &supervisor);

// Writes the connection's parameters as session rows "*BDE*" + name, value and order, as the suite's
// host does before handing its connection over. The password is never written.
void writeSessionRows(QSqlDatabase &db, const QString &address, const QString &user, const QString &language);

// Makes the company the session works for, as the suite's host does once the module is attached.
void setCompany(QSqlDatabase &db, int company);

} // namespace HostSession
