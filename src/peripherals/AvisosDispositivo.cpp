#include "AvisosDispositivo.h"

#include "ModalRunner.h"

void MostraAvisoDispositivo(QWidget *janela, const AvisoDispositivo &aviso)
{
    if (aviso)
        ModalRunner::warning(janela, aviso.titulo(), aviso.texto);
}
