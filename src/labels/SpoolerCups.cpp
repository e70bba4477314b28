#include "SpoolerCups.h"

#include "SaidaPorta.h"

#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <cups/cups.h>
#include <memory>

namespace SpoolerCups {

namespace {

// A scheduler that does not answer must not hold a label worker for long: connecting takes at most
// this, and every call keeps within the station's printer wait (and within the route it serves).
constexpr int kEsperaConexaoMs = 5000;
// Each wait for the scheduler is cut into slices this long, at whose end the time left is looked at.
constexpr double kFatiaSegundos = 0.1;

QMutex g_mutex;
QString g_atual;
bool g_atualLida = false;

struct FechaHttp
{
    void operator()(http_t *http) const { httpClose(http); }
};
using Conexao = std::unique_ptr<http_t, FechaHttp>;

// Asked by libcups at every slice a read or write of the scheduler waits: go on while there is time.
int continuaEsperando(http_t *, void *prazo)
{
    return static_cast<const PrazoRota *>(prazo)->esgotado() ? 0 : 1;
}

Conexao conecta(const PrazoRota &prazo)
{
    const int espera = qMin(kEsperaConexaoMs, prazo.restaMs());
    if (espera <= 0)
        return nullptr;
    // The scheduler is taken from the environment each time, so a changed CUPS_SERVER is honoured.
    cupsSetServer(nullptr);
    Conexao http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, espera, nullptr));
    if (http)
        httpSetTimeout(http.get(), kFatiaSegundos, continuaEsperando, const_cast<PrazoRota *>(&prazo));
    return http;
}

int esperaDaEstacao()
{
    return ConfiguracaoImpressao::carrega().esperaMs;
}

struct Destinos
{
    cups_dest_t *lista = nullptr;
    int quantidade = 0;
    ~Destinos() { cupsFreeDests(quantidade, lista); }
};

void leDestinos(Destinos &d)
{
    const PrazoRota prazo(esperaDaEstacao());
    Conexao http = conecta(prazo);
    if (http)
        d.quantidade = cupsGetDests2(http.get(), &d.lista);
}

int codigoAtual()
{
    const int codigo = int(cupsLastError());
    return codigo > IPP_STATUS_OK_EVENTS_COMPLETE ? codigo : int(IPP_STATUS_ERROR_INTERNAL);
}

} // namespace

QStringList Impressoras()
{
    Destinos d;
    leDestinos(d);
    QStringList nomes;
    for (int i = 0; i < d.quantidade; ++i) {
        if (!d.lista[i].instance)
            nomes << QString::fromUtf8(d.lista[i].name);
    }
    return nomes;
}

QString ImpressoraAtual()
{
    QMutexLocker lock(&g_mutex);
    if (!g_atualLida) {
        g_atualLida = true;
        Destinos d;
        leDestinos(d);
        if (cups_dest_t *padrao = cupsGetDest(nullptr, nullptr, d.quantidade, d.lista))
            g_atual = QString::fromUtf8(padrao->name);
    }
    return g_atual;
}

void DefineImpressoraAtual(const QString &nome)
{
    QMutexLocker lock(&g_mutex);
    g_atualLida = true;
    g_atual = nome;
}

bool ImpressoraExiste(const QString &nome)
{
    return !nome.isEmpty() && Impressoras().contains(nome);
}

Resultado EnviaTrabalho(const QString &impressora, const QString &titulo, const QByteArray &dados, const char *formato)
{
    // libcups keeps a connection of its own for each thread (making a job opens it to look the queue
    // up). The spooler's thread lives on between jobs, so that connection goes with the job instead
    // of holding the scheduler while the thread waits; setting the server closes it.
    const auto soltaConexao = qScopeGuard([] { cupsSetServer(nullptr); });
    const PrazoRota prazo(esperaDaEstacao());
    Conexao http = conecta(prazo);
    if (!http || !ImpressoraExiste(impressora))
        return {Resultado::Abrir, codigoAtual()};
    const QByteArray fila = impressora.toUtf8();
    const int job = cupsCreateJob(http.get(), fila.constData(), titulo.toUtf8().constData(), 0, nullptr);
    if (job <= 0)
        return {Resultado::Adicionar, codigoAtual()};
    if (cupsStartDocument(http.get(), fila.constData(), job, titulo.toUtf8().constData(), formato, 1) != HTTP_STATUS_CONTINUE
        || (!dados.isEmpty() && cupsWriteRequestData(http.get(), dados.constData(), size_t(dados.size())) != HTTP_STATUS_CONTINUE)) {
        cupsFinishDocument(http.get(), fila.constData());
        cupsCancelJob2(http.get(), fila.constData(), job, 0);
        return {Resultado::Transferir, codigoAtual()};
    }
    if (cupsFinishDocument(http.get(), fila.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return {Resultado::Escalonar, codigoAtual()};
    return {};
}

} // namespace SpoolerCups
