// The packet framer: packets between start and stop texts, whatever pieces the reads come in.

#include "PacketFramer.h"
#include "PeripheralsTest.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Feeds the reads in order and returns the texts that came through the packet signal. The receiver
// lives in the same thread, so the slot runs inside feed and the list is complete when the loop
// ends.
QStringList lePacotes(PacketFramer &f, const QList<QByteArray> &leituras)
{
    QStringList out;
    QObject::connect(&f, &PacketFramer::packet, &f, [&out](const QString &p) { out.append(p); });
    for (const QByteArray &l : leituras)
        f.feed(l);
    // The lambda holds a reference to the local list, so it must be disconnected before the
    // return, or a later packet would write to a dead object.
    QObject::disconnect(&f, &PacketFramer::packet, &f, nullptr);
    return out;
}

QList<QByteArray> byteAByte(const QByteArray &b)
{
    QList<QByteArray> out;
    for (char c : b)
        out.append(QByteArray(1, c));
    return out;
}

} // namespace

// Covers both ways out of the framer: pacotes goes through feed and the signal, the other tests
// through the list that frame returns. Each test builds its own framer, because unfinished bytes
// stay in it between reads.
class PacketFramerTest : public QObject
{
    Q_OBJECT

private slots:
    void pacotes_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("inclui");
        QTest::addColumn<QList<QByteArray>>("leituras");
        QTest::addColumn<QStringList>("esperados");

        const QString stx(QChar(2)), etx(QChar(3));
        const QByteArray quadro("\x02S012345\x03");
        // The quadro is cut inside its body and before its stop, so it comes out only with the
        // third read.
        QTest::newRow("quadro em pedaços") << stx << etx << true << QList<QByteArray>{"\x02S0", "123", "45\x03"}
                                           << QStringList{QString::fromLatin1(quadro)};
        QTest::newRow("byte a byte") << stx << etx << true << byteAByte(quadro + quadro) << QStringList{QString::fromLatin1(quadro), QString::fromLatin1(quadro)};
        QTest::newRow("dois quadros numa leitura") << stx << etx << true << QList<QByteArray>{"\x02S012345\x03\x02M000100\x03"}
                                                   << QStringList{QString::fromLatin1(quadro), QStringLiteral("\x02M000100\x03")};
        // A stop seen before any start yields nothing, and bytes after a stop are not part of a
        // packet.
        QTest::newRow("lixo antes do início") << stx << etx << true << QList<QByteArray>{"xx\x03yy", "\x02S012345\x03zz"}
                                              << QStringList{QString::fromLatin1(quadro)};
        // A second start drops what was collected since the first: S01 is lost and the full quadro
        // comes out.
        QTest::newRow("quadro cortado recomeça") << stx << etx << true << QList<QByteArray>{"\x02S01", "\x02S012345\x03"}
                                                 << QStringList{QString::fromLatin1(quadro)};
        QTest::newRow("sem os textos de moldura") << stx << etx << false << QList<QByteArray>{"\x02S012", "345\x03"} << QStringList{"S012345"};
        // Both marks are split here: the start arrives as < and <, the stop as > and >.
        QTest::newRow("moldura de vários caracteres partida") << "<<" << ">>" << false << QList<QByteArray>{"x<", "<ABC>", ">y<<D>>"}
                                                              << QStringList{"ABC", "D"};
        // With no stop text, the next start closes a packet, so the last start stays pending. The
        // literals are split because A to F would be read as part of the hex escape.
        QTest::newRow("só início") << stx << QString() << true << QList<QByteArray>{"\x02" "AB\x02", "CD\x02"}
                                   << QStringList{"\x02" "AB", "\x02" "CD"};
        QTest::newRow("só fim") << QString() << "\r\n" << false << QList<QByteArray>{"R123", "4\r", "\nP9\r\n"} << QStringList{"R1234", "P9"};
        QTest::newRow("sem moldura cada leitura") << QString() << QString() << true << QList<QByteArray>{"abc", "de"} << QStringList{"abc", "de"};
        // The start's own x does not count towards the stop: 1 + 3 characters make a packet, so
        // eight bytes give two.
        QTest::newRow("início repetido dentro do fim") << "x" << "xxx" << true << byteAByte("xxxxxxxx") << QStringList{"xxxx", "xxxx"};
        QTest::newRow("início no meio do fim") << "y" << "xyz" << true << byteAByte("yaxyz") << QStringList{"yaxyz"};
        // Bytes map to characters as Latin-1: E7 and E3 become ç and ã.
        QTest::newRow("bytes de 8 bits") << stx << etx << false << QList<QByteArray>{"\x02\xe7\xe3o\x03"} << QStringList{QStringLiteral("ção")};
    }

    void pacotes()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(bool, inclui);
        QFETCH(QList<QByteArray>, leituras);
        QFETCH(QStringList, esperados);

        PacketFramer f;
        f.setStartString(inicio);
        f.setStopString(fim);
        f.setIncludeStrings(inclui);
        QCOMPARE(lePacotes(f, leituras), esperados);
    }

    // However a stream is cut into reads, the same packets come out.
    void mesmoResultadoEmQualquerCorte_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::newRow("início e fim") << QString(QChar(2)) << QString(QChar(3));
        QTest::newRow("moldura longa") << "<STX>" << "<ETX>";
        QTest::newRow("só início") << QString(QChar(2)) << QString();
        QTest::newRow("só fim") << QString() << "\r\n";
    }

    void mesmoResultadoEmQualquerCorte()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);

        // The fixed seed makes the cuts the same on each run, so a failure can be repeated.
        QRandomGenerator rng(7);
        QByteArray fluxo;
        for (int i = 0; i < 200; ++i) {
            if (i % 7 == 3)
                fluxo += "ruido";
            if (i % 11 == 5)
                fluxo += inicio.toLatin1() + "cortado";
            // Record 0 is S100000 and record 1 is M100001, each between the marks. Noise comes
            // before records 3, 10 and so on, a cut packet before 5, 16 and so on.
            fluxo += inicio.toLatin1() + (i % 2 ? "M" : "S") + QByteArray::number(100000 + i) + fim.toLatin1();
        }
        PacketFramer inteiro;
        inteiro.setStartString(inicio);
        inteiro.setStopString(fim);
        inteiro.setIncludeStrings(true);
        const QList<QByteArray> esperados = inteiro.frame(fluxo);
        // Guards the comparison below: two empty lists would agree as well.
        QVERIFY(esperados.size() >= 150);

        for (int rodada = 0; rodada < 200; ++rodada) {
            PacketFramer f;
            f.setStartString(inicio);
            f.setStopString(fim);
            f.setIncludeStrings(true);
            QList<QByteArray> obtidos;
            for (qsizetype pos = 0; pos < fluxo.size();) {
                // Odd rounds cut 1 to 3 bytes, so the five-character marks are always split; even
                // rounds cut 1 to 40. The position may pass the end on the last cut, where mid
                // returns what is left.
                const qsizetype n = 1 + rng.bounded(rodada % 2 ? 3 : 40);
                obtidos += f.frame(fluxo.mid(pos, n));
                pos += n;
            }
            QCOMPARE(obtidos, esperados);
        }
    }

    void pacoteSemFimEDescartado()
    {
        PacketFramer f;
        f.setStartString(QString(QChar(2)));
        f.setStopString(QString(QChar(3)));
        f.setIncludeStrings(true);
        f.setMaxBufferSize(16);
        // 101 bytes without a stop exceed the limit of 16: no packet comes out, the buffer stays
        // within the limit, and the nine-byte packet fed next is still recognised.
        QVERIFY(f.frame(QByteArray("\x02") + QByteArray(100, 'A')).isEmpty());
        QVERIFY(f.bufferedSize() <= 16);
        QCOMPARE(f.frame("\x02S012345\x03"), QList<QByteArray>{"\x02S012345\x03"});
    }
};

PERIPHERALS_TEST(PacketFramerTest);

#include "tst_PacketFramer.moc"
