#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The small questions every screen and the label worker put to the plant database, each on a query of
// its own that is freed whether or not the statement succeeds.

QDateTime DataServidor();
QString UsuarioAtual();
QString NomeEstacao();
QVariant EmpresaAtual();
QString NomeEmpresa(double codigoEmpresa);
QVariant BuscaCampo(const QString &tabela, const QString &campo, const QString &campoChave, const QString &condicao,
                    const QVariant &valorChave);
QVariant ValorConfig(const QString &campo);
double ProximoSequencial(const QString &sequencia);
void LimpaClausulaIn(int chave);
void InsereClausulaIn(int chave, const QVariant &valor);
double LayoutAtivo(double idLayout);
void SetaDataUtilizacaoLayout(const QString &databaseName, double idLayout);
QString MensagemErroPkg(const QString &mensagem);
QString HexParaTexto(const QByteArray &hex);
QString CopiaParametrosSessao();

// The work station name from its parts, so the rule can be checked without touching the environment.
QString NomeEstacaoDe(const QString &clientName, const QString &computerName);
