// The weighing station on the demo plant: its start-up and messages, keys, opening and closing of the
// weighing, the scale over TCP and over a pseudo-terminal with the arming cycle, the reader's routing,
// the carcass label checks, the product with its tare, the address checks and the plan limit.
#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "DateEdit.h"
#include "ExceptionHook.h"
#include "HabilitaControles.h"
#include "ModalRecorder.h"
#include "NumEdit.h"
#include "Panel.h"
#include "PseudoTerminal.h"
#include "Query.h"
#include "ReaderDevice.h"
#include "ScaleDevice.h"
#include "ScaleFrame.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"
#include "U_Quarteio.h"
#include "U_QuarteioDetalhe.h"
#include "EtiquetaCarcaca.h"
#include "U_QuarteioDetalheConsultas.h"
#include "U_QuarteioImpressora.h"
#include "MediaPlayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QtTest>

#include <limits>


namespace {

// The shared recorder, answering every window with OK and noting whether a message plays the error sound:
// the station's panel and line messages always do, a standard message when it says so.
class Mensagens : public ModalRecorder
{
public:
    // The inspector gets the dialog together with its record, so the sound flag lands in the same
    // ShownDialog entry a test later reads as msg.shown.first().sound. A dialog of neither class,
    // such as a plain QMessageBox, keeps the flag as the recorder set it, which the negative-tare
    // rows expect to be false.
    Mensagens()
        : ModalRecorder(QDialog::Accepted)
    {
        setInspector([](QDialog *d, ShownDialog &s) {
            if (qobject_cast<TF_Mensagem *>(d))
                s.sound = true;
            else if (auto *p = qobject_cast<TF_MensagemPadrao *>(d))
                s.sound = p->DisparaSomErro;
        });
    }
};

// A short name for the frame builder: quadro(55.2, true) gives the bytes of a stable 55.2 and
// quadro(40.0, false) those of an unstable 40.
constexpr auto quadro = scaleFrame;

// Expected messages are compared whole, so each carriage return in them has to stand exactly where
// the station writes one, a leading one included.
const QString CR = QString(QChar(13));

// A short silent WAV file.
void escreveWav(const QString &path)
{
    QFile f(path);
    // A failed open leaves no file and reports nothing here; the caller has to check the result by
    // other means.
    if (!f.open(QIODevice::WriteOnly))
        return;
    // 800 zero bytes are 400 samples of 16 bits, which at 8000 samples a second makes 50 ms of
    // silence.
    const QByteArray data(800, '\0');
    QDataStream s(&f);
    // QDataStream writes big-endian unless told otherwise, and the numbers of a RIFF file are
    // little-endian.
    s.setByteOrder(QDataStream::LittleEndian);
    // The four-letter tags go straight to the file because the stream would put a length before a
    // C string. The stream keeps no buffer of its own, so the two ways of writing stay in order.
    f.write("RIFF");
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of the format chunk and 8
    // of the data header make 36, and with the 800 bytes of samples 836.
    s << quint32(36 + data.size());
    f.write("WAVEfmt ");
    // The format chunk is 16 bytes long: PCM, one channel, 8000 samples a second, 16000 bytes a
    // second (8000 x 2), 2 bytes a sample frame, 16 bits a sample. A change to one of these
    // numbers has to be carried into the others.
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    f.write("data");
    s << quint32(data.size());
    f.write(data);
}

} // namespace

// Each test row gets a fresh plant, data module and TCP server from init() and loses them in
// cleanup(). The station is not opened there: a test first changes the plant as it needs and then
// calls abreEstacao(), because the start-up reads its settings from the database. Changes made
// after that call reach the station only through queries it runs later, and many tests rely on
// exactly that to alter a carcass between its reading and its confirmation.
class TstStation : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlant> m_plant;
    // Members are destroyed in reverse order of declaration, so the windows go before the data
    // module and the data module before the plant whose connection it uses. Keep that order when
    // adding a member.
    std::unique_ptr<TDataModule_Library> m_dm;
    std::unique_ptr<TF_Quarteio> m_lista;
    std::unique_ptr<TF_QuarteioDetalhe> m_st;
    std::unique_ptr<QTcpServer> m_servidor;
    // The socket belongs to the server that accepted it. The QPointer turns null when the socket
    // is deleted, and it stays null when the station never connected, which is what the checks of
    // m_balanca test.
    QPointer<QTcpSocket> m_balanca;

    // Runs on the plant's connection, the one init() attaches to the data module, so a row written
    // here is in the same session the station reads from.
    void exec(const QString &sql) { m_plant->exec(sql); }

    // The list screen on line 1 with today's order, as the station reads it.
    void abreLista()
    {
        // The list has to exist before the station is built, because the station takes its order
        // from it.
        m_lista = std::make_unique<TF_Quarteio>();
        // The global pointer does not own the list; m_lista does, and cleanup() destroys it after
        // the station.
        F_Quarteio = m_lista.get(); // as the module holds it
        m_lista->show();
        // Set after show(), so these values stand over whatever the showing of the list put there.
        m_lista->id_tabela_pcp = 1001;
        m_lista->ativa = true;
        // Looked up from order 1001 instead of written as a number, so it agrees with whatever id
        // the demo plant gave the family.
        m_lista->id_familia = m_plant->scalar(QStringLiteral("SELECT id_familia FROM kelda_pcp.tabela_pcp WHERE id_tabela_pcp = 1001")).toInt();
        m_lista->codigo_familia = QStringLiteral("QB");
        m_lista->descricao_familia = QStringLiteral("QUARTEIO BOVINO");
    }

    // The station of line 1 shown, its scale a local TCP server.
    TF_QuarteioDetalhe *abreEstacao()
    {
        // The scale's port is already in the database, written by init(), so the station connects
        // to m_servidor during its own start-up. The returned pointer is borrowed: m_st keeps the
        // station until cleanup() or until the test resets it.
        abreLista();
        m_st = std::make_unique<TF_QuarteioDetalhe>();
        m_st->show();
        m_st->activateWindow();
        // Not every test needs the focus; those that do check it themselves.
        (void)QTest::qWaitForWindowActive(m_st.get());
        // The connection may already have been accepted while the window wait ran the event loop,
        // so the pending ones are looked at first; waiting for a further one would then use up the
        // two seconds for nothing. If none comes, m_balanca stays null and this is no failure
        // here, as a station set to a serial scale has nothing to connect.
        if (m_servidor->hasPendingConnections() || m_servidor->waitForNewConnection(2000))
            m_balanca = m_servidor->nextPendingConnection();
        return m_st.get();
    }

    void envia(const QByteArray &f)
    {
        // A failing QVERIFY leaves this helper and not the test that called it: the test is marked
        // as failed but goes on to its next line.
        QVERIFY(m_balanca);
        // Both ends of the connection live in this thread, so the station can read the bytes only
        // while the event loop runs; the wait below provides that.
        m_balanca->write(f);
        m_balanca->flush();
        // One frame per arrival: wait for it to be taken before the next is sent.
        QTest::qWait(60);
    }

    // Opens the weighing and reads the label through the reader, answering any message.
    void abrePesagemELe(const QString &etiqueta)
    {
        // The button toggles, so it is clicked only when the weighing is closed; a second click
        // would close it again and the label would be read into a closed station.
        if (!m_st->pesagemAberta())
            m_st->btnAbrirPesagem->click();
        // The code goes straight to the handler of the reader's packets, so no reader device is
        // needed. The checks of the label, the proposed product and its tare all run before this
        // call returns.
        m_st->ComDataPacketLeitorPacket(etiqueta);
    }

private slots:
    // Every test of the station runs on each engine.
    void initTestCase_data() { QUARTEIO_ENGINE_ROWS(); }

    // Runs once for the whole class and fixes what would otherwise differ between machines.
    void initTestCase()
    {
        // Points at a file that does not exist, so no settings of the machine running the tests
        // are picked up. Tests that need settings write their own file, change this variable and
        // put the same path back.
        qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
        // Fixes the default locale for the process, so anything formatted through it reads the
        // same on every machine.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The station keeps its printer port in a file of the current directory, so a station
        // closed by cleanup() writes into the temporary directory and not into the source tree.
        QDir::setCurrent(QDir::tempPath());
    }

    // The order matters: the plant first, then the data module attached to it, then the server,
    // whose port is known only once it listens and is then written into the plant.
    void init()
    {
        qputenv("ClientName", "ESTACAO01");
        // The engine comes from the rows of initTestCase_data(), so each test function, and each
        // data row of it, runs once for each engine.
        QFETCH_GLOBAL(int, engine);
        // A plant built anew for each row means that the rows a test inserts or deletes cannot
        // reach the next one, and fixed ids such as 71001 can be used again in several tests.
        m_plant = std::make_unique<TestPlant>(TestPlant::Engine(engine), TestPlant::Seed::Demo);
        QVERIFY(m_plant->isAvailable());
        m_dm = std::make_unique<TDataModule_Library>();
        m_dm->Database1->setParams({QStringLiteral("USER NAME=demo")});
        // The data module works on the plant's own connection instead of opening one, so it sees
        // what exec() writes without a second session in between.
        m_dm->Database1->attach(m_plant->connection());
        m_dm->SetEmpresa(1);
        m_servidor = std::make_unique<QTcpServer>();
        // Port 0 lets the system choose a free port, so runs side by side do not compete for a
        // fixed number.
        QVERIFY(m_servidor->listen(QHostAddress::LocalHost, 0));
        // There is no WHERE on purpose of use: whichever scale item the station picks, its port
        // leads to the test's server.
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET ip_porta = %1").arg(m_servidor->serverPort()));
    }

    // Takes down what init() and the test built, users before what they use. It also runs after a
    // failed test, so each step has to accept an object that was never created or is already gone.
    void cleanup()
    {
        // The handler is cleared first, so it cannot be called while the objects it may refer to
        // are being destroyed.
        ExceptionHook::clearHandler();
        // Closing runs the station's own closing path, with its ports and printer setting, before
        // the object is destroyed. The pointer is null in tests that use no station and in those
        // that reset it themselves.
        if (m_st)
            m_st->close();
        m_st.reset();
        m_lista.reset();
        // The socket is a child of the server and is deleted before it; deleting a child takes it
        // off its parent, so the server does not delete it again. With a null pointer the
        // statement does nothing.
        delete m_balanca;
        m_servidor.reset();
        // The data module still holds the plant's connection, so it has to go before the plant.
        m_dm.reset();
        m_plant.reset();
    }

    // --- Set-up ---------------------------------------------------------------------------------

    void startsWithItsComponentsAndTheWeighingClosed()
    {
        // Checks the state of a station that has just been opened on the demo plant, before F1:
        // captions, hints, the values taken from the line and the parameters, and which fields are
        // locked.
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // An empty list shows that the demo plant has the settings the start-up asks for;
        // reportsEveryMissingSettingInOrder() takes them away and gets the messages.
        QCOMPARE(modal.texts(), QStringList());
        QVERIFY(m_balanca); // the TCP scale was connected
        QCOMPARE(st->windowTitle(), QStringLiteral("Detalhes da Pesagem do Quarteio"));
        QVERIFY(st->windowState() & Qt::WindowMaximized);
        // Object name, caption and hint of each button. The & in a caption marks its mnemonic
        // letter and is part of the text compared.
        const QList<std::tuple<QString, QString, QString>> botoes = {
            {QStringLiteral("btnAbrirPesagem"), QStringLiteral("F1-&Abrir Pesagem"), QStringLiteral("Inicia Leitura de Pesos da Balança")},
            {QStringLiteral("btnEstorno"), QStringLiteral("Ctrl+F2-&Estorno"), QStringLiteral("Estorna última Pesagem")},
            {QStringLiteral("btnUltimaEtiqueta"), QStringLiteral("Ctrl+F3-&Última Etiqueta"), QStringLiteral("Última Etiqueta")},
            {QStringLiteral("btnSegundaViaGarrao"), QStringLiteral("F10-2ª Via Etiq.&Garrão"), QStringLiteral("Segunda Via de Etiqueta Garrão")},
            {QStringLiteral("btnSegundaVia"), QStringLiteral("F11-2ª &Via Etiq.Estoque"), QStringLiteral("Segunda Via Etiqueta Estoque")},
            {QStringLiteral("btnImpressora"), QStringLiteral("&Impressora"), QStringLiteral("Configuração de Etiqueta")},
        };
        // findChild() needs both the object name and the class to match, so a renamed button and
        // one changed to another class fail alike, and the failure names the button.
        for (const auto &[nome, legenda, dica] : botoes) {
            auto *b = st->findChild<QToolButton *>(nome);
            QVERIFY2(b, qPrintable(nome));
            QCOMPARE(b->text(), legenda);
            QCOMPARE(b->toolTip(), dica);
        }
        // Looked up as plain widgets, so this checks only that the names exist; the class of each
        // may change without breaking the loop.
        for (const char *nome : {"pnlTopo", "grpEtiquetaCarcaca", "chkManual", "edtManualID", "grpPesagem", "txtOrdemProducao",
                                 "cbxEnderecamento", "edtProduto", "btnProduto", "txtProduto", "chkPesagemAuto", "pnlPesagem",
                                 "txtPesoBruto", "txtTara", "txtPesoLiquido", "lblPesagemDesativada", "edtTara", "btnConfirma",
                                 "LedConfirma", "grdPesagemQuarteio", "pnlMensagem", "lblMensagem"})
            QVERIFY2(st->findChild<QWidget *>(QLatin1String(nome)), nome);

        QCOMPARE(st->txtOrdemProducao->text(), QStringLiteral("1001"));
        QCOMPARE(st->cbxEnderecamento->keyValue().toInt(), 101);
        QCOMPARE(st->sessao()->codigo_almox, 10.0);
        QCOMPARE(st->sessao()->tipo_movimento_entrada, 101.0);
        QCOMPARE(st->sessao()->tipo_movimento_saida, 201.0);
        QCOMPARE(st->sessao()->id_layout, 1.0);
        QCOMPARE(st->sessao()->id_linha_producao, 1.0);
        QVERIFY(st->sessao()->ProcessoEtiqueta);
        // While the weighing is closed the confirmation, the automatic mode and the tare are
        // locked; F1 unlocks the last two, and the confirmation waits for a qualifying weight.
        QVERIFY(!st->btnConfirma->isEnabled());
        QVERIFY(!st->chkPesagemAuto->isEnabled());
        QVERIFY(!st->edtTara->isEnabled());
        QVERIFY(st->chkManual->isChecked()); // keyboard reader
        QVERIFY(!st->sessao()->Pesando);
        QVERIFY(!st->sessao()->etiqueta_lida);
        // A station not yet opened shows 0.000. After F1 has closed a weighing the same field is
        // empty, as f1OpensAndClosesTheWeighingTheSameWayTwice() checks.
        QCOMPARE(st->txtPesoBruto->text(), QStringLiteral("0.000"));
        // The product stays locked until a label has been read, because the label decides which
        // products can be chosen.
        QVERIFY(st->edtProduto->isReadOnly());
        QVERIFY(!st->btnProduto->isEnabled());
        // Tests of the grid address its columns by index, so a column added or moved has to be
        // followed there too.
        QCOMPARE(st->grdPesagemQuarteio->model()->columnCount(), 8);
        QCOMPARE(st->grdPesagemQuarteio->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Produto"));
        QCOMPARE(st->grdPesagemQuarteio->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Origem"));
    }

    // Nothing is cut on a 1024-pixel terminal: the weights shrink to fit side by side (never below 16 points),
    // and stay large where there is room.
    void fitsTheTerminalsScreen_data()
    {
        // The window sizes are 28 and 30 pixels lower than the screens the rows are named after.
        // The smaller one accepts weights shrunk to 16 points, the larger one asks for at least
        // 24.
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("altura");
        QTest::addColumn<int>("pontos"); // the least size of the weights
        QTest::newRow("1024 x 768") << 1024 << 740 << 16;
        QTest::newRow("1280 x 800") << 1280 << 770 << 24;
    }

    void fitsTheTerminalsScreen()
    {
        QFETCH(int, largura);
        QFETCH(int, altura);
        QFETCH(int, pontos);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // A layout does not let a window shrink below its minimum size. Checked before the resize,
        // this fails at once with the real cause, where the wait for the new size would only time
        // out.
        QVERIFY(st->minimumSizeHint().width() <= largura);
        // The station opens maximized, and a maximized window does not keep a size given by
        // resize().
        st->setWindowState(Qt::WindowNoState);
        st->resize(largura, altura);
        QTRY_COMPARE(st->size(), QSize(largura, altura));
        // Lets the pending layout events run, so the fonts and positions measured below belong to
        // the new size.
        QApplication::processEvents();
        const QList<QLabel *> pesos{st->txtPesoBruto, st->txtTara, st->txtPesoLiquido};
        for (int i = 0; i < pesos.size(); ++i) {
            QLabel *l = pesos[i];
            QVERIFY2(l->font().pointSize() >= pontos, qPrintable(QString::number(l->font().pointSize())));
            // The widest weight the labels must hold: a sign, four digits, the point and three
            // decimals. The sign counts because the tare is shown as a negative number and the net
            // can be one.
            QVERIFY2(QFontMetrics(l->font()).horizontalAdvance(QStringLiteral("-9999.999")) <= l->contentsRect().width(), qPrintable(l->objectName()));
            // The labels are listed from left to right, so each has to end before the next begins.
            if (i > 0)
                QVERIFY(pesos[i - 1]->geometry().right() < l->geometry().left());
        }
        // These widgets sit inside nested panels, so their corners are first mapped to the
        // station's coordinates; comparing their own geometry would measure them against their
        // parent.
        for (QWidget *w : QList<QWidget *>{st->cbxEnderecamento, st->edtProduto, st->btnProduto, st->edtTara, st->btnConfirma, st->edtManualID}) {
            const QRect onde(w->mapTo(st, QPoint(0, 0)), w->size());
            QVERIFY2(st->rect().contains(onde), qPrintable(w->objectName()));
        }
    }

    void reportsEveryMissingSettingInOrder_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("esperadas");
        // Three statements give six messages, because the last one spoils four parameters at once.
        // The expected list is also the order of the checks, and the limit is only a warning that
        // shows its value with two decimals: 0 becomes 0.00.
        QTest::newRow("warehouse, address, limit, movements, layout")
            << QStringList{QStringLiteral("UPDATE kelda_pcp.linha_producao SET codigo_almoxarifado_producao = NULL WHERE id_linha_producao = 1"),
                           QStringLiteral("UPDATE kelda_mat.endereco_almoxarifado SET ativo = 0 WHERE id_endereco_almoxarifado = 101"),
                           QStringLiteral("UPDATE kelda_pcp.parametros SET limite_peso_minimo_quarteio = 0, tipo_mov_quarteio_entrada = NULL, "
                                          "tipo_mov_quarteio_saida = NULL, layout_quarteio = NULL")}
            << QStringList{QStringLiteral("É necessário informar o Almoxarifado de Produção no Cadastro de Linha de Produção! "),
                           QStringLiteral("Endereço do Almoxarifado Inválido"),
                           QStringLiteral("Limite de Peso Mínimo muito baixo (0.00 %) informado nos Parâmetros de Produção(Pesagem Quarteio)!") + CR
                               + QStringLiteral("A abertura de Novas Pesagens pode demorar mais tempo com valores baixos."),
                           QStringLiteral("É necessário informar o Tipo de Movimento de Entrada do Quarteio no Cadastro de Parâmetros de Produção! "),
                           QStringLiteral("É necessário informar o Tipos de Movimento de Saída do Quarteio no Cadastro de Parâmetros de Produção! "),
                           QStringLiteral("É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção! ")};
        // A line without an address and an address that is inactive are two different messages, as
        // are a missing layout and an inactive one. This row takes the pair the first row leaves
        // out; the layout message carries the id, here 1.
        QTest::newRow("line address, inactive layout")
            << QStringList{QStringLiteral("UPDATE kelda_pcp.linha_producao SET id_endereco_almoxarifado = NULL WHERE id_linha_producao = 1"),
                           QStringLiteral("UPDATE kelda_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 1")}
            << QStringList{QStringLiteral("É necessário informar o Endereço do Almoxarifado no Cadastro de Linha de Produção! "),
                           QStringLiteral("O Layout (1) encontra-se inativo! Por favor, verifique! ")};
    }

    void reportsEveryMissingSettingInOrder()
    {
        QFETCH(QStringList, sql);
        QFETCH(QStringList, esperadas);
        // The settings are spoiled before the station opens, since its start-up is what reads
        // them.
        for (const QString &s : sql)
            exec(s);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        QCOMPARE(modal.texts(), esperadas);
        QVERIFY(st->isVisible()); // the station opens all the same
        QCOMPARE(st->btnAbrirPesagem->text(), QStringLiteral("F1-&Abrir Pesagem"));
    }

    // --- Keys, opening and closing --------------------------------------------------------------

    void f1OpensAndClosesTheWeighingTheSameWayTwice()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // The second round starts from what the first closing left behind, so a flag or caption
        // that is not put back shows up there.
        for (int volta = 0; volta < 2; ++volta) {
            // The field is filled first so that finding it empty afterwards proves that F1 cleared
            // it. setText() works on a read-only field as well, so the same step serves both
            // halves of the round.
            st->edtManualID->setText(QStringLiteral("X"));
            QTest::keyClick(st->edtManualID, Qt::Key_F1);
            QCOMPARE(st->btnAbrirPesagem->text(), QStringLiteral("F1-E&ncerrar Pesagem"));
            QVERIFY(st->pesagemAberta());
            // Opening arms the station for a new piece but starts none: Pesando turns true only
            // when a label has been read and its product accepted.
            QVERIFY(st->sessao()->Nova_Pesagem);
            QVERIFY(!st->sessao()->Pesando);
            QVERIFY(!st->lblPesagemDesativada->isVisible());
            QCOMPARE(st->lblPesoBruto->text(), QStringLiteral("Peso Bruto"));
            QCOMPARE(st->txtPesoLiquido->text(), QStringLiteral("0.000"));
            QCOMPARE(st->edtManualID->text(), QString());
            QVERIFY(!st->edtManualID->isReadOnly()); // manual mode and open: the code can be typed
            QVERIFY(st->chkPesagemAuto->isEnabled());
            QVERIFY(st->edtTara->isEnabled());

            // Filled again, now to see that closing clears the field too.
            st->edtManualID->setText(QStringLiteral("X"));
            QTest::keyClick(st->edtManualID, Qt::Key_F1);
            QCOMPARE(st->btnAbrirPesagem->text(), QStringLiteral("F1-&Abrir Pesagem"));
            QVERIFY(!st->sessao()->Nova_Pesagem);
            QVERIFY(st->lblPesagemDesativada->isVisible());
            QCOMPARE(st->lblPesagemDesativada->text(), QStringLiteral("Pesagem Desativada"));
            // Closing empties the caption of the gross weight as well as its value, while opening
            // brings back the caption and 0.000. The label saying that the weighing is off takes
            // their place.
            QCOMPARE(st->lblPesoBruto->text(), QString());
            QCOMPARE(st->txtPesoBruto->text(), QString());
            QCOMPARE(st->edtManualID->text(), QString());
            QVERIFY(st->edtManualID->isReadOnly());
        }
        QCOMPARE(modal.texts(), QStringList());
    }

    void functionKeysMoveTheFocusAndClick()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        st->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, and the
        // key presses below are sent to it, so an inactive window has to stop the test here.
        QVERIFY(QTest::qWaitForWindowActive(st));
        // Spying on the button shows whether F5 reached it, whatever the confirmation then does.
        QSignalSpy confirma(st->btnConfirma, &QPushButton::clicked);

        QTest::keyClick(st->edtManualID, Qt::Key_F1); // the tare can be typed once the weighing is open
        // F4 goes to the address, F8 to the tare and F3 to the product. Each key is sent to the
        // field the key before it reached, so the keys are seen to work from different fields.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(QApplication::focusWidget(), st->cbxEnderecamento);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QCOMPARE(QApplication::focusWidget(), st->edtTara);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget(), st->edtProduto);

        // F6 toggles manual mode. Pressing it twice checks both directions and leaves the mode as
        // it was for the rest of the test.
        const bool manual = st->chkManual->isChecked();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(st->chkManual->isChecked(), !manual);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(st->chkManual->isChecked(), manual);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); // disabled: nothing
        QCOMPARE(confirma.count(), 0);
        // Enabled by hand, so that F5 can be tested without a label or a weight on the scale.
        st->btnConfirma->setEnabled(true);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(confirma.count(), 1);
        // The confirmation ran: with no piece read it asks for the product.
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("É necessário informar o Produto!")});
    }

    void eachKeyActsOnce_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("cliques");
        const QStringList campos = {QStringLiteral("edtManualID"), QStringLiteral("edtProduto"), QStringLiteral("edtTara")};
        // Four keys in each of three fields give twelve rows. The keys of the form must act the
        // same whichever field has the focus, and the field's own key handling must not add a
        // second click.
        for (const QString &campo : campos) {
            const QByteArray c = campo.toLatin1();
            QTest::newRow(("F5 in " + c).constData()) << int(Qt::Key_F5) << false << campo << QStringList{QStringLiteral("btnConfirma")};
            QTest::newRow(("F10 in " + c).constData()) << int(Qt::Key_F10) << false << campo << QStringList{QStringLiteral("btnSegundaViaGarrao")};
            QTest::newRow(("F11 in " + c).constData()) << int(Qt::Key_F11) << false << campo << QStringList{QStringLiteral("btnSegundaVia")};
            QTest::newRow(("Ctrl+F2 in " + c).constData()) << int(Qt::Key_F2) << true << campo << QStringList{QStringLiteral("btnEstorno")};
        }
        // In the product field the form's action comes first, then the field's own lookup.
        QTest::newRow("Ctrl+F3 in edtProduto") << int(Qt::Key_F3) << true << QStringLiteral("edtProduto")
                                               << QStringList{QStringLiteral("btnUltimaEtiqueta"), QStringLiteral("btnProduto")};
        // Without Ctrl the form's last-label action does not run and the lookup of the field is
        // the one click expected.
        QTest::newRow("F3 in edtProduto") << int(Qt::Key_F3) << false << QStringLiteral("edtProduto") << QStringList{QStringLiteral("btnProduto")};
        QTest::newRow("Ctrl+F3 in edtManualID") << int(Qt::Key_F3) << true << QStringLiteral("edtManualID")
                                                << QStringList{QStringLiteral("btnUltimaEtiqueta")};
        // F3 elsewhere only moves to the product field: the lookup is the field's key, not the form's.
        QTest::newRow("F3 in edtTara") << int(Qt::Key_F3) << false << QStringLiteral("edtTara") << QStringList();
    }

    // One key press, one click of each button it stands for, whatever field has the focus.
    void eachKeyActsOnce()
    {
        QFETCH(int, tecla);
        QFETCH(bool, ctrl);
        QFETCH(QString, campo);
        QFETCH(QStringList, cliques);
        TF_QuarteioDetalhe *st = abreEstacao();
        st->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(st));
        // The weighing is opened first because the tare field is disabled while it is closed and
        // could not take the focus.
        st->btnAbrirPesagem->click();
        // The lookup of the product field answers nothing chosen.
        ScopedModalHandler semEscolha([](QDialog *d) { return qobject_cast<QMessageBox *>(d) ? int(QMessageBox::Ok) : int(QDialog::Rejected); });
        // The buttons the function keys stand for. Clicks on the lookup button are watched too,
        // since Ctrl+F3 in the product field has to reach two buttons.
        const QList<QAbstractButton *> botoes = {st->btnConfirma, st->btnSegundaViaGarrao, st->btnSegundaVia, st->btnEstorno,
                                                 st->btnUltimaEtiqueta, st->btnProduto};
        // Collects the names of the clicked buttons in the order of the clicks, which the separate
        // spies cannot show.
        QStringList vistos;
        // A QSignalSpy can be neither copied nor moved, so the vector holds pointers to them.
        std::vector<std::unique_ptr<QSignalSpy>> espioes;
        for (QAbstractButton *b : botoes) {
            // A disabled button does not emit clicked and a hidden one might be passed over, so
            // each is made available and the rows depend on the keys alone.
            b->setEnabled(true);
            b->setVisible(true);
            espioes.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
            connect(b, &QAbstractButton::clicked, st, [&vistos, b] { vistos << b->objectName(); });
        }
        QWidget *alvo = st->findChild<QWidget *>(campo);
        QVERIFY(alvo);
        alvo->setFocus();
        // The focus change has to be complete before the key is sent, as otherwise the press could
        // be handled with another field in focus.
        QTRY_COMPARE(QApplication::focusWidget(), alvo);
        QTest::keyClick(alvo, Qt::Key(tecla), ctrl ? Qt::ControlModifier : Qt::NoModifier);
        // Compares which buttons and in which order. For Ctrl+F3 in the product field that is
        // btnUltimaEtiqueta and then btnProduto, so a swap of the two fails.
        QCOMPARE(vistos, cliques);
        // The spies count each button on its own, expecting as many clicks as the row names it:
        // one or none.
        for (size_t i = 0; i < espioes.size(); ++i)
            QCOMPARE(espioes[i]->count(), int(cliques.count(botoes[int(i)]->objectName())));
    }

    // The confirmation sound is a file of the station's sounds folder, as the error sound is.
    void confirmationSoundComesFromTheSoundsFolder()
    {
        // The temporary directory is removed at the end of the test, so it has to outlive the use
        // of the sound file below.
        QTemporaryDir pasta;
        const QString sons = pasta.filePath(QStringLiteral("sons"));
        QVERIFY(QDir().mkpath(sons));
        escreveWav(QDir(sons).filePath(QStringLiteral("ok.wav")));
        const QString ini = pasta.filePath(QStringLiteral("quarteio.ini"));
        {
            // The block ends the life of the QSettings object, whose destructor writes the file;
            // without it the station could read the file before the key is in it.
            QSettings config(ini, QSettings::IniFormat);
            config.setValue(QStringLiteral("sounds/folder"), sons);
        }
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner); // used only while its owner's alone
        qputenv("QUARTEIO_SETTINGS", ini.toLocal8Bit());
        // A failing check returns from the test at once, so the variable is put back by a guard
        // and not by a last line that might not be reached. Later tests would otherwise look for a
        // file that is gone.
        const auto restaura = qScopeGuard([] { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); });
        Mensagens msg;
        TF_QuarteioDetalhe *st = abreEstacao();
        // The player takes ok.wav from the folder named in the settings. It is enabled once the
        // file is there, and one call of SomOK() counts as one playing.
        QCOMPARE(st->PlayerOK->FileName(), QDir(sons).filePath(QStringLiteral("ok.wav")));
        QVERIFY(st->PlayerOK->Enabled());
        st->SomOK();
        QCOMPARE(st->PlayerOK->playCount(), 1);
        QCOMPARE(msg.texts(), QStringList());
    }

    // Closing the station closes its scale connection and reader port and keeps the printer port chosen.
    void closingClosesThePortsAndKeepsThePrinterPort()
    {
        // The test holds the master side and the station opens the slave side as its reader port,
        // so no serial hardware is needed.
        PseudoTerminal leitor(PseudoTerminal::Plain);
        QVERIFY(leitor.isOpen());
        QTemporaryDir pasta;
        const QString ini = pasta.filePath(QStringLiteral("quarteio.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The plant names the port COM8, and this section of the settings maps that name to
            // the path of the pseudo-terminal.
            f.write(QStringLiteral("[devices]\nCOM8 = %1\n").arg(leitor.slavePath()).toUtf8());
        }
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner); // used only while its owner's alone
        qputenv("QUARTEIO_SETTINGS", ini.toLocal8Bit());
        // Kept so that the guard below can return to it; the other tests expect the directory set
        // by initTestCase().
        const QString antes = QDir::currentPath();
        QDir::setCurrent(pasta.path()); // where the station keeps its printer port
        // Declared after the temporary directory, so it runs before that directory is removed: the
        // process has left it by then.
        const auto restaura = qScopeGuard([antes] {
            qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
            QDir::setCurrent(antes);
        });
        // A serial reader on COM8 with no start string and # as the end of a code. Written before
        // the station opens, because the port is opened at its start.
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM8', "
                            "string_inicio_leitor = NULL, string_fim_leitor = '#'"));
        Mensagens msg;
        TF_QuarteioDetalhe *st = abreEstacao();
        // Both connections have to be open before the closing, or the checks after it would prove
        // nothing.
        QVERIFY(st->dispositivoLeitor->aberta());
        QVERIFY(m_balanca);
        QTRY_COMPARE(st->dispositivoBalanca->cliente()->state(), QAbstractSocket::ConnectedState);
        // Typed into the box instead of picked from its list, so the port kept is the text of the
        // field whether or not the list offers it.
        F_QuarteioImpressora->cmbPortaImpressora->setEditText(QStringLiteral("LPT3"));

        // close() ends the work of the station but does not delete it, since m_st still owns it;
        // this is why its devices can still be asked for their state.
        st->close();
        QVERIFY(!st->dispositivoLeitor->aberta());
        // The station's own end is closed when close() returns. The other end learns of it through
        // the event loop, so the line below has to wait.
        QCOMPARE(st->dispositivoBalanca->cliente()->state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(m_balanca->state(), QAbstractSocket::UnconnectedState); // the scale sees the connection end
        // Read back from the file through a new QSettings, so the value comes from disk and not
        // from the station. The group and the key in it carry the names the station uses.
        QSettings porta(pasta.filePath(QStringLiteral("PORTIMPRESSORA.INI")), QSettings::IniFormat);
        QCOMPARE(porta.value(QStringLiteral("F_QuarteioDetalhe/PORTIMPRESSORA")).toString(), QStringLiteral("LPT3"));
        QCOMPARE(msg.texts(), QStringList());
    }

    void listScreenOpensTheStationEnabledByTheOrder_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<bool>("ativa");
        QTest::newRow("line with an order") << 1 << true;
        QTest::newRow("line without an order") << 2 << false;
    }

    // The list screen opens the station modally; the modal runner drives it as an operator would.
    void listScreenOpensTheStationEnabledByTheOrder()
    {
        QFETCH(int, linha);
        QFETCH(bool, ativa);
        abreLista();
        m_lista->cmbLinha->setKeyValue(linha);
        // What the test wants to know is copied into these variables inside the handler, because
        // the station is gone once the list's click returns, and a QVERIFY cannot return from a
        // lambda that gives back an int.
        QString legendaAposF1;
        bool sairHabilitado = false;
        bool chkManualHabilitado = false;
        int estacoes = 0;
        ModalRecorder modal(QDialog::Accepted);
        // Called in place of the user for a dialog of the station's class; what it returns is the
        // result of the modal dialog. Other dialogs still get the recorder's usual answer.
        modal.answerEvery(TF_QuarteioDetalhe::staticMetaObject, [&](QDialog *d) -> int {
            auto *st = static_cast<TF_QuarteioDetalhe *>(d);
            ++estacoes;
            // The list opens this station and not abreEstacao(), so its connection has to be
            // accepted here.
            if (!m_balanca && (m_servidor->hasPendingConnections() || m_servidor->waitForNewConnection(2000)))
                m_balanca = m_servidor->nextPendingConnection();
            // On a station without an order this click changes nothing, which the unchanged
            // caption read in the next line shows.
            st->btnAbrirPesagem->click();
            legendaAposF1 = st->btnAbrirPesagem->text();
            sairHabilitado = st->B_Sair->isEnabled();
            chkManualHabilitado = st->chkManual->isEnabled();
            st->B_Sair->click();
            return int(QDialog::Rejected);
        });
        // Returns only when the station has been left again, so the checks below see the values
        // the handler stored.
        m_lista->btnPesagemClick();
        QCOMPARE(estacoes, 1);
        QCOMPARE(m_lista->ativa, ativa);
        QCOMPARE(legendaAposF1, ativa ? QStringLiteral("F1-E&ncerrar Pesagem") : QStringLiteral("F1-&Abrir Pesagem"));
        QVERIFY(sairHabilitado);
        QCOMPARE(chkManualHabilitado, ativa); // an active station unlocks what the layout locks
        // The global pointer may be cleared only when the event loop deletes the station, hence
        // the wait.
        QTRY_VERIFY(F_QuarteioDetalhe == nullptr);
    }

    void gridShowsTheFiftyNewestPiecesOfTheLineDayAndOrder()
    {
        // The day is taken from the database clock, so the pieces fall on the same day as the
        // grid's query even if the two clocks disagree about midnight.
        const QString hoje = m_plant->scalar(QStringLiteral("SELECT sysdate() FROM dual")).toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
        // Pieces 1 to 52 belong to order 1001 and number 53 to order 999. Fifty rows fit, so the
        // newest shown is 80052 and the oldest 80052 - 49 = 80003; 80001 and 80002 fall off the
        // end, and 80053 must not appear although it is the newest.
        for (int i = 1; i <= 53; ++i) {
            // The same marker stands twice, so one arg() fills both the id of the lot and the
            // number in the box code CX80001.
            exec(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa, quantidade, id_tabela_pcp) "
                                "VALUES (%1, 'CX%1', 1, %2)")
                     .arg(80000 + i)
                     .arg(i == 53 ? 999 : 1001)); // the last one belongs to another order
            // The pieces have the same time of 08:00, so their order in the grid cannot come from
            // the time. The id of the piece is the id of its lot as well, which links it to its
            // box number and order.
            exec(QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_endereco_almoxarifado, sequencial_produto, data_movimentacao, "
                                "peso, tara, id_linha_producao, origem, forma_pesagem, id_lote_entrada) "
                                "VALUES (%1, 101, 3001, '%2 08:00:00', 50, 1, 1, 'Q', 'Q', %1)")
                     .arg(80000 + i)
                     .arg(hoje));
        }
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        QAbstractItemModel *m = st->grdPesagemQuarteio->model();
        // The count would be 52 without the limit and more with the other order's piece, so 50
        // alone does not show which were left out; the first and last rows do.
        QCOMPARE(m->rowCount(), 50);
        QCOMPARE(m->data(m->index(0, 4)).toString(), QStringLiteral("CX80052")); // newest of the order first
        QCOMPARE(m->data(m->index(49, 4)).toString(), QStringLiteral("CX80003"));
        QCOMPARE(m->data(m->index(0, 5)).toString(), QStringLiteral("Quarteio"));
        QCOMPARE(m->data(m->index(0, 3)).toString(), QStringLiteral("50.000")); // the column's three decimals
        QCOMPARE(m->data(m->index(0, 6)).toString(), QStringLiteral("TRILHO 01"));
    }

    // --- Scale and arming -----------------------------------------------------------------------

    void scaleStringsAreIgnoredWithoutAPieceInProgress()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // Opened, but without a label there is no piece in progress, so the scale's frames must
        // change neither the weight shown nor the confirmation button.
        st->btnAbrirPesagem->click();
        envia(quadro(55.2, true));
        envia(quadro(55.2, true));
        QCOMPARE(st->txtPesoBruto->text(), QStringLiteral("0.000"));
        QVERIFY(!st->btnConfirma->isEnabled());
    }

    void framesSplitOrJoinedOverTcp()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        // The label has started a piece; without it the frames below would be ignored and the test
        // would pass its first check for the wrong reason.
        QVERIFY(st->sessao()->Pesando);
        // Half a frame is not a weight: "\x02S0" alone would read as a stable zero and re-arm the station.
        const QByteArray frame = quadro(55.2, true);
        // Three bytes are less than a frame, so they must be kept until the rest arrives and not
        // be read as a weight.
        envia(frame.left(3));
        QCOMPARE(st->txtPesoBruto->text(), QStringLiteral("0.000"));
        // The rest completes the frame: only now may 55.2 appear and the confirmation be enabled.
        envia(frame.mid(3));
        QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("55.200"));
        QTRY_VERIFY(st->btnConfirma->isEnabled());
        // Two frames in one segment: both are read, the last one shows.
        envia(quadro(40.0, false) + quadro(41.5, true));
        // The first frame, unstable, takes the readiness away and the second, stable and above the
        // minimum, gives it back. The final state is therefore that of the last frame.
        QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("41.500"));
        QVERIFY(st->btnConfirma->isEnabled());
    }

    // Follows one station through its states: armed, ready on a stable weight, back to armed on an
    // unstable one, locked after a confirmation, and armed again once the scale has been emptied.
    void armingCycleOverTcp()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        QCOMPARE(modal.texts(), QStringList());
        QVERIFY(st->sessao()->Pesando);
        const double minimo = double(st->sessao()->PesoMinimoNovaPesagem);
        // The bounds keep the numbers of this test meaningful: 55.2 and 60 must lie above the
        // minimum and 1.0 below it.
        QVERIFY(minimo > 20 && minimo < 40); // half the hindquarter's gross weight

        // Armed: a stable weight above the minimum makes it ready.
        envia(quadro(55.2, true));
        // The display is updated from the event loop, so the tests wait for the text before they
        // look at the state that goes with it.
        QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("55.200"));
        QTRY_VERIFY(st->btnConfirma->isEnabled());
        QVERIFY(st->LedConfirma->ligado());
        // The tare is shown with a minus sign and three decimals, as the amount to be taken off
        // the gross.
        QCOMPARE(st->txtTara->text(), QStringLiteral("-") + QString::number(double(st->edtTara->Value()), 'f', 3));
        // The net in the session is the plain difference of gross and tare, not the rounded text
        // of the display.
        QCOMPARE(st->sessao()->peso_liquido, 55.2 - double(st->edtTara->Value()));

        // An unstable weight returns it to armed.
        envia(quadro(40.0, false));
        QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("40.000"));
        // The weight is still displayed, but a moving piece may not be confirmed: the button and
        // its lamp go off together.
        QVERIFY(!st->btnConfirma->isEnabled());
        QVERIFY(!st->LedConfirma->ligado());

        // After a confirmation the piece must leave the scale first.
        st->sessao()->Nova_Pesagem = false;
        // Nova_Pesagem was turned off by hand, which puts the station in the state after a
        // confirmation without a piece having to be recorded. Two stable frames show that
        // repeating the weight does not bring the readiness back.
        envia(quadro(55.2, true));
        envia(quadro(55.2, true));
        // The new weight is still shown, so the frames were read; it is the missing arming that
        // holds the button back.
        QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("55.200"));
        QVERIFY(!st->btnConfirma->isEnabled());

        // An unstable low weight re-arms without settling; the next stable piece is ready again.
        envia(quadro(1.0, false));
        // 1.0 is below the minimum, which tells the station that the piece has left. It arms again
        // even though the weight is unstable, so a scale that never settles at zero does not block
        // the next piece.
        QTRY_VERIFY(st->sessao()->Nova_Pesagem);
        QVERIFY(!st->btnConfirma->isEnabled());
        envia(quadro(60.0, true));
        envia(quadro(60.0, true));
        QTRY_VERIFY(st->btnConfirma->isEnabled());
        QCOMPARE(modal.texts(), QStringList());
    }

    void stableWeightAtTheMinimumQualifiesAndBelowItDoesNot()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        QVERIFY(st->sessao()->Pesando);
        // Set after the label, since reading it works out a minimum from the product and would
        // overwrite the 30.
        st->sessao()->PesoMinimoNovaPesagem = 30;
        // 29.999 is the closest value below 30 that the three decimals of the display can show, so
        // it tests the edge itself.
        envia(quadro(29.999, true));
        envia(quadro(29.999, true));
        QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("29.999"));
        QVERIFY(!st->btnConfirma->isEnabled());
        // The limit is included: exactly 30.0 qualifies, where a comparison with "greater than"
        // would refuse it.
        envia(quadro(30.0, true));
        envia(quadro(30.0, true));
        QTRY_VERIFY(st->btnConfirma->isEnabled());
    }

    void automaticWeighingConfirmsFromInsideTheScaleHandler()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        // Switched on after the label has been read and before a weight arrives, so the first
        // qualifying frame is the one that confirms.
        st->chkPesagemAuto->setChecked(true);
        // In automatic mode the station clicks its own button, so the clicks count the
        // confirmations.
        QSignalSpy confirma(st->btnConfirma, &QPushButton::clicked);
        // The confirmation disarms the station, as a recorded piece does.
        connect(st->btnConfirma, &QPushButton::clicked, st, [st] { st->sessao()->Nova_Pesagem = false; });
        // Three equal frames stand for a piece that stays on the scale. The first confirms and
        // turns Nova_Pesagem off, and the other two then find the station not armed.
        envia(quadro(55.2, true));
        envia(quadro(55.2, true));
        envia(quadro(55.2, true));
        QTRY_COMPARE(confirma.count(), 1); // once: the same piece is not confirmed twice
        // Gives a second click time to arrive; the count is 1 already, so checking it once would
        // not show a late repeat.
        QTest::qWait(100);
        QCOMPARE(confirma.count(), 1);
    }

    void tareAboveTheGrossGivesANegativeNet()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        // Replaces the tare of the product by one larger than the weight to come: 4 - 10 = -6.
        st->edtTara->setValue(10);
        envia(quadro(4.0, true));
        // A negative net is shown and kept as it is, not cut to zero, so the operator sees that
        // the tare does not fit the piece.
        QTRY_COMPARE(st->txtPesoLiquido->text(), QStringLiteral("-6.000"));
        QCOMPARE(st->sessao()->peso_liquido, -6.0);
        QCOMPARE(st->txtTara->text(), QStringLiteral("-10.000"));
    }

    void scaleOverAPseudoTerminal()
    {
        // Declared before the station is opened, and the station is closed at the end of this
        // test, so the slave side is never left without its master while in use.
        PseudoTerminal balanca(PseudoTerminal::Plain);
        QVERIFY(balanca.isOpen());
        const QString escravo = balanca.slavePath();
        // The plant names the port COM7; this machine's settings map it to the pseudo-terminal.
        QTemporaryDir pasta;
        const QString ini = pasta.filePath(QStringLiteral("quarteio.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Maps the plant's name for the port to this run's pseudo-terminal, whose path differs
            // from run to run.
            f.write(QStringLiteral("[devices]\nCOM7 = %1\n").arg(escravo).toUtf8());
        }
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner); // used only while its owner's alone
        qputenv("QUARTEIO_SETTINGS", ini.toLocal8Bit());
        const auto restaura = qScopeGuard([] { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); });
        // The scale item is switched from TCP to serial, and the port name is written in the item
        // and in its parent record below. Nothing connects to the TCP server now, so abreEstacao()
        // waits its two seconds and m_balanca stays null.
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET comunicacao = 'S', porta = 'COM7'"));
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET porta = 'COM7'"));
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // A port that does not open would be reported in a message; joining the texts puts the
        // reason into the failure.
        QVERIFY2(modal.texts().isEmpty(), qPrintable(modal.texts().join(QLatin1Char('|'))));
        QVERIFY(st->dispositivoBalanca->aberta());
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        QVERIFY(st->sessao()->Pesando);
        // Noise and a frame cut in two: the framer hands over whole frames only.
        const QByteArray dados = QByteArray("xx") + quadro(55.2, true) + quadro(55.2, true).left(4);
        QCOMPARE(balanca.write(dados), qint64(dados.size()));
        // The remainder of the second frame, then a third. Put together, three whole frames
        // arrive, and the noise and the cut must not disturb any of them.
        const QByteArray resto = quadro(55.2, true).mid(4) + quadro(55.2, true);
        // Gives the station time to read the first part by itself, so the cut really falls between
        // two reads.
        QTest::qWait(50);
        QCOMPARE(balanca.write(resto), qint64(resto.size()));
        QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("55.200"));
        QTRY_VERIFY(st->btnConfirma->isEnabled());
        // The pseudo-terminal is destroyed at the end of this function, before cleanup() runs, so
        // the station has to release the port here. Resetting m_st makes cleanup() skip it.
        st->close();
        m_st.reset();
    }

    // --- Reader ---------------------------------------------------------------------------------

    void readerRoutesProductCodesAndLabels_data()
    {
        QTest::addColumn<QString>("lido");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("id");
        // The P marks a product code; it and the leading zeros are dropped, so P00012345 gives
        // product 12345. The label field stays empty.
        QTest::newRow("product code") << QStringLiteral("P00012345") << QStringLiteral("12345") << QString();
        QTest::newRow("product code with blanks") << QStringLiteral("  P0000003001  ") << QStringLiteral("3001") << QString();
        // PA stands for a plate that carries no label. It names no carcass, so it goes to the
        // label field and no product is proposed.
        QTest::newRow("plate without label") << QStringLiteral("PA") << QString() << QStringLiteral("PA");
        // A reader sends what the label holds; the station reads it as typed codes are, in upper case.
        QTest::newRow("lower-case product code") << QStringLiteral("p00012345") << QStringLiteral("12345") << QString();
        QTest::newRow("lower-case label") << QStringLiteral("r0000000000101a1") << QStringLiteral("3001") << QStringLiteral("R0000000000101A1");
    }

    void readerRoutesProductCodesAndLabels()
    {
        QFETCH(QString, lido);
        QFETCH(QString, produto);
        QFETCH(QString, id);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        st->btnAbrirPesagem->click();
        // The weighing is open and the code comes in as a packet, so the routing is tested without
        // the port; serialReaderOverAPseudoTerminal() covers the way through the device.
        st->ComDataPacketLeitorPacket(lido);
        QCOMPARE(st->edtProduto->text(), produto);
        QCOMPARE(st->edtManualID->text(), id);
        QCOMPARE(modal.texts(), QStringList());
        // The plate without a label has a piece type of its own, 9, and counts as a label read.
        // hindquarterAndPlateOfOneHalf() shows that it is then held to the rule of an ordinary
        // plate, type 2.
        if (id == QLatin1String("PA")) {
            QCOMPARE(st->sessao()->tipo_peca, 9);
            QVERIFY(st->sessao()->etiqueta_lida);
        }
    }

    void serialReaderOverAPseudoTerminal()
    {
        PseudoTerminal leitor(PseudoTerminal::Plain);
        QVERIFY(leitor.isOpen());
        QTemporaryDir pasta;
        const QString ini = pasta.filePath(QStringLiteral("quarteio.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Maps the plant's reader port COM8 to the slave side of this pseudo-terminal.
            f.write(QStringLiteral("[devices]\nCOM8 = %1\n").arg(leitor.slavePath()).toUtf8());
        }
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner); // used only while its owner's alone
        qputenv("QUARTEIO_SETTINGS", ini.toLocal8Bit());
        const auto restaura = qScopeGuard([] { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); });
        // The end string # tells the station where one code stops, so each code below carries it.
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM8', "
                            "string_inicio_leitor = NULL, string_fim_leitor = '#'"));
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        QVERIFY2(modal.texts().isEmpty(), qPrintable(modal.texts().join(QLatin1Char('|'))));
        QVERIFY(!st->chkManual->isChecked()); // a serial reader: no manual mode
        // With manual mode off the port is held open by the station; the end of this test switches
        // the mode and watches the port follow.
        QVERIFY(st->dispositivoLeitor->aberta());
        st->btnAbrirPesagem->click();

        // Plays the part of the reader: the bytes come out of the port that the station has
        // opened.
        auto le = [&](const QByteArray &codigo) { return leitor.writeAll(codigo); };
        QVERIFY(le("P0000012345#"));
        QTRY_COMPARE(st->edtProduto->text(), QStringLiteral("12345"));
        QVERIFY(le("R0000000000101A3#"));
        // The # has been taken off, so the field holds the 16 characters of the label alone.
        QTRY_COMPARE(st->edtManualID->text(), QStringLiteral("R0000000000101A3"));
        // The last character of the label, 3, makes the piece a forequarter, and the panel shows
        // it by name.
        QTRY_COMPARE(st->DBText5->text(), QStringLiteral("Dianteiro"));
        QCOMPARE(st->edtProduto->text(), QStringLiteral("3003")); // a new kind of piece: the product is proposed again
        QVERIFY(st->sessao()->Pesando);
        QCOMPARE(modal.texts(), QStringList());

        // A code that ends in an error (its registration is not a number) leaves the reader listening,
        // and a blank or control character around a code is not part of it.
        QVERIFY(le("RABCDEFGHIJKLMA1#"));
        // The letters where the registration should be raise a conversion error, which reaches the
        // operator as a plain QMessageBox. The next code has to be read all the same, so the error
        // must not end the handling of the port.
        QTRY_COMPARE(modal.shown.size(), 1);
        QCOMPARE(modal.shown.first().className, QStringLiteral("QMessageBox"));
        // The length is given because the bytes begin with a zero, at which a plain C string would
        // end. It is 1 for the zero, 16 for the label, 1 for the blank and 1 for the #, together
        // 19.
        QVERIFY(le(QByteArray("\x00R0000000000102A3 #", 19)));
        QTRY_COMPARE(st->edtManualID->text(), QStringLiteral("R0000000000102A3"));
        QTRY_COMPARE(st->DBText6->text(), QStringLiteral("2"));
        // Still the one message of the bad code: the zero byte and the blank were taken off and
        // not reported.
        QCOMPARE(modal.shown.size(), 1);

        // Manual mode closes the reader port; leaving it opens the port again.
        st->chkManual->setChecked(true);
        // setChecked() does not emit clicked, so the handler of a click is called here as well;
        // the box alone would not move the port.
        st->chkManualClick();
        QVERIFY(!st->dispositivoLeitor->aberta());
        st->chkManual->setChecked(false);
        st->chkManualClick();
        QVERIFY(st->dispositivoLeitor->aberta());
        // The station is closed and destroyed here, while the pseudo-terminal behind its port
        // still exists.
        st->close();
        m_st.reset();
    }

    void readerLabelRunsTheLabelCheckAndProposesTheProduct()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // One label fills the whole station: the panel with the carcass, the product proposed for
        // the piece type, its description and its tare.
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(st->edtManualID->text(), QStringLiteral("R0000000000101A1"));
        QCOMPARE(st->DBText2->text(), QStringLiteral("1"));
        QCOMPARE(st->DBText5->text(), QStringLiteral("Traseiro"));
        QCOMPARE(st->edtProduto->text(), QStringLiteral("3001"));
        QCOMPARE(st->txtProduto->text(), QStringLiteral("TRASEIRO SERROTE BOVINO"));
        // The proposal is not final. Once a label has been read the product can be typed or looked
        // up, which was locked before.
        QVERIFY(!st->edtProduto->isReadOnly());
        QVERIFY(st->btnProduto->isEnabled());
        QVERIFY(st->sessao()->Pesando);
        QCOMPARE(st->lblMensagem->caption(), QString()); // the reader clears the bar after its code

        // Typed, the same label leaves the operator the waiting message.
        st->ReiniciaPesagem(true);
        // The station was reset first, so nothing shown below is left over from the label before
        // it.
        st->edtManualID->setText(QStringLiteral("R0000000000102A3"));
        // Called in place of the operator leaving the field. This path runs the same check as the
        // reader but does not clear the message bar afterwards.
        st->edtManualIDExit();
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(st->edtProduto->text(), QStringLiteral("3003"));
        QCOMPARE(st->lblMensagem->caption(), QStringLiteral("Aguardando Pesagem Produto..."));
    }

    // --- Carcass label --------------------------------------------------------------------------

    void manualCodesAreZeroFilled_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("mensagens");
        // A label has 16 characters: the prefix, 13 digits of registration, the half and the piece
        // type. 101A1 has no prefix and three digits, so R is put in front and ten zeros before
        // 101.
        QTest::newRow("no prefix") << QStringLiteral("101A1") << QStringLiteral("R0000000000101A1") << QStringList();
        QTest::newRow("R prefix") << QStringLiteral("R101A1") << QStringLiteral("R0000000000101A1") << QStringList();
        QTest::newRow("lower case") << QStringLiteral("r101b3") << QStringLiteral("R0000000000101B3") << QStringList();
        QTest::newRow("A prefix is kept, then refused")
            << QStringLiteral("A101A1") << QString()
            << QStringList{CR + QStringLiteral("Operação não permitida! A Etiqueta Lida \"A0000000000101A1\" não é uma etiqueta de Rastreabilidade válida!")};
        // Twelve digits match the box number the test registers, so no prefix and no zeros are
        // added. The message shows the code as it was typed.
        QTest::newRow("box number code is not filled")
            << QStringLiteral("000000010070") << QString()
            << QStringList{CR + QStringLiteral("Operação não permitida! A Etiqueta Lida \"000000010070\" não é uma etiqueta de Rastreabilidade válida!")};
    }

    void manualCodesAreZeroFilled()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, campo);
        QFETCH(QStringList, mensagens);
        // Box numbers of 12 digits are read as box-number codes.
        exec(QStringLiteral("INSERT INTO kelda_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao) "
                            "VALUES (2, 12, 'CAIXA DE 12')"));
        // Tells the plant that the whole code, 12 digits from position 1, is a box number.
        exec(QStringLiteral("INSERT INTO kelda_pcp.item_parametro_codigo_barras (id_item_parametro_codigo_barras, id_parametro_codigo_barras, "
                            "coluna_relacionada, posicao, qtd_digitos) VALUES (99, 2, 'NUMERO_CAIXA', 1, 12)"));
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        st->btnAbrirPesagem->click();
        QVERIFY(st->chkManual->isChecked());
        // setText() does not go through the keyboard, so the test puts the code in upper case
        // itself, as a typed one is.
        st->edtManualID->setText(digitado.toUpper());
        st->edtManualIDExit();
        QCOMPARE(modal.texts(), mensagens);
        QCOMPARE(st->edtManualID->text(), campo);
        // A box number has no piece type, hence 0, and it still counts as a label read although
        // the label check refuses it.
        if (digitado == QLatin1String("000000010070")) {
            QCOMPARE(st->sessao()->tipo_peca, 0);
            QVERIFY(st->sessao()->etiqueta_lida);
        }
    }

    void labelRefusals_data()
    {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QStringList>("mensagens");
        // The first three rows spoil one place of the label each: the prefix, the half and the
        // piece type. No database is needed to refuse them.
        QTest::newRow("prefix") << QStringLiteral("X0000000000101A1")
                                << QStringList{CR + QStringLiteral("Operação não permitida! A Etiqueta Lida \"X0000000000101A1\" não é uma etiqueta de "
                                                                   "Rastreabilidade válida!")};
        QTest::newRow("half") << QStringLiteral("R0000000000101C1")
                              << QStringList{CR + QStringLiteral("Operação não permitida! O código da Banda da carcaça informada está errado! São "
                                                                 "aceitos somente os valores: 1 ou 2 ou A ou B")};
        QTest::newRow("piece type") << QStringLiteral("R0000000000101A4")
                                    << QStringList{CR + QStringLiteral("Operação não permitida! O tipo de carcaça informado está errado! São aceitos "
                                                                       "somente os valores: 1, 2 ou 3 (Traseiro, PA ou Dianteiro)!")};
        // The carcass weighs 133 cold and 130 hot. Meat loses weight as it cools, so a cold weight
        // above the hot one points to a wrong weighing, and the message names both.
        QTest::newRow("cold above hot") << QStringLiteral("R0000000000104B1")
                                        << QStringList{CR + QStringLiteral("Atenção! Carcaça não pode ser quarteada pois esta com Peso Frio(133) maior "
                                                                           "que o Peso Quente(130)!")};
        // Without a check-weighing there is no cold weight to compare, so the absence of the
        // record is a refusal of its own.
        QTest::newRow("no check-weighing") << QStringLiteral("R0000000000105A1")
                                           << QStringList{CR + QStringLiteral("Atenção! Esta carcaça não pode ser quarteada pois não existe Pesagem de "
                                                                              "Conferência para a mesma!")};
        // Yesterday's carcass of the demo: order 1001 takes bovine carcasses of today only.
        QTest::newRow("slaughtered yesterday")
            << QStringLiteral("R0000000000111A2")
            << QStringList{CR + QStringLiteral("Operação não permitida! A etiqueta lida pertence a ") + CR + QStringLiteral("data de abate ")
                           + QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" não cadastrada na OP 1001") + CR
                           + QStringLiteral(" para o produto MEIA CARCACA BOVINA MACHO")};
    }

    void labelRefusals()
    {
        QFETCH(QString, etiqueta);
        QFETCH(QStringList, mensagens);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // The label goes through the reader's handler, which runs the check and then resets the
        // station when it fails.
        abrePesagemELe(etiqueta);
        // Only as many messages as the row names are compared, from the first on; the reason for
        // the refusal has to come first.
        QCOMPARE(modal.texts().mid(0, mensagens.size()), mensagens);
        // Refusals of the label check come in the station's own message window, at 18 points.
        QCOMPARE(modal.shown.first().className, QStringLiteral("TF_Mensagem"));
        QCOMPARE(modal.shown.first().fontSize, 18);
        // The station is reset for the next label: nothing of this one is left.
        QCOMPARE(st->edtManualID->text(), QString());
        QCOMPARE(st->edtProduto->text(), QString());
        QVERIFY(st->edtProduto->isReadOnly());
        QVERIFY(!st->btnProduto->isEnabled());
        QVERIFY(!st->sessao()->Pesando);
        QVERIFY(!st->btnConfirma->isEnabled());
        // The panel's fields read from this query, so closing it is what empties them.
        QVERIFY(!st->Q_DadosEtiqueta->isActive());
    }

    void aRefusedSlaughterDateStillShowsTheCarcass()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        st->btnAbrirPesagem->click();
        bool falha = false;
        // The check is called directly and reports through its last argument. The reset that
        // follows a refused label on the reader's way does not run here, so what the check itself
        // leaves on the panel can be seen.
        st->ValidaEtiquetaCarcaca(st->edtManualID, QStringLiteral("R0000000000106A1"), falha);
        QVERIFY(falha);
        // One message only: the date refusal ends the check before another reason is reported.
        QCOMPARE(modal.shown.size(), 1);
        QVERIFY2(modal.shown.first().text.startsWith(CR + QStringLiteral("Operação não permitida! A etiqueta lida pertence a ") + CR
                                                     + QStringLiteral("data de abate 01/01/2000")),
                 qPrintable(modal.shown.first().text));
        QCOMPARE(st->DBText3->text(), QStringLiteral("01/01/2000")); // the panel shows the carcass anyway
    }

    void halfCharacterIsRewrittenToThePlantsStandard_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QString>("lido");
        QTest::addColumn<QString>("campo");
        // The plant writes the halves either as 1 and 2 or as A and B. With the numeric standard A
        // becomes 1, so ...101A3 turns into ...10113; with the alphabetic one 2 becomes B, so
        // ...10123 turns into ...101B3.
        QTest::newRow("numeric") << QStringLiteral("N") << QStringLiteral("R0000000000101A3") << QStringLiteral("R000000000010113");
        QTest::newRow("alphabetic") << QStringLiteral("A") << QStringLiteral("R000000000010123") << QStringLiteral("R0000000000101B3");
    }

    void halfCharacterIsRewrittenToThePlantsStandard()
    {
        QFETCH(QString, padrao);
        QFETCH(QString, lido);
        QFETCH(QString, campo);
        // The first column switches the rule on and the second chooses the standard, N or A.
        // Written before the station opens.
        exec(QStringLiteral("UPDATE kelda_pcp.parametros SET validar_padrao_etq_rastreab = 1, padrao_etq_rastreabilidade = '%1'").arg(padrao));
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(lido);
        QCOMPARE(modal.texts(), QStringList());
        // The field holds the rewritten label, and the piece type at its end is untouched, so the
        // forequarter's product is still proposed.
        QCOMPARE(st->edtManualID->text(), campo);
        QCOMPARE(st->edtProduto->text(), QStringLiteral("3003"));
    }

    void slaughterFlagColumnComesFromAFixedList_data()
    {
        QTest::addColumn<QString>("caracteres");
        QTest::addColumn<QString>("coluna");
        // The slaughter record has one flag for each half and piece type, and the last two
        // characters of the label name the column.
        for (const char *c : {"A1", "A2", "A3", "B1", "B2", "B3"})
            QTest::newRow(c) << QString::fromLatin1(c) << QString::fromLatin1(c);
        QTest::newRow("lower case") << QStringLiteral("b2") << QStringLiteral("B2");
        // Anything outside the six names gives an empty string. A column name cannot be passed as
        // a bound value and has to stand in the SQL text itself, so it is taken from a fixed list
        // and not from the label. A numeric half such as 12 is not in the list either and has to
        // be turned into a letter first.
        QTest::newRow("numeric half") << QStringLiteral("12") << QString();
        QTest::newRow("injection") << QStringLiteral("A1=1 OR 1") << QString();
        QTest::newRow("other column") << QStringLiteral("DATA_ABATE") << QString();
    }

    void slaughterFlagColumnComesFromAFixedList()
    {
        QFETCH(QString, caracteres);
        QFETCH(QString, coluna);
        // A static function of the text alone, so no station is opened for it.
        QCOMPARE(TF_QuarteioDetalhe::ColunaFlagRegistroAbate(caracteres), coluna);
    }

    void demoCarcassesShowTheirCase_data()
    {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QStringList>("mensagens");
        // Each row is a carcass of the demo plant as delivered, read without changing the data
        // first.
        QTest::newRow("declassified, reason allowed") << QStringLiteral("R0000000000107A1") << QStringList();
        QTest::newRow("already quartered") << QStringLiteral("R0000000000108A1") << QStringList{QStringLiteral("Esta Etiqueta já foi lida!")};
        // Buffalo carcasses: order 1001 takes them from any slaughter date, so only the line's limit of 5 days applies.
        QTest::newRow("six days old") << QStringLiteral("R0000000000109A1")
                                      << QStringList{QStringLiteral("Essa carcaça foi abatida a (6) dias! Não é permitido quartear carcaças com mais de "
                                                                    "(5 ) dias de abate!")};
        // Five days is still allowed with a limit of 5 and six is not: the limit itself is
        // included.
        QTest::newRow("five days old") << QStringLiteral("R0000000000110B3") << QStringList();
    }
    void demoCarcassesShowTheirCase()
    {
        QFETCH(QString, etiqueta);
        QFETCH(QStringList, mensagens);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(etiqueta);
        QCOMPARE(modal.texts(), QStringList()); // both pass the checks of the reading
        // Reading the label has already set these two flags. They are turned off so that
        // LerEtiqueta() reads the label again, as readingAtConfirmation() does too.
        st->sessao()->Pesando = false;
        st->sessao()->etiqueta_lida = false;
        st->LerEtiqueta(); // the checks of the confirmation: declassification reason, pieces already read
        QCOMPARE(modal.texts(), mensagens);
        QCOMPARE(st->sessao()->erro, !mensagens.isEmpty());
        // The registration is the 13 characters after the prefix: R0000000000107A1 gives 107.
        if (mensagens.isEmpty())
            QCOMPARE(st->sessao()->id_registro_abate, etiqueta.mid(1, 13).toInt());
    }

    void readingAtConfirmation_data()
    {
        // "antes" is SQL run before the station opens and "depois" SQL run between the reading of
        // the label and its confirmation, which stands for another station changing the carcass
        // meanwhile. "tamanho" is the font size of the message and "erroCodigo" the separate flag
        // for a refused label.
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<bool>("erroCodigo");
        const QString r101 = QStringLiteral("R0000000000101A1");
        const QString jaLida = QStringLiteral("Esta Etiqueta já foi lida!");
        QTest::newRow("accepted") << r101 << QString() << QString() << QString() << 0 << false;
        // The label ends in A1, so the flag in column a1 blocks it. The next row sets a2, the flag
        // of the plate of the same half, and that leaves the hindquarter free.
        QTest::newRow("flag of the half and piece") << r101 << QString() << QStringLiteral("UPDATE kelda_pec.registro_abate SET a1 = 1 WHERE id_registro_abate = 101")
                                                    << jaLida << 28 << true;
        QTest::newRow("flag of another piece") << r101 << QString() << QStringLiteral("UPDATE kelda_pec.registro_abate SET a2 = 1 WHERE id_registro_abate = 101")
                                               << QString() << 0 << false;
        // No flag is set on the slaughter record here; the piece recorded with registration 101,
        // half 1 and type 1 is enough to refuse the label.
        QTest::newRow("already recorded")
            << r101 << QString()
            << QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, sequencial_produto, origem) "
                              "VALUES (71001, 101, 1, 1, 3001, 'Q')")
            << jaLida << 28 << true;
        // A piece with a reversal date no longer counts, so its label can be read again. The rule
        // between hindquarter and plate is different: there reversed pieces do count.
        QTest::newRow("recorded and reversed") << r101 << QString()
                                               << QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, "
                                                                 "sequencial_produto, origem, data_estorno) VALUES (71001, 101, 1, 1, 3001, 'Q', sysdate())")
                                               << QString() << 0 << false;
        // The limit of the line is 5 days. A carcass of 6 days ago is refused and the next row, 5
        // days ago, passes. The date is counted from the database's own day.
        QTest::newRow("one day too old")
            << r101 << QString()
            << QStringLiteral("UPDATE kelda_pec.registro_abate SET data_abate = add_days(trunc_date(sysdate()), -6) WHERE id_registro_abate = 101")
            << QStringLiteral("Essa carcaça foi abatida a (6) dias! Não é permitido quartear carcaças com mais de (5 ) dias de abate!") << 18 << true;
        QTest::newRow("exactly the limit")
            << r101 << QString()
            << QStringLiteral("UPDATE kelda_pec.registro_abate SET data_abate = add_days(trunc_date(sysdate()), -5) WHERE id_registro_abate = 101")
            << QString() << 0 << false;
        // The slaughter record now points to a weighing that does not exist, so the search for it
        // comes back empty.
        QTest::newRow("no carcass weighing")
            << r101 << QString() << QStringLiteral("UPDATE kelda_pec.registro_abate SET id_carcaca_pesagem = 999999 WHERE id_registro_abate = 101")
            << QStringLiteral("Não foi encontrada a pesagem da carcaça para esta etiqueta lida!") << 18 << true;
        // Carcass 103 was declassified with reason CT, which product 3001 does not accept. The row
        // after it registers CT for that product and the same label passes.
        QTest::newRow("reason not allowed") << QStringLiteral("R0000000000103A1") << QString() << QString()
                                            << QStringLiteral("Operação não Permitida! Etiqueta lida Desclassificada com o Motivo CT, Motivo Desclassificação "
                                                              "não permitido para este Produto, verifique os Parâmetros do Quarteio.")
                                            << 24 << true;
        QTest::newRow("reason allowed") << QStringLiteral("R0000000000103A1")
                                        << QStringLiteral("INSERT INTO kelda_pcp.parametro_quarteio_motivo (sequencial_produto, sigla) VALUES (3001, 'CT')")
                                        << QString() << QString() << 0 << false;
        // The minus sign is not SQL but a mark for the test to append a character, which makes the
        // label 17 long. This refusal sets the general error flag and not the one of the label.
        QTest::newRow("code too long") << r101 << QString() << QStringLiteral("-") << QStringLiteral("Código de Barras Inválido!") << 24 << false;
    }

    void readingAtConfirmation()
    {
        QFETCH(QString, etiqueta);
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        QFETCH(QString, mensagem);
        QFETCH(int, tamanho);
        QFETCH(bool, erroCodigo);
        if (!antes.isEmpty())
            exec(antes);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // The label passes its first check here in each row; what changes afterwards must be
        // caught at the confirmation.
        abrePesagemELe(etiqueta);
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(st->edtProduto->text(), QStringLiteral("3001"));
        // The field is written again so that the confirmation reads from it, with one character
        // too many for the marked row.
        st->edtManualID->setText(depois == QLatin1String("-") ? etiqueta + QStringLiteral("1") : etiqueta);
        if (!depois.isEmpty() && depois != QLatin1String("-"))
            exec(depois);
        st->sessao()->Pesando = false;
        st->sessao()->etiqueta_lida = false;
        st->LerEtiqueta();
        QCOMPARE(modal.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(st->sessao()->erro, !mensagem.isEmpty());
        QCOMPARE(st->sessao()->erro_codigo_barras, erroCodigo);
        if (mensagem.isEmpty()) {
            QVERIFY(st->sessao()->etiqueta_lida);
            QVERIFY(st->sessao()->Pesando);
            QCOMPARE(st->sessao()->id_registro_abate, etiqueta.mid(1, 13).toInt());
            // Half A is kept as 1 in the session, the form in which the recorded pieces store it.
            QCOMPARE(st->sessao()->banda, 1);
            QCOMPARE(st->sessao()->tipo_peca, 1);
            QVERIFY(st->sessao()->id_carcaca_pesagem != 0);
            QCOMPARE(st->sessao()->sexo_carcaca, QStringLiteral("M"));
        } else {
            QCOMPARE(modal.shown.first().fontSize, tamanho);
            // A refused label is cleared from the field, so the next reading starts empty.
            QCOMPARE(st->edtManualID->text(), QString());
            // The duplicate test still runs after a refused reason and marks the label read; the error
            // flag alone keeps the piece from being recorded.
            QCOMPARE(st->sessao()->etiqueta_lida, mensagem.contains(QLatin1String("Desclassificada")));
        }
    }

    // Digits the label must hold: anything else is a conversion error that ends the check through the
    // exception dialog, before a registration the label does not hold is looked up.
    void labelDigitsThatAreNotNumbers_data()
    {
        // "confirmacao" chooses the way in: the confirmation's LerEtiqueta() or the reading's
        // ValidaEtiquetaCarcaca().
        QTest::addColumn<bool>("confirmacao");
        QTest::addColumn<QString>("etiqueta");
        QTest::newRow("registration, label check") << false << QStringLiteral("RABCDEFGHIJKLMA1");
        // The tenth zero is the letter O, easily mistaken for the digit when a code is typed.
        QTest::newRow("registration, reading") << true << QStringLiteral("R00000000001O1A1");
        // The same label gives a message in labelRefusals(), where the label check tests the half
        // first. The confirmation expects a number and raises an error instead.
        QTest::newRow("half, reading") << true << QStringLiteral("R0000000000101C1");
        QTest::newRow("piece type without the prefix, reading") << true << QStringLiteral("X0000000000101AZ");
    }

    void labelDigitsThatAreNotNumbers()
    {
        QFETCH(bool, confirmacao);
        QFETCH(QString, etiqueta);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        st->btnAbrirPesagem->click();
        st->chkManual->setChecked(false);
        st->edtManualID->setText(etiqueta);
        bool falha = false;
        // Called directly, the functions throw into the test. In the running station the same
        // error is shown by the exception dialog, as serialReaderOverAPseudoTerminal() sees with
        // the first of these labels.
        if (confirmacao)
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, st->LerEtiqueta());
        else
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, st->ValidaEtiquetaCarcaca(st->edtManualID, etiqueta, falha));
        QCOMPARE(modal.texts(), QStringList());
        // The error comes before the label is marked as read, so nothing of it can be recorded.
        QVERIFY(!st->sessao()->etiqueta_lida);
    }

    void hindquarterAndPlateOfOneHalf_data()
    {
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("meia");
        QTest::addColumn<int>("produto");
        QTest::addColumn<QString>("mensagem");
        // The hindquarter carries a reversal date and still blocks the plate: what counts is that
        // it was once produced from this half.
        const QString traseiro = QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, sequencial_produto, origem, "
                                                "data_estorno) VALUES (71001, 101, 1, 1, 3004, 'Q', sysdate())");
        // The plate of half 1, recorded and not reversed.
        const QString pa = QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, sequencial_produto, origem) "
                                          "VALUES (71001, 101, 1, 2, 3002, 'Q')");
        QTest::newRow("plate after a reversed hindquarter")
            << traseiro << 2 << 1 << 3002
            << QStringLiteral("Operação não permitida! Etiqueta de P.A. já baixada, foi produzido o quarto traseiro dessa carcaça.");
        QTest::newRow("plate without label after hindquarter")
            << traseiro << 9 << 1 << 3002
            << QStringLiteral("Operação não permitida! Etiqueta de P.A. já baixada, foi produzido o quarto traseiro dessa carcaça.");
        // The two halves of a carcass are kept apart, so a hindquarter of half 1 says nothing
        // about the plate of half 2.
        QTest::newRow("plate of the other half") << traseiro << 2 << 2 << 3002 << QString();
        QTest::newRow("whole hindquarter after plate")
            << pa << 1 << 1 << 3004
            << QStringLiteral("Operação não permitida! Não é possivel produzir quarto traseiro dessa carcaça pois a etiqueta de P.A já foi baixada");
        // Only the whole hindquarter, product 3004, excludes the plate. The plain one, 3001, can
        // still follow it, and this row differs from the one above in the product alone.
        QTest::newRow("plain hindquarter after plate") << pa << 1 << 1 << 3001 << QString();
    }

    void hindquarterAndPlateOfOneHalf()
    {
        QFETCH(QString, gravado);
        QFETCH(int, tipo);
        QFETCH(int, meia);
        QFETCH(int, produto);
        QFETCH(QString, mensagem);
        exec(gravado);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // The arguments are piece type, half, product and registration. It answers true when the
        // piece may go on, and a refusal has shown its message by the time it returns.
        QCOMPARE(st->ValidaQuartoTraseiroPA(tipo, meia, produto, 101), mensagem.isEmpty());
        QCOMPARE(modal.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    }

    void productAgainstTheCarcass_data()
    {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<bool>("semEtiqueta");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("tamanho");
        // Takes a product out of the raw-material family. The three rows that follow use it for
        // the product of each piece type, and each gets the message naming that type.
        const QString semFamilia = QStringLiteral("DELETE FROM kelda_pcp.familia_materia_prima WHERE codigo_material = %1");
        QTest::newRow("accepted") << QStringLiteral("R0000000000101A1") << QString() << QString() << false << QString() << 0;
        QTest::newRow("hindquarter outside its family")
            << QStringLiteral("R0000000000101A1") << semFamilia.arg(3001) << QString() << false
            << QStringLiteral("Produto não pertence a família do Traseiro!. Verifique no Parâmetros de Rendimento!!") << 13;
        QTest::newRow("plate outside its family")
            << QStringLiteral("R0000000000101A2") << semFamilia.arg(3002) << QString() << false
            << QStringLiteral("Produto não pertence a família do PA!. Verifique no Parâmetros de Rendimento!!") << 13;
        QTest::newRow("forequarter outside its family")
            << QStringLiteral("R0000000000101A3") << semFamilia.arg(3003) << QString() << false
            << QStringLiteral("Produto não pertence a família do Dianteiro!. Verifique no Parâmetros de Rendimento!!") << 13;
        QTest::newRow("female carcass, male product")
            << QStringLiteral("R0000000000101A1") << QStringLiteral("UPDATE kelda_pec.registro_abate SET sexo = 'F' WHERE id_registro_abate = 101")
            << QString() << false << QStringLiteral("O Sexo do produto informado não confere com o sexo da carcaça!") << 15;
        // Two statements in one text, split by the test at the semicolon and blank. With the rule
        // turned off for the destination the female carcass passes with the male product.
        QTest::newRow("female carcass, destination without the sex rule")
            << QStringLiteral("R0000000000101A1")
            << QStringLiteral("UPDATE kelda_pec.registro_abate SET sexo = 'F' WHERE id_registro_abate = 101; "
                              "UPDATE kelda_pec.destino_abate SET validar_sexo_carcaca_quarteio = 0")
            << QString() << false << QString() << 0;
        // The code is put into the field after the label has proposed 3001, so the confirmation
        // meets a product it cannot find.
        QTest::newRow("unknown product") << QStringLiteral("R0000000000101A1") << QString() << QStringLiteral("9999") << false
                                         << QStringLiteral("Produto sem permissão nos Parâmetros de Quarteio para produzir na operação!") << 24;
        QTest::newRow("no label") << QStringLiteral("R0000000000101A1") << QString() << QString() << true
                                  << QStringLiteral("É necessário informar o Código de Barras da Carcaça!") << 20;
    }

    void productAgainstTheCarcass()
    {
        QFETCH(QString, etiqueta);
        QFETCH(QString, ajuste);
        QFETCH(QString, produto);
        QFETCH(bool, semEtiqueta);
        QFETCH(QString, mensagem);
        QFETCH(int, tamanho);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // The label is read on unchanged data, so the product is proposed as usual; the change
        // comes afterwards and only the last check can notice it.
        abrePesagemELe(etiqueta);
        QCOMPARE(modal.texts(), QStringList());
        for (const QString &sql : ajuste.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            exec(sql);
        // The label is read once more so that the session takes up the changed carcass, its sex
        // for example.
        st->sessao()->etiqueta_lida = false;
        st->LerEtiqueta();
        QCOMPARE(modal.texts(), QStringList());
        if (!produto.isEmpty())
            st->edtProduto->setText(produto);
        // Both the field and the flag are cleared: either one left over would still speak for a
        // label.
        if (semEtiqueta) {
            st->edtManualID->clear();
            st->sessao()->etiqueta_lida = false;
        }
        // Runs the check of the product against the carcass by itself, without a weight and
        // without recording.
        st->ValidaProdutoCarcaca();
        QCOMPARE(modal.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(st->sessao()->erro, !mensagem.isEmpty());
        if (!mensagem.isEmpty()) {
            QCOMPARE(modal.shown.first().fontSize, tamanho);
            // An unknown product leaves the label; a product that does not suit the carcass (or no label) clears it.
            QCOMPARE(st->edtManualID->text().isEmpty(), tamanho != 24);
        }
    }

    // --- Product and tare -----------------------------------------------------------------------

    void productRefusals_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("tamanho");
        // 3003 is an item of the order but made from the forequarter, and the label read is a
        // hindquarter's. 2001 in the next row is not an item at all, so the two get different
        // messages and leave the station in different states.
        QTest::newRow("another piece's product") << QStringLiteral("3003") << QStringLiteral("Produto não encontrado nesta ordem de produção!") << 24;
        QTest::newRow("not an item of the order")
            << QStringLiteral("2001")
            << CR + QStringLiteral("Operação não permitida! O produto MEIA CARCACA BOVINA MACHO não está cadastrado na ") + CR + QStringLiteral("OP 1001!") << 18;
    }

    void productRefusals()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        QFETCH(int, tamanho);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        // Noted before the change, since the refused product must not bring a tare of its own.
        const double tara = double(st->edtTara->Value());
        modal.shown.clear();
        // Entering the field notes its code and leaving it compares the two, so the text has to be
        // changed between the calls; unchangedProductIsNotCheckedAgain() shows the other case.
        st->edtProdutoEnter();
        st->edtProduto->setText(codigo);
        st->edtProdutoExit();
        QCOMPARE(modal.texts(), QStringList{mensagem});
        QCOMPARE(modal.shown.last().fontSize, tamanho);
        QCOMPARE(double(st->edtTara->Value()), tara); // the tare is left as it was
        // The font size tells the two refusals apart. At 24 the product alone is refused and the
        // error flag stands; at 18 the label check has failed and the piece is over.
        if (tamanho == 24) {
            QVERIFY(st->sessao()->erro);
            QCOMPARE(st->txtProduto->text(), QString());
        } else {
            QCOMPARE(st->edtProduto->text(), QString()); // the label check cleared the product
            QVERIFY(!st->sessao()->Pesando);
        }
    }

    // Product 3005 of the demo order is made from any piece type of the species it names.
    void productOfAnyPieceType_data()
    {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("hindquarter") << QStringLiteral("R0000000000101A1") << QString();
        QTest::newRow("plate") << QStringLiteral("R0000000000101A2") << QString();
        QTest::newRow("forequarter") << QStringLiteral("R0000000000101B3") << QString();
        // Carcass 110 is a buffalo, a species product 3005 does not name. The half and piece type
        // of the label are valid, so the species alone decides.
        QTest::newRow("another species") << QStringLiteral("R0000000000110A1")
                                         << CR + QStringLiteral("Operação não permitida! A espécie da matéria prima não esta cadastrada como espécie de gado "
                                                                "permitida nos Parâmetros do Quarteio do Produto.");
    }

    void productOfAnyPieceType()
    {
        QFETCH(QString, etiqueta);
        QFETCH(QString, mensagem);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(etiqueta);
        QCOMPARE(modal.texts(), QStringList());
        st->edtProdutoEnter();
        // Replaces the product the label has just proposed, a different one for each piece type,
        // by the one that suits them all.
        st->edtProduto->setText(QStringLiteral("3005"));
        st->edtProdutoExit();
        QCOMPARE(modal.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // A refused species empties the product field; an accepted product stays in it.
        QCOMPARE(st->edtProduto->text(), mensagem.isEmpty() ? QStringLiteral("3005") : QString());
    }

    void unchangedProductIsNotCheckedAgain()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        st->edtProdutoEnter();
        // With the item gone from the order a check of 3001 would now fail, so the absence of a
        // message proves that no check ran.
        exec(QStringLiteral("DELETE FROM kelda_pcp.item_tabela_pcp WHERE sequencial_produto = 3001"));
        st->edtProdutoExit(); // same code: no check, no query
        QCOMPARE(modal.texts(), QStringList());
        QVERIFY(!st->sessao()->erro);
    }

    void tareOfTheProduct_data()
    {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<double>("carretilha");
        QTest::addColumn<double>("gancheira");
        // The product has no values of its own, so the company's 1.8 for the trolley and 0.6 for
        // the hook are used.
        QTest::newRow("trolley and hook from the company") << QStringLiteral("R0000000000101A1") << QString() << 1.8 << 0.6;
        // Values on the product go before those of the company: 2.5 and 0.9 instead of 1.8 and
        // 0.6.
        QTest::newRow("product's own trolley and hook")
            << QStringLiteral("R0000000000101A1") << QStringLiteral("UPDATE kelda_ven.produto SET tara_carretilha = 2.5, tara_gancheira = 0.9 WHERE sequencial_produto = 3001")
            << 2.5 << 0.9;
        // What hangs differs by piece: the forequarter takes a trolley and no hook, and the boxed
        // plate neither, so its tare is the packaging alone.
        QTest::newRow("trolley without hook") << QStringLiteral("R0000000000101A3") << QString() << 1.8 << 0.0;
        QTest::newRow("boxed plate") << QStringLiteral("R0000000000101A2") << QString() << 0.0 << 0.0;
    }

    void tareOfTheProduct()
    {
        QFETCH(QString, etiqueta);
        QFETCH(QString, ajuste);
        QFETCH(double, carretilha);
        QFETCH(double, gancheira);
        if (!ajuste.isEmpty())
            exec(ajuste);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(etiqueta);
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(st->sessao()->p_pesoCarretilha, carretilha);
        QCOMPARE(st->sessao()->p_pesoGancheira, gancheira);
        // The packaging part is asked of the database function for the proposed product, so the
        // expected value follows the demo data and is not a number written here.
        const double pacote = m_plant->scalar(QStringLiteral("SELECT peso_bruto_produto(sequencial_produto, 0, 1, 1) FROM kelda_ven.produto "
                                                             "WHERE codigo_produto = '%1'")
                                                  .arg(st->edtProduto->text()))
                                  .toDouble();
        // The session keeps the packaging by itself while the field shows the sum. For the
        // hindquarter the field holds the packaging plus 1.8 + 0.6 = 2.4.
        QCOMPARE(st->sessao()->valor_tara, pacote);
        // The sum of decimals is not exact in binary, so a tiny difference is allowed.
        QVERIFY(qAbs(double(st->edtTara->Value()) - (pacote + carretilha + gancheira)) < 1e-9);

        // The operator's tare wins once the field is left.
        st->edtTara->setValue(0.5);
        // Called in place of leaving the field. From here on the session holds the typed 0.5 and
        // not the packaging weight.
        st->edtTaraExit();
        QCOMPARE(st->sessao()->valor_tara, 0.5);
    }

    // A product whose packaging gives a negative tare is refused with a warning; the station clears the tare
    // and stops weighing, so the piece on the scale is not confirmed with the previous product's tare.
    void negativeTareStopsTheProductChoice()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        QCOMPARE(st->edtProduto->text(), QStringLiteral("3001"));
        QVERIFY(st->sessao()->Pesando);
        const double tara = double(st->edtTara->Value());
        const double taraProduto = st->sessao()->valor_tara;
        // Changed after 3001 has its tare, so the negative value is met only when the new
        // product's tare is worked out.
        exec(QStringLiteral("UPDATE kelda_ven.embalagem SET peso = -5 WHERE id_embalagem = 1"));
        st->edtProdutoEnter();
        st->edtProduto->setText(QStringLiteral("3004"));
        // Abort ends the choice after the warning has been shown; thrown into the test here, it
        // shows that nothing after the refusal was run.
        QVERIFY_THROWS_EXCEPTION(ExceptionHook::Abort, st->edtProdutoExit());
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("ATENÇÃO! Valor da tara do produto não pode ser menor que zero! Verifique no "
                                                          "cadastro do produto as embalagens cadastradas, embalagem individual e coletiva")});
        // Both values were above zero before, so the zeros below come from the clearing and not
        // from the start.
        QVERIFY(tara > 0 && taraProduto > 0);
        QCOMPARE(double(st->edtTara->Value()), 0.0);
        QCOMPARE(st->sessao()->valor_tara, 0.0);
        QVERIFY(!st->sessao()->Pesando);
        // 58.4 would make an armed station ready. With no piece in progress the frame must be
        // ignored.
        envia(quadro(58.4, true));
        // The button is off already, so the test has to give the frame time to do harm before it
        // looks.
        QTest::qWait(300);
        QVERIFY(!st->btnConfirma->isEnabled());
    }

    void refusedProductLeavesTheCarcassFreeForAnother_data()
    {
        QTest::addColumn<QString>("primeira"); // the piece the station is ready to confirm
        QTest::addColumn<QString>("preparo"); // makes the product refusable
        QTest::addColumn<QString>("etiqueta"); // the next label, whose product the check proposes; empty: typed
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("som");
        // With no net weight and no packaging the gross comes to nothing, which refuses the
        // product with a standard message and its error sound.
        const QString semBruto = QStringLiteral("UPDATE kelda_ven.produto SET peso_liquido = 0, embalagem_individual = 0, embalagem_coletiva = 0, "
                                                "id_embalagem = NULL WHERE sequencial_produto = %1");
        // The negative packaging gives a gross below the net and so a negative tare, refused in a
        // plain message box without the sound.
        const QString taraNegativa = QStringLiteral("UPDATE kelda_ven.produto SET embalagem_individual = -5 WHERE sequencial_produto = %1");
        const QString mSemBruto = QStringLiteral("Produto sem Peso Bruto Informado no cadastro!") + CR
                                  + QStringLiteral("Acesse o cadastro de Produtos e informe o Peso Bruto");
        const QString mTara = QStringLiteral("ATENÇÃO! Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto "
                                             "as embalagens cadastradas, embalagem individual e coletiva");
        QTest::newRow("typed, no gross weight") << QStringLiteral("R0000000000101A1") << semBruto.arg(3004) << QString()
                                                << QStringLiteral("TF_MensagemPadrao") << mSemBruto << true;
        QTest::newRow("typed, negative tare") << QStringLiteral("R0000000000101A1") << taraNegativa.arg(3004) << QString()
                                              << QStringLiteral("QMessageBox") << mTara << false;
        // The first label is a forequarter, whose product is 3003, so spoiling 3001 leaves it
        // alone. The second label is a hindquarter and proposes the spoiled product.
        QTest::newRow("proposed, no gross weight") << QStringLiteral("R0000000000101A3") << semBruto.arg(3001) << QStringLiteral("R0000000000102A1")
                                                   << QStringLiteral("TF_MensagemPadrao") << mSemBruto << true;
        QTest::newRow("proposed, negative tare") << QStringLiteral("R0000000000101A3") << taraNegativa.arg(3001) << QStringLiteral("R0000000000102A1")
                                                 << QStringLiteral("QMessageBox") << mTara << false;
    }

    // A product that cannot be weighed leaves nothing armed, of its own or of the product before it,
    // and the carcass just read can be given another product.
    void refusedProductLeavesTheCarcassFreeForAnother()
    {
        QFETCH(QString, primeira);
        QFETCH(QString, preparo);
        QFETCH(QString, etiqueta);
        QFETCH(QString, classe);
        QFETCH(QString, mensagem);
        QFETCH(bool, som);
        // Mensagens is used here because the rows also compare the error sound, which the plain
        // recorder is not told how to judge.
        Mensagens msg;
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(primeira);
        envia(quadro(58.4, true));
        // The station has to be ready before the refusal; otherwise the checks that it is disarmed
        // would hold from the start.
        QTRY_VERIFY(st->btnConfirma->isEnabled());
        QVERIFY(st->LedConfirma->ligado());
        QVERIFY(st->edtTara->Value() > 0);
        QCOMPARE(msg.texts(), QStringList());

        // Spoils the product only now, after the first piece has been accepted and weighed.
        exec(preparo);
        if (etiqueta.isEmpty()) {
            st->edtProdutoEnter();
            st->edtProduto->setText(QStringLiteral("3004"));
            // Leaving the field may end in Abort. It is caught so that the typed and the proposed
            // rows go through the same checks below.
            try {
                st->edtProdutoExit();
            } catch (const ExceptionHook::Abort &) {
                // the field keeps the focus
            }
        } else {
            // No exception comes out on the reader's way: the refusal is dealt with inside and the
            // label stays in its field.
            st->ComDataPacketLeitorPacket(etiqueta);
            QCOMPARE(st->edtManualID->text(), etiqueta); // the label stays read
            QCOMPARE(st->DBText5->text(), QStringLiteral("Traseiro"));
        }
        QCOMPARE(msg.shown.size(), 1);
        QCOMPARE(msg.shown.first().className, classe);
        QCOMPARE(msg.shown.first().text, mensagem);
        QCOMPARE(msg.shown.first().sound, som);
        // From here on nothing of either product may be left: no readiness, no piece in progress,
        // no tare, no minimum weight and no code. The minimum matters as much as the tare, since
        // an old one could arm the scale for the wrong product.
        QVERIFY(!st->btnConfirma->isEnabled());
        QVERIFY(!st->LedConfirma->ligado());
        QVERIFY(!st->sessao()->Pesando);
        QCOMPARE(double(st->edtTara->Value()), 0.0);
        QCOMPARE(st->sessao()->valor_tara, 0.0);
        QCOMPARE(double(st->sessao()->PesoMinimoNovaPesagem), 0.0);
        QCOMPARE(st->edtProduto->text(), QString());
        QCOMPARE(st->txtProduto->text(), QString());
        // The label still counts, so the field stays open for another product instead of waiting
        // for a new label.
        QVERIFY(!st->edtProduto->isReadOnly());
        QVERIFY(st->btnProduto->isEnabled());
        // The very weight that made the station ready before the refusal must not do so now.
        envia(quadro(58.4, true));
        QTest::qWait(100);
        QVERIFY(!st->btnConfirma->isEnabled());

        // Another product for the same carcass arms the weighing again.
        st->edtProdutoEnter();
        // 3005 is made from any piece type, so it suits the carcass of each row whichever label
        // was read last.
        st->edtProduto->setText(QStringLiteral("3005"));
        st->edtProdutoExit();
        // Still the one message of the refusal: the new product was accepted in silence.
        QCOMPARE(msg.shown.size(), 1);
        QVERIFY(st->sessao()->Pesando);
        envia(quadro(58.4, true));
        QTRY_VERIFY(st->btnConfirma->isEnabled());
    }

    // A refusal left by one piece is not the next label's: the next valid label is read and shown.
    void anEarlierRefusalDoesNotSwallowTheNextLabel()
    {
        Mensagens msg;
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(QStringLiteral("R0000000000101A1"));
        st->edtProdutoEnter();
        st->edtProduto->setText(QStringLiteral("3003"));
        st->edtProdutoExit();
        QCOMPARE(msg.texts(), QStringList{QStringLiteral("Produto não encontrado nesta ordem de produção!")});
        // The operator clears the product and reads the next piece.
        st->edtProdutoEnter();
        st->edtProduto->clear();
        st->edtProdutoExit();
        // Emptying the field does not take the refusal back; the flag still stands when the next
        // label comes, so the reading must not stop at an error it finds already set.
        QVERIFY(st->sessao()->erro);
        st->ComDataPacketLeitorPacket(QStringLiteral("R0000000000102A1"));
        // The list has not grown: the new label brought no message of its own and did not repeat
        // the old one.
        QCOMPARE(msg.texts(), QStringList{QStringLiteral("Produto não encontrado nesta ordem de produção!")});
        QCOMPARE(st->edtManualID->text(), QStringLiteral("R0000000000102A1"));
        QCOMPARE(st->DBText5->text(), QStringLiteral("Traseiro"));
        // The registration shown is now that of the second carcass, so the panel was read anew.
        QCOMPARE(st->DBText6->text(), QStringLiteral("2"));
        QVERIFY(!st->edtProduto->isReadOnly());
        QVERIFY(st->btnProduto->isEnabled());
    }

    void minimumWeightIsThePercentageOfTheGross()
    {
        // The limit is a percentage: 50 makes the least weight half the gross weight of the
        // product.
        exec(QStringLiteral("UPDATE kelda_pcp.parametros SET limite_peso_minimo_quarteio = 50"));
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        abrePesagemELe(QStringLiteral("R0000000000101A2"));
        // Product 3002 is the one the plate's label proposes. Its gross comes from the same
        // database, so the test holds when the demo weights change.
        const double bruto = m_plant->scalar(QStringLiteral("SELECT peso_bruto_produto(3002, 18) FROM dual")).toDouble();
        QCOMPARE(double(st->sessao()->PesoMinimoNovaPesagem), bruto / 2);
    }

    // --- Addresses and plan ---------------------------------------------------------------------

    void blockedAddressIsRefused()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // Address 104 has a block record, and its reason is quoted in the message. The function
        // answers false for an address that cannot be used.
        QVERIFY(!st->VerificaEnderecoBloqueado(104));
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: \"MANUTENCAO DO TRILHO\" !")});
        QCOMPARE(modal.shown.first().fontSize, 20);
        QVERIFY(st->VerificaEnderecoBloqueado(101));
        // No address chosen is nothing to refuse, so an empty value passes without a message.
        QVERIFY(st->VerificaEnderecoBloqueado(QVariant()));
        exec(QStringLiteral("UPDATE kelda_mat.endereco_almoxarifado SET situacao = 'B' WHERE id_endereco_almoxarifado = 102"));
        QVERIFY(st->VerificaEnderecoBloqueado(102)); // blocked without a block record: usable
        // The three accepted addresses added no message to the first one.
        QCOMPARE(modal.shown.size(), 1);
    }

    void leavingABlockedAddressKeepsTheFocus()
    {
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        st->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(st));
        st->btnAbrirPesagem->click();
        st->cbxEnderecamento->setFocus();
        QCOMPARE(QApplication::focusWidget(), st->cbxEnderecamento);
        // Setting the key does not check the address; the check runs when the field is left.
        st->cbxEnderecamento->setKeyValue(104);
        // Tries to leave the field. The station refuses and moves the focus back to the address,
        // so the operator cannot go on with a blocked one.
        st->edtManualID->setFocus();
        // The station's own focus: the message took the window's activation for a moment.
        QTRY_COMPARE(st->focusWidget(), st->cbxEnderecamento);
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: \"MANUTENCAO DO TRILHO\" !")});
        // The message had taken the activation from the station, and leaving a field is noticed
        // properly only in an active window.
        st->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(st));
        // Address 102 is free, so this time the same step lets the focus go and adds no message.
        st->cbxEnderecamento->setKeyValue(102);
        st->edtManualID->setFocus();
        QTRY_COMPARE(st->focusWidget(), st->edtManualID);
        QCOMPARE(modal.shown.size(), 1);
    }

    void addressCapacity_data()
    {
        QTest::addColumn<int>("endereco");
        QTest::addColumn<int>("produto");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("mensagem");
        // A recorded piece with four places to fill: id, address, product and its age in days.
        // Each arg() fills the lowest marker left, so the values are given in that order.
        const QString peca = QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_endereco_almoxarifado, sequencial_produto, "
                                            "data_movimentacao, peso, tara, id_linha_producao, origem, forma_pesagem) "
                                            "VALUES (%1, %2, %3, add_days(sysdate(), -%4), 50, 1, 1, 'Q', 'Q')");
        QTest::newRow("free collective") << 101 << 3001 << QStringList() << QString();
        // An inactive address is refused as if it were not there, before its type or its load is
        // looked at.
        QTest::newRow("inactive") << 101 << 3001 << QStringList{QStringLiteral("UPDATE kelda_mat.endereco_almoxarifado SET ativo = 0 WHERE id_endereco_almoxarifado = 101")}
                                  << QStringLiteral("Operação não permitida! Endereço não localizado ou não disponível!");
        QTest::newRow("pallet") << 105 << 3001 << QStringList()
                                << QStringLiteral("Não é permitido endereçar Caixas/Peças em Endereços configurados para Armazenar Pallets! Por favor, verifique!");
        // A single address holds one piece, and yesterday's is still on it.
        QTest::newRow("single taken") << 106 << 3001 << QStringList{peca.arg(70001).arg(106).arg(3001).arg(1)}
                                      << QStringLiteral("Operação não permitida! O Endereço \"U01 - GANCHO UNICO 01\" é do tipo Único e já existe um Peças endereçado!");
        // The same piece recorded 11 days ago no longer occupies the address. For the rule on
        // mixing products age does not free it in this way: there a piece of 20 days ago is still
        // counted.
        QTest::newRow("single, piece of 11 days ago") << 106 << 3001 << QStringList{peca.arg(70001).arg(106).arg(3001).arg(11)} << QString();
        // No piece is recorded here; the flag of the address is enough by itself.
        QTest::newRow("single allocated") << 106 << 3001
                                          << QStringList{QStringLiteral("UPDATE kelda_mat.endereco_almoxarifado SET alocado = 1 WHERE id_endereco_almoxarifado = 106")}
                                          << QStringLiteral("Operação não permitida! Endereço já alocado!");
        // The capacity counts pieces of any product: one of 3001 and one of 3003 fill the two
        // places.
        QTest::newRow("collective full") << 102 << 3001
                                         << QStringList{QStringLiteral("UPDATE kelda_mat.endereco_almoxarifado SET numero_posicoes = 2 WHERE id_endereco_almoxarifado = 102"),
                                                        peca.arg(70001).arg(102).arg(3001).arg(1), peca.arg(70002).arg(102).arg(3003).arg(2)}
                                         << QStringLiteral("Operação não permitida! O Endereço \"T02 - TRILHO 02\" é do tipo Coletivo com Capacidade para 2 Peças, e já "
                                                           "existem 2 Peças endereçadas!");
        // Two pieces of 3003, one of them 20 days old, stand where 3001 is to go, and the message
        // counts both. The next row brings 3003 itself, which may join its own kind.
        QTest::newRow("no mixing") << 103 << 3001 << QStringList{peca.arg(70001).arg(103).arg(3003).arg(20), peca.arg(70002).arg(103).arg(3003).arg(1)}
                                   << QStringLiteral("Já existem 2 Peças do Produto 3003 - DIANTEIRO BOVINO endereçadas neste endereço, e não é permitido misturar "
                                                     "Produtos! Por favor, verifique!");
        QTest::newRow("same product where mixing is refused") << 103 << 3003 << QStringList{peca.arg(70001).arg(103).arg(3003).arg(1)} << QString();
        // The demo plant's addresses filled by yesterday's pieces, as shipped.
        QTest::newRow("demo U02") << 107 << 3001 << QStringList()
                                  << QStringLiteral("Operação não permitida! O Endereço \"U02 - GANCHO UNICO 02\" é do tipo Único e já existe um Peças endereçado!");
        QTest::newRow("demo U03") << 108 << 3001 << QStringList() << QStringLiteral("Operação não permitida! Endereço já alocado!");
        QTest::newRow("demo T05") << 109 << 3001 << QStringList()
                                  << QStringLiteral("Operação não permitida! O Endereço \"T05 - TRILHO 05\" é do tipo Coletivo com Capacidade para 2 Peças, e já "
                                                    "existem 2 Peças endereçadas!");
        // The counterpart of T05: this address has room for one more, so the piece is accepted.
        QTest::newRow("demo T06, one place left") << 110 << 3001 << QStringList() << QString();
        QTest::newRow("demo T07") << 111 << 3001 << QStringList()
                                  << QStringLiteral("Já existem 1 Peças do Produto 3003 - DIANTEIRO BOVINO endereçadas neste endereço, e não é permitido "
                                                    "misturar Produtos! Por favor, verifique!");
        QTest::newRow("demo T07, its own product") << 111 << 3003 << QStringList() << QString();
    }

    void addressCapacity()
    {
        QFETCH(int, endereco);
        QFETCH(int, produto);
        QFETCH(QStringList, sql);
        QFETCH(QString, mensagem);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        // Run after the station has opened, so a deactivated address 101 is met by the check under
        // test and not reported by the start-up.
        for (const QString &s : sql)
            exec(s);
        // Answers whether the piece fits, and has shown the reason when it does not.
        const bool cabe = st->VerificaCapacidadeEndereco(endereco, produto);
        QCOMPARE(cabe, mensagem.isEmpty());
        QCOMPARE(modal.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty())
            QCOMPARE(modal.shown.first().fontSize, 15);
    }

    void planLimit_data()
    {
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<double>("produzir");
        QTest::addColumn<QList<double>>("lotes");
        QTest::addColumn<bool>("esgotado");
        // Planned in units, the lots are counted and their weights do not matter: 2 lots of 3
        // leave one, and in the next row 2 of 2 leave none.
        QTest::newRow("units left") << QStringLiteral("U") << 3.0 << QList<double>{50, 50} << false;
        QTest::newRow("units used up") << QStringLiteral("U") << 2.0 << QList<double>{50, 50} << true;
        // A plan of zero is used up from the start, without a single lot.
        QTest::newRow("nothing planned") << QStringLiteral("U") << 0.0 << QList<double>{} << true;
        // Planned in kilograms, the weights are added: 60 + 39.5 = 99.5 is below 100 and leaves
        // room. The next row reaches 60 + 40 = 100 exactly and counts as used up.
        QTest::newRow("kilograms left") << QStringLiteral("KG") << 100.0 << QList<double>{60, 39.5} << false;
        QTest::newRow("kilograms used up") << QStringLiteral("KG") << 100.0 << QList<double>{60, 40} << true;
    }

    void planLimit()
    {
        QFETCH(QString, unidade);
        QFETCH(double, produzir);
        QFETCH(QList<double>, lotes);
        QFETCH(bool, esgotado);
        exec(QStringLiteral("UPDATE kelda_pcp.item_tabela_pcp SET tipo_unidade_medida = '%1', quantidade_produzir = %2 "
                            "WHERE id_tabela_pcp = 1001 AND sequencial_produto = 3001")
                 .arg(unidade)
                 .arg(produzir));
        // Removes the lots the demo plant brings along, so only those of the row are counted.
        exec(QStringLiteral("DELETE FROM kelda_pcp.lote_entrada WHERE id_tabela_pcp = 1001 AND sequencial_produto = 3001"));
        // Each weight of the row becomes one quartering lot of the product with an id of its own
        // from 60000 on.
        for (int i = 0; i < lotes.size(); ++i)
            exec(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, sequencial_produto, peso, quarteio, quantidade) "
                                "VALUES (%1, 1001, 3001, %2, 1, 1)")
                     .arg(60000 + i)
                     .arg(lotes[i]));
        // A lot of the product that is not a quartering lot does not count.
        exec(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, sequencial_produto, peso, quarteio, quantidade) "
                            "VALUES (69999, 1001, 3001, 500, 0, 1)"));
        // The lot above weighs 500, more than any plan in kilograms here, so counting it by
        // mistake would turn the rows with room left into failures.
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        st->edtProduto->setText(QStringLiteral("3001"));
        // The function only reports through this flag, so it is cleared first to be sure that a
        // true value comes from the call below.
        st->sessao()->erro = false;
        st->VerificaQuantidadePlano();
        QCOMPARE(st->sessao()->erro, esgotado);
        if (esgotado) {
            QCOMPARE(modal.texts(), QStringList{CR + QStringLiteral("Operação não permitida! A quantidade a produzir do produto \"3001\"") + CR
                                               + QStringLiteral(" na OP 1001 foi esgotada!")});
            QCOMPARE(modal.shown.first().fontSize, 14);
        } else {
            QCOMPARE(modal.texts(), QStringList());
        }
    }

    // The demo plant's order as shipped: 3005 is planned in units and both are made; 3001 has kilograms left.
    void planOfTheDemoProducts_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<bool>("esgotado");
        QTest::newRow("3005, used up") << QStringLiteral("3005") << true;
        QTest::newRow("3001, kilograms left") << QStringLiteral("3001") << false;
    }

    void planOfTheDemoProducts()
    {
        QFETCH(QString, produto);
        QFETCH(bool, esgotado);
        // Nothing is written to the plant here: the rows depend on the order and the lots it is
        // delivered with.
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        st->edtProduto->setText(produto);
        st->sessao()->erro = false;
        st->VerificaQuantidadePlano();
        QCOMPARE(st->sessao()->erro, esgotado);
        QCOMPARE(modal.texts(), esgotado ? QStringList{CR + QStringLiteral("Operação não permitida! A quantidade a produzir do produto \"%1\"").arg(produto) + CR
                                                       + QStringLiteral(" na OP 1001 foi esgotada!")}
                                         : QStringList());
    }
    // --- Label text and the data-only checks, without a station ------------------------------------

    void labelTextIsShapedAndParsedOnce_data()
    {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<int>("forma");
        QTest::addColumn<qint64>("registro"); // -1: none
        QTest::addColumn<int>("banda");       // 0: none
        QTest::addColumn<int>("tipo");        // -1: none
        using F = EtiquetaCarcaca::Forma;
        // Each row gives the shape reported and the three parts read from the text. The shape and
        // the parts are worked out separately, so a label can have a wrong shape and readable
        // parts, or the other way round.
        QTest::newRow("hindquarter of half A") << QStringLiteral("R0000000000101A1") << int(F::Valida) << qint64(101) << 1 << 1;
        // The half may be a letter or a digit: 2 means the same as B, and both give 2.
        QTest::newRow("numeric half 2, forequarter") << QStringLiteral("R000000000010123") << int(F::Valida) << qint64(101) << 2 << 3;
        // Thirteen nines are far beyond 32 bits, which is why the registration is a 64-bit number
        // here; idsAreRangeCheckedWhereTheStationNarrowsThem() covers the later narrowing.
        QTest::newRow("largest registration") << QStringLiteral("R9999999999999B2") << int(F::Valida) << Q_INT64_C(9999999999999) << 2 << 2;
        QTest::newRow("lower-case prefix") << QStringLiteral("r0000000000101A1") << int(F::Valida) << qint64(101) << 1 << 1;
        // The wrong prefix decides the shape, but the registration, half and type behind it are
        // still read.
        QTest::newRow("not a traceability label") << QStringLiteral("X0000000000101A1") << int(F::Prefixo) << qint64(101) << 1 << 1;
        QTest::newRow("wrong half") << QStringLiteral("R0000000000101C1") << int(F::Meia) << qint64(101) << 0 << 1;
        // The type is returned as the digit it is, 4, although the shape refuses it: reading the
        // digit and accepting it are two steps.
        QTest::newRow("wrong piece type") << QStringLiteral("R0000000000101A4") << int(F::Tipo) << qint64(101) << 1 << 4;
        // The shape does not look at the registration's digits, so the label passes as valid and
        // only the reading of the number fails. A caller has to check both.
        QTest::newRow("letter in the registration") << QStringLiteral("R00000000001O1A1") << int(F::Valida) << qint64(-1) << 1 << 1;
        // A blank or a sign is something a general number conversion may accept; here each of the
        // 13 places has to be a digit.
        QTest::newRow("blank in the registration") << QStringLiteral("R 000000000101A1") << int(F::Valida) << qint64(-1) << 1 << 1;
        QTest::newRow("sign in the registration") << QStringLiteral("R-000000000101A1") << int(F::Valida) << qint64(-1) << 1 << 1;
        // The text ends before the place of the half, so that is the first thing found wrong, and
        // none of the three parts can be read.
        QTest::newRow("too short") << QStringLiteral("R101A1") << int(F::Meia) << qint64(-1) << 0 << -1;
        // Digits of another script are digits to Unicode but not to the label: only 0 to 9 count.
        QTest::newRow("other digits") << QStringLiteral("R\u0661\u0660\u06610000000000A1") << int(F::Valida) << qint64(-1) << 1 << 1;
    }

    void labelTextIsShapedAndParsedOnce()
    {
        QFETCH(QString, etiqueta);
        QFETCH(int, forma);
        QFETCH(qint64, registro);
        QFETCH(int, banda);
        QFETCH(int, tipo);
        QCOMPARE(int(EtiquetaCarcaca::forma(etiqueta)), forma);
        // A missing part is turned into a number that no row uses for a real value: -1 for the
        // registration and the type, 0 for the half.
        QCOMPARE(EtiquetaCarcaca::registro(etiqueta).value_or(-1), registro);
        QCOMPARE(EtiquetaCarcaca::banda(etiqueta).value_or(0), banda);
        QCOMPARE(EtiquetaCarcaca::tipo(etiqueta).value_or(-1), tipo);
    }

    void manualCodesAndReadsAreTrimmedAndFilled_data()
    {
        QTest::addColumn<QString>("lido");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("cheio");
        QTest::newRow("no prefix") << QStringLiteral("101A1") << QStringLiteral("101A1") << QStringLiteral("R0000000000101A1");
        QTest::newRow("R prefix") << QStringLiteral("R101A1") << QStringLiteral("R101A1") << QStringLiteral("R0000000000101A1");
        // An A in front is kept and not replaced by R. The digits are still filled up to 13, so
        // 12345 gets eight zeros.
        QTest::newRow("A prefix kept") << QStringLiteral("A12345A1") << QStringLiteral("A12345A1") << QStringLiteral("A0000000012345A1");
        // The control characters some readers send around a code are taken off together with the
        // blanks.
        QTest::newRow("framed by the reader") << QStringLiteral("\x02 101A1\r\n\x03") << QStringLiteral("101A1") << QStringLiteral("R0000000000101A1");
        QTest::newRow("a full label stays") << QStringLiteral("R0000000000101A1") << QStringLiteral("R0000000000101A1") << QStringLiteral("R0000000000101A1");
        // Seventeen characters are already more than a label has. The code is not cut, so a later
        // check can refuse it for its length.
        QTest::newRow("a longer code stays") << QStringLiteral("R00000000000101A1") << QStringLiteral("R00000000000101A1") << QStringLiteral("R00000000000101A1");
        // An empty code stays empty; a lone prefix with zeros would look like something that had
        // been read.
        QTest::newRow("only blanks") << QStringLiteral(" \t\r\n") << QString() << QString();
    }

    void manualCodesAndReadsAreTrimmedAndFilled()
    {
        QFETCH(QString, lido);
        QFETCH(QString, codigo);
        QFETCH(QString, cheio);
        QCOMPARE(EtiquetaCarcaca::semBrancos(lido), codigo);
        // Works on the expected result of the first step, so a fault in the trimming does not show
        // up as one in the filling.
        QCOMPARE(EtiquetaCarcaca::preencheZeros(codigo), cheio);
    }

    // An id the database holds as a number becomes the station's 32-bit id only when it fits.
    void idsAreRangeCheckedWhereTheStationNarrowsThem_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("cabe");
        QTest::newRow("demo carcass") << 5101.0 << true;
        // The two ends of the 32-bit range, 2147483647 and -2147483648, are still accepted; one
        // more than the largest is not.
        QTest::newRow("largest") << 2147483647.0 << true;
        QTest::newRow("smallest") << -2147483648.0 << true;
        QTest::newRow("one above") << 2147483648.0 << false;
        QTest::newRow("a 13-digit registration") << 9999999999999.0 << false;
        // A fraction is refused and not rounded, since 101.5 is nobody's id and 101 would be
        // another carcass.
        QTest::newRow("not whole") << 101.5 << false;
        // Not-a-number compares false with every bound, so a check written as two comparisons for
        // being outside would let it through; this row guards against that.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
    }

    void idsAreRangeCheckedWhereTheStationNarrowsThem()
    {
        QFETCH(double, valor);
        QFETCH(bool, cabe);
        // An accepted id has to come back unchanged, which the comparison as a double shows
        // without narrowing the expected value.
        if (cabe)
            QCOMPARE(double(ConsultasEstacao::idInteiro(valor)), valor);
        else
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, ConsultasEstacao::idInteiro(valor));
    }

    void checkWeighingWithoutAStation_data()
    {
        QTest::addColumn<qint64>("registro");
        QTest::addColumn<int>("banda");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("liberada");
        QTest::addColumn<QString>("frio");
        QTest::addColumn<QString>("quente");
        // Cold 130.5 is not above hot 132.4, so the carcass is released. The weights are compared
        // as text, in the form the messages show them.
        QTest::newRow("released") << qint64(101) << 1 << true << true << QStringLiteral("130.5") << QStringLiteral("132.4");
        // Half 2 here is the B of the label that labelRefusals() refuses with the same two
        // weights.
        QTest::newRow("cold above hot") << qint64(104) << 2 << true << false << QStringLiteral("133") << QStringLiteral("130");
        // No weighing at all: not released either, and both weights are empty instead of zero.
        QTest::newRow("none") << qint64(105) << 1 << false << false << QString() << QString();
    }

    void checkWeighingWithoutAStation()
    {
        QFETCH(qint64, registro);
        QFETCH(int, banda);
        QFETCH(bool, existe);
        QFETCH(bool, liberada);
        QFETCH(QString, frio);
        QFETCH(QString, quente);
        // The queries need only the data module that init() has attached, so no window is opened.
        // The object is used twice because it keeps its prepared statement.
        ConsultasEstacao c;
        for (int vez = 0; vez < 2; ++vez) { // the kept statement answers the same the second time
            const ConsultasEstacao::Conferencia conf = c.conferenciaDaCarcaca(registro, banda);
            QCOMPARE(conf.existe, existe);
            QCOMPARE(conf.liberada, liberada);
            QCOMPARE(conf.pesoFrio, frio);
            QCOMPARE(conf.pesoQuente, quente);
        }
        // No row of this test leaves a weighing sequence waiting for its check, so the list of
        // them is empty.
        QCOMPARE(c.sequenciasSemConferir(registro, banda), QString());
    }

    void productsOfTheOrderWithoutAStation()
    {
        // Asks the station's queries directly about products, in the order the station uses them:
        // the product, its place in the order, the proposal and the species.
        ConsultasEstacao c;
        const ConsultasEstacao::Produto traseiro = c.produto(QStringLiteral("3001"));
        QCOMPARE(traseiro.sequencial, 3001);
        QCOMPARE(traseiro.descricao, QStringLiteral("TRASEIRO SERROTE BOVINO"));
        QCOMPARE(traseiro.sexo, QStringLiteral("M"));
        QVERIFY(!traseiro.ignorarSexo);
        // An unknown code gives the number 0 instead of an error, so callers have to test for it.
        QCOMPARE(c.produto(QStringLiteral("9999")).sequencial, 0);
        QVERIFY(c.produtoNaOrdem(3001, 1001));
        QVERIFY(!c.produtoNaOrdem(3001, 9999));
        // The arguments are piece type, species and order. Type 1 proposes the hindquarter's
        // product and type 2 the plate's; a species the plant does not know gives no proposal.
        QCOMPARE(c.produtosPropostos(1, 1, 1001), QStringList{QStringLiteral("3001")});
        QCOMPARE(c.produtosPropostos(2, 1, 1001), QStringList{QStringLiteral("3002")});
        QCOMPARE(c.produtosPropostos(1, 77, 1001), QStringList());
        QVERIFY(c.especiePermitida(3001, 1));
        QVERIFY(!c.especiePermitida(3001, 77));
        const ConsultasEstacao::MateriaPrimaNaOrdem op = c.materiaPrimaNaOrdem(2001, 1001);
        QVERIFY(op.existe);
        // No raw material given counts as not in the order.
        QVERIFY(!c.materiaPrimaNaOrdem(QVariant(), 1001).existe);
        // The identifier too large for the station's 32 bits is refused, not cut.
        exec(QStringLiteral("UPDATE kelda_ven.produto SET sequencial_produto = 4294967297 WHERE codigo_produto = '3004'"));
        // 4294967297 is 2 to the power of 32 plus 1. Cut to 32 bits it would become 1, the number
        // of some other product, so the query has to throw.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.produto(QStringLiteral("3004")));
    }

    void slaughterRecordAndItsRulesWithoutAStation()
    {
        ConsultasEstacao c;
        // The arguments are the registration and the half. Each half has its own slaughter line,
        // which the second reading below shows.
        const ConsultasEstacao::RegistroAbate a = c.registroAbate(102, 1);
        QVERIFY(a.existe);
        QCOMPARE(a.idEspecie, 1.0);
        QCOMPARE(a.idLinhaAbate, 1.0);
        QCOMPARE(a.descricaoLinha, QStringLiteral("LINHA DE ABATE 01"));
        // Compared with the database's day and not the machine's, as the demo plant dates its
        // carcasses by its own clock.
        QCOMPARE(a.dataAbate.toDateTime().date(), m_plant->scalar(QStringLiteral("SELECT sysdate() FROM dual")).toDateTime().date());
        const ConsultasEstacao::RegistroAbate b = c.registroAbate(102, 2); // half B dressed on the other line
        QCOMPARE(b.idLinhaAbate, 2.0);
        QCOMPARE(b.descricaoLinha, QStringLiteral("LINHA DE ABATE 02"));
        // A registration that is not there is told by the flag; the other fields then mean
        // nothing.
        QVERIFY(!c.registroAbate(99999, 1).existe);
        QCOMPARE(c.descricaoEspecie(1), QStringLiteral("1 - BOVINO MACHO"));
        QVERIFY(c.validaSexo(101));
        QVERIFY(c.validaSexo(99999)); // no destination: the rule holds

        // Without rows a product accepts every line; with rows only those.
        QVERIFY(c.linhaPermitida(3001, 2));
        exec(QStringLiteral("INSERT INTO kelda_pcp.parametro_quarteio_linha (sequencial_produto, id_linha_abate) VALUES (3001, 1)"));
        QVERIFY(c.linhaPermitida(3001, 1));
        QVERIFY(!c.linhaPermitida(3001, 2));
        QVERIFY(c.especieDaCarcacaPermitida(3001, 1));
        QVERIFY(!c.especieDaCarcacaPermitida(3001, 77));
        // Product 9999 has no species registered, and without such rows any species is accepted,
        // as with the lines above.
        QVERIFY(c.especieDaCarcacaPermitida(9999, 77));

        // The weighings come as a list, which is empty when the carcass has none, so callers have
        // to look at its size before they take the first.
        const QList<ConsultasEstacao::PesagemCarcaca> pesagem = c.pesagemDaCarcaca(101);
        QCOMPARE(pesagem.size(), 1);
        QCOMPARE(pesagem.first().idCarcacaPesagem, 5101.0);
        QCOMPARE(pesagem.first().sexo, QStringLiteral("M"));
        QVERIFY(pesagem.first().motivo.isEmpty());
        // The reason is filled only for a declassified carcass: 103 carries CT, while 101 has
        // none.
        QCOMPARE(c.pesagemDaCarcaca(103).first().motivo, QStringLiteral("CT"));
        QVERIFY(c.pesagemDaCarcaca(99999).isEmpty());
    }

    void hindquarterAndPlateWithoutAStation()
    {
        ConsultasEstacao c;
        QVERIFY(c.quartoTraseiro(3004)); // the whole hindquarter
        QVERIFY(!c.quartoTraseiro(3001));
        QVERIFY(!c.quartoTraseiro(9999));
        // Nothing is recorded for this carcass yet, so the answers after the two inserts can only
        // come from them.
        QVERIFY(!c.traseiroProduzido(101, 1));
        QVERIFY(!c.pontaDeAgulhaProduzida(101, 1));
        // A reversed hindquarter in half 1 and, below, a plate in half 2. Each is then asked for
        // in its own half and in the other, so a query that ignores the half fails.
        exec(QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, sequencial_produto, origem, "
                            "data_estorno) VALUES (71001, 101, 1, 1, 3004, 'Q', sysdate())"));
        exec(QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, sequencial_produto, origem) "
                            "VALUES (71002, 101, 2, 2, 3002, 'Q')"));
        QVERIFY(c.traseiroProduzido(101, 1)); // reversed pieces count too
        QVERIFY(!c.traseiroProduzido(101, 2));
        QVERIFY(c.pontaDeAgulhaProduzida(101, 2));
        QVERIFY(!c.pontaDeAgulhaProduzida(101, 1));
    }

};

// Supplies main() with a QApplication, which the windows need. The moc file has to be included
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstStation)
#include "tst_station.moc"
