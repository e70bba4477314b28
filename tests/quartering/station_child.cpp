// One weighing station in a process of its own, for the tests and benchmarks that need several stations on
// one plant or a station that dies in the middle of its work:
//   station_child ADDRESS [options] LABEL[:KG]...
// opens the plant (sqlite:FOLDER or a PostgreSQL URI), shows the list screen and the station with its own
// scale on a local TCP server, and confirms one piece per label (read, stable frames, F5, scale emptied),
// printing one line per piece:
//   ok LABEL ID_QUARTEIO ID_LOTE NUMERO_CAIXA      the piece was recorded by this station
//   refused LABEL TEXT|TEXT...                     what the operator was shown instead
// Options:
//   --station N     work as station ESTACAO0N (N > 1: its scale setting is copied from station 1's)
//   --wait-go       print "ready" once the station is up, and confirm only after a line on stdin
//   --kill-at N     die (SIGKILL) just before the Nth statement of the first confirmation, counted from F5
//   --count         print "statements N" after each piece: the statements its confirmation ran
//   --bench         print "ms LABEL C T U" after each piece: C from F5 to the piece committed (the first
//                   statement after the commit), T from F5 to the return of the confirmation, U the
//                   processor time this process spent on it
//   --trace         with --bench: print "trace T STATEMENT" for each statement of a confirmation, T the ms
//                   from F5 to the moment it is about to run
//   --views N       after the pieces, refresh the station's grid and the list screen N times each, today
//                   and yesterday, printing "view grid|list today|yesterday T"
//   --add-carcasses K   add K carcasses of today like the demo's carcass 101, print the labels of their six
//                   pieces as LABEL:KG and end (fresh pieces for benchmarks on a plant whose labels ran out)
#include "Database.h"
#include "DateEdit.h"
#include "ModalRecorder.h"
#include "PlantConnection.h"
#include "ScaleFrame.h"
#include "U_Datamodule_Library.h"
#include "U_Quarteio.h"
#include "U_QuarteioDetalhe.h"
#include "U_QuarteioImpressora.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <csignal>
#include <ctime>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

QTextStream out(stdout);

struct Opcoes
{
    QString endereco;
    int estacao = 1;
    bool esperaGo = false;
    int matarEm = 0;
    bool conta = false;
    bool bench = false;
    bool traco = false;
    int vistas = 0;
    int carcacas = 0;
    QStringList pecas;
};

bool leOpcoes(const QStringList &args, Opcoes &o)
{
    if (args.size() < 2)
        return false;
    o.endereco = args.at(1);
    for (int i = 2; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--station") && i + 1 < args.size())
            o.estacao = args.at(++i).toInt();
        else if (a == QLatin1String("--kill-at") && i + 1 < args.size())
            o.matarEm = args.at(++i).toInt();
        else if (a == QLatin1String("--views") && i + 1 < args.size())
            o.vistas = args.at(++i).toInt();
        else if (a == QLatin1String("--add-carcasses") && i + 1 < args.size())
            o.carcacas = args.at(++i).toInt();
        else if (a == QLatin1String("--wait-go"))
            o.esperaGo = true;
        else if (a == QLatin1String("--count"))
            o.conta = true;
        else if (a == QLatin1String("--trace"))
            o.traco = true;
        else if (a == QLatin1String("--bench"))
            o.bench = true;
        else if (a.startsWith(QLatin1String("--")))
            return false;
        else
            o.pecas << a;
    }
    return o.estacao >= 1 && o.estacao <= 99;
}

QString nomeEstacao(int n)
{
    return QStringLiteral("ESTACAO%1").arg(n, 2, 10, QLatin1Char('0'));
}

void executa(QSqlDatabase &db, const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

// Copies one row of a table with some columns replaced.
void copiaLinha(QSqlDatabase &db, const QString &tabela, const QString &chave, int de, const QVariantHash &troca)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(tabela, chave).arg(de)) || !q.next())
        throw std::runtime_error(QStringLiteral("no row %1 in %2").arg(de).arg(tabela).toStdString());
    const QSqlRecord r = q.record();
    QStringList colunas, marcas;
    QVariantList valores;
    for (int i = 0; i < r.count(); ++i) {
        colunas << r.fieldName(i);
        marcas << QStringLiteral("?");
        valores << troca.value(r.fieldName(i).toLower(), r.value(i));
    }
    q.finish();
    executa(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))), valores);
}

QVariant escalar(QSqlDatabase &db, const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    return q.next() ? q.value(0) : QVariant();
}

// The station's scale setting pointed at this process's own scale. A station the plant does not know yet
// gets a copy of the first station's setting under its own name.
void configuraBalanca(QSqlDatabase &db, int estacao, quint16 porta)
{
    const QString nome = nomeEstacao(estacao);
    QVariant id = escalar(db, QStringLiteral("SELECT id_parametro_balanca FROM kelda_pcp.parametro_balanca WHERE estacao = ?"), {nome});
    if (id.isNull()) {
        const int modelo = escalar(db, QStringLiteral("SELECT MIN(id_parametro_balanca) FROM kelda_pcp.parametro_balanca")).toInt();
        const int item = escalar(db, QStringLiteral("SELECT MIN(id_parametro_balanca_item) FROM kelda_pcp.parametro_balanca_item "
                                                    "WHERE id_parametro_balanca = ?"),
                                 {modelo})
                             .toInt();
        id = 100 + estacao;
        copiaLinha(db, QStringLiteral("kelda_pcp.parametro_balanca"), QStringLiteral("id_parametro_balanca"), modelo,
                   {{QStringLiteral("id_parametro_balanca"), id}, {QStringLiteral("estacao"), nome}});
        copiaLinha(db, QStringLiteral("kelda_pcp.parametro_balanca_item"), QStringLiteral("id_parametro_balanca_item"), item,
                   {{QStringLiteral("id_parametro_balanca_item"), id}, {QStringLiteral("id_parametro_balanca"), id}});
    }
    executa(db, QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET ip_porta = ?, comunicacao = 'I' WHERE id_parametro_balanca = ?"),
            {porta, id});
}

// Carcasses like 101 (slaughtered with it, weighed, both halves released), under registrations past the
// highest one, as many as asked, with room for them in the order and at the line's address; prints the
// labels of their pieces with a weight their product takes.
void adicionaCarcacas(QSqlDatabase &db, int quantas)
{
    qint64 registro = qMax<qint64>(1000000, escalar(db, QStringLiteral("SELECT MAX(id_registro_abate) FROM kelda_pec.registro_abate")).toLongLong());
    qint64 pesagem = qMax<qint64>(6000000, escalar(db, QStringLiteral("SELECT MAX(id_carcaca_pesagem) FROM kelda_pec.carcaca_pesagem")).toLongLong());
    qint64 conferencia = escalar(db, QStringLiteral("SELECT MAX(id_carcaca_pesagem_conferencia) FROM kelda_pec.carcaca_pesagem_conferencia")).toLongLong();
    const int modelo = 101;
    const QVariant pesagemModelo = escalar(db, QStringLiteral("SELECT id_carcaca_pesagem FROM kelda_pec.carcaca_pesagem WHERE id_registro_abate = ?"), {modelo});
    QSqlQuery c(db);
    c.exec(QStringLiteral("SELECT id_carcaca_pesagem_conferencia FROM kelda_pec.carcaca_pesagem_conferencia WHERE id_registro_abate = %1").arg(modelo));
    QList<int> conferencias;
    while (c.next())
        conferencias << c.value(0).toInt();
    c.finish();
    db.transaction();
    for (int i = 0; i < quantas; ++i) {
        ++registro;
        ++pesagem;
        copiaLinha(db, QStringLiteral("kelda_pec.registro_abate"), QStringLiteral("id_registro_abate"), modelo,
                   {{QStringLiteral("id_registro_abate"), registro}, {QStringLiteral("id_carcaca_pesagem"), pesagem},
                    {QStringLiteral("sequencia_abate"), registro}, {QStringLiteral("cracha"), QString::number(registro)}});
        copiaLinha(db, QStringLiteral("kelda_pec.carcaca_pesagem"), QStringLiteral("id_carcaca_pesagem"), pesagemModelo.toInt(),
                   {{QStringLiteral("id_carcaca_pesagem"), pesagem}, {QStringLiteral("id_registro_abate"), registro}});
        for (int id : conferencias)
            copiaLinha(db, QStringLiteral("kelda_pec.carcaca_pesagem_conferencia"), QStringLiteral("id_carcaca_pesagem_conferencia"), id,
                       {{QStringLiteral("id_carcaca_pesagem_conferencia"), ++conferencia}, {QStringLiteral("id_carcaca_pesagem"), pesagem},
                        {QStringLiteral("id_registro_abate"), registro}});
        for (const char *meia : {"A", "B"})
            for (const char *peca : {"1:58.4", "2:30", "3:58.4"})
                out << "R" << QStringLiteral("%1").arg(registro, 13, 10, QLatin1Char('0')) << meia << peca << "\n";
    }
    // Two pieces of each product per carcass, 100 kg each at most.
    executa(db, QStringLiteral("UPDATE kelda_pcp.item_tabela_pcp SET quantidade_produzir = quantidade_produzir + ? "
                               "WHERE id_tabela_pcp = 1001 AND tipo_unidade_medida = 'KG'"),
            {200.0 * quantas});
    executa(db, QStringLiteral("UPDATE kelda_mat.endereco_almoxarifado SET numero_posicoes = numero_posicoes + ? "
                               "WHERE id_endereco_almoxarifado IN (SELECT id_endereco_almoxarifado FROM kelda_pcp.linha_producao)"),
            {6 * quantas});
    if (!db.commit())
        throw std::runtime_error(db.lastError().text().toStdString());
    out.flush();
}

// LPT1 is a file of this process; labels are written without the route's pause.
void gravaConfiguracao(const QTemporaryDir &pasta)
{
    const QString file = pasta.filePath(QStringLiteral("quarteio.ini"));
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("devices/LPT1"), pasta.filePath(QStringLiteral("lpt1.prn")));
        ini.setValue(QStringLiteral("printing/wait_ms"), 0);
        ini.setValue(QStringLiteral("printing/file_folders"), pasta.path()); // where a mapped file may be rewritten
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile porta(pasta.filePath(QStringLiteral("lpt1.prn"))); // a port is opened, not created
    porta.open(QIODevice::WriteOnly);
    qputenv("QUARTEIO_SETTINGS", file.toLocal8Bit());
}

// Milliseconds of processor time of this process, all its threads.
double tempoDeCpu()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

constexpr auto quadroBalanca = scaleFrame;

class Estacao
{
public:
    Estacao(const Opcoes &o, QSqlDatabase &db)
        : m_o(o)
        , m_db(db)
    {
    }

    bool abre(QTcpServer &servidor)
    {
        m_lista = std::make_unique<TF_Quarteio>();
        F_Quarteio = m_lista.get(); // as the module holds it
        m_lista->show();
        m_lista->id_tabela_pcp = 1001;
        m_lista->ativa = true;
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("SELECT id_familia FROM kelda_pcp.tabela_pcp WHERE id_tabela_pcp = 1001"));
        m_lista->id_familia = q.next() ? q.value(0).toInt() : 0;
        m_lista->codigo_familia = QStringLiteral("QB");
        m_lista->descricao_familia = QStringLiteral("QUARTEIO BOVINO");
        m_st = std::make_unique<TF_QuarteioDetalhe>();
        m_st->show();
        m_st->activateWindow();
        if (servidor.hasPendingConnections() || servidor.waitForNewConnection(5000))
            m_balanca = servidor.nextPendingConnection();
        F_QuarteioImpressora->cmbPortaImpressora->setEditText(QStringLiteral("LPT1"));
        F_QuarteioImpressora->cmbPortaImpressora->setCurrentText(QStringLiteral("LPT1"));
        return m_balanca;
    }

    // One piece from its label to the emptied scale.
    void confirma(const QString &peca)
    {
        const QString etiqueta = peca.section(QLatin1Char(':'), 0, 0);
        const double kg = peca.contains(QLatin1Char(':')) ? peca.section(QLatin1Char(':'), 1).toDouble() : 58.4;
        const qsizetype antes = m_msg.shown.size();
        if (!preparaPeca(etiqueta, kg)) {
            recusada(etiqueta, antes);
            esvazia();
            return;
        }
        int instrucoes = 0;
        QElapsedTimer t;
        QStringList traco;
        bool commitVisto = false;
        double gravada = -1;
        Database *base = Session::find(QStringLiteral("Data_Base"));
        base->beforeStatement = [&](const QString &sql) {
            if (commitVisto && gravada < 0)
                gravada = double(t.nsecsElapsed()) / 1e6;
            commitVisto = commitVisto || sql == QLatin1String("COMMIT");
            if (m_o.traco)
                traco << QStringLiteral("trace %1 %2").arg(double(t.nsecsElapsed()) / 1e6, 0, 'f', 3).arg(sql.simplified().left(120));
            if (++instrucoes != m_o.matarEm)
                return;
            std::cerr << "killed before statement " << instrucoes << ": " << sql.simplified().left(200).toStdString() << std::endl;
            std::raise(SIGKILL);
        };
        const double cpuAntes = tempoDeCpu();
        t.start();
        m_st->btnConfirma->click();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double cpu = tempoDeCpu() - cpuAntes;
        base->beforeStatement = nullptr;
        relata(etiqueta, antes);
        if (m_o.conta)
            out << "statements " << instrucoes << Qt::endl;
        for (const QString &l : traco)
            out << l << "\n";
        if (m_o.bench)
            out << "ms " << etiqueta << " " << QString::number(gravada < 0 ? ms : gravada, 'f', 3) << " " << QString::number(ms, 'f', 3)
                << " " << QString::number(cpu, 'f', 3) << Qt::endl;
        esvazia();
    }

    // The station's grid (after every piece) and the list screen's query of the day, today and yesterday
    // (a day of production on a plant with a year of it).
    void mede(int vezes)
    {
        const QDate hoje = m_lista->edtDataMovimento->date();
        for (const QDate &dia : {hoje, hoje.addDays(-1)}) {
            m_lista->edtDataMovimento->setDate(dia);
            const char *nome = dia == hoje ? "today" : "yesterday";
            for (int i = 0; i < vezes; ++i) {
                QElapsedTimer t;
                t.start();
                m_st->Atualiza_Grids();
                out << "view grid " << nome << " " << QString::number(double(t.nsecsElapsed()) / 1e6, 'f', 3) << "\n";
                t.restart();
                m_lista->B_LocalizaClick();
                out << "view list " << nome << " " << QString::number(double(t.nsecsElapsed()) / 1e6, 'f', 3) << "\n";
            }
        }
        m_lista->edtDataMovimento->setDate(hoje);
        out.flush();
    }

    void encerra()
    {
        if (m_st)
            m_st->close(); // waits for its label workers
        m_st.reset();
        m_lista.reset();
        delete m_balanca;
    }

private:
    void envia(const QByteArray &f)
    {
        if (!m_balanca)
            return;
        m_balanca->write(f);
        m_balanca->flush();
        QTest::qWait(60); // one frame per arrival
    }

    void esvazia()
    {
        envia(quadroBalanca(0, true));
        envia(quadroBalanca(0, true));
    }

    // The label read and a stable piece on the scale: true once the confirmation is enabled. A refusal
    // shows a message: then there is no point in waiting long.
    bool preparaPeca(const QString &etiqueta, double kg)
    {
        const qsizetype antes = m_msg.shown.size();
        if (!m_st->pesagemAberta())
            m_st->btnAbrirPesagem->click();
        m_st->ComDataPacketLeitorPacket(etiqueta);
        envia(quadroBalanca(0, true)); // the scale empty when the label is read: a new weighing
        envia(quadroBalanca(kg, true));
        envia(quadroBalanca(kg, true));
        (void)QTest::qWaitFor([&] { return m_st->btnConfirma->isEnabled() || m_msg.shown.size() > antes; }, 15000);
        return QTest::qWaitFor([&] { return m_st->btnConfirma->isEnabled(); }, 300);
    }

    void recusada(const QString &etiqueta, qsizetype antes)
    {
        out << "refused " << etiqueta << " " << m_msg.texts().mid(antes).join(QLatin1Char('|')).simplified() << Qt::endl;
    }

    // This station's live record of the piece the label names, if any.
    void relata(const QString &etiqueta, qsizetype antes)
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT q.id_quarteio, q.id_lote_entrada, l.numero_caixa FROM kelda_pcp.quarteio q "
                                 "LEFT JOIN kelda_pcp.lote_entrada l ON l.id_lote_entrada = q.id_lote_entrada "
                                 "WHERE q.id_registro_abate = ? AND q.banda = ? AND q.tipo_peca = ? AND q.data_estorno IS NULL "
                                 "AND q.nome_terminal = ?"));
        q.addBindValue(etiqueta.mid(1, 13).toLongLong());
        q.addBindValue(etiqueta.mid(14, 1) == QLatin1String("A") ? 1 : 2);
        q.addBindValue(etiqueta.mid(15, 1).toInt());
        q.addBindValue(nomeEstacao(m_o.estacao));
        if (!q.exec() || !q.next() || m_msg.shown.size() > antes) {
            recusada(etiqueta, antes);
            return;
        }
        out << "ok " << etiqueta << " " << q.value(0).toLongLong() << " " << q.value(1).toLongLong() << " " << q.value(2).toString()
            << Qt::endl;
    }

    const Opcoes &m_o;
    QSqlDatabase &m_db;
    ModalRecorder m_msg{QDialog::Accepted};
    std::unique_ptr<TF_Quarteio> m_lista;
    std::unique_ptr<TF_QuarteioDetalhe> m_st;
    QPointer<QTcpSocket> m_balanca;
};

int roda(const Opcoes &o)
{
    const bool sqlite = o.endereco.startsWith(QLatin1String("sqlite:"));
    QSqlDatabase db = PlantConnection::open(o.endereco, QStringLiteral("station"), sqlite ? QStringLiteral("demo") : QString());
    if (o.carcacas > 0) {
        adicionaCarcacas(db, o.carcacas);
        return 0;
    }
    QTcpServer servidor;
    if (!servidor.listen(QHostAddress::LocalHost, 0))
        return 3;
    configuraBalanca(db, o.estacao, servidor.serverPort());
    QTemporaryDir pasta;
    gravaConfiguracao(pasta);

    auto dm = std::make_unique<TDataModule_Library>();
    dm->Database1->setParams({QStringLiteral("USER NAME=") + (sqlite ? QStringLiteral("demo") : db.userName())});
    dm->Database1->attach(db);
    dm->SetEmpresa(1);
    int rc = 0;
    {
        Estacao st(o, db);
        if (!st.abre(servidor)) {
            std::cerr << "the station did not connect to its scale" << std::endl;
            rc = 4;
        } else {
            if (o.esperaGo) {
                out << "ready" << Qt::endl;
                std::string linha;
                std::getline(std::cin, linha);
            }
            for (const QString &peca : o.pecas)
                st.confirma(peca);
            if (o.vistas > 0)
                st.mede(o.vistas);
        }
        st.encerra();
    }
    dm.reset();
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Opcoes o;
    if (!leOpcoes(app.arguments(), o)) {
        std::cerr << "usage: station_child ADDRESS [--station N] [--wait-go] [--kill-at N] [--count] [--bench] LABEL[:KG]..." << std::endl;
        return 2;
    }
    qputenv("ClientName", nomeEstacao(o.estacao).toLocal8Bit());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    try {
        return roda(o);
    } catch (const std::exception &e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
}
