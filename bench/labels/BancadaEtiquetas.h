#pragma once

// What the label benchmarks share: the station's device map pointing at the virtual printer, and lots of
// the plant to print labels of.
#include "BenchPlant.h"
#include "DataError.h"
#include "U_GeraEtiquetaProducao.h"
#include "VirtualPrinter.h"

#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

namespace {

// The station's device map: LPT2 the virtual printer over TCP, LPT9 a file standing for a local port.
void configuraPortas(const QTemporaryDir &dir, quint16 portaTcp)
{
    const QString ini = dir.filePath(QStringLiteral("quarteio.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("devices/LPT2"), QStringLiteral("tcp://127.0.0.1:%1").arg(portaTcp));
        s.setValue(QStringLiteral("devices/LPT9"), dir.filePath(QStringLiteral("porta-arquivo")));
        s.setValue(QStringLiteral("printing/file_folders"), dir.path());
    }
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile arquivoPorta(dir.filePath(QStringLiteral("porta-arquivo"))); // a mapped port is rewritten, never created
    arquivoPorta.open(QIODevice::WriteOnly);
    arquivoPorta.close();
    qputenv("QUARTEIO_SETTINGS", QFile::encodeName(ini));
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
}

// The virtual printer started, the device map pointing at it, and the workers' messages printed; false
// when the printer does not start.
bool preparaImpressao(VirtualPrinter &impressora, const QTemporaryDir &dir, QTextStream &out)
{
    if (!impressora.start())
        return false;
    configuraPortas(dir, impressora.tcpPort());
    TGeraEtiquetaTesteira::setApresentador([&out](const QString &texto, int, bool) { out << "message: " << texto << Qt::endl; });
    return true;
}

// The plant's station, and lots spread over the year whose product the plant knows (the stock label
// joins it).
std::vector<double> amostraLotes(QSqlDatabase &db)
{
    standAsThePlantStation(db);
    QSqlQuery setup(db);
    setup.exec(QStringLiteral("SELECT le.id_lote_entrada FROM kelda_pcp.lote_entrada le JOIN kelda_ven.produto p "
                              "ON p.sequencial_produto = le.sequencial_produto WHERE MOD(le.id_lote_entrada, 997) = 0 "
                              "ORDER BY le.id_lote_entrada LIMIT 5000"));
    std::vector<double> lotes;
    while (setup.next())
        lotes.push_back(setup.value(0).toDouble());
    setup.finish();
    if (lotes.empty())
        throw DataError(QStringLiteral("no lots in the plant"));
    return lotes;
}

} // namespace
