#pragma once

#include "Query.h"
#include "Recusa.h"
#include "RepositorioPesagem.h"
#include "U_QuarteioDetalheConsultas.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// What the session's checks and write ask of the screen that shows it: what the operator typed or chose,
// what the station was opened with, the reading of the carcass label, the label of a recorded piece, and
// how a refusal is shown. A refusal is shown when it happens, before the next check runs.
class VistaPesagem
{
public:
    virtual ~VistaPesagem() = default;

    virtual double tara() const = 0;
    virtual QString enderecoMostrado() const = 0;
    // The chosen address's key, null when none is chosen.
    virtual QVariant enderecoEscolhido() const = 0;
    virtual bool haEnderecos() const = 0;
    virtual QString produto() const = 0;
    virtual QString etiqueta() const = 0;

    virtual int ordemAtiva() const = 0;
    virtual Field campoDaLinha(const QString &nome) const = 0;
    virtual Field parametro(const QString &nome) const = 0;
    virtual bool temParametro(const QString &nome) const = 0;
    // A field of the product chosen for the piece; null when none is loaded.
    virtual Field campoDoProduto(const QString &nome) const = 0;
    // The company's label numbering parameters.
    virtual bool haNumeroEtiqueta() const = 0;
    virtual Field numeroEtiqueta(const QString &nome) const = 0;
    // The slaughter record of the carcass shown.
    virtual double registroDaCarcaca() const = 0;
    virtual double camaraDoEndereco(double idEndereco) = 0;

    // The label as typed by hand (the reader off), and the label field rewritten as completed.
    virtual bool entradaManual() const = 0;
    virtual void mostraEtiqueta(const QString &etiqueta) = 0;
    // Whether the bar code parameters found for the label say it has all its 16 digits.
    virtual bool codigoDeBarrasCompleto() const = 0;
    // The declassification reasons the chosen product accepts: by the quartering parameters (when it has
    // any) or by the reasons' own register.
    virtual bool haMotivosDoProduto() const = 0;
    virtual bool motivoDoProdutoPermitido(const QString &sigla) = 0;
    virtual bool motivoDesclassificacaoPermitido(const QString &sigla) = 0;

    // The product against the carcass just read; a refusal there sets `erro`.
    virtual void validaProdutoCarcaca() = 0;
    // The label of a piece being recorded, asked inside its write; the refusal to show once it is
    // committed, or empty.
    virtual QString requisitaEtiqueta(double idLote, double idioma) = 0;
    virtual void mostra(const Recusa &recusa) = 0;
};

// A label of a recorded lot asked of the station; a second copy carries its reason.
struct PedidoEtiqueta
{
    double idLoteEntrada = 0;
    double idIdioma = 0;
    bool segundaVia = false;
    double idMotivoSegundaVia = 0;
};

// The weighing of one line at the station, without its screen: the piece being weighed (what its carcass
// label and the scale said), what the station read of its line and parameters, and the arming of the
// confirmation. The screen shows it and feeds it; the checks and the write read it.
class SessaoPesagem : public QObject
{
    Q_OBJECT
public:
    explicit SessaoPesagem(QObject *parent = nullptr);
    ~SessaoPesagem() override;

    // The piece being weighed.
    double id_linha_producao = 0;
    QDateTime data_producao;
    int dias_validade = 0;
    bool etiqueta_lida = false;
    qint32 id_registro_abate = 0;
    qint32 banda = 0;
    qint32 tipo_peca = 0;
    qint32 id_carcaca_pesagem = 0;
    QVariant data_abate;
    QString sexo_carcaca;
    QString codigo_produto_anterior;
    double peso_liquido = 0;

    // The station's state: the reading, the product's tares and what the line's parameters gave.
    QString nomeTerminal;
    bool Nova_Pesagem = false;
    bool Pesando = false;
    bool erro = false;
    bool erro_codigo_barras = false;
    bool Estorno = false;
    QString CodBarra;
    int qtd_dig = 0;
    bool ProcessoEtiqueta = false;
    bool ProcessoEtiquetaProduto = false;
    bool produtoImprimeEtiqueta = false;
    long double PesoMinimoNovaPesagem = 0;
    double valor_tara = 0;
    double tara_produto = 0;
    double tara_embalagem = 0;
    double tara_caixa = 0;
    double p_pesoCarretilha = 0;
    double p_pesoGancheira = 0;
    double tipo_movimento_entrada = 0;
    double tipo_movimento_saida = 0;
    QString especie_movimento;
    double id_layout = 0;
    double id_endereco_almox = 0;
    double codigo_almox = 0;
    double id_especie = 0;
    double id_linha_abate = 0;
    QString descricao_especie;
    QString descricao_linha;
    double vtipoPecaOld = 0;
    double vidEspecieOld = 0;

    // Whether the operator has opened the weighing (the toolbar's open/close button).
    bool pesagemAberta() const { return m_pesagemAberta; }
    void setPesagemAberta(bool aberta) { m_pesagemAberta = aberta; }

    // Whether the weight on the scale may be confirmed: set by a stable reading, cleared when the piece
    // moves, leaves or is confirmed. A dialog of the confirmation leaves the event loop running, so the
    // confirmation asks again before it writes.
    bool podeConfirmar() const { return m_podeConfirmar; }
    void setPodeConfirmar(bool pode) { m_podeConfirmar = pode; }

    // The confirmation in progress: a stable weight arriving while one of its dialogs is open must not
    // confirm the same piece a second time. False when one is already running.
    bool iniciaConfirmacao();
    void terminaConfirmacao() { m_confirmando = false; }
    bool confirmando() const { return m_confirmando; }

    // The production order the station weighs for: the one shown, and the one written with every lot.
    int ordemProducao() const { return m_ordemProducao; }
    void setOrdemProducao(int ordem) { m_ordemProducao = ordem; }

    // Forgets the carcass of the piece just handled: its record, half, piece type and slaughter date.
    void esqueceCarcaca();

    // The confirmation of the piece on the scale: its checks in their order, then, when none refused it,
    // it is still on the scale and no reversal is open, its write.
    enum class Desfecho {
        Recusada,          // a check refused it, or it may no longer be confirmed: nothing written
        Gravada,           // recorded with its lot and label
        TraseiroRecusado,  // the hindquarter/plate rule refused it at the write: nothing written
        FalhaNaGravacao,   // the write failed and was undone; the operator has been told why
    };
    Desfecho confirmaPeca(VistaPesagem &vista);
    // The refusals of the last confirmation, in the order they were shown.
    const Recusas &recusas() const { return m_recusas; }
    // What the last recorded piece was, for the message bar.
    QString linhaConfirmacao() const { return m_linhaConfirmacao; }

    // The reading of the carcass label at confirmation, in its order: the first refusal ends it, and
    // sends the operator back to the label.
    void leEtiqueta(VistaPesagem &vista);
    // True when the slaughter record already carries the flag of this half and piece ("A1".."B3").
    bool registroAbateLido(double idRegistro, const QString &meiaETipo);
    // The slaughter-record flag named by a label's half and piece characters ("A1".."B3"); empty for
    // anything else, so that no other text ever names a column.
    static QString colunaFlagRegistroAbate(const QString &meiaETipo);
    // The slaughter record a label names; a label without its 13 digits is a conversion error.
    static qint64 registroDaEtiqueta(const QString &etiqueta);

    // The checks the station also runs on their own, each showing its refusal.
    bool verificaEnderecoBloqueado(VistaPesagem &vista, const QVariant &idEndereco);
    bool verificaCapacidadeEndereco(VistaPesagem &vista, double idEndereco, double sequencialProduto);
    void verificaQuantidadePlano(VistaPesagem &vista);
    bool verificaQuartoTraseiroPA(VistaPesagem &vista, int tipoPeca, int bandaNumero, double produto, double registro);

    // Hands a label request to the station that shows this weighing. False when it prints nothing for it:
    // no station takes requests, or a second copy of a lot the station does not list. A failure to print
    // reaches the caller.
    bool pedeEtiqueta(const PedidoEtiqueta &pedido);
    void setAtendeEtiqueta(std::function<bool(const PedidoEtiqueta &)> atende) { m_atendeEtiqueta = std::move(atende); }

signals:
    // A message for the station's message form: on its panel at that size, or on its line.
    void mensagemPainel(const QString &texto, int tamanho);
    void mensagemLinha(const QString &texto, int tamanho);
    // The day's pieces changed (a reversal): the station lists them again.
    void pecasAlteradas();

private:
    std::function<bool(const PedidoEtiqueta &)> m_atendeEtiqueta;
    struct ItemOrdem
    {
        double idParametroLote = 0;
        double idItemTabelaPcp = 0;
    };
    // One check of the confirmation: after a refusal only those marked so still run.
    struct Passo
    {
        bool aposRecusa;
        std::function<void()> verifica;
    };
    QList<Passo> passosDaConfirmacao(VistaPesagem &vista);
    // A refusal shown; falha() also marks the piece refused.
    void recusa(VistaPesagem &vista, const Recusa &r);
    void falha(VistaPesagem &vista, const Recusa &r);
    void verificaTaraEEndereco(VistaPesagem &vista);
    void verificaOrdemAtiva(VistaPesagem &vista);
    void verificaCodigoFabrica(VistaPesagem &vista);
    void verificaProdutoInformado(VistaPesagem &vista);
    void verificaCodigoDeBarras(VistaPesagem &vista);
    void verificaMovimentosDoQuarteio(VistaPesagem &vista);
    void verificaLayoutDoQuarteio(VistaPesagem &vista);
    void verificaEnderecoEscolhido(VistaPesagem &vista);
    void verificaAlmoxarifadoDoEndereco(VistaPesagem &vista);
    void verificaPesoZerado(VistaPesagem &vista);
    ItemOrdem itemDaOrdem(double sequencialProduto) const;
    void verificaLimitesDePeso(VistaPesagem &vista, double sequencialProduto);
    Desfecho gravaPeca(VistaPesagem &vista, double sequencialProduto, const ItemOrdem &item);
    QString numeroDaCaixa(VistaPesagem &vista, const QString &codigoFabrica);
    PecaPesada pecaPesada(VistaPesagem &vista, double sequencialProduto, const ItemOrdem &item, const QString &numeroCaixa) const;
    bool pedeEtiqueta() const;
    void mostraFalhaDaGravacao(VistaPesagem &vista, const std::exception &e);
    QString linhaDeConfirmacao(VistaPesagem &vista, const QString &numeroCaixa) const;
    ConsultasEstacao &consultas();

    // The steps of the reading, in their order.
    void recusaLeitura(VistaPesagem &vista, const Recusa &r, bool limpaProduto);
    static int digitoDaEtiqueta(const QString &caractere);
    void preencheCodigoManual(VistaPesagem &vista);
    bool formaDeLeituraValida(VistaPesagem &vista);
    void leRegistroAbate();
    bool carcacaPermitidaParaOProduto(VistaPesagem &vista);
    bool carcacaAbatidaHaMuitosDias(VistaPesagem &vista);
    bool composicaoJaLida(VistaPesagem &vista);
    void verificaMotivosDeDesclassificacao(VistaPesagem &vista, const QList<ConsultasEstacao::PesagemCarcaca> &pesagem);
    void registraLeitura(VistaPesagem &vista, const ConsultasEstacao::PesagemCarcaca &pesagem);
    // Run for every label, kept prepared.
    Query m_registroAbate;
    Query m_verificaComposicao;
    Query m_verificaRastreabilidade;

    Recusas m_recusas;
    QString m_linhaConfirmacao;
    std::unique_ptr<ConsultasEstacao> m_consultas;
    bool m_pesagemAberta = false;
    bool m_podeConfirmar = false;
    bool m_confirmando = false;
    int m_ordemProducao = 0;
};
