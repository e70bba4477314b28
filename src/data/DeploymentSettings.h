#pragma once

#include <QString>

// Settings of the stand-alone connection, kept outside the code in an INI file readable only by the
// station's account: QUARTEIO_SETTINGS names it, else quarteio/quarteio.ini in the user's config folder.
//   [database]
//   server_name = sqlite:/path/to/plant      or postgresql://host:port/db?sslmode=verify-full&... (read by PlantConnection)
//   user_name = kelda$admin
//   password = ...
//   role_password = ...
struct DeploymentSettings
{
    QString serverName;
    QString userName = QStringLiteral("kelda$admin");
    QString password;
    QString rolePassword;

    static QString filePath();
    // Throws DataError when the file could be read or changed by another account (or belongs to one).
    static DeploymentSettings load();
};
