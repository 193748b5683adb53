#pragma once
// Opening a document, a folder or a web address with the desktop's default
// application. Tests put a RecordingShell in its place.
#include <QString>
#include <QStringList>

// Whether the desktop opened a target and, when it did not, why.
struct OpenResult {
    bool opened = true;
    QString reason; // when not opened: one sentence for the user, e.g. "The desktop has no PDF viewer to open it."
    explicit operator bool() const { return opened; }
};

class Shell {
public:
    virtual ~Shell() = default;
    // target: a file path or an http(s) address; dir: the folder a relative
    // target lies in (empty when the target is absolute or an address).
    virtual OpenResult open(const QString &target, const QString &dir = {}) = 0;
};

class RecordingShell : public Shell {
public:
    OpenResult open(const QString &target, const QString &dir = {}) override
    {
        requests << (dir.isEmpty() ? target : dir + QLatin1Char('|') + target);
        targets << target;
        return accept ? OpenResult{} : OpenResult{false, refusal};
    }
    QStringList requests; // "dir|target", or the target alone
    QStringList targets;
    bool accept = true;
    QString refusal = QStringLiteral("The desktop has no program to open it.");
};
