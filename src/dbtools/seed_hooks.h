#pragma once
// What the builder computes from the seed rows once they are in.
namespace db { class Connection; }

namespace seedhooks {
void afterSeed(db::Connection &conn);
}
