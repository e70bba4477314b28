// The scale parser on any settings and any strings: it must never throw or crash, and the weight it
// reports must always be a finite number.

#include "FuzzInput.h"
#include "NumberFormat.h"
#include "U_RotinaBalanca.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    TBalanca b;
    b.setPosicaoCaracterEstabilizacao(in.int16());
    b.setCaracterPesoEstavel(in.latin1(in.byte() % 3));
    b.setPosicaoInicioPeso(in.int16());
    b.setTamanhoPeso(in.int16());
    b.setCasasDecimaisPeso(in.int16());
    b.setUtilizaEstabilizacaoBalanca(int16_t(in.byte() % 3));
    b.setQuantidadeVerificacoesPeso(int16_t(in.byte() % 5));
    const uint8_t flags = in.byte();
    b.setProtocoloCapturaPeso(flags & 1 ? 2 : 0);
    b.setFormaEnvioPeso(flags & 2 ? 1 : 0);
    b.setUtilizaProtocoloPrt1(flags & 4);
    b.setTamanhoBuffer(flags & 8 ? int16_t(in.byte() % 40) : 0);
    b.setPosicaoInicioIndicadorPesagem(flags & 2 ? in.int16() : 0);
    NumberFormat::setSeparators(flags & 16 ? QLatin1Char(',') : QLatin1Char('.'), QLatin1Char(' '));

    // The rest: strings separated by newlines, as a continuously sending indicator delivers them.
    const QString rest = in.latin1(in.remaining());
    for (const QString &s : rest.split(QChar(0x0A))) {
        const QString scaleString = s;
        b.processarString(QVariant(scaleString));
        if (!std::isfinite(b.Peso()))
            std::abort();
        if (b.TamanhoBuffer() > 0 && scaleString.size() < b.TamanhoBuffer() && b.StringProcessada())
            std::abort();
    }
    return 0;
}
