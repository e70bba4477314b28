#include "ParametrizacaoEstacao.h"

#include "Database.h"
#include "Query.h"

namespace {

// ---------------------------------------------------------------------------------------------------
// Settings query
// ---------------------------------------------------------------------------------------------------

// Columns whose item value wins over the header's.
const char *const kItemOuCabecalho[] = {
    "ARMAZENA_BUFFER", "BITS_DADOS", "BITS_PARADA", "BITS_SEGUNDOS", "CARACTER_ESTAB", "CARACTER_ZERADA",
    "CASAS_DECIMAIS_ARREDONDA_PESO", "CONTROLE_FLUXO", "FIM_STRING", "INICIO_STRING", "INTERVALO_PESO",
    "MASCARA_STRING_PESO", "NUMERO_DECIMAIS", "PARIDADE", "PORTA", "POSICOES_ESTAB", "POSICOES_PESO",
    "QUANTIDADE_VERIFICACAO_PESO", "SLEEP", "TAMANHO_STRING", "UTILIZA_ESTABILIZACAO_BALANCA",
    "VARIACAO_VERIFICACAO_PESO",
};

// Columns the scale model supplies when the item leaves them empty.
const char *const kItemOuModelo[] = {"FORMA_ENVIO_PESO", "POSICAO_INICIO_SEQ_PESAGEM", "TAMANHO_SEQ_PESAGEM"};

// Columns of the header alone: readers, printers, classification instrument, switches.
const char *const kCabecalho[] = {
    "UTILIZA_ESTABILIZACAO_BALANCAO",
    "PORTA_LEITOR", "TIPO_LEITOR", "STRING_INICIO_LEITOR", "STRING_FIM_LEITOR", "BITS_SEGUNDOS_LEITOR",
    "BITS_DADOS_LEITOR", "BITS_PARADA_LEITOR", "PARIDADE_LEITOR", "CONTROLE_FLUXO_LEITOR",
    "ENVIAR_FEEDBACK_LEITOR_SERIAL",
    "PORTA_LEITOR_2", "TIPO_LEITOR_2", "STRING_INICIO_LEITOR_2", "STRING_FIM_LEITOR_2", "BITS_SEGUNDOS_LEITOR_2",
    "BITS_DADOS_LEITOR_2", "BITS_PARADA_LEITOR_2", "PARIDADE_LEITOR_2", "CONTROLE_FLUXO_LEITOR_2",
    "ENV_FEEDBACK_LEITOR_SERIAL_2",
    "PORTA_LEITOR_PH", "TIPO_LEITOR_PH", "BITS_SEGUNDOS_LEITOR_PH", "BITS_DADOS_LEITOR_PH", "BITS_PARADA_LEITOR_PH",
    "PARIDADE_LEITOR_PH", "CONTROLE_FLUXO_LEITOR_PH", "STRING_INICIO_LEITOR_PH", "STRING_FIM_LEITOR_PH",
    "TAMANHO_MEDICAO_PH", "POSICAO_INICIO_MEDICAO_PH", "NUMERO_DECIMAIS_MEDICAO_PH",
    "UTILIZA_LEITOR_PH", "TAMANHO_STRING_LEITOR_PH", "TAMANHO_STRING_LEITOR_2", "ATIVA_LEITOR_2",
    "USA_SPOOL_IMPRESSAO_ETIQUETA", "TERMINAL_SEM_PORTA_SERIAL", "UTILIZA_RFID",
    "EQUIP_CLAS_UTILIZA", "EQUIP_CLAS_CONFIRMACAO_AUTO", "EQUIP_CLAS_CARC_INI_STR", "EQUIP_CLAS_CARC_FIM_STR",
    "EQUIP_CLAS_PORTA", "EQUIP_CLAS_BITS_SEGUNDOS", "EQUIP_CLAS_BITS_DADOS", "EQUIP_CLAS_BITS_PARADA",
    "EQUIP_CLAS_PARIDADE", "EQUIP_CLAS_CONTROLE_FLUXO", "EQUIP_CLAS_INICIO_TOUCINHO", "EQUIP_CLAS_TAMANHO_TOUCINHO",
    "EQUIP_CLAS_INICIO_LOMBO", "EQUIP_CLAS_TAMANHO_LOMBO", "EQUIP_CLAS_INICIO_PCM", "EQUIP_CLAS_TAMANHO_PCM",
    "TROCAR_PROD_BALANCA_ZERADA", "PORTA_IMPRESSORA_1", "PORTA_IMPRESSORA_2", "TERMINAL_DIF", "ID_PARAMETRO_BALANCA",
};

void montaConsultaParametrizacao(Query &q, bool comItem)
{
    q.addLine(QStringLiteral("SELECT /*ROTINASBALANCA*/"));
    for (const char *c : kItemOuCabecalho)
        q.addLine(QStringLiteral("  COALESCE(PBI.%1, P.%1) %1,").arg(QLatin1String(c)));
    q.addLine(QStringLiteral("  COALESCE(B.NOME_MODELO_BALANCA, P.BALANCA) NOME_MODELO_BALANCA,"));
    q.addLine(QStringLiteral("  COALESCE(B.ROTINA, 'G') ROTINA,"));
    for (const char *c : kItemOuModelo)
        q.addLine(QStringLiteral("  COALESCE(PBI.%1, B.%1) %1,").arg(QLatin1String(c)));
    q.addLine(QStringLiteral("  COALESCE(PBI.TAMANHO_BUFFER, 0) TAMANHO_BUFFER,"));
    q.addLine(QStringLiteral("  PBI.COMANDO_LEITURA_BALANCA, PBI.PROTOCOLO_CAPTURA_PESO, PBI.COMUNICACAO,"));
    q.addLine(QStringLiteral("  PBI.ID_PARAMETRO_BALANCA_ITEM, PBI.DETECTAR_PORTA_SERIAL, PBI.IP, PBI.IP_PORTA,"));
    QStringList cabecalho;
    for (const char *c : kCabecalho)
        cabecalho.append(QStringLiteral("P.") + QLatin1String(c));
    q.addLine(QStringLiteral("  ") + cabecalho.join(QStringLiteral(", ")));
    q.addLine(QStringLiteral("FROM KELDA_PCP.PARAMETRO_BALANCA P"));
    q.addLine(QStringLiteral("LEFT JOIN KELDA_PCP.PARAMETRO_BALANCA_ITEM PBI ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA"));
    q.addLine(QStringLiteral("LEFT JOIN KELDA_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA"));
    q.addLine(QStringLiteral("WHERE P.ESTACAO = :NOME_ESTACAO"));
    q.addLine(QStringLiteral("  AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    if (comItem) {
        q.addLine(QStringLiteral("  AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA"));
    } else {
        // The station's default item, or the header alone when it has no item at all.
        q.addLine(QStringLiteral("  AND COALESCE(PBI.PADRAO, 1) = 1"));
        q.addLine(QStringLiteral("  AND :ITEM_BALANCA = :ITEM_BALANCA"));
    }
}

TParidadePeriferico paridade(const Field &f)
{
    const QString s = f.asString().toUpper();
    if (s == QLatin1String("NENHUM"))
        return ppNenhum;
    if (s == QLatin1String("PAR"))
        return ppPar;
    if (s == QStringLiteral("ÍMPAR"))
        return ppImpar;
    if (s == QLatin1String("MARCA"))
        return ppMarca;
    return ppEspaco;
}

TControleFluxo controleFluxo(const Field &f)
{
    const QString s = f.asString().toUpper();
    if (s == QLatin1String("HARDWARE"))
        return cfHardware;
    if (s == QLatin1String("SOFTWARE"))
        return cfSoftware;
    return cfNenhum;
}

// One line a field of the settings record, in the record's order: long, but read as the table is.
void preenche(TParametrizacaoPeriferico &p, const Query &q)
{
    auto texto = [&](const char *c) { return q.fieldByName(QLatin1String(c)).asString(); };
    auto maiusculo = [&](const char *c) { return texto(c).toUpper(); };
    auto inteiro = [&](const char *c) { return qint32(q.fieldByName(QLatin1String(c)).asInteger()); };
    auto curto = [&](const char *c) { return qint16(q.fieldByName(QLatin1String(c)).asInteger()); };
    auto real = [&](const char *c) { return q.fieldByName(QLatin1String(c)).asFloat(); };
    auto sim = [&](const char *c) { return q.fieldByName(QLatin1String(c)).asInteger() == 1; };
    auto par = [&](const char *c) { return paridade(q.fieldByName(QLatin1String(c))); };
    auto fluxo = [&](const char *c) { return controleFluxo(q.fieldByName(QLatin1String(c))); };

    p.Parametrizado = true;
    p.ArmazenaBuffer = sim("ARMAZENA_BUFFER");
    p.Balanca = maiusculo("NOME_MODELO_BALANCA");
    p.TipoRotinaBalanca = maiusculo("ROTINA");
    p.PortaComunicacao = maiusculo("PORTA");
    p.TempoEspera = inteiro("SLEEP");
    p.CaracterEstab = texto("CARACTER_ESTAB").left(1);
    p.CaracterOsc = texto("CARACTER_ZERADA").left(1);
    p.MascaraStringPeso = texto("MASCARA_STRING_PESO");
    p.UtilizaEstabilizacaoBalanca = inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    p.UtilizaEstabilizacaoBalancao = inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    p.TamanhoBuffer = inteiro("TAMANHO_BUFFER");
    p.TamanhoString = inteiro("TAMANHO_STRING");
    p.NumeroDecimais = inteiro("NUMERO_DECIMAIS");
    p.CaracterInicio = inteiro("INICIO_STRING");
    p.CaracterFim = inteiro("FIM_STRING");
    p.PosicoesInicioPeso = inteiro("POSICOES_PESO");
    p.PosicoesInicioEstab = inteiro("POSICOES_ESTAB");
    p.QuantidadeVerificacaoPeso = inteiro("QUANTIDADE_VERIFICACAO_PESO");
    p.VariacaoVerificacaoPeso = double(q.fieldByName(QStringLiteral("VARIACAO_VERIFICACAO_PESO")).asInteger());
    p.BitsSegundos = inteiro("BITS_SEGUNDOS");
    p.BitsDados = inteiro("BITS_DADOS");
    p.BitsParada = real("BITS_PARADA");
    p.Paridade = par("PARIDADE");
    p.ControleFluxo = fluxo("CONTROLE_FLUXO");
    p.IntervaloPeso = inteiro("INTERVALO_PESO");

    p.PortaComunicacaoLeitor = maiusculo("PORTA_LEITOR");
    p.TipoLeitor = texto("TIPO_LEITOR");
    p.StringInicioLeitor = texto("STRING_INICIO_LEITOR");
    p.StringFimLeitor = texto("STRING_FIM_LEITOR");
    p.BitsSegundosLeitor = inteiro("BITS_SEGUNDOS_LEITOR");
    p.BitsDadosLeitor = inteiro("BITS_DADOS_LEITOR");
    p.BitsParadaLeitor = real("BITS_PARADA_LEITOR");
    p.ParidadeLeitor = par("PARIDADE_LEITOR");
    p.ControleFluxoLeitor = fluxo("CONTROLE_FLUXO_LEITOR");
    p.EnviarFeedBackLeitorSerial = inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");

    p.FormaEnvioPeso = inteiro("FORMA_ENVIO_PESO");
    p.PosicaoInicioIndicadorPesagem = inteiro("POSICAO_INICIO_SEQ_PESAGEM");
    p.TamanhoIndicadorPesagem = inteiro("TAMANHO_SEQ_PESAGEM");

    p.AtivaLeitor2 = inteiro("ATIVA_LEITOR_2");
    p.PortaComunicacaoLeitor2 = maiusculo("PORTA_LEITOR_2");
    p.TipoLeitor2 = texto("TIPO_LEITOR_2");
    p.StringInicioLeitor2 = texto("STRING_INICIO_LEITOR_2");
    p.StringFimLeitor2 = texto("STRING_FIM_LEITOR_2");
    p.BitsSegundosLeitor2 = inteiro("BITS_SEGUNDOS_LEITOR_2");
    p.BitsDadosLeitor2 = inteiro("BITS_DADOS_LEITOR_2");
    p.BitsParadaLeitor2 = real("BITS_PARADA_LEITOR_2");
    p.ParidadeLeitor2 = par("PARIDADE_LEITOR_2");
    p.ControleFluxoLeitor2 = fluxo("CONTROLE_FLUXO_LEITOR_2");
    p.EnviarFeedBackLeitorSerial2 = inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");

    p.PortaComunicacaoLeitorPH = maiusculo("PORTA_LEITOR_PH");
    p.TipoLeitorPH = texto("TIPO_LEITOR_PH");
    p.BitsSegundosLeitorPH = inteiro("BITS_SEGUNDOS_LEITOR_PH");
    p.BitsDadosLeitorPH = inteiro("BITS_DADOS_LEITOR_PH");
    p.BitsParadaLeitorPH = real("BITS_PARADA_LEITOR_PH");
    p.ParidadeLeitorPH = par("PARIDADE_LEITOR_PH");
    p.ControleFluxoLeitorPH = fluxo("CONTROLE_FLUXO_LEITOR_PH");
    p.TerminalPossuiLeitorPH = inteiro("UTILIZA_LEITOR_PH");
    p.StringInicioLeitorPH = texto("STRING_INICIO_LEITOR_PH");
    p.StringFimLeitorPH = texto("STRING_FIM_LEITOR_PH");
    p.TamanhoMedicaoPH = inteiro("TAMANHO_MEDICAO_PH");
    p.PosicaoInicioMedicaoPH = inteiro("POSICAO_INICIO_MEDICAO_PH");
    p.NumeroDecimaisMedicaoPH = inteiro("NUMERO_DECIMAIS_MEDICAO_PH");

    p.UsaSpoolImpressaoEtiqueta = sim("USA_SPOOL_IMPRESSAO_ETIQUETA");
    p.TerminalSemPortaSerial = inteiro("TERMINAL_SEM_PORTA_SERIAL");
    p.utilizaRFID = inteiro("UTILIZA_RFID");

    p.EquipClasConfirmacaoAuto = sim("EQUIP_CLAS_CONFIRMACAO_AUTO");
    p.EquipClasCarcIniStr = texto("EQUIP_CLAS_CARC_INI_STR");
    p.EquipClasCarcFimStr = texto("EQUIP_CLAS_CARC_FIM_STR");
    p.EquipClasPortaComunicacao = maiusculo("EQUIP_CLAS_PORTA");
    p.EquipClasBitsSegundos = inteiro("EQUIP_CLAS_BITS_SEGUNDOS");
    p.EquipClasBitsDados = inteiro("EQUIP_CLAS_BITS_DADOS");
    p.EquipClasBitsParada = double(q.fieldByName(QStringLiteral("EQUIP_CLAS_BITS_PARADA")).asInteger());
    p.EquipClasParidade = par("EQUIP_CLAS_PARIDADE");
    p.EquipClasControleFluxo = fluxo("EQUIP_CLAS_CONTROLE_FLUXO");
    p.PosicaoInicialToucinho = curto("EQUIP_CLAS_INICIO_TOUCINHO");
    p.TamanhoToucinho = curto("EQUIP_CLAS_TAMANHO_TOUCINHO");
    p.PosicaoInicialLombo = curto("EQUIP_CLAS_INICIO_LOMBO");
    p.TamanhoLombo = curto("EQUIP_CLAS_TAMANHO_LOMBO");
    p.PosicaoCarneMagra = curto("EQUIP_CLAS_INICIO_PCM");
    p.TamanhoCarneMagra = curto("EQUIP_CLAS_TAMANHO_PCM");

    p.ComandoLeituraPrix = curto("COMANDO_LEITURA_BALANCA");
    p.protocoloBalancaPrix = curto("PROTOCOLO_CAPTURA_PESO");
    p.trocarProdBalancaZerada = curto("TROCAR_PROD_BALANCA_ZERADA");
    p.protocoloCapturaPeso = curto("PROTOCOLO_CAPTURA_PESO");
    p.portaImpressora1 = texto("PORTA_IMPRESSORA_1");
    p.portaImpressora2 = texto("PORTA_IMPRESSORA_2");

    p.balancaComunicacao = texto("COMUNICACAO");
    p.balancaIP = texto("IP");
    p.balancaIpPorta = inteiro("IP_PORTA");
    p.terminalDIF = curto("TERMINAL_DIF");
    p.detectar_porta_serial = curto("DETECTAR_PORTA_SERIAL");
    p.id_parametro_balanca_item = real("ID_PARAMETRO_BALANCA_ITEM");
    p.id_parametro_balanca = real("ID_PARAMETRO_BALANCA");
}


} // namespace

TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int codigoEmpresa, const QString &nomeEstacao, int itemBalanca)
{
    TParametrizacaoPeriferico p;
    Query q;
    montaConsultaParametrizacao(q, itemBalanca != 0);
    q.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(nomeEstacao);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
    q.paramByName(QStringLiteral("ITEM_BALANCA")).setAsInteger(itemBalanca);
    q.open();
    if (q.isEmpty())
        return p;
    preenche(p, q);
    return p;
}

void GravaPortaSerialBalanca(TParametrizacaoPeriferico parametro, const QString &nomePorta)
{
    if (nomePorta.trimmed().isEmpty())
        return;
    Query q(QStringLiteral("data_base"));
    q.addLine(QStringLiteral("SELECT pkg_parametro_balanca_item_setar_porta_serial_balanca("));
    q.addLine(QStringLiteral("  :p_id_parametro_balanca_item, :p_porta) FROM dual"));
    q.paramByName(QStringLiteral("p_id_parametro_balanca_item")).setAsFloat(parametro.id_parametro_balanca_item.toDouble());
    q.paramByName(QStringLiteral("p_porta")).setAsString(nomePorta);
    Transaction bloco(q.database());
    q.execSql();
    bloco.commit();
}
