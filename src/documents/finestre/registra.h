// The windows of the documents area, registered under the names the menus use.
#pragma once

namespace tarvo {

void registra_finestre_documents();

}  // namespace tarvo
