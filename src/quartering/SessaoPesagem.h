#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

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
    bool m_pesagemAberta = false;
    bool m_podeConfirmar = false;
    bool m_confirmando = false;
    int m_ordemProducao = 0;
};
