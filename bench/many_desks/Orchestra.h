#pragma once
#include "bench/many_desks/Mix.h"

#include <QList>
#include <QString>

// The load benchmark's conductor: a copy of the seeded database on a private Firebird server on
// 127.0.0.1, then for each number of clients N the program's own desks for a bounded time and N raw
// clients running the same statements for the same time, each as a process of its own; the
// server's monitoring tables sampled meanwhile; optionally the server killed (SIGKILL) and started
// again during the largest run of desks. Prints p50/p95/max and the failures per operation and N,
// where the time went (statements, lock waits by table, statements seen waiting), and what every
// unit stored, checked against what its desk was told, with gfix -v -full after the kills.
namespace manydesks {

struct Options {
    QString seed; // the seeded database (copied, never written)
    QString self; // this program, started again for each client
    QList<int> counts = {1, 5, 10, 20};
    int seconds = 60;    // each run
    int lastSeconds = 0; // the runs of the largest N; 0: seconds
    bool own = true;     // desks on customers of their own
    bool shared = false; // desks on the same few customers
    bool desks = true;   // the program's own desks
    bool raw = true;     // raw clients beside the desks
    int kills = 0;       // server kills during the largest run of desks
    int buffers = 0;     // page buffers of the copy (gfix -buffers); 0: the server's default
    Plan plan;           // pauses and frequencies of the mix
};

int runOrchestra(const Options& options);

} // namespace manydesks
