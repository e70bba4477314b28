#pragma once

// The plant a benchmark runs on, opened and used as a station would.
#include "PlantConnection.h"

#include <QSqlDatabase>
#include <QSqlQuery>

// A connection to the plant at the address (throws DataError): SQLite plants as the demo user, as a
// station logs in to the demo plant.
inline QSqlDatabase openBenchPlant(const QString &address)
{
    const bool sqlite = PlantConnection::parse(address).engine == QLatin1String("sqlite");
    return PlantConnection::open(address, QStringLiteral("bench"), sqlite ? QStringLiteral("demo") : QString());
}

// Company 1's session on the connection, and this machine named as the plant's station (ClientName),
// which the label steps look their settings up by.
inline void standAsThePlantStation(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT pkg_kelda_set_empresa(1) FROM dual"));
    q.exec(QStringLiteral("SELECT MAX(estacao) FROM kelda_pcp.parametro_balanca"));
    q.next();
    qputenv("ClientName", q.value(0).toString().toUtf8());
}
