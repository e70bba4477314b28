#include "PlantFunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Per-connection state: the package variables and the session's pending
// accounting inconsistencies live in TEMP tables of the connection, so they
// belong to that session alone, go with it when it closes, survive the
// routines being registered again, and are undone by a rollback as on
// PostgreSQL.
// ---------------------------------------------------------------------------

const char *const kSessionTables =
    "CREATE TEMP TABLE IF NOT EXISTS kelda_session_setting (name TEXT PRIMARY KEY, value TEXT);"
    "CREATE TEMP TABLE IF NOT EXISTS inconsistencia_contabil_pendente ("
    " ordem INTEGER PRIMARY KEY, codigo_empresa, data, chave, especie, documento, descricao_erro);";

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

std::string textOf(sqlite3_value *v)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return t ? std::string(t, size_t(sqlite3_value_bytes(v))) : std::string();
}

bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultText(sqlite3_context *ctx, const std::string &s)
{
    sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

// Text of a setting as a number, the way PostgreSQL's ::numeric reads it; Null for empty text.
void resultNumber(sqlite3_context *ctx, const std::string &s)
{
    if (s.empty())
        return sqlite3_result_null(ctx);
    char *end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0')
        return sqlite3_result_error(ctx, ("invalid input syntax for type numeric: \"" + s + "\"").c_str(), -1);
    if (std::floor(d) == d && std::fabs(d) < 9.0e15)
        return sqlite3_result_int64(ctx, sqlite3_int64(d));
    sqlite3_result_double(ctx, d);
}

std::string localNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[20];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// One statement run on the connection of the calling function.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql) : m_db(db)
    {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool prepared() const { return m_rc == SQLITE_OK; }
    void bind(int i, sqlite3_value *v) { sqlite3_bind_value(m_stmt, i, v); }
    void bind(int i, const std::string &s) { sqlite3_bind_text(m_stmt, i, s.c_str(), int(s.size()), SQLITE_TRANSIENT); }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return m_rc = sqlite3_step(m_stmt); }
    bool failed() const { return m_rc != SQLITE_OK && m_rc != SQLITE_ROW && m_rc != SQLITE_DONE; }
    sqlite3_value *column(int i) { return sqlite3_column_value(m_stmt, i); }
    const char *error() const { return sqlite3_errmsg(m_db); }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

sqlite3 *dbOf(sqlite3_context *ctx)
{
    return sqlite3_context_db_handle(ctx);
}

// Runs sql with the function's arguments bound in order and hands back the first column of the first row
// (Null when there is none). For INSERT ... RETURNING and SELECT.
void resultOfQuery(sqlite3_context *ctx, const char *sql, int argc, sqlite3_value **argv)
{
    Statement st(dbOf(ctx), sql);
    if (!st.prepared())
        return sqlite3_result_error(ctx, st.error(), -1);
    for (int i = 0; i < argc; ++i)
        st.bind(i + 1, argv[i]);
    const int rc = st.step();
    if (rc == SQLITE_ROW)
        return sqlite3_result_value(ctx, st.column(0));
    if (rc == SQLITE_DONE)
        return sqlite3_result_null(ctx);
    sqlite3_result_error(ctx, st.error(), -1);
}

// Runs an INSERT, UPDATE or DELETE with the function's arguments bound in order; the result is the rows touched.
void resultOfChange(sqlite3_context *ctx, const char *sql, int argc, sqlite3_value **argv)
{
    Statement st(dbOf(ctx), sql);
    if (!st.prepared())
        return sqlite3_result_error(ctx, st.error(), -1);
    for (int i = 0; i < argc; ++i)
        st.bind(i + 1, argv[i]);
    if (st.step() != SQLITE_DONE)
        return sqlite3_result_error(ctx, st.error(), -1);
    sqlite3_result_int(ctx, sqlite3_changes(dbOf(ctx)));
}

// ---------------------------------------------------------------------------
// Session settings, as PostgreSQL's set_config / current_setting
// ---------------------------------------------------------------------------

bool readSetting(sqlite3_context *ctx, const std::string &name, std::string *value)
{
    Statement st(dbOf(ctx), "SELECT value FROM temp.kelda_session_setting WHERE name = ?1");
    if (!st.prepared())
        return false;
    st.bind(1, name);
    if (st.step() != SQLITE_ROW)
        return false;
    *value = textOf(st.column(0));
    return true;
}

bool writeSetting(sqlite3_context *ctx, const std::string &name, const std::string &value)
{
    Statement st(dbOf(ctx), "INSERT OR REPLACE INTO temp.kelda_session_setting (name, value) VALUES (?1, ?2)");
    if (!st.prepared()) {
        sqlite3_result_error(ctx, st.error(), -1);
        return false;
    }
    st.bind(1, name);
    st.bind(2, value);
    if (st.step() != SQLITE_DONE) {
        sqlite3_result_error(ctx, st.error(), -1);
        return false;
    }
    return true;
}

// set_config(name, value, is_local): is_local is accepted; a setting lasts for the connection.
void fnSetConfig(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_error(ctx, "NULL value not allowed for the setting name", -1);
    const std::string value = textOf(argv[1]);
    if (writeSetting(ctx, textOf(argv[0]), value))
        resultText(ctx, value);
}

// current_setting(name [, missing_ok]): an unknown name is an error unless missing_ok is true.
void fnCurrentSetting(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const std::string name = textOf(argv[0]);
    std::string value;
    if (readSetting(ctx, name, &value))
        return resultText(ctx, value);
    if (argc > 1 && sqlite3_value_int(argv[1]) != 0)
        return sqlite3_result_null(ctx);
    sqlite3_result_error(ctx, ("unrecognized configuration parameter \"" + name + "\"").c_str(), -1);
}

std::string setting(sqlite3_context *ctx, const char *name)
{
    std::string value;
    return readSetting(ctx, name, &value) ? value : std::string();
}

void storeSetting(sqlite3_context *ctx, const char *name, sqlite3_value *v)
{
    writeSetting(ctx, name, isNull(v) ? std::string() : textOf(v));
}

// ---------------------------------------------------------------------------
// pkg_kelda, set_nls_parameters, permissao_empresa
// ---------------------------------------------------------------------------

void fnGetEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultNumber(ctx, setting(ctx, "kelda.empresa"));
}

void fnSetEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    storeSetting(ctx, "kelda.empresa", argv[0]);
    resultNumber(ctx, setting(ctx, "kelda.empresa"));
}

// SQLite keeps ISO timestamps and "." decimals whatever the session says: nothing to set.
void fnSetNlsParameters(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int(ctx, 1);
}

void fnPermissaoEmpresa(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    resultOfQuery(ctx,
                  "SELECT CASE WHEN EXISTS (SELECT 1 FROM kelda.usuario_empresa u"
                  " WHERE upper(trim(u.usuario)) = upper(trim(kelda_user())) AND u.codigo_empresa = ?1)"
                  " THEN 1 ELSE 0 END",
                  argc, argv);
}

// ---------------------------------------------------------------------------
// pkg_erro
// ---------------------------------------------------------------------------

const char *const kWordingSql = "SELECT m.mensagem FROM kelda.mensagem_erro m"
                                " WHERE instr(lower(?1), lower(m.trecho)) > 0"
                                " ORDER BY length(m.trecho) DESC, m.id_mensagem_erro LIMIT 1";

// The wording of a known error; for an unknown one, empty text or the message itself.
void wording(sqlite3_context *ctx, sqlite3_value *message, bool emptyWhenUnknown)
{
    Statement st(dbOf(ctx), kWordingSql);
    if (!st.prepared())
        return sqlite3_result_error(ctx, st.error(), -1);
    st.bind(1, message);
    const int rc = st.step();
    if (rc == SQLITE_ROW)
        return sqlite3_result_value(ctx, st.column(0));
    if (rc != SQLITE_DONE)
        return sqlite3_result_error(ctx, st.error(), -1);
    if (emptyWhenUnknown)
        return resultText(ctx, std::string());
    sqlite3_result_value(ctx, message);
}

void fnMensagemPkg(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    wording(ctx, argv[0], true);
}

void fnMensagemErro(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    wording(ctx, argv[0], false);
}

// ---------------------------------------------------------------------------
// pkg_layout_exp, pkg_parametro_balanca_item
// ---------------------------------------------------------------------------

void fnSetarDataUtilizacao(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    resultOfChange(ctx, "UPDATE kelda_ven.layout_exp SET data_utilizacao = sysdate() WHERE id_layout_exp = ?1", argc,
                   argv);
}

void fnSetarPortaSerialBalanca(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    resultOfChange(ctx,
                   "UPDATE kelda_pcp.parametro_balanca_item SET porta = trim(?2)"
                   " WHERE id_parametro_balanca_item = ?1 AND trim(coalesce(?2, '')) <> ''",
                   argc, argv);
}

// ---------------------------------------------------------------------------
// pkg_lote_entrada variables
// ---------------------------------------------------------------------------

void fnGetCancelandoImpressao(sqlite3_context *ctx, int, sqlite3_value **)
{
    const std::string v = setting(ctx, "kelda.v_cancelando_impressao");
    resultNumber(ctx, v.empty() ? std::string("0") : v);
}

void fnSetCancelandoImpressao(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    storeSetting(ctx, "kelda.v_cancelando_impressao", argv[0]);
    fnGetCancelandoImpressao(ctx, argc, argv);
}

void fnGetMotivoNaoImpressao(sqlite3_context *ctx, int, sqlite3_value **)
{
    const std::string v = setting(ctx, "kelda.v_motivo_nao_impressao");
    if (v.empty())
        return sqlite3_result_null(ctx);
    resultText(ctx, v);
}

void fnSetMotivoNaoImpressao(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    storeSetting(ctx, "kelda.v_motivo_nao_impressao", argv[0]);
    fnGetMotivoNaoImpressao(ctx, argc, argv);
}

// ---------------------------------------------------------------------------
// pkg_conta_corrente_lote
// ---------------------------------------------------------------------------

// Seventeen arguments in the suite's order; the last (commit wanted) is ignored. Returns the new id.
void fnContaCorrenteIncluir(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultOfQuery(ctx,
                  "INSERT INTO kelda_pcp.conta_corrente_lote"
                  " (id_conta_corrente_lote, id_lote_entrada, id_nota_fiscal, id_item_nota_fiscal, id_ordem_venda,"
                  " id_item_pedido, id_pallet, sequencial_produto, codigo_almoxarifado, numero_caixa, data_movimento,"
                  " peso, id_lote_entrada_origem, tipo_movimento, especie_movimento, observacao, entrada_saida,"
                  " data_criacao, usuario_criacao)"
                  " VALUES (nextval('kelda_pcp.sq_conta_corrente_lote'), ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11,"
                  " ?12, ?13, ?14, ?15, upper(?16), sysdate(), trim(kelda_user()))"
                  " RETURNING id_conta_corrente_lote",
                  16, argv);
}

// ---------------------------------------------------------------------------
// pkg_historico_horas_tabela_pcp
// ---------------------------------------------------------------------------

void fnSituacaoTabelaPcp(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    resultOfQuery(ctx,
                  "SELECT CASE"
                  " WHEN EXISTS (SELECT 1 FROM kelda_pcp.historico_horas_tabela_pcp h WHERE h.id_tabela_pcp = ?1"
                  "              AND h.data_fim IS NULL AND h.situacao = 'A') THEN 'Iniciada'"
                  " WHEN EXISTS (SELECT 1 FROM kelda_pcp.historico_horas_tabela_pcp h WHERE h.id_tabela_pcp = ?1"
                  "              AND h.data_fim IS NULL AND h.situacao = 'P') THEN 'Pausada'"
                  " WHEN EXISTS (SELECT 1 FROM kelda_pcp.historico_horas_tabela_pcp h WHERE h.id_tabela_pcp = ?1)"
                  "      THEN 'Encerrada'"
                  " ELSE 'Não Iniciada' END",
                  argc, argv);
}

const char *const kFechaHistoricoSql = "UPDATE kelda_pcp.historico_horas_tabela_pcp SET data_fim = sysdate()"
                                       " WHERE id_tabela_pcp = ?1 AND data_fim IS NULL";

// Closes the order's open time record and opens one of the given situation; returns its id.
void abreHistorico(sqlite3_context *ctx, sqlite3_value *idTabelaPcp, const std::string &situacao)
{
    Statement fecha(dbOf(ctx), kFechaHistoricoSql);
    if (!fecha.prepared())
        return sqlite3_result_error(ctx, fecha.error(), -1);
    fecha.bind(1, idTabelaPcp);
    if (fecha.step() != SQLITE_DONE)
        return sqlite3_result_error(ctx, fecha.error(), -1);
    Statement abre(dbOf(ctx), "INSERT INTO kelda_pcp.historico_horas_tabela_pcp"
                              " (id_historico_horas_tabela_pcp, id_tabela_pcp, situacao, data_inicio, usuario)"
                              " VALUES (nextval('kelda_pcp.sq_historico_horas_tabela_pcp'), ?1, ?2, sysdate(),"
                              " trim(kelda_user())) RETURNING id_historico_horas_tabela_pcp");
    if (!abre.prepared())
        return sqlite3_result_error(ctx, abre.error(), -1);
    abre.bind(1, idTabelaPcp);
    abre.bind(2, situacao);
    if (abre.step() != SQLITE_ROW)
        return sqlite3_result_error(ctx, abre.error(), -1);
    sqlite3_result_value(ctx, abre.column(0));
}

void fnAbrirHistorico(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    abreHistorico(ctx, argv[0], textOf(argv[1]));
}

void fnIniciarTabelaPcp(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    abreHistorico(ctx, argv[0], "A");
}

void fnPausarTabelaPcp(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    abreHistorico(ctx, argv[0], "P");
}

void fnEncerrarTabelaPcp(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    resultOfChange(ctx, kFechaHistoricoSql, argc, argv);
}

// ---------------------------------------------------------------------------
// peso_bruto_produto(sequencial_produto, peso_liquido [, qtd_pc [, qtd_cx]])
// ---------------------------------------------------------------------------

void fnPesoBrutoProduto(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 2 || argc > 4)
        return sqlite3_result_error(ctx, "peso_bruto_produto takes 2 to 4 arguments", -1);
    // The counts left out stay unbound, that is Null: one of each.
    resultOfQuery(ctx,
                  "SELECT round(?2 + coalesce(p.embalagem_individual, 0) * coalesce(?3, 1)"
                  " + (coalesce(p.embalagem_coletiva, 0) + coalesce(e.peso, 0)) * coalesce(?4, 1), 3)"
                  " FROM kelda_ven.produto p"
                  " LEFT JOIN kelda_ven.embalagem e ON e.id_embalagem = p.id_embalagem"
                  " WHERE p.sequencial_produto = ?1",
                  argc, argv);
}

// ---------------------------------------------------------------------------
// pkg_inconsistencia_contabil
// ---------------------------------------------------------------------------

// registrar(codigo_empresa, chave, especie, documento, descricao_erro): adds one pending inconsistency.
void fnRegistrarInconsistencia(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Statement st(dbOf(ctx), "INSERT INTO temp.inconsistencia_contabil_pendente"
                            " (codigo_empresa, data, chave, especie, documento, descricao_erro)"
                            " VALUES (?1, ?6, ?2, ?3, ?4, ?5)");
    if (!st.prepared())
        return sqlite3_result_error(ctx, st.error(), -1);
    for (int i = 0; i < 5; ++i)
        st.bind(i + 1, argv[i]);
    st.bind(6, localNow());
    if (st.step() != SQLITE_DONE)
        return sqlite3_result_error(ctx, st.error(), -1);
    resultOfQuery(ctx, "SELECT COUNT(*) FROM temp.inconsistencia_contabil_pendente", 0, nullptr);
}

// Records the pending inconsistencies of the session; returns how many.
void fnGravaInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultOfChange(ctx,
                   "INSERT INTO kelda_fis.inconsistencia_contabilizacao_base"
                   " (sessao, codigo_empresa, data, chave, especie, documento, descricao_erro)"
                   " SELECT kelda_session_id(), codigo_empresa, data, chave, especie, documento, descricao_erro"
                   " FROM temp.inconsistencia_contabil_pendente ORDER BY ordem",
                   0, nullptr);
}

// Forgets the pending inconsistencies of the session; returns how many.
void fnZeraInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultOfChange(ctx, "DELETE FROM temp.inconsistencia_contabil_pendente", 0, nullptr);
}

// ---------------------------------------------------------------------------
// Seconds from one moment to another, as PostgreSQL's seconds_between
// ---------------------------------------------------------------------------

// Seconds since 1970 of a stored timestamp ("yyyy-MM-dd HH:mm:ss", "T" as separator or a date alone).
bool epochOf(const std::string &text, double &seconds)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    const int n = std::sscanf(text.c_str(), "%d-%d-%d%*1[ T]%d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
    if (n != 3 && n != 6)
        return false;
    // Days from the civil date (proleptic Gregorian calendar).
    y -= mo <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = era * 146097 + doe - 719468;
    seconds = double(days) * 86400.0 + h * 3600.0 + mi * 60.0 + s;
    return true;
}

void fnSecondsBetween(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double inicio = 0;
    double fim = 0;
    if (isNull(argv[0]) || isNull(argv[1]) || !epochOf(textOf(argv[0]), inicio) || !epochOf(textOf(argv[1]), fim))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, fim - inicio);
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

struct Routine
{
    const char *name;
    int nArg; // -1: any number, checked by the routine
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

const Routine kRoutines[] = {
    {"set_config", 3, fnSetConfig},
    {"current_setting", 1, fnCurrentSetting},
    {"current_setting", 2, fnCurrentSetting},
    {"pkg_kelda_get_empresa", 0, fnGetEmpresa},
    {"pkg_kelda_set_empresa", 1, fnSetEmpresa},
    {"set_nls_parameters", 0, fnSetNlsParameters},
    {"permissao_empresa", 1, fnPermissaoEmpresa},
    {"pkg_erro_mensagem_pkg", 1, fnMensagemPkg},
    {"pkg_erro_mensagem_erro", 1, fnMensagemErro},
    {"pkg_layout_exp_setar_data_utilizacao", 1, fnSetarDataUtilizacao},
    {"pkg_parametro_balanca_item_setar_porta_serial_balanca", 2, fnSetarPortaSerialBalanca},
    {"pkg_lote_entrada_get_v_cancelando_impressao", 0, fnGetCancelandoImpressao},
    {"pkg_lote_entrada_set_v_cancelando_impressao", 1, fnSetCancelandoImpressao},
    {"pkg_lote_entrada_get_v_motivo_nao_impressao", 0, fnGetMotivoNaoImpressao},
    {"pkg_lote_entrada_set_v_motivo_nao_impressao", 1, fnSetMotivoNaoImpressao},
    {"pkg_conta_corrente_lote_incluir", 17, fnContaCorrenteIncluir},
    {"pkg_historico_horas_tabela_pcp_situacao_tabela_pcp", 1, fnSituacaoTabelaPcp},
    {"pkg_historico_horas_tabela_pcp_abrir", 2, fnAbrirHistorico},
    {"pkg_historico_horas_tabela_pcp_iniciar", 1, fnIniciarTabelaPcp},
    {"pkg_historico_horas_tabela_pcp_pausar", 1, fnPausarTabelaPcp},
    {"pkg_historico_horas_tabela_pcp_encerrar", 1, fnEncerrarTabelaPcp},
    {"peso_bruto_produto", -1, fnPesoBrutoProduto},
    {"pkg_inconsistencia_contabil_registrar", 5, fnRegistrarInconsistencia},
    {"pkg_inconsistencia_contabil_grava_inconsistencia", 0, fnGravaInconsistencia},
    {"pkg_inconsistencia_contabil_zera_inconsistencia", 0, fnZeraInconsistencia},
    {"seconds_between", 2, fnSecondsBetween},
};

} // namespace

namespace PlantFunctions {

void registerSqlite(sqlite3 *db)
{
    if (!db)
        return;
    sqlite3_exec(db, kSessionTables, nullptr, nullptr, nullptr);
    for (const Routine &r : kRoutines)
        sqlite3_create_function_v2(db, r.name, r.nArg, SQLITE_UTF8, nullptr, r.fn, nullptr, nullptr, nullptr);
}

void unregisterSqlite(sqlite3 *db)
{
    if (!db)
        return;
    for (const Routine &r : kRoutines)
        sqlite3_create_function_v2(db, r.name, r.nArg, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace PlantFunctions
