// The quartering list screen on the demo plant: the user's lines, the default line, the day's list per
// product, the scale-parameter warning, the checks before the weighing station and the context the
// station reads; and the module opening it, modal and modeless.
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "DataError.h"
#include "DateEdit.h"
#include "ExceptionHook.h"
#include "ModalRecorder.h"
#include "NumberFormat.h"
#include "Panel.h"
#include "Quarteio.h"
#include "Query.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_MensagemPadrao.h"
#include "U_Quarteio.h"
#include "U_QuarteioDetalhe.h"

#include <QHeaderView>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kSemData = QStringLiteral("Não é possível iniciar a pesagem! \rInforme uma Data de Movimento!");

// One shown standard message as the operator read it.
struct Padrao
{
    QString texto;
    int tamanho = 0;
    bool som = false;
};

QStringList linhaDaGrade(DBGrid *g, int row)
{
    QStringList v;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        v << g->model()->data(g->model()->index(row, c), Qt::DisplayRole).toString();
    return v;
}

QList<QStringList> grade(DBGrid *g)
{
    QList<QStringList> rows;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        rows << linhaDaGrade(g, r);
    return rows;
}

} // namespace

class TstQuarteio : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlant> m_plant;
    std::unique_ptr<TDataModule_Library> m_dm;
    QString m_hoje;

    // The demo plant on the row's engine, attached as the host attaches it; false when the engine is not here.
    bool planta()
    {
        QFETCH(int, engine);
        m_plant = std::make_unique<TestPlant>(TestPlant::Engine(engine), TestPlant::Seed::Demo);
        if (!m_plant->isAvailable())
            return false;
        m_dm = std::make_unique<TDataModule_Library>();
        m_dm->Database1->setParams({QStringLiteral("USER NAME=") + m_plant->sessionUser()});
        m_dm->Database1->attach(m_plant->connection());
        m_dm->SetEmpresa(1);
        m_hoje = m_plant->scalar(QStringLiteral("SELECT sysdate() FROM dual")).toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
        return true;
    }

    void exec(const QString &sql) { m_plant->exec(sql); }

    // A weighing of the line: product, net weight, tare, lot piece count (0: no lot), when, origin, reversed.
    void pesagem(int id, int produto, double peso, const QString &tara, int pecasLote, const QString &quando, int linha = 1,
                 const QString &origem = QStringLiteral("Q"), bool estornada = false)
    {
        QString lote = QStringLiteral("NULL");
        if (pecasLote > 0) {
            exec(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, quantidade) VALUES (%1, %2)").arg(9000 + id).arg(pecasLote));
            lote = QString::number(9000 + id);
        }
        exec(QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto, "
                            "data_movimentacao, peso, tara, id_linha_producao, origem, id_lote_entrada, data_estorno) "
                            "VALUES (%1, 10, 101, %2, '%3', %4, %5, %6, '%7', %8, %9)")
                 .arg(id)
                 .arg(produto)
                 .arg(quando)
                 .arg(peso)
                 .arg(tara)
                 .arg(linha)
                 .arg(origem, lote, estornada ? QStringLiteral("'") + quando + QStringLiteral("'") : QStringLiteral("NULL")));
    }

    // Company 2: a quartering line of the user's (line 3), its own warehouse and production parameters,
    // no scale parameters for this work station. The session stays on company 1.
    void segundaEmpresa()
    {
        exec(QStringLiteral("INSERT INTO kelda_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, sif) "
                            "VALUES (2, 'FRIGORIFICO FILIAL LTDA', 'FILIAL', '12.345.678/0002-71', '4322')"));
        // The demo user, as the demo plant wrote it for the engine.
        exec(QStringLiteral("INSERT INTO kelda.usuario_empresa (usuario, codigo_empresa) SELECT usuario, 2 FROM kelda.usuario_empresa"));
        exec(QStringLiteral("INSERT INTO kelda_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa, id_entidade_relacionada) "
                            "VALUES (20, 'ALMOXARIFADO FILIAL', 2, NULL)"));
        exec(QStringLiteral("INSERT INTO kelda_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, codigo_fabrica, "
                            "codigo_almoxarifado_producao, id_endereco_almoxarifado, dias_limite_data_abate, ativa, tipo_processo) "
                            "VALUES (3, 2, 'QUARTEIO LINHA 03', '8', 20, NULL, 5, 1, 'T')"));
        exec(QStringLiteral("INSERT INTO kelda_pcp.usuario_linha_producao (id_linha_producao, usuario) "
                            "SELECT 3, usuario FROM kelda_pcp.usuario_linha_producao WHERE id_linha_producao = 1"));
        exec(QStringLiteral("INSERT INTO kelda_pcp.parametros (codigo_empresa, tipo_mov_quarteio_entrada, tipo_mov_quarteio_saida, "
                            "tara_carretilha, tara_gancheira, limite_peso_minimo_quarteio, layout_quarteio, utiliza_bloq_mot_desclas_quart, "
                            "imprime_etiq_estoque_quartos, validar_padrao_etq_rastreab, padrao_etq_rastreabilidade, "
                            "bloqueia_quarteio_pesagem_conf, limite_tempo_estorno_etiqueta) "
                            "VALUES (2, 101, 201, 2.5, 0.9, 40, 2, 0, 1, 0, 'A', 1, 30)"));
    }

    // Answers every standard message (recording it) and every other box with OK.
    static void respondePadroes(ModalRecorder &modal, QList<Padrao> &padroes, int quantas)
    {
        for (int i = 0; i < quantas; ++i) {
            modal.answerNext([&padroes](QDialog *d) {
                if (auto *f = qobject_cast<TF_MensagemPadrao *>(d))
                    padroes << Padrao{f->lblMsg->caption(), f->lblMsg->font().pointSize(), f->DisparaSomErro};
                return qobject_cast<QMessageBox *>(d) ? int(QMessageBox::Ok) : int(QDialog::Accepted);
            });
        }
    }

private slots:
    void initTestCase()
    {
        qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // A machine whose region writes decimal commas.
        NumberFormat::setSeparators(QLatin1Char(','), QLatin1Char('.'));
    }
    void init() { qputenv("ClientName", "ESTACAO01"); }
    void cleanup()
    {
        ExceptionHook::clearHandler();
        F_Quarteio = nullptr;
        // A station switches the process to "." decimals; every case starts from the module's own format.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        NumberFormat::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        m_dm.reset();
        m_plant.reset();
    }

    void opensOnTheUsersDefaultLineAndTheServersDate_data() { QUARTEIO_ENGINE_ROWS(); }
    void opensOnTheUsersDefaultLineAndTheServersDate()
    {
        QVERIFY(planta());
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        QCOMPARE(modal.shown.size(), 0); // version 2, scale parameters present
        QCOMPARE(tela.windowTitle(), QStringLiteral("Pesagem do Quarteio"));
        QCOMPARE(tela.nomeTerminal, QByteArray("ESTACAO01"));
        QStringList linhas;
        for (int i = 0; i < tela.cmbLinha->count(); ++i)
            linhas << tela.cmbLinha->itemText(i);
        QCOMPARE(linhas, QStringList({"QUARTEIO LINHA 01", "QUARTEIO LINHA 02"}));
        QCOMPARE(tela.cmbLinha->currentText(), QStringLiteral("QUARTEIO LINHA 01"));
        QCOMPARE(tela.Q_Linha->fieldByName(QStringLiteral("id_linha_producao")).asInteger(), 1);
        QCOMPARE(tela.edtDataMovimento->date().toString(QStringLiteral("yyyy-MM-dd")), m_hoje);
        QCOMPARE(tela.Q_Parametros->fieldByName(QStringLiteral("limite_tempo_estorno_etiqueta")).asInteger(), 120);
        QCOMPARE(tela.Q_Parametros->fieldByName(QStringLiteral("especie_mov_entrada")).asString(), QStringLiteral("PRD"));
        QCOMPARE(tela.Q_Parametros->fieldByName(QStringLiteral("layout_quarteio")).asInteger(), 1);
        // The layout the operator reads.
        QCOMPARE(tela.btnPesagem->text(), QStringLiteral("&Pesagem"));
        QCOMPARE(tela.btnPesagem->toolTip(), QStringLiteral("Realiza pesagem"));
        QCOMPARE(tela.B_CarregarGRF->text(), QStringLiteral("&Carregar GRF"));
        QVERIFY(tela.b_detalhe->isHidden() && tela.b_imprime->isHidden());
        QCOMPARE(tela.Label5->text(), QStringLiteral("Linha"));
        QCOMPARE(tela.Label1->text(), QStringLiteral("Data Movimento"));
        QStringList titulos;
        for (int c = 0; c < tela.grdQuarteio->model()->columnCount(); ++c)
            titulos << tela.grdQuarteio->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titulos, QStringList({"Produto", "Descrição", "Qtde. Peças", "Peso Bruto", "Peso Líquido"}));
        QCOMPARE(tela.grdQuarteio->columnWidth(1), 345);
        QCOMPARE(tela.Localizar1->text(), QStringLiteral("&Localizar"));
        QCOMPARE(tela.Pesagem1->text(), QStringLiteral("&Pesagem"));
    }

    void theDaysListPerProduct_data() { QUARTEIO_ENGINE_ROWS(); }
    void theDaysListPerProduct()
    {
        QVERIFY(planta());
        const QString h = m_hoje;
        pesagem(1, 3001, 55.5, QStringLiteral("0.75"), 2, h + QStringLiteral(" 08:00:00")); // a lot of two pieces
        pesagem(2, 3001, 50.25, QStringLiteral("0.75"), 0, h + QStringLiteral(" 09:00:00")); // no lot: one piece
        pesagem(3, 3003, 60, QStringLiteral("NULL"), 0, h + QStringLiteral(" 10:00:00"));
        pesagem(4, 3002, 10, QStringLiteral("0.1"), 1, h + QStringLiteral(" 23:59:59"));
        pesagem(5, 3004, 1234.5, QStringLiteral("0"), 0, h + QStringLiteral(" 11:00:00"));
        pesagem(6, 3001, 70, QStringLiteral("1"), 0, h + QStringLiteral(" 12:00:00"), 1, QStringLiteral("Q"), true); // reversed
        pesagem(7, 3001, 70, QStringLiteral("1"), 0, h + QStringLiteral(" 12:00:00"), 1, QStringLiteral("D"));       // other origin
        pesagem(8, 3002, 70, QStringLiteral("1"), 0, h + QStringLiteral(" 12:00:00"), 2);                           // other line
        pesagem(9, 3002, 70, QStringLiteral("1"), 0, QStringLiteral("2001-01-01 12:00:00"));                        // other day
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        QCOMPARE(grade(tela.grdQuarteio),
                 QList<QStringList>({{"3003", "DIANTEIRO BOVINO", "1,0", "60,000", "60,000"},
                                     {"3002", "PONTA DE AGULHA BOVINA", "1,0", "10,100", "10,000"},
                                     {"3004", "TRASEIRO COMPLETO BOVINO (COM PA)", "1,0", "1.234,500", "1.234,500"},
                                     {"3001", "TRASEIRO SERROTE BOVINO", "3,0", "107,250", "105,750"}}));

        // Another line, chosen in the box: the list follows it.
        tela.cmbLinha->activated(1);
        QCOMPARE(tela.Q_Linha->fieldByName(QStringLiteral("id_linha_producao")).asInteger(), 2);
        QCOMPARE(grade(tela.grdQuarteio), QList<QStringList>({{"3002", "PONTA DE AGULHA BOVINA", "1,0", "71,000", "70,000"}}));

        // A day with only reversed or foreign weighings: an empty grid.
        tela.cmbLinha->activated(0);
        tela.edtDataMovimento->setDate(QDate(2001, 1, 1));
        pesagem(10, 3001, 5, QStringLiteral("0"), 0, QStringLiteral("2001-01-01 13:00:00"), 1, QStringLiteral("Q"), true);
        exec(QStringLiteral("DELETE FROM kelda_pcp.quarteio WHERE id_quarteio = 9"));
        tela.B_Localiza->click();
        QCOMPARE(tela.grdQuarteio->model()->rowCount(), 0);
        QCOMPARE(modal.shown.size(), 0);
    }

    void aUserWithoutLines_data() { QUARTEIO_ENGINE_ROWS(); }
    void aUserWithoutLines()
    {
        QVERIFY(planta());
        exec(QStringLiteral("DELETE FROM kelda_pcp.usuario_linha_producao"));
        pesagem(1, 3001, 55.5, QStringLiteral("0.75"), 0, m_hoje + QStringLiteral(" 08:00:00"));
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        QCOMPARE(tela.cmbLinha->count(), 0);
        QCOMPARE(tela.grdQuarteio->model()->rowCount(), 0);
        // The company is 0 without a line, so the station's scale parameters are not found.
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("Terminal: ESTACAO01. É necessário parametrizar a Balança / Leitor para esta estação!")});
        QCOMPARE(modal.shown.first().icon, QMessageBox::Critical);
    }

    void theDefaultLineIsNotOneOfTheUsers_data() { QUARTEIO_ENGINE_ROWS(); }
    void theDefaultLineIsNotOneOfTheUsers()
    {
        QVERIFY(planta());
        exec(QStringLiteral("DELETE FROM kelda_pcp.usuario_linha_producao WHERE id_linha_producao = 1"));
        pesagem(1, 3002, 20, QStringLiteral("0"), 0, m_hoje + QStringLiteral(" 08:00:00"), 2);
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        QCOMPARE(tela.cmbLinha->count(), 1);
        QCOMPARE(tela.cmbLinha->currentIndex(), -1); // nothing selected
        QCOMPARE(grade(tela.grdQuarteio), QList<QStringList>({{"3002", "PONTA DE AGULHA BOVINA", "1,0", "20,000", "20,000"}}));
    }

    // The list, the scale-parameter check and the station's parameters follow the chosen line's
    // company; the default line and the graphics upload follow the session's.
    void theLinesCompanyAndTheSessionsCompany_data() { QUARTEIO_ENGINE_ROWS(); }
    void theLinesCompanyAndTheSessionsCompany()
    {
        QVERIFY(planta());
        segundaEmpresa();
        pesagem(1, 3001, 40, QStringLiteral("0.5"), 0, m_hoje + QStringLiteral(" 08:00:00"), 3);
        exec(QStringLiteral("UPDATE kelda_pcp.quarteio SET codigo_almoxarifado = 20 WHERE id_quarteio = 1")); // company 2's stock
        pesagem(2, 3003, 30, QStringLiteral("0"), 0, m_hoje + QStringLiteral(" 09:00:00"), 3); // company 1's stock
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        QCOMPARE(tela.cmbLinha->count(), 3);
        QCOMPARE(tela.cmbLinha->currentText(), QStringLiteral("QUARTEIO LINHA 01"));
        QCOMPARE(tela.Q_Parametros->fieldByName(QStringLiteral("layout_quarteio")).asInteger(), 1);
        QCOMPARE(modal.shown.size(), 0);

        tela.cmbLinha->activated(2);
        QCOMPARE(tela.Q_Linha->fieldByName(QStringLiteral("id_linha_producao")).asInteger(), 3);
        QCOMPARE(grade(tela.grdQuarteio), QList<QStringList>({{"3001", "TRASEIRO SERROTE BOVINO", "1,0", "40,500", "40,000"}}));
        // This work station has scale parameters for company 1 only.
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("Terminal: ESTACAO01. É necessário parametrizar a Balança / Leitor para esta estação!")});

        tela.btnPesagem->click();
        QCOMPARE(tela.Q_Parametros->fieldByName(QStringLiteral("tara_carretilha")).asFloat(), 2.5);
        QCOMPARE(tela.Q_Parametros->fieldByName(QStringLiteral("limite_tempo_estorno_etiqueta")).asInteger(), 30);

        tela.B_CarregarGRF->click();
        QCOMPARE(tela.Q_Parametros->fieldByName(QStringLiteral("layout_quarteio")).asInteger(), 1);
        QCOMPARE(m_plant->scalar(QStringLiteral("SELECT numero FROM kelda.clausula_in WHERE chave = 99")).toDouble(), 1.0);
    }

    void scaleParametersMissingForThisStation_data() { QUARTEIO_ENGINE_ROWS(); }
    void scaleParametersMissingForThisStation()
    {
        QVERIFY(planta());
        qputenv("ClientName", "BALCAO07");
        pesagem(1, 3001, 55.5, QStringLiteral("0.75"), 0, m_hoje + QStringLiteral(" 08:00:00"));
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        QCOMPARE(tela.grdQuarteio->model()->rowCount(), 1); // the list is shown anyway
        tela.B_Localiza->click();
        const QString aviso = QStringLiteral("Terminal: BALCAO07. É necessário parametrizar a Balança / Leitor para esta estação!");
        QCOMPARE(modal.texts(), QStringList({aviso, aviso})); // on every refresh
    }

    void stockControlVersionOtherThanTwo_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("versao");
        for (TestPlant::Engine e : TestPlant::engines()) {
            QTest::addRow("%s-version 1", TestPlant::engineName(e)) << int(e) << "UPDATE kelda.config_kelda SET versao_controle_estoque = 1";
            QTest::addRow("%s-empty configuration", TestPlant::engineName(e)) << int(e) << "DELETE FROM kelda.config_kelda";
        }
    }
    void stockControlVersionOtherThanTwo()
    {
        QVERIFY(planta());
        QFETCH(QString, versao);
        exec(versao);
        ModalRecorder modal;
        TF_Quarteio tela;
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("Operação não permitida para Versão de Controle de Estoque diferente de 2!")});
        QCOMPARE(modal.shown.first().icon, QMessageBox::Critical);
        tela.show();
        QVERIFY(tela.isVisible());
        QCoreApplication::processEvents(); // closes as soon as it handles its messages
        QVERIFY(!tela.isVisible());
    }

    void weighingNeedsAMovementDate_data() { QUARTEIO_ENGINE_ROWS(); }
    void weighingNeedsAMovementDate()
    {
        QVERIFY(planta());
        ModalRecorder modal;
        QList<Padrao> padroes;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        tela.edtDataMovimento->clearDate();
        QCOMPARE(tela.edtDataMovimento->displayText(), QStringLiteral("  /  /    "));
        tela.ativa = true;
        respondePadroes(modal, padroes, 1);
        tela.btnPesagem->click();
        QCOMPARE(modal.classes(), QStringList{QStringLiteral("TF_MensagemPadrao")}); // and nothing after it
        QCOMPARE(padroes.size(), 1);
        QCOMPARE(padroes.first().texto, kSemData);
        QCOMPARE(padroes.first().tamanho, 27);
        QVERIFY(padroes.first().som);
        QVERIFY(!tela.ativa);
        QCOMPARE(tela.focusWidget(), tela.edtDataMovimento);
    }

    void weighingFindsTheLinesActiveOrder_data() { QUARTEIO_ENGINE_ROWS(); }
    void weighingFindsTheLinesActiveOrder()
    {
        QVERIFY(planta());
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        tela.btnPesagem->click();
        // No message about the order: the station opens for the line.
        QVERIFY(!modal.classes().contains(QStringLiteral("TF_MensagemPadrao")));
        QVERIFY(modal.classes().contains(QStringLiteral("TF_QuarteioDetalhe")));
        QVERIFY(tela.ativa);
        QCOMPARE(tela.id_tabela_pcp, 1001);
        QCOMPARE(tela.id_familia, 10);
        QCOMPARE(tela.descricao_familia, QStringLiteral("QUARTEIO BOVINO"));
        QCOMPARE(tela.codigo_familia, QStringLiteral("QB"));
        QStringList grupos = tela.descricao_grupos.split(QLatin1Char(','));
        grupos.sort();
        QCOMPARE(grupos, QStringList({"PA - PONTAS DE AGULHA", "QD - QUARTOS DIANTEIROS", "QS - QUARTOS PARA DESOSSA", "QT - QUARTOS TRASEIROS"}));
        QCOMPARE(tela.Q_Parametros->fieldByName(QStringLiteral("tara_carretilha")).asFloat(), 1.8);
        // The reversal rights the station reads.
        tela.Q_DireitosUsuarioEstorno->close();
        tela.Q_DireitosUsuarioEstorno->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(1);
        tela.Q_DireitosUsuarioEstorno->open();
        QCOMPARE(tela.Q_DireitosUsuarioEstorno->fieldByName(QStringLiteral("tipo_permissao_estorno")).asString(), QStringLiteral("T"));
        QVERIFY(tela.Q_DireitosUsuarioEstorno->text().startsWith(QLatin1String("SELECT /*PRG# 4901*/")));
    }

    void groupsAreCutAtAHundredCharacters_data() { QUARTEIO_ENGINE_ROWS(); }
    void groupsAreCutAtAHundredCharacters()
    {
        QVERIFY(planta());
        exec(QStringLiteral("INSERT INTO kelda_pcp.grupo (id_grupo, id_familia, codigo_grupo, descricao) VALUES (99, 10, 'XX', '%1')")
                 .arg(QString(90, QLatin1Char('G'))));
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        tela.btnPesagem->click();
        QCOMPARE(tela.descricao_grupos.size(), 100);
    }

    void aLineWithoutAnActiveOrder_data() { QUARTEIO_ENGINE_ROWS(); }
    void aLineWithoutAnActiveOrder()
    {
        QVERIFY(planta());
        ModalRecorder modal;
        QList<Padrao> padroes;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        tela.btnPesagem->click();
        QCOMPARE(tela.id_tabela_pcp, 1001);
        // The order's time record closes: the next opening finds no order.
        exec(QStringLiteral("UPDATE kelda_pcp.historico_horas_tabela_pcp SET data_fim = sysdate()"));
        respondePadroes(modal, padroes, 2);
        tela.btnPesagem->click();
        QCOMPARE(padroes.size(), 1);
        QCOMPARE(padroes.first().texto, QStringLiteral("Não é possível iniciar a pesagem! \rNão existe Ordem de Produção Tendal ativa  "
                                                       "para a linha 1 - QUARTEIO LINHA 01 !"));
        QCOMPARE(padroes.first().tamanho, 27);
        QVERIFY(padroes.first().som);
        QVERIFY(!tela.ativa);
        QCOMPARE(tela.id_tabela_pcp, 0);
        QCOMPARE(tela.id_familia, 0);
        // The station still opens, locked.
        QCOMPARE(modal.classes().last(), QStringLiteral("TF_QuarteioDetalhe"));
    }

    void weighingRefreshesTheList_data() { QUARTEIO_ENGINE_ROWS(); }
    void weighingRefreshesTheList()
    {
        QVERIFY(planta());
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        QCOMPARE(tela.grdQuarteio->model()->rowCount(), 0);
        modal.answerNext([&](QDialog *) {
            // Weighed while the station was open.
            pesagem(1, 3003, 61.2, QStringLiteral("0.15"), 0, m_hoje + QStringLiteral(" 08:00:00"));
            return int(QMessageBox::Ok);
        });
        tela.Pesagem1->trigger();
        // Once a station has been open, numbers read with "." as the decimal separator.
        QCOMPARE(grade(tela.grdQuarteio), QList<QStringList>({{"3003", "DIANTEIRO BOVINO", "1.0", "61.350", "61.200"}}));
    }

    // The station weighs for the line and the day it was opened with: choosing another line or day on the
    // list screen afterwards changes nothing of the station's pieces.
    void theStationKeepsTheLineAndDayItWasOpenedWith_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("outraLinha");
        QTest::addColumn<int>("dias"); // the list's date moved by that many days
        for (TestPlant::Engine e : TestPlant::engines()) {
            QTest::addRow("%s-another line", TestPlant::engineName(e)) << int(e) << true << 0;
            QTest::addRow("%s-the day before", TestPlant::engineName(e)) << int(e) << false << -1;
            QTest::addRow("%s-another line, the day before", TestPlant::engineName(e)) << int(e) << true << -1;
        }
    }
    void theStationKeepsTheLineAndDayItWasOpenedWith()
    {
        QVERIFY(planta());
        QFETCH(bool, outraLinha);
        QFETCH(int, dias);
        const QString ontem = QDate::fromString(m_hoje, QStringLiteral("yyyy-MM-dd")).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        pesagem(1, 3001, 55.5, QStringLiteral("0.75"), 1, m_hoje + QStringLiteral(" 08:00:00"));
        pesagem(2, 3002, 20, QStringLiteral("0"), 1, m_hoje + QStringLiteral(" 09:00:00"), 2);
        pesagem(3, 3003, 30, QStringLiteral("0"), 1, ontem + QStringLiteral(" 09:00:00"));
        pesagem(4, 3003, 30, QStringLiteral("0"), 1, ontem + QStringLiteral(" 10:00:00"), 2);
        exec(QStringLiteral("UPDATE kelda_pcp.lote_entrada SET id_tabela_pcp = 1001"));
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela;
        tela.show();
        QList<qint64> pecas;
        modal.answerEvery(TF_QuarteioDetalhe::staticMetaObject, [&](QDialog *d) {
            auto *estacao = static_cast<TF_QuarteioDetalhe *>(d);
            if (outraLinha)
                tela.cmbLinha->activated(1);
            tela.edtDataMovimento->setDate(tela.edtDataMovimento->date().addDays(dias));
            estacao->Atualiza_Grids();
            Query *q = estacao->Q_PesagemQuarteio;
            for (q->first(); !q->eof(); q->next())
                pecas << q->fieldByName(QStringLiteral("ID_QUARTEIO")).asInteger();
            return int(QDialog::Rejected);
        });
        tela.btnPesagem->click();
        QCOMPARE(pecas, QList<qint64>{1});
    }

    void loadGraphicsMarksTheQuarteringLayout_data() { QUARTEIO_ENGINE_ROWS(); }
    void loadGraphicsMarksTheQuarteringLayout()
    {
        QVERIFY(planta());
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        exec(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (99, 77)"));
        tela.B_CarregarGRF->click();
        QCOMPARE(m_plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in WHERE chave = 99")).toInt(), 1);
        QCOMPARE(m_plant->scalar(QStringLiteral("SELECT numero FROM kelda.clausula_in WHERE chave = 99")).toDouble(), 1.0);
    }

    void escClosesTheListAndEnterStaysInTheControl_data() { QUARTEIO_ENGINE_ROWS(); }
    void escClosesTheListAndEnterStaysInTheControl()
    {
        QVERIFY(planta());
        ModalRecorder modal;
        TF_Quarteio tela;
        F_Quarteio = &tela; // the station reads its line and order through the list screen
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        tela.edtDataMovimento->setFocus();
        QTest::keyClick(tela.edtDataMovimento, Qt::Key_Return); // no Enter-as-Tab on this screen
        QVERIFY(tela.edtDataMovimento->hasFocus());
        QTest::keyClick(tela.edtDataMovimento, Qt::Key_Escape);
        QVERIFY(!tela.isVisible());
    }

    void theModuleOpensTheScreen_data() { QUARTEIO_ENGINE_ROWS(); }
    void theModuleOpensTheScreen()
    {
        QVERIFY(planta());
        m_dm.reset(); // the module brings its own data module
        Quarteio::Startup();
        QVERIFY(F_PesquisaGlobal5 && F_PesquisaGlobal5Report && F_Erro);
        Quarteio::DBSync(&m_plant->connection());
        QStringList vistas;
        int linhas = -1;
        {
            ModalRecorder modal;
            modal.answerNext([&](QDialog *d) {
                auto *tela = qobject_cast<TF_Quarteio *>(d);
                if (!tela)
                    return -1;
                vistas << tela->windowTitle();
                linhas = tela->cmbLinha->count();
                // A failure inside a handler reaches the error dialog now that the host has attached.
                m_plant->ownerExec(QStringLiteral("DROP TABLE kelda_pcp.parametros"));
                tela->btnPesagem->click();
                return int(QDialog::Rejected);
            });
            Quarteio::ExFQuarteio(true);
            QCOMPARE(modal.classes(), QStringList({"TF_Quarteio", "TF_Erro"}));
        }
        QCOMPARE(vistas, QStringList{QStringLiteral("Pesagem do Quarteio")});
        QCOMPARE(linhas, 2);
        QVERIFY(!F_Quarteio); // destroyed after the modal showing

        ModalRecorder modal;
        Quarteio::ExFQuarteio(false);
        TF_Quarteio *primeira = F_Quarteio;
        Quarteio::ExFQuarteio(false);
        QVERIFY(primeira && F_Quarteio && primeira != F_Quarteio);
        QVERIFY(primeira->isVisible() && F_Quarteio->isVisible());
        QPointer<TF_Quarteio> segunda = F_Quarteio;
        Quarteio::LibExit();
        QVERIFY(!segunda);
        QVERIFY(!F_Erro && !F_PesquisaGlobal5);
    }
};

QTEST_MAIN(TstQuarteio)
#include "tst_quarteio.moc"
