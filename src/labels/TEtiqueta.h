#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class Query;

// The label request a screen fills and hands over for printing: the fields that the label's layout and
// its box number read. Zero-initialised means: nothing set (Variants Null, dates invalid, numbers 0).
struct TEtiqueta
{
    double sequencialProduto = 0;
    QString codigoProduto;
    QString portaImpressora;
    int qtdPC = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    QDateTime dataProducao;
    QDateTime dataImpressa;
    QDateTime dataValidade;
    QVariant dataAbate;
    QString numeroCaixa;
    double numeroLote = 0;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QString cracha;
    QVariant idCarcacaPesagem;
    QVariant idLoteEntrada;
    int banda = 0;
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    QVariant idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;
    QVariant codigoCliente;
    QVariant codigoProdutoSimilar;
    QVariant sequencialProdutoSimilar;
    QVariant idPallet;
    QVariant idGancheira;
    QString rastreabilidade;
    Query *Q_ParametrosAdicionais = nullptr; // columns parametro, valor (internal labels)
    bool etiquetaInterna = false;
    QString dataBaseName;
    QString codigoBarrasEtiquetaInterna;
};
