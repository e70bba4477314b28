#include "SessaoPesagem.h"

SessaoPesagem::SessaoPesagem(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("SessaoPesagem"));
}

bool SessaoPesagem::iniciaConfirmacao()
{
    if (m_confirmando)
        return false;
    m_confirmando = true;
    return true;
}

void SessaoPesagem::esqueceCarcaca()
{
    id_carcaca_pesagem = 0;
    id_registro_abate = 0;
    banda = 0;
    tipo_peca = 0;
    data_abate = QVariant();
}

bool SessaoPesagem::pedeEtiqueta(const PedidoEtiqueta &pedido)
{
    return m_atendeEtiqueta && m_atendeEtiqueta(pedido);
}
