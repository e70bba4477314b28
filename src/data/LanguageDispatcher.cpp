#include "LanguageDispatcher.h"

#include "DataError.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTranslator>

LanguageDispatcher::LanguageDispatcher(QObject *parent) : QObject(parent) {}

LanguageDispatcher::~LanguageDispatcher()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > 3)
        language = 1;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    m_active = language;
    static const char *const catalogues[] = {nullptr, "quarteio_es", "quarteio_en"};
    if (const char *name = catalogues[language - 1]) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QString::fromLatin1(name), m_folder) && QCoreApplication::installTranslator(translator.get()))
            m_translator = std::move(translator);
        else
            qWarning("Language %d: catalogue %s not found in %s; texts stay in Portuguese", language, name, qPrintable(m_folder));
    }
    // A catalogue that comes or goes posts a language change to every window; the module's long-lived
    // ones (lookups, error box) write their texts again on it. Delivered now, so that no window shows the
    // old language once the language is set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    emit languageChanged(language);
}

bool GridLocalizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DataError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    m_languages.clear();
    m_texts.clear();
    // Read by hand: the order of the sections is the order of the languages.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_languages.append(line.mid(1, line.size() - 2));
            m_texts.append(QHash<QString, QString>());
            continue;
        }
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq > 0 && !m_texts.isEmpty())
            m_texts.last().insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return true;
}

void GridLocalizer::setLanguageIndex(int index)
{
    m_index = qBound(0, index, qMax(0, int(m_languages.size()) - 1));
}

QString GridLocalizer::text(const QString &id, const QString &fallback) const
{
    if (!m_active || m_index >= m_texts.size())
        return fallback;
    return m_texts.at(m_index).value(id, fallback);
}
