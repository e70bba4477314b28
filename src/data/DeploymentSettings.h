#pragma once

#include <QString>

// Settings of the stand-alone connection, kept outside the code in an INI file readable only by the
// station's account: QUARTEIO_SETTINGS names it, else quarteio/quarteio.ini in the user's config folder.
// The same file holds the station's device map ([devices]), printing ([printing]) and sounds ([sounds]);
// one rule covers all of it: when another account owns it or may read or change it, nothing in it is used.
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
    // The file for the readers of its other sections: empty when another account owns it or others may
    // read or change it, the reason then logged once, as the module's load logs it for the database settings.
    static QString usablePath();
    // Throws DataError when the file could be read or changed by another account (or belongs to one).
    static DeploymentSettings load();
};
