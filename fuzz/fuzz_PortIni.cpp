// The port settings file (PORT.INI) reader on any text and any section name: never a crash, every value
// it returns is one the serial component takes, the same text always reads the same, and a section
// added after the text changes nothing of the one asked for.

#include "FuzzInput.h"
#include "PortIni.h"

#include <cstdlib>

namespace {

bool iguais(const ConfiguracaoPortaIni &a, const ConfiguracaoPortaIni &b)
{
    return a.porta == b.porta && a.velocidade == b.velocidade && a.bitsParada == b.bitsParada && a.bitsDados == b.bitsDados
        && a.paridade == b.paridade && a.fluxo == b.fluxo;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const QString secao = in.latin1(in.byte() % 24);
    const QByteArray texto = in.bytes(in.remaining());

    const ConfiguracaoPortaIni c = LeConfiguracaoPortaIni(texto, secao);
    if (c.velocidade && *c.velocidade <= 0)
        std::abort();
    if (c.bitsDados && (*c.bitsDados < QSerialPort::Data5 || *c.bitsDados > QSerialPort::Data8))
        std::abort();
    if (!iguais(c, LeConfiguracaoPortaIni(texto, secao)))
        std::abort();

    const QString outra = QStringLiteral("outra-secao");
    if (secao.trimmed() != outra && texto.size() < kTamanhoMaximoArquivoPortas - 64) {
        const QByteArray mais = texto + "\n[" + outra.toLatin1() + "]\nPort=COM99\nBaudRate=110\nParity=Odd\n";
        if (!iguais(c, LeConfiguracaoPortaIni(mais, secao)))
            std::abort();
    }
    return 0;
}
