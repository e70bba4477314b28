// The station's device settings from the plant database: the one query with its fallbacks (item,
// header, scale model), the parity and flow-control words, and the defaults when there is no row.

#include "ParametrizacaoEstacao.h"
#include "PeripheralsTest.h"
#include "Rotinas.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QtTest>

namespace {

// Every field by name, so a case can name the ones it is about and compare the rest with the defaults
// (one line a field: long, as the record is).
QVariantMap mapa(const TParametrizacaoPeriferico &p)
{
    // Small integers and enums are cast to int, so they compare with the plain int values in the
    // expected maps whatever their declared width. A new field needs a line here and a new total
    // in carrega.
    QVariantMap m;
    m.insert(QStringLiteral("Parametrizado"), QVariant(p.Parametrizado));
    // Only some non-zero values would be misread by a plain truth test: the cases expect a column
    // value of 1 to give true and 2 to give false.
    m.insert(QStringLiteral("ArmazenaBuffer"), QVariant(p.ArmazenaBuffer));
    // Upper-cased on load. The linked model's name comes first, so prix 4 gives PRIX 4; with no
    // linked model the header's text is used.
    m.insert(QStringLiteral("Balanca"), QVariant(p.Balanca));
    // Comes from the linked model, upper-cased, so t gives T. Without a model it is G, even when
    // an unlinked model row holds T.
    m.insert(QStringLiteral("TipoRotinaBalanca"), QVariant(p.TipoRotinaBalanca));
    // Taken from the item, then from the header when the item's column is NULL, and upper-cased:
    // com8 gives COM8.
    m.insert(QStringLiteral("PortaComunicacao"), QVariant(p.PortaComunicacao));
    // Loaded from the sleep column: 150 on the item wins, and a NULL there falls back to the
    // header's 40.
    m.insert(QStringLiteral("TempoEspera"), QVariant(int(p.TempoEspera)));
    // Cut to its first character: EST gives E. The header's text is cut the same way, ST giving S.
    m.insert(QStringLiteral("CaracterEstab"), QVariant(p.CaracterEstab));
    // Loaded from caracter_zerada, in spite of the different name, and also cut to one character:
    // OSC gives O.
    m.insert(QStringLiteral("CaracterOsc"), QVariant(p.CaracterOsc));
    // Keeps its letter case, unlike the port names: xx9 stays xx9.
    m.insert(QStringLiteral("MascaraStringPeso"), QVariant(p.MascaraStringPeso));
    m.insert(QStringLiteral("UtilizaEstabilizacaoBalanca"), QVariant(int(p.UtilizaEstabilizacaoBalanca)));
    // Follows the same column as the field above. A header with utiliza_estabilizacao_balanca = 0
    // sets both to 0.
    m.insert(QStringLiteral("UtilizaEstabilizacaoBalancao"), QVariant(int(p.UtilizaEstabilizacaoBalancao)));
    m.insert(QStringLiteral("TamanhoBuffer"), QVariant(int(p.TamanhoBuffer)));
    m.insert(QStringLiteral("TamanhoString"), QVariant(int(p.TamanhoString)));
    m.insert(QStringLiteral("NumeroDecimais"), QVariant(int(p.NumeroDecimais)));
    m.insert(QStringLiteral("CaracterInicio"), QVariant(int(p.CaracterInicio)));
    m.insert(QStringLiteral("CaracterFim"), QVariant(int(p.CaracterFim)));
    m.insert(QStringLiteral("PosicoesInicioPeso"), QVariant(int(p.PosicoesInicioPeso)));
    m.insert(QStringLiteral("PosicoesInicioEstab"), QVariant(int(p.PosicoesInicioEstab)));
    m.insert(QStringLiteral("QuantidadeVerificacaoPeso"), QVariant(int(p.QuantidadeVerificacaoPeso)));
    // The fraction is dropped on load, so 2.7 is expected as 2.0.
    m.insert(QStringLiteral("VariacaoVerificacaoPeso"), QVariant(p.VariacaoVerificacaoPeso));
    m.insert(QStringLiteral("BitsSegundos"), QVariant(int(p.BitsSegundos)));
    m.insert(QStringLiteral("BitsDados"), QVariant(int(p.BitsDados)));
    // Not cast to int, because one and a half stop bits is a real setting and 1.5 has to survive
    // the load.
    m.insert(QStringLiteral("BitsParada"), QVariant(p.BitsParada));
    // Parity words ignore case but not the accent: Ímpar is odd, while IMPAR is unknown. Unknown,
    // empty and missing words all give ppEspaco.
    m.insert(QStringLiteral("Paridade"), QVariant(int(p.Paridade)));
    // Hardware and Software are matched in either case. Other texts, XON/XOFF and the empty one
    // among them, give cfNenhum.
    m.insert(QStringLiteral("ControleFluxo"), QVariant(int(p.ControleFluxo)));
    m.insert(QStringLiteral("IntervaloPeso"), QVariant(int(p.IntervaloPeso)));
    m.insert(QStringLiteral("PortaComunicacaoLeitor"), QVariant(p.PortaComunicacaoLeitor));
    // Stored as written, so l stays l, although the port beside it is upper-cased.
    m.insert(QStringLiteral("TipoLeitor"), QVariant(p.TipoLeitor));
    m.insert(QStringLiteral("StringInicioLeitor"), QVariant(p.StringInicioLeitor));
    m.insert(QStringLiteral("StringFimLeitor"), QVariant(p.StringFimLeitor));
    m.insert(QStringLiteral("BitsSegundosLeitor"), QVariant(int(p.BitsSegundosLeitor)));
    m.insert(QStringLiteral("BitsDadosLeitor"), QVariant(int(p.BitsDadosLeitor)));
    m.insert(QStringLiteral("BitsParadaLeitor"), QVariant(p.BitsParadaLeitor));
    m.insert(QStringLiteral("ParidadeLeitor"), QVariant(int(p.ParidadeLeitor)));
    m.insert(QStringLiteral("ControleFluxoLeitor"), QVariant(int(p.ControleFluxoLeitor)));
    m.insert(QStringLiteral("EnviarFeedBackLeitorSerial"), QVariant(int(p.EnviarFeedBackLeitorSerial)));
    // The item's value falls back to the model's, not the header's: NULL on the item gives the
    // model's 1, and 0 when no model is linked.
    m.insert(QStringLiteral("FormaEnvioPeso"), QVariant(int(p.FormaEnvioPeso)));
    // This and the length below fall back to the model in the same way, giving 2 and 4 in the case
    // where the model completes the item.
    m.insert(QStringLiteral("PosicaoInicioIndicadorPesagem"), QVariant(int(p.PosicaoInicioIndicadorPesagem)));
    m.insert(QStringLiteral("TamanhoIndicadorPesagem"), QVariant(int(p.TamanhoIndicadorPesagem)));
    m.insert(QStringLiteral("AtivaLeitor2"), QVariant(int(p.AtivaLeitor2)));
    m.insert(QStringLiteral("PortaComunicacaoLeitor2"), QVariant(p.PortaComunicacaoLeitor2));
    m.insert(QStringLiteral("TipoLeitor2"), QVariant(p.TipoLeitor2));
    m.insert(QStringLiteral("StringInicioLeitor2"), QVariant(p.StringInicioLeitor2));
    m.insert(QStringLiteral("StringFimLeitor2"), QVariant(p.StringFimLeitor2));
    m.insert(QStringLiteral("BitsSegundosLeitor2"), QVariant(int(p.BitsSegundosLeitor2)));
    m.insert(QStringLiteral("BitsDadosLeitor2"), QVariant(int(p.BitsDadosLeitor2)));
    m.insert(QStringLiteral("BitsParadaLeitor2"), QVariant(p.BitsParadaLeitor2));
    // The reader, PH and classification lines each have their own parity and flow words in the
    // header, read by the same rules as the scale's.
    m.insert(QStringLiteral("ParidadeLeitor2"), QVariant(int(p.ParidadeLeitor2)));
    m.insert(QStringLiteral("ControleFluxoLeitor2"), QVariant(int(p.ControleFluxoLeitor2)));
    m.insert(QStringLiteral("EnviarFeedBackLeitorSerial2"), QVariant(int(p.EnviarFeedBackLeitorSerial2)));
    m.insert(QStringLiteral("PortaComunicacaoLeitorPH"), QVariant(p.PortaComunicacaoLeitorPH));
    m.insert(QStringLiteral("TipoLeitorPH"), QVariant(p.TipoLeitorPH));
    m.insert(QStringLiteral("BitsSegundosLeitorPH"), QVariant(int(p.BitsSegundosLeitorPH)));
    m.insert(QStringLiteral("BitsDadosLeitorPH"), QVariant(int(p.BitsDadosLeitorPH)));
    m.insert(QStringLiteral("BitsParadaLeitorPH"), QVariant(p.BitsParadaLeitorPH));
    m.insert(QStringLiteral("ParidadeLeitorPH"), QVariant(int(p.ParidadeLeitorPH)));
    m.insert(QStringLiteral("ControleFluxoLeitorPH"), QVariant(int(p.ControleFluxoLeitorPH)));
    // Loaded from utiliza_leitor_ph, which is separate from the PH line's port and parity.
    m.insert(QStringLiteral("TerminalPossuiLeitorPH"), QVariant(int(p.TerminalPossuiLeitorPH)));
    m.insert(QStringLiteral("StringInicioLeitorPH"), QVariant(p.StringInicioLeitorPH));
    m.insert(QStringLiteral("StringFimLeitorPH"), QVariant(p.StringFimLeitorPH));
    m.insert(QStringLiteral("TamanhoMedicaoPH"), QVariant(int(p.TamanhoMedicaoPH)));
    m.insert(QStringLiteral("PosicaoInicioMedicaoPH"), QVariant(int(p.PosicaoInicioMedicaoPH)));
    m.insert(QStringLiteral("NumeroDecimaisMedicaoPH"), QVariant(int(p.NumeroDecimaisMedicaoPH)));
    m.insert(QStringLiteral("UsaSpoolImpressaoEtiqueta"), QVariant(p.UsaSpoolImpressaoEtiqueta));
    m.insert(QStringLiteral("TerminalSemPortaSerial"), QVariant(int(p.TerminalSemPortaSerial)));
    m.insert(QStringLiteral("utilizaRFID"), QVariant(int(p.utilizaRFID)));
    m.insert(QStringLiteral("EquipClasConfirmacaoAuto"), QVariant(p.EquipClasConfirmacaoAuto));
    m.insert(QStringLiteral("EquipClasCarcIniStr"), QVariant(p.EquipClasCarcIniStr));
    m.insert(QStringLiteral("EquipClasCarcFimStr"), QVariant(p.EquipClasCarcFimStr));
    m.insert(QStringLiteral("EquipClasPortaComunicacao"), QVariant(p.EquipClasPortaComunicacao));
    m.insert(QStringLiteral("EquipClasBitsSegundos"), QVariant(int(p.EquipClasBitsSegundos)));
    m.insert(QStringLiteral("EquipClasBitsDados"), QVariant(int(p.EquipClasBitsDados)));
    // Loses its fraction on load, unlike the scale's stop bits: 1.5 in the column is expected as
    // 1.0.
    m.insert(QStringLiteral("EquipClasBitsParada"), QVariant(p.EquipClasBitsParada));
    m.insert(QStringLiteral("EquipClasParidade"), QVariant(int(p.EquipClasParidade)));
    m.insert(QStringLiteral("EquipClasControleFluxo"), QVariant(int(p.EquipClasControleFluxo)));
    m.insert(QStringLiteral("PosicaoInicialToucinho"), QVariant(int(p.PosicaoInicialToucinho)));
    m.insert(QStringLiteral("TamanhoToucinho"), QVariant(int(p.TamanhoToucinho)));
    m.insert(QStringLiteral("PosicaoInicialLombo"), QVariant(int(p.PosicaoInicialLombo)));
    m.insert(QStringLiteral("TamanhoLombo"), QVariant(int(p.TamanhoLombo)));
    m.insert(QStringLiteral("PosicaoCarneMagra"), QVariant(int(p.PosicaoCarneMagra)));
    // Loaded from equip_clas_tamanho_pcm, a column name that does not resemble the field's.
    m.insert(QStringLiteral("TamanhoCarneMagra"), QVariant(int(p.TamanhoCarneMagra)));
    m.insert(QStringLiteral("ComandoLeituraPrix"), QVariant(int(p.ComandoLeituraPrix)));
    // Shares the column protocolo_captura_peso with protocoloCapturaPeso: a 2 there is expected in
    // both fields.
    m.insert(QStringLiteral("protocoloBalancaPrix"), QVariant(int(p.protocoloBalancaPrix)));
    m.insert(QStringLiteral("trocarProdBalancaZerada"), QVariant(int(p.trocarProdBalancaZerada)));
    m.insert(QStringLiteral("protocoloCapturaPeso"), QVariant(int(p.protocoloCapturaPeso)));
    // Not upper-cased, unlike the serial ports: lpt1 stays lpt1.
    m.insert(QStringLiteral("portaImpressora1"), QVariant(p.portaImpressora1));
    m.insert(QStringLiteral("portaImpressora2"), QVariant(p.portaImpressora2));
    // This field, the address and the TCP port belong to the item. An item inserted without them
    // gives an empty text, an empty text and 0.
    m.insert(QStringLiteral("balancaComunicacao"), QVariant(p.balancaComunicacao));
    m.insert(QStringLiteral("balancaIP"), QVariant(p.balancaIP));
    // The int matters: a 16-bit cast here would turn 70000 into 4464 and hide what the loader
    // really returned.
    m.insert(QStringLiteral("balancaIpPorta"), QVariant(int(p.balancaIpPorta)));
    m.insert(QStringLiteral("terminalDIF"), QVariant(int(p.terminalDIF)));
    m.insert(QStringLiteral("detectar_porta_serial"), QVariant(int(p.detectar_porta_serial)));
    // The two keys are compared as doubles, which is why the expected maps write 1.0 and not 1.
    m.insert(QStringLiteral("id_parametro_balanca_item"), QVariant(p.id_parametro_balanca_item.toDouble()));
    m.insert(QStringLiteral("id_parametro_balanca"), QVariant(p.id_parametro_balanca.toDouble()));
    return m;
}

// The rows are built before any plant exists, so its station name is not known yet. carrega
// replaces this text with plant.station().
const QString kEstacao = QStringLiteral("{ESTACAO}");

// What the plant's own station loads before a case changes it. It lists just part of the record,
// and carrega compares the listed keys alone, so a case adds the other fields it is about through
// com.
QVariantMap demo()
{
    return {
        {"Parametrizado", true},
        {"Balanca", "INDICADOR POSICIONAL TCP"},
        {"TipoRotinaBalanca", "G"},
        {"PortaComunicacao", "COM1"},
        {"TempoEspera", 0},
        {"CaracterEstab", "S"},
        {"CaracterOsc", "M"},
        {"UtilizaEstabilizacaoBalanca", 1},
        {"UtilizaEstabilizacaoBalancao", 1},
        {"TamanhoBuffer", 0},
        {"TamanhoString", 6},
        {"NumeroDecimais", 3},
        {"CaracterInicio", 2},
        {"CaracterFim", 3},
        {"PosicoesInicioPeso", 3},
        {"PosicoesInicioEstab", 2},
        {"QuantidadeVerificacaoPeso", 3},
        {"BitsSegundos", 9600},
        {"BitsDados", 8},
        {"BitsParada", 1.0},
        {"Paridade", int(ppNenhum)},
        {"ControleFluxo", int(cfNenhum)},
        {"PortaComunicacaoLeitor", "COM2"},
        {"TipoLeitor", "L"},
        {"BitsSegundosLeitor", 9600},
        {"ParidadeLeitor", int(ppNenhum)},
        // A reader line nobody described has no parity word, and no word reads as space parity.
        {"ParidadeLeitor2", int(ppEspaco)},
        {"ControleFluxoLeitor2", int(cfNenhum)},
        {"balancaComunicacao", "I"},
        {"balancaIP", "127.0.0.1"},
        {"balancaIpPorta", 4001},
        {"detectar_porta_serial", 0},
        {"TerminalSemPortaSerial", 0},
        {"id_parametro_balanca_item", 1.0},
        {"id_parametro_balanca", 1.0},
    };
}

// Overlays the changes on a copy of the base: a key already there is replaced, a new one is added.
// The base is passed by value, so one map can serve several cases.
QVariantMap com(QVariantMap base, const QVariantMap &mudancas)
{
    for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// Header 2 has to be inserted before the item below, which points at it. Its COM1 differs from the
// item's com9, so the expected COM9 also shows the item winning over the header.
const QString kOutraEstacao = QStringLiteral(
    "INSERT INTO kelda_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta) VALUES (2, 1, 'OUTRA', 'COM1')");
// Marked as default, yet asking for item 2 from the demo station must still give the default
// record.
const QString kItemOutraEstacao = QStringLiteral(
    "INSERT INTO kelda_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta) VALUES (2, 2, 1, 'com9')");

} // namespace

// Runs a table of cases against the loader. carrega_data pairs each case with each engine; carrega
// then builds a plant, applies the case's SQL, loads the settings and compares them by field name.
// The last test covers a query that fails, which must not look like a station without settings.
class ParametrizacaoTest : public QObject
{
    Q_OBJECT

private slots:
    // The table of cases: long because each case is one entry of it.
    void carrega_data()
    {
        QTest::addColumn<int>("engine");
        // SQL statements that change the plant before the load, run in list order.
        QTest::addColumn<QStringList>("preparo");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("estacao");
        // 0 asks for the station's default item; another number asks for that item by its key.
        QTest::addColumn<int>("item");
        QTest::addColumn<QVariantMap>("esperado");

        // A default-constructed record is the expected result when no row matches. It holds every
        // key of mapa, so a case based on it checks the whole record.
        const QVariantMap padrao = mapa(TParametrizacaoPeriferico{});
        // The cases are filled by position, so the order of these members must match the order in
        // the list below.
        struct Caso
        {
            const char *nome;
            QStringList preparo;
            int empresa;
            QString estacao;
            int item;
            QVariantMap esperado;
        };
        // Both helpers change row 1, the demo's item here and its header below, so they suit only
        // cases that load the demo station.
        auto item = [](const QString &set) { return QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET %1 WHERE id_parametro_balanca_item = 1").arg(set); };
        auto cabecalho = [](const QString &set) { return QStringLiteral("UPDATE kelda_pcp.parametro_balanca SET %1 WHERE id_parametro_balanca = 1").arg(set); };
        // The word serves as both the row's name and the column's value. It is decoded as UTF-8,
        // without which the accented ímpar would reach the database as other characters.
        auto paridade = [&](const char *palavra, TParidadePeriferico p) {
            return Caso{palavra, {item(QStringLiteral("paridade = '%1'").arg(QString::fromUtf8(palavra)))}, 1, kEstacao, 0,
                        com(demo(), {{"Paridade", int(p)}})};
        };
        auto fluxo = [&](const char *palavra, TControleFluxo f) {
            return Caso{palavra, {item(QStringLiteral("controle_fluxo = '%1'").arg(QString::fromUtf8(palavra)))}, 1, kEstacao, 0,
                        com(demo(), {{"ControleFluxo", int(f)}})};
        };

        // Rows are chosen by company and station first, then by item. A NULL default mark counts
        // as default and 0 does not: with item 1 set to 0, item 4 with NULL is loaded. A header
        // without items still gives its own values, but a header whose items are all marked 0
        // gives the plain defaults. Asking for item 3 by number loads it although it is marked 0.
        const QList<Caso> casos = {
            {"demo: item padrão", {}, 1, kEstacao, 0, demo()},
            {"demo: item pedido", {}, 1, kEstacao, 1, demo()},
            {"item de outra estação", {kOutraEstacao, kItemOutraEstacao}, 1, kEstacao, 2, padrao},
            {"outra estação com o seu item", {kOutraEstacao, kItemOutraEstacao}, 1, "OUTRA", 2,
             {{"Parametrizado", true}, {"PortaComunicacao", "COM9"}, {"id_parametro_balanca_item", 2.0}, {"id_parametro_balanca", 2.0}}},
            {"estação desconhecida", {}, 1, "NINGUEM", 0, padrao},
            {"outra empresa", {}, 2, kEstacao, 0, padrao},
            {"cabeçalho sem item",
             {QStringLiteral("INSERT INTO kelda_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, balanca, bits_segundos, "
                             "paridade, controle_fluxo, caracter_estab, porta, utiliza_estabilizacao_balanca, tipo_leitor, porta_leitor, "
                             "string_inicio_leitor, string_fim_leitor) VALUES (3, 1, 'SEMITEM', 'toledo prix', 2400, 'par', 'Hardware', "
                             "'ST', 'com4', 0, 'S', 'com6', '#', '$')")},
             1, "SEMITEM", 0,
             com(padrao, {{"Parametrizado", true}, {"Balanca", "TOLEDO PRIX"}, {"TipoRotinaBalanca", "G"}, {"BitsSegundos", 2400},
                          {"Paridade", int(ppPar)}, {"ControleFluxo", int(cfHardware)}, {"CaracterEstab", "S"}, {"PortaComunicacao", "COM4"},
                          {"UtilizaEstabilizacaoBalanca", 0}, {"UtilizaEstabilizacaoBalancao", 0}, {"TipoLeitor", "S"},
                          {"PortaComunicacaoLeitor", "COM6"}, {"StringInicioLeitor", "#"}, {"StringFimLeitor", "$"},
                          {"ParidadeLeitor", int(ppEspaco)}, {"ParidadeLeitor2", int(ppEspaco)}, {"ParidadeLeitorPH", int(ppEspaco)},
                          {"EquipClasParidade", int(ppEspaco)}, {"id_parametro_balanca", 3.0}})},
            {"item vazio usa o cabeçalho",
             {item("bits_segundos = NULL, paridade = NULL, porta = NULL, caracter_estab = NULL, sleep = NULL"),
              cabecalho("bits_segundos = 2400, paridade = 'Marca', porta = 'com5', caracter_estab = 'E', sleep = 40")},
             1, kEstacao, 0,
             com(demo(), {{"BitsSegundos", 2400}, {"Paridade", int(ppMarca)}, {"PortaComunicacao", "COM5"}, {"CaracterEstab", "E"}, {"TempoEspera", 40}})},
            {"item vence o cabeçalho", {item("bits_segundos = 19200, porta = 'com8', sleep = 150, numero_decimais = 2")}, 1, kEstacao, 0,
             com(demo(), {{"BitsSegundos", 19200}, {"PortaComunicacao", "COM8"}, {"TempoEspera", 150}, {"NumeroDecimais", 2}})},
            {"item sem modelo",
             {QStringLiteral("UPDATE kelda_pcp.balanca SET rotina = 'T', forma_envio_peso = 1 WHERE id_balanca = 1"),
              item("id_balanca = NULL, forma_envio_peso = NULL"), cabecalho("balanca = 'modelo do cabeçalho'")},
             1, kEstacao, 0, com(demo(), {{"Balanca", "MODELO DO CABEÇALHO"}, {"TipoRotinaBalanca", "G"}, {"FormaEnvioPeso", 0}})},
            {"modelo completa o item",
             {QStringLiteral("UPDATE kelda_pcp.balanca SET nome_modelo_balanca = 'prix 4', rotina = 't', forma_envio_peso = 1, "
                             "posicao_inicio_seq_pesagem = 2, tamanho_seq_pesagem = 4 WHERE id_balanca = 1"),
              item("forma_envio_peso = NULL, posicao_inicio_seq_pesagem = NULL, tamanho_seq_pesagem = NULL")},
             1, kEstacao, 0,
             com(demo(), {{"Balanca", "PRIX 4"}, {"TipoRotinaBalanca", "T"}, {"FormaEnvioPeso", 1}, {"PosicaoInicioIndicadorPesagem", 2},
                          {"TamanhoIndicadorPesagem", 4}})},
            {"o item padrão entre vários",
             {QStringLiteral("INSERT INTO kelda_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta) "
                             "VALUES (3, 1, 0, 'com8')")},
             1, kEstacao, 0, demo()},
            {"item sem marca de padrão conta como padrão",
             {item("padrao = 0"),
              QStringLiteral("INSERT INTO kelda_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta) "
                             "VALUES (4, 1, NULL, 'com9')")},
             1, kEstacao, 0, com(demo(), {{"PortaComunicacao", "COM9"}, {"id_parametro_balanca_item", 4.0}, {"balancaComunicacao", ""},
                                          {"balancaIP", ""}, {"balancaIpPorta", 0}, {"Balanca", "INDICADOR POSICIONAL TCP"}})},
            {"nenhum item padrão", {item("padrao = 0")}, 1, kEstacao, 0, padrao},
            {"item não padrão pedido pelo número",
             {QStringLiteral("INSERT INTO kelda_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta, "
                             "comunicacao, detectar_porta_serial) VALUES (3, 1, 0, 'com8', 'S', 1)")},
             1, kEstacao, 3,
             com(demo(), {{"PortaComunicacao", "COM8"}, {"id_parametro_balanca_item", 3.0}, {"balancaComunicacao", "S"}, {"balancaIP", ""},
                          {"balancaIpPorta", 0}, {"detectar_porta_serial", 1}})},
            paridade("par", ppPar),
            paridade("Par", ppPar),
            paridade("ímpar", ppImpar),
            paridade("IMPAR", ppEspaco),
            paridade("marca", ppMarca),
            paridade("nenhum", ppNenhum),
            paridade("espaço", ppEspaco),
            paridade("", ppEspaco),
            fluxo("hardware", cfHardware),
            fluxo("Software", cfSoftware),
            fluxo("XON/XOFF", cfNenhum),
            fluxo("", cfNenhum),
            {"linhas só do cabeçalho",
             {cabecalho("paridade_leitor = 'Ímpar', controle_fluxo_leitor = 'software', paridade_leitor_2 = 'par', "
                        "controle_fluxo_leitor_2 = 'HARDWARE', paridade_leitor_ph = 'nenhum', controle_fluxo_leitor_ph = 'hardware', "
                        "equip_clas_paridade = 'MARCA', equip_clas_controle_fluxo = 'Software'")},
             1, kEstacao, 0,
             com(demo(), {{"ParidadeLeitor", int(ppImpar)}, {"ControleFluxoLeitor", int(cfSoftware)}, {"ParidadeLeitor2", int(ppPar)},
                          {"ControleFluxoLeitor2", int(cfHardware)}, {"ParidadeLeitorPH", int(ppNenhum)}, {"ControleFluxoLeitorPH", int(cfHardware)},
                          {"EquipClasParidade", int(ppMarca)}, {"EquipClasControleFluxo", int(cfSoftware)}})},
            {"caracteres de estabilidade longos", {item("caracter_estab = 'EST', caracter_zerada = 'OSC'")}, 1, kEstacao, 0,
             com(demo(), {{"CaracterEstab", "E"}, {"CaracterOsc", "O"}})},
            {"marcas, números e maiúsculas",
             {item("armazena_buffer = 2, bits_parada = 1.5, variacao_verificacao_peso = 2.7, tamanho_buffer = 12, "
                   "comando_leitura_balanca = 5, protocolo_captura_peso = 2, intervalo_peso = 250, mascara_string_peso = 'xx9'"),
              cabecalho("usa_spool_impressao_etiqueta = 1, equip_clas_confirmacao_auto = 1, equip_clas_bits_parada = 1.5, tipo_leitor = 'l', "
                        "porta_leitor_ph = 'com7', equip_clas_porta = 'com8', equip_clas_inicio_lombo = 10, equip_clas_tamanho_pcm = 4, "
                        "trocar_prod_balanca_zerada = 1, porta_impressora_1 = 'lpt1', terminal_sem_porta_serial = 1, terminal_dif = 1, "
                        "utiliza_rfid = 1, ativa_leitor_2 = 1, utiliza_leitor_ph = 1, string_inicio_leitor_ph = 'A', bits_segundos_leitor_ph = 1200")},
             1, kEstacao, 0,
             com(demo(), {{"ArmazenaBuffer", false}, {"BitsParada", 1.5}, {"VariacaoVerificacaoPeso", 2.0}, {"TamanhoBuffer", 12},
                          {"ComandoLeituraPrix", 5}, {"protocoloBalancaPrix", 2}, {"protocoloCapturaPeso", 2}, {"IntervaloPeso", 250},
                          {"MascaraStringPeso", "xx9"}, {"UsaSpoolImpressaoEtiqueta", true}, {"EquipClasConfirmacaoAuto", true},
                          {"EquipClasBitsParada", 1.0}, {"TipoLeitor", "l"}, {"PortaComunicacaoLeitorPH", "COM7"},
                          {"EquipClasPortaComunicacao", "COM8"}, {"PosicaoInicialLombo", 10}, {"TamanhoCarneMagra", 4},
                          {"trocarProdBalancaZerada", 1}, {"portaImpressora1", "lpt1"}, {"TerminalSemPortaSerial", 1}, {"terminalDIF", 1},
                          {"utilizaRFID", 1}, {"AtivaLeitor2", 1}, {"TerminalPossuiLeitorPH", 1}, {"StringInicioLeitorPH", "A"},
                          {"BitsSegundosLeitorPH", 1200}})},
            {"marca de um liga", {item("armazena_buffer = 1")}, 1, kEstacao, 0, com(demo(), {{"ArmazenaBuffer", true}})},
            // The TCP port is kept whole, never wrapped into 16 bits: the opening refuses what is out of range.
            {"porta TCP acima de 32767", {item("ip_porta = 40001")}, 1, kEstacao, 0, com(demo(), {{"balancaIpPorta", 40001}})},
            {"porta TCP acima de 65535", {item("ip_porta = 70000")}, 1, kEstacao, 0, com(demo(), {{"balancaIpPorta", 70000}})},
        };

        // Each engine gets the full list, so a difference between the SQL dialects shows up as a
        // failure named after the engine.
        for (TestPlant::Engine e : TestPlant::engines()) {
            for (const Caso &c : casos) {
                QTest::addRow("%s: %s", TestPlant::engineName(e), c.nome)
                    << int(e) << c.preparo << c.empresa << c.estacao << c.item << c.esperado;
            }
        }
    }

    void carrega()
    {
        QFETCH(int, engine);
        QFETCH(QStringList, preparo);
        QFETCH(int, empresa);
        QFETCH(QString, estacao);
        QFETCH(int, item);
        QFETCH(QVariantMap, esperado);

        // A new plant for each row keeps one case's updates out of the next. It is declared before
        // the data module, so it is destroyed after it and the connection outlives its user.
        TestPlant plant{TestPlant::Engine(engine)};
        QVERIFY(plant.isAvailable());
        // The order matters: a header has to be there before the item that refers to it.
        for (const QString &sql : std::as_const(preparo))
            plant.exec(sql);
        TDataModule_Library dm;
        // The load call takes no connection as an argument, so the module must exist and be
        // attached before it.
        dm.Database1->attach(plant.connection());

        // Only the demo's placeholder text is swapped for the real name; names such as OUTRA and
        // NINGUEM go to the loader as they are.
        const QVariantMap lido = mapa(CarregaParametrizacaoPeriferico(empresa, estacao == kEstacao ? plant.station() : estacao, item));
        // 94 is the number of lines in mapa. A key inserted twice would overwrite the first and
        // lower the count.
        QCOMPARE(lido.size(), 94);
        // Walks the expected map, not the loaded one: a field absent from the case is not
        // compared. The case for OUTRA, for example, checks four fields.
        for (auto it = esperado.begin(); it != esperado.end(); ++it) {
            // Catches a misspelt key in a case, which would otherwise be compared with an invalid
            // QVariant and give a misleading message.
            QVERIFY2(lido.contains(it.key()), qPrintable(it.key()));
            // Stops at the first difference in key order and reports the field with both values,
            // which a comparison of whole maps would not show.
            if (lido.value(it.key()) != it.value())
                QFAIL(qPrintable(QStringLiteral("%1: lido %2, esperado %3").arg(it.key(), lido.value(it.key()).toString(), it.value().toString())));
        }
    }

    // An error in the query must reach the caller as an exception. If it came back as a default
    // record, it could not be told from a station that has no row.
    void consultaFalhaChegaAoChamador()
    {
        TestPlant plant;
        // The settings query reads the scale model from this table, so dropping it makes the query
        // itself fail while the connection stays open.
        plant.ownerExec(QStringLiteral("DROP TABLE kelda_pcp.balanca"));
        TDataModule_Library dm;
        dm.Database1->attach(plant.connection());
        // Any type derived from std::exception passes; the test does not depend on the database
        // layer's own error class.
        QVERIFY_THROWS_EXCEPTION(std::exception, CarregaParametrizacaoPeriferico(1, plant.station(), 0));
    }
};

PERIPHERALS_TEST(ParametrizacaoTest);

#include "tst_Parametrizacao.moc"
