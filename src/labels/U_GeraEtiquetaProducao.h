#pragma once

#include "TEtiqueta.h"
#include "U_GeraEtiquetaProducaoConexao.h"

#include <QString>
#include <QThread>
#include <exception>
#include <functional>

// The label worker: carries out one label request on its own thread (box number, validation, lot,
// shelf, second-copy marks, printing) and frees itself when done. Its statements and its rendering run
// on that thread, on a connection of its own opened like the station's once the station has committed;
// only the screen steps (status, gauge, the screen's datasets, the panel, a message) run on the GUI
// thread, through a blocking queued call. Workers that write straight to a port hold one process-wide
// turn for their whole run, in the order they were created.
class TGeraEtiquetaTesteira : public QThread
{
    Q_OBJECT
public:
    // Starts a worker for the request and returns it running; the caller must not keep the pointer
    // beyond the GUI thread's next turn of the event loop (the worker deletes itself when it ends).
    // `tela` holds the calling screen's parts the worker reports on.
    static TGeraEtiquetaTesteira *CriarEtq(const TEtiqueta &etq, bool etqInterna, const TTelaEtiqueta &tela = {});

    bool processoTerminado() const { return m_processoTerminado.loadAcquire(); }
    void setProcessoTerminado(bool valor) { m_processoTerminado.storeRelease(valor); }

    // Not used by the worker; kept for callers that hand slaughter lots around with it.
    TLoteAbate loteAbate;

    // How many workers exist now (running, or ended and not yet freed).
    static int emExecucao();
    // Waits, with the event loop turning, until no worker exists or limiteMs has passed; true when none
    // is left. For a screen that closes while its labels are printing.
    static bool AguardaTermino(int limiteMs);
    // The module's end: waits as above; workers still running at the limit run no further database or
    // screen step, their printer routes give up, and they get a short while more to end; the reason is
    // logged. True when none was left at the limit.
    static bool EncerraTrabalhos(int limiteMs);

    // Shows one of the worker's messages on the GUI thread and returns when the operator closed it.
    // The standard message dialog by default; a command-line front end may print instead.
    using Apresentador = std::function<void(const QString &texto, int tamanhoFonte, bool disparaSomErro)>;
    static void setApresentador(Apresentador apresentador);

signals:
    // Emitted on the worker's thread as each label's steps end (number of the label, printed or not).
    void etiquetaConcluida(int iteracao, bool impressa);

protected:
    void run() override;

private:
    TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna, const TTelaEtiqueta &tela);
    ~TGeraEtiquetaTesteira() override;

    void IniciaAposGravacao();
    void Execute();
    void PreparaExecucao();
    bool ExecutaEtiqueta();
    void ImprimeEtiquetaAtual();
    void MostraConfirmacao();
    bool ImprimeEtiqueta(bool secundaria);
    bool ImprimeLayoutNovo(double idLayout, const QString &sqlLayout);
    bool ImprimeLayoutAntigo(double idLayout, const QString &descricao, const QString &sqlLayout, bool ativo);
    bool EnviaArquivo(const QString &arquivo);
    bool MarcaLayoutUtilizado(const QString &base, double idLayout);
    bool Registra(const std::function<void()> &passo, const char *mensagem, const QString &assunto);
    void FalhaInesperada(std::exception_ptr erro);
    void CancelaEtiquetaUmaVez(const QString &motivo);
    void Mensagem(const QString &texto, int tamanhoFonte, bool somErro);

    // Screen steps (GUI thread).
    bool temTela() const;
    void IniciaStatus();
    void IniciaBarraProgressao();
    void IncrementaBarraProgressao();
    void AtualizaStatus();
    void AtualizaConsultas();
    void AtualizaEtiquetasInternas();
    void MostraPainelConfirmacao(bool visivel);
    void MostraMensagem();

    // Runs f on the GUI thread and waits for it; its exception reaches the worker.
    void sincroniza(const std::function<void()> &f);
    // Runs a step of statements here, unless the module has stopped waiting for its workers.
    void passo(const std::function<void()> &f);

    TContextoEtiqueta m_contexto;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    int quantidadeEtiquetasInternas = 0;
    quint64 m_vez = 0; // turn of a direct-port worker
    TConexaoEtiqueta m_conexao;
    TTelaEtiqueta m_tela; // touched on the GUI thread only
    std::exception_ptr m_falhaPreparo;

protected:
    TEtiqueta etiqueta;
    QString dataBaseNameThread;

private:
    QAtomicInteger<bool> m_processoTerminado = false;
};
