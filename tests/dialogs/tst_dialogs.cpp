// The error and message dialogs: Translate on its two paths, the accounting inconsistency screen and its
// report, the panel, line and standard messages, the label message, and the error sound.
#include "DBGrid.h"
#include "DataError.h"
#include "ExceptionHook.h"
#include "MediaPlayer.h"
#include "ModalRecorder.h"
#include "NumEdit.h"
#include "Panel.h"
#include "Query.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_ImpressaoEtiquetasMensagem.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QClipboard>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <stdexcept>

namespace {

bool ativa(QWidget *w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// A WAV file of a few silent samples, enough for the player to take.
void escreveWav(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray data(800, '\0');
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    f.write("RIFF");
    s << quint32(36 + data.size());
    f.write("WAVEfmt ");
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    f.write("data");
    s << quint32(data.size());
    f.write(data);
}

// What the operator sees in a message window: visible buttons by name.
QStringList botoesVisiveis(QWidget *w, const QStringList &nomes)
{
    QStringList v;
    for (const QString &n : nomes) {
        auto *b = w->findChild<QWidget *>(n);
        if (b && b->isVisible())
            v << n;
    }
    return v;
}

const QString kDescricaoLonga = QString(300, QLatin1Char('x')) + QStringLiteral("FIM");

} // namespace

class TstDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    std::unique_ptr<TestPlant> m_plant;
    std::unique_ptr<TDataModule_Library> m_dm;

    void planta(TestPlant::Engine engine)
    {
        m_plant = std::make_unique<TestPlant>(engine, TestPlant::Seed::Demo);
        m_dm = std::make_unique<TDataModule_Library>();
        m_dm->Database1->attach(m_plant->connection());
        m_dm->SetEmpresa(1);
        F_Erro = new TF_Erro();
        ExceptionHook::setHandler([](std::exception_ptr e) { F_Erro->Translate(nullptr, e); });
    }

    // Sound files live in this folder from now on.
    QString pastaSons(bool comArquivo)
    {
        const QString pasta = m_config.filePath(comArquivo ? QStringLiteral("com") : QStringLiteral("sem"));
        QDir().mkpath(pasta);
        if (comArquivo)
            escreveWav(QDir(pasta).filePath(QStringLiteral("Erro.wav")));
        QSettings ini(m_config.filePath(QStringLiteral("quarteio.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("sounds/folder"), pasta);
        ini.sync();
        QFile::setPermissions(ini.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner); // used only while its owner's alone
        return pasta;
    }

    static void falha(const QString &mensagem)
    {
        ExceptionHook::guard([&] { throw DataError(mensagem, QStringLiteral("SELECT 1"), QStringLiteral("driver text")); });
    }

    void registraInconsistencia(const QString &chave, const QString &descricao)
    {
        Query q;
        q.setSql(QStringLiteral("SELECT pkg_inconsistencia_contabil_registrar(1, :chave, 'NFE', 'DOC-1', :descricao) FROM dual"));
        q.paramByName(QStringLiteral("chave")).setAsString(chave);
        q.paramByName(QStringLiteral("descricao")).setAsString(descricao);
        q.open();
    }

    int inconsistenciasGravadas() { return m_plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_fis.inconsistencia_contabilizacao")).toInt(); }

private slots:
    void initTestCase()
    {
        qputenv("QUARTEIO_SETTINGS", m_config.filePath(QStringLiteral("quarteio.ini")).toUtf8());
        pastaSons(false);
    }
    // Rows named "postgresql..." run on PostgreSQL, the others on SQLite.
    void init()
    {
        const bool pg = QByteArray(QTest::currentDataTag()).startsWith("postgresql");
        planta(pg ? TestPlant::Engine::PostgreSQL : TestPlant::Engine::SQLite);
    }
    void cleanup()
    {
        ExceptionHook::clearHandler();
        delete F_Erro;
        F_Erro = nullptr;
        m_dm.reset();
        m_plant.reset();
        pastaSons(false);
    }

    void translateShowsThePlantsWording_data()
    {
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("exibida");
        for (TestPlant::Engine e : TestPlant::engines()) {
            QTest::addRow("%s-known error: the package's wording", TestPlant::engineName(e))
                << "UNIQUE constraint failed: quarteio.id_quarteio" << "Operação não permitida! O registro já existe no banco de dados.";
            QTest::addRow("%s-unknown error: the message itself", TestPlant::engineName(e))
                << "ORA-01555: snapshot too old" << "ORA-01555: snapshot too old";
        }
    }
    void translateShowsThePlantsWording()
    {
        QFETCH(QString, mensagem);
        QFETCH(QString, exibida);
        ModalRecorder modal;
        QString memo;
        bool somenteLeitura = false;
        modal.answerNext([&](QDialog *d) {
            memo = F_Erro->Memo1->toPlainText();
            somenteLeitura = F_Erro->Memo1->isReadOnly();
            F_Erro->Copiarinformaestcnicas1->trigger();
            if (!ativa(d))
                return -1;
            QTest::keyClick(F_Erro->Memo1, Qt::Key_Return); // "Fechar"
            return d->result();
        });
        falha(mensagem);
        QCOMPARE(modal.classes(), QStringList{QStringLiteral("TF_Erro")});
        QCOMPARE(modal.shown.first().caption, QStringLiteral("Mensagem"));
        QCOMPARE(memo, exibida);
        QVERIFY(somenteLeitura);
        QCOMPARE(F_Erro->sMensagemTecnica, mensagem);
        QCOMPARE(F_Erro->result(), int(QDialog::Accepted));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("****** Mensagem Exibida ******\n") + exibida + QStringLiteral("\n\n****** Mensagem Técnica ******\n") + mensagem);
        QCOMPARE(F_Erro->Copiarinformaestcnicas1->text(), QStringLiteral("Copiar informações técnicas"));
        QCOMPARE(F_Erro->Fechar1->text(), QStringLiteral("Fechar"));
        QCOMPARE(F_Erro->SpeedButton1->text(), QStringLiteral("&OK"));
    }

    void anEmptyWordingStillCopiesTheRawMessage_data() { QUARTEIO_ENGINE_ROWS(); }
    void anEmptyWordingStillCopiesTheRawMessage()
    {
        m_plant->exec(QStringLiteral("INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem) VALUES (900, 'SEM TEXTO', '')"));
        ModalRecorder modal;
        QString memo = QStringLiteral("(not shown)");
        modal.answerNext([&](QDialog *d) {
            memo = F_Erro->Memo1->toPlainText();
            F_Erro->Copiarinformaestcnicas1->trigger();
            F_Erro->SpeedButton1->click();
            return d->result();
        });
        falha(QStringLiteral("ERRO SEM TEXTO 42"));
        QCOMPARE(memo, QString());
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("****** Mensagem Exibida ******\n\n\n****** Mensagem Técnica ******\nERRO SEM TEXTO 42"));
    }

    void whenThePlantCannotWordItTheRawTextIsShown_data() { QUARTEIO_ENGINE_ROWS(); }
    void whenThePlantCannotWordItTheRawTextIsShown()
    {
        ModalRecorder modal;
        QString memo;
        modal.answerNext([&](QDialog *) {
            memo = F_Erro->Memo1->toPlainText();
            return int(QDialog::Accepted);
        });
        m_dm->Database1->close(); // the connection is gone; no stand-alone server is configured
        ExceptionHook::guard([] { throw std::runtime_error("conexão perdida"); });
        QCOMPARE(modal.classes(), QStringList{QStringLiteral("TF_Erro")});
        QCOMPARE(memo, QStringLiteral("conexão perdida"));
    }

    void accountingErrorShowsTheInconsistencies_data() { QUARTEIO_ENGINE_ROWS(); }
    void accountingErrorShowsTheInconsistencies()
    {
        registraInconsistencia(QStringLiteral("CH-2"), QStringLiteral("segunda"));
        registraInconsistencia(QStringLiteral("CH-1"), kDescricaoLonga);
        ModalRecorder modal;
        int linhas = 0;
        QString descricao, rodape, periodo, empresa;
        QStringList titulos;
        modal.answerNext([&](QDialog *d) {
            auto *tela = F_ProcessarContabilizacaoInconsistencia;
            const QueryModel *m = tela->cxGrid1->queryModel();
            linhas = m->rowCount();
            for (int c = 0; c < m->columnCount(); ++c)
                titulos << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            for (int r = 0; r < linhas; ++r) {
                if (m->value(r, QStringLiteral("CHAVE")).toString() == QLatin1String("CH-1"))
                    descricao = m->data(m->index(r, 5), Qt::DisplayRole).toString();
            }
            rodape = tela->footerEmpresa->text();
            periodo = tela->sPeriodoContabil;
            empresa = tela->sEmpresaContabil;
            tela->B_Sair->click();
            return d->result();
        });
        falha(QStringLiteral("ORA-20100: CTB_ONLINE - lançamento sem conta"));
        QCOMPARE(modal.classes(), QStringList{QStringLiteral("TF_ProcessarContabilizacaoInconsistencia")}); // no error box
        QCOMPARE(modal.shown.first().caption, QStringLiteral("Inconsistências Contábeis"));
        QCOMPARE(linhas, 2);
        QCOMPARE(titulos, QStringList({"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        QCOMPARE(descricao, kDescricaoLonga.left(250));
        QCOMPARE(rodape, QStringLiteral("Total:2"));
        const QString hoje = m_plant->scalar(QStringLiteral("SELECT sysdate() FROM dual")).toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(periodo, hoje + QStringLiteral(" a ") + hoje);
        QCOMPARE(empresa, QStringLiteral("FRIGORIFICO DEMONSTRACAO LTDA"));
        QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
        QCOMPARE(inconsistenciasGravadas(), 0); // cleared again
        Query pendentes;
        pendentes.setSql(QStringLiteral("SELECT pkg_inconsistencia_contabil_grava_inconsistencia() n FROM dual"));
        pendentes.open();
        QCOMPARE(pendentes.fieldByName(QStringLiteral("n")).asInteger(), 0);
    }

    void accountingErrorWithoutRowsShowsNothing_data() { QUARTEIO_ENGINE_ROWS(); }
    void accountingErrorWithoutRowsShowsNothing()
    {
        ModalRecorder modal;
        falha(QStringLiteral("CTB_ONLINE"));
        QCOMPARE(modal.shown.size(), 0);
        QCOMPARE(inconsistenciasGravadas(), 0);
    }

    void accountingClearingRunsWhenShowingFails_data() { QUARTEIO_ENGINE_ROWS(); }
    void accountingClearingRunsWhenShowingFails()
    {
        registraInconsistencia(QStringLiteral("CH-1"), QStringLiteral("sem conta"));
        m_plant->exec(QStringLiteral("INSERT INTO kelda_fis.inconsistencia_contabilizacao (codigo_empresa, chave) VALUES (1, 'ANTIGA')"));
        ModalRecorder modal;
        modal.answerNext([](QDialog *) -> int { throw std::runtime_error("a tela não abriu"); });
        falha(QStringLiteral("xx CTB_ONLINE xx"));
        QCOMPARE(modal.classes(), QStringList({"TF_ProcessarContabilizacaoInconsistencia", "QMessageBox"}));
        QCOMPARE(modal.shown.at(1).text, QStringLiteral("a tela não abriu")); // the failure went on to the plain box
        QCOMPARE(inconsistenciasGravadas(), 0);
        QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
    }

    void reportPrintsEveryPageWithItsHeader_data() { QUARTEIO_ENGINE_ROWS(); }
    void reportPrintsEveryPageWithItsHeader()
    {
        for (int i = 0; i < 60; ++i)
            m_plant->exec(QStringLiteral("INSERT INTO kelda_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, "
                                         "descricao_erro) VALUES (1, '2026-12-01 10:00:00', 'CH-%1', 'NFE', 'DOC-%1', '%2')")
                              .arg(i)
                              .arg(i == 0 ? kDescricaoLonga : QStringLiteral("linha %1").arg(i)));
        TF_ProcessarContabilizacaoInconsistencia tela;
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("r.pdf")));
        const QList<PaginaRelatorio> paginas = tela.Relatorio->Print(&pdf);
        QVERIFY(paginas.size() >= 2);
        for (int p = 0; p < paginas.size(); ++p) {
            const QStringList t = paginas.at(p).textos();
            for (const QString &fixo : {QStringLiteral("Relação Inconsistências Contabilização"), QStringLiteral("Empresa:"),
                                        QStringLiteral("FRIGORIFICO DEMONSTRACAO LTDA"), QStringLiteral("Período:"), tela.sPeriodoContabil,
                                        QStringLiteral("Chave"), QStringLiteral("Espécie"), QStringLiteral("Documento"),
                                        QStringLiteral("Descrição"), QStringLiteral("Kelda - Sistemas Corporativos - RB")})
                QVERIFY2(t.contains(fixo), qPrintable(fixo));
            QVERIFY(t.contains(QStringLiteral("Pag.: %1").arg(p + 1)));
            QVERIFY(t.contains(QStringLiteral("Emissão: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        }
        QStringList todas;
        for (const PaginaRelatorio &p : paginas)
            todas << p.textos();
        QVERIFY(todas.contains(kDescricaoLonga)); // printed whole
        QVERIFY(todas.contains(QStringLiteral("CH-59")));
        QVERIFY(todas.contains(QStringLiteral("01/12/2026 10:00:00")));
    }

    void printButtonWritesAPdfWhenAskedFor_data() { QUARTEIO_ENGINE_ROWS(); }
    void printButtonWritesAPdfWhenAskedFor()
    {
        m_plant->exec(QStringLiteral("INSERT INTO kelda_fis.inconsistencia_contabilizacao (codigo_empresa, chave, descricao_erro) "
                                     "VALUES (1, 'CH-1', 'sem conta')"));
        TF_ProcessarContabilizacaoInconsistencia tela;
        QCOMPARE(tela.B_Imprime->text(), QStringLiteral("&Imprime"));
        QCOMPARE(tela.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("inconsistencias.pdf"));
        ModalRecorder modal;
        modal.answerNext([&](QDialog *d) {
            auto *dlg = qobject_cast<QPrintDialog *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->printer()->setOutputFormat(QPrinter::PdfFormat);
            dlg->printer()->setOutputFileName(arquivo);
            return int(QDialog::Accepted);
        });
        tela.B_Imprime->click();
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(f.size() > 1000);
    }

    void panelMessage()
    {
        const quint64 beeps = SystemBeepCount();
        TF_Mensagem m;
        QFont fonte = m.Panel1->font();
        fonte.setPointSize(20);
        m.Panel1->setFont(fonte);
        m.Panel1->setCaption(QStringLiteral("Produto não pertence à ordem!\rVerifique."));
        m.SpeedButton2->hide();
        m.SpeedButton3->hide();
        ModalRecorder modal;
        QStringList visiveis;
        bool ficouAposEsc = false;
        int tamanho = 0;
        modal.answerNext([&](QDialog *d) {
            if (!ativa(d))
                return -1;
            visiveis = botoesVisiveis(d, {"SpeedButton1", "SpeedButton2", "SpeedButton3", "btnOkMsg", "pnlMsgLinhas", "Panel1"});
            tamanho = m.Panel1->captionLabel()->font().pointSize();
            QTest::keyClick(d, Qt::Key_Escape);
            ficouAposEsc = d->isVisible();
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        QCOMPARE(m.showModal(), int(QDialog::Accepted));
        QCOMPARE(visiveis, QStringList({"SpeedButton1", "Panel1"}));
        QCOMPARE(tamanho, 20);
        QCOMPARE(modal.shown.first().text, QStringLiteral("Produto não pertence à ordem!\rVerifique."));
        QCOMPARE(modal.shown.first().fontSize, 20);
        QVERIFY(ficouAposEsc);
        QCOMPARE(m.SpeedButton1->text(), QStringLiteral("&Ok <F5>"));
        QCOMPARE(m.SpeedButton1->font().pointSize(), 10); // the buttons keep their size
        QCOMPARE(m.Panel1->captionLabel()->text(), QStringLiteral("Produto não pertence à ordem!\nVerifique."));
        QVERIFY(!m.PlayerErro->Enabled()); // no sound file here: the beep
        QCOMPARE(SystemBeepCount(), beeps + 1);
    }

    void panelButtons_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<int>("resultado");
        QTest::newRow("Sim") << "SpeedButton2" << int(QDialog::Accepted);
        QTest::newRow("Ok") << "SpeedButton1" << int(QDialog::Accepted);
        QTest::newRow("Não") << "SpeedButton3" << int(QDialog::Rejected);
    }
    void panelButtons()
    {
        QFETCH(QString, botao);
        QFETCH(int, resultado);
        TF_Mensagem m;
        m.Panel1->setCaption(QStringLiteral("Confirma?"));
        ModalRecorder modal;
        modal.answerNext([&](QDialog *d) {
            d->findChild<QToolButton *>(botao)->click();
            return d->isVisible() ? -1 : d->result();
        });
        QCOMPARE(m.showModal(), resultado);
        QCOMPARE(m.SpeedButton2->text(), QStringLiteral("&Sim"));
        QCOMPARE(m.SpeedButton3->text(), QStringLiteral("&Não"));
    }

    void lineMessage()
    {
        const quint64 beeps = SystemBeepCount();
        ModalRecorder modal;
        QStringList visiveis;
        modal.answerNext([&](QDialog *d) {
            if (!ativa(d))
                return -1;
            visiveis = botoesVisiveis(d, {"SpeedButton1", "btnOkMsg", "pnlMsgLinhas", "Panel1"});
            QTest::keyClick(d, Qt::Key_F5); // F5 with the lines in front: OK, like btnOkMsg
            return d->isVisible() ? -1 : d->result();
        });
        ExibeMensagem(QStringLiteral("Balança não configurada.\rVerifique os parâmetros da estação."), 18);
        QCOMPARE(modal.shown.size(), 1);
        QCOMPARE(visiveis, QStringList({"btnOkMsg", "pnlMsgLinhas"}));
        QCOMPARE(modal.shown.first().text, QStringLiteral("Balança não configurada.\rVerifique os parâmetros da estação."));
        QCOMPARE(modal.shown.first().fontSize, 18);
        QVERIFY(!F_Mensagem); // released
        QCOMPARE(SystemBeepCount(), beeps + 1);
        // A line message that names no size is read at arm's length on the cutting floor, as the
        // smallest panel message is.
        QCOMPARE(TF_Mensagem().lblPnlMsg->font().pointSize(), 14);
    }

    void errorSoundPlaysTheFileWhenThereIsOne()
    {
        const QString pasta = pastaSons(true);
        const quint64 beeps = SystemBeepCount();
        TF_Mensagem m;
        QCOMPARE(m.PlayerErro->FileName(), QDir(pasta).filePath(QStringLiteral("Erro.wav")));
        m.Panel1->setCaption(QStringLiteral("x"));
        ModalRecorder modal;
        modal.answerNext([](QDialog *) { return int(QDialog::Accepted); });
        m.showModal();
        QVERIFY(m.PlayerErro->Enabled());
        QCOMPARE(m.PlayerErro->playCount(), 1);
        QCOMPARE(SystemBeepCount(), beeps);
    }

    void standardMessage_data()
    {
        QTest::addColumn<bool>("som");
        QTest::newRow("with the error sound") << true;
        QTest::newRow("silent") << false;
    }
    void standardMessage()
    {
        QFETCH(bool, som);
        const quint64 beeps = SystemBeepCount();
        ModalRecorder modal;
        QStringList visiveis;
        bool noTopo = false;
        modal.answerNext([&](QDialog *d) {
            auto *f = qobject_cast<TF_MensagemPadrao *>(d);
            if (!f || !ativa(d))
                return -1;
            visiveis = botoesVisiveis(d, {"btnSim", "btnOk", "btnNao"});
            noTopo = d->windowFlags() & Qt::WindowStaysOnTopHint;
            QTest::keyClick(f->btnOk, Qt::Key_Return);
            return d->isVisible() ? -1 : d->result();
        });
        ExibeMensagemPadrao(QStringLiteral("  Não é possível iniciar a pesagem! \rInforme uma Data de Movimento!  "), 27, som);
        QCOMPARE(modal.shown.size(), 1);
        QCOMPARE(modal.shown.first().caption, QStringLiteral("Mensagem"));
        QCOMPARE(visiveis, QStringList{QStringLiteral("btnOk")});
        QCOMPARE(modal.shown.first().text, QStringLiteral("Não é possível iniciar a pesagem! \rInforme uma Data de Movimento!"));
        QCOMPARE(modal.shown.first().fontSize, 27);
        QVERIFY(noTopo);
        QCOMPARE(SystemBeepCount(), beeps + (som ? 1 : 0));
    }

    void standardMessageButtons()
    {
        TF_MensagemPadrao f;
        QCOMPARE(f.btnSim->text(), QStringLiteral("&Sim"));
        QCOMPARE(f.btnOk->text(), QStringLiteral("Ok"));
        QCOMPARE(f.btnNao->text(), QStringLiteral("&Não"));
        QVERIFY(f.btnOk->isDefault());
        ModalRecorder modal;
        modal.answerNext([&](QDialog *d) {
            f.btnNao->click();
            return d->result();
        });
        QCOMPARE(f.showModal(), int(TF_MensagemPadrao::mrNo));
        modal.answerNext([&](QDialog *d) {
            f.btnSim->click();
            return d->result();
        });
        QCOMPARE(f.showModal(), int(TF_MensagemPadrao::mrYes));
    }

    void labelMessageAnswers_data()
    {
        QTest::addColumn<QString>("tecla"); // a button name, or "Esc"
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("modal");
        QTest::newRow("Sim") << "SpeedButton2" << 6 << int(QDialog::Accepted);
        QTest::newRow("OK") << "SpeedButton1" << 1 << int(QDialog::Accepted);
        QTest::newRow("Não") << "SpeedButton3" << 7 << int(QDialog::Rejected);
        QTest::newRow("Esc answers no") << "Esc" << 7 << int(QDialog::Rejected);
    }
    void labelMessageAnswers()
    {
        QFETCH(QString, tecla);
        QFETCH(int, resultado);
        QFETCH(int, modal);
        const quint64 beeps = SystemBeepCount();
        TF_ImpressaoEtiquetasMensagem m;
        QVERIFY(!m.montagem_pallet);
        m.Panel1->setCaption(QStringLiteral("Etiqueta já estornada!"));
        m.Label1->setCaption(QStringLiteral("Deseja imprimir novamente?"));
        ModalRecorder rec;
        rec.answerNext([&](QDialog *d) {
            if (!ativa(d))
                return -99;
            if (tecla == QLatin1String("Esc"))
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->findChild<QToolButton *>(tecla)->click();
            return d->isVisible() ? -1 : d->result();
        });
        QCOMPARE(m.showModal(), modal);
        QCOMPARE(m.resultado, resultado);
        QCOMPARE(SystemBeepCount(), beeps + 1); // no sound file: the beep
        QCOMPARE(m.SpeedButton2->text(), QStringLiteral("&Sim"));
        QCOMPARE(m.SpeedButton3->text(), QStringLiteral("&Não"));
        QCOMPARE(m.SpeedButton1->text(), QStringLiteral("&OK"));
        QCOMPARE(m.Panel1->palette().color(QPalette::WindowText), QColor(191, 0, 0));
    }
};

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
