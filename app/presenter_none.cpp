#include "app/presenter.h"

namespace app {

// Until the window backend is linked in, the launcher is headless only.
std::unique_ptr<Presenter> CreateWindowPresenter() { return nullptr; }

}  // namespace app
