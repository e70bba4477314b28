// The lookup dialogs: search, sort, pick and cancel on a real plant database, the bound search value,
// the ROWID rules, and the multiple selection and active filter of the report member.
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "DBGrid.h"
#include "ModalRecorder.h"
#include "Query.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kProdutos = QStringLiteral("SELECT codigo_produto, descricao FROM kelda_ven.produto");

bool ativa(QWidget *w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void clicaTitulo(DBGrid *grid, int column)
{
    QHeaderView *h = grid->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

QStringList coluna(DBGrid *grid, const QString &field)
{
    QStringList v;
    for (int r = 0; r < grid->queryModel()->rowCount(); ++r)
        v << grid->queryModel()->value(r, field).toString();
    return v;
}

QStringList itens(QComboBox *c)
{
    QStringList v;
    for (int i = 0; i < c->count(); ++i)
        v << c->itemText(i);
    return v;
}

} // namespace

class TstLookups : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlant> m_plant;
    std::unique_ptr<TDataModule_Library> m_dm;

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }
    // An empty plant on the row's engine with a few products and second-copy reasons.
    bool planta()
    {
        QFETCH(int, engine);
        m_plant = std::make_unique<TestPlant>(TestPlant::Engine(engine), TestPlant::Seed::Empty);
        if (!m_plant->isAvailable())
            return false;
        m_dm = std::make_unique<TDataModule_Library>();
        m_dm->Database1->attach(m_plant->connection());
        m_plant->exec(QStringLiteral("INSERT INTO kelda_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES "
                                     "(1, '3001', 'TRASEIRO SERROTE'), (2, '3002', 'PONTA D''AGULHA'), "
                                     "(3, '3003', 'DIANTEIRO'), (4, '3004', 'TRASEIRO COMPLETO'), (5, '3005', NULL)"));
        m_plant->exec(QStringLiteral("INSERT INTO kelda_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES "
                                     "(1, 'ETIQUETA DANIFICADA'), (2, 'ETIQUETA EXTRAVIADA'), (3, 'FALHA DE IMPRESSAO')"));
        return true;
    }
    void cleanup()
    {
        m_dm.reset();
        m_plant.reset();
    }

    void productSearchLeavingOneRowChoosesIt_data() { QUARTEIO_ENGINE_ROWS(); }
    void productSearchLeavingOneRowChoosesIt()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5 f;
        ModalRecorder modal;
        modal.answerNext([&](QDialog *d) {
            if (!ativa(d))
                return -1;
            // As the product choice opens it: searching the description, "Contendo", capitals.
            if (f.ComboBox1->currentText() != QLatin1String("descricao") || f.ComboBox2->currentText() != QLatin1String("Contendo")
                || !f.RadioMaiuscula->isChecked() || !f.Word_Search->hasFocus() || f.B_Localiza->isEnabled())
                return -2;
            QTest::keyClicks(f.Word_Search, QStringLiteral("serrote"));
            QTest::keyClick(f.Word_Search, Qt::Key_Return); // one row: chosen without OK
            return d->isVisible() ? -3 : d->result();
        });
        const QVariant v = f.Open(kProdutos, 1, 2, 3, pgWordSearch);
        QCOMPARE(modal.shown.size(), 1);
        QCOMPARE(modal.shown.first().caption, QStringLiteral("Pesquisa "));
        QCOMPARE(v.toString(), QStringLiteral("3001"));
        QVERIFY(!f.Query->isActive());
    }

    void anApostropheIsSearchedForAsItIs_data() { QUARTEIO_ENGINE_ROWS(); }
    void anApostropheIsSearchedForAsItIs()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5 f;
        ModalRecorder modal;
        QString where;
        QString ligado;
        modal.answerNext([&](QDialog *d) {
            f.Word_Search->setText(QStringLiteral("d'agu"));
            f.B_Localiza->click();
            where = f.Query->sql().at(4);
            ligado = f.Query->paramByName(PesquisaSql::kParametro).value().toString();
            return d->result();
        });
        const QVariant v = f.Open(kProdutos, 1, 2, 3, pgWordSearch);
        QCOMPARE(v.toString(), QStringLiteral("3002"));
        QCOMPARE(where, QStringLiteral("WHERE Upper(CAST(\"descricao\" AS VARCHAR(4000))) LIKE :valor_pesquisa"));
        QCOMPARE(ligado, QStringLiteral("%D'AGU%"));
    }

    void searchTextAndCaseOptions_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("comparacao"); // 1-based, in the dialog's order
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("ligado");
        QTest::addColumn<QStringList>("codigos");
        const QString upper = QStringLiteral("WHERE Upper(CAST(\"descricao\" AS VARCHAR(4000))) ");
        for (TestPlant::Engine e : TestPlant::engines()) {
            const char *n = TestPlant::engineName(e);
            QTest::addRow("%s-lower case, contains, typed in capitals", n)
                << int(e) << "minuscula" << 3 << "TRASEIRO"
                << "WHERE Lower(CAST(\"descricao\" AS VARCHAR(4000))) LIKE :valor_pesquisa" << "%traseiro%" << QStringList{"3001", "3004"};
            QTest::addRow("%s-starts with", n)
                << int(e) << "maiuscula" << 1 << "tras" << upper + "LIKE :valor_pesquisa" << "TRAS%" << QStringList{"3001", "3004"};
            QTest::addRow("%s-ends with, blanks trimmed", n)
                << int(e) << "maiuscula" << 2 << "  o  " << upper + "LIKE :valor_pesquisa" << "%O" << QStringList{"3003", "3004"};
            QTest::addRow("%s-identical, equal", n)
                << int(e) << "identico" << 4 << "DIANTEIRO" << "WHERE \"descricao\" = :valor_pesquisa" << "DIANTEIRO" << QStringList{"3003"};
            QTest::addRow("%s-identical, different", n)
                << int(e) << "identico" << 9 << "DIANTEIRO" << "WHERE \"descricao\" <> :valor_pesquisa" << "DIANTEIRO"
                << QStringList{"3001", "3002", "3004"};
            QTest::addRow("%s-greater or equal", n)
                << int(e) << "maiuscula" << 8 << "t" << upper + ">= :valor_pesquisa" << "T" << QStringList{"3001", "3004"};
            QTest::addRow("%s-empty text: every row with a description", n)
                << int(e) << "maiuscula" << 3 << "" << upper + "LIKE :valor_pesquisa" << "%%" << QStringList{"3001", "3002", "3003", "3004"};
        }
    }
    void searchTextAndCaseOptions()
    {
        QVERIFY(planta());
        QFETCH(QString, caso);
        QFETCH(int, comparacao);
        QFETCH(QString, texto);
        QFETCH(QString, where);
        QFETCH(QString, ligado);
        QFETCH(QStringList, codigos);
        TF_PesquisaGlobal5 f;
        ModalRecorder modal;
        QStringList achados;
        QString linha;
        QString valor;
        modal.answerNext([&](QDialog *) {
            (caso == QLatin1String("minuscula") ? f.RadioMinuscula : caso == QLatin1String("identico") ? f.RadioIdentico : f.RadioMaiuscula)
                ->setChecked(true);
            f.Word_Search->setText(texto);
            f.B_LocalizaClick();
            linha = f.Query->sql().at(4);
            valor = f.Query->paramByName(PesquisaSql::kParametro).value().toString();
            achados = coluna(f.DBGrid1, QStringLiteral("codigo_produto"));
            achados.sort();
            return int(QDialog::Rejected);
        });
        f.Open(kProdutos + QStringLiteral(" ORDER BY codigo_produto"), 1, 2, comparacao, pgWordSearch);
        QCOMPARE(linha, where);
        QCOMPARE(valor, ligado);
        if (codigos.size() != 1) // a single row would have closed the dialog with it
            QCOMPARE(achados, codigos);
    }

    void cancelReturnsNullAlsoAfterRowsWereFound_data() { QUARTEIO_ENGINE_ROWS(); }
    void cancelReturnsNullAlsoAfterRowsWereFound()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5 f;
        ModalRecorder modal;
        modal.answerNext([&](QDialog *d) {
            f.Word_Search->setText(QStringLiteral("traseiro"));
            f.B_Localiza->click();
            if (f.DBGrid1->queryModel()->rowCount() != 2 || !d->isVisible() || f.DBGrid1->currentRow() != 0)
                return -1;
            f.B_Cancela->click();
            return d->result();
        });
        const QVariant v = f.Open(kProdutos, 1, 2, 3, pgWordSearch);
        QVERIFY(v.isNull());
        QCOMPARE(modal.shown.size(), 1);
    }

    void escCancelsAndEnterInTheGridChooses_data() { QUARTEIO_ENGINE_ROWS(); }
    void escCancelsAndEnterInTheGridChooses()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5 f;
        {
            ModalRecorder modal;
            modal.answerNext([&](QDialog *d) {
                if (!ativa(d))
                    return -1;
                QTest::keyClick(f.Word_Search, Qt::Key_Escape);
                return d->result();
            });
            QVERIFY(f.Open(kProdutos, 1, 2, 3, pgWordSearch).isNull());
        }
        ModalRecorder modal;
        modal.answerNext([&](QDialog *d) {
            if (!ativa(d))
                return -1;
            f.DBGrid1->setFocus();
            f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
            QTest::keyClick(f.DBGrid1, Qt::Key_Return);
            return d->result();
        });
        QCOMPARE(f.Open(kProdutos + QStringLiteral(" ORDER BY codigo_produto"), 2, 2, 3, pgWordSearch).toString(),
                 QStringLiteral("DIANTEIRO"));
    }

    void titleClicksSortAscendingAndSearchesKeepTheSort_data() { QUARTEIO_ENGINE_ROWS(); }
    void titleClicksSortAscendingAndSearchesKeepTheSort()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5 f;
        ModalRecorder modal;
        QStringList depoisDoPrimeiro, depoisDoSegundo, depoisDaBusca, sql;
        modal.answerNext([&](QDialog *d) {
            clicaTitulo(f.DBGrid1, 1);
            depoisDoPrimeiro = coluna(f.DBGrid1, QStringLiteral("descricao"));
            clicaTitulo(f.DBGrid1, 1);
            depoisDoSegundo = coluna(f.DBGrid1, QStringLiteral("descricao"));
            f.Word_Search->setText(QStringLiteral("e"));
            f.B_Localiza->click();
            depoisDaBusca = coluna(f.DBGrid1, QStringLiteral("descricao"));
            sql = f.Query->sql();
            return d->result();
        });
        f.Open(kProdutos, 1, 2, 3, pgWordSearch, QStringLiteral(" codigo_produto "));
        // Where the product without a description goes is the engine's own choice.
        QCOMPARE(depoisDoPrimeiro.size(), 5);
        depoisDoPrimeiro.removeAll(QString());
        depoisDoSegundo.removeAll(QString());
        const QStringList ordenadas{"DIANTEIRO", "PONTA D'AGULHA", "TRASEIRO COMPLETO", "TRASEIRO SERROTE"};
        QCOMPARE(depoisDoPrimeiro, ordenadas);
        QCOMPARE(depoisDoSegundo, ordenadas); // never descending
        QCOMPARE(depoisDaBusca, ordenadas.mid(0, 1) + ordenadas.mid(2)); // "PONTA D'AGULHA" has no E
        QCOMPARE(sql.count(PesquisaSql::kOrderBy), 1);
        QCOMPARE(sql.last(), QStringLiteral("ORDER BY \"descricao\""));
        QCOMPARE(sql.first(), QStringLiteral("SELECT * FROM ("));
    }

    void orderFieldGivesTheFirstOrder_data() { QUARTEIO_ENGINE_ROWS(); }
    void orderFieldGivesTheFirstOrder()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5 f;
        ModalRecorder modal;
        QStringList codigos;
        modal.answerNext([&](QDialog *) {
            codigos = coluna(f.DBGrid1, QStringLiteral("codigo_produto"));
            return int(QDialog::Rejected);
        });
        f.Open(kProdutos + QStringLiteral(" WHERE descricao IS NOT NULL"), 1, 1, 3, pgSingle, QStringLiteral("descricao"));
        QCOMPARE(codigos, QStringList({"3003", "3002", "3004", "3001"}));
        QVERIFY(f.pnlPesquisa->isHidden());
        QVERIFY(f.B_Localiza->isHidden());
        QVERIFY(!f.Localizar1->isEnabled());
    }

    void rowidIsHiddenAndNotOfferedButCounted_data() { QTest::addColumn<int>("engine"); QTest::newRow("sqlite") << int(TestPlant::Engine::SQLite); } // ROWID is SQLite's
    void rowidIsHiddenAndNotOfferedButCounted()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5 f;
        ModalRecorder modal;
        QStringList oferecidas;
        bool oculto = false;
        modal.answerNext([&](QDialog *d) {
            oferecidas = itens(f.ComboBox1);
            const int c = f.DBGrid1->queryModel()->fieldIndex(QStringLiteral("ROWID"));
            oculto = c >= 0 && f.DBGrid1->isColumnHidden(c);
            f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 1));
            f.DBGrid1DblClick();
            return d->result();
        });
        const QVariant v = f.Open(QStringLiteral("SELECT ROWID, id_motivo_segunda_via, descricao FROM kelda_pcp.motivo_segunda_via"), 2, 2,
                                  3, pgWordSearch, QStringLiteral("id_motivo_segunda_via"));
        QCOMPARE(oferecidas, QStringList({"id_motivo_segunda_via", "descricao"}));
        QVERIFY(oculto);
        QCOMPARE(v.toDouble(), 2.0);
    }

    void secondCopyReasonWithQuotedTitles_data() { QUARTEIO_ENGINE_ROWS(); }
    void secondCopyReasonWithQuotedTitles()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5 f;
        ModalRecorder modal;
        QStringList titulos;
        QString campo;
        modal.answerNext([&](QDialog *d) {
            for (int c = 0; c < f.DBGrid1->model()->columnCount(); ++c)
                titulos << f.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
            campo = f.ComboBox1->currentText();
            f.Word_Search->setText(QStringLiteral("extrav"));
            f.B_Localiza->click();
            return d->result();
        });
        const QVariant v = f.Open(QStringLiteral("SELECT M.ID_MOTIVO_SEGUNDA_VIA \"Código\", M.DESCRICAO \"Descrição\" "
                                                 "FROM KELDA_PCP.MOTIVO_SEGUNDA_VIA M"),
                                  1, 2, 3, pgWordSearch);
        QCOMPARE(titulos, QStringList({"Código", "Descrição"}));
        QCOMPARE(campo, QStringLiteral("Descrição"));
        QCOMPARE(v.toDouble(), 2.0);
    }

    void aFailingSearchLeavesTheDialogOpen_data() { QUARTEIO_ENGINE_ROWS(); }
    void aFailingSearchLeavesTheDialogOpen()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5 f;
        ModalRecorder modal;
        bool aberto = false;
        modal.answerNext([&](QDialog *d) {
            m_plant->ownerExec(QStringLiteral("DROP TABLE kelda_pcp.motivo_segunda_via"));
            f.Word_Search->setText(QStringLiteral("x"));
            f.B_Localiza->click();
            aberto = d->isVisible();
            return int(QDialog::Rejected);
        });
        const QVariant v = f.Open(QStringLiteral("SELECT id_motivo_segunda_via, descricao FROM kelda_pcp.motivo_segunda_via"), 1, 2, 3,
                                  pgWordSearch);
        QVERIFY(v.isNull());
        QVERIFY(aberto);
        QCOMPARE(modal.shown.size(), 2);
        QCOMPARE(modal.shown.at(1).icon, QMessageBox::Critical);
        QVERIFY(modal.shown.at(1).text.contains(QLatin1String("motivo_segunda_via")));
    }

    void global2Differences_data() { QTest::addColumn<int>("engine"); QTest::newRow("sqlite") << int(TestPlant::Engine::SQLite); } // ROWID is SQLite's
    void global2Differences()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal2 f;
        ModalRecorder modal;
        QStringList comparacoes, colunas;
        bool pesquisaHabilitada = false;
        int linhas = 0;
        bool aberto = false;
        modal.answerNext([&](QDialog *d) {
            if (!ativa(d))
                return -1;
            comparacoes = itens(f.ComboBox2);
            colunas = itens(f.ComboBox1);
            pesquisaHabilitada = f.B_Pesquisa->isEnabled() && f.Word_Search->text().isEmpty();
            QTest::keyClicks(f.Word_Search, QStringLiteral("danif"));
            QTest::keyClick(f.Word_Search, Qt::Key_Return);
            linhas = f.DBGrid1->queryModel()->rowCount();
            aberto = d->isVisible(); // one row does not close this one
            QTest::keyClick(f.DBGrid1, Qt::Key_Return); // Enter in the grid presses OK
            return d->result();
        });
        const QVariant v = f.Open(QStringLiteral("SELECT ROWID, id_motivo_segunda_via, descricao FROM kelda_pcp.motivo_segunda_via"), 2, 3,
                                  1, pgWordSearch);
        QCOMPARE(comparacoes, QStringList({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
        QCOMPARE(colunas, QStringList({"ROWID", "id_motivo_segunda_via", "descricao"}));
        QCOMPARE(f.B_Pesquisa->text(), QStringLiteral("&Pesquisar"));
        QVERIFY(pesquisaHabilitada);
        QCOMPARE(linhas, 1);
        QVERIFY(aberto);
        QCOMPARE(v.toDouble(), 1.0);
        QVERIFY(!f.DBGrid1->isColumnHidden(0));
    }

    void global5ComparisonOrder()
    {
        TF_PesquisaGlobal5 f;
        QCOMPARE(itens(f.ComboBox2), QStringList({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
        QCOMPARE(f.RadioMaiuscula->text(), QStringLiteral("&Maiúsculas"));
        QCOMPARE(f.RadioMinuscula->text(), QStringLiteral("Mi&núsculas"));
        QCOMPARE(f.RadioIdentico->text(), QStringLiteral("&Idêntico"));
        QCOMPARE(f.B_Localiza->toolTip(), QStringLiteral("Localiza um registro"));
        QVERIFY(f.B_Tabela->isHidden());
    }

    void captions()
    {
        TF_PesquisaGlobal5 f5;
        QCOMPARE(f5.B_OK->text(), QStringLiteral("&OK"));
        QCOMPARE(f5.B_Cancela->text(), QStringLiteral("&Cancela"));
        QCOMPARE(f5.B_Localiza->text(), QStringLiteral("&Localizar"));
        QCOMPARE(f5.B_Tabela->text(), QStringLiteral("&Tabela"));
        QCOMPARE(f5.Localizar1->text(), QStringLiteral("&Localizar"));
        QCOMPARE(f5.Localizar1->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(f5.OK1->text(), QStringLiteral("OK"));
        QCOMPARE(f5.Cancela1->text(), QStringLiteral("Cancela"));
        QCOMPARE(f5.Cancela1->shortcut(), QKeySequence(Qt::Key_Escape));
        TF_PesquisaGlobal g;
        QCOMPARE(g.Word_Search->text(), QStringLiteral("%"));
        QCOMPARE(g.RadioButton1->text(), QStringLiteral("Conteúdo"));
        QVERIFY(g.RadioButton1->isChecked());
        QCOMPARE(g.RadioButton2->text(), QStringLiteral("Iniciado por"));
        QCOMPARE(g.RadioButton3->text(), QStringLiteral("Finalizado por"));
        QCOMPARE(g.B_Pesquisa->text(), QStringLiteral("&Pesquisar"));
        TF_PesquisaGlobal5Report r;
        QCOMPARE(r.btnSelecionarTodos->text(), QStringLiteral("Selecionar Todos"));
        QCOMPARE(r.btnDesmarcarTodos->text(), QStringLiteral("Desmarcar Todos"));
        QCOMPARE(r.btnInverterSelecao->text(), QStringLiteral("Inverter Seleção"));
        QCOMPARE(r.chkAtivos->text(), QStringLiteral("Ativos"));
        QCOMPARE(r.chkInativos->text(), QStringLiteral("Inativos"));
    }

    // Every member: the apostrophe is searched for as a value, and Esc cancels to Null after the search.
    void everyMemberBindsTheSearchAndCancels_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("membro");
        for (TestPlant::Engine e : TestPlant::engines()) {
            QTest::addRow("%s-PesquisaGlobal", TestPlant::engineName(e)) << int(e) << "1";
            QTest::addRow("%s-PesquisaGlobal2", TestPlant::engineName(e)) << int(e) << "2";
            QTest::addRow("%s-PesquisaGlobal5", TestPlant::engineName(e)) << int(e) << "5";
            QTest::addRow("%s-PesquisaGlobal5Report", TestPlant::engineName(e)) << int(e) << "5R";
        }
    }
    void everyMemberBindsTheSearchAndCancels()
    {
        QVERIFY(planta());
        QFETCH(QString, membro);
        ModalRecorder modal;
        QStringList achados;
        bool cancelado = false;
        modal.answerNext([&](QDialog *d) {
            QCoreApplication::processEvents();
            if (!ativa(d))
                return -1;
            auto *texto = d->findChild<QLineEdit *>(QStringLiteral("Word_Search"));
            auto *grade = d->findChild<DBGrid *>(QStringLiteral("DBGrid1"));
            texto->setFocus();
            texto->selectAll();
            QTest::keyClicks(texto, QStringLiteral("TA D'A"));
            // The search button of the member, by its own name.
            auto *botao = d->findChild<QToolButton *>(membro == QLatin1String("1") || membro == QLatin1String("2")
                                                          ? QStringLiteral("B_Pesquisa")
                                                          : QStringLiteral("B_Localiza"));
            emit botao->clicked(false);
            if (!d->isVisible())
                return -2; // one row: these members may choose it at once, which is not what this test looks at
            achados = coluna(grade, QStringLiteral("codigo_produto"));
            QTest::keyClick(grade, Qt::Key_Escape);
            cancelado = !d->isVisible();
            return d->result();
        });
        QVariant v = QStringLiteral("não cancelado");
        const QString sql = QStringLiteral("SELECT codigo_produto, descricao FROM kelda_ven.produto UNION ALL "
                                           "SELECT 'X-' || codigo_produto, descricao FROM kelda_ven.produto");
        if (membro == QLatin1String("1")) {
            TF_PesquisaGlobal f;
            f.Query->setSql(QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") t WHERE upper(descricao) LIKE :WordSearch"));
            v = f.Open();
        } else if (membro == QLatin1String("2")) {
            TF_PesquisaGlobal2 f;
            v = f.Open(sql, 1, 2, 1, pgWordSearch);
        } else if (membro == QLatin1String("5")) {
            TF_PesquisaGlobal5 f;
            v = f.Open(sql, 1, 2, 3, pgWordSearch);
        } else {
            TF_PesquisaGlobal5Report f;
            f.parametrosPesquisa.Sql = sql;
            std::unique_ptr<QStringList> lista = f.Open();
            v = lista ? QVariant(*lista) : QVariant();
        }
        achados.sort();
        QCOMPARE(achados, QStringList({"3002", "X-3002"}));
        QVERIFY(cancelado);
        QVERIFY(v.isNull());
    }

    void pesquisaGlobalBindsTheWordAndTogglesTheOrder_data() { QUARTEIO_ENGINE_ROWS(); }
    void pesquisaGlobalBindsTheWordAndTogglesTheOrder()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal &f = *new TF_PesquisaGlobal;
        std::unique_ptr<TF_PesquisaGlobal> dono(&f);
        f.Query->setSql(QStringLiteral("SELECT codigo_produto, descricao FROM kelda_ven.produto WHERE upper(descricao) LIKE :WordSearch"));
        f.ResultField = 2;
        f.WordSearch = true;
        ModalRecorder modal;
        int aoAbrir = 0;
        QString ligado;
        QStringList asc, desc;
        QString textoDesc;
        modal.answerNext([&](QDialog *d) {
            if (!ativa(d))
                return -1;
            aoAbrir = f.DBGrid1->queryModel()->rowCount();
            f.RadioButton2->setChecked(true);
            QTest::keyClicks(f.Word_Search, QStringLiteral(" tras "));
            QTest::keyClick(f.Word_Search, Qt::Key_Return);
            ligado = f.Query->paramByName(QStringLiteral("WordSearch")).value().toString();
            f.DBGrid1TitleClick(QStringLiteral("codigo_produto"));
            asc = coluna(f.DBGrid1, QStringLiteral("codigo_produto"));
            f.DBGrid1TitleClick(QStringLiteral("codigo_produto"));
            desc = coluna(f.DBGrid1, QStringLiteral("codigo_produto"));
            textoDesc = f.Query->text();
            f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
            f.B_OKClick();
            return d->result();
        });
        const QVariant v = f.Open();
        QCOMPARE(aoAbrir, 4); // cleared text: "%%" matches every description
        QCOMPARE(ligado, QStringLiteral("TRAS%"));
        QCOMPARE(asc, QStringList({"3001", "3004"}));
        QCOMPARE(desc, QStringList({"3004", "3001"}));
        QVERIFY(textoDesc.endsWith(QLatin1String(" order by \"codigo_produto\" DESC /* ORDER DESC */")));
        QCOMPARE(v.toString(), QStringLiteral("TRASEIRO COMPLETO"));
        QCOMPARE(f.GetResults(1).toString(), QStringLiteral("3004"));
    }

    void pesquisaGlobalBadOrderSaysSoAndRestores_data() { QUARTEIO_ENGINE_ROWS(); }
    void pesquisaGlobalBadOrderSaysSoAndRestores()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal f;
        const QString original = QStringLiteral("SELECT codigo_produto FROM kelda_ven.produto WHERE descricao LIKE :WordSearch");
        f.Query->setSql(original);
        f.ResultField = 1;
        ModalRecorder modal;
        QString depois;
        int linhas = -1;
        modal.answerNext([&](QDialog *d) {
            // The text is rebuilt around its first "where": a column name holding it breaks the statement.
            f.Query->setSql(QStringLiteral("SELECT codigo_produto AS somewhere FROM kelda_ven.produto WHERE descricao LIKE :WordSearch"));
            f.B_PesquisaClick();
            f.DBGrid1TitleClick(QStringLiteral("somewhere"));
            depois = f.Query->text();
            linhas = f.DBGrid1->queryModel()->rowCount();
            return d->result();
        });
        f.Open();
        QCOMPARE(modal.texts().mid(1), QStringList{QStringLiteral("Erro no filtro!")});
        QCOMPARE(depois, QStringLiteral("SELECT codigo_produto AS somewhere FROM kelda_ven.produto WHERE descricao LIKE :WordSearch"));
        QCOMPARE(linhas, 4);
    }

    void reportMultipleSelection_data() { QUARTEIO_ENGINE_ROWS(); }
    void reportMultipleSelection()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5Report f;
        f.parametrosPesquisa.Sql = QStringLiteral("SELECT 0 AS SEL, id_motivo_segunda_via, descricao FROM kelda_pcp.motivo_segunda_via");
        f.parametrosPesquisa.utilizaMultiplasSelecao = true;
        f.parametrosPesquisa.ResultField = 2;
        ModalRecorder modal;
        bool checkBox = false;
        bool painel = false;
        modal.answerNext([&](QDialog *d) {
            QCoreApplication::processEvents(); // the search of the showing
            checkBox = f.DBGrid1->model()->flags(f.DBGrid1->model()->index(0, 0)) & Qt::ItemIsUserCheckable;
            painel = f.pnlMultiplasSelecao->isVisible() && !f.pnlAtivo->isVisible();
            f.btnSelecionarTodos->click();
            f.DBGrid1->model()->setData(f.DBGrid1->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
            f.btnInverterSelecao->click(); // only the second row ticked now
            f.btnDesmarcarTodos->click();
            f.btnInverterSelecao->click(); // all ticked again
            f.DBGrid1->model()->setData(f.DBGrid1->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
            f.B_OK->click();
            return d->result();
        });
        std::unique_ptr<QStringList> lista = f.Open();
        QVERIFY(checkBox);
        QVERIFY(painel);
        QVERIFY(lista);
        QCOMPARE(*lista, QStringList({"ETIQUETA EXTRAVIADA", "FALHA DE IMPRESSAO"}));
        // Ticks live in the dialog only; the parameters are back to their defaults.
        QCOMPARE(m_plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.motivo_segunda_via")).toInt(), 3);
        QVERIFY(!f.parametrosPesquisa.utilizaMultiplasSelecao);
        QCOMPARE(f.parametrosPesquisa.ResultField.toInt(), 1);
        QCOMPARE(f.parametrosPesquisa.DefaultField.toInt(), 2);
        QCOMPARE(f.parametrosPesquisa.DefaultOperator.toInt(), 3);
        QVERIFY(f.parametrosPesquisa.Sql.isEmpty());
    }

    void reportDoubleClickTicksAndChooses_data() { QUARTEIO_ENGINE_ROWS(); }
    void reportDoubleClickTicksAndChooses()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5Report f;
        f.parametrosPesquisa.Sql = QStringLiteral("SELECT 0 AS SEL, id_motivo_segunda_via FROM kelda_pcp.motivo_segunda_via");
        f.parametrosPesquisa.utilizaMultiplasSelecao = true;
        f.parametrosPesquisa.DefaultField = 2;
        ModalRecorder modal;
        modal.answerNext([&](QDialog *d) {
            QCoreApplication::processEvents();
            emit f.DBGrid1->doubleClicked(f.DBGrid1->model()->index(2, 1));
            return d->result();
        });
        std::unique_ptr<QStringList> lista = f.Open();
        QVERIFY(lista);
        QCOMPARE(*lista, QStringList{"3"});
    }

    void reportCancelGivesNothing_data() { QUARTEIO_ENGINE_ROWS(); }
    void reportCancelGivesNothing()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5Report f;
        f.parametrosPesquisa.Sql = QStringLiteral("SELECT id_motivo_segunda_via, descricao FROM kelda_pcp.motivo_segunda_via");
        ModalRecorder modal;
        modal.answerNext([&](QDialog *) {
            QCoreApplication::processEvents();
            return int(QDialog::Rejected);
        });
        QVERIFY(!f.Open());
    }

    void reportActiveFilter_data() { QUARTEIO_ENGINE_ROWS(); }
    void reportActiveFilter()
    {
        QVERIFY(planta());
        m_plant->exec(QStringLiteral("UPDATE kelda_ven.produto SET ativo = CASE WHEN sequencial_produto IN (2, 4) THEN 0 ELSE 1 END"));
        TF_PesquisaGlobal5Report f;
        f.parametrosPesquisa.Sql = QStringLiteral("SELECT codigo_produto, descricao, ATIVO FROM kelda_ven.produto WHERE descricao IS NOT NULL");
        ModalRecorder modal;
        QStringList ativos, inativos, todos, aviso;
        QString where;
        bool vermelho = false, normal = false;
        modal.answerNext([&](QDialog *) {
            QCoreApplication::processEvents();
            if (!f.pnlAtivo->isVisible() || !f.chkAtivos->isChecked() || f.chkInativos->isChecked())
                return -1;
            ativos = coluna(f.DBGrid1, QStringLiteral("codigo_produto"));
            where = f.Query->sql().at(4);
            f.chkInativos->click(); // both: no condition
            todos = coluna(f.DBGrid1, QStringLiteral("codigo_produto"));
            const QueryModel *m = f.DBGrid1->queryModel();
            for (int r = 0; r < m->rowCount(); ++r) {
                const QColor c = m->data(m->index(r, 0), Qt::ForegroundRole).value<QColor>();
                if (m->value(r, QStringLiteral("ATIVO")).toInt() == 0)
                    vermelho = c == QColor(Qt::red);
                else
                    normal = !c.isValid();
            }
            f.chkAtivos->click(); // only the inactive ones
            inativos = coluna(f.DBGrid1, QStringLiteral("codigo_produto"));
            f.chkInativos->click(); // neither: refused with a word
            aviso = modal.texts();
            return int(QDialog::Rejected);
        });
        f.Open();
        todos.sort();
        QCOMPARE(ativos, QStringList({"3001", "3003"}));
        QCOMPARE(where, QStringLiteral("WHERE Upper(CAST(\"descricao\" AS VARCHAR(4000))) LIKE :valor_pesquisa AND ATIVO = 1 "));
        QCOMPARE(todos, QStringList({"3001", "3002", "3003", "3004"}));
        QVERIFY(vermelho);
        QVERIFY(normal);
        QCOMPARE(inativos, QStringList({"3002", "3004"}));
        QCOMPARE(aviso.mid(1), QStringList{QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
    }

    void reportShowsAtMostTenDataColumns_data() { QUARTEIO_ENGINE_ROWS(); }
    void reportShowsAtMostTenDataColumns()
    {
        QVERIFY(planta());
        TF_PesquisaGlobal5Report f;
        QStringList campos;
        for (int i = 1; i <= 12; ++i)
            campos << QStringLiteral("%1 AS c%1").arg(i);
        f.parametrosPesquisa.Sql = QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM dual");
        f.parametrosPesquisa.DefaultField = 1;
        f.parametrosPesquisa.ResultField = 12;
        ModalRecorder modal;
        int colunas = 0;
        modal.answerNext([&](QDialog *d) {
            colunas = f.DBGrid1->model()->columnCount();
            QCoreApplication::processEvents(); // one row: chosen at once
            return d->result();
        });
        std::unique_ptr<QStringList> lista = f.Open();
        QCOMPARE(colunas, 10);
        QVERIFY(lista);
        QCOMPARE(*lista, QStringList{"12"}); // still counted in the query's own columns
    }
};

QTEST_MAIN(TstLookups)
#include "tst_lookups.moc"
