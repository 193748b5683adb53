#pragma once
// A disk that fails on cue: a file layer under SQLite that wraps the
// system's own and makes the K-th read or write of the files it opens fail
// with an I/O error (or the result asked for, such as a full disk), once. While a FaultyDisk exists it is the layer every
// new connection opens its files through (its journal and write-ahead log
// included); connections opened before keep the layer they had.

class FaultyDisk {
public:
    enum Op { Read, Write };

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk &) = delete;
    FaultyDisk &operator=(const FaultyDisk &) = delete;

    // Counts reads and writes from now on; the k-th of kind op fails
    // (k = 0: none does), with `result` when given (SQLITE_FULL: no space
    // left on the disk), else as an I/O error.
    void failAt(Op op, int k, int result = 0);
    // The reads or writes counted since failAt.
    int count(Op op) const;
    // The failure was given.
    bool failed() const;
    // The name of the system's own layer, for a connection of another
    // program (sqlite3_open_v2's last argument), which nothing here counts.
    static const char *systemLayer();
};
