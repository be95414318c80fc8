#pragma once
// Call after a file in the data folder was replaced (the rename of an atomic
// write). On the desktop the rename is already on disk. In the page the folder
// lives in memory and the browser's IndexedDB keeps it only when told: the page
// then writes it back in the background (app/web_page.html).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

inline void StoredFileReplaced() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.sfSyncStorage) Module.sfSyncStorage();
  });
#endif
}

}  // namespace engine
