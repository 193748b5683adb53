#include "seed_hooks.h"
#include "platform/db.h"

namespace seedhooks {

void afterSeed(db::Connection &)
{
}

} // namespace seedhooks
