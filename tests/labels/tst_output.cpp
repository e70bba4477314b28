// Label output routes against real ends: a pseudo-terminal and a TCP port of the virtual printer, files,
// device nodes, and a private CUPS scheduler whose raw queues hand the bytes to the virtual printer.

#include "U_EnvioImpressora.h"

#include "ExceptionHook.h"
#include "FilaPorta.h"
#include "SpoolerCups.h"
#include "VirtualPrinter.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <cups/cups.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// A name server that does not answer: looking up a name under .sem-resposta waits until the test ends
// (at most a minute), then fails as a resolver that timed out. Every other name is looked up as usual.
// Exported, so that the libraries' calls of the resolver reach it.
namespace {
// Guards g_resolverLiberado. A waiting lookup gives the mutex up while it sleeps, so several
// lookups can be held at the same time.
std::mutex g_resolverMutex;
std::condition_variable g_resolverSolto;
// Goes from false to true once, in cleanupTestCase, and is not set back. A held name looked up
// after that fails at once.
bool g_resolverLiberado = false;
} // namespace

// The dynamic linker finds this definition in the executable before the C library's, so calls made
// inside Qt or CUPS land here as well. The exported visibility is what makes that work.
extern "C" Q_DECL_EXPORT int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints, struct addrinfo **res)
{
    if (node && QByteArrayView(node).endsWith(".sem-resposta")) {
        std::unique_lock lock(g_resolverMutex);
        // The predicate guards against spurious wake-ups and against a release that came before
        // the wait began. Release and timeout end alike, with EAI_AGAIN, so the result of the wait
        // is not looked at.
        g_resolverSolto.wait_for(lock, std::chrono::minutes(1), [] { return g_resolverLiberado; });
        return EAI_AGAIN;
    }
    using Real = int (*)(const char *, const char *, const struct addrinfo *, struct addrinfo **);
    // RTLD_NEXT skips this definition and finds the one that follows it; calling getaddrinfo by
    // name here would recurse without end. The static is initialised once even if several threads
    // make the first lookup together.
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return real(node, service, hints, res);
}

namespace {

// What the tests expect from the print file route, EnviaArquivoPorta, when a port cannot be
// opened. The name goes in exactly as the caller gave it.
QString abrir(const QString &porta)
{
    return QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(porta);
}

// What the text route, EnviaTextoImpressora, is expected to throw for a failing port. It is the
// same text whether the opening or the sending failed, while the file route tells the two apart.
QString conexao(const QString &porta)
{
    return QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta);
}

// The station's wait for the rest of a test; at its end the routes are open again and the wait is 500 ms.
[[nodiscard]] auto defineEspera(int esperaMs)
{
    // The path is taken once and copied into the guard, so the value is put back in the same file
    // even if the variable has changed by then.
    const QString arquivo = QString::fromLocal8Bit(qgetenv("QUARTEIO_SETTINGS"));
    // The temporary QSettings writes to disk when it is destroyed at the end of this statement, so
    // the new wait is in the file before any route starts.
    QSettings(arquivo, QSettings::IniFormat).setValue(QStringLiteral("printing/wait_ms"), esperaMs);
    // The caller must keep the returned guard in a variable, since dropping it would undo the
    // setting at once. The 500 has to match writeSettings, because later tests measure their time
    // against it.
    return qScopeGuard([arquivo] {
        EncerraRotasImpressao(false);
        QSettings(arquivo, QSettings::IniFormat).setValue(QStringLiteral("printing/wait_ms"), 500);
    });
}

// Expected from the file route when the connection was made but the label did not leave, as with
// LPT4.
const QString kEnviar = QStringLiteral("Problemas ao enviar dados para a impressora !");
const QString kPadrao = QStringLiteral("Impressora Padrão não localizada !\rCaso não exista impressora Padrão Instale uma ou use "
                                       "impressão diretamente para porta da Impressora selecionando por exemplo a porta \"LPT1\"!");

// "size|sound|text" per message, so a comparison shows all three.
QStringList descreve(const QList<MensagemImpressao> &mensagens)
{
    // A size of 20 with the sound on and the text "x" gives "20|1|x". The text is filled in last,
    // so a percent sign inside it is not taken for a placeholder.
    QStringList out;
    for (const MensagemImpressao &m : mensagens)
        out << QStringLiteral("%1|%2|%3").arg(m.tamanhoFonte).arg(m.disparaSomErro).arg(m.texto);
    return out;
}

// An empty result means that the text was sent. Only ErroImpressao is turned into a string;
// another exception passes through to the caller.
QString erroDe(const QString &texto, const QString &porta)
{
    try {
        EnviaTextoImpressora(texto, porta);
    } catch (const ErroImpressao &e) {
        return e.texto();
    }
    return {};
}

// A missing file, an unreadable one and an empty one all give an empty array. A test that has to
// tell them apart also asks QFile::exists.
QByteArray leArquivo(const QString &caminho)
{
    if (caminho.isEmpty())
        return {};
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY marks the running test as failed but returns from this helper only, so the
// caller carries on. The file is closed, and so flushed, when the function returns.
void gravaBytes(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A three-line print file in the station's code page, as the label worker writes it.
const QByteArray kArquivoTresLinhas = QByteArray("^XA^FO10,10^FDA\xE7\xE3o^FS\r\n^FO10,60^FD12,5 kg^FS\r\n^XZ\r\n");
// The same label as the route to a port sends it: the three line ends are gone and the code page
// bytes E7 E3 are unchanged. The tests add the single line end that the route appends.
const QByteArray kArquivoUmaLinha = QByteArray("^XA^FO10,10^FDA\xE7\xE3o^FS^FO10,60^FD12,5 kg^FS^XZ");

// A print scheduler of its own for the spool route: it knows one queue, "Falsa", and refuses the job at
// the step it is told (adding the job, taking its data, or scheduling it once the data arrived).
class EscalonadorFalso : public QThread
{
public:
    // AoAdicionar is applied to the create-job request, AoTransferir to the send-document request
    // before its data is read, and AoEscalonar to that same request after all the data was read.
    enum Recusa { Nenhuma, AoAdicionar, AoTransferir, AoEscalonar };

    // Listens on a loopback port picked by the kernel (port 0 in the request) and returns it as
    // getsockname reports it. On failure it returns 0 and no thread is started.
    quint16 abre()
    {
        m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        if (m_escuta < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr *>(&endereco), tamanho) != 0 || ::listen(m_escuta, 8) != 0
            || ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
            return 0;
        // The thread starts only once the socket listens. A client that connects before the first
        // poll waits in the backlog.
        start();
        return ntohs(endereco.sin_port);
    }
    void fecha()
    {
        // run() sees the flag within one poll timeout, 100 ms, and joins the connection threads
        // before it returns, so wait() covers those too. The socket is closed last because run()
        // polls it until then. The flag is not reset, which makes each object good for one run.
        m_parar = true;
        wait();
        ::close(m_escuta);
    }
    // Atomic because the test's thread sets it while connection threads read it. The test sets it
    // before abre(), so the first request already meets the chosen refusal.
    std::atomic<int> recusa = Nenhuma;

protected:
    void run() override
    {
        while (!m_parar) {
            // Polling with a timeout, rather than blocking in accept, is what lets the loop look
            // at m_parar again when no client comes.
            pollfd p{m_escuta, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            http_t *http = httpAcceptConnection(m_escuta, 1);
            if (!http)
                continue;
            // The spooler may open a second connection while its first waits: each has its own thread.
            m_conexoes.emplace_back([this, http] {
                // A client may send several requests over one connection, so the thread serves
                // until atende() returns false. It then closes the connection, which no other
                // thread uses.
                while (atende(http)) {
                }
                httpClose(http);
            });
        }
        // A std::thread that is destroyed while still joinable terminates the process, so each one
        // is joined before the run ends.
        for (std::thread &t : m_conexoes)
            t.join();
    }

private:
    // One request of the connection; false when the connection is over.
    bool atende(http_t *http)
    {
        char uri[1024];
        // IPP travels in HTTP POST requests; any other method, a closed connection or a read error
        // ends this connection.
        if (httpReadRequest(http, uri, sizeof uri) != HTTP_STATE_POST)
            return false;
        http_status_t estado;
        // httpUpdate returns CONTINUE while header lines are still to be read. The request's body
        // can be read only after this loop has ended.
        while ((estado = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
        }
        if (estado != HTTP_STATUS_OK)
            return false;
        // Read once per request, so the go-ahead below and the refusal further down agree even if
        // the setting changes meanwhile.
        const bool recusaDados = recusa == AoTransferir;
        // A client that sent "Expect: 100-continue" holds its body back until it gets this
        // go-ahead. When the data is to be refused the go-ahead is withheld, and the client gets
        // the 403 in its place.
        if (httpGetExpect(http) == HTTP_STATUS_CONTINUE && !recusaDados)
            httpWriteResponse(http, HTTP_STATUS_CONTINUE);
        ipp_t *pedido = ippNew();
        // IPP_STATE_DATA means that all attributes were read. A document that follows them is
        // still unread on the connection at this point.
        if (ippRead(http, pedido) != IPP_STATE_DATA) {
            ippDelete(pedido);
            return false;
        }
        const ipp_op_t operacao = ippGetOperation(pedido);
        // This refusal is made at the HTTP level, without an IPP answer. The document may still be
        // on its way, so the connection ends here instead of taking those bytes for another
        // request.
        if (operacao == IPP_OP_SEND_DOCUMENT && recusaDados) {
            ippDelete(pedido);
            httpClearFields(http);
            httpSetLength(http, 0);
            httpWriteResponse(http, HTTP_STATUS_FORBIDDEN);
            return false;
        }
        char dados[8192];
        // The document is read to its end and thrown away. Bytes left behind would be taken for
        // the start of the next request on the same connection.
        while (httpRead2(http, dados, sizeof dados) > 0) {
        }
        // The response takes over the request's id and version, which the client checks, and
        // starts with a success status. The request is not needed after that and is freed at once.
        ipp_t *resposta = ippNewResponse(pedido);
        ippDelete(pedido);
        switch (operacao) {
        // The queue listing answers with one idle printer. The name must be the one that
        // spoolerStepThatFailsEndsInItsMessage sends its job to.
        case IPP_OP_CUPS_GET_PRINTERS:
            ippAddSeparator(resposta);
            ippAddString(resposta, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "Falsa");
            ippAddString(resposta, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, "ipp://localhost/printers/Falsa");
            ippAddInteger(resposta, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
            ippAddInteger(resposta, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", 0);
            break;
        case IPP_OP_CREATE_JOB:
            // An accepted job needs a job-id, since the client names that job when it sends the
            // document. A refusal carries the status code that the test later expects in the
            // message.
            if (recusa == AoAdicionar)
                ippSetStatusCode(resposta, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
            else
                ippAddInteger(resposta, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 7);
            break;
        case IPP_OP_SEND_DOCUMENT:
            // The document was already read in full above, so this refusal reaches the client only
            // after its transfer succeeded.
            if (recusa == AoEscalonar)
                ippSetStatusCode(resposta, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED);
            break;
        // There is no default queue here, so a job has to name its printer, as the test does.
        case IPP_OP_CUPS_GET_DEFAULT:
            ippSetStatusCode(resposta, IPP_STATUS_ERROR_NOT_FOUND);
            break;
        // Any other operation is answered with the success status set by ippNewResponse and no
        // attributes of its own.
        default:
            break;
        }
        // Removes the fields of the request, which share the connection's storage, so that they
        // are not sent back as part of the answer.
        httpClearFields(http);
        httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        // The length goes out in the header, so the response must be complete before this line. An
        // attribute added later would make the length wrong.
        httpSetLength(http, ippLength(resposta));
        bool ok = httpWriteResponse(http, HTTP_STATUS_OK) == 0;
        // ippWrite continues from the message's state; IDLE makes it start with the message
        // header.
        ippSetState(resposta, IPP_STATE_IDLE);
        // IPP_STATE_DATA says that the whole response was written. Otherwise the method returns
        // false and the connection's thread stops serving it.
        ok = ok && ippWrite(http, resposta) == IPP_STATE_DATA;
        ippDelete(resposta);
        return ok;
    }

    int m_escuta = -1;
    std::atomic<bool> m_parar = false;
    // Filled and joined by the thread of run() alone, so it needs no lock.
    std::vector<std::thread> m_conexoes;
};

// A serial line that the test reads itself: what a route writes waits in the line until the test drains
// it, so a label is held half-way for as long as the test likes.
class LinhaParada
{
public:
    ~LinhaParada()
    {
        // A descriptor of -1 was not opened, so a line whose abre() failed half-way is cleaned up
        // correctly too.
        for (int fd : {m_escravo, m_mestre}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    // Sets up a pseudo-terminal pair: the routes open one end by its path and the test reads the
    // other. On false, whatever was opened is left to the destructor.
    bool abre()
    {
        // O_NOCTTY keeps the terminal from becoming the process's controlling one. O_NONBLOCK
        // keeps a read in drena() from hanging beyond its deadline.
        m_mestre = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        // The other end can be opened only after grantpt and unlockpt, in this order.
        if (m_mestre < 0 || ::grantpt(m_mestre) != 0 || ::unlockpt(m_mestre) != 0)
            return false;
        m_caminho = QString::fromLocal8Bit(::ptsname(m_mestre));
        // Kept open, so the line stays up while no route has it.
        m_escravo = ::open(::ptsname(m_mestre), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios tio{};
        if (m_escravo < 0 || ::tcgetattr(m_escravo, &tio) != 0)
            return false;
        ::cfmakeraw(&tio);
        // Raw mode passes the bytes through as they are. With a terminal's usual settings the line
        // would echo input and translate line ends, and the comparison with the sent label would
        // fail.
        return ::tcsetattr(m_escravo, TCSANOW, &tio) == 0;
    }

    QString caminho() const { return m_caminho; }

    // What the routes wrote, read until `total` bytes came (30 s at most).
    QByteArray drena(qsizetype total) const
    {
        // A total of 0 returns at once with nothing read. On timeout the bytes read so far are
        // returned, so the shortfall shows in the caller's comparison; a last block may also bring
        // more than was asked for.
        QByteArray lido;
        const QDeadlineTimer prazo(30000);
        while (lido.size() < total && !prazo.hasExpired()) {
            // The short poll keeps the deadline in view while the line is quiet.
            pollfd p{m_mestre, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char bloco[65536];
            const ssize_t n = ::read(m_mestre, bloco, sizeof bloco);
            // A read that gives nothing is simply tried again until the deadline.
            if (n > 0)
                lido.append(bloco, n);
        }
        return lido;
    }

private:
    // The end that the test reads; non-blocking.
    int m_mestre = -1;
    int m_escravo = -1;
    QString m_caminho;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, each once per row of its _data
// function. They share one virtual printer and the job count in m_jobs, so a test that prints must
// leave that count equal to the printer's own. The settings file and environment variables are
// shared too, and each test that changes them puts them back.
class tst_Output : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printFileName_data();
    void printFileName();
    void unsafeBoxNumberIsRefused_data();
    void unsafeBoxNumberIsRefused();
    void elevenTakenNamesStopTheLabel();
    void printFileIsWrittenInTheCodePage();
    void codePageIsAStationSetting_data();
    void codePageIsAStationSetting();
    void textReachesThePort_data();
    void textReachesThePort();
    void printFileReachesThePortAsOneLine_data();
    void printFileReachesThePortAsOneLine();
    void routesRunOnALabelWorkerThread();
    void printFileIsDeletedAfterSending_data();
    void printFileIsDeletedAfterSending();
    void blankTextIsNotSent();
    void missingPrintFileFailsWithoutMessage();
    void badPortEndsInItsMessage_data();
    void badPortEndsInItsMessage();
    void settingsOthersCouldChangeAreNotUsed_data();
    void settingsOthersCouldChangeAreNotUsed();
    void silentTcpPrinterEndsAfterTheWait_data();
    void silentTcpPrinterEndsAfterTheWait();
    void spoolerWithoutSchedulerEndsInItsMessage();
    void spoolerRoutes();
    void printFileThatCannotBeReadEndsInItsMessage_data();
    void printFileThatCannotBeReadEndsInItsMessage();
    void silentSchedulerEndsAfterTheWait();
    void routesGiveUpWhenTheModuleCloses_data();
    void routesGiveUpWhenTheModuleCloses();
    void spoolerStepThatFailsEndsInItsMessage_data();
    void spoolerStepThatFailsEndsInItsMessage();
    void jobsOfAPortRunOneAtATimeInArrivalOrder_data();
    void jobsOfAPortRunOneAtATimeInArrivalOrder();
    void portThreadsEndWithinTheBoundAtShutdown_data();
    void portThreadsEndWithinTheBoundAtShutdown();

private:
    // One label text and what became of it. The first four fields come from the test's table; the
    // last three are written by the sending thread and may be read once that thread has been
    // waited for.
    struct Envio
    {
        QString porta;
        QChar letra;
        int tamanho = 0;
        QString texto;
        QString erro;
        // Milliseconds on the clock shared by all sends of one enviaDeThreads call, so times of
        // different texts can be compared; -1 until the thread has run.
        qint64 inicio = -1;
        qint64 fim = -1;
    };
    // Label texts of one letter each ("PORT LETTER SIZE"), handed in from threads of their own in the
    // list's order, kIntervaloEnviosMs apart; `depois` runs once the last was handed in.
    static QList<Envio> leEnvios(const QStringList &trabalhos);
    static qsizetype bytesParaALinha(const QList<Envio> &envios);
    static void enviaDeThreads(QList<Envio> &envios, const std::function<void()> &depois);
    void verificaImpressora(const QList<Envio> &envios, int ultimoAntes, const QByteArray &linha);
    void writeSettings();
    quint16 listenWithoutAnswer();
    bool startScheduler();
    QString novoArquivo(const QByteArray &bytes);

    // Declared first, so it is destroyed last: the folder is still there while the other members
    // shut down.
    QTemporaryDir m_tmp;
    // The one folder that the usual settings allow for print files. m_outside lies beside it and
    // is allowed only by the file that settingsOthersCouldChangeAreNotUsed writes.
    QString m_allowed;
    QString m_outside;
    VirtualPrinter m_printer;
    LinhaParada m_linha;
    // Used in two roles: as the printer LPT4 and, in silentSchedulerEndsAfterTheWait, as a print
    // scheduler that gives no answer.
    QTcpServer m_silent;
    // A port that was free a moment ago and has no listener, so a connection to it is refused at
    // once.
    quint16 m_closedPort = 0;
    quint16 m_unansweredPort = 0;
    // The listener and the fillers from listenWithoutAnswer. They must stay open for as long as
    // LPT5 is to leave its callers waiting.
    QList<int> m_sockets;
    // Number of the last virtual printer job that the tests have accounted for. Each expected job
    // is fetched with waitJob(++m_jobs), so a job that is printed but not counted would shift
    // every later comparison.
    int m_jobs = 0;
};

namespace {

// Long enough for one thread to hand in its text before the next one starts. The arrival order
// that the tests expect rests on this gap.
constexpr int kIntervaloEnviosMs = 150;

QByteArray bytesDe(QChar letra, int tamanho)
{
    // The bytes that the text route sends for such a label, line end included: 'B' with 1000 gives
    // 1002 bytes.
    return QString(tamanho, letra).toUtf8() + "\r\n";
}

// Bytes as runs of one byte ("A*4194304 \r*1 \n*1"), so that a mix of two labels shows at once.
QString corridas(const QByteArray &bytes)
{
    // "AAB\r\n" becomes "A*2 B*1 \r*1 \n*1". A label of a megabyte thus stays a few characters
    // long in a failure message. Empty input gives an empty string.
    QStringList out;
    for (qsizetype i = 0; i < bytes.size();) {
        // j moves on by at least one, since the byte at i equals itself, so the outer loop is sure
        // to advance.
        qsizetype j = i;
        while (j < bytes.size() && bytes.at(j) == bytes.at(i))
            ++j;
        const char c = bytes.at(i);
        const QString nome = c == '\r' ? QStringLiteral("\\r") : c == '\n' ? QStringLiteral("\\n") : QString(QLatin1Char(c));
        out << QStringLiteral("%1*%2").arg(nome).arg(j - i);
        i = j;
    }
    return out.join(QLatin1Char(' '));
}

struct TrabalhoImpresso
{
    int numero = 0;
    QDateTime chegada;
    QByteArray bytes;
};

// The virtual printer's jobs over TCP after job number `ultimo`, from its log, in the order they came in.
QList<TrabalhoImpresso> trabalhosApos(const VirtualPrinter &impressora, int ultimo)
{
    QFile log(QDir(impressora.jobsFolder()).filePath(QStringLiteral("jobs.log")));
    QList<TrabalhoImpresso> lista;
    // Without a log there are no jobs yet; verificaImpressora asks again until its deadline.
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return lista;
    for (const QByteArray &linha : log.readAll().split('\n')) {
        const QList<QByteArray> campos = linha.split('\t');
        // The empty piece after the last line end has a single field and drops out here. A first
        // field that is not a number reads as 0 and is skipped in the same way, as ultimo is at
        // least 0.
        if (campos.size() < 4 || campos.at(0).toInt() <= ultimo || !campos.at(2).startsWith("tcp"))
            continue;
        TrabalhoImpresso t;
        t.numero = campos.at(0).toInt();
        t.chegada = QDateTime::fromString(QString::fromLatin1(campos.at(1)), Qt::ISODateWithMs);
        QFile f(impressora.jobPath(t.numero));
        // A job whose file cannot be read stays in the list without bytes: it counts as arrived
        // but does not match the expected label.
        if (f.open(QIODevice::ReadOnly))
            t.bytes = f.readAll();
        lista << t;
    }
    // Ordered by time of arrival and not by position in the log; jobs with the same time keep the
    // log's order.
    std::stable_sort(lista.begin(), lista.end(), [](const TrabalhoImpresso &a, const TrabalhoImpresso &b) { return a.chegada < b.chegada; });
    return lista;
}

} // namespace

void tst_Output::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // Temporary files of this process, and of those it starts, then land in the test's own folder,
    // which is removed at the end. It is set before the printer starts so that the printer
    // inherits it.
    qputenv("TMPDIR", QFile::encodeName(m_tmp.filePath(QStringLiteral("tmp"))));
    QDir().mkpath(m_tmp.filePath(QStringLiteral("tmp")));
    m_allowed = m_tmp.filePath(QStringLiteral("allowed"));
    m_outside = m_tmp.filePath(QStringLiteral("outside"));
    QDir().mkpath(m_allowed);
    QDir().mkpath(m_outside);
    QVERIFY2(m_printer.start({QStringLiteral("--pty")}), "the virtual printer did not start");
    QVERIFY(!m_printer.ptyPath().isEmpty());
    QVERIFY(m_linha.abre());
    // A TCP printer that takes the connection and never reads: the kernel accepts it for us.
    QVERIFY(m_silent.listen(QHostAddress::LocalHost));
    // Nothing takes the connection over, so what a client sends stays in the socket buffers and
    // its writes stall once those are full.
    m_silent.pauseAccepting();
    // Listening for a moment is a way to learn a free port number; closing the server again is
    // what makes connections to that port fail.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    m_closedPort = closed.serverPort();
    closed.close();
    m_unansweredPort = listenWithoutAnswer();
    QVERIFY(m_unansweredPort != 0);
    // Comes last because the settings contain the terminal paths and port numbers that the steps
    // above produced.
    writeSettings();
}

void tst_Output::cleanupTestCase()
{
    {
        // The flag changes under the mutex, so a lookup cannot miss it between its check and its
        // sleep. The inner block lets go of the mutex before the waiters are woken.
        std::lock_guard lock(g_resolverMutex);
        g_resolverLiberado = true;
    }
    g_resolverSolto.notify_all();
    for (int fd : std::as_const(m_sockets))
        ::close(fd);
}

// A printer that never answers a connection: its queue of connections is full, so the kernel drops
// every further request and the caller is left waiting.
quint16 tst_Output::listenWithoutAnswer()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // With a backlog of 0 Linux still admits one connection. Nobody accepts here, so a few
    // connections fill the queue for good.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(listener, 0) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return 0;
    m_sockets << listener;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because connects beyond the first get no answer and would hold up the
        // test. Their results do not matter; they only have to occupy the queue.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), size);
        m_sockets << filler;
    }
    // Gives the fillers time to take their place, so that the first real caller already finds the
    // queue full.
    QTest::qWait(200);
    return ntohs(address.sin_port);
}

// Writes the station's usual settings and points the environment at them. It is called again to
// undo settingsOthersCouldChangeAreNotUsed, so each step has to work a second time as well.
void tst_Output::writeSettings()
{
    const QString file = m_tmp.filePath(QStringLiteral("quarteio.ini"));
    qputenv("QUARTEIO_SETTINGS", QFile::encodeName(file));
    QSettings ini(file, QSettings::IniFormat);
    // Printer names and where they lead. COM3, COM4, LPT2 and LPT8 reach the virtual printer, COM5
    // the line that the test drains, and the rest fail in their own ways. COM9 is left out on
    // purpose, as the tests use it for a port that does not exist.
    ini.beginGroup(QStringLiteral("devices"));
    ini.setValue(QStringLiteral("COM3"), m_printer.ptyPath());
    ini.setValue(QStringLiteral("LPT2"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_printer.tcpPort()));
    ini.setValue(QStringLiteral("LPT3"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_closedPort));
    ini.setValue(QStringLiteral("LPT4"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_silent.serverPort()));
    ini.setValue(QStringLiteral("LPT5"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_unansweredPort));
    // The same printer as LPT2, but named by host, so that the route has to go through a name
    // lookup.
    ini.setValue(QStringLiteral("LPT8"), QStringLiteral("tcp://localhost:%1").arg(m_printer.tcpPort()));
    ini.setValue(QStringLiteral("COM5"), m_linha.caminho());
    // The ending is the one that getaddrinfo above holds back, so the lookup of this printer's
    // name gets no answer while the tests run.
    ini.setValue(QStringLiteral("LPT9"), QStringLiteral("tcp://etiquetas.sem-resposta:9100"));
    ini.setValue(QStringLiteral("COM8"), QStringLiteral("/sys/kernel/uevent_seqnum"));
    // A device reached through a link, as /dev/serial/by-id names them.
    const QString ligacaoPty = m_tmp.filePath(QStringLiteral("by-id-printer"));
    // QFile::link does not replace an existing name, so a link from an earlier call has to go
    // first.
    QFile::remove(ligacaoPty);
    QFile::link(m_printer.ptyPath(), ligacaoPty);
    ini.setValue(QStringLiteral("COM4"), ligacaoPty);
    // Entries that name files: one through a link someone left in an allowed folder, one outside them.
    ini.setValue(QStringLiteral("LPT6"), m_allowed + QStringLiteral("/link.prn"));
    ini.setValue(QStringLiteral("LPT7"), m_outside + QStringLiteral("/victim"));
    ini.endGroup();
    ini.beginGroup(QStringLiteral("printing"));
    ini.setValue(QStringLiteral("file_folders"), m_allowed);
    // The wait that silentTcpPrinterEndsAfterTheWait builds its limit on, and the value that
    // defineEspera puts back.
    ini.setValue(QStringLiteral("wait_ms"), 500);
    ini.endGroup();
    // The file must be on disk before its permissions can be set.
    ini.sync();
    // Routes ignore a settings file that others can read or write, as
    // settingsOthersCouldChangeAreNotUsed shows. Without this line the device map might not apply
    // at all.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString tst_Output::novoArquivo(const QByteArray &bytes)
{
    // The counter lasts for the whole run, so every call gets a name of its own (print-1, print-2)
    // and no test sees another's file.
    static int n = 0;
    const QString path = m_tmp.filePath(QStringLiteral("print-%1").arg(++n));
    gravaBytes(path, bytes);
    return path;
}

void tst_Output::printFileName_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<bool>("ocupado");
    QTest::newRow("free name") << QStringLiteral("000123") << false;
    QTest::newRow("taken name gets the time") << QStringLiteral("000124") << true;
}

void tst_Output::printFileName()
{
    QFETCH(QString, caixa);
    QFETCH(bool, ocupado);
    const QString pasta = PastaArquivoImpressao();
    QVERIFY(pasta.endsWith(QStringLiteral("/KELDA/")));
    QVERIFY(QFileInfo(pasta).isDir());
    // Creating the plain name beforehand forces the second choice, the name with the time added.
    if (ocupado)
        gravaBytes(pasta + QStringLiteral("etiqueta_") + caixa, "x");
    const QString nome = NomeArquivoImpressao(caixa);
    QCOMPARE(QFileInfo(nome).absolutePath() + QLatin1Char('/'), pasta);
    // The time is six digits and three groups of two, joined by underscores, so a taken
    // "etiqueta_000124" gets 15 more characters.
    const QString esperado = ocupado ? QStringLiteral("^etiqueta_%1\\d{6}_\\d{2}_\\d{2}_\\d{2}$").arg(caixa)
                                     : QStringLiteral("^etiqueta_%1$").arg(caixa);
    QVERIFY2(QRegularExpression(esperado).match(QFileInfo(nome).fileName()).hasMatch(), qPrintable(nome));
    // The function only chooses a name; creating the file is left to GravaArquivoImpressao.
    QVERIFY(!QFile::exists(nome));
}

void tst_Output::unsafeBoxNumberIsRefused_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::newRow("parent folder") << QStringLiteral("../../victim");
    QTest::newRow("absolute path") << QStringLiteral("/x/../victim");
    QTest::newRow("separator") << QStringLiteral("12/34");
    QTest::newRow("backslash") << QStringLiteral("12\\34");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("control character") << QStringLiteral("12\n34");
}

void tst_Output::unsafeBoxNumberIsRefused()
{
    QFETCH(QString, caixa);
    // Compared with the listing after the call, so a refusal that still left a file in the print
    // folder would show.
    const QStringList antes = QDir(PastaArquivoImpressao()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QString texto;
    try {
        NomeArquivoImpressao(caixa);
    } catch (const ErroImpressao &e) {
        texto = e.texto();
    }
    // If nothing was thrown the text is still empty, so this comparison also covers a number that
    // was wrongly accepted.
    QCOMPARE(texto, QStringLiteral("Número de caixa inválido para o arquivo de impressão: ") + caixa);
    QCOMPARE(QDir(PastaArquivoImpressao()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
}

void tst_Output::elevenTakenNamesStopTheLabel()
{
    const QString base = PastaArquivoImpressao() + QStringLiteral("etiqueta_777");
    gravaBytes(base, "x");
    // Every suffix the next seconds can give is taken, so all eleven tries find the name in use.
    const QDateTime agora = QDateTime::currentDateTime();
    // Takes 33 names, from two seconds before now to thirty after. The early ones allow for a
    // clock reading just before, the late ones for the time that the tries take.
    for (int s = -2; s <= 30; ++s)
        gravaBytes(base + agora.addSecs(s).toString(QStringLiteral("ddMMyy_HH_mm_ss")), "x");
    // Running out of names ends in Abort and not in ErroImpressao, so a caller that catches only
    // the latter does not stop it here.
    QVERIFY_THROWS_EXCEPTION(ExceptionHook::Abort, NomeArquivoImpressao(QStringLiteral("777")));
}

void tst_Output::printFileIsWrittenInTheCodePage()
{
    const QString nome = NomeArquivoImpressao(QStringLiteral("5001"));
    // The three lines must come out with a CR LF after each and with the accented letters as
    // single bytes, E7 and E3 in Windows-1252.
    QVERIFY(GravaArquivoImpressao(nome, {QStringLiteral("^XA^FO10,10^FDAção^FS"), QStringLiteral("^FO10,60^FD12,5 kg^FS"), QStringLiteral("^XZ")}));
    QCOMPARE(leArquivo(nome), kArquivoTresLinhas);
    // The name was free when it was chosen; a second writer does not overwrite it.
    QVERIFY(!GravaArquivoImpressao(nome, {QStringLiteral("other")}));
    QCOMPARE(leArquivo(nome), kArquivoTresLinhas);
    QFile::remove(nome);
}

void tst_Output::codePageIsAStationSetting_data()
{
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes");
    // The euro sign tells Windows-1252 from Latin-1: only the former has it at 0x80. An empty page
    // name leaves the setting out, so the default is what gets tested.
    QTest::newRow("default Windows-1252") << QString() << QStringLiteral("ção €") << QByteArray("\xE7\xE3o \x80");
    // The same letters have other codes on this page, 87 and C6 instead of E7 and E3, so a setting
    // that was ignored would show.
    QTest::newRow("IBM 850") << QStringLiteral("IBM 850") << QStringLiteral("ção") << QByteArray("\x87\xC6o");
}

void tst_Output::codePageIsAStationSetting()
{
    QFETCH(QString, pagina);
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    QSettings ini(QString::fromLocal8Bit(qgetenv("QUARTEIO_SETTINGS")), QSettings::IniFormat);
    if (!pagina.isEmpty())
        ini.setValue(QStringLiteral("printing/ansi_codepage"), pagina);
    ini.sync();
    // Runs even when a comparison below returns early. A code page left behind would change the
    // bytes that later tests expect.
    const auto restore = qScopeGuard([&ini] {
        ini.remove(QStringLiteral("printing/ansi_codepage"));
        ini.sync();
    });
    // Both directions are checked, since print files are written in this code page and read back
    // from it.
    QCOMPARE(CodificaAnsi(texto), bytes);
    QCOMPARE(DecodificaAnsi(bytes), texto);
}

void tst_Output::textReachesThePort_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("arquivo"); // empty: read back from the virtual printer
    QTest::newRow("COM3 of the device map, a pseudo-terminal") << QStringLiteral("COM3") << QString();
    QTest::newRow("LPT2 of the device map, a raw TCP printer") << QStringLiteral("LPT2") << QString();
    QTest::newRow("LPT8 of the device map, a raw TCP printer named by its host") << QStringLiteral("LPT8") << QString();
    QTest::newRow("COM4 of the device map, a link to a serial line") << QStringLiteral("COM4") << QString();
    // The @ words stand for paths known only at run time; the test replaces them before it uses
    // the row.
    QTest::newRow("device node typed as it stands") << QStringLiteral("@pty") << QString();
    QTest::newRow("file in an allowed folder") << QStringLiteral("@allowed/label.prn") << QStringLiteral("@allowed/label.prn");
}

void tst_Output::textReachesThePort()
{
    QFETCH(QString, porta);
    QFETCH(QString, arquivo);
    porta.replace(QStringLiteral("@pty"), m_printer.ptyPath()).replace(QStringLiteral("@allowed"), m_allowed);
    arquivo.replace(QStringLiteral("@allowed"), m_allowed);
    const QString texto = QStringLiteral("^XA^CI28^FO20,20^A0N,30,30^FDAção 12,500 kg^FS^XZ");
    EnviaTextoImpressora(texto, porta);
    // The text route sends UTF-8 whatever the station's code page is, and adds one line end.
    const QByteArray esperado = texto.toUtf8() + "\r\n";
    // A label written to a file does not reach the virtual printer, so this branch must leave
    // m_jobs alone.
    if (!arquivo.isEmpty()) {
        QCOMPARE(leArquivo(arquivo), esperado);
        return;
    }
    QCOMPARE(m_printer.waitJob(++m_jobs), esperado);
}

void tst_Output::printFileReachesThePortAsOneLine_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("COM3, a pseudo-terminal") << QStringLiteral("COM3") << QString();
    QTest::newRow("LPT2, a raw TCP printer") << QStringLiteral("LPT2") << QString();
    QTest::newRow("file in an allowed folder") << QStringLiteral("@allowed/file.prn") << QStringLiteral("@allowed/file.prn");
}

void tst_Output::printFileReachesThePortAsOneLine()
{
    QFETCH(QString, porta);
    QFETCH(QString, arquivo);
    porta.replace(QStringLiteral("@allowed"), m_allowed);
    arquivo.replace(QStringLiteral("@allowed"), m_allowed);
    // The old content is longer than the label, so a route that appended, or wrote over the start
    // without truncating, would leave a visible rest.
    if (!arquivo.isEmpty())
        gravaBytes(arquivo, "an older, longer label that must be replaced as a whole");
    const RetornoEnvioPorta r = EnviaArquivoPorta(novoArquivo(kArquivoTresLinhas), porta);
    QCOMPARE(descreve(r.mensagens), QStringList());
    QVERIFY(!r.falhou);
    const QByteArray esperado = kArquivoUmaLinha + "\r\n";
    // Only the branch that is taken is evaluated, so m_jobs goes up for printer rows and stays as
    // it is for files.
    QCOMPARE(arquivo.isEmpty() ? m_printer.waitJob(++m_jobs) : leArquivo(arquivo), esperado);
}

void tst_Output::routesRunOnALabelWorkerThread()
{
    // Label workers send from their own thread, which has no event loop of its own.
    const QString texto = QStringLiteral("^XA^FO10,10^FDthread^FS^XZ");
    QString erro;
    RetornoEnvioPorta porta;
    const QString arquivo = novoArquivo(kArquivoTresLinhas);
    // The worker writes to these locals by reference; they are read only after wait() has
    // returned.
    QScopedPointer<QThread> worker(QThread::create([&] {
        try {
            EnviaTextoImpressora(texto, QStringLiteral("LPT2"));
        } catch (const ErroImpressao &e) {
            erro = e.texto();
        }
        porta = EnviaArquivoPorta(arquivo, QStringLiteral("COM3"));
    }));
    worker->start();
    QVERIFY(worker->wait(60000));
    QCOMPARE(erro, QString());
    QCOMPARE(descreve(porta.mensagens), QStringList());
    // The worker sends to LPT2 first and to COM3 once that call is over, so the job numbers follow
    // the same order.
    QCOMPARE(m_printer.waitJob(++m_jobs), texto.toUtf8() + "\r\n");
    QCOMPARE(m_printer.waitJob(++m_jobs), kArquivoUmaLinha + "\r\n");
}

void tst_Output::printFileIsDeletedAfterSending_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<bool>("spool");
    QTest::addColumn<bool>("falhou");
    QTest::newRow("sent to a port") << QStringLiteral("LPT2") << false << false;
    QTest::newRow("port fails") << QStringLiteral("COM9") << false << true;
    // LPT2 would work, but with spool set the file goes to the scheduler instead, and there is
    // none.
    QTest::newRow("spooler without a printer fails") << QStringLiteral("LPT2") << true << true;
}

void tst_Output::printFileIsDeletedAfterSending()
{
    QFETCH(QString, porta);
    QFETCH(bool, spool);
    QFETCH(bool, falhou);
    const QByteArray servidor = qgetenv("CUPS_SERVER");
    // Points CUPS at a socket that does not exist, so the spooler row fails even on a machine with
    // a running scheduler.
    qputenv("CUPS_SERVER", QFile::encodeName(m_tmp.filePath(QStringLiteral("no-scheduler.sock"))));
    SpoolerCups::DefineImpressoraAtual(QString());
    const QString arquivo = NomeArquivoImpressao(QStringLiteral("9001"));
    QVERIFY(GravaArquivoImpressao(arquivo, {QStringLiteral("^XA^FO10,10^FDAção^FS"), QStringLiteral("^FO10,60^FD12,5 kg^FS"), QStringLiteral("^XZ")}));
    const RetornoEnvioPorta r = EnviaArquivoImpressao(arquivo, porta, spool);
    // An unset variable is told from an empty one by isNull. It is put back before the
    // comparisons, because a failing one leaves the function.
    servidor.isNull() ? qunsetenv("CUPS_SERVER") : qputenv("CUPS_SERVER", servidor);
    QCOMPARE(r.falhou, falhou);
    QCOMPARE(r.mensagens.isEmpty(), !falhou);
    // The print file is gone after a failure too, so a caller cannot send the same file again.
    QVERIFY(!QFile::exists(arquivo));
    if (!falhou)
        QCOMPARE(m_printer.waitJob(++m_jobs), kArquivoUmaLinha + "\r\n");
}

void tst_Output::blankTextIsNotSent()
{
    const QString alvo = m_allowed + QStringLiteral("/blank.prn");
    // Text with nothing but white space is dropped without an error and without opening the port,
    // so the target file is not even created.
    EnviaTextoImpressora(QStringLiteral(" \r\n\t "), alvo);
    QVERIFY(!QFile::exists(alvo));
    // A print file that holds only line ends counts as sent: no failure and no message.
    const RetornoEnvioPorta r = EnviaArquivoPorta(novoArquivo("\r\n\r\n"), alvo);
    QVERIFY(!r.falhou);
    QVERIFY(r.mensagens.isEmpty());
    QVERIFY(!QFile::exists(alvo));
}

void tst_Output::missingPrintFileFailsWithoutMessage()
{
    const RetornoEnvioPorta r = EnviaArquivoPorta(m_tmp.filePath(QStringLiteral("no-such-file")), QStringLiteral("COM3"));
    // A missing file is reported by the flag alone. A file that exists but cannot be read brings a
    // message too, as printFileThatCannotBeReadEndsInItsMessage shows.
    QVERIFY(r.falhou);
    QVERIFY(r.mensagens.isEmpty());
}

void tst_Output::badPortEndsInItsMessage_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("mensagemArquivo");
    QTest::addColumn<QString>("intocado"); // a file that must not be created or changed
    QTest::newRow("COM9: no such device") << QStringLiteral("COM9") << abrir(QStringLiteral("COM9")) << QString();
    QTest::newRow("device without write rights") << QStringLiteral("COM8") << abrir(QStringLiteral("COM8")) << QString();
    // Typed devices are printers and serial lines only: these would take a label and print nothing.
    QTest::newRow("typed /dev/full is no printer") << QStringLiteral("/dev/full") << abrir(QStringLiteral("/dev/full")) << QString();
    QTest::newRow("typed /dev/null is no printer") << QStringLiteral("/dev/null") << abrir(QStringLiteral("/dev/null")) << QString();
    QTest::newRow("TCP printer that refuses") << QStringLiteral("LPT3") << abrir(QStringLiteral("LPT3")) << QString();
    QTest::newRow("file outside the allowed folders") << QStringLiteral("@outside/x.prn") << abrir(QStringLiteral("@outside/x.prn"))
                                                      << QStringLiteral("@outside/x.prn");
    QTest::newRow("way out of an allowed folder") << QStringLiteral("@allowed/../outside/y.prn")
                                                  << abrir(QStringLiteral("@allowed/../outside/y.prn")) << QStringLiteral("@outside/y.prn");
    // The path itself lies in an allowed folder, but it is a link to a file outside; following it
    // would overwrite that file.
    QTest::newRow("link in an allowed folder") << QStringLiteral("@allowed/link.prn") << abrir(QStringLiteral("@allowed/link.prn"))
                                               << QStringLiteral("@outside/victim");
    QTest::newRow("map entry that is a link to a file") << QStringLiteral("LPT6") << abrir(QStringLiteral("LPT6")) << QStringLiteral("@outside/victim");
    QTest::newRow("map entry naming a file outside the allowed folders") << QStringLiteral("LPT7") << abrir(QStringLiteral("LPT7"))
                                                                         << QStringLiteral("@outside/victim");
    // In this spelling it is not the spooler's name, so it is handled as a path. The untouched
    // file is therefore "Tsprn" in the working folder, which must not appear.
    QTest::newRow("Tsprn is a name, not the spooler") << QStringLiteral("Tsprn") << abrir(QStringLiteral("Tsprn")) << QStringLiteral("Tsprn");
}

void tst_Output::badPortEndsInItsMessage()
{
    QFETCH(QString, porta);
    QFETCH(QString, mensagemArquivo);
    QFETCH(QString, intocado);
    if (porta == QLatin1String("COM8") && !QFile::exists(QStringLiteral("/sys/kernel/uevent_seqnum")))
        QSKIP("no read-only device attribute on this machine");
    if (porta.startsWith(QLatin1String("/dev/")) && !QFile::exists(porta))
        QSKIP("no such device on this machine");
    // The placeholders are replaced through pointers, so port, message and file name all change in
    // place and stay consistent.
    for (QString *s : {&porta, &mensagemArquivo, &intocado})
        s->replace(QStringLiteral("@allowed"), m_allowed).replace(QStringLiteral("@outside"), m_outside);
    const QString victim = m_outside + QStringLiteral("/victim");
    // Rewritten for every row, together with the link, so damage done in one row does not carry
    // over into the next.
    gravaBytes(victim, "precious");
    QFile::remove(m_allowed + QStringLiteral("/link.prn"));
    QVERIFY(QFile::link(victim, m_allowed + QStringLiteral("/link.prn")));
    const QByteArray antes = leArquivo(intocado);
    // Kept apart from the content, because leArquivo gives the same empty result for a missing
    // file and an empty one.
    const bool existia = !intocado.isEmpty() && QFile::exists(intocado);

    const RetornoEnvioPorta r = EnviaArquivoPorta(novoArquivo(kArquivoTresLinhas), porta);
    // Exactly one message is expected, size 20 with the sound on. The whole list is compared, so
    // an additional message would fail the row.
    QCOMPARE(descreve(r.mensagens), QStringList{QStringLiteral("20|1|") + mensagemArquivo});
    QVERIFY(r.falhou);
    // The same port is then tried through the text route, which has to refuse it as well and must
    // leave the file untouched too.
    QCOMPARE(erroDe(QStringLiteral("^XA^FDx^FS^XZ"), porta), conexao(porta));
    if (!intocado.isEmpty()) {
        QCOMPARE(QFile::exists(intocado), existia);
        QCOMPARE(leArquivo(intocado), antes);
    }
}

// The whole settings file is the station's own or it is not used: a device map or allowed folders that
// others could write would send labels wherever they chose. The refusal is logged with the reason.
void tst_Output::settingsOthersCouldChangeAreNotUsed_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("outroDono");
    QTest::addColumn<bool>("usado");
    QTest::newRow("owner only") << 0600 << false << true;
    // Reading alone is enough to have the file refused, although it changes nothing.
    QTest::newRow("others may read") << 0644 << false << false;
    QTest::newRow("others may write") << 0666 << false << false;
    QTest::newRow("another owner") << 0600 << true << false;
}

void tst_Output::settingsOthersCouldChangeAreNotUsed()
{
    QFETCH(int, modo);
    QFETCH(bool, outroDono);
    QFETCH(bool, usado);
    if (outroDono && ::geteuid() != 0)
        QSKIP("giving a file to another owner needs root");
    // One file per row, such as "settings-owner-only.ini", so the mode or owner given in one row
    // does not affect the next.
    const QString arquivo = m_tmp.filePath(QStringLiteral("settings-%1.ini").arg(QString::fromLatin1(QTest::currentDataTag())).replace(QLatin1Char(' '), QLatin1Char('-')));
    {
        // The inner block makes QSettings write the file before its mode and owner are changed
        // below.
        QSettings ini(arquivo, QSettings::IniFormat);
        ini.setValue(QStringLiteral("devices/ETIQUETAS"), m_printer.ptyPath());
        ini.setValue(QStringLiteral("printing/file_folders"), m_outside);
    }
    QCOMPARE(::chmod(QFile::encodeName(arquivo).constData(), mode_t(modo)), 0);
    if (outroDono)
        QCOMPARE(::chown(QFile::encodeName(arquivo).constData(), 65534, 65534), 0);
    qputenv("QUARTEIO_SETTINGS", QFile::encodeName(arquivo));
    // writeSettings sets the environment variable back as well as writing the file, so one call
    // restores both.
    const auto restaura = qScopeGuard([this] { writeSettings(); });
    // Qt fails the test if an announced message does not come, so this line demands the warning as
    // much as it hides it. The path is escaped because its dots would match any character.
    if (!usado)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The settings file %1 .* is not used").arg(QRegularExpression::escape(arquivo))));

    // The mode appears in decimal: 0600 gives "typed-384". Two rows share that mode, hence the
    // extra ending for the other owner.
    const QString digitado = m_outside + QStringLiteral("/typed-") + QString::number(modo) + (outroDono ? QStringLiteral("-other") : QString());
    QFile::remove(digitado);
    // ETIQUETAS exists only in this row's device map, so sending to it succeeds only if the file
    // is used.
    QCOMPARE(erroDe(QStringLiteral("^XA^FDmap^FS^XZ"), QStringLiteral("ETIQUETAS")), usado ? QString() : conexao(QStringLiteral("ETIQUETAS")));
    if (usado)
        QCOMPARE(m_printer.waitJob(++m_jobs), QByteArray("^XA^FDmap^FS^XZ\r\n"));
    // This checks the second setting in the file: the typed path lies in m_outside, which only
    // this file allows.
    QCOMPARE(erroDe(QStringLiteral("^XA^FDfile^FS^XZ"), digitado), usado ? QString() : conexao(digitado));
    QCOMPARE(QFile::exists(digitado), usado);
}

void tst_Output::silentTcpPrinterEndsAfterTheWait_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QString>("mensagemArquivo");
    // More than the connection's buffers hold: the printer must read for the label to leave.
    QTest::newRow("takes the connection, never reads") << QStringLiteral("LPT4") << 24 * 1024 * 1024 << kEnviar;
    // Here the connection itself does not come about, so the file route reports a port that could
    // not be opened and not a failed sending.
    QTest::newRow("never answers the connection") << QStringLiteral("LPT5") << 100 << abrir(QStringLiteral("LPT5"));
    QTest::newRow("its host name gets no answer") << QStringLiteral("LPT9") << 100 << abrir(QStringLiteral("LPT9"));
}

// The station's wait (500 ms here) covers the whole route, from looking up the printer's name to closing.
void tst_Output::silentTcpPrinterEndsAfterTheWait()
{
    QFETCH(QString, porta);
    QFETCH(int, tamanho);
    QFETCH(QString, mensagemArquivo);
    // 3000 ms: the station's wait of 500 plus 2500 for slow machines and for preparing the long
    // label.
    constexpr int kLimiteMs = 500 + 2500;
    const QString texto(tamanho, QLatin1Char('A'));
    QElapsedTimer relogio;
    relogio.start();
    // The text route gives the same message in all three rows; only the file route below shows at
    // which stage the sending stopped.
    QCOMPARE(erroDe(texto, porta), conexao(porta));
    QVERIFY2(relogio.elapsed() < kLimiteMs, qPrintable(QString::number(relogio.elapsed())));
    relogio.restart();
    const RetornoEnvioPorta r = EnviaArquivoPorta(novoArquivo(texto.toLatin1()), porta);
    QVERIFY2(relogio.elapsed() < kLimiteMs, qPrintable(QString::number(relogio.elapsed())));
    QVERIFY(r.falhou);
    // value(0) gives an empty string when there is no message, so that case fails the comparison
    // instead of reading past the list.
    QCOMPARE(descreve(r.mensagens).value(0), QStringLiteral("20|1|") + mensagemArquivo);
}

void tst_Output::spoolerWithoutSchedulerEndsInItsMessage()
{
    const QByteArray antes = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(m_tmp.filePath(QStringLiteral("no-scheduler.sock"))));
    SpoolerCups::DefineImpressoraAtual(QString());
    const RetornoEnvioSpooler s = EnviaArquivoSpooler(novoArquivo(kArquivoTresLinhas), QString());
    // Messages of the spool route have size 9, those of the port routes size 20.
    QCOMPARE(descreve(s.mensagens), QStringList{QStringLiteral("9|1|") + kPadrao});
    QVERIFY(s.codigo != 0);
    // TSPRN and GENERIC are names for the spooler and not devices, yet their failure comes back as
    // the text route's usual port message.
    QCOMPARE(erroDe(QStringLiteral("^XA^XZ"), QStringLiteral("TSPRN")), conexao(QStringLiteral("TSPRN")));
    QCOMPARE(erroDe(QStringLiteral("^XA^XZ"), QStringLiteral("GENERIC")), conexao(QStringLiteral("GENERIC")));
    const RetornoEnvioPorta p = EnviaArquivoPorta(novoArquivo(kArquivoTresLinhas), QStringLiteral("PRN"));
    QCOMPARE(descreve(p.mensagens), QStringList{QStringLiteral("20|1|") + abrir(QStringLiteral("PRN"))});
    QVERIFY(!ImprimeRawSpooler(QStringLiteral("Generic"), "x"));
    if (antes.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", antes);
}

// Creates two queues that lead to the virtual printer's TCP port. Returns false if the variable is
// not set, before any lpadmin call, so the queues are not added to the machine's own scheduler.
bool tst_Output::startScheduler()
{
    if (qEnvironmentVariableIsEmpty("QUARTEIO_TEST_CUPS"))
        return false;
    // Only the first has "Generic" in its name; spoolerRoutes expects the GENERIC port to find
    // that one and not the other.
    const QStringList queues = {QStringLiteral("Zebra_Generic_Raw"), QStringLiteral("Balcao_Texto")};
    for (const QString &q : queues) {
        const int rc = QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-p"), q, QStringLiteral("-v"),
                                                                     QStringLiteral("socket://127.0.0.1:%1").arg(m_printer.tcpPort()),
                                                                     QStringLiteral("-E")});
        if (rc != 0)
            return false;
    }
    // Asks through SpoolerCups itself, so the test runs only if the code it tests sees the queue
    // as well.
    return SpoolerCups::Impressoras().contains(QStringLiteral("Zebra_Generic_Raw"));
}

void tst_Output::spoolerRoutes()
{
    if (!startScheduler())
        QSKIP("no private CUPS scheduler: run this test through scripts/cups-test-env (the test command does)");
    const QString texto = QStringLiteral("^XA^CI28^FO20,20^FDAção^FS^XZ");

    // Starts from the other queue, so the change made by the GENERIC route can be seen further
    // down.
    SpoolerCups::DefineImpressoraAtual(QStringLiteral("Balcao_Texto"));
    // GENERIC, any case: raw, UTF-8, no line end; the queue found becomes the current printer.
    EnviaTextoImpressora(texto, QStringLiteral("generic"));
    QCOMPARE(m_printer.waitJob(++m_jobs), texto.toUtf8());
    QCOMPARE(SpoolerCups::ImpressoraAtual(), QStringLiteral("Zebra_Generic_Raw"));
    RetornoEnvioPorta p = EnviaArquivoPorta(novoArquivo(kArquivoTresLinhas), QStringLiteral("Generic"));
    QVERIFY(!p.falhou);
    // The file's code page bytes reach a raw queue as UTF-8: E7 E3 become C3 A7 C3 A3. Latin-1
    // serves for the expected value because both letters have the same codes in it. No line end is
    // added.
    QCOMPARE(m_printer.waitJob(++m_jobs), QString::fromLatin1(kArquivoUmaLinha).toUtf8());

    // TSPRN and PRN: text through the current printer.
    SpoolerCups::DefineImpressoraAtual(QStringLiteral("Balcao_Texto"));
    // Unlike GENERIC, this route adds a line end. The current printer had to be set again above,
    // since the GENERIC route had changed it.
    EnviaTextoImpressora(texto, QStringLiteral("TSPRN"));
    QCOMPARE(m_printer.waitJob(++m_jobs), texto.toUtf8() + "\r\n");
    p = EnviaArquivoPorta(novoArquivo(kArquivoTresLinhas), QStringLiteral("PRN"));
    QCOMPARE(descreve(p.mensagens), QStringList());
    QCOMPARE(m_printer.waitJob(++m_jobs), QString::fromLatin1(kArquivoUmaLinha).toUtf8() + "\r\n");

    // A spool job keeps the file as it is, line ends included, on the current or the named queue.
    RetornoEnvioSpooler s = EnviaArquivoSpooler(novoArquivo(kArquivoTresLinhas), QString());
    QCOMPARE(s.codigo, 0u);
    QCOMPARE(m_printer.waitJob(++m_jobs), kArquivoTresLinhas);
    s = EnviaArquivoSpooler(novoArquivo(kArquivoTresLinhas), QStringLiteral("Zebra_Generic_Raw"));
    QCOMPARE(s.codigo, 0u);
    QCOMPARE(m_printer.waitJob(++m_jobs), kArquivoTresLinhas);

    // No such queue: the spool route's message; a raw job without a current printer is not queued.
    s = EnviaArquivoSpooler(novoArquivo(kArquivoTresLinhas), QStringLiteral("Nao_Existe"));
    QCOMPARE(descreve(s.mensagens), QStringList{QStringLiteral("9|1|") + kPadrao});
    SpoolerCups::DefineImpressoraAtual(QString());
    QVERIFY(!ImprimeRawSpooler(QStringLiteral("Sem_Fila"), "x"));
    // Shows that neither the unknown queue nor the raw job without a printer let anything through.
    QCOMPARE(m_printer.jobCount(), m_jobs);
}

void tst_Output::printFileThatCannotBeReadEndsInItsMessage_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("a folder in place of the file: not accessed") << QStringLiteral("@folder")
                                                                 << QStringLiteral("Problemas ao acessar o arquivo de impressão \"%1\"!");
    // This file opens, but reading from its start fails because nothing is mapped at address zero.
    // That tells the reading error from the access error in the row before.
    QTest::newRow("a file whose reading fails") << QStringLiteral("/proc/self/mem")
                                                << QStringLiteral("Problemas ao ler o arquivo de impressão \"%1\"!");
}

void tst_Output::printFileThatCannotBeReadEndsInItsMessage()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, mensagem);
    arquivo.replace(QStringLiteral("@folder"), m_allowed);
    const int jobs = m_printer.jobCount();
    // LPT2 is a working printer, so a failure here can come only from the print file.
    const RetornoEnvioPorta r = EnviaArquivoPorta(arquivo, QStringLiteral("LPT2"));
    QCOMPARE(descreve(r.mensagens), QStringList{QStringLiteral("20|1|") + mensagem.arg(arquivo)});
    QVERIFY(r.falhou);
    // Leaves time for a job sent by mistake to arrive before the count is compared.
    QTest::qWait(200);
    QCOMPARE(m_printer.jobCount(), jobs);
}

// A scheduler that takes the connection and never answers: the spool job gives up after the station's
// wait instead of waiting for an answer for ever.
void tst_Output::silentSchedulerEndsAfterTheWait()
{
    const QByteArray antes = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(m_silent.serverPort()));
    SpoolerCups::DefineImpressoraAtual(QStringLiteral("Zebra_Generic_Raw"));
    const QString arquivo = novoArquivo(kArquivoTresLinhas);
    RetornoEnvioSpooler s;
    // Runs in a thread of its own so that a route that hangs fails the test instead of stopping
    // the whole run.
    QScopedPointer<QThread> rota(QThread::create([&] { s = EnviaArquivoSpooler(arquivo, QString()); }));
    rota->start();
    // Far above the station's 500 ms, so running out means the route is stuck and not merely slow.
    // In that case the thread object is let go below, because deleting a running QThread aborts
    // the process.
    const bool terminou = rota->wait(30000);
    antes.isNull() ? qunsetenv("CUPS_SERVER") : qputenv("CUPS_SERVER", antes);
    SpoolerCups::DefineImpressoraAtual(QString());
    if (!terminou) {
        // The route is still stuck in the scheduler: the process cannot go on cleanly.
        rota.take();
        QFAIL("the spool job did not give up on a scheduler that never answers");
    }
    QCOMPARE(descreve(s.mensagens), QStringList{QStringLiteral("9|1|") + kPadrao});
    QVERIFY(s.codigo != 0);
}

void tst_Output::routesGiveUpWhenTheModuleCloses_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<int>("tamanho");
    QTest::newRow("takes the connection, never reads") << QStringLiteral("LPT4") << 24 * 1024 * 1024;
    QTest::newRow("never answers the connection") << QStringLiteral("LPT5") << 100;
}

// With the longest wait a station may set, a route on a printer that does not take the label ends as
// soon as the module closes, and then fails like any other.
void tst_Output::routesGiveUpWhenTheModuleCloses()
{
    QFETCH(QString, porta);
    QFETCH(int, tamanho);
    // Ten minutes, so a route that ends within the seconds allowed below cannot have ended by its
    // own wait.
    const auto restaura = defineEspera(600000);
    QString erro;
    QScopedPointer<QThread> rota(QThread::create([&] { erro = erroDe(QString(tamanho, QLatin1Char('A')), porta); }));
    rota->start();
    // The route must still be waiting after half a second; otherwise the close below would have
    // nothing to interrupt.
    QVERIFY(!rota->wait(500));
    // Stops the route that is under way. The routes stay closed until the guard opens them again
    // at the end of the test.
    EncerraRotasImpressao(true);
    if (!rota->wait(5000)) {
        rota.take();
        QFAIL("the route did not give up when the module closed");
    }
    QCOMPARE(erro, conexao(porta));
}

void tst_Output::spoolerStepThatFailsEndsInItsMessage_data()
{
    QTest::addColumn<int>("recusa");
    QTest::addColumn<QString>("mensagem"); // empty: queued
    QTest::addColumn<int>("codigo");
    QTest::newRow("queued") << int(EscalonadorFalso::Nenhuma) << QString() << 0;
    QTest::newRow("the job is refused") << int(EscalonadorFalso::AoAdicionar)
                                        << QStringLiteral("Problemas ao adicionar a impressão na fila de Impressão!")
                                        << int(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
    // The scheduler answers this step with an HTTP refusal and no IPP status, so the expected code
    // is CUPS's internal error and not one the scheduler chose.
    QTest::newRow("the data is refused") << int(EscalonadorFalso::AoTransferir)
                                         << QStringLiteral("Problemas ao transferir dados da impressão para fila de Impressão!")
                                         << int(IPP_STATUS_ERROR_INTERNAL);
    QTest::newRow("the job is not scheduled") << int(EscalonadorFalso::AoEscalonar)
                                              << QStringLiteral("Problemas ao escalonar impressão na fila de Impressão!")
                                              << int(IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED);
}

// Each step of a spool job that the scheduler refuses has its own message, with the scheduler's code.
void tst_Output::spoolerStepThatFailsEndsInItsMessage()
{
    QFETCH(int, recusa);
    QFETCH(QString, mensagem);
    QFETCH(int, codigo);
    EscalonadorFalso escalonador;
    escalonador.recusa = recusa;
    const quint16 porta = escalonador.abre();
    QVERIFY(porta != 0);
    const QByteArray antes = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(porta));
    // Covers the early return of the "queued" row as well. The variable is put back before the
    // scheduler stops, so nothing new is directed to a closed port.
    const auto restaura = qScopeGuard([&] {
        antes.isNull() ? qunsetenv("CUPS_SERVER") : qputenv("CUPS_SERVER", antes);
        escalonador.fecha();
    });
    RetornoEnvioSpooler s;
    QScopedPointer<QThread> rota(QThread::create([&] { s = EnviaArquivoSpooler(novoArquivo(kArquivoTresLinhas), QStringLiteral("Falsa")); }));
    rota->start();
    QVERIFY(rota->wait(30000));
    // An empty message in the table stands for success: no message and code 0.
    if (mensagem.isEmpty()) {
        QCOMPARE(descreve(s.mensagens), QStringList());
        QCOMPARE(s.codigo, 0u);
        return;
    }
    QCOMPARE(descreve(s.mensagens), QStringList{QStringLiteral("9|1|%1\r\rCódigo Técnico do Erro => %2").arg(mensagem).arg(codigo)});
    QCOMPARE(s.codigo, quint32(codigo));
}

// "LPT2 B 1000" becomes port LPT2, letter B and a text of 1000 times B. The three parts must be
// there, separated by single spaces.
QList<tst_Output::Envio> tst_Output::leEnvios(const QStringList &trabalhos)
{
    QList<Envio> envios;
    for (const QString &t : trabalhos) {
        const QStringList campos = t.split(QLatin1Char(' '));
        Envio e;
        e.porta = campos.at(0);
        e.letra = campos.at(1).at(0);
        e.tamanho = campos.at(2).toInt();
        // Made beforehand: a long text takes a while to build, and the call itself is what is timed.
        e.texto = QString(e.tamanho, e.letra);
        envios.append(e);
    }
    return envios;
}

// Tells drena() when to stop. For "COM5 A 1048576" and "COM5 B 1000" it is 1048578 + 1002 =
// 1049580 bytes; without a COM5 text it is 0 and the drain returns at once.
qsizetype tst_Output::bytesParaALinha(const QList<Envio> &envios)
{
    qsizetype total = 0;
    for (const Envio &e : envios) {
        if (e.porta == QLatin1String("COM5"))
            total += bytesDe(e.letra, e.tamanho).size();
    }
    return total;
}

// The threads hold references into the list and to the clock on this stack. The list must not grow
// or shrink meanwhile, and the function returns only when every thread has ended.
void tst_Output::enviaDeThreads(QList<Envio> &envios, const std::function<void()> &depois)
{
    QElapsedTimer relogio;
    relogio.start();
    std::vector<std::unique_ptr<QThread>> threads;
    for (Envio &e : envios) {
        threads.emplace_back(QThread::create([&e, &relogio] {
            e.inicio = relogio.elapsed();
            e.erro = erroDe(e.texto, e.porta);
            e.fim = relogio.elapsed();
        }));
        threads.back()->start();
        // Also runs after the last text, so that one too has been handed in when `depois` is
        // called.
        QThread::msleep(kIntervaloEnviosMs);
    }
    // Called from the test's thread while texts may still be on their way. A long text for COM5
    // can finish only because this call drains the line.
    depois();
    for (const std::unique_ptr<QThread> &t : threads) {
        // Ends the process, since returning would leave a thread writing to variables that no
        // longer exist.
        if (!t->wait(60000))
            qFatal("a label text was still being sent after a minute");
    }
}

// What the printers took: on the line the test drains (COM5) the texts sent there, one after the
// other, each whole; on the virtual printer over TCP (LPT2) one job per text, in the order they came.
void tst_Output::verificaImpressora(const QList<Envio> &envios, int ultimoAntes, const QByteArray &linha)
{
    QByteArray esperadoLinha;
    QStringList esperadoTcp;
    for (const Envio &e : envios) {
        // A text that failed is expected at neither printer. Texts for LPT4 have no bytes to
        // compare, as nothing reads there.
        if (!e.erro.isEmpty())
            continue;
        if (e.porta == QLatin1String("COM5"))
            esperadoLinha += bytesDe(e.letra, e.tamanho);
        else if (e.porta == QLatin1String("LPT2"))
            esperadoTcp << corridas(bytesDe(e.letra, e.tamanho));
    }
    QCOMPARE(corridas(linha), corridas(esperadoLinha));
    QStringList tcp;
    const QDeadlineTimer prazo(30000);
    // The list is read afresh on each round until enough jobs have arrived. A surplus job in it is
    // not cut off, so the comparison after the loop reports it.
    while (tcp.size() < esperadoTcp.size() && !prazo.hasExpired()) {
        QTest::qWait(100);
        tcp.clear();
        for (const TrabalhoImpresso &t : trabalhosApos(m_printer, ultimoAntes))
            tcp << corridas(t.bytes);
    }
    QCOMPARE(tcp, esperadoTcp);
    // These jobs were found through the log and not with waitJob, so the shared count has to catch
    // up for the next test.
    m_jobs = m_printer.jobCount();
}

void tst_Output::jobsOfAPortRunOneAtATimeInArrivalOrder_data()
{
    QTest::addColumn<QStringList>("trabalhos"); // "PORT LETTER SIZE", in the order they are handed in
    QTest::addColumn<QString>("falham");        // letters whose printer gives up: its route's message
    QTest::addColumn<QString>("aguardam");      // letters that wait for LPT4's first text to give up
    QTest::addColumn<QString>("naoAguardam");   // letters that end before it gives up
    const QString longo = QString::number(1024 * 1024);
    QTest::newRow("serial line: a text, and another while the line holds the first")
        << QStringList{"COM5 A " + longo, "COM5 B 1000"} << QString() << QString() << QString();
    QTest::newRow("TCP printer: a long text, then a short one")
        << QStringList{"LPT2 A " + longo, "LPT2 B 1000"} << QString() << QString() << QString();
    // A is larger than the connection's buffers and gives up. B, with 1002 bytes, fits into the
    // buffers of its own connection, so it is sent without an error once A is out of the way.
    QTest::newRow("a TCP printer that does not read holds its port's next text")
        << QStringList{"LPT4 A 25165824", "LPT4 B 1000"} << QStringLiteral("A") << QStringLiteral("B") << QString();
    // A blocks LPT4 for the whole wait, while B to E on the other two ports must all be through
    // before it gives up.
    QTest::newRow("three ports side by side, each in its order")
        << QStringList{"LPT4 A 25165824", "COM5 B " + longo, "COM5 C 1000", "LPT2 D " + longo, "LPT2 E 1000"}
        << QStringLiteral("A") << QString() << QStringLiteral("BCDE");
}

// Labels for one printer, handed in from several threads, leave one at a time in the order they came;
// printers do not wait for each other. The serial line is read only once every text was handed in.
void tst_Output::jobsOfAPortRunOneAtATimeInArrivalOrder()
{
    QFETCH(QStringList, trabalhos);
    QFETCH(QString, falham);
    QFETCH(QString, aguardam);
    QFETCH(QString, naoAguardam);
    // Leaves room between the two checks: the fifth text starts about 600 ms after the first and
    // must still end before the first gives up, no earlier than 3000 ms after its start.
    constexpr int kEsperaMs = 3000;
    const auto restaura = defineEspera(kEsperaMs);
    const int ultimoAntes = m_printer.jobCount();

    QList<Envio> envios = leEnvios(trabalhos);
    QByteArray linha;
    enviaDeThreads(envios, [&] { linha = m_linha.drena(bytesParaALinha(envios)); });
    qint64 desistencia = -1; // when LPT4's first text may give up at the earliest
    for (const Envio &e : std::as_const(envios)) {
        QCOMPARE(e.erro, falham.contains(e.letra) ? conexao(e.porta) : QString());
        // Only the first LPT4 text counts. Its wait cannot begin before its start was noted, so
        // start + 3000 ms is a lower bound for giving up.
        if (e.porta == QLatin1String("LPT4") && desistencia < 0)
            desistencia = e.inicio + kEsperaMs;
    }
    for (const Envio &e : std::as_const(envios)) {
        if (aguardam.contains(e.letra))
            QVERIFY2(e.fim >= desistencia, qPrintable(QStringLiteral("%1 ended at %2 ms").arg(e.letra).arg(e.fim)));
        if (naoAguardam.contains(e.letra))
            QVERIFY2(e.fim < desistencia, qPrintable(QStringLiteral("%1 ended at %2 ms").arg(e.letra).arg(e.fim)));
    }
    verificaImpressora(envios, ultimoAntes, linha);
}

void tst_Output::portThreadsEndWithinTheBoundAtShutdown_data()
{
    QTest::addColumn<QStringList>("trabalhos");
    QTest::addColumn<int>("limiteMs");
    QTest::addColumn<QString>("falham");
    // 300 ms is too short for a printer that does not read, so the text being sent and the queued
    // one both fail.
    QTest::newRow("a printer that does not read: the text in flight and the one queued give up")
        << QStringList{"LPT4 A 25165824", "LPT4 B 1000"} << 300 << QStringLiteral("AB");
    // The bound is generous and the line is read after a moment, so closing has to let both texts
    // finish instead of cutting them off.
    QTest::newRow("a serial line read late: the text in flight and the one queued are sent")
        << QStringList{"COM5 A " + QString::number(1024 * 1024), "COM5 B 1000"} << 20000 << QString();
}

// The module's end with labels on their way, the station's wait being the longest it may set: each
// label is sent or fails with its route's message, and the ports' threads are gone within the bound.
// The serial line is read from a moment after the end began. The next label starts its port again.
void tst_Output::portThreadsEndWithinTheBoundAtShutdown()
{
    QFETCH(QStringList, trabalhos);
    QFETCH(int, limiteMs);
    QFETCH(QString, falham);
    const auto restaura = defineEspera(600000);
    const int ultimoAntes = m_printer.jobCount();
    QList<Envio> envios = leEnvios(trabalhos);
    QByteArray linha;
    bool encerradas = false;
    qint64 duracao = -1;
    enviaDeThreads(envios, [&] {
        // The reader needs its own thread because the closing call below blocks, and on the serial
        // line it can finish only while someone reads.
        QScopedPointer<QThread> leitor(QThread::create([&] {
            // Lets the closing begin first, so the texts are still held in the line when it
            // starts.
            QThread::msleep(200);
            linha = m_linha.drena(bytesParaALinha(envios));
        }));
        leitor->start();
        QElapsedTimer relogio;
        relogio.start();
        encerradas = EncerraSaidasImpressao(limiteMs);
        duracao = relogio.elapsed();
        // The reader writes to linha, so it has to be finished before that is compared. When no
        // text goes to COM5 it has nothing to read and ends by itself.
        leitor->wait();
    });
    QVERIFY(encerradas);
    // The bound plus 3000 ms of tolerance: 3300 ms for the printer that does not read, 23000 ms
    // for the serial line.
    QVERIFY2(duracao < limiteMs + 1000 + 2000, qPrintable(QString::number(duracao)));
    for (const Envio &e : std::as_const(envios))
        QCOMPARE(e.erro, falham.contains(e.letra) ? conexao(e.porta) : QString());
    verificaImpressora(envios, ultimoAntes, linha);
    // Closing the outputs must not leave the routes shut, otherwise the text sent next would be
    // refused.
    QVERIFY(!RotasImpressaoEncerradas());
    EnviaTextoImpressora(QStringLiteral("^XA^FDagain^FS^XZ"), QStringLiteral("LPT2"));
    QCOMPARE(m_printer.waitJob(++m_jobs), QByteArray("^XA^FDagain^FS^XZ\r\n"));
}

int main(int argc, char **argv)
{
    // Created before the test object, whose TCP server and virtual printer are members, and
    // destroyed after it.
    QApplication app(argc, argv);
    tst_Output t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_output.moc"
