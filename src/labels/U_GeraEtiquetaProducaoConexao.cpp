/*
 * Copies the login, address and session state of an open station connection into a plain value and
 * opens an equivalent connection from it on another thread. DaBase reads everything while the
 * station's connection is at hand; Abre later needs only the stored fields. Settings and session
 * writes are replayed through a hook on each connect, so a reconnected session ends up in the same
 * state. Encerra has to run on the worker's thread before the connection closes.
 */
#include "U_GeraEtiquetaProducaoConexao.h"

#include "DataError.h"
#include "LabelLog.h"
#include "Query.h"
#include "RotinasBD.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QUrl>

namespace {

// A value of the driver's option list ("key='value'", with \\ and \' escaped), without its quotes.
QString valorDeOpcao(QString valor)
{
    valor = valor.trimmed();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (valor.size() < 2 || !valor.startsWith(QLatin1Char('\'')) || !valor.endsWith(QLatin1Char('\'')))
        return valor;
    QString limpo;
    const QStringView dentro = QStringView(valor).mid(1, valor.size() - 2);
    for (qsizetype i = 0; i < dentro.size(); ++i) {
        // Skips the backslash and keeps the character after it, so 'd\'agua' gives d'agua; a
        // backslash in last place is kept as it is.
        if (dentro.at(i) == QLatin1Char('\\') && i + 1 < dentro.size())
            ++i;
        limpo += dentro.at(i);
    }
    return limpo;
}

// The queries name no database, so this must run on the thread where Abre has put its connection.
void escreveSessao(const QList<Database::SessionWrite> &escritas)
{
    for (const Database::SessionWrite &w : escritas) {
        Query q;
        q.setSql(w.statement);
        for (const Param &p : w.params)
            q.paramByName(p.name()).setValue(p.dataType(), p.value());
        q.execSql();
    }
}

void acrescenta(QString &consulta, const QString &chave, const QString &valor)
{
    // Leaving out an empty value lets the driver apply its own default instead of receiving a
    // blank one.
    if (valor.isEmpty())
        return;
    consulta += (consulta.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + QString::fromLatin1(QUrl::toPercentEncoding(chave))
        + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

} // namespace

// Every part of a PostgreSQL address goes into its parameters, where a socket folder or an unusual user
// name needs no care of its own.
QString TConexaoEtiqueta::EnderecoDe(const QSqlDatabase &conexao)
{
    // The embedded address carries the folder and not the file: /dados/planta/x.db gives
    // sqlite:/dados/planta.
    if (conexao.driverName() == QLatin1String("QSQLITE"))
        return QStringLiteral("sqlite:") + QFileInfo(conexao.databaseName()).absolutePath();
    QString consulta;
    acrescenta(consulta, QStringLiteral("host"), conexao.hostName());
    // Qt reports -1 for a port that was not set.
    acrescenta(consulta, QStringLiteral("port"), conexao.port() > 0 ? QString::number(conexao.port()) : QString());
    acrescenta(consulta, QStringLiteral("user"), conexao.userName());
    for (const QString &opcao : conexao.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = opcao.indexOf(QLatin1Char('='));
        // Drops entries with no equals sign or with nothing before it.
        if (igual > 0)
            acrescenta(consulta, opcao.left(igual).trimmed(), valorDeOpcao(opcao.mid(igual + 1)));
    }
    // The third slash closes an empty host part; the host travels as a parameter.
    return QStringLiteral("postgresql:///") + QString::fromLatin1(QUrl::toPercentEncoding(conexao.databaseName())) + consulta;
}

TConexaoEtiqueta TConexaoEtiqueta::DaBase(const QString &nomeBase)
{
    Database *base = Session::find(nomeBase);
    QSqlDatabase &conexao = base->connection();
    TConexaoEtiqueta c;
    c.nomeBase = base->databaseName();
    c.endereco = EnderecoDe(conexao);
    c.usuario = base->sessionUser();
    c.senha = conexao.password();
    // As the station's connection last read them: no round trip on the screen's thread for each label.
    c.ajustesSessao = base->sessionSettings();
    // The session names the writes of each IN-list key "kelda.clausula_in:KEY".
    const QString lista = QStringLiteral("kelda.clausula_in:");
    // The writes of all keys are replayed, but only IN-list keys are noted for Encerra:
    // "kelda.clausula_in:12" adds 12.
    for (const auto &[chave, escritas] : base->sessionState().writes) {
        c.escritasSessao += escritas;
        if (chave.startsWith(lista))
            c.chavesClausulaIn << chave.mid(lista.size()).toInt();
    }
    return c;
}

std::unique_ptr<Database> TConexaoEtiqueta::Abre() const
{
    auto base = std::make_unique<Database>(nomeBase, Database::Scope::ThisThread);
    base->setParams({QStringLiteral("SERVER NAME=") + endereco, QStringLiteral("USER NAME=") + usuario, QStringLiteral("PASSWORD=") + senha});
    // The hook holds its own copies because it lives in the Database and can run when this object
    // is gone.
    const QVariantList ajustes = ajustesSessao;
    const QList<Database::SessionWrite> escritas = escritasSessao;
    // Also on a connection opened again after it was lost.
    base->afterConnect = [ajustes, escritas](Database &d) {
        // Settings come back before the writes, so the rows are written under the restored
        // session.
        d.dialect().restoreSessionSettings(d.connection(), ajustes);
        escreveSessao(escritas);
    };
    // Connects now, so that a failure reaches the caller of Abre and not the first statement of a
    // label.
    base->connection();
    return base;
}

void TConexaoEtiqueta::Encerra(Database &base) const
{
    if (chavesClausulaIn.isEmpty() || !base.isOpen())
        return;
    // A failure here is only logged, since the label's work is over and the connection must still
    // close; the keys after the failing one are not tried.
    try {
        for (int chave : chavesClausulaIn)
            LimpaClausulaIn(chave);
    } catch (...) {
        qCWarning(lcWorker).noquote() << "the worker's keyed IN-list rows stay until its session is cleaned up:" << caughtReason();
    }
}
