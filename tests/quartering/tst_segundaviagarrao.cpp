// Second copies of classification labels: the carcass by slaughter date and sequence, the chosen pieces
// and halves, old-style layouts written straight to the port and new-style ones through the label worker,
// all against a real plant and the virtual printer.
#include "U_PesagemGancheiraSegundaViaGarrao.h"

#include "DateEdit.h"
#include "ModalRecorder.h"
#include "NumEdit.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_GeraEtiquetaProducao.h"
#include "VirtualPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

namespace {

// Shared upper limit for each AguardaTermino call, in the tests and in cleanup(). It only bounds
// the wait: a worker that ends sooner lets the test go on, and one that runs over fails the
// QVERIFY around the call.
const int kEspera = 30000;

// Old-style layout whose rows say their piece and half: six rows, two lines each.
const QString kSqlComPeca = QStringLiteral(
    "SELECT x.origem AS ORIGEM, x.banda AS BANDA, r.data_abate AS DATA_ABATE, r.cracha AS CRACHA, r.sequencia_abate AS SEQ "
    "  FROM kelda_pec.registro_abate r "
    "  JOIN (SELECT 1 AS n, 1 AS origem, 'A' AS banda UNION ALL SELECT 2, 2, 'A' UNION ALL SELECT 3, 3, 'A' "
    "        UNION ALL SELECT 4, 1, 'B' UNION ALL SELECT 5, 2, 'B' UNION ALL SELECT 6, 3, 'B') x ON 1 = 1 "
    " WHERE r.id_carcaca_pesagem = :ID_CARCACA_PESAGEM "
    " ORDER BY x.n");
// The same rows with a half left empty in the first one: the layout no longer says which is which.
const QString kSqlBandaNula = QString(kSqlComPeca).replace(QStringLiteral("SELECT 1 AS n, 1 AS origem, 'A' AS banda"),
                                                           QStringLiteral("SELECT 1 AS n, 1 AS origem, CAST(NULL AS VARCHAR(1)) AS banda"));
// Old-style layout without piece or half: three rows of one line.
const QString kSqlSemPeca = QStringLiteral(
    "SELECT 'L' || CAST(n.k AS VARCHAR(2)) || '-' || :CRACHA AS LINHA "
    "  FROM (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3) n ORDER BY n.k");

} // namespace

// Each engine row opens its own plant through abre(), prints, and is undone by cleanup(). The
// printer and the temporary folder last for the whole run, so job numbers are counted from the
// value abre() noted and not from zero.
class TstSegundaViaGarrao : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: the working folder, the settings file and TMPDIR are
    // inside it and must outlast the printer and the plant.
    QTemporaryDir m_tmp;
    VirtualPrinter m_printer;
    AttachedPlant m_env;
    // Filled by the presenter set in initTestCase(). Messages from the label worker arrive here
    // and are checked apart from those ModalRecorder catches, so a test of the worker has to look
    // at both.
    QStringList m_mensagensWorker;
    // Job count when the row began. With 7 jobs already printed, linhasDoJob(1) waits for job 8
    // and a row that must print nothing expects the count to stay at 7.
    int m_jobsAntes = 0;

    // Takes an int because the engine travels through a QTest data column. It returns false
    // instead of skipping by itself, since QSKIP only returns from the function it stands in and
    // the test body would go on without a plant.
    bool abre(int engine)
    {
        if (!m_env.open(TestPlant::Engine(engine), TestPlant::Seed::Demo))
            return false;
        // Sets company 1 for the session, the same company whose row parametros() changes.
        m_env.plant->exec(QStringLiteral("SELECT pkg_kelda_set_empresa(1) FROM dual"));
        m_jobsAntes = m_printer.jobCount();
        return true;
    }

    void exec(const QString &sql) { m_env.plant->exec(sql); }
    QVariant valor(const QString &sql) { return m_env.plant->scalar(sql); }

    // An old-style layout (id) with the given SQL; the company's parameters point at it.
    void layoutAntigo(int id, const QString &sql, const QStringList &campos, int copias)
    {
        // The layout's SQL is stored as a quoted literal, so every apostrophe in it is doubled:
        // 'A' becomes ''A''. It is also the last argument filled in, so nothing inside it can be
        // taken for a placeholder.
        exec(QStringLiteral("INSERT INTO kelda_ven.layout_exp (id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, novo_layout) "
                            "VALUES (%1, 'CLASSIFICACAO ANTIGA', 'CLA', 'TXT', 'T', 1, '%2', 1, 0)")
                 .arg(id)
                 .arg(QString(sql).replace(QLatin1Char('\''), QStringLiteral("''"))));
        // Ids derive from the layout: 31 gets records 311 and 312 and fields from 3100 up. A
        // record with no fields prints no line, so one-line layouts can leave record 2 empty. In
        // the field texts, what follows the first comma is pasted as it stands into VALUES, so it
        // must be six valid SQL values in column order, and commas inside a quoted value survive.
        for (int registro = 1; registro <= 2; ++registro)
            exec(QStringLiteral("INSERT INTO kelda_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES (%1, %2, %3, 1)")
                     .arg(id * 10 + registro)
                     .arg(id)
                     .arg(registro));
        // Each field is "record number, tipo, formato, tamanho, conteudo, nome, elimina_espaco_vazio".
        for (int i = 0; i < campos.size(); ++i)
            exec(QStringLiteral("INSERT INTO kelda_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, "
                                "conteudo, nome, elimina_espaco_vazio) VALUES (%1, %2, %3, %4)")
                     .arg(id * 100 + i)
                     .arg(id * 10 + campos.at(i).section(QLatin1Char(','), 0, 0).toInt())
                     .arg(i + 1)
                     .arg(campos.at(i).section(QLatin1Char(','), 1)));
        // Makes the new layout current, so a test that needs another layout or number of copies
        // must call parametros() after this.
        parametros(id, copias);
    }

    void parametros(int layout, int copias)
    {
        // An UPDATE only: the plant must already hold the parameter row of company 1, or the
        // layout is never pointed at.
        exec(QStringLiteral("UPDATE kelda_pec.parametros SET layout_etiqueta_classificacao = %1, quantidade_etiquetas = %2 WHERE codigo_empresa = 1")
                 .arg(layout)
                 .arg(copias));
    }

    // The station's second copy screen, shown and filled in.
    std::unique_ptr<TF_PesagemGancheiraSegundaViaGarrao> tela(const QString &porta, int sequencia, const QDate &data = QDate::currentDate())
    {
        // The caller owns the screen and must keep it alive while it checks the result. The fields
        // are filled after show(), so the test's port replaces the one the screen restored from
        // its file.
        auto t = std::make_unique<TF_PesagemGancheiraSegundaViaGarrao>();
        t->show();
        t->edtDataAbate->setDate(data);
        t->edtSequencia->setValue(sequencia);
        // findText gives -1 for a name that is not in the list, which would leave no port
        // selected.
        t->cmbPortaImpressora->setCurrentIndex(t->cmbPortaImpressora->findText(porta));
        return t;
    }

    // Sets all five boxes, so whatever the screen ticked by default is overridden: "13" with "B"
    // ticks hindquarter, forequarter and half B and unticks the other two. An empty string clears
    // its whole group, which is how the refusals for a missing piece or half are reached.
    static void escolhe(TF_PesagemGancheiraSegundaViaGarrao &t, const QString &pecas, const QString &bandas)
    {
        t.chkTraserio->setChecked(pecas.contains(QLatin1Char('1')));
        t.chkPontaAgulha->setChecked(pecas.contains(QLatin1Char('2')));
        t.chkDianteiro->setChecked(pecas.contains(QLatin1Char('3')));
        t.chkBandaA->setChecked(bandas.contains(QLatin1Char('A')));
        t.chkBandaB->setChecked(bandas.contains(QLatin1Char('B')));
    }

    // The job number is relative to the start of the row and begins at 1. waitJob is given the
    // absolute number, so this also serves as the wait for the printer to receive the job.
    QStringList linhasDoJob(int job)
    {
        const QByteArray bytes = m_printer.waitJob(m_jobsAntes + job);
        // Old-style lines are read one byte per character, which is what makes the accent in
        // "Sequência" compare equal. The new-style labels are decoded as UTF-8 in layoutNovo()
        // instead.
        QStringList linhas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        // The final line ends in CR LF too, so the split leaves one empty string after it:
        // "L1\r\nL2\r\n" gives L1, L2 and an empty entry. Only that one is dropped, so extra blank
        // lines still show up as a difference.
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        return linhas;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QDir::setCurrent(m_tmp.path()); // PORT.INI lives in the working folder
        // Sends temporary files into the test's own folder; the directory is created on the next
        // line because setting the variable does not create it.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(m_tmp.filePath(QStringLiteral("tmp")));
        qputenv("ClientName", "ESTACAO01");
        // The printer has to be running before the settings are written, because the COM1 entry
        // needs its TCP port.
        QVERIFY2(m_printer.start(), "the virtual printer did not start");
        const QString ini = m_tmp.filePath(QStringLiteral("quarteio.ini"));
        qputenv("QUARTEIO_SETTINGS", QFile::encodeName(ini));
        {
            // The inner block matters: QSettings writes its file at the latest when destroyed, so
            // the file exists when setPermissions is applied to it.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("devices/COM1"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_printer.tcpPort()));
            // The folder "naoexiste" is never created, so opening LPT3 fails. The "porta" case of
            // mensagens() depends on this.
            s.setValue(QStringLiteral("devices/LPT3"), m_tmp.filePath(QStringLiteral("naoexiste/lpt3")));
            s.setValue(QStringLiteral("printing/wait_ms"), 3000);
        }
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Replaces the worker's way of showing messages for the whole run and keeps only the text.
        // The lambda holds this, which is valid because the test object outlives all its tests.
        TGeraEtiquetaTesteira::setApresentador([this](const QString &texto, int, bool) { m_mensagensWorker << texto; });
    }

    void cleanup()
    {
        // The wait comes first: a worker still printing could add a message after the list is
        // cleared or use the plant after it is reset. If the wait fails, QVERIFY returns and the
        // remaining steps are not run.
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        m_mensagensWorker.clear();
        m_env.reset();
        // Without this, a port stored by one test would be restored by the next one's screen, and
        // portaLembrada() could not start from a file it wrote itself.
        QFile::remove(TF_PesagemGancheiraSegundaViaGarrao::arquivoPorta());
    }

    // Old-style layouts: lines written straight to the port, each copy the whole set of rows again; a
    // layout whose rows carry piece and half prints only the chosen ones, any other prints every row.
    void layoutAntigo_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("copias");
        QTest::addColumn<QStringList>("esperado");
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        for (TestPlant::Engine e : TestPlant::engines()) {
            const char *nome = TestPlant::engineName(e);
            // The second line shows the widths at work: CRACHA is 6 wide, so 1001 gets two blanks
            // after it, and format 000 turns sequence 1 into 001.
            QTest::addRow("%s hindquarter of half A", nome)
                << int(e) << kSqlComPeca << 1 << QStringList{QStringLiteral("PECA=1 BANDA=A"), hoje + QStringLiteral(" 1001  001")};
            // An empty list is a marker, not an expectation of no output: the test body builds the
            // twelve lines for it.
            QTest::addRow("%s half left empty prints all", nome) << int(e) << kSqlBandaNula << 1 << QStringList();
            // Two copies repeat the whole set, L1 L2 L3 L1 L2 L3, and do not print each line twice
            // in a row.
            QTest::addRow("%s no piece column, two copies", nome)
                << int(e) << kSqlSemPeca << 2
                << QStringList{QStringLiteral("L1-1001"), QStringLiteral("L2-1001"), QStringLiteral("L3-1001"),
                               QStringLiteral("L1-1001"), QStringLiteral("L2-1001"), QStringLiteral("L3-1001")};
        }
    }
    // Shares its name with the helper above, which takes arguments. QtTest runs this one because
    // it is the slot without parameters.
    void layoutAntigo()
    {
        QFETCH(int, engine);
        QFETCH(QString, sql);
        QFETCH(int, copias);
        QFETCH(QStringList, esperado);
        if (!abre(engine))
            QSKIP("engine not available");
        // Decided from the SQL text, so the variant with the empty half also gets the two-record
        // fields: its first row still has the ORIGEM column.
        const bool comPeca = sql.contains(QLatin1String("ORIGEM"));
        // Record 1: piece and half (constants around them, unicode kind printing as a constant); record 2:
        // a date, a text and a number on one line.
        const QStringList campos = comPeca
            ? QStringList{QStringLiteral("1, 'C', NULL, 5, 'PECA=', 'P', 0"), QStringLiteral("1, 'V', '0', 1, 'ORIGEM', 'O', 0"),
                          QStringLiteral("1, 'U', NULL, 7, ' BANDA=', 'B', 0"), QStringLiteral("1, 'V', NULL, 1, 'BANDA', 'B', 0"),
                          QStringLiteral("2, 'V', 'DD/MM/YYYY', 10, 'DATA_ABATE', 'D', 0"), QStringLiteral("2, 'C', NULL, 1, ' ', 'E', 0"),
                          QStringLiteral("2, 'V', NULL, 6, 'CRACHA', 'C', 0"), QStringLiteral("2, 'V', '000', 3, 'SEQ', 'S', 0")}
            : QStringList{QStringLiteral("1, 'V', NULL, 20, 'LINHA', 'L', 0")};
        layoutAntigo(31, sql, campos, copias);
        if (esperado.isEmpty()) { // all six rows, two lines each
            // Half outside and piece inside follows ORDER BY x.n: 1A, 2A, 3A, 1B, 2B, 3B. The
            // first row has no half, so its line must end at "BANDA=" with no padding blank.
            for (const char *banda : {"A", "B"}) {
                for (int peca = 1; peca <= 3; ++peca) {
                    const QString b = (QLatin1String(banda) == QLatin1String("A") && peca == 1) ? QString() : QString::fromLatin1(banda);
                    esperado << QStringLiteral("PECA=%1 BANDA=%2").arg(peca).arg(b).trimmed()
                             << QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 1001  001");
                }
            }
        }
        ModalRecorder modal;
        auto t = tela(QStringLiteral("COM1"), 1);
        // The same choice is made for all rows. It narrows the output only when the layout tells
        // piece and half; in the other rows it must have no effect.
        escolhe(*t, QStringLiteral("1"), QStringLiteral("A"));
        t->B_Confirmar->click();
        QCOMPARE(modal.texts(), QStringList());
        // Reading the lines waits for the job, so the count on the next line is not taken before
        // the job has arrived.
        QCOMPARE(linhasDoJob(1), esperado);
        QCOMPARE(m_printer.jobCount(), m_jobsAntes + 1); // one opening of the port for all copies
        // A successful print stamps the layout's last use; mensagens() checks the opposite for
        // refusals.
        QVERIFY(!valor(QStringLiteral("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 31")).isNull());
        // The chosen pieces and halves stay in the keyed list for the session.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in WHERE chave = 1 AND numero = 1")).toInt(), 1);
        // Key 1 holds the pieces and key 2 the halves. One of each was ticked, so one row is
        // expected under each.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in WHERE chave = 2")).toInt(), 1);
    }

    // The demo plant's old-style layout (company 2, two copies): the chosen piece and half, twice.
    void demoLayoutAntigo_data() { QUARTEIO_ENGINE_ROWS(); }
    // No layout is inserted and no parameter changed here. The expected label and the two copies
    // come from the demo seed through sequence 90, so a change to the seed can break this test.
    void demoLayoutAntigo()
    {
        QFETCH(int, engine);
        if (!abre(engine))
            QSKIP("engine not available");
        ModalRecorder modal;
        auto t = tela(QStringLiteral("COM1"), 90);
        escolhe(*t, QStringLiteral("1"), QStringLiteral("A"));
        t->B_Confirmar->click();
        QCOMPARE(modal.texts(), QStringList());
        const QStringList etiqueta{QStringLiteral("^XA^CI27^PW799^LL400"), QStringLiteral("^FO30,30^A0N,40,40^FDTRASEIRO        - BANDA A^FS"),
                                   QStringLiteral("^FO30,90^A0N,28,28^FDAbate: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                                       + QStringLiteral("  Sequência: 0090^FS"),
                                   QStringLiteral("^FO30,140^BY2^BCN,100,Y,N,N^FDR0000000000190A1^FS^XZ")};
        // Both copies are expected in the same job: four lines of label, then the same four again.
        QCOMPARE(linhasDoJob(1), etiqueta + etiqueta);
    }

    // New-style layout (the demo's): the label worker prints one label per chosen row, in the background,
    // the whole set once per copy.
    void layoutNovo_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("copias");
        for (TestPlant::Engine e : TestPlant::engines()) {
            QTest::addRow("%s one copy", TestPlant::engineName(e)) << int(e) << 1;
            QTest::addRow("%s two copies", TestPlant::engineName(e)) << int(e) << 2;
        }
    }
    void layoutNovo()
    {
        QFETCH(int, engine);
        QFETCH(int, copias);
        if (!abre(engine))
            QSKIP("engine not available");
        // Layout 2 belongs to the demo seed; only the number of copies varies between the rows.
        parametros(2, copias);
        ModalRecorder modal;
        auto t = tela(QStringLiteral("COM1"), 1);
        escolhe(*t, QStringLiteral("13"), QStringLiteral("B"));
        t->B_Confirmar->click();
        // The click only starts the printing. Messages and job count mean something once the
        // worker has ended.
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(m_mensagensWorker, QStringList());
        // Here each label is a job of its own. With two chosen pieces, copy 0 is jobs 1 and 2 and
        // copy 1 is jobs 3 and 4, hindquarter first each time.
        for (int copia = 0; copia < copias; ++copia) {
            const QString primeira = QString::fromUtf8(m_printer.waitJob(m_jobsAntes + 2 * copia + 1));
            const QString segunda = QString::fromUtf8(m_printer.waitJob(m_jobsAntes + 2 * copia + 2));
            QVERIFY2(primeira.contains(QLatin1String("Traseiro - Banda B")) && primeira.contains(QLatin1String("R0000000000101B1")),
                     qPrintable(primeira));
            QVERIFY2(segunda.contains(QLatin1String("Dianteiro - Banda B")) && segunda.contains(QLatin1String("R0000000000101B3")),
                     qPrintable(segunda));
        }
        // Catches what the text checks cannot: a label for the unticked piece or for half A would
        // raise the count above two per copy.
        QCOMPARE(m_printer.jobCount(), m_jobsAntes + 2 * copias);
        QVERIFY(t->isVisible()); // the screen stays open for the next carcass
    }

    // A product description holding printer commands, printed by a classification copy of either layout
    // style: the printer takes it as the text of its field and draws no box.
    void valorHostilImpressoComoTexto_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("novo");
        for (TestPlant::Engine e : TestPlant::engines()) {
            QTest::addRow("%s lines written to the port", TestPlant::engineName(e)) << int(e) << false;
            QTest::addRow("%s template, through the label worker", TestPlant::engineName(e)) << int(e) << true;
        }
    }
    void valorHostilImpressoComoTexto()
    {
        QFETCH(int, engine);
        QFETCH(bool, novo);
        if (!abre(engine))
            QSKIP("engine not available");
        // In ZPL this would close the field, draw a filled box from the corner and end the label.
        // It is 32 characters long, the same as the width of the DESCRICAO field in the old-style
        // layout below, so it fits whole.
        const QString hostil = QStringLiteral("^FS^FO0,0^GB799,400,400^FS^XZ~JA");
        exec(QStringLiteral("UPDATE kelda_ven.produto SET descricao = '%1' WHERE codigo_produto = '3001'").arg(hostil));
        const QString sql = QStringLiteral("SELECT p.descricao AS DESCRICAO FROM kelda_pec.registro_abate r "
                                           "JOIN kelda_ven.produto p ON p.codigo_produto = '3001' "
                                           "WHERE r.id_carcaca_pesagem = :ID_CARCACA_PESAGEM");
        // 29 characters, as the first old-style field states. The last three are ^FD, which the
        // expected output replaces with ^FH_^FD, hence left(26) in the comparison.
        const QString inicio = QStringLiteral("^XA^CI28^FO20,20^A0N,30,30^FD");
        if (novo) {
            // The two-argument arg() fills both places in one pass, so the text of one value is
            // not searched for the other's placeholder.
            exec(QStringLiteral("INSERT INTO kelda_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta) "
                                "VALUES (34, 'CLASSIFICACAO', '%1', 1, 1, '%2<<DESCRICAO>>^FS^XZ')")
                     .arg(QString(sql).replace(QLatin1Char('\''), QStringLiteral("''")), inicio));
            parametros(34, 1);
        } else {
            layoutAntigo(34, sql,
                         {QStringLiteral("1, 'C', NULL, 29, '%1', 'I', 0").arg(inicio), QStringLiteral("1, 'V', NULL, 32, 'DESCRICAO', 'D', 0"),
                          QStringLiteral("1, 'C', NULL, 6, '^FS^XZ', 'F', 0")},
                         1);
        }
        ModalRecorder modal;
        auto t = tela(QStringLiteral("COM1"), 1);
        // The pieces and halves are left as the screen opens. The layout's SQL returns no piece or
        // half and a single row for the carcass, so one label is expected.
        t->B_Confirmar->click();
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(m_mensagensWorker, QStringList());
        const int job = m_jobsAntes + 1;
        // ^FH_ makes the underscore introduce a hexadecimal code: _5E is the caret and _7E the
        // tilde. Both layout styles must give exactly these bytes, line end included.
        QCOMPARE(m_printer.waitJob(job), (inicio.left(26) + QStringLiteral("^FH_^FD_5EFS_5EFO0,0_5EGB799,400,400_5EFS_5EXZ_7EJA^FS^XZ\r\n")).toLatin1());
        QCOMPARE(m_printer.jobCount(), job);
        // The picture is checked as well as the bytes. Text 30 dots high placed at y 20 stays
        // between 15 and 60, while the box would start at the top edge and reach far lower. The
        // width above 300 shows that the long description was really drawn.
        const QRect texto = VirtualPrinter::inked(m_printer.waitPreview(job));
        QVERIFY2(texto.top() >= 15 && texto.bottom() <= 60 && texto.width() > 300,
                 qPrintable(QStringLiteral("ink at %1,%2 %3x%4").arg(texto.x()).arg(texto.y()).arg(texto.width()).arg(texto.height())));
    }

    // Every refusal shows its one message and prints nothing.
    void mensagens_data()
    {
        // The "caso" text is also the instruction: mensagens() looks for phrases such as "sem
        // peca" in it, and so one string can combine two missing inputs. Rewording a case can
        // silently turn it into an ordinary print.
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("icone");
        QTest::addColumn<QString>("titulo");
        const int info = QMessageBox::Information;
        const int erro = QMessageBox::Critical;
        const QString informacao = QStringLiteral("..::Informação::..");
        for (TestPlant::Engine e : TestPlant::engines()) {
            const char *n = TestPlant::engineName(e);
            QTest::addRow("%s no date", n) << int(e) << "sem data"
                                           << "ATENÇÃO! É necessário informar a Data do Abate. Por favor verifique." << info << informacao;
            QTest::addRow("%s sequence zero", n) << int(e) << "sequencia 0"
                                                 << "ATENÇÃO! É necessário informar a Sequencia do Abate. Por favor verifique." << info << informacao;
            QTest::addRow("%s sequence negative", n) << int(e) << "sequencia -3"
                                                     << "ATENÇÃO! É necessário informar a Sequencia do Abate. Por favor verifique." << info
                                                     << informacao;
            QTest::addRow("%s no piece", n) << int(e) << "sem peca" << "É necessário informar uma das peças para realizar a impressão!" << info
                                            << informacao;
            QTest::addRow("%s no half", n) << int(e) << "sem banda" << "É necessário informar uma das bandas para realizar a impressão!" << info
                                           << informacao;
            // Two inputs missing: the first check in the screen's order speaks, alone.
            QTest::addRow("%s no date nor sequence", n) << int(e) << "sem data, sequencia 0"
                                                        << "ATENÇÃO! É necessário informar a Data do Abate. Por favor verifique." << info << informacao;
            QTest::addRow("%s no sequence nor piece", n) << int(e) << "sequencia 0, sem peca"
                                                         << "ATENÇÃO! É necessário informar a Sequencia do Abate. Por favor verifique." << info
                                                         << informacao;
            QTest::addRow("%s no piece nor half", n) << int(e) << "sem peca, sem banda"
                                                     << "É necessário informar uma das peças para realizar a impressão!" << info << informacao;
            QTest::addRow("%s no carcass", n) << int(e) << "sequencia 999"
                                              << "ATENÇÃO! Não foi encontrado dados para a Data Abate e Sequencia informada. Por favor verifique."
                                              << erro << "Erro";
            QTest::addRow("%s no layout", n) << int(e) << "sem layout"
                                             << "É necessário informar o layout e quantidade de etiquetas a ser impressa no programa "
                                                "\"Parâmetros Compra de Gado\" !"
                                             << int(QMessageBox::Warning) << "Aviso";
            QTest::addRow("%s inactive layout", n) << int(e) << "inativo" << "O Layout (2) encontra-se inativo! Por favor, verifique! " << erro
                                                   << "Erro";
            QTest::addRow("%s layout without rows", n)
                << int(e) << "sem linhas"
                << "ATENÇÃO! Não foi encontrado dados para a Data Abate e Sequencia informada. Por favor verifique." << erro << "Erro";
            // The empty title means that the caption is not compared for this case.
            QTest::addRow("%s port that cannot be opened", n) << int(e) << "porta" << "Problemas ao abrir a porta LPT3 da impressora !" << erro
                                                              << QString();
        }
    }
    void mensagens()
    {
        QFETCH(int, engine);
        QFETCH(QString, caso);
        QFETCH(QString, texto);
        QFETCH(int, icone);
        QFETCH(QString, titulo);
        if (!abre(engine))
            QSKIP("engine not available");
        // No WHERE, so the layout is cleared for all companies.
        if (caso == QLatin1String("sem layout"))
            exec(QStringLiteral("UPDATE kelda_pec.parametros SET layout_etiqueta_classificacao = NULL"));
        if (caso == QLatin1String("inativo"))
            exec(QStringLiteral("UPDATE kelda_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 2"));
        // The carcass exists but the layout's query returns nothing, which must give the same
        // message as an unknown carcass.
        if (caso == QLatin1String("sem linhas"))
            layoutAntigo(32, kSqlSemPeca + QStringLiteral(" LIMIT 0"), {QStringLiteral("1, 'V', NULL, 20, 'LINHA', 'L', 0")}, 1);
        // An old-style layout with good rows, so that the opening of the port is the step that
        // fails.
        if (caso == QLatin1String("porta"))
            layoutAntigo(33, kSqlSemPeca, {QStringLiteral("1, 'V', NULL, 20, 'LINHA', 'L', 0")}, 1);
        // COUNT of a column skips nulls, so this is the number of layouts already stamped. It is
        // taken after the case's own changes and must be the same after the refusal.
        const QVariant usoAntes = valor(QStringLiteral("SELECT COUNT(data_utilizacao) FROM kelda_ven.layout_exp"));
        ModalRecorder modal;
        // Reads the number out of the case name: "sequencia -3" gives -3 and "sem data, sequencia
        // 0" gives 0. Cases without one use sequence 1, the carcass the printing tests use.
        const QRegularExpressionMatch numero = QRegularExpression(QStringLiteral("sequencia (-?\\d+)")).match(caso);
        const int sequencia = numero.hasMatch() ? numero.captured(1).toInt() : 1;
        auto t = tela(caso == QLatin1String("porta") ? QStringLiteral("LPT3") : QStringLiteral("COM1"), sequencia);
        if (caso.contains(QLatin1String("sem data")))
            t->edtDataAbate->clearDate();
        // Everything is ticked unless the case says otherwise, so only the input named by the case
        // can cause the refusal.
        escolhe(*t, caso.contains(QLatin1String("sem peca")) ? QString() : QStringLiteral("123"),
                caso.contains(QLatin1String("sem banda")) ? QString() : QStringLiteral("AB"));
        t->B_Confirmar->click();
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        // Comparing the whole list also proves that no second message followed, and makes first()
        // below valid.
        QCOMPARE(modal.texts(), QStringList{texto});
        QCOMPARE(int(modal.shown.first().icon), icone);
        if (!titulo.isEmpty())
            QCOMPARE(modal.shown.first().caption, titulo);
        QCOMPARE(m_printer.jobCount(), m_jobsAntes);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(data_utilizacao) FROM kelda_ven.layout_exp")), usoAntes);
        QVERIFY(t->isVisible());
    }

    // The port is remembered under the screen's own section; the graphics upload's first line stays.
    void portaLembrada()
    {
        // Needs no plant, only the port file, so abre() is not called and there is no engine
        // column.
        const QString arquivo = TF_PesagemGancheiraSegundaViaGarrao::arquivoPorta();
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Written without a line end on purpose: the check further down expects one after it,
            // so the screen must separate its own section from this line.
            f.write("[PORTA] LPT2");
        }
        auto primeira = std::make_unique<TF_PesagemGancheiraSegundaViaGarrao>();
        primeira->show();
        QCOMPARE(primeira->cmbPortaImpressora->currentText(), QStringLiteral("PRN")); // nothing stored yet: the first port
        primeira->cmbPortaImpressora->setCurrentIndex(primeira->cmbPortaImpressora->findText(QStringLiteral("COM2")));
        primeira->close();
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray conteudo = f.readAll();
        QVERIFY2(conteudo.startsWith("[PORTA] LPT2\n"), conteudo.constData());
        f.close();
        // A new screen object, so the port can only have come back through the file.
        auto segunda = std::make_unique<TF_PesagemGancheiraSegundaViaGarrao>();
        segunda->show();
        QCOMPARE(segunda->cmbPortaImpressora->currentText(), QStringLiteral("COM2"));
        segunda->close();
        // A port the list does not hold selects none; the list takes no typed text.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[F_PesagemGancheiraSegundaViaGarrao]\r\nPORT=/etc/passwd\r\n");
        f.close();
        auto terceira = std::make_unique<TF_PesagemGancheiraSegundaViaGarrao>();
        terceira->show();
        // Unlike the first screen, which had nothing stored and took PRN, an unknown stored name
        // must not fall back to another port.
        QCOMPARE(terceira->cmbPortaImpressora->currentIndex(), -1);
        QVERIFY(!terceira->cmbPortaImpressora->isEditable());
    }
};

// Supplies main() with the application object the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstSegundaViaGarrao)
#include "tst_segundaviagarrao.moc"
