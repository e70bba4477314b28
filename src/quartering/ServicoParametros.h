#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class Field;
class Query;

// One row of the plant as read at one moment: its values by column name (any case), held without the
// statement that read them.
class RegistroPlanta
{
public:
    RegistroPlanta() = default;
    // The current row of an open statement; an empty result gives its columns, all Null. A statement
    // that was never opened gives no columns.
    static RegistroPlanta daLinhaAtual(const Query &q);

    // False for the record of a statement that was never opened.
    bool lido() const { return !m_nomes.isEmpty(); }
    bool hasField(const QString &nome) const;
    // As a statement's field: an unknown column is a data error, not a Null.
    Field fieldByName(const QString &nome) const;

private:
    QStringList m_nomes;
    QHash<QString, int> m_coluna;
    QVariantList m_valores;
};

// What the station asks of the plant about its line besides the piece: the line's record, the
// production parameters of the line's company and the operator's rights there. It holds no widget and
// no statement of any screen; the parameters are read again whenever asked, so that a change made in
// the plant reaches the next label.
class ServicoParametros
{
public:
    // The line's record and the parameters as the list screen last read them.
    ServicoParametros(const RegistroPlanta &linha, const RegistroPlanta &parametros, const QString &banco = QStringLiteral("Data_Base"));
    ~ServicoParametros();
    ServicoParametros(const ServicoParametros &) = delete;
    ServicoParametros &operator=(const ServicoParametros &) = delete;

    const RegistroPlanta &linha() const { return m_linha; }
    double codigoEmpresa() const;
    double idLinhaProducao() const;
    // The line's record read again from the plant, as the list screen reads its lines.
    void releLinha();

    // The production parameters as last read.
    const RegistroPlanta &parametros() const { return m_parametros; }
    // Reads the production parameters of the line's company now.
    const RegistroPlanta &releParametros();

    // The operator's reversal right on the line's company: empty for none, "T" also for any given label.
    QString PermissaoEstorno();
    // Seconds after its label within which a piece may be reversed or its label printed again; the
    // parameters are read again for it.
    double LimiteTempoEstorno();
    // True when the user's employee record allows second copies: of stock labels at the station, and of
    // classification labels after a supervisor's login.
    static bool PermiteSegundaVia(const QString &usuario);

    // The statements, shared with the list screen that shows the same rows.
    static QStringList sqlParametros();
    static QStringList sqlDireitosUsuarioEstorno();

private:
    QString m_banco;
    RegistroPlanta m_linha;
    RegistroPlanta m_parametros;
    std::unique_ptr<Query> m_leParametros;
};
