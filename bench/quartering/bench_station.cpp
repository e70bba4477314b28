// The weighing station against a plant database: how long a stable scale frame takes from the socket to
// an enabled confirmation, and how long a valid carcass label takes to be checked with its product
// loaded. Prints median and 99th percentile; asserts nothing.
//   bench_station sqlite:FOLDER [rounds, default 300] [label, default R0000000000101A1]
//   bench_station sqlite:FOLDER --look PORT [label]   shows the station maximised on a scale listening at
//       PORT (the scale simulator), opens the weighing, reads the label and stays up for a screenshot

#include "BenchFigures.h"
#include "DBLookupComboBox.h"
#include "DateEdit.h"
#include "ModalRunner.h"
#include "PlantConnection.h"
#include "Quarteio.h"
#include "ScaleFrame.h"
#include "U_Datamodule_Library.h"
#include "U_Quarteio.h"
#include "U_QuarteioDetalhe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QToolButton>

namespace {

QTextStream out(stdout);

constexpr auto quadro = scaleFrame;

void figura(const QString &nome, const QList<double> &ms)
{
    printFigures(out, nome, ms);
}

// The benchmark's waits turn the event loop in 5 ms slices.
template<typename F>
bool espera(F cond, int limiteMs = 5000)
{
    return turnEventsUntil(cond, limiteMs, 5);
}

// The plant as a host leaves it for the module: the scale item at the given local port, the session rows
// of the demo user of company 1.
void preparaPlanta(QSqlDatabase &db, int portaBalanca)
{
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET ip_porta = %1, comunicacao = 'I'").arg(portaBalanca));
    }
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES (?, ?, ?)"));
        int ordem = 0;
        for (const auto &[nome, valor] : QList<QPair<QString, QString>>{{QStringLiteral("USER NAME"), QStringLiteral("demo")},
                                                                          {QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1")}}) {
            q.addBindValue(QStringLiteral("*BDE*") + nome);
            q.addBindValue(valor);
            q.addBindValue(++ordem);
            q.exec();
        }
    }
}

// The list screen on line 1 with today's order, as the station reads it.
TF_Quarteio *abreLista(QSqlDatabase &db)
{
    auto *lista = new TF_Quarteio();
    F_Quarteio = lista;
    lista->show();
    lista->cmbLinha->setKeyValue(1);
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT t.id_tabela_pcp, t.id_familia FROM kelda_pcp.tabela_pcp t WHERE t.id_tabela_pcp = 1001"));
        if (q.next()) {
            lista->id_tabela_pcp = q.value(0).toInt();
            lista->id_familia = q.value(1).toInt();
        }
    }
    lista->ativa = true;
    return lista;
}

// Shows the station maximised, opens the weighing, reads the label and stays up for a screenshot.
int olha(TF_QuarteioDetalhe *st, const QString &etiqueta, const QStringList &dialogos)
{
    st->showMaximized();
    QCoreApplication::processEvents();
    st->btnAbrirPesagem->click();
    st->ComDataPacketLeitorPacket(etiqueta);
    const bool pronta = espera([&] { return st->btnConfirma->isEnabled(); }, 30000);
    out << (pronta ? "READY" : "NOT READY") << " dialogs: " << dialogos.join(QLatin1Char('|')) << "\n";
    out.flush();
    espera([] { return false; }, 20000);
    return 0;
}

// Label check with the product it proposes and loads; false when the label was refused.
bool medeEtiquetas(TF_QuarteioDetalhe *st, const QString &etiqueta, int rodadas, const QStringList &dialogos)
{
    QList<double> etiquetas;
    for (int i = 0; i < rodadas; ++i) {
        st->edtProduto->clear();
        st->edtManualID->setText(etiqueta);
        bool falha = false;
        QElapsedTimer t;
        t.start();
        st->ValidaEtiquetaCarcaca(st->edtManualID, st->edtManualID->text(), falha);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (falha || !st->sessao()->Pesando) {
            out << "label " << etiqueta << " was refused; dialogs: " << dialogos.join(QLatin1Char(',')) << "\n";
            return false;
        }
        etiquetas << ms;
    }
    figura(QStringLiteral("ValidaEtiquetaCarcaca + edtProdutoExit"), etiquetas);
    return true;
}

// Stable frame written to the socket until the confirmation is enabled.
void medeQuadros(TF_QuarteioDetalhe *st, QTcpSocket *balanca, int rodadas)
{
    QList<double> quadros;
    int perdidos = 0;
    for (int i = 0; i < rodadas; ++i) {
        balanca->write(quadro(1.0, false));
        balanca->flush();
        if (!espera([&] { return !st->btnConfirma->isEnabled() && st->sessao()->Nova_Pesagem; })) {
            ++perdidos;
            continue;
        }
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        balanca->write(quadro(55.2 + (i % 10) * 0.1, true));
        balanca->flush();
        if (!espera([&] { return st->btnConfirma->isEnabled(); })) {
            ++perdidos;
            continue;
        }
        quadros << double(t.nsecsElapsed()) / 1e6;
    }
    figura(QStringLiteral("stable frame -> btnConfirma enabled"), quadros);
    if (perdidos)
        out << perdidos << " rounds without an enabled confirmation\n";
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out << "usage: bench_station sqlite:FOLDER [rounds] [label]\n";
        return 2;
    }
    const bool olhar = args.size() > 3 && args.at(2) == QLatin1String("--look");
    const int portaSimulador = olhar ? args.at(3).toInt() : 0;
    const int rodadas = olhar ? 0 : args.size() > 2 ? args.at(2).toInt() : 300;
    const QString etiqueta = args.size() > (olhar ? 4 : 3) ? args.at(olhar ? 4 : 3) : QStringLiteral("R0000000000101A1");

    QStringList dialogos;
    ScopedModalHandler modal([&](QDialog *d) {
        auto *box = qobject_cast<QMessageBox *>(d);
        dialogos << QString::fromLatin1(d->metaObject()->className()) + (box ? QStringLiteral(" ") + box->text() : QString());
        return qobject_cast<QMessageBox *>(d) ? int(QMessageBox::Ok) : int(QDialog::Accepted);
    });

    QSqlDatabase db = PlantConnection::open(args.at(1), QStringLiteral("bench"));
    // The station's scale: a local server the plant's scale item points at.
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    preparaPlanta(db, olhar ? portaSimulador : servidor.serverPort());
    Quarteio::Startup();
    Quarteio::DBSync(&db);
    DataModule_Library->SetEmpresa(1);

    TF_Quarteio *lista = abreLista(db);
    auto *st = new TF_QuarteioDetalhe(lista->contextoEstacao(), lista);
    if (olhar)
        return olha(st, etiqueta, dialogos);
    st->show();
    espera([&] { return servidor.hasPendingConnections(); });
    QTcpSocket *balanca = servidor.nextPendingConnection();
    if (!balanca) {
        out << "the station did not connect to the scale (" << st->parametroPeriferico.balancaComunicacao << " "
            << st->parametroPeriferico.balancaIP << ":" << st->parametroPeriferico.balancaIpPorta << "); dialogs: " << dialogos.join(QLatin1Char(',')) << "\n";
        return 1;
    }
    st->btnAbrirPesagem->click();

    if (!medeEtiquetas(st, etiqueta, rodadas, dialogos))
        return 1;
    medeQuadros(st, balanca, rodadas);
    if (!dialogos.isEmpty())
        out << "dialogs shown: " << dialogos.join(QLatin1Char(',')) << "\n";
    out.flush();
    st->close();
    delete st;
    delete lista;
    return 0;
}
