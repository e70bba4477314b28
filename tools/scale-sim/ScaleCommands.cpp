/*
 * Splits a command line into words and turns the first, in any letter case, into a call on the
 * emitter. Blank lines do nothing and return no error, and surplus words are ignored. Errors come
 * back as text, before the emitter has been touched.
 */
#include "ScaleCommands.h"

#include "ScaleEmitter.h"

#include <QStringList>

namespace {

// A missing word yields the fallback and counts as success, so place and show check the word count
// themselves. A word that is present but not a number fails.
bool number(const QStringList &words, int index, double fallback, double *out)
{
    if (words.size() <= index) {
        *out = fallback;
        return true;
    }
    bool ok = false;
    *out = words.at(index).toDouble(&ok);
    return ok;
}

} // namespace

QString runScaleCommand(ScaleEmitter &emitter, const QString &line, bool *quit)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QString verb = words.first().toLower();
    double value = 0;

    if (verb == QLatin1String("quit")) {
        if (quit)
            *quit = true;
        return {};
    }
    if (verb == QLatin1String("remove")) {
        emitter.remove();
        return {};
    }
    if (verb == QLatin1String("place")) {
        if (words.size() < 2 || !number(words, 1, 0, &value))
            return QStringLiteral("place needs a weight in kg");
        emitter.place(value);
        return {};
    }
    if (verb == QLatin1String("show")) {
        if (words.size() < 2 || !number(words, 1, 0, &value))
            return QStringLiteral("show needs a weight in kg");
        // Only the word "unstable" clears the flag; a missing or different third word means
        // stable.
        const bool stable = words.size() < 3 || words.at(2).toLower() != QLatin1String("unstable");
        emitter.show(value, stable);
        return {};
    }
    if (verb == QLatin1String("noise") || verb == QLatin1String("overload") || verb == QLatin1String("split")
        || verb == QLatin1String("fps")) {
        // Without a number, noise sends 16 bytes, overload and split affect one frame, and fps
        // keeps the current rate.
        const double fallback = verb == QLatin1String("noise") ? 16 : (verb == QLatin1String("fps") ? emitter.framesPerSecond() : 1);
        // Zero passes this test; for fps the emitter then falls back to 10. Counts lose their
        // fraction below, so "split 2.7" splits two frames.
        if (!number(words, 1, fallback, &value) || value < 0)
            return verb + QStringLiteral(" needs a positive number");
        if (verb == QLatin1String("noise"))
            emitter.sendNoise(int(value));
        else if (verb == QLatin1String("overload"))
            emitter.sendOverload(int(value));
        else if (verb == QLatin1String("split"))
            emitter.splitNext(int(value));
        else
            emitter.setFramesPerSecond(value);
        return {};
    }
    return QStringLiteral("unknown command: ") + words.first();
}
