#pragma once

#include <QSqlDatabase>
#include <QString>

namespace HostSession {

// Creates the demo plant in the address's database on first use; returns a line saying what it did.
QString ensureDemoPlant(const QString &address, const QString &user);

// Writes the connection's parameters as session rows "*BDE*" + name, value and order, as the suite's
// host does before handing its connection over. The password is never written.
void writeSessionRows(QSqlDatabase &db, const QString &address, const QString &user, const QString &language);

// Makes the company the session works for, as the suite's host does once the module is attached.
void setCompany(QSqlDatabase &db, int company);

} // namespace HostSession
