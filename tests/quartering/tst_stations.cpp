// Several weighing stations on one plant, each a process of its own (station_child): eight confirming at
// once, some on the same carcass labels, get one record per piece; a station killed at any statement of
// its confirmation leaves the whole piece or none of it, and a station starts again on that plant.
#include "PlantConnection.h"
#include "TestPlant.h"

#include <QProcess>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

const QString kJaLida = QStringLiteral("Esta Etiqueta já foi lida!");
const QString kPeca = QStringLiteral("R0000000000101A1");
const QString kOutra = QStringLiteral("R0000000000101A3");

// Carcass pieces of the demo the station records, with a weight inside their product's limits (103 is
// declassified for the whole carcass: its hindquarters are refused).
const QStringList kPecas = {
    QStringLiteral("R0000000000101A1"), QStringLiteral("R0000000000101A2:30"), QStringLiteral("R0000000000101A3"),
    QStringLiteral("R0000000000101B1"), QStringLiteral("R0000000000101B2:30"), QStringLiteral("R0000000000101B3"),
    QStringLiteral("R0000000000102A1"), QStringLiteral("R0000000000102A2:30"), QStringLiteral("R0000000000102A3"),
    QStringLiteral("R0000000000102B1"), QStringLiteral("R0000000000102B2:30"), QStringLiteral("R0000000000102B3"),
    QStringLiteral("R0000000000103A2:30"), QStringLiteral("R0000000000103A3"), QStringLiteral("R0000000000107A1"),
    QStringLiteral("R0000000000103B2:30"), QStringLiteral("R0000000000103B3"), QStringLiteral("R0000000000104A1"),
    QStringLiteral("R0000000000104A2:30"), QStringLiteral("R0000000000104A3"),
};

QString etiquetaDe(const QString &peca)
{
    return peca.section(QLatin1Char(':'), 0, 0);
}

// What one station said of its pieces, in its order.
struct Saida
{
    QList<QStringList> linhas; // "ok"/"refused", label, then the rest of the line
    QStringList todas; // every line printed
    QString erros;
    int codigo = -1;
    QProcess::ExitStatus estado = QProcess::NormalExit;
};

class Filho
{
public:
    explicit Filho(const QStringList &args)
    {
        m_p.setProgram(QStringLiteral(STATION_CHILD));
        m_p.setArguments(args);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_p.setProcessEnvironment(env);
        m_p.start();
    }
    ~Filho()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }

    // Waits for a line the station prints once it is up.
    bool esperaLinha(const QString &linha, int ms = 60000)
    {
        QDeadlineTimer prazo(ms);
        while (!prazo.hasExpired()) {
            while (m_p.canReadLine()) {
                const QString l = QString::fromUtf8(m_p.readLine()).trimmed();
                if (l == linha)
                    return true;
                m_antes << l;
            }
            if (!m_p.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime()))))
                return false;
        }
        return false;
    }

    void diz(const QByteArray &linha)
    {
        m_p.write(linha + "\n");
        m_p.waitForBytesWritten(5000);
    }

    // False when the station is still running after the time given.
    bool termina(Saida &s, int ms = 120000)
    {
        if (!m_p.waitForFinished(ms))
            return false;
        QStringList todas = m_antes;
        for (const QString &l : QString::fromUtf8(m_p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            todas << l.trimmed();
        s.todas = todas;
        for (const QString &l : todas) {
            const QStringList partes = l.split(QLatin1Char(' '));
            if (partes.size() >= 2 && (partes.first() == QLatin1String("ok") || partes.first() == QLatin1String("refused")))
                s.linhas << QStringList{partes.at(0), partes.at(1), partes.mid(2).join(QLatin1Char(' '))};
        }
        s.erros = QString::fromUtf8(m_p.readAllStandardError());
        s.codigo = m_p.exitCode();
        s.estado = m_p.exitStatus();
        return true;
    }

private:
    QProcess m_p;
    QStringList m_antes;
};

// One station run to its end.
Saida roda(const QStringList &args)
{
    Filho f(args);
    Saida s;
    if (!f.termina(s))
        s.erros += QStringLiteral("\n(the station did not end)");
    return s;
}

// A fresh copy of a demo plant that no one has worked on (its connection closed): cheaper than seeding
// one for every case. SQLite copies the plant folder, PostgreSQL the database as a template.
class CopiaDaPlanta
{
public:
    CopiaDaPlanta(TestPlant &modelo, TestPlant::Engine engine)
    {
        static int contador = 0;
        const QString nome = QStringLiteral("copia_%1_%2").arg(QCoreApplication::applicationPid()).arg(++contador);
        modelo.connection().close();
        if (engine == TestPlant::Engine::SQLite) {
            const QString pasta = m_dir.filePath(QStringLiteral("plant"));
            QDir().mkpath(pasta);
            for (const QFileInfo &f : QDir(modelo.folder()).entryInfoList(QDir::Files))
                QFile::copy(f.filePath(), pasta + QLatin1Char('/') + f.fileName());
            m_address = QStringLiteral("sqlite:") + pasta;
        } else {
            m_pgDatabase = nome;
            admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(nome, QUrl(modelo.address()).path().mid(1)));
            QUrl url(modelo.stationAddress()); // the stations log in as a station
            url.setPath(QLatin1Char('/') + nome);
            m_address = url.toString();
        }
        m_db = PlantConnection::open(m_address, nome, engine == TestPlant::Engine::SQLite ? QStringLiteral("demo") : QString());
    }
    ~CopiaDaPlanta()
    {
        const QString nome = m_db.connectionName();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        if (!m_pgDatabase.isEmpty())
            admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
    }

    QString address() const { return m_address; }

    int conta(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql) || !q.next())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q.value(0).toInt();
    }

private:
    static void admin(const QString &sql)
    {
        {
            QSqlDatabase db = PlantConnection::open(TestPlant::postgresServer(), QStringLiteral("copia_admin"));
            QSqlQuery q(db);
            if (!q.exec(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copia_admin"));
    }

    QTemporaryDir m_dir;
    QString m_address;
    QString m_pgDatabase;
    QSqlDatabase m_db;
};

} // namespace

class TstStations : public QObject
{
    Q_OBJECT

    // The demo plant each killed station works on a copy of, one per engine.
    std::map<TestPlant::Engine, std::unique_ptr<TestPlant>> m_modelos;

    TestPlant &modelo(TestPlant::Engine engine)
    {
        auto &m = m_modelos[engine];
        if (!m)
            m = std::make_unique<TestPlant>(engine, TestPlant::Seed::Demo);
        return *m;
    }

    // The statements of one confirmation on a fresh demo plant, from F5 to its end, as a station counts them.
    int instrucoesDaConfirmacao(TestPlant::Engine engine)
    {
        CopiaDaPlanta plant(modelo(engine), engine);
        const Saida s = roda({plant.address(), QStringLiteral("--count"), kPeca});
        if (s.codigo != 0 || s.linhas.isEmpty() || s.linhas.first().at(0) != QLatin1String("ok"))
            return 0;
        for (const QString &l : s.todas) {
            if (l.startsWith(QLatin1String("statements ")))
                return l.mid(11).toInt();
        }
        return 0;
    }

    // Live records of the piece, and those of them linked to a lot.
    static QPair<int, int> registroELote(CopiaDaPlanta &plant)
    {
        const int registros = plant.conta(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.quarteio WHERE id_registro_abate = 101 "
                                                          "AND banda = 1 AND tipo_peca = 1 AND data_estorno IS NULL"));
        const int lotes = plant.conta(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.quarteio q JOIN kelda_pcp.lote_entrada l "
                                                      "ON l.id_lote_entrada = q.id_lote_entrada WHERE q.id_registro_abate = 101 "
                                                      "AND q.banda = 1 AND q.tipo_peca = 1 AND q.data_estorno IS NULL"));
        return {registros, lotes};
    }

    // Children 4 to 7 read the pieces of children 0 to 3: two in the same order, two in the reverse order.
    static QList<QStringList> listasCruzadas()
    {
        QList<QStringList> listas(8);
        for (int k = 0; k < 4; ++k) {
            for (int j = k; j < kPecas.size(); j += 4)
                listas[k] << kPecas.at(j);
            listas[k + 4] = listas[k];
            if (k >= 2)
                std::reverse(listas[k + 4].begin(), listas[k + 4].end());
        }
        return listas;
    }

    // What the stations recorded, all together.
    struct Apurado
    {
        QHash<QString, int> gravadas; // label -> stations that recorded it
        QSet<QString> ids, lotes, caixas;
    };

    // One station ended well and said of each of its pieces, in order, that it recorded it or that the
    // label had been read already.
    static void apura(const Saida &s, const QStringList &lista, Apurado &a)
    {
        QVERIFY2(s.estado == QProcess::NormalExit && s.codigo == 0, qPrintable(s.erros));
        QCOMPARE(s.linhas.size(), lista.size());
        for (int j = 0; j < s.linhas.size(); ++j) {
            const QStringList &l = s.linhas.at(j);
            QCOMPARE(l.at(1), etiquetaDe(lista.at(j)));
            if (l.at(0) == QLatin1String("refused")) {
                QVERIFY2(l.at(2) == kJaLida, qPrintable(l.join(QLatin1Char(' '))));
                continue;
            }
            ++a.gravadas[l.at(1)];
            const QStringList v = l.at(2).split(QLatin1Char(' '));
            QCOMPARE(v.size(), 3);
            a.ids << v.at(0);
            a.lotes << v.at(1);
            a.caixas << v.at(2);
        }
    }

private slots:
    void initTestCase()
    {
        QDir::setCurrent(QDir::tempPath());
    }

    // Eight stations, started together, confirm lists of pieces that overlap: children 4 to 7 read the
    // pieces of children 0 to 3, two of them in the same order (the same piece at the same moment), two in
    // the reverse order (one station has already recorded the piece when the other reads it).
    void eightStationsRecordEachPieceOnce()
    {
        if (!TestPlant::postgresAvailable())
            QSKIP("PostgreSQL only: stations share a plant on a server; an SQLite plant is one station's own");
        TestPlant plant(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Demo);
        const QList<QStringList> listas = listasCruzadas();
        std::vector<std::unique_ptr<Filho>> filhos;
        for (int k = 0; k < 8; ++k)
            filhos.push_back(std::make_unique<Filho>(QStringList{plant.stationAddress(), QStringLiteral("--station"), QString::number(k + 1),
                                                                 QStringLiteral("--wait-go")}
                                                     + listas[k]));
        for (auto &f : filhos)
            QVERIFY2(f->esperaLinha(QStringLiteral("ready")), "a station did not come up");
        for (auto &f : filhos)
            f->diz("go");

        Apurado a;
        for (int k = 0; k < 8; ++k) {
            Saida s;
            QVERIFY2(filhos[k]->termina(s), qPrintable(QStringLiteral("station %1 still running: a deadlock?").arg(k + 1)));
            apura(s, listas[k], a);
            if (QTest::currentTestFailed())
                return;
        }
        // Every piece recorded by exactly one station, under ids and box numbers of its own.
        QCOMPARE(a.gravadas.size(), kPecas.size());
        for (auto it = a.gravadas.cbegin(); it != a.gravadas.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        QCOMPARE(a.ids.size(), kPecas.size());
        QCOMPARE(a.lotes.size(), kPecas.size());
        QCOMPARE(a.caixas.size(), kPecas.size());

        // The plant agrees: one live record per piece, each with its own lot, no box number twice.
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM kelda_pcp.quarteio WHERE data_estorno IS NULL "
                                             "AND id_registro_abate IS NOT NULL GROUP BY id_registro_abate, banda, tipo_peca "
                                             "HAVING COUNT(*) > 1) d"))
                     .toInt(),
                 0);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.quarteio q JOIN kelda_pcp.lote_entrada l "
                                             "ON l.id_lote_entrada = q.id_lote_entrada WHERE q.nome_terminal LIKE 'ESTACAO0%' "
                                             "AND q.id_registro_abate IN (101, 102, 103, 104, 107) AND q.data_estorno IS NULL"))
                     .toInt(),
                 kPecas.size());
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM kelda_pcp.lote_entrada GROUP BY numero_caixa "
                                             "HAVING COUNT(*) > 1) d"))
                     .toInt(),
                 0);
    }

    // One row per statement of a confirmation, and one past the last (the station lives on).
    void killedAtEachStatement_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("instrucao");
        QTest::addColumn<int>("total");
        for (TestPlant::Engine e : TestPlant::engines()) {
            const int total = instrucoesDaConfirmacao(e);
            if (total == 0)
                QTest::newRow(TestPlant::engineName(e)) << int(e) << 0 << 0; // fails in the test: no count
            for (int n = 1; n <= total + 1; ++n)
                QTest::addRow("%s-%02d", TestPlant::engineName(e), n) << int(e) << n << total;
        }
    }

    // Killed before statement N of its confirmation, the station leaves the whole piece (record with its
    // lot) or none of it; a new station on the same plant records the piece if it is not there, refuses
    // it if it is, and records another piece.
    void killedAtEachStatement()
    {
        QFETCH(int, engine);
        QFETCH(int, instrucao);
        QFETCH(int, total);
        QVERIFY2(total > 0, "the station did not count the statements of a confirmation");
        CopiaDaPlanta plant(modelo(TestPlant::Engine(engine)), TestPlant::Engine(engine));
        const int lotesAntes = plant.conta(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada"));

        const Saida morta = roda({plant.address(), QStringLiteral("--kill-at"), QString::number(instrucao), kPeca});
        if (instrucao <= total) {
            QVERIFY2(morta.estado == QProcess::CrashExit && morta.linhas.isEmpty(), qPrintable(morta.todas.join(QLatin1Char('\n')) + morta.erros));
            QVERIFY2(morta.erros.contains(QStringLiteral("killed before statement")), qPrintable(morta.erros));
        } else {
            QVERIFY2(morta.estado == QProcess::NormalExit && morta.codigo == 0, qPrintable(morta.erros));
        }
        const QPair<int, int> peca = registroELote(plant);
        const int lotesNovos = plant.conta(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada")) - lotesAntes;
        const bool inteira = peca == QPair<int, int>(1, 1) && lotesNovos == 1;
        const bool nada = peca == QPair<int, int>(0, 0) && lotesNovos == 0;
        QVERIFY2(inteira || nada, qPrintable(QStringLiteral("records %1, linked lots %2, new lots %3; %4")
                                                 .arg(peca.first).arg(peca.second).arg(lotesNovos).arg(morta.erros.trimmed())));
        if (instrucao > total)
            QVERIFY(inteira);

        // The piece recorded already: the new station shows it records, with another piece.
        const Saida nova = roda(inteira ? QStringList{plant.address(), kPeca, kOutra} : QStringList{plant.address(), kPeca});
        QVERIFY2(nova.estado == QProcess::NormalExit && nova.codigo == 0, qPrintable(nova.erros));
        QCOMPARE(nova.linhas.size(), inteira ? 2 : 1);
        if (inteira) {
            QCOMPARE(nova.linhas.at(0), (QStringList{QStringLiteral("refused"), kPeca, kJaLida}));
            QCOMPARE(nova.linhas.at(1).mid(0, 2), (QStringList{QStringLiteral("ok"), kOutra}));
        } else {
            QCOMPARE(nova.linhas.at(0).mid(0, 2), (QStringList{QStringLiteral("ok"), kPeca}));
        }
        QCOMPARE(registroELote(plant), (QPair<int, int>(1, 1)));
    }
};

QTEST_GUILESS_MAIN(TstStations)
#include "tst_stations.moc"
