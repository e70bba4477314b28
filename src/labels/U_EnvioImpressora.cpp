/*
 * Sends label text, raw bytes or a print file either to the CUPS spooler or to a port opened
 * through SaidaPorta. The public functions work out a key for the target and run the private route
 * under it with ExecutaNaPorta, because the spooler routes share a process-wide current printer. A
 * print file goes through three steps in order: a free name is found, the lines are written to it
 * as a new file, and the send deletes it. Text sending reports failure by throwing ErroImpressao,
 * while the file routes gather messages in their result for the caller to show afterwards.
 */
#include "U_EnvioImpressora.h"

#include "LabelLog.h"
#include "ExceptionHook.h"
#include "Rotinas.h"
#include "SaidaPorta.h"
#include "SpoolerCups.h"
#include "U_MensagemPadrao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

// The operator sees the module's message; the technician finds the system's reason here.

namespace {

const QString kRawDocumento = QStringLiteral("Spooler Document Name");

QString falhaAbrir(const QString &porta)
{
    return QCoreApplication::translate("U_EnvioImpressora", "Problemas ao abrir a porta %1 da impressora !").arg(porta);
}

QString falhaConexao(const QString &porta)
{
    return QCoreApplication::translate("U_EnvioImpressora", "Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta);
}

QString codigoTecnico(quint32 codigo)
{
    return QCoreApplication::translate("U_EnvioImpressora", "\r\rCódigo Técnico do Erro => ") + QString::number(codigo);
}

// Blanks and control characters at both ends, as the label text's emptiness is judged.
QString aparaControles(const QString &texto)
{
    // Cuts everything up to and including U+0020, so control codes go as well as blanks: "\x02
    // A\r\n" gives "A". A no-break space (U+00A0) lies above that limit and counts as text.
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio) <= QLatin1Char(' '))
        ++inicio;
    // Bounded by inicio, so a text of blanks alone ends with both indexes equal and gives an empty
    // string.
    while (fim > inicio && texto.at(fim - 1) <= QLatin1Char(' '))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

bool ehGenerico(const QString &porta)
{
    // Compares the whole name in any letter case, unlike "TSPRN" and "PRN", which the callers
    // compare exactly.
    return porta.toUpper() == QLatin1String("GENERIC");
}

// The box number becomes part of a file name, so a separator or ".." could lead the file out of
// the print folder. An empty number passes and gives the bare prefix as name.
bool nomeCaixaSeguro(const QString &numeroCaixa)
{
    if (numeroCaixa.contains(QLatin1Char('/')) || numeroCaixa.contains(QLatin1Char('\\')) || numeroCaixa.contains(QLatin1String("..")))
        return false;
    for (const QChar c : numeroCaixa) {
        if (c < QLatin1Char(' '))
            return false;
    }
    return true;
}

// Taken also by a dangling link: the name must be free, not just lead nowhere.
bool nomeOcupado(const QString &caminho)
{
    struct stat st{};
    // Any lstat failure counts as a free name, not just a missing file; the exclusive creation in
    // GravaArquivoImpressao has the last word.
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0;
}

} // namespace

// A port opened, written and closed on the thread that runs its jobs (the print scheduler's text
// printing for the text device).
class RotaImpressora
{
public:
    RotaImpressora(const QString &porta, bool dispositivoTexto, const ConfiguracaoImpressao &configuracao)
        : m_porta(porta), m_texto(dispositivoTexto), m_configuracao(configuracao), m_saida(configuracao.esperaMs)
    {
    }

    bool abre()
    {
        if (!m_texto)
            return m_saida.abre(ResolvePorta(m_porta, m_configuracao));
        // The queue is taken once here and kept for fecha, so the job goes to the queue that was
        // checked even if the current printer changes in between.
        m_impressora = SpoolerCups::ImpressoraAtual();
        return SpoolerCups::ImpressoraExiste(m_impressora);
    }

    bool escreve(const QByteArray &dados)
    {
        if (!m_texto)
            return m_saida.escreve(dados);
        // Nothing reaches the spooler yet: the text device gathers its bytes until fecha, and a
        // route destroyed without fecha drops them.
        m_pendente += dados;
        return true;
    }

    bool fecha()
    {
        if (!m_texto)
            return m_saida.fecha();
        // The whole job is created and sent here, so for the text device any refusal by the
        // spooler shows up as a failure to close. The exchange empties the buffer, so a second
        // close cannot repeat the same text.
        return SpoolerCups::EnviaTrabalho(m_impressora, m_porta, std::exchange(m_pendente, {}), CUPS_FORMAT_TEXT).ok();
    }

    QString erro() const
    {
        // The text device's description is fixed and says nothing about success, so it has meaning
        // only after a step returned false.
        return m_texto ? QStringLiteral("spooler text printing on \"%1\"").arg(m_impressora) : m_saida.erro();
    }

private:
    QString m_porta;
    bool m_texto;
    ConfiguracaoImpressao m_configuracao;
    SaidaPorta m_saida;
    QString m_impressora;
    QByteArray m_pendente;
};

namespace {

// The print scheduler's routes are one port: a raw job changes the current printer for the next ones.
const QString kChaveSpooler = QStringLiteral("spooler");

QString chaveSaida(const QString &porta, bool dispositivoTexto, const ConfiguracaoImpressao &configuracao)
{
    // Jobs that use the current printer must get the spooler key whatever their port name is;
    // callers therefore pass true for GENERIC too, although it is not printed as text.
    return dispositivoTexto ? kChaveSpooler : ChavePorta(porta, ResolvePorta(porta, configuracao));
}

} // namespace

// Opens nothing: the route is built by the first step, inside the port's turn.
SaidaImpressora::SaidaImpressora(const QString &porta, bool dispositivoTexto, const ConfiguracaoImpressao &configuracao)
    : m_porta(porta), m_texto(dispositivoTexto), m_configuracao(configuracao), m_turno(chaveSaida(porta, dispositivoTexto, configuracao))
{
}

SaidaImpressora::~SaidaImpressora()
{
    // Without a first step there is no route, so no turn is taken just to release nothing.
    if (!m_rota)
        return;
    // Closed where it was opened; a port that cannot be closed has nobody left to tell.
    try {
        // An exception leaving a destructor would end the process, so whatever the turn throws is
        // logged and dropped.
        m_turno.executa([this] { m_rota.reset(); });
    } catch (...) {
        qCWarning(lcImpressao) << "port" << m_porta << "not released:" << caughtReason();
    }
}

// The port's wait starts with the first step, once the jobs handed to the port before have run.
bool SaidaImpressora::naPorta(const std::function<bool(RotaImpressora &)> &passo)
{
    // The step writes to this local and to the caller's arguments by reference, so executa must
    // not return before the step has finished.
    bool ok = false;
    m_turno.executa([&] {
        if (!m_rota)
            m_rota = std::make_unique<RotaImpressora>(m_porta, m_texto, m_configuracao);
        ok = passo(*m_rota);
        // Copied while still in the turn, so erro() can answer later without touching the route
        // from another thread.
        m_erro = m_rota->erro();
    });
    return ok;
}

QString SaidaImpressora::erro() const
{
    return m_erro;
}

bool SaidaImpressora::abre()
{
    return naPorta([](RotaImpressora &rota) { return rota.abre(); });
}

bool SaidaImpressora::escreve(const QByteArray &dados)
{
    return naPorta([&dados](RotaImpressora &rota) { return rota.escreve(dados); });
}

bool SaidaImpressora::fecha()
{
    return naPorta([](RotaImpressora &rota) { return rota.fecha(); });
}

// Translated when used: the operator's language is known only once the host has handed over its session.
QString MensagemFalhaEnviar()
{
    return QCoreApplication::translate("U_EnvioImpressora", "Problemas ao enviar dados para a impressora !");
}

QString MensagemFalhaFechar()
{
    return QCoreApplication::translate("U_EnvioImpressora", "Problemas ao fechar a conexão com a impressora !");
}

// Returns an empty string when there is no temporary folder. The subfolder is appended without a
// separator, so PastaTemporaria has to end its path with a slash.
QString PastaArquivoImpressao()
{
    const QString temporaria = PastaTemporaria();
    if (temporaria.isEmpty())
        return {};
    const QString pasta = temporaria + QStringLiteral("KELDA/");
    QDir().mkpath(pasta);
    return pasta;
}

// Tries the plain name first, such as "etiqueta_123", then the same name with date and time to the
// second appended, up to 11 times. The name is not reserved: another process may take it before
// GravaArquivoImpressao creates the file, which then returns false.
QString NomeArquivoImpressao(const QString &numeroCaixa)
{
    if (!nomeCaixaSeguro(numeroCaixa))
        throw ErroImpressao(QCoreApplication::translate("U_EnvioImpressora", "Número de caixa inválido para o arquivo de impressão: ") + numeroCaixa);
    const QString pasta = PastaArquivoImpressao();
    if (pasta.isEmpty())
        throw ExceptionHook::Abort{}; // no private folder for it: the label stops as when no name is free
    const QString base = pasta + QStringLiteral("etiqueta_") + numeroCaixa;
    QString nome = base;
    for (int tentativa = 0; tentativa < 11 && nomeOcupado(nome); ++tentativa)
        nome = base + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_HH_mm_ss"));
    // The loop also ends when its attempts run out, so the last name has to be looked at once
    // more.
    if (nomeOcupado(nome))
        throw ExceptionHook::Abort{};
    return nome;
}

// The code page is read from the configuration at every call; a name Qt does not know falls back
// to windows-1252. DecodificaAnsi follows the same rule, so a file written here reads back alike
// while the setting stays unchanged.
QByteArray CodificaAnsi(const QString &texto)
{
    QStringEncoder codificador(ConfiguracaoImpressao::carrega().paginaCodigoAnsi.toLatin1().constData());
    if (!codificador.isValid())
        codificador = QStringEncoder("windows-1252");
    return codificador.encode(texto);
}

QString DecodificaAnsi(const QByteArray &bytes)
{
    QStringDecoder decodificador(ConfiguracaoImpressao::carrega().paginaCodigoAnsi.toLatin1().constData());
    if (!decodificador.isValid())
        decodificador = QStringDecoder("windows-1252");
    return decodificador.decode(bytes);
}

bool GravaArquivoImpressao(const QString &arquivo, const QStringList &linhas)
{
    // A new file only: a name that was taken meanwhile, or a link put in its place, is not written.
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QFile f;
    // With AutoCloseHandle the QFile owns the descriptor once open succeeds; when it fails the
    // descriptor is still ours and must be closed by hand.
    if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    for (const QString &linha : linhas)
        f.write(CodificaAnsi(linha) + "\r\n");
    // Writes are buffered, so a full disk may show only when the last bytes are flushed; success
    // is judged after that.
    return f.flush() && f.error() == QFileDevice::NoError;
}

namespace {

// The routes as they run on their port's thread.

bool imprimeRaw(const QString &fragmento, const QByteArray &dados)
{
    // Held for the whole route: the spooler calls below set waits of their own, which keep within
    // this one.
    const PrazoRota prazo(ConfiguracaoImpressao::carrega().esperaMs);
    const QString procura = fragmento.toUpper();
    const QStringList filas = SpoolerCups::Impressoras();
    for (const QString &fila : filas) {
        // The first queue in the scheduler's order whose name contains the fragment wins, in any
        // letter case: "Generic" finds "lab-generic-1". The choice stays in force for later jobs
        // that use the current printer.
        if (fila.toUpper().contains(procura)) {
            SpoolerCups::DefineImpressoraAtual(fila);
            break;
        }
    }
    // When no queue matches, the current printer is left as it was and receives the job; the route
    // gives up only when there is none at all.
    const QString atual = SpoolerCups::ImpressoraAtual();
    if (atual.isEmpty()) {
        qCWarning(lcImpressao) << "spooler: no queue matches" << fragmento;
        return false;
    }
    const SpoolerCups::Resultado envio = SpoolerCups::EnviaTrabalho(atual, kRawDocumento, dados, CUPS_FORMAT_RAW);
    if (!envio.ok())
        qCWarning(lcImpressao) << "spooler queue" << atual << "refused the job, step" << int(envio.etapa) << "code" << envio.codigo;
    return envio.ok();
}

// Throws ErroImpressao on failure. GENERIC gets the text as it is, while the other ports get a
// line end after it; both receive UTF-8, whereas enviaLinha encodes for a port with the station's
// code page.
void enviaTexto(const QString &texto, const QString &porta, const ConfiguracaoImpressao &configuracao)
{
    const PrazoRota prazo(configuracao.esperaMs);
    if (ehGenerico(porta)) {
        if (!imprimeRaw(QStringLiteral("Generic"), texto.toUtf8()))
            throw ErroImpressao(falhaConexao(porta));
        return;
    }
    // Each level's message gives way to the one around it: the caller receives the outermost.
    RotaImpressora saida(porta, porta == QLatin1String("TSPRN"), configuracao);
    // Builds the exception with the connection message outside and the failing step's message
    // inside. It reads saida's error when called, so it must be used while saida is alive.
    const auto falha = [&saida, &porta](const QString &interna) {
        qCWarning(lcImpressao) << "port" << porta << interna << saida.erro();
        return ErroImpressao(falhaConexao(porta), interna);
    };
    if (!saida.abre())
        throw falha(falhaAbrir(porta));
    if (!saida.escreve(texto.toUtf8() + "\r\n")) {
        // The port is closed even so; the result is ignored because the failed write is what gets
        // reported.
        saida.fecha();
        throw falha(MensagemFalhaEnviar());
    }
    if (!saida.fecha())
        throw falha(MensagemFalhaFechar());
}

void avisa(QList<MensagemImpressao> &mensagens, const QString &texto, int tamanhoFonte = 20)
{
    mensagens.append({texto, tamanhoFonte, true});
}

// The print file's lines joined into one; a failure is reported and what was read is kept.
QString leArquivoUmaLinha(const QString &arquivo, RetornoEnvioPorta &r)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        avisa(r.mensagens, QCoreApplication::translate("U_EnvioImpressora", "Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo));
        r.falhou = true;
        return {};
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        avisa(r.mensagens, QCoreApplication::translate("U_EnvioImpressora", "Problemas ao ler o arquivo de impressão \"%1\"!").arg(arquivo));
        r.falhou = true;
    }
    // Line ends are removed with nothing put in their place, so "AB\r\nCD\r\n" becomes "ABCD".
    QString texto = DecodificaAnsi(bytes);
    texto.remove(QLatin1Char('\r'));
    texto.remove(QLatin1Char('\n'));
    return texto;
}

// Reports into r instead of throwing. After a failed write the port is still closed, so one send
// can leave two messages.
void enviaLinha(const QString &texto, const QString &porta, bool dispositivoTexto, const ConfiguracaoImpressao &configuracao, RetornoEnvioPorta &r)
{
    const PrazoRota prazo(configuracao.esperaMs);
    if (ehGenerico(porta)) {
        if (!imprimeRaw(porta, texto.toUtf8())) {
            avisa(r.mensagens, falhaConexao(porta));
            r.falhou = true;
        }
        return;
    }
    RotaImpressora saida(porta, dispositivoTexto, configuracao);
    if (!saida.abre()) {
        qCWarning(lcImpressao) << "port" << porta << saida.erro();
        avisa(r.mensagens, falhaAbrir(porta));
        r.falhou = true;
        return;
    }
    // The spooler's text printing takes characters; a port takes the station's code page.
    const QByteArray dados = (dispositivoTexto ? texto.toUtf8() : CodificaAnsi(texto)) + "\r\n";
    if (!saida.escreve(dados)) {
        qCWarning(lcImpressao) << "port" << porta << saida.erro();
        avisa(r.mensagens, MensagemFalhaEnviar());
        r.falhou = true;
    }
    if (!saida.fecha()) {
        qCWarning(lcImpressao) << "port" << porta << saida.erro();
        avisa(r.mensagens, MensagemFalhaFechar());
        r.falhou = true;
    }
}

RetornoEnvioSpooler enviaSpooler(const QString &arquivo, const QString &impressora)
{
    RetornoEnvioSpooler r;
    const PrazoRota prazo(ConfiguracaoImpressao::carrega().esperaMs);
    const QString nome = impressora.isEmpty() ? SpoolerCups::ImpressoraAtual() : impressora;
    // An empty name fails here, and so does an unreachable scheduler, since its queue list is then
    // empty; both give the message about the default printer.
    if (!SpoolerCups::ImpressoraExiste(nome)) {
        qCWarning(lcImpressao) << "spooler queue" << nome << "not found";
        r.codigo = quint32(IPP_STATUS_ERROR_NOT_FOUND);
        avisa(r.mensagens,
              QCoreApplication::translate("U_EnvioImpressora", "Impressora Padrão não localizada !\rCaso não exista impressora Padrão Instale uma ou use impressão "
                             "diretamente para porta da Impressora selecionando por exemplo a porta \"LPT1\"!"),
              9);
        return r;
    }
    QFile f(arquivo);
    QByteArray dados;
    // The read is judged by the file's error and not by its size, as an empty file also gives an
    // empty array. The comma keeps readAll from running when open failed.
    if (!f.open(QIODevice::ReadOnly) || (dados = f.readAll(), f.error() != QFileDevice::NoError)) {
        r.codigo = quint32(f.error() == QFileDevice::OpenError ? ENOENT : EIO);
        qCWarning(lcImpressao) << "print file not read:" << f.errorString();
        avisa(r.mensagens, QCoreApplication::translate("U_EnvioImpressora", "Problemas ao transferir dados da impressão para fila de Impressão!") + codigoTecnico(r.codigo), 9);
        return r;
    }
    const SpoolerCups::Resultado envio = SpoolerCups::EnviaTrabalho(nome, QFileInfo(arquivo).fileName(), dados, CUPS_FORMAT_RAW);
    // A failed send carries a code above the IPP success range, so it cannot be 0, the value
    // EnviaArquivoImpressao takes as success.
    r.codigo = envio.ok() ? 0 : quint32(envio.codigo);
    if (!envio.ok())
        qCWarning(lcImpressao) << "spooler queue" << nome << "refused the job, step" << int(envio.etapa) << "code" << envio.codigo;
    switch (envio.etapa) {
    case SpoolerCups::Resultado::Ok:
        break;
    case SpoolerCups::Resultado::Abrir:
    case SpoolerCups::Resultado::Adicionar:
        avisa(r.mensagens, QCoreApplication::translate("U_EnvioImpressora", "Problemas ao adicionar a impressão na fila de Impressão!") + codigoTecnico(r.codigo), 9);
        break;
    case SpoolerCups::Resultado::Transferir:
        avisa(r.mensagens, QCoreApplication::translate("U_EnvioImpressora", "Problemas ao transferir dados da impressão para fila de Impressão!") + codigoTecnico(r.codigo), 9);
        break;
    case SpoolerCups::Resultado::Escalonar:
        avisa(r.mensagens, QCoreApplication::translate("U_EnvioImpressora", "Problemas ao escalonar impressão na fila de Impressão!") + codigoTecnico(r.codigo), 9);
        break;
    }
    return r;
}

} // namespace

void EnviaTextoImpressora(const QString &texto, const QString &porta)
{
    // Text made of blanks and control codes alone is dropped silently, without error and without
    // taking the port.
    if (aparaControles(texto).isEmpty())
        return;
    // Loaded once and used for both the key and the route, so the two resolve the port from the
    // same settings.
    const ConfiguracaoImpressao configuracao = ConfiguracaoImpressao::carrega();
    const bool spooler = ehGenerico(porta) || porta == QLatin1String("TSPRN");
    ExecutaNaPorta(chaveSaida(porta, spooler, configuracao), [&] { enviaTexto(texto, porta, configuracao); });
}

bool ImprimeRawSpooler(const QString &fragmento, const QByteArray &dados)
{
    bool ok = false;
    ExecutaNaPorta(kChaveSpooler, [&] { ok = imprimeRaw(fragmento, dados); });
    return ok;
}

// A missing file sets falhou without any message. An empty one is no failure and prints nothing;
// after a read error, whatever text was obtained is still sent.
RetornoEnvioPorta EnviaArquivoPorta(const QString &arquivo, const QString &porta)
{
    RetornoEnvioPorta r;
    if (!nomeOcupado(arquivo)) {
        r.falhou = true;
        return r;
    }
    const QString texto = leArquivoUmaLinha(arquivo, r);
    if (texto.isEmpty())
        return r;
    const ConfiguracaoImpressao configuracao = ConfiguracaoImpressao::carrega();
    // "PRN" counts as the text device here, while EnviaTextoImpressora treats it as an ordinary
    // port.
    const bool dispositivoTexto = porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN");
    ExecutaNaPorta(chaveSaida(porta, dispositivoTexto || ehGenerico(porta), configuracao),
                   [&] { enviaLinha(texto, porta, dispositivoTexto, configuracao, r); });
    return r;
}

// The file is read inside the spooler's turn, so it must stay in place until this returns.
RetornoEnvioSpooler EnviaArquivoSpooler(const QString &arquivo, const QString &impressora)
{
    RetornoEnvioSpooler r;
    ExecutaNaPorta(kChaveSpooler, [&] { r = enviaSpooler(arquivo, impressora); });
    return r;
}

RetornoEnvioPorta EnviaArquivoImpressao(const QString &arquivo, const QString &porta, bool usaSpoolImpressora)
{
    RetornoEnvioPorta r;
    if (usaSpoolImpressora) {
        const RetornoEnvioSpooler s = EnviaArquivoSpooler(arquivo, QString());
        r.falhou = s.codigo != 0;
        r.mensagens = s.mensagens;
    } else {
        r = EnviaArquivoPorta(arquivo, porta);
    }
    // Removed whether or not the send worked, so sending again needs a newly written file.
    QFile::remove(arquivo);
    return r;
}

void MostraMensagensImpressao(const QList<MensagemImpressao> &mensagens)
{
    for (const MensagemImpressao &m : mensagens)
        ExibeMensagemPadrao(m.texto, m.tamanhoFonte, m.disparaSomErro);
}
