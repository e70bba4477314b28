// Cutting fixed-length frames out of a raw stream: never a crash, and a frame is always exactly the
// expected length.

#include "FuzzInput.h"
#include "U_RotinaBalanca.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    TBalanca b;
    const int16_t tamanho = int16_t(in.int16() % 300);
    b.setTamanhoBuffer(tamanho);
    b.setCaracterInicioString(in.byte() % 4);
    const qsizetype esperado = tamanho != 0 ? tamanho : 25;
    while (!in.empty()) {
        const QString chunk = in.latin1(in.byte() % 64);
        const QString frame = b.geraStringLeitura(chunk);
        if (!frame.isEmpty() && frame.size() != esperado)
            std::abort();
    }
    return 0;
}
