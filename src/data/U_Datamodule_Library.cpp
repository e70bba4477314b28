#include "U_Datamodule_Library.h"

#include "DataLog.h"
#include "DataError.h"
#include "DeploymentSettings.h"
#include "Dialect.h"
#include "Query.h"

#include <QCoreApplication>
#include <QDir>

TDataModule_Library *DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject *parent) : QObject(parent)
{
    siLangDispatcher_Main = new LanguageDispatcher(this);
    Database1 = new Database(QStringLiteral("Data_Base"), this);
    Database1->setParams(storedParams());
    Database1->afterConnect = [this](Database &db) { Database1AfterConnect(db); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Destroying the database object only drops an attached handle; the host's connection stays open.
    delete Database1;
    Database1 = nullptr;
}

QStringList TDataModule_Library::storedParams()
{
    DeploymentSettings s;
    try {
        s = DeploymentSettings::load();
    } catch (const DataError &e) {
        // Loading the module goes on; without a server the stand-alone connection says it has none.
        qCWarning(lcData).noquote() << e.message();
    }
    return {
        QStringLiteral("SERVER NAME=") + s.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + s.userName,
        QStringLiteral("PASSWORD=") + s.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

QString TDataModule_Library::translationFolder()
{
    const QString env = qEnvironmentVariable("QUARTEIO_EXE_DIR");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path = QDir(translationFolder()).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!cxLocalizer.loadFromFile(path))
        return;
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect(Database &db)
{
    Query q(db.databaseName());
    // The server takes the role by the login's membership and is sent no password: its driver writes bound
    // values into the statement text, which the server may log. The embedded plant has no logins, so there
    // the role's password (a deployment setting) is checked, as a bound value of a local call.
    if (db.dialect().engine() == Dialect::Engine::PostgreSQL) {
        q.setSql(QStringLiteral("SELECT kelda_set_role(:papel) FROM dual"));
    } else {
        q.setSql(QStringLiteral("SELECT kelda_set_role(:papel, :senha) FROM dual"));
        q.paramByName(QStringLiteral("senha")).setAsString(DeploymentSettings::load().rolePassword);
    }
    q.paramByName(QStringLiteral("papel")).setAsString(QStringLiteral("KELDA_USER"));
    q.execSql();

    q.setSql(QStringLiteral("SELECT set_nls_parameters() FROM dual"));
    q.execSql();

    bool ok = false;
    double empresa = db.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok)
        empresa = 1;
    q.setSql(QStringLiteral("SELECT pkg_kelda_set_empresa(:empresa) FROM dual"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSql();
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    Query q;
    q.setSql(QStringLiteral("SELECT pkg_kelda_set_empresa(:empresa) FROM dual"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.execSql();
}
