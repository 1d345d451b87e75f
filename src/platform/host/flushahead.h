// A long save's flushing begun while the save goes on. An import that adds
// a hundred megabytes of records would otherwise wait at its end for the disk
// to take them all; here a second thread flushes the file's data so far each
// time enough more has been written, and the save's own flush at the end
// has only the rest left. Durability still comes from that last flush.
#pragma once

namespace plat::flushahead {

// Asks for the data of the open file `fd` to be flushed now, without
// waiting. While a flush is under way a new one is not asked for (the next
// request, or the save's own flush, takes what came meanwhile).
void Request(int fd);
// Waits until no flush of `fd` is under way or asked for; the errno of the first flush of
// it that failed since the last Settle, else 0. The save calls it before its
// own flush and before the file is closed, so the flusher never outlives a
// descriptor.
int Settle(int fd);

}  // namespace plat::flushahead
