#pragma once

#include "Recusa.h"

class QWidget;

// Shows the station's refusals: each in its form (the message form's panel or line, the standard
// message), then empties the fields it names and sends the focus where it says. Every refusal is logged
// once, at debug level, in the station's category.
class ApresentadorRecusas
{
public:
    // The components a refusal names are looked up among `tela`'s children; `tela` also owns the dialogs.
    explicit ApresentadorRecusas(QWidget *tela) : m_tela(tela) {}

    void mostra(const Recusa &recusa) const;

private:
    void mostraNoPainel(const Recusa &recusa) const;
    void mostraNaLinha(const Recusa &recusa, int tamanhoDoPainel) const;
    void enviaOperador(const Recusa &recusa) const;

    QWidget *m_tela;
};
