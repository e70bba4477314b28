// Reversal of a weighing and the last label again, at a station on the demo plant: the rights, the time
// limit after the label, the refusals of records of other processes and orders, the record marked and
// committed, the reader handed over to the dialog and back, and a reversed piece weighed again.
#include "Bancada.h"

#include "PseudoTerminal.h"
#include "Query.h"
#include "ReaderDevice.h"
#include "ServicoParametros.h"
#include "SessaoPesagem.h"
#include "U_QuarteioDetalheEstorno.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSqlQuery>

namespace {

const QString kPeca = QStringLiteral("R0000000000101A1"); // proposes 3001
const QString CR = QString(QChar(13));

const QString kPergunta = QStringLiteral("Confirma o estorno da Última Pesagem?");
const QString kPerguntaEtiqueta = QStringLiteral("Confirma o estorno da Etiqueta Informada?");
const QString kSucesso = QStringLiteral("Estorno de Etiqueta realizado com sucesso!");
const QString kInexistente = QStringLiteral("Número de Etiqueta inexistente ou já expedida!");
const QString kLimite5 = QStringLiteral("ATENÇÃO: Não foi possível estornar a útlima etiqueta produzida.") + CR
                         + QStringLiteral("A mesma ultrapassou o limite de 5 segundos parametrizados. Data Produção Etiqueta: ");

} // namespace

class TstReversal : public QObject
{
    Q_OBJECT

    VirtualPrinter m_printer;
    Bancada b;

    void exec(const QString &sql) { b.plant->exec(sql); }

    // Weighs the demo piece; its label date is cleared (it counts as 0 seconds), so that only the suites of
    // the time limit depend on the clock.
    qint64 pesa()
    {
        if (!b.preparaPeca(kPeca, 58.4))
            return 0;
        b.st->btnConfirma->click();
        const qint64 id = b.valor(QStringLiteral("SELECT MAX(id_quarteio) FROM kelda_pcp.quarteio")).toLongLong();
        exec(QStringLiteral("UPDATE kelda_pcp.lote_entrada SET data_etiqueta = NULL WHERE id_lote_entrada = %1").arg(lote(id)));
        return id;
    }
    qint64 lote(qint64 id) { return b.valor(QStringLiteral("SELECT id_lote_entrada FROM kelda_pcp.quarteio WHERE id_quarteio = %1").arg(id)).toLongLong(); }
    QString caixa(qint64 id)
    {
        return b.valor(QStringLiteral("SELECT numero_caixa FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %1").arg(lote(id))).toString();
    }
    bool vivo(qint64 id) { return b.conta(QStringLiteral("kelda_pcp.quarteio WHERE data_estorno IS NULL AND id_quarteio = %1").arg(id)) == 1; }

    // The label printed that many seconds ago by the server's clock (-1: no label date). Done early in a
    // second of the machine's clock, which both engines read, so that the check that follows at once sees
    // those seconds.
    // A label printed today at midnight, for etiquetaHa.
    static constexpr int kMeiaNoite = -2;

    void etiquetaHa(qint64 id, int segundos)
    {
        QTRY_VERIFY_WITH_TIMEOUT(QTime::currentTime().msec() < 300, 2000);
        if (segundos == kMeiaNoite) {
            exec(QStringLiteral("UPDATE kelda_pcp.lote_entrada SET data_etiqueta = '%1' WHERE id_lote_entrada = %2")
                     .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")))
                     .arg(lote(id)));
            return;
        }
        exec(segundos < 0 ? QStringLiteral("UPDATE kelda_pcp.lote_entrada SET data_etiqueta = NULL WHERE id_lote_entrada = %1").arg(lote(id))
                          : QStringLiteral("UPDATE kelda_pcp.lote_entrada SET data_etiqueta = add_days(sysdate(), -%1 / 86400.0) "
                                           "WHERE id_lote_entrada = %2")
                                .arg(segundos)
                                .arg(lote(id)));
    }

    // The Yes/No question answered with `resposta`; warnings with OK.
    static void responde(Mensagens &msg, QMessageBox::StandardButton resposta)
    {
        msg.answerEvery(QMessageBox::staticMetaObject, [resposta](QDialog *d) {
            const auto *box = qobject_cast<QMessageBox *>(d);
            return int(box->standardButtons().testFlag(QMessageBox::Yes) ? resposta : QMessageBox::Ok);
        });
    }

    // Opens the reversal from the station and acts in the dialog while it is open.
    void estorno(Mensagens &msg, std::function<void(TF_QuarteioDetalheEstorno *)> acao)
    {
        msg.answerEvery(TF_QuarteioDetalheEstorno::staticMetaObject, [acao](QDialog *d) {
            auto *e = static_cast<TF_QuarteioDetalheEstorno *>(d);
            acao(e);
            return e->result();
        });
        b.st->btnEstorno->click();
    }

    // What the operator was told, the reversal dialog itself left out.
    static QStringList avisos(const Mensagens &msg)
    {
        QStringList t;
        for (const ShownDialog &s : msg.shown)
            if (s.className != QLatin1String("TF_QuarteioDetalheEstorno"))
                t << s.text;
        return t;
    }

    static void escolheEtiqueta(TF_QuarteioDetalheEstorno *e, const QString &numero)
    {
        e->rdbEtiqueta->click();
        e->edtEtiqueta->setText(numero);
        e->btnPesquisar->click();
    }

    void direito(const QString &permissao)
    {
        if (permissao == QLatin1String("-"))
            exec(QStringLiteral("DELETE FROM kelda_pcp.parametro_usuario_estorno"));
        else if (permissao.isEmpty())
            exec(QStringLiteral("UPDATE kelda_pcp.parametro_usuario_estorno SET tipo_permissao_estorno = NULL"));
        else
            exec(QStringLiteral("UPDATE kelda_pcp.parametro_usuario_estorno SET tipo_permissao_estorno = '%1'").arg(permissao));
    }

private slots:
    void initTestCase_data() { QUARTEIO_ENGINE_ROWS(); }

    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QDir::setCurrent(QDir::tempPath());
        QVERIFY(m_printer.start());
    }

    void init()
    {
        QFETCH_GLOBAL(int, engine);
        QVERIFY(b.prepara(TestPlant::Engine(engine), &m_printer));
        // Codes typed: the dialog starts in manual mode.
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET tipo_leitor = 'L'"));
    }

    void cleanup() { b.encerra(); }

    // The last weighing shown, reversed with date and user and committed; the station reset, and the same
    // piece weighed again.
    void reversesTheLastWeighingAndThePieceIsWeighedAgain()
    {
        Mensagens msg;
        responde(msg, QMessageBox::Yes);
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const qint64 id = pesa();
        QVERIFY(id > 0);
        const QString usuario = b.valor(QStringLiteral("SELECT TRIM(kelda_user()) FROM dual")).toString();
        estorno(msg, [&](TF_QuarteioDetalheEstorno *e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("Estorno Pesagem"));
            QVERIFY(e->rdbEntradaManual->isChecked());
            QVERIFY(!e->rdbEntradaLeitor->isEnabled());
            QVERIFY(e->rdbUltimaPesagem->isChecked());
            QCOMPARE(e->idQuarteio, double(id));
            QCOMPARE(e->lblSerie->text(), caixa(id));
            QCOMPARE(e->lblProduto->text(), QStringLiteral("03001 - TRASEIRO SERROTE BOVINO"));
            QCOMPARE(e->lblPesoLiquido->text(), QStringLiteral("55.8"));
            QCOMPARE(e->lblQuantidade->text(), QStringLiteral("1"));
            QCOMPARE(e->lblUsuario->text(), usuario);
            QVERIFY(e->SpeedButton2->isEnabled());
            QVERIFY(st->sessao()->Estorno);
            e->SpeedButton2->click();
            QVERIFY(!e->isVisible());
        });
        QCOMPARE(avisos(msg), (QStringList{kPergunta, kSucesso}));
        QCOMPARE(msg.shown.last().className, QStringLiteral("TF_Mensagem"));
        QCOMPARE(msg.shown.last().fontSize, 20);
        QVERIFY(!vivo(id));
        QCOMPARE(b.valor(QStringLiteral("SELECT usuario_estorno FROM kelda_pcp.quarteio WHERE id_quarteio = %1").arg(id)).toString(), usuario);
        {
            // Committed: another connection sees it.
            QSqlDatabase outra = b.plant->openAnother(QStringLiteral("outra"));
            QSqlQuery q(outra);
            QVERIFY(q.exec(QStringLiteral("SELECT data_estorno FROM kelda_pcp.quarteio WHERE id_quarteio = %1").arg(id)));
            QVERIFY(q.next());
            QVERIFY(!q.value(0).isNull());
            QVERIFY(q.value(0).toString().contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outra"));
        QVERIFY(!st->sessao()->Estorno);
        QVERIFY(!st->sessao()->Pesando);
        QCOMPARE(st->edtProduto->text(), QString());
        QVERIFY(!st->Q_PesagemQuarteio->locate(QStringLiteral("ID_QUARTEIO"), QVariant(double(id))));

        msg.shown.clear();
        b.esvazia();
        const qint64 outra = pesa();
        QVERIFY(outra > id);
        QCOMPARE(avisos(msg), QStringList());
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 101 AND banda = 1 AND tipo_peca = 1 AND data_estorno IS NULL")), 1);
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 101 AND banda = 1 AND tipo_peca = 1")), 2);
    }

    // "T" reverses any label; any other right only the last weighing; none opens nothing.
    void rightsDecideWhatMayBeReversed_data()
    {
        QTest::addColumn<QString>("permissao");
        QTest::addColumn<bool>("dada");
        QTest::addColumn<bool>("abre");
        QTest::addColumn<bool>("estorna");
        QTest::addColumn<QStringList>("mensagens");
        const QString semDireito = TF_QuarteioDetalheEstorno::semPermissaoEtiqueta();
        QTest::newRow("T, last weighing") << "T" << false << true << true << QStringList{kPergunta, kSucesso};
        QTest::newRow("T, given label") << "T" << true << true << true << QStringList{kPerguntaEtiqueta, kSucesso};
        QTest::newRow("U, last weighing") << "U" << false << true << true << QStringList{kPergunta, kSucesso};
        QTest::newRow("U, given label") << "U" << true << true << false << QStringList{semDireito};
        QTest::newRow("empty right") << "" << false << false << false << QStringList{semDireito};
        QTest::newRow("no row") << "-" << false << false << false << QStringList{semDireito};
    }

    void rightsDecideWhatMayBeReversed()
    {
        QFETCH(QString, permissao);
        QFETCH(bool, dada);
        QFETCH(bool, abre);
        QFETCH(bool, estorna);
        QFETCH(QStringList, mensagens);
        Mensagens msg;
        responde(msg, QMessageBox::Yes);
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const qint64 id = pesa();
        QVERIFY(id > 0);
        direito(permissao);
        bool aberto = false;
        estorno(msg, [&](TF_QuarteioDetalheEstorno *e) {
            aberto = true;
            if (dada) {
                escolheEtiqueta(e, caixa(id));
                QCOMPARE(e->idQuarteio, double(id));
            }
            e->SpeedButton2->click();
            // Refused for want of the right: the dialog stays open for another choice.
            QCOMPARE(e->isVisible(), !estorna);
        });
        QCOMPARE(aberto, abre);
        QCOMPARE(avisos(msg), mensagens);
        if (!estorna)
            QCOMPARE(msg.shown.last().caption, QStringLiteral("Atenção"));
        QCOMPARE(vivo(id), !estorna);
        QVERIFY(!st->sessao()->Estorno);
    }

    // The last weighing within the limit after its label (5 seconds when none is set; no label date is 0).
    void timeLimitOfTheLastWeighing_data()
    {
        QTest::addColumn<QVariant>("limite");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<bool>("estorna");
        QTest::addColumn<QString>("origem"); // of the record, when not the station's own
        QTest::newRow("unset, 5 s") << QVariant() << 5 << true << QString();
        QTest::newRow("unset, 6 s") << QVariant() << 6 << false << QString();
        QTest::newRow("unset, no label date") << QVariant() << -1 << true << QString();
        QTest::newRow("10, 6 s") << QVariant(10) << 6 << true << QString();
        QTest::newRow("unset, label at midnight") << QVariant() << int(kMeiaNoite) << false << QString();
        // The time limit is the first refusal: the dialog stays open even for a record of the expedition.
        QTest::newRow("unset, 6 s, expedition") << QVariant() << 6 << false << QStringLiteral("E");
    }

    void timeLimitOfTheLastWeighing()
    {
        QFETCH(QVariant, limite);
        QFETCH(int, segundos);
        QFETCH(bool, estorna);
        QFETCH(QString, origem);
        exec(QStringLiteral("UPDATE kelda_pcp.parametros SET limite_tempo_estorno_etiqueta = %1")
                 .arg(limite.isNull() ? QStringLiteral("NULL") : limite.toString()));
        Mensagens msg;
        responde(msg, QMessageBox::Yes);
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const qint64 id = pesa();
        QVERIFY(id > 0);
        if (!origem.isEmpty())
            exec(QStringLiteral("UPDATE kelda_pcp.quarteio SET origem = '%1' WHERE id_quarteio = %2").arg(origem).arg(id));
        estorno(msg, [&](TF_QuarteioDetalheEstorno *e) {
            etiquetaHa(id, segundos);
            e->SpeedButton2->click();
            QCOMPARE(e->isVisible(), !estorna);
            if (!estorna)
                QVERIFY(st->sessao()->Estorno); // nothing is recorded while the dialog stays open
        });
        QCOMPARE(vivo(id), !estorna);
        const QStringList t = avisos(msg);
        QCOMPARE(t.size(), 2);
        QCOMPARE(t.first(), kPergunta);
        if (estorna) {
            QCOMPARE(t.last(), kSucesso);
            return;
        }
        QVERIFY2(t.last().startsWith(kLimite5), qPrintable(t.last()));
        // A label date at midnight reads as the day alone.
        const QString data = segundos == kMeiaNoite ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('!')
                                                    : QString();
        if (!data.isEmpty())
            QCOMPARE(t.last().mid(kLimite5.size()), data);
        else
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d!$")).match(t.last().mid(kLimite5.size())).hasMatch(),
                     qPrintable(t.last()));
        QCOMPARE(msg.shown.last().caption, QStringLiteral("Atenção"));
    }

    // Records of other processes and cancelled labels are reversed elsewhere: refused, the dialog closes.
    void refusalsByOriginAndCancelledLabel_data()
    {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tamanho");
        QTest::newRow("expedition") << "UPDATE kelda_pcp.quarteio SET origem = 'E' WHERE id_quarteio = %1"
                                    << "Etiqueta gerada pela Expedição. Efetue o estorno pela Expedição!!" << 20;
        QTest::newRow("reception") << "UPDATE kelda_pcp.quarteio SET origem = 'R' WHERE id_quarteio = %1"
                                   << "Etiqueta gerada pela Recepção Produto. Efetue o estorno pela Recepção!!" << 14;
        QTest::newRow("hook rack") << "UPDATE kelda_pcp.quarteio SET origem = 'G' WHERE id_quarteio = %1"
                                   << "Etiqueta gerada na Gancheira. Efetue o estorno na Tela de Pesagem Gancheira!" << 14;
        QTest::newRow("cancelled") << "UPDATE kelda_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = %2"
                                   << "Esta etiqueta está cancelada no sistema!" << 24;
        // Two reasons at once: the process that made the record speaks first, then the cancellation, then
        // the order.
        const QString cancelada = QStringLiteral(";UPDATE kelda_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = %2");
        const QString outraOrdem = QStringLiteral(";UPDATE kelda_pcp.lote_entrada SET id_tabela_pcp = 999 WHERE id_lote_entrada = %2");
        QTest::newRow("expedition, cancelled") << "UPDATE kelda_pcp.quarteio SET origem = 'E' WHERE id_quarteio = %1" + cancelada
                                               << "Etiqueta gerada pela Expedição. Efetue o estorno pela Expedição!!" << 20;
        QTest::newRow("reception, cancelled") << "UPDATE kelda_pcp.quarteio SET origem = 'R' WHERE id_quarteio = %1" + cancelada
                                              << "Etiqueta gerada pela Recepção Produto. Efetue o estorno pela Recepção!!" << 14;
        QTest::newRow("hook rack, cancelled") << "UPDATE kelda_pcp.quarteio SET origem = 'G' WHERE id_quarteio = %1" + cancelada
                                              << "Etiqueta gerada na Gancheira. Efetue o estorno na Tela de Pesagem Gancheira!" << 14;
        QTest::newRow("expedition, another order") << "UPDATE kelda_pcp.quarteio SET origem = 'E' WHERE id_quarteio = %1" + outraOrdem
                                                   << "Etiqueta gerada pela Expedição. Efetue o estorno pela Expedição!!" << 20;
        QTest::newRow("cancelled, another order") << "UPDATE kelda_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = %2" + outraOrdem
                                                  << "Esta etiqueta está cancelada no sistema!" << 24;
    }

    void refusalsByOriginAndCancelledLabel()
    {
        QFETCH(QString, preparo);
        QFETCH(QString, texto);
        QFETCH(int, tamanho);
        Mensagens msg;
        responde(msg, QMessageBox::Yes);
        b.abreEstacao();
        const qint64 id = pesa();
        QVERIFY(id > 0);
        const QString numero = caixa(id);
        for (const QString &sql : preparo.split(QLatin1Char(';')))
            exec(QString(sql).replace(QLatin1String("%1"), QString::number(id)).replace(QLatin1String("%2"), QString::number(lote(id))));
        estorno(msg, [&](TF_QuarteioDetalheEstorno *e) {
            escolheEtiqueta(e, numero);
            QVERIFY(e->SpeedButton2->isEnabled());
            e->SpeedButton2->click();
            QVERIFY(!e->isVisible());
        });
        QCOMPARE(avisos(msg), (QStringList{kPerguntaEtiqueta, texto}));
        QCOMPARE(msg.shown.last().className, QStringLiteral("TF_Mensagem"));
        QCOMPARE(msg.shown.last().fontSize, tamanho);
        QVERIFY(vivo(id));
    }

    // A lot of another order is not reversed here, unless its product is moved without lots.
    void otherOrderRefused_data()
    {
        QTest::addColumn<bool>("semLote");
        QTest::newRow("product with lots") << false;
        QTest::newRow("product without lots") << true;
    }

    void otherOrderRefused()
    {
        QFETCH(bool, semLote);
        Mensagens msg;
        responde(msg, QMessageBox::Yes);
        b.abreEstacao();
        const qint64 id = pesa();
        QVERIFY(id > 0);
        exec(QStringLiteral("UPDATE kelda_pcp.lote_entrada SET id_tabela_pcp = 999 WHERE id_lote_entrada = %1").arg(lote(id)));
        if (semLote)
            exec(QStringLiteral("UPDATE kelda_ven.produto SET forma_movimentacao = 'S' WHERE sequencial_produto = 3001"));
        estorno(msg, [&](TF_QuarteioDetalheEstorno *e) {
            QVERIFY(e->SpeedButton2->isEnabled());
            e->SpeedButton2->click();
        });
        QCOMPARE(vivo(id), !semLote);
        if (semLote) {
            QCOMPARE(avisos(msg), (QStringList{kPergunta, kSucesso}));
            return;
        }
        const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(avisos(msg), (QStringList{kPergunta, QStringLiteral("Não é possível estornar! Etiqueta não foi produzida na OP 1001, pertence a OP "
                                                                     "999 do dia ")
                                                          + dia}));
        QCOMPARE(msg.shown.last().fontSize, 18);
    }

    // The last weighing is the operator's own newest live record of these ten days that is neither a
    // deboning ("D") nor a hook rack ("G") record: a newer record that is any of these is passed over.
    void lastWeighingIsTheOperatorsOwn_data()
    {
        QTest::addColumn<QString>("diferenca"); // of the newer record
        QTest::newRow("another operator's") << "usuario_criacao = 'OPERADOR2'";
        QTest::newRow("deboning") << "origem = 'D'";
        QTest::newRow("hook rack") << "origem = 'G'";
        QTest::newRow("eleven days old") << "data_movimentacao = add_days(sysdate(), -11)";
    }

    void lastWeighingIsTheOperatorsOwn()
    {
        QFETCH(QString, diferenca);
        Mensagens msg;
        responde(msg, QMessageBox::Yes);
        b.abreEstacao();
        const qint64 id = pesa();
        QVERIFY(id > 0);
        const qint64 novo = id + 1000;
        exec(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, "
                            "quantidade, tara_total, id_tabela_pcp, expedido, usuario_criacao) "
                            "SELECT id_lote_entrada + 1000, 'OUTRA', data_producao, sequencial_produto, peso, quantidade, tara_total, "
                            "id_tabela_pcp, 0, usuario_criacao FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %1")
                 .arg(lote(id)));
        exec(QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto, "
                            "data_movimentacao, peso, tara, id_linha_producao, forma_pesagem, origem, id_lote_entrada, id_tabela_pcp, "
                            "usuario_criacao) "
                            "SELECT %1, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto, data_movimentacao, peso, tara, "
                            "id_linha_producao, forma_pesagem, origem, id_lote_entrada + 1000, id_tabela_pcp, usuario_criacao "
                            "FROM kelda_pcp.quarteio WHERE id_quarteio = %2")
                 .arg(novo)
                 .arg(id));
        exec(QStringLiteral("UPDATE kelda_pcp.quarteio SET %1 WHERE id_quarteio = %2").arg(diferenca).arg(novo));
        estorno(msg, [&](TF_QuarteioDetalheEstorno *e) {
            QVERIFY(e->rdbUltimaPesagem->isChecked());
            QCOMPARE(e->idQuarteio, double(id));
            QCOMPARE(e->lblSerie->text(), caixa(id));
            e->SpeedButton2->click();
        });
        QCOMPARE(avisos(msg), (QStringList{kPergunta, kSucesso}));
        QVERIFY(!vivo(id));
        QVERIFY(vivo(novo));
    }

    // No to the question: the dialog closes and nothing changes; the station leaves reversal mode. Opened
    // with Ctrl+F2, as at the station.
    void answeringNoChangesNothing()
    {
        Mensagens msg;
        responde(msg, QMessageBox::No);
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const qint64 id = pesa();
        QVERIFY(id > 0);
        const int quarteios = b.conta(QStringLiteral("kelda_pcp.quarteio"));
        msg.answerEvery(TF_QuarteioDetalheEstorno::staticMetaObject, [](QDialog *d) {
            auto *e = static_cast<TF_QuarteioDetalheEstorno *>(d);
            e->SpeedButton2->click();
            [&] { QVERIFY(!e->isVisible()); }();
            return e->result();
        });
        QTest::keyClick(st->edtManualID, Qt::Key_F2, Qt::ControlModifier);
        // Once: the dialog's own key handling does not hand the station the same key again.
        QCOMPARE(msg.classes().count(QStringLiteral("TF_QuarteioDetalheEstorno")), 1);
        QCOMPARE(avisos(msg), QStringList{kPergunta});
        QVERIFY(vivo(id));
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
        QVERIFY(!st->sessao()->Estorno);
    }

    // A piece ready on the scale with automatic weighing: while the dialog is open, stable weights record
    // nothing; after it the station starts the piece afresh.
    void stationRecordsNothingWhileTheDialogIsOpen()
    {
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        const int quarteios = b.conta(QStringLiteral("kelda_pcp.quarteio"));
        estorno(msg, [&](TF_QuarteioDetalheEstorno *e) {
            st->chkPesagemAuto->setChecked(true);
            b.esvazia();
            b.envia(quadroBalanca(58.4, true));
            b.envia(quadroBalanca(58.4, true));
            QTest::qWait(200);
            QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
            e->SpeedButton1->click();
        });
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
        QCOMPARE(avisos(msg), QStringList());
        QVERIFY(!st->sessao()->Estorno);
        QVERIFY(!st->btnConfirma->isEnabled());
        QCOMPARE(st->edtProduto->text(), QString());
    }

    // The serial reader goes to the dialog and comes back: one port open at a time. A reader that cannot be
    // opened is the device warning, and the dialog works by hand.
    void readerHandedOverAndBack_data()
    {
        QTest::addColumn<bool>("presente");
        QTest::newRow("reader plugged") << true;
        QTest::newRow("reader missing") << false;
    }

    void readerHandedOverAndBack()
    {
        QFETCH(bool, presente);
        PseudoTerminal pty(PseudoTerminal::Plain);
        QVERIFY(pty.isOpen());
        {
            QSettings ini(QString::fromLocal8Bit(qgetenv("QUARTEIO_SETTINGS")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("devices/COM8"), presente ? pty.slavePath() : b.pasta.filePath(QStringLiteral("sem-leitor")));
        }
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM8', "
                            "string_inicio_leitor = NULL, string_fim_leitor = '#'"));
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const QString aviso = QStringLiteral("Porta de Comunicação parametrizada \"COM8\" não existe ou está indisponível.");
        QCOMPARE(avisos(msg), presente ? QStringList() : QStringList{aviso});
        QCOMPARE(st->dispositivoLeitor->aberta(), presente);
        const qint64 id = pesa();
        QVERIFY(id > 0);
        const QString numero = caixa(id);
        msg.shown.clear();
        estorno(msg, [&](TF_QuarteioDetalheEstorno *e) {
            QVERIFY(!st->dispositivoLeitor->aberta());
            QCOMPARE(e->ComPortLeitor->isOpen(), presente);
            QVERIFY(e->rdbEntradaLeitor->isChecked());
            QVERIFY(!e->rdbUltimaPesagem->isEnabled());
            QVERIFY(!e->rdbEtiqueta->isEnabled());
            QVERIFY(e->edtEtiqueta->isReadOnly());
            QCOMPARE(e->lblSerie->text(), numero);
            if (presente) {
                QVERIFY(pty.writeAll("12345#"));
                QTRY_COMPARE(e->CodBarra, QStringLiteral("12345"));
                QCOMPARE(e->edtEtiqueta->text(), QStringLiteral("12345"));
                // A read code selects nothing in reader mode: the last weighing stays.
                QCOMPARE(e->lblSerie->text(), numero);
                QCOMPARE(e->idQuarteio, double(id));
            }
            e->SpeedButton1->click();
        });
        QCOMPARE(st->dispositivoLeitor->aberta(), presente);
        // Missing: the dialog's port, then the station's again.
        const QStringList esperado = presente ? QStringList() : QStringList{aviso, aviso};
        QCOMPARE(avisos(msg), esperado);
        if (!presente)
            QCOMPARE(msg.shown.last().caption, QStringLiteral(".:: Advertência ::."));
        QVERIFY(vivo(id));
        if (presente) {
            QVERIFY(pty.writeAll("P0000003001#"));
            QTRY_COMPARE(st->edtProduto->text(), QStringLiteral("3001"));
        }
    }

    // Numbers typed for a given label: not found, never run as anything but a number, nothing changed.
    void givenLabelBadInput_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("procura");
        QTest::newRow("letters") << "12AB34" << true;
        QTest::newRow("statement") << "1'; UPDATE kelda_pcp.quarteio SET data_estorno = sysdate(); --" << true;
        QTest::newRow("longer than any box") << QString(60, QLatin1Char('9')) << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
    }

    void givenLabelBadInput()
    {
        QFETCH(QString, numero);
        QFETCH(bool, procura);
        Mensagens msg;
        responde(msg, QMessageBox::Yes);
        b.abreEstacao();
        const qint64 id = pesa();
        QVERIFY(id > 0);
        const int vivos = b.conta(QStringLiteral("kelda_pcp.quarteio WHERE data_estorno IS NULL"));
        estorno(msg, [&](TF_QuarteioDetalheEstorno *e) {
            escolheEtiqueta(e, numero);
            QVERIFY(e->edtEtiqueta->text().size() <= 40);
            QVERIFY(!e->SpeedButton2->isEnabled());
            QCOMPARE(e->idQuarteio, 0.0);
            QCOMPARE(e->lblSerie->text(), QString());
            QTest::keyClick(e->edtEtiqueta, Qt::Key_F5);
        });
        QCOMPARE(avisos(msg), procura ? QStringList{kInexistente} : QStringList());
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE data_estorno IS NULL")), vivos);
    }

    // The dialog works with a weighing session and a parameters service, without a station: the time limit
    // is read from the plant when the operator confirms, and what the station is to show (its message, its
    // day's pieces again) goes out through the session.
    void reversalWithASessionAndNoStation_data()
    {
        QTest::addColumn<int>("ordem");       // the session's order
        QTest::addColumn<int>("limite");      // set in the plant while the dialog is open; 0: left as it is (120)
        QTest::addColumn<bool>("estorna");
        QTest::addColumn<QString>("texto");   // for the station's message form; empty: none
        QTest::addColumn<bool>("naLinha");    // on its line, else on its panel
        QTest::addColumn<int>("tamanho");
        QTest::newRow("reversed") << 1001 << 0 << true << kSucesso << false << 20;
        QTest::newRow("limit lowered in the plant meanwhile") << 1001 << 2 << false << QString() << false << 0;
        QTest::newRow("another order") << 999 << 0 << false
                                        << QStringLiteral("Não é possível estornar! Etiqueta não foi produzida na OP 999, pertence a OP 1001 do dia ")
                                        << true << 18;
    }

    void reversalWithASessionAndNoStation()
    {
        QFETCH(int, ordem);
        QFETCH(int, limite);
        QFETCH(bool, estorna);
        QFETCH(QString, texto);
        QFETCH(bool, naLinha);
        QFETCH(int, tamanho);
        Mensagens msg;
        responde(msg, QMessageBox::Yes);
        b.abreEstacao();
        const qint64 id = pesa();
        QVERIFY(id > 0);
        const std::shared_ptr<ServicoParametros> servico = b.lista->contextoEstacao().servico;
        b.st->close();
        b.st.reset();
        msg.shown.clear();

        SessaoPesagem sessao;
        sessao.setOrdemProducao(ordem);
        struct Mostrada
        {
            QString texto;
            bool naLinha = false;
            int tamanho = 0;
        };
        QList<Mostrada> mostradas;
        int listadas = 0;
        connect(&sessao, &SessaoPesagem::mensagemPainel, this, [&](const QString &t, int n) { mostradas << Mostrada{t, false, n}; });
        connect(&sessao, &SessaoPesagem::mensagemLinha, this, [&](const QString &t, int n) { mostradas << Mostrada{t, true, n}; });
        connect(&sessao, &SessaoPesagem::pecasAlteradas, this, [&] { ++listadas; });
        TParametrizacaoPeriferico periferico;
        periferico.TipoLeitor = QStringLiteral("L");
        bool emEstorno = false;
        msg.answerEvery(TF_QuarteioDetalheEstorno::staticMetaObject, [&](QDialog *d) {
            auto *e = static_cast<TF_QuarteioDetalheEstorno *>(d);
            etiquetaHa(id, 3);
            if (limite > 0)
                exec(QStringLiteral("UPDATE kelda_pcp.parametros SET limite_tempo_estorno_etiqueta = %1").arg(limite));
            e->SpeedButton2->click();
            emEstorno = sessao.Estorno;
            if (e->isVisible())
                e->SpeedButton1->click();
            return e->result();
        });
        TF_QuarteioDetalheEstorno dialogo(sessao, *servico, periferico);
        dialogo.showModal();

        QCOMPARE(vivo(id), !estorna);
        QCOMPARE(listadas, estorna ? 1 : 0);
        // Refused for the time: the dialog stayed open and nothing was to be recorded meanwhile.
        QCOMPARE(emEstorno, limite > 0);
        if (texto.isEmpty()) {
            QCOMPARE(mostradas.size(), 0);
            QVERIFY2(avisos(msg).last().contains(QStringLiteral("limite de %1 segundos").arg(limite)), qPrintable(avisos(msg).last()));
            return;
        }
        QCOMPARE(mostradas.size(), 1);
        QVERIFY2(mostradas.first().texto.startsWith(texto), qPrintable(mostradas.first().texto));
        QCOMPARE(mostradas.first().naLinha, naLinha);
        QCOMPARE(mostradas.first().tamanho, tamanho);
        QVERIFY(!sessao.Estorno);
        QVERIFY(sessao.Pesando);
    }

    // The operator's last label printed again within the limit after it (5 seconds when none is set).
    void lastLabelAgain_data()
    {
        QTest::addColumn<QString>("permissao");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<bool>("estornado");
        QTest::addColumn<QString>("aviso"); // "{caixa}" stands for the label's box number
        QTest::addColumn<bool>("falha");    // the label cannot be printed: the layouts cannot be read
        QTest::newRow("5 s") << "U" << 5 << false << "" << false;
        QTest::newRow("6 s") << "U" << 6 << false << kLimite5 << false;
        QTest::newRow("no label date") << "T" << -1 << false << "" << false;
        QTest::newRow("no right") << "" << -1 << false << TF_QuarteioDetalheEstorno::semPermissaoUltima() << false;
        QTest::newRow("reversed") << "T" << -1 << true << "Etiqueta Inexistente !" << false;
        QTest::newRow("print fails") << "T" << -1 << false << "Erro ao Imprimir a Última Etiqueta : {caixa}. Tente Novamente!" << true;
    }

    void lastLabelAgain()
    {
        QFETCH(QString, permissao);
        QFETCH(int, segundos);
        QFETCH(bool, estornado);
        QFETCH(QString, aviso);
        QFETCH(bool, falha);
        exec(QStringLiteral("UPDATE kelda_pcp.parametros SET limite_tempo_estorno_etiqueta = NULL"));
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int antes = m_printer.jobCount();
        const qint64 id = pesa();
        QVERIFY(id > 0);
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        // The worker is done once the printer took the bytes, not once they are stored: wait for the
        // piece's own label before counting what comes after it.
        QVERIFY(QString::fromUtf8(m_printer.waitJob(antes + 1)).contains(caixa(id)));
        const int jobs = antes + 1;
        direito(permissao);
        if (estornado)
            exec(QStringLiteral("UPDATE kelda_pcp.quarteio SET data_estorno = sysdate()"));
        etiquetaHa(id, segundos);
        aviso.replace(QLatin1String("{caixa}"), caixa(id));
        if (falha) {
            b.plant->ownerExec(QStringLiteral("ALTER TABLE kelda_ven.layout_exp RENAME TO layout_exp_fora"));
            st->edtProduto->setText(QStringLiteral("3001"));
        }
        QTest::keyClick(st->edtManualID, Qt::Key_F3, Qt::ControlModifier);
        if (aviso.isEmpty()) {
            QCOMPARE(avisos(msg), QStringList());
            QVERIFY(QString::fromUtf8(m_printer.waitJob(jobs + 1)).contains(caixa(id)));
            return;
        }
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        QCOMPARE(m_printer.jobCount(), jobs);
        QCOMPARE(avisos(msg).size(), 1);
        QVERIFY2(avisos(msg).first().startsWith(aviso), qPrintable(avisos(msg).first()));
        if (!falha)
            return;
        // The operator is told on the station's panel, and the station starts the piece afresh.
        QCOMPARE(msg.shown.last().className, QStringLiteral("TF_Mensagem"));
        QCOMPARE(msg.shown.last().fontSize, 20);
        QCOMPARE(st->edtProduto->text(), QString());
    }
};

QTEST_MAIN(TstReversal)
#include "tst_reversal.moc"
