// The base screens: Enter as Tab, Esc as Sair, re-sorting by a column title, and the small dialog whose
// OK lets the focused control refuse its value.
#include "C_Consult_Form5.h"
#include "C_Filter5.h"
#include "DBGrid.h"
#include "DateEdit.h"
#include "ExceptionHook.h"
#include "FormatFloat.h"
#include "ModalRecorder.h"
#include "NumberFormat.h"
#include "Query.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <stdexcept>

namespace {

// A screen as the module's screens are built on the base: two edits, a memo and a grid.
class TelaTeste : public TF_Consult_Form5
{
public:
    explicit TelaTeste(Query *query)
    {
        edtA = new QLineEdit(clientArea());
        edtA->setObjectName(QStringLiteral("edtA"));
        edtB = new QLineEdit(clientArea());
        edtB->setObjectName(QStringLiteral("edtB"));
        memo = new QPlainTextEdit(clientArea());
        grid = new DBGrid(query, clientArea());
        for (QWidget *w : {static_cast<QWidget *>(edtA), static_cast<QWidget *>(edtB), static_cast<QWidget *>(memo),
                           static_cast<QWidget *>(grid)})
            clientLayout()->addWidget(w);
        connect(grid, &DBGrid::titleClick, this,
                ExceptionHook::guarded([this](int, const QString &field) { CliqueTitulo(grid, field); }));
        FormCreate();
    }
    void B_SairClick() override
    {
        ++sairChamadas;
        TF_Consult_Form5::B_SairClick();
    }

    QLineEdit *edtA;
    QLineEdit *edtB;
    QPlainTextEdit *memo;
    DBGrid *grid;
    int sairChamadas = 0;
};

bool ativa(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void clicaTitulo(DBGrid *grid, int column)
{
    QHeaderView *h = grid->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

} // namespace

class TstBaseScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlant> m_plant;
    std::unique_ptr<TDataModule_Library> m_dm;

    void planta(TestPlant::Engine engine)
    {
        m_plant = std::make_unique<TestPlant>(engine, TestPlant::Seed::Empty);
        m_dm = std::make_unique<TDataModule_Library>();
        m_dm->Database1->attach(m_plant->connection());
        m_plant->exec(QStringLiteral("INSERT INTO kelda_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES "
                                     "(1, 'ETIQUETA DANIFICADA'), (2, 'AVARIA'), (3, 'FALHA DE IMPRESSAO')"));
    }

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }
    // Rows named "postgresql" run on PostgreSQL, the others on SQLite.
    void init()
    {
        const bool pg = QByteArray(QTest::currentDataTag()).startsWith("postgresql");
        planta(pg ? TestPlant::Engine::PostgreSQL : TestPlant::Engine::SQLite);
    }
    void cleanup()
    {
        ExceptionHook::clearHandler();
        m_dm.reset();
        m_plant.reset();
    }

    void displayFormats_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("weight") << ",0.000;(,0.000)" << 1234.5 << "1.234,500";
        QTest::newRow("negative weight in brackets") << ",0.000;(,0.000)" << -1234.5 << "(1.234,500)";
        QTest::newRow("pieces") << "0.0" << 3.0 << "3,0";
        QTest::newRow("count with text") << "Total:,0" << 12345.0 << "Total:12.345";
        QTest::newRow("minus without a negative section") << ",0.00" << -2.5 << "-2,50";
        QTest::newRow("rounds to zero: no minus") << "0.0" << -0.01 << "0,0";
    }
    void displayFormats()
    {
        QFETCH(QString, formato);
        QFETCH(double, valor);
        QFETCH(QString, texto);
        // A machine whose region writes decimal commas.
        const QChar decimal = NumberFormat::decimalSeparator();
        const QChar milhar = NumberFormat::thousandSeparator();
        NumberFormat::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QCOMPARE(FormatFloat(formato, valor), texto);
        NumberFormat::setSeparators(decimal, milhar);
    }

    void dateBoxMayBeEmptyAndRefusesImpossibleDates()
    {
        QWidget w;
        auto *data = new DateEdit(&w);
        auto *outro = new QLineEdit(&w);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(data);
        l->addWidget(outro);
        QVERIFY(ativa(&w));
        QVERIFY(data->isEmpty());
        QCOMPARE(data->displayText(), QStringLiteral("  /  /    "));
        QVERIFY(!data->date().isValid());
        data->setDate(QDate(2026, 12, 15));
        QCOMPARE(data->displayText(), QStringLiteral("15/12/2026"));
        data->setFocus();
        data->selectAll();
        QTest::keyClicks(data, QStringLiteral("31022026"));
        outro->setFocus();
        QCOMPARE(data->date(), QDate(2026, 12, 15)); // 31/02 put back to the last good date
        data->setFocus();
        data->selectAll();
        QTest::keyClicks(data, QStringLiteral("01032026"));
        outro->setFocus();
        QCOMPARE(data->date(), QDate(2026, 3, 1));
    }

    void captionsAndButtons()
    {
        Query q;
        TelaTeste t(&q);
        QCOMPARE(TF_Global_Form5().windowTitle(), QStringLiteral("<Inserir um Título>"));
        QCOMPARE(t.B_Sair->text(), QStringLiteral("&Sair"));
        QCOMPARE(t.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
        QCOMPARE(TF_Single_Form5().B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
        QCOMPARE(t.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
        const QList<QPair<QToolButton *, QStringList>> botoes{
            {t.B_Localiza, {QStringLiteral("&Localizar"), QStringLiteral("Localiza um registro")}},
            {t.b_detalhe, {QStringLiteral("&Detalhes"), QStringLiteral("Exibir detalhes do item selecionado")}},
            {t.b_imprime, {QStringLiteral("&Imprime"), QStringLiteral("Imprimir os dados da consulta")}},
            {t.b_grafico, {QStringLiteral("&Gráfico"), QStringLiteral("Exibir o gráfico da consulta")}},
        };
        for (const auto &[b, textos] : botoes) {
            QCOMPARE(b->text(), textos.at(0));
            QCOMPARE(b->toolTip(), textos.at(1));
        }
        QVERIFY(t.b_grafico->isHidden());
        TFilter5 f;
        QCOMPARE(f.SpeedButton2->text(), QStringLiteral("&OK"));
        QCOMPARE(f.SpeedButton1->text(), QStringLiteral("&Cancela"));
    }

    void enterMovesToTheNextField()
    {
        Query q;
        TelaTeste t(&q);
        QVERIFY(ativa(&t));
        t.edtA->setFocus();
        t.edtA->setText(QStringLiteral("abc"));
        QTest::keyClick(t.edtA, Qt::Key_Return);
        QVERIFY(t.edtB->hasFocus());
        QCOMPARE(t.edtA->text(), QStringLiteral("abc"));
        QTest::keyClick(t.edtB, Qt::Key_Enter); // the keypad's Enter too
        QVERIFY(t.memo->hasFocus());
    }

    void enterInAMemoStartsANewLine()
    {
        Query q;
        TelaTeste t(&q);
        QVERIFY(ativa(&t));
        t.memo->setFocus();
        QTest::keyClicks(t.memo, QStringLiteral("um"));
        QTest::keyClick(t.memo, Qt::Key_Return);
        QTest::keyClicks(t.memo, QStringLiteral("dois"));
        QVERIFY(t.memo->hasFocus());
        QCOMPARE(t.memo->toPlainText(), QStringLiteral("um\ndois"));
    }

    void enterInAGridMovesTheColumnAndWraps()
    {
        Query q;
        q.setSql(QStringLiteral("SELECT id_motivo_segunda_via, descricao FROM kelda_pcp.motivo_segunda_via"));
        TelaTeste t(&q);
        t.grid->open();
        QVERIFY(ativa(&t));
        t.grid->setFocus();
        t.grid->setSelectedIndex(0);
        QTest::keyClick(t.grid, Qt::Key_Return);
        QCOMPARE(t.grid->selectedIndex(), 1);
        QTest::keyClick(t.grid, Qt::Key_Return); // last column: back to the first
        QCOMPARE(t.grid->selectedIndex(), 0);
        QCOMPARE(t.grid->currentIndex().column(), 0);
        QVERIFY(t.grid->hasFocus());
    }

    void escDoesWhatSairDoes()
    {
        Query q;
        TelaTeste t(&q);
        QVERIFY(ativa(&t));
        t.edtA->setFocus();
        QTest::keyClick(t.edtA, Qt::Key_Escape);
        QCOMPARE(t.sairChamadas, 1); // the screen's own Sair handling ran
        QVERIFY(!t.isVisible());
        QVERIFY(ativa(&t));
        t.B_Sair->click();
        QCOMPARE(t.sairChamadas, 2);
        QVERIFY(!t.isVisible());
    }

    void titleClickResortsTheQuery_data() { QUARTEIO_ENGINE_ROWS(); }
    void titleClickResortsTheQuery()
    {
        Query q;
        q.setSql(QStringLiteral("SELECT id_motivo_segunda_via, descricao FROM kelda_pcp.motivo_segunda_via"));
        TelaTeste t(&q);
        t.grid->open();
        QVERIFY(ativa(&t));

        clicaTitulo(t.grid, 1);
        QCOMPARE(q.sql(), QStringList({QStringLiteral("SELECT id_motivo_segunda_via, descricao FROM kelda_pcp.motivo_segunda_via"),
                                        QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                                        QStringLiteral("ORDER BY \"descricao\"")}));
        QCOMPARE(t.grid->queryModel()->value(0, QStringLiteral("descricao")).toString(), QStringLiteral("AVARIA"));

        clicaTitulo(t.grid, 0);
        QCOMPARE(q.sql().count(QStringLiteral("/* Clausula ORDER BY */")), 1);
        QCOMPARE(q.sql().count(QStringLiteral("/* Clausula WHERE */")), 1);
        QCOMPARE(q.sql().last(), QStringLiteral("ORDER BY \"id_motivo_segunda_via\""));
        QCOMPARE(q.sql().size(), 4);
        QCOMPARE(t.grid->queryModel()->value(0, QStringLiteral("descricao")).toString(), QStringLiteral("ETIQUETA DANIFICADA"));
        QVERIFY(q.isActive());
    }

    void titleClickKeepsConditionsAfterTheWhereMarker_data() { QUARTEIO_ENGINE_ROWS(); }
    void titleClickKeepsConditionsAfterTheWhereMarker()
    {
        Query q;
        q.sql() = {QStringLiteral("SELECT id_motivo_segunda_via, descricao FROM kelda_pcp.motivo_segunda_via"),
                   QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE id_motivo_segunda_via > :minimo"),
                   QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"id_motivo_segunda_via\"")};
        q.paramByName(QStringLiteral("minimo")).setAsInteger(1);
        TelaTeste t(&q);
        t.grid->open();
        t.CliqueTitulo(t.grid, QStringLiteral("descricao"));
        QCOMPARE(q.sql().mid(2), QStringList({QStringLiteral("WHERE id_motivo_segunda_via > :minimo"),
                                               QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"descricao\"")}));
        QCOMPARE(q.recordCount(), 2); // the bound value stayed
    }

    void titleClickOnAFailingQueryReportsAndRestoresTheCursor_data() { QUARTEIO_ENGINE_ROWS(); }
    void titleClickOnAFailingQueryReportsAndRestoresTheCursor() // no error dialog installed: the plain box
    {
        ModalRecorder modal;
        Query q;
        q.setSql(QStringLiteral("SELECT id_motivo_segunda_via, descricao FROM kelda_pcp.motivo_segunda_via"));
        TelaTeste t(&q);
        t.grid->open();
        QVERIFY(ativa(&t));
        m_plant->ownerExec(QStringLiteral("DROP TABLE kelda_pcp.motivo_segunda_via"));
        clicaTitulo(t.grid, 1);
        QCOMPARE(modal.shown.size(), 1);
        QCOMPARE(modal.shown.first().icon, QMessageBox::Critical);
        QVERIFY2(modal.shown.first().text.contains(QLatin1String("motivo_segunda_via")), qPrintable(modal.shown.first().text));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(t.grid->queryModel()->rowCount(), 0);
    }

    void filterOkWaitsForTheFocusedControl_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("value refused: the dialog stays") << "-1" << false;
        QTest::newRow("value accepted: OK") << "5" << true;
    }
    void filterOkWaitsForTheFocusedControl()
    {
        QFETCH(QString, valor);
        QFETCH(bool, aceita);
        ModalRecorder modal;
        TFilter5 f;
        auto *edit = new QLineEdit(f.clientArea());
        auto *outro = new QLineEdit(f.clientArea());
        f.clientLayout()->addWidget(edit);
        f.clientLayout()->addWidget(outro);
        int saidas = 0;
        f.setExitHandler(edit, [&] {
            ++saidas;
            if (edit->text().toInt() < 0)
                throw std::runtime_error("Valor inválido!");
        });
        QVERIFY(ativa(&f));
        edit->setFocus();
        edit->setText(valor);
        f.setResult(-1);
        f.SpeedButton2->click();
        QCOMPARE(saidas, 1);
        QCOMPARE(f.isVisible(), !aceita);
        QCOMPARE(f.result(), aceita ? int(QDialog::Accepted) : -1);
        QCOMPARE(modal.texts(), aceita ? QStringList() : QStringList{QStringLiteral("Valor inválido!")});
        if (!aceita)
            QVERIFY(edit->hasFocus());
    }

    void filterCancelAlsoRunsTheExit()
    {
        TFilter5 f;
        auto *edit = new QLineEdit(f.clientArea());
        f.clientLayout()->addWidget(edit);
        int saidas = 0;
        f.setExitHandler(edit, [&] { ++saidas; });
        QVERIFY(ativa(&f));
        edit->setFocus();
        f.SpeedButton1->click();
        QCOMPARE(saidas, 1);
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!f.isVisible());
    }

    void filterEnterMovesOnAndSwallowsAnExitFailure()
    {
        ModalRecorder modal;
        TFilter5 f;
        auto *edit = new QLineEdit(f.clientArea());
        auto *memo = new QPlainTextEdit(f.clientArea());
        auto *ultimo = new QLineEdit(f.clientArea());
        f.clientLayout()->addWidget(edit);
        f.clientLayout()->addWidget(memo);
        f.clientLayout()->addWidget(ultimo);
        bool recusa = true;
        f.setExitHandler(edit, [&] {
            if (recusa)
                throw std::runtime_error("recusado");
        });
        QVERIFY(ativa(&f));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(edit->hasFocus()); // refused, and nothing said
        QCOMPARE(modal.shown.size(), 0);
        recusa = false;
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(memo->hasFocus());
        QTest::keyClick(memo, Qt::Key_Return); // no memo exception in this dialog
        QVERIFY(ultimo->hasFocus());
        QVERIFY(memo->toPlainText().isEmpty());
    }

    void tabAwayFromARefusingControlKeepsTheFocus()
    {
        ModalRecorder modal;
        Query q;
        TelaTeste t(&q);
        t.setExitHandler(t.edtA, [&] {
            if (t.edtA->text().isEmpty())
                throw std::runtime_error("Informe o valor!");
        });
        QVERIFY(ativa(&t));
        t.edtA->setFocus();
        QTest::keyClick(t.edtA, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // The message box took the activation; the screen's own focus is back in the refusing control.
        QCOMPARE(t.focusWidget(), t.edtA);
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("Informe o valor!")});
        QVERIFY(ativa(&t));
        QVERIFY(t.edtA->hasFocus());
        t.edtA->setText(QStringLiteral("1"));
        QTest::keyClick(t.edtA, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QVERIFY(t.edtB->hasFocus());
    }
};

QTEST_MAIN(TstBaseScreens)
#include "tst_basescreens.moc"
