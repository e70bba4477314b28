// The scale parser: strings of each layout, one after another, and what the station then reads.

#include "NumberFormat.h"
#include "PeripheralsTest.h"
#include "U_RotinaBalanca.h"

#include <QtTest>

namespace {

// Feeds strings to a TBalanca and compares the weight, the stability and the processed flag it
// reports after each one. Table-driven cases pair a _data slot, which holds settings and expected
// values, with a slot that configures a fresh object; the other cases write their strings inline,
// and most of the checking goes through confere. The order of the strings matters, because one
// object reads them all and many expected values are simply those left by the string before. The
// number separators are shared state, which init puts back before each case. Assembling frames
// from partial reads is checked apart, directly on geraStringLeitura.
struct Passos
{
    QList<double> pesos;
    QList<bool> estaveis;
    QList<bool> processadas;
};

// One object reads all the strings, so a weight or stability kept from an earlier string shows in
// the later checks. Each string needs a weight, while the two flag lists may be shorter: strings
// past their end go without that check. A failing QtTest macro returns from here only, so the
// caller carries on with its next line.
void confere(TBalanca &b, const QStringList &strings, const QList<double> &pesos, const QList<bool> &estaveis,
             const QList<bool> &processadas)
{
    // Guards the pesos.at(i) below, which needs a weight for each index.
    QCOMPARE(pesos.size(), strings.size());
    for (int i = 0; i < strings.size(); ++i) {
        b.processarString(QVariant(strings.at(i)));
        // Names the string by its place, counted from 1, and percent-encodes it so that control
        // characters can be read: the first frame of quadroDaEstacao appears as string 1
        // "%02M087495%03".
        const QByteArray onde = QByteArray("string ") + QByteArray::number(i + 1) + " \"" + strings.at(i).toLatin1().toPercentEncoding(" .[]-") + '"';
        // An exact comparison, without the tolerance QCOMPARE gives doubles. Seventeen significant
        // digits are enough to tell two different doubles apart in the message.
        QVERIFY2(b.Peso() == pesos.at(i), (onde + ": peso " + QByteArray::number(b.Peso(), 'g', 17)).constData());
        if (i < estaveis.size())
            QVERIFY2(b.PesoEstavel() == estaveis.at(i), (onde + ": estabilidade").constData());
        if (i < processadas.size())
            QVERIFY2(b.StringProcessada() == processadas.at(i), (onde + ": processada").constData());
    }
}

} // namespace

// QtTest runs the private slots as cases, except init and the _data slots, which supply rows to
// the slot of the same name.
class BalancaTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row, not just each slot. posicional sets a decimal comma for some rows, and
    // the cases after it would otherwise inherit that.
    void init() { NumberFormat::setSeparators(QLatin1Char('.'), QLatin1Char(',')); }

    void posicional_data()
    {
        QTest::addColumn<int>("posPeso");
        QTest::addColumn<int>("tamPeso");
        QTest::addColumn<int>("decimais");
        QTest::addColumn<int>("utilizaEstab");
        QTest::addColumn<int>("verificacoes");
        // With 0, as in most rows, strings of differing lengths are processed, even an empty one;
        // with 8, the length starts to matter.
        QTest::addColumn<int>("tamanhoBuffer");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QStringList>("strings");
        QTest::addColumn<QList<double>>("pesos");
        QTest::addColumn<QList<bool>>("estaveis");
        QTest::addColumn<QList<bool>>("processadas");
        // Expected QuantidadeVezesPesoVerificado after the last string: the processed readings
        // that left the weight as it was since it last changed.
        QTest::addColumn<int>("vezesIguais");

        // Weight at 2, six characters, three implied decimals; "S" at 1 means stable.
        auto row = [](const char *name, int tam, int utiliza, int verif, int buffer, QStringList s, QList<double> p, QList<bool> e,
                      QList<bool> pr, int vezes, const char *sep = ".") {
            // Values must be streamed in the order and with the types of the columns above; the
            // bare 2 and 3 are posPeso and decimais.
            QTest::newRow(name) << 2 << tam << 3 << utiliza << verif << buffer << QString::fromLatin1(sep) << s << p << e << pr << vezes;
        };
        // Characters 2 to 7 are 012345, and three implied decimals give 12345 / 1000 = 12.345.
        row("estável", 6, 1, 0, 0, {"S012345"}, {12.345}, {true}, {true}, 0);
        row("instável", 6, 1, 0, 0, {"M012345"}, {12.345}, {false}, {true}, 0);
        // The six characters from position 2 are " 12.34", the last 5 falling outside. The point
        // is dropped and the implied decimals apply: 1234 / 1000 = 1.234.
        row("ponto da balança não decide as casas", 6, 1, 0, 0, {"S 12.345"}, {1.234}, {true}, {true}, 0);
        // A field that is no valid weight still counts as processed. The 5.0 stays, so the repeat
        // count goes to 1, and stability is read afresh from the new string.
        row("sinal de menos mantém o peso anterior", 6, 1, 0, 0, {"S005000", "S-01234"}, {5.0, 5.0}, {true, true}, {true, true}, 1);
        row("sobrecarga mantém o peso anterior", 6, 1, 0, 0, {"S005000", "SOL    "}, {5.0, 5.0}, {true, true}, {true, true}, 1);
        row("instável em sobrecarga", 6, 1, 0, 0, {"S005000", "MOL    "}, {5.0, 5.0}, {true, false}, {true, true}, 1);
        // With two points the first is dropped and the second kept, so 1234.5 / 1000 = 1.2345.
        row("segundo ponto é o decimal", 7, 1, 0, 0, {"S1.234.5"}, {1.2345}, {true}, {true}, 0);
        // A comma and a single point are both dropped, unlike the pair of points above: 12345 /
        // 1000 = 12.345.
        row("vírgula e ponto de milhar", 7, 1, 0, 0, {"S1,234.5"}, {12.345}, {true}, {true}, 0);
        // The field may run past the end of the string: with a size of 8, "S005000" has only six
        // characters left and still reads 5.0.
        row("três pontos não é peso", 8, 1, 0, 0, {"S005000", "S1.2.3.4"}, {5.0, 5.0}, {true, true}, {true, true}, 1);
        row("espaços à volta são aceitos", 6, 1, 0, 0, {"S 1234 "}, {1.234}, {true}, {true}, 0);
        row("espaço no meio não converte", 6, 1, 0, 0, {"S005000", "S12 345"}, {5.0, 5.0}, {true, true}, {true, true}, 1);
        // With no character at position 1 there is nothing to match "S", so stability is lost
        // although the weight stays.
        row("campo vazio mantém o peso", 6, 1, 0, 0, {"S005000", ""}, {5.0, 5.0}, {true, false}, {true, true}, 1);
        // Positions are counted after the line breaks are taken out; otherwise "S" would be at 3.
        row("quebras de linha não contam", 6, 1, 0, 0, {"\r\nS012345\r\n"}, {12.345}, {true}, {true}, 0);
        // With rule 0 the "M" is ignored and stability comes from repetition: the first reading
        // sets 10, and three more equal ones reach the 3 verifications asked for.
        row("estável por repetição na quarta leitura", 6, 0, 3, 0, {"M010000", "M010000", "M010000", "M010000"},
            {10, 10, 10, 10}, {false, false, false, true}, {true, true, true, true}, 3);
        // The change to 11 takes the count back to 0, so stability is lost for one reading and
        // returns at the next.
        row("repetição volta a contar quando o peso muda", 6, 0, 1, 0, {"M010000", "M010000", "M011000", "M011000"},
            {10, 10, 11, 11}, {false, true, false, true}, {true, true, true, true}, 1);
        // Zero verifications turns repetition off rather than making each reading stable, and the
        // "S" is not looked at under rule 0.
        row("sem regra nenhuma nunca estável", 6, 0, 0, 0, {"S010000", "S010000", "S010000"}, {10, 10, 10}, {false, false, false},
            {true, true, true}, 2);
        row("regra desconhecida nunca estável", 6, 7, 0, 0, {"S010000", "S010000"}, {10, 10}, {false, false}, {true, true}, 1);
        // Seven characters are too few for a buffer of 8. The string is not processed, so the
        // weight, the stability and the count all stay, even though its "M" would mean unstable.
        row("string curta mantém a leitura", 6, 1, 0, 8, {"S0050001", "M012345"}, {5.0, 5.0}, {true, true}, {true, false}, 0);
        // Eleven characters exceed the buffer of 8 but are still processed; the field, at 2 to 7,
        // lies within the first eight.
        row("string longa é cortada", 6, 1, 0, 8, {"S0123456789"}, {12.345}, {true}, {true}, 0);
        // The same string gives 1.2345 when the point is the decimal separator. Here it does not
        // convert, and the earlier 5.0 stays.
        row("separador vírgula não lê o ponto", 7, 1, 0, 0, {"S005000", "S1.234.5"}, {5.0, 5.0}, {true, true}, {true, true}, 1, ",");
        row("separador vírgula lê sem ponto", 6, 1, 0, 0, {"S012345"}, {12.345}, {true}, {true}, 0, ",");
    }

    void posicional()
    {
        QFETCH(int, posPeso);
        QFETCH(int, tamPeso);
        QFETCH(int, decimais);
        QFETCH(int, utilizaEstab);
        QFETCH(int, verificacoes);
        QFETCH(int, tamanhoBuffer);
        QFETCH(QString, separador);
        QFETCH(QStringList, strings);
        QFETCH(QList<double>, pesos);
        QFETCH(QList<bool>, estaveis);
        QFETCH(QList<bool>, processadas);
        QFETCH(int, vezesIguais);

        // The thousands separator is whichever of the two the row does not use for decimals, so
        // they never coincide.
        NumberFormat::setSeparators(separador.at(0), separador == QLatin1String(".") ? QLatin1Char(',') : QLatin1Char('.'));
        TBalanca b;
        b.setPosicaoInicioPeso(qint16(posPeso));
        b.setTamanhoPeso(qint16(tamPeso));
        b.setCasasDecimaisPeso(qint16(decimais));
        b.setPosicaoCaracterEstabilizacao(1);
        b.setCaracterPesoEstavel(QStringLiteral("S"));
        b.setUtilizaEstabilizacaoBalanca(qint16(utilizaEstab));
        b.setQuantidadeVerificacoesPeso(qint16(verificacoes));
        b.setTamanhoBuffer(qint16(tamanhoBuffer));
        confere(b, strings, pesos, estaveis, processadas);
        // Checked once, after the last string, since confere looks at the weight and flags only.
        QCOMPARE(b.QuantidadeVezesPesoVerificado, vezesIguais);
    }

    // The station's frame as the packet component hands it over: start character at position 1.
    void quadroDaEstacao()
    {
        TBalanca b;
        b.setPosicaoCaracterEstabilizacao(2);
        b.setCaracterPesoEstavel(QStringLiteral("S"));
        b.setPosicaoInicioPeso(3);
        b.setTamanhoPeso(6);
        b.setCasasDecimaisPeso(3);
        b.setUtilizaEstabilizacaoBalanca(1);
        // The last frame holds a real zero, which must replace 87.5; a zero field is a weight, not
        // a missing one.
        confere(b, {QStringLiteral("\x02M087495\x03"), QStringLiteral("\x02S087500\x03"), QStringLiteral("\x02S000000\x03")},
                {87.495, 87.5, 0}, {false, true, true}, {true, true, true});
    }

    // The settings match those of the unstable row in posicional, where "M" gives false. Turning
    // on setUtilizaProtocoloPrt1 is enough to make the same string stable.
    void prt1ForcaEstavel()
    {
        TBalanca b;
        b.setPosicaoCaracterEstabilizacao(1);
        b.setCaracterPesoEstavel(QStringLiteral("S"));
        b.setPosicaoInicioPeso(2);
        b.setTamanhoPeso(6);
        b.setCasasDecimaisPeso(3);
        b.setUtilizaEstabilizacaoBalanca(1);
        b.setUtilizaProtocoloPrt1(true);
        confere(b, {QStringLiteral("M012345")}, {12.345}, {true}, {true});
    }

    // Settings no scale should have still read without failing: the previous weight stays.
    void configuracaoExtrema_data()
    {
        QTest::addColumn<int>("posPeso");
        QTest::addColumn<int>("tamPeso");
        QTest::addColumn<int>("decimais");
        QTest::addColumn<int>("posEstab");
        QTest::addColumn<QString>("string");
        QTest::addColumn<double>("peso");
        QTest::addColumn<bool>("estavel");

        // Both positions are 0 and fall on the first character: the weight is 012345, and the
        // stability character is "0", which is not "S".
        QTest::newRow("posição zero conta do primeiro") << 0 << 6 << 3 << 0 << "012345S" << 12.345 << false;
        // The field is "S12" from the first character, which is no number, so the weight stays;
        // the same "S" serves as the stability character.
        QTest::newRow("posição negativa conta do primeiro") << -4 << 3 << 0 << -1 << "S12" << 5.0 << true;
        QTest::newRow("posição além do fim") << 200 << 6 << 3 << 1 << "S012345" << 5.0 << true;
        QTest::newRow("tamanho negativo") << 2 << -6 << 3 << 1 << "S012345" << 5.0 << true;
        // Ten to the power of 400 is beyond the range of a double, so the reading is refused
        // instead of giving zero or infinity.
        QTest::newRow("casas demais") << 2 << 6 << 400 << 1 << "S012345" << 5.0 << true;
        // Even a field of zeros keeps the 5.0 when the scaling factor is out of range.
        QTest::newRow("casas negativas demais") << 2 << 6 << -400 << 1 << "S000000" << 5.0 << true;
        // Negative decimals multiply: 12 with -2 decimals is 12 * 100 = 1200.
        QTest::newRow("casas negativas") << 2 << 3 << -2 << 1 << "S012" << 1200.0 << true;
        QTest::newRow("estabilidade além do fim conta como vazia") << 2 << 6 << 3 << 90 << "M012345" << 12.345 << false;
    }

    void configuracaoExtrema()
    {
        QFETCH(int, posPeso);
        QFETCH(int, tamPeso);
        QFETCH(int, decimais);
        QFETCH(int, posEstab);
        QFETCH(QString, string);
        QFETCH(double, peso);
        QFETCH(bool, estavel);

        TBalanca b;
        b.setPosicaoInicioPeso(2);
        b.setTamanhoPeso(6);
        b.setCasasDecimaisPeso(3);
        b.setPosicaoCaracterEstabilizacao(1);
        b.setCaracterPesoEstavel(QStringLiteral("S"));
        b.setUtilizaEstabilizacaoBalanca(1);
        // A good reading first, so that an expected 5.0 with true in the table can be told from
        // the values of an unused object.
        b.processarString(QStringLiteral("S005000"));
        QCOMPARE(b.Peso(), 5.0);

        // The same object is set up again without a reset, which is what lets the previous weight
        // survive into the second reading.
        b.setPosicaoInicioPeso(qint16(posPeso));
        b.setTamanhoPeso(qint16(tamPeso));
        b.setCasasDecimaisPeso(qint16(decimais));
        b.setPosicaoCaracterEstabilizacao(qint16(posEstab));
        b.processarString(string);
        QCOMPARE(b.Peso(), peso);
        QCOMPARE(b.PesoEstavel(), estavel);
    }

    void colchetes_data()
    {
        QTest::addColumn<QStringList>("strings");
        QTest::addColumn<QList<double>>("pesos");
        QTest::addColumn<QList<bool>>("estaveis");
        QTest::addColumn<QList<bool>>("processadas");

        // A value is shown from its third reading in a row. The first two leave the weight at 0
        // and unprocessed, though stability is already reported.
        QTest::newRow("três iguais seguidos") << QStringList{"[12.5]", "[12.5]", "[12.5]", "[12.5]"} << QList<double>{0, 0, 12.5, 12.5}
                                              << QList<bool>{true, true, true, true} << QList<bool>{false, false, true, true};
        QTest::newRow("U na frente é instável") << QStringList{"[U 12.5]", "[U 12.5]", "[U 12.5]"} << QList<double>{0, 0, 12.5}
                                                << QList<bool>{false, false, false} << QList<bool>{false, false, true};
        // Brackets are optional, and a minus sign is accepted here, unlike in the positional
        // layout.
        QTest::newRow("sem colchetes") << QStringList{"-3.5", "-3.5", "-3.5"} << QList<double>{0, 0, -3.5}
                                       << QList<bool>{true, true, true} << QList<bool>{false, false, true};
        // Until 20.0 has come three times, the station goes on reading 10, with the processed flag
        // false for the two readings in between.
        QTest::newRow("valor novo mostra o anterior") << QStringList{"[10.0]", "[10.0]", "[10.0]", "[20.0]", "[20.0]", "[20.0]"}
                                                      << QList<double>{0, 0, 10, 10, 10, 20} << QList<bool>{true, true, true, true, true, true}
                                                      << QList<bool>{false, false, true, false, false, true};
        // Four equal readings first, so the weight kept by a bad string is the one shown.
        const QStringList sete{"[7]", "[7]", "[7]", "[7]"};
        const QList<double> pesosSete{0, 0, 7, 7};
        const QList<bool> processadasSete{false, false, true, true};
        // Strings of the wrong form are refused whole: not processed, with both the weight and the
        // stability left alone.
        QTest::newRow("dois quadros juntos") << (sete + QStringList{"[12.5][12.5]"}) << (pesosSete + QList<double>{7})
                                             << QList<bool>{true, true, true, true, true} << (processadasSete + QList<bool>{false});
        QTest::newRow("dois pontos") << (sete + QStringList{"[12.5.0]"}) << (pesosSete + QList<double>{7})
                                     << QList<bool>{true, true, true, true, true} << (processadasSete + QList<bool>{false});
        QTest::newRow("U no meio") << (sete + QStringList{"[1U2.5]"}) << (pesosSete + QList<double>{7})
                                   << QList<bool>{true, true, true, true, true} << (processadasSete + QList<bool>{false});
        // A "U" with no number is processed, unlike the refused strings above: it clears stability
        // and keeps the 7.
        QTest::newRow("só U") << (sete + QStringList{"[U]"}) << (pesosSete + QList<double>{7})
                              << QList<bool>{true, true, true, true, false} << (processadasSete + QList<bool>{true});
        QTest::newRow("texto não numérico") << (sete + QStringList{"[OL]"}) << (pesosSete + QList<double>{7})
                                            << QList<bool>{true, true, true, true, false} << (processadasSete + QList<bool>{true});
    }

    void colchetes()
    {
        QFETCH(QStringList, strings);
        QFETCH(QList<double>, pesos);
        QFETCH(QList<bool>, estaveis);
        QFETCH(QList<bool>, processadas);

        // No stability character is set, so in this protocol the expected flags rest on the
        // strings themselves, such as a leading "U".
        TBalanca b;
        b.setProtocoloCapturaPeso(2);
        b.setUtilizaEstabilizacaoBalanca(1);
        confere(b, strings, pesos, estaveis, processadas);
    }

    void colchetesPorRepeticao()
    {
        // Stability by repetition: the raw value must repeat, on top of the three-in-a-row rule.
        TBalanca b;
        b.setProtocoloCapturaPeso(2);
        b.setUtilizaEstabilizacaoBalanca(0);
        b.setQuantidadeVerificacoesPeso(2);
        // The weight shows from the third string, but stability only comes at the sixth, so a
        // shown weight is not yet a stable one.
        confere(b, {"[4.0]", "[4.0]", "[4.0]", "[4.0]", "[4.0]", "[4.0]"}, {0, 0, 4, 4, 4, 4},
                {false, false, false, false, false, true}, {false, false, true, true, true, true});
    }

    void indicadorDeSequencia()
    {
        // The weight's start is not set here, as it follows from the length of the sequence
        // number.
        TBalanca b;
        b.setFormaEnvioPeso(1);
        b.setPosicaoInicioIndicadorPesagem(1);
        b.setTamanhoPeso(6);
        b.setCasasDecimaisPeso(3);
        b.setUtilizaEstabilizacaoBalanca(1);
        b.setCaracterPesoEstavel(QStringLiteral("X"));
        // A new sequence number reads 0 once, and its repeat gives the weight: 7 gives 0 then
        // 12.345, and 12 gives 0 then 20. An indicator that is not a number, "x", gives its weight
        // at once. No string holds a capital "X", yet each is stable.
        confere(b, {"7 012345", "7 012345", "x 099999", "12 020000", "12 020000"}, {0, 12.345, 99.999, 0, 20.0},
                {true, true, true, true, true}, {true, true, true, true, true});
        // Left by the last string: "12 " with its blank takes three characters from position 1, so
        // the weight starts at 1 + 3 = 4.
        QCOMPARE(b.vSeqPesagemAnterior, 12.0);
        QCOMPARE(b.TamanhoIndicadorPesagem(), qint16(3));
        QCOMPARE(b.PosicaoInicioPeso(), qint16(4));
    }

    void geraStringLeitura_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<QStringList>("quadros");

        // Text before the start character is dropped, and a start character at the end of one read
        // opens the frame of the next. The literals are split after \x02 because the hex escape
        // would otherwise swallow the letters A to F.
        QTest::newRow("quadro em três partes") << 5 << 2 << QStringList{"xx", "\x02" "ABC", "DE\x02", "FGHIJ"}
                                               << QStringList{"", "", "ABCDE", "FGHIJ"};
        // A size of 0 means 25 characters, so the 26th, "Z", is left out of the second frame.
        QTest::newRow("tamanho padrão 25") << 0 << 2 << QStringList{"\x02" "0123456789012345678901234", "\x02" "abcdefghijklmnopqrstuvwxyZ"}
                                           << QStringList{"0123456789012345678901234", "abcdefghijklmnopqrstuvwxy"};
        // Each call returns one frame at most; the second waits and comes out on the next call,
        // even with empty input.
        QTest::newRow("dois quadros numa leitura") << 3 << 2 << QStringList{"\x02" "ABC\x02" "DEF", ""} << QStringList{"ABC", "DEF"};
        QTest::newRow("lixo sem início é limitado") << 5 << 2 << QStringList{QString(300, QLatin1Char('x')), "\x02" "ABCDE"}
                                                    << QStringList{"", "ABCDE"};
        // The length 5 is given explicitly, since a plain C string would end at the zero character
        // that marks the start here.
        QTest::newRow("início de código zero") << 2 << 0 << QStringList{QString(QLatin1String("ab\0cd", 5))} << QStringList{"cd"};
    }

    void geraStringLeitura()
    {
        QFETCH(int, tamanho);
        QFETCH(int, inicio);
        QFETCH(QStringList, entradas);
        QFETCH(QStringList, quadros);

        // One object takes all the parts, because an unfinished frame has to be carried from one
        // call to the next.
        TBalanca b;
        b.setTamanhoBuffer(qint16(tamanho));
        b.setCaracterInicioString(inicio);
        for (int i = 0; i < entradas.size(); ++i)
            QCOMPARE(b.geraStringLeitura(entradas.at(i)), quadros.at(i));
    }
};

PERIPHERALS_TEST(BalancaTest);

#include "tst_Balanca.moc"
