// The carcass label text on any input: shaping and parsing must never throw or crash, and what they
// report must agree with the text (a registration is the 13 digits it was read from, a filled code has
// the label's length, a half is 1 or 2).

#include "EtiquetaCarcaca.h"
#include "FuzzInput.h"

#include <cstdlib>

namespace {

void verifica(bool condicao)
{
    if (!condicao)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t padrao = in.byte();
    const QString lido = in.latin1(in.remaining());
    using namespace EtiquetaCarcaca;

    const QString codigo = semBrancos(lido);
    verifica(codigo.isEmpty() || (codigo.front().unicode() > ' ' && codigo.back().unicode() > ' '));
    verifica(semBrancos(codigo) == codigo);

    const QString cheio = preencheZeros(codigo);
    if (!codigo.isEmpty() && codigo.size() < kTamanho) {
        verifica(cheio.size() == kTamanho);
        verifica(cheio.endsWith(codigo.mid(codigo.front() == QLatin1Char('R') || codigo.front() == QLatin1Char('A') ? 1 : 0)));
    } else {
        verifica(cheio == codigo);
    }

    for (const QString &etiqueta : {codigo, cheio}) {
        const std::optional<qint64> r = registro(etiqueta);
        if (r) {
            verifica(*r >= 0 && *r <= Q_INT64_C(9999999999999));
            verifica(QString::number(*r).rightJustified(kDigitosRegistro, QLatin1Char('0')) == etiqueta.mid(1, kDigitosRegistro));
        }
        const std::optional<int> b = banda(etiqueta);
        verifica(!b || *b == 1 || *b == 2);
        const std::optional<int> t = tipo(etiqueta);
        verifica(!t || (*t >= 0 && *t <= 9));
        if (forma(etiqueta) == Forma::Valida) {
            verifica(b.has_value() && t.has_value() && *t >= 1 && *t <= 3);
            // The plant's half standard changes the character, never the half it names.
            const QString meia = etiqueta.mid(14, 1);
            const QString nova = meiaNoPadrao(meia, padrao & 1 ? QStringLiteral("N") : QStringLiteral("A"));
            verifica(banda(etiqueta.left(14) + nova + etiqueta.mid(15)) == b);
        }
    }
    return 0;
}
