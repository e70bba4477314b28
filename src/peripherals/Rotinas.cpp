#include "Rotinas.h"

#include "Database.h"
#include "DeviceLog.h"
#include "DeviceMap.h"
#include "PacketFramer.h"
#include "PortIni.h"
#include "Query.h"

#include <QDir>
#include <QEventLoop>
#include <QSerialPort>
#include <QSettings>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QFileInfo>
#include <QMutex>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

namespace {

QString kAdvertencia() { return QCoreApplication::translate("Rotinas", ".:: Advertência ::."); }
QString kAviso() { return QCoreApplication::translate("Rotinas", "Aviso"); }
const QString kArquivoPortas = QStringLiteral("PORT.INI");
const char *const kPropriedadePorta = "Port";
const char *const kPropriedadeHost = "Host";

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

// ---------------------------------------------------------------------------------------------------
// Serial settings
// ---------------------------------------------------------------------------------------------------

const QList<qint32> kVelocidadesBalanca = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
const QList<qint32> kVelocidadesLeitor = {2400, 4800, 9600, 14400, 19200, 38400};

void aplicaLinha(QSerialPort *porta, qint32 velocidade, const QList<qint32> &velocidades, qint32 bitsDados, double bitsParada,
                 TParidadePeriferico par, TControleFluxo fluxo)
{
    if (velocidades.contains(velocidade))
        porta->setBaudRate(velocidade);
    if (bitsDados >= 5 && bitsDados <= 8)
        porta->setDataBits(QSerialPort::DataBits(bitsDados));
    if (bitsParada == 1)
        porta->setStopBits(QSerialPort::OneStop);
    else if (bitsParada == 1.5)
        porta->setStopBits(QSerialPort::OneAndHalfStop);
    else
        porta->setStopBits(QSerialPort::TwoStop);
    switch (par) {
    case ppNenhum: porta->setParity(QSerialPort::NoParity); break;
    case ppPar: porta->setParity(QSerialPort::EvenParity); break;
    case ppImpar: porta->setParity(QSerialPort::OddParity); break;
    case ppMarca: porta->setParity(QSerialPort::MarkParity); break;
    case ppEspaco: porta->setParity(QSerialPort::SpaceParity); break;
    }
    switch (fluxo) {
    case cfNenhum: porta->setFlowControl(QSerialPort::NoFlowControl); break;
    case cfHardware: porta->setFlowControl(QSerialPort::HardwareControl); break;
    case cfSoftware: porta->setFlowControl(QSerialPort::SoftwareControl); break;
    }
}

// Empty when the file belongs in the temporary folder and the station has none of its own.
QString arquivoPortas(const QString &pasta, const QString &arquivo)
{
    const QString base = pasta.trimmed().isEmpty() ? PastaTemporaria() : pasta;
    return base.isEmpty() ? QString() : QDir(base).filePath(arquivo);
}

QString textoParidade(QSerialPort::Parity p)
{
    switch (p) {
    case QSerialPort::EvenParity: return QStringLiteral("Even");
    case QSerialPort::OddParity: return QStringLiteral("Odd");
    case QSerialPort::MarkParity: return QStringLiteral("Mark");
    case QSerialPort::SpaceParity: return QStringLiteral("Space");
    default: return QStringLiteral("None");
    }
}

QString textoBitsParada(QSerialPort::StopBits s)
{
    switch (s) {
    case QSerialPort::OneAndHalfStop: return QStringLiteral("1.5");
    case QSerialPort::TwoStop: return QStringLiteral("2");
    default: return QStringLiteral("1");
    }
}

QString textoFluxo(QSerialPort::FlowControl f)
{
    switch (f) {
    case QSerialPort::HardwareControl: return QStringLiteral("Hardware");
    case QSerialPort::SoftwareControl: return QStringLiteral("Software");
    default: return QStringLiteral("None");
    }
}

// ---------------------------------------------------------------------------------------------------
// Warnings
// ---------------------------------------------------------------------------------------------------

void informa(AvisoDispositivo *aviso, AvisoDispositivo::Tipo tipo, const QString &texto)
{
    if (aviso)
        *aviso = AvisoDispositivo{tipo, texto};
}

QString textoPortaInexistente(const QString &porta)
{
    return QCoreApplication::translate("Rotinas", "Porta de Comunicação parametrizada \"") + porta + QCoreApplication::translate("Rotinas", "\" não existe ou está indisponível.");
}

void avisaDispositivoDesconhecido(AvisoDispositivo *aviso)
{
    informa(aviso, AvisoDispositivo::DispositivoDesconhecido,
            QCoreApplication::translate("Rotinas", "Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"));
}

// The port settings file may point the station at any device: it is taken only when it is a plain file
// of the station's own user that nobody else may write. A missing file is fine (nothing to read).
bool arquivoPortasConfiavel(const QString &caminho, AvisoDispositivo *aviso)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return true;
    const bool proprio = S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    const bool soDoDono = (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (proprio && soDoDono)
        return true;
    informa(aviso, AvisoDispositivo::ArquivoPortasRecusado,
            QCoreApplication::translate("Rotinas", "O arquivo de configuração de portas \"") + QDir::toNativeSeparators(caminho)
                + QCoreApplication::translate("Rotinas", "\" foi ignorado: ele pertence a outro usuário ou pode ser alterado por outros usuários."));
    return false;
}

// Waits with the event loop running, so the TCP client's own events are handled meanwhile.
void esperaProcessando(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool abreSerial(QSerialPort *porta)
{
    if (!porta->open(QIODevice::ReadWrite))
        return false;
    porta->clear(QSerialPort::AllDirections);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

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

QString AvisoDispositivo::titulo() const
{
    return tipo == BalancaNaoLocalizada ? kAviso() : kAdvertencia();
}

namespace {

// A folder of the station's own user that nobody else may enter; false when it is not (another user's,
// a link, not a folder) and cannot be made so.
bool pastaPrivada(const QString &pasta)
{
    if (!QDir().mkpath(pasta))
        return false;
    struct stat st {};
    const QByteArray nativo = QFile::encodeName(pasta);
    if (::lstat(nativo.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(nativo.constData(), 0700) == 0;
}

// The last resort when every usual folder is someone else's: one made now under a name nobody can
// foresee (mkdtemp makes it the user's alone), kept for the rest of the process. Empty when even that
// cannot be made: the station then has no temporary folder rather than one others may enter.
QString pastaUnica()
{
    static QMutex mutex;
    static QString feita;
    const QMutexLocker trava(&mutex);
    if (!feita.isEmpty() && pastaPrivada(feita))
        return feita;
    QByteArray modelo = QFile::encodeName(QStringLiteral("/tmp/KELDA-%1-XXXXXX").arg(::geteuid()));
    feita = ::mkdtemp(modelo.data()) ? QFile::decodeName(modelo) : QString();
    return feita;
}

} // namespace

QString PastaTemporaria()
{
    QString base = QDir::tempPath();
    if (base.isEmpty())
        base = QStringLiteral("/tmp");
    // The temporary folder is shared by every user of the machine: a TORVALEN left there by someone else
    // is not used; the station's user gets a folder of its own beside it.
    QString pasta = QDir(base).filePath(QStringLiteral("TORVALEN"));
    if (!pastaPrivada(pasta))
        pasta = QDir(base).filePath(QStringLiteral("TORVALEN-") + QString::number(::geteuid()));
    if (!pastaPrivada(pasta))
        pasta = QStringLiteral("/tmp/KELDA-") + QString::number(::geteuid());
    if (!pastaPrivada(pasta))
        pasta = pastaUnica();
    return pasta.isEmpty() ? QString() : pasta + QLatin1Char('/');
}

QString PortaComponente(const QSerialPort *componente)
{
    const QVariant nome = componente->property(kPropriedadePorta);
    if (nome.isValid())
        return nome.toString();
    return componente->portName();
}

void DefinePortaComponente(QSerialPort *componente, const QString &nomePorta)
{
    componente->setProperty(kPropriedadePorta, nomePorta);
    componente->setPortName(DeviceMap::devicePath(nomePorta));
}

QString HostCliente(const QTcpSocket *cliente)
{
    const QVariant host = cliente->property(kPropriedadeHost);
    return host.isValid() ? host.toString() : cliente->peerName();
}

int PortaCliente(const QTcpSocket *cliente)
{
    const QVariant porta = cliente->property(kPropriedadePorta);
    return porta.isValid() ? porta.toInt() : int(cliente->peerPort());
}

void DefineEnderecoCliente(QTcpSocket *cliente, const QString &host, int porta)
{
    cliente->setProperty(kPropriedadeHost, host);
    cliente->setProperty(kPropriedadePorta, porta);
}

bool PortaSerialExiste(const QString &nomePorta)
{
    const QString caminho = DeviceMap::devicePath(nomePorta);
    if (caminho.isEmpty())
        return false;
    // The same exclusive open the port components make: a device held by any of them (lock file) or
    // opened exclusively by another program is busy, and busy counts as absent.
    QSerialPort sonda;
    sonda.setPortName(caminho);
    if (!sonda.open(QIODevice::ReadWrite))
        return false;
    sonda.close();
    return true;
}

namespace {

bool abreBalancaSerial(QSerialPort *porta, const TParametrizacaoPeriferico &parametro, AvisoDispositivo *aviso)
{
    try {
        if (parametro.Parametrizado) {
            DefinePortaComponente(porta, parametro.PortaComunicacao);
            aplicaLinha(porta, parametro.BitsSegundos, kVelocidadesBalanca, parametro.BitsDados, parametro.BitsParada,
                        parametro.Paridade, parametro.ControleFluxo);
        } else {
            LeConfiguracaoPorta(porta, QString(), kArquivoPortas, aviso);
        }
        if (parametro.PortaComunicacao.isEmpty())
            return false;
        if (PortaSerialExiste(parametro.PortaComunicacao))
            return abreSerial(porta);
        informa(aviso, AvisoDispositivo::PortaIndisponivel, textoPortaInexistente(parametro.PortaComunicacao));
    } catch (...) {
        qCWarning(lcScale).noquote() << "scale port not opened:" << caughtReason();
    }
    return false;
}

void abreBalancaRede(QTcpSocket *cliente, const TParametrizacaoPeriferico &parametro, AvisoDispositivo *aviso)
{
    cliente->abort();
    QThread::msleep(250);
    DefineEnderecoCliente(cliente, parametro.balancaIP, parametro.balancaIpPorta);
    auto falha = [&](const QString &erro) {
        informa(aviso, AvisoDispositivo::FalhaAberturaRede,
                QCoreApplication::translate("Rotinas", "Não foi possível abrir a porta de comunicação \"") + parametro.balancaIP + QLatin1Char(':')
                    + QString::number(parametro.balancaIpPorta) + QLatin1Char('\r') + erro);
    };
    // A port outside the TCP range is refused as it stands, never wrapped round to another port.
    if (parametro.balancaIpPorta < 1 || parametro.balancaIpPorta > 65535) {
        falha(QCoreApplication::translate("Rotinas", "Porta TCP fora do intervalo de 1 a 65535."));
        return;
    }
    cliente->connectToHost(parametro.balancaIP, quint16(parametro.balancaIpPorta));
    // A connection that fails at once (a socket that cannot even be created) is reported here; one that
    // fails later leaves the client inactive for VerificaConexaoBalancaIP.
    if (cliente->state() == QAbstractSocket::UnconnectedState && cliente->error() != QAbstractSocket::UnknownSocketError)
        falha(cliente->errorString());
}

} // namespace

bool AbrePortaBalanca(QObject *componente, TParametrizacaoPeriferico parametro, AvisoDispositivo *aviso)
{
    PastaTemporaria();
    FechaPorta(componente);
    if (auto *porta = qobject_cast<QSerialPort *>(componente))
        return abreBalancaSerial(porta, parametro, aviso);
    if (auto *cliente = qobject_cast<QTcpSocket *>(componente)) {
        abreBalancaRede(cliente, parametro, aviso);
        return false;
    }
    avisaDispositivoDesconhecido(aviso);
    return false;
}

bool AbrePortaLeitor(QObject *componente, PacketFramer *pacote, TParametrizacaoPeriferico parametro, AvisoDispositivo *aviso)
{
    PastaTemporaria();
    FechaPorta(componente);

    auto *porta = qobject_cast<QSerialPort *>(componente);
    if (!porta) {
        avisaDispositivoDesconhecido(aviso);
        return false;
    }

    QString portaLeitor;
    if (!parametro.Parametrizado) {
        if (!LeConfiguracaoPorta(porta, QString(), kArquivoPortas, aviso))
            return false;
        portaLeitor = PortaComponente(porta);
    } else {
        portaLeitor = parametro.PortaComunicacaoLeitor;
    }
    if (!PortaSerialExiste(portaLeitor)) {
        informa(aviso, AvisoDispositivo::PortaIndisponivel, textoPortaInexistente(portaLeitor));
        return false;
    }

    try {
        if (parametro.Parametrizado) {
            DefinePortaComponente(porta, portaLeitor);
            aplicaLinha(porta, parametro.BitsSegundosLeitor, kVelocidadesLeitor, parametro.BitsDadosLeitor,
                        parametro.BitsParadaLeitor, parametro.ParidadeLeitor, parametro.ControleFluxoLeitor);
        }
        if (!pacote)
            return false;
        pacote->setComPort(porta);
        pacote->setStartString(parametro.StringInicioLeitor);
        pacote->setStopString(parametro.StringFimLeitor);
        return abreSerial(porta);
    } catch (...) {
        qCWarning(lcReader).noquote() << "reader port not opened:" << caughtReason();
        return false;
    }
}

void FechaPorta(QObject *componente)
{
    if (auto *porta = qobject_cast<QSerialPort *>(componente)) {
        if (!porta->isOpen())
            return;
        try {
            GravaConfiguracaoPorta(porta, QString(), kArquivoPortas);
        } catch (...) {
            qCWarning(lcPorts).noquote() << "port settings not saved on close:" << caughtReason();
        }
        porta->clear(QSerialPort::AllDirections);
        porta->close();
        return;
    }
    if (auto *cliente = qobject_cast<QTcpSocket *>(componente)) {
        // Also a connection still under way: the scale is being closed either way.
        if (cliente->state() != QAbstractSocket::UnconnectedState)
            cliente->abort();
    }
}

bool GravaConfiguracaoPorta(QSerialPort *componente, const QString &pasta, const QString &arquivo, AvisoDispositivo *aviso)
{
    try {
        const QString caminho = arquivoPortas(pasta, arquivo);
        if (caminho.isEmpty() || !arquivoPortasConfiavel(caminho, aviso))
            return false;
        QSettings ini(caminho, QSettings::IniFormat);
        ini.beginGroup(componente->objectName());
        ini.setValue(QStringLiteral("Port"), PortaComponente(componente));
        const qint32 velocidade = componente->baudRate();
        if (kVelocidadesBalanca.contains(velocidade)) {
            ini.setValue(QStringLiteral("BaudRate"), QString::number(velocidade));
            ini.remove(QStringLiteral("CustomBaudRate"));
        } else {
            ini.setValue(QStringLiteral("BaudRate"), QStringLiteral("Custom"));
            ini.setValue(QStringLiteral("CustomBaudRate"), QString::number(velocidade));
        }
        ini.setValue(QStringLiteral("StopBits"), textoBitsParada(componente->stopBits()));
        ini.setValue(QStringLiteral("DataBits"), QString::number(int(componente->dataBits())));
        ini.setValue(QStringLiteral("Parity"), textoParidade(componente->parity()));
        ini.setValue(QStringLiteral("FlowControl"), textoFluxo(componente->flowControl()));
        ini.endGroup();
        ini.sync();
        return ini.status() == QSettings::NoError;
    } catch (...) {
        qCWarning(lcPorts).noquote() << "port settings not written:" << caughtReason();
        return false;
    }
}

bool LeConfiguracaoPorta(QSerialPort *componente, const QString &pasta, const QString &arquivo, AvisoDispositivo *aviso)
{
    const QString caminho = arquivoPortas(pasta, arquivo);
    if (caminho.isEmpty() || !arquivoPortasConfiavel(caminho, aviso))
        return false;
    QFile f(caminho);
    // A missing file leaves the component as it is.
    if (f.open(QIODevice::ReadOnly))
        LeConfiguracaoPortaTexto(componente, f.read(kTamanhoMaximoArquivoPortas));
    return true;
}

void LeConfiguracaoPortaTexto(QSerialPort *componente, const QByteArray &conteudo)
{
    const ConfiguracaoPortaIni c = LeConfiguracaoPortaIni(conteudo, componente->objectName());
    if (c.porta)
        DefinePortaComponente(componente, *c.porta);
    if (c.velocidade)
        componente->setBaudRate(*c.velocidade);
    if (c.bitsParada)
        componente->setStopBits(*c.bitsParada);
    if (c.bitsDados)
        componente->setDataBits(*c.bitsDados);
    if (c.paridade)
        componente->setParity(*c.paridade);
    if (c.fluxo)
        componente->setFlowControl(*c.fluxo);
}

bool VerificaConexaoBalancaIP(QTcpSocket *cliente, AvisoDispositivo *aviso)
{
    esperaProcessando(300);
    esperaProcessando(300);
    if (cliente->state() == QAbstractSocket::ConnectedState)
        return true;
    informa(aviso, AvisoDispositivo::RedeIndisponivel,
            textoPortaInexistente(HostCliente(cliente) + QLatin1Char(':') + QString::number(PortaCliente(cliente))));
    return false;
}

QString LePortaSerial(QSerialPort *componente, const QString &nomePorta)
{
    componente->close();
    DefinePortaComponente(componente, nomePorta);
    if (!componente->open(QIODevice::ReadWrite))
        return {};
    // The probe reads the device itself: a packet component attached to the port must not take the
    // bytes first.
    const QSignalBlocker semPacotes(componente);
    for (int i = 0; i < 31; ++i) {
        componente->waitForReadyRead(4);
        const QSerialPort::SerialPortError erro = componente->error();
        if (erro == QSerialPort::ReadError || erro == QSerialPort::ResourceError)
            return {};
        const QByteArray lido = componente->read(1024);
        if (!lido.isEmpty())
            return QString::fromLatin1(lido);
    }
    return {};
}

void DetectaPortaSerialBalanca(TParametrizacaoPeriferico parametro, QSerialPort *componente, AvisoDispositivo *aviso)
{
    if (parametro.detectar_porta_serial != 1)
        return;
    QString lido = LePortaSerial(componente, PortaComponente(componente));
    QString encontrada;
    for (int i = 1; lido.isEmpty() && i <= 20; ++i) {
        const QString nome = QStringLiteral("COM") + QString::number(i);
        lido = LePortaSerial(componente, nome);
        if (!lido.isEmpty())
            encontrada = nome;
    }
    if (lido.isEmpty()) {
        // No scale anywhere: the last probed port is not the scale's and is not kept open.
        componente->close();
        informa(aviso, AvisoDispositivo::BalancaNaoLocalizada,
                QCoreApplication::translate("Rotinas", "Atenção! Balança não localizada! Verifique se a Balança está ligada e "
                               "conectada na Estação de Trabalho!!"));
        return;
    }
    if (!encontrada.isEmpty() && encontrada != parametro.PortaComunicacao)
        GravaPortaSerialBalanca(parametro, encontrada);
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
