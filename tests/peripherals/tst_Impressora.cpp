// The two printer port dialogs and their files in the working folder.

#include "ExceptionHook.h"
#include "ModalRecorder.h"
#include "PeripheralsTest.h"
#include "U_PortaImpressao.h"
#include "U_QuarteioImpressora.h"

#include <QComboBox>
#include <QDir>
#include <QLayout>
#include <QMessageBox>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

namespace {

// Drives TF_PortaImpressao and TF_QuarteioImpressora through their widgets and checks what they
// read from and write to PORT.INI and PORTIMPRESSORA.INI. Both names are relative, so init moves
// each case into a folder of its own and cleanup leaves it. The port dialog is run modally: a
// callback queued on ModalRecorder acts while it is open, and results are compared once
// ModalRunner::exec returns. The station dialog's load and save methods are called directly. The
// two differ when the file cannot be written: the first reports an error and is not accepted, the
// second carries on.
QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    // The marker keeps a file that cannot be opened apart from an empty one in a comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// Writes the bytes as given, with no line-end translation, so the \r\n in the test data reaches
// the file unchanged. The file is closed on return, before a dialog opens it. It returns void
// because QVERIFY needs that.
void escreve(const QString &arquivo, const QByteArray &texto)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
}

// Keeps the list order, so comparisons also fix the order in which ports are offered.
QStringList itens(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

} // namespace

class ImpressoraTest : public QObject
{
    Q_OBJECT

    QString m_pasta;

private slots:
    void init()
    {
        // Each case has a working folder of its own.
        m_pasta = testWorkFolder() + QStringLiteral("/trabalho-") + QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
            + QString::number(QRandomGenerator::global()->generate());
        // The random number in the name separates the rows of one slot, which share the same
        // function name.
        QVERIFY(QDir().mkpath(m_pasta));
        // The current folder belongs to the whole process; the dialogs' relative file names
        // resolve against it.
        QVERIFY(QDir::setCurrent(m_pasta));
    }

    // QtTest also calls this after a failed case, so the next one does not start in a leftover
    // folder.
    void cleanup() { QDir::setCurrent(testWorkFolder()); }

    void layouts()
    {
        TF_PortaImpressao porta;
        QCOMPARE(porta.windowTitle(), QStringLiteral("Porta Impressão"));
        // Ties the object name to the public member, as the modal cases below find their widgets
        // by name through a plain QDialog.
        QCOMPARE(porta.findChild<QToolButton *>("b_OK"), porta.b_OK);
        QCOMPARE(porta.b_OK->text(), QStringLiteral("&OK"));
        QCOMPARE(porta.b_OK->toolTip(), QStringLiteral("Confirma a Porta de Impressão"));
        QCOMPARE(porta.findChild<QComboBox *>("ComboBox1"), porta.ComboBox1);
        QVERIFY(porta.ComboBox1->isEditable());
        QCOMPARE(itens(porta.ComboBox1), QStringList({"PRN", "TSPRN", "GENERIC", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"}));

        TF_QuarteioImpressora estacao;
        QCOMPARE(estacao.windowTitle(), QStringLiteral("Impressora"));
        QCOMPARE(estacao.findChild<QComboBox *>("cmbPortaImpressora"), estacao.cmbPortaImpressora);
        QVERIFY(estacao.cmbPortaImpressora->isEditable());
        // A shorter list than the other dialog's: GENERIC, LPT4 and COM4 are not offered.
        QCOMPARE(itens(estacao.cmbPortaImpressora), QStringList({"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3"}));
        // The untouched text is the widget's own name; estacaoGuardaAPorta relies on it to show
        // that nothing was loaded.
        QCOMPARE(estacao.cmbPortaImpressora->currentText(), QStringLiteral("cmbPortaImpressora"));
    }

    // Both are single-record screens: the toolbar strip with Sair, and Esc closes them.
    void telasDeUmRegistro()
    {
        TF_PortaImpressao porta;
        TF_QuarteioImpressora estacao;
        // Both dialogs are handled through their common base, which supplies the toolbar and
        // B_Sair.
        for (TF_Single_Form5 *tela : std::initializer_list<TF_Single_Form5 *>{&porta, &estacao}) {
            QVERIFY(tela->ToolBar1);
            QCOMPARE(tela->B_Sair->parentWidget(), tela->ToolBar1);
            QCOMPARE(tela->B_Sair->text(), QStringLiteral("&Sair"));
            tela->show();
            QVERIFY(QTest::qWaitForWindowExposed(tela));
            QTest::keyClick(tela, Qt::Key_Escape);
            // Retries while events are processed, so the close need not have happened when
            // keyClick returns.
            QTRY_VERIFY(!tela->isVisible());
        }
        QCOMPARE(porta.b_OK->parentWidget(), porta.ToolBar1);
        // OK before Sair.
        QVERIFY(porta.ToolBar1->layout()->indexOf(porta.b_OK) < porta.ToolBar1->layout()->indexOf(porta.B_Sair));
    }

    void portaImpressaoMostraArquivo_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QString>("porta");
        // The port stands on the same line as the bracketed name, not under it as a key.
        QTest::newRow("linha gravada pelo diálogo") << QByteArray("[PORTA] LPT2") << "LPT2";
        QTest::newRow("brancos à volta") << QByteArray("[PORTA]    LPT2   \r\n") << "LPT2";
        // The PORT=LPT3 of the later section must not be taken for the main port, which is COM1.
        QTest::newRow("chave da segunda via depois") << QByteArray("[PORTA] COM1\r\n[F_PesagemGancheiraSegundaViaGarrao]\r\nPORT=LPT3\r\n") << "COM1";
        QTest::newRow("sem arquivo o texto fica") << QByteArray() << "TSPRN";
    }

    void portaImpressaoMostraArquivo()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(QString, porta);
        // A null array means no file at all; an empty but non-null one would still create the
        // file.
        if (!arquivo.isNull())
            escreve(QStringLiteral("PORT.INI"), arquivo);

        TF_PortaImpressao dlg;
        // Set before the dialog opens, so a different port seen later must have come from the
        // file, and TSPRN shows that nothing replaced it.
        dlg.ComboBox1->setEditText(QStringLiteral("TSPRN"));
        QString mostrado;
        ModalRecorder modal;
        // The text is read while the dialog is open, then the dialog is rejected, without touching
        // OK.
        modal.answerNext([&](QDialog *d) {
            mostrado = d->findChild<QComboBox *>("ComboBox1")->currentText();
            return int(QDialog::Rejected);
        });
        ModalRunner::exec(&dlg);
        QCOMPARE(mostrado, porta);
    }

    void portaImpressaoGrava_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QStringList>("mensagens");
        // Saving replaces the whole file: the second section written beforehand is gone, and no
        // line end follows the port.
        QTest::newRow("porta escolhida reescreve o arquivo todo") << "COM3" << QByteArray("[PORTA] COM3") << true << QStringList();
        // Once the C++ escapes are resolved the text is \\servidor\zebra, which is not in the
        // list; an edited port is saved as typed.
        QTest::newRow("porta digitada") << "\\\\servidor\\zebra" << QByteArray("[PORTA] \\\\servidor\\zebra") << true << QStringList();
        // An empty port gives the message, leaves the file byte for byte as it was and keeps the
        // dialog from being accepted.
        QTest::newRow("sem porta") << "" << QByteArray("[PORTA] LPT1\r\n[F_PesagemGancheiraSegundaViaGarrao]\r\nPORT=LPT3\r\n") << false
                                   << QStringList{"A porta de impressão não foi selecionada!"};
    }

    void portaImpressaoGrava()
    {
        QFETCH(QString, porta);
        QFETCH(QByteArray, arquivo);
        QFETCH(bool, fecha);
        QFETCH(QStringList, mensagens);
        escreve(QStringLiteral("PORT.INI"), "[PORTA] LPT1\r\n[F_PesagemGancheiraSegundaViaGarrao]\r\nPORT=LPT3\r\n");

        TF_PortaImpressao dlg;
        // Starts at -1, which is neither Accepted nor Rejected, so a callback that did not run is
        // not mistaken for a rejection.
        int resultado = -1;
        ModalRecorder modal;
        // The dialog itself; the boxes its OK shows are recorded after it and answered OK.
        modal.answerNext([&](QDialog *d) {
            d->findChild<QComboBox *>("ComboBox1")->setEditText(porta);
            d->findChild<QToolButton *>("b_OK")->click();
            // Taken straight after the click, so it shows what OK itself decided; returning the
            // same value adds no decision of the test's own.
            resultado = d->result();
            return d->result();
        });
        ModalRunner::exec(&dlg);
        QCOMPARE(resultado == QDialog::Accepted, fecha);
        QCOMPARE(modal.classes().value(0), QStringLiteral("TF_PortaImpressao"));
        // Entry 0 is the port dialog, so the message boxes start at 1.
        QCOMPARE(modal.texts().mid(1), mensagens);
        for (const ShownDialog &box : modal.shown.mid(1))
            QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(conteudo(QStringLiteral("PORT.INI")), arquivo);
    }

    void portaImpressaoFalhaAoGravar()
    {
        // The file's name taken by a folder: the write fails, the failure is reported, the dialog stays.
        QVERIFY(QDir().mkpath(QStringLiteral("PORT.INI/ocupado")));
        QStringList erros;
        // The handler gets an exception_ptr, which has to be rethrown to reach its text. It fills
        // a local list by reference.
        ExceptionHook::setHandler([&](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception &x) {
                erros << QString::fromUtf8(x.what());
            }
        });
        TF_PortaImpressao dlg;
        int resultado = -1;
        ModalRecorder modal;
        modal.answerNext([&](QDialog *d) {
            d->findChild<QComboBox *>("ComboBox1")->setEditText(QStringLiteral("LPT1"));
            d->findChild<QToolButton *>("b_OK")->click();
            resultado = d->result();
            return int(QDialog::Rejected);
        });
        ModalRunner::exec(&dlg);
        // Cleared before the comparisons: a failing one returns at once and would leave a handler
        // pointing at the destroyed list.
        ExceptionHook::clearHandler();
        // Exactly one report: the failure is neither swallowed nor repeated.
        QCOMPARE(erros.size(), 1);
        QVERIFY(resultado != QDialog::Accepted);
    }

    void estacaoGuardaAPorta()
    {
        {
            TF_QuarteioImpressora primeira;
            // No file exists yet, so loading must leave the initial text alone.
            primeira.CarregaPortaImpressora();
            QCOMPARE(primeira.cmbPortaImpressora->currentText(), QStringLiteral("cmbPortaImpressora"));
            primeira.cmbPortaImpressora->setEditText(QStringLiteral("LPT2"));
            primeira.GravaPortaImpressora();
        }
        // Opened after the first dialog is destroyed, this pins the section and key names the
        // saved port is stored under.
        QSettings ini(QStringLiteral("PORTIMPRESSORA.INI"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("F_QuarteioDetalhe/PORTIMPRESSORA")).toString(), QStringLiteral("LPT2"));

        // A new dialog starts from its default text, so LPT2 here can only have come through the
        // file.
        TF_QuarteioImpressora segunda;
        segunda.CarregaPortaImpressora();
        QCOMPARE(segunda.cmbPortaImpressora->currentText(), QStringLiteral("LPT2"));
    }

    void estacaoSemAChaveMantemOTexto()
    {
        // The right key under another section must not be picked up.
        escreve(QStringLiteral("PORTIMPRESSORA.INI"), "[OutraTela]\r\nPORTIMPRESSORA=COM1\r\n");
        TF_QuarteioImpressora dlg;
        dlg.cmbPortaImpressora->setEditText(QStringLiteral("PRN"));
        dlg.CarregaPortaImpressora();
        QCOMPARE(dlg.cmbPortaImpressora->currentText(), QStringLiteral("PRN"));
    }

    void estacaoPastaSemEscritaSegue()
    {
        // A folder takes the file's name, so there is nothing that can be written or read as a
        // file.
        QVERIFY(QDir().mkpath(QStringLiteral("PORTIMPRESSORA.INI/ocupado")));
        TF_QuarteioImpressora dlg;
        dlg.cmbPortaImpressora->setEditText(QStringLiteral("COM2"));
        dlg.GravaPortaImpressora();
        // Neither saving nor loading may disturb the text, so the operator's COM2 remains in use.
        dlg.CarregaPortaImpressora();
        QCOMPARE(dlg.cmbPortaImpressora->currentText(), QStringLiteral("COM2"));
    }
};

PERIPHERALS_TEST(ImpressoraTest);

#include "tst_Impressora.moc"
