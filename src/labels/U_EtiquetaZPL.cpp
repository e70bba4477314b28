/*
 * Turns a label request into text for a printer, along two routes. For new-style layouts,
 * MontaParametrosEtiqueta builds the parameter list, MontaEtiquetasZPL runs the layout's query and
 * fills the ZPL template once per row, and ImprimeEtiquetaZPL hands each text to the sender it was
 * given. For old-style layouts, MontaEtiquetaAntiga opens the data query to learn its column
 * types, wraps the same query in a second SELECT with one expression per layout field, and reads
 * that result as lines or as one Unicode text. Both routes bind values through AtribuiParametro
 * and share substituiEm, which keeps ^ and ~ in data from acting as printer commands.
 */
#include "U_EtiquetaZPL.h"

#include "DataError.h"
#include "Database.h"
#include "OracleDialect.h"
#include "RotinasBD.h"

#include <QFile>
#include <QHash>
#include <QStringEncoder>
#include <QCoreApplication>

// ---------------------------------------------------------------------------
// TParametrosEtiquetaList
// ---------------------------------------------------------------------------

int TParametrosEtiquetaList::Add(PParametrosEtiqueta Value)
{
    // The list takes ownership of the pointer here, so the item must come from new and the caller
    // must not delete it.
    m_items.emplace_back(Value);
    return int(m_items.size()) - 1;
}

PParametrosEtiqueta TParametrosEtiquetaList::Get(int Index) const
{
    // Both ends are checked before the cast to size_t, which would turn -1 into a huge index.
    if (Index < 0 || Index >= Count())
        throw DataError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return m_items[size_t(Index)].get();
}

// Linear search that ignores case. The first item of a repeated name wins, and an unknown name
// gives nullptr, so callers must test the result before using it.
PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString &ParamName) const
{
    const QString wanted = ParamName.toUpper();
    for (const auto &item : m_items) {
        if (item->nome.toUpper() == wanted)
            return item.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// The label parameters a layout may use
// ---------------------------------------------------------------------------

namespace {

// When a table row may be offered to a layout. SoNovo needs a new-style layout and SoInternaNovo a
// new-style layout of an internal label. NaoInterna takes the rest, which includes internal labels
// printed with an old-style layout.
enum class Oferta { Sempre, SoNovo, SoInternaNovo, NaoInterna };

// Holds a reference to the label, so it must not outlive the call of MontaParametrosEtiqueta that
// creates it.
struct ContextoParametros
{
    const TEtiqueta &etiqueta;
    bool novoLayout;
    int quantidadeEtiquetasInternas;
};

// One row of the parameter table. valor is a plain function pointer, so the lambdas in the table
// cannot capture anything and must take what they need from the context.
struct ParametroOferecido
{
    const char *nome;
    FieldType tipo;
    Oferta oferta;
    QVariant (*valor)(const ContextoParametros &);
};

// An unset date becomes a null value, which valorConverte lets through for any type. An invalid
// date-time wrapped in a QVariant would not count as null and would fail the date check there.
QVariant dataHora(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The station name is put in capitals on both sides of the comparison, so its case in the table
// does not matter.
QVariant maquina(const ContextoParametros &)
{
    return BuscaCampo(QStringLiteral("KELDA_PCP.PARAMETRO_BALANCA"), QStringLiteral("ID_PARAMETRO_BALANCA"),
                      QStringLiteral("upper(ESTACAO)"), QString(), NomeEstacao().toUpper());
}

// The company of the production line; a request without a line carries its own.
QVariant empresaDaLinha(const ContextoParametros &c)
{
    // An idLinhaProducao of 0 means the request has no line, and the lookup is skipped.
    const TEtiqueta &e = c.etiqueta;
    QVariant v = e.codigoEmpresa;
    if (e.idLinhaProducao != 0)
        v = BuscaCampo(QStringLiteral("KELDA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                       QStringLiteral("ID_LINHA_PRODUCAO"), QString(), e.idLinhaProducao);
    // Only old-style layouts fall back to the request's own company when the line gives a blank
    // one. A new-style layout gets the blank value as it was found.
    if (!c.novoLayout && Dialect::valueAsText(v).trimmed().isEmpty())
        v = e.codigoEmpresa;
    return v;
}

// In table order; a name appears twice only where the two rows exclude each other (EMPRESA).
const ParametroOferecido kParametros[] = {
    {"ID_LOTE_ENTRADA", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return c.etiqueta.idLoteEntrada; }},
    {"NUMERO_CAIXA", FieldType::String, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(c.etiqueta.numeroCaixa); }},
    {"ID_IDIOMA", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return c.etiqueta.idIdioma; }},
    {"MAQUINA", FieldType::String, Oferta::Sempre, maquina},
    {"DATA_IMPRESSA", FieldType::DateTime, Oferta::Sempre, [](const ContextoParametros &c) { return dataHora(c.etiqueta.dataImpressa); }},
    {"DATA_PRODUCAO", FieldType::DateTime, Oferta::Sempre, [](const ContextoParametros &c) { return dataHora(c.etiqueta.dataProducao); }},
    {"DATA", FieldType::DateTime, Oferta::SoNovo, [](const ContextoParametros &c) { return dataHora(c.etiqueta.dataProducao); }},
    {"PESO", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(c.etiqueta.pesoLiquido); }},
    {"NUMERO_LOTE", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(c.etiqueta.numeroLote); }},
    {"DATA_VALIDADE", FieldType::DateTime, Oferta::Sempre, [](const ContextoParametros &c) { return dataHora(c.etiqueta.dataValidade); }},
    {"QUANTIDADE", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(double(c.etiqueta.qtdPC)); }},
    {"CODIGO_PRODUTO", FieldType::String, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(c.etiqueta.codigoProduto); }},
    {"TARA_CAIXA", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(c.etiqueta.taraCaixa); }},
    {"TARA_EMBALAGEM", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(c.etiqueta.taraEmbalagem); }},
    {"PESO_BRUTO", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(c.etiqueta.pesoBruto); }},
    {"PESO_LIQUIDO", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(c.etiqueta.pesoLiquido); }},
    {"SEQUENCIAL_PRODUTO", FieldType::Float, Oferta::Sempre,
     [](const ContextoParametros &c) { return QVariant(c.etiqueta.sequencialProduto); }},
    {"CODIGO_EMPRESA", FieldType::Float, Oferta::Sempre, empresaDaLinha},
    {"EMPRESA", FieldType::Float, Oferta::NaoInterna, empresaDaLinha},
    {"CLIENTE", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return c.etiqueta.codigoCliente; }},
    {"CODIGO_FABRICA", FieldType::String, Oferta::Sempre,
     [](const ContextoParametros &c) { return QVariant(c.etiqueta.codigoFabricaCodBar); }},
    {"PRODUTO_SIMILAR", FieldType::String, Oferta::Sempre, [](const ContextoParametros &c) { return c.etiqueta.codigoProdutoSimilar; }},
    {"SEQUENCIAL_PRODUTO_SIMILAR", FieldType::Float, Oferta::Sempre,
     [](const ContextoParametros &c) { return c.etiqueta.sequencialProdutoSimilar; }},
    {"ID_CARCACA_PESAGEM", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return c.etiqueta.idCarcacaPesagem; }},
    {"CRACHA", FieldType::String, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(c.etiqueta.cracha); }},
    {"DATA_ABATE", FieldType::DateTime, Oferta::Sempre, [](const ContextoParametros &c) { return c.etiqueta.dataAbate; }},
    {"EMPRESA_CONECTADA", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &) { return EmpresaAtual(); }},
    {"ID_PALLET", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return c.etiqueta.idPallet; }},
    {"ID_GANCHEIRA", FieldType::Float, Oferta::Sempre, [](const ContextoParametros &c) { return c.etiqueta.idGancheira; }},
    {"BANDA", FieldType::Integer, Oferta::Sempre, [](const ContextoParametros &c) { return QVariant(c.etiqueta.banda); }},
    {"RASTREABILIDADE", FieldType::String, Oferta::SoNovo, [](const ContextoParametros &c) { return QVariant(c.etiqueta.rastreabilidade); }},
    {"ID_TABELA_PCP", FieldType::Float, Oferta::SoNovo, [](const ContextoParametros &c) { return c.etiqueta.idTabelaPcp; }},
    {"ID_ITEM_TABELA_PCP", FieldType::Float, Oferta::SoNovo, [](const ContextoParametros &c) { return c.etiqueta.idItemTabelaPcp; }},
    {"REPRESENTANTE", FieldType::Integer, Oferta::SoInternaNovo,
     [](const ContextoParametros &c) { return QVariant(c.quantidadeEtiquetasInternas); }},
    {"QUANTIDADE_ETIQUETAS", FieldType::Integer, Oferta::SoInternaNovo,
     [](const ContextoParametros &c) { return QVariant(c.quantidadeEtiquetasInternas); }},
    {"EMPRESA", FieldType::String, Oferta::SoInternaNovo, [](const ContextoParametros &c) { return QVariant(c.etiqueta.codigoProduto); }},
    {"CODIGO_BARRA", FieldType::String, Oferta::SoInternaNovo,
     [](const ContextoParametros &c) { return QVariant(c.etiqueta.codigoBarrasEtiquetaInterna); }},
};

bool oferecido(Oferta oferta, const ContextoParametros &c)
{
    switch (oferta) {
    case Oferta::Sempre: return true;
    case Oferta::SoNovo: return c.novoLayout;
    case Oferta::SoInternaNovo: return c.novoLayout && c.etiqueta.etiquetaInterna;
    // The exact negation of SoInternaNovo, so just one EMPRESA row applies to a label: the product
    // code as text for a new-style internal label, the company as a number for the others.
    case Oferta::NaoInterna: return !c.novoLayout || !c.etiqueta.etiquetaInterna;
    }
    return false;
}

void adicionaParametro(TParametrosEtiquetaList &lista, const QString &nome, FieldType tipo, const QVariant &valor)
{
    // The braces fill the members by position (name, value, type), so this line depends on the
    // order in which TParametrosEtiqueta declares them. The list owns the object from Add on.
    auto *p = new TParametrosEtiqueta{nome, valor, tipo};
    lista.Add(p);
}

// These go in as text and without asking whether the SQL names them. They are added after the
// table's rows, so on an equal name GetParam finds the table's row first.
void adicionaParametrosAdicionais(TParametrosEtiquetaList &lista, const QList<std::pair<QString, QString>> &adicionais)
{
    for (const auto &[parametro, valor] : adicionais)
        adicionaParametro(lista, parametro, FieldType::String, valor);
}

} // namespace

// Adds the table rows that the SQL names and the kind of layout allows, in table order. A name in
// the SQL that has no row is not reported here; for new-style layouts ConfereEAtribuiParametros
// raises the error.
void MontaParametrosEtiqueta(TParametrosEtiquetaList &lista, const QStringList &parametrosSql, const TEtiqueta &etiqueta,
                             bool novoLayout, int quantidadeEtiquetasInternas)
{
    const ContextoParametros contexto{etiqueta, novoLayout, quantidadeEtiquetasInternas};
    for (const ParametroOferecido &p : kParametros) {
        const QString nome = QLatin1String(p.nome);
        // Tested before the value is asked for, because some rows, such as MAQUINA and
        // CODIGO_EMPRESA, query the database to get it.
        if (!oferecido(p.oferta, contexto) || !parametrosSql.contains(nome, Qt::CaseInsensitive))
            continue;
        QVariant valor = p.valor(contexto);
        FieldType tipo = p.tipo;
        // Old-style layouts compare the expiry by day: 10 May 14:30 goes in as 10 May 00:00 with
        // type Date. A null value is kept null, since converting it would give an invalid date.
        if (!novoLayout && nome == QLatin1String("DATA_VALIDADE")) {
            tipo = FieldType::Date; // the day alone
            valor = valor.isNull() ? valor : QVariant(valor.toDateTime().date().startOfDay());
        }
        adicionaParametro(lista, nome, tipo, valor);
    }
    if (novoLayout)
        adicionaParametrosAdicionais(lista, etiqueta.parametrosAdicionais);
}

// ---------------------------------------------------------------------------
// New-style layouts
// ---------------------------------------------------------------------------

QString TextoIdLayout(double idLayout)
{
    // Fifteen significant digits keep a whole id whole: 1234567 stays "1234567", where the default
    // of six digits would give "1.23457e+06".
    return QString::number(idLayout, 'g', 15);
}

namespace {

// What a new-style layout supplies. sql is not blank once LeLayoutNovo returns, while modelo is
// the template for one printer resolution.
struct LayoutNovo
{
    QString sql;
    QString modelo;
};

// Gives the code that LeLayoutNovo uses to choose the template column: "1" for 203 dpi, "2" for
// 300 and "3" for 600. A station without a row counts as "1".
QString ResolucaoEstacao()
{
    Query q(QStringLiteral("Data_Base"));
    q.addLine(QStringLiteral(" select B.RESOLUCAO_IMPRESSORA_ZEBRA "));
    q.addLine(QStringLiteral("   from kelda_pcp.parametro_balanca b "));
    q.addLine(QStringLiteral("  where b.codigo_empresa = :codigo_empresa "));
    q.addLine(QStringLiteral("    and b.estacao = :estacao "));
    const QVariant empresa = EmpresaAtual();
    Param &p = q.paramByName(QStringLiteral("codigo_empresa"));
    // The null is bound with a type. An SQL equality with null matches no row, so without a
    // current company the result is the default "1".
    if (empresa.isNull())
        p.clear(FieldType::Integer);
    else
        p.setAsInteger(empresa.toLongLong());
    q.paramByName(QStringLiteral("estacao")).setAsString(NomeEstacao());
    q.open();
    if (q.isEmpty())
        return QStringLiteral("1");
    return q.fieldByName(QStringLiteral("RESOLUCAO_IMPRESSORA_ZEBRA")).asString();
}

// Builds the message around the id, as in "Layout Etiqueta (12) não localizado". Being noreturn,
// it lets callers go on as if the checked condition holds.
[[noreturn]] void falhaLayout(const QString &inicio, double idLayout, const QString &fim)
{
    throw DataError(inicio + TextoIdLayout(idLayout) + fim);
}

// Only the template of the chosen resolution is checked, so a layout may leave its other columns
// empty. Blanks alone count as empty.
void confereModelo(const Query &q, const char *coluna, const char *dpi, double idLayout)
{
    if (q.fieldByName(QLatin1String(coluna)).asString().trimmed().isEmpty())
        falhaLayout(QCoreApplication::translate("U_EtiquetaZPL", "O campo Código ZPL %1 dpi do Layout Etiqueta (").arg(QLatin1String(dpi)), idLayout,
                    QCoreApplication::translate("U_EtiquetaZPL", ") está vazio. Por favor verifique."));
}

// Reads the layout's SQL and the template for the resolution. The query accepts only rows with
// NOVO_LAYOUT = 1, so the id of an old-style layout raises the "não localizado" error.
LayoutNovo LeLayoutNovo(double idLayout, const QString &resolucao)
{
    Query q(QStringLiteral("Data_Base"));
    q.addLine(QStringLiteral("SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi "));
    q.addLine(QStringLiteral("  FROM KELDA_VEN.LAYOUT_EXP L "));
    q.addLine(QStringLiteral(" WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP "));
    q.addLine(QStringLiteral("   AND L.NOVO_LAYOUT = 1 "));
    q.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
    q.open();
    if (q.isEmpty())
        falhaLayout(QCoreApplication::translate("U_EtiquetaZPL", "Layout Etiqueta ("), idLayout, QCoreApplication::translate("U_EtiquetaZPL", ") não localizado. Por favor verifique."));
    LayoutNovo layout;
    layout.sql = q.fieldByName(QStringLiteral("SQL")).asString();
    // Checked even when the caller brings its own SQL, because MontaEtiquetasZPL chooses between
    // the two only after this function returns.
    if (layout.sql.trimmed().isEmpty())
        falhaLayout(QCoreApplication::translate("U_EtiquetaZPL", "O campo Comando SQL do Layout Etiqueta ("), idLayout, QCoreApplication::translate("U_EtiquetaZPL", ") está vazio. Por favor verifique."));
    // Set inside the argument of confereModelo below, so the column checked is the column read
    // afterwards. It stays null for any other resolution code, and the template is then returned
    // empty.
    const char *coluna = nullptr;
    if (resolucao == QLatin1String("1")) {
        confereModelo(q, coluna = "LAYOUT_ETIQUETA", "203", idLayout);
    } else if (resolucao == QLatin1String("2")) {
        confereModelo(q, coluna = "LAYOUT_ETIQUETA_300dpi", "300", idLayout);
    } else if (resolucao == QLatin1String("3")) {
        confereModelo(q, coluna = "LAYOUT_ETIQUETA_600dpi", "600", idLayout);
    }
    if (coluna)
        layout.modelo = q.fieldByName(QLatin1String(coluna)).asString();
    return layout;
}

// The ordinal of a field data type as the suite's messages number it.
int OrdinalTipoDados(FieldType tipo)
{
    // The numbers are written out rather than taken from the enum, so reordering FieldType leaves
    // the messages unchanged. They serve only the error text of AtribuiParametro, not the binding.
    switch (tipo) {
    case FieldType::Unknown: return 0;
    case FieldType::String: return 1;
    case FieldType::Integer: return 3;
    case FieldType::Boolean: return 5;
    case FieldType::Float: return 6;
    case FieldType::Currency: return 7;
    case FieldType::Date: return 9;
    case FieldType::DateTime: return 11;
    }
    return 0;
}

// Tells whether the value can be bound as the type. Null fits any type. Numbers are read from
// trimmed text with a decimal point, so " 12.5 " passes, while "12,5" and an empty text fail.
// Types without a case here are accepted as they are.
bool valorConverte(const QVariant &valor, FieldType tipo)
{
    if (valor.isNull())
        return true;
    bool ok = true;
    switch (tipo) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency: valor.toString().trimmed().toDouble(&ok); break;
    case FieldType::Date:
    case FieldType::DateTime: ok = valor.toDateTime().isValid(); break;
    default: break;
    }
    return ok;
}

void AtribuiParametro(Param &param, const TParametrosEtiqueta &item)
{
    if (!valorConverte(item.valor, item.tipoDados))
        throw DataError(QCoreApplication::translate("U_EtiquetaZPL", "Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3")
                            .arg(item.nome, item.valor.toString(), QString::number(OrdinalTipoDados(item.tipoDados))));
    QVariant valor = item.valor;
    if (!valor.isNull() && (item.tipoDados == FieldType::Float || item.tipoDados == FieldType::Currency))
        valor = valor.toString().trimmed().toDouble();
    // Goes through double and rounds, so "2.4" is bound as 2 and "2.5" as 3 instead of being
    // refused.
    if (!valor.isNull() && item.tipoDados == FieldType::Integer)
        valor = qRound64(valor.toString().trimmed().toDouble());
    // Nulls get here too and are bound together with their type.
    param.setValue(item.tipoDados, valor);
}

// Type of each parameter by name in capitals, as typedParameters takes it. Inserting replaces an
// earlier entry, so walking the list backwards leaves the type of the item that GetParam would
// return, and type and value come from the same item.
QHash<QString, FieldType> tiposParametros(const TParametrosEtiquetaList &lista)
{
    QHash<QString, FieldType> tipos;
    for (int i = lista.Count() - 1; i >= 0; --i) // the first of a name wins
        tipos.insert(lista.Get(i)->nome.toUpper(), lista.Get(i)->tipoDados);
    return tipos;
}

Dialect::Engine engineOf(const Query &q)
{
    return q.database().dialect().engine();
}

// Works in two passes: the names are all checked before the first value is bound, and the second
// pass can then dereference GetParam without a test. Extra items in the list are ignored, since
// the loops follow the query's names.
void ConfereEAtribuiParametros(Query &dados, const TParametrosEtiquetaList &lista, double idLayout)
{
    const QStringList nomes = dados.paramNames();
    for (const QString &nome : nomes) {
        if (!lista.GetParam(nome.toUpper()))
            throw DataError(QCoreApplication::translate("U_EtiquetaZPL", "Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão")
                                .arg(nome, TextoIdLayout(idLayout)));
    }
    for (const QString &nome : nomes)
        AtribuiParametro(dados.paramByName(nome), *lista.GetParam(nome.toUpper()));
}

} // namespace

// Returns one filled template per row of the data query, so a query without rows gives an empty
// list. An empty sql means the layout's own, and an empty resolucao means the one set for the
// station.
QStringList MontaEtiquetasZPL(TParametrosEtiquetaList &lista, const QString &sql, const QString &resolucao, double idLayout)
{
    const LayoutNovo layout = LeLayoutNovo(idLayout, resolucao.isEmpty() ? ResolucaoEstacao() : resolucao);
    Query dados(QStringLiteral("Data_Base"));
    const QString sqlDados = sql.isEmpty() ? layout.sql : sql;
    // Set first in its plain form so that the query lists its parameter names and they can be
    // bound.
    dados.setSql(sqlDados);
    ConfereEAtribuiParametros(dados, lista, idLayout);
    // The same SQL with the parameter types worked into its text. Nothing is bound again after
    // this, so the code counts on the query keeping the values given above when its text changes.
    dados.setSql(OracleDialect::typedParameters(engineOf(dados), sqlDados, tiposParametros(lista)));
    dados.open();
    // Read after open, when the result's fields are known. The names run parallel to the field
    // indexes, which is how PreencheModeloZPL pairs a name with its value.
    const QStringList colunas = OracleDialect::columnNames(dados.fieldNames(), dados.text());
    QStringList textos;
    for (dados.first(); !dados.eof(); dados.next()) {
        QStringList valores;
        for (int i = 0; i < dados.fieldCount(); ++i)
            valores << dados.field(i).asString();
        textos << PreencheModeloZPL(layout.modelo, colunas, valores);
    }
    return textos;
}

// The texts are all built before the first is sent, so an error in the layout, its parameters or
// its query prints nothing. If enviaTexto throws, the labels already sent stay sent and the rest
// are skipped. The result is true whenever the function returns; failures come as exceptions.
bool ImprimeEtiquetaZPL(TParametrosEtiquetaList &lista, const QString &porta, const QString &sql, const QString &resolucao,
                        double idLayout, const EnviaTextoEtiqueta &enviaTexto)
{
    for (const QString &texto : MontaEtiquetasZPL(lista, sql, resolucao, idLayout)) {
        enviaTexto(texto, porta);
        // Runs after each send, so the layout's date of use is touched only when a label has gone
        // out.
        SetaDataUtilizacaoLayout(QStringLiteral("Data_Base"), idLayout);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Filling a ZPL template
// ---------------------------------------------------------------------------

namespace {

// ZPL marks for the start of field data, its end, and hexadecimal escapes within a field. The
// offsets 3 and 4 used below rely on these marks being three characters long.
const QString kAbreCampo = QStringLiteral("^FD");
const QString kFechaCampo = QStringLiteral("^FS");
const QString kHexaCampo = QStringLiteral("^FH");

// These two characters open ZPL commands, so a value holding one could end its field or start a
// command.
bool temComandoZPL(const QString &valor)
{
    return valor.contains(QLatin1Char('^')) || valor.contains(QLatin1Char('~'));
}

// The field data around position `at`: from its ^FD to its ^FS; start < 0 when `at` is outside field data.
void campoEm(const QString &texto, int at, int &inicioCampo, int &inicioDados, int &fimDados)
{
    // This is the position of the ^FD mark itself, not of the text after it. In
    // "^FO10,10^FD<<A>>^FS" with at = 11, the field starts at 0, its data mark is at 8 and the
    // data ends at 16.
    inicioDados = int(texto.lastIndexOf(kAbreCampo, at, Qt::CaseInsensitive));
    // The test for at > 0 matters because lastIndexOf takes -1 as the end of the text and would
    // find a ^FS after the position.
    const int fechaAntes = at > 0 ? int(texto.lastIndexOf(kFechaCampo, at - 1, Qt::CaseInsensitive)) : -1;
    // A ^FS later than the last ^FD means that field is already closed, so the position lies
    // between fields.
    if (inicioDados < 0 || fechaAntes > inicioDados) {
        inicioCampo = inicioDados = fimDados = -1;
        return;
    }
    // Starting after the previous ^FS keeps the ^FH of an earlier field from being taken for this
    // one's.
    inicioCampo = fechaAntes < 0 ? 0 : fechaAntes + int(kFechaCampo.size());
    fimDados = int(texto.indexOf(kFechaCampo, at, Qt::CaseInsensitive));
    // A field without ^FS runs to the end of the text.
    if (fimDados < 0)
        fimDados = int(texto.size());
}

// The escape character of the field's own ^FH; none when the field has no ^FH.
QChar escapeExistente(const QString &texto, int inicioCampo, int inicioDados)
{
    const int fh = int(texto.indexOf(kHexaCampo, inicioCampo, Qt::CaseInsensitive));
    // A ^FH found after this ^FD belongs to a later field.
    if (fh < 0 || fh >= inicioDados)
        return QChar();
    // The index exists, since the ^FD mark starts after the whole ^FH. "^FH#^FD" gives '#'; in
    // "^FH^FD" no character is named, and ZPL's default, the underscore, applies.
    const QChar c = texto.at(fh + 3);
    return (c == QLatin1Char('^') || c == QLatin1Char('~')) ? QLatin1Char('_') : c;
}

// Puts ^FH before the field's ^FD with an escape character its data does not hold yet.
QChar insereEscape(QString &texto, int &inicioDados, int fimDados)
{
    // Holds the field's text as it stands, ^FD mark included. The new escape must not occur in it,
    // or the printer would read that character and what follows as a hexadecimal code.
    const QString dados = texto.mid(inicioDados, fimDados - inicioDados);
    // The usual underscore is tried first, then a few signs, then the printable ASCII range, which
    // stops just before ~. The loop below passes over ^.
    QString candidatos = QStringLiteral("_#%&|@");
    for (char c = '!'; c <= '}'; ++c)
        candidatos += QLatin1Char(c);
    for (const QChar candidato : std::as_const(candidatos)) {
        if (candidato == QLatin1Char('^') || dados.contains(candidato))
            continue;
        texto.insert(inicioDados, kHexaCampo + candidato);
        // Moves the caller's position past the three characters of ^FH and the escape character,
        // so it points at ^FD again.
        inicioDados += 4;
        return candidato;
    }
    // Reached when the field already uses every candidate. The caller then removes the command
    // characters from the value instead.
    return QChar();
}

// Writes ^, ~ and the escape character itself as hexadecimal: with '_', "A^B_C" becomes
// "A_5EB_5FC". Leaving the escape character alone would let the printer decode it with the two
// characters after it.
QString escapaValor(const QString &valor, QChar escape)
{
    QString out;
    for (const QChar c : valor) {
        if (c != QLatin1Char('^') && c != QLatin1Char('~') && c != escape) {
            out += c;
            continue;
        }
        // One code per UTF-8 byte. The command characters take one byte each; more arise only when
        // the layout's own escape character is outside ASCII.
        for (const char b : QString(c).toUtf8())
            out += escape + QString::number(uchar(b), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return out;
}

// Puts the value in place of the placeholder at `at`; returns where the search goes on.
int substituiEm(QString &texto, int at, int tamanho, const QString &valor)
{
    int inicioCampo = 0;
    int inicioDados = 0;
    int fimDados = 0;
    campoEm(texto, at, inicioCampo, inicioDados, fimDados);
    QString seguro = valor;
    // When the field already has ^FH, even a value without commands is escaped, since it may hold
    // the escape character.
    QChar escape = inicioDados < 0 ? QChar() : escapeExistente(texto, inicioCampo, inicioDados);
    if (inicioDados >= 0 && escape.isNull() && temComandoZPL(valor)) {
        const int antes = inicioDados;
        escape = insereEscape(texto, inicioDados, fimDados);
        // The ^FH went in before the placeholder, which is now four characters further on. Putting
        // "1^2" into "^FO10,10^FD<<A>>^FS" moves at from 11 to 15, gives "^FO10,10^FH_^FD1_5E2^FS"
        // and returns 20.
        at += inicioDados - antes;
    }
    if (!escape.isNull())
        seguro = escapaValor(valor, escape);
    else
        seguro.remove(QLatin1Char('^')).remove(QLatin1Char('~')); // outside printed text, or no escape left: no commands
    texto.replace(at, tamanho, seguro);
    return at + int(seguro.size());
}

// Replaces each occurrence of the marker, in any case. The direct replacement is enough only when
// the value has no command characters and the text has no ^FH at all; otherwise the field around
// each occurrence decides how the value is written.
void substituiTodos(QString &texto, const QString &marcador, const QString &valor)
{
    if (!temComandoZPL(valor) && !texto.contains(kHexaCampo, Qt::CaseInsensitive)) {
        texto.replace(marcador, valor, Qt::CaseInsensitive);
        return;
    }
    int de = 0;
    // The search goes on after the inserted value, so a value that contains the marker is not
    // expanded again and the loop ends.
    while ((de = int(texto.indexOf(marcador, de, Qt::CaseInsensitive))) >= 0)
        de = substituiEm(texto, de, int(marcador.size()), valor);
}

// A label text put together piece by piece: the layout's own text as it stands, the data's values
// escaped as a template's are (field data as ^FH hexadecimal, no commands outside field data) once the
// whole text is known, so that the field around each value is found. A value without ^ or ~ goes in
// as it is.
class TextoRotulo
{
public:
    void acrescenta(const QString &valor, bool dado)
    {
        if (!dado || !temComandoZPL(valor)) {
            m_texto += valor;
            return;
        }
        // The position refers to the text before any value is put in. Text is only appended, so
        // the positions are in rising order, as texto needs.
        m_dados.append({int(m_texto.size()), valor});
        m_texto += kLugarDado;
    }

    QString texto() const
    {
        // Works on a copy, so the collected pieces stay unchanged and the call can be repeated.
        QString texto = m_texto;
        int deslocamento = 0; // how much the values put in so far lengthened the text before the next one
        for (const auto &[posicao, valor] : m_dados) {
            const int antes = int(texto.size());
            substituiEm(texto, posicao + deslocamento, 1, valor);
            // Counts an inserted ^FH as well as the value. With "1^2" between ^FD and ^FS the text
            // grows from 7 to 15 characters: four for "^FH_" and four because five characters
            // replace one. A second value in that field then finds the ^FH and uses its escape.
            deslocamento += int(texto.size()) - antes;
        }
        return texto;
    }

private:
    // Stands in the text for a value that holds command characters until the whole text is known.
    static constexpr QChar kLugarDado = QChar(0x01);
    QString m_texto;
    QList<QPair<int, QString>> m_dados; // where each such value goes, and the value
};

} // namespace

// Fills the markers column by column. valores must have an entry for each entry of colunas, as it
// is read by the same index.
QString PreencheModeloZPL(const QString &modelo, const QStringList &colunas, const QStringList &valores)
{
    QString texto = modelo;
    for (int i = 0; i < colunas.size(); ++i) {
        const QString marcador = QStringLiteral("<<") + colunas.at(i) + QStringLiteral(">>");
        if (texto.contains(marcador))
            substituiTodos(texto, marcador, valores.at(i));
        // This form of the marker takes the column's value as hexadecimal text and prints what it
        // decodes to. Decoding comes first, so a command character it yields is escaped like any
        // other.
        const QString marcadorUnicode = QStringLiteral("<<UNICODE ") + colunas.at(i) + QStringLiteral(">>");
        if (texto.contains(marcadorUnicode))
            substituiTodos(texto, marcadorUnicode, HexParaTexto(valores.at(i).toLatin1()));
    }
    return texto;
}

// ---------------------------------------------------------------------------
// Old-style layouts
// ---------------------------------------------------------------------------

namespace {

// An SQL text literal, with inner quotes doubled: a'b becomes 'a''b'.
QString literalSql(const QString &texto)
{
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Behind the alias of a variable field: the line key (up to the first underscore) stays the record's,
// and the lines know which values are the data's.
const QString kMarcaVariavel = QStringLiteral("_V");

// The third argument fixes the comma as decimal sign and the point as group sign, whatever the
// session's settings. With the format 9G999D9, 1234.5 comes out as 1.234,5.
const QString kNumero = QStringLiteral("TO_CHAR({D}, {F}, 'NLS_NUMERIC_CHARACTERS='',.''')");
const QString kDataHora = QStringLiteral("TO_CHAR({D} , {F})");

// The expression before its alias, by record kind (fixed or not) and trimming.
QString corpoExpressao(bool constante, TipoColunaLayout tipo, bool fixo, bool elimina)
{
    if (constante) {
        // Trimming wins over the fixed width here and for variable fields, so such a field is not
        // padded.
        if (elimina)
            return QStringLiteral(" TRIM({Q})");
        return fixo ? QStringLiteral(" RPAD({Q}, {T})") : QStringLiteral("{Q}");
    }
    QString valor = QStringLiteral("{D}");
    if (tipo == TipoColunaLayout::Numero)
        valor = kNumero;
    else if (tipo == TipoColunaLayout::DataHora)
        valor = kDataHora;
    if (elimina)
        return (fixo || tipo == TipoColunaLayout::Texto) ? QStringLiteral(" TRIM(") + valor + QLatin1Char(')')
                                                          : QStringLiteral(" TRIM( ") + valor + QLatin1Char(')');
    // TO_CHAR keeps a leading place for the sign. Without the TRIM that blank would take part of
    // the width and push the number to the right.
    if (fixo && tipo == TipoColunaLayout::Numero)
        return QStringLiteral(" RPAD(TRIM(") + valor + QStringLiteral("), {T})");
    // RPAD also cuts, so a longer text is shortened to the field's size.
    if (fixo)
        return QStringLiteral(" RPAD(") + valor + QStringLiteral(", {T})");
    return QLatin1Char(' ') + valor;
}

} // namespace

// Builds the SELECT expression of one layout field. Types V and U name a column of the data; any
// other type makes the content a fixed text. A trimmed number PESO of record 2 becomes TRIM(
// TO_CHAR("PESO", ...)) AS X2_V.
QString MontaExpressaoColuna(const QString &tipoCampo, TipoColunaLayout tipoColuna, bool fixo, bool eliminaEspaco,
                             const QString &conteudo, const QString &formato, const QString &tamanho, const QString &ordemRegistro)
{
    const bool variavel = tipoCampo == QLatin1String("V") || tipoCampo == QLatin1String("U");
    // The empty result tells MontaSqlEtiqueta to leave the field out.
    if (variavel && tipoColuna == TipoColunaLayout::Outro)
        return {};
    QString modelo = corpoExpressao(!variavel, tipoColuna, fixo, eliminaEspaco) + QStringLiteral(" AS X{O}");
    // For record 3 the alias is X3 for a fixed text, X3_V for type V and X3UNICODE_V for type U.
    // chaveLinha, colunaVariavel and TextoEtiquetaUnicode read these parts back, so the form must
    // stay in step with them.
    if (variavel)
        modelo += QStringLiteral("{S}") + kMarcaVariavel;
    // The content is prepared both as a quoted column name, which keeps its exact case, and as a
    // literal. The size and the record order go in bare, as SQL needs a number and part of an
    // alias in those places.
    const QHash<QChar, QString> valores{
        {QLatin1Char('D'), QLatin1Char('"') + QString(conteudo).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"')},
        {QLatin1Char('Q'), literalSql(conteudo)},
        {QLatin1Char('F'), literalSql(formato)},
        {QLatin1Char('T'), tamanho},
        {QLatin1Char('O'), ordemRegistro},
        {QLatin1Char('S'), tipoCampo == QLatin1String("U") ? QStringLiteral("UNICODE") : QString()},
    };
    // One pass, so a value holding "{T}" or the like stays as it is.
    QString e;
    for (int i = 0; i < modelo.size(); ++i) {
        if (modelo.at(i) == QLatin1Char('{') && i + 2 < modelo.size() && modelo.at(i + 2) == QLatin1Char('}')) {
            e += valores.value(modelo.at(i + 1));
            // Together with the loop's own step this passes the three characters of the mark.
            i += 2;
            continue;
        }
        e += modelo.at(i);
    }
    return e;
}

namespace {

// Types without a case, such as booleans or bytes, give Outro, and MontaExpressaoColuna then
// leaves the field out.
TipoColunaLayout tipoDoValor(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: return TipoColunaLayout::Numero;
    case QMetaType::QDateTime: return TipoColunaLayout::DataHora;
    case QMetaType::QString: return TipoColunaLayout::Texto;
    default: return TipoColunaLayout::Outro;
    }
}

// Trims blanks and control characters at both ends.
QString aparado(const QString &s)
{
    int inicio = 0;
    int fim = int(s.size());
    while (inicio < fim && s.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && s.at(fim - 1).unicode() <= ' ')
        --fim;
    return s.mid(inicio, fim - inicio);
}

// A column's line key: its name up to its first underscore (repeated aliases come back suffixed).
QString chaveLinha(const QString &coluna)
{
    // X3, X3_V and X3_V_1 share the key X3, so they fall on the same line.
    const int sublinhado = int(coluna.indexOf(QLatin1Char('_')));
    return sublinhado < 0 ? coluna : coluna.left(sublinhado);
}

// A column of a variable field; a suffix the database adds to a repeated name comes after the mark.
bool colunaVariavel(const QString &coluna)
{
    // Takes the part between the first and second underscore: X3_V_1 gives "V" and is variable,
    // X3_1 gives "1" and is fixed text.
    return coluna.section(QLatin1Char('_'), 1, 1) == kMarcaVariavel.mid(1);
}

// A ZPL label: the layout's own text opens a label format. Other text layouts keep their values.
bool rotuloZPL(Query &etiqueta, const QStringList &colunas)
{
    // Only the first row is looked at, and only its fixed texts, so data that happens to contain
    // ^XA does not make a label ZPL. The cursor is moved, and callers go back to the first row
    // themselves.
    etiqueta.first();
    for (int i = 0; i < colunas.size() && !etiqueta.eof(); ++i) {
        if (!colunaVariavel(colunas.at(i)) && etiqueta.field(i).asString().contains(QLatin1String("^XA"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// Names and types of the data columns, in parallel lists. A type comes from the first value that
// is not null, so a column that is null in each row stays Outro and its field is left out of the
// label.
TColunasDados ColunasDados(Query &dados)
{
    TColunasDados colunas;
    colunas.nomes = OracleDialect::columnNames(dados.fieldNames(), dados.text());
    // The scan below moves the cursor, which is put back at the end.
    const int posicao = dados.recNo();
    for (int i = 0; i < dados.fieldCount(); ++i) {
        TipoColunaLayout tipo = TipoColunaLayout::Outro;
        // A plain date is no date-time: its field is left out, as is a column of any other type.
        for (dados.first(); !dados.fieldIsPlainDate(i) && !dados.eof() && tipo == TipoColunaLayout::Outro; dados.next()) {
            if (!dados.field(i).isNull())
                tipo = tipoDoValor(dados.field(i).value());
        }
        colunas.tipos << tipo;
    }
    dados.moveTo(posicao);
    return colunas;
}

QString MontaColunaLayout(const Query &campos, const TColunasDados &colunas, bool &unicode)
{
    const QString tipoCampo = campos.fieldByName(QStringLiteral("TIPO")).asString();
    const QString conteudo = campos.fieldByName(QStringLiteral("CONTEUDO")).asString();
    TipoColunaLayout tipoColuna = TipoColunaLayout::Outro;
    if (tipoCampo == QLatin1String("V") || tipoCampo == QLatin1String("U")) {
        // An exact match, case included, because the name later goes into the SQL in double
        // quotes.
        const int coluna = int(colunas.nomes.indexOf(conteudo));
        if (coluna < 0)
            throw DataError(QCoreApplication::translate("U_EtiquetaZPL", "Campo (%1) do Layout não existe no SQL da Etiqueta!").arg(conteudo));
        tipoColuna = colunas.tipos.at(coluna);
    }
    // Only ever set to true: one U field makes the whole label Unicode. The caller must start it
    // as false and pass the same variable for each field.
    if (tipoCampo == QLatin1String("U"))
        unicode = true;
    return MontaExpressaoColuna(tipoCampo, tipoColuna, campos.fieldByName(QStringLiteral("FIXO")).asFloat() == 1,
                                campos.fieldByName(QStringLiteral("ELIMINA_ESPACO_VAZIO")).asFloat() == 1, conteudo,
                                campos.fieldByName(QStringLiteral("FORMATO")).asString(),
                                campos.fieldByName(QStringLiteral("TAMANHO")).asString(),
                                campos.fieldByName(QStringLiteral("ordem_registro")).asString());
}

// Joins the field expressions into one SELECT over the data query used as a derived table. The
// order of the expressions is kept, as it becomes the order of the text on the label.
QString MontaSqlEtiqueta(const QStringList &expressoes, const QString &base, const QStringList &colunasBase, Dialect::Engine engine)
{
    QString lista;
    for (const QString &e : expressoes) {
        if (e.trimmed().isEmpty())
            continue;
        lista += lista.isEmpty() ? QStringLiteral("SELECT ") + e : QStringLiteral(", \r") + e;
    }
    const QString tabela = OracleDialect::derivedTable(engine, base, colunasBase);
    // Without a usable field the statement stays valid and still gives one row per data row, so
    // the label is not taken for one without data.
    if (lista.isEmpty())
        return QStringLiteral("SELECT NULL LINHA FROM ") + tabela;
    return lista + QStringLiteral("   FROM ") + tabela;
}

// Consecutive columns with the same key form a line, and the end of a row ends one too. Columns
// X1, X1_V and X2 give two lines per row: the first two joined, then X2. Columns of a record must
// therefore stand together, which the ordering in ExpressoesLayout ensures.
QStringList LinhasEtiqueta(Query &etiqueta)
{
    const QStringList colunas = OracleDialect::columnNames(etiqueta.fieldNames(), etiqueta.text());
    const bool zpl = rotuloZPL(etiqueta, colunas);
    QStringList linhas;
    for (etiqueta.first(); !etiqueta.eof(); etiqueta.next()) {
        TextoRotulo linha;
        // Starts with the first column's own key, so no empty line comes out before it.
        QString chaveAnterior = colunas.isEmpty() ? QString() : chaveLinha(colunas.first());
        for (int i = 0; i < colunas.size(); ++i) {
            const QString chave = chaveLinha(colunas.at(i));
            if (chave != chaveAnterior) {
                linhas << aparado(linha.texto());
                // A fresh object for each line, so the field around a value is looked for within
                // that line alone.
                linha = TextoRotulo();
            }
            linha.acrescenta(etiqueta.field(i).asString(), zpl && colunaVariavel(colunas.at(i)));
            chaveAnterior = chave;
        }
        // Closes the last line of the row, which no change of key would do.
        linhas << aparado(linha.texto());
    }
    return linhas;
}

// Joins the columns of all rows into a single text, with no line ends and no trimming, unlike
// LinhasEtiqueta.
QString TextoEtiquetaUnicode(Query &etiqueta)
{
    const QStringList colunas = OracleDialect::columnNames(etiqueta.fieldNames(), etiqueta.text());
    const bool zpl = rotuloZPL(etiqueta, colunas);
    TextoRotulo texto;
    for (etiqueta.first(); !etiqueta.eof(); etiqueta.next()) {
        for (int i = 0; i < colunas.size(); ++i) {
            const QString valor = etiqueta.field(i).asString();
            // Hexadecimal columns are known by their alias. They are decoded before being added,
            // so that command characters in the decoded text are seen and escaped.
            texto.acrescenta(colunas.at(i).contains(QLatin1String("UNICODE")) ? HexParaTexto(valor.toLatin1()) : valor,
                             zpl && colunaVariavel(colunas.at(i)));
        }
    }
    return texto.texto();
}

void GravaArquivoEtiqueta(const QString &arquivo, const QStringList &linhas, const QByteArray &codePage)
{
    QStringEncoder codificador(codePage.constData());
    // A code page that the converter does not know falls back to Latin-1 instead of failing.
    if (!codificador.isValid())
        codificador = QStringEncoder(QStringConverter::Latin1);
    QByteArray bytes;
    for (const QString &linha : linhas) {
        bytes += codificador.encode(linha);
        bytes += "\r\n";
    }
    QFile f(arquivo);
    // The content goes out in a single write, so comparing the count with the buffer's size also
    // catches a partial write. An existing file is replaced.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw DataError(QCoreApplication::translate("U_EtiquetaZPL", "Problemas ao gravar o arquivo de impressão \"%1\"!").arg(arquivo));
}

namespace {

// The list is built from the query's own names, so paramByName is asked only for parameters the
// SQL has. The list and its items are freed on return; just the types are passed on, for the
// rewritten SQL.
QHash<QString, FieldType> AtribuiParametrosAntigos(Query &dados, const TEtiqueta &etiqueta)
{
    TParametrosEtiquetaList lista;
    MontaParametrosEtiqueta(lista, dados.paramNames(), etiqueta, false);
    for (int i = 0; i < lista.Count(); ++i)
        AtribuiParametro(dados.paramByName(lista.Get(i)->nome), *lista.Get(i));
    return tiposParametros(lista);
}

QStringList ExpressoesLayout(double idLayout, const QString &databaseName, const TColunasDados &colunas, bool &unicode)
{
    Query campos(databaseName);
    // The record's order becomes the number in the alias. Sorting by record and then by field
    // keeps the columns of a line side by side, as LinhasEtiqueta needs.
    campos.setSql(QStringLiteral(
        "SELECT /*PRG #8214*/ r.ordem ordem_registro       , l.ID_LAYOUT_EXP_CAMPO       , l.ID_LAYOUT_EXP_REGISTRO       , "
        "l.ORDEM       , l.TIPO       , l.FORMATO       , l.TAMANHO       , l.CONTEUDO       , l.NOME       , "
        "l.ELIMINA_ESPACO_VAZIO       , r.FIXO    FROM KELDA_VEN.LAYOUT_EXP_CAMPO l,         kelda_ven.layout_exp_registro r   "
        "WHERE l.id_layout_exp_registro = r.id_layout_exp_registro     AND r.id_layout_exp = :id_layout_exp   "
        "ORDER BY r.ordem, l.ordem"));
    campos.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
    campos.open();
    QStringList expressoes;
    for (campos.first(); !campos.eof(); campos.next())
        expressoes << MontaColunaLayout(campos, colunas, unicode);
    return expressoes;
}

// Binds the data query's values and types to the label query, whose SQL must hold the same names,
// and notes each value as text for the result.
void CopiaParametros(Query &de, Query &para, QList<QPair<QString, QString>> &lista)
{
    for (const QString &nome : de.paramNames()) {
        const Param &p = de.paramByName(nome);
        para.paramByName(nome).setValue(p.dataType(), p.value());
        lista.append({nome, Field(nome, p.value()).asString()});
    }
}

} // namespace

TEtiquetaAntiga MontaEtiquetaAntiga(const TEtiqueta &etiqueta, const QString &sqlLayout, double idLayout, const QString &databaseName)
{
    // A fixed SQL in the request takes the place of the layout's, both for the data and inside the
    // label query.
    const bool sqlFixa = !etiqueta.sqlFixaImpressao.trimmed().isEmpty();
    const QString sqlDados = sqlFixa ? etiqueta.sqlFixaImpressao : sqlLayout;
    Query dados(databaseName);
    dados.setSql(sqlDados);
    const QHash<QString, FieldType> tipos = AtribuiParametrosAntigos(dados, etiqueta);
    const Dialect::Engine engine = engineOf(dados);
    dados.setSql(OracleDialect::typedParameters(engine, sqlDados, tipos));
    dados.open();
    // The data query is opened for its column names and types; the printed values come from the
    // label query, which runs the same SQL again as its inner table.
    const TColunasDados colunas = ColunasDados(dados);
    TEtiquetaAntiga resultado;
    const QStringList expressoes = ExpressoesLayout(idLayout, databaseName, colunas, resultado.unicode);
    Query rotulo(databaseName);
    const QString base = sqlFixa ? etiqueta.sqlFixaImpressao.trimmed() : sqlLayout;
    rotulo.setSql(MontaSqlEtiqueta(expressoes, OracleDialect::typedParameters(engine, base, tipos), colunas.nomes, engine));
    // Must follow setSql, since the label query has these parameters only once its text is set.
    CopiaParametros(dados, rotulo, resultado.parametros);
    rotulo.open();
    resultado.vazia = rotulo.isEmpty();
    // Leaves before any text is read. The parameters and the Unicode flag are already filled in,
    // so the caller still gets them for a label without rows.
    if (resultado.vazia)
        return resultado;
    if (resultado.unicode)
        resultado.textoUnicode = TextoEtiquetaUnicode(rotulo);
    else
        resultado.linhas = LinhasEtiqueta(rotulo);
    return resultado;
}
