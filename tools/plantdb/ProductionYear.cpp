#include "ProductionYear.h"

#include "DataError.h"
#include "Dialect.h"
#include "Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ProductionYear {

namespace {

// The numbers a row is built from: i counts the records; every record is one piece in its own lot,
// spread over the past 365 days, four pieces per carcass half pair. The carcass pieces follow the record
// ids, so a second year generated on the same plant reads other carcasses: one live record per piece.
const QString kSeries = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 FROM dual UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");

} // namespace

Result generate(QSqlDatabase &db, int records)
{
    const qint64 line = Sql::scalar(db, QStringLiteral("SELECT MIN(id_linha_producao) FROM kelda_pcp.linha_producao")).toLongLong();
    const qint64 product = Sql::scalar(db, QStringLiteral("SELECT MIN(sequencial_produto) FROM kelda_ven.produto")).toLongLong();
    if (line == 0 || product == 0)
        throw DataError(QStringLiteral("A year of production needs a plant with a line and products: seed the demo plant first."));
    const qint64 quarteioBase = Sql::scalar(db, QStringLiteral("SELECT COALESCE(MAX(id_quarteio), 0) FROM kelda_pcp.quarteio")).toLongLong();
    const qint64 loteBase = Sql::scalar(db, QStringLiteral("SELECT COALESCE(MAX(id_lote_entrada), 0) FROM kelda_pcp.lote_entrada")).toLongLong();
    const QString when = QStringLiteral("add_days(trunc_date(sysdate()), -1 - (i % 365) + 0.25 + (i % 500) * 0.001)");

    const auto dialect = Dialect::forConnection(db);
    dialect->prepareBulkLoad(db);
    dialect->begin(db);
    try {
        Sql::exec(db, kSeries.arg(records)
                     + QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, "
                                      "sequencial_produto, peso, quantidade, cancelado, producao, id_linha_producao, nome_terminal, quarteio, "
                                      "usuario_criacao, data_criacao, data_etiqueta, expedido) "
                                      "SELECT %1 + i, 'Y' || CAST(%1 + i AS VARCHAR(20)), %2, %3 + (i % 3), 40 + (i % 400) * 0.1, 1, 0, 1, %4, "
                                      "'GERADOR', 1, 'gerador', %2, %2, 0 FROM n")
                           .arg(loteBase)
                           .arg(when)
                           .arg(product)
                           .arg(line));
        Sql::exec(db, kSeries.arg(records)
                     + QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, data_movimentacao, peso, tara, usuario_criacao, "
                                      "id_linha_producao, forma_pesagem, tipo_peca, id_registro_abate, banda, origem, nome_terminal, "
                                      "id_lote_entrada, sequencial_produto) "
                                      "SELECT %1 + i, %2, 40 + (i % 400) * 0.1, 1.5, 'gerador', %3, 'A', 1 + ((%1 + i) % 3), "
                                      "9000000000000 + (%1 + i) / 4, 1 + ((%1 + i) / 2) % 2, 'T', 'GERADOR', %4 + i, %5 + (i % 3) FROM n")
                           .arg(quarteioBase)
                           .arg(when)
                           .arg(line)
                           .arg(loteBase)
                           .arg(product));
        // The station's next ids must not collide with the generated ones.
        dialect->setSequence(db, QStringLiteral("kelda_pcp.sq_quarteio"), quarteioBase + records);
        dialect->setSequence(db, QStringLiteral("kelda_pcp.sq_lote_entrada"), loteBase + records);
        if (!db.commit())
            throw DataError(QStringLiteral("Commit failed: %1").arg(db.lastError().text()));
    } catch (...) {
        db.rollback();
        throw;
    }
    Sql::exec(db, QStringLiteral("ANALYZE")); // fresh statistics, so the planner uses the per-piece indexes
    return {records, records, qMin(records, 365)};
}

} // namespace ProductionYear
