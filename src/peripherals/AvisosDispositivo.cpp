#include "AvisosDispositivo.h"

#include "ModalRunner.h"

void MostraAvisoDispositivo(QWidget *janela, const AvisoDispositivo &aviso)
{
    if (aviso)
        ModalRunner::warning(janela, aviso.titulo(), aviso.texto);
}

void MostraAvisosDispositivo(QWidget *janela, const QList<AvisoDispositivo> &avisos)
{
    for (const AvisoDispositivo &aviso : avisos)
        MostraAvisoDispositivo(janela, aviso);
}
