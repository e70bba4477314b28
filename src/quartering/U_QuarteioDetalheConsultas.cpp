/*
 * Runs the weighing station's lookups in the plant database and returns plain values, so callers
 * never touch a query or its cursor. The constructor gives each question its own query object, and
 * a question then follows one path: bind the parameters, open, test for an empty result, copy the
 * fields out. Those queries are the only state, and the next call to the same question replaces
 * their rows, which is why results are copied into structs, strings and lists. No query is closed
 * between calls, so the code counts on open() running the statement again with the values just
 * bound.
 */
#include "U_QuarteioDetalheConsultas.h"

#include "Query.h"
#include "U_QuarteioDetalheSql.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// With no argument the query starts without a statement, and its text has to be set before it is
// opened.
std::unique_ptr<Query> consulta(const QStringList &sql = {})
{
    auto q = std::make_unique<Query>();
    q->sql() = sql;
    q->setKeepPrepared(true);
    return q;
}

QString numeroComoTexto(const Field &f)
{
    if (f.isNull())
        return QString();
    return QString::number(f.asFloat(), 'g', 15);
}

// Expects an open query that returns a codigo_produto column. The codes come back in the order of
// the rows, duplicates included, and no rows give an empty list.
QStringList codigos(Query &q)
{
    QStringList lista;
    for (q.first(); !q.eof(); q.next())
        lista << q.fieldByName(QStringLiteral("codigo_produto")).asString();
    return lista;
}

} // namespace

ConsultasEstacao::ConsultasEstacao()
{
    m_produto = consulta(SqlEstacao::produtoPorCodigo());
    m_conferencia = consulta(SqlEstacao::conferenciaDaCarcaca());
    m_camara = consulta(SqlEstacao::camaraDaCarcaca());
    m_materiaPrima = consulta(SqlEstacao::materiaPrimaNaOrdem());
    m_produtoNaOrdem = consulta(SqlEstacao::produtoNaOrdem());
    // Left without text because this statement varies with the piece types; produtosDaFamilia sets
    // it on each call.
    m_familia = consulta({});
    m_propostos = consulta(SqlEstacao::produtosPropostos());
    m_especie = consulta(SqlEstacao::especieDoProduto());
    m_registro = consulta(SqlEstacao::registroAbate());
    m_descricaoEspecie = consulta(SqlEstacao::descricaoEspecie());
    m_linhas = consulta(SqlEstacao::linhasDoProduto());
    m_linha = consulta(SqlEstacao::linhaDoProduto());
    m_especies = consulta(SqlEstacao::especiesDoProduto());
    m_especieUm = consulta(SqlEstacao::especieDoProdutoPermitida());
    m_destino = consulta(SqlEstacao::destinoDoAbate());
    m_traseiro = consulta(SqlEstacao::traseiroDaMeia());
    m_pa = consulta(SqlEstacao::pontaDeAgulhaDaMeia());
    m_quartoTraseiro = consulta(SqlEstacao::quartoTraseiroDoProduto());
    m_pesagem = consulta(SqlEstacao::pesagemDaCarcaca());
}

// Defined here, where Query is a complete type: the header only declares it, and unique_ptr cannot
// delete an incomplete type.
ConsultasEstacao::~ConsultasEstacao() = default;

qint32 ConsultasEstacao::idInteiro(double valor)
{
    // The range has to be tested before the cast, since converting a double that does not fit in a
    // qint32 is undefined behaviour. 2147483647 passes; 2147483648, 12.5 and NaN throw. The
    // message carries 17 digits so that a tiny fraction that caused the refusal still shows.
    if (!std::isfinite(valor) || valor != std::trunc(valor) || valor < double(std::numeric_limits<qint32>::min())
        || valor > double(std::numeric_limits<qint32>::max()))
        throw std::runtime_error(("'" + QString::number(valor, 'g', 17) + "' is not a valid integer value").toStdString());
    return qint32(valor);
}

ConsultasEstacao::Produto ConsultasEstacao::produto(const QString &codigo)
{
    Query &q = *m_produto;
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(codigo);
    q.open();
    Produto p;
    if (q.isEmpty())
        return p;
    // Throws instead of truncating when the stored id is not a whole 32-bit number, so callers of
    // this lookup must expect an exception as well as the 0 of an unknown code.
    p.sequencial = idInteiro(q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat());
    p.descricao = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    p.sexo = q.fieldByName(QStringLiteral("SEXO")).asString();
    const Field ignorar = q.fieldByName(QStringLiteral("IGNORAR_SEXO"));
    // Only an explicit 1 turns the sex check off for the product; null or another number leaves it
    // on.
    p.ignorarSexo = !ignorar.isNull() && ignorar.asInteger() == 1;
    return p;
}

ConsultasEstacao::Conferencia ConsultasEstacao::conferenciaDaCarcaca(qint64 registro, int banda)
{
    Query &q = *m_conferencia;
    q.paramByName(QStringLiteral("id_registro_abate")).setAsInteger(registro);
    q.paramByName(QStringLiteral("banda")).setAsInteger(banda);
    q.open();
    Conferencia c;
    c.existe = !q.isEmpty();
    // Without a row the defaults stand: not released and both weights empty. A caller needs existe
    // to tell this from a row whose weights are null.
    if (!c.existe)
        return c;
    c.liberada = q.fieldByName(QStringLiteral("existe_pesagem_liberada")).asFloat() != 0;
    c.pesoFrio = numeroComoTexto(q.fieldByName(QStringLiteral("peso_frio")));
    c.pesoQuente = numeroComoTexto(q.fieldByName(QStringLiteral("peso_quente")));
    return c;
}

QString ConsultasEstacao::sequenciasSemConferir(qint64 registro, int banda)
{
    Query &q = *m_camara;
    q.paramByName(QStringLiteral("id_registro_abate")).setAsInteger(registro);
    q.paramByName(QStringLiteral("banda")).setAsInteger(banda);
    q.open();
    // Trimmed so that a value made only of blanks counts as nothing pending, the same as no row.
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("SEQUENCIAS_SEM_CONFERIR")).asString().trimmed();
}

ConsultasEstacao::MateriaPrimaNaOrdem ConsultasEstacao::materiaPrimaNaOrdem(const QVariant &sequencialProduto, double ordem)
{
    Query &q = *m_materiaPrima;
    // A null product is bound as a null of type Float, the type the other branch binds, so the
    // parameter keeps one type whichever way it goes.
    if (sequencialProduto.isNull())
        q.paramByName(QStringLiteral("sequencial_produto")).clear(FieldType::Float);
    else
        q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(sequencialProduto.toDouble());
    q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
    q.open();
    MateriaPrimaNaOrdem m;
    m.existe = !q.isEmpty();
    // dataAbate stays null both when there is no row and when the row has no date; existe
    // separates the two.
    if (m.existe)
        m.dataAbate = q.fieldByName(QStringLiteral("data_abate")).value();
    return m;
}

bool ConsultasEstacao::produtoNaOrdem(qint32 sequencial, double ordem)
{
    Query &q = *m_produtoNaOrdem;
    q.paramByName(QStringLiteral("sequencial_produto")).setAsInteger(sequencial);
    q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
    q.open();
    return !q.isEmpty();
}

QStringList ConsultasEstacao::produtosDaFamilia(double produtoCarcaca, double familia, const QString &codigo, double ordem,
                                                const QString &tiposPeca)
{
    Query &q = *m_familia;
    // The piece types shape the statement's text instead of being bound, so the text is replaced
    // first and the parameters are set on the new statement.
    q.sql() = SqlEstacao::produtosDaFamilia(tiposPeca);
    q.paramByName(QStringLiteral("sequencial_produto_carcaca")).setAsFloat(produtoCarcaca);
    q.paramByName(QStringLiteral("id_familia")).setAsFloat(familia);
    q.paramByName(QStringLiteral("codigo_produto")).setAsString(codigo);
    q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
    q.open();
    return codigos(q);
}

QStringList ConsultasEstacao::produtosPropostos(int tipo, double especie, double ordem)
{
    Query &q = *m_propostos;
    // Here the piece type is an ordinary parameter, so the statement set in the constructor serves
    // every type.
    q.paramByName(QStringLiteral("tipo_peca")).setAsInteger(tipo);
    q.paramByName(QStringLiteral("id_especie_gado")).setAsFloat(especie);
    q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
    q.open();
    return codigos(q);
}

bool ConsultasEstacao::especiePermitida(qint32 sequencial, double especie)
{
    Query &q = *m_especie;
    q.paramByName(QStringLiteral("sequencial_produto")).setAsInteger(sequencial);
    q.paramByName(QStringLiteral("id_especie_gado")).setAsFloat(especie);
    q.open();
    return !q.isEmpty();
}

ConsultasEstacao::RegistroAbate ConsultasEstacao::registroAbate(qint64 registro, int banda)
{
    Query &q = *m_registro;
    q.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setAsInteger(registro);
    q.open();
    RegistroAbate r;
    r.existe = !q.isEmpty();
    if (!r.existe)
        return r;
    // One row holds both halves, so the half selects columns and is not a parameter. Banda 1 reads
    // ID_LINHA_ABATE; any other value, not just 2, reads ID_LINHA_ABATE_B.
    const bool b1 = banda == 1;
    r.idEspecie = q.fieldByName(QStringLiteral("ID_ESPECIE")).asFloat();
    r.dataAbate = q.fieldByName(QStringLiteral("DATA_ABATE")).value();
    r.idLinhaAbate = q.fieldByName(b1 ? QStringLiteral("ID_LINHA_ABATE") : QStringLiteral("ID_LINHA_ABATE_B")).asFloat();
    r.descricaoLinha = q.fieldByName(b1 ? QStringLiteral("DESCRICAO_LINHA") : QStringLiteral("DESCRICAO_LINHA_B")).asString();
    return r;
}

QString ConsultasEstacao::descricaoEspecie(double idEspecie)
{
    Query &q = *m_descricaoEspecie;
    q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setAsFloat(idEspecie);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("DESCRICAO")).asString();
}

// Asks first whether the product has any rule rows and, only if so, whether one matches the value.
// With rows for 1 and 2, value 3 is refused; with no rows, 3 is accepted. Both statements must
// name their product parameter SEQUENCIAL_PRODUTO, and the second must also take VALOR.
bool ConsultasEstacao::permitidoPor(Query &todos, Query &um, qint32 sequencial, double valor)
{
    todos.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setAsInteger(sequencial);
    todos.open();
    if (todos.isEmpty())
        return true;
    um.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setAsInteger(sequencial);
    um.paramByName(QStringLiteral("VALOR")).setAsFloat(valor);
    um.open();
    return !um.isEmpty();
}

bool ConsultasEstacao::linhaPermitida(qint32 sequencial, double idLinhaAbate)
{
    return permitidoPor(*m_linhas, *m_linha, sequencial, idLinhaAbate);
}

bool ConsultasEstacao::especieDaCarcacaPermitida(qint32 sequencial, double idEspecie)
{
    return permitidoPor(*m_especies, *m_especieUm, sequencial, idEspecie);
}

bool ConsultasEstacao::validaSexo(qint64 registro)
{
    Query &q = *m_destino;
    q.paramByName(QStringLiteral("id_registro_abate")).setAsInteger(registro);
    q.open();
    // The empty test comes first, so the field is read only when there is a row. A row with a
    // value other than 1 switches the check off.
    return q.isEmpty() || q.fieldByName(QStringLiteral("validar_sexo_carcaca_quarteio")).asInteger() == 1;
}

bool ConsultasEstacao::traseiroProduzido(qint64 registro, int banda)
{
    Query &q = *m_traseiro;
    q.paramByName(QStringLiteral("banda")).setAsInteger(banda);
    q.paramByName(QStringLiteral("id_registro_abate")).setAsInteger(registro);
    q.open();
    // The presence of a row is the whole answer, as in pontaDeAgulhaProduzida; no field is read.
    return !q.isEmpty();
}

bool ConsultasEstacao::pontaDeAgulhaProduzida(qint64 registro, int banda)
{
    Query &q = *m_pa;
    q.paramByName(QStringLiteral("banda")).setAsInteger(banda);
    q.paramByName(QStringLiteral("id_registro_abate")).setAsInteger(registro);
    q.open();
    return !q.isEmpty();
}

bool ConsultasEstacao::quartoTraseiro(double sequencialProduto)
{
    Query &q = *m_quartoTraseiro;
    q.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setAsFloat(sequencialProduto);
    q.open();
    // An unknown product, a null flag and a value other than 1 all answer false.
    return !q.isEmpty() && !q.fieldByName(QStringLiteral("QUARTO_TRASEIRO")).isNull()
           && q.fieldByName(QStringLiteral("QUARTO_TRASEIRO")).asInteger() == 1;
}

QList<ConsultasEstacao::PesagemCarcaca> ConsultasEstacao::pesagemDaCarcaca(qint64 registro)
{
    Query &q = *m_pesagem;
    q.paramByName(QStringLiteral("id_registro_abate")).setAsInteger(registro);
    q.open();
    QList<PesagemCarcaca> linhas;
    // A weighing with several anomaly records repeats its id, sex and date on each entry, so the
    // length of the list is not a count of weighings.
    for (q.first(); !q.eof(); q.next()) {
        PesagemCarcaca p;
        p.idCarcacaPesagem = q.fieldByName(QStringLiteral("id_carcaca_pesagem")).asFloat();
        p.sexo = q.fieldByName(QStringLiteral("sexo")).asString();
        p.dataAbate = q.fieldByName(QStringLiteral("data_abate")).value();
        p.motivo = q.fieldByName(QStringLiteral("motivo_desclassificacao")).asString();
        linhas << p;
    }
    return linhas;
}
