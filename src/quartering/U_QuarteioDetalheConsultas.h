#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Query;

// The station's questions to the plant database that need no screen: ids in, values out. Its statements
// are prepared once and kept, since a label is checked several times per piece.
class ConsultasEstacao
{
public:
    ConsultasEstacao();
    ~ConsultasEstacao();
    ConsultasEstacao(const ConsultasEstacao &) = delete;
    ConsultasEstacao &operator=(const ConsultasEstacao &) = delete;

    // A product by its code; sequencial 0 when there is none.
    struct Produto
    {
        qint32 sequencial = 0;
        QString descricao;
        QString sexo;
        bool ignorarSexo = false;
    };
    Produto produto(const QString &codigo);

    // The newest check-weighing of a carcass half, and whether any of that half's is released.
    struct Conferencia
    {
        bool existe = false;
        bool liberada = false;
        QString pesoFrio;
        QString pesoQuente;
    };
    Conferencia conferenciaDaCarcaca(qint64 registro, int banda);
    // Slaughter sequences of the carcass's chamber opening still to be check-weighed, comma-separated.
    QString sequenciasSemConferir(qint64 registro, int banda);

    // The order's line for a raw material: whether there is one and its slaughter date (null when open).
    struct MateriaPrimaNaOrdem
    {
        bool existe = false;
        QVariant dataAbate;
    };
    MateriaPrimaNaOrdem materiaPrimaNaOrdem(const QVariant &sequencialProduto, double ordem);
    bool produtoNaOrdem(qint32 sequencial, double ordem);
    // Codes of the order's products in the carcass product's groups of the family; codigo "T" asks for all.
    // tiposPeca, when given, limits them to those piece types.
    QStringList produtosDaFamilia(double produtoCarcaca, double familia, const QString &codigo, double ordem, const QString &tiposPeca);
    // Codes of the order's products of a piece type allowed for a species.
    QStringList produtosPropostos(int tipo, double especie, double ordem);
    bool especiePermitida(qint32 sequencial, double especie);

    // The slaughter record of a registration, with the line that dressed the given half.
    struct RegistroAbate
    {
        bool existe = false;
        double idEspecie = 0;
        QVariant dataAbate;
        double idLinhaAbate = 0;
        QString descricaoLinha;
    };
    RegistroAbate registroAbate(qint64 registro, int banda);
    QString descricaoEspecie(double idEspecie);
    // A product with rows in the slaughter-line (species) rule accepts only those; without rows, all.
    bool linhaPermitida(qint32 sequencial, double idLinhaAbate);
    bool especieDaCarcacaPermitida(qint32 sequencial, double idEspecie);
    // Whether the slaughter's destination asks for the carcass sex to match (true without a destination).
    bool validaSexo(qint64 registro);

    // The carcass weighing of a registration: one row per anomaly record, with its reason.
    struct PesagemCarcaca
    {
        double idCarcacaPesagem = 0;
        QString sexo;
        QVariant dataAbate;
        QString motivo;
    };
    QList<PesagemCarcaca> pesagemDaCarcaca(qint64 registro);

    // Hindquarter and plate of one half: what was already quartered, reversed pieces included.
    bool traseiroProduzido(qint64 registro, int banda);
    bool pontaDeAgulhaProduzida(qint64 registro, int banda);
    bool quartoTraseiro(double sequencialProduto);

    // An id read from the database as the station holds it; out of range or not whole is a conversion error.
    static qint32 idInteiro(double valor);

private:
    bool permitidoPor(Query &todos, Query &um, qint32 sequencial, double valor);
    std::unique_ptr<Query> m_produto, m_conferencia, m_camara, m_materiaPrima, m_produtoNaOrdem, m_familia, m_propostos,
        m_especie, m_registro, m_descricaoEspecie, m_linhas, m_linha, m_especies, m_especieUm, m_destino, m_traseiro, m_pa,
        m_quartoTraseiro, m_pesagem;
};
