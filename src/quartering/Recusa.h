#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Why the station refused what the operator did, as the screen is to say it: the text, how it is shown,
// its font size and sound, and where the operator is sent afterwards (components by their objectName).
struct Recusa
{
    enum class Forma {
        Painel,     // the message form's panel, at the given size
        Linha,      // the message form's line; size 0 keeps the line's own
        LinhaPlano, // the message form's line and panel at the production plan's size
        Padrao,     // the standard message, with or without the error sound
    };

    QString texto;
    Forma forma = Forma::Painel;
    int tamanho = 0;
    bool som = false;
    // Emptied after the message, in this order, then the focus goes to `foco` (when named).
    QStringList limpa;
    QString foco;

    bool operator==(const Recusa &o) const
    {
        return texto == o.texto && forma == o.forma && tamanho == o.tamanho && som == o.som && limpa == o.limpa && foco == o.foco;
    }
};

using Recusas = QList<Recusa>;
