#pragma once

#include "Database.h"
#include "LanguageDispatcher.h"

#include <QObject>

// The module's one shared, non-visual container: the database object every query reaches through the
// name Data_Base, the language dispatcher and the grid texts.
class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *parent = nullptr);
    ~TDataModule_Library() override;

    LanguageDispatcher *siLangDispatcher_Main = nullptr;
    Database *Database1 = nullptr;
    GridLocalizer cxLocalizer;

    void DataModuleCreate();
    void Database1AfterConnect(Database &db);
    void SetEmpresa(double codigoEmpresa);

    // The parameter list the stand-alone connection uses until a host hands its own over.
    static QStringList storedParams();
    // Folder whose "traducaodevexpress.ini" holds the grid texts: the running executable's.
    static QString translationFolder();
};

extern TDataModule_Library *DataModule_Library;
