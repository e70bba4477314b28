// The grid translation file (traducaodevexpress.ini) with any content: reading it never fails for a
// readable file, and the language chosen by index is clamped to the languages the file holds.

#include "FuzzInput.h"
#include "LanguageDispatcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

QString translationFile()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("traducaodevexpress.ini"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const int index = in.byte() % 5;
    const QByteArray content = in.bytes(in.remaining());
    QFile file(translationFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        std::abort();
    file.close();

    GridLocalizer localizer;
    if (!localizer.loadFromFile(file.fileName()))
        std::abort();
    localizer.setLanguageIndex(index);
    const QStringList languages = localizer.languages();
    const QString expected = languages.isEmpty() ? QString() : languages.at(qMin(index, int(languages.size()) - 1));
    if (localizer.language() != expected)
        std::abort();
    // Inactive, every text is the grid's own; active, a text is found or falls back, never fails.
    if (localizer.text(QStringLiteral("cxSFilterBoxCaption"), QStringLiteral("x")) != QLatin1String("x"))
        std::abort();
    localizer.setActive(true);
    localizer.text(QStringLiteral("cxSFilterBoxCaption"), QStringLiteral("x"));
    return 0;
}
