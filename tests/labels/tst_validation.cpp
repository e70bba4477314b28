// Label request validation on a real plant database (both engines where given): every message with its
// font size, the checks that only run on a valid label, the generic order's close, the traced raw
// material, the return balance and the remaining piece balance of an order item.
#include "NumberFormat.h"
#include "TEtiqueta.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_GeraEtiquetaProducaoValidacao.h"

#include <QtTest>

namespace {

// A snapshot of one validation message. The context holds just the current message, so the test
// copies text, font size and error-sound flag at each callback to be able to count and order them
// afterwards.
struct Mensagem
{
    QString texto;
    int fonte = 0;
    bool som = false;
};

// SQLite comes first and is present unconditionally. PostgreSQL is appended only when the test
// plant reports it as available, so on a machine without it the data functions build fewer rows
// and the missing ones do not show up as failures.
QList<TestPlant::Engine> engines()
{
    QList<TestPlant::Engine> list{TestPlant::Engine::SQLite};
    if (TestPlant::postgresAvailable())
        list << TestPlant::Engine::PostgreSQL;
    return list;
}

// Builds dd/MM/yyyy from the current date, so expected texts follow the day of the run. A negative
// count goes back: -1 gives yesterday.
QString dia(int dias)
{
    return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
}

// "{D+6}" / "{D-1}" become that day's date as the messages write it.
QString comDatas(QString texto)
{
    static const QRegularExpression re(QStringLiteral("\\{D([+-]\\d+)\\}"));
    // Matching restarts from the beginning after each replacement, because the positions of the
    // old match no longer fit the changed text. It ends because a written date holds no
    // placeholder. A text with two of them, such as {D+6} and {D+5}, gets both replaced in turn.
    for (auto m = re.match(texto); m.hasMatch(); m = re.match(texto))
        texto.replace(m.capturedStart(), m.capturedLength(), dia(m.captured(1).toInt()));
    return texto;
}

// Request fields set from "campo=valor;campo=valor" (dates as days from today, "nula" for unset).
void ajusta(TEtiqueta &e, const QString &ajustes)
{
    for (const QString &par : ajustes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString campo = par.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first equals sign without trimming. This lets "codigoProduto=
        // " deliver two blanks and "codigoFabricaCodBar=" deliver an empty string.
        const QString v = par.section(QLatin1Char('='), 1);
        // The table is rebuilt for each pair because its lambdas capture this iteration's v by
        // reference. Flags become true only for the text "1". Production dates are set to 10:00
        // and expiry dates to midnight, so "dataValidade=0" is today at 00:00, already past when
        // the validation runs, while "nula" gives a null QDateTime.
        const QHash<QString, std::function<void()>> setters{
            {"idTabelaPcp", [&] { e.idTabelaPcp = v.toDouble(); }},
            {"numeroLote", [&] { e.numeroLote = v.toDouble(); }},
            {"codigoProduto", [&] { e.codigoProduto = v; }},
            {"qtdPC", [&] { e.qtdPC = v.toInt(); }},
            {"validaQtdMinima", [&] { e.validaQtdMinima = v == QLatin1String("1"); }},
            {"qtdPcMinima", [&] { e.qtdPcMinima = v.toInt(); }},
            {"validaQtdMaxima", [&] { e.validaQtdMaxima = v == QLatin1String("1"); }},
            {"qtdPcMaxima", [&] { e.qtdPcMaxima = v.toInt(); }},
            {"validaTara", [&] { e.validaTara = v == QLatin1String("1"); }},
            {"tara", [&] { e.tara = v.toDouble(); }},
            {"validaPeso", [&] { e.validaPeso = v == QLatin1String("1"); }},
            {"pesoLiquido", [&] { e.pesoLiquido = v.toDouble(); }},
            {"validaIdiomaProduto", [&] { e.validaIdiomaProduto = v == QLatin1String("1"); }},
            {"idIdioma", [&] { e.idIdioma = v.toDouble(); }},
            {"validaPesoMinimoMaximo", [&] { e.validaPesoMinimoMaximo = v == QLatin1String("1"); }},
            {"pesoMinimo", [&] { e.pesoMinimo = v.toDouble(); }},
            {"pesoMaximo", [&] { e.pesoMaximo = v.toDouble(); }},
            {"origemProcessoLinha", [&] { e.origemProcessoLinha = v; }},
            {"operacaoProcessoTela", [&] { e.operacaoProcessoTela = v; }},
            {"imprimeCodigoFabricaCodBar", [&] { e.imprimeCodigoFabricaCodBar = v == QLatin1String("1"); }},
            {"codigoFabricaCodBar", [&] { e.codigoFabricaCodBar = v; }},
            {"validarDataValidade", [&] { e.validarDataValidade = v == QLatin1String("1"); }},
            {"dataProducao", [&] { e.dataProducao = QDateTime(QDate::currentDate().addDays(v.toInt()), QTime(10, 0)); }},
            {"dataValidade",
             [&] { e.dataValidade = v == QLatin1String("nula") ? QDateTime() : QDateTime(QDate::currentDate().addDays(v.toInt()), QTime(0, 0)); }},
            {"utilizaRendimento", [&] { e.utilizaRendimento = v == QLatin1String("1"); }},
            {"producao", [&] { e.producao = v.toInt(); }},
            {"idRastreioOrigem", [&] { e.idRastreioOrigem = v.toDouble(); }},
            {"etiquetaRetornoMateriaPrima", [&] { e.etiquetaRetornoMateriaPrima = v == QLatin1String("1"); }},
            {"pesoRetornoMateriaPrima", [&] { e.pesoRetornoMateriaPrima = v.toDouble(); }},
            {"validaPcPrdRastreabilidade", [&] { e.validaPcPrdRastreabilidade = v == QLatin1String("1"); }},
            {"qtdEtiquetas", [&] { e.qtdEtiquetas = v.toInt(); }},
            {"OrdemProducaoGenerica", [&] { e.OrdemProducaoGenerica = v == QLatin1String("1"); }},
            {"unidadeMedidaProduto", [&] { e.unidadeMedidaProduto = v; }},
        };
        // Catches a mistyped field name in a data row. Without it, value() would return an empty
        // std::function, and calling that throws std::bad_function_call. On failure the macro
        // records the error with the field name and returns from this helper.
        QVERIFY2(setters.contains(campo), qPrintable(campo));
        setters.value(campo)();
    }
}

} // namespace

// One object serves every test function and data row, so the members outlive a row. Each test
// starts with attach(), which gives it a fresh database, request, context and message list, then
// adds its own rows and adjustments before calling the code under test.
class TstValidation : public QObject
{
    Q_OBJECT

private:
    AttachedPlant m_env;
    TEtiqueta m_etq;
    // Both the input to the validation and the place its outcome is read from: validouEtq
    // afterwards, and the message fields during the callback.
    TContextoEtiqueta m_ctx;
    // Messages in the order they were raised. Tests rely on that order when they look at first()
    // or last().
    QList<Mensagem> m_mensagens;

    // Has to run before any SQL or field change of a test, since it replaces the request and
    // context. It returns false when the plant can't be opened, and callers wrap it in QVERIFY so
    // that the row stops there.
    bool attach(int engine)
    {
        if (!m_env.open(TestPlant::Engine(engine), TestPlant::Seed::Demo))
            return false;
        m_etq = valida();
        // The context is replaced before the callback is installed; the other way round, the
        // assignment would wipe the callback and no message would be recorded.
        m_ctx = TContextoEtiqueta();
        m_mensagens.clear();
        // The callback takes no arguments and reads the message from m_ctx at the moment of the
        // call. The validation must therefore be given this very m_ctx, because a copy would leave
        // the fields read here unchanged.
        m_ctx.mostraMensagem = [this] { m_mensagens.append({m_ctx.mensagemSincronizada, m_ctx.tamanhoFonteMsg, m_ctx.disparaSomErro}); };
        return true;
    }

    void run(const QString &sql) { m_env.plant->exec(sql); }
    double num(const QString &sql) { return m_env.plant->scalar(sql).toDouble(); }

    // A request of the demo plant's active order that passes every check.
    static TEtiqueta valida()
    {
        TEtiqueta e;
        e.validaTesteira = true;
        e.idTabelaPcp = 1001;
        e.idItemTabelaPcp = 10011;
        e.codigoProduto = QStringLiteral("3001");
        e.sequencialProduto = 3001;
        e.numeroLote = 1;
        e.qtdPC = 1;
        e.qtdEtiquetas = 1;
        e.pesoLiquido = 60;
        e.idIdioma = 1;
        e.idLinhaProducao = 1;
        // Both dates are relative to now, which keeps the base request valid on whatever day the
        // tests run. A fixed expiry date would one day lie in the past and make every row fail.
        e.dataProducao = QDateTime::currentDateTime();
        e.dataValidade = QDateTime::currentDateTime().addDays(30);
        return e;
    }

    // A received item (500) of receiving order 321: 100 kg received, 70 kg already produced from it.
    void recepcao()
    {
        run(QStringLiteral("INSERT INTO kelda_ven.recepcao_produto (id_recepcao_produto, id_ordemrecebimento, data_recepcao, codigo_empresa) "
                           "VALUES (600, 321, '2026-01-10 08:00:00', 1)"));
        run(QStringLiteral("INSERT INTO kelda_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, "
                           "sequencial_produto) VALUES (500, 600, 3001)"));
        run(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, peso, id_rastreio_origem, id_item_recepcao_produto) "
                           "VALUES (7001, 100, 500, 1)"));
        run(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, peso, id_rastreio_origem, id_tabela_pcp) "
                           "VALUES (7002, 70, 500, 1001)"));
        run(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, peso, id_rastreio_origem, id_tabela_pcp, "
                           "id_item_lote_devolucao) VALUES (7003, 15, 500, 1001, 9)")); // a return is not production
    }

    // Product 3001 returns piece type 5; order 1001 weighed 30 kg of it in boning and returned 10 kg.
    void saldoRetorno()
    {
        run(QStringLiteral("INSERT INTO kelda_pcp.parametros_produto_retorno (id_parametros_produto_retorno, codigo_empresa, "
                           "sequencial_produto, tipo_peca_retorno) VALUES (1, 1, 3001, 5)"));
        run(QStringLiteral("INSERT INTO kelda_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, sequencial_produto, "
                           "tipo_peca, peso) VALUES (1, 1, 2001, 5, 30)"));
        run(QStringLiteral("INSERT INTO kelda_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, sequencial_produto, "
                           "tipo_peca, peso) VALUES (2, 1, 2001, 6, 500)")); // another piece type
        run(QStringLiteral("INSERT INTO kelda_pec.entrada_desossa_retorno (id_entrada_desossa_retorno, id_ordem_producao, "
                           "peso_retorno) VALUES (1, 1, 10)"));
    }

private slots:
    void initTestCase()
    {
        // Set once before the first test opens a plant, so that the settings path is already in
        // the process environment when it is read.
        qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
        // The expected messages contain formatted weights such as 1,230.500 and 90.000, with a
        // point for decimals and a comma for thousands. Fixing the separators keeps these
        // comparisons from depending on the settings of the machine.
        NumberFormat::setSeparators(QLatin1Char('.'), QLatin1Char(','));
    }
    // Qt Test calls this after every data row, also after one that failed or returned early, so
    // the plant opened by attach() is not carried over to the next row.
    void cleanup() { m_env.reset(); }

    // Each row describes a starting state, the changes to the valid request and the one message
    // expected. Values must be streamed in the order in which the columns are declared here.
    void messages_data()
    {
        QTest::addColumn<int>("engine");
        // Because the split is on a semicolon followed by a blank, a statement must not contain
        // that pair inside a literal.
        QTest::addColumn<QString>("setup");    // statements run first, "; "-separated
        QTest::addColumn<QString>("ajustes");  // request fields
        QTest::addColumn<QString>("mensagem"); // "" = the label stays valid
        QTest::addColumn<int>("fonte");
        // The messages separate their lines with a carriage return alone, and the comparison is
        // exact, so a newline here would not match.
        const QString cr = QStringLiteral("\r");
        // Limits are tested on both sides: 90 kg passes a maximum of 90 and 90.001 does not;
        // production five days ahead passes and six does not. Rows with several errors show which
        // check stops the others: zero pieces hides the minimum, the weight and the yield
        // messages. In the last row two boning weighings with factor 1 and no lots leave 2 pieces,
        // and the message compares them with the 3 return labels, not with qtdPC, which is 0.
        const QList<std::tuple<const char *, QString, QString, QString, int>> casos{
            {"valid request", "", "", "", 0},
            {"order missing", "", "idTabelaPcp=9999", "Ordem de Produção não informada!" + cr + "É necessário Informar!", 24},
            {"lot number missing", "", "numeroLote=77", "Informe o Lote!", 35},
            {"product empty", "", "codigoProduto=  ", "Informe o Produto!", 35},
            {"no pieces: only that message", "", "qtdPC=0;validaQtdMinima=1;qtdPcMinima=2;validaPeso=1;pesoLiquido=0",
             "Informe a Quantidade de Peças!", 35},
            {"negative tare", "", "validaTara=1;tara=-0.001", "Tara inválida, não pode ser negativa!", 30},
            {"tare of zero passes", "", "validaTara=1;tara=0", "", 0},
            {"weight zero", "", "validaPeso=1;pesoLiquido=0", "Peso inválido!" + cr + "Peso 0(zerado)!", 30},
            {"below minimum pieces", "", "validaQtdMinima=1;qtdPcMinima=3;qtdPC=2",
             "Quantidade inferior à quantidade mínima exigida para cada caixa!" + cr + "( Mínimo: 3 )", 20},
            {"above maximum pieces", "", "validaQtdMaxima=1;qtdPcMaxima=1;qtdPC=2",
             "Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: 1 )", 20},
            {"item paused", "UPDATE kelda_pcp.item_tabela_pcp SET situacao = 'P' WHERE id_item_tabela_pcp = 10011", "", "Item em Pausa!", 35},
            {"item concluded", "UPDATE kelda_pcp.item_tabela_pcp SET situacao = 'C' WHERE id_item_tabela_pcp = 10011", "", "Item já concluído!", 35},
            {"manual production", "UPDATE kelda_pcp.item_tabela_pcp SET quantidade_produzida = 5 WHERE id_item_tabela_pcp = 10011", "",
             "Operação não permitida! Já existe lançamento de produção manual para este produto 3001 e OP 1001 !", 18},
            {"language without description", "", "validaIdiomaProduto=1;idIdioma=3", "Idioma não cadastrado para o produto selecionado!", 20},
            {"language with description", "", "validaIdiomaProduto=1;idIdioma=1", "", 0},
            {"weight above the range", "", "validaPesoMinimoMaximo=1;pesoMinimo=30;pesoMaximo=90;pesoLiquido=90.001",
             "Peso inválido!" + cr + "Deve estar entre 30.000 Kg e 90.000 Kg", 23},
            {"weight equal to the maximum", "", "validaPesoMinimoMaximo=1;pesoMinimo=30;pesoMaximo=90;pesoLiquido=90", "", 0},
            {"factory code missing", "", "origemProcessoLinha=T;imprimeCodigoFabricaCodBar=1;codigoFabricaCodBar=",
             "É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código => 1", 20},
            {"tendal line skips the order checks", "", "origemProcessoLinha=T;idTabelaPcp=9999;qtdPC=0", "", 0},
            {"RP skips the order checks, not the dates", "", "operacaoProcessoTela=RP;idTabelaPcp=9999;qtdPC=0;dataValidade=-1",
             "Data de Validade({D-1}) inválida!!", 20},
            {"expiry unset", "", "dataValidade=nula", "Data de Validade(30/12/1899) inválida!!", 20},
            {"expiry earlier today", "", "dataValidade=0", "Data de Validade({D+0}) inválida!!", 20},
            {"production date beyond the stock days", "", "validarDataValidade=1;dataProducao=6",
             "Data de Produção({D+6}) inválida!!" + cr
                 + "A maior data possível setada nos parâmetros de Materiais (parâmetro \"Dias Futuro Estoque\") é {D+5}." + cr
                 + "Altere o parâmetro ou modifique a data de produção na Ordem de Produção.",
             20},
            {"production date on the last stock day", "", "validarDataValidade=1;dataProducao=5", "", 0},
            {"order not started", "UPDATE kelda_pcp.historico_horas_tabela_pcp SET situacao = 'P'",
             "origemProcessoLinha=D;utilizaRendimento=1", "Ordem de Produção não Iniciada pelo Controle de Produção!", 25},
            {"order not started, RE operation", "UPDATE kelda_pcp.historico_horas_tabela_pcp SET situacao = 'P'",
             "origemProcessoLinha=D;utilizaRendimento=1;operacaoProcessoTela=RE", "", 0},
            {"no yield parameter", "DELETE FROM kelda_pcp.familia_materia_prima WHERE id_familia = 10",
             "origemProcessoLinha=D;utilizaRendimento=1;producao=1",
             "Rendimento ativado!!!" + cr + "Produto 3001 não possui \"parâmetro de rendimento\" cadastrado." + cr + "Processo abortado!", 25},
            {"yield parameter present", "", "origemProcessoLinha=D;utilizaRendimento=1;producao=1", "", 0},
            {"invalid label: no yield check", "DELETE FROM kelda_pcp.familia_materia_prima WHERE id_familia = 10",
             "origemProcessoLinha=D;utilizaRendimento=1;producao=1;qtdPC=0", "Informe a Quantidade de Peças!", 35},
            {"return label, order not started", "UPDATE kelda_pcp.historico_horas_tabela_pcp SET situacao = 'P'",
             "etiquetaRetornoMateriaPrima=1;pesoRetornoMateriaPrima=1", "Ordem de Produção não Iniciada pelo Controle de Produção!", 25},
            {"pieces beyond the traceable balance", "", "validaPcPrdRastreabilidade=1",
             "Rastreabilidade Ativada para esta OP!" + cr + cr
                 + "Quantidade de Peças informada (1) ultrapassou a quantidade restante possível(0) em Relação a Matéria Prima que "
                   "Entrou na Produção!",
             18},
            {"return labels beyond the traceable balance",
             "UPDATE kelda_pcp.item_tabela_pcp SET fator_rastreabilidade_desossa = 1; "
             "DELETE FROM kelda_pcp.lote_entrada WHERE id_tabela_pcp = 1001; "
             "UPDATE kelda_pcp.linha_producao SET tipo_processo = 'D' WHERE id_linha_producao = 1; "
             "INSERT INTO kelda_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, sequencial_produto) VALUES (1, 1, 2001); "
             "INSERT INTO kelda_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, sequencial_produto) VALUES (2, 1, 2001)",
             "validaPcPrdRastreabilidade=1;etiquetaRetornoMateriaPrima=1;qtdEtiquetas=3;qtdPC=0",
             "Rastreabilidade Ativada para esta OP!" + cr + cr
                 + "Quantidade de Peças informada (3) ultrapassou a quantidade restante possível(2) em Relação a Matéria Prima que "
                   "Entrou na Produção!",
             18},
        };
        // Runs the whole case list once per engine. The engine name goes in front of the case name
        // so that row names stay distinct and a failure shows which database it came from.
        for (TestPlant::Engine e : engines())
            for (const auto &[nome, setup, ajustes, mensagem, fonte] : casos)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(TestPlant::engineName(e), nome)))
                    << int(e) << setup << ajustes << mensagem << fonte;
    }
    void messages()
    {
        QFETCH(int, engine);
        QFETCH(QString, setup);
        QFETCH(QString, ajustes);
        QFETCH(QString, mensagem);
        QFETCH(int, fonte);
        QVERIFY(attach(engine));
        // The statements change the demo data after attach() has loaded it and before the
        // validation reads it.
        for (const QString &s : setup.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            run(s);
        ajusta(m_etq, ajustes);
        ValidaEtiqueta(m_etq, m_ctx);
        // An empty expected text means that the label must pass, which takes both conditions:
        // nothing was shown and the context still says valid.
        if (mensagem.isEmpty()) {
            // value(0) returns a default Mensagem when the list is empty, so building the failure
            // text never reads past the end; first() on an empty list would not be allowed.
            QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.value(0).texto));
            QVERIFY(m_ctx.validouEtq);
            return;
        }
        QVERIFY(!m_ctx.validouEtq);
        // Exactly one message is expected, so a check that goes on after the first error fails
        // here. It also guards the first() calls below, because QCOMPARE leaves the function when
        // the sizes differ.
        QCOMPARE(m_mensagens.size(), 1);
        // The placeholders are resolved here rather than in the data function, so the dates are
        // worked out next to the validation they are compared with.
        QCOMPARE(m_mensagens.first().texto, comDatas(mensagem));
        QCOMPARE(m_mensagens.first().fonte, fonte);
        QVERIFY(m_mensagens.first().som);
    }

    // The rows work on the 30 kg balance from recepcao(). The base request weighs 60 kg, more than
    // that, so each row sets its own weight: 30 passes, 30.01 is blocked. For a return the
    // compared weight is pesoRetornoMateriaPrima: 31 is blocked although pesoLiquido is 1.
    void tracedRawMaterial_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<QString>("ajustes");
        QTest::addColumn<bool>("bloqueia");
        for (TestPlant::Engine e : engines()) {
            const QString n = QString::fromLatin1(TestPlant::engineName(e));
            QTest::newRow(qPrintable(n + ": weight beyond the balance")) << int(e) << "KG" << "pesoLiquido=30.01" << true;
            QTest::newRow(qPrintable(n + ": weight equal to the balance")) << int(e) << "KG" << "pesoLiquido=30" << false;
            QTest::newRow(qPrintable(n + ": unit in lower case")) << int(e) << "kg" << "pesoLiquido=31" << true;
            QTest::newRow(qPrintable(n + ": other units are never blocked")) << int(e) << "UN" << "pesoLiquido=31" << false;
            QTest::newRow(qPrintable(n + ": a return compares its weight")) << int(e) << "KG"
                                                                            << "etiquetaRetornoMateriaPrima=1;pesoRetornoMateriaPrima=31;pesoLiquido=1"
                                                                            << true;
            QTest::newRow(qPrintable(n + ": an invalid label is not checked")) << int(e) << "KG" << "qtdPC=0;pesoLiquido=31" << false;
        }
    }
    void tracedRawMaterial()
    {
        QFETCH(int, engine);
        QFETCH(QString, unidade);
        QFETCH(QString, ajustes);
        QFETCH(bool, bloqueia);
        QVERIFY(attach(engine));
        recepcao();
        // The unit is changed on the product in the database, not in the request, because the
        // check takes it from the traced item's product.
        run(QStringLiteral("UPDATE kelda_ven.produto SET codigo_unidade_medida = '%1' WHERE sequencial_produto = 3001").arg(unidade));
        // Links the request to the item that recepcao() inserted; the balance message quotes this
        // id back.
        m_etq.idRastreioOrigem = 500;
        ajusta(m_etq, ajustes);
        ValidaEtiqueta(m_etq, m_ctx);
        const QString saldo = QStringLiteral("Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: 100.00 Kg, Quantidade "
                                             "Produzida 70.00 Kg. Ordem de Recebimento 321 de 10/01/2026 ID. Rastreio: 500");
        // Looks for this particular text instead of counting messages. The row with zero pieces
        // does raise a message, but a different one, and must still count as not blocked by the
        // balance.
        const bool mostrou = !m_mensagens.isEmpty() && m_mensagens.last().texto == saldo;
        QCOMPARE(mostrou, bloqueia);
        if (bloqueia) {
            QCOMPARE(m_mensagens.size(), 1);
            QCOMPARE(m_mensagens.first().fonte, 18);
            QVERIFY(!m_ctx.validouEtq);
        }
    }

    void tracedItemRecord_data() { QUARTEIO_ENGINE_ROWS(); }
    // Checks the record behind the balance message on its own, field by field, using the same
    // reception data.
    void tracedItemRecord()
    {
        QFETCH(int, engine);
        QVERIFY(attach(engine));
        recepcao();
        const TRastreioOrigem r = BuscaRastreioOrigem(500);
        QCOMPARE(r.idOrdemRecebimento, 321.0);
        QCOMPARE(r.dataRecebimento, QDateTime(QDate(2026, 1, 10), QTime(8, 0)));
        QCOMPARE(r.idRastreioOrigem, 500.0);
        QCOMPARE(r.pesoRecepcionado, 100.0);
        // The result is 70 and not 85, which shows that the 15 kg return lot was left out of the
        // produced weight.
        QCOMPARE(r.pesoProduzido, 70.0);
        QCOMPARE(r.saldoProduzir, 30.0);
        QCOMPARE(r.unidadeMedida, QStringLiteral("KG"));
        // Flags the reception as ignored and reads it again. The lookup then has to give a record
        // with zero weight and no unit, even though the lots are still in the table.
        run(QStringLiteral("UPDATE kelda_pcp.recepcao_item_rastreado SET ignorar_recepcao = 1"));
        const TRastreioOrigem ignorado = BuscaRastreioOrigem(500);
        QCOMPARE(ignorado.pesoRecepcionado, 0.0);
        QCOMPARE(ignorado.unidadeMedida, QString());
    }

    // With a balance of 20 kg, the message states the shortage and not the requested weight:
    // 1250.5 - 20 = 1230.5 is written as 1,230.500Kg, and 21 - 20 = 1 as 1.000Kg. Returning
    // exactly 20 is allowed.
    void returnBalance_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("ajustes");
        QTest::addColumn<QString>("mensagem");
        for (TestPlant::Engine e : engines()) {
            const QString n = QString::fromLatin1(TestPlant::engineName(e));
            QTest::newRow(qPrintable(n + ": within the balance")) << int(e) << "pesoRetornoMateriaPrima=20" << "";
            QTest::newRow(qPrintable(n + ": beyond the balance"))
                << int(e) << "pesoRetornoMateriaPrima=1250.5"
                << "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que exista ao menos "
                   "1,230.500Kg lançados na Entrada da Produção !";
            // Runs on an invalid label too: its own message comes after the first.
            QTest::newRow(qPrintable(n + ": on an invalid label")) << int(e) << "pesoRetornoMateriaPrima=21;qtdPC=0"
                                                                   << "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta "
                                                                      "operação é necessário que exista ao menos 1.000Kg lançados na "
                                                                      "Entrada da Produção !";
        }
    }
    void returnBalance()
    {
        QFETCH(int, engine);
        QFETCH(QString, ajustes);
        QFETCH(QString, mensagem);
        QVERIFY(attach(engine));
        saldoRetorno();
        // Every row here is a raw material return, so the flag is set once, ahead of the row's own
        // adjustments.
        m_etq.etiquetaRetornoMateriaPrima = true;
        ajusta(m_etq, ajustes);
        ValidaEtiqueta(m_etq, m_ctx);
        if (mensagem.isEmpty()) {
            QVERIFY(m_mensagens.isEmpty());
            return;
        }
        QVERIFY(!m_ctx.validouEtq);
        // Uses last() because on an invalid label the balance message follows the one about the
        // pieces.
        QCOMPARE(m_mensagens.last().texto, mensagem);
        QCOMPARE(m_mensagens.last().fonte, 25);
        // Two messages for the row with zero pieces, one for the row that is otherwise valid. This
        // pins down that the return check still runs after an earlier check has failed.
        QCOMPARE(m_mensagens.size(), m_etq.qtdPC == 0 ? 2 : 1);
    }

    // The limit is 100 plus 10%, that is 110, with 100 already weighed. A label of 10 kg reaches
    // 110 and leaves the item at A; 10.5 kg gives 110.5 and sets it to C. For unit U the weight of
    // 500 plays no part and one label stays under the limit, while 200 labels exceed it.
    void genericOrderClosesTheItemPastItsPlan_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("ajustes");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("mensagem");
        for (TestPlant::Engine e : engines()) {
            const QString n = QString::fromLatin1(TestPlant::engineName(e));
            QTest::newRow(qPrintable(n + ": up to plan and tolerance")) << int(e) << "pesoLiquido=10" << "A" << "";
            QTest::newRow(qPrintable(n + ": beyond: still valid, item closed")) << int(e) << "pesoLiquido=10.5" << "C" << "";
            QTest::newRow(qPrintable(n + ": a return beyond is refused"))
                << int(e) << "etiquetaRetornoMateriaPrima=1;pesoRetornoMateriaPrima=10.5;pesoLiquido=1" << "C"
                << "Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!";
            QTest::newRow(qPrintable(n + ": units count labels")) << int(e) << "unidadeMedidaProduto=U;pesoLiquido=500" << "A" << "";
            QTest::newRow(qPrintable(n + ": units, a return of many labels"))
                << int(e) << "unidadeMedidaProduto=U;etiquetaRetornoMateriaPrima=1;qtdEtiquetas=200" << "C"
                << "Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!";
        }
    }
    void genericOrderClosesTheItemPastItsPlan()
    {
        QFETCH(int, engine);
        QFETCH(QString, ajustes);
        QFETCH(QString, situacao);
        QFETCH(QString, mensagem);
        QVERIFY(attach(engine));
        // Planned 100 with 10% tolerance; four lots weigh 100 so far.
        run(QStringLiteral("UPDATE kelda_pcp.item_tabela_pcp SET quantidade_produzir = 100, tolerancia = 10 WHERE id_item_tabela_pcp = 10011"));
        // Removes the lots the demo seed holds for this order, so that the total so far comes only
        // from the four inserted below.
        run(QStringLiteral("DELETE FROM kelda_pcp.lote_entrada WHERE id_tabela_pcp = 1001"));
        // Four lots of 25 kg, ids 8000 to 8003. Their weight adds up to 100 while their number is
        // 4, so weight and count are clearly different figures.
        for (int i = 0; i < 4; ++i)
            run(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, id_item_tabela_pcp, sequencial_produto, "
                               "peso) VALUES (%1, 1001, 10011, 3001, 25)").arg(8000 + i));
        m_etq.OrdemProducaoGenerica = true;
        ajusta(m_etq, ajustes);
        ValidaEtiqueta(m_etq, m_ctx);
        // Closing the item is a change in the database, so the status is read back from the table
        // and not from the context.
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT situacao FROM kelda_pcp.item_tabela_pcp WHERE id_item_tabela_pcp = 10011")).toString(),
                 situacao);
        // Validity follows the message and not the status: a normal label past the limit closes
        // the item and still passes, whereas a return past the limit closes it and is refused.
        QCOMPARE(m_ctx.validouEtq, mensagem.isEmpty());
        QCOMPARE(m_mensagens.size(), mensagem.isEmpty() ? 0 : 1);
        if (!mensagem.isEmpty()) {
            QCOMPARE(m_mensagens.first().texto, mensagem);
            QCOMPARE(m_mensagens.first().fonte, 35);
        }
    }

    // Each expected value is entry minus 18.75, where 18.75 = 1 + 13.75 + 4. The entries are the
    // factor 2 times the 3 weighings plus a carcass share: 2 x (3 + 2) = 10 for the traceable
    // destination, 2 x 3 = 6 when it is not, 2 x (3 + 4) = 14 without a sales order. The balances
    // are -8.75, -12.75 and -4.75, so a negative result is returned as it is. Without a factor the
    // result is 0.
    void remainingPieceBalance_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<double>("restante");
        // Entry: 2 boning weighings of the group's raw material + 1 of another (heads 3) + carcasses.
        // Out: same product 1; same group (3 / 1.6 + 1 + 4) x 2 = 13.75; composition 2 + 2.
        for (TestPlant::Engine e : engines()) {
            const QString n = QString::fromLatin1(TestPlant::engineName(e));
            QTest::newRow(qPrintable(n + ": sales order of a traceable destination")) << int(e) << "" << 10 - 18.75;
            QTest::newRow(qPrintable(n + ": destination not traceable"))
                << int(e) << "UPDATE kelda_pec.destino_abate SET resultado_classificacao = 'NR' WHERE id_destino_abate = 40" << 6 - 18.75;
            QTest::newRow(qPrintable(n + ": no sales order, home-market destinations counted"))
                << int(e) << "UPDATE kelda_pcp.item_tabela_pcp SET id_ordem_venda = NULL WHERE id_item_tabela_pcp = 20011"
                << 2 * (3 + 2 * 2) - 18.75;
            QTest::newRow(qPrintable(n + ": no factor")) << int(e)
                                                         << "UPDATE kelda_pcp.item_tabela_pcp SET fator_rastreabilidade_desossa = NULL "
                                                            "WHERE id_item_tabela_pcp = 20011"
                                                         << 0.0;
        }
    }
    void remainingPieceBalance()
    {
        QFETCH(int, engine);
        QFETCH(QString, setup);
        QFETCH(double, restante);
        QVERIFY(attach(engine));
        // Several rows test one rule each. Item 20015 has factor 0, so its 4 pieces enter
        // undivided, as does the lot without an item; the 3 pieces of item 20014 are divided by
        // 1.6. The lot of 50 belongs to order 1001 and must not count. The two carcasses are
        // reached through slaughter record, lot and purchase order, and in these rows they share
        // only company and date with order 2001.
        const QStringList cenario{
            "INSERT INTO kelda_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) VALUES (10, 1, 'D')",
            "INSERT INTO kelda_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) VALUES (11, 1, 'M')",
            "INSERT INTO kelda_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao) "
            "VALUES (2001, 1, 11, '2030-05-05 00:00:00')",
            "INSERT INTO kelda_ven.ordem_venda (id_ordem_venda, codigo_empresa, id_destino_abate) VALUES (700, 1, 40)",
            "INSERT INTO kelda_pec.destino_abate (id_destino_abate, modelo_rastreabilidade, resultado_classificacao, mercado_interno, "
            "tipo_destino) VALUES (40, 'S', 'EX', 0, 'D')",
            "INSERT INTO kelda_pec.destino_abate (id_destino_abate, modelo_rastreabilidade, resultado_classificacao, mercado_interno, "
            "tipo_destino) VALUES (41, 'N', 'NR', 1, 'D')",
            "INSERT INTO kelda_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, fator_rastreabilidade_desossa, "
            "id_ordem_venda) VALUES (20011, 2001, 3001, 2, 700)",
            "INSERT INTO kelda_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, fator_rastreabilidade_desossa) "
            "VALUES (20014, 2001, 3004, 1.6)",
            "INSERT INTO kelda_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, fator_rastreabilidade_desossa) "
            "VALUES (20015, 2001, 3004, 0)",
            "INSERT INTO kelda_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_linha_producao) VALUES (20, 2001, 10)",
            "INSERT INTO kelda_pcp.grupo_materia_prima (id_grupo_materia_prima, id_grupo, sequencial_produto) VALUES (1, 11, 2001)",
            "INSERT INTO kelda_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, sequencial_produto) VALUES (1, 20, 2001)",
            "INSERT INTO kelda_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, sequencial_produto) VALUES (2, 20, 2001)",
            "INSERT INTO kelda_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, sequencial_produto) VALUES (3, 20, 9999)",
            "INSERT INTO kelda_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, data_abate) VALUES (30, 1, '2030-05-05 00:00:00')",
            "INSERT INTO kelda_pec.lote_abate (id_lote_abate, id_ordem_compra_gado) VALUES (31, 30)",
            "INSERT INTO kelda_pec.registro_abate (id_registro_abate, codigo_empresa, id_lote_abate) VALUES (32, 1, 31)",
            "INSERT INTO kelda_pec.carcaca_pesagem (id_carcaca_pesagem, id_registro_abate, id_lote_abate) VALUES (33, 32, 31)",
            "INSERT INTO kelda_pec.carcaca_pesagem (id_carcaca_pesagem, id_registro_abate, id_lote_abate) VALUES (34, 32, 31)",
            "INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, sequencial_produto, quantidade) VALUES (9001, 2001, 3001, 1)",
            "INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, sequencial_produto, quantidade, id_item_tabela_pcp) "
            "VALUES (9002, 2001, 3004, 3, 20014)",
            "INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, sequencial_produto, quantidade) VALUES (9003, 2001, 3004, 1)",
            "INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, sequencial_produto, quantidade, id_item_tabela_pcp) "
            "VALUES (9004, 2001, 3004, 4, 20015)",
            "INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, sequencial_produto, quantidade) VALUES (9005, 2001, 3002, 2)",
            "INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, sequencial_produto, quantidade) VALUES (9006, 1001, 3002, 50)",
            "INSERT INTO kelda_pcp.familia_composicao_produto (id_familia_composicao_produto, sequencial_produto, id_grupo, "
            "sequencial_produto_composicao) VALUES (1, 3001, 11, 3002)",
        };
        for (const QString &s : cenario)
            run(s);
        // Runs after the scenario because its updates address rows inserted there, such as item
        // 20011 and destination 40. Run earlier, they would find no rows to change.
        for (const QString &s : setup.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            run(s);
        // QCOMPARE compares doubles with a small relative tolerance, which absorbs rounding from
        // the division by 1.6. That tolerance shrinks to nothing at zero, so the row without a
        // factor needs an exact 0.
        QCOMPARE(QuantidadePcRestante(QStringLiteral("3001"), 20011.0, QStringLiteral("data_base")), restante);
    }
};

// Generates a main() with a QCoreApplication, so the tests run without a display. The moc include
// below is needed because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstValidation)
#include "tst_validation.moc"
