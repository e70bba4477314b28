// Label layouts on a real plant database (both engines where given): the parameters offered to a layout,
// the new-style rendering with its messages, the old-style column expressions and lines, and the Oracle
// functions the layouts are written in.
#include "DataError.h"
#include "OracleDialect.h"
#include "Query.h"
#include "RotinasBD.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_EtiquetaZPL.h"
#include "U_GeraEtiquetaProducao.h"
#include "VirtualPrinter.h"

#include <QSettings>
#include <QtTest>

namespace {

// Records what the layout functions hand to their send callback. textos and portas grow together,
// so index i in both belongs to the same label, and an untouched Envio proves that nothing was
// sent.
struct Envio
{
    QStringList textos;
    QStringList portas;
    // The returned function captures this, not a copy of the lists, so the Envio has to outlive
    // every call to it. Calling funcao() repeatedly on one Envio, as the resolution tests do,
    // keeps appending to the same lists.
    EnviaTextoEtiqueta funcao()
    {
        return [this](const QString &texto, const QString &porta) {
            textos << texto;
            portas << porta;
        };
    }
};

// SQLite is in the list unconditionally and comes first; PostgreSQL follows only where a server is
// available. demoStockLabelSameBytesOnBothEngines relies on that order when it compares the second
// half of its labels with the first.
QList<TestPlant::Engine> engines()
{
    QList<TestPlant::Engine> list{TestPlant::Engine::SQLite};
    if (TestPlant::postgresAvailable())
        list << TestPlant::Engine::PostgreSQL;
    return list;
}

// Reads the first column of the current row after open, as text. A null column comes back as an
// empty string, which is how the tests tell an unmarked layout (data_utilizacao null) from a
// marked one.
QString valor(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.open();
    return q.field(0).asString();
}

// For statements that need no bound values. It also runs the SELECT that sets the company, where
// the effect of the function matters and the result is dropped.
void executa(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.execSql();
}

// Inserts one active layout. The three templates go to the 203, 300 and 600 dpi columns in that
// order, and an omitted one is bound as a null QString. Old-style layouts pass novo = 0 and no
// template, because their text comes from the record and field tables. The id is a double because
// layout ids are handled as floating-point numbers throughout.
void novoLayout(double id, const QString &sql, const QString &t203, const QString &t300 = QString(), const QString &t600 = QString(),
                int novo = 1)
{
    Query q;
    q.setSql(QStringLiteral("INSERT INTO kelda_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta, "
                            "layout_etiqueta_300dpi, layout_etiqueta_600dpi) VALUES (:id, 'TESTE', :sql, 1, :novo, :t1, :t2, :t3)"));
    q.paramByName(QStringLiteral("id")).setAsFloat(id);
    q.paramByName(QStringLiteral("sql")).setAsString(sql);
    q.paramByName(QStringLiteral("novo")).setAsInteger(novo);
    q.paramByName(QStringLiteral("t1")).setAsString(t203);
    q.paramByName(QStringLiteral("t2")).setAsString(t300);
    q.paramByName(QStringLiteral("t3")).setAsString(t600);
    q.execSql();
}

// The helper takes the type before the value, while the struct is initialised as name, value,
// type; keep the swap when adding a member.
PParametrosEtiqueta parametro(const QString &nome, FieldType tipo, const QVariant &v)
{
    return new TParametrosEtiqueta{nome, v, tipo};
}

// A product description that, pasted into a label as it stands, would end the text field, draw a black
// box over the whole label, close the label and cancel every job of the printer.
const QString kHostil = QStringLiteral("^FS^FO0,0^GB799,400,400^FS^XZ~JA");
// The same text as field data: each command character written as a ^FH hexadecimal escape.
const QString kHostilComoDado = QStringLiteral("_5EFS_5EFO0,0_5EGB799,400,400_5EFS_5EXZ_7EJA");

// Text as a unicode field's column holds it: UTF-16 little-endian, in hexadecimal.
QString hexaUtf16(const QString &texto)
{
    QString hexa;
    // Each QChar is one UTF-16 unit, written as four digits with the low byte first: 'A' (U+0041)
    // gives 4100 and 'é' (U+00E9) gives E900. The zero padding to two digits matters, since the
    // decoder reads fixed groups of four.
    for (const QChar c : texto)
        hexa += QStringLiteral("%1%2").arg(c.unicode() & 0xFF, 2, 16, QLatin1Char('0')).arg(c.unicode() >> 8, 2, 16, QLatin1Char('0'));
    return hexa.toUpper();
}

// Old-style layout `id` over `sql` with free records; each field is "record|tipo|conteudo".
void layoutEmLinhas(int id, const QString &sql, const QStringList &campos)
{
    // The null templates and the final 0 make this an old-style layout, so its content is exactly
    // the records and fields inserted below.
    novoLayout(id, sql, QString(), QString(), QString(), 0);
    QList<int> registros;
    for (int i = 0; i < campos.size(); ++i) {
        const int registro = campos.at(i).section(QLatin1Char('|'), 0, 0).toInt();
        // A record row is inserted the first time its number appears, so fields of one record may
        // be listed in a row without repeating it. Its id is id * 10 + record: record 2 of layout
        // 72 is 722. Record numbers have to stay below 10, or record 11 of layout 72 would get
        // 731, the id of record 1 of layout 73.
        if (!registros.contains(registro)) {
            registros << registro;
            executa(QStringLiteral("INSERT INTO kelda_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) "
                                   "VALUES (%1, %2, %3, 0)").arg(id * 10 + registro).arg(id).arg(registro));
        }
        Query q;
        // The content is bound instead of pasted into the statement because fields carry carets,
        // backslashes and other free text.
        q.setSql(QStringLiteral("INSERT INTO kelda_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, "
                                "conteudo, elimina_espaco_vazio) VALUES (:id, :registro, :ordem, :tipo, :conteudo, 0)"));
        // Field ids count from id * 100, so the four fields of layout 92 are 9200 to 9203.
        // oldStylePlainDateLeavesItsFieldOut updates fields by these ids, and a change of the
        // formula has to be carried there.
        q.paramByName(QStringLiteral("id")).setAsInteger(id * 100 + i);
        q.paramByName(QStringLiteral("registro")).setAsInteger(id * 10 + registro);
        // ordem counts on through the whole layout and doesn't restart with each record; it still
        // rises within each record, which is what sets the order of its fields.
        q.paramByName(QStringLiteral("ordem")).setAsInteger(i + 1);
        q.paramByName(QStringLiteral("tipo")).setAsString(campos.at(i).section(QLatin1Char('|'), 1, 1));
        // Without an end index, section() returns everything after the second bar, so the content
        // may itself contain a bar and keeps its leading and trailing blanks.
        q.paramByName(QStringLiteral("conteudo")).setAsString(campos.at(i).section(QLatin1Char('|'), 2));
        q.execSql();
    }
}

// Keeps the order of the list and any repeated names, so comparing the result checks order and
// duplicates as well as presence.
QStringList nomes(const TParametrosEtiquetaList &lista)
{
    QStringList out;
    for (int i = 0; i < lista.Count(); ++i)
        out << lista.Get(i)->nome;
    return out;
}

} // namespace

// Each database test opens a fresh demo plant in m_env and cleanup() closes it, so changes to
// layouts or lots don't reach the next test. The printer, the temporary folder and the settings
// file are set up once and shared by the whole run.
class TstLayouts : public QObject
{
    Q_OBJECT

private:
    AttachedPlant m_env;
    // Holds the settings file and the folder TMPDIR points to, so it has to live as long as the
    // test object.
    QTemporaryDir m_tmp;
    VirtualPrinter m_printer;
    // Messages the label worker would show to the operator. The presenter installed in
    // initTestCase() appends to it and cleanup() empties it between tests.
    QStringList m_mensagensWorker;

    // Works only in a test whose data function adds an "engine" column, because QFETCH looks it up
    // in the current row. It returns false when the plant can't be opened, so callers wrap it in
    // QVERIFY to stop there.
    bool attach()
    {
        QFETCH(int, engine);
        if (!m_env.open(TestPlant::Engine(engine), TestPlant::Seed::Demo))
            return false;
        // Company 1 becomes the connected company of the session; the EMPRESA_CONECTADA parameter
        // is later expected to be 1 because of this.
        executa(QStringLiteral("SELECT pkg_kelda_set_empresa(1) FROM dual"));
        return true;
    }

    // Old-style layout 90 over `sql`: records (ordem, fixo) and fields (record ordem, tipo, formato, tamanho, conteudo, trim).
    void layoutAntigo(const QString &sql, const QList<QPair<int, int>> &registros, const QStringList &campos)
    {
        // The id 90 is fixed, so a test can call this once for each plant it opens.
        novoLayout(90, sql, QString(), QString(), QString(), 0);
        // %1 appears twice in the statement and arg() fills both, so a record's id equals its
        // ordem. That is why the field strings can name their record by its ordem.
        for (const auto &r : registros)
            executa(QStringLiteral("INSERT INTO kelda_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) "
                                   "VALUES (%1, 90, %1, %2)").arg(r.first).arg(r.second));
        int id = 900;
        for (const QString &c : campos) {
            ++id;
            // Each string is pasted in as the rest of the VALUES list, starting with the record
            // id, so it has to be valid SQL with its own quotes and an explicit NULL for an absent
            // format or size.
            executa(QStringLiteral("INSERT INTO kelda_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, "
                                   "formato, tamanho, conteudo, elimina_espaco_vazio) VALUES (%1, %2)").arg(id).arg(c));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // The station name selects the row of scale parameters, which supplies the machine and the
        // printer resolution. resolutionChoosesTheTemplate changes it for a moment and puts this
        // value back.
        qputenv("ClientName", QByteArray("ESTACAO01"));
        qputenv("TMPDIR", QFile::encodeName(m_tmp.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(m_tmp.filePath(QStringLiteral("tmp")));
        // Labels the worker prints go to the virtual printer, port COM1.
        QVERIFY2(m_printer.start(), "the virtual printer did not start");
        const QString ini = m_tmp.filePath(QStringLiteral("quarteio.ini"));
        {
            // The inner block ends the life of the QSettings object, and its destructor writes the
            // file. Without it the file might not be on disk yet when its permissions are set and
            // when other code reads it.
            QSettings s(ini, QSettings::IniFormat);
            // The virtual printer is asked for its port here, so it has to be started before the
            // settings are written.
            s.setValue(QStringLiteral("devices/COM1"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_printer.tcpPort()));
            s.setValue(QStringLiteral("printing/wait_ms"), 3000);
        }
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("QUARTEIO_SETTINGS", QFile::encodeName(ini));
        // Collects the worker's messages in a list in place of showing them, so a test can require
        // that there were none. The lambda holds this, which stays alive until the test run ends.
        TGeraEtiquetaTesteira::setApresentador([this](const QString &texto, int, bool) { m_mensagensWorker << texto; });
    }
    void cleanup()
    {
        // Waits for the worker before the list is cleared and the database closed: a label still
        // being printed could use the connection or add a message that the next test would then
        // count as its own.
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(30000));
        m_mensagensWorker.clear();
        m_env.reset();
    }

    // ---- The Oracle functions ------------------------------------------------------------------

    void formatModels_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // Inside the SQL literal the doubled quotes stand for single ones, so the function
        // receives NLS_NUMERIC_CHARACTERS=',.' with the decimal character first and the group
        // character second. That turns 1234.5 into 1.234,50.
        const QString nls = QStringLiteral(", 'NLS_NUMERIC_CHARACTERS='',.''')");
        // Without FM the result keeps one extra leading position for the sign, so '999' is four
        // characters wide: 0 gives three blanks and a zero, and 1234.5, which doesn't fit, gives
        // four hashes. FM drops the padding and the trailing zeros of 9 places, but keeps those of
        // 0 places: 1.234,5 against 1.234,500. A zero before the decimal point appears only where
        // the model has a 0, hence ",00" for '999D99'.
        const QList<std::tuple<const char *, QString, QString>> cases{
            {"group and decimal from NLS", "TO_CHAR(n, '9G990D00'" + nls, " 1.234,50"},
            {"period and comma stay", "TO_CHAR(n, '9,990.00'" + nls, " 1,234.50"},
            {"default separators", "TO_CHAR(n, '9G990D000')", " 1,234.500"},
            {"fill mode", "TO_CHAR(n, 'FM9G990D999'" + nls, "1.234,5"},
            {"fill mode keeps 0 places", "TO_CHAR(n, 'FM9G990D000'" + nls, "1.234,500"},
            {"rounds half up", "TO_CHAR(n2, '0D00'" + nls, " 2,68"},
            {"too big: all hashes", "TO_CHAR(n, '999'" + nls, "####"},
            {"lone zero", "TO_CHAR(z, '999'" + nls, "   0"},
            {"zero with decimals", "TO_CHAR(z, '999D99'" + nls, "    ,00"},
            {"leading zeros from the first 0", "TO_CHAR(five, '9099'" + nls, "  005"},
            {"fill mode zero", "TO_CHAR(z, 'FM990D00'" + nls, "0,00"},
            {"negative", "TO_CHAR(neg, 'FM9G999D99'" + nls, "-1.234,5"},
            {"negative, padded", "TO_CHAR(-five, '999'" + nls, "  -5"},
            {"half below one", "TO_CHAR(half, '999D99'" + nls, "    ,50"},
            {"integer model rounds", "TO_CHAR(n3, '9999'" + nls, " 1235"},
            {"null number", "TO_CHAR(nada, '990D00'" + nls, ""},
            {"date and time", "TO_CHAR(d, 'DD/MM/YYYY HH24:MI:SS')", "05/03/2026 07:08:09"},
            {"two-digit year", "TO_CHAR(d, 'DD-MM-YY')", "05-03-26"},
            {"right padding", "RPAD(t, 6) || '|'", "abc   |"},
            {"right padding cuts", "RPAD(t, 2)", "ab"},
            {"right padding with fill", "RPAD(t, 5, '*')", "abc**"},
            {"left padding", "LPAD(t, 5, '0')", "00abc"},
            {"nvl of a null", "NVL(nada, 7)", "7"},
            {"nvl of a value", "NVL(t, 'x')", "abc"},
            {"trim", "TRIM('  a b  ') || '|'", "a b|"},
        };
        for (TestPlant::Engine e : engines()) {
            // The engine name in front of the case name keeps row names distinct when both engines
            // run the same cases.
            for (const auto &[name, expression, expected] : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(TestPlant::engineName(e), name))) << int(e) << expression << expected;
        }
    }
    void formatModels()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QVERIFY(attach());
        // The expressions under test name these columns, so each case works on stored, typed
        // values instead of literals. The plant's owner creates the table; the rows go in through
        // the ordinary Query connection.
        m_env.plant->ownerExec(QStringLiteral("CREATE TABLE kelda.tst_valor (n NUMERIC(12,4), n2 NUMERIC(12,4), n3 NUMERIC(12,4), z NUMERIC(12,4), "
                               "five NUMERIC(5), neg NUMERIC(12,4), half NUMERIC(12,4), nada NUMERIC(12,4), d TIMESTAMP, t VARCHAR(10))"));
        // SQLite has no GRANT statement, so the rights are given only where the plant reports no
        // folder. There the station's role needs them for the INSERT and SELECT below.
        if (m_env.plant->folder().isEmpty())
            m_env.plant->ownerExec(QStringLiteral("GRANT SELECT, INSERT ON kelda.tst_valor TO quarteio_station"));
        Query ins;
        // The values follow the column order of the CREATE TABLE: n is 1234.5, n2 is 2.675 for
        // rounding to 2,68, and n3 is 1234.567 for rounding to 1235. The one row is what lets
        // valor() return a single result.
        ins.setSql(QStringLiteral("INSERT INTO kelda.tst_valor VALUES (1234.5, 2.675, 1234.567, 0, 5, -1234.5, 0.5, NULL, :d, 'abc')"));
        ins.paramByName(QStringLiteral("d")).setAsDateTime(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)));
        ins.execSql();
        QCOMPARE(valor(QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM kelda.tst_valor")), expected);
    }

    void badFormatModelFails_data() { QUARTEIO_ENGINE_ROWS(); }
    void badFormatModelFails()
    {
        QVERIFY(attach());
        // The first model holds an X between its digits and the second call gives NLS characters
        // without the quoted pair. Both have to raise an error on each engine; a wrongly formatted
        // number would otherwise end up printed on a label.
        QVERIFY_THROWS_EXCEPTION(DataError, valor(QStringLiteral("SELECT TO_CHAR(1.5, '9X9', 'NLS_NUMERIC_CHARACTERS='',.''') FROM dual")));
        QVERIFY_THROWS_EXCEPTION(DataError, valor(QStringLiteral("SELECT TO_CHAR(1.5, '9D9', 'NLS_NUMERIC_CHARACTERS=x') FROM dual")));
    }

    void columnNamesAsOracleGivesThem_data() { QUARTEIO_ENGINE_ROWS(); }
    void columnNamesAsOracleGivesThem()
    {
        QVERIFY(attach());
        Query q;
        q.setSql(QStringLiteral("SELECT 1 AS numero_caixa, 2 AS \"Peso\", 3 AS PESO_X, 4 \"lower\" FROM dual"));
        q.open();
        // Unquoted names come back in upper case and quoted ones as written, so numero_caixa
        // becomes NUMERO_CAIXA while "lower" stays. The engines report names in their own case
        // (PostgreSQL folds unquoted ones to lower case), so the function also gets the SQL text,
        // where the quotes can be seen.
        QCOMPARE(OracleDialect::columnNames(q.fieldNames(), q.text()),
                 (QStringList{"NUMERO_CAIXA", "Peso", "PESO_X", "lower"}));
    }

    void typedParametersOnPostgres()
    {
        // The keys are upper case, yet :peso and :caixa in the SQL below still find their types,
        // since the lookup ignores case. :outro has no entry and has to stay without a cast.
        const QHash<QString, FieldType> tipos{{"PESO", FieldType::Float}, {"DATA", FieldType::DateTime}, {"CAIXA", FieldType::String}};
        // Mixes real parameters with look-alikes: a string literal, a quoted identifier and a
        // PostgreSQL :: cast. Touching any of the three would change the meaning of the statement.
        const QString sql = "SELECT :peso * 2, ':PESO', \":DATA\", x::int, :DATA, :caixa, :outro FROM dual";
        QCOMPARE(OracleDialect::typedParameters(Dialect::Engine::PostgreSQL, sql, tipos),
                 QStringLiteral("SELECT CAST(:peso AS NUMERIC) * 2, ':PESO', \":DATA\", x::int, CAST(:DATA AS TIMESTAMP), "
                                "CAST(:caixa AS VARCHAR), :outro FROM dual"));
        QCOMPARE(OracleDialect::typedParameters(Dialect::Engine::SQLite, sql, tipos), sql);
    }

    // ---- Parameters ----------------------------------------------------------------------------

    void parameterListMatchesNamesIgnoringCaseFirstWins()
    {
        TParametrosEtiquetaList lista;
        // Add() returns the position of the new entry and doesn't refuse a repeated name. The
        // second entry stays reachable by position, as Items(1) shows, but a lookup by name stops
        // at the first.
        QCOMPARE(lista.Add(parametro("Numero_Caixa", FieldType::String, "A")), 0);
        QCOMPARE(lista.Add(parametro("NUMERO_CAIXA", FieldType::String, "B")), 1);
        QCOMPARE(lista.Add(parametro("AÇÃO", FieldType::String, "C")), 2);
        QCOMPARE(lista.GetParam("numero_caixa")->valor.toString(), QStringLiteral("A"));
        // The match also folds accented letters, so ação finds AÇÃO; an ASCII-only comparison
        // would fail here.
        QCOMPARE(lista.Params("ação")->valor.toString(), QStringLiteral("C"));
        QVERIFY(lista.GetParam("PESO") == nullptr);
        QCOMPARE(lista.Items(1)->valor.toString(), QStringLiteral("B"));
        // Positions 0 to 2 are filled. An unknown name gives a null pointer, but a position
        // outside the list raises an error.
        QVERIFY_THROWS_EXCEPTION(DataError, lista.Get(3));
    }

    void parametersOnlyWhenTheSqlHoldsThem_data() { QUARTEIO_ENGINE_ROWS(); }
    void parametersOnlyWhenTheSqlHoldsThem()
    {
        QVERIFY(attach());
        TEtiqueta etq;
        etq.numeroCaixa = QStringLiteral("00000077");
        etq.pesoLiquido = 55.5;
        etq.dataProducao = QDateTime(QDate(2026, 3, 5), QTime(6, 0));
        etq.dataValidade = QDateTime(QDate(2026, 4, 5), QTime(0, 0));
        etq.idLinhaProducao = 1;
        etq.codigoEmpresa = 9;
        etq.banda = 2;
        // Stands for the parameter names found in a layout's SQL, in mixed case and with one name
        // the routine doesn't know. NAO_EXISTE is left out without an error here; it is the
        // rendering step that complains about a parameter with no value.
        const QStringList sql{"numero_caixa", "PESO", "DATA", "data_validade", "MAQUINA", "EMPRESA", "CODIGO_EMPRESA",
                              "EMPRESA_CONECTADA", "BANDA", "RASTREABILIDADE", "NAO_EXISTE"};
        TParametrosEtiquetaList novo;
        MontaParametrosEtiqueta(novo, sql, etq, true);
        // The result follows the routine's own order, not the order in the SQL, and carries
        // upper-case names even for numero_caixa and data_validade.
        QCOMPARE(nomes(novo), (QStringList{"NUMERO_CAIXA", "MAQUINA", "DATA", "PESO", "DATA_VALIDADE", "CODIGO_EMPRESA", "EMPRESA",
                                           "EMPRESA_CONECTADA", "BANDA", "RASTREABILIDADE"}));
        QCOMPARE(novo.GetParam("NUMERO_CAIXA")->valor.toString(), QStringLiteral("00000077"));
        QCOMPARE(novo.GetParam("DATA")->valor.toDateTime(), etq.dataProducao);
        QCOMPARE(novo.GetParam("MAQUINA")->valor.toDouble(), 1.0);        // the station's scale parameters
        QCOMPARE(novo.GetParam("EMPRESA")->valor.toDouble(), 1.0);        // company of line 1, not the request's
        QCOMPARE(novo.GetParam("EMPRESA_CONECTADA")->valor.toInt(), 1);
        QCOMPARE(novo.GetParam("DATA_VALIDADE")->tipoDados, FieldType::DateTime);
        QCOMPARE(novo.GetParam("BANDA")->tipoDados, FieldType::Integer);

        TParametrosEtiquetaList antigo;
        MontaParametrosEtiqueta(antigo, sql, etq, false);
        QVERIFY(antigo.GetParam("DATA") == nullptr);             // new-style only
        QVERIFY(antigo.GetParam("RASTREABILIDADE") == nullptr);  // new-style only
        QCOMPARE(antigo.GetParam("DATA_VALIDADE")->tipoDados, FieldType::Date);
        // A time other than midnight shows the cut: the old-style parameter is a plain date, so
        // 17:45 on 5 April is offered as 00:00 of the same day.
        etq.dataValidade = QDateTime(QDate(2026, 4, 5), QTime(17, 45));
        TParametrosEtiquetaList soDia;
        MontaParametrosEtiqueta(soDia, sql, etq, false);
        QCOMPARE(soDia.GetParam("DATA_VALIDADE")->valor.toDateTime(), QDateTime(QDate(2026, 4, 5), QTime(0, 0)));
    }

    void companyOfTheLine_data() { QUARTEIO_ENGINE_ROWS(); }
    void companyOfTheLine()
    {
        QVERIFY(attach());
        TEtiqueta etq;
        etq.codigoEmpresa = 9;
        const QStringList sql{"CODIGO_EMPRESA"};
        // etq is captured by reference, so each new idLinhaProducao set below counts in the next
        // call. The value is returned as a copy because the list that holds the parameter ends
        // with the lambda.
        auto empresa = [&](bool novo) {
            TParametrosEtiquetaList lista;
            MontaParametrosEtiqueta(lista, sql, etq, novo);
            return lista.GetParam("CODIGO_EMPRESA")->valor;
        };
        etq.idLinhaProducao = 0;
        QCOMPARE(empresa(true).toInt(), 9);          // no line: the request's company
        etq.idLinhaProducao = 2;
        QCOMPARE(empresa(true).toInt(), 1);          // the line's company
        etq.idLinhaProducao = 77;
        QVERIFY(empresa(true).isNull());             // a line that does not exist: Null for new-style
        QCOMPARE(empresa(false).toInt(), 9);         // old-style falls back to the request's company
    }

    void internalLabelParameters_data() { QUARTEIO_ENGINE_ROWS(); }
    void internalLabelParameters()
    {
        QVERIFY(attach());
        TEtiqueta etq;
        etq.etiquetaInterna = true;
        etq.codigoProduto = QStringLiteral("3001");
        etq.codigoBarrasEtiquetaInterna = QStringLiteral("789");
        // One additional parameter is new and the other repeats the name of a fixed one, to show
        // which of the two a lookup returns.
        etq.parametrosAdicionais = {{QStringLiteral("LOTE_CLIENTE"), QStringLiteral("L-9")}, {QStringLiteral("CODIGO_BARRA"), QStringLiteral("outro")}};
        const QStringList sql{"EMPRESA", "REPRESENTANTE", "QUANTIDADE_ETIQUETAS", "CODIGO_BARRA"};
        TParametrosEtiquetaList lista;
        MontaParametrosEtiqueta(lista, sql, etq, true, 12);
        // LOTE_CLIENTE is in the list although the SQL doesn't name it: additional parameters are
        // added without that check, after the fixed ones. CODIGO_BARRA therefore appears twice,
        // and since GetParam() takes the first match, the label's own bar code 789 is used and
        // "outro" is not.
        QCOMPARE(nomes(lista), (QStringList{"REPRESENTANTE", "QUANTIDADE_ETIQUETAS", "EMPRESA", "CODIGO_BARRA", "LOTE_CLIENTE", "CODIGO_BARRA"}));
        QCOMPARE(lista.GetParam("EMPRESA")->valor.toString(), QStringLiteral("3001")); // the product, as text
        QCOMPARE(lista.GetParam("EMPRESA")->tipoDados, FieldType::String);
        QCOMPARE(lista.GetParam("REPRESENTANTE")->valor.toInt(), 12);
        QCOMPARE(lista.GetParam("CODIGO_BARRA")->valor.toString(), QStringLiteral("789")); // the fixed one wins
        QCOMPARE(lista.GetParam("lote_cliente")->valor.toString(), QStringLiteral("L-9"));
    }

    // ---- New-style rendering -------------------------------------------------------------------

    void templateRules_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("colunas");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("texto");
        const QStringList peso{"PESO"};
        const QStringList v{"12,5"};
        // The upper-case form of a placeholder decides whether its column is replaced at all. With
        // only <<peso>> in the template nothing happens; as soon as <<PESO>> occurs, every
        // spelling is replaced, as the next row shows.
        QTest::newRow("lower-case placeholder stays") << "^FD<<peso>>^FS" << peso << v << "^FD<<peso>>^FS";
        QTest::newRow("upper case present: any case replaced") << "<<PESO>> <<Peso>> <<peso>>" << peso << v << "12,5 12,5 12,5";
        QTest::newRow("placeholder of no column stays") << "<<PESO>> <<TARA>>" << peso << v << "12,5 <<TARA>>";
        // The value is read four digits at a time, low byte first: 4100 is A and 4200 is B. The
        // next three rows fix what happens with bad input: a ninth digit is dropped, and decoding
        // stops at the first character that isn't a hexadecimal digit, keeping what was read
        // before it.
        QTest::newRow("unicode placeholder") << "^FD<<UNICODE NOME>>^FS" << QStringList{"NOME"} << QStringList{"41004200"} << "^FDAB^FS";
        QTest::newRow("unicode: odd digit dropped") << "<<UNICODE NOME>>" << QStringList{"NOME"} << QStringList{"410042000"} << "AB";
        QTest::newRow("unicode: decoded up to a non-digit") << "<<UNICODE NOME>>" << QStringList{"NOME"} << QStringList{"4100zz00420"} << "A";
        QTest::newRow("unicode: sign is not a digit") << "<<UNICODE NOME>>" << QStringList{"NOME"} << QStringList{"4100-1004200"} << "A";
        // ^FH_ placed before ^FD makes the printer read _5E as a caret and _7E as a tilde. The
        // underscore in the value has to become _5F too, or it would itself start an escape.
        QTest::newRow("caret and tilde as hex") << "^FO1,1^FD<<X>>^FS" << QStringList{"X"} << QStringList{"A^XZ~JA_"}
                                                << "^FO1,1^FH_^FDA_5EXZ_7EJA_5F^FS";
        // The template already declares a backslash as its escape character, so the value follows
        // it: the backslash becomes \5C and the caret \5E, and no second ^FH is added.
        QTest::newRow("the field's own escape character") << "^FH\\^FD<<X>>^FS" << QStringList{"X"} << QStringList{"a\\b^"}
                                                          << "^FH\\^FDa\\5Cb\\5E^FS";
        // The template's own text in this field has an underscore. Declaring ^FH_ would turn that
        // text into an escape, so another character, #, is chosen and the template's text stays as
        // it is.
        QTest::newRow("escape chosen clear of the field's text") << "^FDa_<<X>>^FS" << QStringList{"X"} << QStringList{"^"}
                                                                 << "^FH#^FDa_#5E^FS";
        // The first value brings ^FH_ into the field, and it then holds for the rest of that
        // field. The underscore of a_b in the second value has to be escaped as well, though it
        // holds no caret or tilde.
        QTest::newRow("later values of an escaped field") << "^FD<<X>> <<Y>>^FS" << QStringList{"X", "Y"} << QStringList{"^", "a_b"}
                                                          << "^FH_^FD_5E a_5Fb^FS";
        // ^FH counts for a single field. The second field has none and its value has no command
        // character, so b_c is left alone.
        QTest::newRow("a plain field stays plain") << "^FH\\^FD<<X>>^FS^FD<<Y>>^FS" << QStringList{"X", "Y"} << QStringList{"a", "b_c"}
                                                   << "^FH\\^FDa^FS^FDb_c^FS";
        // Hexadecimal escapes work only in field data. In the ^PQ parameter the caret is therefore
        // removed, giving 1XZ, while the same value inside ^FD keeps it as _5E.
        QTest::newRow("outside field data: no commands") << "^PQ<<Q>>,0^FD<<Q>>^FS" << QStringList{"Q"} << QStringList{"1^XZ"}
                                                         << "^PQ1XZ,0^FH_^FD1_5EXZ^FS";
    }
    void templateRules()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, colunas);
        QFETCH(QStringList, valores);
        QFETCH(QString, texto);
        QCOMPARE(PreencheModeloZPL(modelo, colunas, valores), texto);
    }

    void threeRowsThreeLabelsThreeMarks_data() { QUARTEIO_ENGINE_ROWS(); }
    void threeRowsThreeLabelsThreeMarks()
    {
        QVERIFY(attach());
        novoLayout(50, "SELECT codigo_produto AS CODIGO, :numero_caixa AS CAIXA FROM kelda_ven.produto WHERE codigo_produto "
                       "IN ('3001', '3002', '3003') ORDER BY codigo_produto",
                   "^XA^FD<<CODIGO>>/<<CAIXA>>^FS^XZ");
        TParametrosEtiquetaList lista;
        lista.Add(parametro("NUMERO_CAIXA", FieldType::String, "00000077"));
        // The count comes to 3 because each mark is seen one step late: the first call finds none,
        // the second and third find those of labels 1 and 2, and the check after printing finds
        // that of label 3. A single mark at the end of the run would give 1.
        int marcasVistas = 0;
        Envio envio;
        auto envia = [&](const QString &texto, const QString &porta) {
            // The layout is marked after each label: count the mark of the previous one, then clear it.
            if (!valor("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 50").isEmpty())
                ++marcasVistas;
            executa("UPDATE kelda_ven.layout_exp SET data_utilizacao = NULL WHERE id_layout_exp = 50");
            envio.funcao()(texto, porta);
        };
        QVERIFY(ImprimeEtiquetaZPL(lista, "LPT1", QString(), QString(), 50, envia));
        QCOMPARE(envio.textos, (QStringList{"^XA^FD3001/00000077^FS^XZ", "^XA^FD3002/00000077^FS^XZ", "^XA^FD3003/00000077^FS^XZ"}));
        QCOMPARE(envio.portas, (QStringList{"LPT1", "LPT1", "LPT1"}));
        if (!valor("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 50").isEmpty())
            ++marcasVistas;
        QCOMPARE(marcasVistas, 3);

        // No row: nothing sent, no mark, still true.
        executa("UPDATE kelda_ven.layout_exp SET data_utilizacao = NULL WHERE id_layout_exp = 50");
        Envio nada;
        // SQL passed in the call replaces the layout's own, which would have returned three rows.
        QVERIFY(ImprimeEtiquetaZPL(lista, "LPT1", "SELECT 1 AS CODIGO, 2 AS CAIXA FROM dual WHERE 1 = 0", QString(), 50, nada.funcao()));
        QVERIFY(nada.textos.isEmpty());
        QVERIFY(valor("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 50").isEmpty());
    }

    void valuesBindAsTheirTypes_data() { QUARTEIO_ENGINE_ROWS(); }
    void valuesBindAsTheirTypes()
    {
        QVERIFY(attach());
        novoLayout(52, "SELECT :NUMERO_LOTE * 2 AS A, :BANDA + 1 AS B, :NUMERO_CAIXA AS C FROM dual", "<<A>>|<<B>>|<<C>>");
        TParametrosEtiquetaList lista;
        // The text is trimmed and bound as a number, so the SQL gets 12.5 and returns 25. Bound as
        // text, the multiplication could fail or give another result depending on the engine.
        lista.Add(parametro("NUMERO_LOTE", FieldType::Float, " 12.5 "));
        // An integer parameter is rounded, not cut: 2.6 becomes 3, and 3 + 1 gives the 4 in the
        // expected text; cutting would give 3. The null value below prints as nothing after the
        // last bar.
        lista.Add(parametro("BANDA", FieldType::Integer, "2.6"));
        lista.Add(parametro("NUMERO_CAIXA", FieldType::String, QVariant()));
        Envio envio;
        ImprimeEtiquetaZPL(lista, "P", QString(), "1", 52, envio.funcao());
        QCOMPARE(envio.textos, QStringList{"25|4|"});
    }

    void resolutionChoosesTheTemplate_data() { QUARTEIO_ENGINE_ROWS(); }
    void resolutionChoosesTheTemplate()
    {
        QVERIFY(attach());
        // Each template starts with its own resolution, so the sent text shows which column it
        // came from.
        novoLayout(51, "SELECT 'x' AS A FROM dual", "203:<<A>>", "300:<<A>>", "600:<<A>>");
        TParametrosEtiquetaList lista;
        Envio envio;
        ImprimeEtiquetaZPL(lista, "P", QString(), QString(), 51, envio.funcao()); // the station's "1"
        ImprimeEtiquetaZPL(lista, "P", QString(), "2", 51, envio.funcao());
        ImprimeEtiquetaZPL(lista, "P", QString(), "3", 51, envio.funcao());
        ImprimeEtiquetaZPL(lista, "P", QString(), "4", 51, envio.funcao());      // no template: an empty text
        // With an empty resolution argument the station's row decides, so from here the same call
        // gives the 600 dpi template.
        executa("UPDATE kelda_pcp.parametro_balanca SET resolucao_impressora_zebra = '3'");
        ImprimeEtiquetaZPL(lista, "P", QString(), QString(), 51, envio.funcao());
        qputenv("ClientName", QByteArray("ESTACAO09")); // another station's row is not this one's
        ImprimeEtiquetaZPL(lista, "P", QString(), QString(), 51, envio.funcao());
        // Puts the station name back, because the environment belongs to the process and later
        // tests look up rows for ESTACAO01.
        qputenv("ClientName", QByteArray("ESTACAO01"));
        executa("DELETE FROM kelda_pcp.parametro_balanca_item");
        executa("DELETE FROM kelda_pcp.parametro_balanca");
        ImprimeEtiquetaZPL(lista, "P", QString(), QString(), 51, envio.funcao()); // no station row: 203 dpi
        QCOMPARE(envio.textos, (QStringList{"203:x", "300:x", "600:x", "", "600:x", "203:x", "203:x"}));
    }

    void messages_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<double>("layout");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("resolucao");
        QTest::addColumn<QString>("mensagem");
        // The texts are compared whole, so wording, accents and the layout number are all fixed.
        // Layout 3 exists in the demo data but is old-style, and the new-style routine reports it
        // as not found. An empty sql column means the layout's own SQL is used, and the 6 in the
        // last message is the number of the type Float.
        const QList<std::tuple<const char *, double, QString, QString, QString>> cases{
            {"no layout", 999, "", "1", "Layout Etiqueta (999) não localizado. Por favor verifique."},
            {"old-style layout", 3, "", "1", "Layout Etiqueta (3) não localizado. Por favor verifique."},
            {"empty SQL", 61, "", "1", "O campo Comando SQL do Layout Etiqueta (61) está vazio. Por favor verifique."},
            {"empty 203 dpi", 62, "", "1", "O campo Código ZPL 203 dpi do Layout Etiqueta (62) está vazio. Por favor verifique."},
            {"empty 300 dpi", 62, "", "2", "O campo Código ZPL 300 dpi do Layout Etiqueta (62) está vazio. Por favor verifique."},
            {"empty 600 dpi", 66, "", "3", "O campo Código ZPL 600 dpi do Layout Etiqueta (66) está vazio. Por favor verifique."},
            {"parameter not offered", 63, "SELECT :QUALQUER AS A FROM dual", "1",
             "Parâmetro (QUALQUER) informado no SQL do Layout de Etiqueta (63) não previsto na Rotina de Impressão"},
            {"value of the wrong type", 63, "SELECT :NUMERO_LOTE AS A FROM dual", "1",
             "Atenção Problemas no parâmetro NUMERO_LOTE com valor abc e tipo de dados 6"},
        };
        for (TestPlant::Engine e : engines()) {
            for (const auto &[name, layout, sql, resolucao, mensagem] : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(TestPlant::engineName(e), name)))
                    << int(e) << layout << sql << resolucao << mensagem;
        }
    }
    void messages()
    {
        QFETCH(double, layout);
        QFETCH(QString, sql);
        QFETCH(QString, resolucao);
        QFETCH(QString, mensagem);
        QVERIFY(attach());
        // Only blanks in the SQL count as empty, and so do blanks and line breaks in the templates
        // of layout 62. Layout 66 has its first two templates filled, so only its 600 dpi column
        // can be the one reported.
        novoLayout(61, "   ", "x");
        novoLayout(62, "SELECT 1 AS A FROM dual", " \r\n ", "  ");
        novoLayout(66, "SELECT 1 AS A FROM dual", "x", "x", "");
        novoLayout(63, "SELECT 1 AS A FROM dual", "x");
        TParametrosEtiquetaList lista;
        // The value can't be read as a number, but that is reported only for the case whose SQL
        // uses NUMERO_LOTE; the other cases fail on their own message with the same list.
        lista.Add(parametro("NUMERO_LOTE", FieldType::Float, "abc"));
        Envio envio;
        try {
            ImprimeEtiquetaZPL(lista, "P", sql, resolucao, layout, envio.funcao());
            QFAIL("no failure");
        } catch (const DataError &e) {
            QCOMPARE(e.message(), mensagem);
        }
        // The checks come before the first label, so a faulty layout doesn't leave part of its
        // output at the printer.
        QVERIFY(envio.textos.isEmpty());
    }

    void layoutIdInMessages()
    {
        QCOMPARE(TextoIdLayout(12), QStringLiteral("12"));
        // A whole id is shown without decimals and a fractional one with a point, whatever
        // separator the labels use.
        QCOMPARE(TextoIdLayout(62.5), QStringLiteral("62.5"));
    }

    void failingLayoutSql_data() { QUARTEIO_ENGINE_ROWS(); }
    void failingLayoutSql()
    {
        QVERIFY(attach());
        novoLayout(64, "SELECT coluna_que_nao_existe FROM dual", "<<A>>");
        TParametrosEtiquetaList lista;
        Envio envio;
        QVERIFY_THROWS_EXCEPTION(DataError, ImprimeEtiquetaZPL(lista, "P", QString(), "1", 64, envio.funcao()));
        // The layout's own SQL names a missing column and the passed one isn't a valid statement;
        // both reach the caller as DataError.
        QVERIFY_THROWS_EXCEPTION(DataError, ImprimeEtiquetaZPL(lista, "P", "SELEC 1", "1", 64, envio.funcao()));
        QVERIFY(envio.textos.isEmpty());
        // A failed send reaches the caller as it was raised, and the layout is not marked.
        const QString falha = QStringLiteral("Problemas ao abrir conexão com a porta P da impressora !");
        try {
            ImprimeEtiquetaZPL(lista, "P", "SELECT 1 AS A FROM dual", "1", 64,
                               [&](const QString &, const QString &) { throw DataError(falha); });
            QFAIL("no failure");
        } catch (const DataError &e) {
            QCOMPARE(e.message(), falha);
        }
        QVERIFY(valor("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 64").isEmpty());
    }

    void databaseTextIsNeverAPrinterCommand_data() { QUARTEIO_ENGINE_ROWS(); }
    void databaseTextIsNeverAPrinterCommand()
    {
        QVERIFY(attach());
        executa("UPDATE kelda_ven.produto SET descricao = 'Costela ^XZ~JR' WHERE codigo_produto = '3001'");
        // The column is written in lower case and the placeholder in upper case. They match
        // because unquoted column names are taken in upper case, as Oracle gives them.
        novoLayout(65, "SELECT descricao FROM kelda_ven.produto WHERE codigo_produto = '3001'", "^XA^FO10,10^FD<<DESCRICAO>>^FS^XZ");
        TParametrosEtiquetaList lista;
        Envio envio;
        ImprimeEtiquetaZPL(lista, "P", QString(), "1", 65, envio.funcao());
        QCOMPARE(envio.textos, QStringList{"^XA^FO10,10^FH_^FDCostela _5EXZ_7EJR^FS^XZ"});
    }

    void demoStockLabel_data() { QUARTEIO_ENGINE_ROWS(); }
    void demoStockLabel()
    {
        QVERIFY(attach());
        TEtiqueta etq;
        etq.idLoteEntrada = 901;
        Query layout;
        layout.setSql("SELECT sql FROM kelda_ven.layout_exp WHERE id_layout_exp = 1");
        layout.open();
        Query sql;
        sql.setSql(layout.field(0).asString());
        TParametrosEtiquetaList lista;
        // The layout's SQL is set on a Query just to read its parameter names, without opening it.
        // Only parameters with those names are then offered, so the list fits what the rendering
        // step will bind.
        MontaParametrosEtiqueta(lista, sql.paramNames(), etq, true);
        Envio envio;
        QVERIFY(ImprimeEtiquetaZPL(lista, "P", QString(), QString(), 1, envio.funcao()));
        QCOMPARE(envio.textos.size(), 1);
        const QString &zpl = envio.textos.first();
        // The first ten characters are the date without its time, which is what the label shows.
        // Reading it from the lot keeps the test independent of the dates in the demo data.
        const QString producao = valor("SELECT data_producao FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 901").left(10);
        QVERIFY2(zpl.contains("^BCN,100,Y,N,N^FD00000901007^FS"), qPrintable(zpl));
        QVERIFY2(zpl.contains("^BQN,2,4^FDQA,R0000000000111A1^FS"), qPrintable(zpl));
        QVERIFY2(zpl.contains("^FDLíquido: 56,350 kg^FS"), qPrintable(zpl));
        QVERIFY2(zpl.contains("^FDTara: 2,600 kg^FS"), qPrintable(zpl));
        QVERIFY2(zpl.contains("^FDProdução: " + producao + "^FS"), qPrintable(zpl));
        // A remaining << would mean that some placeholder matched no column of the SQL.
        QVERIFY2(!zpl.contains("<<"), qPrintable(zpl));
    }

    void demoStockLabelSameBytesOnBothEngines()
    {
        if (!TestPlant::postgresAvailable())
            QSKIP("QUARTEIO_TEST_PG is not set");
        QStringList labels;
        for (TestPlant::Engine e : engines()) {
            QVERIFY(m_env.open(e, TestPlant::Seed::Demo));
            executa(QStringLiteral("SELECT pkg_kelda_set_empresa(1) FROM dual"));
            // Each engine adds three entries, one per lot, and each entry joins the labels of all
            // three resolutions. With two engines that makes six, and entry i + 3 is the same lot
            // as entry i on the other engine.
            for (const double lote : {901.0, 904.0, 905.0}) {
                TEtiqueta etq;
                etq.idLoteEntrada = lote;
                TParametrosEtiquetaList lista;
                lista.Add(parametro("ID_LOTE_ENTRADA", FieldType::Float, lote));
                Envio envio;
                for (const char *resolucao : {"1", "2", "3"})
                    ImprimeEtiquetaZPL(lista, "P", QString(), resolucao, 1, envio.funcao());
                labels << envio.textos.join(QStringLiteral("\n--\n"));
            }
            // Closes this engine's plant before the loop opens the next one.
            m_env.reset();
        }
        QCOMPARE(labels.size(), 6);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(labels.at(i + 3), labels.at(i));
    }

    // ---- Old-style rendering -------------------------------------------------------------------

    void columnExpressions_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<bool>("fixo");
        QTest::addColumn<bool>("apara");
        QTest::addColumn<QString>("expressao");
        const int c = int(TipoColunaLayout::Texto);
        const int n = int(TipoColunaLayout::Numero);
        const int d = int(TipoColunaLayout::DataHora);
        const QString nls = QStringLiteral("'NLS_NUMERIC_CHARACTERS='',.'''");
        // All rows use the same input: content it's, model 990D00, size 10 and alias number 3. As
        // a constant the content is a literal with its apostrophe doubled; as a column name it
        // stands in double quotes unchanged. Fixed records pad to the size, but trimming takes
        // precedence and leaves the padding out. Variable fields add _V to the alias. Spaces
        // count, since the text is compared exactly.
        QTest::newRow("fixed constant") << "C" << c << true << false << " RPAD('it''s', 10) AS X3";
        QTest::newRow("fixed constant trimmed") << "C" << c << true << true << " TRIM('it''s') AS X3";
        QTest::newRow("fixed number") << "V" << n << true << false << " RPAD(TRIM(TO_CHAR(\"it's\", '990D00', " + nls + ")), 10) AS X3_V";
        QTest::newRow("fixed number trimmed") << "V" << n << true << true << " TRIM(TO_CHAR(\"it's\", '990D00', " + nls + ")) AS X3_V";
        QTest::newRow("fixed date") << "V" << d << true << false << " RPAD(TO_CHAR(\"it's\" , '990D00'), 10) AS X3_V";
        QTest::newRow("fixed date trimmed") << "V" << d << true << true << " TRIM(TO_CHAR(\"it's\" , '990D00')) AS X3_V";
        QTest::newRow("fixed text") << "V" << c << true << false << " RPAD(\"it's\", 10) AS X3_V";
        QTest::newRow("fixed text trimmed") << "V" << c << true << true << " TRIM(\"it's\") AS X3_V";
        QTest::newRow("free constant") << "C" << c << false << false << "'it''s' AS X3";
        QTest::newRow("free constant trimmed") << "C" << c << false << true << " TRIM('it''s') AS X3";
        QTest::newRow("free number") << "V" << n << false << false << " TO_CHAR(\"it's\", '990D00', " + nls + ") AS X3_V";
        QTest::newRow("free number trimmed") << "V" << n << false << true << " TRIM( TO_CHAR(\"it's\", '990D00', " + nls + ")) AS X3_V";
        QTest::newRow("free date") << "V" << d << false << false << " TO_CHAR(\"it's\" , '990D00') AS X3_V";
        QTest::newRow("free date trimmed") << "V" << d << false << true << " TRIM( TO_CHAR(\"it's\" , '990D00')) AS X3_V";
        QTest::newRow("free text") << "V" << c << false << false << " \"it's\" AS X3_V";
        QTest::newRow("free text trimmed") << "V" << c << false << true << " TRIM(\"it's\") AS X3_V";
        QTest::newRow("unicode text") << "U" << c << false << false << " \"it's\" AS X3UNICODE_V";
        QTest::newRow("unicode fixed number") << "U" << n << true << false
                                              << " RPAD(TRIM(TO_CHAR(\"it's\", '990D00', " + nls + ")), 10) AS X3UNICODE_V";
        // A variable field whose column is none of text, number or date-time gives an empty
        // expression, so it adds nothing to the line. The next row shows that a constant ignores
        // the column type, and that a type other than V or U is treated as a constant.
        QTest::newRow("column of another type") << "V" << int(TipoColunaLayout::Outro) << true << false << "";
        QTest::newRow("constant whatever the column") << "X" << int(TipoColunaLayout::Outro) << false << false << "'it''s' AS X3";
    }
    void columnExpressions()
    {
        QFETCH(QString, tipo);
        QFETCH(int, coluna);
        QFETCH(bool, fixo);
        QFETCH(bool, apara);
        QFETCH(QString, expressao);
        QCOMPARE(MontaExpressaoColuna(tipo, TipoColunaLayout(coluna), fixo, apara, "it's", "990D00", "10", "3"), expressao);
    }

    void doubleQuoteInAColumnNameStaysInside()
    {
        // A double quote inside a quoted SQL identifier is written twice, so a"b becomes "a""b".
        // Left single, it would end the name early and the rest would be read as SQL.
        QCOMPARE(MontaExpressaoColuna("V", TipoColunaLayout::Texto, false, false, "a\"b", "", "", "1"), QStringLiteral(" \"a\"\"b\" AS X1_V"));
    }

    void oldStyleLines_data() { QUARTEIO_ENGINE_ROWS(); }
    void oldStyleLines()
    {
        QVERIFY(attach());
        // Record 1 is fixed: 'P:' is padded to 4, CODIGO to 6 and PESO to 7 characters. For the
        // first lot this gives "P:  ", "CX1   " and "1,3", with the blanks at the end of the line
        // gone. In record 2 the date has no size and isn't padded, and ' fim ' is trimmed and
        // follows it directly.
        layoutAntigo("SELECT le.numero_caixa AS CODIGO, le.peso AS PESO, le.data_producao AS QUANDO FROM kelda_pcp.lote_entrada le "
                     "WHERE le.id_lote_entrada IN (901, 902) AND le.data_producao < :DATA_PRODUCAO ORDER BY le.id_lote_entrada",
                     {{1, 1}, {2, 0}},
                     {"1, 1, 'C', NULL, 4, 'P:', 0", "1, 2, 'V', NULL, 6, 'CODIGO', 0", "1, 3, 'V', '990D0', 7, 'PESO', 0",
                      "2, 1, 'V', 'DD/MM/YYYY HH24:MI', NULL, 'QUANDO', 0", "2, 2, 'C', NULL, NULL, ' fim ', 1"});
        Query lote;
        lote.setSql("UPDATE kelda_pcp.lote_entrada SET numero_caixa = :caixa, peso = :peso, data_producao = :quando "
                    "WHERE id_lote_entrada = :id");
        const QDateTime quando(QDate(2026, 3, 5), QTime(14, 30));
        // The same statement runs twice with new values. The weight 1.25 shows rounding in the
        // one-decimal model, giving 1,3, and 20 shows that the decimal place is kept, giving 20,0.
        for (const auto &[id, caixa, peso] : {std::tuple{901, "CX1", 1.25}, std::tuple{902, "CX2", 20.0}}) {
            lote.paramByName("caixa").setAsString(caixa);
            lote.paramByName("peso").setAsFloat(peso);
            lote.paramByName("quando").setAsDateTime(quando);
            lote.paramByName("id").setAsFloat(id);
            lote.execSql();
        }
        TEtiqueta etq;
        // The SQL selects lots produced before this date, so a date far ahead lets both rows
        // through.
        etq.dataProducao = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
        const TEtiquetaAntiga r = MontaEtiquetaAntiga(etq, valor("SELECT sql FROM kelda_ven.layout_exp WHERE id_layout_exp = 90"), 90,
                                                      "Data_Base");
        QVERIFY(!r.vazia);
        QVERIFY(!r.unicode);
        // Record 1 is fixed (padded fields of one alias joined), record 2 free; each row gives its own two lines.
        QCOMPARE(r.linhas, (QStringList{"P:  CX1   1,3", "05/03/2026 14:30fim", "P:  CX2   20,0", "05/03/2026 14:30fim"}));
        // Only the parameter that the SQL uses is reported back, although the request holds more
        // fields.
        QCOMPARE(r.parametros.size(), 1);
        QCOMPARE(r.parametros.first().first, QStringLiteral("DATA_PRODUCAO"));
    }

    void oldStyleWithoutFieldsOrRows_data() { QUARTEIO_ENGINE_ROWS(); }
    void oldStyleWithoutFieldsOrRows()
    {
        QVERIFY(attach());
        layoutAntigo("SELECT codigo_produto AS CODIGO FROM kelda_ven.produto WHERE codigo_produto IN ('3001', '3002')", {}, {});
        TEtiqueta etq;
        const QString sql = valor("SELECT sql FROM kelda_ven.layout_exp WHERE id_layout_exp = 90");
        const TEtiquetaAntiga semCampos = MontaEtiquetaAntiga(etq, sql, 90, "Data_Base");
        QCOMPARE(semCampos.linhas, (QStringList{"", ""})); // one empty line per data row
        // This SQL takes the place of the one passed as an argument: the argument would return two
        // products, this one returns none. No rows sets vazia, which differs from rows without
        // fields, where empty lines are still produced.
        etq.sqlFixaImpressao = "  SELECT codigo_produto AS CODIGO FROM kelda_ven.produto WHERE 1 = 0  ";
        QVERIFY(MontaEtiquetaAntiga(etq, sql, 90, "Data_Base").vazia);
    }

    void oldStyleFieldOfNoColumnFails_data() { QUARTEIO_ENGINE_ROWS(); }
    void oldStyleFieldOfNoColumnFails()
    {
        QVERIFY(attach());
        // The SQL's column is CODIGO, while the field asks for codigo. Variable fields are quoted
        // in the generated SQL, so the case has to agree.
        layoutAntigo("SELECT codigo_produto AS CODIGO FROM kelda_ven.produto", {{1, 0}}, {"1, 1, 'V', NULL, NULL, 'codigo', 0"});
        TEtiqueta etq;
        try {
            MontaEtiquetaAntiga(etq, valor("SELECT sql FROM kelda_ven.layout_exp WHERE id_layout_exp = 90"), 90, "Data_Base");
            QFAIL("no failure");
        } catch (const DataError &e) {
            QCOMPARE(e.message(), QStringLiteral("Campo (codigo) do Layout não existe no SQL da Etiqueta!")); // names are case-sensitive
        }
    }

    void demoLineLayouts_data() { QUARTEIO_ENGINE_ROWS(); }
    void demoLineLayouts()
    {
        QVERIFY(attach());
        TEtiqueta etq;
        etq.idLoteEntrada = 901;
        const TEtiquetaAntiga linhas = MontaEtiquetaAntiga(etq, valor("SELECT sql FROM kelda_ven.layout_exp WHERE id_layout_exp = 3"), 3,
                                                           "Data_Base");
        // The expected texts are read from the database, so the comparison follows the demo data.
        // Blanks of padded fields inside a line are kept, as after the box number and the weight.
        const QString producao = valor("SELECT TO_CHAR(data_producao, 'DD/MM/YYYY HH24:MI') FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 901");
        const QString descricao = valor("SELECT p.descricao FROM kelda_ven.produto p WHERE p.codigo_produto = '3001'");
        QCOMPARE(linhas.linhas, (QStringList{"^XA^CI27^PW799^LL400", "^FO30,30^A0N,28,28^FDCaixa: 00000901007   ^FS",
                                             "^FO30,70^A0N,28,28^FDPeso: 56,350    kg^FS",
                                             "^FO30,110^A0N,28,28^FD3001 - " + descricao + "^FS",
                                             "^FO30,150^A0N,28,28^FDProdução: " + producao + "^FS",
                                             "^FO30,200^BY2^BCN,100,Y,N,N^FD00000901007^FS^XZ"}));
        const TEtiquetaAntiga unicode = MontaEtiquetaAntiga(etq, valor("SELECT sql FROM kelda_ven.layout_exp WHERE id_layout_exp = 4"), 4,
                                                            "Data_Base");
        QVERIFY(unicode.unicode);
        // A layout with a unicode field gives one joined text in textoUnicode, already decoded, so
        // characters such as the dash survive that a Latin-1 file couldn't hold.
        QCOMPARE(unicode.textoUnicode,
                 QStringLiteral("^XA^CI28^FO30,30^A0N,40,40^FDContrafilé – Ação^FS^FO30,90^A0N,30,30^FD00000901007^FS^XZ"));
    }

    // Values of variable fields reach a ZPL label as data whatever the layout's own text around them;
    // the layout's text stays as written, and so do values without command characters and the values
    // of text layouts that are no ZPL.
    void oldStyleValuesPrintAsData_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("texto");
        const QStringList umCampo{"1|C|^XA^FO20,20^A0N,30,30^FD", "1|V|DESCRICAO", "1|C|^FS^XZ"};
        // The escape is added only when a value holds a caret or tilde: "10~20" becomes 10_7E20
        // under ^FH_, but "Acém_2 #1" keeps its underscore and gets no ^FH. When another value of
        // the same field is a_b, # is used instead, so that value can stay unchanged. With no ZPL
        // in the layout's own text nothing is altered, since carets mean nothing there.
        const QList<std::tuple<const char *, QStringList, QString, QString, QStringList>> cases{
            {"field data as hexadecimal", umCampo, kHostil, "3001", {"^XA^FO20,20^A0N,30,30^FH_^FD" + kHostilComoDado + "^FS^XZ"}},
            {"a label of several records",
             {"1|C|^XA", "2|C|^FO20,20^FD", "2|V|DESCRICAO", "2|C|^FS", "3|C|^XZ"},
             kHostil,
             "3001",
             {"^XA", "^FO20,20^FH_^FD" + kHostilComoDado + "^FS", "^XZ"}},
            {"a lone tilde", umCampo, "10~20", "3001", {"^XA^FO20,20^A0N,30,30^FH_^FD10_7E20^FS^XZ"}},
            {"no command character: as it is", umCampo, "Acém_2 #1 \\ 10%", "3001",
             {"^XA^FO20,20^A0N,30,30^FDAcém_2 #1 \\ 10%^FS^XZ"}},
            {"the field's own escape character", {"1|C|^XA^FH\\^FD", "1|V|DESCRICAO", "1|C|^FS^XZ"}, "a\\b^", "3001",
             {"^XA^FH\\^FDa\\5Cb\\5E^FS^XZ"}},
            {"escape clear of the field's other values",
             {"1|C|^XA^FD", "1|V|DESCRICAO", "1|C| ", "1|V|CODIGO", "1|C|^FS^XZ"},
             "^",
             "a_b",
             {"^XA^FH#^FD#5E a_b^FS^XZ"}},
            {"outside field data: no commands", {"1|C|^XA^FO", "1|V|DESCRICAO", "1|C|^FDx^FS^XZ"}, kHostil, "3001",
             {"^XA^FOFSFO0,0GB799,400,400FSXZJA^FDx^FS^XZ"}},
            {"a text layout that is no ZPL", {"1|C|Produto: ", "1|V|DESCRICAO"}, kHostil, "3001", {"Produto: " + kHostil}},
            {"unicode: the decoded text", {"1|C|^XA^CI28^FD", "1|U|HEXA", "1|C|^FS^XZ"}, kHostil, "3001",
             {"^XA^CI28^FH_^FD" + kHostilComoDado + "^FS^XZ"}},
            {"unicode: every variable field",
             {"1|C|^XA^CI28^FD", "1|U|HEXA", "1|C|^FS^FD", "1|V|DESCRICAO", "1|C|^FS^XZ"},
             kHostil,
             "3001",
             {"^XA^CI28^FH_^FD" + kHostilComoDado + "^FS^FH_^FD" + kHostilComoDado + "^FS^XZ"}},
        };
        for (TestPlant::Engine e : engines()) {
            for (const auto &[name, campos, descricao, codigo, texto] : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(TestPlant::engineName(e), name)))
                    << int(e) << campos << descricao << codigo << texto;
        }
    }
    void oldStyleValuesPrintAsData()
    {
        QFETCH(QStringList, campos);
        QFETCH(QString, descricao);
        QFETCH(QString, codigo);
        QFETCH(QStringList, texto);
        QVERIFY(attach());
        // The SQL returns nothing but its parameters, so the request fields set below become the
        // column values directly. CRACHA carries the description and NUMERO_CAIXA its UTF-16
        // digits.
        layoutEmLinhas(91, "SELECT :CRACHA AS DESCRICAO, :CODIGO_PRODUTO AS CODIGO, :NUMERO_CAIXA AS HEXA FROM dual", campos);
        TEtiqueta etq;
        etq.cracha = descricao;
        etq.codigoProduto = codigo;
        etq.numeroCaixa = hexaUtf16(descricao);
        const TEtiquetaAntiga r = MontaEtiquetaAntiga(etq, valor("SELECT sql FROM kelda_ven.layout_exp WHERE id_layout_exp = 91"), 91,
                                                      "Data_Base");
        // One field of type U is enough to make the whole result unicode, and the text is then
        // compared in textoUnicode instead of linhas.
        QCOMPARE(r.unicode, campos.join(QString()).contains("|U|"));
        QCOMPARE(r.unicode ? QStringList{r.textoUnicode} : r.linhas, texto);
    }

    // A product description holding printer commands, through every layout style of a station label and
    // of its second copy: the same bytes at the printer, which draws the text and no box.
    void hostileValuePrintsAsText_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("segundaVia");
        for (TestPlant::Engine e : engines()) {
            // The numbers are the ids of the three layouts that the test itself creates, so both
            // places have to change together.
            for (const auto &[estilo, layout] : {std::pair{"template", 71}, std::pair{"lines", 72}, std::pair{"unicode", 73}}) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2, station label").arg(TestPlant::engineName(e), estilo))) << int(e) << layout << false;
                QTest::newRow(qPrintable(QStringLiteral("%1: %2, second copy").arg(TestPlant::engineName(e), estilo))) << int(e) << layout << true;
            }
        }
    }
    void hostileValuePrintsAsText()
    {
        QFETCH(int, layout);
        QFETCH(bool, segundaVia);
        QVERIFY(attach());
        Query produto;
        produto.setSql("UPDATE kelda_ven.produto SET descricao = :d WHERE codigo_produto = '3001'");
        produto.paramByName("d").setAsString(kHostil);
        produto.execSql();
        const QString descricao = "SELECT p.descricao AS DESCRICAO FROM kelda_pcp.lote_entrada le JOIN kelda_ven.produto p "
                                  "ON p.sequencial_produto = le.sequencial_produto WHERE le.id_lote_entrada = :ID_LOTE_ENTRADA";
        // The same field start is used in all three layouts, so one expected job can serve for all
        // of them, even for layout 72, which spreads its label over three records.
        const QString campo = QStringLiteral("^FO20,20^A0N,30,30^FD");
        novoLayout(71, descricao, "^XA^CI28" + campo + "<<DESCRICAO>>^FS^XZ");
        layoutEmLinhas(72, descricao, {"1|C|^XA^CI28", "2|C|" + campo, "2|V|DESCRICAO", "2|C|^FS", "3|C|^XZ"});
        // The digits are placed in the SQL as a literal, which needs no quoting because they are
        // only 0 to 9 and A to F. The condition on the lot keeps ID_LOTE_ENTRADA in use and
        // returns one row.
        layoutEmLinhas(73, "SELECT '" + hexaUtf16(kHostil) + "' AS HEXA FROM kelda_pcp.lote_entrada le WHERE le.id_lote_entrada = :ID_LOTE_ENTRADA",
                       {"1|C|^XA^CI28" + campo, "1|U|HEXA", "1|C|^FS^XZ"});
        // The request as the station fills it for a first label, or for a second copy of that lot.
        TEtiqueta etq;
        etq.imprimeTesteira = true;
        etq.qtdEtiquetas = 1;
        etq.portaImpressora = QStringLiteral("COM1");
        etq.idLayoutImpressao = layout;
        etq.idLoteEntrada = 901;
        etq.nomeTerminal = QStringLiteral("ESTACAO01");
        etq.idIdioma = 1;
        etq.codigoEmpresa = 1;
        etq.numeroCaixa = QStringLiteral("ISENTO");
        if (segundaVia) {
            // A second copy names the box already recorded for the lot, where a first label
            // carries ISENTO.
            etq.numeroCaixa = valor("SELECT numero_caixa FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 901");
            etq.seta2ViaImpressa = true;
            etq.idMotivoSegundaVia = 1;
        }
        // The printer runs for the whole test program and its job count keeps growing, so the
        // number of the coming job is worked out before the label is requested. Comparing the
        // count again at the end shows that exactly one job arrived.
        const int job = m_printer.jobCount() + 1;
        TGeraEtiquetaTesteira::CriarEtq(etq, false);
        // The label is printed by a worker, so the messages can be judged only after it has
        // finished. They are checked before the job, so a failure shows the worker's own message
        // first.
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(30000));
        QCOMPARE(m_mensagensWorker, QStringList());
        QCOMPARE(m_printer.waitJob(job), QByteArray("^XA^CI28^FO20,20^A0N,30,30^FH_^FD" + kHostilComoDado.toLatin1() + "^FS^XZ\r\n"));
        QCOMPARE(m_printer.jobCount(), job);
        const QRect texto = VirtualPrinter::inked(m_printer.waitPreview(job));
        // The field starts at 20,20 with 30-dot letters, so its ink has to lie between rows 15 and
        // 60. The box in the description, had it been carried out, would start at row 0 and reach
        // down to about row 399. The minimum width shows that the long text itself was drawn.
        QVERIFY2(texto.top() >= 15 && texto.bottom() <= 60 && texto.width() > 300,
                 qPrintable(QStringLiteral("ink at %1,%2 %3x%4").arg(texto.x()).arg(texto.y()).arg(texto.width()).arg(texto.height())));
    }

    // A column the engine types as a plain date, not a date-time, gives its field no expression.
    void oldStylePlainDateLeavesItsFieldOut()
    {
        if (!TestPlant::postgresAvailable())
            QSKIP("QUARTEIO_TEST_PG is not set (the plant's SQLite engine has no plain date type)");
        // Opens the plant directly, because this test has no data rows from which attach() could
        // fetch an engine.
        QVERIFY(m_env.open(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Demo));
        layoutEmLinhas(92, "SELECT CAST(data_producao AS DATE) AS DIA, data_producao AS QUANDO FROM kelda_pcp.lote_entrada "
                           "WHERE id_lote_entrada = :ID_LOTE_ENTRADA",
                       {"1|C|dia:", "1|V|DIA", "1|C| quando:", "1|V|QUANDO"});
        // layoutEmLinhas() doesn't set a format, so both variable fields get theirs here: 9201 is
        // DIA and 9203 is QUANDO.
        executa("UPDATE kelda_ven.layout_exp_campo SET formato = 'DD/MM/YYYY' WHERE id_layout_exp_campo IN (9201, 9203)");
        executa("UPDATE kelda_pcp.lote_entrada SET data_producao = '2026-03-05 14:30:00' WHERE id_lote_entrada = 901");
        TEtiqueta etq;
        etq.idLoteEntrada = 901;
        const TEtiquetaAntiga r = MontaEtiquetaAntiga(etq, valor("SELECT sql FROM kelda_ven.layout_exp WHERE id_layout_exp = 92"), 92,
                                                      "Data_Base");
        // Both columns come from the same timestamp and have the same format, yet only QUANDO
        // prints. DIA leaves no gap: the constant " quando:" follows "dia:" at once.
        QCOMPARE(r.linhas, QStringList{"dia: quando:05/03/2026"});
    }

    void printFileLines()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("etiqueta_1");
        GravaArquivoEtiqueta(arquivo, {"Produção", "", "fim"});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is written in Latin-1, so ç and ã take one byte each (E7 and E3). Every line
        // ends in CR LF, including the empty one and the last.
        QCOMPARE(f.readAll(), QByteArray("Produ\xe7\xe3o\r\n\r\nfim\r\n"));
        // The folder "nao" doesn't exist and isn't created, so the file can't be opened and the
        // caller gets an error instead of a label lost in silence.
        QVERIFY_THROWS_EXCEPTION(DataError, GravaArquivoEtiqueta(dir.filePath("nao/existe"), {"x"}));
    }
};

// Runs the tests with a core application and no windows, so no display is needed. The class has
// Q_OBJECT in a .cpp file, which is why its generated moc code is included right after this.
QTEST_GUILESS_MAIN(TstLayouts)
#include "tst_layouts.moc"
