#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

class Query;
class QProgressBar;
class QStatusBar;
class QWidget;

// One slaughter lot a box is made from and how many of its pieces went into the box.
struct TLoteAbate
{
    QVariant idLoteAbate;
    QVariant quantidadePeca;
};

// The label request a screen fills and hands to the label worker: a value, which the worker's thread
// reads as its own (the screen's components and datasets travel apart, in TTelaEtiqueta). A
// default-constructed request is the empty one: flags off, Variants Null, dates invalid, numbers 0.
struct TEtiqueta
{
    // A request that only prints: `quantidade` labels of the layout at the port, recording and validating
    // nothing. The caller adds what the layout's statement reads.
    static TEtiqueta SomenteImpressao(double idLayout, const QString &porta, int quantidade)
    {
        TEtiqueta etq;
        etq.imprimeTesteira = true;
        etq.geraLoteEntrada = false;
        etq.validaTesteira = false;
        etq.qtdEtiquetas = quantidade;
        etq.portaImpressora = porta;
        etq.idLayoutImpressao = idLayout;
        return etq;
    }

    int iteracaoEtiquetas = 0;
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    QVariant idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    bool usaSpoolImpressora = false;
    bool imprimeTesteira = false;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    bool retornoValidacaoTesteira = false;
    int qtdEtiquetas = 0;
    bool validaQtdMinima = false;
    int qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    int qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    double pesoMinimo = 0;
    double pesoMaximo = 0;
    bool ImprimePallet = false;
    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    QString PreEtiquetasLeitura;
    QVariant idLoteEntradaGerado;
    QString origemProcessoLinha;
    QString operacaoProcessoTela;
    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedidaProduto;
    QString tipoPrateleira;
    QString portaImpressora;
    int qtdPC = 0;
    bool validaTara = false;
    double tara = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    bool validaPeso = false;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    QDateTime dataProducao;
    QDateTime dataImpressa;
    bool validarDataValidade = false;
    QDateTime dataValidade;
    QVariant dataAbate;
    QVariant dataCongelamento;
    QVariant sexo;
    int producao = 0;
    int reimpressao = 0;
    int reprocessamento = 0;
    int reclassificacao = 0;
    double tipoMovimento = 0;
    QString especieMovimento;
    QString numeroCaixa;
    QString codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;
    QVariant idLocalProducao;
    QVariant tipoEmbalagem;
    QVariant idOrdemVenda;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QVariant idLoteAnteriorRep;
    QString cracha;
    QVariant idCarcacaPesagem;
    QVariant idLoteEntrada;
    int banda = 0;
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    bool validaIdiomaProduto = false;
    QVariant idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    bool imprimeCodigoFabricaCodBar = false;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;
    QVariant codigoCliente;
    QVariant codigoProdutoSimilar;
    QVariant sequencialProdutoSimilar;
    QVariant idPallet;
    QVariant idGancheira;
    qint16 atualizaLoteAbate = 0;
    QString nomeTerminal;
    // Slaughter lots of the box; recorded by the first label that records them, then emptied.
    QList<TLoteAbate> listaLoteAbate;
    double pesoPadraoReal = 0;
    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    QString agruparProcesso;
    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;
    QList<QVariant> etiquetasInternas; // ids of the internal labels linked to the new lot
    QString rastreabilidade;
    QList<std::pair<QString, QString>> parametrosAdicionais; // name and value of further label parameters (internal labels)
    bool etiquetaInterna = false;
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;
    QString dataBaseName;
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;
    QString codigoBarrasEtiquetaInterna;
    QVariant idRecepcaoOrigem;
    QVariant idRastreioOrigem;
    bool etiquetaRetornoMateriaPrima = false;
    double pesoRetornoMateriaPrima = 0;
    double qtdeEtiquetaRetorno = 0;
};

// The calling screen's parts a label request reports on, each optional: the worker touches them only on
// the GUI thread, and a component the screen has freed meanwhile is left alone.
struct TTelaEtiqueta
{
    QPointer<QProgressBar> BarraProgressao;
    QPointer<QStatusBar> BarraStatus;
    // Closed and opened again after each label (datasets of the screen, on its connection).
    Query *Q_Rastreabilidade = nullptr;
    Query *Q_Resumo = nullptr;
    Query *Q_BuscaPallet = nullptr;
    Query *Q_SaldoProducao = nullptr;
    // The internal labels of the request, opened again once their lot is recorded: it shows the link.
    Query *Q_EtiquetaInterna = nullptr;
    QPointer<QWidget> pnlConfirmaPesagem;
};

// The label worker's state of the current label, handed to the lot, shelf, cancellation and validation
// steps. Those steps run on the worker's thread, on its connection; they show messages (on the GUI
// thread) and cancel through the two callbacks below, which the worker fills. A step that
// ends the whole request after reporting throws ExceptionHook::Abort (any other exception ends it too).
struct TContextoEtiqueta
{
    // The current label is still valid; true at the start of each label, false after any failed check.
    bool validouEtq = true;
    // The message a step shows, its font size and whether the error sound plays with it.
    QString mensagemSincronizada;
    int tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    // Database name of the worker's statements ("data_base" when the request names none).
    QString dataBaseNameThread = QStringLiteral("data_base");
    // The current label has been cancelled; a later request to cancel it again is ignored.
    bool etiquetaCancelada = false;
    // The earlier lot whose reprocessing exit the current label recorded and has not reversed (Null when
    // none): a cancellation reverses only that exit, never a movement another label wrote.
    QVariant loteReprocessadoGravado;
    // The lot the current label recorded (Null until its lot step committed). idLoteEntradaGerado still
    // holds the previous label's lot while this label's lot step runs, so a cancellation deletes and frees
    // only this one: never a lot an earlier label of the request recorded and printed.
    QVariant loteEntradaGravado;

    // Shows mensagemSincronizada modally (font tamanhoFonteMsg, sound disparaSomErro); returns when the
    // operator has closed it.
    std::function<void()> mostraMensagem;
    // Cancels the current label with a reason ("01-"..."06-"), at most once per label.
    std::function<void(const QString &motivo)> cancelaEtiqueta;

    // Sets the message fields and shows the message.
    void exibe(const QString &texto, int tamanhoFonte, bool somErro)
    {
        mensagemSincronizada = texto;
        tamanhoFonteMsg = tamanhoFonte;
        disparaSomErro = somErro;
        if (mostraMensagem)
            mostraMensagem();
    }

    // Cancels through the worker's guarded cancellation.
    void cancela(const QString &motivo)
    {
        if (cancelaEtiqueta)
            cancelaEtiqueta(motivo);
    }
};
