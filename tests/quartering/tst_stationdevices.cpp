// The station's devices on the demo plant: a scale lost and back (TCP aborted, closed or silent, a
// pseudo-terminal unplugged mid-stream), a reader lost and back, strings that never fall behind the
// scale, and a scale with only an end character whose frame comes in two pieces.
#include "ExceptionHook.h"
#include "ModalRecorder.h"
#include "NumEdit.h"
#include "PseudoTerminal.h"
#include "ReaderDevice.h"
#include "ScaleDevice.h"
#include "ScaleFrame.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_Quarteio.h"
#include "U_QuarteioDetalhe.h"

#include <QLabel>
#include <QLineEdit>
#include <QSerialPort>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>


namespace {

// Counts the times a window is shown.
class ContaExibicoes : public QObject
{
public:
    explicit ContaExibicoes(QWidget *w) { w->installEventFilter(this); }
    int vezes = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++vezes;
        return false;
    }
};

constexpr auto quadro = scaleFrame;

// A pseudo-terminal whose master the test holds and can close (destroy), as a scale unplugged.
std::unique_ptr<PseudoTerminal> novoPty() { return std::make_unique<PseudoTerminal>(PseudoTerminal::Plain); }

} // namespace

class TstStationDevices : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlant> m_plant;
    std::unique_ptr<TDataModule_Library> m_dm;
    std::unique_ptr<TF_Quarteio> m_lista;
    std::unique_ptr<TF_QuarteioDetalhe> m_st;
    std::unique_ptr<QTcpServer> m_servidor;
    QPointer<QTcpSocket> m_balanca;
    QTemporaryDir m_pasta;

    void exec(const QString &sql) { m_plant->exec(sql); }

    void abrePlanta()
    {
        QFETCH(int, engine);
        m_plant = std::make_unique<TestPlant>(TestPlant::Engine(engine), TestPlant::Seed::Demo);
        QVERIFY(m_plant->isAvailable());
        m_dm = std::make_unique<TDataModule_Library>();
        m_dm->Database1->setParams({QStringLiteral("USER NAME=demo")});
        m_dm->Database1->attach(m_plant->connection());
        m_dm->SetEmpresa(1);
        m_servidor = std::make_unique<QTcpServer>();
        QVERIFY(m_servidor->listen(QHostAddress::LocalHost, 0));
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET ip_porta = %1").arg(m_servidor->serverPort()));
    }

    // The station of line 1 shown, its weighing still closed; the test's scale takes its connection
    // unless told not to wait for one.
    TF_QuarteioDetalhe *mostraEstacao(bool conectaTcp = true)
    {
        m_lista = std::make_unique<TF_Quarteio>();
        F_Quarteio = m_lista.get();
        m_lista->show();
        m_lista->id_tabela_pcp = 1001;
        m_lista->ativa = true;
        m_lista->id_familia = m_plant->scalar(QStringLiteral("SELECT id_familia FROM kelda_pcp.tabela_pcp WHERE id_tabela_pcp = 1001")).toInt();
        m_lista->codigo_familia = QStringLiteral("QB");
        m_lista->descricao_familia = QStringLiteral("QUARTEIO BOVINO");
        m_st = std::make_unique<TF_QuarteioDetalhe>();
        m_st->show();
        if (conectaTcp && (m_servidor->hasPendingConnections() || m_servidor->waitForNewConnection(2000)))
            m_balanca = m_servidor->nextPendingConnection();
        m_st->dispositivoBalanca->setSilencioMaximoMs(500);
        m_st->dispositivoBalanca->setIntervaloReconexaoMs(100);
        return m_st.get();
    }

    // The station of line 1 shown, with its weighing open and a piece in progress.
    TF_QuarteioDetalhe *abreEstacao()
    {
        mostraEstacao();
        m_st->btnAbrirPesagem->click();
        // A piece in progress, as the label and product steps leave it: the scale strings count.
        m_st->sessao()->Pesando = true;
        return m_st.get();
    }

    bool envia(const QByteArray &f)
    {
        if (!m_balanca || m_balanca->state() != QAbstractSocket::ConnectedState)
            return false;
        m_balanca->write(f);
        m_balanca->flush();
        QTest::qWait(60);
        return true;
    }

    void mapeia(const QString &porta, const QString &dispositivo)
    {
        const QString ini = m_pasta.filePath(QStringLiteral("quarteio.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[devices]\n%1 = %2\n").arg(porta, dispositivo).toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner); // used only while its owner's alone
        qputenv("QUARTEIO_SETTINGS", ini.toLocal8Bit());
    }

private slots:
    void initTestCase()
    {
        qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QDir::setCurrent(QDir::tempPath());
    }

    void init() { qputenv("ClientName", "ESTACAO01"); }

    void cleanup()
    {
        ExceptionHook::clearHandler();
        if (m_st)
            m_st->close();
        m_st.reset();
        m_lista.reset();
        delete m_balanca;
        m_servidor.reset();
        m_dm.reset();
        m_plant.reset();
        qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
    }

    // Lost: the confirmation off, the LED off, the weight blank, one warning that blocks nothing, however
    // many retries. Back: the warning gone, the weight shown again, and the confirmation only after the
    // scale has been emptied.
    void lostScaleComesBack_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("como");
        for (TestPlant::Engine e : TestPlant::engines()) {
            for (const char *como : {"tcp abortada", "tcp fechada", "tcp calada", "pseudo-terminal desligado"})
                QTest::addRow("%s: %s", TestPlant::engineName(e), como) << int(e) << QString::fromLatin1(como);
        }
    }

    void lostScaleComesBack()
    {
        QFETCH(QString, como);
        abrePlanta();
        const bool serial = como.startsWith(QLatin1String("pseudo"));
        auto pty = novoPty();
        if (serial) {
            QVERIFY(pty->isOpen());
            mapeia(QStringLiteral("COM7"), pty->slavePath());
            exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET comunicacao = 'S', porta = 'COM7'"));
        }
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        QVERIFY(st->sessao()->Pesando);
        auto pesa = [&](const QByteArray &f) { return serial ? (pty->writeAll(f) && (QTest::qWait(60), true)) : envia(f); };
        QVERIFY(pesa(quadro(55.2, true)));
        QTRY_VERIFY(st->btnConfirma->isEnabled());
        QVERIFY(st->LedConfirma->ligado());
        ContaExibicoes avisos(st->msgBalancaPerdida);

        if (como == QLatin1String("tcp abortada"))
            m_balanca->abort();
        else if (como == QLatin1String("tcp fechada"))
            m_balanca->disconnectFromHost();
        else if (serial) {
            QVERIFY(pty->writeAll(quadro(55.2, true).left(4))); // mid-stream
            pty.reset();
        }
        // "tcp calada": the scale just stops sending.
        QTRY_VERIFY_WITH_TIMEOUT(st->msgBalancaPerdida->isVisible(), 5000);
        QVERIFY(!st->btnConfirma->isEnabled());
        QVERIFY(!st->LedConfirma->ligado());
        QCOMPARE(st->txtPesoBruto->text(), QString());
        QCOMPARE(st->txtPesoLiquido->text(), QString());
        QCOMPARE(st->sessao()->peso_liquido, 0.0);
        QCOMPARE(st->msgBalancaPerdida->windowTitle(), QStringLiteral(".:: Advertência ::."));
        QVERIFY(!st->msgBalancaPerdida->isModal());
        QTest::qWait(600); // retries meanwhile
        QCOMPARE(avisos.vezes, 1);
        QCOMPARE(modal.texts(), QStringList());

        // Back, with the piece still on the scale: shown, but not ready until the scale is emptied.
        if (serial) {
            pty = novoPty();
            mapeia(QStringLiteral("COM7"), pty->slavePath());
            QTRY_VERIFY_WITH_TIMEOUT((pty->writeAll(quadro(55.2, true)), st->txtPesoBruto->text() == QLatin1String("55.200")), 10000);
        } else {
            // The newest of the station's connection attempts is the live one.
            auto conexaoMaisNova = [&] {
                while (m_servidor->hasPendingConnections()) {
                    delete m_balanca;
                    m_balanca = m_servidor->nextPendingConnection();
                }
                return true;
            };
            QTRY_VERIFY_WITH_TIMEOUT((conexaoMaisNova(), envia(quadro(55.2, true)), st->txtPesoBruto->text() == QLatin1String("55.200")),
                                     10000);
        }
        QVERIFY(!st->msgBalancaPerdida->isVisible());
        QVERIFY(pesa(quadro(55.2, true)));
        QTest::qWait(100);
        QVERIFY(!st->btnConfirma->isEnabled());
        QVERIFY(pesa(quadro(0, true)));
        QTRY_VERIFY(st->sessao()->Nova_Pesagem);
        QVERIFY(pesa(quadro(55.2, true)));
        QTRY_VERIFY(st->btnConfirma->isEnabled());
        QCOMPARE(avisos.vezes, 1);
        QCOMPARE(modal.texts(), QStringList());
    }

    // An unplugged serial reader: one warning that blocks nothing, codes can still be typed; plugged in
    // again, the warning goes and its codes arrive.
    void lostReaderComesBack_data() { QUARTEIO_ENGINE_ROWS(); }

    void lostReaderComesBack()
    {
        abrePlanta();
        auto pty = novoPty();
        QVERIFY(pty->isOpen());
        mapeia(QStringLiteral("COM8"), pty->slavePath());
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM8', "
                            "string_inicio_leitor = NULL, string_fim_leitor = '#'"));
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        st->dispositivoLeitor->setIntervaloReconexaoMs(100);
        QVERIFY(st->dispositivoLeitor->aberta());
        ContaExibicoes avisos(st->msgLeitorPerdido);

        pty.reset();
        QTRY_VERIFY_WITH_TIMEOUT(st->msgLeitorPerdido->isVisible(), 5000);
        QCOMPARE(st->msgLeitorPerdido->windowTitle(), QStringLiteral(".:: Advertência ::."));
        // Closing and opening the weighing meanwhile leaves the reconnection to the reader.
        st->btnAbrirPesagem->click();
        st->btnAbrirPesagem->click();
        QVERIFY(st->msgLeitorPerdido->isVisible());
        QTest::qWait(400);
        QCOMPARE(avisos.vezes, 1);

        pty = novoPty();
        mapeia(QStringLiteral("COM8"), pty->slavePath());
        QTRY_VERIFY_WITH_TIMEOUT(!st->msgLeitorPerdido->isVisible(), 5000);
        QVERIFY(st->dispositivoLeitor->aberta());
        QVERIFY(pty->writeAll("P0000012345#"));
        QTRY_COMPARE(st->edtProduto->text(), QStringLiteral("12345"));
        QCOMPARE(avisos.vezes, 1);
        QCOMPARE(modal.texts(), QStringList());
    }

    // Manual mode closes the serial reader; leaving it opens the reader again, with the warning the station
    // shows when it opens if the reader is missing. Shown, the station warns once, not once per step.
    void leavingManualModeReopensTheReader_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("presente");
        for (TestPlant::Engine e : TestPlant::engines()) {
            QTest::addRow("%s: leitor ligado", TestPlant::engineName(e)) << int(e) << true;
            QTest::addRow("%s: leitor ausente", TestPlant::engineName(e)) << int(e) << false;
        }
    }

    void leavingManualModeReopensTheReader()
    {
        QFETCH(bool, presente);
        abrePlanta();
        PseudoTerminal pty(PseudoTerminal::Plain);
        QVERIFY(pty.isOpen());
        mapeia(QStringLiteral("COM8"), presente ? pty.slavePath() : m_pasta.filePath(QStringLiteral("sem-leitor")));
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM8', "
                            "string_inicio_leitor = NULL, string_fim_leitor = '#'"));
        const QStringList aviso = presente ? QStringList()
                                           : QStringList{QStringLiteral("Porta de Comunicação parametrizada \"COM8\" não existe ou está "
                                                                        "indisponível.")};
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = mostraEstacao();
        QCOMPARE(modal.texts(), aviso);
        QCOMPARE(st->dispositivoLeitor->aberta(), presente);
        QVERIFY(!st->chkManual->isChecked());

        st->chkManual->setChecked(true);
        st->chkManualClick();
        QVERIFY(!st->dispositivoLeitor->aberta());
        QCOMPARE(modal.texts(), aviso);

        st->chkManual->setChecked(false);
        st->chkManualClick();
        QCOMPARE(st->dispositivoLeitor->aberta(), presente);
        QCOMPARE(modal.texts(), aviso + aviso);
        if (presente) {
            QVERIFY(pty.writeAll("P0000012345#"));
            QTRY_COMPARE(st->edtProduto->text(), QStringLiteral("12345"));
        }
    }

    // Showing the station does not wait for its scale: the TCP check and the serial port search answer
    // after the station is up (their warning, or the port found stored for the station's scale item and
    // the weights read from it).
    void openingDoesNotHoldTheStation_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("caso");
        for (TestPlant::Engine e : TestPlant::engines()) {
            for (const char *caso : {"tcp sem resposta", "busca sem balança", "busca acha a COM3"})
                QTest::addRow("%s: %s", TestPlant::engineName(e), caso) << int(e) << QString::fromUtf8(caso);
        }
    }

    void openingDoesNotHoldTheStation()
    {
        QFETCH(QString, caso);
        abrePlanta();
        PseudoTerminal com1(PseudoTerminal::Plain), com3(PseudoTerminal::Plain);
        QVERIFY(com1.isOpen() && com3.isOpen());
        QString mapa = QStringLiteral("[devices]\nCOM1 = %1\nCOM3 = %2\n").arg(com1.slavePath(), com3.slavePath());
        for (int i : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
            mapa += QStringLiteral("COM%1 = %2\n").arg(i).arg(m_pasta.filePath(QStringLiteral("sem-porta-%1").arg(i)));
        {
            const QString ini = m_pasta.filePath(QStringLiteral("quarteio.ini"));
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(mapa.toUtf8());
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner); // used only while its owner's alone
            qputenv("QUARTEIO_SETTINGS", ini.toLocal8Bit());
        }
        QStringList esperado;
        if (caso == QLatin1String("tcp sem resposta")) {
            const quint16 porta = m_servidor->serverPort();
            m_servidor->close(); // nobody takes the connection
            esperado << QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou está indisponível.").arg(porta);
        } else {
            exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET comunicacao = 'S', porta = 'COM1', detectar_porta_serial = 1"));
            if (caso == QStringLiteral("busca sem balança"))
                esperado << QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de "
                                           "Trabalho!!");
        }
        // The scale on COM3 sends all the time; COM1 is silent.
        QTimer balancaEnvia;
        connect(&balancaEnvia, &QTimer::timeout, this, [&] {
            if (caso == QLatin1String("busca acha a COM3"))
                com3.writeAll(quadro(55.2, true));
        });
        balancaEnvia.start(20);
        ModalRecorder modal(QDialog::Accepted);

        TF_QuarteioDetalhe *st = mostraEstacao(false);
        const QString item = QString::number(st->parametroPeriferico.id_parametro_balanca_item.toInt());
        auto portaNoBanco = [&] {
            return m_plant->scalar(QStringLiteral("SELECT porta FROM kelda_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = ") + item)
                .toString();
        };
        // Up, and nothing answered yet.
        QVERIFY(st->isVisible());
        QCOMPARE(modal.texts(), QStringList());
        if (caso == QLatin1String("busca acha a COM3"))
            QCOMPARE(portaNoBanco(), QStringLiteral("COM1"));

        if (caso == QLatin1String("busca acha a COM3")) {
            QTRY_COMPARE_WITH_TIMEOUT(portaNoBanco(), QStringLiteral("COM3"), 10000);
            QVERIFY(st->dispositivoBalanca->aberta());
            st->btnAbrirPesagem->click();
            st->sessao()->Pesando = true;
            QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("55.200"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(modal.texts(), esperado, 10000);
            QVERIFY(!st->dispositivoBalanca->aberta());
            if (caso != QLatin1String("tcp sem resposta"))
                QCOMPARE(portaNoBanco(), QStringLiteral("COM1"));
        }
        QTest::qWait(200);
        QCOMPARE(modal.texts(), esperado);
    }

    // With a wait set, two hundred strings in one read are one reading: the last one's weight.
    void twoHundredFramesInOneReadWithAWait_data() { QUARTEIO_ENGINE_ROWS(); }

    void twoHundredFramesInOneReadWithAWait()
    {
        abrePlanta();
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET sleep = 200"));
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        QCOMPARE(st->parametroPeriferico.TempoEspera, 200);
        QVERIFY(st->sessao()->Pesando);
        QSignalSpy leituras(st->dispositivoBalanca, &ScaleDevice::peso);
        QByteArray rajada;
        for (int i = 0; i < 199; ++i)
            rajada += quadro(10.0 + i * 0.1, false);
        rajada += quadro(55.2, true);
        m_balanca->write(rajada);
        m_balanca->flush();
        QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("55.200"));
        QTRY_VERIFY(st->btnConfirma->isEnabled());
        QTest::qWait(400);
        QCOMPARE(leituras.count(), 1);
        QCOMPARE(modal.texts(), QStringList());
    }

    // A scale with only an end character: the first piece of a split frame ("\x02S0") is no stable zero.
    void endCharacterOnlyAndASplitFrame_data() { QUARTEIO_ENGINE_ROWS(); }

    void endCharacterOnlyAndASplitFrame()
    {
        abrePlanta();
        exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET inicio_string = 0, fim_string = 3"));
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = abreEstacao();
        QVERIFY(st->sessao()->Pesando);
        QVERIFY(envia(quadro(55.2, true)));
        QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("55.200"));
        st->sessao()->Nova_Pesagem = false; // confirmed: the piece must leave the scale first
        const QByteArray frame = quadro(55.2, true);
        QVERIFY(envia(frame.left(3)));
        QCOMPARE(st->txtPesoBruto->text(), QStringLiteral("55.200"));
        QVERIFY(!st->sessao()->Nova_Pesagem);
        QVERIFY(envia(frame.mid(3)));
        QTRY_COMPARE(st->txtPesoBruto->text(), QStringLiteral("55.200"));
        QVERIFY(!st->sessao()->Nova_Pesagem);
        QVERIFY(!st->btnConfirma->isEnabled());
        QCOMPARE(modal.texts(), QStringList());
    }
};

QTEST_MAIN(TstStationDevices)
#include "tst_stationdevices.moc"
