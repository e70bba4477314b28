#pragma once

// What the label benchmarks share: the virtual printer as a process of its own, the station's device map
// pointing at it, and lots of the plant to print labels of.
#include "DataError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <vector>

namespace {

// The virtual printer as a separate process; a job is "at the printer" once its file is kept.
class Impressora
{
public:
    ~Impressora()
    {
        m_processo.terminate();
        m_processo.waitForFinished(3000);
    }
    quint16 inicia()
    {
        m_processo.start(QStringLiteral(QUARTEIO_PRINTER), {"--no-window", "--tcp", "0", "--jobs", m_jobs.path()});
        QByteArray saida;
        const QDeadlineTimer prazo(20000);
        while (!saida.contains("ready\n") && !prazo.hasExpired() && m_processo.waitForReadyRead(1000))
            saida += m_processo.readAllStandardOutput();
        for (const QByteArray &linha : saida.split('\n')) {
            if (linha.startsWith("tcp "))
                return linha.split(' ').value(2).toUShort();
        }
        return 0;
    }
    bool aguardaJob(int n) const
    {
        const QString caminho = QDir(m_jobs.path()).filePath(QStringLiteral("job-%1.zpl").arg(n, 4, 10, QLatin1Char('0')));
        const QDeadlineTimer prazo(30000);
        while (!QFileInfo::exists(caminho) && !prazo.hasExpired())
            QThread::usleep(200);
        return QFileInfo::exists(caminho);
    }

private:
    QTemporaryDir m_jobs;
    QProcess m_processo;
};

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

// The plant's station, and lots spread over the year whose product the plant knows (the stock label
// joins it).
std::vector<double> amostraLotes(QSqlDatabase &db)
{
    QSqlQuery setup(db);
    setup.exec(QStringLiteral("SELECT pkg_kelda_set_empresa(1) FROM dual"));
    setup.exec(QStringLiteral("SELECT MAX(estacao) FROM kelda_pcp.parametro_balanca"));
    setup.next();
    qputenv("ClientName", setup.value(0).toString().toUtf8());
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
