#pragma once
// Opening a document, a folder or a web address with the desktop's default
// application. Tests put a RecordingShell in its place.
#include <QString>
#include <QStringList>

class Shell {
public:
    virtual ~Shell() = default;
    // target: a file path or an http(s) address; dir: the folder a relative
    // target lies in (empty when the target is absolute or an address).
    // Returns whether the desktop accepted the request.
    virtual bool open(const QString &target, const QString &dir = {}) = 0;
};

class RecordingShell : public Shell {
public:
    bool open(const QString &target, const QString &dir = {}) override
    {
        requests << (dir.isEmpty() ? target : dir + QLatin1Char('|') + target);
        targets << target;
        return accept;
    }
    QStringList requests; // "dir|target", or the target alone
    QStringList targets;
    bool accept = true;
};
