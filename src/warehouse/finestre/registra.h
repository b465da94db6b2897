// The warehouse windows under the names the menus use.
#pragma once

namespace tarvo {

void registra_finestre_warehouse();

}  // namespace tarvo
