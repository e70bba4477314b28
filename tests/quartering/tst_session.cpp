// The weighing session without its screen: the confirmation's checks run on a plant, with the operator's
// input given as values, and what they refuse comes back in the order the screen would show it.
#include "Database.h"
#include "Query.h"
#include "RotinasBD.h"
#include "SessaoPesagem.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QCoreApplication>
#include <QtTest>

#include <memory>

namespace {

const QChar CR = QChar(13);
const QString kEtiqueta = QStringLiteral("R0000000000101A1");

QString forma(Recusa::Forma f)
{
    switch (f) {
    case Recusa::Forma::Painel: return QStringLiteral("painel");
    case Recusa::Forma::Linha: return QStringLiteral("linha");
    case Recusa::Forma::LinhaPlano: return QStringLiteral("plano");
    case Recusa::Forma::Padrao: return QStringLiteral("padrao");
    }
    return QString();
}

// "form size [sound] [emptied...] >focus: text", one line per refusal, so that a row reads as the
// operator meets it.
QString descreve(const Recusa &r)
{
    QString s = forma(r.forma) + QLatin1Char(' ') + QString::number(r.tamanho);
    if (r.som)
        s += QStringLiteral(" som");
    for (const QString &campo : r.limpa)
        s += QStringLiteral(" -") + campo;
    if (!r.foco.isEmpty())
        s += QStringLiteral(" >") + r.foco;
    return s + QStringLiteral(": ") + r.texto;
}

// The screen as the session sees it: what the operator typed and chose, the line and parameters read
// from the plant, and a product that the screen's own check finds right for the carcass.
class VistaDeTeste : public VistaPesagem
{
public:
    VistaDeTeste()
    {
        linha.sql() = QStringList{QStringLiteral("SELECT codigo_empresa, codigo_fabrica, dias_limite_data_abate FROM kelda_pcp.linha_producao WHERE id_linha_producao = 1")};
        linha.open();
        parametros.sql() = QStringList{
            QStringLiteral("SELECT t.tipo_mov_quarteio_entrada, COALESCE(te.especie_relacionada, 'PRD') especie_mov_entrada,"),
            QStringLiteral("       t.tipo_mov_quarteio_saida, t.layout_quarteio, t.utiliza_bloq_mot_desclas_quart"),
            QStringLiteral("  FROM kelda_pcp.parametros t"),
            QStringLiteral("  LEFT JOIN kelda_mat.tipo_movimentacao te ON t.tipo_mov_quarteio_entrada = te.codigo_tipo_movimentacao"),
            QStringLiteral(" WHERE t.codigo_empresa = 1")};
        parametros.open();
    }

    double taraDigitada = 0;
    QString endereco = QStringLiteral("101");
    int ordem = 1001;
    QString codigoProduto = QStringLiteral("3001");
    QString etiquetaLida = kEtiqueta;
    Query linha;
    Query parametros;
    int leituras = 0;
    int etiquetas = 0;
    QStringList mostradas;

    double tara() const override { return taraDigitada; }
    QString enderecoMostrado() const override { return endereco; }
    QVariant enderecoEscolhido() const override { return endereco.isEmpty() ? QVariant() : QVariant(endereco.toDouble()); }
    bool haEnderecos() const override { return true; }
    QString produto() const override { return codigoProduto; }
    QString etiqueta() const override { return etiquetaLida; }
    int ordemAtiva() const override { return ordem; }
    Field campoDaLinha(const QString &nome) const override { return linha.fieldByName(nome); }
    Field parametro(const QString &nome) const override { return parametros.fieldByName(nome); }
    bool temParametro(const QString &nome) const override { return parametros.hasField(nome); }
    Field campoDoProduto(const QString &nome) const override
    {
        return Field(nome, nome == QLatin1String("FORMA_MOVIMENTACAO") ? QVariant(QStringLiteral("L")) : QVariant());
    }
    bool haNumeroEtiqueta() const override { return false; }
    Field numeroEtiqueta(const QString &nome) const override { return Field(nome, QVariant()); }
    double registroDaCarcaca() const override { return 101; }
    double camaraDoEndereco(double) override { return 0; }
    bool entradaManual() const override { return false; }
    void mostraEtiqueta(const QString &etiqueta) override { etiquetaLida = etiqueta; }
    bool codigoDeBarrasCompleto() const override { return false; }
    bool haMotivosDoProduto() const override { return false; }
    bool motivoDoProdutoPermitido(const QString &) override { return true; }
    bool motivoDesclassificacaoPermitido(const QString &) override { return false; }
    void validaProdutoCarcaca() override { ++leituras; }
    QString requisitaEtiqueta(double, double) override
    {
        ++etiquetas;
        return QString();
    }
    void mostra(const Recusa &recusa) override { mostradas << descreve(recusa); }
};

} // namespace

class TstSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlant> m_plant;
    std::unique_ptr<TDataModule_Library> m_dm;

    int conta(const QString &tabela) { return m_plant->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt(); }

private slots:
    void initTestCase_data() { QUARTEIO_ENGINE_ROWS(); }

    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        qputenv("ClientName", "ESTACAO01");
    }

    void init()
    {
        QFETCH_GLOBAL(int, engine);
        m_plant = std::make_unique<TestPlant>(TestPlant::Engine(engine), TestPlant::Seed::Demo);
        if (!m_plant->isAvailable())
            QSKIP("no PostgreSQL server given");
        m_dm = std::make_unique<TDataModule_Library>();
        m_dm->Database1->setParams({QStringLiteral("USER NAME=demo")});
        m_dm->Database1->attach(m_plant->connection());
        m_dm->SetEmpresa(1);
    }

    void cleanup()
    {
        m_dm.reset();
        m_plant.reset();
    }

    void confirmationChecks_data()
    {
        QTest::addColumn<QString>("preparo");    // statements on the plant, ';'-separated
        QTest::addColumn<QString>("mudanca");    // what the operator left different from a good piece
        QTest::addColumn<QStringList>("recusas"); // as shown, in their order; none: the piece is recorded
        QTest::addColumn<int>("leituras");       // times the product was checked against the carcass read
        QTest::addColumn<bool>("voltaEtiqueta"); // the operator is sent back to the label

        const QString tara = QStringLiteral("painel 12: Valor Tara (-1.50) não pode ser menor que zero!");
        const QString endereco = QStringLiteral("painel 16: Atenção! Informe o Endereçamento");
        const QString semOrdem = QStringLiteral("painel 12 -edtManualID >edtManualID: Não existe Ordem de Produção de Tendal ativa!");
        const QString produto = QStringLiteral("painel 24 -txtProduto >edtProduto: É necessário informar o Produto!");
        const QString fabrica = QStringLiteral("painel 14: É Necessário Configurar o Código de Fábrica no Cadastro de Linha de Produção!");
        const QString semFabrica = QStringLiteral("UPDATE kelda_pcp.linha_producao SET codigo_fabrica = NULL WHERE id_linha_producao = 1");

        QTest::newRow("recorded") << QString() << QString() << QStringList() << 1 << false;
        // What the operator can put right at once is all said in one press, in this order.
        QTest::newRow("all that is said at once") << semFabrica << QStringLiteral("tara,endereco,ordem,produto")
                                                  << QStringList{tara, endereco, semOrdem, fabrica, produto} << 0 << false;
        QTest::newRow("inactive order") << QString() << QStringLiteral("ordem inativa,produto")
                                        << QStringList{QStringLiteral("painel 12 -txtProduto >edtProduto: Não é possível Realizar a Pesagem, pois a Ordem de "
                                                                      "Produção 4242, não esta Ativa!"),
                                                       produto}
                                        << 0 << false;
        // Past the first refusal only the checks that are always said still run.
        QTest::newRow("factory code, then no label is not said") << semFabrica << QStringLiteral("etiqueta") << QStringList{fabrica} << 0 << false;
        QTest::newRow("no label") << QString() << QStringLiteral("etiqueta")
                                  << QStringList{QStringLiteral("painel 24: É necessário informar o Código de Barras!")} << 0 << true;
        // The reading's refusal empties the product and the label, and ends the checks.
        QTest::newRow("label already read") << QStringLiteral("UPDATE kelda_pec.registro_abate SET a1 = 1 WHERE id_registro_abate = 101") << QString()
                                            << QStringList{QStringLiteral("painel 28 -edtProduto -edtManualID: Esta Etiqueta já foi lida!")} << 0 << true;
        // The plan is checked only while nothing was refused; the factory code is said after it.
        QTest::newRow("plan used up, then the factory code") << semFabrica << QStringLiteral("produto esgotado")
                                                             << QStringList{QStringLiteral("plano 14: ") + CR
                                                                                + QStringLiteral("Operação não permitida! A quantidade a produzir do produto \"3005\"")
                                                                                + CR + QStringLiteral(" na OP 1001 foi esgotada!"),
                                                                            fabrica}
                                                             << 0 << false;
        QTest::newRow("plan used up after a refused tare") << QString() << QStringLiteral("tara,produto esgotado") << QStringList{tara} << 0 << false;
        QTest::newRow("no entry movement")
            << QStringLiteral("UPDATE kelda_pcp.parametros SET tipo_mov_quarteio_entrada = NULL") << QString()
            << QStringList{QStringLiteral("painel 12: Informe o Tipo de Movimento de Entrada do Quarteio no Cadastro de Parâmetros de Produção!!")} << 0 << false;
        QTest::newRow("blocked address") << QString() << QStringLiteral("endereco bloqueado")
                                         << QStringList{QStringLiteral("padrao 20 som: Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: "
                                                                       "\"MANUTENCAO DO TRILHO\" !")}
                                         << 0 << false;
        QTest::newRow("nothing on the scale") << QString() << QStringLiteral("peso zero")
                                              << QStringList{QStringLiteral("padrao 24 som: Peso Zerado(0)!") + CR + QStringLiteral("Peso Inválido!!")} << 0 << false;
        // Read, then refused for its weight.
        QTest::newRow("over the weight limit") << QString() << QStringLiteral("peso 95")
                                               << QStringList{QStringLiteral("padrao 24 som: Peso Inválido!!") + CR
                                                              + QStringLiteral("O peso deve estar entre 30.000 Kg e 90.000 Kg.")}
                                               << 1 << false;
    }

    // Each refusal as the screen is to show it, in order; a refused piece writes nothing, and no widget
    // exists in this program (a widget cannot be made without a QApplication).
    void confirmationChecks()
    {
        QFETCH(QString, preparo);
        QFETCH(QString, mudanca);
        QFETCH(QStringList, recusas);
        QFETCH(int, leituras);
        QFETCH(bool, voltaEtiqueta);
        for (const QString &sql : preparo.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            m_plant->exec(sql);
        SessaoPesagem s;
        prepara(s);
        VistaDeTeste v;
        const QStringList mudancas = mudanca.split(QLatin1Char(','), Qt::SkipEmptyParts);
        aplica(s, v, mudancas);
        const int quarteios = conta(QStringLiteral("kelda_pcp.quarteio"));
        const int lotes = conta(QStringLiteral("kelda_pcp.lote_entrada"));

        const SessaoPesagem::Desfecho d = s.confirmaPeca(v);

        QCOMPARE(v.mostradas, recusas);
        QStringList devolvidas;
        for (const Recusa &r : s.recusas())
            devolvidas << descreve(r);
        QCOMPARE(devolvidas, recusas);
        QCOMPARE(v.leituras, leituras);
        QCOMPARE(s.erro, !recusas.isEmpty());
        QCOMPARE(s.erro_codigo_barras, voltaEtiqueta);
        const int gravados = recusas.isEmpty() ? 1 : 0;
        QCOMPARE(d, recusas.isEmpty() ? SessaoPesagem::Desfecho::Gravada : SessaoPesagem::Desfecho::Recusada);
        QCOMPARE(conta(QStringLiteral("kelda_pcp.quarteio")), quarteios + gravados);
        QCOMPARE(conta(QStringLiteral("kelda_pcp.lote_entrada")), lotes + gravados);
        QCOMPARE(v.etiquetas, gravados);
        QCOMPARE(s.etiqueta_lida, leituras == 1);
        if (gravados)
            QCOMPARE(s.linhaConfirmacao(), QStringLiteral("Etiqueta : R0000000000101A1. Banda: A - Traseiro. Peso Liquido: 58.40, Gravada com Sucesso"));
    }

    // The write of a good piece inside a transaction the session did not open: the piece goes with that
    // transaction, whatever its owner decides.
    void writeInsideAnotherTransaction()
    {
        SessaoPesagem s;
        prepara(s);
        VistaDeTeste v;
        const int quarteios = conta(QStringLiteral("kelda_pcp.quarteio"));
        Database *db = Session::find(QStringLiteral("Data_Base"));
        db->startTransaction();
        QCOMPARE(s.confirmaPeca(v), SessaoPesagem::Desfecho::Gravada);
        QVERIFY(db->inTransaction());
        db->rollback();
        QCOMPARE(conta(QStringLiteral("kelda_pcp.quarteio")), quarteios);
    }

private:
    // A good piece of the demo plant on the scale: line 1, its address, the active order, 58.4 kg.
    void prepara(SessaoPesagem &s)
    {
        s.setOrdemProducao(1001);
        s.setPodeConfirmar(true);
        s.id_linha_producao = 1;
        s.data_producao = DataServidor();
        s.nomeTerminal = QStringLiteral("ESTACAO01");
        s.CodBarra = kEtiqueta;
        s.peso_liquido = 58.4;
        // Labels by product: the carcass label is the box, and this product asks for its label.
        s.ProcessoEtiquetaProduto = true;
        s.produtoImprimeEtiqueta = true;
    }

    void aplica(SessaoPesagem &s, VistaDeTeste &v, const QStringList &mudancas)
    {
        for (const QString &m : mudancas) {
            if (m == QLatin1String("tara"))
                v.taraDigitada = -1.5;
            else if (m == QLatin1String("endereco"))
                v.endereco.clear();
            else if (m == QLatin1String("endereco bloqueado"))
                v.endereco = QStringLiteral("104");
            else if (m == QLatin1String("ordem"))
                v.ordem = 0;
            else if (m == QLatin1String("ordem inativa"))
                v.ordem = 4242;
            else if (m == QLatin1String("produto"))
                v.codigoProduto.clear();
            else if (m == QLatin1String("produto esgotado"))
                v.codigoProduto = QStringLiteral("3005");
            else if (m == QLatin1String("etiqueta"))
                v.etiquetaLida.clear();
            else if (m == QLatin1String("peso zero"))
                s.peso_liquido = 0;
            else if (m == QLatin1String("peso 95"))
                s.peso_liquido = 95;
            else
                QFAIL(qPrintable(QStringLiteral("unknown change: ") + m));
        }
    }
};

QTEST_GUILESS_MAIN(TstSession)
#include "tst_session.moc"
