#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

// One weighed piece as it is recorded: its quartering record and, for products moved in lots, its
// production lot.
struct PecaPesada
{
    double codigoAlmoxarifado = 0;
    double idEnderecoAlmoxarifado = 0;
    double sequencialProduto = 0;
    qint32 idCarcacaPesagem = 0;
    double peso = 0;
    double tara = 0;
    double idLinhaProducao = 0;
    qint32 tipoPeca = 0;
    qint32 idRegistroAbate = 0;
    qint32 banda = 0;
    QString nomeTerminal;
    int idTabelaPcp = 0;
    // The lot; none for a product moved without lots ("S", or no movement form).
    bool comLote = false;
    QString numeroCaixa;
    double tipoMovimento = 0;
    QString especieMovimento;
    QDateTime dataProducao;
    int diasValidade = 0;
    QVariant dataAbate;
    double taraTotal = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    QString codigoSif;
    double idCamara = 0;
    double idParametroLote = 0;
    double idItemTabelaPcp = 0;
    double idLayout = 0;
};

// The station's write of a weighed piece: the record, its lot and whatever must go with them, in one
// transaction of the station's connection. Inside a transaction opened by someone else it writes under a
// savepoint and leaves that transaction to its owner.
class RepositorioPesagem
{
public:
    struct Gravacao
    {
        double idQuarteio = 0;
        double idLote = 0;
        double idioma = 0;
    };

    // Runs `junto` (given the lot and its language) inside the transaction, after the rows and before the
    // commit: it fails with them. A failure rolls the write back and is thrown on.
    Gravacao grava(const PecaPesada &peca, const std::function<void(const Gravacao &)> &junto = {});
    // The language of a label layout, 0 when it has none or does not exist.
    static double idiomaDoLayout(double idLayout);

private:
    void gravaQuarteio(const PecaPesada &peca, const Gravacao &g, const QDateTime &agora);
    void gravaLote(const PecaPesada &peca, const Gravacao &g, const QDateTime &agora);
};
