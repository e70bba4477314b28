#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class QTranslator;

// Holds the module's active language (1 Portuguese, 2 Spanish, 3 English) and installs the matching
// translation catalogue (quarteio_es / quarteio_en, built into the library under :/i18n); Portuguese is the
// module's own text and needs none. A catalogue that cannot be loaded leaves the texts in Portuguese.
class LanguageDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject *parent = nullptr);
    ~LanguageDispatcher() override;

    QStringList langNames() const { return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}; }
    int activeLanguage() const { return m_active; }
    void setActiveLanguage(int language);
    // Whether a catalogue is installed for the active language.
    bool catalogueInstalled() const { return m_translator != nullptr; }
    // Where the catalogues are looked for; the built-in resource folder unless changed.
    void setCatalogueFolder(const QString &folder) { m_folder = folder; }

signals:
    void languageChanged(int language);

private:
    int m_active = 1;
    QString m_folder = QStringLiteral(":/i18n");
    std::unique_ptr<QTranslator> m_translator;
};

// Texts of the grid widgets (menus, filter and customisation texts), loaded from an INI file whose
// sections are languages in file order and whose keys are the text identifiers.
class GridLocalizer
{
public:
    bool loadFromFile(const QString &path); // throws DataError when the file exists but cannot be read
    void setLanguageIndex(int index);      // clamped to the languages present
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    QStringList languages() const { return m_languages; }
    QString language() const { return m_languages.value(m_index); }
    QString text(const QString &id, const QString &fallback) const;

private:
    QStringList m_languages;
    QList<QHash<QString, QString>> m_texts;
    int m_index = 0;
    bool m_active = false;
};
