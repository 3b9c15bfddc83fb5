/*
 * Makes each pocket zone of a built table a working Pocket; the zones must already exist, and an
 * empty list adds nothing.
 */
#include "content/levels/Pockets.h"

#include "content/ContentAssets.h"
#include "table/Pocket.h"

namespace cueless {

void addPockets(const TableObjects& table, ContentAssets& assets) {
  for (SceneObject* zone : table.pockets) {
    zone->setSoundSource({});
    Pocket& p = zone->add<Pocket>();
    p.pocketSink = assets.clip("pocketSink");
    p.pocketMechanism = assets.clip("tableMechanism");
    p.successPocket = assets.clip("goodPot");
    p.foulPocket = assets.clip("foulPot");
  }
}

}  // namespace cueless
