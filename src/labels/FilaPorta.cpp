#include "FilaPorta.h"

#include "LabelLog.h"
#include "SaidaPorta.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>
#include <deque>
#include <map>
#include <vector>

// A caller's turn as the port's thread sees it: the step handed over, its outcome, the end.
struct TurnoPorta::Estado
{
    QMutex mutex;
    QWaitCondition mudou;
    std::function<void()> passo;
    bool temPasso = false;
    std::exception_ptr erro;
    bool fim = false;
};

namespace {

// How long the module's end waits for routes that it told to give up.
constexpr int kEsperaRotasEncerradasMs = 1000;
// How long the process's end waits for each port's thread.
constexpr int kEsperaFimProcessoMs = 2000;

} // namespace

class FilaPorta
{
public:
    explicit FilaPorta(const QString &chave) : m_chave(chave) {}

    bool ehAtual() const { return t_atual == this; }

    void entra(const std::shared_ptr<TurnoPorta::Estado> &turno)
    {
        QMutexLocker lock(&m_mutex);
        m_fila.push_back(turno);
        // A thread told to end still runs what is queued before it leaves.
        if (!m_rodando)
            inicia();
        m_chegou.wakeOne();
    }

    // The thread leaves once every turn handed in has run.
    void pedeFim()
    {
        QMutexLocker lock(&m_mutex);
        m_encerrar = true;
        m_chegou.wakeOne();
    }

    bool aguardaFim(QDeadlineTimer prazo)
    {
        std::shared_ptr<QThread> thread;
        {
            QMutexLocker lock(&m_mutex);
            thread = m_thread;
        }
        return !thread || thread->wait(prazo);
    }

private:
    void inicia()
    {
        // A thread that has just decided to leave is let go before the next one starts.
        if (m_thread)
            m_thread->wait();
        m_encerrar = false;
        m_thread.reset(QThread::create([this] { roda(); }));
        m_thread->setObjectName(QStringLiteral("printer port ") + m_chave);
        m_rodando = true;
        m_thread->start();
    }

    void roda()
    {
        t_atual = this;
        while (const std::shared_ptr<TurnoPorta::Estado> turno = proximo())
            atende(*turno);
    }

    std::shared_ptr<TurnoPorta::Estado> proximo()
    {
        QMutexLocker lock(&m_mutex);
        while (m_fila.empty() && !m_encerrar)
            m_chegou.wait(&m_mutex);
        if (m_fila.empty()) {
            m_rodando = false;
            return nullptr;
        }
        std::shared_ptr<TurnoPorta::Estado> turno = m_fila.front();
        m_fila.pop_front();
        return turno;
    }

    // Runs the turn's steps as they come, until its caller ends it.
    static void atende(TurnoPorta::Estado &turno)
    {
        QMutexLocker lock(&turno.mutex);
        for (;;) {
            while (!turno.temPasso && !turno.fim)
                turno.mudou.wait(&turno.mutex);
            if (!turno.temPasso)
                return;
            const std::function<void()> passo = std::exchange(turno.passo, {});
            lock.unlock();
            std::exception_ptr erro;
            try {
                passo();
            } catch (...) {
                erro = std::current_exception();
            }
            lock.relock();
            turno.erro = erro;
            turno.temPasso = false;
            turno.mudou.wakeAll();
        }
    }

    static thread_local const FilaPorta *t_atual;

    const QString m_chave;
    QMutex m_mutex;
    QWaitCondition m_chegou;
    std::deque<std::shared_ptr<TurnoPorta::Estado>> m_fila;
    bool m_encerrar = false;
    bool m_rodando = false;
    std::shared_ptr<QThread> m_thread;
};

thread_local const FilaPorta *FilaPorta::t_atual = nullptr;

namespace {

// The ports' objects, for the process's life. At its end (or when the library is unloaded) their
// threads are ended; one still busy keeps its object, which is then never freed.
struct Registro
{
    QMutex mutex;
    std::map<QString, std::unique_ptr<FilaPorta>> filas;

    ~Registro()
    {
        for (auto &[chave, fila] : filas)
            fila->pedeFim();
        for (auto &[chave, fila] : filas) {
            if (!fila->aguardaFim(QDeadlineTimer(kEsperaFimProcessoMs)))
                (void)fila.release();
        }
    }

    std::vector<FilaPorta *> todas()
    {
        QMutexLocker lock(&mutex);
        std::vector<FilaPorta *> lista;
        for (const auto &[chave, fila] : filas)
            lista.push_back(fila.get());
        return lista;
    }
};

Registro &registro()
{
    static Registro r;
    return r;
}

FilaPorta *filaDaPorta(const QString &chave)
{
    Registro &r = registro();
    QMutexLocker lock(&r.mutex);
    std::unique_ptr<FilaPorta> &fila = r.filas[chave];
    if (!fila)
        fila = std::make_unique<FilaPorta>(chave);
    return fila.get();
}

bool aguardaTodas(const std::vector<FilaPorta *> &filas, QDeadlineTimer prazo)
{
    bool todas = true;
    for (FilaPorta *fila : filas)
        todas = fila->aguardaFim(prazo) && todas;
    return todas;
}

} // namespace

TurnoPorta::TurnoPorta(const QString &chave) : m_fila(filaDaPorta(chave)), m_estado(std::make_shared<Estado>()) {}

TurnoPorta::~TurnoPorta()
{
    termina();
}

void TurnoPorta::executa(const std::function<void()> &passo)
{
    if (m_fila->ehAtual()) {
        passo();
        return;
    }
    QMutexLocker lock(&m_estado->mutex);
    m_estado->passo = passo;
    m_estado->temPasso = true;
    m_estado->erro = nullptr;
    if (!m_naFila) {
        m_naFila = true;
        lock.unlock();
        m_fila->entra(m_estado);
        lock.relock();
    } else {
        m_estado->mudou.wakeAll();
    }
    while (m_estado->temPasso)
        m_estado->mudou.wait(&m_estado->mutex);
    if (const std::exception_ptr erro = std::exchange(m_estado->erro, nullptr))
        std::rethrow_exception(erro);
}

void TurnoPorta::termina()
{
    if (!m_naFila)
        return;
    QMutexLocker lock(&m_estado->mutex);
    m_estado->fim = true;
    m_estado->mudou.wakeAll();
}

void ExecutaNaPorta(const QString &chave, const std::function<void()> &trabalho)
{
    TurnoPorta turno(chave);
    turno.executa(trabalho);
}

bool EncerraSaidasImpressao(int limiteMs)
{
    const std::vector<FilaPorta *> filas = registro().todas();
    for (FilaPorta *fila : filas)
        fila->pedeFim();
    if (aguardaTodas(filas, QDeadlineTimer(limiteMs)))
        return true;
    const bool jaEncerradas = RotasImpressaoEncerradas();
    EncerraRotasImpressao(true);
    const bool todas = aguardaTodas(filas, QDeadlineTimer(kEsperaRotasEncerradasMs));
    if (todas && !jaEncerradas)
        EncerraRotasImpressao(false);
    if (!todas)
        qCCritical(lcImpressao).noquote() << QStringLiteral("printer port thread(s) still running %1 ms after the module closed its routes")
                                                 .arg(kEsperaRotasEncerradasMs);
    return todas;
}
