#pragma once

#include <QString>
#include <functional>
#include <memory>

// The output object of one printer port (a device-map name, a device, a file, a TCP printer, the print
// scheduler): a thread of its own that runs the port's jobs one at a time, in the order they were handed
// in, so two labels for one printer never mix and leave in the order they were asked for, while jobs
// of different ports run side by side. A port's object is made by its first job and kept for the
// process's life; its thread ends at the module's end (EncerraSaidasImpressao) and starts again with
// the next job. Ports are named by a key (ChavePorta): two names that lead to one device share it.
//
// A turn holds the port for one caller: its steps run on the port's thread one after the other, and no
// other job of the port runs between its first step and its end. The caller waits for each step (no
// event loop is run) and receives the step's exception. On the port's own thread a step runs at once,
// so a route may call another route of its port.
class TurnoPorta
{
public:
    explicit TurnoPorta(const QString &chave);
    // Ends the turn: the port's next job may run.
    ~TurnoPorta();
    TurnoPorta(const TurnoPorta &) = delete;
    TurnoPorta &operator=(const TurnoPorta &) = delete;

    // Runs one step in the turn; the first step queues the turn behind the port's earlier jobs.
    void executa(const std::function<void()> &passo);
    void termina();

    struct Estado;

private:
    class FilaPorta *m_fila;
    std::shared_ptr<Estado> m_estado;
    bool m_naFila = false;
};

// One job of a port, as a turn of one step.
void ExecutaNaPorta(const QString &chave, const std::function<void()> &trabalho);

// The module's end. The ports' threads end once the jobs handed in have run: for up to limiteMs they
// are waited for; past that every printer route gives up at its next look at the clock (a job that
// had not started fails at once, with its own message) and they are waited for 1 s more. True when
// every thread ended; a thread that did not is left running and logged. A later job starts its
// port's thread again. It belongs to the module's end, after the label workers have ended (they hand
// their labels to the ports); threads still there when the process ends are ended then.
bool EncerraSaidasImpressao(int limiteMs);
