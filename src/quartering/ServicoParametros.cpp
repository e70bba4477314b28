/*
 * Keeps the production line's row and its company's production parameters as copies detached from
 * the statements that read them, and reads them again on request. The company code comes from the
 * line's row and keys the parameter and reversal-right queries, so releLinha also decides which
 * company the later reads ask about. The parameter statement stays alive between calls, while the
 * other queries are built for a single call.
 */
#include "ServicoParametros.h"

#include "DataError.h"
#include "Query.h"

namespace {

QStringList sqlLinhaPorId()
{
    return {
        QStringLiteral("SELECT l.id_linha_producao, l.codigo_empresa, l.descricao, l.codigo_fabrica,"),
        QStringLiteral("       l.codigo_almoxarifado_producao, l.id_endereco_almoxarifado, l.dias_limite_data_abate"),
        QStringLiteral("  FROM kelda_pcp.linha_producao l"),
        QStringLiteral(" WHERE l.id_linha_producao = :id_linha_producao"),
    };
}

} // namespace

// Names, values and the index share one column position. The index holds upper-case names so that
// lookups ignore case; if two columns had the same name, the later one would be found.
RegistroPlanta RegistroPlanta::daLinhaAtual(const Query &q)
{
    RegistroPlanta r;
    if (!q.isActive())
        return r;
    r.m_nomes = q.fieldNames();
    for (int i = 0; i < q.fieldCount(); ++i) {
        r.m_coluna.insert(r.m_nomes.at(i).toUpper(), i);
        r.m_valores.append(q.field(i).value());
    }
    return r;
}

bool RegistroPlanta::hasField(const QString &nome) const
{
    return m_coluna.contains(nome.toUpper());
}

Field RegistroPlanta::fieldByName(const QString &nome) const
{
    // -1 marks an unknown name because 0 is the position of the first column.
    const int i = m_coluna.value(nome.toUpper(), -1);
    if (i < 0)
        throw DataError(QStringLiteral("Field '%1' not found").arg(nome));
    return Field(m_nomes.at(i), m_valores.at(i));
}

ServicoParametros::ServicoParametros(const RegistroPlanta &linha, const RegistroPlanta &parametros, const QString &banco)
    : m_banco(banco)
    , m_linha(linha)
    , m_parametros(parametros)
{
}

// Defined here, where Query is a complete type: the header just declares it, and unique_ptr needs
// the full type to delete it.
ServicoParametros::~ServicoParametros() = default;

double ServicoParametros::codigoEmpresa() const
{
    return m_linha.fieldByName(QStringLiteral("codigo_empresa")).asFloat();
}

double ServicoParametros::idLinhaProducao() const
{
    return m_linha.fieldByName(QStringLiteral("id_linha_producao")).asFloat();
}

// The id is taken from the record still held, before that record is replaced. If the plant no
// longer has the line, the new record has its columns but they are all Null, the company code
// included.
void ServicoParametros::releLinha()
{
    Query q(m_banco);
    q.sql() = sqlLinhaPorId();
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinhaProducao());
    q.open();
    m_linha = RegistroPlanta::daLinhaAtual(q);
}

const RegistroPlanta &ServicoParametros::releParametros()
{
    // Read for every label: kept prepared between the reads.
    if (!m_leParametros) {
        m_leParametros = std::make_unique<Query>(m_banco);
        m_leParametros->setKeepPrepared(true);
        m_leParametros->sql() = sqlParametros();
    }
    Query &q = *m_leParametros;
    // Closed first so that open() runs the statement again, with the company code of the line as
    // it now stands. The returned reference is to the member, so the next call changes what an
    // earlier caller sees through it.
    q.close();
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa());
    q.open();
    m_parametros = RegistroPlanta::daLinhaAtual(q);
    return m_parametros;
}

// The user is not a parameter: the statement itself asks the database who is connected, through
// kelda_user().
QString ServicoParametros::PermissaoEstorno()
{
    Query q(m_banco);
    q.sql() = sqlDireitosUsuarioEstorno();
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa());
    q.open();
    if (q.isEmpty())
        return QString();
    return q.fieldByName(QStringLiteral("TIPO_PERMISSAO_ESTORNO")).asString().trimmed();
}

double ServicoParametros::LimiteTempoEstorno()
{
    const Field limite = releParametros().fieldByName(QStringLiteral("LIMITE_TEMPO_ESTORNO_ETIQUETA"));
    // The statement already turns a stored Null into 5, so a Null here means the company has no
    // parameter row. A stored 0 stays 0.
    return limite.isNull() ? 5 : limite.asFloat();
}

bool ServicoParametros::PermiteSegundaVia(const QString &usuario)
{
    // Being static, it has no m_banco to use and names the connection itself. A user without an
    // employee row gets false.
    Query q(QStringLiteral("Data_Base"));
    q.addLine(QStringLiteral("SELECT /*PRG #6312*/ PERMITE_IMPRESSAO_2_VIA"));
    q.addLine(QStringLiteral("  FROM KELDA_RH.FUNCIONARIO"));
    // Database user names are case-blind (upper case on the suite's server, lower case for a PostgreSQL role).
    q.addLine(QStringLiteral(" WHERE UPPER(TRIM(USERNAME)) = UPPER(TRIM(:USUARIO))"));
    q.paramByName(QStringLiteral("USUARIO")).setAsString(usuario);
    q.open();
    return !q.isEmpty() && q.fieldByName(QStringLiteral("PERMITE_IMPRESSAO_2_VIA")).asFloat() == 1;
}

QStringList ServicoParametros::sqlParametros()
{
    // The left join keeps the parameter row when the entry movement type is unset or unknown; the
    // species then falls back to 'PRD'. The aliases on the COALESCE columns keep the names by
    // which the fields are looked up.
    return {
        QStringLiteral("SELECT t.tipo_mov_quarteio_entrada,"),
        QStringLiteral("       COALESCE(te.especie_relacionada, 'PRD') especie_mov_entrada,"),
        QStringLiteral("       t.tipo_mov_quarteio_saida,"),
        QStringLiteral("       t.tara_carretilha,"),
        QStringLiteral("       t.tara_gancheira,"),
        QStringLiteral("       COALESCE(t.limite_peso_minimo_quarteio, 50) limite_peso_minimo_quarteio,"),
        QStringLiteral("       t.layout_quarteio,"),
        QStringLiteral("       t.utiliza_bloq_mot_desclas_quart,"),
        QStringLiteral("       t.imprime_etiq_estoque_quartos,"),
        QStringLiteral("       t.validar_padrao_etq_rastreab,"),
        QStringLiteral("       t.padrao_etq_rastreabilidade,"),
        QStringLiteral("       t.bloqueia_quarteio_pesagem_conf,"),
        QStringLiteral("       COALESCE(t.limite_tempo_estorno_etiqueta, 5) limite_tempo_estorno_etiqueta"),
        QStringLiteral("  FROM kelda_pcp.parametros t"),
        QStringLiteral("  LEFT JOIN kelda_mat.tipo_movimentacao te ON t.tipo_mov_quarteio_entrada = te.codigo_tipo_movimentacao"),
        QStringLiteral(" WHERE t.codigo_empresa = :codigo_empresa"),
    };
}

QStringList ServicoParametros::sqlDireitosUsuarioEstorno()
{
    return {
        QStringLiteral("SELECT /*PRG# 4901*/ codigo_empresa, tipo_permissao_estorno, forma_leitura, usuario"),
        QStringLiteral("  FROM kelda_pcp.parametro_usuario_estorno"),
        QStringLiteral(" WHERE usuario = kelda_user()"),
        QStringLiteral("   AND codigo_empresa = :codigo_empresa"),
    };
}
