#pragma once
// Merging an update database ("update.mdb", a file of this program's layout
// in the program folder) into the own database: every ingredient, entree
// and spice whose record ID lies above the highest shipped ID of its kind
// that the own database held at start-up is added.
//
// All or nothing: every selected record of the three kinds is read and
// checked first (with the loader's own record checks, so that nothing
// written can make the next start fail), then all are written in one
// transaction. On any failure nothing is written and both files stay as
// they were. The update file is opened read-only and never changed.
#include <QString>
#include <QStringList>

class AppState;

namespace synch {

struct Result {
    bool ok = false;
    // What the user is told, in order: on success one message per record and
    // per kind, then the closing message; on failure the one failure message.
    QStringList messages;
};

class Synchronizer {
public:
    explicit Synchronizer(AppState &st);
    QString updatePath() const;
    // Runs the whole merge; never throws.
    Result run();

private:
    AppState &st;
};

// The message that closes a completed synchronization.
QString finishedMessage();

} // namespace synch
