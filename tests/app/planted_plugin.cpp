// A Qt plugin of the kind PLANTED_IID names, as someone who may write to
// the program folder could put one there. Loading it runs its code: it
// appends PLANTED_KIND to the file MENSARO_PLANTED_MARK names, where that
// is set. It makes nothing Qt could use.
#include <QObject>
#include <QtPlugin>
#include <cstdio>
#include <cstdlib>

namespace {
const struct Mark {
    Mark()
    {
        const char *file = std::getenv("MENSARO_PLANTED_MARK");
        if (std::FILE *out = file ? std::fopen(file, "a") : nullptr) {
            std::fputs(PLANTED_KIND "\n", out);
            std::fclose(out);
        }
    }
} mark;
} // namespace

class Planted : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PLANTED_IID FILE "planted_plugin.json")
};

#include "planted_plugin.moc"
