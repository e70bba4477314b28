#pragma once

#include "Database.h"

#include <QString>
#include <QVariantList>
#include <memory>

class QSqlDatabase;

// What a label worker needs to open a connection of its own that acts as the station's: the same
// address, the same login, and what the station's session had set (company, role, package variables)
// and written (the rows of its keyed IN-list, which a layout's statement may read).
// Taken on the thread of the station's connection; opened on the worker's thread.
struct TConexaoEtiqueta
{
    QString nomeBase;
    QString endereco;
    QString usuario;
    QString senha;
    QVariantList ajustesSessao;
    QList<Database::SessionWrite> escritasSessao;
    QList<int> chavesClausulaIn; // the keys of the IN-list rows among them

    // From the database object the request names; throws DataError when it has no connection.
    static TConexaoEtiqueta DaBase(const QString &nomeBase);
    // The address of an open connection, as PlantConnection reads it.
    static QString EnderecoDe(const QSqlDatabase &conexao);

    // Opens the connection on the calling thread: on that thread every database name reaches it.
    std::unique_ptr<Database> Abre() const;
    // Takes the IN-list rows written at the opening off the plant before the connection closes (on the
    // embedded plant they would stay until the process ends).
    void Encerra(Database &base) const;
};
