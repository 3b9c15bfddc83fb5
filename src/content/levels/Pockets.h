#pragma once
// The pockets' rules on a table: a Pocket with its sound source and its four
// clips on each of the table's "Pocket" zones (levels and the menu table alike).
#include "content/table/Table.h"

namespace cueless {

class ContentAssets;

void addPockets(const TableObjects& table, ContentAssets& assets);

}  // namespace cueless
