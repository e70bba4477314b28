// Second copies of stock labels on the demo plant: the label named by a typed number or a read barcode,
// the reason, the print at the virtual printer with the worker's second-copy flag and log, the refusal of
// a lot that is no longer in the station's list, the dialog's own reader port, and the station's right.
#include "Bancada.h"

#include "C_PesquisaComum.h"
#include "C_PesquisaGlobal5.h"
#include "ExceptionHook.h"
#include "MediaPlayer.h"
#include "PseudoTerminal.h"
#include "ReaderDevice.h"
#include "SessaoPesagem.h"
#include "U_ImpressaoEtiquetasMensagem.h"
#include "U_QuarteioDetalheEtiqueta.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSerialPort>

namespace {

const QString CR = QString(QChar(13));
const QString kInexistenteDigitado = QStringLiteral("Número de Etiqueta inexistente ou já expedida!");
const QString kInexistenteLido = QStringLiteral("Número de Etiqueta inexistente !");
const QString kMotivoNaoInformado = QStringLiteral("Motivo Impressão 2ª Via não informado!");
const QString kMotivoNaoLocalizado = QStringLiteral("Motivo Impressão 2ª Via não Localizado!");

// Every window recorded and answered OK; the label message's second line is its text when its panel has
// none.
class Avisos : public ModalRecorder
{
public:
    Avisos() : ModalRecorder(QDialog::Accepted)
    {
        setInspector([](QDialog *d, ShownDialog &s) {
            if (auto *m = qobject_cast<TF_ImpressaoEtiquetasMensagem *>(d); m && s.text.isEmpty())
                s.text = m->Label1->caption();
        });
    }
};

} // namespace

class TstSecondCopy : public QObject
{
    Q_OBJECT

    VirtualPrinter m_printer;
    Bancada b;

    // One piece recorded at the station; its box number.
    QString registraPeca(const QString &etiqueta, double kg)
    {
        if (!b.preparaPeca(etiqueta, kg))
            return {};
        b.st->btnConfirma->click();
        b.esvazia();
        return b.st->Q_PesagemQuarteio->fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();
    }

    void leitor(const QString &tipo) { b.plant->exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET tipo_leitor = '%1'").arg(tipo)); }

    // A serial port name of the deployment's device map, next to the printer's.
    void mapeia(const QString &porta, const QString &dispositivo)
    {
        QSettings ini(QString::fromLocal8Bit(qgetenv("QUARTEIO_SETTINGS")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("devices/") + porta, dispositivo);
    }

    int segundasVias(const QString &caixa)
    {
        return b.conta(QStringLiteral("kelda_pcp.segunda_via s JOIN kelda_pcp.lote_entrada l ON l.id_lote_entrada = s.id_lote_entrada "
                                      "WHERE l.numero_caixa = '%1'")
                           .arg(caixa));
    }

    // Newer live pieces of the same line, day and order, as other weighings would leave them.
    void maisPecas(int quantas)
    {
        const qint64 q = b.valor(QStringLiteral("SELECT MAX(id_quarteio) FROM kelda_pcp.quarteio")).toLongLong();
        const qint64 l = b.valor(QStringLiteral("SELECT id_lote_entrada FROM kelda_pcp.quarteio WHERE id_quarteio = %1").arg(q)).toLongLong();
        for (int k = 1; k <= quantas; ++k) {
            b.plant->exec(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, "
                                         "peso, quantidade, tara_total, id_tabela_pcp, expedido, usuario_criacao) "
                                         "SELECT id_lote_entrada + %1, 'EXTRA%2', data_producao, sequencial_produto, peso, quantidade, "
                                         "tara_total, id_tabela_pcp, 0, usuario_criacao FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %3")
                              .arg(10000 + k)
                              .arg(k)
                              .arg(l));
            b.plant->exec(QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, "
                                         "sequencial_produto, data_movimentacao, peso, tara, id_linha_producao, forma_pesagem, origem, "
                                         "id_lote_entrada, id_tabela_pcp) "
                                         "SELECT id_quarteio + %1, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto, "
                                         "data_movimentacao, peso, tara, id_linha_producao, forma_pesagem, origem, id_lote_entrada + %1, "
                                         "id_tabela_pcp FROM kelda_pcp.quarteio WHERE id_quarteio = %2")
                              .arg(10000 + k)
                              .arg(q));
        }
    }

    // A parameter set for codes of `tamanho` characters: the box digits (8) from `posicao`, then the
    // factory code's (3).
    void parametroCodigoBarras(int tamanho, int posicao)
    {
        b.plant->exec(QStringLiteral("INSERT INTO kelda_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao) "
                                     "VALUES (7, %1, 'CAIXA NO CODIGO LONGO')")
                          .arg(tamanho));
        b.plant->exec(QStringLiteral("INSERT INTO kelda_pcp.item_parametro_codigo_barras (id_item_parametro_codigo_barras, "
                                     "id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos) VALUES "
                                     "(71, 7, 'NUMERO_CAIXA', %1, 8), (72, 7, 'CODIGO_FABRICA', %2, 3)")
                          .arg(posicao)
                          .arg(posicao + 8));
    }

    // The dialog's OK sound as a file of its own, so that its plays are told apart from the messages' beeps.
    void somOk(TF_QuarteioDetalheEtiqueta &d)
    {
        QFile som(b.pasta.filePath(QStringLiteral("ok.wav")));
        QVERIFY(som.open(QIODevice::WriteOnly));
        d.PlayerOK1->setFileName(som.fileName());
    }

    static void verificaLimpo(TF_QuarteioDetalheEtiqueta &d)
    {
        QCOMPARE(d.Edit1->text(), QString());
        QCOMPARE(d.Label10->text(), QString());
        QCOMPARE(d.Label16->text(), QStringLiteral("0.0"));
        QVERIFY(!d.SpeedButton2->isEnabled());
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
    }

    void cleanup()
    {
        ExceptionHook::clearHandler();
        b.encerra();
    }

    // F11 on the grid's newest piece: its lot shown, a reason, OK: the label at the printer with the box
    // number, the lot flagged and the copy logged with its reason and station; the dialog stays open,
    // cleared, until it is cancelled.
    void printsASecondCopyOfAStationPiece()
    {
        Avisos avisos;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const QString caixa = registraPeca(QStringLiteral("R0000000000101A1"), 58.4);
        QVERIFY(!caixa.isEmpty());
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        const int jobs = m_printer.jobCount();
        const QString usuario = b.valor(QStringLiteral("SELECT TRIM(kelda_user()) FROM dual")).toString();
        bool mostrado = false;
        avisos.answerEvery(TF_QuarteioDetalheEtiqueta::staticMetaObject, [&](QDialog *dlg) {
            auto *d = static_cast<TF_QuarteioDetalheEtiqueta *>(dlg);
            mostrado = true;
            [&] {
                QCOMPARE(d->windowTitle(), QStringLiteral("Informe o Número da Etiqueta...."));
                QVERIFY(d->AdrockRadioButton2->isChecked());
                QCOMPARE(d->Edit1->text(), caixa);
                QCOMPARE(d->Label4->text(), QStringLiteral("03001 - TRASEIRO SERROTE BOVINO"));
                QCOMPARE(d->Label10->text(), caixa);
                QCOMPARE(d->Label18->text(), QStringLiteral("1"));
                QCOMPARE(d->Label6->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
                QCOMPARE(d->Label8->text(), QStringLiteral("1"));
                QCOMPARE(d->Label14->text(), QStringLiteral("56"));
                QCOMPARE(d->Label15->text(), QStringLiteral("0.2"));
                QCOMPARE(d->Label16->text(), QStringLiteral("55.8"));
                QCOMPARE(d->Label20->text(), usuario);
                QVERIFY(d->SpeedButton2->isEnabled());
                d->edtMotivo->setText(QStringLiteral("2"));
                d->SpeedButton2->click();
                QVERIFY(d->isVisible());
                QCOMPARE(d->txtMotivo->text(), QStringLiteral("ETIQUETA EXTRAVIADA"));
                verificaLimpo(*d);
                const QString impresso = QString::fromUtf8(m_printer.waitJob(jobs + 1));
                QVERIFY2(impresso.contains(QStringLiteral("^FD") + caixa + QStringLiteral("^FS")), qPrintable(impresso));
                QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
                d->SpeedButton1->click();
                QVERIFY(!d->isVisible());
                QVERIFY(d->cancelou);
            }();
            return int(QDialog::Rejected);
        });
        st->edtManualID->setFocus();
        QTest::keyClick(st->edtManualID, Qt::Key_F11);
        QVERIFY(mostrado);
        QCOMPARE(avisos.texts(), QStringList{QString()}); // the dialog itself, once, and no message
        QCOMPARE(m_printer.jobCount(), jobs + 1);
        QCOMPARE(b.valor(QStringLiteral("SELECT segunda_via FROM kelda_pcp.lote_entrada WHERE numero_caixa = '%1'").arg(caixa)).toInt(), 1);
        QCOMPARE(segundasVias(caixa), 1);
        QCOMPARE(b.valor(QStringLiteral("SELECT s.id_motivo_segunda_via FROM kelda_pcp.segunda_via s JOIN kelda_pcp.lote_entrada l "
                                        "ON l.id_lote_entrada = s.id_lote_entrada WHERE l.numero_caixa = '%1'")
                             .arg(caixa))
                     .toInt(),
                 2);
        QCOMPARE(b.valor(QStringLiteral("SELECT s.estacao FROM kelda_pcp.segunda_via s JOIN kelda_pcp.lote_entrada l "
                                        "ON l.id_lote_entrada = s.id_lote_entrada WHERE l.numero_caixa = '%1'")
                             .arg(caixa))
                     .toString(),
                 QStringLiteral("ESTACAO01"));
    }

    // A barcode read gives the box number by the parameter set of its length: the box digits, followed
    // by the factory-code digits when the company prints them.
    void barcodeDecoding_data()
    {
        QTest::addColumn<int>("tamanho");    // the parameter set's code length, 0 for none
        QTest::addColumn<int>("posicao");    // of the box digits
        QTest::addColumn<int>("imprimeEmpresa");
        QTest::addColumn<QString>("antes");  // what the code carries before the box number
        QTest::addColumn<int>("comprimento"); // of the code read
        QTest::addColumn<bool>("achado");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("44 with factory code") << 44 << 1 << 1 << QString() << 44 << true << QStringList();
        QTest::newRow("44, box digits at 5") << 44 << 5 << 1 << QStringLiteral("9999") << 44 << true << QStringList();
        QTest::newRow("44 without factory code") << 44 << 1 << 0 << QString() << 44 << false << QStringList{kInexistenteLido};
        QTest::newRow("length without parameters") << 44 << 1 << 1 << QString() << 45 << false << QStringList();
        QTest::newRow("longer than any parameter") << 0 << 1 << 1 << QString() << 200 << false << QStringList();
        QTest::newRow("code too short for its box") << 10 << 1 << 1 << QString() << 10 << false << QStringList();
        QTest::newRow("letters in the box digits") << 44 << 1 << 1 << QStringLiteral("AB") << 44 << false << QStringList{kInexistenteLido};
    }

    void barcodeDecoding()
    {
        QFETCH(int, tamanho);
        QFETCH(int, posicao);
        QFETCH(int, imprimeEmpresa);
        QFETCH(QString, antes);
        QFETCH(int, comprimento);
        QFETCH(bool, achado);
        QFETCH(QStringList, mensagens);
        Avisos avisos;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const QString caixa = registraPeca(QStringLiteral("R0000000000101A1"), 58.4);
        QCOMPARE(caixa.size(), 11);
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.parametro_numero_etiqueta SET imprime_empresa = %1").arg(imprimeEmpresa));
        if (tamanho > 0)
            parametroCodigoBarras(tamanho, posicao);
        const QString codigo = (antes + caixa).leftJustified(comprimento, QLatin1Char('7'), true);
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        avisos.shown.clear();
        TF_QuarteioDetalheEtiqueta d(*st->sessao(), st);
        somOk(d);
        d.show();
        d.ComDataPacket1Packet(QStringLiteral("  ") + codigo + QStringLiteral(" "));
        QCOMPARE(avisos.texts(), mensagens);
        QCOMPARE(d.Edit1->text(), achado ? caixa : QString());
        QCOMPARE(d.Label10->text(), achado ? caixa : QString());
        QCOMPARE(d.Label20->text(), QString()); // a label read shows no user
        QCOMPARE(d.SpeedButton2->isEnabled(), achado);
        QCOMPARE(d.DadosEntrada, QString());
        QCOMPARE(d.PlayerOK1->playCount(), achado ? 1 : 0); // the OK sound for a label read and found
    }

    // A typed number is looked up as it stands (bound, never part of the statement); a reader that types
    // its codes into the field has them decoded first.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("tipoLeitor");
        QTest::addColumn<QString>("digitado"); // "{caixa}" stands for the recorded box number
        QTest::addColumn<bool>("achado");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("manual: the box number") << QStringLiteral("M") << QStringLiteral("{caixa}") << true << QStringList();
        QTest::newRow("manual: with blanks") << QStringLiteral("M") << QStringLiteral(" {caixa} ") << true << QStringList();
        QTest::newRow("manual: letters") << QStringLiteral("M") << QStringLiteral("12AB") << false << QStringList{kInexistenteDigitado};
        QTest::newRow("manual: quote") << QStringLiteral("M") << QStringLiteral("1' OR '1'='1") << false << QStringList{kInexistenteDigitado};
        QTest::newRow("manual: empty") << QStringLiteral("M") << QString() << false << QStringList();
        QTest::newRow("manual: the box of a shipped lot") << QStringLiteral("M") << QStringLiteral("{expedida}") << false
                                                           << QStringList{kInexistenteDigitado};
        QTest::newRow("typing reader: the label's barcode") << QStringLiteral("L") << QStringLiteral("{caixa}") << true << QStringList();
        QTest::newRow("typing reader: length without parameters")
            << QStringLiteral("L") << QStringLiteral("{caixa}0") << false << QStringList{kInexistenteDigitado};
    }

    void typedNumbers()
    {
        QFETCH(QString, tipoLeitor);
        QFETCH(QString, digitado);
        QFETCH(bool, achado);
        QFETCH(QStringList, mensagens);
        Avisos avisos;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const QString expedida = registraPeca(QStringLiteral("R0000000000101B2"), 20.2);
        const QString caixa = registraPeca(QStringLiteral("R0000000000101A1"), 58.4);
        QVERIFY(!caixa.isEmpty() && !expedida.isEmpty());
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.lote_entrada SET expedido = 1 WHERE numero_caixa = '%1'").arg(expedida));
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        leitor(tipoLeitor);
        avisos.shown.clear();
        TF_QuarteioDetalheEtiqueta d(*st->sessao(), st);
        somOk(d);
        d.show();
        QCOMPARE(d.Edit1->text(), QString()); // nothing proposed here
        d.Edit1->setText(QString(digitado).replace(QLatin1String("{caixa}"), caixa).replace(QLatin1String("{expedida}"), expedida));
        d.SpeedButton4->click();
        QCOMPARE(avisos.texts(), mensagens);
        // A label read, by either kind of reader, sounds when it is found; a number typed by hand does not.
        QCOMPARE(d.PlayerOK1->playCount(), tipoLeitor == QLatin1String("L") && achado ? 1 : 0);
        QCOMPARE(d.Label10->text(), achado ? caixa : QString());
        QCOMPARE(d.Label20->text(), achado ? b.valor(QStringLiteral("SELECT TRIM(kelda_user()) FROM dual")).toString() : QString());
        QCOMPARE(d.SpeedButton2->isEnabled(), achado);
        if (tipoLeitor == QLatin1String("L"))
            QCOMPARE(d.Edit1->text(), achado ? caixa : QString());
    }

    // A label shown, then the screen cleared of it: F5 prints nothing, since nothing is shown to print.
    void clearedLabelPrintsNothing_data()
    {
        QTest::addColumn<QString>("limpeza");
        QTest::newRow("code read of a length without parameters") << QStringLiteral("desconhecido");
        QTest::newRow("code read too short for its box") << QStringLiteral("curto");
        QTest::newRow("number emptied") << QStringLiteral("vazio");
    }

    void clearedLabelPrintsNothing()
    {
        QFETCH(QString, limpeza);
        Avisos avisos;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const QString caixa = registraPeca(QStringLiteral("R0000000000101A1"), 58.4);
        QVERIFY(!caixa.isEmpty());
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.parametro_numero_etiqueta SET imprime_empresa = 1"));
        parametroCodigoBarras(10, 1); // a box of 11 characters does not fit in 10
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        const int jobs = m_printer.jobCount();
        avisos.shown.clear();
        TF_QuarteioDetalheEtiqueta d(*st->sessao(), st);
        d.Edit1->setText(caixa);
        d.show();
        QCOMPARE(d.Label10->text(), caixa);
        QVERIFY(d.SpeedButton2->isEnabled());
        d.edtMotivo->setText(QStringLiteral("1"));
        if (limpeza == QLatin1String("desconhecido"))
            d.ComDataPacket1Packet(QString(200, QLatin1Char('7')));
        else if (limpeza == QLatin1String("curto"))
            d.ComDataPacket1Packet(caixa.left(10));
        else {
            d.Edit1->clear();
            d.SpeedButton4->click();
        }
        QCOMPARE(d.Label10->text(), QString());
        d.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &d);
        QTest::keyClick(d.Edit1, Qt::Key_F5);
        QCOMPARE(avisos.texts(), QStringList());
        QTest::qWait(300);
        QCOMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        QCOMPARE(m_printer.jobCount(), jobs);
        QCOMPARE(segundasVias(caixa), 0);
        QVERIFY(!d.SpeedButton2->isEnabled());
    }

    // No reason, "0", or a reason that names none: nothing printed, the label kept for another try; a
    // reason chosen in the lookup is taken as typed.
    void reasons_data()
    {
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("empty") << QString() << QStringList{kMotivoNaoInformado};
        QTest::newRow("blanks") << QStringLiteral("   ") << QStringList{kMotivoNaoInformado};
        QTest::newRow("zero") << QStringLiteral("0") << QStringList{kMotivoNaoInformado};
        QTest::newRow("unknown") << QStringLiteral("99") << QStringList{kMotivoNaoLocalizado};
        QTest::newRow("not a number") << QStringLiteral("1 OR 1=1") << QStringList{kMotivoNaoLocalizado};
        QTest::newRow("negative") << QStringLiteral("-1") << QStringList{kMotivoNaoLocalizado};
    }

    void reasons()
    {
        QFETCH(QString, motivo);
        QFETCH(QStringList, mensagens);
        Avisos avisos;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const QString caixa = registraPeca(QStringLiteral("R0000000000101A1"), 58.4);
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        const int jobs = m_printer.jobCount();
        avisos.shown.clear();
        TF_QuarteioDetalheEtiqueta d(*st->sessao(), st);
        d.Edit1->setText(caixa);
        d.show();
        QVERIFY(d.SpeedButton2->isEnabled());
        d.edtMotivo->setText(motivo);
        d.SpeedButton2->click();
        QCOMPARE(avisos.texts(), mensagens);
        QCOMPARE(d.Edit1->text(), caixa);
        QCOMPARE(d.Label10->text(), caixa);
        QVERIFY(d.SpeedButton2->isEnabled());
        QCOMPARE(d.txtMotivo->text(), QStringLiteral("-"));
        QTest::qWait(200);
        QCOMPARE(m_printer.jobCount(), jobs);
        QCOMPARE(segundasVias(caixa), 0);

        // The lookup: a search that leaves one reason chooses it.
        avisos.answerEvery(TF_PesquisaGlobal5::staticMetaObject, [](QDialog *dlg) {
            auto *p = static_cast<TF_PesquisaGlobal5 *>(dlg);
            p->Word_Search->setText(QStringLiteral("danificada"));
            p->B_Localiza->click();
            return p->result();
        });
        d.btnMotivo->click();
        QCOMPARE(d.edtMotivo->text(), QStringLiteral("1"));
        QCOMPARE(d.txtMotivo->text(), QStringLiteral("ETIQUETA DANIFICADA"));
    }

    // The station's list holds its 50 newest live pieces: a lot just pushed out of it is refused here,
    // one still in it is printed.
    void lotOutOfTheStationListIsRefused_data()
    {
        QTest::addColumn<int>("novas");
        QTest::addColumn<bool>("impressa");
        QTest::newRow("49 newer pieces") << 49 << true;
        QTest::newRow("50 newer pieces") << 50 << false;
    }

    void lotOutOfTheStationListIsRefused()
    {
        QFETCH(int, novas);
        QFETCH(bool, impressa);
        Avisos avisos;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const QString caixa = registraPeca(QStringLiteral("R0000000000101A1"), 58.4);
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        maisPecas(novas);
        st->Atualiza_Grids();
        const int jobs = m_printer.jobCount();
        avisos.shown.clear();
        TF_QuarteioDetalheEtiqueta d(*st->sessao(), st);
        d.Edit1->setText(caixa);
        d.show();
        QCOMPARE(d.Label10->text(), caixa); // still a free lot of the plant
        d.edtMotivo->setText(QStringLiteral("1"));
        d.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &d);
        QTest::keyClick(d.Edit1, Qt::Key_F5); // OK
        verificaLimpo(d);
        QVERIFY(d.isVisible());
        QTest::keyClick(d.Edit1, Qt::Key_F4); // Cancel
        QVERIFY(!d.isVisible());
        QVERIFY(d.cancelou);
        if (impressa) {
            QCOMPARE(avisos.texts(), QStringList());
            QVERIFY(!m_printer.waitJob(jobs + 1).isEmpty());
            QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
            QCOMPARE(segundasVias(caixa), 1);
            return;
        }
        QCOMPARE(avisos.texts(), QStringList{QStringLiteral("Operação não Permitida! ") + CR + QStringLiteral("Essa etiqueta não foi gerada neste quarteio!")});
        QCOMPARE(avisos.classes(), QStringList{QStringLiteral("TF_ImpressaoEtiquetasMensagem")});
        QTest::qWait(300);
        QCOMPARE(m_printer.jobCount(), jobs);
        QCOMPARE(segundasVias(caixa), 0);
        QCOMPARE(b.valor(QStringLiteral("SELECT COALESCE(segunda_via, 0) FROM kelda_pcp.lote_entrada WHERE numero_caixa = '%1'").arg(caixa)).toInt(), 0);
    }

    // The dialog needs no station: it asks for the copy through the weighing session, with the lot, its
    // language and the reason; when no station takes the request, or the one that does lists no such lot,
    // nothing is printed and the operator is told so.
    void secondCopyAskedThroughTheSession_data()
    {
        QTest::addColumn<bool>("atendida"); // a station takes the session's requests
        QTest::addColumn<bool>("listada");  // and lists the lot
        QTest::newRow("a station that lists the lot") << true << true;
        QTest::newRow("a station that does not list it") << true << false;
        QTest::newRow("no station") << false << false;
    }

    void secondCopyAskedThroughTheSession()
    {
        QFETCH(bool, atendida);
        QFETCH(bool, listada);
        Avisos avisos;
        b.abreEstacao();
        const QString caixa = registraPeca(QStringLiteral("R0000000000101A1"), 58.4);
        QVERIFY(!caixa.isEmpty());
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        b.st->close();
        b.st.reset();
        avisos.shown.clear();
        const QString doLote = QStringLiteral("SELECT %1 FROM kelda_pcp.lote_entrada WHERE numero_caixa = '%2'");

        SessaoPesagem sessao;
        QList<PedidoEtiqueta> pedidos;
        if (atendida) {
            sessao.setAtendeEtiqueta([&](const PedidoEtiqueta &p) {
                pedidos << p;
                return listada;
            });
        }
        TF_QuarteioDetalheEtiqueta d(sessao);
        d.Edit1->setText(caixa);
        d.show();
        QCOMPARE(d.Label10->text(), caixa);
        d.edtMotivo->setText(QStringLiteral("2"));
        d.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &d);
        QTest::keyClick(d.Edit1, Qt::Key_F5); // OK
        verificaLimpo(d);
        QVERIFY(d.isVisible());
        QCOMPARE(pedidos.size(), atendida ? 1 : 0);
        if (atendida) {
            QCOMPARE(pedidos.first().idLoteEntrada, b.valor(doLote.arg(QStringLiteral("id_lote_entrada"), caixa)).toDouble());
            QCOMPARE(pedidos.first().idIdioma, b.valor(doLote.arg(QStringLiteral("COALESCE(id_idioma, 0)"), caixa)).toDouble());
            QVERIFY(pedidos.first().segundaVia);
            QCOMPARE(pedidos.first().idMotivoSegundaVia, 2.0);
        }
        const QStringList aviso{QStringLiteral("Operação não Permitida! ") + CR + QStringLiteral("Essa etiqueta não foi gerada neste quarteio!")};
        QCOMPARE(avisos.texts(), listada ? QStringList() : aviso);
        QCOMPARE(segundasVias(caixa), 0);
    }

    // The dialog takes the serial reader from the station while it is open and reads labels ending with
    // CR LF on it; a reader that cannot be opened is a warning, and the dialog stays as it was.
    void readsLabelsOnItsOwnPort_data()
    {
        QTest::addColumn<bool>("presente");
        QTest::newRow("reader plugged in") << true;
        QTest::newRow("reader missing") << false;
    }

    void readsLabelsOnItsOwnPort()
    {
        QFETCH(bool, presente);
        PseudoTerminal pty(PseudoTerminal::Plain);
        QVERIFY(pty.isOpen());
        mapeia(QStringLiteral("COM8"), presente ? pty.slavePath() : b.pasta.filePath(QStringLiteral("sem-leitor")));
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM8', "
                                     "string_inicio_leitor = NULL, string_fim_leitor = '#'"));
        Avisos avisos;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const QString caixa = registraPeca(QStringLiteral("R0000000000101A1"), 58.4);
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        avisos.shown.clear();
        QCOMPARE(st->dispositivoLeitor->aberta(), presente);
        const QString aviso = QStringLiteral("Porta de Comunicação parametrizada \"COM8\" não existe ou está indisponível.");
        bool mostrado = false;
        avisos.answerEvery(TF_QuarteioDetalheEtiqueta::staticMetaObject, [&](QDialog *dlg) {
            auto *d = static_cast<TF_QuarteioDetalheEtiqueta *>(dlg);
            mostrado = true;
            [&] {
                QVERIFY(!st->dispositivoLeitor->aberta());
                QCOMPARE(d->Edit1->text(), caixa); // proposed and looked up in manual entry
                d->AdrockRadioButton1->click();
                verificaLimpo(*d);
                QVERIFY(d->Edit1->isReadOnly());
                QCOMPARE(d->ComPort3->isOpen(), presente);
                QCOMPARE(d->ComLed3->ligado(), presente);
                if (!presente) {
                    QCOMPARE(avisos.texts(), (QStringList{QString(), aviso}));
                    QCOMPARE(avisos.shown.last().caption, QStringLiteral(".:: Advertência ::."));
                    QVERIFY(d->isVisible());
                    return;
                }
                // The dialog's codes end with CR LF, whatever ends the station's.
                QVERIFY(pty.writeAll(caixa.toLatin1() + "\r\n"));
                QTRY_COMPARE(d->Edit1->text(), caixa);
                QCOMPARE(d->Label10->text(), caixa);
                QVERIFY(d->SpeedButton2->isEnabled());
                d->AdrockRadioButton2->click();
                QVERIFY(!d->ComPort3->isOpen());
                QVERIFY(!d->ComLed3->ligado());
                // The number read stays, to be typed over; its details must be looked up again.
                QVERIFY(!d->Edit1->isReadOnly());
                QCOMPARE(d->Label10->text(), QString());
                QVERIFY(!d->SpeedButton2->isEnabled());
            }();
            return int(QDialog::Rejected);
        });
        st->btnSegundaVia->click();
        QVERIFY(mostrado);
        QCOMPARE(avisos.texts(), presente ? QStringList{QString()} : (QStringList{QString(), aviso, aviso}));
        // The station has its reader back.
        QCOMPARE(st->dispositivoLeitor->aberta(), presente);
        if (presente) {
            QVERIFY(pty.writeAll("P0000012345#"));
            QTRY_COMPARE(st->edtProduto->text(), QStringLiteral("12345"));
        }
    }

    // The right to print second copies is the employee's flag, for exactly the user named.
    void secondCopyRight_data()
    {
        QTest::addColumn<QString>("usuario"); // "{demo}" is the demo operator
        QTest::addColumn<int>("permite");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("allowed") << QStringLiteral("{demo}") << 1 << true;
        QTest::newRow("not allowed") << QStringLiteral("{demo}") << 0 << false;
        QTest::newRow("flag empty") << QStringLiteral("{demo}") << -1 << false;
        QTest::newRow("unknown user") << QStringLiteral("NINGUEM") << 1 << false;
        QTest::newRow("quote in the name") << QStringLiteral("x' OR '1'='1") << 1 << false;
    }

    void secondCopyRight()
    {
        QFETCH(QString, usuario);
        QFETCH(int, permite);
        QFETCH(bool, esperado);
        const QString demo = b.valor(QStringLiteral("SELECT username FROM kelda_rh.funcionario WHERE id_funcionario = 1")).toString();
        QVERIFY(!demo.isEmpty());
        b.plant->exec(QStringLiteral("UPDATE kelda_rh.funcionario SET permite_impressao_2_via = %1")
                          .arg(permite < 0 ? QStringLiteral("NULL") : QString::number(permite)));
        QCOMPARE(ServicoParametros::PermiteSegundaVia(QString(usuario).replace(QLatin1String("{demo}"), demo)), esperado);
    }
};

QTEST_MAIN(TstSecondCopy)
#include "tst_secondcopy.moc"
