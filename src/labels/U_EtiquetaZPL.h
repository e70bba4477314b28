#pragma once

#include "U_EnvioImpressora.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "Dialect.h"
#include "Query.h"
#include "TEtiqueta.h"

// One named, typed value bound into a label layout's query.
struct TParametrosEtiqueta
{
    QString nome;
    QVariant valor;
    FieldType tipoDados = FieldType::Unknown;
};
using PParametrosEtiqueta = TParametrosEtiqueta *;

// The parameters offered to one label: owns its items; names match case-insensitively, first one wins.
class TParametrosEtiquetaList
{
public:
    TParametrosEtiquetaList() = default;
    TParametrosEtiquetaList(const TParametrosEtiquetaList &) = delete;
    TParametrosEtiquetaList &operator=(const TParametrosEtiquetaList &) = delete;

    int Add(PParametrosEtiqueta Value); // takes ownership
    PParametrosEtiqueta Get(int Index) const;
    PParametrosEtiqueta Items(int Index) const { return Get(Index); }
    PParametrosEtiqueta GetParam(const QString &ParamName) const; // nullptr when none
    PParametrosEtiqueta Params(const QString &ParamName) const { return GetParam(ParamName); }
    int Count() const { return int(m_items.size()); }

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> m_items;
};

// Adds, in the table's order, the label parameters that the layout SQL names (parametrosSql: the SQL's
// parameter names), with their values from the request; then, for new-style layouts, the additional
// parameters of an internal label. quantidadeEtiquetasInternas is the count an internal label prints.
void MontaParametrosEtiqueta(TParametrosEtiquetaList &lista, const QStringList &parametrosSql, const TEtiqueta &etiqueta,
                             bool novoLayout, int quantidadeEtiquetasInternas = 0);

// Hands one label text to the printer port (the route that sends one text: EnviaTextoImpressora; tests
// pass their own to see what would be sent).
using EnviaTextoEtiqueta = std::function<void(const QString &texto, const QString &porta)>;

// The texts of a new-style layout, one per result row, rendered but not sent (statements only; a label
// worker sends them from its own thread). Failures are exceptions.
QStringList MontaEtiquetasZPL(TParametrosEtiquetaList &lista, const QString &sql, const QString &resolucao, double idLayout);

// Renders a new-style layout and sends one label per result row to the port. sql and resolucao, when not
// empty, replace the layout's SQL and the station's resolution ("1", "2", "3"). Failures are exceptions.
bool ImprimeEtiquetaZPL(TParametrosEtiquetaList &lista, const QString &porta, const QString &sql, const QString &resolucao,
                        double idLayout, const EnviaTextoEtiqueta &enviaTexto = EnviaTextoImpressora);

// The template with each column's placeholders filled (see ImprimeEtiquetaZPL); database text that holds
// ZPL's command characters is written as ^FH hexadecimal escapes, so the printer prints it as text.
QString PreencheModeloZPL(const QString &modelo, const QStringList &colunas, const QStringList &valores);

// --- Old-style layouts -----------------------------------------------------------------------------

enum class TipoColunaLayout { Numero, DataHora, Texto, Outro };

// One field row of a record as a column expression of the wrapping SELECT (empty: field left out).
QString MontaExpressaoColuna(const QString &tipoCampo, TipoColunaLayout tipoColuna, bool fixo, bool eliminaEspaco,
                             const QString &conteudo, const QString &formato, const QString &tamanho, const QString &ordemRegistro);

// The data query's columns as the layout names them (Oracle names) and the kind of each, read from the
// first row where the column is not null.
struct TColunasDados
{
    QStringList nomes;
    QList<TipoColunaLayout> tipos;
};
TColunasDados ColunasDados(Query &dados);

// The column expression of the current row of the field rows query (campos); a variable field naming no
// column of the data fails. A unicode field sets unicode.
QString MontaColunaLayout(const Query &campos, const TColunasDados &colunas, bool &unicode);

// The wrapping SELECT around base for the given column expressions.
QString MontaSqlEtiqueta(const QStringList &expressoes, const QString &base, const QStringList &colunasBase, Dialect::Engine engine);

// The lines of a normal label: one or more per result row, fields of one record joined, each trimmed.
// In a ZPL label the values of variable fields are printed as data, never as commands.
QStringList LinhasEtiqueta(Query &etiqueta);
// The text of a unicode label: every value of every row, in order, hexadecimal ones decoded; variable
// fields as in LinhasEtiqueta.
QString TextoEtiquetaUnicode(Query &etiqueta);
// Writes the lines, each ended by CR LF, in the given 8-bit code page. Throws when the file cannot be written.
void GravaArquivoEtiqueta(const QString &arquivo, const QStringList &linhas, const QByteArray &codePage = "windows-1252");

// An old-style label rendered: either lines for a print file or one unicode text; vazia when the
// data gave no row (nothing to print). parametros holds the data query's parameters for the message.
struct TEtiquetaAntiga
{
    bool unicode = false;
    bool vazia = true;
    QStringList linhas;
    QString textoUnicode;
    QList<QPair<QString, QString>> parametros;
};

TEtiquetaAntiga MontaEtiquetaAntiga(const TEtiqueta &etiqueta, const QString &sqlLayout, double idLayout,
                                    const QString &databaseName);

// A layout id as messages write it: the shortest decimal form.
QString TextoIdLayout(double idLayout);
