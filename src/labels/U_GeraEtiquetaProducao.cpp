#include "U_GeraEtiquetaProducao.h"

#include "LabelLog.h"
#include "DataError.h"
#include "Database.h"
#include "ExceptionHook.h"
#include "Query.h"
#include "RotinasBD.h"
#include "U_EnvioImpressora.h"
#include "U_EtiquetaZPL.h"
#include "U_GeraEtiquetaProducaoPassos.h"
#include "U_MensagemPadrao.h"
#include "U_NumeroCaixa.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QWaitCondition>
#include <QWidget>
#include <cmath>
#include <deque>
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif


namespace {

const QString kAbortada = QStringLiteral("Operation aborted");
// How often a request made inside the station's write transaction looks again whether it was committed.
constexpr int kEsperaGravacaoMs = 2;
// How long the module's end gives workers it stopped waiting for to leave their routes and end.
constexpr int kEsperaAposEncerrarMs = 3000;
// The niceness of a worker's thread (Linux; the GUI thread keeps its own).
constexpr int kGentilezaTrabalhador = 10;

// The workers alive now, and the turn of those that write straight to a port: first created, first
// served, so two labels confirmed one after the other reach the printer in that order.
struct Registro
{
    QMutex mutex;
    QWaitCondition mudou;
    QSet<TGeraEtiquetaTesteira *> vivos;
    std::deque<quint64> fila;
    quint64 proximaVez = 0;
};

Registro &registro()
{
    static Registro r;
    return r;
}

// Set when the module stopped waiting for workers: no screen step runs and no label begins any more.
QAtomicInteger<bool> g_encerrada = false;

// A screen step asked for once the module stopped waiting for its workers: it is not run.
void recusaPasso()
{
    qCWarning(lcWorker) << "label worker screen step refused: the module has closed";
}

TGeraEtiquetaTesteira::Apresentador &apresentador()
{
    static TGeraEtiquetaTesteira::Apresentador a = [](const QString &texto, int fonte, bool som) {
        ExibeMensagemPadrao(texto, fonte, som);
    };
    return a;
}

QString textoDoErro(std::exception_ptr erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const ErroImpressao &e) {
        return e.texto();
    } catch (const DataError &e) {
        return e.message();
    } catch (const ExceptionHook::Abort &) {
        return kAbortada;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return kAbortada;
}

// A label worker yields the processor to the GUI thread: the scale's frames are read there, and a
// confirmation waits for them, while labels can take their time.
void cedeProcessador()
{
#ifdef Q_OS_LINUX
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kGentilezaTrabalhador);
#endif
}

// Waits for this worker's turn at the direct port; false when the module closes meanwhile.
bool aguardaVez(quint64 vez, QThread *thread)
{
    Registro &r = registro();
    QMutexLocker lock(&r.mutex);
    while (r.fila.empty() || r.fila.front() != vez) {
        if (g_encerrada.loadAcquire() || thread->isInterruptionRequested()) {
            r.fila.erase(std::find(r.fila.begin(), r.fila.end(), vez));
            r.mudou.wakeAll();
            return false;
        }
        r.mudou.wait(&r.mutex, 100);
    }
    return true;
}

void liberaVez(quint64 vez)
{
    Registro &r = registro();
    QMutexLocker lock(&r.mutex);
    const auto it = std::find(r.fila.begin(), r.fila.end(), vez);
    if (it != r.fila.end())
        r.fila.erase(it);
    r.mudou.wakeAll();
}

struct LayoutLido
{
    bool existe = false;
    QString descricao;
    QString sql;
    bool ativo = true;
    bool novo = false;
};

LayoutLido LeLayout(double idLayout, const QString &databaseName)
{
    Query q(databaseName);
    q.setSql(QStringLiteral("SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP,        L.DESCRICAO,        L.PREFIXO,        L.EXTENSAO,        "
                            "L.TIPO,        L.ID_IDIOMA,        L.SQL,        L.ATIVO,        COALESCE(L.NOVO_LAYOUT, 0) NOVO_LAYOUT  "
                            "FROM KELDA_VEN.LAYOUT_EXP L  WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT "));
    q.paramByName(QStringLiteral("ID_LAYOUT")).setAsFloat(idLayout);
    q.open();
    LayoutLido l;
    if (q.isEmpty())
        return l;
    l.existe = true;
    l.descricao = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    l.sql = q.fieldByName(QStringLiteral("SQL")).asString();
    l.ativo = q.fieldByName(QStringLiteral("ATIVO")).isNull() || q.fieldByName(QStringLiteral("ATIVO")).asInteger() != 0;
    l.novo = q.fieldByName(QStringLiteral("NOVO_LAYOUT")).asInteger() == 1;
    return l;
}

// The operator reads these in the active language; the reason stored with the cancelled label keeps the
// database's Portuguese, so each is built either way.
QString textoFonte(const char *fonte, bool traduzido)
{
    return traduzido ? QCoreApplication::translate("U_GeraEtiquetaProducao", fonte) : QString::fromUtf8(fonte);
}

QString mensagemSemLinha(double idLayout, const QList<QPair<QString, QString>> &parametros, bool traduzido)
{
    QString linhas;
    for (const auto &p : parametros)
        linhas += p.first + QStringLiteral(" = ") + p.second + QLatin1Char('\r');
    return textoFonte(QT_TRANSLATE_NOOP("U_GeraEtiquetaProducao", "Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3"),
                 traduzido)
        .arg(TextoIdLayout(idLayout), linhas, QString::number(parametros.size()));
}

QString mensagemErroImpressao(double idLayout, const QString &descricao, const QString &erro, bool traduzido)
{
    return textoFonte(QT_TRANSLATE_NOOP("U_GeraEtiquetaProducao", "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r%1 - %2!\r\r%3"), traduzido)
        .arg(TextoIdLayout(idLayout), descricao, erro);
}

void reabreIgnorandoErros(Query *q)
{
    if (!q)
        return;
    try {
        q->close();
        q->open();
    } catch (...) {
        qCWarning(lcWorker).noquote() << "query not reopened:" << caughtReason();
    }
}

void reabreSaldo(Query *q)
{
    if (!q)
        return;
    try {
        const QString campo = QStringLiteral("CODIGO_PRODUTO");
        const QString produto = q->isActive() && q->hasField(campo) ? q->fieldByName(campo).asString() : QString();
        q->close();
        q->open();
        if (!produto.isEmpty())
            q->locate(campo, produto);
        if (q->isEmpty())
            q->close();
    } catch (...) {
        qCWarning(lcWorker).noquote() << "balance not reopened:" << caughtReason();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Creation, registry and the end of the module
// ---------------------------------------------------------------------------

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna, const TTelaEtiqueta &tela)
    : m_tela(tela), etiqueta(etq)
{
    if (etqInterna) {
        etiqueta.etiquetaInterna = true;
        quantidadeEtiquetasInternas = etiqueta.qtdEtiquetas;
        etiqueta.qtdEtiquetas = 1;
    } else {
        etiqueta.parametrosAdicionais.clear();
        etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
        etiqueta.etiquetaInterna = false;
    }
    const QString nome = etiqueta.dataBaseName.trimmed();
    dataBaseNameThread = nome.isEmpty() ? QStringLiteral("data_base") : nome;
    m_contexto.dataBaseNameThread = dataBaseNameThread;
    m_contexto.mostraMensagem = [this] { sincroniza([this] { MostraMensagem(); }); };
    m_contexto.cancelaEtiqueta = [this](const QString &motivo) { CancelaEtiquetaUmaVez(motivo); };
    Registro &r = registro();
    QMutexLocker lock(&r.mutex);
    // A new session may print again once every worker of the closed one is gone.
    if (r.vivos.isEmpty()) {
        g_encerrada.storeRelease(false);
        EncerraRotasImpressao(false);
    }
    r.vivos.insert(this);
    if (!etiqueta.usaSpoolImpressora) {
        m_vez = ++r.proximaVez;
        r.fila.push_back(m_vez);
    }
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira()
{
    wait();
    Registro &r = registro();
    QMutexLocker lock(&r.mutex);
    r.vivos.remove(this);
    r.mudou.wakeAll();
}

TGeraEtiquetaTesteira *TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta &etq, bool etqInterna, const TTelaEtiqueta &tela)
{
    auto *worker = new TGeraEtiquetaTesteira(etq, etqInterna, tela);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->IniciaAposGravacao();
    return worker;
}

// The worker's connection sees the station's lot only once the station has committed it: a request made
// inside the station's write transaction starts when that transaction has ended. What the connection
// needs is read here, on the station's thread; a failure to read it ends the request as any other error.
void TGeraEtiquetaTesteira::IniciaAposGravacao()
{
    if (g_encerrada.loadAcquire()) {
        qCWarning(lcWorker) << "label request dropped: the module closed before it started";
        setProcessoTerminado(true);
        if (!etiqueta.usaSpoolImpressora)
            liberaVez(m_vez);
        deleteLater();
        return;
    }
    try {
        if (Session::find(dataBaseNameThread)->inTransaction()) {
            QTimer::singleShot(kEsperaGravacaoMs, this, [this] { IniciaAposGravacao(); });
            return;
        }
        m_conexao = TConexaoEtiqueta::DaBase(dataBaseNameThread);
    } catch (...) {
        m_falhaPreparo = std::current_exception();
    }
    start();
}

int TGeraEtiquetaTesteira::emExecucao()
{
    Registro &r = registro();
    QMutexLocker lock(&r.mutex);
    return int(r.vivos.size());
}

bool TGeraEtiquetaTesteira::AguardaTermino(int limiteMs)
{
    const QDeadlineTimer prazo(limiteMs);
    // A worker counts until it has been freed, so none of its code is left to run once this returns.
    while (emExecucao() > 0 && !prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (emExecucao() > 0)
            QThread::msleep(2);
    }
    return emExecucao() == 0;
}

bool TGeraEtiquetaTesteira::EncerraTrabalhos(int limiteMs)
{
    if (AguardaTermino(limiteMs))
        return true;
    // Workers left now show nothing more and begin no further label: the label under way ends on the
    // worker's own connection, printed or cancelled, as its printer route gives up at its next slice;
    // those waiting for their turn leave the queue. They end in a moment.
    g_encerrada.storeRelease(true);
    EncerraRotasImpressao(true);
    registro().mudou.wakeAll();
    qCCritical(lcWorker).noquote() << QStringLiteral("%1 label worker(s) still running after %2 ms (a printer that does not take "
                                                     "the bytes?); the module closes without them and they begin no further label")
                                          .arg(emExecucao())
                                          .arg(limiteMs);
    if (AguardaTermino(kEsperaAposEncerrarMs)) {
        EncerraRotasImpressao(false);
        return false;
    }
    qCCritical(lcWorker).noquote() << QStringLiteral("%1 label worker(s) did not end when the module closed").arg(emExecucao());
    return false;
}

void TGeraEtiquetaTesteira::setApresentador(Apresentador a)
{
    apresentador() = std::move(a);
}

// Once the module has stopped waiting for its workers, nobody is there to see a screen step: it is left
// out (and logged), and the label it belongs to still ends as it would, printed or cancelled.
void TGeraEtiquetaTesteira::sincroniza(const std::function<void()> &f)
{
    if (g_encerrada.loadAcquire())
        return recusaPasso();
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    // Without the application object there is no GUI thread to run the step on, and the step must not
    // run here: the screens are not this thread's.
    if (!app)
        return recusaPasso();
    std::exception_ptr erro;
    bool executado = false;
    QMetaObject::invokeMethod(
        app,
        [&] {
            if (g_encerrada.loadAcquire())
                return;
            executado = true;
            try {
                f();
            } catch (...) {
                erro = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (erro)
        std::rethrow_exception(erro);
    // The application object went before it ran the step (the call is dropped with it), or the module
    // stopped waiting meanwhile.
    if (!executado)
        recusaPasso();
}

// ---------------------------------------------------------------------------
// Execute
// ---------------------------------------------------------------------------

void TGeraEtiquetaTesteira::run()
{
    cedeProcessador();
    const bool portaDireta = !etiqueta.usaSpoolImpressora;
    bool temVez = false;
    // Opened and closed on this thread; the cancellation of a failed label still runs on it.
    std::unique_ptr<Database> base;
    try {
        if (m_falhaPreparo)
            std::rethrow_exception(m_falhaPreparo);
        if (portaDireta && !(temVez = aguardaVez(m_vez, this)))
            throw ExceptionHook::Abort{};
        base = m_conexao.Abre();
        Execute();
    } catch (const ExceptionHook::Abort &) {
    } catch (...) {
        FalhaInesperada(std::current_exception());
    }
    if (base)
        m_conexao.Encerra(*base);
    base.reset();
    setProcessoTerminado(true);
    if (portaDireta && temVez)
        liberaVez(m_vez);
}

void TGeraEtiquetaTesteira::Execute()
{
    PreparaExecucao();
    const int quantidade = etiqueta.qtdEtiquetas;
    for (int i = 0; i < quantidade; ++i) {
        // Once the module has stopped waiting, the label under way ends (printed or cancelled) and no
        // other begins.
        if (isInterruptionRequested() || g_encerrada.loadAcquire() || !ExecutaEtiqueta())
            return;
    }
}

void TGeraEtiquetaTesteira::PreparaExecucao()
{
    setProcessoTerminado(false);
    etiqueta.iteracaoEtiquetas = 0;
    // The count is settled before the status shows it, so a request of 0 labels reads "1 de 1".
    if (etiqueta.qtdEtiquetas <= 0)
        etiqueta.qtdEtiquetas = 1;
    if (temTela())
        sincroniza([this] {
            IniciaStatus();
            IniciaBarraProgressao();
        });
}

// One label; false when the request stops here.
bool TGeraEtiquetaTesteira::ExecutaEtiqueta()
{
    TEtiqueta &e = etiqueta;
    ++e.iteracaoEtiquetas;
    m_contexto.etiquetaCancelada = false;
    m_contexto.loteEntradaGravado = QVariant();
    etiquetaImpressa = false;
    if (PrecisaNumeroCaixa(e.numeroCaixa, e.iteracaoEtiquetas))
        etiqueta.numeroCaixa = GeraNumeroCaixa(etiqueta, dataBaseNameThread);
    m_contexto.validouEtq = true;
    e.retornoValidacaoTesteira = true;
    if (e.validaTesteira) {
        PassosEtiqueta::ValidaEtiqueta(etiqueta, m_contexto);
        if (e.etiquetaRetornoMateriaPrima) {
            e.pesoRetornoMateriaPrima -= e.pesoLiquido;
            e.qtdeEtiquetaRetorno -= 1;
            if (!m_contexto.validouEtq)
                return false;
        }
    }
    if (m_contexto.validouEtq && e.geraLoteEntrada) {
        e.producao = 1;
        PassosEtiqueta::GeraLoteEntrada(etiqueta, m_contexto);
        if (m_tela.Q_EtiquetaInterna && !m_contexto.loteEntradaGravado.isNull())
            sincroniza([this] { AtualizaEtiquetasInternas(); });
    }
    if (e.atualizaLoteAbate == 1)
        PassosEtiqueta::GravaLoteAbate(etiqueta, m_contexto);
    if (m_contexto.validouEtq && e.atualizaPrateleira) {
        if (!PassosEtiqueta::AlocaPrateleira(etiqueta, m_contexto))
            m_contexto.validouEtq = false;
    }
    if (m_contexto.validouEtq && e.imprimeTesteira)
        ImprimeEtiquetaAtual();
    e.retornoValidacaoTesteira = m_contexto.validouEtq;
    if (temTela())
        sincroniza([this] {
            IncrementaBarraProgressao();
            AtualizaStatus();
            AtualizaConsultas();
        });
    MostraConfirmacao();
    emit etiquetaConcluida(e.iteracaoEtiquetas, etiquetaImpressa);
    return true;
}

void TGeraEtiquetaTesteira::ImprimeEtiquetaAtual()
{
    if (etiqueta.seta2ViaImpressa)
        PassosEtiqueta::MarcaSegundaVia(etiqueta, m_contexto);
    const bool impressa = ImprimeEtiqueta(false) && ImprimeEtiqueta(true);
    if (!impressa && etiqueta.seta2ViaImpressa)
        PassosEtiqueta::DesmarcaSegundaVia(etiqueta, m_contexto);
}

// The confirmation panel stays up a moment after a good label; a request without a panel does not wait.
void TGeraEtiquetaTesteira::MostraConfirmacao()
{
    if (!m_contexto.validouEtq || !(etiquetaImpressa || !etiqueta.imprimeTesteira)) {
        etiqueta.retornoValidacaoTesteira = etiquetaImpressa;
        return;
    }
    if (!m_tela.pnlConfirmaPesagem)
        return;
    sincroniza([this] { MostraPainelConfirmacao(true); });
    QThread::msleep(800);
    sincroniza([this] { MostraPainelConfirmacao(false); });
}

// ---------------------------------------------------------------------------
// Printing one layout
// ---------------------------------------------------------------------------

bool TGeraEtiquetaTesteira::ImprimeEtiqueta(bool secundaria)
{
    const bool temSecundaria = std::trunc(etiqueta.idLayoutImpressaoSecundaria) > 0;
    if (secundaria && !temSecundaria)
        return true;
    const double idLayout = secundaria ? etiqueta.idLayoutImpressaoSecundaria : etiqueta.idLayoutImpressao;
    LayoutLido layout;
    layout = LeLayout(idLayout, dataBaseNameThread);
    if (!layout.existe) {
        Mensagem(QCoreApplication::translate("U_GeraEtiquetaProducao", "Verifique a existência do Layout Informado(%1)!").arg(TextoIdLayout(idLayout)), 20, true);
        throw ExceptionHook::Abort{};
    }
    const bool impressa = layout.novo ? ImprimeLayoutNovo(idLayout, layout.sql)
                                      : ImprimeLayoutAntigo(idLayout, layout.descricao, layout.sql, layout.ativo);
    etiquetaImpressa = impressa;
    return impressa;
}

// Each label text written as soon as it is rendered; the layout is marked used after each label the
// printer took.
bool TGeraEtiquetaTesteira::ImprimeLayoutNovo(double idLayout, const QString &sqlLayout)
{
    try {
        QStringList textos;
        {
            Query parametros(dataBaseNameThread);
            parametros.setSql(sqlLayout);
            TParametrosEtiquetaList lista;
            MontaParametrosEtiqueta(lista, parametros.paramNames(), etiqueta, true, quantidadeEtiquetasInternas);
            textos = MontaEtiquetasZPL(lista, etiqueta.sqlFixaImpressao, QString(), idLayout);
        }
        bool marcar = true;
        for (const QString &texto : std::as_const(textos)) {
            EnviaTextoImpressora(texto, etiqueta.portaImpressora);
            // The printer took the label: a failure to record its use is reported once and never makes it
            // "not printed", which would invite a reprint.
            marcar = marcar && MarcaLayoutUtilizado(QStringLiteral("Data_Base"), idLayout);
        }
        return true;
    } catch (const ExceptionHook::Abort &) {
        Mensagem(kAbortada, 20, true);
    } catch (...) {
        Mensagem(textoDoErro(std::current_exception()), 20, true);
    }
    return false;
}

bool TGeraEtiquetaTesteira::ImprimeLayoutAntigo(double idLayout, const QString &descricao, const QString &sqlLayout, bool ativo)
{
    bool impressa = false;
    QString arquivo;
    // Whatever ends this label, its print file does not stay behind in the temporary folder.
    const auto removeArquivo = qScopeGuard([&arquivo] {
        if (!arquivo.isEmpty())
            QFile::remove(arquivo);
    });
    try {
        arquivo = NomeArquivoImpressao(etiqueta.numeroCaixa);
        if (!ativo) {
            Mensagem(QCoreApplication::translate("U_GeraEtiquetaProducao", "O Layout Informado(%1) encontra-se inativo! Por favor, verifique!").arg(TextoIdLayout(idLayout)),
                     20, true);
            throw ExceptionHook::Abort{};
        }
        TEtiquetaAntiga rotulo;
        rotulo = MontaEtiquetaAntiga(etiqueta, sqlLayout, idLayout, dataBaseNameThread);
        Impressaodll = rotulo.unicode;
        if (rotulo.vazia) {
            Mensagem(mensagemSemLinha(idLayout, rotulo.parametros, true), 20, true);
            CancelaEtiquetaUmaVez(QStringLiteral("02-") + mensagemSemLinha(idLayout, rotulo.parametros, false));
        } else if (rotulo.unicode) {
            EnviaTextoImpressora(rotulo.textoUnicode, etiqueta.portaImpressora);
            impressa = true;
        } else {
            if (!GravaArquivoImpressao(arquivo, rotulo.linhas))
                throw DataError(QCoreApplication::translate("U_GeraEtiquetaProducao", "Problemas ao gravar o arquivo de impressão \"%1\"!").arg(arquivo));
            impressa = true;
        }
    } catch (...) {
        const QString detalhe = textoDoErro(std::current_exception());
        qCWarning(lcImpressao).noquote() << "label not printed, layout" << idLayout << ":" << detalhe;
        Mensagem(mensagemErroImpressao(idLayout, descricao, detalhe, true), 9, true);
        CancelaEtiquetaUmaVez(QStringLiteral("03-") + mensagemErroImpressao(idLayout, descricao, detalhe, false));
    }
    // Bookkeeping of the label: each step's failure is reported on its own and the label still goes out.
    if (idLayout != 0)
        MarcaLayoutUtilizado(dataBaseNameThread, idLayout);
    if (etiqueta.setaImpressaoClassificacaoFinalRastreabilidade && !etiqueta.cracha.trimmed().isEmpty())
        Registra([this] { PassosEtiqueta::MarcaRegistroAbate(etiqueta, m_contexto); },
                 QT_TRANSLATE_NOOP("U_GeraEtiquetaProducao", "Não foi possível marcar o registro de abate do crachá %1 como impresso!\r\r%2"),
                 etiqueta.cracha.trimmed());
    if (!Impressaodll)
        impressa = EnviaArquivo(arquivo);
    Impressaodll = false;
    return impressa;
}

// Sends the label's print file; a label whose file was never written counts as not sent.
bool TGeraEtiquetaTesteira::EnviaArquivo(const QString &arquivo)
{
    bool enviado = false;
    if (!arquivo.isEmpty() && QFile::exists(arquivo)) {
        const RetornoEnvioPorta r = EnviaArquivoImpressao(arquivo, etiqueta.portaImpressora, etiqueta.usaSpoolImpressora);
        for (const MensagemImpressao &m : r.mensagens)
            Mensagem(m.texto, m.tamanhoFonte, m.disparaSomErro);
        enviado = !r.falhou;
    }
    if (!enviado)
        CancelaEtiquetaUmaVez(QStringLiteral("04-Falha na impressão"));
    if (!arquivo.isEmpty())
        QFile::remove(arquivo);
    return enviado;
}

// The layout's date of last use, kept after each label; false when it could not be written.
bool TGeraEtiquetaTesteira::MarcaLayoutUtilizado(const QString &base, double idLayout)
{
    return Registra([&] { SetaDataUtilizacaoLayout(base, idLayout); },
                    QT_TRANSLATE_NOOP("U_GeraEtiquetaProducao", "Não foi possível registrar a utilização do Layout (%1)!\r\r%2"),
                    TextoIdLayout(idLayout));
}

// Runs a bookkeeping step of a label (a lost connection or a locked plant makes it fail): the failure is
// shown with its cause (the message's %1 is the step's subject, %2 the cause) and the label goes on. False
// when it failed.
bool TGeraEtiquetaTesteira::Registra(const std::function<void()> &passo, const char *mensagem, const QString &assunto)
{
    try {
        passo();
        return true;
    } catch (...) {
        const std::exception_ptr erro = std::current_exception();
        qCWarning(lcWorker).noquote() << "label bookkeeping failed:" << textoDoErro(erro);
        Mensagem(QCoreApplication::translate("U_GeraEtiquetaProducao", mensagem).arg(assunto, textoDoErro(erro)), 20, true);
    }
    return false;
}

// An error no step handled ends the request. The operator is told once, and a lot the current label
// recorded is cancelled: it would otherwise stay in stock without a label on its box.
void TGeraEtiquetaTesteira::FalhaInesperada(std::exception_ptr erro)
{
    const QString detalhe = textoDoErro(erro);
    qCWarning(lcWorker).noquote() << "label request ended:" << detalhe;
    const char *problemas = QT_TRANSLATE_NOOP("U_GeraEtiquetaProducao", "Problemas ao gerar Etiqueta Testeira! ");
    try {
        Mensagem(QCoreApplication::translate("U_GeraEtiquetaProducao", problemas) + QLatin1Char('\r') + detalhe, 12, true);
        if (!m_contexto.loteEntradaGravado.isNull())
            CancelaEtiquetaUmaVez(QStringLiteral("07-") + QString::fromUtf8(problemas) + QLatin1Char('\r') + detalhe);
    } catch (...) {
        // The connection that failed may fail the cancellation too; the log keeps the cause.
        qCWarning(lcWorker).noquote() << "the failed label could not be cancelled:" << textoDoErro(std::current_exception());
    }
}

// A label is undone at most once: after "02-" or "03-" the send step finds nothing to send and would
// ask again, and undoing a reprocessing twice would remove a second account movement.
void TGeraEtiquetaTesteira::CancelaEtiquetaUmaVez(const QString &motivo)
{
    if (m_contexto.etiquetaCancelada)
        return;
    m_contexto.etiquetaCancelada = true;
    qCInfo(lcWorker).noquote() << "label cancelled:" << motivo.left(120);
    PassosEtiqueta::CancelaEtiqueta(etiqueta, m_contexto, motivo);
}

void TGeraEtiquetaTesteira::Mensagem(const QString &texto, int tamanhoFonte, bool somErro)
{
    m_contexto.exibe(texto, tamanhoFonte, somErro);
}

// ---------------------------------------------------------------------------
// Screen steps (GUI thread)
// ---------------------------------------------------------------------------

// A request without a screen part needs the GUI thread only for its messages.
bool TGeraEtiquetaTesteira::temTela() const
{
    const TTelaEtiqueta &t = m_tela;
    return t.BarraStatus || t.BarraProgressao || t.Q_Rastreabilidade || t.Q_Resumo || t.Q_BuscaPallet || t.Q_SaldoProducao;
}

void TGeraEtiquetaTesteira::IniciaStatus()
{
    if (!m_tela.BarraStatus)
        return;
    for (QWidget *painel : m_tela.BarraStatus->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        m_tela.BarraStatus->removeWidget(painel);
    m_tela.BarraStatus->showMessage(QCoreApplication::translate("U_GeraEtiquetaProducao", "Etiquetas : 1 de %1").arg(etiqueta.qtdEtiquetas));
}

void TGeraEtiquetaTesteira::IniciaBarraProgressao()
{
    if (!m_tela.BarraProgressao)
        return;
    m_tela.BarraProgressao->setMaximum(etiqueta.qtdEtiquetas);
    m_tela.BarraProgressao->setValue(0);
}

void TGeraEtiquetaTesteira::IncrementaBarraProgressao()
{
    if (m_tela.BarraProgressao)
        m_tela.BarraProgressao->setValue(m_tela.BarraProgressao->value() + 1);
}

void TGeraEtiquetaTesteira::AtualizaStatus()
{
    if (m_tela.BarraStatus)
        m_tela.BarraStatus->showMessage(QCoreApplication::translate("U_GeraEtiquetaProducao", "Etiquetas Impressas: %1 de %2").arg(etiqueta.iteracaoEtiquetas).arg(etiqueta.qtdEtiquetas));
}

void TGeraEtiquetaTesteira::AtualizaConsultas()
{
    reabreIgnorandoErros(m_tela.Q_Rastreabilidade);
    reabreIgnorandoErros(m_tela.Q_Resumo);
    if (m_tela.Q_BuscaPallet) {
        m_tela.Q_BuscaPallet->close();
        try {
            m_tela.Q_BuscaPallet->open();
        } catch (...) {
            qCWarning(lcWorker).noquote() << "pallet label query failed:" << caughtReason();
            Mensagem(QCoreApplication::translate("U_GeraEtiquetaProducao", "Problemas com a impressão da Etiqueta Pallet!"), 20, true);
        }
    }
    reabreSaldo(m_tela.Q_SaldoProducao);
}

void TGeraEtiquetaTesteira::AtualizaEtiquetasInternas()
{
    if (m_tela.Q_EtiquetaInterna && m_tela.Q_EtiquetaInterna->isActive())
        reabreIgnorandoErros(m_tela.Q_EtiquetaInterna);
}

void TGeraEtiquetaTesteira::MostraPainelConfirmacao(bool visivel)
{
    if (!m_tela.pnlConfirmaPesagem)
        return;
    m_tela.pnlConfirmaPesagem->setVisible(visivel);
    if (visivel)
        m_tela.pnlConfirmaPesagem->repaint();
}

void TGeraEtiquetaTesteira::MostraMensagem()
{
    apresentador()(m_contexto.mensagemSincronizada.trimmed(), m_contexto.tamanhoFonteMsg, m_contexto.disparaSomErro);
}
