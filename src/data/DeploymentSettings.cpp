#include "DeploymentSettings.h"

#include <QSettings>
#include <QStandardPaths>

QString DeploymentSettings::filePath()
{
    const QString env = qEnvironmentVariable("QUARTEIO_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quarteio/quarteio.ini");
}

DeploymentSettings DeploymentSettings::load()
{
    DeploymentSettings s;
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    s.serverName = ini.value(QStringLiteral("server_name")).toString();
    s.userName = ini.value(QStringLiteral("user_name"), s.userName).toString();
    s.password = ini.value(QStringLiteral("password")).toString();
    s.rolePassword = ini.value(QStringLiteral("role_password")).toString();
    return s;
}
