#include "RotinasBD.h"

#include "DataLog.h"
#include "DataError.h"
#include "Database.h"
#include "Dialect.h"
#include "Query.h"

#include <QSysInfo>

QDateTime DataServidor()
{
    Query q;
    q.setSql(QStringLiteral("SELECT sysdate() \"Data\" FROM dual"));
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString UsuarioAtual()
{
    Query q;
    q.setSql(QStringLiteral("SELECT kelda_user() \"USER\" FROM dual"));
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

QString NomeEstacaoDe(const QString &clientName, const QString &computerName)
{
    const QString trimmed = clientName.trimmed();
    const bool unusable = trimmed.isEmpty() || trimmed == QLatin1String("Console") || trimmed == QLatin1String("MS Sans Serif")
        || trimmed.size() < 4 || clientName.contains(QLatin1Char('?')) || clientName.contains(QChar(0x00FF));
    return (unusable ? computerName : clientName).toUpper();
}

QString NomeEstacao()
{
    return NomeEstacaoDe(qEnvironmentVariable("ClientName"), QSysInfo::machineHostName());
}

QVariant EmpresaAtual()
{
    Query q;
    q.setSql(QStringLiteral("select pkg_kelda_get_empresa() EMPRESA from dual"));
    q.open();
    return QVariant(int(q.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

QString NomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    Query q;
    q.setSql(QStringLiteral("select RAZAO_SOCIAL NOME from KELDA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.open();
    return q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

// Table, column, key column and condition come from the code, never from what an operator typed;
// the key value is always bound.
QVariant BuscaCampo(const QString &tabela, const QString &campo, const QString &campoChave, const QString &condicao,
                    const QVariant &valorChave)
{
    Query q;
    q.addLine(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") + campoChave
              + QStringLiteral(" = :1"));
    if (!condicao.isEmpty())
        q.addLine(QStringLiteral("AND (") + condicao + QLatin1Char(')'));
    const QString key = Dialect::valueAsText(valorChave);
    if (key.isEmpty())
        q.paramByName(QStringLiteral("1")).clear(FieldType::String);
    else
        q.paramByName(QStringLiteral("1")).setAsString(key);
    q.open();
    if (q.isEmpty())
        return QVariant();
    return q.field(0).value();
}

QVariant ValorConfig(const QString &campo)
{
    Query q;
    q.setSql(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM KELDA.CONFIG_KELDA"));
    q.open();
    if (q.isEmpty())
        return QVariant();
    return q.fieldByName(campo).value();
}

double ProximoSequencial(const QString &sequencia)
{
    const QString name = sequencia.trimmed();
    try {
        Query q;
        q.setSql(QStringLiteral("SELECT nextval(:sequencia) SEQUENCIAL FROM DUAL"));
        q.paramByName(QStringLiteral("sequencia")).setAsString(name);
        q.open();
        if (q.isEmpty())
            throw DataError(QStringLiteral("no value"));
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception &e) {
        qCDebug(lcData).noquote() << "sequence" << name << "not read:" << e.what();
        throw DataError(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

namespace {

// The IN-list's rows are the session's: the database writes a key's rows again on a connection it had to
// reopen, so that the statements selecting by the key do not find it empty.
QString clausulaInKey(int chave)
{
    return QStringLiteral("kelda.clausula_in:%1").arg(chave);
}

} // namespace

void LimpaClausulaIn(int chave)
{
    Query q;
    q.setSql(QStringLiteral("DELETE FROM KELDA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q.execSql();
    q.database().forgetSessionWrites(clausulaInKey(chave));
}

namespace {

// The value column of the IN-list row for a value of this type; empty when the type has none.
QString clausulaInColumn(const QVariant &valor)
{
    if (!valor.isValid())
        return {};
    switch (valor.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        return QStringLiteral("NUMERO ) ");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return QStringLiteral("DATA )");
    case QMetaType::QByteArray:
    case QMetaType::QString:
        return QStringLiteral("CARACTER ) ");
    default:
        return {};
    }
}

} // namespace

void InsereClausulaIn(int chave, const QVariant &valor)
{
    const QString column = clausulaInColumn(valor);
    if (column.isEmpty())
        throw DataError(QStringLiteral("Tipo de dado inválido!"));
    Query q;
    q.addLine(QStringLiteral("INSERT INTO KELDA.CLAUSULA_IN ( CHAVE , "));
    q.addLine(column);
    q.addLine(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    q.paramByName(QStringLiteral("DADOS")).setAsString(Dialect::valueAsText(valor));
    q.execSql();
    q.database().rememberSessionWrite(clausulaInKey(chave), q, true);
}

double LayoutAtivo(double idLayout)
{
    Query q;
    q.setSql(QStringLiteral("SELECT ativo FROM kelda_ven.layout_exp WHERE id_layout_exp = :id_layout_exp"));
    q.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
    q.open();
    if (q.isEmpty())
        return 0;
    return q.fieldByName(QStringLiteral("ativo")).asFloat();
}

void SetaDataUtilizacaoLayout(const QString &databaseName, double idLayout)
{
    Query q(databaseName);
    q.addLine(QStringLiteral(" select "));
    q.addLine(QStringLiteral("   pkg_layout_exp_setar_data_utilizacao(:id_layout_exp) "));
    q.addLine(QStringLiteral(" from dual "));
    q.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
    q.execSql();
}

QString MensagemErroPkg(const QString &mensagem)
{
    Query q;
    q.setSql(QStringLiteral("select pkg_erro_mensagem_pkg(:mensagem) mensagem from dual"));
    q.paramByName(QStringLiteral("mensagem")).setAsString(mensagem);
    q.open();
    const QString texto = q.fieldByName(QStringLiteral("mensagem")).asString();
    if (texto.trimmed().isEmpty())
        return mensagem;
    return texto;
}

QString HexParaTexto(const QByteArray &hex)
{
    const int bytes = int(hex.size()) / 2;
    QByteArray raw;
    raw.reserve(bytes);
    for (int i = 0; i < bytes; ++i) {
        bool ok = false;
        const int b = hex.mid(i * 2, 2).toInt(&ok, 16);
        if (!ok || !isxdigit(uchar(hex.at(i * 2))) || !isxdigit(uchar(hex.at(i * 2 + 1)))) // a sign or blank is no digit
            break; // what was built so far stands
        raw.append(char(b));
    }
    QString out;
    for (int i = 0; i + 1 < raw.size(); i += 2)
        out.append(QChar(ushort(uchar(raw.at(i)) | (uchar(raw.at(i + 1)) << 8))));
    return out;
}

QString CopiaParametrosSessao()
{
    Query q(QStringLiteral("data_base"));
    q.setSql(QStringLiteral("select * from kelda.kelda_session where substr(name, 1, 5) = '*BDE*' order by n_value"));
    q.open();
    // The host's rows went with a session that ended after it handed the connection over: an empty list
    // would pass for a host that set nothing.
    if (q.database().reopenCount() > 0)
        throw DataError(QStringLiteral("The server closed the connection to %1 after the host handed it over: the session "
                                       "parameters the host wrote went with it. Hand the connection over again.")
                            .arg(q.database().databaseName()),
                        q.text());
    QString lines;
    for (q.first(); !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"));
        lines += name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString() + QLatin1Char('\n');
    }
    q.close();
    q.setSql(QStringLiteral("delete from kelda.kelda_session where substr(name, 1, 5) = '*BDE*'"));
    q.execSql();
    return lines;
}
