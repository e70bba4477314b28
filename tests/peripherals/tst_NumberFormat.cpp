// Numbers on screen before a station has set its separators: the machine's regional format, not the
// date locale the module installs.

#include "FormatFloat.h"
#include "NumberFormat.h"
#include "PeripheralsTest.h"

#include <QLocale>
#include <QtTest>

// Checks that FormatFloat takes its separators from NumberFormat, whose state is shared through
// static calls. One test compares the output with the system locale while a different default
// locale is installed, and the other sets explicit separators row by row. Both put back what they
// changed, so the tests after them start from the same state.
class NumberFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void semEstacaoSegueAMaquina()
    {
        // What the module does at load for its dates.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // QLocale::system() ignores setDefault, so on a machine whose decimal point is a dot the
        // expected text is 60.000 even with the Brazilian default installed.
        const QString decimal = QLocale::system().decimalPoint();
        QCOMPARE(QString(NumberFormat::decimalSeparator()), decimal);
        QCOMPARE(FormatFloat(QStringLiteral("0.000"), 60.0), QStringLiteral("60") + decimal + QStringLiteral("000"));
        QCOMPARE(FormatFloat(QStringLiteral("0.0"), 1.0), QStringLiteral("1") + decimal + QStringLiteral("0"));
        QLocale::setDefault(QLocale::c());
    }

    void estacaoDefineSeparadores_data()
    {
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QChar>("milhar");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ponto da estação") << QChar('.') << QChar(',') << "1,234.500";
        QTest::newRow("vírgula de uma região") << QChar(',') << QChar('.') << "1.234,500";
    }

    void estacaoDefineSeparadores()
    {
        QFETCH(QChar, decimal);
        QFETCH(QChar, milhar);
        QFETCH(QString, texto);
        // Read before setSeparators replaces them, since the pair restored at the end has to be
        // the one in force here.
        const QChar antes = NumberFormat::decimalSeparator();
        const QChar antesMilhar = NumberFormat::thousandSeparator();
        NumberFormat::setSeparators(decimal, milhar);
        QCOMPARE(FormatFloat(QStringLiteral(",0.000"), 1234.5), texto);
        NumberFormat::setSeparators(antes, antesMilhar);
    }
};

PERIPHERALS_TEST(NumberFormatTest);

#include "tst_NumberFormat.moc"
