// The station's confirmation on the demo plant: the checks in their order, the quartering record and the
// production lot it writes, the label it asks for at the virtual printer, and the failures of the write.
#include "Bancada.h"

#include "DBLookupComboBox.h"
#include "Database.h"
#include "ExceptionHook.h"
#include "FormatFloat.h"
#include "Panel.h"
#include "PseudoTerminal.h"
#include "ScaleDevice.h"

#include <QLabel>
#include <QCheckBox>
#include <QRegularExpression>
#include <QLineEdit>
#include <QSqlError>
#include <QSerialPort>
#include <QSqlQuery>
#include <QThread>

#include <sys/ioctl.h>


namespace {

// A bare carriage return, not a line feed. The weight messages are compared as whole strings, so
// the separator between their two sentences has to be this exact character.
const QString CR = QString(QChar(13));
// The label carries the piece's identity: carcass record 101, half A, piece 1. The tests find it
// stored as id_registro_abate 101, banda 1, tipo_peca 1, and R0000000000101B2 as banda 2,
// tipo_peca 2.
const QString kPeca = QStringLiteral("R0000000000101A1"); // proposes 3001, limits 30 to 90 kg

} // namespace

// Each test runs against a freshly prepared bench: init() builds it for the current database
// engine and cleanup() takes it down, while the virtual printer is started once and shared by the
// whole run. A test creates its Mensagens first, opens the station, presents a piece with label
// and weight, confirms, and then compares messages, tables, printer jobs and screen. Failures in
// the middle of a write are staged through the Database object's beforeStatement hook, which sees
// each SQL text just before it runs.
class TstConfirmation : public QObject
{
    Q_OBJECT

    VirtualPrinter m_printer;
    // Declared after the printer and therefore destroyed before it, which matters because init()
    // hands the bench a pointer to m_printer.
    Bancada b;

    // Needs an open station, since b.st is used directly. QAbstractButton::click() does nothing on
    // a disabled button, so the piece must already have armed the confirmation. The slots run
    // inside the call, so the messages and tables can be checked as soon as it returns.
    void confirma() { b.st->btnConfirma->click(); }

    // Brings a date column to a plain day whether the database driver hands it over as a date, a
    // date-time or text, so that one expected table serves both engines.
    static QDate dataDe(const QVariant &v)
    {
        // A typed value needs no parsing. Anything else falls through to the text branch below.
        if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
            return v.toDate();
        // Text such as "2024-05-01 00:00:00.000" is cut to its first 19 characters, which drops
        // the fraction, and the blank becomes a T, giving "2024-05-01T00:00:00", a form
        // Qt::ISODate reads.
        return QDateTime::fromString(v.toString().left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate).date();
    }

    // One row compared column by column: numbers as numbers, dates by their day, texts as they are.
    void comparaLinha(const QString &tabelaEFiltro, const QList<QPair<const char *, QVariant>> &esperado)
    {
        // Reads through the plant's own connection. A failing QVERIFY2 here returns from this
        // helper alone: the failure is recorded, but the calling test goes on with its next
        // statement.
        QSqlQuery q(b.plant->connection());
        // The argument is pasted after FROM, so it has to bring the table name and its WHERE
        // clause together.
        QVERIFY2(q.exec(QStringLiteral("SELECT * FROM ") + tabelaEFiltro), qPrintable(q.lastError().text()));
        // The first row is the one compared. The callers filter on the primary id, so no second
        // row is expected.
        QVERIFY2(q.next(), qPrintable(tabelaEFiltro));
        for (const auto &[nome, valor] : esperado) {
            const QVariant lido = q.value(QLatin1String(nome));
            // Column name and value read are put together up front, so that a failure says which
            // of the many columns differed and what it held.
            const QByteArray onde = QByteArray(nome) + " = " + lido.toString().toUtf8();
            // This test comes first because a default QVariant, the way the tables write an
            // expected NULL, has no type for the branches below to recognise.
            if (valor.isNull()) {
                QVERIFY2(lido.isNull(), onde.constData());
            } else if (valor.metaType().id() == QMetaType::QDate) {
                QVERIFY2(dataDe(lido) == valor.toDate(), onde.constData());
            } else if (valor.metaType().id() == QMetaType::QString || valor.metaType().id() == QMetaType::Char
                       || valor.metaType().id() == QMetaType::QByteArray || valor.typeId() == QMetaType::fromType<const char *>().id()) {
                // The string literals of the expected tables arrive here, because QVariant turns a
                // const char pointer into a QString.
                QVERIFY2(lido.toString() == valor.toString(), onde.constData());
            } else {
                // The null test is needed because a NULL column converts to 0.0 and would
                // otherwise pass for an expected 0, as in reimpressao or expedido. The tolerance
                // absorbs the binary rounding of values such as 55.8.
                QVERIFY2(!lido.isNull() && qAbs(lido.toDouble() - valor.toDouble()) < 1e-9, onde.constData());
            }
        }
    }

private slots:
    // QtTest takes the rows added here as global data and runs every test of the class once per
    // row. The column they fill is the engine that init() fetches.
    void initTestCase_data() { QUARTEIO_ENGINE_ROWS(); }

    void initTestCase()
    {
        // Fixes the default locale whatever the machine's own settings, because the expected texts
        // are literal: the label shows 55,800 kg with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Relative paths used from here on resolve in the temporary directory and not in the
        // directory the test was started from.
        QDir::setCurrent(QDir::tempPath());
        // A failure here ends the run: QtTest does not execute the test functions when
        // initTestCase() fails.
        QVERIFY(m_printer.start());
    }

    void init()
    {
        // init() runs before each test function and each of its data rows, so one row's changes to
        // the plant are not carried into the next.
        QFETCH_GLOBAL(int, engine);
        // The printer is shared, so its job counter keeps growing from test to test. That is why
        // the tests note jobCount() first and compare against that base.
        QVERIFY(b.prepara(TestPlant::Engine(engine), &m_printer));
    }

    void cleanup()
    {
        // Runs after failed and skipped tests as well. The handler is removed first, so that none
        // set during the test is still installed while the bench is taken down.
        ExceptionHook::clearHandler();
        b.encerra();
    }

    // Every column of the record and of its lot, the label at the printer and the screen afterwards.
    void recordsThePieceWithItsLotAndLabel()
    {
        // Created before the station is opened, so that a message raised while it opens is
        // collected too and shows up in the comparison of texts.
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int jobs = m_printer.jobCount();
        // The highest ids before the press are the base for predicting the new ones. This holds
        // because the plant is fresh and nothing else draws numbers in between.
        const qint64 ultimoQuarteio = b.valor(QStringLiteral("SELECT MAX(id_quarteio) FROM kelda_pcp.quarteio")).toLongLong();
        const qint64 ultimoLote = b.valor(QStringLiteral("SELECT MAX(id_lote_entrada) FROM kelda_pcp.lote_entrada")).toLongLong();
        // 58.4 is the gross weight on the scale. With the 2.6 tare in force for this piece the net
        // weight is 55.8, the value expected in both tables and on the label.
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        QCOMPARE(st->edtProduto->text(), QStringLiteral("3001"));
        confirma();
        // Comparing with an empty list shows the unexpected texts themselves when the confirmation
        // complained.
        QCOMPARE(msg.texts(), QStringList());

        const qint64 idQuarteio = ultimoQuarteio + 1; // the ids drawn are the sequences' next values
        const qint64 idLote = ultimoLote + 1;
        // The box: the next box number in eight digits and the line's factory code, unique in the plant.
        const QString caixa = b.valor(QStringLiteral("SELECT numero_caixa FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %1").arg(ultimoLote + 1)).toString();
        // Eight digits followed by 007, the factory code. An empty string, which is what a missing
        // lot row would give, fails here too.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{8}007$")).match(caixa).hasMatch(), qPrintable(caixa));
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.lote_entrada WHERE numero_caixa = '%1'").arg(caixa)), 1);
        const QDate hoje = QDate::currentDate();
        const QString usuario = b.valor(QStringLiteral("SELECT TRIM(kelda_user()) FROM dual")).toString();
        // An empty expected user would compare equal to an empty or NULL usuario_criacao, so the
        // two column checks below would prove nothing without this line.
        QVERIFY(!usuario.isEmpty());
        // A default-constructed QVariant is null, and comparaLinha() takes that as "the column
        // must be NULL".
        const QVariant nulo;
        // The record holds the net weight and the full tare, 55.8 and 2.6, and points to its lot
        // through id_lote_entrada. Carcass 101, banda 1 and tipo_peca 1 come from the label.
        comparaLinha(QStringLiteral("kelda_pcp.quarteio WHERE id_quarteio = %1").arg(idQuarteio),
                     {{"codigo_almoxarifado", 10}, {"id_endereco_almoxarifado", 101}, {"sequencial_produto", 3001},
                      {"id_carcaca_pesagem", 5101}, {"data_movimentacao", hoje}, {"peso", 55.8}, {"tara", 2.6},
                      {"usuario_criacao", usuario}, {"id_linha_producao", 1}, {"forma_pesagem", "Q"}, {"tipo_peca", 1},
                      {"id_lote_entrada_saida", nulo}, {"id_registro_abate", 101}, {"banda", 1}, {"origem", "Q"},
                      {"historico_estoque", nulo}, {"nome_terminal", "ESTACAO01"}, {"id_tabela_pcp", 1001},
                      {"id_lote_entrada", idLote}, {"id_lote_anterior", nulo}, {"data_estorno", nulo}});
        // Looked up from the address row instead of written as a number, so the expectation
        // follows the plant's data.
        const QVariant camara = b.valor(QStringLiteral("SELECT id_camara FROM kelda_mat.endereco_almoxarifado WHERE id_endereco_almoxarifado = 101"));
        // The lot repeats the net weight and product of the record, but its tara_total is 0.2
        // where the record's tara is 2.6. The validity is 30 days after the slaughter date, which
        // is today in this plant, so it equals today plus 30.
        comparaLinha(QStringLiteral("kelda_pcp.lote_entrada WHERE id_lote_entrada = %1").arg(idLote),
                     {{"numero_caixa", caixa}, {"data_producao", hoje}, {"sequencial_produto", 3001}, {"peso", 55.8},
                      {"tipo_movimento", 101}, {"especie_movimento", "PRD"}, {"data_validade", hoje.addDays(30)},
                      {"quantidade", 1}, {"tipo_embalagem", 1}, {"tara_total", 0.2}, {"reimpressao", 0}, {"producao", 1},
                      {"reprocessamento", 0}, {"tara_embalagem", st->sessao()->tara_embalagem}, {"tara_caixa", st->sessao()->tara_caixa},
                      {"id_idioma", 1}, {"data_impressa", hoje}, {"codigo_sif", "4321"}, {"codigo_almoxarifado", 10},
                      {"id_endereco_almoxarifado", 101}, {"id_camara", camara}, {"quarteio", 1}, {"id_lote_anterior", nulo},
                      {"data_abate", hoje}, {"id_item_recepcao_produto", nulo}, {"id_tabela_pcp", 1001}, {"corte_menor", 0},
                      {"quarteio_sem_corte_menor", 1}, {"id_gancheira", nulo}, {"quantidade_gancheira", nulo},
                      {"nome_terminal", "ESTACAO01"}, {"id_parametro_lote", 1}, {"id_linha_producao", 1},
                      {"id_item_tabela_pcp", 10011}, {"expedido", 0}, {"usuario_criacao", usuario}, {"data_criacao", hoje}});

        const QString data = hoje.toString(QStringLiteral("dd/MM/yyyy"));
        // The whole ZPL job, compared character for character. %1 stands for both the production
        // and the slaughter date, %2 for the validity and %3 for the box number in the bar code.
        // The three weights agree with each other: 58,400 gross less 2,600 tare is 55,800 net.
        const QString esperado =
            QStringLiteral("^XA\n^CI28\n^PW799\n^LL559\n^LH0,0\n^FO16,16^GB767,527,3^FS\n^FO32,30^A0N,30,30^FDFRIGORIFICO DEMONSTRACAO LTDA^FS\n"
                           "^FO560,30^A0N,24,24^FDSIF 4321^FS\n^FO32,66^GB735,0,2^FS\n^FO32,80^A0N,34,30^FD3001 - TRASEIRO SERROTE BOVINO RESFRIADO^FS\n"
                           "^FO32,124^A0N,24,24^FDPeça: Traseiro   Banda: A^FS\n^FO32,158^A0N,24,24^FDProdução: %1^FS\n"
                           "^FO400,158^A0N,24,24^FDValidade: %2^FS\n^FO32,192^A0N,24,24^FDAbate: %1^FS\n"
                           "^FO400,192^A0N,24,24^FDLinha: QUARTEIO LINHA 01^FS\n^FO32,230^A0N,24,24^FDTara: 2,600 kg^FS\n"
                           "^FO400,230^A0N,24,24^FDBruto: 58,400 kg^FS\n^FO32,266^A0N,56,50^FDLíquido: 55,800 kg^FS\n"
                           "^FO32,334^A0N,22,22^FDRastreabilidade: R0000000000101A1^FS\n^FO32,366^BY2,3,100^BCN,100,Y,N,N^FD%3^FS\n"
                           "^FO420,352^BQN,2,4^FDQA,R0000000000101A1^FS\n^FO640,370^XGR:LOGO.GRF,1,1^FS\n"
                           "^FO32,506^A0N,20,20^FDCONSERVAR RESFRIADO DE 0 °C A 7 °C^FS\n^FO600,400^XGR:MARCA.GRF,1,1^FS\n"
                           "^FO430,500^XGR:FRIO.GRF,1,1^FS\n^PQ1,0,1,Y\n^XZ\r\n")
                .arg(data, hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy")), caixa);
        // Waits for the first job after the base count. The bytes are read as UTF-8, the encoding
        // that ^CI28 selects in ZPL and that the accented words need.
        QCOMPARE(QString::fromUtf8(m_printer.waitJob(jobs + 1)), esperado);

        // The station is ready for the next piece: disarmed, the product kept, the piece on top of the grid
        // and the confirmation line left readable.
        QVERIFY(!st->btnConfirma->isEnabled());
        // The lamp, the button and the session flag are checked separately because they are
        // separate state that must all go back together.
        QVERIFY(!st->LedConfirma->ligado());
        QVERIFY(!st->sessao()->Nova_Pesagem);
        QCOMPARE(st->edtManualID->text(), QString());
        QCOMPARE(st->edtProduto->text(), QStringLiteral("3001"));
        // The grid's current record must be the new one. Its box number identifies it without
        // relying on the row's position.
        QCOMPARE(st->Q_PesagemQuarteio->fieldByName(QStringLiteral("NUMERO_CAIXA")).asString(), caixa);
        QCOMPARE(st->lblMensagem->caption(),
                 QStringLiteral("Etiqueta : R0000000000101A1. Banda: A - Traseiro. Peso Liquido: 55.80, Gravada com Sucesso"));
        // The label is produced by work that can outlast the press, so the test waits for the
        // running count to return to 0. The messages are compared again afterwards to catch one
        // raised late by that work.
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        QCOMPARE(msg.texts(), QStringList());

        // The scale is not read again before the next piece's label: lifted and put back, nothing lights.
        b.esvazia();
        b.envia(quadroBalanca(58.4, true));
        // Two stable frames of the same weight are enough to arm the station once a label is read,
        // as weightLimits() relies on. Here no new label was read, so the same pair must leave the
        // button disabled and the weight shown at 0.000.
        b.envia(quadroBalanca(58.4, true));
        QVERIFY(!st->btnConfirma->isEnabled());
        QCOMPARE(st->txtPesoBruto->text(), QStringLiteral("0.000"));
    }

    // Steps 2 to 7 each say what is wrong on one press; the later checks wait for them.
    void checksBeforeTheWriteInTheirOrder()
    {
        // Several faults are set up together so that a single press shows both that these checks
        // go on after a failure and the order in which they speak.
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int quarteios = b.conta(QStringLiteral("kelda_pcp.quarteio"));
        const qint64 ultimoQuarteio = b.valor(QStringLiteral("SELECT MAX(id_quarteio) FROM kelda_pcp.quarteio")).toLongLong();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        // The faults are introduced after the piece has armed the station, so the button is still
        // enabled for the press: a negative tare, no address and no product.
        st->edtTara->setValue(-1.5);
        st->cbxEnderecamento->setCurrentIndex(-1);
        st->edtProduto->clear();
        confirma();
        // The order of the list is part of the check. The tare appears in its message with two
        // decimals and a point, -1.50.
        QCOMPARE(msg.texts(), (QStringList{QStringLiteral("Valor Tara (-1.50) não pode ser menor que zero!"),
                                           QStringLiteral("Atenção! Informe o Endereçamento"),
                                           QStringLiteral("É necessário informar o Produto!")}));
        QCOMPARE(msg.classes(), (QStringList{QStringLiteral("TF_Mensagem"), QStringLiteral("TF_Mensagem"), QStringLiteral("TF_Mensagem")}));
        // Each message has its own font size, 12, 16 and 24 in the order shown, so a message built
        // with another one's settings is caught.
        QCOMPARE(msg.shown.at(0).fontSize, 12);
        QCOMPARE(msg.shown.at(1).fontSize, 16);
        QCOMPARE(msg.shown.at(2).fontSize, 24);
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
        // Re-armed all the same: the piece must be presented again.
        QVERIFY(!st->btnConfirma->isEnabled());
        QVERIFY(!st->sessao()->Nova_Pesagem);
        QCOMPARE(st->edtManualID->text(), QString());

        // No number was drawn for the refused press: the next piece takes the next id.
        msg.shown.clear();
        // Undoes the faults by hand, because the station keeps the tare and address fields between
        // pieces. The product needs no repair here.
        st->edtTara->setValue(0);
        st->cbxEnderecamento->setKeyValue(101);
        b.esvazia();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        // A sequence does not give back a number once drawn. Had the refused press taken one, the
        // highest id would now be two above the old maximum and not one.
        QCOMPARE(b.valor(QStringLiteral("SELECT MAX(id_quarteio) FROM kelda_pcp.quarteio")).toLongLong(), ultimoQuarteio + 1);
    }

    // Each row breaks one setting with one statement and lists the message and font size expected
    // for it.
    void checksOfTheLineAndParameters_data()
    {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QList<int>>("tamanhos");
        // The update has no WHERE clause, so no row of the order's history is left active,
        // whichever one the check looks at.
        QTest::newRow("order not active") << QStringLiteral("UPDATE kelda_pcp.historico_horas_tabela_pcp SET situacao = 'P'")
                                          << QStringList{QStringLiteral("Não é possível Realizar a Pesagem, pois a Ordem de Produção 1001, não esta Ativa!")}
                                          << QList<int>{12};
        QTest::newRow("no factory code") << QStringLiteral("UPDATE kelda_pcp.linha_producao SET codigo_fabrica = NULL")
                                         << QStringList{QStringLiteral("É Necessário Configurar o Código de Fábrica no Cadastro de Linha de Produção!")}
                                         << QList<int>{14};
        QTest::newRow("no entry movement") << QStringLiteral("UPDATE kelda_pcp.parametros SET tipo_mov_quarteio_entrada = NULL")
                                           << QStringList{QStringLiteral("Informe o Tipo de Movimento de Entrada do Quarteio no Cadastro de Parâmetros de Produção!!")}
                                           << QList<int>{12};
        QTest::newRow("no exit movement") << QStringLiteral("UPDATE kelda_pcp.parametros SET tipo_mov_quarteio_saida = NULL")
                                          << QStringList{QStringLiteral("Informe o Tipo de Movimento de Saída do Quarteio no Cadastro de Parâmetros de Produção!!")}
                                          << QList<int>{12};
        // This text ends in two exclamation marks. The label request words the same problem with
        // three, so the tests can tell which of the two checks spoke.
        QTest::newRow("no layout") << QStringLiteral("UPDATE kelda_pcp.parametros SET layout_quarteio = NULL")
                                   << QStringList{QStringLiteral("É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção!!")}
                                   << QList<int>{12};
        // Here the wording matches that of the label request, and the font size tells them apart:
        // 12 at the confirmation, 15 at the label request.
        QTest::newRow("layout inactive") << QStringLiteral("UPDATE kelda_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 1")
                                         << QStringList{QStringLiteral("O Layout (1) encontra-se inativo! Por favor, verifique!")} << QList<int>{12};
        QTest::newRow("address no longer active") << QStringLiteral("UPDATE kelda_mat.endereco_almoxarifado SET ativo = 0 WHERE id_endereco_almoxarifado = 101")
                                                  << QStringList{QStringLiteral("Endereço do Almoxarifado Inválido!!")} << QList<int>{12};
    }

    // What changed in the plant after the station was opened is found at the confirmation.
    void checksOfTheLineAndParameters()
    {
        QFETCH(QString, preparo);
        QFETCH(QStringList, mensagens);
        QFETCH(QList<int>, tamanhos);
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int quarteios = b.conta(QStringLiteral("kelda_pcp.quarteio"));
        // The piece is presented while the plant is still in order, and the empty message list
        // after it proves that the refusal comes from the confirmation and not from reading the
        // label.
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        QCOMPARE(msg.texts(), QStringList());
        // Applied only now, so the button is already enabled when the setting disappears.
        b.plant->exec(preparo);
        // The line and the parameters are read again as the list screen does.
        b.st->servicoParametros().releLinha();
        b.st->servicoParametros().releParametros();
        confirma();
        // The whole list is compared, so a second message following the expected one fails the
        // row.
        QCOMPARE(msg.texts(), mensagens);
        for (int i = 0; i < tamanhos.size(); ++i)
            QCOMPARE(msg.shown.at(i).fontSize, tamanhos.at(i));
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
        QVERIFY(!st->btnConfirma->isEnabled());
    }

    // Each row gives the changes to the plant, the tare, the gross weight and the expected
    // refusal. The checks work on gross less tare, so a row can reach a limit through either
    // number.
    void weightLimits_data()
    {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<double>("tara");
        QTest::addColumn<double>("bruto");
        QTest::addColumn<QString>("mensagem"); // empty: recorded
        // Removes the product's own limits so that those of the order's item decide alone. It ends
        // in a semicolon because the rows append a further UPDATE and the test splits the text
        // there.
        const QString semLimitesDoProduto =
            QStringLiteral("UPDATE kelda_ven.produto SET limite_peso_minimo = NULL, limite_peso_maximo = NULL WHERE sequencial_produto = 3001;");
        // The rows fill in the two limits with three decimals, so a wrong limit shows in the text
        // even when the refusal itself is right.
        const QString faixa = QStringLiteral("Peso Inválido!!") + CR + QStringLiteral("O peso deve estar entre %1 Kg e %2 Kg.");
        // A missing maximum counts as 0.000 once a minimum is set, so 58.4 kg lies above it and is
        // refused although it is well over the minimum of 20.
        QTest::newRow("minimum 20, no maximum: everything refused")
            << semLimitesDoProduto + QStringLiteral("UPDATE kelda_pcp.item_tabela_pcp SET limite_minimo_peso = 20, limite_maximo_peso = NULL WHERE id_item_tabela_pcp = 10011")
            << 0.0 << 58.4 << faixa.arg(QStringLiteral("20.000"), QStringLiteral("0.000"));
        const QString ate120 = semLimitesDoProduto + QStringLiteral("UPDATE kelda_pcp.item_tabela_pcp SET limite_minimo_peso = 20, limite_maximo_peso = 120 WHERE id_item_tabela_pcp = 10011");
        // The upper limit is inclusive: 120.0 against a maximum of 120 is recorded, and the next
        // row shows 120.001 refused.
        QTest::newRow("exactly the maximum") << ate120 << 0.0 << 120.0 << QString();
        QTest::newRow("a gram over the maximum") << ate120 << 0.0 << 120.001 << faixa.arg(QStringLiteral("20.000"), QStringLiteral("120.000"));
        // A minimum of 0 and a NULL maximum mean that the order has no limits, so the product's 60
        // to 80 apply and 58.4 is too light.
        QTest::newRow("the product's limits when the order has none")
            << QStringLiteral("UPDATE kelda_pcp.item_tabela_pcp SET limite_minimo_peso = 0, limite_maximo_peso = NULL WHERE id_item_tabela_pcp = 10011;"
                              "UPDATE kelda_ven.produto SET limite_peso_minimo = 60, limite_peso_maximo = 80 WHERE sequencial_produto = 3001")
            << 0.0 << 58.4 << faixa.arg(QStringLiteral("60.000"), QStringLiteral("80.000"));
        // 130 kg is far over the 90 kg limit of this product and is still recorded, which shows
        // that valida_peso = 0 switches the range check off.
        QTest::newRow("weight checks off") << QStringLiteral("UPDATE kelda_pcp.parametro_lote SET valida_peso = 0") << 0.0 << 130.0 << QString();
        // 100.001 - 2.6 is not 97.401 in binary: the net weight is the grams the screen shows.
        QTest::newRow("maximum reached through the tare")
            << semLimitesDoProduto + QStringLiteral("UPDATE kelda_pcp.item_tabela_pcp SET limite_minimo_peso = 20, limite_maximo_peso = 97.401 WHERE id_item_tabela_pcp = 10011")
            << 2.6 << 100.001 << QString();
        // The same 130 kg passes with the checks left on, because the stock-control version is no
        // longer 2.
        QTest::newRow("limits only under stock control 2")
            << QStringLiteral("UPDATE kelda.config_kelda SET versao_controle_estoque = 1") << 0.0 << 130.0 << QString();
        // The tare equals the gross weight, so the net is 0. That case has its own message,
        // without the range. The empty preparation runs no statement, because the split skips
        // empty parts.
        QTest::newRow("nothing net on the scale") << QString() << 58.4 << 58.4 << QStringLiteral("Peso Zerado(0)!") + CR + QStringLiteral("Peso Inválido!!");
    }

    void weightLimits()
    {
        QFETCH(QString, preparo);
        QFETCH(double, tara);
        QFETCH(double, bruto);
        QFETCH(QString, mensagem);
        Mensagens msg;
        // The steps of preparaPeca() are written out here so that the row's tare can be put in
        // between reading the label and the arrival of the weight.
        TF_QuarteioDetalhe *st = b.abreEstacao();
        // Read by the confirmation itself; the list screen refuses to open on another stock-control version.
        for (const QString &sql : preparo.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            b.plant->exec(sql);
        const int quarteios = b.conta(QStringLiteral("kelda_pcp.quarteio"));
        // The weighing may already be open, so the button is pressed only when it is not.
        if (!st->pesagemAberta())
            st->btnAbrirPesagem->click();
        st->ComDataPacketLeitorPacket(kPeca);
        // Set after the label is read, so that the row's tare is the one in force when the frames
        // arrive.
        st->edtTara->setValue(tara);
        st->sessao()->PesoMinimoNovaPesagem = 1;
        // The same stable weight is sent twice before the button is expected to light, which is
        // then waited for.
        b.envia(quadroBalanca(bruto, true));
        b.envia(quadroBalanca(bruto, true));
        QTRY_VERIFY(st->btnConfirma->isEnabled());
        confirma();
        if (mensagem.isEmpty()) {
            // Joined into one string so that a failure prints the full text of whatever was
            // refused.
            QCOMPARE(msg.texts().join(QLatin1Char('|')), QString());
            QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios + 1);
            // QCOMPARE on doubles allows for rounding, so the stored 97.401 matches the binary
            // result of 100.001 - 2.6. Reversed records are left out by the data_estorno
            // condition.
            QCOMPARE(b.valor(QStringLiteral("SELECT peso FROM kelda_pcp.quarteio WHERE id_registro_abate = 101 AND data_estorno IS NULL")).toDouble(),
                     bruto - tara);
            return;
        }
        QCOMPARE(msg.texts(), QStringList{mensagem});
        // Weight refusals use the TF_MensagemPadrao dialog with sound at size 24, unlike the
        // earlier checks, which show TF_Mensagem.
        QCOMPARE(msg.classes(), QStringList{QStringLiteral("TF_MensagemPadrao")});
        QCOMPARE(msg.shown.first().fontSize, 24);
        QVERIFY(msg.shown.first().sound);
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
    }

    // The values are pasted into the UPDATE as they stand, so the text one carries its own quotes
    // and NULL goes without them.
    void productWithoutLots_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::newRow("S") << QStringLiteral("'S'");
        QTest::newRow("none") << QStringLiteral("NULL");
    }

    // The record alone; the lot number is drawn all the same.
    void productWithoutLots()
    {
        QFETCH(QString, forma);
        b.plant->exec(QStringLiteral("UPDATE kelda_ven.produto SET forma_movimentacao = %1 WHERE sequencial_produto = 3001").arg(forma));
        // Turns off the stock label, so that this test deals with the record and the lot number
        // alone.
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.parametros SET imprime_etiq_estoque_quartos = 0"));
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int lotes = b.conta(QStringLiteral("kelda_pcp.lote_entrada"));
        const qint64 ultimoLote = b.valor(QStringLiteral("SELECT MAX(id_lote_entrada) FROM kelda_pcp.lote_entrada")).toLongLong();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.lote_entrada")), lotes);
        // The record is found by carcass, half and piece type, and its lot reference must be NULL,
        // in agreement with the unchanged lot count above.
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 101 AND banda = 1 AND tipo_peca = 1 AND id_lote_entrada IS NULL")), 1);

        // The next piece's lot shows the number this one drew.
        b.plant->exec(QStringLiteral("UPDATE kelda_ven.produto SET forma_movimentacao = 'M' WHERE sequencial_produto = 3001"));
        // The scale is emptied and another carcass presented, because the first piece is already
        // recorded and would be refused as read before.
        b.esvazia();
        st->edtProduto->clear(); // chosen again with its movement form re-read
        QVERIFY(b.preparaPeca(QStringLiteral("R0000000000102A1"), 58.4));
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        // The first piece drew the number after the old maximum without storing it, so the second
        // piece's lot is two above it. An increment of one would mean that no number had been
        // drawn.
        QCOMPARE(b.valor(QStringLiteral("SELECT id_lote_entrada FROM kelda_pcp.quarteio WHERE id_registro_abate = 102")).toLongLong(), ultimoLote + 2);
    }

    // Without the label process the carcass label is the box number, and no label is printed.
    void boxNumberWithoutTheLabelProcess()
    {
        // The setting is changed before the station is opened, so the station starts with it.
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.parametros SET imprime_etiq_estoque_quartos = 0"));
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int jobs = m_printer.jobCount();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        // The box number is the label read at the reader, where the label process would have given
        // eight digits and 007. The lot is reached through its record because its id is not known
        // here.
        QCOMPARE(b.valor(QStringLiteral("SELECT l.numero_caixa FROM kelda_pcp.lote_entrada l JOIN kelda_pcp.quarteio q ON q.id_lote_entrada = l.id_lote_entrada "
                                        "WHERE q.id_registro_abate = 101")).toString(),
                 kPeca);
        QCOMPARE(st->lblMensagem->caption(),
                 QStringLiteral("Etiqueta : R0000000000101A1. Banda: A - Traseiro. Peso Liquido: 55.80, Gravada com Sucesso"));
        // The absence of a label can only be shown by waiting: a stray job gets 300 ms to reach
        // the printer before the count is compared.
        QTest::qWait(300);
        QCOMPARE(m_printer.jobCount(), jobs);
        QCOMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
    }

    // The rows share one test body and vary the half, the piece, the slaughter date or the owner,
    // each with the stored values and the confirmation line expected.
    void piecesAsStored_data()
    {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<double>("bruto");
        QTest::addColumn<int>("banda");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("validade"); // shelf-life days of the proposed product
        QTest::addColumn<QString>("linha");
        QTest::addColumn<int>("abatidaHa");      // days since the carcass's slaughter
        QTest::addColumn<QString>("proprietario"); // the slaughter order's type and owner entity, when set
        QTest::addColumn<int>("almoxarifado");
        QTest::addColumn<int>("tipoNaGravacao"); // the piece type the write finds, when not the label's
        QTest::newRow("hindquarter A") << QStringLiteral("R0000000000101A1") << 58.4 << 1 << 1 << 30
                                       << QStringLiteral("Etiqueta : R0000000000101A1. Banda: A - Traseiro. Peso Liquido: 55.80, Gravada com Sucesso")
                                       << 0 << QString() << 10 << 0;
        // The net weight is left as %1, because it depends on the tare in force for this piece.
        // The test fills it in from the session.
        QTest::newRow("plate B") << QStringLiteral("R0000000000101B2") << 20.2 << 2 << 2 << -1
                                 << QStringLiteral("Etiqueta : R0000000000101B2. Banda: B - PA. Peso Liquido: %1, Gravada com Sucesso") << 0
                                 << QString() << 10 << 0;
        QTest::newRow("forequarter A") << QStringLiteral("R0000000000101A3") << 60.0 << 1 << 3 << -1
                                       << QStringLiteral("Etiqueta : R0000000000101A3. Banda: A - Dianteiro. Peso Liquido: %1, Gravada com Sucesso")
                                       << 0 << QString() << 10 << 0;
        // The plate's own code ("PA") leaves piece type 9 for the write.
        QTest::newRow("piece type 9") << QStringLiteral("R0000000000101A1") << 58.4 << 1 << 2 << 30
                                      << QStringLiteral("Etiqueta : R0000000000101A1. Banda: A - Traseiro Capote. Peso Liquido: 55.80, Gravada com Sucesso")
                                      << 0 << QString() << 10 << 9;
        // The validity counts from the slaughter and not from today: two days ago plus a shelf
        // life of 30 days is 28 days from now.
        QTest::newRow("slaughtered two days before") << QStringLiteral("R0000000000101A1") << 58.4 << 1 << 1 << 30
                                                     << QStringLiteral("Etiqueta : R0000000000101A1. Banda: A - Traseiro. Peso Liquido: 55.80, Gravada com Sucesso")
                                                     << 2 << QString() << 10 << 0;
        // Type 'T' together with owner entity 77 sends the piece to warehouse 20, the one related
        // to that entity. The next row keeps the owner but not the type, and the piece stays in
        // warehouse 10.
        QTest::newRow("slaughtered for its owner") << QStringLiteral("R0000000000101A1") << 58.4 << 1 << 1 << 30
                                                   << QStringLiteral("Etiqueta : R0000000000101A1. Banda: A - Traseiro. Peso Liquido: 55.80, Gravada com Sucesso")
                                                   << 0 << QStringLiteral("tipo_abate = 'T', id_entidade_proprietario = 77") << 20 << 0;
        QTest::newRow("an owner without the owner's slaughter") << QStringLiteral("R0000000000101A1") << 58.4 << 1 << 1 << 30
                                                                << QStringLiteral("Etiqueta : R0000000000101A1. Banda: A - Traseiro. Peso Liquido: 55.80, Gravada com Sucesso")
                                                                << 0 << QStringLiteral("id_entidade_proprietario = 77") << 10 << 0;
    }

    // Half and piece type as the label gave them, the validity from the slaughter date and the product's
    // shelf life, and the confirmation line naming the piece.
    void piecesAsStored()
    {
        QFETCH(QString, etiqueta);
        QFETCH(double, bruto);
        QFETCH(int, banda);
        QFETCH(int, tipo);
        QFETCH(QString, linha);
        QFETCH(int, abatidaHa);
        QFETCH(QString, proprietario);
        QFETCH(int, almoxarifado);
        QFETCH(int, tipoNaGravacao);
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.parametros SET imprime_etiq_estoque_quartos = 0"));
        const QDate abate = QDate::currentDate().addDays(-abatidaHa);
        // The carcass and the slaughter day the order takes.
        const QString dia = abate.toString(QStringLiteral("yyyy-MM-dd"));
        // Carcass and production order get the same day, so that the two agree when the label is
        // read.
        b.plant->exec(QStringLiteral("UPDATE kelda_pec.registro_abate SET data_abate = '%1 00:00:00' WHERE id_registro_abate = 101").arg(dia));
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.ordem_producao SET data_abate = '%1 00:00:00' WHERE id_ordem_producao = 1").arg(dia));
        // Inserted for every row, so that the rows expecting warehouse 10 show that 20 was
        // available and was not chosen.
        b.plant->exec(QStringLiteral("INSERT INTO kelda_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa, id_entidade_relacionada) "
                                     "VALUES (20, 'ALMOXARIFADO DO PROPRIETARIO', 1, 77)"));
        if (!proprietario.isEmpty())
            b.plant->exec(QStringLiteral("UPDATE kelda_pec.ordem_compra_gado SET %1 WHERE id_ordem_compra_gado = 1").arg(proprietario));
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        QVERIFY2(b.preparaPeca(etiqueta, bruto), qPrintable(msg.texts().join(QLatin1Char('|'))));
        // Net weight and shelf life are copied before the press, because the confirmation resets
        // the station for the next piece.
        const double liquido = st->sessao()->peso_liquido;
        const int dias = st->sessao()->dias_validade;
        Database *db = Session::find(QStringLiteral("Data_Base"));
        if (tipoNaGravacao != 0)
            db->beforeStatement = [st, tipoNaGravacao](const QString &sql) {
                // Swaps the piece type at the statement that mentions pcp_peso_min. Setting it
                // earlier would be undone when the confirmation reads the label again.
                if (sql.contains(QLatin1String("pcp_peso_min"))) // after the label is read again, before the write
                    st->sessao()->tipo_peca = tipoNaGravacao;
            };
        // A failing QtTest macro returns from the function at once, so the hook is removed by a
        // scope guard and not by a last line. The guard must have a name: an unnamed one would run
        // at the end of this statement.
        const auto solta = qScopeGuard([db] { db->beforeStatement = nullptr; });
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        const QString onde = QStringLiteral(" FROM kelda_pcp.quarteio q JOIN kelda_pcp.lote_entrada l ON l.id_lote_entrada = q.id_lote_entrada "
                                            "WHERE q.id_registro_abate = 101 AND q.data_estorno IS NULL");
        QCOMPARE(b.valor(QStringLiteral("SELECT q.banda") + onde).toInt(), banda);
        QCOMPARE(b.valor(QStringLiteral("SELECT q.tipo_peca") + onde).toInt(), tipo);
        // A shelf life below 1 adds nothing, so a product with -1 days gets the slaughter date
        // itself as its validity.
        QCOMPARE(dataDe(b.valor(QStringLiteral("SELECT l.data_validade") + onde)), abate.addDays(dias >= 1 ? dias : 0));
        QCOMPARE(b.valor(QStringLiteral("SELECT q.codigo_almoxarifado") + onde).toInt(), almoxarifado);
        QCOMPARE(b.valor(QStringLiteral("SELECT l.codigo_almoxarifado") + onde).toInt(), almoxarifado);
        // The text is filled in only when it holds the marker. The weight is formatted with two
        // decimals and a point, as on the screen.
        QCOMPARE(st->lblMensagem->caption(), linha.contains(QLatin1String("%1")) ? linha.arg(FormatFloat(QStringLiteral("0.00"), liquido)) : linha);
    }

    // Automatic weighing clicks once per piece however many stable frames follow.
    void automaticWeighingRecordsEachPieceOnce()
    {
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        st->btnAbrirPesagem->click();
        st->chkPesagemAuto->setChecked(true);
        st->ComDataPacketLeitorPacket(kPeca);
        for (int i = 0; i < 6; ++i)
            b.envia(quadroBalanca(58.4, true));
        // Waits for the first record and then for another 200 ms, so that a second automatic click
        // from the remaining frames would have time to show.
        QTRY_COMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 101 AND data_estorno IS NULL")), 1);
        QTest::qWait(200);
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 101 AND data_estorno IS NULL")), 1);
        QCOMPARE(msg.texts(), QStringList());

        // The next piece: its label read, the scale emptied and loaded again.
        st->ComDataPacketLeitorPacket(QStringLiteral("R0000000000101B1"));
        // The scale has to be seen empty between two pieces. Without that the frames of 57.0 kg
        // would look like the first piece still lying there.
        b.esvazia();
        for (int i = 0; i < 4; ++i)
            b.envia(quadroBalanca(57.0, true));
        // Both pieces belong to carcass 101, halves A and B, so the count goes from 1 to 2.
        QTRY_COMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 101 AND data_estorno IS NULL")), 2);
        QCOMPARE(msg.texts(), QStringList());
    }

    // The scale goes on sending while a message of the confirmation is open: a stable piece does not
    // confirm again from inside, and a piece that moves disables the confirmation meanwhile.
    void framesWhileAMessageIsOpen()
    {
        // Lowers the maximum below the 58.4 kg of the piece, which makes the weight check open the
        // message this test needs.
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.item_tabela_pcp SET limite_maximo_peso = 50 WHERE id_item_tabela_pcp = 10011"));
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        // Ticked only after the piece has been prepared, so that the confirmation under test is
        // the press made below and not an automatic one.
        st->chkPesagemAuto->setChecked(true);
        bool habilitado = false;
        bool desabilitado = false;
        // Runs while the dialog is open. The results are kept in variables and checked afterwards,
        // because a QVERIFY inside the lambda would return from the lambda only.
        msg.duranteDialogo = [&] {
            b.envia(quadroBalanca(58.4, true));
            b.envia(quadroBalanca(58.4, true));
            habilitado = st->btnConfirma->isEnabled();
            // The last argument marks the frame as not stable: the piece is moving, which must
            // disable the button even though a message is open.
            b.envia(quadroBalanca(30.0, false));
            desabilitado = !st->btnConfirma->isEnabled();
        };
        confirma();
        QCOMPARE(msg.shown.size(), 1);
        QVERIFY(msg.texts().first().startsWith(QStringLiteral("Peso Inválido!!")));
        QVERIFY(habilitado); // the automatic click it gave was not a second confirmation
        QVERIFY(desabilitado);
        // Gives a click left waiting in the event queue time to run after the dialog closes. A
        // second message would then raise the count.
        QTest::qWait(200);
        QCOMPARE(msg.shown.size(), 1);
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 101")), 0);
    }

    // The layout is found missing or inactive only when the label is asked for, inside the write: the piece
    // and its lot are committed before the operator is told, so another station is not held meanwhile.
    void labelRefusedOnceThePieceIsCommitted_data() { labelRequestRefusals_data(); }

    void labelRefusedOnceThePieceIsCommitted()
    {
        QFETCH(QString, preparo);
        QFETCH(QString, mensagem);
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int jobs = m_printer.jobCount();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        // Changed after the confirmation's own layout check, before its write.
        Database *db = Session::find(QStringLiteral("Data_Base"));
        bool mudou = false;
        // The flag lets the change happen once, at the first statement that mentions pcp_peso_min.
        // By then the confirmation's own layout check has passed and the write has not begun.
        db->beforeStatement = [&](const QString &sql) {
            if (mudou || !sql.contains(QLatin1String("pcp_peso_min")))
                return;
            mudou = true;
            b.plant->exec(preparo);
        };
        const auto solta = qScopeGuard([db] { db->beforeStatement = nullptr; });
        // Another station while the message is up: it sees the piece with its lot, and records its own.
        QSqlDatabase outra = b.plant->openAnother(QStringLiteral("outra_estacao"));
        // Both variables start with values that fail the comparisons below, so a dialog that did
        // not open, or a query that failed, cannot pass unnoticed.
        int vistos = -1;
        QString falhaDaOutra = QStringLiteral("did not run");
        // A second connection sees committed rows only, so finding the piece joined to its lot
        // proves the commit came first. Its own insert would fail if the station still held the
        // database for writing.
        msg.duranteDialogo = [&] {
            QSqlQuery q(outra);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.quarteio q JOIN kelda_pcp.lote_entrada l ON l.id_lote_entrada = q.id_lote_entrada "
                                      "WHERE q.id_registro_abate = 101"))
                && q.next())
                vistos = q.value(0).toInt();
            falhaDaOutra = q.exec(QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, origem) "
                                                 "VALUES (999001, 102, 1, 1, 'Q')"))
                               ? QString()
                               : q.lastError().text();
        };
        confirma();
        QVERIFY(mudou);
        QCOMPARE(msg.texts(), QStringList{mensagem});
        // Size 15 belongs to the label request. The confirmation's own layout check would have
        // shown 12.
        QCOMPARE(msg.shown.first().fontSize, 15);
        QCOMPARE(vistos, 1);
        QCOMPARE(falhaDaOutra, QString());
        QVERIFY(!db->inTransaction());
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 102")), 1);
        QCOMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        QTest::qWait(300);
        QCOMPARE(m_printer.jobCount(), jobs);
        QVERIFY(!st->btnConfirma->isEnabled());
        QVERIFY(!st->sessao()->Nova_Pesagem);
    }

    void automaticWeighingAfterARefusal_data()
    {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<bool>("semNumeroDeCaixa");
        QTest::addColumn<QString>("mensagem");
        // The plate, piece 2, of half 1 is recorded beforehand. With quarto_traseiro set on the
        // product, the hindquarter of that same half is then refused.
        QTest::newRow("hindquarter of a half whose plate is recorded")
            << QStringLiteral("UPDATE kelda_ven.produto SET quarto_traseiro = 1 WHERE sequencial_produto = 3001;"
                              "INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, sequencial_produto, origem) "
                              "VALUES (71001, 101, 1, 2, 3002, 'Q')")
            << false
            << QStringLiteral("Operação não permitida! Não é possivel produzir quarto traseiro dessa carcaça pois a etiqueta de P.A já foi baixada");
        // No change to the plant is needed here: the test makes the drawing of the number fail
        // through the statement hook.
        QTest::newRow("box number not drawn") << QString() << true << QStringLiteral("Sequence KELDA_PCP.SQ_NUMERO_CAIXA não existe!");
    }

    // A piece the confirmation gave up on is not confirmed again by every stable frame that follows: one
    // message, no box number used up, until the piece is lifted and put back.
    void automaticWeighingAfterARefusal()
    {
        QFETCH(QString, preparo);
        QFETCH(bool, semNumeroDeCaixa);
        QFETCH(QString, mensagem);
        for (const QString &sql : preparo.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            b.plant->exec(sql);
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int quarteios = b.conta(QStringLiteral("kelda_pcp.quarteio"));
        const QString proximaCaixa = QStringLiteral("SELECT nextval('kelda_pcp.sq_numero_caixa') FROM dual");
        // Asking for the next value uses one up, so this number is the test's own. The following
        // one must be exactly one higher if the station drew none.
        const qint64 caixa = b.valor(proximaCaixa).toLongLong();
        st->btnAbrirPesagem->click();
        st->chkPesagemAuto->setChecked(true);
        st->ComDataPacketLeitorPacket(kPeca);
        // The label itself is accepted in both rows, so the refusal counted below belongs to the
        // confirmation.
        QCOMPARE(msg.texts(), QStringList());
        Database *db = Session::find(QStringLiteral("Data_Base"));
        // The exception is thrown before the statement is run and stands for a sequence that
        // cannot be read. The match ignores case, so it covers nextval however the statement
        // writes it.
        if (semNumeroDeCaixa)
            db->beforeStatement = [](const QString &sql) {
                if (sql.contains(QLatin1String("nextval"), Qt::CaseInsensitive))
                    throw std::runtime_error("sequence gone");
            };
        const auto solta = qScopeGuard([db] { db->beforeStatement = nullptr; });
        b.esvazia();
        // Twenty stable frames would each be a chance to confirm again, and the single message
        // below shows that a refusal ends the matter until the scale has been emptied.
        for (int i = 0; i < 20; ++i)
            b.envia(quadroBalanca(58.4, true));
        QTest::qWait(200);
        QCOMPARE(msg.shown.size(), 1);
        QVERIFY2(msg.texts().first().contains(mensagem), qPrintable(msg.texts().first()));
        QVERIFY(!st->btnConfirma->isEnabled());
        QVERIFY(!st->LedConfirma->ligado());
        QVERIFY(!st->sessao()->Nova_Pesagem);
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
        db->beforeStatement = nullptr;
        if (!semNumeroDeCaixa) {
            // One above the number drawn at the start, so the refused piece used up no box number.
            QCOMPARE(b.valor(proximaCaixa).toLongLong(), caixa + 1);
            // The label stays read: lifted and put back, the piece is offered once more.
            QCOMPARE(st->edtManualID->text(), kPeca);
            b.esvazia();
            for (int i = 0; i < 5; ++i)
                b.envia(quadroBalanca(58.4, true));
            QTest::qWait(200);
            // Emptying the scale offers the piece again. The plate is still recorded, so the
            // result is one more refusal and not a record.
            QCOMPARE(msg.shown.size(), 2);
        }
    }

    // While a reversal is open nothing is recorded and the station is not re-armed (no confirmation sound).
    void nothingRecordedDuringAReversal()
    {
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        const int quarteios = b.conta(QStringLiteral("kelda_pcp.quarteio"));
        // The beep counter covers the whole process, so its value before the press is the base for
        // showing that no sound was added.
        const quint64 bipes = SystemBeepCount();
        // Set directly on the session after the piece has armed the station, so that the button
        // can still be pressed. It is reset before the checks so that the bench closes in its
        // normal state.
        st->sessao()->Estorno = true;
        confirma();
        st->sessao()->Estorno = false;
        QCOMPARE(msg.texts(), QStringList());
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
        QCOMPARE(SystemBeepCount(), bipes);
    }

    // An order of 0 opens the station without a production order, while 1001 is the plant's order
    // used by the other tests.
    void refusalsThatSendTheOperatorBack_data()
    {
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("tamanho");
        QTest::newRow("no label read") << 1001 << QStringLiteral("É necessário informar o Código de Barras!") << 24;
        QTest::newRow("no active order") << 0 << QStringLiteral("Não existe Ordem de Produção de Tendal ativa!") << 12;
    }

    // The first refusal of the press, nothing written and the label field cleared; a missing label leaves
    // that field focused for the next read also when the reader is not a keyboard (manual reading off).
    void refusalsThatSendTheOperatorBack()
    {
        QFETCH(int, ordem);
        QFETCH(QString, mensagem);
        QFETCH(int, tamanho);
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao(ordem);
        const int quarteios = b.conta(QStringLiteral("kelda_pcp.quarteio"));
        if (ordem == 0) {
            // Opening without an order may already have produced messages, and the test looks at
            // the first one, so the list is emptied before the press.
            msg.shown.clear();
            // The handler is called directly because click() has no effect on a disabled button,
            // and no piece was presented here to enable it.
            st->btnConfirmaClick();
        } else {
            QVERIFY(b.preparaPeca(kPeca, 58.4));
            st->chkManual->setChecked(false);
            st->chkManualClick();
            // Moves the focus away first, so that finding it in the label field afterwards shows
            // that the confirmation put it there.
            st->cbxEnderecamento->setFocus();
            st->edtManualID->clear();
            confirma();
            QTRY_VERIFY(st->edtManualID->hasFocus());
        }
        QVERIFY(!msg.shown.isEmpty());
        // Only the first message is compared, since the press may go on to report further
        // problems.
        QCOMPARE(msg.texts().first(), mensagem);
        QCOMPARE(msg.shown.first().fontSize, tamanho);
        QCOMPARE(st->edtManualID->text(), QString());
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
    }

    void labelByLineAndProduct_data()
    {
        QTest::addColumn<int>("linha");   // imprime_etiq_estoque_quartos
        QTest::addColumn<int>("produto"); // imprime_etiqueta_quarteio
        QTest::addColumn<bool>("impressa");
        // With 1 the line prints for every quarter and the product's setting is ignored, with 2
        // the product decides, and with 0 nothing is printed even if the product asks for it.
        QTest::newRow("every quarter") << 1 << 0 << true;
        QTest::newRow("products that ask: this one does") << 2 << 1 << true;
        QTest::newRow("products that ask: this one does not") << 2 << 0 << false;
        QTest::newRow("no stock labels") << 0 << 1 << false;
    }

    void labelByLineAndProduct()
    {
        QFETCH(int, linha);
        QFETCH(int, produto);
        QFETCH(bool, impressa);
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.parametros SET imprime_etiq_estoque_quartos = %1").arg(linha));
        b.plant->exec(QStringLiteral("UPDATE kelda_ven.produto SET imprime_etiqueta_quarteio = %1 WHERE sequencial_produto = 3001").arg(produto));
        Mensagens msg;
        b.abreEstacao();
        const int jobs = m_printer.jobCount();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        // Record and lot are expected in every row: the settings decide about the label and not
        // about what is stored.
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio q JOIN kelda_pcp.lote_entrada l ON l.id_lote_entrada = q.id_lote_entrada "
                                        "WHERE q.id_registro_abate = 101")),
                 1);
        if (impressa)
            QVERIFY(!m_printer.waitJob(jobs + 1).isEmpty());
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        // A missing label needs the 300 ms of waiting to be believed. When one was expected,
        // waitJob() has already seen it arrive.
        QTest::qWait(impressa ? 0 : 300);
        QCOMPARE(m_printer.jobCount(), jobs + (impressa ? 1 : 0));
        QCOMPARE(msg.texts(), QStringList());
    }

    // With the scale on a serial port, what it sent while the piece was written is dropped before the label
    // is asked for: the next weight read is one the scale sends afterwards.
    void scaleInputDroppedBeforeTheLabel()
    {
        PseudoTerminal balanca(PseudoTerminal::Plain);
        QVERIFY(balanca.isOpen());
        {
            // The plant names the port COM7; this machine's settings map it to the pseudo-terminal.
            QSettings ini(qEnvironmentVariable("QUARTEIO_SETTINGS"), QSettings::IniFormat);
            // The braces end the QSettings object here, and its destructor writes the file, so the
            // mapping is on disk before the station opens its port.
            ini.setValue(QStringLiteral("devices/COM7"), balanca.slavePath());
        }
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET comunicacao = 'S', porta = 'COM7'"));
        b.plant->exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET porta = 'COM7'"));
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        QVERIFY(st->dispositivoBalanca->aberta());
        const int porta = int(st->dispositivoBalanca->porta()->handle());
        // FIONREAD gives the number of bytes waiting in the kernel for this descriptor. A failed
        // call gives -1, which cannot be mistaken for the empty port expected at the end.
        auto pendente = [porta] {
            int n = 0;
            return ::ioctl(porta, FIONREAD, &n) == 0 ? n : -1;
        };
        auto envia = [&balanca](double kg) { return balanca.writeAll(quadroBalanca(kg, true)); };
        st->btnAbrirPesagem->click();
        st->ComDataPacketLeitorPacket(kPeca);
        // An empty scale first and then the load, as for a real piece. qWait() lets events run in
        // between, so the port reads each frame before the next is sent.
        for (double kg : {0.0, 0.0, 58.4, 58.4}) {
            QVERIFY(envia(kg));
            QTest::qWait(60);
        }
        QTRY_VERIFY(st->btnConfirma->isEnabled());

        Database *db = Session::find(QStringLiteral("Data_Base"));
        bool enviou = false;
        int naPorta = 0;
        // Fires once, at the insert of the lot, and plays the scale sending two more frames while
        // the station is busy writing.
        db->beforeStatement = [&](const QString &sql) {
            if (enviou || !sql.contains(QLatin1String("insert into kelda_pcp.lote_entrada")))
                return;
            enviou = envia(58.4) && envia(58.4);
            // In the port, unread while the station is busy (no events are handled here).
            for (int i = 0; i < 500 && naPorta <= 0; ++i) {
                // The bytes need a moment to cross the pseudo-terminal. Up to 500 tries of 2 ms
                // allow about one second, and naPorta keeps the amount seen as proof that there
                // was something to drop.
                naPorta = pendente();
                if (naPorta <= 0)
                    QThread::msleep(2);
            }
        };
        const auto solta = qScopeGuard([db] { db->beforeStatement = nullptr; });
        confirma();
        QVERIFY(enviou);
        QVERIFY(naPorta > 0);
        QCOMPARE(msg.texts(), QStringList());
        // The input can wait in two places, the kernel's buffer checked here and the buffer of
        // QSerialPort checked next. Both have to be empty, or an old weight could be read for the
        // next piece.
        QCOMPARE(pendente(), 0);
        QCOMPARE(st->dispositivoBalanca->porta()->bytesAvailable(), 0);
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 101")), 1);
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        // The pseudo-terminal is a local object and is gone before cleanup() runs, so the station
        // closes its port while the other end still exists.
        st->close();
    }

    // A write the database refuses: rolled back whole, its message worded, no label, the product cleared,
    // and the next piece recorded once the cause is gone.
    void writeFailureIsRolledBack()
    {
        QFETCH_GLOBAL(int, engine);
        const bool sqlite = TestPlant::Engine(engine) == TestPlant::Engine::SQLite;
        if (sqlite) {
            // In SQLite the schema goes on the trigger's name and the table is written without
            // one. PostgreSQL has it the other way round and also needs a function for the trigger
            // to call, hence two sets of statements.
            b.plant->exec(QStringLiteral("CREATE TRIGGER kelda_pcp.recusa_lote BEFORE INSERT ON lote_entrada "
                                         "BEGIN SELECT RAISE(ABORT, 'lote recusado pela fábrica'); END"));
        } else {
            b.plant->ownerExec(QStringLiteral("CREATE FUNCTION kelda_pcp.recusa_lote() RETURNS trigger LANGUAGE plpgsql AS "
                                         "$$ BEGIN RAISE EXCEPTION 'lote recusado pela fábrica'; END $$"));
            b.plant->ownerExec(QStringLiteral("CREATE TRIGGER recusa_lote BEFORE INSERT ON kelda_pcp.lote_entrada "
                                         "FOR EACH ROW EXECUTE FUNCTION kelda_pcp.recusa_lote()"));
        }
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int jobs = m_printer.jobCount();
        const int quarteios = b.conta(QStringLiteral("kelda_pcp.quarteio"));
        QVERIFY2(b.preparaPeca(kPeca, 58.4), qPrintable(msg.texts().join(QLatin1Char('|'))));
        confirma();
        QCOMPARE(msg.shown.size(), 1);
        // The database wraps the text in its own wording, which differs between the engines, so
        // only the part raised by the trigger is looked for.
        QVERIFY2(msg.texts().first().contains(QStringLiteral("lote recusado pela fábrica")), qPrintable(msg.texts().first()));
        QCOMPARE(msg.classes(), QStringList{QStringLiteral("TF_MensagemPadrao")});
        QCOMPARE(msg.shown.first().fontSize, 12);
        QVERIFY(msg.shown.first().sound);
        // The lot is what the trigger refuses, and the record must be missing as well: the two are
        // written together or not at all.
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
        QVERIFY(!Session::find(QStringLiteral("Data_Base"))->inTransaction());
        // After a failed write the product is cleared, whereas a successful one keeps 3001 on the
        // screen. The confirmation line stays empty because nothing was recorded.
        QCOMPARE(st->edtProduto->text(), QString());
        QCOMPARE(st->lblMensagem->caption(), QString());
        QTest::qWait(300);
        QCOMPARE(m_printer.jobCount(), jobs);

        // Dropping the trigger is enough to let inserts through again. On PostgreSQL the function
        // it called stays behind unused.
        b.plant->ownerExec(sqlite ? QStringLiteral("DROP TRIGGER kelda_pcp.recusa_lote") : QStringLiteral("DROP TRIGGER recusa_lote ON kelda_pcp.lote_entrada"));
        msg.shown.clear();
        b.esvazia();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio")), quarteios + 1);
        QVERIFY(!m_printer.waitJob(jobs + 1).isEmpty());
    }

    // A piece another station recorded meanwhile: the database's rule refuses the second record, worded
    // for the operator, and the station goes on.
    void pieceRecordedElsewhereMeanwhile()
    {
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        // The other station's record arrives after this station's checks of the label and before its write.
        Database *db = Session::find(QStringLiteral("Data_Base"));
        bool gravou = false;
        // Plays the other station at the statement that mentions pcp_peso_min, storing the same
        // carcass, half and piece. The flag keeps a later statement of that kind from inserting it
        // twice.
        db->beforeStatement = [&](const QString &sql) {
            if (gravou || !sql.contains(QLatin1String("pcp_peso_min")))
                return;
            gravou = true;
            QSqlDatabase outra = b.plant->openAnother(QStringLiteral("outra_estacao"));
            QSqlQuery q(outra);
            QVERIFY(q.exec(QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, origem) "
                                          "VALUES (999001, 101, 1, 1, 'Q')")));
        };
        const auto solta = qScopeGuard([db] { db->beforeStatement = nullptr; });
        const int lotes = b.conta(QStringLiteral("kelda_pcp.lote_entrada"));
        confirma();
        QVERIFY(gravou);
        QCOMPARE(msg.texts(), QStringList{QStringLiteral("Esta Etiqueta já foi lida!")});
        // The one record is that of the other station. The unchanged lot count next to it shows
        // that the lot of the refused write was rolled back too.
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 101")), 1);
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.lote_entrada")), lotes);
        QVERIFY(!db->inTransaction());
        // Usable: the next carcass is recorded.
        msg.shown.clear();
        b.esvazia();
        QVERIFY(b.preparaPeca(QStringLiteral("R0000000000102A1"), 58.4));
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE id_registro_abate = 102")), 1);
    }

    // The server ends the station's connection in the middle of a confirmation: the write is gone whole,
    // the operator is told, and the next piece is recorded without restarting the station.
    void connectionCutInTheMiddleOfTheWrite()
    {
        QFETCH_GLOBAL(int, engine);
        if (TestPlant::Engine(engine) != TestPlant::Engine::PostgreSQL)
            QSKIP("An embedded plant has no server to end its connection.");
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int quarteios = b.conta(QStringLiteral("kelda_pcp.quarteio"));
        const int lotes = b.conta(QStringLiteral("kelda_pcp.lote_entrada"));
        // Identifies the server process behind the plant's connection, which is the one to be
        // ended. A second connection is opened for that, because it has to survive the cut.
        const qint64 pid = b.valor(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QSqlDatabase admin = b.plant->openAnother(QStringLiteral("administrador"));
        Database *db = Session::find(QStringLiteral("Data_Base"));
        bool cortou = false;
        // Strikes at the insert of the lot, when the transaction is already under way, so that
        // there is something to undo.
        db->beforeStatement = [&](const QString &sql) {
            if (cortou || !sql.contains(QLatin1String("insert into kelda_pcp.lote_entrada")))
                return;
            cortou = true;
            QSqlQuery q(admin);
            // The call only sends a signal to the server process. The loop after it waits until
            // the process has left pg_stat_activity, at most 200 times 10 ms, so that the insert
            // really meets a dead connection.
            q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
            for (int i = 0; i < 200; ++i) {
                q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(pid));
                if (q.next() && q.value(0).toInt() == 0)
                    break;
                QThread::msleep(10);
            }
        };
        const auto solta = qScopeGuard([db] { db->beforeStatement = nullptr; });
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        confirma();
        QVERIFY(cortou);
        // The text comes from the driver and is not compared. One message, its dialog class and
        // its sound are what the operator is promised.
        QCOMPARE(msg.shown.size(), 1);
        QCOMPARE(msg.classes(), QStringList{QStringLiteral("TF_MensagemPadrao")});
        QVERIFY(msg.shown.first().sound);
        QVERIFY(!db->inTransaction());
        QCOMPARE(st->edtProduto->text(), QString());

        // The counts are read through the administrator's connection, which the cut did not touch,
        // so they do not depend on the station having reconnected.
        QSqlQuery q(admin);
        QVERIFY(q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM kelda_pcp.quarteio), (SELECT COUNT(*) FROM kelda_pcp.lote_entrada)")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), quarteios);
        QCOMPARE(q.value(1).toInt(), lotes);

        msg.shown.clear();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.quarteio q JOIN kelda_pcp.lote_entrada l ON l.id_lote_entrada = q.id_lote_entrada "
                                      "WHERE q.id_registro_abate = 101")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // The label request: the layout re-read for every label, a missing or inactive one said with three
    // exclamation marks or the layout's number, and nothing printed then.
    void labelRequestRefusals_data()
    {
        // These rows also serve labelRefusedOnceThePieceIsCommitted(), where the same changes
        // arrive in the middle of a write.
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no layout") << QStringLiteral("UPDATE kelda_pcp.parametros SET layout_quarteio = NULL")
                                   << QStringLiteral("É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção!!!");
        QTest::newRow("inactive") << QStringLiteral("UPDATE kelda_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 1")
                                  << QStringLiteral("O Layout (1) encontra-se inativo! Por favor, verifique!");
    }

    void labelRequestRefusals()
    {
        QFETCH(QString, preparo);
        QFETCH(QString, mensagem);
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int jobs = m_printer.jobCount();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        b.plant->exec(preparo);
        // Asks for the label directly, without a confirmation, so that the refusal tested is the
        // one made by the request itself.
        st->Imprime_Etiquetas(1, 1, 0, 0);
        QCOMPARE(msg.texts(), QStringList{mensagem});
        QCOMPARE(msg.classes(), QStringList{QStringLiteral("TF_Mensagem")});
        QCOMPARE(msg.shown.first().fontSize, 15);
        QCOMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        QTest::qWait(300);
        QCOMPARE(m_printer.jobCount(), jobs);
    }

    // A second copy names the box of the grid's row with its flag and reason; a first label relies on the
    // lot alone.
    void secondCopyOfTheGridsRow()
    {
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        confirma();
        // The first label has to be finished before the base count is taken, or its job could be
        // mistaken for the copy.
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        const int jobs = m_printer.jobCount();
        const QString caixa = st->Q_PesagemQuarteio->fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();
        // The lot id is read as a floating-point number, the form in which it is then handed to
        // Imprime_Etiquetas().
        const double lote = st->Q_PesagemQuarteio->fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        st->Imprime_Etiquetas(lote, 1, 1, 1);
        const QByteArray copia = m_printer.waitJob(jobs + 1);
        // In ZPL, ^FD opens a field's data and ^FS closes it, so the box number must fill a whole
        // field and not merely occur inside a longer one.
        QVERIFY(copia.contains("^FD" + caixa.toLatin1() + "^FS"));
        QTRY_COMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        // The lot itself keeps the mark that a second copy was made, which the printed label alone
        // would not prove.
        QCOMPARE(b.valor(QStringLiteral("SELECT segunda_via FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %1").arg(lote)).toInt(), 1);
        QCOMPARE(msg.texts(), QStringList());
    }

    // A layout that exists without a language and one that does not exist at all both give 0, so
    // the caller cannot tell them apart by this result.
    void languageOfALayout_data()
    {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<double>("layout");
        QTest::addColumn<double>("idioma");
        QTest::newRow("with its language") << QString() << 1.0 << 1.0;
        QTest::newRow("without") << QStringLiteral("UPDATE kelda_ven.layout_exp SET id_idioma = NULL WHERE id_layout_exp = 1") << 1.0 << 0.0;
        QTest::newRow("no such layout") << QString() << 999.0 << 0.0;
    }

    // A layout without a language gives 0, which the lot stores as no language.
    void languageOfALayout()
    {
        QFETCH(QString, preparo);
        QFETCH(double, layout);
        QFETCH(double, idioma);
        if (!preparo.isEmpty())
            b.plant->exec(preparo);
        // Called on the class, since it needs no open station: this comparison runs before one is
        // opened.
        QCOMPARE(TF_QuarteioDetalhe::IdiomaLayout(layout), idioma);
        // Only the row of layout 1 without a language goes on to record a piece. The other rows
        // are settled by the comparison above.
        if (idioma != 0 || layout != 1)
            return;
        Mensagens msg;
        b.abreEstacao();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        // The 0 must not reach the table as a language id: the column has to be NULL.
        QVERIFY(b.valor(QStringLiteral("SELECT l.id_idioma FROM kelda_pcp.lote_entrada l JOIN kelda_pcp.quarteio q ON q.id_lote_entrada = l.id_lote_entrada "
                                       "WHERE q.id_registro_abate = 101")).isNull());
    }
};

// Supplies main() with the application object the widgets need. The .moc file is included after it
// because a class with Q_OBJECT declared in a .cpp file gets its generated code that way.
QTEST_MAIN(TstConfirmation)
#include "tst_confirmation.moc"
